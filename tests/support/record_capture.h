// Command lines recorded while a piece of a test runs: a user record file
// is opened, recording switched on around fn, and the lines read back
// without the file's version line.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qtest {

std::string recorded_lines(const std::function<void()> &fn);
// The session record begun afresh, on, as a new run has it: the one an
// earlier test opened is closed and forgotten (it lay in that test's
// TMPDIR, which may be gone with its directory, so that lines written to
// it could never be read back), and the next line recorded opens a new
// one in the present TMPDIR.
void session_record_anew();
// The non-empty lines of a recorded text.
std::vector<std::string> split_lines(const std::string &text);

}  // namespace qtest
