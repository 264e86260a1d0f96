// The anim folder's passes of the redraw (see anim_redraw.h).
#include "anim/anim_redraw.h"

#include "anim/animate.h"
#include "model/anim_state.h"
#include "render/animation_clock.h"
#include "render/redraw_passes.h"

namespace {

void flipbook_step(const Redraw_context &) { increment_flipbook(); }

void flipbook_page(const Redraw_context &) { display_flipbook_pix(); }

// A flipbook playing by itself moves on with each redraw.
int flipbook_playing() { return Flprun && Flpaut && flipbook_is_loaded() ? 1 : 0; }

}  // namespace

void anim_install_redraw() {
  redraw_install(REDRAW_FLIPBOOK_STEP, flipbook_step);
  redraw_install(REDRAW_FLIPBOOK_PAGE, flipbook_page);
  animation_clock_add(flipbook_playing);
}
