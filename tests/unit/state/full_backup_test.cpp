// The full backup by name: "file: save_full_backup" with two scripted case
// servers writes the client archive and the exact information file, asking
// the servers' host and directory only after their final ints; the
// information file's grammar and its refusals.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <atomic>
#include <chrono>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

#include "../parts/parts_fixture.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "harness.h"
#include "model/case_files.h"
#include "model/case_paths.h"
#include "state/full_backup.h"
#include "fresh_variables.h"

using namespace qtest;

// The program's wall clock, which names the archives to the second: held at
// one second while Held_second is 0 or more (saves that must fall within one
// second do, however long they take on a loaded machine), else the real one.
static std::atomic<long long> Held_second{-1};
extern "C" time_t time(time_t *out) noexcept {
  time_t now;
  const long long held = Held_second.load();
  if (held >= 0) {
    now = (time_t)held;
  } else {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    now = ts.tv_sec;
  }
  if (out) *out = now;
  return now;
}

namespace {

class FullBackupTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    keep_once_ = Connected_server_once;
    Connected_server_once = 1;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);  // the archives go to "."
    for (int s : {1, 4}) keep_mode_[s] = Con_mode[s];
    // The archives hold the variable table: each test starts from the one
    // of a fresh client, whatever an earlier test left.
    variables_.keep();
  }
  void TearDown() override {
    EXPECT_EQ(chdir(cwd_.c_str()), 0);
    Connected_server_once = keep_once_;
    for (int s : {1, 4}) Con_mode[s] = keep_mode_[s];
    for (int c : {0, 3}) {
      char empty[1] = "";
      which_path(c, empty, 1);
      Case_info[c].name[0] = 0;
    }
    PartsTest::TearDown();
    variables_.restore();
  }
  TempDir dir_{"fullbkup"};

 private:
  qtest::Variables_kept variables_;
  int keep_once_ = 0;
  int keep_mode_[CON_SLOTS] = {};
  std::string cwd_;
};

// One case server's side of a full backup save: the reader list, the start
// request (its archive name kept), the final int, then host and directory.
// Keeping a session before a restore first asks the directory the server's
// archive goes to (cwd_first).
struct SavingServer {
  SavingServer(Peer *peer, std::string host, std::string cwd, bool cwd_first = false)
      : thread([this, peer, host, cwd, cwd_first] {
          ok = (!cwd_first || (peer->recv_str() == std::string("ccp_get_cwd") + '\0' &&
                               peer->send_str(cwd + '\0'))) &&
               peer->recv_str() == "get userd reader" && peer->send_int(0) &&
               peer->recv_str() == "data backup";
          int32_t mode = -1;
          ok = ok && peer->recv_int(&mode) && mode == 0;
          archive = peer->recv_str();
          ok = ok && peer->recv_str().size() == 30 && peer->recv(32).size() == 32 &&
               peer->recv(8).size() == 8;
          data_path = peer->recv_str();
          ok = ok && peer->send_int(1) && peer->send_int(1);  // started, then finished
          ok = ok && peer->recv_str() == std::string("ccp_get_host") + '\0' &&
               peer->send_str(host + '\0') &&
               peer->recv_str() == std::string("ccp_get_cwd") + '\0' && peer->send_str(cwd + '\0');
        }) {}
  ~SavingServer() {
    if (thread.joinable()) thread.join();
  }
  bool ok = false;
  std::string archive, data_path;
  std::thread thread;
};

TEST_F(FullBackupTest, SaveByCommandWritesTheArchivesAndTheExactInformationFile) {
  CaseLink &c0 = connect_case(0);
  CaseLink &c3 = connect_case(3);
  snprintf(Case_info[0].name, CASE_NAME_LEN, "alpha");
  snprintf(Case_info[3].name, CASE_NAME_LEN, "delta");
  Con_mode[1] = 0;
  Con_mode[4] = 1;
  snprintf(Con_exec[1], CON_TEXT, "quivane7.server");
  snprintf(Con_loginid[1], CON_TEXT, "me");
  char d0[PATH_TEXT] = "/data/zero", d3[PATH_TEXT] = "/data/three";
  which_path(0, d0, 1);
  which_path(3, d3, 1);
  const std::string info = dir_.file("a.archive");
  int rc = 0, err = -1;
  {
    SavingServer s0(&c0.peer, "hostA", "/srv/a");
    SavingServer s3(&c3.peer, "hostD", "/srv/d");
    ClientCall call(this, [&] {
      rc = cmd_process(("file: save_full_backup " + info).c_str());
      err = Command_proc_err;
    });
    ASSERT_TRUE(call.finished_within(30000));
    s0.thread.join();
    s3.thread.join();
    EXPECT_TRUE(s0.ok);
    EXPECT_TRUE(s3.ok);
    EXPECT_EQ(err, 0);
    EXPECT_NE(rc, -1);
    EXPECT_EQ(s0.data_path, std::string("/data/zero") + '\0');
    ASSERT_EQ(s0.archive.substr(0, 12), "./quivane_c1");
    ASSERT_EQ(s3.archive.substr(0, 12), "./quivane_c4");
    std::string a0 = s0.archive.substr(0, s0.archive.size() - 1);
    std::string a3 = s3.archive.substr(0, s3.archive.size() - 1);
    // The time to the second, then the process id and the count of its saves.
    EXPECT_TRUE(std::regex_match(
        a0, std::regex("\\./quivane_c1_[0-9]{4}_[0-9]{6}_" + std::to_string(getpid()) +
                       "_[0-9]+\\.serverbkup")))
        << a0;

    std::string text = read_file(info);
    size_t nl = text.find('\n');
    ASSERT_NE(nl, std::string::npos);
    EXPECT_EQ(nl, 24u) << "the 24-character date label";
    size_t nl2 = text.find('\n', nl + 1);
    std::string client_line = text.substr(nl + 1, nl2 - nl - 1);
    ASSERT_EQ(client_line.substr(0, 16), "client ./quivane");
    std::string client = client_line.substr(7);
    EXPECT_EQ(client.substr(client.size() - 11), ".clientbkup");
    const std::string client_bytes = read_file(dir_.file(client.substr(2)));
    EXPECT_GT(client_bytes.size(), 33916u) << "the client archive";
    // Last, a comment that readers skip: the client archive's size and CRC-32
    // and the case slots it holds.
    const std::string check = "# client archive check " + std::to_string(client_bytes.size()) + " ";
    const size_t at = text.rfind(check);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.substr(at + check.size() + 8), " cases 0 3\n")
        << "eight hex digits, then the case slots archived";
    text.resize(at);
    EXPECT_EQ(text.substr(nl2 + 1),
              "# server for Case 'alpha'. **Warning Don't Modify The Internal Number**.\n"
              "case_internal_number 0\n"
              "case_name alpha\n"
              "case_connect_type auto\n"
              "case_connect_machine hostA\n"
              "case_connect_executable quivane7.server\n"
              "case_connect_directory /srv/a\n"
              "case_connect_login_id me\n"
              "case_data_path /data/zero\n"
              "server " + a0 + "\n"
              "# server for Case 'delta'. **Warning Don't Modify The Internal Number**.\n"
              "case_internal_number 3\n"
              "case_name delta\n"
              "case_connect_type manual\n"
              "case_connect_machine hostD\n"
              "case_connect_directory /srv/d\n"
              "case_data_path /data/three\n"
              "server " + a3 + "\n");

    // The names-only reading gives back the names that were written, in
    // the order of their lines (it reads no internal numbers).
    char got_client[BKUP_SERVER_NAME] = "";
    static char servers[MAX_CASES][BKUP_SERVER_NAME];
    memset(servers, 0, sizeof servers);
    ASSERT_EQ(bkup_parse_archiveinfo(info.c_str(), got_client, servers, 0, 1), 1);
    EXPECT_EQ(got_client, client);
    EXPECT_EQ(servers[0], a0);
    EXPECT_EQ(servers[1], a3);
    EXPECT_EQ(servers[3][0], 0);
  }
}

// One case server of a restore, started by hand: it connects to the
// client's port, shakes hands, then answers the archive requests (its
// archive name kept) until it is told to exit.  Both cases of the restore
// are played in turn by one thread, in the order the client connects them.
struct RestoringServers {
  explicit RestoringServers(int port, int count)
      : thread([this, port, count] {
          for (int k = 0; k < count; k++) {
            const int fd = connect_when_listening(port, listening, k);
            if (fd < 0) return;
            peers.emplace_back(std::make_unique<Peer>(fd, fd));
            Peer &p = *peers.back();
            int32_t accepted = 0;
            bool ok = p.recv(10).size() == 10 && p.send(handshake_bytes()) &&
                      p.send_str(std::string("7.1.0") + '\0') && p.recv(8).size() == 8 &&
                      p.send_int(0) && p.recv_int(&accepted) && p.send_int(1);
            if (!ok) return;
          }
          for (auto &peer : peers) {
            Peer &p = *peer;
            std::string kw = p.recv_str();
            while (kw == "get time steps" && p.send_int(-1)) kw = p.recv_str();  // no time steps
            if (kw != "get userd reader") unexpected += kw + ";";
            bool ok = kw == "get userd reader" && p.send_int(0) && p.recv_str() == "data backup";
            int32_t mode = -1;
            ok = ok && p.recv_int(&mode) && mode == 2;
            archives.push_back(p.recv_str());
            ok = ok && p.recv_str().size() == 30 && p.recv(32).size() == 32 &&
                 p.recv(8).size() == 8 && p.recv_str() != "<fail>";
            ok = ok && p.send_int(1) && p.send_int(1);  // started, then finished
            if (!ok) return;
          }
          for (auto &peer : peers) exits += peer->recv_str(10000) == "Exit" ? 1 : 0;
        }) {}
  ~RestoringServers() {
    listening.stop();
    if (thread.joinable()) thread.join();
  }
  std::vector<std::unique_ptr<Peer>> peers;
  std::vector<std::string> archives;
  std::string unexpected;  // requests the script does not know
  int exits = 0;
  ConnectServerShown listening;  // stopped once the client no longer connects its cases
  std::thread thread;
};

TEST_F(FullBackupTest, RestoreStopsTheLoadedServersAndReconnectsTheArchivedCases) {
  CaseLink &c0 = connect_case(0);
  CaseLink &c3 = connect_case(3);
  snprintf(Case_info[0].name, CASE_NAME_LEN, "alpha");
  snprintf(Case_info[3].name, CASE_NAME_LEN, "delta");
  Con_mode[1] = Con_mode[4] = 1;  // both started by hand: they connect back by themselves
  model_part(7, "kept part");
  const std::string info = dir_.file("r.archive");
  {
    SavingServer s0(&c0.peer, "localhost", "/srv/a");
    SavingServer s3(&c3.peer, "localhost", "/srv/d");
    ClientCall call(this, [&] { cmd_process(("file: save_full_backup " + info).c_str()); });
    ASSERT_TRUE(call.finished_within(30000));
    ASSERT_EQ(Command_proc_err, 0);
  }
  const int kept_port = Server_port, kept_prog = Con_prog;
  // The restore fills the connection settings of the cases it adds.
  static char kept_text[4][CON_SLOTS][CON_TEXT];
  char(*fields[4])[CON_TEXT] = {Con_mach, Con_exec, Con_work, Con_loginid};
  for (int f = 0; f < 4; f++) memcpy(kept_text[f], fields[f], sizeof kept_text[f]);
  int kept_modes[CON_SLOTS];
  memcpy(kept_modes, Con_mode, sizeof kept_modes);
  Server_port = free_tcp_port();
  model_part(9, "added after the save");
  int err = -1;
  {
    // The loaded session is kept first: both servers save their archives.
    // Removing case 0 then asks the server of case 3, still loaded, for its
    // time steps; then both are told to exit.
    SavingServer k0(&c0.peer, "localhost", "/no/kept/a", true);
    bool kept3 = false;
    std::thread old3([&] {
      SavingServer k3(&c3.peer, "localhost", "/no/kept/d", true);
      k3.thread.join();
      kept3 = k3.ok;
      if (c3.peer.recv_str(10000) == "get time steps") c3.peer.send_int(-1);
    });
    RestoringServers servers(Server_port, 2);
    ClientCall call(this, [&] {
      cmd_process(("file: restore_full_backup " + info).c_str());
      err = Command_proc_err;
    });
    const bool finished = call.finished_within(30000);
    old3.join();
    k0.thread.join();
    ASSERT_TRUE(finished) << servers.unexpected;
    EXPECT_TRUE(k0.ok && kept3) << "the loaded session was kept before the restore";
    EXPECT_EQ(k0.archive.rfind("/no/kept/a/quivane_c1_", 0), 0u) << k0.archive;
    EXPECT_EQ(err, 0);
    // The servers loaded before were told to exit and their links closed.
    for (CaseLink *l : {&c0, &c3}) {
      Bytes got;
      EXPECT_TRUE(l->peer.closed_within(2000, &got));
      const std::string text(got.begin(), got.end());
      EXPECT_EQ(text.substr(text.size() >= 4 ? text.size() - 4 : 0), "Exit");
    }
    EXPECT_EQ(Online[1], 1);
    EXPECT_EQ(Online[4], 1);
    EXPECT_STREQ(Case_info[0].name, "alpha");
    EXPECT_STREQ(Case_info[3].name, "delta");
    EXPECT_EQ(Con_mode[4], 1);
    EXPECT_GE(Part_cross[7], 0) << "the archived part is back";
    EXPECT_EQ(Part_cross[9], -1) << "the part added after the save is gone";
    quit_server(0);
    quit_server(3);
    servers.thread.join();
    ASSERT_EQ(servers.archives.size(), 2u);
    EXPECT_NE(servers.archives[0].find("/quivane_c1_"), std::string::npos) << servers.archives[0];
    EXPECT_NE(servers.archives[1].find("/quivane_c4_"), std::string::npos) << servers.archives[1];
    EXPECT_EQ(servers.exits, 2);
  }
  Server_port = kept_port;
  Con_prog = kept_prog;
  for (int f = 0; f < 4; f++) memcpy(fields[f], kept_text[f], sizeof kept_text[f]);
  memcpy(Con_mode, kept_modes, sizeof kept_modes);
}

bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

TEST_F(FullBackupTest, OldArchivesGoOnlyOnceTheNewSaveIsComplete) {
  const std::string info = dir_.file("b.archive"), old = dir_.file("old.clientbkup");
  write_file(old, "old archive");
  write_file(info, "Mon Feb  3 09:05:01 2025\nclient " + old + "\n");
  // A save whose client archive cannot be written leaves the old one.
  Bkup_windep.save_dialog_fields = [](char *, char *client_dir, char *) {
    snprintf(client_dir, BKUP_INFO_NAME, "%s", "/no/such/dir");
    return 1;
  };
  testing::internal::CaptureStderr();
  cmd_process(("file: save_full_backup " + info).c_str());
  std::string err = testing::internal::GetCapturedStderr();
  Bkup_windep.save_dialog_fields = nullptr;
  EXPECT_EQ(Command_proc_err, 1);
  EXPECT_NE(err.find("Backup operation failed. File permission is incorrect."), std::string::npos)
      << err;
  EXPECT_TRUE(exists(old));
  // A complete save removes it.
  testing::internal::CaptureStderr();
  cmd_process(("file: save_full_backup " + info).c_str());
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Command_proc_err, 0) << err;
  EXPECT_FALSE(exists(old));
  EXPECT_EQ(read_file(info).find(old), std::string::npos);
}

// The client archive an information file names ("" when it names none).
std::string client_archive_of(const std::string &info) {
  char client[BKUP_SERVER_NAME] = "";
  static char servers[MAX_CASES][BKUP_SERVER_NAME];
  memset(servers, 0, sizeof servers);
  if (bkup_parse_archiveinfo(info.c_str(), client, servers, 0, 1) != 1) return "";
  return client;
}

// The time an archive name holds, to the second ("MMDD_HHMMSS").
std::string second_of(const std::string &archive) {
  const size_t at = archive.find("quivane");
  return at == std::string::npos ? "" : archive.substr(at + 7, 11);
}

TEST_F(FullBackupTest, SavesInOneSecondKeepEachOthersArchives) {
  model_part(4, "first");
  // Three saves within one second, the clock held there: to a, to b, to b
  // again.
  struct Held {
    Held() { Held_second = (long long)::time(nullptr); }
    ~Held() { Held_second = -1; }
  } held;
  const std::string a = dir_.file("a.archive");
  const std::string b = dir_.file("b.archive");
  ASSERT_GE(cmd_process(("file: save_full_backup " + a).c_str()), 0);
  const std::string a_client = client_archive_of(a);
  ASSERT_NE(a_client, "");
  const std::string a_bytes = read_file(dir_.file(a_client.substr(2)));
  model_part(5, "added after the first save");
  ASSERT_GE(cmd_process(("file: save_full_backup " + b).c_str()), 0);
  const std::string b_first = client_archive_of(b);
  ASSERT_GE(cmd_process(("file: save_full_backup " + b).c_str()), 0);
  ASSERT_EQ(Command_proc_err, 0);
  const std::string b_client = client_archive_of(b);
  ASSERT_EQ(second_of(a_client), second_of(b_client)) << a_client << " " << b_client;
  // The saves to b left a's archive alone, as a wrote it.
  EXPECT_TRUE(exists(dir_.file(a_client.substr(2)))) << a_client;
  EXPECT_TRUE(read_file(dir_.file(a_client.substr(2))) == a_bytes) << a_client << " changed";
  // b's second save made new archives and removed those of its first.
  EXPECT_NE(b_first, a_client);
  EXPECT_NE(b_client, b_first);
  EXPECT_TRUE(exists(dir_.file(b_client.substr(2)))) << b_client;
  EXPECT_FALSE(exists(dir_.file(b_first.substr(2)))) << b_first;
  EXPECT_FALSE(read_file(dir_.file(b_client.substr(2))) == a_bytes) << "b's archive is a's";
}

// The client archive is looked for from the information file's directory
// (here the current directory and one below it), and the message names the
// file looked for.
TEST_F(FullBackupTest, ARestoreWhoseClientArchiveIsMissingKeepsTheSession) {
  model_part(4, "kept");
  ASSERT_EQ(mkdir(dir_.file("sub").c_str(), 0700), 0);
  for (const char *name : {"c.archive", "sub/c.archive"}) {
    SCOPED_TRACE(name);
    const std::string info = dir_.file(name);
    write_file(info, "Mon Feb  3 09:05:01 2025\nclient ./missing.clientbkup\n");
    testing::internal::CaptureStderr();
    cmd_process(("file: restore_full_backup " + info).c_str());
    std::string err = testing::internal::GetCapturedStderr();
    for (char &c : err)
      if (c == '\n') c = ' ';  // the error box breaks long lines at a blank
    EXPECT_EQ(Command_proc_err, 1);
    const std::string looked_for = info.substr(0, info.rfind('/')) + "/missing.clientbkup";
    EXPECT_NE(err.find("Backup operation failed. Could not open file. The client archive " +
                       looked_for + " cannot be read."),
              std::string::npos)
        << err;
    EXPECT_EQ(Num_p_loaded, 1);
    EXPECT_EQ(Part_cross[4], 0);
  }
}

// The numbers of the check line are read with their bounds: a size, a sum
// or a case slot out of range refuses the restore with its reason, the
// session kept, and never wraps (a slot of 2147483647 was taken one past
// the largest int when named).
TEST_F(FullBackupTest, ACheckLineOutOfRangeIsRefusedWithItsReason) {
  model_part(4, "kept");
  write_file(dir_.file("c.clientbkup"), "x");  // 1 byte, CRC-32 8cdc1683
  const std::string head = "Mon Feb  3 09:05:01 2025\nclient ./c.clientbkup\nserver ./s.bkup\n";
  struct Case {
    const char *what;
    std::string check;
    const char *message;
  } cases[] = {
      {"the largest int as a slot", "1 8cdc1683 cases 2147483647", "names a case that is not 1 to 16."},
      {"a slot past the int range", "1 8cdc1683 cases 99999999999", "names a case that is not 1 to 16."},
      {"slot 16", "1 8cdc1683 cases 0 16", "names a case that is not 1 to 16."},
      {"a negative slot", "1 8cdc1683 cases -1", "names a case that is not 1 to 16."},
      {"a size past the long range", "99999999999999999999999 8cdc1683 cases 0",
       "is not whole: it ends before its client archive check line."},
      {"a sum of more than 32 bits", "1 18cdc1683 cases 0",
       "is not whole: it ends before its client archive check line."},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    const std::string info = dir_.file("c.archive");
    write_file(info, head + "# client archive check " + k.check + "\n");
    Command_proc_err = 0;
    testing::internal::CaptureStderr();
    cmd_process(("file: restore_full_backup " + info).c_str());
    const std::string err = qtest::unfolded(testing::internal::GetCapturedStderr());
    EXPECT_EQ(Command_proc_err, 1);
    EXPECT_NE(err.find("The archive information file " + info), std::string::npos) << err;
    EXPECT_NE(err.find(k.message), std::string::npos) << err;
    EXPECT_EQ(Num_p_loaded, 1);
    EXPECT_EQ(Part_cross[4], 0);
  }
}

TEST_F(FullBackupTest, StoppingAServerSendsExitClosesItsLinkAndLeavesOtherCasesAlone) {
  CaseLink &c0 = connect_case(0);
  CaseLink &c3 = connect_case(3);
  Con_mode[1] = 1;  // started by hand: no child to wait for
  Online[4] = 0;    // case 3's server is not connected
  quit_server(0);
  quit_server(3);
  Bytes got;
  EXPECT_TRUE(c0.peer.closed_within(2000, &got));
  EXPECT_EQ(got, str("Exit"));
  EXPECT_EQ(Online[1], 0);
  EXPECT_TRUE(c3.peer.quiet(50)) << "nothing is sent to a case that is not connected";
}

// A child that lives until it is killed.
pid_t lingering_child() {
  pid_t pid = fork();
  if (pid == 0) {
    for (;;) pause();
  }
  return pid;
}

TEST_F(FullBackupTest, AStartedServerThatIgnoresExitIsEndedAndNoOtherChildIsTaken) {
  // The children first, so that they hold no end of the link.
  const pid_t stubborn = lingering_child(), other = lingering_child();
  ASSERT_GT(stubborn, 0);
  ASSERT_GT(other, 0);
  CaseLink &c0 = connect_case(0);
  const int kept_mode = Con_mode[1];
  Con_mode[1] = 0;  // the client started it
  Server_pid[0] = stubborn;
  quit_server(0);
  Bytes got;
  EXPECT_TRUE(c0.peer.closed_within(2000, &got));
  EXPECT_EQ(got, str("Exit"));
  EXPECT_EQ(Online[1], 0);
  EXPECT_EQ(Server_pid[0], -1);
  errno = 0;
  EXPECT_EQ(waitpid(stubborn, nullptr, WNOHANG), -1) << "the server's own child was reaped";
  EXPECT_EQ(errno, ECHILD);
  EXPECT_EQ(waitpid(other, nullptr, WNOHANG), 0) << "another child is neither reaped nor stopped";
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  Con_mode[1] = kept_mode;
}

TEST_F(FullBackupTest, InformationFilesThatCannotBeUsedAreRefusedWithTheirMessage) {
  const std::string head = "Mon Feb  3 09:05:01 2025\nclient ./c.clientbkup\n";
  struct Case {
    const char *what;
    std::string text;
    const char *message;  // "" for a file that reads
  } cases[] = {
      {"no client line", "label\nserver x\n", "Expected 'client' information."},
      {"an empty client name", "label\nclient\n", "Incorrect client file name."},
      {"internal number 16", head + "case_internal_number 16\n",
       "Internal number > maximum number of cases."},
      {"a negative internal number", head + "case_internal_number -2\n", "Internal number < 0."},
      {"a bad connect type", head + "case_connect_type sometimes\n", "Incorrect connect_type."},
      {"a case name of 20 characters", head + "case_name " + std::string(20, 'n') + "\n",
       "Incorrect case name."},
      {"an unknown line", head + "colour blue\n", "Error in Archive information file. Unexpected line."},
      {"a long line", head + "case_name " + std::string(200, 'x') + "\n", "Line  Too Long."},
      {"comments, a one-character line and an empty line end it early",
       head + "# note\nx\n\nnothing after the empty line is read\n", ""},
  };
  for (const Case &k : cases) {
    write_file(dir_.file("i.archive"), k.text);
    char client[BKUP_SERVER_NAME] = "";
    static char servers[MAX_CASES][BKUP_SERVER_NAME];
    memset(servers, 0, sizeof servers);
    testing::internal::CaptureStderr();
    int r = bkup_parse_archiveinfo(dir_.file("i.archive").c_str(), client, servers, 1, 0);
    std::string err = testing::internal::GetCapturedStderr();
    if (k.message[0]) {
      EXPECT_EQ(r, -1) << k.what;
      EXPECT_NE(err.find(k.message), std::string::npos) << k.what << ": " << err;
    } else {
      EXPECT_EQ(r, 1) << k.what << ": " << err;
      EXPECT_STREQ(client, "./c.clientbkup");
    }
  }
}

TEST_F(FullBackupTest, NamesThatCannotBeUsedFailTheCommand) {
  struct Case {
    const char *line;
    const char *message;
  } cases[] = {
      {"file: save_full_backup ~no_such_user_q7/x.archive",
       "Could not expand archive information file '~', try full name."},
      {"file: restore_full_backup /no/such/dir/x.archive", "cannot be read."},
      {"file: save_full_backup /proc/no/such/x.archive",
       "Cannot write archive file because of permission problems."},
  };
  for (const Case &k : cases) {
    testing::internal::CaptureStderr();
    cmd_process(k.line);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Command_proc_err, 1) << k.line;
    EXPECT_NE(err.find(k.message), std::string::npos) << k.line << ": " << err;
  }
  Connected_server_once = 0;
  testing::internal::CaptureStderr();
  cmd_process(("file: save_full_backup " + dir_.file("n.archive")).c_str());
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Must be connected to the server to do backups."),
            std::string::npos);
  EXPECT_EQ(Command_proc_err, 1);
}

}  // namespace
