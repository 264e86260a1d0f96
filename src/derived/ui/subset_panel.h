// The subset quick-interaction panel "PartIntrSubsForm" of the main
// window's feature area: its widgets, and the list refresh the detail
// editor's subset section shares.  The logic is derived/subset_panel.
#pragma once

#include <X11/Intrinsic.h>

#include "derived/subset_part.h"
#include "ui/menus.h"

extern Menu_item_rec Featintr_subsetwhich_menu[2];  // "Show": Elements 1, Nodes 2
extern Widget Featintr_subsetfrom_list;             // "PartIntrSubsFromList"
extern Widget Featintr_subsetadd_text;              // "PartIntrSubsAddText"
extern Widget Featintr_subsetwhich_text;            // "PartIntrSubsWhichText"

Widget intrsubset_gen_sect(Widget parent);
// Empties list (when not null) and adds one row per shown entry of head.
void intrsubset_refresh_frompartlist(Widget list, const Subset_linfo_rec *head);

void intrsubset_frompart_selectCB(Widget w, XtPointer client, XtPointer call);
void intrsubset_add_frompartCB(Widget w, XtPointer client, XtPointer call);
void intrsubset_delete_frompartCB(Widget w, XtPointer client, XtPointer call);
void intrsubset_showwhich_chngCB(Widget w, XtPointer client, XtPointer call);
void intrsubset_text_modifyCB(Widget w, XtPointer client, XtPointer call);
void intrsubset_createCB(Widget w, XtPointer client, XtPointer call);
void intrsubset_updateCB(Widget w, XtPointer client, XtPointer call);
