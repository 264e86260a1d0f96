// Which faces close round a volume, turned outward, and when the near plane
// of a view leaves a box whole in front of it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/closed_surface.h"

namespace {

// Nodes (numbered from 1) and faces of a test surface.
struct Mesh {
  std::vector<float> xyz;
  std::vector<float *> rows;
  std::vector<int> offsets{0}, conn;
  void node(float x, float y, float z) { xyz.insert(xyz.end(), {x, y, z}); }
  void face(std::vector<int> v) {
    conn.insert(conn.end(), v.begin(), v.end());
    offsets.push_back((int)conn.size());
  }
  int nodes() const { return (int)xyz.size() / 3; }
  int closure(float box[6]) {
    rows.assign(1, nullptr);
    for (int k = 0; k < nodes(); k++) rows.push_back(&xyz[3 * k]);
    return surface_closure(nodes(), (int)offsets.size() - 1, offsets.data(), conn.data(),
                           rows.data(), box);
  }
};

// A cube's six faces over its corners 1..8 (the lower layer, then the upper,
// each counter-clockwise seen from +z), each counter-clockwise seen from
// outside.
const std::vector<std::vector<int>> Cube_faces = {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5},
                                                  {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}};

Mesh cube(float lo, float hi) {
  Mesh m;
  m.node(lo, lo, lo), m.node(hi, lo, lo), m.node(hi, hi, lo), m.node(lo, hi, lo);
  m.node(lo, lo, hi), m.node(hi, lo, hi), m.node(hi, hi, hi), m.node(lo, hi, hi);
  return m;
}

TEST(ClosedSurface, OnlyFacesClosingRoundAVolumeCount) {
  struct Case {
    const char *name;
    int want;
    void (*change)(std::vector<std::vector<int>> &faces);
  } cases[] = {
      {"closed, outward", 1, [](std::vector<std::vector<int>> &) {}},
      {"closed, inward", -1,
       [](std::vector<std::vector<int>> &f) {
         for (auto &v : f) std::reverse(v.begin(), v.end());
       }},
      {"a face missing", 0, [](std::vector<std::vector<int>> &f) { f.pop_back(); }},
      {"one face turned round", 0,
       [](std::vector<std::vector<int>> &f) { std::reverse(f[2].begin(), f[2].end()); }},
      {"a face given twice", 0, [](std::vector<std::vector<int>> &f) { f.push_back(f[0]); }},
      {"quads cut into triangles", 1,
       [](std::vector<std::vector<int>> &f) {
         std::vector<std::vector<int>> t;
         for (auto &v : f) t.push_back({v[0], v[1], v[2]}), t.push_back({v[0], v[2], v[3]});
         f = t;
       }},
      {"a bar beside the faces", 1, [](std::vector<std::vector<int>> &f) { f.push_back({1, 7}); }},
      {"a node number past the nodes", 0,
       [](std::vector<std::vector<int>> &f) { f.push_back({1, 2, 9}); }},
      {"no faces, only bars", 0,
       [](std::vector<std::vector<int>> &f) { f = {{1, 2}, {2, 3}}; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m = cube(-1, 2);
    auto faces = Cube_faces;
    c.change(faces);
    for (auto &v : faces) m.face(v);
    float box[6] = {};
    EXPECT_EQ(m.closure(box), c.want);
    if (c.want == 1) {
      const float want_box[6] = {-1, 2, -1, 2, -1, 2};
      EXPECT_TRUE(std::equal(box, box + 6, want_box));
    }
  }
}

// Two cubes apart are one closed surface; two sharing a face are not (the
// shared face's edges have faces twice over).
TEST(ClosedSurface, SeparateCubesCloseAndCubesSharingAFaceDoNot) {
  Mesh two = cube(0, 1);
  Mesh far = cube(3, 4);
  two.xyz.insert(two.xyz.end(), far.xyz.begin(), far.xyz.end());
  for (const auto &v : Cube_faces) two.face(v);
  for (auto v : Cube_faces) {
    for (int &k : v) k += 8;
    two.face(v);
  }
  float box[6];
  EXPECT_EQ(two.closure(box), 1);

  Mesh shared = cube(0, 1);
  shared.node(0, 0, 2), shared.node(1, 0, 2), shared.node(1, 1, 2), shared.node(0, 1, 2);
  for (const auto &v : Cube_faces) shared.face(v);
  for (auto v : Cube_faces) {
    for (int &k : v) k += 4;
    shared.face(v);
  }
  EXPECT_EQ(shared.closure(box), 0);
}

// Projection times model-view, column-major: a perspective view looking
// down -z from the origin (near 1, far 100), the model moved by dz; and an
// orthographic one with its near plane at z = -near.
std::vector<float> perspective(float dz) {
  const float n = 1, f = 100;
  std::vector<float> m(16, 0.0f);
  m[0] = m[5] = 1;
  m[10] = -(f + n) / (f - n);
  m[11] = -1;
  m[14] = -2 * f * n / (f - n) + m[10] * dz;
  m[15] = -dz;
  return m;
}

std::vector<float> orthographic(float near, float dz) {
  const float f = 100;
  std::vector<float> m(16, 0.0f);
  m[0] = m[5] = m[15] = 1;
  m[10] = -2 / (f - near);
  m[14] = -(f + near) / (f - near) + m[10] * dz;
  return m;
}

TEST(ClosedSurface, CulledOnlyWhileTheNearPlaneLeavesTheBoxWhole) {
  const float box[6] = {-1, 1, -1, 1, -1, 1};
  struct Case {
    const char *name;
    std::vector<float> mvp;
    bool whole;
  } cases[] = {
      {"perspective, box well in front", perspective(-10), true},
      {"perspective, eye inside the box", perspective(0), false},
      {"perspective, near plane through the box", perspective(-1.5f), false},
      {"perspective, box behind the eye", perspective(10), false},
      {"orthographic, box beyond the near plane", orthographic(1, -10), true},
      {"orthographic, near plane through the box", orthographic(1, -1.5f), false},
      {"orthographic, near plane behind the eye", orthographic(-5, 0), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(box_beyond_near_plane(c.mvp.data(), box), c.whole);
  }
}

// Faces turned outward show their fronts through a transformation that
// keeps their turn, their backs through a mirroring one.
TEST(ClosedSurface, AMirroringViewCullsTheFrontFaces) {
  std::vector<float> mirrored = perspective(-10);
  for (int r = 0; r < 4; r++) mirrored[r] = -mirrored[r];  // x turned round
  std::vector<float> flat = perspective(-10);
  for (int c = 0; c < 4; c++) flat[c * 4 + 1] = 0;  // every point onto y = 0
  struct Case {
    const char *name;
    std::vector<float> mvp;
    int face;
  } cases[] = {
      {"perspective", perspective(-10), GL_BACK},
      {"orthographic", orthographic(1, -10), GL_BACK},
      {"mirrored in x", mirrored, GL_FRONT},
      {"flattened", flat, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cull_face_for(c.mvp.data()), c.face);
  }
}

}  // namespace
