// Turning creation attributes into a curve: create_a_query makes a new
// query (position -1) or computes an existing one again, choosing the
// computation by the query's type and constraint, and returns a status.
// The distance along the line tool is computed here, by the case server of
// the query's first part; queries over time by query_over_time.h.
#pragma once

#include "query/query.h"

// Status codes of create_a_query (1 = success).
enum Query_status_code {
  QUERY_OK = 1,
  QUERY_ERR_NOT_QUERYABLE = -1,  // part not loaded, of a kind that cannot be queried, no variable
  QUERY_ERR_NO_VARIABLE = -2,    // the part holds no values of the variable
  QUERY_ERR_NOT_1D = -3,         // an element of the 1-D part has more than two nodes
  QUERY_ERR_BRANCHED = -4,       // the 1-D part is not one line
  QUERY_ERR_LINE_TOOL = -5,      // the server could not complete the line-tool query
  QUERY_ERR_NODE = -6,           // a node query over time failed
  QUERY_ERR_POINT = -7,          // a point query over time failed
  QUERY_ERR_1D_PARENT = -8,      // the line lies on a 1-D parent
  QUERY_ERR_NO_PARTS = -9,       // a line-tool or over-time query without parts
  QUERY_ERR_NO_SURFACE = -10     // a surface line picked on fewer than two surface points
};

#define QUERY_MAX_SAMPLES 1000000  // samples of one line-tool query

// The message the query panel and the command show for a status; null for
// 1 and for codes not listed.
const char *query_status_message(int status);

// parts: count part numbers (groups allowed); attributes: the 28 creation
// attributes (for a computation again, the query's own; slots 6 and 23 may
// be changed); position -1 makes a new query, else the query there is
// computed again; description: copied, never changed (null or "" for the
// default); follow_size: 0, or the nodes per element of the interactive
// clip surface the query follows.  A status code.
int create_a_query(int count, const int *parts, float attributes[QUERY_CREATE_ATTRIBUTES],
                   int position, const char *description, int follow_size);
// create_a_query without following a clip.
int create_query(int count, const int *parts, float attributes[QUERY_CREATE_ATTRIBUTES],
                 int position, const char *description);
