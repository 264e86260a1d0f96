// Image resampling, the CMYK conversion and the SGI display records: the
// rows point sampling takes (single-precision quotients), the box filter's
// taps, every filter keeping a flat picture flat, the Mitchell kernel's
// clipping; the CMYK table of the black point and the dark threshold; an
// SGI file read into a Pi_rec in each window form, and found along GFXPATH.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"
#include "output/image_display.h"
#include "output/sgi_image.h"
#include "output/zoom.h"

namespace {

// The source of the resampling tests: row y holds value(x, y); the rows
// asked for are recorded.
int (*Value)(int x, int y) = nullptr;
int Source_width = 0;
std::vector<int> Fetched;
void source_row(int16_t *row, int y, int) {
  Fetched.push_back(y);
  for (int x = 0; x < Source_width; x++) row[x] = (int16_t)Value(x, y);
}

std::vector<std::vector<int>> resample(int aw, int ah, int bw, int bh, int kind,
                                       int (*value)(int, int)) {
  Value = value;
  Source_width = aw;
  Fetched.clear();
  Zoom_rec *z = newzoom(source_row, aw, ah, bw, bh, kind, 1.0f);
  EXPECT_NE(z, nullptr);
  std::vector<std::vector<int>> out;
  if (!z) return out;
  std::vector<int16_t> row(bw);
  for (int y = 0; y < bh; y++) {
    getzoomrow(z, row.data(), y);
    out.emplace_back(row.begin(), row.end());
  }
  freezoom(z);
  return out;
}

TEST(ImageResampling, PointSamplingTakesTheRowsOfSinglePrecisionQuotients) {
  const auto out = resample(4, 100, 4, 50, ZOOM_POINT, [](int x, int y) { return y * 2 + x; });
  ASSERT_EQ(Fetched.size(), 50u) << "each row fetched once";
  for (int k = 0; k < 26; k++) EXPECT_EQ(Fetched[k], 2 * k + 1) << k;
  const int next[] = {52, 55, 57, 58, 61, 63};
  for (int k = 0; k < 6; k++) EXPECT_EQ(Fetched[26 + k], next[k]) << 26 + k;
  EXPECT_EQ(Fetched.back(), 99);
  for (int k = 0; k < 50; k++) EXPECT_EQ(out[k][3], Fetched[k] * 2 + 3);

  // Equal sizes copy every row once and unchanged; y = 0 starts again.
  const auto same = resample(5, 7, 5, 7, ZOOM_POINT, [](int x, int y) { return 10 * y + x; });
  EXPECT_EQ(Fetched, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  for (int y = 0; y < 7; y++)
    for (int x = 0; x < 5; x++) EXPECT_EQ(same[y][x], 10 * y + x);

  // Differing widths: target column i copies source sample (i + 0.5) * 10 / 4.
  const auto narrow = resample(10, 1, 4, 1, ZOOM_POINT, [](int x, int) { return x; });
  EXPECT_EQ(narrow[0], (std::vector<int>{1, 3, 6, 8}));
}

TEST(ImageResampling, TheBoxFilterHalvesARowWithTwoTapsOfNearly2048) {
  Value = [](int x, int) { return x; };
  Source_width = 100;
  Zoom_rec *z = newzoom(source_row, 100, 1, 50, 1, ZOOM_BOX, 1.0f);
  ASSERT_NE(z, nullptr);
  for (int i = 0; i < 50; i++) {
    const Zoom_tap_rec &t = z->xfilt[i];
    ASSERT_EQ(t.count, 2) << i;
    EXPECT_EQ(t.first, 2 * i);
    for (int k = 0; k < 2; k++) EXPECT_NEAR(t.weights[k], 2048, 16) << i;
    EXPECT_EQ(t.total, t.weights[0] + t.weights[1]);
  }
  std::vector<int16_t> row(50);
  getzoomrow(z, row.data(), 0);
  for (int i = 0; i < 50; i++) EXPECT_NEAR(row[i], 2 * i + 0.5, 0.51) << i;
  freezoom(z);

  // The debug switch prints every tap's weights, one axis a line.
  Izoomdebug = 1;
  testing::internal::CaptureStderr();
  freezoom(newzoom(source_row, 4, 1, 2, 1, ZOOM_BOX, 1.0f));
  Izoomdebug = 0;
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::regex_match(err, std::regex("makefilt\n\\| \\d+ \\d+ \\| \\d+ \\d+ \\|\n"
                                               "makefilt\n\\| \\d+ \\|\n")))
      << err;
}

TEST(ImageResampling, EveryFilterKeepsAFlatPictureFlatAndOnlyMitchellIsClipped) {
  for (int kind = ZOOM_BOX; kind <= ZOOM_GAUSSIAN; kind++) {
    SCOPED_TRACE(kind);
    for (auto size : {std::make_pair(50, 11), std::make_pair(13, 40), std::make_pair(1, 1)}) {
      const auto out =
          resample(37, 23, size.first, size.second, kind, [](int, int) { return 200; });
      ASSERT_EQ((int)out.size(), size.second);
      for (const auto &r : out)
        for (int v : r) EXPECT_NEAR(v, 200, 1);
      EXPECT_EQ(Fetched.size(), 23u) << "each source row fetched once";
    }
  }
  // A hard step enlarged: the Mitchell kernel's lobes would leave 0..255;
  // they are clipped.  The quadratic kernel has no lobes.
  for (int kind : {ZOOM_MITCHELL, ZOOM_QUADRATIC}) {
    const auto out = resample(8, 1, 40, 1, kind, [](int x, int) { return x < 4 ? 0 : 255; });
    int lo = 255, hi = 0;
    for (int v : out[0]) lo = std::min(lo, v), hi = std::max(hi, v);
    EXPECT_EQ(lo, 0) << kind;
    EXPECT_EQ(hi, 255) << kind;
  }
  // Refused: sizes below 1 and unknown kinds.
  EXPECT_EQ(newzoom(source_row, 0, 5, 5, 5, ZOOM_BOX, 1.0f), nullptr);
  EXPECT_EQ(newzoom(source_row, 5, 5, 5, 5, 7, 1.0f), nullptr);
}

TEST(CmykConversion, TheTableOfTheBlackPointAndTheDarkThreshold) {
  uint16_t identity[256], half[256];
  for (int i = 0; i < 256; i++) identity[i] = (uint16_t)i, half[i] = (uint16_t)(i / 2);
  struct Case {
    int r, g, b;
    const uint16_t *table;
    int c, m, y, k;
  } cases[] = {
      {255, 255, 255, identity, 0, 0, 0, 0},   {128, 128, 128, identity, 0, 0, 0, 127},
      {255, 0, 0, identity, 0, 255, 255, 0},   {0, 0, 0, identity, 160, 160, 0, 255},
      {2, 2, 2, identity, 80, 80, 0, 253},     {2, 2, 2, nullptr, 80, 80, 0, 253},
      {0, 0, 3, nullptr, 231, 231, 0, 252},    {4, 0, 0, nullptr, 0, 255, 255, 251},
      {255, 128, 0, half, 128, 191, 255, 128}, {-5, 0, 0, nullptr, 160, 160, 0, 255},
  };
  std::vector<uint16_t> r, g, b;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b));
    int cc, mm, yy, kk;
    pixel_to_cmyk(c.r, c.g, c.b, c.table, &cc, &mm, &yy, &kk);
    EXPECT_EQ(cc, c.c);
    EXPECT_EQ(mm, c.m);
    EXPECT_EQ(yy, c.y);
    EXPECT_EQ(kk, c.k);
    if (c.table == identity) r.push_back(c.r), g.push_back(c.g), b.push_back(c.b);
  }
  // The row conversion is the pixel conversion of every sample.
  const int n = (int)r.size();
  std::vector<uint16_t> c(n), m(n), y(n), k(n);
  EXPECT_EQ(vrgb_to_cmyk(r.data(), g.data(), b.data(), c.data(), m.data(), y.data(), k.data(),
                         identity, n),
            0);
  for (int i = 0; i < n; i++) {
    int cc, mm, yy, kk;
    pixel_to_cmyk(r[i], g[i], b[i], identity, &cc, &mm, &yy, &kk);
    EXPECT_EQ(std::vector<int>({c[i], m[i], y[i], k[i]}), std::vector<int>({cc, mm, yy, kk}));
  }
}

// An SGI file of w x h pixels with z channels.
void sgi_file(const std::string &path, int w, int h, int z) {
  std::vector<uint32_t> px((size_t)w * h, 0xff204080u);
  if (z == 3) {
    ASSERT_EQ(glsavergb(1, w, h, path.c_str(), px.data()), 0);
    return;
  }
  Sgi_image_rec *im = iopen(path.c_str(), "w", SGI_RLE(1), 2, w, h, 1);
  ASSERT_NE(im, nullptr);
  std::vector<uint16_t> row(w, 77);
  for (int y = 0; y < h; y++) ASSERT_EQ(putrow(im, row.data(), y, 0), w);
  ASSERT_EQ(iclose(im), 0);
}

TEST(ImageDisplay, AnSgiFileIsReadIntoAPiRecordInEachWindowForm) {
  qtest::TempDir dir("qpirec");
  const std::string small = dir.file("small.rgb"), wide = dir.file("wide.rgb");
  ASSERT_NO_FATAL_FAILURE(sgi_file(small, 40, 30, 3));
  ASSERT_NO_FATAL_FAILURE(sgi_file(wide, 100, 20, 1));
  struct Case {
    const std::string *file;
    int framed;
    Pi_rec want;
  } cases[] = {
      {&small, 1, {40, 30, 8, 40, 1, 56, 78, 40, 30, nullptr}},
      {&small, 0, {40, 30, 24, 0, 0, 88, 30, 40, 30, nullptr}},
      {&wide, 0, {100, 20, 0, 0, 0, 100, 20, 100, 20, nullptr}},
      {&wide, 1, {100, 20, 8, 40, 1, 116, 68, 100, 20, nullptr}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(*c.file + " " + std::to_string(c.framed));
    Pi_rec *pi = readPi(c.file->c_str(), c.framed);
    ASSERT_NE(pi, nullptr);
    const Pi_rec &w = c.want;
    EXPECT_EQ(std::vector<int>({pi->width, pi->height, pi->origin_x, pi->origin_y, pi->framed,
                                pi->window_w, pi->window_h, pi->view_w, pi->view_h}),
              std::vector<int>({w.width, w.height, w.origin_x, w.origin_y, w.framed, w.window_w,
                                w.window_h, w.view_w, w.view_h}));
    free(pi);
  }
  // Shown: the origin and size of the drawing are exported.
  EXPECT_EQ(gldrawimg(0, 0, 0, 0, 0, small.c_str()), 0);
  EXPECT_EQ(std::vector<int>({PiXorg, PiYorg, PiXsize, PiYsize}), std::vector<int>({24, 0, 40, 30}));
  glclosewinPi();
  glclosewinPi();

  // The image kinds and display modes (no graphics version text: kind 6).
  Sgi_image_rec *im = iopen(small.c_str(), "r", 0, 0, 0, 0, 0);
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(imagekind(im), 1);
  EXPECT_EQ(glversionkind(), 6);
  EXPECT_EQ(setimagemode(im), 3);
  im->zsize = 1;
  im->colormap = 2;
  EXPECT_EQ(imagekind(im), 2);
  EXPECT_EQ(setimagemode(im), 2);
  im->zsize = 3;
  EXPECT_EQ(iclose(im), 0);
  EXPECT_EQ(greycolour(0.25f), 0x3f3f3fu);

  // A missing or cut-short file gives no record and the message.
  const std::string whole = qtest::read_file(small);
  qtest::write_file(dir.file("cut.rgb"), whole.substr(0, 300));
  testing::internal::CaptureStderr();
  EXPECT_EQ(readPi(dir.file("none.rgb").c_str(), 0), nullptr);
  EXPECT_EQ(readPi(dir.file("cut.rgb").c_str(), 0), nullptr);
  EXPECT_EQ(gldrawimg(1, 0, 0, 0, 0, dir.file("none.rgb").c_str()), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("E>readPi: openng gl input file `" + dir.file("none.rgb") + "'\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("E>readPi: openng gl input file `" + dir.file("cut.rgb") + "'\n"),
            std::string::npos)
      << err;
}

TEST(ImageDisplay, ImagesAreFoundAlongGfxpath) {
  qtest::TempDir dir("qgfxpath");
  ASSERT_EQ(system(("mkdir -p " + dir.file("a") + " " + dir.file("b")).c_str()), 0);
  ASSERT_NO_FATAL_FAILURE(sgi_file(dir.file("b/pic.rgb"), 4, 3, 3));
  setenv("GFXPATH", (dir.file("a") + "::" + dir.file("b")).c_str(), 1);
  EXPECT_EQ(findonpath("pic.rgb", "GFXPATH"), dir.file("b/pic.rgb"));
  EXPECT_EQ(findonpath("./pic.rgb", "GFXPATH"), "./pic.rgb");
  EXPECT_EQ(findonpath("absent.rgb", "GFXPATH"), "absent.rgb");
  testing::internal::CaptureStderr();
  EXPECT_EQ(readdispimage("pic.rgb"), nullptr);  // found and read: no region is made here
  EXPECT_EQ(readdispimage("absent.rgb"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "E>readdispimage: can't find image absent.rgb along GFXPATH.\n");
  unsetenv("GFXPATH");
  EXPECT_EQ(findonpath("pic.rgb", "GFXPATH"), "pic.rgb");
}

}  // namespace
