// Tensor functions of the calculator on symmetric 3x3 tensors given as
// their six components xx yy zz xy yz xz. Eigenvalues and eigenvectors by
// cyclic Jacobi rotations (compute/sym_eigen.h). Von Mises and the determinant come from
// the components; Tresca is the largest less the smallest principal value.
#include <cmath>

#include "compute/calc_fields.h"
#include "compute/sym_eigen.h"

void calc_sym_eigen(const double t[6], double val[3], double vec[3][3]) {
  const double a[3][3] = {{t[0], t[3], t[5]}, {t[3], t[1], t[4]}, {t[5], t[4], t[2]}};
  if (sym_principal_axes(a, val, vec)) return;
  // A component that is not a number leaves every value and axis undefined.
  for (int k = 0; k < 3; k++) {
    val[k] = NAN;
    for (int d = 0; d < 3; d++) vec[k][d] = NAN;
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
