// The vector arrow section of the part detail editor ("VaroDetEdCrForm"):
// scale factor with Get Default, arrow type, location, filter thresholds,
// display offset, density, projection with its components, and the "Arrow
// Tip" box (shape, colour with Mix..., size representation and size).
// Every change goes to vctarrow_createattr_apply (flow/vctarrow_cmds.h);
// the logic fills, marks and greys the section through
// Vctarrow_section_calls.  Also the option rows the arrow panel shares.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

// The rows of the arrow option menus, with the callback cb: the value is
// the row's client data.  The type menu shows "Rect. Fixed" before "Curved".
#define VARO_ROW(label, mnemonic, cb, value) \
  {label, mnemonic, cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
#define VARO_TYPE_ROWS(cb) \
  {VARO_ROW("Rectilinear", 'R', cb, 0), VARO_ROW("Rect. Fixed", 'F', cb, 2), \
   VARO_ROW("Curved", 'C', cb, 1)}
#define VARO_LOCATION_ROWS(cb) \
  {VARO_ROW("Node", 'N', cb, 0), VARO_ROW("Vertices", 'V', cb, 1), \
   VARO_ROW("Element Center", 'E', cb, 2)}
#define VARO_FILTER_ROWS(cb) \
  {VARO_ROW("None", 'N', cb, 0), VARO_ROW("Low", 'L', cb, 1), VARO_ROW("Band", 'B', cb, 2), \
   VARO_ROW("High", 'H', cb, 3), VARO_ROW("Low/High", 'o', cb, 4)}
#define VARO_PROJECTION_ROWS(cb) \
  {VARO_ROW("All", 'A', cb, 0), VARO_ROW("Normal", 'N', cb, 1), VARO_ROW("Tangential", 'T', cb, 2), \
   VARO_ROW("Component", 'C', cb, 3)}
#define VARO_TIPSHAPE_ROWS(cb) \
  {VARO_ROW("None", 'N', cb, 0), VARO_ROW("Normal", 'o', cb, 1), VARO_ROW("Triangles", 'T', cb, 2), \
   VARO_ROW("Tipped", 'i', cb, 3)}
#define VARO_TIPSIZE_ROWS(cb) {VARO_ROW("Fixed", 'F', cb, 0), VARO_ROW("Proportional", 'P', cb, 1)}

extern Menu_item_rec Varo_type_menu[3], Varo_location_menu[3], Varo_filter_menu[5],
    Varo_proj_menu[4], Varo_tipshape_menu[4], Varo_tipsize_menu[2];

extern Widget Varo_create_mainform;  // the section's form; null until built
extern Widget Varo_sclfactor_label, Varo_scalefct_text;
extern Widget Varo_type_frame, Varo_type_optmen;
extern Widget Varo_location_frame, Varo_location_optmen;
extern Widget Varo_filter_frame, Varo_filter_optmen;
extern Widget Varo_filterlow_text, Varo_filterhigh_text;
extern Widget Varo_dispoff_text, Varo_density_text;
extern Widget Varo_proj_frame, Varo_proj_optmen;
extern Widget Varo_projcompx_text, Varo_projcompy_text, Varo_projcompz_text;
extern Widget Varo_tipshape_frame, Varo_tipshape_optmen;
extern Widget Varo_tipcolor_form;  // sensitive for tipped heads only
extern Widget Varo_tipred_text, Varo_tipgrn_text, Varo_tipblu_text;
extern Widget Varo_tipsize_frame, Varo_tipsize_optmen, Varo_tipsize_text;

// Builds the section into parent (its form, unmanaged) and sets the hooks.
Widget vctarrow_gen_createsect(Widget parent);
// The "Arrow Tip" box's controls into its row column.
void vctarrow_gen_tipstylesect(Widget box);

void vctarrow_text_chngCB(Widget w, XtPointer client, XtPointer call);
void vctarrow_scale_defaultCB(Widget w, XtPointer client, XtPointer call);
void vctarrow_type_chngCB(Widget w, XtPointer client, XtPointer call);
void vctarrow_location_chngCB(Widget w, XtPointer client, XtPointer call);
void vctarrow_filter_chngCB(Widget w, XtPointer client, XtPointer call);
void vctarrow_proj_chngCB(Widget w, XtPointer client, XtPointer call);
void vctarrow_projtext_chngCB(Widget w, XtPointer client, XtPointer call);
void vctarrow_tipshape_chngCB(Widget w, XtPointer client, XtPointer call);
void vctarrow_tipsize_chngCB(Widget w, XtPointer client, XtPointer call);
void vctarrow_rgbtext_chngCB(Widget w, XtPointer client, XtPointer call);
void vctarrow_rgbtext_apply(int slot);
void vctarrow_rgb_selectCB(Widget w, XtPointer client, XtPointer call);
void vctarrow_rgbselect_apply();

// Hands the arrow and tensor sections to the part detail editor.
void flow_glyph_sections_install();
