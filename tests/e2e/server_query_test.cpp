// The stand-in server's queries, asked over a real socket as the client
// asks them, on small datasets written here whose answers are known: a
// linear field on tetrahedra and on a curved IJK block (interpolation
// reproduces it exactly), a trilinear field in hexahedra, a series whose
// values grow with the time, geometry written out and read back, results
// that do not depend on the thread count, and bad requests answered with a
// status while the link stays in step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/ccp.h"
#include "data_server.h"
#include "harness.h"
#include "readers/readers.h"

namespace {

using qtest::DataServer;
using qtest::recv_floats;
using qtest::recv_ints;

const float QY_UNDEFINED = -0x1p63f;  // the server's undefined value

double qy_linear(double x, double y, double z) { return x + 2 * y - z; }

// Node (i, j, k) of an n^3 block over the unit cube, moved inside by a
// bump that vanishes on the border, so that the cells are curved and the
// border stays the cube's.
void qy_node(int n, int i, int j, int k, double out[3]) {
  const double h = 1.0 / (n - 1), u = i * h, v = j * h, w = k * h;
  const double d = 0.1 * h * std::sin(M_PI * u) * std::sin(M_PI * v) * std::sin(M_PI * w) * 8;
  out[0] = u + d;
  out[1] = v + 0.5 * d;
  out[2] = w - 0.7 * d;
}

// How the block's cells are given: an IJK block, or unstructured: six
// tetrahedra each, or (on the unbent block, whose faces are flat) two
// wedges and three pyramids in turn.
enum Qy_cells { QY_BLOCK, QY_TETS, QY_WEDGES_PYRAMIDS };

// A legacy VTK file of the curved n^3 block with node scalars f = x + 2y - z
// and, when time >= 0, g = time * x and the step's TIME. Unstructured cells
// come in two parts, those below the middle in I and the others.
std::string qy_block_file(const std::string &path, int n, int kind, double time = -1) {
  const bool tets = kind != QY_BLOCK;
  FILE *f = fopen(path.c_str(), "w");
  EXPECT_NE(f, nullptr);
  fprintf(f, "# vtk DataFile Version 3.0\nqueries\nASCII\n");
  fprintf(f, tets ? "DATASET UNSTRUCTURED_GRID\n" : "DATASET STRUCTURED_GRID\nDIMENSIONS %d %d %d\n", n, n, n);
  if (time >= 0) fprintf(f, "FIELD FieldData 1\nTIME 1 1 float\n%.9g\n", time);
  std::vector<double> xyz;
  fprintf(f, "POINTS %d float\n", n * n * n);
  for (int k = 0; k < n; k++)
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++) {
        double p[3];
        qy_node(n, i, j, k, p);
        if (kind == QY_WEDGES_PYRAMIDS)
          for (int c = 0; c < 3; c++) p[c] = (c == 0 ? i : c == 1 ? j : k) / (n - 1.0);
        // What the file holds is what the server reads: keep the floats.
        for (double &c : p) c = (float)c;
        xyz.insert(xyz.end(), p, p + 3);
        fprintf(f, "%.9g %.9g %.9g\n", p[0], p[1], p[2]);
      }
  if (tets) {
    // Corner lists of each cell's pieces (VTK types 10 tetrahedron, 13
    // wedge, 14 pyramid), by corner of the cell: 0..3 its bottom, 4..7 top.
    static const std::vector<std::vector<int>> Tets = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                                       {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
    static const std::vector<std::vector<int>> Wedges = {{0, 1, 2, 4, 5, 6}, {0, 2, 3, 4, 6, 7}};
    static const std::vector<std::vector<int>> Pyramids = {{0, 1, 2, 3, 6}, {0, 1, 5, 4, 6}, {0, 4, 7, 3, 6}};
    std::vector<std::vector<int>> pieces;
    std::vector<int> types, parts;
    for (int k = 0; k + 1 < n; k++)
      for (int j = 0; j + 1 < n; j++)
        for (int i = 0; i + 1 < n; i++) {
          auto at = [&](int a, int b, int c) { return (i + a) + n * ((j + b) + n * (k + c)); };
          const int v[8] = {at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0),
                            at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1)};
          const bool wedges = (i + j + k) % 2 == 0;
          const auto &split = kind == QY_TETS ? Tets : wedges ? Wedges : Pyramids;
          for (const auto &t : split) {
            pieces.emplace_back();
            for (int c : t) pieces.back().push_back(v[c]);
            types.push_back(t.size() == 4 ? 10 : t.size() == 6 ? 13 : 14);
            parts.push_back(2 * i < n - 1 ? 1 : 2);
          }
        }
    size_t size = 0;
    for (const auto &p : pieces) size += p.size() + 1;
    fprintf(f, "CELLS %zu %zu\n", pieces.size(), size);
    for (const auto &p : pieces) {
      fprintf(f, "%zu", p.size());
      for (int v : p) fprintf(f, " %d", v);
      fprintf(f, "\n");
    }
    fprintf(f, "CELL_TYPES %zu\n", types.size());
    for (int t : types) fprintf(f, "%d\n", t);
    fprintf(f, "CELL_DATA %zu\nSCALARS part int 1\nLOOKUP_TABLE default\n", parts.size());
    for (int p : parts) fprintf(f, "%d\n", p);
  }
  fprintf(f, "POINT_DATA %d\nSCALARS f float 1\nLOOKUP_TABLE default\n", n * n * n);
  for (size_t p = 0; p < xyz.size(); p += 3) fprintf(f, "%.9g\n", qy_linear(xyz[p], xyz[p + 1], xyz[p + 2]));
  if (time >= 0) {
    fprintf(f, "SCALARS g float 1\nLOOKUP_TABLE default\n");
    for (size_t p = 0; p < xyz.size(); p += 3) fprintf(f, "%.9g\n", time * xyz[p]);
  }
  fclose(f);
  return path;
}

// Two by two by two unit hexahedra over [0, 2]^3 as an unstructured grid:
// node scalar g = x y z, node vector V = (x, y, z), cell scalar c = 10 e.
std::string qy_hex_file(const std::string &path) {
  FILE *f = fopen(path.c_str(), "w");
  EXPECT_NE(f, nullptr);
  fprintf(f, "# vtk DataFile Version 3.0\nhexes\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 27 float\n");
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++) fprintf(f, "%d %d %d\n", i, j, k);
  fprintf(f, "CELLS 8 72\n");
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 2; i++) {
        auto at = [&](int a, int b, int c) { return (i + a) + 3 * ((j + b) + 3 * (k + c)); };
        fprintf(f, "8 %d %d %d %d %d %d %d %d\n", at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0),
                at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1));
      }
  fprintf(f, "CELL_TYPES 8\n");
  for (int c = 0; c < 8; c++) fprintf(f, "12\n");
  fprintf(f, "CELL_DATA 8\nSCALARS c float 1\nLOOKUP_TABLE default\n");
  for (int c = 0; c < 8; c++) fprintf(f, "%d\n", 10 * c);
  fprintf(f, "POINT_DATA 27\nSCALARS g float 1\nLOOKUP_TABLE default\n");
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++) fprintf(f, "%d\n", i * j * k);
  fprintf(f, "VECTORS V float\n");
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++) fprintf(f, "%d %d %d\n", i, j, k);
  fclose(f);
  return path;
}

// A float array of any length.
std::vector<float> qy_floats(int ch) {
  std::vector<float> v(200000);
  int n = -1;
  EXPECT_EQ(ccrfln(ch, 1, v.data(), (int)v.size(), &n), 0);
  v.resize(n > 0 ? n : 0);
  return v;
}

int qy_int(int ch) {
  int v = -12345;
  EXPECT_EQ(ccrint(ch, 1, &v), 0);
  return v;
}

void qy_send_parts(int ch, const std::vector<int> &parts, bool always = false) {
  ASSERT_EQ(ccsint(ch, (int)parts.size()), 0);
  if (!parts.empty() || always) {
    ASSERT_EQ(ccsinn(ch, parts.data(), (int)parts.size()), 0);
  }
}

struct Qy_line {
  int status = -1;
  std::vector<float> x, y, stats;
};

Qy_line qy_line_query(int ch, const std::vector<int> &parts, std::vector<float> a,
                      std::vector<float> b, int samples, int var) {
  Qy_line r;
  EXPECT_EQ(ccsstr(ch, "query several points", 20), 0);
  qy_send_parts(ch, parts);
  EXPECT_EQ(ccsfln(ch, a.data(), 3), 0);
  EXPECT_EQ(ccsfln(ch, b.data(), 3), 0);
  EXPECT_EQ(ccsint(ch, samples), 0);
  EXPECT_EQ(ccsint(ch, var), 0);
  r.status = qy_int(ch);
  if (r.status != 1) return r;
  r.x = qy_floats(ch);
  r.y = qy_floats(ch);
  r.stats = recv_floats(ch, 8);
  return r;
}

// "return xyz given node": the status and the position when found.
int qy_node_xyz(int ch, int node, int part, std::vector<float> *at = nullptr) {
  EXPECT_EQ(ccsstr(ch, "return xyz given node", 21), 0);
  EXPECT_EQ(ccsint(ch, node), 0);
  EXPECT_EQ(ccsint(ch, part), 0);
  const int status = qy_int(ch);
  if (status == 1) {
    std::vector<float> p = recv_floats(ch, 3);
    if (at) *at = p;
  }
  return status;
}

// The reply's variable values: counts, then one array each.
std::vector<std::vector<float>> qy_values(int ch, int nv) {
  std::vector<std::vector<float>> out;
  if (nv == 0) return out;
  std::vector<int> counts = recv_ints(ch, nv);
  for (int c : counts) out.push_back(recv_floats(ch, c));
  return out;
}

void qy_send_vars(int ch, const std::vector<int> &vars) {
  ASSERT_EQ(ccsint(ch, (int)vars.size()), 0);
  if (!vars.empty()) {
    ASSERT_EQ(ccsinn(ch, vars.data(), (int)vars.size()), 0);
  }
}

}  // namespace

TEST(ServerQuery, LineQueryIsExactForALinearFieldAndUndefinedOutside) {
  qtest::TempDir dir("srvquery");
  const struct {
    const char *what;
    int kind;
  } meshes[] = {{"tetrahedra", QY_TETS}, {"curved IJK block", QY_BLOCK},
                {"wedges and pyramids", QY_WEDGES_PYRAMIDS}};
  for (const auto &m : meshes) {
    SCOPED_TRACE(m.what);
    DataServer s(qy_block_file(dir.file("mesh" + std::to_string(m.kind) + ".vtk"), 6, m.kind));
    const int f = ds_find_var(s.model, "f");
    ASSERT_GE(f, 0);
    std::vector<int> parts;
    for (const Ds_part_rec &p : s.model.parts) parts.push_back(p.number);
    // From x = -0.25 to 1.25 through the cube: samples 0, 1, 9 and 10 lie outside.
    const float y = 0.45f, z = 0.55f;
    Qy_line r = qy_line_query(s.ch, parts, {-0.25f, y, z}, {1.25f, y, z}, 11, f);
    ASSERT_EQ(r.status, 1);
    ASSERT_EQ(r.x.size(), 11u);
    ASSERT_EQ(r.y.size(), 11u);
    for (int i = 0; i < 11; i++) {
      const double x = -0.25 + 0.15 * i;
      EXPECT_NEAR(r.x[i], 0.15 * i, 1e-5) << i;
      if (x < 0 || x > 1) {
        EXPECT_EQ(r.y[i], QY_UNDEFINED) << i;
      } else {
        EXPECT_NEAR(r.y[i], qy_linear(x, y, z), 1e-5) << i;
      }
    }
    // Lowest at the first sample inside, highest at the last.
    EXPECT_NEAR(r.stats[0], qy_linear(0.05, y, z), 1e-5);
    EXPECT_NEAR(r.stats[1], 0.05, 1e-5);
    EXPECT_NEAR(r.stats[4], qy_linear(0.95, y, z), 1e-5);
    EXPECT_NEAR(r.stats[5], 0.95, 1e-5);
    EXPECT_NE(s.log().find("query several points: " + std::to_string(parts.size()) +
                           " parts, 11 samples, variable " + std::to_string(f) + " -> 7 defined"),
              std::string::npos)
        << s.log();
  }
}

TEST(ServerQuery, PointNodeAndElementInformationInHexahedra) {
  qtest::TempDir dir("srvquery");
  DataServer s(qy_hex_file(dir.file("hex.vtk")));
  const int g = ds_find_var(s.model, "g"), v = ds_find_var(s.model, "V"), c = ds_find_var(s.model, "c");
  ASSERT_GE(g, 0);
  ASSERT_GE(v, 0);
  ASSERT_GE(c, 0);
  // A point inside the last hexahedron: g is trilinear, so exact there.
  const float px = 1.3f, py = 1.45f, pz = 1.8f;
  ASSERT_EQ(ccsstr(s.ch, "point info", 10), 0);
  for (float x : {px, py, pz}) ASSERT_EQ(ccsflt(s.ch, x), 0);
  qy_send_parts(s.ch, {1});
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  qy_send_vars(s.ch, {g, v, c});
  ASSERT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(qy_int(s.ch), 1);   // part
  EXPECT_EQ(qy_int(s.ch), 0);   // unstructured
  EXPECT_EQ(qy_int(s.ch), 8);   // element
  qy_int(s.ch);                 // skipped
  EXPECT_EQ(qy_int(s.ch), 1 + 1 + 3 * (1 + 3 * 2));  // closest node (1, 1, 2), 1-based
  auto vals = qy_values(s.ch, 3);
  ASSERT_EQ(vals.size(), 3u);
  ASSERT_EQ(vals[0].size(), 1u);
  EXPECT_NEAR(vals[0][0], px * py * pz, 1e-5);
  ASSERT_EQ(vals[1].size(), 4u);
  EXPECT_NEAR(vals[1][0], px, 1e-5);
  EXPECT_NEAR(vals[1][2], pz, 1e-5);
  EXPECT_NEAR(vals[1][3], std::sqrt(px * px + py * py + pz * pz), 1e-5);
  ASSERT_EQ(vals[2].size(), 1u);
  EXPECT_EQ(vals[2][0], 70.0f);

  // Node 14 (1, 1, 1), the middle node, by id: all eight elements use it.
  ASSERT_EQ(ccsstr(s.ch, "node info", 9), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(ccsint(s.ch, 14), 0);
  qy_send_parts(s.ch, {1}, true);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  qy_send_vars(s.ch, {g});
  ASSERT_EQ(qy_int(s.ch), 1);
  float at[3];
  for (float &a : at) ASSERT_EQ(ccrflt(s.ch, 1, &a), 0);
  EXPECT_EQ(std::vector<float>(at, at + 3), (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(qy_int(s.ch), 1);  // part
  EXPECT_EQ(qy_int(s.ch), 0);  // unstructured
  EXPECT_EQ(qy_int(s.ch), 0);  // no I, J, K
  ASSERT_EQ(qy_int(s.ch), 8);
  EXPECT_EQ(recv_ints(s.ch, 8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(qy_values(s.ch, 1), (std::vector<std::vector<float>>{{1.0f}}));

  // Element 1: a hexahedron (type 13) of nodes 1 2 5 4 10 11 14 13; its
  // face neighbours 2, 3 and 5.
  ASSERT_EQ(ccsstr(s.ch, "element info", 12), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  qy_send_parts(s.ch, {1});
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  qy_send_vars(s.ch, {c, g});
  EXPECT_EQ(qy_int(s.ch), DS_HEXA8);
  EXPECT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(qy_int(s.ch), 0);
  ASSERT_EQ(qy_int(s.ch), 8);
  EXPECT_EQ(recv_ints(s.ch, 8), (std::vector<int>{1, 2, 5, 4, 10, 11, 14, 13}));
  ASSERT_EQ(qy_int(s.ch), 3);
  EXPECT_EQ(recv_ints(s.ch, 3), (std::vector<int>{DS_HEXA8, DS_HEXA8, DS_HEXA8}));
  EXPECT_EQ(recv_ints(s.ch, 3), (std::vector<int>{2, 3, 5}));
  EXPECT_TRUE(recv_ints(s.ch, 0).empty());  // no I, J, K bounds
  // c is the element's; g the mean of its nodes (only node 14 is not 0).
  EXPECT_EQ(qy_values(s.ch, 2), (std::vector<std::vector<float>>{{0.0f}, {0.125f}}));

  // By I, J, K in an unstructured part: -999, then the failure.
  ASSERT_EQ(ccsstr(s.ch, "node info", 9), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  const int ijk[3] = {1, 1, 1};
  ASSERT_EQ(ccsinn(s.ch, ijk, 3), 0);
  qy_send_parts(s.ch, {1}, true);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  qy_send_vars(s.ch, {});
  EXPECT_EQ(qy_int(s.ch), -999);
  EXPECT_EQ(qy_int(s.ch), 0);
  EXPECT_EQ(qy_node_xyz(s.ch, 27, 1), 1) << "the link is in step";
}

TEST(ServerQuery, BlockInformationNamesIJKAndThePartItself) {
  qtest::TempDir dir("srvquery");
  DataServer s(qy_block_file(dir.file("block.vtk"), 4, QY_BLOCK));
  // Node (2, 3, 1) by I, J, K is node id 2 + 4 * 2 = 10.
  ASSERT_EQ(ccsstr(s.ch, "node info", 9), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  const int ijk[3] = {2, 3, 1};
  ASSERT_EQ(ccsinn(s.ch, ijk, 3), 0);
  qy_send_parts(s.ch, {1}, true);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  qy_send_vars(s.ch, {});
  ASSERT_EQ(qy_int(s.ch), 1);
  float at[3];
  for (float &a : at) ASSERT_EQ(ccrflt(s.ch, 1, &a), 0);
  double want[3];
  qy_node(4, 1, 2, 0, want);
  for (int k = 0; k < 3; k++) EXPECT_EQ(at[k], (float)want[k]);
  EXPECT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(qy_int(s.ch), 1);  // structured
  ASSERT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(recv_ints(s.ch, 1), std::vector<int>{10});
  ASSERT_EQ(qy_int(s.ch), 4);  // the cells at I 1..2, J 2..3, K 1
  EXPECT_EQ(recv_ints(s.ch, 4), (std::vector<int>{4, 5, 7, 8}));

  // Cell 14 is (2, 2, 2): corners I 2..3, J 2..3, K 2..3.
  ASSERT_EQ(ccsstr(s.ch, "element info", 12), 0);
  ASSERT_EQ(ccsint(s.ch, 14), 0);
  qy_send_parts(s.ch, {1});
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  qy_send_vars(s.ch, {});
  EXPECT_EQ(qy_int(s.ch), DS_HEXA8);
  EXPECT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(qy_int(s.ch), 1);
  ASSERT_EQ(qy_int(s.ch), 8);
  recv_ints(s.ch, 8);
  ASSERT_EQ(qy_int(s.ch), 6);  // an inner cell: six face neighbours
  recv_ints(s.ch, 6);
  EXPECT_EQ(recv_ints(s.ch, 6), (std::vector<int>{5, 11, 13, 15, 17, 23}));
  EXPECT_EQ(recv_ints(s.ch, 6), (std::vector<int>{2, 3, 2, 3, 2, 3}));

  ASSERT_EQ(ccsstr(s.ch, "seekpart info", 13), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  ASSERT_EQ(qy_int(s.ch), 1);
  qy_int(s.ch);
  EXPECT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(qy_int(s.ch), 64);
  ASSERT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(recv_ints(s.ch, 1), std::vector<int>{DS_HEXA8});
  EXPECT_EQ(recv_ints(s.ch, 1), std::vector<int>{27});
  EXPECT_EQ(recv_floats(s.ch, 3), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(recv_floats(s.ch, 3), (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(recv_ints(s.ch, 9), (std::vector<int>{1, 4, 1, 1, 4, 1, 1, 4, 1}));
  EXPECT_EQ(qy_int(s.ch), -1);  // the file's block 1
  qy_int(s.ch);

  // The data set: extents, totals, one element type, the file with its size.
  ASSERT_EQ(ccsstr(s.ch, "dataset info", 12), 0);
  float e[6];
  for (float &v : e) ASSERT_EQ(ccrflt(s.ch, 1, &v), 0);
  EXPECT_EQ(std::vector<float>(e, e + 6), (std::vector<float>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(qy_int(s.ch), 64);
  for (int k = 0; k < 3; k++) qy_int(s.ch);
  EXPECT_EQ(qy_int(s.ch), 27);
  ASSERT_EQ(qy_int(s.ch), 1);
  char buf[256];
  int len = 0;
  ASSERT_EQ(ccrstr(s.ch, 1, buf, 255, &len), 0);
  EXPECT_EQ(std::string(buf, len), Ds_elem_types[DS_HEXA8].name);
  EXPECT_EQ(qy_int(s.ch), 27);
  ASSERT_EQ(qy_int(s.ch), 1);
  ASSERT_EQ(ccrstr(s.ch, 1, buf, 255, &len), 0);
  EXPECT_EQ(std::string(buf, len), dir.file("block.vtk"));
  const int pieces = qy_int(s.ch);
  long size = 0;
  for (int k = 0; k < pieces; k++) size = size * 65536 + qy_int(s.ch);
  EXPECT_EQ(size, (long)qtest::read_file(dir.file("block.vtk")).size());
  ASSERT_EQ(ccrstr(s.ch, 1, buf, 255, &len), 0);
  const int lines = qy_int(s.ch);
  for (int k = 0; k < lines; k++) ASSERT_EQ(ccrstr(s.ch, 1, buf, 255, &len), 0);
  EXPECT_EQ(qy_node_xyz(s.ch, 1, 1), 1) << "the link is in step";
}

// A block made for the client over a stepped range (I 1..3 step 2, J 2..4,
// K 1..4 step 3 of the 4 x 4 x 4 block) keeps its structure: it answers as
// a structured part, its I, J, K counted in the file's block.
TEST(ServerQuery, ABlockMadeOverASteppedRangeAnswersAsStructured) {
  qtest::TempDir dir("srvquery");
  DataServer s(qy_block_file(dir.file("block.vtk"), 4, QY_BLOCK));
  const int range[9] = {1, 3, 2, 2, 4, 1, 1, 4, 3};
  ASSERT_EQ(ccsstr(s.ch, "create quivane parts", 20), 0);
  for (int v : {1, 1}) ASSERT_EQ(ccsint(s.ch, v), 0);
  const int block = 1;
  ASSERT_EQ(ccsinn(s.ch, &block, 1), 0);
  ASSERT_EQ(ccsinn(s.ch, range, 9), 0);
  ASSERT_EQ(ccsint(s.ch, 2), 0);
  ASSERT_EQ(qy_int(s.ch), 1);
  const int made = recv_ints(s.ch, 1)[0];
  EXPECT_EQ(recv_ints(s.ch, 1), std::vector<int>{1});
  ASSERT_EQ(qy_int(s.ch), 0);
  // The node at I 3, J 3, K 4 of the file's block: the part's second along
  // I, second along J and second along K, its node 2 + 2 (1 + 3) = 10.
  double corner[3];
  qy_node(4, 2, 2, 3, corner);
  const std::vector<float> want = {(float)corner[0], (float)corner[1], (float)corner[2]};

  ASSERT_EQ(ccsstr(s.ch, "seekpart info", 13), 0);
  for (int v : {made, 0}) ASSERT_EQ(ccsint(s.ch, v), 0);
  ASSERT_EQ(qy_int(s.ch), 1);
  qy_int(s.ch);
  ASSERT_EQ(qy_int(s.ch), 1) << "structured";
  EXPECT_EQ(qy_int(s.ch), 12);
  ASSERT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(recv_ints(s.ch, 1), std::vector<int>{DS_HEXA8});
  EXPECT_EQ(recv_ints(s.ch, 1), std::vector<int>{2});
  recv_floats(s.ch, 3);
  recv_floats(s.ch, 3);
  EXPECT_EQ(recv_ints(s.ch, 9), std::vector<int>(range, range + 9));
  EXPECT_EQ(qy_int(s.ch), -1);  // the file's block 1
  qy_int(s.ch);

  // By I, J, K: found without the unstructured warning; off the part's
  // nodes (I 2 was stepped over) not found.
  auto node_info_ijk = [&](const int ijk[3]) {
    EXPECT_EQ(ccsstr(s.ch, "node info", 9), 0);
    EXPECT_EQ(ccsint(s.ch, 0), 0);
    EXPECT_EQ(ccsinn(s.ch, ijk, 3), 0);
    qy_send_parts(s.ch, {made}, true);
    EXPECT_EQ(ccsint(s.ch, 0), 0);
    qy_send_vars(s.ch, {});
    return qy_int(s.ch);
  };
  const int at[3] = {3, 3, 4}, between[3] = {2, 3, 4};
  auto three_floats = [&] {
    std::vector<float> v(3);
    for (float &f : v) EXPECT_EQ(ccrflt(s.ch, 1, &f), 0);
    return v;
  };
  ASSERT_EQ(node_info_ijk(at), 1);
  EXPECT_EQ(three_floats(), want);
  EXPECT_EQ(qy_int(s.ch), made);
  EXPECT_EQ(qy_int(s.ch), 1);  // structured
  ASSERT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(recv_ints(s.ch, 1), std::vector<int>{10});
  const int using_it = qy_int(s.ch);
  if (using_it > 0) recv_ints(s.ch, using_it);
  EXPECT_EQ(node_info_ijk(between), 0);

  // By node id its I, J, K; the IJK probe's position; an element's bounds.
  ASSERT_EQ(ccsstr(s.ch, "node info", 9), 0);
  for (int v : {1, 10}) ASSERT_EQ(ccsint(s.ch, v), 0);
  qy_send_parts(s.ch, {made}, true);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  qy_send_vars(s.ch, {});
  ASSERT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(three_floats(), want);
  EXPECT_EQ(qy_int(s.ch), made);
  EXPECT_EQ(qy_int(s.ch), 1);
  ASSERT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(recv_ints(s.ch, 3), (std::vector<int>{3, 3, 4}));
  const int elements = qy_int(s.ch);
  if (elements > 0) recv_ints(s.ch, elements);
  ASSERT_EQ(ccsstr(s.ch, "return xyz given ijk", 20), 0);
  ASSERT_EQ(ccsinn(s.ch, at, 3), 0);
  ASSERT_EQ(ccsint(s.ch, made), 0);
  ASSERT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(recv_floats(s.ch, 3), want);
  ASSERT_EQ(ccsstr(s.ch, "element info", 12), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  qy_send_parts(s.ch, {made});
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  qy_send_vars(s.ch, {});
  EXPECT_EQ(qy_int(s.ch), DS_HEXA8);
  EXPECT_EQ(qy_int(s.ch), made);
  EXPECT_EQ(qy_int(s.ch), 1);
  ASSERT_EQ(qy_int(s.ch), 8);
  recv_ints(s.ch, 8);
  const int neighbours = qy_int(s.ch);
  if (neighbours > 0) {
    recv_ints(s.ch, neighbours);
    recv_ints(s.ch, neighbours);
  }
  EXPECT_EQ(recv_ints(s.ch, 6), (std::vector<int>{1, 3, 2, 3, 1, 4}));
  EXPECT_EQ(qy_node_xyz(s.ch, 1, made), 1) << "the link is in step";
}

TEST(ServerQuery, ProbeRequestsAndTheComputedOrder) {
  qtest::TempDir dir("srvquery");
  DataServer s(qy_block_file(dir.file("block.vtk"), 4, QY_BLOCK));
  const int f = ds_find_var(s.model, "f");
  double corner[3];
  qy_node(4, 1, 2, 0, corner);  // node (2, 3, 1), id 10

  // The probe at a point: its cell, the nearest node with its I, J, K, f.
  const float at[3] = {(float)corner[0] + 0.05f, (float)corner[1] - 0.02f, 0.03f};
  ASSERT_EQ(ccsstr(s.ch, "point get query", 15), 0);
  ASSERT_EQ(ccsfln(s.ch, at, 3), 0);
  for (int v : {f, 1, 1}) ASSERT_EQ(ccsint(s.ch, v), 0);
  ASSERT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(qy_int(s.ch), 5);  // cell (2, 2, 1)
  EXPECT_EQ(recv_floats(s.ch, 3), (std::vector<float>{(float)corner[0], (float)corner[1], 0}));
  EXPECT_EQ(qy_int(s.ch), 10);
  EXPECT_EQ(recv_ints(s.ch, 3), (std::vector<int>{2, 3, 1}));
  std::vector<float> v = recv_floats(s.ch, 3);
  EXPECT_NEAR(v[0], qy_linear(at[0], at[1], at[2]), 1e-5);

  // The same node found from its position, and positions from ids.
  ASSERT_EQ(ccsstr(s.ch, "point get node", 14), 0);
  for (double c : corner) ASSERT_EQ(ccsflt(s.ch, (float)c), 0);
  for (int w : {1, 1, 1, 1}) ASSERT_EQ(ccsint(s.ch, w), 0);
  ASSERT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(qy_int(s.ch), 10);
  for (int want : {2, 3, 1}) EXPECT_EQ(qy_int(s.ch), want);
  ASSERT_EQ(ccsstr(s.ch, "return xyz given ijk", 20), 0);
  const int ijk[3] = {2, 3, 1};
  ASSERT_EQ(ccsinn(s.ch, ijk, 3), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(recv_floats(s.ch, 3), (std::vector<float>{(float)corner[0], (float)corner[1], 0}));
  ASSERT_EQ(ccsstr(s.ch, "return xyz given elem", 21), 0);
  ASSERT_EQ(ccsint(s.ch, 14), 0);  // cell (2, 2, 2): its centre
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(qy_int(s.ch), 1);
  std::vector<float> centre = recv_floats(s.ch, 3);
  double mean[3] = {0, 0, 0};
  for (int c = 0; c < 8; c++) {
    double p[3];
    qy_node(4, 1 + (c & 1), 1 + (c >> 1 & 1), 1 + (c >> 2), p);
    for (int k = 0; k < 3; k++) mean[k] += (float)p[k] / 8.0;
  }
  for (int k = 0; k < 3; k++) EXPECT_NEAR(centre[k], mean[k], 1e-6);

  // Points picked on the border face x = 0 of part 1; one named with a
  // part the server does not hold (every part searched); one no number.
  const std::vector<float> picks = {0, 0.3f, 0.4f, 0, 0.6f, 0.7f, 0.5f, 0.5f, 0.5f, std::nanf(""), 0, 0};
  const std::vector<int> picked = {1, 1, 99, 1};
  ASSERT_EQ(ccsstr(s.ch, "query points line surface", 25), 0);
  ASSERT_EQ(ccsint(s.ch, 4), 0);
  ASSERT_EQ(ccsfln(s.ch, picks.data(), 12), 0);
  ASSERT_EQ(ccsinn(s.ch, picked.data(), 4), 0);
  ASSERT_EQ(ccsint(s.ch, f), 0);
  std::vector<float> on = recv_floats(s.ch, 4);
  for (int k = 0; k < 3; k++) EXPECT_NEAR(on[k], qy_linear(picks[3 * k], picks[3 * k + 1], picks[3 * k + 2]), 1e-5) << k;
  EXPECT_EQ(on[3], QY_UNDEFINED);

  // An isosurface made for the client is the one computed item.
  const float zero[3] = {0, 0, 0}, identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_EQ(ccsstr(s.ch, "isosurf", 7), 0);
  for (int k : {0, f}) ASSERT_EQ(ccsint(s.ch, k), 0);
  for (float z : zero) ASSERT_EQ(ccsflt(s.ch, z), 0);
  ASSERT_EQ(ccsflt(s.ch, 1.0f), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  ASSERT_EQ(ccsfln(s.ch, identity, 16), 0);
  qy_send_parts(s.ch, {1});
  ASSERT_EQ(ccsint(s.ch, 41), 0);
  ASSERT_EQ(ccsstr(s.ch, "send computed order", 19), 0);
  ASSERT_EQ(qy_int(s.ch), 1);
  EXPECT_EQ(recv_ints(s.ch, 1), std::vector<int>{41});
  EXPECT_EQ(recv_ints(s.ch, 1), std::vector<int>{-3});

  ASSERT_EQ(ccsstr(s.ch, "front animate on", 16), 0);
  ASSERT_EQ(ccsstr(s.ch, "front animate off", 17), 0);
  EXPECT_EQ(qy_node_xyz(s.ch, 1, 1), 1) << "the link is in step";
  EXPECT_NE(s.log().find("front animate on\nfront animate off\n"), std::string::npos) << s.log();
}

namespace {

// The three-step series g = t x at times 1, 2, 3 (two parts of wedges and
// pyramids).
struct Qy_series {
  qtest::TempDir dir{"srvquery"};
  std::string first;
  Qy_series() {
    for (int s = 0; s < 3; s++) {
      char name[32];
      snprintf(name, sizeof name, "grow_%04d.vtk", s);
      std::string path = qy_block_file(dir.file(name), 4, QY_WEDGES_PYRAMIDS, s + 1);
      if (s == 0) first = path;
    }
  }
};

// A curve over time: status, count, the location's part and x, y.
struct Qy_curve {
  int status = -1, part = -1;
  std::vector<float> x, y;
};

Qy_curve qy_curve(int ch, bool with_part) {
  Qy_curve c;
  c.status = qy_int(ch);
  if (c.status != 1) return c;
  const int n = qy_int(ch);
  if (with_part) c.part = qy_int(ch);
  c.x = recv_floats(ch, n);
  c.y = recv_floats(ch, n);
  return c;
}

void qy_send_times(int ch, const std::vector<float> &t) {
  ASSERT_EQ(ccsint(ch, (int)t.size()), 0);
  ASSERT_EQ(ccsfln(ch, t.data(), (int)t.size()), 0);
}

}  // namespace

TEST(ServerQuery, NodeAndPointOverTimeFollowTheSteps) {
  Qy_series series;
  DataServer s(series.first);
  const int g = ds_find_var(s.model, "g");
  ASSERT_GE(g, 0);
  ASSERT_EQ(s.model.times.size(), 3u);
  const Ds_part_rec &p = s.model.parts[1];
  const std::vector<float> times = {1, 1.5f, 2, 3};

  // Node 3 of part 2 over the steps, and between two of them.
  ASSERT_EQ(ccsstr(s.ch, "node query", 10), 0);
  for (int v : {3, 0, 0, 0, 1, 0}) ASSERT_EQ(ccsint(s.ch, v), 0);
  qy_send_parts(s.ch, {2});
  ASSERT_EQ(ccsint(s.ch, g), 0);
  qy_send_times(s.ch, times);
  for (int k = 0; k < 3; k++) ASSERT_EQ(ccsflt(s.ch, 0.0f), 0);
  Qy_curve node = qy_curve(s.ch, true);
  ASSERT_EQ(node.status, 1);
  EXPECT_EQ(node.part, 2);
  EXPECT_EQ(node.x, times);
  for (size_t k = 0; k < times.size(); k++) EXPECT_NEAR(node.y[k], times[k] * p.x[2], 1e-5) << k;

  // Its spectrum over the three steps: v (1, 2, 3) has the mean 2v at
  // frequency 0 and the amplitude 2 |X_1| / 3 = 2v / sqrt(3) at 1/3.
  ASSERT_EQ(ccsstr(s.ch, "node query", 10), 0);
  for (int v : {3, 0, 0, 0, 1, 1}) ASSERT_EQ(ccsint(s.ch, v), 0);
  qy_send_parts(s.ch, {2});
  ASSERT_EQ(ccsint(s.ch, g), 0);
  qy_send_times(s.ch, {1, 2, 3});
  for (int k = 0; k < 3; k++) ASSERT_EQ(ccsflt(s.ch, 0.0f), 0);
  Qy_curve spectrum = qy_curve(s.ch, true);
  ASSERT_EQ(spectrum.status, 1);
  ASSERT_EQ(spectrum.x.size(), 2u);
  EXPECT_NEAR(spectrum.x[1], 1 / 3.0, 1e-6);
  EXPECT_NEAR(spectrum.y[0], 2 * p.x[2], 1e-5);
  EXPECT_NEAR(spectrum.y[1], 2 * p.x[2] / std::sqrt(3.0), 1e-5);

  // A point inside a cell of part 1; at time 9 (after the last step)
  // undefined.
  const float pt[3] = {0.2f, 0.4f, 0.3f};
  ASSERT_EQ(ccsstr(s.ch, "query point over time", 21), 0);
  qy_send_parts(s.ch, {1, 2});
  ASSERT_EQ(ccsfln(s.ch, pt, 3), 0);
  qy_send_times(s.ch, {1, 2, 3, 9});
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  ASSERT_EQ(ccsint(s.ch, g), 0);
  ASSERT_EQ(ccsfln(s.ch, pt, 3), 0);
  Qy_curve point = qy_curve(s.ch, true);
  ASSERT_EQ(point.status, 1);
  EXPECT_EQ(point.part, 1);
  for (int k = 0; k < 3; k++) EXPECT_NEAR(point.y[k], (k + 1) * pt[0], 1e-5) << k;
  EXPECT_EQ(point.y[3], QY_UNDEFINED);
  const std::vector<float> ext = recv_floats(s.ch, 2), when = recv_floats(s.ch, 2);
  EXPECT_NEAR(ext[0], pt[0], 1e-5);
  EXPECT_NEAR(ext[1], 3 * pt[0], 1e-5);
  EXPECT_EQ(when, (std::vector<float>{1, 3}));

  // Every step read once for each query, whatever the samples ask of it.
  const std::string log = s.log();
  EXPECT_NE(log.find("node query part 2 node 3, variable " + std::to_string(g) +
                     ", 4 samples -> 3 steps read"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("in part 1, variable " + std::to_string(g) + ", 4 samples -> 3 steps read"),
            std::string::npos)
      << log;

  // The highest value over part 2 at each step: at its largest x.
  float xmax = 0;
  for (float x : p.x) xmax = std::max(xmax, x);
  ASSERT_EQ(ccsstr(s.ch, "query variable", 14), 0);
  qy_send_parts(s.ch, {2});
  ASSERT_EQ(qy_int(s.ch), 1);
  qy_send_times(s.ch, {1, 2, 3});
  for (int v : {0, g, 8}) ASSERT_EQ(ccsint(s.ch, v), 0);
  Qy_curve high = qy_curve(s.ch, false);
  ASSERT_EQ(high.status, 1);
  for (int k = 0; k < 3; k++) EXPECT_NEAR(high.y[k], (k + 1) * xmax, 1e-5);
  EXPECT_NEAR(recv_floats(s.ch, 2)[1], 3 * xmax, 1e-5);
  EXPECT_EQ(recv_floats(s.ch, 2)[1], 3.0f);
  const int holder = (int)recv_floats(s.ch, 2)[1];
  ASSERT_GE(holder, 1);
  EXPECT_EQ(p.x[holder - 1], xmax);

  // Parts the server does not hold are refused at once.
  ASSERT_EQ(ccsstr(s.ch, "query variable", 14), 0);
  qy_send_parts(s.ch, {77});
  EXPECT_EQ(qy_int(s.ch), 0);
  EXPECT_EQ(qy_node_xyz(s.ch, 1, 1), 1) << "the link is in step";
}

// Part 2 of the series made for the client, asked over time first in a
// fresh server: the steps not read yet are read for it, at a node and at
// an element (its corners' mean).
TEST(ServerQuery, AMadePartOverTimeFirstInAFreshServerGetsEveryStep) {
  Qy_series series;
  DataServer s(series.first);
  const int g = ds_find_var(s.model, "g");
  ASSERT_GE(g, 0);
  const Ds_part_rec &p = s.model.parts[1];
  ASSERT_EQ(ccsstr(s.ch, "create quivane parts", 20), 0);
  for (int v : {1, 0}) ASSERT_EQ(ccsint(s.ch, v), 0);
  const int id = 2;
  ASSERT_EQ(ccsinn(s.ch, &id, 1), 0);
  ASSERT_EQ(qy_int(s.ch), 1);
  const int made = recv_ints(s.ch, 1)[0];
  recv_ints(s.ch, 1);
  ASSERT_EQ(qy_int(s.ch), 0);
  const std::vector<float> times = {1, 2, 3};

  ASSERT_EQ(ccsstr(s.ch, "node query", 10), 0);
  for (int v : {3, 0, 0, 0, 1, 0}) ASSERT_EQ(ccsint(s.ch, v), 0);
  qy_send_parts(s.ch, {made});
  ASSERT_EQ(ccsint(s.ch, g), 0);
  qy_send_times(s.ch, times);
  for (int k = 0; k < 3; k++) ASSERT_EQ(ccsflt(s.ch, 0.0f), 0);
  Qy_curve node = qy_curve(s.ch, true);
  ASSERT_EQ(node.status, 1);
  EXPECT_EQ(node.part, made);
  ASSERT_EQ(node.y.size(), times.size());
  for (size_t k = 0; k < times.size(); k++) EXPECT_NEAR(node.y[k], times[k] * p.x[2], 1e-5) << k;

  double mean = 0;
  const int from = p.elem_off[0], to = p.elem_off[1];
  for (int c = from; c < to; c++) mean += p.x[p.elem_conn[c]] / (to - from);
  ASSERT_EQ(ccsstr(s.ch, "query elem over time", 20), 0);
  qy_send_parts(s.ch, {made});
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  qy_send_times(s.ch, times);
  for (int v : {0, g}) ASSERT_EQ(ccsint(s.ch, v), 0);
  ASSERT_EQ(ccsfln(s.ch, times.data(), 3), 0);
  Qy_curve element = qy_curve(s.ch, true);
  ASSERT_EQ(element.status, 1);
  ASSERT_EQ(element.y.size(), times.size());
  for (size_t k = 0; k < times.size(); k++) EXPECT_NEAR(element.y[k], times[k] * mean, 1e-5) << k;
  EXPECT_EQ(qy_node_xyz(s.ch, 1, made), 1) << "the link is in step";
}

TEST(ServerQuery, OverTimeFollowsGeometryThatMoves) {
  // The plate's middle node rises with the steps; its height is its z.
  DataServer s("vtk/moving/moving_0000.vtk");
  const int height = ds_find_var(s.model, "height");
  ASSERT_GE(height, 0);
  const std::vector<float> times = s.model.times;
  ASSERT_EQ(times.size(), 4u);
  ASSERT_EQ(ccsstr(s.ch, "node query", 10), 0);
  for (int v : {5, 0, 0, 0, 1, 0}) ASSERT_EQ(ccsint(s.ch, v), 0);
  qy_send_parts(s.ch, {1});
  ASSERT_EQ(ccsint(s.ch, height), 0);
  qy_send_times(s.ch, times);
  for (int k = 0; k < 3; k++) ASSERT_EQ(ccsflt(s.ch, 0.0f), 0);
  Qy_curve c = qy_curve(s.ch, true);
  ASSERT_EQ(c.status, 1);
  std::vector<float> z;
  for (int step = 0; step < 4; step++) {
    std::string err;
    ASSERT_EQ(ds_step_load(&s.model, step, &err), 0) << err;
    z.push_back(s.model.parts[0].z[4]);
  }
  EXPECT_EQ(c.y, z);
  EXPECT_GT(z.back(), z.front());
  // The current step's geometry is the one answered from afterwards.
  std::vector<float> at;
  ASSERT_EQ(qy_node_xyz(s.ch, 5, 1, &at), 1);
  EXPECT_EQ(at[2], z.front());
}

TEST(ServerQuery, WrittenGeometryReadsBackWithItsCountsAndValues) {
  Qy_series series;
  DataServer s(series.first);
  const int g = ds_find_var(s.model, "g");
  for (int binary : {0, 1}) {
    SCOPED_TRACE(binary ? "binary" : "ascii");
    const std::string prefix = series.dir.file(binary ? "out_bin" : "out_txt");
    ASSERT_EQ(ccsstr(s.ch, "write_geom", 10), 0);
    ASSERT_EQ(ccsstr(s.ch, prefix.c_str(), (int)prefix.size() + 1), 0);
    const int parts[2] = {1, 2};
    ASSERT_EQ(ccsinn(s.ch, parts, 2), 0);
    ASSERT_EQ(ccsint(s.ch, binary), 0);
    ASSERT_EQ(ccsflt(s.ch, 0.0f), 0);
    ASSERT_EQ(ccsint(s.ch, 0), 0);
    ASSERT_EQ(ccsint(s.ch, 2), 0);
    ASSERT_EQ(qy_int(s.ch), 0);
    const float times[2] = {1, 3};
    ASSERT_EQ(ccsfln(s.ch, times, 2), 0);
    ASSERT_EQ(ccsstr(s.ch, "left", 4), 0);
    ASSERT_EQ(ccsstr(s.ch, "right", 5), 0);
    ASSERT_EQ(qy_int(s.ch), 1);

    Ds_case_rec back;
    std::string err;
    ASSERT_EQ(read_dataset(&back, prefix + "_0000.vtk", "", &err), 0) << err;
    ASSERT_EQ(back.times, (std::vector<float>{1, 3}));
    ASSERT_EQ(back.parts.size(), 2u);
    const int bg = ds_find_var(back, "g");
    ASSERT_GE(bg, 0);
    for (int step : {0, 1}) {
      ASSERT_EQ(ds_step_load(&back, step, &err), 0) << err;
      for (int k = 0; k < 2; k++) {
        const Ds_part_rec &a = s.model.parts[k], &b = back.parts[k];
        EXPECT_EQ(b.name, k ? "right" : "left");
        ASSERT_EQ(ds_node_count(b), ds_node_count(a));
        ASSERT_EQ(ds_elem_count(b), ds_elem_count(a));
        // Elements keep their types and their corners' places in order.
        EXPECT_EQ(b.elem_type, a.elem_type);
        for (int e = 0; e < ds_elem_count(a) && e < ds_elem_count(b); e++)
          for (int i = a.elem_off[e], j = b.elem_off[e]; i < a.elem_off[e + 1]; i++, j++) {
            const int na = a.elem_conn[i], nb = b.elem_conn[j];
            ASSERT_EQ(std::make_tuple(a.x[na], a.y[na], a.z[na]), std::make_tuple(b.x[nb], b.y[nb], b.z[nb]))
                << "element " << e;
          }
        // Nodes keep their places; g is the step's t x at each.
        const Ds_field_rec *v = ds_field_if(b, bg, step);
        ASSERT_NE(v, nullptr);
        std::map<std::tuple<float, float, float>, float> at;
        for (int i = 0; i < ds_node_count(b); i++) at[{b.x[i], b.y[i], b.z[i]}] = v->data[i];
        for (int i = 0; i < ds_node_count(a); i++) {
          auto it = at.find({a.x[i], a.y[i], a.z[i]});
          ASSERT_NE(it, at.end()) << i;
          EXPECT_FLOAT_EQ(it->second, times[step] * a.x[i]);
        }
      }
    }
  }
  EXPECT_GE(g, 0);

  // Over the size limit: 17, and nothing left behind.
  const std::string prefix = series.dir.file("too_big");
  ASSERT_EQ(ccsstr(s.ch, "write_geom", 10), 0);
  ASSERT_EQ(ccsstr(s.ch, prefix.c_str(), (int)prefix.size() + 1), 0);
  const int one = 1;
  ASSERT_EQ(ccsinn(s.ch, &one, 1), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  ASSERT_EQ(ccsflt(s.ch, 1e-4f), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(qy_int(s.ch), 0);
  const float t = 2;
  ASSERT_EQ(ccsfln(s.ch, &t, 1), 0);
  ASSERT_EQ(ccsstr(s.ch, "left", 4), 0);
  EXPECT_EQ(qy_int(s.ch), 17);
  EXPECT_NE(access((prefix + "_0000.vtk").c_str(), F_OK), 0);

  // A prefix in a folder that is not there: refused at once.
  const std::string nowhere = series.dir.file("no/such/folder/x");
  ASSERT_EQ(ccsstr(s.ch, "write_geom", 10), 0);
  ASSERT_EQ(ccsstr(s.ch, nowhere.c_str(), (int)nowhere.size() + 1), 0);
  ASSERT_EQ(ccsinn(s.ch, &one, 1), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  ASSERT_EQ(ccsflt(s.ch, 0.0f), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  EXPECT_EQ(qy_int(s.ch), -1);
  EXPECT_EQ(qy_node_xyz(s.ch, 1, 1), 1) << "the link is in step";
}

namespace {

// The bytes of a float array as the reply carried it, for exact comparison.
std::string qy_bytes(const std::vector<float> &v) {
  return std::string(reinterpret_cast<const char *>(v.data()), v.size() * sizeof(float));
}

}  // namespace

TEST(ServerQuery, OneThreadAndEightGiveTheSameBytes) {
  qtest::TempDir dir("srvquery");
  DataServer s(qy_block_file(dir.file("big.vtk"), 24, QY_TETS));
  const int f = ds_find_var(s.model, "f");
  std::string line[2], iso[2];
  const int threads[2] = {1, 8};
  for (int k = 0; k < 2; k++) {
    ASSERT_EQ(ccsstr(s.ch, "set_threads", 11), 0);
    ASSERT_EQ(ccsint(s.ch, threads[k]), 0);
    Qy_line r = qy_line_query(s.ch, {1, 2}, {0.01f, 0.02f, 0.03f}, {0.97f, 0.91f, 0.95f}, 5000, f);
    ASSERT_EQ(r.status, 1);
    line[k] = qy_bytes(r.x) + qy_bytes(r.y) + qy_bytes(r.stats);
    // An isosurface of f through both parts, then its geometry.
    const int number = 40 + k;
    const float zero[3] = {0, 0, 0}, identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(ccsstr(s.ch, "isosurf", 7), 0);
    for (int v : {0, f}) ASSERT_EQ(ccsint(s.ch, v), 0);
    for (float v : zero) ASSERT_EQ(ccsflt(s.ch, v), 0);
    ASSERT_EQ(ccsflt(s.ch, 0.9f), 0);
    ASSERT_EQ(ccsint(s.ch, 0), 0);
    ASSERT_EQ(ccsfln(s.ch, identity, 16), 0);
    qy_send_parts(s.ch, {1, 2});
    ASSERT_EQ(ccsint(s.ch, number), 0);
    ASSERT_EQ(ccsstr(s.ch, "loadp_many", 10), 0);
    ASSERT_EQ(ccsint(s.ch, 1), 0);
    const int rep = 3, disp = -1;
    const float none = 0;
    ASSERT_EQ(ccsinn(s.ch, &number, 1), 0);
    ASSERT_EQ(ccsinn(s.ch, &rep, 1), 0);
    ASSERT_EQ(ccsinn(s.ch, &disp, 1), 0);
    ASSERT_EQ(ccsfln(s.ch, &none, 1), 0);
    ASSERT_EQ(ccsfln(s.ch, &none, 1), 0);
    std::vector<int> head[6];
    for (auto &h : head) h = recv_ints(s.ch, 1);
    ASSERT_EQ(head[0][0], 0);
    ASSERT_GT(head[2][0], 100);
    for (int c = 0; c < 3; c++) iso[k] += qy_bytes(recv_floats(s.ch, head[2][0]));
    ASSERT_EQ(qy_int(s.ch), 1);
    const std::vector<int> off = recv_ints(s.ch, head[3][0]), conn = recv_ints(s.ch, head[4][0]);
    iso[k] += std::string(reinterpret_cast<const char *>(off.data()), off.size() * 4) +
              std::string(reinterpret_cast<const char *>(conn.data()), conn.size() * 4);
    qy_int(s.ch);
  }
  EXPECT_TRUE(line[0] == line[1]) << "line query";
  EXPECT_TRUE(iso[0] == iso[1]) << "isosurface";
  EXPECT_NE(s.log().find("set_threads 8"), std::string::npos);
}

TEST(ServerQuery, BadRequestsGetAStatusAndTheLinkStaysInStep) {
  qtest::TempDir dir("srvquery");
  DataServer s(qy_block_file(dir.file("tets.vtk"), 4, QY_TETS));
  const int f = ds_find_var(s.model, "f");
  const float nan = std::nanf("");
  struct Bad {
    const char *what;
    std::function<void()> ask;
  } cases[] = {
      {"a line through no part",
       [&] {
         Qy_line r = qy_line_query(s.ch, {1, 2}, {5, 5, 5}, {6, 6, 6}, 4, f);
         ASSERT_EQ(r.status, 1);
         for (float v : r.y) EXPECT_EQ(v, QY_UNDEFINED);
         EXPECT_EQ(r.stats[0], QY_UNDEFINED);
       }},
      {"a point that is no number",
       [&] { EXPECT_EQ(qy_line_query(s.ch, {1}, {nan, 0, 0}, {1, 1, 1}, 4, f).status, 0); }},
      {"zero samples", [&] { EXPECT_EQ(qy_line_query(s.ch, {1}, {0, 0, 0}, {1, 1, 1}, 0, f).status, 0); }},
      {"a variable the case lacks",
       [&] { EXPECT_EQ(qy_line_query(s.ch, {1}, {0, 0, 0}, {1, 1, 1}, 4, 999).status, 0); }},
      {"parts the server does not hold",
       [&] { EXPECT_EQ(qy_line_query(s.ch, {7, 8}, {0, 0, 0}, {1, 1, 1}, 4, f).status, 0); }},
      {"a hostile part count",
       [&] { EXPECT_EQ(qy_line_query(s.ch, std::vector<int>(6000, 1), {0, 0, 0}, {1, 1, 1}, 4, f).status, 0); }},
      {"a node that is none", [&] { EXPECT_EQ(qy_node_xyz(s.ch, 9999, 1), 0); }},
      {"an element that is none",
       [&] {
         ASSERT_EQ(ccsstr(s.ch, "element info", 12), 0);
         ASSERT_EQ(ccsint(s.ch, 0), 0);
         qy_send_parts(s.ch, {1});
         ASSERT_EQ(ccsint(s.ch, 0), 0);
         qy_send_vars(s.ch, {});
         EXPECT_EQ(qy_int(s.ch), -1);
       }},
      {"a part that is none",
       [&] {
         ASSERT_EQ(ccsstr(s.ch, "seekpart info", 13), 0);
         ASSERT_EQ(ccsint(s.ch, 55), 0);
         ASSERT_EQ(ccsint(s.ch, 0), 0);
         EXPECT_EQ(qy_int(s.ch), 0);
       }},
      {"a point outside every part",
       [&] {
         ASSERT_EQ(ccsstr(s.ch, "point get query", 15), 0);
         const float far[3] = {4, 4, 4};
         ASSERT_EQ(ccsfln(s.ch, far, 3), 0);
         for (int v : {f, 0, 1}) ASSERT_EQ(ccsint(s.ch, v), 0);
         EXPECT_EQ(qy_int(s.ch), 0);
       }},
      {"a time outside the steps",
       [&] {
         ASSERT_EQ(ccsstr(s.ch, "query elem over time", 20), 0);
         qy_send_parts(s.ch, {1});
         ASSERT_EQ(ccsint(s.ch, 1), 0);
         qy_send_times(s.ch, {50});
         for (int v : {0, f}) ASSERT_EQ(ccsint(s.ch, v), 0);
         const float zero[3] = {0, 0, 0};
         ASSERT_EQ(ccsfln(s.ch, zero, 3), 0);
         EXPECT_EQ(qy_int(s.ch), 0);
       }},
      {"a thread count out of range",
       [&] {
         ASSERT_EQ(ccsstr(s.ch, "set_threads", 11), 0);
         ASSERT_EQ(ccsint(s.ch, 33), 0);
       }},
  };
  for (const Bad &b : cases) {
    SCOPED_TRACE(b.what);
    b.ask();
    EXPECT_EQ(qy_node_xyz(s.ch, 1, 1), 1) << "the link is in step";
  }
  EXPECT_NE(s.log().find("set_threads 33 -> refused"), std::string::npos);
}
