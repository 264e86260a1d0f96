// The variable table's lookups, computed definitions, unique names, the
// constants store and the growth of the parts' per-variable arrays, over a
// table built here: two cases, one shared scalar, the pseudo-variables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "parts/read_bkup.h"
#include "test_parts.h"
#include "variables/var_table.h"
#include "variables/variables_dlog.h"

namespace {

// A table row in the short form the tests write; table() expands it into a Variable_rec. In these
// tables type 0 is a scalar, 1 a vector, 5 a complex scalar and -1 a constant, while order 4
// prints as (N) and order 1 as (E).
struct Row {
  const char *name;
  int type;
  int id;
  int active;
  int order;
  std::vector<int> server;  // server number per case 0..2, -1 = not there
};

// Swaps the global variable table for rows_ and puts the old one back afterwards, so a test may
// change rows freely through either rows_ or the globals.
class VarTable : public testing::Test {
 protected:
  void SetUp() override {
    keep_rows_ = Variables;
    keep_cnt_ = Var_avail_cnt;
    keep_size_ = Var_array_size;
    keep_case_ = Case_num;
    keep_bycase_ = Var_listbycase;
    Var_listbycase = 0;
  }
  void TearDown() override {
    // The rows own malloc'ed memory that no destructor releases. Variable_rec{} starts both
    // pointers at null and free(nullptr) does nothing, so rows without a definition need no check.
    for (Variable_rec &v : rows_) {
      free(v.expression);
      free(v.computed_parts);
    }
    Variables = keep_rows_;
    Var_avail_cnt = keep_cnt_;
    // realloc_part_variable_stuff() changes this global, as the growth test shows, so it is
    // restored along with the table.
    Var_array_size = keep_size_;
    Case_num = keep_case_;
    Var_listbycase = keep_bycase_;
    qtest::clear_parts();
  }
  // Replaces the whole table. Variables points into rows_, so whatever resizes the vector later
  // must set Variables and Var_avail_cnt again. assign() does not free what old rows point to, so
  // a second call belongs before any row owns an expression or a parts list.
  void table(const std::vector<Row> &rows) {
    rows_.assign(rows.size(), Variable_rec{});
    for (size_t r = 0; r < rows.size(); r++) {
      Variable_rec &v = rows_[r];
      snprintf(v.name, sizeof v.name, "%s", rows[r].name);
      v.type = rows[r].type;
      v.id = rows[r].id;
      // The unique id equals the row index, which lets tests pass row numbers to
      // var_pos_from_uniqid().
      v.uniq_id = (int)r;
      v.active = rows[r].active;
      v.order = rows[r].order;
      v.real_valued = v.type == 5 || v.type == 6 ? 0 : 1;
      // A zeroed record would hold server number 0, which is a valid one, so every case is first
      // marked as absent. A row given just {0} is therefore on case 0 only.
      for (int &s : v.server_id) s = -1;
      for (size_t c = 0; c < rows[r].server.size(); c++) v.server_id[c] = rows[r].server[c];
    }
    Variables = rows_.data();
    Var_avail_cnt = (int)rows_.size();
  }
  // temperature on cases 0 and 2, pressure on case 1, a constant on case 0,
  // then Coordinates and Time on every case.
  void two_case_table() {
    // Pressure is the one row that is inactive and the one with order 1, so the activity filters
    // and the per-element checks both hinge on it.
    table({{"temperature", 0, 2, 1, 4, {5, -1, 7}},
           {"pressure", 0, 3, 0, 1, {-1, 4, -1}},
           {"velocity", 1, 4, 1, 4, {6, -1, 8}},
           {"area", -1, 5, 1, 4, {2, -1, -1}},
           {"Coordinates", 2, 0, 1, 0, {0, 0, 0}},
           {"Time", 3, 1, 1, 0, {0, 0, 0}}});
  }
  std::vector<Variable_rec> rows_;
  Variable_rec *keep_rows_ = nullptr;
  int keep_cnt_ = 0, keep_size_ = 0, keep_case_ = 0, keep_bycase_ = 0;
};

TEST_F(VarTable, LookupsFollowTheCasesThatHoldARow) {
  two_case_table();
  // Case index -1 searches without regard to case. Names match by exact letter case, so
  // "Temperature" finds nothing even then.
  struct Case {
    const char *name;
    int case_index;
    int row;
  } cases[] = {{"temperature", 0, 0}, {"temperature", 1, -1}, {"temperature", 2, 0},
               {"temperature", -1, 0}, {"pressure", 0, -1},  {"pressure", 1, 1},
               {"Temperature", -1, -1}, {"Time", 2, 5}};
  for (const Case &c : cases)
    EXPECT_EQ(varindx_by_namecase(c.name, c.case_index), c.row) << c.name << " " << c.case_index;
  EXPECT_EQ(how_many_avail_variables(-1), 6);
  EXPECT_EQ(how_many_avail_variables(0), 5);  // all but pressure
  EXPECT_EQ(how_many_avail_variables(1), 3);  // pressure and the pseudo-variables
  // Temperature, velocity, Coordinates and Time; area is on case 0 only.
  EXPECT_EQ(how_many_avail_variables(2), 4);
}

// A command's text names a variable whose name may hold blanks, with words
// after it: the longest leading run of words that is a name wins, and the
// first word stands when none is.
TEST_F(VarTable, CommandTextNamesTheLongestVariableAtItsStart) {
  table({{"Nodal", 0, 2, 1, 4, {0}},
         {"Nodal Stress", 0, 3, 1, 4, {1}},
         {"Nodal Stress-normed", 0, 4, 1, 4, {2}},
         {"Nodal Position", 1, 5, 1, 4, {3}}});
  // Words must match whole and with single blanks. "Nodal  Stress" with two blanks is not "Nodal
  // Stress", so it falls back to "Nodal" and the rest starts after both blanks. "Nodal Pos" falls
  // back too, since "Pos" is only part of a word.
  struct Case {
    const char *text;
    int row;
    const char *name, *rest;
  } cases[] = {{"Nodal Stress-normed", 2, "Nodal Stress-normed", ""},
               {" Nodal Position z", 3, "Nodal Position", "z"},
               {"Nodal Stress x 1", 1, "Nodal Stress", "x 1"},
               {"Nodal  Stress", 0, "Nodal", "Stress"},
               {"Nodal Pos", 0, "Nodal", "Pos"},
               {"none", -1, "none", ""},
               {"Stress-normed y", -1, "Stress-normed", "y"},
               {"", -1, "", ""}};
  for (const Case &c : cases) {
    // Starting values that no case expects, so an output left unwritten shows up, also where no
    // row is found.
    std::string name = "?";
    const char *rest = nullptr;
    EXPECT_EQ(command_variable(c.text, &name, &rest), c.row) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
    // When no words are left, rest must be an empty string and not null.
    ASSERT_NE(rest, nullptr) << c.text;
    EXPECT_STREQ(rest, c.rest) << c.text;
  }
}

TEST_F(VarTable, UniqueNamesTakeTheClashingPosition) {
  table({{"newvar", 0, 0, 0, 4, {0}}});
  char name[20] = "";
  EXPECT_EQ(check_gen_uniq_varname(name, "", 0), -1);
  // Clears whatever the refused call may have left, so the next call starts from an empty name
  // again.
  memset(name, 0, sizeof name);
  // With name and suggestion both empty the base is "newvar". That clashes with row 0, and the
  // suffix is the row's position counted from 1.
  EXPECT_EQ(check_gen_uniq_varname(name, "", 1), 1);
  EXPECT_STREQ(name, "newvar 1");

  // The suggestion gives the base; a long base keeps 17 characters.
  table({{"a", 0, 0, 0, 4, {0}}, {"abcdefghijklmnopqrs", 0, 1, 0, 4, {0}}});
  // A name holds 19 characters and the terminator. The 23-letter suggestion clashes with row 1
  // within those 19, so 17 letters, a blank and the digit 2 fill the buffer exactly.
  char longer[20] = "";
  EXPECT_EQ(check_gen_uniq_varname(longer, "abcdefghijklmnopqrstuvw", 1), 1);
  EXPECT_STREQ(longer, "abcdefghijklmnopq 2");
  // A name that is already given and not taken stays as it is; the suggestion "x" is not used.
  char free_name[20] = "other";
  EXPECT_EQ(check_gen_uniq_varname(free_name, "x", 0), 1);
  EXPECT_STREQ(free_name, "other");
}

TEST_F(VarTable, UniqueNamesPastRowNinetyNineKeepNineteenCharacters) {
  std::vector<Row> rows;
  std::vector<std::string> names;
  for (int r = 0; r < 120; r++) names.push_back("v" + std::to_string(r));
  // Row 110 has position 111. Three digits leave room for 16 letters and no blank: 16 + 3 = 19
  // characters.
  names[110] = "abcdefghijklmnopqrs";
  // The pointers are taken only once names is complete, because growing the vector or assigning an
  // element could move the characters a Row points to.
  for (int r = 0; r < 120; r++) rows.push_back({names[r].c_str(), 0, r, 0, 4, {r}});
  table(rows);
  char name[20] = "abcdefghijklmnopqrs";
  EXPECT_EQ(check_gen_uniq_varname(name, "", 1), 1);
  EXPECT_STREQ(name, "abcdefghijklmnop111");
}

TEST_F(VarTable, ComputedDefinitionReadsTheLivingParts) {
  ASSERT_NE(qtest::add_part({12, 0, PART_MODEL, "twelve", -1, {}, false}), nullptr);
  ASSERT_NE(qtest::add_part({14, 0, PART_MODEL, "fourteen", -1, {}, false}), nullptr);
  // The group lists its members and each member names the group back; the third case below needs
  // this link to turn 21 and 22 into 20.
  ASSERT_NE(qtest::add_part({20, 0, PART_MODEL, "group", -1, {21, 22}, true}), nullptr);
  ASSERT_NE(qtest::add_part({21, 0, PART_MODEL, "m1", 20, {}, false}), nullptr);
  ASSERT_NE(qtest::add_part({22, 0, PART_MODEL, "m2", 20, {}, false}), nullptr);
  table({{"made", 0, 0, 1, 4, {0}}});
  // What the row stores against what a read returns. In the first case the result begins at the
  // stored -1: the 12 before it is dropped and the 14 after it is kept.
  struct Case {
    std::vector<int> stored;
    std::vector<int> read;
  } cases[] = {{{12, -1, 14}, {-1, 14}},
               {{12, 33, 14}, {12, 14}},    // 33 no longer exists
               {{21, 12, 22}, {20, 12}}};   // members give their group once
  for (const Case &c : cases) {
    Variable_rec &v = rows_[0];
    free(v.computed_parts);
    // Allocated with malloc because TearDown, or the next pass of this loop, releases it with
    // free().
    v.computed_parts = static_cast<int *>(malloc(sizeof(int) * c.stored.size()));
    memcpy(v.computed_parts, c.stored.data(), sizeof(int) * c.stored.size());
    v.computed_part_cnt = (int)c.stored.size();
    int count = 0, *list = nullptr;
    char *expr = nullptr;
    // A last argument of 0 reads the definition and 1 stores one.
    ASSERT_EQ(varinfo_computed(0, &count, &list, &expr, 0), 1);
    EXPECT_EQ(std::vector<int>(list, list + count), c.read);
    EXPECT_EQ(expr, nullptr);
    // The caller frees the list it receives. The row's own list is freed separately, so the two
    // must be different allocations.
    free(list);
  }
  // The table has one row, so 1 is the first index past the end. A bad row is refused before the
  // null outputs matter.
  EXPECT_EQ(varinfo_computed(1, nullptr, nullptr, nullptr, 0), -1);
  EXPECT_EQ(varinfo_computed(-1, nullptr, nullptr, nullptr, 0), -1);
}

TEST_F(VarTable, ComputedDefinitionSetExpandsGroupsAndOwnsItsCopies) {
  ASSERT_NE(qtest::add_part({20, 0, PART_MODEL, "group", -1, {21, 22}, true}), nullptr);
  ASSERT_NE(qtest::add_part({21, 0, PART_MODEL, "m1", 20, {}, false}), nullptr);
  ASSERT_NE(qtest::add_part({22, 0, PART_MODEL, "m2", 20, {}, false}), nullptr);
  table({{"made", 0, 0, 1, 4, {0}}});
  // 20 is the group and is stored as its members 21 and 22; no part 40 exists, so it is left out.
  int given[] = {20, 40};
  int *list = given, count = 2;
  char text[] = "temperature*2";
  char *expr = text;
  ASSERT_EQ(varinfo_computed(0, &count, &list, &expr, 1), 1);
  text[0] = 'X';  // the row holds its own copy
  EXPECT_EQ(std::vector<int>(rows_[0].computed_parts,
                             rows_[0].computed_parts + rows_[0].computed_part_cnt),
            (std::vector<int>{21, 22}));
  EXPECT_STREQ(rows_[0].expression, "temperature*2");
  char *none = nullptr;
  // list is not reset, so it is the zero count that clears the stored parts and the null
  // expression that clears the text.
  count = 0;
  ASSERT_EQ(varinfo_computed(0, &count, &list, &none, 1), 1);
  EXPECT_EQ(rows_[0].computed_parts, nullptr);
  EXPECT_EQ(rows_[0].computed_part_cnt, 0);
  EXPECT_EQ(rows_[0].expression, nullptr);
}

TEST_F(VarTable, ConstantsStoreRefusesIdsOutsideIt) {
  // The fixture does not save the constants, so the test does. Every check below is an EXPECT,
  // because a failing ASSERT would return before the last line restores the value.
  float keep = Constant_values[7];
  float v = 2.5f;
  EXPECT_EQ(what_are_constants(7, &v, 1), 1);
  float back = 0;
  EXPECT_EQ(what_are_constants(7, &back, 0), 1);
  EXPECT_EQ(back, 2.5f);
  float other = 9.0f;
  // Mode 2 is neither store nor read: the call succeeds, yet both the stored value and the
  // argument stay unchanged.
  EXPECT_EQ(what_are_constants(7, &other, 2), 1);
  EXPECT_EQ(Constant_values[7], 2.5f);
  EXPECT_EQ(other, 9.0f);
  // Valid ids run from 0 to VAR_CONSTANTS - 1, so these are the nearest wrong id on each side and
  // one further out. A refused read leaves x alone.
  for (int id : {-1, VAR_CONSTANTS, VAR_CONSTANTS + 50}) {
    float x = 4.0f;
    EXPECT_EQ(what_are_constants(id, &x, 1), -1) << id;
    EXPECT_EQ(what_are_constants(id, &x, 0), -1) << id;
    EXPECT_EQ(x, 4.0f);
  }
  Constant_values[7] = keep;
}

TEST_F(VarTable, FreeIdIsNotCappedAtTheConstantsStore) {
  std::vector<Row> rows;
  std::vector<std::string> names;
  for (int r = 0; r < 305; r++) names.push_back("v" + std::to_string(r));
  for (int r = 0; r < 305; r++) rows.push_back({names[r].c_str(), 0, r, 0, 4, {r}});
  table(rows);
  EXPECT_EQ(var_free_id(), 305);
  // This frees id 40 and makes 400 the highest. The lowest unused id is chosen, not one past the
  // highest.
  rows_[40].id = 400;
  EXPECT_EQ(var_free_id(), 40);
}

TEST_F(VarTable, PaletteLookupsAndRemoval) {
  two_case_table();
  rows_[1].palette_id = 7;
  // Two rows share the palette: lookups answer with the first of them, pressure, while removal
  // must clear both.
  rows_[2].palette_id = 7;
  int id = -9, type = -9;
  char name[20] = "";
  EXPECT_EQ(var_eid_type_from_palette(7, &id, &type), 1);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(var_name_from_palette(7, name), 1);
  EXPECT_STREQ(name, "pressure");
  var_remove_palette(7);
  EXPECT_EQ(rows_[1].palette_id, 0);
  EXPECT_EQ(rows_[2].palette_id, 0);
  EXPECT_EQ(var_eid_type_from_palette(7, &id, &type), -1);
  float want = 4.2f;  // rounds to 4: the vector
  EXPECT_EQ(check_variable_exists_modify(1, &want), 1);
  // No scalar has id 9, so the call returns 0 and replaces the value with an id that exists.
  float missing = 9.0f;
  EXPECT_EQ(check_variable_exists_modify(0, &missing), 0);
  EXPECT_EQ(missing, 2.0f);  // the first scalar's id
  // With no row of type 4 there is nothing to substitute, and the value stays.
  float no_tensor = 9.0f;
  EXPECT_EQ(check_variable_exists_modify(4, &no_tensor), 0);
  EXPECT_EQ(no_tensor, 9.0f);
}

TEST_F(VarTable, GrowingThePartArraysKeepsValuesAndMarksNewEntriesDefined) {
  ASSERT_NE(qtest::add_part({3, 0, PART_MODEL, "three", -1, {}, false}), nullptr);
  ASSERT_NE(qtest::add_part({4, 0, PART_MODEL, "four", -1, {}, false}), nullptr);
  const int old = Var_array_size;
  Part_rec *p = parts[0];
  // The last old entry gets values unlike those of a new entry, so a copy that stops one short
  // would show.
  p->var_defined[old - 1] = 0;
  p->sclmax[old - 1] = 3.5f;
  p->var_undefined[old - 1] = 1;
  std::vector<Row> rows;
  std::vector<std::string> names;
  // Five rows more than the arrays can hold, which forces them to grow.
  for (int r = 0; r < old + 5; r++) names.push_back("v" + std::to_string(r));
  for (int r = 0; r < old + 5; r++) rows.push_back({names[r].c_str(), 0, r, 0, 4, {r}});
  table(rows);
  realloc_part_variable_stuff();
  ASSERT_EQ(Var_array_size, Var_avail_cnt + Var_array_step_size);
  // The arrays belong to each part but their size is one global, so every part has to grow
  // together.
  for (int i = 0; i < 2; i++) {
    Part_rec *q = parts[i];
    for (int v = old; v < Var_array_size; v++) {
      EXPECT_EQ(q->var_defined[v], 1) << v;
      EXPECT_EQ(q->var_undefined[v], 0) << v;
      EXPECT_EQ(q->scalars[v], nullptr);
      EXPECT_EQ(q->vectors_imag[v], nullptr);
      EXPECT_EQ(q->scalar_caps[v], 0);
      EXPECT_EQ(q->vecmag2[v], 0.0f);
      EXPECT_EQ(q->veczmin[v], 0.0f);
    }
  }
  // Read through p again: the arrays may have moved, the part record has not.
  EXPECT_EQ(p->var_defined[old - 1], 0);
  EXPECT_EQ(p->var_undefined[old - 1], 1);
  EXPECT_EQ(p->sclmax[old - 1], 3.5f);
}

TEST_F(VarTable, MinMaxNeedsALoadedPart) {
  two_case_table();
  float mn[4] = {1, 1, 1, 1}, mx[4] = {2, 2, 2, 2};
  EXPECT_EQ(variable_minmax(0, mn, mx), -1);
  ASSERT_NE(qtest::add_part({3, 0, PART_MODEL, "three", -1, {}, false}), nullptr);
  EXPECT_EQ(variable_minmax(0, mn, mx), 1);  // no palette subsystem: untouched
  EXPECT_EQ(mn[0], 1.0f);
  EXPECT_EQ(mx[0], 2.0f);
}

// ---- kinds and positions ------------------------------------------------------------------

TEST_F(VarTable, KindsFilterTypesAndActivity) {
  two_case_table();
  // Inserting shifts the later rows and may move the storage, so the unique ids, Variables and the
  // count are all set again below.
  rows_.insert(rows_.begin() + 3, Variable_rec{});
  Variable_rec &c = rows_[3];
  snprintf(c.name, sizeof c.name, "wave");
  c.type = 5;
  c.active = 1;
  c.real_valued = 0;
  c.uniq_id = 3;
  for (int &s : c.server_id) s = 1;
  for (size_t r = 0; r < rows_.size(); r++) rows_[r].uniq_id = (int)r;
  Variables = rows_.data();
  Var_avail_cnt = (int)rows_.size();
  // rows: temperature(s,on) pressure(s,off) velocity(v,on) wave(cs,on) area(c,on) Coord Time
  struct Case {
    int kind;
    std::vector<int> rows;
  } cases[] = {{0, {0}},          {1, {2}},          {2, {2}},          {3, {4}},
               {4, {0, 2, 3, 4, 5, 6}},              {5, {0, 1, 2, 3, 4, 5, 6}},
               {6, {0, 2}},       {7, {0, 1, 2}},    {8, {}},           {9, {}},
               {10, {0, 2, 5, 6}}, {11, {0, 1, 2, 5, 6}}, {12, {0, 2, 5}},
               {13, {0, 1, 2, 5}}, {14, {0, 1, 2, 4}}, {15, {0, 2, 3, 4, 5}},
               {16, {0, 1, 2, 4, 5, 6}}};
  for (const Case &k : cases) {
    std::vector<int> got;
    // Positions count from 1. The loop asks for one more than the table holds, so even kind 5,
    // which lists every row, must end with a negative answer.
    for (int pos = 1; pos <= Var_avail_cnt + 1; pos++) {
      int r = var_index_from_pos(pos, k.kind, 0);
      if (r < 0) break;
      got.push_back(r);
    }
    EXPECT_EQ(got, k.rows) << "kind " << k.kind;
    // Fills the map that the next check reads, and returns its length.
    EXPECT_EQ(var_setup_varmaps(k.kind, 0, 0, nullptr), (int)k.rows.size()) << k.kind;
    EXPECT_EQ(std::vector<int>(Data_actvar_map[k.kind],
                               Data_actvar_map[k.kind] + Data_actvar_mapcnt[k.kind]),
              k.rows) << "kind " << k.kind;
    // This lookup counts positions from 0, unlike var_index_from_pos().
    for (size_t p = 0; p < k.rows.size(); p++)
      EXPECT_EQ(var_pos_from_uniqid(k.rows[p], k.kind, 0), (int)p);
  }
  // A last argument of 1 keeps only rows present on Case_num. Temperature is not on case 1, so it
  // has no position there.
  Case_num = 1;
  EXPECT_EQ(var_index_from_pos(1, 7, 1), 1);   // pressure only on case 1
  EXPECT_EQ(var_index_from_pos(2, 7, 1), -1);
  EXPECT_EQ(var_pos_from_uniqid(0, 7, 1), -1);
}

TEST_F(VarTable, AvailableRowsSayNameMarkOriginAndType) {
  two_case_table();
  const float keep = Constant_values[5], keep_undef = Undefined;
  Constant_values[5] = 12.5f;
  rows_[0].computed = 1;
  // Sets the flag that decides whether rows carry the (N) or (E) mark, so it has to run again
  // after an order changes.
  var_element_variables_check();
  ASSERT_EQ(Element_variables_exist, 1);  // pressure is per element
  // The activity mark keeps its column: 4 characters of location and 17 of name, or 21 of name
  // when no location is shown.
  struct Case {
    int row;
    const char *text;
  } cases[] = {{0, "(N) temperature      (*) Cmp Scalar"},
               {1, "(E) pressure         ( ) Gvn Scalar"},
               {2, "(N) velocity         (*) Gvn Vector"},
               {3, "(N) area             (*) Gvn   1.2500e+01"},
               {4, "(N) Coordinates      (*) Gvn Vector"},
               {5, "(N) Time             (*) Gvn Scalar"}};
  for (const Case &c : cases) {
    char text[160];
    var_avail_row_text(c.row, text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
  char text[160];
  // An active constant equal to Undefined prints that word instead of its number; an inactive one
  // prints only its type.
  Undefined = 12.5f;
  var_avail_row_text(3, text, sizeof text);
  EXPECT_STREQ(text, "(N) area             (*) Gvn Undefined");
  rows_[3].active = 0;
  var_avail_row_text(3, text, sizeof text);
  EXPECT_STREQ(text, "(N) area             ( ) Gvn Constant");
  rows_[1].order = 4;
  var_element_variables_check();
  EXPECT_EQ(Element_variables_exist, 0);
  var_avail_row_text(1, text, sizeof text);
  EXPECT_STREQ(text, "pressure             ( ) Gvn Scalar");
  Constant_values[5] = keep;
  Undefined = keep_undef;
}

TEST_F(VarTable, LocationMatchesTakeTheOrder) {
  two_case_table();
  // One match comes back in single, more than one in an allocated list the caller frees. No match
  // still returns 1, with a count of 0 and no list.
  int single = -9, *several = nullptr, count = -9;
  EXPECT_EQ(var_index_ofmatchinvartable(5, 1, &single, &several, &count), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(single, 1);
  EXPECT_EQ(var_index_ofmatchinvartable(5, 4, &single, &several, &count), 1);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::vector<int>(several, several + 3), (std::vector<int>{0, 2, 3}));
  free(several);
  several = nullptr;
  EXPECT_EQ(var_index_ofmatchinvartable(5, 2, &single, &several, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(several, nullptr);
}

}  // namespace
