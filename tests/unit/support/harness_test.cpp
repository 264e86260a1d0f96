// The harness itself: a free port is bindable, a child's streams and status are captured.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"

TEST(Harness, FreePortCanBeBound) {
  int port = qtest::free_tcp_port();
  ASSERT_GT(port, 0);
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  EXPECT_EQ(bind(fd, (sockaddr *)&a, sizeof a), 0);
  close(fd);
}

// Whether another test process could reserve port: 1 yes, 0 no, -1 unknown.
static int reserved_in_another_process(int port) {
  pid_t pid = fork();
  if (pid == 0) _exit(qtest::reserve_tcp_port(port) ? 1 : 0);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(Harness, APortPickedIsNotHandedToAnotherTestProcess) {
  // Two tests side by side were once handed the same port between the pick
  // and the bind of the program each started.
  const int port = qtest::free_tcp_port();
  ASSERT_GT(port, 0);
  EXPECT_EQ(reserved_in_another_process(port), 0);
  EXPECT_FALSE(qtest::reserve_tcp_port(port)) << "handed twice in one process";
}

TEST(Harness, APortOfATestProcessThatEndedIsFreeAgain) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    const int port = qtest::free_tcp_port();
    _exit(write(fds[1], &port, sizeof port) == (ssize_t)sizeof port ? 0 : 1);
  }
  close(fds[1]);
  int port = -1, status = 0;
  EXPECT_EQ(read(fds[0], &port, sizeof port), (ssize_t)sizeof port);
  close(fds[0]);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_GT(port, 0);
  EXPECT_TRUE(qtest::reserve_tcp_port(port));
}

TEST(Harness, RunCapturesStreamsStatusAndEnvironment) {
  qtest::TempDir dir;
  qtest::RunOptions o;
  o.env["QTEST_WORD"] = "gamma";
  o.cwd = dir.path();
  auto r = qtest::run_program({"/bin/sh", "-c", "echo out $QTEST_WORD; echo err >&2; pwd; exit 3"}, o);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "out gamma\n" + dir.path() + "\n");
  EXPECT_EQ(r.err, "err\n");
}

TEST(Harness, RunStopsAProgramThatHangs) {
  qtest::RunOptions o;
  o.timeout = std::chrono::milliseconds(300);
  auto r = qtest::run_program({"/bin/sleep", "30"}, o);
  EXPECT_TRUE(r.timed_out);
}

// An X server that ends under a test is reported with how it ended and what
// it said last; one that runs is not.  The server catches a crash's signal,
// says so and aborts.
TEST(Harness, AnXServerThatEndsIsReportedWithItsSignalAndLastWords) {
  qtest::Xvfb x(320, 240);
  ASSERT_TRUE(x.ok());
  EXPECT_EQ(x.end_report(), "");
  EXPECT_EQ(qtest::x_server_ends(), "");
  ASSERT_EQ(kill(x.pid(), SIGSEGV), 0);
  siginfo_t info;
  ASSERT_EQ(waitid(P_PID, (id_t)x.pid(), &info, WEXITED | WNOWAIT), 0);
  const std::string report = x.end_report();
  EXPECT_EQ(report.rfind("The X server " + x.display() + " (process " + std::to_string(x.pid()) +
                             ") was ended by signal 6 (Aborted); the last it said:\n",
                         0),
            0u)
      << report;
  EXPECT_NE(report.find("Caught signal 11 (Segmentation fault)"), std::string::npos) << report;
  EXPECT_EQ(qtest::x_server_ends(), report) << "the process's list names it";
}
