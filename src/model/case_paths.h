// The data directory of each case slot.
#pragma once

#define PATH_TEXT 255        // capacity of a per-case data directory, NUL included

// Mode 1 stores path (at most 254 characters kept) as the data directory of
// case slot case_index; mode 0 copies it into path (room for PATH_TEXT).
void which_path(int case_index, char *path, int mode);
