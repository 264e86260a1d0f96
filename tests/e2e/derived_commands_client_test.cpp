// The real client playing "isos:" and "clip:" lines against the real
// stand-in server: a command file reads the mixed model, then an
// isosurface of temperature over every part and an in/out plane clip of
// the hex block are made by the server and come back as parts whose
// geometry is fetched; the driver's own lines do the same afterwards.
// The subset section of the part detail editor takes ranges typed for a
// parent with the real pointer and keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "forked.h"
#include "harness.h"
#include "xtest_pointer.h"

namespace {

// The number after "-> " on the first log line that starts with head, -1 none.
int result_of(const std::string &log, const std::string &head) {
  size_t at = log.find(head);
  if (at == std::string::npos) return -1;
  size_t eol = log.find('\n', at);
  size_t arrow = log.find("-> ", at);
  if (arrow == std::string::npos || arrow > eol) return -1;
  return atoi(log.c_str() + arrow + 3);
}

TEST(DerivedCommandsClient, IsosAndClipLinesMakeServerPartsWithGeometry) {
  qtest::TempDir files("qderived");
  const std::string data = qtest::test_data();
  qtest::write_file(files.file("make.cmd"),
                    "VERSION 7.1\ndata: format case\ndata: path " + data +
                        "\ndata: geometry vtk/mixed.vtk\ndata: read\n"
                        "data_partbuild: begin\ndata_partbuild: select_all\n"
                        "data_partbuild: create\ndata_partbuild: end\n"
                        "part: select_begin\n 1 2 3\npart: select_end\n"
                        "isos: begin\nisos: variable temperature\nisos: value 6.5\n"
                        "isos: create\n"
                        "part: select_begin\n 1\npart: select_end\n"
                        "clip: begin\nclip: tool plane\nclip: plane 1 0 0 1\n"
                        "clip: plane 2 2 0 1\nclip: plane 3 2 2 1\n"
                        "clip: plane_extents infinite\nclip: domain in_out\nclip: create\n");
  qtest::DrivenClient c({"-c", "-p", files.file("make.cmd")});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_EQ(c.driver.send("command: delay 0", 60000), "ok") << c.client->err();
  std::string log = c.servers.log_of(c.servers.started()[0]);

  // The isosurface is part 4: made with elements, named, fetched.
  EXPECT_GT(result_of(log, "isosurf 4: type 0"), 0) << log;
  EXPECT_NE(log.find("parents 1 2 3"), std::string::npos) << log;
  EXPECT_EQ(qtest::count_of(log, "part info one 4 -> "), 1) << log;
  // The clip pieces 5 (inside) and 6 (outside) of the hex block.
  EXPECT_NE(log.find("clip code 0 domain 3 parents 1 -> 5:"), std::string::npos) << log;
  EXPECT_NE(log.find("clip code 0 domain 4 parents 1 -> 6:"), std::string::npos) << log;
  EXPECT_EQ(log.find("5:0"), std::string::npos) << log;
  EXPECT_EQ(log.find("6:0"), std::string::npos) << log;
  EXPECT_NE(log.find("loadp_many 1: parts 5"), std::string::npos) << log;
  EXPECT_NE(log.find("loadp_many 1: parts 6"), std::string::npos) << log;

  // A driven isosurface of the hex block alone at another value.
  for (const char *line : {"part: select_begin", " 1", "part: select_end", "isos: begin",
                           "isos: variable temperature", "isos: value 3", "isos: create"})
    ASSERT_EQ(c.driver.send(line, 60000), "ok") << line << "\n" << c.client->err();
  log = c.servers.log_of(c.servers.started()[0]);
  EXPECT_GT(result_of(log, "isosurf 7: type 0"), 0) << log;
  // A clip of the hex block (part 8) whose plane is then moved by a modify
  // block to corners with coordinates below 1: a clip keeps its corners
  // where a model part keeps its node ranges, and they are not checked as
  // ranges; the clip is rebuilt.
  for (const char *line :
       {"part: select_begin", " 1", "part: select_end", "clip: begin", "clip: tool plane",
        "clip: plane 1 0 1 1", "clip: plane 2 2 1 1", "clip: plane 3 2 2 1",
        "clip: domain intersect", "clip: create", "part: select_begin", " 8", "part: select_end",
        "part: modify_begin", "clip: plane 1 0.5 1.5 0.5", "clip: plane 2 2 1.5 0.25",
        "clip: plane 3 2 2 0.25", "part: modify_end"})
    ASSERT_EQ(c.driver.send(line, 60000), "ok") << line << "\n" << c.client->err();
  log = c.servers.log_of(c.servers.started()[0]);
  EXPECT_EQ(qtest::count_of(log, "clip code 0 domain 1 parents 1 -> 8:"), 2) << log;
  // A refused line answers ERROR and makes nothing.
  EXPECT_EQ(c.driver.send("clip: interactive ON", 60000), "ERROR");
}

// The subset section of the part detail editor, driven with the real pointer
// and keys: node ranges typed for a parent go to the subset with Apply
// Changes and are recorded as its description block.
// Hexahedra over [0,4] x [0,4] x [0,2], split by x into two parts.
std::string box_vtk() {
  const int nx = 5, ny = 5, nz = 3;
  std::string s = "# vtk DataFile Version 3.0\nbox\nASCII\nDATASET UNSTRUCTURED_GRID\n";
  s += "POINTS " + std::to_string(nx * ny * nz) + " float\n";
  for (int z = 0; z < nz; z++)
    for (int y = 0; y < ny; y++)
      for (int x = 0; x < nx; x++)
        s += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
  const auto at = [&](int x, int y, int z) { return std::to_string(x + nx * (y + ny * z)); };
  std::string cells, parts;
  int n = 0;
  for (int z = 0; z < nz - 1; z++)
    for (int y = 0; y < ny - 1; y++)
      for (int x = 0; x < nx - 1; x++, n++) {
        cells += "8 " + at(x, y, z) + " " + at(x + 1, y, z) + " " + at(x + 1, y + 1, z) + " " +
                 at(x, y + 1, z) + " " + at(x, y, z + 1) + " " + at(x + 1, y, z + 1) + " " +
                 at(x + 1, y + 1, z + 1) + " " + at(x, y + 1, z + 1) + "\n";
        parts += x < 2 ? "1\n" : "2\n";
      }
  s += "CELLS " + std::to_string(n) + " " + std::to_string(9 * n) + "\n" + cells;
  s += "CELL_TYPES " + std::to_string(n) + "\n";
  for (int k = 0; k < n; k++) s += "12\n";
  s += "CELL_DATA " + std::to_string(n) + "\nSCALARS part int 1\nLOOKUP_TABLE default\n" + parts;
  return s;
}

TEST(SubsetSectionClient, RangesTypedForAParentGoToTheSubsetWithApplyChanges) {
  qtest::TempDir dir("qsubsect");
  qtest::write_file(dir.file("box.vtk"), box_vtk());
  const std::string places = dir.file("places.txt");
  const std::map<std::string, std::string> env = qtest::widget_places_env(places);
  if (env.empty()) GTEST_SKIP() << "no preloaded library in a sanitized run";
  for (const auto &kv : env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
  qtest::DrivenClient c({"-c"});
  for (const auto &kv : env) unsetenv(kv.first.c_str());
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  for (const std::string &line :
       {std::string("command: delay 0"), std::string("data: format case"), "data: path " + dir.path(),
        std::string("data: geometry box.vtk"), std::string("data: read"),
        std::string("data_partbuild: begin"), std::string("data_partbuild: select_all"),
        std::string("data_partbuild: create"), std::string("data_partbuild: end"),
        std::string("part: select_begin"), std::string("1"), std::string("part: select_end"),
        std::string("subset: begin"), std::string("subset: begin_subsetdesc"),
        std::string("part_num 1"), std::string("elements"), std::string("1-2, 5"),
        std::string("nodes"), std::string("1"), std::string("part_num 2"),
        std::string("elements"), std::string("1"), std::string("subset: end_subsetdesc"),
        std::string("subset: create"), std::string("subset: end")})
    ASSERT_EQ(c.driver.send(line, 60000), "ok") << line << "\n" << c.client->err();

  const std::string display = c.xvfb.display();
  const auto press_at = [&](int x, int y, int clicks) {
    return qtest::xdotool_on(display, {"mousemove", "--sync", std::to_string(x), std::to_string(y)}) &&
           qtest::xdotool_on(display, {"click", "--repeat", std::to_string(clicks), "--delay", "120", "1"});
  };
  const auto press = [&](const std::string &name, int clicks, int dy = -1) {
    qtest::WidgetPlace at;
    if (!qtest::wait_for_widget_place(places, name, &at, 60000)) {
      ADD_FAILURE() << name << " is not shown";
      return false;
    }
    return press_at(at.x + at.w / 2, dy < 0 ? at.y + at.h / 2 : at.y + dy, clicks);
  };
  // A double click on the subset icon opens the detail editor on subsets;
  // the subset made above is the first row of its list.
  ASSERT_TRUE(press("feature10", 2));
  qtest::WidgetPlace section;
  ASSERT_TRUE(qtest::wait_for_widget_place(places, "SubsDetEdFromList", &section, 60000));
  ASSERT_TRUE(press("PartScrolledList", 1, 8));
  // Its first parent (part 1) shows its node ranges: "1" becomes "1-10".
  // The field's line taken whole by keys (a triple click is three clicks on
  // a loaded machine), then typed over.
  ASSERT_TRUE(press("SubsDetEdWhichText", 1, 10));
  ASSERT_TRUE(qtest::keys_to_focused(display, places, "SubsDetEdWhichText", 0,
                                     {"key", "End", "shift+Home", "type", "1-10"}));
  ASSERT_TRUE(press("PartsUpdate", 1));

  const std::string record = qtest::session_record_name(c.client->err());
  ASSERT_FALSE(record.empty()) << c.client->err();
  EXPECT_TRUE(qtest::wait_for_text(record,
                                   "subset: begin_subsetdesc\npart_num 1\nnodes\n1-10\n"
                                   "elements\n1-2, 5\npart_num 2\nnodes\nelements\n1\n"
                                   "subset: end_subsetdesc\n",
                                   30000))
      << qtest::read_file(record) << c.client->err();
  EXPECT_EQ(c.client->err().find("Could not add new node/element information"), std::string::npos)
      << c.client->err();
}

}  // namespace
