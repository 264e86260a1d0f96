// The parts of a Wavefront file the client exports ("test: wave"), read
// back by the test's own reader.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qtest {

// The nodes a Wavefront file's faces and lines use, by part (its "g Part_N"
// group), each node once.
std::map<int, std::vector<std::vector<float>>> wavefront_nodes_by_part(const std::string &obj);

// The names the file gives its parts (the "# Part # N - NAME" comment above
// each group), by part number.
std::map<int, std::string> wavefront_part_names(const std::string &obj);

// Nodes and elements (faces and lines) of each part, by the name the file
// gives it.
std::map<std::string, std::pair<int, int>> wavefront_counts_by_name(const std::string &obj);

}  // namespace qtest
