// Whole-file writing (see whole_file.h).
#include "base/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int write_whole_file(const std::string &path, const std::string &text) {
  const size_t slash = path.rfind('/');
  std::string tmp = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) +
                    "/.quivane_wholeXXXXXX";
  const int fd = mkstemp(&tmp[0]);
  if (fd < 0) return -1;
  fchmod(fd, 0644);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool written = done == text.size() && fsync(fd) == 0;
  if (close(fd) != 0 || !written || rename(tmp.c_str(), path.c_str()) != 0) {
    unlink(tmp.c_str());
    return -2;
  }
  return 0;
}
