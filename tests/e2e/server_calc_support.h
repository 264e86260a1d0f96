// Helpers of the calculator request tests: datasets written by the test
// (legacy VTK, fields given as functions of the coordinates), the function
// requests as the client sends them, and the values and variable rows the
// server then serves.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "data_server.h"

namespace qcalc {

using Xyz = std::function<double(double x, double y, double z)>;

// A node field of the fixture: a scalar (one function) or a vector (three).
struct Field {
  std::string name;
  std::vector<Xyz> comps;
};

// Node coordinates from (i, j, k).
using Place = std::function<void(int i, int j, int k, double out[3])>;

// Lines of a legacy VTK file: a time field (when time >= 0), the lines
// head (a structured grid's dimensions), the points, the lines cells (an
// unstructured grid's cells), then the point data.
inline std::string vtk_text(const std::string &dataset, const std::string &head,
                            const std::vector<std::array<double, 3>> &pts, const std::string &cells,
                            const std::vector<Field> &fields, double time) {
  std::string s = "# vtk DataFile Version 3.0\ncalc fixture\nASCII\nDATASET " + dataset + "\n";
  char line[256];
  if (time >= 0) {
    snprintf(line, sizeof line, "FIELD FieldData 1\nTIME 1 1 float\n%.9g\n", time);
    s += line;
  }
  s += head;
  snprintf(line, sizeof line, "POINTS %zu float\n", pts.size());
  s += line;
  for (const auto &p : pts) {
    snprintf(line, sizeof line, "%.9g %.9g %.9g\n", p[0], p[1], p[2]);
    s += line;
  }
  s += cells;
  snprintf(line, sizeof line, "POINT_DATA %zu\n", pts.size());
  s += line;
  for (const Field &f : fields) {
    s += f.comps.size() == 1 ? "SCALARS " + f.name + " float 1\nLOOKUP_TABLE default\n"
                             : "VECTORS " + f.name + " float\n";
    for (const auto &p : pts) {
      for (size_t c = 0; c < f.comps.size(); c++) {
        snprintf(line, sizeof line, "%.9g%c", f.comps[c](p[0], p[1], p[2]),
                 c + 1 == f.comps.size() ? '\n' : ' ');
        s += line;
      }
    }
  }
  return s;
}

inline void write_file(const std::string &path, const std::string &text) {
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_TRUE(f) << path;
  fputs(text.c_str(), f);
  fclose(f);
}

// A curvilinear block of ni x nj x nk nodes: its grid lines bent, so that
// differences along them are not along the axes.
inline std::vector<std::array<double, 3>> bent_nodes(int ni, int nj, int nk) {
  std::vector<std::array<double, 3>> pts;
  for (int k = 0; k < nk; k++)
    for (int j = 0; j < nj; j++)
      for (int i = 0; i < ni; i++)
        pts.push_back({i + 0.2 * j + 0.05 * j * k, j * (1 + 0.1 * i) + 0.1 * k, k + 0.1 * i * i});
  return pts;
}

inline std::string block_vtk(int ni, int nj, int nk, const std::vector<Field> &fields, double time = -1) {
  char dims[64];
  snprintf(dims, sizeof dims, "DIMENSIONS %d %d %d\n", ni, nj, nk);
  return vtk_text("STRUCTURED_GRID", dims, bent_nodes(ni, nj, nk), "", fields, time);
}

// The same bent nodes as tetrahedra, six per cell around its diagonal.
inline std::string tets_vtk(int ni, int nj, int nk, const std::vector<Field> &fields) {
  static const int Tets[6][4] = {{0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7},
                                 {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7}};
  std::string conn;
  int cells = 0;
  char line[128];
  for (int k = 0; k + 1 < nk; k++)
    for (int j = 0; j + 1 < nj; j++)
      for (int i = 0; i + 1 < ni; i++) {
        auto corner = [&](int bits) {
          return (i + (bits & 1)) + ni * ((j + (bits >> 1 & 1)) + nj * (k + (bits >> 2 & 1)));
        };
        for (const auto &t : Tets) {
          snprintf(line, sizeof line, "4 %d %d %d %d\n", corner(t[0]), corner(t[1]), corner(t[2]), corner(t[3]));
          conn += line;
          cells++;
        }
      }
  std::string c;
  snprintf(line, sizeof line, "CELLS %d %d\n", cells, 5 * cells);
  c += line + conn;
  snprintf(line, sizeof line, "CELL_TYPES %d\n", cells);
  c += line;
  for (int e = 0; e < cells; e++) c += "10\n";
  return vtk_text("UNSTRUCTURED_GRID", "", bent_nodes(ni, nj, nk), c, fields, -1);
}

// A variable as "get results" lists it.
struct Row {
  int id = -1, computed = -1;
  std::string name;
  int block = -1;  // 0 scalars, 1 vectors, 2 tensors, 3 constants, 4 complex scalars, 5 complex vectors
};

inline std::string recv_str(int ch) {
  char buf[512];
  int len = 0;
  EXPECT_EQ(ccrstr(ch, 1, buf, sizeof buf, &len), 0);
  return std::string(buf, len > 0 ? len : 0);
}

inline int recv_int(int ch) {
  int v = -99;
  EXPECT_EQ(ccrint(ch, 1, &v), 0);
  return v;
}

inline std::vector<Row> get_results(int ch) {
  EXPECT_EQ(ccsstr(ch, "get results", 11), 0);
  int count[6];
  for (int &c : count) c = recv_int(ch);
  std::vector<Row> rows;
  for (int block : {4, 5, 0, 1, 2, 3})
    for (int k = 0; k < count[block]; k++) {
      Row r;
      r.block = block;
      r.id = recv_int(ch);
      if (block == 0 || block == 1) recv_int(ch), recv_int(ch);
      r.computed = recv_int(ch);
      if (recv_int(ch) == 2) recv_int(ch);
      if (block >= 4) {
        float unused;
        EXPECT_EQ(ccrflt(ch, 1, &unused), 0);
      }
      if (block != 3) recv_int(ch);
      r.name = recv_str(ch);
      rows.push_back(r);
    }
  return rows;
}

inline const Row *row_named(const std::vector<Row> &rows, const std::string &name) {
  for (const Row &r : rows)
    if (r.name == name) return &r;
  return nullptr;
}

// The two replies of a function request.
struct Made {
  int id = -99, status = -99;
};

// The opening of a request: keyword, part count, the reply, the parts.
// False when the server refused.
inline bool open(int ch, const std::string &keyword, const std::vector<int> &parts) {
  EXPECT_EQ(ccsstr(ch, keyword.c_str(), (int)keyword.size()), 0);
  EXPECT_EQ(ccsint(ch, (int)parts.size()), 0);
  if (recv_int(ch) == -1) return false;
  EXPECT_EQ(ccsinn(ch, parts.data(), (int)parts.size()), 0);
  return true;
}

inline void send_name(int ch, const std::string &name) {
  if (name.empty()) {
    EXPECT_EQ(ccsint(ch, 0), 0);
    return;
  }
  EXPECT_EQ(ccsint(ch, 1), 0);
  EXPECT_EQ(ccsstr(ch, name.c_str(), (int)name.size()), 0);
}

// A request in the common frame; values sends the function's values.
inline Made frame(int ch, const std::string &keyword, const std::vector<int> &parts,
                  const std::function<void()> &values, const std::string &name, int repl = -1) {
  Made m;
  if (!open(ch, keyword, parts)) return m;
  values();
  send_name(ch, name);
  EXPECT_EQ(ccsint(ch, repl), 0);
  m.id = recv_int(ch);
  m.status = recv_int(ch);
  return m;
}

inline std::function<void()> ints(int ch, std::vector<int> v) {
  return [ch, v] {
    for (int x : v) EXPECT_EQ(ccsint(ch, x), 0);
  };
}

// The values of a variable on a part at the current step, component by
// component ("load scalar parts" / "load vector parts"); empty when the
// part has none.
inline std::vector<std::vector<float>> values(int ch, bool vector, int part, int id,
                                              bool complex = false) {
  const char *kw = vector ? "load vector parts" : "load scalar parts";
  EXPECT_EQ(ccsstr(ch, kw, 17), 0);
  EXPECT_EQ(ccsint(ch, 1), 0);
  int rep = 3;
  EXPECT_EQ(ccsinn(ch, &part, 1), 0);
  EXPECT_EQ(ccsinn(ch, &rep, 1), 0);
  EXPECT_EQ(ccsint(ch, id), 0);
  std::vector<int> a[5];
  for (auto &v : a) v = qtest::recv_ints(ch, 1);
  recv_int(ch);
  std::vector<std::vector<float>> comps;
  const int n = a[2][0];
  if (a[0][0] != 0 || n == 0) return comps;
  std::vector<float> buf(3 * (size_t)n);
  for (int block = 0; block < (complex ? 2 : 1); block++) {
    int got = -1;
    if (!vector) {
      EXPECT_EQ(ccrnscl(ch, 1, buf.data(), n, &got), 0);
      comps.emplace_back(buf.begin(), buf.begin() + n);
      continue;
    }
    EXPECT_EQ(ccrnvec(ch, 1, buf.data(), n, &got), 0);
    for (int c = 0; c < 3; c++) {
      std::vector<float> one(n);
      for (int k = 0; k < n; k++) one[k] = buf[3 * (size_t)k + c];
      comps.push_back(one);
    }
  }
  return comps;
}

// "active time" t; the reply read whole.
inline void active_time(int ch, float t) {
  EXPECT_EQ(ccsstr(ch, "active time", 11), 0);
  EXPECT_EQ(ccsflt(ch, t), 0);
  ASSERT_EQ(recv_int(ch), 1);
  float f;
  recv_int(ch);
  EXPECT_EQ(ccrflt(ch, 1, &f), 0);
  recv_int(ch), recv_int(ch), recv_int(ch);
  EXPECT_EQ(ccrflt(ch, 1, &f), 0);
  recv_int(ch);
}

}  // namespace qcalc
