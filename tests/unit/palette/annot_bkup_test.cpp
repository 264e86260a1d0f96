// The archive section "annotate_view": its exact sizes, a round trip of
// every store with a logo's pixels, the older word-image archives, the
// scenario form, and the files it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/bkup_section.h"
#include "model/annotation.h"
#include "palette/annotate.h"
#include "render/disobj.h"
#include "section_file.h"

namespace {

using qtest::bytes_of;
using qtest::file_of;

// A logo of w x h pixels in slot, both images with a pattern of its own.
void put_logo(int slot, int w, int h) {
  Annot_logo_rec &g = Annot_logos[slot];
  annot_logo_free_images(slot);
  const size_t n = (size_t)w * h * 4;
  g.image = static_cast<unsigned char *>(malloc(n));
  g.image_faint = static_cast<unsigned char *>(malloc(n));
  for (size_t i = 0; i < n; i++) {
    g.image[i] = (unsigned char)(i * 7 + 1);
    g.image_faint[i] = (unsigned char)(i * 3 + 5);
  }
  g.width = w, g.height = h;
  const float attr[LOGO_ATTRS] = {1, 0.25f, 0.5f, 2, 3};
  memcpy(g.attr, attr, sizeof attr);
  Annot_logo_defined[slot] = 1;
}

std::vector<unsigned char> logo_pixels(int slot, bool faint) {
  const Annot_logo_rec &g = Annot_logos[slot];
  const unsigned char *p = faint ? g.image_faint : g.image;
  return p ? std::vector<unsigned char>(p, p + (size_t)g.width * g.height * 4)
           : std::vector<unsigned char>{};
}

class AnnotBkup : public testing::Test {
 protected:
  void SetUp() override {
    saved_text_ = Annot_text_default;
    text_line_init();
  }
  void TearDown() override {
    text_line_init();
    Annot_text_default = saved_text_;
    Initial_screen = 0;
  }
  // The section written in mode; its bytes.
  static std::vector<unsigned char> save(int mode = BKUP_SAVE) {
    FILE *fp = tmpfile();
    EXPECT_EQ(annotate_bkup(fp, mode), 1);
    std::vector<unsigned char> b = bytes_of(fp);
    fclose(fp);
    return b;
  }
  static int restore(const std::vector<unsigned char> &b, int mode = BKUP_RESTORE) {
    FILE *fp = file_of(b);
    const int r = annotate_bkup(fp, mode);
    fclose(fp);
    return r;
  }
  Annot_text_rec saved_text_;
};

TEST_F(AnnotBkup, AnEmptyStoreIsExactlyItsSizeAndALogoAddsItsBlock) {
  const std::vector<unsigned char> empty = save();
  EXPECT_EQ(empty.size(), 107622u);
  // version 10.1 first, big-endian
  const std::vector<unsigned char> head = {0x41, 0x21, 0x99, 0x9a};
  EXPECT_EQ(std::vector<unsigned char>(empty.begin(), empty.begin() + 4), head);
  put_logo(7, 10, 20);
  EXPECT_EQ(save().size(), 107622u + 1628u);
  // the scenario form: version, three defined blocks, per slot one text and
  // the text and line floats
  text_line_init();
  EXPECT_EQ(save(5).size(), 4u + 3 * 622 + 311 * (82 + 80));
}

TEST_F(AnnotBkup, ARestoreGivesBackEveryStoreAndTheLogoPixels) {
  ASSERT_EQ(make_new_text_annotation("Hello"), 0);
  ASSERT_EQ(make_new_line_annotation(), 0);
  ASSERT_EQ(make_new_line_annotation(), 1);
  put_logo(3, 10, 20);
  Annot_texts[0].attr[TEXT_SIZE] = 72;
  snprintf(Annot_texts[0].raw, sizeof Annot_texts[0].raw, "%s", "<\\\\date\\\\>");
  Annot_lines[1].attr[LINE_X2] = 0.9f;
  const int second_line = 1;
  select_annotate_items(ANNOT_LINE, 1, &second_line);
  annot_legend_mark(6 * 1000 + 2, 1);
  Annot_text_default.attr[TEXT_SIZE] = 33;
  Annot_marker_defined[4] = 1;  // markers are not archived
  const std::vector<unsigned char> before = save();
  const std::vector<unsigned char> pixels = logo_pixels(3, false), faint = logo_pixels(3, true);

  text_line_init();
  Annot_text_default.attr[TEXT_SIZE] = 50;
  Annot_marker_defined[4] = 1;
  put_logo(3, 2, 2);  // its images are replaced, not leaked
  ASSERT_EQ(restore(before), 1);
  EXPECT_EQ(save(), before);
  EXPECT_STREQ(Annot_texts[0].text, "Hello");
  EXPECT_STREQ(Annot_texts[0].raw, "<\\\\date\\\\>");
  EXPECT_EQ(Annot_texts[0].attr[TEXT_SIZE], 72);
  EXPECT_EQ(Annot_lines[1].attr[LINE_X2], 0.9f);
  EXPECT_EQ(Annot_line_selected[1], 1);
  EXPECT_EQ(annot_legend_marked(6002), 1);
  EXPECT_EQ(Annot_text_default.attr[TEXT_SIZE], 33);
  EXPECT_EQ(Annot_marker_defined[4], 1) << "a restore leaves the markers alone";
  EXPECT_EQ(Annot_logos[3].width, 10);
  EXPECT_EQ(Annot_logos[3].height, 20);
  EXPECT_EQ(logo_pixels(3, false), pixels);
  EXPECT_EQ(logo_pixels(3, true), faint);

  // An archive of version 10.0 holds the pixels as words: the same pixels.
  std::vector<unsigned char> old = before;
  const unsigned char ten[4] = {0x41, 0x20, 0x00, 0x00};
  memcpy(old.data(), ten, 4);
  text_line_init();
  ASSERT_EQ(restore(old), 1);
  EXPECT_EQ(logo_pixels(3, false), pixels);
  EXPECT_EQ(logo_pixels(3, true), faint);
}

TEST_F(AnnotBkup, TheScenarioFormKeepsTheShownTextsAndAttributes) {
  ASSERT_EQ(make_new_text_annotation("Shown"), 0);
  Annot_texts[0].attr[TEXT_LOCATION_X] = 0.125f;
  put_logo(0, 1, 2);
  const std::vector<unsigned char> b = save(5);
  text_line_init();
  ASSERT_EQ(make_new_text_annotation("Other"), 0);
  snprintf(Annot_texts[0].raw, sizeof Annot_texts[0].raw, "%s", "<\\\\vers\\\\>");
  ASSERT_EQ(restore(b, 6), 1);
  EXPECT_STREQ(Annot_texts[0].text, "Shown");
  EXPECT_STREQ(Annot_texts[0].raw, "Shown") << "no older raw text comes back with the codes";
  EXPECT_EQ(Annot_texts[0].attr[TEXT_LOCATION_X], 0.125f);
  EXPECT_EQ(Annot_logos[0].height, 2);
}

TEST_F(AnnotBkup, ShortOrLyingFilesFailAndOtherModesDoNothing) {
  put_logo(2, 10, 20);
  const std::vector<unsigned char> good = save();
  // slot 2's logo block: after the head and the texts of slots 0 to 2
  const size_t text0 = 4 + 3 * 622 + 2400 + 3 * 622 + 100;
  const size_t width_at = text0 + 3 * (3 * 82 + 80) + 20;
  struct Case {
    const char *what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"cut inside the marks", std::vector<unsigned char>(good.begin(), good.begin() + 100)},
      {"cut inside the logo's image", std::vector<unsigned char>(good.begin(), good.begin() + width_at + 8 + 400)},
      {"no bytes at all", {}},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(restore(c.bytes), -1) << c.what;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("annotate_bkup:"), std::string::npos)
        << c.what;
  }
  // A logo claiming a size beyond every screen is refused before any
  // allocation.
  std::vector<unsigned char> huge = good;
  ASSERT_EQ(huge[width_at + 3], 10);
  huge[width_at] = 0x7f;
  testing::internal::CaptureStderr();
  EXPECT_EQ(restore(huge), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("bad size"), std::string::npos);
  EXPECT_EQ(Annot_logo_defined[2], 0);
  EXPECT_EQ(Annot_logos[2].image, nullptr);

  // Texts without their terminator end within their field.
  std::vector<unsigned char> unterminated = good;
  memset(unterminated.data() + text0, 'x', 82);
  ASSERT_EQ(restore(unterminated), 1);
  EXPECT_EQ(strlen(Annot_texts[0].text), 81u);

  // Modes 1 and 3 touch nothing; a reset frees the logos and leaves the defaults.
  put_logo(2, 10, 20);
  for (int mode : {1, 3}) EXPECT_EQ(annotate_bkup(nullptr, mode), 1);
  EXPECT_EQ(Annot_logo_defined[2], 1);
  Annot_text_default.attr[TEXT_SIZE] = 44;
  Initial_screen = 1;
  EXPECT_EQ(annotate_bkup(nullptr, BKUP_RESET), 1);
  EXPECT_EQ(Initial_screen, 0);
  EXPECT_EQ(Annot_logo_defined[2], 0);
  EXPECT_EQ(Annot_logos[2].image, nullptr);
  EXPECT_EQ(Annot_text_default.attr[TEXT_SIZE], 44);
}

}  // namespace
