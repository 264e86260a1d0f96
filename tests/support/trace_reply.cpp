// The trace reply read for the request tests (see trace_reply.h).
#include "trace_reply.h"

#include <gtest/gtest.h>

#include "base/ccp.h"
#include "data_server.h"

namespace qtest {

// Reads in wire order: the two counts, their id lists, then records until an id of -1. The EXPECT
// checks record a failure without leaving the function.
Trace_reply recv_trace_reply(int ch) {
  Trace_reply r;
  int s = -1, v = -1;
  EXPECT_EQ(ccrint(ch, 1, &s), 0);
  EXPECT_EQ(ccrint(ch, 1, &v), 0);
  if (s > 0) r.scalars = recv_ints(ch, s);
  if (v > 0) r.vectors = recv_ints(ch, v);
  // The bound ends the loop even if the ending -1 never comes.
  for (int guard = 0; guard < 100000; guard++) {
    Trace_record rec;
    if (ccrint(ch, 1, &rec.id) != 0 || rec.id == -1) break;
    int word = 0;
    EXPECT_EQ(ccrint(ch, 1, &word), 0);
    // One word serves as status or point count: 0 or -2 is kept as the status with n left 0, while
    // 5 announces five points, so xyz and orient take 15 floats each.
    if (word <= 0) {
      rec.status = word;
    } else {
      rec.n = word;
      rec.xyz.resize(3 * (size_t)word);
      rec.orient.resize(3 * (size_t)word);
      EXPECT_EQ(ccrfl2_s3(ch, 1, rec.xyz.data(), word, 3), 0);
      rec.times = recv_floats(ch, word);
      EXPECT_EQ(ccrfl2_s3(ch, 1, rec.orient.data(), word, 3), 0);
      // Values follow in announced order, so rec.scalars[k] belongs to the id r.scalars[k].
      for (int k = 0; k < s; k++) {
        std::vector<float> vals(word);
        int got = 0;
        EXPECT_EQ(ccrnscl(ch, 1, vals.data(), word, &got), 0);
        EXPECT_EQ(got, word);
        rec.scalars.push_back(vals);
      }
      for (int k = 0; k < v; k++) {
        std::vector<float> vals(3 * (size_t)word);
        int got = 0;
        EXPECT_EQ(ccrnvec(ch, 1, vals.data(), word, &got), 0);
        EXPECT_EQ(got, word);
        rec.vectors.push_back(vals);
      }
    }
    r.records.push_back(rec);
  }
  return r;
}

}  // namespace qtest
