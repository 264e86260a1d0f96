// The anim folder's passes of the redraw (see anim_redraw.h).
#include "anim/anim_redraw.h"

#include "anim/animate.h"
#include "render/redraw_passes.h"

namespace {

void flipbook_step(const Redraw_context &) { increment_flipbook(); }

void flipbook_page(const Redraw_context &) { display_flipbook_pix(); }

}  // namespace

void anim_install_redraw() {
  redraw_install(REDRAW_FLIPBOOK_STEP, flipbook_step);
  redraw_install(REDRAW_FLIPBOOK_PAGE, flipbook_page);
}
