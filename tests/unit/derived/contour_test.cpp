// Contour parts built on the client from small meshes: the lines at the
// palette's levels and sub-levels with their level tags, crossings shared
// across elements, the rebuild that follows a palette change (the copy and
// the arrows made from the contour with it), and the labels recorded along
// a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "derived/contour.h"
#include "derived/derived_road.h"
#include "flow/vctarrow.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "palette/fringe_colors.h"
#include "recorded_stream.h"
#include "render/disobj.h"
#include "render/display_list.h"
#include "test_parts.h"
#include "test_variables.h"

namespace {

const int Var = 3;      // variable id of the contoured scalar
const int Key = 7;      // its palette key
const int Elemvar = 4;  // a per-element scalar

std::vector<int> Made_parts, Arrow_calls;

class Contour : public testing::Test {
 protected:
  void SetUp() override {
    remove_all_palettes();
    qtest::clear_parts();
    vars_.clear();
    add_variable(Var, 0, 4, Key);
    add_variable(Elemvar, 0, 1, 0);
    keep_active_ = Case_info[0].active;
    Case_info[0].active = 1;
    Derived_road_calls = Derived_road_real_calls;
    Derived_road_calls.make_part = [](int n) { Made_parts.push_back(n); };
    Derived_road_calls.make_part_solid = nullptr;
    Derived_road_calls.redraw = [] {};
    Derived_arrow_rebuild = [](int i, int, int, int) { Arrow_calls.push_back(i); };
    Made_parts.clear();
    Arrow_calls.clear();
    keep_undefined_ = Undefined;
    Undefined = -1.0e20f;
  }
  void TearDown() override {
    Quivane_display_list = 0;
    Compile_Quivane_display_list = 0;
    Derived_road_calls = Derived_road_real_calls;
    Derived_arrow_rebuild = modify_vector_arrow;
    fringe_rebuild_calls(nullptr);
    Case_info[0].active = keep_active_;
    Undefined = keep_undefined_;
    remove_all_palettes();
    qtest::clear_parts();
  }
  void add_variable(int id, int type, int order, int key) {
    Variable_rec v{};
    snprintf(v.name, sizeof v.name, "v%d", id);
    v.id = id;
    v.type = type;
    v.order = order;
    v.active = 1;
    v.palette_id = key;
    for (int c = 0; c < MAX_CASES; c++) v.model_timeset[c] = v.measured_timeset[c] = -1;
    vars_.add(v);
  }
  static void make_palette(int type, const std::vector<float> &levels) {
    ASSERT_EQ(new_palette(Key, 0, "v3"), 1);
    int var_type = PAL_VAR_SCALAR, var_id = Var, limit = 0, scale = PAL_LINEAR, undef = 1,
        n = (int)levels.size();
    float w[3] = {0, 0, 0}, values[PALETTE_LEVELS] = {0}, colors[PALETTE_LEVELS][3] = {{0}};
    for (int k = 0; k < n; k++) values[k] = levels[k];
    ASSERT_EQ(palette(Key, 0, 1, nullptr, &var_type, &var_id, &w[0], &w[1], &w[2], &type, &limit,
                      &scale, &undef, &n, values, colors, nullptr, nullptr),
              1);
  }
  // Model part n in case 0 with the mesh and the contoured variable's
  // values per node.
  static void model_part(int n, const std::vector<float> &xyz,
                         const std::vector<std::vector<int>> &elements,
                         const std::vector<float> &values) {
    qtest::add_mesh_part(n, PART_MODEL, xyz, elements);
    const int i = Part_cross[n];
    resize_part_array(i, PA_SCALARS, (int)values.size() + 1, Var);
    for (size_t k = 0; k < values.size(); k++) parts[i]->scalars[Var][k + 1] = values[k];
  }
  // Contours the parts with the contour defaults and these settings; the
  // new part.
  static Part_rec *contour_of(std::vector<int> parents, int sublevels = 0) {
    float attr[PART_ATTR_SLOTS] = {0};
    attr[SLOT_ACTIVE] = 1;
    attr[SLOT_ELT_REP] = ELT_REP_FULL;
    attr[SLOT_CREATE_VARIABLE] = Var;
    attr[CONTOUR_SLOT_SUBLEVELS] = (float)sublevels;
    const int before = Num_p_loaded;
    EXPECT_EQ(contour((int)parents.size(), parents.data(), attr, 0, nullptr), 1);
    EXPECT_EQ(Num_p_loaded, before + 1);
    return Num_p_loaded > before ? parts[before] : nullptr;
  }
  static const float *node_at(const Part_rec *p, int bar, int end) {
    return p->coords[p->connectivity[2 * bar + end]];
  }
  qtest::TestVariables vars_;
  int keep_active_ = 0;
  float keep_undefined_ = 0;
};

bool near(const float *a, std::vector<float> b) {
  for (int c = 0; c < 3; c++)
    if (std::fabs(a[c] - b[c]) > 1e-6f) return false;
  return true;
}

// A quad with corner values 0, 2, 2, 0 (its centre 1) at the level 1: the
// line from the first edge's midpoint to the centre and from the third
// edge's midpoint to the centre, two distinct nodes at the centre.
TEST_F(Contour, QuadAtTheMiddleLevelGivesTwoBarsMeetingAtTheCentre) {
  make_palette(PAL_CONTINUOUS, {1.0f, 10.0f});
  model_part(1, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {{1, 2, 3, 4}}, {0, 2, 2, 0});
  const Part_rec *c = contour_of({1});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->type, PART_CONTOUR);
  EXPECT_STREQ(c->name, "Contour part");
  ASSERT_EQ(c->element_count, 2);
  EXPECT_TRUE(near(node_at(c, 0, 0), {0.5f, 0, 0}));
  EXPECT_TRUE(near(node_at(c, 0, 1), {0.5f, 0.5f, 0}));
  EXPECT_TRUE(near(node_at(c, 1, 0), {0.5f, 1, 0}));
  EXPECT_TRUE(near(node_at(c, 1, 1), {0.5f, 0.5f, 0}));
  EXPECT_NE(c->connectivity[1], c->connectivity[3]);
  for (int k = 0; k <= 2; k++) EXPECT_EQ(c->elem_offsets[k], 2 * k);
  EXPECT_EQ(c->contour_seg_flags[0], 0);
  EXPECT_EQ(c->contour_seg_flags[1], 0);
  // The values at the new nodes are interpolated: 1 on the whole line.
  for (int b = 0; b < 2; b++)
    for (int e = 0; e < 2; e++)
      EXPECT_NEAR(c->scalars[Var][c->connectivity[2 * b + e]], 1.0f, 1e-6f);
  ASSERT_EQ(c->children_count, 1);
  EXPECT_EQ(c->children[0], 1);
  EXPECT_EQ(c->trace_d[0], 2);
  EXPECT_EQ(c->trace_c[0], c->node_count);
  EXPECT_EQ(Made_parts, std::vector<int>{c->number});
}

// A banded palette of 5 levels with 2 sub-contours: lines at levels 1, 2
// and 3 tagged with their level, two sub-lines between each, tagged -1;
// none at the band edges 0 and 4.  The value grows as 4x, so every bar
// lies where 4x is its line's value.
TEST_F(Contour, BandedLevelsAndSubContoursCarryTheirTags) {
  make_palette(PAL_BANDED, {0, 1, 2, 3, 4});
  model_part(1, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {{1, 2, 3, 4}}, {0, 4, 4, 0});
  const Part_rec *c = contour_of({1}, 2);
  ASSERT_NE(c, nullptr);
  std::map<int, std::set<float>> at;  // tag -> values 4x of its bars' nodes
  for (int b = 0; b < c->element_count; b++)
    for (int e = 0; e < 2; e++) {
      const float v = std::round(4 * node_at(c, b, e)[0] * 3000) / 3000;
      at[c->contour_seg_flags[b]].insert(v);
    }
  ASSERT_EQ(at.size(), 4u);
  EXPECT_EQ(at[1], std::set<float>{1});
  EXPECT_EQ(at[2], std::set<float>{2});
  EXPECT_EQ(at[3], std::set<float>{3});
  std::set<float> subs;
  for (float v : {4.f / 3, 5.f / 3, 7.f / 3, 8.f / 3}) subs.insert(std::round(v * 3000) / 3000);
  EXPECT_EQ(at[-1], subs);
}

// Two quads side by side, the value growing upward: the line crosses their
// common edge in one node that both elements' bars use.
TEST_F(Contour, AdjacentElementsShareTheCrossingNode) {
  make_palette(PAL_CONTINUOUS, {0.8f, 10.0f});
  model_part(1, {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0},
             {{1, 2, 5, 4}, {2, 3, 6, 5}}, {0, 0, 0, 2, 2, 2});
  const Part_rec *c = contour_of({1});
  ASSERT_NE(c, nullptr);
  ASSERT_GE(c->element_count, 4);
  std::vector<int> shared;
  for (int n = 1; n <= c->node_count; n++)
    if (near(c->coords[n], {1, 0.4f, 0})) shared.push_back(n);
  ASSERT_EQ(shared.size(), 1u);
  // bars 0, 1 come from the first element, the rest from the second
  int uses[2] = {0, 0};
  for (int b = 0; b < c->element_count; b++)
    for (int e = 0; e < 2; e++)
      if (c->connectivity[2 * b + e] == shared[0]) uses[b < 2 ? 0 : 1]++;
  EXPECT_EQ(uses[0], 1);
  EXPECT_EQ(uses[1], 1);
  // No two nodes of the line lie at the same place.
  for (int n = 1; n <= c->node_count; n++)
    for (int m = n + 1; m <= c->node_count; m++)
      EXPECT_FALSE(near(c->coords[n], {c->coords[m][0], c->coords[m][1], c->coords[m][2]}))
          << n << " " << m;
}

// Faces the builder skips: an undefined node value removes the element;
// a face of more than 20 nodes is left out (its points would not fit).
TEST_F(Contour, UndefinedValuesAndOversizedFacesAddNothing) {
  make_palette(PAL_CONTINUOUS, {1.0f, 10.0f});
  std::vector<float> xyz;
  std::vector<int> ring;
  std::vector<float> values;
  for (int k = 0; k < 24; k++) {
    const float a = 6.2831853f * k / 24;
    xyz.insert(xyz.end(), {std::cos(a), std::sin(a), 0});
    ring.push_back(k + 1);
    values.push_back(k < 12 ? 0.0f : 2.0f);
  }
  model_part(1, xyz, {ring}, values);
  const Part_rec *c = contour_of({1});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->element_count, 0);
  EXPECT_STREQ(c->name, "Contour part - empty");

  model_part(9, {0, 0, 0, 1, 0, 0, 1, 1, 0}, {{1, 2, 3}}, {0, 2, Undefined});
  const Part_rec *d = contour_of({9});
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->element_count, 0);
}

// Lifted by a display offset along the averaged node normals: the lines of
// a flat face lie that far above it.  A coordinates palette weighted on Y
// contours the height y itself.
TEST_F(Contour, DisplayOffsetAndCoordinatePalette) {
  make_palette(PAL_CONTINUOUS, {1.0f, 10.0f});
  model_part(1, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {{1, 2, 3, 4}}, {0, 2, 2, 0});
  float attr[PART_ATTR_SLOTS] = {0};
  attr[SLOT_ACTIVE] = 1;
  attr[SLOT_ELT_REP] = ELT_REP_FULL;
  attr[SLOT_CREATE_VARIABLE] = Var;
  attr[CONTOUR_SLOT_OFFSET] = 0.25f;
  const int one = 1;
  ASSERT_EQ(contour(1, &one, attr, 0, nullptr), 1);
  const Part_rec *c = parts[1];
  ASSERT_EQ(c->element_count, 2);
  for (int n = 1; n <= c->node_count; n++) EXPECT_NEAR(std::fabs(c->coords[n][2]), 0.25f, 1e-6f);
  EXPECT_NEAR(c->coords[1][0], 0.5f, 1e-6f);

  add_variable(5, 2, 4, 8);
  ASSERT_EQ(new_palette(8, 0, "Coordinates"), 1);
  int var_type = PAL_VAR_COORDS, var_id = 5, type = PAL_CONTINUOUS, limit = 0,
      scale = PAL_LINEAR, undef = 1, n = 3;
  float w[3] = {0, 1, 0}, values[PALETTE_LEVELS] = {0.25f, 0.5f, 0.75f},
        colors[PALETTE_LEVELS][3] = {{0}};
  ASSERT_EQ(palette(8, 0, 1, nullptr, &var_type, &var_id, &w[0], &w[1], &w[2], &type, &limit,
                    &scale, &undef, &n, values, colors, nullptr, nullptr),
            1);
  attr[SLOT_CREATE_VARIABLE] = 5;
  attr[CONTOUR_SLOT_OFFSET] = 0;
  ASSERT_EQ(contour(1, &one, attr, 0, nullptr), 1);
  const Part_rec *y = parts[2];
  ASSERT_GT(y->element_count, 0);
  for (int b = 0; b < y->element_count; b++) {
    const float at = values[y->contour_seg_flags[b]];
    EXPECT_NEAR(node_at(y, b, 0)[1], at, 1e-6f) << b;
    EXPECT_NEAR(node_at(y, b, 1)[1], at, 1e-6f) << b;
  }
  // Values per element cannot be contoured; values per node can.
  EXPECT_EQ(check_variable_for_contour_generation(Var), 1);
  EXPECT_EQ(check_variable_for_contour_generation(Elemvar), 0);
}

// Two parents: the lines of each are counted apart, and a variable only the
// second holds is undefined on the first one's lines.  The first parent's
// lines need more than one growth of the arrays.
TEST_F(Contour, TwoParentsAndAVariableOnlyOneHolds) {
  std::vector<float> levels;
  for (int k = 0; k < 21; k++) levels.push_back(0.5f + k);
  make_palette(PAL_CONTINUOUS, levels);
  const int side = 20;
  std::vector<float> xyz, values;
  std::vector<std::vector<int>> quads;
  for (int j = 0; j <= side; j++)
    for (int i = 0; i <= side; i++) {
      xyz.insert(xyz.end(), {(float)i, (float)j, 0});
      values.push_back((float)(i + j) / 2);
    }
  for (int j = 0; j < side; j++)
    for (int i = 0; i < side; i++) {
      const int a = j * (side + 1) + i + 1;
      quads.push_back({a, a + 1, a + side + 2, a + side + 1});
    }
  model_part(1, xyz, quads, values);
  model_part(2, {0, 0, 5, 1, 0, 5, 1, 1, 5, 0, 1, 5}, {{1, 2, 3, 4}}, {0, 2, 2, 0});
  add_variable(6, 0, 4, 0);
  resize_part_array(Part_cross[2], PA_SCALARS, 5, 6);
  for (int n = 1; n <= 4; n++) parts[Part_cross[2]]->scalars[6][n] = 10.0f * n;
  const Part_rec *c = contour_of({1, 2});
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->children_count, 2);
  const int first_nodes = c->trace_c[0], first_bars = c->trace_d[0];
  EXPECT_GT(first_nodes, 400);
  EXPECT_EQ(c->trace_d[1], 6);  // levels 0.5 and 1.5, three bars each
  EXPECT_EQ(first_bars + c->trace_d[1], c->element_count);
  EXPECT_EQ(first_nodes + c->trace_c[1], c->node_count);
  for (int n = 1; n <= first_nodes; n++) ASSERT_EQ(c->scalars[6][n], Undefined) << n;
  // the second parent's lines at x = 0.25 and 0.75, across the edges from
  // node 1 to 2 (10 to 20), from 3 to 4 (30 to 40) and toward the centre (25)
  std::set<float> other;
  for (int n = first_nodes + 1; n <= c->node_count; n++) other.insert(c->scalars[6][n]);
  EXPECT_EQ(other, (std::set<float>{12.5f, 17.5f, 22.5f, 27.5f, 32.5f, 37.5f}));
  for (int b = first_bars; b < c->element_count; b++)
    EXPECT_GT(c->connectivity[2 * b], first_nodes);
}

// A change of the contoured variable's palette rebuilds the contour at the
// new levels, brings its copy to the same lines, and rebuilds the arrows
// made from it.
TEST_F(Contour, PaletteChangeRebuildsTheContourItsCopyAndItsArrows) {
  make_palette(PAL_CONTINUOUS, {1.0f, 10.0f});
  model_part(1, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {{1, 2, 3, 4}}, {0, 2, 2, 0});
  Part_rec *c = contour_of({1});
  ASSERT_NE(c, nullptr);
  const int number = c->number;
  Part_rec *copy = qtest::add_part({40, 0, PART_CONTOUR, "copy", -1, {1}, false});
  memcpy(copy->attributes, c->attributes, sizeof(float) * PART_ATTR_SLOTS);
  copy->copy_of = number;
  derived_copy_take_over(copy, c);
  Part_rec *arrow = qtest::add_part({41, 0, PART_ARROW, "arrows", -1, {number}, false});
  arrow->attributes[SLOT_COLORBY_PALETTE] = 0;
  const float before = node_at(c, 0, 0)[0];
  EXPECT_NEAR(before, 0.5f, 1e-6f);

  // New levels: the line moves to where the value is 0.5 (x = 0.25), from
  // the first edge to the third.
  int var_type = PAL_VAR_SCALAR, var_id = Var, type = PAL_CONTINUOUS, limit = 0,
      scale = PAL_LINEAR, undef = 1, n = 2;
  float w[3] = {0, 0, 0}, values[PALETTE_LEVELS] = {0.5f, 10.0f},
        colors[PALETTE_LEVELS][3] = {{0}};
  ASSERT_EQ(palette(Key, 0, 1, nullptr, &var_type, &var_id, &w[0], &w[1], &w[2], &type, &limit,
                    &scale, &undef, &n, values, colors, nullptr, nullptr),
            1);
  Made_parts.clear();
  const int keep = Fringt;
  Fringt = 1;
  Fringe_rebuild_calls_rec calls = {[](int) {}, [](int) {}, nullptr, modify_contour, [] {}};
  fringe_rebuild_calls(&calls);
  update_new_function(Key, 0);
  Fringt = keep;
  c = part_by_number(number);
  copy = part_by_number(40);
  ASSERT_EQ(c->element_count, 3);
  for (int b = 0; b < 3; b++)
    for (int e = 0; e < 2; e++) EXPECT_NEAR(node_at(c, b, e)[0], 0.25f, 1e-6f);
  EXPECT_EQ(copy->element_count, c->element_count);
  EXPECT_EQ(copy->connectivity, c->connectivity);
  EXPECT_EQ(copy->coords, c->coords);
  EXPECT_EQ(copy->contour_seg_flags, c->contour_seg_flags);
  EXPECT_NE(std::find(Made_parts.begin(), Made_parts.end(), number), Made_parts.end());
  EXPECT_NE(std::find(Made_parts.begin(), Made_parts.end(), 40), Made_parts.end());
  EXPECT_EQ(Arrow_calls, std::vector<int>{Part_cross[41]});
}

// A contour part whose lines are given: each parent's bars (node pairs),
// their level tags and the nodes' x (y = z = 0).
Part_rec *given_lines(const std::vector<std::vector<std::pair<int, int>>> &runs,
                      const std::vector<short> &tags, const std::vector<float> &x) {
  Part_rec *p = qtest::add_part({20, 0, PART_CONTOUR, "lines", -1, {1, 2}, false});
  const int i = Part_cross[20];
  int bars = 0;
  for (const auto &r : runs) bars += (int)r.size();
  resize_part_array(i, PA_COORDS, (int)x.size() + 1, 0);
  resize_part_array(i, PA_OFFSETS, bars + 1, 0);
  resize_part_array(i, PA_CONNECT, 2 * bars, 0);
  resize_part_array(i, PA_CONTOUR_FLAGS, bars, 0);
  resize_part_array(i, PA_TRACE_D, (int)runs.size(), 0);
  resize_part_array(i, PA_SCALARS, bars, Elemvar);
  p->children_count = (int)runs.size();
  p->node_count = (int)x.size();
  for (size_t n = 0; n < x.size(); n++) p->coords[n + 1][0] = x[n], p->coords[n + 1][1] = 0,
                                        p->coords[n + 1][2] = 0;
  int b = 0;
  for (size_t r = 0; r < runs.size(); r++) {
    p->trace_d[r] = (int)runs[r].size();
    for (auto [a, e] : runs[r]) {
      p->connectivity[2 * b] = a;
      p->connectivity[2 * b + 1] = e;
      p->elem_offsets[b + 1] = 2 * (b + 1);
      p->contour_seg_flags[b] = tags[b];
      p->scalars[Elemvar][b] = 100.0f + b;  // per bar: which bar it was built as
      b++;
    }
  }
  p->element_count = bars;
  p->attributes[CONTOUR_SLOT_LABELS] = 1;
  p->attributes[CONTOUR_SLOT_LABEL_RGB] = 1;
  p->attributes[CONTOUR_SLOT_LABEL_RGB + 1] = 0.5f;
  p->attributes[CONTOUR_SLOT_LABEL_RGB + 2] = 0;
  return p;
}

// The labels recorded for the part: (x of the raster position, text).
std::vector<std::pair<float, std::string>> recorded_labels(Part_rec *p) {
  const int i = Part_cross[p->number];
  Quivane_display_list = 1;
  display_object_open(i, 0);
  contour_label(i);
  display_object_close(i, 0);
  std::vector<std::pair<float, std::string>> out;
  float x = -1;
  for (const qtest::Record &r : qtest::decode(p->line_object)) {
    if (r.op == DL_RASTER_POS) x = qtest::as_float(r.words[0]);
    if (r.op == DL_TEXT) out.push_back({x, r.text});
  }
  return out;
}

TEST_F(Contour, LabelsAlongAStraightLineEverySpacing) {
  // Three bars of one line 0..10 built in scattered order, a sub-level bar
  // beside them; a second parent's line 20..23 of level index 0.
  struct Case {
    float spacing;
    std::vector<std::pair<float, std::string>> labels;
  } cases[] = {
      {4, {{0, "3"}, {4, "3"}, {8, "3"}, {20, "1"}}},
      {2.5f, {{0, "3"}, {2.5f, "3"}, {5, "3"}, {7.5f, "3"}, {20, "1"}, {22.5f, "1"}}},
      // no positive spacing: each line once, at its start
      {-99, {{0, "3"}, {20, "1"}}},
      {0, {{0, "3"}, {20, "1"}}},
  };
  for (const Case &k : cases) {
    qtest::clear_parts();
    Part_rec *p = given_lines({{{3, 4}, {1, 2}, {2, 3}, {5, 6}}, {{7, 8}}}, {2, 2, 2, -1, 0},
                              {0, 3, 6, 10, 30, 31, 20, 23});
    p->attributes[CONTOUR_SLOT_SPACING] = k.spacing;
    const auto got = recorded_labels(p);
    ASSERT_EQ(got.size(), k.labels.size()) << k.spacing;
    for (size_t n = 0; n < got.size(); n++) {
      EXPECT_NEAR(got[n].first, k.labels[n].first, 1e-5f) << k.spacing << " " << n;
      EXPECT_EQ(got[n].second, k.labels[n].second) << k.spacing << " " << n;
    }
    // The bars of the first line now follow each other head to tail, with
    // their tags and per-bar values.
    const int *q = p->connectivity;
    EXPECT_EQ(std::vector<int>(q, q + 6), (std::vector<int>{1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(p->scalars[Elemvar][0], 101.0f);
    EXPECT_EQ(p->scalars[Elemvar][1], 102.0f);
    EXPECT_EQ(p->scalars[Elemvar][2], 100.0f);
    EXPECT_EQ(p->contour_seg_flags[3], -1);
    EXPECT_EQ(p->scalars[Elemvar][3], 103.0f);
    EXPECT_EQ(p->contour_labels_placed, 1);
  }
}

TEST_F(Contour, ClosedLoopIsChainedFromItsLowestNode) {
  // A square loop given out of order and one bar reversed.
  int pairs[8] = {3, 4, 2, 1, 4, 1, 2, 3};
  short tags[4] = {10, 11, 12, 13};
  order_contour_bars(pairs, tags, 4, 5, 1);
  EXPECT_EQ(std::vector<int>(pairs, pairs + 8), (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 1}));
  EXPECT_EQ(std::vector<short>(tags, tags + 4), (std::vector<short>{11, 13, 10, 12}));
  // Nodes 1 and 2 with three bars each keep their first and last: the bar
  // between them is in neither's slots, so the run cannot be chained whole
  // and stays as it was.
  int branch[10] = {1, 3, 2, 5, 1, 2, 1, 4, 2, 6};
  const std::vector<int> kept(branch, branch + 10);
  testing::internal::CaptureStdout();
  order_contour_bars(branch, nullptr, 5, 7, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "reordering failed!\n");
  EXPECT_EQ(std::vector<int>(branch, branch + 10), kept);
}

}  // namespace
