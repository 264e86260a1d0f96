// The variables of the mixed-element legacy-VTK model as the real stand-in
// server offers them: the table gathered from it, the available list's rows
// in the client's main window, and the values of an activated variable in
// the part arrays, compared with the file read here on its own.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/part_table.h"
#include "model_window_test.h"
#include "parts/read_bkup.h"
#include "ui/interf_init.h"
#include "variables/ui/variables_windep.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"
#include "xm_lists.h"

namespace {

// The points and the per-node temperature of the ASCII file.
struct File_nodes {
  std::vector<float> xyz;
  std::vector<float> temperature;
};

File_nodes read_file_nodes(const std::string &path) {
  std::ifstream in(path);
  File_nodes f;
  std::string word;
  while (in >> word) {
    if (word == "POINTS") {
      int n = 0;
      std::string type;
      in >> n >> type;
      f.xyz.resize((size_t)n * 3);
      for (float &x : f.xyz) in >> x;
    } else if (word == "SCALARS") {
      std::string name, type, rest;
      in >> name >> type;
      if (name != "temperature") continue;
      std::getline(in, rest);           // the component count
      std::getline(in, rest);           // LOOKUP_TABLE default
      f.temperature.resize(f.xyz.size() / 3);
      for (float &t : f.temperature) in >> t;
    }
  }
  return f;
}

class VariablesModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    keep_rows_ = Variables;
    keep_cnt_ = Var_avail_cnt;
    fresh_table();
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
    fresh_table();
    Variables = keep_rows_;
    Var_avail_cnt = keep_cnt_;
    qtest::ModelWindowTest::TearDown();
  }
  void fresh_table() { qtest::variables_as_started(keep_rows_); }

  Widget form_ = nullptr, keep_list_ = nullptr, keep_dialog_ = nullptr;
  Variable_rec *keep_rows_ = nullptr;
  int keep_cnt_ = 0;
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

// Activates temperature and compares every node of every part with the
// point of the file at the same place; the variable's id.
int activated_temperature_matches(const std::string &file_name) {
  const File_nodes file = read_file_nodes(qtest::test_data() + file_name);
  EXPECT_EQ(file.temperature.size() * 3, file.xyz.size());
  EXPECT_GE(cmd_process("variables: activate temperature"), 0);
  const int r = varindx_by_name("temperature");
  if (r < 0 || !Variables[r].active) {
    ADD_FAILURE() << "temperature not active";
    return -1;
  }
  const int id = Variables[r].id;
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
      for (size_t q = 0; q < file.temperature.size() && match < 0; q++)
        if (std::fabs(file.xyz[q * 3] - p->coords[k][0]) < 1e-6f &&
            std::fabs(file.xyz[q * 3 + 1] - p->coords[k][1]) < 1e-6f &&
            std::fabs(file.xyz[q * 3 + 2] - p->coords[k][2]) < 1e-6f)
          match = (int)q;
      EXPECT_GE(match, 0) << "node " << k;
      if (match >= 0) {
        EXPECT_EQ(p->scalars[id][k - 1], file.temperature[(size_t)match]) << "node " << k;
      }
      checked++;
    }
  }
  EXPECT_GE(checked, (int)file.temperature.size()) << "every point of the file seen";
  return id;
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

}  // namespace
