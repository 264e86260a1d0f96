// Measured particles that move between their steps, in the real client
// driven over its driver link with the real stand-in: a block read as a
// series of three steps and a measured series of particles at the same
// times (both written here). The particles shown are those of the measured
// step at the current time: read at the last time they are the last
// step's, a change of time to the first step shows the first step's, and
// back at the last step the picture is the one first seen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "harness.h"
#include "model_client.h"
#include "screenshot.h"
#include "user_client.h"

namespace {

using std::chrono::seconds;

const float Times[3] = {0.5f, 1.25f, 3.0f};

// Step k of the block: one hexahedron, the unit cube, at the step's time.
std::string block(int k) {
  std::string s = "# vtk DataFile Version 3.0\nblock\nASCII\nDATASET UNSTRUCTURED_GRID\n"
                  "FIELD FieldData 1\nTIME 1 1 float\n" +
                  std::to_string(Times[k]) + "\nPOINTS 8 float\n";
  const int corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                             {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  char line[80];
  for (const auto &c : corners) {
    snprintf(line, sizeof line, "%d %d %d\n", c[0], c[1], c[2]);
    s += line;
  }
  return s + "CELLS 1 9\n8 0 1 2 3 4 5 6 7\nCELL_TYPES 1\n12\n";
}

// Step k of the particles: 4, 5 and 3 of them, each step's in another
// place inside the block, with a scalar T.
std::string particles(int k) {
  const int n = k == 0 ? 4 : k == 1 ? 5 : 3;
  std::string s = "# vtk DataFile Version 3.0\nsand\nASCII\nDATASET POLYDATA\n"
                  "FIELD FieldData 1\nTIME 1 1 float\n" +
                  std::to_string(Times[k]) + "\nPOINTS " + std::to_string(n) + " float\n";
  char line[80];
  for (int i = 0; i < n; i++) {
    snprintf(line, sizeof line, "%g %g 0.5\n", 0.15 + 0.17 * i, 0.2 + 0.3 * k);
    s += line;
  }
  s += "VERTICES " + std::to_string(n) + " " + std::to_string(2 * n) + "\n";
  for (int i = 0; i < n; i++) s += "1 " + std::to_string(i) + "\n";
  s += "POINT_DATA " + std::to_string(n) + "\nSCALARS T float 1\nLOOKUP_TABLE default\n";
  for (int i = 0; i < n; i++) s += std::to_string(10 * k + i) + "\n";
  return s;
}

TEST(MeasuredOverTime, TheParticlesShownAreThoseOfTheCurrentTime) {
  qtest::TempDir files("qmeastime");
  for (int k = 0; k < 3; k++) {
    char name[32];
    snprintf(name, sizeof name, "block_%04d.vtk", k);
    qtest::write_file(files.file(name), block(k));
    snprintf(name, sizeof name, "sand_%04d.vtk", k);
    qtest::write_file(files.file(name), particles(k));
  }
  qtest::write_file(files.file("build.cmd"), qtest::Build_all_parts);
  qtest::DrivenClient c(
      {"-c", "-case", files.file("block_0000.vtk"), "-p", files.file("build.cmd")});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_EQ(c.send_all({"command: delay 0", "data: measured " + files.file("sand_0000.vtk"),
                        "data: read"}),
            "ok")
      << c.client->err();
  const pid_t server = c.servers.started()[0];
  EXPECT_NE(c.servers.log_of(server).find("3 measured steps, geometry change 1"),
            std::string::npos)
      << c.servers.log_of(server);

  // The case is read at its last time: the last step's particles.
  const auto shot = [&](const std::string &name) {
    return qtest::settled_graphics(c, files.file(name + ".ppm"));
  };
  ASSERT_TRUE(shot("last").ok());
  const auto to_step = [&](int step) {
    return c.send_all({"solution_time: show_as step",
                       "solution_time: current_step " + std::to_string(step),
                       "solution_time: update_to_current"});
  };
  ASSERT_EQ(to_step(0), "ok") << c.client->err();
  ASSERT_TRUE(shot("first").ok());
  EXPECT_GT(qtest::differing_pixels(files.file("last.ppm"), files.file("first.ppm"), 25), 0)
      << "the particles did not move with the time";
  EXPECT_NE(c.servers.log_of(server).find("step 0, 4 particles"), std::string::npos)
      << c.servers.log_of(server);
  ASSERT_EQ(to_step(2), "ok") << c.client->err();
  ASSERT_TRUE(shot("back").ok());
  EXPECT_EQ(qtest::differing_pixels(files.file("last.ppm"), files.file("back.ppm"), 25), 0)
      << "back at the last time the particles are not where they were";

  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

}  // namespace
