// Interactive isosurfaces (see iso_realtime.h).  Records live in
// Realtime_iso_table by part number; Realtime_iso_list holds, in part
// number order (or, during a slider drag, in the dragged order), the parts
// whose mode is not off and that were started; Do_realtime_iso is its
// length and Do_realtime_iso_mode its highest mode.
#include "derived/iso_realtime.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "anim/animate.h"
#include "base/ccp.h"
#include "client/conect.h"
#include "derived/derived_road.h"
#include "derived/iso.h"
#include "derived/realtime_buffers.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/realtime.h"
#include "variables/var_table.h"

// Takes interactive surfaces from stored settings to drawn triangles. Starting a part hides its
// normal object and copies its iso value and colouring into its record; the slider, a keyframe or
// an automatic step then moves the value and marks it changed. A redraw sends changed values to
// the case servers, collects the replies, then fetches and draws the surfaces. The list is derived
// from the records, so a change of mode needs a rebuild. The cache covers one surface and must be
// dropped when that part's surface can differ.
void (*Iso_realtime_value_refresh)() = nullptr;

namespace {

std::array<std::unique_ptr<Realtime_iso_rec>, MAX_PART_NUMBER> Realtime_iso_table;
std::vector<int> Realtime_iso_list;

// The part whose surface the buffers hold, with its counts.
struct Iso_cache_rec {
  // No part has the number -1, so storing it forces the next draw to fetch.
  int part = -1;
  int counts[3] = {0, 0, 0};
};
Iso_cache_rec Realtime_iso_cache;

// Part number 0 and numbers outside the table give null, so callers may pass them unchecked.
Realtime_iso_rec *record_of(int n) {
  return n > 0 && n < MAX_PART_NUMBER ? Realtime_iso_table[n].get() : nullptr;
}

bool is_isosurface(const Part_rec *p) {
  return p && p->type == PART_ISOSURFACE && our_rint(p->attributes[ISO_SLOT_TYPE]) == 0;
}

// The variable's range for the part's component; for a selector of several
// components, 0 and twice the iso value.
void variable_range(const Part_rec *p, float *lo, float *hi) {
  const float *a = p->attributes;
  int chosen = 0, which = 0;
  // With several components chosen, which ends as the last one; it is used only when at most one
  // is chosen. If only k = 1 is set, which is 2.
  for (int k = 0; k < 3; k++)
    if (a[ISO_SLOT_COMPONENT + k] != 0) chosen++, which = k + 1;
  const int row = Variables ? variable_id_to_list(our_rint(a[ISO_SLOT_VARIABLE])) : -1;
  // Returning here leaves lo and hi as they were, so a new record keeps its zero range.
  if (row < 0 || Variables[row].type > 2) return;
  if (chosen > 1 && Variables[row].type != 0) {
    *lo = 0;
    *hi = 2 * a[ISO_SLOT_VALUE];
    return;
  }
  float mn[4] = {0, 0, 0, 0}, mx[4] = {0, 0, 0, 0};
  if (variable_minmax(row, mn, mx) < 0) return;
  // Type 1 reads the chosen component's entry, 1 to 3, or entry 0 when none is chosen; other types
  // read entry 0.
  const int c = Variables[row].type == 1 ? which : 0;
  *lo = mn[c];
  *hi = mx[c];
}

// An isovolume keeps the range and step its record already has. For an isosurface, twenty steps
// cross the range: 0 to 10 gives a delta of 0.5.
void range_and_delta(const Part_rec *p, Realtime_iso_rec *r) {
  if (!is_isosurface(p)) return;
  variable_range(p, &r->range_min, &r->range_max);
  r->delta = (r->range_max - r->range_min) / 20;
}

// Walking the table upwards gives the part number order. The list, its length and the highest mode
// are renewed together, so they agree afterwards.
void rebuild_list() {
  Realtime_iso_list.clear();
  Do_realtime_iso_mode = 0;
  for (int n = 0; n < MAX_PART_NUMBER; n++) {
    const Realtime_iso_rec *r = Realtime_iso_table[n].get();
    if (!r || r->mode == 0 || !r->started) continue;
    Realtime_iso_list.push_back(n);
    Do_realtime_iso_mode = std::max(Do_realtime_iso_mode, r->mode);
  }
  Do_realtime_iso = (int)Realtime_iso_list.size();
}

}  // namespace

Realtime_iso_rec *iso_realtime_record(int n) {
  const Part_rec *p = part_by_number(n);
  if (!p || (p->type != PART_ISOSURFACE && p->type != PART_ISOVOLUME)) return nullptr;
  initialize_iso_real_atts(n);
  return record_of(n);
}

void initialize_iso_real_atts(int n) {
  const Part_rec *p = part_by_number(n);
  if (!p || n <= 0 || n >= MAX_PART_NUMBER) return;
  // An existing record is left untouched, so that looking at a part again does not lose its
  // settings.
  if (!Realtime_iso_table[n]) {
    Realtime_iso_table[n] = std::make_unique<Realtime_iso_rec>();
    Realtime_iso_rec &r = *Realtime_iso_table[n];
    r.value = r.start_value = p->attributes[ISO_SLOT_VALUE];
    r.direction = 1;
    r.colour_scalar_id = r.colour_vector_id = -1;
    range_and_delta(p, &r);
  }
}

// Even a read makes missing records, through iso_realtime_record, which also filters out parts of
// other types. The output arguments are left unset when a read returns -1.
int iso_realtime_attributes(const int *numbers, int count, int *mode, float *min, float *max,
                            float *delta, int which, int set) {
  std::vector<int> list;
  for (int n : derived_expand(count, numbers))
    if (n != -1 && n != -2 && iso_realtime_record(n)) list.push_back(n);
  if (set == 0) {
    rebuild_list();
    if (list.empty()) return -1;
    const float var = part_by_number(list[0])->attributes[ISO_SLOT_VARIABLE];
    for (int n : list)
      if ((int)part_by_number(n)->attributes[ISO_SLOT_VARIABLE] != (int)var) return -1;
    const Realtime_iso_rec &first = *record_of(list[0]);
    *mode = first.mode;
    *min = first.range_min;
    *max = first.range_max;
    *delta = first.delta;
    for (size_t k = 1; k < list.size(); k++) {
      Realtime_iso_rec &r = *record_of(list[k]);
      if (r.mode != first.mode) *mode = -1;
      // A part that was never started takes its variable's present range before it widens the
      // common one.
      if (!r.started) range_and_delta(part_by_number(list[k]), &r);
      *min = std::min(*min, r.range_min);
      *max = std::max(*max, r.range_max);
    }
    return 1;
  }
  if (set != 1) return 1;
  for (int n : list) {
    if (!is_isosurface(part_by_number(n))) continue;
    Realtime_iso_rec &r = *record_of(n);
    // Do_realtime_clips is -1 while no interactive clip runs; otherwise the asked mode is replaced
    // by 0 and the call returns -2 below.
    if (which == 0 || which == 1) r.mode = Do_realtime_clips == -1 ? *mode : 0;
    if (which == 0 || which == 2 || which == 3) r.range_min = *min;
    if (which == 0 || which == 2 || which == 4) r.range_max = *max;
    if (which == 0 || which == 5) r.delta = *delta;
    // This runs whichever field was written, so even a new delta puts the value of an active part
    // back to its iso value.
    if (r.mode != 0)
      start_iso_realtime(n);
    else
      end_iso_realtime(n);
  }
  if ((which == 0 || which == 1) && Do_realtime_clips != -1 && *mode != 0) return -2;
  // start_iso_realtime does not rebuild the list, so newly started parts enter it here.
  rebuild_list();
  return 1;
}

void start_iso_realtime(int n) {
  const Part_rec *p = part_by_number(n);
  Realtime_iso_rec *r = record_of(n);
  if (!p || !r) return;
  deaobj(n);
  const int ch = Isockt[p->case_index];
  int unused = 0;
  // The reply is read at once, since left in the channel it would be taken for the answer to a
  // later request.
  if (ccsstr(ch, "sort iso list", 13) == 0 && ccsint(ch, n) == 0) ccrint(ch, 1, &unused);
  const float *a = p->attributes;
  r->colour_scalar_id = r->colour_vector_id = -1;
  r->value = r->start_value = a[ISO_SLOT_VALUE];
  r->direction = 1;
  r->started = r->changed = 1;
  // The value and colouring may differ after a restart, so a surface held for this part no longer
  // counts.
  if (Realtime_iso_cache.part == n) Realtime_iso_cache.part = -1;
  flipbook_dynamic_surface_value(Part_cross[n], a[ISO_SLOT_VALUE]);
  // If the colouring is neither type 0 nor type 1, both ids stay -1 and the surface is drawn
  // without values.
  int type = -1, id = -1, order = 4;
  realtime_colouring(a, p->case_index, &type, &id, &order);
  if (type == 0) {
    r->colour_scalar_id = id;
    r->colour_scalar_location = order;
  } else if (type == 1) {
    r->colour_vector_id = id;
    r->colour_vector_location = order;
  }
}

// Shows the normal objects again, but only for parts marked visible. The mode is not cleared here:
// a caller that wants the part off must set it to 0 first, or the rebuild lists the part again.
void end_iso_realtime(int n) {
  for (int m : derived_expand(1, &n)) {
    const Part_rec *p = part_by_number(m);
    if (p && our_rint(p->attributes[SLOT_VISIBLE]) != 0) actobj(m);
  }
  rebuild_list();
}

void end_all_iso_realtime() {
  for (bool again = true; again;) {
    again = false;
    for (int n : Realtime_iso_list) {
      Realtime_iso_rec *r = record_of(n);
      if (!r || r->mode == 0) continue;
      r->mode = 0;
      end_iso_realtime(n);
      again = true;
      // end_iso_realtime rebuilds the very list being walked, so the walk must stop and start
      // over. Each pass sets one mode to 0, which removes that part, so the loop ends.
      break;
    }
  }
  rebuild_list();
}

void end_all_manual_iso_realtime() {
  // A copy is walked because end_iso_realtime rebuilds the list. The modes stay 1, so the parts
  // remain manual after the drag.
  const std::vector<int> listed = Realtime_iso_list;
  for (int n : listed) {
    const Realtime_iso_rec *r = record_of(n);
    if (r && r->mode == 1) end_iso_realtime(n);
  }
}

// Earlier manual parts are ended first, which shows their normal objects again; then the dragged
// ones start from their iso values. The list is filled by hand rather than by rebuild_list, which
// would bring back every active part.
void start_all_manual_iso_realtime(int count, const int *numbers) {
  const std::vector<int> list = derived_expand(count, numbers);
  if (!Realtime_iso_list.empty()) end_all_manual_iso_realtime();
  for (int n : list) {
    const Realtime_iso_rec *r = record_of(n);
    if (r && r->mode == 1) start_iso_realtime(n);
  }
  // While a slider is dragged only the dragged parts are listed.
  Realtime_iso_list.clear();
  Do_realtime_iso_mode = 0;
  for (int n : list) {
    const Realtime_iso_rec *r = record_of(n);
    if (!r || r->mode == 0 || !r->started) continue;
    Realtime_iso_list.push_back(n);
    Do_realtime_iso_mode = std::max(Do_realtime_iso_mode, r->mode);
  }
  Do_realtime_iso = (int)Realtime_iso_list.size();
}

void iso_realtime_change_to_solid(int n) {
  Realtime_iso_rec *r = record_of(n);
  if (!r || r->mode == 0 || !r->started) return;
  // The mode must be 0 before the call below, whose rebuild would otherwise keep the part listed.
  r->mode = 0;
  end_iso_realtime(n);
}

void update_realtime_iso_att_change(int n) {
  for (int m : derived_expand(1, &n)) {
    const Realtime_iso_rec *r = record_of(m);
    if (!r || r->mode == 0 || !r->started) continue;
    // Starting again picks up the new iso value and colouring, and gives up any value the slider
    // or stepping had reached.
    start_iso_realtime(m);
    if (Realtime_iso_cache.part == m) Realtime_iso_cache.part = -1;
  }
}

void update_iso_realtime(int n) {
  if (n <= 0 || n >= MAX_PART_NUMBER) return;
  // The number may be given to another part, which must not inherit this record or its cached
  // surface.
  Realtime_iso_table[n].reset();
  if (Realtime_iso_cache.part == n) Realtime_iso_cache.part = -1;
  rebuild_list();
}

void init_realtime_isos_after_tchange() {
  if (Realtime_iso_list.empty()) return;
  for (int n = 0; n < MAX_PART_NUMBER; n++) {
    Realtime_iso_rec *r = Realtime_iso_table[n].get();
    const Part_rec *p = part_by_number(n);
    if (!r || !p || r->mode == 0 || !r->started) continue;
    // Only range and step are renewed. The current value stays and may now lie outside the range.
    range_and_delta(p, r);
    deaobj(n);
  }
}

void iso_realtime_reset() {
  for (auto &r : Realtime_iso_table) r.reset();
  Realtime_iso_cache.part = -1;
  rebuild_list();
}

float iso_realtime_slider_location(int n) {
  const Realtime_iso_rec *r = record_of(n);
  if (!r) return 0;
  const float span = r->range_max - r->range_min;
  const float t = span != 0 ? (r->value - r->range_min) / span : 0;
  // Inverse of the single-part case in iso_realtime_change_value: in a range of 0 to 10 a value of
  // 7.5 gives 0.5. The clamp covers values outside the range.
  return std::clamp(2 * t - 1, -1.0f, 1.0f);
}

void iso_realtime_change_value(float x) {
  // The manual parts are collected first because their number decides how the slider is read.
  std::vector<Realtime_iso_rec *> manual;
  for (int n : Realtime_iso_list) {
    Realtime_iso_rec *r = record_of(n);
    if (r && r->mode == 1 && r->started) manual.push_back(r);
  }
  for (Realtime_iso_rec *r : manual) {
    if (manual.size() == 1) {
      // One part uses the whole range, so x = 0.5 in 0 to 10 gives 7.5.
      r->value = (x + 1) / 2 * (r->range_max - r->range_min) + r->range_min;
      r->changed = 1;
    } else if (x >= 0) {
      // Several parts move from their own starting values, so x = 0 leaves each at its start. With
      // start 4 in 0 to 10, x = 0.5 gives 7 and x = -0.5 gives 2.
      r->value = r->start_value + x * (r->range_max - r->start_value);
      r->changed = 1;
    } else {
      const float v = r->start_value + x * (r->start_value - r->range_min);
      if (v != r->value) r->changed = 1;
      r->value = v;
    }
  }
  derived_redraw();
}

float get_iso_realtime_value(int n) {
  const Part_rec *p = part_by_number(n);
  // A group has its values in its members, so the first one answers for it.
  if (p && p->group && p->children_count > 0) n = p->children[0];
  const Realtime_iso_rec *r = record_of(n);
  return r ? r->value : 0;
}

int iso_realtime_has_record(int n) { return record_of(n) ? 1 : 0; }

int iso_realtime_from_keyframe(int n, float value) {
  Realtime_iso_rec *r = record_of(n);
  if (Realtime_iso_list.empty() || !r || r->mode != 1 || !r->started) return 0;
  // An equal value leaves the changed flag alone, which spares the server a new computation.
  if (value != r->value) {
    r->changed = 1;
    r->value = value;
  }
  return 1;
}

void update_all_realtime_iso_current() {
  for (int n : Realtime_iso_list) {
    Part_rec *p = part_by_number(n);
    const Realtime_iso_rec *r = record_of(n);
    if (!p || !r) continue;
    const float keep = p->attributes[ISO_SLOT_VALUE];
    // The attribute lends the interactive value to update_iso_value for this one call and is then
    // restored, so the part's permanent iso value does not change.
    p->attributes[ISO_SLOT_VALUE] = r->value;
    update_iso_value(Part_cross[n], 1);
    p->attributes[ISO_SLOT_VALUE] = keep;
  }
}

void increment_realtime_isos() {
  bool moved = false;
  for (int n : Realtime_iso_list) {
    Realtime_iso_rec *r = record_of(n);
    if (!r || (r->mode != 2 && r->mode != 3)) continue;
    float v;
    if (r->mode == 2) {
      v = r->value + r->delta;
      // Auto wraps to the other end instead of keeping the overshoot: in 0 to 10 with delta 0.5,
      // 10 is followed by 0.
      if (r->delta > 0 && v > r->range_max) v = r->range_min;
      if (r->delta < 0 && v < r->range_min) v = r->range_max;
    } else {
      v = r->direction * r->delta + r->value;
      if (r->direction > 0 && v > r->range_max) {
        r->direction = -1;
        // The cycle turns and steps back from the old value, not from the overshoot: at 10 with
        // delta 0.5 the next value is 9.5.
        v = r->value - r->delta;
      } else if (r->direction < 0 && v < r->range_min) {
        r->direction = 1;
        v = r->value + r->delta;
      }
    }
    r->changed = v != r->value;
    r->value = v;
    moved = moved || r->changed;
  }
  if (moved && Iso_realtime_value_refresh) Iso_realtime_value_refresh();
}

// Each call leaves one reply due on the case's channel, which must be read before another
// request's answer is expected there.
void iso_realtime_send_value(int n, float value) {
  const Part_rec *p = part_by_number(n);
  if (!p) return;
  const int ch = Isockt[p->case_index];
  ccsstr(ch, "isofast_c", 9);
  ccsint(ch, n);
  ccsflt(ch, value);
}

void iso_realtime_update_part(int n) {
  Part_rec *p = part_by_number(n);
  const Realtime_iso_rec *r = record_of(n);
  if (!p || !r) return;
  float *a = p->attributes;
  // The viewport slot is a bit mask, with bit Viewport_current telling whether the part shows in
  // that viewport.
  if (our_rint(a[SLOT_VISIBLE]) == 0 ||
      !((our_rint(a[SLOT_VIEWPORT_VIS]) >> Viewport_current) & 1))
    return;
  const int sid = r->colour_scalar_id;
  // Vectors come only for the locations 4 (per node) and 1 (per element).
  const int vid = r->colour_vector_location == 1 || r->colour_vector_location == 4
                      ? r->colour_vector_id
                      : -1;
  // Static because it describes the cached surface: a later viewport that skips the fetch still
  // needs to know which values the buffers hold.
  static Realtime_surface_got got = {0, 0, 0};
  if (Realtime_iso_cache.part != n) {
    // Set before the fetch, so a failed one is cached as an empty surface and not asked for again
    // until the cache is dropped.
    Realtime_iso_cache.part = n;
    int *counts = Realtime_iso_cache.counts;
    counts[0] = counts[1] = counts[2] = 0;
    const int ch = Isockt[p->case_index];
    int k = 0;
    got = {0, 0, 0};
    if (ccsstr(ch, "isofast_l", 9) == 0 && ccsint(ch, n) == 0 && ccsint(ch, sid) == 0 &&
        ccsint(ch, vid) == 0 && ccrinn(ch, 1, counts, 3, &k) == 0 && k == 3) {
      const Realtime_surface_want want = {sid != -1, r->colour_scalar_location == 1 ? 1 : 0,
                                          vid != -1, r->colour_vector_location == 1 ? 1 : 0};
      if (realtime_read_surface(ch, counts, want,
                                "Communication error in iso_realtime_update_part\n", &got) != 0)
        fprintf(stderr, "Communication error in iso_realtime_update_part\n");
    }
    // Triangles only; anything else is not drawn.
    if (!got.geometry || counts[2] != 3 * counts[1]) counts[0] = counts[1] = 0;
  }
  const bool values = (sid != -1 && got.scalars) || (vid != -1 && got.vectors);
  realtime_draw(n, Realtime_iso_cache.counts[0], Realtime_iso_cache.counts[1], 3, -1, -1, values);
}

// Works in three steps: send the changed values, wait for the replies and draw each case as it
// completes, then draw the unchanged parts. The changed flags must last through the wait, since
// they select the parts to draw.
void iso_realtime_redo_all() {
  int outstanding[MAX_CASES] = {0};
  int pending = 0;
  for (int n : Realtime_iso_list) {
    Realtime_iso_rec *r = record_of(n);
    const Part_rec *p = part_by_number(n);
    if (!p || !r || !r->changed) continue;
    flipbook_dynamic_surface_value(Part_cross[n], r->value);
    iso_realtime_send_value(n, r->value);
    if (Realtime_iso_cache.part == n) Realtime_iso_cache.part = -1;
    // One reply is due per value sent; pending is the sum of these counts over the cases.
    outstanding[p->case_index]++;
    pending++;
  }
  const int box = Box_mode;
  if (pending && Box_mode_toggle) Box_mode = 1;
  // The cases answer as they finish; each case's parts are drawn once all
  // its replies are in.  A broken link drops its case for this redraw.
  while (pending > 0) {
    pollfd fds[MAX_CASES];
    int cases[MAX_CASES], nfds = 0;
    for (int c = 0; c < MAX_CASES; c++) {
      if (outstanding[c] == 0) continue;
      const int fd = ccpgfd(Isockt[c]);
      if (fd < 0) {
        fprintf(stderr, "Communication error in iso_realtime_redo_all: case %d\n", c + 1);
        // Taking the case's remaining replies off the total keeps the loop from waiting for them
        // forever.
        pending -= outstanding[c];
        outstanding[c] = 0;
        continue;
      }
      fds[nfds] = {fd, POLLIN, 0};
      cases[nfds++] = c;
    }
    if (nfds == 0) break;
    if (poll(fds, (nfds_t)nfds, 1000) < 0) continue;
    for (int k = 0; k < nfds; k++) {
      if (fds[k].revents == 0) continue;
      const int c = cases[k];
      int unused = 0;
      const int got = ccrint(Isockt[c], 0, &unused);
      // A result of 1 means the reply is not complete yet, so the counts stay and the channel is
      // polled again.
      if (got == 1) continue;
      if (got != 0) {
        fprintf(stderr, "Communication error in iso_realtime_redo_all: case %d\n", c + 1);
        pending -= outstanding[c];
        outstanding[c] = 0;
        continue;
      }
      pending--;
      // Drawing sends a fetch on the same channel, so every value reply of this case must be read
      // first.
      if (--outstanding[c] > 0) continue;
      for (int n : Realtime_iso_list) {
        const Part_rec *p = part_by_number(n);
        const Realtime_iso_rec *r = record_of(n);
        if (p && r && r->changed && p->case_index == c) iso_realtime_update_part(n);
      }
    }
  }
  // Changed parts were dealt with in the wait above and only lose their flag here. In the next
  // viewport they count as unchanged and are drawn without a new computation.
  for (int n : Realtime_iso_list) {
    Realtime_iso_rec *r = record_of(n);
    if (!r) continue;
    if (r->changed)
      r->changed = 0;
    else
      iso_realtime_update_part(n);
  }
  // Box_mode goes back to 0 only if it was 0 on entry.
  if (!box) Box_mode = 0;
}
