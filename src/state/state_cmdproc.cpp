// Command categories of Saving and restoring state (see state_cmdproc.h).
#include "state/state_cmdproc.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "state/full_backup.h"
#include "state/prefs.h"

const Cmd_keyword_rec Cmds_file[] = {
    {"save_full_backup", 1, 's', 0, FILE_SAVE_FULL_BACKUP, nullptr},
    {"restore_full_backup", 1, 's', 0, FILE_RESTORE_FULL_BACKUP, nullptr},
    CMD_KEYWORD_END};
// The parameter text without the blanks around it.
static std::string trimmed(const char *params) {
  std::string s = params ? params : "";
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

int file_cmdproc(const char *line, const char *category, const char *keyword, const char *params,
                 int cat_index, int kw_row, int cmd_id, const int *ids, int nids) {
  if (cmd_id != FILE_SAVE_FULL_BACKUP && cmd_id != FILE_RESTORE_FULL_BACKUP)
    return cmd_refuse_unbuilt(line, category, keyword, params, cat_index, kw_row, cmd_id, ids, nids);
  std::string name = trimmed(params);
  if (name.empty() || name.size() > 256) return cmd_bad_parameter(cat_index, keyword);
  const bool save = cmd_id == FILE_SAVE_FULL_BACKUP;
  snprintf(save ? Bkup_autosave_name : Bkup_autorestore_name, 257, "%s", name.c_str());
  Command_proc_err = 0;
  bkup_saverestore_doit(save ? 1 : 3, 1);
  return Command_proc_err ? -1 : 1;
}

void state_install_commands() {
  cmd_category_install("file:", file_cmdproc, nullptr, nullptr, nullptr, Cmds_file);
  cmd_category_install("prefs:", prefs_cmdproc, prefs_cmdproc, nullptr, prefs_ref, Cmds_prefs);
}
