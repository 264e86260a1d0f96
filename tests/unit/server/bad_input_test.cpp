// Damaged and hostile data files: each is refused with one message that
// names the file and what is wrong, and the case read before stays as it
// was. The files are the checked-in datasets spoiled on purpose in a
// temporary copy, or a few lines written here.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "compute/compute.h"
#include "harness.h"
#include "readers/readers.h"

namespace {

using Bytes = std::string;

// Replaces the first occurrence and nothing after it, so the phrase must be long enough to hit the
// intended place. The new text may differ in length, which suits text files but would shift the
// offsets of a binary one. When the phrase is absent the assertion fails the test and leaves this
// function alone; the caller goes on with unchanged bytes.
void replace_text(Bytes &b, const std::string &from, const std::string &to) {
  size_t at = b.find(from);
  ASSERT_NE(at, std::string::npos) << "fixture text not found: " << from;
  b.replace(at, from.size(), to);
}

// Overwrites four bytes in place, so the file keeps its length and later offsets stay valid. The
// shift picks the byte: for big endian the first is bits 24 to 31, for little endian bits 0 to 7,
// so -5 in little endian becomes FB FF FF FF. The cast to unsigned makes the shift of a negative
// value well defined.
void put_i32(Bytes &b, size_t offset, int32_t v, bool big_endian) {
  ASSERT_LE(offset + 4, b.size());
  for (int i = 0; i < 4; i++) b[offset + i] = (char)((uint32_t)v >> (big_endian ? 24 - 8 * i : 8 * i));
}

// One row of the table: where the bytes come from, how they are damaged, which reader arguments go
// with them, and what the refusal must say. The test loop takes text if given, else the dataset,
// applies spoil, and writes the outcome under the base name of file in a temporary directory.
struct Bad {
  // Shown with each failure of the row through SCOPED_TRACE.
  const char *what;
  const char *file;    // dataset under tests/data, copied and spoiled; or a name for text
  const char *text;    // the whole file when not null (then spoiled, if spoil is given)
  // May be empty: the text is then bad as it stands, or, for the missing solution, the grid is
  // good and the other file is at fault.
  std::function<void(Bytes &)> spoil;
  // When q_is_bad is set and the name is not "missing.q", the roles turn round: file is the
  // solution and this names the good grid to read it with.
  const char *result;  // solution file under tests/data ("" none); "missing.q" does not exist
  bool q_is_bad;       // the spoiled file is the solution, not the grid
  // Reaches p3d_read_case alone; rows that go through read_dataset carry AUTO without effect.
  P3d_settings settings;
  // Each phrase must occur somewhere in the message; their order is not checked.
  std::vector<std::string> says;  // phrases of the message after "<file>: "
};

const P3d_settings AUTO = P3d_auto;
// Sets the second setting and leaves -1 in the other three. The rows that alter a count, a
// dimension or a coordinate of the C binary grid use it.
const P3d_settings MULTI = {-1, 1, -1, -1};

// Offsets in the 3-zone Fortran little-endian grid: a 12-byte zone-count
// record, a 44-byte dimensions record, zone 1's record (60 nodes x 16 bytes
// with its two markers), then zone 2's record of 64 x 16 bytes.
const size_t FLE_ZONE2_END_MARKER = 12 + 44 + (4 + 960 + 4) + 4 + 1024;

// Small legacy VTK files spoiled below: a tetrahedron with point and cell
// data, and polygonal data of one cell of each section.
const char *const Tet =
    "# vtk DataFile Version 3.0\ntet\nASCII\nDATASET UNSTRUCTURED_GRID\n"
    "POINTS 4 float\n0 0 0\n1 0 0\n0 1 0\n0 0 1\nCELLS 1 5\n4 0 1 2 3\nCELL_TYPES 1\n10\n"
    "POINT_DATA 4\nSCALARS t float\nLOOKUP_TABLE default\n1 2 3 4\n"
    "CELL_DATA 1\nSCALARS c float\nLOOKUP_TABLE default\n7\n";
// In each section the second number is the length of the list, counting the leading point count of
// each cell: the triangle "3 0 1 2" takes 4 entries. Rows that raise the first number leave the
// second alone, so the two contradict each other.
const char *const Poly =
    "# vtk DataFile Version 3.0\npoly\nASCII\nDATASET POLYDATA\n"
    "POINTS 3 float\n0 0 0\n1 0 0\n0 1 0\nVERTICES 1 2\n1 0\nLINES 1 3\n2 0 1\n"
    "POLYGONS 1 4\n3 0 1 2\nTRIANGLE_STRIPS 1 4\n3 0 1 2\n";
const char *const Header = "# vtk DataFile Version 3.0\nblock\nASCII\n";

// A binary polygonal data file of one point whose y is 1e300, beyond a float.
void one_double_point(Bytes &b) {
  // Meant to follow a header that says BINARY; the keyword lines stay text and the values after
  // them are raw bytes.
  b += "DATASET POLYDATA\nPOINTS 1 double\n";
  // Legacy VTK stores binary values big endian, so the loop emits the highest byte first. It
  // shifts the value rather than copying memory, which gives the same bytes on a host of either
  // byte order.
  for (double v : {0.0, 1e300, 0.0}) {
    uint64_t bits;
    memcpy(&bits, &v, 8);
    for (int i = 7; i >= 0; i--) b += (char)(bits >> (8 * i));
  }
  b += "\n";
}

// Some numbers are worked out. In the C binary grid a 4-byte zone count and three zones of three
// 4-byte dimensions take 40 bytes; 60 x values follow, so 40 + 240 + 28 is y of node 7, which is I
// 3, J 2, and 0x7f800000 is infinity as a float. In the solution, byte 16 is zone 2's first
// dimension, after the count and zone 1's 12 bytes. 2097152 is 2^21, so its cube is 2^63, negative
// when signed; 2^22 x 2^21 x 2^21 is 2^64, which wraps to zero. A spacing of 2e38 fits a float,
// but twice that does not.
const Bad Cases[] = {
    {"ASCII VTK cut in its points", "vtk/mixed.vtk", nullptr,
     [](Bytes &b) { b.resize(b.find("CELLS") - 40); }, "", false, AUTO, {"POINTS: 135 values cannot fit"}},
    {"binary VTK cut short", "vtk/mixed_bin.vtk", nullptr, [](Bytes &b) { b.resize(b.size() / 2); }, "", false, AUTO,
     {"cannot fit in the"}},
    {"ASCII VTK cut in its last values", "vtk/mixed.vtk", nullptr,
     [](Bytes &b) { b.resize(b.find("harmonic_im") - 30); }, "", false, AUTO, {"line", "the file ends"}},
    {"VTK count larger than the file", "vtk/mixed.vtk", nullptr,
     [](Bytes &b) { replace_text(b, "POINTS 45 float", "POINTS 4500000 float"); }, "", false, AUTO,
     {"POINTS", "cannot fit"}},
    {"VTK negative count", "vtk/mixed.vtk", nullptr, [](Bytes &b) { replace_text(b, "CELLS 23", "CELLS -23"); }, "",
     false, AUTO, {"negative"}},
    {"VTK unknown keyword", "vtk/mixed.vtk", nullptr,
     [](Bytes &b) { replace_text(b, "VECTORS velocity", "VELOCITIES velocity"); }, "", false, AUTO,
     {"unknown keyword \"VELOCITIES\""}},
    {"VTK cell with a point the file lacks", "vtk/mixed.vtk", nullptr,
     [](Bytes &b) { replace_text(b, "\n8 0 1 4 3 ", "\n8 0 1 4 999 "); }, "", false, AUTO, {"refers to point 999"}},
    {"VTK cell with the wrong number of points", "vtk/mixed.vtk", nullptr,
     [](Bytes &b) { replace_text(b, "CELL_TYPES 23\n12\n", "CELL_TYPES 23\n10\n"); }, "", false, AUTO,
     {"cell 0 of type 10 has 8 points, not 4"}},
    {"VTK absurd dimensions", "huge.vtk",
     "# vtk DataFile Version 3.0\nx\nASCII\nDATASET STRUCTURED_POINTS\nDIMENSIONS 100000 100000 100000\n", nullptr, "",
     false, AUTO, {"too many points"}},
    {"VTK negative dimension", "negative.vtk",
     "# vtk DataFile Version 3.0\nx\nASCII\nDATASET STRUCTURED_POINTS\nDIMENSIONS -3 2 2\n", nullptr, "", false, AUTO,
     {"line 5", "DIMENSIONS -3 is out of range"}},
    {"not a VTK file", "vtk/mixed.vtk", nullptr, [](Bytes &b) { b[2] = 'V'; }, "", false, AUTO,
     {"not a legacy VTK file"}},
    {"VTK string array cut short", "vtk/mixed.vtk", nullptr, [](Bytes &b) { b.resize(b.find("Shell")); }, "", false,
     AUTO, {"the file ends in the strings of part_names"}},
    {"C binary grid cut short", "plot3d/zones3_c.xyz", nullptr, [](Bytes &b) { b.resize(b.size() - 100); }, "", false,
     AUTO, {"truncated"}},
    {"Fortran record marker that disagrees", "plot3d/zones3_fle.xyz", nullptr,
     [](Bytes &b) { put_i32(b, FLE_ZONE2_END_MARKER, 1020, false); }, "", false, AUTO,
     {"Fortran record marker mismatch", "zone 2 coordinates", "ends with 1020"}},
    {"negative zone dimension", "plot3d/zones3_c.xyz", nullptr, [](Bytes &b) { put_i32(b, 4, -5, false); }, "", false,
     MULTI, {"zone 1 has dimension -5, below 1"}},
    {"absurd zone dimension", "plot3d/zones3_c.xyz", nullptr, [](Bytes &b) { put_i32(b, 4, 100000000, false); }, "",
     false, MULTI, {"zone 1 dimensions call for more values than the file holds"}},
    {"absurd zone count", "plot3d/zones3_c.xyz", nullptr, [](Bytes &b) { put_i32(b, 0, 1000000, false); }, "", false,
     MULTI, {"zone count 1000000 is out of range"}},
    {"ASCII grid with a word among its numbers", "plot3d/zones3_ascii.xyz", nullptr,
     [](Bytes &b) { replace_text(b, "0 0.5 1 1.5", "0 0.5 one 1.5"); }, "", false, AUTO,
     {"\"one\" is not a number"}},
    {"ASCII grid with a point not a number", "plot3d/zones3_ascii.xyz", nullptr,
     [](Bytes &b) { replace_text(b, "0 0.5 1 1.5", "0 nan 1 1.5"); }, "", false, AUTO,
     {"zone 1: the point at I 2, J 1, K 1 has a coordinate that is not a finite number (x = nan)"}},
    {"C binary grid with an infinite point", "plot3d/zones3_c.xyz", nullptr,
     [](Bytes &b) { put_i32(b, 40 + 4 * 60 + 4 * 7, 0x7f800000, false); }, "", false, MULTI,
     {"zone 1: the point at I 3, J 2, K 1 has a coordinate that is not a finite number (y = inf)"}},
    {"missing solution file", "plot3d/zones3_c.xyz", nullptr, nullptr, "missing.q", true, AUTO,
     {"cannot open: No such file or directory"}},
    {"solution of other zones", "plot3d/zones3_c.q", nullptr, [](Bytes &b) { put_i32(b, 16, 5, false); },
     "plot3d/zones3_c.xyz", true, AUTO, {"zone 2 dimensions differ from the grid's"}},
    {"solution cut short", "plot3d/zones3_fbe.q", nullptr, [](Bytes &b) { b.resize(b.size() - 8); },
     "plot3d/zones3_fbe.xyz", true, AUTO, {"truncated"}},
    // Products of dimensions that wrap in 64 bits: to a million points, to
    // a negative count, to zero.
    {"VTK dimensions wrapping to a million points", "wrap.vtk", Header,
     [](Bytes &b) { b += "DATASET STRUCTURED_POINTS\nDIMENSIONS 1926144 1016832 18837001\n"; }, "", false, AUTO,
     {"line 5", "DIMENSIONS 1926144 1016832 18837001: too many points"}},
    {"VTK dimensions wrapping negative", "wrap.vtk", Header,
     [](Bytes &b) { b += "DATASET STRUCTURED_GRID\nDIMENSIONS 2097152 2097152 2097152\nPOINTS 1 float\n0 0 0\n"; },
     "", false, AUTO, {"line 5", "too many points"}},
    {"VTK dimensions wrapping to zero", "wrap.vtk", Header,
     [](Bytes &b) { b += "DATASET RECTILINEAR_GRID\nDIMENSIONS 4194304 2097152 2097152\n"; }, "", false, AUTO,
     {"line 5", "too many points"}},
    {"VTK second POINT_DATA", "tet.vtk", Tet,
     [](Bytes &b) { b += "POINT_DATA 2\nSCALARS u float\nLOOKUP_TABLE default\n1 2\n"; }, "", false, AUTO,
     {"line 22", "a second POINT_DATA section"}},
    {"VTK second CELL_DATA", "tet.vtk", Tet, [](Bytes &b) { b += "CELL_DATA 1\nSCALARS d float\n1\n"; }, "", false,
     AUTO, {"a second CELL_DATA section"}},
    {"VTK CELL_DATA of another count", "tet.vtk", Tet,
     [](Bytes &b) {
       // The values are changed along with the count, so the section agrees with itself and its
       // one error is that the grid has a single cell.
       replace_text(b, "CELL_DATA 1\n", "CELL_DATA 3\n");
       replace_text(b, "default\n7\n", "default\n7 8 9\n");
     },
     "", false, AUTO, {"CELL_DATA announces 3 values for 1 cells"}},
    {"VTK POINT_DATA of another count", "tet.vtk", Tet,
     [](Bytes &b) {
       // Likewise the two values match the announced two; what is wrong is that the grid has four
       // points.
       replace_text(b, "POINT_DATA 4\n", "POINT_DATA 2\n");
       replace_text(b, "default\n1 2 3 4\n", "default\n1 2\n");
     },
     "", false, AUTO, {"POINT_DATA announces 2 values for 4 points"}},
    {"VTK CELLS count beyond its list", "tet.vtk", Tet,
     [](Bytes &b) { replace_text(b, "CELLS 1 5", "CELLS 2147483647 5"); }, "", false, AUTO,
     {"CELLS: 2147483647 cells cannot fit in a list of 5 entries"}},
    {"VTK LINES count beyond its list", "poly.vtk", Poly,
     [](Bytes &b) { replace_text(b, "LINES 1 3", "LINES 2147483647 3"); }, "", false, AUTO,
     {"LINES: 2147483647 cells cannot fit in a list of 3 entries"}},
    {"VTK POLYGONS count beyond its list", "poly.vtk", Poly,
     [](Bytes &b) { replace_text(b, "POLYGONS 1 4", "POLYGONS 2000000000 4"); }, "", false, AUTO,
     {"POLYGONS: 2000000000 cells cannot fit"}},
    {"VTK TRIANGLE_STRIPS count beyond its list", "poly.vtk", Poly,
     [](Bytes &b) { replace_text(b, "TRIANGLE_STRIPS 1 4", "TRIANGLE_STRIPS 2147483647 4"); }, "", false, AUTO,
     {"TRIANGLE_STRIPS: 2147483647 cells cannot fit"}},
    {"VTK vertex of no points", "poly.vtk", Poly,
     [](Bytes &b) { replace_text(b, "VERTICES 1 2\n1 0", "VERTICES 2 3\n0\n1 0"); }, "", false, AUTO,
     {"vertex 0 has no points"}},
    {"VTK point not a number", "tet.vtk", Tet, [](Bytes &b) { replace_text(b, "\n1 0 0\n", "\n1 nan 0\n"); }, "",
     false, AUTO, {"POINTS: point 1 has a coordinate that is not a finite number (y = nan)"}},
    {"VTK infinite point", "tet.vtk", Tet, [](Bytes &b) { replace_text(b, "\n0 0 1\n", "\n0 0 -inf\n"); }, "",
     false, AUTO, {"POINTS: point 3 has a coordinate that is not a finite number (z = -inf)"}},
    {"VTK infinite rectilinear coordinate", "rect.vtk", Header,
     [](Bytes &b) {
       // The infinity is the second X value, hence "value 1" in the message, which counts from 0.
       // The other coordinate lists are sound, so nothing else can be blamed.
       b += "DATASET RECTILINEAR_GRID\nDIMENSIONS 2 2 1\nX_COORDINATES 2 float\n0 inf\n"
            "Y_COORDINATES 2 float\n0 1\nZ_COORDINATES 1 float\n0\n";
     },
     "", false, AUTO, {"X_COORDINATES: value 1 is not a finite number (inf)"}},
    {"VTK origin not finite", "origin.vtk", Header,
     [](Bytes &b) { b += "DATASET STRUCTURED_POINTS\nDIMENSIONS 2 2 2\nORIGIN 0 -inf 0\n"; }, "", false, AUTO,
     {"line 6", "a coordinate \"-inf\" is not a finite number"}},
    {"VTK spacing beyond the float range", "spacing.vtk", Header,
     [](Bytes &b) { b += "DATASET STRUCTURED_POINTS\nDIMENSIONS 3 1 1\nSPACING 2e38 1 1\n"; }, "", false, AUTO,
     {"ORIGIN and SPACING put point 2 beyond the range of coordinates (x = 4e+38)"}},
    {"binary VTK double beyond the float range", "double.vtk", "# vtk DataFile Version 3.0\nd\nBINARY\n",
     one_double_point, "", false, AUTO, {"out of range"}},
    {"VTK title line without end", "long.vtk", Tet,
     [](Bytes &b) { replace_text(b, "\ntet\n", "\n" + std::string(3 << 20, 'x') + "\n"); }, "", false, AUTO,
     {"line 2: the line is longer than 1048576 bytes"}},
};

// Each row goes through the same path: build the bytes, spoil them, write them to the temporary
// directory, choose the grid and solution paths, read into a case that already holds something,
// then check the return value, the message and that the case is untouched.
TEST(ServerBadInput, EachIsRefusedWithTheFileAndWhatIsWrong) {
  qtest::TempDir dir("badinput");
  for (const Bad &c : Cases) {
    SCOPED_TRACE(c.what);
    // The copies lie flat in the temporary directory, so any folder such as "vtk/" is dropped; a
    // name without a slash is used whole.
    std::string base = strrchr(c.file, '/') ? strrchr(c.file, '/') + 1 : c.file;
    std::string spoiled = dir.file(base);
    // The bytes are spoiled in memory and written elsewhere, so the checked-in dataset is not
    // altered for later rows.
    Bytes b = c.text ? c.text : qtest::read_file(qtest::test_data() + "/" + c.file);
    ASSERT_FALSE(b.empty());
    // An empty std::function must not be called, since that would throw.
    if (c.spoil) c.spoil(b);
    qtest::write_file(spoiled, b);
    // The grid and solution as read: the spoiled one, and the good other.
    std::string grid = spoiled, result;
    // "missing.q" is given a path in the temporary directory, where nothing of that name is
    // written; other names point to the checked-in data.
    if (*c.result) result = strcmp(c.result, "missing.q") ? qtest::test_data() + "/" + c.result : dir.file(c.result);
    // Up to here grid holds the spoiled path. For a spoiled solution the swap puts it in the
    // solution's place: with zones3_c.q, grid becomes the checked-in zones3_c.xyz and result the
    // temporary zones3_c.q.
    if (c.q_is_bad && *c.result && strcmp(c.result, "missing.q")) std::swap(grid, result);
    // With the solution missing, the intact checked-in grid is read, so the absent file is the one
    // thing that can fail.
    if (c.q_is_bad && !strcmp(c.result, "missing.q")) grid = qtest::test_data() + "/" + c.file;
    // The path the message must start with, taken after the swap so that it follows the file
    // actually at fault.
    std::string blamed = c.q_is_bad ? result : grid;

    // Given a recognisable source before the read, so that a reader which fills the case before it
    // has finished checking is caught below.
    Ds_case_rec before;
    before.source = "the case read before";
    std::string err;
    // PLOT3D rows call their reader directly because it takes the settings. They are told by a
    // grid in the checked-in plot3d folder or by ".x" or ".q" in the base name, which also covers
    // spoiled copies in the temporary directory. Everything else goes to read_dataset.
    int rc = grid.find("/plot3d/") != std::string::npos || base.find(".x") != std::string::npos ||
                     base.find(".q") != std::string::npos
                 ? p3d_read_case(&before, grid, result, c.settings, &err)
                 : read_dataset(&before, grid, result, &err);
    EXPECT_EQ(rc, -1);
    // Position 0 is required: the path must open the message, not merely appear in it.
    EXPECT_EQ(err.find(blamed + ": "), 0u) << err;
    for (const std::string &phrase : c.says) EXPECT_NE(err.find(phrase), std::string::npos) << err;
    EXPECT_EQ(before.source, "the case read before");
    EXPECT_TRUE(before.parts.empty());
  }
}

// Both messages are compared whole. The second name holds a "*" and so stands for a series of
// files; the directory is empty, so nothing matches.
TEST(ServerBadInput, ADirectoryOrANameWithoutFiles) {
  qtest::TempDir dir("badnames");
  Ds_case_rec c;
  std::string err;
  EXPECT_EQ(read_dataset(&c, dir.path(), "", &err), -1);
  EXPECT_EQ(err, dir.path() + ": is a directory, not a data file");
  EXPECT_EQ(read_dataset(&c, dir.file("flow_*.vtk"), "", &err), -1);
  EXPECT_EQ(err, dir.file("flow_*.vtk") + ": no file of the series exists");
}

// The server started on what is not a regular file refuses it at once: a
// FIFO would block its open, /dev/zero (here under a VTK name) never ends.
TEST(ServerBadInput, TheServerRefusesWhatIsNotARegularFile) {
  qtest::TempDir dir("notregular");
  std::string fifo_vtk = dir.file("pipe.vtk"), fifo = dir.file("pipe.xyz"), zero = dir.file("zero.vtk");
  ASSERT_EQ(mkfifo(fifo_vtk.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The link gives the device a .vtk name. The expected message speaks of a character device, so
  // the check has to look at what the link leads to.
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  struct {
    std::string path;
    const char *says;
  } cases[] = {{fifo_vtk, "is a FIFO, not a data file"},
               {fifo, "is a FIFO, not a data file"},
               {zero, "is a character device, not a data file"},
               {"/dev/zero", "is a character device, not a data file"},
               {dir.path(), "is a directory, not a data file"}};
  // The real server program is run for each path, so that a hang shows up as a timeout instead of
  // blocking the test itself.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    qtest::RunResult r = qtest::run_program({qtest::server_bin(), "-data", c.path});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 1);
    // The whole line is matched, from the program's name to the newline.
    EXPECT_NE(r.err.find("quivane7.server: " + c.path + ": " + c.says + "\n"), std::string::npos) << r.err;
  }
}

// What every loaded case holds, however odd its file: arrays of matching
// sizes and node numbers within the part.
void expect_consistent(const Ds_case_rec &c) {
  // The assertions return from this function at the first broken rule, so the later checks can
  // rely on the earlier ones. The caller carries on after such a failure.
  for (const Ds_part_rec &p : c.parts) {
    size_t n = p.x.size();
    ASSERT_TRUE(p.y.size() == n && p.z.size() == n);
    if (p.structured) {
      // The cast comes before the products, so they are computed in size_t and cannot overflow an
      // int.
      ASSERT_EQ((size_t)p.ijk[0] * p.ijk[1] * p.ijk[2], n);
      // Blanking is optional, but when present it has one entry for each node.
      ASSERT_TRUE(p.iblank.empty() || p.iblank.size() == n);
    } else {
      // Nodes of element e are elem_conn from elem_off[e] up to elem_off[e + 1], hence one offset
      // more than elements: a lone tetrahedron has offsets 0 and 4. This check comes first because
      // it proves that elem_off is not empty, which back() needs.
      ASSERT_EQ(p.elem_off.size(), p.elem_type.size() + 1);
      ASSERT_EQ((size_t)p.elem_off.back(), p.elem_conn.size());
      // Offsets may repeat but not fall, since a falling pair would give an element a negative
      // length.
      for (size_t e = 0; e + 1 < p.elem_off.size(); e++) ASSERT_LE(p.elem_off[e], p.elem_off[e + 1]);
      for (int v : p.elem_conn) ASSERT_TRUE(v >= 0 && (size_t)v < n);
    }
    // Bounded by both sizes, because a part may hold fewer value slots than the case has
    // variables.
    for (size_t v = 0; v < c.vars.size() && v < p.values.size(); v++)
      for (const Ds_field_rec &f : p.values[v]) {
        // A variable without values at a step is allowed; the size rule applies to fields that
        // hold data.
        if (f.data.empty()) continue;
        // Node variables need one entry per node and others one per element, times the components
        // of the kind: a vector of 3 components on 4 nodes would need 12 floats.
        size_t per = c.vars[v].where == DS_AT_NODES ? n : (size_t)ds_elem_count(p);
        ASSERT_EQ(f.data.size(), per * ds_var_components(c.vars[v].kind)) << c.vars[v].name;
      }
  }
}

// Deterministic damage: bytes overwritten, counts replaced by large or
// negative ints, files cut anywhere. Every read either fails with a message
// naming the file or yields a consistent case whose representations can
// all be computed.
TEST(ServerBadInput, RandomDamageNeverCrashes) {
  struct Input {
    const char *file, *result;
  } inputs[] = {{"vtk/mixed.vtk", ""},
                {"vtk/mixed_bin.vtk", ""},
                {"plot3d/zones3_fle.xyz", "plot3d/zones3_fle.q"},
                {"plot3d/zones3_ascii.xyz", "plot3d/zones3_ascii.q"},
                {"plot3d/zones3_c.xyz", "plot3d/zones3_c.q"}};
  qtest::TempDir dir("damage");
  // A fixed seed makes the same damage on repeated runs, so the file and round in the trace are
  // enough to find a failure again.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t below) {
    // A linear congruential generator; unsigned arithmetic wraps by definition. The low 8 bits are
    // dropped because they repeat with short periods. The argument must not be 0, as it is a
    // divisor.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  int failed = 0, loaded = 0;
  for (const Input &in : inputs) {
    Bytes good = qtest::read_file(qtest::test_data() + "/" + in.file);
    std::string result = *in.result ? qtest::test_data() + "/" + in.result : "";
    // Sixty rounds give each of the three kinds of damage 20 turns per input, 300 reads over the
    // five inputs.
    for (int round = 0; round < 60; round++) {
      Bytes b = good;
      switch (round % 3) {
        case 0:
          for (int k = 0; k < 3; k++) b[next((uint32_t)b.size())] = (char)next(256);
          break;
        case 1: {
          // Values that counts and dimensions handle badly: negative, the largest int, a plausible
          // but large 2^20, and zero.
          static const int32_t ints[] = {-1, -100000, 0x7fffffff, 1 << 20, 0};
          // Rounded down to a multiple of 4, where the 4-byte numbers of the binary grids lie. The
          // result is at most size - 5, so the four bytes written stay within the file.
          size_t at = next((uint32_t)b.size() - 4) & ~3u;
          // The byte order is drawn too, so little and big endian files both get values that they
          // read as intended.
          put_i32(b, at, ints[next(5)], next(2));
          // A raw int seldom makes a meaningful count in a text file, so VTK files, known by their
          // leading "#", also get one digit replaced by a number up to 999999. The search starts
          // at byte 40 to pass over the version number in the first line.
          if (b[0] == '#') b.replace(b.find_first_of("0123456789", 40), 1, std::to_string(next(1000000)));
          break;
        }
        default:
          // The new length lies between 0 and size - 1, so an empty file is possible and at least
          // one byte is lost.
          b.resize(next((uint32_t)b.size()));
      }
      // The copy keeps its input's extension, and later rounds overwrite it.
      std::string path = dir.file(std::string("damaged") + strrchr(in.file, '.'));
      qtest::write_file(path, b);
      SCOPED_TRACE(testing::Message() << in.file << " round " << round);
      Ds_case_rec c;
      std::string err;
      if (read_dataset(&c, path, result, &err) < 0) {
        failed++;
        // The solution is undamaged, but a changed grid dimension can make the two disagree, so
        // either file may be the one named.
        EXPECT_TRUE(err.find(path + ": ") == 0 || err.find(result + ": ") == 0) << err;
        continue;
      }
      loaded++;
      // Runs before the representations are computed, so that a bad size or node number is
      // reported before it is used.
      expect_consistent(c);
      for (Ds_part_rec &p : c.parts)
        for (int kind : {0, 1, 2, 3, 5}) ASSERT_NE(ds_rep(&p, kind, 30), nullptr);
    }
  }
  // Both outcomes were met: damage that is refused, and damage to values
  // only, which loads and is checked above.
  EXPECT_GT(failed, 100);
  EXPECT_GT(loaded, 10);
}

}  // namespace
