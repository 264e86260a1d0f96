// Elevated surface parts (see elevsurf.h).  The parts are ordinary records
// of part type 9 whose settings stay in their attribute slots, the input of
// every re-creation.
//
// Wire, on the channel of the case of the parents:
//   "elevsurf" (8)  int variable type (slot 46); int the variable's server id
//                   in the case; int side walls (100); int surface (99);
//                   float x3 projection direction (47..49); float scale (78);
//                   float offset (51); int n; int array n parents (a copy as
//                   the part it copies); int part number
//                   -> int status (-1: not made)
#include "derived/elevsurf.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "base/ccp.h"
#include "client/cases.h"
#include "client/conect.h"
#include "derived/derived_road.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "palette/palette_range.h"

namespace {

// The variable row of slot 50, its type written into slot 46; -1 when the
// table has no such variable.
int variable_row(float *a) {
  const int row = Variables ? variable_id_to_list(our_rint(a[ELEV_SLOT_VARIABLE])) : -1;
  if (row >= 0) a[ELEV_SLOT_VARTYPE] = (float)Variables[row].type;
  return row;
}

int server_variable(int row, int c) { return row < 0 ? -1 : Variables[row].server_id[c]; }

// The parents as the server knows them: a copy as the part it copies.
std::vector<int> server_parts(const int *numbers, int n) {
  std::vector<int> out;
  for (int k = 0; k < n; k++) out.push_back(derived_server_part(numbers[k]));
  return out;
}

// The request for part number; its status (-1 also when the link failed).
int send_elevsurf(int ch, const float *a, int var, const std::vector<int> &parents, int number) {
  int r = ccsstr(ch, "elevsurf", 8);
  r |= ccsint(ch, our_rint(a[ELEV_SLOT_VARTYPE]));
  r |= ccsint(ch, var);
  r |= ccsint(ch, our_rint(a[ELEV_SLOT_SIDEWALL]));
  r |= ccsint(ch, our_rint(a[ELEV_SLOT_SURFACE]));
  for (int k = 0; k < 3; k++) r |= ccsflt(ch, a[ELEV_SLOT_COMPONENT + k]);
  r |= ccsflt(ch, a[ELEV_SLOT_SCALE]);
  r |= ccsflt(ch, a[ELEV_SLOT_OFFSET]);
  r |= ccsint(ch, (int)parents.size());
  r |= ccsinn(ch, parents.data(), (int)parents.size());
  r |= ccsint(ch, number);
  int status = -1;
  if (r != 0 || ccrint(ch, 1, &status) != 0) {
    fprintf(stderr, "E> elevated surface %d: the server did not answer.\n", number);
    return -1;
  }
  return status;
}

}  // namespace

int elevated_surface(int count, const int *numbers, float *attr, int, const char *name) {
  const std::vector<int> all = derived_expand(count, numbers);
  if (all.empty()) return -1;
  const int row = variable_row(attr);
  if (row < 0) return -1;
  Derived_case_switch keep(Case_num);
  std::vector<int> created, loaded;
  int result = 1;
  for (int c = 0; c < MAX_CASES; c++) {
    Case_num = c;
    std::vector<int> taken;
    int frame = 0;
    for (int n : all) {
      const Part_rec *p = part_by_number(n);
      if (p->case_index != c) continue;
      const int f = (int)p->attributes[SLOT_FRAME];
      if (taken.empty()) frame = f;
      else if (f != frame) frame = -1;
      taken.push_back(n);
    }
    if (taken.empty()) continue;
    std::vector<int> number = derived_new_numbers(1);
    if (number.empty()) {
      derived_no_number();
      continue;
    }
    const int ch = Isockt[c];
    const std::vector<int> sent = server_parts(taken.data(), (int)taken.size());
    if (send_elevsurf(ch, attr, server_variable(row, c), sent, number[0]) == -1) {
      // The parts of the cases before stay, drawn and reported below.
      result = -1;
      break;
    }
    char server_name[PART_NAME_TEXT];
    const int status = derived_part_info_one(ch, number[0], server_name, 79);
    const char *given =
        name ? name : status == -1 ? "Elevated surface - empty" : "Elevated surface";
    if (!derived_make_record(number[0], given, PART_ELEVATED, c, taken, attr,
                             frame >= 0 ? frame : our_rint(attr[SLOT_FRAME])))
      continue;
    created.push_back(number[0]);
    if (status != -1) loaded.push_back(number[0]);
  }
  Case_num = keep.saved;
  // Every new part's extents, as its record is made; geometry where it came.
  derived_ranges(created);
  derived_load_and_build(loaded);
  if (!created.empty() || result == 1) derived_redraw();
  derived_remember(created);
  return result;
}

int modify_elevated_surface(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return -1;
  Part_rec *p = parts[i];
  if (our_rint(p->attributes[SLOT_ACTIVE]) == 0) return 1;
  Derived_case_switch keep(p->case_index);
  const int row = variable_row(p->attributes);
  derived_dependency_begin(p->number);
  // The status is not looked at: the dependency pass reloads what came.
  send_elevsurf(Isockt[p->case_index], p->attributes, server_variable(row, p->case_index),
                server_parts(p->children, p->children_count), p->number);
  derived_dependency_end();
  return 1;
}

void default_elev_surf_size(int var_id, float cx, float cy, float cz, float *scale,
                            float *offset) {
  *scale = 1;
  *offset = 0;
  const int row = Variables ? variable_id_to_list(var_id) : -1;
  const int type = row >= 0 ? Variables[row].type : -1;
  if (type < 0 || type > 2) return;
  float mn = 0, mx = 0;
  if (type == 0) {
    get_scalar_min_max(var_id, &mn, &mx);
  } else if (type == 1) {
    float r[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    get_vector_min_max(var_id, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7]);
    if (cx != 0 || cy != 0 || cz != 0) {
      mn = r[0] * cx + r[2] * cy + r[4] * cz;
      mx = r[1] * cx + r[3] * cy + r[5] * cz;
    } else {
      mn = r[6];
      mx = r[7];
    }
  }
  float b[8];
  get_coord_min_max(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7]);
  const float l = std::fmax(b[1] - b[0], std::fmax(b[3] - b[2], b[5] - b[4]));
  const float m = std::fmax(std::fabs(mn), std::fabs(mx));
  // A scale that cannot be had (no model loaded, or a variable that is 0
  // everywhere) stays 1.
  if (type == 2) {
    if (l > 0) *scale = l / 5;
    *offset = l < 0 ? -l : 0;
  } else {
    if (l > 0 && m > 0) *scale = l / (5 * m);
    *offset = mn < 0 ? -mn : 0;
  }
  if (*offset == 0) *offset = 0;  // never -0
}
