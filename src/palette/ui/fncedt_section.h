// The palette section of the variables detail editor: the simple face
// (number of levels, minimum, maximum) and the advanced face (histogram
// over time, type, scale, limit fringes, undefined display, levels, the
// edited level's value and colour), the component toggles and the legend
// and histogram windows shown in both.  The callbacks pass each field to
// the palette editor's logic (palette/fncedt_dlog.h); the refreshers fill
// the fields from the working palette and record nothing.
#pragma once

#include <X11/Intrinsic.h>

struct Menu_item_rec;

extern int Fncedt_interface_type;  // 1 the simple face (at start), 0 the advanced one

extern Widget Fncedt_simple_but, Fncedt_advanced_but;
extern Widget Fncedt_mag_tggl, Fncedt_xcmp_tggl, Fncedt_ycmp_tggl, Fncedt_zcmp_tggl;
extern Widget Fncedt_min_lbl, Fncedt_max_lbl;
extern Widget Fncedt_histtime_tggl, Fncedt_histtime_beglbl, Fncedt_histtime_beg,
    Fncedt_histtime_endlbl, Fncedt_histtime_end;
extern Widget Fncedt_simplefuncs, Fncedt_simplefuncs_lbl;
extern Widget Fncedt_simplelev_minvalue, Fncedt_simplelev_minvalue_lbl;
extern Widget Fncedt_simplelev_maxvalue, Fncedt_simplelev_maxvalue_lbl;
extern Widget Fncedt_type_frame, Fncedt_type_optmen, Fncedt_scale_frame, Fncedt_scale_optmen;
extern Widget Fncedt_limby_frame, Fncedt_limby_optmen, Fncedt_undefined_frame,
    Fncedt_undefined_optmen;
extern Widget Fncedt_funcs, Fncedt_funcs_lbl, Fncedt_edlevel, Fncedt_edlevel_lbl;
extern Widget Fncedt_interpto_tggl, Fncedt_interpto_txt;
extern Widget Fncedt_lev_value, Fncedt_lev_value_lbl;
extern Widget Fncedt_col_red, Fncedt_col_grn, Fncedt_col_blu;
extern Widget Fncedt_col_red_lbl, Fncedt_col_grn_lbl, Fncedt_col_blu_lbl;
extern Widget Fncedt_mix_but, Fncedt_lgnd_but;

extern Menu_item_rec Fncedt_type_menu[3];       // "Continuous", "Banded", "Constant"
extern Menu_item_rec Fncedt_scale_menu[3];      // "Linear", "Quadratic", "Logarithmic"
extern Menu_item_rec Fncedt_limby_menu[3];      // "No", "By Part Color", "By Invisible"
extern Menu_item_rec Fncedt_undefined_menu[2];  // "By Part Color", "By Invisible"

// Builds the section into form (the variables detail editor's palette
// form); the last widget made.  Installed as the section builder of the
// variables editor by function_windep_install.
Widget fncedt_gen_sumpal_section(Widget form);
// Shows the simple face (1) or the advanced one (0).
void fncedt_interfacemodemanage_windep(int simple);

// Refreshers.
void fncedt_histminmaxinfo_init(int key, int component);
void fncedt_histtime_sens(int over_time);
void fncedt_histtimetggl_chng(int state);
void fncedt_palvals_setsimple(int key, int component);
void fncedt_palvals_set(int key, int component);
void fncedt_pallevvals_init();
void fncedt_palcolor_set(float red, float green, float blue);
void fncedt_palinterplev_sens();
// The colour chooser's and the colour fields' apply.
void fncedt_palrgbvalue_apply();
void fncedt_palrgbselect_apply();
// Fills Fncedt_section (palette/fncedt_dlog.h) and the variables editor's
// section builder.
void fncedt_section_install();

// Callbacks.
void fncedt_palinterfacetype_chngCB(Widget w, XtPointer simple, XtPointer call);
void fncedt_vectcmp_chngCB(Widget w, XtPointer component, XtPointer call);
void fncedt_histtime_chngCB(Widget w, XtPointer client, XtPointer call);
void fncedt_histtimestep_chngCB(Widget w, XtPointer client, XtPointer call);
void fncedt_paltyp_chngCB(Widget w, XtPointer value, XtPointer call);
void fncedt_palscl_chngCB(Widget w, XtPointer value, XtPointer call);
void fncedt_pallimfrn_chngCB(Widget w, XtPointer value, XtPointer call);
void fncedt_palundefined_chngCB(Widget w, XtPointer value, XtPointer call);
void fncedt_palfuncs_chngCB(Widget w, XtPointer client, XtPointer call);
void fncedt_palsimplelevval_chngCB(Widget w, XtPointer is_minimum, XtPointer call);
void fncedt_pallevval_chngCB(Widget w, XtPointer client, XtPointer call);
void fncedt_palrgbtext_chngCB(Widget w, XtPointer client, XtPointer call);
void fncedt_palrgb_selectCB(Widget w, XtPointer client, XtPointer call);
void fncedt_palinterplev_sensCB(Widget w, XtPointer client, XtPointer call);
void fncedt_pallevvals_initCB(Widget w, XtPointer client, XtPointer call);
void fncedt_pallgndattr_chngCB(Widget w, XtPointer client, XtPointer call);
void fncedt_applyCB(Widget w, XtPointer force, XtPointer call);
// Apply Changes of the variables' sections: what the user typed into the
// palette's fields without Enter is taken first, as Enter takes it; a field
// refused stops the apply (its message shown, its last good value back), so
// nothing half-typed reaches the palette or the record.
void fncedt_apply_edited(XtPointer client, XtPointer call);
