// Display 0's graphics window and viewport 0 over it, 200 x 100 pixels and
// current, looking down -z from 10 above the origin, for a test that maps
// pixels onto the model; the window's bounds, the viewport and the viewer
// come back as they were when the object goes.
#pragma once

#include "model/viewports.h"
#include "render/display.h"
#include "view/viewer_state.h"

namespace qtest {

class Looking_down {
 public:
  Looking_down() : saved_(Viewports[0]) {
    Viewport_current = 0;
    // A window of 200 x 100 pixels with the main viewport over it whole.
    grasal(&bounds_[0], &bounds_[1], &bounds_[2], &bounds_[3], 0, 0);
    int x0 = 0, x1 = 199, y0 = 0, y1 = 99;
    grasal(&x0, &x1, &y0, &y1, 0, 1);
    Viewport_rec &vp = Viewports[0];
    vp.x0 = 0, vp.x1 = 200, vp.y0 = 0, vp.y1 = 100;
    vp.attributes[VP_ORIGIN_X] = vp.attributes[VP_ORIGIN_Y] = 0.0f;
    vp.attributes[VP_WIDTH] = vp.attributes[VP_HEIGHT] = 1.0f;
    view_param(at_, from_, view_, &distance_, 0);
    float at[3] = {0, 0, 0}, from[3] = {0, 0, 10}, d = 0, v[16];
    atfrom(at, from, &d, v);
    view_param(at, from, v, &d, 1);
  }
  ~Looking_down() {
    view_param(at_, from_, view_, &distance_, 1);
    Viewports[0] = saved_;
    grasal(&bounds_[0], &bounds_[1], &bounds_[2], &bounds_[3], 0, 1);
  }
  Looking_down(const Looking_down &) = delete;
  Looking_down &operator=(const Looking_down &) = delete;

 private:
  const Viewport_rec saved_;
  float at_[3], from_[3], view_[16], distance_ = 0;
  int bounds_[4] = {0, 0, 0, 0};
};

}  // namespace qtest
