// The variable lists and menus: which rows each list shows and what its
// rows say, the selection in a list turned into variables and back, and the
// refresh of every list after the table or the activation changed.  The
// widgets live in variables/ui, which fills Var_windep at start-up; without
// it (no windows) every list is absent.  The variables sections of the
// Feature Detail Editor arrive with the detail editor; until then its
// frames and lists do not exist.
#pragma once

#include <cstddef>

#define VAR_PANEL_LISTS 18  // feature panels that may hold a variable list
#define VAR_LIST_CODES (6 + VAR_PANEL_LISTS)  // list codes: 0..5 dialogs, 6 + n panel n
#define VAR_MENU_NONE 1003  // value of the "None" entry of a variable option menu

extern int Main_var_liststype[VAR_PANEL_LISTS];  // kind of variables each panel's list shows
extern int Vartype_last_picked;  // type of the variable last picked for the calculator

// What the widgets do; variables/ui fills it.  Unfilled entries: no list.
struct Var_windep_rec {
  int (*current_panel)();  // the panel shown in the interaction area, -1 none
  // 1-based selected positions of list code (heap, XtFree'd by the caller
  // through release); 0 when the list does not exist, else 1.
  int (*selected)(int code, int **positions, int *count);
  void (*release)(int *positions);
  // Selects row pos (from 1) of list code, calling its callback when notify.
  void (*select)(int code, int pos, int notify);
  void (*deselect_panel_lists)();  // every item of the panel lists that exist
  void (*fill)(int code, const char *const *texts, int n);  // replaces the items
  // Selects the positions (from 1) without callbacks: one, or several in one step.
  void (*reselect)(int code, const int *positions, int n);
  int (*editor_exists)();  // 1 while the variables detail editor exists
  int (*editor_shown)();   // 1 while it is shown
  void (*working)(int on);  // the working cursor with "**Working**"
  // Inserts text into the calculator's working expression at its insertion
  // point and puts the point after it; deselects the calculator's list.
  void (*insert_expression)(const char *text);
  // "Apply Changes" of the shown panel follows the editor's immediate mode.
  void (*immedmode)();
};
extern Var_windep_rec Var_windep;

// What the neighbours not built yet do when the lists change; each
// subsystem fills its entries when it is installed.  Unfilled: nothing.
struct Var_neighbour_calls_rec {
  void (*traceanim_menu_stale)();  // mark the animated-trace head-size menu for rebuild
  void (*traceanim_dialog_init)(); // refill the animated-trace dialog when shown
  void (*transresp_section)(int row, int show);  // complex transient response section
  void (*palette_summary)(const int *rows, int count, int quiet);  // palette summary section
  void (*calculator_section)(int row);  // calculator section with a variable (-1 cleared)
};
extern Var_neighbour_calls_rec Var_neighbour_calls;

// Text of row r in the available list: "%-21s(%c) %-3s %s" (decorated
// name, active mark, Cmp/Gvn, type word or a constant's value).
void var_avail_row_text(int r, char *out, size_t size);
// Name of row r as the lists show it: "(E) name" or "(N) name" while an
// element-based variable exists, else the name.
void var_list_name_text(int r, char *out, size_t size);
// Whether a panel list of kind shows row r (active-only kinds show nothing).
bool var_panel_lists_row(int r, int kind, int bycase);
// Recomputes Element_variables_exist from the rows.
void var_element_variables_check();

// var_transphasesect_init (the transient response section) is declared in
// var_transresp.h.
// Initialises the section (lists, Apply sensitivity); refreshes its lists.
void var_dialog_init();
void var_dialog_varlistinit();
// Apply Changes insensitive while immediate modification is on.
void var_immedmode_change();
// Reacts to a selection in the available list (quiet: no palette recording).
void var_avail_select(int quiet);
// Table rows of the items selected in list code, translated through kind
// and bycase: one in *single, several in *array (heap, the caller frees);
// the count, 0 with nothing selected, -1 when the list does not exist or a
// position has no variable (count 0).
int var_index_from_list(int code, int kind, int bycase, int *single, int **array, int *count);
// Selects row index's line in list code 0, 1 or 6 + n: its 0-based
// position, -1 when not listed, 0 for an index beyond the table.
int var_select_in_list(int code, int index, int kind, int bycase, int notify);
// Members of kind whose order matches location (1 element, 4 node, 5
// either): one in *single, several in *array (heap); 1.
int var_index_ofmatchinvartable(int kind, int location, int *single, int **array, int *count);
// Refills the available list and the calculator's active list.
void var_avlvlist_updt();
void var_actvlist_updt();
// Puts the variable selected in the calculator's active list into the
// working expression, checked against the argument's parameter code; 1,
// or -1 after the error box.
int var_select_actvar(int code);
// 1; nothing else.
int var_select_component();
// Okay routines of the File Selection dialog: save the selected, or all,
// constants into the chosen file.
void var_getfile_saveselconstants();
void var_getfile_saveallconstants();
