// The harness itself: a free port is bindable, a child's streams and status are captured, the
// patience is read from the load over the CPUs the run may use.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sched.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "load_reading.h"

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

// The X server's start with stand-ins in the server's place: a display said
// at once is taken; a server that ends first, or hangs, is given up saying
// how it ended or that its own time ran out, and what it said last; one kept
// waiting for a CPU well past the limit is waited for, as its own time has
// not run out.  The last one takes the idle scheduling class on one CPU
// beside a busy program of its own, and says its display once the kernel
// counts it three times the limit's wait for that CPU.
TEST(Harness, AnXServerStartIsGivenUpOnlyWhenItsOwnTimeRunsOut) {
  const int limit_ms = 300;
  const long long starved_ns = 3LL * qtest::patient_ms(limit_ms) * 1000000LL;
  const struct {
    const char *what;
    std::string script;  // bash; $2 is the descriptor for the display
    std::string display;  // "" when the start is given up
    std::vector<std::string> report;  // what the start's report says, in order
  } cases[] = {
      {"a display said at once", "printf '42\\n' >&\"$2\"; exec sleep 600", ":42", {}},
      {"a server that ends first", "echo 'no screen found' >&2; exit 3", "",
       {"The X server (process ", ") exited with status 3; the last it said:\nno screen found\n"}},
      {"a server that hangs", "echo 'waiting for nothing' >&2; exec sleep 600", "",
       {"The X server (process ", ") did not say its display within ", "s of its own time",
        "; the last it said:\nwaiting for nothing\n"}},
      {"a server kept waiting for a CPU",
       // No child to wait for (that time would be its own): the CPU is read
       // by the shell, and the script runs itself again in the idle class.
       "if [ -z \"${STARVED:-}\" ]; then\n"
       "  while read -r key value; do\n"
       "    [ \"$key\" = Cpus_allowed_list: ] && cpu=${value%%[,-]*}\n"
       "  done </proc/$$/status\n"
       "  (exec taskset -c \"$cpu\" bash -c \"while kill -0 $$ 2>/dev/null; do :; done\") &\n"
       "  BUSY=$! STARVED=1 exec taskset -c \"$cpu\" chrt -i 0 \"$0\" \"$@\"\n"
       "fi\n"
       "read -r ran first slices </proc/$$/schedstat || exit 12\n"
       "waited=$first\n"
       "while [ $((waited - first)) -lt " + std::to_string(starved_ns) + " ]; do\n"
       "  read -r ran waited slices </proc/$$/schedstat\n"
       "done\n"
       "kill \"$BUSY\"\n"
       "printf '43\\n' >&\"$2\"\n"
       "exec sleep 600",
       ":43", {}},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    qtest::TempDir dir;
    const std::string standin = dir.file("server");
    qtest::write_file(standin, "#!/bin/bash\n" + k.script + "\n");
    ASSERT_EQ(chmod(standin.c_str(), 0755), 0);
    qtest::Xvfb x(320, 240, standin, limit_ms);
    EXPECT_EQ(x.display(), k.display) << x.start_report();
    EXPECT_EQ(x.ok(), !k.display.empty());
    if (k.report.empty()) EXPECT_EQ(x.start_report(), "");
    size_t at = 0;
    for (const std::string &part : k.report) {
      at = x.start_report().find(part, at);
      EXPECT_NE(at, std::string::npos) << "no \"" << part << "\" in:\n" << x.start_report();
      if (at == std::string::npos) break;
    }
  }
}

// The patience read from the texts of a /proc/loadavg and a cgroup's cpu.max
// and from an affinity mask: the tests' own reading and patience.sh's (which
// CTest and the shell scripts take) give the same factor.
TEST(Harness, ThePatienceIsTheLoadOverTheCpusTheRunMayUse) {
  const std::string script = qtest::test_data() + "/../support/patience.sh";
  const std::vector<int> eight = {0, 1, 2, 3, 4, 5, 6, 7};
  const struct {
    const char *what;
    const char *loadavg;
    std::vector<int> affinity;
    const char *cpu_max;
    int factor;
  } cases[] = {
      {"a quiet machine", "0.52 0.60 0.70 1/300 4242", eight, "", 1},
      {"a machine loaded over its eight cores", "19.84 16.26 20.83 3/900 4242", eight, "", 2},
      {"the same load on a run pinned to two cores", "19.84 16.26 20.83 3/900 4242", {0, 1}, "", 9},
      {"two cores apart", "4.10 3.00 2.00 1/300 4242", {3, 6}, "", 2},
      {"a load begun within the minute: runnable tasks, less the reader", "1.00 0.50 0.20 41/900 4242",
       eight, "", 5},
      {"a cgroup quota of two CPUs", "19.84 16.26 20.83 3/900 4242", eight, "200000 100000", 9},
      {"a quota of one and a half CPUs counts two", "19.84 16.26 20.83 3/900 4242", eight, "150000 100000", 9},
      {"no quota", "19.84 16.26 20.83 3/900 4242", eight, "max 100000", 2},
      {"a quota over the affinity", "19.84 16.26 20.83 3/900 4242", {0, 1}, "1600000 100000", 9},
      {"a load past the largest factor", "900.00 800.00 700.00 2/900 4242", {0, 1}, "", 99},
      {"no loadavg to read", "", eight, "", 1},
      {"a text that is no loadavg", "high 1 1 1/1 1", eight, "", 1},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : k.affinity) CPU_SET(cpu, &set);
    EXPECT_EQ(qtest::load_factor(qtest::load_of(k.loadavg), qtest::cpus_allowed(set, k.cpu_max)), k.factor);
    const auto r = qtest::run_program(
        {"/bin/sh", script, k.loadavg, std::to_string(k.affinity.size()), k.cpu_max});
    EXPECT_EQ(r.out, std::to_string(k.factor) + "\n") << r.err;
  }
}

// The process's own reading counts the CPUs of its affinity (a child pinned
// to two) and its cgroup's quota (files laid out as the machine's).
TEST(Harness, TheOwnReadingCountsTheAffinityAndTheCgroupQuota) {
  cpu_set_t mine;
  ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
  std::vector<int> two;
  for (int cpu = 0; cpu < CPU_SETSIZE && two.size() < 2; cpu++)
    if (CPU_ISSET(cpu, &mine)) two.push_back(cpu);
  if (two.size() < 2) GTEST_SKIP() << "this process may use one CPU";
  qtest::TempDir root;
  std::filesystem::create_directories(root.file("proc/self"));
  std::filesystem::create_directories(root.file("sys/fs/cgroup/ci.slice/run"));
  qtest::write_file(root.file("proc/loadavg"), "12.00 11.00 10.00 2/300 4242\n");
  qtest::write_file(root.file("proc/self/cgroup"), "0::/ci.slice/run\n");
  const struct {
    const char *cpu_max;
    int over;
  } cases[] = {{"max 100000\n", 6}, {"100000 100000\n", 12}, {"300000 100000\n", 6}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.cpu_max);
    qtest::write_file(root.file("sys/fs/cgroup/ci.slice/run/cpu.max"), k.cpu_max);
    const pid_t pid = fork();
    if (pid == 0) {
      cpu_set_t pinned;
      CPU_ZERO(&pinned);
      for (int cpu : two) CPU_SET(cpu, &pinned);
      if (sched_setaffinity(0, sizeof pinned, &pinned) != 0) _exit(100);
      _exit((int)qtest::load_over_cores(root.path()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), k.over);
  }
}
