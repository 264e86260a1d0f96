// IJK sweep parts (see ijk_sweep.h).  A sweep part keeps its settings in
// its clip slots and its own structured ranges in slots 63..74.
//
// Wire:
//   "ijk_sweep_make" (14), on the parent's case channel: int parent; int
//       sweep part number; int 1 create / 0 again; nine ints singly: I min-1,
//       I max-1, J min-1, J max-1, K min-1, K max-1, I step, J step, K step
//       -> int status (-1 failure)
//   "change ijk coord" (16), on the sweep part's case channel: the nine
//       ints, int part number, int flag; no reply
#include "derived/ijk_sweep.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/ccp.h"
#include "client/cases.h"
#include "client/conect.h"
#include "data/part_create.h"
#include "derived/clip.h"
#include "derived/derived_road.h"
#include "model/part_attr.h"
#include "parts/attribute.h"

namespace {

// The parent's I, J, K minimum, maximum and step: {imin, imax, istep, jmin, ...}.
bool parent_ranges(int parent, int out[9]) {
  int maxi, maxj, maxk;
  return ijk_range_part(parent, &out[0], &out[1], &out[3], &out[4], &out[6], &out[7], &out[2],
                        &out[5], &out[8], &maxi, &maxj, &maxk, 0) == 1;
}

// -2 when a minimum lies below the parent's or a maximum above it, else 1.
int within_parent(int parent, const int r[9]) {
  int p[9];
  if (!parent_ranges(parent, p)) return -2;
  for (int a = 0; a < 3; a++)
    if (r[2 * a] < p[3 * a] || r[2 * a + 1] > p[3 * a + 1]) return -2;
  return 1;
}

int send_ranges(int ch, const int r[9]) {
  int e = 0;
  for (int k = 0; k < 6; k++) e |= ccsint(ch, r[k] - 1);
  for (int k = 6; k < 9; k++) e |= ccsint(ch, r[k]);
  return e;
}

// "ijk_sweep_make" and its status; -1 also when the link fails.
int sweep_make(int ch, int parent, int number, int create, const int r[9]) {
  int status = -1;
  if (ccsstr(ch, "ijk_sweep_make", 14) != 0 || ccsint(ch, parent) != 0 ||
      ccsint(ch, number) != 0 || ccsint(ch, create) != 0 || send_ranges(ch, r) != 0 ||
      ccrint(ch, 1, &status) != 0)
    return -1;
  return status == -1 ? -1 : 0;
}

// Stores the sweep's ranges as the part's own structured ranges.
void store_ranges(int number, int r[9]) {
  int imax = r[1], jmax = r[3], kmax = r[5];
  ijk_range_part(number, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &r[8], &imax,
                 &jmax, &kmax, 1);
}

}  // namespace

void ijk_sweep_ranges(const float *s, int r[9]) {
  int axis = our_rint(s[CLIP_SLOT_AXIS]);
  if (axis < 0 || axis > 2) axis = 0;
  const int v = our_rint(s[CLIP_SLOT_VALUE]);
  const int d2[3] = {our_rint(s[SWEEP_SLOT_DIM2]), our_rint(s[SWEEP_SLOT_DIM2 + 1]),
                     our_rint(s[SWEEP_SLOT_STEP2])};
  const int d3[3] = {our_rint(s[SWEEP_SLOT_DIM3]), our_rint(s[SWEEP_SLOT_DIM3 + 1]),
                     our_rint(s[SWEEP_SLOT_STEP3])};
  // The two other axes in I, J, K order take dimensions 2 and 3.
  const int *others[2] = {d2, d3};
  for (int a = 0, o = 0; a < 3; a++) {
    if (a == axis) {
      r[2 * a] = r[2 * a + 1] = v;
      r[6 + a] = 1;
    } else {
      r[2 * a] = others[o][0];
      r[2 * a + 1] = others[o][1];
      r[6 + a] = others[o][2];
      o++;
    }
  }
}

int create_ijk_sweep_part(int parent, float *s, const char *name) {
  const Part_rec *pp = part_by_number(parent);
  if (!pp || our_rint(pp->attributes[SLOT_ELT_REP]) == ELT_REP_NOT_LOADED) return -1;
  Derived_case_switch keep(pp->case_index);
  std::vector<int> number = derived_new_numbers(1);
  if (number.empty()) {
    derived_no_number();
    return -1;
  }
  int r[9];
  ijk_sweep_ranges(s, r);
  if (within_parent(parent, r) != 1) return -2;
  const int c = pp->case_index, ch = Isockt[c];
  if (sweep_make(ch, parent, number[0], 1, r) != 0) return -1;
  char server_name[PART_NAME_TEXT];
  const int status = derived_part_info_one(ch, number[0], server_name, 79);
  const char *given = name ? name : status == -1 ? "Sweep surface - empty" : "Sweep surface";
  if (!derived_make_record(number[0], given, PART_CLIP, c, {parent}, s,
                           derived_part_frame(parent)))
    return -1;
  store_ranges(number[0], r);
  if (status != -1) derived_load_and_build(number);
  derived_redraw();
  derived_remember(number);
  return 1;
}

int modify_ijk_sweep_part(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return -1;
  const Part_rec *p = parts[i];
  if (p->children_count < 1) return -1;
  const int parent = p->children[0];
  int r[9];
  ijk_sweep_ranges(p->attributes, r);
  if (within_parent(parent, r) != 1) return -2;
  if (sweep_make(Isockt[p->case_index], parent, p->number, 0, r) != 0) return -1;
  store_ranges(p->number, r);
  return 1;
}

void update_ijk_coords(int i, int flag) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return;
  const Part_rec *p = parts[i];
  if (our_rint(p->attributes[SLOT_ACTIVE]) == 0) return;
  int r[9];
  ijk_sweep_ranges(p->attributes, r);
  const int ch = Isockt[p->case_index];
  ccsstr(ch, "change ijk coord", 16);
  send_ranges(ch, r);
  ccsint(ch, p->number);
  ccsint(ch, flag);
}

int check_valid_ijk_value(int n, int *value, int slot) {
  int axis = 0, parent = -1;
  if (n == -1) {
    const float *d = part_type_defaults(PART_CLIP);
    axis = d ? our_rint(d[CLIP_SLOT_AXIS]) : 0;
    int count = 0, *internal = nullptr, *numbers = nullptr;
    if (part_selected_parts_windep && part_selected_parts_windep(0, &count, &internal, &numbers) == 1)
      for (int k = 0; k < count && parent < 0; k++) {
        const Part_rec *p = part_by_number(numbers[k]);
        if (p && p->type == PART_MODEL && p->structured) parent = p->number;
      }
    free(internal);
    free(numbers);
  } else {
    const Part_rec *p = part_by_number(n);
    if (p && !p->group && p->type == PART_CLIP &&
        our_rint(p->attributes[CLIP_SLOT_KIND]) == CLIP_TOOL_IJK && p->children_count > 0)
      parent = p->children[0];
    if (p) axis = our_rint(p->attributes[CLIP_SLOT_AXIS]);
  }
  if (axis < 0 || axis > 2) axis = 0;
  int pr[9] = {1, 2, 1, 1, 2, 1, 1, 2, 1};
  if (parent < 0 || !parent_ranges(parent, pr))
    for (int a = 0; a < 3; a++) pr[3 * a] = 1, pr[3 * a + 1] = 2, pr[3 * a + 2] = 1;
  // The axis the value belongs to: the sweep axis, or the second or third
  // of the other two in I, J, K order.
  int which = axis;
  if (slot != 48) {
    const int second = axis == 0 ? 1 : 0, third = axis == 2 ? 1 : 2;
    which = slot == 94 || slot == 95 ? second : third;
  }
  const int lo = pr[3 * which], hi = pr[3 * which + 1];
  int step = pr[3 * which + 2];
  // A step below 1 walks as 1: the walk must move.
  if (step < 1) step = 1;
  const int v = *value;
  if (step == 1 || hi <= lo) {
    const int c = v < lo ? lo : v > hi ? hi : v;
    *value = c;
    return c != v ? 1 : 0;
  }
  if (v == lo || v == hi) return 0;
  int below = lo;
  for (int k = lo; k < hi; k += step) {
    if (k == v) return 0;
    if (k < v) below = k;
  }
  int next = below + step;
  if (next > hi) next = hi;
  *value = v - below < next - v ? below : next;
  return 1;
}
