// Reading the number typed in a panel's or dialog's text field, the one
// way every numeric field is read: a text that is not a finite number of
// the field's range is refused with a message naming the field, and the
// field shows its last good value again.
#pragma once

#include <X11/Intrinsic.h>

#include <initializer_list>
#include <string>

#include "base/number_text.h"

// The text a text field (XmTextField or XmText) shows, and the text set
// into it as the program sets it.
std::string number_field_text(Widget field);
void number_field_set_text(Widget field, const std::string &text);

// Reads field (labelled name on the window; with name null, the label
// that stands just before the field in its parent) as a number of range into
// *value.  1 when taken; 0 for an empty field when empty_ok (no message,
// nothing changed); -1 when refused: the message is shown and the field
// gets back the text it had before the user typed into it.
int number_field_read(Widget field, const char *name, const Number_range &range, double *value,
                      bool empty_ok = false);
// The same into a float or an int; true when taken.
bool number_field_float(Widget field, const char *name, float *value,
                        const Number_range &range = float_range());
bool number_field_int(Widget field, const char *name, int *value, const Number_range &range);
// Reads the fields of one change in turn: the first field refused shows
// its message and is put back, the fields after it are not read (0), and
// ok() tells the caller to change nothing.
class Field_reader {
 public:
  // field's number, named by its label (number_field_label); an empty
  // field is refused, or read as 0 with empty_ok.
  float read(Widget field, const Number_range &range = float_range(), bool empty_ok = false);
  bool ok() const { return ok_; }
  void restart() { ok_ = true; }

 private:
  bool ok_ = true;
};

// Whether field holds a number of range (or is empty, with empty_ok) for a
// caller that hands the text on; refused as number_field_read refuses.
bool number_field_check(Widget field, const Number_range &range = float_range(),
                        bool empty_ok = false);

// Before a window's action: Enter pressed, as a person presses it, in each
// text field under root that shows and that the user has edited since the
// program set it or it was last read, in the order they stand.  False as
// soon as the field reader refuses one (its message shown, its last good
// value back): the action is then not to be done.
bool number_fields_enter_edited(Widget root);

// Whether a text field under root that shows holds text the user typed
// and no callback has taken yet (see number_field_edited).
bool number_fields_any_edited(Widget root);

// Whether this module is reading a field's text now: a sweep of the
// number fields tells its reads from a press's own reads of a field.
bool number_field_reading();

// The field the reader refused last (null once cleared): a sweep of the
// number fields checks that each refusal came from here.
Widget number_field_last_refused();
void number_field_clear_refused();

// Whether the user has changed field's text since the program set it or
// it was last read as a number.
bool number_field_edited(Widget field);

// Whether w can be typed into or pressed: realized, sensitive, and managed
// up to its shell.
bool number_field_shows(Widget w);

// The text of the label that stands just before field in its parent,
// without line breaks and a trailing colon; empty when there is none.  A
// field given a name (number_field_name) has that name.
std::string number_field_label(Widget field);
// Names field in the reader's messages: for a field of a grid, whose label
// is a row's or a column's head ("C1 X").
void number_field_name(Widget field, const char *name);

// Enter in field runs cb with client only when the field holds a number
// of range (or is empty, with empty_ok); otherwise it is refused as
// number_field_read refuses.  For a field whose callback hands its text on.
void number_field_on_enter(Widget field, XtCallbackProc cb, XtPointer client,
                           const Number_range &range = float_range(), bool empty_ok = true);

// Before a window's action: each of fields that the user changed without
// pressing Enter is taken as Enter takes it (its activate callbacks run), in
// turn.  False when one is refused, by the field reader or by the window's
// own check: the action must then do nothing; the message is shown and the
// field shows its last good value again.
bool number_fields_enter_edited(std::initializer_list<Widget> fields);

// Remembers, for every text field of the application, the text it shows
// when the user starts to edit it (a value the program set or a number
// taken before), so that a refusal can put it back.  Installed once, when
// the application context is made.
void number_fields_keep_last_good(XtAppContext app);
