// A triangle cut into flat band polygons under a banded palette, recorded
// into the part's solid object: each band's polygon lies within its band's
// values, takes its band's colour (or the part colour, or nothing, at the
// limits), and the bands together cover the triangle.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "model/palette.h"
#include "model/part_attr.h"
#include "palette/fringe_colors.h"
#include "parts/attribute.h"
#include "recorded_stream.h"
#include "render/disobj.h"
#include "render/display_list.h"
#include "test_parts.h"

namespace {

using qtest::Record;

// Five levels bound four bands, and band k is flat in the colour of level k, its lower border.
// Red, the fifth colour, is therefore no band's colour in these tests.
const float Level_colors[5][3] = {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
const float Part_rgb[3] = {0.25f, 0.5f, 0.75f};

// The triangle (0,0,0) (10,0,0) (0,10,0): corner a, corner b and the centre.
const float Corners[3][3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};

struct Polygon {
  uint32_t colour;                           // the colour in force at its last point
  std::vector<std::array<float, 3>> points;
  std::vector<uint32_t> point_colours;       // the colour in force at each point
  int normals = 0;                           // normal records inside it
};

// Replays the records while tracking the colour in force. That colour is kept across polygons, so
// one recorded ahead of DL_BEGIN counts for the polygon that follows, just as one recorded between
// its points does. Points and normals outside a DL_BEGIN and DL_END pair are skipped.
std::vector<Polygon> polygons(const std::vector<Record> &records) {
  std::vector<Polygon> out;
  uint32_t colour = 0;
  bool open = false;
  for (const Record &r : records) {
    if (r.op == DL_COLOR4) colour = r.words[0];
    if (r.op == DL_BEGIN) {
      // Not fatal: a primitive of another kind fails the test but is still collected, so the later
      // checks have something to report on.
      EXPECT_EQ(r.words[0], (uint32_t)GL_POLYGON);
      out.push_back({colour, {}, {}, 0});
      open = true;
    }
    if (r.op == DL_COLOR4 && open) out.back().colour = colour;
    if (r.op == DL_NORMAL && open) out.back().normals++;
    if (r.op == DL_VERTEX && open) {
      out.back().points.push_back(
          {qtest::as_float(r.words[0]), qtest::as_float(r.words[1]), qtest::as_float(r.words[2])});
      out.back().point_colours.push_back(colour);
    }
    if (r.op == DL_END) open = false;
  }
  return out;
}

// Shoelace formula in x and y; z may be left out since the triangle lies at z = 0. The modulo
// closes the outline, and the absolute value makes the winding direction irrelevant. For the whole
// triangle the sum is 0 + 100 + 0, halved to 50, the area the bands must add up to. A point listed
// twice in a row adds nothing.
double area(const Polygon &p) {
  double a = 0;
  for (size_t k = 0; k < p.points.size(); k++) {
    const auto &u = p.points[k], &v = p.points[(k + 1) % p.points.size()];
    a += (double)u[0] * v[1] - (double)v[0] * u[1];
  }
  return std::fabs(a) / 2;
}

class BandSplit : public testing::Test {
 protected:
  void SetUp() override {
    remove_all_palettes();
    qtest::fill_parts({{1, 0, 0, "face", -1, {}, false}});
    qtest::set_mesh(0, {0, 0, 0, 10, 0, 0, 0, 10, 0}, {{1, 2, 3}});
    // Full opaqueness matches the alpha of 1 in the colour words the tests expect.
    parts[0]->attributes[SLOT_OPAQUENESS] = 1.0f;
    ASSERT_EQ(new_palette(3, 0, "t"), 1);
    // The accessor takes these settings by address, so each needs a variable of its own, constants
    // included.
    int var_type = PAL_VAR_SCALAR, var_id = 0, type = PAL_BANDED, limit = 0, scale = PAL_LINEAR,
        undef = 1, levels = 5;
    float w[3] = {0, 0, 0}, values[PALETTE_LEVELS] = {0, 5, 10, 15, 20},
          colors[PALETTE_LEVELS][3];
    memcpy(colors, Level_colors, sizeof Level_colors);
    ASSERT_EQ(palette(3, 0, 1, nullptr, &var_type, &var_id, &w[0], &w[1], &w[2], &type, &limit,
                      &scale, &undef, &levels, values, colors, nullptr, nullptr),
              1);
    Quivane_display_list = 1;
    Software_light = 0;
  }
  void TearDown() override {
    // These switches are globals that outlive the fixture; left on, they would carry recording or
    // lighting into the tests run afterwards.
    Quivane_display_list = 0;
    Compile_Quivane_display_list = 0;
    Software_light = 0;
    remove_all_palettes();
    qtest::clear_parts();
  }
  // A banded palette of key at these levels (the level colours) and scale.
  static void banded(int key, int scale, const std::vector<float> &at) {
    // A fatal assertion leaves only this helper, which must return void for it; the calling test
    // carries on.
    ASSERT_EQ(new_palette(key, 0, "t"), 1);
    int var_type = PAL_VAR_SCALAR, var_id = 0, type = PAL_BANDED, limit = 0, undef = 1,
        levels = (int)at.size();
    float w[3] = {0, 0, 0}, values[PALETTE_LEVELS] = {0}, colors[PALETTE_LEVELS][3];
    // No bound is checked here: at must hold no more than PALETTE_LEVELS values, and no more than
    // five if each level is to get a colour.
    for (int i = 0; i < levels; i++) values[i] = at[i];
    memcpy(colors, Level_colors, sizeof Level_colors);
    ASSERT_EQ(palette(key, 0, 1, nullptr, &var_type, &var_id, &w[0], &w[1], &w[2], &type, &limit,
                      &scale, &undef, &levels, values, colors, nullptr, nullptr),
              1);
  }
  // Records the triangle with corner values a, b and centre value c; its
  // polygons, the vertex count added into *count.
  std::vector<Polygon> split(float a, float b, float c, int limit, int *count, float lit = 1,
                             float shine = 0, int key = 3) {
    // Nodes count from 1, so three of them need four slots. Only the values of corners a and b go
    // through the part; the centre's value and position are handed straight to the call below.
    resize_part_array(0, PA_SCALARS, 4, 0);
    parts[0]->scalars[0][1] = a;
    parts[0]->scalars[0][2] = b;
    const float normals[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const float diffuse[3] = {lit, lit, lit}, specular[3] = {shine, shine, shine};
    // Opening and closing must bracket the call for its polygons to land in the solid object
    // decoded afterwards. The tests call split in loops and expect only the latest polygons, so
    // opening has to start the object afresh.
    display_object_open(0, 1);
    fringe_poly_banded(0, 0, key, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, Corners[2], c, nullptr, -1,
                       normals, 0, 5, limit, Part_rgb, Corners, diffuse, specular, count);
    display_object_close(0, 1);
    return polygons(qtest::decode(parts[0]->solid_object));
  }
};

TEST_F(BandSplit, ATriangleAcrossFourBands) {
  struct Case {
    const char *what;
    int limit;
    std::vector<int> bands;  // bands drawn, in order
    std::vector<bool> part_colour;
  } cases[] = {
      {"every band", PAL_LIMIT_NO, {0, 1, 2, 3}, {false, false, false, false}},
      {"limits by part colour", PAL_LIMIT_PART_COLOR, {0, 1, 2, 3}, {true, false, false, true}},
      {"limits invisible", PAL_LIMIT_INVISIBLE, {1, 2}, {false, false}},
  };
  // The field is drawn linearly: value = x + 2 y over the triangle.
  const float lo[4] = {0, 5, 10, 15}, hi[4] = {5, 10, 15, 20};
  // Band 1 has four distinct corners, (5,0), (10,0), (0,5) and (0,2.5). The fifth point is corner
  // b again: a level met at the end of an edge counts as an edge point, and two edges meet there.
  // Band 2 shares that corner and gets five points likewise.
  const int points[4] = {3, 5, 5, 3};  // the value 10 at corner b lies on two bands' borders
  for (const Case &c : cases) {
    // Starting at 7 tells adding to the counter apart from overwriting it.
    int count = 7;
    std::vector<Polygon> got = split(0, 10, 20, c.limit, &count);
    // Fatal, because k indexes the case's lists below and a surplus polygon would run past their
    // ends.
    ASSERT_EQ(got.size(), c.bands.size()) << c.what;
    int vertices = 0;
    double covered = 0;
    for (size_t k = 0; k < got.size(); k++) {
      const int b = c.bands[k];
      EXPECT_EQ(got[k].points.size(), (size_t)points[b]) << c.what << " band " << b;
      vertices += (int)got[k].points.size();
      covered += area(got[k]);
      const float *rgb = c.part_colour[k] ? Part_rgb : Level_colors[b];
      EXPECT_EQ(got[k].colour, display_list_color_word(rgb[0], rgb[1], rgb[2], 1.0f))
          << c.what << " band " << b;
      for (const auto &p : got[k].points) {
        const float v = p[0] + 2 * p[1];
        EXPECT_GE(v, lo[b] - 1e-4f) << c.what << " band " << b;
        EXPECT_LE(v, hi[b] + 1e-4f) << c.what << " band " << b;
      }
    }
    EXPECT_EQ(count, 7 + vertices) << c.what;
    // With the limits invisible the two outer bands, 6.25 each, are missing and only 37.5 is
    // covered, so the full area is checked for the other cases alone.
    if (c.limit != PAL_LIMIT_INVISIBLE) {
      EXPECT_NEAR(covered, 50.0, 1e-3) << c.what;
    }
  }
}

TEST_F(BandSplit, FewBandsOrNone) {
  struct Case {
    const char *what;
    // With values 0, 10, 10 the field is x + y. Band 0 is a triangle and band 1 a four-sided strip
    // ending on the edge from b to the centre. Band 2 starts at 10 and touches just that edge, so
    // it must not add a polygon without area.
    float a, b, c;
    int limit;
    std::vector<size_t> points;  // of each polygon drawn
  } cases[] = {
      {"one band: the triangle itself", 6, 7, 9, PAL_LIMIT_NO, {3}},
      {"below the second level, limits invisible", 1, 2, 4, PAL_LIMIT_INVISIBLE, {}},
      {"a band met along one edge only", 0, 10, 10, PAL_LIMIT_NO, {3, 4}},
  };
  for (const Case &c : cases) {
    int count = 0;
    std::vector<Polygon> got = split(c.a, c.b, c.c, c.limit, &count);
    ASSERT_EQ(got.size(), c.points.size()) << c.what;
    int vertices = 0;
    double covered = 0;
    for (size_t k = 0; k < got.size(); k++) {
      EXPECT_EQ(got[k].points.size(), c.points[k]) << c.what;
      vertices += (int)got[k].points.size();
      covered += area(got[k]);
    }
    EXPECT_EQ(count, vertices) << c.what;
    if (!got.empty()) {
      EXPECT_NEAR(covered, 50.0, 1e-3) << c.what;
    }
  }
  int count = 0;
  // All three values lie between the levels 5 and 10, so a single band is drawn.
  std::vector<Polygon> one = split(6, 7, 9, PAL_LIMIT_NO, &count);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].colour, display_list_color_word(0, 1, 1, 1)) << "band 1's colour";
}

TEST_F(BandSplit, EdgePointsAtEachLevelCrossed) {
  struct Case {
    // An edge point's level is the index of the level below it plus the fraction of the way to the
    // next: 6 between 5 and 10 gives 1.2. The outermost bands read a flat half instead, so 0 gives
    // 0.5 and 20 gives 3.5. param is the fraction of the way from start to end, so on the edge
    // from 20 to 0 the level 15 lies at 0.25.
    float start, end;
    std::vector<float> level, param;
  } cases[] = {
      {0, 10, {0.5f, 1, 2}, {0, 0.5f, 1}},
      {20, 0, {3.5f, 3, 2, 1, 0.5f}, {0, 0.25f, 0.5f, 0.75f, 1}},
      {6, 7, {1.2f, 1.4f}, {0, 1}},
  };
  for (const Case &c : cases) {
    float level[FRINGE_EDGE_POINTS], param[FRINGE_EDGE_POINTS];
    int n = -1;
    // The number of points comes back twice, as the result and through n; the -1 shows whether n
    // was written.
    EXPECT_EQ(fringe_poly_banded_edge(3, 0, c.start, c.end, &n, level, param), (int)c.level.size());
    ASSERT_EQ(n, (int)c.level.size()) << c.start << "->" << c.end;
    for (int k = 0; k < n; k++) {
      EXPECT_NEAR(level[k], c.level[k], 1e-5) << c.start << "->" << c.end << " " << k;
      EXPECT_NEAR(param[k], c.param[k], 1e-5) << c.start << "->" << c.end << " " << k;
    }
  }
}

TEST_F(BandSplit, CrossingsLieOnTheDrawnLineUnderEveryScale) {
  // Values of either sign and 0 itself: the crossing is where the straight
  // line between the edge's values meets the level, whatever the scale.
  banded(5, PAL_QUADRATIC, {-10, -5, 0, 5, 10});
  // The lowest level is 0, which has no logarithm, so a crossing worked out on the scale itself
  // could not be finite.
  banded(6, PAL_LOGARITHMIC, {0, 1, 10, 100, 1000});
  struct Case {
    int key;
    // On the edge from 0 to 1000 the levels 1, 10 and 100 are met at 0.001, 0.01 and 0.1, their
    // plain share of the length. On the scale they would be evenly spread.
    float start, end;
    std::vector<float> param;
  } cases[] = {
      {5, -10, 10, {0, 0.25f, 0.5f, 0.75f, 1}},
      {5, 0, 10, {0, 0, 0.5f, 1}},  // 0 lies on a level: a crossing at the start
      {6, 0, 1000, {0, 0.001f, 0.01f, 0.1f, 1}},
  };
  for (const Case &c : cases) {
    float level[FRINGE_EDGE_POINTS], param[FRINGE_EDGE_POINTS];
    int n = 0;
    fringe_poly_banded_edge(c.key, 0, c.start, c.end, &n, level, param);
    ASSERT_EQ(n, (int)c.param.size()) << c.key << " " << c.start << "->" << c.end;
    for (int k = 0; k < n; k++) {
      ASSERT_TRUE(std::isfinite(param[k]));
      EXPECT_NEAR(param[k], c.param[k], 1e-5) << c.key << " " << c.start << "->" << c.end;
    }
  }
  int count = 0;
  // Here the values run to 20, past the palette's top level of 10; the last band has to take in
  // the excess for the area to stay 50.
  std::vector<Polygon> got = split(0, 10, 20, PAL_LIMIT_NO, &count, 1, 0, 5);
  double covered = 0;
  for (const Polygon &p : got) covered += area(p);
  EXPECT_NEAR(covered, 50.0, 1e-3) << "the bands still cover the triangle";
}

TEST_F(BandSplit, StaticLightingLightsEachPointAndRecordsNoNormals) {
  // Colours are now lit as they are recorded, so diffuse and specular reach the colour words
  // themselves.
  Software_light = 1;
  struct Case {
    // Without specular the colour is just halved. With 0.2 of it, green and blue become 0.2 + 0.8
    // x 0.5 = 0.6, while red, 0 in the band's colour, keeps the bare 0.2.
    float diffuse, specular;
    float rgb[3];  // band 1 (0, 1, 1) lit
  } cases[] = {
      {0.5f, 0, {0, 0.5f, 0.5f}},
      {0.5f, 0.2f, {0.2f, 0.6f, 0.6f}},  // 0.2 + (1 - 0.2) / 1 x 0.5 x colour
  };
  for (const Case &c : cases) {
    int count = 0;
    std::vector<Polygon> got = split(6, 7, 9, PAL_LIMIT_NO, &count, c.diffuse, c.specular);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].normals, 0);
    // One expected word serves every point because the three corners are given the same normal and
    // the same light.
    for (uint32_t word : got[0].point_colours)
      EXPECT_EQ(word, display_list_color_word(c.rgb[0], c.rgb[1], c.rgb[2], 1)) << c.specular;
  }
}

}  // namespace
