// Tool state: which 3-D locator tools are shown and their kind, the edit
// mode of the graphics windows, the mouse-button roles, and the placement
// record of every tool (cursor, line, plane, cylinder, sphere, cone,
// surface of revolution and the general quadric) with its accessor.  The
// tools are drawn and dragged by the interaction subsystem (interact/).
#pragma once

// ---- visibility and kind of the 3-D locator tools --------------------------------
extern int Curson;                  // 1 = cursor tool shown
extern int Lineon;                  // 1 = line tool shown
extern int Planon;                  // 1 = plane tool shown
extern int Plane_solid;             // 1 = plane tool drawn filled
extern int Curve_clip_tool;         // quadric tool: 0 none, 1 cylinder, 2 sphere, 3 cone, 4 revolution
extern int Reset_tools_constraint;  // 0 = tool resets constrained by the global bounds

// Shows one tool alone: which 0 cursor, 1 line, 2 plane (the quadric tool
// goes), 4 cylinder, 5 sphere, 6 cone, 7 surface of revolution; any other
// value hides the cursor, line and plane only.  Through
// Tools_one_at_a_time when the interaction folder installed it (the
// switches are then recorded as the Tools menu records them).
void tools_manage_oneatatime(int which);
extern void (*Tools_one_at_a_time)(int which);

// ---- edit mode and input devices of the graphics windows ---------------------------
extern int Current_mode;                  // 0 view, 1 parts, 2 frames, 3 annotation, 4 plotters, 5 viewports
extern int Last_current_mode;             // mode whose screen was drawn last; -1 forces a redraw
extern int Output_picture_depth;          // above 0 while a picture is drawn for a file or a printer
// The mode whose marks the graphics windows show (the centre cross and
// handles of annotation mode, hidden plotters, viewport tabs, frame
// triads): Current_mode, or -1, no mode's marks, while a picture is drawn
// for output.  A saved or printed picture shows the scene and its
// annotation as the plain modes show them, whatever mode the window is in.
int marks_mode();
// Holds Output_picture_depth up from its making until release() or its end.
class Output_picture {
 public:
  Output_picture() { Output_picture_depth++; }
  ~Output_picture() { release(); }
  void release() {
    if (held_) Output_picture_depth--;
    held_ = false;
  }
  Output_picture(const Output_picture &) = delete;
  Output_picture &operator=(const Output_picture &) = delete;

 private:
  bool held_ = true;
};
extern int Hum_option_available;          // 1 = heads-up macro panel may be used
extern int User_defined_input_available;  // 1 = user-defined 6-D input device may be used

// ---- mouse-button roles ------------------------------------------------------------
extern int Left_Mouse_Setting;    // left button's role: 0 rotate, 1 translate, 4 zoom, 10 action, 11 pick, 12 none
extern int Middle_Mouse_Setting;  // middle button's role: 0 rotate, 1 translate, 4 zoom, 10 action, 11 pick, 12 none
extern int Right_Mouse_Setting;   // right button's role, same codes
extern int P_Key_Setting;         // the p key's role, same codes (11 = pick)
extern int Hum_option_toggle;     // 1 = heads-up macro panel shown
// Whether a loop that follows the first button takes it as held: it is, or
// a held middle or right button has the transformation action (role 10),
// which then acts as the first everywhere the pointer is polled.
int first_button_held(int b1, int b2, int b3);

// ---- tool colours ------------------------------------------------------------------
// Colours of the plane, cylinder, cone, sphere, surface-of-revolution and
// line tools.  The tools are drawn in the contrast colour of the first
// viewport's background; each keeps its colour all the same.
void set_plane_color(float r, float g, float b);
void set_cylinder_color(float r, float g, float b);
void set_cone_color(float r, float g, float b);
void set_sphere_color(float r, float g, float b);
void set_revtool_color(float r, float g, float b);
void set_line_color(float r, float g, float b);
void plane_color(float rgb[3]);
void line_color(float rgb[3]);

// ---- placements ----------------------------------------------------------------------
// Each record is read and written only through its accessor (mode 0 get, 1
// set, any other mode nothing; each returns 1), which also derives the
// points the tool is drawn from.
#define REVTOOL_POINTS 10   // profile points of the surface of revolution, at most
#define QUADRIC_WORDS 10    // general quadric: x², y², z², xy, yz, xz, x, y, z, constant

// What else follows a set of the cursor, line or plane (an interactive
// trace seeded from the tool, the probe at the cursor): the interaction
// folder installs it; null does nothing.  Called after the tool is stored.
enum { TOOL_CURSOR = 0, TOOL_LINE = 1, TOOL_PLANE = 2 };
extern void (*Tool_set_followups)(int tool);

// Set: the point, and the half size tan(angle) x distance / 30 of the cross
// from the perspective angle (degrees) and the viewing distance in *size;
// with no angle or size the size stays.  Get: the point and the size.
int cursor_position(float *x, float *y, float *z, const float *angle, float *size, int mode);
// The cursor's half size as stored: mode 0 get, 1 set (nothing else follows).
void cursor_size(float *size, int mode);
// Get: the two ends and their distance.  Set: the ends (the length is not
// read), the midpoint between them and the tick |end2 - end1| / 25.
int line_position(float end1[3], float end2[3], float *length, int mode);
// The line's midpoint and tick half size.
void line_midpoint_tick(float midpoint[3], float *tick);
// The plane tool's four corners.  Set stores them as given, without
// deriving the other points (the keyframe animation sets it this way).
int plane_position(float a[3], float b[3], float c[3], float d[3], int mode);
// Places the plane on three corners: c2 is the corner between the edges
// c2-c1 and c2-c3, the fourth is c1 + c3 - c2, and the centre, the normal
// marker and the middles of the edges c2-c3 and c3-c4 are derived.
void setpln(const float c1[3], const float c2[3], const float c3[3]);
// The derived points: centre, normal marker, middle of c2-c3, middle of c3-c4.
void getpl2(float centre[3], float marker[3], float m23[3], float m34[3]);
// The line's ten stored words (end1, end2, midpoint, tick) and the plane's
// eight points (c1 c2 c3 c4 centre marker m23 m34), as stored: the archive
// sections read and restore them exactly, with no recomputation and no
// follow-ups.  Mode 0 reads, 1 stores.
void line_tool_words(float words[10], int mode);
void plane_tool_points(float points[24], int mode);

// The quadric tools (Curve_clip_tool 1 cylinder, 2 sphere, 3 cone, 4
// surface of revolution).  Mode 0 copies out whatever is asked for (a null
// argument is skipped): the two points, their centre (the revolution
// tool's origin), the unit axis and the radius or angle.  Mode 1 sets the
// tool (seam 0) or the seam of a developed surface shown with it (seam 1,
// the tool itself unchanged), from the two points, or with by_axis 1 from
// point1 (the sphere: the centre, the revolution tool: the origin) and
// the axis (the sphere keeps its pole direction); the derived points
// follow.  A missing argument keeps that value.  Each returns 1.
//
// Cylinder: a by-axis set keeps the length; radius_copy reads the archived
// copy of the radius.
int cylinder_position(float point1[3], float point2[3], float centre[3], float axis[3],
                      float *radius, float *radius_copy, float direction[3], int seam,
                      int by_axis, int mode);
// Cone (apex, base centre): the base radius always follows from the
// half-angle (degrees) and the axis length.
int cone_position(float apex[3], float base[3], float centre[3], float axis[3],
                  float *half_angle, float *base_radius, float direction[3], int seam,
                  int by_axis, int mode);
// Sphere (two poles): the two-point form takes the radius from the poles,
// the by-centre form from *radius.
int sphere_position(float point1[3], float point2[3], float centre[3], float *radius,
                    float direction[3], int seam, int by_centre, int mode);
// Surface of revolution: count profile points (0..REVTOOL_POINTS; a set
// outside that changes nothing) at signed distances along the axis from
// the origin with their radii.  The axis ends are derived: origin -+ axis x
// the larger of |first| and |last distance| (with no point the old half
// length).  Get clears the unused entries of both lists.
int revtool_position(float point1[3], float point2[3], float origin[3], float axis[3],
                     int *count, float *radii, float *distances, float direction[3], int seam,
                     int by_origin, int mode);
void get_revtool_endpoints(float point1[3], float point2[3]);
// The 10-word general quadric, stored as given.
int quadric_position(float *state, int mode);

// The stored words as they are, for the archive sections and the drawing
// (mode 0 reads, 1 stores, nothing derived).  kind 1 cylinder, 2 sphere, 3
// cone: point1, point2, centre, handle size, radius, radius copy, half-angle;
// the seam: point1, point2, direction, radius, centre.  The revolution
// tool: point1, point2, origin, handle size.
#define QUADRIC_TOOL_WORDS 13
#define QUADRIC_SEAM_WORDS 13
#define REVTOOL_WORDS 10
void quadric_tool_words(int kind, float w[QUADRIC_TOOL_WORDS], int mode);
void quadric_seam_words(int kind, float w[QUADRIC_SEAM_WORDS], int mode);
void revtool_words(float w[REVTOOL_WORDS], int mode);
// The revolution tool's seam profile.
void revtool_seam(float direction[3], float point1[3], float point2[3], int *count,
                  float radii[REVTOOL_POINTS], float distances[REVTOOL_POINTS]);
// The colour kept by set_*_color for kind 1..4 (not used by the drawing).
void quadric_tool_color(int kind, float rgb[3]);
