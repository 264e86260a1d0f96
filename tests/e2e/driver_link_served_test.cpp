// The driver link and the listener for the next driver stay served while
// the client is busy in its own loops: the interaction loop animating with
// the pointer resting in the graphics window; and while a stopped server
// keeps the client waiting for its reply, the window repaints and the lines
// the driver sent meanwhile wait their turn.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"
#include "screenshot.h"

namespace {

using std::chrono::seconds;

// Where a driver was served, read from the client's trace: the pass of the
// interaction loop whose start found it waiting to be accepted (0: no pass
// found it waiting) and the pass that greeted it (0: not greeted, or
// greeted outside the loop's passes).
struct DriverServed {
  int waiting = 0, greeted = 0;
};

// The passes of the first driver waiting and greeted in what standard
// error holds from offset from on; the passes are counted over all of it.
DriverServed driver_served(const std::string &err, size_t from) {
  DriverServed d;
  int pass = 0;  // the pass under way at each line, 0 outside a run
  for (size_t at = 0, end; at < err.size(); at = end + 1) {
    end = err.find('\n', at);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(at, end - at);
    const size_t p = line.find("] pass ");
    if (p != std::string::npos) pass = atoi(line.c_str() + p + 7);
    if (line.find("[trace movmnt ") == 0 && line.find(" ends") != std::string::npos) pass = 0;
    if (at < from) continue;
    if (!d.waiting && p != std::string::npos &&
        line.find("a driver waits to be accepted") != std::string::npos)
      d.waiting = pass;
    if (!d.greeted && line.find("] greeting the driver on ch ") != std::string::npos)
      d.greeted = pass;
  }
  return d;
}

// A driven client whose interaction loop reports on standard error each run
// it begins and ends ("[trace movmnt PID] run N begins") and each pass of
// the run ("pass N", with a driver waiting to be accepted when there is
// one), and whose driver link reports each driver it greets.
struct TracedClient {
  explicit TracedClient(const std::vector<std::string> &extra = {}) {
    setenv("QUIVANE_TRACE", "1", 1);
    c = std::make_unique<qtest::DrivenClient>(extra);
    unsetenv("QUIVANE_TRACE");
  }
  // The number of the last run begun so far, 0 for none.
  int last_run() const {
    const std::string err = c->client->err();
    int last = 0;
    for (size_t at = err.find("] run "); at != std::string::npos; at = err.find("] run ", at + 1))
      last = std::max(last, atoi(err.c_str() + at + 6));
    return last;
  }
  bool xdotool(const std::vector<std::string> &words) {
    std::vector<std::string> argv{"/usr/bin/xdotool"};
    argv.insert(argv.end(), words.begin(), words.end());
    qtest::RunOptions o;
    o.env["DISPLAY"] = c->xvfb.display();
    return qtest::run_program(argv, o).status == 0;
  }
  // Moves the pointer into the middle of the graphics window and waits
  // until the interaction loop has begun a new run there.
  bool rest_pointer_in_graphics() {
    int x = 0, y = 0, w = 0, h = 0;
    if (!qtest::graphics_window_rect(c->xvfb.display(), &x, &y, &w, &h)) return false;
    const int before = last_run();
    if (!xdotool({"mousemove", "--sync", std::to_string(x + w / 2), std::to_string(y + h / 2)}))
      return false;
    return c->client->wait_for_err("] run " + std::to_string(before + 1) + " begins",
                                   std::chrono::milliseconds(30000));
  }
  std::unique_ptr<qtest::DrivenClient> c;
};

TEST(DriverLinkServed, ANewDriverIsGreetedWhileTraceAnimationRunsUnderThePointer) {
  TracedClient t;
  qtest::DrivenClient &c = *t.c;
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_TRUE(t.xdotool({"mousemove", "--sync", "0", "0"}));
  ASSERT_EQ(c.driver.send("anim_traces: animate_traces on"), "ok");
  ASSERT_TRUE(t.rest_pointer_in_graphics()) << c.client->err();

  // The animating loop answers the driver's lines, and once that driver
  // has gone greets the next one within the one run of the loop that began
  // under the pointer, in the pass that found it waiting or the next: not
  // passes later, nor by the event loop once the run ended. (The waits below
  // only bound a hang; what is checked is the pass, not the time.)
  const int run = t.last_run();
  EXPECT_EQ(c.driver.send("command: delay 0"), "ok") << c.client->err();
  ASSERT_TRUE(c.driver.send_only("Close Command Driver"));
  EXPECT_TRUE(c.driver.closed_by_peer(30000));
  c.driver.close();
  const size_t closed_at = c.client->err().size();
  qtest::DriverClient next;
  ASSERT_TRUE(next.connect(c.port, 30000)) << c.client->err();
  ASSERT_EQ(next.greeting(30000), "Hello Command Driver") << c.client->err();
  // The greeting's trace line was written before the greeting was sent.
  const DriverServed served = driver_served(c.client->err(), closed_at);
  EXPECT_GT(served.greeted, 0) << "the driver was not greeted by a pass of the loop";
  if (served.waiting > 0) {
    EXPECT_GE(served.greeted, served.waiting);
    EXPECT_LE(served.greeted - served.waiting, 1)
        << "the driver waited from pass " << served.waiting << " to pass " << served.greeted;
  }
  EXPECT_EQ(next.send("command: frobnicate"), "ERROR");
  EXPECT_EQ(t.last_run(), run) << "the loop's run ended before the driver was served";
  EXPECT_EQ(next.send("anim_traces: animate_traces off"), "ok");
  EXPECT_TRUE(next.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

// True once the graphics area shows more than one colour (the model drawn),
// looked at again after each drawing on the screen until timeout_ms has
// passed.
bool model_shown(const std::string &display, const std::string &path, int timeout_ms) {
  return qtest::wait_for_screen(display, [&] {
    std::set<unsigned long> colours;
    int w = 0, h = 0;
    return qtest::graphics_window_ppm(display, path, &colours, &w, &h) && colours.size() > 1;
  }, timeout_ms);
}

TEST(DriverLinkServed, TheWindowRepaintsWhileAStoppedServerIsAwaited) {
  TracedClient t({"-c"});
  qtest::DrivenClient &c = *t.c;
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(1)) << c.client->err();
  for (const std::string &line :
       {std::string("data: format case"), "data: path " + qtest::test_data(),
        std::string("data: geometry vtk/mixed.vtk"), std::string("data: read"),
        std::string("data_partbuild: begin"), std::string("data_partbuild: select_all"),
        std::string("data_partbuild: create"), std::string("data_partbuild: end"),
        std::string("part: select_begin"), std::string(" 1"), std::string("part: select_end"),
        std::string("isos: begin"), std::string("isos: variable temperature"),
        std::string("isos: value 6.5")})
    ASSERT_EQ(c.driver.send(line, 30000), "ok") << line << c.client->err();
  const qtest::TempDir shots("qrepaint");
  ASSERT_TRUE(model_shown(c.xvfb.display(), shots.file("before.ppm"), 20000));

  // The server stops; the driver asks for an isosurface and, without
  // waiting, for another variable (another exchange with the server).
  const pid_t server = c.servers.started()[0];
  ASSERT_EQ(kill(server, SIGSTOP), 0);
  ASSERT_TRUE(c.driver.send_only("isos: create"));
  ASSERT_TRUE(c.driver.send_only("variables: activate pressure"));
  // The main window unmapped and mapped again: the graphics area comes back
  // only when the waiting client repaints it.
  std::string found;
  {
    qtest::RunOptions o;
    o.env["DISPLAY"] = c.xvfb.display();
    found = qtest::run_program({"/usr/bin/xdotool", "search", "--onlyvisible", "--name",
                                "^Quivane$"}, o).out;
  }
  const std::string win = found.substr(0, found.find('\n'));
  ASSERT_FALSE(win.empty());
  ASSERT_TRUE(t.xdotool({"windowunmap", "--sync", win}));
  ASSERT_TRUE(t.xdotool({"windowmap", "--sync", win}));
  const bool repainted = model_shown(c.xvfb.display(), shots.file("waiting.ppm"), 20000);
  ASSERT_EQ(kill(server, SIGCONT), 0);
  EXPECT_TRUE(repainted) << "the window stayed blank while the reply was awaited";

  // Both lines are answered in their order, each with its own exchange.
  EXPECT_EQ(qtest::strip_nul(c.driver.recv(30000)), "ok") << c.client->err();
  EXPECT_EQ(qtest::strip_nul(c.driver.recv(30000)), "ok") << c.client->err();
  const std::string log = c.servers.log_of(server);
  EXPECT_TRUE(qtest::in_order(log, {"isosurf ", "part info one", "add scalar"})) << log;
  EXPECT_EQ(c.client->err().find("is busy awaiting a reply"), std::string::npos)
      << c.client->err();
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

}  // namespace
