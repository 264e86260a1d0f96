// The kinds of target a save is tried against, made in a test's own folder,
// and what must become of each: a link stays a link and the file it names
// is written, a file keeps its mode; a FIFO, a directory, a device and a
// name in a missing folder are refused, left as they were, with a message
// that says what the target is.  Shared by the sweeps over every save.
#pragma once

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace qtest {

struct SaveTarget {
  enum Kind { LINK, DANGLING_LINK, FIFO, LINK_TO_FIFO, DIRECTORY, DEVICE, PRIVATE_FILE, MISSING_FOLDER };
  Kind kind;
  const char *name;
  bool refused;      // the save must be refused
  const char *says;  // what its message says the target is
  bool missing_folder() const { return kind == MISSING_FOLDER; }
};

// Every kind, in a fixed order.  The device is a character device made with
// mknod when the test runs as root, else a link to /dev/null.
const std::vector<SaveTarget> &save_targets();

// What a target was made of: where the save writes, and the file a link
// names ("" for none).
struct TargetState {
  std::string at, named;
  int reader = -1;  // the FIFO's read end held open (held_reader), closed by the check
};

// Makes the folders from folder down to the one at is in.
void make_parents(const std::string &at, const std::string &folder);
// Makes the target t at the path a save writes (its folder exists unless
// t is the missing folder); a failure to make it fails the test.  With
// held_reader a FIFO's read end is held open, so that a save made in this
// process that opens it anyway writes into it (and is seen not to have
// refused it) instead of waiting for ever.
TargetState make_target(const SaveTarget &t, const std::string &at, bool held_reader = false);
// Checks what became of the target after a save answered ok (or not) and
// said said: as described above.  Adds failures naming what went wrong.
void expect_target_outcome(const SaveTarget &t, const TargetState &made, bool answered_ok,
                           const std::string &said);

// The .cpp files under root/dir whose text matches call, named from root
// (dir "" for root itself), skip left out: the files that open a file
// through a safe-target helper.
std::vector<std::string> sources_calling(const std::string &root, const std::string &dir,
                                         const std::regex &call, const std::string &skip);
// Checks that every file found is in walked (what walks it, or why nothing
// does) and every file of walked was found; prints the list under title.
void expect_all_walked(const std::vector<std::string> &found,
                       const std::map<std::string, std::string> &walked, const char *title);

}  // namespace qtest
