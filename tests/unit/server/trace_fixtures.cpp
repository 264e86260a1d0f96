/*
 * Makes meshes and nodal data whose right answers can be worked out by hand, for checking tracing
 * and point location. Cutting into tetrahedra adds no nodes to those of the hexahedra. Sampling
 * reads the coordinates as they stand, so a part has to be moved before its field is made.
 */
#include "trace_fixtures.h"

#include "model_fixtures.h"

namespace qtest {

Ds_part_rec tet_mesh(const Ds_part_rec &block) {
  // The two middle corners run round the ring 1, 2, 3, 7, 4, 5 and back to 1, so each piece shares
  // a face with the next.
  static const int Tets[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                 {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
  Ds_part_rec hexes = hexahedra_of(block);
  Ds_part_rec p;
  p.number = block.number;
  p.name = "tetrahedra";
  p.x = hexes.x;
  p.y = hexes.y;
  p.z = hexes.z;
  p.elem_off.push_back(0);
  for (size_t e = 0; e < hexes.elem_type.size(); e++) {
    const int *h = &hexes.elem_conn[hexes.elem_off[e]];
    for (const auto &t : Tets) {
      p.elem_type.push_back(DS_TETRA4);
      for (int k : t) p.elem_conn.push_back(h[k]);
      p.elem_off.push_back((int)p.elem_conn.size());
    }
  }
  return p;
}

void barycentric(const Ds_part_rec &p, const int *n, const double x[3], double b[4]) {
  auto at = [&p](int i, int c) { return (double)(c == 0 ? p.x[i] : c == 1 ? p.y[i] : p.z[i]); };
  double m[3][3], r[3];
  for (int c = 0; c < 3; c++) {
    // The edges from node 0 are the columns, so the solution holds the weights of nodes 1 to 3;
    // node 0 takes the rest of 1.
    for (int k = 0; k < 3; k++) m[c][k] = at(n[k + 1], c) - at(n[0], c);
    r[c] = x[c] - at(n[0], c);
  }
  double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  // Cramer's rule, one column replaced by r at a time.
  for (int k = 0; k < 3; k++) {
    double a[3][3];
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) a[i][j] = j == k ? r[i] : m[i][j];
    b[k + 1] = (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0])) /
               det;
  }
  b[0] = 1 - b[1] - b[2] - b[3];
}

void shift(Ds_part_rec *p, float dx, float dy, float dz) {
  for (float &v : p->x.edit()) v += dx;
  for (float &v : p->y.edit()) v += dy;
  for (float &v : p->z.edit()) v += dz;
}

std::vector<float> node_field(const Ds_part_rec &p,
                              const std::function<std::array<double, 3>(double, double, double)> &f) {
  const size_t n = p.x.size();
  std::vector<float> out(3 * n);
  for (size_t i = 0; i < n; i++) {
    std::array<double, 3> v = f(p.x[i], p.y[i], p.z[i]);
    // With n = 1331 nodes, the y component of node 5 lands at 1331 + 5 = 1336.
    for (int c = 0; c < 3; c++) out[c * n + i] = (float)v[c];
  }
  return out;
}

}  // namespace qtest
