// Viewport selection, stacking, links and transformation copy (see
// viewport_select.h).  Owns the link flags and the copy source; the
// selected flags and the stacking order live in the viewport table.  Every
// change of the stacking order or of visibility marks the stencil mask stale
// and redraws the pickers and choosers.
#include "view/viewport_select.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "client/interf_settings.h"
#include "base/screen.h"
#include "model/tools.h"
#include "render/display.h"
#include "view/transf_editor.h"
#include "view/viewer_state.h"
#include "view/viewport_gl2d.h"

// Holds no geometry of its own: the functions read the selected flags, attributes and stacking
// order of the viewport table, change them or the link flags here, and then redraw. Hit tests walk
// Viewport_display_order from the bottom up and let later hits overwrite earlier ones, so the
// top-most viewport wins. A chooser press runs from the window hooks through the hit test to
// current_selected_viewports, while both choosers draw through one shared miniature routine.
int Viewport_link_flags[MAX_VIEWPORTS];
int Viewport_link_count = 0;
int Viewport_copy_from = 0;
Viewport_chooser_hooks Viewport_chooser_windep;

static bool visible(int v) { return Viewports[v].attributes[VP_VISIBLE] != 0.0f; }

// Both edges count as inside, so two viewports that share a border both hold a point on it and the
// stacking order decides between them.
static bool holds(int v, float fx, float fy) {
  const float *a = Viewports[v].attributes;
  return a[VP_ORIGIN_X] <= fx && fx <= a[VP_ORIGIN_X] + a[VP_WIDTH] && a[VP_ORIGIN_Y] <= fy &&
         fy <= a[VP_ORIGIN_Y] + a[VP_HEIGHT];
}

// The pickers and choosers show the new order or visibility; the overlap
// mask must be rebuilt.
static void after_stacking_change() {
  viewports_display_all();
  viewport_pickers_refresh();
}

void select_all_viewports() {
  int count = 0, list[MAX_VIEWPORTS];
  for (int v = 0; v < MAX_VIEWPORTS; v++)
    if (Viewports[v].in_use) list[count++] = v;
  // The setter is called only with a non-empty list; the redraw below happens either way.
  if (count > 0) current_selected_viewports(&count, list, 1);
  viewports_display_all();
}

void get_current_viewport(int x, int y, int *viewport, float *aspect, float *inv_width,
                          float *inv_height, int keep) {
  float fx, fy;
  int sw = 0, sh = 0;
  // The window branch is also the fallback when the screen size can't be read or is zero, which
  // keeps sw from dividing by zero.
  if (Stereo_mode && !Stereo_in_window && screen_size(Dpy_input, &sw, &sh) && sw > 0) {
    fx = (float)x / (float)sw;
    fy = (float)y / 491.0f;
  } else {
    int x0, x1, y0, y1;
    grasal(&x0, &x1, &y0, &y1, Dpy_input, 0);
    // The bounds are inclusive pixels, hence the + 1: with x0 = 0 and x1 = 799, x = 400 gives 0.5
    // and x = 799 gives just under 1.
    fx = (float)(x - x0) / (float)(x1 - x0 + 1);
    fy = (float)(y - y0) / (float)(y1 - y0 + 1);
  }
  // With keep set, -1 marks "nothing hit", and the return after the loop then leaves all four
  // outputs untouched.
  int hit = keep ? -1 : Viewport_current;
  for (int i = 0; i < Num_active_viewports; i++) {
    int v = Viewport_display_order[i];
    if ((visible(v) || Current_mode == 5) && holds(v, fx, fy)) hit = v;
  }
  if (hit < 0) return;
  const float *a = Viewports[hit].attributes;
  *viewport = hit;
  *aspect = a[VP_WIDTH] / a[VP_HEIGHT] * Anim_aspect_ratio;
  *inv_width = 1.0f / a[VP_WIDTH];
  *inv_height = 1.0f / a[VP_HEIGHT];
}

// ---- stacking -----------------------------------------------------------------------

int viewport_stack_location(int viewport) {
  for (int i = 0; i < Num_active_viewports; i++)
    if (Viewport_display_order[i] == viewport) return i;
  return -1;
}

// Returns the position held before the call even after a successful exchange, so a caller can tell
// it from the -1 of a refusal.
int viewport_stacking_order(int viewport, int *position, int mode) {
  int at = viewport_stack_location(viewport);
  if (mode == 0) {
    *position = at;
    return at;
  }
  if (mode != 1 || at < 0) return at;
  int to = *position;
  if (to < 0 || to >= Num_active_viewports) return -1;
  if (to == at) return at;
  std::swap(Viewport_display_order[at], Viewport_display_order[to]);
  // Overlaps depend on the order, so the mask built for the old order must not be reused; the
  // early returns above moved nothing and leave it valid.
  Stencil_current_viewport = -1;
  return at;
}

// Moves the entry at position from to position to, shifting those between.
static void move_in_order(int from, int to) {
  int v = Viewport_display_order[from];
  if (from < to)
    std::copy(Viewport_display_order + from + 1, Viewport_display_order + to + 1,
              Viewport_display_order + from);
  else
    std::copy_backward(Viewport_display_order + to, Viewport_display_order + from,
                       Viewport_display_order + from + 1);
  Viewport_display_order[to] = v;
}

void pop_viewport() {
  bool moved = false;
  for (int v = 1; v < MAX_VIEWPORTS; v++) {
    // Looked up afresh for each viewport, because every earlier move shifts positions. With order
    // 0 1 2 3 and viewports 1 and 2 selected, the order becomes 0 2 3 1, then 0 3 1 2.
    int at = viewport_stack_location(v);
    if (!Viewports[v].selected || at < 0 || at == Num_active_viewports - 1) continue;
    move_in_order(at, Num_active_viewports - 1);
    moved = true;
  }
  if (moved) after_stacking_change();
}

void push_viewport() {
  bool moved = false;
  for (int v = 1; v < MAX_VIEWPORTS; v++) {
    int at = viewport_stack_location(v);
    if (!Viewports[v].selected || at < 2) continue;
    // Each later viewport slides in beneath the one lowered before it: order 0 1 2 3 with 2 and 3
    // selected becomes 0 2 1 3, then 0 3 2 1.
    move_in_order(at, 1);
    moved = true;
  }
  if (moved) after_stacking_change();
}

// Values other than 0 and 1 leave the flags alone, but the redraw still runs.
void viewport_selected_visibility(int on) {
  if (on == 0 || on == 1)
    for (Viewport_rec &vp : Viewports)
      if (vp.selected) vp.attributes[VP_VISIBLE] = (float)on;
  after_stacking_change();
}

// ---- links -------------------------------------------------------------------------

int are_viewports_are_locked() { return Viewport_link_count != 0 ? 1 : 0; }

void set_unset_viewport_locks(int on) {
  std::fill(Viewport_link_flags, Viewport_link_flags + MAX_VIEWPORTS, 0);
  Viewport_link_count = 0;
  if (on != 0 && Num_active_viewports >= 2)
    for (int i = 0; i < Num_active_viewports; i++) {
      int v = Viewport_display_order[i];
      if (!Viewports[v].selected) continue;
      Viewport_link_flags[v] = 1;
      Viewport_link_count++;
    }
  // A lone viewport has nothing to be tied to, so the count that are_viewports_are_locked tests
  // drops to 0, although its flag stays set.
  if (Viewport_link_count == 1) Viewport_link_count = 0;
  draw_selected_viewport_chooser_gl(5);
}

void viewport_locks(int *count, int list[MAX_VIEWPORTS], int mode) {
  if (mode == 1) {
    printf("SET for viewport locks not implemented .....\n");
    return;
  }
  if (mode != 0) return;
  *count = 0;
  for (int v = 0; v < MAX_VIEWPORTS; v++)
    if (Viewport_link_flags[v]) list[(*count)++] = v;
  // Applies the same rule as the setter, since a single flag can remain set; list[0] has been
  // written by then, so callers must go by the count.
  if (*count == 1) *count = 0;
}

// ---- copy and paste -------------------------------------------------------------------

int set_copy_from_viewport() {
  int count = 0, from = -1;
  // Walking the stacking order limits the count to active viewports; the source changes only once
  // exactly one has been found.
  for (int i = 0; i < Num_active_viewports; i++)
    if (Viewports[Viewport_display_order[i]].selected) {
      count++;
      from = Viewport_display_order[i];
    }
  if (count != 1) return -1;
  Viewport_copy_from = from;
  return 1;
}

void paste_viewport_transform() {
  for (int i = 0; i < Num_active_viewports; i++) {
    int v = Viewport_display_order[i];
    if (Viewports[v].selected && v != Viewport_copy_from)
      copy_viewport_transforms(Viewport_copy_from, v);
  }
  viewports_display_all();
}

// The four accessors take no viewport number and work on Viewport_current: mode 0 reads, mode 1
// writes. Everything must therefore be read before Viewport_current switches to the target. An
// index out of range returns before anything changes.
void copy_viewport_transforms(int from, int to) {
  if (from < 0 || from >= MAX_VIEWPORTS || to < 0 || to >= MAX_VIEWPORTS) return;
  float at[3], eye[3], view[16], D, front, back, combined[16], s[16], r[16], t[16];
  Viewport_current = from;
  view_param(at, eye, view, &D, 0);
  zclipp_locat(&front, &back, 0);
  current_ctm(combined, 0);
  ctm_transforms(s, r, t, 0);
  Viewport_current = to;
  cop4x4(Viewports[from].matrix_2d, Viewports[to].matrix_2d);
  view_param(at, eye, view, &D, 1);
  zclipp_locat(&front, &back, 1);
  current_ctm(combined, 1);
  ctm_transforms(s, r, t, 1);
}

// ---- the choosers ---------------------------------------------------------------------

int draw_viewport_miniature_gl(int code, int back_code,
                               const std::function<void(int, int, int, int, int)> &outline) {
  int w = 0, h = 0;
  if (!Viewport_chooser_windep.size || !Viewport_chooser_windep.size(code, &w, &h)) return 0;
  int saved_code = code, d0 = 0;
  // Makes the small window current; the matching call at the end runs even when the window isn't
  // ready, so back_code is current again on either path.
  gwin_gl_curwin(&saved_code, 1, &d0);
  if (gwin_gl_ready()) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_DITHER);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Half a unit of margin on each side keeps outlines at coordinates 0 and w or h inside the
    // picture.
    glOrtho(-0.5, w + 0.5, -0.5, h + 0.5, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glLineWidth(2.0f);
    for (int i = 0; i < Num_active_viewports; i++) {
      int v = Viewport_display_order[i];
      if (!visible(v)) continue;
      const float *a = Viewports[v].attributes;
      int x0 = (int)(a[VP_ORIGIN_X] * w), y0 = (int)(a[VP_ORIGIN_Y] * h);
      // The truncated origin is added before the second truncation: for w = 201, origin 0.5 and
      // width 0.5, x0 is 100 and x1 is (int)200.5 = 200.
      int x1 = (int)(a[VP_WIDTH] * w + x0), y1 = (int)(a[VP_HEIGHT] * h + y0);
      glColor3f(0, 0, 0);
      // The black fill hides the outlines of viewports lower in the stack, so the miniature shows
      // the overlaps.
      glRecti(x0, y0, x1, y1);
      outline(v, x0, y0, x1, y1);
    }
    swapbuffers();
    glEnable(GL_DEPTH_TEST);
  }
  gwin_gl_curwin(&back_code, 1, &d0);
  return 1;
}

void draw_selected_viewport_chooser_gl(int code) {
  auto outline = [code](int v, int x0, int y0, int x1, int y1) {
    if (Viewports[v].selected)
      glColor3f(0, 1, 0);
    else
      glColor3f(1, 1, 1);
    gl2d_outline(x0, y0, x1, y1);
    // Linked viewports get an L-shaped mark, 6 units wide and 10 high, around their centre, in
    // chooser 5 only.
    if (code == 5 && Viewport_link_flags[v]) {
      float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
      glBegin(GL_LINE_STRIP);
      glVertex2f(cx - 3, cy + 5);
      glVertex2f(cx - 3, cy - 5);
      glVertex2f(cx + 3, cy - 5);
      glEnd();
    }
  };
  if (draw_viewport_miniature_gl(code, 0, outline)) fix_up_viewport(1);
}

// Unlike get_current_viewport, it ignores invisible viewports in every mode and has no fallback to
// the current one.
int viewport_topmost_visible_at(float fx, float fy) {
  int hit = -1;
  for (int i = 0; i < Num_active_viewports; i++) {
    int v = Viewport_display_order[i];
    if (visible(v) && holds(v, fx, fy)) hit = v;
  }
  return hit;
}

int viewport_chooser_press(float fx, float fy, int control) {
  const int hit = viewport_topmost_visible_at(fx, fy);
  if (hit < 0) return -1;
  // Control flips the viewport in the selection, otherwise it is selected
  // alone; either way through the setter, so that the lowest selected
  // viewport becomes current as it does for a "select_end" line.
  int count = 0, list[MAX_VIEWPORTS];
  current_selected_viewports(&count, list, 0);
  if (control) {
    int *end = list + count;
    int *at = std::find(list, end, hit);
    if (at != end) {
      // Closes the gap over the removed entry: 1 3 5 with hit 3 becomes 1 5.
      std::copy(at + 1, end, at);
      count--;
    } else {
      *end = hit;
      count++;
      std::sort(list, list + count);
    }
  } else {
    count = 1;
    list[0] = hit;
  }
  current_selected_viewports(&count, list, 1);
  if (Current_mode == 5) {
    Last_current_mode = 3;
    display_viewport_mode();
  }
  // Records the new selection and refreshes the viewport dialogs.
  transf_viewportselect_chng();
  view_menu_init();
  return hit;
}

void manage_selected_viewport_chooser_gl(int code) {
  float fx, fy;
  int control = 0;
  if (!Viewport_chooser_windep.pointer || !Viewport_chooser_windep.pointer(code, &fx, &fy, &control))
    return;
  // A press that hits no viewport returns at once; otherwise the selection is updated before the
  // wait for the button's release.
  if (viewport_chooser_press(fx, fy, control) < 0) return;
  if (Viewport_chooser_windep.wait_release) Viewport_chooser_windep.wait_release();
}
