// The data folder's hooks (see data_hooks.h).
#include "data/data_hooks.h"

#include "base/hooks.h"
#include "client/command_dlog.h"
#include "client/startup.h"
#include "data/data_dlog.h"

// An archive reset (mode 0) keeps the per-case data settings.
static void reset(int mode) {
  if (mode == 1) data_plot3d_read_init();
}

// A removed case's reading text is emptied (its block is kept).
static void empty_reading_text(int slot) {
  if (Data_readcmds[slot]) Data_readcmds[slot][0] = '\0';
}

// The -case file's data: a failed read stops the -p file from playing; a
// read with no file to play opens the part loader of the case's format.
static void load_case_at_start() {
  data_setup_apply(1);
  if (Command_proc_err == 1)
    Cmd_line_play = 0;
  else if (Cmd_line_play == 0)
    data_pbuild_manageinit(Data_format[Case_num]);
  int geom = 0, result = 0, measured = 0;
  datachange_flags(&geom, &result, &measured, 1);
}

void data_install_hooks() {
  hook_add(&Hooks.case_removed, empty_reading_text);
  hook_add(&Hooks.reset, reset);
  Startup_calls.load_case = load_case_at_start;
}
