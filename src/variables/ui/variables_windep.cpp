// Variables section widgets, the variable lists and option menus (see
// variables_windep.h).
#include "variables/ui/variables_windep.h"

#include <Xm/List.h>
#include <Xm/Text.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/ui/detail_editor.h"
#include "base/screen.h"
#include "model/variables.h"
#include "variables/var_table.h"
#include "ui/general_windep.h"
#include "ui/textc_windep.h"
#include "ui/widget_helpers.h"

// Ties the variable logic to the Motif widgets that show variables. A list code is turned into a
// widget by var_list_widget, and the static functions, reached through the Var_windep pointers
// that variables_windep_install fills, read, fill and select lists by that code. Feature panel
// lists enter the same scheme when var_panel_list stores them in Main_var_lists. Table rows and
// list entries are matched by var_index_from_pos and var_pos_from_uniqid, given the kind and the
// by-case setting. Option menus take a separate path through var_actvar_reset_windep, which
// rebuilds one only when it is marked.
Widget Variables_dialog = nullptr;
Widget Var_sumpalinfo_frame = nullptr;
Widget Var_transresp_frame = nullptr;
Widget Var_create_frame = nullptr;
Widget Var_avail_list = nullptr;
Widget Var_create_actvvarlist = nullptr;
Widget Var_create_wrkexp = nullptr;
Widget Main_var_lists[VAR_PANEL_LISTS] = {};
Widget Var_dialog_lists[6] = {};

Widget var_gen_deteditor() {
  Widget form = detedit_section_form("varDetEdForm");
  if (!form) return nullptr;
  var_build_panel(form, detedit_closeCB, detedit_apply_changeCB);
  Variables_dialog = form;
  // Runs after Variables_dialog is set, so editor_exists already reports true during the
  // initialisation.
  var_dialog_init();
  return form;
}

static void immedmode() {
  // Does nothing while the form is unmanaged, so the button's state is settled only by a call made
  // while the editor is shown.
  if (!Variables_dialog || !XtIsManaged(Variables_dialog) || !Var_apply_button) return;
  XtSetSensitive(Var_apply_button, Detedit_immed_mode ? False : True);
}

Widget var_list_widget(int code) {
  if (code == 0) return Var_avail_list;
  if (code == 2) return Var_create_actvvarlist;
  // Codes 0 and 2 were taken above, so slots 0 and 2 of Var_dialog_lists are not reached here.
  if (code > 0 && code < 6) return Var_dialog_lists[code];
  // Panel lists follow the six dialog codes: code 6 is slot 0, code 8 is slot 2.
  if (code >= 6 && code < VAR_LIST_CODES) return Main_var_lists[code - 6];
  return nullptr;
}

// ---- the feature panels' lists ------------------------------------------------------------

Widget var_panel_list(Widget form, const char *name, int feature, int kind) {
  Arg a[4];
  Cardinal n = 0;
  // With no menu font width yet, 8 pixels a character gives 184.
  const int width = 23 * (Menu_font_width > 0 ? Menu_font_width : 8);
  XtSetArg(a[n], XmNwidth, width); n++;
  XtSetArg(a[n], XmNvisibleItemCount, 6); n++;
  XtSetArg(a[n], XmNselectionPolicy, XmSINGLE_SELECT); n++;
  // Keeps the list at the set width however long a name is; longer rows scroll sideways.
  XtSetArg(a[n], XmNlistSizePolicy, XmCONSTANT); n++;
  Widget list = XmCreateScrolledList(form, const_cast<char *>(name), a, n);
  XtManageChild(list);
  // A feature outside the range still gets a working list, but list codes and deselect_panel_lists
  // do not reach it.
  if (feature >= 0 && feature < VAR_PANEL_LISTS) {
    Main_var_lists[feature] = list;
    Main_var_liststype[feature] = kind;
  }
  return list;
}

void var_panel_list_fill(Widget list, int kind) {
  var_mainlist_updt();
  XmListDeleteAllItems(list);
  // Motif list positions start at 1; the first position without a row ends the list.
  for (int pos = 1;; pos++) {
    const int row = var_index_from_pos(pos, kind, Var_listbycase);
    if (row < 0) break;
    // The same row text as every other panel list: "(E) name" or
    // "(N) name" once element-based variables exist.
    char text[VAR_NAME_LEN + 8];
    var_list_name_text(row, text, sizeof text);
    XmString s = qvn_xmstring(text);
    // Position 0 appends at the end, keeping the order of the positions. The list copies the
    // string, so it is freed here.
    XmListAddItemUnselected(list, s, 0);
    XmStringFree(s);
  }
}

void var_panel_list_show_row(Widget list, int kind, int r) {
  const int pos = r >= 0 && r < Var_avail_cnt && Variables
                      ? var_pos_from_uniqid(Variables[r].uniq_id, kind, Var_listbycase)
                      : -1;
  // var_pos_from_uniqid counts from 0 and Motif from 1: a result of 2 selects item 3, and -1 falls
  // back to item 1.
  const int item = pos >= 0 ? pos + 1 : 1;
  XmListSelectPos(list, item, False);
  XmListSetPos(list, item);
}

int var_panel_list_selected_row(Widget list, int kind, int *count) {
  int *positions = nullptr, n = 0, row = -1;
  if (list && XmListGetSelectedPos(list, &positions, &n) && n == 1)
    row = var_index_from_pos(positions[0], kind, Var_listbycase);
  // Motif allocates the position array for the caller to free; XtFree accepts null, so an empty
  // selection needs no test.
  XtFree(reinterpret_cast<char *>(positions));
  if (count) *count = n;
  return row;
}

// ---- the lists as the logic sees them ---------------------------------------------------

static int selected(int code, int **positions, int *count) {
  *positions = nullptr;
  *count = 0;
  Widget w = var_list_widget(code);
  if (!w) return 0;
  if (!XmListGetSelectedPos(w, positions, count)) {
    *positions = nullptr;
    *count = 0;
  }
  // An existing list with nothing selected also gives 1, with a count of 0; 0 means that the code
  // has no list.
  return 1;
}

// Takes the array handed out by selected, which comes from the Xt allocator and so must not go to
// plain free().
static void release(int *positions) { XtFree(reinterpret_cast<char *>(positions)); }

static void select_pos(int code, int pos, int notify) {
  Widget w = var_list_widget(code);
  if (!w) return;
  XmListSelectPos(w, pos, notify ? True : False);
  // Moves the keyboard cursor too, so arrow keys continue from the selected entry.
  XmListSetKbdItemPos(w, pos);
}

static void deselect_panel_lists() {
  for (Widget w : Main_var_lists)
    if (w) XmListDeselectAllItems(w);
}

static void fill(int code, const char *const *texts, int n) {
  Widget w = var_list_widget(code);
  if (!w) return;
  XmListDeleteAllItems(w);
  for (int i = 0; i < n; i++) {
    XmString s = qvn_xmstring(texts[i]);
    XmListAddItemUnselected(w, s, 0);
    XmStringFree(s);
  }
}

static void reselect(int code, const int *positions, int n) {
  Widget w = var_list_widget(code);
  // With no positions the present selection is left as it is, not cleared.
  if (!w || n <= 0) return;
  if (n == 1)
    XmListSelectPos(w, positions[0], False);
  else
    XtarvListSelectMultPos(w, n, positions);
}

static int editor_exists() { return Variables_dialog != nullptr; }
static int editor_shown() { return Variables_dialog && XtIsManaged(Variables_dialog) ? 1 : 0; }

static void working(int on) {
  if (on)
    set_working_cursor("**Working**");
  else
    unset_working_cursor();
}

static void insert_expression(const char *text) {
  if (Var_create_wrkexp) {
    XmTextPosition at = XmTextGetInsertionPosition(Var_create_wrkexp);
    XmTextInsert(Var_create_wrkexp, at, const_cast<char *>(text));
    // Puts the cursor behind the new text so that successive insertions follow each other: "Temp"
    // inserted at 4 leaves it at 8.
    XmTextSetInsertionPosition(Var_create_wrkexp, at + (XmTextPosition)strlen(text));
  }
  if (Var_create_actvvarlist) XmListDeselectAllItems(Var_create_actvvarlist);
}

void variables_windep_install() {
  Var_windep.selected = selected;
  Var_windep.release = release;
  Var_windep.select = select_pos;
  Var_windep.deselect_panel_lists = deselect_panel_lists;
  Var_windep.fill = fill;
  Var_windep.reselect = reselect;
  Var_windep.editor_exists = editor_exists;
  Var_windep.editor_shown = editor_shown;
  Var_windep.working = working;
  Var_windep.insert_expression = insert_expression;
  Var_windep.immedmode = immedmode;
}

// ---- option menus of active variables ---------------------------------------------------

int var_actvar_reset_windep(const char *name, int bycase, int id, int type,
                            Dyn_option_menu_rec *menu, int kind, int mode) {
  if (!menu || kind < 0 || kind >= VAR_KINDS) return -1;
  // A menu used for the first time gets a single starting row, so that the rebuild below has rows
  // to modify.
  if (!menu->rows) {
    menu->count = 1;
    if (XtarvCreateDynMenuInfo("Data Actvar Init", Optmenu_def_none, 1, &menu->rows) != 1)
      fprintf(stderr, "Error Initializing %s Variable Menu Information.\n", name ? name : "");
  }
  if (menu->rebuild == 1 && menu->rows && menu->optmenu) {
    // The extra element keeps the request above zero bytes when the table is empty, where calloc
    // may return null and look like a failure.
    const int room = Var_avail_cnt + 1;
    char (*names)[20] = static_cast<char (*)[20]>(calloc((size_t)room, 20));
    if (!names) {
      perror("D2FASTCALLOC:  Allocation error:");
      fprintf(stderr, "E> At Line %d in File %s\n", __LINE__, __FILE__);
      fprintf(stderr, "%s:  Memory(d2fastcalloc) allocation failed.\n", "var_actvar_reset_windep");
      return -1;
    }
    const int n = var_setup_varmaps(kind, bycase, 1, names);
    if (n < 0) {
      free(names);
      return -1;
    }
    // Holds pointers into names, not copies, so names is freed only after the menu call.
    std::vector<const char *> labels;
    for (int k = 0; k < n; k++) labels.push_back(names[k]);
    // With three members, mode 1000 gives three entries and any other mode four; with no members,
    // "None" stands alone in either case.
    const bool none = mode != 1000 || n == 0;
    if (none) labels.push_back("None");
    const XtPointer none_value = (XtPointer)(intptr_t)VAR_MENU_NONE;
    const int done = XtarvModDynOptionMenu(menu, labels.data(), (int)labels.size(), 1,
                                           none ? 1 : 0, none ? &none_value : nullptr);
    free(names);
    // Leaves the rebuild mark set, so the next call tries again.
    if (done < 0) return -1;
    menu->rebuild = 0;
    Data_actvar_modified[kind] = 0;
  }
  int uniq = -1;
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id && Variables[r].type == type) {
      // An inactive match also ends the search, leaving uniq at -1.
      if (Variables[r].active == 1) uniq = Variables[r].uniq_id;
      break;
    }
  int pos = uniq == -1 ? -1 : var_pos_from_uniqid(uniq, kind, bycase);
  if (pos < 0) pos = 0;
  // A position beyond the rows the menu now holds shows the first entry, while uniq is still
  // returned unchanged.
  if (pos >= menu->count) pos = 0;
  if (menu->optmenu && menu->rows) XtarvOptionMenuSetState(menu->optmenu, menu->rows, pos, 0);
  return uniq;
}
