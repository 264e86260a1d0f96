// Command files that interrupt themselves, played with a driver linked to
// this process: the driver's lines arrive through the link's input source in
// the Xt event loop, and while a file is paused the user's Step, Skip and
// Continue (made from timers of the same application context once playback
// stands where the press expects it) run inside playback's own event wait.
#include <gtest/gtest.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Xm/Form.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "client/extdriver.h"
#include "driver_client.h"
#include "harness.h"
#include "ui/mainwin_state.h"
#include "xt_shell.h"

namespace {

std::vector<int> Counts;  // values of the "part: count N" lines that ran
int Pause_waits = 0;      // how deep the screen's waits for an event stand

int count_proc(const char *, const char *, const char *keyword, const char *params, int, int, int,
               const int *, int) {
  if (strcasecmp(keyword, "count") == 0) Counts.push_back(atoi(params));
  return 1;
}

void no_refresh(int cat_index) { Cmds_cat[cat_index].refresh_needed = 0; }

// The part category counts its lines, nothing is recorded, and the screen's
// wait for an event is counted (inside it, playback waits for the user).
class DriverPlayback : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::xt_shell().ok);
    saved_dialog_ = Command_dialog;
    Command_dialog =
        XmCreateFormDialog(qtest::xt_shell().shell, const_cast<char *>("CmdDialog"), nullptr, 0);
    saved_part_ = Cmds_cat[CMD_CAT_PART];
    Cmds_cat[CMD_CAT_PART].proc = count_proc;
    Cmds_cat[CMD_CAT_PART].refresh = no_refresh;
    saved_recrdr_ = Recrdr;
    Recrdr = 0;
    Cmd_play_delay_time = 0;
    Counts.clear();
    screen_ = screen_installed();
    ASSERT_NE(screen_, nullptr);
    static Screen_ops counting;
    counting = *screen_;
    Wait_event = screen_->wait_event;
    counting.wait_event = [] {
      Pause_waits++;
      const int r = Wait_event ? Wait_event() : 0;
      Pause_waits--;
      return r;
    };
    screen_install(&counting);
  }
  void TearDown() override {
    qtest::xt_when_cancel();
    if (screen_) screen_install(screen_);
    if (Command_dialog) XtDestroyWidget(Command_dialog);
    Command_dialog = saved_dialog_;
    Cmds_cat[CMD_CAT_PART] = saved_part_;
    Recrdr = saved_recrdr_;
  }
  // A driver in a process of its own links to this one (linked here), sends
  // lines one after the other without waiting, then reads their answers and
  // closes the link.
  void link_driver(const std::vector<std::string> &lines) {
    connect_extcmddriver_stop_listening();  // an earlier link's listener, on its own port
    Cmd_driver_port = qtest::free_tcp_port();
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    fflush(nullptr);
    driver_ = fork();
    if (driver_ == 0) {
      close(p[0]);
      qtest::DriverClient driver;
      std::string log = "<no link>";
      if (driver.connect(Cmd_driver_port)) {
        driver.greeting();
        log.clear();
        for (const std::string &line : lines) driver.send_only(line);
        for (size_t k = 0; k < lines.size(); k++)
          log += (k ? "," : "") + qtest::strip_nul(driver.recv(qtest::patient_ms(60000)));
        driver.send_only("Close Command Driver");
        driver.closed_by_peer(5000);
      }
      ssize_t ignored = write(p[1], log.data(), log.size());
      (void)ignored;
      _exit(0);
    }
    close(p[1]);
    answer_fd_ = p[0];
    testing::internal::CaptureStdout();
    const int linked = connect_to_extcmddriver();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(linked, 1);
    EXPECT_NE(Cmd_driver_inputid, 0u);
  }
  // Once the driver has closed the link: the answers it got, in their order.
  std::string driver_answer() {
    testing::internal::CaptureStderr();
    const bool closed = qtest::xt_wait_for([] { return Cmd_driver_sock == CMD_DRIVER_NO_LINK; }, 60000);
    testing::internal::GetCapturedStderr();
    qtest::xt_when_cancel();
    EXPECT_TRUE(closed);
    std::string log;
    char buf[64];
    ssize_t n;
    while ((n = read(answer_fd_, buf, sizeof buf)) > 0) log.append(buf, (size_t)n);
    close(answer_fd_);
    waitpid(driver_, nullptr, 0);
    return log;
  }
  // Playback stands paused, waiting for the user inside the screen's wait.
  static bool paused() {
    return Pause_waits > 0 && Cmd_play_level == 1 && Cmd_play_continue_flag == 0;
  }
  static bool ran(int n) { return std::find(Counts.begin(), Counts.end(), n) != Counts.end(); }

  static int (*Wait_event)();
  Widget saved_dialog_ = nullptr;
  Cmd_category_rec saved_part_{};
  int saved_recrdr_ = 0;
  const Screen_ops *screen_ = nullptr;
  pid_t driver_ = -1;
  int answer_fd_ = -1;
};
int (*DriverPlayback::Wait_event)() = nullptr;

// The driver asks for a file that interrupts itself, and sends a second line
// without waiting: the user steps, skips and continues the file, and the
// driver gets its answer only once the file has ended; its second line runs
// after that, not inside the file nor before the first line is answered.
TEST_F(DriverPlayback, PausedFileStepsSkipsAndContinuesUnderTheEventLoop) {
  qtest::TempDir dir("drvpause");
  std::string file = dir.file("paused.cmd");
  qtest::write_file(file,
                    "VERSION 7.1\npart: count 1\ninterrupt:\npart: count 2\npart: count 3\n"
                    "part: count 4\npart: count 5\n");
  ASSERT_NO_FATAL_FAILURE(link_driver({"play: " + file, "part: count 9"}));

  // What had run at each press, and whether playback was paused then.
  std::vector<std::vector<int>> seen;
  std::vector<int> was_paused;
  auto look = [&] {
    seen.push_back(Counts);
    was_paused.push_back(paused());
  };
  // Each press is made once playback stands paused where the one before
  // left it, looked at on a short timer of the same loop: the presses
  // follow the playback's state, not the clock.
  qtest::xt_when([&] { return paused() && ran(1); }, [&] {
    look();
    Cmd_play_step_flag = 1;  // Step
    qtest::xt_when([&] { return paused() && Cmd_play_step_flag == 0 && ran(2); }, [&] {
      look();
      Cmd_play_skip_flag = Cmd_play_step_flag = 1;  // Skip
      qtest::xt_when([&] { return paused() && Cmd_play_skip_flag == 0 && Cmd_play_step_flag == 0; },
                     [&] {
                       look();
                       cmd_playcontinue();  // Continue
                     });
    });
  });
  EXPECT_EQ(driver_answer(), "ok,ok");
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1}, {1, 2}, {1, 2}}));
  EXPECT_EQ(was_paused, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(Counts, (std::vector<int>{1, 2, 4, 5, 9}));
  EXPECT_EQ(Cmd_play_level, 0);
  EXPECT_EQ(Cmd_driver_inputid, 0u);
}

// The driver asks for a file that interrupts itself, and at the pause the
// person stops it (the Play toggle switched off): the driver's line did not
// do what it asked and is answered ERROR; nothing after the pause ran.
TEST_F(DriverPlayback, AFileTheDriverPlaysStoppedByThePersonFailsTheLine) {
  qtest::TempDir dir("drvstop");
  std::string file = dir.file("stopped.cmd");
  qtest::write_file(file, "VERSION 7.1\npart: count 1\ninterrupt:\npart: count 2\n");
  ASSERT_NO_FATAL_FAILURE(link_driver({"play: " + file}));
  qtest::xt_when([] { return paused() && ran(1); }, [] { cmdplay("", 0); });
  EXPECT_EQ(driver_answer(), "ERROR");
  EXPECT_EQ(Counts, (std::vector<int>{1}));
  EXPECT_EQ(Cmd_play_level, 0);
}

// A person plays a file that stops for them; a driver's line sent meanwhile
// runs only once the file has ended, never between the file's lines nor in
// its wait for the person, and is answered then.
TEST_F(DriverPlayback, ADriversLineWaitsForTheFileAPersonPlays) {
  qtest::TempDir dir("drvheld");
  std::string file = dir.file("person.cmd");
  qtest::write_file(file, "VERSION 7.1\npart: count 1\ninterrupt:\npart: count 2\npart: count 3\n");
  ASSERT_NO_FATAL_FAILURE(link_driver({"part: count 9"}));

  // Continue is pressed once the file stands paused for the person after
  // its first line and the driver's line has come: run already (the
  // fault), or held off the link (its input no longer watched).
  std::vector<int> at_pause;
  qtest::xt_when([] { return paused() && ran(1) && (ran(9) || Cmd_driver_inputid == 0); },
                 [&] {
                   at_pause = Counts;
                   cmd_playcontinue();
                 });
  testing::internal::CaptureStderr();
  cmdplay(file.c_str(), 0);  // as the Command dialog's Play does
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(ran(9)) << "the driver's line ran before the Play's operation returned";
  connect_extcmddriver_lines_resume();  // as the main loop does, back at its top
  EXPECT_EQ(at_pause, (std::vector<int>{1}));
  EXPECT_EQ(driver_answer(), "ok");
  EXPECT_EQ(Counts, (std::vector<int>{1, 2, 3, 9}));
}

}  // namespace
