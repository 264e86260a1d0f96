// Reader set-up per case: the pending state of the "data:" commands and the
// read that uses them (the per-case format, file names and what has been
// read are kept in model/case_files.h).
#pragma once

#include "client/cases.h"
#include "model/case_files.h"

#include "data/data_format.h"
// Reads the current case's data: source 0 the File Selection dialog, any
// other value a command or the start-up case file (DATA_SOURCE_START),
// whose settings are the case's names and the pending "data:" state. The
// dialog and the start-up read record their "data:" lines, since no line
// of the person's asked for them; a command's own line is recorded. 1, or
// -1 after showing why (a failed command read sets Command_proc_err).
#define DATA_SOURCE_START 2  // the read the -case option asks for at the start
int data_setup_apply(int source);
// Mode 0 copies the pending PLOT3D settings of the "data:" commands into
// *rec, any other mode sets them from it. They start all 0.
void data_plot3d_readinfo(Plot3d_read_settings_rec *rec, int mode);
// The current case's native-binary setting (1 native, 0 swapped): mode 0
// reads it into *value, mode 1 stores it and sends "swapbytes" with the
// swap flag to the case's server. 0.
int server_byte_swap_toggle(int *value, int mode);
// Set by the Motif layer: shows the File Selection dialog again after a
// failed read, and rebuilds the main part list after a geometry read.
extern void (*Data_fileselect_show)();
extern void (*Data_partlist_refresh)();

// What the File Selection dialog's data section holds for a dialog read.
struct Data_fileselect_rec {
  int native;                     // native-binary toggle
  int format;                     // format code of the shown format row
  int load;                       // load choice of the single-file formats, 0..3
  Plot3d_read_settings_rec p3d;   // the PLOT3D loader's settings
  char path[255];                 // the texts as typed
  char geom[255];
  char result[255];
  char meas[255];
  int start_on;                   // starting-time-step toggle
  char start_text[32];            // its text
};
enum Data_fileselect_field {
  DATA_FIELD_PATH,
  DATA_FIELD_GEOMETRY,
  DATA_FIELD_RESULT,
  DATA_FIELD_MEASURED,
  DATA_FIELD_START_STEP,
};
// Set by the Motif layer: reads the data section (-1 when the dialog does
// not exist, -2 when its starting time step is refused, with the message
// shown) and sets the text of one of its fields.
extern int (*Data_fileselect_get)(Data_fileselect_rec *out);
extern void (*Data_fileselect_set)(int field, const char *text);
// Opens the part loader of a reader format.
void data_pbuild_manageinit(int format);
// Mode 0 copies the pending geometry/result/measured changed flags into the
// three ints; mode 1 sets the pending flags from them.
void datachange_flags(int *geom, int *result, int *measured, int mode);
