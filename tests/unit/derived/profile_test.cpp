// Profile parts built on the client from bar parts: the displaced curve
// with its quads, and the two triangles where the values change sign; the
// refusals (parts that are not bars, a degenerate plane, a parent that
// adds nothing) and what they leave behind; the default size of an
// all-zero variable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "derived/contour.h"
#include "derived/derived_road.h"
#include "flow/vctarrow.h"
#include "derived/profile.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "test_parts.h"
#include "test_variables.h"

namespace {

const int Var = 2;

std::vector<int> Built, Arrows;
int Redraws = 0;

class Profile : public testing::Test {
 protected:
  void SetUp() override {
    qtest::clear_parts();
    Variable_rec v{};
    snprintf(v.name, sizeof v.name, "s");
    v.id = Var;
    v.type = 0;
    v.order = 4;
    v.active = 1;
    for (int c = 0; c < MAX_CASES; c++) v.model_timeset[c] = v.measured_timeset[c] = -1;
    vars_.clear();
    vars_.add(v);
    for (int c = 0; c < 2; c++) keep_active_[c] = Case_info[c].active, Case_info[c].active = 1;
    keep_undefined_ = Undefined;
    Undefined = -1.0e20f;
    Derived_road_calls = Derived_road_real_calls;
    Derived_road_calls.make_part = [](int n) { Built.push_back(n); };
    Derived_road_calls.make_part_solid = nullptr;
    Derived_road_calls.redraw = [] { Redraws++; };
    Derived_arrow_rebuild = [](int i, int, int, int) { Arrows.push_back(i); };
    Built.clear();
    Arrows.clear();
    Redraws = 0;
  }
  void TearDown() override {
    Derived_road_calls = Derived_road_real_calls;
    Derived_arrow_rebuild = modify_vector_arrow;
    for (int c = 0; c < 2; c++) Case_info[c].active = keep_active_[c];
    Undefined = keep_undefined_;
    qtest::clear_parts();
  }
  // Part n of case c with the mesh and the variable's values per node.
  static void part(int n, int c, const std::vector<float> &xyz,
                   const std::vector<std::vector<int>> &elements,
                   const std::vector<float> &values) {
    qtest::add_mesh_part(n, PART_MODEL, xyz, elements);
    const int i = Part_cross[n];
    parts[i]->case_index = c;
    resize_part_array(i, PA_SCALARS, (int)values.size() + 1, Var);
    for (size_t k = 0; k < values.size(); k++) parts[i]->scalars[Var][k + 1] = values[k];
  }
  // Settings of a profile of the variable in the x-y plane (corners
  // (0,1,0), (0,0,0), (1,0,0): centre (0.5, 0.5, 0)), scale 1, offset 0.
  static std::vector<float> settings() {
    std::vector<float> a(PART_ATTR_SLOTS, 0.0f);
    a[SLOT_ACTIVE] = 1;
    a[SLOT_ELT_REP] = ELT_REP_FULL;
    a[SLOT_CREATE_VARIABLE] = Var;
    a[PROFILE_SLOT_SCALE] = 1;
    const float corners[9] = {0, 1, 0, 0, 0, 0, 1, 0, 0};
    memcpy(&a[PROFILE_SLOT_CORNER1], corners, sizeof corners);
    return a;
  }
  qtest::TestVariables vars_;
  int keep_active_[2] = {0, 0};
  float keep_undefined_ = 0;
};

// A polyline of two bars along x, values 1, 1, -1: the first bar gets its
// curve one unit away from the plane centre and a quad; on the second the
// value changes sign, so the curve crosses the bar at Z = (1.5, 0, 0) and
// the strip is two triangles meeting there.
TEST_F(Profile, TwoBarPolylineGivesBarsAQuadAndTheTwoTrianglesAtZ) {
  part(1, 0, {0, 0, 0, 1, 0, 0, 2, 0, 0}, {{1, 2}, {2, 3}}, {1, 1, -1});
  std::vector<float> a = settings();
  const int one = 1;
  ASSERT_EQ(profile_plot(1, &one, a.data(), 0, nullptr), 1);
  ASSERT_EQ(Num_p_loaded, 2);
  const Part_rec *p = parts[1];
  EXPECT_EQ(p->type, PART_PROFILE);
  EXPECT_STREQ(p->name, "Profile part");
  EXPECT_EQ(p->attributes[PROFILE_SLOT_VARTYPE], 0.0f);
  const float nodes[9][3] = {
      {0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0},             // X_N X_O P_O P_N
      {1, 0, 0}, {2, 0, 0}, {2, 1, 0},  {1, -1, 0}, {1.5f, 0, 0}  // ... and Z
  };
  const float values[9] = {1, 1, 1, 1, 1, -1, -1, 1, 0};
  ASSERT_EQ(p->node_count, 9);
  for (int n = 0; n < 9; n++) {
    for (int c = 0; c < 3; c++) EXPECT_NEAR(p->coords[n + 1][c], nodes[n][c], 1e-6f) << n;
    EXPECT_NEAR(p->scalars[Var][n + 1], values[n], 1e-6f) << n;
  }
  const std::vector<std::vector<int>> elements = {
      {3, 4}, {1, 2, 3, 4}, {7, 8}, {5, 9, 8}, {9, 7, 6}};
  ASSERT_EQ(p->element_count, (int)elements.size());
  for (size_t e = 0; e < elements.size(); e++)
    EXPECT_EQ(std::vector<int>(p->connectivity + p->elem_offsets[e],
                               p->connectivity + p->elem_offsets[e + 1]),
              elements[e])
        << e;
  EXPECT_EQ(Built, std::vector<int>{p->number});
  EXPECT_EQ(Redraws, 1);

  // The rebuild gives the same part again, and its arrows follow.
  qtest::add_part({30, 0, PART_ARROW, "arrows", -1, {p->number}, false});
  modify_profile(1);
  EXPECT_EQ(parts[1]->node_count, 9);
  EXPECT_EQ(parts[1]->element_count, 5);
  EXPECT_EQ(Arrows, std::vector<int>{Part_cross[30]});
}

TEST_F(Profile, RefusalsLeaveNoHalfBuiltPart) {
  part(1, 0, {0, 0, 0, 1, 0, 0, 2, 0, 0}, {{1, 2}, {2, 3}}, {1, 1, -1});
  part(2, 0, {0, 0, 0, 1, 0, 0, 1, 1, 0}, {{1, 2, 3}}, {1, 1, 1});
  // every value undefined: nothing qualifies
  part(3, 1, {0, 0, 0, 1, 0, 0}, {{1, 2}}, {Undefined, Undefined});
  part(4, 0, {0, 0, 0, 1, 0, 0}, {{1, 2}}, {1, 1});
  struct Case {
    const char *what;
    std::vector<int> parents;
    bool collinear;
    const char *printed;
    int parts_after;  // records in the table afterwards
  } cases[] = {
      {"a shell among the bars", {1, 2}, false, "The parts must only contain 1D elements!\n", 4},
      {"a degenerate plane", {1}, true, "error building profile\n", 4},
      // case 0 is made, case 1 fails: the first stays, reported and drawn
      {"a later case adds nothing", {4, 3}, false,
       "No new elements to add to the profile part!\nerror building profile\n", 5},
  };
  for (const Case &k : cases) {
    std::vector<float> a = settings();
    if (k.collinear) a[PROFILE_SLOT_CORNER1 + 7] = 0, a[PROFILE_SLOT_CORNER1 + 6] = 0;
    Redraws = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(profile_plot((int)k.parents.size(), k.parents.data(), a.data(), 0, nullptr), -1)
        << k.what;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), k.printed) << k.what;
    EXPECT_EQ(Num_p_loaded, k.parts_after) << k.what;
    EXPECT_EQ(Redraws, 1) << k.what;
  }
  const Part_rec *kept = parts[4];
  EXPECT_EQ(kept->type, PART_PROFILE);
  EXPECT_EQ(kept->case_index, 0);
  EXPECT_EQ(kept->element_count, 2);
  int count = 0, newest[8], rows[8];
  newest_created_parts(&count, newest, rows, 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(newest[0], kept->number);
}

TEST_F(Profile, AnAllZeroVariableKeepsScaleOne) {
  part(1, 0, {0, 0, 0, 10, 0, 0}, {{1, 2}}, {0, 0});
  float scale = -7, offset = -7;
  default_profile_size(Var, 0, 0, 0, &scale, &offset);
  EXPECT_EQ(scale, 1.0f);
  EXPECT_EQ(offset, 0.0f);
  EXPECT_FALSE(std::signbit(offset));
}

}  // namespace
