// Making the variable table again from what the case servers offer, and the
// small operations around it.  get_the_results and mod_var_info are
// declared in variables.h with the rest of what other subsystems ask.
#pragma once

#include "variables/variables.h"

// get_the_results, then every variable list refreshed; 1, or -1 when the
// rebuild failed.
int variable_reset_major();
// After a server computed the variable named name: the table is rebuilt,
// the variable's time set is checked on every case holding it (the time
// steps and the table are read again when a case's set is unknown), and the
// variable is activated.  1, or -1 when no row has that name.
int new_variable(const char *name);
// After computed data changed: the parts' values reloaded and rebuilt, the
// dynamic annotation texts re-expanded, and the scene redrawn.
void update_data_nvc_change();
