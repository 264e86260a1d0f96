// Elevated surfaces as the part routines, the detail editor's section and
// the "elevsurf:" commands handle them: the settings are slots 46..51, 78,
// 99 and 100 (see elevsurf.h), the keyword of a slot is row slot - 45 of
// Cmds_elevsrf, and creation ends in elevated_surface().  A surface with
// neither the surface nor the side walls on is refused however the two
// were switched off.
#pragma once

#include "client/cmd_tables.h"
#include "derived/derived_road.h"

extern const Cmd_keyword_rec Cmds_elevsrf[];

// The elevated-surface row of Part_rout.
void elevsrf_parts_init(float *attr, char *desc);
// 1 when the flagged values pass (slot 108: slots 46..107), else 0 after the
// error box.  values is a whole settings array: when either of slots 99
// and 100 is flagged, both are read as the part would have them.
int elevsrf_check_createvalues(int slot, int *flags, float *values);
void elevsrf_parts_create(int defaults_flag, int count, int *numbers, float *base, float *values,
                          char *desc, char *creation, int *flags, int from_command);
// One changed field of the section (slot 47: three values).
void elevsrf_createattr_apply(int slot, float *values);
void elevsrf_clear_changeindicators(float *attr, int *flags);

// The processor of "elevsurf:".
int elevsrf_cmdproc(CMD_PROC_PARAMS);

extern Derived_section_hooks Elevsrf_section_calls;
