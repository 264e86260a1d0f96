// The image settings and their "file:" keywords, the format table and the
// extensions, the output driver's silent refusals, the de-saturation of
// pixels, and the "support_view" archive section written and read back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "anim/anim_window.h"
#include "cmd_lines.h"
#include "harness.h"
#include "output/image_settings.h"
#include "output/output_drivers.h"
#include "output/support_bkup.h"
#include "render/glyphs.h"
#include "view/viewer_state.h"
#include "model/tools.h"
#include "model/viewports.h"

namespace {

Image_settings_rec settings() {
  Image_settings_rec s;
  image_settings_io(0, &s);
  return s;
}

class ImageSettings : public testing::Test {
 protected:
  void SetUp() override { image_settings_defaults(); }
  void TearDown() override {
    image_settings_defaults();
    float one = 1.0f;
    de_saturate_factor(&one, 1);
  }
};

TEST_F(ImageSettings, FormatTableAndExtensions) {
  struct {
    int format, encapsulated;
    const char *ext;
  } cases[] = {{0, 0, ".ps"}, {0, 1, ".eps"}, {8, 1, ".jpg"}, {5, 0, ".cgm"}, {13, 0, ""}};
  for (auto &k : cases) {
    Image_settings_rec s = settings();
    s.format = k.format, s.encapsulated = k.encapsulated;
    image_settings_io(1, &s);
    char name[32] = "pic";
    add_image_file_extension(name);
    EXPECT_EQ(std::string(name), std::string("pic") + k.ext) << k.format;
  }
  Image_settings_rec s = settings();
  s.format = 12;
  image_settings_io(1, &s);
  EXPECT_EQ(index_of_setimagetype(), 9);
  // The vector pages CGM and HP-GL/2 have the last rows; RLE has none.
  for (const auto &row : {std::make_pair(5, 10), std::make_pair(7, 11), std::make_pair(6, 0)}) {
    s.format = row.first;
    image_settings_io(1, &s);
    EXPECT_EQ(index_of_setimagetype(), row.second) << row.first;
  }
  EXPECT_EQ(selected_imgtype(), 0);
  // Mode 2 changes nothing.
  int f = 1, one = 1, zero = 0, i = 0;
  float x = 0.5f;
  char a[IMAGE_TEXT] = "x", b[IMAGE_TEXT] = "y";
  image_print_info(2, &f, &one, a, &zero, b, &i, &i, &x, &i, &i, &i, &i, &x, &i, &i, &i, &i, &i,
                   &i, &i, &i);
  EXPECT_EQ(settings().format, 6);
}

TEST_F(ImageSettings, FileKeywordsSetOneFieldEach) {
  std::string err;
  ASSERT_EQ(qtest::run_lines({"file: image_gamma 1.8", "file: image_window_xy 640.7 480",
                              "file: image_sprolix_type jpeg", "file: image_quality 150",
                              "file: image_format targa", "file: image_printer_model DeskJet_550c",
                              "file: image_to_printer ON", "file: image_file ~/shots/a",
                              "file: image_saturation 0.25"},
                             &err),
            1)
      << err;
  const Image_settings_rec s = settings();
  EXPECT_FLOAT_EQ(s.gamma, 1.8f);
  EXPECT_EQ(s.window_x, 640);
  EXPECT_EQ(s.window_y, 480);
  EXPECT_EQ(s.sprolix_type, 1);
  EXPECT_EQ(s.window_size, 0);
  EXPECT_EQ(s.quality, 150);
  EXPECT_EQ(s.format, 3);
  EXPECT_EQ(s.printer_model, 11);
  EXPECT_EQ(s.to_printer, 1);
  EXPECT_EQ(std::string(s.image_prefix), std::string(getenv("HOME")) + "/shots/a");
  float factor = 0;
  de_saturate_factor(&factor, 0);
  EXPECT_FLOAT_EQ(factor, 0.25f);

  // Refused values: the message, the line fails, every setting stays.
  struct {
    const char *line, *message;
  } bad[] = {{"file: image_format gif", "file: Incorrect image parameter."},
             {"file: image_file ~no_such_user_here/x", "Could not expand '~', try full file name."},
             {"file: image_quality many", "Parameters of the image command were incorrect."},
             {"file: image_printer_command  ", "file: error in printer command."},
             {"file: image_resolution 4", "file: The command does not exist."}};
  for (auto &k : bad) {
    EXPECT_EQ(qtest::run_lines({k.line}, &err), -1) << k.line;
    EXPECT_NE(err.find(k.message), std::string::npos) << k.line << ": " << err;
    EXPECT_EQ(memcmp(&s, &(const Image_settings_rec &)settings(), sizeof s), 0) << k.line;
  }
  const std::string long_command = "file: image_printer_command " + std::string(300, 'p');
  EXPECT_EQ(qtest::run_lines({long_command}, &err), -1);
  EXPECT_STREQ(settings().printer_command, "");
}

TEST_F(ImageSettings, TheDriverRefusesAnUnwritableFileSilently) {
  qtest::TempDir dir("qdriver");
  const std::string prefix = dir.file("ro");
  qtest::write_file(prefix + ".rgb", "kept");
  chmod((prefix + ".rgb").c_str(), 0444);
  chmod(dir.path().c_str(), 0500);
  Image_settings_rec s = settings();
  snprintf(s.image_prefix, IMAGE_TEXT, "%s", "before");
  image_settings_io(1, &s);
  const int r = output_drivers(4, prefix.c_str());
  chmod(dir.path().c_str(), 0700);
  if (geteuid() != 0) {
    EXPECT_EQ(r, -1);
  }
  EXPECT_STREQ(settings().image_prefix, "before") << "the prefix is back after the write";
  s.to_file = 0, s.to_printer = 0;
  image_settings_io(1, &s);
  EXPECT_EQ(output_drivers(4, dir.file("none").c_str()), 1);
  EXPECT_EQ(qtest::run_program({"/bin/sh", "-c", "ls " + dir.path() + " | wc -l"}).out, "1\n");
}

TEST(DeSaturation, HalvesTheSaturationOnly) {
  unsigned char px[] = {255, 0, 0, 7, 255, 255, 255, 9, 128, 128, 128, 1, 0, 0, 0, 0, 0, 200, 100, 3};
  de_saturate_rgba(px, 5, 0.5f);
  const unsigned char want[] = {255, 127, 127, 7, 255, 255, 255, 9, 128, 128, 128, 1, 0, 0, 0, 0,
                                100, 200, 150, 3};
  for (size_t i = 0; i < sizeof px; i++) EXPECT_EQ(px[i], want[i]) << i;
  int x, y, w, h;
  animation_window_geometry(100, 739, 50, 529, 1024, &x, &y, &w, &h);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 1024 - 530);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

TEST(SupportSection, RoundTripsBitForBit) {
  qtest::TempDir dir("qsupport");
  // Distinct values in every word the section keeps.
  const int kept = Viewport_current;
  for (int v = 0; v < 4; v++) {
    Viewport_current = v;
    float at[3] = {1.5f + v, 2.25f, -3.0f}, from[3] = {4.0f, 5.5f + v, 6.0f}, m[16], d = 7.0f + v;
    for (int e = 0; e < 16; e++) m[e] = 0.01f * e + v;
    view_param(at, from, m, &d, 1);
    float front = 0.1f + v, back = 90.0f + v;
    zclipp_locat(&front, &back, 1);
  }
  Viewport_current = kept;
  float cx = 0.3f, cy = 0.4f, cz = 0.5f, size = 0.125f, angle = 33.0f;
  cursor_position(&cx, &cy, &cz, nullptr, nullptr, 1);
  cursor_size(&size, 1);
  perspective_angle(&angle, 1);
  float r = 0.2f, g = 0.6f, b = 0.9f;
  int on = 1;
  hidden_line_colors(&r, &g, &b, &on, 1);

  const std::string a = dir.file("a"), c = dir.file("c"), sc = dir.file("s");
  FILE *fp = fopen(a.c_str(), "wb");
  ASSERT_EQ(support_bkup(fp, 0), 1);
  fclose(fp);
  EXPECT_EQ(qtest::read_file(a).size(), (size_t)SUPPORT_ARCHIVE_BYTES);
  fp = fopen(sc.c_str(), "wb");
  ASSERT_EQ(support_bkup(fp, 5), 1);
  fclose(fp);
  EXPECT_EQ(qtest::read_file(sc).size(), (size_t)SUPPORT_SCENARIO_BYTES);

  // Change everything, restore, and the archive written again is the same.
  float zero[16] = {0}, zd = 1.0f, zf = 1.0f, zb = 2.0f;
  for (int v = 0; v < 4; v++) {
    Viewport_current = v;
    view_param(zero, zero, zero, &zd, 1);
    zclipp_locat(&zf, &zb, 1);
  }
  Viewport_current = kept;
  on = 0;
  hidden_line_colors(&r, &g, &b, &on, 1);
  fp = fopen(a.c_str(), "rb");
  ASSERT_EQ(support_bkup(fp, 2), 1);
  fclose(fp);
  fp = fopen(c.c_str(), "wb");
  ASSERT_EQ(support_bkup(fp, 0), 1);
  fclose(fp);
  EXPECT_EQ(qtest::read_file(c), qtest::read_file(a));

  // The scenario form keeps the back z-clip distances as they are.
  float fb = 0, bb = 0;
  Viewport_current = 1;
  float nf = 0.7f, nb = 55.0f;
  zclipp_locat(&nf, &nb, 1);
  fp = fopen(sc.c_str(), "rb");
  ASSERT_EQ(support_bkup(fp, 6), 1);
  fclose(fp);
  zclipp_locat(&fb, &bb, 0);
  EXPECT_FLOAT_EQ(fb, 1.1f);
  EXPECT_FLOAT_EQ(bb, 55.0f);
  Viewport_current = kept;

  // A short file fails; mode 4 does nothing.
  qtest::write_file(dir.file("short"), qtest::read_file(a).substr(0, 100));
  fp = fopen(dir.file("short").c_str(), "rb");
  testing::internal::CaptureStderr();
  EXPECT_EQ(support_bkup(fp, 2), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("support_bkup:"), std::string::npos);
  fclose(fp);
  EXPECT_EQ(support_bkup(nullptr, 4), 1);
}

}  // namespace
