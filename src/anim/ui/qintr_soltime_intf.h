// The solution time quick-interaction panel (feature 14) and the Timeset
// Details dialog with its five time-set graphs.  Both are thin layers over
// anim/soltime.h and anim/timeset.h: every value typed or picked goes through
// those operations, which validate, record and apply it.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

extern Widget Featintr_soltimrestime_lbl, Featintr_soltimminus_aro, Featintr_soltimplus_aro;
extern Widget Featintr_soltim_scale;
extern Widget Featintr_soltimbeg_text, Featintr_soltimcur_text, Featintr_soltimend_text;
extern Widget Featintr_soltimstype_optmen, Featintr_soltimas_optmen;
extern Widget Featintr_soltimincr_text, Featintr_soltimcycle_text;
extern Widget Featintr_timesetdetail_dialog, Featintr_timesetsoltime_lbl;
extern Widget Featintr_timesetwhich_list, Featintr_timesetrange_optmen;
extern Widget Featintr_timesetglobaldefn_optmen, Featintr_timesetshowscales_optmen;
extern Widget Featintr_timesetclose_but;
extern Widget Featintr_timesetscale_forms[5], Featintr_timesetdesc_lbl[5];
extern Widget Featintr_timesetscale_deflbl[5], Featintr_timesetscale_deflist[5];
extern Widget Featintr_timesetleftdefn_optmen[5], Featintr_timesetbetwdefn_optmen[5];
extern Widget Featintr_timesetrightdefn_optmen[5];

extern Menu_item_rec Featintr_soltimstype_menu[2], Featintr_soltimshowas_menu[2];
extern Menu_item_rec Featintr_timesetrange_menu[3], Featintr_timesetglobaldefn_menu[6];
extern Menu_item_rec Featintr_timesetshowscales_menu[2];
extern Menu_item_rec Featintr_timesetleftdefn_menu[5][2], Featintr_timesetrightdefn_menu[5][2];
extern Menu_item_rec Featintr_timesetbetwdefn_menu[5][5];

extern int Soltime_detailscale_height;  // pixels of the spacer beside each graph (55)
extern int Soltime_detail_warned;       // 1 once the more-than-five message was shown

// The panel builder of the feature table: builds the panel on first use
// (nothing with a null parent before that), then refills it.  1, or 0.
int intrsoltim_geninit_sect(Widget parent, int count, int *internal, int *numbers);
void soltime_init_sect();
void soltime_resettime_label();
// Dialog refreshes: full, current-time label and graphs, graphs only; each
// does nothing unless the dialog exists and is shown.
void soltime_timesetdetail_init();
void soltime_timesetdetail_quickinit();
void soltime_timesetdetail_scaleinit();
void soltime_timesetdetail_apply();
void intrsoltim_timesetrange_chng(int range);
void intrsoltim_timesetdefn_chng(int rule);
void intrsoltim_timesetsoltime_chng();
Widget intrsoltim_gen_timedetaildialog(Widget parent);
// Draws the graphs of the chosen time sets (window codes 20..24).
void draw_timeset_area_gl_windep();

void intrsoltim_stepCB(Widget, XtPointer, XtPointer);
void intrsoltim_interslider_movmntCB(Widget, XtPointer, XtPointer);
void intrsoltim_interslider_chngCB(Widget, XtPointer, XtPointer);
void intrsoltim_begendvalue_chngCB(Widget, XtPointer, XtPointer);
void intrsoltim_curvalue_chngCB(Widget, XtPointer, XtPointer);
void intrsoltim_type_modCB(Widget, XtPointer, XtPointer);
void intrsoltim_timeas_modCB(Widget, XtPointer, XtPointer);
void intrsoltim_update_incrementCB(Widget, XtPointer, XtPointer);
void intrsoltim_resetCB(Widget, XtPointer, XtPointer);
void intrsoltim_update_cycleCB(Widget, XtPointer, XtPointer);
void intrsoltim_animate_overtimeCB(Widget, XtPointer, XtPointer);
void intrsoltim_timeset_detailsCB(Widget, XtPointer, XtPointer);
void intrsoltim_timeset_selectCB(Widget, XtPointer, XtPointer);
void intrsoltim_timesetrange_chngCB(Widget, XtPointer, XtPointer);
void intrsoltim_timesetdefn_chngCB(Widget, XtPointer, XtPointer);
void intrsoltim_timesetsoltime_chngCB(Widget, XtPointer, XtPointer);
void intrsoltim_timesetdetails_closeCB(Widget, XtPointer, XtPointer);
void soltime_timesetdetail_applyCB(Widget, XtPointer, XtPointer);
