// Main window toggles, view buttons and part-list windows (see
// main_toggles.h).  Owns the large part list's widgets and the saved main
// window pair; the toggles themselves are built by the main window.
#include "app/ui/main_toggles.h"
#include "ui/dialog_frame.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/ScrollBar.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/ui/detail_editor.h"
#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "app/ui/qedit_icons.h"
#include "interact/tools.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/view_toggles.h"
#include "ui/general_windep.h"
#include "ui/textc_windep.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"
#include "variables/var_table.h"
#include "view/frames.h"
#include "view/transf_editor.h"

// Turns clicks on the main window's toggles, view buttons and lists into calls to the rendering,
// view and tool code, and swaps the part list in use between the main window and a large window. A
// toggle's callback changes the setting, and the *_init functions carry the settings back to the
// toggles. Opening the large window saves the main window's three list widgets, puts the large
// ones into the shared globals and rebuilds the rows; closing reverses this. The selection is read
// before each swap and put back after the rebuild.
Widget Main_small_partlist = nullptr;
Widget Main_small_partindiclist = nullptr;
Widget Main_small_partvertscrollbar = nullptr;
Widget Main_large_partlist_dialog = nullptr;
Widget Main_large_partlist = nullptr;
Widget Main_large_partindiclist = nullptr;
Widget Main_large_partvertscrollbar = nullptr;

#define LARGE_PARTLIST_ROW 15        // Widgen_tbl row of "Main Parts List"
static Widget Large_list_prefs_tggl;  // the Prefs toggle that opened the large list, null = none

// ---- toggles and view buttons ----------------------------------------------------

void main_hsurf_chngCB(Widget, XtPointer, XtPointer) {
  // The setting is flipped without looking at the button, so button and setting agree after a
  // click just when they agreed before it; main_viewtggls_init restores that agreement after
  // changes made elsewhere.
  tggl_hsrf();
  qedit_scene_refresh();
  view_menu_init();
}

void main_hline_chngCB(Widget, XtPointer, XtPointer) {
  tggl_hlin();
  qedit_scene_refresh();
  view_menu_init();
}

void main_cursor_chngCB(Widget, XtPointer, XtPointer) {
  tggl_curs();
  tools_menu_init();
}

void main_line_chngCB(Widget, XtPointer, XtPointer) {
  tggl_line();
  tools_menu_init();
}

void main_plane_chngCB(Widget, XtPointer, XtPointer) {
  tggl_plane();
  tools_menu_init();
}

void main_axis_chngCB(Widget, XtPointer, XtPointer) { tggl_axis(2); }

// Unlike the flipping callbacks, this one passes on the state the button has after the click, so a
// button that was out of step with the setting corrects it.
void main_fastdisplay_chngCB(Widget w, XtPointer, XtPointer) {
  view_mod_fastdisplay(XmToggleButtonGetState(w) ? 1 : 0);
  view_menu_init();
}

void main_viewpointCB(Widget, XtPointer code, XtPointer) {
  // The code travels inside the pointer itself, not behind it: the "+X" button registers 3 and
  // gets 3 back here. The step through long is needed because a direct cast from a pointer to the
  // narrower int is rejected on 64-bit systems.
  switch_views_process_command(0, static_cast<int>(reinterpret_cast<long>(code)), 1);
}

static void set_toggle(Widget w, int on) {
  // The last argument False suppresses the value-changed callback; with True, showing a setting
  // would run the callback that flips it. A toggle not built yet is skipped.
  if (w) XmToggleButtonSetState(w, on ? True : False, False);
}

int main_viewtggls_init() {
  // One toggle stands for the group, because toggle_row creates the whole group in one go.
  if (!Main_hsurf_tggl) return 0;
  int fast = 0;
  box_toggle(&fast, 0);
  set_toggle(Main_hsurf_tggl, Solidt);
  set_toggle(Main_hline_tggl, Hlinet);
  set_toggle(Main_axis_tggl, Axiso3);
  set_toggle(Main_fastdisplay_tggl, fast);
  return 1;
}

int main_tooltggls_init() {
  if (!Main_cursor_tggl) return 0;
  set_toggle(Main_cursor_tggl, Curson);
  set_toggle(Main_line_tggl, Lineon);
  set_toggle(Main_plane_tggl, Planon);
  return 1;
}

int main_tooltiptggl_init() {
  if (!Main_tooltips_tggl) return 0;
  set_toggle(Main_tooltips_tggl, Balloon_help);
  return 1;
}

// Nothing is left to do here, as main_viewtggls_init already sets the Axis toggle together with
// the view toggles.
void main_axistggls_init() {}

// ---- part lists ----------------------------------------------------------------------

static int Large_list_holds = 0;       // changes of the rows or selection in progress
static bool Large_list_fixed = false;  // the outermost hold fixed the large window's size

static void large_dialog_resizable(int on) {
  // Two levels can change the size: the shell, which grants or refuses its child's requests, and
  // the form, which makes them. Both are switched together, so a frozen window neither asks for
  // nor accepts a new size from its contents.
  XtVaSetValues(XtParent(Main_large_partlist_dialog), XmNallowShellResize, on ? True : False,
                nullptr);
  XtVaSetValues(Main_large_partlist_dialog, XmNnoResize, on ? False : True, XmNresizePolicy,
                on ? XmRESIZE_ANY : XmRESIZE_NONE, nullptr);
}

// Example of nesting: two holds raise the count to 2 and the first freezes the window; the first
// release brings it to 1 and changes nothing, the second brings it to 0 and unfreezes. A release
// without a hold is ignored, so the count stays at 0 or above.
void main_largelist_hold(int hold) {
  if (hold) {
    // The count goes up before the other tests, so holds taken while the main window's list is in
    // use are counted too. Large_list_fixed records whether this hold really froze the window,
    // since the list in use may have changed by the time of the release.
    if (Large_list_holds++ == 0 && Main_large_partlist_dialog &&
        Main_part_list == Main_large_partlist) {
      large_dialog_resizable(0);
      Large_list_fixed = true;
    }
  } else if (Large_list_holds > 0 && --Large_list_holds == 0 && Large_list_fixed) {
    Large_list_fixed = false;
    if (Main_large_partlist_dialog) large_dialog_resizable(1);
  }
}

void main_partlist_selectCB(Widget, XtPointer, XtPointer) {
  main_largelist_hold(1);
  mainprt_list_select(1);
  main_largelist_hold(0);
}

void main_partlist_selectdblCB(Widget, XtPointer, XtPointer) { main_partlist_manageinteract(); }

void main_partlist_sbarmovedCB(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmScrollBarCallbackStruct *>(call);
  // The scroll bar's value is the 0-based index of the top row while XmListSetPos counts from 1:
  // value 4 puts row 5 of the indicator list at the top.
  if (Main_partindic_list && cbs) XmListSetPos(Main_partindic_list, cbs->value + 1);
}

void main_partlist_sbarstepCB(Widget w, XtPointer client, XtPointer call) {
  main_partlist_sbarmovedCB(w, client, call);
}

void main_partlist_follow_scrollbar(Widget sbar) {
  if (!sbar) return;
  XtAddCallback(sbar, XmNdragCallback, main_partlist_sbarmovedCB, nullptr);
  XtAddCallback(sbar, XmNvalueChangedCallback, main_partlist_sbarmovedCB, nullptr);
  XtAddCallback(sbar, XmNtoTopCallback, main_partlist_sbarmovedCB, nullptr);
  XtAddCallback(sbar, XmNtoBottomCallback, main_partlist_sbarmovedCB, nullptr);
  // Motif reports a step or page through the value-changed callback just when that move has no
  // callback of its own, so each of these is registered separately to keep the indicator list
  // following.
  static const struct {
    const char *reason;
    long code;
  } steps[] = {{XmNdecrementCallback, 0},
               {XmNincrementCallback, 1},
               {XmNpageDecrementCallback, 100},
               {XmNpageIncrementCallback, 101}};
  for (const auto &s : steps)
    XtAddCallback(sbar, s.reason, main_partlist_sbarstepCB, (XtPointer)s.code);
}

void main_varlist_selectdblCB(Widget, XtPointer, XtPointer) { detedit_manage(0, -1); }

void main_varlist_selectCB(Widget, XtPointer, XtPointer) { var_rec_selvarnames(0, nullptr, -1); }

// ---- the large "Main Parts List" window ----------------------------------------

// A list of the large window between the label and "Close", with the
// side attachments in a: extended selection, constant size, managed.
static Widget large_list(Widget (*create)(Widget, String, ArgList, Cardinal), const char *name,
                         Widget label, Widget close, Widget_args a) {
  // The argument list is taken by value, so these additions leave the caller's copy alone. Both
  // lists get the same top, bottom and font, which keeps their rows level with each other.
  a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, label);
  a.attach(XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, close, XmNbottomOffset, 5);
  a.set(XmNselectionPolicy, XmEXTENDED_SELECT).set(XmNlistSizePolicy, XmCONSTANT).font();
  Widget list = create(Main_large_partlist_dialog, const_cast<char *>(name), a.list(), a.count());
  XtManageChild(list);
  return list;
}

// Builds from the outside in, because a form attachment needs its target to exist: the dialog,
// then "Close" at the bottom, the label at the top, and last the two lists that stretch between
// them.
void create_largepartslist_dialog() {
  const Widgen_rec &row = Widgen_tbl[LARGE_PARTLIST_ROW];
  Arg a[16];
  Cardinal n = 0;
  XmString title = qvn_xmstring(row.title);
  XtSetArg(a[n], XmNdialogTitle, title); n++;
  // An x of -1 means no stored position: y is then ignored too and Motif places the dialog. With a
  // stored position, default placement must be off or Motif would centre the dialog over its
  // parent.
  if (row.x != -1) {
    XtSetArg(a[n], XmNx, row.x); n++;
    XtSetArg(a[n], XmNy, row.y); n++;
    XtSetArg(a[n], XmNdefaultPosition, False); n++;
  }
  if (row.width != -1) {
    // On a screen lower than the row's height the lists get shorter; the
    // window-manager frame keeps some room.
    const int screen_h = HeightOfScreen(XtScreen(Main_win[0]));
    XtSetArg(a[n], XmNwidth, row.width); n++;
    // On a screen 768 pixels high the limit is 768 - 48 = 720, so a row height of 900 becomes 720
    // and one of 600 stays.
    XtSetArg(a[n], XmNheight, std::min(row.height, screen_h - screen_h / 16)); n++;
  }
  // Motif would otherwise unmanage the dialog by itself on a window-manager close, leaving the
  // large pair in use and the main window's lists insensitive.
  XtSetArg(a[n], XmNdeleteResponse, XmDO_NOTHING); n++;
  XtSetArg(a[n], XmNautoUnmanage, False); n++;
  Main_large_partlist_dialog =
      XmCreateFormDialog(Main_win[0], const_cast<char *>("PartsListDialog"), a, n);
  XmStringFree(title);
  add_wm_close_callback(Main_large_partlist_dialog, main_partlargelist_closeCB);

  XmString close_text = qvn_xmstring("Close");
  Widget_args ca;
  ca.set(XmNlabelString, close_text);
  ca.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 5);
  ca.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  Widget close = add_button(Main_large_partlist_dialog, "mainlargepartClose",
                            main_partlargelist_closeCB, nullptr, ca.list(), ca.count());
  XmStringFree(close_text);
  dialog_keys(Main_large_partlist_dialog, nullptr, close);
  keep_on_screen(Main_large_partlist_dialog);

  XmString text = qvn_xmstring("Select Part(s) To Operate On");
  Widget_args la;
  la.set(XmNlabelString, text);
  la.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 1);
  la.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset,
            3 * Menu_font_width + 2);
  la.set(XmNforeground, Section_color.pixel).font();
  Widget label = XmCreateLabel(Main_large_partlist_dialog, const_cast<char *>("mainlargepartLbl"),
                               la.list(), la.count());
  XmStringFree(text);
  XtManageChild(label);
  // The dialog is at least as wide as its label.
  XtWidgetGeometry pref{};
  XtQueryGeometry(label, nullptr, &pref);
  Dimension width = 0;
  XtVaGetValues(Main_large_partlist_dialog, XmNwidth, &width, nullptr);
  // With a font width of 8 and a label 220 wide this is 24 + 2 + 220 + 5 = 251; a dialog of 240 is
  // widened to 251, one of 300 is left as it is.
  const int need = 3 * Menu_font_width + 2 + pref.width + 5;
  if (need > width) XtVaSetValues(Main_large_partlist_dialog, XmNwidth, need, nullptr);

  // The indicator column: from the left edge to the label's left edge.
  Widget_args ia;
  ia.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 2);
  ia.attach(XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, label);
  Main_large_partindiclist = large_list(XmCreateList, "mainlargepartindicList", label, close, ia);

  Widget_args pa;
  pa.attach(XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, label);
  pa.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  Main_large_partlist = large_list(XmCreateScrolledList, "mainlargepartList", label, close, pa);
  XtAddCallback(Main_large_partlist, XmNdefaultActionCallback, main_partlist_selectdblCB, nullptr);
  XtAddCallback(Main_large_partlist, XmNextendedSelectionCallback, main_partlist_selectCB, nullptr);
  // A scrolled list is a list inside a scrolled window, and the scroll bar belongs to that parent.
  XtVaGetValues(XtParent(Main_large_partlist), XmNverticalScrollBar, &Main_large_partvertscrollbar,
                nullptr);
  main_partlist_follow_scrollbar(Main_large_partvertscrollbar);
}

static void main_pair_sensitive(int on) {
  // Falls back on the pair in use when no main window pair has been saved.
  Widget list = Main_small_partlist ? Main_small_partlist : Main_part_list;
  Widget indic = Main_small_partindiclist ? Main_small_partindiclist : Main_partindic_list;
  if (list) XtSetSensitive(list, on ? True : False);
  if (indic) XtSetSensitive(indic, on ? True : False);
}

// The parts selected in the list in use, by 0-based internal number (none:
// empty; selected_parts counts them from 1).
static std::vector<int> selection_kept() {
  int count = 0, *internal = nullptr, *numbers = nullptr;
  std::vector<int> kept;
  if (selected_parts(PLIST_MAIN, &count, &internal, &numbers) == 1 && internal)
    for (int i = 0; i < count; i++) kept.push_back(internal[i] - 1);
  // Both arrays belong to the caller after selected_parts; they start as null, so freeing them is
  // harmless when the call filled in neither.
  free(internal);
  free(numbers);
  return kept;
}

// The parts kept selected again in the list now in use, which was rebuilt
// with the selection it had when it was last left.
static void selection_rebuilt(const std::vector<int> &kept) {
  mainprt_select_parts(0, static_cast<int>(kept.size()), kept.data(), 0);
}

int main_partlargelist_open() {
  if (!Main_large_partlist_dialog) create_largepartslist_dialog();
  if (!Main_large_partlist_dialog) return -1;
  // Opening a window that is already in use must not swap again, or the large pair would be saved
  // as the main window's and closing could not bring the real one back.
  const bool switched = Main_part_list != Main_large_partlist;
  const std::vector<int> kept = switched ? selection_kept() : std::vector<int>();
  if (switched) {
    Main_small_partlist = Main_part_list;
    Main_small_partindiclist = Main_partindic_list;
    Main_small_partvertscrollbar = Main_part_vertscrollbar;
    main_pair_sensitive(0);
    Main_part_list = Main_large_partlist;
    Main_partindic_list = Main_large_partindiclist;
    Main_part_vertscrollbar = Main_large_partvertscrollbar;
  }
  XtManageChild(Main_large_partlist_dialog);
  mainprt_list_refresh();
  if (switched) selection_rebuilt(kept);
  return 1;
}

void main_partlargelist_close() {
  // Cleared without notification, since the toggle's callback would call this function again.
  if (Large_list_prefs_tggl) XmToggleButtonSetState(Large_list_prefs_tggl, False, False);
  if (Main_large_partlist_dialog) XtUnmanageChild(Main_large_partlist_dialog);
  // Without a saved pair, or with another list in use, there is nothing to swap back, so a second
  // close leaves the lists and the selection alone.
  if (Main_small_partlist && Main_part_list == Main_large_partlist) {
    const std::vector<int> kept = selection_kept();
    Main_part_list = Main_small_partlist;
    Main_partindic_list = Main_small_partindiclist;
    Main_part_vertscrollbar = Main_small_partvertscrollbar;
    mainprt_list_refresh();
    selection_rebuilt(kept);
    main_pair_sensitive(1);
    Main_small_partlist = Main_small_partindiclist = Main_small_partvertscrollbar = nullptr;
  }
}

void main_partlargelist_closeCB(Widget, XtPointer, XtPointer) { main_partlargelist_close(); }

void main_partlargelisttggl_chngCB(Widget w, XtPointer, XtPointer) {
  // Remembered on each change so that closing through the button or the window frame can clear the
  // same toggle.
  Large_list_prefs_tggl = w;
  if (XmToggleButtonGetState(w))
    main_partlargelist_open();
  else
    main_partlargelist_close();
}
