// The "variables:" and "varextcfd:" lines against scripted case servers:
// the working selection by names and the constants file it feeds, the
// phase angle change of a transient response variable with its exact
// request and rewritten expression, the old Pres form of early command
// files, the extended CFD settings and their switching, and the calculator
// lines built for a variable still to be computed, down to the bytes of
// the thermodynamic request they make.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "calc_fixture.h"
#include "base/screen.h"
#include "case_peer.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "model/variables.h"
#include "record_capture.h"
#include "test_variables.h"
#include "variables/var_bkup.h"
#include "variables/var_extcfd.h"
#include "variables/var_notcomputed.h"
#include "variables/var_table.h"
#include "variables/variables.h"
#include "variables/variables_cmdproc.h"

using namespace qtest;

namespace {

enum { DENS = 1, ENERGY = 2, MOM = 3, VEL = 4, CS = 5, TR = 6, MACH = 7, VELOCITY = 8, C1 = 9,
       C2 = 10, RATIO = 11, PRES = 12, VORT = 13, DNORM = 14, CS_MOD = 15, ENTROPY = 16 };

class VarCommands : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    add("Density", 0, DENS, 1);
    add("Energy", 0, ENERGY, 1);
    add("Momentum", 1, MOM, 1);
    add("vel", 1, VEL, 1);
    add("cs", 5, CS, 1);
    add("tr", 0, TR, 1, 1);
    add("Mach", 0, MACH, 0, 2);
    add("Velocity", 1, VELOCITY, 0, 2);
    add("c1", -1, C1, 1);
    add("c2", -1, C2, 1);
    add("gamma", 0, RATIO, 1);
    add("Pres", 0, PRES, 0, 2);
    add("Vorticity", 1, VORT, 0, 2);
    add("DensityNorm", 0, DNORM, 0, 2);
    Variable_rec &mod = Variables[add("cs_mod", 0, CS_MOD, 0, 2)];
    mod.complex_part = 1;
    mod.complex_id = CS;
    add("Entropy", 0, ENTROPY, 0, 2);
    model_part(1, "hex", 0);
    int tr = varindx_by_name("tr");
    int one = 1;
    char expr[] = "CmplxTransResp(plist,cs,30.000000)";
    char *e = expr;
    int *list = &one;
    varinfo_computed(tr, &one, &list, &e, 1);
    settings(-1, -1, -1, -1, -1, 1.0f, 1.4f);
    Extcfd_functions_on = 0;
    cmd_process("variables: select_varname_end");
  }
  void TearDown() override {
    free_computed_definitions();
    settings(-1, -1, -1, -1, -1, 1.0f, 1.4f);
    Extcfd_functions_on = 0;
    cmd_process("variables: select_varname_end");
    PartsTest::TearDown();
  }
  // A row with server id 10 + id on case 0.
  int add(const char *name, int type, int id, int active, int computed = 0) {
    Variable_rec v = calc_var_row(name, type, id, 10 + id, -1, computed);
    v.active = active;
    return vars_.add(v);
  }
  static void settings(int dens, int energy, int ratio, int mom, int vel, float dconst, float rconst) {
    float mach = 2.0f, gas = 287.0f, fdens = 1.5f, fsound = 340.0f;
    plot3d_extended_variables(&dens, &energy, &ratio, &mom, &vel, &mach, &gas, &fdens, &fsound,
                              &dconst, &rconst, 1);
  }
  int line(const std::string &text) { return captured_line(text, &out_, &err_); }
  std::vector<int> working() const {
    return std::vector<int>(Cmd_var_wrking_extnumber, Cmd_var_wrking_extnumber + Cmd_var_wrking_cnt);
  }
  static std::vector<CaseStep> parts_confirmed() { return part1_confirmed(); }
  static CaseStep vars_on(int sid) { return {str("check back part vars") + ints({1}) + i32(sid), ints({1})}; }
  TestVariables vars_;
  std::string out_, err_;
};

// ---- the working selection by names -----------------------------------------------------

TEST_F(VarCommands, NamesBetweenBeginAndEndMakeTheWorkingSelection) {
  ASSERT_GE(line("variables: select_varname_begin"), 0);
  for (const char *name : {"c1", "c2", "Density", "Energy", "Momentum", "vel"})
    ASSERT_GE(line(name), 0) << name << err_;
  EXPECT_EQ(Cmd_var_wrking_arraysize, 10);  // five at first, five more for the sixth
  // A keyword of the category is a name too while the selection runs.
  EXPECT_LT(line("variables: activate_all"), 0);
  EXPECT_NE(err_.find("variables: selection - Variable doesn't exist."), std::string::npos) << err_;
  // That ended the selection: the next name is an ordinary (unknown) keyword.
  EXPECT_LT(line("c1"), 0);
  EXPECT_NE(err_.find("variables: Command does not exist."), std::string::npos) << err_;
  EXPECT_EQ(working(), (std::vector<int>{C1, C2, DENS, ENERGY, MOM, VEL}));
  // A new selection starts empty; "??" lines are notes that pause playback.
  ASSERT_GE(line("variables: select_varname_begin"), 0);
  EXPECT_GE(line("??Pick the\\nconstants"), 0);
  EXPECT_NE(err_.find("Pick the \nconstants"), std::string::npos) << err_;
  ASSERT_GE(line("c2"), 0);
  ASSERT_GE(line("variables: select_varname_end"), 0);
  EXPECT_EQ(working(), std::vector<int>{C2});
  EXPECT_LT(line("c1"), 0);  // after the end a name is no longer taken
  EXPECT_EQ(working(), std::vector<int>{C2});
}

TEST_F(VarCommands, SaveConstantsWritesTheSelectedConstants) {
  float one = 1.5f, two = -2.25f;
  what_are_constants(C1, &one, 1);
  what_are_constants(C2, &two, 1);
  char dir[] = "/tmp/quivane_consts_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/f.txt";
  for (const char *l : {"variables: select_varname_begin", "c2", "c1", "variables: select_varname_end"})
    ASSERT_GE(line(l), 0) << l;
  ASSERT_GE(line("variables: save_constants " + file), 0) << err_;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "c2 = -2.250000\nc1 = 1.500000\n");
  EXPECT_LT(line("variables: save_constants"), 0);
  EXPECT_NE(err_.find("No file specified to save constant variables to."), std::string::npos);
  unlink(file.c_str());
  rmdir(dir);
}

// ---- the transient response -----------------------------------------------------------

TEST_F(VarCommands, ModifyParameterRecomputesWithTheAngleAndRewritesTheExpression) {
  CaseLink &a = connect_case(0);
  CaseStep nvc{str("check nvc exists") + i32(10 + TR) + i32(0), i32(0) + i32(0)};
  nvc.close_after = true;  // the parts' values are not fetched again here
  ScriptedCase s(&a.peer,
                 parts_confirmed() +
                     std::vector<CaseStep>{
                         vars_on(10 + CS),
                         {str("compute transient_response") + i32(1), i32(0)},
                         {ints({1}) + i32(10 + CS) + f32(90.0f) + i32(1) + str("tr") + i32(10 + TR),
                          i32(10 + TR) + i32(0)},
                         {str("var depend info") + i32(1) + ints({10 + TR}) + ints({0}),
                          i32(1) + ints({10 + TR}) + ints({0})},
                         {str("execute dependency list") + i32(1) + ints({10 + TR}) + ints({0})},
                         nvc});
  EXPECT_GE(line("variables: modify_parameter tr param 3=90.000000"), 0) << err_;
  EXPECT_EQ(s.finish(), "");
  const Variable_rec &tr = Variables[varindx_by_name("tr")];
  ASSERT_NE(tr.expression, nullptr);
  EXPECT_STREQ(tr.expression, "CmplxTransResp(plist,cs,90.000000)");
  EXPECT_NE(out_.find("Transient Response variable 'tr' recomputed."), std::string::npos) << out_;
}

// A negative angle stays negative (the servers take 0 to 360 only): the
// line fails and the definition is kept.
TEST_F(VarCommands, ANegativeAngleIsRefusedNotTurnedPositive) {
  CaseLink &a = connect_case(0);
  ScriptedCase s(&a.peer, parts_confirmed() + std::vector<CaseStep>{vars_on(10 + CS)});
  EXPECT_LT(line("variables: modify_parameter tr param 3=-30"), 0);
  EXPECT_EQ(s.finish(), "");
  EXPECT_NE(err_.find("Error recomputing Transient Response variable."), std::string::npos) << err_;
  EXPECT_STREQ(Variables[varindx_by_name("tr")].expression, "CmplxTransResp(plist,cs,30.000000)");
}

TEST_F(VarCommands, BadModifyParameterTextsFailBeforeAnythingIsSent) {
  CaseLink &a = connect_case(0);
  expect_refused({
      {"variables: modify_parameter", "variables: No variable modification information specified."},
      {"variables: modify_parameter tr", "variables: Incorrect variable modification information specified."},
      {"variables: modify_parameter nope param 3=1", "variable: The variable doesn't exist."},
      {"variables: modify_parameter tr param", "variables: Incorrect variable modification parameter specified."},
      {"variables: modify_parameter tr param 3=", "variables: Incorrect variable modification value specified."},
  });
  EXPECT_TRUE(a.peer.quiet(50));
}

// ---- the old Pres form ------------------------------------------------------------------

// The player refuses files below version 6.0 before their lines run, so a
// file of 6.05 plays the old form; a line run while a file of 5.2 plays
// (as far as it got) is judged the same way.
TEST_F(VarCommands, AnOldPresFormInAnEarlyFileRaisesTheWarning) {
  const char *warning = "The function definition changed for Pres() and Temperature().";
  struct Case {
    const char *version, *evaluate;
    bool warned;
  } cases[] = {
      {"6.05", "p = Pres(plist, Density, Energy, Momentum, 1.4)", true},
      {"6.05", "p = PresCoef(plist, Density, Energy, Momentum, 1.4, 1, 1, 1)", true},
      {"6.05", "p = Temperature(plist, Density, Energy, Momentum, 1.4, 1)", true},
      {"6.05", "p = Pres(plist, Density, Energy, Velocity, 1.4)", false},
      {"6.05", "p = Speed(plist, Momentum)", false},
      {"6.1", "p = Pres(plist, Density, Energy, Momentum, 1.4)", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + c.evaluate);
    char path[] = "/tmp/quivane_oldpres_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = std::string("VERSION ") + c.version + "\nvariables: evaluate " + c.evaluate + "\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), (ssize_t)text.size());
    close(fd);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    cmdplay(path, 1);
    const std::string shown = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    unlink(path);
    EXPECT_EQ(shown.find(warning) != std::string::npos, c.warned) << shown;
  }
  // Declined, the line fails without being evaluated; typed lines (no file
  // playing) are never warned about.
  const int keep_level = Cmd_play_level;
  const float keep_version = Current_cmdfile_version;
  Cmd_play_level = 1;
  Current_cmdfile_version = 5.2001f;
  screen_console_script({"cancel"});
  EXPECT_LT(line("variables: evaluate p = Pres(plist, Density, Energy, Momentum, 1.4)"), 0);
  screen_console_script({});
  // (evaluated, it would have failed for want of a server)
  EXPECT_EQ((out_ + err_).find("Must be connected"), std::string::npos) << out_ << err_;
  Cmd_play_level = 0;
  line("variables: evaluate p = Pres(plist, Density, Energy, Momentum, 1.4)");
  EXPECT_EQ((out_ + err_).find(warning), std::string::npos);
  Cmd_play_level = keep_level;
  Current_cmdfile_version = keep_version;
}

// ---- extended CFD settings --------------------------------------------------------------

TEST_F(VarCommands, ExtendedSettingsTakeEffectAtModifyEnd) {
  auto read = [](int *ids, float *k) {
    plot3d_extended_variables(&ids[0], &ids[1], &ids[2], &ids[3], &ids[4], &k[0], &k[1], &k[2],
                              &k[3], &k[4], &k[5], 0);
  };
  int ids[5];
  float k[6];
  for (const char *l : {"varextcfd: modify_begin", "varextcfd: density 1.2e3",
                        "varextcfd: total_energy Energy", "varextcfd: ratio_of_spec_heat gamma",
                        "varextcfd: momentum Momentum", "varextcfd: velocity vel",
                        "varextcfd: freestream_mach 3.5", "varextcfd: gas_constant 8.25"})
    ASSERT_GE(line(l), 0) << l << err_;
  read(ids, k);
  EXPECT_EQ(ids[1], -1);  // nothing stored before modify_end
  ASSERT_GE(line("varextcfd: modify_end"), 0);
  read(ids, k);
  // The velocity line after the momentum line leaves the velocity alone set.
  EXPECT_EQ(std::vector<int>(ids, ids + 5), (std::vector<int>{-1, ENERGY, RATIO, -1, VEL}));
  EXPECT_FLOAT_EQ(k[0], 3.5f);
  EXPECT_FLOAT_EQ(k[1], 8.25f);
  EXPECT_FLOAT_EQ(k[4], 1200.0f);
  expect_refused({
      {"varextcfd: total_energy 3", "varextcfd: Variable does not exist."},
      {"varextcfd: momentum nothing", "varextcfd: Variable does not exist."},
      {"varextcfd: density 1.2x", "varextcfd: Error in variable name or value."},
      {"varextcfd: freestream_mach fast", "varextcfd: Bad parameter"},
      {"varextcfd: frobnicate", "varextcfd: Command does not exist."},
  });
}

// Switching on asks the case holding the inputs; a server that cannot
// offer the functions leaves them off and nothing more is sent.
TEST_F(VarCommands, ShowExtendedAsksTheServerAndFailsWhenItCannot) {
  settings(DENS, ENERGY, -1, MOM, -1, 1.0f, 1.4f);
  CaseLink &a = connect_case(0);
  ScriptedCase s(&a.peer, {{str("check_plot3d_standard_functions") + str("Density") + str("Energy") +
                                str("Momentum") + str("constant_value"),
                            i32(0)}});
  EXPECT_LT(line("varextcfd: show_extended ON"), 0);
  EXPECT_EQ(s.finish(), "");
  EXPECT_NE(err_.find("varextcfd: All variables have not been set correctly or do not exist."),
            std::string::npos)
      << err_;
  EXPECT_EQ(Extcfd_functions_on, 0);
  EXPECT_TRUE(a.peer.quiet(50));
}

TEST_F(VarCommands, TheDialogRecordsOnlyWhatChanged) {
  settings(DENS, ENERGY, -1, MOM, -1, 1.0f, 1.4f);
  Extcfd_fields f;
  extcfd_fields_from_settings(&f);
  EXPECT_STREQ(f.density, "Density");
  EXPECT_STREQ(f.ratio, "1.4000e+00");
  EXPECT_STREQ(f.velocity, "");
  EXPECT_STREQ(f.mach, "2.0000e+00");
  EXPECT_EQ(recorded_lines([&] { EXPECT_EQ(extcfd_apply_fields(f), 1); }), "");
  Extcfd_fields both = f;
  snprintf(both.velocity, sizeof both.velocity, "vel");
  testing::internal::CaptureStderr();
  EXPECT_EQ(extcfd_apply_fields(both), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Must specify only Momentum or Velocity, not both."),
            std::string::npos);
  Extcfd_fields changed = f;
  snprintf(changed.momentum, sizeof changed.momentum, "%s", "");
  snprintf(changed.velocity, sizeof changed.velocity, "vel");
  snprintf(changed.density, sizeof changed.density, "1.25");
  EXPECT_EQ(recorded_lines([&] { EXPECT_EQ(extcfd_apply_fields(changed), 1); }),
            "varextcfd: modify_begin\nvarextcfd: density 1.250000\nvarextcfd: velocity vel\n"
            "varextcfd: modify_end\n");
}

// ---- the lines of a variable still to be computed ---------------------------------------

TEST_F(VarCommands, LinesBuiltForVariablesStillToBeComputed) {
  struct Case {
    const char *name;
    int dens, ratio, mom, vel;
    float dconst;
    const char *line1, *line2;
  } cases[] = {
      {"Mach", DENS, -1, -1, VEL, 1.0f, "Mach = Mach(allplist, Density, Energy, vel, 1.400000)", ""},
      {"Mach", DENS, RATIO, MOM, -1, 1.0f, "Velocity = Velo(allplist, Momentum, Density)",
       "Mach = Mach(allplist, Density, Energy, Velocity, gamma)"},
      {"Mach", -1, -1, -1, VEL, 1.2f, "Mach = Mach(allplist, 1.200000, Energy, vel, 1.400000)", ""},
      {"Velocity", DENS, -1, MOM, -1, 1.0f, "Velocity = Velo(allplist, Momentum, Density)", ""},
      {"Velocity", DENS, -1, -1, VEL, 1.0f, "", ""},
      {"Pres", DENS, -1, -1, VEL, 1.0f, "Pres = Pres(allplist, Density, Energy, vel, 1.400000)", ""},
      {"Vorticity", DENS, -1, -1, VEL, 1.0f, "Vorticity = Vort(allplist, vel)", ""},
      {"DensityNorm", DENS, -1, -1, VEL, 1.0f, "DensityNorm = DensityNorm(allplist, Density, 1.500000)", ""},
      {"Entropy", DENS, -1, -1, VEL, 1.0f,
       "Entropy = Entropy(allplist, Density, Energy, vel, 1.400000, 287.000000, 1.500000, 340.000000)", ""},
      {"cs_mod", DENS, -1, -1, VEL, 1.0f, "cs_mod = CmplxModu(allplist,cs)", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.line1);
    settings(c.dens, ENERGY, c.ratio, c.mom, c.vel, c.dconst, 1.4f);
    const int id = Variables[varindx_by_name(c.name)].id;
    char l1[VAR_CALC_LINE], l2[VAR_CALC_LINE];
    EXPECT_EQ(check_variable_not_yet_computed(id, l1, l2), 1);
    EXPECT_STREQ(l1, c.line1);
    EXPECT_STREQ(l2, c.line2);
  }
  char l1[VAR_CALC_LINE] = "x", l2[VAR_CALC_LINE] = "y";
  EXPECT_EQ(check_variable_not_yet_computed(DENS, l1, l2), 0);
  EXPECT_STREQ(l1, "");
  EXPECT_STREQ(l2, "");
}

// Activating Mach evaluates its line: the thermodynamic request with code
// 31 and the density, energy, velocity and ratio in layout A, replacing the
// offered row.
TEST_F(VarCommands, ActivatingMachSendsTheThermodynamicRequest) {
  settings(DENS, ENERGY, -1, -1, VEL, 1.0f, 1.4f);
  CaseLink &a = connect_case(0);
  CaseStep last{ints({1}) + i32(10 + VEL) + i32(10 + ENERGY) + i32(10 + DENS) + i32(-1) + f32(1.4f) +
                    f32(0.0f) + f32(0.0f) + f32(0.0f) + f32(0.0f) + f32(0.0f) + i32(1) + str("Mach") +
                    i32(10 + MACH),
                i32(10 + MACH) + i32(0)};
  last.close_after = true;  // the table is not read again here
  ScriptedCase s(&a.peer, parts_confirmed() + std::vector<CaseStep>{
                                                  vars_on(10 + DENS), vars_on(10 + ENERGY),
                                                  vars_on(10 + VEL),
                                                  {str("compute plot3d scalar") + i32(31) + i32(1), i32(0)},
                                                  last});
  line("variables: activate Mach");
  EXPECT_EQ(s.finish(), "");
  EXPECT_NE(out_.find("Executed equation/function Mach(allplist, Density, Energy, vel, 1.400000)."),
            std::string::npos)
      << out_ << err_;
}

}  // namespace
