// Palette levels spread over the ranges the case servers report: the bytes
// of "sminm", "srange", "vminm" and "minm_range" on each case's channel,
// the combination over cases, the -range10 narrowing, the component of a
// vector, a range of no width, and the coordinate range of the parts' boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../parts/parts_fixture.h"
#include "case_peer.h"
#include "model/case_files.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "palette/palette_range.h"
#include "test_variables.h"
#include "time_line.h"

namespace {

using namespace qtest;

// Palettes are driven against scripted case servers: variable() says which case knows a variable
// under which server id, activate() makes its palettes, and the levels are then read back.
// TearDown restores the process-wide state that these tests change.
class PaletteRange : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    saved_calls_ = Palette_calls;
    // With the real update hooked in here, activate() alone already sends a range request, so the
    // scripts below count it as their first one.
    Palette_calls.range_update = palette_val_update;
    saved_range10_ = Use_10_range;
    remove_all_palettes();
  }
  void TearDown() override {
    remove_all_palettes();
    Palette_calls = saved_calls_;
    Use_10_range = saved_range10_;
    for (int c = 0; c < MAX_CASES; c++) Geom_change[c] = Mgeom_change[c] = 0;
    PartsTest::TearDown();
  }
  // One variable row of id and type, known on the cases of server_ids
  // (case slot, server id).
  void variable(int id, int type, const std::vector<std::pair<int, int>> &server_ids) {
    Variable_rec v{};
    snprintf(v.name, sizeof v.name, "var%d", id);
    v.type = type;
    v.id = id;
    // -1 marks a case that does not know the variable, so every slot gets it before the listed
    // cases receive their ids.
    for (int &s : v.server_id) s = -1;
    for (auto &cs : server_ids) v.server_id[cs.first] = cs.second;
    rows_.add(v);
  }
  // The palettes activation makes for a variable.
  static void activate(int key, int var_type, int var_id) {
    // A vector gets four palettes: component 0 is the magnitude, 1 to 3 are X, Y and Z. A failed
    // ASSERT leaves only activate(), and the calling test goes on.
    for (int c = 0; c < (var_type == PAL_VAR_VECTOR ? 4 : 1); c++) {
      ASSERT_EQ(new_palette(key, c, "v"), 1);
      ASSERT_EQ(palette_default(key, c, var_type, var_id, 0, 0, 0, -1, -1), 1);
    }
  }
  static std::vector<float> levels(int key, int component = 0) {
    Palette_rec *p = nullptr;
    EXPECT_EQ(find_palette(key, component, &p), 1);
    return p ? std::vector<float>(p->values, p->values + p->levels) : std::vector<float>{};
  }
  static void expect_levels(int key, int component, const std::vector<float> &want,
                            const char *what) {
    std::vector<float> got = levels(key, component);
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); k++) EXPECT_NEAR(got[k], want[k], 1e-5f) << what << " " << k;
  }
  TestVariables rows_;
  TimeLine time_line_;
  Palette_calls_rec saved_calls_;
  int saved_range10_;
};

// The range spans both cases: min(0, -2) = -2 and max(5, 3) = 5, so the five levels are 7 / 4 =
// 1.75 apart. With -range10 a tenth of the width, 0.7, goes from each end: -1.3 to 4.3 in steps of
// 1.4.
TEST_F(PaletteRange, TwoCasesAskedByTheirOwnIdsAndCombined) {
  struct Case {
    int range10;
    std::vector<float> want;
  } cases[] = {
      {0, {-2, -0.25f, 1.5f, 3.25f, 5}},
      {1, {-1.3f, 0.1f, 1.5f, 2.9f, 4.3f}},
  };
  CaseLink &a = connect_case(0);
  CaseLink &b = connect_case(1);
  variable(7, 0, {{0, 4}, {1, 6}});
  for (const Case &c : cases) {
    Use_10_range = c.range10;
    remove_all_palettes();
    // The request is spelled out byte by byte here, a big-endian length 5 and the name, while the
    // other case uses str(). Each case must be asked by its own id, 4 or 6, and not by the
    // client's 7.
    ScriptedCase one(&a.peer, {{Bytes{0, 0, 0, 5, 's', 'm', 'i', 'n', 'm'} + i32(4),
                                f32(0) + f32(5)}});
    ScriptedCase two(&b.peer, {{str("sminm") + i32(6), f32(-2) + f32(3)}});
    activate(3, PAL_VAR_SCALAR, 7);
    EXPECT_EQ(one.finish(), "");
    EXPECT_EQ(two.finish(), "");
    expect_levels(3, 0, c.want, c.range10 ? "-range10" : "full range");
    Palette_rec *p = nullptr;
    ASSERT_EQ(find_palette(3, 0, &p), 1);
    EXPECT_EQ(p->initialized, 1);
  }
}

TEST_F(PaletteRange, VectorComponentsTakeTheirOwnRange) {
  CaseLink &a = connect_case(0);
  variable(8, 1, {{0, 2}});
  // Pairs of lowest and highest come in the order X, Y, Z, magnitude. Palette 0 therefore takes
  // the last pair: 0.5 to 20 in steps of 19.5 / 4 = 4.875.
  const Bytes reply = f32(-1) + f32(1) + f32(10) + f32(14) + f32(-8) + f32(-4) + f32(0.5f) + f32(20);
  // The four palettes, and the components asked again, take one answer.
  ScriptedCase server(&a.peer, {{str("vminm") + i32(2), reply}});
  activate(4, PAL_VAR_VECTOR, 8);
  for (int c = 0; c < 4; c++) palette_val_update(4, c, -1, -1);
  float r[VRANGE_VALUES] = {};
  get_vector_min_max(8, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7]);
  EXPECT_EQ(server.finish(), "");
  expect_levels(4, 0, {0.5f, 5.375f, 10.25f, 15.125f, 20}, "magnitude");
  expect_levels(4, 1, {-1, -0.5f, 0, 0.5f, 1}, "X");
  expect_levels(4, 2, {10, 11, 12, 13, 14}, "Y");
  expect_levels(4, 3, {-8, -7, -6, -5, -4}, "Z");
  EXPECT_EQ(r[7], 20.0f);
}

TEST_F(PaletteRange, AVectorRangeIsAskedAgainOnceValuesOrTimeChanged) {
  CaseLink &a = connect_case(0);
  variable(8, 1, {{0, 2}});
  time_line_.set({0.0f, 1.0f});
  // Only the magnitude's upper end differs between replies, so component 0 shows which answer is
  // in use: its levels are multiples of top / 4.
  auto reply = [](float top) {
    return f32(0) + f32(1) + f32(0) + f32(1) + f32(0) + f32(1) + f32(0) + f32(top);
  };
  ScriptedCase server(&a.peer, {{str("vminm") + i32(2), reply(4)},
                                {str("vminm") + i32(2), reply(8)},
                                {str("vminm") + i32(2), reply(12)},
                                {str("vrange") + i32(2) + i32(0) + i32(1), reply(16)}});
  activate(4, PAL_VAR_VECTOR, 8);
  expect_levels(4, 0, {0, 1, 2, 3, 4}, "first answer");
  // Each of the three changes from here on must cost one request for all four components: one
  // update asks, and the other three share its answer.
  Var_values_changes++;  // values came from a server
  for (int c = 0; c < 4; c++) palette_val_update(4, c, -1, -1);
  expect_levels(4, 0, {0, 2, 4, 6, 8}, "after new values");
  Current_time = 1.0f;
  for (int c = 0; c < 4; c++) palette_val_update(4, c, -1, -1);
  expect_levels(4, 0, {0, 3, 6, 9, 12}, "at another time");
  for (int c = 0; c < 4; c++) palette_val_update(4, c, 0, 1);
  expect_levels(4, 0, {0, 4, 8, 12, 16}, "over the steps");
  EXPECT_EQ(server.finish(), "");
}

TEST_F(PaletteRange, AStepRangeAsksSrangeUnlessItIsTheCurrentStep) {
  CaseLink &a = connect_case(0);
  variable(7, 0, {{0, 4}});
  time_line_.set({0.0f, 0.5f, 1.0f, 1.5f});
  Current_time = 1.5f;  // step 3
  ScriptedCase server(&a.peer, {{str("sminm") + i32(4), f32(0) + f32(0)},
                                {str("sminm") + i32(4), f32(0) + f32(4)},
                                {str("srange") + i32(4) + i32(1) + i32(3), f32(10) + f32(14)}});
  activate(3, PAL_VAR_SCALAR, 7);  // a range of no width at first
  // First and last step are both the current one, so plain "sminm" is sent; steps 1 to 3 below
  // need "srange" with the id, the first and the last step.
  palette_val_update(3, 0, 3, 3);
  expect_levels(3, 0, {0, 1, 2, 3, 4}, "the current step");
  palette_val_update(3, 0, 1, 3);
  EXPECT_EQ(server.finish(), "");
  expect_levels(3, 0, {10, 11, 12, 13, 14}, "steps 1 to 3");
}

TEST_F(PaletteRange, NoRangeLeavesThePlaceholders) {
  struct Case {
    const char *what;
    Bytes reply;
    bool close_after;
  } cases[] = {
      {"a range of no width", f32(2) + f32(2), false},
      {"the link dies mid-reply", f32(2), true},
  };
  for (const Case &c : cases) {
    CaseLink &a = connect_case(0);
    rows_.clear();
    variable(7, 0, {{0, 4}});
    remove_all_palettes();
    CaseStep step(str("sminm") + i32(4), c.reply);
    // The second row sends 4 of the 8 bytes of a range and then closes the link.
    step.close_after = c.close_after;
    ScriptedCase server(&a.peer, {step});
    activate(3, PAL_VAR_SCALAR, 7);
    EXPECT_EQ(server.finish(), "") << c.what;
    expect_levels(3, 0, {0, 1000, 2000, 3000, 4000}, c.what);
    EXPECT_EQ(Colorpal->initialized, 0) << c.what;
  }
  // No case holds the variable: nothing is sent, nothing changes.
  rows_.clear();
  variable(9, 0, {});
  remove_all_palettes();
  activate(5, PAL_VAR_SCALAR, 9);
  expect_levels(5, 0, {0, 1000, 2000, 3000, 4000}, "no case");
}

TEST_F(PaletteRange, CoordinatesFromTheBoxesOrOverStepsFromTheServer) {
  CaseLink &a = connect_case(0);
  Part_rec *p = model_part(1, "block");
  ASSERT_NE(p, nullptr);
  p->attributes[SLOT_ELT_REP] = 0;
  p->attributes[SLOT_ACTIVE] = 1;
  p->xmin = p->ymin = p->zmin = -1;
  p->xmax = p->ymax = p->zmax = 2;
  float x0, x1, y0, y1, z0, z1, smallest, largest;
  get_coord_min_max(&x0, &x1, &y0, &y1, &z0, &z1, &smallest, &largest);
  EXPECT_EQ(x0, -1.0f);
  EXPECT_EQ(z1, 2.0f);
  EXPECT_EQ(smallest, 0.0f);
  // The box holds the origin, so the smallest magnitude is 0; the largest is that of corner (2, 2,
  // 2), sqrt(4 + 4 + 4).
  EXPECT_NEAR(largest, std::sqrt(12.0f), 1e-6);

  activate(1, PAL_VAR_COORDS, 0);
  // sqrt(3) and sqrt(12) are the lengths of the box's corners (-1, -1, -1) and (2, 2, 2).
  const float lo = std::sqrt(3.0f), hi = std::sqrt(12.0f), d = (hi - lo) / 4;
  expect_levels(1, 0, {lo, lo + d, lo + 2 * d, lo + 3 * d, hi}, "by magnitude");

  // A changing geometry over steps: the part's extents from "minm_range".
  Geom_change[0] = 1;
  // The request names one part, number 1, and the steps 0 and 2. In the reply the first two floats
  // are the X extents, -3 and 1, which are used instead of the box's -1 and 2.
  ScriptedCase server(&a.peer, {{str("minm_range") + i32(1) + ints({1}) + i32(0) + i32(2),
                                 ints({0}) + ints({8}) + floats({-3}) + floats({1}) +
                                     floats({0}) + floats({4}) + floats({0}) + floats({0})}});
  // activate() would give a magnitude palette, so this one is set up by hand: weight 1 on the
  // first axis selects X, and five levels over a width of 4 lie 1 apart.
  Palette_rec *x = nullptr;
  ASSERT_EQ(new_palette(2, 0, "Coordinates x"), 1);
  ASSERT_EQ(find_palette(2, 0, &x), 1);
  x->var_type = PAL_VAR_COORDS;
  x->weights[0] = 1;
  x->levels = 5;
  palette_val_update(2, 0, 0, 2);
  EXPECT_EQ(server.finish(), "");
  expect_levels(2, 0, {-3, -2, -1, 0, 1}, "X over the steps");
}

}  // namespace
