// The Prefs pulldown of the main menu bar and the text of the icon-bar
// preferences dialog.  The pulldown's toggles set the interface and
// performance preferences (the interface ones are saved in the general
// preferences file at once, the performance ones recorded); its other rows
// open the preference dialogs.  The icon bars' rows are registered with the
// preference files here (state/iconbar_files.h), before the files are read.
#pragma once

#include <X11/Intrinsic.h>

struct Menu_item_rec;

#define PREFS_MENU_ROWS 21
// The pulldown's rows, cascades ("General User Interface", "Tools",
// "Performance", "Graphics Window") each followed by their submenu's rows.
extern Menu_item_rec Prefs_menu[PREFS_MENU_ROWS];
// Rows addressed by the refresh.
enum {
  PREFS_ROW_AUTO_LEGEND = 0,
  PREFS_ROW_TOOL_TIPS = 2,
  PREFS_ROW_FRAME_MODE = 6,
  PREFS_ROW_VIEW_MODE = 7,
  PREFS_ROW_PLANE_FILLED = 10,
  PREFS_ROW_CULL_LINES = 12,
  PREFS_ROW_TRANSPARENCY = 15,
  PREFS_ROW_STATIC_FAST = 18,
  PREFS_ROW_INPUT_DEVICE = 20,
};

// Builds the pulldown "Prefs" on the menu bar and sets its toggles.  1.
int create_prefs_interf(Widget menubar);
// Sets the pulldown's toggles from the settings, without their callbacks;
// nothing before the pulldown exists.
void prefs_init();
// Registers the icon bars with the preference files and this interface's
// part of the preferences (pulldown, mode buttons, help viewer).
void prefs_windep_install();

// Pulldown callbacks (client data: the row's; toggles take the new state
// from the call data).  The Tool Tips one is also the main window's Tool
// Tips toggle (client data 0; null call data flips the setting).
void pref_autolegendreplace_chngCB(Widget w, XtPointer client, XtPointer call);
void pref_balloonhelp_chngCB(Widget w, XtPointer client, XtPointer call);
void pref_framemode_chngCB(Widget w, XtPointer client, XtPointer call);
void pref_viewmode_chngCB(Widget w, XtPointer client, XtPointer call);
void pref_planetoolfilled_chngCB(Widget w, XtPointer client, XtPointer call);
void pref_culllines_chngCB(Widget w, XtPointer client, XtPointer call);
void pref_transparencyresort_chngCB(Widget w, XtPointer client, XtPointer call);
void pref_fastdisplaymode_chngCB(Widget w, XtPointer client, XtPointer call);
void pref_detailreppointres_promptCB(Widget w, XtPointer client, XtPointer call);
void pref_numberofcpus_promptCB(Widget w, XtPointer client, XtPointer call);

// The icon-bar preferences dialog's text: fill it with the bar chosen in
// its chooser (when the dialog shows), or with a given bar; apply it to a
// bar (1, or -1 after a refusal).
void iconpanel_init_dialog();
void iconpanel_which_chng(int code);
void iconpanel_init_table(int code);
int iconpanel_updt_pref(int code);
