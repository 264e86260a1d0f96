// The "Tensor Glyphs" quick-interaction panel "PartIntrTengForm" of the
// main window's feature area (row 6) and its "Tensor Display Attributes"
// dialog.  Its edits go to the pending command-side change and are applied
// at once (flow/flow_panel.h).
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

extern Menu_item_rec Featintr_tengtipshape_menu[3], Featintr_tengcolby_menu[2],
    Featintr_tenglinewby_menu[2], Featintr_tengcomplinew_menu[4], Featintr_tengtenslinew_menu[4];

extern Widget Featintr_tengvar_list;  // "PartIntrTengVarList", entry 6 of Main_var_lists
extern Widget Featintr_tengsclfct_label, Featintr_tengscalefct_text;
extern Widget Featintr_tengcompress_tggl, Featintr_tengtension_tggl;
extern Widget Featintr_tengeigenmajr_tggl, Featintr_tengeigenmidl_tggl,
    Featintr_tengeigenminr_tggl;
extern Widget Featintr_tengdispattr_dialog;  // "PartIntrTengDispAttrForm"
extern Widget Featintr_tengtipshape_optmen, Featintr_tengtipsize_text, Featintr_tengcolby_optmen;
extern Widget Featintr_tengcompred_text, Featintr_tengcompgrn_text, Featintr_tengcompblu_text;
extern Widget Featintr_tengtensred_text, Featintr_tengtensgrn_text, Featintr_tengtensblu_text;
extern Widget Featintr_tenglinewby_optmen, Featintr_tengcomplinew_optmen,
    Featintr_tengtenslinew_optmen;

// The feature table's hook (see flow_panels.h): builds the panel and the
// dialog with a parent the first time, then fills them from the selected
// tensor glyph parts or the tensor defaults.
int intrtensor_geninit_sect(Widget parent, int count, int *internal, int *numbers);
void intrtensor_init_sect(int count, int *numbers);
// The dialog from attr, or (null) from the main list's selection.
void intrtensor_init_dispsettings(const float *attr);
int intrtensor_create();
int intrtensor_var_chng();

void intrtensor_text_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtensor_tggl_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtensor_dispsettingsCB(Widget w, XtPointer client, XtPointer call);
void intrtensor_dispattr_closeCB(Widget w, XtPointer client, XtPointer call);
void intrtensor_tipshape_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtensor_colby_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtensor_linewidthby_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtensor_complinewidth_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtensor_tenslinewidth_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtensor_rgbtext_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtensor_rgbtext_apply(int slot);
void intrtensor_rgb_selectCB(Widget w, XtPointer client, XtPointer call);
void intrtensor_comprgbselect_apply();
void intrtensor_tensrgbselect_apply();
void intrtensor_createCB(Widget w, XtPointer client, XtPointer call);
void intrtensor_var_chngCB(Widget w, XtPointer client, XtPointer call);
