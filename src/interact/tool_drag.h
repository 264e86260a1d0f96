// Picking and dragging the 3-D tools in the interaction loop (movmnt.h):
// one GL selection picker per tool finds the handle under the pointer, a
// drag re-applies the whole displacement since the press to the tool as it
// was at the press, and the end of a drag records the "view_transf:" lines
// that replay it.  In the frame-editing mode the frames' origins and axes
// are picked and their definitions dragged.  The pick button places a tool,
// the look-at point or a plane, or selects a part, by the pick mode.  It
// all plugs into Movmnt_tool_hooks (tool_drag_install).
#pragma once

// Handles of the tools' pickers.
enum {
  HANDLE_POINT1 = 1,  // cursor point; first end, axis point or pole
  HANDLE_POINT2 = 2,
  HANDLE_MIDDLE = 3,  // the whole tool
  HANDLE_CIRCLE = 4,  // cylinder radius, cone angle
};

// The pickers at window pixel (x, y) (from the lower-left corner), with the
// tool's points in the selected frame's coordinates: the picked handle
// into *handle when something was hit (left alone otherwise), 1 when hit.
// The cylinder's and cone's circle hit also gives the point of the circle
// that was hit (reference).  A GL context must be current.
int pick_cursor_handle(int x, int y, const float p[3], int *handle);
int pick_line_handle(int x, int y, const float e1[3], const float e2[3], int *handle);
int pick_plane_handle(int x, int y, const float centre[3], const float c3[3],
                      const float marker[3], const float m23[3], const float m34[3], int *handle);
int pick_cylinder_handle(int x, int y, const float p1[3], const float p2[3], const float centre[3],
                         float radius, int *handle, float reference[3]);
int pick_cone_handle(int x, int y, const float apex[3], const float base[3], float radius,
                     int *handle, float reference[3]);
int pick_sphere_handle(int x, int y, const float p1[3], const float p2[3], int *handle);
int pick_revolution_handle(int x, int y, const float p1[3], const float p2[3], int *handle);

// The part-table index of the part under the pointer, or -1.
int pick_part_under_pointer();

// The main part list's selection of a picked part (part number; add 1 adds
// it to the selection), filled by the main window: its row (1-based), or -1.
extern int (*Pick_part_select)(int number, int add);

// Fills Movmnt_tool_hooks.
void tool_drag_install();
