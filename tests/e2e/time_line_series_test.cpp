// The time line in the real client with the real stand-in server: the
// numbered legacy-VTK series vtk/moving (four files, times 0.5, 1, 1.5 and
// 2, the plate bending more at each step) read at start.  Its files' times
// make the one time line the "solution_time:" lines move on: a step beyond
// it and a time between two of its times are refused; a step made current
// is sent to the server ("active time" with that step's time, then "update
// result") and the plate drawn at that step differs from the one before.
// A second case on a server of its own is told every new time as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "model_client.h"

namespace {

class TimeLineSeries : public qtest::ModelClientTest {
 protected:
  std::string model_file() const override { return "/vtk/moving/moving_0000.vtk"; }
  std::string log(int k) { return c_->servers.log_of(c_->servers.started()[k]); }
};

TEST_F(TimeLineSeries, SolutionTimeLinesStepThroughTheFilesTimes) {
  ASSERT_TRUE(c_->servers.wait_started(1));
  // The read made the last step current: the series' last time.
  EXPECT_NE(log(0).find("get time steps -> geometry set 1, variable set 1: 4 times"),
            std::string::npos)
      << log(0);
  // Seen from the side the plate's bending shows.
  ASSERT_EQ(send("view_transf: rotate 60 30 0"), "ok");
  qtest::Pixels last = shot("last");
  ASSERT_TRUE(last.ok());

  struct {
    std::vector<std::string> lines;
    const char *answer;     // of the last line
    const char *sent;       // what the server then logs, or null
  } steps[] = {
      {{"solution_time: show_as step", "solution_time: current_step 4"}, "ERROR", nullptr},
      {{"solution_time: current_step 0", "solution_time: update_to_current"}, "ok",
       "active time 0.5 -> step 0 time 0.5"},
      {{"solution_time: show_as time", "solution_time: current_simtime 1.25"}, "ERROR", nullptr},
      {{"solution_time: current_simtime 1.5", "solution_time: update_to_current"}, "ok",
       "active time 1.5 -> step 2 time 1.5"},
  };
  for (auto &s : steps) {
    SCOPED_TRACE(s.lines.back());
    for (size_t k = 0; k + 1 < s.lines.size(); k++) EXPECT_EQ(send(s.lines[k]), "ok");
    EXPECT_EQ(send(s.lines.back()), s.answer) << c_->client->err();
    if (s.sent) {
      EXPECT_TRUE(qtest::in_order(log(0), {s.sent, "update result -> step"})) << log(0);
    }
  }
  qtest::Pixels middle = shot("middle");
  ASSERT_TRUE(middle.ok());
  EXPECT_GT(qtest::differing_pixels(files_->file("last.ppm"), files_->file("middle.ppm"), 5), 200);

  // Back to the last step: the same picture as after the read.
  EXPECT_EQ(send("solution_time: current_simtime 2"), "ok");
  EXPECT_EQ(send("solution_time: update_to_current"), "ok");
  shot("again");
  EXPECT_EQ(qtest::differing_pixels(files_->file("last.ppm"), files_->file("again.ppm"), 5), 0);
}

TEST_F(TimeLineSeries, EveryServerIsToldTheNewTime) {
  const std::string D = qtest::test_data();
  ASSERT_EQ(send("case: add Case 2"), "ok") << c_->client->err();
  ASSERT_TRUE(c_->servers.wait_started(2));
  for (const std::string &l :
       {std::string("data: format case"), "data: geometry " + D + "/vtk/mixed.vtk", std::string("data: read")})
    ASSERT_EQ(send(l), "ok") << l << c_->client->err();
  // The time line now holds the second case's time 0 too: step 2 is time 1.
  for (const char *l : {"solution_time: show_as step", "solution_time: current_step 2",
                        "solution_time: update_to_current"})
    ASSERT_EQ(send(l), "ok") << l << c_->client->err();
  for (int k = 0; k < 2; k++) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(qtest::in_order(log(k), {"active time 1 ->", "update result"})) << log(k);
  }
}

}  // namespace
