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

INSTANTIATE_TEST_SUITE_P(Screens, JourneyPartListGroup, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

INSTANTIATE_TEST_SUITE_P(Screens, JourneyPartListMarks, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

}  // namespace
