// The clock of the animations that move on with each redraw of the
// graphics windows: a flipbook playing by itself and the animated traces.
// They have no loop of their own; while one of them moves, the clock asks
// the event loop for a redraw every ANIMATION_CLOCK_MS milliseconds (a
// timer of the event loop, so nothing spins and the windows, the panels
// and the driver link are served between frames), wherever the pointer
// is.  A redraw arms the clock when something moves; it stops by itself
// once nothing does.
#pragma once

#define ANIMATION_CLOCK_MS 20  // the pause between the end of a frame and the next
#define ANIMATION_CLOCK_MOVERS 4

// Adds a test of one kind of animation: nonzero while it moves on with
// each redraw.  The feature folders add theirs at start-up.
void animation_clock_add(int (*moving)());
// 1 while one of the animations moves.
int animation_clock_moving();
// Arms the clock when something moves and no tick is pending (a redraw
// calls it; so does whatever lets an animation move without a redraw).
void animation_clock_poke();
// Nonzero while a redraw is under way (a tick then draws no frame).
extern int Animation_clock_drawing;
