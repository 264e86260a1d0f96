// The two viewport choosers on the in-process main window, read back from
// the private X server and clicked with the real pointer through XTest
// (xdotool): the Transformation Editor's "Which Viewport(s)" and the Reset
// dialog's.  Four viewports in the four-equal layout; each chooser shows
// every one outlined (green when selected, white otherwise), a click
// selects the viewport under the pointer alone and makes it current, and
// the selection is recorded so that a replay of the lines acts on the same
// viewport.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <X11/Xutil.h>
#include <Xm/Xm.h>

#include <string>
#include <vector>

#include "app/ui/transf_buttons.h"
#include "client/command_dlog.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "model/stored_views.h"
#include "record_capture.h"
#include "ui/interf_init.h"
#include "ui/mainwin_state.h"
#include "ui/window_codes.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/viewport_panel.h"
#include "view/viewer_state.h"
#include "view/viewports.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

enum Colour { OTHER, BLACK, GREEN, WHITE };

Colour colour_of(unsigned long pixel, const XImage *img) {
  auto channel = [pixel](unsigned long mask) {
    if (!mask) return 0ul;
    int shift = 0;
    while (!((mask >> shift) & 1)) shift++;
    return ((pixel & mask) >> shift) * 255 / (mask >> shift);
  };
  const unsigned long r = channel(img->red_mask), g = channel(img->green_mask),
                      b = channel(img->blue_mask);
  if (r < 30 && g < 30 && b < 30) return BLACK;
  if (r < 60 && g > 200 && b < 60) return GREEN;
  if (r > 200 && g > 200 && b > 200) return WHITE;
  return OTHER;
}

// What a chooser window shows, by colour; rows counted from the bottom.
struct Chooser_image {
  int w = 0, h = 0;
  std::vector<Colour> px;
  Colour at(int x, int y_up) const { return px[(size_t)(h - 1 - y_up) * w + x]; }
};

Chooser_image grab(Window win) {
  Chooser_image c;
  XWindowAttributes wa;
  if (!win || !XGetWindowAttributes(Dpys[0], win, &wa) || wa.map_state != IsViewable) return c;
  XImage *img = XGetImage(Dpys[0], win, 0, 0, wa.width, wa.height, AllPlanes, ZPixmap);
  if (!img) return c;
  c.w = wa.width, c.h = wa.height;
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++) c.px.push_back(colour_of(XGetPixel(img, x, y), img));
  XDestroyImage(img);
  return c;
}

// The window pixel rectangle of viewport v in a chooser of w x h.
struct Rect {
  int x0, y0, x1, y1;
};
Rect rect_in(int v, int w, int h) {
  const float *a = Viewports[v].attributes;
  const int x0 = (int)(a[VP_ORIGIN_X] * w), y0 = (int)(a[VP_ORIGIN_Y] * h);
  return {x0, y0, (int)(a[VP_WIDTH] * w + x0), (int)(a[VP_HEIGHT] * h + y0)};
}

// The outline colour of each viewport 0..3 as the chooser shows it: the
// colour of its edge along the window's top or bottom border (the one no
// other viewport draws over), OTHER when no row near that border holds one
// outline colour over the middle third of the viewport's width.
std::vector<Colour> outlines(const Chooser_image &c) {
  std::vector<Colour> out;
  for (int v = 0; v < 4; v++) {
    const Rect r = rect_in(v, c.w, c.h);
    const int third = (r.x1 - r.x0) / 3;
    Colour found = OTHER;
    for (int k = 0; k < 3 && found == OTHER; k++) {
      const int y = r.y0 == 0 ? k : c.h - 1 - k;
      Colour row = c.at(r.x0 + third, y);
      for (int x = r.x0 + third; x < r.x1 - third; x++)
        if (c.at(x, y) != row) row = OTHER;
      if (row == GREEN || row == WHITE) found = row;
    }
    out.push_back(found);
  }
  return out;
}

std::vector<Colour> expected(int selected) {
  std::vector<Colour> e(4, WHITE);
  e[selected] = GREEN;
  return e;
}

// The whole viewing state of a viewport: viewer and model transformation.
struct View {
  float at[3], from[3], viewer[16], distance;
  float combined[16], scale[16], rotation[16], translation[16];
};
View view_of(int v) {
  const int keep = Viewport_current;
  Viewport_current = v;
  View s;
  view_param(s.at, s.from, s.viewer, &s.distance, 0);
  current_ctm(s.combined, 0);
  ctm_transforms(s.scale, s.rotation, s.translation, 0);
  Viewport_current = keep;
  return s;
}
void restore(int v, View s) {
  const int keep = Viewport_current;
  Viewport_current = v;
  view_param(s.at, s.from, s.viewer, &s.distance, 1);
  current_ctm(s.combined, 1);
  ctm_transforms(s.scale, s.rotation, s.translation, 1);
  Viewport_current = keep;
}
std::vector<float> combined(const View &s) { return std::vector<float>(s.combined, s.combined + 16); }

// Which of viewports 0..3 show another model transformation than in views.
std::vector<int> turned_since(const std::vector<View> &views) {
  std::vector<int> turned;
  for (int v = 0; v < 4; v++)
    if (combined(view_of(v)) != combined(views[v])) turned.push_back(v);
  return turned;
}

Widget reset_icon() {
  for (const Transf_button_rec &r : Qedit_transfbut_tbl)
    if (r.action == 6) return r.button;
  return nullptr;
}

class ViewportChoosers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    // The editor's dialogs made by a bare-shell test live on another X
    // connection: the test then runs in a process of its own.
    ran_alone_ = (qtest::inproc_built_elsewhere(Transformation_dialog) ||
                  qtest::inproc_built_elsewhere(Transf_redowhichviewp_dialog)) &&
                 qtest::test_ran_alone();
    if (ran_alone_) GTEST_SKIP_("ran in a process of its own");
    global_init_viewports();
    ASSERT_EQ(standard_viewport_layout(3), 1);
    ASSERT_EQ(Num_active_viewports, 4);
    select({0});
    viewp_icons_refresh();
    stored_views_reset();
  }
  void TearDown() override {
    if (ran_alone_) return;
    qtest::xdotool({"mousemove", "0", "0"});
    global_init_viewports();
  }
  bool ran_alone_ = false;
  static void select(std::vector<int> ids) {
    int n = (int)ids.size();
    current_selected_viewports(&n, ids.data(), 1);
  }
  // Waits until chooser win shows the outlines want; the last image.
  static Chooser_image shown(Window win, const std::vector<Colour> &want) {
    Chooser_image c;
    qtest::inproc_wait_for([&] {
      c = grab(win);
      return c.w > 0 && outlines(c) == want;
    });
    return c;
  }
  // Clicks the middle of viewport v in chooser win, waiting until the click
  // has made v current; the lines recorded.
  static std::string click(Window win, int v) {
    XWindowAttributes wa;
    XGetWindowAttributes(Dpys[0], win, &wa);
    const Rect r = rect_in(v, wa.width, wa.height);
    EXPECT_TRUE(qtest::xdotool(qtest::pointer_to(Dpys[0], win, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2)));
    return qtest::recorded_lines([v] {
      qtest::xdotool({"click", "1"});
      qtest::inproc_wait_for([v] { return Viewport_current == v; }, 10000);
    });
  }
};

// A pick in the editor's chooser, then the main window's -Z button: the
// picked viewport alone turns, and the lines recorded on the way turn the
// same viewport again when they are replayed from the start state.
TEST_F(ViewportChoosers, EditorPickThenMinusZTurnsThePickedViewportAndReplays) {
  transf_dialog_manageinitCB(nullptr, nullptr, nullptr);
  ASSERT_TRUE(Transformation_dialog && XtIsManaged(Transformation_dialog));
  ASSERT_EQ(outlines(shown(Transf_whichvp_win, expected(0))), expected(0));
  std::vector<View> start;
  for (int v = 0; v < 4; v++) start.push_back(view_of(v));

  std::string rec = click(Transf_whichvp_win, 1);
  EXPECT_EQ(Viewport_current, 1);
  EXPECT_EQ(outlines(shown(Transf_whichvp_win, expected(1))), expected(1));
  rec += qtest::recorded_lines([] { qtest::xt_activate(Main_viewpos_buttons[5]); });
  EXPECT_EQ(rec,
            "viewport: select_begin\n 1\nviewport: select_end\n"
            "view_transf: view_recall -Z\n");
  EXPECT_EQ(turned_since(start), std::vector<int>{1});
  const View turned = view_of(1);
  EXPECT_NEAR(turned.combined[0], -start[1].combined[0], 1e-5f) << "half a turn about y";

  // Back to the start: views, stored views, viewport 0 selected; another
  // viewport current, as the layout's last new viewport was.
  for (int v = 0; v < 4; v++) restore(v, start[v]);
  stored_views_reset();
  select({0});
  viewp_icons_refresh();
  Viewport_current = 3;
  ASSERT_TRUE(turned_since(start).empty());
  size_t from = 0;
  for (size_t end; (end = rec.find('\n', from)) != std::string::npos; from = end + 1) {
    const std::string line = rec.substr(from, end - from);
    EXPECT_NE(cmd_process(line.c_str()), -1) << line;
  }
  EXPECT_EQ(turned_since(start), std::vector<int>{1});
  EXPECT_EQ(combined(view_of(1)), combined(turned));
  qtest::xt_activate(XtNameToWidget(Transformation_dialog, "TransfClose"));
}

TEST_F(ViewportChoosers, ResetDialogChooserShowsTheOutlinesAndAClickSelects) {
  qtest::xt_activate(reset_icon());
  ASSERT_TRUE(Transf_redowhichviewp_dialog && XtIsManaged(Transf_redowhichviewp_dialog));
  // A dialog an earlier test left up lies under the windows mapped since:
  // the chooser must be seen and reached by the pointer.
  XRaiseWindow(Dpys[0], XtWindow(XtParent(Transf_redowhichviewp_dialog)));
  Chooser_image c = shown(Transfredoviewpwin, expected(0));
  ASSERT_GT(c.w, 0);
  EXPECT_EQ(outlines(c), expected(0));

  const std::string rec = click(Transfredoviewpwin, 2);
  EXPECT_EQ(rec, "viewport: select_begin\n 2\nviewport: select_end\n");
  int count = 0, list[MAX_VIEWPORTS];
  current_selected_viewports(&count, list, 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0], 2);
  EXPECT_EQ(Viewport_current, 2);
  EXPECT_EQ(outlines(shown(Transfredoviewpwin, expected(2))), expected(2));
  transf_redo_closeCB(nullptr, nullptr, nullptr);
}

}  // namespace
