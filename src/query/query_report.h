// Query curves out of the program and back: the curve file (xy data, one
// item per line) written and read by query_report_raw, and the formatted
// report of query_report, written to the message window and/or a file.
// Queries are addressed by their position in the query list (0 = head).
//
// Curve file:
//   "%d"  number of curves, 1..1000
//   per curve: the description, the x label, the y label (one line each);
//   "%d"  number of segments, 1..1000
//   per segment: "%d" its number of points, then "%g %g" per point (a
//   value "%g" would round gets the digits that read back as itself).
#pragma once

#define QUERY_FILE_MAX_CURVES 1000    // curves of one curve file
#define QUERY_FILE_MAX_SEGMENTS 1000  // segments of one curve in a file

// Mode 0 writes the count curves at positions to file (a file that could not
// be read back, more than 1000 curves or segments, or a curve without
// points, is not written); mode 1 reads the file and appends its curves as
// new queries of type 2 (count and positions ignored); any other mode does
// nothing.  The name's leading "~" or "~user" is expanded.  Files are
// written whole or not at all, and a file is read whole and checked before
// any query is made: on failure nothing changes.  1, or -1.
int query_report_raw(int count, const int *positions, const char *file, int mode);
// The report of the count queries at positions: mode 0 to the message
// window, 1 to file, 2 to both.  1, or -1 when the file could not be
// written (the window part is complete all the same).
int query_report(int count, const int *positions, int mode, const char *file);
