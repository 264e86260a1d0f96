// The time step a read starts at, as "data:" lines give it, in the real
// client with the real stand-in: the numbered series vtk/moving (steps 0 to
// 3, times 0.5, 1, 1.5 and 2, the plate bending more at each) read by
// command with "data: start_time" or without it.  The step asked for (the
// last one when none is, or when the one asked for is not in the series,
// which fails the read with its message) is the one the server is told and
// the one the graphics area draws.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

TEST(DataStartStepClient, TheReadStartsAtTheStepAskedForOrElseAtTheLast) {
  const std::string Out_of_range =
      "Data start time is out of the simulation time step range.  Defaulting to the";
  struct Case {
    const char *start;   // the "data: start_time" line, or null
    const char *answer;  // of "data: read"
    const char *told;    // the server's log of the time made current
    int step;            // the step the picture shows
  } cases[] = {
      {"data: start_time 1", "ok", "active time 1 -> step 1 time 1", 1},
      {nullptr, "ok", "active time 2 -> step 3 time 2", 3},
      {"data: start_time 9", "ERROR", "active time 2 -> step 3 time 2", 3},
  };
  const std::string D = qtest::test_data();
  for (const Case &k : cases) {
    SCOPED_TRACE(k.start ? k.start : "no start_time");
    qtest::TempDir files("qstartstep");
    qtest::DrivenClient c({"-c"});
    ASSERT_TRUE(c.xvfb.ok());
    ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
    ASSERT_TRUE(c.servers.wait_started(1)) << c.client->err();
    auto send = [&](const std::string &line) { return c.driver.send(line, 60000); };
    std::vector<std::string> lines = {"data: format case", "data: path " + D,
                                      "data: geometry vtk/moving/moving_0000.vtk"};
    if (k.start) lines.push_back(k.start);
    for (const std::string &l : lines) ASSERT_EQ(send(l), "ok") << l << c.client->err();
    EXPECT_EQ(send("data: read"), k.answer) << c.client->err();
    EXPECT_EQ(c.client->err().find(Out_of_range) != std::string::npos,
              std::string(k.answer) == "ERROR")
        << c.client->err();
    for (const char *l : {"data_partbuild: begin", "data_partbuild: select_all",
                          "data_partbuild: create", "data_partbuild: end",
                          "view_transf: rotate 60 30 0"})
      ASSERT_EQ(send(l), "ok") << l << c.client->err();
    const std::string log = c.servers.log_of(c.servers.started()[0]);
    EXPECT_NE(log.find(k.told), std::string::npos) << log;

    // The picture of the read is the step's own: the one drawn once that
    // step is made current again from another.
    qtest::settled_graphics(c, files.file("read.ppm"));
    const int other = k.step == 3 ? 0 : 3;
    for (int step : {other, k.step}) {
      for (const std::string &l :
           {std::string("solution_time: show_as step"),
            "solution_time: current_step " + std::to_string(step),
            std::string("solution_time: update_to_current")})
        ASSERT_EQ(send(l), "ok") << l << c.client->err();
      qtest::settled_graphics(c, files.file("step" + std::to_string(step) + ".ppm"));
    }
    const std::string read = files.file("read.ppm");
    EXPECT_GT(qtest::differing_pixels(read, files.file("step" + std::to_string(other) + ".ppm"), 5),
              200);
    EXPECT_EQ(qtest::differing_pixels(read, files.file("step" + std::to_string(k.step) + ".ppm"), 5),
              0);
    EXPECT_TRUE(c.driver.send_only("quit"));
    EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(30)), 0) << c.client->err();
  }
}

}  // namespace
