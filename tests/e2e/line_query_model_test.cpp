// Line-tool queries answered by the real stand-in server on the two-block
// legacy-VTK model whose node scalar is f = x + 2y: a line inside the left
// block gives f at every sample, a line across the gap between the blocks
// gives Undefined there and a curve in three segments, and deleting the
// right block computes that query again from the left block alone; a line
// that leaves the model keeps its undefined samples through a curve file.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/screen.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "model_case.h"
#include "parts/part_delete.h"
#include "query/query.h"
#include "query/query_create.h"
#include "query/query_report.h"
#include "variables/var_time.h"
#include "variables/variables.h"

namespace {

class LineQueryModel : public testing::Test {
 protected:
  void SetUp() override {
    kept_screen_ = screen_installed();
    screen_install(nullptr);
    variables_.keep();
    query_list_reset();
    model_ = std::make_unique<qtest::ModelCase>(qtest::test_data() + "/vtk/two_blocks.vtk");
    ASSERT_TRUE(model_->ok());
    ASSERT_NE(get_time_steps(1), -1);
    ASSERT_EQ(get_the_results(), 1);
    const int row = varindx_by_name("f");
    ASSERT_GE(row, 0);
    var_id_ = Variables[row].id;
  }
  void TearDown() override {
    query_list_reset();
    model_.reset();
    variables_.restore();
    qtest::forget_time_line();
    screen_install(kept_screen_);
  }
  static int part_named(const char *name) {
    for (int i = 0; i < Num_p_loaded; i++)
      if (std::string(parts[i]->name) == name) return parts[i]->number;
    return -1;
  }
  // A line-tool query of f over the two blocks from a to b.
  int line(const float a[3], const float b[3], int samples, const std::vector<int> &list) {
    float attr[QUERY_CREATE_ATTRIBUTES];
    memcpy(attr, Query_create_defaults, sizeof attr);
    attr[QC_TYPE] = QUERY_DISTANCE;
    attr[QC_DIST_CONSTRAIN] = QUERY_LINE_TOOL;
    attr[QC_VARIABLE] = (float)var_id_;
    attr[QC_SAMPLES] = (float)samples;
    for (int c = 0; c < 3; c++) {
      attr[QC_POINT1 + c] = a[c];
      attr[QC_POINT2 + c] = b[c];
    }
    return create_query((int)list.size(), list.data(), attr, -1, "");
  }
  static std::vector<int> segments(const Query_rec *q) {
    return std::vector<int>(q->num_per_segment, q->num_per_segment + q->num_segments);
  }

  const Screen_ops *kept_screen_ = nullptr;
  qtest::Variables_kept variables_;
  std::unique_ptr<qtest::ModelCase> model_;
  int var_id_ = -1;
};

TEST_F(LineQueryModel, SamplesCarryTheFieldAndTheGapIsUndefined) {
  const int left = part_named("Left"), right = part_named("Right");
  ASSERT_GT(left, 0);
  ASSERT_GT(right, 0);

  // Diagonally inside the left block: f = 0.6 k at sample k.
  const float a0[3] = {0, 0, 0.5f}, a1[3] = {2, 2, 0.5f};
  ASSERT_EQ(line(a0, a1, 11, {left, right}), QUERY_OK);
  const Query_rec *q = query_at(0);
  EXPECT_STREQ(q->description, "Distance vs. f for line tool");
  ASSERT_EQ(q->num_points, 11);
  for (int k = 0; k < 11; k++) {
    EXPECT_NEAR(q->x_res[k], 0.2 * k * std::sqrt(2.0), 1e-5) << k;
    EXPECT_NEAR(q->y_res[k], 0.6 * k, 1e-5) << k;
  }
  EXPECT_EQ(segments(q), (std::vector<int>{11}));
  EXPECT_NEAR(q->min_value, 0, 1e-5);
  EXPECT_NEAR(q->max_value, 6, 1e-5);
  EXPECT_NEAR(q->max_location[0], 2, 1e-5);
  EXPECT_NEAR(q->curve_max_y, 6, 1e-5);

  // Along y = 1 across both blocks: f = 0.5 k + 2, the sample at x = 2.5
  // between them undefined.
  const float b0[3] = {0, 1, 0.5f}, b1[3] = {5, 1, 0.5f};
  ASSERT_EQ(line(b0, b1, 11, {left, right}), QUERY_OK);
  const Query_rec *g = query_at(1);
  EXPECT_STREQ(g->description, "Distance vs. f for line tool ->> 0002");
  ASSERT_EQ(g->num_points, 11);
  for (int k = 0; k < 11; k++) {
    EXPECT_NEAR(g->x_res[k], 0.5 * k, 1e-5) << k;
    if (k == 5) {
      EXPECT_EQ(g->y_res[k], Undefined);
    } else {
      EXPECT_NEAR(g->y_res[k], 0.5 * k + 2, 1e-5) << k;
    }
  }
  EXPECT_EQ(segments(g), (std::vector<int>{5, 1, 5}));
  EXPECT_NEAR(g->curve_min_y, 2, 1e-5);
  EXPECT_NEAR(g->curve_max_y, 7, 1e-5);

  // The right block goes: the query across both is asked again of the left
  // block alone, so the samples past the gap become undefined.
  local_delete_part(right);
  ASSERT_EQ(how_many_query_entities(), 2);
  g = query_at(1);
  ASSERT_EQ(g->num_parts, 1);
  EXPECT_EQ(g->part_list[0], left);
  EXPECT_EQ(segments(g), (std::vector<int>{5, 6}));
  EXPECT_NEAR(g->y_res[4], 4, 1e-5);
  EXPECT_EQ(g->y_res[10], Undefined);
}

// The samples past the left block are undefined (the stand-in's marker,
// -2^63); a curve file written and read back gives the same segments and
// points, the outside samples undefined again and the ranges those of the
// samples inside.
TEST_F(LineQueryModel, ALineLeavingTheModelKeepsItsOutsideSamplesThroughACurveFile) {
  const int left = part_named("Left");
  ASSERT_GT(left, 0);
  const float a[3] = {0, 1, 0.5f}, b[3] = {5, 1, 0.5f};
  ASSERT_EQ(line(a, b, 11, {left}), QUERY_OK);
  const Query_rec *q = query_at(0);
  ASSERT_EQ(segments(q), (std::vector<int>{5, 6}));
  ASSERT_EQ(q->y_res[10], Undefined);
  ASSERT_NE(Undefined, 0.0f);

  qtest::TempDir dir("qlinefile");
  const int first = 0;
  ASSERT_EQ(query_report_raw(1, &first, dir.file("line.xy").c_str(), 0), 1);
  ASSERT_EQ(query_report_raw(0, nullptr, dir.file("line.xy").c_str(), 1), 1);
  const Query_rec *back = query_at(1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(segments(back), segments(q));
  ASSERT_EQ(back->num_points, q->num_points);
  for (int k = 0; k < q->num_points; k++) {
    EXPECT_NEAR(back->x_res[k], q->x_res[k], 1e-5) << k;
    if (k < 5)
      EXPECT_NEAR(back->y_res[k], q->y_res[k], 1e-5) << k;
    else
      EXPECT_EQ(back->y_res[k], Undefined) << k;
  }
  EXPECT_NEAR(back->curve_min_y, 2, 1e-5);
  EXPECT_NEAR(back->curve_max_y, q->curve_max_y, 1e-5);
}

}  // namespace
