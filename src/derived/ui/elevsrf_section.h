// The elevated-surface section of the part detail editor ("ElevDetEdCrForm"):
// Scale Factor with Get Default, Offset, and the Surface and Sidewalls
// toggles.  Every change goes to elevsrf_createattr_apply
// (derived/elevsrf_cmds.h).
#pragma once

#include <X11/Intrinsic.h>

extern Widget Elev_create_mainform;
extern Widget Elev_scalefct_text, Elev_offset_text;
extern Widget Elev_surf_tggl, Elev_sidew_tggl;

// Builds the section into parent (its form, unmanaged) and sets the hooks.
Widget elevsrf_gen_createsect(Widget parent);

void elevsrf_scale_defaultCB(Widget w, XtPointer client, XtPointer call);
void elevsrf_text_chngCB(Widget w, XtPointer client, XtPointer call);
void elevsrf_tggl_chngCB(Widget w, XtPointer client, XtPointer call);
