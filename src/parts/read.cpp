// Part records (see read.h): creation and freeing.  Where the plain rule
// would fail, this module does the sound thing: create_one_part advances
// Part_cross and the counts only once the record exists, and refuses a
// number outside 1..4999, a number that already has a record and a 5001st
// record.
#include "parts/read.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ccp.h"
#include "client/conect.h"
#include "parts/attribute.h"
#include "render/disobj.h"
#include "render/display_list.h"
#include "view/frames.h"

// Frees what part_rec_free leaves after the shared arrays are gone, then the record itself, which
// goes last because every pointer is read from it. A null p is accepted. Nothing here touches
// parts[], Part_cross or the counts, so a caller taking a part out of the table must update those
// itself.
void part_rec_free_own(Part_rec *p) {
  if (!p) return;
  free(p->creation_desc);
  free(p->attributes);
  free(p->children);
  display_object_free(&p->solid_object);
  display_object_free(&p->line_object);
  p->flipbook_object = nullptr;  // a flipbook page's object: the page owns it
  free(p->scalars);
  free(p->scalars_imag);
  free(p->vectors);
  free(p->vectors_imag);
  part_rows_free(p->shrink_points);
  free(p->sclmin);
  free(p->sclmax);
  free(p->vecxmax);
  free(p->vecxmin);
  free(p->vecymin);
  free(p->vecymax);
  free(p->veczmin);
  free(p->veczmax);
  free(p->vecmag1);
  free(p->vecmag2);
  free(p->var_defined);
  free(p->var_undefined);
  free(p->build_text);
  free(p->scalar_caps);
  free(p->vector_caps);
  free(p);
}

void part_rec_free(Part_rec *p) {
  part_free_shared_arrays(p);
  part_rec_free_own(p);
}

int create_one_part(int n, char *desc, int type, int extents) {
  if (n < 1 || n >= MAX_PART_NUMBER) {
    fprintf(stderr, "E> Part number %d is outside 1..%d; no part made.\n", n, MAX_PART_NUMBER - 1);
    return -1;
  }
  if (Part_cross[n] != -1) {
    fprintf(stderr, "E> Part number %d already has a record; no part made.\n", n);
    return -1;
  }
  if (Num_p_loaded >= MAX_PARTS) {
    fprintf(stderr, "E> The part table holds %d parts; part %d not made.\n", MAX_PARTS, n);
    return -1;
  }
  int i = Num_p_loaded;
  // The zero fill matters: pointers not set below stay null, and part_rec_free_own can pass them
  // to free.
  Part_rec *p = static_cast<Part_rec *>(calloc(1, sizeof(Part_rec)));
  if (!p) {
    printf("Could not allocate memory for a part... you are hosed!\n");
    return -1;
  }
  parts[i] = p;
  // Keeps a null entry behind the last record. With i at most MAX_PARTS - 1 this reaches index
  // MAX_PARTS, so the table needs one entry more than MAX_PARTS.
  parts[i + 1] = nullptr;
  p->group = 0;
  // -1 marks a top-level part, which is what top_level tests, so the new part also counts in
  // Num_p_partlist below.
  p->parent_group = -1;
  p->line_list = 0;
  p->case_index = Case_num;
  p->solid_list = 0;
  p->bbox_list = 0;
  p->number = n;
  p->structured = 0;
  newattribute(i, type);
  p->type = type;
  // Rewrites desc in place, so it has to run before part_name_store; the other way round the
  // record would keep the name that may clash.
  modify_partname_to_be_unique(desc, i);
  part_name_store(p, desc);
  p->build_text_cap = 0;
  part_alloc_variable_tables(p, 1);
  // The record exists: now it is counted and found.
  Part_cross[n] = i;
  Num_p_loaded++;
  Num_p_partlist++;
  if (Case_num >= 0 && Case_num < 16) Num_parts_cases[Case_num]++;
  // Runs after the part is counted because part_minmax gets the part number, not the record. A
  // failed exchange does not undo the part: the result is still 0.
  if (extents) {
    if (ccsstr(Isockt[Case_num], "minm", 4) == 0)
      part_minmax(n, &p->node_count, &p->xmin, &p->xmax, &p->ymin, &p->ymax, &p->zmin, &p->zmax);
  }
  return 0;
}

void fix_up_case_vis_part(int n) {
  Part_rec *p = part_by_number(n);
  if (!p || !p->attributes) return;
  // Starts with all 16 viewport bits set. The slot is a float, which holds any 16-bit mask exactly
  // (65535 becomes 65535.0).
  int mask = 0xffff;
  parts_visible_by_case(Case_num, &mask, 0);
  p->attributes[SLOT_VIEWPORT_VIS] = (float)mask;
}

static bool top_level(const Part_rec *p) { return p && p->parent_group == -1; }

// ui_part_get's fields of a part record.
static int part_fields(const Part_rec *p, int *number, int *type, char *name, int *case_index,
                       int *structured) {
  if (number) *number = p->number;
  if (type) *type = p->type;
  if (name) snprintf(name, PART_NAME_USED, "%.49s", p->name);
  if (case_index) *case_index = p->case_index;
  if (structured) *structured = p->structured;
  return 1;
}

int ui_part_get(int kind, int n, int *number, int *type, char *name, int *case_index,
                int *structured) {
  if (kind == 4) return frame_get(n, number, name);
  if (n < 0 || n >= Num_p_partlist) return -1;
  int seen = -1;
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    // The short circuit makes seen count top-level parts only. With a top-level part, a child and
    // another top-level part, n = 1 skips the child and returns the record at index 2.
    if (!top_level(p) || ++seen != n) continue;
    return part_fields(p, number, type, name, case_index, structured);
  }
  return -1;
}

Top_parts::Top_parts() {
  // Stopping at Num_p_partlist rows gives the same upper limit that ui_part_get puts on n.
  for (int i = 0; i < Num_p_loaded && count() < Num_p_partlist; i++)
    if (top_level(parts[i])) index_.push_back(i);
}

int Top_parts::get(int n, int *number, int *type, char *name, int *case_index,
                   int *structured) const {
  if (n < 0 || n >= count()) return -1;
  return part_fields(parts[index_[n]], number, type, name, case_index, structured);
}
