/*
 * Takes Wavefront OBJ text apart by part, so that tests can compare node coordinates, part names
 * and element counts. Each function makes its own pass over the text and shares no state with the
 * others. Where elements are assigned to a part, the last part line read decides, so the order of
 * lines matters.
 */
#include "wavefront_parts.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace qtest {

std::map<int, std::vector<std::vector<float>>> wavefront_nodes_by_part(const std::string &obj) {
  std::vector<std::vector<float>> vertices;
  // Sets, so a node shared by several elements of one part comes out once, in index order; a node
  // shared by two parts appears under both.
  std::map<int, std::set<long>> used;
  std::istringstream in(obj);
  std::string l;
  // Elements before the first "g Part_" line are filed under part 0.
  int group = 0;
  while (std::getline(in, l)) {
    std::istringstream words(l);
    std::string w;
    words >> w;
    if (w == "v") {
      std::vector<float> v(3);
      words >> v[0] >> v[1] >> v[2];
      vertices.push_back(v);
    } else if (w == "g" && l.rfind("g Part_", 0) == 0) {
      group = atoi(l.c_str() + 7);
    } else if (w == "f" || w == "l") {
      long k;
      while (words >> k) used[group].insert(k);
    }
  }
  std::map<int, std::vector<std::vector<float>>> out;
  // Resolved after the whole text is read, so elements may precede their vertices. Indices count
  // from 1 (index 1 is vertices[0]), and those out of range are dropped.
  for (const auto &g : used)
    for (long k : g.second)
      if (k >= 1 && k <= (long)vertices.size()) out[g.first].push_back(vertices[k - 1]);
  return out;
}

std::map<int, std::string> wavefront_part_names(const std::string &obj) {
  std::map<int, std::string> names;
  std::istringstream in(obj);
  std::string l;
  const std::string lead = "# Part # ";
  while (std::getline(in, l)) {
    if (l.rfind(lead, 0) != 0) continue;
    // The first " - " after the lead ends the number: "# Part # 3 - Wing - left" gives 3 and "Wing
    // - left".
    const size_t dash = l.find(" - ", lead.size());
    if (dash == std::string::npos) continue;
    names[atoi(l.c_str() + lead.size())] = l.substr(dash + 3);
  }
  return names;
}

std::map<std::string, std::pair<int, int>> wavefront_counts_by_name(const std::string &obj) {
  std::map<std::string, std::pair<std::set<std::string>, int>> seen;
  std::string name;
  size_t at = 0;
  while (at < obj.size()) {
    size_t end = obj.find('\n', at);
    if (end == std::string::npos) end = obj.size();
    const std::string line = obj.substr(at, end - at);
    at = end + 1;
    if (line.rfind("# Part # ", 0) == 0) {
      const size_t dash = line.find(" - ");
      name = dash == std::string::npos ? line : line.substr(dash + 3);
      // Creates the entry, so a part without elements is still reported, as {0, 0}. Parts of the
      // same name are counted together.
      seen[name];
    } else if (!name.empty() && (line.rfind("f ", 0) == 0 || line.rfind("l ", 0) == 0)) {
      seen[name].second++;
      size_t from = 2;
      while (from < line.size()) {
        size_t blank = line.find(' ', from);
        if (blank == std::string::npos) blank = line.size();
        seen[name].first.insert(line.substr(from, blank - from));
        from = blank + 1;
      }
    }
  }
  std::map<std::string, std::pair<int, int>> counts;
  // Distinct nodes first, elements second: "f 1 2 3" and "f 2 3 4" give {4, 2}.
  for (const auto &p : seen) counts[p.first] = {(int)p.second.first.size(), p.second.second};
  return counts;
}

}  // namespace qtest
