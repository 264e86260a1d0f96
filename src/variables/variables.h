// What the rest of the client asks of the variables subsystem: the menus,
// lists and dialogs to refresh, the time line and results after a read and
// the values into parts.  The variable table, its counts and lookups live in
// model/variables.h, the current time and the time line in
// model/time_steps.h.
#pragma once

#include "client/cases.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "variables/var_time.h"

// ---- menus and lists --------------------------------------------------------------
// At interface start: no row yet and no variable menu to rebuild.
void var_menuinfo_init();
// Refills the list of the feature panel shown, keeping its selected names
// selected (variables_dlog.h has the other lists).
void var_mainlist_updt();
// Refills the available and active lists of the variables detail editor.
void var_dialog_refresh();
// Refreshes every variable list and menu after the table or the activation
// changed (nothing in batch mode).
void var_reset_interface();
// Rebuilds the position maps of all 17 kinds.
void var_map_resetall();

// ---- time steps and results after a read ---------------------------------------
// The time line (get_time_steps, set_active_time, change_timesteps, ...) is
// declared in variables/var_time.h.
// Loads every active variable on every connected case server lacking it,
// and rebuilds the current case's coloured parts; 0.
int active_variables_update_case();
// Refreshes every variable list after a read.
void mod_var_info();
// Rebuilds the variable table from every connected case server: 1, or -1
// on a failed exchange or allocation (the table is then left as it was).
int get_the_results();
// Mode 0 reads, mode 1 sets the reference variables (ids, -1 unset) and the
// free-stream Mach number of the PLOT3D derived functions; the other
// constants are kept alongside. Ids start unset.
void plot3d_extended_variables(int *density, int *energy, int *third, int *momentum, int *velocity,
                               float *mach, float *c1, float *c2, float *c3, float *c4, float *c5,
                               int mode);
// Mode 0 reads, mode 1 sets whether the extended PLOT3D functions are on.
void extended_plot3d_functions_state(int *on, int mode);

// ---- values into parts -------------------------------------------------------------
// "load results" for part number n: the values of every active scalar and
// vector of its case.
void get_results(int n);
// Reloads every active scalar, vector and constant from the servers into
// all parts.
void reload_active_variables();
