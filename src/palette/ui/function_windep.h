// The palette editor's drawing areas: what the logic asks of the legend and
// histogram windows (their place and the pointer), the mouse drag in the
// histogram window, and the File Selection dialog's palette file routines.
#pragma once

#include <X11/Intrinsic.h>

// Fills Fncedt_windows (palette/function.h) and installs the palette
// section of the variables editor; called at start-up.
void function_windep_install();
// A button press in the histogram window: drags the first level, the last
// level, both, or the height scale, until the button is released.
void manage_function_histogram(Widget w, XtPointer client, XtPointer call);
