// The flipbook quick-interaction panel (feature 15) with its dialogs "Auto
// Run Settings", "Flipbook Status" and "Save Flipbook Pages To".  The panel
// keeps no flipbook state: it is filled from the engine (anim/flipbook.h),
// writes every change back at once, records it as its "anim_flipbook:"
// line while recording is on, and leaves loading, saving, deleting, run
// types and page changes to the shared actions of anim/flipbook_cmds.h.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

extern Widget Featintr_fliploadtype_optmen, Featintr_fliploadas_optmen, Featintr_flipruntype_optmen;
extern Widget Featintr_flipattr_forms[4];
extern Widget Featintr_flipincr_text, Featintr_flipcount_text[3];
extern Widget Featintr_flipstart_tggl[2], Featintr_flipstop_tggl[2];
extern Widget Featintr_flipup_aro, Featintr_flipdown_aro, Featintr_flippagetime_lbl;
extern Widget Featintr_flipframe_text, Featintr_fliptime_text, Featintr_flipmodrun_but;
extern Widget Featintr_flipregen_tggl, Featintr_flipload_but, Featintr_fliprecord_but;
extern Widget Featintr_flipdelete_but;
extern Widget Featintr_fliprun_dialog, Featintr_flipmin_text, Featintr_flipmax_text;
extern Widget Featintr_flipshowfrom_text, Featintr_flipshowto_text, Featintr_flipspeed_text;
extern Widget Featintr_flipcycle_tggl;
extern Widget Featintr_flipstatus_dialog, Featintr_flipstatus_lbl, Featintr_flipstatus_cancel_but;
extern Widget Featintr_flipstatus_text[3];  // first, last, current
extern Widget Featintr_flipsave_dialog, Featintr_flipcurformat_lbl, Featintr_flipsavevwintype_optmen;
extern Widget Featintr_flipsavex_text, Featintr_flipsavey_text, Featintr_flipsavefile_text;
extern Widget Featintr_flipsaveokay_but;
extern Menu_item_rec Featintr_fliploadtype_menu[4], Featintr_fliploadas_menu[2];
extern Menu_item_rec Featintr_flipruntype_menu[3], Featintr_flipsavevwintype_menu[2];

int intrflipb_geninit_sect(Widget parent, int count, int *internal, int *numbers);
void intrflipb_init_sect();
void intrflipb_refresh_frame(float step, float time);
// Progress calls of a load and of a save: nonzero once the user cancelled.
int intrflipb_updt(float value);
int intrflipb_updt_savestatus(float first, float current, float last, float increment);
void intrflipb_status_init();
void intrflipb_close_status();
void intrflipb_load_cancel();
// mode 0 auto, 1 step, 2 off.
void intrflipb_runtype_sens(int mode);
void intrflipb_loadedstatus_sens();
void intrflipb_refresh_curformatlbl();
void intrflipb_loadtype_chng(int type);
void intrflipb_loadattr_chng(int slot, float value);
void intrflipb_runattr_chng(int slot, float value);
void intrflipb_runspeedarrow_chng(int direction);
void intrflipb_interactrec_chng(int on);

void intrflipb_loadCB(Widget, XtPointer, XtPointer);
void intrflipb_recordCB(Widget, XtPointer, XtPointer);
void intrflipb_deleteCB(Widget, XtPointer, XtPointer);
void intrflipb_getfile_and_savepagesCB(Widget, XtPointer, XtPointer);
void intrflipb_manage_runsettingCB(Widget, XtPointer, XtPointer);
void intrflipb_countCB(Widget, XtPointer, XtPointer);
void intrflipb_incrementCB(Widget, XtPointer, XtPointer);
