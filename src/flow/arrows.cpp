// Straight vector arrows (see arrows.h).  Owns nothing between calls: each
// placement reads the arrow settings it is given and the parent's loaded
// arrays, and writes only into the arrow part's open line object or the
// VRML buffer.  The density thinning starts the client's pseudo-random
// sequence at 233 on every walk, so a rebuild keeps the same arrows.
#include "flow/arrows.h"
#include "flow/arrow_glyph.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "anim/timeset.h"
#include "base/ccp.h"
#include "base/matrix.h"
#include "client/conect.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "output/vrml_buffer.h"
#include "palette/palette_range.h"
#include "render/display_list.h"
#include "render/fringe.h"
#include "render/solid_shared.h"
#include "view/view_matrix.h"
#include "view/viewer_state.h"

namespace {

// Rows also size the receive buffers, so this bound keeps the points and the vectors at 3 * 2^20
// floats each whatever count arrives.
const int ARROW_CHUNK_MAX = 1 << 20;  // rows of a reply chunk read at most; beyond: broken reply

float length3f(const float v[3]) { return sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
float dot3f(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void cross3f(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
// A product with one of the double-precision constants, rounded back.
float times(float x, double k) { return (float)(x * k); }

// The two barbs of a head along D (no in-plane option): across D in the
// plane of its two largest components, k long per unit of D.
void barbs(const float D[3], float k, float b1[3], float b2[3]) {
  const float ax = fabsf(D[0]), ay = fabsf(D[1]), az = fabsf(D[2]);
  // With z strictly largest the barb lies in the y-z plane, otherwise in the x-y plane; both
  // choices are perpendicular to D. The split is needed because D = (0, 0, 1) would give a zero
  // barb in the x-y plane. For D = (1, 0, 0) and k = 0.5 the barbs are (0, 0.5, 0) and (0, -0.5,
  // 0).
  if (az > ax && az > ay) {
    b1[0] = 0, b1[1] = -k * D[2], b1[2] = k * D[1];
  } else {
    b1[0] = -k * D[1], b1[1] = k * D[0], b1[2] = 0;
  }
  for (int c = 0; c < 3; c++) b2[c] = -b1[c];
}

}  // namespace

void Glyph_out::begin(int m) {
  mode = m;
  // Forgetting the previous vertex keeps a new strip from being joined to the end of the last one.
  have_prev = false;
  if (!vrml) quivane_opengl(part, 0, 0, DL_BEGIN, m, 0, 0, 0, 0, 0);
}

void Glyph_out::colour(const float c[3]) {
  // The colour is stored in both modes, because VRML rows carry it with them; until the first call
  // they are written black.
  for (int k = 0; k < 3; k++) rgb[k] = c[k];
  if (!vrml) quivane_opengl(part, 0, 0, DL_COLOR3, 0, 0, c[0], c[1], c[2], 0);
}

void Glyph_out::vertex(const float p[3]) {
  if (!vrml) {
    quivane_opengl(part, 0, 0, DL_VERTEX, 0, 0, p[0], p[1], p[2], 0);
    count++;
    return;
  }
  if (mode == GL_LINE_STRIP) {
    // The first vertex of a strip is only remembered; each later one writes the segment from its
    // predecessor as two rows. A strip of 7 vertices therefore counts 7 when drawn but 12 in the
    // VRML buffer.
    if (have_prev && vrml_buffer_put(prev, rgb) >= 0 && vrml_buffer_put(p, rgb) >= 0) count += 2;
    for (int k = 0; k < 3; k++) prev[k] = p[k];
    have_prev = true;
  } else if (vrml_buffer_put(p, rgb) >= 0) {
    count++;
  }
}

void Glyph_out::end() {
  if (!vrml) quivane_opengl(part, 0, 0, DL_END, 0, 0, 0, 0, 0, 0);
}

void arrow_head(Glyph_out &out, const float e[3], const float shaft[3], const float *s,
                const float *n, int in_plane, const float matrix[16]) {
  const int tip = our_rint(s[ARROW_SLOT_TIP_SHAPE]);
  // Tipped arrows also leave here: their coloured end is part of the shaft that make_one_arrow has
  // already emitted.
  if (tip != ARROW_TIP_NORMAL && tip != ARROW_TIP_TRIANGLE) return;
  // D along the shaft (a unit vector for fixed heads), barbs across it.
  const bool fixed = our_rint(s[ARROW_SLOT_TIP_REP]) == 0;
  const float size = s[ARROW_SLOT_TIP_SIZE];
  float D[3] = {shaft[0], shaft[1], shaft[2]};
  const float dlen = length3f(D);
  // A shaft of zero length stays zero here instead of becoming NaN.
  if (fixed && dlen > 0)
    for (float &x : D) x /= dlen;
  // Fixed heads have a unit D, so k is half the head size in model units; proportional heads keep
  // the full shaft in D, so k is 5 % of its length. A proportional head on the shaft (10, 0, 0)
  // gets barbs (0, 0.5, 0) and (0, -0.5, 0) and runs back by (1, 0, 0).
  const float k = fixed ? times(size, 0.5) : (float)0.05;
  float b1[3], b2[3], h[3], c[3];
  if (tip == ARROW_TIP_NORMAL && in_plane && n) {
    // The cross product with n is perpendicular to the normal, so the barbs lie in the surface
    // plane. Its length depends on n and on the angle to D, hence the rescaling to the wanted
    // length. A shaft parallel to n gives zero barbs, and the head shrinks to a line back along
    // the shaft.
    cross3f(n, D, b1);
    const float len = length3f(b1), want = fixed ? times(size, 0.5) : times(length3f(D), 0.05);
    for (float &x : b1) x = len > 0 ? x / len * want : 0.0f;
    for (int a = 0; a < 3; a++) b2[a] = -b1[a];
  } else {
    barbs(D, k, b1, b2);
  }
  for (int a = 0; a < 3; a++) h[a] = fixed ? size * D[a] : times(D[a], 0.1);
  if (tip == ARROW_TIP_NORMAL) {
    // The matrix goes on the offsets alone, after their lengths are settled; the tip e is left
    // untouched, so the head stays attached to the shaft.
    for (float *vec : {h, b1, b2}) arrow_head_vector(vec, matrix);
    for (int a = 0; a < 3; a++) c[a] = e[a] - h[a];
    float p1[3], p2[3];
    for (int a = 0; a < 3; a++) p1[a] = c[a] + b1[a], p2[a] = c[a] + b2[a];
    // Two separate segments, from the tip to each barb end, make four vertices in either mode.
    out.begin(GL_LINES);
    out.vertex(e);
    out.vertex(p1);
    out.vertex(e);
    out.vertex(p2);
    out.end();
    return;
  }
  const float L = length3f(b1);
  // Without a measurable barb there is no base to span, as for a shaft of zero length, and the
  // triangle head is left out.
  if ((double)L <= 1e-6) return;
  float b3[3], b4[3];
  // The second pair of barbs is perpendicular to both D and the first pair. The product is |D| * L
  // long, so it is brought back to L to put all four corners equally far from the axis before the
  // matrix is applied.
  cross3f(D, b1, b3);
  const float l3 = length3f(b3);
  for (float &x : b3) x = l3 > 0 ? x / l3 * L : 0.0f;
  for (int a = 0; a < 3; a++) b4[a] = -b3[a];
  for (float *vec : {h, b1, b2, b3, b4}) arrow_head_vector(vec, matrix);
  for (int a = 0; a < 3; a++) c[a] = e[a] - h[a];
  float q[4][3];
  for (int a = 0; a < 3; a++) {
    q[0][a] = c[a] + b1[a];
    q[1][a] = c[a] + b2[a];
    q[2][a] = c[a] + b3[a];
    q[3][a] = c[a] + b4[a];
  }
  // The strip goes tip, q0, q1, tip, q2, q3, tip: two closed triangles that share the tip and,
  // before the matrix, stand at right angles to each other.
  out.begin(GL_LINE_STRIP);
  for (const float *v : {e, (const float *)q[0], (const float *)q[1], e, (const float *)q[2],
                         (const float *)q[3], e})
    out.vertex(v);
  out.end();
}

bool arrow_filtered(const float *s, float m) {
  const float low = s[ARROW_SLOT_LOW], high = s[ARROW_SLOT_HIGH];
  // The comparisons are strict, so a length equal to the threshold tested is kept. With low 2 and
  // high 5 a length of 3 is dropped by filter 2 and kept by filter 4; a length of 6 is the other
  // way round. An unknown filter value drops nothing.
  switch (our_rint(s[ARROW_SLOT_FILTER])) {
    case 1: return m < low;
    case 2: return low < m && m < high;
    case 3: return m > high;
    case 4: return m < low || m > high;
    default: return false;
  }
}

void arrow_head_matrix(float matrix[16]) {
  float scale[16], rotation[16], translation[16];
  // The rotation and translation are fetched because the call fills all three; the correction uses
  // the scale alone.
  ctm_transforms(scale, rotation, translation, 0);
  mov4x4(scale, matrix);
  // The inversion works in place on the copy. When it reports failure the identity replaces it,
  // and heads are drawn uncorrected.
  if (inv4x4(matrix) != 0) int4x4(matrix);
}

void arrow_head_vector(float v[3], const float m[16]) {
  // Row vectors times the upper 3 x 3: an offset has no position, so the
  // matrix's shift (scaling about a centre) takes no part.
  const float x = v[0], y = v[1], z = v[2];
  // The copies in x, y and z allow v to be overwritten while it is being computed. Entries 12 to
  // 14, the shift, are not read. With 0.5 on the diagonal (2, 0, 4) becomes (1, 0, 2).
  for (int c = 0; c < 3; c++) v[c] = x * m[c] + y * m[4 + c] + z * m[8 + c];
}

int make_one_arrow(int part, const float b[3], const float v[3], const float *s, const float n[3],
                   int in_plane, const float matrix[16], int vrml) {
  const float *w = &s[ARROW_SLOT_WEIGHTS];
  const float wv[3] = {v[0] * w[0], v[1] * w[1], v[2] * w[2]};
  // The filter sees the weighted length before the scale factor, so its thresholds are in units of
  // the variable and not of the drawn arrow. Lengths up to 1e-7 are dropped even with the filter
  // off, which also protects the division below.
  const float m = length3f(wv);
  if (arrow_filtered(s, m) || (double)m <= 1e-7) return 0;
  const int type = our_rint(s[ARROW_SLOT_TYPE]), tip = our_rint(s[ARROW_SLOT_TIP_SHAPE]);
  const float scale = s[ARROW_SLOT_SCALE];
  float d[3] = {v[0], v[1], v[2]};
  if (type == ARROW_RECT_FIXED) {
    const float len = length3f(v);
    for (float &x : d) x /= len;  // m > 0, so |v| > 0
  }
  float e[3];
  // The weights apply after the fixed type has normalised v. With v = (3, 0, 4), scale 2 and
  // weights of 1 the rectilinear shaft is (6, 0, 8), 10 long; the fixed one is (1.2, 0, 1.6), 2
  // long. Weights other than 1 change the fixed length too.
  for (int c = 0; c < 3; c++) e[c] = b[c] + scale * (d[c] * w[c]);

  Glyph_out out(part, vrml);
  out.begin(GL_LINES);
  out.vertex(b);
  // The shaft is split at 80 % of its length into two segments, and the colour changes between
  // them. t is sent twice because GL_LINES takes vertices in pairs. emit relies on this order: the
  // first two rows are the body, the last two the tip.
  if (tip == ARROW_TIP_TIPPED) {
    float t[3];
    for (int c = 0; c < 3; c++) t[c] = e[c] - times(e[c] - b[c], 0.2);
    out.vertex(t);
    out.colour(&s[ARROW_SLOT_TIP_RGB]);
    out.vertex(t);
  }
  out.vertex(e);
  out.end();
  // The direction comes from the shaft as drawn, scale and weights included, so proportional heads
  // follow the visible length.
  const float D[3] = {e[0] - b[0], e[1] - b[1], e[2] - b[2]};
  arrow_head(out, e, D, s, n, in_plane, matrix);
  return out.count;
}

void default_arrow_size(int count, const int *numbers, int var_id, float *scale) {
  *scale = 1.0f;
  float angle = 0, distance = 0, at[3], from[3], matrix[16];
  perspective_angle(&angle, 0);
  view_param(at, from, matrix, &distance, 0);
  // The constant turns degrees into radians before the tangent is taken.
  const float a = tanf(times(angle, 0.017453292)) * distance;
  float biggest = 0;  // the largest magnitude (squared over parts)
  bool seen = false;
  // With no parts named there is no parent data to scan, so the variable's overall magnitude range
  // is used; the larger absolute end counts.
  if (count <= 0 || (count == 1 && numbers[0] == -1)) {
    float x0, x1, y0, y1, z0, z1, m0 = 0, m1 = 0;
    get_vector_min_max(var_id, &x0, &x1, &y0, &y1, &z0, &z1, &m0, &m1);
    biggest = fmaxf(fabsf(m0), fabsf(m1));
    seen = true;
  } else {
    float m2 = 0;
    if (var_id < 0 || var_id >= Var_array_size) return;
    const bool per_element = variable_order(var_id) == 1;
    for (int k = 0; k < count; k++) {
      // Arrow parts that show another variable are passed over. The vectors scanned belong to the
      // children of the arrow part, the parts its arrows stand on.
      const Part_rec *arrow = part_by_number(numbers[k]);
      if (!arrow || arrow->type != PART_ARROW || !arrow->attributes ||
          our_rint(arrow->attributes[ARROW_SLOT_VARIABLE]) != var_id)
        continue;
      for (int j = 0; arrow->children && j < arrow->children_count; j++) {
        const Part_rec *p = part_by_number(arrow->children[j]);
        if (!p || !p->vectors || !p->vectors[var_id]) continue;
        const int pi = Part_cross[p->number];
        if (check_variable_exists_at_current_time(var_id, pi)) continue;
        // Element values fill rows 0 to element_count - 1, node values rows 1 to node_count. Eight
        // elements are read as rows 0 to 7, eight nodes as rows 1 to 8.
        const bool by_element = per_element && part_can_have_zero_order(pi);
        const int from_row = by_element ? 0 : 1;
        const int to_row = by_element ? p->element_count - 1 : p->node_count;
        for (int r = from_row; r <= to_row; r++) {
          const float *v = p->vectors[var_id][r];
          if (v[0] == Undefined) continue;
          // Squared lengths are compared and a single root is taken after the loops.
          m2 = fmaxf(m2, dot3f(v, v));
          seen = true;
        }
      }
    }
    biggest = sqrtf(m2);
  }
  // The scale stays at the 1 set on entry when nothing usable was found. Otherwise the longest
  // arrow comes out a / 15 long: with a = 30 and a largest magnitude of 4 the scale is 0.5 and
  // that arrow measures 2.
  if (!seen || biggest == 0.0f || !std::isfinite(biggest)) return;
  *scale = a / (15.0f * biggest);
}

// ---- colours -----------------------------------------------------------------------------

bool arrow_colouring_setup(const float *s, int on_part, Arrow_colouring *c) {
  *c = Arrow_colouring();
  c->key = (int)s[SLOT_COLORBY_PALETTE];
  c->component = (int)s[SLOT_COLORBY_SUBPALETTE];
  if (!Fringt || c->key == 0) return true;
  char name[PALETTE_NAME_LEN] = {0}, format[PALETTE_FORMAT_LEN] = {0};
  float values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3], legend[LEGEND_SETTINGS];
  int scale = 0;
  if (palette(c->key, c->component, 0, name, &c->var_type, &c->var_id, &c->w[0], &c->w[1],
              &c->w[2], &c->type, &c->limit_fringes, &scale, &c->undefined_display, &c->levels,
              values, colors, legend, format) == -1)
    return true;
  // A nonzero result means the variable has no value now. Mode 2 then suppresses the arrows, mode
  // 1 leaves them in the part colour, and other modes go on with the palette.
  if (on_part >= 0 && check_variable_exists_at_current_time(c->var_id, on_part)) {
    if (c->undefined_display == 2) return false;
    if (c->undefined_display == 1) return true;
  }
  // The level count indexes values just below, so it is held within 1 to PALETTE_LEVELS.
  if (c->levels < 1) c->levels = 1;
  if (c->levels > PALETTE_LEVELS) c->levels = PALETTE_LEVELS;
  c->lowest = values[0];
  c->highest = values[c->levels - 1];
  c->magnitude = c->w[0] == 0.0f && c->w[1] == 0.0f && c->w[2] == 0.0f;
  c->on = true;
  return true;
}

int arrow_value_colour(const Arrow_colouring &c, float value, bool defined, float rgb[3]) {
  // Undefined display modes other than 1 and 2 fall through, and the value passed in is looked up
  // in the palette like a defined one.
  if (!defined) {
    if (c.undefined_display == 2) return -1;
    if (c.undefined_display == 1) return 0;
  } else if (value < c.lowest || value > c.highest) {
    if (c.limit_fringes == PAL_LIMIT_INVISIBLE) return -1;
    if (c.limit_fringes == PAL_LIMIT_PART_COLOR) return 0;
  }
  int interval = 0;
  float fraction = 0;
  false_color(c.key, c.component, value, rgb, c.type == PAL_BANDED ? 1 : 0, &interval, &fraction);
  return 1;
}

int element_average(int part, int e, int kind, int var_id, float out[3]) {
  out[0] = out[1] = out[2] = 0.0f;
  if (part < 0 || part >= Num_p_loaded || !parts[part]) return 0;
  const Part_rec *p = parts[part];
  // Unknown kinds are answered before the element index is checked, so they give 1 for any e on a
  // loaded part.
  if (kind < 0 || kind > 2) return 1;
  if (e < 0 || e >= p->element_count || !p->elem_offsets || !p->connectivity) return 0;
  if (kind == 2 && !p->coords) return 0;
  // Coordinates need no variable, which is why element_walk can pass -1 with kind 2.
  if (kind != 2 && (var_id < 0 || var_id >= Var_array_size)) return 0;
  if (kind == 0 && !(p->scalars && p->scalars[var_id])) return 0;
  if (kind == 1 && !(p->vectors && p->vectors[var_id])) return 0;
  int defined = 1, used = 0;
  for (int k = p->elem_offsets[e]; k < p->elem_offsets[e + 1]; k++) {
    // Connectivity entries may be negative, and the absolute value is the node number. Numbers
    // outside 1 to node_count are skipped and do not enter the divisor.
    const int node = abs(p->connectivity[k]);
    if (node < 1 || node > p->node_count) continue;
    used++;
    if (kind == 2) {
      for (int c = 0; c < 3; c++) out[c] += p->coords[node][c];
    } else if (kind == 0) {
      const float v = p->scalars[var_id][node];
      if (v == Undefined) defined = 0;
      out[0] += v;
    } else {
      const float *v = p->vectors[var_id][node];
      if (v[0] == Undefined) defined = 0;
      for (int c = 0; c < 3; c++) out[c] += v[c];
    }
  }
  // Result 0 covers missing data as well as undefined values, so the mean may be used only after a
  // result of 1.
  if (used == 0) return 0;
  for (int c = 0; c < 3; c++) out[c] /= (float)used;
  return defined;
}

// ---- placement ---------------------------------------------------------------------------

namespace {

// The values 0 and 1 match the results of arrow_value_colour, so colour_at can pass these on
// unchanged; 2 is added for arrows without palette colouring.
enum { COLOUR_PALETTE = 1, COLOUR_PART = 0, COLOUR_NONE = 2 };

// One placement of an arrow part's arrows on one parent.
struct Placement {
  int part = -1;             // arrow part index
  int parent = -1;           // parent index
  const Part_rec *p = nullptr;
  const float *s = nullptr;  // arrow settings
  int vrml = 0;
  int var = -1, disp = -1;   // arrow and displacement variable ids
  float factor = 0, density = 1, offset = 0;
  int projection = 0, tip = 0;
  Arrow_colouring col;
  // Whether the palette variable is looked up by node; when false, the colour index is the
  // element.
  bool per_node = true;
  float matrix[16];
  float part_rgb[3] = {1, 1, 1};
  int vertices = 0;
};

// The colour an arrow takes from the palette at index (node or element) of
// the parent: COLOUR_* as arrow_value_colour gives it, -1 no arrow.
int colour_at(const Placement &P, int index, float rgb[3]) {
  if (!P.col.on) return COLOUR_NONE;
  bool defined = true;
  // The load factor is applied before the comparison with the palette's range, so the limits hold
  // for the scaled value.
  const float value = fringe_node_value(P.parent, P.col.var_type, P.col.var_id,
                                        P.col.magnitude ? 1 : 0, P.col.w, index, &defined) *
                      fringe_load_factor();
  return arrow_value_colour(P.col, value, defined, rgb);
}

// Emits one arrow with its colour: the palette's, the part colour, or none
// (a tipped arrow then sets the part colour, as its glyph turns to the tip
// colour).  In VRML mode the rows the arrow added take the colour after it,
// the tipped end keeping the tip colour.
void emit(Placement &P, const float b[3], const float v[3], const float *n, int in_plane,
          int colour, const float rgb[3]) {
  const float *c = colour == COLOUR_PALETTE ? rgb : P.part_rgb;
  if (!P.vrml) {
    // An untipped arrow without palette colouring sends no colour and is drawn in whatever colour
    // is current.
    if (colour != COLOUR_NONE || P.tip == ARROW_TIP_TIPPED)
      quivane_opengl(P.part, 0, 0, DL_COLOR3, 0, 0, c[0], c[1], c[2], 0);
    P.vertices += make_one_arrow(P.part, b, v, P.s, n, in_plane, P.matrix, 0);
    return;
  }
  const int first = Vrml_vector_arrow_num_vertex;
  const int added = make_one_arrow(P.part, b, v, P.s, n, in_plane, P.matrix, 1);
  P.vertices += added;
  if (added == 0) return;
  if (P.tip == ARROW_TIP_TIPPED) {
    const int keep = Vrml_vector_arrow_num_vertex;
    // The recolouring runs from first up to the buffer's row count, so the count is lowered for
    // the call to spare the tip. With first = 10 the arrow holds rows 10 to 13, the count becomes
    // 12, and rows 10 and 11 are coloured. Restoring it afterwards keeps the tip rows from being
    // overwritten by the next arrow.
    Vrml_vector_arrow_num_vertex = first + 2;
    vrml_buffer_color_from(first, c);
    Vrml_vector_arrow_num_vertex = keep;
  } else {
    vrml_buffer_color_from(first, c);
  }
}

// The displacement of node `node` of the parent added to b, when it has one.
void displace(const Placement &P, int node, float b[3]) {
  if (P.disp < 0 || !P.p->vectors || !P.p->vectors[P.disp]) return;
  const float *d = P.p->vectors[P.disp][node];
  if (d[0] == Undefined) return;
  for (int c = 0; c < 3; c++) b[c] += P.factor * d[c];
}

// The arrows at one node of element e: projection of v on the element's
// plane (normal n, reversed to face v when reverse), offset along it,
// displacement, colour.
void arrows_at_node(Placement &P, int node, int e, float *n, bool reverse, bool vertex_walk) {
  const float *v = P.p->vectors[P.var][node];
  if (v[0] == Undefined) return;
  float base[3] = {P.p->coords[node][0], P.p->coords[node][1], P.p->coords[node][2]};
  float a1[3] = {v[0], v[1], v[2]}, a2[3] = {0, 0, 0};
  int in_plane = 0;
  bool two = false;
  if (n) {
    // The flip is written into the caller's n, which later nodes of the element share; with
    // reverse set each of them tests the direction again.
    if (reverse && dot3f(n, v) < 0)
      for (int c = 0; c < 3; c++) n[c] = -n[c];
    if (P.projection != 0) {
      const float s = dot3f(n, v);
      if ((double)length3f(v) > 1e-6) {
        // With n = (0, 0, 1) and v = (3, 0, 4) the normal part is (0, 0, 4) and the tangential
        // part (3, 0, 0). Projection 3 draws both, as two arrows from the same base.
        if (P.projection == 1) {
          for (int c = 0; c < 3; c++) a1[c] = n[c] * s;
        } else if (P.projection == 2) {
          for (int c = 0; c < 3; c++) a1[c] = v[c] - n[c] * s;
          in_plane = 1;
        } else if (P.projection == 3) {
          for (int c = 0; c < 3; c++) a1[c] = n[c] * s, a2[c] = v[c] - n[c] * s;
          two = true;
        }
      } else if (vertex_walk && P.projection == 2) {
        return;  // the tangential part of a vanishing vector: no arrow
      }
    }
    // The offset follows any flip of n, so with reverse set it moves the base to the side the
    // vector points to.
    if (P.offset != 0)
      for (int c = 0; c < 3; c++) base[c] += P.offset * n[c];
  }
  displace(P, node, base);
  float rgb[3];
  const int colour = colour_at(P, P.per_node ? node : e, rgb);
  if (colour < 0) return;
  emit(P, base, a1, n, in_plane, colour, rgb);
  // The tangential arrow shares the colour of the first, but the magnitude filter judges each by
  // its own projected length.
  if (two) emit(P, base, a2, n, 1, colour, rgb);
}

// The unit normal of element e (nn nodes from connectivity entry first).
bool element_normal(const Placement &P, int first, int nn, std::vector<int> *nodes, float n[3]) {
  nodes->resize(nn);
  for (int k = 0; k < nn; k++) (*nodes)[k] = abs(P.p->connectivity[first + k]);
  std::vector<float> normals(3 * (size_t)nn);
  // The normals returned for the nodes are summed and normalised into one for the element.
  get_normal(nn, P.parent, nodes->data(), -1, 0.0f, reinterpret_cast<float(*)[3]>(normals.data()));
  n[0] = n[1] = n[2] = 0;
  for (int k = 0; k < nn; k++)
    for (int c = 0; c < 3; c++) n[c] += normals[3 * k + c];
  const float len = length3f(n);
  // Written this way the test also rejects a NaN length. The caller then passes no normal, and the
  // arrow is drawn without projection or offset.
  if (!(len > 0)) return false;
  for (int c = 0; c < 3; c++) n[c] /= len;
  return true;
}

// Arrows at nodes (location 0) or at element vertices (location 1).
void node_walk(Placement &P, bool vertex_walk) {
  const Part_rec *p = P.p;
  if (p->node_count <= 0 || !p->coords) return;
  int *mark = nullptr;
  // Nodes are numbered from 1, hence the extra entry. The walk takes a nonzero mark as visited, so
  // it depends on the memory arriving zeroed.
  get_temp_integer_memory(&mark, p->node_count + 1);
  if (!mark) return;
  int state = 233;
  std::vector<int> nodes;
  const bool want_normal = P.projection != 0 || P.offset != 0;
  const bool reverse = !vertex_walk || P.projection != 0;
  for (int e = 0; p->elem_offsets && p->connectivity && e < p->element_count; e++) {
    const int first = p->elem_offsets[e], nn = p->elem_offsets[e + 1] - first;
    if (first < 0 || nn <= 0) continue;
    bool tried = false, have = false;
    float n[3] = {0, 0, 0};
    for (int k = 0; k < nn; k++) {
      // For elements of more than four nodes every other connectivity entry is taken as a vertex:
      // of eight entries, those at 0, 2, 4 and 6.
      if (vertex_walk && nn > 4 && k % 2 != 0) continue;
      const int node = abs(p->connectivity[first + k]);
      if (node < 1 || node > p->node_count || mark[node]) continue;
      // Marking comes before the thinning, so a node shared by several elements gets one draw. A
      // rejected node is not offered again by a neighbour, nor picked up by the loop over loose
      // nodes.
      mark[node] = 1;
      if (P.density < 1.0f && erand0(&state) > P.density) continue;
      // Elements of fewer than three nodes have no plane: no projection
      // and no offset there.
      if (want_normal && nn >= 3 && !tried) {
        tried = true;
        have = element_normal(P, first, nn, &nodes, n);
      }
      arrows_at_node(P, node, e, have ? n : nullptr, reverse, vertex_walk);
    }
  }
  if (vertex_walk || p->type == PART_CLIP || p->type == PART_DEVELOPED) return;
  // Nodes of no element: one plain arrow each, no thinning.
  for (int node = 1; node <= p->node_count; node++) {
    if (mark[node]) continue;
    const float *v = p->vectors[P.var][node];
    if (v[0] == Undefined) continue;
    float base[3] = {p->coords[node][0], p->coords[node][1], p->coords[node][2]};
    displace(P, node, base);
    float rgb[3];
    // A loose node has no element to look a per-element colour up with, so it goes uncoloured in
    // that case.
    const int colour = P.per_node ? colour_at(P, node, rgb) : COLOUR_NONE;
    if (colour < 0) continue;
    emit(P, base, v, nullptr, 0, colour, rgb);
  }
}

// One arrow per element at its centroid (per-element arrow or displacement
// values on a loaded parent).
void element_walk(Placement &P) {
  const Part_rec *p = P.p;
  const bool arrow_by_element = variable_order(P.var) == 1;
  const bool disp_by_element = P.disp >= 0 && variable_order(P.disp) == 1;
  int state = 233;
  for (int e = 0; e < p->element_count; e++) {
    // The draw comes before the tests for missing values, so undefined elements do not shift which
    // of the others are kept.
    if (P.density < 1.0f && erand0(&state) > P.density) continue;
    float base[3], v[3], d[3];
    if (!element_average(P.parent, e, 2, -1, base)) continue;
    if (arrow_by_element) {
      for (int c = 0; c < 3; c++) v[c] = p->vectors[P.var][e][c];
    } else if (!element_average(P.parent, e, 1, P.var, v)) {
      continue;
    }
    if (v[0] == Undefined) continue;
    if (P.disp >= 0 && p->vectors && p->vectors[P.disp]) {
      bool ok;
      if (disp_by_element) {
        for (int c = 0; c < 3; c++) d[c] = p->vectors[P.disp][e][c];
        ok = d[0] != Undefined;
      } else {
        ok = element_average(P.parent, e, 1, P.disp, d) == 1;
      }
      // An undefined displacement leaves the arrow at the undisplaced centroid instead of dropping
      // it.
      if (ok)
        for (int c = 0; c < 3; c++) base[c] += P.factor * d[c];
    }
    float rgb[3];
    int colour = COLOUR_NONE;
    if (P.col.on) {
      float value = 0;
      bool defined = true;
      if (P.per_node || P.col.var_type == PAL_VAR_COORDS) {
        float avg[3];
        // The palette's variable type serves directly as the kind of mean. A mean of (3, 0, 4)
        // gives 5 as a magnitude and 4 with weights (0, 0, 1).
        defined = element_average(P.parent, e, P.col.var_type, P.col.var_id, avg) == 1;
        value = P.col.var_type == PAL_VAR_SCALAR ? avg[0]
                : P.col.magnitude                ? length3f(avg)
                                                 : dot3f(P.col.w, avg);
      } else {
        value = fringe_node_value(P.parent, P.col.var_type, P.col.var_id, P.col.magnitude ? 1 : 0,
                                  P.col.w, e, &defined);
      }
      colour = arrow_value_colour(P.col, value * fringe_load_factor(), defined, rgb);
      if (colour < 0) continue;
    }
    emit(P, base, v, nullptr, 0, colour, rgb);
  }
}

int server_id(int var_id, int c) {
  // An id of -1, such as a switched-off displacement, comes back as -1, the value that stands for
  // none in the request.
  if (var_id < 0 || c < 0 || c >= MAX_CASES) return -1;
  for (int r = 0; r < Var_avail_cnt; r++)
    if (Variables[r].id == var_id) return Variables[r].server_id[c];
  return -1;
}

// The arrows the parent's server places ("arrows", see arrows.h).
void server_walk(Placement &P, int location, int sv_var, int sv_disp, int sv_palette) {
  const Part_rec *p = P.p;
  const int ch = Isockt[p->case_index];
  const float *w = &P.s[ARROW_SLOT_WEIGHTS];
  const int palette_type = P.col.on ? P.col.var_type : 0;
  // The order of the sends is the wire format, and the chain stops at the first one that fails.
  int ok = ccsstr(ch, "arrows", 6) == 0 && ccsint(ch, location) == 0 &&
           ccsint(ch, p->number) == 0 && ccsint(ch, sv_var) == 0 && ccsint(ch, sv_disp) == 0 &&
           ccsflt(ch, P.factor) == 0 && ccsint(ch, P.col.on ? 1 : 0) == 0 &&
           ccsint(ch, P.col.magnitude ? 1 : 0) == 0 && ccsflt(ch, w[0]) == 0 &&
           ccsflt(ch, w[1]) == 0 && ccsflt(ch, w[2]) == 0 && ccsint(ch, palette_type) == 0 &&
           ccsint(ch, P.col.on ? sv_palette : -1) == 0 &&
           ccsint(ch, (int)p->attributes[SLOT_ELT_REP]) == 0 && ccsint(ch, P.projection) == 0 &&
           ccsflt(ch, P.offset) == 0 && ccsflt(ch, P.density) == 0;
  if (!ok) {
    fprintf(stderr, "Communication error in arrows_on_parent\n");
    return;
  }
  std::vector<float> base, vec, colour;
  int n = 0;
  if (ccrint(ch, 1, &n) != 0) {
    fprintf(stderr, "Communication error in arrows_on_parent\n");
    return;
  }
  while (n != 0) {
    // A count the reply cannot hold leaves the link out of step: stop.
    if (n < 0 || n > ARROW_CHUNK_MAX) {
      fprintf(stderr, "Communication error in arrows_on_parent\n");
      return;
    }
    // The buffers only grow and are reused from chunk to chunk, so n, not their size, tells how
    // many rows are valid.
    if ((size_t)n * 3 > base.size()) {
      base.resize(3 * (size_t)n);
      vec.resize(3 * (size_t)n);
      colour.resize((size_t)n);
    }
    // A part of the chunk of another shape is drained by the receive: the
    // chunk is not drawn, the rest of the reply is still read.
    const bool have_base = ccrfl2_s3(ch, 1, base.data(), n, 3) == 0;
    // A failed receive alone may be just a mismatched shape; only a broken link ends the loop.
    if (!have_base && ccbroken(ch)) break;
    const bool have_vec = ccrfl2_s3(ch, 1, vec.data(), n, 3) == 0;
    if (!have_vec && ccbroken(ch)) break;
    int colours = 0;
    const bool have_colour = ccrfln(ch, 1, colour.data(), n, &colours) == 0 && colours == n;
    if (ccbroken(ch)) break;
    for (int k = 0; have_base && have_vec && k < n; k++) {
      float rgb[3];
      int how = COLOUR_NONE;
      if (P.col.on && have_colour) {
        const float value = colour[k];
        how = arrow_value_colour(P.col, value * fringe_load_factor(), value != Undefined, rgb);
        if (how < 0) continue;
      }
      // No normal comes with the reply, so normal heads get barbs chosen from the shaft direction
      // alone.
      emit(P, &base[3 * (size_t)k], &vec[3 * (size_t)k], nullptr, 0, how, rgb);
    }
    if (ccrint(ch, 1, &n) != 0) break;
  }
  if (ccbroken(ch)) fprintf(stderr, "Communication error in arrows_on_parent\n");
}

}  // namespace

int arrows_on_parent(int part, int parent, const float *s, int vrml) {
  // part is a table index while parent is a part number, which Part_cross turns into an index
  // further down.
  if (part < 0 || part >= Num_p_loaded || !parts[part] || !s) return 0;
  const Part_rec *p = part_by_number(parent);
  if (!p || p->group || !p->attributes || p->type == PART_ARROW) return 0;
  if (our_rint(s[ARROW_SLOT_TYPE]) == ARROW_CURVED) return 0;
  Placement P;
  P.part = part;
  P.parent = Part_cross[parent];
  P.p = p;
  P.s = s;
  P.vrml = vrml;
  P.var = our_rint(s[ARROW_SLOT_VARIABLE]);
  if (P.var < 0 || P.var >= Var_array_size) return 0;
  P.disp = our_rint(s[SLOT_DISPLACE_BY]);
  if (P.disp < 0 || P.disp >= Var_array_size) P.disp = -1;
  P.factor = s[SLOT_DISPLACE_FACTOR];
  P.density = s[ARROW_SLOT_DENSITY];
  P.offset = s[ARROW_SLOT_OFFSET];
  P.projection = (int)s[ARROW_SLOT_PROJECTION];
  P.tip = our_rint(s[ARROW_SLOT_TIP_SHAPE]);
  for (int c = 0; c < 3; c++) P.part_rgb[c] = s[SLOT_RGB_R + c];

  const bool loaded = our_rint(p->attributes[SLOT_ELT_REP]) != ELT_REP_NOT_LOADED;
  const bool zero_order = part_can_have_zero_order(P.parent) != 0;
  // Element values count only where the parent can hold them; one such variable, arrow or
  // displacement, is enough to turn the placement to element centres.
  const bool nodal = !(zero_order && (variable_order(P.var) == 1 ||
                                      (P.disp >= 0 && variable_order(P.disp) == 1)));
  if (loaded && !(p->vectors && p->vectors[P.var])) return 0;
  if (check_variable_exists_at_current_time(P.var, P.parent)) return 0;
  if (loaded && p->var_defined && !p->var_defined[P.var]) return 0;

  // Colouring is decided for this build only; the parent's settings stay.
  if (!arrow_colouring_setup(s, P.parent, &P.col)) return 0;
  // A loaded parent that lacks the palette's variable still gets its arrows, but uncoloured.
  if (P.col.on && loaded && P.col.var_type != PAL_VAR_COORDS && !part_holds(p, P.col.var_type, P.col.var_id))
    P.col.on = false;
  P.per_node = !((P.col.var_type == PAL_VAR_SCALAR || P.col.var_type == PAL_VAR_VECTOR) &&
                 variable_order(P.col.var_id) == 1 && zero_order);
  arrow_head_matrix(P.matrix);

  const int location = p->type == PART_DISCRETE ? 0 : our_rint(s[ARROW_SLOT_LOCATION]);
  const int sv_var = server_id(P.var, p->case_index);
  if (!loaded || nodal) {
    // Node and vertex arrows on a loaded parent are placed here from its arrays. Element centres,
    // or a parent that is not loaded, go to the server. A variable the server has no id for falls
    // back to the node walk if the parent is loaded and the location is 0 or 1; otherwise nothing
    // is drawn.
    if ((location != 2 && loaded) || sv_var == -1) {
      if (loaded && (location == 0 || location == 1)) node_walk(P, location == 1);
    } else {
      server_walk(P, location, sv_var, server_id(P.disp, p->case_index),
                  server_id(P.col.var_id, p->case_index));
    }
  } else {
    // The location setting plays no part here: element values are drawn at the centroids.
    element_walk(P);
  }
  return P.vertices;
}
