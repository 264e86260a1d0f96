// The flipbook's archive section "transient_view": the dynamic-surface
// tables, the playback state, the settings and every page with its display
// objects (as raw recorded display-list blocks) or its pixels.  All words
// are 32-bit big-endian; floats IEEE single precision.
#pragma once

#include <cstdio>

#define FLIPBOOK_BKUP_VERSION 10.0f
#define FLIPBOOK_PAGE_IMAGE_BYTES 25736  // a page record in the file
#define FLIPBOOK_BKUP_EMPTY_BYTES 125634 // a section without pages or dynamic records

// Modes 0 save, 2 restore, 4 reset, 5 scenario save, 6 scenario read; any
// other mode does nothing.  1, or -1 after a system error report prefixed
// "transient_bkup:" (a restore keeps what it read up to the failure, with
// the page count made to match the pages read).
int transient_bkup(FILE *fp, int mode);
