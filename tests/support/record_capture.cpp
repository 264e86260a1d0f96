/*
 * Captures the command lines a test produces by pointing the program's own recorder at a temporary
 * file and reading that back. The recorder's state is global, so two captures must not overlap:
 * the end of one switches recording off for both.
 */
#include "record_capture.h"

#include <cstdio>
#include <cstdlib>

#include "client/command_dlog.h"
#include "harness.h"

namespace qtest {

UserRecord::UserRecord() {
  Recrdr_backup = 0;
  opened_ = cmd_recordto(path_.c_str()) == 1;
  Recrdr = 1;
}

UserRecord::~UserRecord() {
  cmd_record_off();
  Recrdr = 0;
  cmd_interf_refresh();
}

std::string UserRecord::lines() const {
  std::string rec = read_file(path_);
  size_t eol = rec.find('\n');
  bool versioned = rec.compare(0, 8, "VERSION ") == 0 && eol != std::string::npos;
  return versioned ? rec.substr(eol + 1) : rec;
}

std::string recorded_lines(const std::function<void()> &fn) {
  UserRecord record;
  // A marker instead of "", so that a failed open cannot pass for a run that recorded nothing.
  if (!record.opened()) return "<record file not opened>";
  fn();
  return record.lines();
}

void session_record_anew() {
  if (Cmd_backupfile) fclose(Cmd_backupfile);
  Cmd_backupfile = nullptr;
  free(Cmd_backupfilename);
  Cmd_backupfilename = nullptr;
  Recrdr_backup = 1;
}

std::vector<std::string> split_lines(const std::string &text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

}  // namespace qtest
