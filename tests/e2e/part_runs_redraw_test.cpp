// Runs of part copies and deletions in the real main window, on the model
// read by a real stand-in server, each line handled as a typed or driven
// line is: while the next line follows at once, an operation's drawing and
// its rewriting of the part list wait, so that n copies cost n copies and a
// few passes over the parts, not n drawings and n lists of a scene that
// grows with every one of them.  Once the lines stop, the event loop draws
// the final scene by itself and the main list shows every part; a reader of
// the list meanwhile finds it written first.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "app/ui/part_list.h"
#include "base/event_timer.h"
#include "base/hooks.h"
#include "base/screen.h"
#include "case_servers.h"
#include "client/cmd_play.h"
#include "client/cmd_tables.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "parts/part_list_ops.h"
#include "render/redraw.h"
#include "test_part_list.h"
#include "ui/interf_init.h"
#include "ui/window_codes.h"
#include "xm_lists.h"

namespace {

int Swaps = 0;  // the graphics windows' drawings shown (buffer swaps)
void counted_swap() {
  Swaps++;
  swapbuffers();
}
int Lists_written = 0;            // the part lists' refreshes
void (*Real_lists)() = nullptr;   // what refreshes them
void counted_lists() {
  Lists_written++;
  Real_lists();
}
int Panels_refreshed = 0;                // the "part:" category's refreshes
void (*Real_panels)(int) = nullptr;      // what refreshes its dialogs
void counted_panels(int cat) {
  Panels_refreshed++;
  Real_panels(cat);
}

// The redraw clock standing still: every redraw that may wait then waits
// for the event loop, however slowly the machine runs the lines.
double still_clock() { return 1.0e6; }

// The event loop's one-shot timer, held: the loop would fire it once its
// interval passed, which a slow machine may reach while the lines still
// come; the test fires it itself once they stopped.
void (*Held_fire)() = nullptr;
int held_timer(int, void (*fire)()) {
  Held_fire = fire;
  return 1;
}
void fire_held() {
  void (*fire)() = Held_fire;
  Held_fire = nullptr;
  if (fire) fire();
}

// What the main graphics window shows, as pixel values, top row first.
std::vector<unsigned long> window_pixels() {
  std::vector<unsigned long> out;
  XSync(Dpys[0], False);
  XWindowAttributes a;
  if (!XGetWindowAttributes(Dpys[0], Gwxmain[0], &a)) return out;
  XImage *img = XGetImage(Dpys[0], Gwxmain[0], 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!img) return out;
  for (int y = 0; y < img->height; y++)
    for (int x = 0; x < img->width; x++) out.push_back(XGetPixel(img, x, y));
  XDestroyImage(img);
  return out;
}

// A line as a typed or driven line runs: processed, then refreshed.
bool run(const std::string &line) {
  Command_proc_err = 0;
  const int r = cmd_process_basedonmode(line.c_str());
  cmd_checkrefresh(line.c_str());
  return r >= 0 && Command_proc_err == 0;
}

class PartRunsRedraw : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    ASSERT_TRUE(qtest::inproc_wait_for([] { return Gwin_first_exposed[0] == 1; }, 10000));
    qtest::clear_parts_and_list();
    ASSERT_EQ(qtest::connect_first_case(servers_), 1);
    for (const std::string &line : std::vector<std::string>{
             "data: format case", "data: path " + qtest::test_data(),
             "data: geometry vtk/mixed.vtk", "data: read", "data_partbuild: begin",
             "data_partbuild: select_all", "data_partbuild: create", "data_partbuild: end"})
      ASSERT_TRUE(run(line)) << line;
    built_ = qtest::xm_list_items(Main_part_list);
    ASSERT_GE(built_.size(), 2u);
    Redraw_calls calls{};
    calls.swapbuffers = counted_swap;
    redraw_calls(&calls);
    saved_clock_ = Redraw_clock_ms;
    Redraw_clock_ms = still_clock;
    // A drawing an earlier test of the process left waiting for the event
    // loop's timer is made first: while its timer stands armed no other is
    // asked for, and the held timer below would never be given one.
    ASSERT_TRUE(qtest::inproc_wait_for([] { return redraw_soon_waiting() == 0; }, 10000));
    saved_timer_ = Event_timer_service;
    Event_timer_service = held_timer;
    saved_list_calls_ = Part_list_calls;
    Real_lists = Part_list_calls.refresh_lists;
    ASSERT_NE(Real_lists, nullptr);
    Part_list_calls.refresh_lists = counted_lists;
    Real_panels = Cmds_cat[CMD_CAT_PART].refresh;
    ASSERT_NE(Real_panels, nullptr);
    Cmds_cat[CMD_CAT_PART].refresh = counted_panels;
    // The scene drawn now: a redraw asked for next lies within the interval.
    redraw_all();
    Swaps = 0;
    Lists_written = 0;
    Panels_refreshed = 0;
  }
  void TearDown() override {
    // What a failing test left owed is drawn before the clock and the
    // timers come back.
    fire_held();
    Event_timer_service = saved_timer_;
    redraw_flush();
    Part_list_calls = saved_list_calls_;
    if (Real_panels) Cmds_cat[CMD_CAT_PART].refresh = Real_panels;
    Redraw_clock_ms = saved_clock_;
    redraw_calls(nullptr);
    quit_server(0);
  }
  // The final scene drawn by the event loop once the lines stopped, and
  // then the same as a whole redraw draws it.
  void expect_final_scene_drawn() {
    EXPECT_NE(Held_fire, nullptr) << "no drawing was owed to the event loop";
    fire_held();
    EXPECT_GT(Swaps, 0) << "the owed drawing was not made once the lines stopped";
    const std::vector<unsigned long> shown = window_pixels();
    ASSERT_FALSE(shown.empty());
    size_t lit = 0;
    for (unsigned long p : shown) lit += p != shown[0];
    EXPECT_GT(lit, shown.size() / 200) << "the parts show";
    redraw_all();
    EXPECT_EQ(window_pixels(), shown) << "the screen shows the scene as a whole redraw draws it";
  }
  qtest::CaseServers servers_;
  std::vector<std::string> built_;
  double (*saved_clock_)() = nullptr;
  int (*saved_timer_)(int, void (*)()) = nullptr;
  Part_list_hooks saved_list_calls_{};
};

TEST_F(PartRunsRedraw, CopiesAndDeletionsOneLineEachDrawTheSceneOnceTheyStop) {
  const int copies = 40;
  for (const char *line : {"part: select_begin", "1", "part: select_end"})
    ASSERT_TRUE(run(line)) << line;
  Panels_refreshed = 0;
  for (int k = 0; k < copies; k++) ASSERT_TRUE(run("part: copy")) << "copy " << k + 1;
  EXPECT_EQ(Swaps, 0) << "a copy drew the whole scene while the next copy followed";
  EXPECT_EQ(Lists_written, 0) << "a copy wrote every part's row while the next copy followed";
  EXPECT_EQ(Panels_refreshed, 0) << "a copy refreshed the part dialogs while the next followed";
  // A reader of the list finds the copies there: the last one selected by
  // its number is the row selected.
  const int last = (int)built_.size() + copies;
  mainprt_select_partseid(0, 1, &last, 0);
  EXPECT_EQ(qtest::main_list_selected_numbers(), std::vector<int>{last});
  EXPECT_EQ(Lists_written, 1);
  expect_final_scene_drawn();
  EXPECT_EQ(Panels_refreshed, 1) << "the part dialogs are refreshed once the copies stop";
  // The list shows every copy, each named after part 1.
  const std::vector<std::string> listed = qtest::xm_list_items(Main_part_list);
  ASSERT_EQ(listed.size(), built_.size() + copies);
  for (size_t k = built_.size(); k < listed.size(); k++)
    EXPECT_NE(listed[k].find("COPY"), std::string::npos) << listed[k];

  // The copies deleted one line each, the last first (each selected first:
  // the selection shows in the list, so it is written for each).
  Swaps = 0;
  for (size_t k = listed.size(); k > built_.size(); k--) {
    const std::string number = std::to_string(k);
    for (const std::string &line : {std::string("part: select_begin"), number,
                                    std::string("part: select_end"), std::string("part: delete")})
      ASSERT_TRUE(run(line)) << line;
  }
  EXPECT_EQ(Swaps, 0) << "a deletion drew the whole scene while the next deletion followed";
  expect_final_scene_drawn();
  EXPECT_EQ(qtest::xm_list_items(Main_part_list), built_);
}

}  // namespace
