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
#include "ui/interf_init.h"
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

Widget section_label(Widget parent, const char *name, const char *text) {
  return labelled(parent, name, xmLabelWidgetClass, text);
}

Widget section_button(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                      long client) {
  Widget w = labelled(parent, name, xmPushButtonWidgetClass, text);
  XtAddCallback(w, XmNactivateCallback, cb, (XtPointer)client);
  return w;
}

Widget section_option_menu(Widget parent, const char *name, const char *title, Widget pulldown,
                           Widget history) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(title));
  Arg args[3];
  int n = 0;
  XtSetArg(args[n], XmNsubMenuId, pulldown), n++;
  XtSetArg(args[n], XmNlabelString, s), n++;
  if (history) XtSetArg(args[n], XmNmenuHistory, history), n++;
  Widget menu = XmCreateOptionMenu(parent, const_cast<char *>(name), args, (Cardinal)n);
  XmStringFree(s);
  XtManageChild(menu);
  return menu;
}

Widget section_mark_frame(Widget parent, const char *name) {
  return XtVaCreateManagedWidget(name, xmFrameWidgetClass, parent, XmNshadowThickness, 0,
                                 XmNtopShadowColor, Green.pixel, XmNbottomShadowColor,
                                 Green.pixel, XmNbackground, Green.pixel, nullptr);
}

Widget section_titled_frame(Widget parent, const char *name, const char *title) {
  Widget frame = XtVaCreateManagedWidget(name, xmFrameWidgetClass, parent, nullptr);
  XmString s = XmStringCreateLocalized(const_cast<char *>(title));
  XtVaCreateManagedWidget((std::string(name) + "Title").c_str(), xmLabelWidgetClass, frame,
                          XmNlabelString, s, XmNchildType, XmFRAME_TITLE_CHILD, nullptr);
  XmStringFree(s);
  return XtVaCreateManagedWidget((std::string(name) + "RowColumn").c_str(), xmRowColumnWidgetClass,
                                 frame, XmNorientation, XmVERTICAL, nullptr);
}

void section_mark_unless_immediate(Widget w, int style) {
  if (!w) return;
  if (Part_apply_windep.editor_immediate && Part_apply_windep.editor_immediate()) return;
  XtarvIndicateChange(w, 1, style);
}

void section_show_float(Widget w, float v) {
  if (!w) return;
  char buf[32];
  snprintf(buf, sizeof buf, "%.4e", v);
  XmTextFieldSetString(w, buf);
}

Widget section_input(Widget parent, const char *name, const char *label, XtCallbackProc cb,
                     long client, int columns) {
  Widget l = nullptr, f = nullptr;
  XtarvCreateInputForm(parent, name, label, columns, 32, 0, 2, &l, &f, 1, 0, nullptr, 0);
  XtAddCallback(f, XmNactivateCallback, cb, (XtPointer)client);
  return f;
}

Widget section_field(Widget parent, const char *form_name, const char *prefix, const char *part,
                     const char *label, int columns, XtCallbackProc cb, long client) {
  Widget form = XtVaCreateManagedWidget(form_name, xmFormWidgetClass, parent, nullptr);
  Widget f = XtarvCreateInputField(form, prefix, part, label, columns, 32, nullptr, 1, nullptr, 1,
                                   0, 2, 0, 0);
  XtAddCallback(f, XmNactivateCallback, cb, (XtPointer)client);
  return f;
}

Widget section_toggle(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                      long client) {
  Widget w = labelled(parent, name, xmToggleButtonWidgetClass, text);
  XtAddCallback(w, XmNvalueChangedCallback, cb, (XtPointer)client);
  return w;
}

void section_scale_default(int type, Widget scale_text, Widget offset_text, int offset_slot) {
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
  Widget row = XtVaCreateManagedWidget((p + "SclFctRowColumn").c_str(), xmRowColumnWidgetClass,
                                       form, XmNorientation, XmHORIZONTAL, nullptr);
  *scale = section_input(row, (p + "SclFct").c_str(), "Scale Factor", text_cb, scale_slot);
  XtarvCreateButton(row, (p + "GetDef").c_str(), "Get Default", XtarvPUSHBUTTON, ' ', default_cb,
                    nullptr, nullptr, 0);
  *offset = section_input(form, (p + "Offset").c_str(), "Offset", text_cb, offset_slot);
}

float section_changed_value(Widget w) {
  const bool toggle = XmIsToggleButton(w);
  section_mark_unless_immediate(w, toggle ? 2 : 1);
  if (toggle) return XmToggleButtonGetState(w) ? 1.0f : 0.0f;
  return XtarvTextFieldFloat(w);
}
