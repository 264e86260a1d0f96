// Pathlines over a geometry that moves between time steps, in the real
// client driven over its driver link with the real stand-in: a block whose
// nodes rise from step to step (a numbered legacy-VTK series the test
// writes) gives streamlines, but pathlines are refused with a message that
// says why and what to make instead, and no trace part is left; the server
// is asked for nothing, so it cannot hand back streamlines in their place.
// An entity moved to its tool by a line that names a part or an entity
// that is not there is refused with a message, not answered as done.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"

namespace {

using std::chrono::seconds;

// Step k of the series: one hexahedron, the unit cube raised by k / 4,
// at time k, with a uniform velocity along x.
std::string moving_block(int k) {
  std::string s =
      "# vtk DataFile Version 3.0\nmoving block\nASCII\nDATASET UNSTRUCTURED_GRID\n"
      "FIELD FieldData 1\nTIME 1 1 float\n" + std::to_string(k) + "\nPOINTS 8 float\n";
  const int corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                             {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  char line[80];
  for (const auto &c : corners) {
    snprintf(line, sizeof line, "%d %d %g\n", c[0], c[1], c[2] + k / 4.0);
    s += line;
  }
  s += "CELLS 1 9\n8 0 1 2 3 4 5 6 7\nCELL_TYPES 1\n12\nPOINT_DATA 8\nVECTORS velocity float\n";
  for (int n = 0; n < 8; n++) s += "1 0 0\n";
  return s;
}

// Sends lines while they are answered "ok": "ok", or the line that was not
// and its answer.
std::string send_all(qtest::DrivenClient &c, const std::vector<std::string> &lines) {
  for (const std::string &line : lines) {
    const std::string answer = c.driver.send(line, 60000);
    if (answer != "ok") return line + ": " + answer;
  }
  return "ok";
}

TEST(PathlinesMoving, PathlinesOverAMovingGeometryAreRefusedWithTheReason) {
  qtest::TempDir files("qmoving");
  for (int k = 0; k < 3; k++) {
    char name[32];
    snprintf(name, sizeof name, "block_%04d.vtk", k);
    qtest::write_file(files.file(name), moving_block(k));
  }
  qtest::write_file(files.file("build.cmd"),
                    "VERSION 7.1\ndata_partbuild: begin\ndata_partbuild: select_all\n"
                    "data_partbuild: create\ndata_partbuild: end\n");
  qtest::DrivenClient c(
      {"-c", "-case", files.file("block_0000.vtk"), "-p", files.file("build.cmd")});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  const pid_t server = c.servers.started()[0];
  const std::vector<std::string> trace = {
      "variables: activate velocity", "part: select_begin", " 1",      "part: select_end",
      "ptrace: begin",                "ptrace: variable velocity",     "ptrace: elt_point 0.2 0.5 0.5"};

  // Streamlines on the moving block are traced: part 2.
  ASSERT_EQ(send_all(c, trace), "ok") << c.client->err();
  ASSERT_EQ(c.driver.send("ptrace: create", 60000), "ok") << c.client->err();
  ASSERT_EQ(send_all(c, {"part: select_begin", " 2", "part: select_end"}), "ok");
  const std::string streamed = c.servers.log_of(server);
  ASSERT_NE(streamed.find("seeds: type 0"), std::string::npos) << streamed;

  // Pathlines are refused, with the reason and what to make instead.
  ASSERT_EQ(send_all(c, trace), "ok") << c.client->err();
  ASSERT_EQ(c.driver.send("ptrace: type pathline", 60000), "ok") << c.client->err();
  const size_t before = c.client->err().size();
  EXPECT_EQ(c.driver.send("ptrace: create", 60000), "ERROR");
  const std::string said = c.client->err().substr(before);
  for (const char *text : {"ERROR: ptrace: Pathlines need a geometry that stays the same over time",
                           "changes between time steps", "Make streamlines instead"})
    EXPECT_NE(said.find(text), std::string::npos) << text << "\n" << said;
  // No trace part is left, and the server was asked for no traces.
  EXPECT_EQ(c.driver.send("part: select_begin", 30000), "ok");
  EXPECT_EQ(c.driver.send(" 3", 30000), "ok");
  EXPECT_EQ(c.driver.send("part: select_end", 30000), "ERROR") << "a part 3 was made";
  EXPECT_EQ(c.servers.log_of(server).substr(streamed.size()).find("seeds: type"), std::string::npos)
      << c.servers.log_of(server);

  // The point entity of the streamlines moves to the cursor; a part or an
  // entity that is not there moves nothing and the line is refused.
  ASSERT_EQ(send_all(c, {"ptrace: type streamline", "view_transf: cursor 0.3 0.4 0.5"}), "ok");
  EXPECT_EQ(c.driver.send("ptrace: modify_emit_totoolloc 2 0", 60000), "ok") << c.client->err();
  for (const char *line : {"ptrace: modify_emit_totoolloc 2 5", "ptrace: modify_emit_totoolloc 9 0",
                           "ptrace: modify_emit_totoolloc 1 0"}) {
    const size_t at = c.client->err().size();
    EXPECT_EQ(c.driver.send(line, 60000), "ERROR") << line;
    EXPECT_NE(c.client->err().substr(at).find("ptrace: rake emitter modification - Bad emitter"),
              std::string::npos)
        << line << "\n" << c.client->err().substr(at);
  }

  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

}  // namespace
