// The "Trace Animation Settings" dialog: the 18 trace animation settings
// as fields, toggles and option menus, "Get Defaults" and the head size
// variable menu.  Every edit goes to flow/traceanim_dlog.h, which checks,
// records and stores it; the dialog only mirrors the settings.  Built on
// first use, then shown and hidden.  The trace panel's "Animate..." button
// opens it with traceanim_dialog_manageinit.
#pragma once

#include <X11/Intrinsic.h>

struct Dyn_option_menu_rec;
struct Menu_item_rec;

extern Widget Traceanim_dialog;  // "TraceAnimForm", null until first opened
// Fields, toggles and option menus, null until the dialog is built.
extern Widget Traceanim_linewidth_text, Traceanim_tracertime_text, Traceanim_tracerdelta_text,
    Traceanim_start_text, Traceanim_maxtime_tggl, Traceanim_maxtime_text, Traceanim_pulse_tggl,
    Traceanim_interval_label, Traceanim_interval_text, Traceanim_colorby_optmen,
    Traceanim_red_text, Traceanim_grn_text, Traceanim_blu_text, Traceanim_mix_button,
    Traceanim_sync_tggl, Traceanim_hdtype_optmen, Traceanim_hddetail_text, Traceanim_hdscale_text,
    Traceanim_hdsizeby_optmen, Traceanim_defaults_button;
extern Menu_item_rec Traceanim_color_menu[2];       // "Trace Color" 0, "Constant" 1
extern Menu_item_rec Traceanim_hdreptype_menu[2];   // "None" 0, "Spheres" 1
extern Menu_item_rec Traceanim_hdrepsizby_menu[6];  // "Constant" 0 ... "Vector Z" 5
extern Dyn_option_menu_rec Traceanim_hdrepvar_dynoptmen;  // "TraceAnimTracerHeadSizeVar"

// Builds the dialog (once), shows it, lets pending events run and fills it.
void traceanim_dialog_manageinit();
void traceanim_gen_dialog(Widget parent);
// Fills the dialog from the settings; nothing unless it exists and is shown.
void traceanim_dialog_init();
// "Get Defaults".
void traceanim_get_defaults();
// Marks the head variable menu for rebuilding (the active variables changed).
void traceanim_var_updtneeded();

// Sensitivity rules.
void traceanim_colby_sens(int color_by);
void traceanim_hdreptyp_sens(int head_type);
void traceanim_hdrepsiz_sens(int size_by);
void traceanim_maxtime_sens(int on);
void traceanim_multpulse_sens(int on);

// Callbacks.
void traceanim_text_chngCB(Widget w, XtPointer index, XtPointer call);
void traceanim_tggl_chngCB(Widget w, XtPointer index, XtPointer call);
void traceanim_colorby_chngCB(Widget w, XtPointer value, XtPointer call);
void traceanim_hdreptype_chngCB(Widget w, XtPointer value, XtPointer call);
void traceanim_hdsizeby_chngCB(Widget w, XtPointer value, XtPointer call);
void traceanim_hdsizebyvar_chngCB(Widget w, XtPointer item, XtPointer call);
void traceanim_rgbvalue_chngCB(Widget w, XtPointer client, XtPointer call);
void traceanim_rgbvalue_apply();
void traceanim_rgbselect_apply();
void traceanim_rgb_selectCB(Widget w, XtPointer client, XtPointer call);
void traceanim_getdefaultsCB(Widget w, XtPointer client, XtPointer call);
void traceanim_closeCB(Widget w, XtPointer client, XtPointer call);

// Puts the dialog's refill and the variable code's calls in place; called
// once when the main window is built.
void traceanim_dialog_install();
