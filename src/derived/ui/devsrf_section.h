// The developed-surface section of the part detail editor
// ("DevsDetEdMainForm"): the projection menu, the u and v scale factors and
// the seam orientation (show, arrows, the seam slider, the seam vector, the
// parent's defaults, origin and axis).  The logic is derived/devsrf_cmds.h.
#pragma once

#include <X11/Intrinsic.h>

extern Widget Devsrf_create_mainform;
extern Widget Devsrf_projtyp_frame;
extern Widget Devsrf_projtyp_optmen;
extern Widget Devsrf_sclfctu_text;
extern Widget Devsrf_sclfctv_text;
extern Widget Devsrf_orig_text[3];
extern Widget Devsrf_axisvct_text[3];
extern Widget Devsrf_seamvct_text[3];

// Builds the section into parent (unmanaged) and sets the logic's hooks.
Widget devsrf_gen_createsect(Widget parent);
