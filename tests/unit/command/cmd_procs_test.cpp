// The "command:" and "shell:" processors, the listing of the command
// language, and the refresh that follows executed lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "client/command_dlog.h"
#include "command_fixture.h"
#include "harness.h"

using namespace cmdtest;

namespace {

// Runs lines of the command: and shell: categories through the real table and checks the settings
// they change, what they print and what is recorded. The settings are globals shared by the whole
// program, so the fixture saves or resets them around each test. The CmdRefresh tests then follow
// the other half of a line's life: running it marks its category in refresh_needed, and the
// refresh comes at once or, during continuous playback, is held back and done once for many lines.
class CommandCategory : public RecordingTest {
 protected:
  void SetUp() override {
    // The base class is set up first and torn down last, so its recording setup is in place while
    // this class puts its globals back.
    RecordingTest::SetUp();
    cmd_select_reset();
    saved_delay_ = Cmd_play_delay_time;
    saved_by_ = Cmd_record_parts_by_number;
  }
  void TearDown() override {
    Cmd_play_delay_time = saved_delay_;
    Cmd_record_parts_by_number = saved_by_;
    // Set to 0 and not to a saved value; SettingsKeywords leaves it at 1.
    Play_file_no_update = 0;
    RecordingTest::TearDown();
  }
  int saved_delay_ = 0, saved_by_ = 1;
};

TEST_F(CommandCategory, DelaySetsTheValueAndRecordsNothing) {
  std::string path = start_user_record();
  EXPECT_EQ(cmd_process_and_refresh("command: delay 2"), CMD_CAT_COMMAND);
  EXPECT_EQ(Cmd_play_delay_time, 2);
  Cmd_interf_fields f;
  cmd_interf_fields(&f);
  // The dialog text is right-aligned in a field of four, hence three blanks before the 2.
  EXPECT_STREQ(f.delay, "   2");
  // The user record is open, yet it holds nothing but its heading: the delay line was run and not
  // written.
  EXPECT_EQ(qtest::read_file(path), "VERSION 7.10\n");
  EXPECT_EQ(Cmds_cat[CMD_CAT_COMMAND].refresh_needed, 0);  // cmd_ref ran and cleared it

  testing::internal::CaptureStderr();
  // Two messages come for one bad value, the processor's first and then that of the conversion,
  // and the old delay stays in force.
  EXPECT_EQ(cmd_process("command: delay soon"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: command:  incorrect delay value\n"
            "ERROR: command: delay - Bad parameter: \"soon\" is not a number.\n");
  EXPECT_EQ(Cmd_play_delay_time, 2);
}

TEST_F(CommandCategory, SettingsKeywords) {
  EXPECT_EQ(cmd_process("command: delay_refresh on"), CMD_CAT_COMMAND);
  // The keyword delay_refresh sets the same flag that an "interrupt:" line clears.
  EXPECT_EQ(Play_file_no_update, 1);
  EXPECT_EQ(cmd_process("command: part_selection_by name"), CMD_CAT_COMMAND);
  EXPECT_EQ(Cmd_record_parts_by_number, 0);
  EXPECT_EQ(cmd_process("command: part_selection_by NUMBER"), CMD_CAT_COMMAND);
  EXPECT_EQ(Cmd_record_parts_by_number, 1);
  EXPECT_EQ(cmd_process("command: macro_path /somewhere"), CMD_CAT_COMMAND);

  testing::internal::CaptureStderr();
  // "numbers" is refused although it begins with the option "number", so an option must match in
  // full. Its keyword does exist, so the closing "There is no such keyword" appears for frobnicate
  // alone.
  EXPECT_EQ(cmd_process("command: part_selection_by numbers"), -1);
  EXPECT_EQ(cmd_process("command: frobnicate"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: command: part_selection_by -> Incorrect parameter.\n"
            "ERROR: command: Bad parameter\n"
            "ERROR: command: The command does not exist.\n"
            "ERROR: command: frobnicate - There is no such keyword.\n");
  EXPECT_EQ(Cmd_record_parts_by_number, 1);
}

TEST_F(CommandCategory, ShowCmdsListsEveryCategoryButThePlaceholders) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(cmd_process("command: show_cmds"), CMD_CAT_COMMAND);
  std::string err = testing::internal::GetCapturedStderr();
  // Each category is set off by a row of 62 stars.
  const std::string stars(62, '*');
  // Keywords are right-aligned in 20 columns, and options that are words get a line each below
  // their keyword.
  EXPECT_NE(err.find(stars + "\ncommand:\n"
                     "\t               delay \t\t<integer#> \n"
                     "\t          macro_path \t\t<string value> \n"
                     "\t           show_cmds \n"
                     "\t       delay_refresh \t\t<ON/OFF>\n"
                     "\t   part_selection_by \n                     \t\t<number>"
                     "\n                     \t\t<name>\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("\ncase:\n"), std::string::npos);
  EXPECT_EQ(err.find("\ntest:\n"), std::string::npos);
  EXPECT_EQ(err.find("\ndpart:\n"), std::string::npos);
  // The last 63 characters are the 62 stars and their line feed, so the listing also ends with a
  // row of stars.
  EXPECT_EQ(err.substr(err.size() - 63), stars + "\n");
  EXPECT_EQ(cmd_report_cmds(CMD_CAT_COMMAND, 99), -1);
}

TEST_F(CommandCategory, ShellRunsItsText) {
  std::string made = dir.file("made by shell");
  // The path has blanks in it, so it is quoted to reach touch as one name.
  std::string line = "shell: touch '" + made + "'";
  EXPECT_EQ(cmd_process(line.c_str()), CMD_CAT_SHELL);
  // Looked for at once, without waiting, so cmd_process must not return before the shell has
  // finished.
  EXPECT_EQ(access(made.c_str(), F_OK), 0);
  // The command's own failure is not the line's.
  EXPECT_EQ(cmd_process("shell: false"), CMD_CAT_SHELL);
}

// ---- refresh -------------------------------------------------------------------

TEST(CmdRefresh, ContinuousPlaybackRefreshesOnceAtTheEnd) {
  CategoryOverride part(CMD_CAT_PART);
  Cmd_play_continue_flag = 1;
  // Each of the hundred lines marks the category again, but a mark is a flag and not a count, so a
  // single refresh settles them all.
  for (int i = 0; i < 100; i++) cmd_anirefresh("part: visible ON");
  EXPECT_EQ(Refresh_count, 0);
  EXPECT_EQ(Cmds_cat[CMD_CAT_PART].refresh_needed, 1);
  Cmd_play_continue_flag = 0;
  cmd_refresh();
  EXPECT_EQ(Refresh_count, 1);
  EXPECT_EQ(Cmds_cat[CMD_CAT_PART].refresh_needed, 0);
  // A typed line refreshes at once; a line without a category marks nothing.
  cmd_anirefresh("PART: visible OFF");
  // No playback is going on now, so the count rises from 1 to 2 within the call itself.
  EXPECT_EQ(Refresh_count, 2);
  EXPECT_STREQ(Cmd_lastcat, "PART:");
  cmd_anirefresh("opaqueness 0.5");
  EXPECT_EQ(Refresh_count, 2);
}

TEST(CmdRefresh, FailedLineInterruptsAndRefreshesWhatWasMarked) {
  CategoryOverride part(CMD_CAT_PART);
  // Holds the first line's refresh back, so that the failure below has one still waiting.
  Cmd_play_continue_flag = 1;
  cmd_process_and_refresh("part: visible ON");
  EXPECT_EQ(Refresh_count, 0);
  Proc_result = -1;
  EXPECT_EQ(cmd_process_and_refresh("part: visible OFF"), -1);
  // The failure ends continuous playback, and the refresh owed to the first line is done then
  // instead of being lost.
  EXPECT_EQ(Cmd_play_continue_flag, 0);
  EXPECT_STREQ(Cmd_lastcat, "nomatch");
  EXPECT_EQ(Refresh_count, 1);
  EXPECT_EQ(cmd_process_and_refresh("# note"), -100);
}

}  // namespace
