// The viewport table's rules, without a display: a screen that draws
// nothing stands in, and counts the full redraws (each one asks which
// window is current before it walks the displays).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/screen.h"
#include "parts/attribute.h"
#include "render/display.h"
#include "test_parts.h"
#include "view/viewer_state.h"
#include "view/viewports.h"
#include "viewport_test_screen.h"

namespace {

using vptest::Redraws;
using vptest::selected;
using vptest::stacking;

// Checks what viewport_attributes, the standard layouts, and the making and removing of viewports
// leave in the shared Viewports table. The reader looks straight into that table, while changes go
// in through viewport_attributes, so the table's own rules act on them before a test looks at the
// result. The fixture starts each of its tests from a rebuilt table on a screen that draws
// nothing, with Redraws at zero. Selection, stacking order and loaded parts are global as well, so
// a test sets what it needs and the fixture clears up behind it.
float slot(int v, int s) { return Viewports[v].attributes[s]; }

// Reads the whole record, changes one slot and writes everything back, so the name and the other
// slots go in as they were. With redraw left at 0 the write asks for no drawing; tests that count
// redraws pass 1.
void set_slot(int v, int s, float value, int redraw = 0) {
  float a[VIEWPORT_ATTRS];
  char name[VIEWPORT_NAME_TEXT];
  viewport_attributes(v, a, name, 0, 0);
  a[s] = value;
  viewport_attributes(v, a, name, redraw, 1);
}


// The screen table and the parts are global, so TearDown removes both, or a later test in the same
// process would find them.
class ViewportTable : public testing::Test {
 protected:
  void SetUp() override {
    vptest::fresh_viewports();
  }
  void TearDown() override {
    screen_install(nullptr);
    qtest::clear_parts();
  }
};

// Slots 27 onwards hold the positions. Growing to 4 levels spreads them as i/3. Shrinking to 3
// keeps 0 and 1/3 and only pulls the new last one, slot 29, from 2/3 to 1; a fresh spread would
// have put 0.5 in slot 28.
TEST_F(ViewportTable, BlendPositionsSpreadWhenLevelsGrowAndStayWhenTheyShrink) {
  set_slot(0, VP_BLEND_LEVELS, 4.0f);
  EXPECT_FLOAT_EQ(slot(0, 27), 0.0f);
  EXPECT_FLOAT_EQ(slot(0, 28), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(slot(0, 29), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(slot(0, 30), 1.0f);
  set_slot(0, VP_BLEND_LEVELS, 3.0f);
  EXPECT_FLOAT_EQ(slot(0, 27), 0.0f);
  EXPECT_FLOAT_EQ(slot(0, 28), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(slot(0, 29), 1.0f);
  EXPECT_FLOAT_EQ(slot(0, 30), 1.0f);  // kept as it was
}

// Types 0 and 1 both end as 2 in viewport 0, while 3 is accepted. A request for dimension 0 is
// turned back to 1, and two_d must agree with the slot.
TEST_F(ViewportTable, MainViewportKeepsItsBackgroundAndStaysThreeDimensional) {
  for (float type : {0.0f, 1.0f}) {
    set_slot(0, VP_BACKGROUND_TYPE, type);
    EXPECT_EQ(slot(0, VP_BACKGROUND_TYPE), 2.0f) << type;
  }
  set_slot(0, VP_BACKGROUND_TYPE, 3.0f);
  EXPECT_EQ(slot(0, VP_BACKGROUND_TYPE), 3.0f);
  set_slot(0, VP_VIEW_DIMENSION, 0.0f);
  EXPECT_EQ(slot(0, VP_VIEW_DIMENSION), 1.0f);
  EXPECT_EQ(Viewports[0].two_d, 0);
}

// Perspective is switched on first, so the zero read afterwards shows that going two-dimensional
// cleared it.
TEST_F(ViewportTable, AViewportAskedToBecomeTwoDimensionalDoesSo) {
  ASSERT_EQ(make_new_viewport(), 1);
  set_slot(1, VP_PERSPECTIVE, 1.0f);
  set_slot(1, VP_VIEW_DIMENSION, 0.0f);
  EXPECT_EQ(slot(1, VP_VIEW_DIMENSION), 0.0f);
  EXPECT_EQ(slot(1, VP_PERSPECTIVE), 0.0f);
  EXPECT_EQ(Viewports[1].two_d, 1);
}

TEST_F(ViewportTable, TinyLocationChangesAreStoredButDrawNothing) {
  ASSERT_EQ(make_new_viewport(), 1);
  set_slot(1, VP_ORIGIN_X, 0.3f, 1);
  struct {
    int slot;
    float from, to;
    bool drawn;
  } cases[] = {
      {VP_ORIGIN_X, 0.3f, 0.3002f, false},
      {VP_ORIGIN_Y, 0.0f, 0.00005f, false},
      {VP_ORIGIN_X, 0.3f, 0.31f, true},
      {VP_ORIGIN_Y, 0.0f, 0.0002f, true},
  };
  // A step of 0.0002 draws for the y origin at 0 but not for the x origin at 0.3, so a single
  // fixed cutoff would fail one of these cases. Either way the new value must be stored exactly.
  for (const auto &c : cases) {
    set_slot(1, c.slot, c.from, 1);
    Redraws = 0;
    // 7 is a marker value: a full redraw resets it to -1, so finding 7 again proves that nothing
    // was drawn. It is set after the write of the starting value, which may itself redraw.
    Stencil_current_viewport = 7;
    set_slot(1, c.slot, c.to, 1);
    EXPECT_EQ(slot(1, c.slot), c.to);
    EXPECT_EQ(Redraws, c.drawn ? 1 : 0) << c.from << " -> " << c.to;
    EXPECT_EQ(Stencil_current_viewport, c.drawn ? -1 : 7) << c.from << " -> " << c.to;
  }
}

TEST_F(ViewportTable, FirstNewViewportTakesSlotOneOnTheGrid) {
  ASSERT_EQ(make_new_viewport(), 1);
  EXPECT_EQ(Viewport_current, 1);
  EXPECT_EQ(Viewports[1].in_use, 1);
  EXPECT_STREQ(Viewports[1].name, "");
  EXPECT_EQ(slot(1, VP_VISIBLE), 1.0f);
  EXPECT_FLOAT_EQ(slot(1, VP_ORIGIN_X), 0.04f);
  EXPECT_FLOAT_EQ(slot(1, VP_ORIGIN_Y), 0.76f);
  EXPECT_FLOAT_EQ(slot(1, VP_WIDTH), 0.2f);
  EXPECT_FLOAT_EQ(slot(1, VP_HEIGHT), 0.2f);
  EXPECT_EQ(selected(), std::vector<int>{1});
  EXPECT_EQ(stacking(), (std::vector<int>{0, 1}));
  EXPECT_GE(Redraws, 1);
  // Its view is fitted to the box -1..1 shown by no part.
  float at[3], from[3], m[16], d;
  view_param(at, from, m, &d, 0);
  EXPECT_FLOAT_EQ(from[2], 6.183682f);
  // The pixel rectangle on the 400 x 300 window.
  EXPECT_EQ(Viewports[1].x0, 16);
  // The edges are fractions times the window size: x runs from 0.04 * 400 = 16 to 0.24 * 400 = 96,
  // and y from 0.76 * 300 = 228 to 0.96 * 300 = 288.
  EXPECT_EQ(Viewports[1].x1, 96);
  EXPECT_EQ(Viewports[1].y0, 228);
  EXPECT_EQ(Viewports[1].y1, 288);

  // Slots 0 and 1 are taken, so the loop fills the table exactly; the next request gets -1 and
  // leaves the count alone.
  for (int v = 2; v < MAX_VIEWPORTS; v++) ASSERT_EQ(make_new_viewport(), 1);
  EXPECT_EQ(make_new_viewport(), -1);
  EXPECT_EQ(Num_active_viewports, MAX_VIEWPORTS);
}

// Origin corner and size of a viewport, as fractions of the window.
struct Place {
  float x, y, w, h;
};

// A failure is reported at these lines and not at the caller's, so the message carries the
// viewport number.
void expect_place(int v, const Place &p) {
  EXPECT_FLOAT_EQ(slot(v, VP_ORIGIN_X), p.x) << "viewport " << v;
  EXPECT_FLOAT_EQ(slot(v, VP_ORIGIN_Y), p.y) << "viewport " << v;
  EXPECT_FLOAT_EQ(slot(v, VP_WIDTH), p.w) << "viewport " << v;
  EXPECT_FLOAT_EQ(slot(v, VP_HEIGHT), p.h) << "viewport " << v;
}

// Only viewport 0 exists at the start, so the layout has to make the other three itself. They fill
// the row at y = 0.5 first, and the last one made ends up as the sole selection.
TEST_F(ViewportTable, FourEqualFromTheMainViewportAlone) {
  EXPECT_EQ(standard_viewport_layout(3), 1);
  const Place places[4] = {{0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f},
                           {0.5f, 0, 0.5f, 0.5f}};
  for (int v = 0; v < 4; v++) {
    expect_place(v, places[v]);
    EXPECT_EQ(slot(v, VP_BORDER_VISIBLE), 1.0f);
    EXPECT_EQ(slot(v, VP_VISIBLE), 1.0f);
  }
  EXPECT_EQ(selected(), std::vector<int>{3});
  EXPECT_EQ(Num_active_viewports, 4);
}

// With 1, 2 and 4 hidden, the layout takes the first two visible viewports, 0 and 3. Viewport 5 is
// left over: it is hidden but stays in use, and the stacking order does not change.
TEST_F(ViewportTable, TwoVerticalHidesTheViewportsLeftOver) {
  for (int v = 1; v <= 5; v++) ASSERT_EQ(make_new_viewport(), 1);
  for (int v : {1, 2, 4}) set_slot(v, VP_VISIBLE, 0.0f);
  EXPECT_EQ(standard_viewport_layout(1), 1);
  expect_place(0, {0, 0, 0.5f, 1});
  expect_place(3, {0.5f, 0, 0.5f, 1});
  EXPECT_EQ(slot(5, VP_VISIBLE), 0.0f);
  EXPECT_EQ(Viewports[5].in_use, 1);
  EXPECT_EQ(stacking(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

  // "one" hides the others and leaves the main border alone.
  set_slot(0, VP_BORDER_VISIBLE, 0.0f);
  EXPECT_EQ(standard_viewport_layout(0), 1);
  expect_place(0, {0, 0, 1, 1});
  EXPECT_EQ(slot(0, VP_BORDER_VISIBLE), 0.0f);
  EXPECT_EQ(slot(3, VP_VISIBLE), 0.0f);
}

// A refused code must change nothing: no redraw, no new viewport, and the main viewport still over
// the whole window.
TEST_F(ViewportTable, LayoutCodesOutsideTheTableAreRefused) {
  for (int code : {-1, 6}) {
    Redraws = 0;
    EXPECT_EQ(standard_viewport_layout(code), -1) << code;
    EXPECT_EQ(Redraws, 0);
    EXPECT_EQ(Num_active_viewports, 1);
    expect_place(0, {0, 0, 1, 1});
  }
}

TEST_F(ViewportTable, DeletedViewportsSetTheirBitInEveryPartAndTheDefaults) {
  qtest::fill_parts(qtest::sample_parts());
  for (int v = 1; v <= 5; v++) ASSERT_EQ(make_new_viewport(), 1);
  // Parts and defaults shown in viewports 0, 1, 3 and 4 only.
  const float shown_in = (float)(0xffff & ~((1 << 2) | (1 << 5)));
  // The mask has one bit per viewport and is kept in a float: 0xffff without bits 2 and 5 is
  // 0xffdb, or 65499, which a float holds exactly.
  for (int i = 0; i < Num_p_loaded; i++) parts[i]->attributes[SLOT_VIEWPORT_VIS] = shown_in;
  float defaults[PART_ATTR_SLOTS];
  int change[PART_ATTR_SLOTS] = {};
  // Part number -2 stands for the defaults. They are read first, then written back with only the
  // visibility slot flagged as changed.
  part_attributes(-2, 0, defaults, nullptr, nullptr, nullptr, 0);
  defaults[SLOT_VIEWPORT_VIS] = shown_in;
  change[SLOT_VIEWPORT_VIS] = 1;
  part_attributes(-2, 0, defaults, change, nullptr, nullptr, 1);

  set_slot(0, VP_VISIBLE, 0.0f);
  // Viewport 0 is in the list on purpose: removal must pass over it and still delete 2 and 5.
  int count = 3, list[MAX_VIEWPORTS] = {0, 2, 5};
  current_selected_viewports(&count, list, 1);
  remove_viewport();

  for (int i = 0; i < Num_p_loaded; i++)
    EXPECT_EQ(our_rint(parts[i]->attributes[SLOT_VIEWPORT_VIS]), 0xffff) << parts[i]->number;
  part_attributes(-2, 0, defaults, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(our_rint(defaults[SLOT_VIEWPORT_VIS]), 0xffff);
  EXPECT_EQ(stacking(), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(Viewports[2].in_use, 0);
  EXPECT_STREQ(Viewports[2].name, "");
  EXPECT_FLOAT_EQ(slot(2, VP_ORIGIN_X), 0.04f);  // back on its start-up grid place
  EXPECT_FLOAT_EQ(slot(2, VP_ORIGIN_Y), 0.52f);
  EXPECT_EQ(selected(), std::vector<int>{0});
  EXPECT_EQ(slot(0, VP_VISIBLE), 0.0f);  // others are left in use

  // Once the last of the others goes, the main viewport, hidden above, must be made visible again,
  // or nothing would be left to see.
  count = 3;
  int rest[MAX_VIEWPORTS] = {1, 3, 4};
  current_selected_viewports(&count, rest, 1);
  remove_viewport();
  EXPECT_EQ(stacking(), std::vector<int>{0});
  EXPECT_EQ(slot(0, VP_VISIBLE), 1.0f);
}

TEST(ViewportStart, GridOriginsAndNames) {
  global_init_viewports();
  EXPECT_STREQ(Viewports[0].name, "Main Viewport");
  EXPECT_STREQ(Viewports[7].name, "Viewport 7");
  EXPECT_EQ(Viewports[0].attributes[VP_BORDER_VISIBLE], 0.0f);
  struct {
    int v;
    float x, y;
  } grid[] = {{1, 0.04f, 0.76f}, {4, 0.04f, 0.04f}, {13, 0.76f, 0.76f}, {15, 0.76f, 0.28f}};
  // The grid fills by columns of four with a step of 0.24. Viewport 4 ends the first column at y =
  // 0.76 - 3 * 0.24 = 0.04; viewport 15 is third in the fourth column, at x = 0.04 + 3 * 0.24 =
  // 0.76 and y = 0.76 - 2 * 0.24 = 0.28.
  for (const auto &g : grid) {
    EXPECT_NEAR(Viewports[g.v].attributes[VP_ORIGIN_X], g.x, 1e-6f) << g.v;
    EXPECT_NEAR(Viewports[g.v].attributes[VP_ORIGIN_Y], g.y, 1e-6f) << g.v;
    EXPECT_EQ(Viewports[g.v].in_use, 0);
    EXPECT_EQ(Viewports[g.v].attributes[VP_VISIBLE], 0.0f);
  }
}

}  // namespace
