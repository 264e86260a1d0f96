// quivane_loopcopy: the copy that make bench sets beside the "loadp_many"
// transfer, as its limit: the same bytes over the same kind of channel,
// between buffers like the client's and the stand-in's own.
//
//   quivane_loopcopy BYTES [PIECE [fifo|tcp]]
//
// A writer process sends a 4-byte head, then BYTES bytes from memory filled
// beforehand, in writes of at most PIECE bytes (default: all of them in one);
// the reader (this process) reads them into one buffer of BYTES bytes whose
// pages exist already, in reads of at most PIECE bytes.  Both buffers are
// aligned for huge pages and marked for them, as the client's part arrays
// and the stand-in's model arrays are: a copy between plain pages is several
// times slower and would flatter the measured transfer.
//   fifo (the default): a named pipe enlarged as the wire module enlarges
//        the pipes of a locally started server, the writer's end not
//        blocking (it waits for room in poll, as the wire module does);
//   tcp: a loopback TCP socket, both ends with TCP_NODELAY as the client
//        sets on its sockets.
// The time runs from the head's arrival to the last byte, as the bench
// times the reply of "loadp_many" from its first byte to its last.  The
// copy is made Rounds times over the same channel and the fastest kept: a
// fresh TCP connection's window grows during its first megabytes, which a
// link that has carried a session's requests already has behind it.  The
// writer starts a round when the reader has taken the whole previous one
// (told over a pipe of their own), so that no round finds its bytes waiting.
// Prints "loopback BYTES SECONDS MB_PER_S" (MB = 10^6 bytes); 1 on a failure.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const size_t Huge_page = (size_t)2 << 20;
const int Pipe_room = 1 << 20;  // what the wire module asks of a pipe
const int Rounds = 3;           // copies made, the fastest kept

// A buffer of n bytes aligned and marked for huge pages, every page touched.
char *huge_buffer(size_t n) {
  void *p = nullptr;
  if (posix_memalign(&p, Huge_page, n ? n : 1) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(p, n, MADV_HUGEPAGE);
#endif
  memset(p, 0, n);
  return static_cast<char *>(p);
}

void no_delay(int fd) {
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Moves n bytes between fd and b with io (read or write), at most piece at
// a time, waiting in poll while a non-blocking end has no room or nothing to
// read; false when fd failed or ended first.
template <typename Io>
bool move_all(int fd, char *b, long long n, long long piece, short event, Io io) {
  for (long long done = 0; done < n;) {
    long long want = n - done < piece ? n - done : piece;
    ssize_t r = io(fd, b + done, (size_t)want);
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p = {fd, event, 0};
      poll(&p, 1, -1);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += r;
  }
  return true;
}

bool write_all(int fd, char *b, long long n, long long piece) {
  return move_all(fd, b, n, piece, POLLOUT,
                  [](int f, char *p, size_t k) { return write(f, p, k); });
}

bool read_all(int fd, char *b, long long n, long long piece) {
  return move_all(fd, b, n, piece, POLLIN, [](int f, char *p, size_t k) { return read(f, p, k); });
}

// The writer's end: connected to the loopback port, or the FIFO opened for
// writing; -1 when it cannot be had.
int writer_end(bool fifo, int port, const std::string &path) {
  if (fifo) {
    int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) return -1;
    int fl = fcntl(fd, F_GETFL);
    if (fl >= 0) fcntl(fd, F_SETFL, fl | O_NONBLOCK);
#ifdef F_SETPIPE_SZ
    fcntl(fd, F_SETPIPE_SZ, Pipe_room);
#endif
    return fd;
  }
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons((uint16_t)port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, (sockaddr *)&a, sizeof a) != 0) return -1;
  no_delay(fd);
  return fd;
}

// The writer: sends the head and the bytes; its exit status says whether
// all went.
int writer(bool fifo, int port, const std::string &path, long long bytes, long long piece,
           int taken) {
  char *data = huge_buffer((size_t)bytes);
  if (!data) return 1;
  for (long long i = 0; i < bytes; i++) data[i] = (char)(i * 7);
  int fd = writer_end(fifo, port, path);
  if (fd < 0) return 1;
  char head[4] = {0, 0, 0, 1};
  bool ok = true;
  char done = 0;
  for (int r = 0; r < Rounds && ok; r++) {
    if (r > 0) ok = read(taken, &done, 1) == 1;
    ok = ok && write_all(fd, head, 4, 4) && write_all(fd, data, bytes, piece);
  }
  close(fd);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2 || atoll(argv[1]) <= 0) {
    fprintf(stderr, "USAGE: quivane_loopcopy BYTES [PIECE [fifo|tcp]]\n");
    return 2;
  }
  const long long bytes = atoll(argv[1]);
  long long piece = argc > 2 ? atoll(argv[2]) : bytes;
  if (piece <= 0) piece = bytes;
  const std::string how = argc > 3 ? argv[3] : "fifo";
  if (how != "fifo" && how != "tcp") {
    fprintf(stderr, "quivane_loopcopy: the channel is fifo or tcp, not %s\n", how.c_str());
    return 2;
  }
  const bool fifo = how == "fifo";
  int lfd = -1, port = 0;
  std::string dir, path;
  if (fifo) {
    char tmpl[] = "/tmp/quivane_loopcopy.XXXXXX";
    if (!mkdtemp(tmpl)) {
      perror("quivane_loopcopy");
      return 1;
    }
    dir = tmpl;
    path = dir + "/fifo";
    if (mkfifo(path.c_str(), 0600) != 0) {
      perror("quivane_loopcopy");
      rmdir(dir.c_str());
      return 1;
    }
  } else {
    lfd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (lfd < 0 || bind(lfd, (sockaddr *)&a, sizeof a) != 0 || listen(lfd, 1) != 0 ||
        getsockname(lfd, (sockaddr *)&a, &len) != 0) {
      perror("quivane_loopcopy");
      return 1;
    }
    port = ntohs(a.sin_port);
  }
  int taken[2];
  if (pipe(taken) != 0) {
    perror("quivane_loopcopy");
    return 1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    if (lfd >= 0) close(lfd);
    close(taken[1]);
    _exit(writer(fifo, port, path, bytes, piece, taken[0]));
  }
  close(taken[0]);
  // Made after the fork: pages shared with the writer would be copied on
  // their first write, inside the timed copy.
  char *into = huge_buffer((size_t)bytes);
  int fd = -1;
  if (pid > 0 && into) {
    if (fifo) {
      fd = open(path.c_str(), O_RDONLY);
    } else {
      fd = accept(lfd, nullptr, nullptr);
      if (fd >= 0) no_delay(fd);
    }
  }
  if (lfd >= 0) close(lfd);
  bool ok = fd >= 0;
  char head[4];
  double s = 0;
  for (int r = 0; r < Rounds && ok; r++) {
    ok = read_all(fd, head, 4, 4);
    auto t0 = std::chrono::steady_clock::now();
    ok = ok && read_all(fd, into, bytes, piece);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (r == 0 || took < s) s = took;
    char done = 1;
    if (ok && r + 1 < Rounds) ok = write(taken[1], &done, 1) == 1;
  }
  close(taken[1]);
  if (fd >= 0) close(fd);
  int status = 1;
  if (pid > 0) waitpid(pid, &status, 0);
  if (fifo) {
    unlink(path.c_str());
    rmdir(dir.c_str());
  }
  free(into);
  if (!ok || status != 0) {
    fprintf(stderr, "quivane_loopcopy: the copy failed\n");
    return 1;
  }
  printf("loopback %lld %.6f %.1f\n", bytes, s, s > 0 ? bytes / s / 1e6 : 0.0);
  return 0;
}
