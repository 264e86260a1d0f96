// Drawing the animated traces (see anim_trace.h): for every pulse of every
// animated part, the piece of each trace between the pulse's tail time
// (head time less the particle time) and its head time, as a line strip
// whose two ends are interpolated inside their segments, coloured by the
// part's palette or a constant colour, with an optional ball at the head.
// Positions, colours and sizes are computed at every redraw.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "flow/anim_trace.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/glyphs.h"
#include "render/part_pass.h"
#include "render/solid.h"
#include "render/solid_shared.h"

// Walks the list of pulses and turns each trace of the pulse's part into a line strip with an
// optional ball at its head. For each trace, ani_trace_tail finds the tail point and the end
// fractions from the pulse's time, and the piece is then drawn once per enabled symmetry copy.
// Colours are settled before the end positions, because an undefined colour can drop a fraction
// and so move an end. The ball comes last, outside glBegin and glEnd, and reads the current GL
// colour the strip left behind. Point indices run from 1, and node_count is itself a valid index.
extern unsigned int Ani_ball_lists[2];

namespace {

#define TRACE_SLOT_SURFACE_RESTRICTED 63
#define TRACE_SLOT_DISPLAY_OFFSET 65

float time_of(const Part_rec *part, int k) { return part->point_times[k]; }

// The offset along the point's vector is added here, so that strip vertices, interpolated ends and
// the ball all shift together and the piece stays joined.
void position(const Part_rec *part, int k, float out[3]) {
  memcpy(out, part->coords[k], sizeof(float[3]));
  const float *a = part->attributes;
  if (a && a[TRACE_SLOT_SURFACE_RESTRICTED] == 1.0f && a[TRACE_SLOT_DISPLAY_OFFSET] != 0.0f &&
      part->point_vectors)
    for (int c = 0; c < 3; c++) out[c] += a[TRACE_SLOT_DISPLAY_OFFSET] * part->point_vectors[k][c];
}

void lerp(const float a[3], const float b[3], float f, float out[3]) {
  // Each component is read before it is written, so out may be the same array as a or b; the tail
  // colour is interpolated that way.
  for (int c = 0; c < 3; c++) out[c] = a[c] + f * (b[c] - a[c]);
}

}  // namespace

// Walks back from the head while the point before is still younger than the tail time c, never
// past s0. With points 1 to 4 at times 0, 1, 2, 3, head h = 3, T = 2.5 and particle time 1.25, c
// is 1.25: p stays 3, r = 0.5 and q = 0.75, so the piece runs from time 1.25 to 2.5.
Ani_trace_piece ani_trace_tail(const Part_rec *part, int h, int s0, int end, float T) {
  float s[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(s, 0);
  Ani_trace_piece x = {h, h, 0.0f, 0.0f, 0.0f};
  const float c = T - s[AT_PARTICLE_TIME];
  while (x.p - 1 >= s0 && time_of(part, x.p - 1) > c) x.p--;
  // The latest time this trace can still cover from h: the next point's time when the head segment
  // is in use, otherwise that of h itself.
  float reached = time_of(part, h);
  if (h + 1 < end && T >= s[AT_START_TIME] && T > time_of(part, 1)) {
    const float d = time_of(part, h + 1) - time_of(part, h);
    // Two points with practically the same time would divide by zero; the fractions then stay 0
    // and the head rests on point h.
    if (std::fabs(d) > 1e-6f) {
      x.r = (T - time_of(part, h)) / d;
      // A tail time past point h means the whole piece lies inside the head segment. With h at
      // time 2, the next point at 3, T = 2.5 and particle time 0.25, s = 0.25 and r = 0.5.
      if (c > time_of(part, h)) x.s = (c - time_of(part, h)) / d;
    }
    reached = time_of(part, h + 1);
  }
  // The tail is interpolated in the last segment too, so that a streamline's
  // piece shortens towards its last point once the head has passed it.
  if (x.p > s0 && c < time_of(part, x.p)) {
    const float d = time_of(part, x.p) - time_of(part, x.p - 1);
    if (std::fabs(d) > 1e-6f) x.q = (time_of(part, x.p) - c) / d;
  }
  // A time before point h gives a negative r, which would extend the piece backwards out of its
  // segment.
  if (x.r < 0) x.r = 0;
  if (x.q < 0) x.q = 0;
  if (x.s < 0) x.s = 0;
  const float *a = part->attributes;
  // For trace type 1 the piece vanishes as soon as T passes the reached time; other types let it
  // shrink towards the last point. p == h with zero fractions is the form draw_anim_trace skips.
  if (a && std::lround(a[SLOT_TRACE_TYPE]) == 1 && T > reached) {
    x.p = h;
    x.r = x.q = x.s = 0.0f;
  }
  return x;
}

void ani_trace_piece_ends(const Part_rec *part, const Ani_trace_piece &x, Ani_trace_ends *e) {
  float a[3], b[3];
  position(part, x.p, a);
  memcpy(e->tail, a, sizeof a);
  // q is measured backwards from p towards p - 1, so q = 0.75 puts the tail three quarters of the
  // way to the earlier point. Without a fraction the tail stays on p.
  if (x.q != 0.0f && x.p > 1) {
    position(part, x.p - 1, b);
    lerp(a, b, x.q, e->tail);
  }
  position(part, x.h, a);
  memcpy(e->head_start, a, sizeof a);
  memcpy(e->head_end, a, sizeof a);
  // The test on node_count keeps h + 1 inside the point arrays. When both fractions are 0, both
  // head ends stay on point h.
  if (x.h + 1 <= part->node_count && (x.r != 0.0f || x.s != 0.0f)) {
    position(part, x.h + 1, b);
    lerp(a, b, x.r, e->head_end);
    if (x.s != 0.0f) lerp(a, b, x.s, e->head_start);
  }
}

namespace {

// The colouring of one part's pieces.
struct Colouring {
  Fringe_setup f;
  int index = 0;           // the part's table index
  float constant[3] = {};  // the constant colour
  // True only once f has been set up, so colour() is called only behind this flag; otherwise the
  // constant colour is used.
  bool palette = false;
  // Colour of point k: false when it is undefined and to be left out. An
  // undefined value under rule 1 takes the given colour (the constant
  // colour when none is given).
  bool colour(int k, float rgb[3], const float *rule1 = nullptr) const {
    float value = 0.0f;
    const int defined = solid_node_fringe_color(index, k, f.var_type, f.magnitude, f.w[0], f.w[1],
                                                f.w[2], f.key, f.component, f.var_id, rgb,
                                                f.palette_type, &value);
    if (defined) return true;
    if (f.undefined_display == 2) return false;
    // Any rule other than 1 and 2 leaves rgb as the lookup left it, and the point still counts as
    // drawable.
    if (f.undefined_display == 1) memcpy(rgb, rule1 ? rule1 : constant, sizeof(float[3]));
    return true;
  }
};

// The ball's size at the head (the settings' head scale and size-by).
float head_size(const Part_rec *part, const Ani_trace_piece &x, const float *s) {
  // The head scale is halved before use. With scale 2, scalar 3 at h, 5 at the next point and r =
  // 0.5, the size is 1 * 4 = 4.
  const float S = s[AT_HEAD_SCALE] * 0.5f;
  const int by = (int)std::lround(s[AT_HEAD_SIZE_BY]);
  const int var = (int)std::lround(s[AT_HEAD_VARIABLE]);
  if (by == 0 || var < 0 || var >= Var_array_size) return S;
  // With no head fraction n equals h, so the interpolations below return the value at h and never
  // read past the last point.
  const int h = x.h, n = h + 1 <= part->node_count && x.r != 0.0f ? h + 1 : h;
  if (by == 1) {
    const float *v = part->scalars ? part->scalars[var] : nullptr;
    if (!v) return S;
    // An undefined value at either end gives size 0, which collapses the ball, whereas a part
    // without the variable falls back to the constant size.
    if (v[h] == Undefined || v[n] == Undefined) return 0.0f;
    return std::fabs(S * (v[h] + x.r * (v[n] - v[h])));
  }
  const Vec3f *v = part->vectors ? part->vectors[var] : nullptr;
  if (!v) return S;
  if (v[h][0] == Undefined || v[n][0] == Undefined) return 0.0f;
  float w[3];
  lerp(v[h], v[n], x.r, w);
  if (by == 2) return S * std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  return by >= 3 && by <= 5 ? std::fabs(w[by - 3] * S) : S;
}

void vertex(const Part_rec *part, int k) {
  float v[3];
  position(part, k, v);
  glVertex3fv(v);
}

void draw_ball(const Part_rec *part, const Ani_trace_piece &x, const Ani_trace_ends &e,
               const Colouring &col, const float *s) {
  if (s[AT_HEAD_TYPE] != 1.0f) return;
  float rgb[3];
  const float *pa = part->attributes;
  if (col.palette) {
    // An undefined head under rule 1: the settings' colour, not the part's.
    if (!col.colour(x.h, rgb, &s[AT_RGB])) return;
    glColor3fv(rgb);
  } else if (std::lround(s[AT_COLOR_BY]) == 1) {
    memcpy(rgb, &s[AT_RGB], sizeof rgb);
    glColor3fv(rgb);
  } else {
    // Neither palette nor constant colour: the strip has just set the part's own colour as
    // current, and the material below needs it as numbers.
    GLfloat now[4];
    glGetFloatv(GL_CURRENT_COLOR, now);
    memcpy(rgb, now, sizeof rgb);
  }
  const bool shaded = Solidt != 0;
  if (shaded) {
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const float diffuse[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, diffuse);
    const float specular[4] = {pa[SLOT_LIGHT_HINT], pa[SLOT_LIGHT_HINT], pa[SLOT_LIGHT_HINT], 1.0f};
    const float shin[4] = {pa[SLOT_LIGHT_SHIN], 0, 0, 0};
    const float amb[4] = {pa[SLOT_LIGHT_DIFF], pa[SLOT_LIGHT_DIFF], pa[SLOT_LIGHT_DIFF], 1.0f};
    open_gl_lighting_parameters(GL_SPECULAR, specular);
    open_gl_lighting_parameters(GL_SHININESS, shin);
    open_gl_lighting_parameters(GL_LIGHT_MODEL_AMBIENT, amb);
  } else {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  }
  const float size = head_size(part, x, s);
  // The ball sits at the interpolated head when there is a fraction; if the fractions were dropped
  // for undefined colours, it falls back to point h.
  const float *at = x.r != 0.0f ? e.head_end : e.head_start;
  float here[3];
  if (x.r == 0.0f && x.s == 0.0f)
    position(part, x.h, here);
  else
    memcpy(here, at, sizeof here);
  glPushMatrix();
  glTranslatef(here[0], here[1], here[2]);
  glScalef(size, size, size);
  // Entry 1 is the list for shaded display, entry 0 the one for line display; a list number of 0
  // draws nothing.
  const unsigned int list = Ani_ball_lists[shaded ? 1 : 0];
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  if (!shaded && mode == GL_FEEDBACK)
    draw_outline_ball(std::clamp((int)std::lround(s[AT_HEAD_DETAIL]), 0, 20));
  else if (list)
    glCallList(list);
  glPopMatrix();
  // Puts back unlit drawing and filled polygons, since the strip of the next copy or trace relies
  // on plain glColor colours.
  if (shaded) glDisable(GL_LIGHTING);
  if (!shaded) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// The piece is taken by value because undefined colours may zero its fractions, and the caller
// reuses the same piece for the other symmetry copies.
void draw_ani_trace_piece(const Part_rec *part, Ani_trace_piece x, const Colouring &col,
                          const float *s) {
  Ani_trace_ends e;
  float tail_rgb[3] = {}, p_rgb[3] = {}, h_rgb[3] = {}, n_rgb[3] = {};
  // Colours of the ends; an undefined end under rule 2 drops its fraction.
  if (col.palette && x.q != 0.0f) {
    // Point 1 has no predecessor, so its own colour serves for both ends and index 0 is never
    // looked up.
    const bool a = col.colour(x.p, p_rgb), b = x.p > 1 ? col.colour(x.p - 1, tail_rgb) : a;
    if (x.p <= 1) memcpy(tail_rgb, p_rgb, sizeof p_rgb);
    if (!a || !b)
      x.q = 0.0f;
    else
      lerp(p_rgb, tail_rgb, x.q, tail_rgb);
  }
  float start_rgb[3] = {}, end_rgb[3] = {};
  if (col.palette && (x.r != 0.0f || x.s != 0.0f) && x.h + 1 <= part->node_count) {
    const bool a = col.colour(x.h, h_rgb), b = col.colour(x.h + 1, n_rgb);
    if (!a || !b) {
      x.r = x.s = 0.0f;
    } else {
      lerp(h_rgb, n_rgb, x.r, end_rgb);
      lerp(h_rgb, n_rgb, x.s, start_rgb);
    }
  }
  // Has to follow the colour checks above, so that the ends match the fractions that are left.
  ani_trace_piece_ends(part, x, &e);
  glColor3fv(col.constant);
  glBegin(GL_LINE_STRIP);
  // The strip is built in up to three stretches: tail end to p, p to h, then the head segment.
  // Where they meet, a point is sent twice, which only adds a segment of no length.
  if (x.q != 0.0f) {
    if (col.palette) glColor3fv(tail_rgb);
    glVertex3fv(e.tail);
    if (col.palette) glColor3fv(p_rgb);
    vertex(part, x.p);
  }
  if (x.p != x.h)
    for (int k = x.p; k <= x.h; k++) {
      if (col.palette) {
        float rgb[3];
        // An undefined point under rule 2 ends the strip and starts a new one, leaving a gap
        // instead of a line bridging its neighbours.
        if (!col.colour(k, rgb)) {
          glEnd();
          glBegin(GL_LINE_STRIP);
          continue;
        }
        glColor3fv(rgb);
      }
      vertex(part, k);
    }
  if (x.r != 0.0f) {
    if (col.palette) glColor3fv(start_rgb);
    glVertex3fv(e.head_start);
    if (col.palette) glColor3fv(end_rgb);
    glVertex3fv(e.head_end);
  }
  glEnd();
  draw_ball(part, x, e, col, s);
}

// The scale of each symmetry copy (slots 15..21).
void draw_copies(const Part_rec *part, const Frame_rec *frame, const Ani_trace_piece &x,
                 const Colouring &col, const float *s) {
  const float *a = part->attributes;
  if (a[SLOT_MIRROR_ORIGINAL] != 0.0f) draw_ani_trace_piece(part, x, col, s);
  for (int slot = SLOT_MIRROR_Z; slot <= SLOT_MIRROR_XYZ; slot++) {
    if (a[slot] == 0.0f) continue;
    glPushMatrix();
    // The copy's transform is multiplied onto the part's matrix, so each copy needs its own push
    // and pop or the transforms would pile up.
    multiply_instance(frame, slot);
    draw_ani_trace_piece(part, x, col, s);
    glPopMatrix();
  }
}

}  // namespace

void draw_anim_trace() {
  if (Move_realtime_traces || Ani_trace_count == 0) return;
  float s[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(s, 0);
  // glLineWidth rejects widths of 0 or less with an error and would keep the previous width, hence
  // the fallback to 1.
  glLineWidth(s[AT_LINE_WIDTH] > 0.0f ? s[AT_LINE_WIDTH] : 1.0f);
  const int v = pass_viewport();
  for (const Anim_trace_pulse_rec *u = First_ani_pulse; u; u = u->next) {
    Part_rec *part = part_by_number(u->part);
    // head and start hold one entry per trace as counted when the pulse was made; if the part's
    // trace count now differs, the indices no longer fit it and the pulse is skipped.
    if (!part || !part->attributes || part->trace_count != u->traces || u->traces == 0 ||
        !part->point_times || !part->coords)
      continue;
    float *a = part->attributes;
    // One bit per viewport: a value of 5 shows the part in viewports 0 and 2.
    if (!((std::lround(a[SLOT_VIEWPORT_VIS]) >> v) & 1)) continue;
    const int i = Part_cross[part->number];
    glDisable(GL_LIGHTING);
    // The ball is scaled with glScalef, which also changes the length of normals and would alter
    // the lighting without this.
    glEnable(GL_NORMALIZE);
    const Frame_rec *frame = part_frame(i);
    glPushMatrix();
    if (frame) glMultMatrixf(frame->combined[v]);
    const float rgb[4] = {a[SLOT_RGB_R], a[SLOT_RGB_G], a[SLOT_RGB_B], 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, rgb);
    const float specular[4] = {a[SLOT_LIGHT_HINT], a[SLOT_LIGHT_HINT], a[SLOT_LIGHT_HINT], 1.0f};
    const float shin[4] = {a[SLOT_LIGHT_SHIN], 0, 0, 0};
    const float amb[4] = {a[SLOT_LIGHT_DIFF], a[SLOT_LIGHT_DIFF], a[SLOT_LIGHT_DIFF], 1.0f};
    open_gl_lighting_parameters(GL_SPECULAR, specular);
    open_gl_lighting_parameters(GL_SHININESS, shin);
    open_gl_lighting_parameters(GL_LIGHT_MODEL_AMBIENT, amb);
    Colouring col;
    col.index = i;
    memcpy(col.constant, &s[AT_RGB], sizeof col.constant);
    if (std::lround(s[AT_COLOR_BY]) == 0) {
      memcpy(col.constant, rgb, sizeof col.constant);
      if (Fringt && a[SLOT_COLORBY_PALETTE] != 0.0f) {
        if (!fringe_setup(i, col.f, false)) col.f.on = false;
        if (col.f.on && !part_holds(part, col.f.var_type, col.f.var_id)) {
          // This writes to the part itself, so palette colouring stays off for it in later redraws
          // too.
          a[SLOT_COLORBY_PALETTE] = 0.0f;  // the part holds no values of it
          col.f.on = false;
        }
        col.palette = col.f.on;
      }
    }
    const float T = u->time;
    for (int t = 0; t < u->traces; t++) {
      // end is one past the trace's last point. Two traces of 4 and 3 points start at 1 and 5 with
      // node_count 7, so their ends are 5 and 8.
      const int end = t + 1 < u->traces ? u->start[t + 1] : part->node_count + 1;
      // Skips empty traces and start indices that fall outside the part's points.
      if (u->start[t] < 1 || end > part->node_count + 1 || u->start[t] >= end) continue;
      const Ani_trace_piece x = ani_trace_tail(part, u->head[t], u->start[t], end, T);
      if (x.p == x.h && x.r == 0.0f && x.q == 0.0f && x.s == 0.0f) continue;
      draw_copies(part, frame, x, col, s);
    }
    glPopMatrix();
    glDisable(GL_NORMALIZE);
  }
}
