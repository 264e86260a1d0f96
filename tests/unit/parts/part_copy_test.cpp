// Copies and groups made on the client's part table: where a copy's data
// come from, which parts a grouping gathers and how groups are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parts/attribute.h"
#include "parts/part_copy.h"
#include "parts/read.h"
#include "case_peer.h"
#include "parts_fixture.h"

namespace {

using qtest::TestPart;
using namespace qtest;

// Calls the copy, group, ungroup and iblank functions on a small part table and follows the links
// they leave between parts. A copy remembers the part it was asked for but shares the mesh arrays
// of the first source, while a group takes its members out of the displayed list through
// parent_group. New parts go to the end of the table, so tests find them by position or by
// scanning for groups. The grouping rules are checked by a table of rows that state the parts, the
// request and the expected groups.
class PartCopy : public qtest::PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    // Two active cases are needed because some grouping rows put parts in both. TearDown makes
    // them inactive again.
    Case_info[0].active = Case_info[1].active = 1;
  }
  void TearDown() override {
    Case_info[0].active = Case_info[1].active = 0;
    PartsTest::TearDown();
  }
  // Model parts 1..3 of case 0 with a small mesh each.
  void three_meshes() {
    for (int n = 1; n <= 3; n++) {
      std::string name = "wing " + std::to_string(n);
      ASSERT_NE(model_part(n, name.c_str()), nullptr);
      // One triangle per part, with the third node at y = n so that no two meshes are alike.
      qtest::set_mesh(Part_cross[n], {0, 0, 0, 1, 0, 0, 0, (float)n, 0}, {{1, 2, 3}});
    }
  }
  std::vector<int> groups() const {
    std::vector<int> out;
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i]->group) out.push_back(parts[i]->number);
    return out;
  }
};

TEST_F(PartCopy, CopyOfACopyTakesItsDataFromTheFirstSource) {
  three_meshes();
  int one = 1;
  ASSERT_EQ(copy_part(1, &one), 1);
  // The copy is the last entry of the table. Its number is read from there because the table
  // assigned it.
  int first_copy = parts[Num_p_loaded - 1]->number;
  ASSERT_EQ(copy_part(1, &first_copy), 1);
  const Part_rec *src = part_by_number(1), *a = part_by_number(first_copy);
  const Part_rec *b = parts[Num_p_loaded - 1];
  EXPECT_EQ(a->copy_of, 1);
  EXPECT_EQ(b->copy_of, first_copy);  // the number asked for
  // The pointers are equal, so copy and source share one set of arrays. Freeing or changing them
  // through one part affects the others.
  EXPECT_EQ(b->coords, src->coords);  // the data of the first source
  EXPECT_EQ(b->connectivity, src->connectivity);
  EXPECT_EQ(b->element_count, 1);
  EXPECT_STREQ(a->name, "wing 1 - COPY of part 1");
  // Named from the first source too, and then made unique in the case.
  EXPECT_NE(std::string(b->name), std::string(a->name));
  // Looks for the text at position 0 alone, which leaves the ending that makes the name unique
  // open.
  EXPECT_EQ(std::string(b->name).rfind("wing 1 - COPY of part 1", 0), 0u) << b->name;
}

TEST_F(PartCopy, NotLoadedSourceIsNotCopiedWhileTheOthersAre) {
  three_meshes();
  part_by_number(2)->attributes[SLOT_ELT_REP] = ELT_REP_NOT_LOADED;
  int list[] = {1, 2, 3};
  // The result is -1 because part 2 could not be copied, yet the call goes on to part 3. Three
  // parts and two copies give the five counted next.
  EXPECT_EQ(copy_part(3, list), -1);
  ASSERT_EQ(Num_p_loaded, 5);
  EXPECT_EQ(parts[3]->copy_of, 1);
  EXPECT_EQ(parts[4]->copy_of, 3);
}

TEST_F(PartCopy, CopiesOfAVectorArrowGetNamesOfTheirOwn) {
  ASSERT_NE(qtest::add_part({1, 0, PART_MODEL, "body", -1, {}, false}), nullptr);
  ASSERT_NE(qtest::add_part({2, 0, PART_ARROW, "arrows", -1, {1}, false}), nullptr);
  // The same part twice in one call must give two copies, and the second needs a name different
  // from the first.
  int two[] = {2, 2};
  ASSERT_EQ(copy_part(2, two), 1);
  ASSERT_EQ(Num_p_loaded, 4);
  EXPECT_STREQ(parts[2]->name, "arrows - COPY of part 2");
  EXPECT_EQ(parts[3]->type, PART_ARROW);
  EXPECT_STRNE(parts[3]->name, parts[2]->name);
  EXPECT_EQ(std::vector<int>(parts[3]->children, parts[3]->children + parts[3]->children_count),
            std::vector<int>{1});
}

TEST_F(PartCopy, LongNamesAreCutAndLeaveTheNumberOut) {
  const std::string long_name(49, 'x');
  ASSERT_NE(model_part(4, long_name.c_str()), nullptr);
  int four = 4;
  ASSERT_EQ(copy_part(1, &four), 1);
  // The name limit is 49 characters. " - COPY" takes 7, so 42 letters remain, and the "of part 4"
  // ending is dropped rather than more of the name.
  EXPECT_EQ(std::string(parts[1]->name), std::string(42, 'x') + " - COPY");
}

struct GroupRow {
  const char *what;
  std::vector<TestPart> table;
  // The request as a caller would pass it: it may repeat a part or hold a group.
  std::vector<int> listed;
  const char *name;
  std::vector<std::vector<int>> groups;  // members of each group made, in order
  const char *group_name;                // of the first group made
};

class Grouping : public PartCopy, public testing::WithParamInterface<GroupRow> {};

TEST_P(Grouping, GathersPartsOfOneCaseAndType) {
  const GroupRow &row = GetParam();
  for (const TestPart &t : row.table) ASSERT_NE(qtest::add_part(t), nullptr);
  const int rows_before = Num_p_partlist;
  // Predicts the number of groups without making any, so it is asked first and compared with what
  // group_parts then makes.
  EXPECT_EQ(groups_to_make((int)row.listed.size(), row.listed.data()), (int)row.groups.size());
  // The result is 1 even for rows that make no group, so success does not mean a group exists.
  ASSERT_EQ(group_parts((int)row.listed.size(), row.listed.data(), row.name), 1);
  std::vector<int> made;
  // A group that was in the request existed before the call and is not counted as made.
  for (int g : groups())
    if (std::find(row.listed.begin(), row.listed.end(), g) == row.listed.end()) made.push_back(g);
  ASSERT_EQ(made.size(), row.groups.size()) << row.what;
  int members = 0;
  for (size_t k = 0; k < made.size(); k++) {
    const Part_rec *g = part_by_number(made[k]);
    EXPECT_EQ(std::vector<int>(g->children, g->children + g->children_count), row.groups[k])
        << row.what;
    for (int m : row.groups[k]) {
      EXPECT_EQ(part_by_number(m)->parent_group, g->number);
    }
    EXPECT_EQ(g->case_index, part_by_number(row.groups[k][0])->case_index);
    members += g->children_count;
  }
  if (!made.empty()) {
    EXPECT_STREQ(part_by_number(made[0])->name, row.group_name) << row.what;
  }
  // Each new group adds a row and each member gives up its own. Four parts in two groups go from 4
  // rows to 4 + 2 - 4 = 2.
  EXPECT_EQ(Num_p_partlist, rows_before + (int)made.size() - members) << row.what;
}

// A group needs two different parts of the same case and type. Parts 1 to 4 in cases 0, 1, 0, 1
// give {1, 3} and {2, 4}. The request {1, 1} holds one part and makes nothing, while {1, 2, 1}
// makes {1, 2}. Spaces around a name are removed, and "GROUP: " is added unless the name already
// starts that way in either letter case.
INSTANTIATE_TEST_SUITE_P(
    Table, Grouping,
    testing::Values(
        GroupRow{"two cases make one group each",
                 {{1, 0, PART_MODEL, "a", -1, {}, false},
                  {2, 1, PART_MODEL, "b", -1, {}, false},
                  {3, 0, PART_MODEL, "c", -1, {}, false},
                  {4, 1, PART_MODEL, "d", -1, {}, false}},
                 {1, 2, 3, 4},
                 "  wings  ",
                 {{1, 3}, {2, 4}},
                 "GROUP: wings"},
        GroupRow{"a clip with a model part makes none",
                 {{1, 0, PART_MODEL, "a", -1, {}, false}, {2, 0, PART_CLIP, "clip", -1, {1}, false}},
                 {1, 2},
                 "x",
                 {},
                 ""},
        GroupRow{"a name starting group: keeps its own prefix",
                 {{1, 0, PART_MODEL, "a", -1, {}, false}, {2, 0, PART_MODEL, "b", -1, {}, false}},
                 {1, 2},
                 "group: tail",
                 {{1, 2}},
                 "group: tail"},
        GroupRow{"a listed group does not nest",
                 {{5, 0, PART_MODEL, "g", -1, {1, 2}, true},
                  {1, 0, PART_MODEL, "a", 5, {}, false},
                  {2, 0, PART_MODEL, "b", 5, {}, false},
                  {3, 0, PART_MODEL, "c", -1, {}, false}},
                 {5, 3},
                 "x",
                 {},
                 ""},
        GroupRow{"a part listed twice is one member and makes none",
                 {{1, 0, PART_MODEL, "a", -1, {}, false}},
                 {1, 1},
                 "x",
                 {},
                 ""},
        GroupRow{"a part listed twice beside another is one member of their group",
                 {{1, 0, PART_MODEL, "a", -1, {}, false}, {2, 0, PART_MODEL, "b", -1, {}, false}},
                 {1, 2, 1},
                 "x",
                 {{1, 2}},
                 "GROUP: x"}),
    [](const testing::TestParamInfo<GroupRow> &i) { return "row" + std::to_string(i.index); });

TEST_F(PartCopy, UngroupGivesTheMembersBackToTheLists) {
  three_meshes();
  int list[] = {1, 2, 3};
  ASSERT_EQ(group_parts(3, list, "all"), 1);
  const int g = groups().at(0);
  // The three members left the list and the group took one row.
  EXPECT_EQ(Num_p_partlist, 1);
  EXPECT_EQ(groups_listed(1, &g), 1);
  EXPECT_EQ(groups_listed(3, list), 0);  // nothing to ungroup: a front end records nothing
  ungroup_parts(1, &g);
  // A parent_group of -1 means that the part is in no group.
  for (int n : list) EXPECT_EQ(part_by_number(n)->parent_group, -1);
}

TEST_F(PartCopy, IblankKindOutsideTheServersNamesIsRefused) {
  qtest::CaseLink &s = connect_case(0);
  model_part(1, "block")->structured = 1;
  // The server offers two names, for kinds 0 and 1, so kind 2 is the first one out of range.
  const qtest::Bytes names = qtest::i32(2) + qtest::str("iblank 0") + qtest::str("iblank 1");
  // The names are asked for; no "bnd part" follows.
  qtest::ScriptedCase server(&s.peer, {{qtest::str("get bnd list"), names}});
  // The count starts at -1 so that the 0 found later must have been written by the failing call.
  int list[] = {1}, made[4], count = -1;
  char name[PART_NAME_TEXT] = "";
  testing::internal::CaptureStderr();
  EXPECT_EQ(bnd_iblank_part(1, list, 2, name, &count, made), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(server.finish(), "");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Num_p_loaded, 1);
  EXPECT_NE(err.find("Iblank kind 2 is not one of the 2 the server offers."), std::string::npos)
      << err;
}

}  // namespace
