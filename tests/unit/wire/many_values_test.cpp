// A reply of many small values, on a loopback socket and on a FIFO pair:
// sent held in memory and written in one piece, received read ahead in
// large reads, the values and their framing the same as value by value.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "harness.h"
#include "peer.h"

using qtest::Bytes;
using qtest::be32;
using qtest::make_link;
using qtest::operator+;

namespace {

// Bytes waiting unread on descriptor fd.
int bytes_unread(int fd) {
  int n = -1;
  return ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

// Waits until n bytes are unread on fd (a socket's may come in pieces).
bool wait_unread(int fd, int n) {
  for (int waited = 0; waited < qtest::patient_ms(5000); waited += 10) {
    if (bytes_unread(fd) >= n) return true;
    pollfd p{fd, POLLRDHUP, 0};
    poll(&p, 1, 10);
  }
  return bytes_unread(fd) >= n;
}

Bytes float_word(float f) {
  uint32_t u;
  memcpy(&u, &f, 4);
  return be32(u);
}

// A reply as the traces come: records of an id, a string, and a counted
// array of floats, closed by -1; then what the peer sends next unasked.
Bytes trace_like_records(int count, const Bytes &next) {
  Bytes b;
  for (int id = 0; id < count; id++) {
    b = b + be32((uint32_t)id) + be32(2) + Bytes{'p', (uint8_t)('a' + id % 26)} + be32(3);
    for (int k = 0; k < 3; k++) b = b + float_word((float)id + 0.25f * (float)k);
  }
  return b + be32((uint32_t)-1) + next;
}

// Receives the rest of trace_like_records(): record id's string and floats, then the
// records after it and the closing -1; false at the first that differs.
bool rest_of_trace_like_records(int ch, int id, int count) {
  for (;; id++) {
    char s[4] = {};
    int len = 0, n = 0;
    float v[3];
    if (ccrstr(ch, 1, s, sizeof s, &len) != 0 || len != 2 || s[0] != 'p' ||
        s[1] != 'a' + id % 26)
      return false;
    if (ccrfln(ch, 1, v, 3, &n) != 0 || n != 3) return false;
    for (int k = 0; k < 3; k++)
      if (v[k] != (float)id + 0.25f * (float)k) return false;
    int next = 0;
    if (ccrint(ch, 1, &next) != 0) return false;
    if (next == -1) return id + 1 == count;
    if (next != id + 1) return false;
  }
}

}  // namespace

TEST(ManyValues, ReadAheadTakesTheReplyInOneReadAndServesEveryValueInStep) {
  for (auto kind : {qtest::SOCKET, qtest::PIPE}) {
    SCOPED_TRACE(kind == qtest::SOCKET ? "socket" : "pipe");
    auto l = make_link(kind);
    ASSERT_GE(l->ch, 0);
    const int fd = ccpgfd(l->ch);
    // 1,000 records (20 KB) and, after the closing -1, the start of a
    // reply to a later request (two ints) the peer sent early.
    const Bytes reply = trace_like_records(1000, be32(41) + be32(42));
    ASSERT_TRUE(l->peer.send(reply));
    ASSERT_TRUE(wait_unread(fd, (int)reply.size()));
    {
      const Ccp_reads_ahead ahead(l->ch);
      int first = -1;
      ASSERT_EQ(ccrint(l->ch, 1, &first), 0);
      EXPECT_EQ(first, 0);
      // Read ahead: the link holds nothing more, every value is in memory.
      EXPECT_EQ(bytes_unread(fd), 0);
      EXPECT_TRUE(rest_of_trace_like_records(l->ch, 0, 1000));
    }
    // What was read ahead beyond the reply is received first, in order,
    // once reading ahead has ended, and a wait for input sees it.
    EXPECT_EQ(ccwait(l->ch, 0, -1), 1);
    int a = 0, b = 0;
    ASSERT_EQ(ccrint(l->ch, 1, &a), 0);
    ASSERT_EQ(ccrint(l->ch, 1, &b), 0);
    EXPECT_EQ(a, 41);
    EXPECT_EQ(b, 42);
    // Then the link again.
    ASSERT_TRUE(l->peer.send(be32(43)));
    int c = 0;
    ASSERT_EQ(ccrint(l->ch, 1, &c), 0);
    EXPECT_EQ(c, 43);
    ccend(l->ch);
  }
}

TEST(ManyValues, HeldSendsGoOutWholeAtTheReleaseOrBeforeAReceive) {
  for (auto kind : {qtest::SOCKET, qtest::PIPE}) {
    SCOPED_TRACE(kind == qtest::SOCKET ? "socket" : "pipe");
    auto l = make_link(kind);
    ASSERT_GE(l->ch, 0);
    const float xyz[6] = {1, 2, 3, 4, 5, 6};
    Bytes want;
    {
      Ccp_held_sends held(l->ch);
      for (int id = 0; id < 100; id++) {
        ASSERT_EQ(ccsint(l->ch, id), 0);
        ASSERT_EQ(ccsfl2_s3(l->ch, xyz, 2, 3), 0);
        want = want + be32((uint32_t)id) + be32(2) + be32(3);
        for (float f : xyz) want = want + float_word(f);
      }
      ASSERT_EQ(ccsint(l->ch, -1), 0);
      want = want + be32((uint32_t)-1);
      // Nothing is on the link before the release.
      EXPECT_EQ(bytes_unread(l->peer.read_fd()), 0);
      EXPECT_EQ(held.release(), 0);
    }
    EXPECT_EQ(l->peer.recv(want.size()), want);
    // A receive on the channel writes what is held first: the request goes
    // out before its reply is read.
    ASSERT_TRUE(l->peer.send(be32(7)));
    {
      const Ccp_held_sends held(l->ch);
      ASSERT_EQ(ccsstr(l->ch, "ask", 3), 0);
      EXPECT_EQ(bytes_unread(l->peer.read_fd()), 0);
      int answer = 0;
      ASSERT_EQ(ccrint(l->ch, 1, &answer), 0);
      EXPECT_EQ(answer, 7);
      EXPECT_EQ(l->peer.recv(7), be32(3) + Bytes({'a', 's', 'k'}));
    }
    ccend(l->ch);
  }
}
