// The Feature Detail Editor as the real main window opens it: its icon
// strip is as high as its icons (no icon cut, no vertical scroll bar), the
// window grows to show a wider section and never shrinks, keeping its size
// when a row with an empty section is chosen, and it stands beside the
// main window, or below the main window's menus and panels, on the screen.  Also the quick-edit mode
// tabs: choosing another mode keeps the tab column in its place and leaves
// only the chosen tab highlighted.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <Xm/Xm.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/ui/detail_editor.h"
#include "app/ui/main_window.h"
#include "app/ui/qedit_annot.h"
#include "app/ui/qedit_icons.h"
#include "fresh_variables.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "palette/annotate.h"
#include "parts/attribute.h"
#include "parts/part_deteditor.h"
#include "parts/ui/part_detedit_windep.h"
#include "ui/interf_init.h"
#include "ui/mainwin_state.h"

namespace {

int height_of(Widget w) {
  Dimension h = 0;
  XtVaGetValues(w, XmNheight, &h, nullptr);
  return h;
}

// Every event the X server has for the windows handled, the answers to
// what handling them asked included: the layout has settled.
void settle() { qtest::inproc_events_handled(); }

void check_editor(int screen_w, int screen_h) {
  detedit_manage(2, 0);  // Variables
  ASSERT_NE(Detaileditor_dialog, nullptr);
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Detaileditor_dialog); }));
  settle();

  // The strip: every icon whole, no vertical scroll bar.
  Widget vbar = nullptr, hbar = nullptr;
  XtVaGetValues(Detedit_icon_scrollwin, XmNverticalScrollBar, &vbar, XmNhorizontalScrollBar,
                &hbar, nullptr);
  EXPECT_TRUE(!vbar || !XtIsManaged(vbar));
  Widget clip = nullptr;
  XtVaGetValues(Detedit_icon_scrollwin, XmNclipWindow, &clip, nullptr);
  ASSERT_NE(clip, nullptr);
  EXPECT_GE(height_of(clip), height_of(Detedit_icon_rowcol)) << "icons cut";
  for (int i = 0; Feature_edtbl[i].label[0]; i++)
    EXPECT_LE(height_of(Feature_edtbl[i].button), height_of(clip)) << i;

  // Through sections of either kind, empty ones included, it grows for a
  // wider one and never shrinks; shown again, they keep its size.
  qtest::ScreenRect last = qtest::shell_on_screen(Detaileditor_dialog);
  const std::vector<int> sections = {2, 1, 3, 0, 12, 6};
  for (int section : sections) {
    detedit_manage(2, section);
    settle();
    qtest::ScreenRect now = qtest::shell_on_screen(Detaileditor_dialog);
    EXPECT_EQ(now.h, last.h) << "section " << section;
    EXPECT_GE(now.w, last.w) << "section " << section;
    last = now;
  }
  for (int section : sections) {
    detedit_manage(2, section);
    settle();
    qtest::ScreenRect now = qtest::shell_on_screen(Detaileditor_dialog);
    EXPECT_EQ(now.h, last.h) << "section " << section << " again";
    EXPECT_EQ(now.w, last.w) << "section " << section << " again";
  }

  // Beside the main window, or below its menus, icons, lists and panels
  // (which end with the Info button's row), and on the screen.
  qtest::ScreenRect ed = qtest::shell_on_screen(Detaileditor_dialog),
                   main = qtest::shell_on_screen(Main_win[0]);
  bool apart = ed.x + ed.w <= main.x || main.x + main.w <= ed.x || ed.y + ed.h <= main.y ||
               main.y + main.h <= ed.y;
  Position ix = 0, iy = 0;
  XtTranslateCoords(Main_info_button, 0, 0, &ix, &iy);
  const bool below = ed.y >= iy + height_of(Main_info_button);
  EXPECT_TRUE(apart || below) << "editor " << ed.x << "+" << ed.w << " at y " << ed.y << ", main "
                              << main.x << "+" << main.w;
  EXPECT_GE(ed.x, 0);
  EXPECT_GE(ed.y, 0);
  EXPECT_LE(ed.x + ed.w, screen_w);
  EXPECT_LE(ed.y + ed.h, screen_h);
}

TEST(DetailEditorFit, StripSizeAndPlaceOnAFullScreen) {
  ASSERT_TRUE(qtest::inproc_main_window());
  if (qtest::inproc_built_elsewhere(Detaileditor_dialog) && qtest::test_ran_alone()) return;
  check_editor(1280, 1024);
}

TEST(DetailEditorFit, StripSizeAndPlaceOnASmallScreen) {
  if (qtest::inproc_test_ran_alone(1024, 768, {"-smallscreen"})) return;
  ASSERT_TRUE(qtest::inproc_main_window(1024, 768, {"-smallscreen"}));
  check_editor(1024, 768);
}

Pixel colour(Widget w, const char *resource) {
  Pixel p = 0;
  XtVaGetValues(w, resource, &p, nullptr);
  return p;
}

// The test offers every annotation icon and switches modes: the icons
// offered and the column they make, and Part mode, are given back.
class ModeTabs : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    std::copy(std::begin(Annot_icon_shown), std::end(Annot_icon_shown), shown_);
    up_ = true;
  }
  void TearDown() override {
    if (!up_) return;
    if (Current_mode != 1) qedit_switch_iconsCB(Qedit_selectbut_tbl[0].button, (XtPointer)1L, nullptr);
    std::copy(std::begin(shown_), std::end(shown_), Annot_icon_shown);
    qedit_annot_column();
    settle();
  }
  int shown_[ANNO_ICON_ROWS] = {};
  bool up_ = false;
};

TEST_F(ModeTabs, ColumnKeepsItsPlaceAndOnlyTheChosenTabIsHighlighted) {
  // Rows: 0 Part, 1 Annot, 2 Plot, 3 Vport, 4 Frame, 5 View.
  Widget part = Qedit_selectbut_tbl[0].button, annot = Qedit_selectbut_tbl[1].button,
         plot = Qedit_selectbut_tbl[2].button;
  const Pixel normal_bg = colour(plot, XmNbackground), normal_top = colour(plot, XmNtopShadowColor),
              normal_bottom = colour(plot, XmNbottomShadowColor),
              normal_fg = colour(plot, XmNforeground);
  EXPECT_EQ(colour(part, XmNbackground), Green.pixel);
  Position before_x = 0, before_y = 0;
  XtTranslateCoords(Qedit_select_rowcol, 0, 0, &before_x, &before_y);

  qedit_switch_iconsCB(annot, (XtPointer)3L, nullptr);
  // Every annotation icon offered: the annotation panel is then the tallest.
  for (int &shown : Annot_icon_shown) shown = 1;
  qedit_annot_column();
  // The column grows icon by icon, each step a configure from the server:
  // wait for the arrows (on a loaded server that takes well over the short
  // settling time), then let the layout settle.
  qtest::inproc_wait_for([] { return XtIsManaged(Qedit_iconuparrow_but); }, 5000);
  settle();
  ASSERT_TRUE(XtIsManaged(Qedit_iconuparrow_but)) << "the panel needs its arrows here";
  Position after_x = 0, after_y = 0;
  XtTranslateCoords(Qedit_select_rowcol, 0, 0, &after_x, &after_y);
  EXPECT_EQ(after_x, before_x);
  EXPECT_EQ(after_y, before_y) << "the tab column moved";

  EXPECT_EQ(colour(annot, XmNbackground), Green.pixel);
  EXPECT_EQ(colour(annot, XmNforeground), normal_fg);
  EXPECT_EQ(colour(part, XmNbackground), normal_bg);
  EXPECT_EQ(colour(part, XmNtopShadowColor), normal_top) << "a green edge stayed";
  EXPECT_EQ(colour(part, XmNbottomShadowColor), normal_bottom) << "a green edge stayed";
  EXPECT_EQ(colour(part, XmNforeground), normal_fg);

  qedit_switch_iconsCB(part, (XtPointer)1L, nullptr);
  settle();
  XtTranslateCoords(Qedit_select_rowcol, 0, 0, &after_x, &after_y);
  EXPECT_EQ(after_y, before_y);
  EXPECT_EQ(colour(annot, XmNtopShadowColor), normal_top);
  EXPECT_EQ(colour(part, XmNbackground), Green.pixel);
}

}  // namespace

namespace {

// The names of the entries of part variable menu m, in their order.
std::vector<std::string> menu_entries(int m) {
  Widget pane = nullptr;
  XtVaGetValues(part_detedit_varmenu(m), XmNsubMenuId, &pane, nullptr);
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(pane, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  std::vector<std::string> names;
  for (Cardinal k = 0; k < n; k++)
    names.push_back(XtName(kids[k]));
  return names;
}

}  // namespace

// The part sections' variable menus are rebuilt when the active variables
// change. A case with hundreds of variables must not make each rebuild cost
// the square of their number in window changes: the requests sent to the X
// server for a menu four times as long are about four times as many.
TEST(DetailEditorVarMenus, AMenuRebuiltForManyVariablesCostsInProportionToThem) {
  ASSERT_TRUE(qtest::inproc_main_window());
  if (qtest::inproc_built_elsewhere(Detaileditor_dialog) && qtest::test_ran_alone()) return;
  detedit_manage(2, 2);  // Model: the part sections and their menus
  ASSERT_NE(part_detedit_varmenu(1), nullptr);
  ASSERT_TRUE(XtIsRealized(part_detedit_varmenu(1)));
  qtest::Variables_kept kept;
  kept.keep();
  std::vector<Variable_rec> rows;
  auto requests_for = [&rows](int count) {
    rows.assign((size_t)count, Variable_rec{});
    for (int k = 0; k < count; k++) {
      snprintf(rows[k].name, sizeof rows[k].name, "v%03d", k);
      rows[k].active = 1;
      rows[k].id = k + 1;
    }
    Variables = rows.data();
    Var_avail_cnt = Var_avail_scl = count;
    float attr[PART_ATTR_SLOTS] = {};
    char desc[] = "";
    XSync(Dpys[0], False);
    const unsigned long before = NextRequest(Dpys[0]);
    part_detedit_sections_init(attr, desc);
    XSync(Dpys[0], False);
    return NextRequest(Dpys[0]) - before;
  };
  requests_for(10);
  const unsigned long short_menu = requests_for(100), long_menu = requests_for(400);
  std::vector<std::string> want;
  for (int k = 0; k < 400; k++) want.push_back(rows[k].name);
  want.push_back("None");
  EXPECT_EQ(menu_entries(1), want) << "Color By";
  EXPECT_LT(long_menu, 6 * short_menu) << "100 variables: " << short_menu << " requests";

  // Back to the editor's own table.
  Variables = nullptr;
  kept.restore();
  float attr[PART_ATTR_SLOTS] = {};
  char desc[] = "";
  part_detedit_sections_init(attr, desc);
  qtest::inproc_events_handled(5000);
}
