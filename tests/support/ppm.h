// Binary PPM pictures, as Ghostscript renders PostScript pages for the
// tests: the reader, and the render of a page.
#pragma once

#include <string>
#include <vector>

namespace qtest {

// A binary PPM file: size and RGB bytes, top row first; w = h = 0 when the
// file could not be read.
struct Ppm {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char *at(int x, int y) const { return &rgb[3 * ((size_t)y * w + x)]; }
};
Ppm read_ppm(const std::string &path);

// The page of a PostScript or EPS file rendered by Ghostscript at the
// resolution (dots per inch) into out (a PPM file), with the extra
// arguments before the file; Ghostscript's messages in *err.
Ppm gs_render(const std::string &file, const std::string &out, const std::string &resolution,
              const std::vector<std::string> &extra, std::string *err);

}  // namespace qtest
