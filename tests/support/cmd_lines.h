// Command lines run in process as the command processor takes them.
#pragma once

#include <string>
#include <vector>

#include "client/cmd_tables.h"

namespace qtest {

// Runs the lines through cmd_process; the result of the last one, and what
// went to standard error (the error box on the console) into *err.
int run_lines(const std::vector<std::string> &lines, std::string *err = nullptr);

// The row of keyword in the keyword table of category ("clip:") as this
// process's command tables hold them (app_init builds them); null when
// there is none.
const Cmd_keyword_rec *command_keyword(const char *category, const char *keyword);

}  // namespace qtest
