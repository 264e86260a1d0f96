// The Print/Save Image dialog and the Image/Movie Format And Options
// dialog.  They read their widgets and call imagesavprnt_apply_entry
// (output/image_dialog.h); the format dialog is shared with the format
// buttons of the keyframe recorder and the flipbook save dialog.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

extern Widget Imagesavprnt_dialog, Imageformat_dialog;
extern Widget Imagesavprnt_type_list, Imagesavprnt_format_label;
extern Widget Imagesavprnt_file_tggl, Imagesavprnt_file_text;
extern Widget Imagesavprnt_printer_tggl, Imagesavprnt_printer_text;
extern Widget Imagesavprnt_convertclr_tggl, Imagesavprnt_showplotonly_tggl;
extern Widget Imagesavprnt_wintype_optmen, Imagesavprnt_winx_text, Imagesavprnt_winy_text;
extern Widget Imagesavprnt_color_tggl, Imagesavprnt_bw_tggl;
extern Widget Imagesavprnt_portrait_tggl, Imagesavprnt_landscape_tggl;
extern Widget Imagesavprnt_saturation_text, Imagesavprnt_scale_text, Imagesavprnt_gamma_text;
extern Widget Imagesavprnt_quality_text;
extern Widget Imagesavprnt_posttype_optmen, Imagesavprnt_eps_tggl, Imagesavprnt_preview_tggl;
extern Widget Imagesavprnt_cull_tggl, Imagesavprnt_subd_tggl;
extern Widget Imagesavprnt_pclmodel_optmen, Imagesavprnt_sqvtype_optmen;
// The option forms: sqv, general, saturation, layout, scale, gamma,
// PostScript, PCL, quality.
extern Widget Imagesavprnt_optforms[9];

extern Menu_item_rec Imagesavprnt_wintype_menu[3], Imagesavprnt_postmvimg_menu[2];
extern Menu_item_rec Imagesavprnt_sqvtype_menu[2], Pcl_printer_models[13];

// Builds the dialog on first use (File > Print/Save Image... then fills and
// shows it, see state/ui/file_menu.h).
Widget imagesavprnt_gen_dialog(Widget parent);
void imagesavprnt_init();
void imagesavprnt_refresh_curformatlbl();
void imageformat_init(int select);
// The apply: 0 from the main dialog's Okay, 1 from the format dialog's;
// its Imagesavprnt_outcome.
int imagesavprnt_apply(int from_format_dialog);

void image_formatCB(Widget, XtPointer, XtPointer);
void imagesavprnt_applyCB(Widget, XtPointer, XtPointer);
void imagesavprnt_cancelCB(Widget, XtPointer, XtPointer);
void imagesavprnt_convertclr_chngCB(Widget, XtPointer, XtPointer);
void imagesavprnt_showplotonly_chngCB(Widget, XtPointer, XtPointer);
void imagesavprnt_wintype_chngCB(Widget, XtPointer, XtPointer);
void image_format_applyCB(Widget, XtPointer, XtPointer);
void image_format_cancelCB(Widget, XtPointer, XtPointer);
void imagesavprnt_optionsCB(Widget, XtPointer, XtPointer);
void imagesavprnt_optsqvtype_chngCB(Widget, XtPointer, XtPointer);
void imagesavprnt_optposttype_chngCB(Widget, XtPointer, XtPointer);
void imagesavprnt_eps_chngCB(Widget, XtPointer, XtPointer);
void imagesavprnt_optcolor_chngCB(Widget, XtPointer, XtPointer);
void imagesavprnt_optorient_chngCB(Widget, XtPointer, XtPointer);
