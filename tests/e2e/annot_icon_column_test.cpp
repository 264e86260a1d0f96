// The annotation icons of the quick-edit column as real widgets in the
// in-process main window: in annotation mode with two lines selected the
// column offers the line icons, "On Both Ends" sets both lines' arrowheads
// and the row's state, the chosen entry chosen again stays chosen and
// applies again, the visibility icon hides both lines, the defaults icon
// offers the default icons while nothing is selected, the orientation icon
// flips the default legend's orientation and its green half, New Logo reads the
// file named in the file selection, and Delete needs an item to delete.
#include <gtest/gtest.h>

#include <Xm/ToggleB.h>

#include <string>
#include <vector>

#include "app/ui/qedit_icons.h"
#include "client/command_dlog.h"
#include "inproc_main_window.h"
#include "model/annotation.h"
#include "model/palette.h"
#include "model/tools.h"
#include "palette/annot_cmds.h"
#include "palette/annotate.h"
#include "palette/ui/annot_panel.h"
#include "harness.h"
#include "record_capture.h"
#include "ui/file_select.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "xt_shell.h"

namespace {

bool managed(int row) {
  Widget w = Qedit_annot_tbl[row].button;
  return w && XtIsManaged(w);
}

bool chosen(Menu_item_rec *rows, int n, int item) {
  for (int i = 0; i < n; i++)
    if ((XmToggleButtonGetState(rows[i].widget) == True) != (i == item)) return false;
  return true;
}

class AnnotIconColumn : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    Recrdr = 0;
    clean();
    annot_line_new();
    annot_line_new();
    const int both[2] = {0, 1};
    select_annotate_items(ANNOT_LINE, 2, both);
    qtest::xt_activate(Qedit_selectbut_tbl[1].button);  // annotation mode
    ASSERT_EQ(Current_mode, 3);
  }
  void TearDown() override {
    qtest::xt_take_error();
    qtest::xt_activate(Qedit_selectbut_tbl[0].button);
    clean();
  }
  static void clean() {
    text_line_init();
    Annot_wrking_textcnt = Annot_wrking_linecnt = Annot_wrking_logocnt = Annot_wrking_lgndcnt = 0;
    Annot_showall_icons = 0;
  }
};

TEST_F(AnnotIconColumn, OnBothEndsSetsBothLinesAndTheRowState) {
  EXPECT_TRUE(managed(ANNO_ICON_LINARO));
  EXPECT_TRUE(managed(ANNO_ICON_LINWID));
  EXPECT_FALSE(managed(ANNO_ICON_TXTJST)) << "text icons are not offered for lines";
  EXPECT_FALSE(managed(ANNO_ICON_LGNORI));

  Widget both = Annotline_arrow_menu[3].widget;
  ASSERT_NE(both, nullptr);
  std::string rec = qtest::recorded_lines([&] { qtest::xt_toggle(both, True); });
  EXPECT_EQ(Annot_lines[0].attr[LINE_ARROW], 3.0f);
  EXPECT_EQ(Annot_lines[1].attr[LINE_ARROW], 3.0f);
  EXPECT_EQ(Qedit_annot_tbl[ANNO_ICON_LINARO].state, 3);
  EXPECT_TRUE(chosen(Annotline_arrow_menu, 4, 3));
  EXPECT_EQ(rec, "line: arrowhead on_both_ends\n");

  // Pressing the chosen entry switches it off: it is switched on again and
  // the value applied again.
  rec = qtest::recorded_lines([&] { qtest::xt_toggle(both, False); });
  EXPECT_TRUE(chosen(Annotline_arrow_menu, 4, 3));
  EXPECT_EQ(rec, "line: arrowhead on_both_ends\n");
  EXPECT_EQ(Qedit_annot_tbl[ANNO_ICON_LINARO].state, 3);

  // The width menu: its row's state is the entry's value, not its place.
  qtest::xt_toggle(Annotline_width_menu[1].widget, True);
  EXPECT_EQ(Annot_lines[0].attr[LINE_WIDTH], 2.0f);
  EXPECT_EQ(Annot_lines[1].attr[LINE_WIDTH], 2.0f);
  EXPECT_EQ(Qedit_annot_tbl[ANNO_ICON_LINWID].state, 2);
  EXPECT_TRUE(chosen(Annotline_width_menu, 4, 1));
}

TEST_F(AnnotIconColumn, VisibilityIconHidesAndShowsTheSelectedLines) {
  ASSERT_TRUE(managed(ANNO_ICON_OVISIB));
  EXPECT_EQ(Qedit_annot_tbl[ANNO_ICON_OVISIB].state, 1) << "the lines are visible";
  qtest::xt_activate(Qedit_annot_tbl[ANNO_ICON_OVISIB].button);
  EXPECT_EQ(Annot_lines[0].attr[LINE_VISIBLE], 0.0f);
  EXPECT_EQ(Annot_lines[1].attr[LINE_VISIBLE], 0.0f);
  EXPECT_EQ(Qedit_annot_tbl[ANNO_ICON_OVISIB].state, 0);
  qtest::xt_activate(Qedit_annot_tbl[ANNO_ICON_OVISIB].button);
  EXPECT_EQ(Annot_lines[0].attr[LINE_VISIBLE], 1.0f);
  EXPECT_EQ(Qedit_annot_tbl[ANNO_ICON_OVISIB].state, 1);
}

TEST_F(AnnotIconColumn, DefaultsIconOffersTheDefaultIconsWithNothingSelected) {
  deselect_all_annotate_items();
  annot_icons_refresh();
  EXPECT_FALSE(managed(ANNO_ICON_LINARO));
  EXPECT_FALSE(managed(ANNO_ICON_OVISIB));
  EXPECT_TRUE(managed(ANNO_ICON_TXTNEW));
  qtest::xt_activate(Qedit_annot_tbl[ANNO_ICON_SHOWDF].button);
  EXPECT_EQ(Annot_showall_icons, 1);
  EXPECT_EQ(Qedit_annot_tbl[ANNO_ICON_SHOWDF].state, 1);
  EXPECT_TRUE(managed(ANNO_ICON_LINARO));
  EXPECT_TRUE(managed(ANNO_ICON_LGNORI));
  EXPECT_FALSE(managed(ANNO_ICON_OVISIB));
  qtest::xt_activate(Qedit_annot_tbl[ANNO_ICON_SHOWDF].button);
  EXPECT_EQ(Annot_showall_icons, 0);
  EXPECT_FALSE(managed(ANNO_ICON_LINARO));
}

TEST_F(AnnotIconColumn, NewLogoThroughTheFileSelectionAndNoDeleteWithoutItems) {
  const std::string file = qtest::test_data() + "/logo/green.xpm";
  qtest::xt_activate(Qedit_annot_tbl[ANNO_ICON_LOGNEW].button);
  ASSERT_NE(Fileselect_dialog, nullptr);
  ASSERT_TRUE(XtIsManaged(Fileselect_dialog));
  // An empty name is refused and makes no logo.
  fsel_set_text(Fileselect_file_text, "");
  qtest::xt_activate(Fileselect_okay_but);
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: No file name specified.");
  EXPECT_EQ(Annot_logo_defined[0], 0);
  qtest::xt_activate(Qedit_annot_tbl[ANNO_ICON_LOGNEW].button);
  fsel_set_text(Fileselect_file_text, file);
  const std::string rec = qtest::recorded_lines([] { qtest::xt_activate(Fileselect_okay_but); });
  EXPECT_EQ(Annot_logo_defined[0], 1);
  // The new logo becomes the selection, which is recorded after it.
  const std::vector<std::string> lines = qtest::split_lines(rec);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "logo: new_logo " + file);
  EXPECT_EQ(Annot_logo_selected[0], 1);
  EXPECT_FALSE(XtIsManaged(Fileselect_dialog));

  // Nothing selected: Delete has nothing to delete and is not offered.
  deselect_all_annotate_items();
  annot_icons_refresh();
  EXPECT_NE(qtest::why_not_pressable(Qedit_annot_tbl[ANNO_ICON_ODELET].button), "");
  EXPECT_EQ(Annot_line_defined[0], 1);
}

// The pixel of the orientation icon's picture at x, y.
unsigned long icon_pixel(int x, int y) {
  Widget b = Qedit_annot_tbl[ANNO_ICON_LGNORI].button;
  Pixmap pix = 0;
  XtVaGetValues(b, XmNlabelPixmap, &pix, nullptr);
  XImage *img = XGetImage(XtDisplay(b), pix, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return ~0ul;
  const unsigned long p = XGetPixel(img, 0, 0);
  XDestroyImage(img);
  return p;
}

TEST_F(AnnotIconColumn, OrientationTwiceReturnsTheDefaultAndTheGreenHalf) {
  deselect_all_annotate_items();
  annot_icons_refresh();
  qtest::xt_activate(Qedit_annot_tbl[ANNO_ICON_SHOWDF].button);
  ASSERT_TRUE(managed(ANNO_ICON_LGNORI));
  const float first = Legend_defaults.value[LGND_ORIENTATION];
  const int state = Qedit_annot_tbl[ANNO_ICON_LGNORI].state;
  // The green frame marks the left half for vertical (0), the right half
  // for horizontal (1): the inner edges at x 1 and x 48.
  const unsigned long black = BlackPixelOfScreen(XtScreen(Qedit_annot_tbl[ANNO_ICON_LGNORI].button));
  for (int press = 1; press <= 2; press++) {
    qtest::xt_activate(Qedit_annot_tbl[ANNO_ICON_LGNORI].button);
    const int now = press == 1 ? (state ? 0 : 1) : state;
    EXPECT_EQ(Qedit_annot_tbl[ANNO_ICON_LGNORI].state, now) << press;
    EXPECT_EQ(Legend_defaults.value[LGND_ORIENTATION], press == 1 ? (float)now : first) << press;
    EXPECT_EQ(icon_pixel(1, 10), now ? black : Green.pixel) << press;
    EXPECT_EQ(icon_pixel(48, 10), now ? Green.pixel : black) << press;
  }
  Legend_defaults.value[LGND_ORIENTATION] = first;
}

}  // namespace
