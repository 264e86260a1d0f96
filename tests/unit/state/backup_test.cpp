// The client archive: its head, the section table walked in order on a
// save and by name on a restore, the old versions, the reset order, the
// "data backup" exchange with a scripted case server and its replies, and
// a whole archive of every section written and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../parts/parts_fixture.h"
#include "base/bkup_words.h"
#include "case_peer.h"
#include "client/globals.h"
#include "harness.h"
#include "model/case_files.h"
#include "model/case_paths.h"
#include "model/frames.h"
#include "render/display.h"
#include "state/backup.h"
#include "state/globals_bkup.h"

using namespace qtest;

namespace {

// Calls of the stand-in section functions: (row, mode).
std::vector<std::pair<int, int>> Calls;
// Rows are numbered from 0 as in Bkup_tbl, so 12 makes disobj_view fail. SetUp puts it back to -1,
// which matches no row, because the value would otherwise carry over into the next test.
int Failing_row = -1;  // a row whose function fails in every mode

// Row N's stand-in: writes its row number, reads it back and checks it.
template <int N>
int spy_section(FILE *fp, int mode) {
  // The call is recorded before the failure check, so a failing row still counts in Calls. The
  // reset test needs this to show that the walk went on past its failing row.
  Calls.push_back({N, mode});
  if (N == Failing_row) return -1;
  // Each row writes a different value, row 12 for instance 1012, so a restore that hands a section
  // another row's data, or starts it at the wrong offset, fails the comparison below.
  if (mode == BKUP_SAVE) return bkup_put_int(fp, 1000 + N) ? 1 : -1;
  if (mode == BKUP_RESTORE) {
    int v = 0;
    return bkup_get_int(fp, &v) && v == 1000 + N ? 1 : -1;
  }
  // Any other mode, such as BKUP_RESET, succeeds without touching fp.
  return 1;
}

// The table holds plain function pointers, which cannot carry a row number, so the number is made
// a template argument. The fold expression assigns one instance of spy_section to each index of
// the sequence, from 0 up.
template <size_t... I>
void install_spies(std::index_sequence<I...>) {
  ((Bkup_tbl[I].fn = spy_section<(int)I>), ...);
}

std::string slurp(const std::string &path) { return read_file(path); }

// Reads four bytes, highest first, so 00 00 03 E8 gives 1000. Going through unsigned char keeps a
// byte of 0x80 or more from being sign-extended into the higher bytes. The length is not checked
// here: callers first assert that the text is long enough.
int be_int(const std::string &b, size_t at) {
  return (int)((uint32_t)(unsigned char)b[at] << 24 | (uint32_t)(unsigned char)b[at + 1] << 16 |
               (uint32_t)(unsigned char)b[at + 2] << 8 | (unsigned char)b[at + 3]);
}
// The bits are copied, not converted: the word 0x40E33333 becomes 7.1f, where a cast would give a
// number above a billion.
float be_float(const std::string &b, size_t at) {
  uint32_t w = (uint32_t)be_int(b, at);
  float f;
  memcpy(&f, &w, 4);
  return f;
}

// Passed by the tests that script no case server.
const char No_servers[MAX_CASES][BKUP_SERVER_NAME] = {};

class ArchiveTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    // The copy takes BKUP_SECTIONS + 1 rows, the closing row with the empty name included.
    memcpy(saved_tbl_, Bkup_tbl, sizeof saved_tbl_);
    saved_once_ = Connected_server_once;
    // With this flag at 0 a save is refused before anything is written, so tests start with it
    // set, and the one about that refusal clears it itself.
    Connected_server_once = 1;
    Calls.clear();
    Failing_row = -1;
    // A value inherited from the shell would limit saves and restores to a single section and
    // upset the size and call checks.
    unsetenv("BACKUP_TEST_SECT");
  }
  void TearDown() override {
    memcpy(Bkup_tbl, saved_tbl_, sizeof saved_tbl_);
    Connected_server_once = saved_once_;
    unsetenv("BACKUP_TEST_SECT");
    PartsTest::TearDown();
  }
  void spies() { install_spies(std::make_index_sequence<BKUP_SECTIONS>{}); }
  // Writes a head of the given version and then the sections named, each
  // with its stand-in's data.
  std::string archive_of(float version, const std::vector<int> &rows) {
    // The file name is fixed, so a second call in the same test replaces the first archive.
    std::string path = dir_.file("hand.archive");
    FILE *fp = fopen(path.c_str(), "wb");
    // Int k lands at byte 4 + 4 * k of the file, after the version. The 99 is at byte 24, the year
    // counted from 1900, and so means 1999.
    const int ints[7] = {1, 4, 1, 3, 4, 99, 5};
    char label[BKUP_LABEL_BYTES] = "old";
    bkup_put_float(fp, version);
    bkup_put_ints(fp, ints, 7);
    fwrite(label, 1, sizeof label, fp);
    for (int r : rows) {
      // The name field has a fixed width and is written whole, so it is zeroed first to keep stray
      // stack bytes out of the file.
      char name[BKUP_NAME_BYTES] = {0};
      snprintf(name, sizeof name, "%s", Bkup_tbl[r].name);
      fwrite(name, 1, sizeof name, fp);
      // This is the value spy_section expects on a restore, so row 5 gets 1005.
      bkup_put_int(fp, 1000 + r);
    }
    fclose(fp);
    return path;
  }

  TempDir dir_{"archive"};

 private:
  Bkup_section_rec saved_tbl_[BKUP_SECTIONS + 1];
  int saved_once_ = 0;
};

TEST_F(ArchiveTest, TheTableHoldsTheThirtyThreeSectionsInFileOrder) {
  static const char *const names[BKUP_SECTIONS] = {
      "command interface", "globals_view",    "connect interface", "timesets",
      "variables frontend", "data interface", "soltime interface", "animate_view",
      "anim_trace_view",   "annotate_view",   "attribute_view",    "background_view",
      "disobj_view",       "frames_view",     "function_view",     "labels_view",
      "line_view",         "observer_view",   "plane_view",        "cylinder_view",
      "sphere_view",       "cone_view",       "revtool_view",      "quadric_view",
      "read_view",         "support_view",    "transforms_view",   "transient_view",
      "viewports_view",    "emitters_view",   "plotters_view",     "query_view",
      "clip interface"};
  for (int r = 0; r < BKUP_SECTIONS; r++) {
    EXPECT_STREQ(Bkup_tbl[r].name, names[r]);
    EXPECT_NE(Bkup_tbl[r].fn, nullptr);
  }
  // The row after the last section closes the table with an empty name.
  EXPECT_STREQ(Bkup_tbl[BKUP_SECTIONS].name, "");
  EXPECT_EQ(Bkup_tbl[1].fn, globals_bkup);
  EXPECT_EQ(bkup_section_install("no such section", bkup_empty_section), -1);
}

TEST_F(ArchiveTest, SaveWritesTheHeadAndEverySectionInTableOrder) {
  spies();
  std::string path = dir_.file("a.archive");
  const std::string label(40, 'L');
  ASSERT_EQ(file_backup_exec(path.c_str(), No_servers, BKUP_SAVE, label.c_str()), 1);
  std::string b = slurp(path);
  ASSERT_EQ(b.size(), (size_t)BKUP_HEAD_BYTES + BKUP_SECTIONS * (BKUP_NAME_BYTES + 4));
  EXPECT_FLOAT_EQ(be_float(b, 0), 7.1f);
  EXPECT_EQ(be_int(b, 4), 1);
  EXPECT_EQ(be_int(b, 8), 4);
  EXPECT_EQ(be_int(b, 12), 1);
  // The head carries the current date, so these fields can only be checked against a range.
  EXPECT_GE(be_int(b, 16), 1);
  EXPECT_LE(be_int(b, 16), 12);
  EXPECT_GE(be_int(b, 24), 100);  // years since 1900
  // A 40-character label keeps its first 29 and a zero.
  EXPECT_EQ(b.substr(32, 30), std::string(29, 'L') + std::string(1, '\0'));
  for (int r = 0; r < BKUP_SECTIONS; r++) {
    size_t at = BKUP_HEAD_BYTES + (size_t)r * (BKUP_NAME_BYTES + 4);
    std::string name = b.substr(at, BKUP_NAME_BYTES);
    EXPECT_EQ(std::string(name.c_str()), Bkup_tbl[r].name);
    // Past the end of the name, the rest of its field must be zeros.
    EXPECT_EQ(name.find_first_not_of('\0', strlen(Bkup_tbl[r].name)), std::string::npos);
    EXPECT_EQ(be_int(b, at + BKUP_NAME_BYTES), 1000 + r);
  }
  // Drops the calls made by the save, so the count below is of the restore alone.
  Calls.clear();
  ASSERT_EQ(file_backup_exec(path.c_str(), No_servers, BKUP_RESTORE, nullptr), 1);
  ASSERT_EQ(Calls.size(), (size_t)BKUP_SECTIONS);
  for (int r = 0; r < BKUP_SECTIONS; r++) EXPECT_EQ(Calls[r], std::make_pair(r, BKUP_RESTORE));
  EXPECT_FLOAT_EQ(Backup_version, 7.1f);
}

TEST_F(ArchiveTest, RestoreTakesSectionsByNameInAnyOrderAndRefusesUnknownNames) {
  spies();
  // The rows are deliberately out of table order: the calls must follow the file, 5, 0, 30.
  std::string path = archive_of(7.1f, {5, 0, 30});
  ASSERT_EQ(file_backup_exec(path.c_str(), No_servers, BKUP_RESTORE, nullptr), 1);
  EXPECT_EQ(Calls, (std::vector<std::pair<int, int>>{{5, 2}, {0, 2}, {30, 2}}));

  // An unknown name ends the restore after what came before it.
  FILE *fp = fopen(path.c_str(), "ab");
  char bad[BKUP_NAME_BYTES] = "mystery_view";
  fwrite(bad, 1, sizeof bad, fp);
  fclose(fp);
  Calls.clear();
  testing::internal::CaptureStderr();
  EXPECT_EQ(file_backup_exec(path.c_str(), No_servers, BKUP_RESTORE, nullptr), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Section name 'mystery_view' not found in backup table.\n"), std::string::npos);
  // The three known sections were restored before the unknown name stopped the walk.
  EXPECT_EQ(Calls.size(), 3u);

  // A section whose data is cut short fails by name.
  path = archive_of(7.1f, {3});
  std::string cut = slurp(path);
  // Two of the int's four bytes are removed, so the head and the name still read well and the
  // failure comes from inside the section function.
  write_file(path, cut.substr(0, cut.size() - 2));
  testing::internal::CaptureStderr();
  EXPECT_EQ(file_backup_exec(path.c_str(), No_servers, BKUP_RESTORE, nullptr), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Backup restore of section 'timesets' failed.\n"),
            std::string::npos);
}

TEST_F(ArchiveTest, OldArchivesGiveMinusSevenWithOnlyTheirCommandSection) {
  spies();
  struct Case {
    // The version alone selects the treatment, and rows gives the order of the sections in the
    // file. For 6.0 with rows {0, 1} only row 0 is called, while {1, 0} calls nothing, because the
    // first section is not the command one.
    float version;
    std::vector<int> rows;
    std::vector<std::pair<int, int>> calls;
  } cases[] = {
      {6.0f, {0, 1}, {{0, BKUP_RESTORE}}},  // 6.x: the command section alone is restored
      {6.0f, {1, 0}, {}},                   // 6.x not starting with it: nothing
      {5.0f, {0, 1}, {}},                   // older than 5.2: nothing after the head
      {6.9974f, {0}, {{0, BKUP_RESTORE}}},
  };
  for (const Case &c : cases) {
    Calls.clear();
    std::string path = archive_of(c.version, c.rows);
    testing::internal::CaptureStderr();
    EXPECT_EQ(file_backup_exec(path.c_str(), No_servers, BKUP_RESTORE, nullptr), BKUP_ERR_TOO_OLD)
        << c.version;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Calls, c.calls) << c.version;
    // The version read from the head is kept even though the archive is refused.
    EXPECT_FLOAT_EQ(Backup_version, c.version);
  }
}

TEST_F(ArchiveTest, OneTestSectionIsSavedAndRestoredAlone) {
  spies();
  // The variable stays set for both halves of the test: the save writes only row 3, and the
  // restore then calls only row 3.
  setenv("BACKUP_TEST_SECT", "timesets", 1);
  std::string path = dir_.file("one.archive");
  ASSERT_EQ(file_backup_exec(path.c_str(), No_servers, BKUP_SAVE, "x"), 1);
  std::string b = slurp(path);
  ASSERT_EQ(b.size(), (size_t)BKUP_HEAD_BYTES + BKUP_NAME_BYTES + 4);
  EXPECT_STREQ(b.c_str() + BKUP_HEAD_BYTES, "timesets");
  Calls.clear();
  ASSERT_EQ(file_backup_exec(path.c_str(), No_servers, BKUP_RESTORE, nullptr), 1);
  EXPECT_EQ(Calls, (std::vector<std::pair<int, int>>{{3, BKUP_RESTORE}}));
}

TEST_F(ArchiveTest, FileAndServerFailuresGiveTheirResults) {
  spies();
  testing::internal::CaptureStderr();
  EXPECT_EQ(file_backup_exec("~no_such_user_q7/a", No_servers, BKUP_SAVE, ""), BKUP_ERR_EXPAND);
  EXPECT_EQ(file_backup_exec(dir_.file("missing").c_str(), No_servers, BKUP_RESTORE, ""),
            BKUP_ERR_PERMISSION);
  // Nobody can create directories under /proc, so this open fails even when the tests run as root.
  EXPECT_EQ(file_backup_exec("/proc/no/such/dir/a", No_servers, BKUP_SAVE, ""),
            BKUP_ERR_PERMISSION);
  // No server was ever connected: nothing is written.
  Connected_server_once = 0;
  std::string path = dir_.file("never.archive");
  EXPECT_EQ(file_backup_exec(path.c_str(), No_servers, BKUP_SAVE, ""), -1);
  // Ends the first capture before another begins below, since gtest allows only one capture of
  // stderr at a time.
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Error expanding filename '~': ~no_such_user_q7/a.\n"), std::string::npos);
  EXPECT_NE(err.find("bkup_start_all_bkup_ops: Server hasn't been started.\n"), std::string::npos);
  EXPECT_EQ(slurp(path), "");
  // A failing section ends the save by name.
  Connected_server_once = 1;
  Failing_row = 12;
  testing::internal::CaptureStderr();
  EXPECT_EQ(file_backup_exec(path.c_str(), No_servers, BKUP_SAVE, ""), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Backup save of section 'disobj_view' failed.\n"),
            std::string::npos);
}

TEST_F(ArchiveTest, ResetWalksFromTheLastRowToTheFirstPastAFailure) {
  spies();
  Failing_row = 20;
  testing::internal::CaptureStderr();
  file_backup_reinitializeall();
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Initialization of section 'sphere_view' failed.\n"),
            std::string::npos);
  ASSERT_EQ(Calls.size(), (size_t)BKUP_SECTIONS);
  // Call k belongs to row BKUP_SECTIONS - 1 - k: with 33 sections, call 0 is row 32, the failing
  // row 20 is call 12, and call 32 is row 0.
  for (int k = 0; k < BKUP_SECTIONS; k++)
    EXPECT_EQ(Calls[k], std::make_pair(BKUP_SECTIONS - 1 - k, BKUP_RESET));
}

// ---- the case servers ----------------------------------------------------------------

Bytes nul_str(const std::string &s) { return str(std::string(s) + std::string(1, '\0')); }

// One case server's start of an archive: the reader list, then the
// request's fields (kept), the start reply 1.
struct StartingServer {
  // The script runs on its own thread because the client blocks on each reply. Fields are read in
  // the order they are sent, and once an earlier step has failed no start reply goes out. Results
  // may be read only after the thread is joined.
  explicit StartingServer(Peer *peer)
      : thread([this, peer] {
          ok = peer->recv_str() == "get userd reader" && peer->send_int(0) &&
               peer->recv_str() == "data backup" && peer->recv_int(&mode);
          archive = peer->recv_str();
          label = peer->recv_str();
          // That is 40 bytes: a count and its 7 ints, then a count and the one version float.
          head = peer->recv(4 + 7 * 4 + 4 + 4);
          data_path = peer->recv_str();
          ok = ok && peer->send_int(1);
        }) {}
  ~StartingServer() {
    // A test may already have joined the thread to read the fields, and joining twice would throw.
    if (thread.joinable()) thread.join();
  }
  bool ok = false;
  // Neither of the modes sent here, 0 or 2, so a request that never arrived shows up as a
  // mismatch.
  int32_t mode = -1;
  std::string archive, label, data_path;
  Bytes head;
  // Declared last on purpose: members are initialised in declaration order, and the thread starts
  // writing to the others as soon as it is constructed.
  std::thread thread;
};

TEST_F(ArchiveTest, SaveAsksEachNamedServerToStartItsArchiveAndCollectsItsFinalInt) {
  spies();
  CaseLink &c0 = connect_case(0);
  CaseLink &c3 = connect_case(3);
  char path3[PATH_TEXT] = "/data/three";
  // Stored for case 3, this path must come back as the last field of its request.
  which_path(3, path3, 1);
  Data_format[0] = 10;
  Data_format[3] = 12;
  char names[MAX_CASES][BKUP_SERVER_NAME] = {};
  snprintf(names[3], BKUP_SERVER_NAME, "%s", "/tmp/a_c4_s.archive");
  std::string path = dir_.file("srv.archive");
  int result = 0;
  {
    // Only case 3 has a name: its reader list first, then the request.
    StartingServer s3(&c3.peer);
    ClientCall call(this, [&] { result = file_backup_exec(path.c_str(), names, BKUP_SAVE, "run"); });
    ASSERT_TRUE(call.finished_within(30000));
    // The join makes the server's fields complete and visible to this thread before they are
    // compared.
    s3.thread.join();
    EXPECT_TRUE(s3.ok);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(s3.mode, 0);
    EXPECT_EQ(s3.archive, std::string("/tmp/a_c4_s.archive") + '\0');
    // The label travels at its full 30 bytes: three letters and 27 zeros.
    EXPECT_EQ(s3.label, std::string("run") + std::string(27, '\0'));
    EXPECT_EQ(s3.data_path, std::string("/data/three") + '\0');
    // The ints and the version the server got are the file's head.
    std::string b = slurp(path);
    ASSERT_GE(b.size(), (size_t)BKUP_HEAD_BYTES);
    Bytes expect = i32(7);
    // The seven ints are taken from bytes 4 to 28 of the file just written, so the test does not
    // depend on the date and proves that server and file got the same head.
    for (int k = 0; k < 7; k++) expect = expect + i32(be_int(b, 4 + 4 * k));
    expect = expect + i32(1) + f32(7.1f);
    EXPECT_EQ(s3.head, expect);
  }
  EXPECT_EQ(Case_num, 3);
  EXPECT_TRUE(c0.peer.quiet(50)) << "a case without an archive name is not asked";
  // The final int of case 3 (a user-defined reader, which also gives its
  // reader index); case 0 owes none and is not read.
  ASSERT_TRUE(c3.peer.send(i32(1) + i32(1) + i32(4)));
  // The replies were sent ahead because this call runs on the test's own thread, which could not
  // answer while waiting. The first int is the final result, and the other two answer the reader
  // index request.
  EXPECT_EQ(bkup_wait_finish_restore(BKUP_SAVE), 1);
  EXPECT_EQ(c3.peer.recv_str(), "get userd index");
  EXPECT_EQ(Data_format[3], 15);
  EXPECT_EQ(Data_format[0], 10);

  // A server that could not finish fails the completion.
  {
    StartingServer s3(&c3.peer);
    ClientCall call(this, [&] { result = file_backup_exec(path.c_str(), names, BKUP_SAVE, "run"); });
    ASSERT_TRUE(call.finished_within(30000));
  }
  ASSERT_EQ(result, 1);
  Data_format[3] = 0;
  // A negative final int makes the wait fail, although the start of the archive was accepted.
  ASSERT_TRUE(c3.peer.send_int(-3));
  testing::internal::CaptureStderr();
  EXPECT_EQ(bkup_wait_finish_restore(BKUP_SAVE), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "bkup_wait_finish_restore: Server could not restore/save the file.\n"),
            std::string::npos);

  // A save that fails after the server started still reads its final int,
  // so the case's next reply is its own.
  Failing_row = 7;
  {
    StartingServer s3(&c3.peer);
    ClientCall call(this, [&] {
      testing::internal::CaptureStderr();
      result = file_backup_exec(path.c_str(), names, BKUP_SAVE, "run");
      testing::internal::GetCapturedStderr();
    });
    // The start reply has to leave before the final int does, and both use the same peer, so the
    // server thread is finished first.
    s3.thread.join();
    ASSERT_TRUE(c3.peer.send_int(1));  // the final int of the started archive
    ASSERT_TRUE(call.finished_within(30000));
  }
  EXPECT_EQ(result, -1);
  // If the failed save had left the final int unread, the next read would return that 1 instead of
  // 42.
  ASSERT_TRUE(c3.peer.send_int(42));
  int next = 0;
  EXPECT_EQ(ccrint(c3.ch, 1, &next), 0);
  EXPECT_EQ(next, 42);
  // Clears the stored path and formats, which are globals that later tests would otherwise see.
  char empty[1] = "";
  which_path(3, empty, 1);
  Data_format[0] = Data_format[3] = 0;
}

TEST_F(ArchiveTest, TheServersStartRepliesAreReportedAndFail) {
  CaseLink &c = connect_case(0);
  const int head_ints[7] = {1, 4, 1, 1, 1, 120, 1};
  const float version = 7.1f;
  // Reply -3 appears twice because its message depends on the mode: "write to" for a save and
  // "read from" for a restore. Reply 9 has no message listed, yet it must still fail.
  struct Case {
    int mode, reply, result;
    const char *message;
  } cases[] = {
      {0, 1, 1, nullptr},
      {0, -1, -1, "***send_backup_info: Server could not start archive operation.\n"},
      {0, -2, -1, "***send_backup_info: Server could not convert file name\n***'s.arch' to full path.\n"},
      {0, -3, -1, "***send_backup_info: Server could not write to file\n***'s.arch'.\n"},
      {2, -3, -1, "***send_backup_info: Server could not read from file\n***'s.arch'.\n"},
      {0, -4, -1, "***send_backup_info: Server could not open file\n***'s.arch'.\n"},
      {0, 9, -1, nullptr},
  };
  for (const Case &k : cases) {
    // send_backup_info is called directly, so the request comes without the reader list exchange
    // that precedes it in a whole save.
    Bytes expect = i32(k.mode) + nul_str("s.arch") + str(std::string(30, 'b')) +
                   ints({1, 4, 1, 1, 1, 120, 1}) + floats({7.1f}) + nul_str("/p");
    ScriptedCase server(&c.peer, {{expect, i32(k.reply)}});
    testing::internal::CaptureStderr();
    EXPECT_EQ(send_backup_info(c.ch, "s.arch", k.mode, &version, 1, head_ints, 7,
                               std::string(30, 'b').c_str(), 30, "/p"),
              k.result)
        << k.reply;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(server.finish(), "");
    // Rows without a message check only the result, not that stderr stayed empty.
    if (k.message) {
      EXPECT_NE(err.find(k.message), std::string::npos) << err;
    }
  }
}

}  // namespace
