// The subset part's settings side: the section logic builds a description,
// a "subset:" block builds the same one, a creation from the editor records
// a block whose range lines break after 80 characters, and the replayed
// block sends the server the same text; the processor's refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "case_peer.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "cmd_lines.h"
#include "derived/subset_cmds.h"
#include "derived/subset_part.h"
#include "model/part_attr.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "record_capture.h"
#include "road_fixture.h"

namespace {

using namespace qtest;


// A node range list of 40 items and ranges, over 200 characters.
std::string long_ranges() {
  std::string r;
  // Numbers divisible by 7 become ranges: 1001 gives "1001-1999", 1002 stays "1002". Six of the 40
  // items are ranges, so the text has 229 characters once the last comma is dropped.
  for (int n = 1001; n <= 1040; n++) r += std::to_string(n) + (n % 7 == 0 ? "-1999," : ",");
  r.pop_back();
  return r;
}

// Tests the section and the "subset:" commands side by side. Both work through global state, so it
// is cleared before and after each test.
class SubsetCommands : public DerivedRoadTest {
 protected:
  void SetUp() override {
    DerivedRoadTest::SetUp();
    // With no parts selected, "subset: begin_subsetdesc" outside a block has nothing to act on,
    // which one of the refusal rows relies on.
    cmd_part_selection_set(0, nullptr);
    part_mod_clear();
    Cmd_partbatchmod_mode = 0;
    Subset_cmd_in_block = 0;
    Part_default = 0;
    Part_wrking_cnt = 0;
    // The section starts on node ranges; dialog_description() types its first ranges without
    // choosing a kind and depends on this.
    Subset_section = Subset_section_state{0, SUBSET_SHOW_NODES, ""};
    Quivane_errbuf[0] = '\0';
  }
  void TearDown() override {
    subset_delete_entirelinkedinfo(&Part_wrking_subset_linfo);
    subset_delete_entirelinkedinfo(&Part_subset_linked_info);
    // The pointer is nulled after the free because the replay test calls TearDown() itself and the
    // framework calls it again at the end.
    free(Part_wrking_createdesc);
    Part_wrking_createdesc = nullptr;
    Subset_cmd_in_block = 0;
    Cmd_partbatchmod_mode = 0;
    part_mod_clear();
    DerivedRoadTest::TearDown();
  }
  // Numbers 3 and 5 leave 1 free, and the tests look for the created part under that number.
  void parents() {
    part(3, 0, "p3");
    part(5, 0, "p5");
  }
  // What the user does in the section: parts 3 and 5, the long node ranges
  // and elements 1-4 for part 3, nodes 7,9 for part 5.
  std::string dialog_description() {
    // Entries are chosen by their position in the list, counted from 1, not by part number:
    // position 1 is part 3 and position 2 is part 5.
    EXPECT_EQ(subset_add_frompart(3), 1);
    EXPECT_EQ(subset_add_frompart(5), 1);
    EXPECT_EQ(subset_frompart_select(1, 1), 1);
    Subset_section.ranges = long_ranges();
    EXPECT_EQ(subset_showwhich_chng(SUBSET_SHOW_ELEMENTS), 1);
    EXPECT_EQ(Subset_section.ranges, "");
    Subset_section.ranges = "1-4";
    EXPECT_EQ(subset_showwhich_chng(SUBSET_SHOW_NODES), 1);
    EXPECT_EQ(Subset_section.ranges, long_ranges()) << "the node ranges are shown again";
    EXPECT_EQ(subset_frompart_select(2, 1), 1);
    Subset_section.ranges = "7,9";
    // The ranges typed last, "7,9", are still only in the section's text here; preparing the
    // description has to take them in as well.
    EXPECT_EQ(subset_prepare_createdesc(0), 1);
    return Part_wrking_createdesc ? Part_wrking_createdesc : "";
  }
  // The block ends without "subset: create", so the finished text stays in Part_mod_subsetdesc for
  // the test to read.
  std::vector<std::string> block_lines() {
    return {"subset: begin", "subset: begin_subsetdesc", "part_num 3", "nodes", long_ranges(),
            "elements", "1-4", "part_num 5", "nodes", "7,9", "subset: end_subsetdesc"};
  }
};

TEST_F(SubsetCommands, ABlockBuildsTheTextTheSectionBuilds) {
  parents();
  // Both keywords are written for each part even when one has no ranges, so the text ends in a
  // bare "elems: " although the block has no "elements" line for part 5.
  const std::string want = "part_num 3 nodes: " + long_ranges() +
                           " elems: 1-4 part_num 5 nodes: 7,9 elems: ";
  ASSERT_GE(long_ranges().size(), 200u);
  EXPECT_EQ(dialog_description(), want);
  EXPECT_EQ(Part_wrkingchng_flags[46], 1);
  std::string err;
  EXPECT_GE(run_lines(block_lines(), &err), 0) << err;
  ASSERT_NE(Part_mod_subsetdesc, nullptr);
  EXPECT_EQ(std::string(Part_mod_subsetdesc), want);
  EXPECT_EQ(Part_mod_attr[46], 1.0f);
  EXPECT_EQ(Part_modchng_flags[46], 1);
  EXPECT_EQ(Subset_cmd_in_block, 0);
  EXPECT_EQ(Part_subset_linked_info, nullptr) << "the block's list is gone";
}

TEST_F(SubsetCommands, AnEditorCreationRecordsABlockThatReplaysToTheSameRequest) {
  CaseLink &a = connect_case(0);
  parents();
  const std::string text = dialog_description();
  // No item of the text needs the server-side normalisation.
  const std::string sent = text;
  // Builds the steps anew for each server, so the recording and the replay are held to the same
  // requests: the count of 2 parents and the text length first, then the part numbers with the
  // text.
  auto script = [&] {
    return std::vector<CaseStep>{
        {str("subset part") + i32(2) + i32(1) + i32((int)sent.size()), i32(0)},
        {ints({3, 5}) + str(sent), i32(0)},
        {info_one(1), named("subset")}};
  };
  float base[PART_ATTR_SLOTS], values[PART_ATTR_SLOTS] = {0};
  int flags[PART_ATTR_SLOTS] = {0};
  part_attributes(-1, PART_SUBSET, base, nullptr, nullptr, nullptr, 0);
  std::string lines;
  {
    // The first server lives in an inner block so that it is gone before TearDown() takes the
    // fixture down.
    ScriptedCase one(&a.peer, script());
    lines = recorded_lines([&] {
      part_create(PART_SUBSET, 0, nullptr, 0, base, values, nullptr, Part_wrking_createdesc,
                  flags, 0, 0);
    });
    EXPECT_EQ(one.finish(), "");
  }
  ASSERT_NE(part_by_number(1), nullptr) << lines;
  const std::vector<std::string> got = split_lines(lines);
  ASSERT_GE(got.size(), 8u) << lines;
  EXPECT_EQ(got[0], "subset: begin");
  EXPECT_EQ(got[1], "subset: begin_subsetdesc");
  EXPECT_EQ(got[2], "part_num 3");
  EXPECT_EQ(got[3], "nodes");
  EXPECT_EQ(got.back(), "subset: create") << "the parents travel in the block, no selection";
  // The long list comes on lines cut after 80 characters at a separator.
  std::string joined;
  // The four header lines checked above come first, so the node ranges start at index 4.
  size_t k = 4;
  for (; k < got.size() && got[k] != "elements"; k++) {
    // Only the last range line may be shorter than 80. An item has at most 9 characters, so a line
    // still at 79 grows to 79 + 1 + 9 = 89 at the next separator, within the limit of 90. The 229
    // characters thus need three lines, and k ends at 7.
    EXPECT_GE(got[k].size(), got[k + 1] == "elements" ? 1u : 80u) << got[k];
    EXPECT_LE(got[k].size(), 90u) << got[k];
    joined += (joined.empty() ? "" : ",") + got[k];
  }
  EXPECT_GT(k, 6u) << "more than two lines";
  EXPECT_EQ(joined, long_ranges()) << "only the separators at the breaks are left out";
  const std::vector<std::string> tail(got.begin() + (long)k, got.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"elements", "1-4", "part_num 5", "nodes", "7,9",
                                            "elements", "subset: end_subsetdesc", "subset: end",
                                            "subset: create"}));

  // The lines played into a fresh session send the same text to the server.
  TearDown();
  // The parts and the link have to be made again after this; the recorded lines are local copies
  // and survive it.
  SetUp();
  CaseLink &b = connect_case(0);
  parents();
  ScriptedCase two(&b.peer, script());
  std::string err;
  EXPECT_GE(run_lines(got, &err), 0) << err;
  EXPECT_EQ(two.finish(), "");
  EXPECT_EQ(Command_proc_err, 0) << err;
  ASSERT_NE(part_by_number(1), nullptr) << err;
  EXPECT_EQ(part_by_number(1)->type, PART_SUBSET);
  EXPECT_EQ(Part_mod_subsetdesc, nullptr) << "create consumes the text";
}

// Lines to play in order and a piece of the error text they must give.
struct Refusal {
  std::vector<std::string> lines;
  const char *message;
};

TEST_F(SubsetCommands, LinesAreRefusedWithTheirMessages) {
  parents();
  // The "part_DES" row is refused as a duplicate, not as a bad keyword, so the keyword's case does
  // not matter and the name p3 is resolved to part 3.
  const Refusal rows[] = {
      {{"subset: frobnicate"}, "Illegal command."},
      {{"subset: create_desc x"}, "Bad data passed to subset_cmdproc()"},
      {{"subset: begin_subsetdesc"}, "No parts selected by commands to act on."},
      {{"subset: begin", "subset: begin_subsetdesc", "part_num 77"},
       "Error in subset part command: 'part_num'. Part does not exist."},
      {{"subset: begin", "subset: begin_subsetdesc", "part_des"},
       "Error in subset part command: 'part_des' incorrect."},
      {{"subset: begin", "subset: begin_subsetdesc", "part_des no such part"},
       "Error in subset part command: 'part_des'. Part does not exist."},
      {{"subset: begin", "subset: begin_subsetdesc", "part_num 3", "part_DES p3",
        "subset: end_subsetdesc"},
       "Subset command error: Part is already in the list. Part not added."},
      {{"subset: begin", "subset: begin_subsetdesc", "part_num 3", "nodes", "250-100",
        "subset: end_subsetdesc", "subset: create"},
       "Cannot create Subset part because of problems with:\n part: 3,  node list item 1:  "
       "250-100"},
  };
  for (const Refusal &row : rows) {
    std::string err;
    EXPECT_EQ(run_lines(row.lines, &err), -1) << row.lines.back();
    EXPECT_NE(err.find(row.message), std::string::npos) << row.lines.back() << ": " << err;
    // A refused row can stop inside an open block with a half-built list, so the state is reset by
    // hand before the next row.
    Subset_cmd_in_block = 0;
    Cmd_partbatchmod_mode = 0;
    part_mod_clear();
    subset_delete_entirelinkedinfo(&Part_subset_linked_info);
  }
  EXPECT_EQ(part_by_number(1), nullptr) << "nothing was made";
}

TEST_F(SubsetCommands, AQuestionLineShowsItsTextAndPausesPlayback) {
  parents();
  // Set beforehand so that the 0 expected below can only come from the question line.
  Cmd_play_continue_flag = 1;
  std::string shown;
  // The line holds a backslash and an n as two characters; they are shown as a space and a real
  // line break.
  EXPECT_GE(run_lines({"subset: begin", "subset: begin_subsetdesc", "??Pick two\\nparts"},
                      &shown),
            0);
  EXPECT_NE(shown.find("Pick two \nparts"), std::string::npos) << shown;
  EXPECT_EQ(Cmd_play_continue_flag, 0);
  // The block goes on after it.
  EXPECT_GE(run_lines({"part_num 3", "subset: end_subsetdesc"}), 0);
  ASSERT_NE(Part_mod_subsetdesc, nullptr);
  // A part given no ranges still gets both keywords.
  EXPECT_STREQ(Part_mod_subsetdesc, "part_num 3 nodes: elems: ");
}

TEST_F(SubsetCommands, TheSectionRefusesPartsItCannotUse) {
  parents();
  part(7, 1, "other case");
  part(8, 0, "a clip", 0, PART_CLIP);
  const struct {
    int part;
    const char *message;
  } rows[] = {
      {-1, "Invalid part number."},
      {40, "Part does not exist."},
      {8, "Only Model parts and Cut parts can be used."},
      {7, "Parts used to create a subset part must be of the same case."},
      {3, "Part is already in the list. Part not added."},
  };
  // Part 3 must be in the list first: the last row repeats it, and part 7 of case 1 is refused for
  // differing from its case.
  ASSERT_EQ(subset_add_frompart(3), 1);
  for (const auto &row : rows) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(subset_add_frompart(row.part), -1) << row.part;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(row.message), std::string::npos) << row.part << ": " << err;
  }
  // The number is padded to two places and the case is shown counting from 1, so case 0 reads C1.
  EXPECT_EQ(subset_list_item(3), " 3-(C1) p3");
  // Zero means no entry is chosen; part 3 is still listed, so the refusal comes from the missing
  // choice and not from an empty list.
  Subset_section.current = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(subset_delete_frompart(), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "No parts selected in the Subset Part list to delete."),
            std::string::npos);
}

}  // namespace
