// Widget routines of the trace interfaces (see trace_widgets.h).
#include "flow/ui/trace_widgets.h"

#include <Xm/TextF.h>

#include <cstdio>
#include <cstdlib>

#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"

// Shows and reads the fields of trace panels through widgets the caller passes in, so one set of
// routines can serve several panels. The setters skip a null widget, which lets a refresh run
// before a panel is built. An "Emit From" value comes out of the menu's row data in
// trace_read_emit_fields, which also picks the count fields to read, and trace_show_counts puts
// the same value's counts back.
void trace_sens(Widget w, bool on) {
  if (w) XtSetSensitive(w, on ? True : False);
}

std::string trace_text(Widget w) {
  if (!w) return "";
  char *t = XmTextFieldGetString(w);
  std::string s = t ? t : "";
  // XmTextFieldGetString returns an allocated copy, so it is freed once the string holds the text.
  XtFree(t);
  return s;
}

void trace_set_text(Widget w, const char *format, double v) {
  if (!w) return;
  char buf[48];
  snprintf(buf, sizeof buf, format, v);
  XmTextFieldSetString(w, buf);
}

void trace_set_int(Widget w, const char *format, int v) {
  if (!w) return;
  char buf[32];
  snprintf(buf, sizeof buf, format, v);
  XmTextFieldSetString(w, buf);
}

void trace_set_menu(Widget optmenu, Menu_item_rec *rows, int n, float value) {
  const int v = (int)value;
  if (optmenu && v >= 0 && v < n) XtarvOptionMenuSetState(optmenu, rows, v, 0);
}

Widget trace_input(Widget parent, const char *name, const char *label, XtCallbackProc cb,
                   long client, int columns, Widget *label_out) {
  Widget l = nullptr, f = nullptr;
  XtarvCreateInputForm(parent, name, label, columns, 32, 0, 2, &l, &f, 1, 0, nullptr, 0);
  if (cb) XtAddCallback(f, XmNactivateCallback, cb, (XtPointer)client);
  if (label_out) *label_out = l;
  return f;
}

// The values skip 3 while the rows do not: 0, 1 and 2 are their own rows, 4 is row 3, and 3 itself
// gives -1.
int trace_emitfrom_row(int value) { return value == 4 ? 3 : value >= 0 && value < 3 ? value : -1; }

void trace_manage_entity_form(const Trace_emit_widgets &w, int value) {
  for (int k = 0; k < 5; k++) {
    Widget f = w.forms[k];
    if (!f) continue;
    if (k == value)
      XtManageChild(f);
    else
      XtUnmanageChild(f);
  }
}

int trace_read_emit_fields(const Trace_emit_widgets &w, int *emit_from, int *count1, int *count2) {
  if (!*w.optmenu) return 0;
  const int r = XtarvOptionMenuCurrentState(*w.optmenu, w.rows);
  *emit_from = r >= 0 ? (int)(long)w.rows[r].client_data : 0;
  *count1 = *count2 = 0;
  // One reader serves all the fields read below, so a single refused field makes the result 0
  // although the outputs have already been written.
  Field_reader f;
  if (*emit_from == 1) *count1 = (int)f.read(*w.points, whole_range());
  if (*emit_from == 2) {
    *count1 = (int)f.read(*w.points_x, whole_range());
    *count2 = (int)f.read(*w.points_y, whole_range());
  }
  if (*emit_from == 4) *count1 = (int)f.read(*w.part_id, whole_range());
  return f.ok() ? 1 : 0;
}

void trace_show_counts(const Trace_emit_widgets &w, int emit_from, int count1, int count2) {
  if (emit_from == 1) trace_set_int(*w.points, "%3d", count1);
  if (emit_from == 2) {
    trace_set_int(*w.points_x, "%3d", count1);
    trace_set_int(*w.points_y, "%3d", count2);
  }
  if (emit_from == 4) trace_set_int(*w.part_id, "%4d", count1);
}
