// Small widget routines the trace section of the detail editor and the
// trace quick panel share: fields shown and read, inputs, option menus and
// the entity forms of an "Emit From" menu.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

struct Menu_item_rec;

void trace_sens(Widget w, bool on);
// A text field's text.
std::string trace_text(Widget w);
// w shows v (a double or an int) in format.
void trace_set_text(Widget w, const char *format, double v);
void trace_set_int(Widget w, const char *format, int v);
// The option menu shows the row of value when the menu's rows hold 0..n-1.
void trace_set_menu(Widget optmenu, Menu_item_rec *rows, int n, float value);
// An input row (label "<name>LabelG", field "<name>TextF") calling cb with
// client on Return; the field, its label into *label_out when given.
Widget trace_input(Widget parent, const char *name, const char *label, XtCallbackProc cb,
                   long client, int columns = 11, Widget *label_out = nullptr);

// The "Emit From" menu of an interface with its count fields.
struct Trace_emit_widgets {
  Widget *optmenu;
  Menu_item_rec *rows;  // "Cursor" 0, "Line" 1, "Plane" 2, "Part" 4
  Widget *forms;        // five entity forms by menu value
  Widget *points, *points_x, *points_y, *part_id;
};
// The menu row of an "Emit From" value, -1 for none.
int trace_emitfrom_row(int value);
// The entity form of value managed, the others unmanaged.
void trace_manage_entity_form(const Trace_emit_widgets &w, int value);
// The value shown and the count fields of it read as whole numbers; 0
// while the menu is not built or when a count field was refused
// (number_field.h).
int trace_read_emit_fields(const Trace_emit_widgets &w, int *emit_from, int *count1, int *count2);
// The count fields of value show the counts ("%3d", the part id "%4d").
void trace_show_counts(const Trace_emit_widgets &w, int emit_from, int count1, int count2);
