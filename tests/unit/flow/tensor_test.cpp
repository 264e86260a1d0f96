// Tensor glyph parts against scripted case servers: the "tensor glyph"
// exchange of two cases giving a full and an empty glyph part, refused and
// broken replies that make nothing, and the glyph lines recorded into the
// part's own display object (vertex counts by tip shape, tension and
// compression, tip geometry).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "case_peer.h"
#include "derived/derived_road.h"
#include "flow/tensor.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "recorded_stream.h"
#include "render/disobj.h"
#include "render/display_list.h"
#include "view/view_matrix.h"

namespace {

using namespace qtest;

const int Stress = 7;  // client id of the tensor variable

Bytes request(int server_var, const std::vector<int> &servers, const std::vector<int> &reps) {
  return str("tensor glyph") + i32(server_var) + i32((int)servers.size()) + ints(servers) +
         ints(reps);
}

// A reply of n nodes: node k at (k, 2k, 3k), its nine values 10k + v.
Bytes glyph_reply(int n) {
  Bytes b = i32(0) + i32(n);
  if (n == 0) return b;
  for (int c = 0; c < 3; c++) {
    std::vector<float> v;
    for (int k = 0; k < n; k++) v.push_back((float)(k * (c + 1)));
    b = b + floats(v);
  }
  for (int a = 0; a < 9; a++) {
    std::vector<float> v;
    for (int k = 0; k < n; k++) v.push_back((float)(10 * k + a));
    b = b + floats(v);
  }
  return b;
}

class TensorGlyphs : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    Derived_road_calls = Derived_road_hooks{};
    Derived_road_calls.redraw = [] {};
    vars_.resize(1);
    vars_[0].id = Stress;
    vars_[0].type = 4;
    for (int c = 0; c < MAX_CASES; c++) vars_[0].server_id[c] = -1;
    vars_[0].server_id[0] = 3;
    vars_[0].server_id[1] = 5;
    saved_vars_ = Variables;
    saved_count_ = Var_avail_cnt;
    Variables = vars_.data();
    Var_avail_cnt = 1;
    memcpy(attr_, part_type_defaults(PART_TENSOR), sizeof attr_);
    attr_[SLOT_ACTIVE] = 1;
    attr_[SLOT_VISIBLE] = 1;
    attr_[TG_VARIABLE] = Stress;
  }
  void TearDown() override {
    Variables = saved_vars_;
    Var_avail_cnt = saved_count_;
    Derived_road_calls = Derived_road_real_calls;
    PartsTest::TearDown();
  }
  // Model parts 1 and 2 in case 0 (representations 1 and 4), 3 in case 1.
  void three_models() {
    model_part(1, "a", 0)->attributes[SLOT_ELT_REP] = 1;
    model_part(2, "b", 0)->attributes[SLOT_ELT_REP] = 4;
    model_part(3, "c", 1)->attributes[SLOT_ELT_REP] = 1;
  }
  static std::vector<int> newest() {
    int count = 0, numbers[MAX_PARTS], positions[MAX_PARTS];
    newest_created_parts(&count, numbers, positions, 0);
    return std::vector<int>(numbers, numbers + count);
  }

  std::vector<Variable_rec> vars_;
  Variable_rec *saved_vars_ = nullptr;
  int saved_count_ = 0;
  float attr_[PART_ATTR_SLOTS];
};

TEST_F(TensorGlyphs, TwoCasesGiveAFullAndAnEmptyGlyphPart) {
  three_models();
  CaseLink &c0 = connect_case(0);
  CaseLink &c1 = connect_case(1);
  ScriptedCase s0(&c0.peer, {{request(3, {2, 1}, {4, 1}), glyph_reply(2)}});
  ScriptedCase s1(&c1.peer, {{request(5, {3}, {1}), glyph_reply(0)}});
  const int list[] = {3, 2, 1};
  EXPECT_EQ(tensor_glyphs(3, list, attr_, nullptr), 1);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(s1.finish(), "");
  EXPECT_EQ(Case_num, 0);

  const Part_rec *full = part_by_number(4);
  const Part_rec *empty = part_by_number(5);
  ASSERT_NE(full, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(full->name, "Tensor Glyph");
  EXPECT_STREQ(empty->name, "Tensor Glyph - empty");
  EXPECT_EQ(full->type, PART_TENSOR);
  EXPECT_EQ(full->case_index, 0);
  EXPECT_EQ(empty->case_index, 1);
  EXPECT_EQ(empty->node_count, 0);
  ASSERT_EQ(full->node_count, 2);
  EXPECT_EQ(full->structured, 0);
  // The source list is kept in the order the parts were listed.
  ASSERT_EQ(full->children_count, 2);
  EXPECT_EQ(full->children[0], 2);
  EXPECT_EQ(full->children[1], 1);
  for (int k = 0; k < 2; k++) {
    for (int c = 0; c < 3; c++) EXPECT_EQ(full->coords[k + 1][c], (float)(k * (c + 1)));
    for (int a = 0; a < 9; a++) EXPECT_EQ(full->tensors[9 * (k + 1) + a], (float)(10 * k + a));
  }
  EXPECT_EQ(full->attributes[TG_VARIABLE], (float)Stress);
  EXPECT_EQ(newest(), (std::vector<int>{4, 5}));
}

TEST_F(TensorGlyphs, PartsOfDifferentFramesKeepTheFrameOfTheSettings) {
  three_models();
  part_by_number(2)->attributes[SLOT_FRAME] = 2;
  attr_[SLOT_FRAME] = 1;
  CaseLink &c0 = connect_case(0);
  ScriptedCase s0(&c0.peer, {{request(3, {1, 2}, {1, 4}), glyph_reply(1)}});
  const int list[] = {1, 2};
  EXPECT_EQ(tensor_glyphs(2, list, attr_, "mine"), 1);
  EXPECT_EQ(s0.finish(), "");
  const Part_rec *p = part_by_number(4);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->name, "mine");
  EXPECT_EQ(p->attributes[SLOT_FRAME], 1.0f);
}

// A refusal or a reply that breaks off makes nothing and reports nothing:
// the call says it failed.
TEST_F(TensorGlyphs, RefusedOrBrokenRepliesMakeNothing) {
  struct Case {
    const char *what;
    Bytes reply;
  } cases[] = {
      {"refused", i32(-1)},
      {"array shorter than N", i32(0) + i32(3) + floats({1, 2})},
      {"negative N", i32(0) + i32(-4)},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    clear_parts();
    int one = 1, earlier = 77;
    newest_created_parts(&one, &earlier, nullptr, 1);
    model_part(1, "a", 0)->attributes[SLOT_ELT_REP] = 1;
    CaseLink &c0 = connect_case(0);
    CaseStep step(request(3, {1}, {1}), k.reply);
    step.close_after = true;
    ScriptedCase s0(&c0.peer, {step});
    const int list[] = {1};
    EXPECT_EQ(tensor_glyphs(1, list, attr_, nullptr), -1);
    EXPECT_EQ(s0.finish(), "");
    EXPECT_EQ(Num_p_loaded, 1);
    EXPECT_EQ(newest(), std::vector<int>{77});
  }
}

// A recompute asks again for the sources that still exist, keeps the
// part's name and replaces its nodes; an inactive part is left alone.
TEST_F(TensorGlyphs, RecomputingKeepsTheNameAndTakesTheNewNodes) {
  three_models();
  CaseLink &c0 = connect_case(0);
  ScriptedCase s0(&c0.peer, {{request(3, {1, 2}, {1, 4}), glyph_reply(2)},
                             {request(3, {1}, {1}), glyph_reply(3)}});
  const int list[] = {1, 2};
  ASSERT_EQ(tensor_glyphs(2, list, attr_, "stress axes"), 1);
  Part_rec *g = part_by_number(4);
  ASSERT_NE(g, nullptr);
  g->attributes[SLOT_ACTIVE] = 0;
  modify_tensor_glyph(Part_cross[4]);  // inactive: nothing is asked
  g->attributes[SLOT_ACTIVE] = 1;
  g->children[1] = 99;                 // a source that is gone
  modify_tensor_glyph(Part_cross[4]);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_STREQ(g->name, "stress axes");
  EXPECT_EQ(g->node_count, 3);
  EXPECT_EQ(g->coords[3][2], 6.0f);
  ASSERT_EQ(g->children_count, 1);
  EXPECT_EQ(g->children[0], 1);
}

TEST_F(TensorGlyphs, AnEmptyListIsRefused) {
  EXPECT_EQ(tensor_glyphs(0, nullptr, attr_, nullptr), -1);
  const int unknown[] = {42};
  EXPECT_EQ(tensor_glyphs(1, unknown, attr_, nullptr), -1);
}

TEST(TensorDirection, TensionIsAPositiveFirstNonZeroComponent) {
  const struct {
    float v[3];
    bool tension;
  } cases[] = {{{0, 0, 0}, true},   {{0, -2, 5}, false}, {{3, -1, -1}, true},
               {{0, 0, -1}, false}, {{-0.5f, 9, 9}, false}, {{0, 0, 2}, true}};
  for (const auto &c : cases)
    EXPECT_EQ(tensor_direction_is_tension(c.v), c.tension)
        << c.v[0] << " " << c.v[1] << " " << c.v[2];
}

// ---- the recorded glyph lines ------------------------------------------------------------

class TensorLines : public testing::Test {
 protected:
  void SetUp() override {
    ctm_transforms(saved_[0], saved_[1], saved_[2], 0);
    float unit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ctm_transforms(unit, saved_[1], saved_[2], 1);
    Quivane_display_list = 1;
    clear_parts();
    Part_rec *p = add_part({9, 0, PART_TENSOR, "glyphs", -1, {}, false});
    memcpy(p->attributes, part_type_defaults(PART_TENSOR), PART_ATTR_SLOTS * sizeof(float));
    float *a = p->attributes;
    a[SLOT_VISIBLE] = 1;
    a[TG_SCALE] = 2;
    a[TG_TIP_SIZE] = 0.25f;
    a[TG_TIP_SHAPE] = 0;
    a[TG_COLOR_BY] = 0;
    a[TG_WIDTH_BY] = 0;
    for (int s : {TG_SHOW_TENSION, TG_SHOW_COMPRESSION, TG_SHOW_MAJOR}) a[s] = 1;
    a[TG_SHOW_MAJOR + 1] = a[TG_SHOW_MAJOR + 2] = 0;
  }
  void TearDown() override {
    ctm_transforms(saved_[0], saved_[1], saved_[2], 1);
    Quivane_display_list = 0;
    Compile_Quivane_display_list = 0;
    clear_parts();
  }
  static Part_rec *part() { return part_by_number(9); }
  // One node at (1, 1, 1) with the three directions given.
  static void node(const std::vector<float> &nine) {
    const int i = Part_cross[9];
    resize_part_array(i, PA_COORDS, 2, 0);
    resize_part_array(i, PA_TENSORS, 2, 0);
    for (int c = 0; c < 3; c++) part()->coords[1][c] = 1;
    memcpy(part()->tensors + 9, nine.data(), 9 * sizeof(float));
    part()->node_count = 1;
  }
  static std::vector<Record> build() {
    make_tensor_glyphs(9);
    return decode(part()->line_object);
  }
  static int vertices(const std::vector<Record> &rs) {
    int n = 0;
    for (const Record &r : rs) n += r.op == DL_VERTEX;
    return n;
  }
  static std::vector<float> at(const Record &r) {
    return {as_float(r.words[0]), as_float(r.words[1]), as_float(r.words[2])};
  }
  float saved_[3][16];
};

TEST_F(TensorLines, VertexCountsByTipShape) {
  node({1, 0, 0, 0, 0, 0, 0, 0, 0});
  for (auto [shape, count] : {std::pair{0, 4}, {1, 12}, {2, 18}}) {
    part()->attributes[TG_TIP_SHAPE] = (float)shape;
    const std::vector<Record> rs = build();
    EXPECT_EQ(vertices(rs), count) << "shape " << shape;
    EXPECT_EQ(part()->line_object_size, count) << "shape " << shape;
  }
}

// A tension tip of the half along +x: the line (1,1,1)-(3,1,1), then the
// barbs from the end back to the base end - k, k = tip size x (end - node).
TEST_F(TensorLines, TensionTipsPointAwayAndCompressionTipsBack) {
  part()->attributes[TG_TIP_SHAPE] = 1;
  node({1, 0, 0, 0, 0, 0, 0, 0, 0});
  std::vector<Record> rs = build();
  std::vector<std::vector<float>> v;
  for (const Record &r : rs)
    if (r.op == DL_VERTEX) v.push_back(at(r));
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0], (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(v[1], (std::vector<float>{3, 1, 1}));
  EXPECT_EQ(v[2], (std::vector<float>{3, 1, 1}));
  EXPECT_EQ(v[3], (std::vector<float>{2.5f, 1.5f, 1}));
  EXPECT_EQ(v[5], (std::vector<float>{2.5f, 0.5f, 1}));

  // Compression: the barbs open outward from the end, the tip points back
  // at the node.
  node({-1, 0, 0, 0, 0, 0, 0, 0, 0});
  rs = build();
  v.clear();
  for (const Record &r : rs)
    if (r.op == DL_VERTEX) v.push_back(at(r));
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[1], (std::vector<float>{-1, 1, 1}));
  EXPECT_EQ(v[3], (std::vector<float>{-1.5f, 1.5f, 1}));
}

// The tip is sized in the view's unscaled units: the inverse of the view's
// scaling (here 2 about a point, so with a shift) turns the barbs, and its
// shift, which belongs to points, does not move them.
TEST_F(TensorLines, TipsUndoTheViewScalingWithoutItsShift) {
  float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 5, 5, 1};
  ctm_transforms(scale, saved_[1], saved_[2], 1);
  part()->attributes[TG_TIP_SHAPE] = 1;
  node({1, 0, 0, 0, 0, 0, 0, 0, 0});
  std::vector<std::vector<float>> v;
  for (const Record &r : build())
    if (r.op == DL_VERTEX) v.push_back(at(r));
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[1], (std::vector<float>{3, 1, 1}));
  EXPECT_EQ(v[3], (std::vector<float>{2.75f, 1.25f, 1}));
  EXPECT_EQ(v[5], (std::vector<float>{2.75f, 0.75f, 1}));
}

TEST_F(TensorLines, OnlyTheChosenKindsAndDirectionsAreDrawn) {
  float *a = part()->attributes;
  a[TG_SHOW_MAJOR + 1] = a[TG_SHOW_MAJOR + 2] = 1;
  a[TG_COLOR_BY] = 1;
  a[TG_WIDTH_BY] = 1;
  a[TG_SHOW_TENSION] = 0;
  // Major compression, middle tension, minor zero.
  node({0, -2, 5, 1, 0, 0, 0, 0, 0});
  const std::vector<Record> rs = build();
  EXPECT_EQ(vertices(rs), 4);
  int colours = 0, widths = 0;
  for (const Record &r : rs) {
    colours += r.op == DL_COLOR3;
    widths += r.op == DL_LINE_WIDTH;
  }
  EXPECT_EQ(colours, 1);
  EXPECT_EQ(widths, 1);
  a[TG_SHOW_TENSION] = 1;
  a[TG_SHOW_COMPRESSION] = 0;
  EXPECT_EQ(vertices(build()), 4);
  a[TG_SHOW_MAJOR + 1] = 0;
  EXPECT_EQ(vertices(build()), 0);
}

}  // namespace
