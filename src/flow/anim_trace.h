// Particle-trace animation settings.
#pragma once

extern int Anitrt;  // 1 = animated particle traces on
extern int Move_realtime_traces;  // 1 = realtime traces follow a moving tool

// The animated traces arrive with the trace subsystem: these advance and
// draw nothing.  realtime_particle_traces is in trace_realtime.h.
void update_atraces();
void draw_anim_trace();
void realtime_particle_traces();

// Mode 0 reads the animated-trace settings (slot 0 the line width); until
// traces arrive they are the defaults, line width 1.
void ani_trace_attribute(float *attributes, int mode);

// Restarts the trace animation after it was switched on; 1 (no traces to
// animate yet).
int init_ani_trace();

// Restarts the trace animation after trace part number n changed; none is
// animated yet: nothing.
void anit_check_trace_modified(int n);
// Puts trace part number n on (on 1) or off the list of animated traces;
// the animation is not built yet: nothing.
void set_ani_trace_part_toggle(int n, int on);
