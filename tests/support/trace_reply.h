// The trace reply of the stand-in server ("traces", "create_sand_traces")
// read whole, as the client reads it, for the request tests.
#pragma once

#include <vector>

namespace qtest {

// One record of a trace reply: a piece (n > 0) or a status (n = 0).
struct Trace_record {
  int id = -1, status = 1, n = 0;
  std::vector<float> xyz, times, orient;               // n x 3 row by row, n, n x 3
  std::vector<std::vector<float>> scalars, vectors;    // per announced variable: n, n x 3 row by row
};
struct Trace_reply {
  std::vector<int> scalars, vectors;  // announced server variable ids
  std::vector<Trace_record> records;  // up to the ending -1
};

// Reads the reply from its scalar and vector counts to its ending -1; a
// failed or malformed read fails the test.
Trace_reply recv_trace_reply(int ch);

}  // namespace qtest
