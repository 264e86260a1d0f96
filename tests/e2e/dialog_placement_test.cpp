// Dialogs placed near the pointer, opened in the real main window while it
// stands away from the screen's origin: each opens at the pointer's place on
// the screen moved left and up by its own amounts, whatever the main
// window's place (the pointer is read in root coordinates already).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "app/ui/case_menu.h"
#include "app/ui/find_dialog.h"
#include "app/ui/legend_visibility.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "query/ui/plot_dialogs.h"
#include "query/ui/plot_panel.h"
#include "render/ui/entlbl_dialog.h"
#include "render/ui/view_menu.h"
#include "ui/color_chooser.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/textc_windep.h"
#include "view/transf_editor.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/viewport_panel.h"
#include "window_survey.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

// The two places differ in both axes, so a dialog that added the main window's place to the
// pointer's would land 366 pixels too far right and 90 too far down.
const int Pointer_x = 700, Pointer_y = 500;  // the pointer on the screen
const int Main_x = 366, Main_y = 90;         // the main window, away from the origin

void no_apply() {}

// One row per dialog. The widget that open returns is the dialog itself; the loop measures its
// parent, so left and up describe the parent's corner.
struct Placed {
  const char *name;
  std::function<Widget()> open;  // opens the dialog, returns it
  int left, up;                   // pixels left of and above the pointer
};

class DialogPlacement : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    Widget shell = Main_win[0];
    // Kept before the move so that TearDown can put the main window back. Xt writes through these
    // pointers, so the fields must have the type Position.
    XtVaGetValues(shell, XmNx, &kept_x_, XmNy, &kept_y_, nullptr);
    XtVaSetValues(shell, XmNx, (Position)Main_x, XmNy, (Position)Main_y, nullptr);
    // The move is only a request until the window has really gone there; a dialog opened earlier
    // would be tested against the old place.
    ASSERT_TRUE(qtest::inproc_wait_for([&] {
      const qtest::WidgetBox b = qtest::widget_box(shell);
      return b.x == Main_x && b.y == Main_y;
    }));
    // The real pointer is moved, and the events this causes are handled before a dialog reads its
    // place.
    ASSERT_TRUE(qtest::xdotool({"mousemove", "--sync", std::to_string(Pointer_x),
                                std::to_string(Pointer_y)}));
    ASSERT_TRUE(qtest::inproc_events_handled());
  }
  void TearDown() override {
    // Needed here too, since a failed ASSERT leaves the test before the loop's own call for the
    // error box.
    qtest::xt_take_error();
    XtVaSetValues(Main_win[0], XmNx, kept_x_, XmNy, kept_y_, nullptr);
    qtest::inproc_events_handled();
  }
  Position kept_x_ = 0, kept_y_ = 0;
};

TEST_F(DialogPlacement, EachOpensAtThePointerWhereverTheMainWindowIs) {
  if (qtest::test_ran_alone()) return;  // one placement per dialog and process
  // The distances are multiples of the menu font's size, with 8 and 13 standing in when it is not
  // positive. With those, the plotter dialog's 58 * W and 3 * H are 464 and 39, so it is expected
  // at 236, 461. Some rows count the left distance in H as well.
  const int W = Menu_font_width > 0 ? Menu_font_width : 8;
  const int H = Menu_font_size > 0 ? Menu_font_size : 13;
  const char *const message = "Placed near the pointer.";
  const Placed dialogs[] = {
      {"Plotter Specific Attributes",
       [] {
         plot_plotattr_manageCB(nullptr, nullptr, nullptr);
         return Plotattr_dialog;
       },
       58 * W, 3 * H},
      {"Curve Specific Attributes",
       [] {
         plot_curveattr_manageCB(nullptr, nullptr, nullptr);
         return Plotcrvattr_dialog;
       },
       58 * W, 3 * H},
      {"Reset Tools and Viewport(s)",
       [] {
         transf_redowhichviewport_manage();
         return Transf_redowhichviewp_dialog;
       },
       80 * W, 2 * H},
      {"Select Part(s) By Keyword",
       [] {
         edit_find_manage();
         return Edit_find_dialog;
       },
       0, 0},
      {"Node/Element Labeling Attributes",
       [] {
         entlbl_manageCB(nullptr, nullptr, nullptr);
         return Entity_label_dialog;
       },
       35 * H, 8 * H},
      {"Legend visibility",
       [] {
         main_showlegendCB(nullptr, nullptr, nullptr);
         return Main_showlgndcmpnts_dialog;
       },
       15 * W, 24 * H},
      {"Colour chooser",
       [] {
         gen_colorselect_dialog(Main_win[0], nullptr, nullptr, nullptr, "%4.2f", 0.5f, 0.5f, 0.5f,
                                no_apply, 1, 1);
         return Colorselect_dialog;
       },
       22 * W, 10 * H},
      {"Hidden Line Overlay",
       [] {
         view_genhline_prompt();
         return View_hlineover_dialog;
       },
       18 * W, 13 * H},
      {"Case Visible In Which Viewport?",
       [] {
         case_genviewpvis_dialog();
         // This row manages the dialog itself after the call that prepares it; the other rows
         // count on their one call to show it.
         XtManageChild(Case_viewpvis_dialog);
         return Case_viewpvis_dialog;
       },
       10 * H, 2 * H},
      {"Error",
       [message] {
         // The left distance grows with the text: 24 characters at width 8 give 192, so x is 508.
         disperr(message);
         return Err_dialog;
       },
       (int)strlen(message) * W, 7 * H},
  };
  for (const Placed &d : dialogs) {
    SCOPED_TRACE(d.name);
    Widget dialog = d.open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(qtest::inproc_wait_for([&] { return qtest::shell_viewable(dialog); }));
    // Never left of or above the screen: at a font width of 9, 80 * W is 720, and 700 - 720
    // becomes 0.
    const int want_x = std::max(0, Pointer_x - d.left), want_y = std::max(0, Pointer_y - d.up);
    qtest::WidgetBox b;
    // The result is not checked, because b keeps the last place read and the two expectations
    // below then report where the dialog ended up.
    qtest::inproc_wait_for([&] {
      b = qtest::widget_box(XtParent(dialog));
      return b.x == want_x && b.y == want_y;
    });
    EXPECT_EQ(b.x, want_x);
    EXPECT_EQ(b.y, want_y);
    // The error box is put away through the harness, the others by unmanaging, so that each dialog
    // is dealt with before the next opens.
    if (dialog == Err_dialog)
      qtest::xt_take_error();
    else
      XtUnmanageChild(dialog);
    ASSERT_TRUE(qtest::inproc_events_handled());
  }
}

}  // namespace
