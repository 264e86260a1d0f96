// Receives that keep what fits: the head of an over-long string or int
// array is kept, the rest is drained, and the next value arrives intact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ccp.h"
#include "peer.h"

using qtest::Bytes;
using qtest::be32;
using qtest::operator+;

namespace {

// Sends values longer than the receiver's buffer over a fresh KeepLink and checks that the
// ccr*_keep calls still return 0, report the length that was sent rather than the part kept, and
// leave the channel at the marker int behind the value. ints_of builds an int array as it travels:
// the count, then the elements.
Bytes ints_of(const std::vector<int> &v) {
  Bytes b = be32((uint32_t)v.size());
  for (int x : v) b = b + be32((uint32_t)x);
  return b;
}

// The destructor's body runs before the members are destroyed, so the channel is closed while the
// peer still exists. A failed link leaves ch negative and nothing to close.
struct KeepLink {
  qtest::Peer peer;
  int ch = -1;
  KeepLink() { ch = qtest::ccp_socket_link(&peer, qtest::handshake_bytes()); }
  ~KeepLink() {
    if (ch >= 0) ccend(ch);
  }
};

}  // namespace

TEST(KeepReceive, StringsKeepTheirHeadAndTheChannelStaysInStep) {
  struct {
    std::string sent;
    int capacity;
    std::string kept;
  } cases[] = {{"short", 8, "short"}, {"exactly8", 8, "exactly8"}, {"much too long", 4, "much"},
               {"", 4, ""},           {"gone", 0, ""}};
  KeepLink l;
  ASSERT_GE(l.ch, 0);
  for (auto &c : cases) {
    SCOPED_TRACE(c.sent);
    l.peer.send_str(c.sent);
    l.peer.send_int(77);
    char buf[16] = {};
    int length = -1, next = 0;
    ASSERT_EQ(ccrstr_keep(l.ch, 1, buf, c.capacity, &length), 0);
    EXPECT_EQ(length, (int)c.sent.size());
    // The length can exceed the buffer's share: for "much too long" it is 13 with capacity 4, so
    // the smaller of the two bounds the comparison.
    EXPECT_EQ(std::string(buf, std::min(length, c.capacity)), c.kept);
    ASSERT_EQ(ccrint(l.ch, 1, &next), 0);
    EXPECT_EQ(next, 77);
  }
}

TEST(KeepReceive, IntArraysKeepTheirHeadAndTheChannelStaysInStep) {
  KeepLink l;
  ASSERT_GE(l.ch, 0);
  std::vector<int> sent(3000);
  for (int k = 0; k < 3000; k++) sent[k] = k * 3;
  l.peer.send(ints_of(sent) + be32(99));
  int values[2000], n = -1, next = 0;
  ASSERT_EQ(ccrinn_keep(l.ch, 1, values, 2000, &n), 0);
  EXPECT_EQ(n, 3000);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[1999], 1999 * 3);
  ASSERT_EQ(ccrint(l.ch, 1, &next), 0);
  EXPECT_EQ(next, 99);
}

// A negative count is an error with result -1, unlike an over-long value, which these calls
// accept.
TEST(KeepReceive, NegativeCountsFail) {
  KeepLink l;
  ASSERT_GE(l.ch, 0);
  l.peer.send(be32((uint32_t)-5) + be32((uint32_t)-1));
  char buf[4];
  int values[4], n = 0;
  EXPECT_EQ(ccrstr_keep(l.ch, 1, buf, 4, &n), -1);
  EXPECT_EQ(ccrinn_keep(l.ch, 1, values, 4, &n), -1);
}
