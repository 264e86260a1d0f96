// The text annotation dialog "Text Annotation Creation": the Text field of
// a text item's string, New, the list of special strings with one detail
// panel per kind, and Insert.  Widgets and callbacks only; filling it,
// building the codes and making and changing texts is the text entry logic
// (palette/annot_text.h), which reaches these widgets through
// Annot_text_windep.
#pragma once

#include <X11/Intrinsic.h>

#define ANNOT_TEXT_FIELD_MAX 81  // characters of the Text field at most

// Null until the dialog is first opened.  The part list, Annottext_part_list,
// is declared with the annotation panel (palette/ui/annot_panel.h).
extern Widget Annottext_dialog;
extern Widget Annottext_string_text;       // "Text"
extern Widget Annottext_special_list;      // the eight special strings
extern Widget Annottext_consvarattr_form;  // constant-variable panel
extern Widget Annottext_cvar_list, Annottext_cvarformat_list, Annottext_cvarformat_text;
extern Widget Annottext_partinfoattr_form;  // part panel
extern Widget Annottext_partformat_lbl, Annottext_partformat_list, Annottext_partformat_text;
extern Widget Annottext_filegeoattr_form;  // geometry-header panel
extern Widget Annottext_filegeoh1_tggl, Annottext_filegeoh2_tggl;
extern Widget Annottext_filevarattr_form;  // variable-header panel
extern Widget Annottext_filevar_list;

// Fills Annot_text_windep with this dialog's widgets.
void annot_text_dialog_install();
void annot_gennewedittext_dialog();

void annot_text_managenewCB(Widget w, XtPointer client, XtPointer call);
void annot_text_newCB(Widget w, XtPointer client, XtPointer call);
void annot_text_chngCB(Widget w, XtPointer client, XtPointer call);
void annot_text_closeCB(Widget w, XtPointer client, XtPointer call);
void annot_text_choosecodeCB(Widget w, XtPointer client, XtPointer call);
void annot_text_insertCB(Widget w, XtPointer client, XtPointer call);
void annot_textcvar_chooseformatCB(Widget w, XtPointer client, XtPointer call);
void annot_textpart_chooseformatCB(Widget w, XtPointer client, XtPointer call);
void annot_textcvarformat_chngCB(Widget w, XtPointer client, XtPointer call);
void annot_textpartformat_chngCB(Widget w, XtPointer client, XtPointer call);
// Either header toggle: exactly one stays on (client data 1 or 2, its line).
void annot_textgeohead_chngCB(Widget w, XtPointer line, XtPointer call);
