// The animated pieces as drawn, read back through GL feedback: a piece's
// ends sit at the interpolated tail and head inside their segments, in the
// constant colour, and a pulse before the start time draws nothing; a head
// whose value is undefined under palette rule 1 gets its ball in the
// settings' colour.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "base/screen.h"
#include "flow/anim_trace.h"
#include "gl_window.h"
#include "harness.h"
#include "model/part_attr.h"
#include "model/palette.h"
#include "render/disobj.h"
#include "render/solid.h"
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

// The colours of every vertex feedback reports, whatever its primitive.
std::vector<std::vector<float>> vertex_colours(const std::vector<float> &fb) {
  std::vector<std::vector<float>> out;
  for (size_t k = 0; k < fb.size();) {
    const int token = (int)fb[k++];
    int n = 0;
    if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
        token == GL_COPY_PIXEL_TOKEN)
      n = 1;
    else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
      n = 2;
    else if (token == GL_POLYGON_TOKEN)
      n = (int)fb[k++];
    else if (token == GL_PASS_THROUGH_TOKEN) {
      k++;
      continue;
    } else
      break;
    for (int v = 0; v < n && k + 7 <= fb.size(); v++, k += 7) out.push_back({fb[k + 3], fb[k + 4], fb[k + 5]});
  }
  return out;
}

// The palette of variable 0 with undefined values drawn in the constant
// colour (rule 1); every node blue but node 3, which is undefined.
int rule1_palette(int key, int, int, char *, int *var_type, int *var_id, float *wx, float *wy, float *wz,
                  int *type, int *limit, int *, int *undefined_display, int *levels,
                  float values[PALETTE_LEVELS], float (*)[3], float *, char *) {
  if (key != 1) return -1;
  *var_type = *var_id = 0;
  *wx = *wy = *wz = 0.0f;
  *type = *limit = 0;
  *undefined_display = 1;
  *levels = 2;
  values[0] = 0;
  values[1] = 1;
  return 1;
}
int blue_but_node_3(int, int node, int, int, float, float, float, int, int, int, float rgb[3], int,
                    float *value) {
  rgb[0] = rgb[1] = 0.0f;
  rgb[2] = 1.0f;
  *value = 0.5f;
  return node == 3 ? 0 : 1;
}
int defined_now(int, int) { return 0; }

// One trace of four points at times 0..3, x = 10 x time, as part 2 with
// the attributes that show it in every viewport.
Part_rec *straight_trace() {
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
  return p;
}

TEST(AnimTraceDraw, UndefinedHeadUnderRuleOneTakesTheSettingsColour) {
  qtest::Xvfb x;
  ASSERT_TRUE(x.ok());
  qtest::GlWindow w(x.display(), 100, 100);
  ASSERT_TRUE(w.ok());
  qtest::install_gl_window_screen({&w});
  w.make_current();
  qtest::clear_parts();
  anim_trace_bkup(nullptr, 4);
  const Solid_builder_calls calls = {rule1_palette, blue_but_node_3, nullptr, nullptr,
                                     defined_now,   nullptr,         nullptr, nullptr};
  solid_builder_calls(&calls);
  const int kept_fringes = Fringt, kept_solid = Solidt;
  Fringt = 1;
  Solidt = 1;  // the ball shaded in its colour, without highlights

  // Coloured by variable 0 (a part in green), the head at node 3 undefined.
  Part_rec *p = straight_trace();
  resize_part_array(Part_cross[2], PA_SCALARS, 5, 0);
  for (int k = 1; k <= 4; k++) p->scalars[0][k] = 0.5f;
  float *a = p->attributes;
  a[SLOT_COLORBY_PALETTE] = 1;
  a[SLOT_RGB_R] = 0, a[SLOT_RGB_G] = 1, a[SLOT_RGB_B] = 0;
  a[SLOT_LIGHT_HINT] = 0;

  float s[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(s, 0);
  s[AT_START_TIME] = 0;
  s[AT_PARTICLE_TIME] = 1;
  s[AT_COLOR_BY] = 0;  // the palette
  s[AT_RGB] = 1, s[AT_RGB + 1] = 0, s[AT_RGB + 2] = 0;
  s[AT_HEAD_TYPE] = 1;  // a ball
  s[AT_HEAD_SCALE] = 8;
  s[AT_HEAD_SIZE_BY] = 0;
  s[AT_SYNC] = 0;
  ani_trace_attribute(s, 1);
  set_ani_trace_part_toggle(2, 1);
  ASSERT_NE(First_ani_pulse, nullptr);

  glViewport(0, 0, 100, 100);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 100, -50, 50, -50, 50);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  First_ani_pulse->time = 2.0f;  // the head on node 3
  update_ani_trace_heads();
  int red = 0, green = 0;
  for (const std::vector<float> &c : vertex_colours(qtest::gl_feedback([] { draw_anim_trace(); }, 200000))) {
    red += c[0] > 0.05f && c[1] < 0.01f && c[2] < 0.01f;
    green += c[1] > 0.05f && c[0] < 0.01f && c[2] < 0.01f;
  }
  EXPECT_GT(red, 8) << "the ball in the settings' red";
  // The strip's vertex at the undefined node keeps the constant colour (the
  // part's green); the ball takes none of it.
  EXPECT_GT(green, 0);
  EXPECT_LE(green, 2);

  solid_builder_calls(nullptr);
  Fringt = kept_fringes;
  Solidt = kept_solid;
  anim_trace_bkup(nullptr, 4);
  Anitrt = 0;
  qtest::clear_parts();
  qtest::install_gl_window_screen({});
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

  straight_trace();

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
