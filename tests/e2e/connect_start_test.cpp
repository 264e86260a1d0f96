// Server start and connection with the real stand-in server: manual start
// over TCP, local start over FIFOs, remote start through the stand-in remote
// shell, refusals, a version mismatch, the file listing and the interrupt.
// The client's connection code runs in a forked child (its own globals and
// signal handlers); this process starts servers and checks what they logged.
// The manual start with the main window up runs in this process, on a real
// shell.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <Xm/Form.h>
#include <Xm/MessageB.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/cases.h"
#include "base/ccp.h"
#include "client/conect.h"
#include "client/file_select_comm.h"
#include "client/startup.h"
#include "client/testcmd.h"
#include "client_proc.h"
#include "forked.h"
#include "harness.h"
#include "peer.h"
#include "ui/general_windep.h"
#include "ui/message_window.h"
#include "xt_shell.h"

namespace {

// Resolves links in a path, because the server reports its directory resolved and the temporary
// folder may be reached through a link. Gives an empty string when the path does not exist.
std::string real(const std::string &p) {
  char buf[PATH_MAX];
  return realpath(p.c_str(), buf) ? buf : "";
}

// Settings every client child starts from: FIFOs under dir, a short wait.
void client_setup(const std::string &dir) {
  // Set in the forked child only, so the test process keeps its own TMPDIR. It puts the FIFOs in
  // the test's folder, where leftovers can be seen.
  setenv("TMPDIR", dir.c_str(), 1);
  Connect_timeout = qtest::server_start_wait_s();
  // Cases count from 0 and connection slots from 1: with case 0 the tests call conrout(1) and find
  // the connection in Isockt[0].
  Case_num = 0;
  Con_prog = 1;
}

// The names in a folder, sorted, each followed by a blank.
std::string folder_entries(const std::string &dir) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives the same empty text as an empty one.
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(d);
  }
  // readdir returns names in no particular order, and the result is compared as one string.
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string &n : names) text += n + " ";
  return text;
}

// 1 when no child of this process is left (every started server reaped).
int no_children() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

// Slot s starts the stand-in locally with the extra words given.
void local_slot(int s, const std::string &extra) {
  // Mode 0 has the client start the server itself; the manual tests set mode 1. Slot s must be
  // filled before conrout or connect_case reads it.
  Con_mode[s] = 0;
  snprintf(Con_mach[s], CON_TEXT, "localhost");
  snprintf(Con_exec[s], CON_TEXT, "%s %s", qtest::server_bin().c_str(), extra.c_str());
}

// Connects case 0 (server logging to log1), then case 1 through
// connect_case from slot 0 (the stand-in with the words extra2). 10 when
// case 0 failed, else connect_case's result.
int connect_two_cases(const std::string &log1, const std::string &extra2) {
  local_slot(1, "-log " + log1);
  if (conrout(1) != 1) return 10;
  // The first case is marked online by hand, since conrout is called here without connect_case
  // around it.
  Online[1] = 1;
  // Moves on to the second case, whose slot is 2. The request itself goes into slot 0, and the
  // outcome shows in Online[2].
  Case_num = 1;
  Con_prog = 2;
  local_slot(0, extra2);
  return connect_case();
}

// Tries to bind the port on all local addresses, which the zeroed address stands for. The socket
// is closed again before returning, so the client can listen there itself.
bool port_free(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  // Lets a port count as free while old connections on it are still in their closing wait.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  struct sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons((uint16_t)port);
  bool ok = bind(fd, (struct sockaddr *)&a, sizeof a) == 0;
  close(fd);
  return ok;
}

}  // namespace

// The forked client calls conrout twice on one port while this process plays the user and starts a
// server for each call. The first server gives no security number and is refused with -2; the
// second gives 42 and is accepted with 1.
TEST(ConnectManual, InsecureServerIsRefusedAndTheRightOneAccepted) {
  qtest::TempDir t("conman");
  int port = qtest::free_tcp_port();
  qtest::ForkedChild client([&] {
    client_setup(t.path());
    Con_mode[1] = 1;
    Server_port = port;
    Security_token = 42;
    int first = conrout(1);
    // Printed before the second call, which uses the same case and would overwrite this state.
    printf("first=%d closed=%d status=%s\n", first, Sockt_tbl[Isockt[0]].closed, Conn_status_text);
    int second = conrout(1);
    printf("second=%d threads=%d\n", second, Server_threads[0]);
    // The second server runs until it is told to stop, so without this call the run_program below
    // that started it would not return.
    connect_stop_server(0, 1);
    return 0;
  });
  std::string server = qtest::server_bin(), p = std::to_string(port);
  // Each connect asks for a server once its port listens.
  const std::string asked = "Please start a server manually to connect to the client.\n";
  // Waiting for the first and then the second request keeps each server from starting before the
  // client listens for it.
  ASSERT_TRUE(client.wait_for_err(asked, 1, 60000)) << client.err();
  auto refused = qtest::run_program({server, "-c", "localhost", "-ports", p, "-log", t.file("1.log")});
  // The refused server ends with status 1, while the accepted one below ends with 0 after its Exit
  // command.
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_EQ(qtest::read_file(t.file("1.log")), "handshake 1 0 security 0 accept 0 readerdbg 0\n");
  ASSERT_TRUE(client.wait_for_err(asked, 2, 60000)) << client.err();
  auto ok = qtest::run_program(
      {server, "-c", "localhost", "-ports", p, "-security", "42", "-log", t.file("2.log")});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(qtest::read_file(t.file("2.log")),
            "handshake 1 0 security 1 accept 1 readerdbg 0\nExit\n");
  ASSERT_EQ(client.wait(), 0) << client.err();
  EXPECT_NE(client.out().find("first=-2 closed=1 status=**No Connection**\n"), std::string::npos)
      << client.out();
  EXPECT_NE(client.out().find("second=1 threads=1\n"), std::string::npos) << client.out();
  EXPECT_NE(client.err().find("Please start a server manually to connect to the client.\n"
                              "You must specify '-security 42' on the command line also.\n"),
            std::string::npos);
  EXPECT_NE(client.err().find("Client expected a security number from the server.\n"),
            std::string::npos)
      << client.err();
}

// Runs the same local start with three working directories. Only a real directory is sent on to
// the server; "./" and an empty text leave it where it was started, so its log then has no
// ccp_set_cwd line.
TEST(ConnectLocal, FifoStartChangesDirectoryAndLeavesNoFifos) {
  struct Case {
    const char *name;
    std::string work;
    bool set_cwd;
  } cases[] = {{"own directory", "", true}, {"./", "./", false}, {"empty", "", false}};
  for (auto &c : cases) {
    qtest::TempDir t("conloc");
    std::string work = c.set_cwd ? t.path() : c.work;
    std::string log = t.file("server.log");
    qtest::ForkedChild client([&] {
      client_setup(t.path());
      local_slot(1, "-log " + log);
      snprintf(Con_work[1], CON_TEXT, "%s", work.c_str());
      int r = conrout(1);
      if (r != 1) return 10;
      int ch = Isockt[0];
      // The paths are copied before the stop, as they are needed afterwards to look for what it
      // left.
      std::string p1 = Sockt_tbl[ch].path1, p2 = Sockt_tbl[ch].path2;
      int kind = Sockt_tbl[ch].kind;
      connect_stop_server(0, 1);
      struct stat st;
      // Counts the FIFOs still there, 0 to 2. lstat looks at the name itself and does not follow a
      // link.
      int left = (lstat(p1.c_str(), &st) == 0) + (lstat(p2.c_str(), &st) == 0);
      // Kind 1 is a FIFO connection; the remote start below reports 0 for its socket.
      printf("kind=%d fifos_left=%d reaped=%d\n", kind, left, no_children());
      return 0;
    });
    ASSERT_EQ(client.wait(), 0) << c.name << ": " << client.err();
    EXPECT_NE(client.out().find("kind=1 fifos_left=0 reaped=1\n"), std::string::npos)
        << c.name << ": " << client.out();
    EXPECT_NE(client.out().find("Starting listening socket.\nConnection accepted.\n"),
              std::string::npos);
    std::string set_cwd = c.set_cwd ? "ccp_set_cwd " + work + " -> " + real(work) + "\n" : "";
    EXPECT_EQ(qtest::read_file(log),
              "handshake 1 0 security 0 accept 1 readerdbg 0\n" + set_cwd + "Exit\n")
        << c.name;
  }
}

// A server refused for its security number ends and is reaped each time; an
// automatic start gives up after three refusals.
TEST(ConnectLocal, RefusedServerIsStoppedAndTheRetriesAreBounded) {
  qtest::TempDir t("conref");
  std::string starts = t.file("starts");
  std::string wrapper = t.file("wrong_security");
  // The wrapper notes each start in a file, then adds a wrong number after the client's own words.
  // exec lets the server take over the shell's process, so the child the client started is the
  // server itself.
  qtest::write_file(wrapper, "#!/bin/sh\necho started >>" + starts + "\nexec " +
                                 qtest::server_bin() + " \"$@\" -security 7\n");
  chmod(wrapper.c_str(), 0700);
  qtest::ForkedChild client([&] {
    client_setup(t.path());
    Security_token = 42;
    Con_mode[1] = 0;
    snprintf(Con_mach[1], CON_TEXT, "localhost");
    snprintf(Con_exec[1], CON_TEXT, "%s", wrapper.c_str());
    int calls = 0, r;
    // -2 means refused but may be tried again, so the loop should see -2, -2 and then -1. The
    // limit of 10 only ends the test if the client never gives up.
    do {
      r = conrout(1);
      calls++;
      // Checked after each refusal and not just at the end, so a server left over from one round
      // cannot be hidden by a later one.
      if (r == -2 && !no_children()) return 11;  // the refused server must be gone
    } while (r == -2 && calls < 10);
    printf("calls=%d result=%d reaped=%d\n", calls, r, no_children());
    return 0;
  });
  ASSERT_EQ(client.wait(60000), 0) << client.err();
  EXPECT_NE(client.out().find("calls=3 result=-1 reaped=1\n"), std::string::npos) << client.out();
  EXPECT_EQ(qtest::read_file(starts), "started\nstarted\nstarted\n");
  EXPECT_EQ(qtest::count_of(client.err(), "Incorrect security number from the server.\n"), 3);
  EXPECT_NE(client.err().find("The server was refused 3 times in a row; it is not started again."),
            std::string::npos)
      << client.err();
}

// A server of another version is refused alone: the client goes on and the
// case already connected keeps its server.
TEST(ConnectLocal, VersionMismatchRefusesOnlyThatServer) {
  qtest::TempDir t("conver");
  std::string log1 = t.file("1.log"), log2 = t.file("2.log");
  qtest::ForkedChild client([&] {
    client_setup(t.path());
    int r = connect_two_cases(log1, "-version 7.0.0 -log " + log2);
    if (r == 10) return 10;
    // Back to the first case, whose server is then asked for its directory.
    Case_num = 0;
    char cwd[200];
    // A full question and answer, so it shows that the first server still serves and not merely
    // that its connection is open. It is also the ccp_get_cwd line expected in the first log.
    int alive = ccrcwd(Isockt[0], cwd, sizeof cwd) == 0;
    printf("second=%d online2=%d first_alive=%d\n", r, Online[2], alive);
    connect_stop_server(0, 1);
    printf("reaped=%d\n", no_children());
    return 0;
  });
  ASSERT_EQ(client.wait(), 0) << client.err();
  EXPECT_NE(client.out().find("second=-1 online2=0 first_alive=1\nreaped=1\n"), std::string::npos)
      << client.out();
  EXPECT_NE(client.err().find("ERROR: ***********************************************************\n"
                              "Incompatible version between client and server!\n"
                              "Please contact your Quivane administrator.\n"
                              "***********************************************************\n"),
            std::string::npos)
      << client.err();
  EXPECT_NE(client.err().find("\nERROR: Error starting up the Quivane server.\n"),
            std::string::npos)
      << client.err();
  EXPECT_EQ(qtest::read_file(log1), "handshake 1 0 security 0 accept 1 readerdbg 0\nccp_get_cwd\nExit\n");
  EXPECT_EQ(qtest::read_file(log2), "");  // it never got past the version
}

TEST(ConnectRemote, ServerStartedThroughTheRemoteShellConnectsBack) {
  qtest::TempDir t("conrem");
  int port = port_free(2000) ? 2000 : qtest::free_tcp_port();
  std::string odd = t.file("it's here");
  ASSERT_EQ(mkdir(odd.c_str(), 0700), 0);
  std::string log = t.file("server.log"), rshlog = t.file("rsh.log");
  std::string wrapper = t.file("server with log");
  // The wrapper adds the log option itself and passes the client's words on unchanged through
  // "$@".
  qtest::write_file(wrapper,
                    "#!/bin/sh\nexec " + qtest::server_bin() + " -log '" + log + "' \"$@\"\n");
  chmod(wrapper.c_str(), 0700);
  char host[256];
  gethostname(host, sizeof host);
  qtest::ForkedChild client([&] {
    client_setup(t.path());
    setenv("QRSH_LOG", rshlog.c_str(), 1);
    std::string rsh = qtest::source_home() + "/bin/qrsh-local";
    change_rsh(const_cast<char *>(rsh.c_str()), 1);
    Server_port = port;
    Con_mode[1] = 0;
    // This word asks for a socket connection to the local machine; after the connection the slot
    // holds the real host name, as the output shows.
    snprintf(Con_mach[1], CON_TEXT, "socket");
    snprintf(Con_exec[1], CON_TEXT, "%s", wrapper.c_str());
    snprintf(Con_work[1], CON_TEXT, "%s", odd.c_str());
    snprintf(Con_loginid[1], CON_TEXT, "tester");
    int r = conrout(1);
    if (r != 1) return 10;
    char cwd[200] = "";
    // Asks the server where it is, to prove that it entered the oddly named directory.
    ccrcwd(Isockt[0], cwd, sizeof cwd);
    printf("machine=%s kind=%d cwd=%s\n", Con_mach[1], Sockt_tbl[Isockt[0]].kind, cwd);
    connect_stop_server(0, 1);
    printf("reaped=%d\n", no_children());
    return 0;
  });
  ASSERT_EQ(client.wait(), 0) << client.err();
  EXPECT_NE(client.out().find(std::string("machine=") + host + " kind=0 cwd=" + real(odd) +
                              "\nreaped=1\n"),
            std::string::npos)
      << client.out();
  std::string words = qtest::read_file(rshlog);
  // The log has one word a line and must begin with the host, -l and the login name. The command
  // after them has to name this host and port, or the server could not connect back.
  EXPECT_EQ(words.rfind(std::string(host) + "\n-l\ntester\n", 0), 0u) << words;
  EXPECT_NE(words.find(" -c '" + std::string(host) + "' -ports " + std::to_string(port)),
            std::string::npos)
      << words;
  EXPECT_EQ(qtest::read_file(log), "handshake 1 0 security 0 accept 1 readerdbg 0\nccp_get_cwd\nExit\n");
}

// A remote start whose shell ends before a server connects fails at once
// instead of waiting out the time-out.
TEST(ConnectRemote, StartThatDiesIsNoticed) {
  qtest::TempDir t("condie");
  qtest::ForkedChild client([&] {
    client_setup(t.path());
    // Far longer than the 10 seconds allowed below, so a quick result can only come from noticing
    // that the shell ended.
    Connect_timeout = 60;
    std::string rsh = qtest::source_home() + "/bin/qrsh-local";
    change_rsh(const_cast<char *>(rsh.c_str()), 1);
    Server_port = qtest::free_tcp_port();
    Con_mode[1] = 0;
    snprintf(Con_mach[1], CON_TEXT, "socket");
    // No such program exists, so the remote shell ends without any server connecting.
    snprintf(Con_exec[1], CON_TEXT, "/nonexistent/quivane7.server");
    time_t start = time(nullptr);
    int r = conrout(1);
    printf("result=%d quick=%d reaped=%d\n", r, time(nullptr) - start < 10, no_children());
    return 0;
  });
  ASSERT_EQ(client.wait(), 0) << client.err();
  EXPECT_NE(client.out().find("result=-1 quick=1 reaped=1\n"), std::string::npos) << client.out();
  EXPECT_NE(client.err().find("ccacpt: The started server ended before it connected.\n"),
            std::string::npos)
      << client.err();
}

TEST(ConnectLocal, FileListingFromTheServer) {
  qtest::TempDir t("conlst");
  std::string data = t.file("data");
  mkdir(data.c_str(), 0700);
  mkdir((data + "/sub").c_str(), 0700);
  // Written out of order, while the listing is expected sorted.
  for (const char *f : {"b.geo", "a.geo", "c.txt"}) qtest::write_file(data + "/" + f, "x");
  qtest::ForkedChild client([&] {
    client_setup(t.path());
    local_slot(1, "");
    snprintf(Con_work[1], CON_TEXT, "%s", data.c_str());
    if (conrout(1) != 1) return 10;
    // Three filters: a pattern that leaves out c.txt, an empty one that lists everything in the
    // server's working directory, and a folder that does not exist, which gives -1.
    for (const std::string &filter : {data + "/*.geo", std::string(), std::string("/nonexistent/*")}) {
      char *path = nullptr, **dirs = nullptr, **files = nullptr;
      int nd = 0, nf = 0;
      int r = remotefilelist(filter.c_str(), &path, &nd, &dirs, &nf, &files);
      printf("list=%d", r);
      if (r == 1) {
        printf(" path=%s dirs=", path);
        for (int i = 0; i < nd; i++) printf("%s,", dirs[i]);
        printf(" files=");
        for (int i = 0; i < nf; i++) printf("%s,", files[i]);
        // On success the caller owns all three results; the path is released with free and the two
        // lists with their own function. After -1 nothing is printed or freed.
        free(path);
        remotefilelist_free(dirs);
        remotefilelist_free(files);
      }
      printf("\n");
    }
    connect_stop_server(0, 1);
    return 0;
  });
  ASSERT_EQ(client.wait(), 0) << client.err();
  std::string d = real(data);
  EXPECT_NE(client.out().find("list=1 path=" + d + " dirs=..,sub, files=a.geo,b.geo,\n"
                              "list=1 path=" + d + " dirs=..,sub, files=a.geo,b.geo,c.txt,\n"
                              "list=-1\n"),
            std::string::npos)
      << client.out();
}

// The client connects two servers and then waits. The signal has to end it with status 1, make
// both servers log Exit and remove the FIFOs.
TEST(ConnectLocal, InterruptTellsEveryServerToExit) {
  qtest::TempDir t("conint");
  std::string log1 = t.file("1.log"), log2 = t.file("2.log");
  qtest::ForkedChild client([&] {
    client_setup(t.path());
    setup_signal_processing();
    if (connect_two_cases(log1, "-log " + log2) != 1) return 11;
    printf("ready\n");
    // Standard output is buffered when it does not go to a terminal, so without the flush the
    // parent would wait in vain for "ready".
    fflush(stdout);
    // The child never returns from here; only the signal handler ends it.
    for (;;) pause();
  });
  ASSERT_TRUE(client.wait_for_out("ready\n", 60000)) << client.err();
  kill(client.pid(), SIGINT);
  EXPECT_EQ(client.wait(), 1);
  EXPECT_NE(client.err().find("***Exiting because signal 2 was received."), std::string::npos);
  for (const std::string &log : {log1, log2}) {
    // The servers end on their own time, perhaps after the client has gone, so the log is waited
    // for before its whole text is compared.
    EXPECT_TRUE(qtest::wait_for_text(log, "Exit\n", 10000)) << log;
    EXPECT_EQ(qtest::read_file(log), "handshake " + std::string(log == log1 ? "1" : "2") +
                                         " 0 security 0 accept 1 readerdbg 0\nExit\n");
  }
  // The two servers' FIFOs and their folders are gone from the temporary
  // folder (TMPDIR): only the logs are left there.
  EXPECT_EQ(folder_entries(t.path()), "1.log 2.log ");
}

// With the main window up, a manual start shows its request in the working
// box while it waits, and once the server is in, the box and the message
// window are taken down.
TEST(ConnectManual, WorkingBoxAsksForTheServerAndGoesAway) {
  // Unlike the others, this test runs the client code in the test process, as it needs the real
  // shell and its widgets. The globals it changes must therefore be put back by hand.
  ASSERT_TRUE(qtest::xt_shell().ok);
  qtest::TempDir t("conbox");
  int port = qtest::free_tcp_port();
  // Takes the place of the message window; it is shown first, so that finding it down afterwards
  // means the connection code did it.
  Widget message = XmCreateFormDialog(qtest::xt_shell().form, const_cast<char *>("msg"), nullptr, 0);
  Widget kept_message = Main_message_dialog;
  Main_message_dialog = message;
  XtManageChild(message);
  // The user's server, started once the client shows that it listens.
  qtest::ConnectServerShown listening;
  // Declared before the thread, which fills it by reference, and read only after the join.
  std::unique_ptr<qtest::RunningProgram> user;
  // conrout blocks this thread until a server connects, so the server has to be started from
  // another.
  std::thread starter([&] {
    if (listening.wait(0))
      user = std::make_unique<qtest::RunningProgram>(
          std::vector<std::string>{qtest::server_bin(), "-c", "localhost", "-ports",
                                   std::to_string(port), "-log", t.file("server.log")},
          qtest::RunOptions{});
  });
  int kept_port = Server_port, kept_mode = Con_mode[1], kept_once = Connected_server_once;
  Case_num = 0;
  Con_mode[1] = 1;
  Server_port = port;
  int r = conrout(1);
  // Ends the watch before the join, so the thread is not left waiting if the client never showed
  // that it listens.
  listening.stop();
  starter.join();
  // Restored before the checks, because a failed assertion below leaves the test at once.
  Server_port = kept_port;
  Con_mode[1] = kept_mode;
  Connected_server_once = kept_once;
  EXPECT_EQ(r, 1);
  EXPECT_TRUE(user) << "the client never showed that it listens";
  ASSERT_NE(Work_dialog, nullptr);
  EXPECT_EQ(qtest::xt_label_text(XmMessageBoxGetChild(Work_dialog, XmDIALOG_MESSAGE_LABEL)),
            "Please start a server manually to connect to the client.");
  EXPECT_FALSE(XtIsManaged(Work_dialog));
  EXPECT_FALSE(XtIsManaged(message));
  // Only an accepted server can be told to stop; it then ends with status 0, which the wait below
  // checks.
  if (r == 1) connect_stop_server(0, 1);
  if (user) {
    EXPECT_EQ(user->wait_exit(std::chrono::seconds(30)), 0);
  }
  // The global goes back to the old window before this one is destroyed, so it never points at a
  // dead widget.
  Main_message_dialog = kept_message;
  XtDestroyWidget(message);
}
