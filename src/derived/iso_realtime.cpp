// Interactive isosurface state (see iso_realtime.h).  Records are kept by
// part number; Do_realtime_iso counts the parts whose mode is not off and
// Do_realtime_iso_mode is above 1 while one of them is automatic.
#include "derived/iso_realtime.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "derived/derived_road.h"
#include "derived/iso.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "variables/var_table.h"

void (*Iso_realtime_value_refresh)() = nullptr;

namespace {

std::unordered_map<int, Realtime_iso_rec> Records;

// The variable's range for the part's component; for a selector of several
// components, 0 and twice the iso value.
void variable_range(const Part_rec *p, float *lo, float *hi) {
  const float *a = p->attributes;
  int chosen = 0, which = 0;
  for (int k = 0; k < 3; k++)
    if (a[ISO_SLOT_COMPONENT + k] != 0) chosen++, which = k + 1;
  *lo = 0;
  *hi = 0;
  if (chosen > 1) {
    *hi = 2 * a[ISO_SLOT_VALUE];
    return;
  }
  const int row = Variables ? variable_id_to_list(our_rint(a[ISO_SLOT_VARIABLE])) : -1;
  float mn[4] = {0, 0, 0, 0}, mx[4] = {0, 0, 0, 0};
  if (row < 0 || variable_minmax(row, mn, mx) < 0) return;
  const int c = Variables[row].type == 1 ? which : 0;
  *lo = mn[c];
  *hi = mx[c];
}

void count_running() {
  Do_realtime_iso = 0;
  Do_realtime_iso_mode = 0;
  for (const auto &r : Records)
    if (r.second.mode != 0 && part_by_number(r.first)) {
      Do_realtime_iso++;
      Do_realtime_iso_mode = std::max(Do_realtime_iso_mode, r.second.mode);
    }
}

bool is_isosurface(const Part_rec *p) {
  return p && p->type == PART_ISOSURFACE && our_rint(p->attributes[ISO_SLOT_TYPE]) == 0;
}

}  // namespace

Realtime_iso_rec *iso_realtime_record(int n) {
  const Part_rec *p = part_by_number(n);
  if (!p || (p->type != PART_ISOSURFACE && p->type != PART_ISOVOLUME)) return nullptr;
  auto it = Records.find(n);
  if (it != Records.end()) return &it->second;
  Realtime_iso_rec r{};
  variable_range(p, &r.min, &r.max);
  r.value = r.start = p->attributes[ISO_SLOT_VALUE];
  r.direction = 1;
  r.delta = (r.max - r.min) / 20;
  return &Records.emplace(n, r).first->second;
}

int iso_realtime_attributes(const int *numbers, int count, int *mode, float *min, float *max,
                            float *delta, int which, int set) {
  std::vector<int> list;
  for (int n : derived_expand(count, numbers))
    if (n != -1 && n != -2 && iso_realtime_record(n)) list.push_back(n);
  if (!set) {
    if (list.empty()) return -1;
    const float var = part_by_number(list[0])->attributes[ISO_SLOT_VARIABLE];
    const Realtime_iso_rec &first = *iso_realtime_record(list[0]);
    *mode = first.mode;
    *min = first.min;
    *max = first.max;
    *delta = first.delta;
    for (int n : list) {
      if (part_by_number(n)->attributes[ISO_SLOT_VARIABLE] != var) return -1;
      const Realtime_iso_rec &r = *iso_realtime_record(n);
      if (r.mode != *mode) *mode = -1;
      *min = std::min(*min, r.min);
      *max = std::max(*max, r.max);
    }
    return 1;
  }
  int result = 1;
  for (int n : list) {
    if (!is_isosurface(part_by_number(n))) continue;
    Realtime_iso_rec &r = *iso_realtime_record(n);
    if (which == 0 || which == 1) {
      r.mode = *mode;
      if (r.mode != 0 && Do_realtime_clips != -1) {
        r.mode = 0;
        result = -2;
      }
      r.active = r.mode != 0;
      if (!r.active) r.changed = 0;
    }
    if (which == 0 || which == 2 || which == 3) r.min = *min;
    if (which == 0 || which == 2 || which == 4) r.max = *max;
    if (which == 0 || which == 5) r.delta = *delta;
  }
  count_running();
  return result;
}

float iso_realtime_slider_location(int n) {
  auto it = Records.find(n);
  if (it == Records.end() || it->second.max == it->second.min) return 0;
  const Realtime_iso_rec &r = it->second;
  return std::clamp(2 * (r.value - r.min) / (r.max - r.min) - 1, -1.0f, 1.0f);
}

void iso_realtime_change_value(float fraction) {
  std::vector<Realtime_iso_rec *> manual;
  for (auto &r : Records)
    if (r.second.active && r.second.mode == 1) manual.push_back(&r.second);
  for (Realtime_iso_rec *r : manual) {
    if (manual.size() == 1)
      r->value = r->min + (fraction + 1) / 2 * (r->max - r->min);
    else
      r->value = fraction >= 0 ? r->start + fraction * (r->max - r->start)
                               : r->start + fraction * (r->start - r->min);
    r->changed = 1;
  }
  if (!manual.empty()) derived_redraw();
}

float get_iso_realtime_value(int n) {
  const Part_rec *p = part_by_number(n);
  if (p && p->group && p->children_count > 0) n = p->children[0];
  auto it = Records.find(n);
  return it == Records.end() ? 0 : it->second.value;
}

void start_all_manual_iso_realtime(int count, const int *numbers) {
  end_all_manual_iso_realtime();
  for (int n : derived_expand(count, numbers)) {
    auto it = Records.find(n);
    if (it == Records.end() || it->second.mode != 1) continue;
    it->second.active = 1;
    it->second.start = it->second.value;
  }
  count_running();
}

void end_all_manual_iso_realtime() {
  for (auto &r : Records)
    if (r.second.mode == 1) r.second.active = 0;
}

void end_iso_realtime(int n) {
  auto it = Records.find(n);
  if (it != Records.end()) it->second.active = 0;
}

void end_all_iso_realtime() {
  for (auto &r : Records) r.second.active = 0;
}

void init_realtime_isos_after_tchange() {
  for (auto &r : Records) {
    const Part_rec *p = part_by_number(r.first);
    if (!p || r.second.mode == 0) continue;
    variable_range(p, &r.second.min, &r.second.max);
    r.second.delta = (r.second.max - r.second.min) / 20;
  }
}

void iso_realtime_reset() {
  Records.clear();
  count_running();
}

void increment_realtime_isos() {
  bool moved = false;
  for (auto &e : Records) {
    Realtime_iso_rec &r = e.second;
    if (!r.active || r.mode < 2 || r.max <= r.min) continue;
    if (r.mode == 2) {
      r.value += r.delta;
      if (r.value > r.max) r.value = r.min;
      if (r.value < r.min) r.value = r.max;
    } else {
      r.value += r.direction * r.delta;
      if (r.value >= r.max || r.value <= r.min) {
        r.value = std::clamp(r.value, r.min, r.max);
        r.direction = -r.direction;
      }
    }
    r.changed = 1;
    moved = true;
  }
  if (moved && Iso_realtime_value_refresh) Iso_realtime_value_refresh();
}

// The interactive surfaces of the changed values have no server request
// yet: nothing to draw.
void iso_realtime_redo_all() {
  for (auto &r : Records) r.second.changed = 0;
}
