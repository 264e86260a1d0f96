// The EPS preview of the vector-print library, on the stand-in GL: the
// 32-byte header with its little-endian offsets, the PostScript text from
// byte 32, and the TIFF picture of the preview rectangle appended, read
// back by libtiff and tiffinfo (rows from the top, every second window
// pixel by default); Ghostscript renders the wrapped page; a page that
// cannot be completed reports a resource error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "output/vek_internal.h"
#include "ppm.h"
#include "vek_fake_gl.h"

namespace {

uint32_t le32(const std::string &s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; i--) v = v << 8 | (unsigned char)s[at + i];
  return v;
}

class VekPreview : public testing::Test {
 protected:
  void SetUp() override {
    Vek_fake = qtest::Vek_fake_rec();
    Vek_gl = qtest::vek_fake_gl();
    vekInit();
  }
  void TearDown() override {
    if (vekrContext()->state) vekEndPage();
    vekGetError();
    Vek_gl = vekrRealGl();
  }
  // An EPS page of a 200 x 100 window with one grey square, the preview
  // set up by setup; the file's bytes.
  std::string page(const std::string &name, void (*setup)()) {
    Vek_fake.viewport[2] = 200;
    Vek_fake.viewport[3] = 100;
    file_ = dir_.file(name);
    FILE *fp = fopen(file_.c_str(), "w");
    EXPECT_NE(fp, nullptr);
    vekBeginPage(VEK_EPS, "creator", "title", "for", fp);
    setup();
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    Vek_fake.feedback.clear();
    qtest::fb_polygon(Vek_fake.feedback, {50, 20, 0, 150, 20, 0, 150, 80, 0, 50, 80, 0}, grey);
    vekBegin(VEK_3D_COLOR, 10);
    vekEnd();
    vekEndPage();
    EXPECT_EQ(vekGetError(), 0);
    return qtest::read_file(file_);
  }
  qtest::TempDir dir_{"qvekpreview"};
  std::string file_;
};

TEST_F(VekPreview, A200By100WindowGetsAHalfSizeTiffAfterThePostScript) {
  const std::string f = page("half.eps", [] { vekEnable(VEK_EPS_PREVIEW); });
  ASSERT_GT(f.size(), 32u);
  EXPECT_EQ(f.substr(0, 4), "\xC5\xD0\xD3\xC6");
  const uint32_t ps_start = le32(f, 4), ps_length = le32(f, 8), tiff_start = le32(f, 20),
                 tiff_length = le32(f, 24);
  EXPECT_EQ(ps_start, 32u);
  EXPECT_EQ(le32(f, 12), 0u);
  EXPECT_EQ(le32(f, 16), 0u);
  EXPECT_EQ(tiff_length, 15216u) << "100 x 50 x 3 + 216";
  EXPECT_EQ(tiff_start, 32 + ps_length);
  EXPECT_EQ(f.size(), tiff_start + tiff_length);
  EXPECT_EQ(f.substr(28, 4), "\xFF\xFF\xFF\xFF");
  const std::string first = "%!PS-Adobe-3.0 EPSF-3.0\n";
  EXPECT_EQ(f.substr(32, first.size()), first);
  const std::string ps = f.substr(32, ps_length);
  EXPECT_NE(ps.rfind("%%EOF"), std::string::npos) << "the whole page before the picture";

  // The TIFF section alone: its fixed layout, then what libtiff and
  // tiffinfo read from it.
  const std::string tiff = f.substr(tiff_start);
  EXPECT_EQ(tiff.substr(0, 10), std::string("II\x2a\0\x08\0\0\0\x0f\0", 10));
  const std::string tif = dir_.file("preview.tif");
  qtest::write_file(tif, tiff);
  const qtest::RunResult info = qtest::run_program({"/usr/bin/tiffinfo", tif});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Image Width: 100 Image Length: 50"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Samples/Pixel: 3"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("RGB color"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Resolution: 72, 72 pixels/inch"), std::string::npos) << info.out;
  EXPECT_EQ(info.err.find("Warning"), std::string::npos) << info.err;

  TIFF *t = TIFFOpen(tif.c_str(), "r");
  ASSERT_NE(t, nullptr);
  std::vector<unsigned char> row(300);
  int wrong = 0;
  for (int r = 0; r < 50; r++) {
    ASSERT_EQ(TIFFReadScanline(t, row.data(), (uint32_t)r, 0), 1);
    for (int i = 0; i < 100; i++) {
      unsigned char want[3];
      qtest::fake_window_rgb(2 * i, 2 * (49 - r), want);  // the top row first
      for (int k = 0; k < 3; k++) wrong += row[3 * i + k] != want[k];
    }
  }
  TIFFClose(t);
  EXPECT_EQ(wrong, 0);

  // Ghostscript takes the wrapped file and renders its PostScript.
  std::string err;
  const qtest::Ppm shown = qtest::gs_render(file_, dir_.file("half.ppm"), "36", {"-dEPSCrop"}, &err);
  EXPECT_GT(shown.w, 0) << err;
}

TEST_F(VekPreview, TheRectangleAndTheStepChooseThePicture) {
  const std::string f = page("rect.eps", [] {
    vekEnable(VEK_EPS_PREVIEW);
    vekSetInteger(VEK_PREVIEW_STEP, 1);
    vekEPSPreview(10, 20, 60, 40);
  });
  const uint32_t tiff_start = le32(f, 20);
  EXPECT_EQ(le32(f, 24), 60u * 40 * 3 + 216);
  const std::string pixels = f.substr(tiff_start + 216);
  ASSERT_EQ(pixels.size(), 60u * 40 * 3);
  int wrong = 0;
  for (int r = 0; r < 40; r++)
    for (int i = 0; i < 60; i++) {
      unsigned char want[3];
      qtest::fake_window_rgb(10 + i, 20 + 39 - r, want);
      for (int k = 0; k < 3; k++) wrong += (unsigned char)pixels[(size_t)(r * 60 + i) * 3 + k] != want[k];
    }
  EXPECT_EQ(wrong, 0);

  // Without the option the file is PostScript from its first byte.
  const std::string plain = page("plain.eps", [] {});
  EXPECT_EQ(plain.substr(0, 4), "%!PS");
}

TEST_F(VekPreview, APreviewThatCannotBeWrittenIsAResourceError) {
  Vek_fake.viewport[2] = 200;
  Vek_fake.viewport[3] = 100;
  const int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  FILE *fp = fdopen(fd, "w");
  ASSERT_NE(fp, nullptr);
  vekBeginPage(VEK_EPS, "creator", "title", "for", fp);
  vekEnable(VEK_EPS_PREVIEW);
  vekEndPage();
  EXPECT_EQ(vekGetError(), VEK_RESOURCE_ERROR);
  EXPECT_EQ(vekrContext()->state, 0);
  EXPECT_EQ(vekrContext()->output, nullptr) << "the stream is closed";
}

}  // namespace
