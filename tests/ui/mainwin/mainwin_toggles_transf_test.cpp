// The transformation buttons and the toggle row of the real main window:
// the frame drawn into the current action's picture, the drag action and
// its recorded line, the refresh after a "view_transf:" command, and the
// toggles set from the settings without running their callbacks; the
// "Z-Clip..." button pressed with the real pointer.
#include <gtest/gtest.h>
#include <X11/Xutil.h>
#include <Xm/ToggleB.h>

#include <string>

#include "app/ui/main_toggles.h"
#include "app/ui/main_window.h"
#include "app/ui/transf_buttons.h"
#include "client/command_dlog.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "record_capture.h"
#include "render/disobj.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "view/frames.h"
#include "view/observer.h"
#include "view/transf_editor.h"
#include "view/ui/frame_panel.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/viewport_panel.h"
#include "view/ui/zclip_section.h"
#include "xtest_pointer.h"
#include "xt_shell.h"

namespace {

// True when both frame rectangles of an icon row's picture are in colour.
bool framed(int row, Pixel colour) {
  Pixmap pix = transf_button_pixmap(row);
  if (!pix) return false;
  XImage *img = XGetImage(Dpys[0], pix, 0, 0, 33, 19, AllPlanes, ZPixmap);
  if (!img) return false;
  bool all = true;
  for (int x = 0; x <= 32; x++)
    all = all && XGetPixel(img, x, 0) == colour && XGetPixel(img, x, 18) == colour;
  for (int y = 0; y <= 18; y++)
    all = all && XGetPixel(img, 0, y) == colour && XGetPixel(img, 32, y) == colour;
  for (int x = 1; x <= 31; x++) all = all && XGetPixel(img, x, 1) == colour;
  XDestroyImage(img);
  return all;
}

class TransfButtons : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    for (int r = 0; r < 5; r++) ASSERT_NE(transf_button_pixmap(r), 0u) << r;
    Vewglb = 0;
    What_trans = 0;
    // The icons as the global mode allows them, whatever mode an earlier
    // test of the process left the editor in (a tool's mode greys some).
    transf_set_mode_dependencies(0, 1);
    ASSERT_EQ(qedit_transformbutrefresh_windep(), 1);
    black = BlackPixel(Dpys[0], DefaultScreen(Dpys[0]));
    for (int d = 0; d < 3; d++) was_up_[d] = *Opened[d] && XtIsManaged(*Opened[d]);
  }
  // The buttons open the Transformation Editor, its reset chooser and the
  // rubber band's working box; each is taken down again unless it was up,
  // and the action goes back to rotate (a band zoom left on would take the
  // next test's drag), so that no later test finds them.
  void TearDown() override {
    for (int d = 0; d < 3; d++)
      if (!was_up_[d] && *Opened[d] && XtIsManaged(*Opened[d])) XtUnmanageChild(*Opened[d]);
    Vewglb = 0;
    What_trans = 0;
    qedit_transformbutrefresh_windep();
  }
  Pixel black = 0;

 private:
  static constexpr Widget *Opened[3] = {&Transformation_dialog, &Transf_redowhichviewp_dialog,
                                        &Work_nonmodal_dialog};
  bool was_up_[3] = {};
};

TEST_F(TransfButtons, RubberBandZoomFramesZoomSetsTheActionAndRecordsIt) {
  EXPECT_TRUE(framed(0, Green.pixel));
  std::string rec = qtest::recorded_lines([] { qtest::xt_activate(Qedit_transfbut_tbl[3].button); });
  EXPECT_EQ(Vewglb, 5);
  EXPECT_NE(rec.find("view_transf: action band_zoom\n"), std::string::npos) << rec;
  EXPECT_TRUE(framed(2, Green.pixel));   // "Zom" stands for the rubber band
  EXPECT_FALSE(framed(3, Green.pixel));  // "ZBn" itself never framed
  EXPECT_TRUE(framed(0, black));         // the old frame erased
}

TEST_F(TransfButtons, EachActionButtonFramesItsIconOnly) {
  const struct {
    int row;
    int vewglb;
    int framed_row;
  } cases[] = {{1, 1, 1}, {4, 2, 4}, {2, 4, 2}, {0, 0, 0}, {0, 0, 0}};  // last: pressed again
  for (const auto &c : cases) {
    qtest::xt_activate(Qedit_transfbut_tbl[c.row].button);
    EXPECT_EQ(Vewglb, c.vewglb) << c.row;
    for (int r = 0; r < 5; r++) {
      if (r == 3) continue;
      EXPECT_EQ(framed(r, Green.pixel), r == c.framed_row) << c.row << " " << r;
    }
  }
}

TEST_F(TransfButtons, TextButtonsNeverMoveTheFrame) {
  qtest::xt_activate(Qedit_transfbut_tbl[1].button);
  for (int row = 5; row < 8; row++) {
    qtest::xt_activate(Qedit_transfbut_tbl[row].button);
    EXPECT_EQ(Vewglb, 1);
    EXPECT_TRUE(framed(1, Green.pixel)) << row;
  }
}

// "Z-Clip..." opens the Transformation Editor showing its Z-Clip section
// in place of the transformation controls, as its balloon promises.
TEST_F(TransfButtons, ZClipOpensTheEditorOnItsZClipSection) {
  if (Transformation_dialog && XtIsManaged(Transformation_dialog)) {
    XtUnmanageChild(Transformation_dialog);
    qtest::inproc_events_handled();
  }
  Widget button = Qedit_transfbut_tbl[7].button;
  ASSERT_STREQ(Qedit_transfbut_tbl[7].label, "Z-Clip...");
  ASSERT_TRUE(XtIsRealized(button) && XtIsManaged(button));
  Dimension w = 0, h = 0;
  XtVaGetValues(button, XmNwidth, &w, XmNheight, &h, nullptr);
  ASSERT_TRUE(qtest::xdotool(qtest::pointer_to(Dpys[0], XtWindow(button), w / 2, h / 2)));
  ASSERT_TRUE(qtest::xdotool({"click", "1"}));
  EXPECT_TRUE(qtest::inproc_wait_for([] {
    return Transformation_dialog && XtIsManaged(Transformation_dialog) && Zclip_main_form &&
           XtIsManaged(Zclip_main_form);
  })) << "the editor with its Z-Clip section";
  EXPECT_FALSE(Transf_main_form && XtIsManaged(Transf_main_form));
  EXPECT_EQ(Vewglb, 0) << "the drag action stays";
}

TEST_F(TransfButtons, CommandThenRefreshFramesTheNewActionWithoutRecording) {
  std::string rec = qtest::recorded_lines([] {
    ASSERT_GE(cmd_process_and_refresh("view_transf: action scale"), 0);
  });
  EXPECT_EQ(Vewglb, 2);
  EXPECT_TRUE(framed(4, Green.pixel));
  for (int r : {0, 1, 2}) EXPECT_TRUE(framed(r, black)) << r;
  EXPECT_EQ(rec.find("view_transf: action"), std::string::npos) << rec;

  // An action the mode forbids changes nothing.
  What_trans = 2;
  EXPECT_EQ(cmd_process("view_transf: action rotate"), -1);
  EXPECT_EQ(Vewglb, 2);
}

TEST(MainToggles, InitShowsTheSettingsWithoutRunningCallbacks) {
  ASSERT_TRUE(qtest::inproc_main_window());
  Solidt = 1;
  Hlinet = 0;
  Axiso3 = 1;
  Box_mode_toggle = 1;
  EXPECT_EQ(main_viewtggls_init(), 1);
  EXPECT_TRUE(XmToggleButtonGetState(Main_hsurf_tggl));
  EXPECT_FALSE(XmToggleButtonGetState(Main_hline_tggl));
  EXPECT_TRUE(XmToggleButtonGetState(Main_axis_tggl));
  EXPECT_TRUE(XmToggleButtonGetState(Main_fastdisplay_tggl));
  EXPECT_EQ(Solidt, 1);  // no callback flipped it back

  // A press flips the setting through its callback; the toggle follows.
  qtest::xt_toggle(Main_hsurf_tggl, False);
  EXPECT_EQ(Solidt, 0);
  qtest::xt_toggle(Main_axis_tggl, False);
  EXPECT_EQ(Axiso3, 0);
  qtest::xt_toggle(Main_fastdisplay_tggl, False);
  EXPECT_EQ(Box_mode_toggle, 0);
}

}  // namespace

namespace {

TEST(LargePartList, OpenUsesItsListsAndCloseRestoresTheMainWindowsPair) {
  ASSERT_TRUE(qtest::inproc_main_window());
  Widget small = Main_part_list, small_indic = Main_partindic_list;
  ASSERT_EQ(main_partlargelist_open(), 1);
  ASSERT_NE(Main_large_partlist_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Main_large_partlist_dialog));
  EXPECT_EQ(Main_part_list, Main_large_partlist);
  EXPECT_EQ(Main_partindic_list, Main_large_partindiclist);
  EXPECT_FALSE(XtIsSensitive(small));
  EXPECT_FALSE(XtIsSensitive(small_indic));

  main_partlargelist_closeCB(nullptr, nullptr, nullptr);  // the window manager's close
  EXPECT_FALSE(XtIsManaged(Main_large_partlist_dialog));
  EXPECT_EQ(Main_part_list, small);
  EXPECT_EQ(Main_partindic_list, small_indic);
  EXPECT_TRUE(XtIsSensitive(small));
}

}  // namespace
