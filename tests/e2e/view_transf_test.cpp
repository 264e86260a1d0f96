// View lines in the real client with the real stand-in server: the mixed
// model read at start and built by a command file is recentred in the
// graphics area; then "view_transf:" lines sent by the command driver turn
// the view, store and recall it, and move the z-clip planes, each step
// checked on a capture of the graphics area.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"
#include "model_client.h"
#include "screenshot.h"
#include "toplevel_windows.h"

namespace {

// The pixels of the graphics area that are not background black.
struct Model_pixels {
  long count = 0;
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

Model_pixels model_pixels(const qtest::Pixels &px) {
  Model_pixels m;
  for (int y = 0; y < px.h; y++)
    for (int x = 0; x < px.w; x++) {
      const unsigned char *p = px.at(x, y);
      if (p[0] + p[1] + p[2] <= 24) continue;
      m.count++;
      m.x0 = std::min(m.x0, x), m.x1 = std::max(m.x1, x);
      m.y0 = std::min(m.y0, y), m.y1 = std::max(m.y1, y);
    }
  return m;
}

class ViewTransf : public qtest::ModelClientTest {};

TEST_F(ViewTransf, LoadedModelIsRecentredInTheGraphicsArea) {
  qtest::Pixels px = shot("start");
  ASSERT_TRUE(px.ok());
  ASSERT_GT(px.w, 200);
  Model_pixels m = model_pixels(px);
  ASSERT_GT(m.count, 500) << "the model shows";
  // No edge of the area is touched, and the model's box is centred.
  EXPECT_GT(m.x0, 0);
  EXPECT_GT(m.y0, 0);
  EXPECT_LT(m.x1, px.w - 1);
  EXPECT_LT(m.y1, px.h - 1);
  EXPECT_NEAR((m.x0 + m.x1) / 2.0, px.w / 2.0, px.w / 10.0);
  EXPECT_NEAR((m.y0 + m.y1) / 2.0, px.h / 2.0, px.h / 10.0);
}

long differing(const qtest::Pixels &a, const qtest::Pixels &b) {
  if (a.w != b.w || a.h != b.h) return -1;
  long n = 0;
  for (int y = 0; y < a.h; y++)
    for (int x = 0; x < a.w; x++) {
      const unsigned char *p = a.at(x, y), *q = b.at(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) n++;
    }
  return n;
}

// Turning, stored views and z-clip planes driven by "view_transf:" lines,
// each step judged on a screenshot against the start picture.
TEST_F(ViewTransf, TurnsStoredViewsAndZclipPlanesByCommand) {
  qtest::Pixels start = shot("start");
  ASSERT_TRUE(start.ok());
  const long few = start.w * start.h / 500;
  struct Step {
    std::vector<std::string> lines;
    const char *answer;     // of the last line
    const char *message;    // on the client's error output, or null
    enum { SAME_AS_START, DIFFERENT, BACKGROUND_ONLY, MODEL_SHOWS } picture;
  } steps[] = {
      {{"view_transf: function global", "view_transf: spin 4 0 90 0"}, "ok", nullptr,
       Step::SAME_AS_START},
      {{"view_transf: view_store F6", "view_transf: rotate 30"}, "ok", nullptr, Step::DIFFERENT},
      {{"view_transf: view_recall F6"}, "ok", nullptr, Step::SAME_AS_START},
      {{"view_transf: rotate 30", "view_transf: view_recall +Z"}, "ok", nullptr,
       Step::SAME_AS_START},
      {{"view_transf: view_store +X"}, "ERROR",
       "view_transf: Parameters for view_store can onlybe F5, F6, F7, or F8.", Step::SAME_AS_START},
      {{"view_transf: zclip_float OFF", "view_transf: zclip_front 0.001",
        "view_transf: zclip_back 0.002"},
       "ok", nullptr, Step::BACKGROUND_ONLY},
      {{"view_transf: zclip_back 0.0005"}, "ERROR",
       "Back Z-clip plane must be > the Front Z-clip plane.", Step::BACKGROUND_ONLY},
      // Floating on again: the next redraw brings both planes around the
      // scene at once, though the front one jumps beyond the old back one.
      {{"view_transf: zclip_float ON", "view_transf: rotate 0"}, "ok", nullptr,
       Step::MODEL_SHOWS},
  };
  int k = 0;
  for (const Step &s : steps) {
    SCOPED_TRACE(s.lines.back());
    for (size_t i = 0; i + 1 < s.lines.size(); i++)
      ASSERT_EQ(send(s.lines[i]), "ok") << s.lines[i] << c_->client->err();
    EXPECT_EQ(send(s.lines.back()), s.answer) << c_->client->err();
    if (s.message) {
      EXPECT_NE(c_->client->err().find(s.message), std::string::npos);
    }
    qtest::Pixels now = shot("step" + std::to_string(k++));
    ASSERT_TRUE(now.ok());
    const long diff = differing(now, start);
    const long model = model_pixels(now).count;
    switch (s.picture) {
      case Step::SAME_AS_START: EXPECT_LT(diff, few); break;
      case Step::DIFFERENT: EXPECT_GT(diff, few); break;
      case Step::BACKGROUND_ONLY: EXPECT_EQ(model, 0); break;
      case Step::MODEL_SHOWS: EXPECT_GT(model, 500); break;
    }
  }
}

// Hostile numbers on tool lines: a value that is not finite, or one far
// beyond the tool's point numbers, is refused with its message; the client
// stays up, answers the next line and still draws the model.
TEST_F(ViewTransf, NonFiniteToolValuesAreRefusedAndTheClientAnswers) {
  struct Step {
    const char *line;
    const char *answer;
    const char *message;  // on the client's error output, or null
  } steps[] = {
      {"view_transf: revolution_point nan 0 0", "ERROR",
       "view_transf: revolution_point - Bad parameter"},
      {"view_transf: revolution_point -inf 0 0", "ERROR",
       "view_transf: revolution_point - Bad parameter"},
      {"view_transf: revolution_point 1e38 0 0", "ERROR",
       "view_transf: Revolution tool holds at most 10 points."},
      {"view_transf: revolution_point 2 0.5 inf", "ERROR",
       "view_transf: revolution_point - Bad parameter"},
      {"view_transf: rotate nan", "ERROR", "view_transf: rotate - Bad parameter"},
      {"view_transf: revolution_point 2 0.5 0.25", "ok", nullptr},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.line);
    EXPECT_EQ(send(s.line), s.answer) << c_->client->err();
    ASSERT_TRUE(c_->client->running()) << c_->client->err();
    if (s.message) {
      EXPECT_NE(c_->client->err().find(s.message), std::string::npos) << c_->client->err();
    }
  }
  qtest::Pixels now = shot("after");
  ASSERT_TRUE(now.ok());
  EXPECT_GT(model_pixels(now).count, 500);
}

// The saved-view file written and read by command: a turned view saved,
// the view reset, the file restored shows the turned view again, and the
// restore does not record its own line; a missing file is refused.
TEST_F(ViewTransf, SavedViewFileBringsATurnedViewBack) {
  qtest::Pixels start = shot("start");
  ASSERT_TRUE(start.ok());
  const long few = start.w * start.h / 500;
  ASSERT_EQ(send("view_transf: rotate 0 90 0"), "ok") << c_->client->err();
  qtest::Pixels turned = shot("turned");
  ASSERT_GT(differing(turned, start), few) << "the turn shows";

  const std::string saved = files_->file("v.sav");
  ASSERT_EQ(send("view_transf: save_view " + saved), "ok") << c_->client->err();
  EXPECT_EQ(qtest::read_file(saved).size(), 9356u) << "frame 0 and sixteen viewport blocks";
  ASSERT_EQ(send("view_transf: reset_rot_trn_scl"), "ok");
  EXPECT_LT(differing(shot("reset"), start), few);
  ASSERT_EQ(send("view_transf: restore_view " + saved), "ok") << c_->client->err();
  EXPECT_LT(differing(shot("restored"), turned), few);

  const std::string none = files_->file("none.sav");
  EXPECT_EQ(send("view_transf: restore_view " + none), "ERROR");
  EXPECT_NE(c_->client->err().find("File '" + none + "' cannot be read."), std::string::npos)
      << c_->client->err();

  const std::string record = qtest::session_record_name(c_->client->err());
  ASSERT_NE(record, "") << c_->client->err();
  const std::string lines = qtest::read_file(record);
  // The driven lines stand once each: the restore did not record itself again.
  auto count = [&](const std::string &line) {
    size_t n = 0;
    for (size_t at = lines.find(line); at != std::string::npos; at = lines.find(line, at + 1)) n++;
    return n;
  };
  EXPECT_EQ(count("view_transf: save_view " + saved + "\n"), 1u) << lines;
  EXPECT_EQ(count("view_transf: restore_view " + saved + "\n"), 1u) << lines;
}

// With two viewports, a turn of the selected one redraws that viewport
// alone; the other keeps its picture through every such redraw, also when
// the frame before was shown by a partial redraw too, and smoothed edges
// stay as drawn.
TEST_F(ViewTransf, TurningOneOfTwoViewportsLeavesTheOtherAsItWas) {
  for (const char *line :
       {"view_transf: rotate 35 -25 0", "viewport: new", "viewport: select_begin", " 1",
        "viewport: select_end", "viewport: origin_x 0.6", "viewport: origin_y 0.6",
        "viewport: width 0.38", "viewport: height 0.38", "view: hidden_surface ON"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  qtest::Pixels start = shot("two");
  ASSERT_TRUE(start.ok());
  ASSERT_GT(model_pixels(start).count, start.w * start.h / 20) << "the model shows in viewport 0";
  for (int turn = 0; turn < 2; turn++) {
    ASSERT_EQ(send("view_transf: rotate 0 10 0"), "ok") << c_->client->err();
    ASSERT_EQ(send("view_transf: rotate 0 -10 0"), "ok") << c_->client->err();
  }
  qtest::Pixels after = shot("turned_back");
  ASSERT_TRUE(after.ok());
  ASSERT_EQ(after.w, start.w);
  ASSERT_EQ(after.h, start.h);
  // Viewport 0 alone: the columns left of viewport 1 (from 0.6 of the width).
  long changed = 0;
  for (int y = 0; y < start.h; y++)
    for (int x = 0; x < start.w * 55 / 100; x++) {
      const unsigned char *p = start.at(x, y), *q = after.at(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) changed++;
    }
  EXPECT_EQ(changed, 0) << "viewport 0 is redrawn by nobody and must stay as it was";
}

namespace {

// The selected viewports as lines.
std::vector<std::string> select_viewports(const std::vector<int> &vs) {
  std::vector<std::string> lines = {"viewport: select_begin"};
  for (int v : vs) lines.push_back(" " + std::to_string(v));
  lines.push_back("viewport: select_end");
  return lines;
}

// A way of redrawing the selected viewports alone, taken three times.
struct LoneRedraw {
  const char *name;
  std::vector<int> selected;
  std::vector<std::string> lines;
};

}  // namespace

// With two viewports and a legend, a text and a plotter over the scene, each
// way of redrawing the selected viewports alone draws what goes over the
// scene once, as a whole redraw draws it, however many such redraws came
// before: the picture after three of them is the whole redraw's, pixel for
// pixel.  Drawn again over the kept frame, their smoothed edges grew bolder
// with each one; a turn of both viewports selected together drew them a
// little otherwise than a whole redraw.
TEST_F(ViewTransf, LoneViewportRedrawsShowWhatAWholeRedrawShows) {
  for (const char *line :
       {"variables: activate temperature", "legend: select_palette_begin", "temperature",
        "legend: select_palette_end", "legend: visible ON", "text: new_text Lone turns",
        "text: select_begin", "0", "text: select_end", "text: location_x 0.1",
        "text: location_y 0.85", "text: size 40", "text: rgb 1 1 0", "part: select_begin", " 1",
        "part: select_end", "part: modify_begin", "part: colorby_palette temperature",
        "part: modify_end", "query_ent_var: begin", "query_ent_var: description Along x",
        "query_ent_var: type distance", "query_ent_var: constrain line_tool",
        "query_ent_var: line_loc 1 0 0.5 0.5", "query_ent_var: line_loc 2 2 0.5 0.5",
        "query_ent_var: #_of_sample_pts 11", "query_ent_var: variable temperature",
        "query_ent_var: end", "query_ent_var: query", "plot: new_plot", "viewport: new",
        "viewport: select_begin", " 1", "viewport: select_end", "viewport: origin_x 0.55",
        "viewport: origin_y 0.55", "viewport: width 0.4", "viewport: height 0.4",
        "view_transf: view_store F5"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const std::vector<LoneRedraw> ways = {
      {"a turn", {1}, {"view_transf: rotate 0 10 0"}},
      {"a turn, then the view stored under F5 recalled",
       {1},
       {"view_transf: rotate 0 10 0", "view_transf: view_recall F5"}},
      {"a turn of both viewports selected together", {0, 1}, {"view_transf: rotate 0 10 0"}},
  };
  for (const LoneRedraw &way : ways) {
    SCOPED_TRACE(way.name);
    for (const std::string &line : select_viewports(way.selected))
      ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
    for (int time = 0; time < 3; time++)
      for (const std::string &line : way.lines)
        ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
    const qtest::Pixels lone = shot("lone");
    // The viewports selected again: every viewport is drawn.
    for (const std::string &line : select_viewports(way.selected))
      ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
    const qtest::Pixels whole = shot("whole");
    ASSERT_TRUE(lone.ok() && whole.ok());
    ASSERT_EQ(lone.w, whole.w);
    ASSERT_EQ(lone.h, whole.h);
    long differ = 0, text = 0;
    for (int y = 0; y < whole.h; y++)
      for (int x = 0; x < whole.w; x++) {
        const unsigned char *p = lone.at(x, y), *q = whole.at(x, y);
        differ += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
        text += q[0] > 200 && q[1] > 200 && q[2] < 60;
      }
    EXPECT_GT(text, 100) << "the yellow text does not show";
    EXPECT_EQ(differ, 0) << "pixels differ between the picture after the lone redraws and a "
                            "whole redraw's";
  }
}

// "view_transf: action scale" opens the Transformation Editor: the icon
// refresh after the line carries the scale action out, which shows the
// editor in its current (global) mode.
TEST_F(ViewTransf, ScaleActionOpensTheEditor) {
  const std::string title = "Transformation Editor (Global Transform)";
  auto shown = [&] {
    const std::vector<std::string> t = qtest::viewable_window_titles(c_->xvfb.display());
    return std::find(t.begin(), t.end(), title) != t.end();
  };
  EXPECT_FALSE(shown());
  ASSERT_EQ(send("view_transf: action scale"), "ok") << c_->client->err();
  // The client maps the window as it handles its X events between lines.
  qtest::Toplevel_rect r;
  EXPECT_TRUE(qtest::wait_for_viewable_window(c_->xvfb.display(), title, &r, 60000))
      << c_->client->err();
}

}  // namespace
