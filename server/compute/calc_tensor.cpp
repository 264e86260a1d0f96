// Tensor functions of the calculator on symmetric 3x3 tensors given as
// their six components xx yy zz xy yz xz. Eigenvalues and eigenvectors by
// cyclic Jacobi rotations: each rotation zeroes one off-diagonal entry;
// sweeps repeat until the off-diagonal part is negligible against the
// diagonal (a few sweeps for 3x3). Von Mises and the determinant come from
// the components; Tresca is the largest less the smallest principal value.
#include <algorithm>
#include <cmath>

#include "compute/calc_fields.h"

void calc_sym_eigen(const double t[6], double val[3], double vec[3][3]) {
  double a[3][3] = {{t[0], t[3], t[5]}, {t[3], t[1], t[4]}, {t[5], t[4], t[2]}};
  double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // columns: eigenvectors
  for (int sweep = 0; sweep < 50; sweep++) {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    const double diag = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
    if (off <= 1e-30 * diag || off == 0) break;
    for (int p = 0; p < 2; p++)
      for (int q = p + 1; q < 3; q++) {
        if (a[p][q] == 0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const double tn = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(tn * tn + 1), s = tn * c;
        for (int k = 0; k < 3; k++) {  // a = a J
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; k++) {  // a = J^T a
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
    val[k] = a[order[k]][order[k]];
    for (int d = 0; d < 3; d++) vec[k][d] = v[d][order[k]];
  }
}

double calc_von_mises(const double t[6]) {
  const double dxy = t[0] - t[1], dyz = t[1] - t[2], dzx = t[2] - t[0];
  return std::sqrt(0.5 * (dxy * dxy + dyz * dyz + dzx * dzx) +
                   3 * (t[3] * t[3] + t[4] * t[4] + t[5] * t[5]));
}

double calc_tresca(const double t[6]) {
  double val[3], vec[3][3];
  calc_sym_eigen(t, val, vec);
  return val[0] - val[2];
}

double calc_determinant(const double t[6]) {
  return t[0] * (t[1] * t[2] - t[4] * t[4]) - t[3] * (t[3] * t[2] - t[4] * t[5]) +
         t[5] * (t[3] * t[4] - t[1] * t[5]);
}
