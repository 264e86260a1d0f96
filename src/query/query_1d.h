// The distance query along a part made of line elements: the client links
// the part's bars into chains through their shared nodes, walks each chain
// from its end with the smallest measure, and plots the variable at every
// node against the distance travelled in x, y, z or along the line.  The
// same computation follows an interactive clip, reading the clip surface
// the server has just sent (derived/realtime_buffers.h) instead of the
// part's stored geometry.  create_a_query (query_create.h) calls it for
// distance queries with constraint 0.
#pragma once

#include "query/query.h"

#define QUERY_1D_MAX_SEGMENTS 1000  // no chain is started once this many segments exist

// The query of the 1-D part numbered by slot 1 of attributes, of the
// variable at row var_row of Variables.  position -1 makes a new query
// (description null or "" for the default one), else the query there is
// computed again.  follow_size 0 reads the part record; 2, 3 or 4 read the
// realtime clip surface of that many node ids per element.  1, or the
// status codes of query_create.h: -1 the part cannot be queried, -2 it
// holds no values of the variable, -3 an element has more than two nodes,
// -4 the lines branch or there are none.  Every failure is found before a
// record is made or a curve changed.
int query_1d_part(float attributes[QUERY_CREATE_ATTRIBUTES], int var_row, int position,
                  const char *description, int follow_size);
