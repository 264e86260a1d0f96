#include "wavefront_parts.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace qtest {

std::map<int, std::vector<std::vector<float>>> wavefront_nodes_by_part(const std::string &obj) {
  std::vector<std::vector<float>> vertices;
  std::map<int, std::set<long>> used;
  std::istringstream in(obj);
  std::string l;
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
    const size_t dash = l.find(" - ", lead.size());
    if (dash == std::string::npos) continue;
    names[atoi(l.c_str() + lead.size())] = l.substr(dash + 3);
  }
  return names;
}

}  // namespace qtest
