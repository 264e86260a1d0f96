// The histogram of the mixed model's temperature asked of the real
// stand-in server ("histo static") and shown in the palette editor's
// histogram window of the in-process client: the 100 counts are those of
// the file's values over the palette's range, counted here from the
// dataset, and the window draws a bar in the palette's colour wherever a
// bin holds values, nothing where it holds none, and a white marker at the
// palette's first level.
#include <gtest/gtest.h>

#include <Xm/Form.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "gl_window.h"
#include "inproc_main_window.h"
#include "kept_value.h"
#include "model/palette.h"
#include "model/variables.h"
#include "model_window_test.h"
#include "palette/function.h"
#include "readers/readers.h"
#include "ui/interf_init.h"
#include "ui/window_codes.h"
#include "variables/variables.h"

namespace {

const int W = 310, H = 200;

class HistogramModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    std::string err;
    ASSERT_EQ(read_dataset(&data_, qtest::test_data() + data_file_, "", &err), 0) << err;
    server_id_ = ds_find_var(data_, "temperature");
    ASSERT_GE(server_id_, 0);
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
  }
  void TearDown() override {
    if (dialog_) {
      if (Funxhistcontext) glXDestroyContext(XtDisplay(dialog_), Funxhistcontext);
      Funxhistcontext = nullptr;
      XtDestroyWidget(dialog_);
      Funxhistwidget = nullptr;
      Funxhistwin = 0;
    }
    Fncedt_wrking_pal.key = -1;
    if (key_ > 0) delete_palette(key_, 0);
    variables_.restore();
    qtest::ModelWindowTest::TearDown();
  }
  // The temperature values the server holds at its first step.
  std::vector<float> file_values() {
    std::vector<float> out;
    for (const Ds_part_rec &p : data_.parts) {
      Ds_field_rec scratch;
      const Ds_field_rec *f = ds_values(data_, p, server_id_, 0, &scratch);
      if (f) out.insert(out.end(), f->data.begin(), f->data.end());
    }
    return out;
  }
  Ds_case_rec data_;
  qtest::Variables_kept variables_;
  int server_id_ = -1, key_ = -1;
  Widget dialog_ = nullptr;
  // The test's histogram area takes the globals of the palette editor's,
  // which an earlier test may have built: they come back at the end.
  qtest::Kept<Widget> editor_hist_{Funxhistwidget};
  qtest::Kept<Window> editor_hist_win_{Funxhistwin};
  qtest::Kept<GLXContext> editor_hist_ctx_{Funxhistcontext};
};

TEST_F(HistogramModel, TheServersCountsOfTemperatureShownInPaletteColours) {
  ASSERT_GE(cmd_process("variables: activate temperature"), 0);
  const int row = varindx_by_name("temperature");
  ASSERT_GE(row, 0);
  key_ = Variables[row].palette_id;
  Palette_rec *p = nullptr;
  ASSERT_EQ(find_palette(key_, 0, &p), 1);

  // The counts over the palette's range, as the file's values fall.
  const std::vector<float> values = file_values();
  ASSERT_FALSE(values.empty());
  const float lo = *std::min_element(values.begin(), values.end());
  const float hi = *std::max_element(values.begin(), values.end());
  ASSERT_GT(hi, lo);
  EXPECT_FLOAT_EQ(p->values[0], lo);
  EXPECT_FLOAT_EQ(p->values[p->levels - 1], hi);
  std::vector<float> want(100, 0.0f);
  for (float x : values) {
    int k = x == hi ? 99 : (int)(((double)x - lo) * (100.0 / ((double)hi - lo)));
    want[std::min(k, 99)] += 1.0f;
  }

  // The palette editor's histogram window in a dialog of the main window.
  dialog_ = XmCreateFormDialog(Main_intf[0], const_cast<char *>("histogramDialog"), nullptr, 0);
  Arg size[2];
  XtSetArg(size[0], XmNwidth, W);
  XtSetArg(size[1], XmNheight, H);
  ASSERT_NE(gwin_varhistogram_create(dialog_, size, 2), nullptr);
  XtManageChild(dialog_);
  ASSERT_TRUE(qtest::inproc_wait_for([] { return Funxhistwin != 0 && Funxhistcontext != nullptr; }));
  ASSERT_TRUE(qtest::inproc_wait_for([] {
    XWindowAttributes wa;
    return XGetWindowAttributes(XtDisplay(Funxhistwidget), Funxhistwin, &wa) &&
           wa.map_state == IsViewable;
  }));

  change_func_show(key_, 0);
  EXPECT_EQ(std::vector<float>(Variables[row].static_hist[0], Variables[row].static_hist[0] + 100), want);
  EXPECT_EQ(Variables[row].static_min[0], lo);
  EXPECT_EQ(Variables[row].static_max[0], hi);

  // What the window shows.
  const std::vector<unsigned char> px = qtest::window_rgb(XtDisplay(Funxhistwidget), Funxhistwin, W, H);
  auto at = [&](int x, int y) { return &px[(size_t)(y * W + x) * 3]; };
  // Bin k spans pixels 10 + 3k .. 10 + 3k + 3 (300 pixels for 100 bins);
  // its middle column at the bottom row.
  int filled = 0, empty = 0;
  for (int k = 0; k < 100; k++) {
    const unsigned char *c = at(10 + 3 * k + 1, 2);
    if (want[k] > 0) {
      float rgb[3];
      false_color_wrking(lo + (k + 0.5f) * (hi - lo) / 100.0f, rgb);
      for (int i = 0; i < 3; i++)
        EXPECT_NEAR(c[i], rgb[i] * 255.0f, 30.0f) << "bin " << k << " channel " << i;
      filled++;
    } else {
      EXPECT_EQ(c[0] + c[1] + c[2], 0) << "bin " << k << " is empty";
      empty++;
    }
  }
  EXPECT_GT(filled, 3);
  bool marker = false;
  for (int x = 9; x <= 12; x++) {
    const unsigned char *c = at(x, H / 2);
    marker = marker || (c[0] > 200 && c[1] > 200 && c[2] > 200);
  }
  EXPECT_TRUE(marker) << "white marker at the first level";
}

}  // namespace
