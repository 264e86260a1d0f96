// The Prefs pulldown and the icon-bar dialog's text (see iconpanel.h).  Owns
// Prefs_menu.  The callbacks only read their toggle and call the
// preference logic of state/prefs.h and state/iconbar_files.h.
#include "state/ui/iconpanel.h"

#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <string>

#include "app/ui/feature_icons.h"
#include "app/ui/iconbar_prefs.h"
#include "app/ui/main_toggles.h"
#include "app/ui/qedit_icons.h"
#include "data/ui/readerpref_dialog.h"
#include "interact/stereo.h"
#include "model/palette.h"
#include "model/tools.h"
#include "render/display_toggles.h"
#include "render/view_toggles.h"
#include "state/iconbar_files.h"
#include "state/prefs.h"
#include "state/ui/inputpref_dialog.h"
#include "state/ui/mousekey_dialog.h"
#include "state/ui/winpos.h"
#include "ui/balloon_help.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/main_intf.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"
#include "variables/ui/variables_windep.h"

// Connects the Prefs pulldown, the main window's mode buttons and the icon-bar text editor to the
// preference settings. A toggle's callback works out the new state with new_state and then either
// sets the variable and saves the general preferences or hands the value to a setter. In the other
// direction prefs_init copies the settings into the pulldown without firing callbacks.
// prefs_windep_install registers the icon tables and the hooks through which the preference code
// calls back into this interface. The iconpanel functions at the end move one bar's text between
// the dialog and those registered rows.
#define ROW(label, mn, cb, client, kind, level) \
  {label, mn, cb, (XtPointer)(long)(client), kind, level, nullptr}
// The PREFS_ROW_ constants in the header are positions in this table, so inserting or moving a row
// means changing them too. For instance "Cull Lines" is the thirteenth row, and
// PREFS_ROW_CULL_LINES is 12. Level 1 rows belong to the cascade above them.
Menu_item_rec Prefs_menu[PREFS_MENU_ROWS] = {
    ROW("Auto Legend Replace", 'A', pref_autolegendreplace_chngCB, 0, XtarvTOGGLEBUTTON, 0),
    ROW("General User Interface", 'I', nullptr, 0, XtarvCASCADE, 0),
    ROW("Tool Tips", 'B', pref_balloonhelp_chngCB, 1, XtarvTOGGLEBUTTON, 1),
    ROW("Large Parts List", 'L', main_partlargelisttggl_chngCB, 0, XtarvTOGGLEBUTTON, 1),
    ROW("Icon Bars...", 'I', iconpanel_pref_manageCB, 0, XtarvPUSHBUTTON, 1),
    ROW("Save Window Positions", 'W', file_save_winpositionsCB, 0, XtarvPUSHBUTTON, 1),
    ROW("Frame Mode Allowed", 'F', pref_framemode_chngCB, 0, XtarvTOGGLEBUTTON, 1),
    ROW("View Mode Allowed", 'V', pref_viewmode_chngCB, 0, XtarvTOGGLEBUTTON, 1),
    ROW("Data Reader Formats...", 'D', datareaderpref_manageCB, 0, XtarvPUSHBUTTON, 1),
    ROW("Tools", 'T', nullptr, 0, XtarvCASCADE, 0),
    ROW("Plane Tool Filled", 'P', pref_planetoolfilled_chngCB, 0, XtarvTOGGLEBUTTON, 1),
    ROW("Performance", 'P', nullptr, 0, XtarvCASCADE, 0),
    ROW("Cull Lines", 'C', pref_culllines_chngCB, 0, XtarvTOGGLEBUTTON, 1),
    ROW("Detail Rep. Point Resolution...", 'D', pref_detailreppointres_promptCB, 1,
        XtarvPUSHBUTTON, 1),
    ROW("Number Of CPUs(Server)...", 'N', pref_numberofcpus_promptCB, 1, XtarvPUSHBUTTON, 1),
    ROW("Transparency Re-sort", 'T', pref_transparencyresort_chngCB, 0, XtarvTOGGLEBUTTON, 1),
    ROW("Graphics Window", 'G', nullptr, 0, XtarvCASCADE, 0),
    ROW("Mouse/Keys...", 'M', gwinpref_mousekey_manageCB, 0, XtarvPUSHBUTTON, 1),
    ROW("Static Fast Display", 'S', pref_fastdisplaymode_chngCB, 0, XtarvTOGGLEBUTTON, 1),
    ROW("Extended CFD Variables...", 'E', var_extendcfd_manageCB, 0, XtarvPUSHBUTTON, 0),
    ROW("User Defined Input Device...", 'U', gwinpref_userdinput_manageCB, 0, XtarvPUSHBUTTON, 0),
};
#undef ROW

// prefs_init is also installed as a hook and can be called before the menu exists; this flag makes
// such a call do nothing.
static bool Prefs_built = false;  // the pulldown exists

int create_prefs_interf(Widget menubar) {
  XtManageChild(XtarvCreatePulldownMenu(menubar, "Prefs", 'P', nullptr, 0, Prefs_menu,
                                        PREFS_MENU_ROWS, 0));
  // Set before prefs_init, which would otherwise return without setting the toggles.
  Prefs_built = true;
  prefs_init();
  return 1;
}

// Passing False for notify keeps the toggle's callback quiet, so a refresh neither flips a setting
// nor saves the preferences again. A row whose widget was not built is skipped.
static void set_row(int row, int on) {
  Widget w = Prefs_menu[row].widget;
  if (w) XmToggleButtonSetState(w, on ? True : False, False);
}

void prefs_init() {
  if (!Prefs_built) return;
  Widget device = Prefs_menu[PREFS_ROW_INPUT_DEVICE].widget;
  // The row is only ever greyed out here; no path in this function makes it sensitive again.
  if (device && user_defined_input_allowed() == 0) XtSetSensitive(device, False);
  int v = 0;
  // With 0 as the second argument the call is used as a query that leaves the current setting in
  // v. The same form is used for the other settings that have no variable to read directly.
  toggle_culled_lines(&v, 0);
  set_row(PREFS_ROW_CULL_LINES, v == 1);
  toggle_dynamic_alpha(&v, 0);
  set_row(PREFS_ROW_TRANSPARENCY, v == 1);
  set_row(PREFS_ROW_TOOL_TIPS, Balloon_help);
  set_row(PREFS_ROW_AUTO_LEGEND, Auto_legend_replace);
  set_row(PREFS_ROW_PLANE_FILLED, Plane_solid);
  set_row(PREFS_ROW_FRAME_MODE, Frame_mode_allowed);
  set_row(PREFS_ROW_VIEW_MODE, View_mode_allowed);
  static_box_toggle_preference(&v, 0);
  set_row(PREFS_ROW_STATIC_FAST, v);
}

// The new state a toggle reports; without call data the opposite of old.
static int new_state(XtPointer call, int old) {
  // With call data the widget's report wins and old is ignored, so any nonzero set value becomes
  // 1. With null call data an old value of 1 gives 0, and 0 gives 1.
  auto *cbs = static_cast<XmToggleButtonCallbackStruct *>(call);
  return cbs ? (cbs->set ? 1 : 0) : !old;
}

// Unlike its neighbours, this callback ignores the reported state and calls tggl_autolegend, so it
// relies on the toggle and the setting having agreed beforehand.
void pref_autolegendreplace_chngCB(Widget, XtPointer, XtPointer) {
  tggl_autolegend();
  iconpanel_save_generalpref();
}

void pref_balloonhelp_chngCB(Widget, XtPointer client, XtPointer call) {
  Balloon_help = new_state(call, Balloon_help);
  clear_balloon_helpCB(nullptr, nullptr, nullptr);
  iconpanel_save_generalpref();
  // The other Tool Tips toggle (the pulldown's or the main window's) follows.
  if ((long)client == 1) main_tooltiptggl_init();
  else prefs_init();
  if (!call) main_tooltiptggl_init();  // not from a toggle: the main one shows the setting too
}

// Shows or hides the Frame (view 0) or View (view 1) mode button.
static void mode_button(int view, int show) {
  // Rows 4 and 5 of Qedit_selectbut_tbl must stay the Frame and View buttons, as they are
  // addressed by position. A button not yet created is skipped.
  Widget b = Qedit_selectbut_tbl[view ? 5 : 4].button;
  if (!b) return;
  if (show) XtManageChild(b);
  else XtUnmanageChild(b);
}

// The variable is set first, because both the button's visibility and the saved preferences follow
// from it.
void pref_framemode_chngCB(Widget, XtPointer, XtPointer call) {
  Frame_mode_allowed = new_state(call, Frame_mode_allowed);
  mode_button(0, Frame_mode_allowed);
  iconpanel_save_generalpref();
}

void pref_viewmode_chngCB(Widget, XtPointer, XtPointer call) {
  View_mode_allowed = new_state(call, View_mode_allowed);
  mode_button(1, View_mode_allowed);
  iconpanel_save_generalpref();
}

void pref_planetoolfilled_chngCB(Widget, XtPointer, XtPointer call) {
  Plane_solid = new_state(call, Plane_solid);
  iconpanel_save_generalpref();
}

void pref_culllines_chngCB(Widget, XtPointer, XtPointer call) {
  int v = 0;
  // The current value is fetched so that new_state has something to flip when there is no call
  // data. The two callbacks below follow the same pattern.
  toggle_culled_lines(&v, 0);
  pref_culllines_chng(new_state(call, v));
}

void pref_transparencyresort_chngCB(Widget, XtPointer, XtPointer call) {
  int v = 0;
  toggle_dynamic_alpha(&v, 0);
  pref_transparencyresort_chng(new_state(call, v));
}

void pref_fastdisplaymode_chngCB(Widget, XtPointer, XtPointer call) {
  int v = 0;
  static_box_toggle_preference(&v, 0);
  view_mod_fastdisplaymode(new_state(call, v));
}

void pref_detailreppointres_promptCB(Widget, XtPointer, XtPointer) {
  pref_detailreppointres_prompt();
}

void pref_numberofcpus_promptCB(Widget, XtPointer client, XtPointer) {
  pref_numberofcpus_prompt((int)(long)client);
}

// ---- the icon bars as the preference files see them ----------------------------

// The balloon id of a bar's first row.
static const long Bar_balloon_first[ICONBAR_COUNT] = {0, 100, 150, 200, 250, 300, 350};

// One quick-edit bar: its icon table and the number of rows in it.
struct Qedit_bar {
  Qedit_icon_rec *tbl;
  int rows;
};
// Indexed by bar code. Entry 0 is empty because that bar lives in Feature_tbl, a table of another
// type, so code that uses this array must handle code 0 separately first.
static const Qedit_bar Qedit_bars[ICONBAR_COUNT] = {
    {nullptr, 0},
    {Qedit_scene_tbl, QEDIT_SCENE_ROWS},
    {Qedit_part_tbl, QEDIT_PART_ROWS},
    {Qedit_annot_tbl, QEDIT_ANNOT_ROWS},
    {Qedit_graph_tbl, QEDIT_GRAPH_ROWS},
    {Qedit_viewport_tbl, QEDIT_VIEWPORT_ROWS},
    {Qedit_frame_tbl, QEDIT_FRAME_ROWS}};

static void register_bars() {
  // Gives each row without balloon help a description buffer of its own. It is static because
  // Iconbar_tbl keeps pointers into it after this function returns, and no table may have more
  // than ICONBAR_MAX_ROWS rows.
  static char No_description[ICONBAR_COUNT][ICONBAR_MAX_ROWS][ICONBAR_DESC_TEXT];
  for (int code = 0; code < ICONBAR_COUNT; code++) {
    Iconbar_rec &bar = Iconbar_tbl[code];
    bar.count = code == 0 ? FEATURE_ROWS : Qedit_bars[code].rows;
    for (int i = 0; i < bar.count; i++) {
      // A row's balloon id is its bar's first id plus its position: row 3 of bar 2 has 150 + 3 =
      // 153.
      char *description = balloon_help_row(Bar_balloon_first[code] + i);
      if (!description) description = No_description[code][i];
      if (code == 0) {
        Feature_rec &r = Feature_tbl[i];
        // Order and visibility are registered by address, so a change made through Iconbar_tbl
        // lands directly in the icon's own record.
        bar.rows[i] = {r.tag, r.label, &r.order, &r.visible, description};
      } else {
        Qedit_icon_rec &r = Qedit_bars[code].tbl[i];
        bar.rows[i] = {r.tag, r.label, &r.order, &r.visible, description};
      }
    }
  }
}

static void set_text_label(Widget w, const char *label) {
  if (!w) return;
  // XmNlabelType is an unsigned char resource, and XtVaGetValues writes through the pointer, so
  // the variable must have exactly that type. A button showing a pixmap is left alone.
  unsigned char type = XmSTRING;
  XtVaGetValues(w, XmNlabelType, &type, nullptr);
  if (type != XmSTRING) return;
  XmString s = qvn_xmstring(label);
  XtVaSetValues(w, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

// The bar's icons follow its rows: labels, shown or hidden.
static void reconfig_bar(int code) {
  // The feature bar has its own table type and panel function, and returning here keeps the empty
  // entry 0 of Qedit_bars from being used.
  if (code == 0) {
    for (Feature_rec &r : Feature_tbl) set_text_label(r.button, r.label);
    main_feat_panel_reconfig(FEATURE_ROWS, Feature_tbl);
    return;
  }
  const Qedit_bar &b = Qedit_bars[code];
  for (int i = 0; i < b.rows; i++) {
    set_text_label(b.tbl[i].button, b.tbl[i].label);
    set_text_label(b.tbl[i].caption, b.tbl[i].label);
  }
  main_qedit_panel_reconfig(b.rows, b.tbl);
  gen_manageqeditpanel_helptext(b.tbl, b.rows);
}

static void show_help_topic(const char *topic) { help_show_topic(topic); }

// The bars are registered before the reconfigure hook is set, so the hook has rows to work on from
// its first call.
void prefs_windep_install() {
  register_bars();
  Iconbar_reconfig_windep = reconfig_bar;
  Prefs_windep.init = prefs_init;
  Prefs_windep.tooltip_init = main_tooltiptggl_init;
  Prefs_windep.mode_button = mode_button;
  Prefs_windep.help_topic = show_help_topic;
}

// ---- the dialog's text ---------------------------------------------------------------

void iconpanel_init_table(int code) {
  // An unbuilt text widget or a code outside 0 to ICONBAR_COUNT - 1 leaves everything as it was,
  // which also protects callers that pass a code on unchecked.
  if (!Iconpanel_edit_text || code < 0 || code >= ICONBAR_COUNT) return;
  XmTextSetString(Iconpanel_edit_text, const_cast<char *>(""));
  XmTextInsert(Iconpanel_edit_text, 0, const_cast<char *>(iconpanel_item_lines(code).c_str()));
}

void iconpanel_which_chng(int code) { iconpanel_init_table(code); }

void iconpanel_init_dialog() {
  // A hidden dialog is not refreshed, so the caller has to manage it before calling this.
  if (!Iconpanel_pref_dialog || !XtIsManaged(Iconpanel_pref_dialog) || !Iconpanel_which_optmen)
    return;
  const int row = XtarvOptionMenuCurrentState(Iconpanel_which_optmen, Iconpanel_which_menu);
  // The bar code comes from the chosen row's client data, not from its position; with no current
  // row, bar 0 is shown.
  iconpanel_init_table(row < 0 ? 0 : (int)(long)Iconpanel_which_menu[row].client_data);
}

int iconpanel_updt_pref(int code) {
  if (!Iconpanel_edit_text) return -1;
  // Motif hands over an allocated copy, which is released only after iconpanel_apply_text has
  // finished with it. That function's result is passed on unchanged, while -1 here means there is
  // no text widget.
  char *text = XmTextGetString(Iconpanel_edit_text);
  const int r = iconpanel_apply_text(code, text);
  XtFree(text);
  return r;
}
