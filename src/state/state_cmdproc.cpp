// Command categories of Saving and restoring state (see state_cmdproc.h).
#include "state/state_cmdproc.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "interact/stereo.h"
#include "state/context.h"
#include "state/full_backup.h"

const Cmd_keyword_rec Cmds_file[] = {
    {"save_full_backup", 1, 's', 0, FILE_SAVE_FULL_BACKUP, nullptr},
    {"restore_full_backup", 1, 's', 0, FILE_RESTORE_FULL_BACKUP, nullptr},
    {"restore_context", 1, 's', 0, FILE_RESTORE_CONTEXT, nullptr},
    {"save_context", 1, 's', 0, FILE_SAVE_CONTEXT, nullptr},
    CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_prefs[] = {{"macro_panel", 1, 'n', 0, PREFS_MACRO_PANEL, nullptr},
                                      CMD_KEYWORD_END};

// The parameter text without the blanks around it.
static std::string trimmed(const char *params) {
  std::string s = params ? params : "";
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// "restore_context" and "save_context" with a file name (asked for with
// "??"). A context file that could not be opened fails the line; the other
// failures of a save are reported and count as done.
static int file_context(int cmd_id, const char *params) {
  char name[CONTEXT_NAME_MAX + 1];
  if (cmd_param_text(params, name, sizeof name, Cmd_no_value_entered) < 0) return -1;
  if (!name[0]) {
    disperr("file: error in file name for restore of context.");
    return -1;
  }
  if (cmd_id == FILE_RESTORE_CONTEXT) return restore_context_file(name);
  int r = save_context_file(name);
  if (r == -1) {
    disperr("Context file save failed.");
    return -1;
  }
  static const char *const Messages[] = {"Error opening context transformation file.",
                                         "Error opening context palette file.",
                                         "Error opening context keyframe animation file."};
  if (r < 0) disperr(Messages[-r - 2]);
  return 1;
}

int file_cmdproc(const char *line, const char *category, const char *keyword, const char *params,
                 int cat_index, int kw_row, int cmd_id, const int *ids, int nids) {
  if (cmd_id == FILE_RESTORE_CONTEXT || cmd_id == FILE_SAVE_CONTEXT)
    return file_context(cmd_id, params);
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

// "prefs: macro_panel ON/OFF": the heads-up macro panel flag, set with the
// other input-device settings as they are.
int prefs_cmdproc(const char *line, const char *category, const char *keyword, const char *params,
                  int cat_index, int kw_row, int cmd_id, const int *ids, int nids) {
  if (cmd_id != PREFS_MACRO_PANEL)
    return cmd_refuse_unbuilt(line, category, keyword, params, cat_index, kw_row, cmd_id, ids, nids);
  float value = 0.0f;
  if (cmd_process_params(cat_index, kw_row, params, &value) < 0) {
    disperr("prefs: Parameters of the command were incorrect.");
    return -1;
  }
  int on = 0, panel = 0, zoom_mode = 0, rotation_mode = 0;
  float zoom = 1.0f, rotation = 1.0f;
  user_defined_input_device_params(&on, &panel, &zoom_mode, &rotation_mode, &zoom, &rotation, 0);
  panel = value != 0.0f ? 1 : 0;
  user_defined_input_device_params(&on, &panel, &zoom_mode, &rotation_mode, &zoom, &rotation, 1);
  return 1;
}

void state_install_commands() {
  cmd_category_install("file:", file_cmdproc, nullptr, nullptr, nullptr, Cmds_file);
  cmd_category_install("prefs:", prefs_cmdproc, nullptr, nullptr, nullptr, Cmds_prefs);
}
