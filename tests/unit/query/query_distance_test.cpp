// Distance queries the client computes or asks for point by point: the
// curve along a part of line elements (chains, their order, the distance
// measures, element values averaged onto nodes, undefined values, the
// refusals), the same computation following a clip surface, and the
// surface line whose scripted picks are sent to the servers of their
// parts' cases and kept for the next computation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "case_peer.h"
#include "client/testcmd.h"
#include "derived/realtime_buffers.h"
#include "query/surface_line.h"
#include "query_fixture.h"

namespace {

using namespace qtest;

// Undefined values are compared like ordinary numbers in the expected lists, which relies on Undef
// not being a NaN.
const float U = Undef;

class QueryDistance : public QueryTest {
 protected:
  void TearDown() override {
    // The tests change these globals, and a failed ASSERT leaves a test early, so they are reset
    // here and not only at the end of a test.
    Do_cord_distance = 0;
    Surface_line_picker = pick_surface_line_points;
    realtime_buffers_free();
    QueryTest::TearDown();
  }
  // Part 7 of line elements over the nodes xyz, with node values (one per
  // node) or element values (one per element) of P.
  void line_part(const std::vector<float> &xyz, const std::vector<std::vector<int>> &elements,
                 const std::vector<float> &values, int type = PART_CLIP) {
    add_mesh_part(7, type, xyz, elements);
    // Part_cross turns the part number into the index in parts.
    const int i = Part_cross[7];
    // The order of the variable decides the layout, so a test has to set vars_[0].order before it
    // calls line_part. Element values start at index 0; node values start at index 1, which is why
    // four nodes need an array of five.
    const bool per_element = vars_[0].order == 1;
    const int n = per_element ? (int)elements.size() : (int)xyz.size() / 3 + 1;
    resize_part_array(i, PA_SCALARS, n, Var_p);
    // An empty values list only sizes the array; the vector test uses this and fills in its own
    // data.
    for (size_t k = 0; k < values.size(); k++)
      parts[i]->scalars[Var_p][per_element ? k : k + 1] = values[k];
  }
  static std::vector<float> along(int in) {
    // Starts from the defaults, so slots not named here keep what a new query would have. The
    // attributes are all floats, hence the cast of the distance measure.
    std::vector<float> a(Query_create_defaults, Query_create_defaults + QUERY_CREATE_ATTRIBUTES);
    a[QC_TYPE] = QUERY_DISTANCE;
    a[QC_DIST_CONSTRAIN] = QUERY_1D_PART;
    a[QC_PART_ID] = 7;
    a[QC_DISTANCE_IN] = (float)in;
    a[QC_VARIABLE] = Var_p;
    return a;
  }
};

std::vector<float> xs(const Query_rec *q) { return {q->x_res, q->x_res + q->num_points}; }
std::vector<float> ys(const Query_rec *q) { return {q->y_res, q->y_res + q->num_points}; }
std::vector<int> segs(const Query_rec *q) {
  return {q->num_per_segment, q->num_per_segment + q->num_segments};
}

void expect_near_all(const std::vector<float> &got, const std::vector<float> &want) {
  // A failed ASSERT returns from this helper only, which protects the loop from unequal lengths;
  // the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); k++) EXPECT_NEAR(got[k], want[k], 1e-5) << k;
}

TEST_F(QueryDistance, ChainsOfLineElements) {
  // The second chain starts at (5, 1, 0) and the first at the origin, so its offset along the line
  // is sqrt(25 + 1). It is measured from the start of the first chain, not from its end at (2, 0,
  // 0).
  const float s26 = std::sqrt(26.0f);
  // Elements name nodes from 1, so node 1 is the first triple of xyz. With element values 1, 2, 3
  // on three bars, the inner nodes get (1 + 2) / 2 = 1.5 and (2 + 3) / 2 = 2.5, and the end nodes
  // keep 1 and 3. The ring yields four points, as its start is not repeated at the end.
  struct {
    const char *what;
    std::vector<float> xyz;
    std::vector<std::vector<int>> elements;
    int order;  // 4 node values, 1 element values
    std::vector<float> values;
    int in;     // distance_in
    int status;
    std::vector<float> x, y;
    // Points per segment; the counts add up to the number of points. A segment ends where a chain
    // ends or where values change between defined and undefined, so 7, U, 2 gives 1, 1, 1.
    std::vector<int> segments;
    // With two chains the marker is expected at the start of the second one, (5, 1, 0).
    std::vector<float> location;  // the marker's place
  } cases[] = {
      {"bars numbered against the chain: the smallest x starts",
       {3, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0}, {{1, 2}, {2, 3}, {3, 4}}, 4, {10, 20, 30, 40}, 0,
       QUERY_OK, {0, 1, 2, 3}, {40, 30, 20, 10}, {4}, {0, 0, 0}},
      {"two chains: the second continues from its offset",
       {0, 0, 0, 1, 0, 0, 2, 0, 0, 5, 1, 0, 6, 1, 0}, {{1, 2}, {2, 3}, {4, 5}}, 4,
       {1, 2, 3, 4, 5}, 0, QUERY_OK, {0, 1, 2, 5, 6}, {1, 2, 3, 4, 5}, {3, 2}, {5, 1, 0}},
      {"two chains measured along the line",
       {0, 0, 0, 1, 0, 0, 2, 0, 0, 5, 1, 0, 6, 1, 0}, {{1, 2}, {2, 3}, {4, 5}}, 4,
       {1, 2, 3, 4, 5}, 3, QUERY_OK, {0, 1, 2, s26, s26 + 1}, {1, 2, 3, 4, 5}, {3, 2},
       {5, 1, 0}},
      {"a ring is walked once from its node nearest the origin",
       {3, 0, 0, 3, 1, 0, 2, 1, 0, 2, 0, 0}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 4, {1, 2, 3, 4}, 3,
       QUERY_OK, {0, 1, 2, 3}, {4, 1, 2, 3}, {4}, {2, 0, 0}},
      {"one-node elements are ignored",
       {0, 0, 0, 1, 0, 0, 2, 0, 0, 9, 9, 9}, {{1, 2}, {3}, {2, 3}, {4}}, 4, {5, 6, 7, 8}, 0,
       QUERY_OK, {0, 1, 2}, {5, 6, 7}, {3}, {0, 0, 0}},
      {"element values are averaged onto their nodes",
       {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, {{1, 2}, {2, 3}, {3, 4}}, 1, {1, 2, 3}, 0, QUERY_OK,
       {0, 1, 2, 3}, {1, 1.5f, 2.5f, 3}, {4}, {0, 0, 0}},
      {"undefined values make their own segments",
       {0, 0, 0, 0, 2, 0, 0, 3, 0}, {{1, 2}, {2, 3}}, 4, {7, U, 2}, 1, QUERY_OK, {0, 2, 3},
       {7, U, 2}, {1, 1, 1}, {0, 0, 0}},
      {"a T-junction", {0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0, 0}, {{1, 2}, {1, 3}, {1, 4}}, 4,
       {1, 2, 3, 4}, 0, QUERY_ERR_BRANCHED, {}, {}, {}, {}},
      {"triangles", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{1, 2, 3}}, 4, {1, 2, 3}, 0, QUERY_ERR_NOT_1D,
       {}, {}, {}, {}},
      {"no line at all", {0, 0, 0, 1, 0, 0}, {{1}, {2}}, 4, {1, 2}, 0, QUERY_ERR_BRANCHED, {}, {},
       {}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds part 7 anew and expects its curve at index 0, so parts and queries of the
    // case before must be gone. The order is set before line_part, which reads it.
    clear_parts();
    query_list_reset();
    vars_[0].order = c.order;
    line_part(c.xyz, c.elements, c.values);
    std::vector<float> a = along(c.in);
    ASSERT_EQ(create_query(0, nullptr, a.data(), -1, ""), c.status);
    if (c.status != QUERY_OK) {
      // A refused creation must not leave an empty entry in the list.
      EXPECT_EQ(how_many_query_entities(), 0);
      continue;
    }
    const Query_rec *q = query_at(0);
    // An empty description is replaced by one built from the variable and the part.
    EXPECT_STREQ(q->description, "Distance vs. P for part 7");
    EXPECT_STREQ(q->x_label, "Distance");
    // The part is named by QC_PART_ID, not by a part list, so the curve records no parts.
    EXPECT_EQ(q->num_parts, 0);
    expect_near_all(xs(q), c.x);
    expect_near_all(ys(q), c.y);
    EXPECT_EQ(segs(q), c.segments);
    EXPECT_EQ(q->location_state, 2);
    expect_near_all({q->location_xyz, q->location_xyz + 3}, c.location);
  }
}

TEST_F(QueryDistance, ExtremesRefusalsAndChordDistances) {
  // Vectors at the nodes: a magnitude, or a gap where x is undefined.
  line_part({0, 0, 0, 1, 0, 0, 2, 0, 0, 4, 0, 0}, {{1, 2}, {2, 3}, {3, 4}}, {});
  // From here the variable is a vector, so the query has to read the vectors array and not the
  // scalars that line_part sized.
  vars_[0].type = 1;
  const int i = Part_cross[7];
  resize_part_array(i, PA_VECTORS, 5, Var_p);
  // The magnitudes are sqrt(9 + 16) = 5, undefined, 2 and sqrt(36 + 64) = 10. One undefined
  // component is enough to make the gap.
  const float v[4][3] = {{3, 4, 0}, {U, 0, 0}, {0, 0, 2}, {0, 6, 8}};
  for (int k = 0; k < 4; k++)
    for (int c = 0; c < 3; c++) parts[i]->vectors[Var_p][k + 1][c] = v[k][c];
  std::vector<float> a = along(0);
  ASSERT_EQ(create_query(0, nullptr, a.data(), -1, "mine"), QUERY_OK);
  Query_rec *q = query_at(0);
  EXPECT_STREQ(q->description, "mine");
  expect_near_all(ys(q), {5, U, 2, 10});
  // The 5 stands alone before the gap, the gap is its own segment, and 2 and 10 share the last
  // one.
  EXPECT_EQ(segs(q), (std::vector<int>{1, 1, 2}));
  EXPECT_FLOAT_EQ(q->min_value, 2);
  EXPECT_FLOAT_EQ(q->max_value, 10);
  EXPECT_FLOAT_EQ(q->min_location[0], 2);
  EXPECT_FLOAT_EQ(q->curve_max_x, 4);

  // The chord switch: one pass, each chain's x divided by its length.
  Do_cord_distance = 1;
  // Index 0 computes the existing curve again in place, where -1 would add a new one. The chain is
  // 4 long, so x = 0, 1, 2, 4 becomes 0, 0.25, 0.5, 1.
  ASSERT_EQ(create_query(0, nullptr, q->create_attr, 0, q->description), QUERY_OK);
  expect_near_all(xs(q), {0, 0.25f, 0.5f, 1});
  EXPECT_EQ(q->location_state, 1);
  Do_cord_distance = 0;

  // Refusals leave the curve as it was.
  struct {
    const char *what;
    int part_type, var_type, order, var;
    int status;
  } refused[] = {
      {"a profile part", PART_PROFILE, 1, 4, Var_p, QUERY_ERR_NOT_QUERYABLE},
      {"a tensor glyph part", PART_TENSOR, 1, 4, Var_p, QUERY_ERR_NOT_QUERYABLE},
      {"no values of the variable", PART_CLIP, 0, 4, Var_t, QUERY_ERR_NO_VARIABLE},
      {"a tensor variable", PART_CLIP, 4, 4, Var_p, QUERY_ERR_NO_VARIABLE},
      {"values neither at nodes nor at elements", PART_CLIP, 1, 5, Var_p, QUERY_ERR_NO_VARIABLE},
  };
  for (const auto &r : refused) {
    SCOPED_TRACE(r.what);
    parts[i]->type = r.part_type;
    // Var_p is described by row 0 of vars_; the one case with Var_t uses row 1.
    const int row = r.var == Var_p ? 0 : 1;
    vars_[row].type = r.var_type;
    vars_[row].order = r.order;
    // A copy, so that the refused variable is not written into the curve's own attributes by the
    // test itself.
    std::vector<float> b(q->create_attr, q->create_attr + QUERY_CREATE_ATTRIBUTES);
    b[QC_VARIABLE] = (float)r.var;
    EXPECT_EQ(create_query(0, nullptr, b.data(), 0, q->description), r.status);
    EXPECT_EQ(q->num_points, 4);
    EXPECT_FLOAT_EQ(q->y_res[3], 10);
    // Part type and Var_p are put back for the next case, so that each refusal has a single cause.
    parts[i]->type = PART_CLIP;
    vars_[0].type = 1;
    vars_[0].order = 4;
  }
  vars_[0].type = 1;
  parts[i]->attributes[SLOT_ELT_REP] = ELT_REP_NOT_LOADED;
  EXPECT_EQ(create_query(0, nullptr, q->create_attr, 0, q->description), QUERY_ERR_NOT_QUERYABLE);
  // There is no part 99; a refused new query must not add to the list either.
  a[QC_PART_ID] = 99;
  EXPECT_EQ(create_query(0, nullptr, a.data(), -1, ""), QUERY_ERR_NOT_QUERYABLE);
  EXPECT_EQ(how_many_query_entities(), 1);
}

// Following a clip: triangles that repeat a node are the same lines as bars.
TEST_F(QueryDistance, FollowingAClipSurfaceOfDegenerateTriangles) {
  line_part({3, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0}, {{1, 2}, {2, 3}, {3, 4}}, {10, 20, 30, 40});
  std::vector<float> a = along(0);
  ASSERT_EQ(create_query(0, nullptr, a.data(), -1, ""), QUERY_OK);
  Query_rec *q = query_at(0);
  const std::vector<float> bars_x = xs(q), bars_y = ys(q);

  // The clip surface: the same nodes, values doubled, lines as triangles.
  const int nodes = 4, elements = 3;
  // One entry more than there are nodes, because node numbers start at 1. TearDown releases these
  // buffers through realtime_buffers_free.
  for (int c = 0; c < 3; c++)
    Realtime_temp_coord[c] = static_cast<float *>(calloc(nodes + 1, sizeof(float)));
  Realtime_temp_con = static_cast<int *>(calloc(3 * elements, sizeof(int)));
  Realtime_temp_scalar = static_cast<float *>(calloc(nodes + 1, sizeof(float)));
  Realtime_big_temp_coord = Realtime_big_temp_scalar = nodes + 1;
  Realtime_big_temp_con = 3 * elements;
  for (int n = 1; n <= nodes; n++) {
    // Node n lies at x = 4 - n, which gives 3, 2, 1, 0 as in the part, and its value is twice the
    // part's.
    Realtime_temp_coord[0][n] = (float)(4 - n);
    Realtime_temp_scalar[n] = 20.0f * n;
  }
  // The triangles 1 2 2, 2 3 2 and 3 3 4 reduce to the bars 1-2, 2-3 and 3-4. The repeated node
  // takes a different pair of places each time, so all three pairs are tried.
  const int con[9] = {1, 2, 2, 2, 3, 2, 3, 3, 4};
  memcpy(Realtime_temp_con, con, sizeof con);
  Realtime_clip_many_array[0] = nodes;
  Realtime_clip_many_array[1] = elements;
  // The last argument, 3, makes the query read the clip surface buffers. The part still holds the
  // old values, so doubled results show where the data came from.
  ASSERT_EQ(create_a_query(0, nullptr, q->create_attr, 0, q->description, 3), QUERY_OK);
  expect_near_all(xs(q), bars_x);
  for (size_t k = 0; k < bars_y.size(); k++) EXPECT_FLOAT_EQ(q->y_res[k], 2 * bars_y[k]);

  // A third distinct node in an element is no line.
  Realtime_temp_con[2] = 4;
  EXPECT_EQ(create_a_query(0, nullptr, q->create_attr, 0, q->description, 3), QUERY_ERR_NOT_1D);
  EXPECT_EQ(q->location_state, 0);
  EXPECT_FLOAT_EQ(q->y_res[0], 2 * bars_y[0]);
  // A connectivity naming a node the surface lacks is refused.
  Realtime_temp_con[2] = 9;
  EXPECT_EQ(create_a_query(0, nullptr, q->create_attr, 0, q->description, 3),
            QUERY_ERR_NOT_QUERYABLE);
}

// ---- the surface line -------------------------------------------------------------------

// Six samples: 0 and 1 miss; 2, 3 and 5 hit part 1 of case 0, 4 part 2 of case 1.
const float Picked[6][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 3, 0}, {1, 3, 4}, {1, 3, 5}};
const int Picked_part[6] = {0, 0, 1, 1, 2, 1};
// Counts the calls of both scripted pickers, so the test can tell a new pick from the use of
// stored ones.
int Picks_asked = 0;

int scripted_picks(int n, int *sx, int *sy, int *found, float *x, float *y, float *z, int *part) {
  Picks_asked++;
  for (int i = 0; i < n; i++) {
    sx[i] = sy[i] = i;
    // The condition covers the whole test before the question mark: samples past the sixth, and
    // those with part 0, are misses. A miss leaves x, y and z unwritten, so the caller must look
    // at found first.
    found[i] = i < 6 && Picked_part[i] ? 1 : -1;
    part[i] = i < 6 ? Picked_part[i] : 0;
    if (found[i] == 1) x[i] = Picked[i][0], y[i] = Picked[i][1], z[i] = Picked[i][2];
  }
  return 1;
}

int scripted_misses(int, int *, int *, int *, float *, float *, float *, int *) {
  Picks_asked++;
  // The return value says that there was no pick at all, unlike a pick in which some samples
  // missed.
  return -1;
}

Bytes surface_request(const std::vector<int> &samples, int part, int server_var) {
  std::vector<float> xyz;
  // The request carries the count, all coordinates, one part number per point and the server's
  // variable number. Samples 2, 3, 5 give 3, nine floats, then 1 1 1.
  for (int s : samples) xyz.insert(xyz.end(), Picked[s], Picked[s] + 3);
  return str("query points line surface") + i32((int)samples.size()) + floats(xyz) +
         ints(std::vector<int>(samples.size(), part)) + i32(server_var);
}

TEST_F(QueryDistance, SurfaceLineAsksEachCaseForItsPickedPoints) {
  model_part(1, "a", 0);
  model_part(2, "b", 1);
  CaseLink &c0 = connect_case(0);
  CaseLink &c1 = connect_case(1);
  // The values answer samples 2, 3 and 5 in that order. The bad reply has two values for three
  // points.
  const Bytes r0 = floats({4, 6, 5}), bad = floats({1, 2});
  ScriptedCase s0(&c0.peer, {{surface_request({2, 3, 5}, 1, 30), r0},
                             {surface_request({2, 3, 5}, 1, 30), r0},
                             {surface_request({2, 3, 5}, 1, 30), bad}});
  // Only two exchanges here against three for case 0: the third computation ends at the bad reply
  // of case 0, before case 1 is asked.
  ScriptedCase s1(&c1.peer, {{surface_request({4}, 2, 40), floats({U})},
                             {surface_request({4}, 2, 40), floats({9})}});
  Surface_line_picker = scripted_picks;
  std::vector<float> a(Query_create_defaults, Query_create_defaults + QUERY_CREATE_ATTRIBUTES);
  a[QC_TYPE] = QUERY_DISTANCE;
  a[QC_DIST_CONSTRAIN] = QUERY_SURFACE_LINE;
  a[QC_VARIABLE] = Var_p;
  a[QC_SAMPLES] = -6;  // a stored default's sign does not count
  ASSERT_EQ(create_query(0, nullptr, a.data(), -1, ""), QUERY_OK);
  Query_rec *q = query_at(0);
  EXPECT_STREQ(q->description, "Distance vs. P for surface line");
  // Distance starts at the first hit and adds the steps between hits: 3, then 4, then 1. Sample 4
  // was hit, so it has x = 7 although its server returned no defined value.
  expect_near_all(xs(q), {U, U, 0, 3, 7, 8});
  expect_near_all(ys(q), {U, U, 4, 6, U, 5});
  // The two misses, samples 2 and 3, the undefined sample 4, and sample 5.
  EXPECT_EQ(segs(q), (std::vector<int>{2, 2, 1, 1}));
  // The end points of the query become the first and the last hit, samples 2 and 5.
  expect_near_all({q->create_attr + QC_POINT1, q->create_attr + QC_POINT1 + 6},
                  {1, 0, 0, 1, 3, 5});
  EXPECT_FLOAT_EQ(q->min_value, 4);
  EXPECT_FLOAT_EQ(q->max_value, 6);
  expect_near_all({q->max_location, q->max_location + 3}, {1, 3, 0});

  // Computed again with more samples asked: the stored picks alone, no new pick.
  q->create_attr[QC_SAMPLES] = 9;
  ASSERT_EQ(create_query(0, nullptr, q->create_attr, 0, q->description), QUERY_OK);
  EXPECT_EQ(Picks_asked, 1);
  ASSERT_EQ(q->num_points, 6);
  // Case 1 now answers 9 for sample 4, so the gap closes and the four hits form one segment.
  EXPECT_FLOAT_EQ(q->y_res[4], 9);
  EXPECT_EQ(segs(q), (std::vector<int>{2, 4}));
  // A reply of the wrong length changes nothing.
  EXPECT_EQ(create_query(0, nullptr, q->create_attr, 0, q->description), QUERY_ERR_NOT_QUERYABLE);
  EXPECT_FLOAT_EQ(q->y_res[4], 9);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(s1.finish(), "");

  // No pick, or fewer than two samples asked: no query and nothing sent.
  Surface_line_picker = scripted_misses;
  EXPECT_EQ(create_query(0, nullptr, a.data(), -1, ""), QUERY_ERR_NO_SURFACE);
  a[QC_SAMPLES] = 1;
  EXPECT_EQ(create_query(0, nullptr, a.data(), -1, ""), QUERY_ERR_NOT_QUERYABLE);
  // Only the missed pick added to the count: a request for one sample is refused before the picker
  // is called.
  EXPECT_EQ(Picks_asked, 2);
  EXPECT_EQ(how_many_query_entities(), 1);
}

}  // namespace
