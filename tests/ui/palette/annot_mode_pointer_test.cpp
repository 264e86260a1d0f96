// Annotation mode on the real main window with the pointer and keys driven
// through XTest (xdotool) on the private X server: the window's enter
// handler starts the modal loop, which reads the real pointer while a second
// thread moves it, each step taken once the loop has read the pointer a few
// times since the last one.  The stores, the recorded lines and the
// confirmation of a deletion are checked.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <Xm/MessageB.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/qedit_icons.h"
#include "base/screen.h"
#include "client/startup.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "interact/hum_panel.h"
#include "interact/mouse_roles.h"
#include "kept_value.h"
#include "model/annotation.h"
#include "model/tools.h"
#include "palette/annot_font.h"
#include "palette/annot_overlay.h"
#include "palette/annotate.h"
#include "record_capture.h"
#include "render/display.h"
#include "ui/event_loop.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "view/viewport_move.h"
#include "xt_shell.h"
#include "loop_pointer_reads.h"
#include "pointer_acts.h"
#include "xtest_pointer.h"

namespace {

std::atomic<bool> Warned{false};

using Step = std::vector<std::string>;
const Step Down = {"mousedown", "1"}, Up = {"mouseup", "1"};

class AnnotModePointer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    // A test drawing into a GL window of its own leaves no context current:
    // the graphics area's is bound again, as the program always has it, for
    // the loop's picking and drawing.
    int code = 0, dpy = 0;
    gwin_gl_curwin(&code, 1, &dpy);
    ASSERT_TRUE(qtest::inproc_wait_for([] {
      int x0, x1, y0, y1;
      grasal(&x0, &x1, &y0, &y1, 0, 0);
      return x1 - x0 > 200 && y1 - y0 > 200;
    }));
    grasal(&x0_, &x1_, &y0_, &y1_, 0, 0);
    W_ = x1_ - x0_ + 1, H_ = y1_ - y0_ + 1;
    XSetInputFocus(Dpys[0], PointerRoot, RevertToPointerRoot, CurrentTime);
    // A dialog an earlier test left open may lie over the graphics area and
    // take the pointer: the main window goes on top of every other.
    XRaiseWindow(Dpys[0], XtWindow(Main_win[0]));
    // The user's macro directory (the heads-up panel's file) in a home of
    // the test's own, whatever an earlier test pointed the home at.  The
    // home is kept once the window is up: the first window built sets it.
    kept_user_home_ = std::make_unique<qtest::Kept<char[HOME_DIR_TEXT]>>(User_home_directory);
    snprintf(User_home_directory, sizeof User_home_directory, "%s", user_home_.path().c_str());
    memcpy(saved_home_, Quivane_home_directory, sizeof saved_home_);
    snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", qtest::source_home().c_str());
    annot_fonts_forget();
    text_line_init();
    Txttog = 1;
    // a text at (0.25, 0.5) written from its reference point, a line and a logo
    ASSERT_EQ(make_new_text_annotation("Hello"), 0);
    Annot_texts[0].attr[TEXT_LOCATION_X] = 0.25f;
    Annot_texts[0].attr[TEXT_LOCATION_Y] = 0.5f;
    Annot_texts[0].attr[TEXT_JUSTIFICATION] = 0;
    ASSERT_EQ(make_new_line_annotation(), 0);
    Annot_lines[0].attr[LINE_X1] = 0.3f, Annot_lines[0].attr[LINE_Y1] = 0.2f;
    Annot_lines[0].attr[LINE_X2] = 0.7f, Annot_lines[0].attr[LINE_Y2] = 0.2f;
    ASSERT_EQ(make_new_logo_annotation((qtest::test_data() + "/logo/green.xpm").c_str()), 0);
    Annot_logos[0].attr[LOGO_X] = 0.2f, Annot_logos[0].attr[LOGO_Y] = 0.1f;
    deselect_all_annotate_items();
    // the Annot panel of the quick-edit column enters annotation mode and
    // draws its screen over the captured scene
    found_mode_ = Current_mode;
    Last_current_mode = 0;
    ASSERT_EQ(qedit_switch_iconpanel_windep(3, 0), 1);
    ASSERT_EQ(Current_mode, 3);
    qtest::loop_pointer_reads_install();
  }
  void TearDown() override {
    qtest::loop_pointer_reads_remove();
    qedit_switch_iconpanel_windep(found_mode_, 0);
    Quivane_cntrlkey_down = 0;
    text_line_init();
    memcpy(Quivane_home_directory, saved_home_, sizeof saved_home_);
    annot_fonts_forget();
  }
  // xdotool's screen position (y down) of window pixel (px, py), y up.
  Step at(int px, int py) const {
    const int y = DisplayHeight(Dpys[0], DefaultScreen(Dpys[0])) - 1 - (y0_ + py);
    return {"mousemove", std::to_string(x0_ + px), std::to_string(y)};
  }
  // The text's reference point and its pixel size, window pixels.
  void text_geometry(int *x, int *y, float *s) const {
    *x = (int)(0.25f * W_);
    *y = (int)(0.5f * H_);
    *s = (float)W_ / convert_char_size(Annot_texts[0].attr[TEXT_SIZE]);
  }
  // The pointer enters the window at pixel (px, py), which starts the loop
  // through the window's enter handler; the steps are xdotool commands taken
  // in turn, then the pointer leaves the window.  The lines recorded meanwhile.
  std::string edit(int px, int py, const std::vector<Step> &steps) {
    EXPECT_TRUE(qtest::xdotool({"mousemove", "0", "0"}));  // out of the graphics window
    qtest::inproc_events_handled();
    qtest::loop_pointer_reads_reset();
    std::atomic<bool> done{false};
    std::thread driver([this, px, py, steps, &done] {
      qtest::xdotool(at(px, py));
      qtest::let_loop_read(4);
      for (const Step &s : steps) {
        qtest::xdotool(s);
        qtest::let_loop_read(6);
      }
      qtest::xdotool({"mousemove", "0", "0"});
      done = true;
    });
    std::string rec = qtest::recorded_lines([&done] {
      qtest::inproc_main_loop_for([&done] { return done.load(); }, 120000);
      qtest::inproc_events_handled();
    });
    driver.join();
    EXPECT_GT(qtest::loop_pointer_reads(), 0) << "the loop never ran";
    return rec;
  }
  int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0, W_ = 1, H_ = 1;
  int found_mode_ = 1;  // the mode the main window was in, given back at the end
  char saved_home_[sizeof Quivane_home_directory];
  std::unique_ptr<qtest::Kept<char[HOME_DIR_TEXT]>> kept_user_home_;
  qtest::TempDir user_home_{"qannotmode"};
};

// The value of the first recorded line beginning with head, NaN without one.
float value_after(const std::string &rec, const std::string &head) {
  const size_t at = rec.find(head);
  return at == std::string::npos ? NAN : strtof(rec.c_str() + at + head.size(), nullptr);
}

TEST_F(AnnotModePointer, AControlClickOnTheTextDragsItsLineAndLogoHalfTheWindow) {
  Annot_line_selected[0] = 1;
  Annot_logo_selected[0] = 1;
  annot_icons_refresh();
  int x, y;
  float s;
  text_geometry(&x, &y, &s);
  const int half = W_ / 2;
  const std::string rec =
      edit(x + 8, y + (int)(0.3f * s),
           {{"keydown", "Control_L"}, Down, at(x + 8 + half / 2, y + (int)(0.3f * s)),
            at(x + 8 + half, y + (int)(0.3f * s)), Up, {"keyup", "Control_L"}});
  const float moved = (float)half / (float)W_;
  EXPECT_EQ(Annot_text_selected[0], 1) << "Control added the text to the selection";
  EXPECT_NEAR(Annot_texts[0].attr[TEXT_LOCATION_X], 0.25f + moved, 1e-5);
  EXPECT_NEAR(Annot_texts[0].attr[TEXT_LOCATION_Y], 0.5f, 1e-5);
  EXPECT_NEAR(Annot_lines[0].attr[LINE_X1], 0.3f + moved, 1e-5);
  EXPECT_FLOAT_EQ(Annot_lines[0].attr[LINE_X2], 1.0f) << "stops at the window's edge";
  EXPECT_NEAR(Annot_logos[0].attr[LOGO_X], 0.2f + moved, 1e-5);
  const std::string move = "text: select_begin\n 0\ntext: select_end\ntext: location_x ";
  ASSERT_NE(rec.find(move), std::string::npos) << rec;
  EXPECT_NEAR(value_after(rec, move), 0.25f + moved, 1e-4);
  EXPECT_NEAR(value_after(rec, "\ntext: location_y "), 0.5f, 1e-4);
  EXPECT_NE(rec.find("line: location_x 2 1.0000e+00\n"), std::string::npos) << rec;
  EXPECT_NE(rec.find("logo: location_x "), std::string::npos) << rec;
}

TEST_F(AnnotModePointer, ControlClickTogglesAndDeleteAsksFirst) {
  select_all_annotate_items(ANNOT_TEXT);
  Annot_line_selected[0] = 1;
  annot_icons_refresh();
  int x, y;
  float s;
  text_geometry(&x, &y, &s);
  const std::string rec = edit(x + 8, y + (int)(0.3f * s),
                               {{"keydown", "Control_L"}, Down, Up, {"keyup", "Control_L"}});
  EXPECT_EQ(Annot_text_selected[0], 0) << "the selected text was deselected";
  EXPECT_EQ(Annot_line_selected[0], 1) << "the other marks stay";
  EXPECT_EQ(rec, "text: select_default\n");

  Warned = false;
  qtest::answer_warning_when_up(XmDIALOG_OK_BUTTON, [] { Warned = true; });
  const std::string del = edit(W_ / 2, H_ / 4, {{"key", "Delete"}});
  EXPECT_TRUE(Warned.load()) << "the deletion asked first";
  EXPECT_EQ(Annot_line_defined[0], 0);
  EXPECT_EQ(Annot_text_defined[0], 1);
  EXPECT_NE(del.find("line: delete\n"), std::string::npos) << del;
}

TEST_F(AnnotModePointer, ARotationDragEndingNearNinetyDegreesStoresNinety) {
  Annot_text_selected[0] = 1;
  annot_icons_refresh();
  int x, y;
  float s;
  text_geometry(&x, &y, &s);
  // the rotation handle sits above the end of the text
  const int end = x + label_length("Hello", s);
  int box[8];
  annot_text_box("Hello", Annot_texts[0].attr[TEXT_SIZE], 0.25f, 0.5f, 0, 0, W_, H_, box);
  // from the box's upper-left corner 1 across and 115 up: 89.5 degrees
  const std::string rec = edit(end + 5, y + (int)s, {Down, at(box[6] + 1, box[7] + 115), Up});
  EXPECT_EQ(Annot_texts[0].attr[TEXT_ROTATIONAL_ANGLE], 90.0f) << rec;
  EXPECT_EQ(rec, "text: select_begin\n 0\ntext: select_end\ntext: rotational_angle 9.0000e+01\n"
                 "text: select_begin\n 0\ntext: select_end\n");
}

}  // namespace

namespace {

TEST_F(AnnotModePointer, ThePanelShrinksToItsLeastAndItsFileIsRewrittenOnLeaving) {
  char site[512], user[512];
  macro_directories(site, user, sizeof site);
  const std::string file = std::string(user) + "/hum.define";
  const std::string dot = std::string(user).substr(0, std::string(user).rfind('/'));
  mkdir(dot.c_str(), 0700);
  mkdir(user, 0700);
  qtest::write_file(file, "size 1 2\nlocation 0.1 0.9 0.8 0.065\nbackground 0 0 0.5 1\n");
  const int available = Hum_option_available, shown = Hum_option_toggle;
  def_hum(0);
  Hum_option_toggle = 1;
  display_annotation_mode();
  // the resize mark at the panel's upper-right corner, dragged past its lower-left one
  const int x1 = (int)(0.1f * W_) + (int)(0.8f * W_), y1 = (int)(0.9f * H_) + (int)(0.065f * H_);
  const std::string rec = edit(x1 + 5, y1 + 5, {Down, at(10, 10), Up});
  Hum_option_toggle = shown;
  EXPECT_EQ(rec, "") << "the panel's moves are not recorded";
  EXPECT_FLOAT_EQ(Hum_width, 0.01f);
  EXPECT_FLOAT_EQ(Hum_height, 0.01f);
  EXPECT_EQ(qtest::read_file(file),
            "size 1 2\nlocation 0.100 0.900 0.010 0.010\nbackground 0 0 0.5 1\n");
  unlink(file.c_str());
  Hum_origin_x = 0.1f, Hum_origin_y = 0.9f, Hum_width = 0.8f, Hum_height = 0.065f;
  Hum_option_available = available;
}

}  // namespace
