// The clip quick-interaction panel "PartIntrClipForm" of the main window's
// feature area: the "Use Tool" and "Domain" menus, the "Interactive\nTool"
// toggle, one form of fields per tool kind that has any (line, plane,
// revolved 1-D part, IJK, XYZ, XYZ box) and the Create, "Apply Tool
// Change", "Tool Location..." and "Help..." buttons.  Every control calls
// the panel's logic (derived/clip_panel), which fills the panel back
// through Clip_panel_calls.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

// The tool rows: the ten offered, then the general quadric's, shown only
// for a clip made with it.
constexpr int CLIP_PANEL_TOOL_ROWS = 11;
extern Menu_item_rec Featintr_cliptype_menu[CLIP_PANEL_TOOL_ROWS];
extern Menu_item_rec Featintr_clipdomain_menu[4];
extern Menu_item_rec Featintr_planeclptype_menu[2];
extern Menu_item_rec Featintr_planeclpext_menu[2];
extern Menu_item_rec Featintr_clipijkslice_menu[3];
extern Menu_item_rec Featintr_clipxyzslice_menu[3];

extern Widget Featintr_cliptype_optmen, Featintr_clipdomain_optmen;
extern Widget Featintr_clip_intracttggl;
extern Widget Featintr_cliptoolloc_but;
extern Widget Featintr_clip_attrform[11];  // by tool kind; null for kinds without fields
extern Widget Featintr_cliplinepts_text;
extern Widget Featintr_clipplanetype_optmen, Featintr_clipplaneext_optmen;
extern Widget Featintr_clipplanegrdx_label, Featintr_clipplanegrdx_text;
extern Widget Featintr_clipplanegrdy_label, Featintr_clipplanegrdy_text;
extern Widget Featintr_cliprevopartid_label, Featintr_cliprevopartid_text;
extern Widget Featintr_cliprevopartorgx_text, Featintr_cliprevopartorgy_text,
    Featintr_cliprevopartorgz_text;
extern Widget Featintr_cliprevopartaxsx_text, Featintr_cliprevopartaxsy_text,
    Featintr_cliprevopartaxsz_text;
extern Widget Featintr_clipijk_intrminaro, Featintr_clipijk_intrscale, Featintr_clipijk_intrplusaro;
extern Widget Featintr_clipijkslice_optmen, Featintr_clipijkdim1_value;
extern Widget Featintr_clipijkdim2minmax_label, Featintr_clipijkdim3minmax_label;
extern Widget Featintr_clipijkdim2_minval, Featintr_clipijkdim2_maxval, Featintr_clipijkdim2_stpval;
extern Widget Featintr_clipijkdim3_minval, Featintr_clipijkdim3_maxval, Featintr_clipijkdim3_stpval;
extern Widget Featintr_clipxyz_intrminaro, Featintr_clipxyz_intrscale, Featintr_clipxyz_intrplusaro;
extern Widget Featintr_clipxyzscl_minval, Featintr_clipxyzscl_maxval, Featintr_clipxyzscl_stepval;
extern Widget Featintr_clipxyzscl_minlbl, Featintr_clipxyzscl_maxlbl, Featintr_clipxyzscl_steplbl;
extern Widget Featintr_clipxyzslice_optmen, Featintr_clipxyz_value;
extern Widget Featintr_clipboxminx_tggl, Featintr_clipboxminy_tggl, Featintr_clipboxminz_tggl;
extern Widget Featintr_clipboxmaxx_tggl, Featintr_clipboxmaxy_tggl, Featintr_clipboxmaxz_tggl;
extern Widget Featintr_clipboxminx_text, Featintr_clipboxminy_text, Featintr_clipboxminz_text;
extern Widget Featintr_clipboxmaxx_text, Featintr_clipboxmaxy_text, Featintr_clipboxmaxz_text;

// Builds the panel (unmanaged) and returns its form; the kind forms' fillers.
Widget intrclip_gen_sect(Widget parent);
void intrclip_genijk_sect(Widget form);
void intrclip_genxyz_sect(Widget form);
void intrclip_genbox_sect(Widget form);

void intrclip_type_chngdefaultCB(Widget w, XtPointer client, XtPointer call);
void intrclip_domain_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_interactive_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_linepts_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_planetype_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_planeextent_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_planegridxy_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_1dparttext_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_createCB(Widget w, XtPointer client, XtPointer call);
void intrclip_type_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_toollocation_manageCB(Widget w, XtPointer client, XtPointer call);
void intrclip_ijkinterarrow_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_ijkinterslider_movmntCB(Widget w, XtPointer client, XtPointer call);
void intrclip_ijkinterslider_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_ijkslice_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_ijktext_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_ijkshowparent_extentsCB(Widget w, XtPointer client, XtPointer call);
void intrclip_xyzinterarrow_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_xyzinterslider_movmntCB(Widget w, XtPointer client, XtPointer call);
void intrclip_xyzinterslider_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_xyzslice_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_xyztext_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_boxtggl_chngCB(Widget w, XtPointer client, XtPointer call);
void intrclip_boxtext_chngCB(Widget w, XtPointer client, XtPointer call);
