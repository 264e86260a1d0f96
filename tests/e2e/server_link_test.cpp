// The stand-in server driven through the real channel module: TCP
// connect-back and the FIFO start, the application handshake from the
// client's side, the channel module's requests, the file listing, "Exit",
// the security refusal and an unknown request.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/ccp.h"
#include "base/npipe.h"
#include "harness.h"
#include "options.h"
#include "server_run.h"

using qtest::ServerRun;
using qtest::client_handshake;
using qtest::tcp_server;

// Each link test starts a server in its own temporary folder, gets a channel to it and does the
// handshake before sending any request. A request goes out as its name followed by its arguments,
// and its reply must be read to the last value, because leftovers would be taken for the next
// answer. At the end "Exit" or a refusal stops the server, its exit status is collected, and only
// then is the log compared, since it is complete only once the server has ended. The tests without
// a link run the program to its end and judge its status and output.
static std::string real(const std::string &p) {
  char buf[PATH_MAX];
  // A path that cannot be resolved gives an empty string, which matches no directory the server
  // reports.
  return realpath(p.c_str(), buf) ? buf : "";
}

// One reply to "get file listing". The names arrive as one string with a newline after each, so
// the counts travel separately and are checked on their own; a count still at -1 was not read.
struct Listing {
  int status = -1;  // 0 read, -1 server could not list (-1 path length), -2 link failure
  std::string path, dirs, files;
  int ndirs = -1, nfiles = -1;
};

// Reads a count of names, the byte length of the block, then the block itself. Two names sent as
// "..\nsub\n" arrive as count 2, length 7 and those 7 bytes. The outputs mean something only when
// 0 is returned, as the count may be filled in before a later read fails.
static int recv_block(int ch, int *count, std::string *block) {
  int n = 0, len = 0;
  char buf[4096];
  if (ccrint(ch, 1, count) != 0 || ccrint(ch, 1, &n) != 0) return -1;
  // The length received must equal the one announced; a difference means the two sides are out of
  // step.
  if (ccrstr(ch, 1, buf, sizeof buf, &len) != 0 || len != n) return -1;
  block->assign(buf, len);
  return 0;
}

// The reply is the path length, the path, the directory block and the file block, read in that
// order.
static Listing get_listing(int ch, const std::string &filter) {
  Listing l;
  // With 0 as length the whole filter is sent, as the log lines checked below show.
  if (ccsstr(ch, "get file listing", 16) != 0 || ccsstr(ch, filter.c_str(), 0) != 0) return l;
  int n = 0, len = 0;
  char buf[4096];
  // Set before the first read so that each early return below reports a link failure; only the
  // last step turns it into 0.
  l.status = -2;
  if (ccrint(ch, 1, &n) != 0) return l;
  // A -1 in place of the path length is the whole reply, so nothing more may be read here.
  if (n == -1) {
    l.status = -1;
    return l;
  }
  if (ccrstr(ch, 1, buf, sizeof buf, &len) != 0 || len != n) return l;
  l.path.assign(buf, len);
  if (recv_block(ch, &l.ndirs, &l.dirs) != 0 || recv_block(ch, &l.nfiles, &l.files) != 0) return l;
  l.status = 0;
  return l;
}

TEST(ServerTcp, ConnectsBackAndAnswersUntilExit) {
  qtest::TempDir work("srvwork");
  // Created out of order, so the sorted list expected later is the server's work. ".hidden.geo"
  // fits the pattern "*.geo" and must still be left out.
  for (const char *f : {"b.geo", "a.geo", "c.txt", ".hidden.geo"}) qtest::write_file(work.file(f), "x");
  mkdir(work.file("sub").c_str(), 0700);
  mkdir(work.file(".git").c_str(), 0700);
  std::string log = work.file("server.log");
  ServerRun run;
  int ch = tcp_server(&run, work.path(), {"-log", log});
  ASSERT_GE(ch, 0);
  // The flag is already set before the application handshake starts.
  EXPECT_EQ(Sockt_tbl[ch].floats_raw, 1);
  ASSERT_EQ(client_handshake(ch, -1), 1);

  char host[151], here[151];
  gethostname(here, sizeof here);
  ASSERT_EQ(ccrhst(ch, host, sizeof host), 0);
  EXPECT_STREQ(host, here);
  char cwd[151];
  ASSERT_EQ(ccrcwd(ch, cwd, sizeof cwd), 0);
  // The server reports the resolved directory, so the temporary folder's name is resolved too
  // before comparing.
  EXPECT_EQ(cwd, real(work.path()));
  EXPECT_EQ(ccssetcwd(ch, work.file("sub").c_str()), 0);
  ASSERT_EQ(ccrcwd(ch, cwd, sizeof cwd), 0);
  EXPECT_EQ(cwd, real(work.file("sub")));
  // A refused change keeps the old directory: the log line for it still ends in sub.
  EXPECT_EQ(ccssetcwd(ch, "/nonexistent/dir"), -1);

  // The filter names its folder in full, so it does not depend on the server having moved to sub.
  Listing l = get_listing(ch, work.path() + "/*.geo");
  ASSERT_EQ(l.status, 0);
  EXPECT_EQ(l.path, real(work.path()));
  EXPECT_EQ(l.ndirs, 2);
  // The pattern applies to files only: sub is listed though it does not end in .geo. The parent
  // ".." counts as a directory, and .git is left out as hidden.
  EXPECT_EQ(l.dirs, "..\nsub\n");
  EXPECT_EQ(l.nfiles, 2);
  EXPECT_EQ(l.files, "a.geo\nb.geo\n");

  Listing here_list = get_listing(ch, "./*");  // the server's directory is now sub: empty
  ASSERT_EQ(here_list.status, 0);
  EXPECT_EQ(here_list.path, real(work.file("sub")));
  // Only ".." is left in an empty folder.
  EXPECT_EQ(here_list.ndirs, 1);
  EXPECT_EQ(here_list.nfiles, 0);
  EXPECT_EQ(here_list.files, "");

  EXPECT_EQ(get_listing(ch, "/nonexistent/dir/*").status, -1);

  ASSERT_EQ(ccsstr(ch, "Exit", 4), 0);
  auto &r = run.finish();
  EXPECT_EQ(r.status, 0) << r.err;
  ccend(ch);
  std::string sub = work.file("sub"), realwork = real(work.path());
  // The whole log is compared, so a missing, additional or reordered line fails. Refused requests
  // are logged as well.
  EXPECT_EQ(qtest::read_file(log),
            "handshake 1 2 security 0 accept 1 readerdbg 0\n"
            "ccp_get_host\n"
            "ccp_get_cwd\n"
            "ccp_set_cwd " + sub + " -> " + real(sub) + "\n"
            "ccp_get_cwd\n"
            "ccp_set_cwd /nonexistent/dir -> " + real(sub) + "\n"
            "get file listing " + work.path() + "/*.geo -> " + realwork + " 2 dirs 2 files\n"
            "get file listing ./* -> " + real(sub) + " 1 dirs 0 files\n"
            "get file listing /nonexistent/dir/* -> -1\n"
            "Exit\n");
}

TEST(ServerTcp, SecurityOnOneSideOnlyIsRefused) {
  struct {
    const char *name;
    std::vector<std::string> server_args;
    int client_token;
    int accepted;
  } cases[] = {
      {"server only", {"-security", "7"}, -1, 0},
      {"client only", {}, 42, 0},
      {"different numbers", {"-security", "7"}, 8, 0},
      {"same number", {"-security", "7"}, 7, 1},
  };
  // Each case gets a new server, because a handshake is done once per link and a refusal ends the
  // process.
  for (const auto &c : cases) {
    qtest::TempDir work("srvsec");
    ServerRun run;
    std::vector<std::string> extra = c.server_args;
    extra.push_back("-log");
    extra.push_back(work.file("log"));
    int ch = tcp_server(&run, work.path(), extra);
    ASSERT_GE(ch, 0) << c.name;
    ASSERT_EQ(client_handshake(ch, c.client_token), c.accepted) << c.name;
    // A refused server ends by itself, so "Exit" is sent only on an accepted link.
    if (c.accepted) {
      ASSERT_EQ(ccsstr(ch, "Exit", 4), 0);
    }
    auto &r = run.finish();
    ccend(ch);
    // The logged flag tells only whether the server was given a number. The "client only" case
    // therefore expects security 0 although the client uses 42.
    int flag = c.server_args.empty() ? 0 : 1;
    EXPECT_EQ(qtest::read_file(work.file("log")),
              "handshake 1 2 security " + std::to_string(flag) + " accept " +
                  std::to_string(c.accepted) + " readerdbg 0\n" + (c.accepted ? "Exit\n" : ""))
        << c.name;
    if (c.accepted) {
      EXPECT_EQ(r.status, 0) << c.name;
    } else {
      EXPECT_EQ(r.status, 1) << c.name;
      EXPECT_NE(r.err.find("quivane7.server: The client refused this server.\n"), std::string::npos)
          << c.name << ": " << r.err;
    }
  }
}

TEST(ServerTcp, UnknownRequestClosesTheLink) {
  qtest::TempDir work("srvunk");
  ServerRun run;
  int ch = tcp_server(&run, work.path(), {});
  ASSERT_GE(ch, 0);
  ASSERT_EQ(client_handshake(ch, -1), 1);
  ASSERT_EQ(ccsstr(ch, "no such request", 0), 0);
  int v;
  // The channel module prints its message in this process, so it is captured here; the server's
  // own text is found in r.err.
  testing::internal::CaptureStderr();
  // Sending the unknown request succeeds; the closed link shows only at the next read.
  EXPECT_EQ(ccrint(ch, 1, &v), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ccp: Connection broken.\n");
  auto &r = run.finish();
  ccend(ch);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("quivane7.server: Unknown request \"no such request\"; closing the link.\n"),
            std::string::npos)
      << r.err;
}

TEST(ServerPipes, LocalStartGreetsAndServes) {
  qtest::TempDir work("srvpipe");
  char p1[1024], p2[1024];
  // One size is passed for both names, so the two buffers must be equally long.
  ASSERT_EQ(npmknames(p1, p2, sizeof p1), 0);
  std::string log = work.file("log");
  // The pipe names must stand in the same order here as in the ccstrt call below.
  std::string line = qtest::server_bin() + "  -readerdbg -pipe " + p1 + " " + p2 + " -log " + log;
  int pid = npfork(line.c_str(), 0, 0, 0);
  ASSERT_GT(pid, 0);
  int ch = -1, out = -1;
  ASSERT_EQ(ccstrt(0, nullptr, pid, &ch, 1, p1, p2), 0);
  ASSERT_EQ(ccacpt(ch, 1, &out), 0);
  // Over pipes, accepting gives back the channel that ccstrt made, not a new one.
  EXPECT_EQ(out, ch);
  EXPECT_EQ(ccpgfd(ch), Sockt_tbl[ch].rfd);
  ASSERT_EQ(client_handshake(ch, -1), 1);
  char cwd[151];
  ASSERT_EQ(ccrcwd(ch, cwd, sizeof cwd), 0);
  char mine[PATH_MAX];
  // No directory is given at the start, so the server works in the one inherited from this
  // process.
  EXPECT_STREQ(cwd, getcwd(mine, sizeof mine));
  ASSERT_EQ(ccp_send_exit_sigsafe(ch), 0);
  int status = -1;
  // This server was started by npfork and not through ServerRun, so the test waits for it itself,
  // before the log is read.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ccend(ch);
  struct stat st;
  EXPECT_NE(lstat(p1, &st), 0);
  EXPECT_NE(lstat(p2, &st), 0);
  std::string dir(p1);
  // Cutting the name at its last slash gives the folder of the pipes, which must be gone too.
  EXPECT_NE(lstat(dir.substr(0, dir.rfind('/')).c_str(), &st), 0);
  EXPECT_EQ(qtest::read_file(log),
            "handshake 1 2 security 0 accept 1 readerdbg 1\nccp_get_cwd\nExit\n");
}

TEST(ServerData, LoadsAtStartUpAndPrintsItsSummaryWithoutALink) {
  std::string vtk = qtest::test_data() + "/vtk/mixed.vtk";
  std::string grid = qtest::test_data() + "/plot3d/zones3_fbe.xyz";
  // out_has is a piece that standard output must contain, or empty when nothing may be printed;
  // err is the complete error output.
  struct {
    std::vector<std::string> args;
    int status;
    std::string out_has, err;
  } cases[] = {
      {{"-data", vtk, "-summary"}, 0,
       "part 1 \"Hex block\": unstructured, 24 nodes, 8 elements\n"
       "  6 Noded Pentahedron      4\n  8 Noded Hexahedron       4\n  extents x 0 2 y 0 2 z 0 2\n",
       ""},
      {{"-data", grid, "-result", qtest::test_data() + "/plot3d/zones3_fbe.q", "-summary"}, 0,
       "part 2 \"Zone 2\": structured 4x4x4, 64 nodes, 27 cells, iblanked (8 nodes blanked)\n",
       // The reader judges the file's own layout and says where it differs
       // from the default settings.
       grid + ": read as Fortran unformatted big-endian, multi-zone, 3-D, single precision, "
              "iblanked: byte order big-endian, not little-endian as chosen\n"},
      {{"-data", vtk}, 0, "", ""},
      {{"-data", "missing.vtk", "-summary"}, 1, "",
       "quivane7.server: missing.vtk: cannot open: No such file or directory\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.args[1]);
    std::vector<std::string> argv = {qtest::server_bin()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    qtest::RunResult r = qtest::run_program(argv);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    // An empty string is found in any text, so the silent case needs a comparison of its own.
    if (c.out_has.empty()) {
      EXPECT_EQ(r.out, "");
    } else {
      EXPECT_NE(r.out.find(c.out_has), std::string::npos) << r.out;
    }
  }
}

TEST(ServerTcp, ADatasetThatCannotBeReadLeavesTheServerServing) {
  qtest::TempDir work("srvdata");
  std::string bad = work.file("cut.xyz");
  // The cut at 2000 bytes falls inside the record that starts at byte 1024, so the file looks
  // sound up to there.
  qtest::write_file(bad, qtest::read_file(qtest::test_data() + "/plot3d/zones3_fle.xyz").substr(0, 2000));
  ServerRun run;
  int ch = tcp_server(&run, work.path(), {"-data", bad, "-log", work.file("log")});
  ASSERT_GE(ch, 0);
  ASSERT_EQ(client_handshake(ch, -1), 1);
  char cwd[151];
  ASSERT_EQ(ccrcwd(ch, cwd, sizeof cwd), 0);
  ASSERT_EQ(ccsstr(ch, "Exit", 4), 0);
  auto &r = run.finish();
  ccend(ch);
  EXPECT_EQ(r.status, 0) << r.err;
  std::string why = bad +
                    ": truncated: the record of zone 2 coordinates at byte 1024 runs past the end of the file "
                    "(read as Fortran unformatted little-endian, multi-zone, 3-D, single precision, iblanked)";
  // Position 0 means that the message opens the error output; more text may follow it.
  EXPECT_EQ(r.err.find("quivane7.server: " + why + "\n"), 0u) << r.err;
  // The load line comes before the handshake line: the file is tried first, and its failure does
  // not stop the link.
  EXPECT_EQ(qtest::read_file(work.file("log")),
            "load " + bad + " -> " + why + "\nhandshake 1 2 security 0 accept 1 readerdbg 0\nccp_get_cwd\nExit\n");
}

// Every option of the stand-in's option table that takes words, walked with
// words it must refuse: none at all, an empty word, and for a numeric option
// what is not a whole number of its range; the options that check their
// word themselves with the bad words listed here.  Each ends the start with
// a message naming the option, the usage text and status 1, before any link
// is tried.  An option added without its check fails here.
TEST(ServerStart, EveryOptionThatTakesAWordRefusesABadOne) {
  // Further bad words by option name. They are looked up while walking the table, so an entry is
  // used only if its name is in the table.
  const std::map<std::string, std::vector<std::string>> own = {
      {"-stall", {"abc", "versions"}},
      {"-die", {"x:0", "x:abc", "x:1e999", "x:1.5", ":2"}},
      {"-silent", {"x:0", "x:nan", "x:99999999999999999999"}},
      {"-free_mb", {"abc", "nan", "inf", "1e999", "-1", "5MB"}},
  };
  int count = 0;
  const Srv_option_rec *table = srv_option_table(&count);
  std::vector<std::string> walked;
  for (int k = 0; k < count; k++) {
    const Srv_option_rec &o = table[k];
    if (o.words == 0) continue;
    SCOPED_TRACE(o.name);
    walked.push_back(o.name);
    // The first entry leaves the option last on the command line, the second follows it with an
    // empty word.
    std::vector<std::vector<std::string>> bad = {{}, {""}};
    if (o.number) {
      for (const char *v : {"abc", "nan", "1e999", "7 7", "7x", "99999999999999999999"})
        bad.push_back({v});
      // The nearest values outside the range: limits of 1 and 32 would add 0 and 33.
      bad.push_back({std::to_string(o.low - 1)});
      bad.push_back({std::to_string(o.high + 1)});
    }
    const auto listed = own.find(o.name);
    if (listed != own.end())
      for (const std::string &v : listed->second) bad.push_back({v});
    // Taken by copy because short lists are filled up with "w". An option of two words thus fails
    // on its first one, while the empty list stays empty.
    for (std::vector<std::string> words : bad) {
      while (!words.empty() && (int)words.size() < o.words) words.push_back("w");
      SCOPED_TRACE(words.empty() ? "(no word)" : "'" + words[0] + "'");
      std::vector<std::string> argv = {qtest::server_bin(), o.name};
      argv.insert(argv.end(), words.begin(), words.end());
      const auto r = qtest::run_program(argv);
      EXPECT_EQ(r.status, 1) << r.err;
      const std::string message = std::string("quivane7.server: ") + o.name + " wants " + o.wants;
      // Searching backwards from position 0 can match only at the start, so this tests that the
      // output begins with the message.
      EXPECT_EQ(r.err.rfind(message, 0), 0u) << r.err;
      if (!words.empty()) {
        EXPECT_NE(r.err.find("'" + words[0] + "'"), std::string::npos) << r.err;
      }
      EXPECT_NE(r.err.find("USAGE: quivane7.server"), std::string::npos) << r.err;
    }
  }
  std::string list;
  for (const std::string &n : walked) list += " " + n;
  // Shows in the test output which options were covered.
  printf("server options walked:%s\n", list.c_str());
}
