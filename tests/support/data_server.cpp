// The stand-in server for request tests (see data_server.h).
#include "data_server.h"

#include <gtest/gtest.h>

#include "base/ccp.h"
#include "readers/readers.h"

namespace qtest {

DataServer::DataServer(const std::string &data, const std::vector<std::string> &extra) {
  std::vector<std::string> args = {"-log", work.file("log")};
  if (!data.empty()) {
    std::string path = data[0] == '/' ? data : test_data() + "/" + data;
    args.push_back("-data");
    args.push_back(path);
    // The solution file the server is given is read here too.
    std::string result;
    // Stopping one short keeps a trailing "-result" without a value from reading past the end; of
    // several, the last counts.
    for (size_t k = 0; k + 1 < extra.size(); k++)
      if (extra[k] == "-result") result = extra[k + 1];
    std::string err;
    EXPECT_EQ(read_dataset(&model, path, result, &err), 0) << err;
  }
  args.insert(args.end(), extra.begin(), extra.end());
  ch = tcp_server(&run, work.path(), args);
  EXPECT_GE(ch, 0);
  EXPECT_EQ(client_handshake(ch, -1), 1);
}

// The channel stays open until the server has finished, and is released last.
DataServer::~DataServer() {
  ccsstr(ch, "Exit", 4);
  run.finish();
  ccend(ch);
}

std::string DataServer::log() { return read_file(work.file("log")); }

// The answer to one more request shows that the server has got past the earlier ones, so the log
// is read only after it.
std::string DataServer::synced_log() {
  float undefined = 0;
  EXPECT_EQ(ccsstr(ch, "send undef value", 0), 0);
  EXPECT_EQ(ccrflt(ch, 1, &undefined), 0);
  return log();
}

template <typename T>
static std::vector<T> recv_exact(int ch, int n, int (*recv)(int, int, T *, int, int *)) {
  // At least one element, so that data() points at real storage even when n is 0; the resize below
  // restores the length asked for.
  std::vector<T> v(n > 0 ? n : 1);
  // Starting at -1 keeps a failed read from passing as a count of 0.
  int got = -1;
  EXPECT_EQ(recv(ch, 1, v.data(), n, &got), 0);
  EXPECT_EQ(got, n);
  v.resize(n > 0 ? n : 0);
  return v;
}

std::vector<int> recv_ints(int ch, int n) { return recv_exact(ch, n, ccrinn); }
std::vector<float> recv_floats(int ch, int n) { return recv_exact(ch, n, ccrfln); }

}  // namespace qtest
