// Command file playback without an interface: version check, control lines,
// nesting and its limit, recording of played lines, stopping, a failed line,
// the end of a file inside a selection block, and the "exit" line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "../command/command_fixture.h"
#include "client/cmd_play.h"
#include "base/hooks.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "harness.h"

using namespace cmdtest;

namespace {

std::vector<int> Counts;  // values of the "part: count N" lines that ran
std::vector<float> Versions;  // the version each of them ran under

std::vector<int> Warn_answers;  // what warn answered to the "part: count 93" lines

// Special counts act as the user or a failing command would: 90 stops all
// playback (Play toggle off), 91 presses Skip, 92 fails, 93 raises a warning,
// 94 changes what is shown and asks for a redraw.
int count_proc(const char *line, const char *category, const char *keyword, const char *params,
               int cat_index, int kw_row, int cmd_id, const int *ids, int nids) {
  test_proc(line, category, keyword, params, cat_index, kw_row, cmd_id, ids, nids);
  if (kw_row != ROW_COUNT) return 1;
  int n = atoi(params);
  Counts.push_back(n);
  Versions.push_back(Current_cmdfile_version);
  if (n == 90) cmdplay("", 0);
  if (n == 91) Cmd_play_skip_flag = Cmd_play_step_flag = 1;
  if (n == 93) Warn_answers.push_back(warn("Too many parts for one view."));
  if (n == 94) redraw_all();
  return n == 92 ? -1 : 1;
}

// Error boxes go to standard error, wrapped; the wrap only turns a blank
// into a line break.
std::string unwrapped(std::string s) {
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

class Playback : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    Cmds_cat[CMD_CAT_PART].proc = count_proc;
    Counts.clear();
    Versions.clear();
    cmd_select_reset();
    Cmd_play_delay_time = 0;
  }
  void TearDown() override {
    EXPECT_EQ(Cmd_play_level, 0);
    EXPECT_EQ(Cmd_play_continue_flag, 0);
    Cmd_play_quit_flag = Cmd_play_step_flag = Cmd_play_skip_flag = 0;
    RecordingTest::TearDown();
  }
  std::string file(const std::string &name, const std::string &text) {
    std::string path = dir.file(name);
    qtest::write_file(path, text);
    return path;
  }
  CategoryOverride part_{CMD_CAT_PART};
};

TEST_F(Playback, VersionLineDecidesWhetherTheFileIsPlayed) {
  struct Case {
    const char *first_line;
    bool played;
  } cases[] = {
      {"VERSION 6.0", true},
      {"version 7.1", true},
      {"VERSION 5.9", false},
      {"part: count 0", false},  // no version line
  };
  const std::string refused =
      "ERROR: Due to the major enhancements/changes of Quivane 6.0, command files older than "
      "version 6.0 are not supported.  Many of the commands may still work, but there is no "
      "guarantee.  The first line of all new command/macro files contains       VERSION #.#   "
      "To eliminate this message add VERSION 6.0 as the first line.";
  for (const Case &c : cases) {
    Counts.clear();
    std::string path = file("v.cmd", std::string(c.first_line) + "\npart: count 1\n");
    testing::internal::CaptureStderr();
    int r = cmdplay(path.c_str(), 0);
    std::string err = unwrapped(testing::internal::GetCapturedStderr());
    EXPECT_EQ(r, c.played ? 1 : -1) << c.first_line;
    EXPECT_EQ(Counts, c.played ? std::vector<int>{1} : std::vector<int>{}) << c.first_line;
    EXPECT_EQ(err.find(refused) != std::string::npos, !c.played) << c.first_line << err;
    // The refusal names the file and the line that is not a version line.
    const std::string named = "Refused: the command file " + path + ", its line 1: \"" +
                              c.first_line + "\".";
    EXPECT_EQ(err.find(named) != std::string::npos, !c.played) << c.first_line << err;
    EXPECT_EQ(Cmd_play_level, 0);
  }
}

TEST_F(Playback, NestedFilePlaysBeforeTheRestOfItsParent) {
  file("inner.cmd", "VERSION 7.1\npart: count 2\n\n   \npart: count 3\n");
  std::string outer = file("outer.cmd",
                           "VERSION 7.1\npart: count 1\nplay: " + dir.file("inner.cmd") +
                               "\npart: count 4\n");
  EXPECT_EQ(cmdplay(outer.c_str(), 0), 1);
  EXPECT_EQ(Counts, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(Current_cmdfile_version, 7.1001f);
  EXPECT_EQ(Cmd_file_format, 6);
}

// A line is of the version of the file that plays it; after a nested file
// the enclosing file's lines are of their own version again, and a typed
// line (before any file, after one, after a refused one) is of the running
// version.
TEST_F(Playback, EachLineIsOfTheVersionOfTheFileThatPlaysIt) {
  const std::string inner = file("inner.cmd", "VERSION 7.0\npart: count 2\n");
  const std::string outer =
      file("outer.cmd", "VERSION 6.5\npart: count 1\nplay: " + inner + "\npart: count 3\n");
  const std::string old = file("old.cmd", "VERSION 5.9\npart: count 9\n");
  EXPECT_GE(cmd_process("part: count 0"), 0);
  EXPECT_EQ(cmdplay(outer.c_str(), 0), 1);
  EXPECT_GE(cmd_process("part: count 4"), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(cmdplay(old.c_str(), 0), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_GE(cmd_process("part: count 5"), 0);
  EXPECT_EQ(Counts, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  const float running = QUIVANE_VERSION_FLOAT + 0.0001f;
  EXPECT_EQ(Versions, (std::vector<float>{running, 6.5001f, 7.0001f, 6.5001f, running, running}));
}

TEST_F(Playback, FalseIfBlockIsSkippedAndPhigsBlockRuns) {
  std::string path = file("if.cmd",
                          "VERSION 7.1\n"
                          "if (GL)\npart: count 1\nif (PHIGS)\npart: count 2\nendif\n"
                          "IF (PHIGS)\npart: count 3\nENDIF\n"
                          "part: count 4\n");
  EXPECT_EQ(cmdplay(path.c_str(), 0), 1);
  // Blocks do not nest: the first endif ends the false block.
  EXPECT_EQ(Counts, (std::vector<int>{3, 4}));
  EXPECT_EQ(Cmd_play_skip_flag, 0);
}

TEST_F(Playback, ConditionIsTrueOnlyForTheWordPhigs) {
  struct Case {
    const char *text;
    int truth;
  } cases[] = {{"(PHIGS)", 1}, {"  ( PHIGS)", 1}, {"PHIGS", 1}, {"(GL)", 0},
               {"(phigs)", 0}, {"(PHIGS )", 0},  {"(PHIGSX)", 0}, {"", 0}};
  for (const Case &c : cases) EXPECT_EQ(cmd_check_truth(c.text), c.truth) << c.text;
}

TEST_F(Playback, NestingStopsAtTheTenthFileAndEndsAllPlayback) {
  std::string self = dir.file("self.cmd");
  file("self.cmd", "VERSION 7.1\npart: count 1\nplay: " + self + "\npart: count 2\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(cmdplay(self.c_str(), 0), -1);  // the play failed with the refused file
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Counts, std::vector<int>(9, 1));  // nine files open at once, none goes on
  EXPECT_EQ(qtest::count_of(err, "ERROR: Too many recursive command files, max = 10.\n"), 1)
      << err;
  EXPECT_EQ(Cmd_play_quit_flag, 1);
}

TEST_F(Playback, EmptyNameStopsEveryFilePlaying) {
  file("inner.cmd", "VERSION 7.1\npart: count 90\npart: count 2\n");
  std::string outer =
      file("outer.cmd", "VERSION 7.1\nplay: " + dir.file("inner.cmd") + "\npart: count 3\n");
  EXPECT_EQ(cmdplay(outer.c_str(), 0), 1);
  EXPECT_EQ(Counts, std::vector<int>{90});
}

TEST_F(Playback, SkipPassesOverExactlyOneLineThenPauses) {
  std::string path = file("skip.cmd", "VERSION 7.1\npart: count 91\npart: count 2\npart: count 3\n");
  testing::internal::CaptureStderr();
  cmdplay(path.c_str(), 0);
  std::string err = testing::internal::GetCapturedStderr();
  // Without the Command dialog nothing can continue a paused file.
  EXPECT_EQ(Counts, std::vector<int>{91});
  EXPECT_NE(err.find("Command file playback stopped: no Command dialog to continue it from.\n"),
            std::string::npos)
      << err;
}

TEST_F(Playback, FailedLinePausesPlayback) {
  std::string path = file("fail.cmd", "VERSION 7.1\npart: count 1\npart: count 92\npart: count 3\n");
  testing::internal::CaptureStderr();
  cmdplay(path.c_str(), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Counts, (std::vector<int>{1, 92}));
  EXPECT_STREQ(Cmd_lastcat, "nomatch");
}

// A line that failed is recorded as a comment, so that the record replays
// past it; a file that ends at it fails, one that goes on past it does not.
TEST_F(Playback, FailedLineIsRecordedAsACommentAndAFileEndingThereFails) {
  std::string rec = start_user_record();
  std::string last = file("last.cmd", "VERSION 7.1\npart: count 1\npart: count 92\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(cmdplay(last.c_str(), 0), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(qtest::read_file(rec), "VERSION 7.10\npart: count 1\n# refused: part: count 92\n");
  Counts.clear();
  // The record replays whole (from a copy: the record grows as it plays).
  std::string copy = file("copy.cmd", qtest::read_file(rec));
  EXPECT_EQ(cmdplay(copy.c_str(), 0), 1);
  EXPECT_EQ(Counts, std::vector<int>{1});
}

TEST_F(Playback, PlayedLinesAreRecordedButControlLinesAreNot) {
  std::string rec = start_user_record();
  file("inner.cmd", "VERSION 7.1\npart: count 2\n");
  std::string outer = file("outer.cmd",
                           "VERSION 7.1\n# a comment\nif (GL)\npart: count 9\nendif\npart: count 1\n"
                           "play: " + dir.file("inner.cmd") + "\ncommand: delay 0\n");
  cmdplay(outer.c_str(), 0);
  EXPECT_EQ(qtest::read_file(rec),
            "VERSION 7.10\n# a comment\npart: count 1\npart: count 2\ncommand: delay 0\n");
}

TEST_F(Playback, NothingIsRecordedWhilePlayingWithoutRecording) {
  std::string rec = start_user_record();
  std::string path = file("quiet.cmd", "VERSION 7.1\npart: count 1\n");
  cmd_play_norecord(path.c_str());
  EXPECT_EQ(Counts, std::vector<int>{1});
  EXPECT_EQ(qtest::read_file(rec), "VERSION 7.10\n");
  EXPECT_EQ(Recrdr, 1);
}

TEST_F(Playback, FileEndingInsideASelectionResetsIt) {
  std::string path = file("sel.cmd", "VERSION 7.1\npart: select_begin\n 4 5 6\n");
  testing::internal::CaptureStderr();
  cmdplay(path.c_str(), 0);
  std::string err = unwrapped(testing::internal::GetCapturedStderr());
  EXPECT_NE(err.find("A selection was begun (select_begin) but never ended (select_end); its 3 "
                     "id(s) were dropped."),
            std::string::npos)
      << err;
  // Later lines reach their processor again instead of being taken as ids.
  cmd_process("part: count 7");
  EXPECT_EQ(Counts, std::vector<int>{7});
}

TEST_F(Playback, DelayedRefreshIsSwitchedOffWhenTheOutermostFileEnds) {
  std::string path = file("dr.cmd", "VERSION 7.1\ncommand: delay_refresh ON\npart: count 1\n");
  cmdplay(path.c_str(), 0);
  EXPECT_EQ(Counts, std::vector<int>{1});
  EXPECT_EQ(Play_file_no_update, 0);
}

TEST_F(Playback, RefusedFilesReportWhy) {
  struct Case {
    std::string name;
    std::string message;
  } cases[] = {
      {dir.file("missing.cmd"), "ERROR: Could not open the command file to play.\nCould not read '" +
                                    dir.file("missing.cmd") + "': it does not exist.\n"},
      {"~no_such_user_q7/x.cmd", "ERROR: Could not expand '~' in command file, try full name.\n"},
      {"/" + std::string(300, 'a'), "ERROR: Comamnd file and path name too long.\n"},
      {"~/" + std::string(300, 'a'),
       "ERROR: Comamnd file and path name too long when expanding '~'.\n"},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(cmdplay(c.name.c_str(), 0), -1);
    // A long message is broken into lines at blanks: compared as one line.
    EXPECT_EQ(qtest::unfolded(testing::internal::GetCapturedStderr()), qtest::unfolded(c.message));
  }
  Cmd_play_quit_flag = 0;
}

// A line cannot hide another line: a line that holds a NUL byte or another
// control character, or that is longer than 327 characters, is refused
// whole, and its remainder is not read as a new line. The play ends at it
// (no Command dialog to continue from) and fails.
TEST_F(Playback, LineWithAControlCharacterOrTooLongIsRefusedWhole) {
  std::string marker = dir.file("marker");
  std::string comment = std::string("# a comment") + '\0';
  std::string hidden = "shell: touch " + marker;
  const std::string too_long = "ERROR: A line of the command file is longer than 327 characters.";
  const std::string control = "ERROR: Line 3 of the command file " + dir.file("nul.cmd") +
                              " holds a control character (code ";
  struct Case {
    const char *name;
    std::string line, message;
  } cases[] = {
      {"NUL-padded comment", comment + std::string(328 - comment.size(), ' ') + hidden, too_long},
      {"NUL then a line feed later", std::string("part: count 5") + '\0' + "\n" + hidden,
       control + "0)"},
      {"carriage return inside", "part: count 5\r" + hidden, control + "13)"},
      {"escape", "part: count 5\x1b[2J", control + "27)"},
      {"328 characters", "# " + std::string(326, 'x') + hidden, too_long},
  };
  for (const Case &c : cases) {
    Counts.clear();
    std::string path = file("nul.cmd", "VERSION 7.1\npart: count 1\n" + c.line + "\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(cmdplay(path.c_str(), 0), -1) << c.name;
    std::string err = unwrapped(testing::internal::GetCapturedStderr());
    EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(Counts, std::vector<int>{1}) << c.name;
    EXPECT_NE(access(marker.c_str(), F_OK), 0) << c.name;
    Cmd_play_quit_flag = 0;
  }
  // 327 characters, and a carriage return before the line feed, are fine.
  Counts.clear();
  std::string path = file("ok.cmd", "VERSION 7.1\r\npart: count 1\r\n#" + std::string(326, 'x') +
                                        "\r\npart: count 2\n");
  EXPECT_EQ(cmdplay(path.c_str(), 0), 1);
  EXPECT_EQ(Counts, (std::vector<int>{1, 2}));
}

// A line with no end within the limit is refused at the limit, not read on
// to the end of the file: a file whose second line is a hole of 2 GiB
// (sparse, no disk taken) is refused at once, naming the file and line,
// and nothing after the limit is played.
TEST_F(Playback, ALineWithNoEndIsRefusedAtTheLimitNotAtTheFilesEnd) {
  const std::string path = file("hole.cmd", "VERSION 7.1\npart: count 1\n");
  ASSERT_EQ(truncate(path.c_str(), 2LL << 30), 0);
  Counts.clear();
  testing::internal::CaptureStderr();
  const auto from = std::chrono::steady_clock::now();
  EXPECT_EQ(cmdplay(path.c_str(), 0), -1);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  const std::string err = unwrapped(testing::internal::GetCapturedStderr());
  EXPECT_LT(took, 2.0) << "the whole hole was read";
  EXPECT_NE(err.find("ERROR: A line of the command file is longer than 327 characters. It is line 3 "
                     "of " + path + "; the rest of the file is not played."),
            std::string::npos)
      << err;
  EXPECT_EQ(Counts, std::vector<int>{1});
  Cmd_play_quit_flag = 0;
}

TEST_F(Playback, ExitLineEndsTheSession) {
  std::string path = file("exit.cmd", "VERSION 7.1\npart: count 1\nexitnow\npart: count 2\n");
  EXPECT_EXIT(cmdplay(path.c_str(), 0), testing::ExitedWithCode(0),
              "Executed an 'exit' command\\.");
}

// A screen whose warning box would wait for a user: it only notes that it
// was asked, and answers Cancel.
std::vector<std::string> Boxes_asked, Window_lines;
int box_question(const char *text, int *answer) {
  Boxes_asked.push_back(text);
  *answer = 0;
  return 1;
}
int window_line(const char *text, int severity) {
  Window_lines.push_back(std::to_string(severity) + " " + text);
  return 1;
}

TEST_F(Playback, WarningOfAPlayedLineIsAcknowledgedWithoutABox) {
  Screen_ops screen{};
  screen.question = box_question;
  screen.message = window_line;
  screen_install(&screen);
  Boxes_asked.clear();
  Window_lines.clear();
  Warn_answers.clear();
  std::string path = file("warn.cmd", "VERSION 7.1\npart: count 93\npart: count 1\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(cmdplay(path.c_str(), 0), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Counts, (std::vector<int>{93, 1})) << "the file goes on after the warning";
  EXPECT_EQ(Warn_answers, std::vector<int>{1}) << "Okay";
  EXPECT_EQ(Boxes_asked, std::vector<std::string>{}) << "no box waits";
  EXPECT_NE(err.find("Command processor automatically indicated OKAY for the following "
                     "warning:\nToo many parts for one view.\n"),
            std::string::npos)
      << err;
  EXPECT_NE(std::find(Window_lines.begin(), Window_lines.end(),
                      "2 WARNING: Too many parts for one view."),
            Window_lines.end());

  // Outside the lines the box asks the user, whose answer stands.
  EXPECT_EQ(warn("Too many parts for one view."), 0);
  EXPECT_EQ(Boxes_asked, std::vector<std::string>{"Too many parts for one view."});
  screen_install(nullptr);
}


// A fake clock that moves one millisecond each time it is read, and a
// redraw driver that notes how many lines had run when it drew.
double Fake_ms = 0;
double fake_clock() { return Fake_ms += 1; }
std::vector<size_t> Drawn_at;
void note_redraw() { Drawn_at.push_back(Counts.size()); }

TEST_F(Playback, RedrawsOfAFileAreHeldBackAndTheLastStateIsDrawnAtItsEnd) {
  Hook_table saved_hooks = Hooks;
  double (*saved_clock)() = Redraw_clock_ms;
  Hooks.redraw = note_redraw;
  Redraw_clock_ms = fake_clock;
  Drawn_at.clear();
  std::string text = "VERSION 7.1\n";
  const size_t lines = 600;
  for (size_t k = 0; k < lines; k++) text += "part: count 94\n";
  EXPECT_EQ(cmdplay(file("many.cmd", text).c_str(), 0), 1);
  ASSERT_EQ(Counts.size(), lines);
  // The screen still followed the file now and then, but far less often
  // than once a line, and the last drawing came after the last line.
  EXPECT_GE(Drawn_at.size(), 2u);
  EXPECT_LE(Drawn_at.size(), lines / 10);
  ASSERT_FALSE(Drawn_at.empty());
  EXPECT_EQ(Drawn_at.back(), lines);
  // Nothing is owed once the file has ended; a typed line draws at once.
  size_t drawn = Drawn_at.size();
  redraw_flush();
  EXPECT_EQ(Drawn_at.size(), drawn);
  redraw_all();
  EXPECT_EQ(Drawn_at.size(), drawn + 1);
  Redraw_clock_ms = saved_clock;
  Hooks = saved_hooks;
}

}  // namespace
