// The clock of the redraw-driven animations (see animation_clock.h).
#include "render/animation_clock.h"

#include "base/hooks.h"
#include "base/event_timer.h"
#include "model/anim_state.h"

int Animation_clock_drawing = 0;

namespace {

int (*Movers[ANIMATION_CLOCK_MOVERS])() = {};
int Mover_count = 0;
bool Pending = false;  // a tick is asked of the event loop

void tick() {
  Pending = false;
  if (!animation_clock_moving()) return;
  // A keyframe run or a flipbook load draws its own frames, and a redraw
  // under way (one that let events run) is not entered again: the clock
  // waits for them.
  if (!Animation_clock_drawing && !Ani_is_running && !Loading_flipbook && !Loading_flippix)
    redraw_all();
  animation_clock_poke();
}

}  // namespace

void animation_clock_add(int (*moving)()) {
  for (int k = 0; k < Mover_count; k++)
    if (Movers[k] == moving) return;
  if (moving && Mover_count < ANIMATION_CLOCK_MOVERS) Movers[Mover_count++] = moving;
}

int animation_clock_moving() {
  for (int k = 0; k < Mover_count; k++)
    if (Movers[k]()) return 1;
  return 0;
}

void animation_clock_poke() {
  if (Pending || !animation_clock_moving()) return;
  Pending = event_timer(ANIMATION_CLOCK_MS, tick) == 1;
}
