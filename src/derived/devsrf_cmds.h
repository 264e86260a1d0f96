// Developed surfaces as the part routines, the detail editor's section and
// the "devsrf:" commands handle them: the settings are slots 63..75 (see
// devsurf.h; slot = keyword id + 63), the scale factors must not be 0, and
// the section turns the seam about the axis while showing it on the parent.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_devsrf[];

// The developed-surface row of Part_rout.
void devsrf_parts_init(float *attr, char *desc);
// 1 when the flagged values pass (slot 108: all of them), else 0 after the
// error box.
int devsrf_check_createvalues(int slot, int *flags, float *values);
void devsrf_parts_create(int defaults_flag, int count, int *numbers, float *base, float *values,
                         char *desc, char *creation, int *flags, int from_command);
// One changed value of the section (slots 63, 66, 69: three values).
void devsrf_createattr_apply(int slot, float *values);
void devsrf_clear_changeindicators(float *attr, int *flags);

// The processor of "devsrf:".
int devsrf_cmdproc(CMD_PROC_PARAMS);

// ---- the detail editor's section, display-free --------------------------------------------
extern int Devsrf_initscl_flag;  // 1 from the first seam-slider movement of a drag to its release
// What the Motif section shows; null entries do nothing until it is built.
struct Devsrf_section_hooks {
  // The nine fields show origin, axis and seam ("%.4e").
  void (*show_vectors)(const float origin[3], const float axis[3], const float seam[3]);
  void (*show_seam)(const float seam[3]);  // the seam fields alone
  // The projection menu (slot 72) and the u and v fields (74, 75).
  void (*show_settings)(const float *attr);
  // Outside immediate mode: the fields of the slot (63, 66, 69) are marked changed.
  void (*mark_changed)(int slot);
  void (*unmark)(int slot);        // slot 63, 66, 69, 72, 74 or 75 loses its change mark
  void (*slider_reset)();          // the seam slider back at 0
};
extern Devsrf_section_hooks Devsrf_section_calls;
// "Align With Parent Origin/Axis".  1, or -1 after the message.
int devsrf_get_defaults();
// A seam-slider movement to angle degrees, and its release.
int devsrf_slider_movmnt(float angle);
void devsrf_slider_chng();
// The arrows (code 1 "+", 0 "-") and "Show Cutting Seam" (2).  1, or -1.
int devsrf_seamincvalue_chng(int code);
