// The edits of the "Trace Animation Settings" dialog without its widgets:
// one edited setting applied, "Get Defaults", and the variable kind the
// head size-by setting asks for.  Both edits work on whole copies of the
// settings (anim_trace.h), check, record the changed settings as
// "anim_traces:" lines and store them; a refusal stores and records
// nothing.  The widgets are in flow/ui/traceanim_dialog.
#pragma once

// The kind of variable a head size-by setting lists: -1 none (constant),
// 0 scalars (1), 1 vectors (2 to 5: magnitude, x, y, z).
int traceanim_sizeby_kind(int size_by);

// Positions of the head variable menu above this are its placeholder
// items; this one stands for "no variable".
#define TRACEANIM_VARPOS_PLACEHOLDER 999
#define TRACEANIM_VARPOS_NONE 1003

// Applies one edited setting: values[0] (index 9: values[0..2], the
// colour); index 17 takes a 1-based position in the head variable menu.
// Size-by 1 to 5 also takes the first active variable of its kind as the
// head variable.  Checks, records, stores and refills the dialog; 1, or 0
// after reporting a refusal (nothing stored).  item is ignored.
int traceanim_attr_chng(int index, const float *values, int item);

// "Get Defaults" with the head type, size-by and 1-based variable menu
// position the dialog shows: the particle time, delta time, start time,
// max time, pulse interval and head scale computed from the animated trace
// parts, recorded and stored without checks.  1 with the stored settings
// in out (18 floats), or 0 after reporting why nothing changed.
int traceanim_defaults_chng(int head_type, int size_by, int var_pos, float *out);
