// Picking the look-at point on the mixed model read by the real stand-in
// server, in process, with the real pointer placed through XTest: a pixel
// over the model moves the look-at onto the model keeping the viewing
// direction and distance, records the lines and clears the status area; a
// background pixel finds nothing and says so in the status area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/ui/graphics_windows.h"
#include "app/ui/main_window.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "inproc_main_window.h"
#include "model_window_test.h"
#include "parts/read.h"
#include "record_capture.h"
#include "render/active.h"
#include "render/display.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "view/observer.h"
#include "view/viewer_state.h"
#include "view/viewports.h"
#include "viewer_snapshot.h"
#include "xtest_pointer.h"

namespace {

void pointer_at(int x, int y) { qtest::pointer_on_graphics(x, y); }

// The status area with text drawn by the status line's own drawer.
std::vector<unsigned long> status_area_showing(const char *text) {
  set_working(text);
  std::vector<unsigned long> px = qtest::status_line_pixels();
  unset_working();
  return px;
}

using Viewer = qtest::ViewerSnapshot;
Viewer viewer() { return qtest::viewer_snapshot(); }

class ViewpointPick : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    reset_active_objects();
    for (int i = 0; i < Num_p_loaded; i++) actobj(parts[i]->number);
    // The model fills the middle of the view, with room around it.
    qtest::view_around_model(lo_, hi_);
    ASSERT_NE(viewer_pointer_windep, nullptr);
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    grasal(&x0, &x1, &y0, &y1, 0, 0);
    w_ = x1 - x0 + 1;
    h_ = y1 - y0 + 1;
    What_trans = 0;
  }
  void TearDown() override {
    qtest::xdotool({"mousemove", "0", "0"});
    reset_active_objects();
    qtest::ModelWindowTest::TearDown();
  }
  float lo_[3], hi_[3];
  int w_ = 0, h_ = 0;
};

TEST_F(ViewpointPick, AModelPixelBecomesTheLookAtPoint) {
  ASSERT_GT(w_, 10);
  const Viewer start = viewer();
  pointer_at(w_ / 2, h_ / 2);
  unset_working_cursor();
  const std::vector<unsigned long> blank = qtest::status_line_pixels();
  set_working_cursor("**Working**");
  int found = -1;
  const std::string rec = qtest::recorded_lines([&] { found = click_and_set_viewpoint(); });
  ASSERT_EQ(found, 1);
  const Viewer v = viewer();
  const float slack = 1e-3f * (hi_[0] - lo_[0] + hi_[1] - lo_[1] + hi_[2] - lo_[2]);
  for (int k = 0; k < 3; k++) {
    EXPECT_GE(v.at[k], lo_[k] - slack) << k;
    EXPECT_LE(v.at[k], hi_[k] + slack) << k;
  }
  EXPECT_NEAR(v.distance, start.distance, 1e-4f * start.distance);
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR((v.from[k] - v.at[k]) / v.distance, (start.from[k] - start.at[k]) / start.distance,
                1e-4f)
        << k;
  // The initial view is the new one.
  float oat[3], ofrom[3];
  original_view(oat, ofrom, 0);
  for (int k = 0; k < 3; k++) EXPECT_EQ(oat[k], v.at[k]);
  char expected[200];
  snprintf(expected, sizeof expected,
           "view_transf: look_from %f %f %f\nview_transf: look_at %f %f %f\n"
           "view_transf: function global\n",
           v.from[0], v.from[1], v.from[2], v.at[0], v.at[1], v.at[2]);
  EXPECT_EQ(rec, expected);
  EXPECT_EQ(qtest::status_line_pixels(), blank) << "the status area is cleared";
}

TEST_F(ViewpointPick, ABackgroundPixelFindsNothing) {
  const Viewer start = viewer();
  pointer_at(1, 1);
  unset_working_cursor();
  const std::vector<unsigned long> blank = qtest::status_line_pixels();
  int found = -1;
  const std::string rec = qtest::recorded_lines([&] { found = click_and_set_viewpoint(); });
  EXPECT_EQ(found, 0);
  EXPECT_EQ(rec, "");
  const Viewer v = viewer();
  for (int k = 0; k < 3; k++) EXPECT_EQ(v.at[k], start.at[k]);
  const std::vector<unsigned long> shown = qtest::status_line_pixels();
  EXPECT_NE(shown, blank) << "nothing in the status area";
  EXPECT_EQ(shown, status_area_showing("**No Point Found**"));
  unset_working_cursor();
}

}  // namespace
