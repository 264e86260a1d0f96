// The contour quick-interaction panel "PartIntrCntrForm" of the main
// window's feature area and its "Contour Label Settings" dialog: Create
// contours of the selected parts with the panel's variable, Apply New
// Variable, the sub-contour count, the display offset and the label
// settings of the selected contours (or of the contour defaults), each
// applied at once (logic: derived/quick_panels).
#pragma once

#include <X11/Intrinsic.h>

extern Widget Featintr_cntrvar_list;          // "PartIntrCntrVarList"
extern Widget Featintr_cntrsubcntr_text;      // Subcontours (slot 90)
extern Widget Featintr_cntrdispoff_text;      // Display Offset (slot 65)
extern Widget Featintr_cntrlabelset_dialog;   // "PartIntrCntrLabelAttrForm"
extern Widget Featintr_cntrlabelvis_tggl;     // Visible (slot 91)
extern Widget Featintr_cntrlabelspace_text;   // Spacing (slot 92)
extern Widget Featintr_cntrlabelred_text, Featintr_cntrlabelgrn_text,
    Featintr_cntrlabelblu_text;               // label colour (slots 93..95)

Widget intrcntr_gen_sect(Widget parent);
void intrcntr_init_sect(int count, int *numbers);
// The label fields from attr, or (null) from the main list's one contour
// selection or the contour defaults.
void intrcntr_init_labelsect(const float *attr);
int intrcntr_create();
int intrcntr_var_chng();
// The three colour fields' values applied together.
int intrcntr_rgbvalue_apply();
void intrcntr_rgbselect_apply();

void intrcntr_createCB(Widget w, XtPointer client, XtPointer call);
void intrcntr_var_chngCB(Widget w, XtPointer client, XtPointer call);
void intrcntr_value_chngCB(Widget w, XtPointer client, XtPointer call);
void intrcntr_tggl_chngCB(Widget w, XtPointer client, XtPointer call);
void intrcntr_labelsettingsCB(Widget w, XtPointer client, XtPointer call);
void intrcntr_rgb_selectCB(Widget w, XtPointer client, XtPointer call);
void intrcntr_rgbvalue_chngCB(Widget w, XtPointer client, XtPointer call);
void intrcntr_labelattr_closeCB(Widget w, XtPointer client, XtPointer call);
