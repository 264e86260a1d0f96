// quivane_drive: plays command lines into a running client over its external
// command driver link, for make demo and make bench.
//
//   quivane_drive PORT [TIMEOUT_S]   lines from standard input
//
// Each line is sent and must be answered "ok". Lines beginning with '!' are
// the tool's own:
//   !shot FILE       the main graphics area, as the screen shows it, into FILE
//                    (a binary PPM), from the display named by DISPLAY
//   !root FILE       the whole screen into FILE (PNG)
//   !picture FILE    as !shot, and prints "picture WIDTH HEIGHT COLOURS DRAWN
//                    TONES": the area's size, its number of distinct colours,
//                    of pixels not of the background (the top left corner's
//                    colour), and of the colours other than the background
//                    that each cover at least a thousandth of the area (the
//                    faces of a shaded model turned to the light at several
//                    angles show as many tones; an unlit model one, the thin
//                    edges between faces none)
//   !mark NAME       prints "NAME <seconds since the first line> <seconds of
//                    the monotonic clock>"
//   !repeat N LINE   sends LINE N times and prints "repeat N <seconds>"
//   !hwm NAME PID... prints "NAME MB..." with the peak resident memory (VmHWM)
//                    of each process so far, once every line before it was
//                    answered ("-" for a process not found)
//   !rss NAME PID... the same with the resident memory now (VmRSS)
//   !cpu NAME PID... prints "NAME SECONDS..." with the processor time (user
//                    and system) of each process so far ("-" not found);
//                    the difference of two such lines against the wall time
//                    between them tells work from waiting
//   !pick FX FY      moves the pointer onto the main graphics area at FX, FY
//                    (fractions of its width from the left and of its height
//                    from the top) and presses the pick key "p" there; then
//                    waits until the probe's white marker shows there, at
//                    most TIMEOUT_S and 30 s
//   !quit            sends "quit" without waiting for an answer
// The exit status is 0 when every line was answered "ok", else 1.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "driver_client.h"
#include "screenshot.h"
#include "xtest_pointer.h"

namespace {

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Pixels of the picture in file whose colour is not that of its top left
// corner (the background), and the colours among them that each cover at
// least a thousandth of the picture; -1 when it cannot be read.
void off_background(const std::string &file, long *drawn, long *tones) {
  *drawn = *tones = -1;
  qtest::Pixels px = qtest::read_pixels(file);
  if (!px.ok()) return;
  std::map<unsigned long, long> count;
  for (int y = 0; y < px.h; y++)
    for (int x = 0; x < px.w; x++) {
      const unsigned char *c = px.at(x, y);
      if (memcmp(c, px.at(0, 0), 3) != 0) count[(unsigned long)c[0] << 16 | c[1] << 8 | c[2]]++;
    }
  const long least = (long)px.w * px.h / 1000 + 1;
  *drawn = *tones = 0;
  for (const auto &kv : count) {
    *drawn += kv.second;
    if (kv.second >= least) ++*tones;
  }
}

// A memory figure of process pid in MB (field: "VmHWM", the peak resident
// memory, or "VmRSS", the resident memory now), as text; "-" when it cannot
// be read.
std::string status_mb(const std::string &pid, const char *field) {
  FILE *f = fopen(("/proc/" + pid + "/status").c_str(), "r");
  if (!f) return "-";
  char line[256];
  std::string mb = "-";
  long kb = 0;
  while (fgets(line, sizeof line, f))
    if (!strncmp(line, field, strlen(field)) && line[strlen(field)] == ':' &&
        sscanf(line + strlen(field) + 1, "%ld", &kb) == 1) {
      char text[32];
      snprintf(text, sizeof text, "%.1f", kb / 1024.0);
      mb = text;
      break;
    }
  fclose(f);
  return mb;
}

// The processor time process pid has used, in seconds, as text; "-" when it
// cannot be read. It is the sum of its threads' run times in nanoseconds
// (the scheduler's own count), not the user and system times, which move
// in clock ticks: a hundred quick copies take a few ticks, and a tick more
// or less would change their ratio by half. A process whose threads cannot
// be listed falls back to the tick counts.
std::string cpu_seconds(const std::string &pid) {
  char out[32];
  if (DIR *d = opendir(("/proc/" + pid + "/task").c_str())) {
    unsigned long long ns = 0;
    bool any = false;
    while (dirent *e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      FILE *t = fopen(("/proc/" + pid + "/task/" + e->d_name + "/schedstat").c_str(), "r");
      if (!t) continue;
      unsigned long long run = 0;
      if (fscanf(t, "%llu", &run) == 1) {
        ns += run;
        any = true;
      }
      fclose(t);
    }
    closedir(d);
    if (any) {
      snprintf(out, sizeof out, "%.4f", (double)ns / 1e9);
      return out;
    }
  }
  FILE *f = fopen(("/proc/" + pid + "/stat").c_str(), "r");
  if (!f) return "-";
  char line[1024];
  std::string text = "-";
  if (fgets(line, sizeof line, f)) {
    // The fields after the name (which may hold blanks) from the state on:
    // utime and stime are the 12th and 13th of them.
    const char *close = strrchr(line, ')');
    unsigned long utime = 0, stime = 0;
    if (close && sscanf(close + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                        &stime) == 2) {
      snprintf(out, sizeof out, "%.2f", (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK));
      text = out;
    }
  }
  fclose(f);
  return text;
}

// Seconds of the monotonic clock, the one other processes' marks use.
double monotonic() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Near-white pixels of the graphics area within 24 pixels of (x, y) (from
// the top left), as the screen shows them now; -1 when it cannot be read.
long white_near(const char *dpy, const std::string &file, int x, int y) {
  std::set<unsigned long> colours;
  int w = 0, h = 0;
  if (!qtest::graphics_window_ppm(dpy, file, &colours, &w, &h)) return -1;
  const qtest::Pixels px = qtest::read_pixels(file);
  if (!px.ok()) return -1;
  long n = 0;
  for (int j = std::max(0, y - 24); j < std::min(px.h, y + 25); j++)
    for (int i = std::max(0, x - 24); i < std::min(px.w, x + 25); i++) {
      const unsigned char *c = px.at(i, j);
      n += c[0] > 200 && c[1] > 200 && c[2] > 200;
    }
  return n;
}

// "!pick FX FY": the pick key pressed with the pointer there, and the
// probe's white marker awaited at that place.
bool pick(const char *dpy, const std::string &where, int timeout_ms) {
  double fx = -1, fy = -1;
  if (sscanf(where.c_str(), "%lf %lf", &fx, &fy) != 2 || fx < 0 || fx > 1 || fy < 0 || fy > 1)
    return false;
  int x = 0, y = 0, w = 0, h = 0;
  if (!qtest::graphics_window_rect(dpy, &x, &y, &w, &h)) return false;
  char tmpl[] = "/tmp/quivane_pickXXXXXX";
  const int fd = mkstemp(tmpl);
  if (fd < 0) return false;
  close(fd);
  const std::string file = tmpl;
  const int ax = (int)(fx * (w - 1)), ay = (int)(fy * (h - 1));
  const long before = white_near(dpy, file, ax, ay);
  bool ok = before >= 0 && qtest::xdotool({"mousemove", "--sync", std::to_string(x + ax), std::to_string(y + ay)}) &&
            qtest::xdotool({"key", "p"});
  // The client answers the key in its own time: the marker drawn at the
  // place is the sign that the pick was made.
  bool marked = false;
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(std::min(timeout_ms, 30000));
  while (ok && !marked && std::chrono::steady_clock::now() < until) {
    usleep(50000);
    marked = white_near(dpy, file, ax, ay) > before + 20;
  }
  unlink(file.c_str());
  return ok && marked;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "USAGE: quivane_drive PORT [TIMEOUT_S] < lines\n");
    return 2;
  }
  const int port = atoi(argv[1]);
  const int timeout_ms = (argc > 2 ? atoi(argv[2]) : 60) * 1000;
  const char *dpy = getenv("DISPLAY");
  qtest::DriverClient driver;
  // The refused attempts before the client listens are not news: their
  // messages are dropped.
  int keep_err = dup(2), null_fd = open("/dev/null", O_WRONLY);
  if (null_fd >= 0) dup2(null_fd, 2);
  bool linked = driver.connect(port, timeout_ms);
  if (keep_err >= 0) dup2(keep_err, 2), close(keep_err);
  if (null_fd >= 0) close(null_fd);
  if (!linked || driver.greeting(timeout_ms) != "Hello Command Driver") {
    fprintf(stderr, "quivane_drive: no driver link on port %d\n", port);
    return 1;
  }
  auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    if (line[0] != '!') {
      std::string answer = driver.send(line, timeout_ms);
      if (answer != "ok") {
        fprintf(stderr, "quivane_drive: \"%s\" answered %s\n", line.c_str(), answer.c_str());
        status = 1;
      }
      continue;
    }
    size_t sp = line.find(' ');
    std::string word = line.substr(1, sp == std::string::npos ? std::string::npos : sp - 1);
    std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
    if (word == "shot" || word == "picture") {
      int w = 0, h = 0;
      std::set<unsigned long> colours;
      if (!dpy || !qtest::graphics_window_ppm(dpy, rest, &colours, &w, &h)) {
        fprintf(stderr, "quivane_drive: no graphics area to capture into %s\n", rest.c_str());
        status = 1;
      } else if (word == "picture") {
        long drawn = 0, tones = 0;
        off_background(rest, &drawn, &tones);
        printf("picture %d %d %zu %ld %ld\n", w, h, colours.size(), drawn, tones);
        fflush(stdout);
      }
    } else if (word == "root") {
      if (!dpy || !qtest::capture_root(dpy, rest)) status = 1;
    } else if (word == "mark") {
      printf("%s %.6f %.6f\n", rest.c_str(), since(t0), monotonic());
      fflush(stdout);
    } else if (word == "hwm" || word == "rss" || word == "cpu") {
      std::istringstream in(rest);
      std::string name, pid, out;
      in >> name;
      while (in >> pid)
        out += " " + (word == "cpu" ? cpu_seconds(pid)
                                    : status_mb(pid, word == "hwm" ? "VmHWM" : "VmRSS"));
      printf("%s%s\n", name.c_str(), out.c_str());
      fflush(stdout);
    } else if (word == "repeat") {
      size_t at = rest.find(' ');
      int n = atoi(rest.c_str());
      std::string cmd = at == std::string::npos ? "" : rest.substr(at + 1);
      auto r0 = std::chrono::steady_clock::now();
      for (int k = 0; k < n && status == 0; k++)
        if (driver.send(cmd, timeout_ms) != "ok") status = 1;
      printf("repeat %d %.6f\n", n, since(r0));
      fflush(stdout);
    } else if (word == "pick") {
      if (!dpy || !pick(dpy, rest, timeout_ms)) {
        fprintf(stderr, "quivane_drive: no pick at %s\n", rest.c_str());
        status = 1;
      }
    } else if (word == "quit") {
      driver.send_only("quit");
    } else {
      fprintf(stderr, "quivane_drive: unknown %s\n", line.c_str());
      status = 1;
    }
  }
  return status;
}
