// A server that dies part-way through a "loadp_many" reply, met by the real
// client driven over its driver link: the second case's server is the real
// stand-in behind a relay in this process, which passes every byte until the
// client asks for the parts' geometry, then only the first bytes of the
// reply, and closes both ends as a dying server would. The client answers
// the driver, takes the case offline, keeps the parts it could not load
// undrawn and goes on drawing and serving the first case.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"

namespace {

using std::chrono::seconds;

// Relays a pipe link between the client and the stand-in and cuts the reply
// to the client's first "loadp_many" after `keep` bytes.
class CutRelay {
 public:
  CutRelay(const qtest::CaseServers &servers, int keep) : keep_(keep) {
    to_client_srv_ = dir_.file("srv_out");
    from_client_srv_ = dir_.file("srv_in");
    mkfifo(to_client_srv_.c_str(), 0700);
    mkfifo(from_client_srv_.c_str(), 0700);
    // The client starts "<server> [options] -pipe P1 P2" (the server
    // writes P1 and reads P2); the wrapper hands P1 and P2 to the relay and
    // starts the stand-in on the relay's own pair.
    std::string script = servers.bin_dir() + "/quivane7.server";
    qtest::write_file(script, "#!/bin/sh\n"
                              "for a; do p1=$p2; p2=$a; done\n"
                              "echo \"$p1 $p2\" > '" + dir_.file("pipes.part") + "'\n"
                              "mv '" + dir_.file("pipes.part") + "' '" + dir_.file("pipes") + "'\n"
                              "exec '" + qtest::server_bin() + "' -log '" + dir_.file("server.log") +
                              "' -pipe '" + to_client_srv_ + "' '" + from_client_srv_ + "'\n");
    chmod(script.c_str(), 0700);
    thread_ = std::thread([this] { run(); });
  }
  ~CutRelay() {
    stop_ = true;
    thread_.join();
  }
  bool cut() const { return cut_; }
  std::string server_log() const { return qtest::read_file(dir_.file("server.log")); }

 private:
  static bool write_all(int fd, const char *b, size_t n) {
    while (n > 0) {
      ssize_t w = write(fd, b, n);
      if (w <= 0) return false;
      b += w;
      n -= (size_t)w;
    }
    return true;
  }

  static bool is_fifo(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  }

  // Waits, on the files made in dir, until ready holds or the relay is
  // stopped (looked at every 100 ms) or a minute (times the patience) has
  // passed; ready's last value.
  bool wait_in(const std::string &dir, const std::function<bool()> &ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qtest::patient_ms(60000));
    while (!stop_ && std::chrono::steady_clock::now() < deadline)
      if (qtest::wait_for_files({dir}, ready, 100)) return true;
    return ready();
  }

  void run() {
    // O_RDWR opens of a FIFO never block, whoever comes first.
    int srv_out = open(to_client_srv_.c_str(), O_RDWR), srv_in = open(from_client_srv_.c_str(), O_RDWR);
    std::string pipes;
    wait_in(dir_.path(), [&] { return !(pipes = qtest::read_file(dir_.file("pipes"))).empty(); });
    size_t blank = pipes.find(' ');
    int cl_out = -1, cl_in = -1;  // the client reads cl_out and writes cl_in
    if (blank != std::string::npos) {
      std::string p1 = pipes.substr(0, blank), p2 = pipes.substr(blank + 1);
      if (!p2.empty() && p2.back() == '\n') p2.pop_back();
      // The client starts its server before it makes the FIFOs it names:
      // they are opened once both are there, as the server itself waits.
      if (wait_in(p1.substr(0, p1.rfind('/')), [&] { return is_fifo(p1) && is_fifo(p2); })) {
        cl_out = open(p1.c_str(), O_RDWR);
        cl_in = open(p2.c_str(), O_RDWR);
      }
    }
    const std::string keyword = "loadp_many";
    std::string tail;  // the client's last bytes, for a keyword split over reads
    bool armed = false;
    int passed = 0;
    char buf[65536];
    while (!stop_ && cl_out >= 0 && cl_in >= 0 && !cut_) {
      pollfd fds[2] = {{cl_in, POLLIN, 0}, {srv_out, POLLIN, 0}};
      if (poll(fds, 2, 100) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        ssize_t n = read(cl_in, buf, sizeof buf);
        if (n <= 0) break;
        tail.append(buf, (size_t)n);
        if (tail.find(keyword) != std::string::npos) armed = true;
        if (tail.size() > keyword.size()) tail.erase(0, tail.size() - keyword.size());
        if (!write_all(srv_in, buf, (size_t)n)) break;
      }
      if (fds[1].revents & POLLIN) {
        // The reply goes on past the bytes kept: the server "dies" here.
        if (armed && passed >= keep_) {
          cut_ = true;
          break;
        }
        size_t room = armed ? (size_t)(keep_ - passed) : sizeof buf;
        ssize_t n = read(srv_out, buf, std::min(room, sizeof buf));
        if (n <= 0) break;
        if (armed) passed += (int)n;
        if (!write_all(cl_out, buf, (size_t)n)) break;
      }
    }
    // Every end closed: the client reads the end of its link, the stand-in
    // the end of its own and exits.
    for (int fd : {cl_out, cl_in, srv_out, srv_in})
      if (fd >= 0) close(fd);
  }

  qtest::TempDir dir_{"qcut"};
  std::string to_client_srv_, from_client_srv_;
  int keep_;
  std::atomic<bool> stop_{false}, cut_{false};
  std::thread thread_;
};

class LoadpCut : public testing::TestWithParam<int> {};

TEST_P(LoadpCut, PartsOfTheCutReplyStayUnloadedAndTheCaseGoesOffline) {
  const std::string D = qtest::test_data();
  qtest::DrivenClient c({"-c"});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(1)) << c.client->err();
  auto send_all = [&](const std::vector<std::string> &lines) {
    for (const std::string &l : lines) ASSERT_EQ(c.driver.send(l, 30000), "ok") << l << c.client->err();
  };
  // The first case, served whole: its parts are built and drawn.
  send_all({"data: format case", "data: path " + D, "data: geometry vtk/mixed.vtk", "data: read",
            "data_partbuild: begin", "data_partbuild: select_all", "data_partbuild: create",
            "data_partbuild: end"});

  CutRelay relay(c.servers, GetParam());
  ASSERT_EQ(c.driver.send("case: add Cut", 30000), "ok") << c.client->err();
  send_all({"data: format case", "data: path " + D, "data: geometry vtk/mixed.vtk", "data: read",
            "data_partbuild: begin", "data_partbuild: select_all"});
  // The creation meets the cut: answered, whichever way.
  std::string answer = c.driver.send("data_partbuild: create", 30000);
  EXPECT_TRUE(answer == "ok" || answer == "ERROR") << answer << c.client->err();
  EXPECT_TRUE(relay.cut()) << relay.server_log();
  EXPECT_NE(c.client->err().find("sent a bad \"loadp_many\" reply"), std::string::npos) << c.client->err();
  EXPECT_EQ(c.driver.send("data_partbuild: end", 30000), "ok") << c.client->err();

  // Drawn again from every angle; the client is still there and serves on.
  send_all({"view_transf: rotate 30 20 0", "view: hidden_surface ON", "command: delay 0"});
  // The case is offline: it reads nothing more.
  EXPECT_EQ(c.driver.send("data: read", 30000), "ERROR");
  EXPECT_NE(c.client->err().find("Must be connected to the server to read data."), std::string::npos)
      << c.client->err();
  // The first case still answers.
  send_all({"case: select Case 1", "part: select_all", "part: modify_begin", "part: elt_representation border",
            "part: modify_end", "command: delay 0"});
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

INSTANTIATE_TEST_SUITE_P(ReplyBytes, LoadpCut, testing::Values(0, 8, 30, 60),
                         [](const testing::TestParamInfo<int> &i) { return "At" + std::to_string(i.param); });

}  // namespace
