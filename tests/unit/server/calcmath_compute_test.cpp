// The calculator's numerics without the wire: measures and integrals of
// each element family against volumes worked out by hand (a warped
// hexahedron among them), iblank cells left out, sums that do not depend
// on the thread count, the first item of a tie, and the point locator of
// CaseMap inside, beside and beyond a source.
#include <gtest/gtest.h>

#include <cmath>

#include "compute/calc_casemap.h"
#include "compute/calc_integrals.h"
#include "model_fixtures.h"

namespace {

using qtest::Elem;
using qtest::unstructured_part;

Calc_sums_rec sums(const Ds_part_rec &p, const Calc_field_rec *f = nullptr, int threads = 1) {
  Calc_sums_rec s;
  calc_integrate(p, f, threads, &s);
  return s;
}

// A field given at the part's nodes by a function of the node.
struct Node_field {
  std::vector<float> data;
  Calc_field_rec rec;
  Node_field(const Ds_part_rec &p, double (*f)(double, double, double)) {
    for (size_t i = 0; i < p.x.size(); i++) data.push_back((float)f(p.x[i], p.y[i], p.z[i]));
    rec.data = data.data();
    rec.count = (int)data.size();
    rec.undefined = -1e30f;
  }
};

}  // namespace

TEST(CalcMathCompute, VolumesOfEachFamily) {
  struct Case {
    const char *what;
    std::vector<std::array<float, 3>> xyz;
    Elem elem;
    double volume;
  } cases[] = {
      {"tetrahedron", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {DS_TETRA4, {0, 1, 2, 3}}, 1.0 / 6},
      {"pyramid", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}}, {DS_PYRAMID5, {0, 1, 2, 3, 4}}, 1.0 / 3},
      {"wedge of height 2", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2}},
       {DS_PENTA6, {0, 1, 2, 3, 4, 5}}, 1.0},
      {"sheared box", {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 1, 0}, {0, 0, 3}, {2, 0, 3}, {3, 1, 3}, {1, 1, 3}},
       {DS_HEXA8, {0, 1, 2, 3, 4, 5, 6, 7}}, 2.0 * 1 * 3},
      // Vertical edges and a top z = 1 + xy: the integral of 1 + xy over the unit square.
      {"warped hexahedron", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 2}, {0, 1, 1}},
       {DS_HEXA8, {0, 1, 2, 3, 4, 5, 6, 7}}, 1.25},
      {"hexahedron numbered the other way", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}},
       {DS_HEXA8, {0, 1, 2, 3, 4, 5, 6, 7}}, 1.0},
      {"quadratic tetrahedron by its corners", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {DS_TETRA10, {0, 1, 2, 3}}, 8.0 / 6},
  };
  for (const Case &c : cases) {
    Ds_part_rec p = unstructured_part(c.xyz, {c.elem});
    EXPECT_NEAR(sums(p).measure[3], c.volume, 1e-6) << c.what;
  }
}

TEST(CalcMathCompute, WarpedHexahedronIntegratesItsTrilinearFieldExactly) {
  Ds_part_rec p = unstructured_part(
      {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 2}, {0, 1, 1}},
      {{DS_HEXA8, {0, 1, 2, 3, 4, 5, 6, 7}}});
  // f = z is the element's own z map: its integral is that of (1 + xy)^2 / 2.
  Node_field z(p, [](double, double, double z) { return z; });
  EXPECT_NEAR(sums(p, &z.rec).integral[3], (1 + 2.0 / 4 + 1.0 / 9) / 2, 1e-6);
}

TEST(CalcMathCompute, SurfacesLinesAndNonPlanarQuads) {
  // A quadrilateral bent along its 0-2 diagonal is taken as those two triangles.
  Ds_part_rec quad = unstructured_part({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}, {{DS_QUAD4, {0, 1, 2, 3}}});
  // Each triangle is half of |(1,0,0) x (1,1,1)| = |(1,1,1) x (0,1,0)| = sqrt(2); the
  // other diagonal would give 1/2 + sqrt(3)/2.
  EXPECT_NEAR(sums(quad).measure[2], std::sqrt(2.0), 1e-6);
  // A polygon of five corners fanned from its first: a unit square with a roof.
  Ds_part_rec poly = unstructured_part({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}},
                                       {{DS_NSIDED, {0, 1, 2, 3, 4}}});
  EXPECT_NEAR(sums(poly).measure[2], 2 + 1, 1e-6);
  Ds_part_rec line = unstructured_part({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}, {{DS_BAR2, {0, 1}}, {DS_BAR3, {1, 2}}});
  Node_field x(line, [](double x, double, double) { return x; });
  Calc_sums_rec s = sums(line, &x.rec);
  EXPECT_NEAR(s.measure[1], 17, 1e-6);
  EXPECT_NEAR(s.integral[1], 5 * 1.5 + 12 * 3, 1e-5);
}

TEST(CalcMathCompute, IblankedCellsAndUndefinedValuesAreLeftOut) {
  Ds_part_rec b = qtest::block_part(3, 3, 2);  // 2 x 2 x 1 cells
  EXPECT_NEAR(sums(b).measure[3], 4, 1e-9);
  b.iblank.assign(ds_node_count(b), 1);
  b.iblank[0] = 0;  // the corner node of the first cell
  b.domain = DS_DOMAIN_INSIDE;
  EXPECT_NEAR(sums(b).measure[3], 3, 1e-9);
  b.domain = DS_DOMAIN_OUTSIDE;
  EXPECT_NEAR(sums(b).measure[3], 1, 1e-9);
  // An undefined node value leaves out the cells round it, from both sums.
  b.iblank.clear();
  Node_field one(b, [](double, double, double) { return 1.0; });
  one.data[ds_node_count(b) - 1] = one.rec.undefined;  // the far corner
  Calc_sums_rec s = sums(b, &one.rec);
  EXPECT_NEAR(s.measure[3], 3, 1e-9);
  EXPECT_NEAR(s.integral[3], 3, 1e-9);
}

TEST(CalcMathCompute, SumsAndExtremesDoNotDependOnTheThreads) {
  Ds_part_rec b = qtest::hexahedra_of(qtest::block_part(41, 41, 41, 0.37f));  // 64000 cells, several chunks
  Node_field f(b, [](double x, double y, double z) { return std::sin(x) * std::cos(y) + z * z; });
  Calc_sums_rec one = sums(b, &f.rec, 1), many = sums(b, &f.rec, 7);
  EXPECT_EQ(one.measure[3], many.measure[3]);
  EXPECT_EQ(one.integral[3], many.integral[3]);
  // A tie: the first item holding the value, whatever the chunks.
  Node_field g(b, [](double, double, double) { return 0.0; });
  g.data[5] = g.data[60000] = 9;
  for (int threads : {1, 3}) {
    double v = 0;
    int item = -1;
    ASSERT_TRUE(calc_extreme(g.rec, true, threads, &v, &item));
    EXPECT_EQ(item, 5);
    EXPECT_EQ(v, 9);
  }
}

TEST(CalcMathCompute, LocatorInterpolatesInsideAndTakesTheNearestNodeBeside) {
  Ds_part_rec box = qtest::hexahedra_of(qtest::block_part(4, 3, 3, 0.5f));  // [0,1.5] x [0,1] x [0,1]
  Node_field f(box, [](double x, double y, double z) { return 1 + x - 2 * y + 3 * z; });
  auto loc = calc_locator({&box});
  struct Case {
    double x[3];
    bool has;
    double want;
  } cases[] = {
      {{0.3, 0.7, 0.2}, true, 1 + 0.3 - 1.4 + 0.6},      // inside: exact for a linear field
      {{1.5, 1.0, 1.0}, true, 1 + 1.5 - 2 + 3},           // a corner
      {{1.51, 0.5, 0.5}, true, 1 + 1.5 - 1 + 1.5},        // just beside: the nearest node (1.5, 0.5, 0.5)
      {{5, 5, 5}, false, 0},                              // far away: nothing
  };
  for (const Case &c : cases) {
    Calc_where_rec w;
    calc_locate(*loc, c.x, &w);
    float v = 0;
    bool has = calc_mapped_value(w, f.data.data(), (int)f.data.size(), 1, false, &v);
    EXPECT_EQ(has, c.has) << c.x[0];
    if (c.has) {
      EXPECT_NEAR(v, c.want, 1e-5) << c.x[0] << " " << c.x[1] << " " << c.x[2];
    }
  }
  // A surface: a point a little off it takes the value at its foot.
  Ds_part_rec sq = unstructured_part({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{DS_QUAD4, {0, 1, 2, 3}}});
  Node_field g(sq, [](double x, double y, double) { return x + 10 * y; });
  auto on = calc_locator({&sq});
  Calc_where_rec w;
  const double off[3] = {0.5, 1.5, 0.001};
  calc_locate(*on, off, &w);
  float v = 0;
  ASSERT_TRUE(calc_mapped_value(w, g.data.data(), (int)g.data.size(), 1, false, &v));
  EXPECT_NEAR(v, 0.5 + 15, 1e-5);
}
