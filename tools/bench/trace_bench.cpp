// quivane_tracebench: 100 particle traces through a vector variable of a
// PLOT3D grid, asked of the stand-in server over a loopback socket as the
// client asks them ("traces").
//
//   quivane_tracebench SERVER GRID.xyz GRID.q VARIABLE_ID [TIMES] [THREADS] [DUMP] [DENSITY_ID]
//
// Starts SERVER holding the grid and its solution, connects it back to a
// listening socket of its own, runs the client's half of the handshake,
// tells it THREADS ("set_threads", when given), then asks TIMES (default
// 6) times for the traces of 100 seeds on the line between nodes (5, 5, 5)
// and (5, n-6, 5) of the grid's single zone, forward for a time long
// enough to leave the grid. Each exchange is timed from the request's send
// to the reply's last byte. The first exchange builds the zone's cell
// locator, the others find it kept. Prints "traces COLD WARM POINTS": the
// first exchange's seconds, the median of the others, and the points
// received per exchange; 1 on a failure. With DUMP, the last exchange's
// traces (each trace's number, point count and the floats of its points,
// times, orientations and values, as received) are written to that file,
// so that two servers' traces can be compared byte for byte. With
// DENSITY_ID, the velocity VARIABLE_ID / DENSITY_ID and its speed are made
// first, as the client makes its flow function Speed, so that the traces
// carry them (values made page by page from the grid's arrays) as the
// client's traces coloured by the speed do.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "bench_link.h"

namespace {

using bench::node;
using bench::now;
using bench::zone_dims;

int fail(const char *what) {
  fprintf(stderr, "quivane_tracebench: %s\n", what);
  return 1;
}

// Makes a computed variable named name on part 1 through the calculator
// request keyword with the given ints and floats: its id, -1 on a failure.
int compute(int ch, const char *keyword, const char *name, std::initializer_list<int> ids,
            std::initializer_list<float> nums) {
  const int part = 1;
  int ack = -1, id = -1, second = -1;
  if (ccsstr(ch, keyword, (int)strlen(keyword)) != 0 || ccsint(ch, 1) != 0 ||
      ccrint(ch, 1, &ack) != 0 || ack != 0 || ccsinn(ch, &part, 1) != 0)
    return -1;
  for (int v : ids)
    if (ccsint(ch, v) != 0) return -1;
  for (float v : nums)
    if (ccsflt(ch, v) != 0) return -1;
  if (ccsint(ch, 1) != 0 || ccsstr(ch, name, (int)strlen(name)) != 0 || ccsint(ch, -1) != 0 ||
      ccrint(ch, 1, &id) != 0 ||
      ccrint(ch, 1, &second) != 0)
    return -1;
  return id;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 5) return fail("usage: SERVER GRID.xyz GRID.q VARIABLE_ID [TIMES] [THREADS] [DUMP] [DENSITY_ID]");
  const int id = atoi(argv[4]), times = argc > 5 ? std::max(2, atoi(argv[5])) : 6;
  const int threads = argc > 6 ? atoi(argv[6]) : 0;
  const char *dump_path = argc > 7 && argv[7][0] ? argv[7] : nullptr;
  const int density = argc > 8 ? atoi(argv[8]) : -1;
  int dims[3];
  if (!zone_dims(argv[2], dims)) return fail("cannot read the grid's dimensions");
  pid_t pid = -1;
  const int ch = bench::start_server(argv[1], argv[2], argv[3], &pid);
  if (ch < 0) return fail("no server link");
  if (threads > 0 && (ccsstr(ch, "set_threads", 11) != 0 || ccsint(ch, threads) != 0))
    return fail("set_threads not sent");
  if (density >= 0) {
    const int velocity = compute(ch, "compute velocity", "Velocity", {id, density}, {0.0f});
    if (velocity < 0 || compute(ch, "compute speed", "Speed", {velocity}, {}) < 0)
      return fail("the speed was not made");
  }
  const int n = 100;
  std::vector<float> seeds(3 * n), starts(n, 0.0f);
  float a[3], b[3];
  node(5, 5, 5, a);
  node(5, dims[1] - 6, 5, b);
  for (int s = 0; s < n; s++)
    for (int c = 0; c < 3; c++) seeds[3 * s + c] = a[c] + (b[c] - a[c]) * s / (n - 1);
  std::vector<double> secs;
  long long points = 0;
  std::vector<float> buf;
  std::vector<float> dump;
  auto keep = [&](const float *v, size_t count) { dump.insert(dump.end(), v, v + count); };
  for (int t = 0; t < times; t++) {
    dump.clear();
    const double sent = now();
    int part = 1;
    bool ok = ccsstr(ch, "traces", 6) == 0 && ccsint(ch, n) == 0 &&
              ccsfl2_s3(ch, seeds.data(), n, 3) == 0 && ccsfln(ch, starts.data(), n) == 0 &&
              ccsint(ch, 0) == 0 && ccsint(ch, id) == 0;
    for (float w : {1.0f, 1.0f, 1.0f}) ok = ok && ccsflt(ch, w) == 0;
    ok = ok && ccsint(ch, 2) == 0;
    for (float v : {2.0f, 15.0f, 30.0f, 1000.0f}) ok = ok && ccsflt(ch, v) == 0;
    ok = ok && ccsint(ch, 0) == 0 && ccsint(ch, 0) == 0 && ccsflt(ch, 0.0f) == 0 &&
         ccsint(ch, 1) == 0 && ccsinn(ch, &part, 1) == 0;
    if (!ok) return fail("request not sent");
    int s = 0, v = 0, got = 0;
    if (ccrint(ch, 1, &s) != 0 || ccrint(ch, 1, &v) != 0) return fail("no reply");
    std::vector<int> ids(std::max(1, std::max(s, v)));
    if (s > 0 && ccrinn(ch, 1, ids.data(), s, &got) != 0) return fail("short reply");
    if (v > 0 && ccrinn(ch, 1, ids.data(), v, &got) != 0) return fail("short reply");
    long long received = 0;
    while (true) {
      int trace = 0, word = 0;
      if (ccrint(ch, 1, &trace) != 0) return fail("short reply");
      if (trace == -1) break;
      if (ccrint(ch, 1, &word) != 0) return fail("short reply");
      const float head[2] = {(float)trace, (float)word};
      keep(head, 2);
      if (word <= 0) continue;
      received += word;
      buf.resize(3 * (size_t)word);
      if (ccrfl2_s3(ch, 1, buf.data(), word, 3) != 0) return fail("short piece");
      keep(buf.data(), 3 * (size_t)word);
      if (ccrfln(ch, 1, buf.data(), word, &got) != 0) return fail("short piece");
      keep(buf.data(), word);
      if (ccrfl2_s3(ch, 1, buf.data(), word, 3) != 0) return fail("short piece");
      keep(buf.data(), 3 * (size_t)word);
      for (int k = 0; k < s; k++) {
        if (ccrnscl(ch, 1, buf.data(), word, &got) != 0) return fail("short values");
        keep(buf.data(), word);
      }
      for (int k = 0; k < v; k++) {
        if (ccrnvec(ch, 1, buf.data(), word, &got) != 0) return fail("short values");
        keep(buf.data(), 3 * (size_t)word);
      }
    }
    secs.push_back(now() - sent);
    points = received;
  }
  ccsstr(ch, "Exit", 4);
  int status = 0;
  waitpid(pid, &status, 0);
  if (points == 0) return fail("no trace came back");
  if (dump_path) {
    FILE *f = fopen(dump_path, "wb");
    if (!f || fwrite(dump.data(), sizeof(float), dump.size(), f) != dump.size() || fclose(f) != 0)
      return fail("cannot write the dump");
  }
  std::vector<double> warm(secs.begin() + 1, secs.end());
  std::sort(warm.begin(), warm.end());
  printf("traces %.6f %.6f %lld\n", secs[0], warm[warm.size() / 2], points);
  return 0;
}
