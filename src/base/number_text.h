// Reading a number typed into a field: the whole text, blanks around it
// allowed, must be one finite decimal number inside the field's range
// (and a whole number where the field counts).  Display-free: the panels'
// fields read through ui/number_field.h, which shows the refusal.
#pragma once

#include <functional>
#include <string>

// What a field takes.  The bounds are inclusive.
struct Number_range {
  double lo;
  double hi;
  bool whole = false;  // a count or a number: no fraction taken
  bool above = false;  // lo itself is not taken (a factor that must be more than 0)
};

// The range of a float field: every finite float.
Number_range float_range();
// A float field from lo to hi.
Number_range float_range(double lo, double hi);
// A float field of more than lo up to hi.
Number_range float_range_above(double lo, double hi);
// A whole-number field from lo to hi; without bounds, any whole number an
// int holds.
Number_range whole_range(long lo, long hi);
Number_range whole_range();

enum Number_text_verdict {
  NUMBER_TEXT_OK,
  NUMBER_TEXT_EMPTY,         // nothing but blanks
  NUMBER_TEXT_NOT_A_NUMBER,  // letters, two numbers, a number with more after it
  NUMBER_TEXT_NOT_FINITE,    // beyond what the field can hold
  NUMBER_TEXT_NOT_WHOLE,     // a fraction in a whole-number field
  NUMBER_TEXT_OUT_OF_RANGE
};

// Reads text as a number of range into *value (set only when it is taken).
Number_text_verdict read_number_text(const char *text, const Number_range &range, double *value);

// The number of a file's "VERSION n" line, from the text after the word
// VERSION: its first word (into *word), read as read_number_text reads a
// float; words after it are left alone.
Number_text_verdict read_version_text(const char *after, double *version, std::string *word);

// Reads the answer typed into a prompt (labelled field) as read_number_text
// does; true when taken, else the refusal is shown (disperr).
bool read_number_answer(const char *field, const char *text, const Number_range &range,
                        double *value);

// The message that refuses text for the field labelled field (its label as
// the window shows it, without a trailing colon); empty for NUMBER_TEXT_OK.
std::string number_text_refusal(const char *field, const char *text, Number_text_verdict verdict,
                                const Number_range &range);

// The numbers of one change read in turn from a panel's fields by group and
// index.  read is the panel's way to the shared field reader (1 taken, -1
// refused with its message and the field's last good value shown again);
// without it (no widgets) text gives the field's text, refused here under
// name.  The first field refused stops the reading: the fields after it are
// not read (0), and ok() tells the caller to change nothing.
class Field_numbers {
 public:
  using Read = std::function<int(int field, int index, const Number_range &range, double *value)>;
  using Text = std::function<std::string(int field, int index)>;
  Field_numbers(Read read, Text text, const char *name = "Value")
      : read_(std::move(read)), text_(std::move(text)), name_(name) {}
  float operator()(int field, int index, const Number_range &range = float_range());
  bool ok() const { return ok_; }

 private:
  Read read_;
  Text text_;
  const char *name_;
  bool ok_ = true;
};
