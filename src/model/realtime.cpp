#include "model/realtime.h"

int Do_realtime_iso = 0;
int Do_realtime_iso_mode = 0;
int Do_realtime_clips = -1;
int Realtime_traces = 0;

int interactive_creation_running() {
  return !(Do_realtime_iso == 0 && Do_realtime_clips == -1 && Realtime_traces == 0);
}
