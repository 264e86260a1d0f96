// Per-case data directories (see case_paths.h).  which_path keeps at most
// 254 characters of a directory.
#include "model/case_paths.h"

#include <cstdio>

#include "client/cases.h"

static char Data_path[MAX_CASES][PATH_TEXT]; // data directory per case slot, empty = none

void which_path(int case_index, char *path, int mode) {
  if (case_index < 0 || case_index >= 16 || !path) return;
  if (mode == 1)
    snprintf(Data_path[case_index], PATH_TEXT, "%s", path);
  else if (mode == 0)
    snprintf(path, PATH_TEXT, "%s", Data_path[case_index]);
}
