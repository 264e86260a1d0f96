// Interface start-up.  Owns the application context, the displays and their
// shells, the chosen GL visuals, the interface colours, the cached button
// pixels and the fallback resources (rewritten once before the toolkit
// starts).  Only interf_init (app/ui/interf_start.cpp) writes the displays,
// shells and visuals; the colour functions read them.
#include "ui/interf_init.h"

#include <X11/Xatom.h>
#include <X11/Xmu/StdCmap.h>
#include <Xm/Xm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/mainwin_state.h"
#include "ui/widgen.h"

// Holds the state that interface start-up shares with the rest of the client, and the helpers that
// fill or read it. The fallback table is copied into writable text, then adjusted for window
// placement and font. The colour functions work on display 0 and its default colormap: named
// colours are allocated into the globals, while widget colours are read back as pixels or 8-bit
// RGB. The remaining helpers classify the screen height, find a colormap for a visual and answer
// GL extension questions from a per-display copy.
XtAppContext App_con = nullptr;
Display *Dpys[MAX_DISPLAYS] = {nullptr, nullptr};
Widget Main_win[MAX_DISPLAYS] = {nullptr, nullptr};
Widget Main_intf[MAX_DISPLAYS] = {nullptr, nullptr};
XVisualInfo *Visinfo[MAX_DISPLAYS] = {nullptr, nullptr};
XVisualInfo *Visinfo_stereo[MAX_DISPLAYS] = {nullptr, nullptr};
int Doublebufferavail = 1;
int Overlaybufferavail = 0;
int Machinetype = 0;
Colormap Main_color_map = 0;
XColor Red, Realgreen, Darkgreen, Yellow, Green, Section_color, Hot_text_color,
    Balloon_help_color;
Pixel Qvn_backgroundpix = 0;
Pixel Qvn_foregroundpix = 0;
Pixel Qvn_topshadowpix = 0;
Pixel Qvn_btmshadowpix = 0;

// Writable copies of the table below. Fallback_resources points into these rows, so editing a row
// in place changes what the toolkit will read without touching the pointers.
static char Fallback_text[FALLBACK_ROWS][FALLBACK_TEXT];
String Fallback_resources[FALLBACK_ROWS + 1];

// Row order matters: the rewrite addresses rows 0 and 1 by index and takes the row after the first
// QuivaneDisplay2 entry as its partner. A row added or moved here must keep both geometry
// spellings adjacent.
static const char *const Fallback_initial[FALLBACK_ROWS] = {
    "Quivane.Geometry :         +330+0",
    "Quivane.geometry :         +330+0",
    "*dragInitiatorProtocolStyle: DRAG_NONE",
    "*dragReceiverProtocolStyle: DRAG_NONE",
    "*background :           gray80",
    "Quivane.title :         Quivane",
    "QuivaneDisplay2.Geometry :         500x500+0+0",
    "QuivaneDisplay2.geometry :         500x500+0+0",
    "Quivane*fontList: -adobe-new century schoolbook-bold-r-normal--12-*-75*",
};

#define MAIN_ROW 0       // Widgen_tbl row of the main window
#define SECONDARY_ROW 14 // Widgen_tbl row of the detached graphics window

void fallback_resources_reset() {
  for (int i = 0; i < FALLBACK_ROWS; i++) {
    snprintf(Fallback_text[i], FALLBACK_TEXT, "%s", Fallback_initial[i]);
    Fallback_resources[i] = Fallback_text[i];
  }
  Fallback_resources[FALLBACK_ROWS] = nullptr;
}

// Replaces the text after ": " of one resource with value.
static void set_resource_value(int row, const char *value) {
  // The first colon followed by a blank ends the resource name, and the value lands right after
  // that blank, so the padding goes too. In "Quivane.Geometry :         +330+0" the colon is at
  // index 17, so 19 characters are kept and 181 bytes remain for the value and its terminator; a
  // longer value is cut.
  char *sep = strstr(Fallback_text[row], ": ");
  if (!sep) return;
  size_t keep = (size_t)(sep - Fallback_text[row]) + 2;
  snprintf(sep + 2, FALLBACK_TEXT - keep, "%s", value);
}

void fallback_resources_rewrite() {
  // A null first pointer means the table was never filled; the reset supplies the text that the
  // searches below depend on.
  if (!Fallback_resources[0]) fallback_resources_reset();
  char value[FALLBACK_TEXT];
  const Widgen_rec &m = Widgen_tbl[MAIN_ROW];
  int x = Small_screen ? m.x - SMALL_SCREEN_MAIN_SHIFT : m.x;
  // A width of -1 leaves the size out of the geometry, so only the position is imposed and the
  // shell's size is decided elsewhere.
  if (m.width == -1)
    snprintf(value, sizeof value, "+%d+%d", x, m.y);
  else
    snprintf(value, sizeof value, "%dx%d+%d+%d", m.width, m.height, x, m.y);
  set_resource_value(0, value);
  set_resource_value(1, value);

  const Widgen_rec &s = Widgen_tbl[SECONDARY_ROW];
  snprintf(value, sizeof value, "%dx%d+%d+%d", s.width, s.height, s.x, s.y);
  for (int i = 0; i < FALLBACK_ROWS; i++) {
    if (strncmp(Fallback_text[i], "QuivaneDisplay2", 15) != 0) continue;
    set_resource_value(i, value);
    if (i + 1 < FALLBACK_ROWS) set_resource_value(i + 1, value);
    break;
  }
  if (User_specified_font[0]) {
    for (int i = 0; i < FALLBACK_ROWS; i++) {
      if (strncmp(Fallback_text[i], "Quivane*f", 9) != 0) continue;
      set_resource_value(i, User_specified_font);
      break;
    }
  }
}

// Both limits of the middle class are inclusive: 1001 gives 0, 1000 and 905 give 2, 904 gives 1.
// The numbers are not ordered by size, so compare them for equality only.
int machine_type_for_height(int height) {
  if (height > 1000) return 0;
  if (height >= 905) return 2;
  return 1;
}

void screen_class_settings(int type, int *menu_font_size, int *shell_width) {
  static const int font_size[3] = {13, 9, 10};
  static const int type_width[3] = {535, 410, 485};
  // An unknown class falls back to the large-screen values, which also keeps the table index in
  // range.
  if (type < 0 || type > 2) type = 0;
  *menu_font_size = font_size[type];
  *shell_width = type_width[type];
}

// Xlib's default handler ends the process on a protocol error; returning from this one lets the
// client continue. Xlib ignores the returned value.
int qvn_x_error_report(Display *dpy, XErrorEvent *ev) {
  char text[150];
  XGetErrorText(dpy, ev->error_code, text, sizeof text);
  fprintf(stderr, "X error: %s (request %d.%d, resource 0x%lx); going on.\n", text,
          ev->request_code, ev->minor_code, ev->resourceid);
  return 0;
}

static void alloc_named(Colormap cmap, const char *name, XColor *out, const char *what,
                        const char *parse_failed_what) {
  XColor exact;
  // When the name cannot be parsed, the target keeps its previous contents. When only the
  // allocation fails, it already holds the parsed RGB values.
  if (!XParseColor(Dpys[0], cmap, name, &exact)) {
    fprintf(stderr, "Parsing %s color failed.\n", parse_failed_what);
    return;
  }
  *out = exact;
  if (!XAllocColor(Dpys[0], cmap, out)) fprintf(stderr, "Allocating %s color failed.\n", what);
}

void get_needed_ui_colors() {
  if (!Dpys[0]) return;
  Colormap cmap = DefaultColormap(Dpys[0], DefaultScreen(Dpys[0]));
  alloc_named(cmap, "Red", &Red, "red", "red");
  alloc_named(cmap, "mediumspringgreen", &Realgreen, "Green", "Green");
  alloc_named(cmap, "DarkGreen", &Darkgreen, "DarkGreen", "DarkGreen");
  alloc_named(cmap, "Yellow", &Yellow, "Yellow", "Yellow");
  alloc_named(cmap, Main_highlight_colname, &Green, "highlight", "highlight");
  alloc_named(cmap, Section_colname, &Section_color, "Section", "Section");
  alloc_named(cmap, Hot_text_colname, &Hot_text_color, "Hot Text", "Hot Text");
  alloc_named(cmap, Balloon_help_colname, &Balloon_help_color, "balloon help", "balloon help");
}

void get_ui_colorpixelonly(Pixel *bg, Pixel *fg, Pixel *top, Pixel *bottom) {
  static int read_once = 0;
  // The pixels are fetched once, and only after the button exists. Earlier calls hand out the
  // initial zeros and leave read_once clear, so a later call tries again. Once cached, later
  // colour changes of the button are not seen. Each output pointer may be null.
  if (!read_once && Main_showlegend_but) {
    XtVaGetValues(Main_showlegend_but, XmNbackground, &Qvn_backgroundpix, XmNforeground,
                  &Qvn_foregroundpix, XmNtopShadowColor, &Qvn_topshadowpix,
                  XmNbottomShadowColor, &Qvn_btmshadowpix, nullptr);
    read_once = 1;
  }
  if (bg) *bg = Qvn_backgroundpix;
  if (fg) *fg = Qvn_foregroundpix;
  if (top) *top = Qvn_topshadowpix;
  if (bottom) *bottom = Qvn_btmshadowpix;
}

static void pixel_rgb(Pixel p, int rgb[3]) {
  XColor c;
  c.pixel = p;
  XQueryColor(Dpys[0], DefaultColormap(Dpys[0], 0), &c);
  // X colour components have 16 bits; the shift keeps the high byte, so 65535 becomes 255 and
  // 32768 becomes 128.
  rgb[0] = c.red >> 8;
  rgb[1] = c.green >> 8;
  rgb[2] = c.blue >> 8;
}

void get_ui_colors(int bg[3], int fg[3], int top[3], int bottom[3]) {
  // Cleared first, so a call made before the widgets or the display exist yields black in all four
  // results.
  for (int *v : {bg, fg, top, bottom}) v[0] = v[1] = v[2] = 0;
  Widget w = Main_textport ? Main_textport : Main_control_form;
  if (!w || !Dpys[0]) return;
  Pixel p[4] = {0, 0, 0, 0};
  XtVaGetValues(w, XmNbackground, &p[0], XmNforeground, &p[1], XmNtopShadowColor, &p[2],
                XmNbottomShadowColor, &p[3], nullptr);
  pixel_rgb(p[0], bg);
  pixel_rgb(p[1], fg);
  pixel_rgb(p[2], top);
  pixel_rgb(p[3], bottom);
}

void get_select_color(int rgb[3]) {
  rgb[0] = Green.red >> 8;
  rgb[1] = Green.green >> 8;
  rgb[2] = Green.blue >> 8;
}

void displaysize(int *width, int *height) {
  *width = *height = 0;
  if (!Dpys[0]) return;
  int s = DefaultScreen(Dpys[0]);
  *width = DisplayWidth(Dpys[0], s);
  *height = DisplayHeight(Dpys[0], s);
}

Colormap getshareablecolormap(Display *dpy, XVisualInfo *vi) {
  Window root = RootWindow(dpy, vi->screen);
  // Xmu is asked to define the standard map without replacing an existing one and to retain it, so
  // windows and clients using the same visual can share it. Other visual classes go straight to a
  // new colormap.
  if (vi->c_class == TrueColor &&
      XmuLookupStandardColormap(dpy, vi->screen, vi->visualid, vi->depth, XA_RGB_DEFAULT_MAP,
                                False, True)) {
    XStandardColormap *maps = nullptr;
    int count = 0;
    if (XGetRGBColormaps(dpy, root, &maps, &count, XA_RGB_DEFAULT_MAP)) {
      Colormap found = 0;
      // The root property may list maps for several visuals, and a window needs a colormap of its
      // own visual, so the visual ID decides. The colormap ID is copied out before the list is
      // freed.
      for (int i = 0; i < count; i++)
        if (maps[i].visualid == vi->visualid) {
          found = maps[i].colormap;
          break;
        }
      XFree(maps);
      if (found) return found;
    }
  }
  return XCreateColormap(dpy, root, vi->visual, AllocNone);
}

// The GL_EXTENSIONS text of a display, read once through a temporary
// direct-rendering context on the default visual made current on the root
// window: every context costs the software GL a set of buffers the size of
// the root window and shader compiles, so later questions read the copy.
// Empty when the display's GL cannot answer.
static const std::string &gl_extension_text(Display *dpy) {
  // Each display takes the first free slot. The search stops at the last slot even if another
  // display holds it, and that entry is then overwritten.
  static Display *asked[MAX_DISPLAYS] = {nullptr, nullptr};
  static std::string text[MAX_DISPLAYS];
  int slot = 0;
  while (slot < MAX_DISPLAYS - 1 && asked[slot] && asked[slot] != dpy) slot++;
  if (asked[slot] == dpy) return text[slot];
  // Marked as asked before the query, so a failure is remembered as empty text and not retried.
  asked[slot] = dpy;
  text[slot].clear();
  XVisualInfo tmpl;
  int scr = DefaultScreen(dpy);
  tmpl.visualid = XVisualIDFromVisual(DefaultVisual(dpy, scr));
  int n = 0;
  XVisualInfo *vi = XGetVisualInfo(dpy, VisualIDMask, &tmpl, &n);
  if (!vi) return text[slot];
  if (n == 1) {
    GLXContext ctx = glXCreateContext(dpy, vi, nullptr, True);
    if (ctx && glXMakeCurrent(dpy, RootWindow(dpy, scr), ctx)) {
      const char *ext = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
      if (ext) text[slot] = ext;
      // The context is released before it is destroyed. No context is current afterwards, so a
      // caller that was drawing must make its own current again after the first question about a
      // display.
      glXMakeCurrent(dpy, None, nullptr);
    }
    if (ctx) glXDestroyContext(dpy, ctx);
  }
  XFree(vi);
  return text[slot];
}

int gl_extension_available(Display *dpy, const char *name) {
  const std::string &ext = gl_extension_text(dpy);
  size_t len = strlen(name);
  for (const char *p = ext.c_str(); *p;) {
    while (*p == ' ') p++;
    size_t w = strcspn(p, " ");
    // Compares whole words, since one extension name can be the beginning of another:
    // "GL_EXT_texture" must not match "GL_EXT_texture3D".
    if (w == len && strncmp(p, name, len) == 0) return 1;
    p += w;
  }
  return 0;
}

