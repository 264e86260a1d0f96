// Element values mapped onto a representation's elements: one gather over
// the representation, in parallel over its elements.
#include "compute/values.h"

int ds_rep_element_values(const float *in, int count, const int *from, int n, float undefined,
                          int threads, float *out) {
  int missing = 0;
  // Each element is written by one thread; the count of undefined ones is
  // an int sum, the same in any order.
#pragma omp parallel for num_threads(threads > 0 ? threads : 1) schedule(static) \
    reduction(+ : missing) if (n > 65536)
  for (int e = 0; e < n; e++) {
    int k = from[e];
    if (k >= 0 && k < count) {
      out[e] = in[k];
    } else {
      out[e] = undefined;
      missing++;
    }
  }
  return missing;
}
