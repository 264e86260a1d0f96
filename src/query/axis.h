// Axis ranges and tick placement of the plotters: loose labelling with nice
// numbers (steps of 1, 2 or 5 times a power of ten) on linear axes, powers
// of ten on logarithmic axes, and the ticks of a logarithmic axis by
// decades or, over about one decade, by nice steps.  log_axis_ticks
// remembers the upper end and the step of its last narrow call, so that
// neighbouring intervals of one sub-grid share a step; nothing else keeps
// state.
#pragma once

#define AXIS_MAX_TICKS 100     // entries of the position and value arrays of log_axis_ticks
#define AXIS_MAX_LABELS 10000  // labels a linear axis is asked for, at most

// A nice number near x > 0: rounded (nearest of 1, 2, 5, 10 times a power
// of ten) or not (the next one up).  0 for x not above 0 or not finite.
float nicenum(float x, int rounded);
// scale 0 linear, 1 logarithmic (any other: nothing changes).  On entry
// *count is the number of labels asked for (taken within 2..AXIS_MAX_LABELS); on return
// *gmin and *gmax hold the labelled range and, on a linear axis, *step and
// *count the label step and the number of labels.  A linear range of zero
// width is labelled as min - 1 .. max + 1, one wider than single precision
// holds by its two ends, one with an end that is no number as 0 .. 1; a
// logarithmic one with an end not above 0 as 1 .. 10.
void loose_label(float min, float max, int scale, int *count, float *step, float *gmin,
                 float *gmax);
// Ticks of a logarithmic axis over a..b (both above 0): on entry *n is the
// count asked for, on return the ticks, each with its position (0 at a, 1
// at b, linear in log10) and value; both arrays hold AXIS_MAX_TICKS.  The
// two ends are always among them.
void log_axis_ticks(float a, float b, int *n, float positions[], float values[]);
// Forgets what log_axis_ticks remembers between calls.
void log_axis_ticks_reset();
// For a logarithmic axis (axis 0 X, 1 Y) of plotter i whose stored range
// is not positive: the range of the positive defined values of its
// visible curves, 1..10 when there are none.
void log_axis_data_range(int i, int axis);
