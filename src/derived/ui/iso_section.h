// The isosurface section of the part detail editor ("IsoDetEdCrForm"): the
// Type and Constraint menus in their frames, the Value, Min, Max and
// Animation Delta fields, and the "Interactive By Value" controls (mode
// menu, auto delta, slider and range).  The logic behind it is
// derived/iso_section.h and derived/iso_interactive.h.
#pragma once

#include <X11/Intrinsic.h>

struct Menu_item_rec;

extern Widget Iso_create_mainform;
extern Widget Iso_type_frame, Iso_type_optmen;
extern Widget Iso_constraint_frame, Iso_constraint_optmen;
extern Widget Iso_value_text, Iso_constraintmin_text, Iso_constraintmax_text, Iso_animdelta_text;
extern Widget Iso_value_lbl, Iso_constraintmin_lbl, Iso_constraintmax_lbl;
extern Widget Iso_interact_optmen, Iso_interactdelta_text, Iso_interact_scale;
extern Widget Iso_interactmin_text, Iso_interactmax_text;
extern Widget Iso_interactdelta_lbl, Iso_interactmin_lbl, Iso_interactmax_lbl;

extern Menu_item_rec Iso_type_menu[2];
extern Menu_item_rec Iso_constraint_menu[3];
extern Menu_item_rec Iso_interact_menu[4];

// Builds the section into parent (its form, unmanaged) and sets the hooks.
Widget iso_gen_createsect(Widget parent);

void iso_text_chngCB(Widget w, XtPointer client, XtPointer call);
void iso_constrainttext_chngCB(Widget w, XtPointer client, XtPointer call);
void iso_type_chngCB(Widget w, XtPointer client, XtPointer call);
void iso_constraint_chngCB(Widget w, XtPointer client, XtPointer call);
void iso_interactive_chngCB(Widget w, XtPointer client, XtPointer call);
void iso_interslider_movmntCB(Widget w, XtPointer client, XtPointer call);
void iso_interslider_chngCB(Widget w, XtPointer client, XtPointer call);
void iso_intersliderrange_chngCB(Widget w, XtPointer client, XtPointer call);
void iso_interautodelta_chngCB(Widget w, XtPointer client, XtPointer call);
