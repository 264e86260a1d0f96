// Profile parts as the part routines, the detail editor's profile section
// and the "profile:" commands handle them: the settings are slots 46..51,
// 63..74 and 78 (see profile.h), the keyword of a slot is row slot - 45 of
// Cmds_profile, and creation ends in profile_plot().  "profile: in_plane k
// x y z" sets corner k (1..3) of the orientation plane; the recorder writes
// a corner as the keyword "in_plane k" and three values, which reads back
// through the same row.
#pragma once

#include "client/cmd_tables.h"
#include "derived/derived_road.h"

extern const Cmd_keyword_rec Cmds_profile[];

// The profile row of Part_rout.
void profile_parts_init(float *attr, char *desc);
// 1 when the flagged values pass (slot 108: slots 46..107), else 0 after the
// error box.
int profile_check_createvalues(int slot, int *flags, float *values);
void profile_parts_create(int defaults_flag, int count, int *numbers, float *base, float *values,
                          char *desc, char *creation, int *flags, int from_command);
// One changed field of the section: slot 47 takes three values, any of
// 63..71 the nine corner values, any other slot one.
void profile_createattr_apply(int slot, float *values);
void profile_clear_changeindicators(float *attr, int *flags);

// The processor of "profile:".
int profile_cmdproc(CMD_PROC_PARAMS);

extern Derived_section_hooks Profile_section_calls;
