// The plotter list: the column layout of new plotters, curves put on new
// and existing plotters with their ranges fitted, deletion shifting every
// curve's plotter flags, the attribute block, retitling after a variable
// change; and the axis maths (nice numbers, loose labels, logarithmic
// ranges and ticks) as one table of the documented examples.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "query_fixture.h"

namespace {

using namespace qtest;

class Plotters : public QueryTest {
 protected:
  // on_plotter is indexed by a plotter's position in the list, not by its name, which is why
  // deleting a plotter has to move the flags of the curves.
  static std::vector<int> flags(const Query_rec *q, int n) {
    return std::vector<int>(q->on_plotter, q->on_plotter + n);
  }
};

TEST_F(Plotters, NewPlottersStackDownTheLeftThenTheRightHalf) {
  // Rows are 0.325 apart, a height of 0.3 and a gap of 0.025; the right column starts at 0.067 +
  // 0.4 + 0.067 = 0.534. The seventh plotter starts the right column again, not the left.
  const float expected[7][2] = {{0.067f, 0.025f}, {0.067f, 0.35f}, {0.067f, 0.675f},
                                {0.534f, 0.025f}, {0.534f, 0.35f}, {0.534f, 0.675f},
                                {0.534f, 0.025f}};
  for (int k = 0; k < 7; k++) ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  for (int k = 0; k < 7; k++) {
    const Plotter_rec *p = plotter_at(k);
    EXPECT_NEAR(p->attributes[PLT_ORIGIN_X], expected[k][0], 1e-6) << k;
    EXPECT_NEAR(p->attributes[PLT_ORIGIN_Y], expected[k][1], 1e-6) << k;
    EXPECT_EQ(p->attributes[PLT_WIDTH], 0.4f);
    EXPECT_EQ(p->attributes[PLT_HEIGHT], 0.3f);
    // Empty texts are replaced: the name by the plotter's number counted from 1, the title by a
    // fixed word.
    EXPECT_EQ(p->name, "Plotter " + std::to_string(k + 1));
    EXPECT_STREQ(p->title, "TITLE");
    EXPECT_STREQ(p->x_label_format, "%g");
    // Each new plotter takes the selection from the one before, so only the seventh has it.
    EXPECT_EQ(p->selected, k == 6);
  }
  EXPECT_EQ(plotter_at(0)->attributes[PLT_AXIS_Y_ORIGIN], 0.18f);
  EXPECT_EQ(plotter_at(0)->attributes[PLT_AXIS_Y_LOGSUBGRID], 10);
  EXPECT_EQ(Plotter_visible_count, 7);
  for (int k = 7; k < PLOTTER_MAX; k++) ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  EXPECT_EQ(make_new_plotter("", "", "", ""), -1);
  EXPECT_EQ(how_many_plotters(), PLOTTER_MAX);
  // A curve that needs a 26th plotter: refused, its flags unchanged.
  Query_rec *q = curve("a", {1});
  const int pos = 0, first[] = {0};
  // The third argument asks for a new plotter; with 0 the curve goes on the listed ones, here
  // position 0. The sixth asks for the ranges to be fitted.
  ASSERT_EQ(assign_curve_to_plotter(1, &pos, 0, 1, first, 0, ""), 1);
  EXPECT_EQ(assign_curve_to_plotter(1, &pos, 1, 0, nullptr, 1, ""), -1);
  EXPECT_EQ(flags(q, 2), (std::vector<int>{1, 0}));
  EXPECT_EQ(how_many_plotters(), PLOTTER_MAX);
}

TEST_F(Plotters, CurveOnANewPlotterWithRescale) {
  // The undefined value must not enter the fit: y runs from 2 to 6, taken from 2, 6 and 3 only.
  // The x values are the positions 0 to 3.
  curve("Pressure", {2, Undef, 6, 3});
  const int q = 0;
  ASSERT_EQ(assign_curve_to_plotter(1, &q, 1, 0, nullptr, 1, ""), 1);
  ASSERT_EQ(how_many_plotters(), 1);
  const Plotter_rec *p = plotter_at(0);
  EXPECT_FLOAT_EQ(p->attributes[PLT_ORIGIN_X], 0.067f);
  EXPECT_FLOAT_EQ(p->attributes[PLT_ORIGIN_Y], 0.025f);
  EXPECT_STREQ(p->name, "Pressure");
  EXPECT_STREQ(p->title, "Pressure");
  EXPECT_STREQ(p->x_title, "Distance");
  EXPECT_STREQ(p->y_title, "P");
  EXPECT_EQ(p->attributes[PLT_AXIS_X_MIN], 0);
  EXPECT_EQ(p->attributes[PLT_AXIS_X_MAX], 3);
  EXPECT_EQ(p->attributes[PLT_AXIS_Y_MIN], 2);
  EXPECT_EQ(p->attributes[PLT_AXIS_Y_MAX], 6);
  int count = 0, list[QUERY_MAX_PLOTTERS];
  // The return value is the fixed number of flags a curve has; how many plotters it is on comes
  // back through count, and their positions in list.
  EXPECT_EQ(return_plotters_assigned_to_query(0, &count, list), QUERY_MAX_PLOTTERS);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0], 0);
}

TEST_F(Plotters, RangesCoverOnlyEachPlottersCurves) {
  curve("a", {1, 2});
  curve("b", {10, 20});
  Query_rec *c = curve("undefined", {Undef, Undef});
  // The x values are made undefined too, so that neither axis has data and both fall back to
  // -1..1.
  c->x_res[0] = c->x_res[1] = Undef;
  Query_rec *n = curve("normalised", {5, 6, 7});
  // A normalised curve is drawn within 0..1, so the fit must give that and not its raw 5..7.
  n->display_attr[QD_NORMALIZE_X] = n->display_attr[QD_NORMALIZE_Y] = 1;
  for (int k = 0; k < 4; k++) ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  const int p01[] = {0, 1}, p1[] = {1}, p2[] = {2}, p3[] = {3};
  const int qa = 0, qb = 1, qc = 2, qn = 3;
  assign_curve_to_plotter(1, &qa, 0, 2, p01, 1, "");
  // Curve a is on plotter 1 already, so the fit has to take in both curves: y becomes 1..20, not
  // the 10..20 of b alone.
  assign_curve_to_plotter(1, &qb, 0, 1, p1, 1, "");
  assign_curve_to_plotter(1, &qc, 0, 1, p2, 1, "");
  assign_curve_to_plotter(1, &qn, 0, 1, p3, 1, "");
  struct Case {
    int plotter;
    float x0, x1, y0, y1;
  } cases[] = {{0, 0, 1, 1, 2}, {1, 0, 1, 1, 20}, {2, -1, 1, -1, 1}, {3, 0, 1, 0, 1}};
  for (const Case &k : cases) {
    const float *a = plotter_at(k.plotter)->attributes;
    EXPECT_EQ(a[PLT_AXIS_X_MIN], k.x0) << k.plotter;
    EXPECT_EQ(a[PLT_AXIS_X_MAX], k.x1) << k.plotter;
    EXPECT_EQ(a[PLT_AXIS_Y_MIN], k.y0) << k.plotter;
    EXPECT_EQ(a[PLT_AXIS_Y_MAX], k.y1) << k.plotter;
  }
}

TEST_F(Plotters, DeletingAPlotterShiftsTheCurvesFlags) {
  Query_rec *a = curve("a", {1});
  Query_rec *b = curve("b", {1});
  for (int k = 0; k < 3; k++) ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  const int qa = 0, qb = 1, pa[] = {0, 1}, pb[] = {2};
  assign_curve_to_plotter(1, &qa, 0, 2, pa, 0, "");
  assign_curve_to_plotter(1, &qb, 0, 1, pb, 0, "");
  // Positions above the deleted one drop by one: a, on 0 and 1, keeps only the old 1 as 0, and b
  // moves from 2 to 1.
  delete_one_plotter(0);
  EXPECT_EQ(flags(a, 3), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(flags(b, 3), (std::vector<int>{0, 1, 0}));
  EXPECT_STREQ(plotter_at(0)->name, "Plotter 2");
  // A new plotter takes the freed name's number again: names repeat.
  ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  // The number is the count after adding, so two plotters left give 3, while the older "Plotter 3"
  // now stands at position 1.
  EXPECT_STREQ(plotter_at(2)->name, "Plotter 3");
  EXPECT_EQ(flags(b, 3), (std::vector<int>{0, 1, 0}));

  // With 25 plotters, deleting one below the last moves the last one's
  // curves to 23, and a plotter made afterwards starts without curves.
  while (how_many_plotters() < PLOTTER_MAX) ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  const int last[] = {24};
  assign_curve_to_plotter(1, &qb, 0, 1, last, 0, "");
  delete_one_plotter(10);
  EXPECT_EQ(b->on_plotter[23], 1);
  // The vacated flag must be cleared as well as copied down, since the next plotter made takes
  // position 24 and would otherwise show this curve.
  EXPECT_EQ(b->on_plotter[24], 0);
  ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  EXPECT_EQ(b->on_plotter[24], 0);

  // The plotter just made was selected on creation. Exactly two are gone afterwards, so setting a
  // selection replaces the old one instead of adding to it.
  int count = 2, sel[] = {0, 3};
  current_selected_plotters(&count, sel, 1);
  delete_selected_plotters();
  EXPECT_EQ(how_many_plotters(), PLOTTER_MAX - 2);
}

TEST_F(Plotters, AttributeBlockOfAPlotterAndOfTheDefaults) {
  float a[PLOTTER_ATTRIBUTES];
  // The texts start as "x" to show that reading the defaults, which have no name or titles,
  // empties them.
  char name[PLOTTER_TEXT] = "x", title[PLOTTER_TEXT] = "x", xt[PLOTTER_TEXT] = "x",
       yt[PLOTTER_TEXT] = "x", xf[PLOTTER_FORMAT], yf[PLOTTER_FORMAT];
  // Position -1 stands for the defaults. The last argument gives the direction: 0 fills the
  // caller's arrays, 1 stores them.
  ASSERT_EQ(plot_attributes(-1, a, name, title, xt, yt, xf, yf, 0), 1);
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(yt, "");
  EXPECT_STREQ(xf, "%g");
  EXPECT_EQ(a[PLT_SUBGRID_LINETYPE], 0);
  // The whole block is stored at once, so it is read first and then changed; anything not read
  // would be overwritten with whatever the arrays held.
  a[PLT_TITLE_TEXTSIZE] = 70;
  snprintf(yf, sizeof yf, "%%.2f");
  ASSERT_EQ(plot_attributes(-1, a, name, title, xt, yt, xf, yf, 1), 1);
  ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  EXPECT_EQ(plotter_at(0)->attributes[PLT_TITLE_TEXTSIZE], 70);
  EXPECT_STREQ(plotter_at(0)->y_label_format, "%.2f");

  ASSERT_EQ(plot_attributes(0, a, name, title, xt, yt, xf, yf, 0), 1);
  EXPECT_STREQ(name, "Plotter 1");
  a[PLT_VISIBLE] = 0;
  snprintf(title, sizeof title, "Hidden");
  ASSERT_EQ(plot_attributes(0, a, name, title, xt, yt, xf, yf, 1), 1);
  EXPECT_STREQ(plotter_at(0)->title, "Hidden");
  // Storing a block can hide a plotter, so the count of visible ones has to follow: 1 before, 0
  // now.
  EXPECT_EQ(Plotter_visible_count, 0);
  // Only position 0 exists; one past the end is refused.
  EXPECT_EQ(plot_attributes(1, a, name, title, xt, yt, xf, yf, 0), -1);
  // With 1 the sub-grid line type becomes 1, where the defaults read at the start of this test had
  // 0.
  plotter_defaults_init(1);
  EXPECT_EQ(Plotter_default_attr[PLT_SUBGRID_LINETYPE], 1);
  EXPECT_EQ(Plotter_default_attr[PLT_SUBGRID_RGB], 1);
}

TEST_F(Plotters, RetitlingAfterAVariableChange) {
  Query_rec *q = curve("old", {1, 3});
  const int pos = 0;
  ASSERT_EQ(assign_curve_to_plotter(1, &pos, 1, 0, nullptr, 0, ""), 1);
  q->create_attr[QC_VARIABLE] = Var_t;
  // One call renews the curve's description and y label, and the name and titles of the plotter it
  // is on.
  change_plotter_titles_new_vari(0, Var_t);
  EXPECT_STREQ(q->description, "Distance vs. T for line tool");
  EXPECT_STREQ(q->y_label, "T");
  const Plotter_rec *p = plotter_at(0);
  EXPECT_STREQ(p->name, "Distance vs. T for line tool");
  EXPECT_STREQ(p->title, "Distance vs. T for line tool");
  EXPECT_STREQ(p->y_title, "T");
  EXPECT_EQ(p->attributes[PLT_AXIS_Y_MAX], 3);

  q->create_attr[QC_TYPE] = QUERY_OVER_TIME;
  q->create_attr[QC_TIME_CONSTRAIN] = QUERY_AT_IJK;
  q->create_attr[QC_SAMPLE_BY] = 1;
  for (int k = 0; k < 3; k++) q->create_attr[QC_IJK + k] = (float)(k + 2);
  // The variable word was last set to Var_t, so the P in the new texts comes from the argument.
  // Note that the description has "IJK =" and the title leaves the sign out.
  change_plotter_titles_new_vari(0, Var_p);
  EXPECT_STREQ(q->description, "FFT for P for IJK = 2 3 4");
  EXPECT_STREQ(p->title, "FFT for P for IJK 2 3 4");
}

// ---- axis maths ---------------------------------------------------------------------------

TEST(AxisMaths, NiceNumbersLooseLabelsAndLogarithmicTicks) {
  // With rounded set, 0.25 goes to the nearby 0.2; without it, up to 0.5, so that the result is
  // not below x. Zero and negative numbers have no decade and give 0.
  struct Nice {
    float x;
    int rounded;
    float nice;
  } nice[] = {{0.25f, 1, 0.2f}, {0.25f, 0, 0.5f}, {7, 1, 10}, {1.5f, 1, 2}, {0, 1, 0}, {-3, 0, 0}};
  for (const Nice &n : nice) EXPECT_FLOAT_EQ(nicenum(n.x, n.rounded), n.nice) << n.x;

  // For -3.7..12.2 the width 15.9 becomes 20, and 20 / (5 - 1) is a step of 5, hence -5..15 with 5
  // labels. The count asked is only a wish: 0..1 gets 6. A reversed range keeps its direction with
  // a negative step. In the row from 0.01, the float lies just below 0.01, so its decade starts at
  // 0.001.
  struct Label {
    float min, max;
    int scale, asked;
    float gmin, gmax, step;
    int count;
  } labels[] = {
      {0, 1, 0, 5, 0, 1, 0.2f, 6},
      {10, 0, 0, 5, 10, 0, -2, 6},
      {-3.7f, 12.2f, 0, 5, -5, 15, 5, 5},
      {3, 3, 0, 5, 2, 4, 0.5f, 5},        // zero width: one on each side
      {0, 1, 0, 1, 0, 1, 1, 2},           // fewer than two labels asked: two
      {-3e38f, 3e38f, 0, 5, -3e38f, 3e38f, INFINITY, 2},  // wider than floats hold: the ends
      {NAN, 1, 0, 5, 0, 1, 1, 2},         // an end that is no number
      {3, 4000, 1, 5, 1, 10000, -7, 5},   // logarithmic: step and count kept
      {100, 1000, 1, 5, 100, 1000, -7, 5},
      {0.01f, 1, 1, 5, 0.001f, 1, -7, 5},
      {4000, 3, 1, 5, 10000, 1, -7, 5},
      {0, 1, 1, 5, 1, 10, -7, 5},         // no positive range: 1..10
  };
  for (const Label &l : labels) {
    int count = l.asked;
    // The step starts at -7, which no linear row expects, so the logarithmic rows show that it is
    // left untouched.
    float step = -7, g0 = 0, g1 = 0;
    loose_label(l.min, l.max, l.scale, &count, &step, &g0, &g1);
    // The tolerance grows with the value, since a float near 10000 cannot be held to 1e-5.
    EXPECT_NEAR(g0, l.gmin, 1e-5 * std::max(1.0f, std::fabs(l.gmin))) << l.min << ".." << l.max;
    EXPECT_NEAR(g1, l.gmax, 1e-5 * std::max(1.0f, std::fabs(l.gmax))) << l.min << ".." << l.max;
    // Infinity minus infinity is no number, so a nearness check would fail even on the right
    // answer; equality works.
    if (std::isinf(l.step)) {
      EXPECT_EQ(step, l.step);
    } else {
      EXPECT_NEAR(step, l.step, 1e-6) << l.min << ".." << l.max;
    }
    EXPECT_EQ(count, l.count) << l.min << ".." << l.max;
  }

  // Four decades get a tick at each power of ten, one decade at each multiple, and 2..3 at each
  // tenth. Where positions are empty they are worked out below.
  struct Tick {
    float a, b;
    int asked;
    std::vector<float> values, positions;
  } ticks[] = {
      {1, 10000, 10, {1, 10, 100, 1000, 10000}, {0, 0.25f, 0.5f, 0.75f, 1}},
      {10, 100, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, {}},
      {10, 100, 1000000, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, {}},  // asked: at most 100
      {10000, 1, 10, {10000, 1000, 100, 10, 1}, {0, 0.25f, 0.5f, 0.75f, 1}},
      {2, 3, 10, {2, 2.1f, 2.2f, 2.3f, 2.4f, 2.5f, 2.6f, 2.7f, 2.8f, 2.9f, 3}, {}},
      {5, 5, 10, {5, 5}, {0, 1}},  // no range: the two ends
  };
  for (const Tick &t : ticks) {
    // Each row starts from a reset, so that no result depends on the range asked before it.
    log_axis_ticks_reset();
    int n = t.asked;
    float pos[AXIS_MAX_TICKS], val[AXIS_MAX_TICKS];
    log_axis_ticks(t.a, t.b, &n, pos, val);
    // Stops the test on a wrong count, because the loop below would read past the expected values.
    ASSERT_EQ(n, (int)t.values.size()) << t.a << ".." << t.b;
    for (int k = 0; k < n; k++) {
      EXPECT_NEAR(val[k], t.values[k], 1e-4 * t.values[k]) << t.a << ".." << t.b << " " << k;
      if (!t.positions.empty()) {
        EXPECT_NEAR(pos[k], t.positions[k], 1e-5);
      } else {
        // A tick's place is its share of the logarithmic length: 20 on 10..100 is at log10(2),
        // about 0.301. The row 5..5 lists its positions because this would divide 0 by 0.
        EXPECT_NEAR(pos[k], std::log10(val[k] / t.a) / std::log10(t.b / t.a), 1e-5);
      }
    }
  }
}

TEST_F(Plotters, LogarithmicDataRangeFromThePositiveValues) {
  // Of the y values only 0.5 and 40 are positive and defined. The x values are 0 to 3, and the 0
  // drops out too, leaving 1..3.
  curve("a", {-1, 0.5f, Undef, 40});
  ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  const int q = 0, p0 = 0;
  assign_curve_to_plotter(1, &q, 0, 1, &p0, 0, "");
  // The second argument picks the axis, 1 for y and 0 for x. The curve was assigned without a fit,
  // so the ranges checked are the work of these calls.
  log_axis_data_range(0, 1);
  log_axis_data_range(0, 0);
  log_axis_data_range(1, 1);
  EXPECT_EQ(plotter_at(0)->attributes[PLT_AXIS_Y_MIN], 0.5f);
  EXPECT_EQ(plotter_at(0)->attributes[PLT_AXIS_Y_MAX], 40);
  EXPECT_EQ(plotter_at(0)->attributes[PLT_AXIS_X_MIN], 1);
  EXPECT_EQ(plotter_at(0)->attributes[PLT_AXIS_X_MAX], 3);
  // Plotter 1 has no curve, so there is no positive value to go by and the range becomes one
  // decade, 1..10.
  EXPECT_EQ(plotter_at(1)->attributes[PLT_AXIS_Y_MIN], 1);
  EXPECT_EQ(plotter_at(1)->attributes[PLT_AXIS_Y_MAX], 10);
}

}  // namespace
