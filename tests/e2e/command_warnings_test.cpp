// Warnings while command lines run: no box waits for a user who may not be
// there. A driven read of a grid with more parts than the client can number
// raises the parts-limit warning; the warning is acknowledged by itself (the
// console note), the driver gets its answer and the next line is served.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"

namespace {

using std::chrono::seconds;

// A legacy-VTK point cloud of n points whose cell array "part" puts each
// point in a part of its own.
std::string one_point_parts(int n) {
  std::string text = "# vtk DataFile Version 3.0\nmany parts\nASCII\nDATASET POLYDATA\n";
  text += "POINTS " + std::to_string(n) + " float\n";
  for (int i = 0; i < n; i++) text += std::to_string(i) + " 0 0\n";
  text += "VERTICES " + std::to_string(n) + " " + std::to_string(2 * n) + "\n";
  for (int i = 0; i < n; i++) text += "1 " + std::to_string(i) + "\n";
  text += "CELL_DATA " + std::to_string(n) + "\nSCALARS part int 1\nLOOKUP_TABLE default\n";
  for (int i = 0; i < n; i++) text += std::to_string(i + 1) + "\n";
  return text;
}

TEST(CommandWarnings, PartsLimitWarningDoesNotHoldADrivenRead) {
  qtest::TempDir files("qpartslimit");
  qtest::write_file(files.file("many.vtk"), one_point_parts(5003));

  qtest::DrivenClient c({"-c"});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(1)) << c.client->err();
  for (const std::string &l : std::vector<std::string>{"data: format case", "data: path " + files.path(),
                                                        "data: geometry many.vtk"})
    EXPECT_EQ(c.driver.send(l), "ok") << l;

  EXPECT_EQ(c.driver.send("data: read", 60000), "ok") << c.client->err();
  EXPECT_NE(c.client->err().find("Command processor automatically indicated OKAY for the "
                                 "following warning:\nParts limit = 4999, parts from 5000 - "
                                 "5003 Not available!\n"),
            std::string::npos)
      << c.client->err() << c.servers.log_of(c.servers.started()[0]);
  EXPECT_EQ(c.driver.send("command: delay 0"), "ok") << "the next line is served";
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

}  // namespace
