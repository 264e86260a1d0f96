// What deleting a variable does to the parts: parts made from it deleted
// (copies first), parts that only use it changed, the defaults for new
// parts moved to another active variable; and the survey before a
// deactivation, which asks the servers what goes with the chosen variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "calc_fixture.h"
#include "model/part_attr.h"
#include "parts/attribute.h"
#include "test_variables.h"
#include "variables/var_delete.h"
#include "variables/var_dependency.h"

using namespace qtest;

namespace {

enum { S = 0, V = 1, T = 2, W = 3, T2 = 5 };

class VarDelete : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    vars_.add(calc_var_row("s", 0, S, 10));
    vars_.add(calc_var_row("v", 6, V, 11));
    vars_.add(calc_var_row("t", 0, T, 12));
    vars_.add(calc_var_row("w", 1, W, 13));
    vars_.add(calc_var_row("t2", 0, T2, 15, -1, 1));
    for (int r = 0; r < 4; r++) Variables[r].active = 1;
  }
  // A part of a type, its slots set.
  Part_rec *part(int number, int type, std::vector<std::pair<int, float>> slots, int copy_of = 0) {
    Part_rec *p = add_part({number, 0, type, ("p" + std::to_string(number)).c_str(), -1, {}, false});
    for (auto &s : slots) p->attributes[s.first] = s.second;
    p->copy_of = copy_of;
    return p;
  }
  TestVariables vars_;
};

TEST_F(VarDelete, PartsMadeFromTheVariableGoAndUsersAreChanged) {
  part(1, PART_MODEL, {{SLOT_DISPLACE_BY, V}, {SLOT_DISPLACE_FACTOR, 3}});
  part(2, PART_ISOSURFACE, {{SLOT_CREATE_VARTYPE, 0}, {SLOT_CREATE_VARIABLE, S}});
  part(3, PART_ISOSURFACE, {{SLOT_CREATE_VARTYPE, 1}, {SLOT_CREATE_VARIABLE, V}});
  part(4, PART_CONTOUR, {{SLOT_CREATE_VARIABLE, S}});
  part(5, PART_CONTOUR, {{SLOT_CREATE_VARIABLE, S}}, 4);  // a copy of 4
  part(6, PART_MODEL, {{SLOT_NODE_SIZE_BY, 1}, {SLOT_NODE_VARIABLE, S}, {SLOT_NODE_TYPE, 2}});
  testing::internal::CaptureStdout();
  EXPECT_EQ(modify_parts_delete_variable(0, S, 0, 0), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no deletion failed
  EXPECT_EQ(part_by_number(2), nullptr);
  EXPECT_EQ(part_by_number(4), nullptr);
  EXPECT_EQ(part_by_number(5), nullptr);
  ASSERT_NE(part_by_number(3), nullptr);
  Part_rec *sized = part_by_number(6);
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->attributes[SLOT_NODE_SIZE_BY], 0);
  EXPECT_EQ(sized->attributes[SLOT_NODE_TYPE], 0);

  EXPECT_EQ(modify_parts_delete_variable(1, V, 0, 0), 1);
  EXPECT_EQ(part_by_number(3), nullptr);
  Part_rec *m = part_by_number(1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->attributes[SLOT_DISPLACE_BY], -1.0f);
  EXPECT_EQ(m->attributes[SLOT_DISPLACE_FACTOR], 1.0f);
  // A variable nothing is made from deletes nothing.
  EXPECT_EQ(modify_parts_delete_variable(4, 9, 0, 0), 0);
}

TEST_F(VarDelete, DefaultsMoveToTheLastActiveVariable) {
  struct Case {
    const char *what;
    int kind_before, var_before;  // contour default's slots 46 and 50
    int deleted_kind, deleted;
    std::vector<int> inactive;     // rows made inactive first
    int kind_after, var_after;
  } cases[] = {
      {"a scalar: the last other scalar", 0, S, 0, S, {}, 0, T},
      {"a vector: the last other vector", 1, V, 1, V, {}, 1, W},
      {"a vector, no other vector: the last scalar", 1, V, 1, V, {3}, 0, T},
      {"a scalar, nothing else active", 0, S, 0, S, {1, 2, 3}, 0, -1},
      {"another variable: unchanged", 0, T, 0, S, {}, 0, T},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (int r = 0; r < 4; r++) Variables[r].active = 1;
    for (int r : c.inactive) Variables[r].active = 0;
    float a[PART_ATTR_SLOTS];
    ASSERT_EQ(part_attributes(-1, PART_CONTOUR, a, nullptr, nullptr, nullptr, 0), 1);
    a[SLOT_CREATE_VARTYPE] = (float)c.kind_before;
    a[SLOT_CREATE_VARIABLE] = (float)c.var_before;
    part_attributes(-1, PART_CONTOUR, a, nullptr, nullptr, nullptr, 1);
    modify_parts_delete_variable(c.deleted_kind, c.deleted, 0, 0);
    part_attributes(-1, PART_CONTOUR, a, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(a[SLOT_CREATE_VARTYPE], c.kind_after);
    EXPECT_EQ(a[SLOT_CREATE_VARIABLE], c.var_after);
  }
}

TEST_F(VarDelete, TheSurveyAsksWhatGoesWithTheChosenVariables) {
  CaseLink &a = connect_case(0);
  part(1, PART_MODEL, {{SLOT_DISPLACE_BY, V}});
  // The complex vector goes as a vector; t2 was computed from it.
  ScriptedCase s(&a.peer, {{str("var depend list") + i32(1) + ints({11}) + ints({1}),
                            i32(1) + ints({15}) + ints({0})},
                           {str("var depend info") + i32(2) + ints({11, 15}) + ints({1, 0}),
                            i32(0)}});
  int rows[] = {2}, affected = -1, n = 0, ids[VAR_DELETE_MAX], kinds[VAR_DELETE_MAX];
  EXPECT_EQ(var_not_used(1, rows, &affected, &n, ids, kinds), 0);
  EXPECT_EQ(s.finish(), "");
  EXPECT_EQ(affected, 1);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(ids[0], V);
  EXPECT_EQ(kinds[0], 1);
  EXPECT_EQ(ids[1], T2);
  EXPECT_EQ(kinds[1], 0);
  EXPECT_EQ(dependency_list().count, 2);

  // A scalar nothing depends on and no part uses: only itself.
  ScriptedCase s2(&a.peer, {{str("var depend list") + i32(1) + ints({12}) + ints({0}),
                             i32(0) + ints({}) + ints({})},
                            {str("var depend info") + i32(1) + ints({12}) + ints({0}), i32(0)}});
  int third[] = {3};
  EXPECT_EQ(var_not_used(1, third, &affected, &n, ids, kinds), 1);
  EXPECT_EQ(s2.finish(), "");
  EXPECT_EQ(affected, 0);
  EXPECT_EQ(n, 1);
}

}  // namespace
