// The 6-D input device in the real client, started as a user starts it and
// showing the mixed model read by a local stand-in server: the device is
// switched on in the Prefs menu's input-device dialog, then the test device
// library (tests/support/fake6d) plays device states while the pointer rests
// in the graphics window.  Each state is held until the client has read it
// several times, so the loop sees every press, move and release.  The
// session record then holds the lines each interaction replays as.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "harness.h"
#include "screenshot.h"
#include "xtest_pointer.h"

namespace {

// One device state: position (0..1 on the screen), rotations, valuator,
// buttons.
struct State {
  float x = 0.5f, y = 0.5f, z = 0.5f, r1 = 0, r2 = 0, r3 = 0, valuator = 0;
  int b1 = 0, b2 = 0, b3 = 0;
};

// The device's button macros: each key's command file turns the scene about
// z by its own angle, so the record tells which key played.
const char *const Macro_define =
    "1001 1 k1001.cmd\n1003 1 k1003.cmd\n1004 1 k1004.cmd\n1005 1 k1005.cmd\n1006 1 k1006.cmd\n";

class Device6d : public testing::Test {
 protected:
  static void SetUpTestSuite() { shared_ = new Shared(); }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }

  // One client for the suite, its device switched on through the dialog.
  struct Shared {
    Shared() {
      if (!xvfb.ok()) return;
      // Roles: left the transformation action, middle nothing (its macro
      // key), right pick; the picks place the cursor tool.
      const std::string res = home.path() + "/.quivane7";
      mkdir(res.c_str(), 0700);
      mkdir((res + "/macros").c_str(), 0700);
      qtest::write_file(res + "/quivane.mouse.map", "10 12 11 11\n");
      qtest::write_file(res + "/macros/macro.define", Macro_define);
      for (int key : {1001, 1003, 1004, 1005, 1006})
        qtest::write_file(res + "/macros/k" + std::to_string(key) + ".cmd",
                          "VERSION 7.1\nview_transf: rotate 0 0 " + std::to_string(key - 1000) +
                              "\n");
      qtest::write_file(home.file("start.cmd"),
                        "VERSION 7.1\ndata_partbuild: begin\ndata_partbuild: select_all\n"
                        "data_partbuild: create\ndata_partbuild: end\nview: pick_mode cursor\n");
      setenv("QUIVANE7_6D_DEVICE", QUIVANE_FAKE6D_LIB, 1);
      setenv("QUIVANE7_FAKE6D_STATE", home.file("state").c_str(), 1);
      setenv("QUIVANE7_FAKE6D_SEEN", home.file("seen").c_str(), 1);
      setenv("QUIVANE7_FAKE6D_LOG", home.file("init.log").c_str(), 1);
      // The client writes where its widgets stand and which has the focus,
      // so each key of the dialog waits for the widget meant for it.
      client = qtest::start_user_client(
          servers, xvfb.display(), home.path(),
          {"-ports", std::to_string(qtest::free_tcp_port()), "-c", "-case",
           qtest::test_data() + "/vtk/mixed.vtk", "-p", home.file("start.cmd")},
          qtest::source_home(), qtest::widget_places_env(places.file("places")));
      for (const char *name : {"QUIVANE7_6D_DEVICE", "QUIVANE7_FAKE6D_STATE",
                               "QUIVANE7_FAKE6D_SEEN", "QUIVANE7_FAKE6D_LOG"})
        unsetenv(name);
    }
    ~Shared() {
      if (client && client->running()) client->stop(SIGTERM);
    }
    qtest::Xvfb xvfb;
    qtest::TempDir home{"qdev6dhome"};
    qtest::TempDir places{"qdev6dplaces"};  // rewritten at each event: apart from home's waits
    qtest::CaseServers servers;
    std::unique_ptr<qtest::RunningProgram> client;
    long seq = 0;  // number of the last state played
    bool tried = false, device_on = false;
  };

  void SetUp() override {
    ASSERT_TRUE(shared_->xvfb.ok());
    ASSERT_TRUE(shared_->client && shared_->client->started());
    if (!shared_->tried) {
      shared_->tried = true;
      switch_device_on();
    }
    ASSERT_TRUE(shared_->device_on) << "the device was switched on in the dialog";
    ASSERT_NO_FATAL_FAILURE(start_view());
  }

  // The view a read fits, without the cursor tool, as the client started:
  // the middle button's macro key, its command file given those lines for
  // this one press.  The tests turn, zoom and pick, and the pick places the
  // cursor tool under the cross, where a drag then moves the tool.
  void start_view() { run_macro_once("view_transf: initialize_viewports\ntools: cursor OFF\n"); }

  // The middle button's macro key, its command file given lines (ending in
  // a newline) for this one press; waits until the record holds the last.
  void run_macro_once(const std::string &lines) {
    const std::string macro = file(".quivane7/macros/k1001.cmd");
    const std::string kept = qtest::read_file(macro);
    qtest::write_file(macro, "VERSION 7.1\n" + lines);
    rest();
    const size_t from = record().size();
    State s;
    s.b2 = 1;
    play(s);
    rest();
    const std::string last = lines.substr(lines.rfind('\n', lines.size() - 2) + 1);
    const size_t at = wait_recorded(last, from);
    qtest::write_file(macro, kept);
    ASSERT_NE(at, std::string::npos) << record().substr(from) << err();
  }

  const std::string &display() const { return shared_->xvfb.display(); }
  std::string file(const std::string &name) const { return shared_->home.file(name); }
  std::string err() const { return shared_->client->err(); }

  // The session record so far.
  std::string record() const {
    const std::string name = qtest::session_record_name(err());
    return name.empty() ? "" : qtest::read_file(name);
  }
  // Waits until the record holds text after offset from; its position.
  size_t wait_recorded(const std::string &text, size_t from = 0) {
    qtest::wait_for_files({shared_->servers.tmp_dir()},
                          [&] { return record().find(text, from) != std::string::npos; }, 30000);
    return record().find(text, from);
  }

  // xdotool on the client's display; true when it succeeded.
  bool xdo(const std::vector<std::string> &words, std::string *out = nullptr) {
    return qtest::xdotool_on(display(), words, out);
  }
  // The id of the shown top-level window titled exactly title, waited for.
  std::string window(const std::string &title) { return qtest::shown_window(display(), title); }

  // One key typed in the input-device dialog: once the nth widget named
  // widget (its toggles "GwinUserIn", its option menus' buttons
  // "OptionButton", its fields "GwinUserInZoomTextTextF") has the focus, or with
  // no widget once a menu posted by the key before is up.
  struct Key {
    const char *widget;
    int nth;
    std::string key;
  };

  // Prefs > "User Defined Input Device...", the keys typed in the dialog
  // (the last one its Okay), the device's log waited for past what it held
  // and given back; then the pointer rests in the graphics window, so the
  // interaction loop runs again with the settings.
  std::string in_input_dialog(const std::vector<Key> &keys) {
    const size_t logged = qtest::read_file(file("init.log")).size();
    const std::string main_window = window("Quivane");
    EXPECT_FALSE(main_window.empty());
    // "Prefs" stands sixth in the menu bar, 269 pixels from the window's
    // left edge in the client's fonts; a click posts its pulldown, whose
    // row answers its mnemonic.  Keys go to the window under the pointer.
    EXPECT_TRUE(qtest::menu_row_by_mnemonic(display(), main_window, 269, 10, "u"));
    const std::string dialog = window("Graphics Window User Defined Input Preferences");
    EXPECT_FALSE(dialog.empty()) << "the input-device dialog is shown";
    if (dialog.empty()) return "";
    EXPECT_TRUE(xdo({"mousemove", "--sync", "--window", dialog, "3", "3"}));
    const std::string places = shared_->places.file("places");
    for (const Key &k : keys) {
      const bool typed =
          k.widget ? qtest::keys_to_focused(display(), places, k.widget, k.nth, {"key", k.key})
                   : qtest::key_to_posted_menu(display(), k.key);
      if (!typed) {
        ADD_FAILURE() << k.key << " was not typed\n" << qtest::read_file(places);
        return "";
      }
    }
    qtest::wait_for_files({shared_->home.path()},
                          [&] { return qtest::read_file(file("init.log")).size() > logged; }, 20000);
    int gx = 0, gy = 0, gw = 0, gh = 0;
    EXPECT_TRUE(qtest::graphics_window_rect(display(), &gx, &gy, &gw, &gh));
    EXPECT_TRUE(xdo({"mousemove", std::to_string(gx + gw / 2), std::to_string(gy + gh / 2)}));
    const std::string log = qtest::read_file(file("init.log"));
    return log.size() > logged ? log.substr(logged) : "";
  }

  // The device's toggle on, the pointer resting on the menu bar: the first
  // toggle has the focus, the device's toggle stands below it.
  void switch_device_on() {
    qtest::wait_for_files({shared_->servers.tmp_dir()},
                          [&] { return record().find("view: pick_mode cursor") != std::string::npos; },
                          60000);
    const std::string init = in_input_dialog(
        {{"GwinUserIn", 0, "Down"}, {"GwinUserIn", 1, "space"}, {"GwinUserIn", 1, "Return"}});
    EXPECT_EQ(init, "init 1 0 0 0\n") << "on, no panel, the valuator zoom and the mixed rotation";
    shared_->device_on = init != "";
  }

  // The zoom menu's row by its mnemonic (v Valuator, p Position), the
  // rotation menu's (m Mixed Mode, d Direct Mode), Okay: after the toggles
  // come the zoom menu, its sensitivity field and the rotation menu, and a
  // menu posted by space takes its row's mnemonic.  The device is
  // initialised again with the modes, which its log shows.  The dialog
  // shown again gives its first toggle the focus.
  void choose_modes(const char *zoom_key, const char *rotation_key, const std::string &init) {
    EXPECT_EQ(in_input_dialog({{"GwinUserIn", 0, "Tab"},
                               {"OptionButton", 0, "space"},
                               {nullptr, 0, zoom_key},
                               {"OptionButton", 0, "Tab"},
                               {"GwinUserInZoomTextTextF", 0, "Tab"},
                               {"OptionButton", 1, "space"},
                               {nullptr, 0, rotation_key},
                               {"OptionButton", 1, "Return"}}),
              init);
  }

  // Plays one device state and waits until the client has read it reads times.
  void play(const State &s, int reads = 6) {
    const long seq = ++shared_->seq;
    char line[200];
    snprintf(line, sizeof line, "%ld %g %g %g %g %g %g %g %d %d %d\n", seq, s.x, s.y, s.z, s.r1,
             s.r2, s.r3, s.valuator, s.b1, s.b2, s.b3);
    qtest::write_file(file("state.tmp"), line);
    ASSERT_EQ(rename(file("state.tmp").c_str(), file("state").c_str()), 0);
    auto seen = [&] {
      long got = -1, count = 0;
      FILE *fp = fopen(file("seen").c_str(), "r");
      if (!fp) return false;
      const int n = fscanf(fp, "%ld %ld", &got, &count);
      fclose(fp);
      return n == 2 && got == seq && count >= reads;
    };
    ASSERT_TRUE(qtest::wait_for_files({shared_->home.path()}, seen, 20000))
        << "state " << seq << " read " << reads << " times\n" << err();
  }
  // The device at rest at the screen's centre, every button up.
  void rest() { play(State()); }

  // The graphics area as it stands: called after rest(), whose state the
  // client has read several times, so its idle cycles have drawn the scene.
  qtest::Pixels shown(const std::string &name) {
    const std::string path = file(name + ".ppm");
    std::set<unsigned long> colours;
    int w = 0, h = 0;
    EXPECT_TRUE(qtest::graphics_window_ppm(display(), path, &colours, &w, &h));
    EXPECT_GT(colours.size(), 2u) << name << ": the model drawn";
    return qtest::read_pixels(path);
  }

  static Shared *shared_;
};

Device6d::Shared *Device6d::shared_ = nullptr;

int most_different(const qtest::Pixels &a, const qtest::Pixels &b) {
  if (!a.ok() || a.w != b.w || a.h != b.h) return 256;
  int most = 0;
  for (size_t i = 0; i < a.rgb.size(); i++) most = std::max(most, std::abs(a.rgb[i] - b.rgb[i]));
  return most;
}

// In the mixed mode a move across the screen turns about x and y (a full
// screen 360 degrees) and the third rotation value turns about z.
TEST_F(Device6d, TheFirstButtonTurnsTheSceneByTheDevicesMoveAndTwist) {
  rest();
  const qtest::Pixels before = shown("before");
  const size_t from = record().size();
  State s;
  s.b1 = 1;
  play(s);
  s.y = 0.75f, s.r3 = 30.0f;
  play(s);
  s.b1 = 0;
  play(s);
  const std::string line =
      "view_transf: rotate -90.000000 0.000000 30.000000\nview_transf: function global\n";
  EXPECT_NE(wait_recorded(line, from), std::string::npos) << record().substr(from) << err();
  rest();
  EXPECT_GT(most_different(shown("turned"), before), 16) << "the scene turned";
}

// The valuator pushed zooms while it stays pushed (the device still); one
// zoom line records the whole push.
TEST_F(Device6d, TheValuatorZoomsOutWhilePushed) {
  rest();
  const size_t from = record().size();
  State s;
  s.valuator = 0.5f;
  play(s, 20);
  rest();
  const size_t at = wait_recorded("view_transf: zoom ", from);
  ASSERT_NE(at, std::string::npos) << record().substr(from) << err();
  const std::string rec = record();
  float factor = 0.0f;
  ASSERT_EQ(sscanf(rec.c_str() + at, "view_transf: zoom %f", &factor), 1);
  EXPECT_GT(factor, 1.0f) << "a positive value moves the viewer away";
  EXPECT_EQ(qtest::count_of(rec.substr(from), "view_transf: zoom "), 1) << rec.substr(from);
}

// Buttons that do nothing play the macro key of the buttons held.
TEST_F(Device6d, ButtonsDoingNothingPlayTheirMacroKey) {
  const struct {
    int b1, b2, b3, key;
  } cases[] = {{0, 1, 0, 1001}, {1, 1, 0, 1003}, {1, 0, 1, 1004}, {0, 1, 1, 1005}, {1, 1, 1, 1006}};
  for (const auto &c : cases) {
    rest();
    const size_t from = record().size();
    State s;
    s.b1 = c.b1, s.b2 = c.b2, s.b3 = c.b3;
    play(s);
    rest();
    const std::string played = "view_transf: rotate 0 0 " + std::to_string(c.key - 1000) + "\n";
    const size_t at = wait_recorded(played, from);
    EXPECT_NE(at, std::string::npos) << "key " << c.key << ":\n" << record().substr(from);
    EXPECT_EQ(qtest::count_of(record().substr(from), "view_transf: rotate "), 1)
        << "key " << c.key << " played once, nothing else turned:\n" << record().substr(from);
  }
}

// The button with the pick role picks at the device's cross: the cursor tool
// goes to the model's surface under the screen's centre.
TEST_F(Device6d, ThePickButtonPlacesTheCursorUnderTheCross) {
  rest();
  const size_t from = record().size();
  State s;
  s.b3 = 1;
  play(s);
  rest();
  EXPECT_NE(wait_recorded("view_transf: cursor ", from), std::string::npos)
      << record().substr(from) << err();
}

// A window mapped over a corner of the graphics window and taken down again
// (as a small dialog closing there) exposes it while the pointer rests at
// its centre: no enter comes, yet the device is read again once the window is
// redrawn.
TEST_F(Device6d, AnExposeOfTheWindowLeavesTheDeviceRead) {
  rest();
  int gx = 0, gy = 0, gw = 0, gh = 0;
  ASSERT_TRUE(qtest::graphics_window_rect(display(), &gx, &gy, &gw, &gh));
  Display *d = XOpenDisplay(display().c_str());
  ASSERT_NE(d, nullptr);
  XSetWindowAttributes a = {};
  a.override_redirect = True;
  const Window w = XCreateWindow(d, DefaultRootWindow(d), gx, gy, 60, 60, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect, &a);
  XMapWindow(d, w);
  XSync(d, False);
  XDestroyWindow(d, w);
  XSync(d, False);
  XCloseDisplay(d);
  // The exposed window is redrawn, then the device is read as before.
  ASSERT_NO_FATAL_FAILURE(rest());
  State s;
  s.b1 = 1;
  const size_t from = record().size();
  ASSERT_NO_FATAL_FAILURE(play(s));
  s.y = 0.75f, s.r3 = 30.0f;
  ASSERT_NO_FATAL_FAILURE(play(s));
  s.b1 = 0;
  ASSERT_NO_FATAL_FAILURE(play(s));
  // (what the drag moved depends on what lies under the cross: the scene, or
  // the cursor tool an earlier pick placed there)
  EXPECT_NE(wait_recorded("view_transf: function ", from), std::string::npos)
      << record().substr(from) << err();
  rest();
}


// The two other modes, chosen in the input-device dialog.  Direct rotation:
// the first button turns the scene by the device's own three rotation
// values since the press, with no move across the screen (the mixed mode
// would give 0 0 30).  Position zoom: with the zoom action held the scene
// zooms by the device's move along z (the valuator no longer zooms); the
// device drawn back from 0.5 to 0.25 moves the viewer away.  The dialog
// then puts the first modes back.
TEST_F(Device6d, TheDirectRotationAndThePositionZoomChosenInTheDialog) {
  ASSERT_NO_FATAL_FAILURE(choose_modes("p", "d", "init 1 0 1 1\n"));
  // The first modes and the rotate action come back however the test ends.
  const std::shared_ptr<void> back(nullptr, [this](void *) {
    choose_modes("v", "m", "init 1 0 0 0\n");
    run_macro_once("view_transf: action rotate\n");
  });
  rest();
  const qtest::Pixels before = shown("before_direct");
  size_t from = record().size();
  State s;
  s.b1 = 1;
  play(s);
  s.r1 = 20.0f, s.r2 = -10.0f, s.r3 = 30.0f;
  play(s);
  s.b1 = 0;
  play(s);
  EXPECT_NE(wait_recorded("view_transf: rotate 20.000000 -10.000000 30.000000\n", from),
            std::string::npos)
      << record().substr(from) << err();
  rest();
  EXPECT_GT(most_different(shown("direct"), before), 16) << "the scene turned";

  ASSERT_NO_FATAL_FAILURE(run_macro_once("view_transf: action zoom\n"));
  from = record().size();
  State z;
  z.b1 = 1;
  z.valuator = 0.5f;  // no zoom of its own in this mode
  play(z);
  z.z = 0.25f;
  play(z);
  z.b1 = 0;
  play(z);
  rest();
  const size_t at = wait_recorded("view_transf: zoom ", from);
  ASSERT_NE(at, std::string::npos) << record().substr(from) << err();
  float factor = 0.0f;
  ASSERT_EQ(sscanf(record().c_str() + at, "view_transf: zoom %f", &factor), 1);
  EXPECT_GT(factor, 1.0f) << "the device drawn back moves the viewer away";
}

}  // namespace
