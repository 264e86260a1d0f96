// A person's road in the detached graphics display of the README's small
// screen set-up (1024 x 768, -smallscreen, -mgd on the same screen placed
// by -mgdpos 500x768+524+0), driven by the real pointer and keys: the probe
// picked with the p key in the detached display and in the main window's
// small graphics area, then the cursor tool dragged in the detached display.  Each acts in the window the pointer is in, at that
// window's own pixels: the probe lands under the pointer and is recorded
// as the fraction of the detached display, the tool follows the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"
#include "journey_geom.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model_window_test.h"
#include "query/probe.h"
#include "render/display.h"
#include "ui/mainwin_state.h"
#include "ui/window_codes.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

class JourneyDetachedDisplay : public qtest::JourneyModelRoad {
 protected:
  // The size of display dpy's graphics window in pixels.
  static void window_size(int dpy, int *w, int *h) {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    grasal(&x0, &x1, &y0, &y1, dpy, 0);
    *w = x1 - x0 + 1;
    *h = y1 - y0 + 1;
  }
};

TEST_P(JourneyDetachedDisplay, ProbeAndCursorToolDragActWhereThePointerIs) {
  if (alone()) return;
  ASSERT_EQ(Dpy_cnt, 2) << "no detached display";
  int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
  window_size(0, &w0, &h0);
  window_size(1, &w1, &h1);
  // The two graphics windows differ in shape: a pixel of one is not the
  // same fraction of the other.
  ASSERT_EQ(w1, 500);
  ASSERT_NE(w0 * h1, w1 * h0);
  load_model(qtest::test_data() + "/vtk", "two_blocks.vtk");
  ASSERT_FALSE(HasFatalFailure());
  select_all_parts();
  colour_by("f");
  probe_with_the_p_key("f");
  ASSERT_FALSE(HasFatalFailure());

  // The pointer on the left block's middle, the p key: in the detached
  // display, then in the main window's small graphics area.  Each probe
  // lands under the pointer in its own window, on the left block, and is
  // recorded as the fraction of that window.
  for (const int dpy : {1, 0}) {
    SCOPED_TRACE(dpy == 1 ? "the probe in the detached display" : "the probe in the main window");
    const int w = dpy == 1 ? w1 : w0, h = dpy == 1 ? h1 : h0;
    int wx = 0, wy = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(1.0, 1.0, 1.0, &wx, &wy, dpy));
    ASSERT_TRUE(wx > 0 && wx < w && wy > 0 && wy < h) << wx << "," << wy;
    const size_t had = record().size();
    bool typed = false;
    ASSERT_TRUE(in_graphics_loop(
        wx, wy,
        [&typed, had](int, int, int) {
          if (!typed) typed = qtest::xdotool({"key", "p"});
          return record().find("query_interact: pick", had) != std::string::npos;
        },
        dpy))
        << "the p key picked nothing";
    const Iq_entry_rec *e = iq_entry(Iq_count - 1);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(parts[e->part]->name, "Left");
    int px = 0, py = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(e->xyz[0], e->xyz[1], e->xyz[2], &px, &py, dpy));
    EXPECT_LE(std::abs(px - wx) + std::abs(py - wy), 6)
        << "the probe at " << e->xyz[0] << " " << e->xyz[1] << " " << e->xyz[2]
        << " shows at " << px << "," << py << ", not under the pointer at " << wx << "," << wy;
    char want[96];
    snprintf(want, sizeof want, "query_interact: pick %f %f", (wx + 0.5) / w, (wy + 0.5) / h);
    const std::string lines = record().substr(had);
    EXPECT_NE(lines.find(want), std::string::npos) << lines;
  }

  // The cursor tool shown from the main window and dragged by its middle in
  // the detached display: it follows the pointer there.
  {
    SCOPED_TRACE("the cursor tool");
    click(Main_cursor_tggl);
    ASSERT_EQ(Curson, 1) << "the cursor tool does not show";
    float at[3] = {0, 0, 0}, size = 0;
    cursor_position(&at[0], &at[1], &at[2], nullptr, &size, 0);
    int hx = 0, hy = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(at[0], at[1], at[2], &hx, &hy, 1));
    ASSERT_TRUE(hx > 60 && hx < w1 - 60 && hy > 60 && hy < h1 - 60)
        << "the cursor tool shows at " << hx << "," << hy;
    const int tx = hx + 50, ty = hy + 40;
    const size_t had = record().size();
    ASSERT_TRUE(drag_in_graphics({{hx, hy}, {(hx + tx) / 2, (hy + ty) / 2}, {tx, ty}}, 1))
        << "the drag did not reach the client";
    EXPECT_EQ(qtest::xt_take_error(), "");
    float now[3] = {0, 0, 0};
    cursor_position(&now[0], &now[1], &now[2], nullptr, &size, 0);
    int nx = 0, ny = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(now[0], now[1], now[2], &nx, &ny, 1));
    // It moves the way the pointer went in the detached display's own
    // pixels: along the drag, both axes alike (read in another window's
    // frame one axis would stretch against the other).
    const int mx = nx - hx, my = ny - hy;
    EXPECT_TRUE(mx > 25 && my > 20 && std::abs(mx * (ty - hy) - my * (tx - hx)) <= 4 * 64)
        << "the cursor tool dragged from " << hx << "," << hy << " to " << tx << "," << ty
        << " shows at " << nx << "," << ny;
    const std::string lines = record().substr(had);
    EXPECT_NE(lines.find("view_transf: function cursor\nview_transf: translate "), std::string::npos)
        << lines;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyDetachedDisplay,
                         testing::Values(qtest::Journey_detached),
                         qtest::journey_screen_name);

}  // namespace
