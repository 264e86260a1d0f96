// Queries over the two shaded blocks of the legacy-VTK model whose node
// scalar is f = x + 2y, in the client's main window built in process with
// the real stand-in server: a line dragged with the real pointer across
// both blocks and the gap between them is picked on the surfaces, the
// server gives f at every picked point and nothing in the gap; and a
// node-over-time query's marker ball appears where the server says the
// node lies, asked again after a time change.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "inproc_main_window.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "parts/part_rebuild.h"
#include "query/probe.h"
#include "query/query.h"
#include "query/query_create.h"
#include "query/query_time.h"
#include "query/surface_line.h"
#include "query_settings.h"
#include "render/active.h"
#include "render/display.h"
#include "render/redraw.h"
#include "test_parts.h"
#include "ui/interf_init.h"
#include "ui/window_codes.h"
#include "variables/var_time.h"
#include "variables/variables.h"
#include "view/viewports.h"
#include "xtest_pointer.h"

namespace {

class QueryMarkerModel : public qtest::ModelResultsTest {
 protected:
  QueryMarkerModel() { data_file_ = "/vtk/two_blocks.vtk"; }
  void SetUp() override {
    qtest::ModelResultsTest::SetUp();
    if (HasFatalFailure()) return;
    real_pointer_ = Surface_line_windep.pointer;
    ASSERT_NE(real_pointer_, nullptr);
    query_list_reset();
    ASSERT_NE(get_time_steps(1), -1);
    const int row = varindx_by_name("f");
    ASSERT_GE(row, 0);
    var_id_ = Variables[row].id;
    list_ = shade_all_parts();
    float lo[3], hi[3];
    qtest::view_around_model(lo, hi);
    int x1 = 0, y1 = 0;
    grasal(&xmin_, &x1, &ymin_, &y1, 0, 0);
    w_ = x1 - xmin_ + 1;
    h_ = y1 - ymin_ + 1;
  }
  void TearDown() override {
    if (real_pointer_) Surface_line_windep.pointer = real_pointer_;
    query_list_reset();
    unshade_all_parts();
    qtest::ModelResultsTest::TearDown();
  }
  // The window pixel (from its lower left corner) showing model point p.
  void project(const float p[3], double *x, double *y) const {
    fix_up_viewport(1);
    double m[16], pr[16], z = 0;
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    gluProject(p[0], p[1], p[2], m, pr, vp, x, y, &z);
  }
  std::vector<unsigned char> shot(const char *name = nullptr) const {
    display_all();
    std::vector<unsigned char> px = qtest::graphics_window_pixels(w_, h_);
    if (const char *dir = getenv("QUIVANE_QUERY_SHOTS"))
      if (name)
        if (FILE *f = fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb")) {
          fprintf(f, "P6\n%d %d\n255\n", w_, h_);
          for (int y = h_ - 1; y >= 0; y--) fwrite(&px[3 * (size_t)y * w_], 3, (size_t)w_, f);
          fclose(f);
        }
    return px;
  }
  int bluish(const std::vector<unsigned char> &px, int cx, int cy, int r) const {
    int n = 0;
    for (int y = cy - r; y <= cy + r; y++)
      for (int x = cx - r; x <= cx + r; x++) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
        const unsigned char *c = &px[3 * ((size_t)y * w_ + x)];
        n += c[2] > 80 && c[2] > 2 * (c[0] + c[1]);
      }
    return n;
  }

  int var_id_ = -1;
  std::vector<int> list_;
  int xmin_ = 0, ymin_ = 0, w_ = 0, h_ = 0;
  int (*real_pointer_)(int *, int *, int *, int *, int *) = nullptr;
};

TEST_F(QueryMarkerModel, ASurfaceLineDraggedAcrossTheBlocksGetsTheFieldAtItsPicks) {
  // From the middle of the left block's top to the middle of the right's.
  const float a[3] = {0.5f, 1, 1}, b[3] = {4.5f, 1, 1};
  double ax, ay, bx, by;
  project(a, &ax, &ay);
  project(b, &bx, &by);
  const int x0 = (int)ax, y0 = (int)ay, x1 = (int)bx, y1 = (int)by;
  ASSERT_GT(x1 - x0, 40) << "the blocks fill too little of the window";
  display_all();
  auto to = [&](int c, int r) { return qtest::pointer_to(Dpys[0], Gwxmain[0], c, r); };
  // The pointer driven through XTest, one step each time the pick run has
  // read the state the step before left: no timing.
  qtest::Scripted.steps = {{to(x0, y0), 0, x0, y0},
                           {{"mousedown", "1"}, 1, -1, 0},
                           {to(x1, y1), 1, x1, y1},
                           {{"mouseup", "1"}, 0, -1, 0}};
  qtest::Scripted.done = 0;
  qtest::Scripted.real = real_pointer_;
  Surface_line_windep.pointer = qtest::scripted_pointer;

  float attr[QUERY_CREATE_ATTRIBUTES];
  // Every quarter unit from x 0.5 to 4.5: the one at 2.5 in the gap.
  qtest::surface_line_query_settings(var_id_, 17, attr);
  ASSERT_EQ(create_query(0, nullptr, attr, -1, ""), QUERY_OK) << server_log();
  Surface_line_windep.pointer = real_pointer_;
  EXPECT_EQ(qtest::Scripted.done, qtest::Scripted.steps.size());

  const Query_rec *q = query_at(0);
  ASSERT_NE(q, nullptr);
  EXPECT_STREQ(q->description, "Distance vs. f for surface line");
  ASSERT_EQ(q->num_points, 17);
  int hits = 0, misses = 0;
  for (int i = 0; i < 17; i++) {
    SCOPED_TRACE(i);
    if (q->found[i] != 1) {
      misses++;
      EXPECT_EQ(q->y_res[i], Undefined);
      continue;
    }
    hits++;
    // A point on a top face, and f there.
    EXPECT_NEAR(q->z_pick[i], 1, 1e-3);
    EXPECT_NEAR(q->y_res[i], q->x_pick[i] + 2 * q->y_pick[i], 1e-3);
    EXPECT_EQ(q->pick_part[i], q->x_pick[i] < 2.5f ? list_[0] : list_[1]);
  }
  EXPECT_GE(hits, 14);
  EXPECT_GE(misses, 1) << "the gap between the blocks";
  EXPECT_GE(q->num_segments, 3);
  EXPECT_NEAR(q->create_attr[QC_POINT1], 0.5f, 0.1f);
  EXPECT_NEAR(q->create_attr[QC_POINT2], 4.5f, 0.1f);
  EXPECT_NE(server_log().find("query points line surface"), std::string::npos) << server_log();

  // The picked path in the marker colour: two strips, broken over the gap.
  Query_rec *shown = query_at(0);
  shown->create_attr[QC_MARKER_RGB] = shown->create_attr[QC_MARKER_RGB + 1] = 0;
  shown->create_attr[QC_MARKER_RGB + 2] = 1;
  const std::vector<unsigned char> path = shot("path");
  const float gap[3] = {2.5f, 1, 1}, on_left[3] = {1.5f, 1, 1}, on_right[3] = {3.5f, 1, 1};
  double gx, gy, lx, ly, rx, ry;
  project(gap, &gx, &gy);
  project(on_left, &lx, &ly);
  project(on_right, &rx, &ry);
  EXPECT_GT(bluish(path, (int)lx, (int)ly, 3), 0);
  EXPECT_GT(bluish(path, (int)rx, (int)ry, 3), 0);
  EXPECT_EQ(bluish(path, (int)gx, (int)gy, 3), 0);

  // After a time change the same points are asked again: the same values.
  const std::vector<float> before(q->y_res, q->y_res + 17);
  update_query_after_time_change();
  ASSERT_EQ(query_at(0), q);
  for (int i = 0; i < 17; i++) EXPECT_EQ(q->y_res[i], before[(size_t)i]) << i;

  // A drag released outside the window makes no query.
  qtest::Scripted.steps = {{to(x0, y0), 0, x0, y0},
                           {{"mousedown", "1"}, 1, -1, 0},
                           {to(-20, y0), 1, -1, 0},
                           {{"mouseup", "1"}, 0, -1, 0}};
  qtest::Scripted.done = 0;
  Surface_line_windep.pointer = qtest::scripted_pointer;
  EXPECT_EQ(create_query(0, nullptr, attr, -1, ""), QUERY_ERR_NO_SURFACE);
  Surface_line_windep.pointer = real_pointer_;
  EXPECT_EQ(how_many_query_entities(), 1);
}

TEST_F(QueryMarkerModel, ANodeQueryMarkerStandsWhereTheServerPutsTheNode) {
  // The left block's node on its top face nearest the middle.
  const Part_rec *left = part_by_number(list_[0]);
  ASSERT_NE(left, nullptr);
  int id = 0;
  float best = 1e30f;
  for (int n = 1; n <= left->node_count; n++) {
    const float *c = left->coords[n];
    const float d = std::fabs(c[0] - 1) + std::fabs(c[1] - 1) + std::fabs(c[2] - 1);
    if (d < best) best = d, id = n;
  }
  ASSERT_LT(best, 1e-5) << "no node at (1, 1, 1)";
  const float *node = left->coords[id];
  float attr[QUERY_CREATE_ATTRIBUTES];
  memcpy(attr, Query_create_defaults, sizeof attr);
  attr[QC_TYPE] = QUERY_OVER_TIME;
  attr[QC_TIME_CONSTRAIN] = QUERY_AT_NODE;
  attr[QC_NODE_ID] = (float)id;
  attr[QC_VARIABLE] = (float)var_id_;
  attr[QC_SAMPLES] = 2;
  attr[QC_MARKER_VISIBLE] = 0;
  ASSERT_EQ(create_query(1, &list_[0], attr, -1, ""), QUERY_OK) << server_log();
  Query_rec *q = query_at(0);
  ASSERT_EQ(q->location_part, list_[0]);
  const std::vector<unsigned char> plain = shot("plain");

  // The marker shown in blue (no part is), 0.3 in radius.
  q->create_attr[QC_MARKER_VISIBLE] = 1;
  q->create_attr[QC_MARKER_RGB] = q->create_attr[QC_MARKER_RGB + 1] = 0;
  q->create_attr[QC_MARKER_RGB + 2] = 1;
  q->create_attr[QC_MARKER_SIZE] = 0.3f;
  const std::vector<unsigned char> marked = shot("marked");
  ASSERT_EQ(q->location_state, 1) << server_log();
  for (int k = 0; k < 3; k++) EXPECT_NEAR(q->location_xyz[k], node[k], 1e-5) << k;
  double px, py;
  project(node, &px, &py);
  // The ball's upper half over the block's top.
  EXPECT_EQ(bluish(plain, (int)px, (int)py, 8), 0);
  EXPECT_GE(bluish(marked, (int)px, (int)py, 8), 200) << "no ball at the node";
  // Far from the node nothing changed colour.
  EXPECT_EQ(bluish(marked, (int)px + w_ / 4, (int)py, 8), 0);
  const size_t asked = std::string(server_log()).find("return xyz given node");
  ASSERT_NE(asked, std::string::npos) << server_log();

  // Drawn again at the same time: not asked again; after a time change: asked again.
  shot();
  EXPECT_EQ(server_log().find("return xyz given node", asked + 1), std::string::npos);
  query_clear_valid_xyz_timechange();
  EXPECT_EQ(q->location_state, 0);
  shot();
  EXPECT_NE(server_log().find("return xyz given node", asked + 1), std::string::npos) << server_log();

  // A node the part lacks: no ball until the next time change.
  q->create_attr[QC_NODE_ID] = 999;
  query_clear_valid_xyz_timechange();
  const std::vector<unsigned char> missing = shot();
  EXPECT_EQ(q->location_state, -1);
  EXPECT_EQ(bluish(missing, (int)px, (int)py, 8), 0);
}

}  // namespace
