#include <gtest/gtest.h>

#include "harness.h"
#include "load_reading.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace qtest {

std::string client_bin() { return QUIVANE7_BIN; }
std::string server_bin() { return QUIVANE7_SERVER_BIN; }
std::string source_home() { return QUIVANE7_SOURCE_HOME; }
std::string test_data() { return QUIVANE7_TEST_DATA; }

namespace {
// TMPDIR as the program started, read before any test runs.
const char *const Start_tmpdir_env = getenv("TMPDIR");
const std::string Start_tmpdir = Start_tmpdir_env ? Start_tmpdir_env : "";
const bool Start_had_tmpdir = Start_tmpdir_env != nullptr;
}  // namespace

void restore_tmpdir() {
  if (Start_had_tmpdir)
    setenv("TMPDIR", Start_tmpdir.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TempDir::TempDir(const std::string &tag) {
  const char *base = getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + tag + ".XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  // A test that made this directory the TMPDIR of its children must not
  // leave the tests after it a TMPDIR that no longer exists.
  const char *tmp = getenv("TMPDIR");
  if (tmp && (tmp == path_ || std::string(tmp).rfind(path_ + "/", 0) == 0)) restore_tmpdir();
  // Removed in process: a fork of a large test program costs more than the
  // removal, and some tests make hundreds of folders.  What it cannot
  // remove (a folder a test took the rights from) is left to rm.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  if (!ec && access(path_.c_str(), F_OK) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    execlp("rm", "rm", "-rf", path_.c_str(), (char *)nullptr);
    _exit(127);
  }
  if (pid > 0) waitpid(pid, nullptr, 0);
}

namespace {
// The X servers of this process that are up, for the report of one that
// ended under a test (a crash, a kill) instead of only the toolkit's
// "X connection ... broken".
std::mutex Live_servers_lock;
std::vector<Xvfb *> Live_servers;

void report_ended_servers_at_exit() {
  const std::string ends = x_server_ends();
  if (!ends.empty()) fputs(ends.c_str(), stderr);
}
}  // namespace

namespace {
// The time a process has had to itself since it was started: the CPU time
// it ran and the time it slept (on a file, a child, a lock), not the time it
// stood ready to run while other programs had the CPUs.  The kernel adds a
// wait to a process's count only once the process runs again, so the wait
// going on is told from its state: each reading takes the time since the
// reading before as slept when the process sleeps, and as the CPU time it
// had meanwhile when it is ready to run.  Where the kernel tells neither,
// all the time is its own.
class OwnTime {
 public:
  explicit OwnTime(pid_t pid) : pid_(pid), last_(std::chrono::steady_clock::now()) { read(&ran_); }
  long long own_ns() {
    const auto now = std::chrono::steady_clock::now();
    const long long passed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last_).count();
    long long ran = ran_;
    const int state = read(&ran);
    own_ += state == 'R' ? std::min(passed, std::max(0LL, ran - ran_)) : passed;
    ran_ = ran;
    last_ = now;
    return own_;
  }

 private:
  // The process's state letter ('R' running or ready to run, 'S' asleep,
  // ...; 0 unknown) and the CPU time it has had into *ran (left alone when
  // unknown).
  int read(long long *ran) const {
    const std::string proc = "/proc/" + std::to_string(pid_);
    std::ifstream sched(proc + "/schedstat");  // ns run, ns waited, slices
    long long r = 0;
    if (!(sched >> r)) return 0;
    std::ifstream stat(proc + "/stat");  // pid (comm) state ...
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(") ");
    if (close == std::string::npos || close + 2 >= line.size()) return 0;
    *ran = r;
    return line[close + 2];
  }
  pid_t pid_;
  std::chrono::steady_clock::time_point last_;
  long long ran_ = 0;
  long long own_ = 0;
};
}  // namespace

Xvfb::Xvfb(int width, int height) : Xvfb(width, height, "Xvfb", 20000) {}

Xvfb::Xvfb(int width, int height, const std::string &program, int limit_ms) {
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // What the server says goes to a file of its own: the last of it tells
  // why a server ended.
  const char *base = getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/xvfb.XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int log = mkstemp(name.data());
  if (log >= 0) log_ = name.data();
  int fds[2];
  if (pipe(fds) != 0) {
    if (log >= 0) close(log);
    start_report_ = std::string("No pipe for the X server's display: ") + strerror(errno) + "\n";
    fputs(start_report_.c_str(), stderr);
    return;
  }
  const pid_t test = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    // A test killed by its time-out runs no destructor: the X server goes
    // with it instead of loading the machine for the tests after it (the
    // clients on it end with their display).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != test) _exit(127);
    close(fds[0]);
    int out = log >= 0 ? log : open("/dev/null", O_RDWR);
    dup2(out, 1);
    dup2(out, 2);
    std::string fdarg = std::to_string(fds[1]);
    execlp(program.c_str(), program.c_str(), "-displayfd", fdarg.c_str(), "-screen", "0", screen.c_str(),
           "+extension", "GLX", "-nolisten", "tcp", "-noreset", (char *)nullptr);
    fprintf(stderr, "%s: %s\n", program.c_str(), strerror(errno));
    _exit(127);
  }
  if (log >= 0) close(log);
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    start_report_ = std::string("The X server could not be started: ") + strerror(errno) + "\n";
    fputs(start_report_.c_str(), stderr);
    return;
  }
  pid_ = pid;
  // The limit runs only while the server runs or sleeps: the time it waits
  // for a CPU is taken off.  The processes of a run share one scheduling
  // group (its session's), which gets no more of a CPU than one busy
  // program of another session: beside other sessions' loads a start waits
  // for a CPU many times longer than it runs, however low the load over the
  // cores, while its own time hardly grows; a server that hangs or spins
  // uses up its own time all the same.
  const long long limit_ns = (long long)patient_ms(limit_ms) * 1000000LL;
  const auto began = std::chrono::steady_clock::now();
  OwnTime server_time(pid);
  long long own_ns = 0;
  bool ended = false;
  std::string num;
  struct pollfd p = {fds[0], POLLIN, 0};
  while (own_ns < limit_ns) {
    if (poll(&p, 1, 200) > 0) {
      char c;
      ssize_t n = read(fds[0], &c, 1);
      if (n <= 0) ended = true;
      if (n <= 0 || c == '\n') break;
      num += c;
    }
    own_ns = server_time.own_ns();
  }
  const long long waited_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began).count() -
      server_time.own_ns();
  close(fds[0]);
  if (!num.empty() && !ended) display_ = ":" + num;
  if (display_.empty()) {
    // A server that closed the pipe is ending: how it ended says why.
    if (ended && wait_pid_gone(pid_, patient_ms(5000))) {
      start_report_ = end_report();
    } else {
      char took[200];
      if (ended)
        snprintf(took, sizeof took, "closed its display's pipe without a number");
      else
        snprintf(took, sizeof took,
                 "did not say its display within %.1f s of its own time (it waited %.1f s more for a CPU)",
                 limit_ns / 1e9, std::max(0LL, waited_ns) / 1e9);
      start_report_ = "The X server (process " + std::to_string(pid_) + ") " + took + what_it_said();
    }
    fputs(start_report_.c_str(), stderr);
  }
  static std::once_flag at_exit;
  std::call_once(at_exit, [] { atexit(report_ended_servers_at_exit); });
  std::lock_guard<std::mutex> hold(Live_servers_lock);
  Live_servers.push_back(this);
}

Xvfb::~Xvfb() {
  {
    std::lock_guard<std::mutex> hold(Live_servers_lock);
    Live_servers.erase(std::remove(Live_servers.begin(), Live_servers.end(), this), Live_servers.end());
  }
  if (pid_ > 0) end_child(pid_, SIGTERM, 10000);
  if (!log_.empty()) unlink(log_.c_str());
}

std::string Xvfb::what_it_said() const {
  std::string said;
  if (!log_.empty()) {
    std::ifstream in(log_, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    said = all.size() > 2000 ? all.substr(all.size() - 2000) : all;
  }
  return said.empty() ? ", saying nothing.\n" : "; the last it said:\n" + said + "\n";
}

std::string Xvfb::end_report() const {
  if (pid_ <= 0) return "";
  siginfo_t info;
  memset(&info, 0, sizeof info);
  // WNOWAIT: the server is still reaped by its owner.
  if (waitid(P_PID, (id_t)pid_, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid_) return "";
  std::string how;
  if (info.si_code == CLD_EXITED)
    how = "exited with status " + std::to_string(info.si_status);
  else
    how = "was ended by signal " + std::to_string(info.si_status) + " (" + strsignal(info.si_status) +
          (info.si_code == CLD_DUMPED ? ", core dumped)" : ")");
  return "The X server " + (display_.empty() ? "" : display_ + " ") + "(process " + std::to_string(pid_) + ") " +
         how + what_it_said();
}

std::string x_server_ends() {
  std::lock_guard<std::mutex> hold(Live_servers_lock);
  std::string out;
  for (const Xvfb *x : Live_servers) out += x->end_report();
  return out;
}

static int decode_status(int st) {
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
  return -1;
}

// Polls a pidfd of pid for events until one comes or ms have passed:
// POLLIN comes when the process ends, POLLHUP (always reported) once its
// parent has reaped it.  True when it came; true as well when there is no
// such process any more.
static bool pidfd_event(pid_t pid, short events, int ms) {
  int pfd = (int)syscall(SYS_pidfd_open, pid, 0);
  if (pfd < 0) return errno == ESRCH;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  struct pollfd p = {pfd, events, 0};
  bool came = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    int n = poll(&p, 1, (int)std::max<long long>(left, 0));
    if (n > 0) came = true;
    if (n > 0 || left <= 0 || (n < 0 && errno != EINTR)) break;
  }
  close(pfd);
  return came;
}

bool wait_pid_gone(pid_t pid, int ms) {
  // A pidfd becomes readable when the process ends: the wait sleeps in poll
  // until then or the deadline.
  return pidfd_event(pid, POLLIN, ms);
}

bool wait_pid_reaped(pid_t pid, int ms) {
  // Asked for no event, poll still reports the hang-up the kernel signals
  // when the ended process is released by its parent's wait.
  return pidfd_event(pid, 0, ms) && kill(pid, 0) != 0;
}

bool wait_child(pid_t pid, int ms, int *status) {
  int st = 0;
  pid_t r = waitpid(pid, &st, WNOHANG);
  if (r == 0 && wait_pid_gone(pid, ms)) r = waitpid(pid, &st, 0);
  if (r != pid) return false;
  if (status) *status = decode_status(st);
  return true;
}

int end_child(pid_t pid, int signo, int grace_ms) {
  int status = -1;
  kill(pid, signo);
  if (wait_child(pid, grace_ms, &status)) return status;
  kill(pid, SIGKILL);
  int st = 0;
  if (waitpid(pid, &st, 0) == pid) status = decode_status(st);
  return status;
}

bool reserve_tcp_port(int port) {
  // An abstract Unix socket named after the port: machine-wide, as ports
  // are, and let go by the kernel when its process ends, however it ends.
  static std::mutex held_lock;
  static std::vector<int> held;  // the newest last
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  struct sockaddr_un a;
  memset(&a, 0, sizeof a);
  a.sun_family = AF_UNIX;
  const int n = snprintf(a.sun_path + 1, sizeof a.sun_path - 1, "quivane-test-port-%d", port);
  if (bind(fd, (struct sockaddr *)&a, (socklen_t)(offsetof(struct sockaddr_un, sun_path) + 1 + n)) != 0) {
    close(fd);
    return false;
  }
  std::lock_guard<std::mutex> hold(held_lock);
  // A port is bound by the program it was picked for within a few picks of
  // the process; the oldest reservations are let go.
  if (held.size() >= 64) {
    close(held.front());
    held.erase(held.begin());
  }
  held.push_back(fd);
  return true;
}

int free_tcp_port() {
  // The kernel's pick is free now, but a test beside this one may be handed
  // the same port before the program started here binds it (seconds on a
  // loaded machine): one test's driver then spoke to the other's client.
  // A pick another test process holds is passed over.
  for (int tries = 0; tries < 1000; tries++) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    struct sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = 0;
    int port = -1;
    if (bind(fd, (struct sockaddr *)&a, sizeof a) == 0) {
      socklen_t len = sizeof a;
      if (getsockname(fd, (struct sockaddr *)&a, &len) == 0) port = ntohs(a.sin_port);
    }
    close(fd);
    if (port < 0) return -1;
    if (reserve_tcp_port(port)) return port;
  }
  return -1;
}

pid_t spawn_child(const std::vector<std::string> &argv, const RunOptions &opts, const ChildStreams &streams) {
  // posix_spawn, not fork: a fork copies the page tables of the whole test
  // program (a client in it with its drawing threads, its pictures) only
  // for the exec to throw them away, and a test starts programs by the
  // hundred (each key and click of the pointer tool is one).
  std::vector<std::string> env_text;
  for (char **e = environ; *e; e++) {
    const std::string kv = *e;
    const std::string name = kv.substr(0, kv.find('='));
    if (opts.env.count(name) ||
        std::find(opts.unset_env.begin(), opts.unset_env.end(), name) != opts.unset_env.end())
      continue;
    env_text.push_back(kv);
  }
  for (const auto &kv : opts.env) env_text.push_back(kv.first + "=" + kv.second);
  std::vector<char *> envp;
  for (auto &kv : env_text) envp.push_back(kv.data());
  envp.push_back(nullptr);
  std::vector<char *> args;
  for (const auto &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t acts;
  posix_spawn_file_actions_init(&acts);
  if (!opts.cwd.empty()) posix_spawn_file_actions_addchdir_np(&acts, opts.cwd.c_str());
  for (int i = 0; i < 3; i++) {
    if (streams.fd[i] >= 0) {
      posix_spawn_file_actions_adddup2(&acts, streams.fd[i], i);
    } else if (!streams.path[i].empty()) {
      posix_spawn_file_actions_addopen(&acts, i, streams.path[i].c_str(),
                                       i == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
  }
  // The descriptors put in place are closed in the child under their own
  // numbers (each stream's copy stays).
  for (int i = 0; i < 3; i++) {
    const int fd = streams.fd[i];
    bool again = fd <= 2;
    for (int j = 0; j < i; j++) again = again || streams.fd[j] == fd;
    if (fd >= 0 && !again) posix_spawn_file_actions_addclose(&acts, fd);
  }
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0], &acts, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&acts);
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  return pid;
}

RunResult run_program(const std::vector<std::string> &argv, const RunOptions &opts) {
  RunResult r;
  int outp[2], errp[2], inp[2];
  if (pipe(outp) || pipe(errp) || pipe(inp)) return r;
  // The parent's ends do not go to the child (nor to a child another
  // thread starts meanwhile): a writer left open there would keep a read
  // here from ever seeing the end.
  for (int fd : {inp[1], outp[0], errp[0]}) fcntl(fd, F_SETFD, FD_CLOEXEC);
  ChildStreams streams;
  streams.fd[0] = inp[0];
  streams.fd[1] = outp[1];
  streams.fd[2] = errp[1];
  const pid_t pid = spawn_child(argv, opts, streams);
  const int spawn_errno = errno;
  close(inp[0]);
  close(outp[1]);
  close(errp[1]);
  if (pid < 0) {
    close(inp[1]);
    close(outp[0]);
    close(errp[0]);
    // As a shell says it: the program (or its folder) could not be run.
    r.status = 127;
    r.err = argv[0] + ": " + strerror(spawn_errno) + "\n";
    return r;
  }
  signal(SIGPIPE, SIG_IGN);
  if (!opts.stdin_text.empty()) {
    ssize_t ignored = write(inp[1], opts.stdin_text.data(), opts.stdin_text.size());
    (void)ignored;
  }
  close(inp[1]);

  // The limit ends a program that hangs; a loaded machine and a sanitized
  // build, whose programs run about three times slower, get longer.
  auto deadline = std::chrono::steady_clock::now() + opts.timeout * patience() * slowdown();
  struct pollfd fds[2] = {{outp[0], POLLIN, 0}, {errp[0], POLLIN, 0}};
  int open_count = 2;
  static thread_local char buf[1 << 16];  // a picture piped out comes in large reads
  while (open_count > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      r.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    int n = poll(fds, 2, (int)std::min<long long>(left.count(), 500));
    if (n < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; i++) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        open_count--;
      } else {
        (i == 0 ? r.out : r.err).append(buf, (size_t)got);
      }
    }
  }
  for (auto &f : fds)
    if (f.fd >= 0) close(f.fd);
  int st = 0;
  if (waitpid(pid, &st, 0) == pid) {
    if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
    else if (WIFSIGNALED(st)) r.status = 128 + WTERMSIG(st);
  }
  return r;
}

std::string read_file(const std::string &path) {
  // Read in one piece when the size is known (a capture is megabytes), in
  // blocks to its end otherwise (a pipe, a file still growing).
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) text.reserve((size_t)st.st_size);
  char block[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(block, (size_t)got);
  }
  close(fd);
  return text;
}

void write_file(const std::string &path, const std::string &text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

bool in_order(const std::string &hay, const std::vector<std::string> &texts) {
  size_t at = 0;
  for (const std::string &t : texts) {
    at = hay.find(t, at);
    if (at == std::string::npos) return false;
    at += t.size();
  }
  return true;
}

int count_of(const std::string &hay, const std::string &needle) {
  if (needle.empty()) return 0;
  int n = 0;
  for (size_t pos = hay.find(needle); pos != std::string::npos; pos = hay.find(needle, pos + needle.size()))
    n++;
  return n;
}

bool test_ran_alone() {
  testing::UnitTest *u = testing::UnitTest::GetInstance();
  const testing::TestInfo *t = u->current_test_info();
  if (!t || u->test_to_run_count() == 1) return false;
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    ADD_FAILURE() << "this test needs a process of its own and the program cannot be found";
    return true;
  }
  self[n] = '\0';
  RunOptions o;
  o.timeout = std::chrono::milliseconds(300000);
  std::string filter = std::string("--gtest_filter=") + t->test_suite_name() + "." + t->name();
  // A sharded run's split would leave the lone test out of the new
  // process (its one test sits in shard 0): the new process runs whole.
  // This process read the split when its run began and needs it no more.
  unsetenv("GTEST_TOTAL_SHARDS");
  unsetenv("GTEST_SHARD_INDEX");
  RunResult r = run_program({self, filter}, o);
  EXPECT_NE(r.out.find(std::string("[ RUN      ] ") + t->test_suite_name() + "." + t->name()),
            std::string::npos)
      << "the test alone in a new process did not run:\n" << r.out;
  EXPECT_EQ(r.status, 0) << "the test alone in a new process:\n" << r.out << r.err;
  return true;
}

std::string unfolded(const std::string &text) {
  std::string s = text;
  for (size_t k = 0; k + 1 < s.size(); k++)
    if (s[k] == '\n') s[k] = ' ';
  return s;
}

double load_of(const std::string &loadavg) {
  double average = 0;
  long runnable = 0, tasks = 0;
  const int got = sscanf(loadavg.c_str(), "%lf %*f %*f %ld/%ld", &average, &runnable, &tasks);
  if (got < 1 || !(average >= 0)) return 0;
  return got == 3 ? std::max(average, (double)(runnable - 1)) : average;
}

int cpus_allowed(const cpu_set_t &affinity, const std::string &cpu_max) {
  int cpus = std::max(1, CPU_COUNT(&affinity));
  long long quota = 0, period = 0;
  char end = 0;
  if (sscanf(cpu_max.c_str(), "%lld %lld %c", &quota, &period, &end) == 2 && quota > 0 && period > 0)
    cpus = (int)std::min<long long>(cpus, (quota + period - 1) / period);
  return cpus;
}

int load_factor(double load, int cpus) {
  if (!(load >= 0) || cpus < 1) return 1;
  return (int)std::clamp(std::floor(std::floor(std::min(load, 1e6)) / cpus), 1.0, 99.0);
}

namespace {

// The text of this process's cgroup's cpu.max (the unified hierarchy), ""
// when it has none; root as for load_over_cores.
std::string own_cpu_max(const std::string &root) {
  std::istringstream lines(read_file(root + "/proc/self/cgroup"));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("0::", 0) == 0) return read_file(root + "/sys/fs/cgroup" + line.substr(3) + "/cpu.max");
  return "";
}

// The load now and the CPUs this process may use.
void own_load_and_cpus(const std::string &root, double *load, int *cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) == 0) {
    const long online = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    for (long k = 0; k < online && k < CPU_SETSIZE; k++) CPU_SET(k, &set);
  }
  *cpus = cpus_allowed(set, own_cpu_max(root));
  *load = load_of(read_file(root + "/proc/loadavg"));
}

}  // namespace

double load_over_cores(const std::string &root) {
  double load;
  int cpus;
  own_load_and_cpus(root, &load, &cpus);
  return std::max(1.0, load / cpus);
}

double load_over_cores() { return load_over_cores(""); }

int patience() {
  // The run's factor is a floor: a load that begins after the run started
  // raises the factor of the waits that begin after it. The load is read
  // again at most once a second.
  static const int floor = [] {
    if (const char *env = getenv("QTEST_PATIENCE")) {
      char *end = nullptr;
      long v = strtol(env, &end, 10);
      if (end != env && *end == '\0' && v >= 1 && v <= 100) return (int)v;
    }
    return 1;
  }();
  static std::mutex mutex;
  static std::chrono::steady_clock::time_point read_at;
  static int now_factor = 1;
  std::lock_guard<std::mutex> lock(mutex);
  const auto now = std::chrono::steady_clock::now();
  if (read_at == std::chrono::steady_clock::time_point{} || now - read_at >= std::chrono::seconds(1)) {
    double load;
    int cpus;
    own_load_and_cpus("", &load, &cpus);
    now_factor = load_factor(load, cpus);
    read_at = now;
  }
  return std::max(floor, now_factor);
}

int slowdown() { return under_address_sanitizer() ? 3 : 1; }

int patient_ms(int ms) {
  const long long scaled = (long long)ms * patience();
  return scaled > INT_MAX ? INT_MAX : (int)scaled;
}

int server_start_wait_s() {
  const long long s = 20LL * patience() * slowdown();
  return s > 3600 ? 3600 : (int)s;
}

bool wait_timed_out(int timeout_ms) {
  if (!getenv("QTEST_TRACE_WAITS")) return false;
  const testing::TestInfo *t = testing::UnitTest::GetInstance()->current_test_info();
  fprintf(stderr, "[wait] %s.%s: %d ms ran out\n", t ? t->test_suite_name() : "-",
          t ? t->name() : "-", timeout_ms);
  return false;
}

bool wait_for_files(const std::vector<std::string> &dirs, const std::function<bool()> &pred,
                    int timeout_ms) {
  timeout_ms = patient_ms(timeout_ms);
  int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) {
    ADD_FAILURE() << "inotify: " << strerror(errno);
    return pred();
  }
  // Watched before the first look, so that no change after it is missed.
  for (const std::string &d : dirs)
    if (inotify_add_watch(fd, d.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0)
      ADD_FAILURE() << "inotify cannot watch " << d << ": " << strerror(errno);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool held = pred();
  while (!held) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, (int)left) > 0) {
      char events[4096];
      while (read(fd, events, sizeof events) > 0) {
      }
    }
    held = pred();
  }
  close(fd);
  return held;
}

bool under_address_sanitizer() { return dlsym(RTLD_DEFAULT, "__asan_init") != nullptr; }

namespace {

// A sanitizer's report written while a test captures standard error
// (GoogleTest points descriptor 2 at a file) went into the capture, and the
// program aborted before the capture was read: the run showed an abort
// without a word.  The report is also written to the standard error the
// program began with whenever descriptor 2 is another file then.
int First_stderr = -1;

void report_to_first_stderr(const char *report) {
  struct stat now, first;
  if (First_stderr < 0 || fstat(First_stderr, &first) != 0) return;
  if (fstat(2, &now) == 0 && now.st_dev == first.st_dev && now.st_ino == first.st_ino) return;
  for (size_t n = strlen(report); n > 0;) {
    const ssize_t w = write(First_stderr, report, n);
    if (w <= 0) return;
    report += w;
    n -= (size_t)w;
  }
}

const bool Reports_kept = [] {
  using Setter = void (*)(void (*)(const char *));
  auto set = reinterpret_cast<Setter>(dlsym(RTLD_DEFAULT, "__asan_set_error_report_callback"));
  if (!set) return false;
  First_stderr = fcntl(2, F_DUPFD_CLOEXEC, 3);
  set(report_to_first_stderr);
  return true;
}();

}  // namespace

}  // namespace qtest
