// The shared 3-vector helpers and the matrix builders the viewing code uses:
// products, lengths, unit vectors, the homogeneous point transform, the
// z-then-y-then-x rotation in degrees and the scaling matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "base/matrix.h"
#include "base/vector3.h"

namespace {

void expect_point(const float p[3], float x, float y, float z, float tol, const char *what) {
  EXPECT_NEAR(p[0], x, tol) << what;
  EXPECT_NEAR(p[1], y, tol) << what;
  EXPECT_NEAR(p[2], z, tol) << what;
}

TEST(VectorHelpers, CrossDotLengthDistance) {
  struct Case {
    const char *what;
    float a[3], b[3], cross[3], dot;
  } cases[] = {
      {"x by y", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0},
      {"y by x", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0},
      {"parallel", {1, 2, 3}, {-2, -4, -6}, {0, 0, 0}, -28},
      {"general", {1, 2, 3}, {4, 5, 6}, {-3, 6, -3}, 32},
  };
  for (const Case &c : cases) {
    float out[3];
    cross_p(c.a, c.b, out);
    expect_point(out, c.cross[0], c.cross[1], c.cross[2], 0, c.what);
    EXPECT_EQ(dot3(c.a, c.b), c.dot) << c.what;
    // The product is square to both factors.
    EXPECT_EQ(dot3(out, c.a), 0.0f) << c.what;
    EXPECT_EQ(dot3(out, c.b), 0.0f) << c.what;
    // The result may overwrite either factor.
    float a[3] = {c.a[0], c.a[1], c.a[2]}, b[3] = {c.b[0], c.b[1], c.b[2]};
    cross_p(a, c.b, a);
    expect_point(a, c.cross[0], c.cross[1], c.cross[2], 0, c.what);
    cross_p(c.a, b, b);
    expect_point(b, c.cross[0], c.cross[1], c.cross[2], 0, c.what);
  }
  const float p[3] = {1, 2, 2}, q[3] = {4, 6, 14};
  EXPECT_EQ(length3(p), 3.0f);
  EXPECT_EQ(distance3(p, q), 13.0f);
  EXPECT_EQ(distance3(q, p), 13.0f);
  float copy[3] = {0, 0, 0};
  copy3(copy, q);
  expect_point(copy, 4, 6, 14, 0, "copy");
}

TEST(VectorHelpers, UnitVectorInFloat) {
  float v[3] = {0, -3, 4}, zero[3] = {0, 0, 0};
  unit3(v);
  expect_point(v, 0, -0.6f, 0.8f, 1e-7f, "unit");
  unit3(zero);
  expect_point(zero, 0, 0, 0, 0, "zero kept");
  // Float arithmetic throughout: each component is the float quotient by the
  // float length, which may differ from normlz's double in the last bit.
  float w[3] = {1, 1, 1};
  const float len = std::sqrt(3.0f);
  unit3(w);
  for (float c : w) EXPECT_EQ(c, 1.0f / len);
}

TEST(MatrixBuilders, HomogeneousPointTransform) {
  // A translation with a perspective column: w = -z.
  float m[16];
  int4x4(m);
  m[12] = 1, m[13] = 2, m[14] = 3;
  m[11] = -1, m[15] = 0;
  const float p[3] = {2, -1, 5};
  float out[4];
  premlt4(m, p, out);
  EXPECT_EQ(out[0], 3.0f);
  EXPECT_EQ(out[1], 1.0f);
  EXPECT_EQ(out[2], 8.0f);
  EXPECT_EQ(out[3], -5.0f);
  // For an affine matrix the first three agree with premlt and w is 1.
  float a[16], q[3] = {p[0], p[1], p[2]};
  int4x4(a);
  post_rotate_z(0.3f, a);
  post_translate(4, 5, 6, a);
  premlt4(a, p, out);
  premlt(a, q);
  expect_point(out, q[0], q[1], q[2], 0, "affine");
  EXPECT_EQ(out[3], 1.0f);
}

TEST(MatrixBuilders, RotationZThenYThenXInDegrees) {
  float m[16], id[16];
  int4x4(id);
  rotation_zyx_degrees(0, 0, 0, m);
  for (int i = 0; i < 16; i++) EXPECT_EQ(m[i], id[i]) << "no angle, element " << i;

  struct Case {
    const char *what;
    float ax, ay, az;
    float from[3], to[3];
  } cases[] = {
      {"x alone turns y onto z", 90, 0, 0, {0, 1, 0}, {0, 0, 1}},
      {"y alone turns z onto x", 0, 90, 0, {0, 0, 1}, {1, 0, 0}},
      {"z alone turns x onto y", 0, 0, 90, {1, 0, 0}, {0, 1, 0}},
      // z first (x to y), y keeps y, then x (y to z); the other order ends at -z.
      {"z, then y, then x", 90, 90, 90, {1, 0, 0}, {0, 0, 1}},
      {"degrees, not radians", 0, 0, 180, {1, 0, 0}, {-1, 0, 0}},
  };
  for (const Case &c : cases) {
    rotation_zyx_degrees(c.ax, c.ay, c.az, m);
    float p[3] = {c.from[0], c.from[1], c.from[2]};
    premlt(m, p);
    expect_point(p, c.to[0], c.to[1], c.to[2], 1e-6f, c.what);
  }
}

TEST(MatrixBuilders, ScalingMatrix) {
  float m[16];
  scale_matrix(2, -3, 0.5f, m);
  for (int i = 0; i < 16; i++) {
    const float expected = i == 0 ? 2 : i == 5 ? -3 : i == 10 ? 0.5f : i == 15 ? 1 : 0;
    EXPECT_EQ(m[i], expected) << "element " << i;
  }
  float p[3] = {1, 1, 4};
  premlt(m, p);
  expect_point(p, 2, -3, 2, 0, "scaled point");
}

}  // namespace
