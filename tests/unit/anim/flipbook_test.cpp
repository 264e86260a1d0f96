// The flipbook engine without a display: the settings and their defaults,
// the ordered page list, playback over the show range (wrap, bounce,
// repeat), the hand-over of page objects to the parts and who frees them,
// the surfaces swept from page to page and their recorded and replayed
// lines, and the step times of a transient load.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "anim/flipbook.h"
#include "anim/flipbook_dynamic.h"
#include "anim/flipbook_load.h"
#include "cmd_lines.h"
#include "client/command_dlog.h"
#include "derived/clip.h"
#include "derived/clip_realtime.h"
#include "derived/iso.h"
#include "interact/plane_tool.h"
#include "model/time_steps.h"
#include "model/viewports.h"
#include "parts/part_delete.h"
#include "parts/part_rebuild.h"
#include "render/disobj.h"
#include "record_capture.h"
#include "render/display_list.h"
#include "time_line.h"
#include "../parts/parts_fixture.h"

namespace {

// The step values the redraws showed, in order.
std::vector<float> Shown;

// Stands in for the redraw of the graphics windows: like the real one, it
// takes the playback step of auto-play first, then shows the current page.
void watch_redraw(int) {
  if (Flprun && Flpaut) increment_flipbook();
  Shown.push_back(Flipbook_state.current ? Flipbook_state.current->step_value : -1.0f);
}

class FlipbookTest : public qtest::PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    Flipbook_neighbours = {};
    Flipbook_neighbours.redraw = watch_redraw;
    flipbook_reset();
    flipbook_attr_defaults(0);
    flipbook_dynamic_clear();
    Flipbook_capture_on = 0;
    Flpaut = 1;
    Shown.clear();
  }
  void TearDown() override {
    end_flipbook_run();
    flipbook_reset();
    flipbook_dynamic_clear();
    Flipbook_capture_on = 0;
    Loading_flipbook = 0;
    Flipbook_neighbours = {};
    PartsTest::TearDown();
  }
  // No time line, whatever an earlier test's data left: the tests that
  // want one make it.
  qtest::TimeLine time_line_;
  // Pages whose step and time values are 0, 1, .. count-1.
  static void pages(int count) {
    for (int k = 0; k < count; k++) flipbook_insert_page(flipbook_page_new((float)k, (float)k));
    flipbook_rebuild_page_values();
  }
  static void run_values(float from, float to, float speed, float cycle) {
    float run[FLIPBOOK_RUN_VALUES] = {from, to, speed, cycle};
    flipbook_run_attribute(1, run);
  }
  static Display_object_rec *object() {
    auto *o = (Display_object_rec *)calloc(1, sizeof(Display_object_rec));
    Display_list_block_rec *b = nullptr;
    EXPECT_EQ(allocate_display_list_memory(&b), 1);
    b->next = nullptr;
    b->used = 0;
    o->first = b;
    return o;
  }
};

TEST_F(FlipbookTest, CreateBlockFillsUnsetStepsAndTimesFromTheTimeLine) {
  float c[FLIPBOOK_CREATE_VALUES];
  flipbook_create_attribute(0, c);
  EXPECT_EQ(c[FLB_BEGIN_STEP], 0.0f);
  EXPECT_EQ(c[FLB_END_STEP], -1.0f);
  EXPECT_EQ(c[FLB_BEGIN_SIMTIME], FLIPBOOK_UNSET);
  EXPECT_EQ(c[FLB_END_SIMTIME], FLIPBOOK_UNSET);

  flipbook_attr_defaults(0);
  time_line_.set({0, 1, 4, 9});
  flipbook_create_attribute(0, c);
  EXPECT_EQ(c[FLB_END_STEP], 3.0f);
  EXPECT_EQ(c[FLB_BEGIN_SIMTIME], 0.0f);
  EXPECT_EQ(c[FLB_END_SIMTIME], 9.0f);
  EXPECT_FLOAT_EQ(c[FLB_STEP_SIMTIME], 0.9f);
  // Written back: a time line read later changes nothing given already.
  time_line_.set({2, 3});
  flipbook_create_attribute(0, c);
  EXPECT_EQ(c[FLB_END_STEP], 3.0f);
  EXPECT_EQ(c[FLB_BEGIN_SIMTIME], 0.0f);
}

TEST_F(FlipbookTest, DisplaySpeedSetsTheRepeat) {
  struct {
    float speed;
    int result, repeat;
  } cases[] = {{0.0f, 0, FLIPBOOK_REPEAT_HOLD}, {0.5f, 2, 2}, {0.3f, 3, 3}, {1.0f, 1, 1},
               {3.0f, 0, 0}};
  for (auto &k : cases) {
    SCOPED_TRACE(k.speed);
    float run[FLIPBOOK_RUN_VALUES] = {0, 9, k.speed, 0};
    EXPECT_EQ(flipbook_run_attribute(1, run), k.result);
    EXPECT_EQ(Flipbook_state.repeat, k.repeat);
  }
  // Cycle off turns a backward playback forward.
  Flipbook_state.direction = -1;
  run_values(0, 9, 1, 0);
  EXPECT_EQ(Flipbook_state.direction, 1);
}

TEST_F(FlipbookTest, PagesStayInTimeOrderAndEqualTimesGoInFront) {
  Flipbook_page_rec *a = flipbook_page_new(2, 2), *b = flipbook_page_new(1, 1),
                    *c = flipbook_page_new(2, 7), *d = flipbook_page_new(0.5f, 0.5f);
  for (Flipbook_page_rec *p : {a, b, c, d}) flipbook_insert_page(p);
  std::vector<Flipbook_page_rec *> order;
  for (Flipbook_page_rec *p = Flipbook_state.first; p; p = p->next) {
    if (p->next) {
      EXPECT_EQ(p->next->prev, p);
    }
    order.push_back(p);
  }
  EXPECT_EQ(order, (std::vector<Flipbook_page_rec *>{d, b, c, a}));
  EXPECT_EQ(flipbook_is_loaded(), 4);
  EXPECT_EQ(get_flipbook_time_given_frame_num(3), 7.0f);
  EXPECT_EQ(get_flipbook_time_given_frame_num(-4), 0.5f);
  float lo = 0, hi = 0;
  EXPECT_EQ(get_minmax_flipbook_time(&lo, &hi), 1);
  EXPECT_EQ(lo, 0.5f);
  EXPECT_EQ(hi, 2.0f);  // the last page's step value
  Flipbook_attr.create[FLB_SPECIFY_TIME_AS] = 0;
  get_minmax_flipbook_time(&lo, &hi);
  EXPECT_EQ(hi, 2.0f);  // its time value
  Display_list_block_rec *block = nullptr;
  EXPECT_EQ(return_dlist_flipbook_frame_and_part(4, 0, &block), -1);
  EXPECT_EQ(what_is_flipbook_time(), FLIPBOOK_NO_TIME);
  flipbook_reset();
  EXPECT_EQ(flipbook_is_loaded(), 0);
  EXPECT_EQ(get_minmax_flipbook_time(&lo, &hi), -1);
}

TEST_F(FlipbookTest, AutoPlayWrapsOrBouncesInsideTheShowRange) {
  struct {
    float cycle, speed;
    std::vector<float> shown;
  } cases[] = {
      {0, 1, {5, 2, 3, 4, 5, 2, 3}},
      {1, 1, {5, 4, 3, 2, 3, 4, 5, 4}},
      {0, 0.25f, {5, 5, 5, 5, 2, 2, 2, 2, 3}},
  };
  pages(10);
  for (auto &k : cases) {
    SCOPED_TRACE(k.cycle + 10 * k.speed);
    Shown.clear();
    run_values(2, 5, k.speed, k.cycle);
    ASSERT_EQ(start_flipbook_run(0, 0), 1);
    while (Shown.size() < k.shown.size()) watch_redraw(0);
    EXPECT_EQ(Shown, k.shown);
    end_flipbook_run();
    EXPECT_EQ(Flprun, 0);
    EXPECT_EQ(Flipbook_state.current, nullptr);
  }
}

TEST_F(FlipbookTest, SingleStepsAndPagesByValue) {
  EXPECT_EQ(start_flipbook_run(0, 0), -1);
  EXPECT_EQ(up_down_one_frame_flipbook(1), 0.0f);
  pages(4);
  Flpaut = 0;
  run_values(0, 3, 1, 0);
  ASSERT_EQ(start_flipbook_run(0, 0), 1);
  EXPECT_EQ(Flipbook_state.current->step_value, 3.0f);
  EXPECT_EQ(up_down_one_frame_flipbook(1), 0.0f);
  EXPECT_EQ(up_down_one_frame_flipbook(1), 1.0f);
  EXPECT_EQ(up_down_one_frame_flipbook(-1), 0.0f);
  // A redraw in single-step mode does not move on.
  watch_redraw(0);
  EXPECT_EQ(Shown.back(), 0.0f);
  EXPECT_EQ(set_flipbook_time(2, 0, 1), 1);
  EXPECT_EQ(Flipbook_state.current->step_value, 2.0f);
  EXPECT_EQ(what_is_flipbook_time(), 2.0f);
  // A value between two pages changes nothing.
  EXPECT_EQ(set_flipbook_time(1.5f, 0, 1), -1);
  EXPECT_EQ(set_flipbook_time(0, 2.5f, 0), -1);
  EXPECT_EQ(Flipbook_state.current->step_value, 2.0f);
  // Starting again answers 1 and starts from the range's first page.
  EXPECT_EQ(start_flipbook_run(0, 0), 1);
  EXPECT_EQ(Flipbook_state.current->step_value, 0.0f);
  // One page only: a bounce finds no page and keeps it.
  end_flipbook_run();
  flipbook_reset();
  pages(1);
  run_values(0, 0, 1, 1);
  Flpaut = 1;
  ASSERT_EQ(start_flipbook_run(0, 0), 1);
  for (int k = 0; k < 3; k++) watch_redraw(0);
  EXPECT_EQ(Flipbook_state.current, Flipbook_state.first);
}

TEST_F(FlipbookTest, PartsShowThePageObjectsAndThePagesOwnThem) {
  model_part(1, "one");
  model_part(2, "two");
  // Page 0 holds objects of both parts, page 1 only of part 2.
  Flipbook_page_rec *p0 = flipbook_page_new(0, 0), *p1 = flipbook_page_new(1, 1);
  for (Flipbook_page_rec *p : {p0, p1}) {
    p->part_count = 2;
    p->objects = (Display_object_rec **)calloc(2, sizeof(Display_object_rec *));
    p->part_numbers = (int32_t *)calloc(2, sizeof(int32_t));
    p->part_numbers[0] = 1;
    p->part_numbers[1] = 2;
    flipbook_insert_page(p);
  }
  p0->objects[0] = object();
  p0->objects[1] = object();
  p1->objects[1] = object();
  flipbook_rebuild_page_values();
  Flpaut = 0;
  run_values(0, 1, 1, 0);
  ASSERT_EQ(start_flipbook_run(0, 0), 1);
  ASSERT_EQ(set_flipbook_time(1, 0, 1), 1);
  EXPECT_EQ(parts[Part_cross[2]]->flipbook_object, p1->objects[1]);
  EXPECT_EQ(parts[Part_cross[1]]->flipbook_object, p0->objects[0]);
  Display_list_block_rec *block = nullptr;
  EXPECT_EQ(return_dlist_flipbook_frame_and_part(1, Part_cross[2], &block), 1);
  EXPECT_EQ(block, p1->objects[1]->first);
  EXPECT_EQ(return_dlist_flipbook_frame_and_part(1, Part_cross[1], &block), -1);
  // A part deleted while pages hold its objects leaves them to the pages
  // (the sanitizer run sees a second free), and playback skips its entries.
  delete_part_stuff(Part_cross[1]);
  ASSERT_EQ(set_flipbook_time(0, 0, 1), 1);
  EXPECT_EQ(parts[Part_cross[2]]->flipbook_object, p0->objects[1]);
  end_flipbook_run();
  EXPECT_EQ(parts[Part_cross[2]]->flipbook_object, nullptr);
  flipbook_reset();
}

// ---- dynamic surfaces ------------------------------------------------------------------

class FlipbookSurfaces : public FlipbookTest {
 protected:
  void SetUp() override {
    FlipbookTest::SetUp();
    // Plane moves are made in the current viewport: one an earlier test
    // left current and 2-D would keep them flat.
    global_init_viewports();
  }
  // An inactive part of the type (updates then stay off the wire).
  Part_rec *surface(int number, int type, int tool = 0) {
    Part_rec *p = qtest::add_part({number, 0, type, "surface", -1, {}, false});
    p->attributes[SLOT_ACTIVE] = 0;
    if (type == PART_CLIP) p->attributes[SLOT_CLIP_TOOL] = (float)tool;
    return p;
  }
  // The slot's value on each of n generated pages.
  std::vector<float> sweep(Part_rec *p, int slot, int n) {
    std::vector<float> seen;
    Loading_flipbook = 1;
    flipbook_dynamic_set_ends(0);
    for (int i = 0; i < n; i++) {
      int changed = 0;
      fix_calc_surfaces(i, n, &changed, 0);
      EXPECT_EQ(changed, i == 0 ? 0 : 1) << i;
      seen.push_back(p->attributes[slot]);
      back_calc_surfaces(i);
    }
    Loading_flipbook = 0;
    return seen;
  }
  void capture(bool on) {
    int v = on ? 1 : 0;
    flipbook_dynamic_surfaces(&v, 1);
  }
};

TEST_F(FlipbookSurfaces, CapturedValuesAreSweptOverThePages) {
  Part_rec *iso = surface(3, PART_ISOSURFACE);
  Part_rec *ijk = surface(4, PART_CLIP, CLIP_TOOL_IJK);
  capture(true);
  for (float v : {1.0f, 2.2f, 3.0f}) flipbook_dynamic_surface_value(Part_cross[3], v);
  for (float v : {2.0f, 7.0f}) flipbook_dynamic_surface_value(Part_cross[4], v);
  capture(false);
  EXPECT_EQ(sweep(iso, ISO_SLOT_VALUE, 5), (std::vector<float>{1.0f, 1.5f, 2.0f, 2.5f, 3.0f}));
  EXPECT_EQ(sweep(ijk, CLIP_SLOT_VALUE, 4), (std::vector<float>{2, 4, 5, 7}));
  // Outside a load the captured surfaces stay put.
  int changed = 0;
  fix_calc_surfaces(2, 5, &changed, 0);
  EXPECT_EQ(changed, 0);
  // Capture on after off empties the tables; on while on keeps them.
  capture(true);
  EXPECT_EQ(Flipbook_dynamic_present, 0);
  flipbook_dynamic_surface_value(Part_cross[3], 5.0f);
  capture(true);
  EXPECT_EQ(Flipbook_dynamic_flag[Part_cross[3]], 1);
  // Reports while capture is off are not kept.
  capture(false);
  flipbook_dynamic_surface_value(Part_cross[4], 9.0f);
  EXPECT_EQ(Flipbook_dynamic_flag[Part_cross[4]], 0);
}

TEST_F(FlipbookSurfaces, DeltaAnimationMovesActiveSurfacesAndComesBack) {
  Part_rec *iso = surface(3, PART_ISOSURFACE);
  Part_rec *cyl = surface(4, PART_CLIP, CLIP_TOOL_CYLINDER);
  // Active parts send their new positions: a scripted server takes them.
  qtest::CaseLink &link = connect_case(0);
  (void)link;
  iso->attributes[SLOT_ACTIVE] = 1;
  iso->attributes[ISO_SLOT_VALUE] = 10;
  iso->attributes[53] = 0.5f;
  cyl->attributes[SLOT_ACTIVE] = 1;
  for (int c = 0; c < 9; c++) cyl->attributes[SLOT_TOOL_P1 + c] = (float)c;
  cyl->attributes[59] = 1;
  int changed = 0;
  fix_calc_surfaces(4, 10, &changed, 0);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(iso->attributes[ISO_SLOT_VALUE], 12.0f);
  EXPECT_EQ(cyl->attributes[SLOT_TOOL_P1], 4.0f);  // the origin moves
  EXPECT_EQ(cyl->attributes[SLOT_TOOL_P2], 3.0f);  // the axis point stays
  back_calc_surfaces(4);
  EXPECT_EQ(iso->attributes[ISO_SLOT_VALUE], 10.0f);
  EXPECT_EQ(cyl->attributes[SLOT_TOOL_P1], 0.0f);
}

TEST_F(FlipbookSurfaces, CapturedSurfacesAreRecordedAndReplayed) {
  surface(3, PART_ISOSURFACE);
  Part_rec *plane = surface(5, PART_CLIP, CLIP_TOOL_PLANE);
  Part_rec *line = surface(6, PART_CLIP, CLIP_TOOL_LINE);
  capture(true);
  flipbook_dynamic_surface_value(Part_cross[3], 1.0f);
  flipbook_dynamic_surface_value(Part_cross[3], 3.0f);
  const float start[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const float end[4][3] = {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}};
  const float amounts[3] = {0, 0, 2};
  flipbook_dynamic_clipplane_value(5, start, end, 2, amounts);
  const float a[3] = {0, 0, 0}, b[3] = {1, 1, 1}, c[3] = {0, 0, 5}, d[3] = {1, 1, 6};
  flipbook_dynamic_clipline_value(6, a, b, c, d);
  const std::string rec = qtest::recorded_lines([&] { capture(false); });
  EXPECT_EQ(qtest::split_lines(rec),
            (std::vector<std::string>{
                "anim_flipbook: dynamic_value 3 1.000000 3.000000",
                "anim_flipbook: dynamic_plane 5 1 0.000000 0.000000 0.000000 0.000000 0.000000 2.000000",
                "anim_flipbook: dynamic_plane 5 2 1.000000 0.000000 0.000000 1.000000 0.000000 2.000000",
                "anim_flipbook: dynamic_plane 5 3 1.000000 1.000000 0.000000 1.000000 1.000000 2.000000",
                "anim_flipbook: dynamic_plane 5 4 0.000000 1.000000 0.000000 0.000000 1.000000 2.000000",
                "anim_flipbook: move_dynamic_plane 5 2 0.000000 0.000000 2.000000",
                "anim_flipbook: dynamic_line 6 1 0.000000 0.000000 0.000000 0.000000 0.000000 5.000000",
                "anim_flipbook: dynamic_line 6 2 1.000000 1.000000 1.000000 1.000000 1.000000 6.000000",
            }));
  // Replayed: index 1 starts a fresh record (the old one is freed), the
  // later corners fill it; the line sweeps from its start to its end.
  flipbook_dynamic_clear();
  flipbook_dynamic_surf_command(6, 1, 0, 0, 0, 0, 0, 4);
  flipbook_dynamic_surf_command(6, 1, 0, 0, 0, 0, 0, 5);
  flipbook_dynamic_surf_command(6, 2, 1, 1, 1, 1, 1, 6);
  EXPECT_EQ(sweep(line, SLOT_TOOL_P1 + 2, 3), (std::vector<float>{0, 2.5f, 5}));
  (void)plane;
}

// Each finished drag of the tool the interactive clip follows is one move
// from where that drag began: two drags of the plane (up 1, then up 2)
// sweep it over 0, 1, 2, 3; a line drag keeps its first start.  Nothing is
// kept while capture is off or no interactive clip runs.
TEST_F(FlipbookSurfaces, DraggedLineAndPlaneClipsAreSweptFromTheirFirstStart) {
  Part_rec *plane = surface(5, PART_CLIP, CLIP_TOOL_PLANE);
  Part_rec *line = surface(6, PART_CLIP, CLIP_TOOL_LINE);
  const int kept_part = Realtime_clip_ext_part;
  auto at = [](float z) {
    std::vector<std::array<float, 3>> c = {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
    return c;
  };
  auto drag = [&](int tool, float from, float to) {
    float start[4][3], now[4][3];
    for (int k = 0; k < 4; k++)
      for (int j = 0; j < 3; j++) start[k][j] = at(from)[k][j], now[k][j] = at(to)[k][j];
    const float amounts[3] = {0, 0, to - from};
    flipbook_dynamic_clip_moved(tool, start, now, PLANE_HANDLE_CENTRE, amounts);
  };
  Realtime_clip_ext_part = 5;
  drag(CLIP_TOOL_PLANE, 0, 1);  // capture off: not kept
  capture(true);
  drag(CLIP_TOOL_PLANE, 0, 1);
  drag(CLIP_TOOL_PLANE, 1, 3);
  Realtime_clip_ext_part = 6;
  drag(CLIP_TOOL_LINE, 0, 4);
  drag(CLIP_TOOL_LINE, 4, 6);
  Realtime_clip_ext_part = -1;
  drag(CLIP_TOOL_LINE, 6, 9);  // no interactive clip: not kept
  capture(false);
  Realtime_clip_ext_part = kept_part;
  EXPECT_EQ(sweep(plane, SLOT_TOOL_P1 + 2, 4), (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(sweep(line, SLOT_TOOL_P1 + 2, 4), (std::vector<float>{0, 2, 4, 6}));
}

TEST_F(FlipbookSurfaces, ReplayedLinesOfTheWrongKindOrWithoutARecordChangeNothing) {
  surface(3, PART_ISOSURFACE);
  surface(5, PART_CLIP, CLIP_TOOL_PLANE);
  struct {
    int part, index;
  } lines[] = {
      {5, -1},  // a value pair for a plane clip
      {5, 2},   // a later corner before corner 1
      {3, 1},   // a corner for an isosurface
      {77, -1}, // no such part
  };
  for (auto &l : lines) {
    SCOPED_TRACE(l.part * 10 + l.index);
    flipbook_dynamic_surf_command(l.part, l.index, 1, 2, 3, 4, 5, 6);
    if (l.part == 77) continue;
    EXPECT_EQ(Flipbook_dynamic_flag[Part_cross[l.part]], 0);
  }
  flipbook_dynamic_plane_command(5, 1, 1, 2, 3);
  EXPECT_EQ(Flipbook_dynamic_plane[Part_cross[5]], nullptr);
  EXPECT_EQ(Flipbook_dynamic_present, 0);
  // A generated load passes over them without touching the parts.
  Loading_flipbook = 1;
  int changed = 0;
  fix_calc_surfaces(1, 3, &changed, 0);
  Loading_flipbook = 0;
  EXPECT_EQ(changed, 0);
}

TEST_F(FlipbookTest, PixelPagesAreZoomedOnlyIntoAWindowOfAnotherSize) {
  Flipbook_image = {1000 * 500, 1000, 500, 0, 0};
  struct {
    int w, h, zoomed;
  } cases[] = {{1000, 500, 0}, {1003, 500, 0}, {1010, 500, 1}, {1000, 498, 0}, {1000, 497, 1},
               {996, 502, 0}};
  for (auto &k : cases) {
    float zx, zy;
    EXPECT_EQ(flipbook_pixel_zoom(k.w, k.h, &zx, &zy), k.zoomed) << k.w << "x" << k.h;
    if (k.zoomed) {
      EXPECT_FLOAT_EQ(zx, k.w / 1000.0f);
      EXPECT_FLOAT_EQ(zy, k.h / 500.0f);
    }
  }
  Flipbook_image = {0, 0, 0, 0, 0};
}

// ---- mode shapes and linear load ------------------------------------------------------

class FlipbookLoad : public FlipbookTest {
 protected:
  void SetUp() override {
    FlipbookTest::SetUp();
    Flipbook_neighbours.redraw = [](int) {};
    for (int n : {1, 2}) {
      Part_rec *p = model_part(n, n == 1 ? "moving" : "still");
      qtest::set_mesh(Part_cross[n], {0, 0, 0, 1, 0, 0, 1, 1, 0}, {{1, 2, 3}});
      qtest::plain_solid_attributes(p->attributes);
      p->attributes[SLOT_ELT_REP] = ELT_REP_FULL;
      p->attributes[SLOT_DISPLACE_FACTOR] = 2.0f;
      if (n == 1) p->attributes[SLOT_DISPLACE_BY] = 0;
      Quivane_display_list = 1;
      make_part(n);
      Quivane_display_list = 0;
    }
  }
  static void create(float type, float number, float regen) {
    Flipbook_attr.create[FLB_LOAD_TYPE] = type;
    Flipbook_attr.create[FLB_NUMBER_TO_CREATE] = number;
    Flipbook_attr.create[FLB_REGEN_ALL] = regen;
  }
  static std::vector<float> times() {
    std::vector<float> t;
    for (Flipbook_page_rec *p = Flipbook_state.first; p; p = p->next) t.push_back(p->time_value);
    return t;
  }
};

TEST_F(FlipbookLoad, ModeShapesMakeAHalfPeriodAndGiveThePartsBack) {
  Part_rec *moving = parts[Part_cross[1]], *still = parts[Part_cross[2]];
  Display_object_rec *own_moving = moving->line_object, *own_still = still->line_object;
  ASSERT_NE(own_moving, nullptr);
  create(FLB_MODE_SHAPES, 5, 1);
  flipbook_load();
  const std::vector<float> t = times();
  ASSERT_EQ(t.size(), 5u);
  for (int k = 0; k < 5; k++) EXPECT_NEAR(t[k], k * 3.141592654f / 4, 1e-6f) << k;
  // Every page holds a new object of the displaced part and none of the other.
  std::vector<Display_object_rec *> seen;
  for (Flipbook_page_rec *p = Flipbook_state.first; p; p = p->next) {
    ASSERT_EQ(p->part_count, 2);
    EXPECT_EQ(p->part_numbers[0], 1);
    EXPECT_NE(p->objects[0], nullptr);
    EXPECT_NE(p->objects[0], own_moving);
    EXPECT_EQ(p->objects[1], nullptr);
    for (Display_object_rec *o : seen) EXPECT_NE(o, p->objects[0]);
    seen.push_back(p->objects[0]);
  }
  EXPECT_EQ(moving->line_object, own_moving);
  EXPECT_EQ(still->line_object, own_still);
  EXPECT_EQ(moving->attributes[SLOT_DISPLACE_FACTOR], 2.0f);
  EXPECT_EQ(Flipbook_attr.run[FLB_CYCLE], 1.0f);
  float lo, hi;
  EXPECT_EQ(get_minmax_flipbook_time(&lo, &hi), 1);
  EXPECT_EQ(Flipbook_attr.run[FLB_SHOW_FROM], lo);
  EXPECT_EQ(Flipbook_attr.run[FLB_SHOW_TO], hi);
  EXPECT_EQ(Quivane_display_list, 0);
  EXPECT_EQ(Loading_flipbook, 0);
}

TEST_F(FlipbookLoad, LinearLoadAddsPagesBetweenTheLoadedOnesAndStopsWhenAsked) {
  create(FLB_LINEAR_LOAD, 11, 1);
  flipbook_load();
  std::vector<float> t = times();
  ASSERT_EQ(t.size(), 11u);
  for (int k = 0; k < 11; k++) EXPECT_NEAR(t[k], k * 0.1f, 1e-6f) << k;
  // Again without regeneration: the step is (1 + 1) / 12, and the values
  // already loaded (0, 0.5, 1) make no page.
  create(FLB_LINEAR_LOAD, 11, 0);
  flipbook_load();
  EXPECT_EQ(flipbook_is_loaded(), 19);
  EXPECT_NEAR(Loading_load_factor, 10 * 2.0f / 12, 1e-6f);
  // The user stops the load at the third page: the page in hand is kept.
  static int calls;
  calls = 0;
  Flipbook_neighbours.progress = [](float) { return ++calls == 3 ? 1 : 0; };
  create(FLB_LINEAR_LOAD, 11, 1);
  flipbook_load();
  EXPECT_EQ(flipbook_is_loaded(), 3);
  EXPECT_EQ(calls, 3);
  // Object pages replaced by pixel pages: the object pages go even without
  // regeneration.
  Flipbook_neighbours.progress = nullptr;
  create(FLB_LINEAR_LOAD, 2, 0);
  Flipbook_attr.create[FLB_LOAD_AS] = 1;
  flipbook_load();
  EXPECT_EQ(flipbook_is_loaded(), 2);
  EXPECT_EQ(Flppix, 1);
  EXPECT_EQ(Flipbook_state.first->part_count, 0);
  flipbook_reset();
  Flppix = 0;
}

// ---- command lines ------------------------------------------------------------------

TEST_F(FlipbookTest, CommandLinesSetTheBlocksAndReportWhatTheyCannotDo) {
  struct {
    const char *line;
    int result;
    int slot;       // create slot, 100 + run slot, or -1
    float value;
    const char *message;  // part of the error text, or null
  } cases[] = {
      {"anim_flipbook: load_type Mode_Shapes", 1, FLB_LOAD_TYPE, 1, nullptr},
      {"anim_flipbook: load_type sideways", -1, FLB_LOAD_TYPE, 1, "Incorrect option parameter."},
      {"anim_flipbook: number_to_create 12", 1, FLB_NUMBER_TO_CREATE, 12, nullptr},
      {"anim_flipbook: number_to_create many", -1, FLB_NUMBER_TO_CREATE, 12,
       "Parameters of the command were incorrect."},
      {"anim_flipbook: cycle yes", 1, 100 + FLB_CYCLE, 0, nullptr},
      {"anim_flipbook: cycle ON", 1, 100 + FLB_CYCLE, 1, nullptr},
      {"anim_flipbook: display_speed 3.0", 1, 100 + FLB_SPEED, 3, nullptr},
      {"anim_flipbook: run ON", -1, -1, 0, "intrflipb_cmdproc: Could not start the flipbook."},
      {"anim_flipbook: page 3", -1, -1, 0, "Flipbook Page specified was not found."},
      {"anim_flipbook: run_type sideways", -1, -1, 0, "intrflipb_cmdproc: Incorrect run type."},
      {"anim_flipbook: save_win_size 640", -1, -1, 0, "Incorrect flipbook save window sizes."},
      {"anim_flipbook: delete_all_pages", 1, -1, 0, nullptr},
  };
  for (auto &k : cases) {
    SCOPED_TRACE(k.line);
    std::string err;
    EXPECT_EQ(qtest::run_lines({k.line}, &err) == -1 ? -1 : 1, k.result);
    if (k.message) {
      EXPECT_NE(err.find(k.message), std::string::npos) << err;
    }
    if (k.slot >= 100) {
      EXPECT_EQ(Flipbook_attr.run[k.slot - 100], k.value);
    } else if (k.slot >= 0) {
      EXPECT_EQ(Flipbook_attr.create[k.slot], k.value);
    }
  }
  // A line of the category refused while pages are being made.
  Loading_flipbook = 1;
  std::string err;
  EXPECT_EQ(qtest::run_lines({"anim_flipbook: delete_all_pages"}, &err), -1);
  EXPECT_NE(err.find("intrflipb_cmdproc: The flipbook is loading pages."), std::string::npos) << err;
  Loading_flipbook = 0;
}

// ---- transient steps and memory ---------------------------------------------------------

TEST_F(FlipbookTest, StepValuesGiveTimesBetweenNeighbouringSteps) {
  time_line_.set({0, 1, 4, 9});
  struct {
    float step, time;
  } cases[] = {{0, 0},     {0.5f, 0.5f}, {1, 1},     {1.5f, 2.5f}, {2, 4},
               {2.5f, 6.5f}, {3, 9},     {1.005f, 1}, {1.01f, 1.03f}, {7, 9}, {-2, 0}};
  for (auto &k : cases) EXPECT_NEAR(flipbook_step_time(k.step), k.time, 1e-5f) << k.step;
}

TEST_F(FlipbookTest, FreeMemoryIsAvailableMemoryAndFreeSwap) {
  EXPECT_EQ(flipbook_free_bytes("MemTotal: 100 kB\nMemAvailable: 3 kB\nSwapFree:  2 kB\n"), 5 * 1024);
  EXPECT_EQ(flipbook_free_bytes("MemAvailable: 3 kB\n"), 3 * 1024);
  EXPECT_EQ(flipbook_free_bytes("nothing here"), -1);
  EXPECT_EQ(check_free_swap(1), 1);
}

TEST_F(FlipbookTest, ALoadThatCannotStartSaysWhyAndChangesNothing) {
  pages(2);
  struct {
    float type, number, step_by;
    const char *message;
  } cases[] = {{FLB_MODE_SHAPES, 1, 1, Flipbook_too_few_pages},
               {FLB_LINEAR_LOAD, 0, 1, Flipbook_too_few_pages},
               {FLB_TRANSIENT, 10, 0, Flipbook_bad_increment},
               {FLB_TRANSIENT, 10, -1, Flipbook_bad_increment}};
  for (auto &k : cases) {
    SCOPED_TRACE(k.message);
    Flipbook_attr.create[FLB_LOAD_TYPE] = k.type;
    Flipbook_attr.create[FLB_NUMBER_TO_CREATE] = k.number;
    Flipbook_attr.create[FLB_STEP_BY] = k.step_by;
    Flipbook_attr.create[FLB_REGEN_ALL] = 1;
    Command_proc_err = 0;
    flipbook_load();
    EXPECT_EQ(Command_proc_err, 1);
    EXPECT_EQ(flipbook_is_loaded(), 2);
    EXPECT_EQ(Loading_flipbook, 0);
  }
  Command_proc_err = 0;
}

}  // namespace
