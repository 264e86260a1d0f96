// Main graphics windows.  Writes the per-display form records, the
// first-expose flags, the main font's list base and the pixel-buffer state
// of ui/window_codes.h; owns the pixel buffer's error flag.  Only the init
// callbacks, the stereo exchange and the variable-size window change the
// current form; the keyframe animation sets it back after removing the
// variable-size window.
#include "app/ui/graphics_windows.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Protocols.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "anim/anim_window.h"
#include "anim/animate.h"
#include "app/ui/feature_icons.h"
#include "app/ui/gwin_input.h"
#include "app/ui/qedit_icons.h"
#include "client/startup.h"
#include "interact/mouse_roles.h"
#include "interact/movmnt.h"
#include "model/camera.h"
#include "palette/annotate.h"
#include "platform/glw.h"
#include "platform/glx_platform.h"
#include "render/disobj.h"
#include "render/display.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/screen_query.h"
#include "view/viewport_images.h"
#include "view/viewports.h"

// Manages the GL drawing areas of each display in four forms: normal, stereo and a variable-size
// version of both. make_area creates a widget, its init callback makes the context and records the
// window, and its expose callback lays out the viewports and draws. The callbacks recognise a form
// by looking its widget up in the Form_ tables and pass other widgets to the small-area handlers.
// Gwxcontext, Gwxmain and Gwxwidget hold the form in use on each display, so code that switches
// form must update them and then bind the context.
static int Pbuf_error_seen = 0;  // set by gwin_catchpbuf_error while a pixel buffer is made

// The values index the Form_ tables below, so both must keep the same order; FORM_NONE is -1 and
// has to be ruled out before indexing.
enum Form { FORM_NONE = -1, FORM_NORMAL, FORM_STEREO, FORM_VARNORM, FORM_VARSTEREO };

// The tables point at the shared arrays themselves, so storing through them changes the globals:
// Form_widgets[FORM_VARNORM][1] is Gwxwidgetvarnorm[1].
static Widget *const Form_widgets[4] = {Gwxwidgetnorm, Gwxwidgetstereo, Gwxwidgetvarnorm,
                                        Gwxwidgetvarstereo};
static Window *const Form_windows[4] = {Gwxmainnorm, Gwxmainstereo, Gwxmainvarnorm,
                                        Gwxmainvarstereo};
static GLXContext *const Form_contexts[4] = {Gwxcontextnorm, Gwxcontextstereo, Gwxcontextvarnorm,
                                             Gwxcontextvarstereo};

// The form and display of a widget, searched normal, stereo, variable-size
// normal, variable-size stereo over both displays.
static Form find_form(Widget w, int *dpy) {
  // Forms not yet created have null entries, so a null widget would otherwise match the first
  // empty slot.
  if (!w) return FORM_NONE;
  for (int f = FORM_NORMAL; f <= FORM_VARSTEREO; f++)
    for (int d = 0; d < GWIN_DISPLAYS; d++)
      if (Form_widgets[f][d] == w) {
        *dpy = d;
        return static_cast<Form>(f);
      }
  return FORM_NONE;
}

// Only switches the records; the GL context that is bound stays bound until bind_code0 or another
// gwin_gl_curwin call.
static void make_form_current(Form f, int d) {
  Gwxcontext[d] = Form_contexts[f][d];
  Gwxmain[d] = Form_windows[f][d];
  Gwxwidget[d] = Form_widgets[f][d];
}

static void bind_code0(int d) {
  int code = 0;
  gwin_gl_curwin(&code, 1, &d);
}

static XVisualInfo *form_visual(Form f, int d) {
  return (f == FORM_STEREO || f == FORM_VARSTEREO) ? Visinfo_stereo[d] : Visinfo[d];
}

// Runs inside the init callback of the variable-size normal area and cannot return a failure, so
// it sets Animation_abort, which swapvar_norm_stereo tests once the window has been built.
static void init_pbuffer(int d) {
  int count = 0;
  Gwxpbufconfig[d] = qvn_pbuffer_configs(Dpys[d], DefaultScreen(Dpys[d]), &count);
  if (!Gwxpbufconfig[d]) {
    Animation_abort = 1;
    return;
  }
  Gwxcontextpbuf[d] = qvn_create_config_context(Dpys[d], Gwxpbufconfig[d][0], Gwxcontextnorm[d]);
  Pbuf_error_seen = 0;
  // Xlib's default error handler ends the program, so a refused pixel buffer is caught by
  // gwin_catchpbuf_error instead. The handler is process-wide, hence the previous one is put back
  // straight after the call.
  XErrorHandler previous = XSetErrorHandler(gwin_catchpbuf_error);
  GLXPbuffer pbuf = qvn_create_pbuffer(Dpys[d], Gwxpbufconfig[d][0], Pbuffer_width, Pbuffer_height);
  XSetErrorHandler(previous);
  if (!pbuf || Pbuf_error_seen || !Gwxcontextpbuf[d]) {
    Animation_abort = 1;
    Pbuffer_rendering = 0;
    // Gives up pixel-buffer drawing and returns to the normal form, so later drawing has a usable
    // target.
    make_form_current(FORM_NORMAL, d);
    if (Gwxwidgetnorm[d]) XtManageChild(Gwxwidgetnorm[d]);
    return;
  }
  Gwxmainpbuf[d] = pbuf;
  // Drawing goes to the pixel buffer, but the on-screen window is still recorded: a non-zero entry
  // tells init_form and gwin_exposeCB that this form is initialised.
  Gwxmainvarnorm[d] = XtWindow(Gwxwidgetvarnorm[d]);
  Gwxcontext[d] = Gwxcontextpbuf[d];
  Gwxmain[d] = pbuf;
  // The widget stays the on-screen one while context and drawable are the pixel buffer's, because
  // layout_and_redraw measures the window of Gwxwidget.
  Gwxwidget[d] = Gwxwidgetvarnorm[d];
  bind_code0(d);
}

static void init_form(Widget w, Form f, int d) {
  Display *dpy = Dpys[d];
  // Both the init callback and the first expose can get here; a second call must not make another
  // context for the same window.
  if (f != FORM_NORMAL && Form_windows[f][d]) return;
  XVisualInfo *vi = form_visual(f, d);
  if (!dpy || !vi) return;
  // The other forms share the display lists of the normal form's context, so the normal form has
  // to be initialised first for them to see its lists.
  GLXContext share = f == FORM_NORMAL ? nullptr : Gwxcontextnorm[d];
  GLXContext ctx = glXCreateContext(dpy, vi, share, True);
  Form_contexts[f][d] = ctx;
  if (f == FORM_VARNORM && Pbuffer_rendering) {
    init_pbuffer(d);
    return;
  }
  Form_windows[f][d] = XtWindow(w);
  make_form_current(f, d);
  bind_code0(d);
  // The font lists are built once, in the normal context, and reach the other forms through
  // sharing. A zero base leaves Main_font_base as it was.
  if (f == FORM_NORMAL) {
    GLuint base = gwin_build_font_lists(dpy);
    if (base) Main_font_base = base;
  }
}

// Lays the display's viewports out on its current window and redraws.
static void layout_and_redraw(int d) {
  // With no realised widget there is nothing to measure, so grasal is skipped, but the viewports
  // are still refitted below.
  Window win = Gwxwidget[d] && XtIsRealized(Gwxwidget[d]) ? XtWindow(Gwxwidget[d]) : 0;
  if (win) {
    int x = 0, y = 0, width = 0, height = 0;
    get_win_location(win, &x, &y, &width, &height, d);
    // The bounds are inclusive pixels: x 100 with width 800 gives xmin 100 and xmax 899.
    int xmin = x, xmax = x + width - 1, ymin = y, ymax = y + height - 1;
    grasal(&xmin, &xmax, &ymin, &ymax, d, 1);
  }
  viewport_all_resize();
  fix_up_viewport(1);
  Stencil_current_viewport = -1;
}

// Mode 3 is tested first and so wins over the initial screen; it reads the window image before
// displaying the annotation.
static void redraw(int d) {
  if (Current_mode == 3) {
    annotate_read_window_image();
    display_annotation_mode();
  } else if (Initial_screen == 1) {
    initial_screen(d);
  } else {
    viewports_display_all();
  }
}

void gwin_initCB(Widget w, XtPointer client, XtPointer call) {
  int d = 0;
  Form f = find_form(w, &d);
  if (f == FORM_NONE) {
    gwin_small_area_init(w, client, call);
    return;
  }
  init_form(w, f, d);
}

void gwin_exposeCB(Widget w, XtPointer client, XtPointer call) {
  int d = 0;
  Form f = find_form(w, &d);
  if (f == FORM_NONE) {
    gwin_small_area_expose(w, client, call);
    return;
  }
  // Catches a form whose init callback ran before its widget was in the tables and therefore went
  // to the small-area handler.
  if (f != FORM_NORMAL && !Form_windows[f][d]) init_form(w, f, d);
  layout_and_redraw(d);
  // The flag is kept per display, not per form, so a stereo area exposed later does not repeat the
  // set-up.
  const bool first = !Gwin_first_exposed[d];
  if (first) {
    // Set before the calls below, so that an expose handled during one of them does not start the
    // set-up again.
    Gwin_first_exposed[d] = 1;
    vwint(d);
    if (d == 0) {
      // The mouse-button roles and the key macros of the graphics windows.
      read_mouse_remapping();
      def_macro();
    }
    get_ui_colorpixelonly(&Qvn_backgroundpix, &Qvn_foregroundpix, &Qvn_topshadowpix,
                          &Qvn_btmshadowpix);
    // Comes last because the tasks may need the layout, views, mouse roles and colours prepared
    // above; the redraw below then shows their result.
    if (d == 0) main_execute_commandlinetasks();
  }
  redraw(d);
  // The window the graphics are drawn in: the main one, or the one that
  // fills the screen, which took the pointer from it as it came up.
  if (d == 0 && (f == FORM_NORMAL || (f == FORM_VARNORM && Full_screen_mode)))
    gwin_resume_interaction();
}

// Resize of the display's normal or stereo form.
static void resize_display(Form f, int d) {
  // The variable-size forms are not laid out on a resize, only on an expose.
  if (f != FORM_NORMAL && f != FORM_STEREO) return;
  if (!Form_windows[f][d]) return;  // not initialised yet: its first expose lays it out
  layout_and_redraw(d);
  redraw(d);
}

void gwin_resizeCB(Widget w, XtPointer client, XtPointer call) {
  int d = 0;
  Form f = find_form(w, &d);
  if (f == FORM_NONE) {
    gwin_small_area_resize(w, client, call);
    return;
  }
  resize_display(f, d);
}

// Refits the icons on each ConfigureNotify, but the graphics only when the event is for the main
// window of display 0. If a variable-size form is current there, resize_display ignores the call.
void gwin_reconfigureECB(Widget w, XtPointer, XEvent *ev, Boolean *) {
  if (!ev || ev->type != ConfigureNotify) return;
  main_featureicon_resize(ev->xconfigure.width, ev->xconfigure.height, ev);
  main_modeicon_resize(-1, -1, nullptr);
  if (w != Main_win[0]) return;
  int d = 0;
  Form f = find_form(Gwxwidget[0], &d);
  if (f != FORM_NONE) resize_display(f, d);
}

void gwin_iconificationECB(Widget, XtPointer, XEvent *, Boolean *) {}

// Xlib ignores the return value; the result reaches init_pbuffer through Pbuf_error_seen. An error
// handler must not send X requests, and looking up the error text sends none.
int gwin_catchpbuf_error(Display *dpy, XErrorEvent *ev) {
  char text[150];
  XGetErrorText(dpy, ev->error_code, text, sizeof text);
  fprintf(stderr, "Error code %s\n", text);
  Pbuf_error_seen = 1;
  return 0;
}

// A GL drawing area named name with the visual, the caller's arguments and
// the callbacks of this module, taking the pointer and the keys on either
// display.
// holder, when given, receives the widget before it is managed, since
// managing it under a realised parent realises it at once and its init
// callback looks the widget up.
static Widget make_area(const char *name, Widget parent, ArgList args, Cardinal nargs, int d,
                        XVisualInfo *vi, Widget *holder = nullptr) {
  // A display without the wanted visual yields a null widget, which callers must expect, above all
  // for stereo.
  if (!vi) return nullptr;
  std::vector<Arg> a;
  a.push_back(Arg{const_cast<char *>(GLwNvisualInfo), (XtArgVal)vi});
  // X requires a window's colormap to match its visual, so Main_color_map serves only the main
  // visual of display 0; another visual or display gets its own.
  Colormap cmap = d == 0 && vi == Visinfo[0] && Main_color_map ? Main_color_map
                                                               : getshareablecolormap(Dpys[d], vi);
  a.push_back(Arg{const_cast<char *>(XmNcolormap), (XtArgVal)cmap});
  a.insert(a.end(), args, args + nargs);
  Widget w = XtCreateWidget(name, glwMDrawingAreaWidgetClass, parent, a.data(),
                            static_cast<Cardinal>(a.size()));
  XtAddCallback(w, GLwNginitCallback, gwin_initCB, nullptr);
  XtAddCallback(w, GLwNexposeCallback, gwin_exposeCB, nullptr);
  XtAddCallback(w, GLwNresizeCallback, gwin_resizeCB, nullptr);
  XtAddCallback(w, GLwNinputCallback, gwin_inputCB, nullptr);
  XtAddEventHandler(w, EnterWindowMask, False, gwin_enterECB, nullptr);
  // Leaving the window ends the interaction loop, which watches for it.
  XtAddEventHandler(w, LeaveWindowMask, False, gwin_leaveECB, nullptr);
  if (holder) *holder = w;
  XtManageChild(w);
  return w;
}

// Passes no holder, so the caller must store the returned widget in the form's array before
// gwin_initCB can recognise it.
Widget gwin_create(Widget parent, ArgList args, Cardinal nargs, int dpy) {
  return make_area("glDrawArea", parent, args, nargs, dpy, Visinfo[dpy]);
}

Widget gwin_stereo_create(Widget parent, ArgList args, Cardinal nargs, int dpy) {
  return make_area("glDrawArea", parent, args, nargs, dpy, Visinfo_stereo[dpy]);
}

Widget gwin_vargwinnorm_create(Widget parent, ArgList args, Cardinal nargs, int dpy) {
  return make_area("glVarDrawArea", parent, args, nargs, dpy, Visinfo[dpy]);
}

Widget gwin_vargwinstereo_create(Widget parent, ArgList args, Cardinal nargs, int dpy) {
  return make_area("glVarDrawArea", parent, args, nargs, dpy, Visinfo_stereo[dpy]);
}

// Builds the area for display 0 only and returns the form unmanaged. Only the widget is recorded
// as current here; context and window follow when the area is realised and init_form runs.
Widget gen_graphics_win(Widget parent, ArgList args, Cardinal nargs) {
  Graphics_form = XmCreateForm(parent, const_cast<char *>("MainViewDialog"), args, nargs);
  Arg a[4];
  Cardinal n = gwin_attach_all_args(a);
  Gwxwidgetnorm[0] = make_area("glDrawArea", Graphics_form, a, n, 0, Visinfo[0], &Gwxwidgetnorm[0]);
  Gwxwidget[0] = Gwxwidgetnorm[0];
  return Graphics_form;
}

// The stereo area becomes a sibling of the normal one with the same attachments, so either can
// fill the parent. It needs the normal area to exist and is managed at once; the caller then
// unmanages the other.
Widget gen_stereographics_win(int dpy, int, int) {
  if (!Gwxwidgetnorm[dpy] || !Visinfo_stereo[dpy]) return nullptr;
  Arg a[4];
  Cardinal n = gwin_attach_all_args(a);
  make_area("glDrawArea", XtParent(Gwxwidgetnorm[dpy]), a, n, dpy, Visinfo_stereo[dpy],
            &Gwxwidgetstereo[dpy]);
  return Gwxwidgetstereo[dpy];
}

// Either widget may be null, as when returning to normal before a stereo area was ever made.
static void manage_pair(Widget on, Widget off) {
  if (on) XtManageChild(on);
  if (off) XtUnmanageChild(off);
}

// Returns 1 after a switch and -1 when the display has no stereo visual, in which case nothing has
// changed.
int swap_norm_stereo(int to_normal, int d) {
  if (to_normal) {
    make_form_current(FORM_NORMAL, d);
    manage_pair(Gwxwidgetnorm[d], Gwxwidgetstereo[d]);
    return 1;
  }
  if (Gwxwidgetstereo[d]) {
    make_form_current(FORM_STEREO, d);
    manage_pair(Gwxwidgetstereo[d], Gwxwidgetnorm[d]);
    return 1;
  }
  if (!Visinfo_stereo[d]) return -1;
  // While the stereo area is first created, X runs synchronously so that errors surface at the
  // request that caused them; the earlier state is restored afterwards. The form is not made
  // current here because init_form does that from the init callback.
  int was_sync = Synchronize_state;
  if (!was_sync) XSynchronize(Dpys[d], True);
  gen_stereographics_win(d, 0, 0);
  manage_pair(Gwxwidgetstereo[d], Gwxwidgetnorm[d]);
  check_for_events();
  if (!was_sync) XSynchronize(Dpys[d], False);
  return 1;
}

void genmanage_vargwin_windep(int normal, short x, short y, unsigned short width,
                              unsigned short height, int d) {
  Widget &dialog = Graphics_vargwin_dialog[d];
  if (dialog) {
    XtVaSetValues(dialog, XmNx, (int)x, XmNy, (int)y, XmNwidth, (int)width, XmNheight,
                  (int)height, nullptr);
  } else {
    Arg a[10];
    Cardinal n = 0;
    XmString title = qvn_xmstring("Variable Size Popup Graphics Window");
    XtSetArg(a[n], XmNx, (int)x); n++;
    XtSetArg(a[n], XmNy, (int)y); n++;
    XtSetArg(a[n], XmNwidth, (int)width); n++;
    XtSetArg(a[n], XmNheight, (int)height); n++;
    XtSetArg(a[n], XmNautoUnmanage, False); n++;
    // With the default position left on, Motif would centre the dialog over its parent and ignore
    // x and y.
    XtSetArg(a[n], XmNdefaultPosition, False); n++;
    // Closing from the window manager must not take the dialog down by itself; the protocol
    // callback added below handles it.
    XtSetArg(a[n], XmNdeleteResponse, XmDO_NOTHING); n++;
    XtSetArg(a[n], XmNdialogTitle, title); n++;
    dialog = XmCreateFormDialog(Main_win[d], const_cast<char *>("VariableSizeGwinDialog"), a, n);
    XmStringFree(title);
    Atom wm_delete = XmInternAtom(Dpys[d], const_cast<char *>("WM_DELETE_WINDOW"), False);
    XmAddWMProtocolCallback(XtParent(dialog), wm_delete, okcallback, nullptr);
  }
  // A reference to the table entry, so that make_area can fill it before the area is managed.
  Widget &form = normal ? Gwxwidgetvarnorm[d] : Gwxwidgetvarstereo[d];
  if (!form) {
    Arg a[4];
    Cardinal n = gwin_attach_all_args(a);
    make_area("glVarDrawArea", dialog, a, n, d, normal ? Visinfo[d] : Visinfo_stereo[d], &form);
  }
  // Managing realises a new dialog with its area, so the init callback has run and Animation_abort
  // is settled when this returns.
  XtManageChild(dialog);
}

// Removes the variable-size window of display d with its contexts.
static void remove_vargwin(int d) {
  Widget &dialog = Graphics_vargwin_dialog[d];
  XtUnmanageChild(dialog);
  // The entries are cleared with the contexts, so find_form cannot match a destroyed widget and
  // the next show builds everything anew.
  for (Form f : {FORM_VARNORM, FORM_VARSTEREO}) {
    if (Form_contexts[f][d]) glXDestroyContext(Dpys[d], Form_contexts[f][d]);
    Form_contexts[f][d] = nullptr;
    Form_windows[f][d] = 0;
    Form_widgets[f][d] = nullptr;
  }
  // Destroys the dialog's shell, and with it the dialog and both drawing areas.
  XtDestroyWidget(XtParent(dialog));
  dialog = nullptr;
}

void swapvar_norm_stereo(int normal, short x, short y, unsigned short width,
                         unsigned short height, int show, int d) {
  if (!show) {
    if (!Graphics_vargwin_dialog[d] || !XtIsManaged(Graphics_vargwin_dialog[d])) return;
    remove_vargwin(d);
    // Pbuffer_rendering must still be set at this point, or the pixel buffer, its context and its
    // configuration list are not released.
    if (Pbuffer_rendering) {
      if (Gwxcontextpbuf[d]) glXDestroyContext(Dpys[d], Gwxcontextpbuf[d]);
      qvn_destroy_pbuffer(Dpys[d], Gwxmainpbuf[d]);
      if (Gwxpbufconfig[d]) XFree(Gwxpbufconfig[d]);
      Gwxcontextpbuf[d] = nullptr;
      Gwxmainpbuf[d] = 0;
      Gwxpbufconfig[d] = nullptr;
      Pbuffer_width = Pbuffer_height = 0;
    }
    return;
  }
  Form mine = normal ? FORM_VARNORM : FORM_VARSTEREO;
  Form other = normal ? FORM_VARSTEREO : FORM_VARNORM;
  // Set before the window is built, because init_pbuffer reads the size during that call. Only the
  // normal form can use a pixel buffer, so stereo leaves the size alone.
  if (normal) {
    Pbuffer_width = width;
    Pbuffer_height = height;
  }
  // An existing area gets no new init callback, so it is made current and bound here; for a new
  // one init_form has already done so.
  if (Form_widgets[mine][d]) {
    genmanage_vargwin_windep(normal, x, y, width, height, d);
    make_form_current(mine, d);
    manage_pair(Form_widgets[mine][d], Form_widgets[other][d]);
    bind_code0(d);
  } else {
    genmanage_vargwin_windep(normal, x, y, width, height, d);
    if (Animation_abort) {
      remove_vargwin(d);
      return;
    }
    manage_pair(Form_widgets[mine][d], Form_widgets[other][d]);
  }
  if (Graphics_vargwin_dialog[d]) XtManageChild(Graphics_vargwin_dialog[d]);
}

void toggle_stereo_buffer(int buffer) {
  int code = 0, dpy = 0;
  // Remembers the current window code and display, since the loop binds each display in turn; the
  // last call restores them.
  gwin_gl_curwin(&code, 0, &dpy);
  for (int d = 0; d < Dpy_cnt; d++) {
    if (!Dpys[d]) continue;
    bind_code0(d);  // the buffer choice belongs to the display's current context
    qvn_set_stereo_buffer(Dpys[d], Gwxmain[d], buffer);
    XSync(Dpys[d], False);
  }
  gwin_gl_curwin(&code, 1, &dpy);
}

// The separate window of image saving and recording (anim/anim_window.h).
static void anim_show_var(int normal, int x, int y, int width, int height, int show, int d) {
  // The narrowing limits positions to -32768..32767 and sizes to 0..65535.
  swapvar_norm_stereo(normal, (short)x, (short)y, (unsigned short)width, (unsigned short)height,
                      show, d);
}

static void anim_main_target(int stereo, int d) {
  // Falls back to the normal form when stereo is asked for but the display has no stereo area.
  make_form_current(stereo && Form_widgets[FORM_STEREO][d] ? FORM_STEREO : FORM_NORMAL, d);
  bind_code0(d);
}

static int anim_pbuffer_on() { return Pbuffer_rendering; }
// Takes effect when the next variable-size normal area is initialised; clear it only after that
// window has been removed.
static void anim_set_pbuffer(int on) { Pbuffer_rendering = on ? 1 : 0; }

static void anim_wait_x() {
  for (int d = 0; d < Dpy_cnt && d < GWIN_DISPLAYS; d++)
    if (Dpys[d]) XSync(Dpys[d], False);
  // XSync makes the servers finish the X requests, and glXWaitX then orders them before later GL
  // calls; it has an effect only with a current context.
  if (glXGetCurrentContext()) glXWaitX();
}

static int anim_read_window(int width, int height, int bytes, unsigned char *out, int d) {
  return read_shown_window(width, height, bytes, out, d);
}

// Fills the table through which the animation code reaches this module; the small functions above
// adapt the argument types.
void anim_window_windep_install() {
  Anim_window.read_window = anim_read_window;
  Anim_window.show_var = anim_show_var;
  Anim_window.main_target = anim_main_target;
  Anim_window.pbuffer_rendering = anim_pbuffer_on;
  Anim_window.set_pbuffer_rendering = anim_set_pbuffer;
  Anim_window.wait_x = anim_wait_x;
}
