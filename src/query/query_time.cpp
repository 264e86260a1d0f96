// Steps, times and query creation defaults (see query_time.h).
#include "query/query_time.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/timeset.h"
#include "model/time_steps.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model/variables.h"
#include "query/plotter.h"
#include "query/query_create.h"
#include "view/viewer_state.h"


namespace {

// n ascending times, entry k at at[k * stride] (0 entries when at is null).
struct Time_list {
  const float *at;
  int n, stride;
  float operator[](int k) const { return at[(size_t)k * (size_t)stride]; }
};

// Step to time on a list (0 for an empty list).
float list_step_to_time(const Time_list &t, float step) {
  if (t.n < 1 || !t.at) return 0.0f;
  if (!(step > 0.0f)) return t[0];
  if (step >= (float)(t.n - 1)) return t[t.n - 1];
  const int i = (int)step;
  return t[i] + (t[i + 1] - t[i]) * (step - (float)i);
}

// Time to step on the same list: the last entry at or below the time,
// plus the fraction towards the next one.
float list_time_to_step(const Time_list &t, float time) {
  const int n = t.at ? t.n : 0;
  if (n < 1) return 0.0f;
  if (!(time >= t[0])) return 0.0f;
  if (time >= t[n - 1]) return (float)(n - 1);
  int i = 0;
  for (int k = 0; k < n; k++)
    if (t[k] <= time) i = k;
  const float span = t[i + 1] - t[i];
  return span > 0.0f ? (float)i + (time - t[i]) / span : (float)i;
}

// The times of the overall time line.
Time_list time_line() {
  return Time_steps ? Time_list{&Time_steps[0][1], Time_tot_steps, 2} : Time_list{nullptr, 0, 2};
}

const Timeset_rec *timeset_at(int index) {
  return index >= 0 && index < MAX_TIMESETS ? Timesets[index] : nullptr;
}

using List_conversion = float (*)(const Time_list &, float);

// One conversion as step_to_time and time_to_step describe it.
float convert(List_conversion f, int var, float value, int *uses_first, int *uses_second,
              float *on_first, float *on_second) {
  if (uses_first) *uses_first = 0;
  if (uses_second) *uses_second = 0;
  if (var < 0 || !Variables || var >= Var_avail_cnt || Case_num < 0 || Case_num >= MAX_CASES)
    return f(time_line(), value);
  const Variable_rec &v = Variables[var];
  const int flags = v.timeset_flags[Case_num];
  const Timeset_rec *sets[2] = {nullptr, nullptr};
  if (flags == 2 || flags == 6) sets[0] = timeset_at(v.model_timeset[Case_num]);
  if (flags == 4 || flags == 6) sets[1] = timeset_at(v.measured_timeset[Case_num]);
  float got[2] = {0.0f, 0.0f};
  for (int k = 0; k < 2; k++)
    if (sets[k]) got[k] = f(Time_list{sets[k]->times, sets[k]->time_count, 1}, value);
  if (sets[0]) {
    if (uses_first) *uses_first = 1;
    if (on_first) *on_first = got[0];
  }
  if (sets[1]) {
    if (uses_second) *uses_second = 1;
    if (on_second) *on_second = got[1];
  }
  if (sets[0]) return got[0];
  if (sets[1]) return got[1];
  return f(time_line(), value);
}

}  // namespace

float step_to_time(int var, float step, int *uses_first, int *uses_second, float *on_first,
                   float *on_second) {
  return convert(list_step_to_time, var, step, uses_first, uses_second, on_first, on_second);
}

float time_to_step(int var, float time, int *uses_first, int *uses_second, float *on_first,
                   float *on_second) {
  return convert(list_time_to_step, var, time, uses_first, uses_second, on_first, on_second);
}

float step_to_time(int var, float step) {
  return step_to_time(var, step, nullptr, nullptr, nullptr, nullptr);
}

float time_to_step(int var, float time) {
  return time_to_step(var, time, nullptr, nullptr, nullptr, nullptr);
}

