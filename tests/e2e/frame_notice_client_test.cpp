// The Frame mode's notice as a user meets it: a click with the real
// pointer on the Frame selector of the real client's main window brings up
// "Frame Mode Notification", in a client that played no command file, in
// one whose start file ended normally and in one that played a file for a
// driver's "play:" line to its end (nothing plays any more in any).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "harness.h"
#include "screenshot.h"
#include "toplevel_windows.h"

namespace {

// How the Frame selector came to be offered.
enum class Offered { DrivenLine, StartFile, PlayedFile };
struct Start {
  const char *name;
  Offered by;
};

class FrameNoticeClient : public testing::TestWithParam<Start> {};

TEST_P(FrameNoticeClient, ClickingTheFrameSelectorShowsTheNotice) {
  qtest::TempDir files("qframenotice");
  // The Frame selector is offered only when the preference allows it.
  const std::string allow = "prefs: frame_mode_allowed ON";
  qtest::write_file(files.file("start.cmd"), "VERSION 7.1\n" + allow + "\n");
  std::vector<std::string> args = {"-c"};
  if (GetParam().by == Offered::StartFile) args.insert(args.end(), {"-p", files.file("start.cmd")});
  qtest::DrivenClient c(args);
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  const std::string line =
      GetParam().by == Offered::DrivenLine ? allow : "play: " + files.file("start.cmd");
  if (GetParam().by != Offered::StartFile) {
    ASSERT_EQ(c.driver.send(line, 30000), "ok") << c.client->err();
  }
  ASSERT_EQ(c.driver.send("command: delay 0", 30000), "ok") << c.client->err();
  const std::string title = "Frame Mode Notification";
  const std::vector<std::string> before = qtest::viewable_window_titles(c.xvfb.display());
  ASSERT_EQ(std::count(before.begin(), before.end(), title), 0);

  // The selectors under the Part one: Annot, Plot, VPort, then Frame.
  ASSERT_TRUE(qtest::click_mode_selector(c.xvfb.display(), 4));
  qtest::Toplevel_rect r;
  ASSERT_TRUE(qtest::wait_for_viewable_window(c.xvfb.display(), title, &r, 60000))
      << c.client->err();
  EXPECT_GT(r.width, 200);
  EXPECT_GT(r.height, 60);
  // On screen: the notice's window holds its text, dark letters on a light
  // ground.
  bool drawn = qtest::wait_for_screen(c.xvfb.display(), [&] {
    const std::string png = files.file("screen.png");
    if (!qtest::capture_root(c.xvfb.display(), png)) return false;
    const qtest::Pixels p = qtest::read_pixels(png);
    if (!p.ok()) return false;
    long dark = 0, light = 0;
    for (int py = std::max(r.y, 0); py < std::min(r.y + r.height, p.h); py++)
      for (int px = std::max(r.x, 0); px < std::min(r.x + r.width, p.w); px++) {
        const unsigned char *q = p.at(px, py);
        const int most = std::max({q[0], q[1], q[2]});
        dark += most < 64;
        light += most > 128;
      }
    return dark > 500 && light > 3 * dark;
  }, 60000);
  EXPECT_TRUE(drawn) << "the notice's window shows no text";
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(30)), 0) << c.client->err();
}

INSTANTIATE_TEST_SUITE_P(Starts, FrameNoticeClient,
                         testing::Values(Start{"NoCommandFile", Offered::DrivenLine},
                                         Start{"AfterAStartFileEnded", Offered::StartFile},
                                         Start{"AfterAPlayedFileEnded", Offered::PlayedFile}),
                         [](const testing::TestParamInfo<Start> &i) { return i.param.name; });

}  // namespace
