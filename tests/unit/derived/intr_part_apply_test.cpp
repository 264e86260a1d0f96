// The quick panels' common apply: which parts (or which defaults) a change
// from a panel of a part type reaches, the lines it records, a refused
// check keeping the change pending; and the default scale's refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../view/viewport_test_screen.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "derived/intr_part_apply.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_record.h"
#include "record_capture.h"
#include "road_fixture.h"
#include "test_variables.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"

namespace {

using namespace qtest;

std::vector<int> Selection;
std::vector<int> Listed;  // 1-based positions selected in a panel variable list
std::vector<std::string> Errors;

int main_list(int, int *count, int **internal, int **numbers) {
  *count = (int)Selection.size();
  *internal = nullptr;
  *numbers = nullptr;
  if (Selection.empty()) return 0;
  *numbers = (int *)malloc(sizeof(int) * Selection.size());
  memcpy(*numbers, Selection.data(), sizeof(int) * Selection.size());
  return 1;
}
int panel_list(int, int **positions, int *count) {
  *count = (int)Listed.size();
  *positions = (int *)malloc(sizeof(int) * (Listed.size() + 1));
  if (!Listed.empty()) memcpy(*positions, Listed.data(), sizeof(int) * Listed.size());
  return 1;
}
int capture_error(const char *text, int) {
  Errors.push_back(strncmp(text, "ERROR: ", 7) == 0 ? text + 7 : text);
  return 1;
}
int refuse_all(int, int *, float *) { return 0; }
// A rule over two slots, as the elevated surface's surface and side walls:
// both 0 is refused.
int one_of_two(int, int *, float *v) { return v[99] != 0.0f || v[100] != 0.0f ? 1 : 0; }

class QuickApply : public DerivedRoadTest {
 protected:
  void SetUp() override {
    DerivedRoadTest::SetUp();
    vptest::fresh_viewports();
    keep_selection_ = part_selected_parts_windep;
    part_selected_parts_windep = main_list;
    keep_var_ = Var_windep;
    Var_windep.selected = panel_list;
    Var_windep.release = [](int *p) { free(p); };
    screen_ = Screen_ops{};
    screen_.error = capture_error;
    screen_install(&screen_);
    Selection.clear(), Listed.clear(), Errors.clear();
    for (int t : {PART_MODEL, PART_CLIP, PART_ISOSURFACE, PART_ARROW})
      memcpy(saved_[t], part_type_defaults(t), sizeof saved_[t]);
    part_mod_clear();
    Recorded_selection_source = -1;
    // Parts 1, 2 isosurfaces, 3 a clip, 4 an arrow part.
    part(1, 0, "iso1", 0, PART_ISOSURFACE);
    part(2, 0, "iso2", 0, PART_ISOSURFACE);
    part(3, 0, "clip", 0, PART_CLIP);
    part(4, 0, "arrows", 0, PART_ARROW);
  }
  void TearDown() override {
    for (int t : {PART_MODEL, PART_CLIP, PART_ISOSURFACE, PART_ARROW})
      memcpy(part_type_defaults(t), saved_[t], sizeof saved_[t]);
    part_selected_parts_windep = keep_selection_;
    Var_windep = keep_var_;
    screen_install(nullptr);
    part_mod_clear();
    DerivedRoadTest::TearDown();
  }
  static float width(int part) { return part_by_number(part)->attributes[SLOT_LINE_WIDTH]; }
  static float default_width(int type) { return part_type_defaults(type)[SLOT_LINE_WIDTH]; }
  static void pend_width(float w) {
    Part_mod_attr[SLOT_LINE_WIDTH] = w;
    Part_modchng_flags[SLOT_LINE_WIDTH] = 1;
  }

  float saved_[PART_ROUT_ROWS][PART_ATTR_SLOTS];
  int (*keep_selection_)(int, int *, int **, int **) = nullptr;
  Var_windep_rec keep_var_;
  Screen_ops screen_;
};

TEST_F(QuickApply, TheTargetIsTheSelectionOfTheTypeElseItsDefaults) {
  const struct {
    std::vector<int> selected;
    int type;
    std::vector<int> changed;  // parts that take the width
    bool defaults;             // the type's defaults take it
  } cases[] = {
      {{1, 2, 3}, PART_ISOSURFACE, {}, true},      // a clip among isosurfaces
      {{1, 2, 3}, PART_MODEL, {1, 2, 3}, false},   // the colour panel: any type
      {{1, 2}, PART_ISOSURFACE, {1, 2}, false},
      {{}, PART_ISOSURFACE, {}, true},
      {{-1}, PART_ISOSURFACE, {}, true},
      {{1, -1}, PART_MODEL, {}, true},
  };
  float w = 2.0f;
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.selected.size()
                                    << " selected");
    w += 1.0f;
    Selection = c.selected;
    std::vector<float> before;
    for (int p = 1; p <= 4; p++) before.push_back(width(p));
    const float default_before = default_width(c.type);
    pend_width(w);
    EXPECT_EQ(intrgenpart_attr_apply(c.type), 1);
    for (int p = 1; p <= 4; p++) {
      const bool takes = std::find(c.changed.begin(), c.changed.end(), p) != c.changed.end();
      EXPECT_EQ(width(p), takes ? w : before[p - 1]) << "part " << p;
    }
    EXPECT_EQ(default_width(c.type), c.defaults ? w : default_before);
    for (int s = 0; s < PART_ATTR_SLOTS; s++) ASSERT_EQ(Part_modchng_flags[s], 0) << s;
    EXPECT_TRUE(Errors.empty());
  }
}

TEST_F(QuickApply, ADefaultsChangeRecordsTheDefaultsAndForgetsTheSelection) {
  Selection = {1, 3};
  pend_width(4.0f);
  const std::string lines = recorded_lines([] { intrgenpart_attr_apply(PART_ISOSURFACE); });
  EXPECT_NE(lines.find("select_default"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("select_byname"), std::string::npos) << lines;
  EXPECT_EQ(Recorded_selection_source, -1);
  // Then a change to the selected isosurfaces records their selection.
  Selection = {1, 2};
  pend_width(5.0f);
  const std::string parts = recorded_lines([] { intrgenpart_attr_apply(PART_ISOSURFACE); });
  EXPECT_NE(parts.find("part: select_begin\n 1 2\npart: select_end\n"), std::string::npos)
      << parts;
}

TEST_F(QuickApply, ARefusedCheckDropsTheChange) {
  Part_rout_rec keep = Part_rout[PART_ISOSURFACE];
  Part_rout[PART_ISOSURFACE].check_values = refuse_all;
  Selection = {1, 2};
  const float before = width(1);
  pend_width(9.0f);
  EXPECT_EQ(intrgenpart_attr_apply(PART_ISOSURFACE), -1);
  Part_rout[PART_ISOSURFACE] = keep;
  EXPECT_EQ(width(1), before);
  EXPECT_EQ(Part_modchng_flags[SLOT_LINE_WIDTH], 0);
  // The next apply does not carry it.
  EXPECT_EQ(intrgenpart_attr_apply(PART_ISOSURFACE), 1);
  EXPECT_EQ(width(1), before);
  EXPECT_EQ(width(2), before);
}

TEST_F(QuickApply, TheCheckSeesEachTargetAsTheChangeWouldLeaveIt) {
  Part_rout_rec keep = Part_rout[PART_ISOSURFACE];
  Part_rout[PART_ISOSURFACE].check_values = one_of_two;
  part_by_number(1)->attributes[99] = part_by_number(1)->attributes[100] = 1;
  part_by_number(2)->attributes[99] = 1;
  part_by_number(2)->attributes[100] = 0;
  // Pending slot 100 holds a 1 no target has: slot 99 off leaves part 2
  // with neither, so nothing changes.
  Part_mod_attr[100] = 1;
  Part_mod_attr[99] = 0;
  Part_modchng_flags[99] = 1;
  Selection = {1, 2};
  EXPECT_EQ(intrgenpart_attr_apply(PART_ISOSURFACE), -1);
  EXPECT_EQ(part_by_number(1)->attributes[99], 1.0f);
  EXPECT_EQ(part_by_number(2)->attributes[99], 1.0f);
  // Part 1 alone keeps its slot 100 on: the same change accepted.
  Selection = {1};
  Part_mod_attr[100] = 1;
  Part_mod_attr[99] = 0;
  Part_modchng_flags[99] = 1;
  EXPECT_EQ(intrgenpart_attr_apply(PART_ISOSURFACE), 1);
  Part_rout[PART_ISOSURFACE] = keep;
  EXPECT_EQ(part_by_number(1)->attributes[99], 0.0f);
}

TEST_F(QuickApply, DefaultScaleRefusals) {
  TestVariables vars;
  Variable_rec scalar{};
  snprintf(scalar.name, sizeof scalar.name, "temperature");
  scalar.type = 0, scalar.id = 5, scalar.active = 1;
  vars.add(scalar);
  Main_var_liststype[5] = 5;
  var_map_resetall();
  float first = -7.0f, second = -7.0f;
  // No arrow part selected and no variable picked.
  Selection = {1};
  EXPECT_EQ(intrgenpart_scale_default(PART_ARROW, &first, &second), -1);
  // A scalar picked for the arrow defaults.
  Listed = {1};
  EXPECT_EQ(intrgenpart_scale_default(PART_ARROW, &first, &second), -1);
  // Another type than 7, 8 or 9 has no default scale.
  EXPECT_EQ(intrgenpart_scale_default(PART_ISOSURFACE, &first, &second), -1);
  ASSERT_EQ(Errors.size(), 2u);
  EXPECT_EQ(Errors[0], "Please select one variable first.");
  EXPECT_EQ(Errors[1], "Variable for vector arrows must be a Vector.");
  EXPECT_EQ(first, -7.0f);
  EXPECT_EQ(second, -7.0f);
  // With an arrow part selected its own variable counts, not the list's.
  Errors.clear();
  Selection = {4};
  EXPECT_EQ(intrgenpart_scale_default(PART_ARROW, &first, &second), 1);
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(second, -7.0f);  // arrows have no offset
  Main_var_liststype[5] = 0;
  vars.clear();
  var_map_resetall();
}

}  // namespace
