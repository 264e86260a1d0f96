// Interactive probe settings (see probe.h): nothing to keep until the probe exists.
#include "query/probe.h"

#include "model/time_steps.h"

void iq_attributes(float *, int) {}

void display_iq_values() {}
void display_query_locations() {}

void update_realtime_query(int, int) {}

float time_to_step(int, float time) {
  if (!Time_steps || Time_tot_steps <= 0) return 0.0f;
  if (time <= Time_steps[0][1]) return Time_steps[0][0];
  for (int i = 1; i < Time_tot_steps; i++) {
    const float t0 = Time_steps[i - 1][1], t1 = Time_steps[i][1];
    if (time > t1) continue;
    const float s0 = Time_steps[i - 1][0], s1 = Time_steps[i][0];
    return t1 > t0 ? s0 + (time - t0) / (t1 - t0) * (s1 - s0) : s1;
  }
  return Time_steps[Time_tot_steps - 1][0];
}
