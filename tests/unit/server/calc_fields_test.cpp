// The calculator's numerics on parts built here: gradients of linear fields
// are exact on warped IJK blocks (with blanked nodes too), hexahedra, tets
// and surfaces; divergence and curl of known fields; node/element means;
// area vectors; the stream function of a uniform flow; and the symmetric
// eigen-solver against the defining equations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "compute/calc_fields.h"
#include "model_fixtures.h"

namespace {

using qtest::Elem;

// A block whose grid lines are bent: x, y, z each a non-linear function of
// i, j, k, so differences along lines are not axis-aligned.
Ds_part_rec warped_block(int ni, int nj, int nk) {
  Ds_part_rec p = qtest::block_part(ni, nj, nk);
  for (size_t n = 0; n < p.x.size(); n++) {
    const float i = p.x[n], j = p.y[n], k = p.z[n];
    p.x.edit()[n] = i + 0.2f * j + 0.05f * j * k;
    p.y.edit()[n] = j * (1.0f + 0.1f * i) + 0.1f * k;
    p.z.edit()[n] = k + 0.1f * i * i;
  }
  return p;
}

// The same nodes as tetrahedra: each cell cut into six around its diagonal.
Ds_part_rec tets_of(const Ds_part_rec &b) {
  Ds_part_rec hex = qtest::hexahedra_of(b);
  Ds_part_rec t;
  t.x = hex.x, t.y = hex.y, t.z = hex.z;
  t.elem_off.push_back(0);
  // Corners by bits (x 1, y 2, z 4) from the hexahedron's order.
  static const int Corner[8] = {0, 1, 3, 2, 4, 5, 7, 6};
  static const int Tets[6][4] = {{0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7},
                                 {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7}};
  for (int e = 0; e < ds_elem_count(hex); e++) {
    const int *h = &hex.elem_conn[hex.elem_off[e]];
    for (const auto &tet : Tets) {
      for (int q : tet) t.elem_conn.push_back(h[Corner[q]]);
      t.elem_type.push_back(DS_TETRA4);
      t.elem_off.push_back((int)t.elem_conn.size());
    }
  }
  return t;
}

// The cells of a one-layer block as quadrilaterals (a surface).
Ds_part_rec quads_of(const Ds_part_rec &b) {
  Ds_part_rec q;
  q.x = b.x, q.y = b.y, q.z = b.z;
  q.elem_off.push_back(0);
  int c[8];
  for (int e = 0; e < ds_elem_count(b); e++) {
    int n = ds_cell_corners(b, e, c);
    for (int k = 0; k < n; k++) q.elem_conn.push_back(c[k]);
    q.elem_type.push_back(DS_QUAD4);
    q.elem_off.push_back((int)q.elem_conn.size());
  }
  return q;
}

std::vector<float> field(const Ds_part_rec &p, const std::function<double(double, double, double)> &f) {
  std::vector<float> v(p.x.size());
  for (size_t i = 0; i < v.size(); i++) v[i] = (float)f(p.x[i], p.y[i], p.z[i]);
  return v;
}

TEST(CalcFields, GradientOfALinearFieldIsExactEverywhere) {
  const double a = 1.5, b = -2.0, c = 0.75, d = 3.0;
  auto blanked = [] {
    Ds_part_rec p = warped_block(5, 4, 4);
    p.iblank.assign(p.x.size(), 1);
    for (int n : {6, 27, 45}) p.iblank[n] = 0;  // inner and border nodes
    return p;
  };
  auto flat = [] { return qtest::block_part(5, 4, 1); };
  struct Case {
    const char *what;
    std::function<Ds_part_rec()> part;
    double want_z;  // dz expected: c, or 0 where the part spans no z
  } cases[] = {
      {"warped block", [] { return warped_block(5, 4, 4); }, c},
      {"block with blanked nodes", blanked, c},
      {"hexahedra", [] { return qtest::hexahedra_of(warped_block(4, 3, 3)); }, c},
      {"tetrahedra", [] { return tets_of(warped_block(4, 3, 3)); }, c},
      {"surface block", flat, 0},
      {"quadrilaterals", [&] { return quads_of(flat()); }, 0},
  };
  for (const Case &k : cases) {
    const Ds_part_rec p = k.part();
    std::vector<float> f = field(p, [&](double x, double y, double z) { return a * x + b * y + c * z + d; });
    const int n = (int)p.x.size();
    // Filled with NaN: the stand-in hands the kernel unzeroed memory, so
    // every value must be written.
    std::vector<float> g(3 * n, NAN);
    calc_gradient(p, 1, f.data(), g.data(), 0);
    for (int i = 0; i < n; i++) {
      EXPECT_NEAR(g[i], a, 1e-5) << k.what << " node " << i;
      EXPECT_NEAR(g[n + i], b, 1e-5) << k.what << " node " << i;
      EXPECT_NEAR(g[2 * n + i], k.want_z, 1e-5) << k.what << " node " << i;
    }
  }
}

TEST(CalcFields, ResultsDoNotDependOnTheThreadCount) {
  Ds_part_rec p = tets_of(warped_block(5, 4, 4));
  std::vector<float> f = field(p, [](double x, double y, double z) { return std::sin(x) * y + z * z; });
  const int n = (int)p.x.size();
  std::vector<float> one(3 * n), many(3 * n);
  calc_gradient(p, 1, f.data(), one.data(), 1);
  calc_gradient(p, 1, f.data(), many.data(), 4);
  EXPECT_EQ(one, many);
}

// The gradient at a list of nodes (in any order, borders and blanked
// nodes among them) is bit for bit the whole gradient's there, on any
// thread count.
TEST(CalcFields, GradientAtListedNodesIsTheWholeGradientThere) {
  auto blanked = [] {
    Ds_part_rec p = warped_block(6, 5, 4);
    p.iblank.assign(p.x.size(), 1);
    for (int n : {7, 8, 33, 64, 119}) p.iblank[n] = 0;
    return p;
  };
  struct Case {
    const char *what;
    std::function<Ds_part_rec()> part;
  } cases[] = {
      {"warped block", [] { return warped_block(6, 5, 4); }},
      {"block with blanked nodes", blanked},
      {"surface block", [] { return qtest::block_part(7, 5, 1); }},
      {"tetrahedra", [] { return tets_of(warped_block(4, 3, 3)); }},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    const Ds_part_rec p = k.part();
    const long n = (long)p.x.size();
    std::vector<float> f = field(p, [](double x, double y, double z) { return std::sin(x) * y + z * z * x; });
    std::vector<float> vec(3 * n);
    for (long i = 0; i < 3 * n; i++) vec[i] = f[i % n] * (float)(1 + i / n) + (float)(i % 5);
    // Every third node from the last down, then the first.
    std::vector<int> nodes;
    for (long i = n - 1; i >= 0; i -= 3) nodes.push_back((int)i);
    nodes.push_back(0);
    const long m = (long)nodes.size();
    for (int comps : {1, 3}) {
      const float *in = comps == 1 ? f.data() : vec.data();
      std::vector<float> whole(comps * 3 * n);
      calc_gradient(p, comps, in, whole.data(), 1);
      for (int threads : {1, 4}) {
        std::vector<float> at(comps * 3 * m, NAN);
        calc_gradient_at(p, comps, in, nodes.data(), m, at.data(), threads);
        for (int c = 0; c < comps * 3; c++)
          for (long j = 0; j < m; j++)
            ASSERT_EQ(memcmp(&at[c * m + j], &whole[c * n + nodes[j]], sizeof(float)), 0)
                << comps << " components, " << threads << " threads, node " << nodes[j] << " value " << c;
      }
    }
  }
}

TEST(CalcFields, DivergenceAndCurlOfKnownFields) {
  for (int which = 0; which < 2; which++) {
    const Ds_part_rec p = which == 0 ? warped_block(4, 4, 3) : tets_of(warped_block(3, 3, 3));
    const int n = (int)p.x.size();
    std::vector<float> v(3 * n), w(3 * n);
    for (int i = 0; i < n; i++) {
      v[i] = p.x[i], v[n + i] = p.y[i], v[2 * n + i] = p.z[i];       // (x, y, z)
      w[i] = -p.y[i], w[n + i] = p.x[i], w[2 * n + i] = 0;            // (-y, x, 0)
    }
    std::vector<float> div(n, NAN), curl(3 * n, NAN), gw(9 * n, NAN);
    calc_divergence(p, v.data(), div.data(), 0);
    calc_curl(p, w.data(), curl.data(), 0);
    calc_gradient(p, 3, w.data(), gw.data(), 0);
    for (int i = 0; i < n; i++) {
      EXPECT_NEAR(div[i], 3.0, 1e-5);
      EXPECT_NEAR(curl[i], 0.0, 1e-5);
      EXPECT_NEAR(curl[n + i], 0.0, 1e-5);
      EXPECT_NEAR(curl[2 * n + i], 2.0, 1e-5);
      // The gradient of (-y, x, 0): d(-y)/dy = -1, dx/dx = 1, the rest 0.
      const double want[9] = {0, -1, 0, 1, 0, 0, 0, 0, 0};
      for (int k = 0; k < 9; k++) EXPECT_NEAR(gw[k * n + i], want[k], 1e-5) << "entry " << k;
    }
  }
}

TEST(CalcFields, NodeAndElementMeans) {
  Ds_part_rec hex = qtest::hexahedra_of(qtest::block_part(3, 3, 2));
  const int n = (int)hex.x.size(), e = ds_elem_count(hex);
  std::vector<float> f = field(hex, [](double x, double y, double z) { return 2 * x - y + 4 * z; });
  std::vector<float> fe(e), back(n);
  calc_node_to_elem(hex, 1, f.data(), fe.data());
  for (int k = 0; k < e; k++) {
    double cx = 0, cy = 0, cz = 0;
    for (int q = hex.elem_off[k]; q < hex.elem_off[k + 1]; q++)
      cx += hex.x[hex.elem_conn[q]] / 8, cy += hex.y[hex.elem_conn[q]] / 8, cz += hex.z[hex.elem_conn[q]] / 8;
    EXPECT_NEAR(fe[k], 2 * cx - cy + 4 * cz, 1e-5) << "a linear field's mean is its centre value";
  }
  std::vector<float> ones(e, 7.0f);
  calc_elem_to_node(hex, 1, ones.data(), back.data());
  for (float v : back) EXPECT_FLOAT_EQ(v, 7.0f);
  // Node 0 is a corner of cell 0 only, the centre node of the bottom of all four.
  std::vector<float> numbered(e);
  for (int k = 0; k < e; k++) numbered[k] = (float)k;
  calc_elem_to_node(hex, 1, numbered.data(), back.data());
  EXPECT_FLOAT_EQ(back[0], 0.0f);
  EXPECT_FLOAT_EQ(back[4], 1.5f);
}

TEST(CalcFields, AreaVectorsOfASurface) {
  // A unit square of two triangles, and a 2x1 quad block tilted about x.
  Ds_part_rec tri = qtest::unstructured_part({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                             {{DS_TRIA3, {0, 1, 2}}, {DS_TRIA3, {0, 2, 3}}});
  std::vector<float> a(6);
  calc_area_vectors(tri, a.data());
  EXPECT_FLOAT_EQ(a[4] + a[5], 1.0f);
  EXPECT_FLOAT_EQ(a[0] + a[1] + a[2] + a[3], 0.0f);
  Ds_part_rec hexes = qtest::hexahedra_of(qtest::block_part(2, 2, 2));
  std::vector<float> none(3);
  calc_area_vectors(hexes, none.data());
  EXPECT_EQ(none, std::vector<float>(3, 0.0f)) << "volumes have no area vector";
}

TEST(CalcFields, StreamFunctionOfAUniformFlow) {
  Ds_part_rec p = qtest::block_part(4, 3, 1, 0.5f);
  const int n = (int)p.x.size();
  std::vector<float> vel(3 * n, 0.0f), psi(n);
  for (int i = 0; i < n; i++) vel[i] = 2.0f, vel[n + i] = 1.0f;  // (2, 1, 0)
  calc_stream(p, vel.data(), nullptr, 1.5f, psi.data());
  // d psi / dy = rho u, d psi / dx = -rho v, psi = 0 at node 0 (the origin).
  for (int i = 0; i < n; i++) EXPECT_NEAR(psi[i], 1.5 * (2 * p.y[i] - p.x[i]), 1e-5);
}

TEST(CalcFields, EigenSolverMeetsItsDefinition) {
  const double tensors[][6] = {
      {3, 1, 2, 0, 0, 0},        // diagonal, unsorted
      {2, 2, 2, 1, 1, 1},        // two equal eigenvalues
      {1, -2, 5, 0.5, -1, 2},    // general
      {-4, -4, -4, 0, 0, 0},     // a multiple of the identity
      {1e3, 2e-3, -7, 30, 1e-4, -12},
  };
  for (const auto &t : tensors) {
    double val[3], vec[3][3];
    calc_sym_eigen(t, val, vec);
    const double A[3][3] = {{t[0], t[3], t[5]}, {t[3], t[1], t[4]}, {t[5], t[4], t[2]}};
    const double scale = std::fabs(val[0]) + std::fabs(val[2]) + 1;
    EXPECT_GE(val[0], val[1]);
    EXPECT_GE(val[1], val[2]);
    for (int k = 0; k < 3; k++) {
      for (int r = 0; r < 3; r++) {
        double av = A[r][0] * vec[k][0] + A[r][1] * vec[k][1] + A[r][2] * vec[k][2];
        EXPECT_NEAR(av, val[k] * vec[k][r], 1e-9 * scale);
      }
      for (int m = 0; m < 3; m++) {
        double dot = vec[k][0] * vec[m][0] + vec[k][1] * vec[m][1] + vec[k][2] * vec[m][2];
        EXPECT_NEAR(dot, k == m ? 1.0 : 0.0, 1e-9);
      }
    }
    // Invariants from the principal values.
    const double s1 = val[0], s2 = val[1], s3 = val[2];
    EXPECT_NEAR(calc_determinant(t), s1 * s2 * s3, 1e-9 * scale * scale * scale);
    EXPECT_NEAR(calc_von_mises(t),
                std::sqrt(0.5 * ((s1 - s2) * (s1 - s2) + (s2 - s3) * (s2 - s3) + (s3 - s1) * (s3 - s1))),
                1e-9 * scale);
    EXPECT_NEAR(calc_tresca(t), s1 - s3, 1e-9 * scale);
  }
}

}  // namespace
