// The flipbook in the real client with the real stand-in server.  A
// transient series (the bending plate of vtk/moving, its four files given
// the times 0, 1, 4 and 9) is loaded page by page: every page's time is made
// active on the server between "front animate on" and "front animate off",
// fractional steps take times between their neighbours, a second identical
// load adds no page, and the pages show the plate as it bends: each page
// its own picture, equal to the scene drawn live at that time, whether the
// page holds display objects or pixels.  An isosurface swept over five
// create-data pages is asked of the server at five values and shows five
// pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

// The text of the log from the n-th (from 0) "front animate on" to the
// "front animate off" after it; "" when there is none.
std::string animation(const std::string &log, int n) {
  size_t at = 0;
  for (int k = 0; k <= n; k++) {
    at = log.find("front animate on", k == 0 ? 0 : at + 1);
    if (at == std::string::npos) return "";
  }
  size_t end = log.find("front animate off", at);
  return end == std::string::npos ? "" : log.substr(at, end - at);
}

class FlipbookSeries : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    files_ = new qtest::TempDir("qflipbook");
    const std::string from = qtest::test_data() + "/vtk/moving/moving_000";
    const char *times[] = {"0", "1", "4", "9"};
    for (int k = 0; k < 4; k++) {
      std::string text = qtest::read_file(from + std::to_string(k) + ".vtk");
      const std::string key = "TIME 1 1 float\n";
      size_t at = text.find(key) + key.size();
      text.replace(at, text.find('\n', at) - at, times[k]);
      qtest::write_file(files_->file("plate_000" + std::to_string(k) + ".vtk"), text);
    }
    qtest::write_file(files_->file("build.cmd"),
                      "VERSION 7.1\ndata_partbuild: begin\ndata_partbuild: select_all\n"
                      "data_partbuild: create\ndata_partbuild: end\n");
    c_ = new qtest::DrivenClient(
        {"-c", "-case", files_->file("plate_0000.vtk"), "-p", files_->file("build.cmd")});
    ASSERT_TRUE(c_->xvfb.ok());
    ASSERT_TRUE(c_->driver.connect(c_->port, 30000)) << c_->client->err();
    ASSERT_EQ(c_->driver.greeting(), "Hello Command Driver");
    ASSERT_EQ(send("command: delay 0"), "ok") << c_->client->err();
    // Seen from the side the bending shows.
    ASSERT_EQ(send("view_transf: rotate 60 30 0"), "ok");
  }
  static void TearDownTestSuite() {
    if (c_ && c_->driver.connected()) {
      EXPECT_TRUE(c_->driver.send_only("quit"));
      EXPECT_EQ(c_->client->wait_exit(std::chrono::seconds(30)), 0) << c_->client->err();
    }
    delete c_;
    delete files_;
    c_ = nullptr;
    files_ = nullptr;
  }
  static std::string send(const std::string &line) { return c_->driver.send(line, 60000); }
  static void lines(const std::vector<std::string> &ls) {
    for (const std::string &l : ls) ASSERT_EQ(send(l), "ok") << l << c_->client->err();
  }
  static std::string log() { return c_->servers.log_of(c_->servers.started()[0]); }
  static std::string shot(const std::string &name) {
    const std::string path = files_->file(name + ".ppm");
    EXPECT_TRUE(qtest::settled_graphics(*c_, path).ok()) << name;
    return path;
  }

  static qtest::TempDir *files_;
  static qtest::DrivenClient *c_;
};
qtest::TempDir *FlipbookSeries::files_ = nullptr;
qtest::DrivenClient *FlipbookSeries::c_ = nullptr;

TEST_F(FlipbookSeries, TransientPagesStepThroughTheServersTimes) {
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: load_type transient_data",
                                 "anim_flipbook: specify_time_as step",
                                 "anim_flipbook: begin_time_step 0", "anim_flipbook: end_time_step 3",
                                 "anim_flipbook: step_by 0.5", "anim_flipbook: regen_all_pages ON",
                                 "anim_flipbook: load"}));
  const std::string first = animation(log(), 0);
  EXPECT_TRUE(qtest::in_order(first, {"active time 0 ->", "active time 0.5 ->", "active time 1 ->",
                                      "active time 2.5 ->", "active time 4 ->",
                                      "active time 6.5 ->", "active time 9 ->",
                                      "active time 9 ->"}))
      << log();
  // One time per page, then the time that was current before the load.
  EXPECT_EQ(qtest::count_of(first, "active time"), 8) << first;

  // The pages are named by their step values and their times.
  for (const char *l : {"anim_flipbook: page 1.5", "anim_flipbook: time 6.5", "anim_flipbook: page 3"})
    EXPECT_EQ(send(l), "ok") << l;
  for (const char *l : {"anim_flipbook: page 1.25", "anim_flipbook: time 3"})
    EXPECT_EQ(send(l), "ERROR") << l;

  // The same range again, adding to the pages: no page is made, only the
  // current time is made active once more.
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: regen_all_pages OFF", "anim_flipbook: load"}));
  const std::string second = animation(log(), 1);
  ASSERT_FALSE(second.empty()) << log();
  EXPECT_EQ(qtest::count_of(second, "active time"), 1) << second;
  EXPECT_NE(second.find("active time 9 ->"), std::string::npos) << second;

  // A bad increment is refused before anything is sent.
  const int animations = qtest::count_of(log(), "front animate on");
  EXPECT_EQ(send("anim_flipbook: step_by 0"), "ok");
  EXPECT_EQ(send("anim_flipbook: load"), "ERROR");
  EXPECT_EQ(qtest::count_of(log(), "front animate on"), animations);
  EXPECT_EQ(send("anim_flipbook: step_by 1"), "ok");
}

TEST_F(FlipbookSeries, EveryPageShowsThePlateAtItsTime) {
  // The scene drawn live at steps 0, 1 and 2 (times 0, 1 and 4).
  std::vector<std::string> live;
  for (int k = 0; k < 3; k++) {
    ASSERT_NO_FATAL_FAILURE(lines({"solution_time: show_as step",
                                   "solution_time: current_step " + std::to_string(k),
                                   "solution_time: update_to_current"}));
    live.push_back(shot("live" + std::to_string(k)));
  }
  for (const char *kind : {"graphic_objects", "graphic_images"}) {
    SCOPED_TRACE(kind);
    ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: run_type off",
                                   std::string("anim_flipbook: load_as ") + kind,
                                   "anim_flipbook: regen_all_pages ON",
                                   "anim_flipbook: specify_time_as step",
                                   "anim_flipbook: begin_time_step 0",
                                   "anim_flipbook: end_time_step 2", "anim_flipbook: step_by 1",
                                   "anim_flipbook: load", "anim_flipbook: run_type step"}));
    std::vector<std::string> page;
    for (int k = 0; k < 3; k++) {
      ASSERT_EQ(send("anim_flipbook: page " + std::to_string(k)), "ok") << c_->client->err();
      page.push_back(shot(std::string(kind) + std::to_string(k)));
    }
    // Object pages draw exactly what the live scene draws.  A pixel page is
    // the frame as the GL buffer read it back, without the smoothing of
    // line edges the window shows: it is nearest to the scene at its own
    // time, and drawn again it is the same picture.
    const bool objects = std::string(kind) == "graphic_objects";
    for (int k = 0; k < 3; k++) {
      SCOPED_TRACE(k);
      EXPECT_GT(qtest::differing_pixels(page[k], page[(k + 1) % 3], 5), 200);
      const long own = qtest::differing_pixels(page[k], live[k], 5);
      if (objects) {
        EXPECT_EQ(own, 0);
        continue;
      }
      for (int j = 0; j < 3; j++) {
        if (j != k) {
          EXPECT_LT(own, qtest::differing_pixels(page[k], live[j], 5)) << j;
        }
      }
    }
    if (!objects) {
      ASSERT_EQ(send("anim_flipbook: page 1"), "ok");
      EXPECT_EQ(qtest::differing_pixels(shot("again"), page[1], 0), 0);
    }
  }
  ASSERT_EQ(send("anim_flipbook: run_type off"), "ok");
}

// An isosurface of the mixed model swept from 4 to 8 over five pages.
class FlipbookSurface : public qtest::ModelClientTest {};

TEST_F(FlipbookSurface, ASweptIsosurfaceMakesOnePageAValue) {
  for (const char *l :
       {"part: select_begin", " 1 2 3", "part: select_end", "isos: begin",
        "isos: variable temperature", "isos: value 6.5", "isos: create",
        "anim_flipbook: dynamic_value 4 4 8", "anim_flipbook: load_type create_data",
        "anim_flipbook: number_to_create 5", "anim_flipbook: load_as graphic_objects",
        "anim_flipbook: load"})
    ASSERT_EQ(send(l), "ok") << l << c_->client->err();
  const std::string log = c_->servers.log_of(c_->servers.started()[0]);
  const std::string load = animation(log, 0);
  EXPECT_TRUE(qtest::in_order(load, {"isosurf 4: type 0 variable", "value 5 ", "value 6 ",
                                     "value 7 ", "value 8 "}))
      << log;
  // Before the first page the surface went to its first value.
  EXPECT_NE(log.rfind("value 4 ", log.find("front animate on")), std::string::npos) << log;

  ASSERT_EQ(send("anim_flipbook: run_type step"), "ok");
  std::vector<std::string> pages;
  for (int k = 0; k < 5; k++) {
    ASSERT_EQ(send("anim_flipbook: page " + std::to_string(k)), "ok") << c_->client->err();
    ASSERT_TRUE(shot("iso" + std::to_string(k)).ok());
    pages.push_back(files_->file("iso" + std::to_string(k) + ".ppm"));
  }
  for (int k = 0; k + 1 < 5; k++)
    EXPECT_GT(qtest::differing_pixels(pages[k], pages[k + 1], 5), 20) << k;
  ASSERT_EQ(send("anim_flipbook: run_type off"), "ok");
}

}  // namespace
