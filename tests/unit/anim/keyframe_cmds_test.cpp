// The "anim_keyframe:", "anim_recorders:" and "anim_screens:" lines without
// a server or a window: what each line stores, the refusals with their
// messages (and that a refused line changes nothing), keyframe capture of
// the run range, the command slots, the obsolete recorder type, and
// deleting back to a keyframe.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "anim/keyframe_cmds.h"
#include "anim/keyframe_run.h"
#include "client/command_dlog.h"
#include "harness.h"
#include "model/anim_state.h"
#include "model/keyframes.h"
#include "output/image_settings.h"

namespace {

// Each test feeds text lines to cmd_process, the way a command file would, and reads the result
// back through the model's getters. The animation and image settings are process-wide state, so
// SetUp and TearDown both reset them and no test depends on what another left. Most lines go
// through ok(), which fails the test on a refusal, while run() hands back result and message where
// a refusal or a warning is the point. Capturing needs keyframing on, which keyframes() sees to
// before it captures.
class KeyframeCmds : public testing::Test {
 protected:
  void SetUp() override {
    animation_extra_init();
    Animon = 0;
    image_settings_defaults();
    Command_proc_err = 0;
  }
  void TearDown() override {
    // Goes through run() and drops the result, so a refusal here does not fail the test.
    run("anim_keyframe: keyframing OFF");
    animation_extra_init();
    image_settings_defaults();
  }
  // Runs line; 1 when it succeeded, -1 when it failed, and what it wrote
  // on standard error.
  static std::pair<int, std::string> run(const std::string &line) {
    // gtest allows one stderr capture at a time, so run() must not be called while a test holds a
    // capture of its own.
    testing::internal::CaptureStderr();
    const int r = cmd_process(line.c_str());
    // Only -1 counts as failure; whatever else cmd_process returns is folded into 1.
    return {r == -1 ? -1 : 1, testing::internal::GetCapturedStderr()};
  }
  static void ok(const std::string &line) {
    const auto r = run(line);
    // A failed ASSERT returns from ok() alone, so the calling test carries on with its next line.
    ASSERT_EQ(r.first, 1) << line << "\n" << r.second;
  }
  // Copies out the whole array of globals and picks one, so i must be an ANIM_ index below
  // ANIM_GLOBAL_WORDS.
  static float global(int i) {
    float g[ANIM_GLOBAL_WORDS];
    get_global_animation_attributes(g);
    return g[i];
  }
  static int defined() {
    int n = 0;
    get_number_of_keyframes_defined(&n);
    return n;
  }
  // Keyframing on with n keyframes captured from the (empty) scene.
  static void keyframes(int n) {
    // With n of 0 this only switches keyframing on and leaves the list empty.
    ok("anim_keyframe: keyframing ON");
    for (int k = 0; k < n; k++) ok("anim_keyframe: create_keyframe");
  }
};

TEST_F(KeyframeCmds, GlobalValuesAreStoredByTheirIds) {
  keyframes(0);  // with keyframing off the run range stays 0
  struct Case {
    const char *line;
    int index;
    float value;
  } cases[] = {
      {"anim_keyframe: run_from 7", ANIM_RUN_FROM, 7},  // no range check on this road
      {"anim_keyframe: use_transient_data ON", ANIM_USE_TRANSIENT_DATA, 1},
      {"anim_keyframe: begin_time_step 2", ANIM_BEGIN_TIME_STEP, 2},
      {"anim_keyframe: step_by 0.5", ANIM_STEP_BY, 0.5f},
      {"anim_keyframe: cycle ON", ANIM_CYCLE, 1},
      {"anim_keyframe: specify_time_as SIMULATION", ANIM_SPECIFY_TIME_AS, 0},
      {"anim_keyframe: step_simtime 0.25", ANIM_STEP_SIMTIME, 0.25f},
  };
  // The cases run in order on one state without a reset between them. Exact comparison is fine
  // because 0.5 and 0.25 have exact binary forms.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ok(c.line);
    EXPECT_EQ(global(c.index), c.value);
  }
  // The argument is not a meaningful value, yet the line is accepted; only the success is checked.
  EXPECT_EQ(run("anim_keyframe: hidden_line whatever").first, 1);
}

TEST_F(KeyframeCmds, RefusedLinesShowTheirMessageAndChangeNothing) {
  // Three keyframes give the limits the cases run into: sub_frames is refused for 3, the last one,
  // though it works for 2 of 3, and hold 9 lies past the maximum.
  keyframes(3);
  const float from = global(ANIM_RUN_FROM);
  struct Case {
    const char *line;
    const char *message;
  } cases[] = {
      {"anim_keyframe: no_such_thing", "anim_keyframe: The command does not exist."},
      {"anim_keyframe: specify_time_as minutes", "anim_keyframe: Incorrect transient time type."},
      {"anim_keyframe: sub_frames 3 0 5", "anim_keyframe: Incorrect keyframe number for this operation."},
      {"anim_keyframe: sub_frames 1 0", "anim_keyframe: Incorrect parameters to command."},
      {"anim_keyframe: command 1 6 text: x", "anim_keyframe: Incorrect parameters to command."},
      {"anim_keyframe: command 1 2", "anim_keyframe: Incorrect parameters to command."},
      {"anim_keyframe: delete_back_to -1", "anim_keyframe: Incorrect keyframe number for this operation."},
      {"anim_recorders: hold 9 3", "Can't change keyframe <= 0 or > maximum keyframes."},
      {"anim_recorders: file_number octal", "anim_recorders: Incorrect recorder type."},
      {"anim_recorders: type betamax", "anim_recorders: Incorrect recorder type."},
      {"anim_recorders: file_prefix /no/such/dir/f", "Prefix can not be used."},
      {"anim_screens: type IMAX", "anim_screens: Incorrect screen type."},
      {"anim_keyframe: restore /no/such/file.keyf", "Animation restore failed."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    const auto r = run(c.line);
    EXPECT_EQ(r.first, -1);
    // Searched as a substring, so other text on standard error does not matter.
    EXPECT_NE(r.second.find(c.message), std::string::npos) << r.second;
  }
  EXPECT_EQ(defined(), 3);
  EXPECT_EQ(global(ANIM_RUN_FROM), from);
  int between = 0;
  get_between_frames_single(&between, 1);
  // Keyframe 1 exists, so "sub_frames 1 0" names a valid keyframe and fails only for its missing
  // count; the untouched default shows nothing was stored halfway.
  EXPECT_EQ(between, KEYF_NEW_BETWEEN);
}

TEST_F(KeyframeCmds, CaptureMovesTheRunRangeAndNeedsKeyframingOn) {
  // Keyframing is still off after SetUp, so this capture has to be refused and leave the list
  // empty.
  const auto off = run("anim_keyframe: create_keyframe");
  EXPECT_EQ(off.first, -1);
  EXPECT_EQ(defined(), 0);
  keyframes(1);
  EXPECT_EQ(global(ANIM_RUN_FROM), 1);
  EXPECT_EQ(global(ANIM_RUN_TO), 1);
  ok("anim_keyframe: create_keyframe");
  ok("anim_keyframe: create_keyframe");
  EXPECT_EQ(defined(), 3);
  // Later captures move only the end of the range: after three of them it runs from 1 to 3.
  EXPECT_EQ(global(ANIM_RUN_FROM), 1);
  EXPECT_EQ(global(ANIM_RUN_TO), 3);
  // "keyframing" OFF discards the list.
  ok("anim_keyframe: keyframing OFF");
  EXPECT_EQ(defined(), 0);
}

TEST_F(KeyframeCmds, SubFramesAndCommandSlots) {
  keyframes(3);
  // The value read back for keyframe 2 is the third number, 7; the 99 does not stop the line from
  // succeeding.
  ok("anim_keyframe: sub_frames 2 99 7");
  int between = 0;
  get_between_frames_single(&between, 2);
  EXPECT_EQ(between, 7);
  // Everything after the blank behind the slot number is the command.
  ok("anim_keyframe: command 1 2   text: two  blanks");
  char cmds[KEYF_COMMANDS][KEYF_COMMAND_BYTES];
  ASSERT_EQ(get_keyframe_commands(cmds, 1), 1);
  // Slots count from 1 in the line and from 0 in the array, so slot 2 is cmds[1]. Of the three
  // blanks after the 2 one is the separator, leaving two, and the double blank inside the text is
  // kept.
  EXPECT_STREQ(cmds[1], "  text: two  blanks");
  // The trailing blank matters: with it the command is empty and clears the slot, while "command 1
  // 2" without it is refused as incomplete.
  ok("anim_keyframe: command 1 2 ");
  ASSERT_EQ(get_keyframe_commands(cmds, 1), 1);
  EXPECT_STREQ(cmds[1], "");
  ok("anim_recorders: hold 2 3");
  int hold = 0;
  get_hold_single(&hold, 2);
  EXPECT_EQ(hold, 3);
}

TEST_F(KeyframeCmds, RecorderAndScreenValues) {
  ok("anim_recorders: type avi");
  Image_settings_rec s;
  // The recorder type lands in the shared image settings, not in the recorder words; mode 0 reads
  // them.
  image_settings_io(0, &s);
  EXPECT_EQ(s.format, IMG_AVI);
  ok("anim_recorders: record ON");
  float rec[KEYF_RECORDER_WORDS];
  char prefix[KEYF_PREFIX_BYTES];
  get_recorder_attributes(rec, prefix);
  EXPECT_EQ(rec[KEYF_RECORD], 1.0f);
  image_settings_io(0, &s);
  EXPECT_EQ(s.format, IMG_AVI);  // the format stays

  // The old MPEG sizes set the window bounds and the old-device box shows;
  // the line still succeeds.
  ok("anim_screens: type PAL");
  // Uses run() because a line that succeeds must also be checked for its text on standard error.
  const auto old = run("anim_recorders: type mpeg_640x480");
  EXPECT_EQ(old.first, 1);
  EXPECT_NE(old.second.find("The old devices for recording have been replaced"), std::string::npos);
  float sc[KEYF_SCREEN_WORDS];
  get_screen_attributes(sc);
  EXPECT_EQ(sc[KEYF_SCREEN_TYPE], 3);
  EXPECT_EQ(sc[KEYF_SCREEN_XMAX], 640);
  EXPECT_EQ(sc[KEYF_SCREEN_YMAX], 480);
  get_recorder_attributes(rec, prefix);
  // This word holds more than on and off: "record ON" made it 1, the old MPEG type makes it 8.
  EXPECT_EQ(rec[KEYF_RECORD], 8);

  ok("anim_recorders: file_number frame_code");  // sequential is kept
  get_recorder_attributes(rec, prefix);
  EXPECT_EQ(rec[KEYF_FILE_NUMBER], 1);
  // No upper limit is applied to the bound; 99999 is stored as given.
  ok("anim_screens: x_max 99999");
  get_screen_attributes(sc);
  EXPECT_EQ(sc[KEYF_SCREEN_XMAX], 99999);

  qtest::TempDir dir("qkeyfcmd");
  ok("anim_recorders: file_prefix " + dir.file("frame"));
  get_recorder_attributes(rec, prefix);
  EXPECT_EQ(std::string(prefix), dir.file("frame"));
  ok("anim_recorders: render_offscreen ON");
  int on = 0;
  anim_render_offscreen(&on, 0);
  EXPECT_EQ(on, 1);
  ok("anim_recorders: render_offscreen OFF");
  // The variable still holds 1 from the read above, so a 0 here must have been written by the
  // call.
  anim_render_offscreen(&on, 0);
  EXPECT_EQ(on, 0);
}

TEST_F(KeyframeCmds, SaveAndRestoreComeBackWhole) {
  qtest::TempDir dir("qkeyfsave");
  keyframes(2);
  ok("anim_keyframe: sub_frames 1 0 4");
  ok("anim_keyframe: command 1 1 text: hello");
  ok("anim_keyframe: save " + dir.file("a.keyf"));
  // Empties the list first, so what is checked after the restore can only come from the file.
  ok("anim_keyframe: keyframing OFF");
  EXPECT_EQ(defined(), 0);
  ok("anim_keyframe: restore " + dir.file("a.keyf"));
  EXPECT_EQ(defined(), 2);
  int between = 0;
  get_between_frames_single(&between, 1);
  EXPECT_EQ(between, 4);
  char cmds[KEYF_COMMANDS][KEYF_COMMAND_BYTES];
  ASSERT_EQ(get_keyframe_commands(cmds, 1), 1);
  EXPECT_STREQ(cmds[0], "text: hello");
  // A damaged file is refused and the list stays.
  qtest::write_file(dir.file("bad.keyf"), "not a keyframe file");
  EXPECT_EQ(run("anim_keyframe: restore " + dir.file("bad.keyf")).first, -1);
  EXPECT_EQ(defined(), 2);
}

TEST_F(KeyframeCmds, DeletingBackClearsTheChangesOfEveryDeletedKeyframe) {
  keyframes(5);
  // Keyframes are indexed from 1, matching their numbers. Zeroing the counts leaves keyframe 5 as
  // the only one with changes.
  for (int k = 1; k <= 5; k++) Keyframes[(size_t)k].key.Vkey[0].change_count = 0;
  Keyframes[5].key.Vkey[0].change_capacity = 10;
  // The arrays are one longer than the capacity, 11 for 10, and all of them are sized before the
  // count is raised to 2 so that the record stays consistent.
  Keyframes[5].key.Vkey[0].change_kind.assign(11, 1);
  Keyframes[5].key.Vkey[0].Valsav.assign(11, Keyf_values{});
  Keyframes[5].key.Vkey[0].change_frame_count.assign(11, 0);
  Keyframes[5].key.Vkey[0].change_frames.assign(11, {});
  Keyframes[5].key.Vkey[0].change_count = 2;
  // Puts the start of the run range beyond the keyframe deleted back to, so both ends must be
  // pulled in to 2.
  ok("anim_keyframe: run_from 4");
  ok("anim_keyframe: delete_back_to 2");
  EXPECT_EQ(defined(), 2);
  EXPECT_EQ(Animation_attr.current_keyframe, 2);
  EXPECT_EQ(global(ANIM_RUN_TO), 2);
  EXPECT_EQ(global(ANIM_RUN_FROM), 2);
  // The old last keyframe's changes do not come back with its number.
  EXPECT_EQ(Keyframes[5].key.Vkey[0].change_count, 0);
  // The recorder value is put back after the showing run.
  float rec[KEYF_RECORDER_WORDS];
  char prefix[KEYF_PREFIX_BYTES];
  get_recorder_attributes(rec, prefix);
  EXPECT_EQ(rec[KEYF_RECORD], 0.0f);
}

TEST_F(KeyframeCmds, FrameFileNames) {
  char name[300];
  // With the fourth argument 1 the name is the prefix and the fifth argument padded to four
  // digits, 33 giving 0033; the 3 does not appear.
  keyframe_frame_name(name, sizeof name, "/t/P", 1, 33, 3, 0, ".tif");
  EXPECT_STREQ(name, "/t/P0033.tif");
  keyframe_frame_name(name, sizeof name, "/t/P", 0, 0, 2, 0, ".tif");
  EXPECT_STREQ(name, "/t/P_02_0000.tif");
  // With it 0 the name takes the sixth argument in two digits and the seventh in four, so 2 and 5
  // give _02_0005.
  keyframe_frame_name(name, sizeof name, "/t/P", 0, 0, 2, 5, ".tif");
  EXPECT_STREQ(name, "/t/P_02_0005.tif");
}

}  // namespace
