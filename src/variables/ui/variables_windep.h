// Widgets of the variables sections of the Feature Detail Editor, the
// feature panels' variable lists and the variable option menus.  The
// detail editor's sections arrive with the detail editor; until then its
// frames and lists do not exist (null) and its form is empty.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"
#include "variables/var_transresp.h"
#include "variables/variables_dlog.h"

extern Widget Variables_dialog;      // the variables section of the detail editor, null until built
extern Widget Var_sumpalinfo_frame;  // summary and palette frame, null until built
extern Widget Var_transresp_frame;   // transient-response frame, null until built
extern Widget Var_create_frame;      // calculator's creation frame, null until built
extern Widget Var_avail_list;        // available-variables list (code 0), null until built
extern Widget Var_create_actvvarlist;  // calculator's active-variables list (code 2)
extern Widget Var_create_wrkexp;     // calculator's working expression field
extern Widget Var_avail_form;        // the panel's upper pane
extern Widget Var_apply_button;      // "Apply Changes"
extern Widget Var_transrespinfo_form, Var_transresp_phase, Var_transrespphase_scale;
extern Widget Var_sumpalinfo_form;   // the palette summary section's form
extern Widget Var_create_form, Var_create_newvname, Var_eval_btn, Var_create_genfnclist,
    Var_create_mthfnclist, Var_create_fdbk, Var_fdbkokay_but, Var_calc_form;
extern Widget Var_calc_btns[25];     // the keypad, row by row
// The "Extended CFD Variable Settings" dialog (null until first opened):
// the dialog, its variable list, the role fields top to bottom, the four
// freestream fields and the toggle.
extern Widget Varcfd_dialog, Varcfd_avail_list;
// "Extended CFD Variables..." (the variables editor and the Prefs pulldown):
// builds the settings dialog on first use, shows and fills it.
void var_extendcfd_manageCB(Widget w, XtPointer client, XtPointer call);
extern Widget Varcfd_dens_text, Varcfd_totlener_text, Varcfd_ratiospec_text, Varcfd_momn_text,
    Varcfd_velo_text, Varcfd_freemach_text, Varcfd_gas_text, Varcfd_freedens_text,
    Varcfd_freespdsnd_text, Varcfd_showextvars_tggl;
// Builds the palette summary section into its form; installed by the
// palette subsystem, null: the section stays empty.
extern Widget (*Var_sumpal_section_builder)(Widget form);
extern Widget Main_var_lists[VAR_PANEL_LISTS];  // variable list of each feature panel, null = none
// The lists of codes 1, 3, 4 and 5 (annotation constants, annotation file
// and variable items, extended CFD variables, legend variables), set by the
// dialogs that build them; null = none.
extern Widget Var_dialog_lists[6];

// A feature panel's scrolled variable list named name in form (23 menu-font
// characters wide, 6 rows, single selection), managed and kept as panel
// list feature showing kind.  The list; its scrolled window is its parent.
Widget var_panel_list(Widget form, const char *name, int feature, int kind);
// Refills a panel's list with the names of the variables of its kind.
void var_panel_list_fill(Widget list, int kind);
// Selects (unnotified) and scrolls to the entry of table row r in a panel's
// list, or the first entry when r is not listed.
void var_panel_list_show_row(Widget list, int kind, int r);
// The table row of a panel list's one selected entry, -1 unless exactly one
// is selected; *count receives how many are.
int var_panel_list_selected_row(Widget list, int kind, int *count);

// The list widget of a list code, or null.
Widget var_list_widget(int code);

// Rebuilds an option menu of active variables of kind when it is marked
// for rebuilding (mode 1000: no "None" unless the kind has no member; any
// other mode: "None", value VAR_MENU_NONE, last), then shows the variable of
// that id and type (the first entry when it is not an active member).  The
// variable's unique id, or -1.
int var_actvar_reset_windep(const char *name, int bycase, int id, int type,
                            Dyn_option_menu_rec *menu, int kind, int mode);

// Builds the variables section form into the detail editor; the form (unmanaged).
Widget var_gen_deteditor();
// Builds the panel into parent with the editor's Close and Apply Changes
// actions; the paned window.
Widget var_build_panel(Widget parent, XtCallbackProc closecb, XtCallbackProc applycb);

// Fills Var_windep with the Motif lists; called once at start-up.
void variables_windep_install();
