// The profile ("PartIntrProfForm") and elevated-surface
// ("PartIntrESrfForm") quick-interaction panels of the main window's
// feature area: a variable list, Scale Factor with Get Default, Offset,
// Create and Apply New Variable; the profile panel also shows and takes the
// plane tool as its orientation, the elevated-surface panel switches the
// surface and the side walls.  Each change is applied at once to the
// selected parts of the type or to its defaults (derived/quick_panels).
#pragma once

#include <X11/Intrinsic.h>

extern Widget Featintr_profvar_list;        // "PartIntrProfVarList"
extern Widget Featintr_profscalefct_text;   // slot 78
extern Widget Featintr_profoffset_text;     // slot 51
extern Widget Featintr_esrfvar_list;        // "PartIntrESrfVarList"
extern Widget Featintr_esrfscalefct_text;   // slot 78
extern Widget Featintr_esrfoffset_text;     // slot 51
extern Widget Featintr_esrfsurf_tggl;       // "Surface", slot 99
extern Widget Featintr_esrfsidew_tggl;      // "Sidewalls", slot 100

Widget intrprofile_gen_sect(Widget parent);
void intrprofile_init_sect(int count, int *numbers);
int intrprofile_create();
int intrprofile_var_chng();
// "Update Orientation": the plane tool's corners 1..3 (frame 0) applied as
// the orientation plane.
int intrprofile_orient_chng();

Widget intrelevsrf_gen_sect(Widget parent);
void intrelevsrf_init_sect(int count, int *numbers);
int intrelevsrf_create();
int intrelevsrf_var_chng();

void intrprofile_text_chngCB(Widget w, XtPointer client, XtPointer call);
void intrprofile_scale_defaultCB(Widget w, XtPointer client, XtPointer call);
void intrprofile_createCB(Widget w, XtPointer client, XtPointer call);
void intrprofile_var_chngCB(Widget w, XtPointer client, XtPointer call);
void intrprofile_showorientCB(Widget w, XtPointer client, XtPointer call);
void intrprofile_orient_chngCB(Widget w, XtPointer client, XtPointer call);
void intrelevsrf_text_chngCB(Widget w, XtPointer client, XtPointer call);
void intrelevsrf_tggl_chngCB(Widget w, XtPointer client, XtPointer call);
void intrelevsrf_scale_defaultCB(Widget w, XtPointer client, XtPointer call);
void intrelevsrf_createCB(Widget w, XtPointer client, XtPointer call);
void intrelevsrf_var_chngCB(Widget w, XtPointer client, XtPointer call);
