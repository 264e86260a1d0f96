// Real numbers written so that they read back the same (see real_text.h).
#include "base/real_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

template <class T>
static bool real_reads_back(const char *text, T v) {
  char *end = nullptr;
  const T got = sizeof(T) == sizeof(float) ? (T)strtof(text, &end) : (T)strtod(text, &end);
  if (end == text) return false;
  if (std::isnan(v)) return std::isnan(got);
  return got == v && std::signbit(got) == std::signbit(v);
}

template <class T>
static Real_text real_shown(T v, const char *usual, int most) {
  Real_text t;
  if (usual) {
    // The caller's format: one conversion of a real, as its writer had it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = snprintf(t.c, sizeof t.c, usual, (double)v);
#pragma GCC diagnostic pop
    if (n > 0 && n < (int)sizeof t.c && real_reads_back(t.c, v)) return t;
  }
  for (int digits = 6; digits <= most; digits++) {
    snprintf(t.c, sizeof t.c, "%.*g", digits, (double)v);
    if (real_reads_back(t.c, v)) break;
  }
  return t;
}

Real_text real_text(float v, const char *usual) { return real_shown(v, usual, 9); }

Real_text real_text(double v, const char *usual) { return real_shown(v, usual, 17); }
