// The subset quick panel's list logic with the panel played by a row list,
// a range text and a Show choice: the rows in part order, the typed ranges
// kept across Show switches and entry choices, the refusals of Add,
// Delete and Create, and the description Update hands to the apply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/screen.h"
#include "derived/subset_panel.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/part_apply.h"
#include "road_fixture.h"

namespace {

using namespace qtest;

std::vector<std::string> Rows;
int Chosen = 0;
std::string Text;
int Show = SUBSET_SHOW_ELEMENTS;
std::vector<std::string> Errors;

int capture_error(const char *text, int) {
  Errors.push_back(strncmp(text, "ERROR: ", 7) == 0 ? text + 7 : text);
  return 1;
}

class SubsetPanel : public DerivedRoadTest {
 protected:
  void SetUp() override {
    DerivedRoadTest::SetUp();
    Rows.clear(), Errors.clear(), Text.clear();
    Chosen = 0;
    Show = SUBSET_SHOW_ELEMENTS;
    Subset_panel_calls.list_fill = [](const std::vector<std::string> &r) { Rows = r, Chosen = 0; };
    Subset_panel_calls.list_choose = [](int row) { Chosen = row; };
    Subset_panel_calls.text_get = [] { return Text; };
    Subset_panel_calls.text_set = [](const char *t) { Text = t; };
    Subset_panel_calls.show_kind = [] { return Show; };
    screen_ = Screen_ops{};
    screen_.error = capture_error;
    screen_install(&screen_);
    part(3, 0, "three");
    part(7, 0, "seven");
    part(12, 0, "twelve");
    part(20, 1, "other case");
    part(21, 0, "iso", 0, PART_ISOSURFACE);
    const int none = -1;
    intrsubset_init_sect(1, &none);
  }
  void TearDown() override {
    subset_delete_entirelinkedinfo(&Part_subset_linked_info);
    Subset_panel_calls = Subset_panel_hooks{};
    screen_install(nullptr);
    part_mod_clear();
    DerivedRoadTest::TearDown();
  }
  // Types t into the range text as the user does.
  static void type(const std::string &t) {
    intrsubset_text_modify();
    Text = t;
  }
  Screen_ops screen_;
};

TEST_F(SubsetPanel, PartsAreListedInNumberOrder) {
  for (const char *n : {"12", "3", "7"}) EXPECT_EQ(intrsubset_add_frompart(n), 1) << n;
  EXPECT_EQ(Rows, (std::vector<std::string>{" 3-(C1) three", " 7-(C1) seven", "12-(C1) twelve"}));
  EXPECT_EQ(Chosen, 2);  // the part added last
  EXPECT_TRUE(Errors.empty());
  EXPECT_NE(Part_mod_subsetdesc, nullptr);
}

TEST_F(SubsetPanel, AddRefusals) {
  intrsubset_add_frompart("3");
  const struct {
    const char *text, *message;
  } cases[] = {
      {"-4", "Invalid part number."},
      {"x", "Invalid part number."},
      {"99", "Part does not exist."},
      {"21", "Only Model parts can be used for creating subset parts."},
      {"20", "Parts used to create a subset part must be of the same case."},
      {"3", "Part is already in the list. Part not added."},
  };
  for (const auto &c : cases) {
    Errors.clear();
    EXPECT_EQ(intrsubset_add_frompart(c.text), -1) << c.text;
    ASSERT_EQ(Errors.size(), 1u) << c.text;
    EXPECT_EQ(Errors[0], c.message);
  }
  EXPECT_EQ(Rows.size(), 1u);
}

TEST_F(SubsetPanel, TypedRangesSurviveShowSwitchesAndEntryChoices) {
  intrsubset_add_frompart("3");
  intrsubset_add_frompart("7");
  intrsubset_frompart_select(1, 1);
  type("1,3,100-250");
  Show = SUBSET_SHOW_NODES;
  intrsubset_showwhich_chng(SUBSET_SHOW_NODES);
  EXPECT_EQ(Text, "");
  type("5-6");
  Show = SUBSET_SHOW_ELEMENTS;
  intrsubset_showwhich_chng(SUBSET_SHOW_ELEMENTS);
  EXPECT_EQ(Text, "1,3,100-250");
  // Another entry: the typed ranges stay with part 3.
  type("1-2");
  intrsubset_frompart_select(2, 1);
  EXPECT_EQ(Text, "");
  intrsubset_frompart_select(1, 1);
  EXPECT_EQ(Text, "1-2");
  Show = SUBSET_SHOW_NODES;
  intrsubset_showwhich_chng(SUBSET_SHOW_NODES);
  EXPECT_EQ(Text, "5-6");
  // Adding a part keeps what was typed for the entry shown.
  type("8");
  intrsubset_add_frompart("12");
  intrsubset_frompart_select(1, 1);
  EXPECT_EQ(Text, "8");
  EXPECT_TRUE(Errors.empty());
}

TEST_F(SubsetPanel, DeleteAndCreateRefusals) {
  EXPECT_EQ(intrsubset_delete_frompart(), -1);
  EXPECT_EQ(intrsubset_create(), -1);
  ASSERT_EQ(Errors.size(), 2u);
  EXPECT_EQ(Errors[0], "No parts selected in the Subset Part list to delete.");
  EXPECT_EQ(Errors[1], "No node or element information specified.");
  intrsubset_add_frompart("3");
  type("1-4");
  EXPECT_EQ(intrsubset_delete_frompart(), 1);
  EXPECT_TRUE(Rows.empty());
  EXPECT_EQ(Text, "");
  EXPECT_EQ(intrsubset_shown_position(), 0);
  // Two entries: deleting the second shows the first.
  intrsubset_add_frompart("3");
  type("9");
  intrsubset_add_frompart("7");
  EXPECT_EQ(intrsubset_delete_frompart(), 1);
  EXPECT_EQ(Rows, (std::vector<std::string>{" 3-(C1) three"}));
  EXPECT_EQ(Chosen, 1);
  EXPECT_EQ(Text, "9");
}

TEST_F(SubsetPanel, UpdateHandsTheWrittenDescriptionToTheApply) {
  intrsubset_add_frompart("3");
  type("1,3");
  intrsubset_add_frompart("12");
  type("4-6");
  intrsubset_update();
  ASSERT_NE(Part_mod_subsetdesc, nullptr);
  EXPECT_STREQ(Part_mod_subsetdesc, "part_num 3 nodes: elems: 1,3 part_num 12 nodes: elems: 4-6 ");
}

// A parent that no longer exists is not listed: the rows after it still
// edit their own entries.
TEST_F(SubsetPanel, RowsAfterAnUnlistedEntryEditTheirOwnEntries) {
  Part_rec *sub = part(30, 0, "sub", 0, PART_SUBSET);
  sub->creation_desc =
      strdup("part_num 3 nodes: elems: 1 part_num 99 nodes: elems: 2 part_num 7 nodes: elems: 3 ");
  const int number = 30;
  intrsubset_init_sect(1, &number);
  EXPECT_EQ(Rows, (std::vector<std::string>{" 3-(C1) three", " 7-(C1) seven"}));
  intrsubset_frompart_select(2, 1);
  EXPECT_EQ(Text, "3 ");
  EXPECT_EQ(intrsubset_shown_position(), 3);
  type("4-5");
  intrsubset_frompart_select(1, 1);
  EXPECT_EQ(Text, "1 ");
  intrsubset_frompart_select(2, 1);
  EXPECT_EQ(Text, "4-5");
}

}  // namespace
