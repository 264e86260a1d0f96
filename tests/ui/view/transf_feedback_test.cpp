// The Transformation Editor's tool-position area with the stub tools: the
// area's fields are plain text fields made here and put into the Feedback_*
// globals, with a managed form standing for the editor.  Typed values
// applied on Enter, their recorded lines, the plane's tolerance, the
// equation winning over points, the line length and the revolution points.
#include <gtest/gtest.h>

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrollBar.h>
#include <Xm/TextF.h>

#include <cmath>
#include <string>

#include "client/command_dlog.h"
#include "interact/support.h"
#include "interact/tool_feedback.h"
#include "interact/tool_records.h"
#include "record_capture.h"
#include "view/observer.h"
#include "view/transf_feedback.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/transf_feedback_windep.h"
#include "kept_value.h"
#include "xt_shell.h"
#include "number_sweep.h"
#include "ui/number_field.h"

namespace {

using qtest::recorded_lines;
using qtest::xt_enter_text;
using qtest::xt_field_text;

Widget Area = nullptr;

// Every line of a label's text, joined.
std::string label_lines(Widget w) {
  XmString s = nullptr;
  XtVaGetValues(w, XmNlabelString, &s, nullptr);
  // No parse table is passed, so a separator between two lines adds no character and the lines
  // come out run together.
  char *text = s ? (char *)XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                           XmOUTPUT_ALL)
                 : nullptr;
  std::string out = text ? text : "";
  // Both strings are copies this function owns: XtVaGetValues hands out a copy of the label string
  // and XmStringUnparse allocates its text. Both free calls accept null, so a label without text
  // gives an empty string.
  XtFree(text);
  XmStringFree(s);
  return out;
}


// A null cb leaves the field without an Enter action. The callback gets null client data, so it
// cannot learn from that which field was entered.
Widget field(const char *name, XtCallbackProc cb) {
  Widget w = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, Area, XmNcolumns, 12, nullptr);
  if (cb) XtAddCallback(w, XmNactivateCallback, cb, nullptr);
  return w;
}

Widget label(const char *name) {
  return XtVaCreateManagedWidget(name, xmLabelWidgetClass, Area, nullptr);
}

// The fields of the cursor, line, plane and revolution groups, built anew
// for each test (the globals they take are given back after it).
void build_area() {
  // Destroying the parent takes all its children with it, so one call clears the previous test's
  // fields before new ones are made.
  if (Area) XtDestroyWidget(Area);
  Area = XtVaCreateManagedWidget("FeedbackStandIn", xmRowColumnWidgetClass,
                                 qtest::xt_shell().form, XmNnumColumns, 8, XmNpacking,
                                 XmPACK_COLUMN, nullptr);
  Feedback_label = label("FeedbackLabel");
  for (int i = 0; i < 3; i++) {
    Feedback_cur_lbl[i] = label("CurLbl");
    Feedback_cur_text[i] = field("CurText", transf_feedback_updtCB);
    Feedback_pln_lbl[i] = label("PlnLbl");
  }
  // The loop variable is a reference, so each new widget lands in the global array itself. A copy
  // would leave the editor's globals unchanged.
  for (Widget &w : Feedback_lin_text) w = field("LinText", transf_feedback_updtCB);
  Feedback_linlength_text = field("LinLength", transf_feedbacklinelength_updtCB);
  for (Widget &w : Feedback_pln_text) w = field("PlnText", transf_feedback_updtCB);
  for (Widget &w : Feedback_plneq_text) w = field("PlnEq", transf_feedback_updtCB);
  Feedback_revsect_info = XtVaCreateManagedWidget("RevSect", xmFormWidgetClass, Area, nullptr);
  Feedback_rev_distlist = XtVaCreateManagedWidget("RevDist", xmListWidgetClass,
                                                  Feedback_revsect_info, nullptr);
  Feedback_rev_radlist = XtVaCreateManagedWidget("RevRad", xmListWidgetClass,
                                                 Feedback_revsect_info, nullptr);
  // Both lists share one callback and differ in the client data: 1 for the distances, 0 for the
  // radii. Swapping them would make a pick in one list look like a pick in the other.
  XtAddCallback(Feedback_rev_distlist, XmNbrowseSelectionCallback, quad_revoselect_itemCB,
                (XtPointer)1);
  XtAddCallback(Feedback_rev_radlist, XmNbrowseSelectionCallback, quad_revoselect_itemCB,
                (XtPointer)0);
  Feedback_rev_listscrlbar = XtVaCreateManagedWidget("RevScroll", xmScrollBarWidgetClass,
                                                     Feedback_revsect_info, nullptr);
  // Distance and radius share one callback, so Enter in either field goes through the same code
  // for the selected point.
  Feedback_rev_disttxtf = field("RevDistText", quad_revoraddist_chngCB);
  Feedback_rev_radtxtf = field("RevRadText", quad_revoraddist_chngCB);
}

class TransfFeedback : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::xt_ui_shell());
    build_area();
    Transformation_dialog = Area;  // the editor, managed
    transf_feedback_windep_install();
    Curve_clip_tool = 0;
    float cursor[3] = {0, 0, 0}, a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, length = 1.0f;
    // The tools are process-wide, so each test starts from known ones: the cursor at the origin
    // and a line from (0,0,0) to (1,0,0) of length 1. A last argument of 1 stores the values; the
    // tests pass 0 to read them back.
    cursor_position(&cursor[0], &cursor[1], &cursor[2], nullptr, &length, 1);
    line_position(a, b, &length, 1);
  }
  // Takes any error still pending, so that the next test does not find it.
  void TearDown() override { qtest::xt_take_error(); }

  // The editor's globals the stand-ins take: those of a Transformation
  // Editor an earlier test of the process built come back after the test.
  qtest::Kept<Widget> dialog_{Transformation_dialog}, label_{Feedback_label},
      length_{Feedback_linlength_text}, rev_info_{Feedback_revsect_info},
      rev_dist_{Feedback_rev_distlist}, rev_rad_{Feedback_rev_radlist},
      rev_bar_{Feedback_rev_listscrlbar}, rev_dist_text_{Feedback_rev_disttxtf},
      rev_rad_text_{Feedback_rev_radtxtf};
  qtest::Kept<Widget[3]> cur_lbl_{Feedback_cur_lbl}, cur_text_{Feedback_cur_text},
      pln_lbl_{Feedback_pln_lbl};
  qtest::Kept<Widget[6]> lin_text_{Feedback_lin_text};
  qtest::Kept<Widget[9]> pln_text_{Feedback_pln_text};
  qtest::Kept<Widget[4]> plneq_text_{Feedback_plneq_text};
  qtest::Kept<int> what_trans_{What_trans}, curve_tool_{Curve_clip_tool};
};

// Changes the text without pressing Enter, so the value waits in the field until Enter in another
// field applies the tool.
void set_field(Widget w, const char *text) { XmTextFieldSetString(w, const_cast<char *>(text)); }

TEST_F(TransfFeedback, TypedCursorIsRecordedAndMovesTheCursor) {
  What_trans = 2;
  transf_feedback_init();
  EXPECT_EQ(xt_field_text(Feedback_cur_text[0]), "0.0000e+00");
  EXPECT_EQ(qtest::xt_label_text(Feedback_cur_lbl[1]), "Y");
  // (the two lines come back without their separator)
  EXPECT_EQ(label_lines(Feedback_label),
            "           **** Cartesian Coordinates ****"
            "           **** of Cursor Tool in Frame 0 ****");
  // Two coordinates are only typed; Enter in the third field applies all three, which is why a
  // single line with 1, 2 and 3 is expected.
  set_field(Feedback_cur_text[0], "1");
  set_field(Feedback_cur_text[1], "2");
  const std::string rec = recorded_lines([] { xt_enter_text(Feedback_cur_text[2], "3"); });
  EXPECT_EQ(rec, "view_transf: cursor 1.000000 2.000000 3.000000\n");
  float x, y, z, size;
  cursor_position(&x, &y, &z, nullptr, &size, 0);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 2.0f);
  EXPECT_EQ(z, 3.0f);
  // The field is written again in its own format after the change: the typed "3" reads
  // "3.0000e+00".
  EXPECT_EQ(xt_field_text(Feedback_cur_text[2]), "3.0000e+00");
}

// Enter in one field reads every field of the tool through the field
// reader: a value typed in another that is not a number refuses the change
// whole, that field shows its last good value again and nothing is recorded.
TEST_F(TransfFeedback, EnterInOneFieldRefusesABadValueInAnother) {
  number_fields_keep_last_good(qtest::xt_shell().app);
  What_trans = 2;
  transf_feedback_init();
  // One value for each way to fail: letters, a word that number parsers accept, a number too large
  // to hold, and no text.
  for (const char *bad : {"abc", "nan", "1e999", ""}) {
    SCOPED_TRACE(bad);
    // The bad value goes in first and Enter is pressed in the field with the good one, so the
    // refusal has to come from reading the other field.
    ASSERT_TRUE(qtest::type_as_user(Feedback_cur_text[1], bad));
    ASSERT_TRUE(qtest::type_as_user(Feedback_cur_text[0], "5"));
    const std::string rec = recorded_lines([] { qtest::press(Feedback_cur_text[0]); });
    EXPECT_EQ(rec, "");
    const std::string error = qtest::xt_take_error();
    // The message quotes the bad text, as in "abc" with its quotes. Empty text leaves nothing to
    // quote, so other wording is looked for.
    EXPECT_NE(error.find(*bad ? std::string("\"") + bad + "\"" : "a number is needed"),
              std::string::npos)
        << error;
    EXPECT_EQ(xt_field_text(Feedback_cur_text[1]), "0.0000e+00");
    float x, y, z, size;
    cursor_position(&x, &y, &z, nullptr, &size, 0);
    // The 5 was a good number, yet x stays 0: a change is taken whole or not at all.
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    // Fills the fields from the stored cursor again, so that the next bad value starts from 0 0 0.
    transf_feedback_init();
  }
}

// The plane through (1e-9, 0, 0), (1, 0, 0), (1, 1, 0), shown in the fields.
void tiny_plane() {
  // The first x is not zero but far below the tolerance. The points span the plane z = 0, whose
  // normal is (0, 0, 1).
  const float p1[3] = {1e-9f, 0, 0}, p2[3] = {1, 0, 0}, p3[3] = {1, 1, 0};
  setpln(p1, p2, p3);
  What_trans = 4;
  transf_feedback_init();
}

TEST_F(TransfFeedback, PlaneCoordinateNearZeroCountsAsZero) {
  const struct {
    const char *typed, *line;
  } cases[] = {
      {"1e-4", ""},
      {"-1e-4", ""},
      {"2e-4", "view_transf: plane 1 0.000200 0.000000 0.000000\n"},
  };
  // The plane is set anew for each case, so a change made by one cannot affect the next. Typing
  // 1e-4 over 1e-9 counts as zero over zero and records nothing; 2e-4 is past the tolerance and is
  // recorded as 0.000200.
  for (const auto &c : cases) {
    tiny_plane();
    EXPECT_EQ(xt_field_text(Feedback_pln_text[0]), "1.0000e-09");
    EXPECT_EQ(recorded_lines([&] { xt_enter_text(Feedback_pln_text[0], c.typed); }), c.line)
        << c.typed;
  }
}

TEST_F(TransfFeedback, EquationWinsOverAPointTypedWithIt) {
  tiny_plane();
  EXPECT_EQ(xt_field_text(Feedback_plneq_text[2]), "1.000000");
  // Index 4 is the second point's y, three fields being used per point. It stays pending while
  // Enter is pressed in the equation.
  set_field(Feedback_pln_text[4], "5");
  const std::string rec = recorded_lines([] { xt_enter_text(Feedback_plneq_text[3], "2"); });
  EXPECT_EQ(rec, "view_transf: plane_equation 0.000000 0.000000 1.000000 2.000000\n");
  float a[3], b[3], c[3], d[3];
  plane_position(a, b, c, d, 0);
  // The fourth number stands on the right of the equation: 0x + 0y + 1z = 2 puts all three points
  // at z = 2.
  for (const float *p : {a, b, c}) EXPECT_NEAR(p[2], 2.0f, 1e-5f);
  EXPECT_NEAR(b[1], 0.0f, 1e-5f) << "the typed point is not taken";
}

TEST_F(TransfFeedback, LineLengthOfZeroIsRefused) {
  What_trans = 3;
  transf_feedback_init();
  EXPECT_EQ(xt_field_text(Feedback_linlength_text), "1.0000e+00");
  std::string rec = recorded_lines([] { xt_enter_text(Feedback_linlength_text, "0"); });
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Length must be >= 0.");
  EXPECT_EQ(rec, "");
  // Starts at 0, the refused value, so the check passes only if the stored length is really read
  // back.
  float length = 0.0f;
  length_of_line_tool(&length, 0);
  EXPECT_FLOAT_EQ(length, 1.0f);
  rec = recorded_lines([] { xt_enter_text(Feedback_linlength_text, "3"); });
  EXPECT_EQ(rec, "view_transf: line_length 3.000000\n");
  float a[3], b[3];
  line_position(a, b, &length, 0);
  // The line keeps its midpoint and direction: half of 3 is 1.5, so the ends lie at 0.5 - 1.5 = -1
  // and 0.5 + 1.5 = 2.
  EXPECT_FLOAT_EQ(a[0], -1.0f);  // about the midpoint 0.5
  EXPECT_FLOAT_EQ(b[0], 2.0f);
}

// A three-point revolution tool with distances 0, 1, 2 and radii 1.
void three_point_revolution() {
  // The ends lie 2 apart along z, matching the last distance. Array entries past the third are
  // zero and count leaves them out.
  float e1[3] = {0, 0, 0}, e2[3] = {0, 0, 2}, ref[3] = {0, 0, 1}, axis[3] = {0, 0, 1};
  float radii[REVTOOL_POINTS] = {1, 1, 1}, distances[REVTOOL_POINTS] = {0, 1, 2};
  int count = 3, none = -1;
  revtool_position(e1, e2, ref, axis, &count, radii, distances, nullptr, 0, 0, 1);
  // The selection is cleared before transf_feedback_init() fills the lists, because that call then
  // selects a point itself.
  revtool_selected_point(&none, 1);
  Curve_clip_tool = 4;
  What_trans = 9;
  transf_feedback_init();
}

int selected_point() {
  // Neither a point's index nor -1 for none, so a call that stores nothing would show.
  int s = -2;
  revtool_selected_point(&s, 0);
  return s;
}

TEST_F(TransfFeedback, RevolutionPointsKeepTheirOrder) {
  three_point_revolution();
  // With no point selected the list selects the last one.
  EXPECT_EQ(selected_point(), 2);
  EXPECT_EQ(xt_field_text(Feedback_rev_disttxtf), "2.0000e+00");
  // Equal to the previous point's distance: accepted.
  set_field(Feedback_rev_radtxtf, "0");
  // Indices start at 0 but recorded points at 1, so index 2 is written as point 3. Its new
  // distance 1 equals that of index 1, and the radius 0 typed beforehand goes along with it.
  std::string rec = recorded_lines([] { xt_enter_text(Feedback_rev_disttxtf, "1"); });
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_EQ(rec, "view_transf: revolution_point 3 1.000000 0.000000\n");

  const struct {
    int point;
    const char *distance, *message;
  } refused[] = {
      {2, "0.5", "ERROR: Distance for point must be >= previous point."},
      {0, "1.5", "ERROR: Distance for point must be <= next point."},
      {1, "-1", "ERROR: Distance for point must be >= previous point and <= the next point."},
  };
  // The distances are now 0, 1, 1. So 0.5 is below the 1 before the last point, 1.5 is above the 1
  // after the first, and -1 is below the 0 before the middle one. The message depends on which
  // neighbours the point has.
  for (const auto &c : refused) {
    // List positions start at 1, hence the + 1. True makes the list run its callback, which is
    // what moves the selected point.
    XmListSelectPos(Feedback_rev_distlist, c.point + 1, True);
    EXPECT_EQ(selected_point(), c.point);
    rec = recorded_lines([&] { xt_enter_text(Feedback_rev_disttxtf, c.distance); });
    EXPECT_EQ(qtest::xt_take_error(), c.message);
    EXPECT_EQ(rec, "");
  }
  float o[3], a[3], v, radii[REVTOOL_POINTS], distances[REVTOOL_POINTS];
  int n = 0;
  // Kind 5 reads the revolution tool, here in frame 0. The distances are still 0, 1, 1, so no
  // refused value was stored.
  getfdbk_curve_tool(0, o, a, &v, radii, distances, &n, 5);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(distances[0], 0.0f);
  EXPECT_EQ(distances[1], 1.0f);
  EXPECT_EQ(distances[2], 1.0f);
}

TEST_F(TransfFeedback, RevolutionChangeWithoutASelectedPointIsIgnored) {
  three_point_revolution();
  int none = -1;
  // Cleared once more, because three_point_revolution() ends with the last point selected.
  revtool_selected_point(&none, 1);
  const std::string rec = recorded_lines([] { xt_enter_text(Feedback_rev_disttxtf, "7"); });
  EXPECT_EQ(rec, "");
  EXPECT_EQ(qtest::xt_take_error(), "");
  float o[3], a[3], v, radii[REVTOOL_POINTS], distances[REVTOOL_POINTS];
  int n = 0;
  getfdbk_curve_tool(0, o, a, &v, radii, distances, &n, 5);
  // The distances were set to 0, 1, 2, so each equals its index as long as the 7 was not taken.
  for (int k = 0; k < n; k++) EXPECT_EQ(distances[k], (float)k);
}

}  // namespace
