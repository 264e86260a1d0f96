// Colour-space conversions (see color_space.h).
#include "base/color_space.h"

#include <cmath>

void rgb_to_hsv(float r, float g, float b, float *h, float *s, float *v) {
  float max = r > g ? r : g;
  if (b > max) max = b;
  float min = r < g ? r : g;
  if (b < min) min = b;
  float delta = max - min;
  *v = max;
  *s = max == 0.0f ? 0.0f : delta / max;
  // A grey has delta 0, so it must leave before the divisions below.
  if (*s == 0.0f) {
    *h = -1.0f / 360.0f;
    return;
  }
  float rc = (max - r) / delta, gc = (max - g) / delta, bc = (max - b) / delta;
  float H;
  if (r == max)
    H = bc - gc;
  else if (g == max)
    H = 2.0f + rc - bc;
  else
    H = 4.0f + gc - rc;
  H *= 60.0f;
  // Only the red sector can go negative: (1, 0, 0.5) gives bc - gc = -0.5, so -30 degrees, stored
  // as 330 / 360.
  if (H < 0.0f) H += 360.0f;
  *h = H / 360.0f;
}

void hsv_to_rgb(float h, float s, float v, float *r, float *g, float *b) {
  if (s == 0.0f) {
    *r = *g = *b = v;
    return;
  }
  float H = h * 360.0f;
  // A full turn is hue 0 again; left at 360 it would give i = 6 and match no case.
  if (H == 360.0f) H = 0.0f;
  H /= 60.0f;
  float fi = floorf(H);
  int i = static_cast<int>(fi);
  float f = H - fi;
  float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0: *r = v; *g = t; *b = p; break;
    case 1: *r = q; *g = v; *b = p; break;
    case 2: *r = p; *g = v; *b = t; break;
    case 3: *r = p; *g = q; *b = v; break;
    case 4: *r = t; *g = p; *b = v; break;
    case 5: *r = v; *g = p; *b = q; break;
    default: break;
  }
}

float saturation_factor(float hue) {
  float H = hue * 360.0f;
  if (H == 360.0f) H = 0.0f;
  float i = floorf(H / 60.0f);
  float f = (H - 60.0f * i) / 60.0f;
  // (a, b) runs along a hexagon edge from (1, 0) at f = 0 to (0.5, 0.866) towards f = 1; its
  // length is the distance from the centre.
  float a = 1.0f - 0.5f * f, b = 0.866f * f;
  return sqrtf(a * a + b * b);
}
