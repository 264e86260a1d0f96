// Case menu (see case_menu.h). Owns Case_menu; its radio items' widgets are
// stored in the rows when the menu is built and follow the case table
// through caselist_updt and case_select_pos.
#include "app/ui/case_menu.h"

#include <Xm/ArrowB.h>
#include <Xm/AtomMgr.h>
#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/Protocols.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>

#include "app/ui/part_list.h"
#include "data/ui/data_windep.h"
#include "parts/part_deteditor.h"
#include "render/disobj.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/textc_windep.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"
#include "variables/variables.h"
#include "view/viewports.h"

// Makes one radio row. The number n serves both as the initial label and as the callback's client
// data, which case_selectCB reads back as the position in the list, counted from 1.
#define RADIO(n) {"Case " #n, 'x', case_selectCB, (XtPointer)n, XtarvONEOFMANY, 0, nullptr}
// The radio rows must stay together, in rising order and starting at index CASE_MENU_RADIO0,
// because radio_item finds them by arithmetic on the position.
Menu_item_rec Case_menu[CASE_MENU_ROWS] = {
    {"Add, Replace, Delete...", 'A', case_intf_manageCB, (XtPointer)0, XtarvPUSHBUTTON, 0, nullptr},
    {"Viewport Visibility...", 'V', case_viewpvis_manageCB, (XtPointer)0, XtarvPUSHBUTTON, 0,
     nullptr},
    {"Restrict List Info. Per Case", 'R', case_listdisplay_chngCB, (XtPointer)0,
     XtarvTOGGLEBUTTON, 0, nullptr},
    {"Separator", 'S', okcallback, (XtPointer)0, XtarvSEPARATOR, 0, nullptr},
    RADIO(1),  RADIO(2),  RADIO(3),  RADIO(4),  RADIO(5),  RADIO(6),  RADIO(7),  RADIO(8),
    RADIO(9),  RADIO(10), RADIO(11), RADIO(12), RADIO(13), RADIO(14), RADIO(15), RADIO(16),
};
#undef RADIO

// Null until the dialog is first opened. Closing only hides it, so the same widget is used again
// the next time.
Widget Case_viewpvis_dialog = nullptr;
Widget Case_viewpvis_lbl = nullptr;

// Maps a list position to its widget: position 3 is row CASE_MENU_RADIO0 + 2. The result is null
// for a position outside 1 to MAX_CASES and also before the menu has been built, so most callers
// test it.
static Widget radio_item(int position) {
  if (position < 1 || position > MAX_CASES) return nullptr;
  return Case_menu[CASE_MENU_RADIO0 + position - 1].widget;
}

// Builds the menu, then hides every radio item except the first, which is switched on without
// running its callback. caselist_updt shows further items as cases become active.
void create_case_interf(Widget menubar) {
  XtManageChild(
      XtarvCreatePulldownMenu(menubar, "Case", 'C', nullptr, 0, Case_menu, CASE_MENU_ROWS, 0));
  for (int p = 2; p <= MAX_CASES; p++) XtUnmanageChild(radio_item(p));
  XmToggleButtonSetState(radio_item(1), True, False);
}

// Runs when an item goes on and also when it goes off. Going on clears the other items and selects
// the case, whose table index is looked up because list positions leave out inactive slots.
// Clicking the item that is already on would switch it off, so it is set on again without
// notification.
void case_selectCB(Widget w, XtPointer client, XtPointer call) {
  auto *cb = static_cast<XmToggleButtonCallbackStruct *>(call);
  int position = (int)(long)client;
  if (cb && cb->set) {
    case_select_pos(position, 0);
    case_select(case_list_to_tblindex(position), 0);
  } else {
    XmToggleButtonSetState(w, True, False);
  }
}

void case_select_pos(int position, int notify) {
  for (int p = 1; p <= MAX_CASES; p++) {
    Widget w = radio_item(p);
    // The other items are cleared without notification. Otherwise their callbacks would run
    // case_selectCB, which sets an item that goes off back on.
    if (w && p != position) XmToggleButtonSetState(w, False, False);
  }
  Widget on = radio_item(position);
  // A nonzero notify lets the item's own callback run as if it had been clicked. case_selectCB
  // passes 0 to avoid calling itself again.
  if (on) XmToggleButtonSetState(on, True, notify ? True : False);
}

// Returns the position of the first item that is on, or -1 when none is on or the menu has not
// been built.
int case_which_selected() {
  for (int p = 1; p <= MAX_CASES; p++) {
    Widget w = radio_item(p);
    if (w && XmToggleButtonGetState(w)) return p;
  }
  return -1;
}

// Packs the active cases into the first positions, in table order: active slots 0, 2 and 5 appear
// at positions 1, 2 and 3. Labels and visibility change here, but which item is on does not.
void caselist_updt() {
  int p = 0;
  for (int s = 0; s < MAX_CASES; s++) {
    if (!Case_info[s].active) continue;
    Widget w = radio_item(++p);
    if (!w) continue;
    Xtarv_switch_label(w, Case_info[s].name, XtarvONEOFMANY);
    XtManageChild(w);
  }
  // The first p++ steps past the last position in use, so that only the unused items at the end
  // are hidden.
  for (p++; p <= MAX_CASES; p++)
    if (radio_item(p)) XtUnmanageChild(radio_item(p));
}

int case_menu_shown_count() {
  int n = 0;
  for (int p = 1; p <= MAX_CASES; p++)
    if (radio_item(p) && XtIsManaged(radio_item(p))) n++;
  return n;
}

// Draws the viewport picture again, but only while the dialog is on the screen. The argument is
// not used.
void case_viewpvis_init(int) {
  if (Case_viewpvis_dialog && XtIsManaged(Case_viewpvis_dialog)) draw_part_viewport_vis_gl(14);
}

// ---- entries of the menu ------------------------------------------------------------------

void case_intf_manageCB(Widget, XtPointer, XtPointer) {
  data_select_fileCB(nullptr, nullptr, nullptr);
  // The arrow button belongs to the file selection opened by the line above. If it still does not
  // exist there is nothing to expand.
  if (!Fileselect_case_arobut) return;
  // The arrow is turned down before the callback is called directly, with 1 as its client data and
  // no event data.
  XtVaSetValues(Fileselect_case_arobut, XmNarrowDirection, XmARROW_DOWN, nullptr);
  fsel_caseexpand_routCB(Fileselect_case_arobut, (XtPointer)1, nullptr);
}

// The client data is a plain integer carried in the pointer; it is unpacked here and passed on.
// The replace and delete callbacks below work the same way.
void case_addCB(Widget, XtPointer from_command, XtPointer) { case_add((int)(long)from_command); }
void case_replaceCB(Widget, XtPointer from_command, XtPointer) {
  case_replace((int)(long)from_command);
}
void case_deleteCB(Widget, XtPointer from_command, XtPointer) {
  case_delete((int)(long)from_command);
}

void case_listdisplay_chngCB(Widget w, XtPointer, XtPointer) {
  int s = XmToggleButtonGetState(w) ? 1 : 0;
  // The flags for the variable and part lists are set together before any list is refreshed, so
  // that the refreshes below all see the same new setting.
  Var_listbycase = s;
  Prtfrm_listbytype = Part_listbytype = s ? 1 : 0;
  var_mainlist_updt();
  var_dialog_refresh();
  mainprt_list_refresh();
  part_list_refresh();
}

// ---- viewport-visibility dialog -------------------------------------------------------------

void case_viewpvis_closeCB(Widget, XtPointer, XtPointer) {
  if (Case_viewpvis_dialog) XtUnmanageChild(Case_viewpvis_dialog);
}

// Creates the dialog on first use; the second test covers the case where it could not be made. It
// is managed before case_viewpvis_init, which draws nothing for a hidden dialog.
void case_viewpvis_manageCB(Widget, XtPointer, XtPointer) {
  if (!Case_viewpvis_dialog) case_genviewpvis_dialog();
  if (!Case_viewpvis_dialog) return;
  XtManageChild(Case_viewpvis_dialog);
  case_viewpvis_init(Case_num);
}

// Does nothing when the dialog already exists or there is no main window to hang it on, so a
// second call cannot build a duplicate.
void case_genviewpvis_dialog() {
  if (Case_viewpvis_dialog || !Main_win[0]) return;
  // Near the pointer's position on the screen.
  Position x = 0, y = 0;
  place_near_pointer(Main_win[0], 10 * Menu_font_size, 2 * Menu_font_size, PLACE_CLAMP,
                     PLACE_CLAMP, &x, &y);
  Arg a[8];
  Cardinal n = 0;
  XmString title = qvn_xmstring("Case Visible In Which Viewport?");
  XtSetArg(a[n], XmNdialogTitle, title); n++;
  XtSetArg(a[n], XmNx, x); n++;
  XtSetArg(a[n], XmNy, y); n++;
  // Without this Motif would centre the dialog over its parent and ignore the x and y set above.
  XtSetArg(a[n], XmNdefaultPosition, False); n++;
  XtSetArg(a[n], XmNautoUnmanage, False); n++;
  // Motif is told to do nothing itself when the window manager closes the window; the protocol
  // callback added below hides the dialog instead.
  XtSetArg(a[n], XmNdeleteResponse, XmDO_NOTHING); n++;
  Case_viewpvis_dialog =
      XmCreateFormDialog(Main_win[0], const_cast<char *>("CaseViewpVisDialog"), a, n);
  // The widget keeps its own copy of the string, so it is freed as soon as the dialog has been
  // created.
  XmStringFree(title);
  Atom wm_delete =
      XmInternAtom(XtDisplay(Main_win[0]), const_cast<char *>("WM_DELETE_WINDOW"), False);
  // The callback goes on the parent because the dialog's shell, not the form inside it, talks to
  // the window manager.
  XmAddWMProtocolCallback(XtParent(Case_viewpvis_dialog), wm_delete, case_viewpvis_closeCB,
                          nullptr);

  XmString text = qvn_xmstring("Visible In Viewport(s)");
  n = 0;
  XtSetArg(a[n], XmNlabelString, text); n++;
  XtSetArg(a[n], XmNtopAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNtopOffset, 5); n++;
  XtSetArg(a[n], XmNleftAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNleftOffset, 10 * Menu_font_size); n++;
  XtSetArg(a[n], XmNrightAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNrightOffset, 10 * Menu_font_size); n++;
  if (Fixedfont && Menufont) {
    XtSetArg(a[n], XmNfontList, Menufont); n++;
  }
  // The label is created before the picker and the button because the picker's top and left edges
  // are attached to it.
  Case_viewpvis_lbl = XtCreateManagedWidget("CaseViewpVisLabel", xmLabelGadgetClass,
                                            Case_viewpvis_dialog, a, n);
  XmStringFree(text);

  n = 0;
  XtSetArg(a[n], XmNtopAttachment, XmATTACH_WIDGET); n++;
  XtSetArg(a[n], XmNtopWidget, Case_viewpvis_lbl); n++;
  XtSetArg(a[n], XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET); n++;
  XtSetArg(a[n], XmNleftWidget, Case_viewpvis_lbl); n++;
  XtSetArg(a[n], XmNwidth, 125); n++;
  XtSetArg(a[n], XmNheight, 110); n++;
  Widget area = gwin_caseviewpvis_create(Case_viewpvis_dialog, a, n);
  if (area) {
    // The picker of this dialog is handled here in full: press, apply, record.
    XtRemoveAllCallbacks(area, XmNinputCallback);
    XtAddCallback(area, XmNinputCallback, case_viewpvis_inputCB, nullptr);
  }

  n = 0;
  XtSetArg(a[n], XmNtopAttachment, XmATTACH_WIDGET); n++;
  // Without a picker area the Close button hangs directly below the label.
  XtSetArg(a[n], XmNtopWidget, area ? area : Case_viewpvis_lbl); n++;
  XtSetArg(a[n], XmNtopOffset, 10); n++;
  XtSetArg(a[n], XmNleftAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNleftOffset, 10); n++;
  XtSetArg(a[n], XmNbottomAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNbottomOffset, 5); n++;
  Widget close = add_button(Case_viewpvis_dialog, "Close", case_viewpvis_closeCB, nullptr, a, n);
  dialog_keys(Case_viewpvis_dialog, close, close);
  keep_on_screen(Case_viewpvis_dialog);
}

// Finds the viewport under a pixel by comparing fractions of the area's size. X counts y downwards
// while viewport origins count upwards, hence the 1 - y / height: in an area of 125 by 110, pixel
// (25, 22) becomes (0.2, 0.8). Returns -1 for an empty area or when nothing is hit.
int case_viewpvis_pick(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return -1;
  float fx = (float)x / (float)width, fy = 1.0f - (float)y / (float)height;
  int hit = -1;
  // The search does not stop at the first hit, so where viewports overlap or share an edge the one
  // with the highest index wins.
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    const Viewport_rec &vp = Viewports[v];
    const float *a = vp.attributes;
    float x0 = a[VP_ORIGIN_X], y0 = a[VP_ORIGIN_Y];
    if (vp.in_use && fx >= x0 && fx <= x0 + a[VP_WIDTH] && fy >= y0 && fy <= y0 + a[VP_HEIGHT])
      hit = v;
  }
  return hit;
}

// Flips one bit of the current case's visibility mask, where bit v stands for viewport v: mask 5
// with v = 2 becomes 1. The mask is read with a last argument of 0 and stored with 1. An index of
// -1 from case_viewpvis_pick is turned away here, so a click beside the viewports changes nothing.
int case_viewpvis_toggle(int v) {
  if (v < 0 || v >= MAX_VIEWPORTS || !Viewports[v].in_use) return -1;
  int mask = 0;
  parts_visible_by_case(Case_num, &mask, 0);
  mask ^= 1 << v;
  parts_visible_by_case(Case_num, &mask, 1);
  viewports_display_all();
  case_viewportvis_chng();
  return 1;
}

void case_viewpvis_inputCB(Widget w, XtPointer, XtPointer call) {
  auto *cb = static_cast<XmAnyCallbackStruct *>(call);
  // Motif also calls this for button releases and key events. Without the ButtonPress test the
  // release would undo the press, and the xbutton fields below would not be valid for a key.
  if (!cb || !cb->event || cb->event->type != ButtonPress) return;
  Dimension width = 0, height = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
  case_viewpvis_toggle(
      case_viewpvis_pick(cb->event->xbutton.x, cb->event->xbutton.y, width, height));
  draw_part_viewport_vis_gl(14);
}
