// The isosurface quick-interaction panel "PartIntrIsoForm" of the main
// window's feature area (logic: derived/iso_panel).
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

extern Menu_item_rec Featintr_isointract_menu[4];  // "Interactive": Off, Manual, Auto, Auto Cycle
extern Widget Featintr_isovar_list;                // "PartIntrIsoVarList"
extern Widget Featintr_isoval_text;                // "PartIntrIsoVal"
extern Widget Featintr_isodelta_text;              // "PartsIntrIsoDelta"
extern Widget Featintr_isoslider;                  // "PartsIntrIsoScale"
extern Widget Featintr_isomin_text, Featintr_isomax_text;  // the range

Widget intriso_gen_sect(Widget parent);
void intriso_init_sect(int count, int *numbers);

void intriso_createCB(Widget w, XtPointer client, XtPointer call);
void intriso_var_chngCB(Widget w, XtPointer client, XtPointer call);
void intriso_value_chngCB(Widget w, XtPointer client, XtPointer call);
void intriso_interactive_chngCB(Widget w, XtPointer client, XtPointer call);
void intriso_interslider_movmntCB(Widget w, XtPointer client, XtPointer call);
void intriso_interslider_chngCB(Widget w, XtPointer client, XtPointer call);
void intriso_intersliderrange_chngCB(Widget w, XtPointer client, XtPointer call);
void intriso_interautodelta_chngCB(Widget w, XtPointer client, XtPointer call);
