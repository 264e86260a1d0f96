// A reader of PCL raster jobs for the tests: splits the stream into its
// escape sequences and decodes the raster rows of every page (compression
// methods 0, 2, 3 and 9, as the printer would), independently of the
// client's encoder.
#pragma once

#include <string>
#include <vector>

namespace qtest {

struct PclPage {
  int x = -1, y = -1;  // cursor position of "*p#X" and "*p#Y" before the raster, -1 none
  int planes = 1;      // 3 after "*r-3U"
  // Per output row, its plane rows as decoded (row_bytes each); the last
  // plane of a row is the one sent with "W".
  std::vector<std::vector<std::string>> rows;
};

struct PclJob {
  std::vector<std::string> commands;  // every escape sequence but the row transfers, e.g. "*t300R"
  std::vector<PclPage> pages;         // one per "*r1A"
  std::string error;                  // empty when the whole stream was understood
};

// Decodes bytes, whose rows are row_bytes long.
PclJob pcl_decode(const std::string &bytes, int row_bytes);
// Set bits of plane p over all rows of page.
long pcl_dots(const PclPage &page, int plane);

}  // namespace qtest
