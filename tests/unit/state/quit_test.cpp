// The quit's steps before the servers stop: the session record removed,
// kept, or copied under a new name, the archive's name checks, and the
// names the confirmation proposes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "client/command_dlog.h"
#include "client/conect.h"
#include "harness.h"
#include "state/quit.h"

namespace {

// Every stat failure counts as absent, not only a missing file. Links are followed, so a dangling
// one is absent too.
bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Gives each test an open session record in its own temporary directory and puts the process-wide
// globals back afterwards, since quit_prepare and quit_init work on those globals rather than on
// arguments.
class QuitTest : public testing::Test {
 protected:
  void SetUp() override {
    keep_file_ = Cmd_backupfile;
    keep_name_ = Cmd_backupfilename;
    keep_settings_ = Quit_settings;
    keep_windep_ = Quit_windep;
    keep_once_ = Connected_server_once;
    // Clearing the hooks lets a test set just the one it watches.
    Quit_windep = {};
    record_ = dir_.file("quivane_record");
    Cmd_backupfile = fopen(record_.c_str(), "w");
    fputs("VERSION 7.10\npart: select_all\n", Cmd_backupfile);
    // The name has to be a heap copy because TearDown passes it to free.
    Cmd_backupfilename = strdup(record_.c_str());
    memset(&Quit_settings, 0, sizeof Quit_settings);
  }
  // The test's own stream and name are released before the saved pointers go back; the other way
  // round, the session's would be closed and freed. The stream may already be null, as
  // quit_prepare can close it.
  void TearDown() override {
    if (Cmd_backupfile) fclose(Cmd_backupfile);
    free(Cmd_backupfilename);
    Cmd_backupfile = keep_file_;
    Cmd_backupfilename = keep_name_;
    Quit_settings = keep_settings_;
    Quit_windep = keep_windep_;
    Connected_server_once = keep_once_;
  }
  qtest::TempDir dir_{"quit"};
  std::string record_;

 private:
  FILE *keep_file_ = nullptr;
  char *keep_name_ = nullptr;
  Quit_settings_rec keep_settings_;
  Quit_windep_calls keep_windep_;
  int keep_once_ = 0;
};

// arch_toggle stays 0 from SetUp, so these rows exercise the record alone. They share one fixture,
// and each starts from what the row before left behind.
TEST_F(QuitTest, TheSessionRecordIsRemovedKeptOrCopiedAsTheTogglesSay) {
  struct Case {
    const char *what;
    int toggle;
    std::string name;   // the field
    bool old_stays, still_open;
    std::string copy;   // where the record's lines end up, "" none
  } cases[] = {
      {"toggle off", 0, "", false, false, ""},
      {"toggle on, empty field", 1, "", true, true, ""},
      {"toggle on, its own name", 1, record_, true, false, ""},
      {"toggle on, a new name", 1, dir_.file("kept.cmd"), false, false, dir_.file("kept.cmd")},
  };
  for (const Case &k : cases) {
    // Rows 1 and 3 end with the record closed, so rows 2 and 4 write it afresh. Row 2 leaves it
    // open, and row 3 goes on with the same stream.
    if (!Cmd_backupfile) {
      Cmd_backupfile = fopen(record_.c_str(), "w");
      fputs("VERSION 7.10\npart: select_all\n", Cmd_backupfile);
    }
    Quit_settings.bkup_toggle = k.toggle;
    snprintf(Quit_settings.bkup_file, sizeof Quit_settings.bkup_file, "%s", k.name.c_str());
    EXPECT_EQ(quit_prepare(), 1) << k.what;
    EXPECT_EQ(exists(record_), k.old_stays) << k.what;
    EXPECT_EQ(Cmd_backupfile != nullptr, k.still_open) << k.what;
    if (!k.copy.empty()) {
      // Nothing here flushes the stream after fputs, so an exact match also shows that lines still
      // buffered reach the copy.
      EXPECT_EQ(qtest::read_file(k.copy), "VERSION 7.10\npart: select_all\n") << k.what;
    }
  }
}

// bkup_toggle is 0 here, which on a quit that goes through removes the record. Its survival
// therefore shows that a refused archive name stops the quit before that step.
TEST_F(QuitTest, AnArchiveThatCannotBeNamedAbandonsTheQuitAndKeepsTheRecord) {
  int shown = 0;
  // The lambda captures nothing, so it reaches the local counter through this static pointer.
  static int *shown_at = nullptr;
  shown_at = &shown;
  Quit_windep.show = [] { ++*shown_at; };
  struct Case {
    std::string name;
    const char *message;
    // Calls of the show hook expected from a single quit_prepare; the counter is zeroed for each
    // row.
    int shows;
  } cases[] = {
      {"", "No file name specified to write Full Backup information to.", 0},
      {"~no_such_user_q7/a.archive", "Could not expand '~', try full name.", 0},
      {"/proc/no/such/a.archive", "cannot be created: its folder does not exist.", 1},
  };
  for (const Case &k : cases) {
    shown = 0;
    Quit_settings.arch_toggle = 1;
    snprintf(Quit_settings.arch_file, sizeof Quit_settings.arch_file, "%s", k.name.c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(quit_prepare(), -1) << k.name;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(k.message), std::string::npos) << k.name << ": " << err;
    EXPECT_EQ(shown, k.shows) << k.name;
    EXPECT_TRUE(exists(record_));
    EXPECT_NE(Cmd_backupfile, nullptr);
  }
}

TEST_F(QuitTest, TheConfirmationProposesTheRecordAndADatedArchiveName) {
  Connected_server_once = 1;
  // Both toggles start at 1 so that the zeros expected below prove quit_init resets them.
  Quit_settings.bkup_toggle = Quit_settings.arch_toggle = 1;
  quit_init();
  EXPECT_EQ(std::string(Quit_settings.bkup_file), record_);
  EXPECT_EQ(Quit_settings.bkup_sensitive, 1);
  EXPECT_EQ(Quit_settings.bkup_toggle, 0);
  EXPECT_EQ(Quit_settings.arch_toggle, 0);
  EXPECT_EQ(Quit_settings.arch_sensitive, 1);
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  char month_day[40];
  snprintf(month_day, sizeof month_day, "quivane%02d%02d_", t.tm_mon + 1, t.tm_mday);
  // Twelve characters cover "quivane", four digits and the underscore: on 3 February,
  // "quivane0203_".
  EXPECT_EQ(std::string(Quit_settings.arch_file).substr(0, 12), month_day);
  // The time digits change from run to run, so only the length is compared: 7 + 4 + 1 + 4 + 8 = 24
  // characters.
  EXPECT_EQ(strlen(Quit_settings.arch_file), strlen("quivane0203_0905.archive"));
  // With no server ever connected, the archive choice is greyed out, although the same call
  // enabled it above.
  Connected_server_once = 0;
  quit_init();
  EXPECT_EQ(Quit_settings.arch_sensitive, 0);
}

}  // namespace
