// The profile section of the part detail editor ("ProfDetEdCrForm"): Scale
// Factor with Get Default, Offset, and the orientation plane (three corners
// of X, Y, Z fields with Get and Set Tool Coords, which read and move the
// plane tool in the part's reference frame).  Every change goes to
// profile_createattr_apply (derived/profile_cmds.h).
#pragma once

#include <X11/Intrinsic.h>

extern Widget Prof_create_mainform;
extern Widget Prof_scalefct_text, Prof_offset_text;
extern Widget Prof_planecrn1x_text, Prof_planecrn1y_text, Prof_planecrn1z_text;
extern Widget Prof_planecrn2x_text, Prof_planecrn2y_text, Prof_planecrn2z_text;
extern Widget Prof_planecrn3x_text, Prof_planecrn3y_text, Prof_planecrn3z_text;

// Builds the section into parent (its form, unmanaged) and sets the hooks.
Widget profile_gen_createsect(Widget parent);

void profile_scale_defaultCB(Widget w, XtPointer client, XtPointer call);
void profile_text_chngCB(Widget w, XtPointer client, XtPointer call);
void profile_planetext_chngCB(Widget w, XtPointer client, XtPointer call);
void profile_get_coordsCB(Widget w, XtPointer client, XtPointer call);
// The plane tool's corners in the frame of the working settings into the
// nine fields and the working corners (slot 63).
void profile_get_coords();
// The nine fields become the plane tool's corners in that frame, recorded
// first as three "view_transf: plane" lines while recording.
void profile_set_coordsCB(Widget w, XtPointer client, XtPointer call);
