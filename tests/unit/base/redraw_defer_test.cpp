// Redraws held back while command lines pour in: how often the windows are
// still drawn, nesting, and what the end and a flush draw.
#include <gtest/gtest.h>

#include "base/hooks.h"

namespace {

double Now = 0;  // the test's clock, in milliseconds
double now() { return Now; }
double Draw_cost = 0;  // how long a drawing takes on the test's clock
int Draws = 0;
void draw() {
  Draws++;
  Now += Draw_cost;
}

class RedrawDefer : public testing::Test {
 protected:
  void SetUp() override {
    saved_hooks_ = Hooks;
    saved_clock_ = Redraw_clock_ms;
    Hooks.redraw = draw;
    Redraw_clock_ms = now;
    Now = 1000;
    Draw_cost = 0;
    // One drawing outside a file so the cost an earlier drawing left behind
    // does not set the interval.
    redraw_all();
    Draws = 0;
  }
  void TearDown() override {
    Redraw_clock_ms = saved_clock_;
    Hooks = saved_hooks_;
  }
  // n redraw requests, step milliseconds apart; the drawings they made.
  int requests(int n, double step) {
    int before = Draws;
    for (int k = 0; k < n; k++) {
      Now += step;
      redraw_all();
    }
    return Draws - before;
  }
  Hook_table saved_hooks_;
  double (*saved_clock_)();
};

TEST_F(RedrawDefer, OutsideAFileEveryRequestDraws) {
  EXPECT_EQ(requests(5, 1), 5);
}

TEST_F(RedrawDefer, HeldRequestsDrawAtTheMinimumIntervalAndOnceAtTheEnd) {
  redraw_defer_begin();
  // 1 ms apart for 120 ms: drawn at 50 and 100 ms, 20 ms still owed.
  EXPECT_EQ(requests(120, 1), 2);
  redraw_defer_end();
  EXPECT_EQ(Draws, 3);
  // The end drew what was owed; a flush now has nothing to draw.
  redraw_flush();
  EXPECT_EQ(Draws, 3);
}

TEST_F(RedrawDefer, CostlyDrawingsAreSpacedByFourTimesTheirCost) {
  Draw_cost = 30;
  redraw_defer_begin();
  // The first drawing comes after 50 ms, then one every 30 + 120 ms: about
  // a fifth of the time goes to drawing.
  EXPECT_EQ(requests(500, 1), 4);
  redraw_defer_end();
}

TEST_F(RedrawDefer, OnlyTheOutermostEndDrawsAndAFlushDrawsWhatIsOwed) {
  redraw_defer_begin();
  redraw_defer_begin();
  EXPECT_EQ(requests(3, 1), 0);
  redraw_defer_end();
  EXPECT_EQ(Draws, 0);
  redraw_flush();
  EXPECT_EQ(Draws, 1);
  EXPECT_EQ(requests(1, 1), 0);
  redraw_defer_end();
  EXPECT_EQ(Draws, 2);
  redraw_defer_end();  // one end too many changes nothing
  EXPECT_EQ(requests(1, 1), 1);
}

}  // namespace
