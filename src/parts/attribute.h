// Part attributes: the twelve default records, the default part colours,
// newattribute, update_partdefaults and part_attributes, the one accessor of
// a part's slots, name and creation description and of the defaults; the
// small accessors built on it and the archive section "attribute_view".  The
// slot names, the frame block and the plain name and value accessors are in
// model/part_attr.h.
#pragma once

#include <cstdio>

#include "model/part_attr.h"

#define ATTRIBUTE_VIEW_BYTES 4508  // size of the "attribute_view" section

// ---- default records and colours ------------------------------------------------
// Fills the twelve default records once (a flag records it).
void init_part_type_defaults();
// The default record of a part type (types 11, 13, 15 give the model
// record; 12, 14 and codes without a record give null).  Frames: null (see
// frame_defaults).
float *part_type_defaults(int type);
Frame_attr_words *frame_defaults();
// The default part colours, read once from "quivane.part.colors.default"
// (user, else site); six built-in colours when no valid file is found.
int default_part_color_count();
const float *default_part_color(int i);  // RGB of colour i modulo the count
// Forgets the colour list and the defaults (tests start from scratch).
void reset_part_attribute_state();
// Prepares the attribute block of the record at index of the given type.
void newattribute(int index, int type);
// A variable of this type and id became available: creation defaults that
// lack a variable take it.
void update_partdefaults(int var_type, int var_id);

// ---- access ---------------------------------------------------------------------
// part: a part number, -1 the defaults of type, -2 all defaults.  mode 0
// read, 1 write.  attributes: PART_ATTR_SLOTS floats (43 words for frames);
// change: PART_ATTR_SLOTS flags (part -2 writing only); desc: the name
// (room for 50); creation: in read mode receives a new copy of the creation
// description or null (the caller frees it), in write mode the text to
// store or null.  1, or -1 when the part number has no record.
int part_attributes(int part, int type, float *attributes, const int *change, char *desc,
                    char **creation, int mode);
// The clip defaults read for tool kind (0..10; -1 the defaults' own kind):
// the kind kept in slot 58 and its tool slots from the current tools and
// parts, as the clip editor and commands ask for them.  1.
int part_clip_defaults(int kind, float *attributes);
int frame_attributes(int frame, float *attributes, char *desc, int mode);
int get_common_attribute(int count, const int *list, int slot, float *value);
// Sets nslots slots (slot numbers, values) of every part of the list (group
// members included) through modatr, then redraws (twice for shading).
void set_common_attribute(int count, const int *list, int nslots, const int *slots,
                          const float *values);
void check_working_variable();
// The working variable (type -1 = none).
void part_working_variable(int *type, int *id, int mode);
// The remembered xyz_box corners (read with mode 0, set with 1).
void part_xyz_box(float lo[3], float hi[3], int mode);
// View height H: 2 x viewing distance x tan(perspective angle).
float part_view_height();
// Archive section "attribute_view": modes 0, 5 write, 2, 6 read, 4 reset.
int attribute_bkup(FILE *fp, int mode);
