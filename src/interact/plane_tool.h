// The plane tool's placements (three picked points, a line drawn on the
// screen), its drag step, the view centre and diagonal the tool resets use,
// and its archive section "plane_view".  The plane's record is in
// model/tools.h, its drawing (trapln) in tool_records.h and its user clip
// planes in clip_plane.h.
#pragma once

#include <cstdio>

// One pick of the three-point placement: the third hit turns the plane
// into the picked points' plane, keeping its size and in-plane orientation,
// centred on the middle of their bounding box; then a clip that follows the
// plane moves, the tool fields are refreshed and "view_transf: plane 1 ...",
// "plane 2 ...", "plane 3 ..." are recorded while recording.  A hidden plane
// is shown ("tools: plane filled" or "tools: plane line") after a hit or a
// miss.  Three points in a line give no plane: the tool stays, and the
// status line says "**No Plane Found**".  1 when this step set the plane.
int click_and_set_plane();
// The plane through the screen line from pixel (x0, y0) to (x1, y1) and the
// viewing direction, centred where the view's centre meets it; followed as
// the three-point placement.  Pixels count as the viewports' rectangles do
// (Viewports[].x0 ...: display 0's graphics area from grasal's minimum).
// 1 when set, 0 for coincident pixels (no plane, nothing changes).
int click_and_set_plane_two_points(int x0, int y0, int x1, int y1);

// The handles of the plane picker.
enum {
  PLANE_HANDLE_NORMAL = 1,  // the line from the centre to the normal marker
  PLANE_HANDLE_CORNER = 3,  // at c3: scaling
  PLANE_HANDLE_CENTRE = 5,  // translation
  PLANE_HANDLE_X = 7,       // m23
  PLANE_HANDLE_Y = 9        // m34
};
// One drag or editor step on the corners c1..c4 (changed in place) by the
// model-space drag (dx, dy, dz).  rx, ry, rz: the angles in degrees of the
// rotating handles, the scale steps of the corner (each at least -2, so an
// edge never shrinks below 0), the translation of the centre; they are
// derived from the drag and written back unless use_given, in which case
// the given ones apply.  centred scales about the centre (else about c1),
// ctrl turns the rotations into a spin about the normal, flat (a 2-D
// viewport) keeps the plane in its plane.
void modify_plane_coordinates(int kind, int ctrl, float dx, float dy, float dz, float c1[3],
                              float c2[3], float c3[3], float c4[3], float *rx, float *ry,
                              float *rz, int use_given, int centred, int flat);

// The model-space centre of what the current viewport shows (the model
// origin when nothing shown lies inside it), from the GL matrices in force.
void find_center_current_view(float *x, float *y, float *z);
// The model-space length of the current viewport's diagonal at normalised
// depth 0, measured with perspective off.
void find_diagonal_distance_current_view(float *d);

// "plane_view": the version 10.0 and the eight points (c1 c2 c3 c4 centre
// marker m23 m34) as 25 big-endian floats.  Mode 0 saves, 2 restores them
// exactly as stored; other modes do nothing.  1, or -1 with "plane_bkup:"
// and the system's error when the file falls short (the tool then stays).
#define PLANE_BKUP_BYTES 100
int plane_bkup(FILE *fp, int mode);
