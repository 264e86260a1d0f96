// Interactive probe settings (see probe.h): nothing to keep until the probe exists.
#include "query/probe.h"

void iq_attributes(float *, int) {}
void iq_get_values() {}

void display_iq_values() {}
void display_query_locations() {}

void update_realtime_query(int, int) {}

int check_realtime_clip_query(int, int *var_id) {
  if (var_id) *var_id = -1;
  return -1;
}
