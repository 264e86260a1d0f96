// The saved window pictures (see viewport_images.h).  Owns Parray and
// Parray_stereo; the redraw's back-buffer copy, viewport-editing mode and
// the 6-D cursor fill and read them.  A buffer whose allocation failed stays
// null and is never touched: saving skips it and painting back redraws the
// scene instead.
#include "view/viewport_images.h"

#define GL_GLEXT_PROTOTYPES 1  // the pixel-buffer and framebuffer-object calls
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>

#include "base/alloc_gate.h"
#include "client/interf_settings.h"
#include "base/screen.h"
#include "render/disobj.h"
#include "render/display.h"
#include "view/viewport_gl2d.h"
#include "view/viewport_redraw.h"

unsigned char *Parray = nullptr;
unsigned char *Parray_stereo = nullptr;
long Parray_size = 0;
long Parray_stereo_size = 0;

static bool windowed_stereo() { return Stereo_mode && Stereo_in_window; }

// Bytes of a screen-sized RGBA picture; the window's size when no screen
// answers.
static long screen_bytes() {
  int w = 0, h = 0;
  if (!screen_size(0, &w, &h) || w <= 0 || h <= 0) {
    int x0, x1, y0, y1;
    grasal(&x0, &x1, &y0, &y1, 0, 0);
    w = x1 - x0 + 1;
    h = y1 - y0 + 1;
  }
  return 4L * (w > 0 ? w : 1) * (h > 0 ? h : 1);
}

// A buffer is made once, at the screen's size; where no screen answers it
// has the window's size of the moment, and grows when a larger window needs
// it (a picture that no longer fits would otherwise be skipped for good).
// It is mapped zero-filled from the kernel on huge pages: only the rows of
// the window's pictures become resident, in a few faults rather than one
// per 4 KiB page on the first picture saved.
static void allocate(unsigned char **buf, long *size, const char *name) {
  const long need = screen_bytes();
  if (*size >= need) return;
  gate_unmap(*buf, (size_t)*size);
  *size = need;
  *buf = static_cast<unsigned char *>(gate_map_zeroed((size_t)*size));
  if (!*buf) report_alloc_failure(__LINE__, "viewports", name);
}

void check_size_parray() {
  allocate(&Parray, &Parray_size, "Parray");
  if (windowed_stereo()) allocate(&Parray_stereo, &Parray_stereo_size, "Parray_stereo");
}

// Width and height of display Dpy_current's graphics window; false when a
// buffer of the screen's size could not hold it.
static bool window_size(int *w, int *h, long buffer_size) {
  int x0, x1, y0, y1;
  grasal(&x0, &x1, &y0, &y1, Dpy_current, 0);
  *w = x1 - x0 + 1;
  *h = y1 - y0 + 1;
  return *w > 0 && *h > 0 && 4L * *w * *h <= buffer_size;
}

static int eye_count() { return windowed_stereo() ? 2 : 1; }
static unsigned char *eye_buffer(int eye) { return eye == 0 ? Parray : Parray_stereo; }
static long eye_size(int eye) { return eye == 0 ? Parray_size : Parray_stereo_size; }

void read_6dinput_window_image() { read_window_image(0); }

void read_window_image(int back) {
  if (!gwin_gl_ready()) return;
  check_size_parray();
  for (int eye = 0; eye < eye_count(); eye++) {
    int w, h;
    unsigned char *buf = eye_buffer(eye);
    if (!buf || !window_size(&w, &h, eye_size(eye))) continue;
    // The frame shown is read from the screen: the front buffer of a
    // double-buffered window need not be readable through GL.
    if (!back && !windowed_stereo() && read_shown_window(w, h, 4, buf, Dpy_current)) continue;
    if (windowed_stereo() && back)
      glReadBuffer(eye == 0 ? GL_BACK_LEFT : GL_BACK_RIGHT);
    else if (windowed_stereo())
      glReadBuffer(eye == 0 ? GL_FRONT_LEFT : GL_FRONT_RIGHT);
    else
      glReadBuffer(back ? GL_BACK : GL_FRONT);
    gl2d_window_begin(w, h);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buf);
    gl2d_window_end();
  }
}

// Whether the current GL unpacks pixels from buffer objects (version 2.1
// or the extension).
static bool pixel_buffers_offered() {
  static int offered = -1;
  if (offered < 0) {
    if (!glGetString(GL_VERSION)) return false;  // no context yet: asked again next time
    const char *ext = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
    offered = gl_version_at_least(2, 1) ||
              (ext && strstr(ext, "GL_ARB_pixel_buffer_object") != nullptr);
  }
  return offered == 1;
}

// Draws a saved picture at the raster position. The GL keeps a copy of
// each of the last four pictures drawn from tightly packed rows, and a
// texture made of it, to draw an unchanged one again faster; these pictures
// change with every frame, so that is some 25 MB at a 1024 x 768 window kept
// for nothing. It keeps none read with rows skipped: the picture goes into a
// buffer object one row in, is read from there skipping that row, and the
// buffer is emptied after the draw (its storage goes once the GL has drawn
// from it).
static void draw_saved_picture(int w, int h, const unsigned char *pixels) {
  static GLuint buffer = 0;
  if (!pixel_buffers_offered()) {
    glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return;
  }
  const long row = 4L * w;
  if (!buffer) glGenBuffers(1, &buffer);
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer);
  glBufferData(GL_PIXEL_UNPACK_BUFFER, row * (h + 1), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_PIXEL_UNPACK_BUFFER, row, row * h, pixels);
  GLint skip = 0;
  glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skip);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
  glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, skip);
  glBufferData(GL_PIXEL_UNPACK_BUFFER, 0, nullptr, GL_STREAM_DRAW);
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

void write_6dinput_window_image() {
  if (!gwin_gl_ready()) return;
  bool missing = false;
  for (int eye = 0; eye < eye_count(); eye++) {
    int w, h;
    if (!eye_buffer(eye) || !window_size(&w, &h, eye_size(eye))) missing = true;
  }
  if (missing) {
    display_viewport_all(0, 0);
    return;
  }
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_CLIP_PLANE1);
  for (int eye = 0; eye < eye_count(); eye++) {
    int w, h;
    window_size(&w, &h, eye_size(eye));
    if (windowed_stereo()) glDrawBuffer(eye == 0 ? GL_BACK_LEFT : GL_BACK_RIGHT);
    gl2d_window_begin(w, h);
    gl_pixels_as_captured_begin();
    glRasterPos2i(0, 0);
    draw_saved_picture(w, h, eye_buffer(eye));
    gl_pixels_as_captured_end();
    gl2d_window_end();
  }
  if (Plane_clipp_toggle) glEnable(GL_CLIP_PLANE0);
  if (Plane2_clipp_toggle) glEnable(GL_CLIP_PLANE1);
}

void swap_keeping_frame(void (*swap)(), bool always) {
  const bool keep = Dpy_cnt == 1 && (always || Num_active_viewports > 1);
  if (keep) read_window_image(1);
  swap();
  if (!keep) return;
  // Where the screen can be read, the frame is taken again as shown: the
  // back buffer of a multisampled window may read back its samples
  // unresolved, without the smoothed edges the screen shows.
  int w, h;
  if (!windowed_stereo() && Parray && window_size(&w, &h, Parray_size))
    read_shown_window(w, h, 4, Parray, Dpy_current);
  write_6dinput_window_image();
}

void restore_viewport_mode_image() {
  if (Dpy_cnt <= 1) {
    write_6dinput_window_image();
    return;
  }
  float now[MAX_VIEWPORTS][4];
  for (int v = 0; v < MAX_VIEWPORTS; v++)
    for (int k = 0; k < 4; k++) {
      now[v][k] = Viewports[v].attributes[VP_ORIGIN_X + k];
      Viewports[v].attributes[VP_ORIGIN_X + k] = Saved_viewport_locations[v][k];
    }
  display_viewport_all(0, 0);
  for (int v = 0; v < MAX_VIEWPORTS; v++)
    for (int k = 0; k < 4; k++) Viewports[v].attributes[VP_ORIGIN_X + k] = now[v][k];
}

// ---- the scene under what is drawn over it -----------------------------------------------

namespace {
// The window's samples, copied into a framebuffer object of the window's
// size and sample count, and copied back: what is drawn over them then
// blends with the very samples a whole redraw has there.
GLuint Scene_framebuffer = 0, Scene_renderbuffer = 0;
int Framebuffer_w = 0, Framebuffer_h = 0;
bool Scene_kept = false;

void drop_scene_framebuffer() {
  if (Scene_framebuffer) glDeleteFramebuffers(1, &Scene_framebuffer);
  if (Scene_renderbuffer) glDeleteRenderbuffers(1, &Scene_renderbuffer);
  Scene_framebuffer = Scene_renderbuffer = 0;
  Framebuffer_w = Framebuffer_h = 0;
}

// The colour of the whole window from the read to the draw framebuffer,
// outside the scissor test (which would clip it); false when the GL
// refused.
bool blit_window(int w, int h) {
  const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  if (scissored) glEnable(GL_SCISSOR_TEST);
  return glGetError() == GL_NO_ERROR;
}

void clear_gl_errors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; i++) {
  }
}
}  // namespace

bool scene_picture_wanted() { return Dpy_cnt == 1 && Num_active_viewports > 1 && !Stereo_mode; }

void forget_scene_picture() { Scene_kept = false; }

bool scene_picture_possible() {
  int w, h;
  return scene_picture_wanted() && gwin_gl_ready() && gl_version_at_least(3, 0) &&
         window_size(&w, &h, screen_bytes());
}

void keep_scene_picture() {
  Scene_kept = false;
  if (!scene_picture_possible()) return;
  int w, h;
  window_size(&w, &h, screen_bytes());
  clear_gl_errors();
  if (!Scene_framebuffer || w != Framebuffer_w || h != Framebuffer_h) {
    drop_scene_framebuffer();
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    glGenRenderbuffers(1, &Scene_renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, Scene_renderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &Scene_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, Scene_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              Scene_renderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Framebuffer_w = w;
    Framebuffer_h = h;
  }
  GLint read_buffer = GL_BACK;
  glGetIntegerv(GL_READ_BUFFER, &read_buffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Scene_framebuffer);
  glReadBuffer(GL_BACK);
  Scene_kept = blit_window(w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer((GLenum)read_buffer);
  // A GL that cannot copy the window's samples keeps none: every redraw
  // then draws every viewport.
  if (!Scene_kept) drop_scene_framebuffer();
}

bool scene_picture_kept() {
  int w, h;
  return Scene_kept && scene_picture_wanted() && window_size(&w, &h, screen_bytes()) &&
         w == Framebuffer_w && h == Framebuffer_h;
}

bool paint_scene_picture() {
  if (!scene_picture_kept() || !gwin_gl_ready()) return false;
  clear_gl_errors();
  GLint draw_buffer = GL_BACK;
  glGetIntegerv(GL_DRAW_BUFFER, &draw_buffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Scene_framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  const bool painted = blit_window(Framebuffer_w, Framebuffer_h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDrawBuffer((GLenum)draw_buffer);
  if (!painted) Scene_kept = false;
  return painted;
}
