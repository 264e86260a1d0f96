/*
 * Runs a program in the background with its output going to files in a scratch directory, and
 * answers waits by rereading those files or collecting the child's status. status_ is -1 until an
 * end is known; whichever of running(), wait_exit() and stop() sees the end first stores it there
 * for later calls. The other functions build environments that preload a library into a client,
 * and search the places file from the top at each look.
 */
#include "client_proc.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <thread>

namespace qtest {

RunningProgram::RunningProgram(const std::vector<std::string> &argv, const RunOptions &opts) {
  std::string outf = dir_.file("stdout"), errf = dir_.file("stderr");
  ChildStreams streams;
  streams.path[0] = "/dev/null";
  streams.path[1] = outf;
  streams.path[2] = errf;
  pid_ = spawn_child(argv, opts, streams);
  if (pid_ < 0) {
    // Said where the program's own errors would be, and ended as a shell
    // ends a program it cannot run.
    write_file(errf, argv[0] + ": " + strerror(errno) + "\n");
    // With pid_ negative, running() is false from the start, so wait_exit() and stop() return 127
    // at once.
    status_ = 127;
  }
}

RunningProgram::~RunningProgram() {
  if (running()) stop(SIGKILL);
}

std::string RunningProgram::out() const { return read_file(dir_.file("stdout")); }
std::string RunningProgram::err() const { return read_file(dir_.file("stderr")); }

// An exit with 3 gives 3, a death by SIGKILL (9) gives 137.
static int decode(int st) {
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
  return -1;
}

bool RunningProgram::running() {
  // Once the child is reaped its pid may belong to another process, so it is not asked about
  // again.
  if (pid_ <= 0 || status_ != -1) return false;
  int st = 0;
  if (waitpid(pid_, &st, WNOHANG) == pid_) {
    status_ = decode(st);
    return false;
  }
  return true;
}

bool RunningProgram::wait_for_text(const std::string &file, const std::string &text,
                                   std::chrono::milliseconds timeout) {
  // The program's end closes its files, which wakes the wait too.
  const auto holds = [&] { return read_file(file).find(text) != std::string::npos; };
  wait_for_files({dir_.path()}, [&] { return holds() || !running(); }, (int)timeout.count());
  // Looked up once more because the wait also ends with the program: text written just before the
  // exit still counts.
  return holds();
}

bool RunningProgram::wait_for_err(const std::string &text, std::chrono::milliseconds timeout) {
  return wait_for_text(dir_.file("stderr"), text, timeout);
}

bool RunningProgram::wait_for_out(const std::string &text, std::chrono::milliseconds timeout) {
  return wait_for_text(dir_.file("stdout"), text, timeout);
}

int RunningProgram::wait_exit(std::chrono::milliseconds timeout) {
  if (running() && wait_child(pid_, patient_ms((int)timeout.count()), &status_)) return status_;
  // A program that ended just as the limit passed is still reaped here and gives its status, not
  // -1.
  return running() ? -1 : status_;
}

int RunningProgram::stop(int signo) {
  // A program that does not end on signo is killed after a grace time
  // rather than hanging the test.
  if (running()) status_ = end_child(pid_, signo, 20000);
  return status_;
}

RunningProgram *start_client(const std::vector<std::string> &args, const std::string &display,
                             const std::string &home, const std::string &home_dir,
                             const std::map<std::string, std::string> &extra_env) {
  RunOptions o;
  // Copied first, so the three settings below win over entries of the same name. The caller owns
  // the returned object.
  o.env = extra_env;
  o.env["HOME"] = home;
  o.env["QUIVANE7_HOME"] = home_dir;
  o.env["DISPLAY"] = display;
  std::vector<std::string> argv{client_bin()};
  argv.insert(argv.end(), args.begin(), args.end());
  return new RunningProgram(argv, o);
}

std::map<std::string, std::string> frame_marks_env(const std::string &marks,
                                                   const std::string &pointer) {
  std::map<std::string, std::string> env;
  if (under_address_sanitizer()) return env;
  const std::string bin = client_bin();
  // The library is taken from the client's own folder: the +1 keeps the slash, and a path without
  // one gives an empty prefix.
  env["LD_PRELOAD"] = bin.substr(0, bin.rfind('/') + 1) + "libquivane_bench_marks.so";
  env["QUIVANE_BENCH_MARKS"] = marks;
  if (!pointer.empty()) env["QUIVANE_BENCH_POINTER"] = pointer;
  return env;
}

std::map<std::string, std::string> widget_places_env(const std::string &places) {
  std::map<std::string, std::string> env;
  if (under_address_sanitizer()) return env;
  const std::string bin = client_bin();
  // frame_marks_env sets LD_PRELOAD too, so merging both maps keeps only one of the libraries.
  env["LD_PRELOAD"] = bin.substr(0, bin.rfind('/') + 1) + "libquivane_widget_places.so";
  env["QUIVANE_WIDGET_PLACES"] = places;
  return env;
}

bool wait_for_widget_place(const std::string &places, const std::string &name, WidgetPlace *at,
                           int ms, const std::function<bool(const WidgetPlace &)> &ok) {
  // The folder is watched, not the file, so the wait can begin before the file exists; places
  // needs a slash in it.
  const std::string dir = places.substr(0, places.rfind('/'));
  const auto found = [&] {
    std::istringstream in(read_file(places));
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string n;
      WidgetPlace p;
      int shown = 0;
      // A line cut short, such as "name 10 20 80", fails to parse and is passed over until a later
      // look.
      if (!(words >> n >> p.x >> p.y >> p.w >> p.h >> shown) || n != name || !shown) continue;
      p.shown = true;
      if (ok && !ok(p)) continue;
      *at = p;
      return true;
    }
    return false;
  };
  return wait_for_files({dir}, found, ms);
}

bool wait_for_widget_focus(const std::string &places, const std::string &name, int nth, int ms,
                           const std::function<bool(const WidgetPlace &)> &ok) {
  const std::string dir = places.substr(0, places.rfind('/'));
  const auto there = [&] {
    std::istringstream in(read_file(places));
    std::string line;
    int seen = 0;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string n;
      WidgetPlace p;
      int shown = 0, focus = 0;
      if (!(words >> n >> p.x >> p.y >> p.w >> p.h >> shown >> focus) || n != name || !shown)
        continue;
      p.shown = true;
      if (ok && !ok(p)) continue;
      // Only lines that passed the tests above are counted. With nth 1, the first match raises
      // seen to 1 and the second decides; without the focus there, the wait goes on.
      if (seen++ == nth) return focus == 1;
    }
    return false;
  };
  return wait_for_files({dir}, there, ms);
}

}  // namespace qtest
