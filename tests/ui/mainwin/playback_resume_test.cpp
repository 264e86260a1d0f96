// A command file that pauses on a failing line can be resumed from the
// Command dialog whatever started it: the pause makes Step, Skip and
// Continue sensitive and Interrupt insensitive, and pressing Continue (its
// activate callback) plays the rest of the file.  Run on the real main
// window in this process, the file started as -p starts it.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>
#include <Xm/Command.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <ostream>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "client/startup.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "record_capture.h"
#include "ui/command_dialog.h"
#include "ui/interf_init.h"
#include "xt_shell.h"

namespace {

struct Buttons {
  bool interrupt, step, skip, cont;
  bool operator==(const Buttons &o) const {
    return interrupt == o.interrupt && step == o.step && skip == o.skip && cont == o.cont;
  }
  friend std::ostream &operator<<(std::ostream &os, const Buttons &b) {
    return os << "Interrupt " << b.interrupt << ", Step " << b.step << ", Skip " << b.skip
              << ", Continue " << b.cont;
  }
};

Buttons buttons() {
  return {XtIsSensitive(Cmd_interrupt_but) == True, XtIsSensitive(Cmd_step_but) == True,
          XtIsSensitive(Cmd_skip_but) == True, XtIsSensitive(Cmd_continue_but) == True};
}

// The last n lines of the command widget's history: the lines that ran.
std::vector<std::string> history_tail(int n) {
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(Cmd_entry_widget, XmNhistoryItems, &items, XmNhistoryItemCount, &count, nullptr);
  std::vector<std::string> lines;
  for (int i = count > n ? count - n : 0; i < count; i++) {
    char *text = static_cast<char *>(XmStringUnparse(items[i], nullptr, XmCHARSET_TEXT,
                                                     XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    lines.push_back(text ? text : "");
    XtFree(text);
  }
  return lines;
}

const Buttons Paused{false, true, true, true};
const Buttons Running{true, false, false, false};

class PlaybackResume : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    saved_recrdr_ = Recrdr;
    Recrdr = 0;
    Cmd_play_delay_time = 0;
    Cmd_record_parts_by_number = 1;
  }
  void TearDown() override {
    Recrdr = saved_recrdr_;
    Cmd_record_parts_by_number = 1;
    // The failing line's error box stays up until acknowledged: taken down
    // so that the next test does not find it.
    qtest::xt_take_error();
    qtest::xt_when_cancel();
  }
  // Plays file as the -p option does at the first expose; while it is
  // paused, looks at the buttons and presses Continue.
  void play_as_start_option(const std::string &file) {
    Cmd_line_play = 1;
    snprintf(Cmd_line_playfile, sizeof Cmd_line_playfile, "%s", file.c_str());
    continue_when_paused();
    testing::internal::CaptureStderr();
    main_execute_commandlinetasks();
    err = testing::internal::GetCapturedStderr();
  }
  // From a timer of the main window's application context: once playback
  // waits for the user, looks at the buttons and presses Continue.  The
  // lines before the pause dispatch events too: a press before the pause
  // would leave it waiting for ever, so the look waits for the pause.
  void continue_when_paused() {
    qtest::xt_app_when(App_con, [] { return Cmd_play_level != 0 && Cmd_play_continue_flag == 0; },
                       [this] {
                         at_pause_level = Cmd_play_level;
                         at_pause_paused = Cmd_play_continue_flag == 0;
                         at_pause_by_number = Cmd_record_parts_by_number;
                         at_pause = buttons();
                         qtest::xt_activate(Cmd_continue_but);
                         after_continue = buttons();
                       });
  }
  qtest::TempDir dir{"qresume"};
  int at_pause_level = -1;
  bool at_pause_paused = false;
  int at_pause_by_number = -1;
  Buttons at_pause{}, after_continue{};
  std::string err;

 private:
  int saved_recrdr_ = 1;
};

TEST_F(PlaybackResume, FailingLineOfTheStartFilePausesAndContinueRunsTheRest) {
  std::string file = dir.file("start.cmd");
  qtest::write_file(file,
                    "VERSION 7.1\ncommand: part_selection_by name\ncommand: frobnicate\n"
                    "command: part_selection_by number\n");
  play_as_start_option(file);
  ASSERT_NE(Command_dialog, nullptr);
  EXPECT_EQ(at_pause_level, 1);
  EXPECT_TRUE(at_pause_paused);
  EXPECT_EQ(at_pause_by_number, 0);  // the line after the failing one waited
  EXPECT_EQ(at_pause, Paused);
  EXPECT_EQ(after_continue, Running);
  EXPECT_EQ(Cmd_record_parts_by_number, 1);  // ... and ran after Continue
  EXPECT_EQ(Cmd_play_level, 0);
  EXPECT_EQ(Cmd_play_continue_flag, 0);
  EXPECT_EQ(err.find("Command file playback stopped"), std::string::npos) << err;
}

TEST_F(PlaybackResume, FailingLineOfANestedFilePausesAndContinueRunsBothToTheirEnd) {
  std::string inner = dir.file("inner.cmd");
  qtest::write_file(inner, "VERSION 7.1\ncommand: frobnicate\ncommand: part_selection_by name\n");
  std::string outer = dir.file("outer.cmd");
  qtest::write_file(outer, "VERSION 7.1\ncommand: delay 0\nplay: " + inner +
                               "\ncommand: part_selection_by number\n");
  play_as_start_option(outer);
  EXPECT_EQ(at_pause_level, 2);
  EXPECT_TRUE(at_pause_paused);
  EXPECT_EQ(at_pause_by_number, 1);
  EXPECT_EQ(at_pause, Paused);
  EXPECT_EQ(after_continue, Running);
  EXPECT_EQ(Cmd_play_level, 0);
  // The rest of the nested file ran, then the rest of the outer one.
  EXPECT_EQ(history_tail(4),
            (std::vector<std::string>{"command: delay 0", "command: frobnicate",
                                      "command: part_selection_by name",
                                      "command: part_selection_by number"}));
  EXPECT_EQ(err.find("Command file playback stopped"), std::string::npos) << err;
}

// A line typed in the command entry that fails while nothing plays (a
// context that cannot be read, a probe save without a name) offers no
// playback to step or continue, leaves no name in the Play field and is
// recorded as a comment, so that a replay of the record goes on past it.
TEST_F(PlaybackResume, FailedTypedLineOffersNoPlaybackAndIsRecordedAsAComment) {
  cmd_gen_interf();
  ASSERT_NE(Cmd_entry_widget, nullptr);
  XmTextFieldSetString(Cmd_playfile_text, const_cast<char *>(""));
  // Nothing plays: the toggle as the dialog shows it then.  A test that
  // played a file through cmdplay itself, as the dialog's Play does, leaves
  // the toggle to the dialog, which puts it back once its Play returns.
  ASSERT_EQ(Cmd_play_level, 0);
  XmToggleButtonSetState(Cmd_play_tggl, False, False);
  const std::string missing = dir.file("missing.ctx");
  const std::string restore = "file: restore_context " + missing;
  testing::internal::CaptureStderr();
  const std::vector<std::string> recorded = qtest::split_lines(qtest::recorded_lines([&] {
    EXPECT_EQ(cmd_entry_execute_motif(restore.c_str()), -1);
    EXPECT_EQ(cmd_entry_execute_motif("query_interact: save"), -1);
    EXPECT_NE(cmd_entry_execute_motif("command: part_selection_by number"), -1);
  }));
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(recorded, (std::vector<std::string>{"# refused: " + restore,
                                                "# refused: query_interact: save",
                                                "command: part_selection_by number"}))
      << err;
  EXPECT_EQ(history_tail(3), (std::vector<std::string>{restore, "query_interact: save",
                                                       "command: part_selection_by number"}));
  EXPECT_EQ(qtest::xt_field_text(Cmd_playfile_text), "");
  EXPECT_FALSE(XmToggleButtonGetState(Cmd_play_tggl));
  EXPECT_EQ(buttons(), (Buttons{false, false, false, false}));
  EXPECT_EQ(Cmd_play_level, 0);
}

}  // namespace
