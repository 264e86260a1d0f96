// The tensor glyph section of the part detail editor ("TensorDetEdCrForm"):
// the scale factor, the "Display Which" toggles and the "Display
// Attributes" box (tip shape and size, colour by, compression and tension
// colours with Mix..., line width by and the two line widths).  Every
// change goes to tensor_createattr_apply (flow/tensor_cmds.h); the logic
// fills and unmarks it through Tensor_section_calls.  The display
// attribute controls and toggles are built by the same routines for the
// tensor panel and its "Tensor Display Attributes" dialog.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

#define TENG_ROW(label, mnemonic, cb, value) \
  {label, mnemonic, cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
#define TENG_TIPSHAPE_ROWS(cb) \
  {TENG_ROW("None", 'N', cb, 0), TENG_ROW("Normal", 'o', cb, 1), TENG_ROW("Triangles", 'T', cb, 2)}
#define TENG_BY_ROWS(cb) {TENG_ROW("Part", 'P', cb, 0), TENG_ROW("Direction", 'D', cb, 1)}
#define TENG_WIDTH_ROWS(cb) \
  {TENG_ROW("1 Pixel ", '1', cb, 1), TENG_ROW("2 Pixels", '2', cb, 2), \
   TENG_ROW("3 Pixels", '3', cb, 3), TENG_ROW("4 Pixels", '4', cb, 4)}

// The display attribute controls of the section or of the panel's dialog.
struct Tensor_dispattr_rec {
  Menu_item_rec *tipshape_menu, *colby_menu, *linewby_menu, *complinew_menu, *tenslinew_menu;
  XtCallbackProc text_cb, rgb_cb, mix_cb;  // tip size field, colour fields, Mix... (52 or 55)
  // Built: the frames only in the section (null in the dialog).
  Widget tipshape_frame, tipshape_optmen, tipsize_text, colby_frame, colby_optmen;
  Widget comp[3], tens[3];  // colour fields, red to blue
  Widget linewby_frame, linewby_optmen, complinew_frame, complinew_optmen;
  Widget tenslinew_frame, tenslinew_optmen;
};
// The controls into box, named prefix + the control's name ("TensorDetEd"
// in the section with frames, "PartIntrTeng" in the dialog without).
void tensor_dispattr_build(Widget box, const char *prefix, bool section, Tensor_dispattr_rec *r);
// The controls show the settings a (option menus without their callbacks).
void tensor_dispattr_show(const Tensor_dispattr_rec &r, const float *a);
// The five "Display Which" toggles into box (prefix + "TensionToggle",
// twice, then "EigmajrToggle", "EigmidlToggle", "EigminrToggle"), calling
// cb with their slots 62, 61, 63, 64, 65; into t in that order.
void tensor_display_toggles(Widget box, const char *prefix, XtCallbackProc cb, Widget t[5]);
// The toggles show slots 62, 61, 63, 64, 65 of a without notification.
void tensor_display_toggles_show(Widget const t[5], const float *a);

extern Menu_item_rec Tensor_tipshape_menu[3], Tensor_colby_menu[2], Tensor_linewby_menu[2],
    Tensor_complinew_menu[4], Tensor_tenslinew_menu[4];

extern Widget Tensor_create_mainform;  // the section's form; null until built
extern Widget Tensor_sclfct_label, Tensor_scalefct_text;
extern Widget Tensor_compress_tggl, Tensor_tension_tggl;
extern Widget Tensor_eigenmajr_tggl, Tensor_eigenmidl_tggl, Tensor_eigenminr_tggl;
extern Widget Tensor_tipshape_frame, Tensor_tipshape_optmen, Tensor_tipsize_text;
extern Widget Tensor_colby_frame, Tensor_colby_optmen;
extern Widget Tensor_compred_text, Tensor_compgrn_text, Tensor_compblu_text;
extern Widget Tensor_tensred_text, Tensor_tensgrn_text, Tensor_tensblu_text;
extern Widget Tensor_linewby_frame, Tensor_linewby_optmen;
extern Widget Tensor_complinew_frame, Tensor_complinew_optmen;
extern Widget Tensor_tenslinew_frame, Tensor_tenslinew_optmen;

// Builds the section into parent (its form, unmanaged) and sets the hooks.
Widget tensor_gen_createsect(Widget parent);
// The "Display Attributes" box's controls into its row column.
void tensor_gen_dispattrsect(Widget box);

void tensor_text_chngCB(Widget w, XtPointer client, XtPointer call);
void tensor_tggl_chngCB(Widget w, XtPointer client, XtPointer call);
void tensor_rgbtext_chngCB(Widget w, XtPointer client, XtPointer call);
void tensor_rgbtext_apply(int slot);
void tensor_rgb_selectCB(Widget w, XtPointer client, XtPointer call);
void tensor_comprgbselect_apply();
void tensor_tensrgbselect_apply();
void tensor_tipshape_chngCB(Widget w, XtPointer client, XtPointer call);
void tensor_colby_chngCB(Widget w, XtPointer client, XtPointer call);
void tensor_linewidthby_chngCB(Widget w, XtPointer client, XtPointer call);
void tensor_complinewidth_chngCB(Widget w, XtPointer client, XtPointer call);
void tensor_tenslinewidth_chngCB(Widget w, XtPointer client, XtPointer call);
