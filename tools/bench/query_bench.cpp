// quivane_querybench: queries asked of the stand-in server over a loopback
// socket as the client asks them, on a PLOT3D grid with its solution.
//
//   quivane_querybench SERVER GRID.xyz GRID.q VARIABLE_ID [TIMES]
//
// Makes a scratch folder holding the grid and ten steps of solution (links
// to GRID.q named as a series, grid_0000.q .. grid_0009.q, at times 0..9),
// starts SERVER on that series, and asks TIMES (default 6) times each, the
// line queries first:
//   - "query several points": 1,000 samples of the variable along the line
//     from node (5, 5, 5) to node (n-6, n-6, n-6) of the single zone;
//   - "query point over time": the variable at the middle of that line at
//     the ten steps' times (each asks for ten steps, of which the server
//     holds three at a time: every step's solution is read again).
// Each exchange is timed from the request's send to the reply's last byte.
// The first line query builds the zone's cell locator, the others find it
// kept. Prints "queries LINE_COLD LINE_WARM OVERTIME": the first line
// query's seconds, the median of the others, and the median of the
// over-time queries; 1 on a failure (a sample undefined inside the grid
// among them).
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "bench_link.h"

namespace {

using bench::node;
using bench::now;
using bench::zone_dims;

int fail(const char *what) {
  fprintf(stderr, "quivane_querybench: %s\n", what);
  return 1;
}


std::string absolute(const char *path) {
  char *r = realpath(path, nullptr);
  std::string s = r ? r : path;
  free(r);
  return s;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 5) return fail("usage: SERVER GRID.xyz GRID.q VARIABLE_ID [TIMES]");
  const int id = atoi(argv[4]), times = argc > 5 ? std::max(2, atoi(argv[5])) : 6;
  int dims[3];
  if (!zone_dims(argv[2], dims)) return fail("cannot read the grid's dimensions");
  char tmpl[] = "/tmp/quivane_querybench_XXXXXX";
  if (!mkdtemp(tmpl)) return fail("no scratch folder");
  const std::string dir = tmpl, grid = dir + "/grid.xyz";
  std::vector<std::string> made = {grid};
  bool linked = symlink(absolute(argv[2]).c_str(), grid.c_str()) == 0;
  const int STEPS = 10;
  for (int s = 0; s < STEPS && linked; s++) {
    char name[64];
    snprintf(name, sizeof name, "/grid_%04d.q", s);
    made.push_back(dir + name);
    linked = symlink(absolute(argv[3]).c_str(), made.back().c_str()) == 0;
  }
  pid_t pid = -1;
  const int ch = linked ? bench::start_server(argv[1], grid.c_str(), made[1].c_str(), &pid) : -1;
  int status = ch < 0 ? fail("no server link") : 0;

  const int n = 1000;
  float a[3], b[3], mid[3];
  node(5, 5, 5, a);
  node(dims[0] - 6, dims[1] - 6, dims[2] - 6, b);
  for (int c = 0; c < 3; c++) mid[c] = 0.5f * (a[c] + b[c]);
  std::vector<float> t(STEPS);
  for (int s = 0; s < STEPS; s++) t[s] = (float)s;
  std::vector<double> line, overtime;
  std::vector<float> x(n), y(n), stats(8);
  const int part = 1;
  for (int r = 0; r < times && status == 0; r++) {
    double sent = now();
    int got = 0, reply = 0;
    bool ok = ccsstr(ch, "query several points", 20) == 0 && ccsint(ch, 1) == 0 &&
              ccsinn(ch, &part, 1) == 0 && ccsfln(ch, a, 3) == 0 && ccsfln(ch, b, 3) == 0 &&
              ccsint(ch, n) == 0 && ccsint(ch, id) == 0;
    ok = ok && ccrint(ch, 1, &reply) == 0 && reply == 1 && ccrfln(ch, 1, x.data(), n, &got) == 0 &&
         ccrfln(ch, 1, y.data(), n, &got) == 0 && ccrfln(ch, 1, stats.data(), 8, &got) == 0;
    line.push_back(now() - sent);
    if (!ok) status = fail("the line query failed");
    for (float v : y)
      if (ok && v == -0x1p63f) status = fail("a sample inside the grid is undefined");
  }
  // Apart from the line queries: these leave other steps held than the one
  // the line queries are answered from.
  for (int r = 0; r < times && status == 0; r++) {
    int got = 0, reply = 0;
    const double sent = now();
    const float zeros[3] = {0, 0, 0};
    bool ok = ccsstr(ch, "query point over time", 21) == 0 && ccsint(ch, 1) == 0 &&
         ccsinn(ch, &part, 1) == 0 && ccsfln(ch, mid, 3) == 0 && ccsint(ch, STEPS) == 0 &&
         ccsfln(ch, t.data(), STEPS) == 0 && ccsint(ch, 0) == 0 && ccsint(ch, id) == 0 &&
         ccsfln(ch, zeros, 3) == 0;
    int count = 0, where = 0;
    std::vector<float> tx(STEPS), ty(STEPS), ext(2);
    ok = ok && ccrint(ch, 1, &reply) == 0 && reply == 1 && ccrint(ch, 1, &count) == 0 &&
         count == STEPS && ccrint(ch, 1, &where) == 0 && ccrfln(ch, 1, tx.data(), STEPS, &got) == 0 &&
         ccrfln(ch, 1, ty.data(), STEPS, &got) == 0 && ccrfln(ch, 1, ext.data(), 2, &got) == 0 &&
         ccrfln(ch, 1, ext.data(), 2, &got) == 0;
    overtime.push_back(now() - sent);
    if (!ok) status = fail("the point over time query failed");
  }
  if (ch >= 0) {
    ccsstr(ch, "Exit", 4);
    int st = 0;
    waitpid(pid, &st, 0);
  }
  for (auto it = made.rbegin(); it != made.rend(); ++it) unlink(it->c_str());
  rmdir(dir.c_str());
  if (status != 0) return status;
  printf("queries %.6f %.6f %.6f\n", line[0],
         median(std::vector<double>(line.begin() + 1, line.end())), median(overtime));
  return 0;
}
