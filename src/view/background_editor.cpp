// The background colour editor (see background_editor.h).  Owns the
// defaults' edit level and the window-system hooks; every other value it
// shows or changes lives in the viewport records and the defaults.
#include "view/background_editor.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

#include "base/screen.h"
#include "model/part_table.h"
#include "view/viewp_cmdproc.h"
#include "view/viewp_panel.h"
#include "view/viewport_background.h"

// Draws the bar from a copy of the shown record's attributes and, on a press, polls the pointer
// until release, moving a level and redrawing on every pass. Drawing and hit testing both take
// their heights from Bar, so a marker is picked where it was drawn. Colour and position edits go
// into the records of the selected viewports, while a position edit with nothing selected goes to
// the defaults through viewport_attributes. The window hooks must be filled first, because without
// a size the drawing and editing routines return at once.
Background_editor_hooks Background_editor_windep;
static int Default_edit_level = 0;  // 0-based edit level while the defaults are shown

// The level is stored unchecked; drawing a blended bar or handling a press sets it back to 0 when
// it lies beyond the level count.
void default_viewp_level_picked(int *level, int mode) {
  if (mode == 0)
    *level = Default_edit_level;
  else if (mode == 1)
    Default_edit_level = *level;
}

namespace {

// The record shown: the first selected viewport, or -1 for the defaults.
int shown_record() {
  for (int v = 0; v < MAX_VIEWPORTS; v++)
    if (Viewports[v].selected) return v;
  return -1;
}

// Returns a reference, so callers can correct or set the stored level in place, and -1 reaches the
// defaults without a separate branch.
int &edit_level_of(int v) { return v < 0 ? Default_edit_level : Viewports[v].blend_edit_level; }

bool editor_size(int *W, int *H) {
  return Background_editor_windep.size && Background_editor_windep.size(W, H) == 1;
}

// Geometry of the bar in a W x H window: levels at y = p * S + 8.
struct Bar {
  int W, H;
  // The 15 pixels left out are 8 below the bar and 7 above it. With H = 215, S is 200, and
  // positions 0, 0.5 and 1 land at y = 8, 108 and 208.
  float S() const { return (float)(H - 15); }
  float y(float position) const { return position * S() + 8.0f; }
};

float position_of(const float a[VIEWPORT_ATTRS], int level0) { return a[VP_BLEND_POSITION + level0]; }

// The corners run round the perimeter, so the same vertices serve as a filled quad and as a line
// loop. The 30 pixels to the right stay free for the markers.
void rectangle(const Bar &b, GLenum mode) {
  glBegin(mode);
  glVertex2i(3, 8);
  glVertex2i(b.W - 30, 8);
  glVertex2i(b.W - 30, b.H - 7);
  glVertex2i(3, b.H - 7);
  glEnd();
}

void white_outline(const Bar &b) {
  glLineWidth(2.0f);
  glColor3f(1, 1, 1);
  rectangle(b, GL_LINE_LOOP);
}

void draw_blend(const Bar &b, const float a[VIEWPORT_ATTRS], int n, int edit) {
  glBegin(GL_QUADS);
  // n levels give n - 1 bands, so a single level draws no band and just the outline and its marker
  // appear. The two colours of a band blend because the caller has set smooth shading.
  for (int i = 1; i < n; i++) {
    const float *lo = &a[VP_BLEND_RGB + 3 * (i - 1)], *hi = &a[VP_BLEND_RGB + 3 * i];
    float y0 = b.y(position_of(a, i - 1)), y1 = b.y(position_of(a, i));
    glColor3fv(lo);
    glVertex2f(3, y0);
    glVertex2f((float)(b.W - 30), y0);
    glColor3fv(hi);
    glVertex2f((float)(b.W - 30), y1);
    glVertex2f(3, y1);
  }
  glEnd();
  white_outline(b);
  float picked[3];
  get_picked_color(picked);
  for (int i = 0; i < n; i++) {
    float y = b.y(position_of(a, i));
    if (i == edit)
      glColor3fv(picked);
    else
      glColor3f(1, 1, 1);
    glBegin(GL_LINES);
    glVertex2f((float)(b.W - 26), y);
    glVertex2f((float)(b.W - 21), y);
    glEnd();
    char label[16];
    snprintf(label, sizeof label, "%d", i + 1);
    // OpenGL latches the current colour with the raster position, so the colour must be set before
    // this call for the label to match its tick.
    glRasterPos2f((float)(b.W - 18), y - 4.0f);
    gwin_print_string(label);
  }
}

// The inner level k moved to t in every edited record whose own neighbours
// enclose t.
void move_level(int k, float t) {
  int count = 0, list[MAX_VIEWPORTS];
  current_selected_viewports(&count, list, 0);
  // The defaults are reached through a copy, so the changed position has to be written back with a
  // second call; selected viewports are edited in place below.
  if (count == 0) {
    float a[VIEWPORT_ATTRS];
    viewport_attributes(-1, a, nullptr, 0, 0);
    if (our_rint(a[VP_BLEND_LEVELS]) > k && position_of(a, k - 1) <= t && t <= position_of(a, k + 1)) {
      a[VP_BLEND_POSITION + k] = t;
      viewport_attributes(-1, a, nullptr, 1, 1);
    }
    return;
  }
  for (int i = 0; i < count; i++) {
    float *a = Viewports[list[i]].attributes;
    // The caller clamped t to the neighbours of the shown record, and other records may be spaced
    // differently. With t = 0.7, a record whose neighbours sit at 0.1 and 0.5 keeps its position,
    // so its levels stay in order.
    if (our_rint(a[VP_BLEND_LEVELS]) > k && position_of(a, k - 1) <= t && t <= position_of(a, k + 1))
      a[VP_BLEND_POSITION + k] = t;
  }
}

}  // namespace

void draw_background_editor() {
  Bar b{};
  if (!editor_size(&b.W, &b.H)) return;
  const int v = shown_record();
  float a[VIEWPORT_ATTRS];
  viewport_attributes(v, a, nullptr, 0, 0);
  int code = 9, dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
  if (gwin_gl_ready()) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_DITHER);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per pixel with y upwards, the same coordinates the pointer hook reports.
    gluOrtho2D(0, b.W, 0, b.H);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const int type = our_rint(a[VP_BACKGROUND_TYPE]);
    if (type == 2) {
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      glColor3fv(&a[VP_CONSTANT_RGB]);
      rectangle(b, GL_QUADS);
      white_outline(b);
    } else if (type == 3) {
      const int n = our_rint(a[VP_BLEND_LEVELS]);
      int &edit = edit_level_of(v);
      // The level count may have dropped since the level was picked. With n = 3 a stored level of
      // 4 becomes 0, and through the reference the record itself is corrected.
      if (edit >= n) edit = 0;
      draw_blend(b, a, n, edit);
    }
    swapbuffers();
  }
  // Runs even when the GL window was not ready, so the editor's window does not stay the current
  // one.
  code = 0;
  dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
}

void manage_background_editor() {
  Bar b{};
  if (!editor_size(&b.W, &b.H) || !Background_editor_windep.pointer) return;
  const int v = shown_record();
  float a[VIEWPORT_ATTRS];
  viewport_attributes(v, a, nullptr, 0, 0);
  const int n = our_rint(a[VP_BLEND_LEVELS]);
  int x = 0, y = 0, left = 0;
  if (!Background_editor_windep.pointer(&x, &y, &left)) return;
  if (edit_level_of(v) >= n) edit_level_of(v) = 0;

  // Levels 2 .. n first, the lowest-numbered winning; level 1 last.
  auto hit = [&](int i) {
    float yi = b.y(position_of(a, i));
    // The area covers both tick and number: a marker at y = 108 answers from 104 to 116, across
    // the 30 pixels right of the bar.
    return b.W - 30 <= x && x <= b.W && yi - 4.0f <= (float)y && (float)y <= yi + 8.0f;
  };
  int k = -1;
  for (int i = 1; i < n && k < 0; i++)
    if (hit(i)) k = i;
  if (k < 0 && n > 0 && hit(0)) k = 0;
  if (k < 0) return;
  // Takes the level counted from 1, unlike k. It runs before the loop, so a press picks the level
  // even if the button is already up.
  viewp_bgcolorblevel_chng(k + 1, 0, 0);

  // The first and last levels can be picked but not dragged, which also guarantees that k - 1 and
  // k + 1 exist below.
  const bool inner = 0 < k && k < n - 1;
  bool moved = false;
  float last = 0.0f;
  while (left) {
    // The selection cannot change here, so the record shown stays v.
    edit_level_of(v) = k;
    if (inner) {
      // Inverse of Bar::y, held to 0..1 outside the bar. With H = 215, y = 108 gives 100 / 200 =
      // 0.5, y = 3 gives 0 and y = 210 gives 1.
      float t = y < 8 ? 0.0f : y > b.H - 7 ? 1.0f : ((float)y - 8.0f) / b.S();
      // The copy in a predates the drag but stays valid here, since a drag changes level k and
      // never its neighbours.
      const float lo = position_of(a, k - 1), hi = position_of(a, k + 1);
      if (t < lo) t = lo;
      if (t > hi) t = hi;
      move_level(k, t);
      last = t;
      moved = true;
    }
    draw_background_editor();
    if (inner) viewp_bgpositiontext_set(last);
    // A pointer that can no longer be read counts as a release; otherwise the loop would not end.
    if (!Background_editor_windep.pointer(&x, &y, &left)) left = 0;
  }
  // During the drag the text field is just set; the change routine runs once, with the final
  // position, and not at all when nothing was dragged.
  if (moved) viewp_bgpositiontext_chng(last);
}

void set_current_background_color(float r, float g, float b) {
  int W, H;
  if (!editor_size(&W, &H)) return;
  int count = 0, list[MAX_VIEWPORTS];
  current_selected_viewports(&count, list, 0);
  if (count > 0) {
    const int first = list[0];
    const bool constant = our_rint(Viewports[first].attributes[VP_BACKGROUND_TYPE]) == 2;
    // The first selected viewport decides the slot for the whole selection, whatever type the
    // others have. For a blended one at edit level 2 it is VP_BLEND_RGB + 6.
    const int slot = constant ? VP_CONSTANT_RGB : VP_BLEND_RGB + 3 * Viewports[first].blend_edit_level;
    for (int i = 0; i < count; i++) {
      float *a = Viewports[list[i]].attributes;
      a[slot] = r, a[slot + 1] = g, a[slot + 2] = b;
    }
  }
  draw_background_editor();
  viewp_bgcolortext_set(r, g, b);
}

void refresh_new_viewport_picked() {
  int W, H;
  if (!editor_size(&W, &H)) return;
  int v = shown_record();
  if (v < 0) v = 0;
  const float *a = Viewports[v].attributes;
  const int type = our_rint(a[VP_BACKGROUND_TYPE]);
  // Background types other than 2 and 3 have no single edited colour, so the chooser keeps what it
  // shows.
  const float *rgb = type == 2 ? &a[VP_CONSTANT_RGB]
                     : type == 3 ? &a[VP_BLEND_RGB + 3 * Viewports[v].blend_edit_level]
                                 : nullptr;
  if (rgb && Background_editor_windep.chooser_color)
    Background_editor_windep.chooser_color(rgb[0], rgb[1], rgb[2]);
  draw_background_editor();
  viewp_icons_refresh();
}
