// General functions computed by the real stand-in server on the mixed-element
// legacy-VTK model: the shell's area, the hex block's volume and the largest
// temperature, each compared with the value this test computes from the file
// on its own; and a named function that makes a new variable the server then
// offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model_case.h"
#include "parts/part_apply.h"
#include "anim/timeset.h"
#include "variables/var_calc_lib.h"
#include "variables/var_evaluate.h"
#include "variables/var_genfunc.h"
#include "variables/var_time.h"
#include "variables/variables.h"
#include "vtk_ascii.h"
#include "xt_shell.h"

namespace {

// The ASCII file: points, cells with their types and part numbers, and the
// node temperatures.
using Mesh = qtest::Vtk_ascii<double>;

struct P {
  double x, y, z;
};
P pt(const Mesh &m, int i) { return {m.xyz[3 * i], m.xyz[3 * i + 1], m.xyz[3 * i + 2]}; }
P sub(P a, P b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P cross(P a, P b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(P a, P b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double tet(const Mesh &m, int a, int b, int c, int d) {
  P o = pt(m, a);
  return std::fabs(dot(sub(pt(m, b), o), cross(sub(pt(m, c), o), sub(pt(m, d), o)))) / 6.0;
}

// Area of a planar polygon (fan from its first corner).
double polygon_area(const Mesh &m, const std::vector<int> &c) {
  double a = 0;
  for (size_t k = 1; k + 1 < c.size(); k++) {
    P n = cross(sub(pt(m, c[k]), pt(m, c[0])), sub(pt(m, c[k + 1]), pt(m, c[0])));
    a += std::sqrt(dot(n, n)) / 2.0;
  }
  return a;
}

// Volume of a hexahedron (six tetrahedra about a diagonal) or a wedge (three).
double cell_volume(const Mesh &m, const std::vector<int> &c, int type) {
  if (type == 12) {
    const int t[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                         {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
    double v = 0;
    for (auto &q : t) v += tet(m, c[q[0]], c[q[1]], c[q[2]], c[q[3]]);
    return v;
  }
  if (type == 13)
    return tet(m, c[0], c[1], c[2], c[5]) + tet(m, c[0], c[1], c[5], c[4]) +
           tet(m, c[0], c[4], c[5], c[3]);
  return 0;
}

class CalcFunctionsModel : public testing::Test {
 protected:
  void SetUp() override {
    // Messages and errors on the console, where the tests read them, even
    // when an earlier test of the process built the main window.
    kept_screen_ = screen_installed();
    screen_install(nullptr);
    // A constant goes into the calculator's working expression once an
    // earlier test built the variables dialog: here, as in a run without
    // it, into the message window.
    kept_calc_dialog_ = Var_calc_dialog_calls;
    Var_calc_dialog_calls = Var_calc_dialog_calls_rec{};
    variables_.keep();
    model_ = std::make_unique<qtest::ModelCase>(qtest::test_data() + "/vtk/mixed.vtk");
    ASSERT_TRUE(model_->ok());
    ASSERT_NE(get_time_steps(1), -1);
    ASSERT_EQ(get_the_results(), 1);
    mesh_ = qtest::read_vtk_ascii<double>(qtest::test_data() + "/vtk/mixed.vtk", "temperature");
  }
  void TearDown() override {
    cmd_part_selection_set(0, nullptr);
    model_.reset();
    variables_.restore();
    qtest::forget_time_line();
    Var_calc_dialog_calls = kept_calc_dialog_;
    screen_install(kept_screen_);
  }
  const Screen_ops *kept_screen_ = nullptr;
  Var_calc_dialog_calls_rec kept_calc_dialog_{};
  // Parses the call with the named part selected and runs it.
  int run(const char *text, const char *part, const char *name, float *result) {
    int number = return_partnum_given_description(part);
    EXPECT_GT(number, 0) << part;
    cmd_part_selection_set(1, &number);
    int row = var_checkfor_genfunc(text);
    EXPECT_GE(row, 0) << text;
    int np = 0, nparams = 0, *list = nullptr, *kinds = nullptr, *types = nullptr;
    float *values = nullptr;
    if (var_parse_gen_func(text, row, &np, &list, &nparams, &values, &kinds, &types, 1) != 1)
      return -100;
    int rc = do_func(Nvc_defs[row].code, name, np, list, nparams, kinds, values, -1, result);
    free(list);
    free(values);
    free(kinds);
    free(types);
    return rc;
  }
  std::unique_ptr<qtest::ModelCase> model_;
  Mesh mesh_;
  qtest::Variables_kept variables_;
};

TEST_F(CalcFunctionsModel, ConstantsMatchTheFile) {
  ASSERT_EQ(mesh_.part.size(), mesh_.cells.size());
  double area = 0, volume = 0, tmax = -1e30;
  for (size_t c = 0; c < mesh_.cells.size(); c++) {
    if (mesh_.part[c] == 3) area += polygon_area(mesh_, mesh_.cells[c]);
    if (mesh_.part[c] == 1) volume += cell_volume(mesh_, mesh_.cells[c], mesh_.types[c]);
  }
  for (double t : mesh_.scalar) tmax = std::max(tmax, t);
  struct Case {
    const char *text, *part;
    double want;
  } cases[] = {{"Area(plist)", "Shell", area},
               {"Vol(plist)", "Hex block", volume},
               {"Max(allplist,temperature)", "Shell", tmax}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    float result = -1;
    EXPECT_EQ(run(c.text, c.part, nullptr, &result), CALC_CONSTANT_SHOWN);
    EXPECT_NEAR(result, c.want, 1e-4 * std::max(1.0, std::fabs(c.want)));
  }
  EXPECT_GT(area, 0);
  EXPECT_GT(volume, 0);
}

TEST_F(CalcFunctionsModel, ANamedFunctionMakesAVariableTheServerOffers) {
  float result = 0;
  EXPECT_EQ(run("Speed(plist, velocity)", "Hex block", "speed2", &result), CALC_OK);
  ASSERT_EQ(get_the_results(), 1);
  int r = varindx_by_name("speed2");
  ASSERT_GE(r, 0);
  EXPECT_EQ(Variables[r].type, 0);
  EXPECT_EQ(Variables[r].computed, 1);
  // A constant with a name: the result 0, the value still reported.
  EXPECT_EQ(run("Min(plist,temperature)", "Hex block", "tmin", &result), CALC_OK);
  double tmin = 1e30;
  for (size_t c = 0; c < mesh_.cells.size(); c++)
    if (mesh_.part[c] == 1)
      for (int v : mesh_.cells[c]) tmin = std::min(tmin, mesh_.scalar[v]);
  EXPECT_NEAR(result, tmin, 1e-5);
}

// Lines of the "variables:" category with every part selected: a math
// expression makes an active variable whose values are those the test
// computes from the file; a general function makes one whose definition is
// kept; an unnamed constant is reported with its value.
TEST_F(CalcFunctionsModel, EvaluateLinesMakeActiveVariables) {
  std::vector<int> all;
  for (int i = 0; i < Num_p_loaded; i++)
    if (!parts[i]->group) all.push_back(parts[i]->number);
  cmd_part_selection_set((int)all.size(), all.data());
  ASSERT_GE(cmd_process("variables: evaluate t2 = temperature*2 + 1"), 0);
  int r = varindx_by_name("t2");
  ASSERT_GE(r, 0);
  EXPECT_EQ(Variables[r].active, 1);
  EXPECT_EQ(Variables[r].computed, 1);
  ASSERT_NE(Variables[r].expression, nullptr);
  EXPECT_STREQ(Variables[r].expression, "temperature*2 + 1");
  EXPECT_EQ(Variables[r].computed_part_cnt, (int)all.size());
  const int id = Variables[r].id;
  int checked = 0, held = 0;
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (p->group || p->node_count == 0) continue;
    ASSERT_NE(p->scalars[id], nullptr) << p->name;
    held += p->node_count;
    for (int k = 1; k <= p->node_count; k++) {
      for (size_t q = 0; q < mesh_.scalar.size(); q++) {
        if (std::fabs(mesh_.xyz[q * 3] - p->coords[k][0]) > 1e-6 ||
            std::fabs(mesh_.xyz[q * 3 + 1] - p->coords[k][1]) > 1e-6 ||
            std::fabs(mesh_.xyz[q * 3 + 2] - p->coords[k][2]) > 1e-6)
          continue;
        EXPECT_NEAR(p->scalars[id][k], 2 * mesh_.scalar[q] + 1, 1e-5) << p->name << k;
        checked++;
        break;
      }
    }
  }
  // Every node the parts hold (a border holds only its faces' nodes) is a
  // node of the file with the value computed from it.
  EXPECT_GT(held, 0);
  EXPECT_EQ(checked, held);

  ASSERT_GE(cmd_process("variables: evaluate speed2 = Speed(plist, velocity)"), 0);
  r = varindx_by_name("speed2");
  ASSERT_GE(r, 0);
  EXPECT_EQ(Variables[r].active, 1);
  EXPECT_STREQ(Variables[r].expression, "Speed(plist, velocity)");

  double tmax = -1e30;
  for (double t : mesh_.scalar) tmax = std::max(tmax, t);
  char want[80];
  snprintf(want, sizeof want, "Max(plist,temperature) = %12.4e", tmax);
  testing::internal::CaptureStdout();
  EXPECT_GE(cmd_process("variables: evaluate Max(plist,temperature)"), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(want), std::string::npos) << want;

  // A scalar needs a name; a given variable is not overwritten.
  const std::string unnamed =
      qtest::said_by([] { EXPECT_LT(cmd_process("variables: evaluate temperature*2"), 0); });
  EXPECT_NE(unnamed.find("must have a variable name."), std::string::npos) << unnamed;
  const std::string given = qtest::said_by(
      [] { EXPECT_LT(cmd_process("variables: evaluate temperature = velocity[X]"), 0); });
  EXPECT_NE(given.find("Only 'Computed' variables can be overwritten."), std::string::npos) << given;

  // The default selection names no part, so plist has none to stand for.
  ASSERT_GE(cmd_process("part: select_default"), 0);
  const std::string none = qtest::said_by(
      [] { EXPECT_LT(cmd_process("variables: evaluate a0 = Area(plist)"), 0); });
  EXPECT_NE(none.find("No parts selected."), std::string::npos) << none;
  EXPECT_LT(varindx_by_name("a0"), 0);

  // Deactivating temperature takes t2, computed from it, along: the server
  // names it as a dependant, deletes it, and the re-read table has it no more.
  ASSERT_GE(cmd_process("variables: activate temperature"), 0);
  ASSERT_GE(cmd_process("variables: deactivate temperature"), 0);
  EXPECT_LT(varindx_by_name("t2"), 0);
  EXPECT_EQ(Variables[varindx_by_name("temperature")].active, 0);
  EXPECT_EQ(Variables[varindx_by_name("speed2")].active, 1);
}

}  // namespace
