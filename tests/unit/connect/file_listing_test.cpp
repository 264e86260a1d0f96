// The remote file listing against a scripted server, the line reader of the
// configuration files and the host name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/cases.h"
#include "base/ccp.h"
#include "client/conect.h"
#include "client/file_select_comm.h"
#include "harness.h"
#include "peer.h"

namespace {

using qtest::Bytes;
using qtest::Peer;
using qtest::operator+;

// Holds one listing's outcome as copies, so the C arrays can be freed before a test compares
// anything. The path and names are filled only when rc is 1; on failure they stay empty and err
// holds the message.
struct Listing {
  int rc = 0;
  std::string path;
  std::vector<std::string> dirs, files;
  // Kept apart because an empty vector cannot tell a null array from an allocated one without
  // names.
  bool dirs_null = false;
  std::string err;
};

// A listing reply: path (or -1), then each block as count, bare length and
// string; a bare length of -1 means "the string's own length".
struct Reply {
  std::string path;
  int dcount;
  int dlen;
  std::string dblock;
  int fcount;
  int flen;
  std::string fblock;
};

// Each text travels with two lengths: the announced one and the prefix that str writes. With
// dblock "sub\n" and dlen 10, the bytes say count 1, length 10, then prefix 4 and four characters,
// which is how a test makes the two disagree.
Bytes reply_bytes(const Reply &r, bool path_fails = false) {
  Bytes b;
  auto str = [&b](const std::string &s) {
    b = b + qtest::be32((uint32_t)s.size());
    b.insert(b.end(), s.begin(), s.end());
  };
  // A failed path is the whole reply: nothing follows the -1, so neither block is sent.
  if (path_fails) return qtest::be32((uint32_t)-1);
  b = qtest::be32((uint32_t)r.path.size());
  str(r.path);
  b = b + qtest::be32((uint32_t)r.dcount) +
      qtest::be32((uint32_t)(r.dlen < 0 ? (int)r.dblock.size() : r.dlen));
  str(r.dblock);
  b = b + qtest::be32((uint32_t)r.fcount) +
      qtest::be32((uint32_t)(r.flen < 0 ? (int)r.fblock.size() : r.flen));
  str(r.fblock);
  return b;
}

class FileListing : public ::testing::Test {
 protected:
  // Case_num and Isockt are globals shared with other tests, so their values are saved first. Slot
  // 0 then points at the scripted peer, which is how remotefilelist reaches it without a channel
  // argument.
  void SetUp() override {
    saved_case_ = Case_num;
    saved_channel_ = Isockt[0];
    Case_num = 0;
    ch_ = qtest::ccp_socket_link(&peer_, qtest::handshake_bytes());
    ASSERT_GE(ch_, 0);
    Isockt[0] = ch_;
  }
  void TearDown() override {
    ccend(ch_);
    Isockt[0] = saved_channel_;
    Case_num = saved_case_;
  }
  // Sends the reply and a sentinel int 77 ahead, then lists.
  Listing list(const std::string &filter, const Bytes &reply) {
    // The peer is played by this same thread, so the whole reply must be queued before the call
    // that waits for it.
    EXPECT_TRUE(peer_.send(reply + qtest::be32(77)));
    Listing l;
    char *path = nullptr, **dirs = nullptr, **files = nullptr;
    // A negative start keeps the copy loops from running if a successful call forgets to set a
    // count.
    int nd = -5, nf = -5;
    testing::internal::CaptureStderr();
    l.rc = remotefilelist(filter.c_str(), &path, &nd, &dirs, &nf, &files);
    l.err = testing::internal::GetCapturedStderr();
    // On success the caller owns the results: the path goes to free, the two arrays to
    // remotefilelist_free. On failure the pointers must still be null, so there is nothing to
    // release.
    if (l.rc == 1) {
      l.path = path;
      for (int i = 0; i < nd; i++) l.dirs.push_back(dirs[i]);
      for (int i = 0; i < nf; i++) l.files.push_back(files[i]);
      l.dirs_null = dirs == nullptr;
      free(path);
      remotefilelist_free(dirs);
      remotefilelist_free(files);
    } else {
      EXPECT_EQ(path, nullptr);
      EXPECT_EQ(dirs, nullptr);
      EXPECT_EQ(files, nullptr);
    }
    // The request on the wire: keyword without NUL, then the filter.
    EXPECT_EQ(peer_.recv_str(), "get file listing");
    sent_filter_ = peer_.recv_str();
    // The channel is still in step with the server: the sentinel comes next.
    int v = 0;
    // Unread reply bytes would be taken for this integer, and reading too far would have swallowed
    // it; either way 77 does not come out.
    EXPECT_EQ(ccrint(ch_, 1, &v), 0);
    EXPECT_EQ(v, 77);
    return l;
  }
  Peer peer_;
  int ch_ = -1;
  std::string sent_filter_;
  int saved_case_ = 0, saved_channel_ = -1;
};

}  // namespace

// The reply is unsorted, so ".." moving before "sub" and "a.geo" before "b.geo" shows the client
// does the ordering. The 300-character name comes back as 254 characters, and the filter is sent
// unchanged.
TEST_F(FileListing, NamesArriveSortedCutAndWithForwardSlashes) {
  std::string longname(300, 'z');
  Listing l = list("/data/run3/*.geo",
                   reply_bytes({"C:\\data\\run", 2, -1, "sub\n..\n", 3, -1,
                                "b.geo\n" + longname + "\na.geo\n"}));
  ASSERT_EQ(l.rc, 1) << l.err;
  EXPECT_EQ(sent_filter_, "/data/run3/*.geo");
  EXPECT_EQ(l.path, "C:/data/run");
  EXPECT_EQ(l.dirs, (std::vector<std::string>{"..", "sub"}));
  EXPECT_EQ(l.files, (std::vector<std::string>{"a.geo", "b.geo", std::string(254, 'z')}));
  EXPECT_EQ(l.err, "");
}

TEST_F(FileListing, EmptyFilterAndNoDirectories) {
  Listing l = list("", reply_bytes({"/home/u", 0, -1, "", 1, -1, "only.case\n"}));
  ASSERT_EQ(l.rc, 1) << l.err;
  EXPECT_EQ(sent_filter_, "./*");
  EXPECT_TRUE(l.dirs_null);
  EXPECT_EQ(l.files, (std::vector<std::string>{"only.case"}));
}

// A bad reply fails the listing with its message and is read to its end, so
// that the next reply on the channel is read correctly.
TEST_F(FileListing, BadRepliesFailAndKeepTheChannelInStep) {
  struct Case {
    const char *name;
    Bytes reply;
    const char *message;
  } cases[] = {
      {"the server cannot read the directory", reply_bytes({}, true),
       "remotefilelist(client): Couldn't get information for directory specified.\n"},
      {"directory block shorter than announced",
       reply_bytes({"/d", 1, 10, "sub\n", 1, -1, "f\n"}),
       "remotefilelist: Get of directory list failed.\n"},
      {"file block longer than announced", reply_bytes({"/d", 1, -1, "sub\n", 1, 2, "file\n"}),
       "remotefilelist: Get of file list failed.\n"},
      {"path longer than announced",
       [] {
         // The announced length fills the first four bytes, high byte first, so byte 3 is the one
         // holding 5. The string's own prefix keeps its 5, and the two now disagree.
         Bytes b = reply_bytes({"/data", 0, -1, "", 0, -1, ""});
         b[3] = 2;  // announce 2 bytes for the 5-byte path
         return b;
       }(),
       "remotefilelist: Get of full pathname failed.\n"},
      {"fewer names than the count", reply_bytes({"/d", 3, -1, "a\nb\n", 0, -1, ""}),
       "remotefilelist(client): The server sent fewer directory names than announced.\n"},
      {"a count the block cannot hold", reply_bytes({"/d", 0, -1, "", 1000000, -1, "x\n"}),
       "remotefilelist(client): The server announced 1000000 file names in 2 bytes.\n"},
  };
  // All cases share one connection, so bytes left over from one bad reply would also upset the
  // cases after it.
  for (const Case &c : cases) {
    Listing l = list("*", c.reply);
    EXPECT_EQ(l.rc, -1) << c.name;
    EXPECT_NE(l.err.find(c.message), std::string::npos) << c.name << ": " << l.err;
  }
}

// A result of 0 or more is the index of the last character, not the length: "abc" gives 2 and "x"
// gives 0, so an empty line needs its own code. A carriage return counts as text, and a last line
// without a newline is still delivered.
TEST(LineReader, LinesEmptyLinesLongLinesAndEndOfFile) {
  qtest::TempDir dir("aline");
  std::string path = dir.file("prefs");
  qtest::write_file(path, "abc\n\nx\n" + std::string(80, 'a') + "\n" + std::string(81, 'b') +
                              "\ncr\r\nlast");
  FILE *fp = fopen(path.c_str(), "r");
  ASSERT_NE(fp, nullptr);
  // One byte more than the limit of 80 passed below, leaving room for the terminator after a full
  // line.
  char buf[81];
  struct Step {
    int result;
    std::string text;  // what the buffer holds (terminated results only)
  } steps[] = {
      {2, "abc"},
      {GET_ALINE_EMPTY, ""},
      {0, "x"},
      {79, std::string(80, 'a')},
      {GET_ALINE_LONG, ""},
      {0, "b"},  // the rest of the long line
      {2, "cr\r"},
      {3, "last"},
      {GET_ALINE_EOF, ""},
      {GET_ALINE_EOF, ""},
  };
  for (const Step &s : steps) {
    int r = get_aline(fp, 80, buf);
    EXPECT_EQ(r, s.result) << s.text;
    if (r >= 0 || r == GET_ALINE_EMPTY) {
      EXPECT_EQ(std::string(buf), s.text);
    }
    // A line over the limit fills the buffer with its first 80 characters, compared by explicit
    // length because no terminator is assumed. The next call continues with the remaining "b".
    if (r == GET_ALINE_LONG) {
      EXPECT_EQ(std::string(buf, 80), std::string(80, 'b'));
    }
  }
  fclose(fp);
}

// Channel -1 gives this machine's name and returns 1; a real channel asks the peer and returns 0.
TEST(HostName, LocalAndFromThePeer) {
  char here[256], got[256];
  ASSERT_EQ(gethostname(here, sizeof here), 0);
  EXPECT_EQ(our_gethostname(-1, got, sizeof got), 1);
  EXPECT_STREQ(got, here);

  Peer peer;
  int ch = qtest::ccp_socket_link(&peer, qtest::handshake_bytes());
  ASSERT_GE(ch, 0);
  // The explicit length 11 keeps the NUL after the ten letters as part of the string sent. The
  // request checked below likewise carries its NUL, 13 bytes in all.
  std::string name("serverhost\0", 11);
  ASSERT_TRUE(peer.send_str(name));
  EXPECT_EQ(our_gethostname(ch, got, sizeof got), 0);
  EXPECT_STREQ(got, "serverhost");
  EXPECT_EQ(peer.recv_str(), std::string("ccp_get_host\0", 13));
  ccend(ch);
}
