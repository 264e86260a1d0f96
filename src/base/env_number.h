// The environment variables the client and the stand-in server read for a
// number, one table of them, and the one way each is read: the whole text
// must be a finite number of the variable's range, as a field's text must.
// A variable read for a number is a row here and is read through
// env_number alone.
#pragma once

#include <cstddef>

#include "base/number_text.h"

struct Env_number_rec {
  const char *name;    // the variable
  Number_range range;  // the numbers it takes
  const char *what;    // what it sets
};

// The rows and their count.
const Env_number_rec *env_numbers(size_t *count);

// The number variable name (a row of the table) holds into *value: 1 when
// taken; 0 when it is unset or empty; -1 when its text is refused (not a
// number, not finite, beyond the row's range) or name is no row: a message
// naming the variable and its text goes to standard error.  *value is set
// only when taken.
int env_number(const char *name, double *value);
