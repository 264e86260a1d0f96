// Logo pictures read from XPM2 and XPM files: the exact RGBA bytes of both
// images with the file's first row at the bottom, the refused colour forms,
// comments between the lines, the last pixel of a line without its comma,
// unknown pixel keys, and files that lie about their size.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "harness.h"
#include "model/annotation.h"
#include "palette/annot_logo.h"
#include "peer.h"

namespace {

using Pixels = std::vector<unsigned char>;
using qtest::operator+;

class AnnotLogo : public testing::Test {
 protected:
  void SetUp() override { text_line_init(); }
  void TearDown() override { text_line_init(); }
  std::string write(const std::string &name, const std::string &text) {
    std::string path = dir_.file(name);
    std::ofstream(path) << text;
    return path;
  }
  static Pixels image(int slot, bool faint = false) {
    const Annot_logo_rec &l = Annot_logos[slot];
    const unsigned char *p = faint ? l.image_faint : l.image;
    return p ? Pixels(p, p + (size_t)l.width * l.height * 4) : Pixels{};
  }
  qtest::TempDir dir_{"logo"};
};

TEST_F(AnnotLogo, Xpm2RedAndTransparentFirstRowAtTheBottom) {
  ASSERT_EQ(read_xpm_file((qtest::test_data() + "/logo/red_none.xpm2").c_str(), 4), 1);
  EXPECT_EQ(Annot_logos[4].width, 2);
  EXPECT_EQ(Annot_logos[4].height, 2);
  // file rows "r." then ".r": the second file row is image row 0
  const Pixels red = {255, 0, 0, 255}, none = {0, 0, 0, 0};
  EXPECT_EQ(image(4), none + red + red + none);
  const Pixels faint = {255, 0, 0, 63};
  EXPECT_EQ(image(4, true), none + faint + faint + none);
}

TEST_F(AnnotLogo, XpmGreenWithCommentsAndTheLastLineWithoutItsComma) {
  ASSERT_EQ(read_xpm_file((qtest::test_data() + "/logo/green.xpm").c_str(), 0), 1);
  ASSERT_EQ(Annot_logos[0].width, 3);
  const Pixels g = {0, 255, 0, 255}, n = {0, 0, 0, 0};
  // file rows "g.g" and "..g" (no comma after it): the last pixel is kept
  EXPECT_EQ(image(0), n + n + g + g + n + g);
}

TEST_F(AnnotLogo, RefusedFilesLeaveTheSlotAsItWas) {
  ASSERT_EQ(read_xpm_file((qtest::test_data() + "/logo/red_none.xpm2").c_str(), 2), 1);
  const Pixels before = image(2);
  struct Case {
    const char *what;
    const char *text;
  } cases[] = {
      {"a colour by name", "! XPM2\n1 1 1 1\nr c red\nr\n"},
      {"a monochrome key", "! XPM2\n1 1 1 1\nr m #ffff00000000\nr\n"},
      {"no picture header", "P3\n1 1 1 1\nr c None\nr\n"},
      {"five characters per pixel", "! XPM2\n1 1 1 5\nrrrrr c None\nrrrrr\n"},
      {"a short pixel line", "! XPM2\n3 1 1 1\nr c None\nrr\n"},
      {"a file ending early", "! XPM2\n1 2 1 1\nr c None\nr\n"},
      {"no size", "! XPM2\nr c None\n"},
      {"a size beyond the limit", "! XPM2\n100000 100000 1 1\nr c None\n"},
      {"a short colour value", "! XPM2\n1 1 1 1\nr c #ff0000\nr\n"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(read_xpm_file(write("bad", c.text).c_str(), 2), -1) << c.what;
    EXPECT_EQ(image(2), before) << c.what;
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(read_xpm_file(dir_.file("missing.xpm").c_str(), 2), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
}

TEST_F(AnnotLogo, UnknownKeysAreTransparentInTheirOwnPlace) {
  // two characters per pixel; "??" names no colour
  std::string path = write("keys.xpm2", "! XPM2\n3 1 2 2\nab c #0000ffff0000\ncd c #00000000ffff\nab??cd\n");
  ASSERT_EQ(read_xpm_file(path.c_str(), 0), 1);
  const Pixels g = {0, 255, 0, 255}, n = {0, 0, 0, 0}, b = {0, 0, 255, 255};
  EXPECT_EQ(image(0), g + n + b);
}

TEST_F(AnnotLogo, ANewLogoTakesAFreeSlotOnlyWhenItsFileReads) {
  EXPECT_EQ(make_new_logo_annotation(write("bad", "! XPM2\n1 1 1 1\nr c red\nr\n").c_str()), -1);
  EXPECT_EQ(does_annotate_exist(ANNOT_LOGO, 0), 0);
  const std::string good = qtest::test_data() + "/logo/red_none.xpm2";
  ASSERT_EQ(make_new_logo_annotation(good.c_str()), 0);
  char name[ANNOT_LOGO_NAME_LEN];
  return_logo_filename(0, name);
  EXPECT_EQ(std::string(name), good);
  EXPECT_EQ(Annot_logos[0].attr[LOGO_VISIBLE], 1.0f);
  EXPECT_EQ(Annot_logo_selected[0], 1);
  // deleting frees the images
  delete_selected_annotation_items(ANNOT_LOGO);
  EXPECT_EQ(Annot_logos[0].image, nullptr);
  EXPECT_EQ(does_annotate_exist(ANNOT_LOGO, 0), 0);
}

}  // namespace
