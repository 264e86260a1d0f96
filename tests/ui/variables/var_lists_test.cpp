// The variable lists and option menus as real Motif widgets: the available
// list's rows, a panel list refilled with its selection kept, positions
// turned back into variables, the option menus of active variables with
// their "None" entry, and the recorded selection blocks.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "client/command_dlog.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "kept_value.h"
#include "parts/read_bkup.h"
#include "record_capture.h"
#include "ui/menus.h"
#include "variables/ui/variables_windep.h"
#include "variables/var_table.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"
#include "xm_lists.h"
#include "xt_shell.h"
#include "ui/interf_init.h"

namespace {

// Builds a small variable table and real Motif lists and menus over it, then compares the text,
// selections and recorded lines they yield. SetUp copies this model into Variable_rec entries,
// points the global table at them and puts its own widgets into the global list slots. Each test
// calls an update or selection function and reads the widget back, and TearDown returns the
// globals. The position in the table matters: it is the row number that the selection and
// recording tests expect.
struct Row {
  const char *name;
  int type;
  int id;
  int active;
  int order;
  int case1;  // server number on case 1, -1 none (every row is on case 0)
};

// temperature (N) and velocity (N) on both cases, pressure (E) and stress
// (E, a tensor) on case 0, two constants, then Coordinates and Time.
const Row Model_rows[] = {{"temperature", 0, 2, 1, 4, 3}, {"pressure", 0, 3, 0, 1, -1},
                          {"velocity", 1, 4, 1, 4, 5},    {"stress", 4, 5, 0, 1, -1},
                          {"area", -1, 6, 1, 4, -1},      {"gravity", -1, 7, 0, 4, -1},
                          {"Coordinates", 2, 0, 1, 4, 0}, {"Time", 3, 1, 1, 4, 0}};

class VarLists : public testing::Test {
 protected:
  // Saves the globals first, then swaps in the model table, and only then creates the lists. Lists
  // start empty, so each test calls the update function it needs.
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    keep_rows_ = Variables;
    keep_cnt_ = Var_avail_cnt;
    keep_panel_ = Interact_area_current;
    keep_bycase_ = Var_listbycase;
    keep_case_ = Case_num;
    keep_undef_ = Undefined;
    keep_const_[0] = Constant_values[6];
    keep_const_[1] = Constant_values[7];
    // Listing by case is off at the start, so rows that case 1 lacks still appear.
    Var_listbycase = 0;
    Case_num = 0;
    rows_.assign(sizeof Model_rows / sizeof Model_rows[0], Variable_rec{});
    for (size_t r = 0; r < rows_.size(); r++) {
      Variable_rec &v = rows_[r];
      const Row &m = Model_rows[r];
      snprintf(v.name, sizeof v.name, "%s", m.name);
      v.type = m.type;
      v.id = m.id;
      v.uniq_id = (int)r;
      v.active = m.active;
      v.order = m.order;
      v.real_valued = 1;
      // -1 marks a case that does not have the variable. Every case is cleared first, then cases 0
      // and 1 are filled in, so pressure ends up with 1 on case 0 and -1 on case 1.
      for (int &s : v.server_id) s = -1;
      v.server_id[0] = (int)r;
      v.server_id[1] = m.case1;
    }
    // The global table points into rows_, so a test can edit rows_ directly and the code under
    // test sees it. Resizing the vector would leave Variables dangling.
    Variables = rows_.data();
    Var_avail_cnt = (int)rows_.size();
    // Has to run after the table or an order value changes, because the "(E)" and "(N)" marks
    // depend on its result.
    var_element_variables_check();
    // Constants are looked up by id, and area has id 6. This value appears in its list row as
    // 1.0132e+05.
    Constant_values[6] = 101325.0f;

    // Created without being managed, so the lists hold items without appearing in the main window.
    // As parent of all three lists it takes them along when it is destroyed.
    form_ = XtVaCreateWidget("varListsTestForm", xmRowColumnWidgetClass, Main_intf[0], nullptr);
    Var_avail_list = XmCreateScrolledList(form_, const_cast<char *>("VarAvailList"), nullptr, 0);
    // Multiple selection lets a test hold several rows at once, as the conversion of positions 3
    // and 5 needs.
    XtVaSetValues(Var_avail_list, XmNselectionPolicy, XmMULTIPLE_SELECT, nullptr);
    XtManageChild(Var_avail_list);
    // Keeps Motif's default browse policy, under which one row is selected at a time.
    Var_create_actvvarlist =
        XmCreateScrolledList(form_, const_cast<char *>("VarActvList"), nullptr, 0);
    XtManageChild(Var_create_actvvarlist);
    panel_list_ = XmCreateScrolledList(form_, const_cast<char *>("VarPanelList"), nullptr, 0);
    XtVaSetValues(panel_list_, XmNselectionPolicy, XmMULTIPLE_SELECT, nullptr);
    XtManageChild(panel_list_);
    keep_panel_list_ = Main_var_lists[0];
    keep_panel_kind_ = Main_var_liststype[0];
    Main_var_lists[0] = panel_list_;
    Main_var_liststype[0] = 11;  // the Colour panel's kind
    Variables_dialog = form_;
  }
  // The lists and dialog are this test's own; those of a detail editor or
  // variables dialog built earlier in the process are put back after.
  qtest::Kept<Widget> kept_avail_{Var_avail_list}, kept_actv_{Var_create_actvvarlist},
      kept_dialog_{Variables_dialog};
  // Takes the panel list out of the global slot before destroying the form, so the slot does not
  // keep a dead widget. The element check runs last because it must see the restored table.
  void TearDown() override {
    Main_var_lists[0] = keep_panel_list_;
    Main_var_liststype[0] = keep_panel_kind_;
    if (form_) XtDestroyWidget(form_);
    Variables = keep_rows_;
    Var_avail_cnt = keep_cnt_;
    Interact_area_current = keep_panel_;
    Var_listbycase = keep_bycase_;
    Case_num = keep_case_;
    Undefined = keep_undef_;
    Constant_values[6] = keep_const_[0];
    Constant_values[7] = keep_const_[1];
    var_element_variables_check();
  }
  std::vector<Variable_rec> rows_;
  Widget form_ = nullptr, panel_list_ = nullptr, keep_panel_list_ = nullptr;
  int keep_panel_kind_ = 0;
  Variable_rec *keep_rows_ = nullptr;
  // The per-case counts go with the table the test puts in place.
  qtest::Kept<int[MAX_CASES]> keep_case_counts_{Var_caseavail_cnt};
  int keep_cnt_ = 0, keep_panel_ = -1, keep_bycase_ = 0, keep_case_ = 0;
  float keep_undef_ = 0, keep_const_[2] = {};
};

// "(*)" marks an active row and "( )" an inactive one. Only the active constant shows its value;
// gravity, being inactive, reads "Constant".
TEST_F(VarLists, AvailableListShowsEveryRowInItsFormat) {
  var_avlvlist_updt();
  const std::vector<std::string> want = {
      "(N) temperature      (*) Gvn Scalar",  "(E) pressure         ( ) Gvn Scalar",
      "(N) velocity         (*) Gvn Vector",  "(E) stress           ( ) Gvn Tensor",
      "(N) area             (*) Gvn   1.0132e+05", "(N) gravity          ( ) Gvn Constant",
      "(N) Coordinates      (*) Gvn Vector",  "(N) Time             (*) Gvn Scalar"};
  EXPECT_EQ(qtest::xm_list_items(Var_avail_list), want);

  // Equal to area's value, so area now counts as undefined. This shows only in the last check,
  // since area has no server number on case 1 and drops out of the list by case.
  Undefined = 101325.0f;
  Var_listbycase = 1;
  Case_num = 1;
  var_avlvlist_updt();
  // No element-based row is on case 1, yet the "(N)" marks stay: they depend on the whole table,
  // not on the rows listed.
  EXPECT_EQ(qtest::xm_list_items(Var_avail_list),
            (std::vector<std::string>{"(N) temperature      (*) Gvn Scalar",
                                      "(N) velocity         (*) Gvn Vector",
                                      "(N) Coordinates      (*) Gvn Vector",
                                      "(N) Time             (*) Gvn Scalar"}));

  // Without an element-based row the names carry no mark.
  Var_listbycase = 0;
  rows_[1].order = rows_[3].order = 4;
  var_element_variables_check();
  var_avlvlist_updt();
  EXPECT_EQ(qtest::xm_list_items(Var_avail_list)[4], "area                 (*) Gvn Undefined");
}

// Pressure, stress and gravity are missing because they are inactive; Time is active but still
// left out.
TEST_F(VarLists, ActiveListHoldsActiveNamesButTime) {
  var_actvlist_updt();
  EXPECT_EQ(qtest::xm_list_items(Var_create_actvvarlist),
            (std::vector<std::string>{"temperature", "velocity", "area", "Coordinates"}));
}

// The list widgets exist here, so it is the null dialog alone that keeps both updates from adding
// items.
TEST_F(VarLists, NoEditorNoFilling) {
  Variables_dialog = nullptr;
  var_avlvlist_updt();
  var_actvlist_updt();
  EXPECT_TRUE(qtest::xm_list_items(Var_avail_list).empty());
  EXPECT_TRUE(qtest::xm_list_items(Var_create_actvvarlist).empty());
}

// List positions count from 1 and table rows from 0, so position 3 gives row 2. One selected
// position is answered through single, while several come back in an array the caller frees.
TEST_F(VarLists, SelectedPositionsBecomeRowsAndBack) {
  var_avlvlist_updt();
  XmListSelectPos(Var_avail_list, 3, False);
  int single = -1, *several = nullptr, count = 0;
  EXPECT_EQ(var_index_from_list(0, 5, 0, &single, &several, &count), 1);
  EXPECT_EQ(single, 2);
  EXPECT_EQ(several, nullptr);
  XmListSelectPos(Var_avail_list, 5, False);
  EXPECT_EQ(var_index_from_list(0, 5, 0, &single, &several, &count), 2);
  ASSERT_NE(several, nullptr);
  EXPECT_EQ(std::vector<int>(several, several + 2), (std::vector<int>{2, 4}));
  free(several);
  // A position the kind does not reach fails the whole answer.
  EXPECT_EQ(var_index_from_list(0, 3, 0, &single, &several, &count), -1);
  EXPECT_EQ(count, 0);
  // A list that does not exist.
  EXPECT_EQ(var_index_from_list(1, 3, 0, &single, &several, &count), -1);

  // The list still holds positions 3 and 5 from above, which would spoil the count of one expected
  // below.
  XmListDeselectAllItems(Var_avail_list);
  // Returns the row it selected: row 3, stress, which sits at position 4.
  EXPECT_EQ(var_select_in_list(0, 3, 5, 0, 0), 3);
  int *pos = nullptr, n = 0;
  ASSERT_TRUE(XmListGetSelectedPos(Var_avail_list, &pos, &n));
  EXPECT_EQ(n, 1);
  EXPECT_EQ(pos[0], 4);
  XtFree(reinterpret_cast<char *>(pos));
  // A row equal to the table size is one past the end and gives 0, not the -1 of the refusals
  // below.
  EXPECT_EQ(var_select_in_list(0, Var_avail_cnt, 5, 0, 0), 0);
  EXPECT_EQ(var_select_in_list(0, 3, 3, 0, 0), -1);  // stress is no constant
  EXPECT_EQ(var_select_in_list(2, 0, 5, 0, 0), -1);  // not a selectable list code
}

TEST_F(VarLists, PanelListKeepsItsSelectionAcrossARefill) {
  Interact_area_current = 0;
  var_mainlist_updt();
  // Stress and both constants do not belong to this kind, so panel positions differ from table
  // rows: Coordinates is position 4 here but row 6 in the table.
  const std::vector<std::string> want = {"(N) temperature", "(E) pressure", "(N) velocity",
                                         "(N) Coordinates", "(N) Time"};
  ASSERT_EQ(qtest::xm_list_items(panel_list_), want);
  XmListSelectPos(panel_list_, 2, False);
  XmListSelectPos(panel_list_, 3, False);
  // pressure becomes active: the list is filled again and the selected
  // names are selected again, without their callbacks.
  rows_[1].active = 1;
  var_mainlist_updt();
  // The text is unchanged because panel rows carry no active mark.
  ASSERT_EQ(qtest::xm_list_items(panel_list_), want);
  int *pos = nullptr, n = 0;
  ASSERT_TRUE(XmListGetSelectedPos(panel_list_, &pos, &n));
  EXPECT_EQ(std::vector<int>(pos, pos + n), (std::vector<int>{2, 3}));
  XtFree(reinterpret_cast<char *>(pos));
  XmListDeselectAllItems(panel_list_);
  XmListSelectPos(panel_list_, 4, False);
  var_mainlist_updt();
  ASSERT_TRUE(XmListGetSelectedPos(panel_list_, &pos, &n));
  EXPECT_EQ(std::vector<int>(pos, pos + n), (std::vector<int>{4}));
  XtFree(reinterpret_cast<char *>(pos));

  // An active-only kind shows nothing in a panel list.
  Main_var_liststype[0] = 10;
  var_mainlist_updt();
  EXPECT_TRUE(qtest::xm_list_items(panel_list_).empty());
}

// An option menu of variables, as the dialogs build theirs.
struct VarMenu {
  Dyn_option_menu_rec rec = {};
  // Uses EXPECT because a constructor cannot use the ASSERT macros, which return from the
  // function.
  explicit VarMenu(Widget parent) {
    EXPECT_EQ(XtarvCreateDynMenuInfo("TestVarMenu", Optmenu_def_none, 1, &rec.rows), 1);
    rec.rows[0].callback = nullptr;
    rec.count = 1;
    rec.optmenu = XtarvCreateOptionMenu(parent, "TestVarMenu", "Variable", nullptr, 0, rec.rows,
                                        1, 0);
    XtManageChild(rec.optmenu);
    rec.rebuild = 1;
  }
  // Counts only managed entries, since an unmanaged one may remain in rows without being visible
  // to the user.
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (int k = 0; k < rec.count; k++)
      if (XtIsManaged(rec.rows[k].widget)) out.push_back(rec.rows[k].label);
    return out;
  }
  std::vector<intptr_t> values() const {
    std::vector<intptr_t> out;
    for (int k = 0; k < rec.count; k++)
      if (XtIsManaged(rec.rows[k].widget)) out.push_back((intptr_t)rec.rows[k].client_data);
    return out;
  }
  int shown() const { return XtarvOptionMenuCurrentState(rec.optmenu, rec.rows); }
};

TEST_F(VarLists, ModeTwoMenuEndsWithNoneCarrying1003) {
  VarMenu m(form_);
  // Marks kind 10 as changed; the reset is expected to clear both this flag and rebuild.
  Data_actvar_modified[10] = 1;
  // kind 10: active scalars, vectors, Coordinates and Time
  EXPECT_EQ(var_actvar_reset_windep("TestVarMenu", 0, 4, 1, &m.rec, 10, 2), 2);
  EXPECT_EQ(m.labels(), (std::vector<std::string>{"temperature", "velocity", "Coordinates",
                                                  "Time", "None"}));
  // Entries carry their place in the menu, not their table row. Velocity, asked for by id 4 and
  // type 1, is entry 1, while the call above returned its table row, 2.
  EXPECT_EQ(m.values(), (std::vector<intptr_t>{0, 1, 2, 3, VAR_MENU_NONE}));
  EXPECT_EQ(m.shown(), 1);
  EXPECT_EQ(m.rec.rebuild, 0);
  EXPECT_EQ(Data_actvar_modified[10], 0);
  // An inactive variable is not shown: -1 and the first entry.
  EXPECT_EQ(var_actvar_reset_windep("TestVarMenu", 0, 3, 0, &m.rec, 10, 2), -1);
  EXPECT_EQ(m.shown(), 0);
}

TEST_F(VarLists, Mode1000MenuHasNoneOnlyWhenTheKindIsEmpty) {
  VarMenu m(form_);
  // Temperature is the only active variable of kind 0 here, so the menu has one entry and no
  // "None".
  EXPECT_EQ(var_actvar_reset_windep("TestVarMenu", 0, 2, 0, &m.rec, 0, 1000), 0);
  EXPECT_EQ(m.labels(), (std::vector<std::string>{"temperature"}));
  EXPECT_EQ(m.values(), (std::vector<intptr_t>{0}));

  VarMenu empty(form_);
  // Stress, id 5 and type 4, is inactive, and nothing else fits kind 8. The menu falls back to
  // "None" and the call returns -1.
  EXPECT_EQ(var_actvar_reset_windep("TestVarMenu", 0, 5, 4, &empty.rec, 8, 1000), -1);
  EXPECT_EQ(empty.labels(), (std::vector<std::string>{"None"}));
  EXPECT_EQ(empty.values(), (std::vector<intptr_t>{VAR_MENU_NONE}));
}

TEST_F(VarLists, SelectionBlockIsRecordedOncePerKey) {
  // The block lists names in the order given, velocity before temperature, not in table order.
  const int rows[] = {2, 0};
  const std::string block =
      "variables: select_varname_begin\nvelocity\ntemperature\nvariables: select_varname_end\n";
  // Forgets the last key, so that one left by an earlier test cannot suppress the first block.
  var_rec_selvarnames(0, nullptr, -1);
  std::string lines = qtest::recorded_lines([&] {
    var_rec_selvarnames(2, rows, 40);
    // Would name only temperature, but the key decides, not the rows, so a changed selection under
    // key 40 writes nothing.
    var_rec_selvarnames(1, rows + 1, 40);  // same key: nothing
  });
  EXPECT_EQ(lines, block);
  // Key 41 is new and writes a block. Forgetting it in between lets the same key write a second
  // one.
  lines = qtest::recorded_lines([&] {
    var_rec_selvarnames(2, rows, 41);
    var_rec_selvarnames(0, nullptr, -1);
    var_rec_selvarnames(2, rows, 41);
  });
  EXPECT_EQ(lines, block + block);
  var_rec_selvarnames(0, nullptr, -1);
}

TEST_F(VarLists, SelectionBlockGoesIntoTheSessionRecord) {
  qtest::TempDir dir("qvarsession");
  const char *old = getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards old only
  // tells whether the variable was set at all.
  const std::string keep_tmp = old ? old : "";
  // Set before the first recorded line, which is when the session record is created, so the file
  // lands in the test's own directory.
  setenv("TMPDIR", dir.path().c_str(), 1);
  const int keep_backup = Recrdr_backup, keep_rec = Recrdr;
  // The session record an earlier test of the process opened is put aside:
  // this one starts a record of its own, as the first recorded line of a run does.
  FILE *const keep_file = Cmd_backupfile;
  char *const keep_name = Cmd_backupfilename;
  Cmd_backupfile = nullptr;
  Cmd_backupfilename = nullptr;
  Recrdr_backup = 1;
  Recrdr = 1;
  const int rows[] = {3};
  var_rec_selvarnames(0, nullptr, -1);
  var_rec_selvarnames(1, rows, 12);
  var_rec_selvarnames(1, rows, 12);
  ASSERT_NE(Cmd_backupfilename, nullptr);
  // The record is still open and buffered, so it must be flushed before it is read by name.
  fflush(Cmd_backupfile);
  // Two calls with key 12 leave one block, after the version line that opens a new record.
  EXPECT_EQ(qtest::read_file(Cmd_backupfilename),
            "VERSION 7.10\nvariables: select_varname_begin\nstress\n"
            "variables: select_varname_end\n");
  // This test's own file is closed, removed and its name freed before the saved pointers return,
  // otherwise the handle and the name would be lost.
  fclose(Cmd_backupfile);
  Cmd_backupfile = nullptr;
  unlink(Cmd_backupfilename);
  free(Cmd_backupfilename);
  Cmd_backupfile = keep_file;
  Cmd_backupfilename = keep_name;
  Recrdr_backup = keep_backup;
  Recrdr = keep_rec;
  var_rec_selvarnames(0, nullptr, -1);
  if (old) setenv("TMPDIR", keep_tmp.c_str(), 1);
  else unsetenv("TMPDIR");
}

// Each case pairs a list position with an argument code and expects either 1 without a message or
// -1 with one. Temperature is a node-based scalar, so code 17 refuses it while code 16 takes it.
TEST_F(VarLists, CalculatorPicksAreCheckedByTheArgument) {
  var_actvlist_updt();  // temperature, velocity, area, Coordinates
  struct Case {
    int position;  // 0 none selected
    int code;
    int result;
    const char *error;
  } cases[] = {{0, 10, 1, ""},
               {0, 6, -1, "Please select a variable of the specified type."},
               {1, 5, -1, "Please select a Vector variable."},
               {2, 6, -1, "Please select a Scalar variable."},
               {1, 17, -1, "Please select an element based Scalar or a Vector variable."},
               {1, 16, 1, ""},
               {2, 5, 1, ""}};
  for (const Case &c : cases) {
    XmListDeselectAllItems(Var_create_actvvarlist);
    if (c.position) XmListSelectPos(Var_create_actvvarlist, c.position, False);
    // Discards any message left from before, so the one read after the call belongs to this case.
    qtest::xt_take_error();
    EXPECT_EQ(var_select_actvar(c.code), c.result) << c.position << " " << c.code;
    const std::string err = qtest::xt_take_error();
    if (c.error[0]) {
      EXPECT_NE(err.find(c.error), std::string::npos) << err;
    } else {
      EXPECT_EQ(err, "");
    }
    // An accepted pick also clears the selection. Case {0, 10} is skipped, as nothing was selected
    // there.
    if (c.result == 1 && c.position) {
      int *pos = nullptr, n = 0;
      EXPECT_FALSE(XmListGetSelectedPos(Var_create_actvvarlist, &pos, &n) && n > 0);
    }
  }
}

}  // namespace
