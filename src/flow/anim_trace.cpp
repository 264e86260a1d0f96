// Trace animation settings and the list of animated parts (see
// anim_trace.h).  This module owns both; the dialog and the "anim_traces:"
// commands read and write the settings only through ani_trace_attribute.
#include "flow/anim_trace.h"

#include <cmath>
#include <cstring>

#include "base/defaults.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "view/viewer_state.h"

int Anitrt = 0;
static const Global_defaults Defaults(DEFAULTS_AT_RESET, Anitrt);

int Move_realtime_traces = 0;
int Ani_trace_count = 0;
int Ani_trace_list[ANIM_TRACE_MAX_PARTS];

namespace {

float Settings[ANIM_TRACE_SETTINGS] = {2, 1, 1, -99, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 3, 1, 0, 0};

}  // namespace

void ani_trace_reset_settings(int at_start) {
  const float fresh[ANIM_TRACE_SETTINGS] = {at_start ? 2.0f : 1.0f, 1, 1, -99, 0, 1, 0, 1, 0,
                                            1, 1, 1, 1, 0, 3, 1, 0, 0};
  memcpy(Settings, fresh, sizeof Settings);
}

void update_atraces() {}
void draw_anim_trace() {}

void ani_trace_attribute(float *attributes, int mode) {
  if (!attributes) return;
  if (mode == 0) {
    memcpy(attributes, Settings, sizeof Settings);
    if (attributes[AT_START_TIME] == -99.0f) attributes[AT_START_TIME] = Current_time;
    return;
  }
  if (mode == 1) memcpy(Settings, attributes, sizeof Settings);
}

int init_ani_trace() { return 1; }

void anit_check_trace_modified(int) {}

namespace {

void toggle_one(int n, int on) {
  int at = -1;
  for (int k = 0; k < Ani_trace_count; k++)
    if (Ani_trace_list[k] == n) at = k;
  if (on && at < 0 && Ani_trace_count < ANIM_TRACE_MAX_PARTS) Ani_trace_list[Ani_trace_count++] = n;
  if (!on && at >= 0) {
    memmove(&Ani_trace_list[at], &Ani_trace_list[at + 1],
            sizeof(int) * (size_t)(Ani_trace_count - at - 1));
    Ani_trace_count--;
  }
}

}  // namespace

void set_ani_trace_part_toggle(int n, int on) {
  const Part_rec *p = part_by_number(n);
  if (!p) return;
  if (p->group) {
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i] && parts[i]->parent_group == n) toggle_one(parts[i]->number, on);
  } else {
    toggle_one(n, on);
  }
  // Numbers that name no part any more leave the list.
  int kept = 0;
  for (int k = 0; k < Ani_trace_count; k++)
    if (part_by_number(Ani_trace_list[k])) Ani_trace_list[kept++] = Ani_trace_list[k];
  Ani_trace_count = kept;
  if (Ani_trace_count == 0) {
    Anitrt = 0;
    return;
  }
  if (Anitrt) return;
  const bool unset = Settings[AT_START_TIME] == -99.0f;
  float s[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(s, 0);
  ani_trace_attribute(s, 1);
  Anitrt = 1;
  init_ani_trace();
  if (!unset) return;
  float pt, dt, st, mt, pi, hs;
  default_ani_trace(s, &pt, &dt, &st, &mt, &pi, &hs);
  if (st == -99.0f) {
    Anitrt = 0;
    return;
  }
  s[AT_PARTICLE_TIME] = pt, s[AT_DELTA_TIME] = dt, s[AT_START_TIME] = st;
  s[AT_MAX_TIME] = mt, s[AT_PULSE_INTERVAL] = pi, s[AT_HEAD_SCALE] = hs;
  ani_trace_attribute(s, 1);
  init_ani_trace();
}

int default_ani_trace(const float *, float *particle_time, float *delta_time, float *start_time,
                      float *max_time, float *pulse_interval, float *head_scale) {
  float at[3], from[3], m[16], distance = 0, angle = 0;
  view_param(at, from, m, &distance, 0);
  perspective_angle(&angle, 0);
  const float a = std::tan(angle * 0.017453292f) * distance;
  *head_scale = 2 * a / 25;
  *start_time = -99;
  if (Ani_trace_count == 0) return 0;
  bool any = false;
  float lo = 0, hi = 0;
  for (int k = 0; k < Ani_trace_count; k++) {
    const Part_rec *p = part_by_number(Ani_trace_list[k]);
    if (!p || !p->point_times) continue;
    for (int n = 1; n <= p->node_count; n++) {
      const float t = p->point_times[n];
      if (!any || t < lo) lo = t;
      if (!any || t > hi) hi = t;
      any = true;
    }
  }
  if (!any) return 1;
  *start_time = lo;
  *max_time = hi;
  *particle_time = (hi - lo) / 30;
  *delta_time = *particle_time * 0.25f;
  *pulse_interval = hi / 5;
  return 1;
}
