// A window's rectangle on a screen kept off another window that must stay
// in sight (the detached graphics display when it shares the main screen:
// without a window manager nothing under a dialog can be moved into view).
#pragma once

// A rectangle on a screen in pixels, borders and frames included.
struct Screen_box {
  int x, y, w, h;
};

// A place on one axis pushed onto a screen extent: up or left just enough
// for size to fit, and never before 0.
int onto_screen_axis(int pos, int size, int extent);

// Whether the two rectangles share a pixel.
bool boxes_overlap(const Screen_box &a, const Screen_box &b);

// Moves box, keeping its size, off keep when it overlaps it: to the nearest
// place beside keep (left of, right of, above or below it) that lies wholly
// on the sw x sh screen.  When no such place exists (the screen has no room
// beside keep for a box of this size), the box goes to the one of those four
// places, pushed onto the screen, that covers the least of keep (the
// nearest of equals), so as much of keep as can be stays in sight.  A box
// clear of keep, or an empty box or keep, is left alone.  1 when moved.
int keep_box_clear(Screen_box *box, int sw, int sh, const Screen_box &keep);
