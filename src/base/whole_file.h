// Files written whole or not at all: the data goes to a fresh temporary
// file beside the target (same directory, so that the rename stays on one
// file system), which replaces the target only when every write and the
// close succeeded.  A failure removes the temporary file and leaves an
// existing target as it was; a reader never sees a half-written file.
//
// The target is the file a plain write would reach: a symbolic link is
// followed and the file it names is replaced (the link stays), an existing
// file keeps its permissions (and its owner where the process may set it),
// and a target that is not a regular file (a directory, FIFO, socket or
// device) is refused: renaming over it would replace a device node or a
// pipe with a plain file.
#pragma once

#include <cstdio>
#include <string>

struct Whole_file {
  std::string target;  // the file replaced at commit (links followed)
  std::string temp;    // the temporary file being written, "" when none
  std::string why;     // after a refused open: the reason, naming the file
  int fd = -1;         // its descriptor, -1 when closed
  FILE *fp = nullptr;  // a stream over fd once stream() was asked for
  ~Whole_file();       // an uncommitted file is discarded
};

// Creates the temporary file for target: 0, or -1 with errno set (nothing
// created; a refused target also sets why).  A new file gets 0666 less the
// umask, an existing one keeps its mode.
int whole_file_open(Whole_file *w, const char *target);
// A "wb" stream over the open file; null when it cannot be made.
FILE *whole_file_stream(Whole_file *w);
// Flushes, closes (unless released) and renames into place: 0, or -1 (the
// temporary removed).
int whole_file_commit(Whole_file *w);
// Forgets the descriptor and stream without closing them, for a writer
// that closes what it is given; the temporary file stays for the commit.
void whole_file_release(Whole_file *w);
// Closes and removes the temporary file.
void whole_file_discard(Whole_file *w);

// The file a write to path reaches, symbolic links followed (a link to a
// missing file gives that file's name): 0, or -1 with errno set (ELOOP for
// a cycle or too many links, ENAMETOOLONG).
int whole_file_resolve(const char *path, std::string *resolved);
// "" when path names no file or a regular file (after links); otherwise
// what it is ("a directory", "a FIFO", "a socket", "a character device",
// "a block device").
const char *whole_file_kind(const char *path);

// Whether a new file can be made at path (links followed): the file is
// made and removed again; a link stays.  0, or -1 with errno set.
int whole_file_probe(const char *path);

// "" when a save may write path (nothing there, or a regular file once links
// are followed); otherwise the refusal naming path and what it is
// ("'p' is a FIFO, not a regular file: it cannot be saved to.").
std::string whole_file_refusal(const char *path);

// What went wrong, naming path, for a failure of whole_file_open or
// whole_file_commit that left errno at err: the refusal when there was one,
// else the cause in a user's words ("its folder does not exist", "the disk
// is full", ...).
std::string whole_file_failure_text(const Whole_file *w, const char *path, int err);

// A file written as it goes and kept open (a record that grows line by
// line): path opened for writing as a plain write would reach it, links
// followed, an existing file truncated (appended to with append) and
// keeping its mode.  A directory, FIFO, socket or device is refused without
// waiting on it (a FIFO with no reader never blocks the open): null, with
// why set to the message naming path and what it is, or why the file cannot
// be made, and errno set.
FILE *save_stream_open(const char *path, bool append, std::string *why);

// Reading a file a person names, without waiting on it: the open of a FIFO
// with no writer would hold the client for ever, a device like /dev/zero
// never ends and a directory has no bytes.  The descriptor of the regular
// file path reaches (links followed), opened blocking once it is known to
// be one; or -1 with errno set, and kind, when given, set to what path is
// when it is not a regular file ("a FIFO", "a directory", ...; errno
// EINVAL), "" otherwise.
int regular_file_open(const char *path, const char **kind);
// The reason a read of path failed with errno err, naming path: "'p' is a
// FIFO, not a regular file: it cannot be read.", "Could not read 'p': it
// does not exist.", "... it is a link to a file that does not exist." ...
std::string read_failure_text(const char *path, int err);
// A "rb" stream over the regular file path names; null with why, when
// given, set to read_failure_text and errno set.
FILE *read_stream_open(const char *path, std::string *why);

// The whole text as the file path: 0; -1 when the temporary file cannot be
// created (the directory cannot be written, or the target is refused),
// -2 when writing or renaming failed (nothing is left behind); why, when
// given, receives the message naming the file and what went wrong.
int write_whole_file(const std::string &path, const std::string &text, std::string *why = nullptr);
