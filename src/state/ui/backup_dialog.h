// The user's entries to the full backup: File > Save > Full Backup... shows
// the "Save Full Backup Archive" dialog (information file, client and
// server directories; Okay saves), File > Restore > Full Backup... chooses
// an information file in the File Selection and restores it.  The operation
// itself is state/full_backup.h; here its screen calls are filled in.
#pragma once

#include <X11/Intrinsic.h>

extern Widget Bkup_save_dialog;         // null until first shown
extern Widget Bkup_saveinfofile_text;   // the archive information file
extern Widget Bkup_savefendfile_text;   // the client directory
extern Widget Bkup_savebendfile_text;   // the server directory

// Menu callbacks of the File pulldown.
void file_save_bkupCB(Widget w, XtPointer client, XtPointer call);
void file_restore_bkupCB(Widget w, XtPointer client, XtPointer call);
// Checks the preconditions, builds the dialog once and shows it.
void bkup_genmanagebkupsave_dialog();
// The select buttons: which 3 the information file (local), 0 the client
// directory (local), 1 the server directory (the server's files).
void bkup_file_selectCB(Widget w, XtPointer which, XtPointer call);
// Okay: bkup_saverestore_doit(kind, 0).
void bkup_saverestore_doitCB(Widget w, XtPointer kind, XtPointer call);
// Cancel and the window manager's close: hides the dialog.
void bkup_cancelCB(Widget w, XtPointer client, XtPointer call);
// The File Selection's Okay of a restore: the chosen name is restored.
void bkup_getfile_and_restore();
// Fills the full backup's screen calls that this folder answers (the
// dialog's fields, the dialog check, the refresh of the variables and the
// server-to-server links after a restore).
void bkup_windep_install();
