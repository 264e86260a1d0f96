// Annotation mode (see annotate.h): the frozen picture of the scene with
// the annotation and legends over it, and the modal loop of the pointer
// in the graphics window.  The scene picture is the viewports' Parray; the
// loop reads the pointer and the events through the window-system hooks
// of the viewport-editing loop (Viewport_move_windep).  What one press
// does is in annot_mode.cpp; the overlay in annot_overlay.cpp.
#include "palette/annotate.h"

#include <GL/gl.h>

#include <cstring>

#include "base/screen.h"
#include "client/interf_settings.h"
#include "interact/hum_panel.h"
#include "interact/mouse_roles.h"
#include "model/camera.h"
#include "model/tools.h"
#include "palette/annot_font.h"
#include "palette/annot_legend.h"
#include "palette/annot_mode.h"
#include "palette/annot_overlay.h"
#include "palette/function.h"
#include "render/disobj.h"
#include "render/display.h"
#include "view/viewport_background.h"
#include "view/viewport_gl2d.h"
#include "view/viewport_images.h"
#include "view/viewport_move.h"
#include "view/viewport_redraw.h"

namespace {

// Key codes of the keyboard map the loop looks at.
enum { KEY_SPACE = 32, KEY_DELETE = 127, KEY_ALT = 7050, KEY_CONTROL = 7051 };

bool windowed_stereo() { return Stereo_mode && Stereo_in_window; }

// Draws every viewport without the annotation, the legends, the heads-up
// panel and the annotation mode's own marks.
void bare_scene(int swap) {
  const int txttog = Txttog, legenf = Legenf, hum = Hum_option_toggle, mode = Current_mode;
  Txttog = Legenf = Hum_option_toggle = 0;
  Current_mode = 0;
  display_viewport_all(0, swap);
  Txttog = txttog, Legenf = legenf, Hum_option_toggle = hum, Current_mode = mode;
}

// The cross through the window's centre, the overlay with every handle and
// the legends with their selection marks, into the buffer being drawn.
void mode_overlay(int W, int H) {
  float contrast[3], picked[3];
  get_contrast_color(contrast);
  get_picked_color(picked);
  gl_viewport_save();
  glViewport(0, 0, W, H);
  gl2d_begin(0, 1, 0, 1);
  glDisable(GL_DEPTH_TEST);
  glLineWidth(1);
  glColor3fv(contrast);
  glBegin(GL_LINES);
  glVertex2f(0.5f, 0.0f);
  glVertex2f(0.5f, 1.0f);
  glVertex2f(0.0f, 0.5f);
  glVertex2f(1.0f, 0.5f);
  glEnd();
  gl2d_end();
  gl_viewport_restore();
  showtext();
  if (Legenf) {
    draw_legend_bars();
    gl_viewport_save();
    glViewport(0, 0, W, H);
    gl2d_begin(0, W, 0, H);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(2);
    draw_legend_selection_markers(contrast, picked, &Annot_legend_selected[0][0], W, H);
    glLineWidth(1);
    gl2d_end();
    gl_viewport_restore();
  }
  glEnable(GL_DEPTH_TEST);
}

// The item under the pointer: the first name of the first hit of the
// overlay's picking pass.  False when nothing was hit.
bool pick(Annot_pick_rec *hit) {
  if (!gwin_gl_ready()) return false;
  memset(Annot_select_buffer, 0, sizeof Annot_select_buffer);
  // Drawn for the pick in the window the pointer is in.
  const int drawn = input_display_enter();
  Annot_pick_flag = 1;
  showtext();
  Annot_pick_flag = 0;
  input_display_leave(drawn);
  // a hit record: the count of names, two depths, then the names
  if (Annot_select_buffer[0] == 0) return false;
  return annot_pick_decode((long)(int)Annot_select_buffer[3], hit) == 1;
}

// The graphics window the pointer acts in: its lower-left corner on the
// screen and its size.
struct Window_frame {
  int x_min = 0, y_min = 0, W = 1, H = 1;
  void read() {
    int x1, y1;
    grasal(&x_min, &x1, &y_min, &y1, Dpy_input, 0);
    W = x1 - x_min + 1 > 0 ? x1 - x_min + 1 : 1;
    H = y1 - y_min + 1 > 0 ? y1 - y_min + 1 : 1;
  }
};

// The pointer in window pixels; false when it cannot be read.
bool pointer(const Window_frame &f, int *x, int *y, int *left, int *control) {
  int sx = 0, sy = 0;
  if (!Viewport_move_windep.pointer(&sx, &sy, left, control)) return false;
  *x = sx - f.x_min;
  *y = sy - f.y_min;
  return true;
}

// One press of the left button, until its release.  True when the
// heads-up panel moved or was resized.
bool one_press(const Window_frame &f, int x, int y, int control) {
  static Annot_press_rec press;
  Annot_pick_rec hit;
  const bool got = pick(&hit);
  annot_press_begin(&press, x, y, f.W, f.H, got ? &hit : nullptr, control);
  int left = 1, held = control;
  while (left && press.dragging) {
    if (annot_press_drag(&press, x, y))
      display_annotation_mode();
    else
      viewport_move_rest();
    if (!pointer(f, &x, &y, &left, &held)) left = 0;
  }
  // without a drag the button is still waited for, so one press is one press
  while (left && pointer(f, &x, &y, &left, &held)) viewport_move_rest();
  annot_press_end(&press);
  return press.hum_changed;
}

void key_pressed(int key) {
  if (key == KEY_DELETE) {
    annot_delete();
  } else if (key != KEY_ALT && key != KEY_CONTROL && key != KEY_SPACE && key != 0) {
    int role1 = 0, role2 = 0, handled = 0;
    check_macro(key, &role1, &role2, &handled);
    if (handled) display_annotation_mode();
  }
}

}  // namespace

void annotate_read_window_image() {
  if (!gwin_gl_ready()) return;
  const int initial = Initial_screen;
  Initial_screen = 0;
  // The bare scene is drawn into the back buffer(s) and read from there
  // before any swap: what a front buffer holds once it has been swapped
  // out is not defined (a software renderer gives black), and the back
  // buffer holds exactly the picture a swap would put on the screen.
  bare_scene(0);
  if (Dpy_cnt <= 1) read_window_image(1);
  Initial_screen = initial;
}

void display_annotation_mode() {
  if (!gwin_gl_ready()) return;
  if (Last_current_mode != 3) annotate_read_window_image();
  Last_current_mode = 3;
  int W, H;
  annot_display_size(&W, &H);
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_CLIP_PLANE1);
  if (Dpy_cnt <= 1) {
    write_6dinput_window_image();
  } else {
    bare_scene(0);
  }
  if (windowed_stereo()) {
    for (GLenum buffer : {GL_BACK_LEFT, GL_BACK_RIGHT}) {
      glDrawBuffer(buffer);
      mode_overlay(W, H);
    }
    glDrawBuffer(GL_BACK);
  } else {
    mode_overlay(W, H);
  }
  swapbuffers();
  if (Plane_clipp_toggle) glEnable(GL_CLIP_PLANE0);
  if (Plane2_clipp_toggle) glEnable(GL_CLIP_PLANE1);
  display_detached_all();
}

void annotation_move_manage(int) {
  if (!Viewport_move_windep.pointer || !Viewport_move_windep.next_event) return;
  bool hum_changed = false;
  for (;;) {
    Window_frame f;
    f.read();
    int x = 0, y = 0, left = 0, control = 0;
    if (pointer(f, &x, &y, &left, &control) && left)
      hum_changed = one_press(f, x, y, control) || hum_changed;
    int key = 0, press = 0;
    switch (Viewport_move_windep.next_event(&key, &press)) {
      case VP_EVENT_KEY:
        if (press) key_pressed(key);
        break;
      case VP_EVENT_CROSSING:
        if (hum_changed) def_hum(1);
        return;
      default:
        break;
    }
  }
}
