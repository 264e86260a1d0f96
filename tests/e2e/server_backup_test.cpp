// The stand-in server's archive, asked as the client's full backup asks it:
// a server holding the mixed model with temperature active writes its
// archive, and a server started without data reads it back and answers for
// the same case; archives that are missing, foreign or broken, and requests
// that cannot be served, are refused with their start code and leave the
// server serving.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "data_server.h"
#include "harness.h"
#include "model/model.h"

namespace {

const int Head[7] = {1, 4, 1, 12, 12, 126, 13};

// "data backup" with the client's six fields; the start int, and when it
// is 1 the final int into done.
int data_backup(int ch, int mode, const std::string &name, const int *head, int *done,
                const char *label = "session one") {
  char field[30] = {0};
  strncpy(field, label, 29);
  const float version = 7.1f;
  EXPECT_EQ(ccsstr(ch, "data backup", 11), 0);
  EXPECT_EQ(ccsint(ch, mode), 0);
  EXPECT_EQ(ccsstr(ch, name.c_str(), (int)name.size() + 1), 0);
  EXPECT_EQ(ccsstr(ch, field, 30), 0);
  EXPECT_EQ(ccsinn(ch, head, 7), 0);
  EXPECT_EQ(ccsfln(ch, &version, 1), 0);
  EXPECT_EQ(ccsstr(ch, "./", 3), 0);
  int start = 0;
  EXPECT_EQ(ccrint(ch, 1, &start), 0);
  *done = -99;
  if (start == 1) {
    EXPECT_EQ(ccrint(ch, 1, done), 0);
  }
  return start;
}

int part_count(int ch) {
  EXPECT_EQ(ccsstr(ch, "part info", 9), 0);
  int n = -1;
  EXPECT_EQ(ccrint(ch, 1, &n), 0);
  for (int i = 0; i < n; i++) {
    int number = 0, len = 0;
    char name[64];
    EXPECT_EQ(ccrint(ch, 1, &number), 0);
    EXPECT_EQ(ccrstr(ch, 1, name, 49, &len), 0);
  }
  return n;
}

// "load results" of part: 1 when an active variable has values there.
int results_flag(int ch, int part) {
  EXPECT_EQ(ccsstr(ch, "load results", 12), 0);
  EXPECT_EQ(ccsint(ch, part), 0);
  int flag = -1;
  EXPECT_EQ(ccrint(ch, 1, &flag), 0);
  if (flag == 1) {
    EXPECT_EQ(ccsint(ch, 4), 0);  // no representation: nothing follows
  }
  return flag;
}

}  // namespace

TEST(ServerBackup, ArchiveSavedByOneServerIsRestoredByAFreshOne) {
  qtest::TempDir dir("srvbkup");
  const std::string archive = dir.file("case1.serverbkup");
  {
    qtest::DataServer s("vtk/mixed.vtk");
    const int temperature = ds_find_var(s.model, "temperature");
    ASSERT_GE(temperature, 0);
    ASSERT_EQ(ccsstr(s.ch, "add scalar", 10), 0);
    ASSERT_EQ(ccsint(s.ch, temperature), 0);
    int active = 0;
    ASSERT_EQ(ccrint(s.ch, 1, &active), 0);
    ASSERT_EQ(active, 1);
    int done = 0;
    ASSERT_EQ(data_backup(s.ch, 0, archive, Head, &done), 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(qtest::read_file(archive).rfind("QUIVANE7 SERVER ARCHIVE 2\n", 0), 0u);
  }
  qtest::DataServer fresh("");
  EXPECT_EQ(part_count(fresh.ch), 0);
  EXPECT_EQ(results_flag(fresh.ch, 1), 0);
  int done = 0;
  ASSERT_EQ(data_backup(fresh.ch, 2, archive, Head, &done), 1) << fresh.log();
  EXPECT_EQ(done, 1) << fresh.log();
  EXPECT_EQ(part_count(fresh.ch), 3);
  EXPECT_EQ(results_flag(fresh.ch, 1), 1) << "temperature is active again";
}

TEST(ServerBackup, BadRequestsAndArchivesAreRefusedAndTheServerServesOn) {
  qtest::DataServer s("vtk/mixed.vtk");
  int done = 0;
  ASSERT_EQ(data_backup(s.ch, 0, "good.serverbkup", Head, &done), 1);
  ASSERT_EQ(done, 1);
  const std::string good = qtest::read_file(s.work.file("good.serverbkup"));
  qtest::write_file(s.work.file("garbage"), "not an archive\n");
  // The same state as an archive of version 1, which has no end line, so
  // that lines can be added to it.
  std::string old = good.substr(0, good.rfind("end\t"));
  old.replace(0, old.find('\n'), "QUIVANE7 SERVER ARCHIVE 1");
  qtest::write_file(s.work.file("long"), old + "path\t" + std::string(20000, 'x') + "\n");
  qtest::write_file(s.work.file("nokey"), old + "a line without a tab\n");
  qtest::write_file(s.work.file("badmade"), old + "made\t7 99 2 0 ghost\n");
  qtest::write_file(s.work.file("after_end"), good + "made\t7 99 2 0 ghost\n");
  qtest::write_file(s.work.file("old"), old);
  qtest::write_file(s.work.file("cut"), good.substr(0, good.rfind("end\t")));
  const int other_head[7] = {1, 4, 1, 1, 2, 99, 3};
  struct Case {
    const char *what;
    int mode;
    std::string name;
    const int *head;
    int start, done;
  } cases[] = {
      {"unknown mode", 5, "good.serverbkup", Head, -1, -99},
      {"empty name", 0, "", Head, -2, -99},
      {"missing file", 2, "absent.serverbkup", Head, -4, -99},
      {"directory missing on save", 0, "no/such/dir/a.serverbkup", Head, -4, -99},
      {"not an archive", 2, "garbage", Head, -3, -99},
      {"another session's archive", 2, "good.serverbkup", other_head, -3, -99},
      {"overlong line", 2, "long", Head, -3, -99},
      {"line without key", 2, "nokey", Head, -3, -99},
      {"made part of no source part", 2, "badmade", Head, 1, 0},
      {"a line after the end line", 2, "after_end", Head, -3, -99},
      {"cut before its end line", 2, "cut", Head, -3, -99},
      {"version 1 without its end line", 2, "old", Head, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(data_backup(s.ch, c.mode, c.name, c.head, &done), c.start);
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(part_count(s.ch), 3) << "the server still answers";
  }
  // The failed save left the good archive as it was.
  EXPECT_EQ(qtest::read_file(s.work.file("good.serverbkup")), good);
}
