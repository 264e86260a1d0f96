// The derived-part engine on meshes made here: closed isosurfaces of the
// distance from the centre on a block and on unstructured tetrahedra,
// hexahedra and wedges (each edge in two triangles, Euler characteristic 2,
// area that of the sphere), variables carried to the new nodes and
// elements, and clips whose kept volumes are those of the tool's side.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "compute/derived_mesh.h"
#include "compute/derived_tools.h"
#include "model_fixtures.h"

namespace {

// n^3 nodes evenly over [lo, hi]^3, as a block.
Ds_part_rec cube_block(int n, float lo, float hi) {
  Ds_part_rec b = qtest::block_part(n, n, n, (hi - lo) / (float)(n - 1));
  for (size_t k = 0; k < b.x.size(); k++) {
    b.x.edit()[k] += lo;
    b.y.edit()[k] += lo;
    b.z.edit()[k] += lo;
  }
  return b;
}

// The block's hexahedra split into other element types over the same nodes.
Ds_part_rec split_hexes(const Ds_part_rec &block, const std::string &into) {
  Ds_part_rec h = qtest::hexahedra_of(block);
  if (into == "hexahedra") return h;
  Ds_part_rec u;
  u.x = h.x, u.y = h.y, u.z = h.z;
  u.elem_off.push_back(0);
  auto add = [&](Ds_elem_type t, std::vector<int> v) {
    u.elem_type.push_back(t);
    u.elem_conn.insert(u.elem_conn.end(), v.begin(), v.end());
    u.elem_off.push_back((int)u.elem_conn.size());
  };
  for (size_t e = 0; e < h.elem_type.size(); e++) {
    const int *c = &h.elem_conn[h.elem_off[e]];
    if (into == "tetrahedra") {
      // Six round the diagonal 0-6: neighbours split their shared faces alike.
      static const int T[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                  {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
      for (auto &t : T) add(DS_TETRA4, {c[t[0]], c[t[1]], c[t[2]], c[t[3]]});
    } else {
      add(DS_PENTA6, {c[0], c[1], c[2], c[4], c[5], c[6]});
      add(DS_PENTA6, {c[0], c[2], c[3], c[4], c[6], c[7]});
    }
  }
  return u;
}

std::vector<float> node_values(const Ds_part_rec &p, std::function<double(double, double, double)> f) {
  std::vector<float> v(p.x.size());
  for (size_t k = 0; k < v.size(); k++) v[k] = (float)f(p.x[k], p.y[k], p.z[k]);
  return v;
}

std::array<double, 3> at(const Ds_part_rec &p, int n) { return {p.x[n], p.y[n], p.z[n]}; }

double tri_area(const Ds_part_rec &p, const int *c) {
  auto a = at(p, c[0]), b = at(p, c[1]), d = at(p, c[2]);
  double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
  double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// Signed volume of a volume element by its outward faces (divergence theorem).
double elem_volume(const Ds_part_rec &p, int e) {
  const signed char(*faces)[4] = nullptr;
  int nf = ds_volume_faces(p.elem_type[e], &faces);
  const int *c = &p.elem_conn[p.elem_off[e]];
  double v = 0;
  for (int f = 0; f < nf; f++) {
    int n = faces[f][3] < 0 ? 3 : 4;
    for (int k = 1; k + 1 < n; k++) {
      auto a = at(p, c[faces[f][0]]), b = at(p, c[faces[f][k]]), d = at(p, c[faces[f][k + 1]]);
      v += a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) +
           a[2] * (b[0] * d[1] - b[1] * d[0]);
    }
  }
  return v / 6.0;
}

Ds_part_rec derive(const Ds_part_rec &p, const std::vector<float> &g, Dv_mode mode, int threads = 4,
                   const Ds_case_rec *c = nullptr) {
  Dv_mesh m;
  dv_build(p, g.data(), mode, threads, &m);
  Ds_case_rec none;
  Ds_part_rec out;
  dv_assemble(c ? *c : none, {{&p, &m}}, threads, &out);
  return out;
}

}  // namespace

TEST(DerivedMesh, SphereIsClosedWithItsAreaOnEveryMeshKind) {
  const Ds_part_rec block = cube_block(40, -1, 1);
  const Ds_part_rec tets = split_hexes(block, "tetrahedra"), hexes = split_hexes(block, "hexahedra"),
                    wedges = split_hexes(block, "wedges");
  // The block seen in a mirror: its cells are left-handed.
  Ds_part_rec mirrored = cube_block(40, -1, 1);
  for (float &x : mirrored.x.edit()) x = -x;
  struct Case {
    const char *mesh;
    const Ds_part_rec &part;
  } cases[] = {{"block", block}, {"mirrored block", mirrored}, {"tetrahedra", tets},
               {"hexahedra", hexes}, {"wedges", wedges}};
  std::map<std::string, size_t> triangles;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mesh);
    auto g = node_values(c.part, [](double x, double y, double z) {
      return std::sqrt(x * x + y * y + z * z) - 0.5;
    });
    Ds_part_rec s = derive(c.part, g, DV_SURFACE);
    ASSERT_GT(s.elem_type.size(), 100u);
    std::map<std::pair<int, int>, int> edges;
    std::set<int> used;
    std::set<std::array<int, 3>> seen;
    double area = 0;
    for (size_t e = 0; e < s.elem_type.size(); e++) {
      ASSERT_EQ(s.elem_type[e], DS_TRIA3);
      const int *t = &s.elem_conn[s.elem_off[e]];
      std::array<int, 3> sorted = {t[0], t[1], t[2]};
      std::sort(sorted.begin(), sorted.end());
      EXPECT_TRUE(sorted[0] != sorted[1] && sorted[1] != sorted[2]) << "triangle " << e << " repeats a node";
      EXPECT_TRUE(seen.insert(sorted).second) << "triangle " << e << " made twice";
      EXPECT_GT(tri_area(s, t), 1e-9) << "triangle " << e << " has no area";
      for (int k = 0; k < 3; k++) {
        int a = t[k], b = t[(k + 1) % 3];
        edges[{std::min(a, b), std::max(a, b)}]++;
        used.insert(a);
      }
      area += tri_area(s, t);
      // Normals face outwards, where the distance rises.
      auto a = at(s, t[0]), b = at(s, t[1]), d = at(s, t[2]);
      double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
      double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
      EXPECT_GE(n[0] * a[0] + n[1] * a[1] + n[2] * a[2], 0.0) << e;
    }
    int bad = 0;
    for (auto &kv : edges) bad += kv.second != 2;
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(used.size(), s.x.size()) << "nodes no triangle uses";
    long euler = (long)used.size() - (long)edges.size() + (long)s.elem_type.size();
    EXPECT_EQ(euler, 2);
    EXPECT_NEAR(area, M_PI, 0.01 * M_PI);
    for (size_t k = 0; k < s.x.size(); k++)
      EXPECT_NEAR(std::sqrt(s.x[k] * s.x[k] + s.y[k] * s.y[k] + s.z[k] * s.z[k]), 0.5, 0.01);
    triangles[c.mesh] = s.elem_type.size();
  }
  // Cells of eight corners give one polygon where the surface crosses them,
  // not one per simplex of a split: well under half the triangles.
  for (const char *m : {"block", "mirrored block", "hexahedra"}) {
    SCOPED_TRACE(m);
    EXPECT_LT(triangles[m], triangles["tetrahedra"] / 2);
  }
}

TEST(DerivedMesh, PlaneSlicesOfHexahedraAreOnePolygonPerCell) {
  // A unit cube of 10 x 10 x 10 cells, as a block and as hexahedra; each
  // plane's section area, and the triangles of the polygons it cuts (a cut
  // cell gives one polygon of three to six sides: at most four triangles).
  const Ds_part_rec block = cube_block(11, 0, 1);
  const Ds_part_rec hexes = split_hexes(block, "hexahedra");
  struct Case {
    const char *name;
    float n[3], d;      // the plane n . x = d
    double area;
    size_t triangles;   // 0: not counted
  } cases[] = {
      {"between node layers", {0, 0, 1}, 0.437f, 1.0, 200},
      {"on a node layer", {0, 0, 1}, 0.5f, 1.0, 200},
      {"across the I direction", {1, 0, 0}, 0.25f, 1.0, 200},
      {"oblique", {1, 1, 3}, 2.5f, std::sqrt(11.0) / 3, 0},
      // On the border, with every cell on the side below the plane or above it.
      {"on the last I face", {1, 0, 0}, 1.0f, 1.0, 200},
      {"on the last I face, facing in", {-1, 0, 0}, -1.0f, 1.0, 200},
      {"on the first K face", {0, 0, 1}, 0.0f, 1.0, 200},
      {"on the last K face", {0, 0, 1}, 1.0f, 1.0, 200},
  };
  for (const Ds_part_rec *mesh : {&block, &hexes})
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mesh == &block ? " block" : " hexahedra"));
      auto g = node_values(*mesh, [&](double x, double y, double z) {
        return c.n[0] * x + c.n[1] * y + c.n[2] * z - c.d;
      });
      Dv_mesh m;
      dv_build(*mesh, g.data(), DV_SURFACE, 2, &m);
      Ds_part_rec s;
      dv_assemble(Ds_case_rec(), {{mesh, &m}}, 2, &s);
      std::map<int, int> per_cell;
      double area = 0;
      for (size_t e = 0; e < s.elem_type.size(); e++) {
        ASSERT_EQ(s.elem_type[e], DS_TRIA3);
        const int *t = &s.elem_conn[s.elem_off[e]];
        EXPECT_GT(tri_area(s, t), 1e-9) << "triangle " << e << " has no area";
        area += tri_area(s, t);
        per_cell[m.src[e]]++;
      }
      EXPECT_NEAR(area, c.area, 1e-5);
      if (c.triangles) {
        EXPECT_EQ(s.elem_type.size(), c.triangles);
      }
      for (auto &kv : per_cell) EXPECT_LE(kv.second, 4) << "cell " << kv.first;
    }
}

TEST(DerivedMesh, ASliceAlongTheCellsABlocksDomainDropsIsTheirCommonFace) {
  // A block over [0, 4]^3 whose nodes beyond x = 2 are blanked, cut to the
  // cells with no blanked node: the plane x = 2 lies on the face between
  // the kept cells and those left out, and is that face whole.
  Ds_part_rec block = cube_block(5, 0, 4);
  block.iblank.assign(block.x.size(), 1);
  for (size_t k = 0; k < block.x.size(); k++)
    if (block.x[k] > 2.5f) block.iblank[k] = 0;
  const int whole[9] = {1, 5, 1, 1, 5, 1, 1, 5, 1};
  Ds_part_rec inside;
  ds_cut_block(block, whole, DS_DOMAIN_INSIDE, &inside);
  auto g = node_values(inside, [](double x, double, double) { return x - 2; });
  Ds_part_rec s = derive(inside, g, DV_SURFACE);
  double area = 0;
  for (size_t e = 0; e < s.elem_type.size(); e++) {
    ASSERT_EQ(s.elem_type[e], DS_TRIA3);
    area += tri_area(s, &s.elem_conn[s.elem_off[e]]);
  }
  EXPECT_EQ(s.elem_type.size(), 32u);
  EXPECT_NEAR(area, 16.0, 1e-4);
}

TEST(DerivedMesh, SameResultOnAnyThreadCount) {
  const Ds_part_rec block = cube_block(23, -1, 1);
  auto g = node_values(block, [](double x, double y, double z) { return x * x - y + 0.3 * z * z - 0.1; });
  for (Dv_mode mode : {DV_SURFACE, DV_KEEP}) {
    Ds_part_rec one = derive(block, g, mode, 1), many = derive(block, g, mode, 7);
    EXPECT_EQ(std::vector<float>(one.x.begin(), one.x.end()), std::vector<float>(many.x.begin(), many.x.end()));
    EXPECT_EQ(std::vector<int>(one.elem_conn.begin(), one.elem_conn.end()),
              std::vector<int>(many.elem_conn.begin(), many.elem_conn.end()));
    EXPECT_EQ(one.elem_type, many.elem_type);
  }
}

TEST(DerivedMesh, VariablesFollowToNewNodesAndElements) {
  Ds_case_rec c;
  c.parts.push_back(cube_block(17, -1, 1));
  Ds_part_rec &p = c.parts[0];
  const int lin = ds_add_var(&c, "lin", DS_SCALAR, DS_AT_NODES);
  const int vec = ds_add_var(&c, "vec", DS_VECTOR, DS_AT_NODES);
  const int cell = ds_add_var(&c, "cell", DS_SCALAR, DS_AT_ELEMENTS);
  auto f = [](double x, double y, double z) { return 2 * x - 3 * y + 0.5 * z + 1; };
  std::vector<float> fv = node_values(p, f);
  ds_field(&p, lin, 0)->data.assign(fv.begin(), fv.end());
  Ds_floats &vv = ds_field(&p, vec, 0)->data.edit();
  for (int k = 0; k < 3; k++)
    for (size_t n = 0; n < p.x.size(); n++) vv.push_back(k == 0 ? p.x[n] : k == 1 ? p.y[n] : p.z[n]);
  const int cells = ds_elem_count(p);
  for (int e = 0; e < cells; e++) ds_field(&p, cell, 0)->data.push_back((float)e);
  auto g = node_values(p, [](double x, double y, double z) { return std::sqrt(x * x + y * y + z * z) - 0.6; });
  for (Dv_mode mode : {DV_SURFACE, DV_KEEP}) {
    Ds_part_rec s = derive(p, g, mode, 3, &c);
    const Ds_field_rec *l = ds_field_if(s, lin, 0), *v = ds_field_if(s, vec, 0), *ce = ds_field_if(s, cell, 0);
    ASSERT_TRUE(l && v && ce);
    const size_t n = s.x.size();
    ASSERT_EQ(l->data.size(), n);
    ASSERT_EQ(v->data.size(), 3 * n);
    for (size_t k = 0; k < n; k++) {
      EXPECT_NEAR(l->data[k], f(s.x[k], s.y[k], s.z[k]), 1e-5);
      EXPECT_NEAR(v->data[k], s.x[k], 1e-6);
      EXPECT_NEAR(v->data[2 * n + k], s.z[k], 1e-6);
    }
    // Each new element lies in the cell whose value it carries.
    const float h = 2.0f / 16;
    ASSERT_EQ(ce->data.size(), s.elem_type.size());
    for (size_t e = 0; e < s.elem_type.size(); e++) {
      int idx = (int)ce->data[e];
      float lo[3] = {-1 + h * (idx % 16), -1 + h * (idx / 16 % 16), -1 + h * (idx / 256)};
      for (int q = s.elem_off[e]; q < s.elem_off[e + 1]; q++) {
        int nd = s.elem_conn[q];
        EXPECT_GE(s.x[nd], lo[0] - 1e-5);
        EXPECT_LE(s.x[nd], lo[0] + h + 1e-5);
        EXPECT_GE(s.z[nd], lo[2] - 1e-5);
        EXPECT_LE(s.z[nd], lo[2] + h + 1e-5);
      }
    }
  }
}

TEST(DerivedMesh, ClipsKeepTheVolumeOfTheirSide) {
  // A unit cube of 10 x 10 x 10 hexahedra, and the same as a block.
  const Ds_part_rec block = cube_block(11, 0, 1);
  const Ds_part_rec hexes = split_hexes(block, "hexahedra");
  const Ds_part_rec tets = split_hexes(block, "tetrahedra");
  struct Case {
    const char *name;
    Dv_tool_rec tool;
    double inside;  // volume of the tool's inside within the cube
    double tol;     // 0: a curved tool, whose volume is approached from below
  };
  auto plane = [](std::array<float, 9> c) {
    Dv_tool_rec t;
    t.code = DV_MESH_PLANE;
    for (int k = 0; k < 9; k++) t.p[k / 3][k % 3] = c[k];
    return t;
  };
  Dv_tool_rec box;
  box.code = DV_BOX;
  // Sides on the cells' faces: the box's edges then run along cell edges.
  float bmin[3] = {0.1f, 0.2f, -5}, bmax[3] = {0.7f, 0.5f, 0.4f};
  for (int d = 0; d < 3; d++) box.p[0][d] = bmin[d], box.p[1][d] = bmax[d];
  box.infinite[2] = 1;
  Dv_tool_rec sphere;
  sphere.code = DV_SPHERE;
  sphere.p[0][0] = sphere.p[0][1] = sphere.p[0][2] = 0.5f;
  sphere.value = 0.4f;
  Dv_tool_rec cyl;
  cyl.code = DV_CYLINDER;
  cyl.p[0][0] = cyl.p[0][1] = 0.5f;
  cyl.p[1][2] = 2;  // axis along z, not of unit length
  cyl.value = 0.3f;
  const Case cases[] = {
      {"plane z=0.437", plane({0, 0, 0.437f, 1, 0, 0.437f, 0, 1, 0.437f}), 0.437, 1e-6},
      {"plane on nodes z=0.5", plane({0, 0, 0.5f, 1, 0, 0.5f, 0, 1, 0.5f}), 0.5, 1e-6},
      {"oblique plane through the centre", plane({0.5f, 0.5f, 0.5f, 1.5f, 0.5f, 0.1666667f, 0.5f, 1.5f, 0.1666667f}), 0.5, 1e-6},
      {"box", box, 0.6 * 0.3 * 0.4, 1e-6},
      {"sphere", sphere, 4.0 / 3.0 * M_PI * 0.064, 0},
      {"cylinder", cyl, M_PI * 0.09, 0},
  };
  for (const Ds_part_rec *mesh : {&block, &hexes, &tets})
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mesh == &block ? " block" : mesh == &hexes ? " hexahedra" : " tetrahedra"));
      std::string why;
      ASSERT_TRUE(dv_tool_ok(c.tool, &why)) << why;
      std::vector<float> g(mesh->x.size());
      dv_tool_field(c.tool, mesh->x.data(), mesh->y.data(), mesh->z.data(), (int)g.size(), 2, g.data());
      double vol[2] = {0, 0};
      for (int side = 0; side < 2; side++) {
        Ds_part_rec s = derive(*mesh, g, side ? DV_KEEP_UP : DV_KEEP);
        for (int e = 0; e < (int)s.elem_type.size(); e++) {
          double v = elem_volume(s, e);
          EXPECT_GT(v, -1e-9) << "element " << e << " turned inside out";
          vol[side] += v;
        }
      }
      if (c.tol > 0) {
        EXPECT_NEAR(vol[0], c.inside, c.tol);
      } else {
        // A curved tool's surface is made of chords inside it: a little less
        // volume, within the cells' size.
        EXPECT_LT(vol[0], c.inside);
        EXPECT_GT(vol[0], 0.95 * c.inside);
      }
      EXPECT_NEAR(vol[0] + vol[1], 1.0, 1e-6);
    }
}

TEST(DerivedMesh, SurfacesOfSurfacesAndLines) {
  // A square of triangles and quadrilaterals cut by x = 0.5 gives a line of
  // bars from y = 0 to 1; a bar cut gives its one crossing point.
  std::vector<std::array<float, 3>> xyz = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
  Ds_part_rec sq = qtest::unstructured_part(
      xyz, {{DS_TRIA3, {0, 1, 2}}, {DS_TRIA3, {0, 2, 3}}, {DS_QUAD4, {1, 4, 5, 2}}, {DS_BAR2, {3, 2}}});
  auto g = node_values(sq, [](double x, double, double) { return x - 0.5; });
  Ds_part_rec s = derive(sq, g, DV_SURFACE);
  double len = 0;
  int points = 0;
  for (size_t e = 0; e < s.elem_type.size(); e++) {
    const int *c = &s.elem_conn[s.elem_off[e]];
    if (s.elem_type[e] == DS_POINT) {
      points++;
      EXPECT_NEAR(s.x[c[0]], 0.5, 1e-6);
      EXPECT_NEAR(s.y[c[0]], 1.0, 1e-6);
      continue;
    }
    ASSERT_EQ(s.elem_type[e], DS_BAR2);
    len += std::hypot(s.x[c[1]] - s.x[c[0]], s.y[c[1]] - s.y[c[0]]);
  }
  EXPECT_EQ(points, 1);
  EXPECT_NEAR(len, 1.0, 1e-6);
  // On the strip's first and last edges the zero set is that edge, whichever
  // side of it the cells lie.
  for (float edge : {0.0f, 2.0f}) {
    auto on = node_values(sq, [edge](double x, double, double) { return x - edge; });
    Ds_part_rec e = derive(sq, on, DV_SURFACE);
    double along = 0;
    for (size_t k = 0; k < e.elem_type.size(); k++) {
      if (e.elem_type[k] != DS_BAR2) continue;
      const int *c = &e.elem_conn[e.elem_off[k]];
      along += std::hypot(e.x[c[1]] - e.x[c[0]], e.y[c[1]] - e.y[c[0]]);
    }
    EXPECT_NEAR(along, 1.0, 1e-6) << "x = " << edge;
  }
  // The side x <= 0.5 keeps half the square's left cell, none of the right
  // one, and half the bar; areas from the kept polygons.
  Ds_part_rec k = derive(sq, g, DV_KEEP);
  double area = 0, bar = 0;
  for (size_t e = 0; e < k.elem_type.size(); e++) {
    const int *c = &k.elem_conn[k.elem_off[e]];
    int n = k.elem_off[e + 1] - k.elem_off[e];
    if (k.elem_type[e] == DS_BAR2) {
      bar += std::hypot(k.x[c[1]] - k.x[c[0]], k.y[c[1]] - k.y[c[0]]);
      continue;
    }
    for (int q = 1; q + 1 < n; q++) {
      int t[3] = {c[0], c[q], c[q + 1]};
      // Counter-clockwise as the parents are: positive signed area.
      double sa = 0.5 * ((k.x[t[1]] - k.x[t[0]]) * (k.y[t[2]] - k.y[t[0]]) -
                         (k.x[t[2]] - k.x[t[0]]) * (k.y[t[1]] - k.y[t[0]]));
      EXPECT_GT(sa, 0);
      area += sa;
    }
  }
  EXPECT_NEAR(area, 0.5, 1e-6);
  EXPECT_NEAR(bar, 0.5, 1e-6);
}

TEST(DerivedMesh, DegenerateToolsAreRefused) {
  Dv_tool_rec line_plane;
  line_plane.code = DV_MESH_PLANE;
  line_plane.p[1][0] = 1;
  line_plane.p[2][0] = 2;
  Dv_tool_rec flat_sphere;
  flat_sphere.code = DV_SPHERE;
  Dv_tool_rec no_axis;
  no_axis.code = DV_CYLINDER;
  no_axis.value = 1;
  Dv_tool_rec wide_cone;
  wide_cone.code = DV_CONE;
  wide_cone.p[1][2] = 1;
  wide_cone.value = 90;
  Dv_tool_rec unknown;
  unknown.code = 11;
  for (const Dv_tool_rec *t : {&line_plane, &flat_sphere, &no_axis, &wide_cone, &unknown}) {
    std::string why;
    EXPECT_FALSE(dv_tool_ok(*t, &why)) << t->code;
    EXPECT_FALSE(why.empty());
  }
}

// A part made again into a record whose coordinates it shares with its
// parent (a whole-block part holds the block's own arrays) gets arrays of
// its own: the parent keeps its nodes, and the new part holds the surface's.
TEST(DerivedMesh, RemadePartLeavesSharedCoordinatesToItsParent) {
  const Ds_part_rec block = cube_block(9, -1, 1);
  Ds_part_rec out;
  out.x = block.x, out.y = block.y, out.z = block.z;
  ASSERT_TRUE(out.x.shares(block.x));
  const std::vector<float> before(block.z.begin(), block.z.end());
  auto g = node_values(block, [](double, double, double z) { return z - 0.3; });
  Dv_mesh m;
  dv_build(block, g.data(), DV_SURFACE, 2, &m);
  dv_assemble(Ds_case_rec(), {{&block, &m}}, 2, &out);
  EXPECT_FALSE(out.x.shares(block.x) || out.y.shares(block.y) || out.z.shares(block.z));
  EXPECT_EQ(std::vector<float>(block.z.begin(), block.z.end()), before);
  ASSERT_EQ(out.z.size(), m.nodes.size());
  ASSERT_GT(out.z.size(), 0u);
  for (float z : out.z) EXPECT_NEAR(z, 0.3f, 1e-5f);
}

// A derived part's node values of a variable its parent has not read yet
// are interpolated, when first read, from the parent nodes they lie between
// alone, bit for bit those interpolated from the whole array, and the
// parent's array is left unread.
TEST(DerivedMesh, ValuesNotReadYetAreInterpolatedFromTheNodesTheyNeedAlone) {
  const std::string grid = qtest::data("plot3d/block16.xyz"), q = qtest::data("plot3d/block16.q");
  Ds_case_rec later = qtest::load(grid, q), read = qtest::load(grid, q);
  const int density = ds_find_var(read, "Density"), momentum = ds_find_var(read, "Momentum");
  const Ds_part_rec &p = read.parts[0];
  for (int v : {density, momentum}) ASSERT_NE(ds_field_if(p, v, 0)->data.data(), nullptr);
  const Ds_values &rho = ds_field_if(p, density, 0)->data;
  const auto mm = std::minmax_element(rho.begin(), rho.end());
  const float mid = (*mm.first + *mm.second) / 2;
  for (Dv_mode mode : {DV_SURFACE, DV_KEEP}) {
    SCOPED_TRACE(mode == DV_SURFACE ? "isosurface" : "clip");
    Dv_mesh m;
    dv_build(p, rho.data(), mode, 2, &m, mid);
    Ds_part_rec from_later, from_read;
    dv_assemble(later, {{&later.parts[0], &m}}, 2, &from_later);
    dv_assemble(read, {{&p, &m}}, 2, &from_read);
    ASSERT_GT(from_read.x.size(), 0u);
    for (int v : {momentum, density}) {
      SCOPED_TRACE(read.vars[v].name);
      const Ds_values &got = ds_field_if(from_later, v, 0)->data, &want = ds_field_if(from_read, v, 0)->data;
      ASSERT_TRUE(got.pending());
      ASSERT_EQ(got.size(), want.size());
      EXPECT_EQ(memcmp(got.data(), want.data(), want.size() * sizeof(float)), 0);
      EXPECT_TRUE(ds_field_if(later.parts[0], v, 0)->data.pending()) << "the parent's values read whole";
    }
  }
}
