// Command lines recorded while a piece of a test runs: a user record file
// is opened, recording switched on around fn, and the lines read back
// without the file's version line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "harness.h"

namespace qtest {

// A user record file open while the object lives, recording on (the
// session record off meanwhile).  Closed, the Command dialog's fields are
// refreshed from what the program holds: a refresh while the file was open
// showed its Record toggle on, and a toggle left on is not switched on by
// the next press, which would turn it off instead.
class UserRecord {
 public:
  UserRecord();
  ~UserRecord();
  UserRecord(const UserRecord &) = delete;
  UserRecord &operator=(const UserRecord &) = delete;
  bool opened() const { return opened_; }
  // The lines recorded so far, without the file's version line.
  std::string lines() const;

 private:
  TempDir dir_{"qrecord"};
  std::string path_ = dir_.file("user.rec");
  bool opened_ = false;
};

std::string recorded_lines(const std::function<void()> &fn);
// The session record begun afresh, on, as a new run has it: the one an
// earlier test opened is closed and forgotten (it lay in that test's
// TMPDIR, which may be gone with its directory, so that lines written to
// it could never be read back), and the next line recorded opens a new
// one in the present TMPDIR.
void session_record_anew();
// The non-empty lines of a recorded text.
std::vector<std::string> split_lines(const std::string &text);

}  // namespace qtest
