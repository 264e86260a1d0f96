// Small widget pieces the animation panels share: rows, labels and fields
// in the menu font when the fixed font is asked for, and the text helpers
// their refreshers and callbacks use.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

struct Menu_item_rec;

namespace animui {

void set_text(Widget w, const std::string &text);
void set_label(Widget w, const std::string &text);
// The field's text without leading blanks.
std::string text_of(Widget w);
// A row of widgets side by side.
Widget row(Widget parent, const char *name);
Widget label(Widget parent, const char *name, const char *text);
Widget text(Widget parent, const char *name, int columns, XtCallbackProc cb, long client);
Widget option_menu(Widget parent, const char *name, const char *title, Menu_item_rec *rows, int n);
Widget button(Widget parent, const char *name, const char *text, XtCallbackProc cb, long client);
Widget toggle(Widget parent, const char *name, const char *text, XtCallbackProc cb, long client);
void set_toggle(Widget w, bool on);
bool toggle_on(Widget w);
void sensitive(Widget w, bool on);

}  // namespace animui
