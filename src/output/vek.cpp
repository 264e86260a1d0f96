// The public operations of the vector-print library (see vek.h), the
// context reset and the page layout.  Owns the context array and the index
// of the current context; the generation (vek_generate.cpp), the feedback
// buffers (vek_fbbuf.cpp) and the item lists (vek_items.cpp) work on the
// context they are given.
//
// Every operation but vekInit, vekGetError, vekGetErrorMsg,
// vekGetPageStatus, vekBeginPage and vekEndPage does nothing while an error
// is pending.  Two states go beyond that rule so that GL and the output are
// never left in a broken state: vekEnd always takes GL out of feedback mode,
// and a flush that fails ends the page at once (its stream closed and
// forgotten, the GL attributes popped), after which the page's further
// calls do nothing until vekEndPage or the next vekBeginPage.
#include "output/vek_internal.h"

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "render/vector_print.h"

// Takes a page through the states NO_PAGE, PAGE, CAPTURE and GROUP. vekBeginPage resets the
// context and accepts the stream, so page settings must follow it. Each vekBegin and vekEnd pair
// then records GL feedback into a new buffer, while text, images and commands join that buffer or,
// outside a capture, the page's own lists. vekSetViewport and vekEndPage pass what was collected
// to vekrGenerate and free the buffers. The first error recorded blocks most operations until
// vekGetError reads it or the context is reset.
Vek_context_rec Vek_contexts[VEK_CONTEXTS];
// Stays -1 until vekInit. Errors before that go to context 0, where vekGetError also looks for
// them.
int Vek_current = -1;

namespace {

const int Gamma_entries = 1000;
const GLbitfield All_attributes = 0xFFFFF;

// The values are nested bits: 1 for an open page, 2 for a running capture, 4 for an open group.
// Testing state & 2 is therefore true in both CAPTURE and GROUP, while comparing with PAGE
// excludes them.
enum { NO_PAGE = 0, PAGE = 1, CAPTURE = 3, GROUP = 7 };

// The context of an operation that honours the sticky error: null (nothing
// to do) before vekInit (a state error is recorded), while an error is
// pending or after a failed flush.
Vek_context_rec *operation() {
  if (Vek_current < 0) {
    vekrSetError(&Vek_contexts[0], VEK_STATE_ERROR);
    return nullptr;
  }
  Vek_context_rec *c = &Vek_contexts[Vek_current];
  if (c->error != VEK_NO_ERROR || c->abandoned) return nullptr;
  return c;
}

// Records a state error unless the context's state is one of the allowed.
bool require(Vek_context_rec *c, bool allowed) {
  // The caller must still return when this is false; recording the error does not stop anything by
  // itself.
  if (!allowed) vekrSetError(c, VEK_STATE_ERROR);
  return allowed;
}
bool page_open(Vek_context_rec *c) { return require(c, c->state == PAGE); }
bool no_group(Vek_context_rec *c) { return require(c, c->state == PAGE || c->state == CAPTURE); }

// Hands the condition back so that a check can guard a return, or stand alone as the last
// statement of an operation when only the error matters.
bool fails(Vek_context_rec *c, bool bad, int code) {
  if (bad) vekrSetError(c, code);
  return bad;
}

// Not below zero, and a number.
bool nonnegative(float v) { return v >= 0.0f; }

void pop_attributes(Vek_context_rec *c) {
  // The flag makes the pop happen once per push, so several paths that end a page may call this
  // without unbalancing the GL attribute stack.
  if (!c->attrib_pushed) return;
  Vek_gl.PopAttrib();
  c->attrib_pushed = 0;
}

// A flush that failed: the page cannot go on.  Its stream is closed and
// forgotten, the buffers are freed and the GL attributes given back.
void abandon_page(Vek_context_rec *c) {
  if (c->output) fclose(c->output);
  c->output = nullptr;
  vekrFreeFBBufList(c);
  // Takes effect only if vekrGenerate left no error of its own, since the first one is kept.
  vekrSetError(c, VEK_RESOURCE_ERROR);
  pop_attributes(c);
  c->state = NO_PAGE;
}

void free_color_map(Vek_context_rec *c) {
  // The loop variable is a reference to the pointer, so the entry in the context is cleared and a
  // second call finds nothing to free.
  for (float *&a : c->color_map) {
    vekrFree(a);
    a = nullptr;
  }
  c->color_map_size = 0;
}

}  // namespace

Vek_context_rec *vekrContext() { return Vek_current < 0 ? nullptr : &Vek_contexts[Vek_current]; }

// Only the first error is kept, because later ones are often just its consequences.
void vekrSetError(Vek_context_rec *ctx, int code) {
  if (ctx->error == VEK_NO_ERROR) ctx->error = code;
}

// Null means that no capture is running. Callers use this to choose between the buffer's settings
// and lists and those of the page.
Vek_fb_buf_rec *vekrCurrentBuffer(Vek_context_rec *ctx) {
  if (!(ctx->state & 2) || !ctx->buffers || ctx->current_buffer < 0) return nullptr;
  return ctx->buffers[ctx->current_buffer];
}

// Everything the context owns has to be released before the assignment below, which overwrites the
// pointers. The assignment also zeroes what is not set afterwards, including the pending error,
// the abandoned flag and the state.
void vekrResetContext(Vek_context_rec *c) {
  vekrFree(c->gamma_table);
  free_color_map(c);
  vekrFree(c->creator);
  vekrFree(c->title);
  vekrFree(c->for_whom);
  vekrFree(c->work);
  vekrClearTextList(&c->texts);
  vekrClearImageList(&c->images);
  vekrClearCmdList(&c->commands);
  vekrFreeFBBufList(c);
  *c = Vek_context_rec{};
  c->subdiv_depth = 3;
  c->ps_level = 2;
  c->cgm_encoding = 144;
  c->hp_hardclip = 1;
  c->zcull_res = 2.0f;
  c->preview_step = 2;
  c->hp_units = 1016.0f;
  c->inverse_gamma = 1.0;
  // Starting from zeros gives an empty viewport if GL does not fill the array;
  // vekrComputePageLayout then skips the aspect fit.
  GLint vp[4] = {0, 0, 0, 0};
  Vek_gl.GetIntegerv(GL_VIEWPORT, vp);
  for (int i = 0; i < 4; i++) c->gl_viewport[i] = c->preview_rect[i] = (float)vp[i];
  c->sort_scale = c->inverse_sort_scale = 1.0f;
  c->color_model = VEK_RGB;
  c->orientation = VEK_PORTRAIT;
  c->page_width_in = 8.5f;
  c->page_height_in = 11.0f;
  for (float &m : c->margins) m = 0.5f;
  c->copies = 1;
  vekrDefaultStyle(c, &c->style, 1);
  c->font_family = 97;
  c->font_style = 106;
  c->font_size = 12.0f;
  // Here and in the next lines -1 means empty, because 0 is a valid index.
  c->buffer_blocks = -1;
  c->current_buffer = -1;
  c->texts.last = c->images.last = c->commands.last = -1;
}

// Converts the page from inches to device units and fits the drawing area inside the margins at
// the viewport's aspect ratio. It must run again when the page size, the margins or hp_units
// change, since the results are stored in the context.
void vekrComputePageLayout(Vek_context_rec *c) {
  const bool hp = c->device == VEK_HPGL2;
  const bool landscape = c->orientation == VEK_LANDSCAPE;
  const float u = hp ? c->hp_units : 7200.0f;
  float l = c->margins[0], r = c->margins[1], t = c->margins[2], b = c->margins[3];
  float hx = 0.0f, hy = 0.0f;
  // The hard-clip border is taken out of the margins here and added back when the drawing area is
  // sized, so a margin smaller than the border grows to it. In portrait a left margin of 0.5
  // becomes 0.225, which with 0.275 is 0.5 again, while a top margin of 0.5 becomes 0 and the full
  // 0.525 applies.
  if (hp && c->hp_hardclip) {
    hx = landscape ? 0.525f : 0.275f;
    hy = landscape ? 0.275f : 0.525f;
    l = std::max(0.0f, l - hx);
    r = std::max(0.0f, r - hx);
    t = std::max(0.0f, t - hy);
    b = std::max(0.0f, b - hy);
  }
  float W = c->page_width_in * u, H = c->page_height_in * u;
  // The width and height are kept in portrait terms, and landscape swaps them only here.
  if (landscape) std::swap(W, H);
  c->page_width = W;
  c->page_height = H;
  // The origin uses the reduced margins, so with hard clipping it is measured from the inner edge
  // of the border. At 1016 units per inch a remaining margin of 0.225 gives 228.6.
  c->origin_x = l * u;
  c->origin_y = b * u;
  float dw = W - (l + r + 2 * hx) * u, dh = H - (t + b + 2 * hy) * u;
  const float vw = c->gl_viewport[2], vh = c->gl_viewport[3];
  // The negated comparisons also catch NaN.
  if (!(dw > 0.0f) || !(dh > 0.0f)) {
    dw = dh = 0.0f;  // no room left inside the margins
  } else if (vw > 0.0f && vh > 0.0f) {
    // Shrinks the side that is too long for the viewport. The default page at 7200 units per inch
    // leaves 54000 by 72000; for an 800 by 600 viewport 0.75 is below 1.33, so the width stays and
    // the height becomes 600 * 54000 / 800 = 40500.
    if (dw / dh < vw / vh)
      dh = vh * dw / vw;
    else
      dw = vw * dh / vh;
  }
  c->draw_width = dw;
  c->draw_height = dh;
  // Before vekBeginPage has set the handles there is no device to inform, so the layout is only
  // stored.
  if (c->handles && c->handles->setupPage) c->handles->setupPage(c);
}

// In colour-index mode the first component carries the raw index and the other two are 0, so a
// consumer must check gl_color_mode before treating the result as RGB. RGBA colours are clamped to
// 0..1.
void vekrGetCurrentColor(Vek_context_rec *c, float color[3]) {
  if (c->gl_color_mode == GL_INDEX_MODE) {
    GLfloat index = 0.0f;
    Vek_gl.GetFloatv(GL_CURRENT_INDEX, &index);
    color[0] = index;
    color[1] = color[2] = 0.0f;
    return;
  }
  GLfloat rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  Vek_gl.GetFloatv(GL_CURRENT_COLOR, rgba);
  for (int i = 0; i < 3; i++) color[i] = std::min(1.0f, std::max(0.0f, rgba[i]));
}

// ---- public operations ------------------------------------------------------------

void vekInit() {
  Vek_current = 0;
  vekrResetContext(&Vek_contexts[0]);
}

// Reading the error also clears it, which lets the operations work again unless the page was
// abandoned.
int vekGetError() {
  Vek_context_rec *c = Vek_current < 0 ? &Vek_contexts[0] : &Vek_contexts[Vek_current];
  const int code = c->error;
  c->error = VEK_NO_ERROR;
  return code;
}

const char *vekGetErrorMsg(int code) {
  static const char *const texts[] = {"no error",    "parameter error", "resource error",
                                      "state error", "I/O error",       "GL error"};
  return code >= VEK_NO_ERROR && code <= VEK_GL_ERROR ? texts[code] : "unknown error";
}

// Unlike vekGetError this leaves a pending error in place. Asking while no page is open, or during
// a capture, records a state error of its own.
int vekGetPageStatus() {
  Vek_context_rec *c = Vek_current < 0 ? &Vek_contexts[0] : &Vek_contexts[Vek_current];
  if (c->error != VEK_NO_ERROR) return c->error;
  if (Vek_current < 0 || c->state != PAGE) {
    vekrSetError(c, VEK_STATE_ERROR);
    return c->error;
  }
  return c->page_status;
}

void vekBeginPage(int device, const char *creator, const char *title, const char *for_whom,
                  FILE *file) {
  if (Vek_current < 0) {
    vekrSetError(&Vek_contexts[0], VEK_STATE_ERROR);
    return;
  }
  Vek_context_rec *c = &Vek_contexts[Vek_current];
  // Checked before the reset, because resetting an open page would lose its stream and its
  // attribute push.
  if (!require(c, c->state == NO_PAGE)) return;
  // This also clears an error left from an earlier page, and it puts every setting back to its
  // default.
  vekrResetContext(c);
  if (fails(c, device < VEK_PS || device > VEK_CGM, VEK_PARAM_ERROR)) return;
  if (fails(c, !creator || !title || !for_whom, VEK_PARAM_ERROR)) return;
  if (fails(c, !file, VEK_IO_ERROR)) return;
  const int flags = fcntl(fileno(file), F_GETFL);
  if (fails(c, flags == -1, VEK_IO_ERROR)) return;
  // The stream must be open for writing only and not in append mode. A stream refused here or by a
  // later check is not stored, so the caller still has to close it; once the page has begun, this
  // library closes it.
  if (fails(c, (flags & O_APPEND) || (flags & O_ACCMODE) != O_WRONLY, VEK_IO_ERROR)) return;
  c->device = device;
  // The first call only asks whether the device has output handles; they are fetched by the next
  // line. The device must be set before, as it is part of the context passed in.
  if (fails(c, vekrOutputHandles(c) == 0, VEK_RESOURCE_ERROR)) return;
  c->handles = vekrGetOutputHandles();
  vekrComputePageLayout(c);
  c->creator = vekrStrdup(creator);
  c->title = vekrStrdup(title);
  c->for_whom = vekrStrdup(for_whom);
  // GL state is saved only after all checks have passed, so a refused page leaves nothing to pop.
  Vek_gl.PushAttrib(All_attributes);
  c->attrib_pushed = 1;
  GLboolean rgba = GL_TRUE;
  Vek_gl.GetBooleanv(GL_RGBA_MODE, &rgba);
  c->gl_color_mode = rgba ? GL_RGBA_MODE : GL_INDEX_MODE;
  c->state = PAGE;
  c->output = file;
}

void vekEndPage() {
  if (Vek_current < 0) {
    vekrSetError(&Vek_contexts[0], VEK_STATE_ERROR);
    return;
  }
  Vek_context_rec *c = &Vek_contexts[Vek_current];
  // With an error pending nothing is generated and the state stays as it is; only the GL
  // attributes are given back. After vekGetError a second vekEndPage can still finish a page that
  // is open.
  if (c->error != VEK_NO_ERROR) {
    pop_attributes(c);
    return;
  }
  if (c->abandoned) {  // the page already ended with its failed flush
    c->abandoned = 0;
    return;
  }
  if (!page_open(c)) return;
  c->state = NO_PAGE;
  // The second argument tells the two callers apart: true for the end of the page, false for a
  // flush between viewports.
  if (!vekrGenerate(c, true)) {
    abandon_page(c);
    // The page ends with this very call, so there are no further page calls to swallow and the
    // flag stays clear.
    c->abandoned = 0;
    return;
  }
  // Closing writes out what stdio still buffers, so a full disk may show up only here; hence the
  // result is checked.
  const int closed = fclose(c->output);
  c->output = nullptr;
  if (closed != 0) vekrSetError(c, VEK_IO_ERROR);
  vekrFreeFBBufList(c);
  pop_attributes(c);
}

// All arguments are checked before any is stored, so a rejected call leaves the page as it was.
// Margins that use up the whole width are accepted and give an empty drawing area.
void vekSetPage(float width, float height, int orientation, int copies, float left, float right,
                float top, float bottom) {
  Vek_context_rec *c = operation();
  if (!c || !page_open(c)) return;
  if (fails(c, !nonnegative(width) || !nonnegative(height), VEK_PARAM_ERROR)) return;
  if (fails(c, orientation != VEK_PORTRAIT && orientation != VEK_LANDSCAPE, VEK_PARAM_ERROR))
    return;
  if (fails(c, copies < 0, VEK_PARAM_ERROR)) return;
  for (float m : {left, right, top, bottom})
    if (fails(c, !nonnegative(m), VEK_PARAM_ERROR)) return;
  if (fails(c, width < left + right || height < top + bottom, VEK_PARAM_ERROR)) return;
  c->page_width_in = width;
  c->page_height_in = height;
  c->orientation = orientation;
  c->copies = copies;
  c->margins[0] = left;
  c->margins[1] = right;
  c->margins[2] = top;
  c->margins[3] = bottom;
  vekrComputePageLayout(c);
}

void vekSetDevice(int model, int device_integer) {
  Vek_context_rec *c = operation();
  if (!c || !page_open(c)) return;
  if (model == VEK_CMYK) {
    // The check uses the PostScript level set so far, so vekSetInteger must have chosen the level
    // before CMYK is asked for.
    if (fails(c, c->ps_level == 1 || c->device == VEK_HPGL2, VEK_PARAM_ERROR)) return;
    c->color_model = model;
  } else if (model == VEK_STYLE_COLOR || model == VEK_GRAY || model == VEK_RGB) {
    c->color_model = model;
  } else if (fails(c, model != 0, VEK_PARAM_ERROR)) {
    return;
  }
  fails(c, device_integer < 0, VEK_PARAM_ERROR);
}

void vekEnable(int option) {
  Vek_context_rec *c = operation();
  if (!c || !no_group(c)) return;
  Vek_fb_buf_rec *buf = vekrCurrentBuffer(c);
  switch (option) {
    // During a capture smoothing applies to the current buffer alone; outside it changes the page
    // setting. The switches below, up to VEK_AT_ORIGIN, act on the context in either case.
    case VEK_SMOOTH: (buf ? buf->smooth : c->smooth) = 1; break;
    case VEK_ZCULL: c->zcull = 1; break;
    case VEK_RLE_IMAGES: c->rle_images = 1; break;
    case VEK_HP_HARDCLIP: c->hp_hardclip = 1; break;
    case VEK_BUFFER_ORDER: c->buffer_order = 1; break;
    case VEK_EPS_PREVIEW: c->eps_preview = 1; break;
    case VEK_AT_ORIGIN: c->at_origin = 1; break;
    case VEK_CONNECT_LINES:
      // Connecting lines is a property of a single 2D buffer, so it needs a running capture:
      // outside one it is a state error, and for a 3D buffer a parameter error.
      if (!require(c, buf != nullptr)) return;
      if (fails(c, buf->kind != VEK_2D, VEK_PARAM_ERROR)) return;
      buf->connect_lines = 1;
      break;
    // Accepted without any effect.
    case 240: case 241: case 242: break;
    default: vekrSetError(c, VEK_PARAM_ERROR);
  }
}

void vekDisable(int option) {
  Vek_context_rec *c = operation();
  if (!c || !no_group(c)) return;
  Vek_fb_buf_rec *buf = vekrCurrentBuffer(c);
  switch (option) {
    case VEK_SMOOTH: (buf ? buf->smooth : c->smooth) = 0; break;
    case VEK_ZCULL: c->zcull = 0; break;
    case VEK_RLE_IMAGES: c->rle_images = 0; break;
    case VEK_HP_HARDCLIP: c->hp_hardclip = 0; break;
    case VEK_BUFFER_ORDER: c->buffer_order = 0; break;
    case VEK_EPS_PREVIEW: c->eps_preview = 0; break;
    case VEK_AT_ORIGIN: c->at_origin = 0; break;
    case 240: case 241: case 242: break;
    default: vekrSetError(c, VEK_PARAM_ERROR);  // VEK_CONNECT_LINES too
  }
}

// Each value is stored only if it is in range; otherwise the old one stays and a parameter error
// is recorded.
void vekSetInteger(int token, int value) {
  Vek_context_rec *c = operation();
  if (!c || !page_open(c)) return;
  switch (token) {
    case VEK_SUBDIV_DEPTH:
      if (!fails(c, value <= 0, VEK_PARAM_ERROR)) c->subdiv_depth = value;
      break;
    case VEK_PS_LEVEL:
      if (!fails(c, value < 1 || value > 3, VEK_PARAM_ERROR)) c->ps_level = value;
      break;
    case VEK_CGM_ENCODING:
      if (!fails(c, value < 144 || value > 146, VEK_PARAM_ERROR)) c->cgm_encoding = value;
      break;
    case VEK_PREVIEW_STEP:
      if (!fails(c, value <= 0, VEK_PARAM_ERROR)) c->preview_step = value;
      break;
    default: vekrSetError(c, VEK_PARAM_ERROR);
  }
}

void vekSetFloat(int token, float value) {
  Vek_context_rec *c = operation();
  if (!c || !page_open(c)) return;
  // The first test is written as a negation so that NaN fails too; infinity is caught by the
  // second.
  if (fails(c, !(value > 0.0f) || !std::isfinite(value), VEK_PARAM_ERROR)) return;
  switch (token) {
    case VEK_ZCULL_RES: c->zcull_res = value; break;
    case VEK_HP_UNITS:
      c->hp_units = value;
      // The stored layout is in device units, so it has to be worked out again for the new scale.
      vekrComputePageLayout(c);
      break;
    case VEK_GAMMA:
      // A gamma of 1 needs no table. One allocated earlier is kept and refilled if another gamma
      // is set later.
      if (value == 1.0f) {
        c->inverse_gamma = 1.0;
        break;
      }
      if (!c->gamma_table)
        c->gamma_table = (float *)vekrMalloc(Gamma_entries * sizeof(float));
      if (fails(c, !c->gamma_table, VEK_RESOURCE_ERROR)) return;
      c->inverse_gamma = 1.0 / value;
      // Entry i holds the corrected value of i / 999, so the table runs from 0 to exactly 1. With
      // gamma 2 the exponent is 0.5 and entry 250 becomes about 0.5.
      for (int i = 0; i < Gamma_entries; i++)
        c->gamma_table[i] = (float)std::pow(i / 999.0, c->inverse_gamma);
      break;
    default: vekrSetError(c, VEK_PARAM_ERROR);
  }
}

void vekSetViewport(int mode, const float *border, const float *fill) {
  Vek_context_rec *c = operation();
  if (!c || !page_open(c)) return;
  if (fails(c, mode < VEK_VIEWPORT || mode > VEK_VIEWPORT_BORDER_FILL, VEK_PARAM_ERROR)) return;
  // What was captured so far belongs to the previous viewport, so it is written out before the new
  // one begins.
  if (!vekrGenerate(c, false)) {
    abandon_page(c);
    // Set so that the calls still to come for this page are ignored, even after the caller has
    // read the error.
    c->abandoned = 1;
    return;
  }
  vekrFreeFBBufList(c);
  // Preset with the page's viewport, which is used if the query writes nothing.
  GLint vp[4] = {(GLint)c->gl_viewport[0], (GLint)c->gl_viewport[1], (GLint)c->gl_viewport[2],
                 (GLint)c->gl_viewport[3]};
  Vek_gl.GetIntegerv(GL_VIEWPORT, vp);
  // A mode that draws a border or a fill without its colour gets black or white.
  static const float black[3] = {0.0f, 0.0f, 0.0f}, white[3] = {1.0f, 1.0f, 1.0f};
  c->handles->beginViewport(c, vp, border ? border : black, fill ? fill : white, mode);
}

void vekSetStyle(int colour, int point_size, int line_width, float width_scale, int dash) {
  // The counters are updated before any check, so they include calls that are then refused or
  // ignored.
  Vek_calls.styles++;
  Vek_calls.last_stippled = dash;
  Vek_context_rec *c = operation();
  if (!c || !no_group(c)) return;
  if (fails(c, !nonnegative(width_scale), VEK_PARAM_ERROR)) return;
  Vek_fb_buf_rec *buf = vekrCurrentBuffer(c);
  // A buffer takes its style once; a second call in the same capture is a state error. The page
  // style may be set repeatedly.
  if (buf && !require(c, !buf->own_style)) return;
  Vek_style_rec *s = buf ? &buf->style : &c->style;
  // Under VEK_STYLE_COLOR a buffer keeps the colour it already has, and only the page style takes
  // the current GL colour.
  if (colour && !(buf && c->color_model == VEK_STYLE_COLOR)) vekrGetCurrentColor(c, s->color);
  if (point_size) Vek_gl.GetFloatv(GL_POINT_SIZE, &s->point_size);
  if (line_width) Vek_gl.GetFloatv(GL_LINE_WIDTH, &s->line_width);
  s->dash = dash ? 1 : 0;
  if (dash) {
    // The old values are the starting point, so they survive if GL returns nothing.
    GLint repeat = s->dash_repeat, pattern = s->dash_pattern;
    Vek_gl.GetIntegerv(GL_LINE_STIPPLE_REPEAT, &repeat);
    Vek_gl.GetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
    s->dash_repeat = repeat;
    s->dash_pattern = (unsigned short)pattern;
  }
  s->width_scale = width_scale;
  if (buf) buf->own_style = 1;
}

void vekBegin(int kind, int size) {
  Vek_calls.begins++;
  Vek_calls.last_type = kind;
  Vek_calls.last_size = size;
  Vek_context_rec *c = operation();
  if (!c || !page_open(c)) return;
  if (fails(c, kind < VEK_2D || kind > VEK_3D_COLOR, VEK_PARAM_ERROR)) return;
  if (fails(c, size < 0, VEK_PARAM_ERROR)) return;
  // Passed by address because vekrNewFBBuf may change the count; GL must be told the resulting
  // value, not the requested size.
  int values = size;
  if (!vekrNewFBBuf(c, kind, &values)) {
    vekrSetError(c, VEK_RESOURCE_ERROR);
    // Drops all buffers of the page, not just the one that could not be made.
    vekrFreeFBBufList(c);
    return;
  }
  Vek_fb_buf_rec *buf = c->buffers[c->current_buffer];
  const GLenum type = kind == VEK_2D ? GL_2D : kind == VEK_3D ? GL_3D : GL_3D_COLOR;
  // GL requires the feedback buffer to be given before feedback mode is entered.
  Vek_gl.FeedbackBuffer(values, type, buf->values);
  Vek_gl.RenderMode(GL_FEEDBACK);
  c->state = CAPTURE;
}

void vekEnd() {
  Vek_calls.ends++;
  Vek_context_rec *c = vekrContext();
  if (!c) {
    vekrSetError(&Vek_contexts[0], VEK_STATE_ERROR);
    return;
  }
  // GL leaves feedback mode here even while an error is pending: the
  // drawing after the capture must reach the screen again.
  if (!(c->state & 2)) {
    if (c->error == VEK_NO_ERROR && !c->abandoned) vekrSetError(c, VEK_STATE_ERROR);
    return;
  }
  c->state = PAGE;
  Vek_gl.Finish();
  // Leaving feedback mode returns the number of values written, or a negative number if the buffer
  // overflowed. After an overflow the buffer counts as empty and a resource error is recorded;
  // otherwise the count is limited to the capacity.
  const GLint n = Vek_gl.RenderMode(GL_RENDER);
  Vek_fb_buf_rec *buf = c->buffers[c->current_buffer];
  buf->filled = n < 0 ? 0 : std::min<GLint>(n, buf->capacity);
  if (n < 0) vekrSetError(c, VEK_RESOURCE_ERROR);
}

void vekBeginGroup(int code) {
  Vek_context_rec *c = operation();
  if (!c || !require(c, c->state == CAPTURE)) return;
  if (fails(c, code != VEK_POLYGON_GROUP, VEK_PARAM_ERROR)) return;
  float color[3];
  vekrGetCurrentColor(c, color);
  // The group start goes into the feedback stream as four pass-through values: the marker 1 and
  // the three colour components. GL keeps them in order with the primitives, so the group encloses
  // exactly what is drawn until the marker 2 of vekEndGroup.
  Vek_gl.PassThrough(1.0f);
  for (float v : color) Vek_gl.PassThrough(v);
  c->state = GROUP;
}

void vekEndGroup() {
  Vek_context_rec *c = operation();
  if (!c || !require(c, c->state == GROUP)) return;
  Vek_gl.PassThrough(2.0f);
  c->state = CAPTURE;
}

void vekSetColorMapSize(int n) {
  Vek_context_rec *c = operation();
  if (!c || !page_open(c)) return;
  if (fails(c, n <= 0, VEK_PARAM_ERROR)) return;
  free_color_map(c);
  // One array for each colour component. If any allocation fails, those already made are released
  // and the size stays 0, which makes vekSetColorMapEntry refuse entries.
  for (float *&a : c->color_map) {
    a = (float *)vekrMalloc(sizeof(float) * (size_t)n);
    if (!a) {
      free_color_map(c);
      vekrSetError(c, VEK_RESOURCE_ERROR);
      return;
    }
  }
  c->color_map_size = n;
}

void vekSetColorMapEntry(int index, float red, float green, float blue) {
  Vek_context_rec *c = operation();
  if (!c || !require(c, c->state == PAGE && c->color_map_size > 0)) return;
  if (fails(c, index < 0 || index >= c->color_map_size, VEK_PARAM_ERROR)) return;
  const float rgb[3] = {red, green, blue};
  for (int i = 0; i < 3; i++)
    c->color_map[i][index] = rgb[i] > 0.0f ? std::min(1.0f, rgb[i]) : 0.0f;
}

void vekSetFont(int family, int style, float size) {
  Vek_context_rec *c = operation();
  // Allowed in every state with an open page, even inside a group, as it touches only the context.
  // Later text uses the new font.
  if (!c || !require(c, c->state != NO_PAGE)) return;
  if (fails(c, family < 96 || family > 101 || style < 106 || style > 109 || !(size > 0.0f),
            VEK_PARAM_ERROR))
    return;
  c->font_family = family;
  c->font_style = style;
  c->font_size = size;
}

void vekImage(int x, int y, int width, int height) {
  Vek_context_rec *c = operation();
  if (!c || !no_group(c)) return;
  if (fails(c, c->device == VEK_HPGL2, VEK_PARAM_ERROR)) return;
  if (fails(c, x < 0 || y < 0 || width < 0 || height < 0, VEK_PARAM_ERROR)) return;
  Vek_fb_buf_rec *buf = vekrCurrentBuffer(c);
  Vek_image_list_rec *list = buf ? &buf->images : &c->images;
  const int i = vekrAddImageItem(list, x, y, width, height);
  if (fails(c, i < 0, VEK_RESOURCE_ERROR)) return;
  // The pixels are read during the call, so the image has to be in the framebuffer already.
  fails(c, !vekrReadPixels(c, list->items[i], 1, 1), VEK_RESOURCE_ERROR);
}

void vekText(const char *text, float angle) {
  Vek_calls.texts++;
  Vek_context_rec *c = operation();
  if (!c || !no_group(c)) return;
  if (fails(c, !text, VEK_PARAM_ERROR)) return;
  GLfloat pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  GLboolean valid = GL_FALSE;
  Vek_gl.GetFloatv(GL_CURRENT_RASTER_POSITION, pos);
  Vek_gl.GetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  // An invalid raster position, as when it was clipped away, drops the text without an error, just
  // as GL would draw nothing.
  if (!valid) return;
  float color[3];
  if (c->color_model == VEK_STYLE_COLOR) {
    for (int i = 0; i < 3; i++) color[i] = c->style.color[i];
  } else {
    vekrGetCurrentColor(c, color);
  }
  Vek_fb_buf_rec *buf = vekrCurrentBuffer(c);
  const int i = vekrAddTextItem(c, buf ? &buf->texts : &c->texts, text, angle, pos, color);
  if (fails(c, i < 0, VEK_RESOURCE_ERROR)) return;
  // Inside a capture the marker 3 and the item's index go into the feedback stream, which records
  // where the text falls among the primitives. Page text has no stream to be placed in.
  if (buf) {
    Vek_gl.PassThrough(3.0f);
    Vek_gl.PassThrough((float)i);
  }
}

void vekInsertCommand(int point, const char *text) {
  Vek_context_rec *c = operation();
  if (!c || !no_group(c)) return;
  Vek_fb_buf_rec *buf = vekrCurrentBuffer(c);
  const bool page_point = point == 48 || point == 49 || point == 52 || point == 53;
  const bool buffer_point = point == 50 || point == 51;
  // Points 48, 49, 52 and 53 belong to the page and 50 and 51 to a buffer. Point 50 outside a
  // capture is thus a state error, while an unknown point passes this test and becomes a parameter
  // error in the next one.
  if (!require(c, !(buf && page_point) && !(!buf && buffer_point))) return;
  if (fails(c, (!page_point && !buffer_point) || !text, VEK_PARAM_ERROR)) return;
  fails(c, vekrAddCmdItem(c, buf ? &buf->commands : &c->commands, point, text) < 0,
        VEK_RESOURCE_ERROR);
}

void vekGetPageCoord(const float *x, const float *y, float *out) {
  Vek_context_rec *c = operation();
  if (!c || !page_open(c)) return;
  if (fails(c, !x || !y || !out, VEK_PARAM_ERROR)) return;
  // Copied first, so out may point at the same memory as x or y.
  const float vertex[2] = {*x, *y};
  c->handles->pageCoord(vertex, out);
}

void vekEPSPreview(int x, int y, int width, int height) {
  Vek_context_rec *c = operation();
  if (!c || !no_group(c)) return;
  if (fails(c, c->device != VEK_EPS || x < 0 || y < 0 || width < 0 || height < 0,
            VEK_PARAM_ERROR))
    return;
  // Replaces the rectangle that the reset took from the GL viewport. It is only stored here, in
  // the order x, y, width, height.
  c->preview_rect[0] = (float)x;
  c->preview_rect[1] = (float)y;
  c->preview_rect[2] = (float)width;
  c->preview_rect[3] = (float)height;
}
