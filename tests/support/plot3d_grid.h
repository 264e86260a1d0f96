// A PLOT3D grid file of the generated datasets read straight from its bytes
// (multi-zone, iblanked, C binary, little-endian: the zone count, the
// dimensions, then per zone x, y, z and iblank), and brute-force counts
// over it that the tests compare with what the client and server made.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qtest {

struct P3d_zone {
  int n[3];                 // nodes along I, J, K
  std::vector<float> xyz;   // per node x, y, z, I fastest
  std::vector<int> iblank;  // per node, I fastest
};

// The zones of the file; empty when it cannot be read.
std::vector<P3d_zone> p3d_read_cbin(const std::string &file);

// A zone of a PLOT3D solution (Q) file: the freestream values and, per
// node (I fastest), the five conserved quantities.
struct P3d_q_zone {
  int n[3];
  float mach, alpha, reynolds, time;
  std::vector<float> q[5];  // density, momentum x, y, z, total energy per unit volume
};
// The zones of a multi-zone 3-D C binary little-endian Q file; empty when
// it cannot be read.
std::vector<P3d_q_zone> p3d_read_q_cbin(const std::string &file);
// Writes a single-zone 3-D C binary grid BASE.xyz and its solution BASE.q
// of n[0] x n[1] x n[2] nodes, big-endian or little-endian: node (i, j, k)
// at xyz(i, j, k) with the five conserved quantities q(i, j, k), and the
// freestream values 0.5, 1, 1000 and time 0. False when a file cannot be
// written.
struct P3d_node {
  float xyz[3];
  float q[5];
};
bool p3d_write_block(const std::string &base, const int n[3], bool big_endian,
                     const std::function<P3d_node(int i, int j, int k)> &at);
// The distinct iblank values of all zones, ascending (the server's names
// "iblank <v>" in this order).
std::vector<int> p3d_iblank_values(const std::vector<P3d_zone> &zones);
// Faces of the cells of a zone whose eight nodes pass keep(value): with
// border_only the faces that only one such cell has, else every face once.
template <class Keep>
int p3d_cell_faces(const P3d_zone &z, bool border_only, Keep keep);
// The number of the zone's cells whose eight nodes pass keep(value).
template <class Keep>
int p3d_cells(const P3d_zone &z, Keep keep);

}  // namespace qtest

#include "plot3d_grid_impl.h"

namespace qtest {

// The command lines (without "VERSION") that read the generated three-zone
// iblanked grid and its solution from data_dir, make one inside part of
// each whole zone with full representation, an iblank part of the first
// two of them on the item "iblank 1", and end the part building.
std::vector<std::string> p3d_build_commands(const std::string &data_dir);

}  // namespace qtest
