// The server's element representations on small parts built in code:
// border faces and their orientation, every face once, surface boundaries,
// feature edges, structured blocks against the same cells as hexahedra,
// the bounding box, and keeping a representation until the part changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "compute/compute.h"
#include "model_fixtures.h"

namespace {

using qtest::Elem;

const int BORDER = DS_REP_BORDER, FULL = DS_REP_FULL, MIXED = DS_REP_3D_BORDER_2D_FULL,
          FEATURE = DS_REP_FEATURE_ANGLE, BOX = DS_REP_BOUNDING_BOX;

// n elements of the size, and the others given.
std::multiset<int> many(int n, int size, std::multiset<int> others = {}) {
  for (int i = 0; i < n; i++) others.insert(size);
  return others;
}

// Two unit hexahedra side by side along x: 12 nodes, (i, j, k) = i + 3j + 6k.
Ds_part_rec hex_pair() {
  std::vector<std::array<float, 3>> xyz;
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 3; i++) xyz.push_back({(float)i, (float)j, (float)k});
  return qtest::unstructured_part(
      xyz, {{DS_HEXA8, {0, 1, 4, 3, 6, 7, 10, 9}}, {DS_HEXA8, {1, 2, 5, 4, 7, 8, 11, 10}}});
}

TEST(ServerCompute, HexPairBorderIsTenOutwardQuads) {
  Ds_part_rec p = hex_pair();
  const Ds_rep_rec *border = ds_rep(&p, BORDER, 0);
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(qtest::sizes_of(*border), many(10, 4));
  EXPECT_EQ(qtest::faces_toward(p, *border, {1, 0.5, 0.5}), 0) << "a border face points inwards";
  for (qtest::Face f : qtest::faces_of(*border)) {
    std::sort(f.begin(), f.end());
    EXPECT_NE(f, (qtest::Face{1, 4, 7, 10})) << "the shared face x = 1 is on the border";
  }
  EXPECT_EQ(ds_rep(&p, FULL, 0)->elements(), 11);  // the shared face once
}

TEST(ServerCompute, EachVolumeTypeBordersWithItsOutwardFaces) {
  const std::vector<std::array<float, 3>> tet = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const std::vector<std::array<float, 3>> pyramid = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}};
  const std::vector<std::array<float, 3>> wedge = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                                   {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  const std::vector<std::array<float, 3>> hex = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  struct Case {
    Ds_elem_type type;
    const std::vector<std::array<float, 3>> *xyz;
    std::multiset<int> faces;
  } cases[] = {
      {DS_TETRA4, &tet, {3, 3, 3, 3}},          {DS_TETRA10, &tet, {3, 3, 3, 3}},
      {DS_PYRAMID5, &pyramid, {4, 3, 3, 3, 3}}, {DS_PENTA6, &wedge, {3, 3, 4, 4, 4}},
      {DS_HEXA8, &hex, {4, 4, 4, 4, 4, 4}},     {DS_HEXA20, &hex, {4, 4, 4, 4, 4, 4}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Ds_elem_types[c.type].name);
    std::vector<int> nodes;
    for (size_t i = 0; i < c.xyz->size(); i++) nodes.push_back((int)i);
    Ds_part_rec p = qtest::unstructured_part(*c.xyz, {{c.type, nodes}});
    std::array<double, 3> centre = {0, 0, 0};
    for (const auto &v : *c.xyz)
      for (int a = 0; a < 3; a++) centre[a] += v[a] / c.xyz->size();
    const Ds_rep_rec *border = ds_rep(&p, BORDER, 0);
    EXPECT_EQ(qtest::sizes_of(*border), c.faces);
    EXPECT_EQ(qtest::faces_toward(p, *border, centre), 0) << "a face points inwards";
    EXPECT_EQ(qtest::faces_of(*ds_rep(&p, FULL, 0)), qtest::faces_of(*border));
  }
}

// A 2x2 sheet of quadrilaterals folded by 90 degrees along its middle line
// x = 1: nodes (i, j) = i + 3j, the column i = 2 turned up to z = 1.
Ds_part_rec folded_sheet(bool flip_one) {
  std::vector<std::array<float, 3>> xyz;
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) xyz.push_back({i < 2 ? (float)i : 1.0f, (float)j, i < 2 ? 0.0f : 1.0f});
  std::vector<Elem> quads;
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 2; i++) {
      int n = i + 3 * j;
      quads.push_back({DS_QUAD4, {n, n + 1, n + 4, n + 3}});
    }
  if (flip_one) std::reverse(quads[1].nodes.begin(), quads[1].nodes.end());  // across the fold
  return qtest::unstructured_part(xyz, quads);
}

TEST(ServerCompute, FoldedSheetFeatureEdgesAreTheFoldAndTheBoundary) {
  const qtest::Face fold_a = {1, 4}, fold_b = {4, 7};
  struct Case {
    float angle;
    bool flip_one;   // one quadrilateral turned the other way round
    int edges;
    bool fold;       // the fold's two edges among them
  } cases[] = {{30, false, 10, true}, {89, false, 10, true}, {91, false, 8, false},
               {30, true, 10, true},  {91, true, 8, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " degrees, flip " << c.flip_one);
    Ds_part_rec p = folded_sheet(c.flip_one);
    const Ds_rep_rec *r = ds_rep(&p, FEATURE, c.angle);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(qtest::sizes_of(*r), many(c.edges, 2));
    std::set<qtest::Face> undirected;
    for (qtest::Face f : qtest::faces_of(*r)) {
      std::sort(f.begin(), f.end());
      undirected.insert(f);
    }
    EXPECT_EQ(undirected.count(fold_a) + undirected.count(fold_b), c.fold ? 2u : 0u);
  }
  Ds_part_rec p = folded_sheet(false);
  EXPECT_EQ(ds_rep(&p, BORDER, 0)->elements(), 8);  // a surface's border: its boundary edges
  EXPECT_EQ(ds_rep(&p, MIXED, 0)->elements(), 4);   // surfaces in full
}

TEST(ServerCompute, EachRepresentationShowsVolumesSurfacesLinesAndPoints) {
  Ds_part_rec p = hex_pair();
  // A separate quadrilateral, a bar and a point next to the hexahedra.
  for (auto v : std::vector<std::array<float, 3>>{{0, 3, 0}, {1, 3, 0}, {1, 4, 0}, {0, 4, 0}, {5, 5, 5}}) {
    p.x.push_back(v[0]);
    p.y.push_back(v[1]);
    p.z.push_back(v[2]);
  }
  for (Elem e : std::vector<Elem>{{DS_QUAD4, {12, 13, 14, 15}}, {DS_BAR2, {13, 16}}, {DS_POINT, {16}}}) {
    p.elem_type.push_back(e.type);
    p.elem_conn.insert(p.elem_conn.end(), e.nodes.begin(), e.nodes.end());
    p.elem_off.push_back((int)p.elem_conn.size());
  }
  struct Case {
    int kind;
    float angle;
    std::multiset<int> sizes;
  } cases[] = {
      {FULL, 0, many(10, 4, {4, 4, 2, 1})},        // 11 distinct faces, the quad, bar, point
      {MIXED, 0, many(10, 4, {4, 2, 1})},
      {BORDER, 0, many(10, 4, {2, 2, 2, 2, 2, 1})},  // the quad's four boundary edges
      // The box's 12 edges, those along x cut in two at x = 1; the quad's
      // four edges; the bar and the point.
      {FEATURE, 30, many(16 + 4 + 1, 2, {1})},
      {BOX, 0, many(12, 2)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(qtest::sizes_of(*ds_rep(&p, c.kind, c.angle)), c.sizes);
  }
  EXPECT_EQ(ds_rep(&p, DS_REP_NOT_LOADED, 0), nullptr);
  EXPECT_EQ(ds_rep(&p, 9, 0), nullptr);
}

TEST(ServerCompute, BoundingBoxHasItsOwnEightCornersAndTwelveEdges) {
  Ds_part_rec p = qtest::block_part(3, 2, 4, 0.5f);
  const Ds_rep_rec *box = ds_rep(&p, BOX, 0);
  ASSERT_EQ(box->x.size(), 8u);
  std::set<std::array<float, 3>> corners;
  for (int c = 0; c < 8; c++) corners.insert({box->x[c], box->y[c], box->z[c]});
  EXPECT_EQ(corners.size(), 8u);
  EXPECT_TRUE(corners.count({1.0f, 0.5f, 1.5f}));
  for (int e = 0; e < box->elements(); e++) {
    int a = box->conn[box->offsets[e]], b = box->conn[box->offsets[e] + 1];
    int axes_changed = (box->x[a] != box->x[b]) + (box->y[a] != box->y[b]) + (box->z[a] != box->z[b]);
    EXPECT_EQ(axes_changed, 1) << "edge " << e << " is not along one axis";
  }
}

// A block's faces must be those of the same cells given as hexahedra: the
// face-grouping path is the reference for the structured walk.
TEST(ServerCompute, BlockFacesMatchTheSameCellsAsHexahedra) {
  struct Case {
    const char *what;
    bool blank_corner;   // node (0,0,0) blanked: cell (0,0,0) dropped
    bool left_handed;    // x mirrored
    int border;
  } cases[] = {{"plain", false, false, 32}, {"corner cell blanked", true, false, 29},
               {"left-handed", false, true, 32}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Ds_part_rec b = qtest::block_part(4, 3, 3);
    if (c.left_handed)
      for (float &x : b.x.edit()) x = -x;
    if (c.blank_corner) {
      b.iblank.assign(b.x.size(), 1);
      b.iblank[0] = 0;
    }
    Ds_part_rec h = qtest::hexahedra_of(b);
    if (c.left_handed)  // the mirrored cells are turned inside out: put them right
      for (size_t e = 0; e < h.elem_type.size(); e++)
        std::swap_ranges(h.elem_conn.begin() + 8 * e, h.elem_conn.begin() + 8 * e + 4, h.elem_conn.begin() + 8 * e + 4);
    const Ds_rep_rec *border = ds_rep(&b, BORDER, 0);
    EXPECT_EQ(border->elements(), c.border);
    std::array<double, 3> centre = {c.left_handed ? -1.5 : 1.5, 1, 1};
    EXPECT_EQ(qtest::faces_toward(b, *border, centre), 0);
    EXPECT_EQ(qtest::faces_of(*ds_rep(&b, FULL, 0)), qtest::faces_of(*ds_rep(&h, FULL, 0)));
    if (!c.blank_corner) {
      EXPECT_EQ(qtest::faces_of(*border), qtest::faces_of(*ds_rep(&h, BORDER, 0)));
    }
  }
}

TEST(ServerCompute, FlatAndLineBlocks) {
  struct Case {
    int ni, nj, nk;
    int kind;
    std::multiset<int> sizes;
  } cases[] = {
      {4, 3, 1, BORDER, many(10, 2)},
      {4, 3, 1, FULL, many(6, 4)},
      {4, 3, 1, FEATURE, many(10, 2)},
      {1, 4, 3, MIXED, many(6, 4)},  // flat in J and K
      {4, 1, 1, BORDER, many(3, 2)},
      {1, 1, 1, FULL, many(1, 1)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.ni << "x" << c.nj << "x" << c.nk << " kind " << c.kind);
    Ds_part_rec b = qtest::block_part(c.ni, c.nj, c.nk);
    EXPECT_EQ(qtest::sizes_of(*ds_rep(&b, c.kind, 30)), c.sizes);
  }
}

// The nodes a representation goes to the client with: those its elements
// hold, in the block's order, when they are fewer than all; none listed for
// the full representation, the bounding box (its own nodes) and a
// representation holding every node.
TEST(ServerCompute, RepresentationNodeSubsets) {
  struct Case {
    int ni, nj, nk;
    int kind;
    int nodes;  // listed, 0: none (all nodes go)
  } cases[] = {
      {3, 3, 3, BORDER, 26},  {3, 3, 3, MIXED, 26}, {3, 3, 3, FEATURE, 20},
      {3, 3, 3, FULL, 0},     {3, 3, 3, BOX, 0},    {4, 3, 1, BORDER, 10},
      {4, 3, 1, MIXED, 0},    {2, 2, 2, BORDER, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.ni << "x" << c.nj << "x" << c.nk << " kind " << c.kind);
    Ds_part_rec b = qtest::block_part(c.ni, c.nj, c.nk);
    const Ds_rep_rec *r = ds_rep(&b, c.kind, 30);
    Ds_ints used = {7};
    EXPECT_EQ(ds_rep_node_subset(b, *r, &used), c.nodes > 0);
    ASSERT_EQ((int)used.size(), c.nodes);
    if (c.nodes == 0) continue;
    std::set<int> held(r->conn.begin(), r->conn.end());
    EXPECT_EQ(std::set<int>(used.begin(), used.end()), held);
    EXPECT_TRUE(std::is_sorted(used.begin(), used.end()));
  }
}

TEST(ServerCompute, RepresentationIsKeptUntilThePartChanges) {
  Ds_part_rec p = hex_pair();
  const Ds_rep_rec *first = ds_rep(&p, BORDER, 0);
  EXPECT_EQ(ds_rep(&p, BORDER, 0), first);
  const Ds_rep_rec *f30 = ds_rep(&p, FEATURE, 30);
  EXPECT_EQ(ds_rep(&p, FEATURE, 30), f30);
  EXPECT_EQ(ds_rep(&p, FEATURE, 60)->angle, 60);
  EXPECT_EQ(p.reps.size(), 2u) << "the feature angle at 60 degrees replaces the one at 30";
  // Moving a node changes the part: the box is computed anew.
  p.x.edit()[2] = 5;
  ds_part_changed(&p);
  EXPECT_TRUE(p.reps.empty());
  const Ds_rep_rec *box = ds_rep(&p, BOX, 0);
  EXPECT_EQ(*std::max_element(box->x.begin(), box->x.end()), 5);
}

}  // namespace

namespace {

// Reference for a cut block: the sampled nodes of range r (1-based min,
// max, step per direction) and the cells the domain keeps, listed as
// hexahedra or quadrilaterals of an unstructured part.
Ds_part_rec cut_as_elements(const Ds_part_rec &b, const int r[9], int domain) {
  std::vector<int> ax[3];
  for (int a = 0; a < 3; a++)
    for (int n = r[3 * a]; n <= r[3 * a + 1]; n += r[3 * a + 2]) ax[a].push_back(n - 1);
  Ds_part_rec u;
  std::vector<int> blank;
  for (int k : ax[2])
    for (int j : ax[1])
      for (int i : ax[0]) {
        int s = i + b.ijk[0] * (j + b.ijk[1] * k);
        u.x.push_back(b.x[s]), u.y.push_back(b.y[s]), u.z.push_back(b.z[s]);
        blank.push_back(b.iblank.empty() ? 1 : b.iblank[s]);
      }
  int n[3] = {(int)ax[0].size(), (int)ax[1].size(), (int)ax[2].size()};
  auto at = [&](int i, int j, int k) { return i + n[0] * (j + n[1] * k); };
  u.elem_off.push_back(0);
  for (int k = 0; k < std::max(1, n[2] - 1); k++)
    for (int j = 0; j + 1 < n[1]; j++)
      for (int i = 0; i + 1 < n[0]; i++) {
        std::vector<int> v = {at(i, j, k), at(i + 1, j, k), at(i + 1, j + 1, k), at(i, j + 1, k)};
        if (n[2] > 1)
          for (int c = 0; c < 4; c++) v.push_back(v[c] + n[0] * n[1]);
        bool blanked = false;
        for (int c : v) blanked = blanked || blank[c] == 0;
        if ((domain == DS_DOMAIN_INSIDE && blanked) || (domain == DS_DOMAIN_OUTSIDE && !blanked))
          continue;
        u.elem_type.push_back(v.size() == 8 ? DS_HEXA8 : DS_QUAD4);
        u.elem_conn.insert(u.elem_conn.end(), v.begin(), v.end());
        u.elem_off.push_back((int)u.elem_conn.size());
      }
  return u;
}

}  // namespace

// A part cut from a range of an iblanked block stays a block: its element
// counts and its faces in every representation must be those of the same
// kept cells listed as elements (the border running round the cells left
// out), for each domain, a stepped range and a flat one.
TEST(ServerCompute, CutBlockMatchesItsKeptCellsAsElements) {
  Ds_part_rec b = qtest::block_part(7, 5, 4);
  b.iblank.assign(b.x.size(), 1);
  for (int node : {2 + 7 * (2 + 5 * 1), 4 + 7 * (2 + 5 * 2), 0, 6 + 7 * (4 + 5 * 3)})
    b.iblank[node] = 0;
  struct Range {
    const char *what;
    int r[9];
  } ranges[] = {{"whole", {1, 7, 1, 1, 5, 1, 1, 4, 1}},
                {"stepped", {1, 7, 2, 2, 5, 1, 1, 4, 1}},
                {"flat", {1, 7, 1, 1, 5, 1, 3, 3, 1}}};
  const int domains[] = {DS_DOMAIN_INSIDE, DS_DOMAIN_OUTSIDE, DS_DOMAIN_ALL};
  for (const Range &range : ranges)
    for (int domain : domains) {
      SCOPED_TRACE(testing::Message() << range.what << " domain " << domain);
      Ds_part_rec cut;
      ds_cut_block(b, range.r, domain, &cut);
      Ds_part_rec ref = cut_as_elements(b, range.r, domain);
      ASSERT_EQ(cut.x, ref.x);
      ASSERT_GT(ds_elem_count(ref), 0);
      EXPECT_EQ(ds_elem_count(cut), ds_elem_count(ref));
      int64_t got[DS_ELEM_TYPES], want[DS_ELEM_TYPES];
      ds_elem_counts(cut, got);
      ds_elem_counts(ref, want);
      EXPECT_TRUE(std::equal(got, got + DS_ELEM_TYPES, want));
      for (int kind : {MIXED, BORDER, FULL, FEATURE})
        EXPECT_EQ(qtest::faces_of(*ds_rep(&cut, kind, 30)), qtest::faces_of(*ds_rep(&ref, kind, 30)))
            << "representation " << kind;
    }
}

// A part over its whole block holds the block's coordinates, not a copy of
// them; a change to either one's nodes leaves the other as it was. A part
// over part of the block has its own.
TEST(ServerCompute, WholeBlockPartSharesItsNodesUntilOneChanges) {
  Ds_part_rec b = qtest::block_part(4, 3, 2);
  const int whole[9] = {1, 4, 1, 1, 3, 1, 1, 2, 1}, part[9] = {1, 4, 2, 1, 3, 1, 1, 2, 1};
  Ds_part_rec cut, some;
  ds_cut_block(b, whole, DS_DOMAIN_ALL, &cut);
  ds_cut_block(b, part, DS_DOMAIN_ALL, &some);
  EXPECT_TRUE(cut.x.shares(b.x) && cut.y.shares(b.y) && cut.z.shares(b.z));
  EXPECT_FALSE(some.x.shares(b.x));
  const std::vector<float> before(b.x.begin(), b.x.end());
  cut.x.edit()[1] = 100.0f;
  EXPECT_FALSE(cut.x.shares(b.x));
  EXPECT_EQ(std::vector<float>(b.x.begin(), b.x.end()), before);
  EXPECT_EQ(cut.x[1], 100.0f);
  EXPECT_EQ(cut.x[2], before[2]);
  b.y.edit()[0] = -5.0f;
  EXPECT_EQ(cut.y[0], some.y[0]);
  EXPECT_NE(cut.y[0], -5.0f);
}

// A part over its whole block holds the block's values, not a copy of them:
// those per node always, those per element when its domain keeps every
// cell. A change through either holder leaves the other as it was; a part
// over part of the block has its own values.
TEST(ServerCompute, WholeBlockPartSharesItsValuesUntilOneChanges) {
  Ds_case_rec c;
  const int node = ds_add_var(&c, "xcopy", DS_SCALAR, DS_AT_NODES);
  const int cell = ds_add_var(&c, "cellno", DS_SCALAR, DS_AT_ELEMENTS);
  Ds_part_rec b = qtest::block_part(4, 3, 2);
  ds_field(&b, node, 0)->data.assign(b.x.begin(), b.x.end());
  Ds_floats &cells = ds_field(&b, cell, 0)->data.rewrite();
  for (int e = 0; e < ds_elem_count(b); e++) cells.push_back((float)e);
  const int whole[9] = {1, 4, 1, 1, 3, 1, 1, 2, 1}, part[9] = {1, 4, 2, 1, 3, 1, 1, 2, 1};
  auto made = [&](const int r[9], int domain) {
    Ds_part_rec out;
    ds_cut_block(b, r, domain, &out);
    ds_cut_values(c, b, r, &out);
    return out;
  };
  auto values = [](const Ds_part_rec &p, int var) -> const Ds_values & {
    return ds_field_if(p, var, 0)->data;
  };
  Ds_part_rec all = made(whole, DS_DOMAIN_ALL), some = made(part, DS_DOMAIN_ALL);
  EXPECT_EQ(values(all, node).data(), values(b, node).data());
  EXPECT_EQ(values(all, cell).data(), values(b, cell).data());
  EXPECT_FALSE(values(some, node).shares(values(b, node)));
  EXPECT_FALSE(values(some, cell).shares(values(b, cell)));
  // Inside a block with a blanked node: the nodes are all there, the cells not.
  b.iblank.assign(b.x.size(), 1);
  b.iblank[0] = 0;
  Ds_part_rec inside = made(whole, DS_DOMAIN_INSIDE);
  EXPECT_TRUE(values(inside, node).shares(values(b, node)));
  EXPECT_FALSE(values(inside, cell).shares(values(b, cell)));
  EXPECT_EQ(values(inside, cell).size(), (size_t)ds_elem_count(b) - 1);

  const std::vector<float> before(values(b, node).begin(), values(b, node).end());
  ds_field(&all, node, 0)->data.edit()[1] = 100.0f;
  EXPECT_FALSE(values(all, node).shares(values(b, node)));
  EXPECT_EQ(std::vector<float>(values(b, node).begin(), values(b, node).end()), before);
  EXPECT_EQ(values(all, node)[1], 100.0f);
  EXPECT_EQ(values(all, node)[2], before[2]);
  // The source written anew (a step read again): the part keeps what it held.
  Ds_floats &fresh = ds_field(&b, cell, 0)->data.rewrite();
  fresh.assign((size_t)ds_elem_count(b), -1.0f);
  EXPECT_EQ(values(all, cell)[3], 3.0f);
  EXPECT_EQ(values(b, cell)[3], -1.0f);
  EXPECT_EQ(values(inside, node)[0], before[0]);
}

// Node values are sampled with the nodes; element values follow each kept
// cell's source cell.
TEST(ServerCompute, CutBlockCarriesNodeAndElementValues) {
  Ds_case_rec c;
  ds_add_var(&c, "xcopy", DS_SCALAR, DS_AT_NODES);
  ds_add_var(&c, "cellno", DS_SCALAR, DS_AT_ELEMENTS);
  Ds_part_rec b = qtest::block_part(5, 4, 3);
  b.iblank.assign(b.x.size(), 1);
  b.iblank[1] = 0;  // drops cells (0,0,0) and (1,0,0) inside
  ds_field(&b, 0, 0)->data.assign(b.x.begin(), b.x.end());
  Ds_floats &cells = ds_field(&b, 1, 0)->data.edit();
  for (int e = 0; e < ds_elem_count(b); e++) cells.push_back((float)e);
  const int r[9] = {2, 5, 1, 1, 4, 1, 1, 3, 2};  // nodes i 1..4, j 0..3, k 0 and 2
  Ds_part_rec cut;
  ds_cut_block(b, r, DS_DOMAIN_INSIDE, &cut);
  ds_cut_values(c, b, r, &cut);
  EXPECT_EQ(ds_field_if(cut, 0, 0)->data, Ds_floats(cut.x.begin(), cut.x.end()));
  // Kept cells (i, j) of the one layer, I fastest, (0, 0) dropped: its
  // source cell is (i + 1, j, 0) of the 4 x 3 x 2 cells.
  std::vector<float> want;
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++)
      if (i || j) want.push_back((float)(i + 1 + 4 * j));
  EXPECT_EQ(std::vector<float>(ds_field_if(cut, 1, 0)->data.begin(), ds_field_if(cut, 1, 0)->data.end()),
            want);
}
