// Writes the project's test datasets, byte for byte the same on every run.
//
//   quivane_datasets DIR          the small sets checked in under tests/data:
//     vtk/mixed.vtk, vtk/mixed_bin.vtk   a mixed-element model in three parts
//                                        (ASCII and binary legacy VTK)
//     vtk/mixed_unit.vtk                 the same model moved and scaled into
//                                        the default view volume -1..1
//     vtk/series/mixed_000N.vtk          the same over five steps, values changing
//     vtk/plate_cube.vtk                 two parts: a flat plate of four
//                                        quadrilaterals at z = 0 and a cube
//                                        standing off that plane
//     vtk/ball_spaced.vtk                a block of 6 x 6 x 6 hexahedra over
//                                        -0.75..0.75 with the squared distance
//                                        from the centre and the position,
//                                        under names that hold blanks
//     vtk/two_blocks.vtk                 two blocks of 2 x 2 x 1 hexahedra with
//                                        a gap between them along x, and the
//                                        node scalar f = x + 2y
//     vtk/moving/moving_000N.vtk         four steps of changing geometry: a
//                                        plate whose nodes rise, and from
//                                        step 2 a mast that comes with it
//     plot3d/zones3_*.xyz, *.q           a 3-zone iblanked grid and its solution in
//                                        ASCII, C binary of either byte order,
//                                        Fortran little- and big-endian, and
//                                        Fortran big-endian double
//     plot3d/plane2d.xyz, .q             a 2-D single-zone grid and solution
//     plot3d/line1d.xyz                  a 1-D ASCII grid
//     plot3d/block16.xyz, .q             a 16 x 16 x 16 grid and solution of
//                                        the benchmark grids' form
//     plot3d/demo16.xyz, .q              the demo's box and field (a vortex,
//                                        a front and a bump) on 16 x 16 x 16
//                                        nodes, for the demo's lines under
//                                        make check
//     plot3d/series/flow.xyz, flow_000N.q  one grid and three solutions over
//                                        time (Fortran little-endian)
//   quivane_datasets --large DIR  single-zone 3-D grids with solutions of
//                                 1M and 4M nodes (Fortran big-endian) for the
//                                 benchmark: big_1m.xyz/.q, big_4m.xyz/.q;
//                                 and ogrid_1m.xyz/.q, 1M nodes round a
//                                 cylinder with its potential flow
//   quivane_datasets --demo DIR   the demo's grid: demo_64.xyz/.q, its box
//                                 and field on 64 x 64 x 64 nodes
//   quivane_datasets --block N BASE  one grid of the benchmark's form on
//                                 N x N x N nodes: BASE.xyz and BASE.q (N 200
//                                 gives the 8M-node grid measured apart)
//
// Every coordinate and value is a multiple of a power of two small enough to
// print exactly, so the ASCII, binary and double forms hold equal numbers
// (the O-grid's aside, which is written in one binary form only).
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---- output -----------------------------------------------------------------

struct Out {
  FILE *f = nullptr;
  bool big_endian = false;  // binary values' byte order
  std::string path;
  bool open(const std::string &p) {
    path = p;
    f = fopen(p.c_str(), "wb");
    if (!f) perror(p.c_str());
    return f != nullptr;
  }
  ~Out() {
    if (f && fclose(f) != 0) perror(path.c_str());
  }
  void bytes(const void *data, size_t n, int size) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    unsigned char tmp[8];
    for (size_t i = 0; i < n; i++, p += size) {
      for (int b = 0; b < size; b++) tmp[b] = big_endian ? p[size - 1 - b] : p[b];
      fwrite(tmp, 1, size, f);
    }
  }
  void i32(int32_t v) { bytes(&v, 1, 4); }
  void real(double v, int prec) {
    if (prec == 8) {
      bytes(&v, 1, 8);
    } else {
      float x = (float)v;
      bytes(&x, 1, 4);
    }
  }
  void text(const char *s) { fputs(s, f); }
  void num(double v, bool last_on_line) { fprintf(f, "%.9g%c", v, last_on_line ? '\n' : ' '); }
};

bool make_dir(const std::string &d) {
  if (mkdir(d.c_str(), 0755) == 0 || errno == EEXIST) return true;
  perror(d.c_str());
  return false;
}

// ---- the mixed model ----------------------------------------------------------

struct Model {
  std::vector<double> x, y, z;
  std::vector<int> cell_type, cell_part;
  std::vector<std::vector<int>> cells;
  int node(double a, double b, double c) {
    x.push_back(a), y.push_back(b), z.push_back(c);
    return (int)x.size() - 1;
  }
  void cell(int type, int part, std::vector<int> nodes) {
    cell_type.push_back(type), cell_part.push_back(part), cells.push_back(std::move(nodes));
  }
  // Normal of the polygon's first three nodes, dotted with (target - first node).
  double faces_toward(const std::vector<int> &v, double tx, double ty, double tz) const {
    double ax = x[v[1]] - x[v[0]], ay = y[v[1]] - y[v[0]], az = z[v[1]] - z[v[0]];
    double bx = x[v[2]] - x[v[0]], by = y[v[2]] - y[v[0]], bz = z[v[2]] - z[v[0]];
    double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    return nx * (tx - x[v[0]]) + ny * (ty - y[v[0]]) + nz * (tz - z[v[0]]);
  }
};

enum { VTK_TRIANGLE = 5, VTK_QUAD = 9, VTK_TETRA = 10, VTK_HEXAHEDRON = 12, VTK_WEDGE = 13, VTK_PYRAMID = 14 };

// Part 1: 2x2x1 hexahedra, each under a roof: a wedge whose triangles
// stand in x-z planes, ridges along y (nodes 3x3x2 and six ridge nodes).
// Part 2: a unit cube cut into six pyramids meeting at its centre, two of
// them split into two tetrahedra each. Part 3: a 3x2 shell of
// quadrilaterals, one of them split into two triangles.
Model mixed_model() {
  Model m;
  int g[3][3][2], ridge[2][3];
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++) g[i][j][k] = m.node(i, j, k);
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 2; i++) ridge[i][j] = m.node(i + 0.5, j, 2);
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 2; i++)
      m.cell(VTK_HEXAHEDRON, 1,
             {g[i][j][0], g[i + 1][j][0], g[i + 1][j + 1][0], g[i][j + 1][0], g[i][j][1], g[i + 1][j][1],
              g[i + 1][j + 1][1], g[i][j + 1][1]});
  // A wedge's first triangle faces away from its second.
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 2; i++)
      m.cell(VTK_WEDGE, 1,
             {g[i][j][1], g[i + 1][j][1], ridge[i][j], g[i][j + 1][1], g[i + 1][j + 1][1], ridge[i][j + 1]});
  int c[2][2][2];
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 2; i++) c[i][j][k] = m.node(3 + i, j, k);
  int apex = m.node(3.5, 0.5, 0.5);
  // Each cube face, its corners going round.
  int faces[6][4] = {{c[0][0][0], c[1][0][0], c[1][1][0], c[0][1][0]}, {c[0][0][1], c[1][0][1], c[1][1][1], c[0][1][1]},
                     {c[0][0][0], c[1][0][0], c[1][0][1], c[0][0][1]}, {c[0][1][0], c[1][1][0], c[1][1][1], c[0][1][1]},
                     {c[0][0][0], c[0][1][0], c[0][1][1], c[0][0][1]}, {c[1][0][0], c[1][1][0], c[1][1][1], c[1][0][1]}};
  for (int f = 0; f < 6; f++) {
    std::vector<int> base(faces[f], faces[f] + 4);
    if (m.faces_toward(base, 3.5, 0.5, 0.5) < 0) std::swap(base[1], base[3]);  // base faces the apex
    if (f == 1 || f == 5) {
      m.cell(VTK_TETRA, 2, {base[0], base[1], base[2], apex});
      m.cell(VTK_TETRA, 2, {base[0], base[2], base[3], apex});
    } else {
      m.cell(VTK_PYRAMID, 2, {base[0], base[1], base[2], base[3], apex});
    }
  }
  int s[4][3];
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 4; i++) s[i][j] = m.node(i, 3 + j, 0);
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 3; i++) {
      if (i == 2 && j == 1) {
        m.cell(VTK_TRIANGLE, 3, {s[i][j], s[i + 1][j], s[i + 1][j + 1]});
        m.cell(VTK_TRIANGLE, 3, {s[i][j], s[i + 1][j + 1], s[i][j + 1]});
      } else {
        m.cell(VTK_QUAD, 3, {s[i][j], s[i + 1][j], s[i + 1][j + 1], s[i][j + 1]});
      }
    }
  return m;
}

// Values of every array n, exact in binary and short in decimal.
double q8(double v) { return std::round(v * 256) / 256; }

void vtk_values(Out &o, bool binary, const std::vector<double> &v, int per_line) {
  if (binary) {
    for (double d : v) o.real(d, 4);
    o.text("\n");
    return;
  }
  for (size_t i = 0; i < v.size(); i++) o.num(v[i], (i + 1) % per_line == 0 || i + 1 == v.size());
}

// The model's box 0..4 x 0..5 x 0..2 centred on the origin and scaled by
// 5/16: -0.625..0.625 x -0.78125..0.78125 x -0.3125..0.3125, exact in
// binary and short in decimal.
double unit_box(double v, double centre) { return (v - centre) * 0.3125; }

bool write_mixed(const std::string &path, bool binary, int step, bool in_unit_box = false) {
  Model m = mixed_model();
  Out o;
  o.big_endian = true;
  if (!o.open(path)) return false;
  o.text("# vtk DataFile Version 3.0\nmixed elements\n");
  o.text(binary ? "BINARY\n" : "ASCII\n");
  o.text("DATASET UNSTRUCTURED_GRID\n");
  fprintf(o.f, "FIELD FieldData 3\nTIME 1 1 float\n");
  vtk_values(o, binary, {0.25 * step}, 1);
  fprintf(o.f, "load_factor 1 1 float\n");
  vtk_values(o, binary, {1.0 + step}, 1);
  fprintf(o.f, "part_names 1 3 string\nHex block\nPyramids and tets\nShell\n");
  size_t n = m.x.size();
  fprintf(o.f, "POINTS %zu float\n", n);
  std::vector<double> xyz;
  for (size_t i = 0; i < n; i++) {
    if (in_unit_box)
      xyz.insert(xyz.end(), {unit_box(m.x[i], 2), unit_box(m.y[i], 2.5), unit_box(m.z[i], 1)});
    else
      xyz.insert(xyz.end(), {m.x[i], m.y[i], m.z[i]});
  }
  vtk_values(o, binary, xyz, 3);
  size_t size = 0;
  for (auto &c : m.cells) size += c.size() + 1;
  fprintf(o.f, "CELLS %zu %zu\n", m.cells.size(), size);
  for (auto &c : m.cells) {
    if (binary) {
      o.i32((int)c.size());
      for (int v : c) o.i32(v);
    } else {
      fprintf(o.f, "%zu", c.size());
      for (int v : c) fprintf(o.f, " %d", v);
      o.text("\n");
    }
  }
  if (binary) o.text("\n");
  fprintf(o.f, "CELL_TYPES %zu\n", m.cells.size());
  for (int t : m.cell_type) binary ? o.i32(t) : (void)fprintf(o.f, "%d\n", t);
  if (binary) o.text("\n");

  fprintf(o.f, "POINT_DATA %zu\nSCALARS temperature float 1\nLOOKUP_TABLE default\n", n);
  std::vector<double> temp, vel, re, im;
  for (size_t i = 0; i < n; i++) {
    temp.push_back(q8(m.x[i] + 2 * m.y[i] + 3 * m.z[i] + step));
    double s = 1 + 0.125 * step;
    vel.insert(vel.end(), {q8(m.y[i] * s), q8(-m.x[i] * s), q8(0.5 * m.z[i])});
    re.push_back(q8(std::cos(0.5 * i) + step));
    im.push_back(q8(std::sin(0.5 * i)));
  }
  vtk_values(o, binary, temp, 6);
  fprintf(o.f, "VECTORS velocity float\n");
  vtk_values(o, binary, vel, 3);
  fprintf(o.f, "FIELD FieldData 2\nharmonic_re 1 %zu float\n", n);
  vtk_values(o, binary, re, 6);
  fprintf(o.f, "harmonic_im 1 %zu float\n", n);
  vtk_values(o, binary, im, 6);

  size_t nc = m.cells.size();
  fprintf(o.f, "CELL_DATA %zu\nSCALARS pressure float\nLOOKUP_TABLE default\n", nc);
  std::vector<double> pressure, stress;
  for (size_t e = 0; e < nc; e++) {
    pressure.push_back(q8((10.0 + e) * (1 + step)));
    double a = e + 0.5 * step, b = 0.25 * e;
    stress.insert(stress.end(), {a, b, 0.0, b, 2 * a, 0.5, 0.0, 0.5, 3 * a});
  }
  vtk_values(o, binary, pressure, 6);
  fprintf(o.f, "TENSORS stress float\n");
  vtk_values(o, binary, stress, 9);
  fprintf(o.f, "FIELD FieldData 1\npart 1 %zu int\n", nc);
  for (int p : m.cell_part) binary ? o.i32(p) : (void)fprintf(o.f, "%d\n", p);
  if (binary) o.text("\n");
  return true;
}

// Part 1: a 2x2 plate of quadrilaterals over 0..2 x 0..2 at z = 0.  Part 2:
// one hexahedron over 3..4 x 0..1 x 0.5..1.5, wholly off the plate's plane.
// The points, cells and cell types of an unstructured grid, in ASCII.
void write_ascii_cells(Out &o, const Model &m) {
  fprintf(o.f, "POINTS %zu float\n", m.x.size());
  std::vector<double> xyz;
  for (size_t i = 0; i < m.x.size(); i++) xyz.insert(xyz.end(), {m.x[i], m.y[i], m.z[i]});
  vtk_values(o, false, xyz, 3);
  size_t size = 0;
  for (auto &cell : m.cells) size += cell.size() + 1;
  fprintf(o.f, "CELLS %zu %zu\n", m.cells.size(), size);
  for (auto &cell : m.cells) {
    fprintf(o.f, "%zu", cell.size());
    for (int v : cell) fprintf(o.f, " %d", v);
    o.text("\n");
  }
  fprintf(o.f, "CELL_TYPES %zu\n", m.cells.size());
  for (int t : m.cell_type) fprintf(o.f, "%d\n", t);
}

bool write_plate_cube(const std::string &path) {
  Model m;
  int g[3][3];
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) g[i][j] = m.node(i, j, 0);
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 2; i++) m.cell(VTK_QUAD, 1, {g[i][j], g[i + 1][j], g[i + 1][j + 1], g[i][j + 1]});
  int c[8];
  for (int k = 0; k < 8; k++) c[k] = m.node(3 + ((k ^ (k >> 1)) & 1), (k >> 1) & 1, 0.5 + (k >> 2));
  m.cell(VTK_HEXAHEDRON, 2, {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
  Out o;
  if (!o.open(path)) return false;
  o.text("# vtk DataFile Version 3.0\nplate and cube\nASCII\nDATASET UNSTRUCTURED_GRID\n");
  fprintf(o.f, "FIELD FieldData 1\npart_names 1 2 string\nPlate\nCube\n");
  write_ascii_cells(o, m);
  fprintf(o.f, "CELL_DATA %zu\nFIELD FieldData 1\npart 1 %zu int\n", m.cells.size(), m.cells.size());
  for (int p : m.cell_part) fprintf(o.f, "%d\n", p);
  return true;
}

// A block of 6 x 6 x 6 hexahedra over -0.75..0.75 whose node scalar is the
// squared distance from the centre (its isosurfaces are spheres) and whose
// node vector is the position; the names hold blanks, written as %20 the
// way legacy VTK writes them: "Nodal Stress-normed" and "Nodal Position".
bool write_ball(const std::string &path) {
  const int n = 7;
  Model m;
  int g[n][n][n];
  for (int k = 0; k < n; k++)
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++) g[i][j][k] = m.node(-0.75 + 0.25 * i, -0.75 + 0.25 * j, -0.75 + 0.25 * k);
  for (int k = 0; k + 1 < n; k++)
    for (int j = 0; j + 1 < n; j++)
      for (int i = 0; i + 1 < n; i++)
        m.cell(VTK_HEXAHEDRON, 1,
               {g[i][j][k], g[i + 1][j][k], g[i + 1][j + 1][k], g[i][j + 1][k], g[i][j][k + 1],
                g[i + 1][j][k + 1], g[i + 1][j + 1][k + 1], g[i][j + 1][k + 1]});
  Out o;
  if (!o.open(path)) return false;
  o.text("# vtk DataFile Version 3.0\nball field with spaced variable names\nASCII\n"
         "DATASET UNSTRUCTURED_GRID\n");
  write_ascii_cells(o, m);
  std::vector<double> r2, position;
  for (size_t v = 0; v < m.x.size(); v++) {
    r2.push_back(m.x[v] * m.x[v] + m.y[v] * m.y[v] + m.z[v] * m.z[v]);
    position.insert(position.end(), {m.x[v], m.y[v], m.z[v]});
  }
  fprintf(o.f, "POINT_DATA %zu\nSCALARS Nodal%%20Stress-normed float 1\nLOOKUP_TABLE default\n",
          m.x.size());
  vtk_values(o, false, r2, n);
  o.text("VECTORS Nodal%20Position float\n");
  vtk_values(o, false, position, 3 * n);
  return true;
}

// Two blocks of 2 x 2 x 1 hexahedra, part 1 "Left" over x -0.25..2.25 and
// part 2 "Right" over x 2.75..5.25, both over y -0.25..2.25 and z 0..1; the
// node scalar f = x + 2y, which every cell interpolates exactly.
bool write_two_blocks(const std::string &path) {
  Model m;
  for (int part = 1; part <= 2; part++) {
    const double x0 = part == 1 ? -0.25 : 2.75;
    const double xs[3] = {x0, x0 + 1.25, x0 + 2.5}, ys[3] = {-0.25, 1, 2.25};
    int g[3][3][2];
    for (int k = 0; k < 2; k++)
      for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) g[i][j][k] = m.node(xs[i], ys[j], k);
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 2; i++)
        m.cell(VTK_HEXAHEDRON, part,
               {g[i][j][0], g[i + 1][j][0], g[i + 1][j + 1][0], g[i][j + 1][0], g[i][j][1],
                g[i + 1][j][1], g[i + 1][j + 1][1], g[i][j + 1][1]});
  }
  Out o;
  if (!o.open(path)) return false;
  o.text("# vtk DataFile Version 3.0\ntwo blocks with f = x + 2y\nASCII\nDATASET UNSTRUCTURED_GRID\n");
  fprintf(o.f, "FIELD FieldData 1\npart_names 1 2 string\nLeft\nRight\n");
  write_ascii_cells(o, m);
  fprintf(o.f, "CELL_DATA %zu\nFIELD FieldData 1\npart 1 %zu int\n", m.cells.size(), m.cells.size());
  for (int p : m.cell_part) fprintf(o.f, "%d\n", p);
  std::vector<double> f;
  for (size_t v = 0; v < m.x.size(); v++) f.push_back(m.x[v] + 2 * m.y[v]);
  fprintf(o.f, "POINT_DATA %zu\nSCALARS f float 1\nLOOKUP_TABLE default\n", m.x.size());
  vtk_values(o, false, f, 6);
  return true;
}

// Step s of the moving series: part 1 a 2x2 plate of quadrilaterals over
// 0..2 x 0..2 whose nodes rise by 0.25 s x; from step 2 on, part 2, a mast
// of one bar from (0, 0, 0) up to z = s. Per node the scalar height (its
// z), per element the scalar cell_id (10 s + the element), the constant
// scale (1 + s) and the step's TIME 0.5 + 0.5 s.
bool write_moving(const std::string &path, int step) {
  Model m;
  int g[3][3];
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) g[i][j] = m.node(i, j, 0.25 * step * i);
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 2; i++) m.cell(VTK_QUAD, 1, {g[i][j], g[i + 1][j], g[i + 1][j + 1], g[i][j + 1]});
  if (step >= 2) {
    int foot = m.node(0, 0, 0), top = m.node(0, 0, step);
    m.cell(3, 2, {foot, top});  // a line cell
  }
  Out o;
  if (!o.open(path)) return false;
  o.text("# vtk DataFile Version 3.0\nmoving plate\nASCII\nDATASET UNSTRUCTURED_GRID\n");
  fprintf(o.f, "FIELD FieldData 3\nTIME 1 1 float\n%g\nscale 1 1 float\n%g\n", 0.5 + 0.5 * step, 1.0 + step);
  fprintf(o.f, "part_names 1 2 string\nPlate\nMast\n");
  write_ascii_cells(o, m);
  fprintf(o.f, "POINT_DATA %zu\nSCALARS height float 1\nLOOKUP_TABLE default\n", m.x.size());
  vtk_values(o, false, m.z, 6);
  fprintf(o.f, "CELL_DATA %zu\nSCALARS cell_id float 1\nLOOKUP_TABLE default\n", m.cells.size());
  std::vector<double> ids;
  for (size_t e = 0; e < m.cells.size(); e++) ids.push_back(10.0 * step + e);
  vtk_values(o, false, ids, 6);
  fprintf(o.f, "FIELD FieldData 1\npart 1 %zu int\n", m.cells.size());
  for (int p : m.cell_part) fprintf(o.f, "%d\n", p);
  return true;
}

// ---- PLOT3D --------------------------------------------------------------------

enum { ASCII, C_BINARY, FORTRAN };

struct P3d_form {
  int kind;
  bool big_endian;
  int prec;  // 4 or 8
};

struct Zone {
  int n[3];  // nodes along I, J, K (1 beyond the grid's dimensions)
  int dims;
  int index;  // 0-based zone number
  bool ogrid = false;  // an O-grid round a cylinder with its potential flow (see below)
  bool featured = false;  // the demo's box with a vortex, a bump and a front (see below)
  long nodes() const { return (long)n[0] * n[1] * n[2]; }
};

// The O-grid: I round a cylinder of radius 1 (the last node on the first),
// J out from it to radius 10 in cells growing outwards, K along its axis (Z)
// over a length of 4. Its solution is the potential flow round the cylinder
// at a free-stream Mach number of 0.5 along X, with the density, momentum and
// energy of the isentropic gas (gamma 1.4; free-stream density and speed of
// sound 1): every field is curved, so isosurfaces are not planes and traces
// bend round the body.
const double Ogrid_mach = 0.5, Ogrid_gamma = 1.4;
void ogrid_place(const Zone &z, int i, int j, double *r, double *theta) {
  *theta = 2 * M_PI * i / (z.n[0] - 1);
  *r = std::pow(10.0, (double)j / (z.n[1] - 1));
}
double ogrid_coord(const Zone &z, int a, int i, int j, int k) {
  double r, t;
  ogrid_place(z, i, j, &r, &t);
  return a == 0 ? r * std::cos(t) : a == 1 ? r * std::sin(t) : 4.0 * k / std::max(1, z.n[2] - 1);
}
double ogrid_q(const Zone &z, int m, int i, int j) {
  double r, t;
  ogrid_place(z, i, j, &r, &t);
  const double U = Ogrid_mach, ur = U * (1 - 1 / (r * r)) * std::cos(t),
               ut = -U * (1 + 1 / (r * r)) * std::sin(t);
  const double u[3] = {ur * std::cos(t) - ut * std::sin(t), ur * std::sin(t) + ut * std::cos(t), 0};
  const double q2 = u[0] * u[0] + u[1] * u[1];
  const double a2 = 1 + 0.5 * (Ogrid_gamma - 1) * (U * U - q2);
  const double rho = std::pow(a2, 1 / (Ogrid_gamma - 1));
  if (m == 0) return rho;
  if (m <= 3) return rho * u[m - 1];
  const double p = std::pow(rho, Ogrid_gamma) / Ogrid_gamma;
  return p / (Ogrid_gamma - 1) + 0.5 * rho * q2;
}

// The demo's box: 2 long in X, 1 wide in Y and 1 high in Z whatever the
// number of nodes, so that one set of places serves every size.  A stream
// of 1 along X passes a vortex standing upright at (0.6, 0.5) (a
// Lamb-Oseen swirl whose speed peaks near 1 on a core of radius 0.15,
// where the pressure dips and the flow rises), then a front across X = 1
// that bows with Y, behind which the density and pressure stand 0.3 higher
// and the stream slows as much (its mass flow kept), and a bump of density
// round (1.45, 0.5, 0.55) whose top reaches 1.8 more than the stream's.
// Values are rounded to 1/65536 so that the files do not hang on the last
// bit of the maths library.
const double Featured_gamma = 1.4;
double featured_coord(const Zone &z, int a, int i, int j, int k) {
  const int at[3] = {i, j, k};
  return (a == 0 ? 2.0 : 1.0) * at[a] / std::max(1, z.n[a] - 1);
}
double featured_q(const Zone &z, int m, int i, int j, int k) {
  const double x = featured_coord(z, 0, i, j, k), y = featured_coord(z, 1, i, j, k),
               h = featured_coord(z, 2, i, j, k);
  const double dx = x - 0.6, dy = y - 0.5, rc = 0.15, r2 = dx * dx + dy * dy;
  const double core = std::exp(-r2 / (rc * rc));
  // The swirl's speed over r: circulation / (2 pi r) outside the core.
  const double circulation = 1.5;
  const double swirl = r2 > 0 ? circulation / (2 * M_PI * r2) * (1 - core) : 0;
  const double front = 0.5 * (1 + std::tanh((x - 1.0 - 0.15 * std::sin(2 * M_PI * y)) / 0.05));
  const double bx = x - 1.45, by = y - 0.5, bz = h - 0.55;
  const double bump = 0.8 * std::exp(-(bx * bx + by * by + bz * bz) / 0.03);
  const double rho = 1 + 0.3 * front + bump;
  const double u[3] = {1 / (1 + 0.3 * front) - swirl * dy, swirl * dx, 0.4 * core * std::sin(M_PI * h)};
  const double p = (1 - 0.35 * core) * (1 + 0.3 * front) / Featured_gamma;
  double v;
  if (m == 0) v = rho;
  else if (m <= 3) v = rho * u[m - 1];
  else v = p / (Featured_gamma - 1) + 0.5 * rho * (u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  return std::round(v * 65536) / 65536;
}

// Coordinates, iblank and solution of node (i, j, k) of a zone.
double coord(const Zone &z, int a, int i, int j, int k) {
  if (z.ogrid) return ogrid_coord(z, a, i, j, k);
  if (z.featured) return featured_coord(z, a, i, j, k);
  switch (a) {
    case 0: return 0.5 * i + 10 * z.index;
    case 1: return 0.25 * j + 0.125 * i;
    default: return 0.75 * k + 0.0625 * j;
  }
}

// Zone 2 of the three-zone grid has a hole: its nodes with i = 0 and
// j <= 1 are blanked; a row of fringe nodes (-3: fed from zone 3) stays.
int iblank(const Zone &z, int i, int j, int) {
  if (z.index != 1) return 1;
  if (i == 0 && j <= 1) return 0;
  return i == z.n[0] - 1 ? -3 : 1;
}

// Solution value m of node (i, j, k) at a step of a series (0 alone).
double q_value(const Zone &z, int m, int i, int j, int k, int step = 0) {
  if (z.ogrid) return ogrid_q(z, m, i, j);
  if (z.featured) return featured_q(z, m, i, j, k);
  double base = 1 + 0.0625 * (i + 2 * j + 3 * k) + z.index + 0.25 * step;
  return m == 0 ? base : base * 0.5 + m;
}

class P3d_writer {
 public:
  P3d_writer(Out &o, P3d_form f) : o_(o), f_(f) {}
  void ints(const std::vector<int> &v) {
    record(4L * v.size(), [&] {
      for (size_t i = 0; i < v.size(); i++)
        f_.kind == ASCII ? (void)fprintf(o_.f, "%d%c", v[i], i + 1 == v.size() ? '\n' : ' ') : o_.i32(v[i]);
    });
  }
  // A record of count reals produced by value(index).
  template <class F>
  void reals(long count, long ints_after, F value, std::function<int(long)> int_value = nullptr) {
    record(count * f_.prec + ints_after * 4, [&] {
      for (long i = 0; i < count; i++) {
        if (f_.kind == ASCII) o_.num(value(i), (i + 1) % 6 == 0 || i + 1 == count);
        else o_.real(value(i), f_.prec);
      }
      for (long i = 0; i < ints_after; i++) {
        if (f_.kind == ASCII) fprintf(o_.f, "%d%c", int_value(i), (i + 1) % 12 == 0 || i + 1 == ints_after ? '\n' : ' ');
        else o_.i32(int_value(i));
      }
    });
  }

 private:
  template <class Body>
  void record(long bytes, Body body) {
    if (f_.kind == FORTRAN) o_.i32((int32_t)bytes);
    body();
    if (f_.kind == FORTRAN) o_.i32((int32_t)bytes);
  }
  Out &o_;
  P3d_form f_;
};

// Node (i, j, k) of a zone from its index in I-fastest order.
void ijk_of(const Zone &z, long p, int *i, int *j, int *k) {
  *i = (int)(p % z.n[0]);
  *j = (int)(p / z.n[0] % z.n[1]);
  *k = (int)(p / ((long)z.n[0] * z.n[1]));
}

void header(P3d_writer &w, const std::vector<Zone> &zones, bool multi) {
  if (multi) w.ints({(int)zones.size()});
  std::vector<int> d;
  for (const Zone &z : zones)
    for (int a = 0; a < z.dims; a++) d.push_back(z.n[a]);
  w.ints(d);
}

// Writes a PLOT3D file: its header, then each zone by zone_body(writer, zone).
template <class Body>
bool write_p3d(const std::string &path, const std::vector<Zone> &zones, bool multi, P3d_form f, Body zone_body) {
  Out o;
  o.big_endian = f.big_endian;
  if (!o.open(path)) return false;
  P3d_writer w(o, f);
  header(w, zones, multi);
  for (const Zone &z : zones) zone_body(w, z);
  return true;
}

// value(component, i, j, k) for the v-th value of a zone's component-major run.
template <class F>
double at(const Zone &z, long v, F value) {
  int i, j, k;
  long n = z.nodes();
  ijk_of(z, v % n, &i, &j, &k);
  return value((int)(v / n), i, j, k);
}

bool write_grid(const std::string &path, const std::vector<Zone> &zones, bool multi, bool with_iblank, P3d_form f) {
  return write_p3d(path, zones, multi, f, [with_iblank](P3d_writer &w, const Zone &z) {
    long n = z.nodes();
    w.reals(
        n * z.dims, with_iblank ? n : 0,
        [&z](long v) { return at(z, v, [&z](int a, int i, int j, int k) { return coord(z, a, i, j, k); }); },
        [&z](long v) { return (int)at(z, v, [&z](int, int i, int j, int k) { return iblank(z, i, j, k); }); });
  });
}

// A solution; at a step of a series its Mach number is 0.5 + 0.125 step and
// its time 0.125 + 0.5 step.
bool write_q(const std::string &path, const std::vector<Zone> &zones, bool multi, P3d_form f, int step = 0) {
  return write_p3d(path, zones, multi, f, [step](P3d_writer &w, const Zone &z) {
    const double free_stream[4] = {0.5 + 0.125 * step, 2.0, 1000000.0, 0.125 + 0.5 * step};
    w.reals(4, 0, [&](long m) { return free_stream[m]; });
    w.reals(z.nodes() * (z.dims + 2), 0, [&z, step](long v) {
      return at(z, v, [&z, step](int m, int i, int j, int k) { return q_value(z, m, i, j, k, step); });
    });
  });
}

// A single-zone n x n x n grid with its solution, Fortran big-endian:
// base.xyz and base.q.
bool write_block(const std::string &base, int n, bool ogrid = false, bool featured = false) {
  std::vector<Zone> zone = {{{n, n, n}, 3, 0, ogrid, featured}};
  P3d_form f = {FORTRAN, true, 4};
  return write_grid(base + ".xyz", zone, true, false, f) && write_q(base + ".q", zone, true, f);
}

std::vector<Zone> three_zones() {
  return {{{5, 4, 3}, 3, 0}, {{4, 4, 4}, 3, 1}, {{6, 3, 2}, 3, 2}};
}

bool write_small(const std::string &dir) {
  std::string vtk = dir + "/vtk", series = vtk + "/series", moving = vtk + "/moving", p3d = dir + "/plot3d",
              p3d_series = p3d + "/series";
  if (!make_dir(dir) || !make_dir(vtk) || !make_dir(series) || !make_dir(moving) || !make_dir(p3d) ||
      !make_dir(p3d_series))
    return false;
  bool ok = write_mixed(vtk + "/mixed.vtk", false, 0) && write_mixed(vtk + "/mixed_bin.vtk", true, 0) &&
            write_mixed(vtk + "/mixed_unit.vtk", false, 0, true) &&
            write_plate_cube(vtk + "/plate_cube.vtk") && write_ball(vtk + "/ball_spaced.vtk") &&
            write_two_blocks(vtk + "/two_blocks.vtk");
  for (int s = 0; ok && s < 5; s++) {
    char name[64];
    snprintf(name, sizeof name, "/mixed_%04d.vtk", s);
    ok = write_mixed(series + name, false, s);
  }
  for (int s = 0; ok && s < 4; s++) {
    char name[64];
    snprintf(name, sizeof name, "/moving_%04d.vtk", s);
    ok = write_moving(moving + name, s);
  }
  struct Flavour {
    const char *name;
    P3d_form form;
  } flavours[] = {{"ascii", {ASCII, false, 4}},
                  {"c", {C_BINARY, false, 4}},
                  {"cbe", {C_BINARY, true, 4}},
                  {"fle", {FORTRAN, false, 4}},
                  {"fbe", {FORTRAN, true, 4}},
                  {"fbe_dbl", {FORTRAN, true, 8}}};
  for (const Flavour &fl : flavours) {
    std::string base = p3d + "/zones3_" + fl.name;
    ok = ok && write_grid(base + ".xyz", three_zones(), true, true, fl.form) &&
         write_q(base + ".q", three_zones(), true, fl.form);
  }
  std::vector<Zone> plane = {{{6, 5, 1}, 2, 0}};
  ok = ok && write_grid(p3d + "/plane2d.xyz", plane, false, false, {C_BINARY, false, 4}) &&
       write_q(p3d + "/plane2d.q", plane, false, {C_BINARY, false, 4});
  std::vector<Zone> line = {{{7, 1, 1}, 1, 0}};
  ok = ok && write_grid(p3d + "/line1d.xyz", line, false, false, {ASCII, false, 4});
  ok = ok && write_block(p3d + "/block16", 16);
  ok = ok && write_block(p3d + "/demo16", 16, false, true);
  std::vector<Zone> flow = {{{4, 3, 2}, 3, 0}};
  ok = ok && write_grid(p3d_series + "/flow.xyz", flow, false, false, {FORTRAN, false, 4});
  for (int s = 0; ok && s < 3; s++) {
    char name[64];
    snprintf(name, sizeof name, "/flow_%04d.q", s);
    ok = write_q(p3d_series + name, flow, false, {FORTRAN, false, 4}, s);
  }
  return ok;
}

bool write_large(const std::string &dir) {
  if (!make_dir(dir)) return false;
  struct Big {
    const char *name;
    int n;
  } bigs[] = {{"big_1m", 100}, {"big_4m", 160}};
  for (const Big &b : bigs) {
    std::string base = dir + "/" + b.name;
    if (!write_block(base, b.n)) return false;
    printf("%s.xyz, %s.q: %ld nodes\n", base.c_str(), base.c_str(), (long)b.n * b.n * b.n);
  }
  const std::string base = dir + "/ogrid_1m";
  if (!write_block(base, 100, true)) return false;
  printf("%s.xyz, %s.q: 1000000 nodes round a cylinder\n", base.c_str(), base.c_str());
  return true;
}

// The demo's grid alone: DIR/demo_64.xyz and .q.
bool write_demo(const std::string &dir) {
  const std::string base = dir + "/demo_64";
  if (!make_dir(dir) || !write_block(base, 64, false, true)) return false;
  printf("%s.xyz, %s.q: %d nodes\n", base.c_str(), base.c_str(), 64 * 64 * 64);
  return true;
}

// A benchmark grid of n x n x n nodes alone: base.xyz and base.q.
bool write_sized_block(const char *n_text, const std::string &base) {
  char *end = nullptr;
  const long n = strtol(n_text, &end, 10);
  if (!end || *end || n < 2 || n > 1000) {
    fprintf(stderr, "quivane_datasets: the nodes along each side must be a whole number from 2 to 1000, not %s\n",
            n_text);
    return false;
  }
  if (!write_block(base, (int)n)) return false;
  printf("%s.xyz, %s.q: %ld nodes\n", base.c_str(), base.c_str(), n * n * n);
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && !strcmp(argv[1], "--large")) return write_large(argv[2]) ? 0 : 1;
  if (argc == 3 && !strcmp(argv[1], "--demo")) return write_demo(argv[2]) ? 0 : 1;
  if (argc == 4 && !strcmp(argv[1], "--block")) return write_sized_block(argv[2], argv[3]) ? 0 : 1;
  if (argc == 2 && argv[1][0] != '-') return write_small(argv[1]) ? 0 : 1;
  fprintf(stderr,
          "USAGE: quivane_datasets DIR | quivane_datasets --large DIR | quivane_datasets --demo DIR |\n"
          "       quivane_datasets --block N BASE\n");
  return 2;
}
