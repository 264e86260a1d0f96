// What deleting variables does to the rest of the client: the survey that
// runs before a deactivation (which variables go with the chosen ones, and
// whether any part uses them), and, for each variable that goes, the parts
// made from it deleted, the parts that only use it changed, and the
// defaults for new parts moved off it.
#pragma once

#define VAR_DELETE_MAX 300     // variables one survey reports
#define VAR_DELETE_ANSWER 900  // items of one server's answer kept

// Surveys the count variables at the table positions rows (from 1): the
// active ones and every variable the servers report as computed from them,
// into ids and kinds (room for VAR_DELETE_MAX; complex types as 0 and 1),
// *count of them; *affected 1 when a part uses one.  Loads the dependency
// list with them and asks the servers for their dependants.  1 when no part
// uses any, else 0.
int var_not_used(int count, const int *rows, int *affected, int *nvars, int *ids, int *kinds);
// Deletes the parts made from variable id of kind, changes the parts that
// use it and cleans the defaults for new parts.  1 when a part was deleted.
int modify_parts_delete_variable(int kind, int id, int unused1, int unused2);
// Whether the palette named by attribute slots 39 and 40 exists and belongs
// to variable id.
bool part_colour_uses_variable(const float *attributes, int kind, int id);
