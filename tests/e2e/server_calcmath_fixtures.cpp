// Datasets and exchanges of the calculator tests (see server_calcmath_fixtures.h).
#include "server_calcmath_fixtures.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "base/ccp.h"

namespace calctest {

// Builds grids in memory, writes them as legacy VTK text, and plays the client's side of
// calculator requests over a connection. The add functions append to one Grid, numbering nodes
// from the points already there, so pieces added one after another share no points. They push one
// part entry with each cell, because the text declares as many part values as cells. The exchange
// functions send and read in a fixed order on one channel; a value left unread would be taken for
// the answer to the next request.
std::string Grid::text() const {
  std::ostringstream o;
  // Nine significant digits are enough for a float to survive being written and read back.
  o.precision(9);
  o << "# vtk DataFile Version 3.0\ncalculator fixture\nASCII\nDATASET UNSTRUCTURED_GRID\n";
  if (!constants.empty()) {
    o << "FIELD FieldData " << constants.size() << "\n";
    for (const auto &c : constants) o << c.first << " 1 1 float\n" << c.second << "\n";
  }
  o << "POINTS " << points.size() << " float\n";
  for (const auto &p : points) o << p[0] << " " << p[1] << " " << p[2] << "\n";
  size_t size = 0;
  // The second number of CELLS counts every integer in the list, each cell's leading node count
  // included: two triangles give 2 * (3 + 1) = 8.
  for (const auto &c : cells) size += c.second.size() + 1;
  o << "CELLS " << cells.size() << " " << size << "\n";
  for (const auto &c : cells) {
    o << c.second.size();
    for (int n : c.second) o << " " << n;
    o << "\n";
  }
  o << "CELL_TYPES " << cells.size() << "\n";
  for (const auto &c : cells) o << c.first << "\n";
  o << "CELL_DATA " << cells.size() << "\nFIELD FieldData 1\npart 1 " << cells.size() << " int\n";
  for (int p : part) o << p << "\n";
  if (!scalars.empty() || !vectors.empty()) o << "POINT_DATA " << points.size() << "\n";
  for (const auto &s : scalars) {
    o << "SCALARS " << s.first << " float 1\nLOOKUP_TABLE default\n";
    for (const auto &p : points) o << s.second(p) << "\n";
  }
  for (const auto &v : vectors) {
    o << "VECTORS " << v.first << " float\n";
    for (const auto &p : points) {
      std::array<double, 3> w = v.second(p);
      o << w[0] << " " << w[1] << " " << w[2] << "\n";
    }
  }
  return o.str();
}

void add_box(Grid *g, int nx, int ny, int nz, bool as_tets, int part, double scale) {
  const int base = (int)g->points.size();
  // The x index runs fastest, then y, then z, matching the push order below; with nx = ny = 2,
  // at(1, 1, 0) is base + 4.
  auto at = [&](int i, int j, int k) { return base + (k * (ny + 1) + j) * (nx + 1) + i; };
  for (int k = 0; k <= nz; k++)
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i <= nx; i++) g->points.push_back({i * scale, j * scale, k * scale});
  // The six tetrahedra of a cube round its diagonal from corner 0 to 6.
  static const int Tets[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                 {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
  for (int k = 0; k < nz; k++)
    for (int j = 0; j < ny; j++)
      for (int i = 0; i < nx; i++) {
        // Corners in VTK hexahedron order, round the lower face and then round the upper one; Tets
        // indexes into this same order.
        const int c[8] = {at(i, j, k),         at(i + 1, j, k),         at(i + 1, j + 1, k),
                          at(i, j + 1, k),     at(i, j, k + 1),         at(i + 1, j, k + 1),
                          at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)};
        if (!as_tets) {
          g->cells.push_back({VTK_HEXAHEDRON, std::vector<int>(c, c + 8)});
          g->part.push_back(part);
          continue;
        }
        for (const auto &t : Tets) {
          g->cells.push_back({VTK_TETRA, {c[t[0]], c[t[1]], c[t[2]], c[t[3]]}});
          g->part.push_back(part);
        }
      }
}

void add_unit_square_x0(Grid *g, int part) {
  const int b = (int)g->points.size();
  g->points.push_back({0, 0, 0});
  g->points.push_back({0, 1, 0});
  g->points.push_back({0, 1, 1});
  g->points.push_back({0, 0, 1});
  g->cells.push_back({VTK_TRIANGLE, {b, b + 1, b + 2}});
  g->cells.push_back({VTK_TRIANGLE, {b, b + 2, b + 3}});
  g->part.push_back(part);
  g->part.push_back(part);
}

void add_polyline(Grid *g, const std::vector<std::array<double, 3>> &through, int part) {
  const int b = (int)g->points.size();
  for (const auto &p : through) g->points.push_back(p);
  // Three points give two lines; one point or none gives no cell.
  for (int k = 0; k + 1 < (int)through.size(); k++) {
    g->cells.push_back({VTK_LINE, {b + k, b + k + 1}});
    g->part.push_back(part);
  }
}

template <class T>
static T recv_one(int ch, int (*recv)(int, int, T *)) {
  T v = T(-99);
  // EXPECT, since ASSERT cannot be used in a function returning a value; after a failed read the
  // caller carries on.
  EXPECT_EQ(recv(ch, 1, &v), 0);
  return v;
}
int recv_int(int ch) { return recv_one<int>(ch, ccrint); }
float recv_float(int ch) { return recv_one<float>(ch, ccrflt); }

void send_name(int ch, const std::string &name) {
  EXPECT_EQ(ccsint(ch, name.empty() ? 0 : 1), 0);
  if (!name.empty()) {
    EXPECT_EQ(ccsstr(ch, name.data(), (int)name.size()), 0);
  }
}

// Searches by part number, not position. The fallback after a recorded failure needs at least one
// part, and the reference lives only as long as c.
const Ds_part_rec &part_of(const Ds_case_rec &c, int number) {
  for (const Ds_part_rec &p : c.parts)
    if (p.number == number) return p;
  ADD_FAILURE() << "no part " << number;
  return c.parts[0];
}

// Each early return is a point where the exchange ends, so members still at their initial values
// show which replies were never reached.
Math_reply compute_math(int ch, const std::vector<int> &parts, const std::string &expr,
                        const std::string &name, int repl, int repl_type) {
  Math_reply r;
  EXPECT_EQ(ccsstr(ch, "compute_math", 12), 0);
  EXPECT_EQ(ccsint(ch, (int)parts.size()), 0);
  EXPECT_EQ(recv_int(ch), 0);
  if (!parts.empty()) {
    EXPECT_EQ(ccsinn(ch, parts.data(), (int)parts.size()), 0);
  }
  EXPECT_EQ(ccsstr(ch, expr.data(), (int)expr.size()), 0);
  send_name(ch, name);
  // This reply comes only when a name was sent; nonzero ends the request before repl is sent.
  if (!name.empty() && (r.named = recv_int(ch)) != 0) return r;
  EXPECT_EQ(ccsint(ch, repl), 0);
  EXPECT_EQ(ccsint(ch, repl_type), 0);
  if ((r.refused = recv_int(ch)) != 0) return r;
  if ((r.unknown = recv_int(ch)) != 0) return r;
  if ((r.code = recv_int(ch)) != 1) return r;
  recv_int(ch);  // unused
  r.type = recv_int(ch);
  r.valid = recv_int(ch);
  r.node = recv_int(ch);
  r.further = recv_int(ch);
  const bool field = r.type == 0 || r.type == 1;
  // No final status follows in these cases: an unnamed "temp*2" on a held part stops here with
  // type 0, valid 1 and last empty.
  if ((repl != -1 && r.type != repl_type) || (field && !r.valid) || (r.node && !r.valid) ||
      r.further != 0 || (name.empty() && field))
    return r;
  // A new result has three statuses, a replacement two; the first nonzero one is kept and ends the
  // reading.
  for (int k = 0; k < (repl == -1 ? 3 : 2); k++) {
    r.last.push_back(recv_int(ch));
    if (r.last.back() != 0) return r;
  }
  if (r.type == -1) r.constant = recv_float(ch);
  return r;
}

Listed find_variable(int ch, const std::string &name) {
  Listed found;
  EXPECT_EQ(ccsstr(ch, "get results", 11), 0);
  int count[6];
  for (int &c : count) c = recv_int(ch);
  // Records: complex scalars, complex vectors, scalars, vectors, tensors, constants.
  const int order[6] = {4, 5, 0, 1, 2, 3};
  for (int b : order) {
    for (int k = 0; k < count[b]; k++) {
      int id = recv_int(ch);
      if (b == 0 || b == 1) {
        recv_int(ch);
        recv_int(ch);
      }
      int computed = recv_int(ch);
      // A value of 2 here brings one more integer, which must be read to stay in step.
      if (recv_int(ch) == 2) recv_int(ch);
      if (b == 4 || b == 5) recv_float(ch);
      if (b != 3) recv_int(ch);
      char buf[256];
      int len = 0;
      EXPECT_EQ(ccrstr(ch, 1, buf, sizeof buf, &len), 0);
      // No early exit on a match: the remaining records must still be read off the channel.
      if (std::string(buf, len) == name) found = {id, computed};
    }
  }
  return found;
}

}  // namespace calctest
