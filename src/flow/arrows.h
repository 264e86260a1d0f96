// Straight vector arrows: the glyph of one arrow (shaft and head, the
// magnitude filter), the proposed default scale, and the placement of an
// arrow part's arrows on one parent part, on the client from its loaded
// values or by the parent's case server ("arrows").  The glyph is sent
// through quivane_opengl on the arrow part's line object (kind 0), or,
// with the VRML flag, appended to the VRML buffer instead of drawn.
//
// Wire ("arrows", on the channel of the parent's case):
//   -> "arrows" (6 bytes, no NUL); int location (0 node, 1 vertices, 2
//      element centres; 0 for discrete-particle parents); int parent;
//      int server id of the arrow variable; int server id of the
//      displacement variable or -1; float displacement factor; int
//      colouring flag; int magnitude flag; floats weights x, y, z; int
//      palette variable type (0 scalar, 1 vector, 2 coordinates); int
//      server id of the palette variable or -1; int representation of the
//      parent; int projection; float display offset; float density
//   <- chunks: int n (0 ends); n x 3 base points (2-D float array), n x 3
//      vectors (2-D float array), float array of colour values (one per
//      arrow, sent whether colouring is on or not).  The server sends at
//      most 100 arrows a chunk; a bigger chunk is still read whole, and a
//      colour array of another length draws that chunk uncoloured.
#pragma once

// Slots of an arrow part's settings (Vector_arrow_settings_rec inside the
// 108-float Part_attr_rec).
enum {
  ARROW_SLOT_WEIGHTS = 47,     // 47..49 component weights
  ARROW_SLOT_VARIABLE = 50,    // vector variable id, -1 none
  ARROW_SLOT_OFFSET = 65,      // display offset along the surface normal
  ARROW_SLOT_DENSITY = 66,     // fraction of locations kept, (0, 1]
  ARROW_SLOT_SCALE = 78,       // length factor; curved: integration time
  ARROW_SLOT_FILTER = 79,      // none 0, low 1, band 2, high 3, low_high 4
  ARROW_SLOT_LOW = 80,         // low threshold
  ARROW_SLOT_HIGH = 81,        // high threshold
  ARROW_SLOT_TYPE = 82,        // rectilinear 0, curved 1, rect_fixed 2
  ARROW_SLOT_TIP_SHAPE = 83,   // none 0, normal 1, triangle 2, tipped 3
  ARROW_SLOT_TIP_REP = 84,     // fixed 0, proportional 1
  ARROW_SLOT_TIP_SIZE = 85,    // head size of fixed heads (model units)
  ARROW_SLOT_LOCATION = 86,    // node 0, vertices 1, element_center 2
  ARROW_SLOT_PROJECTION = 87,  // all 0, normal 1, tangential 2, component 3
  ARROW_SLOT_TIP_RGB = 88      // 88..90 tip colour of tipped arrows
};
enum { ARROW_RECTILINEAR = 0, ARROW_CURVED = 1, ARROW_RECT_FIXED = 2 };
enum { ARROW_TIP_NONE = 0, ARROW_TIP_NORMAL = 1, ARROW_TIP_TRIANGLE = 2, ARROW_TIP_TIPPED = 3 };

#define ARROW_CHUNK 100  // arrows of one chunk of the "arrows" reply

// Whether the magnitude filter of the settings drops a weighted length m.
bool arrow_filtered(const float *settings, float m);
// The head correction matrix: the inverse of the current viewport's scale
// matrix (the identity when that cannot be inverted).
void arrow_head_matrix(float matrix[16]);
// Transforms the offset vector v by the linear part of matrix (no shift).
void arrow_head_vector(float v[3], const float matrix[16]);

// One arrow of the arrow part at table index `part` at base b for vector v:
// the filter, the shaft, the head by the tip shape (normal at n; in_plane
// puts normal barbs in the surface plane).  The number of vertices emitted,
// 0 for a filtered arrow.  With vrml set the vertices go to the VRML
// buffer (each segment as two rows, the tipped end in the tip colour, the
// other rows black for the caller to colour).
int make_one_arrow(int part, const float b[3], const float v[3], const float *settings,
                   const float n[3], int in_plane, const float matrix[16], int vrml);

// The proposed scale factor for arrows of variable var_id on the given
// parts (numbers; none, or the one entry -1, for the type's defaults): a
// fifteenth of the view's size over the largest magnitude; 1 when there is
// no magnitude.
void default_arrow_size(int count, const int *numbers, int var_id, float *scale);

// The straight arrows of the arrow part at index `part` on parent part
// number `parent`, with these settings, drawn into the open line object
// (or the VRML buffer).  The number of vertices emitted.
int arrows_on_parent(int part, int parent, const float *settings, int vrml);

// The mean over element e of the part at index `part` of: kind 2 its node
// coordinates, 0 a scalar (first component), 1 a vector, of variable var_id.
// 1 defined, 0 when some node's value is undefined (the mean includes it).
// Other kinds give (0, 0, 0) and 1.
int element_average(int part, int e, int kind, int var_id, float out[3]);

// The colour rules of arrows coloured by a palette, shared by the straight,
// curved and fast arrows.
struct Arrow_colouring {
  bool on = false;              // colouring by the palette applies
  int key = 0, component = 0;   // the palette (slots 39, 40)
  int var_type = 0, var_id = -1;
  float w[3] = {0, 0, 0};
  int type = 0;                 // continuous, banded, ...
  int limit_fringes = 0, undefined_display = 0, levels = 0;
  float lowest = 0, highest = 0;
  bool magnitude = false;       // weights all 0: a vector's length
};
// Reads the palette of the settings (slots 39, 40) when fringe colouring is
// on.  False when there is one, its variable has no value now on the part
// at index `on_part` and undefined values are invisible: nothing is drawn.
bool arrow_colouring_setup(const float *settings, int on_part, Arrow_colouring *c);
// The colour of a value by the colouring's rules: 1 rgb set from the
// palette, 0 the part colour, -1 no arrow (undefined or out of range as
// the palette's modes say).  defined false: an undefined value.
int arrow_value_colour(const Arrow_colouring &c, float value, bool defined, float rgb[3]);
