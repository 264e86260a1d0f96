// Removing a case reaches the folders above the case table in their
// start-up order: the parts folder frees the slot, the data folder empties
// the case's reading text, and only then are the archive sections reset,
// and only when no case is left.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "client/cases.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/globals.h"
#include "data/data_dlog.h"
#include "data/readcmds.h"
#include "flow/emitters.h"
#include "flow/surf_emitter.h"
#include "harness.h"
#include "kept_value.h"
#include "time_line.h"

namespace {

// Slots 0 ("Case 1") and 2 ("Case 3") in use, both read with format 3 and
// holding a reading text; no server, and none can be started.
class CaseRemoval : public testing::Test {
 protected:
  void SetUp() override {
    globals_init(1);
    memset(Case_info, 0, sizeof Case_info);
    Case_info[0] = {1, "Case 1"};
    Case_info[2] = {1, "Case 3"};
    Case_cnt = 2;
    Case_num = 0;
    Con_prog = 1;
    Recrdr = 0;
    Connect_timeout = 5;
    Con_mode[0] = 0;
    snprintf(Con_mach[0], CON_TEXT, "localhost");
    snprintf(Con_exec[0], CON_TEXT, "%s", "/nonexistent/quivane7.server");
    for (int c : {0, 2}) {
      Data_format[c] = 3;
      saved_text[c] = Data_readcmds[c];
      snprintf(text[c], sizeof text[c], "# data: format 3");
      Data_readcmds[c] = text[c];
    }
    const char *t = getenv("TMPDIR");
    saved_tmpdir = t ? t : "";
    setenv("TMPDIR", tmp.path().c_str(), 1);
  }
  void TearDown() override {
    for (int c : {0, 2}) Data_readcmds[c] = saved_text[c];
    if (saved_tmpdir.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", saved_tmpdir.c_str(), 1);
    globals_init(1);
  }
  // Command_proc_err after the line: 1 when it failed.
  int run(const std::string &line) {
    Command_proc_err = 0;
    testing::internal::CaptureStderr();
    cmd_process(line.c_str());
    testing::internal::GetCapturedStderr();
    return Command_proc_err;
  }
  char text[MAX_CASES][64] = {};
  char *saved_text[MAX_CASES] = {};
  qtest::TempDir tmp{"qcaseremoval"};
  std::string saved_tmpdir;
  // The last case's removal builds the one step of no time sets.
  qtest::TimeLine time_line;
};

TEST_F(CaseRemoval, DeleteDropsTheCaseAndKeepsTheOthersSettings) {
  EXPECT_EQ(run("case: delete Case 3"), 0);
  EXPECT_EQ(Case_cnt, 1);
  EXPECT_EQ(Case_info[2].active, 0);
  EXPECT_STREQ(Case_info[2].name, "");
  EXPECT_STREQ(Data_readcmds[2], "");
  EXPECT_STREQ(Data_readcmds[0], "# data: format 3");
  EXPECT_EQ(Data_format[0], 3);  // a case is left: no archive reset
  EXPECT_EQ(Case_num, 0);
}

// The replacement's server cannot start, so the slot is kept under its old
// name; what the removal did stays done.
TEST_F(CaseRemoval, ReplacingTheOnlyCaseResetsTheArchiveSections) {
  Case_info[2] = {0, ""};
  Case_cnt = 1;
  EXPECT_EQ(run("case: replace 'Case 1' 'Wing'"), 1);
  EXPECT_EQ(Case_cnt, 1);
  EXPECT_EQ(Case_info[0].active, 1);
  EXPECT_STREQ(Case_info[0].name, "Case 1");
  EXPECT_STREQ(Data_readcmds[0], "");
  EXPECT_EQ(Data_format[0], DATA_FORMAT_CASEFILE);
  EXPECT_EQ(Data_format[2], DATA_FORMAT_CASEFILE);
}

// A surface pick armed for a trace part of the case goes with the case: it
// would otherwise start, for parts that are gone, on the pointer's next
// entry into the graphics area.
TEST_F(CaseRemoval, ADeletedCaseTakesBackAnArmedSurfacePick) {
  qtest::Kept<int> kind(Surf_restricted_emitter);
  qtest::Kept<Surf_pick_request_rec> request(Surf_pick_request);
  const int parents[] = {1};
  set_surf_quick_info(0, nullptr, 1, parents, nullptr, 1, 0, EMIT_SURF_POINT);
  ASSERT_EQ(Surf_pick_request.armed, 1);
  EXPECT_EQ(run("case: delete Case 3"), 0);
  EXPECT_EQ(Surf_pick_request.armed, 0);
  EXPECT_EQ(Surf_restricted_emitter, 0);
}

}  // namespace
