// The client as started by a user: the main window on a private X server,
// the command file of -p at the first expose, the detached display of -mgd
// and the missing icon directory.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "case_servers.h"
#include "client_proc.h"
#include "harness.h"
#include "screenshot.h"
#include "toplevel_windows.h"

namespace {

using namespace std::chrono_literals;

const char Icon_box[] =
    "*************************************************\n"
    "* Error - Could not find icons to initialize    *\n"
    "*         interface.  Please make sure you have *\n"
    "*         set the QUIVANE7_HOME environment     *\n"
    "*         variable.                             *\n"
    "*************************************************\n";

class MainWindow : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(xvfb.ok()); }
  std::unique_ptr<qtest::RunningProgram> start(const std::vector<std::string> &args) {
    std::unique_ptr<qtest::RunningProgram> p(qtest::start_client(args, xvfb.display(), home.path()));
    EXPECT_TRUE(p->wait_for_err("\n<Ready>\n", 30s)) << p->err();
    return p;
  }
  qtest::Xvfb xvfb;
  qtest::TempDir home{"qhome"};
};

// Whether the screen shows the main window as stored (the menu bar, the
// feature strip, the toggle row, the quick-edit column and the start picture
// in the graphics area), within a small tolerance; the shot in shot.
// The pixels the last look found different from the stored window (-1: no
// shot), for a failure's message.
long Last_difference = -1;

bool shows_the_stored_window(const std::string &display, const std::string &shot) {
  const long tolerance = 1280 * 1024 / 500;
  const long diff = qtest::capture_root(display, shot)
                        ? qtest::compare_with_baseline(shot, "mainwin_start.png", 5)
                        : -1;
  Last_difference = diff;
  return diff >= 0 && diff < tolerance;
}

// Once the client has drawn its window whole, maps an override-redirect
// window over the whole screen and takes it away again, so that every
// window below it is exposed once more; returns once the screen shows the
// window whole again: the client has handled its exposures and drawn its
// windows anew.  (The screen of the moment before the client has drawn all
// of it would never come back.)
void expose_everything(const std::string &display, const std::string &shot) {
  ASSERT_TRUE(qtest::wait_for_screen(display, [&] { return shows_the_stored_window(display, shot); },
                                     60000))
      << "the client did not draw its window: " << shot;
  Display *dpy = XOpenDisplay(display.c_str());
  ASSERT_NE(dpy, nullptr);
  XSetWindowAttributes a;
  a.override_redirect = True;
  a.background_pixel = BlackPixel(dpy, 0);
  Window w = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, DisplayWidth(dpy, 0),
                           DisplayHeight(dpy, 0), 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(dpy, w);
  XSync(dpy, False);
  XDestroyWindow(dpy, w);
  XSync(dpy, False);
  XCloseDisplay(dpy);
  EXPECT_TRUE(qtest::wait_for_screen(display, [&] { return shows_the_stored_window(display, shot); },
                                     60000))
      << "the client did not draw its windows again: " << shot;
}

TEST_F(MainWindow, ReadyAndTheWindowAsStored) {
  auto client = start({});
  std::string shot = home.file("shot.png");
  EXPECT_TRUE(qtest::wait_for_screen(xvfb.display(),
                                     [&] { return shows_the_stored_window(xvfb.display(), shot); }, 60000))
      << "compare " << shot << " with " << qtest::baseline_path("mainwin_start.png") << ": "
      << Last_difference << " pixels differ";
  EXPECT_TRUE(client->running()) << client->err();
  EXPECT_EQ(client->err().find("X error"), std::string::npos) << client->err();
  EXPECT_EQ(client->stop(SIGINT), 1);  // the fatal-signal path
}

TEST_F(MainWindow, CommandFileRunsOnceAtTheFirstExpose) {
  std::string file = home.file("start.qvn");
  qtest::write_file(file, "VERSION 7.1\ncommand: delay 0\n");
  auto client = start({"-p", file});
  // The played line is the first one recorded, which opens the session record.
  const std::string tag = "Backup file for this run of Quivane is ";
  ASSERT_TRUE(client->wait_for_err(tag, 10s)) << client->err();
  const std::string shot = home.file("shot.png");
  expose_everything(xvfb.display(), shot);
  expose_everything(xvfb.display(), shot);
  std::string err = client->err();
  EXPECT_GT(err.find(tag), err.find("<Ready>")) << "runs inside the event loop's first expose";
  EXPECT_TRUE(client->running());
  size_t at = err.find(tag) + tag.size();
  std::string record = err.substr(at, err.find(".\n", at) - at);
  std::string text = qtest::read_file(record);
  unlink(record.c_str());
  EXPECT_EQ(text.rfind("VERSION 7.10\n", 0), 0u) << text;
  EXPECT_EQ(qtest::count_of(text, "command: delay 0"), 1) << text;
}

// The top-level window titled name on display once it is viewable (a
// minute at most, woken by the windows' map events); false when it never is.
bool viewable_window(const std::string &display, const std::string &name, qtest::Toplevel_rect *r) {
  return qtest::wait_for_viewable_window(display, name, r, 60000);
}

TEST_F(MainWindow, DetachedDisplayShowsItsWindow) {
  qtest::Xvfb second;
  ASSERT_TRUE(second.ok());
  auto client = start({"-mgd", second.display()});
  qtest::Toplevel_rect wa;
  EXPECT_TRUE(viewable_window(second.display(), "Quivane Detached Display", &wa));
  EXPECT_TRUE(client->running()) << client->err();
}

// Window positions saved on a large screen, then a start on a small one with
// the detached display placed beside the interface: the geometry given on
// the command line wins over the file's "Quivane Display" line.
TEST_F(MainWindow, DetachedDisplayGeometryOfTheCommandLineWinsOverTheSavedOne) {
  qtest::Xvfb small(1024, 768);
  ASSERT_TRUE(small.ok());
  ASSERT_EQ(mkdir(home.file(".quivane7").c_str(), 0750), 0);
  qtest::write_file(home.file(".quivane7/quivane7.winpos.default"),
                    "fontsize: 13\nQuivane: 910x1023+366+0\nQuivane Display: 794x659+0+0\n"
                    "---Section Expansion Information---\n");
  std::unique_ptr<qtest::RunningProgram> client(qtest::start_client(
      {"-smallscreen", "-mgd", small.display(), "-mgdpos", "500x768+524+0"}, small.display(),
      home.path()));
  ASSERT_TRUE(client->wait_for_err("\n<Ready>\n", 30s)) << client->err();
  qtest::Toplevel_rect wa;
  ASSERT_TRUE(viewable_window(small.display(), "Quivane Detached Display", &wa)) << client->err();
  EXPECT_EQ(std::to_string(wa.width) + "x" + std::to_string(wa.height) + "+" +
                std::to_string(wa.x) + "+" + std::to_string(wa.y),
            "500x768+524+0");
  EXPECT_TRUE(client->running()) << client->err();
}

// The distinct colours the screen of display shows inside r.
size_t colours_inside(const std::string &display, const qtest::Toplevel_rect &r, int screen_w) {
  const std::vector<unsigned char> bytes = qtest::root_bytes(display);
  std::set<unsigned long> seen;
  const int screen_h = screen_w > 0 ? (int)(bytes.size() / 3 / screen_w) : 0;
  for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, screen_h); y++)
    for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, screen_w); x++) {
      const unsigned char *p = &bytes[3 * ((size_t)y * screen_w + x)];
      seen.insert((unsigned long)p[0] | (unsigned long)p[1] << 8 | (unsigned long)p[2] << 16);
    }
  return seen.size();
}

// The detached display placed by -mgdpos over where the main window stands
// on a 1024 x 768 screen, by size and place or by place alone (its size
// kept): the main window gives way as far as the screen lets it, is drawn
// without a click (its menu bar, icons and graphics area), and the driver
// link of -externalcmds is offered.
TEST_F(MainWindow, DetachedDisplayOverItLeavesTheWindowDrawnAndTheDriverLinkOffered) {
  for (const char *geometry : {"500x600+100+50", "+100+50"}) {
    SCOPED_TRACE(geometry);
    qtest::DrivenClient c({"-smallscreen", "-mgd", "$DISPLAY", "-mgdpos", geometry},
                          qtest::source_home(), 1024, 768);
    ASSERT_TRUE(c.xvfb.ok());
    qtest::Toplevel_rect main_window, detached;
    ASSERT_TRUE(qtest::wait_for_viewable_window(c.xvfb.display(), "Quivane Detached Display",
                                                &detached, 60000))
        << c.client->err();
    ASSERT_TRUE(qtest::wait_for_viewable_window(c.xvfb.display(), "Quivane", &main_window, 60000))
        << c.client->err();
    // Drawn: far more than the few background colours of its bare windows.
    size_t colours = 0;
    ASSERT_TRUE(qtest::wait_for_screen(
        c.xvfb.display(),
        [&] {
          // The main window gives way after it is first mapped: look where it
          // stands now.
          qtest::viewable_window_rect(c.xvfb.display(), "Quivane", &main_window);
          return (colours = colours_inside(c.xvfb.display(), main_window, 1024)) > 12;
        },
        60000))
        << "the main window at +" << main_window.x << "+" << main_window.y << " shows " << colours
        << " colours";
    EXPECT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
    EXPECT_TRUE(c.client->running()) << c.client->err();
  }
}

TEST_F(MainWindow, UnreachableDetachedDisplayEndsTheStart) {
  qtest::RunOptions o;
  o.env = {{"HOME", home.path()}, {"QUIVANE7_HOME", qtest::source_home()},
           {"DISPLAY", xvfb.display()}};
  auto r = qtest::run_program({qtest::client_bin(), "-mgd", ":987"}, o);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Can't open extra display :987. Exiting...\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("<Ready>"), std::string::npos);
}

TEST_F(MainWindow, MissingIconsEndTheStart) {
  qtest::TempDir inst("qinst");
  auto copy = qtest::run_program({"/bin/cp", "-r", qtest::source_home() + "/.", inst.path()});
  ASSERT_EQ(copy.status, 0) << copy.err;
  ASSERT_EQ(unlink(inst.file("icons/color.xpm").c_str()), 0);
  qtest::RunOptions o;
  o.env = {{"HOME", home.path()}, {"QUIVANE7_HOME", inst.path()}, {"DISPLAY", xvfb.display()}};
  auto r = qtest::run_program({qtest::client_bin()}, o);
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find(Icon_box), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("<Ready>"), std::string::npos);
}

}  // namespace
