// Widget pieces the vector arrow and tensor glyph quick-interaction panels
// share: the panel's variable list and a settings dialog that is shown
// and hidden.
#pragma once

#include <X11/Intrinsic.h>

struct Flow_panel_kind;

// The label and the scrolled variable list of the panel of kind k into
// col (extended selection); the list becomes the feature's entry of
// Main_var_lists with the kind's list kind.  The list.
Widget flow_panel_varlist(Widget col, const char *label_name, const char *label,
                          const char *list_name, const Flow_panel_kind &k);
// A form dialog name titled title under parent, hidden by close (also the
// window manager's close); its vertical row column for the controls.
Widget flow_panel_dialog(Widget parent, const char *name, const char *title, XtCallbackProc close,
                         Widget *dialog);
