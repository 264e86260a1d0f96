// Redraws held back while command lines pour in: how often the windows are
// still drawn, nesting, and what the end and a flush draw; and the redraws
// that may wait a moment (redraw_soon), drawn by the event loop's timer.
#include <gtest/gtest.h>

#include "base/event_timer.h"
#include "base/hooks.h"

#include <vector>

namespace {

double Now = 0;  // the test's clock, in milliseconds
double now() { return Now; }
double Draw_cost = 0;  // how long a drawing takes on the test's clock
int Draws = 0;
void draw() {
  Draws++;
  Now += Draw_cost;
}
// The event loop's one-shot timers: what is armed, and when it is due.
struct Armed {
  void (*fire)();
  int ms;
  double due;
};
std::vector<Armed> Timers;
int arm(int ms, void (*fire)()) {
  Timers.push_back({fire, ms, Now + ms});
  return 1;
}
// The timers armed so far that are due by the test's clock (all of them
// when every one is wanted) fire, as the event loop calls them.
void fire_timers(bool every_one = true) {
  std::vector<Armed> due, later;
  for (const Armed &t : Timers) (every_one || t.due <= Now ? due : later).push_back(t);
  Timers.swap(later);
  for (const Armed &t : due) t.fire();
}

class RedrawDefer : public testing::Test {
 protected:
  void SetUp() override {
    saved_hooks_ = Hooks;
    saved_clock_ = Redraw_clock_ms;
    saved_timers_ = Event_timer_service;
    Hooks.redraw = draw;
    Redraw_clock_ms = now;
    Event_timer_service = arm;
    Timers.clear();
    Now = 1000;
    Draw_cost = 0;
    // One drawing outside a file so the cost an earlier drawing left behind
    // does not set the interval.
    redraw_all();
    Draws = 0;
  }
  void TearDown() override {
    // A timer a test left armed fires into the test's own drawing.
    fire_timers();
    Redraw_clock_ms = saved_clock_;
    Event_timer_service = saved_timers_;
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
  // n redraw_soon requests, step milliseconds apart; the drawings they made.
  int soon(int n, double step) {
    int before = Draws;
    for (int k = 0; k < n; k++) {
      Now += step;
      redraw_soon();
    }
    return Draws - before;
  }
  Hook_table saved_hooks_;
  double (*saved_clock_)();
  int (*saved_timers_)(int, void (*)());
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

// A run of copies 1 ms apart, each drawing costing 10 ms: the first draws
// at once, the rest are held and drawn by the timer, so that the drawings of
// a growing scene take a fifth of the time, not one per request.
TEST_F(RedrawDefer, SoonRequestsAreDrawnByTheTimerAtTheInterval) {
  Draw_cost = 10;
  Now += 1000;  // the last drawing lies far back: the first request draws
  const unsigned long held = redraw_soon_held();
  EXPECT_EQ(soon(1, 1), 1);
  EXPECT_EQ(soon(30, 1), 0);
  EXPECT_EQ(redraw_soon_held() - held, 30u);
  ASSERT_EQ(Timers.size(), 1u) << "one timer however many requests are held";
  // Armed for the rest of the interval: 50 ms after the drawing ended.
  EXPECT_GE(Timers[0].ms, 48);
  EXPECT_LE(Timers[0].ms, 51);
  Now = Timers[0].due;
  fire_timers();
  EXPECT_EQ(Draws, 2) << "the owed drawing comes when the requests stop";
  fire_timers();
  EXPECT_EQ(Draws, 2);
  // 500 requests 1 ms apart, the event loop firing the timer when due: a
  // drawing every 50 ms of them (the least interval; four times the cost
  // is less).
  for (int k = 0; k < 500; k++) {
    soon(1, 1);
    fire_timers(false);
  }
  fire_timers();
  EXPECT_GE(Draws - 2, 500 / 55);
  EXPECT_LE(Draws - 2, 500 / 45 + 1);
}

// A drawing made meanwhile (a redraw_all, a flush) pays what was owed: the
// timer then draws nothing.  Without an event loop a request draws at once.
TEST_F(RedrawDefer, SoonOwedIsPaidByAnyDrawingAndNeedsAnEventLoop) {
  Now += 1000;
  EXPECT_EQ(soon(3, 1), 1);
  redraw_all();
  EXPECT_EQ(Draws, 2);
  fire_timers();
  EXPECT_EQ(Draws, 2);
  EXPECT_EQ(soon(2, 1), 0);
  redraw_flush();
  EXPECT_EQ(Draws, 3);
  fire_timers();
  EXPECT_EQ(Draws, 3);
  Event_timer_service = nullptr;
  EXPECT_EQ(soon(3, 1), 3);
}

// Within a played file the file's end draws what is owed: no timer.
TEST_F(RedrawDefer, SoonWithinAFileIsDrawnAtItsEnd) {
  redraw_defer_begin();
  EXPECT_EQ(soon(10, 1), 0);
  EXPECT_TRUE(Timers.empty());
  redraw_defer_end();
  EXPECT_EQ(Draws, 1);
}

// Work refreshing the lists: at once while nothing is held; while drawings
// are held it waits, once however often asked, and runs before the owed
// drawing, or when a reader pays it.
std::vector<char> Order;  // 'w' the work ran, 'd' a drawing
void work() { Order.push_back('w'); }
void ordered_draw() { Order.push_back('d'); }

TEST_F(RedrawDefer, WorkWaitsWithTheHeldDrawingAndRunsOnceBeforeIt) {
  Hooks.redraw = ordered_draw;
  Order.clear();
  Now += 1000;
  redraw_soon_work(work);
  redraw_soon();
  EXPECT_EQ(Order, (std::vector<char>{'w', 'd'})) << "nothing held: at once";
  const unsigned long held = redraw_soon_work_held();
  for (int k = 0; k < 5; k++) {
    Now += 1;
    redraw_soon_work(work);
    redraw_soon();
  }
  EXPECT_EQ(Order.size(), 2u);
  EXPECT_EQ(redraw_soon_work_held() - held, 5u);
  fire_timers();
  EXPECT_EQ(Order, (std::vector<char>{'w', 'd', 'w', 'd'}));
  Now += 1;
  redraw_soon_work(work);
  redraw_soon();
  redraw_soon_pay();
  EXPECT_EQ(Order, (std::vector<char>{'w', 'd', 'w', 'd', 'w'})) << "a reader pays it";
  fire_timers();
  EXPECT_EQ(Order, (std::vector<char>{'w', 'd', 'w', 'd', 'w', 'd'}));
}

}  // namespace
