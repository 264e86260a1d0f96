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

// Shows one tool alone: which 0 cursor, 1 line, 2 plane, 3 the quadric
// tool of Curve_clip_tool; the others are hidden.
void tools_manage_oneatatime(int which);

// ---- edit mode and input devices of the graphics windows ---------------------------
extern int Current_mode;                  // 0 view, 1 parts, 2 frames, 3 annotation, 4 plotters, 5 viewports
extern int Last_current_mode;             // mode whose screen was drawn last; -1 forces a redraw
extern int Hum_option_available;          // 1 = heads-up macro panel may be used
extern int User_defined_input_available;  // 1 = user-defined 6-D input device may be used

// ---- mouse-button roles ------------------------------------------------------------
extern int Left_Mouse_Setting;    // left button's role: 0 rotate, 1 translate, 4 zoom, 10 action, 11 pick, 12 none
extern int Middle_Mouse_Setting;  // middle button's role: 0 rotate, 1 translate, 4 zoom, 10 action, 11 pick, 12 none
extern int Right_Mouse_Setting;   // right button's role, same codes
extern int P_Key_Setting;         // the p key's role, same codes (11 = pick)
extern int Hum_option_toggle;     // 1 = heads-up macro panel shown

// ---- tool colours ------------------------------------------------------------------
// Colours of the plane, cylinder, cone, sphere, surface-of-revolution and
// line tools.  No tool is drawn yet, so the setters keep nothing.
void set_plane_color(float r, float g, float b);
void set_cylinder_color(float r, float g, float b);
void set_cone_color(float r, float g, float b);
void set_sphere_color(float r, float g, float b);
void set_revtool_color(float r, float g, float b);
void set_line_color(float r, float g, float b);

// ---- placements ----------------------------------------------------------------------
// Each record is read and written only through its accessor (mode 0 get, 1
// set, any other mode nothing; each returns 1).  Until the tools are drawn
// and dragged, a set stores exactly what it is given and a get returns it.
// The point outputs hold the tool's centre (apex, origin) in their first
// three floats; the record outputs are not filled.
#define REVTOOL_POINTS 10   // profile points of the surface of revolution, at most
#define QUADRIC_WORDS 10    // general quadric: x², y², z², xy, yz, xz, x, y, z, constant

// Set: the point, and the size tan(angle) x distance / 30 from the
// perspective angle (degrees) and the viewing distance in *size.  Get: the
// point and the size.
int cursor_position(float *x, float *y, float *z, const float *angle, float *size, int mode);
int line_position(float end1[3], float end2[3], float *length, int mode);
// The plane tool's four corners.
int plane_position(float a[3], float b[3], float c[3], float d[3], int mode);
// Places the plane on three corners; the fourth is c1 + c3 - c2.
void setpln(const float c1[3], const float c2[3], const float c3[3]);
int cylinder_position(float end1[3], float end2[3], float *points, float axis[3], float *radius,
                      float *value, void *record, int flag, int flag2, int mode);
int cone_position(float apex[3], float axis_end[3], float *points, float axis[3],
                  float *half_angle, float *value, void *record, int flag, int flag2, int mode);
int sphere_position(float origin[3], float axis_end[3], float *points, float *radius,
                    void *record, int flag, int flag2, int mode);
// Set refuses a count outside 0..REVTOOL_POINTS (nothing stored); get
// clears the unused entries of both lists.
int revtool_position(float end1[3], float end2[3], float *points, float axis[3], int *count,
                     float *radii, float *distances, void *record, int flag, int flag2, int mode);
// The 10-word quadric state.
int quadric_position(float *state, int mode);
