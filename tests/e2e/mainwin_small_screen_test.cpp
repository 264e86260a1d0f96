// The main window on a 1024 x 768 screen (the screen class chosen at
// start-up, get_winpos with -smallscreen): the real client on its own Xvfb
// of that size, without a window manager.  With -smallscreen the whole window is on
// the screen and no warning is printed; without it the six warning lines
// are printed, the shell is 410 pixels wide and still on the screen.  A
// table of screen sizes gives the machine types and their settings.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <string>

#include "client_proc.h"
#include "harness.h"
#include "toplevel_windows.h"
#include "ui/interf_init.h"

namespace {

using namespace std::chrono_literals;

const char Warning_lines[] =
    "********************************************************\n"
    "Warning:  By default Quivane is set to run on a screen\n"
    "********  with a resolution of 1280x1024 or larger. If you\n"
    "********  are running at a resolution smaller than this,\n"
    "********  please try starting Quivane with -smallscreen.\n"
    "********************************************************\n";

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The viewable top-level window titled "Quivane" (the main shell) on the
// display, once it shows (a minute at most); false when it never does.
bool main_window_rect(const std::string &display, Rect *r) {
  qtest::Toplevel_rect t;
  if (!qtest::wait_for_viewable_window(display, "Quivane", &t, 60000)) return false;
  *r = Rect{t.x, t.y, t.width + 2 * t.border, t.height + 2 * t.border};
  return true;
}

class SmallScreen : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(xvfb.ok()); }
  std::unique_ptr<qtest::RunningProgram> start(const std::vector<std::string> &args) {
    std::unique_ptr<qtest::RunningProgram> p(
        qtest::start_client(args, xvfb.display(), home.path()));
    EXPECT_TRUE(p->wait_for_err("\n<Ready>\n", 30s)) << p->err();
    return p;
  }
  Rect shown() {
    Rect r;
    EXPECT_TRUE(main_window_rect(xvfb.display(), &r));
    return r;
  }
  qtest::Xvfb xvfb{1024, 768};
  qtest::TempDir home{"qsmall"};
};

void expect_on_screen(const Rect &r) {
  EXPECT_GT(r.w, 0);
  EXPECT_GE(r.x, 0);
  EXPECT_GE(r.y, 0);
  EXPECT_LE(r.x + r.w, 1024) << r.x << "+" << r.w;
  EXPECT_LE(r.y + r.h, 768) << r.y << "+" << r.h;
}

TEST_F(SmallScreen, WithTheOptionTheWholeWindowIsOnTheScreen) {
  auto client = start({"-smallscreen"});
  Rect r = shown();
  expect_on_screen(r);
  EXPECT_EQ(r.w, 410) << "machine type 1 without -menuf";
  EXPECT_EQ(client->out().find("Warning:  By default"), std::string::npos) << client->out();
  EXPECT_TRUE(client->running()) << client->err();
}

TEST_F(SmallScreen, WithoutTheOptionTheWarningAndA410PixelShell) {
  auto client = start({});
  Rect r = shown();
  EXPECT_EQ(r.w, 410);
  expect_on_screen(r);
  EXPECT_TRUE(client->wait_for_out(Warning_lines, 60s)) << client->out();
}

TEST_F(SmallScreen, MenufKeepsTheRemeberedWidthOnTheScreen) {
  auto client = start({"-menuf", "11"});
  Rect r = shown();
  EXPECT_EQ(r.w, 910) << "no width change with -menuf";
  expect_on_screen(r);
  EXPECT_EQ(client->out().find("Warning:  By default"), std::string::npos) << client->out();
}

TEST(ScreenClasses, TableOfScreenSizes) {
  struct Case {
    int width, height;
    int type, font, shell_width;
  } cases[] = {
      {1600, 1200, 0, 13, 535}, {1280, 1024, 0, 13, 535}, {1280, 1001, 0, 13, 535},
      {1280, 1000, 2, 10, 485}, {1152, 900, 1, 9, 410},   {1280, 960, 2, 10, 485},
      {1280, 905, 2, 10, 485},  {1152, 864, 1, 9, 410},   {1024, 768, 1, 9, 410},
      {800, 600, 1, 9, 410},
  };
  for (const Case &c : cases) {
    int type = machine_type_for_height(c.height);
    int font = 0, width = 0;
    screen_class_settings(type, &font, &width);
    EXPECT_EQ(type, c.type) << c.width << "x" << c.height;
    EXPECT_EQ(font, c.font) << c.width << "x" << c.height;
    EXPECT_EQ(width, c.shell_width) << c.width << "x" << c.height;
  }
}

}  // namespace
