// The "Vector Arrows" quick-interaction panel "PartIntrVaroForm" of the
// main window's feature area (row 5) and its "Vector Arrow Tip Settings"
// dialog.  Its edits go to the pending command-side change and are applied
// at once (flow/flow_panel.h).
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

extern Menu_item_rec Featintr_varotype_menu[3], Featintr_varolocation_menu[3],
    Featintr_varofilter_menu[5], Featintr_varotipshape_menu[4], Featintr_varotipsize_menu[2];

extern Widget Featintr_varovar_list;  // "PartIntrCntrVarList", entry 5 of Main_var_lists
extern Widget Featintr_varosclfct_label, Featintr_varoscalefct_text;
extern Widget Featintr_varotype_optmen, Featintr_varolocation_optmen, Featintr_varofilter_optmen;
extern Widget Featintr_varodispoff_text, Featintr_varodensity_text;
extern Widget Featintr_varofilterlow_text, Featintr_varofilterhigh_text;
extern Widget Featintr_varotipset_dialog;  // "PartIntrVaroAroTipForm"
extern Widget Featintr_varotipshape_optmen, Featintr_varotipcolor_form;
extern Widget Featintr_varotipred_text, Featintr_varotipgrn_text, Featintr_varotipblu_text;
extern Widget Featintr_varotipsize_optmen, Featintr_varotipsize_text;

// The feature table's hook (see flow_panels.h): builds the panel and the
// dialog with a parent the first time, then fills them from the selected
// arrow parts or the arrow defaults.
int intrvctarrow_geninit_sect(Widget parent, int count, int *internal, int *numbers);
void intrvctarrow_init_sect(int count, int *numbers);
// The tip dialog from attr, or (null) from the main list's selection.
void intrvctarrow_init_tipsect(const float *attr);
// The scale label follows the type (1 curved: "Time        ").
void intrvctarrow_arrowtype_sens(int type);
// The tip colour fields are sensitive for tipped heads (3) only.
void intrvctarrow_tipshape_sens(int shape);
int intrvctarrow_create();
int intrvctarrow_var_chng();

void intrvctarrow_text_chngCB(Widget w, XtPointer client, XtPointer call);
void intrvctarrow_scale_defaultCB(Widget w, XtPointer client, XtPointer call);
void intrvctarrow_tipsettingsCB(Widget w, XtPointer client, XtPointer call);
void intrvctarrow_type_chngCB(Widget w, XtPointer client, XtPointer call);
void intrvctarrow_location_chngCB(Widget w, XtPointer client, XtPointer call);
void intrvctarrow_filter_chngCB(Widget w, XtPointer client, XtPointer call);
void intrvctarrow_tipshape_chngCB(Widget w, XtPointer client, XtPointer call);
void intrvctarrow_tipsize_chngCB(Widget w, XtPointer client, XtPointer call);
void intrvctarrow_rgbtext_chngCB(Widget w, XtPointer client, XtPointer call);
void intrvctarrow_rgbtext_apply();
void intrvctarrow_rgb_selectCB(Widget w, XtPointer client, XtPointer call);
void intrvctarrow_rgbselect_apply();
void intrvctarrow_createCB(Widget w, XtPointer client, XtPointer call);
void intrvctarrow_var_chngCB(Widget w, XtPointer client, XtPointer call);
void intrvctarrow_tipattr_closeCB(Widget w, XtPointer client, XtPointer call);
