// The Query Dataset dialog: the current case's files, one selected file's
// description lines, the general geometric facts and the elements of each
// type, from the dataset report of query/dataset_info.h.  Built on first
// use, filled whenever it is opened and whenever the current case changes
// while it shows.
#pragma once

#include <X11/Intrinsic.h>

extern Widget Query_file_dialog;    // the Query Dataset dialog, null until built
extern Widget Qryfil_fil_list;      // its list of the case's files
extern Widget Qryfil_header_text;   // File Specific Information
extern Widget Qryfil_genrl_text;    // General Geometric
extern Widget Qryfil_elmdet_text;   // Element Detail

// The Query menu's Dataset...: builds the dialog on first use, shows and fills it.
void query_dataset_manageCB(Widget w, XtPointer client, XtPointer call);
// Builder of the dialog's registry row.
void gen_query_file();
// Fills the dialog from a new request; nothing when it is not built or not
// shown, or when no geometry was read for the current case.
void queryfile_init();
// A file of the list selected: its description lines shown.
void queryfile_new_selectCB(Widget w, XtPointer client, XtPointer call);
// Shows the description lines of the file at position k (from 0).
void queryfile_show_filenum(int k);
