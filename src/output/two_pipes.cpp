// The encoder pipe pair (see two_pipes.h).  Module state: the one child
// slot (process id, descriptors, the two pipe names to remove at the end).
#include "output/two_pipes.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "base/screen.h"

#define TWOPIPES_MAX_ARGS 24  // argument entries, the null end not counted
#define TWOPIPES_OPEN_WAIT 5  // seconds the child has to open its input
#define TWOPIPES_EXIT_WAIT 10 // seconds the child has to end after its pipes close
#define TWOPIPES_IDLE_WAIT 60 // seconds a child may go without a word or any work

static int Child_count = 0;   // 0 or 1
static pid_t Child_pid = 0;   // the encoder's process id
static int Child_rd = -1;     // descriptor the client reads replies from
static int Child_wr = -1;     // descriptor the client writes to
static std::string Pipe_rd;   // the two pipe names, removed by twoPipesClose
static std::string Pipe_wr;
static bool Child_stuck = false;  // the child went the idle limit without a word or any work
static int Idle_limit = TWOPIPES_IDLE_WAIT;

static void alarm_noop(int) {}

// Sets an alarm of seconds with an empty handler that interrupts system
// calls; restore() puts the previous handler back.
struct Alarm_guard {
  struct sigaction old;
  explicit Alarm_guard(int seconds) {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = alarm_noop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, &old);
    alarm((unsigned)seconds);
  }
  ~Alarm_guard() {
    alarm(0);
    sigaction(SIGALRM, &old, nullptr);
  }
};

// A fresh FIFO "mpeg_XXXXXX" in TMPDIR (else /tmp), made with mkfifo, which
// never follows or reuses an existing name.
static int make_fifo(std::string *name) {
  const char *dir = getenv("TMPDIR");
  if (!dir || !*dir) dir = "/tmp";
  for (int attempt = 0; attempt < 20; attempt++) {
    std::string pattern = std::string(dir) + "/mpeg_XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = mkstemp(buf.data());
    if (fd < 0) return -1;
    close(fd);
    unlink(buf.data());
    if (mkfifo(buf.data(), 0700) == 0) {
      *name = buf.data();
      return 0;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

std::vector<std::string> twopipes_argv(const char *command, const char *rd, const char *wr) {
  std::vector<std::string> words;
  std::istringstream in(command ? command : "");
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<std::string> argv;
  if (words.empty()) return argv;
  argv = {words[0], "-pipe", rd, wr};
  for (size_t i = 1; i < words.size() && argv.size() < TWOPIPES_MAX_ARGS; i++)
    argv.push_back(words[i]);
  return argv;
}

static void forget_pipes() {
  if (!Pipe_rd.empty()) unlink(Pipe_rd.c_str());
  if (!Pipe_wr.empty()) unlink(Pipe_wr.c_str());
  Pipe_rd.clear();
  Pipe_wr.clear();
}

// What process root and every process under it are doing: the processor
// time they used, in clock ticks, with what their ended children used, and
// whether one of them runs or waits for the processor or the disk.  False
// when it cannot be read.  A shell script's encoder works in the programs it
// starts.
struct Child_work {
  long long ticks = 0;
  bool running = false;
  std::vector<pid_t> under;  // the processes under root
};
static bool child_work(pid_t root, Child_work *w) {
  DIR *dir = opendir("/proc");
  if (!dir) return false;
  struct Proc {
    pid_t parent;
    long long ticks;
    bool running;
  };
  std::map<pid_t, Proc> procs;
  while (const dirent *e = readdir(dir)) {
    char *end = nullptr;
    const long pid = strtol(e->d_name, &end, 10);
    if (pid <= 0 || *end) continue;
    char path[64], text[1024];
    snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE *f = fopen(path, "r");
    if (!f) continue;  // ended since the folder was read
    const size_t n = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[n] = '\0';
    // The fields after the command name, which may hold anything but ends
    // at the last parenthesis: state, parent, six not wanted, then the
    // user and system times and those of the ended children.
    const char *p = strrchr(text, ')');
    char state = 0;
    long parent = 0;
    unsigned long long user = 0, system = 0, cuser = 0, csystem = 0;
    if (!p || sscanf(p + 1, " %c %ld %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %llu %llu",
                     &state, &parent, &user, &system, &cuser, &csystem) != 6)
      continue;
    procs[(pid_t)pid] = {(pid_t)parent, (long long)(user + system + cuser + csystem),
                         state == 'R' || state == 'D'};
  }
  closedir(dir);
  if (!procs.count(root)) return false;
  *w = Child_work();
  for (const auto &[pid, rec] : procs) {
    pid_t q = pid;
    for (size_t up = 0; up <= procs.size() && q > 0 && q != root; up++) {
      const auto it = procs.find(q);
      q = it == procs.end() ? 0 : it->second.parent;
    }
    if (q != root) continue;
    w->ticks += rec.ticks;
    w->running = w->running || rec.running;
    if (pid != root) w->under.push_back(pid);
  }
  return true;
}

// Waits for the child at most seconds (none: it is stopped at once), then
// kills it and every process it started, which would otherwise run on
// without it; its wait status.
static int reap(pid_t pid, int seconds) {
  int status = -1;
  if (seconds > 0) {
    Alarm_guard guard(seconds);
    if (waitpid(pid, &status, 0) == pid) return status;
  }
  Child_work tree;
  if (child_work(pid, &tree))
    for (const pid_t under : tree.under) kill(under, SIGKILL);
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

int twopipes_set_idle_limit(int seconds) {
  const int before = Idle_limit;
  Idle_limit = seconds;
  return before;
}

int twopipes_wait(int fd, short events) {
  struct pollfd p = {fd, events, 0};
  Child_work work;
  child_work(Child_pid, &work);
  auto worked = std::chrono::steady_clock::now();
  for (;;) {
    const int ready = poll(&p, 1, 1000);
    if (ready != 0) {
      if (ready < 0 && errno == EINTR) continue;
      return ready < 0 ? -1 : 1;
    }
    // A second without a word: go on waiting while the child runs and
    // works, however long its work takes (a whole movie encoded on a busy
    // machine).
    if (Child_count == 0 || Child_pid <= 0) return 0;
    siginfo_t info;
    memset(&info, 0, sizeof info);
    const int r = waitid(P_PID, (id_t)Child_pid, &info, WEXITED | WNOHANG | WNOWAIT);
    if ((r < 0 && errno != EINTR) || (r == 0 && info.si_pid == Child_pid)) return 0;
    // One that neither answers nor works (waiting for something that never
    // comes) would hold the program for ever.  One that waits for the
    // processor on a busy machine, or for the disk, is working.
    Child_work now;
    if (!child_work(Child_pid, &now) || now.running || now.ticks != work.ticks) {
      work = now;
      worked = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - worked >= std::chrono::seconds(Idle_limit)) {
      char line[160];
      snprintf(line, sizeof line,
               "ERROR: the encoder has answered nothing and done no work for %d seconds; it is "
               "stopped.",
               Idle_limit);
      caddtxt(line);
      Child_stuck = true;
      return 0;
    }
  }
}

int twoPipes(const char *command, int *read_fd, int *write_fd) {
  if (Child_count >= 1) {
    fprintf(stderr, "error: twoPipes, too many children %d\n", Child_count);
    return -1;
  }
  if (make_fifo(&Pipe_rd) < 0) {
    perror("twoPipes: fail on mknod for reading pipe");
    return -1;
  }
  const int rd = open(Pipe_rd.c_str(), O_RDONLY | O_NONBLOCK);
  if (rd < 0) {
    perror("twoPipes: fail on open for reading pipe");
    forget_pipes();
    return -1;
  }
  const int fl = fcntl(rd, F_GETFL);
  if (fl < 0 || fcntl(rd, F_SETFL, fl & ~O_NONBLOCK) < 0) perror("twoPipes fcntl");
  if (make_fifo(&Pipe_wr) < 0) {
    perror("twoPipes: fail on mknod for writing pipe");
    close(rd);
    forget_pipes();
    return -1;
  }
  const std::vector<std::string> args = twopipes_argv(command, Pipe_rd.c_str(), Pipe_wr.c_str());
  if (args.empty()) {
    fprintf(stderr, "error: my_p2open, can't malloc icmd\n");
    close(rd);
    forget_pipes();
    return -1;
  }
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    char line[80];
    const int e = errno;
    snprintf(line, sizeof line, "error: twoPipes, fork errno %d", e);
    caddtxt(line);
    caddtxt(strerror(e));
    close(rd);
    forget_pipes();
    return -1;
  }
  if (pid == 0) {
    // The encoder opens its pipes by name: it keeps none of the client's
    // descriptors (server links, the display), so that their peers see them
    // close when the client ends.
    close_range(3, ~0u, 0);
    execv(argv[0], argv.data());
    perror("error: twoPipes, execl");
    fprintf(stderr, "  couldn't exec <%s>\n", command);
    _exit(1);
  }
  int wr;
  {
    Alarm_guard guard(TWOPIPES_OPEN_WAIT);
    wr = open(Pipe_wr.c_str(), O_WRONLY);
  }
  if (wr < 0) {
    perror("twoPipes: fail on open for writing pipe");
    close(rd);
    reap(pid, 0);  // the encoder never took its input: stop it now
    forget_pipes();
    return -1;
  }
  // Writes do not block: a frame written to a child that stopped reading
  // waits in twopipes_wait, which gives up on a stuck child.
  const int wfl = fcntl(wr, F_GETFL);
  if (wfl < 0 || fcntl(wr, F_SETFL, wfl | O_NONBLOCK) < 0) perror("twoPipes fcntl");
  Child_pid = pid;
  Child_rd = rd;
  Child_wr = wr;
  Child_count = 1;
  Child_stuck = false;
  *read_fd = rd;
  *write_fd = wr;
  return 0;
}

int twoPipesClose(int read_fd, int write_fd) {
  if (read_fd >= 0) close(read_fd);
  if (write_fd >= 0) close(write_fd);
  int status = -1;
  // A stuck child is not waited for: it would not end of itself.
  if (Child_count > 0 && Child_pid > 0)
    status = reap(Child_pid, Child_stuck ? 0 : TWOPIPES_EXIT_WAIT);
  Child_stuck = false;
  Child_pid = 0;
  Child_rd = Child_wr = -1;
  Child_count = 0;
  forget_pipes();
  return status;
}

int twopipes_child() { return Child_count ? (int)Child_pid : 0; }
