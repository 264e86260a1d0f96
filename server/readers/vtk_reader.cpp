// Legacy VTK reader: one file, or a numbered series of files (one time step
// each), into the dataset model.
//
// A file is parsed whole into a Vtk_file (coordinates, cells already in the
// model's element form, attribute arrays component-major), then turned into
// parts: structured datasets give one IJK block; unstructured grids and
// polygonal data give one part, or one part per value of an integer cell
// array "part" (names from a string array "part_names", the i-th name for
// the i-th smallest value, else "Part <value>"). Binary values are
// big-endian, as the format defines. String arrays hold one string per line
// in both ASCII and binary files. Dataset-level field arrays of one value
// become constants, except TIME, the time of the file's step. Point and
// cell arrays of 1, 3 and 9 components are scalars, vectors and tensors; a
// symmetric tensor's 6 are expanded to the full 9. Arrays named X_re and
// X_im, both scalars or both vectors, make one complex variable X. An
// array of any other width gives one scalar per component (X_0, X_1, ...),
// said on stderr. A series is read step by step (read_series): at load the
// first file whole and the heads of the others, a later step's values when
// they are first asked for.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "readers/file_in.h"
#include "readers/readers.h"

namespace {

enum Vtk_dataset { VTK_NONE, VTK_UNSTRUCTURED, VTK_POLYDATA, VTK_SGRID, VTK_RGRID, VTK_SPOINTS };

struct Vtk_array {
  std::string name;
  int comps = 1;
  Ds_var_kind kind = DS_SCALAR;  // from the section keyword; a scalar set of odd width is split
  int64_t tuples = 0;
  Ds_floats data;                      // comps runs of tuples values
  std::vector<std::string> strings;    // a string array
  bool is_string = false;
  bool per_component = false;  // one scalar per component, said nowhere (colours, texture coordinates)
};

// Cells of one kind of list (cells of an unstructured grid, or one polygonal
// data section) as offsets and node lists, before conversion.
struct Cell_list {
  Ds_ints off;   // cells + 1
  Ds_ints conn;
  int cells() const { return off.empty() ? 0 : (int)off.size() - 1; }
};

struct Vtk_file {
  std::string title;
  bool binary = false;
  int dataset = VTK_NONE;
  int64_t dims[3] = {0, 0, 0};
  bool have_dims = false;
  double origin[3] = {0, 0, 0}, spacing[3] = {1, 1, 1};
  Ds_floats x, y, z;            // points
  bool have_points = false;
  Ds_floats axis[3];            // rectilinear coordinates
  Cell_list cells;              // unstructured grid cells, before their types
  Ds_ints cell_types;           // VTK cell type per cell
  Cell_list poly[4];            // polygonal data: vertices, lines, polygons, strips
  // The elements, once converted.
  std::vector<unsigned char> etype;
  Ds_ints eoff, econn;
  std::vector<int> cell_of;     // element -> file cell; empty when one element per cell
  int64_t ncells = 0;           // cells as cell data counts them
  int64_t point_tuples = -1, cell_tuples = -1;  // POINT_DATA / CELL_DATA counts
  std::vector<Vtk_array> point_data, cell_data, field_data;
  std::vector<std::string> notes;  // what the reader tells of the file: cells skipped or reduced
};

struct Vtk_type_name {
  const char *name;
  Num_type type;
};
// Binary files store vtkIdType as 4-byte ints and long as 8 bytes.
const Vtk_type_name Vtk_types[] = {
    {"unsigned_char", NUM_U8},       {"char", NUM_I8},           {"signed_char", NUM_I8},
    {"unsigned_short", NUM_U16},     {"short", NUM_I16},         {"unsigned_int", NUM_U32},
    {"int", NUM_I32},                {"unsigned_long", NUM_U64}, {"long", NUM_I64},
    {"unsigned_long_long", NUM_U64}, {"long_long", NUM_I64},     {"float", NUM_F32},
    {"double", NUM_F64},             {"vtkIdType", NUM_I32},     {"vtktypeint8", NUM_I8},
    {"vtktypeuint8", NUM_U8},        {"vtktypeint16", NUM_I16},  {"vtktypeuint16", NUM_U16},
    {"vtktypeint32", NUM_I32},       {"vtktypeuint32", NUM_U32}, {"vtktypeint64", NUM_I64},
    {"vtktypeuint64", NUM_U64},      {"vtktypefloat32", NUM_F32}, {"vtktypefloat64", NUM_F64},
};

// The type of an array as its section line names it: a number type, or
// bits (packed eight to a byte in binary files, most significant first),
// or strings.
struct Vtk_type {
  Num_type num = NUM_F32;
  bool bit = false;
  bool string = false;
};

// How a cell type of the format becomes elements.
enum Cell_way {
  CELL_FIXED,          // one element of the nodes listed in corners
  CELL_POLYGON,        // one polygon of all its points
  CELL_QUAD_POLYGON,   // one polygon of the first half of its points (the rest are mid-edge)
  CELL_POLY_VERTEX,    // one point element per point
  CELL_POLY_LINE,      // one bar per segment
  CELL_STRIP,          // one triangle per three consecutive points
  CELL_PRISM,          // a prism over a polygon of half its points: wedges fanned from its first edge
  CELL_EMPTY,          // no element, said nowhere
  CELL_UNKNOWN,        // no element, said once per file and type
};

// A cell type of the format: its name in messages, how it becomes elements,
// its point count (0: any number; higher-order cells at least their
// corners) and which of its points are the element's corners in the model's
// order (-1 ends a list shorter than eight). A reduced cell keeps only its
// corners, said once per file and type.
struct Vtk_cell_rec {
  int vtk;
  const char *name;
  Cell_way way;
  Ds_elem_type type;
  int nodes;
  signed char corners[8];
  bool reduced;
};
#define CORNERS2 {0, 1, -1}
#define CORNERS3 {0, 1, 2, -1}
#define CORNERS4 {0, 1, 2, 3, -1}
#define CORNERS5 {0, 1, 2, 3, 4, -1}
#define CORNERS8 {0, 1, 2, 3, 4, 5, 6, 7}
#define WEDGE {0, 2, 1, 3, 5, 4, -1}  // the format's base triangle faces away from the top
const Vtk_cell_rec Vtk_cells[] = {
    {0, "empty cell", CELL_EMPTY, DS_POINT, 0, {-1}, false},
    {1, "vertex", CELL_FIXED, DS_POINT, 1, {0, -1}, false},
    {2, "poly-vertex", CELL_POLY_VERTEX, DS_POINT, 0, {-1}, false},
    {3, "line", CELL_FIXED, DS_BAR2, 2, CORNERS2, false},
    {4, "poly-line", CELL_POLY_LINE, DS_BAR2, 0, {-1}, false},
    {5, "triangle", CELL_FIXED, DS_TRIA3, 3, CORNERS3, false},
    {6, "triangle strip", CELL_STRIP, DS_TRIA3, 0, {-1}, false},
    {7, "polygon", CELL_POLYGON, DS_NSIDED, 0, {-1}, false},
    {8, "pixel", CELL_FIXED, DS_QUAD4, 4, {0, 1, 3, 2, -1}, false},
    {9, "quad", CELL_FIXED, DS_QUAD4, 4, CORNERS4, false},
    {10, "tetrahedron", CELL_FIXED, DS_TETRA4, 4, CORNERS4, false},
    {11, "voxel", CELL_FIXED, DS_HEXA8, 8, {0, 1, 3, 2, 4, 5, 7, 6}, false},
    {12, "hexahedron", CELL_FIXED, DS_HEXA8, 8, CORNERS8, false},
    {13, "wedge", CELL_FIXED, DS_PENTA6, 6, WEDGE, false},
    {14, "pyramid", CELL_FIXED, DS_PYRAMID5, 5, CORNERS5, false},
    {15, "pentagonal prism", CELL_PRISM, DS_PENTA6, 10, {-1}, false},
    {16, "hexagonal prism", CELL_PRISM, DS_PENTA6, 12, {-1}, false},
    {21, "quadratic edge", CELL_FIXED, DS_BAR3, 3, CORNERS2, true},
    {22, "quadratic triangle", CELL_FIXED, DS_TRIA6, 6, CORNERS3, true},
    {23, "quadratic quad", CELL_FIXED, DS_QUAD8, 8, CORNERS4, true},
    {24, "quadratic tetrahedron", CELL_FIXED, DS_TETRA10, 10, CORNERS4, true},
    {25, "quadratic hexahedron", CELL_FIXED, DS_HEXA20, 20, CORNERS8, true},
    {26, "quadratic wedge", CELL_FIXED, DS_PENTA15, 15, WEDGE, true},
    {27, "quadratic pyramid", CELL_FIXED, DS_PYRAMID13, 13, CORNERS5, true},
    {28, "biquadratic quad", CELL_FIXED, DS_QUAD4, 9, CORNERS4, true},
    {29, "triquadratic hexahedron", CELL_FIXED, DS_HEXA8, 27, CORNERS8, true},
    {30, "quadratic-linear quad", CELL_FIXED, DS_QUAD4, 6, CORNERS4, true},
    {31, "quadratic-linear wedge", CELL_FIXED, DS_PENTA6, 12, WEDGE, true},
    {32, "biquadratic-quadratic wedge", CELL_FIXED, DS_PENTA6, 18, WEDGE, true},
    {33, "biquadratic-quadratic hexahedron", CELL_FIXED, DS_HEXA8, 24, CORNERS8, true},
    {34, "biquadratic triangle", CELL_FIXED, DS_TRIA3, 7, CORNERS3, true},
    {35, "cubic line", CELL_FIXED, DS_BAR2, 4, CORNERS2, true},
    {36, "quadratic polygon", CELL_QUAD_POLYGON, DS_NSIDED, 0, {-1}, true},
    {37, "triquadratic pyramid", CELL_FIXED, DS_PYRAMID5, 19, CORNERS5, true},
    {41, "convex point set", CELL_UNKNOWN, DS_POINT, 0, {-1}, false},
    {42, "polyhedron", CELL_UNKNOWN, DS_POINT, 0, {-1}, false},
    {51, "parametric curve", CELL_UNKNOWN, DS_POINT, 0, {-1}, false},
    {52, "parametric surface", CELL_UNKNOWN, DS_POINT, 0, {-1}, false},
    {53, "parametric tri-surface", CELL_UNKNOWN, DS_POINT, 0, {-1}, false},
    {54, "parametric quad-surface", CELL_UNKNOWN, DS_POINT, 0, {-1}, false},
    {55, "parametric tetrahedron", CELL_UNKNOWN, DS_POINT, 0, {-1}, false},
    {56, "parametric hexahedron", CELL_UNKNOWN, DS_POINT, 0, {-1}, false},
    {60, "higher-order edge", CELL_FIXED, DS_BAR2, 0, CORNERS2, true},
    {61, "higher-order triangle", CELL_FIXED, DS_TRIA3, 0, CORNERS3, true},
    {62, "higher-order quad", CELL_FIXED, DS_QUAD4, 0, CORNERS4, true},
    {63, "higher-order polygon", CELL_UNKNOWN, DS_POINT, 0, {-1}, false},
    {64, "higher-order tetrahedron", CELL_FIXED, DS_TETRA4, 0, CORNERS4, true},
    {65, "higher-order wedge", CELL_FIXED, DS_PENTA6, 0, WEDGE, true},
    {66, "higher-order pyramid", CELL_FIXED, DS_PYRAMID5, 0, CORNERS5, true},
    {67, "higher-order hexahedron", CELL_FIXED, DS_HEXA8, 0, CORNERS8, true},
    {68, "Lagrange curve", CELL_FIXED, DS_BAR2, 0, CORNERS2, true},
    {69, "Lagrange triangle", CELL_FIXED, DS_TRIA3, 0, CORNERS3, true},
    {70, "Lagrange quadrilateral", CELL_FIXED, DS_QUAD4, 0, CORNERS4, true},
    {71, "Lagrange tetrahedron", CELL_FIXED, DS_TETRA4, 0, CORNERS4, true},
    {72, "Lagrange hexahedron", CELL_FIXED, DS_HEXA8, 0, CORNERS8, true},
    {73, "Lagrange wedge", CELL_FIXED, DS_PENTA6, 0, WEDGE, true},
    {74, "Lagrange pyramid", CELL_FIXED, DS_PYRAMID5, 0, CORNERS5, true},
    {75, "Bezier curve", CELL_FIXED, DS_BAR2, 0, CORNERS2, true},
    {76, "Bezier triangle", CELL_FIXED, DS_TRIA3, 0, CORNERS3, true},
    {77, "Bezier quadrilateral", CELL_FIXED, DS_QUAD4, 0, CORNERS4, true},
    {78, "Bezier tetrahedron", CELL_FIXED, DS_TETRA4, 0, CORNERS4, true},
    {79, "Bezier hexahedron", CELL_FIXED, DS_HEXA8, 0, CORNERS8, true},
    {80, "Bezier wedge", CELL_FIXED, DS_PENTA6, 0, WEDGE, true},
    {81, "Bezier pyramid", CELL_FIXED, DS_PYRAMID5, 0, CORNERS5, true},
};
#undef CORNERS2
#undef CORNERS3
#undef CORNERS4
#undef CORNERS5
#undef CORNERS8
#undef WEDGE

const int Field_components_max = 100000;

bool same_word(std::string_view a, const char *b) {
  return a.size() == strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

// Array names may carry %XX escapes for blanks and other bytes.
std::string decode_name(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); i++) {
    int byte = -1;
    if (s[i] == '%' && i + 2 < s.size() && isxdigit((unsigned char)s[i + 1]) && isxdigit((unsigned char)s[i + 2]))
      byte = (int)strtol(std::string(s.substr(i + 1, 2)).c_str(), nullptr, 16);
    // A control byte would break the one-line names the client shows: kept escaped.
    if (byte >= 0x20 && byte != 0x7f) {
      out += (char)byte;
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

Ds_var_kind kind_of_width(int comps) {
  switch (comps) {
    case 3: return DS_VECTOR;
    case 6: return DS_TENSOR_SYM;
    case 9: return DS_TENSOR;
    default: return DS_SCALAR;
  }
}

// Points of a structured block of dims nodes, or -1 when there are more
// than the model's int counts hold (dims are each 1 .. INT_MAX).
int64_t block_points(const int64_t dims[3]) {
  int64_t n = 1;
  for (int a = 0; a < 3; a++)
    if (__builtin_mul_overflow(n, dims[a], &n) || n > INT_MAX) return -1;
  return n;
}

class Vtk_parser {
 public:
  // stop_at_data: the parse ends before the first POINT_DATA or CELL_DATA,
  // having read the header, the dataset's field data and its geometry.
  Vtk_parser(File_in &in, Vtk_file &f, bool stop_at_data = false) : in_(in), f_(f), stop_at_data_(stop_at_data) {}
  int parse();

 private:
  int header();
  int keyword(std::string_view kw);
  int word(std::string *out, const char *what);
  int count(int64_t *out, const char *what);
  int number(double *out, const char *what);
  int type(Vtk_type *out, const char *what);
  int num_type(Num_type *out, const char *what);
  Value_form form(Num_type t) const { return {!f_.binary, t, host_little_endian()}; }
  int fits(int64_t n, Num_type t, const char *what) {
    return in_.check_fits(n, f_.binary ? num_size(t) : 2, what);
  }
  int begin_values() {
    if (f_.binary) in_.skip_line_end();
    return 0;
  }
  int read_points(Ds_floats *xyz[3], int comps, const char *what);
  int read_cell_list(Cell_list *list, const char *what);
  int read_ints(const Num_type t, int64_t n, Ds_ints *out, const char *what);
  int read_array(Vtk_array *a, int64_t tuples, const Vtk_type &t, const char *what);
  int read_bits(Vtk_array *a, const char *what);
  int skip_information();
  int read_strings(Vtk_array *a);
  int attribute(std::string_view kw);
  int field(std::vector<Vtk_array> *to, int64_t tuples_wanted);

  File_in &in_;
  Vtk_file &f_;
  std::vector<Vtk_array> *attrs_ = nullptr;  // POINT_DATA / CELL_DATA arrays being read
  int64_t attr_tuples_ = 0;
  bool stop_at_data_;
};

int Vtk_parser::word(std::string *out, const char *what) {
  std::string_view tok;
  if (!in_.next_token(&tok)) return in_.fail_at_line("the file ends where %s was expected", what);
  out->assign(tok);
  return 0;
}

int Vtk_parser::count(int64_t *out, const char *what) {
  std::string_view tok;
  if (!in_.next_token(&tok)) return in_.fail_at_line("the file ends where %s was expected", what);
  if (!parse_int(tok, out))
    return in_.fail_at_line("%s \"%.*s\" is not an integer", what, (int)std::min<size_t>(tok.size(), 40), tok.data());
  if (*out < 0) return in_.fail_at_line("%s is negative (%lld)", what, (long long)*out);
  if (*out > INT_MAX) return in_.fail_at_line("%s %lld is absurdly large", what, (long long)*out);
  return 0;
}

int Vtk_parser::number(double *out, const char *what) {
  std::string_view tok;
  if (!in_.next_token(&tok)) return in_.fail_at_line("the file ends where %s was expected", what);
  if (!parse_number(tok, out)) return in_.fail_at_line("%s \"%.*s\" is not a number", what, (int)std::min<size_t>(tok.size(), 40), tok.data());
  if (!std::isfinite(*out)) return in_.fail_at_line("%s \"%.*s\" is not a finite number", what, (int)std::min<size_t>(tok.size(), 40), tok.data());
  return 0;
}

int Vtk_parser::type(Vtk_type *out, const char *what) {
  std::string_view tok;
  if (!in_.next_token(&tok)) return in_.fail_at_line("the file ends where the data type of %s was expected", what);
  *out = Vtk_type();
  if (same_word(tok, "string") || same_word(tok, "utf8_string")) {
    out->string = true;
    return 0;
  }
  if (same_word(tok, "bit")) {
    out->bit = true;
    return 0;
  }
  for (const auto &t : Vtk_types)
    if (same_word(tok, t.name)) {
      out->num = t.type;
      return 0;
    }
  return in_.fail_at_line("unknown data type \"%.*s\" of %s", (int)std::min<size_t>(tok.size(), 40), tok.data(),
                          what);
}

// A number type where strings and bits have no meaning: coordinates and cell lists.
int Vtk_parser::num_type(Num_type *out, const char *what) {
  Vtk_type t;
  if (type(&t, what) < 0) return -1;
  if (t.string || t.bit)
    return in_.fail_at_line("%s cannot be of type %s", what, t.string ? "string" : "bit");
  *out = t.num;
  return 0;
}

int Vtk_parser::header() {
  std::string line;
  if (!in_.read_line(&line) || line.compare(0, 22, "# vtk DataFile Version") != 0)
    return in_.fail("not a legacy VTK file: the first line is not \"# vtk DataFile Version ...\"");
  if (!in_.read_line(&f_.title)) return in_.fail("truncated: the file ends after its first line");
  std::string_view tok;
  if (!in_.next_token(&tok)) return in_.fail("truncated: the file ends before ASCII or BINARY");
  if (same_word(tok, "BINARY")) f_.binary = true;
  else if (!same_word(tok, "ASCII")) return in_.fail_at_line("the third line says \"%.*s\", not ASCII or BINARY", (int)std::min<size_t>(tok.size(), 40), tok.data());
  return 0;
}

int Vtk_parser::read_points(Ds_floats *xyz[3], int comps, const char *what) {
  int64_t n;
  Num_type t;
  if (count(&n, what) < 0 || num_type(&t, what) < 0 || fits(n * comps, t, what) < 0) return -1;
  float *dst[3];
  for (int c = 0; c < comps; c++) {
    ds_grow_unfilled(xyz[c], (size_t)n);  // read whole below
    dst[c] = xyz[c]->data();
  }
  begin_values();
  if (in_.read_tuples(form(t), n, comps, dst) < 0) return -1;
  // A point that cannot be drawn would blank the view of every case.
  int64_t bad = -1;
  int bad_comp = 0;
  for (int c = 0; c < comps; c++) {
    int64_t i = first_non_finite(dst[c], (size_t)(bad < 0 ? n : bad));
    if (i >= 0) bad = i, bad_comp = c;
  }
  if (bad < 0) return 0;
  float v = dst[bad_comp][bad];
  if (comps == 1) return in_.fail("%s: value %lld is not a finite number (%g)", what, (long long)bad, v);
  return in_.fail("%s: point %lld has a coordinate that is not a finite number (%c = %g)", what, (long long)bad,
                  'x' + bad_comp, v);
}

int Vtk_parser::read_ints(Num_type t, int64_t n, Ds_ints *out, const char *what) {
  if (fits(n, t, what) < 0) return -1;
  out->resize(n);
  begin_values();
  return in_.read_ints(form(t), n, out->data());
}

// "<KEY> n size" and its lists: the classic layout (a count before each
// cell's nodes) or OFFSETS and CONNECTIVITY arrays.
int Vtk_parser::read_cell_list(Cell_list *list, const char *what) {
  int64_t n, size;
  if (count(&n, what) < 0 || count(&size, what) < 0) return -1;
  std::string_view tok;
  if (in_.peek_token(&tok) && same_word(tok, "OFFSETS")) {
    Num_type t;
    in_.next_token(&tok);
    if (num_type(&t, "OFFSETS") < 0 || read_ints(t, n, &list->off, "OFFSETS") < 0) return -1;
    if (skip_information() < 0) return -1;
    if (!in_.next_token(&tok) || !same_word(tok, "CONNECTIVITY"))
      return in_.fail_at_line("CONNECTIVITY was expected after the OFFSETS of %s", what);
    if (num_type(&t, "CONNECTIVITY") < 0 || read_ints(t, size, &list->conn, "CONNECTIVITY") < 0) return -1;
    if (n == 0 ? size != 0 : (list->off[0] != 0 || list->off[n - 1] != size))
      return in_.fail("%s: the offsets do not span the %lld connectivity entries", what, (long long)size);
    for (int64_t i = 0; i + 1 < n; i++)
      if (list->off[i + 1] < list->off[i]) return in_.fail("%s: offset %lld decreases", what, (long long)i + 1);
    if (n == 0) list->off.assign(1, 0);
    return 0;
  }
  // Classic layout: converted in place, dropping each cell's count.
  // Each cell takes one entry for its point count at least.
  if (n > size)
    return in_.fail_at_line("%s: %lld cells cannot fit in a list of %lld entries", what, (long long)n, (long long)size);
  Ds_ints &raw = list->conn;
  if (read_ints(NUM_I32, size, &raw, what) < 0) return -1;
  list->off.assign(1, 0);
  list->off.reserve(n + 1);
  int64_t r = 0, w = 0;
  for (int64_t c = 0; c < n; c++) {
    if (r >= size) return in_.fail("%s: the list ends after %lld of its %lld cells", what, (long long)c, (long long)n);
    int64_t k = raw[r++];
    if (k < 0 || k > size - r)
      return in_.fail("%s: cell %lld claims %lld points, more than the list holds", what, (long long)c, (long long)k);
    for (int64_t i = 0; i < k; i++) raw[w++] = raw[r++];
    list->off.push_back((int)w);
  }
  if (r != size) return in_.fail("%s: the list holds %lld entries, not the %lld announced", what, (long long)r, (long long)size);
  raw.resize(w);
  return 0;
}

int Vtk_parser::read_array(Vtk_array *a, int64_t tuples, const Vtk_type &t, const char *what) {
  a->tuples = tuples;
  if (t.string) return in_.fail_at_line("%s: strings where numbers are needed", what);
  if (t.bit && f_.binary) return read_bits(a, what);
  // Bits in an ASCII file are written as the numbers 0 and 1.
  Num_type nt = t.bit ? NUM_U8 : t.num;
  if (fits(tuples * a->comps, nt, what) < 0) return -1;
  ds_grow_unfilled(&a->data, (size_t)(tuples * a->comps));  // read whole below
  std::vector<float *> dst(a->comps);
  for (int c = 0; c < a->comps; c++) dst[c] = a->data.data() + c * tuples;
  begin_values();
  return in_.read_tuples(form(nt), tuples, a->comps, dst.data());
}

// A binary bit array: its values packed eight to a byte, the first value in
// the most significant bit, tuple by tuple, the last byte padded.
int Vtk_parser::read_bits(Vtk_array *a, const char *what) {
  int64_t values = a->tuples * a->comps, bytes = (values + 7) / 8;
  if (in_.check_fits(bytes, 1, what) < 0) return -1;
  begin_values();
  std::vector<unsigned char> packed((size_t)bytes);
  if (bytes > 0 && in_.read(packed.data(), (size_t)bytes) < 0) return -1;
  a->data.resize((size_t)values);
  for (int64_t i = 0; i < values; i++) {
    int64_t t = i / a->comps, c = i % a->comps;
    a->data[c * a->tuples + t] = (float)((packed[i / 8] >> (7 - i % 8)) & 1);
  }
  return 0;
}

int Vtk_parser::read_strings(Vtk_array *a) {
  if (in_.check_fits(a->tuples, 1, "string array") < 0) return -1;
  in_.skip_line_end();
  for (int64_t i = 0; i < a->tuples; i++) {
    std::string s;
    if (!in_.read_line(&s)) return in_.fail_at_line("the file ends in the strings of %s", a->name.c_str());
    a->strings.push_back(s);
  }
  return 0;
}

// "FIELD name n" and its n arrays. In POINT_DATA or CELL_DATA every numeric
// array has the announced number of tuples.
int Vtk_parser::field(std::vector<Vtk_array> *to, int64_t tuples_wanted) {
  std::string name;
  int64_t n;
  if (word(&name, "a field name") < 0 || count(&n, "the field's array count") < 0) return -1;
  if (in_.check_fits(n, 8, "FIELD arrays") < 0) return -1;
  for (int64_t i = 0; i < n; i++) {
    Vtk_array a;
    std::string aname;
    if (skip_information() < 0 || word(&aname, "an array name") < 0) return -1;
    a.name = decode_name(aname);
    if (a.name == "NULL_ARRAY") continue;
    int64_t comps, tuples;
    Vtk_type t;
    if (count(&comps, "the array's component count") < 0 || count(&tuples, "the array's tuple count") < 0 ||
        type(&t, a.name.c_str()) < 0)
      return -1;
    // Each component of a width no variable kind has is a variable of its
    // own: far more than any real array has would only exhaust memory.
    if (comps < 1 || comps > Field_components_max)
      return in_.fail_at_line("array %s has %lld components; 1 to %d are read", a.name.c_str(), (long long)comps,
                              Field_components_max);
    // Every component is a value of its own: bounded by what the file holds
    // even when there are no tuples.
    int64_t values = comps * std::max<int64_t>(tuples, 1);
    if (in_.check_fits(t.bit && f_.binary ? (values + 7) / 8 : values, 1, a.name.c_str()) < 0) return -1;
    a.comps = (int)comps;
    a.kind = kind_of_width(a.comps);
    a.is_string = t.string;
    if (a.is_string) {
      a.tuples = tuples * comps;
      if (read_strings(&a) < 0) return -1;
    } else {
      if (tuples_wanted >= 0 && tuples != tuples_wanted)
        return in_.fail_at_line("array %s has %lld tuples where %lld are announced", a.name.c_str(),
                                (long long)tuples, (long long)tuples_wanted);
      if (read_array(&a, tuples, t, a.name.c_str()) < 0) return -1;
    }
    to->push_back(std::move(a));
  }
  return 0;
}

int Vtk_parser::attribute(std::string_view kw) {
  if (!attrs_) return in_.fail_at_line("%.*s comes before POINT_DATA or CELL_DATA", (int)kw.size(), kw.data());
  if (same_word(kw, "FIELD")) return field(attrs_, attr_tuples_);
  // Colours: unsigned chars in binary files, numbers from 0 to 1 in ASCII ones.
  Vtk_type colour;
  colour.num = f_.binary ? NUM_U8 : NUM_F32;
  if (same_word(kw, "LOOKUP_TABLE")) {  // a table's definition: colours the model has no use for
    std::string name;
    int64_t n;
    if (word(&name, "a table name") < 0 || count(&n, "the table size") < 0) return -1;
    Vtk_array skip;
    skip.comps = 4;
    return read_array(&skip, n, colour, "LOOKUP_TABLE");
  }
  Vtk_array a;
  std::string name;
  if (word(&name, "an attribute name") < 0) return -1;
  a.name = decode_name(name);
  if (same_word(kw, "COLOR_SCALARS")) {
    // One scalar per colour component, from 0 to 1 in both storages.
    int64_t comps;
    if (count(&comps, "the colour's component count") < 0) return -1;
    if (comps < 1 || comps > 4) return in_.fail_at_line("COLOR_SCALARS %s has %lld components; 1 to 4 are allowed", a.name.c_str(), (long long)comps);
    a.comps = (int)comps;
    a.per_component = comps > 1;
    if (read_array(&a, attr_tuples_, colour, a.name.c_str()) < 0) return -1;
    if (f_.binary)
      for (float &v : a.data) v /= 255.0f;
    attrs_->push_back(std::move(a));
    return 0;
  }
  int64_t dim = 0;
  if (same_word(kw, "TEXTURE_COORDINATES")) {
    if (count(&dim, "the texture coordinates' dimension") < 0) return -1;
    if (dim < 1 || dim > 3) return in_.fail_at_line("TEXTURE_COORDINATES %s has dimension %lld; 1 to 3 are allowed", a.name.c_str(), (long long)dim);
  }
  Vtk_type t;
  if (type(&t, a.name.c_str()) < 0) return -1;
  if (same_word(kw, "TEXTURE_COORDINATES")) {
    a.comps = (int)dim;
    a.kind = kind_of_width(a.comps);
    a.per_component = dim == 2;
  } else if (same_word(kw, "GLOBAL_IDS") || same_word(kw, "PEDIGREE_IDS")) {
    if (t.string) {  // names, not values: no variable
      a.is_string = true;
      a.tuples = attr_tuples_;
      if (read_strings(&a) < 0) return -1;
      attrs_->push_back(std::move(a));
      return 0;
    }
  } else if (same_word(kw, "SCALARS")) {
    std::string_view tok;
    int64_t comps;
    if (in_.peek_token(&tok) && parse_int(tok, &comps)) {
      in_.next_token(&tok);
      if (comps < 1 || comps > 4) return in_.fail_at_line("SCALARS %s has %lld components; 1 to 4 are allowed", a.name.c_str(), (long long)comps);
      a.comps = (int)comps;
    }
    a.kind = kind_of_width(a.comps);
    if (in_.peek_token(&tok) && same_word(tok, "LOOKUP_TABLE")) {
      in_.next_token(&tok);
      in_.next_token(&tok);
    }
  } else if (same_word(kw, "VECTORS") || same_word(kw, "NORMALS")) {
    a.comps = 3;
    a.kind = DS_VECTOR;
  } else if (same_word(kw, "TENSORS")) {
    a.comps = 9;
    a.kind = DS_TENSOR;
  } else if (same_word(kw, "TENSORS6")) {
    a.comps = 6;
    a.kind = DS_TENSOR_SYM;
  }
  if (read_array(&a, attr_tuples_, t, a.name.c_str()) < 0) return -1;
  attrs_->push_back(std::move(a));
  return 0;
}

// Lines that begin a section of the file: where a METADATA block without its
// closing blank line ends.
bool starts_section(const std::string &line) {
  static const char *const words[] = {
      "POINT_DATA", "CELL_DATA",   "SCALARS", "VECTORS", "NORMALS", "TENSORS", "TENSORS6", "FIELD",
      "LOOKUP_TABLE", "COLOR_SCALARS", "TEXTURE_COORDINATES", "GLOBAL_IDS", "PEDIGREE_IDS", "POINTS",
      "CELLS", "CELL_TYPES", "VERTICES", "LINES", "POLYGONS", "TRIANGLE_STRIPS", "OFFSETS", "CONNECTIVITY",
      "DIMENSIONS", "ORIGIN", "SPACING", "X_COORDINATES", "Y_COORDINATES", "Z_COORDINATES", "METADATA"};
  size_t b = line.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  size_t e = line.find_first_of(" \t", b);
  std::string_view w(line.data() + b, (e == std::string::npos ? line.size() : e) - b);
  for (const char *k : words)
    if (same_word(w, k)) return true;
  return false;
}

// METADATA and INFORMATION blocks (component names, array information):
// nothing the model keeps. A block runs to a blank line, or to the next
// section when the blank line is missing.
int Vtk_parser::skip_information() {
  std::string_view tok;
  while (in_.peek_token(&tok) && (same_word(tok, "METADATA") || same_word(tok, "INFORMATION"))) {
    std::string line;
    in_.next_token(&tok);
    in_.read_line(&line);  // the rest of the keyword's line
    for (;;) {
      File_in::Mark before = in_.mark();
      if (!in_.read_line(&line)) return in_.failed() ? -1 : 0;  // a line too long, or the end
      if (line.find_first_not_of(" \t") == std::string::npos) break;
      if (starts_section(line)) {
        if (in_.go_back(before) < 0) return -1;
        break;
      }
    }
  }
  return 0;
}

int Vtk_parser::keyword(std::string_view kw) {
  static const char *datasets[] = {"", "UNSTRUCTURED_GRID", "POLYDATA", "STRUCTURED_GRID",
                                   "RECTILINEAR_GRID", "STRUCTURED_POINTS"};
  if (same_word(kw, "DATASET")) {
    std::string name;
    if (word(&name, "a dataset type") < 0) return -1;
    for (int d = 1; d < 6; d++)
      if (same_word(name, datasets[d])) f_.dataset = d;
    if (f_.dataset == VTK_NONE) return in_.fail_at_line("unknown dataset type %s", name.c_str());
    return 0;
  }
  if (f_.dataset == VTK_NONE && !same_word(kw, "FIELD"))
    return in_.fail_at_line("%.*s comes before DATASET", (int)std::min<size_t>(kw.size(), 40), kw.data());
  if (same_word(kw, "DIMENSIONS")) {
    for (int a = 0; a < 3; a++) {
      std::string_view tok;
      if (!in_.next_token(&tok) || !parse_int(tok, &f_.dims[a]))
        return in_.fail_at_line("DIMENSIONS needs three integers");
      if (f_.dims[a] < 1 || f_.dims[a] > INT_MAX)
        return in_.fail_at_line("DIMENSIONS %lld is out of range", (long long)f_.dims[a]);
    }
    if (block_points(f_.dims) < 0)
      return in_.fail_at_line("DIMENSIONS %lld %lld %lld: too many points (more than %d)", (long long)f_.dims[0],
                              (long long)f_.dims[1], (long long)f_.dims[2], INT_MAX);
    f_.have_dims = true;
    return 0;
  }
  if (same_word(kw, "ORIGIN") || same_word(kw, "SPACING") || same_word(kw, "ASPECT_RATIO")) {
    double *v = same_word(kw, "ORIGIN") ? f_.origin : f_.spacing;
    for (int a = 0; a < 3; a++)
      if (number(&v[a], "a coordinate") < 0) return -1;
    return 0;
  }
  if (same_word(kw, "POINTS")) {
    Ds_floats *xyz[3] = {&f_.x, &f_.y, &f_.z};
    f_.have_points = true;
    return read_points(xyz, 3, "POINTS");
  }
  static const char *axes[] = {"X_COORDINATES", "Y_COORDINATES", "Z_COORDINATES"};
  for (int a = 0; a < 3; a++)
    if (same_word(kw, axes[a])) {
      Ds_floats *one[1] = {&f_.axis[a]};
      return read_points(one, 1, axes[a]);
    }
  if (same_word(kw, "CELLS")) return read_cell_list(&f_.cells, "CELLS");
  if (same_word(kw, "CELL_TYPES")) {
    int64_t n;
    if (count(&n, "the cell type count") < 0) return -1;
    return read_ints(NUM_I32, n, &f_.cell_types, "CELL_TYPES");
  }
  static const char *sections[] = {"VERTICES", "LINES", "POLYGONS", "TRIANGLE_STRIPS"};
  for (int s = 0; s < 4; s++)
    if (same_word(kw, sections[s])) return read_cell_list(&f_.poly[s], sections[s]);
  if (same_word(kw, "POINT_DATA") || same_word(kw, "CELL_DATA")) {
    bool points = same_word(kw, "POINT_DATA");
    // A second section would mix arrays of two counts.
    if ((points ? f_.point_tuples : f_.cell_tuples) >= 0)
      return in_.fail_at_line("a second %s section", points ? "POINT_DATA" : "CELL_DATA");
    int64_t n;
    if (count(&n, "the data count") < 0) return -1;
    (points ? f_.point_tuples : f_.cell_tuples) = n;
    attrs_ = points ? &f_.point_data : &f_.cell_data;
    attr_tuples_ = n;
    return 0;
  }
  if (same_word(kw, "FIELD") && !attrs_) return field(&f_.field_data, -1);
  static const char *attributes[] = {"SCALARS",    "VECTORS",     "NORMALS",       "TENSORS",
                                     "TENSORS6",   "FIELD",       "LOOKUP_TABLE",  "COLOR_SCALARS",
                                     "TEXTURE_COORDINATES", "GLOBAL_IDS", "PEDIGREE_IDS"};
  for (const char *a : attributes)
    if (same_word(kw, a)) return attribute(kw);
  return in_.fail_at_line("unknown keyword \"%.*s\"", (int)std::min<size_t>(kw.size(), 40), kw.data());
}

int Vtk_parser::parse() {
  if (header() < 0) return -1;
  std::string_view kw;
  for (;;) {
    if (skip_information() < 0) return -1;
    if (!in_.next_token(&kw)) break;
    std::string k(kw);  // the token's bytes are reused by the reads below
    if (stop_at_data_ && (same_word(k, "POINT_DATA") || same_word(k, "CELL_DATA"))) break;
    if (keyword(k) < 0) return -1;
  }
  if (f_.dataset == VTK_NONE) return in_.fail("no DATASET in the file");
  return 0;
}

// ---- cells into elements --------------------------------------------------

const Vtk_cell_rec *vtk_cell(int vtk) {
  for (const auto &c : Vtk_cells)
    if (c.vtk == vtk) return &c;
  return nullptr;
}

void add_element(Vtk_file &f, Ds_elem_type t, const int *nodes, int k, int cell) {
  f.etype.push_back(t);
  f.econn.insert(f.econn.end(), nodes, nodes + k);
  f.eoff.push_back((int)f.econn.size());
  f.cell_of.push_back(cell);
}

// The element of a polygon of k points.
Ds_elem_type polygon_type(int k) { return k == 3 ? DS_TRIA3 : k == 4 ? DS_QUAD4 : DS_NSIDED; }

// A prism over the polygon of the first k/2 points (the top the other
// half, in the same order) as wedges fanned from its first point, each
// turned so that its base faces its top as the model's wedges do.
void add_prism(Vtk_file &f, const int *v, int k, int cell) {
  int n = k / 2;
  int64_t points = (int64_t)f.x.size();
  auto at = [&f](int p) { return std::array<double, 3>{f.x[p], f.y[p], f.z[p]}; };
  for (int i = 1; i + 1 < n; i++) {
    int w[6] = {v[0], v[i], v[i + 1], v[n], v[n + i], v[n + i + 1]};
    bool inside = true;  // a point the file lacks is refused after conversion
    for (int p : w) inside = inside && p >= 0 && p < points;
    if (inside) {
      std::array<double, 3> b0 = at(w[0]), b1 = at(w[1]), b2 = at(w[2]), t0 = at(w[3]);
      double e1[3], e2[3], up[3];
      for (int a = 0; a < 3; a++) e1[a] = b1[a] - b0[a], e2[a] = b2[a] - b0[a], up[a] = t0[a] - b0[a];
      double normal[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
      if (normal[0] * up[0] + normal[1] * up[1] + normal[2] * up[2] < 0) {
        std::swap(w[1], w[2]);
        std::swap(w[4], w[5]);
      }
    }
    add_element(f, DS_PENTA6, w, 6, cell);
  }
}

// The unstructured grid's cells into elements (f.etype, f.eoff, f.econn and
// f.cell_of, the file cell of each element). Cells of a type the model
// lacks are skipped and cells whose mid-side or higher-order points are
// dropped are reduced to their corners, each said once per type in f.notes.
int convert_cells(File_in &in, Vtk_file &f) {
  Cell_list &cl = f.cells;
  if (cl.off.empty()) cl.off.assign(1, 0);  // a grid without CELLS: points only
  int n = cl.cells();
  if ((int64_t)f.cell_types.size() != n)
    return in.fail("CELL_TYPES gives %zu types for %d cells", f.cell_types.size(), n);
  f.etype.reserve(n);
  f.eoff.reserve((size_t)n + 1);
  f.eoff.assign(1, 0);
  f.econn.reserve(cl.conn.size());
  f.cell_of.reserve(n);
  std::map<int, int64_t> skipped, reduced;  // by cell type: cells
  for (int c = 0; c < n; c++) {
    int k = cl.off[c + 1] - cl.off[c];
    const int *v = cl.conn.data() + cl.off[c];
    int vtk = f.cell_types[c];
    const Vtk_cell_rec *rec = vtk_cell(vtk);
    if (!rec || rec->way == CELL_UNKNOWN) {
      skipped[vtk]++;
      continue;
    }
    int corners = 0;
    while (corners < 8 && rec->corners[corners] >= 0) corners++;
    int least = rec->way == CELL_POLY_VERTEX ? 1 : rec->way == CELL_POLY_LINE ? 2
                : rec->way == CELL_QUAD_POLYGON ? 6 : rec->way == CELL_FIXED ? corners : 3;
    if (rec->way == CELL_EMPTY) continue;
    if (rec->nodes > 0 && k != rec->nodes)
      return in.fail("cell %d of type %d has %d points, not %d", c, vtk, k, rec->nodes);
    if (k < least) return in.fail("cell %d is a %s of %d points", c, rec->name, k);
    if (rec->way == CELL_QUAD_POLYGON && k % 2)
      return in.fail("cell %d is a %s of %d points, an odd number", c, rec->name, k);
    if (rec->reduced) reduced[vtk]++;
    switch (rec->way) {
      case CELL_FIXED: {
        int nodes[8];
        for (int i = 0; i < corners; i++) nodes[i] = v[rec->corners[i]];
        add_element(f, rec->type, nodes, corners, c);
        break;
      }
      case CELL_POLYGON: add_element(f, polygon_type(k), v, k, c); break;
      case CELL_QUAD_POLYGON: add_element(f, polygon_type(k / 2), v, k / 2, c); break;
      case CELL_POLY_VERTEX:
        for (int i = 0; i < k; i++) add_element(f, DS_POINT, v + i, 1, c);
        break;
      case CELL_POLY_LINE:
        for (int i = 0; i + 1 < k; i++) add_element(f, DS_BAR2, v + i, 2, c);
        break;
      case CELL_STRIP:
        for (int i = 0; i + 2 < k; i++) {
          int tri[3] = {v[i + (i & 1)], v[i + 1 - (i & 1)], v[i + 2]};
          add_element(f, DS_TRIA3, tri, 3, c);
        }
        break;
      case CELL_PRISM: add_prism(f, v, k, c); break;
      default: break;
    }
  }
  for (const auto &[vtk, cells] : reduced) {
    const Vtk_cell_rec *rec = vtk_cell(vtk);
    char note[200];
    snprintf(note, sizeof note, "%lld cell%s of type %d (%s) read as %s corners alone", (long long)cells,
             cells == 1 ? "" : "s", vtk, rec->name, cells == 1 ? "its" : "their");
    f.notes.push_back(note);
  }
  for (const auto &[vtk, cells] : skipped) {
    const Vtk_cell_rec *rec = vtk_cell(vtk);
    char note[200];
    snprintf(note, sizeof note, "%lld cell%s of type %d (%s) skipped: the model has no such element",
             (long long)cells, cells == 1 ? "" : "s", vtk, rec ? rec->name : "a type this reader does not know");
    f.notes.push_back(note);
  }
  f.ncells = n;
  bool one_per_cell = (int64_t)f.etype.size() == f.ncells;
  for (size_t e = 0; one_per_cell && e < f.cell_of.size(); e++) one_per_cell = f.cell_of[e] == (int)e;
  if (one_per_cell) f.cell_of.clear();
  Cell_list().off.swap(cl.off);  // the file's lists are no longer needed
  Cell_list().conn.swap(cl.conn);
  return 0;
}

// Polygonal data sections into elements: a poly-vertex gives points, a
// polyline bars, a strip triangles; cells count vertices, lines, polygons,
// strips in that order.
int convert_polydata(File_in &in, Vtk_file &f) {
  f.eoff.assign(1, 0);
  int cell = 0;
  for (int s = 0; s < 4; s++) {
    const Cell_list &cl = f.poly[s];
    for (int c = 0; c < cl.cells(); c++, cell++) {
      const int *v = cl.conn.data() + cl.off[c];
      int k = cl.off[c + 1] - cl.off[c];
      if (s == 0) {
        if (k < 1) return in.fail("vertex %d has no points", c);
        for (int i = 0; i < k; i++) add_element(f, DS_POINT, v + i, 1, cell);
      } else if (s == 1) {
        if (k < 2) return in.fail("line %d has %d points", c, k);
        for (int i = 0; i + 1 < k; i++) add_element(f, DS_BAR2, v + i, 2, cell);
      } else if (s == 2) {
        if (k < 3) return in.fail("polygon %d has %d points", c, k);
        add_element(f, k == 3 ? DS_TRIA3 : k == 4 ? DS_QUAD4 : DS_NSIDED, v, k, cell);
      } else {
        if (k < 3) return in.fail("triangle strip %d has %d points", c, k);
        for (int i = 0; i + 2 < k; i++) {
          int tri[3] = {v[i + (i & 1)], v[i + 1 - (i & 1)], v[i + 2]};
          add_element(f, DS_TRIA3, tri, 3, cell);
        }
      }
    }
  }
  f.ncells = cell;
  bool one_per_cell = (int64_t)f.etype.size() == f.ncells;
  for (size_t e = 0; one_per_cell && e < f.cell_of.size(); e++) one_per_cell = f.cell_of[e] == (int)e;
  if (one_per_cell) f.cell_of.clear();
  return 0;
}

// Checks counts across sections and builds structured coordinates.
int finish_file(File_in &in, Vtk_file &f) {
  int64_t npoints;
  auto point_data_differs = [&in, &f, &npoints] {
    if (f.point_tuples < 0 || f.point_tuples == npoints) return false;
    in.fail("POINT_DATA announces %lld values for %lld points", (long long)f.point_tuples, (long long)npoints);
    return true;
  };
  if (f.dataset == VTK_UNSTRUCTURED || f.dataset == VTK_POLYDATA) {
    if (!f.have_points) return in.fail("the dataset has no POINTS");
    npoints = f.x.size();
    if (f.dataset == VTK_UNSTRUCTURED ? convert_cells(in, f) < 0 : convert_polydata(in, f) < 0) return -1;
    for (size_t i = 0; i < f.econn.size(); i++)
      if (f.econn[i] < 0 || f.econn[i] >= npoints)
        return in.fail("a cell refers to point %d; the file has %lld points", f.econn[i], (long long)npoints);
  } else {
    if (!f.have_dims) return in.fail("the structured dataset has no DIMENSIONS");
    npoints = block_points(f.dims);  // checked at DIMENSIONS: 1 .. INT_MAX
    if (point_data_differs()) return -1;  // before any coordinates are made
    // Coordinates made here are bounded: no file values stand behind them.
    const int64_t made_limit = std::max<int64_t>(8 * in.size(), 1 << 22);
    if (f.dataset == VTK_SGRID) {
      if (!f.have_points) return in.fail("the structured grid has no POINTS");
      if ((int64_t)f.x.size() != npoints)
        return in.fail("DIMENSIONS %lld %lld %lld call for %lld points; POINTS gives %zu", (long long)f.dims[0],
                       (long long)f.dims[1], (long long)f.dims[2], (long long)npoints, f.x.size());
    } else if (npoints > made_limit) {
      return in.fail("DIMENSIONS %lld %lld %lld: too many points for a file of %lld bytes", (long long)f.dims[0],
                     (long long)f.dims[1], (long long)f.dims[2], (long long)in.size());
    } else {
      for (int a = 0; a < 3; a++)
        if (f.dataset == VTK_RGRID && (int64_t)f.axis[a].size() != f.dims[a])
          return in.fail("%c_COORDINATES gives %zu values; DIMENSIONS calls for %lld", 'X' + a,
                         f.axis[a].size(), (long long)f.dims[a]);
      Ds_floats *xyz[3] = {&f.x, &f.y, &f.z};
      for (int a = 0; a < 3; a++) xyz[a]->resize(npoints);
      int64_t p = 0;
      for (int64_t k = 0; k < f.dims[2]; k++)
        for (int64_t j = 0; j < f.dims[1]; j++)
          for (int64_t i = 0; i < f.dims[0]; i++, p++) {
            const int64_t ijk[3] = {i, j, k};
            for (int a = 0; a < 3; a++) {
              if (f.dataset == VTK_RGRID) {
                (*xyz[a])[p] = f.axis[a][ijk[a]];
                continue;
              }
              double v = f.origin[a] + ijk[a] * f.spacing[a];
              if (!(std::fabs(v) <= FLT_MAX))
                return in.fail("ORIGIN and SPACING put point %lld beyond the range of coordinates (%c = %g)",
                               (long long)p, 'x' + a, v);
              (*xyz[a])[p] = (float)v;
            }
          }
    }
    f.ncells = 1;
    for (int a = 0; a < 3; a++)
      if (f.dims[a] > 1) f.ncells *= f.dims[a] - 1;
  }
  if (point_data_differs()) return -1;
  if (f.cell_tuples >= 0 && f.cell_tuples != f.ncells)
    return in.fail("CELL_DATA announces %lld values for %lld cells", (long long)f.cell_tuples, (long long)f.ncells);
  return 0;
}

// ---- file into parts -------------------------------------------------------

const Vtk_array *find_array(const std::vector<Vtk_array> &v, const char *name, bool strings) {
  for (const auto &a : v)
    if (a.name == name && a.is_string == strings) return &a;
  return nullptr;
}

// Components first .. first + count - 1 of array a for the items listed
// (all of them, in order, when list is null), appended to out. A whole
// array taken whole is moved, not copied: every array serves one part then.
void gather(Vtk_array &a, int first, int count, const std::vector<int> *list, Ds_floats *out) {
  if (!list && first == 0 && count == a.comps && out->empty()) {
    *out = std::move(a.data);
    return;
  }
  size_t n = list ? list->size() : (size_t)a.tuples, at = out->size();
  out->resize(at + n * count);
  for (int c = 0; c < count; c++) {
    const float *src = a.data.data() + (first + c) * a.tuples;
    float *dst = out->data() + at + c * n;
    if (!list) std::copy(src, src + n, dst);
    else
      for (size_t i = 0; i < n; i++) dst[i] = src[(*list)[i]];
  }
}

// A symmetric tensor's six components (xx yy zz xy yz xz, the format's
// order) expanded in place to the full nine, row by row: the model serves
// one tensor kind.
void expand_symmetric(Vtk_array *a) {
  static const int full[9] = {0, 3, 5, 3, 1, 4, 5, 4, 2};
  Ds_floats out((size_t)a->tuples * 9);
  for (int c = 0; c < 9; c++)
    std::copy_n(a->data.data() + full[c] * a->tuples, a->tuples, out.data() + c * a->tuples);
  a->data = std::move(out);
  a->comps = 9;
  a->kind = DS_TENSOR;
}

// The description of a variable: the file's array name(s), one line of at
// most DS_DESCRIPTION_MAX characters.
const size_t DS_DESCRIPTION_MAX = 79;
std::string describe(const std::string &what) { return what.substr(0, DS_DESCRIPTION_MAX); }

// The suffix of a cell array's variable when a point array has its name:
// both are kept, "p" at the nodes and "p_cell" at the elements.
const char *const Cell_suffix = "_cell";

// Registers the arrays of one kind of place as variables and stores their
// values on the part: items lists the file's points or cells that are the
// part's nodes or elements (null: all, in order; the arrays are then
// emptied into the part). A cell array "part" of one component is the part
// split when split_by_part is set, and no variable. An array whose width is
// no variable kind gives one scalar per component, said on stderr once per
// file and array (noted: the arrays said so far). node_names holds the
// names of the node variables (point arrays), those of this file's added
// here: a cell array of one of these names gets Cell_suffix.
int add_fields(Ds_case_rec *c, Ds_part_rec *p, std::vector<Vtk_array> &arrays, Ds_var_where where,
               const std::vector<int> *items, bool split_by_part, const std::string &path,
               std::vector<std::string> *noted, std::set<std::string> *node_names, std::string *err) {
  for (Vtk_array &a : arrays) {
    if (a.is_string || (where == DS_AT_ELEMENTS && split_by_part && a.name == "part" && a.comps == 1)) continue;
    if (a.kind == DS_TENSOR_SYM && a.comps == 6) expand_symmetric(&a);
    std::string name = a.name, description = a.name;
    Ds_var_kind kind = a.kind;
    Vtk_array *im = nullptr;
    // NAME_re and NAME_im of one width, both scalars or both vectors: one complex variable.
    if (name.size() > 3 && (a.comps == 1 || a.comps == 3)) {
      std::string stem = name.substr(0, name.size() - 3), tail = name.substr(name.size() - 3);
      const Vtk_array *other = find_array(arrays, (stem + (tail == "_re" ? "_im" : "_re")).c_str(), false);
      bool paired = (tail == "_re" || tail == "_im") && other && other->comps == a.comps;
      if (paired && tail == "_im") continue;  // read with its real part
      if (paired) {
        im = const_cast<Vtk_array *>(other);
        name = stem;
        kind = a.comps == 1 ? DS_COMPLEX_SCALAR : DS_COMPLEX_VECTOR;
        description = a.name + ", " + im->name;
      }
    }
    if (where == DS_AT_NODES) node_names->insert(name);
    if (where == DS_AT_ELEMENTS && node_names->count(name)) {
      name += Cell_suffix;
      description += " (cell data)";
    }
    if (a.per_component) kind = DS_SCALAR;
    int split = kind == DS_SCALAR ? a.comps : 1;
    if (split > 1 && !a.per_component && std::find(noted->begin(), noted->end(), a.name) == noted->end()) {
      fprintf(stderr, "%s: array %s has %d components, which is no variable kind (1 scalar, 3 vector, 6 or 9 tensor): "
                      "read as the scalars %s_0 to %s_%d\n",
              path.c_str(), a.name.c_str(), a.comps, name.c_str(), name.c_str(), split - 1);
      noted->push_back(a.name);
    }
    for (int s = 0; s < split; s++) {
      std::string vname = split > 1 ? name + "_" + std::to_string(s) : name;
      int id = ds_add_var(c, vname, kind, where);
      if (id < 0) {
        *err = "variable " + vname + " appears with two different kinds or places";
        return -1;
      }
      Ds_values &held = ds_field(p, id, 0)->data;
      if (!held.empty()) {  // two arrays of one name would be read as one of twice the size
        *err = "variable " + vname + " is given twice";
        return -1;
      }
      Ds_floats &data = held.rewrite();
      gather(a, split > 1 ? s : 0, split > 1 ? 1 : a.comps, items, &data);
      if (im) gather(*im, 0, im->comps, items, &data);
      ds_var_defined_at(&c->vars[id], 0);
      c->vars[id].description =
          describe(split > 1 ? description + " component " + std::to_string(s + 1) + " of " + std::to_string(split)
                             : description);
    }
  }
  return 0;
}

// The dataset's field data: arrays of one value are constants, TIME the
// time of the file's step (c->times[0], has_time set when there is one).
int add_constants(const Vtk_file &f, const std::string &path, Ds_case_rec *c, bool *has_time, std::string *err) {
  c->times.assign(1, 0);
  *has_time = false;
  for (const Vtk_array &a : f.field_data) {
    if (a.is_string || a.comps != 1 || a.tuples != 1) continue;
    if (a.name == "TIME") {
      c->times[0] = a.data[0];
      *has_time = true;
      continue;
    }
    int id = ds_add_var(c, a.name, DS_CONSTANT, DS_AT_CASE);
    if (id < 0 || !c->vars[id].constants.empty()) {
      *err = path + ": constant " + a.name + " is given twice";
      return -1;
    }
    c->vars[id].constants.assign(1, a.data[0]);
    c->vars[id].description = describe(a.name);
    ds_var_defined_at(&c->vars[id], 0);
  }
  return 0;
}

std::string file_stem(const std::string &path) {
  size_t slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.rfind('.');
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// The file as a one-step case: parts, variables at step 0, its time (or
// has_time false) in c->times[0]. node_names: as add_fields takes it.
int build_parts(Vtk_file &f, const std::string &path, Ds_case_rec *c, bool *has_time,
                std::set<std::string> *node_names, std::string *err) {
  if (add_constants(f, path, c, has_time, err) < 0) return -1;
  std::vector<std::string> noted;
  std::string title = f.title.substr(0, f.title.find_last_not_of(" \t") + 1);
  if (f.dataset != VTK_UNSTRUCTURED && f.dataset != VTK_POLYDATA) {
    Ds_part_rec p;
    p.number = 1;
    p.name = ds_unique_part_name(*c, title.empty() ? file_stem(path) : title);
    p.structured = 1;
    for (int a = 0; a < 3; a++) p.ijk[a] = (int)f.dims[a];
    p.x = std::move(f.x);
    p.y = std::move(f.y);
    p.z = std::move(f.z);
    c->parts.push_back(std::move(p));
    std::string what;
    if (add_fields(c, &c->parts[0], f.point_data, DS_AT_NODES, nullptr, false, path, &noted, node_names, &what) < 0 ||
        add_fields(c, &c->parts[0], f.cell_data, DS_AT_ELEMENTS, nullptr, false, path, &noted, node_names, &what) < 0) {
      *err = path + ": " + what;
      return -1;
    }
    return 0;
  }
  // Which part each element belongs to.
  const Vtk_array *part_ids = find_array(f.cell_data, "part", false);
  if (part_ids && part_ids->comps != 1) part_ids = nullptr;
  int nelem = (int)f.etype.size();
  std::vector<int> elem_part(nelem, 0), values;
  if (part_ids) {
    for (int e = 0; e < nelem; e++) {
      float v = part_ids->data[f.cell_of.empty() ? e : f.cell_of[e]];
      if (!(v > -1e9f && v < 1e9f) || v != std::floor(v)) {
        *err = path + ": the cell array \"part\" holds " + std::to_string(v) + ", not a whole number";
        return -1;
      }
      elem_part[e] = (int)v;
    }
    values = elem_part;
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
  }
  if (values.empty()) values.push_back(0);
  const Vtk_array *names = find_array(f.field_data, "part_names", true);
  if (!names) names = find_array(f.cell_data, "part_names", true);

  std::vector<int> node_map(f.x.size(), -1);
  for (size_t pi = 0; pi < values.size(); pi++) {
    Ds_part_rec p;
    p.number = (int)pi + 1;
    std::string name = !part_ids ? (title.empty() ? file_stem(path) : title)
                       : names && pi < names->strings.size() ? names->strings[pi]
                                                              : "Part " + std::to_string(values[pi]);
    p.name = ds_unique_part_name(*c, name);
    std::vector<int> elems, nodes;  // the file's elements and points in this part
    bool whole = values.size() == 1;
    if (whole) {
      p.x = std::move(f.x);
      p.y = std::move(f.y);
      p.z = std::move(f.z);
      p.elem_type = std::move(f.etype);
      p.elem_off = std::move(f.eoff);
      p.elem_conn = std::move(f.econn);
    } else {
      p.elem_off.assign(1, 0);
      for (int e = 0; e < nelem; e++) {
        if (elem_part[e] != values[pi]) continue;
        elems.push_back(e);
        p.elem_type.push_back(f.etype[e]);
        for (int i = f.eoff[e]; i < f.eoff[e + 1]; i++) {
          int &m = node_map[f.econn[i]];
          if (m < 0) {
            m = (int)nodes.size();
            nodes.push_back(f.econn[i]);
          }
          p.elem_conn.push_back(m);
        }
        p.elem_off.push_back((int)p.elem_conn.size());
      }
      for (int n : nodes) {
        p.x.push_back(f.x[n]);
        p.y.push_back(f.y[n]);
        p.z.push_back(f.z[n]);
        node_map[n] = -1;
      }
    }
    // Cell values of the part's elements: through the element's cell.
    std::vector<int> cells;
    const std::vector<int> *cell_items = nullptr;
    if (!whole || !f.cell_of.empty()) {
      size_t count = whole ? (size_t)nelem : elems.size();
      cells.reserve(count);
      for (size_t i = 0; i < count; i++) {
        int e = whole ? (int)i : elems[i];
        cells.push_back(f.cell_of.empty() ? e : f.cell_of[e]);
      }
      cell_items = &cells;
    }
    c->parts.push_back(std::move(p));
    std::string what;
    Ds_part_rec *pp = &c->parts.back();
    if (add_fields(c, pp, f.point_data, DS_AT_NODES, whole ? nullptr : &nodes, true, path, &noted, node_names, &what) < 0 ||
        add_fields(c, pp, f.cell_data, DS_AT_ELEMENTS, cell_items, true, path, &noted, node_names, &what) < 0) {
      *err = path + ": " + what;
      return -1;
    }
  }
  return 0;
}

// A fingerprint of the file's geometry as the file gives it (before its
// cells become elements): equal fingerprints, equal geometry.
uint64_t geometry_print(const Vtk_file &f) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void *data, size_t n) {
    const unsigned char *b = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
  };
  auto mix_floats = [&mix](const Ds_floats &v) {
    size_t n = v.size();
    mix(&n, sizeof n);
    mix(v.data(), n * sizeof(float));
  };
  auto mix_ints = [&mix](const Ds_ints &v) {
    size_t n = v.size();
    mix(&n, sizeof n);
    mix(v.data(), n * sizeof(int));
  };
  mix(&f.dataset, sizeof f.dataset);
  mix(f.dims, sizeof f.dims);
  mix(f.origin, sizeof f.origin);
  mix(f.spacing, sizeof f.spacing);
  for (const Ds_floats *v : {&f.x, &f.y, &f.z, &f.axis[0], &f.axis[1], &f.axis[2]}) mix_floats(*v);
  mix_ints(f.cells.off);
  mix_ints(f.cells.conn);
  mix_ints(f.cell_types);
  for (const Cell_list &l : f.poly) {
    mix_ints(l.off);
    mix_ints(l.conn);
  }
  return h;
}

// One file as a one-step case; print: its geometry's fingerprint. What the
// reader tells of the file goes to stderr and to the case's notes.
// node_names: as add_fields takes it.
int read_one(const std::string &path, Ds_case_rec *c, bool *has_time, uint64_t *print,
             std::set<std::string> *node_names, std::string *err) {
  File_in in;
  Vtk_file f;
  if (in.open(path, err) < 0) return -1;
  Vtk_parser parser(in, f);
  if (parser.parse() < 0) return -1;
  *print = geometry_print(f);
  if (finish_file(in, f) < 0 || build_parts(f, path, c, has_time, node_names, err) < 0) return -1;
  for (const std::string &note : f.notes) {
    fprintf(stderr, "%s: %s\n", path.c_str(), note.c_str());
    c->notes.push_back(path + ": " + note);
  }
  c->source = path;
  c->files.assign(1, path);
  return 0;
}

// What the step list needs of a later file of a series: its time and
// constants (into the one-step case c) and its geometry's fingerprint. The
// file is read up to its first point or cell data; no value is read.
int read_step_head(const std::string &path, Ds_case_rec *c, bool *has_time, uint64_t *print, std::string *err) {
  File_in in;
  Vtk_file f;
  if (in.open(path, err) < 0) return -1;
  Vtk_parser parser(in, f, true);
  if (parser.parse() < 0) return -1;
  *print = geometry_print(f);
  return add_constants(f, path, c, has_time, err);
}

}  // namespace

// A series is read step by step: at load the first file whole and, of every
// later one, its head (time, constants, geometry fingerprint); the values of
// a later step when ds_step_load first asks for them. A step whose geometry
// differs from the first step's makes the case one of changing geometry.
static int read_series(Ds_case_rec *out, const std::string &name, std::string *err) {
  std::vector<std::pair<long, std::string>> files;
  if (series_files(name, &files, err) < 0) return -1;
  Ds_case_rec c;
  bool has_time;
  uint64_t first_print, print;
  std::set<std::string> node_names;
  if (read_one(files[0].second, &c, &has_time, &first_print, &node_names, err) < 0) return -1;
  std::vector<bool> timed(files.size());
  timed[0] = has_time;
  c.files.clear();
  for (size_t s = 0; s < files.size(); s++) {
    c.files.push_back(files[s].second);
    if (s == 0) continue;
    Ds_case_rec head;
    if (read_step_head(files[s].second, &head, &has_time, &print, err) < 0) return -1;
    timed[s] = has_time;
    c.times.push_back(head.times[0]);
    if (print != first_print) c.geometry_changes = 1;
    for (const Ds_var_rec &hv : head.vars) {
      int id = ds_add_var(&c, hv.name, DS_CONSTANT, DS_AT_CASE);
      if (id < 0) {
        *err = files[s].second + ": " + hv.name + " is a constant here, a variable in the first step";
        return -1;
      }
      c.vars[id].constants.resize(files.size());
      c.vars[id].constants[s] = hv.constants[0];
      if (c.vars[id].description.empty()) c.vars[id].description = hv.description;
      ds_var_defined_at(&c.vars[id], (int)s);
    }
  }
  std::vector<long> numbers;
  for (const auto &f : files) numbers.push_back(f.first);
  series_times(name, timed, numbers, &c.times);
  // Until a step is read, the variables of the first step are taken to be
  // defined at it.
  for (Ds_var_rec &v : c.vars) {
    v.from_files = true;
    if (v.kind == DS_CONSTANT) {
      v.constants.resize(files.size());
      continue;
    }
    v.steps.resize(files.size());
    for (size_t s = 0; s < files.size(); s++) v.steps[s] = (int)s;
  }
  c.source = name;
  c.format = "legacy VTK";
  if (files.size() > 1) {
    std::vector<std::string> paths = c.files;
    // A cell array is named as in the first step, where its point namesake
    // may have been.
    c.read_step = [paths, node_names](int step, Ds_case_rec *one, std::string *why) {
      bool timed;
      uint64_t print;
      std::set<std::string> names = node_names;
      return read_one(paths[step], one, &timed, &print, &names, why);
    };
    c.held_steps.assign(1, 0);
  }
  *out = std::move(c);
  return 0;
}

int vtk_read_case(Ds_case_rec *out, const std::string &name, std::string *err) {
  err->clear();
  try {
    return read_series(out, name, err);
  } catch (const std::bad_alloc &) {
    *err = name + ": not enough memory to hold the dataset";
    return -1;
  }
}
