// Quick-interaction panel of the Color feature ("PartIntrClrForm"): colours
// the selected parts (or the part defaults) by a variable with a vector
// component, or by a constant colour typed or mixed.  The changes go
// through palette/color_quick.h.
#pragma once

#include <X11/Intrinsic.h>

struct Menu_item_rec;
extern Menu_item_rec Featintr_colby_menu[2];        // "Variable" 1, "Constant Color" 0
extern Menu_item_rec Featintr_colbyvctcmp_menu[4];  // "Magnitude" 0, "X" 1, "Y" 2, "Z" 3
extern Widget Featintr_colby_optmen;                // null until built
extern Widget Featintr_colbyvctcmp_optmen;
extern Widget Featintr_colmix_button;
extern Widget Featintr_colred_text, Featintr_colgrn_text, Featintr_colblu_text;
extern Widget Featintr_colvar_list;                 // "PartIntrColorVarList"

// The feature row's panel builder: builds the panel into parent on first
// use (nothing without a parent or a panel) and fills it from the first
// given part number (-1 the defaults).
int intrclr_geninit_sect(Widget parent, int count, int *internal, int *numbers);
// Builds the panel's form into parent.
Widget intrclr_gen_sect(Widget parent);
// Fills the panel from a part's attributes (-1: the model part defaults).
void intrclr_init_sect(int part);
// Applies colouring by the variable selected in the list (what 1) or by the
// constant colour (what 0).
void intrclr_type_chng(int what);
// "Color By" rows and "Apply New Variable": client data what.
void intrclr_type_chngCB(Widget w, XtPointer what, XtPointer call);
// Component rows: re-applies the variable while "Variable" is shown.
void intrclr_vctcmp_chngCB(Widget w, XtPointer value, XtPointer call);
// Return in a colour field.
void intrclr_rgbvalue_chngCB(Widget w, XtPointer client, XtPointer call);
// The colour selector's apply routine.
void intrclr_rgbselect_apply();
// "Mix...": opens the colour selector on the three fields.
void intrclr_rgb_selectCB(Widget w, XtPointer client, XtPointer call);
