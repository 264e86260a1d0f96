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

#include <vector>

extern int Traceintr_pick_surface;  // 1 = point, rake and net entities are picked on surfaces

// Sets Traceintr_pick_surface.
void intrtrace_picksurface_chng(int flag);

// 1 when the flagged trace slots pass (slot 108: 45..107 in order, else
// that slot alone), 0 after the error box of the first refusal.
int trace_check_createvalues(int slot, int *flags, float *values);
// 1, after the error box saying so, when settings name no variable.
int trace_variable_missing(const float *settings);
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
// Before a creation or addition of an entity of kind: the surface-pick
// prompt while Pick Surface is on for a point, rake or net (true), else
// the working cursor with text working (false).
bool trace_prompt(int kind, const char *working);
// Records the entity line of a creation or addition (verb "create" or
// "add"): "ptrace: <verb>_pt", "_rake %d", "_net %d %d" or "_part %d".
void trace_rec_entity(const char *verb, int kind, int n, int m);
// Takes the surface-pick prompt down.
void trace_srfrestrict_done();

// The emitter choice shown by an interface (flag 0 the detail editor's
// trace section, any other the trace panel): the "Emit From" value (0
// Cursor, 1 Line, 2 Plane, 4 Part) and the count fields read as integers.
// Installed by the interfaces; null or 0: nothing is shown.
extern int (*trace_emit_fields_windep)(int flag, int *emit_from, int *count1, int *count2);
// The entity kind (3, 4, 5, 7) and counts of an interface's emitter
// choice; 1, or -1 after the message of a refused choice.
int trace_get_emit_info(int flag, int *kind, int *n, int *m);

// ---- the emitter list the two trace interfaces share ------------------------------
// The interfaces: the trace quick-interaction panel (main part list, list
// code 0) and the trace section of the part detail editor (list code 2).
enum { TRACE_UI_PANEL = 0, TRACE_UI_EDITOR = 1 };
// Their list codes of the part lists (selected_parts).
enum { TRACE_LIST_MAIN = 0, TRACE_LIST_EDITOR = 2 };

// What one interface shows; the Motif layer fills it when it builds the
// interface.  Null entries do nothing.
struct Trace_ui_hooks {
  int (*exists)();                                   // 1 once built
  void (*list_fill)(int count, char *const *texts);  // editor: the emitter list's entries
  void (*list_select)(int position);  // editor: selects entry position (from 0), notified
  void (*emitter_form_sensitive)(int on);
  // The "Emit From" menu (0 Cursor, 1 Line, 2 Plane, 4 Part) with its
  // entity form and the count fields of an entity.
  void (*show_entity)(int emit_from, int count1, int count2);
  int (*interactive)();              // the "Interactive Emitter" toggle's state
  void (*set_interactive)(int on);   // sets it without notification
  void (*pick_surface)(int on);      // the "Pick Surface" toggle, without notification
  void (*show)(const float *attr);   // the interface's setting fields from a[]
  void (*unmark)(int slot);          // editor: the field of slot loses its change mark
};
extern Trace_ui_hooks Trace_ui[2];

// The parts selected in list code list (TRACE_LIST_*), groups as they are.
std::vector<int> trace_list_selection(int list);
// Writes the counts of entity e of trace part number part, a kind-kind
// entity (a field of another kind's form changes nothing), and records the
// change for list code list.  Surface entities and counts the kind cannot
// take are refused with their messages.  1, or -1.
int trace_entity_counts(int list, int part, int e, int kind, int count1, int count2);
// The emitter list and entity fields of interface ui for the parts
// (groups expanded): a single trace part's entity texts (the editor's
// list), its last entity shown; several parts make the emitter form
// insensitive.  Nothing while the interface is not built.
void trace_emitter_list_show(int ui, int count, const int *numbers);
// The emitter list of the detail editor's section for its parts (groups
// expanded): entity texts of a single trace part, the last one selected;
// several parts make the emitter form insensitive.
void trace_emitterlist_refresh(int count, const int *numbers);
// Shows entity e (from 0) of the one part selected in list code list (2
// editor, 0 main list: the quick panel) in that interface, then checks its
// interactive run; e = -1 only checks (switching it off).
void trace_emitattr_refresh(int e, int list);
// New counts for entity e of the detail editor's one selected trace part.
void trace_emitter_chng(int e, int kind, int count1, int count2);
// Deletes the entities at the positions (from 0) of the one trace part
// selected in list code list, records it and refreshes that interface.
void trace_emit_delete(int count, const int *positions, int list);
// "Add Emit": the section's emitter choice joins the selected trace part.
void trace_create_add_emitter();
// The "Interactive Emitter" toggle of interface ui (2 editor, 0 panel)
// changed; e the editor's entity (the panel uses the part's last one).
void trace_interactive_emitter(int ui, int e, int ignored);
// After the editor's entity selection changed: a run shown by its toggle
// restarts on entity e, or with -1 ends and the toggle goes off.
void trace_checkandreset_interactive(int e);
// The same for the quick panel.
void intrtrace_checkandreset_interactive(int e);

// The Part_rout init and clear routines of trace parts (detail editor).
void trace_parts_init(float *attr, char *desc);
void trace_clear_changeindicators(float *values, int *flags);
