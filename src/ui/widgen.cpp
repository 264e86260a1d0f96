// Dialog registry.  Owns Widgen_tbl (defaults for a 1280 x 1024 screen);
// the window-position module and the start-up change its geometry, the
// builders read it.  The rows of windows built above the framework get their
// holder and builder from the program at start-up (widgen_attach); until
// then they hold none.
#include "ui/widgen.h"

#include <Xm/PushB.h>

#include "ui/general_windep.h"
#include "ui/mainwin_state.h"

// Keeps one row per window: the address of the variable holding its widget, the function that
// builds it, its title and its geometry. manage_rout gets that address as client data and uses it
// as the key to find the builder when the widget doesn't exist yet. widgen_attach and
// widgen_apply_args go by row number instead, so the order of the rows matters.
Widgen_rec Widgen_tbl[WIDGEN_ROWS] = {
    {&Main_win[0], nullptr, "Quivane", 910, 1023, 366, 0},
    {nullptr, nullptr, "Transformation Editor", -1, 430, 0, 800},
    {&Command_dialog, cmd_gen_interf, "Command", -1, -1, 0, 682},
    {&Connect_dialog, gen_conn_dialog, "Connect Server", -1, -1, 137, 0},
    {nullptr, nullptr, "Query Dataset", -1, -1, 0, 0},
    {nullptr, nullptr, "Data Reader", -1, -1, 0, 0},
    {nullptr, nullptr, "Data Reader (MULTI)", -1, -1, 0, 0},
    {nullptr, nullptr, "Data Reader (N3S)", -1, -1, 0, 0},
    {nullptr, nullptr, "Data Reader (ESTET)", -1, -1, 0, 0},
    {nullptr, nullptr, "ESTET Vector Builder", -1, -1, 0, 0},
    {nullptr, nullptr, "Data Reader (PLOT3D)", -1, -1, 0, 0},
    {nullptr, nullptr, "Feature Detail Editor", -1, 871, 0, 0},
    {&Graphics_show_dialog, nullptr, "Selected Part(s) Window", 300, 240, 0, 776},
    {&Fileselect_dialog, gen_filesel_dialog, "File Selection", -1, -1, 0, 0},
    {&Main_win[1], nullptr, "Quivane Display", 794, 659, 0, 0},
    {nullptr, nullptr, "Main Parts List", 200, 990, 150, 0},
    {nullptr, nullptr, "Legend Visibility", -1, -1, -1, -1},
};

void widgen_attach(int row, Widget *widget, void (*builder)()) {
  if (row < 0 || row >= WIDGEN_ROWS) return;
  Widgen_tbl[row].widget = widget;
  Widgen_tbl[row].builder = builder;
}

void manage_rout(Widget, XtPointer client, XtPointer) {
  Widget *holder = static_cast<Widget *>(client);
  set_working_cursor("**Working...**");
  if (holder && *holder) {
    XtManageChild(*holder);
  } else {
    int row = -1;
    // The test of holder keeps a null one from matching the rows whose widget is still null.
    for (int i = 0; i < WIDGEN_ROWS && row < 0; i++)
      if (holder && Widgen_tbl[i].widget == holder) row = i;
    if (row < 0) {
      disperr("Failed to create dialog. Please contact your support person.");
    } else {
      if (Widgen_tbl[row].builder) Widgen_tbl[row].builder();
      // Read again because the builder is what fills the holder; if it is still null, nothing is
      // shown.
      if (*holder) XtManageChild(*holder);
    }
  }
  unset_working_cursor();
}

// Only hides the dialog: the holder keeps its widget, so the next manage_rout shows it again
// without building.
void unmanage_rout(Widget, XtPointer client, XtPointer) {
  Widget *holder = static_cast<Widget *>(client);
  if (holder && *holder) XtUnmanageChild(*holder);
}

Widget add_button(Widget parent, const char *name, XtCallbackProc cb, XtPointer client,
                  ArgList args, Cardinal nargs) {
  Widget b = XtCreateManagedWidget(name, xmPushButtonWidgetClass, parent, args, nargs);
  if (cb) XtAddCallback(b, XmNactivateCallback, cb, client);
  return b;
}

// Appends up to six arguments, for which the caller must leave room. The arguments refer to the
// title string, so it may be freed only after the widget has been created from them.
Cardinal widgen_apply_args(int row, ArgList args, Cardinal n, XmString *title) {
  const Widgen_rec &r = Widgen_tbl[row];
  if (r.x != -1) {
    XtSetArg(args[n], XmNx, r.x); n++;
    XtSetArg(args[n], XmNy, r.y); n++;
    // Without this Motif would centre the dialog on its parent and ignore x and y.
    XtSetArg(args[n], XmNdefaultPosition, False); n++;
  }
  // Width decides for both: a row with -1 and 430 sets neither, and the dialog finds its own size.
  if (r.width != -1) {
    XtSetArg(args[n], XmNwidth, r.width); n++;
    XtSetArg(args[n], XmNheight, r.height); n++;
  }
  *title = qvn_xmstring(r.title);
  XtSetArg(args[n], XmNdialogTitle, *title); n++;
  return n;
}
