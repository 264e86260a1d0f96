// The user's entries to context files: File > Save > Context... shows the
// "Save Current Context" dialog (a file name; Okay writes the context),
// File > Restore > Context... chooses a file in the File Selection and
// restores it.  The operations are state/context.h.
#pragma once

#include <X11/Intrinsic.h>

extern Widget Context_save_dialog;    // "ContextSavedialog", null until first shown
extern Widget Context_filename_text;  // its file-name field

// Menu callbacks of the File pulldown.
void context_gensave_dialogCB(Widget w, XtPointer client, XtPointer call);
void context_genrestore_dialogCB(Widget w, XtPointer client, XtPointer call);
// Builds the dialog (first call only).
void context_gen_savedialog();
// "Select File...": the File Selection on local files, the choice going
// into the dialog's field.
void context_file_selectCB(Widget w, XtPointer client, XtPointer call);
// Okay: context_save.
void context_saveCB(Widget w, XtPointer client, XtPointer call);
// The dialog's Okay routine: hides it and saves the context named in it.
void context_save();
// The File Selection's OK routine of a context restore.
void context_getfile_and_restore();
