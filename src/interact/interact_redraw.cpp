// The interact folder's passes of the redraw (see interact_redraw.h).
#include "interact/interact_redraw.h"

#include "derived/clip.h"
#include "interact/cursor_tool.h"
#include "interact/stereo.h"
#include "interact/tool_records.h"
#include "render/redraw_passes.h"

namespace {

// The tools that are shown, with the seam curves of developed surfaces.
void tools(const Redraw_context &) {
  if (Curson) tracur();
  if (Lineon) tralin();
  if (Planon) trapln();
  if (Curve_clip_tool == 1 || Seam_Display == 1 || Seam_Display == 5) tracylinder();
  if (Curve_clip_tool == 3 || Seam_Display == 3) tracone();
  if (Curve_clip_tool == 2 || Seam_Display == 2) trasphere();
  if (Curve_clip_tool == 4 || Seam_Display == 4) trarevtool();
}

void cross(const Redraw_context &c) {
  if (Input_6d) draw_imersa_cross(Stereo_mode, c.eye);
}

}  // namespace

void interact_install_redraw() {
  redraw_install(REDRAW_TOOLS, tools);
  redraw_install(REDRAW_CROSS, cross);
}
