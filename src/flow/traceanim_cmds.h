// The "anim_traces:" commands: the keyword table Cmds_atrace (row k is
// setting k of the trace animation's settings record), the processor, the
// special recorder of the head variable, the checks of the settings and
// the category's refresh.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_atrace[];

// 1 when setting index passes (index 18: all 18 in order), 0 after the
// error box of the first refusal.
int traceanim_check_values(int index, const float *settings);
int traceanim_cmdproc(CMD_PROC_PARAMS);
// Index 17 only: one "head_variable" line with the variable's name.
int traceanim_cmdrec(CMD_REC_PARAMS);
void traceanim_ref(int cat_index);
// Refills the "Trace Animation Settings" dialog when it is shown; put in
// place with the main window (null without windows).
extern void (*traceanim_dialog_init_windep)();
