// The separate window for recording and saving, and de-saturation (see
// anim_window.h).  Module state: the entered purposes, the pixel bounds each
// display had before it was switched, and the de-saturation factor.
#include "anim/anim_window.h"

#include <GL/gl.h>

#include "base/screen.h"
#include "client/interf_settings.h"
#include "model/camera.h"
#include "model/viewports.h"
#include "render/display.h"
#include "render/part_show.h"
#include "view/viewport_images.h"
#include "view/viewports.h"

Anim_window_ops Anim_window = {};

static int Stereo_window_on = 0;       // purpose 16 entered
static int Full_screen_window_on = 0;  // purpose 19 entered
static int Record_window_on = 0;       // purpose 13 entered
static int Saved_bounds[2][4];         // display bounds before purpose 13 was entered
static int Saved_full_bounds[2][4];    // display bounds before purpose 19 was entered
static float Desaturation = 1.0f;      // saturation factor of saved pictures

int anim_pbuffer_rendering() {
  return Anim_window.pbuffer_rendering ? Anim_window.pbuffer_rendering() : 0;
}

unsigned anim_read_buffer() { return GL_BACK; }

void anim_read_frame(int width, int height, unsigned format, unsigned char *out) {
  const int bytes = format == GL_RGB ? 3 : 4;
  if (Anim_window.read_window && Anim_window.read_window(width, height, bytes, out, Dpy_current))
    return;
  if (!gwin_gl_ready()) return;
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadBuffer(anim_read_buffer());
  glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, out);
  glPopClientAttrib();
}

void animation_window_geometry(int x0, int x1, int y0, int y1, int screen_height, int *x, int *y,
                               int *width, int *height) {
  *x = x0;
  *y = screen_height - y1 - 1;
  *width = x1 - x0 + 1;
  *height = y1 - y0 + 1;
}

static void wait_pipeline() {
  if (Anim_window.wait_x) Anim_window.wait_x();
  if (gwin_gl_ready()) glFinish();
}

// The displays whose drawing is switched: the detached one with two
// displays, else display 0.
static int first_display() { return Dpy_cnt == 2 ? 1 : 0; }
static int last_display() { return Dpy_cnt == 2 ? Dpy_cnt - 1 : 0; }

// Shows display d's separate window at x, y (from the top) with width x
// height pixels, makes it the display's drawing target with the main
// window's state, and lays the viewports out on the rectangle x0..x1,
// y0..y1 (from the bottom).
static void show_separate(int d, int x, int y, int w, int h, int x0, int x1, int y0, int y1) {
  if (Anim_window.show_var)
    Anim_window.show_var(!(Stereo_mode && Stereo_in_window), x, y, w, h, 1, d);
  copy_main_window_context(0);
  int code = 0, dd = d;
  gwin_gl_curwin(&code, 1, &dd);
  Dpy_current = d;
  if (gwin_gl_ready()) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();
  }
  int nx0 = x0, nx1 = x1, ny0 = y0, ny1 = y1;
  grasal(&nx0, &nx1, &ny0, &ny1, d, 1);
  viewport_all_resize();
  fix_up_viewport(1);
  Stencil_current_viewport = -1;
}

// Each handled display into its separate window: of the rectangle
// (purpose 13), or over its whole screen (purpose 19); the display's
// bounds before are kept in saved.
static void enter_separate(int x0, int x1, int y0, int y1, int full, int saved[2][4]) {
  int sw0 = 0, sh0 = 0;
  screen_size(0, &sw0, &sh0);
  for (int d = first_display(); d <= last_display(); d++) {
    int sw = sw0, sh = sh0;
    screen_size(d, &sw, &sh);
    if (full) x0 = 0, x1 = sw - 1, y0 = 0, y1 = sh - 1;
    int x, y, w, h;
    animation_window_geometry(x0, x1, y0, y1, sh, &x, &y, &w, &h);
    if (w == sw0 && h == sh0) x = 0, y = 0, w = sw, h = sh;
    int *b = saved[d];
    grasal(&b[0], &b[1], &b[2], &b[3], d, 0);
    show_separate(d, x, y, w, h, x0, x1, y0, y1);
  }
  Dpy_current = 0;
}

// Each handled display back to its main graphics window (normal or stereo
// form) with the bounds kept in saved.
static void leave_separate(int saved[2][4]) {
  for (int d = first_display(); d <= last_display(); d++) {
    if (Anim_window.show_var) Anim_window.show_var(1, 0, 0, 0, 0, 0, d);
    if (Anim_window.main_target) Anim_window.main_target(Stereo_mode ? 1 : 0, d);
  }
  copy_main_window_context(0);
  int code = 0, d0 = 0;
  gwin_gl_curwin(&code, 1, &d0);
  Dpy_current = 0;
  for (int d = first_display(); d <= last_display(); d++) {
    int *b = saved[d];
    grasal(&b[0], &b[1], &b[2], &b[3], d, 1);
  }
  viewport_all_resize();
  fix_up_viewport(1);
  Stencil_current_viewport = -1;
}

int handle_animation_window(int x0, int x1, int y0, int y1, int enter, int purpose) {
  if (purpose == ANIM_WINDOW_STEREO) {
    Stereo_window_on = enter != 0;
    return 0;
  }
  if (purpose == ANIM_WINDOW_FULL_SCREEN) {
    if (enter && !Full_screen_window_on) {
      enter_separate(0, 0, 0, 0, 1, Saved_full_bounds);
      Full_screen_window_on = 1;
    } else if (!enter && Full_screen_window_on) {
      leave_separate(Saved_full_bounds);
      Full_screen_window_on = 0;
    }
    wait_pipeline();
    return 0;
  }
  if (purpose != ANIM_WINDOW_RECORD) return -1;
  if (enter) {
    enter_separate(x0, x1, y0, y1, 0, Saved_bounds);
    Record_window_on = 1;
  } else {
    if (Record_window_on) {
      // Saved while the graphics filled the screen: back to that window,
      // the main window's bounds kept from the full screen's entry.
      if (Full_screen_window_on) {
        int full_screen[2][4];
        enter_separate(0, 0, 0, 0, 1, full_screen);
      } else {
        leave_separate(Saved_bounds);
      }
    }
    Record_window_on = 0;
  }
  wait_pipeline();
  return 0;
}

int animation_window_state(int purpose) {
  return purpose == ANIM_WINDOW_STEREO        ? Stereo_window_on
         : purpose == ANIM_WINDOW_FULL_SCREEN ? Full_screen_window_on
         : purpose == ANIM_WINDOW_RECORD      ? Record_window_on
                                              : 0;
}

void de_saturate_factor(float *factor, int mode) {
  if (mode == 0)
    *factor = Desaturation;
  else if (mode == 1)
    Desaturation = *factor;
}

void de_saturate_rgba(unsigned char *px, int count, float factor) {
  for (int i = 0; i < count; i++) {
    unsigned char *p = px + 4 * (size_t)i;
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    const float V = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const float m = r < g ? (r < b ? r : b) : (g < b ? g : b);
    if (V == 0.0f) continue;
    const float S = (V - m) / V * factor;
    if (S == 0.0f) continue;
    float H = r == V ? (g - b) / (V - m) : g == V ? 2 + (b - r) / (V - m) : 4 + (r - g) / (V - m);
    if (H < 0) H += 6;
    int k = (int)H;
    if (k > 5) k = 5;
    const float f = H - k;
    const float P = V * (1 - S), Q = V * (1 - S * f), T = V * (1 - S * (1 - f));
    float nr, ng, nb;
    switch (k) {
      case 0: nr = V, ng = T, nb = P; break;
      case 1: nr = Q, ng = V, nb = P; break;
      case 2: nr = P, ng = V, nb = T; break;
      case 3: nr = P, ng = Q, nb = V; break;
      case 4: nr = T, ng = P, nb = V; break;
      default: nr = V, ng = P, nb = Q; break;
    }
    p[0] = (unsigned char)(nr * 255.0f);
    p[1] = (unsigned char)(ng * 255.0f);
    p[2] = (unsigned char)(nb * 255.0f);
  }
}

void de_saturate_pixels(int count, float factor) {
  if (!Parray || (long)count * 4 > Parray_size) return;
  de_saturate_rgba(Parray, count, factor);
}

void de_saturate_window() {
  if (Dpy_cnt == 2) {
    Dpy_current = 1;
    int code = 0, d = 1;
    gwin_gl_curwin(&code, 1, &d);
  }
  float factor = 1.0f;
  de_saturate_factor(&factor, 0);
  if (!(factor > 0.0f && factor < 1.0f) || !gwin_gl_ready()) return;
  int x0, x1, y0, y1;
  grasal(&x0, &x1, &y0, &y1, Dpy_current, 0);
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  if (w <= 0 || h <= 0) return;
  check_size_parray();
  if (!Parray || (long)w * h * 4 > Parray_size) return;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glPushAttrib(GL_VIEWPORT_BIT | GL_ENABLE_BIT | GL_PIXEL_MODE_BIT);
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_DITHER);
  glLoadIdentity();
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  anim_read_frame(w, h, GL_RGBA, Parray);
  de_saturate_pixels(w * h, factor);
  glOrtho(0, w, 0, h, -1, 1);
  glRasterPos2i(0, 0);
  glDrawBuffer(GL_BACK);
  glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, Parray);
  glPopClientAttrib();
  glPopMatrix();
  glPopAttrib();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  swapbuffers();
}

