// Plotter mode on the real main window showing the mixed model read by the
// real stand-in server, with the pointer and keys driven through XTest
// (xdotool): the modal loop reads the real pointer while a second thread
// moves it, each step taken only once the loop has read the pointer a few
// times since the last one.  What a drag records, what a click without
// motion records, and what the screen shows: the plotters over the scene
// frozen as it was on entry.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <Xm/TextF.h>
// After gtest: X defines None.
#include <Xm/MessageB.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <GL/gl.h>

#include "base/real_text.h"
#include "app/ui/qedit_icons.h"
#include "state/ui/backup_dialog.h"
#include "state/ui/file_menu.h"
#include "base/screen.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/part_rebuild.h"
#include "render/active.h"
#include "render/disobj.h"
#include "test_parts.h"
#include "client/command_dlog.h"
#include "inproc_main_window.h"
#include "model/tools.h"
#include "model_view.h"
#include "model_window_test.h"
#include "query/plot_cmds.h"
#include "query/plot_mode.h"
#include "query/plotter.h"
#include "record_capture.h"
#include "harness.h"
#include "render/display.h"
#include "ui/event_loop.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "view/viewport_background.h"
#include "view/viewport_move.h"
#include "xt_shell.h"
#include "loop_pointer_reads.h"
#include "pointer_acts.h"
#include "xtest_pointer.h"

namespace {

// The window's RGB pixels, bottom row first, with their size.
struct PlotModeShot {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char *at(int x, int y) const { return &px[3 * ((size_t)y * w + x)]; }
  bool same(const PlotModeShot &o, int x, int y) const {
    return memcmp(at(x, y), o.at(x, y), 3) == 0;
  }
  bool near(int x, int y, const float rgb[3]) const {
    for (int c = 0; c < 3; c++)
      if (std::abs(at(x, y)[c] - (int)std::lround(rgb[c] * 255)) > 40) return false;
    return true;
  }
  void save(const char *name) const {
    const char *dir = getenv("QUIVANE_PLOT_SHOTS");
    if (!dir) return;
    const std::string path = std::string(dir) + "/" + name + ".ppm";
    if (FILE *f = fopen(path.c_str(), "wb")) {
      fprintf(f, "P6\n%d %d\n255\n", w, h);
      for (int y = h - 1; y >= 0; y--) fwrite(at(0, y), 3, (size_t)w, f);
      fclose(f);
    }
  }
};

PlotModeShot plot_mode_window_shot() {
  PlotModeShot s;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, 0, 0);
  s.w = x1 - x0 + 1;
  s.h = y1 - y0 + 1;
  s.px = qtest::graphics_window_pixels(s.w, s.h);
  return s;
}

class PlotterModePointer : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    float lo[3], hi[3];
    qtest::view_around_model(lo, hi);
    // The parts shaded, as a person sees the model.
    Solidt = 1;
    reset_active_objects();
    for (int i = 0; i < Num_p_loaded; i++) {
      Part_rec *p = parts[i];
      qtest::plain_solid_attributes(p->attributes);
      make_part_solid(p->number);
      p->solid_built = 1;
      actobj(p->number);
    }
    XSetInputFocus(Dpys[0], PointerRoot, RevertToPointerRoot, CurrentTime);
    plotter_list_reset();
    for (int k = 0; k < 2; k++) ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
    place(0, 0.05f, 0.05f, 0.3f, 0.3f);
    place(1, 0.5f, 0.5f, 0.3f, 0.3f);
    qtest::loop_pointer_reads_install();
    grasal(&x0_, &x1_, &y0_, &y1_, 0, 0);
  }
  void TearDown() override {
    qtest::loop_pointer_reads_remove();
    Current_mode = 1;
    Last_current_mode = -1;
    Quivane_cntrlkey_down = 0;
    plotter_list_reset();
    reset_active_objects();
    Solidt = 0;
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i]->solid_list) glDeleteLists(parts[i]->solid_list, 1);
    qtest::ModelWindowTest::TearDown();
  }
  static void place(int i, float x, float y, float w, float h) {
    float *a = plotter_at(i)->attributes;
    a[PLT_ORIGIN_X] = x, a[PLT_ORIGIN_Y] = y, a[PLT_WIDTH] = w, a[PLT_HEIGHT] = h;
  }
  static void select(std::vector<int> ids) {
    int n = (int)ids.size();
    current_selected_plotters(&n, ids.data(), 1);
    plot_icons_refresh_lists();  // the working list follows, before any recording
  }
  // xdotool's screen position (y down) of window fractions (fx, fy).
  std::vector<std::string> at(float fx, float fy) const {
    const int W = x1_ - x0_ + 1, H = y1_ - y0_ + 1;
    const int x = x0_ + (int)std::lround(fx * W), y_up = y0_ + (int)std::lround(fy * H);
    const int y = DisplayHeight(Dpys[0], DefaultScreen(Dpys[0])) - 1 - y_up;
    return {"mousemove", std::to_string(x), std::to_string(y)};
  }
  // Enters plotter mode, then the pointer enters the window at (fx, fy),
  // which starts the loop through the window's enter handler; the steps
  // are xdotool commands taken in turn, then the pointer leaves.  The
  // lines recorded meanwhile.
  std::string arrange(float fx, float fy, const std::vector<std::vector<std::string>> &steps,
                      bool enter_mode = true) {
    if (enter_mode) enter_plotter_mode();
    qtest::loop_pointer_reads_reset();
    std::atomic<bool> done{false};
    std::thread driver([this, fx, fy, steps, &done] {
      qtest::xdotool(at(fx, fy));
      qtest::let_loop_read(4);
      for (const auto &s : steps) {
        qtest::xdotool(s);
        qtest::let_loop_read(6);
      }
      qtest::xdotool({"mousemove", "0", "0"});
      done = true;
    });
    std::string rec = qtest::recorded_lines([&done] {
      qtest::inproc_main_loop_for([&done] { return done.load(); }, 120000);
      qtest::inproc_events_handled();
    });
    driver.join();
    EXPECT_GT(qtest::loop_pointer_reads(), 0) << "the loop never ran";
    return rec;
  }
  // Plotter mode entered from Part mode, the pointer outside the window.
  static void enter_plotter_mode() {
    EXPECT_TRUE(qtest::xdotool({"mousemove", "0", "0"}));
    qtest::inproc_events_handled();
    Current_mode = 4;
    Last_current_mode = 1;
  }
  float width(int i) const { return plotter_at(i)->attributes[PLT_WIDTH]; }
  int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
};

const std::vector<std::string> Plot_down = {"mousedown", "1"}, Plot_up = {"mouseup", "1"};

TEST_F(PlotterModePointer, RightEdgeDragOfTwoRecordsEachThenBoth) {
  select({0});
  // Control and a press on plotter 1's right edge add it to the selection;
  // the drag then widens both by the same amount.
  const std::string rec = arrange(
      0.8f - 0.002f, 0.65f,
      {{"keydown", "Control_L"}, Plot_down, at(0.9f, 0.65f), Plot_up, {"keyup", "Control_L"}});
  EXPECT_NEAR(width(0), 0.4f, 0.006f);
  EXPECT_NEAR(width(1), 0.4f, 0.006f);
  EXPECT_EQ(plotter_at(0)->attributes[PLT_ORIGIN_X], 0.05f);
  // The press's selection of both, then each plotter's own selection and
  // width, then both again.
  const std::string both = "plot: select_begin\n 0 1\nplot: select_end\n";
  std::string want = both;
  char line[80];
  for (int i : {0, 1}) {
    snprintf(line, sizeof line, "plot: width %s\n", real_text(width(i), "%.4e").c);
    want += "plot: select_begin\n " + std::to_string(i) + "\nplot: select_end\n" + line;
  }
  want += both;
  EXPECT_EQ(rec, want);
}

TEST_F(PlotterModePointer, ClickWithoutMotionRecordsNothing) {
  select({1});
  const float before[4] = {0.5f, 0.5f, 0.3f, 0.3f};
  EXPECT_EQ(arrange(0.65f, 0.6f, {Plot_down, Plot_up}), "");
  for (int s = 0; s < 4; s++) EXPECT_EQ(plotter_at(1)->attributes[PLT_ORIGIN_X + s], before[s]);
}

TEST_F(PlotterModePointer, DeleteKeyDeletesTheSelectedAfterAsking) {
  select({1});
  qtest::answer_warning_when_up(XmDIALOG_OK_BUTTON);
  const std::string rec = arrange(0.2f, 0.2f, {{"key", "Delete"}});
  EXPECT_EQ(how_many_plotters(), 1);
  EXPECT_EQ(plotter_at(0)->attributes[PLT_ORIGIN_X], 0.05f);
  EXPECT_EQ(rec, "plot: delete_plot\nplot: select_default\n");
}

// The scene as it is shown without plotters.
PlotModeShot scene_without_plotters() {
  Plttog = 0;
  display_all();
  const PlotModeShot scene = plot_mode_window_shot();
  Plttog = 1;
  return scene;
}

// Outside both plotters the plotter-mode picture is the scene's, pixel for
// pixel, and the scene is not empty there.
void expect_scene_outside_plotters(const PlotModeShot &scene, const PlotModeShot &mode) {
  ASSERT_EQ(mode.w, scene.w);
  ASSERT_EQ(mode.h, scene.h);
  long outside = 0, same = 0, lit = 0;
  for (int y = 0; y < mode.h; y += 3)
    for (int x = 0; x < mode.w; x += 3) {
      // (a frame's line reaches a pixel past its plotter)
      bool near_plotter = false;
      for (int dy = -2; dy <= 2; dy++)
        for (int dx = -2; dx <= 2; dx++)
          near_plotter = near_plotter || plotter_under_pointer(x + dx, y + dy, mode.w, mode.h) >= 0;
      if (near_plotter) continue;
      outside++;
      same += mode.same(scene, x, y);
      lit += scene.at(x, y)[0] + scene.at(x, y)[1] + scene.at(x, y)[2] > 60;
    }
  EXPECT_EQ(same, outside);
  EXPECT_GT(lit, 50) << "the model is not in the scene";
}

TEST_F(PlotterModePointer, PlottersAreDrawnOverTheFrozenScene) {
  const PlotModeShot scene = scene_without_plotters();
  select({0});
  arrange(0.2f, 0.2f, {});
  const PlotModeShot mode = plot_mode_window_shot();
  scene.save("plotter_mode_scene");
  mode.save("plotter_mode_screen");
  expect_scene_outside_plotters(scene, mode);
  // Each plotter's frame: the selected one in the pick colour, the other
  // in the contrast colour, on the bottom edge half way along.
  float picked[3], contrast[3];
  get_picked_color(picked);
  get_contrast_color(contrast);
  for (int i : {0, 1}) {
    const float *a = plotter_at(i)->attributes;
    const int x = (int)((a[PLT_ORIGIN_X] + a[PLT_WIDTH] / 2) * (float)mode.w);
    const int y = (int)(a[PLT_ORIGIN_Y] * (float)mode.h);
    bool found = false;
    for (int dy = -1; dy <= 2 && !found; dy++) found = mode.near(x, y + dy, i == 0 ? picked : contrast);
    EXPECT_TRUE(found) << "plotter " << i << "'s frame";
  }
}

// Plotter mode entered again after the scene changed, and the pointer passes
// through the graphics window before the client has served its entry (a
// busy client): when the pointer comes back the plotters stand over the
// scene as it is now, not over the picture the mode froze the last time.
TEST_F(PlotterModePointer, APointerThatPassedThroughLeavesTheSceneToBeFrozenAnew) {
  select({0});
  // The mode shown once with no part drawn, then left.
  reset_active_objects();
  arrange(0.2f, 0.2f, {});
  Current_mode = 1;
  for (int i = 0; i < Num_p_loaded; i++) actobj(parts[i]->number);
  const PlotModeShot scene = scene_without_plotters();
  enter_plotter_mode();
  // In, a key tapped there and out again, all before the client handles
  // any of them.
  ASSERT_TRUE(qtest::xdotool(at(0.2f, 0.2f)));
  ASSERT_TRUE(qtest::xdotool({"key", "Shift_L"}));
  ASSERT_TRUE(qtest::xdotool({"mousemove", "0", "0"}));
  XtAppContext app = XtDisplayToApplicationContext(Dpys[0]);
  ASSERT_TRUE(qtest::inproc_main_loop_for([app] { return qtest::x_events_handled(Dpys[0], app); },
                                          30000));
  arrange(0.2f, 0.2f, {}, false);
  const PlotModeShot mode = plot_mode_window_shot();
  scene.save("plotter_mode_passed_scene");
  mode.save("plotter_mode_passed_screen");
  expect_scene_outside_plotters(scene, mode);
}

// The plot quick-edit column clicked with the real pointer in plotter mode:
// the Visibility icon hides the selected plotter alone and records it; out
// of plotter mode the screen shows the scene where it stood, while the
// other plotter is still drawn (in plotter mode a hidden one stays faint).
TEST_F(PlotterModePointer, TheVisibilityIconClickedHidesTheSelectedPlotter) {
  int row = -1;
  for (int r = 0; r < QEDIT_PANELS; r++)
    if (Qedit_selectbut_tbl[r].mode == 4) row = r;
  ASSERT_GE(row, 0);
  qtest::xt_activate(Qedit_selectbut_tbl[row].button);
  ASSERT_EQ(Current_mode, 4);
  select({1});
  Widget icon = nullptr;
  for (const Qedit_icon_rec &r : Qedit_graph_tbl)
    if (!strcmp(r.tag, "PLOT_VISBLE")) icon = r.button;
  ASSERT_NE(icon, nullptr);
  qtest::inproc_events_handled();
  ASSERT_TRUE(XtIsRealized(icon) && XtIsManaged(icon));
  Dimension w = 0, h = 0;
  XtVaGetValues(icon, XmNwidth, &w, XmNheight, &h, nullptr);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(XtDisplay(icon), XtWindow(icon), DefaultRootWindow(XtDisplay(icon)), w / 2,
                        h / 2, &x, &y, &child);
  const std::string rec = qtest::recorded_lines([&] {
    ASSERT_TRUE(qtest::xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
    ASSERT_TRUE(qtest::xdotool({"click", "1"}));
    qtest::inproc_main_loop_for([] { return plotter_at(1)->attributes[PLT_VISIBLE] == 0.0f; },
                                30000);
    qtest::inproc_events_handled();
  });
  EXPECT_EQ(plotter_at(1)->attributes[PLT_VISIBLE], 0.0f) << rec;
  EXPECT_EQ(plotter_at(0)->attributes[PLT_VISIBLE], 1.0f);
  EXPECT_EQ(rec, "plot: visible OFF\n");

  // Out of plotter mode: the window with the plotters and the scene alone,
  // compared inside each plotter's rectangle.
  Current_mode = 1;
  Plttog = 0;
  display_all();
  const PlotModeShot scene = plot_mode_window_shot();
  Plttog = 1;
  display_all();
  const PlotModeShot shown = plot_mode_window_shot();
  for (int i : {0, 1}) {
    const float *a = plotter_at(i)->attributes;
    const int x0 = (int)(a[PLT_ORIGIN_X] * shown.w);
    const int x1 = (int)((a[PLT_ORIGIN_X] + a[PLT_WIDTH]) * shown.w);
    const int y0 = (int)(a[PLT_ORIGIN_Y] * shown.h);
    const int y1 = (int)((a[PLT_ORIGIN_Y] + a[PLT_HEIGHT]) * shown.h);
    long differing = 0;
    for (int py = y0; py < y1; py++)
      for (int px = x0; px < x1; px++) differing += !shown.same(scene, px, py);
    if (i == 1)
      EXPECT_EQ(differing, 0) << "the hidden plotter is drawn";
    else
      EXPECT_GT(differing, 100) << "the other plotter is not drawn";
  }
}

// A full backup saved from its dialog in plotter mode: the save runs in
// Part mode and leaves the person in plotter mode with its icon panel (the
// mode in which a drag moves plotters rather than turning the view).
TEST_F(PlotterModePointer, FullBackupSaveKeepsPlotterMode) {
  int row = -1;
  for (int r = 0; r < QEDIT_PANELS; r++)
    if (Qedit_selectbut_tbl[r].mode == 4) row = r;
  ASSERT_GE(row, 0);
  ASSERT_NE(Qedit_selectbut_tbl[row].button, nullptr);
  qtest::xt_activate(Qedit_selectbut_tbl[row].button);
  ASSERT_EQ(Current_mode, 4);
  qtest::xt_activate(File_menu[7].widget);  // Save > Full Backup...
  ASSERT_EQ(qtest::xt_take_error(), "");
  ASSERT_TRUE(Bkup_save_dialog && XtIsManaged(Bkup_save_dialog));
  qtest::TempDir dir("qbkupmode");
  const std::string info = dir.file("kept.archive");
  XmTextFieldSetString(Bkup_saveinfofile_text, const_cast<char *>(info.c_str()));
  XmTextFieldSetString(Bkup_savefendfile_text, const_cast<char *>(dir.path().c_str()));
  XmTextFieldSetString(Bkup_savebendfile_text, const_cast<char *>(dir.path().c_str()));
  const std::string rec = qtest::recorded_lines(
      [] { qtest::xt_activate(XtNameToWidget(Bkup_save_dialog, "BkupSaveOk")); });
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_NE(rec.find("#file: save_full_backup " + info), std::string::npos) << rec;
  EXPECT_NE(qtest::read_file(info).find("clientbkup"), std::string::npos);
  EXPECT_EQ(Current_mode, 4);
  EXPECT_TRUE(XtIsManaged(Qedit_icon_rowcol[row])) << "the plotter icons are not the ones shown";
}

}  // namespace
