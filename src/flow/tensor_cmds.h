// Tensor glyph parts as the part routines and the "tensor:" commands handle
// them: the settings are slots 50..65, 78 and 83..85 (see tensor.h), the
// keyword of a slot is row slot - 45 of Cmds_tensor (the row number is the
// command id), and creation ends in tensor_glyphs().
#pragma once

#include "client/cmd_tables.h"
#include "derived/derived_road.h"

extern const Cmd_keyword_rec Cmds_tensor[];

// The tensor glyph row of Part_rout.
void tensor_parts_init(float *attr, char *desc);
// 1 when the flagged values pass (slot 108: slots 50..107, in that order),
// else 0 after the error box.
int tensor_check_createvalues(int slot, int *flags, float *values);
void tensor_parts_create(int defaults_flag, int count, int *numbers, float *base, float *values,
                         char *desc, char *creation, int *flags, int from_command);
// One changed field of the section (52..54 and 55..57: the colour triple).
void tensor_createattr_apply(int slot, float *values);
void tensor_clear_changeindicators(float *attr, int *flags);

// The processor of "tensor:".
int tensor_cmdproc(CMD_PROC_PARAMS);

extern Derived_section_hooks Tensor_section_calls;
