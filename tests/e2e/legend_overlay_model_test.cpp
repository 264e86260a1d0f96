// The mixed model read by the real stand-in server, coloured by its
// temperature as the "variables:" line activates it, with the temperature
// legend made visible through the palette's own legend settings: the whole
// redraw of the main graphics window draws the legend bar over the model
// at the legend's default place, in the palette's level colours, with the
// stroke-font labels of the levels to its left.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "parts/part_rebuild.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display.h"
#include "test_parts.h"
#include "variables/variables.h"

namespace {

class LegendOverlayModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    saved_fringt_ = Fringt;
    saved_legenf_ = Legenf;
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
  }
  void TearDown() override {
    reset_active_objects();
    if (key_ >= 0) delete_palette(key_, 0);
    variables_.restore();
    Fringt = saved_fringt_;
    Legenf = saved_legenf_;
    qtest::ModelWindowTest::TearDown();
  }

  qtest::Variables_kept variables_;
  int saved_fringt_ = 0, saved_legenf_ = 0, key_ = -1;
};

TEST_F(LegendOverlayModel, TheTemperatureLegendShowsItsLevelsAndLabelsOverTheModel) {
  Command_proc_err = 0;
  ASSERT_GE(cmd_process("variables: activate temperature"), 0);
  ASSERT_EQ(Command_proc_err, 0);
  const int r = varindx_by_name("temperature");
  ASSERT_GE(r, 0);
  key_ = Variables[r].palette_id;
  ASSERT_GT(key_, 0);

  // Every part coloured by the temperature palette, its edges drawn.
  Fringt = 1;
  reset_active_objects();
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    qtest::plain_solid_attributes(p->attributes);
    p->attributes[SLOT_COLORBY_PALETTE] = (float)key_;
    p->attributes[SLOT_COLORBY_SUBPALETTE] = 0;
    make_part(p->number);
    actobj(p->number);
  }

  // The legend shown through the palette's legend settings.
  float settings[LEGEND_SETTINGS];
  ASSERT_EQ(palette_attributes(key_, 0, settings, nullptr, nullptr, 0), 1);
  settings[LGND_VISIBLE] = 1;
  ASSERT_EQ(palette_attributes(key_, 0, settings, nullptr, nullptr, 1), 1);
  Legenf = 1;
  Palette_rec *pal = nullptr;
  ASSERT_EQ(find_palette(key_, 0, &pal), 1);
  const int levels = pal->levels;
  ASSERT_GE(levels, 3);

  float lo[3], hi[3];
  qtest::view_around_model(lo, hi);
  display_all();
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, 0, 0);
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  ASSERT_GT(w, 200);
  const std::vector<unsigned char> px = qtest::graphics_window_pixels(w, h);
  auto at = [&](int x, int y) { return &px[3 * ((size_t)y * w + x)]; };
  auto near = [](const unsigned char *p, const float rgb[3]) {
    for (int c = 0; c < 3; c++)
      if (std::abs(p[c] - (int)std::lround(rgb[c] * 255)) > 12) return false;
    return true;
  };

  // The model's edges show left of the legend in the palette's colours
  // (pixels far from grey).
  int coloured = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < (int)(0.9f * w); x++) {
      const unsigned char *p = at(x, y);
      coloured += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 100;
    }
  EXPECT_GT(coloured, 300) << "the coloured model";

  // The default place: the bar from 0.96 to 0.99 of the width, its levels
  // spread over 0.85 of the height from 0.06 up (960-990 x 48-728 in a
  // 1000 x 800 window).
  const int bar_x = (int)(0.96f * w), bar_w = (int)(0.03f * w);
  const int bar_y = (int)(0.06f * h), step = (int)(0.85f * h / (levels - 1));
  const int mid_x = bar_x + bar_w / 2;
  for (int i = 1; i < levels - 1; i++)
    EXPECT_TRUE(near(at(mid_x, bar_y + i * step), pal->colors[i]))
        << "level " << i << " at y " << bar_y + i * step;
  // The bar's two ends lie on the first and last levels: the ends' colours
  // just inside them, the background just outside.
  EXPECT_TRUE(near(at(mid_x, bar_y + 2), pal->colors[0]));
  EXPECT_TRUE(near(at(mid_x, bar_y + (levels - 1) * step - 2), pal->colors[levels - 1]));
  const float black[3] = {0, 0, 0};
  EXPECT_TRUE(near(at(mid_x, bar_y - 4), black));
  EXPECT_TRUE(near(at(bar_x + bar_w + 4, bar_y + step), black));

  // A label in the legend's text colour beside every level, right-aligned
  // a few pixels left of the bar (its outline, in the text colour, is
  // left out).
  const float *text_rgb = &settings[LGND_TEXT_RGB];
  for (int i = 0; i < levels; i++) {
    int strokes = 0, rightmost = -1;
    for (int y = std::max(0, bar_y + i * step - 10); y < std::min(h, bar_y + i * step + 30); y++)
      for (int x = bar_x - 120; x < bar_x - 3; x++)
        if (near(at(x, y), text_rgb)) {
          strokes++;
          rightmost = std::max(rightmost, x);
        }
    EXPECT_GT(strokes, 20) << "label of level " << i;
    EXPECT_GT(rightmost, bar_x - 30) << "label of level " << i;
  }
}

}  // namespace
