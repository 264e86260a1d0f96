// The back-end table of the vector-print library and what every back end
// shares: the window-to-device mapping and the gamma of output colours.
// Owns the one table (filled at each vekBeginPage for the page's device),
// the list of back ends by device, and the GL entry points the library
// calls.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "anim/anim_window.h"
#include "output/vek_internal.h"
#include "render/display.h"

namespace {

Vek_output_handles_rec Handles;

// The function filling the table for devices 16 (PostScript), 17 (EPS),
// 18 (HP-GL/2) and 19 (CGM); a device whose filler is taken away (null)
// cannot open a page.
Vek_fill_handles_fn Back_ends[4] = {vekrPSOutputHandles, vekrPSOutputHandles,
                                    vekrHPOutputHandles, vekrCGMOutputHandles};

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

bool vekrSkipsCulled(const Vek_context_rec *ctx, const Vek_fb_buf_rec *buf,
                     const Vek_prim_rec *prim) {
  return ctx->zcull && prim->culled && (buf->kind == VEK_3D || buf->kind == VEK_3D_COLOR);
}

bool vekrColourBuffer(const Vek_context_rec *ctx, const Vek_fb_buf_rec *buf) {
  return (buf->kind == VEK_2D_COLOR || buf->kind == VEK_3D_COLOR) &&
         ctx->color_model != VEK_STYLE_COLOR;
}

bool vekrSubdivides(const Vek_context_rec *ctx, const Vek_fb_buf_rec *buf) {
  return (ctx->smooth || buf->smooth) && vekrColourBuffer(ctx, buf) &&
         ctx->gl_color_mode != GL_INDEX_MODE;
}

const Vek_style_rec *vekrPrimStyle(const Vek_context_rec *ctx, const Vek_fb_buf_rec *buf) {
  return buf->own_style ? &buf->style : &ctx->style;
}

int vekrEdgeVisible(unsigned int mask, int k) { return k >= 32 ? 1 : (int)((mask >> k) & 1u); }

int vekrSubdStoreAdd(Vek_subd_store_rec *store, const float *device_xy, int edge_visible) {
  if (store->count >= 8) return -1;  // callers store at most 3 between flushes
  const int i = store->count++;
  store->xy[i][0] = device_xy[0];
  store->xy[i][1] = device_xy[1];
  store->edge[i] = edge_visible;
  return i;
}

int vekrSubdStoreTake(Vek_subd_store_rec *store, int count, int xy[16]) {
  const int n = std::max(0, std::min(count, store->count));
  for (int i = 0; i < n; i++) {
    xy[2 * i] = (int)store->xy[i][0];
    xy[2 * i + 1] = (int)store->xy[i][1];
  }
  store->count = 0;
  return n;
}

std::vector<int> vekrMapVertices(const Vek_map_rec *map, const float *v, int n, int pv) {
  std::vector<int> xy(2 * (size_t)std::max(n, 0));
  for (int i = 0; i < n; i++) {
    const float *p = v + (size_t)i * pv;
    vekrMapPoint(map, p[0], p[1], &xy[2 * (size_t)i]);
  }
  return xy;
}

void vekrMapCoord(const Vek_map_rec *map, const float *vertex, float *out) {
  int d[2];
  vekrMapPoint(map, vertex[0], vertex[1], d);
  out[0] = (float)d[0];
  out[1] = (float)d[1];
}

int vekrJoinSegment(Vek_fb_buf_rec *buf, const int p0[2], const int p1[2]) {
  const int how = !buf->path_open ? 0
                  : p0[0] == buf->path_end[0] && p0[1] == buf->path_end[1] ? 1
                                                                            : 2;
  buf->path_open = 1;
  buf->path_end[0] = p1[0];
  buf->path_end[1] = p1[1];
  return how;
}

bool vekrSameFont(Vek_font_rec *last, const Vek_text_item_rec *text) {
  if (text->family == last->family && text->style == last->style && text->size == last->size)
    return true;
  *last = Vek_font_rec{text->family, text->style, text->size};
  return false;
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
