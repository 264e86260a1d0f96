// The real stand-in server driven over a socket as the client drives it,
// for tests of its requests: started in a scratch directory with a request
// log, optionally holding a dataset, handshake done; and the same dataset
// read here by the server's own readers, to compare replies with.
#pragma once

#include <string>
#include <vector>

#include "harness.h"
#include "model/model.h"
#include "server_run.h"

namespace qtest {

struct DataServer {
  TempDir work{"srvdata"};
  ServerRun run;
  int ch = -1;
  Ds_case_rec model;  // the dataset as read here, with the -result file of extra (empty without one)
  // A server holding data (a path under the test data folder, or absolute;
  // empty: none) with the further start arguments extra.
  explicit DataServer(const std::string &data, const std::vector<std::string> &extra = {});
  ~DataServer();
  DataServer(const DataServer &) = delete;
  DataServer &operator=(const DataServer &) = delete;
  std::string log();
  // The log once the requests sent so far are done with: what the server
  // does after a request's reply (dropping what it kept) is logged by then.
  std::string synced_log();
};

// Exactly n values of an int or float array (count + values); a failed or
// short read fails the test.
std::vector<int> recv_ints(int ch, int n);
std::vector<float> recv_floats(int ch, int n);

}  // namespace qtest
