// The clip quick panel's logic without a display: the domain and plane-type
// rules, a shown part's interactive and copy rules, the edits that reach
// the clip defaults or the selected clip part (and the ones that store
// nothing), the "Use Tool" change with and without a clip part selected,
// the refusals, and the tool positions written with the revolution
// profile in the slots the clip engine reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/screen.h"
#include "derived/clip.h"
#include "derived/clip_interactive.h"
#include "derived/clip_panel.h"
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "model/realtime.h"
#include "model/tools.h"
#include "parts/attribute.h"
#include "parts/modatr.h"
#include "parts/part_apply.h"
#include "record_capture.h"
#include "road_fixture.h"
#include "test_frame.h"

namespace {

using namespace qtest;

// The parts that main_list reports as selected. An empty vector stands for no selection.
std::vector<int> Selection;
std::vector<std::string> Errors;
std::vector<int> Rebuilt;

// Stands in for the part selection whatever code is asked for. It returns 1 with a freshly
// allocated array that it does not keep, or 0 with a zero count and null pointers.
int main_list(int, int *count, int **internal, int **numbers) {
  *count = (int)Selection.size();
  *internal = nullptr;
  *numbers = nullptr;
  // The outputs are already set at this point, so a caller that ignores the return value still
  // sees an empty list.
  if (Selection.empty()) return 0;
  *numbers = (int *)malloc(sizeof(int) * Selection.size());
  memcpy(*numbers, Selection.data(), sizeof(int) * Selection.size());
  return 1;
}
// Drops the seven characters of "ERROR: " when they are there, so that the tests can compare the
// bare message.
int capture_error(const char *text, int) {
  Errors.push_back(strncmp(text, "ERROR: ", 7) == 0 ? text + 7 : text);
  return 1;
}

class ClipPanel : public DerivedRoadTest {
 protected:
  // Each global that the tests replace or edit is copied first: the selection function, the
  // rebuild hooks, the clip defaults and the flags of the shown tools. TearDown writes the copies
  // back, so a new test that changes another global has to add it in both places.
  void SetUp() override {
    DerivedRoadTest::SetUp();
    keep_selection_ = part_selected_parts_windep;
    part_selected_parts_windep = main_list;
    keep_modatr_ = Modatr_calls;
    Modatr_calls.modify_clip_part = [](int n) { Rebuilt.push_back(n); };
    // Only the error entry is filled. The record is a member because its address is installed, so
    // it has to live until TearDown uninstalls it.
    screen_ = Screen_ops{};
    screen_.error = capture_error;
    screen_install(&screen_);
    memcpy(defaults_, part_type_defaults(PART_CLIP), sizeof defaults_);
    Selection.clear(), Errors.clear(), Rebuilt.clear();
    // A change left pending by one test would otherwise be applied together with the first edit of
    // the next.
    part_mod_clear();
    end_realtime_clips();
    for (auto &c : Clip_interactive_controls) c = Clip_interactive_controls_rec{};
    Clip_interactive_controls[0].built = 1;
    Clip_interactive_controls[0].toggle_sensitive = 1;
    part(1, 0, "block");
    // The order matters, since TearDown restores the three flags by their index in this vector.
    tools_shown_ = {Lineon, Planon, Curve_clip_tool};
  }
  void TearDown() override {
    Lineon = tools_shown_[0], Planon = tools_shown_[1], Curve_clip_tool = tools_shown_[2];
    end_realtime_clips();
    memcpy(part_type_defaults(PART_CLIP), defaults_, sizeof defaults_);
    part_selected_parts_windep = keep_selection_;
    Modatr_calls = keep_modatr_;
    screen_install(nullptr);
    part_mod_clear();
    DerivedRoadTest::TearDown();
  }
  // A clip part of kind with domain.
  Part_rec *clip_part(int n, int kind, int domain) {
    Part_rec *c = part(n, 0, "clip", 0, PART_CLIP);
    c->attributes[CLIP_SLOT_KIND] = (float)kind;
    c->attributes[CLIP_SLOT_DOMAIN] = (float)domain;
    c->attributes[CLIP_SLOT_AXIS] = 0;
    // The value 2 is the low end of the X range set on the next line, so the clip starts inside
    // its range.
    c->attributes[CLIP_SLOT_VALUE] = 2;
    for (int s = 72; s <= 77; s++) c->attributes[s] = (float)(s - 70);  // X 2..3, Y 4..5, Z 6..7
    return c;
  }
  // Reads the live defaults on each call, so a value taken before an edit can be compared with one
  // taken after it.
  static float def(int slot) { return part_type_defaults(PART_CLIP)[slot]; }
  // Puts text in a panel field as if it were typed, without running any change function. The test
  // then calls the change function, which reads the field.
  static void type(int field, int index, const char *text) { Clip_panel.text[field][index] = text; }

  float defaults_[PART_ATTR_SLOTS];
  int (*keep_selection_)(int, int *, int **, int **) = nullptr;
  Modatr_hooks keep_modatr_;
  Screen_ops screen_;
  std::vector<int> tools_shown_;
};

TEST_F(ClipPanel, TheDomainMenuOffersWhatTheKindAllows) {
  // Each row gives the domain shown beforehand, the sensitivity expected for the four domain rows,
  // and the domain chosen in the end. A shown domain stays if the kind allows it and is replaced
  // if not. The box does not allow 0 and moves to 1; a plane part shown with 3 falls back to 0,
  // while the plane defaults keep 3.
  const struct {
    int kind, defaults, shown;
    int rows[4];
    int chosen;
  } cases[] = {
      {CLIP_TOOL_XYZ_BOX, 0, 0, {0, 1, 1, 0}, 1},  // a clip part shown: no in/out
      {CLIP_TOOL_XYZ_BOX, 1, 0, {0, 1, 1, 1}, 1},
      {CLIP_TOOL_PLANE, 0, 3, {1, 1, 1, 0}, 0},
      {CLIP_TOOL_PLANE, 1, 3, {1, 1, 1, 1}, 3},
      {CLIP_TOOL_LINE, 1, 2, {1, 0, 0, 0}, 0},
      {CLIP_TOOL_IJK, 0, 1, {1, 0, 0, 0}, 0},
      {CLIP_TOOL_CONE, 0, 2, {1, 1, 1, 0}, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " defaults " << c.defaults);
    // The menu has to hold the old domain before the call, because the function decides between
    // keeping and replacing it.
    Clip_panel.menu[CLIPP_M_DOMAIN] = c.shown;
    intrclip_domain_sens(c.kind, c.defaults);
    for (int d = 0; d < 4; d++) EXPECT_EQ(Clip_panel.sensitive[CLIPP_S_DOMAIN_ROW + d], c.rows[d]) << d;
    EXPECT_EQ(Clip_panel.menu[CLIPP_M_DOMAIN], c.chosen);
  }
}

TEST_F(ClipPanel, AnInsideGridPlaneGreysTheToggleAndForcesFiniteExtents) {
  Part_rec *c = clip_part(5, CLIP_TOOL_PLANE, 1);
  c->attributes[CLIP_SLOT_PLANE_TYPE] = 1;
  c->attributes[CLIP_SLOT_FINITE] = 0;
  c->attributes[CLIP_SLOT_GRID_X] = 4;
  const int list[] = {5};
  intrclip_show_parts(1, list);
  EXPECT_EQ(Clip_panel.menu[CLIPP_M_TYPE], CLIP_TOOL_PLANE);
  EXPECT_EQ(Clip_panel.form, CLIP_TOOL_PLANE);
  EXPECT_EQ(Clip_panel.showing_defaults, 0);
  // The plane is a kind that could be interactive, but domain 1 rules it out, so the toggle is
  // greyed.
  EXPECT_EQ(Clip_interactive_controls[0].toggle_sensitive, 0);
  EXPECT_EQ(Clip_panel.sensitive[CLIPP_S_LOCATION], 1);
  EXPECT_EQ(Clip_panel.menu[CLIPP_M_DOMAIN], 1);
  EXPECT_EQ(Clip_panel.sensitive[CLIPP_S_DOMAIN_ROW + 3], 0) << "no in/out for a part";
  // The part itself stores 0 for finite, yet the menu shows 1. The grid type overrides the stored
  // extent, and the menu is greyed so that it cannot be set back.
  EXPECT_EQ(Clip_panel.menu[CLIPP_M_PLANE_EXT], 1);
  EXPECT_EQ(Clip_panel.sensitive[CLIPP_S_EXTENT], 0);
  EXPECT_EQ(Clip_panel.sensitive[CLIPP_S_GRID], 1);
  EXPECT_EQ(Clip_panel.text[CLIPP_GRID][0], "4");
  // A mesh plane the other way round.
  intrclip_planetype_sens(0);
  EXPECT_EQ(Clip_panel.sensitive[CLIPP_S_EXTENT], 1);
  EXPECT_EQ(Clip_panel.sensitive[CLIPP_S_GRID], 0);
  // A model part among the listed shows the defaults.
  const int mixed[] = {5, 1};
  // Part 5 is a clip and part 1 is not. One part of another type in the list is enough to switch
  // the panel to the defaults.
  intrclip_show_parts(2, mixed);
  EXPECT_EQ(Clip_panel.showing_defaults, 1);
}

TEST_F(ClipPanel, ACopyGreysThePanelAndEndsTheInteractiveClip) {
  clip_part(5, CLIP_TOOL_XYZ, 0);
  Part_rec *copy = clip_part(6, CLIP_TOOL_XYZ, 0);
  copy->copy_of = 5;
  const int five[] = {5}, six[] = {6};
  // The interactive change asks the selection function for its part, while intrclip_show_parts
  // takes its list as an argument. Both have to name part 5 here.
  Selection = {5};
  intrclip_interactive_chng(1);
  ASSERT_EQ(Do_realtime_clips, CLIP_TOOL_XYZ);
  EXPECT_EQ(Clip_interactive_controls[0].toggle, 1);
  // Shown again (a refresh after a release) it stays on.
  intrclip_show_parts(1, five);
  // Showing the same part again must not count as a new selection, or each refresh would end the
  // clip that the user is dragging.
  EXPECT_EQ(Do_realtime_clips, CLIP_TOOL_XYZ);
  EXPECT_EQ(Clip_panel.text[CLIPP_XYZ_RANGE][1], "3.0000e+00");
  intrclip_show_parts(1, six);
  EXPECT_EQ(Clip_panel.sensitive[CLIPP_S_PANEL], 0);
  EXPECT_EQ(Clip_interactive_controls[0].toggle, 0);
  EXPECT_EQ(Do_realtime_clips, -1);
  intrclip_show_parts(1, five);
  // The greying belongs to the part shown and not to the panel, so going back to part 5 lifts it.
  EXPECT_EQ(Clip_panel.sensitive[CLIPP_S_PANEL], 1);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ClipPanel, EditsWithNothingSelectedChangeTheDefaults) {
  // The kind in this menu goes along with each edit, which is why the plane kind reaches the
  // defaults further down.
  Clip_panel.menu[CLIPP_M_TYPE] = CLIP_TOOL_PLANE;
  const float x = def(CLIP_SLOT_GRID_X);
  // One grid field empty: only the kind is pending, nothing is applied.
  type(CLIPP_GRID, 0, "7");
  // A blank counts as an empty field and not as a bad number. It holds the change back without an
  // error.
  type(CLIPP_GRID, 1, " ");
  intrclip_planegridxy_chng();
  EXPECT_EQ(def(CLIP_SLOT_GRID_X), x);
  EXPECT_EQ(Part_modchng_flags[CLIP_SLOT_GRID_X], 0);
  // The kind stays flagged while the grid pair is incomplete, and it is applied together with the
  // pair once both fields can be read.
  EXPECT_EQ(Part_modchng_flags[CLIP_SLOT_KIND], 1);
  // A field that is not a number refuses the change whole.
  type(CLIPP_GRID, 1, "9abc");
  intrclip_planegridxy_chng();
  EXPECT_EQ(def(CLIP_SLOT_GRID_X), x);
  // The list is compared whole, so this also shows that the blank field before it reported
  // nothing.
  EXPECT_EQ(Errors, (std::vector<std::string>{"Value: \"9abc\" is not a number."}));
  Errors.clear();
  type(CLIPP_GRID, 1, "9");
  intrclip_planegridxy_chng();
  EXPECT_EQ(def(CLIP_SLOT_GRID_X), 7.0f);
  EXPECT_EQ(def(CLIP_SLOT_GRID_Y), 9.0f);
  EXPECT_EQ(def(CLIP_SLOT_KIND), (float)CLIP_TOOL_PLANE);
  // A successful apply leaves no flag set. One that stayed would send its slot again with the next
  // edit.
  for (int s = 0; s < PART_ATTR_SLOTS; s++) ASSERT_EQ(Part_modchng_flags[s], 0) << s;
  // Grid also makes the plane finite.
  part_type_defaults(PART_CLIP)[CLIP_SLOT_FINITE] = 0;
  // The finite slot was cleared just before, so the 1 found there below can only come from
  // choosing Grid.
  intrclip_planetype_chng(1);
  EXPECT_EQ(def(CLIP_SLOT_PLANE_TYPE), 1.0f);
  EXPECT_EQ(def(CLIP_SLOT_FINITE), 1.0f);
  EXPECT_EQ(Clip_panel.sensitive[CLIPP_S_EXTENT], 0);
  // A count the clip check refuses is not stored.
  type(CLIPP_GRID, 0, "1");
  // The other field still holds a valid 9. The pair is refused because of the 1, and the default
  // keeps its 7.
  intrclip_planegridxy_chng();
  EXPECT_EQ(def(CLIP_SLOT_GRID_X), 7.0f);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Illegal # of grid points in x direction, minimum of 2.");
  // The refused count must not travel with the box edits that follow, so whatever is pending is
  // dropped.
  part_mod_clear();
  // The box's toggles and corners.
  Clip_panel.menu[CLIPP_M_TYPE] = CLIP_TOOL_XYZ_BOX;
  intrclip_boxtggl_chng(104, 1);
  EXPECT_EQ(def(104), 1.0f);
  for (int k = 0; k < 6; k++) type(CLIPP_BOX, k, std::to_string(k + 1).c_str());
  // The slot passed is the fourth of the six corner values, yet all six fields are read and
  // stored. Fields 1 to 6 land in slots 63 to 68.
  intrclip_boxtext_chng(66);
  for (int k = 0; k < 6; k++) EXPECT_EQ(def(63 + k), (float)(k + 1)) << k;
}

TEST_F(ClipPanel, EditsReachTheSelectedClipAndTheXyzRangeFollowsTheAxis) {
  clip_part(5, CLIP_TOOL_XYZ, 0);
  Selection = {5};
  const int five[] = {5};
  intrclip_show_parts(1, five);
  ASSERT_EQ(Clip_panel.menu[CLIPP_M_TYPE], CLIP_TOOL_XYZ);
  type(CLIPP_XYZ_VALUE, 0, "2.5");
  const std::string lines = recorded_lines([] { intrclip_xyztext_chng(CLIP_SLOT_VALUE); });
  EXPECT_EQ(part_by_number(5)->attributes[CLIP_SLOT_VALUE], 2.5f);
  EXPECT_EQ(Rebuilt, (std::vector<int>{5}));
  // The selection is recorded ahead of the value, so the recorded lines name the part that the
  // value belongs to.
  EXPECT_NE(lines.find("part: select_begin\n 5\npart: select_end\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("clip: value 2.5"), std::string::npos) << lines;
  // Y chosen: the range fields show Y's range, and Return stores them as Y's.
  intrclip_xyzslice_chng(1);
  EXPECT_EQ(part_by_number(5)->attributes[CLIP_SLOT_AXIS], 1.0f);
  EXPECT_EQ(Clip_panel.text[CLIPP_XYZ_RANGE][0], "4.0000e+00");
  EXPECT_EQ(Clip_panel.text[CLIPP_XYZ_RANGE][1], "5.0000e+00");
  type(CLIPP_XYZ_RANGE, 1, "8");
  // Slot 72 only says that the range was edited; the axis shown decides where it is stored. The
  // untouched low field goes along, so slot 74 gets 4 again and slot 75 gets 8, while the X
  // maximum in slot 73 keeps its 3.
  intrclip_xyztext_chng(72);
  EXPECT_EQ(part_by_number(5)->attributes[74], 4.0f);
  EXPECT_EQ(part_by_number(5)->attributes[75], 8.0f);
  EXPECT_EQ(part_by_number(5)->attributes[73], 3.0f);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ClipPanel, UseToolAppliesToTheDefaultsOnlyWithoutAClipSelected) {
  clip_part(5, CLIP_TOOL_PLANE, 0);
  const float kind = def(CLIP_SLOT_KIND);
  // A clip part selected: the box is only shown, with Inside for Intersect.
  Selection = {5};
  // Intersect is shown although the box does not offer it, so the change of tool has to pick
  // another domain.
  Clip_panel.menu[CLIPP_M_DOMAIN] = 0;
  intrclip_type_chngdefault(CLIP_TOOL_XYZ_BOX);
  EXPECT_EQ(Clip_panel.menu[CLIPP_M_TYPE], CLIP_TOOL_XYZ_BOX);
  EXPECT_EQ(Clip_panel.form, CLIP_TOOL_XYZ_BOX);
  EXPECT_EQ(Clip_panel.menu[CLIPP_M_DOMAIN], 1);
  // With a clip part selected this call changes only what the panel shows: the defaults, the part
  // and the rebuild list all stay as they were.
  EXPECT_EQ(def(CLIP_SLOT_KIND), kind);
  EXPECT_EQ(part_by_number(5)->attributes[CLIP_SLOT_KIND], (float)CLIP_TOOL_PLANE);
  EXPECT_TRUE(Rebuilt.empty());
  // Apply Tool Change takes the kind and the domain shown.
  intrclip_type_chng(CLIP_TOOL_XYZ_BOX);
  EXPECT_EQ(part_by_number(5)->attributes[CLIP_SLOT_KIND], (float)CLIP_TOOL_XYZ_BOX);
  EXPECT_EQ(part_by_number(5)->attributes[CLIP_SLOT_DOMAIN], 1.0f);
  // A model part selected: the defaults take the line and its tool.
  Selection = {1};
  float cursor[3], line[6], plane[9], coef[4];
  // The line tool is read before the change, which gives the end points that the defaults must
  // take over.
  getfdbk(0, cursor, line, plane, coef);
  intrclip_type_chngdefault(CLIP_TOOL_LINE);
  EXPECT_EQ(def(CLIP_SLOT_KIND), (float)CLIP_TOOL_LINE);
  for (int k = 0; k < 6; k++) EXPECT_EQ(def(63 + k), line[k]) << k;
  EXPECT_EQ(Clip_panel.showing_defaults, 1);
  EXPECT_EQ(Clip_panel.form, CLIP_TOOL_LINE);
  EXPECT_EQ(Clip_panel.menu[CLIPP_M_DOMAIN], 0);
  EXPECT_EQ(Lineon, 1);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ClipPanel, ApplyToolChangeTakesTheToolInTheFrameOfTheClip) {
  ensure_frame_zero();
  // Frame 1 keeps the global axis directions and is moved by 10 along X, so the two sets of
  // coordinates differ only in X.
  const float origin[3] = {10, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  Test_frame frame(1, origin, x, y);
  Part_rec *c = clip_part(5, CLIP_TOOL_PLANE, 0);
  c->attributes[SLOT_FRAME] = 1;
  Selection = {5};
  Clip_panel.menu[CLIPP_M_DOMAIN] = 0;
  float cursor[3], global[6], local[6], plane[9], coef[4];
  getfdbk(0, cursor, global, plane, coef);
  // The same tool is read twice, once in frame 0 and once in the frame of the clip. The clip has
  // to store the second set.
  getfdbk(1, cursor, local, plane, coef);
  intrclip_type_chng(CLIP_TOOL_LINE);
  EXPECT_EQ(c->attributes[CLIP_SLOT_KIND], (float)CLIP_TOOL_LINE);
  for (int k = 0; k < 6; k++) EXPECT_FLOAT_EQ(c->attributes[63 + k], local[k]) << k;
  // Comparing with the local reading alone would also pass if both readings ignored the frame. The
  // shift of 10 rules that out.
  EXPECT_FLOAT_EQ(c->attributes[63], global[0] - 10);
  EXPECT_TRUE(Errors.empty());
}

// Create reads the Value typed without Enter: one that is not a number
// makes nothing and records nothing.
TEST_F(ClipPanel, CreateRefusesAValueThatIsNotANumber) {
  // The selected part can serve as a parent, so the Value text is the only reason left for a
  // refusal.
  clip_part(5, CLIP_TOOL_XYZ, 0);
  Selection = {5};
  Clip_panel.menu[CLIPP_M_TYPE] = CLIP_TOOL_XYZ;
  // Plain text, not-a-number, a number too large for a double, and an empty field. Here the empty
  // one is an error, unlike in the grid pair, where it only delays the change.
  for (const char *bad : {"abc", "nan", "1e999", ""}) {
    SCOPED_TRACE(bad);
    Errors.clear();
    type(CLIPP_XYZ_VALUE, 0, bad);
    int made = 0;
    const std::string lines = recorded_lines([&] { made = intrclip_create(); });
    EXPECT_EQ(made, -1);
    EXPECT_EQ(lines, "");
    ASSERT_EQ(Errors.size(), 1u);
    // Finding the prefix at position 0 means that the message begins with the field's name; the
    // rest of the message is left open.
    EXPECT_EQ(Errors[0].rfind("Value: ", 0), 0u) << Errors[0];
  }
}

TEST_F(ClipPanel, RefusalsWithNothingSelected) {
  EXPECT_EQ(intrclip_create(), -1);
  Clip_interactive_controls[0].toggle = 1;
  intrclip_interactive_chng(1);
  EXPECT_EQ(Clip_interactive_controls[0].toggle, 0);
  EXPECT_EQ(Do_realtime_clips, -1);
  // One message for each of the two calls, in the order in which they were made.
  EXPECT_EQ(Errors, (std::vector<std::string>{
                        "Please select a part to create with.  This part will be the parent part.",
                        "Must have a Clip part selected."}));
}

TEST_F(ClipPanel, TheRevolutionProfileGoesWhereTheClipReadsIt) {
  float radii[REVTOOL_POINTS] = {1, 2, 3}, dist[REVTOOL_POINTS] = {0, 0.5f, 1}, point[3] = {};
  const float origin[3] = {1, 2, 3}, axis[3] = {0, 0, 1};
  setfdbk_curve_tool(0, origin, axis, 0, radii, dist, 3, point, 0, CLIP_TOOL_REVOLUTION);
  float a[PART_ATTR_SLOTS] = {}, d[PART_ATTR_SLOTS];
  int flags[PART_ATTR_SLOTS] = {};
  intrclip_setup_toolattrs(CLIP_TOOL_REVOLUTION, a, flags);
  // The profile is fetched in two ways, through the panel's function and through the clip
  // defaults. Both have to use the same slots.
  part_clip_defaults(CLIP_TOOL_REVOLUTION, d);
  EXPECT_EQ(a[SLOT_REV_COUNT], 3.0f);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(a[CLIP_SLOT_REV_RADII + k], radii[k]) << k;
    EXPECT_EQ(a[CLIP_SLOT_REV_DIST + k], dist[k]) << k;
    EXPECT_EQ(d[CLIP_SLOT_REV_RADII + k], radii[k]) << k;
    EXPECT_EQ(d[CLIP_SLOT_REV_DIST + k], dist[k]) << k;
    EXPECT_EQ(flags[CLIP_SLOT_REV_DIST + k], 1) << k;
  }
  // Only the slots of the three points in use are flagged, so the fourth stays 0 and would not be
  // sent.
  EXPECT_EQ(flags[CLIP_SLOT_REV_DIST + 3], 0);
  for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(a[63 + k], origin[k]) << k;
  // The kinds without a 3-D tool write nothing; "Tool Location..." opens
  // the Transformation Editor in the kind's mode.
  int none[PART_ATTR_SLOTS] = {};
  // The array still holds the revolution values, so the check rests on the fresh flags, which must
  // all stay 0.
  for (int kind : {CLIP_TOOL_1D_PART, CLIP_TOOL_IJK, CLIP_TOOL_XYZ, CLIP_TOOL_XYZ_BOX})
    intrclip_setup_toolattrs(kind, a, none);
  for (int s = 0; s < PART_ATTR_SLOTS; s++) ASSERT_EQ(none[s], 0) << s;
  // The table is indexed by kind. Kinds 0 to 5 each have a mode of their own, and kinds 6 to 10
  // share mode 0.
  const int modes[11] = {3, 4, 6, 7, 8, 9, 0, 0, 0, 0, 0};
  for (int kind = 0; kind <= 10; kind++) EXPECT_EQ(intrclip_toollocation_mode(kind), modes[kind]) << kind;
}

}  // namespace
