// The server's readers on the generated datasets under tests/data and on
// small files written here: what each dataset loads to, the mixed model's
// border, ASCII against binary, the part split, the series, the dataset
// kinds and cell types of legacy VTK, and the PLOT3D flavours and iblank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <sstream>

#include "compute/compute.h"
#include "harness.h"
#include "model_fixtures.h"
#include "plot3d_grid.h"
#include "readers/file_in.h"
#include "readers/readers.h"

namespace {

using qtest::data;
using qtest::load;

std::map<int, int64_t> kinds_of(const Ds_part_rec &p) {
  int64_t counts[DS_ELEM_TYPES];
  ds_elem_counts(p, counts);
  std::map<int, int64_t> m;
  for (int t = 0; t < DS_ELEM_TYPES; t++)
    if (counts[t]) m[t] = counts[t];
  return m;
}

struct Part_expect {
  const char *name;
  int nodes;
  std::map<int, int64_t> kinds;
  std::array<float, 6> extents;
};

const std::vector<Part_expect> Mixed_parts = {
    {"Hex block", 24, {{DS_HEXA8, 4}, {DS_PENTA6, 4}}, {0, 2, 0, 2, 0, 2}},
    {"Pyramids and tets", 9, {{DS_TETRA4, 4}, {DS_PYRAMID5, 4}}, {3, 4, 0, 1, 0, 1}},
    {"Shell", 12, {{DS_QUAD4, 5}, {DS_TRIA3, 2}}, {0, 3, 3, 5, 0, 0}},
};
const std::vector<Part_expect> Zones3_parts = {
    {"Zone 1", 60, {{DS_HEXA8, 24}}, {0, 2, 0, 1.25f, 0, 1.6875f}},
    {"Zone 2", 64, {{DS_HEXA8, 27}}, {10, 11.5f, 0, 1.125f, 0, 2.4375f}},
    {"Zone 3", 36, {{DS_HEXA8, 10}}, {20, 22.5f, 0, 1.125f, 0, 0.875f}},
};

TEST(ServerReaders, EachDatasetLoadsItsPartsVariablesAndSteps) {
  struct Case {
    const char *file, *result;
    int vars, steps;
    const std::vector<Part_expect> &parts;
  } cases[] = {
      {"vtk/mixed.vtk", "", 6, 1, Mixed_parts},
      {"vtk/mixed_bin.vtk", "", 6, 1, Mixed_parts},
      {"vtk/series/mixed_*.vtk", "", 6, 5, Mixed_parts},
      {"vtk/series/mixed_0003.vtk", "", 6, 5, Mixed_parts},  // one file names its series
      {"plot3d/zones3_c.xyz", "plot3d/zones3_c.q", 7, 1, Zones3_parts},
      {"plot3d/zones3_fbe.xyz", "", 0, 1, Zones3_parts},
      {"plot3d/plane2d.xyz", "plot3d/plane2d.q", 7, 1, {{"Zone 1", 30, {{DS_QUAD4, 20}}, {0, 2.5f, 0, 1.625f, 0, 0}}}},
      {"plot3d/line1d.xyz", "", 0, 1, {{"Zone 1", 7, {{DS_BAR2, 6}}, {0, 3, 0, 0, 0, 0}}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    Ds_case_rec k = load(data(c.file), *c.result ? data(c.result) : "");
    EXPECT_EQ(k.vars.size(), (size_t)c.vars);
    EXPECT_EQ(k.times.size(), (size_t)c.steps);
    ASSERT_EQ(k.parts.size(), c.parts.size());
    for (size_t i = 0; i < c.parts.size(); i++) {
      const Ds_part_rec &p = k.parts[i];
      EXPECT_EQ(p.number, (int)i + 1);
      EXPECT_EQ(p.name, c.parts[i].name);
      EXPECT_EQ(ds_node_count(p), c.parts[i].nodes);
      EXPECT_EQ(kinds_of(p), c.parts[i].kinds);
      std::array<float, 6> e;
      ds_extents(p, e.data());
      EXPECT_EQ(e, c.parts[i].extents);
      for (size_t v = 0; v < k.vars.size(); v++) {
        if (k.vars[v].where == DS_AT_CASE) continue;
        int per = k.vars[v].where == DS_AT_NODES ? ds_node_count(p) : ds_elem_count(p);
        for (int s = 0; s < c.steps; s++) {
          std::string err;
          ASSERT_EQ(ds_step_load(&k, s, &err), 0) << err;
          const Ds_field_rec *f = ds_field_if(p, (int)v, s);
          ASSERT_NE(f, nullptr) << k.vars[v].name << " step " << s;
          EXPECT_EQ(f->data.size(), (size_t)per * ds_var_components(k.vars[v].kind)) << k.vars[v].name;
        }
      }
    }
  }
}

TEST(ServerReaders, MixedModelVariablesAndBorders) {
  Ds_case_rec k = load(data("vtk/mixed.vtk"));
  struct Var {
    const char *name;
    Ds_var_kind kind;
    Ds_var_where where;
  } vars[] = {{"load_factor", DS_CONSTANT, DS_AT_CASE}, {"temperature", DS_SCALAR, DS_AT_NODES},
              {"velocity", DS_VECTOR, DS_AT_NODES},     {"harmonic", DS_COMPLEX_SCALAR, DS_AT_NODES},
              {"pressure", DS_SCALAR, DS_AT_ELEMENTS},  {"stress", DS_TENSOR, DS_AT_ELEMENTS}};
  ASSERT_EQ(k.vars.size(), std::size(vars));
  for (size_t v = 0; v < k.vars.size(); v++) {
    EXPECT_EQ(k.vars[v].name, vars[v].name);
    EXPECT_EQ(k.vars[v].kind, vars[v].kind) << vars[v].name;
    EXPECT_EQ(k.vars[v].where, vars[v].where) << vars[v].name;
  }
  // Hand counts: the block's 4 bottom and 8 side quadrilaterals, its roofs'
  // 8 sloped quadrilaterals and 4 end triangles; the cube's 4 pyramid bases
  // and the 4 triangles of its two split faces; the shell's 10 boundary
  // edges. Outward faces enclose the solids' volumes, 4 + 4 x 0.5 and 1.
  struct Border {
    int quads, triangles, bars;
    double volume;
  } borders[] = {{20, 4, 0, 6}, {4, 4, 0, 1}, {0, 0, 10, 0}};
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(k.parts[i].name);
    const Ds_rep_rec *r = ds_rep(&k.parts[i], DS_REP_BORDER, 0);
    std::multiset<int> sizes = qtest::sizes_of(*r);
    EXPECT_EQ(sizes.count(4), (size_t)borders[i].quads);
    EXPECT_EQ(sizes.count(3), (size_t)borders[i].triangles);
    EXPECT_EQ(sizes.count(2), (size_t)borders[i].bars);
    EXPECT_NEAR(qtest::enclosed_volume(k.parts[i], *r), borders[i].volume, 1e-6);
  }
  // The complex scalar: real parts of the part's nodes, then imaginary
  // parts; file node 1 is the part's node 1 (cos 0.5 and sin 0.5 to 1/256).
  const Ds_values &harmonic = ds_field_if(k.parts[0], 3, 0)->data;
  EXPECT_EQ(harmonic[1], 225 / 256.0f);
  EXPECT_EQ(harmonic[24 + 1], 123 / 256.0f);
  // Element values follow their elements into the parts: pressure is
  // 10 + the file's cell index.
  EXPECT_EQ(ds_field_if(k.parts[1], 4, 0)->data[0], 18);
  EXPECT_EQ(ds_field_if(k.parts[2], 4, 0)->data[6], 32);
}

void expect_same_case(const Ds_case_rec &a, const Ds_case_rec &b) {
  ASSERT_EQ(a.parts.size(), b.parts.size());
  ASSERT_EQ(a.vars.size(), b.vars.size());
  EXPECT_EQ(a.times, b.times);
  for (size_t v = 0; v < a.vars.size(); v++) {
    EXPECT_EQ(a.vars[v].name, b.vars[v].name);
    EXPECT_EQ(a.vars[v].kind, b.vars[v].kind);
    EXPECT_EQ(a.vars[v].steps, b.vars[v].steps);
    EXPECT_EQ(a.vars[v].constants, b.vars[v].constants);
  }
  for (size_t i = 0; i < a.parts.size(); i++) {
    const Ds_part_rec &p = a.parts[i], &q = b.parts[i];
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.name, q.name);
    EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << "coordinates differ";
    EXPECT_TRUE(p.iblank == q.iblank) << "iblank differs";
    EXPECT_EQ(p.elem_type, q.elem_type);
    EXPECT_TRUE(p.elem_off == q.elem_off && p.elem_conn == q.elem_conn) << "elements differ";
    for (size_t v = 0; v < a.vars.size(); v++)
      for (size_t s = 0; s < a.times.size(); s++) {
        const Ds_field_rec *f = ds_field_if(p, (int)v, (int)s), *g = ds_field_if(q, (int)v, (int)s);
        ASSERT_EQ(f == nullptr, g == nullptr);
        if (f) {
          EXPECT_TRUE(f->data == g->data) << a.vars[v].name << " differs at step " << s;
        }
      }
  }
}

TEST(ServerReaders, AsciiAndBinaryVtkLoadTheSameModel) {
  expect_same_case(load(data("vtk/mixed.vtk")), load(data("vtk/mixed_bin.vtk")));
}

TEST(ServerReaders, SeriesHasOneStepPerFileWithItsTimeAndValues) {
  Ds_case_rec k = load(data("vtk/series/mixed_*.vtk"));
  EXPECT_EQ(k.times, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(k.files.size(), 5u);
  int load_factor = ds_find_var(k, "load_factor"), temperature = ds_find_var(k, "temperature");
  EXPECT_EQ(k.vars[load_factor].constants, (std::vector<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(k.vars[temperature].steps, (std::vector<int>{0, 1, 2, 3, 4}));
  const Ds_part_rec &p = k.parts[0];
  for (int s = 0; s < 5; s++) {
    std::string err;
    ASSERT_EQ(ds_step_load(&k, s, &err), 0) << err;
    EXPECT_EQ(ds_field_if(p, temperature, s)->data[17], 2 + 4 + 3 + s);  // node (2, 2, 1)
  }
  // The first step equals the single file.
  Ds_case_rec single = load(data("vtk/mixed.vtk"));
  std::string err;
  ASSERT_EQ(ds_step_load(&k, 0, &err), 0) << err;
  EXPECT_TRUE(ds_field_if(p, temperature, 0)->data == ds_field_if(single.parts[0], temperature, 0)->data);
}

// A small legacy VTK file written for one test.
std::string vtk_file(const qtest::TempDir &dir, const std::string &body, const char *name = "t.vtk") {
  std::string path = dir.file(name);
  qtest::write_file(path, "# vtk DataFile Version 3.0\ntitle of it\nASCII\n" + body);
  return path;
}

// The numbers of a legacy VTK ASCII file that follow its line starting with
// head (a LOOKUP_TABLE line after it skipped): count of them, as written.
std::vector<double> numbers_after(const std::string &text, const std::string &head, size_t count) {
  size_t at = text.find("\n" + head);
  EXPECT_NE(at, std::string::npos) << head;
  std::istringstream in(text.substr(text.find('\n', at + 1) + 1));
  std::vector<double> v;
  std::string tok;
  while (v.size() < count && in >> tok) {
    if (tok == "LOOKUP_TABLE") {
      in >> tok;
      continue;
    }
    v.push_back(std::stod(tok));
  }
  EXPECT_EQ(v.size(), count) << head;
  return v;
}

// Every variable of the mixed model holds, on every part, the values its
// file gives: the test reads the file's text itself and finds each part
// node's point by its coordinates and each element's cell by the part
// array, in file order.
TEST(ServerReaders, VariablesOfEachKindHoldTheValuesOfTheFileText) {
  const std::string path = data("vtk/mixed.vtk"), text = qtest::read_file(path);
  Ds_case_rec k = load(path);
  const size_t points = 45, cells = 23;
  std::vector<double> xyz = numbers_after(text, "POINTS", 3 * points);
  std::vector<double> part_of = numbers_after(text, "part 1", cells);
  struct Array {
    const char *var, *head, *description;
    int comps;  // per tuple in the file
    bool at_cells;
  } arrays[] = {{"temperature", "SCALARS temperature", "temperature", 1, false},
                {"velocity", "VECTORS velocity", "velocity", 3, false},
                {"pressure", "SCALARS pressure", "pressure", 1, true},
                {"stress", "TENSORS stress", "stress", 9, true}};
  for (const Array &a : arrays) {
    SCOPED_TRACE(a.var);
    int id = ds_find_var(k, a.var);
    ASSERT_GE(id, 0);
    EXPECT_EQ(k.vars[id].description, a.description);
    size_t tuples = a.at_cells ? cells : points;
    std::vector<double> file = numbers_after(text, a.head, tuples * a.comps);
    for (size_t pi = 0; pi < k.parts.size(); pi++) {
      const Ds_part_rec &p = k.parts[pi];
      // The file's points or cells that are the part's nodes or elements.
      std::vector<size_t> items;
      if (a.at_cells) {
        for (size_t c = 0; c < cells; c++)
          if (part_of[c] == pi + 1) items.push_back(c);
      } else {
        for (int n = 0; n < ds_node_count(p); n++)
          for (size_t q = 0; q < points; q++)
            if (xyz[3 * q] == p.x[n] && xyz[3 * q + 1] == p.y[n] && xyz[3 * q + 2] == p.z[n]) items.push_back(q);
      }
      ASSERT_EQ(items.size(), (size_t)(a.at_cells ? ds_elem_count(p) : ds_node_count(p)));
      const Ds_values &held = ds_field_if(p, id, 0)->data;
      ASSERT_EQ(held.size(), items.size() * a.comps);
      for (int c = 0; c < a.comps; c++)
        for (size_t i = 0; i < items.size(); i++)
          EXPECT_EQ(held[c * items.size() + i], (float)file[items[i] * a.comps + c]) << "item " << i << " comp " << c;
    }
  }
  // The complex scalar: the real array's values, then the imaginary one's.
  int harmonic = ds_find_var(k, "harmonic");
  EXPECT_EQ(k.vars[harmonic].kind, DS_COMPLEX_SCALAR);
  EXPECT_EQ(k.vars[harmonic].description, "harmonic_re, harmonic_im");
  std::vector<double> re = numbers_after(text, "harmonic_re", points), im = numbers_after(text, "harmonic_im", points);
  const Ds_part_rec &shell = k.parts[2];
  const Ds_values &h = ds_field_if(shell, harmonic, 0)->data;
  for (int n = 0; n < ds_node_count(shell); n++)
    for (size_t q = 0; q < points; q++)
      if (xyz[3 * q] == shell.x[n] && xyz[3 * q + 1] == shell.y[n] && xyz[3 * q + 2] == shell.z[n]) {
        EXPECT_EQ(h[n], (float)re[q]);
        EXPECT_EQ(h[ds_node_count(shell) + n], (float)im[q]);
      }
  // Field data: TIME is the step's time, load_factor a constant.
  EXPECT_EQ(ds_find_var(k, "TIME"), -1);
  EXPECT_EQ(k.times, std::vector<float>{(float)numbers_after(text, "TIME", 1)[0]});
  EXPECT_EQ(k.vars[ds_find_var(k, "load_factor")].constants,
            std::vector<float>{(float)numbers_after(text, "load_factor", 1)[0]});
}

// Arrays of the widths the model has no kind for, symmetric tensors, real
// and imaginary arrays that do and do not pair, and values that are not
// finite numbers.
TEST(ServerReaders, ArrayWidthsComplexPairsAndValuesThatAreNotNumbers) {
  qtest::TempDir dir("vtkwidths");
  std::string path = dir.file("widths.vtk");
  qtest::write_file(path,
                    "# vtk DataFile Version 3.0\nwidths\nASCII\nDATASET UNSTRUCTURED_GRID\n"
                    "POINTS 2 float\n0 0 0 1 0 0\nCELLS 1 3\n2 0 1\nCELL_TYPES 1\n3\n"
                    "POINT_DATA 2\nTENSORS6 sym float\n1 2 3 4 5 6\n11 12 13 14 15 16\n"
                    "SCALARS odd float 1\nLOOKUP_TABLE default\nnan inf\n"
                    "FIELD more 5\nquad 4 2 float\n1 2 3 4 5 6 7 8\nsix 6 2 float\n1 2 3 4 5 6 11 12 13 14 15 16\n"
                    "a_re 1 2 float\n1 2\na_im 3 2 float\n1 2 3 4 5 6\nb_re 3 2 float\n1 2 3 4 5 6\n"
                    "CELL_DATA 1\nFIELD more 1\nb_im 3 1 float\n7 8 9\n");
  testing::internal::CaptureStderr();
  Ds_case_rec k = load(path);
  std::string said = testing::internal::GetCapturedStderr();
  // Symmetric tensors of either section, in the format's order xx yy zz xy
  // yz xz, are served as full tensors, row by row.
  for (const char *name : {"sym", "six"}) {
    SCOPED_TRACE(name);
    int id = ds_find_var(k, name);
    ASSERT_GE(id, 0);
    EXPECT_EQ(k.vars[id].kind, DS_TENSOR);
    const Ds_values &t = ds_field_if(k.parts[0], id, 0)->data;
    ASSERT_EQ(t.size(), 18u);
    for (int n = 0; n < 2; n++) {
      float base = 10.0f * n, xx = base + 1, yy = base + 2, zz = base + 3, xy = base + 4, yz = base + 5, xz = base + 6;
      float full[3][3] = {{xx, xy, xz}, {xy, yy, yz}, {xz, yz, zz}};
      for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(t[(3 * r + c) * 2 + n], full[r][c]) << "node " << n << " " << r << c;
    }
  }
  // Four components: four scalars, said on stderr with file, array and width.
  for (int c = 0; c < 4; c++) {
    int id = ds_find_var(k, "quad_" + std::to_string(c));
    ASSERT_GE(id, 0) << c;
    EXPECT_EQ(k.vars[id].kind, DS_SCALAR);
    EXPECT_TRUE(ds_field_if(k.parts[0], id, 0)->data == (Ds_floats{(float)(c + 1), (float)(c + 5)}));
    EXPECT_EQ(k.vars[id].description, "quad component " + std::to_string(c + 1) + " of 4");
  }
  EXPECT_NE(said.find(path + ": array quad has 4 components"), std::string::npos) << said;
  // a_re and a_im differ in width: two variables, neither lost.
  EXPECT_EQ(k.vars[ds_find_var(k, "a_re")].kind, DS_SCALAR);
  EXPECT_EQ(k.vars[ds_find_var(k, "a_im")].kind, DS_VECTOR);
  EXPECT_EQ(ds_find_var(k, "a"), -1);
  // b_re at the nodes and b_im at the cells do not pair either.
  EXPECT_EQ(k.vars[ds_find_var(k, "b_re")].where, DS_AT_NODES);
  EXPECT_EQ(k.vars[ds_find_var(k, "b_im")].where, DS_AT_ELEMENTS);
  // Values that are not finite numbers are kept as they are.
  const Ds_values &odd = ds_field_if(k.parts[0], ds_find_var(k, "odd"), 0)->data;
  EXPECT_TRUE(std::isnan(odd[0]));
  EXPECT_TRUE(std::isinf(odd[1]) && odd[1] > 0);
}

// A description is one line of at most 79 characters.
TEST(ServerReaders, DescriptionsAreCutToOneLineOf79Characters) {
  qtest::TempDir dir("vtkdesc");
  std::string re(70, 'r');
  std::string path = vtk_file(dir, "DATASET POLYDATA\nPOINTS 1 float\n0 0 0\nVERTICES 1 2\n1 0\nPOINT_DATA 1\n"
                                   "SCALARS " + re + "_re float\nLOOKUP_TABLE default\n1\n"
                                   "SCALARS " + re + "_im float\nLOOKUP_TABLE default\n2\n");
  Ds_case_rec k = load(path);
  ASSERT_EQ(k.vars.size(), 1u);
  EXPECT_EQ(k.vars[0].description, (re + "_re, " + re + "_im").substr(0, 79));
}

// An array whose length is not that of its points or cells is refused
// with the file and the array named; nothing is loaded.
TEST(ServerReaders, ArraysOfTheWrongLengthAreRefused) {
  struct Case {
    const char *what, *data, *says;
  } cases[] = {
      {"field array in point data", "POINT_DATA 3\nFIELD f 1\nw 1 2 float\n1 2\n",
       "array w has 2 tuples where 3 are announced"},
      {"field array in cell data", "CELL_DATA 1\nFIELD f 1\nc 3 2 float\n1 2 3 4 5 6\n",
       "array c has 2 tuples where 1 are announced"},
      {"point data count", "POINT_DATA 4\nSCALARS s float\nLOOKUP_TABLE default\n1 2 3 4\n",
       "POINT_DATA announces 4 values for 3 points"},
      {"values run out", "POINT_DATA 3\nVECTORS v float\n1 2 3 4 5 6\n", "v: 9 values cannot fit"},
  };
  qtest::TempDir dir("vtklength");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = vtk_file(dir, std::string("DATASET POLYDATA\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n"
                                                 "POLYGONS 1 4\n3 0 1 2\n") + c.data);
    Ds_case_rec k;
    std::string err;
    EXPECT_EQ(read_dataset(&k, path, "", &err), -1);
    EXPECT_EQ(err.find(path + ": "), 0u) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_TRUE(k.parts.empty() && k.vars.empty());
  }
}


TEST(ServerReaders, PartCellArraySplitsPartsWithTheirOwnNodes) {
  qtest::TempDir dir("vtkparts");
  // Two quads of part 7 and one triangle of part 3 sharing node 1.
  std::string path = vtk_file(dir,
                              "DATASET UNSTRUCTURED_GRID\nPOINTS 6 float\n"
                              "0 0 0 1 0 0 1 1 0 0 1 0 2 0 0 2 1 0\n"
                              "CELLS 3 14\n4 0 1 2 3\n3 1 4 5\n4 1 4 5 2\nCELL_TYPES 3\n9 5 9\n"
                              "POINT_DATA 6\nSCALARS t float\nLOOKUP_TABLE default\n0 10 20 30 40 50\n"
                              "CELL_DATA 3\nSCALARS part int 1\nLOOKUP_TABLE default\n7 3 7\n"
                              "SCALARS e float\nLOOKUP_TABLE default\n100 101 102\n");
  Ds_case_rec k = load(path);
  ASSERT_EQ(k.parts.size(), 2u);
  EXPECT_EQ(k.parts[0].name, "Part 3");
  EXPECT_EQ(k.parts[1].name, "Part 7");
  EXPECT_EQ(ds_find_var(k, "part"), -1) << "the part array is no variable";
  int t = ds_find_var(k, "t"), e = ds_find_var(k, "e");
  const Ds_part_rec &tri = k.parts[0], &quads = k.parts[1];
  EXPECT_EQ(ds_node_count(tri), 3);
  EXPECT_TRUE(ds_field_if(tri, t, 0)->data == (Ds_floats{10, 40, 50}));
  EXPECT_TRUE(ds_field_if(tri, e, 0)->data == (Ds_floats{101}));
  EXPECT_EQ(ds_node_count(quads), 6);
  EXPECT_TRUE(quads.elem_conn == (Ds_ints{0, 1, 2, 3, 1, 4, 5, 2}));
  EXPECT_TRUE(ds_field_if(quads, e, 0)->data == (Ds_floats{100, 102}));
  // Names from part_names, the i-th for the i-th smallest value; a repeated
  // name made unique.
  std::string named = vtk_file(dir,
                               "DATASET UNSTRUCTURED_GRID\nFIELD FieldData 1\npart_names 1 2 string\nWing\nWing\n"
                               "POINTS 3 float\n0 0 0 1 0 0 0 1 0\nCELLS 2 5\n1 0\n2 1 2\nCELL_TYPES 2\n1 3\n"
                               "CELL_DATA 2\nFIELD FieldData 1\npart 1 2 int\n5 2\n",
                               "named.vtk");
  Ds_case_rec n = load(named);
  ASSERT_EQ(n.parts.size(), 2u);
  EXPECT_EQ(n.parts[0].name, "Wing");
  EXPECT_EQ(n.parts[1].name, "Wing (2)");
  EXPECT_EQ(n.parts[0].elem_type, std::vector<unsigned char>{DS_BAR2});
}

// Arrays of no values in a binary file are read as nothing (their storage
// has no address): a tetrahedron with two empty field arrays and a vertex
// cell list of none loads whole.
TEST(ServerReaders, BinaryArraysOfNoValuesLoad) {
  qtest::TempDir dir("vtkempty");
  auto be = [](uint32_t v) {
    std::string b;
    for (int i = 3; i >= 0; i--) b += (char)(v >> (8 * i));
    return b;
  };
  auto fl = [&be](float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return be(u);
  };
  std::string body = "# vtk DataFile Version 3.0\nempty arrays\nBINARY\nDATASET POLYDATA\n"
                     "FIELD FieldData 2\nnothing 1 0 float\n\nnone 1 0 int\n\nPOINTS 4 float\n";
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f}) body += fl(v);
  body += "\nVERTICES 0 0\n\nPOLYGONS 1 4\n" + be(3) + be(0) + be(1) + be(2) + "\nPOINT_DATA 4\nSCALARS s float\n";
  for (float v : {1.f, 2.f, 3.f, 4.f}) body += fl(v);
  body += "\n";
  std::string path = dir.file("empty.vtk");
  qtest::write_file(path, body);
  Ds_case_rec k = load(path);
  ASSERT_EQ(k.parts.size(), 1u);
  EXPECT_EQ(ds_node_count(k.parts[0]), 4);
  EXPECT_EQ(kinds_of(k.parts[0]), (std::map<int, int64_t>{{DS_TRIA3, 1}}));
  EXPECT_TRUE(ds_field_if(k.parts[0], ds_find_var(k, "s"), 0)->data == (Ds_floats{1, 2, 3, 4}));
}

TEST(ServerReaders, VtkDatasetKindsAndCellTypes) {
  struct Case {
    const char *what;
    const char *body;
    int structured;
    std::array<int, 3> ijk;
    int nodes;
    std::map<int, int64_t> kinds;
    std::function<void(Ds_case_rec &)> more;
  } cases[] = {
      {"structured points",
       "DATASET STRUCTURED_POINTS\nDIMENSIONS 3 2 2\nORIGIN 1 2 3\nSPACING 0.5 1 2\n"
       "POINT_DATA 12\nSCALARS s float\nLOOKUP_TABLE default\n0 1 2 3 4 5 6 7 8 9 10 11\n",
       1, {3, 2, 2}, 12, {{DS_HEXA8, 2}},
       [](Ds_case_rec &k) {
         const Ds_part_rec &p = k.parts[0];
         EXPECT_EQ(p.x[11], 2);
         EXPECT_EQ(p.y[11], 3);
         EXPECT_EQ(p.z[11], 5);
         EXPECT_EQ(ds_field_if(p, 0, 0)->data[11], 11);
       }},
      {"rectilinear grid",
       "DATASET RECTILINEAR_GRID\nDIMENSIONS 2 3 1\nX_COORDINATES 2 float\n0 1\nY_COORDINATES 3 float\n0 2 5\n"
       "Z_COORDINATES 1 float\n7\nCELL_DATA 2\nSCALARS c float 1\nLOOKUP_TABLE default\n4 5\n",
       1, {2, 3, 1}, 6, {{DS_QUAD4, 2}},
       [](Ds_case_rec &k) {
         const Ds_part_rec &p = k.parts[0];
         EXPECT_EQ(std::make_tuple(p.x[5], p.y[5], p.z[5]), std::make_tuple(1.0f, 5.0f, 7.0f));
         EXPECT_EQ(k.vars[0].where, DS_AT_ELEMENTS);
         EXPECT_EQ(ds_field_if(p, 0, 0)->data[1], 5);
       }},
      {"structured grid, double points",
       "DATASET STRUCTURED_GRID\nDIMENSIONS 2 2 1\nPOINTS 4 double\n0 0 0 1 0 0 0 1 0 1 1 0.5\n", 1, {2, 2, 1}, 4,
       {{DS_QUAD4, 1}}, [](Ds_case_rec &k) { EXPECT_EQ(k.parts[0].z[3], 0.5f); }},
      {"polygonal data: a polyline and a strip give several elements",
       "DATASET POLYDATA\nPOINTS 6 float\n0 0 0 1 0 0 1 1 0 0 1 0 2 0 0 2 1 0\n"
       "VERTICES 1 2\n1 0\nLINES 1 4\n3 0 1 2\nPOLYGONS 2 9\n3 0 1 2\n4 1 4 5 2\nTRIANGLE_STRIPS 1 5\n4 2 3 4 5\n"
       "CELL_DATA 5\nSCALARS id float\nLOOKUP_TABLE default\n10 11 12 13 14\n",
       0, {0, 0, 0}, 6, {{DS_POINT, 1}, {DS_BAR2, 2}, {DS_TRIA3, 3}, {DS_QUAD4, 1}},
       [](Ds_case_rec &k) {
         EXPECT_TRUE(ds_field_if(k.parts[0], 0, 0)->data == (Ds_floats{10, 11, 11, 12, 13, 14, 14}));
       }},
      {"offsets and connectivity; quadratic tetrahedron and pixel keep their corners",
       "DATASET UNSTRUCTURED_GRID\nPOINTS 10 float\n0 0 0 1 0 0 0 1 0 0 0 1 .5 0 0 .5 .5 0 0 .5 0 0 0 .5 .5 0 .5 0 .5 .5\n"
       "CELLS 3 14\nOFFSETS vtktypeint64\n0 10 14\nCONNECTIVITY vtktypeint64\n0 1 2 3 4 5 6 7 8 9 0 1 2 5\n"
       "CELL_TYPES 2\n24\n8\n",
       0, {0, 0, 0}, 10, {{DS_TETRA10, 1}, {DS_QUAD4, 1}},
       [](Ds_case_rec &k) { EXPECT_TRUE(k.parts[0].elem_conn == (Ds_ints{0, 1, 2, 3, 0, 1, 5, 2})); }},
      {"voxel and the format's wedge come out with outward faces",
       "DATASET UNSTRUCTURED_GRID\nPOINTS 14 float\n0 0 0 1 0 0 0 1 0 1 1 0 0 0 1 1 0 1 0 1 1 1 1 1\n"
       "5 0 0 5 1 0 6 0 0 5 0 1 5 1 1 6 0 1\nCELLS 2 16\n8 0 1 2 3 4 5 6 7\n6 8 9 10 11 12 13\nCELL_TYPES 2\n11 13\n",
       0, {0, 0, 0}, 14, {{DS_HEXA8, 1}, {DS_PENTA6, 1}},
       [](Ds_case_rec &k) {
         Ds_part_rec &p = k.parts[0];
         const Ds_rep_rec *r = ds_rep(&p, DS_REP_BORDER, 0);
         EXPECT_EQ(r->elements(), 11);
         int inward = 0;
         for (int e = 0; e < r->elements(); e++) {
           auto n = qtest::normal_of(p, *r, e);
           auto c = qtest::centroid_of(p, *r, e);
           std::array<double, 3> inside = c[0] < 3 ? std::array<double, 3>{0.5, 0.5, 0.5}
                                                   : std::array<double, 3>{5.33, 0.33, 0.5};
           inward += n[0] * (inside[0] - c[0]) + n[1] * (inside[1] - c[1]) + n[2] * (inside[2] - c[2]) > 0;
         }
         EXPECT_EQ(inward, 0);
       }},
  };
  qtest::TempDir dir("vtkkinds");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Ds_case_rec k = load(vtk_file(dir, c.body));
    ASSERT_EQ(k.parts.size(), 1u);
    const Ds_part_rec &p = k.parts[0];
    EXPECT_EQ(p.name, "title of it");
    EXPECT_EQ(p.structured, c.structured);
    if (c.structured) {
      EXPECT_EQ((std::array<int, 3>{p.ijk[0], p.ijk[1], p.ijk[2]}), c.ijk);
    }
    EXPECT_EQ(ds_node_count(p), c.nodes);
    EXPECT_EQ(kinds_of(p), c.kinds);
    c.more(k);
  }
}

TEST(ServerReaders, Plot3dFlavoursLoadEqualCoordinatesAndSolutions) {
  Ds_case_rec ref = load(data("plot3d/zones3_c.xyz"), data("plot3d/zones3_c.q"));
  ASSERT_EQ(ref.parts.size(), 3u);
  EXPECT_EQ(std::count(ref.parts[1].iblank.begin(), ref.parts[1].iblank.end(), 0), 8);
  EXPECT_EQ(ref.times[0], 0.125f);
  EXPECT_EQ(ref.vars[ds_find_var(ref, "FreeMach")].constants[0], 0.5f);
  for (const char *flavour : {"ascii", "cbe", "fle", "fbe", "fbe_dbl"}) {
    SCOPED_TRACE(flavour);
    std::string base = data(std::string("plot3d/zones3_") + flavour);
    Ds_case_rec k = load(base + ".xyz", base + ".q");
    expect_same_case(ref, k);
  }
  // Momentum of a 2-D solution has no z component.
  Ds_case_rec plane = load(data("plot3d/plane2d.xyz"), data("plot3d/plane2d.q"));
  const Ds_values &m = ds_field_if(plane.parts[0], ds_find_var(plane, "Momentum"), 0)->data;
  EXPECT_TRUE(std::all_of(m.begin() + 60, m.end(), [](float v) { return v == 0; }));
  EXPECT_EQ(m[59], 0.5f * (1 + 0.0625f * (5 + 2 * 4)) + 2);  // y momentum at node (5, 4)
}

// A binary solution's values are read when first needed, in whatever order
// and through whichever holder of them, and are the text file's values; a
// solution cut short after its read leaves the values past the cut NaN and
// those before it whole.
TEST(ServerReaders, Plot3dSolutionValuesReadWhenFirstNeeded) {
  const Ds_case_rec ref = load(data("plot3d/zones3_ascii.xyz"), data("plot3d/zones3_ascii.q"));
  const int density = ds_find_var(ref, "Density"), momentum = ds_find_var(ref, "Momentum"),
            energy = ds_find_var(ref, "Energy");
  auto values = [](const Ds_part_rec &p, int var) { return &ds_field_if(p, var, 0)->data; };
  auto same = [&](const Ds_values *got, const Ds_part_rec &want, int var) {
    const Ds_values *w = values(want, var);
    return got->size() == w->size() && memcmp(got->data(), w->data(), w->size() * sizeof(float)) == 0;
  };
  {
    Ds_case_rec k = load(data("plot3d/zones3_fbe.xyz"), data("plot3d/zones3_fbe.q"));
    ASSERT_EQ(k.parts.size(), ref.parts.size());
    for (const Ds_part_rec &p : k.parts)
      for (int v : {density, momentum, energy}) {
        EXPECT_TRUE(values(p, v)->pending()) << p.name << " " << k.vars[v].name;
        EXPECT_EQ(values(p, v)->size(), values(ref.parts[p.number - 1], v)->size());
      }
    // The last zone's energy first, read through another holder of it (a
    // copied part's).
    const Ds_values copy = *values(k.parts[2], energy);
    EXPECT_TRUE(same(&copy, ref.parts[2], energy));
    EXPECT_FALSE(values(k.parts[2], energy)->pending()) << "the part's own holder sees them read";
    EXPECT_TRUE(values(k.parts[2], momentum)->pending()) << "a variable not asked for is not read";
    for (int v : {momentum, density, energy})
      for (int z : {1, 0, 2}) {
        SCOPED_TRACE(k.vars[v].name + " of zone " + std::to_string(z + 1));
        EXPECT_TRUE(same(values(k.parts[z], v), ref.parts[z], v));
      }
  }
  qtest::TempDir dir("p3dlate");
  const std::string grid = dir.file("cut.xyz"), q = dir.file("cut.q");
  std::filesystem::copy_file(data("plot3d/zones3_fbe.xyz"), grid);
  std::filesystem::copy_file(data("plot3d/zones3_fbe.q"), q);
  Ds_case_rec k = load(grid, q);
  const Ds_values *first = values(k.parts[0], density), *last = values(k.parts[2], energy);
  std::filesystem::resize_file(q, std::filesystem::file_size(q) / 2);
  EXPECT_TRUE(same(first, ref.parts[0], density));
  ASSERT_EQ(last->size(), values(ref.parts[2], energy)->size());
  EXPECT_TRUE(std::all_of(last->begin(), last->end(), [](float v) { return std::isnan(v); }));
}

// Values made for one request into its own array (an isosurface of a
// variable not read yet) are the file's, and are not kept: the holder
// still has them to read, and reads the same values when next needed
// whole; values read whole already are not made again.
TEST(ServerReaders, Plot3dValuesMadeForOneRequestAreNotKept) {
  const Ds_case_rec ref = load(data("plot3d/zones3_ascii.xyz"), data("plot3d/zones3_ascii.q"));
  Ds_case_rec k = load(data("plot3d/zones3_fbe.xyz"), data("plot3d/zones3_fbe.q"));
  ASSERT_EQ(k.parts.size(), ref.parts.size());
  for (const char *name : {"Density", "Momentum", "Energy"}) {
    const int var = ds_find_var(k, name);
    for (size_t z = 0; z < k.parts.size(); z++) {
      SCOPED_TRACE(std::string(name) + " of zone " + std::to_string(z + 1));
      const Ds_values &held = ds_field_if(k.parts[z], var, 0)->data;
      const Ds_values &want = ds_field_if(ref.parts[z], var, 0)->data;
      Ds_floats made(3, -1.0f);  // a scratch array that held something else
      ASSERT_TRUE(held.made_into(&made));
      ASSERT_EQ(made.size(), want.size());
      EXPECT_EQ(memcmp(made.data(), want.data(), want.size() * sizeof(float)), 0);
      EXPECT_TRUE(held.pending()) << "kept whole by the holder";
      ASSERT_EQ(held.size(), want.size());
      EXPECT_EQ(memcmp(held.data(), want.data(), want.size() * sizeof(float)), 0) << "read again whole";
      Ds_floats again;
      EXPECT_FALSE(held.made_into(&again)) << "made again once held";
      EXPECT_TRUE(again.empty());
    }
  }
}

// The solution of a block of n nodes beyond several of the reader's windows
// of values, each value told apart from its neighbours.
std::string windows_block(const qtest::TempDir &dir, bool big_endian) {
  const int n[3] = {72, 64, 61};
  const std::string base = dir.file(big_endian ? "wide_be" : "wide_le");
  EXPECT_TRUE(qtest::p3d_write_block(base, n, big_endian, [](int i, int j, int k) {
    const float at = (float)(i + 100 * j + 10000 * k);
    return qtest::P3d_node{{(float)i, (float)j, (float)k},
                           {1 + at * 1e-6f, std::sin(at), std::cos(at) - 2, at * 0.5f, 3 + at * 1e-5f}};
  }));
  return base;
}

// The values of listed items of a binary solution not read yet are those the
// whole read gives, bit for bit, in any order and with repeats, across the
// windows the reader reads them in, in either byte order and precision, a
// 2-D solution's missing z momentum zero; and they are read alone, the
// array left unread.
TEST(ServerReaders, Plot3dListedValuesOfASolutionAreThoseOfItsWholeRead) {
  qtest::TempDir dir("p3dlisted");
  const std::string le = windows_block(dir, false), be = windows_block(dir, true);
  struct Case {
    const char *what;
    std::string base;
  } cases[] = {
      {"three zones, C, little-endian", data("plot3d/zones3_c")},
      {"three zones, C, big-endian", data("plot3d/zones3_cbe")},
      {"three zones, Fortran, little-endian", data("plot3d/zones3_fle")},
      {"three zones, Fortran, big-endian, double precision", data("plot3d/zones3_fbe_dbl")},
      {"2-D", data("plot3d/plane2d")},
      {"a block over several windows, little-endian", le},
      {"a block over several windows, big-endian", be},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Ds_case_rec listed = load(c.base + ".xyz", c.base + ".q"), whole = load(c.base + ".xyz", c.base + ".q");
    ASSERT_FALSE(listed.parts.empty());
    for (const char *name : {"Density", "Momentum", "Energy"}) {
      const int var = ds_find_var(listed, name);
      const int comps = ds_var_components(listed.vars[var].kind);
      for (size_t z = 0; z < listed.parts.size(); z++) {
        SCOPED_TRACE(std::string(name) + " of zone " + std::to_string(z + 1));
        const int n = ds_node_count(listed.parts[z]);
        const Ds_values &some = ds_field_if(listed.parts[z], var, 0)->data;
        const Ds_values &all = ds_field_if(whole.parts[z], var, 0)->data;
        // Every node in order (as a range goes over them), and the last,
        // the first, the middle twice, then every 7th downwards.
        std::vector<int> in_order(n), scattered = {n - 1, 0, n / 2, n / 2};
        for (int i = 0; i < n; i++) in_order[i] = i;
        for (int i = n - 2; i > 0; i -= 7) scattered.push_back(i);
        for (const std::vector<int> *items : {&scattered, &in_order}) {
          const size_t k = items->size();
          std::vector<float> got(comps * k, -1.0f);
          ASSERT_TRUE(some.values_at(items->data(), k, got.data()));
          for (int cp = 0; cp < comps; cp++)
            for (size_t j = 0; j < k; j++)
              ASSERT_EQ(memcmp(&got[cp * k + j], &all[(size_t)cp * n + (*items)[j]], sizeof(float)), 0)
                  << "item " << (*items)[j] << " component " << cp << ": " << got[cp * k + j] << " against "
                  << all[(size_t)cp * n + (*items)[j]];
        }
        EXPECT_TRUE(some.pending()) << "read alone, not whole";
      }
    }
  }
}

// Values listed of a solution cut since its read are NaN as its whole read
// leaves them, with the same words on stderr, even those of items before
// the cut; an array the cut leaves whole is still read.
TEST(ServerReaders, Plot3dListedValuesOfASolutionCutSinceAreThoseOfItsWholeRead) {
  qtest::TempDir dir("p3dlistcut");
  const std::string grid = dir.file("cut.xyz"), q = dir.file("cut.q");
  std::filesystem::copy_file(data("plot3d/zones3_fbe.xyz"), grid);
  std::filesystem::copy_file(data("plot3d/zones3_fbe.q"), q);
  const Ds_case_rec ref = load(grid, q);
  Ds_case_rec listed = load(grid, q), whole = load(grid, q);
  const int energy = ds_find_var(ref, "Energy"), density = ds_find_var(ref, "Density");
  // The last record's end marker and the last zone's last energy value go.
  std::filesystem::resize_file(q, std::filesystem::file_size(q) - 8);
  const Ds_values &ref_density = ds_field_if(ref.parts[0], density, 0)->data;
  testing::internal::CaptureStderr();
  const Ds_values &all = ds_field_if(whole.parts[2], energy, 0)->data;
  const bool all_nan = std::all_of(all.begin(), all.end(), [](float v) { return std::isnan(v); });
  const std::string said_whole = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(all_nan);
  EXPECT_NE(said_whole.find("truncated"), std::string::npos) << said_whole;
  // Nodes out of order, and a run of nodes one after another (read straight).
  for (const std::vector<int> &items : {std::vector<int>{1, 0, 2}, std::vector<int>{0, 1, 2}}) {
    SCOPED_TRACE(std::to_string(items[0]) + " " + std::to_string(items[1]) + " " + std::to_string(items[2]));
    float got[3];
    ASSERT_TRUE(ds_field_if(listed.parts[0], density, 0)->data.values_at(items.data(), 3, got));
    for (int j = 0; j < 3; j++) EXPECT_EQ(got[j], ref_density[items[j]]);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ds_field_if(listed.parts[2], energy, 0)->data.values_at(items.data(), 3, got));
    const std::string said_listed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::all_of(got, got + 3, [](float v) { return std::isnan(v); })) << got[0];
    EXPECT_EQ(said_listed, said_whole);
  }
}

// Precision fixed by the client: a double precision grid and solution read
// only while their precision is double or found from the files; fixed to
// single they are refused, and ASCII files read whatever is fixed.
TEST(ServerReaders, Plot3dPrecisionFixedByTheClient) {
  const std::string dbl = data("plot3d/zones3_fbe_dbl"), text = data("plot3d/zones3_ascii");
  struct Case {
    int grid, qr;
    bool dbl_reads;
  } cases[] = {{0, 0, true}, {8, 8, true}, {4, 0, false}, {0, 4, false}, {4, 4, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.grid) + " " + std::to_string(c.qr));
    P3d_grid_prec = c.grid;
    P3d_qr_prec = c.qr;
    Ds_case_rec k;
    std::string err;
    EXPECT_EQ(p3d_read_case(&k, dbl + ".xyz", dbl + ".q", P3d_auto, &err) == 0, c.dbl_reads) << err;
    Ds_case_rec t;
    EXPECT_EQ(p3d_read_case(&t, text + ".xyz", text + ".q", P3d_auto, &err), 0) << err;
  }
  P3d_grid_prec = P3d_qr_prec = 0;
}

// A solution read beside the zones of its grid read before shares their
// coordinates and gives the case a whole read gives; zones changed since,
// or of another grid, are not taken and the grid's values are read again.
TEST(ServerReaders, Plot3dSolutionReadBesideItsGridZonesSharesTheirCoordinates) {
  const P3d_settings s = {1, 1, 1, 3};
  const std::string grid = data("plot3d/zones3_c.xyz"), q = data("plot3d/zones3_c.q");
  std::string err;
  Ds_case_rec whole;
  ASSERT_EQ(p3d_read_case(&whole, grid, q, s, &err), 0) << err;
  struct Case {
    const char *what;
    const char *zones_of;
    bool changed;
    bool shared;
  } cases[] = {{"the zones as read", "plot3d/zones3_c.xyz", false, true},
               {"a zone changed since", "plot3d/zones3_c.xyz", true, false},
               {"another grid's zone", "plot3d/block16.xyz", false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Ds_case_rec before;
    ASSERT_EQ(p3d_read_case(&before, data(c.zones_of), "", P3d_auto, &err), 0) << err;
    if (c.changed) ds_part_changed(&before.parts[1]);
    Ds_case_rec k;
    ASSERT_EQ(p3d_read_case(&k, grid, q, s, &err, &before.parts), 0) << err;
    expect_same_case(whole, k);
    for (size_t z = 0; z < k.parts.size() && z < before.parts.size(); z++) {
      const Ds_part_rec &a = k.parts[z], &b = before.parts[z];
      EXPECT_EQ(a.x.shares(b.x) && a.y.shares(b.y) && a.z.shares(b.z), c.shared) << "zone " << z + 1;
    }
  }
}

// A Fortran big-endian grid of one zone of I x J x 1 nodes (the multi-zone
// form, as the big grids are written), its coordinates given.
void write_fbe_zone(const std::string &path, int I, int J, const std::vector<float> xyz[3]) {
  std::string b;
  auto put = [&b](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b += (char)(v >> shift);
  };
  const uint32_t bytes = 12u * (uint32_t)(I * J);
  for (uint32_t v : {4u, 1u, 4u, 12u, (uint32_t)I, (uint32_t)J, 1u, 12u, bytes}) put(v);
  for (int a = 0; a < 3; a++)
    for (float f : xyz[a]) {
      uint32_t u;
      memcpy(&u, &f, 4);
      put(u);
    }
  put(bytes);
  std::ofstream(path, std::ios::binary) << b;
}

// The extents of a part as the least and the greatest of each coordinate,
// the first least and the last greatest (whose sign a zero keeps).
std::vector<float> least_and_greatest(const std::vector<float> xyz[3]) {
  std::vector<float> e;
  for (int a = 0; a < 3; a++) {
    auto mm = std::minmax_element(xyz[a].begin(), xyz[a].end());
    e.push_back(*mm.first);
    e.push_back(*mm.second);
  }
  return e;
}

bool same_bits(const float *a, const float *b, size_t n) { return memcmp(a, b, n * sizeof(float)) == 0; }

// A big-endian zone of more nodes than the reader takes in one run (its
// values are swapped and looked over a run at a time): every coordinate
// reads as written, the extents are those of the values (a zero's sign
// too), and a point that is not finite, or coordinates beyond the views'
// limit, are refused with the point or the count wherever the runs end;
// the extents follow a change of the coordinates, in the part changed only.
TEST(ServerReaders, Plot3dZoneOfManyRunsReadsCheckedAndMeasured) {
  const int I = 300, J = 250;  // 75,000 nodes
  const size_t n = (size_t)I * J;
  std::vector<float> good[3];
  for (size_t i = 0; i < n; i++) {
    good[0].push_back((float)(i % I) * 0.5f - 3.0f);  // +0 at I 7
    good[1].push_back(-(float)(i / I) * 0.25f);       // -0 all along J 1
    good[2].push_back((float)(i % 7) * 0.125f);       // +0 every seventh node
  }
  good[1][I - 1] = +0.0f;  // the last greatest y: a +0 after the -0s
  good[2][0] = -0.0f;      // the first least z: a -0 before the +0s
  struct Case {
    const char *what;
    std::function<void(std::vector<float> *)> spoil;
    const char *says;  // null: the case is read and kept
  } cases[] = {
      {"as written", nullptr, nullptr},
      {"a NaN past the first run, an infinity after it",
       [](std::vector<float> *v) { v[2][70000] = NAN, v[1][70001] = INFINITY; },
       "zone 1: the point at I 101, J 234, K 1 has a coordinate that is not a finite number (z = nan)"},
      {"two coordinates of one point not finite",
       [](std::vector<float> *v) { v[2][70000] = NAN, v[1][70000] = -INFINITY; },
       "zone 1: the point at I 101, J 234, K 1 has a coordinate that is not a finite number (y = -inf)"},
      {"a point of the first run before one of the second",
       [](std::vector<float> *v) { v[0][70000] = NAN, v[2][5] = INFINITY; },
       "zone 1: the point at I 6, J 1, K 1 has a coordinate that is not a finite number (z = inf)"},
      {"coordinates beyond the limit in either run",
       [](std::vector<float> *v) { v[0][66000] = 2e17f, v[2][74999] = -3e17f, v[1][3] = 1e17f; },
       "part \"Zone 1\" has 2 coordinates that are not finite or beyond +-1e+17, more than the views "
       "can scale: the case is refused"},
  };
  qtest::TempDir dir("p3druns");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> xyz[3] = {good[0], good[1], good[2]};
    if (c.spoil) c.spoil(xyz);
    const std::string grid = dir.file("runs.xyz");
    write_fbe_zone(grid, I, J, xyz);
    std::string err;
    Ds_case_rec k;
    const bool read = p3d_read_case(&k, grid, "", P3d_auto, &err) == 0 && ds_check_coordinates(k, &err) == 0;
    if (c.says) {
      EXPECT_FALSE(read);
      EXPECT_NE(err.find(c.says), std::string::npos) << err;
      continue;
    }
    ASSERT_TRUE(read) << err;
    ASSERT_EQ(k.parts.size(), 1u);
    Ds_part_rec &p = k.parts[0];
    const Ds_coords *axes[3] = {&p.x, &p.y, &p.z};
    for (int a = 0; a < 3; a++) {
      ASSERT_EQ(axes[a]->size(), n);
      EXPECT_TRUE(same_bits(axes[a]->data(), xyz[a].data(), n)) << "axis " << a;
    }
    std::vector<float> e(6);
    ds_extents(p, e.data());
    std::vector<float> want = least_and_greatest(xyz);
    EXPECT_TRUE(same_bits(e.data(), want.data(), 6))
        << "extents " << e[0] << " " << e[1] << " " << e[2] << " " << e[3] << " " << e[4] << " " << e[5]
        << " (y max negative: " << std::signbit(e[3]) << ", z min negative: " << std::signbit(e[4]) << ")";
    // A part sharing the coordinates, changed, has its own extents; the
    // part it took them from keeps its.
    {
      Ds_part_rec copy;
      copy.x = p.x, copy.y = p.y, copy.z = p.z;
      copy.x.edit()[70000] = 500.0f;
      copy.z.edit()[1] = -2.0f;
      ds_extents(copy, e.data());
      EXPECT_EQ(e[1], 500.0f);
      EXPECT_EQ(e[4], -2.0f);
      ds_extents(p, e.data());
      EXPECT_TRUE(same_bits(e.data(), want.data(), 6));
    }
    // Changed in place, the part held alone.
    p.y.edit()[0] = 1e18f;
    EXPECT_NE(ds_check_coordinates(k, &err), 0);
    ds_extents(p, e.data());
    EXPECT_EQ(e[3], 1e18f);
  }
}

// Settings that do not fit the file give way to the layout the file has,
// read with a note naming what differs from the format chosen; settings
// that fit are read without a word.
TEST(ServerReaders, Plot3dSettingsThatDoNotFitTheFileAreNamedInANote) {
  struct Case {
    P3d_settings s;
    const char *differs;  // "" no note
  } cases[] = {{{1, 1, 2, 3}, ""},
               {{-1, -1, 2, -1}, ""},
               {{0, 1, 2, 3}, "iblank iblanked, not no iblank"},
               {{1, 1, 1, 3}, "storage Fortran unformatted, not C binary"},
               {{1, 0, 2, 3}, "zones multi-zone, not single zone"},
               {{1, 1, 2, 2}, "dimensions 3-D, not 2-D"}};
  const std::string grid = data("plot3d/zones3_fle.xyz");
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.s.iblanked << c.s.multi << c.s.read_as << c.s.dims);
    Ds_case_rec k;
    std::string err;
    ASSERT_EQ(p3d_read_case(&k, grid, "", c.s, &err), 0) << err;
    EXPECT_EQ(k.parts.size(), 3u);
    if (!*c.differs) {
      EXPECT_TRUE(k.notes.empty()) << k.notes[0];
      continue;
    }
    ASSERT_EQ(k.notes.size(), 1u);
    EXPECT_EQ(k.notes[0], grid + ": read as Fortran unformatted little-endian, multi-zone, 3-D, single precision, "
                                 "iblanked: " + c.differs + " as chosen");
  }
}

// Bytes after the last zone of a grid or solution are left with a note
// giving their count where the layout is sure (Fortran records, a
// solution's zones, a storage chosen whole); a C binary grid whose layout
// is guessed is not read as a smaller one.
TEST(ServerReaders, Plot3dBytesAfterTheLastZoneAreLeftWithANote) {
  struct Case {
    const char *grid, *q;
    int grid_extra, q_extra;
    P3d_settings s;
    const char *note;  // of the file with extra bytes; nullptr: refused
  } cases[] = {
      {"plot3d/zones3_fle.xyz", "", 6, 0, P3d_auto, "6 bytes after the last zone are not read"},
      {"plot3d/zones3_c.xyz", "", 10, 0, {1, 1, 1, 3}, "10 bytes after the last zone are not read"},
      {"plot3d/zones3_c.xyz", "plot3d/zones3_c.q", 0, 12, P3d_auto, "12 bytes after the last zone are not read"},
      {"plot3d/zones3_ascii.xyz", "", 3, 0, {1, 1, 0, 3}, "3 numbers after the last zone are not read"},
      {"plot3d/zones3_c.xyz", "", 10, 0, P3d_auto, nullptr},
  };
  qtest::TempDir dir("p3dtrail");
  Ds_case_rec whole;
  std::string err;
  ASSERT_EQ(p3d_read_case(&whole, data("plot3d/zones3_c.xyz"), data("plot3d/zones3_c.q"), P3d_auto, &err), 0) << err;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.grid << " " << c.q << " " << c.s.read_as);
    bool ascii = strstr(c.grid, "ascii") != nullptr;
    std::string grid = dir.file("g.xyz"), q = *c.q ? dir.file("g.q") : "";
    qtest::write_file(grid, qtest::read_file(data(c.grid)) + (ascii ? std::string(" 1 2 3\n") : std::string(c.grid_extra, '\x7f')));
    if (*c.q) qtest::write_file(q, qtest::read_file(data(c.q)) + std::string(c.q_extra, '\0'));
    Ds_case_rec k;
    int rc = p3d_read_case(&k, grid, q, c.s, &err);
    if (!c.note) {
      EXPECT_EQ(rc, -1);
      EXPECT_NE(err.find("the file holds"), std::string::npos) << err;
      continue;
    }
    ASSERT_EQ(rc, 0) << err;
    EXPECT_EQ(k.notes, std::vector<std::string>{(c.q_extra ? q : grid) + ": " + c.note});
    ASSERT_EQ(k.parts.size(), 3u);
    EXPECT_TRUE(k.parts[2].x == whole.parts[2].x && k.parts[2].z == whole.parts[2].z);
    if (*c.q) {
      int e = ds_find_var(k, "Energy");
      EXPECT_TRUE(ds_field_if(k.parts[2], e, 0)->data == ds_field_if(whole.parts[2], e, 0)->data);
    }
  }
}

TEST(ServerReaders, ReaderFormatsOfTheClient) {
  struct Case {
    int format;
    const char *file;
    size_t parts;
  } cases[] = {{READ_PLOT3D, "plot3d/zones3_fle.xyz", 3}, {READ_CASE, "vtk/mixed.vtk", 3},
               {READ_USER_DEFINED, "vtk/mixed_bin.vtk", 3}, {2, "vtk/mixed.vtk", 0}};
  for (const Case &c : cases) {
    Ds_case_rec k;
    std::string err;
    int rc = read_format(&k, c.format, data(c.file), "", {1, 1, 2, 3}, &err);
    EXPECT_EQ(rc, c.parts ? 0 : -1) << err;
    EXPECT_EQ(k.parts.size(), c.parts);
    if (!c.parts) {
      EXPECT_EQ(err, data(c.file) + ": format 2 is not read by this server");
    }
  }
}

TEST(ServerReaders, IblankedZoneDropsBlankedCellsFromItsBorder) {
  Ds_case_rec k = load(data("plot3d/zones3_c.xyz"));
  Ds_part_rec &zone = k.parts[1];  // 4x4x4; nodes i = 0, j <= 1 blanked: 6 cells out
  const Ds_rep_rec *r = ds_rep(&zone, DS_REP_BORDER, 0);
  // 54 faces on the six sides; the blanked cells had 6 on I min, 3 on J
  // min, 2 on K min and 2 on K max.
  EXPECT_EQ(r->elements(), 54 - 13);
  for (int n : r->conn) EXPECT_NE(zone.iblank[n], 0) << "a border face uses blanked node " << n;
  zone.iblank.clear();
  ds_part_changed(&zone);
  EXPECT_EQ(ds_rep(&zone, DS_REP_BORDER, 0)->elements(), 54);
}

// 200,000 one-node zones, each named "Zone N" and holding its own node.
TEST(ServerReaders, TwoHundredThousandOneNodeZonesAreEachRead) {
  const int zones = 200000;
  qtest::TempDir dir("qzones");
  const std::string grid = dir.file("many.xyz");
  {
    std::ofstream out(grid);
    out << zones << "\n";
    for (int z = 0; z < zones; z++) out << "1 1 1\n";
    for (int z = 0; z < zones; z++) out << z << " 0 1\n";
  }
  Ds_case_rec k;
  std::string err;
  ASSERT_EQ(p3d_read_case(&k, grid, "", {0, 1, 0, 3}, &err), 0) << err;
  ASSERT_EQ(k.parts.size(), (size_t)zones);
  for (int z : {0, 1, zones / 2, zones - 1}) {
    EXPECT_EQ(k.parts[z].name, "Zone " + std::to_string(z + 1));
    ASSERT_EQ(k.parts[z].x.size(), 1u);
    EXPECT_EQ(k.parts[z].x[0], (float)z);
  }
}

// Arrays read side by side give what reading them one after another gives:
// the values (byte-swapped), the runs handed on, the place after the last,
// and for a file cut inside an array the same failure. Arrays long enough
// to go to threads of their own and arrays too short for that.
TEST(ServerReaders, FloatArraysReadSideBySideAsOneAfterAnother) {
  qtest::TempDir dir("sidebyside");
  struct Case {
    size_t count;
    int64_t cut;  // bytes cut off the file's end
  } cases[] = {{200000, 0}, {200000, 4 * 200000 + 4 * 100000 + 4}, {200000, 7}, {500, 0}, {500, 4 * 500 + 8}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " values an array, " + std::to_string(c.cut) + " bytes cut");
    const std::string name = dir.file("arrays" + std::to_string(c.count) + "_" + std::to_string(c.cut));
    const int64_t head = 12;  // bytes before the first array
    {
      std::vector<uint32_t> words(3 + 3 * c.count + 1);
      for (size_t i = 0; i < words.size(); i++) {
        float v = (float)i * 0.25f - 7.0f;
        memcpy(&words[i], &v, 4);
        words[i] = __builtin_bswap32(words[i]);
      }
      std::ofstream out(name, std::ios::binary);
      out.write(reinterpret_cast<const char *>(words.data()), (std::streamsize)(words.size() * 4 - c.cut));
    }
    const Value_form f = {false, NUM_F32, host_little_endian()};
    const int64_t at[3] = {head, head + 4 * (int64_t)c.count, head + 8 * (int64_t)c.count};
    // Each array's runs summed as handed on.
    auto read_with = [&](bool side_by_side, std::vector<float> got[3], double sums[3], std::string *err,
                         int64_t *after) {
      File_in in;
      if (in.open(name, err) < 0) return -1;
      File_in::Seen_floats seen[3];
      float *to[3];
      for (int k = 0; k < 3; k++) {
        got[k].assign(c.count, -1.0f);
        to[k] = got[k].data();
        sums[k] = 0;
        double *sum = &sums[k];
        seen[k] = [sum](const float *run, size_t n) { *sum += std::accumulate(run, run + n, 0.0); };
      }
      int rc = 0;
      if (side_by_side) {
        rc = in.read_float_arrays(f, c.count, 3, at, to, seen);
      } else {
        for (int k = 0; k < 3 && rc == 0; k++)
          rc = in.seek(at[k]) < 0 || in.read_floats(f, c.count, to[k], seen[k]) < 0 ? -1 : 0;
      }
      *after = in.tell();
      return rc;
    };
    std::vector<float> one[3], both[3];
    double one_sums[3], both_sums[3];
    std::string one_err, both_err;
    int64_t one_after = 0, both_after = 0;
    const int one_rc = read_with(false, one, one_sums, &one_err, &one_after);
    const int both_rc = read_with(true, both, both_sums, &both_err, &both_after);
    EXPECT_EQ(both_rc, one_rc);
    EXPECT_EQ(both_err, one_err);
    EXPECT_EQ(one_rc == 0, c.cut == 0) << one_err;
    if (c.cut) {
      EXPECT_NE(both_err.find("truncated: the file ends"), std::string::npos) << both_err;
    }
    if (one_rc != 0) continue;
    EXPECT_EQ(both_after, one_after);
    for (int k = 0; k < 3; k++) {
      ASSERT_EQ(memcmp(both[k].data(), one[k].data(), c.count * 4), 0) << "array " << k;
      EXPECT_EQ(both_sums[k], one_sums[k]) << "array " << k;
      EXPECT_EQ(both[k][0], (float)(3 + k * c.count) * 0.25f - 7.0f) << "array " << k;
    }
  }
}

}  // namespace
