// The variable table, its counts and the connection map (see variables.h).
#include "model/variables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/defaults.h"
#include "base/screen.h"
#include "client/context_map.h"

// Keeps the variable table's globals and answers questions about it by walking the rows from the
// first, so a change to the rows needs no lookup structure updated. Each walk tests Variables for
// null and stops at Var_avail_cnt, so an empty table gives the "not found" answer. Command text
// goes from command_variable through varindx_by_command_name to the plain name search, with the
// restored context's map as fallback. The list and menu functions share var_in_kind as their one
// filter, which keeps counts, maps and positions in step.
float Undefined = 0.0f;
int Var_avail_cnt = 0;
int Var_caseavail_cnt[MAX_CASES];
int Var_avail_scl = 0;
int Var_avail_vct = 0;
int Var_avail_scl_complex = 0;
int Var_avail_vct_complex = 0;
int Var_avail_tensor = 0;
int Var_avail_cons = 0;
int Var_uniq_id_cnt = 0;
int Var_avail_time = 0;
int Var_avail_coord = 0;
int Var_array_size = 10;
int Var_array_step_size = 10;
int Var_values_changes = 0;
int Element_variables_exist = 0;
int Number_CaseMap_connections = 0;
static const Global_defaults Start_values(DEFAULTS_AT_START, Undefined, Var_avail_cnt,
                                          Var_caseavail_cnt, Var_avail_scl, Var_avail_vct,
                                          Var_avail_scl_complex, Var_avail_vct_complex,
                                          Var_avail_tensor, Var_avail_time, Var_avail_coord,
                                          Var_avail_cons, Var_uniq_id_cnt);
static const Global_defaults Reset_values(DEFAULTS_AT_RESET, Var_array_size, Var_array_step_size,
                                          Element_variables_exist, Number_CaseMap_connections);
int Var_listbycase = 0;

int CaseMap_Connection_map[MAX_CASES][MAX_CASES];  // link between servers i and j; -1 none

// Static storage would start at 0, which is not the "none" value, so the table has to be filled.
// The result lets a static initializer make the call.
int initialize_connection_map() {
  for (auto &row : CaseMap_Connection_map)
    for (int &link : row) link = -1;
  return 1;
}
static const int Map_cleared = initialize_connection_map();  // -1 everywhere from the start

// ---- the rows and lookups -----------------------------------------------------------

Variable_rec *Variables = nullptr;
char Data_variable_name[VAR_NAME_TEXT] = "";

// A negative case accepts any row. The bound is tested before server_id is read, so a case index
// past the slots matches nothing.
static bool on_case(const Variable_rec &v, int case_index) {
  if (case_index < 0) return true;
  return case_index < MAX_CASES && v.server_id[case_index] != -1;
}

int how_many_avail_variables(int case_index) {
  int n = 0;
  for (int i = 0; Variables && i < Var_avail_cnt; i++)
    if (on_case(Variables[i], case_index)) n++;
  return n;
}

int varindx_by_namecase(const char *name, int case_index) {
  if (!name) return -1;
  // With duplicate names the lowest row on the case wins.
  for (int i = 0; Variables && i < Var_avail_cnt; i++)
    if (on_case(Variables[i], case_index) && strcmp(Variables[i].name, name) == 0) return i;
  return -1;
}

int varindx_by_name(const char *name) { return varindx_by_namecase(name, -1); }

int varindx_by_command_name(const char *name) {
  const int row = varindx_by_name(name);
  // A name in the current table wins over the context map, which is tried only when the restored
  // file brought variables.
  if (row >= 0 || Context_old_varcnt <= 0 || !name) return row;
  // A name of a restored context file's variables stands for the variable
  // mapped to it.
  const int uniq = cmd_varindx_from_contexttable(name);
  // The map gives a unique id, not a row, so the row has to be searched for; a negative id skips
  // the walk.
  for (int r = 0; uniq >= 0 && Variables && r < Var_avail_cnt; r++)
    if (Variables[r].uniq_id == uniq) return r;
  return -1;
}

int varid_by_command_name(const char *name) {
  const int row = varindx_by_command_name(name);
  return row >= 0 ? Variables[row].id : -1;
}

int varid_for_creation_line(const char *name) {
  const int row = varindx_by_command_name(name);
  if (row < 0) return -1;
  const int id = Variables[row].id;
  if (Variables[row].active) return id;
  // var_active with by_name 1 takes its target from this global, so the name must be copied before
  // the call and the former contents are lost.
  snprintf(Data_variable_name, sizeof Data_variable_name, "%s", Variables[row].name);
  return var_active(1, 1) < 0 ? -2 : id;
}

int command_variable(const char *text, std::string *name, const char **rest) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  // Null text acts as an empty one: no runs, row -1, an empty name and an empty rest.
  const char *start = text ? text : "";
  while (blank(*start)) start++;
  // The ends of the leading runs of words, shortest first.
  std::vector<const char *> ends;
  for (const char *p = start; *p;) {
    while (*p && !blank(*p)) p++;
    ends.push_back(p);
    while (blank(*p)) p++;
  }
  int row = -1;
  const char *end = ends.empty() ? start : ends.front();
  // Longest run first, so a name that begins with another name is not cut short. For "gas temp x"
  // the runs tried are "gas temp x", "gas temp" and "gas"; if the second matches, the rest is "x".
  // Blanks inside a run are compared as typed.
  for (size_t k = ends.size(); k-- > 0 && row < 0;) {
    const std::string run(start, (size_t)(ends[k] - start));
    row = varindx_by_command_name(run.c_str());
    if (row >= 0) end = ends[k];
  }
  // Taken before the blanks are skipped, so the name carries no trailing blank.
  if (name) name->assign(start, (size_t)(end - start));
  while (blank(*end)) end++;
  if (rest) *rest = end;
  return row;
}

int variable_id_to_list(int id) {
  for (int i = 0; Variables && i < Var_avail_cnt; i++)
    if (Variables[i].id == id) return i;
  printf("could not find variable id in variable_id_to_list...\n");
  return -1;
}

int variable_exists(int type, int id) {
  // Type and id must match in the same row.
  for (int i = 0; Variables && i < Var_avail_cnt; i++)
    if (Variables[i].type == type && Variables[i].id == id) return 1;
  return 0;
}

int variable_order(int id) {
  for (int i = 0; Variables && i < Var_avail_cnt; i++)
    if (Variables[i].id == id) return Variables[i].order;
  return 4;
}

// ---- the rows as the user-interface lists read them ------------------------------------

int varinfo(int index, char *name, int *type, int *active, int *palette, int *id, int *f6,
            int *f7, int *legend_list, int *f9) {
  // On -1 the outs are left untouched.
  if (index < 0 || index >= Var_avail_cnt || !Variables)
    return -1;
  const Variable_rec &v = Variables[index];
  // The caller's buffer must hold VAR_NAME_TEXT bytes.
  if (name) snprintf(name, VAR_NAME_TEXT, "%s", v.name);
  if (type) *type = v.type;
  if (active) *active = v.active;
  if (palette) *palette = v.palette_id;
  // This is the id on the current case's server, not the row's own id; it is -1 when no valid case
  // is current.
  if (id) *id = (Case_num >= 0 && Case_num < VAR_CASES) ? v.server_id[Case_num] : -1;
  if (f6) *f6 = 0;
  if (f7) *f7 = 0;
  if (legend_list) *legend_list = v.legend_list;
  if (f9) *f9 = 0;
  return 1;
}

// ---- kinds ----------------------------------------------------------------------------

int *Data_actvar_map[VAR_KINDS] = {};
int Data_actvar_mapcnt[VAR_KINDS] = {};
int Data_actvar_modified[VAR_KINDS] = {};
static int Data_actvar_mapcap[VAR_KINDS] = {};  // entries each map can hold

// The types of each kind and whether it keeps active rows only.
static bool type_in_kind(int type, int real_valued, int kind) {
  // Kinds that share a label differ only in kind_active_only: 1 lists active vectors, 2 all
  // vectors. An unknown kind matches no row.
  switch (kind) {
    case 0: return type == 0;
    case 1: case 2: return type == 1;
    case 3: return type == -1;
    case 4: case 5: return true;
    case 6: case 7: return type == 0 || type == 1;
    case 8: case 9: return type == 4;
    case 10: case 11: return type >= 0 && type <= 3;
    case 12: case 13: return type >= 0 && type <= 2;
    case 14: return type == 0 || type == 1 || type == -1;
    case 15: return type != 3;
    case 16: return real_valued == 1;
    default: return false;
  }
}

static bool kind_active_only(int kind) {
  return kind == 0 || kind == 1 || kind == 4 || kind == 6 || kind == 8 || kind == 10 ||
         kind == 12 || kind == 15;
}

bool var_in_kind(int r, int kind, int by_case) {
  if (!Variables || r < 0 || r >= Var_avail_cnt) return false;
  const Variable_rec &v = Variables[r];
  // When Case_num is out of range the case filter is dropped, and rows of all cases pass.
  if (by_case && Case_num >= 0 && Case_num < VAR_CASES && v.server_id[Case_num] == -1)
    return false;
  if (kind_active_only(kind) && v.active != 1) return false;
  return type_in_kind(v.type, v.real_valued, kind);
}

int var_setup_varmaps(int kind, int bycase, int with_names, char (*names)[20]) {
  if (kind < 0 || kind >= VAR_KINDS) return -1;
  // At least one entry, because a zero-size realloc may return null and would look like a failure.
  const int need = Var_avail_cnt > 0 ? Var_avail_cnt : 1;
  if (!Data_actvar_map[kind] || Data_actvar_mapcap[kind] < need) {
    // Room for the whole table, not just the matches, so the fill below cannot overrun. The
    // separate pointer keeps the old block owned if realloc fails.
    int *map = static_cast<int *>(realloc(Data_actvar_map[kind], sizeof(int) * (size_t)need));
    if (!map) {
      disperr("Error allocating new active var info. Cannot continue, exiting.");
      Data_actvar_mapcnt[kind] = 0;
      return -1;
    }
    Data_actvar_map[kind] = map;
    Data_actvar_mapcap[kind] = need;
  }
  int n = 0;
  for (int r = 0; Variables && r < Var_avail_cnt; r++) {
    if (!var_in_kind(r, kind, bycase)) continue;
    if (with_names && names) snprintf(names[n], 20, "%.19s", Variables[r].name);
    // Name and id share position n. If rows 1 and 3 are the members, their unique ids land in
    // entries 0 and 1 and the count is 2.
    Data_actvar_map[kind][n++] = Variables[r].uniq_id;
  }
  Data_actvar_mapcnt[kind] = n;
  return n;
}

// Positions are always translated over the current table: a walk gives what
// a freshly built map gives, and never an entry of an older table.
int var_index_from_pos(int pos, int kind, int by_case) {
  if (pos < 1) return -1;
  // The decrement runs only for members of the kind, so pos counts members, not rows: with members
  // in rows 1 and 3, pos 2 gives row 3.
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (var_in_kind(r, kind, by_case) && --pos == 0) return r;
  return -1;
}

// Counts from 0 while var_index_from_pos counts from 1, so add 1 before passing a result there. A
// row outside the kind gives -1 even if its id exists.
int var_pos_from_uniqid(int uniq_id, int kind, int by_case) {
  int pos = 0;
  for (int r = 0; Variables && r < Var_avail_cnt; r++) {
    if (!var_in_kind(r, kind, by_case)) continue;
    if (Variables[r].uniq_id == uniq_id) return pos;
    pos++;
  }
  return -1;
}
