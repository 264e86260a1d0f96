// Values of a part's variables as one of its representations shows them:
// element values mapped onto the representation's elements, so that the
// values sent for a representation agree with its elements in count and
// order.
#pragma once

#include "model/model.h"

// For each of the n elements of a representation whose origins (as
// ds_rep_origins gives them) are from, the value of its element among the
// count element values in: out[e] = in[from[e]]; undefined where from[e]
// is -1 or not below count. Runs on threads threads (1 or more). The
// number of elements given the undefined value.
int ds_rep_element_values(const float *in, int count, const int *from, int n, float undefined,
                          int threads, float *out);
