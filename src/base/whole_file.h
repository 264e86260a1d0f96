// Writing a small file whole or not at all: the text goes to a temporary
// file in the same directory that is then renamed over the file, so a
// reader never sees a half-written file and a failed write keeps the old one.
#pragma once

#include <string>

// 0; -1 when the temporary file cannot be created (the directory cannot be
// written), -2 when writing or renaming failed (nothing is left behind).
int write_whole_file(const std::string &path, const std::string &text);
