// Background arithmetic without a display: blend sampling, the inherit
// rebuild, the contrast colour and the "background_view" archive section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/screen.h"
#include "harness.h"
#include "render/display.h"
#include "base/bkup_section.h"
#include "base/alloc_gate.h"
#include "view/viewport_background.h"
#include "view/viewport_images.h"
#include "view/viewports.h"

namespace {

// One blend level: a colour with components from 0 to 1 and the height at which it is reached, 0
// at the bottom and 1 at the top.
struct Level {
  float r, g, b, position;
};

// Gives viewport v a blended background of the levels.
void blend(int v, const std::vector<Level> &levels) {
  // Colours are packed three slots to a level and positions lie in a run of their own, so level i
  // uses VP_BLEND_RGB + 3 * i and VP_BLEND_POSITION + i.
  float *a = Viewports[v].attributes;
  a[VP_BACKGROUND_TYPE] = 3;
  a[VP_BLEND_LEVELS] = (float)levels.size();
  for (size_t i = 0; i < levels.size(); i++) {
    a[VP_BLEND_RGB + 3 * i] = levels[i].r;
    a[VP_BLEND_RGB + 3 * i + 1] = levels[i].g;
    a[VP_BLEND_RGB + 3 * i + 2] = levels[i].b;
    a[VP_BLEND_POSITION + i] = levels[i].position;
  }
}

// Samples viewport v's blend at height t. The outputs start at -1, which is no colour, so a result
// of -1 shows that get_b_color wrote nothing.
std::vector<float> color_at(int v, float t) {
  int saved = Viewport_current;
  Viewport_current = v;
  float r = -1, g = -1, b = -1;
  get_b_color(t, &r, &g, &b);
  Viewport_current = saved;
  return {r, g, b};
}

// Here k counts from 0, unlike the edit level of the panel.
std::vector<float> level(int v, int k) {
  const float *a = &Viewports[v].attributes[VP_BLEND_RGB + 3 * k];
  return {a[0], a[1], a[2]};
}

// Each test starts with a window of 400 by 300 and a main viewport blended from black through red
// to white; the expected numbers below are worked out from those three levels.
class ViewportBackground : public testing::Test {
 protected:
  void SetUp() override {
    int x0 = 0, x1 = 399, y0 = 0, y1 = 299;
    grasal(&x0, &x1, &y0, &y1, 0, 1);
    global_init_viewports();
    // Black at 0, red at 0.5, white at 1.
    blend(0, {{0, 0, 0, 0}, {1, 0, 0, 0.5f}, {1, 1, 1, 1}});
  }
};

TEST_F(ViewportBackground, BlendIsSampledInTheFirstBandThatHoldsTheHeight) {
  // Between two levels the colour is linear: 0.25 is halfway from black at 0 to red at 0.5, giving
  // 0.5 red. Heights outside 0 to 1 take the nearest end colour.
  struct {
    float t;
    std::vector<float> rgb;
  } cases[] = {
      {-0.5f, {0, 0, 0}}, {0.0f, {0, 0, 0}},     {0.25f, {0.5f, 0, 0}},
      {0.5f, {1, 0, 0}},  {0.75f, {1, 0.5f, 0.5f}}, {1.0f, {1, 1, 1}},
      {3.0f, {1, 1, 1}},
  };
  for (const auto &c : cases) EXPECT_EQ(color_at(0, c.t), c.rgb) << c.t;
  // Positions out of order: no band holds the height, the outputs stay.
  Viewports[0].attributes[VP_BLEND_POSITION + 1] = 0.8f;
  // The bands now run from 0 to 0.8 and from 0.8 to 0.6, and neither holds 0.9.
  Viewports[0].attributes[VP_BLEND_POSITION + 2] = 0.6f;
  EXPECT_EQ(color_at(0, 0.9f), (std::vector<float>{-1, -1, -1}));
}

TEST_F(ViewportBackground, InheritRebuildsTheMainBlendOverTheViewportsHeights) {
  // The viewport's ends are sampled from the main blend and the levels between them are rescaled.
  // For heights 0.25 to 0.75, red at 0.5 moves to (0.5 - 0.25) / 0.5 = 0.5. For 0.1 to 0.3 the
  // ends are 0.1 / 0.5 = 0.2 and 0.3 / 0.5 = 0.6 red. A main level exactly at the top gives one
  // level, not two.
  struct {
    const char *name;
    float y0, height;
    std::vector<std::vector<float>> colors;
    std::vector<float> positions;
  } cases[] = {
      {"across the red level", 0.25f, 0.5f, {{0.5f, 0, 0}, {1, 0, 0}, {1, 0.5f, 0.5f}}, {0, 0.5f, 1}},
      {"inside one band", 0.1f, 0.2f, {{0.2f, 0, 0}, {0.6f, 0, 0}}, {0, 1}},
      {"ending on the red level", 0.0f, 0.5f, {{0, 0, 0}, {1, 0, 0}}, {0, 1}},
  };
  for (const auto &c : cases) {
    float *a = Viewports[1].attributes;
    a[VP_ORIGIN_Y] = c.y0;
    a[VP_HEIGHT] = c.height;
    inherit_blend_from_main(1);
    ASSERT_EQ(a[VP_BLEND_LEVELS], (float)c.colors.size()) << c.name;
    for (size_t k = 0; k < c.colors.size(); k++) {
      // The colours are interpolated in float, so they are compared with a tolerance.
      for (int i = 0; i < 3; i++)
        EXPECT_NEAR(level(1, (int)k)[i], c.colors[k][i], 1e-6) << c.name << " level " << k;
      EXPECT_FLOAT_EQ(a[VP_BLEND_POSITION + k], c.positions[k]) << c.name << " level " << k;
    }
  }
}

TEST_F(ViewportBackground, InheritKeepsAtMostFiveLevelsForAViewportReachingAboveTheWindow) {
  // The viewport spans 0.1 to 1.6, which takes in four main levels. With its own bottom and top
  // that would make six, one more than a viewport holds.
  blend(0, {{0, 0, 0, 0}, {1, 0, 0, 0.2f}, {0, 1, 0, 0.4f}, {0, 0, 1, 0.6f}, {1, 1, 1, 1}});
  float *a = Viewports[1].attributes;
  a[VP_ORIGIN_Y] = 0.1f;
  a[VP_HEIGHT] = 1.5f;
  // The blend positions fill slots 27 to 31, so a sixth would land on this one. It is set
  // beforehand so that such a write would show.
  a[VP_VISIBLE] = 1.0f;
  inherit_blend_from_main(1);
  EXPECT_EQ(a[VP_BLEND_LEVELS], 5.0f);
  EXPECT_EQ(a[VP_VISIBLE], 1.0f);  // slot 32 is not a blend slot
  EXPECT_EQ(a[VP_BLEND_POSITION + 4], 1.0f);
  EXPECT_EQ(level(1, 4), (std::vector<float>{1, 1, 1}));  // the main colour at the top
}

// The contrast is 0 or 1 in the components checked. Exactly half grey already counts as bright,
// one strong component such as 0.9 red does not, and an even blend from black to white is treated
// like half grey.
TEST_F(ViewportBackground, ContrastIsWhiteOnDarkAndBlackFromHalfGrey) {
  struct {
    const char *name;
    std::vector<Level> blend_levels;  // empty: constant colour below
    float rgb[3];
    float expected;
  } cases[] = {
      {"black", {}, {0, 0, 0}, 1},
      {"white", {}, {1, 1, 1}, 0},
      {"half grey", {}, {0.5f, 0.5f, 0.5f}, 0},
      {"dark red", {}, {0.9f, 0, 0}, 1},
      {"black to white", {{0, 0, 0, 0}, {1, 1, 1, 1}}, {0, 0, 0}, 0},
      {"start-up blue blend", {{0, 0, 0, 0}, {0, 0, 0.3f, 0.5f}, {0, 0, 0.6f, 1}}, {0, 0, 0}, 1},
  };
  for (const auto &c : cases) {
    float *a = Viewports[0].attributes;
    if (c.blend_levels.empty()) {
      a[VP_BACKGROUND_TYPE] = 2;
      memcpy(&a[VP_CONSTANT_RGB], c.rgb, sizeof c.rgb);
    } else {
      blend(0, c.blend_levels);
    }
    // The attributes were written directly, which leaves the stored contrast colour as it was
    // until it is recomputed.
    recompute_contrast_color();
    float got[3];
    get_contrast_color(got);
    EXPECT_EQ(got[0], c.expected) << c.name;
    EXPECT_EQ(got[2], c.expected) << c.name;
  }
  // Another viewport's background leaves it alone.
  float before[3], after[3];
  // The last case left a dark main viewport, so the contrast is 1 here. White in viewport 1 would
  // turn it to 0 if that viewport counted.
  get_contrast_color(before);
  float a[VIEWPORT_ATTRS];
  char name[VIEWPORT_NAME_TEXT];
  // Reads the whole record first, so that the store below changes nothing but the constant colour.
  viewport_attributes(1, a, name, 0, 0);
  a[VP_CONSTANT_RGB] = a[VP_CONSTANT_RGB + 1] = a[VP_CONSTANT_RGB + 2] = 1.0f;
  viewport_attributes(1, a, name, 0, 1);
  get_contrast_color(after);
  EXPECT_EQ(before[0], after[0]);
}

TEST_F(ViewportBackground, EditLevelOfTheMainViewportWhenNoneIsSelected) {
  for (Viewport_rec &vp : Viewports) vp.selected = 0;
  int level = 3;
  background_level(&level, 1);
  // The level is given from 1 and stored from 0, so 3 becomes 2.
  EXPECT_EQ(Viewports[0].blend_edit_level, 2);
  level = 4;  // more than the main viewport's three levels
  background_level(&level, 1);
  // Cleared before the read, so that the 3 must come from the stored level.
  level = 0;
  background_level(&level, 0);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(return_current_background_type(), 3);
}

TEST_F(ViewportBackground, ArchiveSectionIsTheVersionWordAlone) {
  qtest::TempDir dir("qbg");
  std::string path = dir.file("bg.arc");
  FILE *fp = fopen(path.c_str(), "wb");
  ASSERT_TRUE(fp);
  EXPECT_EQ(background_bkup(fp, BKUP_SAVE), 1);
  fclose(fp);
  // The length is given because the text holds zero bytes, at which a plain C string would end.
  EXPECT_EQ(qtest::read_file(path), std::string("\x41\x20\x00\x00", 4));

  // Restoring recomputes the contrast from the main viewport.
  float *a = Viewports[0].attributes;
  a[VP_BACKGROUND_TYPE] = 2;
  a[VP_CONSTANT_RGB] = a[VP_CONSTANT_RGB + 1] = a[VP_CONSTANT_RGB + 2] = 1.0f;
  // Set to the opposite of what a white background gives, so that the restore has something to
  // change.
  Contrast_color[0] = 1.0f;
  fp = fopen(path.c_str(), "rb");
  EXPECT_EQ(background_bkup(fp, BKUP_RESTORE), 1);
  EXPECT_EQ(Contrast_color[0], 0.0f);
  testing::internal::CaptureStderr();
  EXPECT_EQ(background_bkup(fp, BKUP_RESTORE), -1);  // nothing left to read
  EXPECT_NE(testing::internal::GetCapturedStderr().find("background_bkup:"), std::string::npos);
  fclose(fp);
  // Operation 5 returns 1 with a null file, so it does its work without the stream.
  EXPECT_EQ(background_bkup(nullptr, 5), 1);
}

// The window picture's buffer could not be had: reported once, never
// tried again, and left null.
TEST(ViewportImages, AFailedAllocationIsReportedOnceAndLeavesTheBufferNull) {
  // The buffer and its size are globals shared with other tests. Both are put aside here and put
  // back together at the end.
  unsigned char *kept = Parray;
  long kept_size = Parray_size;
  Parray = nullptr;
  Parray_size = 0;
  // With 0 the next allocation fails; -1 further down ends that, before the checks, so that
  // nothing after them is affected.
  alloc_gate_fail_after(0);
  testing::internal::CaptureStderr();
  check_size_parray();
  check_size_parray();
  std::string err = testing::internal::GetCapturedStderr();
  alloc_gate_fail_after(-1);
  EXPECT_EQ(Parray, nullptr);
  // The size is set although there is no buffer, so a positive Parray_size does not prove that
  // Parray can be used.
  EXPECT_GT(Parray_size, 0);
  EXPECT_EQ(qtest::count_of(err, "Parray:  Memory(d1calloc) allocation failed."), 1) << err;
  EXPECT_NE(err.find("E> At Line"), std::string::npos);
  Parray = kept;
  Parray_size = kept_size;
}

// Without a screen to size it, the buffer has the window's size and grows
// with a larger window, so a picture of that window is still saved.
TEST(ViewportImages, WithoutAScreenTheBufferGrowsWithTheWindow) {
  unsigned char *kept = Parray;
  long kept_size = Parray_size;
  int kx0, kx1, ky0, ky1;
  // A last argument of 0 reads the window limits, kept here for the end of the test.
  grasal(&kx0, &kx1, &ky0, &ky1, 0, 0);
  Parray = nullptr;
  Parray_size = 0;
  // A smaller window keeps the larger buffer.
  const struct {
    // Four bytes a pixel: 400 for a side of 10 and 3600 for 30. The side of 20 needs 1600 but
    // keeps the 3600.
    int side;
    long bytes;
  } cases[] = {{10, 4L * 10 * 10}, {30, 4L * 30 * 30}, {20, 4L * 30 * 30}};
  for (const auto &c : cases) {
    int x0 = 0, x1 = c.side - 1, y0 = 0, y1 = c.side - 1;
    grasal(&x0, &x1, &y0, &y1, 0, 1);
    check_size_parray();
    ASSERT_NE(Parray, nullptr);
    EXPECT_EQ(Parray_size, c.bytes) << c.side;
    EXPECT_TRUE(std::all_of(Parray, Parray + Parray_size, [](unsigned char b) { return b == 0; }))
        << "a new buffer is zero-filled";
  }
  // The buffer made during this test is released with its own size before the kept pointer
  // replaces it; after that its address would be lost.
  gate_unmap(Parray, (size_t)Parray_size);
  Parray = kept;
  Parray_size = kept_size;
  grasal(&kx0, &kx1, &ky0, &ky1, 0, 1);
}

}  // namespace
