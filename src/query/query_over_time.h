// Queries over time: the value of one variable at a node, an IJK position,
// a point or an element at a series of sample times, or its lowest or
// highest value over the query's parts at each of them, asked of the case
// server and kept as the curve of a query (time or frequency on x).
// create_a_query (query_create.h) calls these for queries of type 1.
#pragma once

#include "query/query.h"

#define QUERY_MAX_TIME_SAMPLES 100000  // sample times one request may send

// The sample count a query over time uses: slot 2 rounded, or, when that is
// not positive, the number of steps in the solution-time range (at least 1).
int query_time_sample_count(const float attributes[QUERY_CREATE_ATTRIBUTES]);
// The n sample times of a query over time, spread evenly in step numbers of
// the variable's time set in the current case from the begin to the end time
// (slots 3 and 4).
void query_time_samples(int var_row, const float attributes[QUERY_CREATE_ATTRIBUTES], int n,
                        float *times);

// A node, IJK, point or element query (slot 6: 3, 4, 5, 6) of the variable
// at row var_row of Variables over count expanded parts.  position -1 makes
// a new query (description null or "" for the default one), else the query
// there is filled again from its own part list.  var_type is not used.
// 1, or -6 (node, IJK) / -7 (point, element) when the server could not
// complete it; nothing is created or changed then.
int query_location_over_time(int count, const int *parts, float attributes[QUERY_CREATE_ATTRIBUTES],
                             int var_row, int var_type, int position, const char *description);
// A minimum or maximum query (slot 6: 7, 8) with the same arguments.  1, or
// -1 when the server refuses the parts or the variable is not on the case.
int query_variable(int count, const int *parts, float attributes[QUERY_CREATE_ATTRIBUTES],
                   int var_row, int var_type, int position, const char *description);
