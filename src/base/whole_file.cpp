// Temporary-file-and-rename writing (see whole_file.h).
#include "base/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

Whole_file::~Whole_file() { whole_file_discard(this); }

int whole_file_open(Whole_file *w, const char *target) {
  whole_file_discard(w);
  if (!target || !*target) {
    errno = ENOENT;
    return -1;
  }
  w->target = target;
  std::string pattern = w->target + ".XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = mkstemp(buf.data());
  if (fd < 0) return -1;
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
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
  if (w->fd < 0) return -1;
  int bad = 0;
  if (w->fp) {
    bad |= fflush(w->fp) != 0 || ferror(w->fp);
    bad |= fclose(w->fp) != 0;
  } else {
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
