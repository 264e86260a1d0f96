// Window codes and the small GL areas of dialogs.  Owns the main graphics
// forms' records of every display (written by the graphics windows of the
// main window) and one table row per window code 2..24 tying the code to its
// widget, window and context globals, its widget name, whether its context
// shares display lists with display 0's normal context and its resize
// behaviour; the drawer, input callback and holding dialog of each row are
// attached by the program at start-up.
#include "ui/dialog_frame.h"
#include "ui/window_codes.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Protocols.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/glw.h"
#include "ui/interf_init.h"
#include "ui/screen_query.h"
#include "ui/widgen.h"

// Dispatches OpenGL work by window code: a code and display index are made current, and later
// calls for swapping, locating and text act on that remembered pair. Code 0 goes straight to the
// main form's globals, while the small areas go through a static table whose rows point at the
// widget, window and context globals. Drawers, input callbacks and dialogs must be attached before
// an area is created, since creation reads the input callback once. Creating an area stores its
// widget, and its init callback then finds the row by that widget, makes the context and records
// the window. Expose and resize callbacks use the same lookup to reach the attached drawer.
Widget Gwxwidget[GWIN_DISPLAYS];
Window Gwxmain[GWIN_DISPLAYS];
GLXContext Gwxcontext[GWIN_DISPLAYS];
Widget Gwxwidgetnorm[GWIN_DISPLAYS];
Window Gwxmainnorm[GWIN_DISPLAYS];
GLXContext Gwxcontextnorm[GWIN_DISPLAYS];
Widget Gwxwidgetstereo[GWIN_DISPLAYS];
Window Gwxmainstereo[GWIN_DISPLAYS];
GLXContext Gwxcontextstereo[GWIN_DISPLAYS];
Widget Gwxwidgetvarnorm[GWIN_DISPLAYS];
Window Gwxmainvarnorm[GWIN_DISPLAYS];
GLXContext Gwxcontextvarnorm[GWIN_DISPLAYS];
Widget Gwxwidgetvarstereo[GWIN_DISPLAYS];
Window Gwxmainvarstereo[GWIN_DISPLAYS];
GLXContext Gwxcontextvarstereo[GWIN_DISPLAYS];
Widget Graphics_vargwin_dialog[GWIN_DISPLAYS];
GLXFBConfig *Gwxpbufconfig[GWIN_DISPLAYS];
Window Gwxmainpbuf[GWIN_DISPLAYS];
GLXContext Gwxcontextpbuf[GWIN_DISPLAYS];
int Gwin_first_exposed[GWIN_DISPLAYS];
Widget Graphics_form = nullptr;
int Pbuffer_rendering = 0;
int Pbuffer_width = 0;
int Pbuffer_height = 0;
GLuint Main_font_base = 0;

Widget Funxhistwidget = nullptr;        Window Funxhistwin = 0;        GLXContext Funxhistcontext = nullptr;
Widget Funxwidget = nullptr;            Window Funxwin = 0;            GLXContext Funxcontext = nullptr;
Widget Partvpviswidget = nullptr;       Window Partvpviswin = 0;       GLXContext Partvpviscontext = nullptr;
Widget Transf_whichvp_widget = nullptr; Window Transf_whichvp_win = 0; GLXContext Transfwhichvcontext = nullptr;
Widget Colorselpatchwidget = nullptr;   Window Colorselpatchwin = 0;   GLXContext Colorselpatcontext = nullptr;
Widget Colorselmixwidget = nullptr;     Window Colorselmixwin = 0;     GLXContext Colorselmixcontext = nullptr;
Widget Showwidget = nullptr;            Window Showxwin = 0;           GLXContext Showcontext = nullptr;
Widget Backgrviewcolorwidget = nullptr; Window Backgrviewcolorwin = 0; GLXContext Backgrviewcolorcontext = nullptr;
Widget Qedpartvpviswidget = nullptr;    Window Qedpartvpviswin = 0;    GLXContext Qedpartvpviscontext = nullptr;
Widget Zclip_view_widget = nullptr;     Window Zclip_view_win = 0;     GLXContext Zclipviewcontext = nullptr;
Widget Viewer_view_widget = nullptr;    Window Viewer_view_win = 0;    GLXContext Viewerviewcontext = nullptr;
Widget Casevpviswidget = nullptr;       Window Casevpviswin = 0;       GLXContext Casevpviscontext = nullptr;
Widget Feedback_rev_widget = nullptr;   Window Feedback_rev_win = 0;   GLXContext Feedbackrevcontext = nullptr;
Widget Flpbkstatwidget = nullptr;       Window Flpbkstatwin = 0;       GLXContext Flpbkstatcontext = nullptr;
Widget Transfredoviewpwidget = nullptr; Window Transfredoviewpwin = 0; GLXContext Transfwhichredocontext = nullptr;
Widget Featintr_timesetscale_garea[TIMESET_SCALES];
Widget Graphics_show_dialog = nullptr;
Window Featintr_timesetscale_gwin[TIMESET_SCALES];
GLXContext Featintr_timesetscale_gcontext[TIMESET_SCALES];
GLuint Legend_font_base = 0;

// Needs a current GL context, because the lists are created in whichever context is bound;
// gwin_small_area_init therefore binds the legend's window before calling it.
GLuint gwin_build_font_lists(Display *dpy) {
  // The pattern also matches the two-byte (iso10646) forms of the font, which
  // bitmap lists cannot hold; the Latin-1 form is taken first.
  XFontStruct *font = XLoadQueryFont(dpy, "-adobe-times-medium-r-normal--14*-iso8859-1");
  if (!font) font = XLoadQueryFont(dpy, "-adobe-times-medium-r-normal--14*");
  if (!font) {
    printf("no font found\n");
    return 0;
  }
  unsigned first = font->min_char_or_byte2, last = font->max_char_or_byte2;
  // Lists are reserved from code 0 even when the font starts later, so that a character's list is
  // simply base plus its code. With first 32 and last 255, 256 lists are reserved and 224 glyphs
  // go to base + 32 through base + 255. printString relies on this when it passes raw bytes.
  GLuint base = glGenLists(last + 1);
  if (base == 0) {
    printf("out of display lists\n");
  } else {
    glXUseXFont(font->fid, first, last - first + 1, base + first);
    // Characters the font lacks leave an out-of-memory error behind in
    // Mesa's bitmap font code although their (empty) lists are fine.
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  // The glyph bitmaps now live in the display lists, so the X font is no longer needed. This also
  // runs when no lists could be reserved, in which case base is 0.
  XFreeFont(dpy, font);
  return base;
}

// Fills the array from index 0, overwriting what was there, and returns 4 as the count for the
// creation call.
Cardinal gwin_attach_all_args(Arg *a) {
  Cardinal n = 0;
  XtSetArg(a[n], XmNtopAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNbottomAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNleftAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNrightAttachment, XmATTACH_FORM); n++;
  return n;
}

// Starting at 0 and 0 means that, before any window is selected, swaps, locations and text refer
// to display 0's main form.
static int Current_code = 0;  // window code last made current, 0..24
static int Current_dpy = 0;   // its display index

// The widget, window, context and dialog members are addresses of the globals, not their values. A
// row therefore sees a widget or dialog as soon as its global is filled, even though the table was
// built at program start when they were all null.
struct Area_rec {
  int code;              // window code
  const char *name;      // widget name
  Widget *widget;        // widget global
  Window *win;           // X window global, 0 until init
  GLXContext *ctx;       // context global
  int share;             // 1 = shares lists with display 0's normal context
  void (*draw)();        // expose drawer, null = nothing (attached)
  int resize_redraws;    // 1 = resize draws as expose
  XtCallbackProc input;  // input callback, null = none (attached)
  Widget *dialog;        // dialog holding the area, null = none (attached)
};

// A row without its attached parts: code, widget name, the three globals,
// list sharing, resize redraws.
#define AREA(code, name, widget, win, ctx, share, resize) \
  {code, name, &widget, &win, &ctx, share, nullptr, resize, nullptr, nullptr}
#define TS(i)                                                                          \
  AREA(20 + i, "glDrawArea", Featintr_timesetscale_garea[i], Featintr_timesetscale_gwin[i], \
       Featintr_timesetscale_gcontext[i], 1, 0)
// Codes 0 and 1 have no row, and neither do the unassigned codes, so callers handle the main form
// before searching and must accept a null result. Each time-set scale has its own row: TS(2) gives
// code 22 with element 2 of the three arrays.
static Area_rec Areas[] = {
    AREA(2, "GlHistogramDrawArea", Funxhistwidget, Funxhistwin, Funxhistcontext, 0, 0),
    AREA(3, "GlLegendDrawArea", Funxwidget, Funxwin, Funxcontext, 0, 0),
    AREA(4, "GlViewportVisDrawArea", Partvpviswidget, Partvpviswin, Partvpviscontext, 0, 0),
    AREA(5, "GlViewportSelDrawArea", Transf_whichvp_widget, Transf_whichvp_win,
         Transfwhichvcontext, 0, 0),
    AREA(6, "GlHistogramDrawArea", Colorselpatchwidget, Colorselpatchwin, Colorselpatcontext, 0,
         0),
    AREA(7, "GlHistogramDrawArea", Colorselmixwidget, Colorselmixwin, Colorselmixcontext, 0, 1),
    AREA(8, "glDrawArea", Showwidget, Showxwin, Showcontext, 1, 1),
    AREA(9, "GlViewportBGColorDrawArea", Backgrviewcolorwidget, Backgrviewcolorwin,
         Backgrviewcolorcontext, 1, 0),
    AREA(10, "GlQedViewportVisDrawArea", Qedpartvpviswidget, Qedpartvpviswin, Qedpartvpviscontext,
         0, 0),
    AREA(11, "GlZclipDrawArea", Zclip_view_widget, Zclip_view_win, Zclipviewcontext, 0, 0),
    AREA(12, "GlViewerDrawArea", Viewer_view_widget, Viewer_view_win, Viewerviewcontext, 0, 0),
    AREA(14, "GlCaseViewportVisDrawArea", Casevpviswidget, Casevpviswin, Casevpviscontext, 0, 0),
    AREA(15, "GlViewportSelDrawArea", Feedback_rev_widget, Feedback_rev_win, Feedbackrevcontext,
         0, 0),
    AREA(17, "GlFlipbookStatusDrawArea", Flpbkstatwidget, Flpbkstatwin, Flpbkstatcontext, 0, 0),
    AREA(18, "GlTransfWhichRedoDrawArea", Transfredoviewpwidget, Transfredoviewpwin,
         Transfwhichredocontext, 0, 0),
    TS(0), TS(1), TS(2), TS(3), TS(4),
};
#undef TS
#undef AREA

void (*Show_area_init)() = nullptr;
XtCallbackProc Show_window_closeCB = nullptr;

static Area_rec *area_of_code(int code) {
  for (Area_rec &a : Areas)
    if (a.code == code) return &a;
  return nullptr;
}

// Replaces all three parts at once, so passing null clears an earlier attachment. A code without a
// row changes nothing. The drawer and dialog are looked up when used, but create_area reads the
// input callback only while creating the widget, so attaching it later has no effect on an
// existing area.
void window_code_attach(int code, void (*draw)(), XtCallbackProc input, Widget *dialog) {
  for (Area_rec &a : Areas) {
    if (a.code != code) continue;
    a.draw = draw;
    a.input = input;
    a.dialog = dialog;
  }
}

static const Area_rec *area_of_widget(Widget w) {
  // Rows of areas not yet created hold a null widget, so without this test a null argument would
  // match the first of them.
  if (!w) return nullptr;
  for (const Area_rec &a : Areas)
    if (*a.widget == w) return &a;
  return nullptr;
}

// The window an area draws into: a time-set scale's stored window, the
// other areas' widget window; 0 when the area has none yet.
static Window area_window(const Area_rec &a) {
  if (!*a.widget) return 0;
  if (a.code >= 20) return *a.win;
  // An unrealized widget has no X window yet, so it counts as having none.
  return XtIsRealized(*a.widget) ? XtWindow(*a.widget) : 0;
}

// Getter and setter in one: with set zero it only reports the remembered pair. When setting, *dpy
// is used unchecked as an array index for code 0 and must lie within GWIN_DISPLAYS. The result is
// 1 whether or not a context was bound.
static int motif_gl_window(int *code, int set, int *dpy) {
  if (!set) {
    *code = Current_code;
    *dpy = Current_dpy;
    return 1;
  }
  // The pair is recorded before any window is checked, so it changes even if nothing can be bound.
  // In that case the previously bound GL context stays current.
  Current_code = *code;
  Current_dpy = *dpy;
  int d = *dpy;
  if (*code == 0) {
    if (!Gwxwidget[d] || !Dpys[d]) return 1;
    // While pixel-buffer rendering is on, code 0 means the off-screen buffer and its context, so
    // drawers need not know where their output goes. Without a buffer for this display the
    // on-screen form is used.
    if (Pbuffer_rendering && Gwxmainpbuf[d])
      glXMakeCurrent(Dpys[d], Gwxmainpbuf[d], Gwxcontextpbuf[d]);
    else if (XtIsRealized(Gwxwidget[d]) && Gwxcontext[d])
      glXMakeCurrent(Dpys[d], XtWindow(Gwxwidget[d]), Gwxcontext[d]);
    return 1;
  }
  const Area_rec *a = area_of_code(*code);
  // Small areas exist on display 0 only, so the display index given is remembered but does not
  // choose the connection.
  if (!a || !Dpys[0]) return 1;
  Window win = area_window(*a);
  if (win && *a->ctx) glXMakeCurrent(Dpys[0], win, *a->ctx);
  return 1;
}

// Copies the lower-left width by height pixels of display d's main window, as shown on screen,
// into out. The caller provides width * height * bytes bytes, with bytes at least 3. Returns 0
// when the picture cannot be read through X, for example during pixel-buffer rendering, for an
// unmapped window, a size larger than the window or a visual that is not TrueColor.
static int motif_gl_read_shown(int width, int height, int bytes, unsigned char *out, int d) {
  if (d < 0 || d >= GWIN_DISPLAYS || !Dpys[d] || Pbuffer_rendering || !Gwxwidget[d] ||
      !XtIsRealized(Gwxwidget[d]))
    return 0;
  Display *dpy = Dpys[d];
  const Window win = XtWindow(Gwxwidget[d]);
  XWindowAttributes wa;
  if (!XGetWindowAttributes(dpy, win, &wa) || wa.map_state != IsViewable || width > wa.width ||
      height > wa.height || wa.visual->c_class != TrueColor)
    return 0;
  // Drawing must have completed before the X server is asked for the pixels, since GL and X
  // requests are not otherwise ordered.
  glFinish();
  // The picture is read into an image kept for the display from one read
  // to the next (made again when the size or the visual changes): a frame
  // kept at every swap takes no fresh memory each time.
  static XImage *Kept[GWIN_DISPLAYS] = {};
  XImage *&img = Kept[d];
  // XGetSubImage writes into the existing image, so its size and pixel layout have to match the
  // request.
  if (img && (img->width != width || img->height != height || img->depth != wa.depth ||
              img->red_mask != wa.visual->red_mask || img->blue_mask != wa.visual->blue_mask)) {
    XDestroyImage(img);
    img = nullptr;
  }
  if (!img) {
    img = XCreateImage(dpy, wa.visual, (unsigned)wa.depth, ZPixmap, 0, nullptr, (unsigned)width,
                       (unsigned)height, 32, 0);
    if (!img) return 0;
    // The buffer comes from malloc because XDestroyImage releases the data together with the
    // image. Its size uses bytes_per_line, which includes the padding of each row to 32 bits.
    img->data = static_cast<char *>(malloc((size_t)img->bytes_per_line * (size_t)height));
    if (!img->data) {
      XDestroyImage(img);
      img = nullptr;
      return 0;
    }
  }
  // X counts rows from the top and GL from the bottom, so the lower part of the window starts at
  // wa.height - height. For a window 600 high and a request of 400, reading starts at row 200. On
  // failure the kept image stays allocated for the next call.
  if (!XGetSubImage(dpy, win, 0, wa.height - height, (unsigned)width, (unsigned)height, AllPlanes,
                    ZPixmap, img, 0, 0))
    return 0;
  // Counts the zero bits below a colour mask: 0xff0000 gives 16, 0xff00 gives 8 and 0xff gives 0.
  // The test for a non-zero mask keeps an empty mask from looping forever.
  auto shift = [](unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, s++;
    return s;
  };
  const unsigned long rm = wa.visual->red_mask, gm = wa.visual->green_mask, bm = wa.visual->blue_mask;
  const int rs = shift(rm), gs = shift(gm), bs = shift(bm);
  // Words of 32 bits in this machine's byte order are taken as they lie;
  // any other layout a pixel at a time through Xlib.
  const uint32_t probe = 1;
  // The first byte of the integer 1 is 1 only on a little-endian machine, which corresponds to
  // LSBFirst.
  const int host_order = *(const unsigned char *)&probe == 1 ? LSBFirst : MSBFirst;
  const bool words = img->bits_per_pixel == 32 && img->byte_order == host_order;
  for (int y = 0; y < height; y++) {
    // The image arrives top row first, while out is filled in GL order. With height 3, image row 0
    // goes to output row 2 and image row 2 to output row 0.
    unsigned char *row = out + (size_t)(height - 1 - y) * width * bytes;  // bottom row first
    const char *line = img->data + (size_t)y * img->bytes_per_line;
    for (int x = 0; x < width; x++) {
      uint32_t word = 0;
      // memcpy reads the pixel without assuming that the char buffer is aligned for 32-bit access.
      if (words) memcpy(&word, line + 4 * (size_t)x, 4);
      const unsigned long p = words ? word : XGetPixel(img, x, y);
      unsigned char *o = row + (size_t)x * bytes;
      // With a red mask of 0xff0000, pixel 0x336699 gives 0x330000 after masking and 0x33 after
      // the shift by 16.
      o[0] = (unsigned char)((p & rm) >> rs);
      o[1] = (unsigned char)((p & gm) >> gs);
      o[2] = (unsigned char)((p & bm) >> bs);
      // The X pixel supplies no alpha here, so a four-byte output is marked fully opaque.
      if (bytes == 4) o[3] = 255;
    }
  }
  return 1;
}

// Presents the window last selected through motif_gl_window, so that call has to come first.
// Without double buffering there is nothing to exchange, and finishing the GL commands is enough.
static int motif_gl_swap() {
  if (!Main_win[0] || !XtIsRealized(Main_win[0])) return 1;
  if (!Doublebufferavail) {
    glFinish();
    return 1;
  }
  int d = Current_dpy;
  if (Current_code == 0) {
    // A pixel buffer is not shown on screen, so during pixel-buffer rendering the swap is skipped
    // and the visible window keeps its picture.
    if (!Pbuffer_rendering && Gwxwidget[d] && XtIsRealized(Gwxwidget[d]))
      glXSwapBuffers(Dpys[d], XtWindow(Gwxwidget[d]));
    return 1;
  }
  // Code 1 has no window to swap; the pending drawing is only completed.
  if (Current_code == 1) {
    glFinish();
    return 1;
  }
  const Area_rec *a = area_of_code(Current_code);
  if (!a) return 1;
  Window win = area_window(*a);
  if (win) glXSwapBuffers(Dpys[0], win);
  return 1;
}

void get_win_current_location(int *x, int *y, int *width, int *height) {
  *x = *y = *width = *height = 0;
  // The outputs were zeroed first, so they stay zero whenever no window is found below.
  int d = Current_dpy;
  Window win = 0;
  // Code 1 is answered with the main window of the current display, although it has no window of
  // its own.
  if (Current_code == 0 || Current_code == 1) {
    if (Gwxwidget[d] && XtIsRealized(Gwxwidget[d])) win = XtWindow(Gwxwidget[d]);
  } else if (const Area_rec *a = area_of_code(Current_code)) {
    win = area_window(*a);
    // Small areas live on display 0, whatever display index was recorded with their code.
    d = 0;
  }
  if (win) get_win_location(win, x, y, width, height, d);
}

// Maps and raises a shell, or pops up a dialog's shell without grab.
static void pop_widget(Widget w) {
  if (!w) return;
  // A dialog is held as its form, whose parent is the shell; a main window may be the shell
  // itself.
  Widget shell = XtIsShell(w) ? w : XtParent(w);
  // A realized top-level shell already has an X window, so mapping and raising it suffices. Motif
  // dialog shells are not top-level shells and take the path below.
  if (XtIsTopLevelShell(shell) && XtIsRealized(shell)) {
    XMapRaised(XtDisplay(shell), XtWindow(shell));
    return;
  }
  // The form inside a dialog shell has to be managed to be shown. Popping up without a grab leaves
  // the other windows usable.
  if (!XtIsManaged(w) && !XtIsShell(w)) XtManageChild(w);
  XtPopup(shell, XtGrabNone);
}

void gwin_pop_windep(int code) {
  if (code == 0) {
    for (int d = 0; d < Dpy_cnt; d++) pop_widget(Main_win[d]);
    return;
  }
  // The dialog's address is followed only now, so a dialog built after the attachment is found.
  // One not built yet is null, and pop_widget ignores it.
  const Area_rec *a = area_of_code(code);
  if (a && a->dialog) pop_widget(*a->dialog);
}

void printString(const char *text) {
  // The list base is saved and restored around the call, so the font choice does not leak into
  // other users of glCallLists.
  glPushAttrib(GL_LIST_BIT);
  // The contexts of code 9 and the time-set scales share display lists with display 0's normal
  // context, where code 3 keeps lists of its own. For the remaining codes the list base already in
  // effect is used.
  if (Current_code == 0 || Current_code == 9 || Current_code >= 20)
    glListBase(Main_font_base);
  else if (Current_code == 3)
    glListBase(Legend_font_base);
  // Each byte is added to the list base, so 'A' (65) calls list base + 65. Unsigned bytes keep
  // Latin-1 characters at 128 to 255 instead of turning them negative.
  glCallLists((GLsizei)strlen(text), GL_UNSIGNED_BYTE, reinterpret_cast<const GLubyte *>(text));
  glPopAttrib();
}

// Returns to display 0's main form after work on a small area, so that later GL calls do not land
// in the small area's context.
static void bind_main0() {
  int code = 0, dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
}

// Creates a small area of code with the callbacks of the drawing areas.
static Widget create_area(int code, Widget parent, ArgList args, Cardinal nargs) {
  const Area_rec *a = area_of_code(code);
  // Callers must expect null, either for a code without a row or while display 0 has no visual.
  if (!a || !Visinfo[0]) return nullptr;
  std::vector<Arg> al;
  al.push_back(Arg{const_cast<char *>(GLwNvisualInfo), (XtArgVal)Visinfo[0]});
  // A window whose visual differs from its parent's needs a matching colormap, or its creation
  // fails with an X error; the main colormap is passed whenever there is one.
  if (Main_color_map) al.push_back(Arg{const_cast<char *>(XmNcolormap), (XtArgVal)Main_color_map});
  al.insert(al.end(), args, args + nargs);
  Widget w = XtCreateWidget(a->name, glwMDrawingAreaWidgetClass, parent, al.data(),
                            static_cast<Cardinal>(al.size()));
  *a->widget = w;  // the host stores it too; the init callback looks it up here
  XtAddCallback(w, GLwNginitCallback, gwin_small_area_init, nullptr);
  XtAddCallback(w, GLwNexposeCallback, gwin_small_area_expose, nullptr);
  if (a->resize_redraws || code >= 20)
    XtAddCallback(w, GLwNresizeCallback, gwin_small_area_resize, nullptr);
  if (a->input) XtAddCallback(w, GLwNinputCallback, a->input, nullptr);
  // Managing comes after the callbacks are added: under an already realized parent it realizes the
  // widget at once, and the init callback must be in place by then.
  XtManageChild(w);
  // The code 8 area and the time-set scales skip this rebinding here.
  if (code != 8 && code < 20) bind_main0();
  return w;
}

Widget gwin_varhistogram_create(Widget p, ArgList a, Cardinal n) { return create_area(2, p, a, n); }
Widget gwin_varlegend_create(Widget p, ArgList a, Cardinal n) { return create_area(3, p, a, n); }
Widget gwin_partviewpvis_create(Widget p, ArgList a, Cardinal n) { return create_area(4, p, a, n); }
Widget gwin_transfviewpsel_create(Widget p, ArgList a, Cardinal n) { return create_area(5, p, a, n); }
Widget gwin_colorselpatch_create(Widget p, ArgList a, Cardinal n) { return create_area(6, p, a, n); }
Widget gwin_colorselmix_create(Widget p, ArgList a, Cardinal n) { return create_area(7, p, a, n); }
Widget gwin_show_create(Widget p, ArgList a, Cardinal n) { return create_area(8, p, a, n); }
Widget gwin_viewpcolor_create(Widget p, ArgList a, Cardinal n) { return create_area(9, p, a, n); }
Widget gwin_qedpartviewpvis_create(Widget p, ArgList a, Cardinal n) { return create_area(10, p, a, n); }
Widget gwin_zclip_create(Widget p, ArgList a, Cardinal n) { return create_area(11, p, a, n); }
Widget gwin_viewer_create(Widget p, ArgList a, Cardinal n) { return create_area(12, p, a, n); }
Widget gwin_caseviewpvis_create(Widget p, ArgList a, Cardinal n) { return create_area(14, p, a, n); }
Widget gwin_transfrevtool_create(Widget p, ArgList a, Cardinal n) { return create_area(15, p, a, n); }
Widget gwin_flipstatus_create(Widget p, ArgList a, Cardinal n) { return create_area(17, p, a, n); }
Widget gwin_transfwhichviewp_create(Widget p, ArgList a, Cardinal n) { return create_area(18, p, a, n); }

// A time-set scale goes into the first of the five slots still free.
Widget gwin_timesetscale_create(Widget p, ArgList a, Cardinal n) {
  // A slot is free while its widget global is null, and its index fixes the code: with slots 0 and
  // 1 taken, the next scale becomes code 22. When all five are taken the result is null and no
  // widget is made.
  for (int i = 0; i < TIMESET_SCALES; i++)
    if (!Featintr_timesetscale_garea[i]) return create_area(20 + i, p, a, n);
  return nullptr;
}

void gwin_small_area_init(Widget w, XtPointer, XtPointer) {
  const Area_rec *a = area_of_widget(w);
  if (!a || !Dpys[0]) return;
  // The context must suit the visual the widget was really created with, so the widget is asked
  // first and the main visual serves only as a fallback.
  XVisualInfo *vi = nullptr;
  XtVaGetValues(w, GLwNvisualInfo, &vi, nullptr);
  if (!vi) vi = Visinfo[0];
  *a->ctx = glXCreateContext(Dpys[0], vi, a->share ? Gwxcontextnorm[0] : nullptr, True);
  *a->win = XtWindow(w);
  // The new context is made current before the set-up below, since font lists and the code 8
  // set-up need a bound context. The context and window globals must already be stored, because
  // the binding reads them through the table.
  int code = a->code, dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
  if (a->code == 3) {
    GLuint base = gwin_build_font_lists(Dpys[0]);
    // A failed build returns 0 and leaves the earlier base in place.
    if (base) Legend_font_base = base;
  }
  if (a->code == 8 && Show_area_init) Show_area_init();
  bind_main0();
}

// The drawer gets no arguments and is expected to know its own window. Unknown widgets and rows
// without a drawer are ignored.
void gwin_small_area_expose(Widget w, XtPointer, XtPointer) {
  const Area_rec *a = area_of_widget(w);
  if (a && a->draw) a->draw();
}

void gwin_small_area_resize(Widget w, XtPointer, XtPointer) {
  const Area_rec *a = area_of_widget(w);
  // The window global stays 0 until init has run, so a resize arriving earlier is dropped rather
  // than drawn without a context.
  if (a && a->resize_redraws && a->draw && *a->win) a->draw();
}

#define SHOW_ROW 12  // Widgen_tbl row of the "Selected Part(s) Window"

// Builds the dialog but does not manage the form, so showing it is left to a later step. The
// result is returned even if the drawing area could not be created, in which case Showwidget is
// null.
Widget gen_showparts_win() {
  Arg a[12];
  XmString title = nullptr;
  // The table's arguments come first and n counts them; two more are appended, so the row may
  // supply at most 10 of the 12 entries.
  Cardinal n = widgen_apply_args(SHOW_ROW, a, 0, &title);
  XtSetArg(a[n], XmNautoUnmanage, False); n++;
  // The window manager's close button then does nothing by itself, leaving the reaction to the
  // protocol callback added below.
  XtSetArg(a[n], XmNdeleteResponse, XmDO_NOTHING); n++;
  Graphics_show_dialog = XmCreateFormDialog(Main_win[0], const_cast<char *>("ShowPartsDialog"), a, n);
  // Motif copies the title into the widget during creation, so the string can be released only
  // from here on.
  XmStringFree(title);
  Atom wm_delete = XmInternAtom(Dpys[0], const_cast<char *>("WM_DELETE_WINDOW"), False);
  // The callback is read once, at this point, so it has to be set before the dialog is built. It
  // goes on the form's parent because window-manager protocols belong to the shell.
  if (Show_window_closeCB)
    XmAddWMProtocolCallback(XtParent(Graphics_show_dialog), wm_delete, Show_window_closeCB, nullptr);
  keep_on_screen(Graphics_show_dialog);
  // The argument array is reused from the start; the dialog's own arguments were consumed when it
  // was created.
  n = gwin_attach_all_args(a);
  Showwidget = gwin_show_create(Graphics_show_dialog, a, n);
  if (Showwidget) XtManageChild(Showwidget);
  return Graphics_show_dialog;
}

static int motif_gl_text(const char *text) {
  printString(text);
  return 1;
}

// Reports whether the calling thread has a GLX context bound, without regard to the recorded
// window code.
static int motif_gl_current() { return glXGetCurrentContext() ? 1 : 0; }

static int motif_screen_size(int dpy, int *width, int *height) {
  // For an unknown or unopened display the result is 0 and both outputs are left untouched.
  if (dpy < 0 || dpy >= MAX_DISPLAYS || !Dpys[dpy]) return 0;
  get_x_screensize(width, height, dpy);
  return 1;
}

// Fills in just these six entries and leaves the rest of the structure as it is. The table must be
// filled before GL calls are routed through it, including the binding done while small areas are
// created.
void window_codes_screen(Screen_ops *ops) {
  ops->gl_window = motif_gl_window;
  ops->gl_swap = motif_gl_swap;
  ops->gl_read_shown = motif_gl_read_shown;
  ops->gl_text = motif_gl_text;
  ops->gl_current = motif_gl_current;
  ops->screen_size = motif_screen_size;
}
