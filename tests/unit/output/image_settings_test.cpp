// The image settings and their "file:" keywords, the format table and the
// extensions, the output driver's silent refusals, the de-saturation of
// pixels, and the "support_view" archive section written and read back.
#include <gtest/gtest.h>

#include <cstdint>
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

// Checks how the image settings are stored and how the view state survives an archive. The
// settings tests share one program-wide record: settings() copies it out with image_settings_io
// mode 0, a test edits the copy, and mode 1 stores it for the extension, format row and driver
// calls to use. The archive test fills the view, clip, cursor and colour state from SupportValues,
// writes it with support_bkup, overwrites it, reads it back and compares. Viewport_current selects
// the viewport that the camera and clip accessors act on, so code that steps through the viewports
// must put it back.
Image_settings_rec settings() {
  Image_settings_rec s;
  image_settings_io(0, &s);
  return s;
}

// The settings outlive a test, so they are reset on both sides: before, so that no earlier test
// shows through, and after, so that nothing leaks into later ones.
class ImageSettings : public testing::Test {
 protected:
  void SetUp() override { image_settings_defaults(); }
  void TearDown() override {
    image_settings_defaults();
    // The saturation factor is stored through its own call rather than image_settings_io. A test
    // that sets it, as the 0.25 of the keyword test, would otherwise change later pictures.
    float one = 1.0f;
    de_saturate_factor(&one, 1);
  }
};

TEST_F(ImageSettings, FormatTableAndExtensions) {
  // Format 0 takes its extension from the encapsulated flag as well, .ps or .eps. Format 13 has no
  // extension, and the name must then stay exactly as it was.
  struct {
    int format, encapsulated;
    const char *ext;
  } cases[] = {{0, 0, ".ps"}, {0, 1, ".eps"}, {8, 1, ".jpg"}, {5, 0, ".cgm"}, {13, 0, ""}};
  for (auto &k : cases) {
    Image_settings_rec s = settings();
    s.format = k.format, s.encapsulated = k.encapsulated;
    image_settings_io(1, &s);
    char name[32] = "pic";
    // The extension is appended in place, so the buffer needs room beyond the name: "pic" becomes
    // "pic.jpg" for format 8.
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
    // The row is a position in the format list, not the format code: code 5 gives row 10. Code 6
    // has no row and falls back to row 0.
    EXPECT_EQ(index_of_setimagetype(), row.second) << row.first;
  }
  EXPECT_EQ(selected_imgtype(), 0);
  // Mode 2 changes nothing.
  int f = 1, one = 1, zero = 0, i = 0;
  float x = 0.5f;
  char a[IMAGE_TEXT] = "x", b[IMAGE_TEXT] = "y";
  image_print_info(2, &f, &one, a, &zero, b, &i, &i, &x, &i, &i, &i, &i, &x, &i, &i, &i, &i, &i,
                   &i, &i, &i);
  // The arguments carry format 1, yet the record must still hold the 6 stored by the last pass of
  // the loop above.
  EXPECT_EQ(settings().format, 6);
}

TEST_F(ImageSettings, FileKeywordsSetOneFieldEach) {
  std::string err;
  // run_lines gives 1 when the lines succeed and -1 when one is refused. An ASSERT is used because
  // the field checks below mean nothing if a line failed.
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
  // The fraction is dropped, not rounded: 640.7 is stored as 640.
  EXPECT_EQ(s.window_x, 640);
  EXPECT_EQ(s.window_y, 480);
  EXPECT_EQ(s.sprolix_type, 1);
  EXPECT_EQ(s.window_size, 0);
  // The keyword does not clamp the quality: 150 is stored as given.
  EXPECT_EQ(s.quality, 150);
  EXPECT_EQ(s.format, 3);
  EXPECT_EQ(s.printer_model, 11);
  EXPECT_EQ(s.to_printer, 1);
  EXPECT_EQ(std::string(s.image_prefix), std::string(getenv("HOME")) + "/shots/a");
  // The saturation is not a field checked in the record; mode 0 of de_saturate_factor reads it
  // back.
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
             {"file: image_resolution 4", "file: The command does not exist."},
             // -1 is the mark of a size not set: taken, the save would be
             // of the main window's size.
             {"file: image_window_xy -1 -1", "file: image_window_xy - Bad parameter: a size below 1 pixel (-1 x -1)."},
             {"file: image_window_xy 300 0", "file: image_window_xy - Bad parameter: a size below 1 pixel (300 x 0)."}};
  for (auto &k : bad) {
    EXPECT_EQ(qtest::run_lines({k.line}, &err), -1) << k.line;
    EXPECT_NE(err.find(k.message), std::string::npos) << k.line << ": " << err;
    // The whole record is compared, so a keyword that changes a field before it fails is caught
    // whichever field that is. The cast binds the returned temporary to a reference so that its
    // address can be taken; it lives until the full expression ends, which covers the memcmp.
    EXPECT_EQ(memcmp(&s, &(const Image_settings_rec &)settings(), sizeof s), 0) << k.line;
  }
  // A command of 300 characters is refused whole, not cut to fit, so the stored command stays
  // empty.
  const std::string long_command = "file: image_printer_command " + std::string(300, 'p');
  EXPECT_EQ(qtest::run_lines({long_command}, &err), -1);
  EXPECT_STREQ(settings().printer_command, "");
}

TEST_F(ImageSettings, TheDriverRefusesAnUnwritableFileSilently) {
  qtest::TempDir dir("qdriver");
  // A name under a regular file: no one can make it, root no more than others.
  qtest::write_file(dir.file("plain"), "kept");
  const std::string prefix = dir.file("plain") + "/ro";
  Image_settings_rec s = settings();
  snprintf(s.image_prefix, IMAGE_TEXT, "%s", "before");
  image_settings_io(1, &s);
  // The driver works with the prefix it is given but must put the stored one back, on the failing
  // path too.
  EXPECT_EQ(output_drivers(4, prefix.c_str()), -1);
  EXPECT_STREQ(settings().image_prefix, "before") << "the prefix is back after the write";
  EXPECT_EQ(qtest::read_file(dir.file("plain")), "kept");
  // With neither a file nor the printer wanted there is nothing to do, which counts as success (1)
  // and not as a failure.
  s.to_file = 0, s.to_printer = 0;
  image_settings_io(1, &s);
  EXPECT_EQ(output_drivers(4, dir.file("none").c_str()), 1);
  // The one entry is "plain", so neither the failed call nor the idle one left a file behind.
  EXPECT_EQ(qtest::run_program({"/bin/sh", "-c", "ls " + dir.path() + " | wc -l"}).out, "1\n");
}

TEST(DeSaturation, HalvesTheSaturationOnly) {
  unsigned char px[] = {255, 0, 0, 7, 255, 255, 255, 9, 128, 128, 128, 1, 0, 0, 0, 0, 0, 200, 100, 3};
  // The largest component stays and the others move halfway up to it: 0, 200, 100 becomes 100,
  // 200, 150, and 0 beside 255 becomes 127, as 127.5 is truncated. Greys have nothing to move, and
  // the fourth byte is left alone.
  de_saturate_rgba(px, 5, 0.5f);
  const unsigned char want[] = {255, 127, 127, 7, 255, 255, 255, 9, 128, 128, 128, 1, 0, 0, 0, 0,
                                100, 200, 150, 3};
  for (size_t i = 0; i < sizeof px; i++) EXPECT_EQ(px[i], want[i]) << i;
  int x, y, w, h;
  // The edges are inclusive, so the width is 739 - 100 + 1 = 640 and the height 529 - 50 + 1 =
  // 480. The y axis is flipped against the screen height of 1024: the top edge 529 becomes 1024 -
  // 530 = 494.
  animation_window_geometry(100, 739, 50, 529, 1024, &x, &y, &w, &h);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 1024 - 530);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

// A big-endian float of the section's bytes, at byte offset at.
float word_at(const std::string &bytes, size_t at) {
  uint32_t u = 0;
  // Shifting the bytes in makes the result independent of the host's byte order: 41 20 00 00 gives
  // 10.0. at() throws if the section is too short.
  for (size_t k = 0; k < 4; k++) u = u << 8 | (unsigned char)bytes.at(at + k);
  float f;
  memcpy(&f, &u, sizeof f);
  return f;
}

// Values of the section's state, distinct in every word, seeded by base.
struct SupportValues {
  float at[4][3], from[4][3], m[4][16], distance[4], front[4], back[4];
  float cursor[3], size, angle, colour[3];
  int hidden;
  explicit SupportValues(float base) {
    for (int v = 0; v < 4; v++) {
      for (int k = 0; k < 3; k++) at[v][k] = base + 1.5f + v + 0.25f * k;
      for (int k = 0; k < 3; k++) from[v][k] = base + 4.0f + v - 0.5f * k;
      for (int e = 0; e < 16; e++) m[v][e] = base + 0.01f * e + v;
      distance[v] = base + 7.0f + v, front[v] = base + 0.1f + v, back[v] = base + 90.0f + v;
    }
    for (int k = 0; k < 3; k++) cursor[k] = base + 0.3f + 0.1f * k, colour[k] = 0.2f + 0.3f * k;
    size = base + 0.125f, angle = base + 33.0f, hidden = 1;
    // Only red depends on base, going from 0.2 to 0.25 for a base of 5; green and blue are 0.5 and
    // 0.8 for every base.
    colour[0] += base / 100;
  }
  void put() const {
    const int kept = Viewport_current;
    for (int v = 0; v < 4; v++) {
      Viewport_current = v;
      // The accessors take writable pointers, since the same arguments return values in mode 0, so
      // this const method hands them copies.
      float a[3], f[3], mm[16], d = distance[v], fr = front[v], bk = back[v];
      memcpy(a, at[v], sizeof a), memcpy(f, from[v], sizeof f), memcpy(mm, m[v], sizeof mm);
      view_param(a, f, mm, &d, 1);
      zclipp_locat(&fr, &bk, 1);
    }
    Viewport_current = kept;
    float x = cursor[0], y = cursor[1], z = cursor[2], sz = size, an = angle;
    cursor_position(&x, &y, &z, nullptr, nullptr, 1);
    cursor_size(&sz, 1);
    perspective_angle(&an, 1);
    float r = colour[0], g = colour[1], b = colour[2];
    int on = hidden;
    hidden_line_colors(&r, &g, &b, &on, 1);
  }
  // Each value as the accessors give it now, against these; "" when all agree.
  std::string compare_with_state() const {
    std::string out;
    auto check = [&](const char *what, int v, float want, float got) {
      // Bits are compared, not values, so even 0.0 against -0.0 counts as a difference. Mismatches
      // are collected instead of stopping at the first.
      if (memcmp(&want, &got, sizeof want) != 0)
        out += std::string(what) + " of viewport " + std::to_string(v) + ": " +
               std::to_string(got) + " for " + std::to_string(want) + "\n";
    };
    const int kept = Viewport_current;
    for (int v = 0; v < 4; v++) {
      Viewport_current = v;
      float a[3], f[3], mm[16], d, fr, bk;
      view_param(a, f, mm, &d, 0);
      zclipp_locat(&fr, &bk, 0);
      for (int k = 0; k < 3; k++) check("look-at", v, at[v][k], a[k]);
      for (int k = 0; k < 3; k++) check("look-from", v, from[v][k], f[k]);
      for (int e = 0; e < 16; e++) check("matrix", v, m[v][e], mm[e]);
      check("distance", v, distance[v], d);
      check("front", v, front[v], fr);
      check("back", v, back[v], bk);
    }
    Viewport_current = kept;
    float x, y, z, sz, an, r, g, b;
    // Starts at a value that hidden never has, so a flag the accessor fails to fill in is
    // reported.
    int on = -1;
    cursor_position(&x, &y, &z, nullptr, nullptr, 0);
    cursor_size(&sz, 0);
    perspective_angle(&an, 0);
    hidden_line_colors(&r, &g, &b, &on, 0);
    check("cursor x", 0, cursor[0], x), check("cursor y", 0, cursor[1], y);
    check("cursor z", 0, cursor[2], z), check("cursor size", 0, size, sz);
    check("perspective", 0, angle, an);
    check("red", 0, colour[0], r), check("green", 0, colour[1], g), check("blue", 0, colour[2], b);
    if (on != hidden) out += "hidden-line flag " + std::to_string(on) + "\n";
    return out;
  }
};

TEST(SupportSection, RoundTripsBitForBit) {
  qtest::TempDir dir("qsupport");
  const SupportValues saved(0.0f);
  saved.put();
  const int kept = Viewport_current;

  const std::string a = dir.file("a"), c = dir.file("c"), sc = dir.file("s");
  FILE *fp = fopen(a.c_str(), "wb");
  // Modes 0 and 2 write and read the archive form, modes 5 and 6 the scenario form.
  ASSERT_EQ(support_bkup(fp, 0), 1);
  fclose(fp);
  const std::string bytes = qtest::read_file(a);
  ASSERT_EQ(bytes.size(), (size_t)SUPPORT_ARCHIVE_BYTES);
  fp = fopen(sc.c_str(), "wb");
  // Written while the saved values are in force; the scenario check at the end relies on that.
  ASSERT_EQ(support_bkup(fp, 5), 1);
  fclose(fp);
  EXPECT_EQ(qtest::read_file(sc).size(), (size_t)SUPPORT_SCENARIO_BYTES);

  // Each value in its word of the block (after the version and the flag).
  EXPECT_EQ(word_at(bytes, 0), 10.0f);
  // Word w starts after two header words of 4 bytes, so block(6) reads bytes 32 to 35.
  auto block = [&](int w) { return word_at(bytes, 8 + 4 * (size_t)w); };
  for (int k = 0; k < 3; k++) EXPECT_EQ(block(k), saved.cursor[k]) << "cursor " << k;
  EXPECT_EQ(block(6), saved.angle);
  EXPECT_EQ(block(7), saved.size);
  for (int v = 0; v < 4; v++) {
    EXPECT_EQ(block(25 + v), saved.front[v]) << v;
    EXPECT_EQ(block(29 + v), saved.back[v]) << v;
    EXPECT_EQ(block(33 + v), saved.distance[v]) << v;
    for (int k = 0; k < 3; k++) {
      // The four viewports lie side by side within each component: component 1 of viewport 2 is
      // word 37 + 4 + 2 = 43. The look-from and matrix words follow the same order, the matrices
      // ending at word 124.
      EXPECT_EQ(block(37 + 4 * k + v), saved.at[v][k]) << v << " " << k;
      EXPECT_EQ(block(49 + 4 * k + v), saved.from[v][k]) << v << " " << k;
    }
    for (int e = 0; e < 16; e++) EXPECT_EQ(block(61 + 4 * e + v), saved.m[v][e]) << v << " " << e;
  }
  for (int k = 0; k < 3; k++) EXPECT_EQ(block(125 + k), saved.colour[k]) << k;
  EXPECT_EQ(block(128), 1.0f) << "the hidden-line flag as a float";

  // Everything changed, then restored: every value comes back, and the
  // archive written again is the same.
  SupportValues(5.0f).put();
  int off = 0;
  float r, g, b;
  hidden_line_colors(&r, &g, &b, &off, 1);
  fp = fopen(a.c_str(), "rb");
  ASSERT_EQ(support_bkup(fp, 2), 1);
  fclose(fp);
  EXPECT_EQ(saved.compare_with_state(), "");
  Viewport_current = kept;
  fp = fopen(c.c_str(), "wb");
  ASSERT_EQ(support_bkup(fp, 0), 1);
  fclose(fp);
  // This also covers the words not checked one by one above. EXPECT_TRUE keeps a failure from
  // printing both binary strings.
  EXPECT_TRUE(qtest::read_file(c) == bytes) << "the archive written again differs";

  // The scenario form keeps the back z-clip distances as they are.
  float fb = 0, bb = 0;
  Viewport_current = 1;
  float nf = 0.7f, nb = 55.0f;
  zclipp_locat(&nf, &nb, 1);
  fp = fopen(sc.c_str(), "rb");
  ASSERT_EQ(support_bkup(fp, 6), 1);
  fclose(fp);
  zclipp_locat(&fb, &bb, 0);
  // The front distance comes from the file, 0.1 + 1 = 1.1 for viewport 1, replacing 0.7. The back
  // stays at 55 although 91 was in force when the file was written.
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
  // The null stream shows that this mode must return before it touches the file.
  EXPECT_EQ(support_bkup(nullptr, 4), 1);
}

}  // namespace
