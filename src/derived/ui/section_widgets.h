// Small builders the derived features' editor sections share.
#pragma once

#include <X11/Intrinsic.h>

struct Menu_item_rec;

// A managed label showing text.
Widget section_label(Widget parent, const char *name, const char *text);
// A managed push button with text calling cb with client (none when cb is null).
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
// field name + "TextF") calling cb with client on Enter; the field, its
// label into *label_out when given.
Widget section_input(Widget parent, const char *name, const char *label, XtCallbackProc cb,
                     long client, int columns = 11, Widget *label_out = nullptr);
// A labelled field pair prefix + part + "Label" / "TextF" in a form of its
// own (prefix + part + "Form") calling cb with client on Enter; the field.
Widget section_input_field(Widget parent, const char *prefix, const char *part, const char *label,
                           int columns, XtCallbackProc cb, long client);
// A managed text field name with the focus highlighting callbacks, calling
// cb with client on Enter (nothing when cb is null).
Widget section_text(Widget parent, const char *name, int columns, XtCallbackProc cb, long client);
// A label or button shows text.
void section_set_label(Widget w, const char *text);
// An option menu named name titled title over rows (n of them) inside a
// change-mark frame named frame_name (section_mark_frame); the frame, the
// menu into *optmen.
Widget section_framed_option(Widget parent, const char *frame_name, const char *name,
                             const char *title, Menu_item_rec *rows, int n, Widget *optmen);
// The option menu shows the row (of n) whose value is the truncated v,
// without calling its callback; a value of no row leaves it as it was.
void section_option_show(Widget optmen, Menu_item_rec *rows, int n, float v);
// The value an option row passes as client data, its frame marked changed
// outside immediate mode (no frame: no mark).
float section_option_value(Widget frame, XtPointer client);
// The three colour fields of a row: prefixes[k] + "Red" / "Green" / "Blue"
// labelled "R", "G", "B", 4 columns, calling cb with first + k on Enter,
// after a "Mix..." button mix_name calling mix_cb with mix_client (and a
// label label_name showing label first when label is given), in a managed
// horizontal row column form_name (returned).
Widget section_rgb_row(Widget parent, const char *form_name, const char *label_name,
                       const char *label, const char *mix_name, XtCallbackProc mix_cb,
                       long mix_client, const char *const prefixes[3], XtCallbackProc cb,
                       int first, Widget fields[3]);
// The three fields' numbers; each field marked changed outside immediate
// mode when mark is set.  False when a field was refused (number_field.h).
bool section_rgb_values(Widget const fields[3], float rgb[3], bool mark);
// The three fields show rgb in format.
void section_show_rgb(Widget const fields[3], const float *rgb, const char *format);
// The colour selector for the three fields over parent ("%4.2f"), placed
// 22 menu-font widths left of the pointer and up by 10 (vplace 1) or 20
// (vplace 2) menu-font sizes; apply runs when it applies.
void section_rgb_select(Widget parent, Widget const fields[3], void (*apply)(), int vplace);
// A text field shows v in format.
void section_show_number(Widget w, const char *format, float v);
// A managed toggle button with text calling cb with client when it changes (none
// when cb is null).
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
// 0.0 or 1.0) into *v, the control marked changed outside immediate mode.
// False when the field's text was refused (number_field.h).
bool section_changed_value(Widget w, float *v);
