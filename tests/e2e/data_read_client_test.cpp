// Reading by commands in the real client, driven over its command driver
// link, with a real stand-in server per case: a model read as the Case
// format and its parts built, a second case reading a multi-zone PLOT3D grid
// with its solution, and a case file named at start-up read at the first
// expose before the command file builds its parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"

namespace {

using std::chrono::seconds;

class DataRead : public testing::Test {
 protected:
  void start(const std::vector<std::string> &extra) {
    c = std::make_unique<qtest::DrivenClient>(extra);
    ASSERT_TRUE(c->xvfb.ok());
    ASSERT_EQ(c->connect_driver(), "Hello Command Driver") << c->client->err();
    ASSERT_TRUE(c->servers.wait_started(1)) << c->client->err();
  }
  void send_all(const std::vector<std::string> &lines) {
    for (const std::string &l : lines) EXPECT_EQ(c->driver.send(l, 30000), "ok") << l << c->client->err();
  }
  std::string log(int k) { return c->servers.log_of(c->servers.started()[k]); }
  void quit() {
    EXPECT_TRUE(c->driver.send_only("quit"));
    EXPECT_EQ(c->client->wait_exit(seconds(30)), 0) << c->client->err();
  }
  const std::string D = qtest::test_data();
  std::unique_ptr<qtest::DrivenClient> c;
};

TEST_F(DataRead, TwoCasesReadByCommandsBuildTheirParts) {
  start({"-c"});
  send_all({"data: format case", "data: path " + D, "data: geometry vtk/mixed.vtk", "data: read",
            "data_partbuild: begin", "data_partbuild: select_all", "data_partbuild: create",
            "data_partbuild: end"});
  EXPECT_TRUE(qtest::in_order(log(0), {"set file path", "use part numbers", "set data type 10",
                                "read casefile", "read geom", "read result"}))
      << log(0);

  EXPECT_EQ(c->driver.send("data: geometry x"), "ok");
  EXPECT_EQ(c->driver.send("data: read", 30000), "ERROR");
  EXPECT_NE(c->client->err().find("Geometry, Result, or Measured file exists for the current "
                                  "selected case."),
            std::string::npos)
      << c->client->err();
  EXPECT_EQ(c->driver.send("command: delay 0"), "ok");

  EXPECT_EQ(c->driver.send("case: add Case 2", 30000), "ok");
  ASSERT_TRUE(c->servers.wait_started(2));
  send_all({"data: format plot3d", "data: path " + D, "data: geometry plot3d/zones3_c.xyz",
            "data: result plot3d/zones3_c.q", "data: read", "data_partbuild: plot3dselect_zone_begin",
            "1", "2", "3", "data_partbuild: plot3dselect_zone_end", "data_partbuild: plot3dstep 1 1 1",
            "data_partbuild: plot3ddomain inside", "data_partbuild: create", "data_partbuild: end"});
  std::string second = log(1);
  EXPECT_TRUE(qtest::in_order(second, {"plot3d_test", "set file path", "set data type 1", "read geom",
                                "read result", "get free mach number"}))
      << second;
  EXPECT_EQ(second.find("read casefile"), std::string::npos);
  EXPECT_EQ(qtest::count_of(second, "create plot3d part"), 3) << second;
  quit();
}

TEST_F(DataRead, CaseFileAtStartIsReadBeforeTheCommandFileBuildsParts) {
  qtest::TempDir files("qdatacmd");
  qtest::write_file(files.file("build.cmd"),
                    "VERSION 7.1\ndata_partbuild: begin\ndata_partbuild: select_all\n"
                    "data_partbuild: create\ndata_partbuild: end\n");
  start({"-c", "-case", D + "/vtk/mixed.vtk", "-p", files.file("build.cmd")});
  EXPECT_EQ(c->driver.send("command: delay 0", 30000), "ok");
  std::string first = log(0);
  EXPECT_TRUE(qtest::in_order(first, {"read casefile", "read geom", "read result", "create"})) << first;
  quit();
}

// Files the server refuses: the client's error names the reader's reason,
// and the case reads a good file afterwards (the link stayed in step).
TEST_F(DataRead, TheReadersReasonForARefusedFileReachesTheClient) {
  start({"-c"});
  qtest::TempDir files("qrefused");
  qtest::write_file(files.file("bad.vtk"),
                    "# vtk DataFile Version 3.0\nbad cell\nASCII\nDATASET UNSTRUCTURED_GRID\n"
                    "POINTS 3 float\n0 0 0\n1 0 0\n0 1 0\nCELLS 1 4\n3 0 1 99999\nCELL_TYPES 1\n5\n");
  struct {
    const char *file;
    std::string shown;  // as the message window has it (long lines are wrapped there)
  } rows[] = {
      {"bad.vtk", "ERROR: Error reading geometry data.\nThe server's reader: " + files.file("bad.vtk") +
                      ": a cell refers to point 99999;"},
      {"missing.vtk", "ERROR: Error reading Geometry information.\nThe server's reader: " +
                          files.file("missing.vtk") + ": cannot be opened"},
  };
  send_all({"data: format case"});
  for (const auto &row : rows) {
    SCOPED_TRACE(row.file);
    // A refused read leaves a blank path: each read names its own.
    send_all({"data: path " + files.path(), std::string("data: geometry ") + row.file});
    EXPECT_EQ(c->driver.send("data: read", 30000), "ERROR");
    // Where a long line breaks depends on the length of the path: the words
    // are compared across the breaks.
    auto flat = [](std::string t) {
      std::replace(t.begin(), t.end(), '\n', ' ');
      return t;
    };
    EXPECT_NE(flat(c->client->err()).find(flat(row.shown)), std::string::npos)
        << c->client->err();
  }
  EXPECT_EQ(qtest::count_of(log(0), "read error -> "), 2) << log(0);

  send_all({"data: path " + D, "data: geometry vtk/mixed.vtk", "data: read", "data_partbuild: begin",
            "data_partbuild: select_all", "data_partbuild: create", "data_partbuild: end"});
  EXPECT_EQ(qtest::count_of(log(0), "read error"), 2) << "asked only after a refusal";
  quit();
}

// A case of structured points (a block given by origin and spacing): asked
// for unstructured parts, the builder says that its parts are structured
// blocks; asked for those, it builds the block like any structured one, and
// the driver link goes on answering.
TEST_F(DataRead, StructuredPointsBuildTheirBlockPart) {
  start({"-c"});
  qtest::TempDir files("qspoints");
  qtest::write_file(files.file("box.vtk"),
                    "# vtk DataFile Version 3.0\nbox\nASCII\nDATASET STRUCTURED_POINTS\n"
                    "DIMENSIONS 3 2 2\nORIGIN 1 2 3\nSPACING 0.5 1 2\n"
                    "POINT_DATA 12\nSCALARS s float\nLOOKUP_TABLE default\n0 1 2 3 4 5 6 7 8 9 10 11\n");
  send_all({"data: format case", "data: path " + files.path(), "data: geometry box.vtk", "data: read",
            "data_partbuild: begin"});
  EXPECT_EQ(c->driver.send("data_partbuild: select_all", 30000), "ERROR");
  EXPECT_NE(c->client->err().find("The case has no unstructured parts; its parts are"),
            std::string::npos)
      << c->client->err();
  send_all({"data_partbuild: data_type structured", "data_partbuild: select_all", "data_partbuild: domain all",
            "data_partbuild: noderange_i 1 3", "data_partbuild: noderange_j 1 2", "data_partbuild: noderange_k 1 2",
            "data_partbuild: nodestep 1 1 1", "data_partbuild: create", "data_partbuild: end"});
  std::string l = log(0);
  EXPECT_TRUE(qtest::in_order(l, {"read geom " + files.file("box.vtk") + " -> 1 parts", "create quivane parts 1 -> 1",
                                  "loadp_many 1"}))
      << l;
  quit();
}

// A PLOT3D grid and solution written big-endian by Fortran, each with bytes
// after its last zone: both are read, and what the server's reader says of
// them (the byte order, other than the one chosen; the bytes left) reaches
// the user after each read.
TEST_F(DataRead, WhatTheReaderSaysOfPlot3dFilesReachesTheUser) {
  start({"-c"});
  qtest::TempDir files("qp3dnotes");
  qtest::write_file(files.file("g.xyz"), qtest::read_file(D + "/plot3d/zones3_fbe.xyz") + std::string(8, '\0'));
  qtest::write_file(files.file("g.q"), qtest::read_file(D + "/plot3d/zones3_fbe.q") + std::string(12, '\0'));
  send_all({"data: format plot3d", "data: path " + files.path(), "data: geometry g.xyz", "data: result g.q",
            "data: read"});
  const std::string said[] = {
      "The server's reader: " + files.file("g.xyz") +
          ": read as Fortran unformatted big-endian, multi-zone, 3-D, single precision, iblanked: byte order "
          "big-endian, not little-endian as chosen",
      "The server's reader: " + files.file("g.xyz") + ": 8 bytes after the last zone are not read",
      "The server's reader: " + files.file("g.q") + ": 12 bytes after the last zone are not read"};
  for (const std::string &s : said) EXPECT_NE(c->client->err().find(s + "\n"), std::string::npos) << s << c->client->err();
  std::string l = log(0);
  EXPECT_TRUE(qtest::in_order(l, {"read geom", "read notes -> " + files.file("g.xyz") + ": read as", "read result",
                                  "read notes -> " + files.file("g.q") + ": 12 bytes"}))
      << l;
  quit();
}

}  // namespace
