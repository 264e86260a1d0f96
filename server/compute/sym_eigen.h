// Principal axes of symmetric 3x3 tensors: the tensor glyphs and the calculator's
// eigenvalues and eigenvectors.
#pragma once

// The eigenvalues of the symmetric 3x3 tensor a, falling (major, middle,
// minor), and unit eigenvectors vectors[k] for values[k], each turned so
// that its first non-zero component (x, then y, then z) is positive: the
// vector values[k] * vectors[k] then points like a positive component
// exactly when the axis is in tension. Cyclic Jacobi rotations in double.
// false, with nothing written, when a component is not a finite number.
bool sym_principal_axes(const double a[3][3], double values[3], double vectors[3][3]);
