// The mixed model read by the real stand-in server, and a command file
// played in the client that writes a text, selects and colours it, and
// picks the Y legend of the velocity by its name: the stores and the
// palettes' legend settings hold what the lines asked, the refused values
// change nothing, and the whole redraw shows the red text and the widened
// legend bar over the model.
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
    Annot_wrking_textcnt = Annot_wrking_lgndcnt = 0;
    ASSERT_EQ(get_the_results(), 1);
  }
  void TearDown() override {
    if (key_ > 0) delete_palette(key_, 0);
    text_line_init();
    Annot_wrking_textcnt = Annot_wrking_lgndcnt = 0;
    kept_.restore();
    Legenf = saved_legenf_;
    qtest::ModelWindowTest::TearDown();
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
  Cmd_play_delay_time = 0;
  Command_proc_err = 0;
  ASSERT_EQ(cmdplay(path.c_str(), 0), 1);
  Cmd_play_quit_flag = Cmd_play_step_flag = Cmd_play_skip_flag = Cmd_play_continue_flag = 0;
  ASSERT_EQ(Command_proc_err, 0);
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

}  // namespace
