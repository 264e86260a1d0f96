// Coded annotation texts: the codes "<\\word fields\\>" of a raw text are
// replaced by values of the loaded cases (description lines their servers
// send, constants, part values and names, the version, the date) to give
// the displayed text.
#pragma once

#define ANNOT_CODE_KINDS 8
#define ANNOT_HEADER_ENTRIES 311   // entries of a "send strings" reply
#define ANNOT_HEADER_LEN 81        // characters of one entry at most
#define ANNOT_HEADER_FIRST_VAR 10  // entry of the variable with server id 0
#define ANNOT_SHOWN_LEN 81         // characters of a displayed text at most

// One kind of code the text dialog offers.
struct Annot_text_code_rec {
  const char *label;  // shown in the dialog's list
  const char *word;   // the code's keyword
  int kind;           // what the dialog builds for it
};
extern const Annot_text_code_rec Annot_text_codes[ANNOT_CODE_KINDS];

// Rebuilds the displayed text of every text whose raw text is not empty
// (nothing while Txtdyn is 0), asking every connected case's server for its
// description lines first when some code needs them.
void load_dynamic_strings();
// The same, after parts, variables or cases were deleted.
void check_part_strings();
// The first pattern in text: *start its index and *end that of its last
// character; *start -1 when there is none.
void sub_string_in_string(const char *text, const char *pattern, int *start, int *end);
