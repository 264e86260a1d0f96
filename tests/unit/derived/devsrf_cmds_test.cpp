// The developed surface's settings side: the "devsrf:" lines and their
// refusals, a command block that sends the typed projection and scale to
// the server, and the section's seam drag, arrows and zero scale factor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../view/viewport_test_screen.h"
#include "case_peer.h"
#include "client/command_dlog.h"
#include "cmd_lines.h"
#include "derived/derived_road.h"
#include "derived/devsrf_cmds.h"
#include "derived/devsurf.h"
#include "model/part_attr.h"
#include "parts/part_apply.h"
#include "road_fixture.h"

namespace {

using namespace qtest;

// Parts that main_list reports as selected. It is read at each call, so a test changes the
// selection by assigning here; SetUp empties it before each test.
std::vector<int> Main_selection;

// Stands in for the main list's selection callback. Numbers are handed out in a malloc'ed copy
// that is not freed here, so it passes to the caller. An empty selection gives count 0, null
// pointers and a return of 0.
int main_list(int, int *count, int **internal, int **numbers) {
  *count = (int)Main_selection.size();
  *internal = nullptr;
  *numbers = nullptr;
  if (Main_selection.empty()) return 0;
  *numbers = (int *)malloc(sizeof(int) * Main_selection.size());
  memcpy(*numbers, Main_selection.data(), sizeof(int) * Main_selection.size());
  return 1;
}

// Fixture that points the selection and redraw hooks at test versions and saves the developed
// type's defaults. Those defaults are global, so a value left behind by one test would change what
// the next one starts from.
class DevsrfCommands : public DerivedRoadTest {
 protected:
  void SetUp() override {
    DerivedRoadTest::SetUp();
    vptest::fresh_viewports();
    Devsurf_seam_redraw = [] {};
    // A load is noted and then gives the first part listed a unit square at z = 0, so there is
    // geometry without a server reply. Other parts in the same call get no mesh.
    Derived_road_calls.load_many_parts = [](const int *v, int n) {
      road_note("load", n, v);
      set_mesh(Part_cross[v[0]], {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {});
      return 1;
    };
    cmd_part_selection_set(0, nullptr);
    part_mod_clear();
    Cmd_partbatchmod_mode = 0;
    // The copy must be taken before a test runs any line, because select_default lines write
    // straight into this global array. TearDown and the table test both restore from it.
    memcpy(saved_defaults_, part_type_defaults(PART_DEVELOPED), sizeof saved_defaults_);
    keep_selection_ = part_selected_parts_windep;
    part_selected_parts_windep = main_list;
    Main_selection.clear();
    Part_default = 0;
    Part_wrking_cnt = 0;
    Devsrf_initscl_flag = 0;
    // The section's working attributes start equal to the defaults with no change flags set, so a
    // flag seen later was raised by the test's own calls.
    memcpy(Part_wrking_attr, saved_defaults_, sizeof Part_wrking_attr);
    part_clear_chngflags(Part_wrkingchng_flags);
  }
  void TearDown() override {
    memcpy(part_type_defaults(PART_DEVELOPED), saved_defaults_, sizeof saved_defaults_);
    part_selected_parts_windep = keep_selection_;
    part_clear_chngflags(Part_wrkingchng_flags);
    Cmd_partbatchmod_mode = 0;
    part_mod_clear();
    screen_install(nullptr);
    Devsurf_seam_redraw = viewports_display_all;
    DerivedRoadTest::TearDown();
  }
  float saved_defaults_[PART_ATTR_SLOTS];
  int (*keep_selection_)(int, int *, int **, int **) = nullptr;
};

TEST_F(DevsrfCommands, LinesSetTheDefaultsOrAreRefused) {
  const struct {
    std::vector<std::string> lines;
    const char *error;  // "" taken
    // Index into the developed defaults. Refused rows carry -1, which is never used as an index
    // because only the taken branch reads it.
    int slot;
    float value;
  } rows[] = {
      {{"devsrf: select_default", "devsrf: projection m,r"}, "", 72, 4},
      {{"devsrf: select_default", "devsrf: projection theta,r"}, "", 72, 5},
      {{"devsrf: select_default", "devsrf: scale_factor 2"}, "", 74, 2},
      {{"devsrf: select_default", "devsrf: scale_factor_v 3"}, "", 75, 3},
      {{"devsrf: select_default", "devsrf: seam_vector 0 1 0"}, "", 70, 1},
      {{"devsrf: select_default", "devsrf: axis 1 0 0"}, "", 66, 1},
      {{"devsrf: select_default", "devsrf: projection theta"}, "devsrf: Bad projection type", -1, 0},
      {{"devsrf: select_default", "devsrf: scale_factor_v 0"},
       "Illegal theta scale factor, can't be 0.0", -1, 0},
      {{"devsrf: select_default", "devsrf: scale_factor_u 0"},
       "Illegal theta scale factor, can't be 0.0", -1, 0},
      {{"devsrf: select_default", "devsrf: part 3"}, "Bad data passed to devsrf_cmdproc()", -1, 0},
      {{"devsrf: select_default", "devsrf: origin 1 x 2"}, "devsrf: Bad parameter", -1, 0},
      {{"devsrf: frobnicate"}, "Illegal command.", -1, 0},
      {{"devsrf: origin 1 2 3"}, "No parts selected by commands to act on.", -1, 0},
  };
  for (const auto &row : rows) {
    // Each row starts from the saved defaults with no selection. Otherwise the 2 stored by the
    // scale_factor row would still be there when a refused row compares every slot with the saved
    // values.
    memcpy(part_type_defaults(PART_DEVELOPED), saved_defaults_, sizeof saved_defaults_);
    cmd_part_selection_set(0, nullptr);
    part_mod_clear();
    std::string err;
    const int r = run_lines(row.lines, &err);
    if (row.error[0]) {
      EXPECT_EQ(r, -1) << row.lines.back();
      EXPECT_NE(err.find(row.error), std::string::npos) << row.lines.back() << ": " << err;
      // A refused line must leave no partial write: "origin 1 x 2" fails at its second number, and
      // the 1 before it must not have been stored either.
      for (int s = DEV_SLOT_ORIGIN; s <= DEV_SLOT_SCALE_V; s++)
        EXPECT_EQ(part_type_defaults(PART_DEVELOPED)[s], saved_defaults_[s])
            << row.lines.back() << " changed slot " << s;
    } else {
      EXPECT_GE(r, 0) << row.lines.back() << ": " << err;
      EXPECT_EQ(part_type_defaults(PART_DEVELOPED)[row.slot], row.value) << row.lines.back();
    }
  }
  // "scale_factor" is the u factor only.
  memcpy(part_type_defaults(PART_DEVELOPED), saved_defaults_, sizeof saved_defaults_);
  // The table looks at one slot per taken line, so it cannot show that slot 75 stayed put; this
  // run does.
  run_lines({"devsrf: select_default", "devsrf: scale_factor 2"});
  EXPECT_EQ(part_type_defaults(PART_DEVELOPED)[75], saved_defaults_[75]);
}


TEST_F(DevsrfCommands, ABlockSendsTheTypedSettingsAndAZeroScaleMakesNothing) {
  CaseLink &a = connect_case(0);
  part(1, 0, "shell");
  float want[PART_ATTR_SLOTS];
  memcpy(want, saved_defaults_, sizeof want);
  // The expected request is the saved defaults with just the two typed settings changed: "m,r" as
  // 4 in slot 72 and the u factor 2 in slot 74.
  want[72] = 4;
  want[74] = 2;
  ScriptedCase one(&a.peer, {{devsurf(want, 2, 1), i32(0)}, {info_one(2), named("dev")}});
  std::string err;
  run_lines({"part: select_begin", " 1", "part: select_end", "devsrf: begin",
             "devsrf: projection m,r", "devsrf: scale_factor 2", "devsrf: create"},
            &err);
  EXPECT_EQ(Command_proc_err, 0) << err;
  EXPECT_EQ(one.finish(), "");
  ASSERT_NE(part_by_number(2), nullptr);
  EXPECT_EQ(part_by_number(2)->attributes[72], 4.0f);
  EXPECT_EQ(Cmd_partbatchmod_mode, 0) << "create ends the batch";

  // The zero factor is refused at create: no request, no part.
  EXPECT_EQ(run_lines({"part: select_begin", " 1", "part: select_end", "devsrf: begin",
                       "devsrf: scale_factor_v 0", "devsrf: create"},
                      &err),
            -1);
  EXPECT_NE(err.find("Illegal theta scale factor, can't be 0.0"), std::string::npos) << err;
  // The first block made part 2, so 3 is the number where a part from the refused block would show
  // up.
  EXPECT_EQ(part_by_number(3), nullptr);
}

TEST_F(DevsrfCommands, TheSectionRefusesAZeroFactorAndTurnsTheSeamFromTheDragsStart) {
  part(1, 0, "shell");
  // A zero v factor typed in the field leaves the old one.
  const float old_v = Part_wrking_attr[75];
  float zero = 0;
  testing::internal::CaptureStderr();
  devsrf_createattr_apply(75, &zero);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Illegal theta scale factor"),
            std::string::npos);
  EXPECT_EQ(Part_wrking_attr[75], old_v);

  // The drag to 30 and then 40 degrees turns the starting seam by 40.
  Main_selection = {1};
  // The seam is a unit vector at right angles to the axis, so a turn by an angle leaves its cosine
  // in x and its sine, with either sign, in y.
  const float axis[3] = {0, 0, 1}, seam[3] = {1, 0, 0};
  memcpy(&Part_wrking_attr[66], axis, sizeof axis);
  memcpy(&Part_wrking_attr[69], seam, sizeof seam);
  ASSERT_EQ(devsrf_slider_movmnt(30), 1);
  EXPECT_EQ(Devsrf_initscl_flag, 1);
  // The angle counts from the seam held when the drag began, not from the last move. Adding 30 and
  // 40 would give 70 degrees and x = 0.342 instead of 0.766.
  ASSERT_EQ(devsrf_slider_movmnt(40), 1);
  const float *s = &Part_wrking_attr[69];
  EXPECT_NEAR(s[0], std::cos(40 * M_PI / 180), 1e-5);
  // The absolute value accepts a turn in either direction about the axis.
  EXPECT_NEAR(std::fabs(s[1]), std::sin(40 * M_PI / 180), 1e-5);
  EXPECT_EQ(Part_wrkingchng_flags[69], 0) << "not flagged while dragging";
  // Ends the drag: the start marker is cleared, so a later drag takes a new starting seam, and the
  // change is flagged once here instead of at each move.
  devsrf_slider_chng();
  EXPECT_EQ(Devsrf_initscl_flag, 0);
  EXPECT_EQ(Part_wrkingchng_flags[69], 1);
  EXPECT_NEAR(s[0], std::cos(40 * M_PI / 180), 1e-5) << "the turned seam stays";

  // The arrow with two parents selected in the main list changes nothing.
  part(2, 0, "other");
  Main_selection = {1, 2};
  float before[PART_ATTR_SLOTS];
  memcpy(before, Part_wrking_attr, sizeof before);
  testing::internal::CaptureStderr();
  EXPECT_EQ(devsrf_seamincvalue_chng(1), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Please select only one parent part"),
            std::string::npos);
  EXPECT_EQ(memcmp(before, Part_wrking_attr, sizeof before), 0);
  // One parent: one degree on.
  Main_selection = {1};
  EXPECT_EQ(devsrf_seamincvalue_chng(1), 1);
  // The seam stood at 40 degrees, so one step gives cos 41 = 0.755. Had the refused arrow also
  // turned it, this would be cos 42 = 0.743, far outside the tolerance.
  EXPECT_NEAR(Part_wrking_attr[69], std::cos(41 * M_PI / 180), 1e-5);
}

}  // namespace
