// What the stand-in benchmarks share: a clock, a free loopback port, the
// client's half of the handshake, a stand-in started on a grid and
// connected back, and the generated grids' dimensions and node positions.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "base/ccp.h"

namespace bench {

inline double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

inline int free_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (fd < 0 || bind(fd, (sockaddr *)&a, sizeof a) != 0 || getsockname(fd, (sockaddr *)&a, &len))
    return -1;
  close(fd);
  return ntohs(a.sin_port);
}

// The client's half of the handshake: version, configuration, no security.
inline bool handshake(int ch) {
  char version[256];
  int len = 0, flag = 0, number = 0, threads = 0;
  if (ccrstr(ch, 1, version, sizeof version, &len) != 0) return false;
  if (ccsint(ch, 1) != 0 || ccsint(ch, 2) != 0 || ccrint(ch, 1, &flag) != 0) return false;
  if (flag && ccrint(ch, 1, &number) != 0) return false;
  if (ccsint(ch, flag ? 0 : 1) != 0 || flag) return false;
  return ccrint(ch, 1, &threads) == 0;
}

// Starts server holding grid and solution, connected back to a socket of
// our own, handshake done: the channel (*pid the server's), or -1.
inline int start_server(const char *server, const char *grid, const char *solution, pid_t *pid) {
  const int port = free_port();
  int lch = -1, ch = -1;
  if (port < 0 || ccstrt(0, nullptr, port, &lch, 0, nullptr, nullptr) != 0) return -1;
  *pid = fork();
  if (*pid == 0) {
    std::string p = std::to_string(port);
    execl(server, server, "-c", "127.0.0.1", "-ports", p.c_str(), "-data", grid, "-result",
          solution, (char *)nullptr);
    _exit(127);
  }
  ccsettimeout(600);
  if (*pid < 0 || ccacpt(lch, 1, &ch) != 0 || !handshake(ch)) return -1;
  return ch;
}

// The grid's first zone: its dimensions from the PLOT3D file head (a
// multi-zone Fortran file, big-endian, as the large grids are written).
inline bool zone_dims(const char *path, int dims[3]) {
  FILE *f = fopen(path, "rb");
  if (!f) return false;
  unsigned char b[28];
  bool ok = fread(b, 1, sizeof b, f) == sizeof b;
  fclose(f);
  auto be = [&b](int at) { return (int)((unsigned)b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]); };
  // record(4) zones record(4) record(12) ni nj nk
  for (int a = 0; ok && a < 3; a++) dims[a] = be(16 + 4 * a);
  return ok && dims[0] > 11 && dims[1] > 11 && dims[2] > 11;
}

// Node (i, j, k)'s coordinates in the generated large grids.
inline void node(int i, int j, int k, float out[3]) {
  out[0] = 0.5f * i;
  out[1] = 0.25f * j + 0.125f * i;
  out[2] = 0.75f * k + 0.0625f * j;
}

}  // namespace bench
