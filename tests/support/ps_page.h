// Reading back the sampled image of a raster PostScript page: the
// hexadecimal data after its operator line.
#pragma once

#include <string>
#include <vector>

namespace qtest {

struct Ps_hex_data {
  std::vector<int> bytes;  // the decoded samples in the file's order
  size_t digits = 0;       // hexadecimal digits read
  bool lines_ok = true;    // every line but the last holds exactly 70 digits
};

// The data from the line after the first line equal to operator_line
// ("image", "colorimage") to the next line that is not hexadecimal digits.
Ps_hex_data ps_hex_data(const std::string &text, const std::string &operator_line);

}  // namespace qtest
