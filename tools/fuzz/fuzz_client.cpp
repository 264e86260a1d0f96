// The fuzz modes that run the real client (under one private X server) with
// the real stand-in server: damaged full-backup archives restored into a
// session with a case loaded, server deaths at each cut point of a request
// exchange, and command lines of hostile values for every keyword of every
// category. The client must answer every driven line within the run's time
// limit, stay up and end without a sanitizer report.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "case_servers.h"
#include "client/cmd_tables.h"
#include "client_proc.h"
#include "driver_client.h"
#include "forked.h"
#include "fuzz.h"
#include "harness.h"
#include "seeded_rng.h"

namespace fuzz {
namespace {

using qtest::Rng;

// The lines that read the mixed model and build its parts.
std::vector<std::string> read_lines() {
  return {"data: format case", "data: path " + qtest::test_data(), "data: geometry vtk/mixed.vtk",
          "data: read", "data_partbuild: begin", "data_partbuild: select_all",
          "data_partbuild: create", "data_partbuild: end"};
}

// How far the machine is loaded beyond its cores, read when asked (the run
// is long and the load changes under it), from 1 to 10.
double load_stretch() { return std::min(10.0, qtest::load_over_cores()); }

// The longest start of a client so far (to its driver's greeting), in ms.
std::atomic<int> Slowest_start_ms{0};

// How long a client may take to start, and a line of a run's setup (a server
// started, the model read) to be answered: a minute stretched by the load,
// and at least ten times the slowest start seen so far (the load average
// lags behind a machine that just became busy), at most ten minutes.
int setup_ms(double stretch) {
  return (int)std::min(600000.0, std::max(60000 * stretch, 10.0 * Slowest_start_ms.load()));
}

// A client driven over its driver link on the shared display, with its own
// HOME and servers.
struct Client {
  Client(const std::string &display, const Options &o, const std::vector<std::string> &extra)
      : opts(o) {
    port = qtest::free_tcp_port();
    server_port = qtest::free_tcp_port();  // never the same port twice
    const double stretch = load_stretch();
    bound_ms = setup_ms(stretch);
    line_ms = (int)(opts.run_seconds * 1000 * stretch);
    const auto began = std::chrono::steady_clock::now();
    proc = qtest::start_driven_client(servers, display, home.path(), port, server_port, extra);
    up = proc && proc->started() && driver->connect(port, bound_ms) &&
         qtest::strip_nul(driver->greeting(bound_ms)) == "Hello Command Driver";
    if (up) {
      const int took = (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - began)
                           .count();
      int seen = Slowest_start_ms.load();
      while (took > seen && !Slowest_start_ms.compare_exchange_weak(seen, took)) {
      }
      // A client that started slowly is on a slow machine: its lines too.
      line_ms = std::max(line_ms, std::min(took, 10 * line_ms));
    }
    up = up && send_setup("command: delay 0") == "ok";
  }
  // The answer to one line, within the run's time limit stretched by the load.
  std::string send(const std::string &line) { return driver->send(line, line_ms); }
  // A line of the setup, which may wait on a server starting: a longer bound.
  std::string send_setup(const std::string &line) { return driver->send(line, bound_ms); }
  // Sends lines that must all be accepted; false at the first that is not.
  bool setup(const std::vector<std::string> &lines, std::string *why) {
    for (const std::string &l : lines) {
      std::string a = send_setup(l);
      if (a != "ok") {
        *why = "'" + l + "' answered " + a;
        return false;
      }
    }
    return true;
  }
  // After a line the client did not answer: "crash ..."/"sanitizer: ..." when
  // it ended, "hang" when it still runs (it is then stopped), "" when it
  // answers again (the link was closed on it, for a line it refused).
  std::string why_silent() {
    if (!proc->running()) return judge_child(exit_status(), proc->err());
    driver->close();
    auto again = std::make_unique<qtest::DriverClient>();
    if (again->connect(port, line_ms / 2) &&
        qtest::strip_nul(again->greeting(line_ms / 2)) == "Hello Command Driver" &&
        again->send("command: delay 0", line_ms) == "ok") {
      driver = std::move(again);
      return "";
    }
    keep_stacks();
    proc->stop(SIGKILL);
    return "hang";
  }
  // A hung client's threads' stacks, kept with the findings when a debugger
  // is at hand.
  void keep_stacks() {
    if (opts.findings.empty() || access("/usr/bin/gdb", X_OK) != 0) return;
    qtest::RunOptions ro;
    ro.timeout = std::chrono::milliseconds(60000);
    qtest::RunResult r = qtest::run_program(
        {"/usr/bin/gdb", "-p", std::to_string(proc->pid()), "-batch", "-ex", "thread apply all bt"}, ro);
    keep_finding(opts, "hang-" + std::to_string(proc->pid()) + ".stacks", r.out + r.err);
  }
  // Counts a driven line's answer: ok_name for "ok", "refused" for
  // "ERROR", "link closed" when the client closed the link on it but
  // answers again; "" then, else the failure (the client is stopped).
  std::string outcome(const std::string &answer, Tally *t, const char *ok_name) {
    if (answer == "ok" || answer == "ERROR") {
      t->count(answer == "ok" ? ok_name : "refused");
      return "";
    }
    std::string silent = why_silent();
    if (silent.empty()) t->count("link closed");
    return silent;
  }
  // Ends the client with "quit": "ok", or what went wrong.
  std::string finish() {
    if (!proc->running()) return judge_child(exit_status(), proc->err());
    // On a link of its own: a line the client refused may have closed the
    // one in use.
    driver->close();
    driver = std::make_unique<qtest::DriverClient>();
    if (!driver->connect(port, line_ms) ||
        qtest::strip_nul(driver->greeting(line_ms)) != "Hello Command Driver")
      return "no driver link at quit";
    driver->send_only("quit");
    int status = proc->wait_exit(std::chrono::milliseconds(3 * line_ms));
    if (status < 0) {
      keep_stacks();
      proc->stop(SIGKILL);
      return "hang at quit";
    }
    std::string report = sanitizer_report(proc->err());
    if (!report.empty()) return "sanitizer: " + report;
    return status == 0 ? "ok" : "exit " + std::to_string(status);
  }
  // The ended client's status as waitpid gives it.
  int exit_status() {
    int s = proc->wait_exit(std::chrono::seconds(5));
    if (s >= 128) return s - 128;  // signalled
    return s << 8;
  }
  std::string tail() const {
    std::string e = proc->err();
    return e.size() > 2000 ? e.substr(e.size() - 2000) : e;
  }

  const Options &opts;
  qtest::TempDir home{"qfuzzhome"};
  qtest::CaseServers servers;
  int port = 0, server_port = 0;
  std::unique_ptr<qtest::RunningProgram> proc;
  std::unique_ptr<qtest::DriverClient> driver = std::make_unique<qtest::DriverClient>();
  bool up = false;
  int bound_ms = 60000;  // this client's bound on its start and on each line of a setup
  int line_ms = 10000;   // its bound on the answer to any other line
};

// ---- command lines ------------------------------------------------------------------------

const char *const Big_value = "<100kB>";  // in a line: played from a file with 100 kB in its place
// Not numbers, beyond a float's use, beyond an int, nothing, far too long.
const char *const Hostile_values[] = {"nan", "inf",         "1e38", "-1e38", "2147483648",
                                      "-2147483649", "", Big_value};

// The line as sent: a line with the big value is written to a command file
// with the value in full, and played.
std::string as_sent(const std::string &line, const std::string &dir) {
  size_t at = line.find(Big_value);
  if (at == std::string::npos) return line;
  std::string full = line;
  const std::string big(100 * 1024, '7');
  while ((at = full.find(Big_value)) != std::string::npos) full.replace(at, strlen(Big_value), big);
  std::string file = dir + "/big.cmd";
  qtest::write_file(file, "VERSION 7.1\n" + full + "\n");
  return "play: " + file;
}

// Every keyword of every category with each hostile value in each of its
// value places, round-robin over the categories so that a short run meets
// them all. The shell category runs its line through the shell: left out.
std::vector<std::string> command_lines() {
  std::vector<std::vector<std::string>> by_cat;
  for (int c = 0; Cmds_cat[c].name[0]; c++) {
    if (c == CMD_CAT_SHELL) continue;
    std::vector<std::string> lines;
    const Cmd_keyword_rec *t = Cmds_cat[c].keywords;
    for (int r = 0; t && t[r].keyword[0]; r++) {
      if (!strcmp(t[r].keyword, ".")) continue;
      int n = std::max(1, t[r].nvalues);
      for (const char *value : Hostile_values) {
        // All places hostile, then each place alone among ones.
        std::vector<std::string> lineset;
        std::string all;
        for (int k = 0; k < n; k++) all += std::string(" ") + value;
        lineset.push_back(all);
        for (int k = 0; n > 1 && k < n; k++) {
          std::string one;
          for (int j = 0; j < n; j++) one += " " + (j == k ? value : std::string("1"));
          lineset.push_back(one);
        }
        // A line of 100 kB is more than the driver link takes: it is
        // played from a command file (BIG_VALUE stands for the value).
        for (const std::string &p : lineset)
          lines.push_back(std::string(Cmds_cat[c].name) + " " + t[r].keyword + p);
      }
    }
    if (!lines.empty()) by_cat.push_back(lines);
  }
  std::vector<std::string> out;
  for (size_t i = 0;; i++) {
    bool any = false;
    for (const auto &lines : by_cat)
      if (i < lines.size()) {
        out.push_back(lines[i]);
        any = true;
      }
    if (!any) break;
  }
  return out;
}


// ---- server deaths ------------------------------------------------------------------------

// A listening socket on port shows in /proc/net/tcp with state 0A.
bool is_listening(int port) {
  std::ifstream in("/proc/net/tcp");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string slot, local, remote, state;
    s >> slot >> local >> remote >> state;
    size_t colon = local.find(':');
    if (colon == std::string::npos) continue;
    if (std::stoi(local.substr(colon + 1), nullptr, 16) == port && state == "0A") return true;
  }
  return false;
}

// True once something listens on TCP port within ms: nothing tells another
// process that a port was opened, so the table is read every 20 ms.
bool wait_listening(int port, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (is_listening(port)) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Between a stand-in server and the client: forwards both ways, counting
// the bytes from server to client, and when armed kills the server once
// the client has had exactly cut_at of them (0 more than it had when armed:
// as soon as the next request reaches the server), closing the link.
struct Proxy {
  int listen_fd = -1, port = 0;
  int client_port = 0;
  pid_t server = -1;
  std::atomic<long> sc{0}, cs{0};     // bytes forwarded each way
  std::atomic<long> cut_at{-1};
  std::thread t;

  Proxy() {
    listen_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_fd, (sockaddr *)&a, sizeof a);
    listen(listen_fd, 1);
    socklen_t len = sizeof a;
    getsockname(listen_fd, (sockaddr *)&a, &len);
    port = ntohs(a.sin_port);
  }
  ~Proxy() {
    if (t.joinable()) t.join();
    close(listen_fd);
  }
  void start(int to_port, int timeout_ms) {
    client_port = to_port;
    t = std::thread([this, timeout_ms] { run(timeout_ms); });
  }
  void run(int timeout_ms) {
    pollfd p{listen_fd, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return finish(-1, -1);
    int s = accept(listen_fd, nullptr, nullptr);
    if (!wait_listening(client_port, timeout_ms)) return finish(s, -1);
    int c = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((uint16_t)client_port);
    if (connect(c, (sockaddr *)&a, sizeof a) != 0) return finish(s, c);
    std::vector<char> buf(1 << 16);
    for (;;) {
      pollfd f[2] = {{s, POLLIN, 0}, {c, POLLIN, 0}};
      if (poll(f, 2, -1) < 0) break;
      if (f[1].revents) {
        ssize_t n = read(c, buf.data(), buf.size());
        if (n <= 0) break;
        if (write(s, buf.data(), (size_t)n) != n) break;
        cs += n;
        if (cut_at >= 0 && sc >= cut_at) return kill_server(s, c);
      }
      if (f[0].revents) {
        ssize_t n = read(s, buf.data(), buf.size());
        if (n <= 0) break;
        long room = cut_at >= 0 ? cut_at - sc : n;
        ssize_t give = std::min<ssize_t>(n, std::max(0L, room));
        if (give > 0 && write(c, buf.data(), (size_t)give) != give) break;
        sc += give;
        if (cut_at >= 0 && sc >= cut_at) return kill_server(s, c);
      }
    }
    finish(s, c);
  }
  void kill_server(int s, int c) {
    if (server > 0) kill(server, SIGKILL);
    finish(s, c);
  }
  void finish(int s, int c) {
    if (s >= 0) close(s);
    if (c >= 0) close(c);
  }
};

// The exchange the deaths are cut into: the server started by hand through
// the proxy, the model read, an isosurface, a clip and a trace made, values
// asked.
std::vector<std::string> exchange_lines() {
  std::vector<std::string> l = read_lines();
  for (const char *x :
       {"variables: activate temperature", "part: select_all", "isos: begin",
        "isos: variable temperature", "isos: value 6.5", "isos: create", "part: select_begin", " 1",
        "part: select_end", "clip: begin", "clip: tool plane", "clip: plane 1 0 0 1",
        "clip: plane 2 2 0 1", "clip: plane 3 2 2 1", "clip: plane_extents infinite",
        "clip: domain in_out", "clip: create", "part: select_all", "part: modify_begin",
        "part: colorby_palette temperature", "part: modify_end", "variables: activate velocity",
        "part: select_begin", " 1", "part: select_end", "ptrace: begin", "ptrace: variable velocity",
        "ptrace: elt_point 0.5 0.5 0.5", "ptrace: create"})
    l.push_back(x);
  return l;
}

const std::vector<std::string> Manual_connect = {"connect: default", "connect: type manual",
                                                 "connect: backend"};

struct Cut {
  size_t line;   // the line of exchange_lines() whose exchange is cut
  long at;       // server-to-client bytes the client gets in all
  std::string what;
};

// One run: a client whose server goes through a proxy, the exchange's lines
// up to the cut one, the server killed at the cut. "ok" or the failure;
// with cut null (the clean run), fills the cut points of every line.
std::string death_run(const std::string &display, const Options &o, const Cut *cut,
                      std::vector<Cut> *points) {
  Client c(display, o, {"-timeout", "5"});
  if (!c.up) return "setup: the client did not start: " + first_line(c.tail());
  std::string why;
  if (!c.setup(Manual_connect, &why)) return "setup: " + why;
  Proxy px;
  // The server started by hand, to connect back through the proxy; the
  // proxy kills it at the cut.
  qtest::ChildStreams nul;
  for (auto &path : nul.path) path = "/dev/null";
  const pid_t server = qtest::spawn_child(
      {qtest::server_bin(), "-c", "127.0.0.1", "-ports", std::to_string(px.port)}, qtest::RunOptions{}, nul);
  if (server < 0) return std::string("setup: the server did not start: ") + strerror(errno);
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } reaper{server};
  px.server = server;
  px.start(c.server_port, c.line_ms);
  std::string a = c.send_setup("connect: connect");
  if (a != "ok") return "setup: connect answered " + a + ": " + first_line(c.tail());
  std::vector<std::string> lines = exchange_lines();
  for (size_t i = 0; i < lines.size(); i++) {
    long cs0 = px.cs, sc0 = px.sc;
    bool cutting = cut && cut->line == i;
    if (cutting) px.cut_at = cut->at;
    // Lines before the cut are the run's setup; the cut one and those after
    // it have the run's limit.
    std::string answer = cutting ? c.send(lines[i]) : c.send_setup(lines[i]);
    if (cutting) {
      // The server was killed at the cut: the line's exchange failed, and
      // so does the line.
      if (answer == "ok") return "success: '" + lines[i] + "' answered ok though its server died";
      if (answer != "ERROR") {
        std::string silent = c.why_silent();
        if (!silent.empty()) return silent + " after the cut";
      }
      // The client goes on: it answers, and a line needing the server is
      // answered (refused) too.
      for (const char *after : {"command: delay 0", "isos: create", "data: read", "command: delay 0"}) {
        std::string got = c.send(after);
        if (got != "ok" && got != "ERROR") {
          std::string silent = c.why_silent();
          if (!silent.empty()) return silent + " at '" + after + "' after the cut";
        }
      }
      // The case is offline: a line that needs its server fails.
      std::string got = c.send("variables: activate velocity");
      if (got == "ok") return "success: 'variables: activate velocity' answered ok with its case offline";
      if (got != "ERROR") {
        std::string silent = c.why_silent();
        if (!silent.empty()) return silent + " at 'variables: activate velocity' after the cut";
      }
      break;
    }
    if (answer != "ok") {
      // Every line of the exchange is answered "ok" while the server lives.
      std::string silent = answer == "ERROR" ? "" : c.why_silent();
      return (silent.empty() || silent == "hang" ? "setup: '" : silent + ": '") + lines[i] + "' answered " + answer +
             " before the cut";
    }
    if (points && px.cs > cs0) {
      // Cut points of this line, the same on every run: no reply byte (the
      // request reached a server that dies), the first bytes one by one
      // (the length words), then twelve places spread over the reply and
      // its last four bytes.
      std::vector<long> at = {sc0};
      const long len = px.sc - sc0;
      for (long k = 1; k <= 8 && k < len; k++) at.push_back(sc0 + k);
      for (long k = 1; k < 12; k++) at.push_back(sc0 + len * k / 12);
      for (long k = 1; k <= 4 && k < len; k++) at.push_back(sc0 + len - k);
      std::sort(at.begin(), at.end());
      at.erase(std::unique(at.begin(), at.end()), at.end());
      for (long k : at)
        if (k >= sc0 && k < px.sc)
          points->push_back({i, k, "'" + lines[i] + "' after " + std::to_string(k - sc0) + " of " +
                                       std::to_string(px.sc - sc0) + " reply bytes"});
    }
  }
  std::string end = c.finish();
  if (end != "ok") return end + ": " + first_line(sanitizer_report(c.tail()));
  return "ok";
}

// ---- hostile sequences ----------------------------------------------------------------------

// A few lines that are harmless alone and hostile together, each sequence
// in a client of its own with a model read: every line must be answered as
// given ("" either answer), the client must stay up and end cleanly.
struct Sequence_line {
  std::string line;
  const char *answer;  // "ok", "ERROR" or "" either
};
struct Sequence {
  const char *name;
  std::vector<std::string> model;  // the lines that read the model and build its parts
  std::vector<Sequence_line> lines;
};

std::vector<std::string> moving_lines() {
  return {"data: format case", "data: path " + qtest::test_data() + "/vtk/moving",
          "data: geometry moving_0000.vtk", "data: read", "data_partbuild: begin",
          "data_partbuild: select_all", "data_partbuild: create", "data_partbuild: end"};
}

// dir holds the files the sequences write and play.
std::vector<Sequence> sequences(const std::string &dir) {
  qtest::write_file(dir + "/refused.cmd", "VERSION 7.1\ncommand: delay 0\nnosuch: thing\n"
                                          "shell: touch " + dir + "/ran-on\n");
  qtest::write_file(dir + "/outer.cmd", "VERSION 7.1\nplay: " + dir + "/refused.cmd\n"
                                        "shell: touch " + dir + "/ran-on-outer\n");
  qtest::write_file(dir + "/refused.ctx",
                    "VERSION 7.1\n# Quivane context file version 1.0\nview_transf: rotate 10 0 0\n"
                    "part: nosuch_keyword 1\nshell: touch " + dir + "/ran-on-context\n"
                    "# Part grouping commands.\n");
  const std::string image = "file: image_file " + dir + "/img";
  std::vector<Sequence_line> flipbook = {
      {"anim_flipbook: load_type transient_data", "ok"}, {"anim_flipbook: specify_time_as step", "ok"},
      {"anim_flipbook: begin_time_step 0", "ok"},        {"anim_flipbook: end_time_step 3", "ok"},
      {"anim_flipbook: step_by 1", "ok"},                {"anim_flipbook: load", "ok"},
      {"file: image_to_file ON", "ok"},                  {"file: image_format avi", "ok"},
      {"anim_flipbook: save_win_type user_defined", "ok"}};
  for (const char *size : {"100000 100000", "65536 16384", "2147483647 2147483647"}) {
    flipbook.push_back({std::string("anim_flipbook: save_win_size ") + size, ""});
    flipbook.push_back({"anim_flipbook: save_images " + dir + "/movie", ""});
  }
  flipbook.push_back({"anim_flipbook: save_win_size 0 -5", "ok"});
  flipbook.push_back({"anim_flipbook: save_images " + dir + "/movie", "ERROR"});
  return {
      {"a user-defined image window of no pixels", read_lines(),
       {{"file: image_to_file ON", "ok"}, {image, "ok"}, {"file: image_format jpeg", "ok"},
        {"file: image_window_size user_defined", "ok"},
        // A size below 1 is refused where it is given; the window's size,
        // not set, stays and is saved.
        {"file: image_window_xy -2147483648 -2147483648", "ERROR"}, {"file: save_image", "ok"},
        {"file: image_window_xy 0 0", "ERROR"}, {"file: save_image", "ok"},
        {"file: image_window_xy 640 -1", "ERROR"}, {"file: save_image", "ok"},
        {"file: image_to_file OFF", "ok"}, {"file: image_to_printer ON", "ok"},
        {"file: image_printer_command true", "ok"},
        {"file: image_window_xy -2147483648 -2147483648", "ERROR"}, {"file: save_image", "ok"},
        {"file: image_window_xy 64 48", "ok"}, {"file: save_image", "ok"}}},
      {"a flipbook movie of a huge user-defined window", moving_lines(), flipbook},
      // Nobody continues a played file for a driver: the line fails there.
      {"a played file with a refused line", read_lines(),
       {{"play: " + dir + "/refused.cmd", "ERROR"}, {"play: " + dir + "/outer.cmd", "ERROR"},
        {"file: restore_context " + dir + "/refused.ctx", "ERROR"}, {"command: delay 0", "ok"}}},
      // A whole context saved while keyframing is on holds a view restore
      // that keyframing refuses: restored so, the line fails, and not after.
      {"a context saved while keyframing is on", read_lines(),
       {{"anim_keyframe: keyframing ON", "ok"}, {"anim_keyframe: create_keyframe", "ok"},
        {"file: save_context " + dir + "/keyframing.ctx", "ok"},
        {"file: restore_context " + dir + "/keyframing.ctx", "ERROR"},
        {"anim_keyframe: keyframing OFF", "ok"},
        {"file: restore_context " + dir + "/keyframing.ctx", "ok"}}},
  };
}

// Runs the sequences; failures go to the tally.
void run_sequences(const std::string &display, const Options &o, Tally *t) {
  qtest::TempDir files("qfuzzseq");
  const std::vector<Sequence> all = sequences(files.path());
  for (const Sequence &q : all) {
    Client c(display, o, {"-c"});
    std::string why;
    if (!c.up || !c.setup(q.model, &why)) {
      t->fail("setup", std::string("sequence '") + q.name + "': " + why + " " + first_line(c.tail()));
      continue;
    }
    std::string failure;
    for (const Sequence_line &l : q.lines) {
      std::string a = c.send(l.line);
      if (a != "ok" && a != "ERROR") {
        std::string silent = c.why_silent();
        failure = (silent.empty() ? "link closed" : silent) + " at '" + l.line + "'";
        if (!silent.empty()) failure += " " + sanitizer_report(c.proc->err());
        break;
      }
      if (*l.answer && a != l.answer) {
        failure = "'" + l.line + "' answered " + a + ", not " + l.answer;
        break;
      }
    }
    for (const char *marker : {"/ran-on", "/ran-on-outer", "/ran-on-context"})
      if (failure.empty() && access((files.path() + marker).c_str(), F_OK) == 0)
        failure = std::string("a line after a refused one ran (") + marker + ")";
    if (failure.empty() && c.proc->running()) {
      std::string end = c.finish();
      if (end != "ok") failure = end + " at the end: " + first_line(c.tail());
    }
    if (failure.empty()) {
      t->count("sequence ok");
    } else {
      keep_finding(o, std::string("sequence-") + q.name + ".stderr", c.proc->err());
      t->fail("sequence", std::string("'") + q.name + "': " + failure);
    }
  }
}

}  // namespace

void fuzz_commands(const Options &o, Tally *t) {
  qtest::Xvfb x;
  if (!x.ok()) return t->fail("setup", "no X server");
  if (o.only < 0) run_sequences(x.display(), o, t);
  std::vector<std::string> lines = command_lines();
  long last = o.commands >= 0 ? std::min<long>(o.commands, (long)lines.size()) : (long)lines.size();
  fprintf(stderr, "[commands] %zu lines in all, %ld to run\n", lines.size(), last);
  qtest::TempDir files("qfuzzcmd");
  std::unique_ptr<Client> c;
  for (long i = 0; i < last; i++) {
    if (o.only >= 0 && i != o.only) continue;
    if (!c) {
      c = std::make_unique<Client>(x.display(), o, std::vector<std::string>{"-c"});
      std::string why;
      if (!c->up || !c->setup(read_lines(), &why)) {
        t->fail("setup", "client with the model: " + why + " " + first_line(c->tail()));
        return;
      }
    }
    const std::string &line = lines[(size_t)i];
    if (o.verbose) fprintf(stderr, "[commands] %ld %s\n", i, line.c_str());
    // Every part selected again now and then: lines acting on the selected
    // parts get some (a hostile line may have cleared the selection).
    if (i % 16 == 0 && c->send("part: select_all") != "ok") {
      std::string silent = c->why_silent();
      if (!silent.empty()) {
        t->fail(silent, "'part: select_all' before line " + std::to_string(i));
        c.reset();
        continue;
      }
    }
    std::string silent = c->outcome(c->send(as_sent(line, files.path())), t, "ok");
    if (silent.empty()) continue;
    std::string report = sanitizer_report(c->proc->err());
    t->fail(silent, "line " + std::to_string(i) + " '" + line + "' " + report);
    keep_finding(o, "commands-" + std::to_string(i) + ".stderr", c->proc->err());
    c.reset();
  }
  if (c) {
    std::string end = c->finish();
    if (end != "ok") {
      keep_finding(o, "commands-end.stderr", c->proc->err());
      t->fail(end, "at the end of the command lines: " + first_line(c->tail()));
    }
  }
}

void fuzz_deaths(const Options &o, Tally *t) {
  qtest::Xvfb x;
  if (!x.ok()) return t->fail("setup", "no X server");
  std::vector<Cut> points;
  std::string clean = death_run(x.display(), o, nullptr, &points);
  if (clean != "ok") return t->fail("setup", "the clean run: " + clean);
  std::vector<Cut> runs = points;
  if (o.cuts >= 0 && (size_t)o.cuts < points.size()) {
    // Spread over the exchange.
    runs.clear();
    for (long k = 0; k < o.cuts; k++) runs.push_back(points[(size_t)k * points.size() / (size_t)o.cuts]);
  }
  fprintf(stderr, "[deaths] %zu cut points, %zu to run\n", points.size(), runs.size());
  for (size_t i = 0; i < runs.size(); i++) {
    if (o.only >= 0 && (long)i != o.only) continue;
    if (o.verbose) fprintf(stderr, "[deaths] %zu %s\n", i, runs[i].what.c_str());
    std::string r = death_run(x.display(), o, &runs[i], nullptr);
    // A run whose client or server did not come up before the cut (a
    // machine too busy) is done once more before it counts.
    if (r.rfind("setup: ", 0) == 0) r = death_run(x.display(), o, &runs[i], nullptr);
    if (r == "ok") {
      t->count("ok");
    } else {
      t->fail(first_line(r).substr(0, first_line(r).find(':')), "run " + std::to_string(i) + " (" + runs[i].what + "): " + r);
    }
  }
}

namespace {

// ---- damaged archives -----------------------------------------------------------------------

enum Damage { CUT25, CUT50, CUT90, LAST_BYTE, BIT, WORD_MAX, WORD_MINUS5, LINE_GONE, NUL_IN_LINE,
              RANDOM8, GARBAGE, DAMAGE_KINDS };
const char *const Damage_names[] = {"truncated at 25%", "truncated at 50%", "truncated at 90%",
                                    "last byte cut",    "one bit flipped",  "a word set to 2147483647",
                                    "a word set to -5", "a line deleted",   "a NUL in a line",
                                    "8 random bytes",   "garbage appended"};

// Positions of the number tokens of a text.
std::vector<std::pair<size_t, size_t>> numbers_in(const std::string &s) {
  std::vector<std::pair<size_t, size_t>> out;
  for (size_t i = 0; i < s.size();) {
    if (isdigit((unsigned char)s[i]) && (i == 0 || !isalnum((unsigned char)s[i - 1]))) {
      size_t b = i;
      while (i < s.size() && isdigit((unsigned char)s[i])) i++;
      out.push_back({b, i - b});
    } else {
      i++;
    }
  }
  return out;
}

std::string damaged(const std::string &in, Damage d, Rng &r) {
  std::string s = in;
  if (s.empty()) return s;
  size_t p = (size_t)r.pick((int)s.size());
  switch (d) {
    case CUT25: return s.substr(0, s.size() / 4);
    case CUT50: return s.substr(0, s.size() / 2);
    case CUT90: return s.substr(0, s.size() * 9 / 10);
    case LAST_BYTE: return s.substr(0, s.size() - 1);
    case BIT: s[p] ^= (char)(1 << r.pick(8)); return s;
    case WORD_MAX:
    case WORD_MINUS5: {
      // In a text file a number of it (the counts and sizes it gives); in a
      // binary one a 4-byte word, big-endian as archives store them, on a
      // word boundary or anywhere.
      const bool text = s.find('\0') == std::string::npos;
      auto n = numbers_in(s);
      if (text && !n.empty()) {
        auto k = n[(size_t)r.pick((int)n.size())];
        return s.replace(k.first, k.second, d == WORD_MAX ? "2147483647" : "-5");
      }
      uint32_t w = d == WORD_MAX ? 0x7fffffffu : 0xfffffffbu;
      if (r.pick(2)) p &= ~(size_t)3;
      for (int i = 0; i < 4 && p + i < s.size(); i++) s[p + i] = (char)(w >> (24 - 8 * i));
      return s;
    }
    case LINE_GONE: {
      size_t b = s.rfind('\n', p);
      b = b == std::string::npos ? 0 : b + 1;
      size_t e = s.find('\n', p);
      return s.erase(b, (e == std::string::npos ? s.size() : e + 1) - b);
    }
    case NUL_IN_LINE: s.insert(p, 1, '\0'); return s;
    case RANDOM8:
      for (int i = 0; i < 8 && p + i < s.size(); i++) s[p + i] = (char)r.next();
      return s;
    default: {
      std::string g;
      for (int i = 0; i < 64; i++) g += (char)r.next();
      return s + g;
    }
  }
}

struct Archive_files {
  std::vector<std::pair<std::string, std::string>> files;  // path, bytes as saved
};

// The files of a saved full backup: the information file, the client
// archive it names (relative to the information file's directory) and the
// server archive (relative to the server's directory, which it gives).
Archive_files archive_files(const std::string &info) {
  const std::string client_dir = info.substr(0, info.rfind('/'));
  Archive_files a;
  std::string text = qtest::read_file(info);
  a.files.push_back({info, text});
  size_t cl = text.find("\nclient ");
  if (cl != std::string::npos) {
    cl += 8;
    std::string f = text.substr(cl, text.find('\n', cl) - cl);
    if (!f.empty() && f[0] != '/') f = client_dir + "/" + f;
    a.files.push_back({f, qtest::read_file(f)});
  }
  size_t at = text.find(".serverbkup");
  const std::string dir_key = "case_connect_directory ";
  size_t d = text.find(dir_key);
  if (at != std::string::npos) {
    size_t from = text.find_last_of(" \n", at) + 1;
    std::string f = text.substr(from, at + 11 - from);
    if (f[0] != '/' && d != std::string::npos) {
      d += dir_key.size();
      f = text.substr(d, text.find('\n', d) - d) + "/" + f;
    }
    a.files.push_back({f, qtest::read_file(f)});
  }
  return a;
}

// The archive as it is now restored into a fresh client (its own HOME,
// directory and servers, nothing read): "ok" when it answered and ended
// well, else the failure.
std::string restore_fresh(const std::string &display, const Options &o, const std::string &info) {
  Client c(display, o, {"-c"});
  if (!c.up) return "client did not start: " + first_line(c.tail());
  std::string a = c.send("file: restore_full_backup " + info);
  if ((a == "ok" || a == "ERROR") && c.send("command: delay 0") != "ok") a = "<fail>";
  if (a != "ok" && a != "ERROR") {
    std::string silent = c.why_silent();
    if (!silent.empty()) {
      keep_finding(o, "archive-fresh-" + std::to_string(c.proc->pid()) + ".stderr", c.proc->err());
      return silent + ": " + sanitizer_report(c.proc->err());
    }
  }
  std::string end = c.finish();
  return end == "ok" ? end : end + ": " + first_line(sanitizer_report(c.tail()));
}

}  // namespace

void fuzz_archive(const Options &o, Tally *t) {
  qtest::Xvfb x;
  if (!x.ok()) return t->fail("setup", "no X server");
  qtest::TempDir files("qfuzzarch");
  const std::string info = files.file("session.archive");
  std::unique_ptr<Client> c;
  Archive_files saved;
  // Every kind on every file, then three more rounds at drawn places.
  long total = (long)DAMAGE_KINDS * 3 * 4;
  if (o.archives >= 0) total = o.archives;
  for (long i = 0; i < total; i++) {
    if (o.only >= 0 && i != o.only) continue;
    if (!c) {
      c = std::make_unique<Client>(x.display(), o, std::vector<std::string>{"-c"});
      std::string why;
      std::vector<std::string> lines = read_lines();
      for (const char *l : {"variables: activate temperature", "part: select_all", "part: modify_begin",
                            "part: colorby_palette temperature", "part: modify_end",
                            "view_transf: rotate 35 -25 0"})
        lines.push_back(l);
      lines.push_back("file: save_full_backup " + info);
      if (!c->up || !c->setup(lines, &why)) return t->fail("setup", "saving the archive: " + why);
      saved = archive_files(info);
      if (saved.files.size() < 3) return t->fail("setup", "the archive's files are not all found");
    }
    // Each kind on each file in turn; past one round, kinds and files drawn.
    Rng r(o.seed * 104729u + (uint64_t)i);
    Damage d = (Damage)(i < DAMAGE_KINDS * 3 ? i % DAMAGE_KINDS : r.pick(DAMAGE_KINDS));
    size_t f = i < DAMAGE_KINDS * 3 ? (size_t)(i / DAMAGE_KINDS) : (size_t)r.pick(3);
    const auto &target = saved.files[f];
    std::string bad = damaged(target.second, d, r);
    qtest::write_file(target.first, bad);
    std::string what = "run " + std::to_string(i) + ": " + Damage_names[d] + " in " + target.first;
    std::string a = c->send("file: restore_full_backup " + info);
    // Answered, the client must go on answering.
    if ((a == "ok" || a == "ERROR") && c->send("command: delay 0") != "ok") a = "<fail>";
    // The first round is restored into a fresh client too.
    if (i < DAMAGE_KINDS * 3) {
      std::string fresh = restore_fresh(x.display(), o, info);
      if (fresh != "ok") {
        keep_finding(o, "archive-" + std::to_string(i) + "-fresh-" + target.first.substr(target.first.rfind('/') + 1), bad);
        t->fail(first_line(fresh).substr(0, first_line(fresh).find(':')), what + " (a fresh client): " + fresh);
      }
    }
    qtest::write_file(target.first, target.second);
    if (o.verbose) fprintf(stderr, "[archive] %s: %s\n", what.c_str(), a.c_str());
    std::string silent = c->outcome(a, t, "restored");
    if (silent.empty()) continue;
    keep_finding(o, "archive-" + std::to_string(i) + "-" + target.first.substr(target.first.rfind('/') + 1), bad);
    keep_finding(o, "archive-" + std::to_string(i) + ".stderr", c->proc->err());
    t->fail(silent, what + " " + sanitizer_report(c->proc->err()));
    c.reset();
  }
  if (c) {
    std::string end = c->finish();
    if (end != "ok") t->fail(end, "at the end of the archive runs: " + first_line(c->tail()));
  }
}

}  // namespace fuzz
