// Roads through the viewport and frame panels' dialogs, in the real main
// window on the real stand-in server, driven by the real pointer and keys.
// The viewport background dialog: viewport-editing mode, a new viewport given
// a blended background whose bottom level is red, then the selection changed
// from the panel (a further new viewport, Select All); the dialog's bar must
// picture the viewport whose values its fields show.  The frame panel's
// "Location...": a new frame, then the icon opens the Transformation Editor
// for the first time in frame-definition mode, which must show its mode, the
// frames with the new one selected, and the increment and limit, as every
// other opening does, under the notice that points to its location section.
// The frame panel's symmetry dialog keeps its size and its buttons their
// places as each symmetry type is picked.  The roads run at 1280 x 1024 and at 1024 x 768 with
// -smallscreen.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <Xm/List.h>

#include <string>
#include <vector>

#include "app/ui/qedit_icons.h"
#include "inproc_main_window.h"
#include "journey.h"
#include "transf_editor_open.h"
#include "model/frames.h"
#include "model/tools.h"
#include "ui/interf_init.h"
#include "view/ui/frame_dialogs.h"
#include "view/ui/frame_notices.h"
#include "view/ui/transf_dialog.h"
#include "ui/window_codes.h"
#include "view/ui/viewport_dialogs.h"
#include "view/ui/viewport_panel.h"

namespace {

using qtest::JourneyTest;

// Rows of the viewport panel and of the mode column.
enum { VP_ICON_NEW = 1, VP_ICON_COLOR = 5, VP_ICON_SELECT_ALL = 9 };
const int Viewport_mode_row = 3, Part_mode_row = 0;

class JourneyViewportDialogs : public JourneyTest {
 protected:
  // The pixels of the background dialog's bar, as the screen shows it,
  // that are mostly red.
  static long red_in_bar() {
    settle();
    Widget w = Backgrviewcolorwidget;
    if (!w || !XtIsRealized(w)) return -1;
    Display *dpy = XtDisplay(w);
    XSync(dpy, False);
    XWindowAttributes at;
    if (!XGetWindowAttributes(dpy, XtWindow(w), &at)) return -1;
    XImage *img = XGetImage(dpy, XtWindow(w), 0, 0, at.width, at.height, AllPlanes, ZPixmap);
    if (!img) return -1;
    long red = 0;
    for (int y = 0; y < at.height; y++)
      for (int x = 0; x < at.width; x++) {
        const unsigned long p = XGetPixel(img, x, y);
        const unsigned r = (p & img->red_mask) >> __builtin_ctzl(img->red_mask);
        const unsigned g = (p & img->green_mask) >> __builtin_ctzl(img->green_mask);
        const unsigned b = (p & img->blue_mask) >> __builtin_ctzl(img->blue_mask);
        if (r > 128 && g < 64 && b < 64) red++;
      }
    XDestroyImage(img);
    return red;
  }
};

TEST_P(JourneyViewportDialogs, TheBackgroundBarShowsTheViewportTheFieldsShow) {
  if (alone()) return;
  click(Qedit_selectbut_tbl[Viewport_mode_row].button);
  ASSERT_EQ(Current_mode, 5);
  click(Qedit_viewport_tbl[VP_ICON_NEW].button);
  click(Qedit_viewport_tbl[VP_ICON_COLOR].button);
  ASSERT_TRUE(wait_for([] { return up(Viewp_bgcolorattr_dialog); }));
  choose(Viewp_bgtype_optmen, "Blended");
  type_into(Viewp_bgbred_text, "1");  // edit level 1, the bottom of the bar
  ASSERT_EQ(text_of(Viewp_bgbred_text), "1.00");
  const long blended = red_in_bar();
  ASSERT_GT(blended, 100) << "the blend's red level is not in the bar";

  struct Change {
    const char *what;
    int icon;
  };
  for (const Change &c : {Change{"a new viewport", VP_ICON_NEW},
                          Change{"Select All (the main viewport first)", VP_ICON_SELECT_ALL}}) {
    SCOPED_TRACE(c.what);
    click(Qedit_viewport_tbl[c.icon].button);
    EXPECT_EQ(text_of(Viewp_bgcred_text), "0.00");
    EXPECT_EQ(red_in_bar(), 0) << "the bar still shows the blended viewport";
  }
  click(Qedit_selectbut_tbl[Part_mode_row].button);
}

// Rows of the frame panel and of the mode column.
enum { FR_ICON_NEW = 0, FR_ICON_SYMMETRY = 7, FR_ICON_LOCATION = 9 };
const int Frame_mode_row = 4;

class JourneyFrameLocation : public JourneyTest {
 protected:
  // The Frame tab clicked, and the notice it brings answered "Okay".
  static void enter_frame_mode() {
    click(Qedit_selectbut_tbl[Frame_mode_row].button);
    ASSERT_TRUE(qtest::answer_frame_notice(3000));
  }
  // Whether w lies whole inside each widget that holds it, up to its shell:
  // what a person sees of it is all of it.
  static bool whole_in_its_window(Widget w) {
    if (!XtIsManaged(w)) return false;
    Position x = 0, y = 0;
    XtTranslateCoords(w, 0, 0, &x, &y);
    Dimension ww = 0, wh = 0;
    XtVaGetValues(w, XmNwidth, &ww, XmNheight, &wh, nullptr);
    for (Widget a = XtParent(w); a && !XtIsShell(a); a = XtParent(a)) {
      if (!XtIsManaged(a)) return false;
      Position ax = 0, ay = 0;
      XtTranslateCoords(a, 0, 0, &ax, &ay);
      Dimension aw = 0, ah = 0;
      XtVaGetValues(a, XmNwidth, &aw, XmNheight, &ah, nullptr);
      if (x < ax || y < ay || x + ww > ax + aw || y + wh > ay + ah) return false;
    }
    return true;
  }
};

TEST_P(JourneyFrameLocation, TheEditorOpenedByLocationShowsItsModeFramesAndSteps) {
  if (alone()) return;
  enter_frame_mode();
  ASSERT_EQ(Current_mode, 2);
  click(Qedit_frame_tbl[FR_ICON_NEW].button);
  ASSERT_GE(Num_frames, 2) << "no frame was made";
  ASSERT_EQ(Transformation_dialog, nullptr) << "the editor was built before the road";
  click(Qedit_frame_tbl[FR_ICON_LOCATION].button);
  ASSERT_TRUE(wait_for([] { return up(Transformation_dialog); }));

  const std::string mode = text_of(Transf_curmode_lbl);
  EXPECT_EQ(mode.find("XXXX"), std::string::npos) << mode;
  EXPECT_EQ(mode.rfind("Current Transformation Mode:(", 0), 0u) << mode;
  Widget frames = XtNameToWidget(Transformation_dialog, "*mainshowList");
  ASSERT_NE(frames, nullptr);
  int items = 0, *selected = nullptr, nsel = 0;
  XtVaGetValues(frames, XmNitemCount, &items, nullptr);
  EXPECT_EQ(items, Num_frames) << "the Which Frame list does not hold the frames";
  if (XmListGetSelectedPos(frames, &selected, &nsel)) {
    EXPECT_EQ(nsel, 1);
    EXPECT_EQ(selected[0], Num_frames) << "the new frame is not the one selected";
    XtFree(reinterpret_cast<char *>(selected));
  } else {
    ADD_FAILURE() << "no frame selected in the Which Frame list";
  }
  EXPECT_NE(text_of(Transf_scaleincr_text), "");
  EXPECT_NE(text_of(Transf_scalelimit_text), "");

  // The notice that says where the location is: over the editor, so that
  // its Okay takes the click.
  ASSERT_TRUE(up(Frame_locationinfo_dialog));
  click(showing(Frame_locationinfo_dialog, "FrameLocaInfoOkayPushBG"));
  EXPECT_TRUE(wait_for([] { return !up(Frame_locationinfo_dialog); }, 3000))
      << "the notice lies under the editor: the click on its Okay went to the editor";
  click(Qedit_selectbut_tbl[Part_mode_row].button);
}

TEST_P(JourneyFrameLocation, TheSymmetryDialogKeepsItsSizeAndButtonsForEveryType) {
  if (alone()) return;
  enter_frame_mode();
  ASSERT_EQ(Current_mode, 2);
  click(Qedit_frame_tbl[FR_ICON_SYMMETRY].button);
  ASSERT_TRUE(wait_for([] { return up(Frame_csymattr_dialog); }));
  Widget update = showing(Frame_csymattr_dialog, "FrameCSymUpdatePushBG");
  ASSERT_NE(update, nullptr);
  const auto place = [update] {
    const qtest::ScreenRect shell = qtest::shell_on_screen(Frame_csymattr_dialog);
    Position x = 0, y = 0;
    XtTranslateCoords(update, 0, 0, &x, &y);
    return std::vector<int>{shell.w, shell.h, x, y};
  };
  const auto width = [](Widget w) {
    Dimension d = 0;
    XtVaGetValues(w, XmNwidth, &d, nullptr);
    return (int)d;
  };
  const std::vector<int> first = place();
  int angle_width = 0;
  for (const char *type : {"Rotational", "Translational", "Mirror", "None"}) {
    SCOPED_TRACE(type);
    choose(Frame_csymtype_optmen, type);
    EXPECT_EQ(place(), first) << "dialog width, height, Update's x and y";
    // The fields a type shows are whole: the translation's three are as
    // wide as the angle's (11 columns each).
    if (std::string(type) == "Rotational") angle_width = width(Frame_csymangle_text);
    if (std::string(type) == "Translational")
      for (Widget f : Frame_csymtrnxyz_text) {
        EXPECT_EQ(width(f), angle_width);
        EXPECT_TRUE(whole_in_its_window(f)) << "a translation field is cut by its row";
      }
  }
  click(showing(Frame_csymattr_dialog, "FrameCSymClosePushBG"));
  click(Qedit_selectbut_tbl[Part_mode_row].button);
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyFrameLocation,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

INSTANTIATE_TEST_SUITE_P(Screens, JourneyViewportDialogs,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
