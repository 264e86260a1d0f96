// Tools menu (see tools_menu.h).  Owns Tools_menu and the four pictures of
// the quadric toggles.
#include "interact/ui/tools_menu.h"

#include <Xm/ToggleB.h>
#include <unistd.h>

#include <cmath>

#include "interact/revolution_tool.h"
#include "model/display_toggles.h"
#include "render/view_toggles.h"
#include "ui/screen_query.h"
#include "ui/widget_helpers.h"
#include "ui/window_codes.h"
#include "view/ui/transf_dialog.h"

// Builds the Tools pulldown from a fixed table of rows, draws the quadric toggles' pictures in
// code, and turns a held mouse button in the revolution editing area into press, drag and release
// calls. The callbacks hold no tool state; they pass each change on to the tool logic. Row numbers
// tie the parts together: the builder looks up the quadric toggles by table index, and set_row
// finds a toggle the same way. Both hooks are installed before tools_menu_init is called.
#define ROW(label, mn, cb, data, kind, level) \
  {label, mn, cb, reinterpret_cast<XtPointer>(data), kind, level, nullptr}
// Order matters: create_tools_interf takes rows 4 to 7 as the quadric toggles and gives them
// pictures by position, so a row inserted above them shifts the pictures. The data 1 to 4 reaches
// tggl_surface as the kind.
Menu_item_rec Tools_menu[TOOLS_MENU_ROWS] = {
    ROW("Cursor", 'C', tggl_cursCB, 0L, XtarvTOGGLEBUTTON, 0),
    ROW("Line", 'L', tggl_lineCB, 0L, XtarvTOGGLEBUTTON, 0),
    ROW("Plane", 'P', tggl_planeCB, 0L, XtarvTOGGLEBUTTON, 0),
    ROW("Quadric", 'Q', nullptr, 0L, XtarvCASCADE, 0),
    ROW("Cy", 'C', tggl_surfaceCB, 1L, XtarvONEOFMANY, 1),
    ROW("Sp", 'S', tggl_surfaceCB, 2L, XtarvONEOFMANY, 1),
    ROW("Co", 'o', tggl_surfaceCB, 3L, XtarvONEOFMANY, 1),
    ROW("Re", 'G', tggl_surfaceCB, 4L, XtarvONEOFMANY, 1),
    ROW("Tool Positions...", 'o', transf_manageinit_bytoolCB, 0L, XtarvPUSHBUTTON, 0),
};
#undef ROW

namespace {

// ---- the pictures of the quadric toggles ----------------------------------------------

// A 32 x 32 bitmap, rows of four bytes, least significant bit leftmost.
struct Bitmap {
  unsigned char bits[32 * 4] = {0};
  // Points outside the square are dropped, so a shape may overshoot it. Pixel (10, 6) sets bit 2
  // of byte 25.
  void set(int x, int y) {
    if (x >= 0 && x < 32 && y >= 0 && y < 32) bits[y * 4 + x / 8] |= (unsigned char)(1 << (x % 8));
  }
  void line(float x0, float y0, float x1, float y1) {
    // One step more than the longer side keeps neighbouring points less than a pixel apart, and
    // keeps n above zero for a line of no length.
    const int n = (int)std::ceil(std::fmax(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int k = 0; k <= n; k++) {
      const float t = (float)k / (float)n;
      set((int)std::lround(x0 + (x1 - x0) * t), (int)std::lround(y0 + (y1 - y0) * t));
    }
  }
  // The ellipse about (cx, cy) with half axes a, b; only its lower half
  // with lower_only.
  void ellipse(float cx, float cy, float a, float b, bool lower_only = false) {
    for (int k = 0; k < 120; k++) {
      // Steps of 3 degrees; at the largest half axis used here, 13, neighbouring points lie about
      // 0.7 pixel apart, so the outline has no gaps.
      const double t = k * 3.14159265 / 60.0;
      // y grows downward in the bitmap, so a negative sine is the upper half.
      if (lower_only && std::sin(t) < 0) continue;
      set((int)std::lround(cx + a * std::cos(t)), (int)std::lround(cy + b * std::sin(t)));
    }
  }
};

Bitmap cylinder_picture() {
  Bitmap b;
  b.ellipse(16, 6, 10, 3);
  b.ellipse(16, 26, 10, 3, true);
  b.line(6, 6, 6, 26);
  b.line(26, 6, 26, 26);
  return b;
}

Bitmap sphere_picture() {
  Bitmap b;
  b.ellipse(16, 16, 13, 13);
  b.ellipse(16, 16, 13, 4);
  b.ellipse(16, 16, 4, 13);
  return b;
}

Bitmap cone_picture() {
  Bitmap b;
  b.line(16, 3, 5, 25);
  b.line(16, 3, 27, 25);
  b.ellipse(16, 25, 11, 3);
  return b;
}

Bitmap revolution_picture() {
  Bitmap b;
  b.ellipse(16, 4, 7, 2);
  b.ellipse(16, 28, 9, 2);
  // Pairs of half width and height, top to bottom; the loop draws each segment twice, mirrored
  // about x = 16.
  const float profile[5][2] = {{7, 4}, {4, 10}, {9, 17}, {5, 23}, {7, 28}};
  for (int k = 0; k + 1 < 5; k++) {
    b.line(16 - profile[k][0], profile[k][1], 16 - profile[k + 1][0], profile[k + 1][1]);
    b.line(16 + profile[k][0], profile[k][1], 16 + profile[k + 1][0], profile[k + 1][1]);
  }
  return b;
}

void give_picture(Widget toggle, const Bitmap &b, Pixel fg, Pixel bg, int tall) {
  Display *dpy = XtDisplayOfObject(toggle);
  Window root = RootWindowOfScreen(XtScreenOfObject(toggle));
  const int depth = DefaultDepthOfScreen(XtScreenOfObject(toggle));
  // The pixmap is not freed here because the toggle's label keeps referring to it by its id.
  Pixmap p = XCreatePixmapFromBitmapData(dpy, root, (char *)b.bits, 32, 32, fg, bg, depth);
  if (!p) return;
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNlabelType, XmPIXMAP), n++;
  XtSetArg(args[n], XmNlabelPixmap, p), n++;
  if (tall) XtSetArg(args[n], XmNheight, 32), n++;
  XtSetValues(toggle, args, n);
}

// Sets the toggle without notifying, so its callback does not run and flip the tool again.
void set_row(int row, int on) {
  if (row >= 0 && row < TOOLS_MENU_ROWS && Tools_menu[row].widget)
    XmToggleButtonSetState(Tools_menu[row].widget, on ? True : False, False);
}

int revtool_area(int *w, int *h) {
  if (!Feedback_rev_widget || !Feedback_rev_win) return 0;
  return get_win_size(Feedback_rev_win, w, h, 0) == 1;
}

}  // namespace

void create_tools_interf(Widget menubar) {
  Widget menu = XtarvCreatePulldownMenu(menubar, "Tools", 'T', nullptr, 0, Tools_menu,
                                        TOOLS_MENU_ROWS, 0);
  Tools_menu_windep.set = set_row;
  Revtool_area_windep = revtool_area;
  Pixel fg = 0, bg = 0;
  Widget pane = Tools_menu[4].widget ? XtParent(Tools_menu[4].widget) : nullptr;
  if (pane) {
    XtVaGetValues(pane, XmNforeground, &fg, XmNbackground, &bg, nullptr);
    const Bitmap pictures[4] = {cylinder_picture(), sphere_picture(), cone_picture(),
                                revolution_picture()};
    for (int k = 0; k < 4; k++)
      if (Tools_menu[4 + k].widget) give_picture(Tools_menu[4 + k].widget, pictures[k], fg, bg, k == 3);
  }
  XtManageChild(menu);
  tools_menu_init();
}

// Each flips its tool (recording the "tools:" line) and brings the main
// window's tool toggles along.
void tggl_cursCB(Widget, XtPointer, XtPointer) {
  tggl_curs();
  if (Main_tooltggls_windep) Main_tooltggls_windep();
}
void tggl_lineCB(Widget, XtPointer, XtPointer) {
  tggl_line();
  if (Main_tooltggls_windep) Main_tooltggls_windep();
}
void tggl_planeCB(Widget, XtPointer, XtPointer) {
  tggl_plane();
  if (Main_tooltggls_windep) Main_tooltggls_windep();
}

// The toggle's own state is passed on, since a radio toggle's callback can run when it is switched
// off as well as on.
void tggl_surfaceCB(Widget w, XtPointer client, XtPointer) {
  tggl_surface(XmToggleButtonGetState(w) ? 1 : 0, (int)(long)client);
}

// ---- the revolution tool's editing area ---------------------------------------------

// Whether the left button (or one whose role is the transformation
// action) is down, and the pointer in the area.
static bool left_held(Window win, int *x, int *y) {
  int b1 = 0, b2 = 0, b3 = 0;
  get_mouse_info(win, &b1, &b2, &b3, x, y, 0);
  return first_button_held(b1, b2, b3);
}

void manage_revtool_gl(Widget, XtPointer, XtPointer) {
  int w = 0, h = 0, x = 0, y = 0;
  if (!revtool_area(&w, &h) || w <= 0 || h <= 0) return;
  // Only the pointer position is wanted here; the button result is ignored, so a click already
  // released still counts as a press.
  left_held(Feedback_rev_win, &x, &y);
  const int pressed = revtool_area_press(x, y, w, h);
  if (pressed == 0) return;
  // An added point, like a selected one, follows the pointer while the
  // button stays down.
  while (left_held(Feedback_rev_win, &x, &y)) {
    revtool_area_drag(x, y, w, h);
    // The loop holds the callback until the button is up, and this pause of 10 ms keeps it from
    // spinning at full speed.
    usleep(10000);
  }
  revtool_area_release();
}
