// The part detailed editor as real widgets in the real main window, with
// the three parts of the generated mixed-element model held by the real
// stand-in server: what its controls change, record and ask the server,
// immediate and deferred modification, its lists and its creation section;
// its list follows parts deleted while it is open.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

#include "app/ui/detail_editor.h"
#include "app/ui/main_window.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "cmd_lines.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "parts/model_rout.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"
#include "parts/part_record.h"
#include "parts/read.h"
#include "parts/ui/part_detedit_windep.h"
#include "parts/ui/part_show.h"
#include "record_capture.h"
#include "test_part_list.h"
#include "test_parts.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"
#include "ui/window_codes.h"
#include "variables/variables.h"
#include "xt_shell.h"

namespace {

// Reads the attribute straight from the part record, so a check sees what was applied and not what
// a field shows. The result of part_by_number is not tested here, so the part must exist.
float slot(int part, int s) { return part_by_number(part)->attributes[s]; }

std::string field_text(Widget w) {
  // Motif hands back an allocated string that the caller must release with XtFree. It is copied
  // into r first, and a null result reads as empty text.
  char *t = XmTextFieldGetString(w);
  std::string r = t ? t : "";
  XtFree(t);
  return r;
}

// The text of the error box, emptied for the next one.
std::string error_text() {
  // An empty result means no error box is up, which is how a test shows that nothing was refused.
  if (!Err_dialog || !XtIsManaged(Err_dialog)) return "";
  std::string t = qtest::xt_label_text(Disperr_errlabel);
  // Taken down here, otherwise the next call would find the box still managed and report this
  // error again.
  XtUnmanageChild(Err_dialog);
  return t;
}

// Opens the editor on section 2 with the three model parts listed. Tests pick rows with
// select_rows, work the controls through type and choose, then compare three things: the part's
// attributes, the lines recorded and the server's log.
class PartEditor : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    ModelWindowTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be looked
    // for before the parts and widgets are used.
    if (HasFatalFailure()) return;
    ASSERT_EQ(Num_p_loaded, 3);
    // Some tests compare the recorded text exactly, with its selection block naming the part by
    // number (" 1"), so the state of the recording is set alike before each test.
    Recrdr = 0;
    Recorded_selection_source = -1;
    Cmd_record_parts_by_number = 1;
    mainprt_list_refresh();
    // The second argument picks the section of the editor: other tests pass 3, 4, 6 or 11 to move
    // to another kind of part.
    ASSERT_EQ(detedit_manage(2, 2), 1);
    ASSERT_NE(Parts_listw, nullptr);
    // The sections the tests reach into, opened as a person opens them.
    qtest::open_sections();
    set_immediate(1);
  }
  void TearDown() override {
    // The mode is a global that outlives the test, and the deferred tests leave it at 0.
    set_immediate(1);
    // SetUp can fail before the dialog is made, so the close callback runs only when there is one.
    // It runs before the base class takes its own window and model down.
    if (Detaileditor_dialog) detedit_closeCB(nullptr, nullptr, nullptr);
    ModelWindowTest::TearDown();
  }
  static void set_immediate(int on) {
    // Three steps keep the mode in one state: the flag, the look of the menu toggle, then the
    // editor's own reaction. The toggle is set with notify False, which calls no callback, so
    // part_immedmode_change has to be called by hand.
    Detedit_immed_mode = on;
    if (Detled_edit_menu[DETEDIT_IMMED_ROW].widget)
      XmToggleButtonSetState(Detled_edit_menu[DETEDIT_IMMED_ROW].widget, on, False);
    part_immedmode_change();
  }
  // Selects list rows (from 1) as a user would.
  static void select_rows(const std::vector<int> &rows) {
    // Clearing first makes the selection exactly the rows given. With no rows the callback still
    // runs on an empty selection, which is how a test gets the editor onto the defaults.
    XmListDeselectAllItems(Parts_listw);
    if (!rows.empty()) XtarvListSelectMultPos(Parts_listw, (int)rows.size(), rows.data());
    part_selectCB(Parts_listw, nullptr, nullptr);
  }
  // Types text into the field of slot s, and presses Return unless told not to.
  static void type(int s, const char *text, bool enter = true) {
    // Setting the string alone does not press Return, so with enter false the text just stands in
    // the field. A missing control ends this helper only, not the test that called it.
    Widget w = part_detedit_control(s);
    ASSERT_NE(w, nullptr) << s;
    XmTextFieldSetString(w, const_cast<char *>(text));
    if (enter) qtest::xt_activate(w);
  }
  // Chooses the row with the given label of the option menu of slot s.
  static void choose(int s, const char *label) {
    // Looks the label up in the rows of the slot's menu and activates the first exact match. A
    // label that is not there is reported as a failure, so a renamed row cannot pass unnoticed.
    int n = 0;
    Menu_item_rec *rows = part_detedit_menu_rows(s, &n);
    for (int k = 0; k < n; k++)
      if (std::string(rows[k].label) == label) {
        qtest::xt_activate(rows[k].widget);
        return;
      }
    ADD_FAILURE() << "no row " << label;
  }
  static std::string text_of(int s) { return field_text(part_detedit_control(s)); }
  // A change typed but not yet applied is shown by a green background, so the pixel of the control
  // is compared with that of Green.
  static bool marked(Widget w) {
    Pixel bg = 0;
    XtVaGetValues(w, XmNbackground, &bg, nullptr);
    return bg == Green.pixel;
  }
  // Reads the log of the first server started, from its beginning. It holds the requests made
  // while the model was read too, so tests count before and after or look for the last match.
  std::string log() const {
    const qtest::CaseServers &s = model_->servers();
    return s.log_of(s.started()[0]);
  }
};

// The same field is typed into twice. Without Return the attribute keeps its value and nothing is
// recorded; with Return the value 3 is applied at once and gives one selection block and one
// modify block.
TEST_F(PartEditor, WidthOnReturnAppliesAndRecordsOneModifyBlock) {
  float before = slot(1, SLOT_LINE_WIDTH);
  select_rows({1});
  std::string rec = qtest::recorded_lines([] {
    type(SLOT_LINE_WIDTH, "7", false);  // no Return: nothing happens
    EXPECT_EQ(slot(1, SLOT_LINE_WIDTH), slot(1, SLOT_LINE_WIDTH));
  });
  EXPECT_EQ(slot(1, SLOT_LINE_WIDTH), before);
  EXPECT_EQ(rec, "");
  rec = qtest::recorded_lines([] { type(SLOT_LINE_WIDTH, "3"); });
  EXPECT_EQ(slot(1, SLOT_LINE_WIDTH), 3.0f);
  EXPECT_EQ(rec,
            "part: select_begin\n 1\npart: select_end\npart: modify_begin\n"
            "part: line_width 3\npart: modify_end\n");
}

// Both texts are entered with Return, yet in deferred mode they only mark their fields. Apply then
// writes them together: one "modify_begin" holds both lines, the attributes become 4 and 50, and
// the green marks go.
TEST_F(PartEditor, DeferredChangesAreMarkedAndApplyTogether) {
  select_rows({1});
  set_immediate(0);
  type(SLOT_LINE_WIDTH, "4");
  type(SLOT_LIGHT_SHIN, "50");
  EXPECT_NE(slot(1, SLOT_LINE_WIDTH), 4.0f);
  EXPECT_TRUE(marked(part_detedit_control(SLOT_LINE_WIDTH)));
  EXPECT_TRUE(marked(part_detedit_control(SLOT_LIGHT_SHIN)));
  std::string rec = qtest::recorded_lines(
      [] { qtest::xt_activate(Parts_apply_button); });
  EXPECT_EQ(slot(1, SLOT_LINE_WIDTH), 4.0f);
  EXPECT_EQ(slot(1, SLOT_LIGHT_SHIN), 50.0f);
  EXPECT_EQ(qtest::count_of(rec, "part: modify_begin"), 1) << rec;
  EXPECT_NE(rec.find("part: line_width 4\n"), std::string::npos) << rec;
  // The shininess is recorded in exponent form, 50 as 5.0000e+01, while the width is written as a
  // plain 4.
  EXPECT_NE(rec.find("part: light_shin 5.0000e+01\n"), std::string::npos) << rec;
  EXPECT_FALSE(marked(part_detedit_control(SLOT_LINE_WIDTH)));
  EXPECT_FALSE(marked(part_detedit_control(SLOT_LIGHT_SHIN)));
}

TEST_F(PartEditor, ToggleOnSeveralPartsChangesThatSlotOnly) {
  // Each part gets a width of its own, 1, 2 and 3. Were all the attributes of one part copied to
  // the others along with the toggle, the widths would become equal and the test would show it.
  for (int n = 1; n <= 3; n++) part_by_number(n)->attributes[SLOT_LINE_WIDTH] = (float)n;
  select_rows({1, 2, 3});
  qtest::xt_toggle(part_detedit_control(SLOT_VISIBLE), False);
  for (int n = 1; n <= 3; n++) {
    EXPECT_EQ(slot(n, SLOT_VISIBLE), 0.0f) << n;
    EXPECT_EQ(slot(n, SLOT_LINE_WIDTH), (float)n) << n;
  }
}

// A pending change belongs to the selection it was typed for. The 5 typed for part 1 must be gone
// once parts 2 and 3 are selected; had it stayed, Apply would give them width 5 in place of 2 and
// 3.
TEST_F(PartEditor, ANewSelectionDropsChangesTypedForTheOldOne) {
  for (int n = 1; n <= 3; n++) part_by_number(n)->attributes[SLOT_LINE_WIDTH] = (float)n;
  select_rows({1});
  set_immediate(0);
  type(SLOT_LINE_WIDTH, "5");
  select_rows({2, 3});
  EXPECT_FALSE(marked(part_detedit_control(SLOT_LINE_WIDTH)));
  qtest::xt_activate(Parts_apply_button);
  EXPECT_EQ(slot(1, SLOT_LINE_WIDTH), 1.0f);
  EXPECT_EQ(slot(2, SLOT_LINE_WIDTH), 2.0f);
  EXPECT_EQ(slot(3, SLOT_LINE_WIDTH), 3.0f);
}

// The width 25 lies outside 1 to 20, so the part keeps its old value, while the field keeps the
// typed text for the person to correct.
TEST_F(PartEditor, RefusedWidthKeepsTheTypedText) {
  select_rows({1});
  float before = slot(1, SLOT_LINE_WIDTH);
  type(SLOT_LINE_WIDTH, "25");
  EXPECT_NE(error_text().find("Illegal line width, should be in range: [1, 20]."), std::string::npos);
  EXPECT_EQ(slot(1, SLOT_LINE_WIDTH), before);
  EXPECT_EQ(text_of(SLOT_LINE_WIDTH), "25");
}

TEST_F(PartEditor, FeatureAngleReloadsAndANewAngleDropsTheEdges) {
  select_rows({1});
  // Reading the model has already put loads in the log, so the check further down is for exactly
  // one more than this count.
  size_t loads = qtest::count_of(log(), "loadp_many");
  choose(SLOT_ELT_REP, "Feature Angle");
  EXPECT_EQ(slot(1, SLOT_ELT_REP), 2.0f);
  std::string l = log();
  // The space after the 1 keeps a request for a part such as 10 from matching.
  EXPECT_GE(qtest::count_of(l, "minm 1 "), 1) << l;
  EXPECT_EQ(qtest::count_of(l, "loadp_many"), loads + 1) << l;
  EXPECT_NE(l.rfind("reps 2"), std::string::npos) << l;
  type(SLOT_FEATURE_ANGLE, "30");
  EXPECT_EQ(slot(1, SLOT_FEATURE_ANGLE), 30.0f);
  // Counted over the whole log: choosing the representation and typing the new angle together
  // cause a single deletion of the part's feature edges.
  EXPECT_EQ(qtest::count_of(log(), "delete feature 1"), 1) << log();
}

TEST_F(PartEditor, ControlsEditTheirSlots) {
  select_rows({1});
  // The symmetry toggles are asked for by slot number. Switching 17 on must leave 15 off, and 15
  // can then be on beside it, so the toggles are independent and not a radio group.
  qtest::xt_toggle(part_detedit_symmetry_toggle(17), True);
  EXPECT_EQ(slot(1, 17), 1.0f);
  EXPECT_EQ(slot(1, 15), 0.0f);
  qtest::xt_toggle(part_detedit_symmetry_toggle(15), True);
  EXPECT_EQ(slot(1, 15), 1.0f);
  qtest::xt_toggle(part_detedit_symmetry_toggle(17), False);
  qtest::xt_toggle(part_detedit_symmetry_toggle(15), False);

  choose(SLOT_ELT_REP, "Bounding Box");
  EXPECT_EQ(slot(1, SLOT_ELT_REP), 5.0f);
  choose(SLOT_ELT_REP, "Full");
  EXPECT_EQ(slot(1, SLOT_ELT_REP), 3.0f);

  // "None" of "Color By" and "Displace By": constant colour, no displacement.
  for (int m : {1, 3}) {
    // These menus are reached through the option menu's pane and its children. The child list
    // belongs to the pane and must not be freed, and the count is checked first because kids[n -
    // 1] needs at least one row.
    WidgetList kids = nullptr;
    Cardinal n = 0;
    Widget pane = nullptr;
    XtVaGetValues(part_detedit_varmenu(m), XmNsubMenuId, &pane, nullptr);
    XtVaGetValues(pane, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    ASSERT_GT(n, 0u);
    qtest::xt_activate(kids[n - 1]);  // "None" is last
  }
  // Palette 0 stands for constant colour, while having no displacement variable is -1.
  EXPECT_EQ(slot(1, SLOT_COLORBY_PALETTE), 0.0f);
  EXPECT_EQ(slot(1, SLOT_DISPLACE_BY), -1.0f);

  // "G" alone applies all three fields.
  XmTextFieldSetString(part_detedit_control(SLOT_RGB_R), const_cast<char *>("0.25"));
  // R and B are set without Return, so they reach the part only if activating G reads all three
  // fields. The values 0.25, 0.5 and 0.75 are exact in binary, so comparing floats for equality is
  // sound.
  XmTextFieldSetString(part_detedit_control(SLOT_RGB_B), const_cast<char *>("0.75"));
  type(SLOT_RGB_G, "0.5");
  EXPECT_EQ(slot(1, SLOT_RGB_R), 0.25f);
  EXPECT_EQ(slot(1, SLOT_RGB_G), 0.5f);
  EXPECT_EQ(slot(1, SLOT_RGB_B), 0.75f);
}

TEST_F(PartEditor, SizeByScalarWithoutAnActiveScalarIsRefused) {
  // The refusal depends on there being no active scalar, so that is made sure of before anything
  // is chosen.
  ASSERT_TRUE(part_var_rows(PVAR_SCALARS).empty());
  select_rows({1});
  float by = slot(1, 13), var = slot(1, 14);
  choose(10, "Cross");  // nodes drawn as dots have no size to choose
  choose(13, "Scalar");
  EXPECT_NE(error_text().find("No scalar variables currently activated."), std::string::npos);
  // Both slots must be as they were: a size rule switched to Scalar with no variable behind it
  // would leave the part half changed.
  EXPECT_EQ(slot(1, 13), by);
  EXPECT_EQ(slot(1, 14), var);
}

// Moves between sections without closing the editor, so a form left managed by the section before
// would show. Section 4 manages both the variable and the vector form, 6 only the vector form, and
// section 2 hides the variable form while the main creation form stays.
TEST_F(PartEditor, ClipsAfterIsosurfacesHideTheVariableFormOnly) {
  ASSERT_EQ(detedit_manage(2, 4), 1);
  EXPECT_TRUE(XtIsManaged(Pattr_creatvar_form));
  EXPECT_TRUE(XtIsManaged(Pattr_createvector_form));
  ASSERT_EQ(detedit_manage(2, 6), 1);
  EXPECT_FALSE(XtIsManaged(Pattr_creatvar_form));
  EXPECT_TRUE(XtIsManaged(Pattr_createvector_form));
  ASSERT_EQ(detedit_manage(2, 4), 1);
  EXPECT_TRUE(XtIsManaged(Pattr_creatvar_form));
  ASSERT_EQ(detedit_manage(2, 2), 1);
  EXPECT_FALSE(XtIsManaged(Pattr_creatvar_form));
  EXPECT_TRUE(XtIsManaged(Pattr_create_mainform));
}

// Part 1 has no node ranges, so the From, To and Step fields are empty and take no input, and the
// Min and Max fields are empty too. Create and update parent are greyed for it as well.
TEST_F(PartEditor, UnstructuredPartShowsEmptyInsensitiveRanges) {
  select_rows({1});
  for (auto &r : Pattr_createstftstep_text)
    for (Widget w : r) {
      EXPECT_EQ(field_text(w), "");
      EXPECT_FALSE(XtIsSensitive(w));
    }
  for (auto &r : Pattr_createstminmax_text)
    for (Widget w : r) EXPECT_EQ(field_text(w), "");
  EXPECT_FALSE(XtIsSensitive(Parts_create_button));
  EXPECT_FALSE(XtIsSensitive(Parts_updtparent_button));
}

TEST_F(PartEditor, StructuredPartShowsItsRangesAndMaxima) {
  Part_rec *p = part_by_number(2);
  // The layout of slots 63 to 74: From, To and Step for I, then for J, then for K, and last the
  // three maxima. Here J runs from 2 to 6 by 2 and its maximum, block[10], is 6.
  const float block[12] = {1, 8, 1, 2, 6, 2, 1, 3, 1, 8, 6, 3};
  for (int k = 0; k < 12; k++) p->attributes[63 + k] = block[k];
  select_rows({2});
  for (int r = 0; r < 3; r++) {
    for (int c = 0; c < 3; c++) {
      char want[16];
      // Fields show whole numbers right-aligned in eight columns, so the expected text needs the
      // same padding: 8 is seven spaces and the digit.
      snprintf(want, sizeof want, "%8d", (int)block[r * 3 + c]);
      EXPECT_EQ(field_text(Pattr_createstftstep_text[r][c]), want);
      EXPECT_TRUE(XtIsSensitive(Pattr_createstftstep_text[r][c]));
    }
    // The minimum is shown as 1 in each direction; the block holds no value for it, only the
    // maxima at block[9 + r].
    EXPECT_EQ(field_text(Pattr_createstminmax_text[r][0]), "       1");
    char max[16];
    snprintf(max, sizeof max, "%8d", (int)block[9 + r]);
    EXPECT_EQ(field_text(Pattr_createstminmax_text[r][1]), max);
  }
}

// The node-range grids' labels stand where they are read: each row label
// (I, J, K) beside its row of From, To, Step fields and its row of Min, Max
// fields, each heading over its column, as the screen places them.
TEST_F(PartEditor, RangeLabelsStandBesideTheirRowsAndOverTheirColumns) {
  select_rows({2});
  ASSERT_NE(Pattr_create_mainform, nullptr);
  ASSERT_TRUE(XtIsManaged(Pattr_create_mainform));
  // Positions are read from the screen, so the pending events are handled first to let the layout
  // settle.
  ASSERT_TRUE(qtest::inproc_events_handled());
  struct Span {
    Position x0, y0, x1, y1;
  };
  // Labels and fields have different parents, so their own x and y cannot be compared.
  // XtTranslateCoords turns them into root window coordinates, and the far corner is added from
  // the size.
  auto span = [](Widget w) {
    Position x = 0, y = 0;
    Dimension wd = 0, ht = 0;
    XtTranslateCoords(w, 0, 0, &x, &y);
    XtVaGetValues(w, XmNwidth, &wd, XmNheight, &ht, nullptr);
    return Span{x, y, (Position)(x + wd), (Position)(y + ht)};
  };
  // The star finds the row column at any depth below the form, while the dot wants the label as
  // its direct child. No match gives null, which the callers assert on.
  auto labelled = [](const char *column, const char *name) {
    const std::string path = std::string("*") + column + "." + name;
    return XtNameToWidget(Pattr_create_mainform, path.c_str());
  };
  const char *const rows[3] = {"I", "J", "K"};
  for (int r = 0; r < 3; r++) {
    Widget l = labelled("PartDetEdCrStIJKRowColumn", rows[r]);
    ASSERT_NE(l, nullptr) << rows[r];
    const Span at = span(l);
    // The middle of the label has to fall within the height of the field, so the two need not be
    // equally tall. The first field of each grid serves for its whole row.
    const int middle = (at.y0 + at.y1) / 2;
    for (Widget field : {Pattr_createstftstep_text[r][0], Pattr_createstminmax_text[r][0]}) {
      const Span f = span(field);
      EXPECT_TRUE(middle > f.y0 && middle < f.y1)
          << "label " << rows[r] << " at y " << middle << ", its row's field from " << f.y0
          << " to " << f.y1;
      EXPECT_LT(at.x1, f.x0) << "label " << rows[r] << " left of its row";
    }
  }
  struct Heading {
    const char *name;
    Widget field;  // the column's top field
  } headings[] = {{"From", Pattr_createstftstep_text[0][0]},
                  {"To", Pattr_createstftstep_text[0][1]},
                  {"Step", Pattr_createstftstep_text[0][2]},
                  {"Min", Pattr_createstminmax_text[0][0]},
                  {"Max", Pattr_createstminmax_text[0][1]}};
  for (const Heading &h : headings) {
    Widget l = labelled("PartDetEdCrStFromToRowColumn", h.name);
    ASSERT_NE(l, nullptr) << h.name;
    const Span at = span(l), f = span(h.field);
    // The same test turned sideways: the heading's centre lies within the width of the top field,
    // and its lower edge is above that field.
    const int centre = (at.x0 + at.x1) / 2;
    EXPECT_TRUE(centre > f.x0 && centre < f.x1)
        << "heading " << h.name << " at x " << centre << ", its column from " << f.x0 << " to "
        << f.x1;
    EXPECT_LT(at.y1, f.y0) << "heading " << h.name << " above its column";
  }
}

TEST_F(PartEditor, RangeFieldsAreCheckedBeforeTheyApply) {
  Part_rec *p = part_by_number(2);
  const float block[12] = {1, 8, 1, 1, 6, 1, 1, 3, 1, 8, 6, 3};
  for (int k = 0; k < 12; k++) p->attributes[63 + k] = block[k];
  // One case for each check: I's To of 0 is below 1, J's Step of 0 is below 1, and K's To of 9 is
  // above its maximum of 3.
  struct Case {
    int row, column;  // the field typed into: I, J, K by From, To, Step
    const char *text, *message;
  } cases[] = {
      {0, 1, "0", "Min/Max values must be >= 1 and Min must be <= Max"},
      {1, 2, "0", "Step values must be >= 1."},
      {2, 1, "9", "Maximum value must be <= maximum data values of (MaxX = 8, MaxY = 6, MaxZ = 3)."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    select_rows({2});  // refills the fields from the part
    Widget w = Pattr_createstftstep_text[c.row][c.column];
    qtest::xt_enter_text(w, c.text);
    std::string err = error_text();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // The nine range slots 63 to 71 are compared, not just the one typed into, since an entry
    // applies the whole grid.
    for (int k = 0; k < 9; k++) EXPECT_EQ(slot(2, 63 + k), block[k]) << 63 + k;
    EXPECT_EQ(field_text(w), c.text);
  }
  // Selecting again clears the refused 9 out of K's To field; left there, it would make the good
  // entry below fail as well.
  select_rows({2});
  XmTextFieldSetString(Pattr_createstftstep_text[0][0], const_cast<char *>("5"));
  std::string rec = qtest::recorded_lines(
      [] { qtest::xt_activate(Pattr_createstftstep_text[0][0]); });
  EXPECT_EQ(error_text(), "");
  // Only I's From was changed to 5, yet the lines for J and K are recorded too, with the values
  // they already had.
  EXPECT_EQ(rec,
            "part: select_begin\n 2\npart: select_end\npart: modify_begin\n"
            "model: noderangestep_i 5 8 1\nmodel: noderangestep_j 1 6 1\n"
            "model: noderangestep_k 1 3 1\npart: modify_end\n");
  EXPECT_EQ(slot(2, 63), 5.0f);
}

TEST_F(PartEditor, UpdateParentIsGreyedForAModelPartAndForTwoParts) {
  // A model part has no parent to update: the button is offered to no one.
  XmListDeselectAllItems(Main_part_list);
  select_rows({1});
  EXPECT_FALSE(XtIsSensitive(Parts_updtparent_button));
  EXPECT_NE(qtest::why_not_pressable(Parts_updtparent_button), "");
  // Nor for two parts at once.
  XmListSelectPos(Main_part_list, 2, False);
  // A row is now selected in the main list as well, so the button stays grey even with a selection
  // in both lists.
  select_rows({1, 3});
  EXPECT_FALSE(XtIsSensitive(Parts_updtparent_button));
  XmListDeselectAllItems(Main_part_list);
}

// Two flags, one for the editor's toggle and one for the main window's, share one window, which is
// up while either is set. Closing the window has to clear both, or it would count as wanted with
// nothing on the screen.
TEST_F(PartEditor, ShowSelectedFollowsTheToggles) {
  Widget editor_toggle = Detled_view_menu[0].widget;
  ASSERT_NE(editor_toggle, nullptr);
  qtest::xt_toggle(editor_toggle, True);
  EXPECT_EQ(Detailedit_show_selected, 1);
  ASSERT_NE(Graphics_show_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Graphics_show_dialog));
  EXPECT_EQ(Showing_parts, 1);
  // The window manager's close: both flags off, the toggle off without its callback.
  part_showsel_closeCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(Detailedit_show_selected, 0);
  EXPECT_EQ(Main_show_selected, 0);
  EXPECT_FALSE(XmToggleButtonGetState(editor_toggle));
  EXPECT_FALSE(XtIsManaged(Graphics_show_dialog));
  // The main window's toggle alone shows the window again.
  Widget main_toggle = XmCreateToggleButton(Detaileditor_dialog, const_cast<char *>("mainShow"), nullptr, 0);
  // Set without notifying, so the callback is called by hand right after. Its client data of 1
  // makes it act on Main_show_selected and leave the editor's flag alone.
  XmToggleButtonSetState(main_toggle, True, False);
  part_show_selectedCB(main_toggle, (XtPointer)1, nullptr);
  EXPECT_EQ(Main_show_selected, 1);
  EXPECT_EQ(Detailedit_show_selected, 0);
  EXPECT_TRUE(XtIsManaged(Graphics_show_dialog));
  XmToggleButtonSetState(main_toggle, False, False);
  part_show_selectedCB(main_toggle, (XtPointer)1, nullptr);
  EXPECT_FALSE(XtIsManaged(Graphics_show_dialog));
  // The toggle was made as a child of the editor's dialog just for this test, so it is removed
  // from there.
  XtDestroyWidget(main_toggle);
}

// ---- the list, with parts made by create_one_part ------------------------------

class PartEditorList : public PartEditor {
 protected:
  // Adds parts 4 to 9 to the three of the model, one of each of six kinds, so that a test can see
  // which kinds the model section lists and which it leaves out.
  void SetUp() override {
    PartEditor::SetUp();
    if (HasFatalFailure()) return;
    const struct {
      int number, type;
      const char *name;
    } more[] = {{4, PART_DISCRETE, "drops"}, {5, PART_EXTRACT, "outer"}, {6, PART_CUT, "cut"},
                {7, PART_BOUNDARY, "bnd"},   {8, PART_ISOVOLUME, "vol"},  {9, PART_CLIP, "clip"}};
    for (auto &m : more) ASSERT_NE(qtest::add_part({m.number, 0, m.type, m.name, -1, {}, false}), nullptr);
    // The parts were added without going through the editor, so its list has to be filled again by
    // hand.
    part_list_refresh();
  }
};

std::vector<std::string> list_rows() {
  std::vector<std::string> rows;
  // The item table belongs to the list and is not freed, but each text taken from an item is
  // allocated and is. An item that gives no text still adds an empty row, which keeps the row
  // numbers right.
  XmStringTable items = nullptr;
  int n = 0;
  XtVaGetValues(Parts_listw, XmNitems, &items, XmNitemCount, &n, nullptr);
  for (int k = 0; k < n; k++) {
    char *t = nullptr;
    XmStringGetLtoR(items[k], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &t);
    rows.push_back(t ? t : "");
    XtFree(t);
  }
  return rows;
}

TEST_F(PartEditorList, ModelListHoldsTheModelKindsWithTheirLetters) {
  std::vector<std::string> rows = list_rows();
  // Three model parts and four of the added ones make 7 of the 9; the isovolume and the clip are
  // not listed here.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[3], "4 - (X/C1) drops");
  EXPECT_EQ(rows[4], "5 - (M/C1) outer");
  EXPECT_EQ(rows[5], "6 - (M/C1) cut");
  EXPECT_EQ(rows[6], "7 - (M/C1) bnd");
  for (const std::string &r : rows) EXPECT_EQ(r.find("vol"), std::string::npos) << r;
  Part_listbytype = 1;
  part_list_refresh();
  // The flag is a global, so it is put back before the checks. The list keeps its contents by type
  // until the next refresh, so the checks still see them.
  Part_listbytype = 0;
  EXPECT_EQ(list_rows().size(), 7u);
  EXPECT_EQ(list_rows()[0].substr(0, 8), "1 - (M/C");
}

TEST_F(PartEditorList, SelectingByNumberFindsTheLastRow) {
  // Rows 1 to 7 hold parts 1 to 7, so part 7 is expected at position 7, the last. Positions in a
  // Motif list count from 1, and a search that stops one short would miss it.
  int wanted = 7;
  part_select_detedpartseid(0, 1, &wanted, 1);
  int *pos = nullptr, n = 0;
  ASSERT_TRUE(XmListGetSelectedPos(Parts_listw, &pos, &n));
  ASSERT_EQ(n, 1);
  EXPECT_EQ(pos[0], 7);
  // XmListGetSelectedPos allocates the array of positions, and the caller frees it.
  XtFree(reinterpret_cast<char *>(pos));
  ASSERT_EQ(Part_wrking_cnt, 1);
  EXPECT_EQ(Part_wrking_extnumber[0], 7);
}

// Two ways to the defaults: a section with no parts at all, and a filled list with nothing
// selected. Create is offered in the first and greyed in the second.
TEST_F(PartEditorList, AnEmptyListEditsTheDefaults) {
  ASSERT_EQ(detedit_manage(2, 11), 1);  // developed surfaces: none exist
  EXPECT_EQ(Deted_part_mapcnt, 0);
  EXPECT_EQ(Part_default, 1);
  EXPECT_TRUE(XtIsSensitive(Parts_create_button));
  ASSERT_EQ(detedit_manage(2, 2), 1);
  select_rows({});
  EXPECT_EQ(Part_default, 1);
  // The defaults take up the one working entry, under the number -1, so the working count is 1 and
  // not 0.
  ASSERT_EQ(Part_wrking_cnt, 1);
  EXPECT_EQ(Part_wrking_extnumber[0], -1);
  EXPECT_FALSE(XtIsSensitive(Parts_create_button));
}

}  // namespace

namespace {

// The editor holds the small viewport picker, a GL area of its own.
TEST_F(PartEditor, HoldsTheViewportPickerArea) {
  ASSERT_NE(Partvpviswidget, nullptr);
  EXPECT_STREQ(XtName(Partvpviswidget), "GlViewportVisDrawArea");
  Dimension w = 0, h = 0;
  XtVaGetValues(Partvpviswidget, XmNwidth, &w, XmNheight, &h, nullptr);
  // The size is compared exactly, so a change to the layout that stretches or shrinks the picker
  // fails here.
  EXPECT_EQ(w, 125);
  EXPECT_EQ(h, 110);
}

}  // namespace

namespace {

// The editor open on a kind of derived part while such parts are deleted by
// a line (a part deletion, or the deletion of the variable they were made
// from): its list drops them at once, and what it edits is no deleted part.
class PartEditorFollows : public qtest::ModelResultsTest {
 protected:
  void TearDown() override {
    if (Detaileditor_dialog) detedit_closeCB(nullptr, nullptr, nullptr);
    ModelResultsTest::TearDown();
  }
};

// The part numbers the editor's list shows.
std::vector<int> listed_numbers() {
  std::vector<int> numbers;
  // A row such as "4 - (X/C1) drops" starts with its number: stoi reads the 4 and stops at the
  // space. A row without a leading number would throw.
  for (const std::string &row : list_rows()) numbers.push_back(std::stoi(row));
  return numbers;
}

// Each case makes two sets of a kind, edits the first part of the first set, then removes that
// set, or both by dropping the variable. The list must follow with no refresh from the test, and
// no deleted number may stay among those being edited.
TEST_F(PartEditorFollows, DeletedPartsLeaveTheOpenEditorsList) {
  const std::vector<std::string> contour = {
      "part: select_begin", " 1", "part: select_end", "contour: begin",
      "contour: variable temperature", "contour: create"};
  const std::vector<std::string> iso = {
      "part: select_begin", " 1 2 3", "part: select_end", "isos: begin",
      "isos: variable temperature", "isos: value 6.5", "isos: create"};
  const std::vector<std::string> clip = {
      "part: select_begin", " 1", "part: select_end", "clip: begin", "clip: tool plane",
      "clip: plane 1 0 0 1", "clip: plane 2 2 0 1", "clip: plane 3 2 2 1",
      "clip: plane_extents infinite", "clip: domain in_out", "clip: create"};
  const struct Case {
    const char *what;
    int section;  // the editor's feature
    std::vector<std::string> create;
    bool by_variable;  // deleted with the variable, else by "part: delete"
  } cases[] = {{"contours, their variable deactivated", 3, contour, true},
               {"contours", 3, contour, false},
               {"isosurfaces", 4, iso, false},
               {"clips", 6, clip, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string err;
    // Activated anew for each case, since the first one ends by deactivating the variable that
    // contours and isosurfaces need.
    ASSERT_GE(qtest::run_lines({"variables: activate temperature"}, &err), 0) << err;
    ASSERT_EQ(detedit_manage(2, c.section), 1);
    // Two creations of the kind (a clip on both sides makes two parts
    // each); the editor edits the first part of the first.
    const int before = Num_p_loaded;
    std::vector<int> made[2];
    for (auto &m : made) {
      const int from = Num_p_loaded;
      ASSERT_GE(qtest::run_lines(c.create, &err), 0) << err;
      ASSERT_GT(Num_p_loaded, from) << err;
      // New parts go at the end of parts, so those from the old count up to the new one are what
      // this creation made.
      for (int i = from; i < Num_p_loaded; i++) m.push_back(parts[i]->number);
    }
    std::vector<int> both = made[0];
    both.insert(both.end(), made[1].begin(), made[1].end());
    ASSERT_EQ(listed_numbers(), both);
    const int first = made[0][0];
    part_select_detedpartseid(0, 1, &first, 1);
    ASSERT_EQ(Part_wrking_extnumber[0], first);

    std::string numbers;
    for (int n : made[0]) numbers += " " + std::to_string(n);
    std::vector<std::string> remove = {"variables: deactivate temperature"};
    if (!c.by_variable) remove = {"part: select_begin", numbers, "part: select_end", "part: delete"};
    ASSERT_GE(qtest::run_lines(remove, &err), 0) << err;
    ASSERT_EQ(part_by_number(first), nullptr);
    // Deactivating the variable takes both sets, so nothing is left; a plain delete takes made[0]
    // and leaves made[1].
    const std::vector<int> left = c.by_variable ? std::vector<int>{} : made[1];
    EXPECT_EQ(listed_numbers(), left);
    EXPECT_EQ(Deted_part_mapcnt, (int)left.size());
    for (int k = 0; k < Part_wrking_cnt; k++) EXPECT_NE(Part_wrking_extnumber[k], first) << "edited";
    // The kind's parts go before the next case.
    std::string rest;
    for (int n : left) rest += " " + std::to_string(n);
    if (!left.empty()) {
      ASSERT_GE(qtest::run_lines({"part: select_begin", rest, "part: select_end", "part: delete"}, &err), 0)
          << err;
    }
    // Back at the count from before the case, so none of its parts can turn up in the list of the
    // next one.
    ASSERT_EQ(Num_p_loaded, before);
  }
}

}  // namespace
