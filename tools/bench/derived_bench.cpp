// quivane_derivedbench: an isosurface and a plane clip of a PLOT3D grid,
// asked of the stand-in server over a loopback socket as the client asks
// them.
//
//   quivane_derivedbench SERVER GRID.xyz GRID.q VARIABLE_ID [TIMES [THREADS]]
//
// Starts SERVER holding the grid and its solution, connected back to a
// socket of its own, and runs the client's half of the handshake. Each time (default 5): "isosurf" of the variable at
// the middle of its range on part 1, then "part info one" and "loadp_many"
// of the new part; then "clip" of part 1 by the plane x = middle of its box
// (intersect), with the same two requests. Each time makes two new part
// numbers, as the client does for each new isosurface or clip: a number
// made again would reuse the arrays its last part held. THREADS (default: the
// server's own choice) goes to the server by "set_threads" first. Each is timed from the request's
// send to the last byte of the part's geometry. Prints "iso SECONDS
// TRIANGLES" and "clip SECONDS ELEMENTS" for the median; 1 on a failure.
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
  fprintf(stderr, "quivane_derivedbench: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 5) return fail("usage: SERVER GRID.xyz GRID.q VARIABLE_ID [TIMES [THREADS]]");
  const int id = atoi(argv[4]), times = argc > 5 ? std::max(1, atoi(argv[5])) : 5;
  const int threads = argc > 6 ? atoi(argv[6]) : 0;  // 0: as many as the machine has
  pid_t pid = -1;
  const int ch = bench::start_server(argv[1], argv[2], argv[3], &pid);
  if (ch < 0) return fail("no server link");
  if (threads > 0 && (ccsstr(ch, "set_threads", 11) != 0 || ccsint(ch, threads) != 0))
    return fail("set_threads not sent");
  // The variable's mid value, from its values on part 1 (not timed).
  int part = 1, rep = 3;
  if (ccsstr(ch, "load scalar parts", 17) != 0 || ccsint(ch, 1) != 0 ||
      ccsinn(ch, &part, 1) != 0 || ccsinn(ch, &rep, 1) != 0 || ccsint(ch, id) != 0)
    return fail("request not sent");
  int a[5] = {0}, got = 0, unused = 0;
  for (int k = 0; k < 5; k++)
    if (ccrinn(ch, 1, &a[k], 1, &got) != 0) return fail("no reply");
  if (ccrint(ch, 1, &unused) != 0 || a[0] != 0 || a[2] <= 0) return fail("no values on part 1");
  std::vector<float> values((size_t)a[2]);
  if (ccrnscl(ch, 1, values.data(), a[2], &got) != 0) return fail("short values");
  auto mm = std::minmax_element(values.begin(), values.end());
  const float mid = 0.5f * (*mm.first + *mm.second);
  // The part's extents: the plane goes through the middle of its box.
  float e[6];
  int status = 0, nodes = 0;
  if (ccsstr(ch, "minm", 4) != 0 || ccsint(ch, 1) != 0 || ccrint(ch, 1, &status) != 0 ||
      ccrint(ch, 1, &nodes) != 0)
    return fail("no extents");
  for (float &v : e)
    if (ccrflt(ch, 1, &v) != 0) return fail("no extents");
  const float c[3] = {0.5f * (e[0] + e[1]), 0.5f * (e[2] + e[3]), 0.5f * (e[4] + e[5])};
  // One made part fetched whole: "part info one", then its geometry as it is.
  auto fetch = [&](int number, long long *elems) {
    int st = 0, len = 0;
    char name[128];
    if (ccsstr(ch, "part info one", 13) != 0 || ccsint(ch, number) != 0 || ccrint(ch, 1, &st) != 0)
      return false;
    if (st == -1) return false;
    if (ccrstr(ch, 1, name, sizeof name, &len) != 0) return false;
    int one = 1, full = 3, none = -1;
    float zero = 0;
    if (ccsstr(ch, "loadp_many", 10) != 0 || ccsint(ch, 1) != 0 || ccsinn(ch, &number, 1) != 0 ||
        ccsinn(ch, &full, 1) != 0 || ccsinn(ch, &none, 1) != 0 || ccsfln(ch, &zero, 1) != 0 ||
        ccsfln(ch, &zero, 1) != 0)
      return false;
    int h[6];
    for (int &v : h)
      if (ccrinn(ch, 1, &v, 1, &got) != 0) return false;
    if (h[0] != 0) return false;
    std::vector<float> xyz((size_t)h[2]);
    for (int k = 0; k < 3; k++)
      if (h[2] > 0 && (ccrfln(ch, 1, xyz.data(), h[2], &got) != 0 || got != h[2])) return false;
    if (h[2] > 0) {
      int flag = 0;
      std::vector<int> starts((size_t)h[3] + 1), conn((size_t)h[4] + 1);
      if (ccrint(ch, 1, &flag) != 0) return false;
      if (flag == 1 && (ccrinn(ch, 1, starts.data(), h[3], &got) != 0 ||
                        ccrinn(ch, 1, conn.data(), h[4], &got) != 0 || ccrint(ch, 1, &flag) != 0))
        return false;
    }
    *elems = h[3];
    (void)one;
    return true;
  };
  std::vector<double> iso, clip;
  long long iso_elems = 0, clip_elems = 0;
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int t = 0; t < times; t++) {
    double sent = now();
    int number = 9001 + 2 * t;
    if (ccsstr(ch, "isosurf", 7) != 0 || ccsint(ch, 0) != 0 || ccsint(ch, id) != 0 ||
        ccsflt(ch, 0) != 0 || ccsflt(ch, 0) != 0 || ccsflt(ch, 0) != 0 || ccsflt(ch, mid) != 0 ||
        ccsint(ch, 0) != 0 || ccsfln(ch, identity, 16) != 0 || ccsint(ch, 1) != 0 ||
        ccsinn(ch, &part, 1) != 0 || ccsint(ch, number) != 0)
      return fail("isosurf not sent");
    if (!fetch(number, &iso_elems)) return fail("isosurface not fetched");
    iso.push_back(now() - sent);
    sent = now();
    number = 9002 + 2 * t;
    const float p1[3] = {c[0], e[2], e[4]}, p2[3] = {c[0], e[3], e[4]}, p3[3] = {c[0], e[3], e[5]};
    if (ccsstr(ch, "clip", 4) != 0 || ccsint(ch, 0) != 0 || ccsint(ch, 0) != 0 ||
        ccsint(ch, 0) != 0 || ccsint(ch, 0) != 0 || ccsfln(ch, p1, 3) != 0 ||
        ccsfln(ch, p2, 3) != 0 || ccsfln(ch, p3, 3) != 0 || ccsint(ch, 1) != 0 ||
        ccsint(ch, 1) != 0 || ccsinn(ch, &part, 1) != 0 || ccsint(ch, 1) != 0 ||
        ccsinn(ch, &number, 1) != 0)
      return fail("clip not sent");
    if (!fetch(number, &clip_elems)) return fail("clip not fetched");
    clip.push_back(now() - sent);
  }
  ccsstr(ch, "Exit", 4);
  int exited = 0;
  waitpid(pid, &exited, 0);
  std::sort(iso.begin(), iso.end());
  std::sort(clip.begin(), clip.end());
  printf("iso %.6f %lld\nclip %.6f %lld\n", iso[iso.size() / 2], iso_elems, clip[clip.size() / 2],
         clip_elems);
  return 0;
}
