// Subset descriptions: parsed into the list, written back and checked; the
// "subset part" exchange against a scripted server that checks every byte,
// with the server's refusals; re-creation on the part's own server; and a
// deleted parent dropped from a description.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "case_peer.h"
#include "road_fixture.h"
#include "derived/derived_road.h"
#include "derived/subset_part.h"
#include "model/part_attr.h"
#include "parts/part_apply.h"
#include "parts/part_delete.h"

namespace {

using namespace qtest;

// The two halves of "subset part": the head, and the parents with the text.
Bytes subset_head(int n, int number, const std::string &text) {
  // The text's length goes out in the head, ahead of the text itself, so both halves of one
  // exchange must be built from the same string. It is the length after the blanks and commas have
  // been tidied, which is why the tests pass the sent text here and not the one the caller gave.
  return str("subset part") + i32(n) + i32(number) + i32((int)text.size());
}
Bytes subset_body(const std::vector<int> &parents, const std::string &text) {
  return ints(parents) + str(text);
}

// The fixture owns the list in list_ and keeps its own copy of the subset defaults in attr_. Tests
// parse into list_ or insert into it and leave the freeing to TearDown.
class Subsets : public DerivedRoadTest {
 protected:
  void SetUp() override {
    DerivedRoadTest::SetUp();
    // The full array of slots is copied, so a test can hand attr_ to the code without touching the
    // shared defaults.
    memcpy(attr_, part_type_defaults(PART_SUBSET), sizeof attr_);
    // Failures are recognised by the exact text in this global buffer, so a message left by an
    // earlier test must not survive.
    Quivane_errbuf[0] = '\0';
  }
  void TearDown() override {
    // Some tests never fill list_, so this call also has to cope with an empty list.
    subset_delete_entirelinkedinfo(&list_);
    DerivedRoadTest::TearDown();
  }
  // Glues the list back into one text. The list must have an entry, as an empty one makes the call
  // return -2 and fails the expectation in here.
  std::string written() {
    std::string out;
    EXPECT_EQ(subset_glue_returndesc(&out, list_), 1);
    return out;
  }
  float attr_[PART_ATTR_SLOTS];
  Subset_linfo_rec *list_ = nullptr;
};

// Parsing and writing keep the text as it stands, odd commas and line break included. Only
// subset_check_ranges tidies it, in place and without changing its length: the second of two
// commas and the line break each become a blank, so "1,,2,\n5" turns into "1, 2, 5".
TEST_F(Subsets, ATextRoundTripsThroughTheListAndIsCheckedForSending) {
  part(3, 0, "p3");
  const char *text = "part_num 3 nodes: 1,,2,\n5 elems: ";
  ASSERT_EQ(subset_parse_returnlinkedinfo(text, &list_), 1);
  ASSERT_NE(list_, nullptr);
  EXPECT_EQ(list_->next, nullptr);
  EXPECT_EQ(list_->part_id, 3);
  EXPECT_EQ(list_->by_desc, 0);
  // Each stored half keeps its own keyword and runs up to the next one, so the blank before
  // "elems:" belongs to the node text. Writing relies on this to join the halves without adding
  // anything.
  EXPECT_STREQ(list_->node_text, "nodes: 1,,2,\n5 ");
  EXPECT_STREQ(list_->elem_text, "elems: ");
  std::string out = written();
  EXPECT_EQ(out, text);
  EXPECT_EQ(subset_check_ranges(&out, 0), 1) << Quivane_errbuf;
  EXPECT_EQ(out, "part_num 3 nodes: 1, 2, 5 elems: ");
  // A comma at the very end of the text becomes a blank.
  std::string tail = "part_num 3 nodes: 1 elems: 4,7,";
  EXPECT_EQ(subset_check_ranges(&tail, 0), 1);
  EXPECT_EQ(tail, "part_num 3 nodes: 1 elems: 4,7 ");
}

// One text and its expected outcome. The message also decides the expected return value: 1 when it
// is empty, -1 otherwise.
struct RangeRow {
  const char *text;
  int modifying;
  const char *message;  // "" passes
};

// Items are counted from 1 within their own list, and the first bad one ends the check: the fifth
// row names item 2 of part 3 and says nothing of 9-8 in part 4. A missing end behaves like 0, so
// 5- is refused as a range running down while 0- passes. Equal ends such as 14 - 14 pass too, with
// blanks round the numbers.
TEST_F(Subsets, RangesAreCheckedItemByItem) {
  const RangeRow rows[] = {
      {"part_num 3 nodes: 10-5,2 elems: ", 0,
       "Cannot create Subset part because of problems with:\n part: 3,  node list item 1:  10-5"},
      {"part_num 3 nodes: 1,5- elems: ", 1,
       "Cannot modify Subset part because of problems with:\n part: 3,  node list item 2:  5-"},
      {"part_num 3 nodes: 0- elems: ", 0, ""},
      {"part_num 3 nodes: 12  , 14 - 14 elems: 3", 0, ""},
      {"part_num 3 nodes: 1 elems: 2,x part_num 4 nodes: 9-8 elems: ", 0,
       "Cannot create Subset part because of problems with:\n part: 3,  element list item 2:  x"},
      {"part_num 4 nodes: 1 elems: 3-1-2", 1,
       "Cannot modify Subset part because of problems with:\n part: 4,  element list item 1:  3-1-2"},
      {"part_num 0 nodes: 9-8 elems: ", 0, ""},  // a part 0 ends the walk
  };
  for (const RangeRow &r : rows) {
    // The check rewrites the string it is given, so it gets a copy of the row's text.
    std::string t = r.text;
    // Passing rows expect an empty message, so the one from the row before has to be wiped first.
    Quivane_errbuf[0] = '\0';
    EXPECT_EQ(subset_check_ranges(&t, r.modifying), r.message[0] ? -1 : 1) << r.text;
    EXPECT_STREQ(Quivane_errbuf, r.message) << r.text;
  }
}

// Covers how an entry finds its part: keywords and descriptions match in either case, text before
// the first entry is skipped, and a description runs up to "nodes:". The last argument of
// subset_parse_returnpartinfo chooses whether entries without a part are dropped or kept.
TEST_F(Subsets, EntriesNameTheirPartsByNumberOrDescription) {
  part(3, 0, "Hex block");
  part(4999, 0, "last");
  std::vector<int> numbers;
  const char *text =
      "ignored part_num 4999 nodes: 1 elems: PART_DES hex BLOCK nodes: elems: 2 "
      "part_des nothing by that name nodes: 3 elems: part_num 5000 nodes: elems: ";
  // A return of -1 means that some entry names no part, yet the vector still holds the usable
  // ones, 4999 and 3. Callers must not take -1 for an empty result.
  EXPECT_EQ(subset_parse_returnpartinfo(text, &numbers, 0), -1);
  EXPECT_EQ(numbers, (std::vector<int>{4999, 3}));
  EXPECT_EQ(subset_parse_returnpartinfo(text, &numbers, 1), -1);
  // With the flag at 1 there is one number per entry, in text order: an unknown description gives
  // -1, and an unknown number such as 5000 is passed on as written.
  EXPECT_EQ(numbers, (std::vector<int>{4999, 3, -1, 5000}));
  // Without a text the result is -2, and the numbers left from the call before are cleared.
  EXPECT_EQ(subset_parse_returnpartinfo(nullptr, &numbers, 1), -2);
  EXPECT_TRUE(numbers.empty());
  const char *entry, *nodes, *elems, *end;
  // The entry is found by part number 3 although the text names it by description. The four
  // pointers point into text itself, with end just past the entry, so they are good only while
  // that text lives.
  ASSERT_EQ(subset_parse_returninfoptrs(3, text, &entry, &nodes, &elems, &end), 1);
  EXPECT_EQ(std::string(entry, end), "PART_DES hex BLOCK nodes: elems: 2 ");
  EXPECT_EQ(std::string(nodes, elems), "nodes: ");
  EXPECT_EQ(subset_parse_returninfoptrs(7, text, &entry, &nodes, &elems, &end), -1);
  // The entries naming no part are left out of the written text; a
  // description entry is written with the part's own description.
  ASSERT_EQ(subset_parse_returnlinkedinfo(text, &list_), 1);
  EXPECT_EQ(written(), "part_num 4999 nodes: 1 elems: part_des Hex block nodes: elems: 2 ");
  // A token longer than any description names no part.
  const std::string longer = "part_des " + std::string(200, 'h') + " nodes: 1 elems: ";
  EXPECT_EQ(subset_parse_returnpartinfo(longer.c_str(), &numbers, 1), -1);
  EXPECT_EQ(numbers, std::vector<int>{-1});
}

// Positions count from 1, and an insert returns the position taken: 7 goes in first, 3 lands
// before it at 1, and part 5 goes between them at 2. A part already listed or an unknown
// description gives -2 and changes nothing.
TEST_F(Subsets, TheListIsEditedInPartOrder) {
  for (int n : {3, 5, 7}) part(n, 0, ("p" + std::to_string(n)).c_str());
  EXPECT_EQ(subset_insert_bypartinlinkedinfo(7, nullptr, 0, &list_), 1);
  EXPECT_EQ(subset_insert_bypartinlinkedinfo(3, nullptr, 0, &list_), 1);
  EXPECT_EQ(subset_insert_bypartinlinkedinfo(0, "P5", 1, &list_), 2);
  EXPECT_EQ(subset_insert_bypartinlinkedinfo(7, nullptr, 0, &list_), -2);
  EXPECT_EQ(subset_insert_bypartinlinkedinfo(0, "none", 1, &list_), -2);
  // Part 5 was inserted by description but is written by number, unlike a parsed description
  // entry, which keeps its "part_des" form.
  EXPECT_EQ(written(), "part_num 3 nodes: elems: part_num 5 nodes: elems: part_num 7 nodes: elems: ");
  // The fourth argument selects what is replaced: 3 sets both texts, and 2 sets the elements
  // alone, so the null node text on the next call is not used.
  EXPECT_EQ(subset_updtnodeelem_forposinlinkedinfo(2, "1-4", "9", 3, &list_), 1);
  EXPECT_EQ(subset_updtnodeelem_forposinlinkedinfo(1, nullptr, "2", 2, &list_), 1);
  EXPECT_EQ(subset_updtnodeelem_forposinlinkedinfo(4, "1", "1", 3, &list_), -2);
  EXPECT_EQ(written(),
            "part_num 3 nodes: elems: 2 part_num 5 nodes: 1-4 elems: 9 part_num 7 nodes: elems: ");
  EXPECT_EQ(subset_delete_bypartinlinkedinfo(0, "p5", 1, &list_), 1);
  EXPECT_EQ(subset_delete_bypartinlinkedinfo(5, nullptr, 0, &list_), -2);
  EXPECT_EQ(subset_delete_posinlinkedinfo(1, &list_), 1);
  // One entry is left, so position 2 is past the end. This call reports that with -1, where a part
  // missing from the list gives -2.
  EXPECT_EQ(subset_delete_posinlinkedinfo(2, &list_), -1);
  EXPECT_EQ(written(), "part_num 7 nodes: elems: ");
  // The old first entry was deleted, so its follower must have become a proper head with nothing
  // before it.
  EXPECT_EQ(list_->prev, nullptr);
  // Parsing reuses the entries and frees what is left over.
  ASSERT_EQ(subset_parse_returnlinkedinfo("part_num 5 nodes: 2 elems: part_num 5 nodes: 8 elems: ",
                                          &list_),
            1);
  // Both entries name part 5, and the second comes out with nodes 2 instead of 8: a repeated part
  // takes the texts of its first entry.
  EXPECT_EQ(written(), "part_num 5 nodes: 2 elems: part_num 5 nodes: 2 elems: ");
  // A text without entries parses successfully to a null list, so a return of 1 does not promise
  // that there is an entry to read.
  ASSERT_EQ(subset_parse_returnlinkedinfo("no entries", &list_), 1);
  EXPECT_EQ(list_, nullptr);
  std::string out;
  EXPECT_EQ(subset_glue_returndesc(&out, list_), -2);
}

TEST_F(Subsets, CreationSendsTheWrittenTextAndKeepsTheOneGiven) {
  CaseLink &a = connect_case(0);
  part(3, 0, "Hex block", 2);
  part(4, 0, "Shell", 2);
  const char *given = "part_des hex block nodes: 1,,2,\n5 elems: part_num 4 nodes: elems: 7-9";
  // The description becomes the part's number, the separators are tidied and a blank closes the
  // text. The stored description below must still be the given one, character for character.
  const std::string sent = "part_num 3 nodes: 1, 2, 5 elems: part_num 4 nodes: elems: 7-9 ";
  // The server's part comes with nodes and no elements.
  Derived_road_calls.load_many_parts = [](const int *v, int n) {
    road_note("load", n, v);
    set_mesh(Part_cross[v[0]], {0, 0, 0, 1, 0, 0}, {});
    return 1;
  };
  // The head must be answered with 0 before the parents and the text go out. The new part takes
  // number 1, the lowest one free, and its name comes from the last reply because the caller
  // passed none.
  ScriptedCase one(&a.peer, {{subset_head(2, 1, sent), i32(0)},
                             {subset_body({3, 4}, sent), i32(0)},
                             {info_one(1), named("subset of 3 4")}});
  ASSERT_EQ(create_subset_part(attr_, given, nullptr), 1) << Quivane_errbuf;
  EXPECT_EQ(one.finish(), "");
  const Part_rec *s = part_by_number(1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, PART_SUBSET);
  EXPECT_STREQ(s->name, "subset of 3 4");
  EXPECT_STREQ(s->creation_desc, given);
  EXPECT_EQ(std::vector<int>(s->children, s->children + s->children_count),
            (std::vector<int>{3, 4}));
  // Both parents are in frame 2, and the subset takes that over.
  EXPECT_EQ(s->attributes[SLOT_FRAME], 2.0f);
  EXPECT_EQ(s->attributes[SLOT_VIS_NODE], 1.0f) << "a subset without elements shows its nodes";
  EXPECT_EQ(log_, (std::vector<std::string>{"minmax 1", "load 1", "results 1", "redraw"}));
}

// Parts 3 and 4 belong to different cases so that the last row can mix them. The first two
// attempts are refused by the server, the later ones before anything is sent.
TEST_F(Subsets, RefusalsLeaveNoPart) {
  CaseLink &a = connect_case(0);
  connect_case(1);
  part(3, 0, "p3");
  part(4, 1, "p4");
  const std::string sent = "part_num 3 nodes: 1 elems: ";
  // Both attempts ask for number 1, which shows that the refused part did not use its number up.
  ScriptedCase one(&a.peer, {{subset_head(1, 1, sent), i32(0)},
                             {subset_body({3}, sent), i32(-1)},
                             {subset_head(1, 1, sent), i32(-1)}});
  EXPECT_EQ(create_subset_part(attr_, sent.c_str(), nullptr), -1);
  EXPECT_STREQ(Quivane_errbuf, "Problems building the subset part");
  // A server that cannot take the text is sent nothing more.
  EXPECT_EQ(create_subset_part(attr_, sent.c_str(), nullptr), -1);
  EXPECT_STREQ(Quivane_errbuf, "Problems allocating memory on the server");
  EXPECT_EQ(one.finish(), "");
  EXPECT_TRUE(a.peer.quiet(50));
  struct Row {
    const char *text, *message;
  } rows[] = {
      {"part_num 12 nodes: 1 elems: ", "No valid parts form which to create"},
      {"part_num 3 nodes: 10-5 elems: ",
       "Cannot create Subset part because of problems with:\n part: 3,  node list item 1:  10-5"},
      {"part_num 3 nodes: elems: part_num 4 nodes: elems: ",
       "A subset part is made from parts of one case"},
  };
  for (const Row &r : rows) {
    EXPECT_EQ(create_subset_part(attr_, r.text, nullptr), -1) << r.text;
    EXPECT_STREQ(Quivane_errbuf, r.message);
  }
  EXPECT_TRUE(a.peer.quiet(50));
  EXPECT_EQ(Num_p_loaded, 2);
  EXPECT_TRUE(log_.empty());
}

// The subset belongs to case 1 while case 0 is the current one, so the request must reach the
// second server and Case_num must be 0 again afterwards.
TEST_F(Subsets, RecreationAsksThePartsOwnServerAndTakesTheNewParents) {
  connect_case(0);
  CaseLink &b = connect_case(1);
  part(3, 1, "p3");
  part(4, 1, "p4");
  Part_rec *s = add_part({9, 1, PART_SUBSET, "sub", -1, {}, false});
  const char *text = "part_num 4 nodes: 2 elems: 1,\n";
  // The text is copied straight into the part's array, so the array needs room for the characters
  // and the closing zero first.
  resize_part_array(Part_cross[9], PA_CREATION, (int)strlen(text) + 1, 0);
  strcpy(s->creation_desc, text);
  // The comma and the line break at the end each became a blank, and writing the list adds a
  // third.
  const std::string sent = "part_num 4 nodes: 2 elems: 1   ";
  ScriptedCase two(&b.peer, {{subset_head(1, 9, sent), i32(0)},
                             {subset_body({4}, sent), i32(0)}});
  Case_num = 0;
  EXPECT_EQ(modify_subset_part(Part_cross[9]), 1) << Quivane_errbuf;
  EXPECT_EQ(two.finish(), "");
  EXPECT_EQ(Case_num, 0);
  // The part was added without parents, so this 4 can only have come from the text.
  EXPECT_EQ(std::vector<int>(s->children, s->children + s->children_count), std::vector<int>{4});
  EXPECT_STREQ(s->creation_desc, text) << "the stored text stays";
  EXPECT_EQ(log_, (std::vector<std::string>{"dependency 9", "execute"}));
  // A deleted parent leaves the description.
  const char *two_parts = "part_num 3 nodes: 1 elems: part_des P4 nodes: 5 elems: ";
  resize_part_array(Part_cross[9], PA_CREATION, (int)strlen(two_parts) + 1, 0);
  strcpy(s->creation_desc, two_parts);
  modify_subset_desc_part_deleted(9, 3);
  // The remaining entry is written afresh from the list, which is why "P4" comes back as the
  // part's own "p4".
  EXPECT_STREQ(s->creation_desc, "part_des p4 nodes: 5 elems: ");
  // This text is 28 characters long, just like the one it replaces, so it fits without another
  // resize.
  strcpy(s->creation_desc, "part_num 12 nodes: 1 elems: ");
  EXPECT_EQ(modify_subset_part(Part_cross[9]), -1);
  EXPECT_STREQ(Quivane_errbuf, "No valid parts from which to modify");
}

// Kept outside the test because the hook is a plain function pointer, so its lambda cannot capture
// a local variable.
std::string Desc_at_rebuild;

TEST_F(Subsets, DeletingAParentDropsItsEntryBeforeTheSubsetIsRebuilt) {
  part(3, 0, "p3");
  part(4, 0, "p4");
  Part_rec *s = add_part({9, 0, PART_SUBSET, "sub", -1, {3, 4}, false});
  const char *text = "part_num 3 nodes: 1 elems: part_num 4 nodes: 2 elems: ";
  resize_part_array(Part_cross[9], PA_CREATION, (int)strlen(text) + 1, 0);
  strcpy(s->creation_desc, text);
  // The hooks are global, so the whole set is saved here and put back straight after the deletion,
  // before any check can end the test early.
  const Part_delete_hooks saved = Part_delete_calls;
  ASSERT_NE(Part_delete_calls.modify_subset_desc_part_deleted, nullptr) << "installed at start";
  Part_delete_calls.gl_curwin = nullptr;
  Part_delete_calls.change_created_parts = [](int n, int, const int *) {
    Desc_at_rebuild = part_by_number(n)->creation_desc;
  };
  Desc_at_rebuild.clear();
  local_delete_part(3);
  Part_delete_calls = saved;
  EXPECT_EQ(Desc_at_rebuild, "part_num 4 nodes: 2 elems: ");
  ASSERT_NE(part_by_number(9), nullptr);
  EXPECT_STREQ(part_by_number(9)->creation_desc, "part_num 4 nodes: 2 elems: ");
}

}  // namespace
