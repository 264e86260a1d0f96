// Local process start and the creating side of a pipe channel: command-line
// splitting, fork/exec, FIFOs made in a private directory and removed on
// close, and bounded waits for a started program that misbehaves.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "base/npipe.h"
#include "harness.h"
#include "peer.h"

static bool exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

static std::string parent_of(const std::string &path) { return path.substr(0, path.rfind('/')); }

TEST(NpSplit, RunsOfBlanksSeparateWords) {
  struct {
    const char *line;
    std::vector<std::string> words;
  } cases[] = {
      {"srv -pipe a b", {"srv", "-pipe", "a", "b"}},
      {"srv  -pipe a b", {"srv", "-pipe", "a", "b"}},
      {"srv -x  -y", {"srv", "-x", "-y"}},
      {"my-srv -pipe a b", {"my-srv", "-pipe", "a", "b"}},
      {" srv\t a ", {"srv", "a"}},
      {"srv", {"srv"}},
      {"   ", {}},
  };
  for (const auto &c : cases) {
    std::vector<std::string> words;
    EXPECT_EQ(npsplit(c.line, &words), (int)c.words.size()) << c.line;
    EXPECT_EQ(words, c.words) << c.line;
  }
  std::string many = "p";
  for (int i = 0; i < NP_MAX_ARGS; i++) many += " x";
  std::vector<std::string> words;
  testing::internal::CaptureStderr();
  EXPECT_EQ(npsplit(many.c_str(), &words), -1);
  testing::internal::GetCapturedStderr();
}

TEST(NpFork, RunsTheProgramWithItsArguments) {
  qtest::TempDir dir;
  std::string script = dir.file("my-args.sh");
  qtest::write_file(script, "#!/bin/sh\nprintf '[%s]' \"$@\" > \"$1.out\"\n");
  chmod(script.c_str(), 0755);
  std::string line = script + "  " + dir.file("x") + " -pipe  a b ";
  int pid = npfork(line.c_str(), 0, 0, 0);
  ASSERT_GT(pid, 0);
  int status = -1;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(qtest::read_file(dir.file("x.out")), "[" + dir.file("x") + "][-pipe][a][b]");

  pid = npfork("/nonexistent/quivane-srv -pipe a b", 0, 0, 0);
  ASSERT_GT(pid, 0);
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 255);
}

TEST(NpOpen, BadModeIsRefused) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(npopen("/tmp/none", 3, 1, 0, -1), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "np_open: Bad mode.\n");
}

// Starts a fake server script on a fresh pipe pair and opens the creating
// side; returns ccstrt's result, the channel in *ch and the names in p1/p2.
static int start_fake(const qtest::TempDir &dir, const std::string &body, int *pid, int *ch,
                      std::string *p1, std::string *p2, const std::string &third = "") {
  char n1[1024], n2[1024];
  if (npmknames(n1, n2, sizeof n1) != 0) return -2;
  *p1 = n1;
  *p2 = n2;
  std::string script = dir.file("fake.sh");
  qtest::write_file(script, "#!/bin/sh\n" + body);
  chmod(script.c_str(), 0755);
  *pid = npfork((script + " " + n1 + " " + n2 + (third.empty() ? "" : " " + third)).c_str(), 0, 0, 0);
  return ccstrt(0, nullptr, *pid, ch, 1, n1, n2);
}

TEST(PipeCreatingSide, ServerThatDiesBeforeOpeningIsNoticed) {
  qtest::TempDir dir;
  int pid, ch = -1;
  std::string p1, p2;
  auto t0 = std::chrono::steady_clock::now();
  testing::internal::CaptureStderr();
  int rc = start_fake(dir, "exit 3\n", &pid, &ch, &p1, &p2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, -1);
  // Noticed when it ends, not after a time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5 * qtest::patience()));
  EXPECT_EQ(err, "npopen: The process at the other end of " + p2 +
                     " has ended.\n(pccstrt) Error opening send pipe.\n");
  EXPECT_FALSE(exists(p1));
  EXPECT_FALSE(exists(p2));
  EXPECT_FALSE(exists(parent_of(p1)));
}

TEST(PipeCreatingSide, GreetingProblemsCloseTheChannelAndRemoveTheFifos) {
  struct {
    const char *name;
    const char *body;  // $1 is the FIFO the fake writes, $2 the one it reads
    const char *message;
    int timeout;  // seconds the accept waits for the greeting
  } cases[] = {
      {"wrong first byte", "exec 3<\"$2\" 4>\"$1\"\nprintf '\\000\\000\\000\\002xy' >&4\nexec sleep 10\n",
       "pccacpt: Greeting refused: it does not begin with \"q\".", 6},
      {"greeting too long", "exec 3<\"$2\" 4>\"$1\"\nprintf '\\000\\000\\000\\015qqqqqqqqqqqqq' >&4\nexec sleep 10\n",
       "do not fit", 6},
      // Nothing comes whatever the wait: a short one shows the time-out.
      {"never greets", "exec 3<\"$2\" 4>\"$1\"\nexec sleep 10\n", "pccacpt: No greeting within 2 seconds.", 2},
      {"dies before greeting", "exec 3<\"$2\" 4>\"$1\"\nread go <\"$3\"\nkill -9 $$\n",
       "ccp: Connection broken.", 6},
      {"ends without opening its end", "exec 3<\"$2\"\nread go <\"$3\"\n",
       "pccacpt: The server ended before it greeted.", 6},
  };
  // The fakes that end first read a line from the FIFO go ($3), which the
  // test writes once the start has opened the FIFOs: they end before the
  // greeting, never during the start.
  // The fake starts before the FIFOs are made: it waits for them, so that a
  // slow start on a loaded machine does not find them missing.
  const std::string wait_fifos = "while [ ! -p \"$2\" ]; do sleep 0.05; done\n";
  for (const auto &c : cases) {
    qtest::TempDir dir;
    int pid, ch = -1;
    std::string p1, p2;
    const std::string go = dir.file("go");
    ASSERT_EQ(mkfifo(go.c_str(), 0700), 0);
    ASSERT_EQ(start_fake(dir, wait_fifos + c.body, &pid, &ch, &p1, &p2, go), 0) << c.name;
    // Opened for reading and writing, the FIFO opens at once and keeps the
    // line until the fake reads it.
    const int go_fd = open(go.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(go_fd, 0);
    ASSERT_EQ(write(go_fd, "\n", 1), 1);
    EXPECT_TRUE(exists(p1));
    EXPECT_EQ(Sockt_tbl[ch].pipe_num, pid);
    // The time-out leaves the fakes that act ample time even on a loaded
    // machine (the patience stretches it); the one that never greets shows
    // its own.
    const bool acts = strcmp(c.name, "never greets") != 0;
    auto t = qtest::ccp_accept_within(ch, acts ? c.timeout * qtest::patience() : c.timeout);
    EXPECT_EQ(t.rc, -1) << c.name;
    EXPECT_EQ(t.out, -1) << c.name;
    // The wait ended: no hang past the time-out.
    EXPECT_LT(t.seconds, 30 * qtest::patience()) << c.name;
    EXPECT_NE(t.err.find(c.message), std::string::npos) << c.name << ": " << t.err;
    EXPECT_EQ(ccpgfd(ch), -1) << c.name;
    EXPECT_FALSE(exists(p1)) << c.name;
    EXPECT_FALSE(exists(p2)) << c.name;
    EXPECT_FALSE(exists(parent_of(p1))) << c.name;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(go_fd);
  }
}

TEST(PipeOpeningSide, LeavesFifosItDidNotMake) {
  qtest::TempDir dir;
  std::string p1 = dir.file("Quiv_npipe1"), p2 = dir.file("Quiv_npipe2");
  mkfifo(p1.c_str(), 0700);
  mkfifo(p2.c_str(), 0700);
  int ch = -1;
  ccsettimeout(1);
  testing::internal::CaptureStderr();
  int rc = ccstrt(1, nullptr, 0, &ch, 1, p1.c_str(), p2.c_str());  // nobody at the other end
  std::string err = testing::internal::GetCapturedStderr();
  ccsettimeout(60);
  EXPECT_EQ(rc, -1);
  EXPECT_NE(err.find("(pccstrt) Error opening the communication pipes."), std::string::npos);
  EXPECT_TRUE(exists(p1));
  EXPECT_TRUE(exists(p2));
}
