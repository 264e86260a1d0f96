// The main window's Edit pulldown and its Find dialog as real widgets: the
// rows and their submenus, the entries that open the detail editor, the
// search over the part table with the pattern list, and the entries that put
// the selected parts into new viewports.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui/detail_editor.h"
#include "app/ui/edit_menu.h"
#include "app/ui/find_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "client/startup.h"
#include "harness.h"
#include "model/viewports.h"
#include "parts/attribute.h"
#include "parts/part_record.h"
#include "record_capture.h"
#include "test_part_list.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"
#include "view/viewports.h"
#include "xm_lists.h"
#include "kept_value.h"
#include "xt_shell.h"

namespace {

// The pane starts as null because XtVaGetValues leaves the variable alone for a widget that has no
// such resource, so a caller can assert on the result.
Widget submenu_of(Widget cascade) {
  Widget pane = nullptr;
  XtVaGetValues(cascade, XmNsubMenuId, &pane, nullptr);
  return pane;
}

// The menu bar and the list are built once for the suite, while the parts are filled in anew for
// each test. The Find dialog and its toggles therefore outlive a test, and a test that turns a
// toggle on must turn it off again.
class EditMenu : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The list is this suite's own; the main window's is put back after.
    kept_list_ = std::make_unique<qtest::Kept<Widget>>(Main_part_list);
    // A failed ASSERT returns from this function only, so nothing below it is built.
    ASSERT_TRUE(qtest::xt_ui_shell());
    Widget form = qtest::xt_shell().form;
    menubar = XmCreateMenuBar(form, const_cast<char *>("mainMenuBar"), nullptr, 0);
    XtManageChild(menubar);
    EXPECT_EQ(create_edit_interf(menubar), 1);
    Main_part_list = XmCreateScrolledList(form, const_cast<char *>("mainpartList"), nullptr, 0);
    // Extended selection lets several rows be selected at once, which results such as {1, 3, 4}
    // need.
    XtVaSetValues(Main_part_list, XmNselectionPolicy, XmEXTENDED_SELECT, nullptr);
    XtManageChild(Main_part_list);
  }
  void SetUp() override {
    // The capital W of part 4 is there for the case toggle: "wing" finds parts 1, 3 and 4 when
    // case is ignored, but only 1 and 3 when it counts.
    qtest::fill_parts_and_list({{1, 0, 0, "wing left", -1, {}, false},
                       {2, 0, 0, "tail", -1, {}, false},
                       {3, 0, 0, "wing right", -1, {}, false},
                       {4, 0, 1, "Wing cut", -1, {}, false}});
    mainprt_list_refresh();
  }
  // Reset here rather than at program exit, so the main window's list is back before the next
  // suite runs.
  static void TearDownTestSuite() { kept_list_.reset(); }
  static std::unique_ptr<qtest::Kept<Widget>> kept_list_;
  void TearDown() override {
    qtest::clear_parts_and_list();
    // Takes away any message left over, so the next test doesn't read it as its own.
    qtest::xt_take_error();
  }
  // Types key into the Find dialog's key field and presses a button.
  static void find(const char *key, const char *button) {
    // Callers activate the "Select..." entry first, since the field and the dialog must exist by
    // now.
    XmTextFieldSetString(Edit_findwhat_text, const_cast<char *>(key));
    qtest::xt_activate(XtNameToWidget(Edit_find_dialog, button));
  }
  static Widget menubar;
};

Widget EditMenu::menubar = nullptr;
std::unique_ptr<qtest::Kept<Widget>> EditMenu::kept_list_;

TEST_F(EditMenu, RowsSitInTheirSubmenus) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  // The children array belongs to the menu bar and must not be freed.
  XtVaGetValues(menubar, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(qtest::xt_label_text(kids[0]), "Edit");
  Widget top = submenu_of(kids[0]);
  // The variable has to be an unsigned char, the size in which Motif stores this resource.
  unsigned char tearoff = 0;
  XtVaGetValues(top, XmNtearOffModel, &tearoff, nullptr);
  EXPECT_EQ(tearoff, XmTEAR_OFF_ENABLED);

  Widget part = submenu_of(Edit_menu[0].widget);
  Widget editors = submenu_of(Edit_menu[15].widget);
  ASSERT_NE(part, nullptr);
  ASSERT_NE(editors, nullptr);
  for (int i = 0; i < EDIT_MENU_ROWS; i++) {
    const Menu_item_rec &r = Edit_menu[i];
    ASSERT_NE(r.widget, nullptr) << i;
    // Edit_menu is one flat table. Rows 0 and 15 are the cascades that open the two submenus and
    // sit in the top pane themselves; rows 1 to 14 belong to the first and 16 to 27 to the second.
    // Row 15 fails both range tests and so is expected in the top pane, as is row 33.
    Widget want = i >= 1 && i <= 14 ? part : i >= 16 && i <= 27 ? editors : top;
    EXPECT_EQ(XtParent(r.widget), want) << r.label;
    if (r.kind != XtarvSEPARATOR) {
      EXPECT_EQ(qtest::xt_label_text(r.widget), r.label);
    }
  }
}

TEST_F(EditMenu, EditorEntriesOpenTheirDetailEditorSections) {
  // The sections don't follow the order of the rows, so each pair is spelled out: row 17 opens
  // section 3, row 18 section 6. Row 33 lies outside the submenu and opens section 0.
  struct Case {
    int row;
    int section;
  } cases[] = {{17, 3}, {18, 6}, {19, 11}, {20, 8}, {21, 4}, {22, 2},
               {23, 5}, {24, 10}, {25, 9}, {26, 12}, {27, 7}, {33, 0}};
  for (const Case &c : cases) {
    qtest::xt_activate(Edit_menu[c.row].widget);
    EXPECT_EQ(Deted_cur_feature, c.section) << Edit_menu[c.row].label;
  }
  EXPECT_TRUE(XtIsManaged(Detaileditor_dialog));
}

TEST_F(EditMenu, FindSelectsTheMatchingPartsOfTheTable) {
  qtest::xt_activate(Edit_menu[2].widget);  // "Select..."
  ASSERT_NE(Edit_find_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Edit_find_dialog));
  // The title stays the shell's own string and is not freed, unlike the key fetched from the text
  // field further down.
  char *title = nullptr;
  XtVaGetValues(XtParent(Edit_find_dialog), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Select Part(s) By Keyword");
  for (Widget t : {Edit_findwhole_tggl, Edit_findcase_tggl, Edit_findregexp_tggl,
                   Edit_findaddto_toggle})
    EXPECT_FALSE(XmToggleButtonGadgetGetState(t));

  find("wing", "EditFindSelAllPushBG");
  EXPECT_EQ(qtest::main_list_selected_numbers(), (std::vector<int>{1, 3, 4}));
  // The last argument False skips the toggle's callbacks, so the narrower result shows that the
  // search reads the toggle's state when the button is pressed.
  XmToggleButtonGadgetSetState(Edit_findcase_tggl, True, False);
  find("wing", "EditFindSelAllPushBG");
  EXPECT_EQ(qtest::main_list_selected_numbers(), (std::vector<int>{1, 3}));
  // Case still counts here, so "Wing cut" in row 4 is passed over and the search wraps to row 1.
  find("wing", "EditFindSelNextPushBG");
  // The next after row 3, wrapping.
  EXPECT_EQ(qtest::main_list_selected_numbers(), (std::vector<int>{1}));
  XmToggleButtonGadgetSetState(Edit_findcase_tggl, False, False);

  // Return in the key field selects all matches, as the button does.
  qtest::xt_enter_text(Edit_findwhat_text, "tail");
  EXPECT_EQ(qtest::main_list_selected_numbers(), (std::vector<int>{2}));

  // An empty key is refused before the selection is touched: part 2 stays selected from the search
  // above.
  find("", "EditFindSelAllPushBG");
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: No search key specified.");
  EXPECT_EQ(qtest::main_list_selected_numbers(), (std::vector<int>{2}));

  // Close only hides the dialog; the key stays for the next time.
  find("tail", "EditFindClosePushBG");
  EXPECT_FALSE(XtIsManaged(Edit_find_dialog));
  // Comparing the pointers shows that opening again reuses the same dialog instead of building
  // another.
  Widget dialog = Edit_find_dialog;
  qtest::xt_activate(Edit_menu[2].widget);
  EXPECT_EQ(Edit_find_dialog, dialog);
  char *key = XmTextFieldGetString(Edit_findwhat_text);
  EXPECT_STREQ(key, "tail");
  XtFree(key);
}

TEST_F(EditMenu, PatternListInsertsItsCharacterAndAMalformedKeyIsReported) {
  qtest::xt_activate(Edit_menu[2].widget);
  EXPECT_FALSE(XtIsSensitive(Edit_findregexp_list));
  // Goes through the helper rather than setting the state silently, because the list's sensitivity
  // has to follow the toggle.
  qtest::xt_toggle(Edit_findregexp_tggl, True);
  EXPECT_TRUE(XtIsSensitive(Edit_findregexp_list));

  XmTextFieldSetString(Edit_findwhat_text, const_cast<char *>(""));
  // List positions count from 1, and True runs the selection callback, which is what inserts the
  // character.
  XmListSelectPos(Edit_findregexp_list, 3, True);  // "~ - Match All But Key"
  char *key = XmTextFieldGetString(Edit_findwhat_text);
  EXPECT_STREQ(key, "~");
  XtFree(key);
  // Starts with no part selected, so the empty result below means that the failed search selected
  // none.
  mainprt_select_partseid(0, 0, nullptr, 0);
  qtest::xt_activate(XtNameToWidget(Edit_find_dialog, "EditFindSelAllPushBG"));
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Error in search keyword.");
  EXPECT_TRUE(qtest::main_list_selected_numbers().empty());

  // Typing on after the inserted character: every part but the tail.
  XmTextFieldInsert(Edit_findwhat_text, XmTextFieldGetInsertionPosition(Edit_findwhat_text),
                    const_cast<char *>("tail"));
  qtest::xt_activate(XtNameToWidget(Edit_find_dialog, "EditFindSelAllPushBG"));
  EXPECT_EQ(qtest::main_list_selected_numbers(), (std::vector<int>{1, 3, 4}));

  // Leaves the shared dialog's toggle off, as the Find test expects it.
  qtest::xt_toggle(Edit_findregexp_tggl, False);
  EXPECT_FALSE(XtIsSensitive(Edit_findregexp_list));
}

// What the viewports hold: for each viewport in use, the parts whose
// visibility mask shows them there.
std::vector<std::vector<int>> viewport_contents() {
  std::vector<std::vector<int>> out;
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    // Unused viewports are skipped, so an index into the result is a place among those in use, not
    // necessarily the viewport's number.
    if (!Viewports[v].in_use) continue;
    std::vector<int> shown;
    for (int n = 1; n <= 4; n++) {
      const Part_rec *p = part_by_number(n);
      // The mask is stored as a float and rounded to an integer before bit v is tested: a mask of
      // 5 shows the part in viewports 0 and 2.
      if (p && ((our_rint(p->attributes[SLOT_VIEWPORT_VIS]) >> v) & 1)) shown.push_back(n);
    }
    out.push_back(shown);
  }
  return out;
}

// Viewport 0 alone, every part shown in all viewports, nothing remembered
// of a recorded selection.
void fresh_viewports() {
  global_init_viewports();
  // With a count of 1 and a list of zeros, the one entry passed is viewport 0.
  int count = 1, list[MAX_VIEWPORTS] = {0};
  current_selected_viewports(&count, list, 1);
  // A float holds 0xFFFF exactly, so the low 16 bits all survive the rounding. Parts 1 to 4 must
  // be in the table, as the pointer is used unchecked.
  for (int n = 1; n <= 4; n++) part_by_number(n)->attributes[SLOT_VIEWPORT_VIS] = (float)0xFFFF;
  part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);
}

// Both entries with parts 1 and 3 selected make their viewports, record the
// selection and the command, and the recorded lines played on the same
// table make the same viewports again.
TEST_F(EditMenu, AssignToNewViewportsRecordsLinesThatReplayTheSame) {
  // The counts include the main viewport: row 6 puts both parts into one new viewport, making 2,
  // and row 7 gives each part its own, making 3.
  struct Case {
    int row;
    const char *line;
    size_t viewports;
  } cases[] = {{6, "part: create_assign_viewport", 2}, {7, "part: create_assign_viewports", 3}};
  for (const Case &c : cases) {
    // Both cases select the same parts and both expect a select line, so the remembered selection
    // has to be cleared each time round.
    fresh_viewports();
    const int chosen[] = {1, 3};
    mainprt_select_partseid(0, 2, chosen, 0);
    const std::string rec =
        qtest::recorded_lines([&] { qtest::xt_activate(Edit_menu[c.row].widget); });
    EXPECT_EQ(qtest::xt_take_error(), "") << Edit_menu[c.row].label;
    const std::vector<std::vector<int>> made = viewport_contents();
    ASSERT_EQ(made.size(), c.viewports) << Edit_menu[c.row].label;
    EXPECT_EQ(made[0], (std::vector<int>{1, 2, 3, 4})) << "the main viewport keeps every part";
    if (c.viewports == 2) {
      EXPECT_EQ(made[1], (std::vector<int>{1, 3}));
    } else {
      EXPECT_EQ(made[1], (std::vector<int>{1}));
      EXPECT_EQ(made[2], (std::vector<int>{3}));
    }
    // The selection first, then the command as the last line.
    ASSERT_GE(rec.size(), strlen(c.line) + 1) << rec;
    // The length check above keeps this unsigned subtraction from wrapping. Comparing the newline
    // too tells the two commands apart, as one is the other plus an "s".
    EXPECT_EQ(rec.substr(rec.size() - strlen(c.line) - 1), std::string(c.line) + "\n") << rec;
    EXPECT_NE(rec.find("part: select"), std::string::npos) << rec;

    // Viewports and selection are both cleared, so only the recorded lines can bring them back.
    fresh_viewports();
    mainprt_select_partseid(0, 0, nullptr, 0);
    size_t start = 0;
    while (start < rec.size()) {
      size_t end = rec.find('\n', start);
      const std::string line = rec.substr(start, end - start);
      EXPECT_GE(cmd_process(line.c_str()), 0) << line;
      // This counts on each line ending in a newline: after the last one, start equals rec.size()
      // and the loop ends.
      start = end + 1;
    }
    EXPECT_EQ(viewport_contents(), made) << "replayed:\n" << rec;
  }
  // Leaves viewport 0 alone in use for the tests that follow.
  fresh_viewports();
}

TEST_F(EditMenu, AssignToNewViewportsWithNothingSelectedIsRefused) {
  for (int row : {6, 7}) {
    fresh_viewports();
    mainprt_select_partseid(0, 0, nullptr, 0);
    const std::string rec =
        qtest::recorded_lines([&] { qtest::xt_activate(Edit_menu[row].widget); });
    EXPECT_EQ(qtest::xt_take_error(), "ERROR: No part(s) selected to be assigned to a viewport.")
        << Edit_menu[row].label;
    // A refused entry must record nothing, or a replay would repeat the failing command.
    EXPECT_EQ(rec, "") << Edit_menu[row].label;
    EXPECT_EQ(viewport_contents().size(), 1u) << Edit_menu[row].label;
  }
}

}  // namespace
