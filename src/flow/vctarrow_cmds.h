// Vector arrow parts as the part routines, the detail editor's arrow
// section and the "vctarrow:" commands handle them: the settings are slots
// 47..50, 65, 66 and 78..90 (see vctarrow.h), the keyword of a slot is row
// slot - 45 of Cmds_vctarrow, and creation ends in vector_arrow().
#pragma once

#include "client/cmd_tables.h"
#include "derived/derived_road.h"

extern const Cmd_keyword_rec Cmds_vctarrow[];

// The arrow row of Part_rout.
void vctarrow_parts_init(float *attr, char *desc);
// 1 when the flagged values pass (slot 108: slots 46..107), else 0 after the
// error box.
int vctarrow_check_createvalues(int slot, int *flags, float *values);
void vctarrow_parts_create(int defaults_flag, int count, int *numbers, float *base, float *values,
                           char *desc, char *creation, int *flags, int from_command);
// One changed field of the section (any of 47..49 or of 88..90: the
// three values of its triple).
void vctarrow_createattr_apply(int slot, float *values);
void vctarrow_clear_changeindicators(float *attr, int *flags);

// The processor of "vctarrow:".
int vctarrow_cmdproc(CMD_PROC_PARAMS);

// The section's controls whose state follows the settings.
enum {
  VARO_TIPCOLOR_FORM = 0,  // the tip colour fields: sensitive for tipped heads only
  VARO_SCALE_LABEL = 1,    // the scale field's label: "Time        " for curved arrows
  VARO_PROJECTION_MENU = 2 // insensitive for curved arrows
};
extern Derived_section_hooks Vctarrow_section_calls;
// The tip colour fields follow the tip shape (3 tipped: sensitive).
void vctarrow_tipshape_sens(int tip_shape);
// The scale label and the projection menu follow the arrow type (1 curved).
void vctarrow_arrowtype_sens(int arrow_type);
