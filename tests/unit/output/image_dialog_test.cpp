// The Okay of the image dialogs without a display: the checks of the Print/
// Save Image fields (window size bounds, an over-long printer command, a
// missing file name, an existing file the user keeps) refuse with nothing
// stored, and the option forms each format shows.
#include <gtest/gtest.h>

#include <string>

#include "anim/anim_window.h"
#include "base/screen.h"
#include "harness.h"
#include "output/image_dialog.h"
#include "output/image_settings.h"

namespace {

class ImageDialogApply : public testing::Test {
 protected:
  void SetUp() override { image_settings_defaults(); }
  void TearDown() override { image_settings_defaults(); }
  // The main dialog's entry with nothing to write and the stored format.
  static Imagesavprnt_entry entry() {
    Imagesavprnt_entry e;
    e.format_row = index_of_setimagetype();
    return e;
  }
  // The outcome, and what the error box said.
  static Imagesavprnt_outcome apply(const Imagesavprnt_entry &e, std::string *said) {
    testing::internal::CaptureStderr();
    const Imagesavprnt_outcome o = imagesavprnt_apply_entry(e, 1280, 1024);
    *said = testing::internal::GetCapturedStderr();
    return o;
  }
};

TEST_F(ImageDialogApply, FieldsAreCheckedBeforeAnythingIsStored) {
  struct {
    const char *what;
    int window_size;
    const char *x, *y;
    size_t printer_length;
    int to_file;
    const char *message;  // null: stored
  } cases[] = {
      {"X of 9", 2, "9", "100", 0, 0, "Window X size must be >= 10 and <= 1280."},
      {"X the screen width", 2, "1280", "100", 0, 0, nullptr},
      {"Y above the screen", 2, "100", "1025", 0, 0, "Window Y size must be >= 10 and <= 1024."},
      {"a printer command of 256", 0, "", "", 256, 0, "The printer command is too long"},
      {"a printer command of 255", 0, "", "", 255, 0, nullptr},
      {"a file without a name", 1, "500", "500", 0, 1,
       "Please specify the file to save the image to."},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    image_settings_defaults();
    Image_settings_rec before;
    image_settings_io(0, &before);
    Imagesavprnt_entry e = entry();
    e.window_size = c.window_size;
    e.x_text = c.x;
    e.y_text = c.y;
    e.printer_text = std::string(c.printer_length, 'p');
    e.to_file = c.to_file;
    std::string said;
    const Imagesavprnt_outcome o = apply(e, &said);
    Image_settings_rec after;
    image_settings_io(0, &after);
    if (c.message) {
      EXPECT_EQ(o, IMAGESAVPRNT_REFUSED);
      EXPECT_NE(said.find(c.message), std::string::npos) << said;
      EXPECT_EQ(after.window_size, before.window_size);
      EXPECT_EQ(std::string(after.printer_command), before.printer_command);
    } else {
      EXPECT_EQ(o, IMAGESAVPRNT_STORED) << said;
      EXPECT_EQ(after.window_size, c.window_size);
      EXPECT_EQ(std::string(after.printer_command).size(), c.printer_length);
    }
  }
}

TEST_F(ImageDialogApply, EachFormatShowsItsOptionForms) {
  const int S = IMAGEFORM_SATURATION, G = IMAGEFORM_GENERAL, Q = IMAGEFORM_QUALITY;
  EXPECT_EQ(imagesavprnt_forms_shown(IMG_JPEG, 0), S | G | Q);
  EXPECT_EQ(imagesavprnt_forms_shown(IMG_SPROLIX, 0), S | IMAGEFORM_SQV);
  EXPECT_EQ(imagesavprnt_forms_shown(IMG_SPROLIX, 1), S | IMAGEFORM_SQV | G | Q);
  EXPECT_EQ(imagesavprnt_forms_shown(IMG_AVI, 0), S);
  EXPECT_EQ(imagesavprnt_forms_shown(13, 0), -1);
}

// The file asked about before it is overwritten is the one the Okay will
// write: the format chosen in the list names its extension, not the format
// stored before.
TEST_F(ImageDialogApply, TheFileOfTheChosenFormatIsAskedAboutBeforeItIsOverwritten) {
  qtest::TempDir dir("qimgask");
  const std::string picture = dir.file("pic.jpg");
  qtest::write_file(picture, "mine");
  Imagesavprnt_entry e = entry();
  ASSERT_EQ(Bkupimg_tbl[e.format_row].code, IMG_SGI_RGB);
  for (int r = 0; r < BKUPIMG_ROWS; r++)
    if (Bkupimg_tbl[r].code == IMG_JPEG) e.format_row = r;
  e.to_file = 1;
  e.file_text = dir.file("pic");
  screen_console_script({"no"});
  std::string said;
  EXPECT_EQ(apply(e, &said), IMAGESAVPRNT_REFUSED) << said;
  screen_console_script({});
  EXPECT_EQ(qtest::read_file(picture), "mine");
  Image_settings_rec after;
  image_settings_io(0, &after);
  EXPECT_EQ(after.format, IMG_SGI_RGB) << "nothing stored";
}

}  // namespace
