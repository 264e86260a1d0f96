// The dialog registry: the large top-level windows that are built on first
// use, with the global holding each, its builder, title and remembered size
// and place.  Rows are addressed by index elsewhere, so the order is fixed.
// The window-position file and the start-up scaling rewrite the geometry;
// builders read their row when they create their dialog shell.  Rows 1, 4-11,
// 15 and 16 hold windows of modules above the framework: their holder and
// builder are attached at start-up.
#pragma once

#include <Xm/Xm.h>

struct Widgen_rec {
  Widget *widget;        // the global holding the window (null until built); null until attached
  void (*builder)();     // builds the window into *widget; null = built by its own module
  const char *title;     // window title and key in the window-position file
  int width;             // pixels, -1 = the toolkit's choice
  int height;            // pixels, used only when width is not -1
  int x;                 // pixels from the screen's left edge, -1 = the toolkit's placement
  int y;                 // pixels, used only when x is not -1
};

#define WIDGEN_ROWS 17
#define WIDGEN_DETACHED_ROW 14  // the detached graphics display's window
extern Widgen_rec Widgen_tbl[WIDGEN_ROWS];  // fixed rows, no end row

// Gives row its holder and builder (null builder: built by its own module);
// the program does this at start-up for the windows its modules build.
void widgen_attach(int row, Widget *widget, void (*builder)());

// Shows the window held at client (a row's widget holder), building it first.
void manage_rout(Widget w, XtPointer client, XtPointer call);
// Hides the window held at client.
void unmanage_rout(Widget w, XtPointer client, XtPointer call);
// Managed push button named name under parent; cb with client on activate.
Widget add_button(Widget parent, const char *name, XtCallbackProc cb, XtPointer client,
                  ArgList args, Cardinal nargs);

// Appends to args the resources that apply row's geometry and title to a
// dialog being created (title through the given compound string, which the
// caller frees after creating the dialog).  Returns the new count; args
// needs room for 6 more entries.
Cardinal widgen_apply_args(int row, ArgList args, Cardinal nargs, XmString *title);
