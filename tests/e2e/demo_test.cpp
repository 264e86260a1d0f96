// make demo without a display, on the small grid of the demo's form: the
// demo script under its own Xvfb plays every line of the demo over the
// driver link ("ok" each), ends by itself and leaves a picture of the
// graphics area after each step, all in the same view, and the client's own
// JPEG and vector EPS of each.  Each step shows its one result: where a
// part is coloured, the legend of its variable and no other (the legend's
// title differs from step to step and comes back the same with the same
// variable); the coloured surface in many tones over the palette's range;
// the isosurface and the clip covering a good patch; the traces thin lines;
// the line query a red curve on the plotter's dark ground and no legend;
// the probe a white marker and label at the point picked.
#include <gtest/gtest.h>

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

bool near(const unsigned char *p, int r, int g, int b, int by = 12) {
  return std::abs(p[0] - r) <= by && std::abs(p[1] - g) <= by && std::abs(p[2] - b) <= by;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) (rows from the top) that pass
// keep(pixel).
template <class Keep>
long count_in(const qtest::Pixels &px, int x0, int x1, int y0, int y1, Keep keep) {
  long n = 0;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++) n += keep(px.at(x, y));
  return n;
}

// The legend at its default place: a bar from 0.96 to 0.99 of the width
// over 0.85 of the height, 0.06 of it from the bottom, running from the
// palette's blue at the bottom through green to red at the top.
struct Legend_place {
  int x, bottom, top;
  explicit Legend_place(const qtest::Pixels &px)
      : x((int)(0.975f * px.w)), bottom(px.h - 1 - (int)(0.06f * px.h)),
        top(bottom - (int)(0.85f * px.h)) {}
};

bool legend_shown(const qtest::Pixels &px) {
  const Legend_place l(px);
  std::set<unsigned long> bar;
  for (int y = l.top + 3; y <= l.bottom - 3; y++) bar.insert(colour(px.at(l.x, y)));
  return near(px.at(l.x, l.bottom - 3), 0, 0, 255) && near(px.at(l.x, l.top + 3), 255, 0, 0) &&
         near(px.at(l.x, (l.top + l.bottom) / 2), 0, 255, 0) && bar.size() > 20;
}

// The pixels of the legend's title, above its bar at the right.
std::vector<unsigned char> legend_title(const qtest::Pixels &px) {
  const Legend_place l(px);
  std::vector<unsigned char> title;
  for (int y = 0; y < l.top - 2; y++)
    for (int x = (int)(0.75f * px.w); x < px.w; x++) title.insert(title.end(), px.at(x, y), px.at(x, y) + 3);
  return title;
}

TEST(Demo, WithoutDisplayShowsEachResultReadableWithItsLegend) {
  const std::string build = dir_of(qtest::client_bin());
  const std::string out = build + "/demo/";
  const std::vector<std::string> steps = {"demo-1-pressure", "demo-2-iso",  "demo-3-clip",
                                          "demo-4-traces",   "demo-5-plot", "demo-6-probe"};
  for (const std::string &s : steps)
    for (const char *ext : {".ppm", ".jpg", ".eps"}) unlink((out + s + ext).c_str());
  qtest::RunOptions o;
  o.unset_env = {"DISPLAY"};
  o.timeout = std::chrono::seconds(120);
  qtest::RunResult r = qtest::run_program({"/bin/bash", qtest::test_data() + "/../support/demo.sh",
                                           build, qtest::test_data() + "/plot3d/demo16", "16"},
                                          o);
  ASSERT_FALSE(r.timed_out) << r.out << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  std::vector<qtest::Pixels> shot;
  for (const std::string &s : steps) {
    shot.push_back(qtest::read_pixels(out + s + ".ppm"));
    ASSERT_TRUE(shot.back().ok()) << s;
    ASSERT_EQ(shot.back().w, shot[0].w);
    ASSERT_EQ(shot.back().h, shot[0].h);
  }
  const int w = shot[0].w, h = shot[0].h;
  ASSERT_GT(w, 300);
  const long area = (long)w * h;
  const unsigned long background = colour(shot[0].at(0, 0));
  EXPECT_EQ(background, 0ul) << "the viewport's black background";
  // The model's side of the area, left of the legend and its labels.
  const int model_right = (int)(0.75f * w);
  auto drawn = [&](const unsigned char *p) { return colour(p) != background; };

  // A legend where a part is coloured (every step but the plotter's), each
  // its variable's own: pressure, speed, temperature, Mach number, and the
  // temperature again for the probe on the clip.
  for (size_t s = 0; s < steps.size(); s++) EXPECT_EQ(legend_shown(shot[s]), s != 4) << steps[s];
  const std::vector<unsigned char> title[] = {legend_title(shot[0]), legend_title(shot[1]),
                                              legend_title(shot[2]), legend_title(shot[3]),
                                              legend_title(shot[5])};
  for (int a = 0; a < 4; a++)
    for (int b = a + 1; b < 4; b++) EXPECT_NE(title[a], title[b]) << steps[a] << " and " << steps[b];
  EXPECT_EQ(title[2], title[4]) << "the clip's legend alone, both times";

  // 1: the surface in many tones over the palette's range, patches where
  // each of red, green and blue leads (a palette whose range missed the
  // values paints one end only).
  std::set<unsigned long> tones;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < model_right; x++)
      if (drawn(shot[0].at(x, y))) tones.insert(colour(shot[0].at(x, y)));
  EXPECT_GT(tones.size(), 20u);
  for (int c = 0; c < 3; c++)
    EXPECT_GT(count_in(shot[0], 0, model_right, 0, h,
                       [c](const unsigned char *p) {
                         return p[c] > p[(c + 1) % 3] + 30 && p[c] > p[(c + 2) % 3] + 30;
                       }),
              200)
        << "channel " << c;
  // 2, 3: the isosurface and the clip over a good patch; 4: the traces thin
  // lines, not a surface.
  EXPECT_GT(count_in(shot[1], 0, model_right, 0, h, drawn), area / 100) << "the isosurface";
  EXPECT_GT(count_in(shot[2], 0, model_right, 0, h, drawn), area / 20) << "the clip";
  const long traces = count_in(shot[3], 0, model_right, 0, h, drawn);
  EXPECT_GT(traces, area / 500) << "the traces";
  EXPECT_LT(traces, area / 20) << "the traces are lines";

  // 5: the plotter's dark ground where its lines place it (0.06 of the
  // width and height from the bottom left, 0.6 wide and 0.34 high) and the
  // query's red curve on it.
  const int px0 = (int)(0.06f * w), px1 = (int)(0.66f * w), py1 = h - (int)(0.06f * h),
            py0 = h - (int)(0.40f * h);
  const long plot_area = (long)(px1 - px0) * (py1 - py0);
  EXPECT_GT(count_in(shot[4], px0, px1, py0, py1, [](const unsigned char *p) { return near(p, 31, 31, 41, 6); }),
            plot_area / 2)
      << "the plotter's ground";
  const long red = count_in(shot[4], px0, px1, py0, py1, [](const unsigned char *p) {
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
  });
  EXPECT_GT(red, 100) << "the curve";

  // 6: the probe's white marker and label beside the point picked (0.40 of
  // the width, 0.485 of the height from the top), on the clip of step 3.
  auto white = [](const unsigned char *p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
  const int cx = (int)(0.40f * w), cy = (int)(0.485f * h);
  const int bx0 = cx - w / 20, bx1 = std::min(model_right, cx + w / 5), by0 = cy - h / 20, by1 = cy + h / 20;
  EXPECT_GT(count_in(shot[5], bx0, bx1, by0, by1, white), count_in(shot[2], bx0, bx1, by0, by1, white) + 40)
      << "the probe's marker and label";

  // The client's own pictures: each JPEG of the area's size, each EPS read
  // by Ghostscript into a page in colour.
  for (size_t s = 0; s < steps.size(); s++) {
    const qtest::RunResult id =
        qtest::run_program({"/usr/bin/identify", "-format", "%m %w %h", out + steps[s] + ".jpg"});
    EXPECT_EQ(id.out, "JPEG " + std::to_string(w) + " " + std::to_string(h)) << steps[s] << id.err;
    const std::string png = out + steps[s] + "-eps.png";
    const qtest::RunResult gs = qtest::run_program(
        {"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-dEPSCrop", "-r36",
         "-sOutputFile=" + png, out + steps[s] + ".eps"});
    EXPECT_EQ(gs.status, 0) << steps[s] << gs.err;
    const qtest::Pixels page = qtest::read_pixels(png);
    ASSERT_TRUE(page.ok()) << steps[s];
    std::set<unsigned long> page_colours;
    for (int y = 0; y < page.h; y++)
      for (int x = 0; x < page.w; x++) page_colours.insert(colour(page.at(x, y)));
    EXPECT_GT(page_colours.size(), 10u) << steps[s];
  }
}

}  // namespace
