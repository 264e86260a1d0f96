// Cyclic Jacobi eigen-decomposition of symmetric 3x3 tensors (tensor glyphs,
// the calculator's tensor functions).
#include "compute/sym_eigen.h"

#include <algorithm>
#include <cmath>

// Works on a copy a, which the rotations drive towards diagonal form while v collects their
// product; the diagonal then holds the eigenvalues and column i of v the axis of a[i][i].
bool sym_principal_axes(const double a_in[3][3], double values[3], double vectors[3][3]) {
  double a[3][3], v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      if (!std::isfinite(a_in[i][j])) return false;
      // Averages mirrored entries, so the rotations get an exactly symmetric matrix: 2 and 4 both
      // become 3.
      a[i][j] = 0.5 * (a_in[i][j] + a_in[j][i]);
    }
  for (int sweep = 0; sweep < 50; sweep++) {
    double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
    double diag = std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2]);
    if (off <= 1e-300 || off <= 1e-17 * diag) break;
    for (int p = 0; p < 2; p++)
      for (int q = p + 1; q < 3; q++) {
        // A zero entry needs no rotation and would divide by zero in theta.
        if (a[p][q] == 0) continue;
        // The rotation in the (p, q) plane that zeroes a[p][q].
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        // The smaller root of t*t + 2*theta*t - 1 = 0 keeps the turn within 45 degrees. Diagonals
        // 2, 2 with a[p][q] = 1 give theta 0, t 1 and new diagonals 1 and 3.
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < 3; k++) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        // Must follow the column pass, since it turns the rows of that result.
        for (int k = 0; k < 3; k++) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; k++) {
          const double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&a](int i, int j) { return a[i][i] > a[j][j]; });
  for (int k = 0; k < 3; k++) {
    const int col = order[k];
    values[k] = a[col][col];
    // Rounding noise is no component: it would decide the sign.
    for (int c = 0; c < 3; c++)
      if (std::fabs(v[c][col]) < 1e-12) v[c][col] = 0;
    double sign = 0;
    for (int c = 0; c < 3 && sign == 0; c++)
      if (v[c][col] != 0) sign = v[c][col] > 0 ? 1 : -1;
    if (sign == 0) sign = 1;
    // Columns of v become rows of vectors.
    for (int c = 0; c < 3; c++) vectors[k][c] = sign * v[c][col];
  }
  return true;
}
