// Small datasets written by the calculator tests themselves (legacy VTK
// text the stand-in reads), and the calculator's exchanges asked as the
// client asks them.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/model.h"

namespace calctest {

// An unstructured grid: points, cells (VTK cell type and points), the part
// of each cell, point scalars and vectors given as functions of the point,
// and constants.
struct Grid {
  std::vector<std::array<double, 3>> points;
  std::vector<std::pair<int, std::vector<int>>> cells;
  std::vector<int> part;  // per cell, 1-based
  std::vector<std::pair<std::string, std::function<double(const std::array<double, 3> &)>>> scalars;
  std::vector<std::pair<std::string, std::function<std::array<double, 3>(const std::array<double, 3> &)>>> vectors;
  std::vector<std::pair<std::string, double>> constants;
  std::string text() const;
};

enum { VTK_LINE = 3, VTK_TRIANGLE = 5, VTK_TETRA = 10, VTK_HEXAHEDRON = 12 };

// Adds to g the box [0,nx]x[0,ny]x[0,nz] of unit cells as part part:
// hexahedra, or each cell as six tetrahedra (as_tets). Its points are its
// own.
void add_box(Grid *g, int nx, int ny, int nz, bool as_tets, int part, double scale = 1.0);
// Adds the unit square x = 0, 0 <= y, z <= 1 as two triangles (part part).
void add_unit_square_x0(Grid *g, int part);
// Adds the polyline through the points as line cells (part part).
void add_polyline(Grid *g, const std::vector<std::array<double, 3>> &through, int part);

// One reply value; a failed read fails the test.
int recv_int(int ch);
float recv_float(int ch);
// A name as the calculator's requests send it: int 1 and the string, or
// int 0 when empty.
void send_name(int ch, const std::string &name);
// The part of this number in a case read here.
const Ds_part_rec &part_of(const Ds_case_rec &c, int number);

// "compute_math" as the client runs it; replies read as far as the client
// reads them.
struct Math_reply {
  int named = -1;     // the reply to the name (1: it is in the expression); -1 not asked
  int refused = -1;   // complex or tensor
  int unknown = -1;   // unknown names
  int code = -1;      // 1, or the fault's code
  int type = -9, valid = -1, node = -1, further = -1;
  std::vector<int> last;  // the final status ints read
  float constant = 0;
};
Math_reply compute_math(int ch, const std::vector<int> &parts, const std::string &expr,
                        const std::string &name, int repl = -1, int repl_type = -1);

// The server id of a variable by name from "get results" (-1 when absent)
// and its computed flag.
struct Listed {
  int id = -1;
  int computed = -1;
};
Listed find_variable(int ch, const std::string &name);

}  // namespace calctest
