// Temporary-file-and-rename writing (see whole_file.h).
#include "base/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

// Resolves a name through its symbolic links, checks what kind of file it reaches, and then opens
// it for a replacing save, a direct save or a read. A replacing save keeps its state in a
// Whole_file: open sets target, temp and the descriptor, a stream may be laid over the descriptor,
// and commit or discard ends it. A non-empty temp marks a temporary file that still has to be
// renamed or removed, which is why the destructor can simply discard. Failures travel as errno and
// are turned into sentences by the two failure_text functions.
Whole_file::~Whole_file() { whole_file_discard(this); }

int whole_file_resolve(const char *path, std::string *resolved) {
  std::string at = path ? path : "";
  // As the kernel does, a chain of more than 40 links is taken for a cycle.
  for (int hops = 0; hops <= 40; hops++) {
    // lstat looks at the link itself, so each round follows one link by hand. Forty links can be
    // followed; if the forty-first name is a link too, the loop ends with ELOOP.
    struct stat st;
    if (lstat(at.c_str(), &st) != 0) {
      // Other errors, such as a missing folder, still count as resolved; the later open of that
      // name then reports them.
      if (errno == ENAMETOOLONG || errno == ELOOP) return -1;
      *resolved = at;  // nothing there yet: the file is made under this name
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      *resolved = at;
      return 0;
    }
    // PATH_MAX is added because st_size can be smaller than the link text, for instance 0 for
    // links under /proc.
    std::vector<char> link((size_t)st.st_size + PATH_MAX + 1);
    const ssize_t n = readlink(at.c_str(), link.data(), link.size() - 1);
    if (n < 0) return -1;
    std::string to(link.data(), (size_t)n);
    // A relative link is read from the folder the link is in.
    const size_t slash = at.rfind('/');
    // For a link /a/b/l holding ../c the next name is /a/b/../c. A link named without any slash
    // needs no prefix, as its text is already relative to the current folder.
    if (to.empty() || (to[0] != '/' && slash != std::string::npos))
      to = at.substr(0, slash + 1) + to;
    at = to;
  }
  errno = ELOOP;
  return -1;
}

// What a file of mode st_mode is, "" for a regular file.
static const char *kind_of(mode_t m) {
  if (S_ISREG(m)) return "";
  if (S_ISDIR(m)) return "a directory";
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISSOCK(m)) return "a socket";
  if (S_ISCHR(m)) return "a character device";
  if (S_ISBLK(m)) return "a block device";
  return "not a regular file";
}

const char *whole_file_kind(const char *path) {
  struct stat st;
  if (!path || stat(path, &st) != 0) return "";
  return kind_of(st.st_mode);
}

// The refusal of a target that is not a regular file, naming it and what it is.
static std::string refusal(const char *target, const char *kind, const char *tail) {
  return std::string("'") + target + "' is " + kind + ", not a regular file: " + tail;
}

int whole_file_probe(const char *path) {
  std::string real;
  if (!path || whole_file_resolve(path, &real) != 0) return -1;
  // O_EXCL makes the open fail on an existing file, so the unlink below removes only a file made
  // here.
  const int fd = open(real.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  close(fd);
  unlink(real.c_str());
  return 0;
}

std::string whole_file_refusal(const char *path) {
  std::string real;
  if (!path || whole_file_resolve(path, &real) != 0) return "";
  const char *kind = whole_file_kind(real.c_str());
  return *kind ? refusal(path, kind, "it cannot be saved to.") : "";
}

int whole_file_open(Whole_file *w, const char *target) {
  // Lets one Whole_file be used again: an unfinished earlier save is dropped before target and
  // temp are overwritten.
  whole_file_discard(w);
  w->why.clear();
  if (!target || !*target) {
    errno = ENOENT;
    return -1;
  }
  if (whole_file_resolve(target, &w->target) != 0) return -1;
  struct stat st;
  const bool exists = stat(w->target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    w->why = refusal(target, whole_file_kind(w->target.c_str()), "it is not replaced.");
    errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
    return -1;
  }
  // The temporary name is built on the resolved target, so /d/out gives /d/out.XXXXXX in the same
  // folder, as rename needs. mkstemp writes the final letters into its argument, hence the
  // writable copy.
  std::string pattern = w->target + ".XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = mkstemp(buf.data());
  if (fd < 0) return -1;
  if (exists) {
    // The replacement keeps the owner (where allowed) and the mode.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) st.st_mode &= ~(mode_t)(S_ISUID | S_ISGID);
    // Set after fchown, because a change of owner can clear the set-id bits. Where the owner could
    // not be kept, those bits were taken out of the mode above.
    fchmod(fd, st.st_mode & 07777);
  } else {
    // umask can only be read by setting it, so it is put back at once. With a mask of 022 the new
    // file gets 0644 instead of the 0600 from mkstemp.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  w->temp = buf.data();
  w->fd = fd;
  return 0;
}

FILE *whole_file_stream(Whole_file *w) {
  if (w->fp) return w->fp;
  if (w->fd < 0) return nullptr;
  // From here the stream owns the descriptor, and closing the stream closes both. If fdopen fails,
  // fd stays with w for the discard.
  w->fp = fdopen(w->fd, "wb");
  return w->fp;
}

int whole_file_commit(Whole_file *w) {
  if (w->temp.empty()) return -1;
  int bad = 0;
  if (w->fp) {
    // Errors are gathered with |= so that fclose still runs after a failed flush. A write error
    // may show up only at the flush or the close, so both count before the rename.
    bad |= fflush(w->fp) != 0 || ferror(w->fp);
    bad |= fclose(w->fp) != 0;
  } else if (w->fd >= 0) {
    bad |= close(w->fd) != 0;
  }
  // Cleared whatever the close returned, so that the destructor does not close the same descriptor
  // again.
  w->fp = nullptr;
  w->fd = -1;
  if (!bad && rename(w->temp.c_str(), w->target.c_str()) == 0) {
    w->temp.clear();
    return 0;
  }
  // unlink may change errno, and the caller needs the cause of the failed close or rename.
  const int saved = errno;
  unlink(w->temp.c_str());
  w->temp.clear();
  errno = saved;
  return -1;
}

// temp is left set, so a later commit skips the closing and goes straight to the rename.
void whole_file_release(Whole_file *w) {
  w->fp = nullptr;
  w->fd = -1;
}

void whole_file_discard(Whole_file *w) {
  if (w->fp)
    fclose(w->fp);
  else if (w->fd >= 0)
    close(w->fd);
  w->fp = nullptr;
  w->fd = -1;
  if (!w->temp.empty()) unlink(w->temp.c_str());
  w->temp.clear();
}

std::string whole_file_failure_text(const Whole_file *w, const char *path, int err) {
  // The refusal wins over err, since it says what the target is.
  if (w && !w->why.empty()) return w->why;
  const char *cause;
  switch (err) {
    case ENOSPC:
    case EDQUOT: cause = "the disk is full"; break;
    case EACCES:
    case EPERM: cause = "its folder cannot be written to"; break;
    case EROFS: cause = "the file system is read-only"; break;
    case ENOENT:
    case ENOTDIR: cause = "its folder does not exist"; break;
    case ENAMETOOLONG: cause = "its name is too long"; break;
    case EISDIR: cause = "it is a directory"; break;
    default: cause = strerror(err); break;
  }
  return std::string("Could not write '") + (path ? path : "") + "': " + cause + ".";
}

int write_whole_file(const std::string &path, const std::string &text, std::string *why) {
  Whole_file w;
  if (whole_file_open(&w, path.c_str()) < 0) {
    if (why) *why = whole_file_failure_text(&w, path.c_str(), errno);
    return -1;
  }
  size_t done = 0;
  // write may take fewer bytes than asked, so each round goes on from done. An empty text skips
  // the loop and commits an empty file.
  while (done < text.size()) {
    const ssize_t n = write(w.fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // A short write leaves the temporary file to the destructor, which removes it.
  if (done == text.size() && whole_file_commit(&w) == 0) return 0;
  if (why) *why = whole_file_failure_text(nullptr, path.c_str(), errno ? errno : EIO);
  return -2;
}

FILE *save_stream_open(const char *path, bool append, std::string *why) {
  std::string real;
  auto fail = [&](const std::string &text, int err) -> FILE * {
    if (why) *why = text;
    // Set last, since building or assigning the text may change errno.
    errno = err;
    return nullptr;
  };
  if (!path || !*path) return fail(whole_file_failure_text(nullptr, "", ENOENT), ENOENT);
  if (whole_file_resolve(path, &real) != 0) {
    const int err = errno;
    return fail(whole_file_failure_text(nullptr, path, err), err);
  }
  if (std::string refused = whole_file_refusal(path); !refused.empty()) return fail(refused, EEXIST);
  // Not blocking: a FIFO made after the check would otherwise hold the open
  // until a reader comes.  Truncated only once it is known to be a file.
  const int fd = open(real.c_str(),
                      O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0),
                      0666);
  if (fd < 0) {
    const int err = errno;
    // A non-blocking open for writing gives ENXIO on a FIFO that has no reader.
    if (err == ENXIO) return fail(refusal(path, "a FIFO", "it cannot be saved to."), EEXIST);
    return fail(whole_file_failure_text(nullptr, path, err), err);
  }
  struct stat st{};
  // Checked on the open descriptor, so the answer holds for the file really opened even if the
  // name was given to another one since the first check.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return fail(refusal(path, kind_of(st.st_mode), "it cannot be saved to."), EEXIST);
  }
  const int fl = fcntl(fd, F_GETFL);
  // The truncation waits until the file is known to be regular, and "w" in fdopen does not
  // truncate by itself. O_NONBLOCK was only for the open and is taken off again.
  if ((!append && ftruncate(fd, 0) != 0) || fl < 0 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) < 0) {
    const int err = errno;
    close(fd);
    return fail(whole_file_failure_text(nullptr, path, err), err);
  }
  FILE *fp = fdopen(fd, append ? "a" : "w");
  if (!fp) {
    const int err = errno;
    close(fd);
    return fail(whole_file_failure_text(nullptr, path, err), err);
  }
  return fp;
}

int regular_file_open(const char *path, const char **kind) {
  if (kind) *kind = "";
  if (!path || !*path) {
    errno = ENOENT;
    return -1;
  }
  // Not blocking: the open of a FIFO waits for a writer.
  const int fd = open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  struct stat st{};
  if (fd < 0) {
    const int err = errno;
    // A socket never opens: say what it is all the same.
    const bool odd = stat(path, &st) == 0 && !S_ISREG(st.st_mode);
    if (kind && odd) *kind = kind_of(st.st_mode);
    // Any existing non-regular file reports EINVAL, whatever open said; otherwise the errno of the
    // open is kept.
    errno = odd ? EINVAL : err;
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (kind) *kind = kind_of(st.st_mode);
    close(fd);
    errno = EINVAL;
    return -1;
  }
  const int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

std::string read_failure_text(const char *path, int err) {
  const char *p = path ? path : "";
  if (!*p) return "No file was named to read.";
  struct stat st;
  // Asked before err is looked at, as EINVAL from regular_file_open would say little to a user.
  if (stat(p, &st) == 0 && !S_ISREG(st.st_mode)) return refusal(p, kind_of(st.st_mode), "it cannot be read.");
  const char *cause;
  switch (err) {
    case ENOENT:
      // stat follows links and lstat does not, so ENOENT on a name lstat finds as a link means
      // that its target is missing.
      cause = lstat(p, &st) == 0 && S_ISLNK(st.st_mode) ? "it is a link to a file that does not exist"
                                                         : "it does not exist";
      break;
    case ENOTDIR: cause = "a folder in its name does not exist"; break;
    case EACCES:
    case EPERM: cause = "it may not be read"; break;
    case ELOOP: cause = "its links go round in a loop"; break;
    case ENAMETOOLONG: cause = "its name is too long"; break;
    default: cause = strerror(err); break;
  }
  return std::string("Could not read '") + p + "': " + cause + ".";
}

FILE *read_stream_open(const char *path, std::string *why) {
  const int fd = regular_file_open(path, nullptr);
  FILE *fp = fd >= 0 ? fdopen(fd, "rb") : nullptr;
  if (fp) return fp;
  const int err = errno;
  // Reached with an open descriptor only when fdopen failed; err was taken first because close may
  // change errno.
  if (fd >= 0) close(fd);
  if (why) *why = read_failure_text(path, err);
  errno = err;
  return nullptr;
}
