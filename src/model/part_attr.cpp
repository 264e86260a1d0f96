// Part names and values as the part table holds them (see part_attr.h).
#include "model/part_attr.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "model/part_table.h"
#include "model/variables.h"

// Finds parts by name and renames or probes them on top of the part table. Name lookups scan the
// loaded records in table order and ignore case, while lookups by number go through
// part_by_number. The value check resolves a variable id to its record, tests the part's own
// arrays first and turns to the parts listed as its children only when those are absent.
int Rebuild_part_list = 0;

static int no_selection(int, int *count, int **internal, int **numbers) {
  if (count) *count = 0;
  if (internal) *internal = nullptr;
  if (numbers) *numbers = nullptr;
  return 0;
}
int (*part_selected_parts_windep)(int, int *, int **, int **) = no_selection;

int part_descrip(int number, char *buf, int mode) {
  Part_rec *p = part_by_number(number);
  if (!p) return -1;
  if (mode == 0) {
    snprintf(buf, PART_NAME_USED, "%.49s", p->name);
  } else if (mode == 1) {
    // The name is made unique inside buf, so the caller can read the suffix back from it; buf
    // needs the full name room even when it holds a short name.
    modify_partname_to_be_unique(buf, Part_cross[number]);
    part_name_store(p, buf);
  }
  return 1;
}

int return_partnumforcase_given_description(const char *name) {
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i]->case_index == Case_num && strcasecmp(parts[i]->name, name) == 0)
      return parts[i]->number;
  return -1;
}

int return_partnum_given_description(const char *name) {
  for (int i = 0; i < Num_p_loaded; i++)
    if (strcasecmp(parts[i]->name, name) == 0) return parts[i]->number;
  return -1;
}

// No size is passed for out, so it needs room for Num_p_loaded numbers, the case where all parts
// share the name.
int return_allpartnum_given_description(const char *name, int *out) {
  int n = 0;
  for (int i = 0; i < Num_p_loaded; i++)
    if (strcasecmp(parts[i]->name, name) == 0) out[n++] = parts[i]->number;
  return n > 0 ? n : -1;
}

static const Variable_rec *variable_by_id(int id) {
  for (int i = 0; Variables && i < Var_avail_cnt; i++)
    if (Variables[i].id == id) return &Variables[i];
  return nullptr;
}

// Types other than 0 and 1 have no array here and give false.
static bool holds_values(const Part_rec *p, int type, int id) {
  if (id < 0 || id >= Var_array_size) return false;
  if (type == 0) return p->scalars && p->scalars[id];
  if (type == 1) return p->vectors && p->vectors[id];
  return false;
}

int check_variable_exists_for_part(int index, int var_id) {
  if (index < 0 || index >= Num_p_loaded || !parts[index]) return -1;
  const Part_rec *p = parts[index];
  const Variable_rec *v = variable_by_id(var_id);
  // This comes before the check of v, so a part that is not loaded answers 1 even for an unknown
  // variable id.
  if (p->attributes && our_rint(p->attributes[SLOT_ELT_REP]) == ELT_REP_NOT_LOADED) return 1;
  if (v && holds_values(p, v->type, var_id)) return 1;
  if (!v || p->case_index < 0 || p->case_index >= 16 || v->server_id[p->case_index] == -1 ||
      !v->active)
    return -1;
  if (p->type == PART_CONTOUR || p->type == PART_TRACE || p->type == PART_PROFILE ||
      p->type == PART_ARROW) {
    for (int k = 0; k < p->children_count && p->children; k++) {
      const Part_rec *c = part_by_number(p->children[k]);
      if (c && holds_values(c, v->type, var_id)) return -3;
    }
  }
  return -2;
}
