// Elevated and developed surfaces against scripted servers that check every
// byte: one "elevsurf" per case of the parents with that case's server id
// of the variable, the default scale and offset from the variable's range,
// "devsurf" with the defaults taken from a cylinder clip, the new developed
// surface in a viewport of its own, and the seam prepared and turned.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../view/viewport_test_screen.h"
#include "case_peer.h"
#include "road_fixture.h"
#include "derived/clip.h"
#include "derived/derived_road.h"
#include "derived/devsurf.h"
#include "derived/elevsurf.h"
#include "model/part_attr.h"
#include "model/viewports.h"
#include "test_variables.h"

namespace {

using namespace qtest;

// Sets up an elevated surface of variable 5, which the expected bytes show as id 3 on the server
// of case 0 and id 8 on that of case 1. The developed surface tests build on the same fixture.
class SurfacesWire : public DerivedRoadTest {
 protected:
  void SetUp() override {
    DerivedRoadTest::SetUp();
    vars_.add(temperature_of_two_cases());
    memcpy(attr_, part_type_defaults(PART_ELEVATED), sizeof attr_);
    // An inactive surface is not sent at all when it is changed, so the tests start from an active
    // one.
    attr_[SLOT_ACTIVE] = 1;
    attr_[ELEV_SLOT_VARIABLE] = 5;
    attr_[ELEV_SLOT_SCALE] = 0.5f;
    attr_[ELEV_SLOT_OFFSET] = 2;
    attr_[ELEV_SLOT_SIDEWALL] = 0;
    attr_[ELEV_SLOT_COMPONENT + 2] = 1;
  }
  TestVariables vars_;
  float attr_[PART_ATTR_SLOTS];
};

// The bytes of "elevsurf" with the settings of a.
Bytes elevsurf(const float *a, int var, const std::vector<int> &parents, int number) {
  // The fields do not follow slot order, and whole numbers kept in float slots are rounded to
  // integers on the way. The variable is passed in separately because the slot holds the client's
  // number, not the server's. The parents go out after their count, and the part's own number
  // comes last.
  return str("elevsurf") + i32(our_rint(a[46])) + i32(var) + i32(our_rint(a[100])) +
         i32(our_rint(a[99])) + f32(a[47]) + f32(a[48]) + f32(a[49]) + f32(a[78]) + f32(a[51]) +
         i32((int)parents.size()) + ints(parents) + i32(number);
}

// Four selected parts over two cases must give two surfaces, 5 and 6, each with the parents of its
// own case in the order selected.
TEST_F(SurfacesWire, ElevatedSurfaceMakesOnePartPerCaseWithThatCasesVariable) {
  CaseLink &a = connect_case(0);
  CaseLink &b = connect_case(1);
  part(1, 0, "p1", 3);
  part(2, 1, "p2", 3);
  part(3, 1, "p3", 0);
  Part_rec *copy = part(4, 0, "copy of p1", 3);
  copy->copy_of = 1;
  // Frame 2 is used by none of the parents, so the results show whether a frame came from them or
  // from the settings.
  attr_[SLOT_FRAME] = 2;
  float want[PART_ATTR_SLOTS];
  memcpy(want, attr_, sizeof want);
  // The variable type goes out as 0 here, so the expected bytes are built from a copy with that
  // slot set.
  want[ELEV_SLOT_VARTYPE] = 0;
  // Case 0: the copy goes as the part it copies; case 1: both parts.
  ScriptedCase one(&a.peer, {{elevsurf(want, 3, {1, 1}, 5), i32(0)},
                             {info_one(5), named("server name")}});
  // The creation is accepted, but the question about part 6 is answered with -1. The part is kept
  // as an empty one, which is what its name, the log and the newest parts check below.
  ScriptedCase two(&b.peer, {{elevsurf(want, 8, {3, 2}, 6), i32(0)}, {info_one(6), i32(-1)}});
  const int list[] = {4, 1, 3, 2};
  // Case 1 is made current so that the check after the call shows it is restored and not just left
  // at the first or the last case visited.
  Case_num = 1;
  EXPECT_EQ(elevated_surface(4, list, attr_, 0, nullptr), 1);
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(two.finish(), "");
  EXPECT_EQ(Case_num, 1);
  // The range is asked for both parts in one go, the empty part 6 is not loaded, and the screen is
  // redrawn once for the whole creation.
  EXPECT_EQ(log_, (std::vector<std::string>{"minmax 5 6", "load 5", "results 5", "redraw"}));
  EXPECT_STREQ(part_by_number(5)->name, "Elevated surface");
  EXPECT_STREQ(part_by_number(6)->name, "Elevated surface - empty");
  EXPECT_EQ(children(5), (std::vector<int>{4, 1})) << "the copy stays a parent";
  EXPECT_EQ(children(6), (std::vector<int>{3, 2}));
  // Parents all in frame 3 give frame 3; mixed frames keep the settings' 2.
  EXPECT_EQ(part_by_number(5)->attributes[SLOT_FRAME], 3.0f);
  // The parents are in frames 0 and 3, so neither of them wins.
  EXPECT_EQ(part_by_number(6)->attributes[SLOT_FRAME], 2.0f);
  for (int n : {5, 6}) {
    EXPECT_EQ(part_by_number(n)->type, PART_ELEVATED);
    EXPECT_EQ(part_by_number(n)->attributes[ELEV_SLOT_SCALE], 0.5f);
  }
  int newest = 0, numbers[4], positions[4];
  newest_created_parts(&newest, numbers, positions, 0);
  // The empty surface counts as newly created as well.
  EXPECT_EQ(newest, 2);
}

// The result is -1 as soon as one case fails, yet the surface already made for case 0 stays, so a
// caller cannot read -1 as "nothing was made".
TEST_F(SurfacesWire, ARefusalInALaterCaseKeepsAndShowsTheEarlierPart) {
  CaseLink &a = connect_case(0);
  CaseLink &b = connect_case(1);
  part(1, 0, "p1");
  part(2, 1, "p2");
  float want[PART_ATTR_SLOTS];
  memcpy(want, attr_, sizeof want);
  want[ELEV_SLOT_VARTYPE] = 0;
  ScriptedCase one(&a.peer, {{elevsurf(want, 3, {1}, 3), i32(0)}, {info_one(3), named("x")}});
  ScriptedCase two(&b.peer, {{elevsurf(want, 8, {2}, 4), i32(-1)}});
  const int list[] = {1, 2};
  EXPECT_EQ(elevated_surface(2, list, attr_, 0, "mine"), -1);
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(two.finish(), "");
  // The caller's name wins over the "x" sent by the server.
  EXPECT_STREQ(part_by_number(3)->name, "mine");
  EXPECT_EQ(part_by_number(4), nullptr);
  // Only the part that succeeded goes through the closing steps, and these still run although the
  // call as a whole fails.
  EXPECT_EQ(log_, (std::vector<std::string>{"minmax 3", "load 3", "results 3", "redraw"}));
  // Nothing selected, or a variable the table lacks: nothing is sent.
  EXPECT_EQ(elevated_surface(0, list, attr_, 0, nullptr), -1);
  attr_[ELEV_SLOT_VARIABLE] = 99;
  // The output is captured only to keep it out of the test log; its wording is not checked.
  testing::internal::CaptureStdout();
  EXPECT_EQ(elevated_surface(1, list, attr_, 0, nullptr), -1);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(a.peer.quiet(50));
}

// The part is handed over by its index in the part table, but the server must be given its number,
// 2, and the id 8 that case 1 uses for the variable.
TEST_F(SurfacesWire, ChangingSendsThePartsOwnNumberInsideADependencyPass) {
  CaseLink &b = connect_case(1);
  part(1, 1, "p1");
  Part_rec *e = part(2, 1, "elev", 0, PART_ELEVATED);
  memcpy(e->attributes, attr_, sizeof attr_);
  e->attributes[ELEV_SLOT_SURFACE] = 0;
  e->attributes[ELEV_SLOT_SIDEWALL] = 1;
  // The children array has to be given room before the parent is written into it.
  resize_part_array(Part_cross[2], PA_CHILDREN, 1, 0);
  e->children[0] = 1;
  e->children_count = 1;
  float want[PART_ATTR_SLOTS];
  memcpy(want, e->attributes, sizeof want);
  want[ELEV_SLOT_VARTYPE] = 0;
  // A refusal is not looked at.
  ScriptedCase two(&b.peer, {{elevsurf(want, 8, {1}, 2), i32(-1)}});
  EXPECT_EQ(modify_elevated_surface(Part_cross[2]), 1);
  EXPECT_EQ(two.finish(), "");
  EXPECT_EQ(log_, (std::vector<std::string>{"dependency 2", "execute"}));
  // The request went to case 1, and the current case must not have moved with it.
  EXPECT_EQ(Case_num, 0);
  // Changing an inactive surface counts as a success but sends nothing.
  e->attributes[SLOT_ACTIVE] = 0;
  EXPECT_EQ(modify_elevated_surface(Part_cross[2]), 1);
  EXPECT_TRUE(b.peer.quiet(50));
  // The highest valid index is Num_p_loaded - 1, so this one is just out of range.
  EXPECT_EQ(modify_elevated_surface(Num_p_loaded), -1);
}

// The server's answer for the variable's range, and the scale and offset that should follow from
// it.
struct SizeRow {
  float min, max;
  float scale, offset;
};

TEST_F(SurfacesWire, DefaultSizeFollowsTheVariablesRangeAndTheModel) {
  CaseLink &a = connect_case(0);
  Part_rec *m = part(1, 0, "model");
  m->attributes[SLOT_ELT_REP] = ELT_REP_FULL;
  // The longest side of the box is 10. The expected scales divide it by five times the largest
  // value: a maximum of 3 gives 10 / 15, and a maximum of 4 gives 10 / 20.
  m->xmin = 0, m->xmax = 10, m->ymin = 0, m->ymax = 4, m->zmin = -1, m->zmax = 1;
  const SizeRow rows[] = {
      {-2, 3, 10.0f / 15, 2},  // the minimum -2 lifts by 2
      {1, 4, 10.0f / 20, 0},   // all positive: no offset
      {0, 0, 1, 0},            // 0 everywhere: the scale stays 1
  };
  for (const SizeRow &r : rows) {
    ScriptedCase one(&a.peer, {{str("sminm") + i32(3), f32(r.min) + f32(r.max)}});
    // Both start at -1, which no row expects, so a value the call fails to set shows up.
    float scale = -1, offset = -1;
    default_elev_surf_size(5, 0, 0, 0, &scale, &offset);
    EXPECT_EQ(one.finish(), "");
    EXPECT_FLOAT_EQ(scale, r.scale) << r.min;
    EXPECT_EQ(offset, r.offset) << r.min;
    // A minimum of 0 with its sign turned would be negative zero, which compares equal to 0, so
    // the sign bit is tested on its own.
    EXPECT_FALSE(std::signbit(offset));
  }
}

// ---- developed surfaces ---------------------------------------------------------------


class DevsurfWire : public SurfacesWire {
 protected:
  void SetUp() override {
    SurfacesWire::SetUp();
    // The tests count viewports and look at single bits of the visibility masks, so each must
    // start from the same layout.
    vptest::fresh_viewports();
    // Loading gives the new part a flat square.
    Derived_road_calls.load_many_parts = [](const int *v, int n) {
      road_note("load", n, v);
      set_mesh(Part_cross[v[0]], {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {});
      return 1;
    };
  }
  // The screen and the redraw hook are global and outlive the test; one test below replaces the
  // hook with its own.
  void TearDown() override {
    screen_install(nullptr);
    Devsurf_seam_redraw = viewports_display_all;
    SurfacesWire::TearDown();
  }
  // A cylinder clip part number n of case 0 round axis.
  Part_rec *cylinder_clip(int n, float ax, float ay, float az) {
    Part_rec *c = part(n, 0, "cylinder clip", 0, PART_CLIP);
    c->attributes[CLIP_SLOT_KIND] = CLIP_TOOL_CYLINDER;
    // Seven values go into the slots from SLOT_TOOL_P1 on in a single copy: the point (1, 2, 3),
    // the axis as given and one last number. This relies on those slots lying next to each other.
    const float t[7] = {1, 2, 3, ax, ay, az, 0.5f};
    memcpy(&c->attributes[SLOT_TOOL_P1], t, sizeof t);
    // Bit 0 alone is set, so the clip starts out in the first viewport only.
    c->attributes[SLOT_VIEWPORT_VIS] = 1;
    return c;
  }
  // The visibility is a set of bits kept in a float slot, one bit per viewport, and has to be made
  // an integer before bits can be tested.
  static int mask(int n) { return our_rint(part_by_number(n)->attributes[SLOT_VIEWPORT_VIS]); }
};

TEST_F(DevsurfWire, DefaultsFromACylinderClipGoOutAndThePartGetsAViewportOfItsOwn) {
  CaseLink &a = connect_case(0);
  // The axis is given with length 2 on purpose: the defaults must bring it to length 1.
  cylinder_clip(1, 0, 0, 2);
  float s[PART_ATTR_SLOTS];
  memcpy(s, part_type_defaults(PART_DEVELOPED), sizeof s);
  // Three values each are written from slots 63, 66 and 69 on: the origin, the axis and the seam.
  default_dev_surf(1, &s[63], &s[66], &s[69]);
  const float want_origin[3] = {1, 2, 3}, want_axis[3] = {0, 0, 1}, want_seam[3] = {1, 0, 0};
  // Comparing the 12 bytes of three floats is stricter than comparing values, since 0 and negative
  // zero differ in their bytes and would differ on the wire as well.
  EXPECT_EQ(memcmp(&s[63], want_origin, 12), 0);
  EXPECT_EQ(memcmp(&s[66], want_axis, 12), 0);
  EXPECT_EQ(memcmp(&s[69], want_seam, 12), 0) << "no negative zero";
  ScriptedCase one(&a.peer, {{devsurf(s, 2, 1), i32(0)}, {info_one(2), named("dev")}});
  // The third argument is 0 for a creation, and that is what earns the part a viewport of its own.
  ASSERT_EQ(developed_surface(1, s, 0, nullptr), 1);
  EXPECT_EQ(one.finish(), "");
  const Part_rec *d = part_by_number(2);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->name, "Developed surface");
  EXPECT_EQ(d->type, PART_DEVELOPED);
  ASSERT_EQ(Num_active_viewports, 2);
  // The 3 keeps the bits of the two viewports in use. Bit 1 must be set and bit 0 clear, so the
  // new surface is gone from the first viewport.
  EXPECT_EQ(mask(2) & 3, 1 << 1) << "in the new viewport only";
  EXPECT_EQ(mask(1) & (1 << 1), 0) << "the clip stays out of it";
  EXPECT_EQ(log_, (std::vector<std::string>{"minmax 2", "load 2", "results 2", "redraw"}));
}

// The counterpart of the flat square: the new viewport is still made, but it must not be switched
// to two dimensions.
TEST_F(DevsurfWire, ASurfaceThatIsNotFlatStaysInItsOwnThreeDimensionalViewport) {
  CaseLink &a = connect_case(0);
  cylinder_clip(1, 0, 0, 1);
  Derived_road_calls.load_many_parts = [](const int *v, int n) {
    road_note("load", n, v);
    // The fourth corner is lifted to z = 1, which takes it out of the plane of the other three.
    set_mesh(Part_cross[v[0]], {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1}, {});
    return 1;
  };
  float s[PART_ATTR_SLOTS];
  memcpy(s, part_type_defaults(PART_DEVELOPED), sizeof s);
  ScriptedCase one(&a.peer, {{devsurf(s, 2, 1), i32(0)}, {info_one(2), named("dev")}});
  ASSERT_EQ(developed_surface(1, s, 0, nullptr), 1);
  EXPECT_EQ(one.finish(), "");
  ASSERT_EQ(Num_active_viewports, 2);
  EXPECT_EQ(Viewports[1].two_d, 0);
  EXPECT_EQ(mask(2) & 3, 1 << 1);
}

TEST_F(DevsurfWire, ACopyIsDevelopedAsItsSourceAndFailuresMakeNoPart) {
  CaseLink &a = connect_case(0);
  cylinder_clip(1, 1, 0, 0);
  Part_rec *copy = cylinder_clip(2, 1, 0, 0);
  copy->copy_of = 1;
  // Only the copy is moved to frame 4, so the frame and the parent of the result can be traced to
  // different parts.
  copy->attributes[SLOT_FRAME] = 4;
  float s[PART_ATTR_SLOTS];
  memcpy(s, part_type_defaults(PART_DEVELOPED), sizeof s);
  default_dev_surf(2, &s[63], &s[66], &s[69]);
  // The axis is x here, and the default seam across it is -y.
  const float want_seam[3] = {0, -1, 0};
  EXPECT_EQ(memcmp(&s[69], want_seam, 12), 0);
  // Part 3 is accepted but reported empty, and the next attempt, with number 4, is refused. In
  // both requests the parent is 1, the source, although part 2 was given.
  ScriptedCase one(&a.peer, {{devsurf(s, 3, 1), i32(0)},
                             {info_one(3), i32(-1)},
                             {devsurf(s, 4, 1), i32(-1)}});
  // Not on creation (index 1): no viewport of its own.
  ASSERT_EQ(developed_surface(2, s, 1, "given"), 1);
  const Part_rec *d = part_by_number(3);
  EXPECT_STREQ(d->name, "given");
  EXPECT_EQ(std::vector<int>(d->children, d->children + d->children_count), std::vector<int>{1});
  EXPECT_EQ(d->attributes[SLOT_FRAME], 4.0f) << "the frame of the copy itself";
  EXPECT_EQ(Num_active_viewports, 1);
  EXPECT_TRUE(log_.empty()) << "an empty part is neither loaded nor drawn";
  testing::internal::CaptureStdout();
  EXPECT_EQ(developed_surface(2, s, 0, nullptr), -1);
  // Part 77 does not exist, so this call fails with its own message before anything reaches the
  // server.
  EXPECT_EQ(developed_surface(77, s, 0, nullptr), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(out, "developed_surface(): Developed surface update error.\n"
                 "wrong case number in developed surface!\n");
  EXPECT_EQ(part_by_number(4), nullptr);
}

// With the number table full the call must fail before it sends anything or adds a record.
TEST_F(DevsurfWire, NoPartNumberLeftIsAFailure) {
  CaseLink &a = connect_case(0);
  cylinder_clip(1, 0, 0, 1);
  // Every other number taken (as records of part 1 stand for them).
  for (int n = 2; n < MAX_PART_NUMBER; n++) Part_cross[n] = Part_cross[1];
  float s[PART_ATTR_SLOTS];
  memcpy(s, part_type_defaults(PART_DEVELOPED), sizeof s);
  testing::internal::CaptureStdout();
  const int r = developed_surface(1, s, 0, nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  // The borrowed entries are cleared before the checks and the teardown, so that no later code
  // finds part 1 under a whole range of numbers.
  for (int n = 2; n < MAX_PART_NUMBER; n++) Part_cross[n] = -1;
  EXPECT_EQ(r, -1);
  EXPECT_EQ(out, "developed_surface(): Can't get a new part number... sorry!\n");
  EXPECT_TRUE(a.peer.quiet(50));
  EXPECT_EQ(Num_p_loaded, 1);
}

TEST_F(DevsurfWire, ChangingSendsItsOwnSlotsAndFirstParent) {
  CaseLink &a = connect_case(0);
  cylinder_clip(1, 0, 0, 1);
  Part_rec *d = part(2, 0, "dev", 0, PART_DEVELOPED);
  memcpy(d->attributes, part_type_defaults(PART_DEVELOPED), sizeof attr_);
  d->attributes[SLOT_ACTIVE] = 1;
  // The value is set on the part itself, and the expected bytes are built from the part's slots.
  d->attributes[DEV_SLOT_PROJECTION] = 4;
  resize_part_array(Part_cross[2], PA_CHILDREN, 1, 0);
  d->children[0] = 1;
  d->children_count = 1;
  ScriptedCase one(&a.peer, {{devsurf(d->attributes, 2, 1), i32(0)}});
  EXPECT_EQ(modify_developed_surface(Part_cross[2]), 1);
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(log_, (std::vector<std::string>{"dependency 2", "execute"}));
  // As with elevated surfaces, an inactive part is passed over and still counts as a success.
  d->attributes[SLOT_ACTIVE] = 0;
  EXPECT_EQ(modify_developed_surface(Part_cross[2]), 1);
  EXPECT_TRUE(a.peer.quiet(50));
}

// An axis and a seam as given, and the seam expected after it has been prepared.
struct SeamRow {
  float axis[3], seam[3];
  float want[3];
};

// Holds the display mode seen at the moment of a redraw; -1 means that no redraw took place.
int Seam_seen = -1;

TEST_F(DevsurfWire, TheSeamIsMadeUnitAndAcrossTheAxisThenTurned) {
  // Seam_Display is back at 0 once the call returns, so the mode can only be caught from inside
  // the redraw.
  Devsurf_seam_redraw = [] { Seam_seen = Seam_Display; };
  // The part of the seam along the axis is removed and the rest brought to length 1: (1, 0, 1)
  // about z becomes (1, 0, 0), and (0, 2, 0) becomes (0, 1, 0) although the axis has length 3. A
  // seam of zeros is replaced by a default across the axis.
  const SeamRow rows[] = {
      {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}},
      {{0, 0, 3}, {0, 2, 0}, {0, 1, 0}},
  };
  for (const SeamRow &r : rows) {
    // The call writes the prepared seam back into its arguments, so it works on copies and the row
    // stays as it was.
    float o[3] = {0, 0, 0}, x[3], s[3];
    memcpy(x, r.axis, sizeof x);
    memcpy(s, r.seam, sizeof s);
    Seam_seen = -1;
    initialize_show_seam_line(o, x, s, -1);
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(s[k], r.want[k], 1e-6f) << k;
      EXPECT_NEAR(Seam_current_vector[k], r.want[k], 1e-6f) << k;
    }
    EXPECT_EQ(Seam_seen, 5) << "no parent: the plain seam curve";
    EXPECT_EQ(Seam_Display, 0);
  }
  // A seam along the axis cannot be made: nothing kept or shown.
  float o[3] = {0, 0, 0}, x[3] = {0, 0, 1}, s[3] = {0, 0, 2};
  Seam_seen = -1;
  testing::internal::CaptureStdout();
  initialize_show_seam_line(o, x, s, -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nERROR: Zero Seam Vector !!!\n\n");
  EXPECT_EQ(Seam_seen, -1);

  // On a sphere clip the seam turns about the clip's axis from the
  // midpoint of its third and fourth points.
  Part_rec *sphere = cylinder_clip(1, 0, 0, 1);
  sphere->attributes[CLIP_SLOT_KIND] = CLIP_TOOL_SPHERE;
  const float p3[3] = {0, 0, 2}, p4[3] = {0, 0, 4};
  memcpy(&sphere->attributes[SLOT_TOOL_P3], p3, sizeof p3);
  memcpy(&sphere->attributes[CLIP_SLOT_P4], p4, sizeof p4);
  // The origin and the axis are deliberately wrong for this clip: the axis passed in lies along
  // the seam. The results below can only come from the clip's own values.
  float so[3] = {9, 9, 9}, sx[3] = {1, 0, 0}, ss[3] = {1, 0, 0};
  initialize_show_seam_line(so, sx, ss, 1);
  // A sphere parent is shown in mode 2, where the calls without a parent gave 5.
  EXPECT_EQ(Seam_seen, 2);
  show_the_seam_line(so, sx, ss, 1, 90);
  // The third and fourth points lie at z = 2 and z = 4, so their midpoint is (0, 0, 3). A turn of
  // 90 about the clip's z axis then takes the seam from x to y.
  const float want_origin[3] = {0, 0, 3};
  for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(so[k], want_origin[k]);
  EXPECT_NEAR(ss[0], 0, 1e-6f);
  EXPECT_NEAR(ss[1], 1, 1e-6f);
  EXPECT_NEAR(ss[2], 0, 1e-6f);
}

}  // namespace
