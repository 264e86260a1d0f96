// Small builders the derived features' editor sections share.
#pragma once

#include <X11/Intrinsic.h>

// A managed label showing text.
Widget section_label(Widget parent, const char *name, const char *text);
// A managed push button with text calling cb with client.
Widget section_button(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                      long client);
// A managed option menu titled title over pulldown, showing history (or
// its first entry when null).
Widget section_option_menu(Widget parent, const char *name, const char *title, Widget pulldown,
                           Widget history);
// A frame around an option menu that shows the menu's changed mark as a
// one-pixel border in the highlight colour (XtarvIndicateChange style 0).
Widget section_mark_frame(Widget parent, const char *name);
// A managed frame titled title, holding a managed vertical row column
// named name + "RowColumn" (returned).
Widget section_titled_frame(Widget parent, const char *name, const char *title);
// Marks w changed (style as XtarvIndicateChange) unless the detail editor
// applies every change at once.
void section_mark_unless_immediate(Widget w, int style);
// w shows v as "%.4e".
void section_show_float(Widget w, float v);
// A labelled text field (XtarvCreateInputForm: label name + "LabelG",
// field name + "TextF") calling cb with client on Enter; the field.
Widget section_input(Widget parent, const char *name, const char *label, XtCallbackProc cb,
                     long client, int columns = 11);
// A labelled field in a managed form of its own named form_name
// (XtarvCreateInputField: label prefix + part + "Label", field prefix +
// part + "TextF") calling cb with client on Enter; the field.
Widget section_field(Widget parent, const char *form_name, const char *prefix, const char *part,
                     const char *label, int columns, XtCallbackProc cb, long client);
// A managed toggle button with text calling cb with client when it changes.
Widget section_toggle(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                      long client);
// "Get Default" of a scale-and-offset section: the default scale and offset
// of part type for the working creation variable shown in the two fields,
// the offset stored in working slot offset_slot with its change flag (and
// its field marked outside immediate mode).  The caller then applies the
// scale field as if Enter had been pressed in it.
void section_scale_default(int type, Widget scale_text, Widget offset_text, int offset_slot);
// The "Scale Factor" field with its "Get Default" button in a row, and the
// "Offset" field below (prefix + "SclFct", "GetDef", "Offset"); text_cb
// gets the slot, default_cb no client.  The two fields into *scale, *offset.
void section_scale_offset(Widget form, const char *prefix, XtCallbackProc text_cb,
                          XtCallbackProc default_cb, int scale_slot, int offset_slot,
                          Widget *scale, Widget *offset);
// The value a changed control passes (a text field's number, a toggle's
// 0.0 or 1.0), the control marked changed outside immediate mode.
float section_changed_value(Widget w);
