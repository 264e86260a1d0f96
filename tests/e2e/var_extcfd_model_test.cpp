// The extended CFD variables on the generated PLOT3D grid and its solution,
// with the real stand-in server: a command file names the density, total
// energy and momentum and switches the extended functions on, the server is
// asked and offers them as variables still to be computed, and activating
// Mach and Pres has the server compute them through the velocity it first
// derives; their values on every node of the parts equal the formulas this
// test applies to the Q file's density, momentum and energy.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/timeset.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model_case.h"
#include "plot3d_grid.h"
#include "variables/var_extcfd.h"
#include "variables/var_time.h"
#include "variables/variables.h"

namespace {

// The ratio of specific heats the test names: the generated solution's
// total energy lies below its kinetic energy, so a ratio below 1 gives it a
// positive pressure and a real speed of sound.
const double Gamma = 0.6;

struct Flow {
  double rho, m[3], e;
};

class ExtCfdModel : public testing::Test {
 protected:
  void SetUp() override {
    variables_.keep();
    const std::string dir = qtest::test_data() + "/plot3d/";
    model_ = std::make_unique<qtest::ModelCase>(dir + "zones3_c.xyz", dir + "zones3_c.q");
    ASSERT_TRUE(model_->ok());
    ASSERT_NE(get_time_steps(1), -1);
    ASSERT_EQ(get_the_results(), 1);
    grid_ = qtest::p3d_read_cbin(dir + "zones3_c.xyz");
    q_ = qtest::p3d_read_q_cbin(dir + "zones3_c.q");
    ASSERT_EQ(grid_.size(), 3u);
    ASSERT_EQ(q_.size(), 3u);
  }
  void TearDown() override {
    model_.reset();
    variables_.restore();
    qtest::forget_time_line();
  }
  std::string log() const { return model_->servers().log_of(model_->servers().started()[0]); }
  // Plays the lines as a command file (1 once played, whatever its lines did).
  int play(const std::vector<std::string> &lines) {
    char path[] = "/tmp/quivane_extcfd_XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    std::string text = "VERSION 7.10\n";
    for (const std::string &l : lines) text += l + "\n";
    EXPECT_EQ(write(fd, text.data(), text.size()), (ssize_t)text.size());
    close(fd);
    int rc = cmdplay(path, 1);
    unlink(path);
    return rc;
  }
  // The solution at the grid node with these coordinates; false when none.
  bool flow_at(const float *xyz, Flow *f) const {
    for (size_t z = 0; z < grid_.size(); z++) {
      const std::vector<float> &g = grid_[z].xyz;
      for (size_t k = 0; k < g.size() / 3; k++) {
        if (std::fabs(g[3 * k] - xyz[0]) > 1e-5f || std::fabs(g[3 * k + 1] - xyz[1]) > 1e-5f ||
            std::fabs(g[3 * k + 2] - xyz[2]) > 1e-5f)
          continue;
        const std::vector<float> *q = q_[z].q;
        *f = {q[0][k], {q[1][k], q[2][k], q[3][k]}, q[4][k]};
        return true;
      }
    }
    return false;
  }
  // Every node value of the scalar named name on the parts against the
  // formula; the number of nodes compared.
  int compare(const char *name, const std::function<double(const Flow &)> &formula) {
    const int r = varindx_by_name(name);
    EXPECT_GE(r, 0) << name;
    if (r < 0) return 0;
    const int id = Variables[r].id;
    int compared = 0;
    for (int i = 0; i < Num_p_loaded; i++) {
      const Part_rec *p = parts[i];
      if (p->group || p->node_count == 0) continue;
      if (!p->scalars || !p->scalars[id]) {
        ADD_FAILURE() << name << " has no values on " << p->name;
        continue;
      }
      for (int k = 1; k <= p->node_count; k++) {
        Flow f;
        if (!flow_at(p->coords[k], &f)) {
          ADD_FAILURE() << p->name << " node " << k << " is no grid node";
          continue;
        }
        const double want = formula(f);
        EXPECT_NEAR(p->scalars[id][k], want, 1e-5 * std::fabs(want)) << name << " " << p->name << " " << k;
        compared++;
      }
    }
    return compared;
  }
  static double pressure(const Flow &f) {
    const double v2 = (f.m[0] * f.m[0] + f.m[1] * f.m[1] + f.m[2] * f.m[2]) / (f.rho * f.rho);
    return (Gamma - 1) * (f.e - 0.5 * f.rho * v2);
  }
  static double mach(const Flow &f) {
    const double v = std::sqrt(f.m[0] * f.m[0] + f.m[1] * f.m[1] + f.m[2] * f.m[2]) / f.rho;
    return v / std::sqrt(Gamma * pressure(f) / f.rho);
  }
  std::unique_ptr<qtest::ModelCase> model_;
  std::vector<qtest::P3d_zone> grid_;
  std::vector<qtest::P3d_q_zone> q_;
  qtest::Variables_kept variables_;
};

TEST_F(ExtCfdModel, MachAndPressureAreComputedOnFirstActivation) {
  ASSERT_EQ(varindx_by_name("Mach"), -1);  // not offered before the settings name the inputs
  ASSERT_GE(play({"varextcfd: modify_begin", "varextcfd: density Density",
                  "varextcfd: total_energy Energy", "varextcfd: momentum Momentum",
                  "varextcfd: ratio_of_spec_heat 0.6", "varextcfd: modify_end",
                  "varextcfd: show_extended ON"}),
            1);
  EXPECT_EQ(Extcfd_functions_on, 1);
  const std::string asked = log();
  EXPECT_NE(asked.find("check_plot3d_standard_functions Density, Energy, Momentum, constant_value -> 1"),
            std::string::npos)
      << asked;
  // The array: the total energy, then the momentum and the density set.
  EXPECT_NE(asked.find("extend_plot3d_standard_functions"), std::string::npos) << asked;
  EXPECT_NE(asked.find(": Energy, Momentum, Density -> 28 functions"), std::string::npos) << asked;
  for (const char *name : {"Mach", "Pres", "Velocity", "Vorticity"}) {
    const int r = varindx_by_name(name);
    ASSERT_GE(r, 0) << name;
    EXPECT_EQ(Variables[r].computed, 2) << name;
    EXPECT_EQ(Variables[r].active, 0) << name;
  }

  ASSERT_GE(cmd_process("variables: activate Mach"), 0) << log();
  const int mach_row = varindx_by_name("Mach"), velocity_row = varindx_by_name("Velocity");
  ASSERT_GE(mach_row, 0);
  ASSERT_GE(velocity_row, 0);
  EXPECT_EQ(Variables[mach_row].active, 1);
  EXPECT_EQ(Variables[mach_row].computed, 1);
  ASSERT_NE(Variables[mach_row].expression, nullptr);
  EXPECT_STREQ(Variables[mach_row].expression, "Mach(allplist, Density, Energy, Velocity, 0.600000)");
  EXPECT_EQ(Variables[velocity_row].computed, 1);
  ASSERT_NE(Variables[velocity_row].expression, nullptr);
  EXPECT_STREQ(Variables[velocity_row].expression, "Velo(allplist, Momentum, Density)");
  for (const char *input : {"Density", "Energy", "Momentum"})
    EXPECT_EQ(Variables[varindx_by_name(input)].active, 1) << input;
  const std::string computed = log();
  EXPECT_NE(computed.find("compute velocity"), std::string::npos) << computed;
  EXPECT_NE(computed.find("compute plot3d scalar 31"), std::string::npos) << computed;
  EXPECT_GT(compare("Mach", mach), 100);

  ASSERT_GE(cmd_process("variables: activate Pres"), 0) << log();
  const int pres_row = varindx_by_name("Pres");
  ASSERT_GE(pres_row, 0);
  EXPECT_EQ(Variables[pres_row].computed, 1);
  EXPECT_STREQ(Variables[pres_row].expression, "Pres(allplist, Density, Energy, Velocity, 0.600000)");
  EXPECT_GT(compare("Pres", pressure), 100);
}

// Every function the servers offer can be activated: each line answers ok and
// leaves the function computed, whatever argument layout its expression takes,
// and its expression is one call.
TEST_F(ExtCfdModel, EveryOfferedFunctionIsComputedWhenActivated) {
  ASSERT_GE(play({"varextcfd: modify_begin", "varextcfd: density Density",
                  "varextcfd: total_energy Energy", "varextcfd: momentum Momentum",
                  "varextcfd: ratio_of_spec_heat 0.6", "varextcfd: freestream_density 1.5",
                  "varextcfd: freestream_speed_sound 2", "varextcfd: freestream_mach 0.5",
                  "varextcfd: gas_constant 1", "varextcfd: modify_end",
                  "varextcfd: show_extended ON"}),
            1);
  std::vector<std::string> offered;
  for (int r = 0; r < Var_avail_cnt; r++)
    if (Variables[r].computed == 2) offered.push_back(Variables[r].name);
  ASSERT_GE(offered.size(), 20u);
  for (const std::string &name : offered) {
    EXPECT_GE(cmd_process(("variables: activate " + name).c_str()), 0) << name << "\n" << log();
    const int r = varindx_by_name(name.c_str());
    ASSERT_GE(r, 0) << name;
    EXPECT_EQ(Variables[r].computed, 1) << name;
    EXPECT_EQ(Variables[r].active, 1) << name;
    // The expression a context writes and the message window shows is the
    // call alone.
    ASSERT_NE(Variables[r].expression, nullptr) << name;
    const std::string e = Variables[r].expression;
    EXPECT_EQ(e.back(), ')') << name << ": " << e;
  }
}

// Without a momentum or velocity the servers are not asked: switching on
// fails and nothing is offered.
TEST_F(ExtCfdModel, SwitchingOnWithoutMomentumOrVelocityFails) {
  play({"varextcfd: modify_begin", "varextcfd: total_energy Energy", "varextcfd: modify_end",
        "varextcfd: show_extended ON"});
  EXPECT_EQ(Extcfd_functions_on, 0);
  EXPECT_EQ(log().find("check_plot3d_standard_functions"), std::string::npos);
  EXPECT_EQ(varindx_by_name("Mach"), -1);
}

}  // namespace
