// The particle-trace quick-interaction panel's logic: Create from the main
// list's selection (a new trace part on model parts with the panel's vector
// variable, or one "like" a selected trace part), the point counts of the
// last entity of the one selected trace part, the settings of the selected
// trace parts (applied at once through the shared quick apply) and the
// panel's entity fields.  The Motif panel and its two dialogs are
// flow/ui/trace_panel; the emitter logic it shares with the detail editor
// is in flow/trace_dlog.h.
#pragma once

#define TRACE_PANEL_FEATURE 3    // feature id, and the panel's variable list
#define TRACE_PANEL_LIST_KIND 2  // the list shows vector variables

// Create: variable_selected is how many entries of the panel's variable
// list are selected and row the table row of the one selected.  The
// emitter choice comes from the panel's fields (trace_get_emit_info).  1
// when a trace part was made (or a surface pick armed), else -1 after the
// message.
int intrtrace_create(int create_flag, int variable_selected, int row);
// New counts for the last entity of the one trace part selected in the
// main list (kind 4 rake, 5 net, 7 part); anything else does nothing.
void intrtrace_emitter_chng(int kind, int count1, int count2);
// One setting of the panel or its dialogs changed: slot takes value and the
// change goes to the selected trace parts (or the trace defaults).  1, or
// -1 when the check refused it.
int intrtrace_attr_chng(int slot, float value);
// The panel's entity fields for the parts (groups expanded): the last
// entity of a single trace part; several parts make the emitter form
// insensitive.  Nothing while the panel does not exist.
void intrtrace_emitterlist_refresh(int count, const int *numbers);
// The settings the dialogs show: those of the first part selected in the
// main list when every selected part is a trace part, else the trace
// defaults.  1, or -1 when they cannot be read.
int intrtrace_dialog_settings(float *attr);
