// A person's hand on the in-process main window: the real pointer and keys
// (xdotool) on the widgets as the screen shows them, the events they make
// handled before the call returns.
#pragma once

#include <X11/Intrinsic.h>

#include <functional>
#include <string>

namespace qtest {

// Inside a scrolled area, w scrolled into view, as a person scrolls.
void scroll_into_view(Widget w);
// A click of button 1 in the middle of w; false when xdotool failed.
bool click_widget(Widget w);
// A click of button 1 on row position (from 1) of an XmList, scrolled into
// view first; false when the row is not there or xdotool failed.
bool click_list_row(Widget list, int position);
// The row labelled label chosen in option_menu as a person chooses it,
// each step once the client has handled the one before: the pointer onto
// its button, pressed there, moved onto the row in steps once the menu is
// up, and let go once the menu has the row armed and the toolkit's
// multi-click time has passed since the press (a release sooner is taken
// for a click that posts the menu).  A menu that the release left posted
// has the row pressed and let go.  False,
// saying on standard error which step went astray and what the pointer was
// over, when the row is not there, the menu did not come up or go, or the
// button does not show the row after (a row the program refused).
bool choose_option(Widget option_menu, const std::string &label);
// The text field's text replaced by text typed with the keyboard, then
// Return when enter.  False when xdotool failed.
bool type_into(Widget field, const std::string &text, bool enter = true);
// The text a text field (or text widget) shows.
std::string field_text(Widget w);

// The question of the warning box answered as a person does, from the
// event loop while the modal wait of the code under test runs it: once the
// box is asked, seen() (the box's text can be read there); once it shows on
// the screen with its button (XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON)
// pressable, a click of the real pointer on the button; while the question
// stays unanswered, looked at and clicked again.  One still unanswered after
// the wait's limit fails the test, saying what it saw, and is then ended
// through its button's callback, so that the test goes on.
void answer_warning_when_up(int button, std::function<void()> seen = {});

// The events the X server sent handled, then the work they left for timers
// of no delay (a release finished once the widget has seen it whole), and
// the drawing and list rows held back after a run of new parts (they wait
// for a timer whose delay follows the cost of the last drawing): what the
// screen shows has caught up with what the client holds.
bool events_and_timers_handled();

// Value sliders (an XmScale, or a scroll bar used as one), horizontal.
// The value its thumb shows.
int slider_value(Widget slider);
// The slider's end values (minimum, maximum).
void slider_ends(Widget slider, int *min, int *max);
// Button 1 pressed and held in the trough near the end of the slider away
// from its thumb (where a scrolled area narrower than the slider cuts the
// trough off, near the edge it shows), until the thumb lies under the pointer or the wait runs
// out (wait_ms), then released; *end the value it shows once the release is
// handled; true when it got there.
bool slider_trough_hold(Widget slider, int *end, int wait_ms = 15000);
// The thumb taken with button 1 and dragged to fraction (0 to 1) of the
// trough, then released; true when the thumb moved.  each_step, when
// given, looks after each step of the drag while the button is still held.
bool slider_drag(Widget slider, double fraction, const std::function<void()> &each_step = {});

}  // namespace qtest
