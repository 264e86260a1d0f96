// The Transformation Editor in the real main window at 1280x1024 and at
// 1024x768: in every mode, everything its scrolled area holds lies inside
// what the area shows (no column of Tool Location cut at the right), and
// typing into a field leaves the labels beside it in view.  Each size also
// leaves a screenshot of the editor for a person to look at.
#include <gtest/gtest.h>

#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "inproc_main_window.h"
#include "render/display_toggles.h"
#include "screenshot.h"
#include "transf_editor_open.h"
#include "view/transf_editor.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/transf_tool_sections.h"
#include "window_survey.h"
#include "xtest_pointer.h"

namespace {

// The part of the screen the scrolled area shows.
qtest::WidgetBox shown_area() {
  Widget clip = nullptr;
  XtVaGetValues(Transf_scroll_win, XmNclipWindow, &clip, nullptr);
  return qtest::widget_box(clip);
}

// The showing widgets under root whose box reaches past the shown area's
// left or right edge, by path.
std::vector<std::string> cut_widgets(Widget root, const qtest::WidgetBox &area) {
  std::vector<std::string> cut;
  for (Widget w : qtest::showing_widgets(root, [](Widget) { return true; })) {
    const qtest::WidgetBox b = qtest::widget_box(w);
    if (b.w <= 0) continue;
    if (b.x < area.x || b.x + b.w > area.x + area.w)
      cut.push_back(qtest::widget_path(w, root) + " at x " + std::to_string(b.x) + "+" +
                    std::to_string(b.w) + ", area " + std::to_string(area.x) + "+" +
                    std::to_string(area.w));
  }
  return cut;
}

class TransfEditorFit : public testing::TestWithParam<std::pair<int, int>> {
 protected:
  void TearDown() override {
    if (Transformation_dialog) {
      qtest::choose_transformation_mode("Global Transform");
      XtUnmanageChild(Transformation_dialog);
    }
    for (int kind : {3, 4, 5, 6}) widget_toggle(kind, 0);
  }
};

TEST_P(TransfEditorFit, EveryModeShowsAllItsContentAndTypingKeepsTheLabelsInView) {
  const auto [width, height] = GetParam();
  if (qtest::inproc_test_ran_alone(width, height, {})) return;
  ASSERT_TRUE(qtest::inproc_main_window(width, height, {}));
  ASSERT_TRUE(qtest::open_transformation_editor());
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Transformation_dialog); }));
  Widget column = XtNameToWidget(Transf_scroll_win, "*TransfRowCol");
  ASSERT_NE(column, nullptr);
  const char *modes[] = {"Global Transform", "Transform", "Definition", "Cursor",
                         "Line",             "Plane",     "Cylinder",   "Sphere",
                         "Cone",             "Revolution", "Z-Clip",    "Look At/Look From"};
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  for (const char *mode : modes) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(qtest::choose_transformation_mode(mode));
    ASSERT_TRUE(qtest::inproc_events_handled());
    // The editor stays on the screen.
    const qtest::WidgetBox editor = qtest::widget_box(XtParent(Transformation_dialog));
    EXPECT_LE(editor.x + editor.w, width) << size;
    EXPECT_GE(editor.x, 0) << size;
    EXPECT_EQ(cut_widgets(column, shown_area()), std::vector<std::string>{}) << size;
  }

  // Typed into the plane's last field with the real keyboard: the area does
  // not scroll sideways, so the labels left of the fields stay in view.
  ASSERT_TRUE(qtest::choose_transformation_mode("Plane"));
  ASSERT_TRUE(qtest::inproc_events_handled());
  // The rightmost field of the plane's section: the Z column.
  Widget z = nullptr;
  int right = 0;
  for (Widget w : qtest::showing_widgets(Feedback_plane_form,
                                         [](Widget w) { return XmIsTextField(w) != 0; })) {
    const qtest::WidgetBox f = qtest::widget_box(w);
    if (f.x + f.w > right) right = f.x + f.w, z = w;
  }
  ASSERT_NE(z, nullptr);
  const qtest::WidgetBox b = qtest::widget_box(z);
  ASSERT_TRUE(qtest::xdotool({"mousemove", "--sync", std::to_string(b.x + b.w / 2),
                              std::to_string(b.y + b.h / 2), "click", "1"}));
  ASSERT_TRUE(qtest::xdotool({"type", "12"}));
  ASSERT_TRUE(qtest::inproc_events_handled());
  Widget hsb = nullptr;
  XtVaGetValues(Transf_scroll_win, XmNhorizontalScrollBar, &hsb, nullptr);
  int scrolled = 0;
  if (hsb) XtVaGetValues(hsb, XmNvalue, &scrolled, nullptr);
  EXPECT_EQ(scrolled, 0) << size << ": the area scrolled sideways";
  EXPECT_EQ(cut_widgets(column, shown_area()), std::vector<std::string>{}) << size;

  // The editor as a person sees it, kept for a look.
  const char *keep = getenv("QUIVANE7_SHOTS");
  if (keep && *keep) {
    const std::string png = std::string(keep) + "/transf_editor_" + size + ".png";
    EXPECT_TRUE(qtest::capture_root(DisplayString(XtDisplay(Transformation_dialog)), png));
  }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, TransfEditorFit,
                         testing::Values(std::make_pair(1280, 1024), std::make_pair(1024, 768)));

}  // namespace
