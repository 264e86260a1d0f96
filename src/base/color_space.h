// Colour-space conversions between RGB and HSV, all values 0..1, and the
// radius factor of the colour chooser's hexagon.
#pragma once

// Hue as a fraction of a turn; -1/360 when undefined (saturation 0).
void rgb_to_hsv(float r, float g, float b, float *h, float *s, float *v);
// A hue outside 0..1 leaves the outputs unchanged.
void hsv_to_rgb(float h, float s, float v, float *r, float *g, float *b);
// Radius factor of the hexagon for a hue: 1 at corners, 0.866 mid-edge.
float saturation_factor(float hue);
