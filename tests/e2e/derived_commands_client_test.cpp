// The real client playing "isos:" and "clip:" lines against the real
// stand-in server: a command file reads the mixed model, then an
// isosurface of temperature over every part and an in/out plane clip of
// the hex block are made by the server and come back as parts whose
// geometry is fetched; the driver's own lines do the same afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"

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

}  // namespace
