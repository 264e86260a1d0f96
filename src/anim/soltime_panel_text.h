// What the solution time panel shows, computed from the solution time and
// the time line without a display: the texts of its range label and of its
// begin, current, end and increment fields, the slider position of the
// current value, and the values under the slider while it is dragged.
#pragma once

#include <string>

// The three value fields: begin, current, end.
struct Soltime_field_texts {
  std::string beg, cur, end;
};

// "Steps(%d-%d) Simulation(%.4e-%.4e)" of the time line, or the text of no
// time line.
std::string soltime_range_label_text();
// The fields for the given values, by the current show-as and update type.
Soltime_field_texts soltime_field_texts(int begstep, float begtime, float curstep, float curtime,
                                        int endstep, float endtime);
// The increment field's text.
std::string soltime_increment_text();
// The slider value (0..100) of the current solution time.
int soltime_slider_value();
// While the slider is dragged to value (0..100): the step and time under it.
void soltime_slider_pick(int value, float *step, float *time);
