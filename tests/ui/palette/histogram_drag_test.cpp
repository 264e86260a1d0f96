// The histogram window of the palette editor in a dialog of the in-process
// main window, its first-level marker dragged with the real pointer through
// XTest (xdotool): the levels are spread again between the new first value
// and the last one, applied to the palette at once, and the release records
// the whole palette as "function:" lines.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <Xm/Form.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "base/real_text.h"
#include "histogram_support.h"
#include "inproc_main_window.h"
#include "kept_value.h"
#include "model/palette.h"
#include "model/variables.h"
#include "palette/function.h"
#include "record_capture.h"
#include "test_variables.h"
#include "ui/interf_init.h"
#include "ui/window_codes.h"
#include "xtest_pointer.h"

namespace {

const int W = 310, H = 200;

class HistogramDrag : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    // A histogram area of its own, of the size the columns below assume,
    // even when an earlier test opened the palette editor's: that one's
    // globals are kept aside and come back at the end.
    Funxhistwidget = nullptr;
    Funxhistwin = 0;
    dialog_ = XmCreateFormDialog(Main_win[0], const_cast<char *>("HistogramTestDialog"), nullptr, 0);
    Arg size[2];
    XtSetArg(size[0], XmNwidth, W);
    XtSetArg(size[1], XmNheight, H);
    gwin_varhistogram_create(dialog_, size, 2);
    XtManageChild(dialog_);
    ASSERT_TRUE(qtest::inproc_wait_for([] {
      XWindowAttributes wa;
      return Funxhistwin && XGetWindowAttributes(Dpys[0], Funxhistwin, &wa) &&
             wa.map_state == IsViewable;
    }));
    Variable_rec v = qtest::temperature_row();
    v.static_step = 0;  // current: nothing is asked of a server
    v.static_max[0] = 100;
    for (int k = 0; k < 100; k++) v.static_hist[0][k] = (float)(k % 7);
    row_ = rows_.add(v);
    qtest::temperature_palette(10, 10);
    Fncedt_immed_mode = 1;
    fncedt_varpal_reinit(&row_, 1, 1);
    ASSERT_EQ(Fncedt_wrking_pal.key, 3);
  }
  void TearDown() override {
    fncedt_varpal_reinit(nullptr, 0, 1);
    remove_all_palettes();
    qtest::xdotool({"mousemove", "0", "0"});
    if (dialog_) XtDestroyWidget(XtParent(dialog_));
    qtest::inproc_events_handled();
  }
  // Presses the first button on window column c (row in the middle), moves
  // to column to and lets go; the lines recorded.
  static std::string drag(int c, int to) {
    EXPECT_TRUE(qtest::xdotool(qtest::pointer_to(Dpys[0], Funxhistwin, c, H / 2)));
    EXPECT_TRUE(qtest::inproc_events_handled());
    std::atomic<bool> done{false};
    std::thread driver([c, to, &done] {
      qtest::xdotool({"mousedown", "1"});
      qtest::xdotool(qtest::pointer_to(Dpys[0], Funxhistwin, (c + to) / 2, H / 2));
      qtest::xdotool(qtest::pointer_to(Dpys[0], Funxhistwin, to, H / 2));
      qtest::xdotool({"mouseup", "1"});
      done = true;
    });
    std::string rec = qtest::recorded_lines([&done] {
      qtest::inproc_wait_for([&done] { return done.load(); }, 60000);
      // The press runs the drag until the release: it is over once every
      // event the pointer made has been handled.
      EXPECT_TRUE(qtest::inproc_events_handled());
    });
    driver.join();
    return rec;
  }
  qtest::Kept<Widget> hist_{Funxhistwidget};
  qtest::Kept<Window> hist_win_{Funxhistwin};
  qtest::Kept<GLXContext> hist_ctx_{Funxhistcontext};
  Widget dialog_ = nullptr;
  qtest::TestVariables rows_;
  int row_ = -1;
};

TEST_F(HistogramDrag, TheFirstMarkerDraggedRespreadsTheLevelsAndRecordsThePalette) {
  // [0, 100] over 300 pixels from column 10: level 10 at column 40, 50 at 160.
  const std::string lines = drag(40, 100);
  Palette_rec *p = nullptr;
  ASSERT_EQ(find_palette(3, 0, &p), 1);
  EXPECT_NEAR(p->values[0], 30.0f, 0.5f);
  EXPECT_NEAR(p->values[2], (p->values[0] + 50.0f) / 2, 1e-3f) << "spread linearly up to the last";
  EXPECT_EQ(p->values[4], 50.0f);
  EXPECT_EQ(lines.rfind("function: modify_begin\n", 0), 0u) << lines;
  // The level's value as it reads back.
  EXPECT_NE(lines.find(std::string("function: #_of_levels 5\nfunction: edit_level 1\nfunction: value ") +
                       real_text(p->values[0], "%.4e").c + "\n"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("function: edit_level 5\nfunction: RGB "), std::string::npos) << lines;
  const std::string end = "function: modify_end\n";
  EXPECT_TRUE(lines.size() > end.size() && lines.compare(lines.size() - end.size(), end.size(), end) == 0)
      << lines;
}

}  // namespace
