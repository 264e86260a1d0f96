// The delayed refresh of -delay_refresh as a user meets it without a
// command file to play: the real client, the mixed model read and its parts
// built through the driver link, beside a client started without the
// option.  The option defers the redraws of a file's lines only while a
// file plays: with none playing, the graphics window shows the parts and a
// turn of the view (F3 typed in it) as the other client's does.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "case_servers.h"
#include "harness.h"
#include "screenshot.h"
#include "user_client.h"
#include "xtest_pointer.h"

namespace {

// The graphics area of the client on display, captured again at once
// until two captures in a row agree.
qtest::Pixels graphics_settled(const std::string &display, const std::string &path) {
  std::string previous;
  for (int tries = 0; tries < 50; tries++) {
    std::set<unsigned long> colours;
    int w = 0, h = 0;
    if (!qtest::graphics_window_ppm(display, path, &colours, &w, &h)) continue;
    const std::string now = qtest::read_file(path);
    if (now == previous) break;
    previous = now;
  }
  return qtest::read_pixels(path);
}

// How far c's graphics area is from want as it shows now (kept as
// <name>.ppm in c's home).
int difference_now(qtest::DrivenClient &c, const qtest::Pixels &want, const std::string &name) {
  return qtest::largest_difference(
      graphics_settled(c.xvfb.display(), c.home.file(name + ".ppm")), want);
}

// How far c's graphics area is from want once it comes to show it (each
// time the screen is drawn on, 30 s at most): the last difference.
int difference_it_comes_to(qtest::DrivenClient &c, const qtest::Pixels &want,
                           const std::string &name) {
  int off = 256;
  qtest::wait_for_screen(
      c.xvfb.display(), [&] { return (off = difference_now(c, want, name)) <= 1; }, 30000);
  return off;
}

// F3 (a turn of 45 degrees about the screen's normal) typed with the
// pointer in the middle of the graphics area, held there until turned()
// says the screen shows the turn (30 s at most); the pointer then leaves.
// The loop that takes the key starts once the client has handled the
// pointer's enter, and only while the pointer is still in: a pointer gone
// before a busy client got to it would take the key away with it.
void turn_by_key(const std::string &display, const std::function<bool()> &turned) {
  int gx = 0, gy = 0, gw = 0, gh = 0;
  ASSERT_TRUE(qtest::graphics_window_rect(display, &gx, &gy, &gw, &gh));
  ASSERT_TRUE(qtest::xdotool_on(display, {"mousemove", "--sync", std::to_string(gx + gw / 2),
                                          std::to_string(gy + gh / 2)}));
  ASSERT_TRUE(qtest::xdotool_on(display, {"key", "F3"}));
  EXPECT_TRUE(qtest::wait_for_screen(display, turned, 30000)) << "the key turned the model";
  ASSERT_TRUE(qtest::xdotool_on(display, {"mousemove", "--sync", std::to_string(gx + gw + 10),
                                          std::to_string(gy + 10)}));
}

TEST(DelayRefreshClient, WithNoFileToPlayTheWindowDrawsThePartsAndTheTurns) {
  const std::vector<std::string> model = {"-c", "-case", qtest::test_data() + "/vtk/mixed.vtk"};
  std::vector<std::string> with_option = model;
  with_option.push_back("-delay_refresh");
  qtest::DrivenClient plain(model), delayed(with_option);
  ASSERT_TRUE(plain.xvfb.ok() && delayed.xvfb.ok());
  for (qtest::DrivenClient *c : {&plain, &delayed}) {
    ASSERT_EQ(c->connect_driver(), "Hello Command Driver") << c->client->err();
    for (const char *line : {"data_partbuild: begin", "data_partbuild: select_all",
                             "data_partbuild: create", "data_partbuild: end"})
      ASSERT_EQ(c->driver.send(line, 60000), "ok") << line << c->client->err();
  }
  const qtest::Pixels built = graphics_settled(plain.xvfb.display(), plain.home.file("built.ppm"));
  ASSERT_TRUE(built.ok());
  EXPECT_LE(difference_it_comes_to(delayed, built, "built"), 1) << "the parts are drawn";

  qtest::Pixels turned;
  turn_by_key(plain.xvfb.display(), [&] {
    turned = graphics_settled(plain.xvfb.display(), plain.home.file("turned.ppm"));
    return qtest::largest_difference(turned, built) > 16;
  });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(HasFailure()) << "the plain client's turn is what the other's is held to";
  int off = 256;
  turn_by_key(delayed.xvfb.display(),
              [&] { return (off = difference_now(delayed, turned, "turned")) <= 1; });
  EXPECT_LE(off, 1) << "the turn is drawn";
}

}  // namespace
