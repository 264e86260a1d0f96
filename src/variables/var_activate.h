// Activation and deactivation of variables: loading them on the case
// servers and into the parts, their palettes, and unloading them again.
// var_active is declared in model/variables.h, active_variables_update_case
// in variables.h.
#pragma once

#include "model/variables.h"

// Activates every variable of the table (quiet: no recording).
void var_active_all(int quiet);
// Deactivates the variable named in Data_variable_name (by_name 1) or the
// rows selected in the available list; Command_proc_err set on refusal or
// failure.  The second argument is not used.
void var_deactive(int by_name, int unused);
// Load a variable on every connected case holding it and into the parts;
// 1.
int add_scalar(int id);
int add_vector(int id);
int add_tensor(int id);
// Activates row r for its dependants only (the source of a complex
// modulus or argument, an input of a derived flow quantity): active, loaded
// on every connected case holding it and into the parts; no palette, no
// menu flag.  modify_clips: the clip and isosurface parts are fetched again.
void var_load_source(int r, int modify_clips);
// The palettes of a newly active scalar (one) or vector (four under one
// key), then the next key; message: the message-window line of the first.
void var_make_palettes(Variable_rec &v, int message);
// Unload a variable from the servers and the parts.
void delete_scalar(int id);
void delete_vector(int id);
void delete_tensor(int id);
void delete_constant(int id);
