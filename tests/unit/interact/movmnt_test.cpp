// The interaction loop without a display: a scripted window system hands the
// loop pointer states and events in order (each pointer read takes the next
// state, the last one stays), and the lines the loop records, the view it
// leaves and its refusals are checked.  A run ends when the script is
// used up (the pointer leaves the window).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "flow/anim_trace.h"
#include "harness.h"
#include "interact/movmnt.h"
#include "model/anim_state.h"
#include "record_capture.h"
#include "render/animation_clock.h"
#include "render/display.h"
#include "render/redraw.h"
#include "test_frame.h"
#include "view/view_matrix.h"
#include "view/viewer_state.h"
#include "view/viewport_select.h"
#include "view/viewports.h"
#include "../view/viewport_test_screen.h"
#include "base/real_text.h"

namespace {

// One step of the script: buttons and pointer (y from the bottom of the
// 400 x 300 window), and an event that becomes pending once the step has
// been read and stays pending until the loop takes it.
struct Step {
  int b1, b2, b3, x, y;
  Movmnt_event ev;
};

struct Script {
  std::vector<Step> steps;
  size_t pos = 0;     // steps read so far
  size_t events = 0;  // steps whose event was taken or had none
  int control = 0;
} S;

int fake_pointer(int *b1, int *b2, int *b3, int *x, int *y) {
  const Step &s = S.steps[S.pos < S.steps.size() ? S.pos : S.steps.size() - 1];
  *b1 = s.b1, *b2 = s.b2, *b3 = s.b3, *x = s.x, *y = s.y;
  if (S.pos < S.steps.size()) S.pos++;
  return 1;
}

int fake_peek(Movmnt_event *ev) {
  while (S.events < S.pos && S.steps[S.events].ev.kind == MOVMNT_EV_NONE) S.events++;
  if (S.events < S.pos) {
    *ev = S.steps[S.events].ev;
    return 1;
  }
  if (S.pos < S.steps.size()) return 0;
  *ev = Movmnt_event();
  ev->kind = MOVMNT_EV_END;
  return 1;
}

void fake_take(int) {
  if (S.events < S.pos) S.events++;
}
int fake_next_key(int *, int *) { return 0; }
void fake_drain(int) {}

// Steps held for n pointer reads each.
void hold(int n, int b1, int x, int y, Movmnt_event ev = Movmnt_event()) {
  for (int i = 0; i < n; i++) S.steps.push_back({b1, 0, 0, x, y, i == 0 ? ev : Movmnt_event()});
}

Movmnt_event key_press(int code) {
  Movmnt_event e;
  e.kind = MOVMNT_EV_KEY;
  e.key_kind = 2;
  e.code = code;
  return e;
}

// A drag from (x0, y0) to (x1, y1) with the left button (the pointer rests
// before and after, each position seen by several reads).
void drag_script(int x0, int y0, int x1, int y1) {
  hold(4, 0, x0, y0);
  hold(4, 1, x0, y0);
  hold(4, 1, x1, y1);
  hold(4, 0, x1, y1);
}

class Movmnt : public testing::Test {
 protected:
  void SetUp() override {
    vptest::fresh_transforms();
    viewport_all_resize();
    S = Script();
    Movmnt_windep = Movmnt_windep_rec();
    Movmnt_windep.pointer = fake_pointer;
    Movmnt_windep.peek = fake_peek;
    Movmnt_windep.take = fake_take;
    Movmnt_windep.next_key = fake_next_key;
    Movmnt_windep.drain = fake_drain;
    Movmnt_windep.cntrlkey_down = &S.control;
    Current_mode = 1;
    Spin_on = 0;
  }
  void TearDown() override {
    Movmnt_windep = Movmnt_windep_rec();
    Keyframe_protect = 0;
    Context_restore = 0;
    Vewglb = 0;
    What_trans = 0;
    screen_install(nullptr);
  }
  // Runs the loop with the action and target; the lines it recorded.
  std::string run(int action, int target) {
    Vewglb = action;
    What_trans = target;
    int r = -1;
    std::string lines = qtest::recorded_lines([&] { r = movmnt(&Vewglb, target); });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(Interaction_nesting, 0);
    return lines;
  }
};

struct Ctm {
  float m[16];
};
Ctm ctm() {
  Ctm c;
  current_ctm(c.m, 0);
  return c;
}

void expect_same_ctm(const Ctm &a, const Ctm &b) {
  for (int i = 0; i < 16; i++) EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << i;
}

TEST_F(Movmnt, FullHeightUpwardDragRotatesMinus180AndReplaysToTheSameView) {
  drag_script(200, 0, 200, 299);
  const std::string rec = run(0, 0);
  EXPECT_EQ(rec, "view_transf: rotate -180.000000 0.000000 0.000000\nview_transf: function global\n");
  const Ctm dragged = ctm();
  // The recorded lines from the press view give the same transformation.
  vptest::fresh_transforms();
  for (size_t a = 0, b; (b = rec.find('\n', a)) != std::string::npos; a = b + 1)
    ASSERT_GE(vptest::run(rec.substr(a, b - a)), 0) << rec.substr(a, b - a);
  expect_same_ctm(ctm(), dragged);
}

TEST_F(Movmnt, DragsRecordTheirLines) {
  struct Case {
    const char *name;
    int action, target, control;
    std::vector<int> path;  // press x, y, then the positions the drag passes
    const char *lines;
  } cases[] = {
      {"click without motion", 0, 0, 0, {100, 100, 100, 100}, ""},
      {"translate half the width", 1, 0, 0, {0, 150, 200, 150},
       nullptr},  // checked below against the view rectangle
      {"zoom back to the press point", 4, 0, 0, {100, 100, 200, 200, 100, 100},
       "view_transf: zoom 1.000000\nview_transf: function global\n"},
      {"rotate with the cursor target", 0, 2, 0, {200, 0, 200, 299},
       "view_transf: function global\nview_transf: rotate -180.000000 0.000000 0.000000\n"
       "view_transf: function cursor\n"},
      {"rotate with Control turns about the screen normal", 0, 0, 1, {0, 0, 399, 0},
       "view_transf: rotate 0.000000 0.000000 180.000000\nview_transf: function global\n"},
  };
  for (const Case &c : cases) {
    SetUp();
    S.control = c.control;
    hold(4, 0, c.path[0], c.path[1]);
    for (size_t i = 0; i + 1 < c.path.size(); i += 2) hold(4, 1, c.path[i], c.path[i + 1]);
    hold(4, 0, c.path[c.path.size() - 2], c.path.back());
    const std::string rec = run(c.action, c.target);
    if (c.lines) {
      EXPECT_EQ(rec, c.lines) << c.name;
    } else {
      float at[3], from[3], view[16], d;
      view_param(at, from, view, &d, 0);
      EXPECT_EQ(rec.rfind("view_transf: translate ", 0), 0u) << c.name << ": " << rec;
      float tx = 0, ty = 1, tz = 1;
      ASSERT_EQ(sscanf(rec.c_str(), "view_transf: translate %f %f %f", &tx, &ty, &tz), 3);
      // Half the window's width moves by half the view rectangle's width:
      // under the perspective 2 d tan(14 degrees) high at the look-at
      // point, and as wide as the window's shape makes it.
      int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
      grasal(&x0, &x1, &y0, &y1, 0, 0);
      const float shape = (float)(x1 - x0 + 1) / (float)(y1 - y0 + 1);
      EXPECT_NEAR(tx, (200.0f / 399.0f) * 2.0f * tanf(0.244346095f) * d * shape, 1e-3f) << c.name;
      EXPECT_EQ(ty, 0.0f);
      EXPECT_EQ(tz, 0.0f);
    }
    TearDown();
  }
}

TEST_F(Movmnt, FunctionKeysTurnByFortyFiveDegreesOnlyWhileRotating) {
  struct Case {
    int action, control, key;
    const char *lines;
  } cases[] = {
      {1, 0, 7001, ""},
      {0, 0, 7001, "view_transf: rotate 45.000000 0.000000 0.000000\nview_transf: function global\n"},
      {0, 1, 7002, "view_transf: rotate 0.000000 -45.000000 0.000000\nview_transf: function global\n"},
  };
  for (const Case &c : cases) {
    SetUp();
    S.control = c.control;
    hold(3, 0, 50, 50, key_press(c.key));
    hold(3, 0, 50, 50);
    EXPECT_EQ(run(c.action, 0), c.lines) << c.key << " action " << c.action;
    TearDown();
  }
}

TEST_F(Movmnt, BandZoomRecordsTheNewViewerAndSwitchesToZoom) {
  Floating_z_planes = 0;  // the front plane stays where the band put it
  drag_script(100, 100, 300, 200);
  const std::string rec = run(5, 0);
  float at[3], from[3], view[16], d, front, back;
  view_param(at, from, view, &d, 0);
  zclipp_locat(&front, &back, 0);
  // Each value as it reads back.
  auto f = [](float v) { return std::string(real_text(v, "%f").c); };
  const std::string zclip = std::string("view_transf: zclip_front ") + real_text(front, "%e").c;
  EXPECT_EQ(rec, zclip + "\nview_transf: look_from " + f(from[0]) + " " + f(from[1]) + " " +
                     f(from[2]) + "\nview_transf: look_at " + f(at[0]) + " " + f(at[1]) + " " +
                     f(at[2]) + "\n" + zclip +
                     "\nview_transf: function global\nview_transf: action zoom\n");
  EXPECT_EQ(Vewglb, 4);
  EXPECT_EQ(Person, 1) << "perspective is back after the band";
}

// A pointer resting in the window draws no frame of its own: what moves by
// itself (animated traces) has the animation clock, whose ticks the loop's
// wait serves.  While traces animate the loop waits no longer than the
// clock's interval; otherwise it waits its idle time.
int Frames = 0;
void count_frame() { Frames++; }
int Longest_wait = 0;
int longest_wait(int ms, int) {
  if (ms > Longest_wait) Longest_wait = ms;
  return 0;
}

TEST_F(Movmnt, ARestingPointerLeavesTheFramesToTheAnimationClock) {
  const int kept_on = Anitrt, kept_count = Ani_trace_count;
  Redraw_calls frames{};
  frames.swapbuffers = count_frame;
  redraw_calls(&frames);
  animation_clock_add(ani_traces_moving);
  Movmnt_windep.wait = longest_wait;
  Anitrt = 1;
  for (int animated : {0, 1}) {
    SCOPED_TRACE(animated);
    S = Script();
    hold(20, 0, 200, 150);
    Ani_trace_count = animated;
    Ani_trace_list[0] = 999;  // no such part: nothing to draw, but it is animated
    Frames = 0;
    Longest_wait = 0;
    run(0, 0);
    EXPECT_EQ(Frames, 0);
    EXPECT_EQ(Longest_wait, animated ? ANIMATION_CLOCK_MS : MOVMNT_IDLE_WAIT_MS);
  }
  redraw_calls(nullptr);
  Anitrt = kept_on;
  Ani_trace_count = kept_count;
}

TEST_F(Movmnt, EntryIsRefusedDuringKeyframingContextRestoreAndANestedRun) {
  drag_script(200, 0, 200, 299);
  const Ctm before = ctm();
  for (int which = 0; which < 3; which++) {
    Keyframe_protect = which == 0;
    Context_restore = which == 1;
    Interaction_nesting = which == 2 ? 1 : 0;
    EXPECT_EQ(movmnt(&Vewglb, 0), 0) << which;
    EXPECT_EQ(Interaction_nesting, which == 2 ? 1 : 0);
  }
  Interaction_nesting = 0;
  EXPECT_EQ(S.pos, 0u) << "no pointer was read";
  expect_same_ctm(ctm(), before);
}

TEST_F(Movmnt, SpinOutlivesTheRunAndLeavingRecordsOneSpinLine) {
  hold(2, 0, 50, 50, key_press(7004));  // F4: spin on, at rate 0
  hold(3, 0, 50, 50);
  drag_script(200, 0, 200, 299);
  const std::string rec = run(0, 0);
  EXPECT_EQ(Spin_on, 1);
  // The drag's rotation per redraw cycle became the rate; no rotate line.
  EXPECT_EQ(rec.find("view_transf: rotate"), std::string::npos) << rec;
  int n = -1;
  float r[3];
  ASSERT_EQ(sscanf(rec.c_str(), "view_transf: spin %d %f %f %f", &n, &r[0], &r[1], &r[2]), 4) << rec;
  EXPECT_GT(n, 0);
  EXPECT_LT(r[0], 0.0f);
  EXPECT_EQ(r[0], Spin_rate[0]);
  EXPECT_EQ(rec.find('\n'), rec.size() - 1) << "one line: " << rec;
  Spin_on = 0;
}

TEST_F(Movmnt, MiddleButtonFoldsOntoTheLeftUnlessItsRoleIsNothing) {
  for (int role : {1, 12}) {
    SetUp();
    Middle_Mouse_Setting = role;
    hold(4, 0, 0, 150);
    for (int i = 0; i < 4; i++) S.steps.push_back({0, 1, 0, 0, 150, Movmnt_event()});
    for (int i = 0; i < 4; i++) S.steps.push_back({0, 1, 0, 200, 150, Movmnt_event()});
    hold(4, 0, 200, 150);
    const std::string rec = run(0, 0);
    if (role == 1)
      EXPECT_EQ(rec.rfind("view_transf: translate ", 0), 0u) << rec;
    else
      EXPECT_EQ(rec, "") << "a middle press with role 12 does nothing";
    TearDown();
  }
  Middle_Mouse_Setting = 1;
}

}  // namespace

namespace {

TEST_F(Movmnt, ALinkedViewportFollowsTheDragAndRecordsItsOwnLine) {
  ASSERT_EQ(standard_viewport_layout(1), 1);
  viewport_all_resize();
  int count = 2, both[MAX_VIEWPORTS] = {0, 1};
  current_selected_viewports(&count, both, 1);
  set_unset_viewport_locks(1);
  ASSERT_EQ(Viewport_link_count, 2);
  Viewport_current = 1;
  const Ctm other_before = ctm();
  Viewport_current = 0;
  const Viewport_rec &vp = Viewports[0];
  const int y = (vp.y0 + vp.y1) / 2;
  drag_script(vp.x0 + 5, y, vp.x0 + (vp.x1 - vp.x0) / 2, y);
  const std::string rec = run(1, 0);
  float tx = 0, ty = 0, tz = 0;
  const size_t at = rec.find("view_transf: translate ");
  ASSERT_NE(at, std::string::npos) << rec;
  ASSERT_EQ(sscanf(rec.c_str() + at, "view_transf: translate %f %f %f", &tx, &ty, &tz), 3);
  const std::string line = std::string("view_transf: translate ") + real_text(tx, "%f").c + " " +
                           real_text(ty, "%f").c + " " + real_text(tz, "%f").c;
  const std::string block = line +
                            "\nviewport: select_begin\n1\nviewport: select_end\n" + line +
                            "\nviewport: select_begin\n0\nviewport: select_end\n"
                            "view_transf: function global\n";
  EXPECT_NE(rec.find(block), std::string::npos) << rec;
  EXPECT_GT(tx, 0.0f);
  // The linked viewport moved by the same amount.
  Viewport_current = 1;
  const Ctm other_after = ctm();
  Viewport_current = 0;
  const Ctm mine = ctm();
  EXPECT_NEAR(other_after.m[12] - other_before.m[12], mine.m[12], 1e-4f);
  set_unset_viewport_locks(0);
}

}  // namespace

namespace {

TEST_F(Movmnt, ALocalRotateOfSelectedFramesRecordsEachFrameAndTheSelection) {
  qtest::ensure_frame_zero();
  const float o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  qtest::Test_frame f3(3, o, x, y), f12(12, o, x, y);
  int count = 2, list[2] = {3, 12};
  current_selected_frames(&count, list, 1);
  Current_mode = 2;
  drag_script(200, 0, 200, 150);
  std::string rec = run(0, 1);
  Current_mode = 1;
  EXPECT_NE(f3.rec().rotation[0][5], 1.0f) << "frame 3 turned about its x axis";
  EXPECT_EQ(Ctm_part[0]->rotation[0][5], 1.0f) << "an unselected frame stays";
  // The amounts differ by frame only through their axes: mask the numbers.
  for (size_t at = 0; (at = rec.find("rotate ", at)) != std::string::npos;) {
    const size_t end = rec.find('\n', at);
    rec.replace(at + 7, end - at - 7, "#");
    at += 8;
  }
  EXPECT_EQ(rec,
            "frame: select_begin\n 3\nframe: select_end\nview_transf: rotate #\n"
            "frame: select_begin\n 12\nframe: select_end\nview_transf: rotate #\n"
            "frame: select_begin\n 3 12\nframe: select_end\nview_transf: function local\n");
}

}  // namespace
