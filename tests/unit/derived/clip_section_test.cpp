// The clip logic behind the detail editor's clip section, with the section
// played by a table of texts, marks and menus: what each kind's fields
// show, the reload for a tool kind, the field groups stored together, the
// changed marks set and cleared, Get and Set Tool Coords against the real
// tools with the "view_transf:" lines they record, the coordinate names of
// the part's frame, and the parent extents' refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../view/viewport_test_screen.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "data/part_create.h"
#include "derived/clip.h"
#include "derived/clip_cmds.h"
#include "derived/clip_interactive.h"
#include "derived/clip_section.h"
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "parts/part_apply.h"
#include "record_capture.h"
#include "road_fixture.h"
#include "test_frame.h"

namespace {

using namespace qtest;

// The section as the logic sees it.
std::map<std::pair<int, int>, std::string> Texts;
// Keyed by group and index like the texts. A menu without rows uses index 0.
std::set<std::pair<int, int>> Marks;
std::map<int, int> Menus, Sensitive;
// The value -1 means that the hook concerned has not been called since SetUp.
int Shown = -1, Rev_n = -1, Rev_max = -1, Rev_slider = -1;
std::vector<std::string> Errors;
// The parts that editor_list reports as selected.
std::vector<int> Editor_selection;
// What the editor_immediate hook answers. At 1 a change counts as applied at once, so no mark is
// left for a later Apply.
int Immediate = 0;

void hook_set_text(int g, int i, const char *t) { Texts[{g, i}] = t; }
// Returns 0 for a field that was never filled, 1 for a number that was read and -1 for one that
// was refused. The made-up name "Field group,index" ends up in the error text, and that is how the
// tests tell which field was refused.
int hook_read_number(int g, int i, const Number_range &range, double *value) {
  auto it = Texts.find({g, i});
  if (it == Texts.end()) return 0;
  const std::string name = "Field " + std::to_string(g) + "," + std::to_string(i);
  return read_number_answer(name.c_str(), it->second.c_str(), range, value) ? 1 : -1;
}
// A negative index means the whole group, so a group of nine fields sets or clears indices 0 to 8.
void hook_mark(int g, int i, int on) {
  const int first = i < 0 ? 0 : i, last = i < 0 ? Clip_group_size[g] - 1 : i;
  for (int k = first; k <= last; k++) {
    if (on) Marks.insert({g, k});
    else Marks.erase({g, k});
  }
}
// The lists have no field group of their own, so their rows go into the text table under the
// negative groups -1 and -2. Distances come before radii in the arguments.
void hook_rev(int n, const float *d, const float *r, int, int maximum, int slider, int) {
  Rev_n = n, Rev_max = maximum, Rev_slider = slider;
  for (int k = 0; k < n; k++) {
    char b[32];
    snprintf(b, sizeof b, "%.4e", d[k]);
    Texts[{-1, k}] = b;  // distance list
    snprintf(b, sizeof b, "%.4e", r[k]);
    Texts[{-2, k}] = b;  // radius list
  }
}
int editor_list(int code, int *count, int **internal, int **numbers) {
  *internal = nullptr;
  *numbers = nullptr;
  *count = (int)Editor_selection.size();
  // Only code 2 gets the selection. Any other code is told that nothing is selected, so logic that
  // asks for the wrong list fails the tests.
  if (code != 2 || Editor_selection.empty()) return 0;
  *numbers = (int *)malloc(sizeof(int) * Editor_selection.size());
  memcpy(*numbers, Editor_selection.data(), sizeof(int) * Editor_selection.size());
  return 1;
}
int capture_error(const char *text, int) {
  const char *prefix = "ERROR: ";
  Errors.push_back(strncmp(text, prefix, 7) == 0 ? text + 7 : text);
  return 1;
}

std::string text(int g, int i) {
  auto it = Texts.find({g, i});
  return it == Texts.end() ? "<none>" : it->second;
}

class ClipSection : public DerivedRoadTest {
 protected:
  // The section is replaced by hooks that write to the tables above, so the logic runs without a
  // display. The working attributes start as a copy of the clip defaults with no flags set, and a
  // flag or mark seen in a test was therefore made by that test.
  void SetUp() override {
    DerivedRoadTest::SetUp();
    vptest::fresh_viewports();
    Texts.clear(), Marks.clear(), Menus.clear(), Sensitive.clear(), Errors.clear();
    Editor_selection.clear();
    Shown = Rev_n = Rev_max = Rev_slider = -1;
    Immediate = 0;
    // The hook record is emptied before it is filled, so no hook from an earlier test stays in
    // place.
    Clip_section_calls = Clip_section_hooks{};
    Clip_section_calls.set_text = hook_set_text;
    Clip_section_calls.read_number = hook_read_number;
    Clip_section_calls.set_menu = [](int g, int v) { Menus[g] = v; };
    Clip_section_calls.mark = hook_mark;
    Clip_section_calls.sensitive = [](int c, int on) { Sensitive[c] = on; };
    Clip_section_calls.show_kind = [](int k) { Shown = k; };
    Clip_section_calls.rev_lists = hook_rev;
    keep_apply_ = Part_apply_windep;
    Part_apply_windep.editor_immediate = [] { return Immediate; };
    keep_selection_ = part_selected_parts_windep;
    part_selected_parts_windep = editor_list;
    screen_ = Screen_ops{};
    screen_.error = capture_error;
    screen_.gl_window = vptest::count_window_reads;
    screen_install(&screen_);
    memcpy(defaults_, part_type_defaults(PART_CLIP), sizeof defaults_);
    memcpy(Part_wrking_attr, defaults_, sizeof Part_wrking_attr);
    part_clear_chngflags(Part_wrkingchng_flags);
    // The editor starts out working on the defaults with nothing selected. Tests about a selected
    // part set this to 0 and fill Editor_selection.
    Part_default = 1;
    Part_wrking_cnt = 0;
    for (auto &c : Clip_interactive_controls) c = Clip_interactive_controls_rec{};
    Recrdr = 0;
    Cmd_external_driver = 0;
    // The tools where the tests expect them.
    float cursor[3] = {0, 0, 0}, line[6] = {0, 0, 0, 1, 0, 0};
    // The corners are (0,0,0), (2,0,0) and (2,3,0). Later tests rely on this: plane field 3 shows
    // 2 and field 7 shows 3 when the values come from the tool.
    const float plane[9] = {0, 0, 0, 2, 0, 0, 2, 3, 0}, coef[4] = {0, 0, 1, 0};
    setfdbk(0, cursor, line, plane, coef, 0);
  }
  void TearDown() override {
    // The hooks are removed first, so nothing done later in the teardown can reach the tables
    // through them.
    Clip_section_calls = Clip_section_hooks{};
    Part_apply_windep = keep_apply_;
    part_selected_parts_windep = keep_selection_;
    screen_install(nullptr);
    memcpy(part_type_defaults(PART_CLIP), defaults_, sizeof defaults_);
    part_clear_chngflags(Part_wrkingchng_flags);
    Part_default = 0;
    DerivedRoadTest::TearDown();
  }
  // A clip part of kind with parent given.
  Part_rec *clip_part(int n, int kind, std::vector<int> parents = {}) {
    Part_rec *p = add_part({n, 0, PART_CLIP, "clip", -1, parents, false});
    // The part gets the copy saved in SetUp and not the live defaults, which a test may have
    // changed by then.
    memcpy(p->attributes, defaults_, sizeof defaults_);
    p->attributes[SLOT_ACTIVE] = 1;
    p->attributes[CLIP_SLOT_KIND] = (float)kind;
    return p;
  }
  static void type_in(int g, int i, const char *t) { Texts[{g, i}] = t; }
  Part_apply_windep_hooks keep_apply_;
  int (*keep_selection_)(int, int *, int **, int **) = nullptr;
  Screen_ops screen_;
  float defaults_[PART_ATTR_SLOTS];
};

TEST_F(ClipSection, EachKindFillsItsFieldsInItsFormats) {
  float a[PART_ATTR_SLOTS];
  memcpy(a, defaults_, sizeof a);
  // Each slot holds its own number divided by four, so a shown text tells which slot it came from:
  // slot 63 gives 15.75. Quarters are exact in a float, so the texts can be compared literally.
  for (int s = 59; s <= 107; s++) a[s] = (float)s / 4;  // values that show their slot
  // Counts, IJK values and toggles are shown as whole numbers, so their slots get whole values
  // after the fill. Slot 47 picks direction 1, which is why the XYZ row further down expects slot
  // 74.
  a[62] = 25, a[56] = 14, a[89] = 7, a[48] = 12, a[94] = 3, a[99] = 2, a[47] = 1, a[102] = 1, a[103] = 0;
  const struct {
    int kind, group, index;
    const char *shown;
  } rows[] = {
      {CLIP_TOOL_LINE, CLIPF_LINE, 0, "1.5750e+01"},       // slot 63
      {CLIP_TOOL_LINE, CLIPF_LINE, 5, "1.7000e+01"},       // 68
      {CLIP_TOOL_LINE, CLIPF_LINE, 6, "25"},               // the point count
      {CLIP_TOOL_PLANE, CLIPF_PLANE, 8, "1.7750e+01"},     // 71
      {CLIP_TOOL_PLANE, CLIPF_GRID, 1, "14"},              // 56 / 4 = 14
      {CLIP_TOOL_CONE, CLIPF_CYLCONSPH, 6, "1.8000e+01"},  // 72
      {CLIP_TOOL_1D_PART, CLIPF_REV1D, 6, "   7"},
      {CLIP_TOOL_QUADRIC, CLIPF_GENEQ, 9, "1.8000e+01"},
      {CLIP_TOOL_IJK, CLIPF_IJK_VALUE, 0, "      12"},
      {CLIP_TOOL_IJK, CLIPF_IJK_RANGE, 0, "       3"},
      {CLIP_TOOL_IJK, CLIPF_IJK_RANGE, 5, "       2"},
      {CLIP_TOOL_XYZ, CLIPF_XYZ_MINMAX, 0, "1.8500e+01"},  // direction 1: slots 74, 75
      {CLIP_TOOL_XYZ, CLIPF_XYZ_STEP, 0, "1.9500e+01"},
      {CLIP_TOOL_XYZ_BOX, CLIPF_BOX_INF, 0, "1"},
      {CLIP_TOOL_XYZ_BOX, CLIPF_BOX_INF, 1, "0"},
      {CLIP_TOOL_XYZ_BOX, CLIPF_BOX, 3, "1.6500e+01"},
      {CLIP_TOOL_QUADRIC, CLIPF_DELTA, 2, "1.5250e+01"},   // always the delta
  };
  for (const auto &r : rows) {
    // The table is emptied for each row, so a field left over from an earlier kind cannot satisfy
    // a later one.
    Texts.clear();
    clip_toolvals_init(r.kind, a);
    EXPECT_EQ(text(r.group, r.index), r.shown) << r.kind << " " << r.group << " " << r.index;
  }
  // Revolution: both lists from the count in slot 53 (a single point keeps
  // the bar's range at 2 with a slider of 1).
  a[53] = 1;
  clip_toolvals_init(CLIP_TOOL_REVOLUTION, a);
  // Slot 53 is the only source of the count. The lists start at slots 69 and 79, and with one
  // point just the first entry of each is shown.
  EXPECT_EQ(Rev_n, 1);
  EXPECT_EQ(Rev_max, 2);
  EXPECT_EQ(Rev_slider, 1);
  EXPECT_EQ(text(-2, 0), "1.7250e+01");  // radius 1: slot 69
  EXPECT_EQ(text(-1, 0), "1.9750e+01");  // distance 1: slot 79
}

TEST_F(ClipSection, ChoosingPlaneWithNothingSelectedShowsThePlaneToolAndMarksTheMenu) {
  Part_default = 1;
  // An unrelated change is left pending on purpose, to show that choosing a tool kind starts over
  // and does not add to earlier edits.
  Part_wrkingchng_flags[SLOT_LINE_WIDTH] = 1;  // a general change pending
  clip_tool_chng(CLIP_TOOL_PLANE);
  EXPECT_EQ(Shown, CLIP_TOOL_PLANE);
  EXPECT_EQ(text(CLIPF_PLANE, 3), "2.0000e+00");
  EXPECT_EQ(text(CLIPF_PLANE, 7), "3.0000e+00");
  EXPECT_TRUE(Marks.count({CLIPM_TOOL, 0}));
  EXPECT_EQ(Part_wrkingchng_flags[SLOT_LINE_WIDTH], 0) << "every pending flag dropped";
  EXPECT_EQ(Part_wrkingchng_flags[CLIP_SLOT_KIND], 1);
  // Slot 66 is the X of the second corner, so the plane tool has reached the working attributes
  // and not only the fields.
  EXPECT_EQ(Part_wrking_attr[66], 2.0f);
  // Sensitivities of the kinds, whatever came before.
  const struct {
    int kind, toggle, delta;  // delta -1: left
  } rows[] = {{CLIP_TOOL_LINE, 1, 1},  {CLIP_TOOL_CONE, 1, 1},       {CLIP_TOOL_REVOLUTION, 0, 1},
              {CLIP_TOOL_IJK, 1, 0},   {CLIP_TOOL_XYZ, 1, -1},       {CLIP_TOOL_QUADRIC, 0, 0},
              {CLIP_TOOL_XYZ, 1, -1},  {CLIP_TOOL_XYZ_BOX, 0, 0},    {CLIP_TOOL_1D_PART, 0, 0}};
  // Remembers the sensitivity last expected. A row with -1 does not touch it, so XYZ after IJK
  // still expects the 0 that IJK set. The order of the rows is therefore part of the test.
  int delta = 1;
  for (const auto &r : rows) {
    clip_tool_sens(r.kind);
    if (r.delta >= 0) delta = r.delta;
    EXPECT_EQ(Shown, r.kind);
    EXPECT_EQ(Clip_interactive_controls[1].toggle_sensitive, r.toggle) << r.kind;
    EXPECT_EQ(Sensitive[CLIPS_DELTA], delta) << r.kind;
  }
  // The cone, the cylinder and the sphere share their seventh field, so its label has to change
  // with the kind.
  clip_tool_sens(CLIP_TOOL_CONE);
  EXPECT_EQ(text(CLIPF_RADANG_LBL, 0), "Angle");
  clip_tool_sens(CLIP_TOOL_SPHERE);
  EXPECT_EQ(text(CLIPF_RADANG_LBL, 0), "Radius");
  // Immediate mode marks nothing.
  Marks.clear();
  Immediate = 1;
  // The change itself still runs; only the mark that would wait for an Apply is missing.
  clip_tool_chng(CLIP_TOOL_LINE);
  EXPECT_TRUE(Marks.empty());
}

TEST_F(ClipSection, ASelectedPartShowsItsOwnValuesForItsKindAndItsGeneralSlotsForAnother) {
  // With this at 0 the section takes its values from the part in Editor_selection and not from the
  // defaults.
  Part_default = 0;
  Part_rec *p = clip_part(30, CLIP_TOOL_LINE);
  p->attributes[63] = 9, p->attributes[62] = 40, p->attributes[SLOT_LINE_WIDTH] = 5;
  Editor_selection = {30};
  clip_tool_sens(CLIP_TOOL_LINE);
  EXPECT_EQ(text(CLIPF_LINE, 0), "9.0000e+00");
  EXPECT_EQ(text(CLIPF_LINE, 6), "40");
  // The part is a line, so it has no plane of its own to show. Its general attributes are loaded,
  // and the plane fields are filled from the tool.
  clip_tool_sens(CLIP_TOOL_PLANE);
  EXPECT_EQ(Part_wrking_attr[CLIP_SLOT_KIND], (float)CLIP_TOOL_PLANE);
  EXPECT_EQ(Part_wrking_attr[SLOT_LINE_WIDTH], 5.0f) << "the part's general attributes";
  EXPECT_EQ(text(CLIPF_PLANE, 3), "2.0000e+00") << "the plane tool for the new kind";
}

TEST_F(ClipSection, AFieldStoresItsGroupAndMarksWhatWasRead) {
  clip_tool_chng(CLIP_TOOL_LINE);
  Marks.clear();
  part_clear_chngflags(Part_wrkingchng_flags);
  // The first end point is kept, to prove later that an edit of the second one leaves it alone.
  const float first[3] = {Part_wrking_attr[63], Part_wrking_attr[64], Part_wrking_attr[65]};
  // A field beside the one entered that is not a number stops the change.
  type_in(CLIPF_LINE, 3, "4");
  type_in(CLIPF_LINE, 4, "5.5");
  type_in(CLIPF_LINE, 5, "5.5abc");
  const float second[3] = {Part_wrking_attr[66], Part_wrking_attr[67], Part_wrking_attr[68]};
  // Entering field 4 reads fields 3 to 5 as one end point. Field 5 is bad, so the valid 4 and 5.5
  // are not stored either, and nothing is marked.
  clip_fieldgroup_chng(CLIPF_LINE, 4, 67);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Field 0,5: \"5.5abc\" is not a number.");
  for (int k = 0; k < 3; k++) EXPECT_EQ(Part_wrking_attr[66 + k], second[k]);
  EXPECT_TRUE(Marks.empty());
  Errors.clear();
  type_in(CLIPF_LINE, 5, "0");
  clip_fieldgroup_chng(CLIPF_LINE, 4, 67);
  EXPECT_EQ(Part_wrking_attr[66], 4.0f);
  EXPECT_EQ(Part_wrking_attr[67], 5.5f);
  EXPECT_EQ(Part_wrking_attr[68], 0.0f);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(Part_wrking_attr[63 + k], first[k]);
    // The unread end point is not flagged, so an Apply would not send it.
    EXPECT_EQ(Part_wrkingchng_flags[63 + k], 0);
  }
  // The set is compared whole: the three fields that were read are marked, and no other.
  EXPECT_EQ(Marks, (std::set<std::pair<int, int>>{{CLIPF_LINE, 3}, {CLIPF_LINE, 4}, {CLIPF_LINE, 5}}));
  // A refused count restores what was there; the field keeps its text.
  const float points = Part_wrking_attr[62];
  type_in(CLIPF_LINE, 6, "1");
  // The value 1 can be read as a number but lies below the minimum of 2. The slot goes back to its
  // earlier count, and one error is reported.
  clip_fieldgroup_chng(CLIPF_LINE, 6, 62);
  EXPECT_EQ(Part_wrking_attr[62], points);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Illegal # of line pts, minimum of 2.");
  // Any corner of a plane stores all nine.
  clip_tool_chng(CLIP_TOOL_PLANE);
  Marks.clear();
  for (int k = 0; k < 9; k++) type_in(CLIPF_PLANE, k, std::to_string(k + 1).c_str());
  clip_fieldgroup_chng(CLIPF_PLANE, 8, 71);
  for (int k = 0; k < 9; k++) EXPECT_EQ(Part_wrking_attr[63 + k], (float)(k + 1));
  EXPECT_EQ(Marks.size(), 9u);
  // The grid counts go together, and Grid makes the plane finite.
  type_in(CLIPF_GRID, 0, "5");
  type_in(CLIPF_GRID, 1, "6");
  clip_fieldgroup_chng(CLIPF_GRID, 0, 55);
  EXPECT_EQ(Part_wrking_attr[56], 6.0f);
  // The extent is cleared first, so the 1 checked below can only come from choosing Grid.
  Part_wrking_attr[CLIP_SLOT_FINITE] = 0;
  clip_menu_chng(CLIPM_PLANE_TYPE, 0, 1);
  EXPECT_EQ(Part_wrking_attr[CLIP_SLOT_FINITE], 1.0f);
  EXPECT_EQ(Menus[CLIPM_PLANE_EXT], 1);
  EXPECT_EQ(Sensitive[CLIPS_PLANE_EXT], 0);
  EXPECT_EQ(Sensitive[CLIPS_GRID], 1);
  // A box toggle sets its own slot only.
  clip_tool_chng(CLIP_TOOL_XYZ_BOX);
  part_clear_chngflags(Part_wrkingchng_flags);
  // The six box toggles start at slot 102, so index 4 is slot 106.
  clip_menu_chng(CLIPF_BOX_INF, 4, 1);
  EXPECT_EQ(Part_wrking_attr[106], 1.0f);
  // Adding up all the flags shows that exactly one slot changed. Checking slot 106 alone would
  // miss a neighbour that was flagged with it.
  int flagged = 0;
  for (int s = 0; s < PART_ATTR_SLOTS; s++) flagged += Part_wrkingchng_flags[s];
  EXPECT_EQ(flagged, 1);
  EXPECT_TRUE(Marks.count({CLIPF_BOX_INF, 4}));
}

TEST_F(ClipSection, IjkAndXyzSlicesStoreTheirGroupsByTheDirectionShown) {
  // IJK: "J" renames the range rows at once; the D(3) step stores all six.
  clip_tool_chng(CLIP_TOOL_IJK);
  Immediate = 0;
  clip_menu_chng(CLIPM_IJK_SLICE, 0, 1);
  EXPECT_EQ(Part_wrking_attr[CLIP_SLOT_AXIS], 1.0f);
  EXPECT_EQ(text(CLIPF_IJK_AXISLBL, 0), "I");
  EXPECT_EQ(text(CLIPF_IJK_AXISLBL, 1), "K");
  EXPECT_TRUE(Marks.count({CLIPM_IJK_SLICE, 0}));
  const char *range[6] = {"2", "5", "3", "7", "1", "2"};
  for (int k = 0; k < 6; k++) type_in(CLIPF_IJK_RANGE, k, range[k]);
  // The slot passed is the last of the group, 94 + 5, yet all six fields from 94 on are stored.
  clip_fieldgroup_chng(CLIPF_IJK_RANGE, 5, 99);
  for (int k = 0; k < 6; k++) EXPECT_EQ(Part_wrking_attr[94 + k], (float)atof(range[k])) << k;
  // XYZ: the pair goes to the shown axis's slots; a new axis shows its own
  // range, so that Return does not carry the old axis's range over.
  clip_tool_chng(CLIP_TOOL_XYZ);
  // Each slot holds its own number, so a range field shows directly which slot it was read from.
  for (int s = 72; s <= 77; s++) Part_wrking_attr[s] = (float)s;
  clip_menu_chng(CLIPM_XYZ_SLICE, 0, 1);
  EXPECT_EQ(text(CLIPF_XYZ_MINMAX, 0), "7.4000e+01");
  type_in(CLIPF_XYZ_MINMAX, 0, "-3");
  type_in(CLIPF_XYZ_MINMAX, 1, "9");
  // Slot 72 is passed for whichever axis is shown. With Y the pair goes to slots 74 and 75, and
  // slot 72 keeps its 72.
  clip_fieldgroup_chng(CLIPF_XYZ_MINMAX, 1, 72);
  EXPECT_EQ(Part_wrking_attr[74], -3.0f);
  EXPECT_EQ(Part_wrking_attr[75], 9.0f);
  EXPECT_EQ(Part_wrking_attr[72], 72.0f);
  clip_menu_chng(CLIPM_XYZ_SLICE, 0, 2);
  EXPECT_EQ(text(CLIPF_XYZ_MINMAX, 1), "7.7000e+01");
  // The fields now hold Z's own range, so storing them unedited writes 76 back to slot 76 and
  // leaves Y's new minimum of -3 alone. Had the fields kept Y's numbers, this would have copied
  // them to Z.
  clip_fieldgroup_chng(CLIPF_XYZ_MINMAX, 0, 72);
  EXPECT_EQ(Part_wrking_attr[76], 76.0f);
  EXPECT_EQ(Part_wrking_attr[74], -3.0f);
}

TEST_F(ClipSection, TheMarksOfAppliedSlotsAreCleared) {
  clip_tool_chng(CLIP_TOOL_PLANE);
  clip_menu_chng(CLIPM_DOMAIN, 0, 1);
  for (int k = 0; k < 9; k++) type_in(CLIPF_PLANE, k, "1");
  clip_fieldgroup_chng(CLIPF_PLANE, 0, 63);
  type_in(CLIPF_DELTA, 1, "2");
  clip_fieldgroup_chng(CLIPF_DELTA, 1, 60);
  ASSERT_TRUE(Marks.count({CLIPM_TOOL, 0}));
  ASSERT_TRUE(Marks.count({CLIPM_DOMAIN, 0}));
  // Two menu marks, nine plane fields and three deltas. Only one delta was typed, but the three
  // are stored and marked as a group.
  ASSERT_EQ(Marks.size(), 2u + 9u + 3u);
  // The marks are found from the slots flagged as changed, so the flags have to be still set when
  // this is called.
  clip_clear_changeindicators(Part_wrking_attr, Part_wrkingchng_flags);
  EXPECT_TRUE(Marks.empty());
}

TEST_F(ClipSection, GetToolCoordsShowsMarksAndStoresTheTool) {
  clip_tool_chng(CLIP_TOOL_LINE);
  clip_tool_chng(CLIP_TOOL_PLANE);
  Marks.clear();
  part_clear_chngflags(Part_wrkingchng_flags);
  float cursor[3] = {0, 0, 0}, line[6] = {0, 0, 0, 1, 0, 0};
  const float plane[9] = {1, 1, 1, 4, 1, 1, 4, 5, 1}, coef[4] = {0, 0, 1, -1};
  // The tool moves after its old position was shown, so the new numbers can reach the fields only
  // through the Get below.
  setfdbk(0, cursor, line, plane, coef, 0);
  ASSERT_EQ(clip_get_coords(CLIP_TOOL_PLANE, 1), 1);
  // Fields 6 and 7 are the X and Y of the third corner, 4 and 5 at the tool's new place.
  EXPECT_EQ(text(CLIPF_PLANE, 6), "4.0000e+00");
  EXPECT_EQ(text(CLIPF_PLANE, 7), "5.0000e+00");
  EXPECT_EQ(Marks.size(), 9u);
  for (int k = 0; k < 9; k++) {
    EXPECT_NEAR(Part_wrking_attr[63 + k], plane[k], 1e-5f) << k;
    EXPECT_EQ(Part_wrkingchng_flags[63 + k], 1);
  }
  // Kind 7 has no tool; others without one are refused.
  EXPECT_EQ(clip_get_coords(CLIP_TOOL_QUADRIC, 1), 1);
  EXPECT_TRUE(Errors.empty());
  // The quadric returns 1 and does nothing, while the box gets -1 and an error. Callers cannot
  // take a result of 1 as proof that a tool was read.
  EXPECT_EQ(clip_get_coords(CLIP_TOOL_XYZ_BOX, 1), -1);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "clip_get_coords(): Bad type given");
}

TEST_F(ClipSection, GetToolCoordsOfTheRevolutionToolStoresItsPointsToo) {
  // The tool with three points, set through the accessor in frame 0.
  const float origin[3] = {1, 2, 3}, axis[3] = {0, 0, 1};
  const float radii[10] = {1, 2, 1.5f}, dist[10] = {0, 1, 2}, point[3] = {0, 0, 0};
  setfdbk_curve_tool(0, origin, axis, 0, radii, dist, 3, point, 0, CLIP_TOOL_REVOLUTION);
  clip_tool_chng(CLIP_TOOL_REVOLUTION);
  part_clear_chngflags(Part_wrkingchng_flags);
  // The ten radius slots and ten distance slots are filled with -7, a value the tool does not
  // have, so the numbers checked below must have been written by the Get.
  for (int s = 69; s <= 88; s++) Part_wrking_attr[s] = -7;
  ASSERT_EQ(clip_get_coords(CLIP_TOOL_REVOLUTION, 1), 1);
  EXPECT_EQ(Rev_n, 3);
  // Three points give a maximum of 3 and a slider of 2, where the single point in the first test
  // gave 2 and 1.
  EXPECT_EQ(Rev_max, 3);
  EXPECT_EQ(Rev_slider, 2);
  EXPECT_EQ(Part_wrking_attr[CLIP_SLOT_REV_POINTS], 3.0f);
  for (int p = 0; p < 3; p++) {
    EXPECT_NEAR(Part_wrking_attr[69 + p], radii[p], 1e-5f) << p;
    EXPECT_NEAR(Part_wrking_attr[79 + p], dist[p], 1e-5f) << p;
    EXPECT_EQ(Part_wrkingchng_flags[69 + p], 1);
  }
  EXPECT_NEAR(Part_wrking_attr[65], 3.0f, 1e-5f);
  // The count is also kept outside the attributes. Set Tool Coords takes its number of points from
  // there.
  EXPECT_EQ(Clip_revo_nptssave, 3);
}

TEST_F(ClipSection, SetToolCoordsMovesTheToolAndRecordsItsLines) {
  clip_tool_chng(CLIP_TOOL_CYLINDER);
  // Three origin values, three axis values and the radius, in the order of the shared fields.
  const char *typed[7] = {"1", "2", "3", "0", "0", "1", "0.5"};
  for (int k = 0; k < 7; k++) type_in(CLIPF_CYLCONSPH, k, typed[k]);
  // Code 4 serves the cylinder, the sphere and the cone alike. The kind chosen before decides
  // which words are recorded, so clip_tool_chng has to come first.
  std::string lines = recorded_lines([] { EXPECT_EQ(clip_set_coords(4), 1); });
  EXPECT_EQ(lines,
            "view_transf: cylinder_origin 1.000000 2.000000 3.000000\n"
            "view_transf: cylinder_axis 0.000000 0.000000 1.000000\n"
            "view_transf: cylinder_radius 0.500000\n");
  float o[3], a[3], r = 0, radii[10], dist[10];
  int n = 0;
  // The tool is read back as well, because the recorded lines alone would not show that it moved.
  getfdbk_curve_tool(0, o, a, &r, radii, dist, &n, CLIP_TOOL_CYLINDER);
  EXPECT_NEAR(o[0], 1, 1e-5f);
  EXPECT_NEAR(o[2], 3, 1e-5f);
  EXPECT_NEAR(a[2], 1, 1e-5f);
  EXPECT_NEAR(r, 0.5f, 1e-5f);
  // The cone shares the fields: its words and its angle.
  clip_tool_chng(CLIP_TOOL_CONE);
  for (int k = 0; k < 7; k++) type_in(CLIPF_CYLCONSPH, k, typed[k]);
  type_in(CLIPF_CYLCONSPH, 6, "20");
  lines = recorded_lines([] { clip_set_coords(4); });
  EXPECT_NE(lines.find("view_transf: cone_angle 20.000000\n"), std::string::npos) << lines;
  // The revolution tool: origin, axis, count and one line per saved point.
  clip_tool_chng(CLIP_TOOL_REVOLUTION);
  // Only the origin and the axis are typed; the points come from these saved arrays. In the
  // recorded line the distance comes before the radius, so point 2 reads 4 and then 2.
  Clip_revo_nptssave = 2;
  Clip_revo_radsave[0] = 1, Clip_revo_radsave[1] = 2;
  Clip_revo_distsave[0] = 0, Clip_revo_distsave[1] = 4;
  for (int k = 0; k < 6; k++) type_in(CLIPF_REVO, k, typed[k]);
  lines = recorded_lines([] { clip_set_coords(5); });
  EXPECT_EQ(lines,
            "view_transf: revolution_origin 1.000000 2.000000 3.000000\n"
            "view_transf: revolution_axis 0.000000 0.000000 1.000000\n"
            "view_transf: revolution_#_of_points 2\n"
            "view_transf: revolution_point 1 0.000000 1.000000\n"
            "view_transf: revolution_point 2 4.000000 2.000000\n");
  // The line: two "line" lines; a code without a tool is refused.
  clip_tool_chng(CLIP_TOOL_LINE);
  // Nothing was typed here. Choosing the line filled the fields from the tool, so the lines repeat
  // the position that SetUp gave it.
  lines = recorded_lines([] { clip_set_coords(0); });
  EXPECT_EQ(lines,
            "view_transf: line 1 0.000000 0.000000 0.000000\n"
            "view_transf: line 2 1.000000 0.000000 0.000000\n");
  EXPECT_EQ(clip_set_coords(7), -1);
  ASSERT_FALSE(Errors.empty());
  EXPECT_EQ(Errors.back(), "clip_set_coords(): Bad type given");
}

// A field of the tool that is not a finite number stops Set Tool Coords
// with the reader's message naming it: no line is recorded and the tool
// stays where it was, for each tool whose fields the button reads.
TEST_F(ClipSection, SetToolCoordsRefusesAFieldThatIsNotANumber) {
  const struct {
    int kind, code, group, fields;
  } tools[] = {{CLIP_TOOL_PLANE, 1, CLIPF_PLANE, 9},
               {CLIP_TOOL_CYLINDER, 4, CLIPF_CYLCONSPH, 7},
               {CLIP_TOOL_SPHERE, 4, CLIPF_CYLCONSPH, 7},
               {CLIP_TOOL_CONE, 4, CLIPF_CYLCONSPH, 7},
               {CLIP_TOOL_REVOLUTION, 5, CLIPF_REVO, 6}};
  for (const auto &t : tools)
    for (const char *bad : {"abc", "nan", "1e999"}) {
      SCOPED_TRACE(std::to_string(t.kind) + " " + bad);
      // Choosing the kind refills the fields from the tool, so the typing has to come after it.
      clip_tool_chng(t.kind);
      float cursor[3], line[6], before[9], coef[4], o[3], a[3], r = 0, radii[10], dist[10];
      int n = 0;
      // The plane and the curve tool are both read before the attempt, to compare with the state
      // after it.
      getfdbk(0, cursor, line, before, coef);
      getfdbk_curve_tool(0, o, a, &r, radii, dist, &n, t.kind);
      for (int k = 0; k < t.fields; k++) type_in(t.group, k, "1");
      // All fields but the last are valid. The refusal therefore comes after the others were read,
      // and an implementation that moved or recorded part of the tool on the way would be caught.
      type_in(t.group, t.fields - 1, bad);
      Errors.clear();
      const std::string lines = recorded_lines([&] { EXPECT_EQ(clip_set_coords(t.code), -1); });
      EXPECT_EQ(lines, "");
      ASSERT_EQ(Errors.size(), 1u);
      // The message has to carry the group, the index and the rejected text, so that the user can
      // find the field.
      EXPECT_NE(Errors[0].find("Field " + std::to_string(t.group) + "," +
                               std::to_string(t.fields - 1) + ": \"" + bad + "\""),
                std::string::npos)
          << Errors[0];
      float plane[9], o2[3], a2[3], r2 = 0;
      getfdbk(0, cursor, line, plane, coef);
      getfdbk_curve_tool(0, o2, a2, &r2, radii, dist, &n, t.kind);
      if (t.kind == CLIP_TOOL_PLANE) {
        // A comparison byte by byte, without tolerance: the tool must not have been written at
        // all, not even with nearly the same numbers.
        EXPECT_EQ(memcmp(plane, before, sizeof plane), 0);
      } else {
        EXPECT_EQ(memcmp(o2, o, sizeof o), 0);
        EXPECT_EQ(r2, r);
      }
      EXPECT_EQ(text(t.group, t.fields - 1), bad) << "the field keeps what was typed";
    }
}

TEST_F(ClipSection, ThePlaneColumnsTakeTheNamesOfThePartsFrame) {
  ensure_frame_zero();
  const float o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  // The last argument picks the coordinate type: 1 makes frame 3 cylindrical and 2 makes frame 4
  // spherical. The origin and axes are those of frame 0, so only the names can differ.
  Test_frame cylindrical(3, o, x, y, 1), spherical(4, o, x, y, 2);
  const struct {
    int frame;
    const char *names[3];
  } rows[] = {{0, {"   X", "   Y", "   Z"}}, {3, {"   R", "   T", "   Z"}}, {4, {"   R", "   P", "   T"}}};
  for (const auto &r : rows) {
    // The names follow the frame slot of the working attributes, which has to be set before
    // clip_parts_init reads it.
    Part_wrking_attr[SLOT_FRAME] = (float)r.frame;
    Part_wrking_attr[CLIP_SLOT_KIND] = CLIP_TOOL_PLANE;
    clip_parts_init(Part_wrking_attr, Part_wrking_desc);
    for (int k = 0; k < 3; k++) EXPECT_EQ(text(CLIPF_PLANE_LBL, k), r.names[k]) << r.frame;
  }
}

TEST_F(ClipSection, ParentExtentsShowTheIjkRangesOrSayWhyNot) {
  Part_default = 0;
  Part_rec *block = part(10, 0, "block");
  // The ranges are 1 to 9, 2 to 8 and 3 to 7, followed by two sets of three. The nine extent
  // fields show the first nine numbers; the last three, 9, 8 and 7, do not appear.
  int v[12] = {1, 9, 2, 8, 3, 7, 1, 2, 3, 9, 8, 7};
  ASSERT_EQ(ijk_range_part(10, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                           &v[9], &v[10], &v[11], 1), 1);
  (void)block;
  part(11, 0, "unstructured");
  clip_part(12, CLIP_TOOL_IJK, {10});
  // The parent of this clip is structured, yet the clip is refused, since it is a plane. Only a
  // clip of the IJK kind passes on its parent's ranges.
  clip_part(13, CLIP_TOOL_PLANE, {10});
  // The member of this group is unstructured, but the expected message is the one about groups, so
  // that check has to come first.
  Part_rec *g = add_part({14, 0, PART_MODEL, "group", -1, {11}, true});
  (void)g;
  add_part({15, 0, PART_ISOSURFACE, "iso", -1, {10}, false});
  const char *not_ijk = "Parent part selected is not an IJK structured part.";
  const struct {
    // An empty list, too many parts, a group and the wrong sort of part each have their own
    // message. Only a structured part or an IJK clip of one is shown.
    std::vector<int> selection;
    const char *error;  // null: shown
  } rows[] = {
      {{}, "No parts selected."},
      {{10, 11}, "Only one part can be selected."},
      {{14}, "Can't get information for grouped parts."},
      {{11}, not_ijk},
      {{13}, not_ijk},
      {{15}, not_ijk},
      {{10}, nullptr},
      {{12}, nullptr},  // the first parent's ranges
  };
  for (const auto &r : rows) {
    Editor_selection = r.selection;
    Errors.clear();
    Texts.clear();
    const int got = clip_ijkparentextents_init(1);
    if (r.error) {
      EXPECT_EQ(got, -1);
      ASSERT_EQ(Errors.size(), 1u) << r.error;
      EXPECT_EQ(Errors[0], r.error);
      // A refusal must leave the fields alone. The table was emptied before the call, so any text
      // found here would have been written by it.
      EXPECT_EQ(text(CLIPF_IJK_EXTENTS, 0), "<none>");
    } else {
      EXPECT_EQ(got, 1) << (Errors.empty() ? "" : Errors[0]);
      const char *want[9] = {"       1", "       9", "       2", "       8", "       3",
                             "       7", "       1", "       2", "       3"};
      for (int k = 0; k < 9; k++) EXPECT_EQ(text(CLIPF_IJK_EXTENTS, k), want[k]) << k;
    }
  }
}

}  // namespace
