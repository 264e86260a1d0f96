// The mixed model read by the real stand-in server, coloured by its
// temperature as the "variables:" line activates it, with the temperature
// legend made visible through the palette's own legend settings: the whole
// redraw of the main graphics window draws the legend bar over the model
// at the legend's default place, in the palette's level colours, with the
// stroke-font labels of the levels to its left.  The same scene shaded and
// saved by "file:" lines as a move/draw EPS page, rendered by Ghostscript,
// matches the window in layout (the model's silhouette, the legend's bar)
// and colours.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "parts/part_rebuild.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display.h"
#include "screenshot.h"
#include "test_parts.h"
#include "variables/variables.h"
#include "output/image_settings.h"
#include "view/viewports.h"

namespace {

class LegendOverlayModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    saved_fringt_ = Fringt;
    saved_legenf_ = Legenf;
    saved_hidden_ = Viewports[0].attributes[VP_HIDDEN_SURFACE];
    saved_solid_ = Solidt;
    saved_lists_ = Quivane_display_list;
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
  }
  void TearDown() override {
    reset_active_objects();
    if (key_ >= 0) delete_palette(key_, 0);
    variables_.restore();
    Fringt = saved_fringt_;
    Legenf = saved_legenf_;
    Viewports[0].attributes[VP_HIDDEN_SURFACE] = saved_hidden_;
    Solidt = saved_solid_;
    Quivane_display_list = saved_lists_;
    qtest::ModelWindowTest::TearDown();
  }

  // The temperature activated and every part coloured by its palette
  // (element edges drawn when edges is set), the palette's legend shown;
  // the legend settings into settings and the palette into *pal.
  void temperature_with_legend(bool edges, float *settings, Palette_rec **pal) {
    Command_proc_err = 0;
    ASSERT_GE(cmd_process("variables: activate temperature"), 0);
    ASSERT_EQ(Command_proc_err, 0);
    const int r = varindx_by_name("temperature");
    ASSERT_GE(r, 0);
    key_ = Variables[r].palette_id;
    ASSERT_GT(key_, 0);
    Fringt = 1;
    reset_active_objects();
    for (int i = 0; i < Num_p_loaded; i++) {
      Part_rec *p = parts[i];
      qtest::plain_solid_attributes(p->attributes);
      p->attributes[SLOT_VIS_LINE] = edges ? 1.0f : 0.0f;
      p->attributes[SLOT_COLORBY_PALETTE] = (float)key_;
      p->attributes[SLOT_COLORBY_SUBPALETTE] = 0;
      make_part(p->number);
      if (Solidt) make_solid_part_if_needed(p->number);
      actobj(p->number);
    }
    ASSERT_EQ(palette_attributes(key_, 0, settings, nullptr, nullptr, 0), 1);
    settings[LGND_VISIBLE] = 1;
    ASSERT_EQ(palette_attributes(key_, 0, settings, nullptr, nullptr, 1), 1);
    Legenf = 1;
    ASSERT_EQ(find_palette(key_, 0, pal), 1);
  }

  qtest::Variables_kept variables_;
  int saved_fringt_ = 0, saved_legenf_ = 0, saved_solid_ = 0, saved_lists_ = 0, key_ = -1;
  float saved_hidden_ = 0;
};

int channel_gap(const unsigned char *a, const unsigned char *b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

TEST_F(LegendOverlayModel, TheTemperatureLegendShowsItsLevelsAndLabelsOverTheModel) {
  float settings[LEGEND_SETTINGS];
  Palette_rec *pal = nullptr;
  temperature_with_legend(true, settings, &pal);
  if (HasFatalFailure()) return;
  const int levels = pal->levels;
  ASSERT_GE(levels, 3);

  int w = 0, h = 0;
  const std::vector<unsigned char> px = qtest::model_window_redrawn(&w, &h);
  ASSERT_GT(w, 200);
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

// With the GL display lists of the default drawing, the shaded model
// coloured by the temperature, with its legend, printed as vectors and as
// the window's pixels; and the model drawn as lines printed as vectors.
TEST_F(LegendOverlayModel, EpsPagesOfTheModelMatchTheWindow) {
  Viewport_current = 0;
  Quivane_display_list = 0;
  const struct {
    const char *name, *type;
    bool shaded;
  } cases[] = {{"shaded_vectors", "move_draw", true},
               {"shaded_pixels", "image_pixels", true},
               {"line_vectors", "move_draw", false}};
  auto dir = std::make_unique<qtest::TempDir>("qvekmodel");
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    Solidt = k.shaded ? 1 : 0;
    Viewports[0].attributes[VP_HIDDEN_SURFACE] = k.shaded ? 1.0f : 0.0f;
    float settings[LEGEND_SETTINGS];
    Palette_rec *pal = nullptr;
    temperature_with_legend(!k.shaded, settings, &pal);
    if (HasFatalFailure()) return;
    int w = 0, h = 0;
    const std::vector<unsigned char> shown = qtest::model_window_redrawn(&w, &h);
    ASSERT_GT(w, 200);
    auto window_at = [&](int x, int y) { return &shown[3 * ((size_t)y * w + x)]; };
    const qtest::Pixels drawn = qtest::eps_page_of_window(dir->file(k.name), k.type, w, h);
    ASSERT_TRUE(drawn.ok());
    ASSERT_NEAR(drawn.w, w, 2);
    ASSERT_NEAR(drawn.h, h, 2);
    auto page_at = [&](int x, int y) {
      return drawn.at(std::min(drawn.w - 1, x), std::min(drawn.h - 1, std::max(0, h - 1 - y)));
    };
    const unsigned char *background = window_at(2, 2);
    // Layout and colours, away from every boundary: where the window's 5 x 5
    // neighbourhood is one colour, the page shows that colour there (within
    // a tolerance: the faces carry their corners' colours, without the
    // window's fringe bands).  Lines are thinner than any neighbourhood:
    // the page of lines shows the model's colours where the window does.
    const int tolerance = 40;
    int model = 0, compared = 0, layout_faults = 0, colour_faults = 0;
    int window_lines = 0, page_lines = 0;
    for (int y = 6; y < h - 6; y += 5)
      for (int x = 6; x < w - 6; x += 5) {
        const unsigned char *c = window_at(x, y);
        const bool is_model = channel_gap(c, background) > 30;
        if (!k.shaded) {
          if (x >= (int)(0.9f * w)) continue;
          window_lines += is_model;
          for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
              if (channel_gap(page_at(x + dx, y + dy), background) > 30) {
                page_lines += 1;
                dx = dy = 2;
              }
          continue;
        }
        bool uniform = true;
        for (int dy = -2; dy <= 2 && uniform; dy++)
          for (int dx = -2; dx <= 2 && uniform; dx++)
            uniform = channel_gap(window_at(x + dx, y + dy), c) <= 6;
        if (!uniform) continue;
        compared++;
        model += is_model && x < (int)(0.9f * w);
        const unsigned char *p = page_at(x, y);
        if ((channel_gap(p, background) > 30) != is_model) layout_faults++;
        if (channel_gap(p, c) > tolerance) colour_faults++;
      }
    if (k.shaded) {
      EXPECT_GT(model, 200) << "the model fills part of the window";
      EXPECT_LT(layout_faults, compared / 100 + 1) << "of " << compared;
      EXPECT_LT(colour_faults, compared / 50 + 1) << "of " << compared;
    } else {
      EXPECT_GT(window_lines, 20) << "the window shows the model's lines";
      EXPECT_GT(page_lines, window_lines / 2) << "the page shows them";
      EXPECT_LT(page_lines, 4 * window_lines + 20) << "and no faces";
    }

    // The legend's bar: each level's colour at the same place on the page.
    const int bar_x = (int)(0.96f * w) + (int)(0.03f * w) / 2, bar_y = (int)(0.06f * h);
    const int step = (int)(0.85f * h / (pal->levels - 1));
    for (int i = 1; i < pal->levels - 1; i++) {
      unsigned char want[3];
      for (int c = 0; c < 3; c++) want[c] = (unsigned char)std::lround(pal->colors[i][c] * 255);
      EXPECT_LE(channel_gap(window_at(bar_x, bar_y + i * step), want), 12) << "level " << i;
      EXPECT_LE(channel_gap(page_at(bar_x, bar_y + i * step), want), 24) << "level " << i;
    }
    if (const char *shots = getenv("QUIVANE_PLOT_SHOTS"))
      qtest::run_program({"/usr/bin/convert", dir->file(k.name) + ".png",
                          std::string(shots) + "/" + k.name + ".png"});
  }
}

}  // namespace
