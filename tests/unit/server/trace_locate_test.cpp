// Point location for traces: parametric coordinates in every element type
// against each reference element mapped by an affine map (where the true
// coordinates are known), the weights' gradients, and the cell search in a
// block (binned and walked) and in a tetrahedral mesh, checked by
// barycentric coordinates computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "compute/locate_cells.h"
#include "model_fixtures.h"
#include "trace_fixtures.h"

namespace {

// x = A p + b: a skewed, scaled and turned map.
const double Amat[3][3] = {{1.3, 0.2, -0.1}, {-0.3, 0.9, 0.25}, {0.1, -0.2, 1.1}};
const double Bvec[3] = {2.0, -1.0, 0.5};

void affine(const double p[3], double x[3]) {
  for (int c = 0; c < 3; c++) x[c] = Bvec[c] + Amat[c][0] * p[0] + Amat[c][1] * p[1] + Amat[c][2] * p[2];
}

struct Shape_case {
  const char *name;
  int shape;
  std::vector<std::array<double, 3>> ref;  // reference corners
  // The reference element's point at parametric coordinates p.
  std::array<double, 3> (*at)(const double p[3]);
  std::vector<std::array<double, 3>> params;  // inside first, then outside
  int inside;                                 // how many of params lie inside
};

std::array<double, 3> same(const double p[3]) { return {p[0], p[1], p[2]}; }
std::array<double, 3> flat(const double p[3]) { return {p[0], p[1], 0}; }
// The pyramid's base shrinks toward the apex (0.5, 0.5, 1).
std::array<double, 3> pyramid(const double p[3]) {
  return {(1 - p[2]) * p[0] + 0.5 * p[2], (1 - p[2]) * p[1] + 0.5 * p[2], p[2]};
}

const std::vector<Shape_case> &shape_cases() {
  static const std::vector<Shape_case> cases = {
      {"tetrahedron", LOC_TET, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, same,
       {{0.1, 0.2, 0.3}, {0.7, 0.1, 0.1}, {0, 0, 1}, {0.5, 0.5, 0.2}, {-0.1, 0.2, 0.2}}, 3},
      {"pyramid", LOC_PYRAMID, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}},
       pyramid, {{0.2, 0.7, 0.4}, {0.9, 0.1, 0.05}, {1.2, 0.5, 0.3}, {0.5, 0.5, -0.2}}, 2},
      {"wedge", LOC_WEDGE,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, same,
       {{0.2, 0.3, 0.9}, {0.5, 0.5, 0}, {0.6, 0.6, 0.5}, {0.2, 0.2, 1.3}}, 2},
      {"hexahedron", LOC_HEX,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
       same, {{0.3, 0.6, 0.9}, {1, 1, 1}, {1.5, 0.5, 0.5}, {0.5, -0.3, 0.5}}, 2},
      {"triangle", LOC_TRI, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, flat,
       {{0.25, 0.5, 0}, {0.7, 0.4, 0}}, 1},
      {"quadrilateral", LOC_QUAD, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, flat,
       {{0.9, 0.1, 0}, {0.5, 1.4, 0}}, 1},
  };
  return cases;
}

}  // namespace

TEST(TraceLocate, ParametricCoordinatesInEveryElementType) {
  for (const Shape_case &sc : shape_cases()) {
    SCOPED_TRACE(sc.name);
    double corners[8][3];
    for (size_t i = 0; i < sc.ref.size(); i++) affine(sc.ref[i].data(), corners[i]);
    for (size_t k = 0; k < sc.params.size(); k++) {
      const std::array<double, 3> r = sc.at(sc.params[k].data());
      double x[3];
      affine(r.data(), x);
      Loc_hit_rec hit;
      bool inside = false;
      double off = -1;
      ASSERT_TRUE(loc_parametric(sc.shape, corners, x, &hit, &inside, &off)) << k;
      EXPECT_EQ(inside, (int)k < sc.inside) << k;
      EXPECT_NEAR(off, 0, 1e-9);
      ASSERT_EQ(hit.n, (int)sc.ref.size());
      for (int d = 0; d < 3; d++) EXPECT_NEAR(hit.pc[d], sc.params[k][d], 1e-9) << k << " " << d;
      // The weights rebuild the point, and their gradients the identity
      // (in the plane of a surface element).
      double sum = 0, back[3] = {0, 0, 0}, grad[3][3] = {};
      for (int i = 0; i < hit.n; i++) {
        sum += hit.w[i];
        for (int c = 0; c < 3; c++) {
          back[c] += hit.w[i] * corners[i][c];
          for (int d = 0; d < 3; d++) grad[c][d] += corners[i][c] * hit.dw[i][d];
        }
      }
      EXPECT_NEAR(sum, 1, 1e-12);
      for (int c = 0; c < 3; c++) EXPECT_NEAR(back[c], x[c], 1e-9);
      if (sc.shape == LOC_TRI || sc.shape == LOC_QUAD) continue;
      for (int c = 0; c < 3; c++)
        for (int d = 0; d < 3; d++) EXPECT_NEAR(grad[c][d], c == d, 1e-9) << c << d;
    }
  }
}

TEST(TraceLocate, SurfaceCellTakesTheNearestPointAndItsDistance) {
  const double corners[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  const double x[3] = {0.5, 1.5, 0.03};
  Loc_hit_rec hit;
  bool inside = false;
  double off = 0;
  ASSERT_TRUE(loc_parametric(LOC_QUAD, corners, x, &hit, &inside, &off));
  EXPECT_TRUE(inside);
  EXPECT_NEAR(off, 0.03, 1e-12);
  EXPECT_NEAR(hit.pc[0], 0.25, 1e-12);
  EXPECT_NEAR(hit.pc[1], 0.75, 1e-12);
  EXPECT_NEAR(std::fabs(hit.normal[2]), 1, 1e-12);
}

TEST(TraceLocate, BlockCellsFoundByBinsAndByWalkingFromAFarCell) {
  Ds_part_rec block = qtest::block_part(7, 5, 4, 0.5f);
  Loc_locator loc(block);
  ASSERT_EQ(loc.dim(), 3);
  ASSERT_EQ(loc.cells(), 6 * 4 * 3);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int k = 0; k < 200; k++) {
    const double x[3] = {3.0 * u(rng), 2.0 * u(rng), 1.5 * u(rng)};
    const int want = (int)(x[0] / 0.5) + 6 * ((int)(x[1] / 0.5) + 4 * (int)(x[2] / 0.5));
    for (int hint : {-1, 0, loc.cells() - 1}) {
      Loc_hit_rec hit;
      ASSERT_TRUE(loc.find(x, hint, &hit)) << k << " hint " << hint;
      EXPECT_EQ(hit.cell, want) << k << " hint " << hint;
      EXPECT_EQ(hit.value_index, want);
    }
  }
  const double outside[3] = {3.2, 1.0, 1.0};
  Loc_hit_rec hit;
  EXPECT_FALSE(loc.find(outside, 10, &hit));
}

// A point on the outer surface of a part is inside it: points on the faces,
// edges and corners of a block's box and of its tetrahedral mesh are found
// in a cell (with every hint), while points just beyond are not.
TEST(TraceLocate, PointsOnTheOuterSurfaceAreInside) {
  Ds_part_rec block = qtest::block_part(7, 5, 4, 0.5f);
  Ds_part_rec tets = qtest::tet_mesh(qtest::block_part(7, 5, 4, 0.5f));
  const double hi[3] = {3.0, 2.0, 1.5};
  const double on[][3] = {{0, 1, 0.7},   {3, 1, 0.7},   {1.3, 0, 0.7}, {1.3, 2, 0.7},
                          {1.3, 1, 0},   {1.3, 1, 1.5}, {3, 2, 0.7},   {0, 0, 0},
                          {3, 2, 1.5},   {3, 0.5, 1.5}, {1.5, 1, 1.5}, {0.5, 0.5, 0.5}};
  for (const Ds_part_rec *part : {&block, &tets}) {
    Loc_locator loc(*part);
    for (const auto &x : on)
      for (int hint : {-1, 0, loc.cells() - 1}) {
        Loc_hit_rec hit;
        EXPECT_TRUE(loc.find(x, hint, &hit))
            << x[0] << " " << x[1] << " " << x[2] << " hint " << hint << " cells " << loc.cells();
      }
    for (int a = 0; a < 3; a++) {
      double beyond[3] = {1.3, 1, 0.7};
      beyond[a] = hi[a] * (1 + 1e-3);
      Loc_hit_rec hit;
      EXPECT_FALSE(loc.find(beyond, -1, &hit)) << a;
    }
  }
}

// A seed picked on a flat surface part (the outer face of a grid) lies a
// rounding step off its plane: it is on the surface, in its middle and on
// its edges; a point a cell's size off is not.
TEST(TraceLocate, SeedsARoundingStepOffAFlatSurfaceAreOnIt) {
  std::vector<std::array<float, 3>> xyz;
  for (int k = 0; k < 4; k++)
    for (int j = 0; j < 4; j++) xyz.push_back({11.5f, (float)j, (float)k});
  std::vector<qtest::Elem> quads;
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < 3; j++) {
      const int n = j + 4 * k;
      quads.push_back({DS_QUAD4, {n, n + 1, n + 5, n + 4}});
    }
  Ds_part_rec face = qtest::unstructured_part(xyz, quads);
  Loc_locator loc(face);
  ASSERT_EQ(loc.dim(), 2);
  const double on[][3] = {{11.500001, 1.1065, 2.4329}, {11.499999, 1.5, 1.5}, {11.5, 1.5, 1.5},
                          {11.500001, 0, 0},           {11.500001, 3, 1.5}, {11.500001, 3, 3}};
  for (const auto &x : on) {
    Loc_hit_rec hit;
    EXPECT_TRUE(loc.find(x, -1, &hit)) << x[0] << " " << x[1] << " " << x[2];
  }
  const double off[3] = {12.5, 1.5, 1.5};
  Loc_hit_rec hit;
  EXPECT_FALSE(loc.find(off, -1, &hit));
}

// Whatever way a cell is reached (from a hint or a far cell, walking a
// block, or through the bins), the hit is the cell's whole evaluation at the
// point: the same corners, parametric coordinates, weights and gradients,
// bit for bit, as evaluating that cell alone. Curved parts (every node moved
// by a smooth bend), so that each inversion takes several steps.
TEST(TraceLocate, AHitIsTheWholeEvaluationOfTheCellFound) {
  auto bent = [](Ds_part_rec p) {
    auto &x = p.x.edit();
    auto &y = p.y.edit();
    auto &z = p.z.edit();
    for (size_t i = 0; i < x.size(); i++) {
      const float x0 = x[i], y0 = y[i];
      x[i] = x0 + 0.15f * std::sin(1.3f * y0 + 0.4f * z[i]);
      y[i] = y0 + 0.1f * x0 * x0;
      z[i] = z[i] + 0.12f * std::cos(1.1f * x0 * y0);
    }
    ds_part_changed(&p);
    return p;
  };
  struct Case {
    const char *name;
    Ds_part_rec part;
  };
  std::vector<Case> cases;
  cases.push_back({"block", bent(qtest::block_part(9, 7, 6, 0.5f))});
  cases.push_back({"flat block", bent(qtest::block_part(9, 7, 1, 0.5f))});
  cases.push_back({"tetrahedra", bent(qtest::tet_mesh(qtest::block_part(6, 5, 4, 0.5f)))});
  for (const Case &c : cases) {
    const Ds_part_rec &part = c.part;
    Loc_locator loc(part);
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> node(0, (int)part.x.size() - 1);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int found = 0;
    for (int k = 0; k < 300; k++) {
      // A point between two nodes: inside the part, often far from the hint.
      const int a = node(rng), b = node(rng);
      const double t = u(rng);
      const double x[3] = {part.x[a] + t * (part.x[b] - part.x[a]),
                           part.y[a] + t * (part.y[b] - part.y[a]),
                           part.z[a] + t * (part.z[b] - part.z[a])};
      for (int hint : {-1, 0, loc.cells() / 2, loc.cells() - 1}) {
        Loc_hit_rec hit, alone;
        if (!loc.find(x, hint, &hit)) continue;
        found++;
        bool inside = false;
        ASSERT_TRUE(loc.eval(hit.cell, x, &alone, &inside)) << c.name << " " << k;
        EXPECT_TRUE(inside) << c.name << " " << k;
        ASSERT_EQ(hit.n, alone.n) << c.name << " " << k;
        EXPECT_EQ(hit.value_index, alone.value_index) << c.name;
        EXPECT_EQ(hit.size, alone.size) << c.name << " " << k;
        for (int d = 0; d < 3; d++) EXPECT_EQ(hit.pc[d], alone.pc[d]) << c.name << " " << k;
        for (int i = 0; i < hit.n; i++) {
          EXPECT_EQ(hit.nodes[i], alone.nodes[i]) << c.name << " " << k;
          EXPECT_EQ(hit.w[i], alone.w[i]) << c.name << " " << k << " corner " << i;
          for (int d = 0; d < 3; d++) EXPECT_EQ(hit.dw[i][d], alone.dw[i][d]) << c.name << " " << k;
        }
        if (part.structured) {
          // A block cell's corners are the model's own.
          int corners[8];
          ASSERT_EQ(ds_cell_corners(part, hit.cell, corners), hit.n) << c.name;
          for (int i = 0; i < hit.n; i++) EXPECT_EQ(hit.nodes[i], corners[i]) << c.name << " " << k;
        }
        // The weights place the point (a flat part's: its nearest point on it).
        double at[3] = {0, 0, 0};
        const Ds_coords *xyz[3] = {&part.x, &part.y, &part.z};
        for (int i = 0; i < hit.n; i++)
          for (int d = 0; d < 3; d++) at[d] += hit.w[i] * (*xyz[d])[hit.nodes[i]];
        if (loc.dim() == 3) {
          for (int d = 0; d < 3; d++) EXPECT_NEAR(at[d], x[d], 1e-5) << c.name << " " << k;
        }
      }
    }
    EXPECT_GT(found, 600) << c.name;
  }
}

TEST(TraceLocate, TetrahedralMeshCellHoldsThePoint) {
  Ds_part_rec tets = qtest::tet_mesh(qtest::block_part(5, 4, 3, 0.25f));
  Loc_locator loc(tets);
  ASSERT_EQ(loc.dim(), 3);
  ASSERT_EQ(loc.cells(), 6 * 4 * 3 * 2);
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int k = 0; k < 300; k++) {
    const double x[3] = {1.0 * u(rng), 0.75 * u(rng), 0.5 * u(rng)};
    Loc_hit_rec hit;
    ASSERT_TRUE(loc.find(x, -1, &hit)) << k;
    const int e = hit.cell, from = tets.elem_off[e];
    double b[4];
    qtest::barycentric(tets, &tets.elem_conn[from], x, b);
    for (double v : b) EXPECT_GE(v, -1e-9) << k;
  }
  const double outside[3] = {0.5, -0.01, 0.25};
  Loc_hit_rec hit;
  EXPECT_FALSE(loc.find(outside, -1, &hit));
}

TEST(TraceLocate, KeptLocatorIsRebuiltWhenThePartChanges) {
  Ds_part_rec block = qtest::block_part(3, 3, 3, 1.0f);
  const Loc_locator *first = &loc_part_locator(block);
  EXPECT_EQ(first, &loc_part_locator(block));
  const double x[3] = {2.5, 0.5, 0.5};
  Loc_hit_rec hit;
  EXPECT_FALSE(first->find(x, -1, &hit));
  for (float &v : block.x.edit()) v *= 2;
  ds_part_changed(&block);
  const Loc_locator &again = loc_part_locator(block);
  ASSERT_TRUE(again.find(x, -1, &hit));
  EXPECT_EQ(hit.cell, 1);
  // Another part of the same size made in the same place.
  block = qtest::block_part(3, 3, 3, 4.0f);
  const double far[3] = {7.0, 1.0, 1.0};
  ASSERT_TRUE(loc_part_locator(block).find(far, -1, &hit));
  EXPECT_EQ(hit.cell, 1);
}

// A kept locator is memory of its part: it goes when the part changes or
// goes, and a part moved elsewhere (its list grown) gets one of its own.
TEST(TraceLocate, KeptLocatorGoesWithItsPart) {
  std::vector<Ds_part_rec> parts;
  parts.push_back(qtest::block_part(3, 3, 3, 1.0f));
  loc_part_locator(parts[0]);
  std::weak_ptr<void> first = parts[0].locator;
  ASSERT_FALSE(first.expired());
  ds_part_changed(&parts[0]);
  EXPECT_TRUE(first.expired());

  loc_part_locator(parts[0]);
  std::weak_ptr<void> kept = parts[0].locator;
  for (int k = 0; k < 8; k++) parts.push_back(qtest::block_part(3, 3, 3, 2.0f));  // moves parts[0]
  const Loc_locator &moved = loc_part_locator(parts[0]);
  EXPECT_TRUE(kept.expired());
  const double x[3] = {1.5, 0.5, 0.5};
  Loc_hit_rec hit;
  ASSERT_TRUE(moved.find(x, -1, &hit));
  EXPECT_EQ(hit.cell, 1);
  EXPECT_NEAR(hit.pc[0], 0.5, 1e-9);

  kept = parts[0].locator;
  parts.erase(parts.begin());
  EXPECT_TRUE(kept.expired());
}
