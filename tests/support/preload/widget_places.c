/* A preloaded library for tests that press the real client's widgets with the
 * real pointer and keys: with QUIVANE_WIDGET_PLACES naming a file, quivane7
 * rewrites that file after each event it handles in its event loop, one line
 * a widget or gadget under its application shell and every pop-up shell:
 *   "name x y width height shown focus"
 * x and y on the screen, shown 1 when it and every parent up to its shell
 * are managed and realized and the shell is popped up (or is the main
 * one), focus 1 when it is the widget of its shell that has the keyboard
 * focus (a key typed into the shell goes to it).  The file is written under another name and renamed into place,
 * so a reader sees whole lists only.  Other programs log nothing. */
#define _GNU_SOURCE
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/CompositeP.h>
#include <X11/ShellP.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "program_name.h"

typedef Widget (*initialize_fn)(XtAppContext *, _Xconst _XtString, XrmOptionDescList, Cardinal, int *,
                                String *, String *, ArgList, Cardinal);
typedef void (*process_event_fn)(XtAppContext, XtInputMask);

static const char *Places = NULL;  /* the file written, NULL when off */
static Widget Top = NULL;          /* the application shell */
/* The toolkit's XmGetFocusWidget, looked up in the program (NULL: none). */
typedef Widget (*focus_widget_fn)(Widget);
static focus_widget_fn Focus_widget = NULL;

static void *real(const char *name) { return dlsym(RTLD_NEXT, name); }

__attribute__((constructor)) static void widget_places_init(void) {
  const char *file = getenv("QUIVANE_WIDGET_PLACES");
  if (file && *file && preload_program_is("quivane7", 1)) Places = file;
}

static int focused(Widget w, Widget shell) {
  if (!Focus_widget) Focus_widget = (focus_widget_fn)dlsym(RTLD_DEFAULT, "XmGetFocusWidget");
  return Focus_widget && shell && XtIsRealized(shell) && w != shell && Focus_widget(shell) == w;
}

/* The shell of w (w itself when it is one). */
static Widget shell_of(Widget w) {
  while (w && !XtIsShell(w)) w = XtParent(w);
  return w;
}

static int shown(Widget w) {
  for (Widget p = w; p; p = XtParent(p)) {
    if (XtIsShell(p)) return p == Top || ((ShellWidget)p)->shell.popped_up;
    if (!XtIsManaged(p)) return 0;
    if (XtIsWidget(p) && !XtIsRealized(p)) return 0;
  }
  return 0;
}

static void write_one(FILE *f, Widget w) {
  Position x = 0, y = 0;
  Widget s = shell_of(w);
  for (Widget p = w; p && p != s; p = XtParent(p)) {
    x += p->core.x + p->core.border_width;
    y += p->core.y + p->core.border_width;
  }
  Position sx = 0, sy = 0;
  if (s && XtIsRealized(s)) XtTranslateCoords(s, 0, 0, &sx, &sy);
  const int on = shown(w);
  fprintf(f, "%s %d %d %d %d %d %d\n", XtName(w), x + sx, y + sy, w->core.width, w->core.height,
          on, on && focused(w, s));
}

static void write_tree(FILE *f, Widget w) {
  write_one(f, w);
  if (XtIsComposite(w)) {
    CompositeWidget c = (CompositeWidget)w;
    for (Cardinal i = 0; i < c->composite.num_children; i++)
      write_tree(f, c->composite.children[i]);
  }
  if (XtIsWidget(w))
    for (Cardinal i = 0; i < w->core.num_popups; i++) write_tree(f, w->core.popup_list[i]);
}

static void write_places(void) {
  if (!Places || !Top) return;
  char tmp[4096];
  snprintf(tmp, sizeof tmp, "%s.new", Places);
  FILE *f = fopen(tmp, "w");
  if (!f) return;
  write_tree(f, Top);
  if (fclose(f) == 0) rename(tmp, Places);
}

Widget XtAppInitialize(XtAppContext *app, _Xconst _XtString cls, XrmOptionDescList options,
                       Cardinal num_options, int *argc, String *argv, String *fallback,
                       ArgList args, Cardinal num_args) {
  initialize_fn f = (initialize_fn)real("XtAppInitialize");
  Widget top = f(app, cls, options, num_options, argc, argv, fallback, args, num_args);
  if (Places) Top = top;
  return top;
}

void XtAppProcessEvent(XtAppContext app, XtInputMask mask) {
  static process_event_fn f;
  if (!f) f = (process_event_fn)real("XtAppProcessEvent");
  f(app, mask);
  write_places();
}
