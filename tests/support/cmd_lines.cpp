/*
 * Feeds lines to the command processor with standard error captured, and looks up rows in its
 * keyword tables.
 */
#include "cmd_lines.h"

#include <gtest/gtest.h>

#include <cstring>

#include "client/command_dlog.h"

namespace qtest {

int run_lines(const std::vector<std::string> &lines, std::string *err) {
  testing::internal::CaptureStderr();
  int r = 0;
  // Later lines run even after one fails; no lines at all give 0.
  for (const std::string &l : lines) r = cmd_process(l.c_str());
  std::string e = testing::internal::GetCapturedStderr();
  if (err) *err = e;
  return r;
}

const Cmd_keyword_rec *command_keyword(const char *category, const char *keyword) {
  // An empty keyword ends a category's table.
  for (int k = 0; k < CMD_NCATEGORIES; k++)
    if (Cmds_cat[k].name && !strcmp(Cmds_cat[k].name, category))
      for (const Cmd_keyword_rec *kw = Cmds_cat[k].keywords; kw && kw->keyword[0]; kw++)
        if (!strcmp(kw->keyword, keyword)) return kw;
  return nullptr;
}

}  // namespace qtest
