// Small 3-vector helpers of the interaction tools.
#include "base/vector3.h"

#include <cmath>

#include "base/matrix.h"

float normlz(float v[3]) {
  // The casts keep the squares of tiny components from vanishing: 1e-30 squared is 1e-60, which a
  // float rounds to zero.
  double len = std::sqrt((double)v[0] * v[0] + (double)v[1] * v[1] + (double)v[2] * v[2]);
  // A NaN length also fails this test, so v stays unchanged.
  if (len > 0.0)
    for (int i = 0; i < 3; i++) v[i] = (float)(v[i] / len);
  return (float)len;
}

float to_degrees(float radians) { return radians * Rad_to_deg_f; }
float to_radians(float degrees) { return degrees * 0.017453293f; }
