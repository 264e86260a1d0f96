// Vector arrows read back from the recorded line objects: the glyph of one
// arrow (shaft, heads, filter, weights), the default scale, arrow parts on a
// small quad mesh (one arrow per node, the same thinned arrows after a
// rebuild), arrows a scripted server places in chunks, and curved arrows
// seeded at the element centres a scripted server sends, redrawn without a
// request after a palette change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "arrow_fixture.h"
#include "case_peer.h"
#include "flow/vctarrow.h"
#include "model/palette.h"
#include "model/time_steps.h"
#include "output/vrml_buffer.h"
#include "trace_wire.h"
#include "view/viewer_state.h"

namespace {

using namespace qtest;

// ---- the glyph ------------------------------------------------------------------------

TEST_F(ArrowTest, GlyphVertexCountsByTipShapeAndDroppedArrows) {
  struct Case {
    const char *name;
    float v[3], w[3];
    int tip, filter;
    int vertices;
  } cases[] = {
      {"no head", {10, 0, 0}, {1, 1, 1}, ARROW_TIP_NONE, 0, 2},
      {"normal head", {10, 0, 0}, {1, 1, 1}, ARROW_TIP_NORMAL, 0, 6},
      {"triangle head", {10, 0, 0}, {1, 1, 1}, ARROW_TIP_TRIANGLE, 0, 9},
      {"tipped shaft", {10, 0, 0}, {1, 1, 1}, ARROW_TIP_TIPPED, 0, 4},
      {"weighted length 1e-8", {1e-8f, 0, 0}, {1, 1, 1}, ARROW_TIP_NORMAL, 0, 0},
      {"1e-8 under low_high", {1e-8f, 0, 0}, {1, 1, 1}, ARROW_TIP_NORMAL, 4, 0},
      {"weighted away", {0, 5, 0}, {1, 0, 0}, ARROW_TIP_NORMAL, 0, 0},
  };
  for (const Case &c : cases) {
    float s[PART_ATTR_SLOTS];
    memcpy(s, settings_, sizeof s);
    for (int k = 0; k < 3; k++) s[ARROW_SLOT_WEIGHTS + k] = c.w[k];
    s[ARROW_SLOT_TIP_SHAPE] = (float)c.tip;
    s[ARROW_SLOT_FILTER] = (float)c.filter;
    s[ARROW_SLOT_LOW] = 0;
    s[ARROW_SLOT_HIGH] = 1;
    const float b[3] = {0, 0, 0};
    int count = -1;
    std::vector<Point> got = one_arrow(b, c.v, s, &count);
    EXPECT_EQ(count, c.vertices) << c.name;
    EXPECT_EQ((int)got.size(), c.vertices) << c.name;
  }
}

TEST_F(ArrowTest, ShaftWeightsApplyAfterTheDirectionOfFixedLengthArrows) {
  const float b[3] = {1, 1, 1}, v[3] = {3, 4, 0};
  settings_[ARROW_SLOT_WEIGHTS + 1] = settings_[ARROW_SLOT_WEIGHTS + 2] = 0;
  settings_[ARROW_SLOT_SCALE] = 2;
  settings_[ARROW_SLOT_TIP_SHAPE] = ARROW_TIP_NONE;
  std::vector<Point> rect = one_arrow(b, v, settings_);
  ASSERT_EQ(rect.size(), 2u);
  EXPECT_FLOAT_EQ(rect[1].x, 7);
  EXPECT_FLOAT_EQ(rect[1].y, 1);
  settings_[ARROW_SLOT_TYPE] = ARROW_RECT_FIXED;
  std::vector<Point> fixed = one_arrow(b, v, settings_);
  ASSERT_EQ(fixed.size(), 2u);
  EXPECT_FLOAT_EQ(fixed[1].x, 2.2f);
  EXPECT_FLOAT_EQ(fixed[1].y, 1);
}

TEST_F(ArrowTest, HeadBarbsByRepresentationAndDirection) {
  struct Case {
    const char *name;
    float v[3];
    int rep;
    float size;
    Point barb1, barb2;
  } cases[] = {
      {"proportional along x", {10, 0, 0}, 1, 1, {9, 0.5f, 0}, {9, -0.5f, 0}},
      {"fixed size 2 along x", {10, 0, 0}, 0, 2, {8, 1, 0}, {8, -1, 0}},
      {"along z: y-z plane", {0, 0, 10}, 1, 1, {0, -0.5f, 9}, {0, 0.5f, 9}},
      {"|x| = |z|: x-y plane", {10, 0, 10}, 1, 1, {9, 0.5f, 9}, {9, -0.5f, 9}},
  };
  for (const Case &c : cases) {
    settings_[ARROW_SLOT_TIP_REP] = (float)c.rep;
    settings_[ARROW_SLOT_TIP_SIZE] = c.size;
    const float b[3] = {0, 0, 0};
    std::vector<Point> got = one_arrow(b, c.v, settings_);
    ASSERT_EQ(got.size(), 6u) << c.name;
    // Shaft b-e, then e, c + b1, e, c + b2.
    EXPECT_FLOAT_EQ(got[2].x, c.v[0]) << c.name;
    EXPECT_NEAR(got[3].x, c.barb1.x, 1e-5) << c.name;
    EXPECT_NEAR(got[3].y, c.barb1.y, 1e-5) << c.name;
    EXPECT_NEAR(got[3].z, c.barb1.z, 1e-5) << c.name;
    EXPECT_NEAR(got[5].x, c.barb2.x, 1e-5) << c.name;
    EXPECT_NEAR(got[5].y, c.barb2.y, 1e-5) << c.name;
    EXPECT_NEAR(got[5].z, c.barb2.z, 1e-5) << c.name;
  }
}

TEST_F(ArrowTest, MagnitudeFilterKeepsTheBandOrItsOutside) {
  settings_[ARROW_SLOT_LOW] = 1;
  settings_[ARROW_SLOT_HIGH] = 2;
  struct Case {
    float m;
    bool band_drawn, low_high_drawn;
  } cases[] = {{0.5f, true, false}, {1, true, true}, {1.5f, false, true}, {2, true, true},
               {3, true, false}};
  for (const Case &c : cases) {
    settings_[ARROW_SLOT_FILTER] = 2;
    EXPECT_EQ(!arrow_filtered(settings_, c.m), c.band_drawn) << c.m;
    settings_[ARROW_SLOT_FILTER] = 4;
    EXPECT_EQ(!arrow_filtered(settings_, c.m), c.low_high_drawn) << c.m;
  }
}

TEST_F(ArrowTest, TriangleHeadInTheVrmlBufferIsSixSegments) {
  const int i = glyph_part();
  settings_[ARROW_SLOT_TIP_SHAPE] = ARROW_TIP_TRIANGLE;
  Vrml_vector_arrow_num_vertex = 0;
  vrml_buffer_reserve(4);  // smaller than the arrow: the buffer grows
  const float b[3] = {0, 0, 0}, v[3] = {0, 10, 0}, n[3] = {0, 0, 1};
  EXPECT_EQ(make_one_arrow(i, b, v, settings_, n, 0, identity_, 1), 14);
  EXPECT_EQ(Vrml_vector_arrow_num_vertex, 14);
  EXPECT_EQ(vertices_of(90).size(), 0u);  // nothing drawn
  // Shaft, then the six segments of two crossed triangles: rows at the tip
  // (y 10) or at the head's corners one unit behind it.
  const float y[14] = {0, 10, 10, 9, 9, 9, 9, 10, 10, 9, 9, 9, 9, 10};
  for (int r = 0; r < 14; r++) EXPECT_NEAR(Vrml_info.vertices[3 * r + 1], y[r], 1e-5) << r;
  vrml_buffer_free();
}

TEST_F(ArrowTest, DefaultSizeIsAFifteenthOfTheViewOverTheLargestMagnitude) {
  float angle_was, at[3], from[3], m[16], distance_was;
  perspective_angle(&angle_was, 0);
  view_param(at, from, m, &distance_was, 0);
  Part_rec *mesh = quad_mesh();
  mesh->vectors[VAR][4][0] = 0;
  mesh->vectors[VAR][4][1] = 2;  // the largest magnitude: 2
  for (int k = 1; k <= 9; k++)
    if (k != 4) mesh->vectors[VAR][k][1] = 0;
  add_part({5, 0, PART_ARROW, "arrows", -1, {1}, false})->attributes[ARROW_SLOT_VARIABLE] = VAR;
  float angle = 14, distance = 100;
  perspective_angle(&angle, 1);
  view_param(at, from, m, &distance, 1);
  float scale = 0;
  const int arrow = 5;
  default_arrow_size(1, &arrow, VAR, &scale);
  EXPECT_NEAR(scale, tan(14 * M_PI / 180) * 100 / 30, 1e-4);
  EXPECT_NEAR(scale, 0.831f, 1e-3);
  const int model = 1;
  default_arrow_size(1, &model, VAR, &scale);  // no arrow part of that variable
  EXPECT_EQ(scale, 1.0f);
  perspective_angle(&angle_was, 1);
  view_param(at, from, m, &distance_was, 1);
}

// ---- arrow parts on a loaded mesh -------------------------------------------------------

TEST_F(ArrowTest, ArrowPartOnAQuadMeshRecordsSixVerticesPerNode) {
  Part_rec *mesh = quad_mesh();
  const int parent = 1;
  vector_arrow(1, &parent, settings_, nullptr);
  const Part_rec *a = part_by_number(2);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->type, PART_ARROW);
  EXPECT_STREQ(a->name, "Vector Arrow part");
  ASSERT_EQ(a->children_count, 1);
  EXPECT_EQ(a->children[0], 1);
  EXPECT_EQ(redraws, 1);
  std::vector<Point> got = vertices_of(2);
  ASSERT_EQ(got.size(), 54u);
  EXPECT_EQ(a->line_object_size, 54);
  // Node k's arrow starts at the node and ends at node + vector, in the
  // order the elements reach the nodes.
  const int order[9] = {1, 2, 5, 4, 3, 6, 8, 7, 9};
  for (int k = 0; k < 9; k++) {
    const int node = order[k];
    EXPECT_FLOAT_EQ(got[6 * k].x, mesh->coords[node][0]) << node;
    EXPECT_FLOAT_EQ(got[6 * k].y, mesh->coords[node][1]) << node;
    EXPECT_FLOAT_EQ(got[6 * k + 1].x, mesh->coords[node][0] + 1) << node;
    EXPECT_FLOAT_EQ(got[6 * k + 1].y, mesh->coords[node][1] + node / 4.0f) << node;
  }
}

TEST_F(ArrowTest, ThinnedArrowsAreTheSameAfterARebuild) {
  quad_mesh();
  settings_[ARROW_SLOT_DENSITY] = 0.5f;
  const int parent = 1;
  vector_arrow(1, &parent, settings_, nullptr);
  std::vector<Point> first = vertices_of(2);
  ASSERT_GT(first.size(), 0u);
  EXPECT_LT(first.size(), 54u);
  EXPECT_EQ(first.size() % 6, 0u);
  modify_vector_arrow(Part_cross[2], 0, 0, 1);
  std::vector<Point> again = vertices_of(2);
  ASSERT_EQ(again.size(), first.size());
  for (size_t k = 0; k < first.size(); k++) {
    EXPECT_EQ(again[k].x, first[k].x);
    EXPECT_EQ(again[k].y, first[k].y);
  }
  // An inactive part is left as it is and counts no vertex.
  parts[Part_cross[2]]->attributes[SLOT_ACTIVE] = 0;
  modify_vector_arrow(Part_cross[2], 0, 0, 1);
  EXPECT_EQ(part_by_number(2)->line_object_size, 0);
  EXPECT_EQ(vertices_of(2).size(), first.size());
}

TEST_F(ArrowTest, OnlyArrowPartsOrBoundingBoxesMakeNothing) {
  quad_mesh()->attributes[SLOT_ELT_REP] = ELT_REP_BOUNDING_BOX;
  add_part({3, 0, PART_ARROW, "old arrows", -1, {}, false});
  const int list[2] = {1, 3};
  vector_arrow(2, list, settings_, nullptr);
  EXPECT_EQ(Num_p_loaded, 2);
  EXPECT_EQ(redraws, 1);  // the redraw still happens
}

TEST_F(ArrowTest, NoFreePartNumberMakesNoPart) {
  quad_mesh();
  // Every other number taken.
  std::vector<int> taken;
  for (int n = 2; n < MAX_PART_NUMBER; n++)
    if (Part_cross[n] == -1) Part_cross[n] = 0, taken.push_back(n);
  const int parent = 1;
  testing::internal::CaptureStdout();
  vector_arrow(1, &parent, settings_, nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  for (int n : taken) Part_cross[n] = -1;
  EXPECT_EQ(out, "Can't get a new part number... sorry!\n");
  EXPECT_EQ(Num_p_loaded, 1);
  EXPECT_EQ(redraws, 1);
}

// ---- arrows placed by the server ---------------------------------------------------------

// A chunk of n arrows: base (k, 0, 0), vector (0, 1, 0); colours ncolours.
Bytes chunk(int n, int first, int ncolours) {
  std::vector<float> base, vec, colours(ncolours, 0.5f);
  for (int k = 0; k < n; k++) {
    base.insert(base.end(), {(float)(first + k), 0, 0});
    vec.insert(vec.end(), {0, 1, 0});
  }
  return i32(n) + rows3(base) + rows3(vec) + floats(colours);
}

Bytes arrows_request(int parent, const float *s) {
  return str("arrows") + i32(0) + i32(parent) + i32(SERVER_VAR) + i32(-1) + f32(s[23]) + i32(0) +
         i32(0) + f32(1) + f32(1) + f32(1) + i32(0) + i32(-1) + i32(ELT_REP_NOT_LOADED) + i32(0) +
         f32(s[ARROW_SLOT_OFFSET]) + f32(s[ARROW_SLOT_DENSITY]);
}

TEST_F(ArrowTest, NotLoadedParentSendsArrowsAndDrawsEveryChunk) {
  CaseLink &link = connect_case(0);
  add_part({1, 0, PART_MODEL, "far", -1, {}, false})->attributes[SLOT_ELT_REP] = ELT_REP_NOT_LOADED;
  settings_[ARROW_SLOT_TIP_SHAPE] = ARROW_TIP_NONE;
  ScriptedCase server(&link.peer, {{arrows_request(1, settings_),
                                    chunk(100, 0, 100) + chunk(20, 100, 20) + i32(0)}});
  const int parent = 1;
  vector_arrow(1, &parent, settings_, nullptr);
  EXPECT_EQ(server.finish(), "");
  std::vector<Point> got = vertices_of(2);
  ASSERT_EQ(got.size(), 240u);  // 120 arrows of 2 vertices
  for (int k = 0; k < 120; k++) {
    EXPECT_EQ(got[2 * k].x, (float)k);
    EXPECT_EQ(got[2 * k + 1].y, 1.0f);
  }
}

TEST_F(ArrowTest, OddChunksAreReadWholeAndTheLinkStaysInStep) {
  CaseLink &link = connect_case(0);
  for (int n : {1, 3})
    add_part({n, 0, PART_MODEL, n == 1 ? "a" : "b", -1, {}, false})->attributes[SLOT_ELT_REP] =
        ELT_REP_NOT_LOADED;
  settings_[ARROW_SLOT_TIP_SHAPE] = ARROW_TIP_NONE;
  // Part 1: a chunk of 150 (more than a chunk holds) and one whose colour
  // array is short; part 3's request must still come in step.
  ScriptedCase server(&link.peer,
                      {{arrows_request(1, settings_), chunk(150, 0, 150) + chunk(3, 150, 2) + i32(0)},
                       {arrows_request(3, settings_), chunk(2, 500, 2) + i32(0)}});
  const int list[2] = {1, 3};
  vector_arrow(2, list, settings_, nullptr);
  EXPECT_EQ(server.finish(), "");
  EXPECT_EQ(vertices_of(2).size(), 2u * (150 + 3 + 2));
}

// ---- curved arrows ---------------------------------------------------------------------

// The trace settings curved arrows of settings s are traced with: the
// trace defaults as a streamline of the arrow variable, weighted as the
// arrows, running for the scale factor.
std::vector<float> curve_settings(const float *s) {
  const float *d = part_type_defaults(PART_TRACE);
  std::vector<float> t(d, d + PART_ATTR_SLOTS);
  t[SLOT_TRACE_TYPE] = 0;
  t[SLOT_CREATE_VARIABLE] = s[ARROW_SLOT_VARIABLE];
  for (int c = 0; c < 3; c++) t[ARROW_SLOT_WEIGHTS + c] = s[ARROW_SLOT_WEIGHTS + c];
  t[SLOT_TRACE_TOTAL_TIME] = s[ARROW_SLOT_SCALE];
  return t;
}

// A bent curve of three points from seed point p, as trace id id.
Piece bent(int id, const float *p) {
  return {id, {p[0], p[1], p[2], p[0] + 1, p[1], p[2], p[0] + 1, p[1] + 1, p[2]}, {0, 1, 2}};
}

TEST_F(ArrowTest, CurvedArrowsAtElementCentresAndAPaletteChangeOnlyRedraws) {
  Current_time = 0.25f;
  CaseLink &link = connect_case(0);
  quad_mesh(1);
  quad_mesh(3);
  settings_[ARROW_SLOT_TYPE] = ARROW_CURVED;
  settings_[ARROW_SLOT_LOCATION] = 2;
  settings_[ARROW_SLOT_TIP_SHAPE] = ARROW_TIP_NONE;
  settings_[ARROW_SLOT_DENSITY] = 0.75f;
  settings_[ARROW_SLOT_SCALE] = 3.5f;
  settings_[SLOT_COLORBY_PALETTE] = 4;
  const std::vector<float> centres = {0, 0, 0, 1, 0, 0, 5, 5, 0, 6, 5, 0, 7, 5, 0};
  const Bytes cntloc = str("cntloc") + i32(2) + ints({1, 3}) +
                       ints({ELT_REP_FULL, ELT_REP_FULL}) + f32(0.75f);
  // Seeds in centre order, each on the parent whose centre it is; seed 3
  // gives no curve.
  const Bytes traces = traces_request(curve_settings(settings_).data(), centres,
                                      std::vector<float>(5, 0.25f), {1, 3}, SERVER_VAR);
  ScriptedCase server(
      &link.peer,
      {{cntloc, i32(5) + rows3(centres) + ints({2, 3})},
       {traces, reply({bent(0, &centres[0]), bent(1, &centres[3]), bent(2, &centres[6]),
                       bent(4, &centres[12])})}});
  const int list[2] = {1, 3};
  vector_arrow(2, list, settings_, nullptr);
  EXPECT_EQ(server.finish(), "");
  const Part_rec *a = part_by_number(2);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->attributes[ARROW_SLOT_TYPE], (float)ARROW_CURVED);  // settings written back
  EXPECT_EQ(a->attributes[ARROW_SLOT_SCALE], 3.5f);
  ASSERT_EQ(a->emitter_group_count, 2);
  EXPECT_EQ(a->emitter_group_ids[0], 1);
  EXPECT_EQ(a->emitter_group_ids[1], 3);
  ASSERT_EQ(a->trace_count, 4);
  const short groups[4] = {1, 1, 3, 3}, serials[4] = {0, 1, 2, 4};
  for (int t = 0; t < 4; t++) {
    EXPECT_EQ(a->trace_a[t], groups[t]) << t;
    EXPECT_EQ(a->trace_b[t], serials[t]) << t;
  }
  // The line object holds the curves node by node, the first from node 1.
  const std::vector<Point> drawn = vertices_of(2);
  ASSERT_EQ(drawn.size(), 12u);
  ASSERT_EQ(a->node_count, 12);
  for (int k = 0; k < 12; k++) {
    EXPECT_EQ(drawn[k].x, a->coords[k + 1][0]) << k;
    EXPECT_EQ(drawn[k].y, a->coords[k + 1][1]) << k;
  }
  const int seed_of[4] = {0, 1, 2, 4};
  for (int t = 0; t < 4; t++) {
    EXPECT_EQ(drawn[3 * t].x, centres[3 * seed_of[t]]) << t;
    EXPECT_EQ(drawn[3 * t].y, centres[3 * seed_of[t] + 1]) << t;
  }
  EXPECT_EQ(a->line_object_size, 12);

  // A palette change redraws the curves held: no request, no tracing.
  struct Fringe_rebuild_calls_rec fr = {nullptr, nullptr, modify_vector_arrow, nullptr,
                                        [] { redraws++; }};
  fringe_rebuild_calls(&fr);
  Fringt = 1;
  update_new_function(4, 0);
  EXPECT_EQ(part_by_number(2)->trace_count, 4);
  EXPECT_EQ(vertices_of(2).size(), 12u);
  EXPECT_TRUE(link.peer.quiet(50));
  // Back to straight arrows drops the curves.
  parts[Part_cross[2]]->attributes[ARROW_SLOT_TYPE] = ARROW_RECTILINEAR;
  parts[Part_cross[2]]->attributes[ARROW_SLOT_LOCATION] = 0;
  modify_vector_arrow(Part_cross[2], ARROW_CURVED, ARROW_RECTILINEAR, 1);
  EXPECT_EQ(part_by_number(2)->trace_count, 0);
  Current_time = 0;
}

TEST_F(ArrowTest, CentreCountsBeyondTheParentsGiveNoSeedsAndKeepTheLinkInStep) {
  CaseLink &link = connect_case(0);
  quad_mesh(1);
  settings_[ARROW_SLOT_TYPE] = ARROW_CURVED;
  settings_[ARROW_SLOT_LOCATION] = 2;
  settings_[ARROW_SLOT_TIP_SHAPE] = ARROW_TIP_NONE;
  const Bytes request = str("cntloc") + i32(1) + ints({1}) + ints({ELT_REP_FULL}) + f32(1);
  const std::vector<float> two = {0, 0, 0, 1, 1, 0};
  // Counts for three parents where one was asked for: no seeds, so no
  // "traces"; then a sound reply to the next part's request is traced.
  const Bytes traces = traces_request(curve_settings(settings_).data(), two,
                                      std::vector<float>(2, 0.0f), {1}, SERVER_VAR);
  ScriptedCase server(&link.peer, {{request, i32(2) + rows3(two) + ints({1, 1, 0})},
                                   {request, i32(2) + rows3(two) + ints({2})},
                                   {traces, reply({bent(0, &two[0]), bent(1, &two[3])})}});
  const int parent = 1;
  vector_arrow(1, &parent, settings_, nullptr);
  EXPECT_EQ(part_by_number(2)->trace_count, 0);
  vector_arrow(1, &parent, settings_, nullptr);
  EXPECT_EQ(server.finish(), "");
  EXPECT_EQ(part_by_number(3)->trace_count, 2);
  EXPECT_EQ(vertices_of(3).size(), 6u);
}

}  // namespace
