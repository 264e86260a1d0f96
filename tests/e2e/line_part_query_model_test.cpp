// The distance query along a part of line elements made by the real
// stand-in server: a plane clip across the flat PLOT3D grid is a chain of
// bars, the query walks it from its end of smallest y and takes the
// density at every node; while the clip is dragged interactively the query
// follows the clip surface the server sends on every redraw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "derived/clip.h"
#include "derived/clip_realtime.h"
#include "derived/realtime_buffers.h"
#include "client/command_dlog.h"
#include "model/part_attr.h"
#include "model/realtime.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "query/query.h"
#include "query/query_create.h"
#include "render/active.h"
#include "test_parts.h"
#include "variables/variables.h"

namespace {

class LinePartQuery : public qtest::ModelResultsTest {
 protected:
  LinePartQuery() {
    data_file_ = "/plot3d/plane2d.xyz";
    result_file_ = "/plot3d/plane2d.q";
  }
  void TearDown() override {
    end_realtime_clips();
    query_list_reset();
    reset_active_objects();
    qtest::ModelResultsTest::TearDown();
  }
};

TEST_F(LinePartQuery, AClipOfTheFlatGridIsWalkedAndFollowedWhileDragged) {
  std::vector<int> models;
  for (int i = 0; i < Num_p_loaded; i++) models.push_back(parts[i]->number);
  float lo[3], hi[3];
  qtest::view_around_model(lo, hi);
  const int row = varindx_by_name("Density");
  ASSERT_GE(row, 0) << "no density";
  ASSERT_GE(cmd_process("variables: activate Density"), 0);
  // The plane x = a quarter of the way across, through the whole grid.
  auto plane_at = [&](float x, float corners[9]) {
    const float c[9] = {x, lo[1] - 1, lo[2] - 1, x, hi[1] + 1, lo[2] - 1, x, hi[1] + 1, hi[2] + 1};
    memcpy(corners, c, sizeof c);
  };
  float corners[9], s[PART_ATTR_SLOTS];
  const float x1 = lo[0] + 0.3f * (hi[0] - lo[0]);
  plane_at(x1, corners);
  qtest::plane_clip_settings(s, corners, 0);
  const int before = Num_p_loaded;
  ASSERT_EQ(clip((int)models.size(), models.data(), s, nullptr), 1) << server_log();
  ASSERT_EQ(Num_p_loaded, before + 1);
  Part_rec *c = parts[before];
  ASSERT_GT(c->element_count, 1);
  ASSERT_TRUE(c->scalars && c->scalars[Variables[row].id]) << "the clip holds no density";

  float a[QUERY_CREATE_ATTRIBUTES];
  memcpy(a, Query_create_defaults, sizeof a);
  a[QC_TYPE] = QUERY_DISTANCE;
  a[QC_DIST_CONSTRAIN] = QUERY_1D_PART;
  a[QC_PART_ID] = (float)c->number;
  a[QC_DISTANCE_IN] = 1;  // along y
  a[QC_VARIABLE] = (float)Variables[row].id;
  ASSERT_EQ(create_query(0, nullptr, a, -1, ""), QUERY_OK);
  const Query_rec *q = query_at(0);
  // One chain through every node, from the lowest y up: x is y less its start.
  float ylo = 1e30f, yhi = -1e30f;
  for (int n = 1; n <= c->node_count; n++)
    ylo = std::min(ylo, c->coords[n][1]), yhi = std::max(yhi, c->coords[n][1]);
  ASSERT_EQ(q->num_points, c->node_count);
  EXPECT_EQ(q->num_segments, 1);
  for (int k = 1; k < q->num_points; k++) EXPECT_GT(q->x_res[k], q->x_res[k - 1]) << k;
  EXPECT_NEAR(q->x_res[q->num_points - 1], yhi - ylo, 1e-4);
  EXPECT_NEAR(q->location_xyz[0], x1, 1e-4);
  EXPECT_NEAR(q->location_xyz[1], ylo, 1e-4);
  const std::vector<float> first(q->y_res, q->y_res + q->num_points);

  // Dragged interactively to another x: the curve follows the surface the
  // server sends, drawn in the viewport.
  c->attributes[SLOT_VISIBLE] = 1;
  actobj(c->number);
  ASSERT_EQ(start_realtime_clip(c->number, 0), 1) << server_log();
  ASSERT_EQ(realtime_clip_state().follow_query, 0);
  const float x2 = lo[0] + 0.7f * (hi[0] - lo[0]);
  float moved[9];
  plane_at(x2, moved);
  setpln(&moved[0], &moved[3], &moved[6]);
  ASSERT_NE(Realtime_follow.clip_follow, nullptr);
  Realtime_follow.clip_follow();
  clip_realtime_update_part();
  ASSERT_GT(Realtime_clip_many_array[1], 0) << server_log();
  EXPECT_NEAR(Realtime_temp_coord[0][1], x2, 1e-4);
  ASSERT_EQ(q->num_points, Realtime_clip_many_array[0]);
  EXPECT_NEAR(q->location_xyz[0], x2, 1e-4);
  bool changed = false;
  for (int k = 0; k < q->num_points; k++) changed = changed || q->y_res[k] != first[(size_t)k];
  EXPECT_TRUE(changed) << "the density along the moved line";
}

}  // namespace
