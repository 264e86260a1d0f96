// Reading and writing query settings from outside the query engine, and
// the archive section "query_view".  Both accessors take a query position
// in the list (0 = head) or -1 for the defaults of new queries; mode 0
// reads into the caller's arrays, 1 sets from them.
#pragma once

#include <cstdio>

#include "query/query.h"

#define QUERY_BKUP_VERSION 10.2f       // version word of the section written
#define QUERY_BKUP_PROBE_ENTRIES 10.1f  // full sections above this carry the probe's entries
#define QUERY_BKUP_LOG_SEGMENTS 10.0025f  // sections above this carry the drawn runs
#define QUERY_PROBE_WORDS 24           // words of the probe settings the section carries


// The 28 creation attributes and the description (QUERY_TEXT bytes).
// Mode 0, -1: the defaults with an empty description; a line-tool distance
// default takes the line tool's ends into slots 9-14, a point-over-time
// default the cursor's position into slots 9-11.  Mode 0, a position: the
// query's own.  Mode 2: the defaults and the default description as they
// are.  After modes 0 and 2 a visible marker of size -99 is given the size
// the current view makes (the stored value stays -99).  Mode 1, -1: new
// defaults.  Mode 1, a position: the values and description are stored;
// when a value changed the query is computed again and a status other
// than 1 is returned at once; a new variable retitles the query and its
// lone plotters; then a redraw.  A hidden marker is stored with size -99.
// A null description leaves the stored one.  1, or -1 for a position that
// names no query.
int query_create_attribute(int position, float attributes[QUERY_CREATE_ATTRIBUTES],
                           char *description, int mode);
// The 12 display attributes of the curve.  Mode 1 on a query whose
// normalisation changes rescales the plotters that show it (no redraw).
// 1, or -1 for a position that names no query.
int query_display_attribute(int position, float attributes[QUERY_DISPLAY_ATTRIBUTES], int mode);

// The section "query_view": mode 0 save, 2 restore, 4 reset, 5 scenario
// save, 6 scenario read; 1 and 3 do nothing.  1, or -1 after a report on
// standard error prefixed "query_bkup:".  A read is checked whole before
// it replaces anything: a short, inconsistent or oversized section changes
// neither the list, the defaults nor the connection history.
int query_bkup(FILE *fp, int mode);
