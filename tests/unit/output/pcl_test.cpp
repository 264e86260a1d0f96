// PCL raster output: the row compression's listed cases and a round trip of
// every method through an independent decoder, whole jobs for LaserJet and
// DeskJet models decoded page by page (header, position, row count and
// width, and a dot density that matches the picture's ink), the ink table,
// and the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "output/pcl.h"
#include "pcl_decode.h"
#include "seeded_rng.h"

namespace {

std::string bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += (char)b;
  return s;
}

// What OutputPclRow writes for the rows of one raster block (plane 2).
std::string encoded(int mode, const std::vector<std::string> &rows) {
  OutputMode = mode;
  char *text = nullptr;
  size_t size = 0;
  FILE *fp = open_memstream(&text, &size);
  pcl_rows_begin();
  for (const std::string &r : rows)
    OutputPclRow(fp, (const unsigned char *)r.data(), (int)r.size(), 2);
  fclose(fp);
  std::string out(text, size);
  free(text);
  return out;
}

TEST(PclRows, ListedRowsEncodeAsListed) {
  std::string offset40(50, '\0');
  offset40[40] = 7;
  const std::string six(6, '\x5a');
  struct Case {
    const char *name;
    int mode;
    std::vector<std::string> rows;
    std::string out;
  } cases[] = {
      {"delta: two changed bytes after two", 3, {bytes({0, 0, 5, 6, 0})},
       "\033*b3M\033*b3W" + bytes({34, 5, 6})},
      {"delta: an offset of 40", 3, {offset40}, "\033*b3M\033*b3W" + bytes({31, 9, 7})},
      {"runs: six equal bytes are three pairs", 2, {six},
       "\033*b2M\033*b6W" + bytes({255, 0x5a, 255, 0x5a, 255, 0x5a})},
      {"runs: a literal that does not pay goes raw, announced", 2, {six, bytes({1, 2, 3, 4})},
       "\033*b2M\033*b6W" + bytes({255, 0x5a, 255, 0x5a, 255, 0x5a}) + "\033*b0M\033*b4W" +
           bytes({1, 2, 3, 4})},
      {"replacement: a row equal to its seed", 9, {bytes({0, 0, 0, 0})}, "\033*b9M\033*b0W"},
      {"replacement: literal then run", 9, {bytes({0, 5, 6, 7, 0, 0, 9, 9, 9, 9, 9})},
       "\033*b9M\033*b6W" + bytes({0x0a, 5, 6, 7, 0xc3, 9})},
      {"replacement: a raw row is the next row's seed", 9, {bytes({1, 2, 3, 4}), bytes({1, 2, 3, 4})},
       "\033*b0M\033*b4W" + bytes({1, 2, 3, 4}) + "\033*b9M\033*b0W"},
      {"raw: never a method command", 0, {bytes({1, 1, 1}), bytes({2})},
       "\033*b3W" + bytes({1, 1, 1}) + "\033*b1W" + bytes({2})},
  };
  for (const Case &k : cases) EXPECT_EQ(encoded(k.mode, k.rows), k.out) << k.name;
  // A new raster block announces its method again.
  const std::string row = bytes({0, 0, 5, 6, 0});
  EXPECT_EQ(encoded(3, {row}), encoded(3, {row}));
}

// Rows of runs, literals and stretches equal to the row before, up to the
// widest row, through every method and back through the decoder.
TEST(PclRows, EveryMethodDecodesToTheRowsSent) {
  qtest::Rng rng(130);
  for (int mode : {2, 3, 9}) {
    std::vector<std::string> rows;
    std::string prev(PCL_ROW_BYTES, '\0');
    for (int r = 0; r < 300; r++) {
      std::string row = prev;
      row.resize((size_t)PCL_ROW_BYTES);
      for (size_t i = 0; i < row.size();) {
        const int kind = (int)rng.pick(4);
        const size_t len = std::min(row.size() - i, (size_t)rng.pick(kind == 0 ? 600 : 70) + 1);
        const char v = (char)rng.pick(256);
        for (size_t k = 0; k < len; k++, i++)
          row[i] = kind == 0 ? prev[i] : kind == 1 ? v : kind == 2 ? (char)rng.pick(256) : 0;
      }
      rows.push_back(row);
      prev = row;
    }
    const qtest::PclJob job = qtest::pcl_decode("\033*r1A" + encoded(mode, rows), PCL_ROW_BYTES);
    ASSERT_EQ(job.error, "") << mode;
    ASSERT_EQ(job.pages.size(), 1u);
    ASSERT_EQ(job.pages[0].rows.size(), rows.size());
    for (size_t r = 0; r < rows.size(); r++) ASSERT_EQ(job.pages[0].rows[r][0], rows[r]) << mode << " row " << r;
  }
}

// A 640 x 480 picture as the dispatch hands it: packed words, bottom row
// first.  The left half is `left`, the right half `right` (0xBBGGRR).
std::vector<uint32_t> halves(uint32_t left, uint32_t right, int w = 640, int h = 480) {
  std::vector<uint32_t> px((size_t)w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) px[(size_t)y * w + x] = (x < w / 2 ? left : right) | 0xff000000u;
  return px;
}

struct Job {
  std::string text;
  qtest::PclJob pcl;
};

Job write_job(int colour, int landscape, int model, const std::vector<uint32_t> &px, int row_bytes,
              const std::string &file) {
  Job j;
  EXPECT_EQ(glsavepcl(colour, landscape, 0, model, 640, 480, 1.0f, file.c_str(), px.data()), 0);
  j.text = qtest::read_file(file);
  j.pcl = qtest::pcl_decode(j.text, row_bytes);
  EXPECT_EQ(j.pcl.error, "");
  return j;
}

// Dots set in plane p over the dots [from, to) of every row.
double density(const qtest::PclPage &page, int plane, int from, int to) {
  long n = 0;
  const size_t k = page.planes == 3 ? (size_t)plane : 0;
  for (const std::vector<std::string> &row : page.rows)
    for (int d = from; d < to; d++) n += ((unsigned char)row[k][(size_t)d / 8] >> (7 - d % 8)) & 1;
  return (double)n / ((double)(to - from) * page.rows.size());
}

TEST(PclFile, LaserJetIIBlackAndWhitePortraitAndLandscape) {
  qtest::TempDir dir("qpcl");
  // Black (ink 239 on paper) beside a grey of 128 (ink 255 - 128 - 16 = 111).
  const std::vector<uint32_t> px = halves(0x000000, 0x808080);
  const Job p = write_job(0, 0, 3, px, 300, dir.file("p.pcl"));
  const std::string head = "\033E\033&l1X\033&l2A\033*t300R\033*p0X", tail = "\033*rB\033&l0H\033E";
  EXPECT_EQ(p.text.substr(0, head.size()), head);
  EXPECT_EQ(p.text.substr(p.text.size() - tail.size()), tail);
  ASSERT_EQ(p.pcl.pages.size(), 1u);
  const qtest::PclPage &page = p.pcl.pages[0];
  EXPECT_EQ(page.x, 0);
  EXPECT_EQ(page.y, 600);
  EXPECT_EQ(page.planes, 1);
  EXPECT_EQ(page.rows.size(), 1800u);
  EXPECT_EQ(qtest::count_of(p.text, "\033*b300W"), 1800) << "method 0: every row raw, 300 bytes";
  for (const std::string &cmd : p.pcl.commands) EXPECT_NE(cmd.substr(0, 2), "*b") << "no method command";
  EXPECT_NEAR(density(page, 2, 0, 1200), 239 / 255.0, 0.01);
  EXPECT_NEAR(density(page, 2, 1200, 2400), 111 / 255.0, 0.01);

  // Landscape: the left half of the picture runs along the top of the page.
  const Job l = write_job(0, 1, 3, px, 282, dir.file("l.pcl"));
  ASSERT_EQ(l.pcl.pages.size(), 1u);
  const qtest::PclPage &turned = l.pcl.pages[0];
  EXPECT_EQ(turned.x, 75);
  EXPECT_EQ(turned.y, 0);
  ASSERT_EQ(turned.rows.size(), 3000u);
  EXPECT_EQ(qtest::count_of(l.text, "\033*b282W"), 3000) << "2250 dots a row";
  qtest::PclPage top = turned, bottom = turned;
  top.rows.resize(1500);
  bottom.rows.erase(bottom.rows.begin(), bottom.rows.begin() + 1500);
  EXPECT_NEAR(density(top, 2, 0, 2250), 239 / 255.0, 0.01);
  EXPECT_NEAR(density(bottom, 2, 0, 2250), 111 / 255.0, 0.01);
  // ... and its bottom edge along the left: a black lower half (the first
  // rows of the block) gives ink in the left half of every row.
  std::vector<uint32_t> lower(px.size(), 0xffffffffu);
  std::fill(lower.begin(), lower.begin() + 640 * 240, 0xff000000u);
  const Job b = write_job(0, 1, 3, lower, 282, dir.file("b.pcl"));
  ASSERT_EQ(b.pcl.pages.size(), 1u);
  EXPECT_NEAR(density(b.pcl.pages[0], 2, 0, 1125), 239 / 255.0, 0.01);
  EXPECT_EQ(density(b.pcl.pages[0], 2, 1125, 2250), 0.0);
}

TEST(PclFile, DeskJet1200cColourHasThreePlanes) {
  qtest::TempDir dir("qpclc");
  // Red (no cyan, magenta and yellow 239) beside white (no ink).
  const Job c = write_job(1, 0, 12, halves(0x0000ff, 0xffffff), 300, dir.file("c.pcl"));
  EXPECT_TRUE(qtest::in_order(c.text, {"\033*r-3U", "\033*o2d2Q", "\033*p0X\033*p562Y", "\033*r1A"}));
  const std::string tail = "\033*rbC\033&l0H\033E";
  EXPECT_EQ(c.text.substr(c.text.size() - tail.size()), tail);
  ASSERT_EQ(c.pcl.pages.size(), 1u);
  const qtest::PclPage &page = c.pcl.pages[0];
  EXPECT_EQ(page.planes, 3);
  ASSERT_EQ(page.rows.size(), 1800u);
  for (const std::vector<std::string> &row : page.rows) ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(qtest::count_of(c.text, "\033*b9M"), 1) << "method 9 throughout";
  EXPECT_EQ(density(page, 0, 0, 2400), 0.0);
  for (int plane : {1, 2}) {
    EXPECT_NEAR(density(page, plane, 0, 1200), 239 / 255.0, 0.01) << plane;
    EXPECT_EQ(density(page, plane, 1200, 2400), 0.0) << plane;
  }
}

TEST(PclFile, EachFileUsesItsOwnModelsMethodAndResolution) {
  qtest::TempDir dir("qpclm");
  const std::vector<uint32_t> px = halves(0x000000, 0x808080);
  const Job lj4 = write_job(0, 0, 6, px, 600, dir.file("lj4.pcl"));
  EXPECT_NE(lj4.text.find("\033*t600R"), std::string::npos);
  EXPECT_NE(lj4.text.find("\033*b3M"), std::string::npos);
  ASSERT_EQ(lj4.pcl.pages.size(), 1u);
  EXPECT_NEAR(density(lj4.pcl.pages[0], 2, 0, 2400), 239 / 255.0, 0.01);
  // A LaserJet II after it gets 300 dpi raw rows, which it can decode.
  const Job lj2 = write_job(0, 0, 3, px, 300, dir.file("lj2.pcl"));
  EXPECT_NE(lj2.text.find("\033*t300R"), std::string::npos);
  EXPECT_EQ(qtest::count_of(lj2.text, "\033*b300W"), 1800);
  EXPECT_EQ(lj2.text.find("\033*b3M"), std::string::npos);
  const Job dj = write_job(0, 0, 9, px, 300, dir.file("dj.pcl"));
  EXPECT_NE(dj.text.find("\033*b9M"), std::string::npos);
  EXPECT_NE(dj.text.find("\033*t300R"), std::string::npos);
}

TEST(PclFile, InkTableAndColourTrim) {
  struct Case {
    float gamma;
    int media, light, ink;
  } cases[] = {{1, 0, 255, 0}, {1, 0, 0, 239}, {1, 1, 0, 255}, {1, 0, 128, 111},
               {2, 1, 128, 74}, {2, 0, 250, 0}};
  for (const Case &k : cases) {
    unsigned char t[256];
    pcl_ink_table(k.gamma, k.media, t);
    EXPECT_EQ(t[k.light], k.ink) << k.gamma << " " << k.media << " " << k.light;
  }
  // Outside (0, 20) the display's gamma serves, 1 when it cannot be read.
  if (GetSystemGamma() == 1.0f) {
    for (float g : {0.0f, 25.0f}) {
      Pcl_image_rec *im = AllocPclImage(1, 1);
      ASSERT_NE(im, nullptr);
      im->data[0] = im->data[1] = im->data[2] = 128;
      OutputType = 0;
      OutputMedia = 1;
      ASSERT_EQ(AdjustImage(im, g), 0);
      EXPECT_EQ(im->data[1], 127) << g;
    }
  }
  // A neutral grey loses a thirteenth of its cyan.
  Pcl_image_rec *im = AllocPclImage(2, 1);
  ASSERT_NE(im, nullptr);
  memset(im->data, 0, 6);
  im->data[3] = 255;  // a red pixel: no cyan, nothing to trim
  OutputType = 0;
  OutputMedia = 0;
  ASSERT_EQ(AdjustImage(im, 1.0f), 0);
  EXPECT_EQ(bytes({im->data[0], im->data[1], im->data[2], im->data[3], im->data[4], im->data[5]}),
            bytes({220, 239, 239, 0, 239, 239}));
  FreePclImage();
  FreePclOutputBufs();
}

TEST(PclFile, RefusalsWriteNothing) {
  qtest::TempDir dir("qpclr");
  const std::vector<uint32_t> px = halves(0, 0, 4, 4);
  testing::internal::CaptureStderr();
  EXPECT_EQ(glsavepcl(0, 0, 0, 13, 4, 4, 1.0f, dir.file("m.pcl").c_str(), px.data()), 1);
  EXPECT_EQ(glsavepcl(0, 0, 0, 3, 4, 4, 1.0f, dir.file("no/such.pcl").c_str(), px.data()), 1);
  EXPECT_EQ(AllocPclImage(0, 5), nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("E>glsaveps:  Unsupported printer model\n"), std::string::npos) << err;
  EXPECT_NE(err.find("E>glsavepcl: opening PCL image file `" + dir.file("no/such.pcl") + "'.\n"),
            std::string::npos);
  EXPECT_NE(err.find("E>AllocPclImage: Illegal image dimensions 0x5!\n"), std::string::npos);
  EXPECT_EQ(qtest::run_program({"/bin/ls", "-A", dir.path()}).out, "") << "no file, no leftover";
}

}  // namespace
