// Tool state (see tools.h).  Owns the tool switches, the edit mode, the
// mouse-button roles and one placement record per tool, zero at start; only
// the accessors below read or write the records.
#include "model/tools.h"

#include <cmath>
#include <cstring>

#include "base/defaults.h"
#include "base/matrix.h"

int Curson = 0;
int Lineon = 0;
int Planon = 0;
int Plane_solid = 0;
int Curve_clip_tool = 0;
int Reset_tools_constraint = 0;
static const Global_defaults Tool_defaults(DEFAULTS_AT_RESET, Curson, Lineon, Planon, Plane_solid,
                                           Curve_clip_tool, Reset_tools_constraint);

void tools_manage_oneatatime(int which) {
  Curson = which == 0;
  Lineon = which == 1;
  Planon = which == 2;
  if (which != 3) Curve_clip_tool = 0;
}

int Current_mode = 1;
int Last_current_mode = 1;
int Hum_option_available = 1;
int User_defined_input_available = 1;
static const Global_defaults Mode_defaults(DEFAULTS_AT_START, Current_mode, Last_current_mode,
                                           Hum_option_available, User_defined_input_available);

int Left_Mouse_Setting = 10;
int Middle_Mouse_Setting = 1;
int Right_Mouse_Setting = 4;
int P_Key_Setting = 11;
int Hum_option_toggle = 0;

// The line and plane keep their colours (not used by the drawing, which
// takes the contrast colour); the quadric tools keep none yet.
static float Plane_colour[3] = {1, 1, 1}, Line_colour[3] = {1, 1, 1};
void set_plane_color(float r, float g, float b) {
  Plane_colour[0] = r, Plane_colour[1] = g, Plane_colour[2] = b;
}
void set_line_color(float r, float g, float b) {
  Line_colour[0] = r, Line_colour[1] = g, Line_colour[2] = b;
}
void plane_color(float rgb[3]) { memcpy(rgb, Plane_colour, sizeof Plane_colour); }
void line_color(float rgb[3]) { memcpy(rgb, Line_colour, sizeof Line_colour); }
void set_cylinder_color(float, float, float) {}
void set_cone_color(float, float, float) {}
void set_sphere_color(float, float, float) {}
void set_revtool_color(float, float, float) {}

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
// Cylinder, cone and sphere: two axis points, the centre, the axis, a
// radius or half-angle, and the cone's further value.
struct Quadric_tool_rec {
  float end1[3], end2[3], centre[3], axis[3];
  float size;   // radius (cylinder, sphere) or half-angle in degrees (cone)
  float value;  // cone: its further value
};
struct Revolution_tool_rec {
  float end1[3], end2[3], centre[3], axis[3];
  int count;                        // profile points in use, 0..REVTOOL_POINTS
  float radii[REVTOOL_POINTS];      // profile radii
  float distances[REVTOOL_POINTS];  // profile distances along the axis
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

int quadric_tool(Quadric_tool_rec &t, float *end1, float *end2, float *points, float *axis,
                 float *size, float *value, int mode) {
  move(end1, t.end1, 3, mode);
  move(end2, t.end2, 3, mode);
  move(points, t.centre, 3, mode);
  move(axis, t.axis, 3, mode);
  move(size, &t.size, 1, mode);
  move(value, &t.value, 1, mode);
  return 1;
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

int cylinder_position(float end1[3], float end2[3], float *points, float axis[3], float *radius,
                      float *value, void *, int, int, int mode) {
  return quadric_tool(Cylinder, end1, end2, points, axis, radius, value, mode);
}

int cone_position(float apex[3], float axis_end[3], float *points, float axis[3],
                  float *half_angle, float *value, void *, int, int, int mode) {
  return quadric_tool(Cone, apex, axis_end, points, axis, half_angle, value, mode);
}

int sphere_position(float origin[3], float axis_end[3], float *points, float *radius, void *,
                    int, int, int mode) {
  return quadric_tool(Sphere, origin, axis_end, points, nullptr, radius, nullptr, mode);
}

int revtool_position(float end1[3], float end2[3], float *points, float axis[3], int *count,
                     float *radii, float *distances, void *, int, int, int mode) {
  Revolution_tool_rec &t = Revtool;
  if (mode != 0 && mode != 1) return 1;
  if (mode == 1 && (*count < 0 || *count > REVTOOL_POINTS)) return 1;
  move(end1, t.end1, 3, mode);
  move(end2, t.end2, 3, mode);
  move(points, t.centre, 3, mode);
  move(axis, t.axis, 3, mode);
  if (mode == 1) {
    t.count = *count;
    for (int i = 0; i < REVTOOL_POINTS; i++) {
      t.radii[i] = i < t.count ? radii[i] : 0.0f;
      t.distances[i] = i < t.count ? distances[i] : 0.0f;
    }
  } else {
    *count = t.count;
    memcpy(radii, t.radii, sizeof t.radii);  // unused entries are stored as 0
    memcpy(distances, t.distances, sizeof t.distances);
  }
  return 1;
}

int quadric_position(float *state, int mode) {
  move(state, Quadric, QUADRIC_WORDS, mode);
  return 1;
}
