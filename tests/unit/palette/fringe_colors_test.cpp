// Values to colours through a palette: continuous and banded classification
// under the three scales, the spreading of level values, a node's colour
// and texture index from a part's values, and the rebuild that follows a
// changed palette.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/anim_state.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "palette/fringe_colors.h"
#include "parts/attribute.h"
#include "test_parts.h"

namespace {

// Pure colours let a blend be read off channel by channel: half-way from blue to green is 0.5 in
// each of the two.
const float Blue[3] = {0, 0, 1}, Green[3] = {0, 1, 0}, Red[3] = {1, 0, 0}, Yellow[3] = {1, 1, 0};

// A palette of key made through the accessors with these levels.
void make_palette(int key, int type, int scale, const std::vector<float> &values,
                  const std::vector<const float *> &colors, int var_id = 0) {
  // A failure here leaves only this helper, not the test that called it. colors must hold at least
  // as many entries as values, since the loop below runs over the values alone.
  ASSERT_EQ(new_palette(key, 0, "v"), 1);
  int var_type = PAL_VAR_SCALAR, limit = 0, undef = 1, levels = (int)values.size();
  float w[3] = {0, 0, 0}, vals[PALETTE_LEVELS] = {0}, cols[PALETTE_LEVELS][3] = {{0}};
  for (int i = 0; i < levels; i++) {
    vals[i] = values[i];
    // The size is taken from the destination, three floats; colors[i] is a pointer, and its size
    // would be that of an address.
    memcpy(cols[i], colors[i], sizeof cols[i]);
  }
  ASSERT_EQ(palette(key, 0, 1, nullptr, &var_type, &var_id, &w[0], &w[1], &w[2], &type, &limit,
                    &scale, &undef, &levels, vals, cols, nullptr, nullptr),
            1);
}

class FringeColors : public testing::Test {
 protected:
  // The palettes are one global set, so a test may reuse keys 3 and 4 only after those of the test
  // before are gone.
  void SetUp() override { remove_all_palettes(); }
  void TearDown() override {
    remove_all_palettes();
    // Back to no flipbook and a load factor of -1, which counts as 1, so that values are not
    // scaled in later tests.
    Loading_flipbook = 0;
    Loading_load_factor = -1.0f;
    qtest::clear_parts();
  }
};

TEST_F(FringeColors, ContinuousAndBandedClassification) {
  make_palette(3, PAL_CONTINUOUS, PAL_LINEAR, {0, 10, 20}, {Blue, Green, Red});
  make_palette(4, PAL_BANDED, PAL_LINEAR, {0, 10, 20, 30}, {Blue, Green, Red, Yellow});
  struct Case {
    int key, mode;
    // A value exactly on a level belongs to the interval below it, hence 10 is interval 0 with
    // fraction 1. Outside the levels the fraction is 0.5 and the colour that of the nearest end,
    // so -3 and 5 share interval and fraction but not colour. The banded palette treats its first
    // and last bands as flat and open-ended: 20 and 1000 both give interval 2 and red, and yellow,
    // the top level's colour, never shows. Only the middle band is blended, 15 being half green
    // and half red.
    float value;
    float rgb[3];
    int interval;
    float fraction;
  } cases[] = {
      {3, 0, 5, {0, 0.5f, 0.5f}, 0, 0.5f},  {3, 0, 10, {0, 1, 0}, 0, 1.0f},
      {3, 0, 25, {1, 0, 0}, 2, 0.5f},       {3, 0, -3, {0, 0, 1}, 0, 0.5f},
      {3, 0, 15, {0.5f, 0.5f, 0}, 1, 0.5f}, {4, 1, 5, {0, 0, 1}, 0, 0.5f},
      {4, 1, -100, {0, 0, 1}, 0, 0.5f},     {4, 1, 15, {0.5f, 0.5f, 0}, 1, 0.5f},
      {4, 1, 20, {1, 0, 0}, 2, 0.5f},       {4, 1, 25, {1, 0, 0}, 2, 0.5f},
      {4, 1, 1000, {1, 0, 0}, 2, 0.5f},     {4, 1, 10, {0, 0, 1}, 0, 0.5f},
  };
  for (const Case &c : cases) {
    float rgb[3];
    // Results start at -7, which no case expects, so an output left unwritten fails.
    int interval = -7;
    float fraction = -7;
    false_color(c.key, 0, c.value, rgb, c.mode, &interval, &fraction);
    EXPECT_EQ(interval, c.interval) << c.key << " " << c.value;
    EXPECT_NEAR(fraction, c.fraction, 1e-6) << c.key << " " << c.value;
    for (int k = 0; k < 3; k++) EXPECT_NEAR(rgb[k], c.rgb[k], 1e-6) << c.key << " " << c.value;
  }
  // The flat colour of a band comes from the palette used last.
  float rgb[3], fraction;
  int interval;
  // banded_constant takes no key, so palette 4 is used once more right before it rather than
  // relying on the order of the table above. Band 2 then gives the colour of level 2, red.
  false_color(4, 0, 15, rgb, 1, &interval, &fraction);
  banded_constant(rgb, 2);
  EXPECT_EQ(rgb[0], 1.0f);
  EXPECT_EQ(rgb[1], 0.0f);
}

TEST_F(FringeColors, QuadraticAndLogarithmicFractions) {
  make_palette(3, PAL_CONTINUOUS, PAL_QUADRATIC, {0, 4, 16}, {Blue, Green, Red});
  // The lowest level is negative and has no logarithm. Adding 5 shifts it to 1, so the scale
  // starts at 0; the levels 5 and 95 become 10 and 100, one decade apart.
  make_palette(4, PAL_CONTINUOUS, PAL_LOGARITHMIC, {-4, 5, 95}, {Blue, Green, Red});
  struct Case {
    int key;
    float value, fraction;
    int interval;
  } cases[] = {
      {3, 1, 0.5f, 0},                       // (sqrt 1 - 0) / (sqrt 4 - 0)
      {3, 9, 0.5f, 1},                       // (3 - 2) / (4 - 2)
      {4, 0, (float)std::log10(5.0), 0},     // log10(x + 5): 0 at -4, 1 at 5
      {4, 45, (float)std::log10(5.0), 1},    // log10(50) between log10(10) and log10(100)
  };
  for (const Case &c : cases) {
    float rgb[3], fraction;
    int interval;
    false_color(c.key, 0, c.value, rgb, 0, &interval, &fraction);
    EXPECT_EQ(interval, c.interval) << c.key << " " << c.value;
    EXPECT_NEAR(fraction, c.fraction, 1e-5) << c.key << " " << c.value;
  }
}

TEST_F(FringeColors, NoPaletteGivesANeutralColourAndFreedRecordsAreNeverReached) {
  float rgb[3], fraction = -1;
  int interval = -1;
  // No palette has key 42. The results are still written, as interval 0, fraction 0 and a grey
  // with its three channels equal.
  false_color(42, 0, 3.0f, rgb, 0, &interval, &fraction);
  EXPECT_EQ(interval, 0);
  EXPECT_EQ(fraction, 0.0f);
  EXPECT_EQ(rgb[0], rgb[1]);
  EXPECT_EQ(rgb[1], rgb[2]);

  make_palette(3, PAL_CONTINUOUS, PAL_LINEAR, {0, 10, 20}, {Blue, Green, Red});
  // This lookup leaves palette 3 as the one used last, so deleting it has something to clear:
  // fringe_palette() would otherwise still point at the freed record.
  false_color(3, 0, 20, rgb, 0, &interval, &fraction);
  EXPECT_EQ(rgb[0], 1.0f);
  EXPECT_EQ(delete_palette(3, 0), 1);
  EXPECT_EQ(fringe_palette(), nullptr);
  // A new palette of the same key is looked up afresh.
  make_palette(3, PAL_CONTINUOUS, PAL_LINEAR, {0, 10, 20}, {Red, Green, Blue});
  // 20 is the top level, red in the deleted palette and blue in the new one, so a result kept from
  // the old one would show here.
  false_color(3, 0, 20, rgb, 0, &interval, &fraction);
  EXPECT_EQ(rgb[2], 1.0f);
}

TEST_F(FringeColors, InterpolateSpreadsByScale) {
  struct Case {
    // Levels count from 1 while the array counts from 0, so level n is v[n - 1]. The ends may come
    // in either order. The quadratic scale grows with the square of the distance from the lower
    // end: levels 3 to 6 from 10 to 19 give 10 + 9 x (k/3) squared, that is 10, 11, 14, 19. The
    // logarithmic one multiplies by a constant factor, ten in this case.
    int scale, first, last;
    float from, to;
    std::vector<float> want;  // levels first..last
  } cases[] = {
      {PAL_LINEAR, 1, 5, 0, 100, {0, 25, 50, 75, 100}},
      {PAL_LINEAR, 5, 1, 100, 0, {0, 25, 50, 75, 100}},
      {PAL_QUADRATIC, 1, 5, 0, 100, {0, 6.25f, 25, 56.25f, 100}},
      {PAL_LOGARITHMIC, 1, 5, 1, 10000, {1, 10, 100, 1000, 10000}},
      {PAL_QUADRATIC, 3, 6, 10, 19, {10, 11, 14, 19}},
  };
  for (const Case &c : cases) {
    float v[PALETTE_LEVELS];
    // A different marker in each slot lets the last loop find an entry written outside the asked
    // levels, or moved from another slot.
    for (int i = 0; i < PALETTE_LEVELS; i++) v[i] = -1000.0f - i;
    ASSERT_EQ(interpolate(c.scale, c.first, c.from, c.last, c.to, v), 1) << c.scale;
    const int lo = std::min(c.first, c.last);
    // The tolerance grows with the value, since 10000 in a float cannot be held as closely as 1;
    // the constant part serves the wanted 0.
    for (size_t k = 0; k < c.want.size(); k++)
      EXPECT_NEAR(v[lo - 1 + k], c.want[k], 1e-3f * std::fabs(c.want[k]) + 1e-4f)
          << "scale " << c.scale << " level " << lo + k;
    for (int i = 0; i < PALETTE_LEVELS; i++) {
      if (i < lo - 1 || i >= lo - 1 + (int)c.want.size()) {
        EXPECT_EQ(v[i], -1000.0f - i) << "level " << i + 1 << " left alone";
      }
    }
  }
  float v[PALETTE_LEVELS] = {0};
  // Refused in turn: one level given as both ends, an unknown scale, and a level number beyond the
  // table.
  EXPECT_EQ(interpolate(PAL_LINEAR, 3, 0, 3, 1, v), -1);
  EXPECT_EQ(interpolate(7, 1, 0, 5, 1, v), -1);
  EXPECT_EQ(interpolate(PAL_LINEAR, 1, 0, 22, 1, v), -1);
}

class NodeColours : public FringeColors {
 protected:
  void SetUp() override {
    FringeColors::SetUp();
    saved_undefined_ = Undefined;
    // Must come before the values below are filled in, because node 2 takes its value from this
    // global.
    Undefined = -1234.5f;
    qtest::fill_parts({{1, 0, 0, "face", -1, {}, false}});
    qtest::set_mesh(0, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{1, 2, 3}});
    resize_part_array(0, PA_SCALARS, 4, 0);
    const float values[3] = {8, Undefined, 25};
    // Written from slot 1 on, as nodes count from 1: node 1 has 8, node 2 is undefined and node 3
    // has 25, above the top level.
    memcpy(&parts[0]->scalars[0][1], values, sizeof values);
    make_palette(3, PAL_CONTINUOUS, PAL_LINEAR, {0, 4, 8, 12, 16}, {Blue, Green, Red, Yellow, Blue});
  }
  void TearDown() override {
    Undefined = saved_undefined_;
    FringeColors::TearDown();
  }
  float saved_undefined_;
};

TEST_F(NodeColours, UndefinedNodesAndTheFlipbookLoadFactor) {
  float rgb[3] = {-1, -1, -1}, value = 0;
  // The result tells whether the node has a value. For an undefined one it is 0, but callers still
  // find a colour in rgb, which the -1 start proves was written.
  EXPECT_EQ(node_fringe_color(0, 2, 0, 0, 0, 0, 0, 3, 0, 0, rgb, 0, &value), 0);
  EXPECT_GE(rgb[0], 0.0f) << "a colour is written all the same";

  EXPECT_EQ(node_fringe_color(0, 1, 0, 0, 0, 0, 0, 3, 0, 0, rgb, 0, &value), 1);
  EXPECT_EQ(value, 8.0f);
  EXPECT_EQ(rgb[0], 1.0f);
  Loading_flipbook = 1;
  // The node's value is scaled before it is looked up: 8 x 0.25 = 2, half-way between the levels 0
  // and 4, and value returns the scaled figure.
  Loading_load_factor = 0.25f;
  EXPECT_EQ(node_fringe_color(0, 1, 0, 0, 0, 0, 0, 3, 0, 0, rgb, 0, &value), 1);
  EXPECT_EQ(value, 2.0f);
  EXPECT_NEAR(rgb[1], 0.5f, 1e-6);  // half-way from blue to green
  // The flipbook is still loading here, so it is the -1 itself that must leave the value unscaled.
  Loading_load_factor = -1.0f;
  EXPECT_EQ(node_fringe_color(0, 1, 0, 0, 0, 0, 0, 3, 0, 0, rgb, 0, &value), 1);
  EXPECT_EQ(value, 8.0f) << "-1 counts as 1";
}

TEST_F(NodeColours, TextureIndexPerValue) {
  struct Case {
    int node;
    // 8 lies midway between the lowest level 0 and the highest 16, and its 128 is half of the 256
    // given above the top level.
    int coordinate;
  } cases[] = {{1, 128}, {3, 256}};  // 8: interval 1, fraction 1; 25: above the top level
  for (const Case &c : cases) {
    int coordinate = -1;
    node_fringe_texture(0, c.node, 0, 0, 0, 0, 0, 3, 0, 0, &coordinate);
    EXPECT_EQ(coordinate, c.coordinate) << c.node;
  }
}

// ---- rebuild after a palette change -------------------------------------------------

struct Rebuilds {
  // One global record, because the rebuild calls are plain functions with no argument through
  // which a test could pass its own.
  std::vector<int> parts, solids, arrows, contours;
  int redraws = 0;
} Seen;
void seen_part(int n) { Seen.parts.push_back(n); }
void seen_solid(int n) { Seen.solids.push_back(n); }
void seen_arrow(int i, int a, int b, int) {
  EXPECT_EQ(a, b);
  Seen.arrows.push_back(i);
}
void seen_contour(int i) { Seen.contours.push_back(i); }
void seen_redraw() { Seen.redraws++; }
// The calls are matched by position, so their order here must follow the fields of the record.
const Fringe_rebuild_calls_rec Watch = {seen_part, seen_solid, seen_arrow, seen_contour,
                                        seen_redraw};

class PaletteRebuild : public FringeColors {
 protected:
  void SetUp() override {
    FringeColors::SetUp();
    // Cleared for each test, since the vectors only grow and would still hold what an earlier test
    // saw.
    Seen = Rebuilds();
    fringe_rebuild_calls(&Watch);
    saved_fringt_ = Fringt;
    saved_legenf_ = Legenf;
    Fringt = Legenf = 1;
    make_palette(3, PAL_CONTINUOUS, PAL_LINEAR, {0, 10}, {Blue, Red}, 7);
    make_palette(4, PAL_CONTINUOUS, PAL_LINEAR, {0, 10}, {Blue, Red}, 8);
    // 1 coloured, 2 coloured and shaded, 3 coloured but hidden, 4 an arrow,
    // 5 a contour of variable 7 coloured by another palette, 6 coloured by
    // palette 4, 7 not loaded, 8 a group.
    qtest::fill_parts({{1, 0, 0, "a", -1, {}, false},
                       {2, 0, 0, "b", -1, {}, false},
                       {3, 0, 0, "c", -1, {}, false},
                       {4, 0, 8, "d", -1, {}, false},
                       {5, 0, 2, "e", -1, {}, false},
                       {6, 0, 0, "f", -1, {}, false},
                       {7, 0, 0, "g", -1, {}, false},
                       {8, 0, 0, "h", -1, {}, true}});
    for (int i = 0; i < Num_p_loaded; i++) {
      float *a = parts[i]->attributes;
      a[SLOT_COLORBY_PALETTE] = 3;
      a[SLOT_COLORBY_SUBPALETTE] = 0;
      a[SLOT_VISIBLE] = 1;
      a[SLOT_ELT_REP] = 0;
    }
    // Part 2 has a solid already built, so it should get a solid rebuild besides the ordinary one;
    // part 1 has none.
    parts[1]->solid_built = 1;
    // Hidden but with a solid built, so both of its pending marks can be checked.
    parts[2]->attributes[SLOT_VISIBLE] = 0;
    parts[2]->solid_built = 1;
    // Part 5 is coloured by palette 4, yet it was created from variable 7, to which palette 3
    // belongs. A change of palette 3 must therefore still reach it, as a contour and not as a
    // coloured part.
    parts[4]->attributes[SLOT_COLORBY_PALETTE] = 4;
    parts[4]->attributes[SLOT_CREATE_VARIABLE] = 7;
    parts[5]->attributes[SLOT_COLORBY_PALETTE] = 4;
    parts[6]->attributes[SLOT_ELT_REP] = ELT_REP_NOT_LOADED;
  }
  void TearDown() override {
    // Taken out before the base class clears the parts, so nothing done there is reported to these
    // functions.
    fringe_rebuild_calls(nullptr);
    Fringt = saved_fringt_;
    Legenf = saved_legenf_;
    FringeColors::TearDown();
  }
  int saved_fringt_, saved_legenf_;
};

TEST_F(PaletteRebuild, RebuildsWhatThePaletteColoursAndMarksTheHidden) {
  update_new_function(3, 0);
  // The part and solid calls receive part numbers, counted from 1, whereas the arrow and contour
  // calls receive indices from 0: 3 and 4 below are parts 4 and 5. Parts 6, 7 and 8 appear in no
  // list, being coloured by another palette, not loaded, and a group.
  EXPECT_EQ(Seen.parts, (std::vector<int>{1, 2}));
  EXPECT_EQ(Seen.solids, (std::vector<int>{2}));
  EXPECT_EQ(Seen.arrows, (std::vector<int>{3}));
  EXPECT_EQ(Seen.contours, (std::vector<int>{4}));
  // Four parts are rebuilt, yet the screen is redrawn once.
  EXPECT_EQ(Seen.redraws, 1);
  // A hidden part is not rebuilt at once; it is only marked, for its lines and for its solid.
  EXPECT_EQ(parts[2]->line_rebuild_pending, 1);
  EXPECT_EQ(parts[2]->solid_rebuild_pending, 1);
}

TEST_F(PaletteRebuild, AShownLegendAloneRedrawsAndFringesOffDoNothing) {
  // Palette 4 then colours no part, and no part is created from its variable 8, which leaves the
  // legend as the one possible reason to redraw.
  for (int i = 0; i < Num_p_loaded; i++) parts[i]->attributes[SLOT_COLORBY_PALETTE] = 0;
  update_new_function(4, 0);
  EXPECT_EQ(Seen.redraws, 0) << "nothing coloured, legend hidden";
  float s[LEGEND_SETTINGS];
  // With a last argument of 0 the settings are read, with 1 they are written. Reading them first
  // keeps the others as they were while one is changed.
  ASSERT_EQ(palette_attributes(4, 0, s, nullptr, nullptr, 0), 1);
  s[LGND_VISIBLE] = 1;
  ASSERT_EQ(palette_attributes(4, 0, s, nullptr, nullptr, 1), 1);
  update_new_function(4, 0);
  EXPECT_EQ(Seen.redraws, 1);
  Fringt = 0;
  // This gives the update a coloured part as well as a shown legend, so it is the switch alone
  // that stops it; the redraw count stays at 1 from before.
  parts[0]->attributes[SLOT_COLORBY_PALETTE] = 4;
  update_new_function(4, 0);
  EXPECT_TRUE(Seen.parts.empty());
  EXPECT_EQ(Seen.redraws, 1);
}

}  // namespace
