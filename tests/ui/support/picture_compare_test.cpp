// The tests' picture comparison counts two captures of their own as
// ImageMagick's compare counts them, fuzz for fuzz: every difference of
// each channel and of all three, around each threshold, both ways.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "screenshot.h"

namespace {

// A PPM of one row: for each channel and for the three together, a pixel
// for each difference 0..255 from the other picture's (from black up, or
// from white down).
std::string row_of_differences(bool moved, bool up) {
  std::string px;
  for (int ch = 0; ch < 4; ch++)
    for (int d = 0; d < 256; d++) {
      unsigned char rgb[3];
      for (int k = 0; k < 3; k++) {
        const bool changed = moved && (ch == k || ch == 3);
        rgb[k] = (unsigned char)(up ? (changed ? d : 0) : (changed ? 255 - d : 255));
      }
      px.append((const char *)rgb, 3);
    }
  return "P6\n1024 1\n255\n" + px;
}

TEST(PictureCompare, CapturesCountAsImageMagickCountsThem) {
  qtest::TempDir dir;
  for (bool up : {true, false}) {
    const std::string a = dir.file("a.ppm"), b = dir.file("b.ppm");
    qtest::write_file(a, row_of_differences(false, up));
    qtest::write_file(b, row_of_differences(true, up));
    for (int fuzz : {0, 1, 5, 20, 50, 100}) {
      const auto r = qtest::run_program({"/usr/bin/compare", "-metric", "AE", "-fuzz",
                                         std::to_string(fuzz) + "%", a, b, "null:"});
      ASSERT_TRUE(r.status == 0 || r.status == 1) << r.err;
      EXPECT_EQ(qtest::differing_pixels(a, b, fuzz), std::stol(r.err)) << fuzz << "% " << up;
    }
  }
}

TEST(PictureCompare, PicturesOfOtherSizesOrUnreadableAreNotCompared) {
  qtest::TempDir dir;
  const std::string a = dir.file("a.ppm"), b = dir.file("b.ppm"), cut = dir.file("cut.ppm");
  qtest::write_file(a, "P6\n2 1\n255\nabcdef");
  qtest::write_file(b, "P6\n1 2\n255\nabcdef");
  qtest::write_file(cut, "P6\n2 1\n255\nabc");
  // Sizes whose product wraps in 32 bits claim no more than the bytes held.
  const std::string huge = dir.file("huge.ppm");
  qtest::write_file(huge, "P6\n65536 65536\n255\nabcdef");
  EXPECT_FALSE(qtest::read_pixels(huge).ok());
  EXPECT_EQ(qtest::differing_pixels(a, a, 0), 0);
  EXPECT_EQ(qtest::differing_pixels(a, b, 0), -1);
  EXPECT_EQ(qtest::differing_pixels(a, cut, 0), -1);
  EXPECT_EQ(qtest::differing_pixels(a, dir.file("missing.ppm"), 0), -1);
}

}  // namespace
