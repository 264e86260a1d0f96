// Activation and deactivation of variables (see var_activate.h).
#include "variables/var_activate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/context_map.h"
#include "model/palette.h"
#include "model/part_table.h"
#include "model/realtime.h"
#include "model/viewports.h"
#include "palette/annotate.h"
#include "palette/palette_range.h"
#include "query/query.h"
#include "parts/part_rebuild.h"
#include "parts/attribute.h"
#include "variables/var_bkup.h"
#include "variables/var_delete.h"
#include "variables/var_dependency.h"
#include "variables/var_evaluate.h"
#include "variables/var_gather.h"
#include "variables/var_notcomputed.h"
#include "variables/var_transfer.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"
#include "view/viewports.h"

namespace {

bool connected(int c) { return Case_info[c].active != 0; }

// A variable that cases in use hold, the server of each of them lost: its
// values cannot be had.
bool held_offline_only(int r) {
  bool held = false;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!Case_info[c].active || Variables[r].server_id[c] == -1) continue;
    if (!Server_lost[c]) return false;
    held = true;
  }
  return held;
}

// The rows to act on: the one named in Data_variable_name (through the
// context file's names when the table has no such name), or the rows
// selected in the available list.
std::vector<int> gather(int by_name) {
  std::vector<int> rows;
  if (by_name) {
    int r = varindx_by_name(Data_variable_name);
    if (r < 0 && Context_old_varcnt > 0) {
      int u = cmd_varindx_from_contexttable(Data_variable_name);
      for (int k = 0; Variables && k < Var_avail_cnt && r < 0; k++)
        if (Variables[k].uniq_id == u) r = k;
    }
    if (r >= 0) rows.push_back(r);
    return rows;
  }
  int single = -1, count = 0, *several = nullptr;
  var_index_from_list(0, 5, Var_listbycase, &single, &several, &count);
  if (count == 1 && !several) rows.push_back(single);
  for (int k = 0; several && k < count; k++) rows.push_back(several[k]);
  free(several);
  return rows;
}

// Nothing gathered: by name, an error naming the word that matched no
// variable; from the list, the note that nothing was selected.
void nothing_gathered(int by_name, const char *verb) {
  Command_proc_err = 1;
  if (!by_name) {
    char text[64];
    snprintf(text, sizeof text, "No variables selected for %s.",
             strcmp(verb, "activate") == 0 ? "activation" : "deactivation");
    screen_usermesg(text, 0, 0);
    return;
  }
  char text[96];
  snprintf(text, sizeof text, "variables: %s - No variable named \"%s\".", verb,
           Data_variable_name);
  disperr(text);
}

void mark_menus() {
  for (int &m : Data_actvar_modified) m = 1;
}

// Clip (type 1) and isosurface (type 5) parts fetched again: their surface
// depends on the values of the variables the servers hold.
void modify_clips_and_isosurfaces() {
  std::vector<int> numbers;
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i] && (parts[i]->type == 1 || parts[i]->type == 5)) numbers.push_back(parts[i]->number);
  for (int n : numbers) modify_part(n, 1, 0);
}

// "add scalar" / "add vector" / "add tensor" with row r's server number to
// every connected case holding it (only case `only` when it is not -1),
// marking it loaded there; the reply is read and not used.
void add_on_servers(int r, const char *keyword, int only) {
  for (int c = 0; c < MAX_CASES; c++) {
    if (!connected(c) || Variables[r].server_id[c] == -1 || (only >= 0 && c != only)) continue;
    Variables[r].loaded[c] = 1;
    int unused = 0;
    if (ccsstr(Isockt[c], keyword, (int)strlen(keyword)) != 0 ||
        ccsint(Isockt[c], Variables[r].server_id[c]) != 0)
      continue;
    ccrint(Isockt[c], 1, &unused);
  }
}

void delete_on_servers(int r, const char *keyword) {
  for (int c = 0; c < MAX_CASES; c++) {
    if (!connected(c) || Variables[r].server_id[c] == -1) continue;
    Variables[r].loaded[c] = 0;
    if (ccsstr(Isockt[c], keyword, (int)strlen(keyword)) == 0)
      ccsint(Isockt[c], Variables[r].server_id[c]);
  }
}

int add_values(int id, bool vectors) {
  const int r = variable_id_to_list(id);
  if (r < 0) return 1;
  fix_interactive_creation();
  const char *keyword = vectors ? "add vector" : "add scalar";
  const Variable_rec &v = Variables[r];
  if (v.complex_part != 0 && v.complex_id >= 0) {
    const int cr = variable_id_to_list(v.complex_id);
    if (cr >= 0 && !Variables[cr].active) var_load_source(cr, 1);
  }
  add_on_servers(r, keyword, -1);
  if (Variables[r].computed == 0) modify_clips_and_isosurfaces();
  if (vectors)
    load_vector_parts(id, -1);
  else
    load_scalar_parts(id, -1);
  load_dynamic_strings();
  return 1;
}

// One part's arrays of variable id: a copy lets go of the real array (it
// belongs to the part copied); any other part frees it, and the imaginary
// one of a complex variable, and its size becomes 0.
template <typename T>
void drop_array(T **real, T **imag, int *caps, int id, bool copy, bool cplx) {
  if (!real || !imag || !caps) return;
  if (copy) {
    real[id] = nullptr;
    return;
  }
  free(real[id]);
  real[id] = nullptr;
  if (cplx) {
    free(imag[id]);
    imag[id] = nullptr;
  }
  caps[id] = 0;
}

void drop_part_arrays(int id, bool vectors, bool cplx) {
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    if (!p || p->group || id < 0 || id >= Var_array_size) continue;
    const bool copy = p->copy_of != 0;
    if (vectors)
      drop_array(p->vectors, p->vectors_imag, p->vector_caps, id, copy, cplx);
    else
      drop_array(p->scalars, p->scalars_imag, p->scalar_caps, id, copy, cplx);
  }
}

void delete_values(int id, bool vectors) {
  const int r = variable_id_to_list(id);
  if (r < 0) return;
  delete_on_servers(r, vectors ? "delete vector" : "delete scalar");
  delete_palette(Variables[r].palette_id, 0);
  const int t = Variables[r].type;
  drop_part_arrays(id, vectors, t == 5 || t == 6);
}

void record(const char *keyword, const char *name) {
  char line[96];
  snprintf(line, sizeof line, "variables: %s %s", keyword, name);
  cmdrec(line);
}

}  // namespace

void var_load_source(int r, int modify_clips) {
  Variable_rec &v = Variables[r];
  const bool vectors = v.type == 1 || v.type == 6;
  v.active = 1;
  add_on_servers(r, vectors ? "add vector" : "add scalar", -1);
  if (modify_clips) modify_clips_and_isosurfaces();
  if (vectors)
    load_vector_parts(v.id, -1);
  else
    load_scalar_parts(v.id, -1);
}

void var_make_palettes(Variable_rec &v, int message) {
  if (v.type != 0 && v.type != 1) return;
  const int key = Fncedt_tot_pals;
  const int last = v.type == 1 ? 3 : 0;
  // A vector's four palettes share one ask of its range (kept by the range module).
  for (int comp = 0; comp <= last; comp++) {
    new_palette(key, comp, v.name);
    v.palette_id = key;
    if (comp == 0 && message) {
      char line[96];
      snprintf(line, sizeof line, "Created new palette for activated variable %s.", v.name);
      caddtxt(line);
    }
    palette_default(key, comp, v.type, v.id, 0, 0, 0, -1, -1);
  }
  Fncedt_tot_pals++;
}

int add_scalar(int id) { return add_values(id, false); }
int add_vector(int id) { return add_values(id, true); }

int add_tensor(int id) {
  fix_interactive_creation();
  const int r = variable_id_to_list(id);
  if (r >= 0) add_on_servers(r, "add tensor", -1);
  load_dynamic_strings();
  return 1;
}

void delete_scalar(int id) { delete_values(id, false); }
void delete_vector(int id) { delete_values(id, true); }

void delete_tensor(int id) {
  const int r = variable_id_to_list(id);
  if (r >= 0) delete_on_servers(r, "delete tensor");
}

void delete_constant(int id) {
  const int r = variable_id_to_list(id);
  if (r >= 0) delete_on_servers(r, "delete constant");
}

int var_active(int by_name, int quiet) {
  std::vector<int> rows = gather(by_name);
  if (rows.empty()) {
    nothing_gathered(by_name, "activate");
  } else {
    set_working_cursor("**Activating Variable**");
    // Computing a variable reads the table again, which may move rows: the
    // rows after it are then found again by their ids.
    std::vector<int> ids;
    for (int r : rows) ids.push_back(r >= 0 && r < Var_avail_cnt ? Variables[r].id : -1);
    bool reread = false;
    for (size_t g = 0; g < rows.size(); g++) {
      int r = rows[g];
      if (reread) {
        r = -1;
        for (int k = 0; k < Var_avail_cnt && r < 0 && ids[g] >= 0; k++)
          if (Variables[k].id == ids[g]) r = k;
      }
      if (r < 0 || r >= Var_avail_cnt) continue;
      if (held_offline_only(r)) {
        char msg[160];
        snprintf(msg, sizeof msg,
                 "Could not activate variable %s: the server of its case was lost.",
                 Variables[r].name);
        disperr(msg);
        Command_proc_err = 1;
        unset_working_cursor();
        return -1;
      }
      if (Variables[r].active) continue;
      // A variable still to be computed: the calculator makes it from the
      // lines built for it (its inputs are activated first), and the
      // rebuilt table holds it active.
      char lines[2][VAR_CALC_LINE] = {"", ""};
      char name[VAR_NAME_LEN];
      snprintf(name, sizeof name, "%s", Variables[r].name);
      if (check_variable_not_yet_computed(Variables[r].id, lines[0], lines[1]) == 1) {
        for (const char *text : lines) {
          if (!text[0]) break;
          char *keep = Expression;
          Expression = strdup(text);
          if (!Expression) {
            Expression = keep;
            report_alloc_failure(__LINE__, __FILE__, "var_active");
            disperr("var_active: Variable activation failed, memory allocation problem.");
            Command_proc_err = 1;
            break;
          }
          Command_proc_err = 0;
          var_evaluate(1);
          free(Expression);
          Expression = keep;
          if (Command_proc_err == 1) break;
        }
        if (Command_proc_err == 1) {
          unset_working_cursor();
          return -1;
        }
        if (!quiet && Recrdr == 1) record("activate", name);
        mark_menus();
        reread = true;
        continue;
      }
      const int id = Variables[r].id;
      const int type = Variables[r].type;
      int ok = 1;
      if (type == 0 || type == 5)
        ok = add_scalar(id);
      else if (type == 1 || type == 6)
        ok = add_vector(id);
      else if (type == 4)
        ok = add_tensor(id);
      else if (type == -1)
        ok = get_1_constant(id);
      if (ok != 1) {
        if (Data_actvar_modified[4] == 1) var_reset_interface();
        char msg[96];
        snprintf(msg, sizeof msg, "Could not activate variable %s.", Variables[r].name);
        disperr(msg);
        unset_working_cursor();
        return -1;
      }
      // The part types whose creation defaults have no variable of this
      // kind yet take this one, so a creation that names none uses it.
      update_partdefaults(type, id);
      if (!quiet && Recrdr == 1) record("activate", Variables[r].name);
      Variables[r].active = 1;
      mark_menus();
      var_make_palettes(Variables[r], 1);
      // Parts set to be displaced, sized or coloured by it while it was
      // inactive are drawn from its values now.
      rebuild_parts_using_variable(id, type == 0 || type == 1 ? Variables[r].palette_id : 0);
    }
    unset_working_cursor();
  }
  if (Data_actvar_modified[4] == 1) {
    if (!quiet)
      var_reset_interface();
    else
      var_map_resetall();
  }
  return rows.empty() ? -1 : 1;
}

void var_active_all(int quiet) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++) {
    if (Variables[r].active) continue;
    snprintf(Data_variable_name, sizeof Data_variable_name, "%s", Variables[r].name);
    var_active(1, 1);
  }
  var_reset_interface();
  if (!quiet && Recrdr == 1) cmdrec("variables: activate_all");
}

void var_deactive(int by_name, int) {
  std::vector<int> rows = gather(by_name);
  for (int r : rows)
    if (Variables[r].type == 2 || Variables[r].type == 3) {
      disperr("Can't deactivate a Coordinate or Time variable.");
      Command_proc_err = 1;
      return;
    }
  if (rows.empty()) {
    nothing_gathered(by_name, "deactivate");
  } else {
    set_working_cursor("**Deactivating Variable**");
    // The chosen variables and those computed from them, and whether parts
    // use them; the user confirms what that does to the parts.
    std::vector<int> positions;
    for (int r : rows) positions.push_back(r + 1);
    int affected = 0, n = 0, ids[VAR_DELETE_MAX], kinds[VAR_DELETE_MAX];
    var_not_used((int)positions.size(), positions.data(), &affected, &n, ids, kinds);
    int gathered = 0;
    for (int r : rows)
      if (Variables[r].active) gathered++;
    const int others = n - gathered;
    bool go = true;
    if (affected && !by_name) {
      char text[400];
      if (others > 0)
        snprintf(text, sizeof text,
                 "The selected variable list will delete %d other variables.\nAll variables to be "
                 "deleted will modify and/or delete one or more parts!       \nSelecting Okay will "
                 "cause the variables and parts to be modified and/or deleted.",
                 others);
      else
        snprintf(text, sizeof text,
                 "The selected variable list will modify and/or delete one or\nmore parts!  "
                 "Selecting Okay will cause the variables and   \nparts to be modified and/or "
                 "deleted.                       ");
      go = warn(text) != 0;
    }
    if (go) {
      for (int r : rows)
        if (Variables[r].active && !by_name && Recrdr == 1) record("deactivate", Variables[r].name);
      for (int k = 0; k < n; k++) {
        const int type = kinds[k], id = ids[k];
        update_query_after_vari_change(id, 1);
        modify_parts_delete_variable(type, id, 0, 0);
        if (type == 0)
          delete_scalar(id);
        else if (type == 1)
          delete_vector(id);
        else if (type == 4)
          delete_tensor(id);
        else if (type == -1)
          delete_constant(id);
        check_working_variable();
        // Every row of that id, complex or real, is no longer active.
        for (int j = 0; j < Var_avail_cnt; j++)
          if (Variables[j].id == id) Variables[j].active = 0;
        if (type == -1) load_dynamic_strings();
        mark_menus();
      }
      if (affected || others > 0) execute_and_update_dependency();
    }
    if (get_the_results() == -1) {
      disperr("Problems encountered reseting variables. Exit of TARV strongly suggested.");
      unset_working_cursor();
      Command_proc_err = 1;
      return;
    }
    unset_working_cursor();
  }
  var_reset_interface();
  viewports_display_all();
}

int active_variables_update_case() {
  fix_interactive_creation();
  for (int pass = 0; pass < 3; pass++) {
    bool added = false;
    for (int r = 0; Variables && r < Var_avail_cnt; r++) {
      Variable_rec &v = Variables[r];
      const bool kind = pass == 0 ? (v.type == 0 || v.type == 5)
                        : pass == 1 ? (v.type == 1 || v.type == 6)
                                    : v.type == 4;
      if (!v.active || !kind) continue;
      for (int c = 0; c < MAX_CASES; c++) {
        if (!connected(c) || v.server_id[c] == -1 || v.loaded[c]) continue;
        add_on_servers(r, pass == 0 ? "add scalar" : pass == 1 ? "add vector" : "add tensor", c);
        if (pass == 0) load_scalar_parts(v.id, c);
        if (pass == 1) load_vector_parts(v.id, c);
        added = true;
      }
    }
    if (added) load_dynamic_strings();
  }
  bool rebuilt = false;
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    if (!p || p->group || p->case_index != Case_num || !p->attributes || !Fringt) continue;
    if (our_rint(p->attributes[39]) == 0) continue;
    make_part(p->number);
    make_solid_part_if_needed(p->number);
    rebuilt = true;
  }
  if (rebuilt) viewports_display_all();
  return 0;
}
