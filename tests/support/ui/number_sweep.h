// The sweep over the number fields of the windows a test opens: each text
// field that takes a number gets "abc", "nan", "1e999" and an empty text
// typed as a person types them (cut to the field's length, as the keys
// cut them), then the window's action is pressed without Enter; the value
// must be refused by the shared field reader with a message naming the
// field and the value, the field must show its last good value again, and
// nothing may be made or recorded.  A field that
// waits empty for its value (a part to add) is not given the empty text:
// that is no edit.
#pragma once

#include <X11/Intrinsic.h>

#include <functional>
#include <string>
#include <vector>

namespace qtest {

// The values every number field is given.
const std::vector<std::string> &number_sweep_values();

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

struct Number_sweep {
  std::vector<std::string> walked;  // "window: field (label)" of every field swept
  std::vector<std::string> faults;
  // Counts what a press may have made (parts, say); compared before and after.
  std::function<int()> made;
};

// Sweeps field of window: for each value, types it, runs presses in turn
// until one refuses it (an action button; Enter in the field when actions
// is empty), and checks the refusal, the field's text and that nothing was
// made or recorded.  The field gets its text back after each value.
void sweep_number_field(const std::string &window, Widget root, Widget field,
                        const std::vector<Widget> &actions, Number_sweep *sweep);

}  // namespace qtest
