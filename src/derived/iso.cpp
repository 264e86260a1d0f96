// Isosurface and isovolume parts (see iso.h).  The parts are ordinary
// records of part type 5; their settings stay in their attribute slots,
// which are the input of every re-creation.
//
// Wire, on the channel of the parents' case, no reply:
//   "isosurf" (7) / "isosolid" (8)  int variable type (slot 46); int variable
//       (type 2: its row in Variables, else the case's server id); float x3
//       component (47..49); "isosurf": float value (52, or 56 for a band of
//       no width) / "isosolid": int constraint (58), float array {56, 57};
//       int frame type; float array 16 global-to-local matrix of the frame;
//       int n; int array n parents (copies as their sources on creation);
//       int part number
//   "change iso value" (16)  float value (52), int part number, int flag
#include "derived/iso.h"

#include <cstdio>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/cases.h"
#include "client/conect.h"
#include "derived/derived_road.h"
#include "derived/iso_realtime.h"
#include "model/frames.h"
#include "model/keyframes.h"
#include "model/realtime.h"
#include "model/part_attr.h"
#include "model/variables.h"

namespace {

bool is_volume(const float *a) { return our_rint(a[ISO_SLOT_TYPE]) == 1; }

// The variable row of slot 50, its type written into slot 46; -1 when the
// table has no such variable.
int iso_variable_row(float *a) {
  const int row = Variables ? variable_id_to_list(our_rint(a[ISO_SLOT_VARIABLE])) : -1;
  if (row >= 0) a[ISO_SLOT_VARTYPE] = (float)Variables[row].type;
  return row;
}

// What goes out as the variable for case c: the row for coordinates, else
// the case's server id (-1 when the case lacks it).
int iso_variable_sent(int row, int c) {
  if (row < 0) return -1;
  return Variables[row].type == 2 ? row : Variables[row].server_id[c];
}

// The iso request of part number for the parents, in frame.
int send_iso(int ch, const float *a, int var_sent, int frame, const std::vector<int> &parents,
             int number) {
  const bool volume = is_volume(a);
  const int constraint = our_rint(a[ISO_SLOT_CONSTRAINT]);
  // A band of no width is the surface at that value.
  const bool as_surface = !volume || (a[ISO_SLOT_MIN] == a[ISO_SLOT_MAX] &&
                                      a[ISO_SLOT_CONSTRAINT] == (float)ISO_BAND);
  const Frame_rec *f = frame_record(frame);
  int r = as_surface ? ccsstr(ch, "isosurf", 7) : ccsstr(ch, "isosolid", 8);
  r |= ccsint(ch, our_rint(a[ISO_SLOT_VARTYPE]));
  r |= ccsint(ch, var_sent);
  for (int k = 0; k < 3; k++) r |= ccsflt(ch, a[ISO_SLOT_COMPONENT + k]);
  if (as_surface) {
    r |= ccsflt(ch, volume ? a[ISO_SLOT_MIN] : a[ISO_SLOT_VALUE]);
  } else {
    r |= ccsint(ch, constraint);
    r |= ccsfln(ch, &a[ISO_SLOT_MIN], 2);
  }
  r |= ccsint(ch, (int)f->attributes[1]);
  r |= ccsfln(ch, f->to_frame, 16);
  r |= ccsint(ch, (int)parents.size());
  r |= ccsinn(ch, parents.data(), (int)parents.size());
  r |= ccsint(ch, number);
  return r ? -1 : 0;
}

// One part made in a sweep.
struct Made {
  int number;
  int c;
};

// The range of scalar variable id over the nodes of the parts part number
// was made from, as the client holds their values; false when none holds any.
bool parents_range(int number, int id, float *lo, float *hi) {
  const Part_rec *p = part_by_number(number);
  bool any = false;
  for (int k = 0; p && p->children && k < p->children_count; k++) {
    const Part_rec *q = part_by_number(p->children[k]);
    if (!q || !q->scalars || id < 0 || !q->scalars[id]) continue;
    for (int n = 1; n <= q->node_count; n++) {
      const float v = q->scalars[id][n];
      if (!any || v < *lo) *lo = v;
      if (!any || v > *hi) *hi = v;
      any = true;
    }
  }
  return any;
}

// The warning of an isosurface or isovolume that came back empty: its value
// (band) and the range of the variable over its parents, so that a value
// beyond it is plain.  Nothing is asked of the server.
void warn_empty(int number, const float *a, int row, bool volume) {
  const float lo_v = volume ? a[ISO_SLOT_MIN] : a[ISO_SLOT_VALUE];
  const float hi_v = volume ? a[ISO_SLOT_MAX] : a[ISO_SLOT_VALUE];
  char value[64], range[96] = "unknown", text[320];
  if (volume)
    snprintf(value, sizeof value, "band %g to %g", lo_v, hi_v);
  else
    snprintf(value, sizeof value, "value %g", lo_v);
  const char *name = row >= 0 ? Variables[row].name : "?";
  float mn = 0, mx = 0;
  bool outside = false;
  if (row >= 0 && Variables[row].type == 0 && parents_range(number, Variables[row].id, &mn, &mx)) {
    snprintf(range, sizeof range, "%g to %g", mn, mx);
    outside = hi_v < mn || lo_v > mx;
  }
  snprintf(text, sizeof text,
           outside ? "WARNING: Isosurface %s lies outside the range of %s (%s): part %d is empty."
                   : "WARNING: Isosurface %s of %s (range %s) meets none of the parent parts: "
                     "part %d is empty.",
           value, name, range, number);
  caddtxt(text);
}

// Names, geometry, results and display objects of the parts of one sweep;
// an empty part is named so and warned of.
void finish_sweep(const std::vector<Made> &made, const float *attr, int row, bool volume,
                  const char *desc) {
  std::vector<int> numbers, loaded;
  for (const Made &m : made) numbers.push_back(m.number);
  derived_ranges(numbers);
  for (const Made &m : made) {
    char server_name[PART_NAME_TEXT], text[PART_NAME_TEXT];
    const int status = derived_part_info_one(Isockt[m.c], m.number, server_name, 79);
    snprintf(text, sizeof text, "%s%s", volume ? "Iso_volume part" : "Isosurface part",
             status == -1 ? " - empty" : "");
    derived_name_part(m.number, desc ? desc : text);
    if (status != -1)
      loaded.push_back(m.number);
    else if (!derived_link_lost(m.c))  // a lost server made nothing, empty or not
      warn_empty(m.number, attr, row, volume);
  }
  derived_load_and_build(loaded);
}

// Parents of case c that the case's server has no variable for.
void warn_missing_variable() {
  caddtxt("WARNING: Attempt to create isosurface with parts not containing the iso variable - "
          "ignored");
}

}  // namespace

int iso_surf(int count, const int *parents, float *attr, const char *desc) {
  std::vector<int> all = derived_expand(count, parents);
  if (all.empty()) return 1;
  std::vector<int> asked;  // the cases whose servers were asked for a part
  Derived_case_switch keep(Case_num);
  const bool volume = is_volume(attr);
  const int row = iso_variable_row(attr);
  std::vector<int> created;
  for (int pass = 0; pass < (volume ? 2 : 1); pass++) {
    std::vector<int> remaining;
    for (int n : all) {
      const Part_rec *p = part_by_number(n);
      // Discrete particles make an isovolume of their own in the second pass.
      if (volume && (p->type == PART_DISCRETE) != (pass == 1)) continue;
      if (!Case_info[p->case_index].active) continue;
      remaining.push_back(n);
    }
    while (!remaining.empty()) {
      std::vector<Made> made;
      for (int c = 0; c < MAX_CASES && !remaining.empty(); c++) {
        Case_num = c;
        int frame = 0;
        std::vector<int> taken = derived_take_batch(&remaining, c, &frame);
        if (taken.empty()) continue;
        const int var = iso_variable_sent(row, c);
        if (var == -1) {
          warn_missing_variable();
          continue;
        }
        std::vector<int> number = derived_new_numbers(1);
        if (number.empty()) {
          derived_no_number();
          continue;
        }
        std::vector<int> sent;
        for (int n : taken) sent.push_back(derived_server_part(n));
        // The request carries the frame the parents lie in, as the new part
        // and its re-creations do.
        asked.push_back(c);
        if (send_iso(Isockt[c], attr, var, frame, sent, number[0]) != 0)
          fprintf(stderr, "E> isosurface %d: the request did not reach case %d's server.\n",
                  number[0], c + 1);
        if (!derived_make_record(number[0], "part", PART_ISOSURFACE, c, taken, attr, frame))
          continue;
        made.push_back({number[0], c});
        created.push_back(number[0]);
      }
      Case_num = keep.saved;
      finish_sweep(made, attr, row, volume, desc);
    }
  }
  derived_redraw();
  Case_num = keep.saved;
  derived_remember(created);
  // A server that failed in the exchange made nothing the client can use.
  return derived_any_link_lost(asked) ? -1 : 1;
}

void modify_iso_part(int n) {
  Part_rec *p = part_by_number(n);
  if (!p || our_rint(p->attributes[SLOT_ACTIVE]) == 0) return;
  // A change made other than interactively is not part of a keyframe animation.
  if (Do_realtime_iso_mode == 0 || !iso_realtime_has_record(n)) check_interactive_surface_keyframe_ani(0);
  Derived_case_switch keep(Case_num);
  // A copy is made again through the part it copies.
  Part_rec *src = p->copy_of > 0 && part_by_number(p->copy_of) ? part_by_number(p->copy_of) : p;
  Case_num = src->case_index;
  const int row = iso_variable_row(src->attributes);
  end_iso_realtime(n);
  derived_dependency_begin(n);
  std::vector<int> sent(src->children, src->children + src->children_count);
  send_iso(Isockt[src->case_index], src->attributes, iso_variable_sent(row, src->case_index),
           derived_part_frame(src->number), sent, src->number);
  derived_dependency_end();
}

void update_iso_value(int i, int flag) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return;
  const Part_rec *p = parts[i];
  if (our_rint(p->attributes[SLOT_ACTIVE]) == 0) return;
  const int ch = Isockt[p->case_index];
  ccsstr(ch, "change iso value", 16);
  ccsflt(ch, p->attributes[ISO_SLOT_VALUE]);
  ccsint(ch, p->number);
  ccsint(ch, flag);
}

