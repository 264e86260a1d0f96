// The "viewport:" lines, the panel's operations and what they record, the
// stacking moves, links, copy and the overlap list, without a display: a
// screen that draws nothing stands in and counts the full redraws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "base/screen.h"
#include "harness.h"
#include "interact/movmnt.h"
#include "model/stored_views.h"
#include "record_capture.h"
#include "render/display.h"
#include "test_parts.h"
#include "view/viewer_services.h"
#include "view/stored_views.h"
#include "view/viewer_state.h"
#include "view/viewp_cmdproc.h"
#include "view/viewport_redraw.h"
#include "view/viewport_select.h"
#include "view/viewports.h"
#include "viewport_test_screen.h"

namespace {

using vptest::Redraws;
using vptest::selected;
using vptest::stacking;

// Reads an attribute by its raw slot number, so a test can name either a VP_ constant or a plain
// index.
float slot(int v, int s) { return Viewports[v].attributes[s]; }

// The model transformation of viewport v.
std::vector<float> combined_of(int v) {
  // current_ctm reads the current viewport, so this is switched for the call and put back.
  const int keep = Viewport_current;
  Viewport_current = v;
  float c[16];
  current_ctm(c, 0);
  Viewport_current = keep;
  return std::vector<float>(c, c + 16);
}


// A copy of the working list, which is kept apart from the selection. Tests compare both, because
// a command can be refused before it fills the working list.
std::vector<int> working() {
  return std::vector<int>(Viewp_wrking_viewpids, Viewp_wrking_viewpids + Viewp_wrking_viewpcnt);
}

// Stores the selection without the panel's refresh. Tests in which the panel has to take note of
// it call viewp_icons_refresh themselves, which also records the selection.
void select(std::vector<int> list) {
  int count = (int)list.size();
  current_selected_viewports(&count, list.data(), 1);
}

using vptest::run;

// Viewports 0..n-1 in use, in that stacking order.
void make_viewports(int n) {
  // Viewport 0 exists from the start, so n viewports need n - 1 calls. A failed ASSERT leaves this
  // helper but not the test that called it.
  for (int v = 1; v < n; v++) ASSERT_EQ(make_new_viewport(), 1);
}

// The stacking order and the in-use flags set directly.
void stack(const std::vector<int> &order) {
  // The flags, the count and the order describe the same set and must agree. Clearing the flags
  // first takes viewports missing from the list out of use. The first entry is the bottom of the
  // stack and the last the top.
  for (Viewport_rec &vp : Viewports) vp.in_use = 0;
  Num_active_viewports = (int)order.size();
  for (size_t i = 0; i < order.size(); i++) {
    Viewport_display_order[i] = order[i];
    Viewports[order[i]].in_use = 1;
  }
}

// Origin and size are fractions of the window, not pixels. Anything but visible = 1 is passed by
// tests that need a hidden viewport.
void place(int v, float x, float y, float w, float h, float visible = 1.0f) {
  float *a = Viewports[v].attributes;
  a[VP_ORIGIN_X] = x;
  a[VP_ORIGIN_Y] = y;
  a[VP_WIDTH] = w;
  a[VP_HEIGHT] = h;
  a[VP_VISIBLE] = visible;
}

// The state under test is global and outlives a test, so it is put back to a known start before
// and after each one. The table test below also calls SetUp and TearDown by hand, so both must
// bear being run repeatedly.
class ViewportCommands : public testing::Test {
 protected:
  void SetUp() override {
    vptest::fresh_viewports();
    Viewp_wrking_viewpcnt = 0;
    Current_mode = 1;
    Recrdr = 0;
    cmd_select_reset();
    // Cleared last, so that redraws caused by the set-up are not counted.
    Redraws = 0;
  }
  void TearDown() override {
    screen_install(nullptr);
    qtest::clear_parts();
    Current_mode = 1;
    cmd_select_reset();
  }
};

// ---- the lines -----------------------------------------------------------------------------

struct Line_case {
  const char *name;
  std::vector<std::string> before;  // lines that must pass first
  std::string line;
  int result;                       // 1 or -1
  const char *message;              // text the error box shows, "" for none
  // Runs after the line while the viewports are still set up. It may play further lines itself.
  std::function<void()> check;
};

TEST_F(ViewportCommands, LinesTakeTheirValuesOrAreRefusedWhole) {
  // Three lines in one string; the test splits them at the line ends. Without a second viewport
  // the selection of viewport 1 is refused at select_end.
  const std::string sel1 = "viewport: select_begin\n 1\nviewport: select_end";
  // Each row starts from fresh viewports and is independent of the others. With level counts of 3
  // and 5 selected together, edit level 4 is refused and 3 accepted, since the smallest count is
  // the limit. Note that not_used shows a message and still counts as accepted, so the result and
  // the message have to be checked separately.
  const Line_case cases[] = {
      {"edit level 0", {}, "viewport: blend_editlevel 0", -1,
       "Edit level must be > 1 and < the max number of levels for all viewports selected.", [] {}},
      {"edit level above the smallest count",
       {"viewport: new", "viewport: new", "viewport: select_begin", " 1 2", "viewport: select_end",
        "viewport: blend_levels 3", "viewport: select_begin", " 2", "viewport: select_end",
        "viewport: blend_levels 5", "viewport: select_begin", " 1 2", "viewport: select_end"},
       "viewport: blend_editlevel 4", -1, "Edit level must be", [] {}},
      {"edit level at the smallest count",
       {"viewport: new", "viewport: new", "viewport: select_begin", " 1 2", "viewport: select_end",
        "viewport: blend_levels 3"},
       "viewport: blend_editlevel 3", 1, "",
       [] { EXPECT_EQ(Viewports[1].blend_edit_level, 2); }},
      {"six levels", {}, "viewport: blend_levels 6", -1,
       "Number of blended levels should be in range: [2, 5].", [] {}},
      {"one level", {}, "viewport: blend_levels 1", -1, "Number of blended levels", [] {}},
      {"five levels", {"viewport: select_begin", " 0", "viewport: select_end"},
       "viewport: blend_levels 5", 1, "", [] { EXPECT_EQ(slot(0, VP_BLEND_LEVELS), 5.0f); }},
      {"visible yes is off", {"viewport: new"}, "viewport: visible yes", 1, "",
       [] { EXPECT_EQ(Viewport_defaults[VP_VISIBLE], 0.0f); }},
      {"visible on", {"viewport: select_begin", " 0", "viewport: select_end"},
       "viewport: visible ON", 1, "", [] { EXPECT_EQ(slot(0, VP_VISIBLE), 1.0f); }},
      {"new 3 while 3 exists", {"viewport: new", "viewport: new", "viewport: new"},
       "viewport: new 3", 1, "", [] { EXPECT_EQ(Num_active_viewports, 4); }},
      {"new 5 takes the first free slot", {"viewport: new"}, "viewport: new_or_mod 5", 1, "",
       [] { EXPECT_EQ(stacking(), (std::vector<int>{0, 1, 2})); }},
      {"not_used", {}, "viewport: not_used", 1, "viewport: Bad command.", [] {}},
      {"select all", {"viewport: new", "viewport: new", "viewport: select_default"},
       "viewport: select_all", 1, "",
       [] {
         // select_default had emptied the selection, so both lists must have been filled by
         // select_all.
         EXPECT_EQ(working(), (std::vector<int>{0, 1, 2}));
         EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
       }},
      {"edit level without a selection", {"viewport: select_default"}, "viewport: blend_editlevel 7",
       1, "", [] { EXPECT_EQ(Viewports[0].blend_edit_level, 0); }},
      {"placeholder row", {"viewport: select_begin", " 0", "viewport: select_end"},
       "viewport: 1 0.5 0.5 0.5", -1, "viewport: Bad command.",
       [] {
         // Neither slot 6 nor the background type was written by the refused row.
         EXPECT_EQ(slot(0, 6), 0.0f);
         EXPECT_EQ(slot(0, VP_BACKGROUND_TYPE), 2.0f);
       }},
      {"unknown keyword", {}, "viewport: frobnicate", -1, "Illegal viewport command.", [] {}},
      {"bad background type", {}, "viewport: background_type fuzzy", -1,
       "viewport: background type - Bad command parameter", [] {}},
      {"bad layout", {}, "viewport: viewport_layout five", -1,
       "viewport: layout type - Bad command parameter", [] {}},
      {"bad colour number", {}, "viewport: border_rgb 1 x 0", -1,
       "viewport: color - Bad command parameter", [] {}},
      {"border colour out of range", {"viewport: select_begin", " 0", "viewport: select_end"},
       "viewport: border_rgb 1 0.5 2", -1,
       "Illegal border color component, RGB should be in range: [0, 1].",
       [] {
         EXPECT_EQ(slot(0, VP_BORDER_RGB), 1.0f);
         // The 0.5 was in range, yet it was not stored because the third component was not: a
         // colour is taken whole or not at all.
         EXPECT_EQ(slot(0, VP_BORDER_RGB + 1), 1.0f);
       }},
      {"origin at the right edge", {"viewport: select_begin", " 0", "viewport: select_end"},
       "viewport: origin_x 1", 1, "", [] { EXPECT_EQ(slot(0, VP_ORIGIN_X), 1.0f); }},
      {"origin left of the window", {}, "viewport: origin_x -0.01", -1,
       "Illegal x origin, should be in range: [0, 1].", [] {}},
      {"zero width", {"viewport: select_begin", " 0", "viewport: select_end"},
       "viewport: width 0", -1, "Illegal width, should be in range: (0, 1].",
       [] { EXPECT_EQ(slot(0, VP_WIDTH), 1.0f); }},
      {"zero height", {}, "viewport: height 0", -1, "Illegal height, should be in range: (0, 1].",
       [] {}},
      {"blend colour and position at the edit level",
       {"viewport: select_begin", " 0", "viewport: select_end", "viewport: blend_levels 4",
        "viewport: blend_editlevel 3"},
       "viewport: blend_rgb 1 0 0", 1, "",
       [] {
         // Level 3 has its colour at slots 18 to 20, six after the first level's at 12, and its
         // position at slot 29, two after the first at 27.
         EXPECT_EQ(slot(0, 18), 1.0f);
         EXPECT_EQ(slot(0, 19), 0.0f);
         // The edit level set earlier still holds, so the position goes to the same level as the
         // colour.
         EXPECT_EQ(run("viewport: blend_position 0.4"), 0 + viewp_category());
         EXPECT_FLOAT_EQ(slot(0, 29), 0.4f);
       }},
      {"defaults only after select_default", {"viewport: new", "viewport: select_default"},
       "viewport: border_rgb 1 0 0", 1, "",
       [] {
         // With nothing selected the line changes the defaults: viewport 1 keeps its border, and
         // viewport 2, made afterwards, takes the new one.
         EXPECT_EQ(slot(1, VP_BORDER_RGB + 1), 1.0f);
         EXPECT_EQ(Viewport_defaults[VP_BORDER_RGB + 1], 0.0f);
         ASSERT_EQ(run("viewport: new"), viewp_category());
         EXPECT_EQ(slot(2, VP_BORDER_RGB + 1), 0.0f);
       }},
      {"selection of a viewport not in use", {}, sel1, -1, "viewport: Bad viewport selection",
       [] { EXPECT_EQ(working(), std::vector<int>{}); }},
      {"selection repeating a viewport", {"viewport: new"},
       "viewport: select_begin\n 1 1\nviewport: select_end", -1, "viewport: Bad viewport selection",
       [] {}},
      {"selection longer than the table", {},
       "viewport: select_begin\n 0 0 0 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\nviewport: select_end", -1,
       "viewport: Bad viewport selection", [] {}},
      {"stacking order without a selection", {"viewport: new", "viewport: select_default"},
       "viewport: stacking_order 0", -1, "viewport: Error setting stacking order.", [] {}},
      {"stacking order past the top", {"viewport: new", sel1}, "viewport: stacking_order 2", -1,
       "viewport: Error setting stacking order.",
       [] { EXPECT_EQ(stacking(), (std::vector<int>{0, 1})); }},
      {"stacking order within", {"viewport: new", sel1}, "viewport: stacking_order 0", 1, "",
       [] { EXPECT_EQ(stacking(), (std::vector<int>{1, 0})); }},
      {"bad stacking number", {}, "viewport: stacking_order x", -1,
       "viewport:  Bad stacking order command parameter", [] {}},
  };
  for (const Line_case &c : cases) {
    SCOPED_TRACE(c.name);
    // The framework runs SetUp once for the whole test, so it is called again here to give each
    // row fresh viewports.
    SetUp();
    // Splits at line ends. The piece after the last one is kept, so a text without a line end
    // gives exactly one line.
    auto lines = [](const std::string &text) {
      std::vector<std::string> out;
      size_t start = 0;
      for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(text.substr(start, nl - start));
      out.push_back(text.substr(start));
      return out;
    };
    // A refusal here means the row itself is wrongly set up, so the test stops instead of checking
    // the wrong state.
    for (const std::string &b : c.before)
      for (const std::string &l : lines(b)) ASSERT_NE(run(l), -1) << l;
    std::vector<std::string> own = lines(c.line);
    // Plays all but the last line. Writing i + 1 < size instead of i < size - 1 avoids an unsigned
    // wrap for an empty list.
    for (size_t i = 0; i + 1 < own.size(); i++) ASSERT_NE(run(own[i]), -1) << own[i];
    std::string err;
    int r = run(own.back(), &err);
    // An accepted line returns the number of the viewport command category, not 1; the 1 in the
    // table only stands for it.
    EXPECT_EQ(r, c.result == 1 ? viewp_category() : -1);
    if (c.message[0])
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
    else
      EXPECT_EQ(err, "");
    // Must come before TearDown, which resets the state that the check reads.
    c.check();
    TearDown();
  }
}

TEST_F(ViewportCommands, SixteenthNewViewportFailsAndStopsTheFile) {
  qtest::TempDir dir("qviewp");
  std::string text = "VERSION 7.1\n";
  // There is room for 16 viewports and the main one is already there, so 15 of these succeed and
  // the sixteenth fails.
  for (int i = 0; i < 16; i++) text += "viewport: new\n";
  text += "viewport: select_all\n";
  std::string path = dir.file("new.cmd");
  qtest::write_file(path, text);
  // No pause between the lines, so the test does not wait.
  Cmd_play_delay_time = 0;
  testing::internal::CaptureStderr();
  cmdplay(path.c_str(), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Sorry, the maximum number of viewports has been reached."),
            std::string::npos);
  EXPECT_EQ(Num_active_viewports, 16);
  EXPECT_EQ(Viewp_wrking_viewpcnt, 0);  // the line after the failure did not run
  // Stopping the file can leave the playing flags set, and they would reach the next test that
  // plays one.
  Cmd_play_quit_flag = Cmd_play_step_flag = Cmd_play_skip_flag = 0;
  Cmd_play_continue_flag = 0;
}

// A command file of four viewports that selects some of them and recalls
// the -Z view turns the lowest selected viewport, the one the selection made
// current, and no other.
TEST_F(ViewportCommands, RecalledViewTurnsTheLowestSelectedViewportOnly) {
  // The second case names 3 before 2, so the result 2 shows that the lowest number counts and not
  // the first in the list.
  const struct {
    const char *ids;  // the numbers between select_begin and select_end
    int turned;
  } cases[] = {{" 1", 1}, {" 3 2", 2}, {" 0", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.ids);
    // Each case needs its own four viewports, because the one before has turned a view and changed
    // the selection.
    vptest::fresh_viewports();
    stored_views_reset();
    ASSERT_EQ(run("viewport: viewport_layout four_equal"), viewp_category());
    ASSERT_EQ(Num_active_viewports, 4);
    // The layout made its last new viewport current.
    ASSERT_EQ(Viewport_current, 3);
    // Taken before the file is played, as the views are compared with their own earlier state and
    // not with fixed numbers.
    std::vector<std::vector<float>> before;
    for (int v = 0; v < 4; v++) before.push_back(combined_of(v));

    qtest::TempDir dir("qrecall");
    const std::string path = dir.file("recall.cmd");
    // The numbers line starts with a space, as the recorder writes it. The recall follows
    // select_end, when the selection has taken effect.
    qtest::write_file(path, std::string("VERSION 7.1\nviewport: select_begin\n") + c.ids +
                                "\nviewport: select_end\nview_transf: view_recall -Z\n");
    Cmd_play_delay_time = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(cmdplay(path.c_str(), 0), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The recall acts on the current viewport, so this check tells a wrong selection apart from a
    // wrong rotation.
    EXPECT_EQ(Viewport_current, c.turned);
    for (int v = 0; v < 4; v++) {
      const std::vector<float> now = combined_of(v);
      if (v != c.turned) {
        EXPECT_EQ(now, before[v]) << "viewport " << v << " left as it was";
        continue;
      }
      // Half a turn about y: x and z reversed, y kept.
      EXPECT_NEAR(now[0], -before[v][0], 1e-5f) << v;
      EXPECT_NEAR(now[5], before[v][5], 1e-5f) << v;
      EXPECT_NEAR(now[10], -before[v][10], 1e-5f) << v;
    }
  }
  // Leaves no stored views behind for other tests.
  stored_views_reset();
}

// A pick in a chooser makes the lowest selected viewport current and records
// the new selection as the lines a replay selects it with; a pick that leaves
// the selection as it was records nothing.
TEST_F(ViewportCommands, ChooserPickRecordsTheSelectionAndMakesTheLowestCurrent) {
  // Viewport 0 fills the window, with 1 at the upper right and 2 at the upper left, so a pick in
  // the lower part can only hit 0.
  stack({0, 1, 2});
  place(0, 0, 0, 1, 1);
  place(1, 0.5f, 0.5f, 0.5f, 0.5f);
  place(2, 0.0f, 0.5f, 0.4f, 0.5f);
  select({0});
  // Records the starting selection before the capture, so the first pick records just its own
  // change.
  viewp_icons_refresh();
  Viewport_current = 0;
  // The picks build on each other, starting from viewport 0 alone: 1 alone, then 2 added, then 1
  // taken out, then 2 again with no change, then 0 added. Reordering them changes what is
  // expected.
  const struct {
    float fx, fy;
    int control;
    const char *recorded;
    std::vector<int> selection;
    int current;
  } picks[] = {
      {0.75f, 0.75f, 0, "viewport: select_begin\n 1\nviewport: select_end\n", {1}, 1},
      {0.2f, 0.75f, 1, "viewport: select_begin\n 1 2\nviewport: select_end\n", {1, 2}, 1},
      {0.75f, 0.75f, 1, "viewport: select_begin\n 2\nviewport: select_end\n", {2}, 2},
      {0.2f, 0.75f, 0, "", {2}, 2},
      {0.2f, 0.2f, 1, "viewport: select_begin\n 0 2\nviewport: select_end\n", {0, 2}, 0},
  };
  for (const auto &p : picks) {
    SCOPED_TRACE(p.recorded);
    const std::string rec =
        qtest::recorded_lines([&p] { viewport_chooser_press(p.fx, p.fy, p.control); });
    EXPECT_EQ(rec, p.recorded);
    EXPECT_EQ(selected(), p.selection);
    // The working list must follow the pick, or the next panel change would go to the viewports
    // selected before.
    EXPECT_EQ(working(), p.selection);
    EXPECT_EQ(Viewport_current, p.current);
  }
}

// ---- stacking -----------------------------------------------------------------------------

TEST_F(ViewportCommands, RaiseAndLowerMoveTheSelectedInNumberOrder) {
  // The selected are moved one at a time by rising number. Raising 2 and 5 in 0 2 5 7 gives 0 5 7
  // 2 and then 0 7 2 5. Lowering 5 and 7 gives 0 5 2 7 and then 0 7 5 2, because lowering stops
  // just above viewport 0. Viewport 0 itself never leaves the bottom in these cases.
  struct {
    const char *line;
    std::vector<int> sel, after;
  } cases[] = {
      {"viewport: raise", {2, 5}, {0, 7, 2, 5}},
      {"viewport: lower", {5, 7}, {0, 7, 5, 2}},
      {"viewport: raise", {7}, {0, 2, 5, 7}},
      {"viewport: lower", {2}, {0, 2, 5, 7}},
      {"viewport: raise", {0}, {0, 2, 5, 7}},
      {"viewport: lower", {0}, {0, 2, 5, 7}},
  };
  for (const auto &c : cases) {
    stack({0, 2, 5, 7});
    select(c.sel);
    // Cleared after the set-up, so that only the command's own redraws count.
    Redraws = 0;
    ASSERT_EQ(run(c.line), viewp_category());
    EXPECT_EQ(stacking(), c.after) << c.line;
    // A command that leaves the order as it was is accepted but must not redraw.
    bool moved = c.after != std::vector<int>{0, 2, 5, 7};
    EXPECT_EQ(Redraws > 0, moved) << c.line;
  }
}

// ---- recording ---------------------------------------------------------------------------

TEST_F(ViewportCommands, PanelNewRaiseDeleteRecordTheirLinesAndTheSelection) {
  std::string rec = qtest::recorded_lines([] {
    // Records the selection of viewport 0, the first three lines expected below.
    viewp_icons_refresh();
    viewp_new(0);
    // Viewport 1 is already on top, but the raise is recorded all the same.
    viewp_pushpop(1, 0);
    // The delete asks for confirmation, so the answer has to be waiting before the call.
    screen_console_script({"yes"});
    viewp_delete(0);
  });
  EXPECT_EQ(rec,
            "viewport: select_begin\n 0\nviewport: select_end\n"
            "viewport: new\nviewport: select_begin\n 1\nviewport: select_end\n"
            "viewport: raise\nviewport: delete\n"
            "viewport: select_begin\n 0\nviewport: select_end\n");
  EXPECT_EQ(Num_active_viewports, 1);
}

TEST_F(ViewportCommands, PanelDeleteOfTheMainViewportWarnsAndDeletesTheOthers) {
  make_viewports(3);
  select({0, 2});
  // Done outside the capture, so the selection of 0 and 2 is not among the recorded lines.
  viewp_icons_refresh();
  // This warning goes to standard output, not to standard error like the messages of refused
  // lines.
  testing::internal::CaptureStdout();
  std::string rec = qtest::recorded_lines([] { viewp_delete(0); });
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rec, "viewport: delete\nviewport: select_begin\n 0\nviewport: select_end\n");
  EXPECT_NE(out.find("WARNING: The main viewport cannot be deleted - request ignored!."),
            std::string::npos);
  // Viewport 2 is gone and 0 is kept. The selection falls back to 0, as the recorded lines show.
  EXPECT_EQ(stacking(), (std::vector<int>{0, 1}));
}

TEST_F(ViewportCommands, PanelDeleteAsksAndACancelKeepsTheViewport) {
  make_viewports(2);
  viewp_icons_refresh();
  // Any viewport not confirmed stays, and the recorder gets no delete line that a replay would
  // carry out.
  screen_console_script({"cancel"});
  std::string rec = qtest::recorded_lines([] { viewp_delete(0); });
  EXPECT_EQ(rec, "");
  EXPECT_EQ(Num_active_viewports, 2);
}

TEST_F(ViewportCommands, SelectionOfTwelveRecordsTenAndTwoOnceOnly) {
  make_viewports(12);
  // Ten numbers fit on a line, so twelve are split into ten and two.
  select({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  std::string first = qtest::recorded_lines([] { viewp_icons_refresh(); });
  EXPECT_EQ(first,
            "viewport: select_begin\n 0 1 2 3 4 5 6 7 8 9\n 10 11\nviewport: select_end\n");
  // The selection is compared with the last one recorded, so a refresh without a change adds
  // nothing.
  std::string again = qtest::recorded_lines([] { viewp_icons_refresh(); });
  EXPECT_EQ(again, "");
  // An empty selection has no numbers to list and is recorded as select_default.
  select({});
  EXPECT_EQ(qtest::recorded_lines([] { viewp_icons_refresh(); }), "viewport: select_default\n");
}

TEST_F(ViewportCommands, AllAttributesOfAThreeLevelViewportReplayToTheSameViewport) {
  float a[VIEWPORT_ATTRS];
  // Works on a copy, so viewport 0 itself is not changed by the values below.
  memcpy(a, Viewports[0].attributes, sizeof a);
  // Three levels, with the third coloured at + 6 and the second placed at + 1. These differ from
  // the starting values, so the checks after the replay mean something.
  a[VP_BLEND_LEVELS] = 3;
  a[VP_BLEND_RGB + 6] = 1.0f;  // level 3 red
  a[VP_BLEND_POSITION + 1] = 0.25f;
  a[VP_BACKGROUND_TYPE] = 3;
  std::string rec = qtest::recorded_lines([&] { viewp_rec_allattrs(a); });
  std::vector<std::string> lines;
  // Cuts the text at line ends and drops the line end itself. A last piece without one would be
  // left out.
  for (size_t s = 0, nl; (nl = rec.find('\n', s)) != std::string::npos; s = nl + 1)
    lines.push_back(rec.substr(s, nl - s));
  ASSERT_EQ(lines.size(), 24u) << rec;
  EXPECT_EQ(lines[0], "viewport: view_dimension 3D");
  EXPECT_EQ(lines[4], "viewport: background_type blended");
  EXPECT_EQ(lines[14], "viewport: perspective ON");
  // Position and colour lines carry no level number and go to the current edit level, so the
  // edit-level line must come before them or a replay would write to the wrong level.
  EXPECT_EQ(lines[18], "viewport: blend_editlevel 2");
  EXPECT_EQ(lines[20], "viewport: blend_position 2.5000e-01");
  EXPECT_EQ(lines[22], "viewport: blend_rgb 1.0000e+00 0.0000e+00 0.0000e+00");

  // Played back into viewport 1 the levels land where they were.
  ASSERT_EQ(make_new_viewport(), 1);
  // The recorded lines name no viewport; this selection is what sends them to viewport 1.
  ASSERT_NE(run("viewport: select_begin"), -1);
  ASSERT_NE(run(" 1"), -1);
  ASSERT_NE(run("viewport: select_end"), -1);
  for (const std::string &l : lines) ASSERT_NE(run(l), -1) << l;
  EXPECT_EQ(slot(1, VP_BLEND_LEVELS), 3.0f);
  EXPECT_EQ(slot(1, VP_BLEND_RGB + 6), 1.0f);
  EXPECT_FLOAT_EQ(slot(1, VP_BLEND_POSITION + 1), 0.25f);
  EXPECT_EQ(slot(1, VP_BACKGROUND_TYPE), 3.0f);
}

// ---- dialog changes ------------------------------------------------------------------------

TEST_F(ViewportCommands, DialogChangesApplyToEveryTargetAndRecordOnce) {
  make_viewports(3);
  int refreshed = -1;
  // The hook is a plain function pointer, so the lambda cannot capture anything and reaches the
  // local counter through this static pointer.
  static int *seen;
  seen = &refreshed;
  Viewp_windep.refresh = [](int code) { *seen = code; };
  select({1, 2});
  viewp_icons_refresh();
  // Two targets: an x typed alone moves both horizontally only.
  const float x[2] = {0.5f, 0.9f};
  // The last argument is the code handed on to the refresh hook, 1 here. The first gives the blend
  // level where a blend slot is changed, as in the call with 2 further down.
  std::string rec = qtest::recorded_lines([&] { viewp_attr_updt(1, VP_ORIGIN_X, x, 1); });
  EXPECT_EQ(rec, "viewport: origin_x 5.0000e-01\n");
  EXPECT_EQ(slot(1, VP_ORIGIN_X), 0.5f);
  EXPECT_EQ(slot(2, VP_ORIGIN_X), 0.5f);
  // The second value, 0.9, was in the array but must not be used when two viewports are changed.
  EXPECT_NE(slot(1, VP_ORIGIN_Y), 0.9f);
  EXPECT_EQ(refreshed, 1);

  // One target: x and y come together.
  select({1});
  viewp_icons_refresh();
  viewp_attr_updt(1, VP_ORIGIN_X, x, 1);
  EXPECT_FLOAT_EQ(slot(1, VP_ORIGIN_Y), 0.9f);

  // A blend colour goes to its level; the background refresh draws no viewport.
  Redraws = 0;
  const float rgb[3] = {0.25f, 0.5f, 1};
  rec = qtest::recorded_lines([&] { viewp_attr_updt(2, VP_BLEND_RGB, rgb, 0); });
  EXPECT_EQ(rec, "viewport: blend_rgb 2.5000e-01 5.0000e-01 1.0000e+00\n");
  // Level 2 has its colour at + 3 to + 5, so the blue component 1 is the last of these.
  EXPECT_EQ(slot(1, VP_BLEND_RGB + 5), 1.0f);
  EXPECT_EQ(refreshed, 0);
  EXPECT_EQ(Redraws, 0);

  // A refused value changes nothing, records nothing, and still refreshes.
  refreshed = -1;
  // A red of 2 lies outside 0 to 1, so the whole colour is refused.
  const float bad[3] = {2, 0, 0};
  testing::internal::CaptureStderr();
  rec = qtest::recorded_lines([&] { viewp_attr_updt(1, VP_BORDER_RGB, bad, 2); });
  // The message is caught to keep the test output quiet and is not checked here.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(rec, "");
  EXPECT_EQ(slot(1, VP_BORDER_RGB), 1.0f);
  // The refresh still runs after a refusal, so a dialog can show the stored value again in place
  // of the typed one.
  EXPECT_EQ(refreshed, 2);
  // Takes the hook out, since the static pointer refers to a local that ends with this test.
  Viewp_windep = Viewp_windep_hooks{};
}

// ---- links, copy, picking -----------------------------------------------------------------

TEST_F(ViewportCommands, OneLinkedViewportIsNoLink) {
  make_viewports(3);
  select({1});
  set_unset_viewport_locks(1);
  // The -1 is no possible count, so the 0 below must have been written by the call.
  int count = -1, list[MAX_VIEWPORTS];
  viewport_locks(&count, list, 0);
  EXPECT_EQ(are_viewports_are_locked(), 0);
  EXPECT_EQ(count, 0);
  select({1, 2});
  set_unset_viewport_locks(1);
  viewport_locks(&count, list, 0);
  EXPECT_EQ(are_viewports_are_locked(), 1);
  // Only the first count entries of the list are compared; the rest may hold anything.
  EXPECT_EQ(std::vector<int>(list, list + count), (std::vector<int>{1, 2}));
}

TEST_F(ViewportCommands, PasteCopiesTheSourceToTheOtherSelectedViewports) {
  make_viewports(3);
  Viewport_current = 1;
  // The distance 6 agrees with the points, 9 - 3 along z. The 9 and the 0.5 in m[12] are the marks
  // looked for after the paste.
  float at[3] = {1, 2, 3}, from[3] = {1, 2, 9}, m[16], D = 6;
  int4x4(m);
  m[12] = 0.5f;
  // Stored in viewport 1, which was made current just above.
  view_param(at, from, m, &D, 1);
  select({1});
  ASSERT_EQ(set_copy_from_viewport(), 1);
  select({1, 2});
  // A source has to be one viewport. With two selected the call is refused and the earlier source,
  // 1, stays in force.
  EXPECT_EQ(set_copy_from_viewport(), -1);
  paste_viewport_transform();
  EXPECT_EQ(Viewport_copy_from, 1);
  float got_at[3], got_from[3], got_m[16], got_D;
  // Viewport 2 is selected and takes the view. Viewport 0 is not selected and must lack both
  // marks.
  for (int v : {2, 0}) {
    Viewport_current = v;
    view_param(got_at, got_from, got_m, &got_D, 0);
    EXPECT_EQ(got_from[2] == 9.0f, v == 2) << v;
    EXPECT_EQ(got_m[12] == 0.5f, v == 2) << v;
  }
}

TEST_F(ViewportCommands, TheTopMostViewportUnderThePointerWins) {
  stack({0, 1, 2});
  place(0, 0, 0, 1, 1);
  place(1, 0.1f, 0.1f, 0.5f, 0.5f);
  // Hidden and on top of viewport 1, with both holding the point (0.4, 0.4).
  place(2, 0.3f, 0.3f, 0.5f, 0.5f, 0.0f);
  int v = -1;
  float aspect, iw, ih;
  get_current_viewport(160, 120, &v, &aspect, &iw, &ih, 1);  // (0.4, 0.4)
  EXPECT_EQ(v, 1);
  // The inverse of the viewport's width: 1 / 0.5 = 2.
  EXPECT_FLOAT_EQ(iw, 2.0f);
  Current_mode = 5;  // the hidden viewport 2 counts while editing viewports
  get_current_viewport(160, 120, &v, &aspect, &iw, &ih, 1);
  EXPECT_EQ(v, 2);
  Current_mode = 1;
  // The -7 is no viewport number, so it shows whether the output was written.
  v = -7;
  // Shrinks the main viewport so that the far corner of the window lies in no viewport.
  place(0, 0, 0, 0.05f, 0.05f);
  // The last argument decides what a miss gives: 1 leaves the output alone and 0 puts the current
  // viewport into it.
  get_current_viewport(399, 299, &v, &aspect, &iw, &ih, 1);
  EXPECT_EQ(v, -7);  // nothing hit, kept
  Viewport_current = 1;
  get_current_viewport(399, 299, &v, &aspect, &iw, &ih, 0);
  EXPECT_EQ(v, 1);  // nothing hit, the current one
}

TEST_F(ViewportCommands, ChooserClickSelectsAloneOrFlipsWithControl) {
  stack({0, 1});
  place(0, 0, 0, 1, 1);
  place(1, 0.5f, 0.5f, 0.5f, 0.5f);
  select({0, 1});
  // The result is 1 when the selection changed, 0 when it stayed the same and -1 when no viewport
  // was hit. With control the picked viewport is flipped, here taken out.
  EXPECT_EQ(viewport_chooser_press(0.75f, 0.75f, 1), 1);
  EXPECT_EQ(selected(), std::vector<int>{0});
  EXPECT_EQ(viewport_chooser_press(0.25f, 0.25f, 0), 0);
  EXPECT_EQ(selected(), std::vector<int>{0});
  EXPECT_EQ(viewport_chooser_press(0.75f, 0.75f, 0), 1);
  EXPECT_EQ(selected(), std::vector<int>{1});
  // Opens a gap at (0.3, 0.3), which viewport 0 covered before. A miss keeps the selection.
  place(0, 0, 0, 0.2f, 0.2f);
  EXPECT_EQ(viewport_chooser_press(0.3f, 0.3f, 0), -1);
  EXPECT_EQ(selected(), std::vector<int>{1});
}

// ---- overlaps and the mask merge -----------------------------------------------------------

TEST_F(ViewportCommands, OverlapListHoldsEveryViewportAboveThatMeetsIt) {
  // Viewport 1 spans 0.2 to 0.6 both ways. A viewport starting at 0.6 shares just an edge and
  // still counts as meeting it, while a hidden one is left out even when it lies inside.
  struct {
    const char *name;
    float b[5];  // viewport 2 above viewport 1 at (0.2, 0.2, 0.4, 0.4)
    std::vector<int> expected;
  } cases[] = {
      {"touching edge", {0.6f, 0.2f, 0.2f, 0.4f, 1}, {2}},
      {"inside", {0.3f, 0.3f, 0.1f, 0.1f, 1}, {2}},
      {"covering", {0.1f, 0.1f, 0.8f, 0.8f, 1}, {2}},
      {"crossing an edge", {0.5f, 0.5f, 0.3f, 0.3f, 1}, {2}},
      {"apart", {0.7f, 0.7f, 0.2f, 0.2f, 1}, {}},
      {"hidden", {0.3f, 0.3f, 0.1f, 0.1f, 0}, {}},
  };
  for (const auto &c : cases) {
    stack({0, 1, 2});
    place(1, 0.2f, 0.2f, 0.4f, 0.4f);
    place(2, c.b[0], c.b[1], c.b[2], c.b[3], c.b[4]);
    // A last argument of 1 works the list out into the globals; 0, used further down, copies it to
    // the caller.
    viewport_overlap(1, nullptr, 1);
    EXPECT_EQ(std::vector<int>(Viewport_overlap_list, Viewport_overlap_list + Num_viewports_overlapping),
              c.expected)
        << c.name;
  }
  // A chain: B above A meets A, C above B meets B but not A.
  stack({0, 1, 2, 3});
  place(1, 0.0f, 0.0f, 0.3f, 0.3f);
  place(2, 0.2f, 0.2f, 0.3f, 0.3f);
  // C starts at 0.45, beyond A's end at 0.3 but inside B, which ends at 0.5. It is still listed
  // for A because it covers a viewport that does.
  place(3, 0.45f, 0.45f, 0.3f, 0.3f);
  viewport_overlap(1, nullptr, 1);
  int list[MAX_VIEWPORTS];
  viewport_overlap(1, &list, 0);
  EXPECT_EQ(std::vector<int>(list, list + Num_viewports_overlapping), (std::vector<int>{2, 3}));
  viewport_overlap(3, nullptr, 1);  // on top: nothing above
  EXPECT_EQ(Num_viewports_overlapping, 0);
}

TEST_F(ViewportCommands, MaskMergeTouchesOnlyTheViewportsInUse) {
  // Viewports 0 and 3 own bits 0 and 3, which together make 9.
  stack({0, 3});
  int out = 0;
  modify_viewport_part_visibility_attribute(0, 0xFFFF, &out);
  // The new mask is 0, so those two bits are cleared and the others kept: 0xFFFF without 9 is
  // 0xFFF6.
  EXPECT_EQ(out, 0xFFF6);
  modify_viewport_part_visibility_attribute(0x7FFFFFFF, 0, &out);
  // The other way round, the two bits are set and no more, although the new mask has many others.
  EXPECT_EQ(out, 0x0009);
}

// ---- stereo arithmetic -----------------------------------------------------------------------

TEST_F(ViewportCommands, StereoEyesAreShiftedByHalfTheSeparation) {
  const float angle = 14.0f, D = 20.0f, front = 2.0f, back = 40.0f;
  // A tenth of D times the tangent of the angle: 20 x 0.249328 / 10 is about 0.4987. The angle is
  // used as it is, not halved.
  float e = stereo_eye_separation(angle, D);
  EXPECT_NEAR(e, 20.0 * std::tan(14.0 * 3.14159265358979 / 180.0) / 10.0, 1e-5);
  Stereo_eye_rec left, right;
  stereo_eye_setup(angle, D, front, back, 1.0f, -e / 2, &left);
  stereo_eye_setup(angle, D, front, back, 1.0f, e / 2, &right);
  double t1 = std::tan(14.0 * 0.017453292);
  // The shift at the front plane is scaled down from the one at D: 2 / 20 x 0.2493 is about
  // 0.0249. Both sides move by the same amount, so the width of the view stays the same for each
  // eye.
  EXPECT_NEAR(left.left, -t1 * front + (front / D) * e / 2, 1e-6);
  EXPECT_NEAR(left.right, t1 * front + (front / D) * e / 2, 1e-6);
  EXPECT_NEAR(right.left, -t1 * front - (front / D) * e / 2, 1e-6);
  // The view moves against the eye: the left eye sits at -e / 2, so its scene is shifted by + e /
  // 2.
  EXPECT_FLOAT_EQ(left.view_dx, e / 2);
  EXPECT_FLOAT_EQ(right.view_dx, -e / 2);
  EXPECT_DOUBLE_EQ(left.near_z, 2.0);
  EXPECT_DOUBLE_EQ(left.far_z, 40.0);
  // The eyes are shifted sideways only, so the view stays even about the middle vertically.
  EXPECT_DOUBLE_EQ(left.top, -left.bottom);
}

// The delayed refresh holds the redraws back while a command file plays;
// with none playing (-delay_refresh without -p) it does not.
TEST_F(ViewportCommands, DeferredRefreshDrawsNothingWhileAFilePlays) {
  // Holding back takes both this flag and a play level above 0. The test clears the level first
  // and the flag later, and either is enough to let a redraw through.
  Play_file_no_update = 1;
  Cmd_play_level = 1;
  viewports_display_all();
  // Copying to the back buffer is held back in the same way, so the count stays at 0 after both
  // calls.
  copy_to_backbuffer();
  Cmd_play_level = 0;
  EXPECT_EQ(Redraws, 0);
  viewports_display_all();
  EXPECT_EQ(Redraws, 1) << "no file plays";
  Play_file_no_update = 0;
  viewports_display_all();
  EXPECT_EQ(Redraws, 2);
}

}  // namespace
