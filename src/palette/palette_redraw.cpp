// The palette folder's passes of the redraw (see palette_redraw.h).
#include "palette/palette_redraw.h"

#include "palette/annotate.h"
#include "palette/function.h"
#include "render/redraw_passes.h"

namespace {

// Draws the palette folder's share of a frame through three slots of the redraw pass list, filled
// once by palette_install_redraw; Legenf is tested on every pass, so clearing it hides the bars.
void legend(const Redraw_context &) {
  if (Legenf) draw_legend_bars();
}

void annotation(const Redraw_context &) { showtext(); }

void annotation_mode(const Redraw_context &) { display_annotation_mode(); }

}  // namespace

void palette_install_redraw() {
  redraw_install(REDRAW_LEGEND, legend);
  redraw_install(REDRAW_ANNOTATION, annotation);
  redraw_install(REDRAW_ANNOTATION_MODE, annotation_mode);
}
