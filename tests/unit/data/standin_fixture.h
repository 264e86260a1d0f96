// The real stand-in server started locally in the generated datasets'
// directory, logging to a file, as case 0's server.
#pragma once

#include "data_fixture.h"
#include "server_run.h"

namespace qtest {

// Starts a stand-in server in the datasets' directory and connects it as
// case slot c; its channel, or -1 when it did not connect.
inline int connect_standin(ServerRun *run, int c, const std::vector<std::string> &extra = {}) {
  int ch = tcp_server(run, test_data(), extra);
  if (ch < 0 || client_handshake(ch, -1) != 1) return -1;
  Isockt[c] = ch;
  Case_info[c].active = 1;
  Online[c + 1] = 1;
  return ch;
}

class StandinTest : public ReadingTest {
 protected:
  void SetUp() override {
    ReadingTest::SetUp();
    ch_ = connect_standin(&run_, 0, {"-log", log_dir_.file("server.log")});
    ASSERT_GE(ch_, 0);
  }
  void TearDown() override {
    if (ch_ >= 0) {
      ccsstr(ch_, "Exit", 4);
      ccend(ch_);
    }
    run_.finish();
    ReadingTest::TearDown();
  }
  std::string server_log() { return read_file(log_dir_.file("server.log")); }
  TempDir log_dir_{"qreadlog"};
  ServerRun run_;
  int ch_ = -1;
};

}  // namespace qtest
