// Annotation mode entered as a user enters it: a click with the real
// pointer on the mode's selector in the main window of the real client,
// showing the mixed model read by the real stand-in server.  The frozen
// scene the mode shows under its marks is the picture that was on the
// screen.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

class AnnotationModeClient : public qtest::ModelClientTest {};

TEST_F(AnnotationModeClient, TheFrozenSceneIsThePictureThatWasOnScreen) {
  const qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());

  ASSERT_TRUE(qtest::click_mode_selector(c_->xvfb.display(), 1));
  // The mode adds its cross: the picture changes once it is entered.
  qtest::Pixels frozen;
  for (int tries = 0; tries < 50; tries++) {
    frozen = shot("frozen");
    if (frozen.ok() && frozen.rgb != before.rgb) break;
  }
  ASSERT_TRUE(frozen.ok());
  ASSERT_EQ(frozen.w, before.w);
  ASSERT_EQ(frozen.h, before.h);
  ASSERT_NE(frozen.rgb, before.rgb) << "annotation mode was not entered";

  // The same lines in the same colours and places, but for the mode's
  // cross through the middle of the window: every solid line pixel of the
  // picture before is drawn in its colour in the frozen scene, and every
  // pixel drawn there was drawn before, each within a pixel (the scene is
  // drawn anew for the capture, its lines' edges may come out a shade
  // apart).
  const int w = before.w, h = before.h;
  // Which of red, green and blue a pixel shows (0 for black or faint).
  auto channels = [](const qtest::Pixels &v, int x, int y) {
    const unsigned char *q = v.at(x, y);
    return (q[0] > 96 ? 1 : 0) | (q[1] > 96 ? 2 : 0) | (q[2] > 96 ? 4 : 0);
  };
  auto drawn = [](const qtest::Pixels &v, int x, int y) {
    const unsigned char *q = v.at(x, y);
    return std::max({q[0], q[1], q[2]}) > 32;
  };
  auto near = [&](int x, int y, const std::function<bool(int, int)> &hit) {
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++)
        if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h && hit(x + dx, y + dy))
          return true;
    return false;
  };
  long solid = 0, lost = 0, added = 0;
  for (int py = 0; py < h; py++)
    for (int px = 0; px < w; px++) {
      if (std::abs(px - w / 2) <= 2 || std::abs(py - h / 2) <= 2) continue;
      const unsigned char *q = before.at(px, py);
      if (std::max({q[0], q[1], q[2]}) >= 191) {
        solid++;
        const int want = channels(before, px, py);
        lost += !near(px, py, [&](int x, int y) { return channels(frozen, x, y) == want; });
      }
      if (drawn(frozen, px, py))
        added += !near(px, py, [&](int x, int y) { return drawn(before, x, y); });
    }
  ASSERT_GT(solid, 500) << "the model's lines show";
  EXPECT_EQ(lost, 0) << "line pixels missing from the frozen scene, of " << solid;
  EXPECT_EQ(added, 0) << "pixels in the frozen scene that were not on the screen";
}

}  // namespace
