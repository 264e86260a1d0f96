// The bytes of an archive section in a temporary file, and back.
#pragma once

#include <cstdio>
#include <vector>

namespace qtest {

// Every byte of fp from its start.
inline std::vector<unsigned char> bytes_of(FILE *fp) {
  fflush(fp);
  std::vector<unsigned char> b;
  rewind(fp);
  for (int ch; (ch = getc(fp)) != EOF;) b.push_back((unsigned char)ch);
  return b;
}

// A temporary file holding b, at its start.
inline FILE *file_of(const std::vector<unsigned char> &b) {
  FILE *fp = tmpfile();
  if (!b.empty()) fwrite(b.data(), 1, b.size(), fp);
  rewind(fp);
  return fp;
}

}  // namespace qtest
