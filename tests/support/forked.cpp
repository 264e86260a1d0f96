#include "forked.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "base/screen.h"
#include "harness.h"

namespace qtest {

static std::string temp_name(const char *tag) {
  const char *base = getenv("TMPDIR");
  std::string t = std::string(base && *base ? base : "/tmp") + "/" + tag + ".XXXXXX";
  std::vector<char> buf(t.begin(), t.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd >= 0) close(fd);
  return buf.data();
}

ForkedChild::ForkedChild(const std::function<int()> &fn)
    : out_path_(temp_name("qchild_out")), err_path_(temp_name("qchild_err")) {
  fflush(stdout);
  fflush(stderr);
  pid_ = fork();
  if (pid_ == 0) {
    int o = open(out_path_.c_str(), O_WRONLY | O_TRUNC);
    int e = open(err_path_.c_str(), O_WRONLY | O_TRUNC);
    dup2(o, 1);
    dup2(e, 2);
    close(o);
    close(e);
    // An earlier test may have left this process a screen on an X
    // connection the child shares with it: requests of the child would mix
    // with the parent's on the one socket.  The child reports on its console.
    screen_install(nullptr);
    int status = fn();
    fflush(stdout);
    fflush(stderr);
    _exit(status);
  }
}

ForkedChild::~ForkedChild() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(out_path_.c_str());
  unlink(err_path_.c_str());
}

int ForkedChild::wait(int ms) {
  if (pid_ <= 0) return -1;
  int status = -1;
  if (!wait_child(pid_, patient_ms(ms), &status)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    status = -1;
  }
  pid_ = -1;
  return status;
}

std::string ForkedChild::out() const { return read_file(out_path_); }
std::string ForkedChild::err() const { return read_file(err_path_); }

// Waits until the file's whole text satisfies holds, looking again at each
// write in its folder (ms at most).
static bool wait_for_file_text(const std::string &path,
                               const std::function<bool(const std::string &)> &holds, int ms) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return wait_for_files({dir}, [&] { return holds(read_file(path)); }, ms);
}

bool wait_for_text(const std::string &path, const std::string &needle, int ms) {
  return wait_for_file_text(
      path, [&](const std::string &text) { return text.find(needle) != std::string::npos; }, ms);
}

bool ForkedChild::wait_for_out(const std::string &text, int ms) const {
  return wait_for_text(out_path_, text, ms);
}

bool ForkedChild::wait_for_err(const std::string &text, int times, int ms) const {
  return wait_for_file_text(
      err_path_, [&](const std::string &err) { return count_of(err, text) >= times; }, ms);
}

bool wait_gone(pid_t pid, int ms) { return wait_pid_reaped(pid, patient_ms(ms)); }

}  // namespace qtest
