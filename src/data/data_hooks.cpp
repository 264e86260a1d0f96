// The data folder's hooks (see data_hooks.h).
#include "data/data_hooks.h"

#include <cstdio>
#include <cstring>

#include "base/hooks.h"
#include "client/cases.h"
#include "client/command_dlog.h"
#include "client/startup.h"
#include "data/data_dlog.h"
#include "data/data_format.h"
#include "model/case_files.h"
#include "model/case_paths.h"
#include "model/pbuild_table.h"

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
  data_setup_apply(DATA_SOURCE_START);
  if (Command_proc_err == 1)
    Cmd_line_play = 0;
  else if (Cmd_line_play == 0)
    data_pbuild_manageinit(Data_format[Case_num]);
  int geom = 0, result = 0, measured = 0;
  datachange_flags(&geom, &result, &measured, 1);
}

// What a case read, kept while the case is made anew for a new server.
struct Kept_read_rec {
  int held;                    // 1 when the case had read files
  char name[CASE_NAME_LEN];    // the case it belongs to
  int format, udformat, meshtype, swap;
  int plot3d[4];               // iblanked, multi-zone, read-as, dimension
  char path[PATH_TEXT];
  char files[3][DATA_NAME_LEN];  // geometry, result, measured
  int read[3];                   // which of them had been read
};
static Kept_read_rec Kept_read[MAX_CASES];

// Keeps the reading settings and the file names of a case that has read
// files; a case that has read none keeps what was kept before (a retry).
static void keep_case_files(int c) {
  if (c < 0 || c >= MAX_CASES || !(Gexist[c] || Rexist[c] || Mexist[c])) return;
  Kept_read_rec &k = Kept_read[c];
  k.held = 1;
  snprintf(k.name, sizeof k.name, "%s", Case_info[c].name);
  k.format = Data_format[c];
  k.udformat = Data_udformat[c];
  k.meshtype = Data_meshtype[c];
  k.swap = Swap_server_bytes[c];
  memcpy(k.plot3d, Data_plot3d_rflags[c], sizeof k.plot3d);
  which_path(c, k.path, 0);
  const char *names[3] = {Data_geom_file[c], Data_result_file[c], Data_meas_file[c]};
  const int read[3] = {Gexist[c], Rexist[c], Mexist[c]};
  for (int f = 0; f < 3; f++) {
    snprintf(k.files[f], DATA_NAME_LEN, "%s", names[f]);
    k.read[f] = read[f] && names[f][0];
  }
}

// Reads the kept files of case c again, as a "data: read" of the same
// settings and names would (the current case is c).
static int read_case_files_again(int c) {
  if (c < 0 || c >= MAX_CASES || !Kept_read[c].held) return 0;
  Kept_read_rec &k = Kept_read[c];
  if (strcmp(k.name, Case_info[c].name) != 0) return 0;
  k.held = 0;
  Data_format[c] = k.format;
  Data_udformat[c] = k.udformat;
  Data_meshtype[c] = k.meshtype;
  int native = k.swap != 1 ? 1 : 0;
  server_byte_swap_toggle(&native, 1);
  memcpy(Data_plot3d_rflags[c], k.plot3d, sizeof k.plot3d);
  Plot3d_read_settings_rec p3d = {k.plot3d[0], k.plot3d[1], k.plot3d[2], k.plot3d[3]};
  data_plot3d_readinfo(&p3d, 1);
  which_path(c, k.path, 1);
  char *names[3] = {Data_geom_file[c], Data_result_file[c], Data_meas_file[c]};
  int changed[3] = {0, 0, 0};
  for (int f = 0; f < 3; f++) {
    snprintf(names[f], DATA_NAME_LEN, "%s", k.read[f] ? k.files[f] : "");
    changed[f] = k.read[f];
  }
  datachange_flags(&changed[0], &changed[1], &changed[2], 1);
  const int start = Cmd_data_startstep;
  Cmd_data_startstep = -1;
  Command_proc_err = 0;
  data_setup_apply(1);
  Cmd_data_startstep = start;
  int none[3] = {0, 0, 0};
  datachange_flags(&none[0], &none[1], &none[2], 1);
  const int failed = Command_proc_err == 1 || !(Gexist[c] || Rexist[c] || Mexist[c]);
  Command_proc_err = 0;
  return failed ? -1 : 1;
}

void data_install_hooks() {
  hook_add(&Hooks.case_removed, empty_reading_text);
  Case_calls.keep_case_files = keep_case_files;
  Case_calls.read_case_files_again = read_case_files_again;
  hook_add(&Hooks.reset, reset);
  Startup_calls.load_case = load_case_at_start;
}
