// Small 3-vector helpers shared by the drawing, viewing and interaction code.
// The short ones are inline: they sit in the inner loops of the face drawing.
#pragma once

#include <cmath>
#include <cstring>

// Normalises v in place and returns its former length; a vector of length 0
// is left unchanged. The length and quotients are taken in double.
float normlz(float v[3]);
// Radians to degrees (factor Rad_to_deg_f).
float to_degrees(float radians);
// Degrees to radians (factor 0.017453293).
float to_radians(float degrees);

// to = from.
inline void copy3(float to[3], const float from[3]) { memcpy(to, from, 3 * sizeof(float)); }

// Scalar product a . b, summed x, y, z in float.
inline float dot3(const float a[3], const float b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Length of v in float.
inline float length3(const float v[3]) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Distance from a to b in float.
inline float distance3(const float a[3], const float b[3]) {
  const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  return length3(d);
}

// out = a x b; out may be a or b.
inline void cross_p(const float a[3], const float b[3], float out[3]) {
  float x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

// v scaled to unit length in float arithmetic (normlz works in double); the
// zero vector stays zero.
inline void unit3(float v[3]) {
  float len = length3(v);
  if (len > 0.0f)
    for (int c = 0; c < 3; c++) v[c] /= len;
}
