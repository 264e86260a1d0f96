// The middle button given the transformation action in the Mouse/Keys
// dialog, as a person does it, then pressed in place of the left one in the
// loops that poll the pointer, in the client's main window built in process
// over the two shaded blocks read by the real stand-in server, driven by
// the real pointer (XTest): a trace rake and a trace point picked on a
// block's top make their trace part and record it, a distance query's
// surface line dragged across the blocks picks their tops, and in the
// viewport-editing mode (whose pointer the annotation and plotter modes and
// the background editor read alike) a viewport's edge dragged widens it.
#include <gtest/gtest.h>

#include <Xm/PushB.h>

#include <Xm/RowColumn.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/command_dlog.h"
#include "flow/emitters.h"
#include "flow/surf_emitter.h"
#include "flow/trace.h"
#include "inproc_main_window.h"
#include "journey.h"
#include "kept_value.h"
#include "loop_pointer_reads.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "query/query.h"
#include "query/query_create.h"
#include "query/surface_line.h"
#include "query_settings.h"
#include "record_capture.h"
#include "render/display.h"
#include "render/redraw.h"
#include "interact/movmnt.h"
#include "state/ui/mousekey_dialog.h"
#include "trace_settings.h"
#include "ui/interf_init.h"
#include "ui/screen_query.h"
#include "ui/window_codes.h"
#include "variables/var_time.h"
#include "variables/variables.h"
#include "model/viewports.h"
#include "view/viewport_move.h"
#include "view/viewports.h"
#include "xtest_pointer.h"
#include "xt_shell.h"

namespace {

using qtest::JourneyTest;

class TransfActionButton : public qtest::ModelResultsTest {
 protected:
  TransfActionButton() { data_file_ = "/vtk/two_blocks.vtk"; }
  void SetUp() override {
    qtest::ModelResultsTest::SetUp();
    if (HasFatalFailure()) return;
    left_ = Left_Mouse_Setting, middle_ = Middle_Mouse_Setting, right_ = Right_Mouse_Setting;
    Emitter_entity_counter = Emitter_detail_entity_counter = 1;
    query_list_reset();
    ASSERT_NE(get_time_steps(1), -1);
    list_ = shade_all_parts();
    float lo[3], hi[3];
    qtest::view_around_model(lo, hi);
    display_all();
    qtest::xdotool({"mousemove", "0", "0"});

    // Prefs > Graphics Window > Mouse/Keys...: the middle button takes the
    // transformation action, and the dialog is closed.
    Middle_Mouse_Setting = 1;
    JourneyTest::menu("Prefs", {"Graphics Window", "Mouse/Keys..."});
    ASSERT_TRUE(JourneyTest::wait_for([] { return Gwin_mskeypref_dialog && JourneyTest::up(Gwin_mskeypref_dialog); }))
        << "no Mouse/Keys dialog";
    // The Middle menu's "Transf. Action" row is chosen as the menu chooses
    // it: its activation, and the option menu showing the row. Clicking the
    // option menu open with the pointer is not relied on: on a loaded X
    // server the release of the opening click often lands on the row the
    // menu posted under the pointer and closes it at once.
    Widget pane = nullptr;
    XtVaGetValues(Gwin_mskeyprefmiddle_optmen, XmNsubMenuId, &pane, nullptr);
    ASSERT_NE(pane, nullptr);
    WidgetList kids = nullptr;
    Cardinal count = 0;
    XtVaGetValues(pane, XmNchildren, &kids, XmNnumChildren, &count, nullptr);
    Widget row = nullptr;
    for (Cardinal k = 0; k < count && !row; k++)
      if (JourneyTest::text_of(kids[k]) == "Transf. Action") row = kids[k];
    ASSERT_NE(row, nullptr);
    XmPushButtonCallbackStruct chosen{};
    chosen.reason = XmCR_ACTIVATE;
    qtest::xt_callbacks(row, XmNactivateCallback, &chosen);
    XtVaSetValues(Gwin_mskeyprefmiddle_optmen, XmNmenuHistory, row, nullptr);
    JourneyTest::click(JourneyTest::showing(Gwin_mskeypref_dialog, "GwinMsKeyClosePushBG"));
    ASSERT_TRUE(JourneyTest::wait_for([] { return !JourneyTest::up(Gwin_mskeypref_dialog); }));
    ASSERT_EQ(Middle_Mouse_Setting, 10) << "the dialog did not give the middle button the action";
  }
  void TearDown() override {
    Left_Mouse_Setting = left_, Middle_Mouse_Setting = middle_, Right_Mouse_Setting = right_;
    if (real_surf_) Surf_emitter_windep.pointer = real_surf_;
    if (real_line_) Surface_line_windep.pointer = real_line_;
    Surf_restricted_emitter = 0;
    Surf_pick_request.armed = 0;
    while (First_emitter_group) delete_emitter(First_emitter_group->id);
    query_list_reset();
    if (viewports_made_) {
      qtest::loop_pointer_reads_remove();
      global_init_viewports();
      viewport_all_resize();
      int one = 0, n = 1;
      current_selected_viewports(&n, &one, 1);
    }
    unshade_all_parts();
    qtest::xdotool({"mouseup", "2"});
    qtest::xdotool({"mousemove", "0", "0"});
    qtest::ModelResultsTest::TearDown();
  }

 public:
  // The window pixel (from its lower left corner) showing model point p.
  static void project(const float p[3], int *x, int *y) {
    fix_up_viewport(1);
    double m[16], pr[16], wx = 0, wy = 0, wz = 0;
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    gluProject(p[0], p[1], p[2], m, pr, vp, &wx, &wy, &wz);
    *x = (int)wx, *y = (int)wy;
  }
  static std::vector<std::string> to(int c, int r) {
    return qtest::pointer_to(Dpys[0], Gwxmain[0], c, r);
  }
  // A press of the middle button at a, dragged to b (a point when b is a)
  // and let go there.
  static std::vector<qtest::Pointer_step> middle_drag(const int a[2], const int b[2]) {
    std::vector<qtest::Pointer_step> steps = {{to(a[0], a[1]), 0, a[0], a[1]},
                                              {{"mousedown", "2"}, 1, -1, 0}};
    if (a[0] != b[0] || a[1] != b[1]) steps.push_back({to(b[0], b[1]), 1, b[0], b[1]});
    steps.push_back({{"mouseup", "2"}, 0, -1, 0});
    return steps;
  }

  // A Pick Surface run of the trace emitter armed for kind (point or rake
  // of 5), entered by the pointer, the middle button pressed at a and let
  // go at b, then the pointer leaves.  The lines recorded meanwhile.
  std::string trace_pick(int kind, const int a[2], const int b[2]) {
    const int v = varindx_by_name("f");
    float s[PART_ATTR_SLOTS];
    qtest::trace_settings_by(v, s);
    EXPECT_TRUE(qtest::pointer_off_graphics());
    EXPECT_EQ(quick_trace(0, nullptr, (int)list_.size(), list_.data(), kind,
                          kind == EMIT_RAKE ? 5 : 0, 0, s, 1),
              1);
    std::vector<qtest::Pointer_step> &steps = qtest::Scripted.steps;
    steps = middle_drag(a, b);
    steps.push_back({{"mousemove", "0", "0"}, 0, -1, 0});
    qtest::Scripted.done = 1;
    real_surf_ = Surf_emitter_windep.pointer;
    qtest::Scripted.real = real_surf_;
    Surf_emitter_windep.pointer = qtest::scripted_pointer;
    const std::string recorded = qtest::recorded_lines([&] {
      qtest::xdotool(steps[0].words);  // entering starts the run
      EXPECT_TRUE(qtest::inproc_wait_for(
          [&] { return qtest::Scripted.done == steps.size() && Surf_pick_request.armed == 0; },
          60000))
          << "the pick run did not take the script (" << qtest::Scripted.done << " of "
          << steps.size() << " steps)";
    });
    Surf_emitter_windep.pointer = real_surf_;
    return recorded;
  }

  // Viewport-editing mode over viewport 1 of three made (a quarter of the
  // window in its middle, alone selected): the pointer enters at window
  // fractions (fx, fy), each step is taken once the mode's loop has read the
  // pointer a few times since the last, then the pointer leaves.  The lines
  // recorded meanwhile.
  std::string edit_viewports(float fx, float fy,
                             const std::vector<std::vector<std::string>> &steps) {
    viewports_made_ = true;
    global_init_viewports();
    for (int k = 0; k < 3; k++) EXPECT_EQ(make_new_viewport(), 1);
    const float places[4][4] = {{0, 0, 1, 1}, {0.25f, 0.25f, 0.5f, 0.5f}, {0, 0, 0.2f, 0.2f},
                                {0.8f, 0.8f, 0.2f, 0.2f}};
    for (int v = 1; v < 4; v++) {
      float *a = Viewports[v].attributes;
      a[VP_ORIGIN_X] = places[v][0], a[VP_ORIGIN_Y] = places[v][1];
      a[VP_WIDTH] = places[v][2], a[VP_HEIGHT] = places[v][3];
    }
    viewport_all_resize();
    int one = 1, n = 1;
    current_selected_viewports(&n, &one, 1);
    viewp_icons_refresh();
    Current_mode = 5;
    Last_current_mode = 0;
    qtest::loop_pointer_reads_install();
    qtest::xdotool({"mousemove", "0", "0"});
    qtest::inproc_events_handled();
    qtest::loop_pointer_reads_reset();
    int x0, x1, y0, y1;
    grasal(&x0, &x1, &y0, &y1, 0, 0);
    const auto at = [=](float ax, float ay) {
      return to((int)(ax * (x1 - x0 + 1)), (int)(ay * (y1 - y0 + 1)));
    };
    std::atomic<bool> done{false};
    std::thread driver([&] {
      qtest::xdotool(at(fx, fy));
      qtest::let_loop_read(4);
      for (const auto &step : steps) {
        qtest::xdotool(step.empty() ? at(fx + 0.1f, fy) : step);
        qtest::let_loop_read(6);
      }
      qtest::xdotool({"mousemove", "0", "0"});
      done = true;
    });
    const std::string rec = qtest::recorded_lines([&done] {
      qtest::inproc_main_loop_for([&done] { return done.load(); }, 120000);
      qtest::inproc_events_handled();
    });
    driver.join();
    EXPECT_GT(qtest::loop_pointer_reads(), 0) << "the mode's loop never ran";
    return rec;
  }

  int left_ = 10, middle_ = 1, right_ = 4;
  bool viewports_made_ = false;
  qtest::Kept<int> mode_{Current_mode}, last_mode_{Last_current_mode};
  std::vector<int> list_;
  int (*real_surf_)(int *, int *, int *, int *, int *) = nullptr;
  int (*real_line_)(int *, int *, int *, int *, int *) = nullptr;
};

// Each pick run that follows the first button, driven with the middle one.
TEST_F(TransfActionButton, TheMiddleButtonPicksAsTheLeftInEveryPickRun) {
  // The middles of the two blocks' tops, at z 1 on either side of the gap
  // at x 2.5.
  const float left_top[3] = {0.5f, 1, 1}, right_top[3] = {4.5f, 1, 1};
  int a[2], b[2];
  project(left_top, &a[0], &a[1]);
  project(right_top, &b[0], &b[1]);
  ASSERT_GT(b[0] - a[0], 40) << "the blocks fill too little of the window";

  struct Run {
    const char *name;
    std::function<void(TransfActionButton *)> check;
  };
  const Run runs[] = {
      {"a trace point on a surface",
       [&](TransfActionButton *t) {
         const int before = Num_p_loaded;
         const std::string recorded = t->trace_pick(EMIT_POINT, a, a);
         ASSERT_EQ(Num_p_loaded, before + 1) << "no trace part was made\n" << recorded;
         const Emitter_group_rec *g = Last_emitter_group;
         ASSERT_TRUE(g && g->entities) << recorded;
         EXPECT_EQ(g->entities->kind, EMIT_SURF_POINT);
         EXPECT_EQ(g->entities->next, nullptr);
         EXPECT_NE(recorded.find("ptrace: create_surface_pt "), std::string::npos) << recorded;
       }},
      {"a trace rake on a surface",
       [&](TransfActionButton *t) {
         const int before = Num_p_loaded;
         const int c[2] = {a[0] + (b[0] - a[0]) / 5, a[1]};
         const std::string recorded = t->trace_pick(EMIT_RAKE, a, c);
         ASSERT_EQ(Num_p_loaded, before + 1) << "no trace part was made\n" << recorded;
         const Emitter_group_rec *g = Last_emitter_group;
         ASSERT_TRUE(g && g->entities) << recorded;
         EXPECT_EQ(g->entities->kind, EMIT_SURF_RAKE);
         EXPECT_EQ(g->entities->count1, 5);
         EXPECT_EQ(g->entities->p[0][0], (float)a[0]);
         EXPECT_EQ(g->entities->p[1][0], (float)c[0]);
         EXPECT_NE(recorded.find("ptrace: create_surface_rake 5 "), std::string::npos) << recorded;
       }},
      {"a distance query's surface line",
       [&](TransfActionButton *t) {
         qtest::Scripted.steps = middle_drag(a, b);
         qtest::Scripted.done = 0;
         t->real_line_ = Surface_line_windep.pointer;
         qtest::Scripted.real = t->real_line_;
         Surface_line_windep.pointer = qtest::scripted_pointer;
         float attr[QUERY_CREATE_ATTRIBUTES];
         qtest::surface_line_query_settings(Variables[varindx_by_name("f")].id, 9, attr);
         const int made = create_query(0, nullptr, attr, -1, "");
         Surface_line_windep.pointer = t->real_line_;
         ASSERT_EQ(made, QUERY_OK);
         const Query_rec *q = query_at(0);
         ASSERT_NE(q, nullptr);
         int hits = 0;
         for (int i = 0; i < q->num_points; i++) hits += q->found[i] == 1;
         EXPECT_GE(hits, 4) << "the line's ends lie on the blocks' tops";
         EXPECT_NEAR(q->create_attr[QC_POINT1], 0.5f, 0.1f);
         EXPECT_NEAR(q->create_attr[QC_POINT2], 4.5f, 0.1f);
       }},
      {"the viewport-editing mode",
       [&](TransfActionButton *t) {
         // Viewport 1's right edge (at 0.75) pressed and moved a tenth on.
         const std::string rec =
             t->edit_viewports(0.75f, 0.5f, {{"mousedown", "2"}, {}, {"mouseup", "2"}});
         EXPECT_NEAR(Viewports[1].attributes[VP_WIDTH], 0.6f, 0.005f) << rec;
         EXPECT_NE(rec.find("viewport: width "), std::string::npos) << rec;
       }},
  };
  for (const Run &r : runs) {
    SCOPED_TRACE(r.name);
    r.check(this);
  }
}

}  // namespace
