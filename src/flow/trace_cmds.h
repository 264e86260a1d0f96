// The "ptrace:" commands: the keyword table Cmds_ptrace (rows 0..58 stand
// for trace slots 45..103, so the generic part recorder finds the keyword
// of a changed slot), the processor trace_cmdproc, the special recorder of
// the emitter entities (slot 89) and the recorders of entity changes and
// entity selections.  The processor keeps the open context group (made by
// the first "elt_" line, consumed by "create") and the command entity
// selection.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_ptrace[];

// The trace part whose entities the special recorder writes; set by the
// writer of creation attributes (context files) before slot 89 is recorded.
extern int Context_partnum;

// Moves entity `entity` of trace part number part to the current tool
// (the interactive traces fill it); null: "modify_emit_totoolloc" is
// refused.  1 or -1.
extern int (*trace_update_realtime_emitter)(int part, int entity);

int trace_cmdproc(CMD_PROC_PARAMS);
// Slot 89: one "elt_" line per entity of part Context_partnum's groups;
// any other slot is refused.  Returns 0.
int trace_cmdrec(CMD_REC_PARAMS);
// Adds the entity of one "elt_" line (keyword row 88..94, its values) to
// the group at list position pos; 1, or -1 when it is not added.
int trace_cmdnew_emitelem(int pos, int row, const float *values);
// Records a change of entity `position` of trace part number part (list
// code 2 editor, 0 main list): the selection, then by kind (4 rake, 5 net,
// 7 part) its modify line.
void trace_emitter_chng_rec(int list, int part, int position, int kind, int value1, int value2);
// Records an entity selection: the begin line, the positions ten to a
// line, the end line.
void trace_rec_selemitters(int count, const int *positions);
