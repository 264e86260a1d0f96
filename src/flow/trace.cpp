// Particle traces (see trace.h).
#include "flow/trace.h"

int Surf_restricted_emitter = 0;

void create_surf_emitter(int) {}

int ribbon_geom(int) { return 0; }
int tube_geom(int) { return 0; }

void make_particle_traces(int, int, float **, float *, int, int *, short *, short *, int) {}

void modify_particle_trace(int) {}

void get_time_min_max(float *min, float *max) { *min = *max = 0.0f; }
void end_realtime_traces() {}

void set_realtime_trace_pos_cursor(const float *) {}
void set_realtime_trace_pos_line(const float *, const float *) {}
void set_realtime_trace_pos_plane(const float *, const float *, const float *, const float *) {}
