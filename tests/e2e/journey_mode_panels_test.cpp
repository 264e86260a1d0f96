// The quick-edit column at 1024 x 768 with -smallscreen, where a mode's
// icon panel can be taller than the column and is scrolled by its arrows:
// each mode keeps the place it was scrolled to.  Every mode whose panel
// scrolls is scrolled to its end with the real pointer on the down arrow;
// then every other mode's selector is clicked and the mode's own again, and
// the column must show the panel exactly as it was (the same pixels on the
// screen), also when the mode visited had a short panel without arrows.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "app/ui/qedit_icons.h"
#include "harness.h"
#include "journey.h"
#include "transf_editor_open.h"
#include "model/tools.h"
#include "ui/interf_init.h"
#include "ui/mainwin_state.h"
#include "view/ui/frame_notices.h"
#include "xtest_pointer.h"

namespace {

using qtest::JourneyTest;

// What the screen shows over the icon panel's scrolled window.
std::vector<unsigned long> panel_pixels() {
  Display *dpy = XtDisplay(Qedit_icon_scrollwin);
  Position x = 0, y = 0;
  Dimension w = 0, h = 0;
  XtVaGetValues(Qedit_icon_scrollwin, XmNwidth, &w, XmNheight, &h, nullptr);
  XtTranslateCoords(Qedit_icon_scrollwin, 0, 0, &x, &y);
  XImage *img = XGetImage(dpy, DefaultRootWindow(dpy), x, y, w, h, AllPlanes, ZPixmap);
  std::vector<unsigned long> px;
  if (!img) return px;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) px.push_back(XGetPixel(img, i, j));
  XDestroyImage(img);
  return px;
}

// The pointer rested on the part list, where no balloon shows: a selector's
// balloon could lie over the panel.
void rest_pointer() {
  Position x = 0, y = 0;
  XtTranslateCoords(Main_part_list, 10, 10, &x, &y);
  qtest::xdotool({"mousemove", std::to_string(x), std::to_string(y)});
  JourneyTest::settle();
}

bool arrows_shown() {
  return Qedit_icondownarrow_but && JourneyTest::up(Qedit_icondownarrow_but);
}

class JourneyModePanels : public JourneyTest {
 protected:
  // The selector of row r clicked; the notice that entering frame mode may
  // bring up is answered.
  static void select(int r) {
    click(Qedit_selectbut_tbl[r].button);
    ASSERT_EQ(Current_mode, Qedit_selectbut_tbl[r].mode) << "selector " << r;
    ASSERT_TRUE(qtest::answer_frame_notice());
    settle();  // the column drawn again where the notice was
  }
  // The down arrow clicked until the panel no longer moves (its end).
  static void scroll_to_end() {
    std::vector<unsigned long> before = panel_pixels();
    for (int i = 0; i < 20; i++) {
      click(Qedit_icondownarrow_but);
      std::vector<unsigned long> now = panel_pixels();
      if (now == before) return;
      before = now;
    }
    ADD_FAILURE() << "the panel still moves after 20 clicks";
  }
};

TEST_P(JourneyModePanels, EachModeKeepsThePlaceItsPanelWasScrolledTo) {
  if (alone()) return;
  std::vector<int> rows;
  for (int r = 0; r < QEDIT_PANELS; r++)
    if (Qedit_selectbut_tbl[r].button && XtIsManaged(Qedit_selectbut_tbl[r].button)) rows.push_back(r);
  int scrolled = 0;
  for (int m : rows) {
    SCOPED_TRACE(Qedit_selectbut_tbl[m].tag);
    select(m);
    ASSERT_FALSE(HasFatalFailure());
    if (!arrows_shown()) continue;  // the panel fits the column
    scrolled++;
    scroll_to_end();
    rest_pointer();
    const std::vector<unsigned long> want = panel_pixels();
    for (int k : rows) {
      if (k == m) continue;
      SCOPED_TRACE(std::string("after ") + Qedit_selectbut_tbl[k].tag);
      select(k);
      select(m);
      ASSERT_FALSE(HasFatalFailure());
      rest_pointer();
      EXPECT_TRUE(panel_pixels() == want) << "the panel is not where it was scrolled to";
    }
  }
  EXPECT_GE(scrolled, 1) << "no mode's panel needed its arrows at this screen";
  select(0);
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyModePanels, testing::Values(qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
