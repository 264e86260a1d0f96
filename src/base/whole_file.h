// Files written whole or not at all: the data goes to a fresh temporary
// file beside the target (same directory, so that the rename stays on one
// file system), which replaces the target only when every write and the
// close succeeded.  A failure removes the temporary file and leaves an
// existing target as it was; a reader never sees a half-written file.
#pragma once

#include <cstdio>
#include <string>

struct Whole_file {
  std::string target;  // the name the file gets at commit
  std::string temp;    // the temporary file being written, "" when none
  int fd = -1;         // its descriptor, -1 when closed
  FILE *fp = nullptr;  // a stream over fd once stream() was asked for
  ~Whole_file();       // an uncommitted file is discarded
};

// Creates the temporary file for target (permissions 0666 less the umask).
// 0, or -1 with errno set (nothing created).
int whole_file_open(Whole_file *w, const char *target);
// A "wb" stream over the open file; null when it cannot be made.
FILE *whole_file_stream(Whole_file *w);
// Flushes, closes and renames into place: 0, or -1 (the temporary removed).
int whole_file_commit(Whole_file *w);
// Closes and removes the temporary file.
void whole_file_discard(Whole_file *w);

// The whole text as the file path: 0; -1 when the temporary file cannot be
// created (the directory cannot be written), -2 when writing or renaming
// failed (nothing is left behind).
int write_whole_file(const std::string &path, const std::string &text);
