// The window redraw of the current viewport (see redraw.h) and the steps the
// two redraw drivers share (see redraw_passes.h).  Owns the stereo frustum
// results and the calls in use; everything else it reads is owned elsewhere
// and only Viewport_current, Resort_transparent, Last_current_mode, the
// stereo field size and, for the duration of a call, Quivane_display_list and
// Box_mode_always are written here.  It reads the flipbook, mode and stereo
// settings of the features; what they draw reaches it through the pass
// slots.
#include "render/redraw.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "model/anim_state.h"
#include "base/matrix.h"
#include "base/hooks.h"
#include "base/screen.h"
#include "client/cmd_play.h"
#include "client/interf_settings.h"
#include "model/tools.h"
#include "render/animation_clock.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/hidden_line.h"
#include "render/redraw_passes.h"
#include "render/transparent.h"
#include "view/viewer_state.h"
#include "view/viewport_gl2d.h"
#include "view/viewport_images.h"
#include "view/viewports.h"

float Stereo_left = 0.0f, Stereo_right = 0.0f, Stereo_top = 0.0f, Stereo_bottom = 0.0f;
float Stereo_eye = 0.0f;
void (*toggle_stereo_buffer_windep)(int buffer) = nullptr;

void draw_tools() { redraw_run(REDRAW_TOOLS); }

namespace {

void real_stereo_buffer(int buffer) {
  if (toggle_stereo_buffer_windep) toggle_stereo_buffer_windep(buffer);
}
void annotation_screen() { redraw_run(REDRAW_ANNOTATION_MODE); }
void plotter_screen() { redraw_run(REDRAW_PLOTTER_MODE); }

constexpr Redraw_calls Real_calls = {disobj,           disobj_hidden, erase_screen,
                                     swapbuffers,      real_stereo_buffer,
                                     plotter_screen,
                                     annotation_screen, display_viewport_mode};

}  // namespace

Redraw_calls Redraw_current_calls = Real_calls;

// ---- steps the two drivers share ------------------------------------------------------------

Redraw_context redraw_context(unsigned variant, int parts_type) {
  Redraw_context c;
  c.variant = variant;
  if (variant & (REDRAW_VIEWPORTS | REDRAW_VIEWPORTS_STEREO)) {
    c.hidden = Hlinet != 0;
    c.parts_type = Flprun ? 0 : 1;
    c.transparent = !Hlinet && !Flprun;
  } else if (variant == REDRAW_NOSWAP) {
    c.hidden = Hlinet != 0;
    c.parts_type = Flprun ? 0 : parts_type;
    // Types 0 and 4 end with the transparent elements themselves: one
    // transparent pass only.
    c.transparent = !c.hidden && c.parts_type != 0 && c.parts_type != 4;
  } else {
    // While an interaction draws fast transparency the stereo pair and the
    // rubber band leave the transparent elements out.
    const bool fast = variant != REDRAW_WINDOW && Performance_alpha;
    c.hidden = Hlinet && !Flprun;
    c.parts_type = Flprun || fast ? 0 : 1;
    c.transparent = !Hlinet && !Flprun && !fast;
  }
  return c;
}

Redraw_settings::Redraw_settings() : list(Quivane_display_list), box(Box_mode_always) {
  if (Quivane_display_list == 0 && Flprun && !Flppix && !Loading_flipbook)
    Quivane_display_list = 1;
  Animation_clock_drawing++;
}

// The animations that move on with each redraw ask for their next frame.
Redraw_settings::~Redraw_settings() {
  Quivane_display_list = list;
  Box_mode_always = box;
  Animation_clock_drawing--;
  animation_clock_poke();
}

void redraw_make_display_current(int d) {
  int code = 0;
  Dpy_current = d;
  gwin_gl_curwin(&code, 1, &d);
}

void redraw_switch_display(int d, bool copy_transforms) {
  if (Dpy_cnt < 2 || d == Dpy_current) return;
  redraw_make_display_current(d);
  if (d != 0 && copy_transforms) copy_transforms_from_root_window(d);
}

namespace {
// A display is drawn fully when it is the only one, or display 1.
bool drawn_fully(int d) { return Dpy_cnt < 2 || d == 1; }
}  // namespace

bool redraw_begin_display(int d) {
  const bool full = drawn_fully(d);
  if (!full) Box_mode_always = 1;
  redraw_switch_display(d, true);
  return full;
}

bool redraw_flipbook_step() {
  if (!Flprun || !Flpaut) return false;
  redraw_run(REDRAW_FLIPBOOK_STEP);
  return true;
}

bool redraw_flipbook_pixels() { return Flppix && Flprun; }

bool redraw_flipbook_page() {
  if (!redraw_flipbook_pixels()) return false;
  redraw_run(REDRAW_FLIPBOOK_PAGE);
  return true;
}

bool redraw_mode_screen(void (*plotters)()) {
  const int mode = marks_mode();
  void (*screen)() = mode == 4   ? plotters
                     : mode == 3 ? Redraw_current_calls.annotation_mode
                     : mode == 5 ? Redraw_current_calls.viewport_mode
                                 : nullptr;
  if (!screen) return false;
  Last_current_mode = -1;
  screen();
  return true;
}

namespace {

template <typename T>
float eye_separation(float angle, float distance) {
  return (float)(T(distance) * std::tan(T(angle) * T(Deg_to_rad)) / T(Stereo_offset));
}

template <typename T>
void eye_setup(float angle, float distance, float front, float back, float aspect, float s,
               Stereo_eye_rec *eye) {
  const T radians = T(angle) * T(Deg_to_rad);
  const T t1 = std::tan(radians);
  const T t2 = std::tan(radians / (Anim_aspect_ratio * aspect));
  const float shift = (front / distance) * s;
  eye->left = -t1 * front - shift;
  eye->right = t1 * front - shift;
  eye->bottom = -t2 * front;
  eye->top = t2 * front;
  eye->near_z = front;
  eye->far_z = back;
  eye->view_dx = -s;
}

}  // namespace

float redraw_eye_separation(float angle, float distance, bool single) {
  return single ? eye_separation<float>(angle, distance) : eye_separation<double>(angle, distance);
}

void redraw_eye_setup(float angle, float distance, float front, float back, float aspect, float s,
                      bool single, Stereo_eye_rec *eye) {
  if (single)
    eye_setup<float>(angle, distance, front, back, aspect, s, eye);
  else
    eye_setup<double>(angle, distance, front, back, aspect, s, eye);
}

void redraw_eye_load(const Stereo_eye_rec &eye, const float view[16], const float ctm[16]) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(eye.left, eye.right, eye.bottom, eye.top, eye.near_z, eye.far_z);
  glMatrixMode(GL_MODELVIEW);
  float moved[16];
  memcpy(moved, view, sizeof moved);
  moved[12] += eye.view_dx;
  glLoadMatrixf(moved);
  glMultMatrixf(ctm);
}

void redraw_eye_buffer(int buffer) {
  if (!Stereo_in_window) {
    Redraw_current_calls.stereo_buffer(buffer);
    return;
  }
  GLboolean stereo = GL_FALSE;
  glGetBooleanv(GL_STEREO, &stereo);
  if (!stereo)
    glDrawBuffer(GL_BACK);
  else
    glDrawBuffer(buffer == 1 ? GL_BACK_LEFT : GL_BACK_RIGHT);
}

// ---- the window redraw ----------------------------------------------------------------------

namespace {

// The common start of a redraw: false while playback defers refresh;
// otherwise the floating z-clip planes are fitted first.
bool redraw_wanted() {
  if (refresh_deferred()) return false;
  if (Floating_z_planes) adjust_floating_z_planes();
  return true;
}

void back_to_display_0() {
  if (Dpy_cnt >= 2 && Dpy_current != 0) redraw_switch_display(0, false);
}

// The overlap mask of the current viewport (rebuilt when another
// viewport's is held, or always), with the stencil test on.  Rebuilding
// makes display 0 current, so display d is made current again.
void overlap_stencil_on(int d, bool always) {
  if (always || Stencil_current_viewport != Viewport_current) {
    viewport_create_stencil_buffer();
    redraw_switch_display(d, false);
  }
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, 0, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// The flipbook's step of the first display, with the step of the animated
// traces it carries.  Whether the traces stepped.
bool flipbook_and_traces() {
  if (!redraw_flipbook_step()) return false;
  redraw_run(REDRAW_TRACE_STEP);
  return true;
}

// The current viewport: an invisible viewport 0 is still erased, another
// invisible one left untouched.
void draw_viewport(const Redraw_context &c) {
  if (Viewports[Viewport_current].attributes[VP_VISIBLE] == 0.0f) {
    if (Viewport_current == 0) Redraw_current_calls.erase_screen();
    return;
  }
  Redraw_current_calls.erase_screen();
  redraw_passes(REDRAW_IN_VIEWPORT, c);
}

// The viewports at stacking positions [first, end) drawn in turn, starting
// with the current one, each after the first made current and set up; the
// projection, model-view and GL viewport saved around them when there are
// several; the viewport current on entry made current again.
void stacked_viewports(int first, int end, const Redraw_context &c) {
  const int remembered = Viewport_current;
  int last_set_up = Viewport_current;
  const bool several = end - first >= 2;
  float projection[16];
  if (several) {
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    gl_viewport_save();
  }
  for (int i = first; i < end; i++) {
    draw_viewport(c);
    if (!several || i == end - 1) continue;
    Viewport_current = Viewport_display_order[i + 1];
    if (Viewports[Viewport_current].attributes[VP_VISIBLE] == 0.0f) continue;
    if (Viewport_current != last_set_up) {
      Resort_transparent = 1;
      last_set_up = Viewport_current;
    }
    fix_up_viewport(1);
  }
  if (several) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    gl_viewport_restore();
  }
  Viewport_current = remembered;
  if (last_set_up != remembered) Resort_transparent = 1;
}

// Positions [first, end) of the viewports a redraw without the stencil
// buffer draws: the current one and, when viewports overlap, every one
// above it.
void viewports_from_current(bool overlap, int *first, int *end) {
  *first = 0;
  *end = 1;
  const int at = viewport_stack_location(Viewport_current);
  if (!overlap || at < 0) return;
  *first = at;
  *end = Num_active_viewports;
}

// The graphics windows redrawn: the current viewport's window redraw while
// one viewport is in use, else every viewport.
void redraw_windows() {
  if (Num_active_viewports == 1)
    display_all();
  else
    viewports_display_all();
}

}  // namespace

void render_install_redraw() { Hooks.redraw = redraw_windows; }

void redraw_calls(const Redraw_calls *c) {
  Redraw_calls &calls = Redraw_current_calls;
  calls = Real_calls;
  if (!c) return;
  if (c->disobj) calls.disobj = c->disobj;
  if (c->disobj_hidden) calls.disobj_hidden = c->disobj_hidden;
  if (c->erase_screen) calls.erase_screen = c->erase_screen;
  if (c->swapbuffers) calls.swapbuffers = c->swapbuffers;
  if (c->stereo_buffer) calls.stereo_buffer = c->stereo_buffer;
  if (c->plotter_mode) calls.plotter_mode = c->plotter_mode;
  if (c->annotation_mode) calls.annotation_mode = c->annotation_mode;
  if (c->viewport_mode) calls.viewport_mode = c->viewport_mode;
}

void display_all() {
  if (!redraw_wanted()) return;
  if (redraw_mode_screen(Redraw_current_calls.plotter_mode)) return;
  // The current viewport is drawn over the scene kept of the others; until
  // one is kept every viewport is drawn. Where none can be kept (an older
  // GL) the current viewport is drawn over the shown frame.
  if (scene_picture_possible() && !scene_picture_kept()) {
    viewports_display_all();
    return;
  }
  if (Stereo_mode) {
    forget_scene_picture();
    float ctm[16], at[3], from[3], view[16], distance, angle;
    current_ctm(ctm, 0);
    view_param(at, from, view, &distance, 0);
    perspective_angle(&angle, 0);
    display_all_stereo(at, from, distance, ctm, view, angle);
    return;
  }
  Redraw_settings settings;
  bool traces_stepped = false;
  const bool overlap = Num_viewports_overlapping > 0;
  for (int d = 0; d < Dpy_cnt; d++) {
    Redraw_context c = redraw_context(REDRAW_WINDOW);
    c.last = d == Dpy_cnt - 1;
    c.full = redraw_begin_display(d);
    int first = 0, end = 1;
    if (Use_stencil_buffer) {
      if (overlap) overlap_stencil_on(d, false);
    } else {
      viewports_from_current(overlap, &first, &end);
    }
    if (d == 0) traces_stepped = flipbook_and_traces();
    if (!redraw_flipbook_page()) {
      if (d == 0) redraw_run(REDRAW_ISO_STEP);
      paint_scene_picture();
      stacked_viewports(first, end, c);
      if (Use_stencil_buffer && overlap) glDisable(GL_STENCIL_TEST);
      keep_scene_picture();
      c.traces_stepped = traces_stepped;
      redraw_passes(REDRAW_OVER_SCENE, c);
    } else {
      forget_scene_picture();
    }
    // After a pixel page too: nothing drawn later is masked.
    if (Use_stencil_buffer && overlap) glDisable(GL_STENCIL_TEST);
    // Only the current viewport was drawn: the others must still be in the
    // back buffer for the next such redraw.
    swap_keeping_frame(Redraw_current_calls.swapbuffers);
    Box_mode_always = settings.box;
  }
  back_to_display_0();
}

void display_all_stereo(const float *, const float *, float distance, const Matrix_4x4_rec ctm,
                        const Matrix_4x4_rec view, float angle) {
  if (!redraw_wanted()) return;
  Redraw_settings settings;
  const bool overlap = Num_viewports_overlapping > 0;
  bool traces_stepped = false;
  for (int d = 0; d < Dpy_cnt; d++) {
    const bool last = d == Dpy_cnt - 1, full = redraw_begin_display(d);
    if (Stereo_in_window) {
      int x0, x1, y0, y1;
      grasal(&x0, &x1, &y0, &y1, d, 0);
      Stereo_xres = x1 - x0 + 1;
      Stereo_yres = y1 - y0 + 1;
    }
    const float *a = Viewports[Viewport_current].attributes;
    const float aspect = (a[VP_WIDTH] * (float)Stereo_xres) / (a[VP_HEIGHT] * (float)Stereo_yres);
    float near_z, far_z;
    zclipp_locat(&near_z, &far_z, 0);
    const float s = redraw_eye_separation(angle, distance, true);
    if (d == 0) {
      traces_stepped = flipbook_and_traces();
      redraw_run(REDRAW_ISO_STEP);
    }
    Stereo_eye_rec frustum = {0, 0, 0, 0, 0, 0, 0};
    for (int eye = 0; eye < 2; eye++) {
      redraw_eye_buffer(eye + 1);
      if (overlap) overlap_stencil_on(d, true);
      Redraw_current_calls.erase_screen();
      redraw_eye_setup(angle, distance, near_z, far_z, aspect, eye == 0 ? -s / 2 : s / 2, true,
                       &frustum);
      redraw_eye_load(frustum, view, ctm);
      Redraw_context c = redraw_context(REDRAW_WINDOW_STEREO);
      c.eye = eye;
      c.full = full;
      redraw_passes(REDRAW_IN_VIEWPORT, c);
      if (overlap) glDisable(GL_STENCIL_TEST);
      if (!redraw_flipbook_pixels()) redraw_passes(REDRAW_OVER_SCENE, c);
    }
    if (Stereo_in_window) glDrawBuffer(GL_BACK);
    Stereo_left = (float)frustum.left;
    Stereo_right = (float)frustum.right;
    Stereo_bottom = (float)frustum.bottom;
    Stereo_top = (float)frustum.top;
    Stereo_eye = s / 2;
    if (!traces_stepped && last) redraw_run(REDRAW_TRACE_STEP);
    Redraw_current_calls.swapbuffers();
    Box_mode_always = settings.box;
  }
  back_to_display_0();
}

int rubber_band_height(int x1, int y1, int x2, int y2, int kind) {
  if (kind != 5) return y2 - y1;
  const Viewport_rec vp = viewport_on_input_display(Viewport_current);
  const double aspect = (double)(vp.x1 - vp.x0 + 1) / (double)(vp.y1 - vp.y0 + 1);
  int h = (int)((double)(x2 - x1) / aspect);
  return y2 < y1 ? -h : h;
}

void display_all_rubber_band(int x1, int y1, int x2, int y2, int kind) {
  if (refresh_deferred()) return;
  Redraw_settings settings;
  if (Dpy_cnt >= 2) Box_mode_always = 1;
  if ((kind == 5 || kind == 102) && x1 > x2) {
    const int t = x1;
    x1 = x2;
    x2 = t;
  }
  const int h = rubber_band_height(x1, y1, x2, y2, kind);
  // The band goes over the window the pointer drags in, in its pixels.
  const int drawn = input_display_enter();
  bool stencil = false;
  int first = 0, end = 1;
  if (Use_stencil_buffer) {
    if (Num_active_viewports >= 2) {
      overlap_stencil_on(Dpy_current, false);
      stencil = true;
    }
  } else {
    // From the current viewport's own place in the stack upward: the ones
    // below it are not covered by what changes.
    viewports_from_current(Num_active_viewports >= 2, &first, &end);
  }
  const bool traces_stepped = flipbook_and_traces();
  if (!redraw_flipbook_page()) {
    redraw_run(REDRAW_ISO_STEP);
    Redraw_context c = redraw_context(REDRAW_RUBBER_BAND);
    c.full = drawn_fully(Dpy_current);
    paint_scene_picture();
    stacked_viewports(first, end, c);
    keep_scene_picture();
    c.traces_stepped = traces_stepped;
    redraw_passes(REDRAW_OVER_SCENE, c);
  }
  // The overlay in window pixels over the current viewport.
  const Viewport_rec vp = viewport_on_input_display(Viewport_current);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(vp.x0, vp.x1, vp.y0, vp.y1, -1, 1);
  glDisable(GL_DEPTH_TEST);
  glColor3f(1, 1, 1);
  glDisable(GL_LINE_STIPPLE);
  glLineWidth(2);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  if (kind == 4) {
    glBegin(GL_LINES);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glEnd();
  } else if (kind == 5 || kind == 102) {
    glRecti(x1, y1, x2, y1 + h);
  }
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_DEPTH_TEST);
  if (stencil) glDisable(GL_STENCIL_TEST);
  Redraw_current_calls.swapbuffers();
  input_display_leave(drawn);
}

void noswap_display_all(int type) {
  if (!redraw_wanted()) return;
  Redraw_settings settings;
  const bool overlap = Num_viewports_overlapping > 0;
  bool traces_stepped = false;
  for (int d = 0; d < Dpy_cnt; d++) {
    Redraw_context c = redraw_context(REDRAW_NOSWAP, type);
    c.last = d == Dpy_cnt - 1;
    c.full = redraw_begin_display(d);
    if (overlap) overlap_stencil_on(d, false);
    if (d == 0) traces_stepped = flipbook_and_traces();
    if (!redraw_flipbook_page()) {
      if (d == 0) redraw_run(REDRAW_ISO_STEP);
      paint_scene_picture();
      if (Viewports[Viewport_current].attributes[VP_VISIBLE] != 0.0f) {
        Redraw_current_calls.erase_screen();
        redraw_passes(REDRAW_IN_VIEWPORT, c);
      }
      if (overlap) glDisable(GL_STENCIL_TEST);
      keep_scene_picture();
      c.traces_stepped = traces_stepped;
      redraw_passes(REDRAW_OVER_SCENE, c);
    }
    Box_mode_always = settings.box;
  }
  back_to_display_0();
}

void set_stereo_viewport() {
  if (!Stereo_in_window) glViewport(0, 0, Stereo_xres, 491);
}
