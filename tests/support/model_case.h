// A dataset read as the current case (slot 0) by the real stand-in server,
// in this process: the connection code starts the server (through the
// logging wrapper of CaseServers) with the dataset loaded, and the case's
// parts are discovered, their geometry loaded and the view fitted to them
// as a read does.  The destructor quits the server, empties the part
// table and takes away the broken-channel hook the connection installed.
#pragma once

#include <memory>
#include <string>

#include "case_servers.h"

namespace qtest {

class ModelCase {
 public:
  // result_file, when given, is read with the data file (a PLOT3D Q file).
  explicit ModelCase(const std::string &data_file, const std::string &result_file = "");
  ~ModelCase();
  ModelCase(const ModelCase &) = delete;
  ModelCase &operator=(const ModelCase &) = delete;
  // True once the server is connected and the parts are loaded.
  bool ok() const { return ok_; }
  const CaseServers &servers() const { return servers_; }
  // Index into parts of the part with the most elements, -1 when none.
  int largest_part() const;

 private:
  CaseServers servers_;
  bool ok_ = false;
};

// The view switches (the View menu's toggles, texts, legends, plotters) as
// a new client has them, and no emitters: whatever an earlier test of the
// process turned or made.  Every ModelCase begins with it.
void as_a_new_client();

// The time line a read of the model made, gone: its time sets, its steps
// and the current time, as before any read (a later test's read builds its
// own from nothing).
void forget_time_line();

}  // namespace qtest
