// The animated pieces as drawn, read back through GL feedback: a piece's
// ends sit at the interpolated tail and head inside their segments, in the
// constant colour, and a pulse before the start time draws nothing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "base/screen.h"
#include "flow/anim_trace.h"
#include "gl_window.h"
#include "harness.h"
#include "model/part_attr.h"
#include "test_parts.h"

namespace {

struct Fed_vertex {
  float x, r, g;
};

// The line vertices feedback reports: x in window pixels and the colour.
std::vector<Fed_vertex> line_vertices(const std::vector<float> &fb) {
  std::vector<Fed_vertex> out;
  for (size_t k = 0; k < fb.size();) {
    const int token = (int)fb[k];
    if (token != GL_LINE_TOKEN && token != GL_LINE_RESET_TOKEN) break;
    for (int v = 0; v < 2; v++) {
      const float *p = &fb[k + 1 + 7 * (size_t)v];
      out.push_back({p[0], p[3], p[4]});
    }
    k += 15;
  }
  return out;
}

TEST(AnimTraceDraw, PieceEndsSitAtTheInterpolatedTailAndHead) {
  qtest::Xvfb x;
  ASSERT_TRUE(x.ok());
  qtest::GlWindow w(x.display(), 100, 100);
  ASSERT_TRUE(w.ok());
  qtest::install_gl_window_screen({&w});
  w.make_current();
  qtest::clear_parts();
  anim_trace_bkup(nullptr, 4);

  // One trace of four points at times 0..3, x = 10 x time.
  Part_rec *p = qtest::add_part({2, 0, PART_TRACE, "t", -1, {}, false});
  const int i = Part_cross[2];
  resize_part_array(i, PA_COORDS, 5, 0);
  resize_part_array(i, PA_POINT_TIMES, 5, 0);
  for (int k = PA_TRACE_A; k <= PA_TRACE_D; k++) resize_part_array(i, k, 1, 0);
  for (int k = 1; k <= 4; k++) {
    p->point_times[k] = (float)(k - 1);
    p->coords[k][0] = 10.0f * (float)(k - 1);
    p->coords[k][1] = p->coords[k][2] = 0;
  }
  p->trace_c[0] = 4;
  p->node_count = 4;
  p->trace_count = 1;
  float *a = p->attributes;
  a[SLOT_VIEWPORT_VIS] = 0xffff;
  a[SLOT_MIRROR_ORIGINAL] = 1;
  for (int m = SLOT_MIRROR_Z; m <= SLOT_MIRROR_XYZ; m++) a[m] = 0;

  float s[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(s, 0);
  s[AT_START_TIME] = 0;
  s[AT_PARTICLE_TIME] = 1;
  s[AT_COLOR_BY] = 1;
  s[AT_RGB] = 1, s[AT_RGB + 1] = 0, s[AT_RGB + 2] = 0;
  s[AT_SYNC] = 0;
  ani_trace_attribute(s, 1);
  set_ani_trace_part_toggle(2, 1);
  ASSERT_NE(First_ani_pulse, nullptr);

  glViewport(0, 0, 100, 100);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 100, -50, 50, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  auto draw_at = [](float T) {
    First_ani_pulse->time = T;
    update_ani_trace_heads();
    return line_vertices(qtest::gl_feedback([] { draw_anim_trace(); }));
  };
  // Head at 2.5 and tail at 1.5: from x 15 through the point at 20 to 25.
  std::vector<Fed_vertex> v = draw_at(2.5f);
  ASSERT_FALSE(v.empty());
  EXPECT_NEAR(v.front().x, 15.0f, 0.01f);
  EXPECT_NEAR(v.back().x, 25.0f, 0.01f);
  bool through = false;
  for (const Fed_vertex &e : v) {
    through = through || std::abs(e.x - 20.0f) < 0.01f;
    EXPECT_NEAR(e.r, 1.0f, 0.01f);
    EXPECT_NEAR(e.g, 0.0f, 0.01f);
  }
  EXPECT_TRUE(through);
  // A piece inside one segment is a single segment between its ends.
  ani_trace_attribute(s, 0);
  s[AT_PARTICLE_TIME] = 0.2f;
  ani_trace_attribute(s, 1);
  v = draw_at(2.5f);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0].x, 23.0f, 0.01f);
  EXPECT_NEAR(v[1].x, 25.0f, 0.01f);
  // Before the start time nothing is drawn.
  EXPECT_TRUE(draw_at(-1.0f).empty());

  anim_trace_bkup(nullptr, 4);
  Anitrt = 0;
  qtest::clear_parts();
  qtest::install_gl_window_screen({});
}

}  // namespace
