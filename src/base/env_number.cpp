// The environment's numbers (see env_number.h).  Owns the table of the
// variables read for a number; nothing changes it at run time.
#include "base/env_number.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static const Env_number_rec Env_numbers[] = {
    // The pick regions are 10 times the factor pixels wide; a factor
    // below 1 is taken as 1, and past 1000 the region is wider than a screen.
    {"QUIVANE_PICK_SCALE", float_range(-1000.0, 1000.0), "the picking tolerance factor"},
    {"QUIVANE_TRACE", whole_range(0, 9), "the level of the link's trace on standard error"},
    {"QUIVANE7_SERVER_FREE_MB", float_range(0.0, 1e30),
     "the stand-in server's free space reported, in MB"},
};

const Env_number_rec *env_numbers(size_t *count) {
  *count = sizeof Env_numbers / sizeof Env_numbers[0];
  return Env_numbers;
}

int env_number(const char *name, double *value) {
  const Env_number_rec *row = nullptr;
  for (const Env_number_rec &r : Env_numbers)
    if (name && strcmp(r.name, name) == 0) row = &r;
  if (!row) {
    fprintf(stderr, "ERROR: Environment variable %s is not read for a number.\n",
            name ? name : "(none)");
    return -1;
  }
  const char *text = getenv(name);
  double v = 0.0;
  const Number_text_verdict verdict = read_number_text(text, row->range, &v);
  if (verdict == NUMBER_TEXT_EMPTY) return 0;
  if (verdict != NUMBER_TEXT_OK) {
    const std::string refusal = number_text_refusal(name, text, verdict, row->range);
    fprintf(stderr, "ERROR: Environment variable %s\n", refusal.c_str());
    return -1;
  }
  *value = v;
  return 1;
}
