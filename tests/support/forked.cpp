#include "forked.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "harness.h"

namespace qtest {

// Whether descriptor fd is a connection to a local X server (its peer one
// of the servers' sockets, named or abstract).
static bool x_connection(int fd) {
  sockaddr_un peer{};
  socklen_t len = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &len) != 0 || peer.sun_family != AF_UNIX)
    return false;
  const size_t n = len > offsetof(sockaddr_un, sun_path) ? len - offsetof(sockaddr_un, sun_path) : 0;
  return std::string(peer.sun_path, n).find(".X11-unix/X") != std::string::npos;
}

// A forked child is a copy of the test process, sharing with it the X
// connections an earlier test opened (the main window's, the bare
// shell's): a request the child sends or a reply it reads would tear the
// parent's stream apart.  Each such connection is put out of the child's
// reach (its requests go nowhere; a read finds the connection ended, so a
// child that needs a display ends with an error), and the client's wait for
// a server's reply no longer runs the parent's window loop: the child waits
// as a client without a main window does.
static void leave_parents_displays() {
  std::vector<int> open_fds;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') open_fds.push_back(atoi(e->d_name));
    closedir(d);
  }
  const int devnull = open("/dev/null", O_RDWR);
  for (int fd : open_fds)
    if (devnull >= 0 && fd > 2 && fd != devnull && x_connection(fd)) dup2(devnull, fd);
  if (devnull >= 0) close(devnull);
  ccp_set_reply_wait(nullptr);
}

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
    // connection the child shares with it: the child reports on its
    // console, and cannot reach the parent's displays.
    screen_install(nullptr);
    leave_parents_displays();
    // The child is a copy of the test process: the exit handlers and static
    // destructors it inherits are the parent's (the X servers of the main
    // window and of the bare shell, the temporary homes), and would stop or
    // remove them for the parent when the child ends through exit() (the
    // client's signal handler, the toolkit's fatal error on a broken
    // display).  Registered last, this runs first and ends the child with
    // its status, leaving the parent's untouched.
    on_exit([](int status, void *) {
      fflush(nullptr);
      _exit(status);
    }, nullptr);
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
