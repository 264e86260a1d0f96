// The developed-surface quick-interaction panel "PartIntrDevsForm" of the
// main window's feature area: projection, the u and v scale factors, Show
// Cutting Seam, Align with Parent Origin/Axis, the seam slider (-90..90
// degrees) with its one-degree arrows, and Create (logic:
// derived/devsrf_panel).
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

extern Menu_item_rec Featintr_devsrfprojtype_menu[5];  // "(m,r)" 4 ... "(theta,z)" 1
extern Widget Featintr_devsrfprojtype_optmen;          // "PartIntrDevsProj"
extern Widget Featintr_devsrfsclfctu_text, Featintr_devsrfsclfctv_text;  // slots 74, 75
extern Widget Featintr_devsrfseam_scale;               // "PartIntrDevsseamscl"

Widget intrdevsrf_gen_sect(Widget parent);
// Loads the first part's settings (or the type's defaults for -1) into the
// command-side pending values and shows them.
void intrdevsrf_init_sect(int count, int *numbers);

void intrdevsrf_createCB(Widget w, XtPointer client, XtPointer call);
void intrdevsrf_get_defaultsCB(Widget w, XtPointer client, XtPointer call);
void intrdevsrf_seamincvalue_chngCB(Widget w, XtPointer client, XtPointer call);
void intrdevsrf_slider_movmntCB(Widget w, XtPointer client, XtPointer call);
void intrdevsrf_slider_chngCB(Widget w, XtPointer client, XtPointer call);
void intrdevsrf_projtype_chngCB(Widget w, XtPointer client, XtPointer call);
void intrdevsrf_text_chngCB(Widget w, XtPointer client, XtPointer call);
