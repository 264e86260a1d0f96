// Preferences in the real client with the real stand-in server: the site
// copy and then the user's copy of the general preferences run their
// "prefs:" lines before the main window exists (their refusals go to the
// console, in that order, before the ready banner), a release-notes marker
// of an older version opens the notes once and is rewritten, and
// "prefs: number_of_server_cpus" reaches the connected server, which takes
// the count, while a count out of range is refused and never sent.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"

namespace {

using std::chrono::seconds;

struct ClientRun {
  std::unique_ptr<qtest::RunningProgram> client;
  qtest::DriverClient driver;
};

TEST(PrefsClient, StartupPrefsReleaseNotesAndServerCpus) {
  qtest::TempDir install("qprefinst"), files("qpreffiles"), home("qprefhome");
  ASSERT_TRUE(qtest::make_installation(
      install.path(), {{"quivane_general_prefs.def",
                        "Version 7.10\nprefs: detailrep_point_res 101\nprefs: no_such_pref ON\n"}}));
  mkdir((home.path() + "/.quivane7").c_str(), 0750);
  qtest::write_file(home.path() + "/.quivane7/quivane_general_prefs.def",
                    "Version 7.10\nprefs: number_of_server_cpus 40\n");
  const std::string marker = home.path() + "/.quivane7/.quivane_releasenotes_read";
  qtest::write_file(marker, "7.00\n");
  const std::string viewer_log = files.file("viewer.log");
  setenv("QUIVANE7_HELP_VIEWER_LOG", viewer_log.c_str(), 1);

  qtest::Xvfb xvfb;
  ASSERT_TRUE(xvfb.ok());
  qtest::CaseServers servers;
  const int port = qtest::free_tcp_port();
  const int server_port = qtest::free_tcp_port();  // never the same port twice
  auto start = [&](ClientRun *r, const std::vector<std::string> &extra) {
    r->client = qtest::start_driven_client(servers, xvfb.display(), home.path(), port,
                                           server_port, extra, install.path());
    ASSERT_TRUE(r->driver.connect(port, 30000)) << r->client->err();
    ASSERT_EQ(r->driver.greeting(), "Hello Command Driver");
  };

  ClientRun first;
  start(&first, {"-c"});
  ASSERT_TRUE(servers.wait_started(1)) << first.client->err();
  EXPECT_TRUE(qtest::in_order(first.client->err(),
                              {"prefs: Point resolution must be 1 <= RES <= 100).",
                               "The command does not exist.",
                               "prefs: Number of CPUs must be in the range of 1 <= NUMCPUS <= 32.",
                               "<Ready>"}))
      << first.client->err();
  EXPECT_TRUE(qtest::wait_for_files(
      {files.path()},
      [&] { return qtest::read_file(viewer_log).find("release_notes.pdf") != std::string::npos; },
      30000));
  EXPECT_EQ(qtest::read_file(marker), "7.10\n");

  // The thread count goes to the server; a count out of range does not.
  EXPECT_EQ(first.driver.send("prefs: number_of_server_cpus 33"), "ERROR");
  EXPECT_EQ(first.driver.send("prefs: number_of_server_cpus 4"), "ok");
  // The request has no reply: the server's log shows when it was taken.
  const pid_t server = servers.started()[0];
  EXPECT_TRUE(qtest::wait_for_files(
      {servers.bin_dir() + "/../logs"},
      [&] { return servers.log_of(server).find("set_threads 4") != std::string::npos; }, 30000));
  const std::string log = servers.log_of(server);
  EXPECT_EQ(log.find("set_threads 33"), std::string::npos) << log;
  EXPECT_TRUE(first.driver.send_only("quit"));
  EXPECT_EQ(first.client->wait_exit(seconds(30)), 0) << first.client->err();

  // The next start opens no release notes.
  ClientRun second;
  start(&second, {});
  EXPECT_TRUE(second.client->wait_for_err("<Ready>", seconds(30)));
  EXPECT_TRUE(second.driver.send_only("quit"));
  EXPECT_EQ(second.client->wait_exit(seconds(30)), 0) << second.client->err();
  EXPECT_EQ(qtest::count_of(qtest::read_file(viewer_log), "release_notes.pdf"), 1);
  unsetenv("QUIVANE7_HELP_VIEWER_LOG");
}

}  // namespace
