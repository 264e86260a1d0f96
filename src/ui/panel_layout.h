// Pieces of the feature panels' forms: a child placed under another one
// and a labelled push button.
#pragma once

#include <X11/Intrinsic.h>

#include <initializer_list>

// Attaches w below above (the form's top when null), 5 pixels apart and 5
// from the form's left side.
void panel_below(Widget w, Widget above);
// Attaches w below above (the form's top when null), 5 pixels apart, and
// 10 pixels right of beside: a second column of a panel.
void panel_beside(Widget w, Widget above, Widget beside);
// Of the widgets given, the one that asks to be widest: what a second
// column goes beside.
Widget panel_widest(std::initializer_list<Widget> column);
// A managed push button named name with the label text and cb on activate.
Widget panel_button(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                    XtPointer client);
