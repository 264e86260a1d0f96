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
// The extended CFD settings (var_extcfd.h): mode 0 copies them into the
// callers' variables, mode 1 stores the callers' values, other modes do
// nothing; a null pointer skips its field.  Ids are variable ids, -1 unset
// (for the density and the ratio: their constant is used).  Start: ids -1,
// the four freestream values and the density constant 1.0, the ratio 1.4.
void plot3d_extended_variables(int *density, int *energy, int *ratio, int *momentum, int *velocity,
                               float *mach, float *gas, float *freedens, float *freesound,
                               float *density_const, float *ratio_const, int mode);
// Mode 0: *state gets whether the servers offer the extended functions
// (1).  Mode 1 switches them to *state: on asks the servers (the result of
// that when it is not 1: the list stays off), off withdraws them; asking
// for the state it has does nothing.  1 otherwise.
int extended_plot3d_functions_state(int *state, int mode);

// ---- values into parts -------------------------------------------------------------
// "load results" for part number n: the values of every active scalar and
// vector of its case.
void get_results(int n);
// Reloads every active scalar, vector and constant from the servers into
// all parts.
void reload_active_variables();
