// A palette's legend drawn over a 1000 x 800 window under a private X
// server: the vertical continuous legend at the default settings spans
// pixels 960-990 across and 48-728 along (step 170) in its level colours,
// its labels stand right-aligned to its left, a discrete legend shows only
// swatches, and the legend body answers its pick name in GL selection mode.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "annot_gl_support.h"
#include "gl_window_suite.h"
#include "harness.h"
#include "model/palette.h"
#include "palette/annot_font.h"
#include "palette/annot_legend.h"
#include "palette/function.h"
#include "render/display.h"

namespace {

const int W = 1000, H = 800;
const float Colors[5][3] = {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};

class LegendDraw : public qtest::GlWindowSuite<W, H> {
 protected:
  void SetUp() override {
    qtest::GlWindowSuite<W, H>::SetUp();
    ASSERT_EQ(qtest::load_home_font(), 1);
    int x0 = 0, x1 = W - 1, y0 = 0, y1 = H - 1;
    grasal(&x0, &x1, &y0, &y1, 0, 1);
    remove_all_palettes();
    ASSERT_EQ(new_palette(Key, 0, "temperature"), 1);
    ASSERT_EQ(find_palette(Key, 0, &pal_), 1);
    pal_->levels = 5;
    for (int i = 0; i < 5; i++) {
      pal_->values[i] = 100.0f * (float)i;
      for (int c = 0; c < 3; c++) pal_->colors[i][c] = Colors[i][c];
    }
    pal_->legend.value[LGND_VISIBLE] = 1;
    glViewport(0, 0, W, H);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override {
    remove_all_palettes();
    annot_fonts_forget();
  }
  const unsigned char *at(const std::vector<unsigned char> &px, int x, int y) {
    return &px[(size_t)(y * W + x) * 3];
  }
  static bool near(const unsigned char *p, const float rgb[3]) {
    for (int c = 0; c < 3; c++)
      if (std::abs((int)p[c] - (int)lrintf(rgb[c] * 255)) > 12) return false;
    return true;
  }
  static bool white(const unsigned char *p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
  static const int Key = 3;
  Palette_rec *pal_ = nullptr;
};

TEST_F(LegendDraw, VerticalContinuousLegendAtTheDefaults) {
  draw_legend_bars();
  glFinish();
  EXPECT_GT(get_legendbars_vertex_count(), 5 * 4);
  std::vector<unsigned char> px = window_->pixels();
  // the level colours at their levels, inside the bar
  for (int i = 1; i < 4; i++)
    EXPECT_TRUE(near(at(px, 975, 48 + 170 * i), Colors[i])) << "level " << i;
  // the bar's extent: 960..990 across, 48..728 along
  const float black[3] = {0, 0, 0};
  EXPECT_TRUE(near(at(px, 975, 44), black));
  EXPECT_TRUE(near(at(px, 975, 732), black));
  EXPECT_TRUE(near(at(px, 956, 300), black));
  EXPECT_TRUE(near(at(px, 994, 300), black));
  EXPECT_FALSE(near(at(px, 963, 300), black));
  EXPECT_FALSE(near(at(px, 987, 300), black));
  // labels in the text colour, ending left of the bar
  int rightmost = -1, leftmost = W;
  for (int y = 48 + 170 * 2 - 10; y < 48 + 170 * 2 + 30; y++)
    for (int x = 0; x < 958; x++)
      if (white(at(px, x, y))) {
        rightmost = std::max(rightmost, x);
        leftmost = std::min(leftmost, x);
      }
  ASSERT_GE(rightmost, 0);
  EXPECT_LE(rightmost, 952);
  EXPECT_GT(rightmost, 930);
  EXPECT_LT(leftmost, 900);
}

TEST_F(LegendDraw, ADiscreteLegendShowsSwatchesWithoutOutline) {
  pal_->legend.value[LGND_TYPE] = 1;
  pal_->legend.value[LGND_TEXT_POS] = 2;
  pal_->legend.value[LGND_TITLE_POS] = 2;
  draw_legend_bars();
  glFinish();
  EXPECT_EQ(get_legendbars_vertex_count(), 5 * 4);
  std::vector<unsigned char> px = window_->pixels();
  EXPECT_TRUE(near(at(px, 975, 48 + 170 * 2 + 5), Colors[2]));
  const float black[3] = {0, 0, 0};
  EXPECT_TRUE(near(at(px, 975, 48 + 170 * 2 + 40), black));
}

TEST_F(LegendDraw, TheLegendBodyAnswersItsPickName) {
  std::vector<GLuint> names = qtest::pick_names([] { draw_legend_pick_area(W, H); }, 975, 400, W, H);
  EXPECT_EQ(names, std::vector<GLuint>{30000 + 100 * Key});
}

}  // namespace
