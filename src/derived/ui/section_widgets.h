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
