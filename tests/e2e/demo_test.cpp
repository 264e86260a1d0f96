// make demo without a display, on the small grid of the demo's form: the
// demo script under its own Xvfb plays every line of the demo over the
// driver link ("ok" each), ends by itself and leaves a picture of the
// graphics area after each step, all in the same view: the see-through
// outer surface in many tones of the pressure with the pressure legend at
// its place; then the isosurface, the clip and the traces, each seen as
// what its step added to the picture before: the surfaces covering a good
// patch, the traces 20 separate lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "screenshot.h"

namespace {

std::string dir_of(const std::string &path) { return path.substr(0, path.rfind('/')); }

unsigned long colour(const unsigned char *p) {
  return (unsigned long)p[0] << 16 | (unsigned long)p[1] << 8 | p[2];
}

bool near(const unsigned char *p, int r, int g, int b) {
  return std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12;
}

// The pixels that differ between two pictures of one size, left of the
// legend's labels (x below limit).
std::vector<char> added(const qtest::Pixels &before, const qtest::Pixels &after, int limit) {
  std::vector<char> mask((size_t)after.w * after.h, 0);
  for (int y = 0; y < after.h; y++)
    for (int x = 0; x < limit; x++)
      mask[(size_t)y * after.w + x] = colour(before.at(x, y)) != colour(after.at(x, y));
  return mask;
}

long count(const std::vector<char> &mask) { return std::count(mask.begin(), mask.end(), 1); }

// The 8-connected pieces of the mask of at least least pixels.
int pieces(std::vector<char> mask, int w, int h, long least) {
  int found = 0;
  std::vector<int> stack;
  for (int start = 0; start < w * h; start++) {
    if (mask[start] != 1) continue;
    long size = 0;
    stack.assign(1, start);
    mask[start] = 2;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      size++;
      const int x = at % w, y = at / w;
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || mask[ny * w + nx] != 1) continue;
          mask[ny * w + nx] = 2;
          stack.push_back(ny * w + nx);
        }
    }
    found += size >= least;
  }
  return found;
}

TEST(Demo, WithoutDisplayShowsTheColouredSurfaceIsosurfaceClipAndTraces) {
  const std::string build = dir_of(qtest::client_bin());
  const std::string out = build + "/demo/";
  const char *steps[] = {"demo-1-pressure", "demo-2-iso", "demo-3-clip", "demo-4-traces"};
  for (const char *s : steps) unlink((out + s + ".ppm").c_str());
  qtest::RunOptions o;
  o.unset_env = {"DISPLAY"};
  o.timeout = std::chrono::seconds(120);
  qtest::RunResult r = qtest::run_program({"/bin/bash", qtest::test_data() + "/../support/demo.sh",
                                           build, qtest::test_data() + "/plot3d/block16", "16"},
                                          o);
  ASSERT_FALSE(r.timed_out) << r.out << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  std::vector<qtest::Pixels> shot;
  for (const char *s : steps) {
    shot.push_back(qtest::read_pixels(out + s + ".ppm"));
    ASSERT_TRUE(shot.back().ok()) << s;
    ASSERT_EQ(shot.back().w, shot[0].w);
    ASSERT_EQ(shot.back().h, shot[0].h);
  }
  const qtest::Pixels &surface = shot[0];
  const int w = surface.w, h = surface.h;
  ASSERT_GT(w, 300);
  const unsigned long background = colour(surface.at(0, 0));
  EXPECT_EQ(background, 0ul) << "the viewport's black background";

  // The coloured surface, left of the legend and its labels: a field in
  // many tones, not a few shades of one colour.
  const int model_right = (int)(0.75f * w);
  std::set<unsigned long> tones;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < model_right; x++)
      if (colour(surface.at(x, y)) != background) tones.insert(colour(surface.at(x, y)));
  EXPECT_GT(tones.size(), 20u);
  // ... over the palette's range: patches where each of red, green and blue
  // leads (a palette whose range missed the values paints one end only).
  long leading[3] = {0, 0, 0};
  for (int y = 0; y < h; y++)
    for (int x = 0; x < model_right; x++) {
      const unsigned char *p = surface.at(x, y);
      for (int c = 0; c < 3; c++)
        leading[c] += p[c] > p[(c + 1) % 3] + 30 && p[c] > p[(c + 2) % 3] + 30;
    }
  for (int c = 0; c < 3; c++) EXPECT_GT(leading[c], 200) << "channel " << c;

  // The pressure legend at its default place: a bar from 0.96 to 0.99 of
  // the width over 0.85 of the height, 0.06 of it from the bottom, running
  // from the palette's blue at the bottom through green to red at the top.
  const int bar_x = (int)(0.975f * w), bar_bottom = h - 1 - (int)(0.06f * h),
            bar_top = bar_bottom - (int)(0.85f * h);
  EXPECT_TRUE(near(surface.at(bar_x, bar_bottom - 3), 0, 0, 255));
  EXPECT_TRUE(near(surface.at(bar_x, bar_top + 3), 255, 0, 0));
  EXPECT_TRUE(near(surface.at(bar_x, (bar_top + bar_bottom) / 2), 0, 255, 0));
  std::set<unsigned long> bar;
  for (int y = bar_top + 3; y <= bar_bottom - 3; y++) bar.insert(colour(surface.at(bar_x, y)));
  EXPECT_GT(bar.size(), 20u) << "a continuous palette";
  EXPECT_EQ(colour(surface.at(bar_x, bar_top - 6)), background);
  EXPECT_EQ(colour(surface.at(bar_x, bar_bottom + 6)), background);

  // Each step adds its part to the same view: the isosurface and the clip
  // a surface over a good patch of the area, the traces 20 lines apart.
  const long area = (long)w * h;
  EXPECT_GT(count(added(shot[0], shot[1], model_right)), area / 100) << "the isosurface";
  EXPECT_GT(count(added(shot[1], shot[2], model_right)), area / 100) << "the clip";
  const std::vector<char> traces = added(shot[2], shot[3], model_right);
  EXPECT_LT(count(traces), area / 20) << "lines, not a surface";
  EXPECT_EQ(pieces(traces, w, h, 10), 20);
  // The legend stays where it was.
  for (int y = bar_top; y <= bar_bottom; y++)
    EXPECT_EQ(colour(shot[3].at(bar_x, y)), colour(surface.at(bar_x, y))) << y;
}

}  // namespace
