// Tool state (see tools.h).  Owns the tool switches, the edit mode, the
// mouse-button roles and one placement record per tool, zero at start; only
// the accessors below read or write the records.
#include "model/tools.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "base/defaults.h"
#include "base/matrix.h"
#include "base/vector3.h"

int Curson = 0;
int Lineon = 0;
int Planon = 0;
int Plane_solid = 0;
int Curve_clip_tool = 0;
int Reset_tools_constraint = 0;
static const Global_defaults Tool_defaults(DEFAULTS_AT_RESET, Curson, Lineon, Planon, Plane_solid,
                                           Curve_clip_tool, Reset_tools_constraint);

void (*Tools_one_at_a_time)(int which) = nullptr;

void tools_manage_oneatatime(int which) {
  if (Tools_one_at_a_time) {
    Tools_one_at_a_time(which);
    return;
  }
  Curson = which == 0;
  Lineon = which == 1;
  Planon = which == 2;
  if (which >= 4 && which <= 7)
    Curve_clip_tool = which - 3;
  else if (which >= 0 && which <= 2)
    Curve_clip_tool = 0;
}

int Current_mode = 1;
int Last_current_mode = 1;
int Output_picture_depth = 0;
int Hum_option_available = 1;
int User_defined_input_available = 1;
static const Global_defaults Mode_defaults(DEFAULTS_AT_START, Current_mode, Last_current_mode,
                                           Hum_option_available, User_defined_input_available);

int marks_mode() { return Output_picture_depth > 0 ? -1 : Current_mode; }

int Left_Mouse_Setting = 10;
int Middle_Mouse_Setting = 1;
int Right_Mouse_Setting = 4;

int first_button_held(int b1, int b2, int b3) {
  return b1 || (b2 && Middle_Mouse_Setting == 10) || (b3 && Right_Mouse_Setting == 10);
}
int P_Key_Setting = 11;
int Hum_option_toggle = 0;

// Every tool keeps its colour; the drawing takes the contrast colour instead.
static float Plane_colour[3] = {1, 1, 1}, Line_colour[3] = {1, 1, 1};
void set_plane_color(float r, float g, float b) {
  Plane_colour[0] = r, Plane_colour[1] = g, Plane_colour[2] = b;
}
void set_line_color(float r, float g, float b) {
  Line_colour[0] = r, Line_colour[1] = g, Line_colour[2] = b;
}
void plane_color(float rgb[3]) { memcpy(rgb, Plane_colour, sizeof Plane_colour); }
void line_color(float rgb[3]) { memcpy(rgb, Line_colour, sizeof Line_colour); }

// ---- placements ----------------------------------------------------------------------

namespace {

struct Cursor_tool_rec {
  float point[3];  // position, global coordinates
  float size;      // half length of each of the three lines of the cross, model units
};
struct Line_tool_rec {
  float end1[3], end2[3];  // global coordinates
  float midpoint[3];       // (end1 + end2) / 2
  float tick;              // |end2 - end1| / 25: half size of the cross at the midpoint
};
// c1, c2, c3 (c2 the corner between the edges to c1 and c3), c4 = c1 + c3 -
// c2, the centre, the normal marker (end of the local z axis), m23 and m34
// (middles of the edges c2-c3 and c3-c4, ends of the local x and y axes).
enum { PL_C1, PL_C2, PL_C3, PL_C4, PL_CENTRE, PL_MARKER, PL_M23, PL_M34, PL_POINTS };
struct Plane_tool_rec {
  float p[PL_POINTS][3];
};
// The seam of a developed surface shown with a quadric tool.
struct Tool_seam_rec {
  float direction[3];          // from the axis towards the seam, not normalised
  float point1[3], point2[3];  // ends of the seam's axis (cone: apex and base centre)
  float centre[3];             // sphere only
  float radius;                // the seam's radius (cone: its base radius)
};
// Cylinder, sphere and cone.  Positions in global model coordinates.
struct Quadric_tool_rec {
  float point1[3];    // cylinder: first axis end; sphere: first pole; cone: apex
  float point2[3];    // cylinder: second axis end; sphere: second pole; cone: base centre
  float centre[3];    // derived: the mid-point of point1 and point2
  float handle_size;  // derived: radius x 0.125, half length of the centre cross
  float radius;       // cylinder, sphere; cone: base radius derived from the angle
  float radius_copy;  // the radius again, read only by the archive section
  float half_angle;   // cone only, degrees
  Tool_seam_rec seam;
};
struct Revolution_tool_rec {
  float point1[3], point2[3];       // axis ends, derived from origin, axis and profile
  float origin[3];                  // where the distances are measured from
  float handle_size;                // |point2 - point1| / 25
  int count;                        // profile points in use, 0..REVTOOL_POINTS
  float radii[REVTOOL_POINTS];      // profile radii
  float distances[REVTOOL_POINTS];  // signed distances along the axis from origin
  float seam_direction[3];          // the seam of a developed surface of revolution
  float seam_point1[3], seam_point2[3];
  int seam_count;
  float seam_radii[REVTOOL_POINTS], seam_distances[REVTOOL_POINTS];
};

Cursor_tool_rec Cursor;
Line_tool_rec Line;
Plane_tool_rec Plane;
Quadric_tool_rec Cylinder, Cone, Sphere;
Revolution_tool_rec Revtool;
float Quadric[QUADRIC_WORDS];

// Mode 0 copies n stored floats out, mode 1 in; a null argument is skipped.
void move(float *caller, float *stored, int n, int mode) {
  if (!caller) return;
  if (mode == 0) memcpy(caller, stored, n * sizeof(float));
  if (mode == 1) memcpy(stored, caller, n * sizeof(float));
}

void followups(int tool) {
  if (Tool_set_followups) Tool_set_followups(tool);
}

float distance(const float a[3], const float b[3]) {
  const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

}  // namespace

void (*Tool_set_followups)(int tool) = nullptr;

int cursor_position(float *x, float *y, float *z, const float *angle, float *size, int mode) {
  if (mode != 0 && mode != 1) return 1;
  float *p[3] = {x, y, z};
  for (int i = 0; i < 3; i++) move(p[i], &Cursor.point[i], 1, mode);
  if (mode == 0) {
    if (size) *size = Cursor.size;
    return 1;
  }
  if (angle && size) Cursor.size = (float)(std::tan(*angle * Deg_to_rad) * *size / 30.0);
  followups(TOOL_CURSOR);
  return 1;
}

void cursor_size(float *size, int mode) {
  if (mode == 0)
    *size = Cursor.size;
  else if (mode == 1)
    Cursor.size = *size;
}

int line_position(float end1[3], float end2[3], float *length, int mode) {
  if (mode == 0) {
    move(end1, Line.end1, 3, 0);
    move(end2, Line.end2, 3, 0);
    if (length) *length = distance(Line.end1, Line.end2);
  } else if (mode == 1) {
    move(end1, Line.end1, 3, 1);
    move(end2, Line.end2, 3, 1);
    for (int i = 0; i < 3; i++) Line.midpoint[i] = 0.5f * (Line.end1[i] + Line.end2[i]);
    Line.tick = distance(Line.end1, Line.end2) / 25.0f;
    followups(TOOL_LINE);
  }
  return 1;
}

void line_midpoint_tick(float midpoint[3], float *tick) {
  memcpy(midpoint, Line.midpoint, sizeof Line.midpoint);
  *tick = Line.tick;
}

int plane_position(float a[3], float b[3], float c[3], float d[3], int mode) {
  if (mode != 0 && mode != 1) return 1;
  float *corners[4] = {a, b, c, d};
  for (int i = 0; i < 4; i++) move(corners[i], Plane.p[PL_C1 + i], 3, mode);
  if (mode == 1) followups(TOOL_PLANE);
  return 1;
}

void setpln(const float c1[3], const float c2[3], const float c3[3]) {
  float(*p)[3] = Plane.p;
  for (int i = 0; i < 3; i++) {
    p[PL_C1][i] = c1[i];
    p[PL_C2][i] = c2[i];
    p[PL_C3][i] = c3[i];
    p[PL_C4][i] = c1[i] + c3[i] - c2[i];
    p[PL_CENTRE][i] = (p[PL_C1][i] + p[PL_C2][i] + p[PL_C3][i] + p[PL_C4][i]) / 4.0f;
    p[PL_M23][i] = (p[PL_C2][i] + p[PL_C3][i]) / 2.0f;
    p[PL_M34][i] = (p[PL_C3][i] + p[PL_C4][i]) / 2.0f;
  }
  // The normal (c2 - c1) x (c4 - c1), of at least 1e-6, at the mean
  // distance of the two axis ends from the centre.
  float u[3], w[3], n[3];
  for (int i = 0; i < 3; i++) {
    u[i] = p[PL_C2][i] - p[PL_C1][i];
    w[i] = p[PL_C4][i] - p[PL_C1][i];
  }
  n[0] = u[1] * w[2] - u[2] * w[1];
  n[1] = u[2] * w[0] - u[0] * w[2];
  n[2] = u[0] * w[1] - u[1] * w[0];
  const float zero[3] = {0, 0, 0};
  float len = distance(zero, n);
  if (len < 1e-6f) len = 1e-6f;
  const float v = 0.5f * (distance(p[PL_M23], p[PL_CENTRE]) + distance(p[PL_M34], p[PL_CENTRE]));
  for (int i = 0; i < 3; i++) p[PL_MARKER][i] = p[PL_CENTRE][i] + n[i] / len * v;
  followups(TOOL_PLANE);
}

void getpl2(float centre[3], float marker[3], float m23[3], float m34[3]) {
  memcpy(centre, Plane.p[PL_CENTRE], 3 * sizeof(float));
  memcpy(marker, Plane.p[PL_MARKER], 3 * sizeof(float));
  memcpy(m23, Plane.p[PL_M23], 3 * sizeof(float));
  memcpy(m34, Plane.p[PL_M34], 3 * sizeof(float));
}

void line_tool_words(float words[10], int mode) {
  float *stored[4] = {Line.end1, Line.end2, Line.midpoint, &Line.tick};
  const int n[4] = {3, 3, 3, 1};
  for (int k = 0, at = 0; k < 4; at += n[k], k++) move(words + at, stored[k], n[k], mode);
}

void plane_tool_points(float points[24], int mode) { move(points, &Plane.p[0][0], 24, mode); }

// ---- quadric tools ---------------------------------------------------------------------

namespace {

float Quadric_colours[4][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};  // cyl sph cone rev

void set3(float to[3], const float *from) {
  if (from) copy3(to, from);
}
void out3(float *to, const float from[3]) {
  if (to) copy3(to, from);
}
void mid3(const float a[3], const float b[3], float out[3]) {
  for (int i = 0; i < 3; i++) out[i] = a[i] + (b[i] - a[i]) * 0.5f;
}
// The given direction normalised (a null or zero one gives zero).
void unit_of(const float *given, float a[3]) {
  a[0] = a[1] = a[2] = 0.0f;
  if (given) copy3(a, given);
  normlz(a);
}
void unit_between(const float a[3], const float b[3], float u[3]) {
  for (int i = 0; i < 3; i++) u[i] = b[i] - a[i];
  normlz(u);
}

// The two axis points of a cylinder or cone set (of the tool t or its
// seam): the given ones, or point1 and point1 + the given axis x the
// tool's own length.
void place_axis(const Quadric_tool_rec &t, float p1[3], float p2[3], const float *given1,
                const float *given2, const float *axis, int by_axis) {
  if (by_axis) {
    const float length = distance3(t.point1, t.point2);
    float a[3];
    unit_of(axis, a);
    set3(p1, given1);
    for (int i = 0; i < 3; i++) p2[i] = p1[i] + a[i] * length;
  } else {
    set3(p1, given1);
    set3(p2, given2);
  }
}

void derive_common(Quadric_tool_rec &t) {
  mid3(t.point1, t.point2, t.centre);
  t.radius_copy = t.radius;
  t.handle_size = t.radius * 0.125f;
}

float cone_base_radius(float half_angle, const float a[3], const float b[3]) {
  return (float)(std::tan(half_angle * Deg_to_rad) * distance3(a, b));
}

// Get of the common fields.
void get_quadric(const Quadric_tool_rec &t, float *p1, float *p2, float *centre, float *axis) {
  out3(p1, t.point1);
  out3(p2, t.point2);
  out3(centre, t.centre);
  if (axis) unit_between(t.point1, t.point2, axis);
}

}  // namespace

int cylinder_position(float point1[3], float point2[3], float centre[3], float axis[3],
                      float *radius, float *radius_copy, float direction[3], int seam,
                      int by_axis, int mode) {
  Quadric_tool_rec &t = Cylinder;
  if (mode == 0) {
    get_quadric(t, point1, point2, centre, axis);
    if (radius) *radius = t.radius;
    if (radius_copy) *radius_copy = t.radius_copy;
  } else if (mode == 1 && seam) {
    set3(t.seam.direction, direction);
    if (radius) t.seam.radius = *radius;
    place_axis(t, t.seam.point1, t.seam.point2, point1, point2, axis, by_axis);
  } else if (mode == 1) {
    if (radius) t.radius = *radius;
    place_axis(t, t.point1, t.point2, point1, point2, axis, by_axis);
    derive_common(t);
  }
  return 1;
}

int cone_position(float apex[3], float base[3], float centre[3], float axis[3],
                  float *half_angle, float *base_radius, float direction[3], int seam,
                  int by_axis, int mode) {
  Quadric_tool_rec &t = Cone;
  if (mode == 0) {
    get_quadric(t, apex, base, centre, axis);
    if (half_angle) *half_angle = t.half_angle;
    if (base_radius) *base_radius = t.radius;
  } else if (mode == 1 && seam) {
    set3(t.seam.direction, direction);
    place_axis(t, t.seam.point1, t.seam.point2, apex, base, axis, by_axis);
    const float angle = half_angle ? *half_angle : t.half_angle;
    t.seam.radius = cone_base_radius(angle, t.seam.point1, t.seam.point2);
  } else if (mode == 1) {
    if (half_angle) t.half_angle = *half_angle;
    place_axis(t, t.point1, t.point2, apex, base, axis, by_axis);
    t.radius = cone_base_radius(t.half_angle, t.point1, t.point2);
    derive_common(t);
  }
  return 1;
}

int sphere_position(float point1[3], float point2[3], float centre[3], float *radius,
                    float direction[3], int seam, int by_centre, int mode) {
  Quadric_tool_rec &t = Sphere;
  if (mode == 0) {
    get_quadric(t, point1, point2, centre, nullptr);
    if (radius) *radius = t.radius;
    return 1;
  }
  if (mode != 1) return 1;
  float d[3];
  unit_between(t.point1, t.point2, d);  // the direction of the tool's own poles
  float *p1 = seam ? t.seam.point1 : t.point1, *p2 = seam ? t.seam.point2 : t.point2;
  float *c = seam ? t.seam.centre : t.centre, *r = seam ? &t.seam.radius : &t.radius;
  if (seam) set3(t.seam.direction, direction);
  if (by_centre) {
    if (radius) *r = *radius;
    set3(c, centre);
    for (int i = 0; i < 3; i++) {
      p1[i] = c[i] - d[i] * *r;
      p2[i] = c[i] + d[i] * *r;
    }
  } else {
    set3(p1, point1);
    set3(p2, point2);
    mid3(p1, p2, c);
    *r = distance3(p1, p2) * 0.5f;
  }
  if (!seam) {
    t.radius_copy = t.radius;
    t.handle_size = t.radius * 0.125f;
  }
  return 1;
}

int revtool_position(float point1[3], float point2[3], float origin[3], float axis[3],
                     int *count, float *radii, float *distances, float direction[3], int seam,
                     int by_origin, int mode) {
  Revolution_tool_rec &t = Revtool;
  if (mode == 0) {
    if (radii) memset(radii, 0, REVTOOL_POINTS * sizeof(float));
    if (distances) memset(distances, 0, REVTOOL_POINTS * sizeof(float));
    if (count) *count = t.count;
    if (radii) memcpy(radii, t.radii, t.count * sizeof(float));
    if (distances) memcpy(distances, t.distances, t.count * sizeof(float));
    out3(point1, t.point1);
    out3(point2, t.point2);
    out3(origin, t.origin);
    if (axis) unit_between(t.point1, t.point2, axis);
    return 1;
  }
  if (mode != 1 || !count || *count < 0 || *count > REVTOOL_POINTS) return 1;
  const int n = *count;
  // The origin and unit axis of the set.
  float o[3], a[3], old_half = 0.5f * distance3(t.point1, t.point2);
  if (by_origin) {
    copy3(o, t.origin);
    set3(o, origin);
    unit_of(axis, a);
  } else {
    float g1[3], g2[3];
    copy3(g1, t.point1), copy3(g2, t.point2);
    set3(g1, point1), set3(g2, point2);
    mid3(g1, g2, o);
    unit_between(g1, g2, a);
    old_half = 0.5f * distance3(g1, g2);
  }
  int *kept_count = seam ? &t.seam_count : &t.count;
  float *kept_radii = seam ? t.seam_radii : t.radii;
  float *kept_distances = seam ? t.seam_distances : t.distances;
  *kept_count = n;
  for (int i = 0; i < REVTOOL_POINTS; i++) {
    kept_radii[i] = i < n && radii ? radii[i] : 0.0f;
    kept_distances[i] = i < n && distances ? distances[i] : 0.0f;
  }
  if (seam) {
    set3(t.seam_direction, direction);
    const float first = n > 0 ? t.seam_distances[0] : 0.0f;
    const float last = n > 0 ? t.seam_distances[n - 1] : 0.0f;
    for (int i = 0; i < 3; i++) {
      t.seam_point1[i] = o[i] + a[i] * first;
      t.seam_point2[i] = o[i] + a[i] * last;
    }
    return 1;
  }
  // The axis runs symmetrically about the origin as far as the farther of
  // the first and last profile point; with no point it keeps its length.
  const float h = n > 0 ? std::max(std::fabs(t.distances[0]), std::fabs(t.distances[n - 1]))
                        : old_half;
  copy3(t.origin, o);
  for (int i = 0; i < 3; i++) {
    t.point2[i] = o[i] + a[i] * h;
    t.point1[i] = o[i] - a[i] * h;
  }
  t.handle_size = distance3(t.point1, t.point2) / 25.0f;
  return 1;
}

void get_revtool_endpoints(float point1[3], float point2[3]) {
  copy3(point1, Revtool.point1);
  copy3(point2, Revtool.point2);
}

int quadric_position(float *state, int mode) {
  move(state, Quadric, QUADRIC_WORDS, mode);
  return 1;
}

void set_cylinder_color(float r, float g, float b) {
  Quadric_colours[0][0] = r, Quadric_colours[0][1] = g, Quadric_colours[0][2] = b;
}
void set_sphere_color(float r, float g, float b) {
  Quadric_colours[1][0] = r, Quadric_colours[1][1] = g, Quadric_colours[1][2] = b;
}
void set_cone_color(float r, float g, float b) {
  Quadric_colours[2][0] = r, Quadric_colours[2][1] = g, Quadric_colours[2][2] = b;
}
void set_revtool_color(float r, float g, float b) {
  Quadric_colours[3][0] = r, Quadric_colours[3][1] = g, Quadric_colours[3][2] = b;
}

// ---- stored words of the archive sections and the drawing ---------------------------

namespace {

// Mode 0 copies the fields out into w in order, 1 stores them as given.
void words(float *w, int mode, std::initializer_list<std::pair<float *, int>> fields) {
  int at = 0;
  for (const auto &f : fields) {
    move(w + at, f.first, f.second, mode);
    at += f.second;
  }
}

Quadric_tool_rec *quadric_of(int kind) {
  return kind == 1 ? &Cylinder : kind == 2 ? &Sphere : kind == 3 ? &Cone : nullptr;
}

}  // namespace

void quadric_tool_words(int kind, float w[QUADRIC_TOOL_WORDS], int mode) {
  Quadric_tool_rec *t = quadric_of(kind);
  if (!t) return;
  words(w, mode, {{t->point1, 3}, {t->point2, 3}, {t->centre, 3}, {&t->handle_size, 1},
                  {&t->radius, 1}, {&t->radius_copy, 1}, {&t->half_angle, 1}});
}

void quadric_seam_words(int kind, float w[QUADRIC_SEAM_WORDS], int mode) {
  Quadric_tool_rec *t = quadric_of(kind);
  if (!t) return;
  words(w, mode, {{t->seam.point1, 3}, {t->seam.point2, 3}, {t->seam.direction, 3},
                  {&t->seam.radius, 1}, {t->seam.centre, 3}});
}

void revtool_words(float w[REVTOOL_WORDS], int mode) {
  Revolution_tool_rec &t = Revtool;
  words(w, mode, {{t.point1, 3}, {t.point2, 3}, {t.origin, 3}, {&t.handle_size, 1}});
}

void revtool_seam(float direction[3], float point1[3], float point2[3], int *count,
                  float radii[REVTOOL_POINTS], float distances[REVTOOL_POINTS]) {
  const Revolution_tool_rec &t = Revtool;
  copy3(direction, t.seam_direction);
  copy3(point1, t.seam_point1);
  copy3(point2, t.seam_point2);
  *count = t.seam_count;
  memcpy(radii, t.seam_radii, sizeof t.seam_radii);
  memcpy(distances, t.seam_distances, sizeof t.seam_distances);
}

void quadric_tool_color(int kind, float rgb[3]) {
  if (kind >= 1 && kind <= 4) copy3(rgb, Quadric_colours[kind - 1]);
}
