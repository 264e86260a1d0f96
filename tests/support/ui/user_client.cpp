// The fresh user client of the replay tests (see user_client.h).
// (GoogleTest before the X headers, whose macros clash with its names)
#include <gtest/gtest.h>

#include "user_client.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <set>
#include <vector>

namespace qtest {

const char *const Build_all_parts =
    "VERSION 7.1\ndata_partbuild: begin\ndata_partbuild: select_all\n"
    "data_partbuild: create\ndata_partbuild: end\n";

static UserStart user_start(const std::string &case_file, const std::string &macros) {
  UserStart s;
  s.case_file = case_file;
  s.macros = macros;
  return s;
}

UserClient::UserClient(const std::string &play_lines, const std::string &case_file,
                       const std::string &macros)
    : UserClient(play_lines, user_start(case_file, macros)) {}

UserClient::UserClient(const std::string &play_lines, const UserStart &start)
    : start_body(play_lines.substr(play_lines.find('\n') + 1)), xvfb(start.width, start.height) {
  if (!xvfb.ok()) return;
  write_file(home.file("start.cmd"), play_lines);
  write_home_files(home, start.home_files);
  if (!start.macros.empty()) {
    const std::string dir = home.path() + "/.quivane7";
    mkdir(dir.c_str(), 0700);
    mkdir((dir + "/macros").c_str(), 0700);
    write_file(dir + "/macros/macro.define", start.macros);
    write_file(dir + "/macros/band.cmd", "VERSION 7.1\nview_transf: action band_zoom\n");
  }
  // Under the sanitizer no frame is noted and next_frame waits its whole time.
  std::map<std::string, std::string> env =
      frame_marks_env(frames.file("marks"), frames.file("pointer"));
  if (start.trace) env["QUIVANE_TRACE"] = "1";
  if (start.widget_places) {
    places = places_dir.file("places");
    for (const auto &[name, value] : widget_places_env(places))
      env[name] = env.count(name) && name == "LD_PRELOAD" ? env[name] + " " + value : value;
  }
  std::vector<std::string> args = {"-ports", std::to_string(free_tcp_port()), "-c"};
  if (!start.case_file.empty()) args.insert(args.end(), {"-case", test_data() + start.case_file});
  args.insert(args.end(), start.args.begin(), start.args.end());
  // "$DISPLAY" names the client's own server (a detached display on it).
  for (std::string &w : args)
    if (w == "$DISPLAY") w = xvfb.display();
  args.insert(args.end(), {"-p", home.file("start.cmd")});
  const std::string user_home = start.home_dir.empty() ? home.path() : start.home_dir;
  client = start_user_client(servers, xvfb.display(), user_home, args, source_home(), env);
}

UserClient::~UserClient() {
  if (client && client->running()) client->stop(SIGTERM);
}

std::string UserClient::record() const {
  const std::string name = session_record_name(client->err());
  return name.empty() ? "<no session record>" : read_file(name);
}

// Whether every line of body stands in text, in the same order (a played
// line may record further lines of its own).
static bool lines_in_order(const std::string &text, const std::string &body) {
  size_t at = 0, from = 0;
  while (from < body.size()) {
    const size_t end = body.find('\n', from);
    const std::string line = body.substr(from, end == std::string::npos ? end : end - from + 1);
    from = end == std::string::npos ? body.size() : end + 1;
    at = text.find(line, at);
    if (at == std::string::npos) return false;
    at += line.size();
  }
  return true;
}

bool UserClient::played() const {
  wait_for_files({servers.tmp_dir()}, [this] {
    return !client->running() || lines_in_order(record(), start_body);
  }, 60000);
  return lines_in_order(record(), start_body);
}

// The marks file grows by a line at every buffer swap.
static long frames_file_size(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (long)st.st_size : 0;
}

bool UserClient::next_frame(int timeout_ms) {
  const std::string marks = frames.file("marks");
  const long now = frames_file_size(marks);
  return wait_for_files({frames.path()}, [&] { return frames_file_size(marks) != now; },
                        timeout_ms);
}

long UserClient::pointer_reads() const { return frames_file_size(frames.file("pointer")); }

// The mark just after the first read of the pointer after mark in the
// reads file text that read accepts; -1 none.
static long read_after(const std::string &text, long mark,
                       const std::function<bool(unsigned, int, int)> &read) {
  for (size_t at = (size_t)std::min<long>(mark, (long)text.size()); at < text.size();) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) break;  // a line still being written
    unsigned mask = 0;
    int x = 0, y = 0;
    if (sscanf(text.c_str() + at, "Q %u %d %d", &mask, &x, &y) == 3 && read(mask, x, y))
      return (long)end + 1;
    at = end + 1;
  }
  return -1;
}

long UserClient::pointer_read(long mark, const std::function<bool(unsigned, int, int)> &read,
                              int timeout_ms) const {
  const std::string path = frames.file("pointer");
  long after = -1;
  wait_for_files({frames.path()}, [&] { return (after = read_after(read_file(path), mark, read)) >= 0; },
                 timeout_ms);
  return after;
}

bool UserClient::loop_running() const {
  const std::string err = client->err();
  int begun = 0, ended = 0;
  for (size_t at = err.find("[trace movmnt "); at != std::string::npos;
       at = err.find("[trace movmnt ", at + 1)) {
    const size_t eol = err.find('\n', at);
    if (eol == std::string::npos) break;  // a line still being written
    const std::string line = err.substr(at, eol - at);
    if (line.find("] run ") == std::string::npos) continue;
    if (line.size() > 7 && line.compare(line.size() - 7, 7, " begins") == 0) begun++;
    if (line.size() > 5 && line.compare(line.size() - 5, 5, " ends") == 0) ended++;
  }
  return begun > ended;
}

bool UserClient::pointer_left(long mark, int x, int y, int timeout_ms) const {
  const std::string path = frames.file("pointer");
  const auto there = [x, y](unsigned, int px, int py) { return px == x && py == y; };
  return wait_for_files({frames.path(), client->output_dir()}, [&] {
    return read_after(read_file(path), mark, there) >= 0 || !loop_running();
  }, timeout_ms);
}

Pixels UserClient::settled(const std::string &name) {
  const std::string path = home.file(name + ".ppm");
  EXPECT_TRUE(played()) << record() << client->err();
  // Taken again at each frame until a capture shows the model, equals the
  // one before and no frame came in between for a second.
  std::string previous;
  for (int tries = 0; tries < 60; tries++) {
    const long swaps = frames_file_size(frames.file("marks"));
    std::set<unsigned long> colours;
    int w = 0, h = 0;
    if (graphics_window_ppm(xvfb.display(), path, &colours, &w, &h)) {
      const std::string now = read_file(path);
      if (now == previous && colours.size() > 2 &&
          frames_file_size(frames.file("marks")) == swaps)
        break;
      previous = now;
    }
    next_frame(1000);
  }
  return read_pixels(path);
}

int largest_difference(const Pixels &a, const Pixels &b) {
  if (!a.ok() || a.w != b.w || a.h != b.h) return 256;
  int most = 0;
  for (size_t i = 0; i < a.rgb.size(); i++) most = std::max(most, std::abs(a.rgb[i] - b.rgb[i]));
  return most;
}

int replay_difference(UserClient &fresh, const Pixels &want) {
  int most = 256;
  if (!fresh.played()) return most;
  // A redraw of the played lines may still come on a loaded machine: each
  // frame is compared again, until none comes for 15 s.
  for (int tries = 0; tries < 60; tries++) {
    most = largest_difference(want, fresh.settled("replayed"));
    if (most <= 1 || !fresh.next_frame(15000)) break;
  }
  return most;
}

}  // namespace qtest
