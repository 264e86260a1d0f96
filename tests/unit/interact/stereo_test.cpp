// Stereo, full screen and the 6-D input device: "view:" lines and the
// "test:" lines through the command processor, the user's stereo scripts
// run from a temporary HOME, the separation's limits, and the device
// driven by the fake device library (tests/support/fake6d) loaded as a
// user's library is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "anim/anim_window.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "client/interf_settings.h"
#include "client/startup.h"
#include "interact/cursor_tool.h"
#include "interact/stereo.h"
#include "model/tools.h"
#include "record_capture.h"

namespace {

using qtest::recorded_lines;

std::string read_file(const std::string &path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string &path, const std::string &text) {
  std::ofstream(path) << text;
}

// A temporary HOME with its ".quivane7" directory for the run of a test;
// the previous HOME and home directories come back afterwards.
class TempHome {
 public:
  explicit TempHome(const char *pattern = "/tmp/quivane_stereo_XXXXXX") {
    std::string dir = pattern;
    root_ = mkdtemp(&dir[0]) ? dir : "";
    const char *old = getenv("HOME");
    had_home_ = old != nullptr;
    if (old) old_home_ = old;
    snprintf(saved_user_, sizeof saved_user_, "%s", User_home_directory);
    snprintf(saved_install_, sizeof saved_install_, "%s", Quivane_home_directory);
    setenv("HOME", root_.c_str(), 1);
    main_make_resource_directory();
    mkdir((root_ + "/install").c_str(), 0750);
    mkdir((root_ + "/install/site_preferences").c_str(), 0750);
    snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s/install", root_.c_str());
  }
  ~TempHome() {
    if (had_home_)
      setenv("HOME", old_home_.c_str(), 1);
    else
      unsetenv("HOME");
    snprintf(User_home_directory, sizeof User_home_directory, "%s", saved_user_);
    snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", saved_install_);
    // Removed without a shell: a root holding a quote is no shell word.
    std::error_code failed;
    if (!root_.empty() && std::filesystem::remove_all(root_, failed) == (std::uintmax_t)-1)
      fprintf(stderr, "could not remove %s: %s\n", root_.c_str(), failed.message().c_str());
  }
  const std::string &root() const { return root_; }
  // A script in the user's directory (user) or the site's that appends its
  // name to the file "ran".
  void script(const char *name, bool user) const {
    const std::string dir = user ? root_ + "/.quivane7/" : root_ + "/install/site_preferences/";
    const char *up = user ? "/.." : "/../..";
    write_file(dir + name, std::string("echo ") + name + (user ? " user" : " site") +
                               " >> \"$(dirname \"$0\")" + up + "/ran\"\n");
  }
  std::string ran() const { return read_file(root_ + "/ran"); }

 private:
  std::string root_, old_home_;
  bool had_home_ = false;
  char saved_user_[HOME_DIR_TEXT] = "", saved_install_[HOME_DIR_TEXT] = "";
};

// Stereo and full screen off, the separation at its start, stereo drawn
// in a window unless a test says otherwise.
class Stereo : public testing::Test {
 protected:
  static void start_state() {
    Stereo_mode = 0;
    Full_screen_mode = 0;
    Stereo_offset = 10.0f;
    unsetenv(STEREO_MONITOR_ENV);
  }
  void SetUp() override {
    start_state();
    saved_in_window_ = Stereo_in_window;
    Stereo_in_window = 1;
  }
  void TearDown() override {
    start_state();
    Stereo_in_window = saved_in_window_;
  }
  int saved_in_window_ = 0;
};

TEST_F(Stereo, StereoInAWindowRunsTheUsersScriptAndRecordsTheSwitch) {
  TempHome home;
  home.script("stereo_on", true);
  home.script("stereo_off", true);
  home.script("stereo_on", false);  // the user's comes first
  std::string rec = recorded_lines([] { ASSERT_GE(cmd_process("view: stereo ON"), 0); });
  EXPECT_EQ(rec, "view: stereo ON\n");
  EXPECT_EQ(Stereo_mode, 1);
  EXPECT_EQ(animation_window_state(ANIM_WINDOW_STEREO), 1);
  EXPECT_EQ(home.ran(), "stereo_on user\n");
  // Asking again changes nothing, runs nothing and records nothing.
  rec = recorded_lines([] { ASSERT_GE(cmd_process("view: stereo ON"), 0); });
  EXPECT_EQ(rec, "");
  EXPECT_EQ(home.ran(), "stereo_on user\n");
  rec = recorded_lines([] { ASSERT_GE(cmd_process("view: stereo OFF"), 0); });
  EXPECT_EQ(rec, "view: stereo OFF\n");
  EXPECT_EQ(Stereo_mode, 0);
  EXPECT_EQ(animation_window_state(ANIM_WINDOW_STEREO), 0);
  EXPECT_EQ(home.ran(), "stereo_on user\nstereo_off user\n");
}

TEST_F(Stereo, TheSiteScriptServesAndNoScriptIsNoError) {
  TempHome home;
  home.script("stereo_on", false);
  EXPECT_EQ(recorded_lines([] { process_stereo_cmd(1); }), "view: stereo ON\n");
  EXPECT_EQ(home.ran(), "stereo_on site\n");
  // No "stereo_off" anywhere: the window still leaves stereo.
  EXPECT_EQ(recorded_lines([] { process_stereo_cmd(0); }), "view: stereo OFF\n");
  EXPECT_EQ(Stereo_mode, 0);
  EXPECT_EQ(animation_window_state(ANIM_WINDOW_STEREO), 0);
  EXPECT_EQ(home.ran(), "stereo_on site\n");
  char path[512];
  EXPECT_EQ(stereo_script_path("stereo_off", path, sizeof path), 0);
}

// A home whose path holds a quote, a blank and a semicolon: the script is
// run as a file, none of its path read as shell words.
TEST_F(Stereo, AScriptPathIsNeverShellWords) {
  TempHome home("/tmp/quivane 'st;ereo_XXXXXX");
  ASSERT_FALSE(home.root().empty());
  home.script("stereo_on", true);
  process_stereo_cmd(1);
  EXPECT_EQ(Stereo_mode, 1);
  EXPECT_EQ(home.ran(), "stereo_on user\n");
}

TEST_F(Stereo, FullScreenStereoRunsTheMonitorCommandAndRecordsNothing) {
  TempHome home;
  Stereo_in_window = 0;
  const std::string monitor = home.root() + "/setmon";
  write_file(monitor, "#!/bin/sh\necho \"$1 $2\" >> '" + home.root() + "/ran'\n");
  chmod(monitor.c_str(), 0750);
  setenv(STEREO_MONITOR_ENV, monitor.c_str(), 1);
  home.script("stereo_on", true);  // not for full-screen stereo
  EXPECT_EQ(recorded_lines([] { handle_stereo_toggle(); }), "");
  EXPECT_EQ(Stereo_mode, 1);
  EXPECT_EQ(animation_window_state(ANIM_WINDOW_STEREO), 1);
  EXPECT_EQ(recorded_lines([] { handle_stereo_toggle(); }), "");
  EXPECT_EQ(Stereo_mode, 0);
  EXPECT_EQ(home.ran(), "-n STR_BOT\n-n 72HZ\n");
}

TEST_F(Stereo, SeparationStepsStopAtTheirLimitsAndReplayAsTestLines) {
  std::string rec = recorded_lines([] {
    for (int k = 0; k < 400; k++) modify_stereo_seperation(7010);
  });
  EXPECT_EQ(Stereo_offset, 200.0f);
  std::string line = "test: smaller stereo separation\n", want;
  for (int k = 0; k < 400; k++) want += line;
  EXPECT_EQ(rec, want);
  for (int k = 0; k < 500; k++) modify_stereo_seperation(7011);
  EXPECT_EQ(Stereo_offset, 0.5f);
  modify_stereo_seperation(7012);
  EXPECT_EQ(Stereo_offset, 0.5f);
  // Played back, the recorded lines step the value again.
  ASSERT_GE(cmd_process("test: smaller stereo separation"), 0);
  ASSERT_GE(cmd_process("test:smaller stereo separation"), 0);
  EXPECT_EQ(Stereo_offset, 1.5f);
  ASSERT_GE(cmd_process("test: larger stereo separation"), 0);
  EXPECT_EQ(Stereo_offset, 1.0f);
}

TEST_F(Stereo, FullScreenFlipsOnlyOnAChangeAndRecordsAComment) {
  std::string rec = recorded_lines([] { ASSERT_GE(cmd_process("view: full_screen ON"), 0); });
  EXPECT_EQ(rec, "#view: full_screen ON\n");
  EXPECT_EQ(Full_screen_mode, 1);
  EXPECT_EQ(animation_window_state(ANIM_WINDOW_FULL_SCREEN), 1);
  EXPECT_EQ(recorded_lines([] { cmd_process("view: full_screen ON"); }), "");
  rec = recorded_lines([] { ASSERT_GE(cmd_process("test: toggle full screen"), 0); });
  EXPECT_EQ(rec, "#view: full_screen OFF\n");
  EXPECT_EQ(Full_screen_mode, 0);
  EXPECT_EQ(animation_window_state(ANIM_WINDOW_FULL_SCREEN), 0);
  const int before = Input_6d_perspective;
  cmd_process("test: UDID toggle 2D/3D");
  EXPECT_EQ(Input_6d_perspective, !before);
  Input_6d_perspective = before;
}

// ---- the 6-D input device ------------------------------------------------------------

class Device : public testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/quivane_6d_XXXXXX";
    root_ = mkdtemp(dir) ? dir : "";
    setenv("QUIVANE7_6D_DEVICE", QUIVANE_FAKE6D_LIB, 1);
    setenv("QUIVANE7_FAKE6D_LOG", (root_ + "/log").c_str(), 1);
    setenv("QUIVANE7_FAKE6D_SCRIPT", (root_ + "/script").c_str(), 1);
    User_defined_input_available = 1;
  }
  void TearDown() override {
    set(0, 0, 0, 1.0f, 1.0f);
    User_defined_input_available = 1;
    unlink((root_ + "/log").c_str());
    unlink((root_ + "/script").c_str());
    rmdir(root_.c_str());
  }
  static int set(int on, int zoom_mode, int rotation_mode, float zoom, float rotation) {
    int panel = 0;
    return user_defined_input_device_params(&on, &panel, &zoom_mode, &rotation_mode, &zoom,
                                            &rotation, 1);
  }
  std::string log() { return read_file(root_ + "/log"); }
  std::string root_;
};

// In a new process of this program, running this test alone (the
// "threadsafe" death-test style re-executes the binary), where no library
// was loaded yet whatever tests ran before in this process: a device whose
// library is missing or cannot be loaded is reported and stays off.  A
// FIFO named for the library has no writer: the loader's own open would
// wait for one for ever (the alarm ends a process that waits).
TEST_F(Device, WithoutItsLibraryTheDeviceStaysOffAndSaysWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string fifo = root_ + "/device-fifo.so";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0755), 0);
  // (the new process makes a directory of its own; a long message is
  // broken into lines)
  const char *fifo_reason = "/device-fifo\\.so'[[:space:]]+is a FIFO, not a regular file";
  const struct {
    const char *path, *reason;
  } cases[] = {{nullptr, "QUIVANE7_6D_DEVICE is not set\\."},
               {"/nonexistent/device.so", "Cannot load the 6-D input device library"},
               {fifo.c_str(), fifo_reason},
               {"/tmp", "Cannot load the 6-D input device library: '/tmp' is a directory"}};
  for (const auto &c : cases) {
    EXPECT_EXIT(
        {
          if (c.path)
            setenv("QUIVANE7_6D_DEVICE", c.path, 1);
          else
            unsetenv("QUIVANE7_6D_DEVICE");
          alarm(10);
          const int off = set(1, 0, 0, 1.0f, 1.0f) == -1 && Input_6d == 0;
          unlink(fifo.c_str());
          rmdir(root_.c_str());  // the new process's own directory, empty
          fflush(stderr);
          _exit(off ? 0 : 1);
        },
        testing::ExitedWithCode(0), c.reason);
  }
  unlink(fifo.c_str());
  EXPECT_EQ(log(), "");
}

TEST_F(Device, ValuatorBelowTheThresholdReadsZeroAndPositionsScaleBy1024) {
  // Each line is one poll; the fake library replays them in order.
  write_file(root_ + "/script",
             "0.5 0.25 -0.001 1 2 3 0.15 1 0 1\n"
             "0.5 0.25 0 1 2 3 0.25 0 0 0\n"
             "0.5 0.25 0 1 2 3 -0.25 0 0 0\n"
             "0.5 0.25 0 1 2 3 0.25 0 0 0\n");
  ASSERT_EQ(set(1, 0, 0, 1.0f, 1.0f), 1);
  EXPECT_EQ(Input_6d, 1);
  struct Poll {
    int x, y, z;
    float r1, valuator;
    int b1, b3;
  } want[] = {{512, 256, -1, 1, 0.0f, 1, 1},
              {512, 256, 0, 1, 0.25f, 0, 0},
              {512, 256, 0, 1, -0.25f, 0, 0}};
  for (const Poll &w : want) {
    int x, y, z, b1, b2, b3;
    float r1, r2, r3, v;
    EXPECT_EQ(get_6d_input_values(&x, &y, &z, &r1, &r2, &r3, &v, &b1, &b2, &b3), 0);
    EXPECT_EQ(x, w.x);
    EXPECT_EQ(y, w.y);
    EXPECT_EQ(z, w.z);
    EXPECT_EQ(r1, w.r1);
    EXPECT_EQ(r3, 3.0f);
    EXPECT_EQ(v, w.valuator);
    EXPECT_EQ(b1, w.b1);
    EXPECT_EQ(b3, w.b3);
  }
  // In the "Position" zoom mode the valuator never passes.
  ASSERT_EQ(set(1, 1, 0, 1.0f, 1.0f), 1);
  int x, y, z, b1, b2, b3;
  float r1, r2, r3, v = -1;
  get_6d_input_values(&x, &y, &z, &r1, &r2, &r3, &v, &b1, &b2, &b3);
  EXPECT_EQ(v, 0.0f);
}

TEST_F(Device, SwitchingOnInitialisesEveryTimeAndFactorsHaveAFloor) {
  ASSERT_EQ(set(1, 1, 1, 0.0f, -3.0f), 1);
  ASSERT_EQ(set(1, 0, 1, 2.5f, 1e-7f), 1);
  EXPECT_EQ(log(), "init 1 0 1 1\ninit 1 0 0 1\n");
  int on, panel, zoom_mode, rotation_mode;
  float zoom, rotation;
  user_defined_input_device_params(&on, &panel, &zoom_mode, &rotation_mode, &zoom, &rotation, 0);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(zoom_mode, 0);
  EXPECT_EQ(rotation_mode, 1);
  EXPECT_EQ(zoom, 2.5f);
  EXPECT_EQ(rotation, 1e-6f);
  set(1, 0, 0, 0.0f, 1.0f);
  user_defined_input_device_params(&on, &panel, &zoom_mode, &rotation_mode, &zoom, &rotation, 0);
  EXPECT_EQ(zoom, 1e-6f);
  // Switching off calls nothing.
  set(0, 0, 0, 1.0f, 1.0f);
  EXPECT_EQ(Input_6d, 0);
  EXPECT_EQ(log(), "init 1 0 1 1\ninit 1 0 0 1\ninit 1 0 0 0\n");
}

TEST_F(Device, AnUnavailableDeviceStaysOffAndIsNeverCalled) {
  User_defined_input_available = 0;
  EXPECT_EQ(user_defined_input_allowed(), 0);
  ASSERT_EQ(set(1, 0, 0, 1.0f, 1.0f), 1);
  EXPECT_EQ(Input_6d, 0);
  EXPECT_EQ(log(), "");
}

}  // namespace
