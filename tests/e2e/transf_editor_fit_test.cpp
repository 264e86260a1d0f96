// The Transformation Editor in the real main window at 1280x1024, at
// 1024x768 and at 1024x768 with -smallscreen: in every mode, everything its
// scrolled area holds lies inside what the area shows (no column of Tool
// Location cut at the right), every row number of a point grid stands
// beside the row of fields it names, every column letter (X Y Z) stands
// centred over its fields, all on one line, every letter of the plane's
// equation over the field it names, and typing into a field leaves the
// labels beside it in view.  Every text field that holds a number, in
// every mode of the editor's Editor Function menu (the program's own
// table) and for each drag action the main window's action buttons choose
// in the global mode, shows that number from its start on the screen (a
// rotate limit of 90 reads "90.0000" in a field too narrow for
// "90.000000", never its tail "0.000000").  Each size also leaves a
// screenshot of the editor for a person to look at.
#include <gtest/gtest.h>

#include <Xm/Label.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/transf_buttons.h"
#include "harness.h"
#include "pointer_acts.h"
#include "inproc_main_window.h"
#include "render/display_toggles.h"
#include "screenshot.h"
#include "transf_editor_open.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"
#include "view/transf_editor.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/transf_feedback_windep.h"
#include "view/ui/transf_tool_sections.h"
#include "window_survey.h"
#include "xt_shell.h"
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

int middle_y(Widget w) {
  const qtest::WidgetBox b = qtest::widget_box(w);
  return b.y + b.h / 2;
}
int middle_x(Widget w) {
  const qtest::WidgetBox b = qtest::widget_box(w);
  return b.x + b.w / 2;
}

// The managed children of w, in order.
std::vector<Widget> children(Widget w) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  std::vector<Widget> all;
  for (Cardinal i = 0; i < n; i++)
    if (XtIsManaged(kids[i])) all.push_back(kids[i]);
  return all;
}

// The row numbers of a point grid (the labels left of it: a blank head,
// then "1", "2", ...) beside the rows they name: each number's middle
// within a pixel of its row of fields' middle (fields, three a row), the
// head's of the column letters'.
void expect_rows_named(Widget form, const char *prefix, const Widget *column_labels,
                       const Widget *fields, int rows, const std::string &size) {
  Widget names = XtNameToWidget(form, (std::string("*") + prefix + "LblRowCol").c_str());
  ASSERT_NE(names, nullptr) << prefix;
  const std::vector<Widget> numbers = children(names);
  ASSERT_EQ((int)numbers.size(), rows + 1) << prefix;
  EXPECT_NEAR(middle_y(numbers[0]), middle_y(column_labels[0]), 1) << size << " " << prefix;
  for (int r = 0; r < rows; r++)
    EXPECT_NEAR(middle_y(numbers[r + 1]), middle_y(fields[3 * r]), 1)
        << size << " " << prefix << ": row " << r + 1 << " stands beside another row";
}

// Where a label's letters are drawn: the box of the pixels of its window
// in its foreground colour, in root pixels (w 0 when none shows).
qtest::WidgetBox ink(Widget label) {
  qtest::WidgetBox box = qtest::widget_box(label), inked;
  Pixel fg = 0;
  XtVaGetValues(label, XmNforeground, &fg, nullptr);
  XImage *img = XGetImage(XtDisplay(label), XtWindow(label), 0, 0, (unsigned)box.w,
                          (unsigned)box.h, AllPlanes, ZPixmap);
  if (!img) return inked;
  int x0 = box.w, x1 = -1, y0 = box.h, y1 = -1;
  for (int y = 0; y < box.h; y++)
    for (int x = 0; x < box.w; x++)
      if (XGetPixel(img, x, y) == fg) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  XDestroyImage(img);
  if (x1 >= 0) inked = {box.x + x0, box.y + y0, x1 - x0 + 1, y1 - y0 + 1};
  return inked;
}

// The column letters of a point grid (X Y Z over its rows of fields): each
// as drawn centred over its column of fields (within 2 pixels) and all on
// one line, the same top and bottom.
void expect_column_letters_centred(const char *prefix, const Widget *column_labels,
                                   const Widget *fields, const std::string &size) {
  qtest::WidgetBox first;
  for (int c = 0; c < 3; c++) {
    const qtest::WidgetBox letter = ink(column_labels[c]);
    SCOPED_TRACE(std::string(prefix) + " column " + qtest::xt_label_text(column_labels[c]));
    ASSERT_GT(letter.w, 0) << size << ": the letter does not show";
    EXPECT_NEAR(letter.x + letter.w / 2.0, middle_x(fields[c]), 2)
        << size << ": the letter does not stand over the middle of its fields";
    if (c == 0) {
      first = letter;
      continue;
    }
    EXPECT_EQ(letter.y, first.y) << size << ": the letter stands higher or lower than the first";
    EXPECT_EQ(letter.y + letter.h, first.y + first.h) << size;
  }
}

// The plane's equation A X + B Y + C Z = D: the label reading each letter
// stands over the middle of its field (within 3 pixels) and just above it.
void expect_equation_letters_over_their_fields(const std::string &size) {
  static const char *const letters[3] = {"X", "Y", "Z"};
  for (int k = 0; k < 3; k++) {
    SCOPED_TRACE(letters[k]);
    const qtest::WidgetBox field = qtest::widget_box(Feedback_plneq_text[k]);
    Widget over = nullptr;
    for (Widget l : qtest::showing_widgets(Feedback_plane_form,
                                           [](Widget w) { return XmIsLabel(w) != 0; })) {
      const qtest::WidgetBox b = qtest::widget_box(l);
      if (b.y + b.h <= field.y && b.y + b.h >= field.y - 12 && qtest::xt_label_text(l) == letters[k])
        over = l;
    }
    ASSERT_NE(over, nullptr) << size << ": no label reads " << letters[k] << " over its field";
    EXPECT_NEAR(middle_x(over), middle_x(Feedback_plneq_text[k]), 3) << size;
  }
}

struct Screen {
  int width, height;
  std::vector<std::string> args;
};

class TransfEditorFit : public testing::TestWithParam<Screen> {
 protected:
  // What the test opened in this process is given back here. A test run in
  // a process of its own has opened nothing in this one: an editor an
  // earlier test left hidden here is no person's to set.
  void TearDown() override {
    if (!opened_here_) return;
    if (Transformation_dialog) {
      qtest::choose_transformation_mode("Global Transform");
      XtUnmanageChild(Transformation_dialog);
    }
    for (int kind : {3, 4, 5, 6}) widget_toggle(kind, 0);
  }
  bool opened_here_ = false;
};

TEST_P(TransfEditorFit, EveryModeShowsAllItsContentAndTypingKeepsTheLabelsInView) {
  const auto [width, height, args] = GetParam();
  if (qtest::inproc_test_ran_alone(width, height, args)) return;
  ASSERT_TRUE(qtest::inproc_main_window(width, height, args));
  opened_here_ = true;
  ASSERT_TRUE(qtest::open_transformation_editor());
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Transformation_dialog); }));
  Widget column = XtNameToWidget(Transf_scroll_win, "*TransfRowCol");
  ASSERT_NE(column, nullptr);
  std::vector<std::string> modes;
  for (const Menu_item_rec &r : Transf_mode_menu)
    if (r.kind == XtarvTOGGLEBUTTON) modes.push_back(r.label);
  const std::string size =
      std::to_string(width) + "x" + std::to_string(height) + (args.empty() ? "" : "_small");
  std::string numbers_read;
  for (const std::string &mode : modes) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(qtest::choose_transformation_mode(mode.c_str()));
    ASSERT_TRUE(qtest::inproc_events_handled());
    EXPECT_EQ(qtest::numbers_not_shown_from_their_start(column), std::vector<std::string>{})
        << size << ": these fields do not show their number from its start";
    numbers_read += " " + mode;

    // The editor stays on the screen.
    const qtest::WidgetBox editor = qtest::widget_box(XtParent(Transformation_dialog));
    EXPECT_LE(editor.x + editor.w, width) << size;
    EXPECT_GE(editor.x, 0) << size;
    EXPECT_EQ(cut_widgets(column, shown_area()), std::vector<std::string>{}) << size;
    if (mode == "Cursor")
      expect_column_letters_centred("TransfFdbkCursor", Feedback_cur_lbl, Feedback_cur_text, size);
    if (mode == "Line") {
      expect_rows_named(Feedback_line_form, "TransfFdbkLine", Feedback_lin_lbl, Feedback_lin_text,
                        2, size);
      expect_column_letters_centred("TransfFdbkLine", Feedback_lin_lbl, Feedback_lin_text, size);
    }
    if (mode == "Plane") {
      expect_rows_named(Feedback_plane_form, "TransfFdbkPlane", Feedback_pln_lbl,
                        Feedback_pln_text, 3, size);
      expect_equation_letters_over_their_fields(size);
      expect_column_letters_centred("TransfFdbkPlane", Feedback_pln_lbl, Feedback_pln_text,
                                    size);
    }
  }

  // Each drag action's increment and limit in the global mode, the action
  // chosen with the real pointer on its button (the rubber-band zoom, 3,
  // has none); then rotate again, as the editor opened.
  ASSERT_TRUE(qtest::choose_transformation_mode("Global Transform"));
  for (const Transf_button_rec &b : Qedit_transfbut_tbl) {
    if (!b.button || b.action > 4 || b.action == 3 || !XtIsSensitive(b.button)) continue;
    SCOPED_TRACE(b.label);
    ASSERT_TRUE(qtest::click_widget(b.button));
    ASSERT_TRUE(qtest::inproc_events_handled());
    EXPECT_EQ(qtest::numbers_not_shown_from_their_start(column), std::vector<std::string>{})
        << size << ": these fields do not show their number from its start";
    numbers_read += std::string(" (") + b.label + ")";
  }
  ASSERT_TRUE(qtest::click_widget(Qedit_transfbut_tbl[0].button));
  printf("%s: number fields read in the modes and actions%s\n", size.c_str(), numbers_read.c_str());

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
  ASSERT_TRUE(qtest::keys_to_widget(z, {"type", "12"}));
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

std::string screen_name(const testing::TestParamInfo<Screen> &i) {
  return std::to_string(i.param.width) + "x" + std::to_string(i.param.height) +
         (i.param.args.empty() ? "" : "Small");
}

INSTANTIATE_TEST_SUITE_P(EachScreen, TransfEditorFit,
                         testing::Values(Screen{1280, 1024, {}}, Screen{1024, 768, {}},
                                         Screen{1024, 768, {"-smallscreen"}}),
                         screen_name);

}  // namespace
