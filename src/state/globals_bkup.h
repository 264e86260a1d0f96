// The "globals_view" archive section: the global display modes and view
// toggles, the per-case flags and reader tables, the part-number table, the
// counts of parts, frames and variables, the view-editor values, every part
// record with its geometry and values, the frames and the 16 viewers.  It
// also keeps the settings that no other module reads (defined here).
#pragma once

#include <cstdio>

extern int Zison, Txtleg, Logtog, Meshon, Legenc, Conttt, Vecaro, Tracet;  // 0/1 flags
extern int Spacet, Depcue, Colchg, Sexist, Vexist, Auxon, Place_text;     // 0/1 flags
extern int Var_oldavail_cnt;  // variables of the archive being read
extern int Var_avail_prt;     // archived variable-listing flag
extern int Which_fun_window;  // archived only, 0 unless restored
extern int Mxlflipframe, Mxsurfparts, Mxtraceskept, Mxanimkeyfrm;  // archived only
extern int Time_step_begin, Time_step_end;                         // archived only
extern int Gwmxsz, Gwmysz, Gwmxor, Gwmyor, Gwaxsz, Gwaysz, Gwaxor, Gwayor;  // archived only
// The screen class (Machinetype of the Motif layer, which points this at
// it); without a screen a value of this section's own.
extern int *Globals_screen_class;

#define GLOBALS_VERSION 10.1f
// Archives written before this version hold a trace part's node times and
// orientations for rows 0..n-1 only, without the last node's.
#define GLOBALS_VERSION_TRACE_ROWS 10.05f
#define GLOBALS_TABLE_A 198    // ints of the modes and toggles block
#define GLOBALS_TABLE_B 152    // ints of the counts and reader-tables block
#define GLOBALS_TABLE_C 20     // floats of the view-values block
#define GLOBALS_FRAME_FLOATS 1115
#define GLOBALS_VIEWER_FLOATS 23  // per viewport
#define GLOBALS_STAGE 5000     // floats a block or chunk may hold
#define GLOBALS_MAX_VAR_ROWS 488  // variable rows a part record's float block can carry
#define GLOBALS_MAX_VAR_ARRAY 65546  // per-variable array size: the highest variable id and the step

// Section function of "globals_view": modes 0 save, 2 restore, 4 reset, 5
// scenario save, 6 scenario read; 1, or -1 after the system's text with
// "globals_bkup:" on standard error.  Other modes do nothing and give 1.
int globals_bkup(FILE *fp, int mode);
// The allocator of the value tables a scenario read gives an animated trace
// (calloc; a test may put a failing one in).
extern void *(*Scenario_table_calloc)(size_t count, size_t size);
