// What legacy VTK files written by other programs hold, read by the
// stand-in: every cell type, every number type and bit arrays in both
// storages, point and cell arrays of one name through a series, and the
// sections of later versions (offsets and connectivity, metadata, escaped
// names, colours, texture coordinates, ids). Each file is small and written
// here; the notes the reader makes are checked with the values.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "model_fixtures.h"
#include "readers/readers.h"

namespace {

using qtest::load;

const char *const Vtk_head = "# vtk DataFile Version 3.0\ncontent\nASCII\n";

std::string write_vtk(const qtest::TempDir &dir, const std::string &name, const std::string &body) {
  std::string path = dir.file(name);
  qtest::write_file(path, body);
  return path;
}

// The elements of a part as (type, nodes) pairs, in order.
std::vector<std::pair<int, std::vector<int>>> elements_of(const Ds_part_rec &p) {
  std::vector<std::pair<int, std::vector<int>>> out;
  for (size_t e = 0; e < p.elem_type.size(); e++)
    out.push_back({p.elem_type[e], std::vector<int>(p.elem_conn.begin() + p.elem_off[e],
                                                    p.elem_conn.begin() + p.elem_off[e + 1])});
  return out;
}

// One cell of each kind, followed in its file by a triangle of points 0 1
// 2; cell values 10 and 20. The points: a hexagon at z 0 (counter-clockwise
// seen from above), the same at z 1, then fifteen more.
TEST(VtkContent, EveryCellTypeBecomesElementsOrIsSkippedWithANote) {
  using Elems = std::vector<std::pair<int, std::vector<int>>>;
  struct Row {
    const char *what;
    int type;
    int points;
    Elems elements;
    const char *note;  // "" none
  } rows[] = {
      {"triangle strip", 6, 5, {{DS_TRIA3, {0, 1, 2}}, {DS_TRIA3, {2, 1, 3}}, {DS_TRIA3, {2, 3, 4}}}, ""},
      {"polygon kept whole", 7, 5, {{DS_NSIDED, {0, 1, 2, 3, 4}}}, ""},
      {"pixel", 8, 4, {{DS_QUAD4, {0, 1, 3, 2}}}, ""},
      {"voxel", 11, 8, {{DS_HEXA8, {0, 1, 3, 2, 4, 5, 7, 6}}}, ""},
      {"poly-vertex", 2, 3, {{DS_POINT, {0}}, {DS_POINT, {1}}, {DS_POINT, {2}}}, ""},
      {"poly-line", 4, 3, {{DS_BAR2, {0, 1}}, {DS_BAR2, {1, 2}}}, ""},
      {"hexagonal prism as wedges", 16, 12,
       {{DS_PENTA6, {0, 1, 2, 6, 7, 8}}, {DS_PENTA6, {0, 2, 3, 6, 8, 9}}, {DS_PENTA6, {0, 3, 4, 6, 9, 10}},
        {DS_PENTA6, {0, 4, 5, 6, 10, 11}}},
       ""},
      {"quadratic tetrahedron", 24, 10, {{DS_TETRA10, {0, 1, 2, 3}}},
       "1 cell of type 24 (quadratic tetrahedron) read as its corners alone"},
      {"triquadratic hexahedron", 29, 27, {{DS_HEXA8, {0, 1, 2, 3, 4, 5, 6, 7}}},
       "1 cell of type 29 (triquadratic hexahedron) read as its corners alone"},
      {"cubic Lagrange triangle", 69, 10, {{DS_TRIA3, {0, 1, 2}}},
       "1 cell of type 69 (Lagrange triangle) read as its corners alone"},
      {"polyhedron", 42, 4, {}, "1 cell of type 42 (polyhedron) skipped: the model has no such element"},
      {"unknown type", 99, 2, {},
       "1 cell of type 99 (a type this reader does not know) skipped: the model has no such element"},
      {"empty cell", 0, 0, {}, ""},
  };
  std::string points = "POINTS 27 float\n"
                       "1 0 0 .5 .87 0 -.5 .87 0 -1 0 0 -.5 -.87 0 .5 -.87 0\n"
                       "1 0 1 .5 .87 1 -.5 .87 1 -1 0 1 -.5 -.87 1 .5 -.87 1\n";
  for (int i = 0; i < 15; i++) points += std::to_string(i) + " 5 5\n";
  qtest::TempDir dir("vtkcells");
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    std::string cell = std::to_string(r.points);
    for (int i = 0; i < r.points; i++) cell += " " + std::to_string(i);
    std::string path = write_vtk(dir, "cells.vtk",
                                 std::string(Vtk_head) + "DATASET UNSTRUCTURED_GRID\n" + points + "CELLS 2 " +
                                     std::to_string(r.points + 5) + "\n" + cell + "\n3 0 1 2\nCELL_TYPES 2\n" +
                                     std::to_string(r.type) + "\n5\nCELL_DATA 2\nSCALARS c float\n"
                                     "LOOKUP_TABLE default\n10 20\n");
    testing::internal::CaptureStderr();
    Ds_case_rec k = load(path);
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(k.parts.size(), 1u);
    const Ds_part_rec &p = k.parts[0];
    Elems want = r.elements;
    want.push_back({DS_TRIA3, {0, 1, 2}});
    EXPECT_EQ(elements_of(p), want);
    Ds_floats values(r.elements.size(), 10.0f);
    values.push_back(20.0f);
    EXPECT_TRUE(ds_field_if(p, ds_find_var(k, "c"), 0)->data == values);
    if (*r.note) {
      EXPECT_EQ(k.notes, std::vector<std::string>{path + ": " + r.note});
      EXPECT_NE(said.find(path + ": " + r.note + "\n"), std::string::npos) << said;
    } else {
      EXPECT_TRUE(k.notes.empty()) << k.notes[0];
    }
  }
  // A hexagonal prism listed clockwise from above: its wedges are turned
  // so that each base faces its top.
  std::string path = write_vtk(dir, "turned.vtk",
                               std::string(Vtk_head) + "DATASET UNSTRUCTURED_GRID\n" + points +
                                   "CELLS 1 13\n12 5 4 3 2 1 0 11 10 9 8 7 6\nCELL_TYPES 1\n16\n");
  Ds_case_rec k = load(path);
  EXPECT_EQ(elements_of(k.parts[0])[0], (std::pair<int, std::vector<int>>{DS_PENTA6, {5, 3, 4, 11, 9, 10}}));
}

// Big-endian bytes of v stored as a number type of the format.
std::string stored(const std::string &type, double v) {
  struct Size {
    const char *type;
    int bytes;
    bool real;
  } sizes[] = {{"unsigned_char", 1, false}, {"char", 1, false}, {"signed_char", 1, false},
               {"unsigned_short", 2, false}, {"short", 2, false}, {"unsigned_int", 4, false},
               {"int", 4, false}, {"vtkIdType", 4, false}, {"unsigned_long", 8, false},
               {"long", 8, false}, {"float", 4, true}, {"double", 8, true}};
  for (const Size &s : sizes) {
    if (type != s.type) continue;
    uint64_t bits;
    if (s.real && s.bytes == 4) {
      float f = (float)v;
      uint32_t u;
      memcpy(&u, &f, 4);
      bits = u;
    } else if (s.real) {
      memcpy(&bits, &v, 8);
    } else {
      bits = (uint64_t)(int64_t)v;
    }
    std::string out;
    for (int i = s.bytes - 1; i >= 0; i--) out += (char)(bits >> (8 * i));
    return out;
  }
  ADD_FAILURE() << type;
  return "";
}

// Nine points with a SCALARS array of each type, in an ASCII and a binary
// file: the values read are those written; bits packed eight to a byte,
// the first the most significant.
TEST(VtkContent, EveryNumberTypeAndBitsInBothStorages) {
  struct Row {
    const char *type;
    std::vector<double> values;
  } rows[] = {
      {"unsigned_char", {0, 1, 2, 3, 4, 5, 6, 7, 255}},
      {"char", {-128, -1, 0, 1, 2, 3, 4, 5, 127}},
      {"signed_char", {-5, -1, 0, 1, 2, 3, 4, 5, 100}},
      {"unsigned_short", {0, 1, 2, 3, 4, 5, 6, 7, 65535}},
      {"short", {-32768, -1, 0, 1, 2, 3, 4, 5, 32767}},
      {"unsigned_int", {0, 1, 2, 3, 4, 5, 6, 7, 4000000}},
      {"int", {-7, -1, 0, 1, 2, 3, 4, 5, 2000000}},
      {"vtkIdType", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"unsigned_long", {0, 1, 2, 3, 4, 5, 6, 7, 1e12}},
      {"long", {-1e12, -1, 0, 1, 2, 3, 4, 5, 6}},
      {"float", {-1.5, 0.25, 0, 1, 2, 3, 4, 5, 1e20}},
      {"double", {-2.5, 0.125, 0, 1, 2, 3, 4, 5, 1e-20}},
      {"bit", {1, 0, 1, 1, 0, 0, 0, 1, 1}},
  };
  const std::string geometry = "DATASET POLYDATA\nPOINTS 9 float\n";
  qtest::TempDir dir("vtktypes");
  for (const Row &r : rows) {
    for (bool binary : {false, true}) {
      SCOPED_TRACE(std::string(r.type) + (binary ? " binary" : " ASCII"));
      std::string body = std::string("# vtk DataFile Version 3.0\ntypes\n") + (binary ? "BINARY\n" : "ASCII\n") +
                         geometry;
      for (int i = 0; i < 9; i++)
        for (int a = 0; a < 3; a++) body += binary ? stored("float", a == 0 ? i : 0) : (a == 0 ? std::to_string(i) : "0") + " ";
      body += std::string("\nPOINT_DATA 9\nSCALARS v ") + r.type + "\nLOOKUP_TABLE default\n";
      if (!binary) {
        for (double v : r.values) {
          char text[32];
          snprintf(text, sizeof text, "%.17g ", v);
          body += text;
        }
      } else if (std::string(r.type) == "bit") {
        body += std::string("\xb1\x80", 2);  // 1011 0001, 1000 0000
      } else {
        for (double v : r.values) body += stored(r.type, v);
      }
      body += "\n";
      Ds_case_rec k = load(write_vtk(dir, "types.vtk", body));
      Ds_floats want;
      for (double v : r.values) want.push_back((float)v);
      EXPECT_TRUE(ds_field_if(k.parts[0], ds_find_var(k, "v"), 0)->data == want);
    }
  }
  // A bit array of the field data packs its tuples' components in turn.
  Ds_case_rec k = load(write_vtk(dir, "fieldbits.vtk",
                                 "# vtk DataFile Version 3.0\nbits\nBINARY\nDATASET POLYDATA\nPOINTS 2 float\n" +
                                     stored("float", 0) + stored("float", 0) + stored("float", 0) +
                                     stored("float", 1) + stored("float", 0) + stored("float", 0) +
                                     "\nPOINT_DATA 2\nFIELD f 1\nb 2 2 bit\n" + std::string("\x60", 1) + "\n"));
  // 0110: tuple 0 (0, 1), tuple 1 (1, 0).
  EXPECT_TRUE(ds_field_if(k.parts[0], ds_find_var(k, "b_0"), 0)->data == (Ds_floats{0, 1}));
  EXPECT_TRUE(ds_field_if(k.parts[0], ds_find_var(k, "b_1"), 0)->data == (Ds_floats{1, 0}));
}

// Point and cell arrays named alike are both kept: the cell one as
// "NAME_cell", in every step of a series, also in a step whose file gives
// the cell array alone.
TEST(VtkContent, PointAndCellArraysOfOneNameAreBothKeptThroughASeries) {
  qtest::TempDir dir("vtksame");
  const std::string geometry = std::string(Vtk_head) +
                               "DATASET UNSTRUCTURED_GRID\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n"
                               "CELLS 1 4\n3 0 1 2\nCELL_TYPES 1\n5\n";
  write_vtk(dir, "same_0000.vtk",
            geometry + "POINT_DATA 3\nSCALARS p float\nLOOKUP_TABLE default\n1 2 3\n"
                       "VECTORS v float\n1 0 0 0 1 0 0 0 1\n"
                       "CELL_DATA 1\nSCALARS p float\nLOOKUP_TABLE default\n9\nVECTORS v float\n7 8 9\n");
  write_vtk(dir, "same_0001.vtk", geometry + "CELL_DATA 1\nSCALARS p float\nLOOKUP_TABLE default\n19\n");
  Ds_case_rec k = load(dir.file("same_0000.vtk"));
  struct Var {
    const char *name;
    Ds_var_kind kind;
    Ds_var_where where;
    const char *description;
    Ds_floats step0;
  } vars[] = {{"p", DS_SCALAR, DS_AT_NODES, "p", {1, 2, 3}},
              {"p_cell", DS_SCALAR, DS_AT_ELEMENTS, "p (cell data)", {9}},
              {"v", DS_VECTOR, DS_AT_NODES, "v", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
              {"v_cell", DS_VECTOR, DS_AT_ELEMENTS, "v (cell data)", {7, 8, 9}}};
  for (const Var &v : vars) {
    SCOPED_TRACE(v.name);
    int id = ds_find_var(k, v.name);
    ASSERT_GE(id, 0);
    EXPECT_EQ(k.vars[id].kind, v.kind);
    EXPECT_EQ(k.vars[id].where, v.where);
    EXPECT_EQ(k.vars[id].description, v.description);
    EXPECT_TRUE(ds_field_if(k.parts[0], id, 0)->data == v.step0);
  }
  std::string err;
  ASSERT_EQ(ds_step_load(&k, 1, &err), 0) << err;
  EXPECT_TRUE(ds_field_if(k.parts[0], ds_find_var(k, "p_cell"), 1)->data == (Ds_floats{19}));
}

// A file of the later version: offsets and connectivity, metadata blocks
// (one without its closing blank line), an information block, escaped
// names, colours, texture coordinates, normals, global ids and field arrays
// of five components.
TEST(VtkContent, SectionsOfLaterVersions) {
  qtest::TempDir dir("vtk51");
  std::string path = write_vtk(
      dir, "v51.vtk",
      "# vtk DataFile Version 5.1\nlater\nASCII\nDATASET POLYDATA\nPOINTS 4 float\n0 0 0 1 0 0 1 1 0 0 1 0\n"
      "METADATA\nINFORMATION 1\nNAME L2_NORM_RANGE LOCATION vtkDataArray\nDATA 2 0 1.41421\n\n"
      "POLYGONS 3 6\nOFFSETS vtktypeint64\n0 3 6\nCONNECTIVITY vtktypeint64\n0 1 2 0 2 3\n"
      "POINT_DATA 4\nSCALARS wall%20temperature double 1\nLOOKUP_TABLE default\n1 2 3 4\n"
      "METADATA\nCOMPONENT_NAMES\nT\n"
      "COLOR_SCALARS rgb 3\n0 0.5 1 1 1 1 0 0 0 0.25 0.25 0.25\n"
      "TEXTURE_COORDINATES uv 2 float\n0 0 1 0 1 1 0 1\n"
      "NORMALS n float\n0 0 1 0 0 1 0 0 1 0 0 1\n"
      "GLOBAL_IDS ids vtkIdType\n10 11 12 13\n"
      "LOOKUP_TABLE mine 2\n0 0 0 1 1 1 1 1\n"
      "FIELD FieldData 1\nfive 5 4 float\n"
      "1 2 3 4 5 11 12 13 14 15 21 22 23 24 25 31 32 33 34 35\n"
      "METADATA\nINFORMATION 0\n\n"
      "CELL_DATA 2\nSCALARS a%2Fb int 1\nLOOKUP_TABLE default\n5 6\n");
  testing::internal::CaptureStderr();
  Ds_case_rec k = load(path);
  std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(k.parts.size(), 1u);
  EXPECT_EQ(elements_of(k.parts[0]),
            (std::vector<std::pair<int, std::vector<int>>>{{DS_TRIA3, {0, 1, 2}}, {DS_TRIA3, {0, 2, 3}}}));
  struct Var {
    const char *name;
    Ds_var_kind kind;
    Ds_floats values;
  } vars[] = {
      {"wall temperature", DS_SCALAR, {1, 2, 3, 4}},
      {"rgb_0", DS_SCALAR, {0, 1, 0, 0.25f}},
      {"rgb_1", DS_SCALAR, {0.5f, 1, 0, 0.25f}},
      {"rgb_2", DS_SCALAR, {1, 1, 0, 0.25f}},
      {"uv_0", DS_SCALAR, {0, 1, 1, 0}},
      {"uv_1", DS_SCALAR, {0, 0, 1, 1}},
      {"n", DS_VECTOR, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},
      {"ids", DS_SCALAR, {10, 11, 12, 13}},
      {"five_0", DS_SCALAR, {1, 11, 21, 31}},
      {"five_4", DS_SCALAR, {5, 15, 25, 35}},
      {"a/b", DS_SCALAR, {5, 6}},
  };
  for (const Var &v : vars) {
    SCOPED_TRACE(v.name);
    int id = ds_find_var(k, v.name);
    ASSERT_GE(id, 0);
    EXPECT_EQ(k.vars[id].kind, v.kind);
    EXPECT_TRUE(ds_field_if(k.parts[0], id, 0)->data == v.values);
  }
  // Colours and texture coordinates are split without a word; the field
  // array of five components is said.
  EXPECT_EQ(said.find("array rgb"), std::string::npos) << said;
  EXPECT_EQ(said.find("array uv"), std::string::npos) << said;
  EXPECT_NE(said.find("array five has 5 components"), std::string::npos) << said;
  // Binary colours are bytes scaled to 0 .. 1.
  Ds_case_rec b = load(write_vtk(dir, "colours.vtk",
                                 "# vtk DataFile Version 3.0\nc\nBINARY\nDATASET POLYDATA\nPOINTS 1 float\n" +
                                     stored("float", 0) + stored("float", 0) + stored("float", 0) +
                                     "\nPOINT_DATA 1\nCOLOR_SCALARS grey 1\n" + std::string("\xff", 1) + "\n"));
  EXPECT_TRUE(ds_field_if(b.parts[0], ds_find_var(b, "grey"), 0)->data == (Ds_floats{1}));
}

}  // namespace
