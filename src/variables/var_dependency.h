// The dependency list: the parts and computed variables that were made from
// changed parts or an overwritten variable.  The case servers know what was
// made from what: the list is filled from their answers ("part var depend",
// "var depend info"), executed by them ("execute dependency list"), and the
// client then fetches again the derived parts, computed variables and
// constants it names.
#pragma once

#define DEPEND_MAX 5900  // entries of the list and of an answer

// Entry kinds: a part, or a variable by its type.
enum { DEPEND_PART = -3 };

struct Dependency_list_rec {
  int mode;               // 0 no dependency information (not sent on); 2 set by the client
  int count;              // entries, 0..DEPEND_MAX
  int ids[DEPEND_MAX];    // part number (kind -3) or the client's variable id
  int kinds[DEPEND_MAX];  // -3 part; 0 scalar, 1 vector, 4 tensor, 5/6 complex, -1 constant
};

// Read-only view of the list (tests and the callers that report it).
const Dependency_list_rec &dependency_list();

// What other folders lend the rebuild: queries recomputed from the list.
// Null: nothing to recompute.
struct Var_dependency_calls_rec {
  void (*update_queries)(int count, const int *ids, const int *kinds);
};
extern Var_dependency_calls_rec Var_dependency_calls;

// Resets the list and fills it with what the servers report as depending on
// the count given parts (groups as their members); the list is untouched
// when no part remains.  The number of entries.
int check_var_part_dependency(int count, const int *parts);
// Appends part n (a group as its members) and sets the mode to 2.
void add_part_to_dependency_list(int n);
// The list holds variable id of kind alone, mode 2.
void set_dependency_to_variable(int kind, int id);
// The list holds the count variables (ids, kinds) alone, mode 2.
void set_dependency_to_variables(int count, const int *ids, const int *kinds);
// Replaces the list by what the servers report as depending on its items
// (nothing when the mode is 0, the list is empty or no server answers).
void update_var_part_dependency();
// Has every server execute its share of the list, then fetches again the
// client's dependants.  The number of entries sent.
int execute_and_update_dependency();
// Around a change of part number n: before it, the list holds what the
// servers report as made from n, and n; after it, the list is completed
// and executed, so that what was made from n follows the change.
void dependency_begin_part(int n);
void dependency_end();
// Asks every server holding variable id (of type) whether it changed and on
// which parts it exists: *changed 1 when any server says so; the parts of
// all servers without repeats in a list allocated for the caller (null when
// *count is 0).  1, or -1 when an exchange failed.
int check_nvc_variable(int type, int id, int *changed, int *count, int **parts);
void copy_from_dependency_to_backup();
void copy_from_backup_to_dependency();
// Whether the last rebuild changed computed variables or constants; reading
// clears it.
int i_need_to_update_variable_ui();
