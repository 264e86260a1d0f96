// Variable lists and menus (see variables_dlog.h).
#include "variables/variables_dlog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/screen.h"
#include "client/interf_settings.h"
#include "model/variables.h"
#include "parts/part_deteditor.h"
#include "parts/parts_cmdproc.h"
#include "parts/read_bkup.h"
#include "variables/variables.h"

// Writes the rows of the variable lists and turns what is selected in them back into rows of the
// variable table. Widgets are reached through the hooks of Var_windep and other sections through
// Var_neighbour_calls, and each hook is tested before use, so the code also runs with none filled.
// A selection travels from list position through the maps of var_map_resetall to a table row. The
// maps must therefore match the table and the lists before a selection is read.
int Main_var_liststype[VAR_PANEL_LISTS] = {};
// Type of the variable var_select_actvar last accepted; a refused pick leaves it as it was.
int Vartype_last_picked = 0;
Var_windep_rec Var_windep = {};
Var_neighbour_calls_rec Var_neighbour_calls = {};

// ---- row texts ----------------------------------------------------------------------

void var_element_variables_check() {
  // Cleared before the scan, so the markers go away once the last element variable has left the
  // table.
  Element_variables_exist = 0;
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].order == 1) Element_variables_exist = 1;
}

void var_list_name_text(int r, char *out, size_t size) {
  const Variable_rec &v = Variables[r];
  // One element variable in the table is enough for each name to carry a marker: "temp" of order 4
  // then reads "(N) temp". The flag must be current, so var_element_variables_check has to run
  // after a table change.
  if (Element_variables_exist)
    snprintf(out, size, "(%c) %s", v.order == 1 ? 'E' : 'N', v.name);
  else
    snprintf(out, size, "%s", v.name);
}

void var_avail_row_text(int r, char *out, size_t size) {
  const Variable_rec &v = Variables[r];
  char name[VAR_NAME_LEN + 8];
  var_list_name_text(r, name, sizeof name);
  char value[32];
  const char *word = "";
  switch (v.type) {
    // Type 3, the time variable, is listed as a plain scalar.
    case 0: case 3: word = "Scalar"; break;
    case 1: case 2: word = "Vector"; break;
    case 4: word = "Tensor"; break;
    case 5: word = "Complex Scalar"; break;
    case 6: word = "Complex Vector"; break;
    // A constant shows its state in place of a type: "Constant" while inactive, its value once
    // active, or "Undefined" when it has none.
    case -1:
      if (!v.active) {
        word = "Constant";
      } else if (v.id < 0 || v.id >= READ_BKUP_CONSTANTS) {
        word = "Undefined";  // no value is stored for an id outside the store
      } else if (Constant_values[v.id] == Undefined) {
        word = "Undefined";
      } else {
        snprintf(value, sizeof value, "%12.4e", Constant_values[v.id]);
        word = value;
      }
      break;
    default: break;
  }
  // An active computed scalar "temp" gives the name padded to 21 characters, then "(*) Cmp
  // Scalar". Longer names are not cut, they push the columns to the right.
  snprintf(out, size, "%-21s(%c) %-3s %s", name, v.active ? '*' : ' ',
           v.computed ? "Cmp" : "Gvn", word);
}

bool var_panel_lists_row(int r, int kind, int bycase) {
  switch (kind) {
    case 2: case 3: case 5: case 7: case 9: case 11: case 13: case 14: case 16:
      return var_in_kind(r, kind, bycase);
    default:
      return false;
  }
}

// A server id of -1 marks a variable the current case lacks. With listing by case off, or no valid
// current case, each row passes.
static bool on_current_case(int r) {
  return !Var_listbycase || Case_num < 0 || Case_num >= MAX_CASES ||
         Variables[r].server_id[Case_num] != -1;
}

// ---- maps and the interface start -----------------------------------------------------

void var_menuinfo_init() {
  Var_avail_cnt = 0;
  for (int &m : Data_actvar_modified) m = 0;
}

void var_map_resetall() {
  for (int k = 0; k < VAR_KINDS; k++) var_setup_varmaps(k, Var_listbycase, 0, nullptr);
}

// ---- selections -----------------------------------------------------------------------

int var_index_from_list(int code, int kind, int bycase, int *single, int **array, int *count) {
  // The outputs are set before anything can fail, so a caller may free the array after any return.
  if (single) *single = -1;
  if (array) *array = nullptr;
  if (count) *count = 0;
  int *positions = nullptr, n = 0;
  if (!Var_windep.selected || Var_windep.selected(code, &positions, &n) != 1) return -1;
  if (n <= 0) {
    if (Var_windep.release) Var_windep.release(positions);
    return 0;
  }
  std::vector<int> rows;
  for (int k = 0; k < n; k++) {
    const int r = var_index_from_pos(positions[k], kind, bycase);
    // A position without a row stops the loop, and the size check below then fails the call, so a
    // partial selection is never returned.
    if (r < 0) break;
    rows.push_back(r);
  }
  // The positions belong to the hook that supplied them and go back through its release, before
  // any of the returns below.
  if (Var_windep.release) Var_windep.release(positions);
  if ((int)rows.size() != n) return -1;
  // One row comes back in single with a null array; two or more come back in a malloc'd array that
  // the caller frees, with single left at -1.
  if (n == 1) {
    if (single) *single = rows[0];
  } else {
    int *out = static_cast<int *>(malloc(sizeof(int) * (size_t)n));
    if (!out) {
      perror("D1CALLOC:  Memory allocation failed.");
      fprintf(stderr, "E> At Line %d in File %s\n", __LINE__, __FILE__);
      fprintf(stderr, "%s:  Memory(d1calloc) allocation failed.\n", "var_index_from_list");
      return -1;
    }
    memcpy(out, rows.data(), sizeof(int) * (size_t)n);
    if (array) *array = out;
    else free(out);
  }
  if (count) *count = n;
  return n;
}

int var_select_in_list(int code, int index, int kind, int bycase, int notify) {
  if (code != 0 && code != 1 && (code < 6 || code >= VAR_LIST_CODES)) return -1;
  if (index >= Var_avail_cnt) return 0;
  if (index < 0 || !Variables) return -1;
  const int pos = var_pos_from_uniqid(Variables[index].uniq_id, kind, bycase);
  // The widget counts from 1 and the maps from 0, so position 0 selects item 1; the caller gets
  // the position counted from 0.
  if (pos >= 0 && Var_windep.select) Var_windep.select(code, pos + 1, notify);
  return pos;
}

int var_index_ofmatchinvartable(int kind, int location, int *single, int **array, int *count) {
  if (single) *single = -1;
  if (array) *array = nullptr;
  if (count) *count = 0;
  auto matches = [&](int r) {
    if (!var_in_kind(r, kind, 0)) return false;
    const int order = Variables[r].order;
    // Location 1 asks for element variables and 4 for node variables; 5, the sum of the two, takes
    // either. Other values match nothing.
    return (location == 1 && order == 1) || (location == 4 && order == 4) ||
           (location == 5 && (order == 1 || order == 4));
  };
  int n = 0;
  // Counting first gives the array its exact size and shows whether one is needed, since a single
  // match is returned without an array.
  for (int r = 0; Variables && r < Var_avail_cnt; r++) n += matches(r);
  // No match is not an error: the return is still 1, and the caller must look at the count, which
  // stays 0.
  if (n == 0) return 1;
  int *out = nullptr;
  if (n > 1) {
    out = static_cast<int *>(malloc(sizeof(int) * (size_t)n));
    if (!out) {
      perror("D1CALLOC:  Memory allocation failed.");
      fprintf(stderr, "E> At Line %d in File %s\n", __LINE__, __FILE__);
      fprintf(stderr, "%s:  Memory(d1calloc) allocation failed.\n", "var_index_ofmatchinvartable");
      return 1;
    }
  }
  int k = 0;
  for (int r = 0; r < Var_avail_cnt; r++)
    if (matches(r)) {
      if (n == 1 && single) *single = r;
      if (out) out[k] = r;
      k++;
    }
  if (array) *array = out;
  else free(out);
  if (count) *count = n;
  return 1;
}

// ---- filling the lists ----------------------------------------------------------------

static void fill(int code, const std::vector<std::string> &texts) {
  if (!Var_windep.fill) return;
  std::vector<const char *> p;
  // The pointers refer to the strings in texts and are good only during the hook call, so the hook
  // must copy what it keeps.
  for (const std::string &t : texts) p.push_back(t.c_str());
  Var_windep.fill(code, p.data(), (int)p.size());
}

void var_mainlist_updt() {
  const int panel = Var_windep.current_panel ? Var_windep.current_panel() : -1;
  if (panel < 0 || panel >= VAR_PANEL_LISTS) return;
  const int code = 6 + panel, kind = Main_var_liststype[panel];
  int single = -1, *several = nullptr, n = 0;
  std::vector<std::string> chosen;
  if (var_index_from_list(code, kind, Var_listbycase, &single, &several, &n) < 0) {
    // The selection could not be turned into rows. The hook is asked again to tell a missing list,
    // which ends the update, from positions that no longer match, where the list is refilled with
    // nothing chosen.
    if (!Var_windep.selected) return;
    int *pos = nullptr, cnt = 0;
    if (Var_windep.selected(code, &pos, &cnt) != 1) return;  // no list
    if (Var_windep.release) Var_windep.release(pos);
    n = 0;
  }
  for (int k = 0; k < n; k++) chosen.push_back(Variables[n == 1 ? single : several[k]].name);
  free(several);

  std::vector<std::string> texts, names;
  for (int r = 0; Variables && r < Var_avail_cnt; r++) {
    if (!var_panel_lists_row(r, kind, Var_listbycase)) continue;
    char t[VAR_NAME_LEN + 8];
    var_list_name_text(r, t, sizeof t);
    texts.push_back(t);
    names.push_back(Variables[r].name);
  }
  fill(code, texts);
  std::vector<int> again;
  // Selections are matched by bare name, so neither moved rows nor newly added (E) and (N) markers
  // lose them. names runs parallel to texts, so a match at index 1 is item 2 of the list.
  for (const std::string &c : chosen)
    for (size_t i = 0; i < names.size(); i++)
      if (names[i] == c) {
        again.push_back((int)i + 1);
        break;
      }
  if (!again.empty() && Var_windep.reselect)
    Var_windep.reselect(code, again.data(), (int)again.size());
}

static bool editor_exists() { return Var_windep.editor_exists && Var_windep.editor_exists(); }

void var_avlvlist_updt() {
  if (!editor_exists()) return;
  std::vector<std::string> texts;
  for (int r = 0; Variables && r < Var_avail_cnt; r++) {
    if (!on_current_case(r)) continue;
    char t[160];
    var_avail_row_text(r, t, sizeof t);
    texts.push_back(t);
  }
  fill(0, texts);
}

void var_actvlist_updt() {
  if (!editor_exists()) return;
  std::vector<std::string> texts;
  // var_select_actvar reads this list back as kind 15, so the rows shown here must agree with that
  // kind in choice and order.
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].active == 1 && Variables[r].type != 3 && on_current_case(r))
      texts.push_back(Variables[r].name);
  fill(2, texts);
}

void var_reset_interface() {
  if (Batch_mode) return;
  if (Var_windep.deselect_panel_lists) Var_windep.deselect_panel_lists();
  part_var_updtneeded();
  if (Var_neighbour_calls.traceanim_menu_stale) Var_neighbour_calls.traceanim_menu_stale();
  // The maps come before the lists, because var_mainlist_updt reads the old selection through
  // them.
  var_map_resetall();
  var_mainlist_updt();
  var_avlvlist_updt();
  var_actvlist_updt();
  part_refresh();
  if (Var_neighbour_calls.traceanim_dialog_init) Var_neighbour_calls.traceanim_dialog_init();
}

void var_avail_select(int quiet) {
  if (!editor_exists() || !Var_windep.editor_shown || !Var_windep.editor_shown()) return;
  int single = -1, *several = nullptr, n = 0;
  // A selection that cannot be read is treated as none, so the sections below are still refreshed,
  // with row -1.
  if (var_index_from_list(0, 5, Var_listbycase, &single, &several, &n) < 0) n = 0;
  if (Var_windep.working) Var_windep.working(1);
  if (Var_neighbour_calls.transresp_section)
    Var_neighbour_calls.transresp_section(n == 1 ? single : -1, n == 1);
  // The summary gets a pointer to a local or to the array freed at the end, so it may use the rows
  // only during the call.
  if (Var_neighbour_calls.palette_summary)
    Var_neighbour_calls.palette_summary(n == 1 ? &single : several, n, quiet);
  if (Var_neighbour_calls.calculator_section)
    Var_neighbour_calls.calculator_section(n == 1 ? single : -1);
  if (Var_windep.working) Var_windep.working(0);
  free(several);
}

// ---- the calculator ---------------------------------------------------------------------

int var_select_actvar(int code) {
  int single = -1, *several = nullptr, n = 0;
  const int got = var_index_from_list(2, 15, Var_listbycase, &single, &several, &n);
  free(several);
  if (got < 0 || n > 1) {
    disperr("Please select only 1 variable to create with.");
    return -1;
  }
  if (n == 0) {
    // With code 10 an empty selection is accepted: nothing is inserted and the last picked type
    // stays.
    if (code == 10) return 1;
    disperr("Please select a variable of the specified type.");
    return -1;
  }
  const Variable_rec &v = Variables[single];
  if (v.type == 3) {
    disperr("Time variable can only be used to color particle traces.");
    return -1;
  }
  const bool sv = v.type == 0 || v.type == 1;
  const char *error = nullptr;
  // The code says which type the calculator needs at this point. A code without a case takes any
  // type, apart from the time variable refused above.
  switch (code) {
    case 5: if (v.type != 1) error = "Please select a Vector variable."; break;
    case 6: if (v.type != 0) error = "Please select a Scalar variable."; break;
    case 7: if (!sv) error = "Please select a Scalar or a Vector variable."; break;
    case 16:
      if (!sv || v.order != 4) error = "Please select an node based Scalar or a Vector variable.";
      break;
    case 17:
      if (!sv || v.order != 1)
        error = "Please select an element based Scalar or a Vector variable.";
      break;
    case 19:
      if (v.type != 5 && v.type != 6) error = "Please select a Complex Scalar or a Vector variable.";
      break;
    case 21: if (v.type != 4) error = "Please select a Tensor variable."; break;
    default: break;
  }
  if (error) {
    disperr(error);
    return -1;
  }
  // Reached only when no check objected, so a refused variable changes neither the remembered type
  // nor the expression.
  Vartype_last_picked = v.type;
  if (Var_windep.insert_expression) Var_windep.insert_expression(v.name);
  return 1;
}

int var_select_component() { return 1; }

// ---- the detail editor's sections, until the detail editor builds them ---------------

void var_dialog_init() {
  // Both list updates return at once while the detail editor does not exist; the immedmode hook is
  // called either way.
  var_actvlist_updt();
  var_avlvlist_updt();
  var_immedmode_change();
}
void var_dialog_varlistinit() {
  var_avlvlist_updt();
  var_actvlist_updt();
}
void var_immedmode_change() {
  if (Var_windep.immedmode) Var_windep.immedmode();
}
