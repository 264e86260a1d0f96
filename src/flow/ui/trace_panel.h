// The particle-trace quick-interaction panel "PartIntrTrcForm" of the main
// window's feature area with its "Emission Detail Attributes" and "Trace
// Show As Attributes" dialogs (logic: flow/trace_panel.h and the emitter
// logic of flow/trace_dlog.h).
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

extern Menu_item_rec Featintr_tracetype_menu[2];      // "Stream", "Path"
extern Menu_item_rec Featintr_tracedir_menu[3];       // "+", "-", "+/-"
extern Menu_item_rec Featintr_tracerep_menu[3];       // "Line", "Ribbon", "Square Tubes"
extern Menu_item_rec Featintr_traceemitfrom_menu[4];  // "Cursor", "Line", "Plane", "Part"

extern Widget Featintr_tracetype_optmen, Featintr_traceanimate_tggl;
extern Widget Featintr_traceemitattr_form, Featintr_traceemitfrom_optmen;
extern Widget Featintr_tracepicksrf_tggl, Featintr_traceinteract_tggl;
extern Widget Featintr_traceemit_attrform[5];  // entity forms by "Emit From" value (3 unused)
extern Widget Featintr_tracelinept_text, Featintr_traceplnptx_text, Featintr_traceplnpty_text;
extern Widget Featintr_tracepartid_text, Featintr_tracepartdensity_text;
extern Widget Featintr_tracevar_list;  // "PartIntrTrcVarList"
extern Widget Featintr_traceemitdetail_dialog, Featintr_tracedir_optmen;
extern Widget Featintr_traceemittottime_text, Featintr_traceemitcurtime_tggl;
extern Widget Featintr_traceemitdetstart_text, Featintr_traceemitdetdelta_text;
extern Widget Featintr_traceshowas_dialog, Featintr_tracerep_optmen;
extern Widget Featintr_traceshowasrwidth_text;

Widget intrtrace_gen_sect(Widget parent);
Widget intrtrace_gen_emitdetaildialog(Widget parent);
Widget intrtrace_gen_showasdialog(Widget parent);
// The panel hook of Feature_tbl (declared with the other panels in
// flow/ui/flow_panels.h).
int intrtrace_geninit_sect(Widget parent, int count, int *internal, int *numbers);
void intrtrace_init_sect(int count, int *numbers);
// The dialogs from attributes, or (null) from the dialog settings of the
// main list's selection.
void intrtrace_init_emitdetailsect(const float *attr);
void intrtrace_init_showassect(const float *attr);
// Shows the entity form of an "Emit From" value; with switch_tool the
// matching tool becomes the only one shown.
void intrtrace_emitfrom_chng(int value, int switch_tool);
// The editor section's and the panel's hooks, the builder row and the
// emit-field reader of both; called once when the main window is built.
void trace_ui_install();

void intrtrace_emitfrom_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_createCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_type_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_direction_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_represent_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_text_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_traceani_settingsCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_emitdetattr_settingsCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_emitdetattr_closeCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_showasattr_settingsCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_showasattr_closeCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_toollocation_manageCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_lineemitter_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_partemitter_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_planeemitter_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_interactive_emitterCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_picksurface_chngCB(Widget w, XtPointer client, XtPointer call);
void intrtrace_tggl_chngCB(Widget w, XtPointer client, XtPointer call);
