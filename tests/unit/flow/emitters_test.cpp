// Emitter groups and entities: group ids 1..99 with reuse, list positions,
// entity ids unique within a group whichever counter offers them, deleting
// entities by position with their traces in every trace part, the texts of
// the emitter lists, entity changes, and the entities of a deleted part.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "derived/derived_road.h"
#include "flow/emitters.h"
#include "flow/trace.h"
#include "model/part_attr.h"
#include "test_parts.h"

namespace {

std::vector<int> Rebuilt;  // part numbers whose line object was rebuilt

// Groups, parts and entity counters are global, so the fixture resets them around each test. Trace
// parts are built by hand, as the entity functions find their group through a part number.
class Emitters : public testing::Test {
 protected:
  void SetUp() override {
    qtest::clear_parts();
    Rebuilt.clear();
    Derived_road_calls = Derived_road_hooks{};
    Derived_road_calls.redraw = [] {};
    // Instead of building a line object, the hook notes the part number, so tests can check which
    // parts were rebuilt and in what order.
    Derived_road_calls.make_part = [](int n) { Rebuilt.push_back(n); };
    // Both counters start at 1, which makes the entity ids in the tests predictable.
    Emitter_entity_counter = Emitter_detail_entity_counter = 1;
  }
  void TearDown() override {
    while (First_emitter_group) delete_emitter(First_emitter_group->id);
    Derived_road_calls = Derived_road_real_calls;
    qtest::clear_parts();
  }
  static int group() {
    int pos = -1;
    // An empty name asks new_emitter to write a default one into the buffer.
    char name[EMITTER_NAME_LEN] = "";
    EXPECT_EQ(new_emitter(&pos, name), 1);
    return pos;
  }
  // The result is returned unchecked, so that a test can also expect a refusal.
  static int point(int pos, float x) {
    const float v[3] = {x, 0, 0};
    return add_bydetailto_emitter(pos, EMIT_POINT, 1, 1, v);
  }
  // An unknown group id leaves g null and gives an empty list, the same as a group without
  // entities.
  static std::vector<int> ids(int group_id) {
    Emitter_group_rec *g = nullptr;
    find_emitter(group_id, &g, nullptr);
    std::vector<int> out;
    for (Emitter_entity_rec *e = g ? g->entities : nullptr; e; e = e->next) out.push_back(e->serial);
    return out;
  }
  // A trace part of group group_id holding one single-node trace per serial.
  static Part_rec *trace_part(int number, int group_id, const std::vector<int> &serials) {
    Part_rec *p = qtest::add_part({number, 0, PART_TRACE, "t", -1, {}, false});
    // Part_cross turns a part number into its index in the part table, and resize_part_array takes
    // that index, not the number.
    const int i = Part_cross[number], n = (int)serials.size();
    resize_part_array(i, PA_EMITTERS, 1, 0);
    p->emitter_group_ids[0] = group_id;
    p->emitter_group_count = 1;
    // Nodes are stored from row 1, so n traces of one node each need n + 1 rows.
    resize_part_array(i, PA_COORDS, n + 1, 0);
    resize_part_array(i, PA_OFFSETS, 1, 0);
    for (int k = PA_TRACE_A; k <= PA_TRACE_D; k++) resize_part_array(i, k, n, 0);
    for (int t = 0; t < n; t++) {
      // A trace is tied to its entity by two values: the group id here and the entity's serial in
      // trace_b. Both are needed, since serials are unique only within a group.
      p->trace_a[t] = (short)group_id;
      p->trace_b[t] = (short)serials[(size_t)t];
      p->trace_c[t] = 1;
      p->trace_d[t] = 0;
      for (int c = 0; c < 3; c++) p->coords[t + 1][c] = (float)t;
    }
    p->elem_offsets[0] = 0;
    // With one node per trace the two counts are equal. An empty serial list gives a part that
    // knows its group but has no traces.
    p->node_count = p->trace_count = n;
    return p;
  }
  static std::vector<int> serials_of(const Part_rec *p) {
    std::vector<int> out;
    for (int t = 0; t < p->trace_count; t++) out.push_back(p->trace_b[t]);
    return out;
  }
};

TEST_F(Emitters, GroupIdsRunFrom1To99AndFreedIdsComeBackFirst) {
  for (int k = 1; k <= EMITTER_MAX_ID; k++) {
    int pos = -1;
    char name[EMITTER_NAME_LEN] = "";
    ASSERT_EQ(new_emitter(&pos, name), 1);
    // New groups are appended, so the position runs one behind the id as long as nothing has been
    // deleted.
    EXPECT_EQ(pos, k - 1);
    EXPECT_EQ(std::string(name), "Emitter group " + std::to_string(k));
    EXPECT_EQ(Last_emitter_group->id, k);
  }
  int pos = -1;
  char name[EMITTER_NAME_LEN] = "extra";
  // All 99 ids are in use, so a further group is refused.
  EXPECT_EQ(new_emitter(&pos, name), -1);
  EXPECT_EQ(delete_emitter(40), 1);
  EXPECT_EQ(delete_emitter(7), 1);
  EXPECT_EQ(delete_emitter(7), -1);
  ASSERT_EQ(new_emitter(&pos, name), 1);
  // Ids 40 and 7 are free, and the lowest is taken, not the one freed first.
  EXPECT_EQ(Last_emitter_group->id, 7);
  EXPECT_STREQ(Last_emitter_group->name, "extra");
  // 97 groups were left at positions 0 to 96. A reused id does not bring back its old place in the
  // list.
  EXPECT_EQ(pos, 97);
  EXPECT_EQ(check_emitter_name("extra"), 1);
  // The whole name must match; a leading part of it does not count as taken.
  EXPECT_EQ(check_emitter_name("extr"), 0);

  int count = 0;
  char **names = nullptr;
  get_emitter_groups(&count, &names);
  ASSERT_EQ(count, 98);
  EXPECT_STREQ(names[0], "Emitter group 1");
  EXPECT_STREQ(names[97], "extra");
  // The caller owns each string as well as the array that holds them.
  for (int k = 0; k < count; k++) free(names[k]);
  free(names);
}

// A position past the end of the list names no group: it is never taken
// as a group id.
TEST_F(Emitters, PositionsOutsideTheListNameNoGroup) {
  for (int k = 0; k < 3; k++) group();
  // With the first group gone, ids and positions no longer agree, so a mix-up of the two would
  // show.
  delete_emitter(1);  // ids 2, 3 at positions 0, 1
  struct {
    int position, id;
  } cases[] = {{0, 2}, {1, 3}, {2, -1}, {3, -1}, {-1, -1}};
  for (const auto &c : cases) {
    int v = c.position;
    // The value is replaced in place: a position goes in, and an id or -1 comes out.
    list_to_unique_emitter(&v);
    EXPECT_EQ(v, c.id) << "position " << c.position;
  }
  EXPECT_EQ(point(3, 1.0f), -1);  // id 3 exists, but position 3 does not
  // The refused point was not added to the group whose id happens to be 3.
  EXPECT_TRUE(ids(3).empty());
}

TEST_F(Emitters, EntityIdsAreUniqueWithinAGroupWhicheverCounterGivesThem) {
  const int pos = group();
  ASSERT_EQ(add_to_emitter(pos, EMIT_PART, 9, 1), 1);  // tool counter: 1
  ASSERT_EQ(point(pos, 1), 1);                          // detail counter offers 1, takes 2
  ASSERT_EQ(add_to_emitter(pos, EMIT_PART, 9, 1), 1);  // tool counter offers 2, takes 3
  const std::vector<int> got = ids(First_emitter_group->id);
  // A set drops duplicates, so equal sizes mean that no id was given twice.
  EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), got.size());
  EXPECT_EQ(got.size(), 3u);
}

// Positions 0 and 2 of four go; the traces of those entities leave every
// trace part of the group, and each changed part is rebuilt.
TEST_F(Emitters, DeletingPositions0And2Of4) {
  const int pos = group();
  for (int k = 0; k < 4; k++) ASSERT_EQ(point(pos, (float)k), 1);
  const int id = First_emitter_group->id;
  ASSERT_EQ(ids(id), (std::vector<int>{1, 2, 3, 4}));
  Part_rec *a = trace_part(5, id, {1, 2, 3, 4});
  Part_rec *b = trace_part(6, id, {3, 4});
  // Forget anything noted while the parts were set up, so only rebuilds from the deletion count.
  Rebuilt.clear();
  // Both positions refer to the list as it was before the call, so entities 1 and 3 go. Counting
  // position 2 after the first removal would have taken entity 4 instead.
  const int positions[] = {0, 2};
  EXPECT_EQ(delete_emitters_from_part(5, 2, positions), 1);
  EXPECT_EQ(ids(id), (std::vector<int>{2, 4}));
  EXPECT_EQ(First_emitter_group->entities->p[0][0], 1.0f);
  EXPECT_EQ(serials_of(a), (std::vector<int>{2, 4}));
  // Part 6 was not named in the call but shares the group, so its trace of entity 3 goes too.
  EXPECT_EQ(serials_of(b), (std::vector<int>{4}));
  EXPECT_EQ(Rebuilt, (std::vector<int>{5, 6}));

  const int past[] = {1, 5};
  // The list is now {2, 4}: position 1 removes entity 4, then position 5 is past the end and makes
  // the call return -1.
  EXPECT_EQ(delete_emitters_from_part(5, 2, past), -1);  // the first still goes
  EXPECT_EQ(ids(id), (std::vector<int>{2}));
  // A count of zero is refused, and so is a part number that does not exist.
  EXPECT_EQ(delete_emitters_from_part(5, 0, past), -1);
  EXPECT_EQ(delete_emitters_from_part(77, 1, past), -1);
}

TEST_F(Emitters, EntityTexts) {
  // The text of a part entity is the part's name, so part 9 has to exist here.
  qtest::add_part({9, 0, PART_MODEL, "wing", -1, {}, false});
  const int pos = group();
  const int id = First_emitter_group->id;
  trace_part(5, id, {});
  // A point is given by 3 floats, a rake by its 2 ends and a net by 3 of its corners.
  const float pt[3] = {1, 2, 3}, rake[6] = {0, 0, 0, 1, 1, 1}, net[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_POINT, 1, 1, pt), 1);
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_RAKE, 5, 1, rake), 1);
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_NET, 3, 4, net), 1);
  ASSERT_EQ(add_to_emitter(pos, EMIT_PART, 9, 1), 1);
  // Surface entities as the pick leaves them.
  Emitter_entity_rec *last = First_emitter_group->entities;
  while (last->next) last = last->next;
  const struct {
    int kind, n, m;
    float a[2], b[2];
  } surf[] = {{EMIT_SURF_POINT, 1, 1, {0.25f, 0.5f}, {0, 0}},
              {EMIT_SURF_RAKE, 4, 1, {10, 20}, {30, 20}},
              {EMIT_SURF_NET, 6, 2, {10, 20}, {30, 40}}};
  for (const auto &s : surf) {
    auto *e = static_cast<Emitter_entity_rec *>(calloc(1, sizeof(Emitter_entity_rec)));
    e->kind = s.kind;
    e->count1 = s.n;
    e->count2 = s.m;
    e->p[0][0] = s.a[0];
    e->p[0][1] = s.a[1];
    e->p[1][0] = s.b[0];
    e->p[1][1] = s.b[1];
    // Evaluated from the right: the old tail is linked to the new entity, which then becomes the
    // tail.
    last = last->next = e;
  }
  int count = 0;
  char **texts = nullptr;
  ASSERT_EQ(get_emitter_entity_list(5, &count, &texts), 1);
  // The texts follow list order. The surface plane shows 0 0 as its third corner because p[2] was
  // left zeroed above.
  const std::vector<std::string> want = {
      "Cursor at 1.000000 2.000000 3.000000",
      "Line at 0.000000 0.000000 0.000000    1.000000 1.000000 1.000000  5 emitters",
      "Plane at 0.000000 0.000000 0.000000    1.000000 0.000000 0.000000    1.000000 1.000000 "
      "0.000000, 3 x 4 emitters",
      "wing",
      "Surface Point at 0.250000 0.500000",
      "Surface Line at 10.000000 20.000000    30.000000 20.000000  4 emitters",
      "Surface Plane at 10.000000 20.000000    30.000000 40.000000    0.000000 0.000000, 6 x 2 "
      "emitters"};
  // Stops the test here on a wrong count, as the loop below indexes want by it.
  ASSERT_EQ(count, (int)want.size());
  for (int k = 0; k < count; k++) EXPECT_EQ(texts[k], want[(size_t)k]) << k;
  free(texts);
  // Four entities added by calls and three linked by hand. Part 9 is a model part with no emitter
  // group, so it has no list and counts 0.
  EXPECT_EQ(get_number_emitters_in_part(5), 7);
  EXPECT_EQ(get_emitter_entity_list(9, &count, &texts), -1);
  EXPECT_EQ(get_number_emitters_in_part(9), 0);

  // A net's fourth corner is A + C - B.
  const Emitter_entity_rec *n = First_emitter_group->entities->next->next;
  // (0,0,0) + (1,1,0) - (1,0,0) = (0,1,0), worked out when the net was added, as only three
  // corners were passed in.
  EXPECT_EQ(std::vector<float>(n->p[3], n->p[3] + 3), (std::vector<float>{0, 1, 0}));
}

TEST_F(Emitters, ChangingAnEntity) {
  const int pos = group();
  const float rake[6] = {0, 0, 0, 1, 0, 0};
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_RAKE, 5, 1, rake), 1);
  trace_part(5, First_emitter_group->id, {});
  int kind = 0, n = 0, m = 0;
  // The last argument picks the direction: 0 reads the entity into the variables, 1 writes them to
  // it.
  ASSERT_EQ(emitter_entity_detail(5, 0, &kind, &n, &m, 0), 1);
  EXPECT_EQ(kind, EMIT_RAKE);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(m, 1);
  kind = EMIT_NET;
  n = 8;
  // An entity cannot change its kind, so a rake offered as a net is refused.
  EXPECT_EQ(emitter_entity_detail(5, 0, &kind, &n, &m, 1), -1);
  // The group has a single entity, so position 1 is past its end.
  EXPECT_EQ(emitter_entity_detail(5, 1, &kind, &n, &m, 1), -1);
  kind = EMIT_RAKE;
  m = 7;
  EXPECT_EQ(emitter_entity_detail(5, 0, &kind, &n, &m, 1), 1);
  EXPECT_EQ(First_emitter_group->entities->count1, 8);
  // A rake has one row, so the 7 passed as its second count is not stored, while the first count
  // becomes 8.
  EXPECT_EQ(First_emitter_group->entities->count2, 1);

  int visible = 1;
  char name[EMITTER_NAME_LEN] = "seeds";
  float r = 1, g = 0, b = 0.5f;
  ASSERT_EQ(emitter_attribute(5, &visible, name, &r, &g, &b, 1), 1);
  visible = 0;
  // Other values go in before reading, so the checks pass only if the call fills the variables.
  r = g = b = 9;
  char back[EMITTER_NAME_LEN] = "";
  ASSERT_EQ(emitter_attribute(5, &visible, back, &r, &g, &b, 0), 1);
  EXPECT_EQ(visible, 1);
  EXPECT_STREQ(back, "seeds");
  EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(b, 0.5f);
}

// Every part entity of the deleted part goes, in every group.
TEST_F(Emitters, ADeletedPartTakesAllItsEntities) {
  qtest::add_part({9, 0, PART_MODEL, "wing", -1, {}, false});
  qtest::add_part({8, 0, PART_MODEL, "tail", -1, {}, false});
  for (int k = 0; k < 2; k++) {
    const int pos = group();
    ASSERT_EQ(add_to_emitter(pos, EMIT_PART, 9, 1), 1);
    // Part 8 stands between two entities of part 9, so removal has to handle both the head and the
    // tail of the list.
    ASSERT_EQ(add_to_emitter(pos, EMIT_PART, 8, 1), 1);
    ASSERT_EQ(add_to_emitter(pos, EMIT_PART, 9, 1), 1);
  }
  // The part is named by its table index here, not by its number.
  emitter_delete_part(Part_cross[9]);
  for (Emitter_group_rec *g = First_emitter_group; g; g = g->next) {
    ASSERT_NE(g->entities, nullptr);
    // For a part entity count1 holds the part number, so what remains is the single entity of part
    // 8.
    EXPECT_EQ(g->entities->count1, 8);
    EXPECT_EQ(g->entities->next, nullptr);
  }
  int out = 0, positions[4];
  trace_part(5, Last_emitter_group->id, {});
  Part_rec *p = trace_part(6, First_emitter_group->id, {});
  // The id array has room for one group, so it must grow before the second id is stored.
  resize_part_array(Part_cross[6], PA_EMITTERS, 2, 0);
  p->emitter_group_ids[1] = Last_emitter_group->id;
  p->emitter_group_count = 2;
  const int numbers[] = {5, 6};
  EXPECT_EQ(emitter_list_part(2, numbers, &out, positions), 1);
  // Part 5 gives the second group, and part 6 gives the first and then the second again. Each
  // group is listed once, in the order first met, so the positions are 1 and 0.
  ASSERT_EQ(out, 2);
  EXPECT_EQ(positions[0], 1);
  EXPECT_EQ(positions[1], 0);
}

// Every part entity of a changed part is traced again in the streamline
// trace parts of its group; pathline parts are left as they are.  (The
// trace parts here have no parents, so the new traces come out empty and
// the old ones are seen to go.)
TEST_F(Emitters, AChangedPartRetracesEachOfItsEntitiesInStreamlineParts) {
  qtest::add_part({9, 0, PART_MODEL, "wing", -1, {}, false});
  qtest::add_part({8, 0, PART_MODEL, "tail", -1, {}, false});
  const int pos = group();
  ASSERT_EQ(add_to_emitter(pos, EMIT_PART, 9, 1), 1);
  ASSERT_EQ(add_to_emitter(pos, EMIT_PART, 8, 1), 1);
  ASSERT_EQ(add_to_emitter(pos, EMIT_PART, 9, 1), 1);
  const int id = First_emitter_group->id;
  Part_rec *stream = trace_part(5, id, {1, 2, 3});
  Part_rec *path = trace_part(6, id, {1, 2, 3});
  // Attribute 45 tells the two sorts of trace part apart: 0 for streamlines, 1 for pathlines.
  stream->attributes[45] = 0;
  path->attributes[45] = 1;
  Rebuilt.clear();
  emitter_change_part(Part_cross[9]);
  // Entities 1 and 3 stand for part 9 and lose their traces; entity 2 stands for part 8 and keeps
  // its own.
  EXPECT_EQ(serials_of(stream), (std::vector<int>{2}));
  EXPECT_EQ(serials_of(path), (std::vector<int>{1, 2, 3}));
  // Part 5 is rebuilt once, although two of its entities were traced again, and the pathline part
  // is not rebuilt at all.
  EXPECT_EQ(Rebuilt, (std::vector<int>{5}));
}

}  // namespace
