// The tool location fields of the Transformation Editor typed with the real
// keys: for each tool, a first coordinate with more digits than the field
// shows is entered, then the second coordinate of the same point.  The
// line recorded for the second keeps the first whole, as typed, so that a
// replay puts the tool where the person put it.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <Xm/TextF.h>

#include <string>
#include <vector>

#include "inproc_main_window.h"
#include "interact/tool_feedback.h"
#include "model/tools.h"
#include "pointer_acts.h"
#include "record_capture.h"
#include "transf_editor_open.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/transf_tool_sections.h"
#include "window_survey.h"
#include "xt_shell.h"

namespace {

struct Tool_case {
  const char *mode;      // the "Editor Function" toggle
  Widget *form;          // the tool's section
  const char *recorded;  // the keyword of its recorded line, with the point number
};

// The tools' places and the shown tools are left as the test found them:
// choosing a tool's mode shows the tool, and typing moves it.
class TransfToolTyping : public testing::Test {
 protected:
  void SetUp() override {
    getfdbk(0, cursor_, line_, plane_, coefficients_);
    getfdbk_curve_tool(0, origin_, axis_, &radius_, radii_, distances_, &points_, 2);
    shown_[0] = Curson, shown_[1] = Lineon, shown_[2] = Planon, shown_[3] = Curve_clip_tool;
  }
  void TearDown() override {
    if (Transformation_dialog) qtest::choose_transformation_mode("Global Transform");
    setfdbk(0, cursor_, line_, plane_, coefficients_, 0);
    setfdbk_curve_tool(0, origin_, axis_, radius_, radii_, distances_, points_, nullptr, 0, 2);
    Curson = shown_[0], Lineon = shown_[1], Planon = shown_[2], Curve_clip_tool = shown_[3];
    qtest::xt_take_error();
  }
  float cursor_[3], line_[6], plane_[9], coefficients_[4];
  float origin_[3], axis_[3], radius_ = 0, radii_[10], distances_[10];
  int points_ = 0, shown_[4] = {0, 0, 0, 0};
};

TEST_F(TransfToolTyping, AnEnteredCoordinateStaysWholeWhenTheNextIsTyped) {
  ASSERT_TRUE(qtest::open_transformation_editor());
  const Tool_case cases[] = {{"Cursor", &Feedback_cursor_form, "cursor"},
                             {"Line", &Feedback_line_form, "line 1"},
                             {"Plane", &Feedback_plane_form, "plane 1"},
                             {"Cylinder", &Feedback_cylsect_info, "cylinder_origin"}};
  for (const Tool_case &c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(qtest::choose_transformation_mode(c.mode));
    ASSERT_TRUE(qtest::inproc_events_handled());
    ASSERT_NE(*c.form, nullptr);
    const std::vector<Widget> fields = qtest::showing_widgets(
        *c.form, [](Widget w) { return XmIsTextField(w) && XtIsSensitive(w); });
    ASSERT_GE(fields.size(), 2u);
    ASSERT_TRUE(qtest::type_into(fields[0], "0.99688345"));
    EXPECT_EQ(qtest::field_text(fields[0]), "9.9688e-01");
    const std::string rec =
        qtest::recorded_lines([&] { ASSERT_TRUE(qtest::type_into(fields[1], "1.23456789")); });
    EXPECT_NE(rec.find(std::string("view_transf: ") + c.recorded + " 0.99688345 1.2345679 "),
              std::string::npos)
        << rec;
  }
}

}  // namespace
