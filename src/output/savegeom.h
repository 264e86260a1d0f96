// Saving geometric entities: the chosen parts of the current case written
// by its server as case files over a range of time steps ("write_geom"),
// or the displayed parts written by the client as one VRML scene, a
// snapshot or one switchable group per time step.  Two front ends end in
// write_geom: the "savegeom:" command category (savegeom_cmdproc, with its
// own settings and the command part selection) and the Save Geometric
// Entities dialog, whose Okay is save_geometric here (its widgets are in
// output/ui/savegeom_dlog).
#pragma once

#include <string>

#include "client/cmd_tables.h"

enum Savegeom_format_code { SAVEGEOM_UNSET = 0, SAVEGEOM_VRML = 1, SAVEGEOM_CASE = 2 };

#define SAVEGEOM_PREFIX_TEXT 235  // characters of a prefix the dialog keeps
#define SAVEGEOM_VRML_PREFIX 250  // a VRML prefix this long or longer is refused
#define SAVEGEOM_OFFLINE_LIMIT 1500.0f  // file size limit (MB) without a connected server

// Results of write_geom beside 1 (all written) and -1 (failure).
#define SAVEGEOM_PARTS_LEFT_OUT (-2)  // written, some selected parts left out (case format)
#define SAVEGEOM_TOO_LARGE 17         // the server's maximum file size was exceeded

extern const Cmd_keyword_rec Cmds_savegeom[];
extern const Cmd_option_rec savgeomformat[];

// The "savegeom:" settings kept between lines (format 0 saves as case).
struct Savegeom_settings_rec {
  int format;         // Savegeom_format_code
  int binary;         // 1 = binary case files
  int begin_step;     // first step number saved
  int end_step;       // last step number saved
  int step_by;        // steps between saved steps, 0 acts as 1
  int single_file;    // 1 = one file for all steps
  float max_size_mb;  // maximum file size of a single file, MB
};
extern Savegeom_settings_rec Savegeom_settings;

// Writes the geometry (see the file comment): count part numbers (groups
// stand for their members; VRML ignores them), the prefix, the binary
// flag, steps begin..end by step, the format, the maximum size in MB and
// the single file flag.  1, SAVEGEOM_PARTS_LEFT_OUT, SAVEGEOM_TOO_LARGE, or
// -1 (nothing to write, a negative step, a refused or failed exchange, a
// VRML file that could not be written).
int write_geom(int count, const int *numbers, const char *prefix, int binary, int begin, int end,
               int step, int format, float max_size_mb, int single_file);

// The file size limit in MB: the current case server's answer while it is
// connected, else SAVEGEOM_OFFLINE_LIMIT.
float savegeom_size_limit();

// The category processor and refresh function of "savegeom:".
int savegeom_cmdproc(CMD_PROC_PARAMS);
void savegeom_ref(int cat_index);
// Forgets the settings and the command selection (tests start afresh).
void savegeom_settings_reset();

// ---- the dialog's logic ----------------------------------------------------------------
// The texts of the dialog's fields when Okay is pressed.
struct Savegeom_fields {
  std::string prefix;
  int format = SAVEGEOM_CASE;  // value of the option-menu row shown
  int binary = 0;
  std::string begin, end, step;
  int single_file = 0;
  std::string size;
};
// Okay: checks the fields, saves, reports and records (see the messages at
// each check).  1 saved, 0 nothing to do (empty prefix), -1 refused or
// failed after its message.
int save_geometric(const Savegeom_fields &f);
// What an opening of the dialog shows: begin, end and step (1), the limit,
// the text of the maximum size field, and whether the time controls are
// sensitive (more than one step).  The size text is the limit with two
// decimals rounded down, so that Okay with the field as shown is within
// the limit.
struct Savegeom_opening {
  int begin = 0, end = 0, step = 1;
  float limit = 0;
  char size_text[32] = "";
  bool times_sensitive = false;
};
Savegeom_opening savegeom_opening();

extern const char *const Savegeom_vrml_directions;
extern const char *const Savegeom_case_directions;
