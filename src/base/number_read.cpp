// Reading a number from a text and the message that refuses one (see
// number_text.h).  Display-free and without the screen: the stand-in server
// reads its environment's numbers with it too.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/number_text.h"

// Turns typed text into a checked double, and words the refusal when that fails. read_number_text
// tests syntax first, then size, wholeness and bounds, and the first test to fail gives the
// verdict. number_text_refusal needs that verdict with the same text and range to build its
// message. The range builders supply the limits both use, with -FLT_MAX and FLT_MAX standing for
// an open end.
Number_range float_range() { return {-FLT_MAX, FLT_MAX, false}; }

Number_range float_range(double lo, double hi) { return {lo, hi, false}; }

Number_range float_range_above(double lo, double hi) { return {lo, hi, false, true}; }

Number_range whole_range(long lo, long hi) { return {(double)lo, (double)hi, true}; }

// INT_MIN itself is left out, so an accepted value can be negated and still fit an int.
Number_range whole_range() { return whole_range(INT_MIN + 1, INT_MAX); }

static bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

Number_text_verdict read_number_text(const char *text, const Number_range &range, double *value) {
  if (!text) return NUMBER_TEXT_EMPTY;
  const char *p = text;
  while (blank(*p)) p++;
  if (!*p) return NUMBER_TEXT_EMPTY;
  // Decimal text only: strtod would also take "nan", "inf" and hexadecimal.
  for (const char *q = p; *q; q++)
    if (!blank(*q) && !strchr("0123456789+-.eE", *q)) return NUMBER_TEXT_NOT_A_NUMBER;
  // strtod sets errno on a range error but never clears it; an old ERANGE would make a good number
  // such as 5 look like an overflow.
  errno = 0;
  char *end = nullptr;
  const double v = strtod(p, &end);
  // Text such as "+" or "e5" passes the character test, yet strtod converts nothing.
  if (end == p) return NUMBER_TEXT_NOT_A_NUMBER;
  while (blank(*end)) end++;
  // Refuses "1 2" and "1.5.2", where strtod stops early.
  if (*end) return NUMBER_TEXT_NOT_A_NUMBER;
  // An overflow is refused; an underflow reads as the nearest value, 0.
  if (!std::isfinite(v) || (errno == ERANGE && std::fabs(v) > 1.0)) return NUMBER_TEXT_NOT_FINITE;
  // A field keeps its value as a float: nothing beyond FLT_MAX.
  if (std::fabs(v) > FLT_MAX) return NUMBER_TEXT_NOT_FINITE;
  // Judges the value, not its spelling: "3.0" and "1e3" count as whole.
  if (range.whole && v != std::floor(v)) return NUMBER_TEXT_NOT_WHOLE;
  // With float_range_above(0, 10), "0" is refused and "10" is taken.
  if (v < range.lo || v > range.hi || (range.above && v == range.lo))
    return NUMBER_TEXT_OUT_OF_RANGE;
  *value = v;
  return NUMBER_TEXT_OK;
}

Number_text_verdict read_version_text(const char *after, double *version, std::string *word) {
  const char *p = after ? after : "";
  while (blank(*p)) p++;
  size_t n = 0;
  while (p[n] && !blank(p[n])) n++;
  // The word is stored whatever the verdict; a null or blank text leaves it empty.
  word->assign(p, n);
  return read_number_text(word->c_str(), float_range(), version);
}

static std::string shown(double v) {
  char t[40];
  // Ten digits show 2147483647 in full, where plain %g would give 2.14748e+09.
  snprintf(t, sizeof t, "%.10g", v);
  return t;
}

std::string number_text_refusal(const char *field, const char *text, Number_text_verdict verdict,
                                const Number_range &range) {
  const std::string name = field && *field ? field : "The field";
  const std::string typed = std::string("\"") + (text ? text : "") + "\"";
  switch (verdict) {
    case NUMBER_TEXT_OK: return "";
    case NUMBER_TEXT_EMPTY: return name + ": a number is needed.";
    case NUMBER_TEXT_NOT_A_NUMBER: return name + ": " + typed + " is not a number.";
    case NUMBER_TEXT_NOT_FINITE: return name + ": " + typed + " is too large a number.";
    case NUMBER_TEXT_NOT_WHOLE: return name + ": " + typed + " is not a whole number.";
    case NUMBER_TEXT_OUT_OF_RANGE: {
      // An end at the float limit counts as open and is not named in the message.
      const bool lo = range.lo > -FLT_MAX, hi = range.hi < FLT_MAX;
      if (range.above && hi)
        return name + ": " + typed + " is out of range; it takes more than " + shown(range.lo) +
               " up to " + shown(range.hi) + ".";
      if (range.above)
        return name + ": " + typed + " is out of range; it takes more than " + shown(range.lo) + ".";
      if (lo && hi)
        return name + ": " + typed + " is out of range; it takes " + shown(range.lo) + " to " +
               shown(range.hi) + ".";
      if (lo)
        return name + ": " + typed + " is out of range; it takes " + shown(range.lo) + " or more.";
      return name + ": " + typed + " is out of range; it takes " + shown(range.hi) + " or less.";
    }
  }
  return "";
}

