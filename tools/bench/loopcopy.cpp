// quivane_loopcopy: the plain loopback socket copy that make bench sets
// beside the "loadp_many" transfer, as its limit.
//
//   quivane_loopcopy BYTES [PIECE]
//
// A writer process connects to a listening loopback TCP socket of the reader
// (this process), both with TCP_NODELAY as the client sets on its sockets,
// and sends a 4-byte head, then BYTES bytes from memory filled
// beforehand, in writes of at most PIECE bytes (default: all of them in one);
// the reader reads them into one buffer of BYTES bytes whose pages exist
// already, in reads of at most PIECE bytes.  The time runs from the head's arrival to the last byte, as the
// bench times the reply of "loadp_many" from its first byte to its last.
// Prints "loopback BYTES SECONDS MB_PER_S" (MB = 10^6 bytes); 1 on a failure.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void no_delay(int fd) {
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Moves n bytes between fd and b with io (read or write), at most piece at
// a time; false when fd failed or ended first.
template <typename Io>
bool move_all(int fd, char *b, long long n, long long piece, Io io) {
  for (long long done = 0; done < n;) {
    long long want = n - done < piece ? n - done : piece;
    ssize_t r = io(fd, b + done, (size_t)want);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += r;
  }
  return true;
}

bool write_all(int fd, char *b, long long n, long long piece) {
  return move_all(fd, b, n, piece, [](int f, char *p, size_t k) { return write(f, p, k); });
}

bool read_all(int fd, char *b, long long n, long long piece) {
  return move_all(fd, b, n, piece, [](int f, char *p, size_t k) { return read(f, p, k); });
}

// The writer: connects to port and sends the head and the bytes; its exit
// status says whether all went.
int writer(int port, long long bytes, long long piece) {
  std::vector<char> data((size_t)bytes);
  for (size_t i = 0; i < data.size(); i++) data[i] = (char)(i * 7);
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons((uint16_t)port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, (sockaddr *)&a, sizeof a) != 0) return 1;
  no_delay(fd);
  char head[4] = {0, 0, 0, 1};
  bool ok = write_all(fd, head, 4, 4) && write_all(fd, data.data(), bytes, piece);
  close(fd);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2 || atoll(argv[1]) <= 0) {
    fprintf(stderr, "USAGE: quivane_loopcopy BYTES [PIECE]\n");
    return 2;
  }
  const long long bytes = atoll(argv[1]);
  long long piece = argc > 2 ? atoll(argv[2]) : bytes;
  if (piece <= 0) piece = bytes;
  int lfd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (lfd < 0 || bind(lfd, (sockaddr *)&a, sizeof a) != 0 || listen(lfd, 1) != 0 ||
      getsockname(lfd, (sockaddr *)&a, &len) != 0) {
    perror("quivane_loopcopy");
    return 1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(lfd);
    _exit(writer(ntohs(a.sin_port), bytes, piece));
  }
  // Made after the fork: pages shared with the writer would be copied on
  // their first write, inside the timed copy.
  std::vector<char> into((size_t)bytes);
  memset(into.data(), 0, into.size());
  int fd = pid > 0 ? accept(lfd, nullptr, nullptr) : -1;
  close(lfd);
  bool ok = fd >= 0;
  if (ok) no_delay(fd);
  char head[4];
  ok = ok && read_all(fd, head, 4, 4);
  auto t0 = std::chrono::steady_clock::now();
  ok = ok && read_all(fd, into.data(), bytes, piece);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (fd >= 0) close(fd);
  int status = 1;
  if (pid > 0) waitpid(pid, &status, 0);
  if (!ok || status != 0) {
    fprintf(stderr, "quivane_loopcopy: the copy failed\n");
    return 1;
  }
  printf("loopback %lld %.6f %.1f\n", bytes, s, s > 0 ? bytes / s / 1e6 : 0.0);
  return 0;
}
