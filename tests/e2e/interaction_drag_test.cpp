// Drags with the real pointer (XTest) in the graphics window of the real
// client, started as a user starts it, showing the mixed model read by a
// local stand-in server: the interaction loop records the lines of each drag
// in the session record, and those lines played in a fresh client give the
// same picture.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "screenshot.h"
#include "user_client.h"

namespace {

const char *const Build_lines = qtest::Build_all_parts;

using qtest::largest_difference;
using qtest::replay_difference;
using qtest::UserClient;

class InteractionDrag : public testing::Test {
 protected:
  // The lines the client plays at its start.
  virtual std::string start_lines() const { return Build_lines; }
  // The user's key macros (band.cmd is written beside them).
  virtual std::string macros() const { return "98 1 band.cmd\n"; }
  virtual std::map<std::string, std::string> home_files() const { return {}; }
  void SetUp() override {
    qtest::UserStart start;
    start.macros = macros();
    start.home_files = home_files();
    start.trace = true;  // the loop's runs, for leave()
    c_ = std::make_unique<UserClient>(start_lines(), start);
    ASSERT_TRUE(c_->xvfb.ok());
    ASSERT_TRUE(c_->client && c_->client->started());
    start_ = c_->settled("start");
    ASSERT_TRUE(start_.ok()) << c_->client->err();
    ASSERT_TRUE(qtest::graphics_window_rect(c_->xvfb.display(), &gx_, &gy_, &gw_, &gh_));
    ASSERT_GT(gw_, 100);
    ASSERT_GT(gh_, 100);
  }
  // xdotool on the client's display.
  void xdo(std::vector<std::string> words) {
    words.insert(words.begin(), "/usr/bin/xdotool");
    qtest::RunOptions o;
    o.env["DISPLAY"] = c_->xvfb.display();
    qtest::RunResult r = qtest::run_program(words, o);
    ASSERT_EQ(r.status, 0) << words[1] << ": " << r.err;
  }
  // A step inside the graphics window: xdotool, then a wait until the
  // client's loop, which reads the pointer and its buttons by polling, has
  // read the state the step left (seen) and read once more, so that it has
  // acted on it.  No pause: each step waits for the loop to have seen it.
  void step(const std::vector<std::string> &words,
            const std::function<bool(unsigned mask, int x, int y)> &seen) {
    const long mark = c_->pointer_reads();
    xdo(words);
    const long read = c_->pointer_read(mark, seen);
    ASSERT_GE(read, 0) << words[0] << " " << (words.size() > 1 ? words[1] : "")
                       << ": the client's loop did not see it";
    ASSERT_GE(c_->pointer_read(read, [](unsigned, int, int) { return true; }), 0);
  }
  static unsigned button_mask(const std::string &button) { return Button1Mask << (std::stoi(button) - 1); }
  void press(const std::string &button) {
    step({"mousedown", button}, [m = button_mask(button)](unsigned mask, int, int) { return (mask & m) != 0; });
  }
  void release(const std::string &button) {
    step({"mouseup", button}, [m = button_mask(button)](unsigned mask, int, int) { return (mask & m) == 0; });
  }
  void key(const std::string &name) {
    step({"key", name}, [](unsigned, int, int) { return true; });
  }
  // Window pixel (column, row counted up from the bottom) on the screen.
  void move_to(int column, int row_up) {
    const int x = gx_ + column, y = gy_ + gh_ - 1 - row_up;
    step({"mousemove", std::to_string(x), std::to_string(y)},
         [x, y](unsigned, int px, int py) { return px == x && py == y; });
    inside_ = true;
  }
  // The pointer out of the window; when it was inside, until the client
  // has seen it leave: its loop reads the pointer there, or no loop runs
  // (the loop ends on the leave event when that comes before its next read
  // of the pointer, and then reads it no more).
  void leave() {
    const long mark = c_->pointer_reads();
    xdo({"mousemove", "0", "0"});
    if (inside_) {
      ASSERT_TRUE(c_->pointer_left(mark, 0, 0)) << "the client's loop did not see the pointer leave";
    }
    inside_ = false;
  }
  // Enters the window at the first point, presses the left button, passes
  // the other points and lets go, then leaves the window.
  void left_drag(const std::vector<std::pair<int, int>> &points) {
    leave();
    move_to(points[0].first, points[0].second);
    press("1");
    for (size_t i = 1; i < points.size(); i++) move_to(points[i].first, points[i].second);
    release("1");
    leave();
  }
  // Types a key into the graphics window at the given pixel, then leaves.
  void key_at(int column, int row_up, const std::string &name) {
    leave();
    move_to(column, row_up);
    key(name);
    leave();
  }
  // The session record so far.
  std::string record() { return c_->record(); }
  // Waits until the session record satisfies pred; false when timeout_ms
  // (times the patience) pass first.
  bool record_becomes(const std::function<bool(const std::string &)> &pred, int timeout_ms) {
    const std::string name = qtest::session_record_name(c_->client->err());
    if (name.empty()) return false;
    const std::string dir = name.substr(0, name.rfind('/'));
    return qtest::wait_for_files({dir}, [&] { return pred(record()); }, qtest::patient_ms(timeout_ms));
  }
  std::unique_ptr<UserClient> c_;
  qtest::Pixels start_;
  int gx_ = 0, gy_ = 0, gw_ = 0, gh_ = 0;
  bool inside_ = false;  // the pointer was last put inside the graphics window
};

TEST_F(InteractionDrag, AFullHeightUpwardDragIsRecordedAndReplaysToTheSamePicture) {
  left_drag({{gw_ / 2, 0}, {gw_ / 2, gh_ / 2}, {gw_ / 2, gh_ - 1}});
  const std::string drag_lines =
      "view_transf: rotate -180.000000 0.000000 0.000000\nview_transf: function global\n";
  const std::string rec = record();
  ASSERT_NE(rec.find(drag_lines), std::string::npos) << rec << c_->client->err();
  const qtest::Pixels turned = c_->settled("turned");
  ASSERT_TRUE(turned.ok());
  EXPECT_GT(largest_difference(turned, start_), 16) << "the drag turned the model";

  // A fresh client builds the model and plays the recorded lines.
  UserClient fresh(std::string(Build_lines) + drag_lines);
  ASSERT_TRUE(fresh.client && fresh.client->started());
  EXPECT_LE(replay_difference(fresh, turned), 1) << "within one colour level";
}

TEST_F(InteractionDrag, ZoomBackToThePressPointAndBandZoomRecordTheirLines) {
  // F3 turns by 45 degrees about z and records the turn.
  key_at(gw_ / 2, gh_ / 2, "F3");
  EXPECT_NE(record().find("view_transf: rotate 0.000000 0.000000 45.000000\n"
                          "view_transf: function global\n"),
            std::string::npos)
      << record();
  // Zoom: the right button's role; back at the press point the factor is 1.
  leave();
  move_to(gw_ / 2, gh_ / 4);
  press("3");
  move_to(gw_ / 2, gh_ / 2);
  move_to(gw_ / 2, gh_ / 4);
  release("3");
  leave();
  std::string rec = record();
  EXPECT_NE(rec.find("view_transf: rotate 0.000000 0.000000 45.000000\n"
                     "view_transf: function global\n"
                     "view_transf: zoom 1.000000\nview_transf: function global\n"),
            std::string::npos)
      << rec;

  // The "b" key macro makes the action the band zoom; the next run draws
  // a band with the left button and zooms to it.
  key_at(gw_ / 2, gh_ / 2, "b");
  left_drag({{gw_ / 3, gh_ / 3}, {gw_ / 2, gh_ / 2}, {2 * gw_ / 3, gh_ / 2}});
  rec = record();
  const std::string macro_line = "view_transf: action band_zoom\n";
  const size_t band = rec.find(macro_line);
  ASSERT_NE(band, std::string::npos) << rec << c_->client->err();
  const std::vector<std::string> order = {"view_transf: zclip_front ", "view_transf: look_from ",
                                          "view_transf: look_at ",     "view_transf: zclip_front ",
                                          "view_transf: function global\n",
                                          "view_transf: action zoom\n"};
  size_t at = band + macro_line.size();
  for (const std::string &line : order) {
    ASSERT_NE(at, std::string::npos + 1) << rec;
    EXPECT_EQ(rec.compare(at, line.size(), line), 0) << line << " at " << rec.substr(at);
    at = rec.find('\n', at) + 1;
  }
  EXPECT_GT(largest_difference(c_->settled("banded"), start_), 16) << "the band zoomed in";
}

// Two key macros: "k" (a positive key code) may not repeat, "l" (its code
// negative) repeats while held; each plays a turn of its own.
class KeyMacroRepeat : public InteractionDrag {
 protected:
  std::string macros() const override { return "107 1 once.cmd\n-108 1 held.cmd\n"; }
  std::map<std::string, std::string> home_files() const override {
    return {{".quivane7/macros/once.cmd", "VERSION 7.1\nview_transf: rotate 0 0 1\n"},
            {".quivane7/macros/held.cmd", "VERSION 7.1\nview_transf: rotate 0 0 2\n"}};
  }
  static int plays(const std::string &rec, int degrees) {
    return qtest::count_of(rec, "view_transf: rotate 0 0 " + std::to_string(degrees) + "\n");
  }
};

TEST_F(KeyMacroRepeat, AHeldKeyRepeatsItsMacroOnlyWhenItsCodeIsNegative) {
  leave();
  move_to(gw_ / 2, gh_ / 2);
  // "l" held: the server repeats the key, and each repeat plays the file.
  const auto held_from = std::chrono::steady_clock::now();
  xdo({"keydown", "l"});
  const bool repeated = record_becomes([](const std::string &r) { return plays(r, 2) >= 4; }, 20000);
  const auto four_plays = std::chrono::steady_clock::now() - held_from;
  xdo({"keyup", "l"});
  ASSERT_TRUE(repeated) << "the held l played " << plays(record(), 2) << " times";

  // A press of "k" switches the repeat off (a key already down when it
  // is switched may still repeat once); "k" then held twice as long as "l"
  // took for four plays plays once.
  xdo({"key", "k"});
  ASSERT_TRUE(record_becomes([](const std::string &r) { return plays(r, 1) >= 1; }, 20000));
  xdo({"keydown", "k"});
  EXPECT_TRUE(record_becomes([](const std::string &r) { return plays(r, 1) >= 2; }, 20000));
  const int ms = (int)std::chrono::duration_cast<std::chrono::milliseconds>(four_plays).count();
  const bool again = record_becomes([](const std::string &r) { return plays(r, 1) >= 3; }, 2 * ms);
  xdo({"keyup", "k"});
  EXPECT_FALSE(again) << "the held k played " << plays(record(), 1) - 1 << " times";
  leave();
}

// The line tool shown over the model: its midpoint handle sits at the
// window's centre, where the initial view puts the middle of the model.
class ToolDrag : public InteractionDrag {
 protected:
  std::string start_lines() const override {
    return std::string(Build_lines) + "tools: line ON\nview: pick_mode cursor\n";
  }
};

TEST_F(ToolDrag, TheLineMidpointDragIsRecordedAndReplaysToTheSamePlace) {
  left_drag({{gw_ / 2, gh_ / 2}, {gw_ / 2 + 20, gh_ / 2 + 10}, {gw_ / 2 + 60, gh_ / 2 + 40}});
  const std::string rec = record();
  const std::string head = "view_transf: function line\nview_transf: translate ";
  const size_t at = rec.find(head);
  ASSERT_NE(at, std::string::npos) << rec << c_->client->err();
  const size_t end = rec.find('\n', at + head.size());
  const std::string translate = rec.substr(at + head.size(), end - at - head.size());
  float dx = 0, dy = 0, dz = 0;
  ASSERT_EQ(sscanf(translate.c_str(), "%f %f %f", &dx, &dy, &dz), 3) << translate;
  EXPECT_GT(std::fabs(dx) + std::fabs(dy) + std::fabs(dz), 0.0f) << "the line moved";
  EXPECT_EQ(rec.compare(end + 1, 29, "view_transf: function global\n"), 0) << rec.substr(end);
  const qtest::Pixels moved = c_->settled("moved");
  ASSERT_TRUE(moved.ok());
  EXPECT_GT(largest_difference(moved, start_), 16) << "the line is drawn elsewhere";

  // The recorded lines played in a fresh client put the line in the same place.
  UserClient fresh(start_lines() + rec.substr(at, end + 30 - at));
  ASSERT_TRUE(fresh.client && fresh.client->started());
  EXPECT_LE(replay_difference(fresh, moved), 1) << rec.substr(at, end + 30 - at);
}

TEST_F(ToolDrag, ACursorPickOnTheSurfaceIsRecorded) {
  // The View menu's pick type made the cursor; the p key picks at the pointer.
  key_at(gw_ / 2, gh_ / 2, "p");
  const std::string rec = record();
  EXPECT_NE(rec.find("view_transf: cursor "), std::string::npos) << rec << c_->client->err();
}

// The cylinder tool over the model: its axis runs along x through the
// window's centre, so its middle circle shows as a short upright stroke
// through the centre.
class CylinderDrag : public InteractionDrag {
 protected:
  std::string start_lines() const override {
    return std::string(Build_lines) + "tools: quadric cylinder\n";
  }
};

TEST_F(CylinderDrag, TheCircleDragScalesTheRadiusAndReplaysToTheSamePicture) {
  left_drag({{gw_ / 2, gh_ / 2 + 12}, {gw_ / 2, gh_ / 2 + 30}, {gw_ / 2, gh_ / 2 + 50}});
  const std::string rec = record();
  const std::string head =
      "view_transf: function cylinder\nview_transf: axis radius\nview_transf: scale 0.000000 ";
  const size_t at = rec.find(head);
  ASSERT_NE(at, std::string::npos) << rec << c_->client->err();
  float grow = 0, z = 1;
  ASSERT_EQ(sscanf(rec.c_str() + at + head.size(), "%f %f", &grow, &z), 2);
  EXPECT_GT(grow, 0.0f) << "dragged outwards";
  EXPECT_EQ(z, 0.0f);
  const size_t end = rec.find("view_transf: function global\n", at);
  ASSERT_NE(end, std::string::npos) << rec;
  const std::string lines = rec.substr(at, end + 29 - at);
  const qtest::Pixels grown = c_->settled("grown");
  EXPECT_GT(largest_difference(grown, start_), 16) << "the circle is drawn larger";

  // Started together: a client with the model alone shows that the start
  // picture held the cylinder, and one playing the recorded lines gives the
  // grown circle.
  UserClient bare(Build_lines);
  UserClient fresh(start_lines() + lines);
  ASSERT_TRUE(bare.client && bare.client->started());
  ASSERT_TRUE(fresh.client && fresh.client->started());
  EXPECT_GT(largest_difference(start_, bare.settled("bare")), 16) << "the cylinder is drawn";
  EXPECT_LE(replay_difference(fresh, grown), 1) << lines;
}

}  // namespace
