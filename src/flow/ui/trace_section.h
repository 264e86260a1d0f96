// The particle-trace section of the part detail editor ("TrcDetEdCrForm"):
// the Type and Show As menus, the ribbon width, the "Emitter Information"
// section (emitter list, Emit From with its entity forms, Interactive
// Emitter, Add and Delete, direction and emission times), Surface Restrict
// and Pick Surface with the offsets, and the expandable "Time Step
// Determination" section.  Every field goes to trace_createattr_apply and
// every emitter control to the emitter logic (flow/trace_dlog.h), which
// fills the section back through Trace_ui[TRACE_UI_EDITOR].
#pragma once

#include <X11/Intrinsic.h>

struct Menu_item_rec;

extern Widget Trace_create_mainform;  // null until the section is built
extern Widget Trace_type_frame, Trace_type_optmen;
extern Widget Trace_rep_frame, Trace_rep_optmen;
extern Widget Trace_ribbonwidth_text;
extern Widget Trace_emitattr_form;
extern Widget Trace_emit_list;
extern Widget Trace_emitfrom_optmen;
extern Widget Trace_emit_attrform[5];  // entity forms by "Emit From" value (3 unused)
extern Widget Trace_linept_text, Trace_plnptx_text, Trace_plnpty_text;
extern Widget Trace_partid_text, Trace_partdensity_text;
extern Widget Trace_interact_tggl;
extern Widget Trace_dir_frame, Trace_dir_optmen;
extern Widget Trace_tottime_text, Trace_emitcurtime_tggl, Trace_starttime_text,
    Trace_deltatime_text;
extern Widget Trace_srfrest_tggl, Trace_picksrf_tggl;
extern Widget Trace_srfrestveloff_lbl, Trace_srfrestveloff_text;
extern Widget Trace_srfrestdispoff_lbl, Trace_srfrestdispoff_text;
extern Widget Trace_timstpdet_form;
extern Widget Trace_minsteps_text, Trace_rotangle_text, Trace_minangle_text, Trace_maxangle_text;

extern Menu_item_rec Trace_type_menu[2];
extern Menu_item_rec Trace_dir_menu[3];
extern Menu_item_rec Trace_rep_menu[3];
extern Menu_item_rec Trace_emitfrom_menu[4];

// Builds the section into parent once (its form, unmanaged).
Widget trace_gen_createsect(Widget parent);
// The "-" and "+/-" directions follow the type (insensitive for a
// pathline); flag 0 the section's menu, any other the quick panel's.
void trace_type_sens(int type, int flag);
// The section's "Emit From" value and count fields (trace_emit_fields_windep
// with flag 0); 0 while the section is not built.
int trace_section_emit_fields(int *emit_from, int *count1, int *count2);
// Sets Part_create_sect_builder's trace row and the editor's hooks.
void trace_section_install();

void trace_text_chngCB(Widget w, XtPointer client, XtPointer call);
void trace_tggl_chngCB(Widget w, XtPointer client, XtPointer call);
void trace_type_chngCB(Widget w, XtPointer client, XtPointer call);
void trace_direction_chngCB(Widget w, XtPointer client, XtPointer call);
void trace_represent_chngCB(Widget w, XtPointer client, XtPointer call);
void trace_emitattr_refreshCB(Widget w, XtPointer client, XtPointer call);
void trace_lineemitter_chngCB(Widget w, XtPointer client, XtPointer call);
void trace_planeemitter_chngCB(Widget w, XtPointer client, XtPointer call);
void trace_partemitter_chngCB(Widget w, XtPointer client, XtPointer call);
void trace_interactive_emitterCB(Widget w, XtPointer client, XtPointer call);
void trace_emit_addCB(Widget w, XtPointer client, XtPointer call);
void trace_emit_deleteCB(Widget w, XtPointer client, XtPointer call);
void trace_emitfrom_chngCB(Widget w, XtPointer client, XtPointer call);
void trace_timstpexpand_routCB(Widget w, XtPointer client, XtPointer call);
void trace_picksurface_chngCB(Widget w, XtPointer client, XtPointer call);
