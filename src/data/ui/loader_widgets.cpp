// Widget pieces of the part loaders' dialogs (see loader_widgets.h).
#include "data/ui/loader_widgets.h"

#include <Xm/ArrowB.h>
#include <Xm/AtomMgr.h>
#include <Xm/Form.h>
#include <Xm/Protocols.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>

#include <algorithm>

#include "data/partbuild.h"
#include "ui/dialog_frame.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"

// Supplies the parts from which the loader dialogs are put together. Small makers create rows,
// labels, buttons, fields and lists; larger ones combine them into the iblank section, the range
// grid and the dialog frame. Other functions convert between menu rows and their values and move
// text and selections in and out. A dialog is made by loader_form_dialog, then
// loader_scrolled_column, then its content, and loader_fit_column sizes it once the content is
// there. Widgets go back to the caller, so the only record changed here is the Sectinfo_tbl row of
// an iblank section.
Widget loader_rowcol(Widget parent, const char *name, bool horizontal) {
  Widget_args a;
  a.set(XmNorientation, horizontal ? XmHORIZONTAL : XmVERTICAL);
  return XtCreateManagedWidget(name, xmRowColumnWidgetClass, parent, a.list(), a.count());
}

Widget loader_label(Widget parent, const char *name, const char *text) {
  XmString s = qvn_xmstring(text);
  Widget_args a;
  a.set(XmNlabelString, s).font();
  Widget w = XtCreateManagedWidget(name, xmLabelWidgetClass, parent, a.list(), a.count());
  // The label holds its own copy, so the compound string is freed here; loader_button does the
  // same.
  XmStringFree(s);
  return w;
}

Widget loader_button(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                     XtPointer client) {
  XmString s = qvn_xmstring(text);
  Widget_args a;
  a.set(XmNlabelString, s).font();
  Widget w = XtCreateManagedWidget(name, xmPushButtonWidgetClass, parent, a.list(), a.count());
  XmStringFree(s);
  if (cb) XtAddCallback(w, XmNactivateCallback, cb, client);
  return w;
}

Widget loader_text(Widget parent, const char *name, int columns, int maxlen, bool editable) {
  Widget_args a;
  a.set(XmNmaxLength, maxlen).set(XmNeditable, editable ? True : False).font();
  // A count of zero or less leaves the width to the widget's default or a resource.
  if (columns > 0) a.set(XmNcolumns, columns);
  Widget w = XtCreateManagedWidget(name, xmTextFieldWidgetClass, parent, a.list(), a.count());
  XtAddCallback(w, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(w, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  return w;
}

Widget loader_list(Widget parent, const char *name, unsigned char policy, int rows) {
  Widget_args a;
  a.set(XmNselectionPolicy, policy).set(XmNvisibleItemCount, rows).font();
  // Returns the list itself, not the scrolled window Motif creates around it. The list starts
  // unmanaged, hence the call below.
  Widget w = XmCreateScrolledList(parent, const_cast<char *>(name), a.list(), a.count());
  XtManageChild(w);
  return w;
}

// Finds the row whose client data equals value, or -1 if there is none. The search is needed
// because values and positions differ in the menus: value 4 of the representations stands in row
// 5.
int loader_row_of(Menu_item_rec *rows, int nrows, int value) {
  for (int i = 0; i < nrows; i++)
    if ((int)(long)rows[i].client_data == value) return i;
  return -1;
}

int loader_shown_value(Widget optmen, Menu_item_rec *rows, int fallback) {
  int row = XtarvOptionMenuCurrentState(optmen, rows);
  return row >= 0 ? (int)(long)rows[row].client_data : fallback;
}

void loader_set_list(Widget w, const std::vector<std::string> &items) {
  // Replaces the whole contents, so any selection is lost too.
  XmListDeleteAllItems(w);
  for (const std::string &s : items) {
    XmString x = qvn_xmstring(s.c_str());
    XmListAddItemUnselected(w, x, 0);
    XmStringFree(x);
  }
}

void loader_selected(Widget w, std::vector<int> *out) {
  out->clear();
  if (!w) return;
  int *pos = nullptr, n = 0;
  // On success Motif allocates the position array and the caller must release it with XtFree.
  // Positions count from 1, so the first item is reported as 1, not 0.
  if (XmListGetSelectedPos(w, &pos, &n)) {
    out->assign(pos, pos + n);
    XtFree((char *)pos);
  }
  // Gives callers ascending positions whatever order the list reports them in.
  std::sort(out->begin(), out->end());
}

std::string loader_get_text(Widget w) { return fsel_get_text(w); }

void loader_put_text(Widget w, const char *text) {
  if (w) XmTextFieldSetString(w, const_cast<char *>(text));
}

void loader_domain_rows(Widget optmen, Menu_item_rec *rows, int inside, int outside, int shown) {
  // Relies on inside being row 0 and outside row 1; the third row's sensitivity is not touched.
  // The value in shown is looked up separately, so 0 selects row 1.
  XtSetSensitive(rows[0].widget, inside ? True : False);
  XtSetSensitive(rows[1].widget, outside ? True : False);
  int row = loader_row_of(rows, 3, shown);
  if (row >= 0) XtarvOptionMenuSetState(optmen, rows, row, 0);
}

void loader_iblank_section(Widget parent, const Loader_iblank_names &n, int sect_row,
                           XtCallbackProc expand, XtCallbackProc create, Loader_iblank_widgets *out) {
  out->rowcol = loader_rowcol(parent, n.rowcol, false);
  Widget head = loader_rowcol(out->rowcol, n.head, true);
  // The arrow starts in the direction that matches the section's stored open flag, down for open.
  out->arrow = XtVaCreateManagedWidget(n.arrow, xmArrowButtonWidgetClass, head, XmNarrowDirection,
                                       Sectinfo_tbl[sect_row].open ? XmARROW_DOWN : XmARROW_RIGHT,
                                       nullptr);
  // A click passes 0 as the keep value, while the dialogs pass 1 when they call the same routine
  // after building.
  XtAddCallback(out->arrow, XmNactivateCallback, expand, (XtPointer)0);
  Sectinfo_tbl[sect_row].expander = out->arrow;
  loader_label(head, n.label, "Iblanked Part Creation");
  // Created unmanaged: the expand routine receives this form and governs whether it is seen.
  out->info_form = XtCreateWidget(n.info_form, xmRowColumnWidgetClass, out->rowcol, nullptr, 0);
  Widget f = out->info_form;
  loader_label(f, n.parent_label, "Structured Part(s) To Be \nParent Of Iblanked Part");
  out->parent_list = loader_list(f, n.parent_list, n.parent_policy, n.rows);
  loader_label(f, n.values_label, "Iblank Values  \nFor Entire Mesh");
  out->values_list = loader_list(f, n.values_list, n.values_policy, n.rows);
  loader_label(f, n.desc_label, "Iblank Part Description");
  out->desc_text = loader_text(f, n.desc_text, 30, PBLD_DESC_LEN - 1);
  loader_button(f, n.create, "Create And Load Iblanked Unstructured Part", create, nullptr);
}

Widget loader_form_dialog(int row, const char *name, const char *title, XtCallbackProc close_cb) {
  // Two entries are added below, so the table row may fill at most ten of the twelve.
  Arg a[12];
  XmString wtitle = nullptr;
  Cardinal n = widgen_apply_args(row, a, 0, &wtitle);
  // Stops Motif from hiding the dialog whenever one of its buttons is pressed; it goes away only
  // when the logic says so.
  XtSetArg(a[n], XmNautoUnmanage, False); n++;
  // The window manager's close must not unmap or destroy the window by itself. close_cb, added
  // below, takes over.
  XtSetArg(a[n], XmNdeleteResponse, XmDO_NOTHING); n++;
  Widget d = XmCreateFormDialog(Main_win[0], const_cast<char *>(name), a, n);
  XmStringFree(wtitle);
  if (title) {
    XmString t = qvn_xmstring(title);
    XtVaSetValues(d, XmNdialogTitle, t, nullptr);
    XmStringFree(t);
  }
  Atom wm_delete = XmInternAtom(XtDisplay(Main_win[0]), const_cast<char *>("WM_DELETE_WINDOW"), False);
  // Protocols belong to the shell, which is the parent of the form that Motif returned.
  XmAddWMProtocolCallback(XtParent(d), wm_delete, close_cb, nullptr);
  return d;
}

Widget loader_scrolled_column(Widget dialog, const char *scroll_name, const char *body_name) {
  Widget_args a;
  a.attach(XmNtopAttachment, XmATTACH_FORM).attach(XmNbottomAttachment, XmATTACH_FORM);
  a.attach(XmNleftAttachment, XmATTACH_FORM).attach(XmNrightAttachment, XmATTACH_FORM);
  a.set(XmNscrollingPolicy, XmAUTOMATIC).set(XmNscrollBarDisplayPolicy, XmAS_NEEDED);
  // Without margins or a shadow the window is exactly as large as the
  // column it shows whole: a dialog that needs no scroll bar keeps its size.
  a.set(XmNshadowThickness, 0).set(XmNspacing, 0);
  a.set(XmNscrolledWindowMarginWidth, 0).set(XmNscrolledWindowMarginHeight, 0);
  Widget scroll = XtCreateManagedWidget(scroll_name, xmScrolledWindowWidgetClass, dialog, a.list(),
                                        a.count());
  // Returns the column, where the content goes. With automatic scrolling its direct parent is
  // Motif's clip window, so loader_fit_column climbs upwards to find the scrolled window.
  return loader_rowcol(scroll, body_name, false);
}

void loader_fit_column(Widget body) {
  Widget scroll = body ? XtParent(body) : nullptr;
  while (scroll && !XmIsScrolledWindow(scroll)) scroll = XtParent(scroll);
  if (!scroll) return;
  XtWidgetGeometry pref{};
  // Asks for the size the column would like, not the one it has now, which may be cut down or out
  // of date after a section changed.
  XtQueryGeometry(body, nullptr, &pref);
  // The room a window manager's frame and a desktop's panel take: an eighth
  // of a screen lower than 1024 pixels, a title bar's height on a larger one.
  const int screen_h = HeightOfScreen(XtScreen(body));
  // A screen 768 pixels high leaves 768 - 96 = 672, and one of 1080 leaves 1080 - 32 = 1048.
  const int room = screen_h - (screen_h < 1024 ? screen_h / 8 : 32);
  int width = pref.width, height = pref.height;
  if (height > room) {
    // The scroll bar stands beside the column, which keeps its width.
    Widget bar = nullptr;
    XtVaGetValues(scroll, XmNverticalScrollBar, &bar, nullptr);
    Dimension bar_w = 0;
    if (bar) XtVaGetValues(bar, XmNwidth, &bar_w, nullptr);
    // Widens the window by the bar so that no horizontal bar is needed as well: with a bar of 15
    // pixels the width grows by 19.
    width += bar_w + 4;
    height = room;
  }
  XtVaSetValues(scroll, XmNwidth, (Dimension)width, XmNheight, (Dimension)height, nullptr);
  Widget dialog = XtParent(scroll);
  // Skipped while the dialog is still being built or is hidden.
  if (XtIsManaged(dialog)) fit_on_screen(dialog);
}

Widget loader_range_grid(Widget parent, const Loader_range_names &n, Widget ftstp[9], Widget minmax[6]) {
  loader_label(parent, n.label, "Using Node Ranges:");
  Widget grid = loader_rowcol(parent, n.grid, false);
  Widget head = loader_rowcol(grid, n.head, true);
  Widget heads[6];
  int h = 0;
  for (const char *t : {" ", "From", "To", "Step", "Min", "Max"}) heads[h++] = loader_label(head, n.col_label, t);
  static const char *const axes[3] = {"I", "J", "K"};
  Widget row_labels[3];
  for (int a = 0; a < 3; a++) {
    Widget row = loader_rowcol(grid, n.row, true);
    row_labels[a] = loader_label(row, n.row_label, axes[a]);
    for (int k = 0; k < 3; k++) {
      // Stored axis by axis, so the To field of J is at 1 * 3 + 1 = 4. The name attached next uses
      // the same index and must stay in step with it.
      ftstp[a * 3 + k] = loader_text(row, n.from_to_step, 6, 10);
      number_field_name(ftstp[a * 3 + k], loader_range_name(a * 3 + k));
    }
    // Read-only, as these show limits instead of taking input.
    for (int k = 0; k < 2; k++) minmax[a * 2 + k] = loader_text(row, n.min_max, 6, 10, false);
  }
  // The heading row and the field rows share their spacing and margins, so
  // each heading stands over its column once it is as wide as a field and
  // the blank leading it as wide as the row labels.
  Dimension field_w = 0, label_w = 0;
  // One field is measured for all, since they share the same column count.
  XtVaGetValues(ftstp[0], XmNwidth, &field_w, nullptr);
  for (Widget l : row_labels) {
    Dimension w = 0;
    XtVaGetValues(l, XmNwidth, &w, nullptr);
    if (w > label_w) label_w = w;
  }
  for (int k = 0; k < 6; k++)
    XtVaSetValues(heads[k], XmNrecomputeSize, False, XmNwidth, k ? field_w : label_w, XmNalignment,
                  XmALIGNMENT_CENTER, nullptr);
  for (Widget l : row_labels) XtVaSetValues(l, XmNrecomputeSize, False, XmNwidth, label_w, nullptr);
  return grid;
}

// Maps a field code to the address of its widget variable, so a dialog built later is still found.
// GEN_RANGE + 4 gives ranges[4], for example. Codes these dialogs do not have give null, which
// callers must test.
Widget *loader_field_widget(const Loader_dialog_widgets &d, int f) {
  if (f == GEN_FANGLE) return d.fangle;
  if (f == GEN_ST_DESC) return d.st_desc;
  if (f == GEN_IBLANK_DESC) return d.iblank_desc;
  if (f >= GEN_RANGE && f < GEN_RANGE + 9) return &d.ranges[f - GEN_RANGE];
  if (f >= GEN_MINMAX && f < GEN_MINMAX + 6) return &d.minmax[f - GEN_MINMAX];
  return nullptr;
}
