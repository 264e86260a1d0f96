// Glyphs computed by the server: principal axes of tensors (diagonal and
// turned by known rotations), the thinning sequence against the client's
// own, and arrow placement on a small shell: each node once in element
// order, thinning, projection on the elements' planes, offset, and element
// vectors at element centres.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "base/matrix.h"
#include "compute/glyph_arrows.h"
#include "compute/sym_eigen.h"
#include "model_fixtures.h"

namespace {

// Rotation by angle a (radians) about a unit axis, as a matrix.
void rotation(const double axis[3], double a, double r[3][3]) {
  const double c = std::cos(a), s = std::sin(a);
  const double x = axis[0], y = axis[1], z = axis[2];
  const double m[3][3] = {{c + x * x * (1 - c), x * y * (1 - c) - z * s, x * z * (1 - c) + y * s},
                          {y * x * (1 - c) + z * s, c + y * y * (1 - c), y * z * (1 - c) - x * s},
                          {z * x * (1 - c) - y * s, z * y * (1 - c) + x * s, c + z * z * (1 - c)}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) r[i][j] = m[i][j];
}

// The axis vector expected: value times column k of r, turned to a
// positive first non-zero component.
void expected_axis(const double r[3][3], int k, double value, double out[3]) {
  double sign = 0;
  for (int c = 0; c < 3 && sign == 0; c++)
    if (std::fabs(r[c][k]) > 1e-12) sign = r[c][k] > 0 ? 1 : -1;
  for (int c = 0; c < 3; c++) out[c] = sign * value * r[c][k];
}

// A 3 x 3 node shell in z = 0 (four quadrilaterals) with a vector per node.
struct Shell {
  Ds_part_rec p = qtest::unstructured_part(
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}},
      {{DS_QUAD4, {0, 1, 4, 3}}, {DS_QUAD4, {1, 2, 5, 4}}, {DS_QUAD4, {3, 4, 7, 6}},
       {DS_QUAD4, {4, 5, 8, 7}}});
  std::vector<float> v;
  Trace_field_rec field;
  Glyph_elements_rec els;
  Shell() {
    for (int c = 0; c < 3; c++)
      for (int i = 0; i < 9; i++) v.push_back(c == 2 ? -2.0f : (float)(c + i));
    field.comps = 3;
    for (int c = 0; c < 3; c++) field.c[c] = v.data() + 9 * c;
    glyph_elements_of(&p, DS_REP_NOT_LOADED, &els);
  }
};

}  // namespace

TEST(TraceGlyph, PrincipalAxesOfDiagonalAndTurnedTensors) {
  struct Case {
    const char *name;
    double axis[3], angle, values[3];  // values as given on the diagonal before turning
  } cases[] = {
      {"diagonal", {0, 0, 1}, 0, {3, -1, 2}},
      {"turned about z", {0, 0, 1}, 0.6, {5, 1, -4}},
      {"turned about a skew axis", {0.48, 0.6, 0.64}, 1.1, {-2, 7, 0.5}},
      {"equal pair", {1, 0, 0}, 0.3, {2, 2, -1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    double r[3][3], t[3][3] = {};
    rotation(c.axis, c.angle, r);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        for (int k = 0; k < 3; k++) t[i][j] += r[i][k] * c.values[k] * r[j][k];
    double values[3], axes[3][3];
    ASSERT_TRUE(sym_principal_axes(t, values, axes));
    // Major, middle, minor: the given values falling, each along its column of r.
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&c](int a, int b) { return c.values[a] > c.values[b]; });
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(values[k], c.values[order[k]], 1e-9) << k;
      if (c.values[0] == c.values[1] && c.values[order[k]] == c.values[0]) continue;  // any axis of the pair
      double want[3];
      expected_axis(r, order[k], values[k], want);
      for (int d = 0; d < 3; d++) EXPECT_NEAR(values[k] * axes[k][d], want[d], 1e-9) << k << d;
    }
    // The axes are unit and at right angles.
    for (int a = 0; a < 3; a++)
      for (int b = 0; b < 3; b++)
        EXPECT_NEAR(axes[a][0] * axes[b][0] + axes[a][1] * axes[b][1] + axes[a][2] * axes[b][2],
                    a == b, 1e-9);
  }
  double nan_tensor[3][3] = {{1, 0, 0}, {0, NAN, 0}, {0, 0, 1}}, v[3], a[3][3];
  EXPECT_FALSE(sym_principal_axes(nan_tensor, v, a));
}

TEST(TraceGlyph, ThinningFollowsTheClientsSequence) {
  int ours = 233, client = 233;
  for (int k = 0; k < 2000; k++) ASSERT_EQ(glyph_erand0(&ours), erand0(&client)) << k;
  EXPECT_EQ(ours, client);
}

TEST(TraceGlyph, NodeArrowsTakeEachNodeOnceInElementOrderAndThin) {
  Shell sh;
  Glyph_arrow_settings_rec s;
  Glyph_arrows_rec a;
  glyph_arrows(sh.els, sh.field, Trace_field_rec(), Trace_field_rec(), s, &a);
  // Nodes as the elements reach them: 0 1 4 3, then 2 5, 7 6, 8.
  const int order[9] = {0, 1, 4, 3, 2, 5, 7, 6, 8};
  ASSERT_EQ(a.colour.size(), 9u);
  for (int k = 0; k < 9; k++) {
    const int n = order[k];
    EXPECT_EQ(a.base[3 * k], sh.p.x[n]);
    EXPECT_EQ(a.base[3 * k + 1], sh.p.y[n]);
    EXPECT_EQ(a.vec[3 * k], sh.v[n]);
    EXPECT_EQ(a.vec[3 * k + 1], sh.v[9 + n]);
  }
  s.density = 0.5f;
  glyph_arrows(sh.els, sh.field, Trace_field_rec(), Trace_field_rec(), s, &a);
  std::vector<float> want;
  int state = 233;
  for (int n : order)
    if (erand0(&state) <= 0.5f) want.insert(want.end(), {sh.p.x[n], sh.p.y[n], sh.p.z[n]});
  EXPECT_EQ(a.base, want);
}

TEST(TraceGlyph, ProjectionOffsetAndColourAtNodes) {
  Shell sh;
  Glyph_arrow_settings_rec s;
  s.projection = 3;  // both: the normal part, then the tangential part
  s.offset = 0.25f;
  s.colouring = 1;
  s.palette_type = 1;
  s.magnitude = 1;
  Glyph_arrows_rec a;
  glyph_arrows(sh.els, sh.field, Trace_field_rec(), sh.field, s, &a);
  ASSERT_EQ(a.colour.size(), 18u);
  // The vectors point down (z -2): the normal turns down with them, and the
  // base moves down by the offset. Node n's vector is (n, n + 1, -2).
  const int order[9] = {0, 1, 4, 3, 2, 5, 7, 6, 8};
  for (int k = 0; k < 18; k++) {
    const int n = order[k / 2];
    EXPECT_FLOAT_EQ(a.base[3 * k], sh.p.x[n]) << k;
    EXPECT_FLOAT_EQ(a.base[3 * k + 2], -0.25f) << k;
    const float want[2][3] = {{0, 0, -2}, {(float)n, n + 1.0f, 0}};
    for (int c = 0; c < 3; c++) EXPECT_FLOAT_EQ(a.vec[3 * k + c], want[k % 2][c]) << k << c;
    EXPECT_NEAR(a.colour[k], std::sqrt(n * n + (n + 1.0) * (n + 1.0) + 4.0), 1e-5) << k;
  }
}

TEST(TraceGlyph, ElementVectorsStandAtElementCentres) {
  Shell sh;
  std::vector<float> ev = {1, 2, 3, 4, 0, 0, 0, 0, 5, 5, 5, 5};
  Trace_field_rec f;
  f.comps = 3;
  f.at_nodes = false;
  for (int c = 0; c < 3; c++) f.c[c] = ev.data() + 4 * c;
  Glyph_arrow_settings_rec s;
  Glyph_arrows_rec a;
  glyph_arrows(sh.els, f, Trace_field_rec(), Trace_field_rec(), s, &a);
  ASSERT_EQ(a.colour.size(), 4u);
  const float centres[4][2] = {{0.5f, 0.5f}, {1.5f, 0.5f}, {0.5f, 1.5f}, {1.5f, 1.5f}};
  for (int e = 0; e < 4; e++) {
    EXPECT_FLOAT_EQ(a.base[3 * e], centres[e][0]);
    EXPECT_FLOAT_EQ(a.base[3 * e + 1], centres[e][1]);
    EXPECT_EQ(a.vec[3 * e], ev[e]);
    EXPECT_EQ(a.vec[3 * e + 2], 5.0f);
  }
  std::vector<float> xyz;
  int state = 233;
  glyph_centres(sh.els, 1.0f, &state, &xyz);
  EXPECT_EQ(xyz.size(), 12u);
  EXPECT_EQ(state, 233) << "a density of 1 draws nothing";
}
