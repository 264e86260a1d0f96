// The isosurface creation settings (slots 46..58, see iso.h) as the part
// routines and the "isos:" commands handle them: the checks, the creation
// through the isosurface engine, one changed value of the detail editor,
// and the processor of "isos:" with its keyword table.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_isos[];

// 1 when the flagged values pass (slot 108: all of them), else 0 after the
// error box.
int iso_check_createvalues(int slot, int *flags, float *values);
// Merges the flagged values into base (recording them for a dialog
// creation) and has the isosurface engine make the parts.
void iso_parts_create(int defaults_flag, int count, int *numbers, float *base, float *values,
                      char *desc, char *creation, int *flags, int from_command);
// One changed value of the editor's iso section (slot 47: three values,
// 56: two), checked, and applied at once in immediate mode.
void iso_createattr_apply(int slot, float *values);
// The processor of "isos:".
int iso_cmdproc(CMD_PROC_PARAMS);
