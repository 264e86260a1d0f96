// The clip section of the part detail editor ("ClpDetEdMainForm"): the
// Tool and Domain menus in their frames, the "Interactive\nTool" toggle,
// the "Clip Parameters" frame holding one subsection per tool kind (line,
// plane, IJK and XYZ slices with their interactive sliders, XYZ box,
// cylinder/cone/sphere, revolution tool, 1-D revolve, general quadric) and
// the "Animation Delta" fields; and the "Parent Part IJK Extents" dialog.  Every control calls the clip
// logic (derived/clip_section.h), which fills the section back through
// Clip_section_calls.
#pragma once

#include <X11/Intrinsic.h>

struct Menu_item_rec;

extern Widget Clip_create_mainform;
extern Widget Clip_type_frame, Clip_type_optmen;
extern Widget Clip_tool_intracttggl;
extern Widget Clip_domain_frame, Clip_domain_optmen;
extern Widget Clip_linesect_info, Clip_planesect_info, Clip_boxsect_info, Clip_revsect_info,
    Clip_rev1dsect_info, Clip_gensect_info;
extern Widget Clip_cylsect_info, Clip_consect_info, Clip_sphsect_info;  // one widget
extern Widget Clip_ijksect_info, Clip_xyzsect_info;
extern Widget Clip_animdelta_form;
extern Widget Clip_deltax_text, Clip_deltay_text, Clip_deltaz_text;
extern Widget Clip_planeclptype_frame, Clip_planeclptype_optmen;
extern Widget Clip_planeext_frame, Clip_planeext_optmen;
extern Widget Clip_grid_form;
extern Widget Clip_revodist_list, Clip_revorad_list, Clip_revolist_scrollbar;

extern Widget Clip_ijk_intrminaro, Clip_ijk_intrscale, Clip_ijk_intrplusaro;
extern Widget Clip_ijkslice_frame, Clip_ijkslice_optmen, Clip_ijkdim1_value;
extern Widget Clip_ijkdim2minmax_label, Clip_ijkdim3minmax_label;
extern Widget Clip_xyz_intrminaro, Clip_xyz_intrscale, Clip_xyz_intrplusaro;
extern Widget Clip_xyzscl_minval, Clip_xyzscl_maxval, Clip_xyzscl_stepval;
extern Widget Clip_xyzscl_minlbl, Clip_xyzscl_maxlbl, Clip_xyzscl_steplbl;
extern Widget Clip_xyzslice_frame, Clip_xyzslice_optmen, Clip_xyz_value;
extern Widget Clip_ijkextents_dialog;  // "Parent Part IJK Extents", null until first shown

extern Menu_item_rec Clip_type_menu[11];
extern Menu_item_rec Clip_domain_menu[4];
extern Menu_item_rec Clip_planeclptype_menu[2];
extern Menu_item_rec Clip_planeext_menu[2];
extern Menu_item_rec Clip_ijkslice_menu[3];
extern Menu_item_rec Clip_xyzslice_menu[3];

// The widget of a field group's entry (Clip_field_group of
// derived/clip_section.h: fields, labels, toggles, menus' frames), or null.
Widget clip_section_widget(int group, int index);

// Builds the section into parent (its main form, unmanaged) and sets the
// logic's hooks; called once by the part detail editor.
Widget clip_gen_createsect(Widget parent);
Widget clip_gen_animdelta(Widget parent);
// The subsections, each returned unmanaged.
Widget clip_gen_linesect(Widget parent);
Widget clip_gen_planesect(Widget parent);
Widget clip_gen_boxsect(Widget parent);
Widget clip_gen_revosect(Widget parent);
Widget clip_gen_rev1dsect(Widget parent);
Widget clip_gen_geneqsect(Widget parent);
Widget clip_gen_ijksect(Widget parent);
Widget clip_gen_xyzsect(Widget parent);
// Builds the "Parent Part IJK Extents" dialog on the first call and places
// it near the pointer on every call; the caller manages it.
Widget clip_gen_ijkextentdialog();
// The slider row of the IJK and XYZ controls (prefix + "IntForm"): a left
// arrow (client data -1), the scale prefix + "IntScale" (-1.00 .. 1.00, no
// value shown) and a right arrow (client data 1), all insensitive.
void clip_slider_row(Widget parent, const char *prefix, const char *left_name,
                     const char *right_name, Widget *left, Widget *scale, Widget *right,
                     XtCallbackProc arrow_cb, XtCallbackProc drag_cb, XtCallbackProc changed_cb);
// The cylinder/cone/sphere subsection of the clip section (the tools'
// shared feedback section builds its own for the Transformation Editor).
Widget clip_gen_cylconsphsect(Widget parent);

void clip_tool_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_domain_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_interactive_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_deltatext_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_get_coordsCB(Widget w, XtPointer client, XtPointer call);
void clip_set_coordsCB(Widget w, XtPointer client, XtPointer call);
void clip_linetext_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_planetext_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_boxtext_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_boxtggl_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_cylconsphtext_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_revotext_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_revoparttext_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_geneqtext_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_planetype_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_planeextent_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_revo_sbarmovedCB(Widget w, XtPointer client, XtPointer call);
void clip_ijkslice_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_ijktext_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_ijkinterslider_movmntCB(Widget w, XtPointer client, XtPointer call);
void clip_ijkinterslider_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_ijkinterarrow_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_ijkshowparent_extentsCB(Widget w, XtPointer client, XtPointer call);
void clip_xyzslice_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_xyztext_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_xyzinterslider_movmntCB(Widget w, XtPointer client, XtPointer call);
void clip_xyzinterslider_chngCB(Widget w, XtPointer client, XtPointer call);
void clip_xyzinterarrow_chngCB(Widget w, XtPointer client, XtPointer call);
