// The File menu of the main menu bar and the quit confirmation.  The save
// and restore rows open state/ui/context_dialog.h, state/ui/backup_dialog.h
// and state/ui/scenario_dialog.h, the image rows the output dialogs.  The
// confirmation asks before quit_rout ends the run; it is skipped while
// command lines run (a played file, the external driver), where nobody need
// be at the screen.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

#define FILE_MENU_ROWS 14
extern Menu_item_rec File_menu[FILE_MENU_ROWS];  // rows in menu order; widgets once built
extern Widget File_quit_dialog;                  // "QuitDialog", null until built
extern Widget Quit_bkup_tggl, Quit_bkup_file;          // keep the session record under a name
extern Widget Quit_bkuparch_tggl, Quit_bkuparch_file;  // save a full backup first

// Builds the quit confirmation, then the "File" pulldown (once, by the main
// window builder).
void create_file_interf(Widget menubar);
// File > Quit... and the window manager's close of every main shell: shows
// the confirmation, or quits at once while command lines run.
void quit_manageCB(Widget w, XtPointer client, XtPointer call);
// File > Print/Save Image... and File > Save > Geometric Entities...: build
// the dialog on first use, fill it from the current settings and show it.
void file_save_imageCB(Widget w, XtPointer client, XtPointer call);
void file_save_geometricCB(Widget w, XtPointer client, XtPointer call);
// A toggle of the confirmation: its name field (client data) is editable
// only while it is set.
void quit_sens_filenameCB(Widget toggle, XtPointer text, XtPointer call);
// A form dialog of the main window, titled title, that handles its keys
// itself (no auto-unmanage) and whose window-manager close calls close.
Widget file_form_dialog(const char *name, const char *title, XtCallbackProc close);
