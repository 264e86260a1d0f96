// What tests compare against in an ASCII legacy-VTK file, read straight from
// its text: the points, the cells with their types and part numbers (the
// cell array "part"), and the per-node values of one named scalar.  T is the
// precision the values are read in (float reads exactly what the server
// reads; double serves sums).
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace qtest {

template <class T>
struct Vtk_ascii {
  std::vector<T> xyz;                     // x, y, z per point
  std::vector<std::vector<int>> cells;    // the point indices of each cell
  std::vector<int> types, part;           // per cell
  std::vector<T> scalar;                  // per point, of the scalar asked for
};

template <class T>
Vtk_ascii<T> read_vtk_ascii(const std::string &path, const std::string &scalar) {
  std::ifstream in(path);
  Vtk_ascii<T> m;
  std::string word;
  while (in >> word) {
    if (word == "POINTS") {
      int n = 0;
      std::string type;
      in >> n >> type;
      m.xyz.resize((size_t)n * 3);
      for (T &x : m.xyz) in >> x;
    } else if (word == "CELLS") {
      int n = 0, size = 0;
      in >> n >> size;
      m.cells.resize(n);
      for (auto &c : m.cells) {
        int k = 0;
        in >> k;
        c.resize(k);
        for (int &v : c) in >> v;
      }
    } else if (word == "CELL_TYPES") {
      int n = 0;
      in >> n;
      m.types.resize(n);
      for (int &t : m.types) in >> t;
    } else if (word == "SCALARS") {
      std::string name, type, rest;
      in >> name >> type;
      if (name != scalar) continue;
      std::getline(in, rest);  // the component count
      std::getline(in, rest);  // LOOKUP_TABLE default
      m.scalar.resize(m.xyz.size() / 3);
      for (T &t : m.scalar) in >> t;
    } else if (word == "part") {
      int comps = 0, n = 0;
      std::string type;
      in >> comps >> n >> type;
      m.part.resize(n);
      for (int &p : m.part) in >> p;
    }
  }
  return m;
}

}  // namespace qtest
