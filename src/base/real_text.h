// The text of a real number written into a file the program reads back
// (palettes, contexts and their companions, curves, recorded command
// lines): it reads back to the very same value.
#pragma once

struct Real_text {
  char c[48];
};

// v as the usual printf format of its writer gives it (one conversion of
// a real: "%f", "%.4e", "%g" ...) when that text reads back to v; else the
// fewest significant digits that do (at most 9 for a float, 17 for a
// double), as "%g" gives them. Old files keep reading as they did, and a
// value the usual format would round (1.4e-6 under "%f", 1.3022 under
// "%.4e") comes back whole.
Real_text real_text(float v, const char *usual = "%g");
Real_text real_text(double v, const char *usual = "%g");
