// The colour services of the palettes that every renderer calls: a node's
// colour and texture index, the banded splitting of a face triangle, and
// the rebuild of the parts a changed palette colours.  The palette record,
// a value's colour and a band's colour are in model/palette.h.
#pragma once

#include "model/palette.h"

// The colour of node `node` (from 1) of the part by its value of the kind
// (0 scalar, 1 vector, 2 coordinates, 3 trace time) times the flipbook load
// factor; *value receives the value mapped.  0 when the value is undefined
// (a scalar, or a vector's x, equal to Undefined), else 1.
int node_fringe_color(int part, int node, int kind, int magnitude, float w0, float w1, float w2,
                      int key, int component, int var_id, float rgb[3], int mode, float *value);
// The node's 1-D texture index, trunc((interval + fraction) x 64).
void node_fringe_texture(int part, int node, int kind, int magnitude, float w0, float w1,
                         float w2, int key, int component, int var_id, int *coordinate);
// Points of one split edge, at most: its two ends and a crossing per level.
#define FRINGE_EDGE_POINTS (PALETTE_LEVELS)

// Splits the edge from value start to value end at the level values of the
// palette (key, component) in banded mode: each point's level coordinate
// (band index plus fraction) into level and its parameter along the edge
// (0 at start, 1 at end) into param; the first point is the start, the last
// the end.  FRINGE_EDGE_POINTS room each.  The count, also in *count.
int fringe_poly_banded_edge(int key, int component, float start, float end, int *count,
                            float *level, float *param);
// Records the triangle (corner a, corner b, centre) of a split face cut into
// one flat polygon per band of the palette (key, component) into the part's
// solid object through quivane_opengl, and adds their vertices to
// *vertex_count.  Corner values come from the part's nodes at
// connectivity[offset + corner]; the per-vertex arrays hold the face's
// corners, then the centre at index centre_index.  Bands met in fewer than
// three points are not drawn; limit fringes 2 drops the lowest and highest
// band, 1 gives them the part colour.
void fringe_poly_banded(int part, int object, int key, int component, int var_id, int kind,
                        float w0, float w1, float w2, int magnitude, int offset, int corner_a,
                        int corner_b, int centre_index, const float centre[3],
                        float centre_value, const float centre_rgb[3], int displace_var,
                        const float (*normals)[3], float displace_factor, int levels,
                        int limit_fringes, const float part_rgb[3], const float (*coords)[3],
                        const float *diffuse, const float *specular, int *vertex_count);

// After palette (key, component) changed: rebuilds every loaded part it
// colours (an invisible one is only marked out of date), every contour of
// its variable, and redraws when anything was rebuilt or its legend shows.
void update_new_function(int key, int component);

// The rebuilds update_new_function calls; a test installs its own (null:
// the real ones).
struct Fringe_rebuild_calls_rec {
  void (*make_part)(int number);
  void (*make_part_solid)(int number);
  void (*modify_vector_arrow)(int i, int old_type, int new_type, int recompute);
  void (*modify_contour)(int i);
  void (*redraw)();
};
extern Fringe_rebuild_calls_rec Fringe_rebuild_calls;
void fringe_rebuild_calls(const Fringe_rebuild_calls_rec *calls);
