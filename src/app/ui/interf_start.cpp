// Interface start-up (see interf_start.h).  Writes the displays, shells and
// visuals of ui/interf_init.h, once; the options, the window positions, the
// preferences, the main window and the menus of the subsystems are read and
// built here in their start-up order.
#include "app/ui/interf_start.h"

#include <X11/Xatom.h>
#include <Xm/Form.h>
#include <Xm/Protocols.h>
#include <Xm/Xm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "app/options.h"
#include "app/ui/graphics_windows.h"
#include "app/ui/main_layout.h"
#include "app/ui/main_window.h"
#include "app/ui/screen_motif.h"
#include "interact/tools.h"
#include "platform/glx_platform.h"
#include "render/display.h"
#include "state/ui/file_menu.h"
#include "state/iconbar_files.h"
#include "state/prefs.h"
#include "state/ui/winpos.h"
#include "state/winpos.h"
#include "ui/widgen.h"
#include "ui/dialog_frame.h"
#include "ui/event_loop.h"
#include "ui/number_field.h"
#include "ui/textc_windep.h"
#include "ui/widget_helpers.h"
#include "variables/variables.h"

// GLX attribute lists of the visual chain.
#define RGB_DEPTH_STENCIL \
  GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1, GLX_DEPTH_SIZE, 1, GLX_STENCIL_SIZE, 1
static const int SnglBuf[] = {GLX_RGBA, RGB_DEPTH_STENCIL, None};
static const int DblBuf[] = {GLX_RGBA, RGB_DEPTH_STENCIL, GLX_DOUBLEBUFFER, None};
static const int DblBuf_stereo[] = {GLX_RGBA, GLX_STEREO, RGB_DEPTH_STENCIL, GLX_DOUBLEBUFFER,
                                    None};
static const int DblBuf_multisample[] = {QVN_GLX_SAMPLES, 4, GLX_RGBA, RGB_DEPTH_STENCIL,
                                         GLX_DOUBLEBUFFER, None};
static const int DblBuf_stereo_multisample[] = {QVN_GLX_SAMPLES, 4, GLX_RGBA, GLX_STEREO,
                                                RGB_DEPTH_STENCIL, GLX_DOUBLEBUFFER, None};

// Duplicates the argument vector for the toolkit, which rearranges it.
static char **copy_args(int argc, char **argv, const char *failure) {
  char **copy = static_cast<char **>(calloc((size_t)argc + 1, sizeof(char *)));
  if (!copy) {
    fprintf(stderr, "%s", failure);
    exit(1);
  }
  for (int i = 0; i < argc; i++) {
    copy[i] = strdup(argv[i]);
    if (!copy[i]) {
      fprintf(stderr, "%s", failure);
      exit(1);
    }
  }
  return copy;
}

// The multisample extension as the server offers it: the vendor name or
// the ARB one.
static int multisample_offered(Display *dpy) {
  return gl_extension_available(dpy, "GL_SGIS_multisample") ||
         gl_extension_available(dpy, "GL_ARB_multisample");
}

static XVisualInfo *choose(int d, const int *attrs) {
  return qvn_choose_visual(Dpys[d], DefaultScreen(Dpys[d]), attrs);
}

static void choose_visuals(int d) {
  Doublebufferavail = 1;
  if (!Dont_use_stereo_in_window) {
    if (Use_multi_sampling && multisample_offered(Dpys[d])) {
      Stereo_in_window = 1;
      Visinfo_stereo[d] = choose(d, DblBuf_stereo_multisample);
      if (!Visinfo_stereo[d]) Stereo_in_window = 0;
      Visinfo[d] = choose(d, DblBuf_multisample);
    }
    if (!Visinfo_stereo[d]) {
      Stereo_in_window = 1;
      Visinfo_stereo[d] = choose(d, DblBuf_stereo);
      if (!Visinfo_stereo[d]) Stereo_in_window = 0;
    }
  }
  if (!Visinfo[d]) Visinfo[d] = choose(d, DblBuf);
  if (!Visinfo[d]) {
    Visinfo[d] = choose(d, SnglBuf);
    Doublebufferavail = 0;
  }
  if (!Visinfo[d]) {
    XtAppError(App_con, "no good visual");
    disperr("Error creating Quivane user interface.");
  }
}

// Where the detached display's window is placed.
static Winpos_geometry detached_rect() {
  const Widgen_rec &r = Widgen_tbl[WIDGEN_DETACHED_ROW];
  return Winpos_geometry{r.width, r.height, r.x, r.y};
}

// The main shell's geometry as the resources give it (the fallback entry
// written from registry row 0, or -geometry), with the small-screen width
// when the screen class chose one, kept on the screen: moved up or left
// just enough to fit, and no larger than the screen.
static void fit_main_shell(int width, int sw, int sh, bool keep_clear) {
  static char geometry[64];
  String given = nullptr;
  XtVaGetValues(Main_win[0], XmNgeometry, &given, nullptr);
  int x = 0, y = 0;
  unsigned int w = 0, h = 0;
  int mask = given ? XParseGeometry(given, &x, &y, &w, &h) : 0;
  if (width > 0) {
    w = static_cast<unsigned int>(width);
    mask |= WidthValue;
  }
  if (!(mask & WidthValue) || !(mask & HeightValue)) {
    // Without a size the toolkit sizes the window; only the width is ours.
    if (width > 0) XtVaSetValues(Main_win[0], XmNwidth, width, nullptr);
    return;
  }
  if (w > static_cast<unsigned int>(sw)) w = sw;
  if (h > static_cast<unsigned int>(sh)) h = sh;
  if ((mask & XValue) && (mask & YValue) && !(mask & (XNegative | YNegative))) {
    fit_rectangle(sw, sh, static_cast<int>(w), static_cast<int>(h), &x, &y);
    if (keep_clear) {
      Winpos_geometry g{static_cast<int>(w), static_cast<int>(h), x, y};
      winpos_keep_clear(&g, sw, sh, detached_rect());
      x = g.x;
      y = g.y;
    }
    snprintf(geometry, sizeof geometry, "%ux%u+%d+%d", w, h, x, y);
  } else {
    snprintf(geometry, sizeof geometry, "%ux%u", w, h);
  }
  XtVaSetValues(Main_win[0], XmNgeometry, geometry, nullptr);
}

// Whether the detached display shows on the main display's screen (-mgd
// naming the main display itself): a mark put on the main screen's root
// window is read back through the detached display's connection.
static bool detached_shares_screen() {
  if (Dpy_cnt != 2 || !Dpys[0] || !Dpys[1]) return false;
  static const char *const name = "_QUIVANE_SCREEN_MARK";
  char mark[64];
  snprintf(mark, sizeof mark, "%ld %p", (long)getpid(), static_cast<void *>(Dpys[1]));
  const Window root0 = DefaultRootWindow(Dpys[0]);
  const Atom a0 = XInternAtom(Dpys[0], name, False);
  XChangeProperty(Dpys[0], root0, a0, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<unsigned char *>(mark), (int)strlen(mark));
  XSync(Dpys[0], False);
  bool same = false;
  const Atom a1 = XInternAtom(Dpys[1], name, True);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *got = nullptr;
  if (a1 != None &&
      XGetWindowProperty(Dpys[1], DefaultRootWindow(Dpys[1]), a1, 0, sizeof mark, False,
                         XA_STRING, &type, &format, &count, &after, &got) == Success &&
      got) {
    same = count == strlen(mark) && memcmp(got, mark, count) == 0;
    XFree(got);
  }
  XDeleteProperty(Dpys[0], root0, a0);
  return same;
}

static void adapt_to_screen(int positions_found) {
  int width = 0, height = 0;
  displaysize(&width, &height);
  Machinetype = machine_type_for_height(height);
  if (!positions_found && (width != 1280 || height != 1024))
    adjust_winpos_byscreensize(width, height);
  // A saved place gives way: onto the screen, and off the detached display
  // when that shares the screen.
  const bool keep_clear = detached_shares_screen();
  // Dialogs, made from now on, stay off it each time they show.
  if (keep_clear) dialogs_keep_clear_of(Dpys[0], Main_win[1]);
  winpos_place_on_screen(width, height, positions_found, keep_clear ? 1 : 0);
  int shell_width = 0;
  if (Menu_font_size == 13) {
    int type_width = 0;
    screen_class_settings(Machinetype, &Menu_font_size, &type_width);
    // On the screens the registry's geometry is made for (type 0) its width
    // stands, as the toolkit's geometry resource always had it; a smaller
    // screen takes the narrower main shell of its class.
    if (Machinetype != 0) shell_width = type_width;
    XtVaSetValues(Main_win[0], XmNdeleteResponse, XmDO_NOTHING, nullptr);
    if (Machinetype != 0 && !Small_screen) {
      printf("********************************************************\n");
      printf("Warning:  By default Quivane is set to run on a screen\n");
      printf("********  with a resolution of 1280x1024 or larger. If you\n");
      printf("********  are running at a resolution smaller than this,\n");
      printf("********  please try starting Quivane with -smallscreen.\n");
      printf("********************************************************\n");
      fflush(stdout);
    }
  }
  fit_main_shell(shell_width, width, height, keep_clear);
}

static void build_detached_display() {
  Arg a[8];
  Cardinal n = 0;
  XtSetArg(a[n], XmNwidth, 500); n++;
  XtSetArg(a[n], XmNheight, 500); n++;
  XtSetArg(a[n], XmNx, 0); n++;
  XtSetArg(a[n], XmNy, 0); n++;
  char name[32];
  snprintf(name, sizeof name, "%s%d", "MainForm", 1);
  Main_intf[1] = XmCreateForm(Main_win[1], name, a, n);
  XtManageChild(Main_intf[1]);
  n = gwin_attach_all_args(a);
  Gwxwidgetnorm[1] = gwin_create(Main_intf[1], a, n, 1);
  XtManageChild(Gwxwidgetnorm[1]);
}

int interf_init(int argc, char **argv) {
  Menu_font_size = 13;
  process_args(argc, argv);
  screen_motif_install();
  int positions_found = get_winpos();
  // The detached display's geometry given on the command line wins over a
  // saved positions file and is taken as given.
  setsecondary_graphicswin_pos(Mgd_geometry[0], Mgd_geometry[1], Mgd_geometry[2], Mgd_geometry[3]);
  fallback_resources_reset();
  fallback_resources_rewrite();

  int argc0 = argc;
  char **argv0 = copy_args(argc, argv, "ERROR: Memory allocation failed for initial copy of arguments.\n");
  Main_win[0] = XtAppInitialize(&App_con, "Quivane", nullptr, 0, &argc0, argv0,
                                Fallback_resources, nullptr, 0);
  Dpys[0] = XtDisplay(Main_win[0]);
  winpos_watch_shown(Dpys[0]);
  XSetErrorHandler(qvn_x_error_report);
  number_fields_keep_last_good(App_con);
  text_cursor_with_focus(Dpys[0]);

  if (Dpy_cnt == 2) {
    int argc1 = argc;
    char **argv1 = copy_args(argc, argv, "ERROR: Memory allocation failed for copy of arguments.\n");
    Dpys[1] = XtOpenDisplay(App_con, Dpy_names[1], "QuivaneDisplay2", argv[0], nullptr, 0,
                            &argc1, argv1);
    if (!Dpys[1]) {
      fprintf(stderr, "Can't open extra display %s. Exiting...\n", Dpy_names[1]);
      exit(1);
    }
    Main_win[1] = XtAppCreateShell("Quivane Detached Display", "QuivaneDisplay2",
                                   applicationShellWidgetClass, Dpys[1], nullptr, 0);
  }
  if (Dpy_cnt == 2) winpos_watch_shown(Dpys[1]);
  if (Dpy_cnt == 2) text_cursor_with_focus(Dpys[1]);
  for (int d = 0; d < Dpy_cnt; d++) event_loop_track_keys(Dpys[d]);

  get_needed_ui_colors();
  for (int d = 0; d < Dpy_cnt; d++) choose_visuals(d);

  Overlaybufferavail = 0;
  for (int d = 0; d < Dpy_cnt; d++)
    XtAddEventHandler(Main_win[d], StructureNotifyMask, False, gwin_reconfigureECB, nullptr);

  adapt_to_screen(positions_found);

  for (int d = 0; d < Dpy_cnt; d++) {
    Atom wm_delete = XmInternAtom(Dpys[d], const_cast<char *>("WM_DELETE_WINDOW"), False);
    XmAddWMProtocolCallback(Main_win[d], wm_delete, quit_manageCB, nullptr);
  }

  if (xfntint() != 1) {
    fprintf(stderr, "Quivane: Can't set up fonts, exiting....");
    exit(1);
  }
  Main_color_map = getshareablecolormap(Dpys[0], Visinfo[0]);

  iconpanel_get_general_prefs();
  iconpanel_get_startup_prefs();

  Main_intf[0] = create_mainx_interf(Main_win[0]);
  if (Dpy_cnt == 2) build_detached_display();

  var_menuinfo_init();
  view_menu_init();
  tools_menu_init();

  for (int d = 0; d < Dpy_cnt; d++) XtRealizeWidget(Main_win[d]);
  // The window's minimum size and its rows for the width it opened with,
  // once every piece has its size.
  main_layout_init();
  // What the start-up reading of the icon-bar files found, now that the
  // message window exists.
  iconpanel_show_startup_messages();
  return 1;
}
