// The cursor tool's interaction: placing it by a pick on a surface, the
// screen-to-model drag directions every tool drag uses, and the on-screen
// cross of the 6-D input device.  The cursor's record is in model/tools.h,
// its drawing (tracur) in tool_records.h.
#pragma once

// One pick-and-place step at the pointer (the 6-D cross while the device
// is on): a surface point moves the cursor there ("view_transf: cursor"
// recorded while recording); a hidden cursor is shown ("tools: cursor ON")
// whether the pick hit or not.  1 when the cursor moved, else 0 with
// "**No Point Found**" in the status line.
int click_and_set_cursor();

// The model-space displacement of moving the pointer from pixel (x0, y0)
// to (x1, y1) of the graphics window (from its lower-left corner) at the
// depth of the current viewport's look-at point; m is the model
// transformation of what is moved, angle the perspective angle (degrees).
void translate_cursor_position(const float m[16], int x0, int y0, int x1, int y1, float angle,
                               float *dx, float *dy, float *dz);
// Unit model-space vectors of screen right, screen up and toward the viewer.
void translate_cursor_in_x(const float m[16], float angle, float *x, float *y, float *z);
void translate_cursor_in_y(const float m[16], float angle, float *x, float *y, float *z);
void translate_cursor_in_z(const float m[16], float angle, float *x, float *y, float *z);

// ---- the 6-D input device's cross ---------------------------------------------------
extern int Input_6d_perspective;  // developer switch: 1 draws the cross in the scene's perspective

// Mode 0 reads the cross's window position (pixels, y from the bottom),
// any other mode stores it.
void screen_coords_for_6D_input(int *x, int *y, int mode);
// Draws the cross at the device's position for the eye (0 left, 1 right)
// of a stereo pair (stereo 1) and stores its window position.
void draw_imersa_cross(int stereo, int right_eye);

// ---- what the cursor, line and plane picks share -------------------------------------
// The surface point under the pointer (or the 6-D cross): 1 with p, or 0.
int tool_pick_point(float p[3]);
// The pixel of display 0's graphics window (from its lower-left corner)
// under the 6-D cross while the device is on, else under the pointer: 1,
// or 0 when the pointer cannot be read.
int tool_pick_pixel(int *sx, int *sy);
// After a pick step: a tool hidden (*shown 0) is switched on through
// widget_toggle (code 3 cursor, 4 line, 5 plane) with its "tools:" line
// passed to the recorder, then every viewport is redrawn.
void tool_show_after_pick(int code, const int *shown, const char *line);
// One step of a placement by n picked points (the line's 2, the plane's
// 3), kept in points[count] between calls: a miss keeps the count and
// shows "**No Point Found**"; a hit below n shows status (a format with
// the count); the n-th hit restores the status line, sets the count back
// to 0 and answers 1.  Otherwise 0.
int tool_pick_step(float points[][3], int *count, int n, const char *status);
