// The sweep over the number fields of the windows a test opens: each text
// field that takes a number gets "abc", "nan", "1e999" and an empty text
// typed as a person types them (cut to the field's length, as the keys
// cut them), then Enter is pressed in it and, the value typed again before
// each, every press given (the window's buttons and menu rows).  A press
// that reads the field must refuse the value through the shared field
// reader, with a message naming the field and the value; the field must
// show its last good value again, and nothing may be made or recorded.  A
// press that reads the field's text and goes on without that refusal is a
// fault; at least one press must refuse.  A field that waits empty for its
// value (a part to add) is not given the empty text: that is no edit.  Then
// each field is given a number the program may refuse by its own rules
// with Enter, and read back after a refusal: it shows the value held.
#pragma once

#include <X11/Intrinsic.h>

#include <functional>
#include <string>
#include <vector>

namespace qtest {

// The values every number field is given.
const std::vector<std::string> &number_sweep_values();
// The numbers every number field is then given with Enter, which the
// program may refuse by its own rules (an arrow density of 0): after a
// refusal the field must show the value the program holds, the text it
// showed before; a value taken is typed back over.
const std::vector<std::string> &number_refusal_values();

// The text fields (XmTextField, XmText) of root a person can type into now:
// managed, viewable, sensitive and editable.
std::vector<Widget> text_fields_shown(Widget root);

// Types text into field as a person does, through the field's own key
// actions, so that the client sees a user's edit.  False when the field
// does not take the text (a field that filters its keys).
bool type_as_user(Widget field, const std::string &text);

// The push buttons shown in root whose label is a window's action:
// "Create", "Apply", "Apply Changes", "Okay", "OK", "Update", "Load All",
// "Create And Load Structured Part".
std::vector<Widget> action_buttons(Widget root);

// Presses a push button, or Enter in a text field, as a click or key does.
void press(Widget w);

// A press of a window: a push button, a row of one of its menus, or
// Enter in a field.  option: the option menu whose row it is, else null.
// undo: where the press hides the fields swept (a switch to another face
// of the window), the press that shows them again, else null.
struct Press {
  Widget w;
  Widget option;
  Widget undo = nullptr;
};

// Every push button of root that shows and every push-button row of its
// option menus and menu bars, but those that close the window ("Close",
// "Cancel", "Dismiss", "Quit", "Done") or open the help viewer ("Help..."):
// they read no field, and the window must stay up for the presses after.
std::vector<Press> window_presses(Widget root);

// The presses of root that read one of its number fields: each pressed
// once with "abc" typed into every field, kept when it read a field's text
// or the field reader refused one.  A press that reads none does what it
// does once and is not pressed again.
std::vector<Press> presses_that_read(Widget root, const std::vector<Widget> &fields,
                                     const std::vector<Press> &presses);

struct Number_sweep {
  std::vector<std::string> walked;  // "window: field (label)" of every field swept
  std::vector<std::string> faults;
  // "window: field (label) given value" for each value no press could be
  // tried with: the sweep's own presses greyed or hid the field, which a
  // person then cannot type into.
  std::vector<std::string> out_of_reach;
  // "window: field (label) given value" for each number the program refused
  // by its own rules, the field then read back.
  std::vector<std::string> refusals_read;
  // Counts what a press may have made (parts, say); compared before and after.
  std::function<int()> made;
};

// Sweeps field of window: for each value, types it and presses Enter in
// the field, then types it again before each of presses; each refusal is
// checked (the field's message, its text, nothing made or recorded), and a
// press that read the field without the reader's refusal is a fault.  A
// window a press opens is closed as soon as it shows, a window a press
// closed is shown again, and an option menu gets back the row it showed.
// The field gets its text back after each press.  A field greyed or hidden
// when a press is due is not typed into: a person cannot.
void sweep_number_field_pressing(const std::string &window, Widget root, Widget field,
                                 const std::vector<Press> &presses, Number_sweep *sweep);
// Each of number_refusal_values() typed into field and entered: after a
// refusal (an error box) the field must show good, the value held; a value
// taken is typed back over and entered.  gone turns true when the window
// closed.
void read_back_after_refusal(const std::string &name, Widget root, Widget field,
                             const std::string &good, bool *gone, Number_sweep *sweep);
// The same with the given action buttons as the presses.
void sweep_number_field(const std::string &window, Widget root, Widget field,
                        const std::vector<Widget> &actions, Number_sweep *sweep);

}  // namespace qtest
