// Test harness shared by the unit and end-to-end tests: temporary directories,
// a private Xvfb, free TCP ports, and running a program with a captured
// stdout/stderr, exit status and a private HOME.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qtest {

// Paths of the programs and the installation directory under test.
std::string client_bin();
std::string server_bin();
std::string source_home();
std::string test_data();

// TMPDIR put back as the test program found it at its start (unset when
// it had none): a test that pointed TMPDIR at a directory of its own gives
// the tests after it the run's own.
void restore_tmpdir();

// A directory made with mkdtemp, removed with its contents on destruction.
class TempDir {
 public:
  explicit TempDir(const std::string &tag = "qtest");
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &path() const { return path_; }
  std::string file(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A private Xvfb on a display it chose itself (-displayfd), with one screen
// of the given size (1280 x 1024 unless told otherwise); stopped on
// destruction.  The server is given 20 s (times the patience) to say its
// display, counting only the time it was not kept waiting for a CPU: on a
// crowded machine a start waits for the CPU many times longer than it runs,
// and such a server is slow, not hung.
class Xvfb {
 public:
  explicit Xvfb(int width = 1280, int height = 1024);
  // The same with program (a stand-in taking Xvfb's arguments) in the
  // server's place and limit_ms in place of the 20 s.
  Xvfb(int width, int height, const std::string &program, int limit_ms);
  ~Xvfb();
  Xvfb(const Xvfb &) = delete;
  Xvfb &operator=(const Xvfb &) = delete;
  bool ok() const { return pid_ > 0 && !display_.empty(); }
  const std::string &display() const { return display_; }
  pid_t pid() const { return pid_; }
  // "" once the server said its display; otherwise why it did not (it
  // ended first, or its own time ran past the limit) and the last of what
  // it said.  The constructor writes it to standard error too.
  const std::string &start_report() const { return start_report_; }
  // "" while the server runs; once it has ended (a crash, a kill), how it
  // ended (its status or signal) and the last of what it said.
  std::string end_report() const;

 private:
  // ", saying nothing." or "; the last it said:" and the end of its output.
  std::string what_it_said() const;
  pid_t pid_ = -1;
  std::string display_;
  std::string log_;  // the server's standard output and error; empty: none
  std::string start_report_;
};

// The end_report of every X server of this process that ended while it was
// still wanted, "" when none did.  A failed test prints it, and so does the
// process when it exits (the toolkit exits on a lost X connection).
std::string x_server_ends();

// A TCP port that nothing is bound to right now, reserved for this process
// against the picks of every other test process on the machine (until the
// process ends or has picked 64 more): a program a test starts binds it
// later, and a test beside it must not be handed the same port meanwhile.
int free_tcp_port();
// Reserves port for this process as free_tcp_port does; false when another
// process holds it (or the reservation could not be made).
bool reserve_tcp_port(int port);

// Waits up to ms for the child pid to end, woken by its end (not by
// polling): true with its exit status (or 128 + signal) in *status when it
// ended and was reaped, false when it was still running at the deadline.
bool wait_child(pid_t pid, int ms, int *status = nullptr);
// Waits up to ms for any process (a child or not) to end, woken by its end:
// true when it has ended (a child may still be a zombie to reap).
bool wait_pid_gone(pid_t pid, int ms);
// Waits up to ms for a process that is not this one's child to end and be
// reaped by its own parent, woken by the reaping: true when no such process
// is left (not even a zombie).
bool wait_pid_reaped(pid_t pid, int ms);
// Ends the child pid: signo first, then SIGKILL when it has not gone within
// grace_ms (a server that hangs in its own shutdown must not hang the
// test). Its exit status as wait_child gives it.
int end_child(pid_t pid, int signo, int grace_ms);

struct RunResult {
  int status = -1;       // exit status, or 128 + signal, or -1 when it could not run
  bool timed_out = false;
  std::string out;       // everything written on stdout
  std::string err;       // everything written on stderr
};

struct RunOptions {
  std::map<std::string, std::string> env;  // variables set in the child
  std::vector<std::string> unset_env;      // removed from the environment
  std::string cwd;                         // working directory, empty = inherit
  std::string stdin_text;                  // written to the child's stdin, then closed
  std::chrono::milliseconds timeout{30000};
};

// Runs argv[0] (a path) with the arguments and options given; waits for it.
RunResult run_program(const std::vector<std::string> &argv, const RunOptions &opts = {});

// For a test that checks what a process shows the first time (a window or
// dialog built once per run): unless it is the only test this process runs,
// runs the current test alone in a new process of this program, adds a
// failure with that process's output unless it passed, and returns true:
// the caller then returns.  False when the test is to run here.
bool test_ran_alone();

// True when the program under test runs with AddressSanitizer's runtime
// (the sanitizer build); test sources themselves are compiled alike in both
// builds, so this is asked at run time.
bool under_address_sanitizer();

// An error box's text as one line: the box folds a long text by turning
// blanks into line breaks (after 75 characters), where a long file name
// (a long TMPDIR) puts them; the breaks inside the text are blanks again.
std::string unfolded(const std::string &text);

// How many times over the CPUs this process may use (load_reading.h) the
// machine is loaded now, at least 1 (a core free for each runnable task).
double load_over_cores();
// How many times longer than on a machine of its own a wait may take: the
// whole times load_over_cores() as the wait begins (read at most once a
// second), and at least the QTEST_PATIENCE of the environment (make check's
// CTest run sets it from the load it finds at its start).  Waits on events
// multiply their limits by it, so that a loaded machine does not run them
// out; a wait that is met ends at once whatever its limit.
int patience();
// How many times slower the programs under test run than the plain build's:
// 3 in the sanitizer build, else 1.  The limits that end a program that
// hangs multiply by it as well.
int slowdown();
// ms times patience().
int patient_ms(int ms);
// The seconds a client under test waits for a stand-in it starts to open
// its link (the client's Connect_timeout): 20 on a machine of its own, times
// the patience and the build's slowdown, as a loaded machine or the
// sanitizer build starts the stand-in that much later.
int server_start_wait_s();

// Returns false, the result of a wait that ran out; with QTEST_TRACE_WAITS
// set it first says so on standard error, naming the running test and the
// wait's limit: a test that spends its time in waits that run out shows up.
bool wait_timed_out(int timeout_ms);

// Waits until pred holds, checking it again each time a file is made,
// written or closed in one of dirs (inotify): a wait on what another
// process writes, such as a session record.  False when timeout_ms pass.
bool wait_for_files(const std::vector<std::string> &dirs, const std::function<bool()> &pred,
                    int timeout_ms);

// Starts argv[0] (a path) with the environment and working directory of
// opts, its standard input, output and error opened as streams says: for
// each of the three, a descriptor of this process to put there, or the
// path of a file (input read, the others written anew).  The process id,
// or -1 with errno set when it could not be started (no program, no
// folder, a file that would not open).
struct ChildStreams {
  int fd[3] = {-1, -1, -1};
  std::string path[3];
};
pid_t spawn_child(const std::vector<std::string> &argv, const RunOptions &opts, const ChildStreams &streams);

// Reads a whole file; empty string when it cannot be read.
std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &text);

// Number of times needle occurs in hay.
int count_of(const std::string &hay, const std::string &needle);
// True when the texts occur in hay in this order.
bool in_order(const std::string &hay, const std::vector<std::string> &texts);

}  // namespace qtest
