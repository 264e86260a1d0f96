// The "contour:", "profile:", "elevsurf:", "vctarrow:" and "tensor:"
// commands and the checks of their part routines: lines that set the type
// defaults or are refused with the category's message (a refused value is
// also refused on the road that applies at once), creations refused before
// any request, the editor's one-field changes, and dialog creations whose
// recorded lines replay, against a scripted server, to a part with the same
// settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cmd_lines.h"
#include "derived/contour_cmds.h"
#include "derived/elevsurf.h"
#include "derived/elevsrf_cmds.h"
#include "derived/profile_cmds.h"
#include "flow/tensor_cmds.h"
#include "flow/vctarrow_cmds.h"
#include "model/part_attr.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "road_fixture.h"
#include "test_variables.h"

namespace {

using namespace qtest;

// The part types whose defaults these tests write. SetUp saves and TearDown restores just these
// rows, so a table row with another type would leak its changes into later tests. Each value also
// indexes saved_, so it has to be below PART_ROUT_ROWS.
const int Types[] = {PART_CONTOUR, PART_PROFILE, PART_ELEVATED, PART_ARROW, PART_TENSOR};

// Builds a variable record that only the first case's server knows. Value-initialising v zeroes
// the members not set here, and snprintf cuts a name that is too long for the array.
Variable_rec variable(const char *name, int id, int type, int server_id) {
  Variable_rec v{};
  snprintf(v.name, sizeof v.name, "%s", name);
  v.id = id;
  v.type = type;
  v.active = 1;
  v.order = 4;
  // Zero cannot stand for "no id" here, because SetUp gives "coordinates" the server id 0. The
  // other entries therefore have to be set to -1 explicitly.
  for (int &s : v.server_id) s = -1;
  v.server_id[0] = server_id;
  return v;
}

// Commands write to process-wide state: the type defaults, the selection, the batch mode and the
// editor's working settings. This fixture puts that state into a known condition before a test and
// restores the defaults afterwards.
class CreationCommands : public DerivedRoadTest {
 protected:
  // The base fixture is set up first. The ids 5 to 8 given here are what the tests expect in slot
  // 50 or put into SLOT_CREATE_VARIABLE, for example 6 after "variable velocity".
  void SetUp() override {
    DerivedRoadTest::SetUp();
    vars_.add(variable("temperature", 5, 0, 3));
    vars_.add(variable("velocity", 6, 1, 4));
    vars_.add(variable("coordinates", 7, 2, 0));
    vars_.add(variable("stress", 8, 4, 9));
    // The copy has to be taken before any command line runs, because "select_default" lines write
    // straight into the arrays that part_type_defaults returns.
    for (int t : Types) memcpy(saved_[t], part_type_defaults(t), sizeof saved_[t]);
    cmd_part_selection_set(0, nullptr);
    part_mod_clear();
    // The batch mode is 1 between a "begin" line and its "create". Left over from an earlier test,
    // it would make single lines be collected instead of applied.
    Cmd_partbatchmod_mode = 0;
    Part_default = 0;
    Part_wrking_cnt = 0;
    part_clear_chngflags(Part_wrkingchng_flags);
  }
  // Puts back what the lines changed while the base fixture is still alive, then lets the base
  // tear down last, in the reverse order of SetUp.
  void TearDown() override {
    for (int t : Types) memcpy(part_type_defaults(t), saved_[t], sizeof saved_[t]);
    part_clear_chngflags(Part_wrkingchng_flags);
    Cmd_partbatchmod_mode = 0;
    part_mod_clear();
    DerivedRoadTest::TearDown();
  }
  TestVariables vars_;
  // Indexed by the part type itself and not by the position in Types. Rows of types that are not
  // listed there are never filled and must not be read.
  float saved_[PART_ROUT_ROWS][PART_ATTR_SLOTS];
};

// Each row runs all its lines but the last as preparation, then the last one alone, and compares
// one defaults slot around it. Triples occupy neighbouring slots: "label_rgb 1 0 0.5" shows its
// third value in slot 95, and "in_plane 3 1 2 3" puts its last value in 63 + 3 * 2 + 2 = 71.
TEST_F(CreationCommands, LinesSetTheDefaultsOrAreRefusedWithTheCategorysMessage) {
  const struct {
    std::vector<std::string> lines;
    // Matched as a part of the captured message, so a row may give just the distinctive piece of
    // the text.
    const char *error;  // "" taken
    int type, slot;
    // Not read for a refused line. There the slot is compared with what it held just before, so
    // the 0 in such rows is only a filler.
    float value;        // the slot's value after a taken line
  } rows[] = {
      {{"contour: select_default", "contour: subcontours 4"}, "", PART_CONTOUR, 90, 4},
      {{"contour: select_default", "contour: subcontours 21"},
       "Subcontour number must be in range: [0, 20].", PART_CONTOUR, 90, 0},
      {{"contour: select_default", "contour: label_spacing -1"}, "Label spacing must be > 0.",
       PART_CONTOUR, 92, 0},
      {{"contour: select_default", "contour: label_rgb 1 0 0.5"}, "", PART_CONTOUR, 95, 0.5f},
      {{"contour: select_default", "contour: label_rgb 1 0"}, "contour: Bad parameter",
       PART_CONTOUR, 93, 0},
      {{"contour: select_default", "contour: label_rgb 1 0 1.5"},
       "Label RGB value must be in range: [0.0, 1.0].", PART_CONTOUR, 95, 0},
      {{"contour: select_default", "contour: component y"}, "", PART_CONTOUR, 89, 2},
      {{"contour: select_default", "contour: component w"}, "contour: component - Bad parameter",
       PART_CONTOUR, 89, 0},
      {{"contour: select_default", "contour: label_visible ON"}, "", PART_CONTOUR, 91, 1},
      {{"contour: select_default", "contour: variable velocity"}, "", PART_CONTOUR, 50, 6},
      {{"contour: select_default", "contour: palette temperature"},
       "Bad data passed to contour_cmdproc()", PART_CONTOUR, 88, 0},
      {{"contour: select_default", "contour: var_type scalar"},
       "Bad data passed to contour_cmdproc()", PART_CONTOUR, 46, 0},
      {{"contour: display_offset 1"}, "No parts selected by commands to act on.", PART_CONTOUR, 65,
       0},
      {{"contour: frobnicate"}, "Illegal command.", PART_CONTOUR, 65, 0},
      {{"profile: select_default", "profile: in_plane 3 1 2 3"}, "", PART_PROFILE, 71, 3},
      {{"profile: select_default", "profile: in_plane 4 1 2 3"}, "plane: Bad parameter",
       PART_PROFILE, 63, 0},
      {{"profile: select_default", "profile: in_plane 0 1 2 3"}, "plane: Bad parameter",
       PART_PROFILE, 63, 0},
      {{"profile: select_default", "profile: var_type vector"},
       "Bad data passed to profile_cmdproc()", PART_PROFILE, 46, 0},
      {{"profile: select_default", "profile: offset x"}, "offset: Bad parameter", PART_PROFILE, 51,
       0},
      {{"profile: select_default", "profile: from_point 1 2 3"}, "", PART_PROFILE, 74, 3},
      {{"profile: select_default", "profile: scale_factor 2"}, "", PART_PROFILE, 78, 2},
      {{"profile: offset 0.5"}, "No parts selected by commands to act on.", PART_PROFILE, 51, 0},
      {{"elevsurf: select_default", "elevsurf: surface OFF"}, "", PART_ELEVATED, 99, 0},
      {{"elevsurf: select_default", "elevsurf: surface OFF", "elevsurf: sidewall OFF"},
       "Must have either Surface or Sidewalls ON.", PART_ELEVATED, 100, 0},
      {{"elevsurf: select_default", "elevsurf: in_plane 1 0 0 1"},
       "Bad data passed to elvsrf_cmdproc()", PART_ELEVATED, 63, 0},
      {{"elevsurf: select_default", "elevsurf: from_point 0 0 1"},
       "Bad data passed to elvsrf_cmdproc()", PART_ELEVATED, 72, 0},
      {{"elevsurf: select_default", "elevsurf: scale_factor 3"}, "", PART_ELEVATED, 78, 3},
      {{"vctarrow: select_default", "vctarrow: density 1"}, "", PART_ARROW, 66, 1},
      {{"vctarrow: select_default", "vctarrow: density 0"},
       "Arrow density must be > 0.0 and <= 1.0", PART_ARROW, 66, 0},
      {{"vctarrow: select_default", "vctarrow: density 1.5"},
       "Arrow density must be > 0.0 and <= 1.0", PART_ARROW, 66, 0},
      {{"vctarrow: select_default", "vctarrow: arrow_type curved", "vctarrow: arrow_type rectilian"},
       "", PART_ARROW, 82, 0},
      {{"vctarrow: select_default", "vctarrow: arrow_type rect_fixed"}, "", PART_ARROW, 82, 2},
      {{"vctarrow: select_default", "vctarrow: instant 3"}, "Bad data passed to vctarrow_cmdproc()",
       PART_ARROW, 54, 0},
      {{"vctarrow: select_default", "vctarrow: tip_size 0"},
       "Arrow head size scale factor must be > 0.0", PART_ARROW, 85, 0},
      {{"vctarrow: select_default", "vctarrow: tip_rgb 1.2 0 0"},
       "Arrow head color values must be between 0.0 and 1.0 inclusive.", PART_ARROW, 88, 0},
      {{"vctarrow: select_default", "vctarrow: thresholds band"}, "", PART_ARROW, 79, 2},
      {{"vctarrow: select_default", "vctarrow: projection sideways"}, "projection: Bad parameter",
       PART_ARROW, 87, 0},
      {{"tensor: select_default", "tensor: compression_line_width 5"},
       "Compression Line Width must be >= 1 and <= 4", PART_TENSOR, 59, 0},
      {{"tensor: select_default", "tensor: tension_line_width 0"},
       "Tension Line Width must be >= 1 and <= 4", PART_TENSOR, 60, 0},
      {{"tensor: select_default", "tensor: color_by sideways"}, "tensor: Bad parameter",
       PART_TENSOR, 51, 0},
      {{"tensor: select_default", "tensor: tip_size_rep fixed"}, "", PART_TENSOR, 84, 0},
      {{"tensor: select_default", "tensor: tip_size 1.0"}, "", PART_TENSOR, 85, 1},
      {{"tensor: select_default", "tensor: tip_size 1.01"},
       "Tensor scale factor must be > 0.0 and <= 1.0.", PART_TENSOR, 85, 0},
      {{"tensor: select_default", "tensor: scale_factor 0"}, "Tensor scale factor must be > 0.0.",
       PART_TENSOR, 78, 0},
      {{"tensor: select_default", "tensor: compression_rgb 0 0 2"},
       "Compression color values must be between 0.0 and 1.0 inclusive.", PART_TENSOR, 54, 0},
      {{"tensor: select_default", "tensor: display_major OFF"}, "", PART_TENSOR, 63, 0},
      {{"tensor: select_default", "tensor: compression_line_width 2"}, "", PART_TENSOR, 59, 2},
  };
  for (const auto &row : rows) {
    // Every row starts from the saved defaults with nothing selected. Without this a row such as
    // "contour: display_offset 1" would find the defaults still selected by the row before and be
    // taken instead of refused.
    for (int t : Types) memcpy(part_type_defaults(t), saved_[t], sizeof saved_[t]);
    cmd_part_selection_set(0, nullptr);
    part_mod_clear();
    std::string err;
    // Everything except the last line. For a row of one line this is empty and the preparation is
    // skipped.
    const std::vector<std::string> before(row.lines.begin(), row.lines.end() - 1);
    if (!before.empty()) {
      // A preparation line that fails would make the check of the last line meaningless, so the
      // test stops here instead of going on.
      ASSERT_GE(run_lines(before, &err), 0) << err;
    }
    // Read after the preparation lines, so their own changes are not blamed on the last one. In
    // the elevsurf row "surface OFF" is already applied when slot 100 is noted, and "sidewall OFF"
    // must then leave that slot alone.
    const float old = part_type_defaults(row.type)[row.slot];
    const int r = run_lines({row.lines.back()}, &err);
    const float got = part_type_defaults(row.type)[row.slot];
    if (row.error[0]) {
      EXPECT_EQ(r, -1) << row.lines.back();
      EXPECT_NE(err.find(row.error), std::string::npos) << row.lines.back() << ": " << err;
      // Besides giving the message, a refused line must not have stored its value before the check
      // turned it down.
      EXPECT_EQ(got, old) << row.lines.back() << " changed slot " << row.slot;
    } else {
      EXPECT_GE(r, 0) << row.lines.back() << ": " << err;
      EXPECT_EQ(got, row.value) << row.lines.back();
    }
  }
}

// Corner n of the plane starts at slot 63 + 3 * (n - 1), so corner 2 is 66 to 68. The test checks
// that typing one corner leaves the other two as they were.
TEST_F(CreationCommands, InPlaneSetsOneCornerAndItsRecordedFormReadsBack) {
  std::string err;
  ASSERT_GE(run_lines({"profile: select_default"}, &err), 0) << err;
  // A copy is needed for the comparison, since the pointer taken below looks into the live
  // defaults and changes along with them.
  float before[PART_ATTR_SLOTS];
  memcpy(before, part_type_defaults(PART_PROFILE), sizeof before);
  ASSERT_GE(run_lines({"profile: in_plane 2 0 0 1"}, &err), 0) << err;
  const float *a = part_type_defaults(PART_PROFILE);
  for (int s = 63; s <= 71; s++) {
    // "in_plane 2 0 0 1" gives 0 in slots 66 and 67 and 1 in slot 68. The six remaining slots must
    // still equal the copy.
    const float want = s == 66 || s == 67 ? 0.0f : s == 68 ? 1.0f : before[s];
    EXPECT_EQ(a[s], want) << "slot " << s;
  }
  // A recorded corner: the keyword "in_plane 2" and three values.
  ASSERT_GE(run_lines({"profile: in_plane 2 4 5 6"}, &err), 0) << err;
  // The pointer still refers to the live defaults, so the values of the second line show through
  // it: 4 in slot 66 and 6 in slot 68.
  EXPECT_EQ(a[66], 4.0f);
  EXPECT_EQ(a[68], 6.0f);
  EXPECT_EQ(a[63], before[63]);
}

// Shows that the checks of a batch wait for "create": every line before it is accepted, even with
// an impossible value, and the refusal must come without a request, a new part or a changed
// default.
TEST_F(CreationCommands, ABatchAppliesNothingAndARefusedCreateSendsNothing) {
  CaseLink &link = connect_case(0);
  // The one part that the " 1" selection line of each row refers to. It is also why Num_p_loaded
  // has to stay 1.
  part(1, 0, "shell");
  // Noted before the rows run, since one of them collects a tension width of 0 that must never
  // reach the type defaults.
  const float tension_width = part_type_defaults(PART_TENSOR)[60];
  // Inside a batch a width of 5 is only collected; create refuses it.  A
  // variable of none is refused even when the line did not set it.
  const struct {
    std::vector<std::string> batch;
    const char *error;
  } rows[] = {
      {{"tensor: begin", "tensor: variable stress", "tensor: compression_line_width 5"},
       "Compression Line Width must be >= 1 and <= 4"},
      {{"tensor: begin", "tensor: tension_line_width 0", "tensor: variable stress"},
       "Tension Line Width must be >= 1 and <= 4"},
      {{"tensor: begin", "tensor: scale_factor 2"},
       "Must have a variable selected for this tensor glyph operation."},
      {{"contour: begin", "contour: variable temperature", "contour: subcontours 21"},
       "Subcontour number must be in range: [0, 20]."},
      {{"contour: begin", "contour: variable none"},
       "Must have a variable selected for this contour operation."},
      {{"profile: begin", "profile: variable none"},
       "Must have a variable selected for this profile operation."},
      {{"profile: begin", "profile: scale_factor 2"},
       "Must have a variable selected for this profile operation."},
      {{"elevsurf: begin", "elevsurf: variable temperature", "elevsurf: surface OFF",
        "elevsurf: sidewall OFF"},
       "Must have either Surface or Sidewalls ON."},
      {{"elevsurf: begin", "elevsurf: variable none"},
       "Must have a variable selected for this elevated surface operation."},
      {{"vctarrow: begin", "vctarrow: variable none"},
       "Must have a variable selected for this vector arrow operation."},
      {{"vctarrow: begin", "vctarrow: scale_factor 2"},
       "Must have a variable selected for this vector arrow operation."},
  };
  // No request reaches the server: the script expects none.
  ScriptedCase none(&link.peer, {});
  for (const auto &row : rows) {
    // The selection is made anew for each row and in front of the batch, so a refused create
    // cannot be explained by a missing parent.
    std::vector<std::string> lines = {"part: select_begin", " 1", "part: select_end"};
    lines.insert(lines.end(), row.batch.begin(), row.batch.end());
    std::string err;
    ASSERT_GE(run_lines(lines, &err), 0) << row.batch.back() << ": " << err;
    EXPECT_EQ(Cmd_partbatchmod_mode, 1);
    // Cuts the command prefix out of the first batch line: in "tensor: begin" the colon is at
    // index 6, so the first 7 characters, "tensor:", are kept and " create" is appended.
    const std::string category = row.batch[0].substr(0, row.batch[0].find(':') + 1);
    EXPECT_EQ(run_lines({category + " create"}, &err), -1) << row.batch.back();
    EXPECT_NE(err.find(row.error), std::string::npos) << row.batch.back() << ": " << err;
    // A refused create must close the batch as well. Otherwise the lines of the next row would be
    // added to this one's leftovers.
    EXPECT_EQ(Cmd_partbatchmod_mode, 0) << "create ends the batch";
    EXPECT_EQ(Num_p_loaded, 1) << row.batch.back();
  }
  // The link is closed before the script is asked for its result. An empty result means it met
  // nothing that it did not expect.
  link.peer.close_all();
  EXPECT_EQ(none.finish(), "");
  EXPECT_EQ(part_type_defaults(PART_TENSOR)[60], tension_width);
  // Only the surface switched off (the side walls left on) is accepted.
  float a[PART_ATTR_SLOTS];
  int flags[PART_ATTR_SLOTS] = {0};
  memcpy(a, part_type_defaults(PART_ELEVATED), sizeof a);
  // Only the surface is flagged as changed, and the side walls keep the value of the defaults. The
  // check therefore has to look at both slots and not just at the flagged one.
  a[ELEV_SLOT_SURFACE] = 0;
  flags[ELEV_SLOT_SURFACE] = 1;
  EXPECT_EQ(elevsrf_check_createvalues(108, flags, a), 1);
}

// The component weights sit in slots 47 to 49. The first row has whole values but two of them, the
// second has one value that is not whole, and the third is valid.
TEST_F(CreationCommands, CoordinateArrowsTakeOneWholeComponent) {
  const struct {
    float components[3];
    const char *error;  // "" passes
  } rows[] = {
      {{1, 0, 1}, "only one component can have\na value of 1.0"},
      {{0.5f, 0, 0}, "the components must be either 0.0(OFF) or 1.0(ON)."},
      {{0, 1, 0}, ""},
  };
  for (const auto &row : rows) {
    float a[PART_ATTR_SLOTS];
    int flags[PART_ATTR_SLOTS] = {0};
    memcpy(a, part_type_defaults(PART_ARROW), sizeof a);
    // Id 7 is the "coordinates" record added in SetUp. It is the kind of this variable that brings
    // the component check into play.
    a[SLOT_CREATE_VARIABLE] = 7;
    flags[SLOT_CREATE_VARIABLE] = 1;
    for (int c = 0; c < 3; c++) a[47 + c] = row.components[c], flags[47 + c] = 1;
    // This check reports to the standard error stream and only returns 0 or 1, so the text has to
    // be captured around the call.
    testing::internal::CaptureStderr();
    const int r = vctarrow_check_createvalues(108, flags, a);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, row.error[0] ? 0 : 1) << row.components[0] << row.components[2];
    if (row.error[0]) {
      EXPECT_NE(err.find(row.error), std::string::npos) << err;
    }
    // The same weights of the velocity are not checked.
    a[SLOT_CREATE_VARIABLE] = 6;
    EXPECT_EQ(vctarrow_check_createvalues(108, flags, a), 1);
  }
}

// The first half drives the tensor editor's colour fields, the second half the arrow editor's
// display through its hooks. Both work on the shared Part_wrking_attr, which is loaded again from
// the defaults of the type in between.
TEST_F(CreationCommands, TheEditorKeepsARefusedColourOutAndTheArrowSectionFollowsTheType) {
  memcpy(Part_wrking_attr, part_type_defaults(PART_TENSOR), sizeof Part_wrking_attr);
  // A blue compression component of 2 refuses the whole triple.
  const float colour[3] = {0.5f, 0.5f, 2};
  testing::internal::CaptureStderr();
  // The slot names one member of the triple, but the pointer has to carry all three values. The
  // const_cast is there because the function takes a pointer to non-const.
  tensor_createattr_apply(54, const_cast<float *>(colour));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Compression color values"),
            std::string::npos);
  // Red and green were valid by themselves, yet they must not be stored when blue is refused.
  for (int s = 52; s <= 54; s++) EXPECT_EQ(Part_wrking_attr[s], saved_[PART_TENSOR][s]) << s;
  const float ok[3] = {0.5f, 0.5f, 1};
  // Called for the green slot 53 this time, and still the whole triple is taken: blue arrives in
  // slot 54 and the flag of slot 52 is set.
  tensor_createattr_apply(53, const_cast<float *>(ok));
  EXPECT_EQ(Part_wrking_attr[54], 1.0f);
  EXPECT_EQ(Part_wrkingchng_flags[52], 1);

  // The arrow section: curved arrows relabel the scale and grey the projection.
  static std::string label;
  // Static, because the hooks below are lambdas without captures and can reach only variables of
  // static storage. The -1 lets a hook that was never called be told apart from one that got 0.
  static int projection = -1, tip_colour = -1;
  // The hooks see the traffic of all the section's controls, so each one picks out the controls
  // under test and ignores the rest.
  Vctarrow_section_calls.label = [](int control, const char *text) {
    if (control == VARO_SCALE_LABEL) label = text;
  };
  Vctarrow_section_calls.sensitive = [](int control, int on) {
    if (control == VARO_PROJECTION_MENU) projection = on;
    if (control == VARO_TIPCOLOR_FORM) tip_colour = on;
  };
  memcpy(Part_wrking_attr, part_type_defaults(PART_ARROW), sizeof Part_wrking_attr);
  float curved = 1, tipped = 3;
  vctarrow_createattr_apply(82, &curved);
  // Padded with blanks to twelve characters, the length of "Scale Factor", so the comparison has
  // to include the trailing blanks.
  EXPECT_EQ(label, "Time        ");
  EXPECT_EQ(projection, 0);
  vctarrow_createattr_apply(83, &tipped);
  EXPECT_EQ(tip_colour, 1);
  // Reads the settings it is handed and not the working ones edited above. The default arrow type
  // therefore brings back the label and the projection menu and greys the tip colour again.
  vctarrow_parts_init(part_type_defaults(PART_ARROW), nullptr);
  EXPECT_EQ(label, "Scale Factor");
  EXPECT_EQ(projection, 1);
  EXPECT_EQ(tip_colour, 0);
  // The hooks are global and would go on calling these lambdas in later tests.
  Vctarrow_section_calls = Derived_section_hooks{};
}

// Creates a part the way the dialog does, lets the helper capture the recorded lines and replay
// them, then looks at the resulting part 2. The flags matter: the settings block lists what was
// flagged, not the whole attribute row.
TEST_F(CreationCommands, DialogCreationsReplayToTheSameParts) {
  int parents[] = {1};
  const struct {
    int type;
    // Pairs of slot and value. Their order has no effect on the recording: the elevated surface
    // lists its scale before its offset here, but the offset line is recorded first.
    std::vector<std::pair<int, float>> changes;
    Bytes reply;           // the server's answers to the creation
    const char *recorded;  // the settings block
  } rows[] = {
      {PART_ELEVATED,
       {{50, 5}, {78, 0.5f}, {51, 2}, {100, 0}},
       i32(0) + i32(-1),
       "elevsurf: begin\nelevsurf: variable temperature\nelevsurf: offset 2.0000e+00\n"
       "elevsurf: scale_factor 5.0000e-01\nelevsurf: sidewall OFF\nelevsurf: end\n"
       "elevsurf: create\n"},
      {PART_TENSOR,
       {{50, 8}, {51, 1}, {55, 0.25f}, {59, 2}, {62, 0}, {83, 2}, {85, 0.5f}},
       i32(0) + i32(0),
       "tensor: begin\ntensor: variable stress\ntensor: color_by direction\n"
       "tensor: tension_rgb 2.5000e-01 0.0000e+00 1.0000e+00\n"
       "tensor: compression_line_width 2\ntensor: display_compression OFF\n"
       "tensor: tip_shape triangle\ntensor: tip_size 5.0000e-01\ntensor: end\ntensor: create\n"},
  };
  for (const auto &row : rows) {
    // The editor's working settings: the defaults with the changes flagged.
    float base[PART_ATTR_SLOTS], values[PART_ATTR_SLOTS];
    int flags[PART_ATTR_SLOTS] = {0};
    // With -1 for the part number this fetches the defaults of the type, the base against which
    // the changes are made.
    part_attributes(-1, row.type, base, nullptr, nullptr, nullptr, 0);
    memcpy(values, base, sizeof values);
    // The comma makes both assignments the body of the loop. A value without its flag would not
    // count as changed.
    for (const auto &c : row.changes) values[c.first] = c.second, flags[c.first] = 1;
    std::string lines;
    expect_replay_makes_the_same(
        [&] { part_create(row.type, 1, parents, 0, base, values, nullptr, nullptr, flags, 0, 0); },
        &lines, row.reply);
    EXPECT_EQ(lines.rfind("part: select", 0), 0u) << lines;
    // A colour is recorded as a whole even if one member changed. Slot 55 alone was set to 0.25,
    // and the tension_rgb line also carries 0 and 1 from the defaults.
    EXPECT_NE(lines.find(row.recorded), std::string::npos) << lines;
    ASSERT_NE(part_by_number(2), nullptr);
    EXPECT_EQ(part_by_number(2)->type, row.type);
    for (const auto &c : row.changes)
      EXPECT_EQ(part_by_number(2)->attributes[c.first], c.second) << "slot " << c.first;
    // Runs the fixture's cycle by hand so that the next row can create its part as number 2 again.
    // The order has to be this one, since gtest calls TearDown once more at the end and needs a
    // matching SetUp before it.
    TearDown();
    SetUp();
  }
}

// The refusal comes from the server here, not from the value checks. The script answers -1, and
// the line must fail, raise both error flags and leave only the parent loaded.
TEST_F(CreationCommands, TensorGlyphsTheServerRefusesAreAFailedCreation) {
  CaseLink &link = connect_case(0);
  part(1, 0, "block");
  ScriptedCase refusing(&link.peer, {{Bytes{}, i32(-1)}});
  std::string err;
  EXPECT_EQ(run_lines({"part: select_begin", " 1", "part: select_end", "tensor: begin",
                       "tensor: variable stress", "tensor: create"},
                      &err),
            -1);
  link.peer.close_all();
  // The result is not compared, because the script was given no bytes to expect; only its answer
  // matters.
  refusing.finish();
  EXPECT_EQ(Part_create_error, 1);
  EXPECT_EQ(Command_proc_err, 1);
  EXPECT_EQ(Num_p_loaded, 1);
}

}  // namespace
