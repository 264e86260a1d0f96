// The keyframe animation quick-interaction panel (feature 16) and its four
// dialogs: speed/actions, recorder, viewing window and transient-data
// synchronisation.  The panel keeps no settings: it shows and changes the
// settings record and keyframe list of model/keyframes.h, records each
// change as its "anim_keyframe:", "anim_recorders:" or "anim_screens:" line
// while recording is on, and leaves runs, saves, restores, holds and the
// off-screen switch to the operations of anim/keyframe_cmds.h.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

extern Widget Featintr_keyfon_tggl, Featintr_keyfinteract_tggl, Featintr_keyfspdact_but;
extern Widget Featintr_keyftrans_but, Featintr_keyfrunfrom_text, Featintr_keyfrunto_text;
extern Widget Featintr_keyfspdact_dialog, Featintr_keyfspdactkey_text, Featintr_keyfspdactbetw_text;
extern Widget Featintr_keyfspdactfrom_text, Featintr_keyfspdactto_text, Featintr_keyfspdactcmd_text;
extern Widget Featintr_keyfrec_dialog, Featintr_keyfrectype_tggl, Featintr_keyfrecfile_text;
extern Widget Featintr_keyfrecfile_lbl, Featintr_keyfrecformat_but, Featintr_keyfcurformat_lbl;
extern Widget Featintr_keyfholdkey_text, Featintr_keyfhold_text, Featintr_keyfrenderto_tggl;
extern Widget Featintr_keyfvwin_dialog, Featintr_keyfvwintype_optmen, Featintr_keyfvwin_grid;
extern Widget Featintr_keyfvwin_text[4];  // min x, min y, max x, max y
extern Widget Featintr_keyftrans_dialog, Featintr_keyfusetrans_tggl, Featintr_keyfspecinc_tggl;
extern Widget Featintr_keyfincr_text, Featintr_keyfcycle_tggl;
extern Menu_item_rec Featintr_keyfvwintype_menu[5];

int intrkeyf_geninit_sect(Widget parent, int count, int *internal, int *numbers);

// Section refreshers; each does nothing while its section is not built or
// its dialog is not shown.
void keyf_init_sect();
void keyf_initspdact_sect();
void keyf_initrec_sect();
void keyf_inithold_sect();
void keyf_initvwin_sect();
void keyf_inittrans_sect();
void keyf_refresh_curformatlbl();

// The panel's operations.
void keyf_attr_updt(int slot, float value);
void keyf_create();
void keyf_delete();
void keyf_toggle_interactparts(int state);
void keyf_spdactarrow_chng(int down);
void keyf_spdactbetw_chng(int sub_frames, int keyframe, int from_command);
void keyf_spdactcmd_chng(const char *text, int keyframe);
void keyf_attrrec_updt(int slot, float value);
void keyf_attrrecfile_updt(const char *text);
void keyf_holdarrow_chng(int down);
void keyf_rectype_sens(int type);
// what 0: the type in values[0]; what 1: the region x min, x max, y min,
// y max in values[0..3].
void keyf_attrvwin_updt(int what, const float *values);

void intrkeyf_spdact_manageinitCB(Widget, XtPointer, XtPointer);
void intrkeyf_vwin_manageinitCB(Widget, XtPointer, XtPointer);
void intrkeyf_rec_manageinitCB(Widget, XtPointer, XtPointer);
void intrkeyf_trans_manageinitCB(Widget, XtPointer, XtPointer);
void intrkeyf_runCB(Widget, XtPointer, XtPointer);
void intrkeyf_createCB(Widget, XtPointer, XtPointer);
void intrkeyf_deleteCB(Widget, XtPointer, XtPointer);
void intrkeyf_tggl_chngCB(Widget, XtPointer, XtPointer);
void intrkeyf_text_chngCB(Widget, XtPointer, XtPointer);
void intrkeyf_spdactbetw_chngCB(Widget, XtPointer, XtPointer);
void intrkeyf_spdactcmd_chngCB(Widget, XtPointer, XtPointer);
void intrkeyf_rectype_chngCB(Widget, XtPointer, XtPointer);
void intrkeyf_recfile_chngCB(Widget, XtPointer, XtPointer);
void intrkeyf_textvwin_chngCB(Widget, XtPointer, XtPointer);
