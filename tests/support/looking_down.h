// Viewport 0, 200 x 100 pixels and current, looking down -z from 10 above
// the origin, for a test that maps pixels onto the model; the viewport and
// viewer come back as they were when the object goes.
#pragma once

#include "model/viewports.h"
#include "view/viewer_state.h"

namespace qtest {

class Looking_down {
 public:
  Looking_down() : saved_(Viewports[0]) {
    Viewport_current = 0;
    Viewport_rec &vp = Viewports[0];
    vp.x0 = 0, vp.x1 = 200, vp.y0 = 0, vp.y1 = 100;
    view_param(at_, from_, view_, &distance_, 0);
    float at[3] = {0, 0, 0}, from[3] = {0, 0, 10}, d = 0, v[16];
    atfrom(at, from, &d, v);
    view_param(at, from, v, &d, 1);
  }
  ~Looking_down() {
    view_param(at_, from_, view_, &distance_, 1);
    Viewports[0] = saved_;
  }
  Looking_down(const Looking_down &) = delete;
  Looking_down &operator=(const Looking_down &) = delete;

 private:
  const Viewport_rec saved_;
  float at_[3], from_[3], view_[16], distance_ = 0;
};

}  // namespace qtest
