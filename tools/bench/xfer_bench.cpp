// quivane_xferbench: the "load scalar parts" transfer of one variable of a
// PLOT3D grid, asked of the stand-in server over a loopback socket as the
// client asks it.
//
//   quivane_xferbench SERVER GRID.xyz GRID.q VARIABLE_ID [TIMES]
//
// Starts SERVER holding the grid and its solution, connects it back to a
// listening socket of its own, runs the client's half of the handshake,
// then asks TIMES (default 3) times for the variable's values on part 1 in
// the full representation, which goes with every node of the grid (a
// border goes with the nodes of its faces only: a few per cent). Each exchange is timed from the request's
// send to the reply's last byte (the server's work included: on loopback
// the whole reply can sit in the socket's buffer before its first byte is
// read, so a time from the first byte would show a memory copy). Prints
// "values BYTES SECONDS MB_PER_S" for the median exchange (MB = 10^6
// bytes); 1 on a failure.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "bench_link.h"

namespace {

using bench::now;

int fail(const char *what) {
  fprintf(stderr, "quivane_xferbench: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 5) return fail("usage: SERVER GRID.xyz GRID.q VARIABLE_ID [TIMES]");
  const int id = atoi(argv[4]), times = argc > 5 ? std::max(1, atoi(argv[5])) : 3;
  pid_t pid = -1;
  const int ch = bench::start_server(argv[1], argv[2], argv[3], &pid);
  if (ch < 0) return fail("no server link");
  std::vector<double> secs;
  long long bytes = 0;
  std::vector<float> values;
  for (int t = 0; t < times; t++) {
    int part = 1, rep = 3;
    double sent = now();
    if (ccsstr(ch, "load scalar parts", 17) != 0 || ccsint(ch, 1) != 0 ||
        ccsinn(ch, &part, 1) != 0 || ccsinn(ch, &rep, 1) != 0 || ccsint(ch, id) != 0)
      return fail("request not sent");
    int r0 = ccrbyt(), a[5] = {0}, got = 0, unused = 0;
    if (ccrinn(ch, 1, &a[0], 1, &got) != 0) return fail("no reply");
    for (int k = 1; k < 5; k++)
      if (ccrinn(ch, 1, &a[k], 1, &got) != 0) return fail("short reply");
    if (ccrint(ch, 1, &unused) != 0) return fail("short reply");
    if (a[0] != 0 || a[2] <= 0) return fail("the server has no values of that variable on part 1");
    values.resize((size_t)a[2]);
    int n = 0;
    if (ccrnscl(ch, 1, values.data(), a[2], &n) != 0 || n != a[2]) return fail("short values");
    secs.push_back(now() - sent);
    bytes = (long long)ccrbyt() - r0;
  }
  ccsstr(ch, "Exit", 4);
  int status = 0;
  waitpid(pid, &status, 0);
  std::sort(secs.begin(), secs.end());
  double s = secs[secs.size() / 2];
  printf("values %lld %.6f %.1f\n", bytes, s, s > 0 ? (double)bytes / 1e6 / s : 0.0);
  return 0;
}
