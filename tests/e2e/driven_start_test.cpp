// A driven client whose start did not complete (its -case data could not be
// read) does not serve its driver a session begun half-way: it says why and
// ends with status 1, and a driver never gets an answer from it.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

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

// A server started on this machine from a shell whose temporary folder
// (TMPDIR) has a blank in its name: the start completes, the driver is
// served and the case's parts are there to select.
TEST(DrivenStart, ALocalServerStartsUnderATemporaryFolderWithABlankInItsName) {
  qtest::DrivenClient c(std::vector<std::string>{"-c", "-case", qtest::test_data() + "/vtk/grid4.vtk"},
                        qtest::source_home(), 1280, 1024, {}, "my temp");
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_NE(c.servers.tmp_dir().find(' '), std::string::npos);
  EXPECT_NE(c.connect_driver(), "<fail>") << c.client->err();
  EXPECT_EQ(c.send_all({"data_partbuild: begin", "data_partbuild: select_all",
                        "data_partbuild: create", "data_partbuild: end", "part: select_begin",
                        " 1", "part: select_end"}),
            "ok")
      << c.client->err();
  EXPECT_TRUE(c.servers.wait_started(1)) << c.client->err();
}

// A server started on this machine works in the working directory typed
// for it, which may begin with "~" (the user's home) and hold a blank.
TEST(DrivenStart, AServerWorksInItsWorkingDirectoryUnderTheHomeFolder) {
  qtest::DrivenClient c(std::vector<std::string>{}, qtest::source_home(), 1280, 1024,
                        {{"work dir/notes", "kept\n"}});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  EXPECT_EQ(c.send_all({"connect: backend", "connect: machine localhost",
                        "connect: directory ~/work dir", "connect: connect"}),
            "ok")
      << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(1)) << c.client->err();
  const std::string link = "/proc/" + std::to_string(c.servers.started().back()) + "/cwd";
  char cwd[PATH_MAX] = "", want[PATH_MAX] = "";
  ASSERT_GT(readlink(link.c_str(), cwd, sizeof cwd - 1), 0);
  ASSERT_NE(realpath(c.home.file("work dir").c_str(), want), nullptr);
  EXPECT_STREQ(cwd, want) << c.client->err();
}

}  // namespace
