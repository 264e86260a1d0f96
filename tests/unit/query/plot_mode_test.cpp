// Plotter mode's geometry without a window: the zone of a plotter under a
// pixel, and what a drag from each zone makes of a plotter's location, axes
// and legend, with the limits that keep it whole and inside the window.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "query/plot_mode.h"
#include "query/plotter.h"

namespace {

// A 0.4 x 0.3 plotter at (0.1, 0.2) with the default axes and legend.
void sample(float a[PLOTTER_ATTRIBUTES]) {
  memcpy(a, Plotter_default_attr, sizeof(float) * PLOTTER_ATTRIBUTES);
  a[PLT_ORIGIN_X] = 0.1f, a[PLT_ORIGIN_Y] = 0.2f, a[PLT_WIDTH] = 0.4f, a[PLT_HEIGHT] = 0.3f;
}

TEST(PlotMode, ZoneUnderThePixel) {
  // 1000 x 1000 window: the plotter spans x 100..500, y 200..500.
  float a[PLOTTER_ATTRIBUTES];
  sample(a);
  struct Case {
    const char *what;
    int x, y, zone, cursor;
  } cases[] = {
      {"bottom-left corner", 105, 205, PLZ_BOTTOM_LEFT, 3},
      {"bottom-right corner", 495, 205, PLZ_BOTTOM_RIGHT, 4},
      {"top-left corner", 105, 495, PLZ_TOP_LEFT, 1},
      {"top-right corner", 495, 495, PLZ_TOP_RIGHT, 2},
      {"left edge", 102, 300, PLZ_LEFT, 6},
      {"right edge", 498, 300, PLZ_RIGHT, 7},
      {"bottom edge", 300, 202, PLZ_BOTTOM, 8},
      {"top edge", 300, 498, PLZ_TOP, 5},
      // axis origin at (0.2, 0.18) of the plotter: (180, 254)
      {"axis origin", 182, 251, PLZ_AXIS_ORIGIN, 9},
      // axis end at (0.95, 0.9): (480, 470)
      {"axis end", 478, 468, PLZ_AXIS_END, 9},
      // legend at (0.8, 0.8): (420, 440)
      {"legend", 423, 444, PLZ_LEGEND, 9},
      {"inside, on no handle", 300, 350, PLZ_NONE, 0},
  };
  for (const Case &c : cases) {
    int cursor = -1;
    EXPECT_EQ(plotter_hit_zone(a, 1000, 1000, c.x, c.y, &cursor), c.zone) << c.what;
    EXPECT_EQ(cursor, c.cursor) << c.what;
  }
}

TEST(PlotMode, DragFromEachZone) {
  float start[PLOTTER_ATTRIBUTES];
  sample(start);
  struct Case {
    const char *what;
    int zone;
    float dx, dy;
    int slot;
    float want;
  } cases[] = {
      {"left edge past the right stops 0.01 wide", PLZ_LEFT, 0.5f, 0, PLT_WIDTH, 0.01f},
      {"... its right edge kept", PLZ_LEFT, 0.5f, 0, PLT_ORIGIN_X, 0.49f},
      {"right edge widens", PLZ_RIGHT, 0.1f, 0, PLT_WIDTH, 0.5f},
      {"right edge pulled left stops at 0.01", PLZ_RIGHT, -0.6f, 0, PLT_WIDTH, 0.01f},
      {"bottom edge moves the origin", PLZ_BOTTOM, 0, 0.1f, PLT_ORIGIN_Y, 0.3f},
      {"... and shrinks", PLZ_BOTTOM, 0, 0.1f, PLT_HEIGHT, 0.2f},
      {"top edge heightens", PLZ_TOP_RIGHT, 0.0f, 0.1f, PLT_HEIGHT, 0.4f},
      {"a move beyond the right stops at 1", PLZ_NONE, 0.8f, 0, PLT_ORIGIN_X, 0.6f},
      {"a move below the bottom stops at 0", PLZ_NONE, 0, -0.5f, PLT_ORIGIN_Y, 0.0f},
      // dx / width = 0.1 of the plotter
      {"axis origin follows", PLZ_AXIS_ORIGIN, -0.04f, 0, PLT_AXIS_X_ORIGIN, 0.1f},
      {"axis origin stays before its end", PLZ_AXIS_ORIGIN, 0.4f, 0, PLT_AXIS_X_ORIGIN, 0.25f},
      {"axis end to the corner", PLZ_AXIS_END, 0.4f, 0, PLT_AXIS_X_SIZE, 0.8f},
      {"axis end keeps its least size", PLZ_AXIS_END, -0.4f, 0, PLT_AXIS_X_SIZE, 0.05f},
      {"legend stays inside", PLZ_LEGEND, 0.4f, 0, PLT_LEGEND_ORIGIN_X, 0.99f},
  };
  for (const Case &c : cases) {
    float out[PLOTTER_ATTRIBUTES];
    plotter_drag_values(c.zone, start, c.dx, c.dy, out);
    EXPECT_NEAR(out[c.slot], c.want, 1e-5f) << c.what;
  }
}

TEST(PlotMode, ZoneSlotsRecorded) {
  struct Case {
    int zone;
    std::vector<int> slots;
  } cases[] = {
      {PLZ_NONE, {PLT_ORIGIN_X, PLT_ORIGIN_Y}},
      {PLZ_BOTTOM_LEFT, {PLT_ORIGIN_X, PLT_ORIGIN_Y, PLT_WIDTH, PLT_HEIGHT}},
      {PLZ_RIGHT, {PLT_WIDTH}},
      {PLZ_TOP_RIGHT, {PLT_WIDTH, PLT_HEIGHT}},
      {PLZ_AXIS_END, {PLT_AXIS_X_SIZE, PLT_AXIS_Y_SIZE}},
      {PLZ_LEGEND, {PLT_LEGEND_ORIGIN_X, PLT_LEGEND_ORIGIN_Y}},
  };
  for (const Case &c : cases) {
    int flags[PLOTTER_ATTRIBUTES];
    plotter_zone_slots(c.zone, flags);
    std::vector<int> got;
    for (int s = 0; s < PLOTTER_ATTRIBUTES; s++)
      if (flags[s]) got.push_back(s);
    EXPECT_EQ(got, c.slots) << "zone " << c.zone;
  }
}

}  // namespace
