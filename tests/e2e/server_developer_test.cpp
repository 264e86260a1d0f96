// The stand-in server's developer requests over a real socket: both
// framings of the part list of "order 2d part" and of the name of "reload
// case time", the exchange of "float hash digits", and values it refuses,
// each answered so that the link stays in step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "data_server.h"
#include "harness.h"

namespace {

using qtest::DataServer;

TEST(ServerDeveloper, BothFramingsOfThePartListAndTheNameAreRead) {
  DataServer s("vtk/mixed.vtk");
  const int ch = s.ch;
  // The count, then the numbers.
  ASSERT_EQ(ccsstr(ch, "order 2d part", 0), 0);
  for (int v : {2, 5, 7}) ASSERT_EQ(ccsint(ch, v), 0);
  // The count, then an int array with its own count.
  const int list[] = {5, 7};
  ASSERT_EQ(ccsstr(ch, "order 2d part", 0), 0);
  ASSERT_EQ(ccsint(ch, 2), 0);
  ASSERT_EQ(ccsinn(ch, list, 2), 0);
  // One part whose number is the count.
  ASSERT_EQ(ccsstr(ch, "order 2d part", 0), 0);
  for (int v : {1, 1}) ASSERT_EQ(ccsint(ch, v), 0);
  std::string log = s.synced_log();
  EXPECT_TRUE(qtest::in_order(log, {"order 2d part 2: 5 7\n", "order 2d part 2: 5 7\n",
                                    "order 2d part 1: 1\n", "send undef value"}))
      << log;

  // The name with and without its NUL; the reply is the step count.
  for (int length : {(int)strlen("geo.case"), (int)strlen("geo.case") + 1}) {
    ASSERT_EQ(ccsstr(ch, "reload case time", 0), 0);
    ASSERT_EQ(ccsstr(ch, "geo.case", length), 0);
    int steps = -1;
    ASSERT_EQ(ccrint(ch, 1, &steps), 0);
    EXPECT_EQ(steps, 1);
  }
  EXPECT_EQ(qtest::count_of(s.log(), "reload case time geo.case -> 1\n"), 2) << s.log();
}

TEST(ServerDeveloper, FloatHashDigitsAndRefusedValuesKeepTheLinkInStep) {
  DataServer s("vtk/mixed.vtk");
  const int ch = s.ch;
  // Current value, the new one, the value set; 20 is out of 2..14.
  const struct {
    int sent, now, set;
  } cases[] = {{5, 6, 5}, {20, 5, 5}, {2, 5, 2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.sent);
    int now = -1, set = -1;
    ASSERT_EQ(ccsstr(ch, "float hash digits", 0), 0);
    ASSERT_EQ(ccrint(ch, 1, &now), 0);
    ASSERT_EQ(ccsint(ch, c.sent), 0);
    ASSERT_EQ(ccrint(ch, 1, &set), 0);
    EXPECT_EQ(now, c.now);
    EXPECT_EQ(set, c.set);
  }
  ASSERT_EQ(ccsstr(ch, "trace_stop_numele", 0), 0);
  ASSERT_EQ(ccsint(ch, 0), 0);
  ASSERT_EQ(ccsstr(ch, "max_skin_segs", 0), 0);
  ASSERT_EQ(ccsint(ch, -3), 0);
  ASSERT_EQ(ccsstr(ch, "velocity min", 0), 0);
  ASSERT_EQ(ccsflt(ch, -1.0f), 0);
  const std::string log = s.synced_log();
  EXPECT_TRUE(qtest::in_order(log, {"trace_stop_numele 0 -> refused, 1000 kept",
                                    "max_skin_segs -3 -> refused, 0 kept",
                                    "velocity min -1 -> refused, 0 kept", "send undef value"}))
      << log;
}

}  // namespace
