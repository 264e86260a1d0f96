// The back-end table of the vector-print library and what every back end
// shares: the window-to-device mapping and the gamma of output colours.
// Owns the one table (filled at each vekBeginPage for the page's device),
// the list of back ends by device, and the GL entry points the library
// calls.
#include <cmath>
#include <cstring>
#include <vector>

#include "anim/anim_window.h"
#include "output/vek_internal.h"
#include "render/display.h"

namespace {

Vek_output_handles_rec Handles;

// The function filling the table for devices 16 (PostScript), 17 (EPS),
// 18 (HP-GL/2) and 19 (CGM); null for a device whose back end is not
// built, which then cannot open a page.
Vek_fill_handles_fn Back_ends[4] = {vekrPSOutputHandles, vekrPSOutputHandles, nullptr, nullptr};

}  // namespace

Vek_fill_handles_fn vekrSetBackEnd(int device, Vek_fill_handles_fn fill) {
  if (device < VEK_PS || device > VEK_CGM) return nullptr;
  Vek_fill_handles_fn old = Back_ends[device - VEK_PS];
  Back_ends[device - VEK_PS] = fill;
  return old;
}

int vekrOutputHandles(Vek_context_rec *ctx) {
  if (ctx->device < VEK_PS || ctx->device > VEK_CGM) return 0;
  Vek_fill_handles_fn fill = Back_ends[ctx->device - VEK_PS];
  if (!fill) return 0;
  fill(&Handles);
  return ctx->device;
}

Vek_output_handles_rec *vekrGetOutputHandles() { return &Handles; }

void vekrMapSetup(const Vek_context_rec *ctx, Vek_map_rec *map) {
  const float vw = ctx->gl_viewport[2], vh = ctx->gl_viewport[3];
  // A GL viewport without area maps everything onto the area's corner.
  map->sx = vw > 0.0f ? ctx->draw_width / vw : 0.0f;
  map->sy = vh > 0.0f ? ctx->draw_height / vh : 0.0f;
  map->tx = ctx->gl_viewport[0] * map->sx + ctx->origin_x;
  map->ty = ctx->gl_viewport[1] * map->sy + ctx->origin_y;
}

void vekrMapPoint(const Vek_map_rec *map, float x, float y, int out[2]) {
  out[0] = (int)(x * map->sx + map->tx);
  out[1] = (int)(y * map->sy + map->ty);
}

void vekrMapRect(const Vek_map_rec *map, float x, float y, float w, float h, int out[4]) {
  int lo[2], hi[2];
  vekrMapPoint(map, x, y, lo);
  vekrMapPoint(map, x + w, y + h, hi);
  out[0] = lo[0];
  out[1] = lo[1];
  out[2] = hi[0] - lo[0];
  out[3] = hi[1] - lo[1];
}

float vekrGammaComponent(const Vek_context_rec *ctx, float c) {
  if (ctx->inverse_gamma == 1.0 || !ctx->gamma_table) return c;
  if (!(c > 0.0f)) return 0.0f;
  if (c >= 1.0f) return 1.0f;
  return ctx->gamma_table[(int)(c * 999.0f)];
}

// ---- GL ---------------------------------------------------------------------------

// The window itself through the animation window's X read: a GL read of
// the front buffer answers black on some displays.
static int read_shown(int x, int y, int w, int h, unsigned char *rgb) {
  if (!Anim_window.read_window || x < 0 || y < 0 || w <= 0 || h <= 0) return 0;
  const int W = x + w, H = y + h;
  std::vector<unsigned char> all((size_t)W * H * 3);
  if (!Anim_window.read_window(W, H, 3, all.data(), Dpy_current)) return 0;
  for (int j = 0; j < h; j++)
    memcpy(rgb + (size_t)j * w * 3, &all[((size_t)(y + j) * W + x) * 3], (size_t)w * 3);
  return 1;
}

Vek_gl_rec vekrRealGl() {
  Vek_gl_rec gl;
  gl.FeedbackBuffer = glFeedbackBuffer;
  gl.RenderMode = glRenderMode;
  gl.PassThrough = glPassThrough;
  gl.Finish = glFinish;
  gl.GetIntegerv = glGetIntegerv;
  gl.GetFloatv = glGetFloatv;
  gl.GetBooleanv = glGetBooleanv;
  gl.PushAttrib = glPushAttrib;
  gl.PopAttrib = glPopAttrib;
  gl.Disable = glDisable;
  gl.PixelStorei = glPixelStorei;
  gl.ReadBuffer = glReadBuffer;
  gl.ReadPixels = glReadPixels;
  gl.ReadShown = read_shown;
  return gl;
}

Vek_gl_rec Vek_gl = vekrRealGl();
