// Where vector arrows stand on a part and what they show: at nodes, at
// element vertices or at element centres of the elements a part is shown
// with, thinned by a density with the same pseudo-random sequence the
// client thins its own arrows with (state 233 at each walk), projected on
// the elements' planes, offset along their normals and displaced.
#pragma once

#include <cmath>
#include <vector>

#include "compute/trace_integrate.h"
#include "model/model.h"

// The elements of a part as it is shown: a representation's, over the
// part's nodes, or (rep null) the part's own elements or kept cells.
struct Glyph_elements_rec {
  const Ds_part_rec *p = nullptr;
  const Ds_rep_rec *rep = nullptr;
  Ds_ints origins;           // rep element -> index among the part's element values
  std::vector<int> cells;    // own elements of a block that drops cells: the kept cells
  int count = 0;
  // Corner nodes of element e into out; their count.
  int corners(int e, std::vector<int> *out) const;
  // Index of element e among the part's element values; -1 none.
  int value_index(int e) const;
};

// The elements of part p in representation kind: the representation's
// (when it exists over p's nodes), else p's own.
void glyph_elements_of(Ds_part_rec *p, int kind, Glyph_elements_rec *out);

// The client's pseudo-random sequence: the next value in [0, 1) of state.
float glyph_erand0(int *state);

// The centres of the elements that survive the density (state runs on),
// appended to xyz as x y z triples.
void glyph_centres(const Glyph_elements_rec &els, float density, int *state,
                   std::vector<float> *xyz);

struct Glyph_arrow_settings_rec {
  int location = 0;        // 0 nodes, 1 element vertices, 2 element centres
  int projection = 0;      // 0 none, 1 normal, 2 tangential, 3 both (two arrows)
  float offset = 0;        // base moved this far along the element's normal
  float density = 1;       // fraction of locations kept
  float factor = 0;        // displacement factor
  int colouring = 0;       // 1: colour values from the palette variable
  int magnitude = 0;       // 1: a vector colour is its length, else weighted
  int palette_type = 0;    // 0 scalar, 1 vector, 2 coordinates
  float weights[3] = {1, 1, 1};
  float undefined = NAN;   // a vector whose x is this gets no arrow; the colour where
                           // the palette variable has no value
};

struct Glyph_arrows_rec {
  std::vector<float> base, vec;  // x y z triples
  std::vector<float> colour;     // one per arrow (0 without colouring)
};

// The arrows of field vec (3 components) on the elements. A vector given
// per element puts its arrows at the element centres whatever the
// location. disp and palette may have no values (comps 0).
void glyph_arrows(const Glyph_elements_rec &els, const Trace_field_rec &vec,
                  const Trace_field_rec &disp, const Trace_field_rec &palette,
                  const Glyph_arrow_settings_rec &s, Glyph_arrows_rec *out);
