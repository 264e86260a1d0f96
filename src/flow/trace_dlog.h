// Particle-trace creation settings: the checks of the trace slots of a
// Part_attr_rec, the trace row of Part_rout (check, create, one changed
// field), the Pick Surface flag the trace dialog and panel share, and the
// prompt of a surface pick run.  The settings live in the part subsystem's
// pending arrays, the trace defaults and every trace part's attributes.
//
// Slots: 45 type (0 streamline, 1 pathline), 47..49 component weights, 50
// variable id (-1 none), 63 surface restricted, 64 velocity offset, 65
// display offset, 89 emitter entities (recorded as "elt_" lines), 90
// animate, 91 minimum steps, 92..94 minimum, maximum and rotational angle,
// 95 total time, 96 direction (0 +, 1 -, 2 +/-), 97 representation (0 line,
// 1 ribbon, 2 square tubes), 98 ribbon width, 99 start time, 100 delta
// time, 102 emit at current time, 103 emit density.
#pragma once

extern int Traceintr_pick_surface;  // 1 = point, rake and net entities are picked on surfaces

// Sets Traceintr_pick_surface.
void intrtrace_picksurface_chng(int flag);

// 1 when the flagged trace slots pass (slot 108: 45..107 in order, else
// that slot alone), 0 after the error box of the first refusal.
int trace_check_createvalues(int slot, int *flags, float *values);
// One changed creation field of the editor's trace section (slot 47 takes
// three values): kept when it passes, applied at once in immediate mode.
void trace_createattr_apply(int slot, float *values);
// The creation routine of trace parts (Part_rout): the flagged pending
// values over base, then the trace engine; from a command no entity kind
// is passed (the command selection's parents and the open context group
// or the defaults' empty group).  Sets Part_create_error when nothing was
// made.
void trace_parts_create(int defaults_flag, int count, int *numbers, float *base, float *values,
                        char *desc, char *creation, int *flags, int from_command);
// An emitter group the next creation from a command uses instead of an
// empty one: its list position, -1 none.  Set by the "ptrace:" context
// groups, taken (and reset) by trace_parts_create.
extern int Trace_create_group;

// The surface-pick prompt for kinds 3, 4, 5 (point, rake, net): the status
// text and the non-modal working box; other kinds show nothing.
void trace_display_pick_message(int kind);
// Takes the surface-pick prompt down.
void trace_srfrestrict_done();

// The trace quick-interaction panel's emitter list for trace part number
// part (mode 1 refresh); nothing while the panel does not exist.
void intrtrace_emitterlist_refresh(int mode, int part);
// Set by the panel when it exists; null: nothing to refresh.
extern void (*intrtrace_emitterlist_refresh_windep)(int mode, int part);

// The emitter choice shown by an interface (flag 0 the detail editor's
// trace section, any other the trace panel): the "Emit From" value (0
// Cursor, 1 Line, 2 Plane, 4 Part) and the count fields read as integers.
// Installed by the interfaces; null or 0: nothing is shown.
extern int (*trace_emit_fields_windep)(int flag, int *emit_from, int *count1, int *count2);
// The entity kind (3, 4, 5, 7) and counts of an interface's emitter
// choice; 1, or -1 after the message of a refused choice.
int trace_get_emit_info(int flag, int *kind, int *n, int *m);
