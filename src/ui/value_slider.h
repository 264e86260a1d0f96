// A scale (or scroll bar) used as a value slider: the thumb sets a value that
// the part takes at once while it moves, and that is made permanent (applied,
// recorded) once, when the user lets go.
//
// Motif reports a drag through the drag callbacks and its release through the
// value-changed callbacks, but a press held in the trough steps the thumb
// again and again, each step through the value-changed callbacks, until the
// button is released.  value_slider_callbacks hands the slider's caller one
// meaning for each: every change made while a button is held in the slider is
// a movement (a step that leaves the value where it was is not), and the end
// comes once, on the release; a change made with no button held (a key, a
// click already let go) is one movement followed by its end.
#pragma once

#include <Xm/Xm.h>

// Registers move and end on the slider w (an XmScale or XmScrollBar), both
// called with client and an XmScaleCallbackStruct whose value is the
// slider's value (reason XmCR_DRAG for move, XmCR_VALUE_CHANGED for end).
// An end always follows at least one movement.
void value_slider_callbacks(Widget w, XtCallbackProc move, XtCallbackProc end,
                            XtPointer client = nullptr);
// The scroll bar that shows the trough and thumb of slider w, and takes the
// button's events (w itself when it is no scale).
Widget value_slider_bar(Widget w);
