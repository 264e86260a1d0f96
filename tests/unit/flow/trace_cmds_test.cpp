// The "ptrace:" and "anim_traces:" commands without a server: the
// refusals with their messages, collecting between "begin" and "create",
// context groups of "elt_" lines, entity selections deleted from a trace
// part and recorded ten to a line, the checks of the trace settings, and
// the trace animation settings with their checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "client/conect.h"
#include "derived/derived_road.h"
#include "flow/anim_trace.h"
#include "flow/emitters.h"
#include "flow/surf_emitter.h"
#include "flow/trace_cmds.h"
#include "flow/trace_dlog.h"
#include "flow/traceanim_cmds.h"
#include "model/part_attr.h"
#include "model/time_steps.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "record_capture.h"
#include "test_parts.h"
#include "time_line.h"

namespace {

// The length test comes first because both sizes are unsigned: with a tail longer than the text
// the subtraction would wrap to a huge offset and compare would throw.
bool ends_with(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Command lines act on global state (connections, parts, emitter groups, collected settings), so
// the fixture brings all of it to a known start and undoes it afterwards. Tests drive the code
// through cmd_process, as a command file would, and then read the globals to see what the line
// did.
class TraceCmds : public testing::Test {
 protected:
  void SetUp() override {
    // No server, none lost, whatever an earlier test's link left.
    memcpy(saved_online_, Online, sizeof saved_online_);
    // Both arrays are saved before either is zeroed, since TearDown copies them back for whichever
    // test runs next in this process.
    memcpy(saved_lost_, Server_lost, sizeof saved_lost_);
    memset(Online, 0, sizeof Online);
    memset(Server_lost, 0, sizeof Server_lost);
    qtest::clear_parts();
    Derived_road_calls = Derived_road_hooks{};
    Derived_road_calls.redraw = [] {};
    Emitter_entity_counter = Emitter_detail_entity_counter = 1;
    cmd_process("ptrace: begin");  // collecting, no context group open
    // The "begin" above serves to close a context group left open by an earlier test. Its
    // collecting state is dropped here, so a test that wants to collect settings sends its own
    // "begin".
    part_mod_clear();
    Cmd_partbatchmod_mode = 0;
    Command_proc_err = 0;
  }
  // Each pass deletes the group at the head of the list and reads the head again, so the loop
  // relies on delete_emitter unlinking that group. No pointer is held across the deletion.
  void TearDown() override {
    while (First_emitter_group) delete_emitter(First_emitter_group->id);
    part_mod_clear();
    Cmd_partbatchmod_mode = 0;
    Derived_road_calls = Derived_road_real_calls;
    qtest::clear_parts();
    memcpy(Online, saved_online_, sizeof saved_online_);
    memcpy(Server_lost, saved_lost_, sizeof saved_lost_);
  }
  int saved_online_[CON_SLOTS];
  int saved_lost_[MAX_CASES];
  qtest::TimeLine time_line_;
  // Runs line; its result and the error text it showed.
  static std::pair<int, std::string> run(const std::string &line) {
    // The capture wraps just this one command, so err holds no text from earlier lines. Google
    // Test allows one stderr capture at a time: a caller must not have its own open.
    testing::internal::CaptureStderr();
    const int r = cmd_process(line.c_str());
    return {r, testing::internal::GetCapturedStderr()};
  }
  // An empty list is valid and leaves nothing selected, which the "no part" refusals depend on.
  static void select(std::vector<int> numbers) {
    cmd_part_selection_set((int)numbers.size(), numbers.data());
  }
  // Trace part `number` whose first group is a new group with n points.
  static Part_rec *trace_part_with_points(int number, int n) {
    Part_rec *p = qtest::add_part({number, 0, PART_TRACE, "t", -1, {}, false});
    // The position goes in as -1 and the name empty; new_emitter fills in the position, which the
    // additions below use to reach the new group.
    int pos = -1;
    char name[EMITTER_NAME_LEN] = "";
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // returning a pointer. A failure here is reported but the helper runs on.
    EXPECT_EQ(new_emitter(&pos, name), 1);
    // Point k lies at x = k, so a test can tell from the x values which points survived a
    // deletion.
    for (int k = 0; k < n; k++) {
      const float v[3] = {(float)k, 0, 0};
      EXPECT_EQ(add_bydetailto_emitter(pos, EMIT_POINT, 1, 1, v), 1);
    }
    // The part's group id array needs room for one entry before the id is written. The new group
    // is the last in the list, hence Last_emitter_group.
    resize_part_array(Part_cross[number], PA_EMITTERS, 1, 0);
    p->emitter_group_ids[0] = Last_emitter_group->id;
    p->emitter_group_count = 1;
    return p;
  }
};

// Each row pairs a selection with a line that must fail for that selection, and the message must
// be the last thing shown. Part 1 is a plain model part and part 2 a grouped trace part.
TEST_F(TraceCmds, RefusedLinesFailWithTheirMessages) {
  qtest::add_part({1, 0, PART_MODEL, "block", -1, {}, false});
  qtest::add_part({2, 0, PART_TRACE, "group of traces", -1, {}, true});
  struct Case {
    std::vector<int> selection;
    const char *line;
    const char *message;
  };
  // In the selections, 9 names a part that does not exist and {} selects nothing. The same kind of
  // line can therefore fail for different reasons: "add_net" on part 1 meets the wrong type,
  // "add_pt" on 9 a missing part.
  static const Case cases[] = {
      {{}, "ptrace: create_pt", "ptrace: No parent parts to create from."},
      {{}, "ptrace: create_surface_rake 5 0.1 0.5 0.9 0.5", "ptrace: No parent parts to create from."},
      {{2}, "ptrace: create_rake 10", "ptrace: Can't create from grouped particle trace parts."},
      {{1}, "ptrace: add_net 4 5", "ptrace: add_net - part to add to isn't a trace part."},
      {{9}, "ptrace: add_pt", "ptrace: add_pt - Trace part to add to doesn't exist."},
      {{2}, "ptrace: add_surface_pt 0.5 0.5", "ptrace: Can't add to grouped particle trace parts."},
      // (each after the category's own message: "... - Bad parameter")
      {{1}, "ptrace: add_surface_rake 5 0.1",
       "ptrace: add_surface_rake - Bad parameter: a number is needed."},
      {{1}, "ptrace: min_steps many", "ptrace: min_steps - Bad parameter: \"many\" is not a number."},
      {{1}, "ptrace: type sideways", "ptrace: type - Bad parameter"},
      {{1}, "ptrace: variable nosuch", "ptrace: The variable doesn't exist."},
      {{}, "ptrace: type pathline", "No parts selected by commands to act on."},
      {{}, "ptrace: delete_emitter", "No particle trace parts selected to delete emitters from."},
      {{1}, "ptrace: delete_emitter", "No emitters selected to delete from particle trace part."},
      {{1}, "ptrace: select_end", "Bad data passed to trace_cmdproc()"},
      {{1}, "ptrace: dummy_chng_slot", "Bad data passed to trace_cmdproc()"},
      {{1}, "ptrace: elt_rake 3 0 0", "ptrace: elt_rake - Bad parameter: a number is needed."},
      {{1}, "ptrace: elt_partbyname nosuch", "trace_cmdproc: Part doesn't exist."},
      {{2}, "ptrace: modify_rakeemit_points 0 4",
       "ptrace: rake emitter modification - Can't change a group part."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    select(c.selection);
    // The flag stays set after a failure, so without this reset a row could pass on the error of
    // the row before it.
    Command_proc_err = 0;
    const auto [r, err] = run(c.line);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(Command_proc_err, 1);
    // (an option the core cannot match is also reported by the core)
    EXPECT_TRUE(ends_with(err, std::string("ERROR: ") + c.message + "\n")) << err;
  }
  // The two parts are the ones added at the top, counted once after all rows.
  EXPECT_EQ(Num_p_loaded, 2) << "no refused line made a part";
}

TEST_F(TraceCmds, AfterBeginLinesCollectUntilCreate) {
  qtest::add_part({1, 0, PART_MODEL, "block", -1, {}, false});
  select({1});
  // An accepted line returns the index of its category, which is why the other lines need only be
  // checked for a result of at least 0.
  ASSERT_EQ(cmd_process("ptrace: begin"), cmd_find_category("ptrace:"));
  EXPECT_GE(cmd_process("ptrace: type pathline"), 0);
  EXPECT_GE(cmd_process("ptrace: emit_at_current_time ON"), 0);
  EXPECT_GE(cmd_process("ptrace: component 0 1 0"), 0);
  EXPECT_GE(cmd_process("ptrace: variable none"), 0);
  // The values arrive in the slots of the shared settings array: the type in 45, the current-time
  // switch in 102, the middle component in 48 and the variable in 50.
  EXPECT_EQ(Part_mod_attr[45], 1.0f);
  EXPECT_EQ(Part_mod_attr[102], 1.0f);
  EXPECT_EQ(Part_mod_attr[48], 1.0f);
  EXPECT_EQ(Part_mod_attr[50], -1.0f);
  // A slot counts as given by its flag, not its value: "component 0 1 0" flags 47 and 49 as well
  // as 48, and "variable none" flags 50 although it stores -1.
  for (int s : {45, 47, 48, 49, 50, 102}) EXPECT_EQ(Part_modchng_flags[s], 1) << s;
  // The variable check refuses the creation; nothing is made.
  time_line_.set({0.0f, 1.0f});  // pathlines allowed
  const auto [r, err] = run("ptrace: create");
  EXPECT_EQ(r, -1);
  EXPECT_EQ(Command_proc_err, 1);
  EXPECT_NE(err.find("Must have a variable selected for this trace operation."), std::string::npos)
      << err;
  EXPECT_EQ(Num_p_loaded, 1);
  // The failed "create" ends the collecting too, so later lines are not gathered into the refused
  // part.
  EXPECT_EQ(Cmd_partbatchmod_mode, 0);
}

// A refused "variable" line leaves the creation variable unset, so the
// defaults' none would be traced: each creating line, the surface ones
// too, refuses it instead of asking the server for traces of variable -1.
TEST_F(TraceCmds, CreationAfterARefusedVariableLineFails) {
  qtest::add_part({1, 0, PART_MODEL, "block", -1, {}, false});
  float defaults[PART_ATTR_SLOTS];
  part_attributes(-1, PART_TRACE, defaults, nullptr, nullptr, nullptr, 0);
  // This is the premise of the test: if the defaults named a real variable, the creating lines
  // would have no reason to refuse.
  ASSERT_EQ(defaults[SLOT_CREATE_VARIABLE], -1.0f);
  for (const char *line :
       {"ptrace: create", "ptrace: create_pt", "ptrace: create_rake 5", "ptrace: create_net 3 3",
        "ptrace: create_part 1", "ptrace: create_surface_pt 0.5 0.5",
        "ptrace: create_surface_rake 5 0.1 0.5 0.9 0.5",
        "ptrace: create_surface_net 3 3 0.1 0.1 0.9 0.9"}) {
    SCOPED_TRACE(line);
    // Selection and "begin" are repeated for each line because every pass ends by clearing the
    // collected settings and the batch mode.
    select({1});
    ASSERT_EQ(cmd_process("ptrace: begin"), cmd_find_category("ptrace:"));
    EXPECT_EQ(run("ptrace: variable nosuch").first, -1);
    // The flag is what separates this case from "variable none": a refused name leaves the slot
    // unflagged, so the creation falls back on the default.
    EXPECT_EQ(Part_modchng_flags[SLOT_CREATE_VARIABLE], 0);
    // The refused "variable" line has already raised the flag; clearing it makes the check below
    // speak for the creating line alone.
    Command_proc_err = 0;
    const auto [r, err] = run(line);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(Command_proc_err, 1);
    EXPECT_TRUE(ends_with(err, "ERROR: Must have a variable selected for this trace operation.\n"))
        << err;
    EXPECT_EQ(Num_p_loaded, 1);
    EXPECT_EQ(First_emitter_group, nullptr) << "no emitter group was opened for the refused trace";
    part_mod_clear();
    Cmd_partbatchmod_mode = 0;
  }
}

// Three "elt_" lines must land in one group in the order given. The net is given by three corners,
// A (0,0,0), B (1,0,0) and C (1,1,0), so the fourth is (0,1,0), which is why p[3][1] is 1.
TEST_F(TraceCmds, EltLinesFillOneContextGroupPerCreation) {
  ASSERT_GE(cmd_process("ptrace: elt_point 1 2 3"), 0);
  ASSERT_GE(cmd_process("ptrace: elt_rake 4 0 0 0 1 0 0"), 0);
  ASSERT_GE(cmd_process("ptrace: elt_net 2 3 0 0 0 1 0 0 1 1 0"), 0);
  ASSERT_NE(First_emitter_group, nullptr);
  const Emitter_group_rec *g = First_emitter_group;
  EXPECT_EQ(g->next, nullptr);
  const std::string first = g->name;
  ASSERT_EQ(first.rfind("Contextgroup", 0), 0u);
  // "Contextgroup" has 12 letters and the number follows. It is read from the name rather than
  // assumed, so the test does not depend on how many groups were opened before it.
  const int counter = std::stoi(first.substr(12));
  const Emitter_entity_rec *e = g->entities;
  // The chain is tested left to right, so a list shorter than three entities stops here instead of
  // being read through a null pointer.
  ASSERT_TRUE(e && e->next && e->next->next);
  EXPECT_EQ(e->kind, EMIT_POINT);
  EXPECT_EQ(e->p[0][2], 3.0f);
  EXPECT_EQ(e->next->kind, EMIT_RAKE);
  EXPECT_EQ(e->next->count1, 4);
  const Emitter_entity_rec *net = e->next->next;
  EXPECT_EQ(net->kind, EMIT_NET);
  EXPECT_EQ(net->count1, 2);
  EXPECT_EQ(net->count2, 3);
  EXPECT_EQ(net->p[3][1], 1.0f) << "the fourth corner is A + C - B";
  // "begin" closes the group: the next "elt_" line opens the next one.
  cmd_process("ptrace: begin");
  ASSERT_GE(cmd_process("ptrace: elt_point 0 0 0"), 0);
  ASSERT_NE(g->next, nullptr);
  EXPECT_EQ(std::string(g->next->name), "Contextgroup" + std::to_string(counter + 1));
}

TEST_F(TraceCmds, SelectedEntitiesAreDeletedFromTheFirstSelectedTracePart) {
  trace_part_with_points(7, 4);
  select({7});
  ASSERT_GE(cmd_process("ptrace: select_emitter_begin"), 0);
  // A line without a category carries on the selection opened by "select_emitter_begin". Positions
  // count from 0 and need not be sorted.
  ASSERT_GE(cmd_process(" 2 0"), 0);
  ASSERT_GE(cmd_process("ptrace: select_emitter_end"), 0);
  ASSERT_GE(cmd_process("ptrace: delete_emitter"), 0);
  // Positions 2 and 0 both refer to the list as it stood before deletion. Points 0, 1, 2, 3 thus
  // leave 1 and 3; removing 0 first and then counting afresh would leave 1 and 2.
  std::vector<float> left;
  for (const Emitter_entity_rec *e = First_emitter_group->entities; e; e = e->next)
    left.push_back(e->p[0][0]);
  EXPECT_EQ(left, (std::vector<float>{1, 3}));
  // The selection was used up.
  const auto [r, err] = run("ptrace: delete_emitter");
  EXPECT_EQ(r, -1);
  EXPECT_EQ(err, "ERROR: No emitters selected to delete from particle trace part.\n");
}

TEST_F(TraceCmds, RecordedSelectionsHoldTenPositionsALine) {
  std::vector<int> positions;
  for (int k = 0; k < 23; k++) positions.push_back(k);
  const std::vector<std::string> lines = qtest::split_lines(
      qtest::recorded_lines([&] { trace_rec_selemitters(23, positions.data()); }));
  // 23 positions make lines of 10, 10 and 3, and the begin and end lines bring the total to 5.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "ptrace: select_emitter_begin");
  EXPECT_EQ(lines[1], " 0 1 2 3 4 5 6 7 8 9");
  EXPECT_EQ(lines[2], " 10 11 12 13 14 15 16 17 18 19");
  EXPECT_EQ(lines[3], " 20 21 22");
  EXPECT_EQ(lines[4], "ptrace: select_emitter_end");
}

TEST_F(TraceCmds, TheEntitiesOfATracePartAreRecordedAsEltLines) {
  trace_part_with_points(7, 1);
  // Two end points of three coordinates each. The 1e-4 is there because it has no exact float
  // value, which makes lost digits visible in the recorded text.
  const float rake[6] = {0, 0, 0, 1e-4f, 0, 2};
  int pos = 0;
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_RAKE, 5, 1, rake), 1);
  // The recorder takes the part whose entities it writes from this global.
  Context_partnum = 7;
  float values[PART_ATTR_SLOTS] = {0};
  const std::vector<std::string> lines = qtest::split_lines(qtest::recorded_lines(
      [&] { trace_cmdrec(0, 44, "ptrace:", 89, values, values, nullptr, nullptr); }));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ptrace: elt_point 0 0 0");
  // Small coordinates keep their digits, so the line rebuilds the entity.
  EXPECT_EQ(lines[1], "ptrace: elt_rake 5 0 0 0 9.99999975e-05 0 2");
}

TEST(TraceSettings, ChecksOfTheFlaggedSlots) {
  struct Case {
    int slot;
    float value;
    const char *message;  // null: accepted
  };
  // Rows sit on and just beyond the limits, for example 20 accepted and 20.5 refused for slot 91.
  static const Case cases[] = {
      {91, 1, "Minimum steps must be in range: [2, 20]."},
      {91, 20, nullptr},
      {91, 20.5f, "Minimum steps must be in range: [2, 20]."},
      {92, 0, "Minimum angle must be in range: [0, 90]."},
      {92, 0.00001f, nullptr},
      {94, 0.5f, "Rotational angle must be in range: [1, 90]."},
      {99, 0, nullptr},
      {99, -0.5f, "Start time must be > 0"},
      {100, -1, "Delta time must be > 0"},
      {103, 0, "Emit Density must be > 0 and <= 1.0"},
      {103, 1, nullptr},
      {45, 1, "Pathlines are used for transient simulations\nand therefore require more than "
              "one time step."},
      {50, -1, "Must have a variable selected for this trace operation."},
  };
  qtest::TimeLine time_line;
  // With a single time step the pathline row (slot 45 set to 1) must be refused.
  time_line.set({0.0f});  // one step: no pathlines
  for (const Case &c : cases) {
    SCOPED_TRACE(c.slot);
    float a[PART_ATTR_SLOTS] = {0};
    int flags[PART_ATTR_SLOTS] = {0};
    // A valid variable goes in first and the row's value second, so the row for slot 50 can
    // overwrite it with -1 while the other rows keep 3.
    a[50] = 3;
    a[c.slot] = c.value;
    flags[c.slot] = 1;
    testing::internal::CaptureStderr();
    // The call with 108 and the call with the row's own slot must agree, as only that slot is
    // flagged. Both run inside one capture, so err may hold the message twice.
    const int whole = trace_check_createvalues(108, flags, a);
    const int one = trace_check_createvalues(c.slot, flags, a);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(whole, c.message ? 0 : 1);
    EXPECT_EQ(one, whole);
    if (c.message) {
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    // Unflagged, the same value passes.
    flags[c.slot] = 0;
    // The value is still in place and only the flag is gone, which shows that unflagged slots are
    // not checked.
    EXPECT_EQ(trace_check_createvalues(108, flags, a), 1);
  }
}

class TraceAnimCmds : public testing::Test {
 protected:
  void SetUp() override {
    // The second argument gives the direction: 0 copies the settings out, 1 stores them. The
    // settings are shared by the whole process, so TearDown writes back what was read here.
    ani_trace_attribute(saved_, 0);
    Command_proc_err = 0;
  }
  void TearDown() override {
    ani_trace_attribute(saved_, 1);
    Anitrt = 0;
    qtest::clear_parts();
  }
  static float setting(int k) {
    float s[ANIM_TRACE_SETTINGS];
    ani_trace_attribute(s, 0);
    return s[k];
  }
  float saved_[ANIM_TRACE_SETTINGS];
};

TEST_F(TraceAnimCmds, SettingsAreCheckedBeforeTheyAreStored) {
  struct Case {
    const char *line;
    int index;
    float stored;         // the value afterwards
    const char *message;  // null: accepted
  };
  // The rows run in order on the same settings, and a refused row expects the value left by an
  // earlier one: width 99 is stored, then 0 and 99.5 are refused and 99 stays. The colour row with
  // a 2 in it keeps the earlier 0.25. Moving a row can change what later rows must expect.
  static const Case cases[] = {
      {"anim_traces: line_width 99", 0, 99, nullptr},
      {"anim_traces: line_width 0", 0, 99, "Value for Line Width must be >= 1 and < 100."},
      {"anim_traces: line_width 99.5", 0, 99, "Value for Line Width must be >= 1 and < 100."},
      {"anim_traces: delta_time 0", 2, 0, nullptr},
      {"anim_traces: delta_time -0.1", 2, 0, "Value for Delta Time must be > 0."},
      {"anim_traces: head_detail 10", 14, 10, nullptr},
      {"anim_traces: head_detail 11",
       14, 10, "Value for head representation detail level must be >= 2 and <= 10."},
      {"anim_traces: RGB 0.5 0.25 1", 10, 0.25f, nullptr},
      {"anim_traces: RGB 0.5 2 1", 10, 0.25f, "Values for R, G, & B must be >= 0 and <= 1."},
      {"anim_traces: color_by constant_color", 8, 1, nullptr},
      {"anim_traces: head_size_by vector_ycomp", 16, 4, nullptr},
      {"anim_traces: head_type cube", 13, 0, "anim_traces: Incorrect parameter."},
      {"anim_traces: set_max_time ON", 4, 1, nullptr},
      {"anim_traces: pulse_interval x", 7, 1,
       "anim_traces: pulse_interval - Bad parameter: \"x\" is not a number."},
      {"anim_traces: head_variable nosuch", 17, 0, "anim_traces: The variable doesn't exist."},
      {"anim_traces: wobble 3", 0, 99,
       "anim_traces: The command does not exist.\nERROR: anim_traces: wobble - There is no such keyword."},
  };
  // Rows for settings that no earlier row stores, such as the pulse interval's 1, expect the
  // values this reset puts in place.
  ani_trace_reset_settings(1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    Command_proc_err = 0;
    testing::internal::CaptureStderr();
    const int r = cmd_process(c.line);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(setting(c.index), c.stored);
    if (!c.message) {
      EXPECT_GE(r, 0);
      // An accepted line must also be silent, so a warning on stderr fails the row.
      EXPECT_EQ(err, "");
      continue;
    }
    EXPECT_EQ(r, -1);
    EXPECT_EQ(Command_proc_err, 1);
    EXPECT_TRUE(ends_with(err, std::string("ERROR: ") + c.message + "\n")) << err;
  }
}

TEST_F(TraceAnimCmds, AnimateTracesAndThePartList) {
  EXPECT_GE(cmd_process("anim_traces: animate_traces ON"), 0);
  EXPECT_EQ(Anitrt, 1);
  // "yes" is accepted as a line but does not mean ON: it switches the animation off.
  EXPECT_GE(cmd_process("anim_traces: animate_traces yes"), 0);
  EXPECT_EQ(Anitrt, 0);
  qtest::add_part({3, 0, PART_CLIP, "clip", -1, {}, false});
  qtest::add_part({4, 0, PART_TRACE, "t", -1, {}, false});
  ASSERT_GE(cmd_process("anim_traces: select_begin"), 0);
  // The numbers are accepted as they come, the clip part 3 among them; the part types are checked
  // at "select_end". Part 4 is a trace part, so the message names 3.
  ASSERT_GE(cmd_process("4 3"), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(cmd_process("anim_traces: select_end"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: anim_traces: Part 3 is not a particle trace part.\n");
}

}  // namespace

namespace {

// The pixels a picked rake or net asks for, less the display's corner.
TEST(SurfacePick, PixelsOfARakeAndANet) {
  struct Case {
    int net, n, m;
    std::vector<int> sx, sy;
  };
  // The drag goes from (110,220) to (120,224), 10 across and 4 down. Five rake points step by 2.5
  // in x, and the fractions are cut: 0, 2, 5, 7, 10. A 3 by 2 net steps by 5 in x and 4 in y. A
  // net with a zero count in one direction gives no pixels.
  static const Case cases[] = {
      {0, 1, 0, {0}, {0}},                       // one point: the press pixel
      {0, 5, 0, {0, 2, 5, 7, 10}, {0, 1, 2, 3, 4}},
      {1, 3, 2, {0, 5, 10, 0, 5, 10}, {0, 0, 0, 4, 4, 4}},  // row by row
      {0, 0, 0, {}, {}},                         // no point
      {1, 2, 0, {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.n);
    // A count of -1 exposes a call that never sets it. The arrays hold 8 entries, enough for the
    // largest row, which has 6.
    int count = -1, sx[8], sy[8];
    surf_pick_pixels(c.net, c.n, c.m, 110, 220, 120, 224, 110, 220, &count, sx, sy);
    // This has to stop the test on a mismatch, because the vectors below are built from count and
    // a wrong one would read outside the arrays.
    ASSERT_EQ(count, (int)c.sx.size());
    EXPECT_EQ(std::vector<int>(sx, sx + count), c.sx);
    EXPECT_EQ(std::vector<int>(sy, sy + count), c.sy);
  }
}

}  // namespace
