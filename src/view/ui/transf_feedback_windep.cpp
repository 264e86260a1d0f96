// The tool-position area's widgets (see transf_feedback_windep.h): the
// feedback logic reads and fills them through its hooks.
#include "view/ui/transf_feedback_windep.h"

#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/ScrollBar.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <string>

#include "view/transf_feedback.h"
#include "view/ui/transf_dialog.h"
#include "ui/number_field.h"

// Connects the feedback logic to Motif widgets through a table of function pointers that
// transf_feedback_windep_install fills. Calls through that table name a widget by field code and
// index, which field_widget turns into one of the global widgets below; a widget that does not
// exist comes back null, and the hooks then do nothing or return a fallback. In the other
// direction, the Xt callbacks at the end pass user actions on to the logic. The revolution
// distances and radii sit in two parallel lists, where one position stands for one point, so most
// list hooks change both together.
Widget Feedback_label = nullptr;
// File-scope arrays start zeroed, so each entry reads as null until a widget is stored in it.
Widget Feedback_cur_lbl[3], Feedback_cur_text[3];
// The six fields are two points of three coordinates, stored point by point: point p, column c is
// at 3 * p + c.
Widget Feedback_lin_lbl[3], Feedback_lin_text[6], Feedback_linlength_text = nullptr;
Widget Feedback_pln_lbl[3], Feedback_pln_text[9], Feedback_plneq_text[4];
Widget Feedback_cylcon_origtxtf[3], Feedback_cylcon_axisvtxtf[3];
Widget Feedback_cylcon_radangtxtf = nullptr, Feedback_cylcon_radanglbl = nullptr;
Widget Feedback_revsect_info = nullptr;
Widget Feedback_rev_origtxtf[3], Feedback_rev_axisvtxtf[3];
Widget Feedback_rev_distlist = nullptr, Feedback_rev_radlist = nullptr;
Widget Feedback_rev_listscrlbar = nullptr;
Widget Feedback_rev_disttxtf = nullptr, Feedback_rev_radtxtf = nullptr;

namespace {

// The widget of a field, null when it does not exist.
Widget field_widget(int field, int index) {
  // An index outside the array gives null instead of a stray read; fields with a single widget
  // ignore the index.
  auto pick = [index](Widget *array, int n) { return index >= 0 && index < n ? array[index] : nullptr; };
  switch (field) {
    case FDBK_LABEL: return Feedback_label;
    case FDBK_CUR_LBL: return pick(Feedback_cur_lbl, 3);
    case FDBK_CUR_TEXT: return pick(Feedback_cur_text, 3);
    case FDBK_LIN_LBL: return pick(Feedback_lin_lbl, 3);
    case FDBK_LIN_TEXT: return pick(Feedback_lin_text, 6);
    case FDBK_LINLENGTH_TEXT: return Feedback_linlength_text;
    case FDBK_PLN_LBL: return pick(Feedback_pln_lbl, 3);
    case FDBK_PLN_TEXT: return pick(Feedback_pln_text, 9);
    case FDBK_PLNEQ_TEXT: return pick(Feedback_plneq_text, 4);
    case FDBK_CYLCON_ORIG: return pick(Feedback_cylcon_origtxtf, 3);
    case FDBK_CYLCON_AXIS: return pick(Feedback_cylcon_axisvtxtf, 3);
    case FDBK_CYLCON_RADANG: return Feedback_cylcon_radangtxtf;
    case FDBK_CYLCON_RADANGLBL: return Feedback_cylcon_radanglbl;
    case FDBK_REV_ORIG: return pick(Feedback_rev_origtxtf, 3);
    case FDBK_REV_AXIS: return pick(Feedback_rev_axisvtxtf, 3);
    case FDBK_REV_DIST: return Feedback_rev_disttxtf;
    case FDBK_REV_RAD: return Feedback_rev_radtxtf;
    default: return nullptr;
  }
}

// The null test must come first, since XtIsManaged needs a real widget.
int shown() { return Transformation_dialog && XtIsManaged(Transformation_dialog) ? 1 : 0; }

// Returns 0 and leaves buf untouched when the field is missing or is not a text field. Otherwise
// the text is cut to size - 1 characters plus the terminator.
int get(int field, int index, char *buf, int size) {
  Widget w = field_widget(field, index);
  if (!w || !XmIsTextField(w)) return 0;
  char *text = XmTextFieldGetString(w);
  snprintf(buf, size, "%s", text ? text : "");
  // XmTextFieldGetString hands back allocated memory that the caller must free.
  XtFree(text);
  return 1;
}

int read_number(int field, int index, const Number_range &range, double *value) {
  Widget w = field_widget(field, index);
  if (!w || !XmIsTextField(w)) {
    *value = 0.0;
    // A missing field counts as a successful read of 0.0, so the caller carries on with that
    // value.
    return 1;
  }
  return number_field_read(w, nullptr, range, value);
}

// A column of a point grid headed by letter (the frame's coordinate
// letters change with its system): its fields named after it, as the
// field reader's refusals name them ("Point 2 R").
void name_column(int field, int index, const char *letter) {
  std::string l = letter;
  while (!l.empty() && l.back() == ' ') l.pop_back();
  while (!l.empty() && l.front() == ' ') l.erase(0, 1);
  // A heading of nothing but spaces leaves the earlier field names in place.
  if (l.empty() || index < 0 || index > 2) return;
  if (field == FDBK_CUR_LBL) number_field_name(Feedback_cur_text[index], ("Cursor " + l).c_str());
  // Column 1 of the second point (p = 1) is entry 3 * 1 + 1 = 4, named "Point 2" plus the letter.
  if (field == FDBK_LIN_LBL)
    for (int p = 0; p < 2; p++)
      number_field_name(Feedback_lin_text[3 * p + index],
                        ("Point " + std::to_string(p + 1) + " " + l).c_str());
  if (field == FDBK_PLN_LBL)
    for (int p = 0; p < 3; p++)
      number_field_name(Feedback_pln_text[3 * p + index],
                        ("Point " + std::to_string(p + 1) + " " + l).c_str());
}

// Serves both text fields and labels. The text must not be null once the widget exists, because
// name_column builds a std::string from it.
void set(int field, int index, const char *text) {
  Widget w = field_widget(field, index);
  if (!w) return;
  // Runs for every field, but renames something only when the field is one of the three column
  // headings.
  name_column(field, index, text);
  if (XmIsTextField(w)) {
    XmTextFieldSetString(w, const_cast<char *>(text));
  } else {
    XmString s = XmStringCreateLtoR(const_cast<char *>(text), XmFONTLIST_DEFAULT_TAG);
    XtVaSetValues(w, XmNlabelString, s, nullptr);
    // The label keeps its own copy of the string, so this one is released here.
    XmStringFree(s);
  }
}

int rev_shown() { return Feedback_revsect_info && XtIsManaged(Feedback_revsect_info) ? 1 : 0; }

bool lists() { return Feedback_rev_distlist && Feedback_rev_radlist; }

void add_items(Widget list, int n, const char *const *texts) {
  for (int k = 0; k < n; k++) {
    XmString s = XmStringCreateLocalized(const_cast<char *>(texts[k]));
    // Position 0 appends at the end, which keeps the rows in array order.
    XmListAddItemUnselected(list, s, 0);
    XmStringFree(s);
  }
}

// Both arrays need n entries. The old rows are removed first, so n = 0 leaves both lists empty.
void rev_fill(int n, const char *const *distances, const char *const *radii) {
  if (!lists()) return;
  XmListDeleteAllItems(Feedback_rev_distlist);
  XmListDeleteAllItems(Feedback_rev_radlist);
  add_items(Feedback_rev_distlist, n, distances);
  add_items(Feedback_rev_radlist, n, radii);
}

// Mode 0 reads the scroll bar into the four pointers; any other mode writes their values to it.
// Without a scroll bar the pointers are left as they were.
void rev_scrollbar(int *minimum, int *maximum, int *slider, int *value, int mode) {
  if (!Feedback_rev_listscrlbar) return;
  if (mode == 0) {
    XtVaGetValues(Feedback_rev_listscrlbar, XmNminimum, minimum, XmNmaximum, maximum,
                  XmNsliderSize, slider, XmNvalue, value, nullptr);
    return;
  }
  // The scroll bar needs a range wider than its slider.
  const int top = *maximum > *minimum + *slider - 1 ? *maximum : *minimum + *slider;
  // The value has to lie between the minimum and top - slider. With minimum 0, maximum 10 and
  // slider 4, a value of 9 becomes 6. The adjusted numbers go to the widget only, not back to the
  // caller.
  int v = *value < *minimum ? *minimum : *value;
  if (v > top - *slider) v = top - *slider;
  XtVaSetValues(Feedback_rev_listscrlbar, XmNminimum, *minimum, XmNmaximum, top, XmNsliderSize,
                *slider, XmNvalue, v, nullptr);
}

// Positions count from 1, as Motif lists do. The radius list is selected first and silently, so
// when notify makes the distance list run its selection callback, both lists already show the new
// row and the callback comes from one list only.
void rev_select(int position, int notify) {
  if (!lists()) return;
  XmListDeselectAllItems(Feedback_rev_radlist);
  XmListSelectPos(Feedback_rev_radlist, position, False);
  XmListDeselectAllItems(Feedback_rev_distlist);
  XmListSelectPos(Feedback_rev_distlist, position, notify ? True : False);
}

// Changes one list and leaves the other's selection alone; no selection callback runs.
void rev_select_one(int position, int distance_list) {
  Widget list = distance_list ? Feedback_rev_distlist : Feedback_rev_radlist;
  if (!list) return;
  XmListDeselectAllItems(list);
  XmListSelectPos(list, position, False);
}

// Makes the same position the first visible row in both lists, so that distances stay level with
// their radii.
void rev_top(int position) {
  if (!lists()) return;
  XmListSetPos(Feedback_rev_distlist, position);
  XmListSetPos(Feedback_rev_radlist, position);
}

void rev_replace(int position, const char *distance, const char *radius) {
  if (!lists()) return;
  XmString d = XmStringCreateLocalized(const_cast<char *>(distance));
  XmString r = XmStringCreateLocalized(const_cast<char *>(radius));
  // Replaces one row in place, so the rows after it keep their positions and still pair up with
  // the other list.
  XmListReplaceItemsPos(Feedback_rev_distlist, &d, 1, position);
  XmListReplaceItemsPos(Feedback_rev_radlist, &r, 1, position);
  XmStringFree(d);
  XmStringFree(r);
}

}  // namespace

// The hooks have internal linkage, so the logic can reach them only through the pointers stored
// here.
void transf_feedback_windep_install() {
  Transf_feedback_windep.shown = shown;
  Transf_feedback_windep.get = get;
  Transf_feedback_windep.set = set;
  Transf_feedback_windep.rev_shown = rev_shown;
  Transf_feedback_windep.rev_fill = rev_fill;
  Transf_feedback_windep.rev_scrollbar = rev_scrollbar;
  Transf_feedback_windep.rev_select = rev_select;
  Transf_feedback_windep.rev_select_one = rev_select_one;
  Transf_feedback_windep.rev_top = rev_top;
  Transf_feedback_windep.rev_replace = rev_replace;
  Transf_feedback_windep.read_number = read_number;
}

void transf_feedback_updtCB(Widget, XtPointer, XtPointer) {
  // Every field of the mode is read through the field reader.
  transf_feedback_updt();
}
void transf_feedbacklinelength_updtCB(Widget, XtPointer, XtPointer) {
  transf_feedbacklinelength_updt();
}
void quad_revoraddist_chngCB(Widget, XtPointer, XtPointer) { quad_revoraddist_chng(); }
void quad_revo_deleteselpointCB(Widget, XtPointer, XtPointer) { quad_revo_deleteselpoint(); }

// A click that clears the list's selection selects no point.
void quad_revoselect_itemCB(Widget w, XtPointer client, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  // Motif reports the clicked position even when the click deselected it, so the list itself is
  // asked whether the row is still selected.
  if (cbs && XmListPosSelected(w, cbs->item_position))
    quad_revoselect_item(cbs->item_position, (int)(long)client);
}
