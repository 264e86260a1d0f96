// Derived parts asked of the real stand-in server as the client asks them,
// on datasets the test writes: a closed isosurface of the distance from the
// centre on a grid and on tetrahedra, the variables on it, plane clips
// whose sides keep their volumes, every clip tool's request layout, value
// and tool changes, and requests the server must refuse while staying in
// step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "data_server.h"
#include "harness.h"
#include "server_calc_support.h"

namespace {

using qtest::DataServer;
using qtest::recv_floats;
using qtest::recv_ints;

using Field = std::function<double(double, double, double)>;

// The level set at value v is the sphere of radius v round the origin, so the expected figures can
// be worked out by hand: at 0.5 the area is 4 pi 0.25 = pi.
double dist(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }
// Linear in x, y and z, so linear interpolation along a cut edge gives the function itself up to
// rounding. That lets the tests compare an interpolated value with lin at the new node.
double lin(double x, double y, double z) { return 2 * x - 3 * y + 0.5 * z + 1; }

// The point scalars "dist" and "lin" at n^3 points lo + (i, j, k) h.
void write_fields(FILE *f, int n, double lo, double h) {
  fprintf(f, "POINT_DATA %d\n", n * n * n);
  for (auto fld : {std::make_pair("dist", dist), std::make_pair("lin", lin)}) {
    // The name written here is the one the tests look up with ds_find_var, so both must change
    // together.
    fprintf(f, "SCALARS %s float 1\nLOOKUP_TABLE default\n", fld.first);
    // i runs fastest, as VTK orders structured points and as cells_file writes its points; another
    // nesting would pair the values with the wrong points. Nine significant digits are enough to
    // read a float back unchanged.
    for (int k = 0; k < n; k++)
      for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) fprintf(f, "%.9g\n", fld.second(lo + i * h, lo + j * h, lo + k * h));
  }
}

// n^3 points over [lo, hi]^3 with the point scalars "dist" and "lin".
std::string grid_file(qtest::TempDir &dir, int n, double lo, double hi) {
  std::string path = dir.file("grid.vtk");
  FILE *f = fopen(path.c_str(), "w");
  // n points leave n - 1 gaps, so n must be at least 2: 11 points over [0, 1] give h = 0.1.
  double h = (hi - lo) / (n - 1);
  fprintf(f, "# vtk DataFile Version 3.0\ngrid\nASCII\nDATASET STRUCTURED_POINTS\n");
  fprintf(f, "DIMENSIONS %d %d %d\nORIGIN %.17g %.17g %.17g\nSPACING %.17g %.17g %.17g\n", n, n, n,
          lo, lo, lo, h, h, h);
  write_fields(f, n, lo, h);
  fclose(f);
  return path;
}

// The same points as hexahedra, or each hexahedron as six tetrahedra.
std::string cells_file(qtest::TempDir &dir, int n, double lo, double hi, bool tets) {
  // The two kinds have names of their own, also apart from grid_file's, so one directory can hold
  // them side by side.
  std::string path = dir.file(tets ? "tets.vtk" : "hexes.vtk");
  FILE *f = fopen(path.c_str(), "w");
  double h = (hi - lo) / (n - 1);
  fprintf(f, "# vtk DataFile Version 3.0\ncells\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS %d double\n",
          n * n * n);
  for (int k = 0; k < n; k++)
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++) fprintf(f, "%.17g %.17g %.17g\n", lo + i * h, lo + j * h, lo + k * h);
  std::vector<std::vector<int>> cells;
  // The index of a point in the order written above, i fastest. With n = 11, at(1, 2, 3) = 1 + 11
  // * (2 + 33) = 386.
  auto at = [n](int i, int j, int k) { return i + n * (j + n * k); };
  for (int k = 0; k + 1 < n; k++)
    for (int j = 0; j + 1 < n; j++)
      for (int i = 0; i + 1 < n; i++) {
        // The VTK hexahedron order: round the lower face, then round the upper face with c[4]
        // above c[0].
        int c[8] = {at(i, j, k),     at(i + 1, j, k),     at(i + 1, j + 1, k),     at(i, j + 1, k),
                    at(i, j, k + 1), at(i + 1, j, k + 1), at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)};
        if (!tets) {
          cells.push_back(std::vector<int>(c, c + 8));
          continue;
        }
        // The six tetrahedra share the diagonal from corner 0 to corner 6. Opposite faces are
        // split along matching diagonals (0-2 below, 4-6 above), so neighbouring cells agree on
        // the triangles between them. Without that the mesh would have cracks and an isosurface
        // through it would not close.
        static const int T[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                    {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
        for (auto &t : T) cells.push_back({c[t[0]], c[t[1]], c[t[2]], c[t[3]]});
      }
  const int per = tets ? 4 : 8;
  // The second number counts the integers that follow: for each cell its corner count and its
  // corners. With n = 11 the hexahedra give 1000 cells and 9000 integers.
  fprintf(f, "CELLS %zu %zu\n", cells.size(), cells.size() * (per + 1));
  for (auto &c : cells) {
    fprintf(f, "%d", per);
    for (int v : c) fprintf(f, " %d", v);
    fprintf(f, "\n");
  }
  fprintf(f, "CELL_TYPES %zu\n", cells.size());
  // The VTK cell types: 10 is a tetrahedron, 12 a hexahedron.
  for (size_t e = 0; e < cells.size(); e++) fprintf(f, "%d\n", tets ? 10 : 12);
  write_fields(f, n, lo, h);
  fclose(f);
  return path;
}

// A part's geometry as "loadp_many" sends it.
struct Geom {
  // The status starts at -1, so a reply that was not read does not pass for a good one.
  int status = -1, nodes = 0, elems = 0;
  std::vector<float> x, y, z;
  // Element e has the nodes conn[off[e]] up to, but not including, conn[off[e + 1]]. When
  // connectivity was sent, off holds elems + 1 entries, so the last element needs no special case.
  std::vector<int> off, conn;  // 0-based nodes
};

// Asks for one part only, though the request takes lists: the count 1 goes first and each per-part
// value follows as an array of length one. The replies must be read in exactly this order, as
// whatever is left unread would be taken for the answer to the next request.
Geom load_geometry(int ch, int number, int rep) {
  Geom g;
  int disp = -1;
  float zero = 0;
  EXPECT_EQ(ccsstr(ch, "loadp_many", 10), 0);
  EXPECT_EQ(ccsint(ch, 1), 0);
  EXPECT_EQ(ccsinn(ch, &number, 1), 0);
  EXPECT_EQ(ccsinn(ch, &rep, 1), 0);
  EXPECT_EQ(ccsinn(ch, &disp, 1), 0);
  EXPECT_EQ(ccsfln(ch, &zero, 1), 0);
  EXPECT_EQ(ccsfln(ch, &zero, 1), 0);
  std::vector<int> h[6];
  // Six replies of one integer each come first. Status, nodes, elements and connectivity length
  // are at 0, 2, 3 and 4; the other two are read only to stay in step.
  for (auto &v : h) v = recv_ints(ch, 1);
  g.status = h[0][0];
  g.nodes = h[2][0];
  g.elems = h[3][0];
  // Nothing more is read for a refused or empty part, so the caller gets empty arrays and must not
  // index them.
  if (g.status != 0 || g.nodes == 0) return g;
  g.x = recv_floats(ch, g.nodes);
  g.y = recv_floats(ch, g.nodes);
  g.z = recv_floats(ch, g.nodes);
  int flag = -1;
  EXPECT_EQ(ccrint(ch, 1, &flag), 0);
  // The offsets and connectivity are read only when the flag is 1, and a second flag comes after
  // them.
  if (flag == 1) {
    g.off = recv_ints(ch, g.elems);
    g.conn = recv_ints(ch, h[4][0]);
    // Nodes are numbered from 1 on the link; the offsets already count from 0 and stay as they
    // are.
    for (int &v : g.conn) v -= 1;
    // The closing entry that makes off[e + 1] valid for the last element.
    g.off.push_back((int)g.conn.size());
    EXPECT_EQ(ccrint(ch, 1, &flag), 0);
  }
  return g;
}

// "part info one": the status, and the name when it is not -1.
int part_info_one(int ch, int number, std::string *name = nullptr) {
  int status = 0, len = 0;
  char buf[128] = {0};
  EXPECT_EQ(ccsstr(ch, "part info one", 13), 0);
  EXPECT_EQ(ccsint(ch, number), 0);
  EXPECT_EQ(ccrint(ch, 1, &status), 0);
  // A name follows the status unless it is -1; reading one then would wait for data that does not
  // come.
  if (status != -1) {
    EXPECT_EQ(ccrstr(ch, 1, buf, 127, &len), 0);
    if (name) *name = std::string(buf, len);
  }
  return status;
}

// A part's node values of a scalar in the full representation.
std::vector<float> node_values(int ch, int number, int var, int count) {
  // The same representation the tests pass to load_geometry when they compare values, so value k
  // belongs to node k of that geometry.
  int rep = 3;
  EXPECT_EQ(ccsstr(ch, "load scalar parts", 17), 0);
  EXPECT_EQ(ccsint(ch, 1), 0);
  EXPECT_EQ(ccsinn(ch, &number, 1), 0);
  EXPECT_EQ(ccsinn(ch, &rep, 1), 0);
  EXPECT_EQ(ccsint(ch, var), 0);
  std::vector<int> a[5];
  for (auto &v : a) v = recv_ints(ch, 1);
  int unused = 0;
  EXPECT_EQ(ccrint(ch, 1, &unused), 0);
  // A wrong status or count is reported here, but the function goes on; it returns an empty vector
  // when there are no values to read.
  EXPECT_EQ(a[0][0], 0);
  EXPECT_EQ(a[2][0], count);
  if (a[0][0] != 0 || a[2][0] == 0) return {};
  return recv_floats(ch, a[2][0]);
}

// A request of one int answered by one int.
int ask(int ch, const char *request, int value) {
  // Starts at -2, which differs from the 0 and -1 the tests expect, so a reply that never came is
  // not mistaken for one of them.
  int reply = -2;
  EXPECT_EQ(ccsstr(ch, request, 0), 0);
  EXPECT_EQ(ccsint(ch, value), 0);
  EXPECT_EQ(ccrint(ch, 1, &reply), 0);
  return reply;
}

// A 4 x 4 matrix that leaves the coordinates as they are.
const float Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Sends one request and reads nothing back. In the tests type 0 goes with a scalar variable and
// type 1 asks for a vector. The ASSERT macros leave only this helper, not the calling test, so a
// failed send lets the test run on.
void send_isosurf(int ch, int type, int var, const float dir[3], float value,
                  const std::vector<int> &parents, int number) {
  ASSERT_EQ(ccsstr(ch, "isosurf", 7), 0);
  ASSERT_EQ(ccsint(ch, type), 0);
  ASSERT_EQ(ccsint(ch, var), 0);
  for (int k = 0; k < 3; k++) ASSERT_EQ(ccsflt(ch, dir[k]), 0);
  ASSERT_EQ(ccsflt(ch, value), 0);
  ASSERT_EQ(ccsint(ch, 0), 0);
  ASSERT_EQ(ccsfln(ch, Identity, 16), 0);
  ASSERT_EQ(ccsint(ch, (int)parents.size()), 0);
  ASSERT_EQ(ccsinn(ch, parents.data(), (int)parents.size()), 0);
  ASSERT_EQ(ccsint(ch, number), 0);
}

// A clip request: code, I2..I4, three triples, the extras as given by fill,
// domain, parents and new numbers.
struct Clip {
  // The codes used here are 0 plane, 1 grid, 2 line, 3 cylinder, 4 cone, 5 sphere, 6 revolution, 8
  // quadric and 15 box. The meaning of i2 to i4 changes with the tool: i2 bounds a plane, i3 is
  // the number of points on a line or in a revolution's profile.
  int code = 0, i2 = 0, i3 = 0, i4 = 0;
  float p[3][3] = {};
  // Writes what a tool sends beyond the three triples. The default sends nothing, which suits the
  // plane, line and grid.
  std::function<void(int)> extras = [](int) {};
};

// A plane through three corners, P1 to P2 to P3.
Clip plane_tool(std::vector<float> corners) {
  Clip c;
  // Reads nine floats whatever the vector's size, so the caller must give three full corners.
  std::copy(corners.begin(), corners.begin() + 9, &c.p[0][0]);
  return c;
}

// Domain 1 makes the intersect, 3 the inside and 4 the outside. No reply is read. The extras must
// go out between the triples and the domain and match the tool's code exactly, or the integers
// after them are read as part of the tool.
void send_clip(int ch, const Clip &c, int domain, const std::vector<int> &parents,
               const std::vector<int> &numbers) {
  ASSERT_EQ(ccsstr(ch, "clip", 4), 0);
  for (int v : {c.code, c.i2, c.i3, c.i4}) ASSERT_EQ(ccsint(ch, v), 0);
  for (auto &pt : c.p) ASSERT_EQ(ccsfln(ch, pt, 3), 0);
  c.extras(ch);
  ASSERT_EQ(ccsint(ch, domain), 0);
  ASSERT_EQ(ccsint(ch, (int)parents.size()), 0);
  ASSERT_EQ(ccsinn(ch, parents.data(), (int)parents.size()), 0);
  ASSERT_EQ(ccsint(ch, (int)numbers.size()), 0);
  ASSERT_EQ(ccsinn(ch, numbers.data(), (int)numbers.size()), 0);
}

double tri_area(const Geom &g, int a, int b, int c) {
  double u[3] = {g.x[b] - g.x[a], g.y[b] - g.y[a], g.z[b] - g.z[a]};
  double w[3] = {g.x[c] - g.x[a], g.y[c] - g.y[a], g.z[c] - g.z[a]};
  // The cross product of the two sides; half its length is the area, which is therefore never
  // negative whichever way the triangle turns.
  double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// Area, Euler characteristic and the count of edges not in exactly two
// triangles of a triangle surface.
void surface_shape(const Geom &g, double *area, long *euler, int *open_edges) {
  // Each edge is keyed with its smaller node first, so the two triangles that run along it in
  // opposite directions count for the same entry.
  std::map<std::pair<int, int>, int> edges;
  std::set<int> used;
  *area = 0;
  for (int e = 0; e < g.elems; e++) {
    // An element that is not a triangle ends the function before euler and open_edges are set, so
    // callers give them values first.
    ASSERT_EQ(g.off[e + 1] - g.off[e], 3);
    const int *t = &g.conn[g.off[e]];
    for (int k = 0; k < 3; k++) {
      edges[{std::min(t[k], t[(k + 1) % 3]), std::max(t[k], t[(k + 1) % 3])}]++;
      // Only nodes that some triangle uses count as vertices; a stray node would otherwise shift
      // the Euler characteristic.
      used.insert(t[k]);
    }
    *area += tri_area(g, t[0], t[1], t[2]);
  }
  *open_edges = 0;
  // In a closed surface each edge has two triangles. One counts as open, and so does an edge
  // shared by three or more. With V - E + F a tetrahedron's surface gives 4 - 6 + 4 = 2, as any
  // sphere-like surface does.
  for (auto &kv : edges) *open_edges += kv.second != 2;
  *euler = (long)used.size() - (long)edges.size() + g.elems;
}

// Volume enclosed by border faces (outward), by the divergence theorem.
double enclosed(const Geom &g) {
  // Adds up six times the signed volume of the tetrahedra from the origin to each triangle. For
  // the unit cube the faces through the origin give 0 and the six triangles of the other three
  // give 1 each, so the result is 6 / 6 = 1. A face turned inward would subtract.
  double v = 0;
  for (int e = 0; e < g.elems; e++) {
    const int *c = &g.conn[g.off[e]];
    int n = g.off[e + 1] - g.off[e];
    // Splits a face into triangles from its first corner, so quads and larger convex faces work
    // too.
    for (int k = 1; k + 1 < n; k++) {
      int a = c[0], b = c[k], d = c[k + 1];
      v += g.x[a] * (g.y[b] * g.z[d] - g.z[b] * g.y[d]) - g.y[a] * (g.x[b] * g.z[d] - g.z[b] * g.x[d]) +
           g.z[a] * (g.x[b] * g.y[d] - g.y[b] * g.x[d]);
    }
  }
  return v / 6.0;
}

}  // namespace

// "toggle raw isos" 1 gives every triangle of an isosurface its own three
// nodes; 0 shares them again. The surface keeps its shape either way.
TEST(ServerDerived, RawIsosurfacesShareNoNodes) {
  qtest::TempDir dir("derived");
  DataServer s(grid_file(dir, 12, -1, 1));
  const int d = ds_find_var(s.model, "dist");
  ASSERT_GE(d, 0);
  const float none[3] = {0, 0, 0};
  double areas[2] = {0, 0};
  // Raw goes first, which leaves the server sharing nodes again at the end. Each pass makes a new
  // part, 42 and then 41, so the setting is in force when its surface is made.
  for (int raw : {1, 0}) {
    SCOPED_TRACE(raw);
    ASSERT_EQ(ccsstr(s.ch, "toggle raw isos", 0), 0);
    ASSERT_EQ(ccsint(s.ch, raw), 0);
    send_isosurf(s.ch, 0, d, none, 0.5f, {1}, 41 + raw);
    std::string name;
    ASSERT_EQ(part_info_one(s.ch, 41 + raw, &name), 0);
    Geom g = load_geometry(s.ch, 41 + raw, 3);
    ASSERT_EQ(g.status, 0);
    ASSERT_GT(g.elems, 0);
    // In a closed triangle surface E = 3F / 2, so V = F / 2 + 2 and 2V = F + 4, well under 3F.
    // Surfaces that merely kept some nodes apart would not meet the equality of the raw case.
    if (raw)
      EXPECT_EQ(g.nodes, 3 * g.elems);
    else
      EXPECT_LT(2 * g.nodes, 3 * g.elems);  // a closed triangle surface: about half
    long euler = 0;
    int open = 0;
    // Only the area is compared afterwards: with no shared nodes each raw triangle has three edges
    // to itself, so the open count and Euler number say nothing there.
    surface_shape(g, &areas[raw], &euler, &open);
  }
  EXPECT_NEAR(areas[1], areas[0], 1e-4 * areas[0]);
  EXPECT_NE(s.log().find("toggle raw isos 1"), std::string::npos) << s.log();
}

TEST(ServerDerived, IsosurfaceIsClosedAndCarriesTheVariables) {
  qtest::TempDir dir("derived");
  // Both files are written before the first server starts; the same checks then run on a
  // structured grid and on tetrahedra.
  struct Case {
    const char *mesh;
    std::string path;
  } cases[] = {{"grid", grid_file(dir, 40, -1, 1)}, {"tetrahedra", cells_file(dir, 40, -1, 1, true)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mesh);
    // A fresh server for each mesh, so part number 41 can be used again.
    DataServer s(c.path);
    const int d = ds_find_var(s.model, "dist"), l = ds_find_var(s.model, "lin");
    ASSERT_GE(d, 0);
    ASSERT_GE(l, 0);
    const float none[3] = {0, 0, 0};
    send_isosurf(s.ch, 0, d, none, 0.5f, {1}, 41);
    std::string name;
    ASSERT_EQ(part_info_one(s.ch, 41, &name), 0);
    EXPECT_FALSE(name.empty());
    Geom g = load_geometry(s.ch, 41, 3);
    ASSERT_EQ(g.status, 0);
    double area = 0;
    long euler = 0;
    int open = 0;
    surface_shape(g, &area, &euler, &open);
    // No open edges together with an Euler characteristic of 2 mean one closed surface without
    // holes or handles. The area is allowed one per cent because flat triangles fall slightly
    // short of the sphere.
    EXPECT_EQ(open, 0);
    EXPECT_EQ(euler, 2);
    EXPECT_NEAR(area, M_PI, 0.01 * M_PI);
    // The extents the server gives are those of the nodes it sent.
    ASSERT_EQ(ccsstr(s.ch, "minm", 4), 0);
    ASSERT_EQ(ccsint(s.ch, 41), 0);
    int status = -1, nodes = -1;
    float e[6];
    ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
    ASSERT_EQ(ccrint(s.ch, 1, &nodes), 0);
    for (float &v : e) ASSERT_EQ(ccrflt(s.ch, 1, &v), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nodes, g.nodes);
    // Compared exactly, since both sides come from the same floats. The positions checked are the
    // largest x at 1 and the smallest z at 4.
    EXPECT_EQ(e[1], *std::max_element(g.x.begin(), g.x.end()));
    EXPECT_EQ(e[4], *std::min_element(g.z.begin(), g.z.end()));
    // The linear variable at the new nodes is the function there.
    std::vector<float> v = node_values(s.ch, 41, l, g.nodes);
    ASSERT_EQ((int)v.size(), g.nodes);
    for (int k = 0; k < g.nodes; k++) EXPECT_NEAR(v[k], lin(g.x[k], g.y[k], g.z[k]), 1e-5) << k;
    // A new value moves the surface: the sphere of radius 0.3.
    ASSERT_EQ(ccsstr(s.ch, "change iso value", 16), 0);
    ASSERT_EQ(ccsflt(s.ch, 0.3f), 0);
    ASSERT_EQ(ccsint(s.ch, 41), 0);
    ASSERT_EQ(ccsint(s.ch, 1), 0);
    // The same part number is loaded again: the change moves the part in place and needs no new
    // one. The area should now be 4 pi 0.09, about 1.131.
    g = load_geometry(s.ch, 41, 3);
    surface_shape(g, &area, &euler, &open);
    EXPECT_EQ(open, 0);
    EXPECT_NEAR(area, 4 * M_PI * 0.09, 0.02 * 4 * M_PI * 0.09);
  }
}

TEST(ServerDerived, PlaneClipSidesKeepTheirVolumes) {
  qtest::TempDir dir("derived");
  DataServer s(cells_file(dir, 11, 0, 1, false));
  // The plane z = 0.437: inside below it, away from (P2 - P1) x (P3 - P1),
  // outside above; the intersect is the unit square there.
  Clip plane = plane_tool({0, 0, 0.437f, 1, 0, 0.437f, 0, 1, 0.437f});
  // The same plane in three domains of the same parent: inside, outside and intersect.
  send_clip(s.ch, plane, 3, {1}, {51});
  send_clip(s.ch, plane, 4, {1}, {52});
  send_clip(s.ch, plane, 1, {1}, {53});
  // Representation 0 gives the border faces, which enclosed needs to be closed and turned outward.
  // With nodes a tenth apart, 0.437 lies between two layers, so the plane cuts through cells and
  // does not just select them.
  Geom in = load_geometry(s.ch, 51, 0), out = load_geometry(s.ch, 52, 0);
  EXPECT_NEAR(enclosed(in), 0.437, 1e-6);
  EXPECT_NEAR(enclosed(out), 0.563, 1e-6);
  EXPECT_EQ(part_info_one(s.ch, 51), 0);
  std::string name;
  EXPECT_EQ(part_info_one(s.ch, 53, &name), 0);
  Geom cut = load_geometry(s.ch, 53, 3);
  double area = 0;
  // Takes the first three nodes of each element, so the area is right only if the intersect comes
  // as triangles.
  for (int e = 0; e < cut.elems; e++) {
    const int *t = &cut.conn[cut.off[e]];
    area += tri_area(cut, t[0], t[1], t[2]);
  }
  EXPECT_NEAR(area, 1.0, 1e-5);
  for (float z : cut.z) EXPECT_NEAR(z, 0.437f, 1e-6);
  // The plane moved to z = 0.25 by its new corners.
  ASSERT_EQ(ccsstr(s.ch, "change clip coords", 18), 0);
  float moved[3][3] = {{0, 0, 0.25f}, {1, 0, 0.25f}, {0, 1, 0.25f}};
  for (auto &p : moved) ASSERT_EQ(ccsfln(s.ch, p, 3), 0);
  // One more float belongs to the request after the three corners, even for a plane.
  ASSERT_EQ(ccsflt(s.ch, 0.0f), 0);
  ASSERT_EQ(ccsint(s.ch, 51), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  // Still the inside, so the volume is now that below z = 0.25: the part keeps its domain when the
  // tool moves.
  EXPECT_NEAR(enclosed(load_geometry(s.ch, 51, 0)), 0.25, 1e-6);
}

TEST(ServerDerived, EveryToolKindIsReadAndCutsTheCube) {
  qtest::TempDir dir("derived");
  DataServer s(cells_file(dir, 11, 0, 1, false));
  // Sends a single float, for tools with one radius or angle; array below sends the whole vector
  // as one block. The two are different calls on the link and must match the tool's layout.
  auto floats = [](std::vector<float> v) {
    return [v](int ch) { ASSERT_EQ(ccsflt(ch, v[0]), 0); };
  };
  auto array = [](std::vector<float> v) {
    return [v](int ch) { ASSERT_EQ(ccsfln(ch, v.data(), (int)v.size()), 0); };
  };
  struct Case {
    const char *tool;
    Clip clip;
    double inside;  // the inside's volume within the unit cube; < 0: less than -inside
  };
  std::vector<Case> cases;
  // Spreads nine numbers over the three triples: k = 5 goes to p[1][2]. A negative inside marks a
  // curved tool whose exact volume is only an upper bound.
  auto add = [&](const char *tool, int code, std::vector<float> p, std::function<void(int)> extras,
                 double inside, int i3 = 0) {
    Case c{tool, {}, inside};
    c.clip.code = code;
    c.clip.i3 = i3;
    for (int k = 0; k < 9; k++) c.clip.p[k / 3][k % 3] = p[k];
    c.clip.extras = extras;
    cases.push_back(c);
  };
  // Radius 0.3 round the vertical axis through the cube's middle, height 1: pi 0.09, about 0.283.
  add("cylinder", 3, {0.5f, 0.5f, 0, 0, 0, 1, 0.8f, 0.5f, 0}, floats({0.3f}), -M_PI * 0.09);
  // The apex is on the floor and 20 degrees is the angle from axis to side. At height 1 the radius
  // is tan 20 = 0.364, which stays within the cube, so the volume is pi 0.364^2 / 3, about 0.139.
  add("cone", 4, {0.5f, 0.5f, 0, 0, 0, 1, 0, 0, 0}, floats({20}), -M_PI * std::pow(std::tan(20 * M_PI / 180), 2) / 3);
  // Radius 0.4 round the centre fits within the cube, so the whole ball counts, about 0.268.
  add("sphere", 5, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.5f, 0.5f, 0.9f}, floats({0.4f}), -4 * M_PI * 0.064 / 3);
  // A profile of two points, at 0.2 and 0.8 along the axis with radius 0.3 at both: a cylinder of
  // height 0.6. The arrays have ten places whatever the number used, and the 2 passed as i3 says
  // how many count.
  std::vector<float> dist = {0.2f, 0.8f, 0, 0, 0, 0, 0, 0, 0, 0}, radii = {0.3f, 0.3f, 0, 0, 0, 0, 0, 0, 0, 0};
  add("revolution", 6, {0.5f, 0.5f, 0, 0, 0, 1, 0, 0, 0},
      [=](int ch) {
        ASSERT_EQ(ccsfln(ch, dist.data(), 10), 0);
        ASSERT_EQ(ccsfln(ch, radii.data(), 10), 0);
        ASSERT_EQ(ccsint(ch, 0), 0);
      },
      -M_PI * 0.09 * 0.6, 2);
  // x + y <= 1: half the cube.
  add("quadric", 8, {0, 0, 0, 0, 0, 0, 0, 0, 0}, array({0, 0, 0, 0, 0, 0, 1, 1, 0, 1}), 0.5);
  // Sides between the cells' faces, the lower z side unbounded.
  add("box", 15, {0.13f, 0.2f, 0, 0.71f, 0.5f, 0.45f, 0, 0, 0},
      [](int ch) {
        // The box runs from 0.13 to 0.71 in x, 0.2 to 0.5 in y and up to 0.45 in z. The third flag
        // opens the lower z side, so the cube's floor closes the volume and the box's own surface
        // has no bottom face.
        float inf[6] = {0, 0, 1, 0, 0, 0};
        ASSERT_EQ(ccsint(ch, 1), 0);
        ASSERT_EQ(ccsfln(ch, inf, 6), 0);
      },
      0.58 * 0.3 * 0.45);
  int number = 60;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tool);
    // The number is raised before each send, so six tools take 61 to 72 and the box surface below
    // gets 73.
    send_clip(s.ch, c.clip, 3, {1}, {++number});
    const int in = number;
    send_clip(s.ch, c.clip, 4, {1}, {++number});
    const int out = number;
    ASSERT_EQ(part_info_one(s.ch, in), 0);
    double vin = enclosed(load_geometry(s.ch, in, 0)), vout = enclosed(load_geometry(s.ch, out, 0));
    if (c.inside > 0) {
      EXPECT_NEAR(vin, c.inside, 1e-6);
    } else {
      // Curved: chords inside the surface, a few per cent short at this
      // cell size (most where a profile meets its caps).
      EXPECT_LT(vin, -c.inside);
      EXPECT_GT(vin, -0.93 * c.inside);
    }
    // Holds for curved tools as well: both sides are cut by the same chords, so what the inside
    // loses the outside gains.
    EXPECT_NEAR(vin + vout, 1.0, 1e-6);
  }
  // The box's surface within the cube: its four upright sides down to the
  // cube's floor and its top.
  send_clip(s.ch, cases.back().clip, 1, {1}, {++number});
  Geom box = load_geometry(s.ch, number, 3);
  // Fans each element from its first corner, as the box's faces may have more than three corners.
  // The sum expected is 0.27 + 0.522 + 0.174 = 0.966.
  double area = 0;
  for (int e = 0; e < box.elems; e++)
    for (int k = box.off[e] + 1; k + 1 < box.off[e + 1]; k++)
      area += tri_area(box, box.conn[box.off[e]], box.conn[k], box.conn[k + 1]);
  EXPECT_NEAR(area, 2 * 0.3 * 0.45 + 2 * 0.58 * 0.45 + 0.58 * 0.3, 1e-5);
  std::string log = s.log();
  EXPECT_NE(log.find("clip code 15 domain 3"), std::string::npos) << log;
}

TEST(ServerDerived, BoundedPlaneKeepsItsRectangle) {
  qtest::TempDir dir("derived");
  DataServer s(cells_file(dir, 11, 0, 1, false));
  // The rectangle 0.2..0.6 x 0.3..1.4 at z = 0.437, half of it beyond the
  // cube, its corners given in turn; unbounded, the whole cube's section.
  Clip plane = plane_tool({0.2f, 0.3f, 0.437f, 0.6f, 0.3f, 0.437f, 0.6f, 1.4f, 0.437f});
  for (int finite : {1, 0}) {
    SCOPED_TRACE(finite);
    // 1 keeps the plane to the rectangle of its corners; 0 lets it run on without end. The parts
    // are 51 and 50.
    plane.i2 = finite;
    send_clip(s.ch, plane, 1, {1}, {50 + finite});
    Geom g = load_geometry(s.ch, 50 + finite, 3);
    double area = 0;
    for (int e = 0; e < g.elems; e++)
      for (int k = g.off[e] + 1; k + 1 < g.off[e + 1]; k++)
        area += tri_area(g, g.conn[g.off[e]], g.conn[k], g.conn[k + 1]);
    // The rectangle reaches y = 1.4 but the cube ends at 1, so 0.4 by 0.7 = 0.28 is left.
    // Unbounded, the section is the unit square.
    EXPECT_NEAR(area, finite ? 0.4 * 0.7 : 1.0, 1e-5);
    for (int k = 0; k < g.nodes; k++) {
      EXPECT_NEAR(g.z[k], 0.437f, 1e-6);
      if (finite) {
        EXPECT_GE(g.x[k], 0.2f - 1e-6f);
      }
    }
  }
}

TEST(ServerDerived, BadRequestsMakeEmptyPartsAndKeepTheLinkInStep) {
  qtest::TempDir dir("derived");
  DataServer s(grid_file(dir, 9, -1, 1));
  const int d = ds_find_var(s.model, "dist");
  const float none[3] = {0, 0, 0};
  // The triples stay zero and the radius sent is zero too, so the message is complete and only its
  // content is bad.
  Clip flat_sphere;
  flat_sphere.code = 5;
  flat_sphere.extras = [](int ch) { ASSERT_EQ(ccsflt(ch, 0.0f), 0); };
  Clip line_plane;
  // The corners (0, 0, 0), (1, 0, 0) and (2, 0, 0) lie on one line, so their cross product is zero
  // and the plane has no normal.
  line_plane.p[1][0] = 1;
  line_plane.p[2][0] = 2;
  // Each request is well formed in length and wrong in one respect. The value 9 is beyond the
  // largest distance on the grid, sqrt 3 or about 1.73, and part 77 was never made.
  struct Case {
    const char *what;
    std::function<void(int number)> send;
  } cases[] = {
      {"variable the case lacks", [&](int n) { send_isosurf(s.ch, 0, 99, none, 0.5f, {1}, n); }},
      {"scalar asked as a vector", [&](int n) { send_isosurf(s.ch, 1, d, none, 0.5f, {1}, n); }},
      {"parent not held", [&](int n) { send_isosurf(s.ch, 0, d, none, 0.5f, {77}, n); }},
      {"value outside the range", [&](int n) { send_isosurf(s.ch, 0, d, none, 9.0f, {1}, n); }},
      {"sphere of radius zero", [&](int n) { send_clip(s.ch, flat_sphere, 1, {1}, {n}); }},
      {"plane corners in a line", [&](int n) { send_clip(s.ch, line_plane, 3, {1}, {n}); }},
      {"two numbers for one intersect", [&](int n) { send_clip(s.ch, Clip(), 1, {1}, {n, n + 100}); }},
      {"domain unknown", [&](int n) { send_clip(s.ch, Clip(), 7, {1}, {n}); }},
  };
  // The cases get 81 onwards. The log check for part 81 below depends on this start and on the
  // missing variable being the first case.
  int number = 80;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.send(++number);
    // Checks two things at once: the part is empty, and the server read the bad request to its
    // end, for otherwise this question would not be answered as expected.
    EXPECT_EQ(part_info_one(s.ch, number), -1);
  }
  // Changes of parts that were never made are ignored; the next request is
  // answered.
  ASSERT_EQ(ccsstr(s.ch, "change iso value", 16), 0);
  ASSERT_EQ(ccsflt(s.ch, 0.2f), 0);
  ASSERT_EQ(ccsint(s.ch, 999), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  float p[3] = {0, 0, 0};
  ASSERT_EQ(ccsstr(s.ch, "change clip coords", 18), 0);
  for (int k = 0; k < 3; k++) ASSERT_EQ(ccsfln(s.ch, p, 3), 0);
  ASSERT_EQ(ccsflt(s.ch, 0.0f), 0);
  ASSERT_EQ(ccsint(s.ch, 998), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  EXPECT_EQ(part_info_one(s.ch, 999), -1);
  // A good request after the bad ones, to show that the server still makes parts.
  send_isosurf(s.ch, 0, d, none, 0.5f, {1}, 90);
  EXPECT_EQ(part_info_one(s.ch, 90), 0);
  std::string log = s.log();
  // The log must give the reason for each of these refusals, since the client sees only -1.
  EXPECT_NE(log.find("derived part 81: no variable"), std::string::npos) << log;
  EXPECT_NE(log.find("not of the type asked"), std::string::npos) << log;
  EXPECT_NE(log.find("part 77 not held"), std::string::npos) << log;
  EXPECT_NE(log.find("radius not above zero"), std::string::npos) << log;
  EXPECT_NE(log.find("change iso value 999 -> refused"), std::string::npos) << log;
}

namespace {

// A fast reply ("clipfast", "sweepfast" after their status; "isofast_l"):
// the surface and the values of the scalar asked.
struct Fast {
  // Unlike Geom, conn keeps the numbering from 1 that the link uses and has no offsets; callers
  // subtract 1 before they index.
  int nodes = 0, elems = 0, len = 0;
  std::vector<float> x, y, z, scalar;
  std::vector<int> conn;
};

// Reads the part of the reply after any status, so the caller must have read that first. Pass
// scalar only when a variable was asked for, or the read waits for values that are not sent.
Fast recv_fast(int ch, bool scalar) {
  Fast f;
  std::vector<int> c = recv_ints(ch, 3);
  f.nodes = c[0], f.elems = c[1], f.len = c[2];
  // With no elements nothing follows the three counts, so reading must stop here.
  if (f.elems == 0) return f;
  std::vector<float> rows(3 * (size_t)f.nodes);
  // One block with a row each for x, y and z; ccrfl2 fills it through the three row pointers.
  float *r[3] = {rows.data(), rows.data() + f.nodes, rows.data() + 2 * f.nodes};
  EXPECT_EQ(ccrfl2(ch, 1, r, 3, f.nodes), 0);
  f.x.assign(r[0], r[0] + f.nodes);
  f.y.assign(r[1], r[1] + f.nodes);
  f.z.assign(r[2], r[2] + f.nodes);
  f.conn = recv_ints(ch, f.len);
  int status = -1;
  EXPECT_EQ(ccrint(ch, 1, &status), 0);
  EXPECT_EQ(status, 0);
  if (scalar) {
    // At least one place, so the buffer exists even without nodes. The vector is then cut to the
    // number of values received, which callers can compare with the nodes.
    std::vector<float> v(std::max(f.nodes, 1));
    int n = 0;
    EXPECT_EQ(ccrnscl(ch, 1, v.data(), f.nodes, &n), 0);
    v.resize(n);
    f.scalar = v;
  }
  return f;
}

// Serves two layouts. With a parent the order is parent, number, 1 and then the range; a negative
// parent leaves the parent out and puts the number after the range. The range has first and last
// index for I, J and K, from 0, and then the three steps.
void send_sweep(int ch, const char *request, int parent, int number, std::vector<int> range0) {
  ASSERT_EQ(ccsstr(ch, request, 0), 0);
  if (parent >= 0) {
    ASSERT_EQ(ccsint(ch, parent), 0);
    ASSERT_EQ(ccsint(ch, number), 0);
    ASSERT_EQ(ccsint(ch, 1), 0);
  }
  for (int v : range0) ASSERT_EQ(ccsint(ch, v), 0);
  if (parent < 0) {
    ASSERT_EQ(ccsint(ch, number), 0);
    ASSERT_EQ(ccsint(ch, 1), 0);
  }
}

}  // namespace

TEST(ServerDerived, SweepsFollowTheirLayer) {
  qtest::TempDir dir("derived");
  DataServer s(grid_file(dir, 9, -1, 1));
  const Ds_part_rec &grid = s.model.parts[0];
  const int l = ds_find_var(s.model, "lin");
  // The layer I = 3 (0-based 2), whole in J and K.
  send_sweep(s.ch, "ijk_sweep_make", 1, 70, {2, 2, 0, 8, 0, 8, 1, 1, 1});
  int status = -1;
  // Making a sweep is answered with a status that must be read; no reply is read after "change ijk
  // coord".
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(part_info_one(s.ch, 70), 0);
  // The first pass checks the layer as made, the second the same part moved to another layer.
  for (int layer : {2, 6}) {
    SCOPED_TRACE(layer);
    if (layer != 2) send_sweep(s.ch, "change ijk coord", -1, 70, {layer, layer, 0, 8, 0, 8, 1, 1, 1});
    Geom g = load_geometry(s.ch, 70, 3);
    // A layer of a 9^3 grid: 9 x 9 = 81 nodes and 8 x 8 = 64 quads.
    ASSERT_EQ(g.nodes, 81);
    EXPECT_EQ(g.elems, 64);
    // i runs fastest, so the first nine nodes of the grid are the row j = k = 0 and x[layer] is
    // the x of the whole layer. No interpolation takes place, so the match is exact.
    for (float x : g.x) EXPECT_EQ(x, grid.x[layer]);
    std::vector<float> v = node_values(s.ch, 70, l, 81);
    for (int k = 0; k < (int)v.size(); k++) EXPECT_NEAR(v[k], lin(g.x[k], g.y[k], g.z[k]), 1e-5);
  }
  // Beyond the block: refused, the part empty.
  send_sweep(s.ch, "ijk_sweep_make", 1, 71, {2, 2, 0, 20, 0, 8, 1, 1, 1});
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(part_info_one(s.ch, 71), -1);
  // The fast layer: J and K every second node, with the scalar.
  int a[11] = {1, 70, 4, 4, 0, 8, 0, 8, 1, 2, 2};
  ASSERT_EQ(ccsstr(s.ch, "sweepfast", 9), 0);
  ASSERT_EQ(ccsinn(s.ch, a, 11), 0);
  ASSERT_EQ(ccsint(s.ch, l), 0);
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  ASSERT_EQ(status, 0);
  Fast f = recv_fast(s.ch, true);
  EXPECT_EQ(f.nodes, 25);
  EXPECT_EQ(f.elems, 16);
  EXPECT_EQ(f.len, 64);
  for (int k = 0; k < f.nodes; k++) {
    EXPECT_EQ(f.x[k], grid.x[4]);
    EXPECT_NEAR(f.scalar[k], lin(f.x[k], f.y[k], f.z[k]), 1e-5);
  }
  for (int v : f.conn) {
    EXPECT_GE(v, 1);
    EXPECT_LE(v, f.nodes);
  }
  // Ten values in place of eleven: refused with its status alone.
  ASSERT_EQ(ccsstr(s.ch, "sweepfast", 9), 0);
  ASSERT_EQ(ccsinn(s.ch, a, 10), 0);
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  // The two variable numbers are sent here too: the server takes them off the link before it
  // refuses, as the answer for part 70 below shows.
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(part_info_one(s.ch, 70), 0);
}

TEST(ServerDerived, FastSurfacesMatchTheMadeParts) {
  qtest::TempDir dir("derived");
  DataServer s(grid_file(dir, 21, -1, 1));
  const int d = ds_find_var(s.model, "dist"), l = ds_find_var(s.model, "lin");
  const float none[3] = {0, 0, 0};
  send_isosurf(s.ch, 0, d, none, 0.5f, {1}, 71);
  int status = -1;
  // Sent before the fast requests for this part; the reply is 0 for a part that is held and -1 for
  // one that is not, as checked further down with 997.
  EXPECT_EQ(ask(s.ch, "sort iso list", 71), 0);
  // Sets the value and answers with a status only. The surface comes from "isofast_l", so the two
  // must go in this order.
  ASSERT_EQ(ccsstr(s.ch, "isofast_c", 9), 0);
  ASSERT_EQ(ccsint(s.ch, 71), 0);
  ASSERT_EQ(ccsflt(s.ch, 0.7f), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(ccsstr(s.ch, "isofast_l", 9), 0);
  ASSERT_EQ(ccsint(s.ch, 71), 0);
  ASSERT_EQ(ccsint(s.ch, l), 0);
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  Fast f = recv_fast(s.ch, true);
  ASSERT_GT(f.elems, 0);
  EXPECT_EQ(f.len, 3 * f.elems);
  ASSERT_EQ((int)f.scalar.size(), f.nodes);
  for (int k = 0; k < f.nodes; k++) EXPECT_NEAR(f.scalar[k], lin(f.x[k], f.y[k], f.z[k]), 1e-5);
  // The part moved to the same value has the same surface.
  ASSERT_EQ(ccsstr(s.ch, "change iso value", 16), 0);
  ASSERT_EQ(ccsflt(s.ch, 0.7f), 0);
  ASSERT_EQ(ccsint(s.ch, 71), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  // Exact equality of coordinates and connectivity means that the fast way and the ordinary way
  // must give the same nodes in the same order, not just the same shape.
  Geom g = load_geometry(s.ch, 71, 3);
  ASSERT_EQ(g.nodes, f.nodes);
  EXPECT_EQ(g.x, f.x);
  EXPECT_EQ(g.z, f.z);
  // Brings the fast connectivity to the numbering from 0 that load_geometry returns.
  std::vector<int> conn(f.conn);
  for (int &v : conn) v -= 1;
  EXPECT_EQ(g.conn, conn);

  // A plane clip at z = 0 dragged to z = 0.3: the fast surface lies there.
  Clip plane = plane_tool({0, 0, 0, 1, 0, 0, 0, 1, 0});
  send_clip(s.ch, plane, 1, {1}, {72});
  EXPECT_EQ(ask(s.ch, "sort iso list", 72), 0);
  EXPECT_EQ(ask(s.ch, "sort iso list", 997), -1);
  // The three new corners and one more float, the same ten values as "change clip coords" but sent
  // as one array.
  float pos[10] = {0, 0, 0.3f, 1, 0, 0.3f, 0, 1, 0.3f, 0};
  ASSERT_EQ(ccsstr(s.ch, "clipfast", 8), 0);
  ASSERT_EQ(ccsint(s.ch, 72), 0);
  ASSERT_EQ(ccsfln(s.ch, pos, 10), 0);
  ASSERT_EQ(ccsint(s.ch, l), 0);
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  ASSERT_EQ(status, 0);
  f = recv_fast(s.ch, true);
  ASSERT_GT(f.elems, 0);
  double area = 0;
  // The surface lies in a plane of constant z, so the area follows from x and y alone. The section
  // of [-1, 1]^3 is a 2 by 2 square, area 4.
  for (int e = 0; e < f.elems; e++) {
    const int *t = &f.conn[3 * e];
    double u[3] = {f.x[t[1] - 1] - f.x[t[0] - 1], f.y[t[1] - 1] - f.y[t[0] - 1], 0};
    double w[3] = {f.x[t[2] - 1] - f.x[t[0] - 1], f.y[t[2] - 1] - f.y[t[0] - 1], 0};
    area += 0.5 * std::fabs(u[0] * w[1] - u[1] * w[0]);
  }
  EXPECT_NEAR(area, 4.0, 1e-4);
  for (int k = 0; k < f.nodes; k++) {
    EXPECT_NEAR(f.z[k], 0.3f, 1e-6);
    EXPECT_NEAR(f.scalar[k], lin(f.x[k], f.y[k], f.z[k]), 1e-5);
  }
  // The made part stays where it was.
  g = load_geometry(s.ch, 72, 3);
  for (float z : g.z) EXPECT_NEAR(z, 0.0f, 1e-6);
  // A part that is no clip: the status alone; the link goes on.
  ASSERT_EQ(ccsstr(s.ch, "clipfast", 8), 0);
  ASSERT_EQ(ccsint(s.ch, 999), 0);
  ASSERT_EQ(ccsfln(s.ch, pos, 10), 0);
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(ccsstr(s.ch, "isofast_l", 9), 0);
  ASSERT_EQ(ccsint(s.ch, 998), 0);
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  // This reply has no status in front, so a refusal shows as three zero counts.
  EXPECT_EQ(recv_ints(s.ch, 3), std::vector<int>({0, 0, 0}));
  EXPECT_EQ(part_info_one(s.ch, 71), 0);
}

TEST(ServerDerived, LineAndGridPointsWhereTheParentsAre) {
  qtest::TempDir dir("derived");
  std::string files[] = {grid_file(dir, 11, -1, 1), cells_file(dir, 11, -1, 1, true)};
  for (const std::string &file : files) {
    SCOPED_TRACE(file);
    DataServer s(file);
    const int l = ds_find_var(s.model, "lin");
    // 26 points from x = -1.25 to 1.25 a tenth apart: the 20 with |x| < 1
    // are inside, joined by 19 bars.
    Clip line;
    line.code = 2;
    line.i2 = 1;
    line.i3 = 26;
    float ends[2][3] = {{-1.25f, 0.13f, 0.27f}, {1.25f, 0.13f, 0.27f}};
    // Only the two ends are filled; the third triple stays zero but is still sent.
    std::copy(&ends[0][0], &ends[0][0] + 6, &line.p[0][0]);
    send_clip(s.ch, line, 1, {1}, {55});
    // A 26 x 26 grid over the same span at z = 0.3: 20 x 20 points inside.
    Clip grid;
    grid.code = 1;
    grid.i2 = 1;
    grid.i3 = 26;
    grid.i4 = 26;
    float corners[3][3] = {{-1.25f, -1.25f, 0.3f}, {1.25f, -1.25f, 0.3f}, {1.25f, 1.25f, 0.3f}};
    // Three corners in turn are enough; i3 and i4 give the points along the two sides.
    std::copy(&corners[0][0], &corners[0][0] + 9, &grid.p[0][0]);
    send_clip(s.ch, grid, 1, {1}, {56});
    // Bars have two corners and quads four. The grid's 20 x 20 points inside are joined by 19 x 19
    // = 361 quads.
    struct Want {
      int number, nodes, elems, corners;
    } wants[] = {{55, 20, 19, 2}, {56, 400, 361, 4}};
    for (const Want &w : wants) {
      Geom g = load_geometry(s.ch, w.number, 3);
      EXPECT_EQ(g.nodes, w.nodes);
      ASSERT_EQ(g.elems, w.elems);
      for (int e = 0; e < g.elems; e++) EXPECT_EQ(g.off[e + 1] - g.off[e], w.corners);
      std::vector<float> v = node_values(s.ch, w.number, l, g.nodes);
      for (int k = 0; k < (int)v.size(); k++) {
        EXPECT_LT(std::fabs(g.x[k]), 1.0f);
        EXPECT_NEAR(v[k], lin(g.x[k], g.y[k], g.z[k]), 1e-5);
      }
    }
  }
}

TEST(ServerDerived, SubsetsKeepTheirNodesAndElements) {
  qtest::TempDir dir("derived");
  // Four points a side give 64 nodes and 27 cells. Elements 1, 14 and 27 are the cells along the
  // diagonal, each touching the next in a single node.
  DataServer s(cells_file(dir, 4, 0, 1, false));
  const Ds_part_rec &p = s.model.parts[0];
  const int l = ds_find_var(s.model, "lin");
  // The texts that pass try blanks round commas and dashes, capitals and an empty node list. A
  // range running backwards, a letter in a list and a text without an entry must be refused.
  struct Case {
    const char *text;
    int status;
    std::vector<int> elems, nodes;  // 1-based, as the text gives them
  } cases[] = {
      {"part_num 1 nodes: 1-3, 64 elems: 1,14 - 14 ,27 ", 0, {1, 14, 27}, {1, 2, 3, 64}},
      {"PART_NUM 1 nodes: elems: 27", 0, {27}, {}},
      {"part_num 1 nodes: 5-2 elems: ", -1, {}, {}},
      {"part_num 1 nodes: 1 elems: 1,x", -1, {}, {}},
      {"no entry at all", -1, {}, {}},
  };
  int number = 100;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    int parent = 1, reply = -2;
    // The exchange has two stages: the text's length goes first and is answered, and only after a
    // 0 are the parents and text sent. A faulty text is thus refused by the second reply, not the
    // first.
    ASSERT_EQ(ccsstr(s.ch, "subset part", 11), 0);
    ASSERT_EQ(ccsint(s.ch, 1), 0);
    ASSERT_EQ(ccsint(s.ch, ++number), 0);
    ASSERT_EQ(ccsint(s.ch, (int)strlen(c.text)), 0);
    ASSERT_EQ(ccrint(s.ch, 1, &reply), 0);
    ASSERT_EQ(reply, 0);
    ASSERT_EQ(ccsinn(s.ch, &parent, 1), 0);
    ASSERT_EQ(ccsstr(s.ch, c.text, (int)strlen(c.text)), 0);
    ASSERT_EQ(ccrint(s.ch, 1, &reply), 0);
    EXPECT_EQ(reply, c.status);
    if (c.status != 0) continue;
    // The nodes: the chosen ones and the chosen elements' corners.
    std::set<int> want(c.nodes.begin(), c.nodes.end());
    for (int e : c.elems)
      for (int k = p.elem_off[e - 1]; k < p.elem_off[e]; k++) want.insert(p.elem_conn[k] + 1);
    Geom g = load_geometry(s.ch, number, 3);
    ASSERT_EQ(g.nodes, (int)want.size());
    std::vector<float> v = node_values(s.ch, number, l, g.nodes);
    std::set<int> got;
    for (int k = 0; k < g.nodes; k++) {
      EXPECT_NEAR(v[k], lin(g.x[k], g.y[k], g.z[k]), 1e-5);
      // Finds each node in the parent by its exact coordinates, so the check does not depend on
      // the order of the subset's nodes.
      for (int n = 0; n < (int)p.x.size(); n++)
        if (p.x[n] == g.x[k] && p.y[n] == g.y[k] && p.z[n] == g.z[k]) got.insert(n + 1);
    }
    EXPECT_EQ(got, want);
    // Each hexahedron's six faces: these meet at corners only.
    EXPECT_EQ(g.elems, 6 * (int)c.elems.size());
  }
  // A length the server will not take: -1 and nothing more is read.
  int reply = 0;
  ASSERT_EQ(ccsstr(s.ch, "subset part", 11), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(ccsint(s.ch, 120), 0);
  ASSERT_EQ(ccsint(s.ch, -5), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &reply), 0);
  EXPECT_EQ(reply, -1);
  // The first subset is still there and the question is answered, so the server did not wait for a
  // text after its -1.
  EXPECT_EQ(part_info_one(s.ch, 101), 0);
}

TEST(ServerDerived, DevelopedAndElevatedSurfaces) {
  qtest::TempDir dir("derived");
  DataServer s(cells_file(dir, 11, 0, 1, false));
  const int l = ds_find_var(s.model, "lin");
  // The cylinder r = 0.3 round x = y = 0.5, developed as (theta, z) with u
  // = 0.3: the rectangle 2 pi 0.3 by 1, cut open along the seam.
  Clip cyl;
  cyl.code = 3;
  float pts[3][3] = {{0.5f, 0.5f, 0}, {0, 0, 1}, {0.8f, 0.5f, 0}};
  std::copy(&pts[0][0], &pts[0][0] + 9, &cyl.p[0][0]);
  cyl.extras = [](int ch) { ASSERT_EQ(ccsflt(ch, 0.3f), 0); };
  send_clip(s.ch, cyl, 1, {1}, {130});
  // The axis has length 2 and the seam leans along it, yet the expected rectangle is unchanged:
  // only their directions may matter.
  float origin[3] = {0.5f, 0.5f, 0}, axis[3] = {0, 0, 2}, seam[3] = {1, 0, 0.5f};
  ASSERT_EQ(ccsstr(s.ch, "devsurf", 7), 0);
  ASSERT_EQ(ccsfln(s.ch, origin, 3), 0);
  ASSERT_EQ(ccsfln(s.ch, axis, 3), 0);
  ASSERT_EQ(ccsfln(s.ch, seam, 3), 0);
  for (int v : {1, 0}) ASSERT_EQ(ccsint(s.ch, v), 0);
  ASSERT_EQ(ccsflt(s.ch, 0.3f), 0);
  ASSERT_EQ(ccsflt(s.ch, 1.0f), 0);
  // The new part's number comes before its parent's.
  for (int v : {131, 130}) ASSERT_EQ(ccsint(s.ch, v), 0);
  int status = -2;
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  EXPECT_EQ(status, 0);
  Geom g = load_geometry(s.ch, 131, 3);
  double area = 0;
  for (int e = 0; e < g.elems; e++) {
    const int *t = &g.conn[g.off[e]];
    // Twice the signed area in the developed plane. A triangle laid across the seam without being
    // cut would turn over and come out negative; the small tolerance allows for slivers.
    EXPECT_GT((g.x[t[1]] - g.x[t[0]]) * (g.y[t[2]] - g.y[t[0]]) -
                  (g.x[t[2]] - g.x[t[0]]) * (g.y[t[1]] - g.y[t[0]]),
              -1e-9)
        << "folded over at " << e;
    area += std::fabs(tri_area(g, t[0], t[1], t[2]));
  }
  for (int k = 0; k < g.nodes; k++) {
    EXPECT_GE(g.x[k], -1e-6);
    EXPECT_LE(g.x[k], 0.3 * 2 * M_PI + 1e-5);
    EXPECT_EQ(g.z[k], 0.0f);
  }
  EXPECT_NEAR(area, 0.3 * 2 * M_PI, 1e-3);
  // A seam along the axis develops nothing.
  ASSERT_EQ(ccsstr(s.ch, "devsurf", 7), 0);
  ASSERT_EQ(ccsfln(s.ch, origin, 3), 0);
  ASSERT_EQ(ccsfln(s.ch, axis, 3), 0);
  // The axis is sent again as the seam. It has no component across the axis, so it cannot say
  // where the angle starts.
  ASSERT_EQ(ccsfln(s.ch, axis, 3), 0);
  for (int v : {1, 0}) ASSERT_EQ(ccsint(s.ch, v), 0);
  ASSERT_EQ(ccsflt(s.ch, 1.0f), 0);
  ASSERT_EQ(ccsflt(s.ch, 1.0f), 0);
  for (int v : {132, 130}) ASSERT_EQ(ccsint(s.ch, v), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  EXPECT_EQ(status, -1);

  // The square z = 0.5 raised by 0.1 (lin + 0.2) along its normal (+z), with
  // walls down from its 40 border edges.
  Clip plane = plane_tool({0, 0, 0.5f, 1, 0, 0.5f, 0, 1, 0.5f});
  send_clip(s.ch, plane, 1, {1}, {140});
  Geom base = load_geometry(s.ch, 140, 3);
  for (int walls : {0, 1}) {
    SCOPED_TRACE(walls);
    int parent = 140;
    ASSERT_EQ(ccsstr(s.ch, "elevsurf", 8), 0);
    // The variable, then the switches for walls and for the raised surface; with both off the
    // request is refused, as checked below.
    for (int v : {0, l, walls, 1}) ASSERT_EQ(ccsint(s.ch, v), 0);
    // The last two are the factor and the shift. At x = y = 0 lin is 1.25, so the node rises by
    // 0.1 * (1.25 + 0.2) = 0.145 to z = 0.645.
    for (float v : {0.0f, 0.0f, 0.0f, 0.1f, 0.2f}) ASSERT_EQ(ccsflt(s.ch, v), 0);
    ASSERT_EQ(ccsint(s.ch, 1), 0);
    ASSERT_EQ(ccsinn(s.ch, &parent, 1), 0);
    ASSERT_EQ(ccsint(s.ch, 141 + walls), 0);
    ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
    EXPECT_EQ(status, 0);
    Geom e = load_geometry(s.ch, 141 + walls, 3);
    // With walls the base nodes are added once more after the raised ones, and the walls are one
    // element per border edge. The loops below depend on that order.
    ASSERT_EQ(e.nodes, base.nodes * (1 + walls));
    EXPECT_EQ(e.elems, base.elems + walls * 40);
    for (int k = 0; k < base.nodes; k++) {
      EXPECT_NEAR(e.x[k], base.x[k], 1e-6);
      EXPECT_NEAR(e.z[k], 0.5 + 0.1 * (lin(base.x[k], base.y[k], 0.5) + 0.2), 1e-5);
    }
    for (int k = base.nodes; k < e.nodes; k++) EXPECT_NEAR(e.z[k], 0.5f, 1e-6);
  }
  // Neither surface nor walls: refused.
  int parent = 140;
  ASSERT_EQ(ccsstr(s.ch, "elevsurf", 8), 0);
  for (int v : {0, l, 0, 0}) ASSERT_EQ(ccsint(s.ch, v), 0);
  for (float v : {0.0f, 0.0f, 0.0f, 0.1f, 0.2f}) ASSERT_EQ(ccsflt(s.ch, v), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(ccsinn(s.ch, &parent, 1), 0);
  ASSERT_EQ(ccsint(s.ch, 143), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  EXPECT_EQ(status, -1);
}

TEST(ServerDerived, TheDependencyListMakesThemAgainAtANewTime) {
  // Two steps: the distance from the centre, then from (0.2, 0, 0).
  qtest::TempDir dir("derived");
  const int n = 21;
  const double h = 2.0 / (n - 1);
  // Two files numbered in sequence; the server is started on the first and the second step is
  // reached later through the active time.
  for (int step = 0; step < 2; step++) {
    char name[64];
    snprintf(name, sizeof name, "moving_%04d.vtk", step);
    FILE *f = fopen(dir.file(name).c_str(), "w");
    fprintf(f, "# vtk DataFile Version 3.0\nmoving\nASCII\nDATASET STRUCTURED_POINTS\n");
    fprintf(f, "DIMENSIONS %d %d %d\nORIGIN -1 -1 -1\nSPACING %.17g %.17g %.17g\n", n, n, n, h, h, h);
    fprintf(f, "POINT_DATA %d\nSCALARS dist float 1\nLOOKUP_TABLE default\n", n * n * n);
    for (int k = 0; k < n; k++)
      for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++)
          fprintf(f, "%.9g\n", dist(-1 + i * h - 0.2 * step, -1 + j * h, -1 + k * h));
    fclose(f);
  }
  DataServer s(dir.file("moving_0000.vtk"));
  const int d = ds_find_var(s.model, "dist");
  const float none[3] = {0, 0, 0};
  send_isosurf(s.ch, 0, d, none, 0.5f, {1}, 41);
  // The mean x of the nodes gives the sphere's centre. The shift of 0.2 is two whole grid steps of
  // 0.1, so the same pattern of nodes returns there. An empty part gives 99, which fails either
  // comparison.
  auto mean_x = [&] {
    Geom g = load_geometry(s.ch, 41, 3);
    double m = 0;
    for (float x : g.x) m += x;
    return g.nodes ? m / g.nodes : 99.0;
  };
  EXPECT_NEAR(mean_x(), 0.0, 1e-3);
  // What depends on the parent part: the isosurface.
  ASSERT_EQ(ccsstr(s.ch, "part var depend", 15), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  int one = 1;
  ASSERT_EQ(ccsinn(s.ch, &one, 1), 0);
  EXPECT_EQ(qcalc::recv_int(s.ch), 2);
  // The counts come before the lists, and the lists are read only with the count known. Part
  // numbers come first, then a kind for each, here -3 for the isosurface.
  const int count = qcalc::recv_int(s.ch);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(recv_ints(s.ch, 1), std::vector<int>{41});
  EXPECT_EQ(recv_ints(s.ch, 1), std::vector<int>{-3});
  // At the second step, made again by the list, it follows the values.
  qcalc::active_time(s.ch, 1.0f);
  // The same pair that the server listed above, sent back so that it makes this part again.
  int part = 41, kind = -3;
  ASSERT_EQ(ccsstr(s.ch, "execute dependency list", 23), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(ccsinn(s.ch, &part, 1), 0);
  ASSERT_EQ(ccsinn(s.ch, &kind, 1), 0);
  EXPECT_NEAR(mean_x(), 0.2, 1e-3);
}

// A deleted part takes what was kept for it along: the dependency list no
// longer names it nor makes it again, and a part made from other parts
// (an extract) is no longer held either.
TEST(ServerDerived, ADeletedPartIsNotMadeAgain) {
  qtest::TempDir dir("derived");
  DataServer s(grid_file(dir, 11, -1, 1));
  const int d = ds_find_var(s.model, "dist");
  ASSERT_GE(d, 0);
  struct Row {
    const char *what;
    int number;
    std::function<void()> make;
  } rows[] = {
      {"isosurface", 41,
       [&] {
         const float none[3] = {0, 0, 0};
         send_isosurf(s.ch, 0, d, none, 0.5f, {1}, 41);
       }},
      {"extract", 42,
       [&] {
         const int source = 1, rep = 3;
         ASSERT_EQ(ccsstr(s.ch, "extract part", 12), 0);
         ASSERT_EQ(ccsint(s.ch, 1), 0);
         ASSERT_EQ(ccsinn(s.ch, &source, 1), 0);
         ASSERT_EQ(ccsint(s.ch, 42), 0);
         ASSERT_EQ(ccsinn(s.ch, &rep, 1), 0);
         // Unlike "isosurf", an extract is answered, and the reply must be read before the next
         // request.
         EXPECT_EQ(qcalc::recv_int(s.ch), 1);
       }},
  };
  // Both rows run on one server. Each deletes its part before asking, so the parent has no
  // dependents at either check.
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    r.make();
    ASSERT_EQ(part_info_one(s.ch, r.number), 0);
    ASSERT_EQ(ccsstr(s.ch, "delete", 6), 0);
    ASSERT_EQ(ccsint(s.ch, r.number), 0);
    EXPECT_EQ(part_info_one(s.ch, r.number), -1);
    // Nothing depends on the parent any more.
    ASSERT_EQ(ccsstr(s.ch, "part var depend", 15), 0);
    ASSERT_EQ(ccsint(s.ch, 1), 0);
    const int parent = 1;
    ASSERT_EQ(ccsinn(s.ch, &parent, 1), 0);
    // Without dependents both integers are 0 and no lists follow.
    EXPECT_EQ(qcalc::recv_int(s.ch), 0);
    EXPECT_EQ(qcalc::recv_int(s.ch), 0);
    // Running the parent's dependents makes nothing of the deleted part.
    int item[2] = {1, -3};
    // Names the parent, not the deleted part, so the server has to go by what it still keeps for
    // that parent. The deleted number must not come back.
    ASSERT_EQ(ccsstr(s.ch, "execute dependency list", 23), 0);
    ASSERT_EQ(ccsint(s.ch, 1), 0);
    ASSERT_EQ(ccsinn(s.ch, &item[0], 1), 0);
    ASSERT_EQ(ccsinn(s.ch, &item[1], 1), 0);
    EXPECT_EQ(part_info_one(s.ch, r.number), -1);
  }
}
