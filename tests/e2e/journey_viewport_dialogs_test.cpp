// A person's road through the viewport background dialog, in the real main
// window on the real stand-in server, driven by the real pointer and keys:
// viewport-editing mode, a new viewport given a blended background whose
// bottom level is red, then the selection changed from the panel (a further
// new viewport, Select All).  The dialog's bar must picture the viewport
// whose values its fields show: red while the blended viewport is edited,
// none once a black constant one is.  The road runs at 1280 x 1024 and at
// 1024 x 768 with -smallscreen.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "app/ui/qedit_icons.h"
#include "journey.h"
#include "ui/interf_init.h"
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

INSTANTIATE_TEST_SUITE_P(Screens, JourneyViewportDialogs,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
