// The main part list's parent marks, as a person sees them beside the list:
// a clip made of two parts and picked marks its two parents with "P"; the
// list rebuilt with nothing selected (the Case menu's "Restrict List Info.
// Per Case" turned on) shows no mark. Parts grouped by a line typed into
// File > Command... leave the list's rows to the group, as the list's own
// group action does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "derived/ui/clip_panel.h"
#include "journey_geom.h"
#include "model/part_table.h"
#include "ui/command_dialog.h"
#include "ui/mainwin_state.h"
#include "xm_lists.h"
#include "xtest_pointer.h"
#include <X11/Xatom.h>
#include <Xm/Xm.h>

namespace {

class JourneyPartListMarks : public qtest::JourneyModelRoad {};

TEST_P(JourneyPartListMarks, ARebuildThatDropsTheSelectionDropsTheParentMarks) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "two_blocks.vtk");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Num_p_loaded, 2);

  click_rows(Main_part_list, 1, 2);
  feature(4);
  ASSERT_TRUE(wait_for([] { return Feature_tbl[4].panel && up(Feature_tbl[4].panel); }));
  choose(Featintr_cliptype_optmen, "Plane");
  click(button_labelled(Feature_tbl[4].panel, "      Create      "));
  ASSERT_EQ(Num_p_loaded, 3);
  ASSERT_EQ(parts[2]->type, PART_CLIP);

  click_row(Main_part_list, 3);
  ASSERT_EQ(qtest::main_list_selected_numbers(), std::vector<int>{parts[2]->number});
  ASSERT_EQ(qtest::xm_list_items(Main_partindic_list), (std::vector<std::string>{"P", "P", " "}))
      << "the clip's parents are not marked";

  // Listed per case: the same three rows, written anew with none selected.
  menu("Case", {"Restrict List Info. Per Case"});
  ASSERT_EQ(qtest::xm_list_items(Main_part_list).size(), 3u);
  ASSERT_EQ(qtest::main_list_selected_numbers(), std::vector<int>{});
  EXPECT_EQ(qtest::xm_list_items(Main_partindic_list), std::vector<std::string>{})
      << "parent marks stand beside a list with nothing selected";
  menu("Case", {"Restrict List Info. Per Case"});
}

class JourneyPartListGroup : public qtest::JourneyModelRoad {};

// Rows left as they were after the members went into the group would each
// stand for another part: a click on the row still reading "Part 2" picked
// the group, and hiding it hid both members.
TEST_P(JourneyPartListGroup, PartsGroupedByATypedLineLeaveTheirRowsToTheGroup) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> before = qtest::xm_list_items(Main_part_list);
  ASSERT_GE(before.size(), 3u);

  menu("File", {"Command..."});
  ASSERT_TRUE(wait_for([] { return Cmd_entry_text && up(Cmd_entry_text); }));
  for (const char *line : {"part: select_begin", " 2 3", "part: select_end", "part: group Pair"})
    type_into(Cmd_entry_text, line, true);
  ASSERT_TRUE(wait_for([] { return record().find("part: group Pair\n") != std::string::npos; }))
      << record();
  settle();

  const std::vector<std::string> rows = qtest::xm_list_items(Main_part_list);
  EXPECT_EQ(rows.size(), before.size() - 1) << testing::PrintToString(rows);
  for (const std::string &row : rows) {
    EXPECT_NE(row, before[1]) << "a grouped part keeps its row";
    EXPECT_NE(row, before[2]) << "a grouped part keeps its row";
  }
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const std::string &r) { return r.size() > 5 && r.substr(r.size() - 5) == " Pair"; }),
            1)
      << testing::PrintToString(rows);
}

class JourneyPartListLongName : public qtest::JourneyModelRoad {
 protected:
  // The name of the core X font the list draws its rows with ("" none).
  static std::string font_of(Widget list) {
    XmRenderTable table = nullptr;
    XtVaGetValues(list, XmNrenderTable, &table, nullptr);
    XmStringTag *tags = nullptr;
    const int n = table ? XmRenderTableGetTags(table, &tags) : 0;
    std::string name;
    for (int k = 0; k < n && name.empty(); k++) {
      XmRendition r = XmRenderTableGetRendition(table, tags[k]);
      XtPointer font = nullptr;
      XmFontType type = XmFONT_IS_FONT;
      Arg a[2];
      XtSetArg(a[0], XmNfont, &font);
      XtSetArg(a[1], XmNfontType, &type);
      XmRenditionRetrieve(r, a, 2);
      unsigned long atom = 0;
      if (font && type == XmFONT_IS_FONT &&
          XGetFontProperty(static_cast<XFontStruct *>(font), XA_FONT, &atom)) {
        char *text = XGetAtomName(XtDisplay(list), atom);
        if (text) name = text;
        XFree(text);
      }
      XmRenditionFree(r);
    }
    for (int k = 0; k < n; k++) XtFree(tags[k]);
    XtFree(reinterpret_cast<char *>(tags));
    return name;
  }
};

// A part's name of the longest kind (49 characters) is wider than the main
// part list, whose width is fixed: its end shows only once the list's
// horizontal scroll bar, clicked in its trough with the real pointer, has
// brought it into sight; read on the screen in the list's own font.
TEST_P(JourneyPartListLongName, TheScrollBarBringsTheEndOfALongNameIntoSight) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  const std::string name = "zone 1 , Mins/Mach number over the far field ends";
  ASSERT_EQ(name.size(), 49u);
  menu("File", {"Command..."});
  ASSERT_TRUE(wait_for([] { return Cmd_entry_text && up(Cmd_entry_text); }));
  for (const std::string &line : {std::string("part: select_begin"), std::string(" 1"),
                                  std::string("part: select_end"), std::string("part: modify_begin"),
                                  "part: description " + name, std::string("part: modify_end")})
    type_into(Cmd_entry_text, line, true);
  keys({"Escape"}, Cmd_entry_text);
  ASSERT_TRUE(wait_for([] { return !up(Cmd_entry_text); }));
  ASSERT_TRUE(wait_for([&name] {
    const std::vector<std::string> rows = qtest::xm_list_items(Main_part_list);
    return !rows.empty() && rows[0].size() > name.size() &&
           rows[0].compare(rows[0].size() - name.size(), name.size(), name) == 0;
  })) << testing::PrintToString(qtest::xm_list_items(Main_part_list));
  settle();

  const std::string font = font_of(Main_part_list);
  ASSERT_FALSE(font.empty()) << "the list draws with no core font";
  const std::string display = DisplayString(XtDisplay(Main_part_list));
  const std::string tail = "over the far field ends";
  EXPECT_TRUE(qtest::screen_shows_text(display, font, " 1-(M/C1) zone 1"))
      << "the row's beginning is not on the screen";
  EXPECT_FALSE(qtest::screen_shows_text(display, font, tail)) << "the list is wide enough already";

  Widget bar = nullptr;
  XtVaGetValues(XtParent(Main_part_list), XmNhorizontalScrollBar, &bar, nullptr);
  ASSERT_NE(bar, nullptr) << "the part list has no horizontal scroll bar";
  ASSERT_TRUE(up(bar)) << "the part list's horizontal scroll bar is not shown";
  // Clicks in the trough just left of the right arrow, as long as the
  // slider moves, at most 40.
  Dimension w = 0, h = 0;
  XtVaGetValues(bar, XtNwidth, &w, XtNheight, &h, nullptr);
  Position x = 0, y = 0;
  XtTranslateCoords(bar, static_cast<Position>(w - h - 4), static_cast<Position>(h / 2), &x, &y);
  for (int k = 0; k < 40 && !qtest::screen_shows_text(display, font, tail); k++) {
    int before = 0;
    XtVaGetValues(bar, XmNvalue, &before, nullptr);
    ASSERT_TRUE(qtest::xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
    settle();
    int after = 0;
    XtVaGetValues(bar, XmNvalue, &after, nullptr);
    if (after == before) break;
  }
  EXPECT_TRUE(qtest::screen_shows_text(display, font, tail))
      << "the end of the name never comes into sight";
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyPartListLongName,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

INSTANTIATE_TEST_SUITE_P(Screens, JourneyPartListGroup, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

INSTANTIATE_TEST_SUITE_P(Screens, JourneyPartListMarks, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

}  // namespace
