// The overall time line and the current time, kept for the life of a
// test and put back at its end: a test that makes a time line, or runs a
// command that builds one (a case removed builds the one step of no time
// sets), leaves the next test the time line it found.  The line a test
// sets has as many entries as its count says: a count raised alone sends
// every reader of the line's last entry past its end.
#pragma once

#include <cstdlib>
#include <vector>

#include "model/time_steps.h"

namespace qtest {

class TimeLine {
 public:
  // Starts with no time line and the current time 0.
  TimeLine() : kept_steps_(Time_steps), kept_count_(Time_tot_steps), kept_time_(Current_time) {
    Time_steps = nullptr;
    Time_tot_steps = 0;
    Current_time = 0.0f;
  }
  TimeLine(const TimeLine &) = delete;
  TimeLine &operator=(const TimeLine &) = delete;
  ~TimeLine() {
    free(Time_steps);
    Time_steps = kept_steps_;
    Time_tot_steps = kept_count_;
    Current_time = kept_time_;
  }
  // Steps 0, 1, .. at the times given; none when times is empty.
  static void set(const std::vector<float> &times) {
    clear();
    if (times.empty()) return;
    Time_steps = static_cast<float(*)[2]>(malloc(sizeof(float[2]) * times.size()));
    for (size_t k = 0; k < times.size(); k++) {
      Time_steps[k][0] = (float)k;
      Time_steps[k][1] = times[k];
    }
    Time_tot_steps = (int)times.size();
  }
  static void clear() {
    free(Time_steps);
    Time_steps = nullptr;
    Time_tot_steps = 0;
  }

 private:
  float (*kept_steps_)[2];
  int kept_count_;
  float kept_time_;
};

}  // namespace qtest
