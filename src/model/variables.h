// The variable table: one row per variable of every case, its counts by kind
// and case, the size of the per-variable arrays of a part, the table of
// server-to-server connections and the plain lookups that only read or
// write the rows.  The variables subsystem fills the table when cases are
// loaded; until then Variables is null (or whatever a test points it at)
// and Var_avail_cnt 0.
#pragma once

#include <string>

#include "client/cases.h"

extern float Undefined;                 // servers' value for undefined results; 0.0 until sent
extern int Var_avail_cnt;               // rows of the variable table
extern int Var_caseavail_cnt[MAX_CASES]; // variables per case slot
extern int Var_avail_scl;               // scalar variables
extern int Var_avail_vct;               // vector variables
extern int Var_avail_scl_complex;       // complex scalar variables
extern int Var_avail_vct_complex;       // complex vector variables
extern int Var_avail_tensor;            // tensor variables
extern int Var_avail_cons;              // constants (one row per case and constant)
extern int Var_uniq_id_cnt;             // rows the last rebuild made; the next row's unique id
extern int Var_avail_time;              // time variables
extern int Var_avail_coord;             // coordinate variables
extern int Var_array_size;              // capacity of the per-variable arrays of a part (10)
extern int Var_array_step_size;         // growth step of those arrays (10)
extern int Var_values_changes;          // counts values taken from servers and variable-table
                                        // rebuilds; a range kept from before is stale
extern int Element_variables_exist;     // 1 = an element-based variable exists
extern int Number_CaseMap_connections;  // recorded server-to-server connections
extern int Var_listbycase;              // 1 = variable lists show only the current case's variables

extern int CaseMap_Connection_map[MAX_CASES][MAX_CASES];  // link id between two cases' servers, -1 none
// Clears the 16 x 16 table of server-to-server connections to -1; 1.
int initialize_connection_map();

// ---- the rows ------------------------------------------------------------------------
#define VAR_NAME_LEN 20  // name bytes: 19 characters and the NUL
#define VAR_NAME_TEXT VAR_NAME_LEN
#define VAR_CASES MAX_CASES

// The fields up to timeset_flags are the row as the "variables frontend"
// archive section stores it, in that order; the last three are the
// client's own list flags, never stored.
struct Variable_rec {
  char name[VAR_NAME_LEN];  // variable name
  char *expression;         // expression of a computed variable, owned by the row; null otherwise
  int type;                 // 0 scalar, 1 vector, 2 coordinates, 3 time, 4 tensor, 5/6 complex, -1 constant
  int complex_part;         // from a complex variable: 1 its modulus, 2 its argument; 0 otherwise
  int complex_id;           // id of that complex variable (complex_part not 0), -1 none found
  int id;                   // variable id
  int server_id[MAX_CASES];  // id on each case's server, -1 = not on that case
  int uniq_id;              // the row's position when the table was built
  int active;               // 1 = activated on the servers
  int loaded[MAX_CASES];    // 1 once loaded on that case's server
  int palette_id;           // palette id, 0 = none
  int order;                // order flag from the server: 1 values per element, 4 per node
  int spare;                // -1, carried over by rebuilds
  int computed;             // 0 read from the data, 1 computed, 2 defined but not yet computed
  int real_valued;          // 1 for every type but complex scalars and complex vectors
  int computed_part_cnt;    // entries of computed_parts
  int *computed_parts;      // parts a computed variable was computed on, owned by the row
  float static_hist[4][100];   // static histogram, 100 bins per component
  float dynamic_hist[4][100];  // histogram over a range of time steps
  float complex_param;      // the float the server reports with a complex variable
  float static_step;        // step of static_hist, -1 = stale
  float static_min[4];
  float static_max[4];
  float dynamic_from_step;  // -1 unset
  float dynamic_to_step;    // -1 unset
  float dynamic_min[4];
  float dynamic_max[4];
  int dynamic_on;           // 1 the dynamic histogram is shown
  int model_timeset[MAX_CASES];     // time set of the case's model parts, -1 none
  int measured_timeset[MAX_CASES];  // time set of the case's measured parts, -1 none
  int timeset_flags[MAX_CASES];     // 2 values on model parts, 4 on measured parts
  int element_based;        // 1 = element-based
  int context_listed;       // 1 = admitted to the context mapping list
  int legend_list;          // 1 = listed by the legend visibility dialog
};
extern Variable_rec *Variables;  // Var_avail_cnt rows, null when none

extern char Data_variable_name[VAR_NAME_TEXT];  // name var_active acts on

// ---- lookups -------------------------------------------------------------------------
// Number of variables (coordinates and time included) on a case (-1 all).
int how_many_avail_variables(int case_index);
// Table index of the variable named name that exists on the case (-1 any), or -1.
int varindx_by_namecase(const char *name, int case_index);
// Table index of the variable named name on any case, or -1.
int varindx_by_name(const char *name);
// Table index of the variable a command line names: by its name, else
// through the variable map of a restored context file; -1 when none.
int varindx_by_command_name(const char *name);
// The id of that variable (varindx_by_command_name); -1 when none.
int varid_by_command_name(const char *name);
// The id of the variable a part-creating category's "variable" line names,
// made active when it is not (quietly, as the "variables:" lines do): the
// part is built from its values, and the context and record writers name
// only active variables.  -1 when no variable has the name, -2 when its
// activation failed (already reported).
int varid_for_creation_line(const char *name);
// The variable named at the start of a command's text, where the name may
// hold blanks and words may follow it (a component letter, a value): the
// longest run of the text's leading words that names a variable
// (varindx_by_command_name).  Its table index, or -1 when no run does; in
// *name the name read (the first word when no run names a variable), in
// *rest (when given) the text after it, leading blanks skipped.
int command_variable(const char *text, std::string *name, const char **rest = nullptr);
// Row of variable id in Variables; prints "could not find variable id in
// variable_id_to_list...\n" and gives -1 when no row has it.
int variable_id_to_list(int id);
// 1 when a variable of this type and id exists, else 0.
int variable_exists(int type, int id);
// The order flag of variable id: 4 (not reported) when no row has it.
int variable_order(int id);

// ---- kinds: filters over the rows that the variable lists and menus show -----------
#define VAR_KINDS 17
// Whether row r belongs to kind 0..16 (types, active-only), and, with
// by_case, exists on the current case.
bool var_in_kind(int r, int kind, int by_case);

extern int *Data_actvar_map[VAR_KINDS];      // per kind: the unique ids of its rows, in order
extern int Data_actvar_mapcnt[VAR_KINDS];    // entries of each map
extern int Data_actvar_modified[VAR_KINDS];  // 1 = the kind's option menus must be rebuilt
// Rebuilds the map of a kind; with names, copies each member's name into
// names at its position (names holds at least Var_avail_cnt rows).  The
// count, or -1 when the map cannot be allocated.
int var_setup_varmaps(int kind, int bycase, int with_names, char (*names)[20]);

// ---- the rows as the user-interface lists read them ----------------------------------
// Fills the outs of variable index (any out may be null): name, type, active,
// palette, server id in case Case_num; f6, f7 and f9 are not kept (0); the
// eighth value is the legend-list flag.  1, or -1 for an index outside the
// table.
int varinfo(int index, char *name, int *type, int *active, int *palette, int *id, int *f6,
            int *f7, int *legend_list, int *f9);
// Activates the variable named in Data_variable_name (by_name 1) or the
// rows selected in the available list (0): loaded on the servers, into the
// parts, with its palettes; quiet 1 records nothing and leaves the lists to
// the caller.  1, or -1 when nothing was gathered or a load failed.
int var_active(int by_name, int quiet);
// The row of the variable at position pos (from 1) of a filtered list of
// kind 0..16 (by_case: the current case's only), or -1.
int var_index_from_pos(int pos, int kind, int by_case);
// The position (from 0) of the variable with that unique id in the same
// filtered lists, or -1 when it is not listed.
int var_pos_from_uniqid(int uniq_id, int kind, int by_case);
