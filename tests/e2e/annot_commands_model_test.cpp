// The mixed model read by the real stand-in server, and a command file
// played in the client that writes a text, selects and colours it, and
// picks the Y legend of the velocity by its name: the stores and the
// palettes' legend settings hold what the lines asked, the refused values
// change nothing, and the whole redraw shows the red text and the widened
// legend bar over the model.  A second file draws a blue line across the
// window and reads a logo file: both show in the window where the lines put
// them, the logo upright and its clear pixels left undrawn, and a vector
// PostScript page of the window rendered by Ghostscript holds them too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/annotation.h"
#include "model/palette.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "screenshot.h"
#include "palette/annot_cmds.h"
#include "render/display.h"
#include "render/redraw.h"
#include "variables/variables.h"

namespace {

class AnnotCommandsModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    saved_legenf_ = Legenf;
    kept_.keep();
    text_line_init();
    Annot_wrking_textcnt = Annot_wrking_lgndcnt = Annot_wrking_linecnt = Annot_wrking_logocnt = 0;
    ASSERT_EQ(get_the_results(), 1);
  }
  void TearDown() override {
    if (key_ > 0) delete_palette(key_, 0);
    text_line_init();
    Annot_wrking_textcnt = Annot_wrking_lgndcnt = Annot_wrking_linecnt = Annot_wrking_logocnt = 0;
    kept_.restore();
    Legenf = saved_legenf_;
    qtest::ModelWindowTest::TearDown();
  }
  // The command file played as a person plays one, without a pause.
  static void play(const std::string &path) {
    Cmd_play_delay_time = 0;
    Command_proc_err = 0;
    ASSERT_EQ(cmdplay(path.c_str(), 0), 1);
    Cmd_play_quit_flag = Cmd_play_step_flag = Cmd_play_skip_flag = Cmd_play_continue_flag = 0;
    ASSERT_EQ(Command_proc_err, 0);
  }
  qtest::Variables_kept kept_;
  int saved_legenf_ = 0, key_ = -1;
};

TEST_F(AnnotCommandsModel, ACommandFileWritesTheTextAndTheVelocityYLegend) {
  qtest::TempDir dir("qannotfile");
  const std::string path = dir.file("annot.cmd");
  qtest::write_file(path,
                    "VERSION 7.10\n"
                    "variables: activate velocity\n"
                    "text: new_text Hello\n"
                    "text: select_begin\n"
                    "0\n"
                    "text: select_end\n"
                    "text: rgb 1 0 0\n"
                    "legend: select_palette_begin\n"
                    "velocity y\n"
                    "legend: select_palette_end\n"
                    "legend: visible ON\n"
                    "legend: location_x 0.85\n"
                    "legend: width 0.05\n");
  play(path);
  if (HasFatalFailure()) return;
  const int r = varindx_by_name("velocity");
  ASSERT_GE(r, 0);
  key_ = Variables[r].palette_id;
  ASSERT_GT(key_, 0);

  // the two refused lines of the same file (their messages go to the error box)
  for (const char *l : {"text: size 0", "legend: width 1.01"}) EXPECT_EQ(cmd_process(l), -1) << l;

  ASSERT_EQ(does_annotate_exist(ANNOT_TEXT, 0), 1);
  EXPECT_STREQ(Annot_texts[0].text, "Hello");
  const float *a = Annot_texts[0].attr;
  EXPECT_EQ(std::vector<float>(a + TEXT_RGB, a + TEXT_RGB + 3), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(a[TEXT_SIZE], 50.0f);
  float y_legend[LEGEND_SETTINGS], magnitude[LEGEND_SETTINGS];
  ASSERT_EQ(palette_attributes(key_, 2, y_legend, nullptr, nullptr, 0), 1);
  ASSERT_EQ(palette_attributes(key_, 0, magnitude, nullptr, nullptr, 0), 1);
  EXPECT_EQ(y_legend[LGND_VISIBLE], 1.0f);
  EXPECT_EQ(y_legend[LGND_WIDTH], 0.05f);
  EXPECT_EQ(magnitude[LGND_VISIBLE], Legend_defaults.value[LGND_VISIBLE]);
  EXPECT_EQ(magnitude[LGND_WIDTH], Legend_defaults.value[LGND_WIDTH]);

  // the picture: red strokes of the text about its place, and the bar
  // as wide as the legend's new width
  Legenf = 1;
  int w = 0, h = 0;
  const std::vector<unsigned char> px = qtest::model_window_redrawn(&w, &h);
  ASSERT_GT(w, 200);
  auto at = [&](int x, int y) { return &px[3 * ((size_t)y * w + x)]; };
  int red = 0;
  for (int y = (int)(0.2f * h); y < (int)(0.4f * h); y++)
    for (int x = (int)(0.2f * w); x < (int)(0.5f * w); x++) {
      const unsigned char *p = at(x, y);
      red += p[0] > 200 && p[1] < 60 && p[2] < 60;
    }
  EXPECT_GT(red, 30) << "the red text";
  const int mid_y = (int)((y_legend[LGND_LOCATION_Y] + 0.5f * y_legend[LGND_HEIGHT]) * h);
  const int left = (int)(y_legend[LGND_LOCATION_X] * w);
  int run = 0;
  for (int x = left; x < left + w / 10; x++) {
    const unsigned char *p = at(x, mid_y);
    if (p[0] + p[1] + p[2] > 60) run++;
  }
  EXPECT_NEAR(run, 0.05f * w, 4) << "the bar's width";
}

// The blue pixels of rows y0..y1 (from the bottom) in columns x0..x1 of a
// picture of width w, RGB rows bottom first, and the pure green ones.
struct Counts {
  int blue = 0, green = 0;
};
Counts pure_colours(const unsigned char *px, int w, int x0, int x1, int y0, int y1) {
  Counts c;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      const unsigned char *p = &px[3 * ((size_t)y * w + x)];
      c.blue += p[0] < 100 && p[1] < 100 && p[2] > 150;
      c.green += p[0] < 40 && p[1] > 215 && p[2] < 40;
    }
  return c;
}

TEST_F(AnnotCommandsModel, ALineAndALogoFromACommandFileShowInTheWindowAndOnTheVectorPage) {
  qtest::TempDir dir("qannotlogo");
  const std::string path = dir.file("items.cmd");
  // The logo file: 3 x 2 pixels, "g.g" over "..g" (three green, three
  // clear), drawn 20 times as large, its lower left corner at (0.5, 0.6) of
  // the window.
  const std::string logo = qtest::test_data() + "/logo/green.xpm";
  qtest::write_file(path,
                    "VERSION 7.10\n"
                    "line: new_line\n"
                    "line: select_begin\n"
                    "0\n"
                    "line: select_end\n"
                    "line: location_x 1 0.1\n"
                    "line: location_y 1 0.15\n"
                    "line: location_x 2 0.9\n"
                    "line: location_y 2 0.15\n"
                    "line: rgb 0 0 1\n"
                    "line: width 3\n"
                    "logo: new_logo " + logo + "\n"
                    "logo: select_begin\n"
                    "0\n"
                    "logo: select_end\n"
                    "logo: location_x 0.5\n"
                    "logo: location_y 0.6\n"
                    "logo: scale 20 20\n"
                    "logo: select_default\n"
                    "line: select_default\n");
  play(path);
  if (HasFatalFailure()) return;
  ASSERT_EQ(does_annotate_exist(ANNOT_LINE, 0), 1);
  ASSERT_EQ(does_annotate_exist(ANNOT_LOGO, 0), 1);

  int w = 0, h = 0;
  const std::vector<unsigned char> px = qtest::model_window_redrawn(&w, &h);
  ASSERT_GT(w, 200);
  // The line: three rows of blue across 0.1..0.9 of the width at 0.15 of
  // the height, nowhere else.
  const int line_y = (int)(0.15f * h);
  const Counts line = pure_colours(px.data(), w, 0, w - 1, line_y - 3, line_y + 3);
  EXPECT_NEAR(line.blue / 3.0, 0.8 * w, 0.05 * w) << "the line's blue run";
  EXPECT_EQ(pure_colours(px.data(), w, 0, w - 1, line_y + 6, h - 1).blue, 0) << "blue elsewhere";
  EXPECT_EQ(pure_colours(px.data(), w, (int)(0.05f * w), (int)(0.09f * w), line_y - 3, line_y + 3).blue, 0)
      << "the line starts at 0.1";
  // The logo: its three green pixels 20 x 20 each, upright (the file's
  // first row on top), its clear ones showing what lies under them.
  const int lx = (int)(0.5f * w), ly = (int)(0.6f * h);
  const Counts shown = pure_colours(px.data(), w, lx - 10, lx + 70, ly - 10, ly + 50);
  EXPECT_NEAR(shown.green, 3 * 400, 90) << "the logo's green";
  const struct {
    int column, row;  // the logo's pixel, row 0 at the bottom
    bool green;
  } cells[] = {{0, 1, true}, {1, 1, false}, {2, 1, true}, {0, 0, false}, {1, 0, false}, {2, 0, true}};
  for (const auto &c : cells) {
    const int x = lx + 20 * c.column, y = ly + 20 * c.row;
    EXPECT_EQ(pure_colours(px.data(), w, x + 3, x + 16, y + 3, y + 16).green, c.green ? 14 * 14 : 0)
        << "logo pixel " << c.column << "," << c.row;
  }

  // The same window printed as vectors: the line drawn, the logo as an image.
  const qtest::Pixels page = qtest::eps_page_of_window(dir.file("page"), "move_draw", w, h);
  ASSERT_GT(page.w, w / 2);
  ASSERT_GT(page.h, h / 2);
  const Counts printed = pure_colours(page.rgb.data(), page.w, 0, page.w - 1, 0, page.h - 1);
  EXPECT_GT(printed.blue, (int)(0.6 * page.w)) << "the printed line";
  EXPECT_GT(printed.green, 900) << "the printed logo";
}

}  // namespace
