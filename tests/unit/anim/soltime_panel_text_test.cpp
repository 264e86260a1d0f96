// What the solution time panel shows: the range label, the value and
// increment fields by show-as and update type, the slider position of the
// current value and the values under a dragged slider.
#include <gtest/gtest.h>

#include <vector>

#include "anim/soltime_panel_text.h"
#include "time_fixture.h"

using namespace qtest;

namespace {

class SoltimePanelText : public TimeTest {
 protected:
  // A time line of n steps at the times 0.5 + k.
  void steps(int n) {
    std::vector<float> t;
    for (int k = 0; k < n; k++) t.push_back(0.5f + (float)k);
    add_set(0, 1, TIMESET_MODEL_VARIABLES, t);
    build_line();
  }
  void values(int beg, float cur, int end) {
    float begt = soltime_step_time(beg), curt = 0.5f + cur, endt = soltime_step_time(end);
    soltime_timevals(1, 0, &beg, &begt, &cur, &curt, &end, &endt);
  }
};

TEST_F(SoltimePanelText, RangeLabelOfTheTimeLine) {
  EXPECT_EQ(soltime_range_label_text(), "Steps(0-0) Simulation(0.0-0.0)");
  steps(4);
  EXPECT_EQ(soltime_range_label_text(), "Steps(0-3) Simulation(5.0000e-01-3.5000e+00)");
}

TEST_F(SoltimePanelText, FieldsByShowAsAndUpdateType) {
  steps(11);
  struct {
    int showtype, timtype;
    int beg;
    float cur;
    const char *b, *c, *e, *incr;
  } cases[] = {
      {0, 0, 2, 5.0f, "     2", "     5", "    10", "       1"},
      {0, 0, -1, -1.0f, "NOSTEP", "NOSTEP", "    10", "       1"},
      {0, 1, 2, 5.5f, "     2", "5.500000", "    10", "1.0000e+00"},
      {1, 0, 2, 5.0f, "2.5000e+00", "5.5000e+00", "1.0500e+01", "1.0000e+00"},
  };
  for (auto &k : cases) {
    SCOPED_TRACE(k.c);
    Soltime_showtype = k.showtype;
    Soltime_timtype = k.timtype;
    Soltime_increment = 1.0f;
    Soltime_field_texts t = soltime_field_texts(k.beg, 2.5f, k.cur, 0.5f + k.cur, 10, 10.5f);
    EXPECT_EQ(t.beg, k.b);
    EXPECT_EQ(t.cur, k.c);
    EXPECT_EQ(t.end, k.e);
    EXPECT_EQ(soltime_increment_text(), k.incr);
  }
}

TEST_F(SoltimePanelText, SliderFollowsAndPicksTheCurrentValue) {
  steps(11);
  Soltime_timtype = 0;
  values(0, 3.0f, 10);
  EXPECT_EQ(soltime_slider_value(), 30);
  values(0, 10.0f, 10);
  EXPECT_EQ(soltime_slider_value(), 100);
  // Discrete, range 0..10, dragged to 34: 3.4 steps rounded, step 3, and its time.
  float step = -1, time = -1;
  soltime_slider_pick(34, &step, &time);
  EXPECT_EQ(step, 3.0f);
  EXPECT_EQ(time, 3.5f);
  soltime_slider_pick(100, &step, &time);
  EXPECT_EQ(step, 10.0f);
  // Continuous: the time under the slider and the step it lies in.
  Soltime_timtype = 1;
  values(0, 2.0f, 10);
  EXPECT_EQ(soltime_slider_value(), 20);
  soltime_slider_pick(25, &step, &time);
  EXPECT_FLOAT_EQ(time, 3.0f);
  EXPECT_EQ(step, 2.0f);
  // A range of no length puts the slider at 0.
  values(4, 4.0f, 4);
  EXPECT_EQ(soltime_slider_value(), 0);
}

}  // namespace
