// quivane_clipdragbench: dragging an interactive plane clip across a PLOT3D
// grid read by the real stand-in server, in the client's main window built
// in this process (the code of the client itself: the clip engine, the
// redraw of every viewport with its buffer swap, the server exchange).
//
//   QUIVANE_BENCH_GRID=GRID.xyz QUIVANE_BENCH_Q=GRID.q [QUIVANE_BENCH_STEPS=n]
//   quivane_clipdragbench
//
// Makes the plane clip x = middle of the grid's box over every part, makes
// it interactive, and moves the plane tool in n steps (default 40) from 10
// to 90 per cent of the box along x, each step as a drag step does it: the
// tool set, the clip following it, all viewports redrawn (one "clipfast"
// exchange and the surface drawn).  One step first, not timed.  Prints
// "clip_drag REDRAWS_PER_SECOND ELEMENTS" (the elements of the last surface
// received) and "redraw_alone REDRAWS_PER_SECOND", the same number of
// redraws of the scene without the clip; fails when a surface comes back
// empty or is not in the plane.  The scene is shaded ("view:
// hidden_surface ON", as make bench's run shows the grid).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "derived/clip.h"
#include "derived/clip_realtime.h"
#include "derived/realtime_buffers.h"
#include "harness.h"
#include "model/part_attr.h"
#include "model/realtime.h"
#include "model/tools.h"
#include "model_window_test.h"
#include "model/viewports.h"
#include "parts/part_rebuild.h"
#include "render/disobj.h"
#include "render/active.h"
#include "test_parts.h"
#include "view/viewport_redraw.h"

namespace {

std::string relative_to_test_data(const char *path) {
  return "/" + std::filesystem::relative(std::filesystem::absolute(path), qtest::test_data()).string();
}

class ClipDrag : public qtest::ModelWindowTest {
 protected:
  ClipDrag() {
    const char *grid = getenv("QUIVANE_BENCH_GRID"), *q = getenv("QUIVANE_BENCH_Q");
    if (grid) data_file_ = relative_to_test_data(grid);
    if (q) result_file_ = relative_to_test_data(q);
  }
  void TearDown() override {
    end_realtime_clips();
    reset_active_objects();
    qtest::ModelWindowTest::TearDown();
  }
};

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST_F(ClipDrag, APlaneClipDraggedAcrossTheGrid) {
  ASSERT_NE(getenv("QUIVANE_BENCH_GRID"), nullptr) << "QUIVANE_BENCH_GRID names no grid";
  const char *steps_text = getenv("QUIVANE_BENCH_STEPS");
  const int steps = steps_text ? std::max(1, atoi(steps_text)) : 40;
  float lo[3], hi[3];
  qtest::view_around_model(lo, hi);
  std::vector<int> models;
  for (int i = 0; i < Num_p_loaded; i++) {
    models.push_back(parts[i]->number);
    actobj(parts[i]->number);
  }
  const float xm = (lo[0] + hi[0]) / 2;
  const float corners[9] = {xm, lo[1], lo[2], xm, hi[1], lo[2], xm, hi[1], hi[2]};
  float s[PART_ATTR_SLOTS];
  qtest::plane_clip_settings(s, corners, 0);
  const int before = Num_p_loaded;
  ASSERT_EQ(clip((int)models.size(), models.data(), s, nullptr), 1);
  ASSERT_EQ(Num_p_loaded, before + 1);
  const int n = parts[before]->number;
  // Shaded, as "view: hidden_surface ON" shows the scene.
  Solidt = 1;
  Viewports[0].attributes[VP_HIDDEN_SURFACE] = 1;
  for (int i = 0; i < Num_p_loaded; i++) {
    parts[i]->attributes[SLOT_HIDDEN_SURFACE] = 1;
    make_solid_part_if_needed(parts[i]->number);
  }
  ASSERT_EQ(start_realtime_clip(n, 0), 1);
  ASSERT_NE(Realtime_follow.clip_follow, nullptr);
  auto step = [&](int k) {
    const float x = lo[0] + (0.1f + 0.8f * (float)k / (float)steps) * (hi[0] - lo[0]);
    const float c[3][3] = {{x, lo[1], lo[2]}, {x, hi[1], lo[2]}, {x, hi[1], hi[2]}};
    setpln(c[0], c[1], c[2]);
    Realtime_follow.clip_follow();
    viewports_display_nocopy();
    return x;
  };
  // The same redraws without the clip, for comparison: the scene alone.
  Do_realtime_clips = -1;
  viewports_display_nocopy();
  double t0 = now();
  for (int k = 1; k <= steps; k++) viewports_display_nocopy();
  glFinish();
  const double plain = now() - t0;
  Do_realtime_clips = CLIP_TOOL_PLANE;
  step(0);
  t0 = now();
  float x = 0;
  for (int k = 1; k <= steps; k++) x = step(k);
  glFinish();
  const double seconds = now() - t0;
  ASSERT_GT(Realtime_big_temp_coord, 3) << "no surface came back";
  EXPECT_NEAR(Realtime_temp_coord[0][1], x, 1e-3f * (hi[0] - lo[0])) << "not in the plane";
  // The server's count of the last surface's elements, from its log.
  const qtest::CaseServers &servers = model_->servers();
  const std::string log = servers.log_of(servers.started()[0]);
  const std::string mark = "clipfast " + std::to_string(n) + " -> ";
  const size_t at = log.rfind(mark);
  ASSERT_NE(at, std::string::npos);
  const int elements = atoi(log.c_str() + at + mark.size());
  EXPECT_GT(elements, 0);
  printf("clip_drag %.3f %d\nredraw_alone %.3f\n", steps / seconds, elements, steps / plain);
  fflush(stdout);
}

}  // namespace
