// Command-line options of the client.
#pragma once

#include <cstddef>

// Reads the client's own options from argv[1] on into their globals; words it
// does not know are left for the X toolkit. Ends the program with status 1 on
// a fatal option error.
void process_args(int argc, char **argv);
// Prints the usage text on standard error and exits with status 1.
[[noreturn]] void usage();

// How an option takes the word after it.
enum class Option_value {
  none,      // takes no word
  required,  // the next word, which must not begin with "-" (else the usage text)
  optional,  // the next word when there is one that does not begin with "-"
  any_next,  // the next word whatever it begins with; nothing when there is none
  dropped,   // the next word is always taken; one beginning with "-" has no effect
  own,       // the option reads the words it needs itself
};

struct Option_scan;

// One option of the command line.  A numeric option's value is a whole
// decimal number from low to high; another value ends the program with a
// message (low_message, when given, for a number below low) and the usage text.
struct Option_rec {
  const char *name;
  Option_value value;
  bool number;
  long long low, high;
  const char *low_message;
  // Sets what the option sets: value is its word (null when none was given),
  // number that word read as a number for a numeric option.
  void (*apply)(Option_scan &scan, const char *value, long long number);
  // A word option's longest word: a longer one prints too_long and the
  // option is ignored, or with too_long_ends the program ends with status 1.
  // An option that takes a word is either numeric, bounded here, or reads
  // and checks its words itself (own).
  size_t longest = 0;
  const char *too_long = nullptr;
  bool too_long_ends = false;
  // Set for an option that asks the start for a task that then cannot be
  // done: a too long word leaves the start incomplete as a failed task does
  // (a driven client is not served and ends with status 1); the text names
  // what failed.
  const char *too_long_fails_start = nullptr;
};

// The options process_args knows, and their count.
const Option_rec *option_table(size_t *count);
