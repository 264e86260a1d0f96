// Window positions (see winpos.h): the rows of the dialog registry and the
// section table handed to the display-free logic of state/winpos and written
// back; the windows' places and the sections' arrows read from the widgets.
#include "state/ui/winpos.h"

#include <Xm/ArrowB.h>
#include <Xm/Xm.h>

#include <cstdio>
#include <set>
#include <utility>

#include "client/interf_settings.h"
#include "state/winpos.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"
#include "base/whole_file.h"

// Carries window places and section states between the widget registry and the plain tables that
// the display-free logic works on. At the start get_winpos copies the registry out, lets the logic
// apply offsets, screen limits and the file, and copies the result back. Later the real widgets
// are read into Winpos_shown records for saving and for the check that the dialogs are down. Rows
// are copied index by index, so the tables must agree in size and in the detached display's row,
// as asserted here.
static_assert(WIDGEN_ROWS == WINPOS_ROWS && SECTINFO_ROWS == WINPOS_SECTIONS &&
                  WIDGEN_DETACHED_ROW == WINPOS_DETACHED_ROW,
              "window tables");

static void rows_from_registry(Winpos_geometry rows[WIDGEN_ROWS]) {
  for (int i = 0; i < WIDGEN_ROWS; i++) {
    const Widgen_rec &r = Widgen_tbl[i];
    rows[i] = Winpos_geometry{r.width, r.height, r.x, r.y};
  }
}

static void rows_to_registry(const Winpos_geometry rows[WIDGEN_ROWS]) {
  for (int i = 0; i < WIDGEN_ROWS; i++) {
    Widgen_rec &r = Widgen_tbl[i];
    r.width = rows[i].width;
    r.height = rows[i].height;
    r.x = rows[i].x;
    r.y = rows[i].y;
  }
}

static void table_from_registry(Winpos_table *t) {
  for (int i = 0; i < WIDGEN_ROWS; i++) {
    const Widgen_rec &r = Widgen_tbl[i];
    t->rows[i] = Winpos_row{r.title, r.width, r.height, r.x, r.y};
  }
  for (int s = 0; s < SECTINFO_ROWS; s++) {
    const Sectinfo_rec &r = Sectinfo_tbl[s];
    t->sections[s] = Winpos_section{r.title, r.open, r.depth, r.dialog};
  }
}

// Geometry and open flags go back; titles, depths and owning dialogs stay the registry's own.
static void table_to_registry(const Winpos_table &t) {
  for (int i = 0; i < WIDGEN_ROWS; i++) {
    Widgen_rec &r = Widgen_tbl[i];
    r.width = t.rows[i].width;
    r.height = t.rows[i].height;
    r.x = t.rows[i].x;
    r.y = t.rows[i].y;
  }
  for (int s = 0; s < SECTINFO_ROWS; s++) Sectinfo_tbl[s].open = t.sections[s].open;
}

int get_winpos() {
  Win_mgr = query_win_manager_windep();
  if (Win_mgr < 0) Win_mgr = WM_NONE;
  Winpos_table t;
  table_from_registry(&t);
  winpos_start_offsets(&t, Win_mgr);
  // The small-screen step reads the registry anew, so the offsets must be stored there first.
  table_to_registry(t);
  if (Small_screen) {
    Winpos_geometry rows[WIDGEN_ROWS];
    rows_from_registry(rows);
    winpos_small_screen(rows, WIDGEN_ROWS, User_specified_font, FONT_NAME_TEXT);
    rows_to_registry(rows);
  }
  char path[1200];
  if (!winpos_find_file(path, sizeof path)) return 0;
  FILE *fp = read_stream_open(path, nullptr);
  if (!fp) {
    fprintf(stderr, "Could not read '%s'. Ignoring positions.\n", path);
    return 0;
  }
  // Taken again because the small-screen step may have changed the registry since t was filled.
  table_from_registry(&t);
  int r = winpos_read_file(&t, fp, path, Win_mgr);
  fclose(fp);
  table_to_registry(t);
  return r;
}

void adjust_winpos_byscreensize(int width, int height) {
  Winpos_geometry rows[WIDGEN_ROWS];
  rows_from_registry(rows);
  winpos_scale_positions(rows, WIDGEN_ROWS, width, height);
  rows_to_registry(rows);
}

// The shells that have been mapped, by display and window, noted as their
// MapNotify is dispatched (every shell selects it).
static std::set<std::pair<Display *, Window>> Mapped_shells;
// Dispatch_before[d] is the MapNotify dispatcher that display Watched[d] had before note_mapped
// replaced it.
static XtEventDispatchProc Dispatch_before[2] = {nullptr, nullptr};
static Display *Watched[2] = {nullptr, nullptr};

static Boolean note_mapped(XEvent *ev) {
  const int d = ev->xany.display == Watched[1] ? 1 : 0;
  if (ev->type == MapNotify) Mapped_shells.insert({ev->xany.display, ev->xmap.window});
  // The event still has to reach its widget: through the earlier dispatcher, or directly when
  // there was none.
  if (Dispatch_before[d]) return Dispatch_before[d](ev);
  Widget w = XtWindowToWidget(ev->xany.display, ev->xany.window);
  return w ? XtDispatchEventToWidget(w, ev) : False;
}

void winpos_watch_shown(Display *dpy) {
  if (!dpy) return;
  for (int d = 0; d < 2; d++) {
    // Registering a display twice would make note_mapped its own predecessor and recurse without
    // end. A second display takes slot 1; a third is not watched.
    if (Watched[d] == dpy) return;
    if (Watched[d]) continue;
    Watched[d] = dpy;
    Dispatch_before[d] = XtSetEventDispatcher(dpy, MapNotify, note_mapped);
    return;
  }
}

static bool has_been_mapped(Widget shell) {
  return XtIsRealized(shell) && Mapped_shells.count({XtDisplay(shell), XtWindow(shell)}) > 0;
}

void winpos_place_on_screen(int sw, int sh, int saved, int keep_clear) {
  Winpos_geometry rows[WIDGEN_ROWS];
  rows_from_registry(rows);
  for (int i = 0; i < WIDGEN_ROWS; i++) {
    // The detached display is what the others are kept clear of, so it stays put itself.
    if (i == WIDGEN_DETACHED_ROW) continue;
    // Fitting comes first, so that the move off the detached display starts from the place on the
    // screen.
    if (saved) winpos_fit_row(&rows[i], sw, sh);
    if (keep_clear) winpos_keep_clear(&rows[i], sw, sh, rows[WIDGEN_DETACHED_ROW]);
  }
  rows_to_registry(rows);
}

// The windows as the screen has them: built, shown, the shell's place and size.
static void shown_windows(Winpos_shown shown[WIDGEN_ROWS]) {
  for (int i = 0; i < WIDGEN_ROWS; i++) {
    Winpos_shown &s = shown[i];
    s = Winpos_shown{0, 0, 0, 0, 0, 0, 0};
    Widget w = Widgen_tbl[i].widget ? *Widgen_tbl[i].widget : nullptr;
    if (!w) continue;
    s.exists = 1;
    const bool is_shell = XtIsShell(w);
    s.shown = is_shell ? XtIsRealized(w) : XtIsManaged(w);
    // A dialog's form sits inside a shell, and it is the shell that has the place on the screen.
    Widget shell = is_shell ? w : XtParent(w);
    s.was_shown = has_been_mapped(shell) ? 1 : 0;
    // Xt writes values of exactly these types through the pointers, so they are read here and then
    // widened into the record.
    Position x = 0, y = 0;
    Dimension width = 0, height = 0;
    XtVaGetValues(shell, XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
    s.x = x;
    s.y = y;
    s.width = width;
    s.height = height;
  }
  // The start takes the small screen's shift off the main window's saved x.
  if (Small_screen && shown[0].exists) shown[0].x += SMALL_SCREEN_MAIN_SHIFT;
}

void save_win_positions() {
  Winpos_table t;
  table_from_registry(&t);
  Winpos_shown shown[WIDGEN_ROWS];
  shown_windows(shown);
  int state[SECTINFO_ROWS];
  for (int s = 0; s < SECTINFO_ROWS; s++) {
    // Stays -1 for a section whose arrow is not built; winpos_write then takes the registry's open
    // flag.
    state[s] = -1;
    Widget arrow = Sectinfo_tbl[s].expander;
    if (!arrow) continue;
    unsigned char direction = XmARROW_RIGHT;
    XtVaGetValues(arrow, XmNarrowDirection, &direction, nullptr);
    state[s] = direction == XmARROW_DOWN ? 1 : 0;
  }
  winpos_save(&t, shown, state, Menu_font_size);
}

void file_save_winpositionsCB(Widget, XtPointer, XtPointer) { save_win_positions(); }

int check_dialog_state() {
  Winpos_table t;
  table_from_registry(&t);
  Winpos_shown shown[WIDGEN_ROWS];
  shown_windows(shown);
  return winpos_check_dialogs(&t, shown);
}
