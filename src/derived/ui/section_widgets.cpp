// Small builders of the derived features' editor sections (see section_widgets.h).
#include "derived/ui/section_widgets.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <string>

#include "parts/part_apply.h"
#include "ui/color_chooser.h"
#include "ui/menus.h"
#include "ui/interf_init.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"

namespace {

// A managed widget of cls showing text.
Widget labelled(Widget parent, const char *name, WidgetClass cls, const char *text) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(text));
  Widget w = XtVaCreateManagedWidget(name, cls, parent, XmNlabelString, s, nullptr);
  XmStringFree(s);
  return w;
}

}  // namespace

// Used for the plain captions of a section, such as the one section_rgb_row puts in front of its
// fields.
Widget section_label(Widget parent, const char *name, const char *text) {
  return labelled(parent, name, xmLabelWidgetClass, text);
}

Widget section_button(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                      long client) {
  Widget w = labelled(parent, name, xmPushButtonWidgetClass, text);
  // The number client travels inside the pointer itself, so nothing is allocated or freed for it;
  // the callback gets it back with a cast to long.
  if (cb) XtAddCallback(w, XmNactivateCallback, cb, (XtPointer)client);
  return w;
}

Widget section_option_menu(Widget parent, const char *name, const char *title, Widget pulldown,
                           Widget history) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(title));
  Arg args[3];
  int n = 0;
  // The n++ stands outside XtSetArg because that macro may evaluate its first argument twice. The
  // array has room for three resources, and n ends as 2 or 3 depending on whether history is
  // given.
  XtSetArg(args[n], XmNsubMenuId, pulldown), n++;
  XtSetArg(args[n], XmNlabelString, s), n++;
  if (history) XtSetArg(args[n], XmNmenuHistory, history), n++;
  Widget menu = XmCreateOptionMenu(parent, const_cast<char *>(name), args, (Cardinal)n);
  XmStringFree(s);
  // XmCreate functions return an unmanaged widget, unlike XtVaCreateManagedWidget, so without this
  // call the menu would stay invisible.
  XtManageChild(menu);
  return menu;
}

Widget section_mark_frame(Widget parent, const char *name) {
  // The shadow thickness starts at 0, so the frame shows no border until a mark is set. Both
  // shadows and the background take the same pixel, which makes the border one flat colour instead
  // of a raised edge. Green.pixel is read here once, so the colour must be allocated before a
  // frame is built.
  return XtVaCreateManagedWidget(name, xmFrameWidgetClass, parent, XmNshadowThickness, 0,
                                 XmNtopShadowColor, Green.pixel, XmNbottomShadowColor,
                                 Green.pixel, XmNbackground, Green.pixel, nullptr);
}

Widget section_titled_frame(Widget parent, const char *name, const char *title) {
  Widget frame = XtVaCreateManagedWidget(name, xmFrameWidgetClass, parent, nullptr);
  XmString s = XmStringCreateLocalized(const_cast<char *>(title));
  // XmFRAME_TITLE_CHILD puts the label in the frame's title place and leaves the work area to the
  // row column made next. The joined name is a temporary that lives until the creation call has
  // returned.
  XtVaCreateManagedWidget((std::string(name) + "Title").c_str(), xmLabelWidgetClass, frame,
                          XmNlabelString, s, XmNchildType, XmFRAME_TITLE_CHILD, nullptr);
  XmStringFree(s);
  // The caller gets the row column and adds its widgets there; the frame itself is reached with
  // XtParent.
  return XtVaCreateManagedWidget((std::string(name) + "RowColumn").c_str(), xmRowColumnWidgetClass,
                                 frame, XmNorientation, XmVERTICAL, nullptr);
}

void section_mark_unless_immediate(Widget w, int style) {
  if (!w) return;
  // A hook that was not installed counts as not immediate, so the mark is still set then.
  if (Part_apply_windep.editor_immediate && Part_apply_windep.editor_immediate()) return;
  XtarvIndicateChange(w, 1, style);
}

// The text carries five significant digits, so 0.123456 shows as 1.2346e-01, and reading the field
// back can give a slightly different number than v.
void section_show_float(Widget w, float v) { section_show_number(w, "%.4e", v); }

Widget section_input(Widget parent, const char *name, const char *label, XtCallbackProc cb,
                     long client, int columns, Widget *label_out) {
  Widget l = nullptr, f = nullptr;
  // The form hands back its label and field through l and f. The field is returned because the
  // number is later read from it; the label is passed on just when the caller asks for it.
  XtarvCreateInputForm(parent, name, label, columns, 32, 0, 2, &l, &f, 1, 0, nullptr, 0);
  XtAddCallback(f, XmNactivateCallback, cb, (XtPointer)client);
  if (label_out) *label_out = l;
  return f;
}

Widget section_input_field(Widget parent, const char *prefix, const char *part, const char *label,
                           int columns, XtCallbackProc cb, long client) {
  // Turning prefix into a std::string first makes the plus signs join text. A prefix "Edge" with
  // part "Red" names the form "EdgeRedForm".
  Widget form = XtVaCreateManagedWidget((std::string(prefix) + part + "Form").c_str(),
                                        xmFormWidgetClass, parent, nullptr);
  Widget f = XtarvCreateInputField(form, prefix, part, label, columns, 32, nullptr, 1, nullptr, 1,
                                   0, 2, 0, 0);
  XtAddCallback(f, XmNactivateCallback, cb, (XtPointer)client);
  return f;
}

Widget section_text(Widget parent, const char *name, int columns, XtCallbackProc cb, long client) {
  Widget t = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, parent, XmNcolumns, columns,
                                     nullptr);
  XtAddCallback(t, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(t, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  if (cb) XtAddCallback(t, XmNactivateCallback, cb, (XtPointer)client);
  return t;
}

void section_set_label(Widget w, const char *text) {
  if (!w) return;
  // Label and button widgets keep their own copy of the compound string, so it is freed again once
  // it has been set.
  XmString s = XmStringCreateLocalized(const_cast<char *>(text));
  XtVaSetValues(w, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

Widget section_framed_option(Widget parent, const char *frame_name, const char *name,
                             const char *title, Menu_item_rec *rows, int n, Widget *optmen) {
  // The frame comes first because it is the menu's parent. Callers need both widgets: the frame is
  // what section_option_value marks, the menu is what section_option_show sets.
  Widget frame = section_mark_frame(parent, frame_name);
  *optmen = XtarvCreateOptionMenu(frame, name, title, nullptr, 0, rows, n, 0);
  return frame;
}

void section_option_show(Widget optmen, Menu_item_rec *rows, int n, float v) {
  if (!optmen) return;
  // The cast cuts toward zero, so 2.9 looks for the row with value 2 and -0.5 for the row with
  // value 0. If two rows carry the same value, the first one is shown.
  const long value = (long)v;
  for (int r = 0; r < n; r++)
    if ((long)rows[r].client_data == value) {
      XtarvOptionMenuSetState(optmen, rows, r, 0);
      return;
    }
}

float section_option_value(Widget frame, XtPointer client) {
  section_mark_unless_immediate(frame, 0);
  // The pointer holds a whole number, not an address, so it goes through long before it becomes a
  // float: a row made with (XtPointer)2L gives 2.0.
  return (float)(long)client;
}

Widget section_rgb_row(Widget parent, const char *form_name, const char *label_name,
                       const char *label, const char *mix_name, XtCallbackProc mix_cb,
                       long mix_client, const char *const prefixes[3], XtCallbackProc cb,
                       int first, Widget fields[3]) {
  // A horizontal row column places its children in the order they are created, so the calls below
  // also fix the order on screen.
  Widget row = XtVaCreateManagedWidget(form_name, xmRowColumnWidgetClass, parent, XmNorientation,
                                       XmHORIZONTAL, nullptr);
  if (label) section_label(row, label_name, label);
  XtarvCreateButton(row, mix_name, "Mix...", XtarvPUSHBUTTON, ' ', mix_cb, (XtPointer)mix_client,
                    nullptr, 0);
  static const char *const Parts[3] = {"Red", "Green", "Blue"}, *const Labels[3] = {"R", "G", "B"};
  // With first 20 the red, green and blue fields pass 20, 21 and 22 to cb, so one callback can
  // serve the whole row.
  for (int k = 0; k < 3; k++)
    fields[k] = section_input_field(row, prefixes[k], Parts[k], Labels[k], 4, cb, first + k);
  return row;
}

bool section_rgb_values(Widget const fields[3], float rgb[3], bool mark) {
  Field_reader f;
  // The loop does not stop at a refused field: the three are marked and read regardless, and the
  // reader's overall verdict is returned at the end. The caller must test that result before it
  // uses rgb.
  for (int k = 0; k < 3; k++) {
    if (mark) section_mark_unless_immediate(fields[k], 1);
    rgb[k] = f.read(fields[k]);
  }
  return f.ok();
}

void section_show_number(Widget w, const char *format, float v) {
  if (!w) return;
  // The longest finite float in "%4.2f" takes 43 characters with its sign, and "%.4e" takes 11, so
  // both fit. A longer format is cut by snprintf, not written past the end.
  char buf[48];
  snprintf(buf, sizeof buf, format, v);
  // Setting the text does not run the field's Enter callback, so showing a value does not apply
  // it.
  XmTextFieldSetString(w, buf);
}

void section_show_rgb(Widget const fields[3], const float *rgb, const char *format) {
  for (int k = 0; k < 3; k++) section_show_number(fields[k], format, rgb[k]);
}

void section_rgb_select(Widget parent, Widget const fields[3], void (*apply)(), int vplace) {
  colorselect_from_fields(parent, fields, apply, 1, vplace);
}

Widget section_toggle(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                      long client) {
  Widget w = labelled(parent, name, xmToggleButtonWidgetClass, text);
  if (cb) XtAddCallback(w, XmNvalueChangedCallback, cb, (XtPointer)client);
  return w;
}

// Showing the numbers is not enough to store them, since no Enter callback runs. The offset is
// therefore put into its slot by hand, at full precision rather than as the rounded text.
void section_scale_default(int type, Widget scale_text, Widget offset_text, int offset_slot) {
  // These start values are what the fields show if part_scale_default leaves an output unwritten.
  float scale = 1.0f, offset = 0.0f;
  part_scale_default(type, &scale, &offset);
  section_show_float(scale_text, scale);
  section_show_float(offset_text, offset);
  Part_wrking_attr[offset_slot] = offset;
  Part_wrkingchng_flags[offset_slot] = 1;
  section_mark_unless_immediate(offset_text, 1);
}

void section_scale_offset(Widget form, const char *prefix, XtCallbackProc text_cb,
                          XtCallbackProc default_cb, int scale_slot, int offset_slot,
                          Widget *scale, Widget *offset) {
  const std::string p = prefix;
  // The scale field and its button share this row, while the offset field is made directly in
  // form.
  Widget row = XtVaCreateManagedWidget((p + "SclFctRowColumn").c_str(), xmRowColumnWidgetClass,
                                       form, XmNorientation, XmHORIZONTAL, nullptr);
  *scale = section_input(row, (p + "SclFct").c_str(), "Scale Factor", text_cb, scale_slot);
  // The button passes no client data, so default_cb has to know the part type, fields and slot by
  // itself, for instance to call section_scale_default.
  XtarvCreateButton(row, (p + "GetDef").c_str(), "Get Default", XtarvPUSHBUTTON, ' ', default_cb,
                    nullptr, nullptr, 0);
  *offset = section_input(form, (p + "Offset").c_str(), "Offset", text_cb, offset_slot);
}

bool section_changed_value(Widget w, float *v) {
  // Whatever is not a toggle button is taken for a text field. The kind also picks the mark style,
  // 2 for a toggle and 1 for a field. The mark is set before the text is read, so a refused field
  // is marked as well.
  const bool toggle = XmIsToggleButton(w);
  section_mark_unless_immediate(w, toggle ? 2 : 1);
  if (!toggle) return number_field_float(w, nullptr, v);
  *v = XmToggleButtonGetState(w) ? 1.0f : 0.0f;
  return true;
}
