#include "model/realtime.h"

int Do_realtime_iso = 0;
int Do_realtime_clips = -1;
int Realtime_traces = 0;
