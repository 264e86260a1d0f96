// Emitter groups on disk: the archive section round trip (a 334-point
// surface entity goes in chunks of 999 and 3 words, then 0), the empty
// list, the emitter file of chosen groups appended with fresh ids, group
// copies, and damaged data refused without a half-read group.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "derived/derived_road.h"
#include "flow/emitter_file.h"
#include "flow/surf_emitter.h"
#include "harness.h"

namespace {

// Rewinding first gives the whole file whatever the position was, and it is also what allows a
// stream just written to be read. The stream stays open for the caller to close.
std::string emit_bytes_of(FILE *fp) {
  std::string out;
  rewind(fp);
  // An int, because a data byte of 0xFF held in a char could be taken for EOF and end the read
  // early.
  int c;
  while ((c = fgetc(fp)) != EOF) out += (char)c;
  return out;
}

// The stream is handed over at its start, ready to read. The caller closes it, which also removes
// the temporary file.
FILE *emit_file_of(const std::string &bytes) {
  FILE *fp = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), fp);
  rewind(fp);
  return fp;
}

// Words are big-endian on disk: 00 00 01 4E gives 334. The unsigned char cast keeps bytes from
// 0x80 up from being sign-extended over the bytes already gathered.
int32_t emit_word_at(const std::string &b, size_t at) {
  uint32_t v = 0;
  for (int k = 0; k < 4; k++) v = v << 8 | (unsigned char)b[at + (size_t)k];
  return (int32_t)v;
}
// The inverse of emit_word_at, with shifts of 24, 16, 8 and 0. It overwrites four bytes in place,
// so at + 4 must not pass the end of the string.
void set_word_at(std::string *b, size_t at, int32_t v) {
  for (int k = 0; k < 4; k++) (*b)[at + (size_t)k] = (char)((uint32_t)v >> (24 - 8 * k));
}

// Bytes before the first group of a section: version, nine words, part list.
const size_t Section_head = 4 + 36 + 4 * MAX_PART_NUMBER;
// Record sizes on disk, from which the tests work out every offset. A change to either record's
// layout moves all the positions checked below.
const size_t Group_bytes = 64, Entity_bytes = 72;

// The group list is global, so each test starts and ends by emptying it with mode 4 and no file.
// Mode 0 saves a section and mode 2 restores one.
class EmitterFile : public testing::Test {
 protected:
  void SetUp() override {
    // All hooks are blanked and redraw is made a no-op, so group changes here draw nothing.
    Derived_road_calls = Derived_road_hooks{};
    Derived_road_calls.redraw = [] {};
    emitters_bkup(nullptr, 4);
  }
  void TearDown() override {
    emitters_bkup(nullptr, 4);
    // The real hooks go back in so that later tests in the same program do not run with the
    // blanked ones.
    Derived_road_calls = Derived_road_real_calls;
  }
  // A group named name with a point at x and, with points > 0, a surface
  // point entity holding that many picked points.
  static Emitter_group_rec *group(const char *name, float x, int points) {
    int pos = -1;
    // new_emitter takes a writable name buffer, so the literal is copied, cut to fit if need be.
    char n[EMITTER_NAME_LEN];
    snprintf(n, sizeof n, "%s", name);
    EXPECT_EQ(new_emitter(&pos, n), 1);
    const float v[3] = {x, 1, 2};
    EXPECT_EQ(add_bydetailto_emitter(pos, EMIT_POINT, 1, 1, v), 1);
    // A new group goes to the tail of the list, so the last one is the group just made.
    Emitter_group_rec *g = Last_emitter_group;
    if (points > 0) {
      // Zeroed memory leaves the next link and all unset fields null or 0. Once linked, the entity
      // belongs to the group, and the test keeps no pointer to free.
      auto *e = static_cast<Emitter_entity_rec *>(calloc(1, sizeof(Emitter_entity_rec)));
      e->kind = EMIT_SURF_NET;
      e->serial = 50;
      e->count1 = points;
      e->count2 = 1;
      e->elements = static_cast<Emitter_element_list_rec *>(calloc(1, sizeof(Emitter_element_list_rec)));
      e->elements->count = points;
      e->elements->points = static_cast<float(*)[3]>(calloc((size_t)points, sizeof(float[3])));
      // Each float gets its own value, 3k + c, so a word lost or shifted between chunks shows up.
      // For 334 points they run from 0 to 1001.
      for (int k = 0; k < points; k++)
        for (int c = 0; c < 3; c++) e->elements->points[k][c] = (float)(3 * k + c);
      // The surface entity follows the point, so tests reach it as entities->next.
      g->entities->next = e;
    }
    g->colour[1] = 0.5f;
    g->visible = 1;
    return g;
  }
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const Emitter_group_rec *g = First_emitter_group; g; g = g->next) out.push_back(g->name);
    return out;
  }
  static std::string save_section() {
    FILE *fp = tmpfile();
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(emitters_bkup(fp, 0), 1);
    std::string b = emit_bytes_of(fp);
    fclose(fp);
    return b;
  }
  static int restore_section(const std::string &b) {
    // The list is emptied first, so whatever is found afterwards came from the bytes.
    emitters_bkup(nullptr, 4);
    FILE *fp = emit_file_of(b);
    const int r = emitters_bkup(fp, 2);
    fclose(fp);
    return r;
  }
};

TEST_F(EmitterFile, ASectionWithA334PointListComesBackWhole) {
  group("rakes", 4, 0);
  group("picked", 7, 334);
  Emitter_entity_counter = 12;
  Emitter_detail_entity_counter = 40;
  Surf_emitter_num = 1;
  Surf_pick_request.count = 2;
  Surf_pick_request.parents[0] = 3;
  Surf_pick_request.parents[1] = 9;
  const std::string b = save_section();
  // The picked points: list record (count, pointer word), then 999 words,
  // 3 words, and the closing 0.
  const size_t list = Section_head + 4 + Group_bytes + 4 + Entity_bytes + 4 + 4 + Group_bytes +
                      4 + Entity_bytes + 4 + Entity_bytes;
  // The offset to here counts a 4-byte marker before each group and entity, and a 0 marker that
  // closes the first group's entities.
  EXPECT_EQ(emit_word_at(b, list), 334);
  EXPECT_EQ(emit_word_at(b, list + 8), 999);
  EXPECT_EQ(emit_word_at(b, list + 8 + 4 + 999 * 4), 3);
  // 334 points are 1002 words: 999 in the first chunk, then a length word and the 12 bytes of the
  // last point.
  const size_t end = list + 8 + 4 + 999 * 4 + 4 + 12;
  EXPECT_EQ(emit_word_at(b, end), 0);
  EXPECT_EQ(emit_word_at(b, end + 4), 0) << "after the last entity";
  EXPECT_EQ(emit_word_at(b, end + 8), 0) << "after the groups";
  EXPECT_EQ(b.size(), end + 12);

  ASSERT_EQ(restore_section(b), 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"rakes", "picked"}));
  EXPECT_EQ(Emitter_entity_counter, 12);
  EXPECT_EQ(Emitter_detail_entity_counter, 40);
  EXPECT_EQ(Surf_emitter_num, 1);
  EXPECT_EQ(Surf_pick_request.count, 2);
  EXPECT_EQ(Surf_pick_request.parents[1], 9);
  const Emitter_group_rec *g = Last_emitter_group;
  // Checks that the back link was rebuilt in memory, not just the forward one.
  ASSERT_EQ(g->prev, First_emitter_group);
  EXPECT_EQ(g->id, 2);
  EXPECT_EQ(g->colour[1], 0.5f);
  EXPECT_EQ(g->visible, 1);
  const Emitter_entity_rec *e = g->entities->next;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, EMIT_SURF_NET);
  EXPECT_EQ(e->serial, 50);
  ASSERT_NE(e->elements, nullptr);
  ASSERT_EQ(e->elements->count, 334);
  // The very last float, 1001, which travelled in the second chunk.
  EXPECT_EQ(e->elements->points[333][2], 3.0f * 333 + 2);
  EXPECT_EQ(g->entities->p[0][0], 7.0f);
  // Saving what was restored gives the same bytes.
  EXPECT_EQ(save_section(), b);
}

TEST_F(EmitterFile, AnEmptyListSavesASingleZeroAndKeepsTheCounters) {
  Emitter_entity_counter = 5;
  const std::string b = save_section();
  EXPECT_EQ(b.size(), Section_head + 4);
  EXPECT_EQ(emit_word_at(b, Section_head), 0);
  ASSERT_EQ(restore_section(b), 1);
  EXPECT_EQ(First_emitter_group, nullptr);
  EXPECT_EQ(Emitter_entity_counter, 5);
}

TEST_F(EmitterFile, DamagedSectionsAreRefusedWithoutAHalfReadGroup) {
  group("whole", 1, 0);
  group("picked", 2, 4);
  const std::string good = save_section();
  // The second group's record and its picked points.
  const size_t second = Section_head + 4 + Group_bytes + 4 + Entity_bytes + 4 + 4;
  const size_t list = second + Group_bytes + 4 + Entity_bytes + 4 + Entity_bytes;
  struct Case {
    const char *name;
    std::function<void(std::string *)> damage;
  };
  // The good file has 4 points, so one chunk of 12 words. A chunk of 4 words is no whole number of
  // points, and listed counts of 2 or 5 would need 6 or 15 words. In a group record the id is at
  // byte 28, and in an entity the kind is its second word.
  const Case table[] = {
      {"cut inside the points", [&](std::string *b) { b->resize(list + 20); }},
      {"cut inside a group", [&](std::string *b) { b->resize(second + 10); }},
      {"cut before the end", [](std::string *b) { b->resize(b->size() - 4); }},
      {"chunk of 1002 words", [&](std::string *b) { set_word_at(b, list + 8, 1002); }},
      {"chunk of 4 words", [&](std::string *b) { set_word_at(b, list + 8, 4); }},
      {"fewer listed points than chunked", [&](std::string *b) { set_word_at(b, list, 2); }},
      {"more listed points than chunked", [&](std::string *b) { set_word_at(b, list, 5); }},
      {"negative list count", [&](std::string *b) { set_word_at(b, list, -1); }},
      {"huge list count", [&](std::string *b) { set_word_at(b, list, 2147483647); }},
      {"unknown entity kind", [&](std::string *b) { set_word_at(b, second + Group_bytes + 4 + 4, 9); }},
      {"group id 0", [&](std::string *b) { set_word_at(b, second + 28, 0); }},
      {"a group id twice", [&](std::string *b) { set_word_at(b, second + 28, 1); }},
      {"bad marker", [&](std::string *b) { set_word_at(b, second - 4, 7); }},
      {"part count past the list", [](std::string *b) { set_word_at(b, 4 + 16, MAX_PART_NUMBER + 1); }},
  };
  for (const Case &c : table) {
    SCOPED_TRACE(c.name);
    std::string b = good;
    c.damage(&b);
    EXPECT_EQ(restore_section(b), -1);
    // Only whole groups were linked, and the list is consistent.
    for (const Emitter_group_rec *g = First_emitter_group; g; g = g->next) {
      // Each back link must match its forward link, and the tail pointer must name the final
      // group.
      EXPECT_EQ(g->next ? g->next->prev : Last_emitter_group, g);
      if (strcmp(g->name, "whole") == 0) continue;
      // The second group may be present when the damage lies after it, as with the lost closing
      // word, but then it must have all 4 points.
      EXPECT_STREQ(g->name, "picked");
      ASSERT_NE(g->entities, nullptr);
      ASSERT_NE(g->entities->next, nullptr);
      ASSERT_NE(g->entities->next->elements, nullptr);
      EXPECT_EQ(g->entities->next->elements->count, 4);
    }
  }
  // The undamaged bytes still restore after all those failures, so no refusal left anything behind
  // that blocks a later read.
  EXPECT_EQ(restore_section(good), 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"whole", "picked"}));
}

TEST_F(EmitterFile, ChosenGroupsAreSavedAndAppendedWithFreshIds) {
  qtest::TempDir dir;
  const std::string path = dir.file("chosen.emit");
  group("first", 1, 0);
  group("second", 2, 0);
  group("third", 3, 334);
  // These are list positions, not ids: 0 and 2 pick "first" and "third".
  const int chosen[2] = {0, 2};
  ASSERT_EQ(save_emitters(path.c_str(), 2, chosen), 1);
  std::string b;
  {
    FILE *fp = fopen(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    b = emit_bytes_of(fp);
    fclose(fp);
  }
  EXPECT_EQ(emit_word_at(b, 0), EMITTER_FILE_VERSION);
  EXPECT_NE(emit_word_at(b, 4), 0) << "another group follows the first";
  // This file has no marker words before groups and entities: the second group starts at 4 + 64 +
  // 72 = 140. The first word of a record says whether another follows.
  const size_t second = 4 + Group_bytes + Entity_bytes;
  EXPECT_EQ(std::string(b.data() + second + 8), "third");
  EXPECT_EQ(emit_word_at(b, second), 0) << "the last chosen group ends the file";

  const int counter = Emitter_entity_counter;
  ASSERT_EQ(restore_emitters(path.c_str()), 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second", "third", "first", "third"}));
  const Emitter_group_rec *g = Last_emitter_group;
  // Ids 1 to 3 are in use, so the appended groups get 4 and 5.
  EXPECT_EQ(g->id, 5);
  EXPECT_EQ(g->prev->id, 4);
  // The point of "first" took the counter's value, and the first entity of "third" the one after
  // it.
  EXPECT_EQ(g->entities->serial, counter + 1) << "entities take new ids";
  ASSERT_NE(g->entities->next, nullptr);
  EXPECT_EQ(g->entities->next->elements->count, 334);

  // A file cut short appends only what was read whole; a missing one fails.
  qtest::write_file(path, b.substr(0, b.size() - 100));
  EXPECT_EQ(restore_emitters(path.c_str()), -1);
  // The lost 100 bytes fall within the points of "third", so only "first" is added to the five
  // groups.
  EXPECT_EQ(names().size(), 6u);
  EXPECT_EQ(names().back(), "first");
  EXPECT_EQ(restore_emitters(dir.file("none").c_str()), -1);
  // A position past the list writes nothing in place of the old file.
  const int past[1] = {9};
  EXPECT_EQ(save_emitters(path.c_str(), 1, past), -1);
  FILE *fp = fopen(path.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  // The size is still that of the shortened file, so the refused save did not truncate it.
  EXPECT_EQ(emit_bytes_of(fp).size(), b.size() - 100);
  fclose(fp);
}

TEST_F(EmitterFile, ACopyHoldsTheEntitiesOfEverySourceUnderACutName) {
  group("a", 1, 0);
  group("b", 2, 3);
  const int from[2] = {1, 0};
  ASSERT_EQ(copy_emitters("abcdefghijklmnopqrstuvwxy", 2, from), 1);
  const Emitter_group_rec *g = Last_emitter_group;
  // 25 letters are cut to 19, which leaves room for the terminator.
  EXPECT_STREQ(g->name, "abcdefghijklmnopqrs");
  EXPECT_EQ(g->id, 3);
  EXPECT_EQ(g->colour[1], 0.5f);
  std::vector<int> kinds;
  for (const Emitter_entity_rec *e = g->entities; e; e = e->next) kinds.push_back(e->kind);
  // Sources are taken in the order given, {1, 0}: both entities of "b", then the point of "a".
  EXPECT_EQ(kinds, (std::vector<int>{EMIT_POINT, EMIT_SURF_NET, EMIT_POINT}));
  EXPECT_EQ(g->entities->next->elements->points[2][0], 6.0f);
  const int bad[1] = {5};
  EXPECT_EQ(copy_emitters("x", 1, bad), -1);
  // The refused copy left no empty group behind.
  EXPECT_EQ(names().size(), 3u);
}

}  // namespace
