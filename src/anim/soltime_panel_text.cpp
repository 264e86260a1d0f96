// Texts and slider positions of the solution time panel (see soltime_panel_text.h).
#include "anim/soltime_panel_text.h"

#include <cmath>
#include <cstdio>

#include "model/solution_time.h"
#include "model/time_steps.h"
#include "query/query_time.h"

namespace {

// Turns the solution time and time line globals into panel texts, and converts between the current
// value and a slider position of 0 to 100. Soltime_showtype chooses between steps and simulation
// times in the fields, while Soltime_timtype decides whether the slider moves over whole steps (0)
// or continuous time (1). Nothing is stored here, so each result reflects the globals at the
// moment of the call.
std::string format(const char *fmt, double v) {
  char text[64];
  snprintf(text, sizeof text, fmt, v);
  return text;
}
std::string format_int(const char *fmt, int v) {
  char text[64];
  snprintf(text, sizeof text, fmt, v);
  return text;
}
std::string step_text(int step) { return step == -1 ? "NOSTEP" : format_int("%6d", step); }

}  // namespace

std::string soltime_range_label_text() {
  if (Time_tot_steps < 1 || !Time_steps) return "Steps(0-0) Simulation(0.0-0.0)";
  const int last = Time_tot_steps - 1;
  char text[160];
  snprintf(text, sizeof text, "Steps(%d-%d) Simulation(%.4e-%.4e)", (int)Time_steps[0][0],
           (int)Time_steps[last][0], Time_steps[0][1], Time_steps[last][1]);
  return text;
}

Soltime_field_texts soltime_field_texts(int begstep, float begtime, float curstep, float curtime,
                                        int endstep, float endtime) {
  Soltime_field_texts t;
  if (Soltime_showtype == 1) {
    t.beg = format("%.4e", begtime);
    t.cur = format("%.4e", curtime);
    t.end = format("%.4e", endtime);
    return t;
  }
  t.beg = step_text(begstep);
  t.end = step_text(endstep);
  // With update type 1 the current step can lie between two steps, so it is shown with its
  // fraction; otherwise it is cut to a whole number.
  if (Soltime_timtype == 1) t.cur = format("%f", curstep);
  else t.cur = curstep == -1.0f ? "NOSTEP" : format_int("%6d", (int)curstep);
  return t;
}

std::string soltime_increment_text() {
  if (Soltime_showtype == 0 && Soltime_timtype == 0)
    return format_int("%8d", (int)Soltime_increment);
  return format("%.4e", Soltime_increment);
}

int soltime_slider_value() {
  double fraction;
  if (Soltime_timtype == 1) {
    const double span = (double)Soltime_endsimt - Soltime_begsimt;
    fraction = span > 0.0 ? (Soltime_cursimt - Soltime_begsimt) / span : 0.0;
  } else {
    const int cur = (int)Soltime_curstep;
    const int span = Soltime_endstep - Soltime_begstep;
    // Tested before the division: when begin and end are the same step the span is 0, and standing
    // on that step gives 100.
    if (Soltime_endstep == cur) fraction = 1.0;
    else fraction = span != 0 ? (double)(cur - Soltime_begstep) / span : 0.0;
  }
  const int v = (int)(fraction * 100.0);
  return v < 0 ? 0 : v > 100 ? 100 : v;
}

void soltime_slider_pick(int value, float *step, float *time) {
  const double f = value / 100.0;
  if (Soltime_timtype == 0) {
    // Steps 0 to 10 with the slider at 25 give lround(2.5) = 3, because lround rounds halves away
    // from zero.
    int s = Soltime_begstep + (int)std::lround((Soltime_endstep - Soltime_begstep) * f);
    if (s < Soltime_begstep) s = Soltime_begstep;
    if (s > Soltime_endstep) s = Soltime_endstep;
    *step = (float)s;
    *time = soltime_step_time(s);
    return;
  }
  *time = (float)(Soltime_begsimt + ((double)Soltime_endsimt - Soltime_begsimt) * f);
  *step = (float)(int)time_to_step(-1, *time);
}
