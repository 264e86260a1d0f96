// The small annotation dialogs opened from the annotation icon column: item
// location, selection, text size and rotation, logo scale, legend text size
// and legend text format; the colour chooser as used for annotation colours;
// the two notices (visibility, an edit that went to the defaults); and the
// filler of a number-format list.  They hold widgets and callbacks only:
// every value goes through the annotation editor (palette/annotate.h).
#pragma once

#include <X11/Intrinsic.h>

#include "ui/widget_helpers.h"  // Widget_args

// The dialogs and their fields, null until the dialog is first opened.
extern Widget Annotloca_dialog;
extern Widget Annot_locax1_text, Annot_locay1_text, Annot_locax2_text, Annot_locay2_text;
extern Widget Annot_relativeviewp_text;
extern Widget Annot_locax2_lbl, Annot_locay2_lbl, Annot_relativeviewp_lbl;
extern Widget Annot_selectall_dialog;
extern Widget Annottextsizrot_dialog, Annot_textsize_text, Annot_textrot_text;
extern Widget Annotlogoscale_dialog, Annot_logoscalex_text, Annot_logoscaley_text;
extern Widget Annotlgndtsize_dialog, Annot_lgndtsize_text;
extern Widget Annotlgndtformat_dialog;
extern Widget Annot_lgndtformat_list;       // the number-format samples
extern Widget Annot_lgndformatdispl_text;   // the chosen row's format, under the list
extern Widget Annot_lgndtformat_text;       // "Legend Text Format": the format in use
extern Widget Annot_glbvsindivinfo_dialog;  // the visibility notice
extern Widget Annot_defeditnotify_dialog;   // the notice that an edit went to the defaults

// 1 = show the visibility notice when an item is switched on whose global
// toggle is off; the notice's never-again button clears it for the run.
extern int Annot_glbvsindiv_notify_message;

// Fills the editor's dialog hooks (Annot_windep, palette/annotate.h) with
// these dialogs and the colour chooser, and the text entry logic's with the
// text annotation dialog; called once at start-up.
void annot_dialogs_install();

// Builders: each builds its dialog once; later calls do nothing.
void annot_genlocation_dialog();
void annot_genselectall_dialog();
void annot_gentextsizrot_dialog();
void annot_genlogoscale_dialog();
void annot_genlgndtsize_dialog();
void annot_genlgndtformat_dialog();
void annot_genglobalvsindivinfo_dialog();
void annot_gendefeditnotify_dialog();

// Openers: build, show, then fill from the selection.
void annot_loca_manageCB(Widget w, XtPointer client, XtPointer call);
void annot_selectall_manageCB(Widget w, XtPointer client, XtPointer call);
void annot_textsizrot_manageCB(Widget w, XtPointer client, XtPointer call);
void annot_logoscale_manageCB(Widget w, XtPointer client, XtPointer call);
void annot_lgndtsize_manageCB(Widget w, XtPointer client, XtPointer call);
void annot_lgndtformat_manageCB(Widget w, XtPointer client, XtPointer call);

// Fields and buttons.
void annot_loca_chngCB(Widget w, XtPointer field, XtPointer call);  // 1 X, 2 Y, 3 X2, 4 Y2
void annot_relativeviewp_chngCB(Widget w, XtPointer client, XtPointer call);
void annot_deselectallCB(Widget w, XtPointer client, XtPointer call);
void annot_selectallCB(Widget w, XtPointer kind,
                       XtPointer call);  // 0 text, 1 lines, 2 legends, 3 logos
void annot_textgen_chngCB(Widget w, XtPointer client, XtPointer call);
void annot_logoscale_chngCB(Widget w, XtPointer client, XtPointer call);
void annot_lgndtsize_chngCB(Widget w, XtPointer client, XtPointer call);
void annot_lgndt_chooseformatCB(Widget w, XtPointer client, XtPointer call);
void annot_lgndtlistformat_chngCB(Widget w, XtPointer client, XtPointer call);
void annot_lgndtformat_chngCB(Widget w, XtPointer client, XtPointer call);
// Notice buttons: client data 1 (the never-again button) clears the flag.
void annot_glbvsindivinfo_mesgokCB(Widget w, XtPointer never_again, XtPointer call);
void annot_defedit_mesgokCB(Widget w, XtPointer never_again, XtPointer call);

// Shows the visibility notice while Annot_glbvsindiv_notify_message is set.
void annot_globalvsindiv_infopopup_windep();
// Opens the colour chooser on red, green, blue (0..1) for annotation colours.
void annot_displaycolor_dialog_windep(float red, float green, float blue);
// Refills a number-format list: one sample (1.0, or 1 for an integer
// format) per row of Number_formats up to the first empty row.
void numformat_refresh_list_windep(Widget list);

// Refills a number-format list, then selects position (from 1) again with
// notification, so that its choose callback shows the row as now stored.
void numformat_list_reselect(Widget list, int position);
// The selected position (from 1) of a list, -1 when none is.
int list_selected_position(Widget list);

// ---- pieces of the annotation dialogs, the text dialog's included ----------
// A notice near the pointer: text, then "Okay" and "Okay and Do Not Notify
// Again." side by side; either hides it after ok ran with client data 0 or 1.
Widget gen_notice_dialog(Widget *dialog, const char *name, const char *title, int left, int up,
                         const char *base, const char *text, XtCallbackProc ok,
                         bool left_aligned);
// A text field "name" of columns (the toolkit's width for 0) and at most
// maxlen characters that calls cb with client on Return, placed by a; its
// insertion cursor shows only while it has the focus.
Widget annot_field(Widget parent, const char *name, int columns, int maxlen, XtCallbackProc cb,
                   long client, Widget_args a = Widget_args());
Widget annot_label(Widget parent, const char *name, const char *text,
                   Widget_args a = Widget_args());
// A single-selection scrolled list "name" of rows visible rows, width
// character widths of the menu font wide (the toolkit's width for 0), its
// scrolled window placed by a (in a form: a row column leaves a list of
// constant width the scrolled window's small default size); choose runs on
// a selection.
Widget annot_list(Widget parent, const char *name, int width, int rows, XtCallbackProc choose,
                  Widget_args a = Widget_args());
// Form attachments of a cell: below top (the form's top when null) and right
// of left (the form's left when null), or under the left edge of aligned.
Widget_args annot_cell(Widget top, Widget left, Widget aligned = nullptr);
// A field's text, kept until the next call ("" for a null field).
const char *annot_field_text(Widget w);
void annot_set_managed(Widget w, bool on);
