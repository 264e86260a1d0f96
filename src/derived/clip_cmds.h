// The clip creation settings (the clip slots, see clip.h) as the part
// routines and the "clip:" commands handle them: the checks, the slots of
// each tool kind, the domains a kind offers, the creation through the clip
// engine, one changed value of the detail editor, the processor of "clip:"
// with its keyword table, its special recorder and the archive section
// "clip interface".
#pragma once

#include <cstdio>

#include "client/cmd_tables.h"

extern int Last_clip_tool;     // the kind last named by "clip: tool"; -99 none since start or reset
extern int Clip_cmd_creating;  // 1 from "clip: begin" until "clip: create"

extern const Cmd_keyword_rec Cmds_clip[];

// 1 when the flagged values pass (slot 108: slots 55..107), else 0 after
// the error box.
int clip_check_createvalues(int slot, int *flags, float *values);
// Flags the slots of tool kind (0..10) in flags; others are left.
void clip_setcreatechngflags_bytooltype(int kind, int *flags);
// The domain shown for kind: shown when the kind offers it, else the first
// it offers (intersect, inside, outside, in/out); in/out only while the
// defaults are edited.
int clip_domain_offered(int kind, int editing_defaults, int shown);
// Takes the tool positions (from the defaults road), completes IJK ranges,
// merges the flagged values into base (recording them for a dialog
// creation) and has the clip engine make the parts; its failures are shown.
void clip_parts_create(int from_defaults, int count, int *numbers, float *base, float *values,
                       char *desc, char *creation, int *flags, int from_command);
// One changed value of the editor's clip section, checked, and applied at
// once in immediate mode.  The slot names the group of values stored (for
// the revolution tool slot 69 takes its whole profile, 20 values).
void clip_createattr_apply(int slot, float *values);
// The processor of "clip:" and its special recorder.
int clip_cmdproc(CMD_PROC_PARAMS);
int clip_cmdrec(CMD_REC_PARAMS);
// The archive section "clip interface": the float 7.0, 4 bytes big-endian.
// 1, or -1 when the file fails.
int clip_bkup(FILE *fp, int mode);
