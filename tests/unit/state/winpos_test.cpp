// The display-free part of the window positions: -smallscreen fits every
// registry row into 1024 x 768 and chooses the font "6x10" when -fn gave
// none; positions scale from a 1280 x 1024 screen.
#include <gtest/gtest.h>

#include <cstring>

#include "state/winpos.h"

namespace {

// Compares the four fields one by one, as the tests expect exact values, -1 included.
bool same(const Winpos_geometry &a, const Winpos_geometry &b) {
  return a.width == b.width && a.height == b.height && a.x == b.x && a.y == b.y;
}

// A height above 768 is cut first, then the place is pulled in: the main window's x becomes 1024 -
// 910 = 114, the Transformation Editor's y 768 - 430 = 338. With no size known, a place is just
// held to the last pixel, 1023 or 767.
TEST(Winpos, SmallScreenFitsEveryRow) {
  struct Case {
    const char *row;
    Winpos_geometry given, fitted;
  } cases[] = {
      {"main window", {910, 1023, 366, 0}, {910, 768, 114, 0}},
      {"Transformation Editor", {-1, 430, 0, 800}, {-1, 430, 0, 338}},
      {"Command", {-1, -1, 0, 682}, {-1, -1, 0, 682}},
      {"Connect Server", {-1, -1, 137, 0}, {-1, -1, 137, 0}},
      {"Feature Detail Editor", {-1, 871, 0, 0}, {-1, 768, 0, 0}},
      {"Selected Part(s) Window", {300, 240, 0, 776}, {300, 240, 0, 528}},
      {"Main Parts List", {200, 990, 150, 0}, {200, 768, 150, 0}},
      {"Legend Visibility", {-1, -1, -1, -1}, {-1, -1, -1, -1}},
      {"placed past the right edge", {-1, -1, 1100, 900}, {-1, -1, 1023, 767}},
      {"wider than the screen", {1200, 700, 50, 20}, {1024, 700, 0, 20}},
  };
  for (const Case &c : cases) {
    Winpos_geometry rows[1] = {c.given};
    // A name already in the buffer counts as a font that was given.
    char font[16] = "fixed";
    winpos_small_screen(rows, 1, font, sizeof font);
    EXPECT_TRUE(same(rows[0], c.fitted))
        << c.row << ": " << rows[0].width << "x" << rows[0].height << "+" << rows[0].x << "+"
        << rows[0].y;
    EXPECT_STREQ(font, "fixed") << "a font given with -fn stays";
  }
}

TEST(Winpos, SmallScreenChoosesItsFontWhenNoneWasGiven) {
  char font[16] = "";
  // No rows are passed, so the font is chosen independently of them.
  winpos_small_screen(nullptr, 0, font, sizeof font);
  EXPECT_STREQ(font, "6x10");
}

TEST(Winpos, PositionsScaleFromTheBuiltInScreen) {
  Winpos_geometry rows[3] = {{910, 1023, 366, 0}, {-1, -1, 0, 682}, {-1, -1, -1, -1}};
  // Fractions are dropped: 366 * 1024 / 1280 = 292.8 gives 292, and 682 * 768 / 1024 = 511.5 gives
  // 511. Sizes stay, and -1 is not scaled.
  winpos_scale_positions(rows, 3, 1024, 768);
  EXPECT_TRUE(same(rows[0], Winpos_geometry{910, 1023, 292, 0}));
  EXPECT_TRUE(same(rows[1], Winpos_geometry{-1, -1, 0, 511}));
  EXPECT_TRUE(same(rows[2], Winpos_geometry{-1, -1, -1, -1}));
}

// Placed on a 1024 x 768 screen beside a detached display at 500x768+524+0.
TEST(Winpos, AWindowUnderTheDetachedDisplayMovesClearKeepingItsSize) {
  // Covers x from 524 to the right edge over the full height, so the free room is the 524 pixels
  // to its left.
  const Winpos_geometry display = {500, 768, 524, 0};
  // A window that fits ends where the display begins: 524 - 410 = 114, 524 - 300 = 224. One 600
  // wide can't fit; at x 0 it covers 76 pixels of the display, at the right edge 500. A size or
  // place of -1 leaves nothing to compute with, so the row stays.
  struct Case {
    const char *row;
    Winpos_geometry given, placed;
  } cases[] = {
      {"the main window under its left part", {410, 768, 329, 0}, {410, 768, 114, 0}},
      {"clear of it already", {410, 768, 100, 0}, {410, 768, 100, 0}},
      {"touching its edge", {410, 768, 114, 0}, {410, 768, 114, 0}},
      {"nearer its right side: no room there, so left",
       {300, 240, 700, 528}, {300, 240, 224, 528}},
      {"too wide for the room beside it: against the screen's edge on the side that "
       "covers least of it",
       {600, 768, 300, 0}, {600, 768, 0, 0}},
      {"a dialog wider than the room left of it: the same", {560, 300, 500, 100}, {560, 300, 0, 100}},
      {"of the toolkit's size", {-1, -1, 600, 100}, {-1, -1, 600, 100}},
      {"of the toolkit's place", {300, 240, -1, -1}, {300, 240, -1, -1}},
  };
  for (const Case &c : cases) {
    Winpos_geometry row = c.given;
    winpos_keep_clear(&row, 1024, 768, display);
    EXPECT_TRUE(same(row, c.placed))
        << c.row << ": " << row.width << "x" << row.height << "+" << row.x << "+" << row.y;
  }
  // A display of smaller height leaves room below it, the nearer place.
  Winpos_geometry row = {300, 200, 600, 300};
  // Moving down from y 300 to 400 takes 100 pixels, while going left to x 224 would take 376. At
  // 400 the window ends at 600, still on the screen.
  winpos_keep_clear(&row, 1024, 768, Winpos_geometry{400, 400, 524, 0});
  EXPECT_TRUE(same(row, Winpos_geometry{300, 200, 600, 400}))
      << row.width << "x" << row.height << "+" << row.x << "+" << row.y;
}

}  // namespace
