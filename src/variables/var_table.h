// The variable table as the variables subsystem keeps it: the rows and the
// plain lookups live in model/variables.h; here are the lookups by palette,
// the definitions of computed variables, unique names, the constants store,
// the growth of every part's per-variable arrays with the table, and the
// recording of the names selected in the variable lists.
#pragma once

#include "model/variables.h"
#include "variables/variables.h"

// Constant values, indexed by variable id (the store the "read_view"
// archive section keeps); what_are_constants checks every id against it.
#define VAR_CONSTANTS 300

// What the palettes offer the variable table; the palette subsystem fills
// these at start-up.  Unfilled entries answer as if no case held the
// variable: the outputs stay untouched.
struct Var_palette_calls_rec {
  // Least minimum and greatest maximum of a scalar over the cases that hold it.
  void (*scalar_min_max)(int id, float *min, float *max);
  // Per component (4) the combined minima and maxima of a vector.
  void (*vector_min_max)(int id, float min[4], float max[4]);
};
extern Var_palette_calls_rec Var_palette_calls;

// Table row of the first row whose palette_id is pal, with its id and type
// (or name); -1 when none.
int var_eid_type_from_palette(int pal, int *id, int *type);
int var_name_from_palette(int pal, char *name);
// Every row with palette pal gets palette 0.
void var_remove_palette(int pal);
// 1 when a row has that type and the id (rounded); else *id becomes the id
// of the first row of that type (unchanged when none) and 0.
int check_variable_exists_modify(int type, float *id);
// Mode 0 reads, any other mode sets, a computed variable's definition
// (parts and expression) on row r.  Read mode hands back a new list of
// parts (groups as their parent, parts gone dropped) and a copy of the
// expression, both owned by the caller.  1, or -1 for a row outside the
// table or a failed allocation.
int varinfo_computed(int r, int *count, int **parts, char **expression, int mode);
// Four minima and maxima of row r over all cases: a scalar's range in the
// first pair, a vector's four components; -1 when no part is loaded, else 1.
int variable_minmax(int r, float min[4], float max[4]);
// Makes name (at least 20 bytes) unused by any row; with an empty name the
// suggestion (or "newvar") is the base.  Mode 1 appends the position of a
// clashing row; other modes give -1 on a clash.  1 once the name is free.
int check_gen_uniq_varname(char *name, const char *suggest, int mode);
// Mode 0 reads the value of constant id, mode 1 writes it; other modes and
// ids outside the store do nothing (-1 for those ids, else 1).
int what_are_constants(int id, float *value, int mode);
// The lowest id from 0 up that no row of the table holds.
int var_free_id();
// Grows every part's per-variable arrays to the step past Var_avail_cnt
// and past the highest variable id; new entries 0, new some-defined flags 1.
void realloc_part_variable_stuff();

// Records a selection of count rows (table indices) as "variables:"
// select_varname_begin, the names, select_varname_end, once per key: a key
// equal to the last recorded one records nothing; key -1 forgets it.
void var_rec_selvarnames(int count, const int *rows, int key);
