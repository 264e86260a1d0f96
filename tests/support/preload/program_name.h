/* For the preloaded libraries: whether this process runs the program they
 * watch, told by the file name of /proc/self/exe. */
#pragma once

#include <string.h>
#include <unistd.h>

/* 1 when the program's file name is name (whole is 1) or begins with it
 * (whole is 0), else 0. */
static inline int preload_program_is(const char *name, int whole) {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return 0;
  exe[n] = 0;
  const char *base = strrchr(exe, '/');
  base = base ? base + 1 : exe;
  return whole ? strcmp(base, name) == 0 : strncmp(base, name, strlen(name)) == 0;
}
