// Typed primitives against a scripted peer, on a loopback socket and on a
// FIFO pair: exact framing, bounded receives that keep the channel in step,
// poll mode, broken peers, the module's own requests, byte totals and trace.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/ccp.h"
#include "harness.h"
#include "peer.h"

using qtest::Bytes;
using qtest::be32;
using qtest::operator+;

// Checks the exact bytes of each kind of value by joining a module channel to a scripted peer with
// make_link. A test sends with a ccs call and compares what the peer receives, or lets the peer
// send framed bytes and reads them with a ccr call; fbytes, text and be32 build those bytes. Where
// a receive could leave bytes behind, the peer adds the marker 77 and expect_in_step reads it.
// Some tests touch state shared by the whole process, such as the SIGPIPE action, the byte totals
// and Trace_level, so they set it back to a known value or compare with a starting one.
static Bytes fbytes(float f) {
  uint32_t u;
  memcpy(&u, &f, 4);
  return be32(u);
}

// Copies by range, so NUL bytes inside the string are kept; the request tests rely on this for
// names sent with their terminator.
static Bytes text(const std::string &s) { return Bytes(s.begin(), s.end()); }

using Kind = qtest::LinkKind;
using qtest::make_link;
using qtest::PIPE;
using qtest::SOCKET;

// Reads the marker int the peer put after a value: the channel is in step.
static void expect_in_step(int ch, const char *what) {
  int v = 0;
  EXPECT_EQ(ccrint(ch, 1, &v), 0) << what;
  EXPECT_EQ(v, 77) << what;
}

TEST(Primitives, ScalarAndStringFraming) {
  auto l = make_link(SOCKET);
  ASSERT_GE(l->ch, 0);
  ASSERT_EQ(ccsint(l->ch, -2), 0);
  // A length of 0 makes ccsstr measure the string itself: "isosurf" goes out with count 7, and the
  // empty string as a bare count of 0.
  ASSERT_EQ(ccsstr(l->ch, "isosurf", 0), 0);
  ASSERT_EQ(ccsstr(l->ch, "", 0), 0);
  ASSERT_EQ(ccsstr(l->ch, "ab", 3), 0);  // with its NUL
  Bytes want = Bytes{0xFF, 0xFF, 0xFF, 0xFE} + be32(7) + text("isosurf") + be32(0) + be32(3) +
               Bytes{'a', 'b', 0};
  EXPECT_EQ(l->peer.recv(want.size()), want);
  l->peer.send(be32(3) + text("abc") + be32(0));
  char buf[8];
  memset(buf, '#', sizeof buf);
  int len = -1;
  ASSERT_EQ(ccrstr(l->ch, 1, buf, sizeof buf, &len), 0);
  EXPECT_EQ(len, 3);
  EXPECT_EQ(std::string(buf, 4), "abc#");  // no terminator added
  ASSERT_EQ(ccrstr(l->ch, 1, buf, sizeof buf, &len), 0);
  EXPECT_EQ(len, 0);
  ccend(l->ch);
}

TEST(Primitives, VectorFramingDiffersBetweenSocketAndPipe) {
  const float xyz[6] = {1, 2, 3, 4, 5, 6};  // points (1,2,3) and (4,5,6)
  // The socket form carries the shape 3, 2 and then all x, all y and all z values (1 4 2 5 3 6),
  // 32 bytes in all. The pipe form carries the count 2 and then the points one after the other, 28
  // bytes.
  struct {
    Kind kind;
    Bytes wire;
  } cases[] = {
      {SOCKET, be32(3) + be32(2) + fbytes(1) + fbytes(4) + fbytes(2) + fbytes(5) + fbytes(3) +
                   fbytes(6)},
      {PIPE, be32(2) + fbytes(1) + fbytes(2) + fbytes(3) + fbytes(4) + fbytes(5) + fbytes(6)},
  };
  for (const auto &c : cases) {
    auto l = make_link(c.kind);
    ASSERT_GE(l->ch, 0);
    ASSERT_EQ(ccsnvec(l->ch, xyz, 2), 0);
    EXPECT_EQ(l->peer.recv(c.wire.size()), c.wire) << c.kind;
    // The same bytes go back, so the receive must undo the layout of its kind to give the points
    // in their original order.
    l->peer.send(c.wire);
    float got[6] = {};
    int n = -1;
    ASSERT_EQ(ccrnvec(l->ch, 1, got, 2, &n), 0) << c.kind;
    EXPECT_EQ(n, 2);
    for (int i = 0; i < 6; i++) EXPECT_EQ(got[i], xyz[i]) << c.kind << " value " << i;
    ccend(l->ch);
  }
}

TEST(Primitives, TwoDimensionalArrays) {
  auto l = make_link(SOCKET);
  ASSERT_GE(l->ch, 0);
  float r0[2] = {1, 2}, r1[2] = {3, 4};
  float *rows[2] = {r0, r1};
  ASSERT_EQ(ccsfl2(l->ch, rows, 2, 2), 0);
  const float pts[6] = {1, 2, 9, 3, 4, 9};  // two rows of two, 3 floats apart
  // The row-pointer call and this one must produce the same bytes, rows, columns and four floats;
  // the 9 that ends each row of pts is skipped.
  ASSERT_EQ(ccsfl2_s3(l->ch, pts, 2, 2), 0);
  Bytes body = be32(2) + be32(2) + fbytes(1) + fbytes(2) + fbytes(3) + fbytes(4);
  EXPECT_EQ(l->peer.recv(2 * body.size()), body + body);
  l->peer.send(body + body);
  float a0[2], a1[2];
  float *in[2] = {a0, a1};
  ASSERT_EQ(ccrfl2(l->ch, 1, in, 2, 2), 0);
  EXPECT_EQ(a1[0], 3);
  EXPECT_EQ(a1[1], 4);
  float flat[6] = {0, 0, -1, 0, 0, -1};
  ASSERT_EQ(ccrfl2_s3(l->ch, 1, flat, 2, 2), 0);
  EXPECT_EQ(flat[3], 3);
  EXPECT_EQ(flat[4], 4);
  EXPECT_EQ(flat[5], -1);  // the third slot of a row is left alone
  ccend(l->ch);
}

// Arrays larger than any link buffer cross whole in both directions, on
// both kinds: big-endian words on the wire, raw float bits or portable
// codes as the handshake decided, a column read landing 3 floats apart.
TEST(Primitives, LargeArraysCrossWholeInBothDirections) {
  const int n = 700000;  // 2.8 MB: several pipe or socket buffers
  std::vector<int> ints(n);
  std::vector<float> fl(n);
  for (int i = 0; i < n; i++) {
    // The largest product, 699999 * 3001 = 2100696999, still fits an int; a larger n or factor
    // could overflow before the subtraction.
    ints[i] = i * 3001 - 1000000000;
    fl[i] = (float)(i % 1000) * 0.25f - 100.0f;
  }
  for (Kind kind : {SOCKET, PIPE}) {
    for (int raw : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " raw floats " << raw);
      auto l = make_link(kind);
      ASSERT_GE(l->ch, 0);
      // The flag is set by hand after the link is made and before any value crosses, so both float
      // forms run without a second kind of handshake.
      Sockt_tbl[l->ch].floats_raw = raw;
      auto word = [&](float f) {
        uint32_t u;
        memcpy(&u, &f, 4);
        return raw ? u : (uint32_t)ccfltcode(f);
      };
      Bytes iw = be32(n), fw = be32(n);
      for (int i = 0; i < n; i++) {
        Bytes a = be32((uint32_t)ints[i]), b = be32(word(fl[i]));
        iw.insert(iw.end(), a.begin(), a.end());
        fw.insert(fw.end(), b.begin(), b.end());
      }
      Bytes got_i, got_f;
      // The peer must read while the module sends: the data exceeds what the link can buffer, so a
      // send with nobody reading would wait without end. The results are compared after the join,
      // since the thread fills them.
      std::thread reader([&] {
        got_i = l->peer.recv(iw.size());
        got_f = l->peer.recv(fw.size());
      });
      EXPECT_EQ(ccsinn(l->ch, ints.data(), n), 0);
      EXPECT_EQ(ccsfln(l->ch, fl.data(), n), 0);
      reader.join();
      EXPECT_TRUE(got_i == iw);
      EXPECT_TRUE(got_f == fw);

      // The float array goes out twice, once for ccrfln and once for the column read, with the
      // marker behind it.
      std::thread writer([&] { l->peer.send(iw + fw + fw + be32(77)); });
      std::vector<int> in_i(n, -1);
      std::vector<float> in_f(n, -1), column(3 * (size_t)n, -1);
      int k = 0;
      EXPECT_EQ(ccrinn(l->ch, 1, in_i.data(), n, &k), 0);
      EXPECT_EQ(k, n);
      EXPECT_EQ(ccrfln(l->ch, 1, in_f.data(), n, &k), 0);
      // Starting at element 1 fills indices 1, 4, 7 and so on; the neighbours on both sides must
      // keep their initial -1.
      EXPECT_EQ(ccrfln_s3(l->ch, 1, &column[1], n, &k), 0);
      EXPECT_EQ(k, n);
      expect_in_step(l->ch, "after the large arrays");
      writer.join();
      EXPECT_TRUE(in_i == ints);
      // Mismatches are counted and checked once, so a broken transfer gives one failure instead of
      // up to 700000.
      int off = 0;
      for (int i = 0; i < n; i++) {
        // Portable codes do not give back every float exactly, so the expected value has gone
        // through the same coding and decoding.
        float want = raw ? fl[i] : cccodeflt(ccfltcode(fl[i]));
        off += in_f[i] != want || column[3 * (size_t)i + 1] != want || column[3 * (size_t)i] != -1 ||
               column[3 * (size_t)i + 2] != -1;
      }
      EXPECT_EQ(off, 0) << "values received wrong or out of their column";
      ccend(l->ch);
    }
  }
}

TEST(Primitives, EmptyArraysOnBothKinds) {
  for (Kind kind : {SOCKET, PIPE}) {
    auto l = make_link(kind);
    ASSERT_GE(l->ch, 0);
    // An empty vector array still carries its leading 3 on a socket, while on a pipe it is just
    // the count 0.
    Bytes vec0 = kind == SOCKET ? be32(3) + be32(0) : be32(0);
    l->peer.send(be32(0) + be32(0) + be32(0) + vec0 + be32(77));
    // The fives show that an empty receive leaves the caller's arrays untouched, and n = -1 shows
    // that the count is really written.
    int ints[1] = {5}, n = -1;
    float fl[3] = {5, 5, 5};
    EXPECT_EQ(ccrinn(l->ch, 1, ints, 1, &n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ccrfln(l->ch, 1, fl, 1, &n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ccrnscl(l->ch, 1, fl, 1, &n), 0);
    EXPECT_EQ(ccrnvec(l->ch, 1, fl, 1, &n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ints[0], 5);
    EXPECT_EQ(fl[0], 5);
    expect_in_step(l->ch, "after empty arrays");
    ccend(l->ch);
  }
}

TEST(Primitives, OverLongValuesAreDrainedAndFail) {
  // Each wire value exceeds what its receive can take, such as five characters for a buffer of
  // four or three rows where two are expected. In the "2-D s3 shape" case the shape agrees with
  // the sender, 1 by 4, but four columns cannot fit rows that lie 3 floats apart, so it is refused
  // as well.
  struct Case {
    const char *name;
    Bytes wire;
    std::function<int(int)> receive;
  } cases[] = {
      {"string", be32(5) + text("hello"),
       [](int ch) { char b[4]; int n; return ccrstr(ch, 1, b, 4, &n); }},
      {"ints", be32(3) + be32(1) + be32(2) + be32(3),
       [](int ch) { int b[2]; int n; return ccrinn(ch, 1, b, 2, &n); }},
      {"floats", be32(2) + fbytes(1) + fbytes(2),
       [](int ch) { float b[1]; int n; return ccrfln(ch, 1, b, 1, &n); }},
      {"float column", be32(2) + fbytes(1) + fbytes(2),
       [](int ch) { float b[3]; int n; return ccrfln_s3(ch, 1, b, 1, &n); }},
      {"scalars", be32(2) + fbytes(1) + fbytes(2),
       [](int ch) { float b[1]; int n; return ccrnscl(ch, 1, b, 1, &n); }},
      {"vectors", be32(3) + be32(2) + Bytes(24, 0),
       [](int ch) { float b[3]; int n; return ccrnvec(ch, 1, b, 1, &n); }},
      {"2-D shape", be32(3) + be32(2) + Bytes(24, 0),
       [](int ch) { float a[2], b[2]; float *r[2] = {a, b}; return ccrfl2(ch, 1, r, 2, 2); }},
      {"2-D s3 shape", be32(1) + be32(4) + Bytes(16, 0),
       [](int ch) { float b[3]; return ccrfl2_s3(ch, 1, b, 1, 4); }},
  };
  // One channel serves all the cases, so bytes left unread by one would also upset the next.
  auto l = make_link(SOCKET);
  ASSERT_GE(l->ch, 0);
  for (const auto &c : cases) {
    l->peer.send(c.wire + be32(77));
    testing::internal::CaptureStderr();
    int rc = c.receive(l->ch);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, -1) << c.name;
    EXPECT_FALSE(err.empty()) << c.name;
    expect_in_step(l->ch, c.name);
  }
  l->peer.send(be32(3) + be32(2) + Bytes(24, 0));
  testing::internal::CaptureStderr();
  float a[2], b[2];
  float *r[2] = {a, b};
  ccrfl2(l->ch, 1, r, 2, 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ccrfl2: Expected Rows and/or Columns doesn't match sender.\n");
  ccend(l->ch);
}

TEST(Primitives, PollModeNeverLeavesHalfAnInt) {
  auto l = make_link(SOCKET);
  ASSERT_GE(l->ch, 0);
  int v = 0;
  EXPECT_EQ(ccrint(l->ch, 0, &v), 1);  // nothing waiting
  // Poll mode may report 1 while nothing has arrived, but once part of an int is there the call
  // must wait for the rest. The two halves, 00 00 and 01 02, come 200 ms apart and must give
  // 0x0102 in a single call.
  l->peer.send(Bytes{0x00, 0x00});
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    l->peer.send(Bytes{0x01, 0x02});
  });
  EXPECT_EQ(ccrint(l->ch, 0, &v), 0);
  late.join();
  EXPECT_EQ(v, 0x0102);
  ccend(l->ch);

  auto p = make_link(PIPE);  // on pipes poll mode waits
  ASSERT_GE(p->ch, 0);
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    p->peer.send(be32(9));
  });
  EXPECT_EQ(ccrint(p->ch, 0, &v), 0);
  later.join();
  EXPECT_EQ(v, 9);
  ccend(p->ch);
}

TEST(Primitives, NegativeChannelSendsValuesOnly) {
  auto l = make_link(SOCKET);
  ASSERT_GE(l->ch, 0);
  if (l->ch == 0) l = make_link(SOCKET);  // -0 cannot say "values only"
  const int ints[2] = {1, 2};
  const float fl[1] = {0.5f};
  // A negated index leaves out the counts: two ints and one float make exactly 12 bytes.
  ASSERT_EQ(ccsinn(-l->ch, ints, 2), 0);
  ASSERT_EQ(ccsfln(-l->ch, fl, 1), 0);
  EXPECT_EQ(l->peer.recv(12), be32(1) + be32(2) + fbytes(0.5f));
  ccend(l->ch);
}

TEST(Primitives, WriteToAGonePeerMarksTheChannelBroken) {
  for (Kind kind : {SOCKET, PIPE}) {
    // A socket write must not raise SIGPIPE even where it is not ignored;
    // for pipes ignoring it is the program's policy.
    signal(SIGPIPE, kind == SOCKET ? SIG_DFL : SIG_IGN);
    auto l = make_link(kind);
    ASSERT_GE(l->ch, 0);
    l->peer.close_all();
    testing::internal::CaptureStderr();
    // A write to a closed pipe fails at once; the first write to a closed
    // socket may still go out, and the peer's reset that answers it (an
    // error or hang-up on the descriptor, waited for) fails the next.
    int rc = ccsint(l->ch, 0);
    if (rc == 0) {
      // No events are requested because poll reports errors and hang-ups regardless, and those are
      // what the wait is for.
      pollfd gone{ccpgfd(l->ch), 0, 0};
      poll(&gone, 1, qtest::patient_ms(10000));
      rc = ccsint(l->ch, 1);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, -1) << kind;
    EXPECT_EQ(Sockt_tbl[l->ch].broken, 1) << kind;
    EXPECT_NE(err.find("SendData: Broken pipe"), std::string::npos) << err;
    // Once marked broken, the channel refuses further sends.
    EXPECT_EQ(ccsint(l->ch, 1), -1);
    ccend(l->ch);
  }
  signal(SIGPIPE, SIG_IGN);
}

TEST(Primitives, ReadFromAGonePeer) {
  auto l = make_link(PIPE);
  ASSERT_GE(l->ch, 0);
  // Two of an int's four bytes followed by the end of the stream must count as a broken
  // connection, not as a value.
  l->peer.send(Bytes{0, 0});
  l->peer.close_all();
  int v;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ccrint(l->ch, 1, &v), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ccp: Connection broken.\n");
  ccend(l->ch);
}

TEST(ModuleRequests, AskingSide) {
  auto l = make_link(SOCKET);
  ASSERT_GE(l->ch, 0);
  char buf[64];
  // The reply is queued before the request is made, so one thread can play both sides: ccrhst
  // sends its request and finds the answer waiting. The count of 6 includes the NUL after "hostx".
  l->peer.send(be32(6) + text(std::string("hostx", 6)));
  ASSERT_EQ(ccrhst(l->ch, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "hostx");
  // The request is an ordinary counted string with its NUL: 4 bytes of count and 13 of text make
  // 17.
  EXPECT_EQ(l->peer.recv(17), be32(13) + text(std::string("ccp_get_host", 13)));

  // A reply longer than the buffer is dropped, the channel stays in step.
  l->peer.send(be32(200) + Bytes(200, 'a') + be32(77));
  testing::internal::CaptureStderr();
  EXPECT_EQ(ccrcwd(l->ch, buf, sizeof buf), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(l->peer.recv(16), be32(12) + text(std::string("ccp_get_cwd", 12)));
  expect_in_step(l->ch, "after a long reply");

  l->peer.send(be32(1) + Bytes{0});  // an empty reply
  EXPECT_EQ(ccrhst(l->ch, buf, sizeof buf), -1);
  // Takes the second host request off the link, so that the next comparison begins at the
  // ccp_set_cwd request.
  l->peer.recv(17);

  // The peer answers with an int, 1 for success and 0 for failure, which ccssetcwd turns into 0
  // and -1. The request is two counted strings: 4 + 12 + 4 + 5 = 25 bytes.
  for (int answer : {1, 0}) {
    l->peer.send(be32(answer));
    EXPECT_EQ(ccssetcwd(l->ch, "/tmp"), answer ? 0 : -1);
    EXPECT_EQ(l->peer.recv(25), be32(12) + text(std::string("ccp_set_cwd", 12)) + be32(5) +
                                    text(std::string("/tmp", 5)));
  }
  ccend(l->ch);
}

TEST(ModuleRequests, ExitFromASignalHandlerPath) {
  for (Kind kind : {SOCKET, PIPE}) {
    auto l = make_link(kind);
    ASSERT_GE(l->ch, 0);
    ASSERT_EQ(ccp_send_exit_sigsafe(l->ch), 0);
    // Here the text goes without a NUL, so the count is 4 and the message 8 bytes long.
    EXPECT_EQ(l->peer.recv(8), be32(4) + text("Exit"));
    ccend(l->ch);
    EXPECT_EQ(ccp_send_exit_sigsafe(l->ch), -1);  // closed
  }
}

TEST(ByteTotals, CountValuesButNotTheHandshake) {
  // The totals run on through the whole process, so the test compares with their values at its
  // start. The int adds 4 sent bytes and the string 4 + 3, giving 11; the int received adds 4.
  int s0 = ccsbyt(), r0 = ccrbyt();
  auto l = make_link(SOCKET);
  ASSERT_GE(l->ch, 0);
  EXPECT_EQ(ccsbyt(), s0);
  EXPECT_EQ(ccrbyt(), r0);
  ccsint(l->ch, 1);
  ccsstr(l->ch, "abc", 0);
  l->peer.send(be32(5));
  int v;
  ccrint(l->ch, 1, &v);
  EXPECT_EQ(ccsbyt(), s0 + 11);
  EXPECT_EQ(ccrbyt(), r0 + 4);
  ccend(l->ch);
}

TEST(Trace, LevelTwoDumpsTheBytes) {
  auto l = make_link(SOCKET);
  ASSERT_GE(l->ch, 0);
  int saved = Trace_level;
  Trace_level = 2;
  testing::internal::CaptureStderr();
  ccsint(l->ch, 0x2a);
  // At level 1 the bytes are not dumped: the exact comparison below has room for the first send
  // alone.
  Trace_level = 1;
  ccsint(l->ch, 0x2b);
  std::string err = testing::internal::GetCapturedStderr();
  Trace_level = saved;
  EXPECT_EQ(err, "[trace ccp " + std::to_string(getpid()) + "] ch " + std::to_string(l->ch) +
                     " sent 4 bytes:\n  00 00 00 2a\n");
  ccend(l->ch);
}
