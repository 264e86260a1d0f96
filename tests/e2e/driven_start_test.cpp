// A driven client whose start did not complete (its -case data could not be
// read) does not serve its driver a session begun half-way: it says why and
// ends with status 1, and a driver never gets an answer from it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "harness.h"

namespace {

TEST(DrivenStart, AnUnreadCaseEndsTheClientWithStatus1) {
  qtest::TempDir files("qdrivenstart");
  qtest::DrivenClient c(std::vector<std::string>{"-c", "-case", files.file("missing.vtk")});
  ASSERT_TRUE(c.xvfb.ok());
  EXPECT_EQ(c.connect_driver(), "<fail>") << "no driver is served";
  EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(60)), 1) << c.client->err();
  EXPECT_NE(c.client->err().find("The start did not complete: the -case file's data could not be "
                                 "read. The external driver is not served. Exiting...\n"),
            std::string::npos)
      << c.client->err();
}

}  // namespace
