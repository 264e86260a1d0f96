// Steps, times and query creation defaults (see query_time.h).
#include "query/query_time.h"

#include <cstdio>
#include <cstring>

#include "model/time_steps.h"


float step_to_time(int, float step) {
  if (Time_tot_steps < 1 || !Time_steps) return 0.0f;
  int last = Time_tot_steps - 1;
  if (step <= 0.0f || last == 0) return Time_steps[0][1];
  if (step >= (float)last) return Time_steps[last][1];
  int e = (int)step;
  float f = step - (float)e;
  return Time_steps[e][1] + f * (Time_steps[e + 1][1] - Time_steps[e][1]);
}

float time_to_step(int, float time) {
  if (Time_tot_steps < 1 || !Time_steps) return 0.0f;
  int last = Time_tot_steps - 1;
  if (last == 0 || time <= Time_steps[0][1]) return 0.0f;
  if (time >= Time_steps[last][1]) return (float)last;
  int e = 0;
  while (e + 1 < last && Time_steps[e + 1][1] <= time) e++;
  return (float)e + (time - Time_steps[e][1]) / (Time_steps[e + 1][1] - Time_steps[e][1]);
}

void query_create_attribute(int query, float attributes[QUERY_CREATE_ATTRIBUTES], char *desc,
                            int mode) {
  if (!attributes) return;
  if (query == -1) {
    if (mode == 0) memcpy(attributes, Query_create_defaults, sizeof Query_create_defaults);
    else if (mode == 1) memcpy(Query_create_defaults, attributes, sizeof Query_create_defaults);
    return;
  }
  const Query_rec *q = query_at(query);
  if (mode != 0 || !q) return;
  memcpy(attributes, q->create_attr, sizeof q->create_attr);
  if (desc) snprintf(desc, QUERY_TEXT, "%s", q->description);
}

void iq_recalc_values() {}
void query_clear_valid_xyz_timechange() {}
