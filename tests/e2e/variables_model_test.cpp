// The variables of the mixed-element legacy-VTK model as the real stand-in
// server offers them: the table gathered from it, the available list's rows
// in the client's main window, and the values of an activated variable in
// the part arrays, compared with the file read here on its own.  On the
// numbered series, the time line's steps bring each step's values into the
// arrays and give a palette whose variable had no range one; removing the
// last case takes every palette with it.  A variable computed on the plate
// series, whose geometry changes from step to step, holds at every step the
// values worked out from that step's own nodes.  In the calculator of the
// variables section, an unnamed constant's value stays in the field.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "anim/timeset.h"
#include "model/case_files.h"
#include "app/ui/detail_editor.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "model/palette.h"
#include "fresh_variables.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "palette/ui/fncedt_section.h"
#include "model_window_test.h"
#include "parts/part_apply.h"
#include "parts/read_bkup.h"
#include "ui/interf_init.h"
#include "ui/mainwin_state.h"
#include "ui/window_codes.h"
#include "variables/ui/variables_windep.h"
#include "variables/var_time.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"
#include "vtk_ascii.h"
#include "xm_lists.h"
#include "window_survey.h"
#include "xt_shell.h"

namespace {

// The points and the per-node values of one scalar of the ASCII file, read
// in the server's precision.
qtest::Vtk_ascii<float> read_file_nodes(const std::string &path,
                                        const std::string &scalar = "temperature") {
  return qtest::read_vtk_ascii<float>(path, scalar);
}

using qtest::forget_time_line;

class VariablesModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    variables_.keep();
    // The time line and the table, as a read makes them.
    ASSERT_NE(get_time_steps(1), -1);
    ASSERT_EQ(get_the_results(), 1);
    form_ = XtVaCreateWidget("varModelForm", xmRowColumnWidgetClass, Main_intf[0], nullptr);
    keep_list_ = Var_avail_list;
    Var_avail_list = XmCreateScrolledList(form_, const_cast<char *>("VarAvailList"), nullptr, 0);
    XtManageChild(Var_avail_list);
    keep_dialog_ = Variables_dialog;
    Variables_dialog = form_;
  }
  void TearDown() override {
    if (form_) {
      Var_avail_list = keep_list_;
      Variables_dialog = keep_dialog_;
      XtDestroyWidget(form_);
    }
    variables_.restore();
    forget_time_line();
    qtest::ModelWindowTest::TearDown();
  }

  Widget form_ = nullptr, keep_list_ = nullptr, keep_dialog_ = nullptr;
  qtest::Variables_kept variables_;
};

TEST_F(VariablesModel, TheAvailableListShowsTheModelsVariables) {
  var_avlvlist_updt();
  const std::vector<std::string> items = qtest::xm_list_items(Var_avail_list);
  // The file's scalars, vector and tensor, the modulus and argument the
  // server derives from its complex field, its constant, then Coordinates
  // and Time; node- and element-based names marked.
  const std::vector<std::string> want = {
      "(N) temperature      ( ) Gvn Scalar", "(E) pressure         ( ) Gvn Scalar",
      "(N) harmonic_mod     ( ) Cmp Scalar", "(N) harmonic_arg     ( ) Cmp Scalar",
      "(N) velocity         ( ) Gvn Vector", "(N) harmonic         ( ) Gvn Complex Scalar",
      "(E) stress           ( ) Gvn Tensor", "(N) load_factor      ( ) Gvn Constant",
      "(N) Coordinates      (*) Gvn Vector", "(N) Time             (*) Gvn Scalar"};
  EXPECT_EQ(items, want);
  EXPECT_EQ(Element_variables_exist, 1);

  // An activated constant shows its value, fetched from the server.
  EXPECT_GE(cmd_process("variables: activate load_factor"), 0);
  var_avlvlist_updt();
  const std::vector<std::string> after = qtest::xm_list_items(Var_avail_list);
  EXPECT_NE(std::find(after.begin(), after.end(), "(N) load_factor      (*) Gvn   1.0000e+00"),
            after.end());
}

// Compares temperature at every node of every part with the point of the
// file at the same place.  Values are held by node number, as the
// coordinates are.
void temperature_matches(const std::string &file_name, int id) {
  const auto file = read_file_nodes(qtest::test_data() + file_name);
  EXPECT_EQ(file.scalar.size() * 3, file.xyz.size());
  int checked = 0;
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (p->group || p->node_count == 0) continue;
    SCOPED_TRACE(p->name);
    if (!p->scalars[id]) {
      ADD_FAILURE() << "no values";
      continue;
    }
    for (int k = 1; k <= p->node_count; k++) {
      int match = -1;
      for (size_t q = 0; q < file.scalar.size() && match < 0; q++)
        if (std::fabs(file.xyz[q * 3] - p->coords[k][0]) < 1e-6f &&
            std::fabs(file.xyz[q * 3 + 1] - p->coords[k][1]) < 1e-6f &&
            std::fabs(file.xyz[q * 3 + 2] - p->coords[k][2]) < 1e-6f)
          match = (int)q;
      EXPECT_GE(match, 0) << "node " << k;
      if (match >= 0) {
        EXPECT_EQ(p->scalars[id][k], file.scalar[(size_t)match]) << "node " << k;
      }
      checked++;
    }
  }
  // The parts go to the client in their border representation: the apex
  // that the pyramids and tetrahedra share, inside them, is on none of its
  // faces; every other point of the file is seen.
  const int inside = 1;
  EXPECT_GE(checked, (int)file.scalar.size() - inside) << "every point of a border seen";
}

// Activates temperature and compares its values with the file's; the
// variable's id.
int activated_temperature_matches(const std::string &file_name) {
  EXPECT_GE(cmd_process("variables: activate temperature"), 0);
  const int r = varindx_by_name("temperature");
  if (r < 0 || !Variables[r].active) {
    ADD_FAILURE() << "temperature not active";
    return -1;
  }
  temperature_matches(file_name, Variables[r].id);
  return Variables[r].id;
}

// Makes a step of the time line current as the "solution_time:" lines do;
// false when a line failed.
bool go_to_step(int step) {
  const std::string lines[] = {"solution_time: show_as step",
                               "solution_time: current_step " + std::to_string(step),
                               "solution_time: update_to_current"};
  if (step < 0 || step >= Time_tot_steps) {
    ADD_FAILURE() << "no step " << step << " in a time line of " << Time_tot_steps;
    return false;
  }
  for (const std::string &l : lines) {
    Command_proc_err = 0;
    if (cmd_process(l.c_str()) < 0 || Command_proc_err) {
      ADD_FAILURE() << l;
      return false;
    }
  }
  EXPECT_EQ(Current_time, Time_steps[step][1]) << "the step's time made current";
  return Current_time == Time_steps[step][1];
}

TEST_F(VariablesModel, ActivatedTemperatureHoldsTheFilesValuesAtEveryNode) {
  const int id = activated_temperature_matches("/vtk/mixed.vtk");
  ASSERT_GE(id, 0);

  // Deactivated, the arrays are gone and the row is inactive again.
  EXPECT_GE(cmd_process("variables: deactivate temperature"), 0);
  EXPECT_EQ(Variables[varindx_by_name("temperature")].active, 0);
  for (int i = 0; i < Num_p_loaded; i++)
    if (!parts[i]->group) {
      EXPECT_EQ(parts[i]->scalars[id], nullptr);
    }
}

// The numbered series at the step the server starts at: its first file.
class VariablesSeries : public VariablesModel {
 protected:
  VariablesSeries() { data_file_ = "/vtk/series/mixed_0000.vtk"; }
};

TEST_F(VariablesSeries, ActivatedTemperatureHoldsTheFirstStepsValues) {
  EXPECT_GE(activated_temperature_matches("/vtk/series/mixed_0000.vtk"), 0);
}

TEST_F(VariablesSeries, EachStepOfTheTimeLineBringsItsFilesValues) {
  ASSERT_TRUE(go_to_step(0));
  const int id = activated_temperature_matches("/vtk/series/mixed_0000.vtk");
  ASSERT_GE(id, 0);
  // Forward, by more than one, back, and to the last step.
  for (int step : {2, 3, 1, 4}) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(go_to_step(step));
    char name[64];
    snprintf(name, sizeof name, "/vtk/series/mixed_%04d.vtk", step);
    temperature_matches(name, id);
  }
}

// The plate series, whose height is 0 everywhere at its first step and
// spreads at the later ones.
class VariablesMoving : public VariablesModel {
 protected:
  VariablesMoving() { data_file_ = "/vtk/moving/moving_0000.vtk"; }
};

// The smallest and largest of a scalar of the file.
std::pair<float, float> file_range(const std::string &file_name, const std::string &scalar) {
  const auto f = read_file_nodes(qtest::test_data() + file_name, scalar);
  if (f.scalar.empty()) return {0.0f, 0.0f};
  const auto mm = std::minmax_element(f.scalar.begin(), f.scalar.end());
  return {*mm.first, *mm.second};
}

TEST_F(VariablesMoving, APaletteWithoutARangeTakesTheRangeOfALaterStep) {
  ASSERT_TRUE(go_to_step(0));
  ASSERT_GE(cmd_process("variables: activate height"), 0);
  const int r = varindx_by_name("height");
  ASSERT_GE(r, 0);
  ASSERT_EQ(Variables[r].active, 1);
  const int key = Variables[r].palette_id;
  Palette_rec *p = nullptr;
  ASSERT_EQ(find_palette(key, 0, &p), 1);
  const std::pair<float, float> first = file_range("/vtk/moving/moving_0000.vtk", "height");
  ASSERT_EQ(first.first, first.second) << "the fixture's first step has one height";
  EXPECT_EQ(p->initialized, 0) << "no range to spread over";
  const std::vector<float> placeholders(p->values, p->values + p->levels);

  // A step with one height still leaves it waiting; a step with a range
  // spreads it, and a later step keeps that spread.
  struct {
    int step;
    const char *file;
    int initialized;
    bool spread_over_file;  // the levels run over that file's range
  } steps[] = {{0, "/vtk/moving/moving_0000.vtk", 0, false},
               {2, "/vtk/moving/moving_0002.vtk", 1, true},
               {3, "/vtk/moving/moving_0002.vtk", 1, true}};
  for (const auto &s : steps) {
    SCOPED_TRACE(s.step);
    ASSERT_TRUE(go_to_step(s.step));
    ASSERT_EQ(find_palette(key, 0, &p), 1);
    EXPECT_EQ(p->initialized, s.initialized);
    if (!s.spread_over_file) {
      EXPECT_EQ(std::vector<float>(p->values, p->values + p->levels), placeholders);
      continue;
    }
    const std::pair<float, float> range = file_range(s.file, "height");
    EXPECT_FLOAT_EQ(p->values[0], range.first);
    EXPECT_FLOAT_EQ(p->values[p->levels - 1], range.second);
  }
}

// The plate series as a read leaves it: the server told the client that
// its geometry changes (the fixture's server read the series at its start,
// so the client is told here), and a time change brings new coordinates.
class VariablesMovingGeometry : public VariablesMoving {
 protected:
  void SetUp() override {
    VariablesMoving::SetUp();
    if (HasFatalFailure()) return;
    Geom_change[Case_num] = 1;
  }
  void TearDown() override {
    Geom_change[Case_num] = 0;
    cmd_part_selection_set(0, nullptr);
    VariablesMoving::TearDown();
  }
};

// At step s the plate is z = a x over 0 <= x, y <= 2 with a = s / 4, and
// its height is z at every node.  So h2 = height*2 + 1 is 2z + 1 at every
// node of the step's plate, and its highest node gives 4a + 1.  The steps
// are visited so that the first is dropped from the stand-in's cache of
// three and read again: its values are made again on its own plate.
TEST_F(VariablesMovingGeometry, AComputedVariableFollowsEachStepsOwnNodes) {
  ASSERT_TRUE(go_to_step(0));
  std::vector<int> all;
  for (int i = 0; i < Num_p_loaded; i++)
    if (!parts[i]->group) all.push_back(parts[i]->number);
  cmd_part_selection_set((int)all.size(), all.data());
  Command_proc_err = 0;
  ASSERT_GE(cmd_process("variables: evaluate h2 = height*2 + 1"), 0);
  ASSERT_EQ(Command_proc_err, 0);
  const int r = varindx_by_name("h2");
  ASSERT_GE(r, 0);
  const int id = Variables[r].id;
  const struct {
    int step;
    float slope, plate_top;
  } steps[] = {{0, 0, 1}, {2, 0.5f, 3}, {1, 0.25f, 2}, {3, 0.75f, 4}, {0, 0, 1}, {2, 0.5f, 3}};
  for (const auto &s : steps) {
    SCOPED_TRACE("step " + std::to_string(s.step));
    ASSERT_TRUE(go_to_step(s.step));
    const Part_rec *p = nullptr;
    for (int i = 0; i < Num_p_loaded; i++)
      if (std::string(parts[i]->name) == "Plate") p = parts[i];
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->node_count, 9);
    ASSERT_TRUE(p->scalars && p->scalars[id]);
    float top = -1;
    for (int k = 1; k <= p->node_count; k++) {
      const float *xyz = p->coords[k];
      EXPECT_NEAR(xyz[2], s.slope * xyz[0], 1e-6) << "node " << k << " of the step's plate";
      const float v = p->scalars[id][k];
      EXPECT_NEAR(v, 2 * xyz[2] + 1, 1e-5) << "node " << k;
      top = std::max(top, v);
    }
    EXPECT_NEAR(top, s.plate_top, 1e-5);
  }
}

TEST_F(VariablesSeries, ReplacingTheLastCaseTakesEveryPalette) {
  ASSERT_GE(activated_temperature_matches("/vtk/series/mixed_0000.vtk"), 0);
  const int key = Variables[varindx_by_name("temperature")].palette_id;
  Palette_rec *p = nullptr;
  ASSERT_EQ(find_palette(key, 0, &p), 1);
  ASSERT_NE(Colorpal, nullptr);
  Command_proc_err = 0;
  ASSERT_GT(cmd_process("case: replace 'Case 1' 'Empty'"), 0);
  EXPECT_EQ(Command_proc_err, 0);
  EXPECT_EQ(Colorpal, nullptr) << "Coordinates, Time and temperature palettes all gone";
  EXPECT_EQ(find_palette(key, 0, &p), -1);
  EXPECT_EQ(Variables, nullptr);
  EXPECT_EQ(Var_avail_cnt, 0);
}

}  // namespace

namespace {

// The variables section of the Feature Detail Editor on the model read by
// the real stand-in server, with the hex block selected in the main part
// list: what the calculator's fields show after Evaluate.
class VariablesCalculatorModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    variables_.keep();
    ASSERT_NE(get_time_steps(1), -1);
    ASSERT_EQ(get_the_results(), 1);
    mainprt_list_refresh();
  }
  void TearDown() override {
    if (Var_create_wrkexp) XmTextSetString(Var_create_wrkexp, const_cast<char *>(""));
    if (Detaileditor_dialog) XtUnmanageChild(Detaileditor_dialog);
    if (Main_part_list) XmListDeselectAllItems(Main_part_list);
    mainprt_list_select(0);
    variables_.restore();
    forget_time_line();
    qtest::ModelWindowTest::TearDown();
  }
  // Selects the part of that description alone in the main part list.
  static void select_part(const char *description) {
    const std::vector<std::string> items = qtest::xm_list_items(Main_part_list);
    XmListDeselectAllItems(Main_part_list);
    for (size_t k = 0; k < items.size(); k++)
      if (items[k].find(description) != std::string::npos) {
        XmListSelectPos(Main_part_list, (int)k + 1, False);
        mainprt_list_select(1);
        return;
      }
    ADD_FAILURE() << description << " is not in the main part list";
  }
  static std::string field_text(Widget w) {
    char *t = XmTextGetString(w);
    std::string s = t ? t : "";
    XtFree(t);
    return s;
  }
  qtest::Variables_kept variables_;
};

// The palette section of the variables editor shows an empty, readable
// face until an active variable is picked: no black drawing windows and no
// made-up range, with nothing picked or an inactive variable picked; an
// active one fills the range and draws its histogram.
TEST_F(VariablesCalculatorModel, ThePaletteSectionIsEmptyUntilAnActiveVariableIsPicked) {
  ASSERT_GE(cmd_process("variables: activate temperature"), 0);
  ASSERT_EQ(detedit_manage(2, 0), 1);  // the "Variables" row, which holds the palette section
  ASSERT_TRUE(qtest::inproc_wait_for([] {
    return qtest::shell_viewable(Variables_dialog) && qtest::widget_should_show(Var_sumpalinfo_frame);
  }));
  ASSERT_NE(Funxhistwidget, nullptr);
  ASSERT_NE(Funxwidget, nullptr);
  auto pick = [](const char *name) {
    XmListDeselectAllItems(Var_avail_list);
    if (name) {
      ASSERT_GE(var_select_in_list(0, varindx_by_name(name), 5, Var_listbycase, 0), 0) << name;
    }
    var_avail_select(1);
  };
  auto black_shown = [](Widget w) { return qtest::screen_colours(w).count(0x000000) > 0; };
  const int pressure = varindx_by_name("pressure");
  ASSERT_GE(pressure, 0);
  ASSERT_EQ(Variables[pressure].active, 0);
  for (const char *name : {(const char *)nullptr, "pressure"}) {
    SCOPED_TRACE(name ? name : "nothing picked");
    pick(name);
    qtest::inproc_wait_for([&] { return !black_shown(Funxhistwidget) && !black_shown(Funxwidget); });
    EXPECT_FALSE(black_shown(Funxhistwidget)) << "a black histogram window";
    EXPECT_FALSE(black_shown(Funxwidget)) << "a black legend window";
    EXPECT_EQ(qtest::xt_label_text(Fncedt_min_lbl), "Min=");
    EXPECT_EQ(qtest::xt_label_text(Fncedt_max_lbl), "Max=");
  }
  pick("temperature");
  EXPECT_TRUE(qtest::inproc_wait_for([&] { return black_shown(Funxhistwidget); }))
      << "the histogram is not drawn";
  EXPECT_EQ(qtest::xt_label_text(Fncedt_min_lbl).rfind("Min=", 0), 0u);
  EXPECT_GT(qtest::xt_label_text(Fncedt_min_lbl).size(), 5u) << "no range";
  pick(nullptr);
}

TEST_F(VariablesCalculatorModel, AnUnnamedConstantStaysInTheFieldWithItsValue) {
  // The largest temperature over the hex block's nodes, from the file.
  const auto mesh = qtest::read_vtk_ascii<float>(qtest::test_data() + "/vtk/mixed.vtk",
                                                 "temperature");
  float want = -1e30f;
  for (size_t c = 0; c < mesh.cells.size(); c++)
    if (mesh.part[c] == 1)
      for (int v : mesh.cells[c]) want = std::max(want, mesh.scalar[(size_t)v]);
  ASSERT_GT(want, -1e30f);

  select_part("Hex block");
  ASSERT_EQ(detedit_manage(2, 1), 1);
  ASSERT_NE(Var_create_wrkexp, nullptr);
  ASSERT_NE(Var_eval_btn, nullptr);
  XmTextSetString(Var_create_newvname, const_cast<char *>(""));
  const char *expression = "Max(plist,temperature)";
  XmTextSetString(Var_create_wrkexp, const_cast<char *>(expression));
  qtest::xt_activate(Var_eval_btn);
  EXPECT_EQ(qtest::xt_take_error(), "");
  char shown[200];
  snprintf(shown, sizeof shown, "%s = %12.4e", expression, want);
  EXPECT_EQ(field_text(Var_create_wrkexp), shown);
}

}  // namespace
