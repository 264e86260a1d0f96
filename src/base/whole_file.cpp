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

Whole_file::~Whole_file() { whole_file_discard(this); }

int whole_file_resolve(const char *path, std::string *resolved) {
  std::string at = path ? path : "";
  // As the kernel does, a chain of more than 40 links is taken for a cycle.
  for (int hops = 0; hops <= 40; hops++) {
    struct stat st;
    if (lstat(at.c_str(), &st) != 0) {
      if (errno == ENAMETOOLONG || errno == ELOOP) return -1;
      *resolved = at;  // nothing there yet: the file is made under this name
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      *resolved = at;
      return 0;
    }
    std::vector<char> link((size_t)st.st_size + PATH_MAX + 1);
    const ssize_t n = readlink(at.c_str(), link.data(), link.size() - 1);
    if (n < 0) return -1;
    std::string to(link.data(), (size_t)n);
    // A relative link is read from the folder the link is in.
    const size_t slash = at.rfind('/');
    if (to.empty() || (to[0] != '/' && slash != std::string::npos))
      to = at.substr(0, slash + 1) + to;
    at = to;
  }
  errno = ELOOP;
  return -1;
}

const char *whole_file_kind(const char *path) {
  struct stat st;
  if (!path || stat(path, &st) != 0 || S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISCHR(st.st_mode)) return "a character device";
  if (S_ISBLK(st.st_mode)) return "a block device";
  return "not a regular file";
}

int whole_file_open(Whole_file *w, const char *target) {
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
    w->why = std::string("'") + target + "' is " + whole_file_kind(w->target.c_str()) +
             ", not a regular file: it is not replaced.";
    errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
    return -1;
  }
  std::string pattern = w->target + ".XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = mkstemp(buf.data());
  if (fd < 0) return -1;
  if (exists) {
    // The replacement keeps the owner (where allowed) and the mode.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) st.st_mode &= ~(mode_t)(S_ISUID | S_ISGID);
    fchmod(fd, st.st_mode & 07777);
  } else {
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
  w->fp = fdopen(w->fd, "wb");
  return w->fp;
}

int whole_file_commit(Whole_file *w) {
  if (w->temp.empty()) return -1;
  int bad = 0;
  if (w->fp) {
    bad |= fflush(w->fp) != 0 || ferror(w->fp);
    bad |= fclose(w->fp) != 0;
  } else if (w->fd >= 0) {
    bad |= close(w->fd) != 0;
  }
  w->fp = nullptr;
  w->fd = -1;
  if (!bad && rename(w->temp.c_str(), w->target.c_str()) == 0) {
    w->temp.clear();
    return 0;
  }
  const int saved = errno;
  unlink(w->temp.c_str());
  w->temp.clear();
  errno = saved;
  return -1;
}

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

int write_whole_file(const std::string &path, const std::string &text) {
  Whole_file w;
  if (whole_file_open(&w, path.c_str()) < 0) return -1;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(w.fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (done != text.size()) return -2;  // the destructor removes the temporary file
  return whole_file_commit(&w) == 0 ? 0 : -2;
}
