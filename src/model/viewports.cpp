// The viewport table (see viewports.h).  Owns Viewports, Viewport_defaults,
// the stacking order and Viewport_current, and the start-up layout; the
// changes that keep the table's invariants are in view/viewports.cpp.
#include "model/viewports.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/defaults.h"
#include "base/matrix.h"

Viewport_rec Viewports[MAX_VIEWPORTS];
float Viewport_defaults[VIEWPORT_ATTRS];
int Viewport_display_order[MAX_VIEWPORTS];
int Num_active_viewports = 1;
int Viewport_current = 0;
int Stencil_current_viewport = -1;
int Num_viewports_overlapping = 0;
float baccol[3];
int Person = 1;
int Floating_z_planes = 1;
static const Global_defaults Defaults(DEFAULTS_AT_RESET, baccol, Person, Floating_z_planes);

// The defaults of a new viewport: 3-D, bordered in white, a constant black
// background (blend level 2 prepared dark blue), visible at (0.3, 0.3) with
// size 0.2, hidden surface and line on, perspective.
static const float Start_defaults[VIEWPORT_ATTRS] = {
    1, 0, 1, 1, 1, 1, 0, 2, 2, 0, 0, 0,             // 0..11
    0, 0, 0, 0, 0, 0.3f, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 12..26 blend colours
    0, 1, 1, 1, 1,                                  // 27..31 blend positions
    1, 0.3f, 0.3f, 0.2f, 0.2f, 1, 1, 1};            // 32..39

void viewport_start_defaults(float (&out)[VIEWPORT_ATTRS]) {
  memcpy(out, Start_defaults, sizeof Start_defaults);
}

// Viewport k = 1 + 4c + r (c, r = 0..3), each step taken in double from
// the previous float.
void viewport_grid_origin(int k, float *x, float *y) {
  int c = (k - 1) / 4, r = (k - 1) % 4;
  float gx = 0.04f, gy = 0.76f;
  for (int i = 0; i < c; i++) gx = (float)(gx + 0.24);
  for (int i = 0; i < r; i++) gy = (float)(gy - 0.24);
  *x = gx;
  *y = gy;
}

void global_init_viewports() {
  memcpy(Viewport_defaults, Start_defaults, sizeof Viewport_defaults);
  Num_viewports_overlapping = 0;
  Num_active_viewports = 1;
  for (int &o : Viewport_display_order) o = 0;
  Viewport_current = 0;
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    Viewport_rec &vp = Viewports[v];
    vp = Viewport_rec{};
    memcpy(vp.attributes, Viewport_defaults, sizeof vp.attributes);
    int4x4(vp.matrix_2d);
    if (v == 0) {
      snprintf(vp.name, sizeof vp.name, "%s", "Main Viewport");
      float *a = vp.attributes;
      a[VP_ORIGIN_X] = a[VP_ORIGIN_Y] = 0.0f;
      a[VP_WIDTH] = a[VP_HEIGHT] = 1.0f;
      a[VP_BORDER_VISIBLE] = 0.0f;
      a[VP_BACKGROUND_TYPE] = 2.0f;
      vp.in_use = 1;
    } else {
      snprintf(vp.name, sizeof vp.name, "Viewport %d", v);
      vp.attributes[VP_VISIBLE] = 0.0f;
      viewport_grid_origin(v, &vp.attributes[VP_ORIGIN_X], &vp.attributes[VP_ORIGIN_Y]);
    }
  }
}

int viewport_exists(int viewport) {
  return viewport >= 0 && viewport < MAX_VIEWPORTS && Viewports[viewport].in_use ? 1 : 0;
}

int viewport_pixel_width(const Viewport_rec &vp) { return std::max(1, vp.x1 - vp.x0 + 1); }
int viewport_pixel_height(const Viewport_rec &vp) { return std::max(1, vp.y1 - vp.y0 + 1); }

int viewport_perspective_on(int viewport) {
  return Person == 1 && Viewports[viewport].attributes[VP_PERSPECTIVE] == 1.0f;
}
