// The drawn runs of a curve (undefined values and points a logarithmic
// axis cannot show break it), natural splines and their evaluation with
// knots that do not increase, the plotter's recorded drawing across block
// boundaries, and the label formats a plotter accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/anim_state.h"
#include "query/plot_curves.h"
#include "query/plot_draw.h"
#include "query/plot_record.h"
#include "query_fixture.h"
#include "render/display_list.h"

namespace {

using namespace qtest;

class PlotCurves : public QueryTest {
 protected:
  static std::vector<int> runs(const Query_rec *q) {
    return std::vector<int>(q->num_per_log_segment, q->num_per_log_segment + q->num_log_segments);
  }
};

TEST_F(PlotCurves, RunsBreakAtUndefinedAndUndrawableValues) {
  struct Case {
    std::vector<float> x, y;
    int xs, ys;
    std::vector<int> runs;
  };
  const std::vector<Case> cases = {
      {{0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, 0, 0, {5}},
      // undefined in the middle: three runs (the middle one not drawn)
      {{0, 1, 2, 3, 4, 5}, {1, 2, Undef, Undef, 3, 4}, 0, 0, {2, 2, 2}},
      // a segment starting undefined is one run
      {{0, 1, 2, 3}, {Undef, Undef, 2, 3}, 0, 0, {2, 2}},
      // a logarithmic X axis cannot show distance 0: the line starts at the second point
      {{0, 1, 2, 3}, {1, 2, 3, 4}, 1, 0, {1, 3}},
      // negative values on a logarithmic Y axis
      {{1, 2, 3, 4, 5}, {1, -2, 3, 0, 5}, 0, 1, {1, 1, 1, 1, 1}},
  };
  for (size_t c = 0; c < cases.size(); c++) {
    Query_rec *q = curve("c", cases[c].y);
    for (size_t k = 0; k < cases[c].x.size(); k++) q->x_res[k] = cases[c].x[k];
    prepare_curve_runs(q, cases[c].xs, cases[c].ys);
    EXPECT_EQ(runs(q), cases[c].runs) << "case " << c;
    if (cases[c].xs) {
      EXPECT_EQ(q->x_res_log[0], Undef);
      EXPECT_NEAR(q->x_res_log[2], std::log10(2.0f), 1e-6);
    }
  }
}

TEST_F(PlotCurves, RunArrayGrowsAndKeepsItsCapacity) {
  Query_rec *q = curve("c", {1, Undef, 2, Undef, 3, Undef, 4});
  prepare_curve_runs(q, 0, 0);
  EXPECT_EQ(runs(q), (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(q->max_log_segments, 7);
  for (int k = 0; k < 7; k++) q->y_res[k] = (float)k;
  ASSERT_EQ(query_split_segments(q), 1);
  prepare_curve_runs(q, 0, 0);
  EXPECT_EQ(runs(q), (std::vector<int>{7}));
  EXPECT_EQ(q->max_log_segments, 7);
}

TEST(PlotSpline, NaturalSplineThroughACubicsKnots) {
  // A natural spline through points of a line is the line; through a
  // parabola it interpolates the knots exactly and lies near it between.
  const float x[5] = {0, 1, 2, 3, 4};
  float line[5], par[5], d[5];
  for (int k = 0; k < 5; k++) line[k] = 2 * x[k] + 1, par[k] = x[k] * x[k];
  spline(x, line, 5, d);
  for (float v : d) EXPECT_NEAR(v, 0, 1e-6);
  float r = 0;
  splint(x, line, d, 5, 2.5f, &r);
  EXPECT_NEAR(r, 6, 1e-6);
  spline(x, par, 5, d);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[4], 0);
  EXPECT_NEAR(d[2], 2, 0.3);  // the parabola's second derivative away from the free ends
  for (int k = 0; k < 5; k++) {
    splint(x, par, d, 5, x[k], &r);
    EXPECT_NEAR(r, par[k], 1e-5) << k;
  }
  splint(x, par, d, 5, 1.5f, &r);
  EXPECT_NEAR(r, 2.25, 0.1);
}

TEST(PlotSpline, KnotsThatDoNotIncreaseGiveAStraightCurveNotNaN) {
  const float x[4] = {0, 1, 1, 2}, y[4] = {0, 1, 5, 2};
  float d[4] = {9, 9, 9, 9};
  spline(x, y, 4, d);
  for (float v : d) EXPECT_EQ(v, 0);
  float r = 7;
  testing::internal::CaptureStdout();
  const float same[3] = {1, 1, 1};
  splint(same, y, d, 3, 1, &r);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad XA in splint routine.\n");
  EXPECT_EQ(r, 7);
}

// The funnel's recording, caught by a shim instead of OpenGL.
class PlotRecord : public testing::Test {
 protected:
  void SetUp() override {
    kept_loading_ = Loading_flipbook;
    kept_run_ = Flprun;
    plotter_lists_forget();
    Plotter_op_sink = [](const Plotter_op &op) { Seen.push_back(op); };
    Seen.clear();
  }
  void TearDown() override {
    for (int i = 0; i < PLOTTER_LISTS; i++) {
      display_object_free(&Plotter_curve_lists[i]);
      display_object_free(&Plotter_marker_lists[i]);
    }
    Plotter_op_sink = nullptr;
    Loading_flipbook = kept_loading_;
    Flprun = kept_run_;
  }
  static std::vector<Plotter_op> Seen;
  int kept_loading_ = 0, kept_run_ = 0;
};
std::vector<Plotter_op> PlotRecord::Seen;

TEST_F(PlotRecord, ListsLongerThanABlockReplayTheSameStream) {
  Loading_flipbook = 1;
  quivane_opengl_flipbook_plotters(3, PLR_CURVES, PLR_OPEN);
  std::vector<Plotter_op> sent;
  auto send = [&](Plotter_op op) {
    sent.push_back(op);
    quivane_opengl_flipbook_plotters(3, PLR_CURVES, op.code, op.i1, op.i2, op.f[0], op.f[1],
                                     op.f[2], op.f[3]);
  };
  send({PLR_LINE_STIPPLE, 1, 0xcccc, {}});
  send({PLR_ENABLE, 0x0B24, 0, {}});
  send({PLR_POINT_SIZE, 0, 0, {3, 0, 0, 0}});
  send({PLR_COLOR4, 0, 0, {1, 0.5f, 0, 0.25f}});
  send({PLR_BEGIN, 3, 0, {}});
  for (int k = 0; k < 1000; k++) send({PLR_VERTEX, 0, 0, {(float)k, (float)(k * k), 0, 0}});
  send({PLR_END, 0, 0, {}});
  send({PLR_COLOR3, 0, 0, {0, 1, 0, 0}});
  send({PLR_LINE_WIDTH, 0, 0, {2, 0, 0, 0}});
  send({PLR_DISABLE, 0x0B24, 0, {}});
  quivane_opengl_flipbook_plotters(3, PLR_CURVES, PLR_CLOSE);
  EXPECT_EQ(Seen, sent) << "recording executes every step";

  const Display_object_rec *list = Plotter_curve_lists[3];
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Plotter_marker_lists[3], nullptr);
  // 12-byte vertices: blocks end when fewer than 50 bytes remain.
  int blocks = 0;
  for (const Display_list_block_rec *b = list->first; b; b = b->next, blocks++) {
    EXPECT_GT(b->used, 0);
    EXPECT_LE(b->used, DL_RECORD_BYTES);
    if (b->next) {
      EXPECT_GT(b->used + DL_STEP_ROOM, DL_RECORD_BYTES);
    }
  }
  EXPECT_EQ(blocks, 3);
  EXPECT_EQ(plotter_list_ops(list), sent);

  // Replay only while the flipbook plays.
  Loading_flipbook = 0;
  Seen.clear();
  Flprun = 0;
  EXPECT_EQ(replay_flipbook_plotters(3, PLR_CURVES), 0);
  EXPECT_TRUE(Seen.empty());
  Flprun = 1;
  EXPECT_EQ(replay_flipbook_plotters(3, PLR_CURVES), 1000);
  EXPECT_EQ(Seen, sent);

  // Recording again, shorter, over the same list: the spare blocks go back.
  Loading_flipbook = 1;
  quivane_opengl_flipbook_plotters(3, PLR_CURVES, PLR_OPEN);
  quivane_opengl_flipbook_plotters(3, PLR_CURVES, PLR_END);
  quivane_opengl_flipbook_plotters(3, PLR_CURVES, PLR_CLOSE);
  EXPECT_EQ(plotter_list_ops(list).size(), 1u);
  EXPECT_EQ(list->first->next, nullptr);
}

TEST_F(PlotRecord, NothingIsRecordedOutsideABuildOrWithoutAList) {
  quivane_opengl_flipbook_plotters(0, PLR_MARKERS, PLR_OPEN);
  quivane_opengl_flipbook_plotters(0, PLR_MARKERS, PLR_VERTEX, 0, 0, 1, 2);
  EXPECT_EQ(Plotter_marker_lists[0], nullptr);
  Loading_flipbook = 1;
  quivane_opengl_flipbook_plotters(0, PLR_NO_LIST, PLR_OPEN);
  quivane_opengl_flipbook_plotters(0, PLR_NO_LIST, PLR_VERTEX, 0, 0, 1, 2);
  EXPECT_EQ(Plotter_curve_lists[0], nullptr);
  EXPECT_EQ(Seen.size(), 2u);
  testing::internal::CaptureStdout();
  quivane_opengl_flipbook_plotters(0, PLR_NO_LIST, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "wrong function received by quivane_opengl_flipbook_plotters\n");

  // The tables go to and from a page.
  quivane_opengl_flipbook_plotters(5, PLR_MARKERS, PLR_OPEN);
  quivane_opengl_flipbook_plotters(5, PLR_MARKERS, PLR_POINT_SIZE, 0, 0, 4);
  quivane_opengl_flipbook_plotters(5, PLR_MARKERS, PLR_CLOSE);
  Display_object_rec *curves[PLOTTER_LISTS], *markers[PLOTTER_LISTS];
  Display_object_rec *const recorded = Plotter_marker_lists[5];
  curve_object_on_plotter(curves, markers, 0);
  EXPECT_EQ(markers[5], recorded);
  EXPECT_EQ(Plotter_marker_lists[5], nullptr) << "handed over, kept by no other page";
  curve_object_on_plotter(curves, markers, 1);
  ASSERT_NE(Plotter_marker_lists[5], nullptr);
  EXPECT_EQ(plotter_list_ops(Plotter_marker_lists[5]).at(0).f[0], 4);
}

TEST(PlotLabels, FormatsPrintOneNumberOrFallBack) {
  struct Case {
    const char *format;
    bool ok;
    float value;
    const char *text;
  };
  const Case cases[] = {
      {"%g", true, 3e-8f, "0"},
      {"%.2f", true, 1.5f, "1.50"},
      {"x=%+08.3e %%", true, 12.5f, "x=+1.250e+01 %"},
      {"%s", false, 2, "2"},
      {"%n", false, 2, "2"},
      {"%d", false, 2.5f, "2.5"},
      {"%g %g", false, 2, "2"},
      {"%*g", false, 2, "2"},
      {"%lf", false, 2, "2"},
      {"plain", false, 2, "2"},
      {"%", false, 2, "2"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(plot_label_format_ok(c.format), c.ok) << c.format;
    char text[64];
    plot_label_text(c.format, c.value, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.format;
  }
}

}  // namespace
