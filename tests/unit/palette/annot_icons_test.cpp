// The logic of the annotation icons: an option icon's choice goes to every
// selected item of its kind (or the defaults) and becomes the row's state,
// also when chosen again; values outside the menu are refused; the
// visibility icon flips and asks for the notice only when items are
// switched on under a global toggle that is off; the orientation icon
// flips and flips back; the defaults icon offers the default icons.
#include <string>
#include <vector>

#include "annot_fixture.h"
#include "record_capture.h"

namespace {

using annottest::AnnotTest;
using annottest::VELOCITY_KEY;

int Notices = 0, Column_shows = 0;

class AnnotIcons : public AnnotTest {
 protected:
  void SetUp() override {
    AnnotTest::SetUp();
    saved_txttog_ = Txttog;
    Notices = Column_shows = 0;
    Annot_windep.visibility_notice = [] { Notices++; };
    Annot_windep.icons = [] { Column_shows++; };
    for (int &s : Annot_icon_state) s = 0;
  }
  void TearDown() override {
    Txttog = saved_txttog_;
    AnnotTest::TearDown();
  }
  static void select(int kind, std::vector<int> ids) {
    select_annotate_items(kind, (int)ids.size(), ids.data());
    annot_icons_refresh();
  }
  int saved_txttog_ = 1;
};

TEST_F(AnnotIcons, BothEndsOnTwoLinesAndEveryMenuByItsValue) {
  annot_line_new();
  annot_line_new();
  annot_line_new();
  select(ANNOT_LINE, {0, 2});
  Column_shows = 0;
  const std::string rec =
      qtest::recorded_lines([] { EXPECT_EQ(annot_icon_choice(ANNO_ICON_LINARO, 3), 1); });
  EXPECT_EQ(Annot_lines[0].attr[LINE_ARROW], 3.0f);
  EXPECT_EQ(Annot_lines[2].attr[LINE_ARROW], 3.0f);
  EXPECT_EQ(Annot_lines[1].attr[LINE_ARROW], Annot_line_default.attr[LINE_ARROW]);
  EXPECT_EQ(Annot_icon_state[ANNO_ICON_LINARO], 3);
  EXPECT_EQ(rec, "line: arrowhead on_both_ends\n");
  EXPECT_GE(Column_shows, 1) << "the column shows the new state";
  // The chosen entry chosen again applies it again.
  EXPECT_EQ(qtest::recorded_lines([] { annot_icon_choice(ANNO_ICON_LINARO, 3); }), rec);

  // Each menu: its value goes to its attribute, its state is the entry.
  struct Case {
    int row, value, item;
    int kind, slot;  // 0 line, 1 legend
  } cases[] = {
      {ANNO_ICON_LINWID, 4, 3, 0, LINE_WIDTH},    {ANNO_ICON_LINWID, 1, 0, 0, LINE_WIDTH},
      {ANNO_ICON_LGNTYP, 1, 1, 1, LGND_TYPE},     {ANNO_ICON_LGNTTL, 2, 2, 1, LGND_TITLE_POS},
      {ANNO_ICON_LGNTLO, 1, 1, 1, LGND_TEXT_POS},
  };
  for (const Case &c : cases) {
    if (c.kind == 1) {
      deselect_all_annotate_items();
      select(ANNOT_LEGEND, {VELOCITY_KEY * 1000});
    }
    EXPECT_EQ(annot_icon_choice(c.row, c.value), 1) << c.row;
    const float got = c.kind == 0 ? Annot_lines[0].attr[c.slot] : legend(VELOCITY_KEY, 0).value[c.slot];
    EXPECT_EQ(got, (float)c.value) << c.row;
    EXPECT_EQ(Annot_icon_state[c.row], c.item) << c.row;
  }
}

TEST_F(AnnotIcons, ValuesOutsideTheMenuAndRowsWithoutOneAreRefused) {
  annot_line_new();
  select(ANNOT_LINE, {0});
  const float arrow = Annot_lines[0].attr[LINE_ARROW], width = Annot_lines[0].attr[LINE_WIDTH];
  const std::string rec = qtest::recorded_lines([] {
    EXPECT_EQ(annot_icon_choice(ANNO_ICON_LINARO, 4), -1);
    EXPECT_EQ(annot_icon_choice(ANNO_ICON_LINWID, 0), -1);
    EXPECT_EQ(annot_icon_choice(ANNO_ICON_OVISIB, 1), -1);
    EXPECT_EQ(annot_icon_choice(-1, 0), -1);
  });
  EXPECT_EQ(rec, "");
  EXPECT_EQ(Annot_lines[0].attr[LINE_ARROW], arrow);
  EXPECT_EQ(Annot_lines[0].attr[LINE_WIDTH], width);
}

TEST_F(AnnotIcons, VisibilityNoticeOnlyForItemsSwitchedOnUnderAnOffGlobal) {
  cmd_process("text: new_text Hello");
  struct Case {
    bool text, legend;       // selected
    int txttog, legenf;      // the global toggles
    int notices_on;          // notices when switched on
  } cases[] = {
      {true, false, 0, 1, 1},  {true, false, 1, 0, 0}, {false, true, 1, 0, 1},
      {true, true, 0, 0, 2},   {true, true, 1, 1, 0},
  };
  for (const Case &c : cases) {
    deselect_all_annotate_items();
    if (c.text) select(ANNOT_TEXT, {0});
    if (c.legend) select(ANNOT_LEGEND, {VELOCITY_KEY * 1000});
    Txttog = c.txttog;
    Legenf = c.legenf;
    Annot_icon_state[ANNO_ICON_OVISIB] = 1;
    Notices = 0;
    annot_vis_chng();  // off: never a notice
    EXPECT_EQ(Notices, 0);
    EXPECT_EQ(Annot_icon_state[ANNO_ICON_OVISIB], 0);
    if (c.text) {
      EXPECT_EQ(Annot_texts[0].attr[TEXT_VISIBLE], 0.0f);
    }
    if (c.legend) {
      EXPECT_EQ(legend(VELOCITY_KEY, 0).value[LGND_VISIBLE], 0.0f);
    }
    annot_vis_chng();
    EXPECT_EQ(Notices, c.notices_on) << c.text << c.legend << c.txttog << c.legenf;
    EXPECT_EQ(Annot_icon_state[ANNO_ICON_OVISIB], 1);
    if (c.text) {
      EXPECT_EQ(Annot_texts[0].attr[TEXT_VISIBLE], 1.0f);
    }
  }
}

TEST_F(AnnotIcons, OrientationTwiceReturnsTheLegendAndTheState) {
  select(ANNOT_LEGEND, {VELOCITY_KEY * 1000});
  const float first = legend(VELOCITY_KEY, 0).value[LGND_ORIENTATION];
  const int state = Annot_icon_state[ANNO_ICON_LGNORI];
  annot_lgndorient_chng();
  EXPECT_NE(legend(VELOCITY_KEY, 0).value[LGND_ORIENTATION], first);
  EXPECT_EQ(Annot_icon_state[ANNO_ICON_LGNORI], state ? 0 : 1);
  annot_lgndorient_chng();
  EXPECT_EQ(legend(VELOCITY_KEY, 0).value[LGND_ORIENTATION], first);
  EXPECT_EQ(Annot_icon_state[ANNO_ICON_LGNORI], state);
}

TEST_F(AnnotIcons, DefaultsIconOffersTheDefaultIconsAndEditsGoToTheDefaults) {
  int default_notices = 0;
  static int *counter = nullptr;
  counter = &default_notices;
  Annot_windep.defaults_notice = [] { (*counter)++; };
  annot_icons_refresh();
  EXPECT_EQ(Annot_icon_shown[ANNO_ICON_LINWID], 0);
  annot_showalldefaults_flip();
  EXPECT_EQ(Annot_showall_icons, 1);
  EXPECT_EQ(Annot_icon_state[ANNO_ICON_SHOWDF], 1);
  EXPECT_EQ(Annot_icon_shown[ANNO_ICON_LINWID], 1);
  EXPECT_EQ(Annot_icon_shown[ANNO_ICON_OVISIB], 0);
  EXPECT_EQ(annot_icon_choice(ANNO_ICON_LINWID, 3), 1);
  EXPECT_EQ(Annot_line_default.attr[LINE_WIDTH], 3.0f);
  EXPECT_EQ(default_notices, 1);
  annot_showalldefaults_flip();
  EXPECT_EQ(Annot_showall_icons, 0);
  EXPECT_EQ(Annot_icon_shown[ANNO_ICON_LINWID], 0);
}

}  // namespace
