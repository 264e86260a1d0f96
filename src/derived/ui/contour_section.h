// The contour section of the part detail editor ("CntrDetEdCrForm"): the
// Vector Component menu in its frame, Subcontours, Display Offset, and the
// label controls (Visible, Spacing, the R, G, B fields with "Mix...").
// Every change goes to contour_createattr_apply (derived/contour_cmds.h).
#pragma once

#include <X11/Intrinsic.h>

struct Menu_item_rec;

extern Widget Contour_create_mainform;
extern Widget Contour_vctcmp_frame, Contour_vctcmp_optmen;
extern Widget Contour_subcntr_text, Contour_dispoff_text;
extern Widget Contour_labelvis_tggl, Contour_labelspace_text;
extern Widget Contour_labelred_text, Contour_labelgrn_text, Contour_labelblu_text;

extern Menu_item_rec Contour_vctcmp_menu[4];

// Builds the section into parent (its form, unmanaged) and sets the hooks.
Widget contour_gen_createsect(Widget parent);

void contour_text_chngCB(Widget w, XtPointer client, XtPointer call);
void contour_rgb_selectCB(Widget w, XtPointer client, XtPointer call);
// The colour chooser's apply: the three fields it wrote go with slot 93.
void contour_rgbselect_apply();
void contour_rgbtext_chngCB(Widget w, XtPointer client, XtPointer call);
void contour_tggl_chngCB(Widget w, XtPointer client, XtPointer call);
void contour_vctcmp_chngCB(Widget w, XtPointer client, XtPointer call);
