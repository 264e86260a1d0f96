// Contour parts as the part routines, the detail editor's contour section
// and the "contour:" commands handle them: the settings are slot 50 (the
// variable), 65 (display offset) and 89..95 (component, sub-levels, labels;
// see contour.h), the keyword of a slot is row slot - 45 of Cmds_contour,
// and creation ends in contour().
#pragma once

#include "client/cmd_tables.h"
#include "derived/derived_road.h"

extern const Cmd_keyword_rec Cmds_contour[];

// The contour row of Part_rout.
void contour_parts_init(float *attr, char *desc);
// 1 when the flagged values pass (slot 108: slots 50..107), else 0 after the
// error box.
int contour_check_createvalues(int slot, int *flags, float *values);
void contour_parts_create(int defaults_flag, int count, int *numbers, float *base, float *values,
                          char *desc, char *creation, int *flags, int from_command);
// One changed field of the section (slot 93: the three label colours).
void contour_createattr_apply(int slot, float *values);
void contour_clear_changeindicators(float *attr, int *flags);

// The processor of "contour:".
int contour_cmdproc(CMD_PROC_PARAMS);

// The section's controls whose state the logic sets.
enum { CONTOUR_COMPONENT_MENU = 0 };  // sensitive only for an active vector variable
extern Derived_section_hooks Contour_section_calls;
