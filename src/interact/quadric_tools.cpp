// Quadric tools (see quadric_tools.h).  Owns the circle buffer, the last
// circle drawn; the tools themselves are read and set through their
// accessors in model/tools.h.
#include "interact/quadric_tools.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/matrix.h"
#include "base/vector3.h"
#include "derived/clip.h"
#include "view/viewport_background.h"
#include "interact/line_tool.h"
#include "interact/tool_records.h"
#include "model/tools.h"

// Computes, drags, draws and archives the cylinder, sphere and cone tools. The three draw routines
// copy a tool's words into a local struct and draw from it, with the clip tool and its seam tested
// separately, so either can appear without the other. Circles pass through this one shared buffer:
// display_a_circle overwrites it and get_cylinder_lines samples it, so a caller must take its
// samples before computing the next circle. The drag steps change just the caller's values and
// store nothing. The archive routines hand a read-or-store callback to tool_words_bkup.
static float Circle[CIRCLE_POINTS][3];  // the last circle computed

// ---- circles ---------------------------------------------------------------------------

void circle_plane(const float a[3], const float b[3], float v[3], float w[3]) {
  // The axis direction d has unit length, and v starts as d turned a quarter in the xy plane,
  // which makes it normal to d without a cross product.
  float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  normlz(d);
  v[0] = d[1], v[1] = -d[0], v[2] = 0.0f;
  // An axis along z leaves that first choice zero, so v is taken in the xz plane instead: for d =
  // (0, 0, 1) it becomes (1, 0, 0).
  if (v[0] == 0.0f && v[1] == 0.0f) v[0] = d[2], v[1] = 0.0f, v[2] = -d[0];
  if (v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f) v[0] = 0.0f, v[1] = d[2], v[2] = -d[1];
  normlz(v);
  cross_p(d, v, w);
  normlz(w);
}

// With named set, segment k is drawn under selection name k, which display_a_circle later uses as
// an index into the buffer. The modulo closes the ring: segment 20 runs from point 20 back to
// point 0.
static void circle_segments(int named) {
  for (int k = 0; k < CIRCLE_POINTS; k++) {
    if (named) glLoadName(k);
    // OpenGL does not accept glLoadName between glBegin and glEnd, so the segments cannot share
    // one glBegin block.
    glBegin(GL_LINES);
    glVertex3fv(Circle[k]);
    glVertex3fv(Circle[(k + 1) % CIRCLE_POINTS]);
    glEnd();
  }
}

void display_a_circle(const float centre[3], const float a[3], const float b[3], float radius,
                      int select, float picked[3]) {
  float v[3], w[3];
  circle_plane(a, b, v, w);
  // The buffer is filled before the select test, so a selection pass replaces the last circle too.
  // The 21 points lie about 17.14 degrees apart, starting at centre + radius * v.
  for (int k = 0; k < CIRCLE_POINTS; k++) {
    const double t = k * (360.0 / CIRCLE_POINTS) * Deg_to_rad;
    const float c = (float)std::cos(t), s = (float)std::sin(t);
    for (int i = 0; i < 3; i++) Circle[k][i] = centre[i] + radius * (c * v[i] + s * w[i]);
  }
  if (!select) {
    circle_segments(0);
    return;
  }
  // A hit record takes four words here: the number of names, the smallest and largest depth, and
  // the one name. The 21 segments can therefore give at most 84 words, and the buffer cannot
  // overflow.
  GLuint buffer[4 * CIRCLE_POINTS];
  // OpenGL requires the selection buffer to be set before GL_SELECT mode is entered.
  glSelectBuffer(4 * CIRCLE_POINTS, buffer);
  glRenderMode(GL_SELECT);
  glInitNames();
  // glLoadName replaces the top of the name stack and is an error on an empty one, so a
  // placeholder name is pushed first.
  glPushName(0);
  circle_segments(1);
  glFlush();
  // Going back to GL_RENDER returns the number of hit records. The first record belongs to the
  // lowest-numbered segment hit, not to the nearest one in depth, and picked receives that
  // segment's starting point.
  const GLint hits = glRenderMode(GL_RENDER);
  if (hits > 0 && buffer[0] > 0 && buffer[3] < CIRCLE_POINTS && picked)
    copy3(picked, Circle[buffer[3]]);
}

void display_a_half_circle(const float centre[3], const float u[3], const float v[3],
                           float radius) {
  float uh[3] = {u[0], u[1], u[2]}, vp[3];
  normlz(uh);
  // The part of v along u is taken out, so uh and vp are perpendicular unit vectors and the points
  // lie on a true circle even when v is not square to u.
  const float along = dot3(v, uh);
  for (int i = 0; i < 3; i++) vp[i] = v[i] - along * uh[i];
  normlz(vp);
  float p[20][3];
  for (int k = 0; k < 20; k++) {
    const double t = k * 18.0 * Deg_to_rad;
    const float c = (float)std::cos(t), s = (float)std::sin(t);
    for (int i = 0; i < 3; i++) p[k][i] = centre[i] + radius * (c * uh[i] + s * vp[i]);
  }
  float step[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
  normlz(step);
  // Points 0 to 10 cover 0 to 180 degrees and points 10 to 20 the other half; the direction of the
  // first step compared with v decides between them. With v square to u and a positive radius,
  // that step has a positive part along v, so the half starts at point 0.
  const int first = dot3(step, v) > 0.0f ? 0 : 10;
  glBegin(GL_LINES);
  for (int k = first; k < first + 10; k++) {
    glVertex3fv(p[k]);
    // The modulo matters for the second half, whose last segment runs from point 19 to point 0.
    glVertex3fv(p[(k + 1) % 20]);
  }
  glEnd();
}

// Samples whatever circle was computed last, so the matching display_a_circle call must come just
// before. The array out needs room for up to 21 points, the count for step 1.
int get_cylinder_lines(int step, float out[][3]) {
  // A step of 0 or less would keep the loop below from ever ending.
  if (step < 1) step = 1;
  int n = 0;
  copy3(out[n++], Circle[0]);
  for (int j = step; j < CIRCLE_POINTS; j += step) copy3(out[n++], Circle[j]);
  return n;
}

// ---- drag steps ------------------------------------------------------------------------

static void move_points(int handle, float d[3], float point1[3], float point2[3]) {
  // Handle 3 passes both tests and shifts the axis as a whole; handle 4 passes neither, so a
  // circle drag leaves the ends where they are.
  for (int i = 0; i < 3; i++) {
    if (handle == 1 || handle == 3) point1[i] += d[i];
    if (handle == 2 || handle == 3) point2[i] += d[i];
  }
}

// The radius grown by d along the direction from c to the reference point.
static void grow_radius(const float reference[3], const float c[3], const float d[3],
                        float *radius) {
  // The dot product with the outward unit vector counts just the radial part of the drag. With c
  // at the origin, the reference at (2, 0, 0), radius 2 and d = (0.5, 3, 0), the radius becomes
  // 2.5 and the sideways 3 is ignored.
  float u[3] = {reference[0] - c[0], reference[1] - c[1], reference[2] - c[2]};
  normlz(u);
  *radius = std::max(0.0f, *radius + dot3(d, u));
}

void modify_cylinder_coordinates(int handle, const float reference[3], float dx, float dy,
                                 float dz, float point1[3], float point2[3], float *radius,
                                 int flat) {
  // A circle drag keeps dz even in a flat viewport, because grow_radius projects the drag onto the
  // radial direction anyway.
  float d[3] = {dx, dy, flat == 1 && handle != 4 ? 0.0f : dz};
  move_points(handle, d, point1, point2);
  if (handle == 4 && reference && radius) {
    float c[3];
    for (int i = 0; i < 3; i++) c[i] = point1[i] + (point2[i] - point1[i]) * 0.5f;
    grow_radius(reference, c, d, radius);
  }
}

void modify_cone_coordinates(int handle, const float reference[3], float dx, float dy, float dz,
                             float point1[3], float point2[3], float *half_angle, float *radius,
                             int flat) {
  float d[3] = {dx, dy, flat == 1 && handle != 4 ? 0.0f : dz};
  move_points(handle, d, point1, point2);
  // The radius belongs to the base circle about point2, so the growth is measured from there and
  // not from the middle of the axis.
  if (handle == 4 && reference && radius) grow_radius(reference, point2, d, radius);
  // The angle is worked out after the move for every handle, since dragging an end changes the
  // axis length as much as a circle drag changes the radius. Radius 1 on an axis of length 1 gives
  // 45 degrees; an axis of length 0 keeps the old angle and avoids the division.
  const float length = distance3(point1, point2);
  if (half_angle && radius && length > 0.0f)
    *half_angle = (float)(std::atan(*radius / length) * 57.29577951);
}

void modify_sphere_coordinates(int handle, float dx, float dy, float dz, float point1[3],
                               float point2[3], int flat) {
  float d[3] = {dx, dy, flat == 1 ? 0.0f : dz};
  if (handle != 4) move_points(handle, d, point1, point2);
}

// ---- drawing ---------------------------------------------------------------------------

namespace {

const float Seam_colour[3] = {1.0f, 0.0f, 1.0f};

// The secondary colour: light grey on dark backgrounds, dark grey on light.
void secondary_of(const float main[3], float out[3]) {
  // The first component alone decides for all three: white (1, 1, 1) darkens to 0.75 and black (0,
  // 0, 0) lightens to 0.25.
  for (int i = 0; i < 3; i++) out[i] = main[0] > 0.9f ? main[i] * 0.75f : main[i] + 0.25f;
}

void segment(const float a[3], const float b[3]) {
  glBegin(GL_LINES);
  glVertex3fv(a);
  glVertex3fv(b);
  glEnd();
}

// The three axis-parallel lines of half length s through p.
void centre_cross(const float p[3], float s) {
  for (int k = 0; k < 3; k++) {
    float lo[3] = {p[0], p[1], p[2]}, hi[3] = {p[0], p[1], p[2]};
    lo[k] -= s;
    hi[k] += s;
    segment(lo, hi);
  }
}

void along(const float p[3], const float d[3], float s, float out[3]) {
  for (int i = 0; i < 3; i++) out[i] = p[i] + d[i] * s;
}

struct Quadric_words {
  float point1[3], point2[3], centre[3], handle, radius, radius_copy, half_angle;
  float seam_point1[3], seam_point2[3], seam_direction[3], seam_radius, seam_centre[3];
};

// Fetches both records of kind (1 cylinder, 2 sphere, 3 cone) by value. The offsets are the layout
// of the flat records, so they must change together with the accessors in model/tools.h.
Quadric_words read_words(int kind) {
  float w[QUADRIC_TOOL_WORDS], s[QUADRIC_SEAM_WORDS];
  quadric_tool_words(kind, w, 0);
  quadric_seam_words(kind, s, 0);
  Quadric_words q;
  copy3(q.point1, w), copy3(q.point2, w + 3), copy3(q.centre, w + 6);
  q.handle = w[9], q.radius = w[10], q.radius_copy = w[11], q.half_angle = w[12];
  copy3(q.seam_point1, s), copy3(q.seam_point2, s + 3), copy3(q.seam_direction, s + 6);
  q.seam_radius = s[9];
  copy3(q.seam_centre, s + 10);
  return q;
}

// Width 2 in the main colour: the axis and the centre cross.
void axis_and_cross(const Quadric_words &q, const float main[3]) {
  glLineWidth(2);
  glColor3fv(main);
  segment(q.point1, q.point2);
  centre_cross(q.centre, q.handle);
}

// The seven side lines between the circle buffer points 0, 3, ... 18 of
// two circles.
void join_circles(float (*first)[3], int n, float (*second)[3]) {
  for (int k = 0; k < n; k++) segment(first[k], second[k]);
}

}  // namespace

void tool_main_colours(float main[3], float secondary[3]) {
  get_contrast_color(main);
  secondary_of(main, secondary);
}

void tracylinder() {
  const Quadric_words q = read_words(1);
  float main[3], second[3];
  tool_main_colours(main, second);
  Tool_drawing drawing;
  if (Curve_clip_tool == 1) {
    axis_and_cross(q, main);
    display_a_circle(q.centre, q.point1, q.point2, q.radius, 0, nullptr);
    glLineWidth(1);
    glColor3fv(second);
    // Both end circles use the same axis and so the same v and w. Points of equal index therefore
    // face each other, and the side lines run parallel to the axis.
    float ring1[CIRCLE_POINTS][3], ring2[CIRCLE_POINTS][3];
    display_a_circle(q.point1, q.point1, q.point2, q.radius, 0, nullptr);
    // The first ring has to be copied out here, because the next display_a_circle call overwrites
    // the buffer.
    const int n = get_cylinder_lines(3, ring1);
    display_a_circle(q.point2, q.point1, q.point2, q.radius, 0, nullptr);
    get_cylinder_lines(3, ring2);
    join_circles(ring1, n, ring2);
  }
  if (Seam_Display == 1) {
    glLineWidth(3);
    glColor3fv(Seam_colour);
    float a[3], b[3];
    along(q.seam_point1, q.seam_direction, q.seam_radius, a);
    along(q.seam_point2, q.seam_direction, q.seam_radius, b);
    segment(a, b);
  } else if (Seam_Display == 5) {
    float a[3] = {q.seam_point2[0] - q.seam_point1[0], q.seam_point2[1] - q.seam_point1[1],
                  q.seam_point2[2] - q.seam_point1[2]};
    // The stretch drawn is centred on seam_point1, not started there. With seam points (0, 0, 0)
    // and (0, 0, 4), the length is 4 and p0 and p1 are (0, 0, -2) and (0, 0, 2).
    const float length = normlz(a);
    float p0[3], p1[3], o0[3], o1[3];
    along(q.seam_point1, a, -length * 0.5f, p0);
    along(q.seam_point1, a, length * 0.5f, p1);
    along(p0, q.seam_direction, q.radius, o0);
    along(p1, q.seam_direction, q.radius, o1);
    glColor3fv(main);
    glLineWidth(2);
    // The axis stretch, the two radial lines and the seam line itself outline a rectangle reaching
    // from the axis to the cylinder's radius.
    segment(p0, p1);
    glLineWidth(1);
    segment(p0, o0);
    segment(p1, o1);
    glLineWidth(3);
    glColor3fv(Seam_colour);
    segment(o0, o1);
  }
}

void tracone() {
  const Quadric_words q = read_words(3);
  float main[3], second[3];
  tool_main_colours(main, second);
  Tool_drawing drawing;
  if (Curve_clip_tool == 3) {
    axis_and_cross(q, main);
    display_a_circle(q.point2, q.point1, q.point2, q.radius, 0, nullptr);
    float base[CIRCLE_POINTS][3];
    // The base points are saved before the loop below replaces the buffer with the two inner
    // circles.
    const int n = get_cylinder_lines(3, base);
    glLineWidth(1);
    glColor3fv(second);
    for (int k = 1; k <= 2; k++) {
      float c[3];
      // Centre and radius both scale by k/3 from the apex point1, which keeps the rings on the
      // cone's surface: a base radius of 3 gives rings of 1 and 2.
      for (int i = 0; i < 3; i++) c[i] = q.point1[i] + (q.point2[i] - q.point1[i]) * k / 3.0f;
      display_a_circle(c, q.point1, q.point2, q.radius * k / 3.0f, 0, nullptr);
    }
    // Returning to the apex between base points makes the strip draw the side lines without
    // joining neighbouring base points; the way back runs over the line just drawn.
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k < n; k++) {
      glVertex3fv(q.point1);
      glVertex3fv(base[k]);
    }
    glEnd();
  }
  if (Seam_Display == 3) {
    glLineWidth(3);
    glColor3fv(Seam_colour);
    float b[3];
    along(q.seam_point2, q.seam_direction, q.seam_radius, b);
    segment(q.seam_point1, b);
  }
}

// Six meridians of the sphere between its poles.
static void draw_sphere_meridians(const float centre[3], const float point1[3],
                                  const float point2[3], float radius) {
  float d[3] = {point1[0] - point2[0], point1[1] - point2[1], point1[2] - point2[2]};
  normlz(d);
  float v[3], w[3];
  circle_plane(point1, point2, v, w);
  for (int m = 0; m < 6; m++) {
    // The directions s go from w through v towards -w in thirds of the straight line between them,
    // and stop short of -w, whose circle would repeat that of w. Steps along a chord are not equal
    // angles: the first lies about 26.6 degrees from w.
    const int i = m % 3;
    float s[3];
    for (int c = 0; c < 3; c++)
      s[c] = m < 3 ? w[c] + (v[c] - w[c]) * i / 3.0f : v[c] + (-w[c] - v[c]) * i / 3.0f;
    // Points on the chord are shorter than 1, so without this the circles between would fall
    // inside the sphere.
    normlz(s);
    float p[CIRCLE_POINTS][3];
    for (int k = 0; k < CIRCLE_POINTS; k++) {
      const double t = k * (360.0 / CIRCLE_POINTS) * Deg_to_rad;
      const float co = (float)std::cos(t), si = (float)std::sin(t);
      for (int c = 0; c < 3; c++) p[k][c] = centre[c] + radius * (co * s[c] + si * d[c]);
    }
    for (int k = 0; k < CIRCLE_POINTS; k++) segment(p[k], p[(k + 1) % CIRCLE_POINTS]);
  }
}

void trasphere() {
  const Quadric_words q = read_words(2);
  float main[3], second[3];
  tool_main_colours(main, second);
  Tool_drawing drawing;
  if (Curve_clip_tool == 2) {
    axis_and_cross(q, main);
    glLineWidth(1);
    glColor3fv(second);
    draw_sphere_meridians(q.centre, q.point1, q.point2, q.radius);
    display_a_circle(q.centre, q.point1, q.point2, q.radius, 0, nullptr);
  }
  if (Seam_Display == 2) {
    glLineWidth(3);
    glColor3fv(Seam_colour);
    const float u[3] = {q.seam_point2[0] - q.seam_point1[0], q.seam_point2[1] - q.seam_point1[1],
                        q.seam_point2[2] - q.seam_point1[2]};
    // The seam axis u goes in unnormalised, as display_a_half_circle scales its own copy.
    display_a_half_circle(q.seam_centre, u, q.seam_direction, q.seam_radius);
  }
}

// ---- archive sections ------------------------------------------------------------------

namespace {

// The first n stored words of kind (1 cylinder, 2 sphere, 3 cone; 4 the
// cone's seam) as a section block: read (mode 0) or stored (mode 1).
template <int kind, int n>
void block(float *w, int mode) {
  float all[QUADRIC_TOOL_WORDS > QUADRIC_SEAM_WORDS ? QUADRIC_TOOL_WORDS : QUADRIC_SEAM_WORDS];
  auto words = kind == 4 ? quadric_seam_words : quadric_tool_words;
  const int k = kind == 4 ? 3 : kind;
  // The whole record is read even when storing, because the accessor takes all its words: those
  // past the first n then go back unchanged.
  words(k, all, 0);
  if (mode == 0) {
    memcpy(w, all, n * sizeof(float));
  } else {
    memcpy(all, w, n * sizeof(float));
    words(k, all, 1);
  }
}

}  // namespace

int cylinder_bkup(FILE *fp, int mode) {
  // Twelve words end with the radius copy, so the half angle in word 12 is left out here and for
  // the sphere; the cone stores 13 to include it.
  return tool_words_bkup(fp, mode, "cylinder_bkup:", block<1, 12>, 12);
}

int sphere_bkup(FILE *fp, int mode) {
  return tool_words_bkup(fp, mode, "sphere_bkup:", block<2, 12>, 12);
}

int cone_bkup(FILE *fp, int mode) {
  // The cone's section is two blocks in a row, so the seam block is tried only once the tool block
  // has succeeded. The sizes add up to CONE_BKUP_BYTES: 4 + 13 * 4 for the first and 10 * 4 for
  // the second, 96 in all.
  if (tool_words_bkup(fp, mode, "cone_bkup:", block<3, 13>, 13) < 0) return -1;
  return tool_words_bkup(fp, mode, "cone_bkup:", block<4, 10>, 10, 0);
}

// Gives quadric_position the plain words-and-mode form that tool_words_bkup takes as a callback.
static void quadric_state_words(float *w, int mode) { quadric_position(w, mode); }

int quadric_bkup(FILE *fp, int mode) {
  return tool_words_bkup(fp, mode, "quadric_bkup:", quadric_state_words, QUADRIC_WORDS);
}
