// The folders' install calls into the category table: what an install
// replaces and keeps, an unknown category, and the part interface refresh
// that every part-making category was given at start-up.
#include <gtest/gtest.h>

#include <string>

#include "client/command_dlog.h"
#include "command_fixture.h"
#include "parts/part_apply.h"

using namespace cmdtest;

namespace {

TEST(CmdInstall, InstallReplacesOnlyWhatItIsGiven) {
  int cat = cmd_find_category("savegeom:");
  ASSERT_GE(cat, 0);
  Cmd_category_rec saved = Cmds_cat[cat];
  Cmds_cat[cat].proc = cmd_refuse_unbuilt;  // the row as a category not built starts
  cmd_select_reset();
  Calls.clear();
  Proc_result = 1;
  // Names compare without regard to case; null arguments keep the row's entries.
  cmd_category_install("SAVEGEOM:", nullptr, test_alt_proc, nullptr, nullptr, Test_keywords);
  EXPECT_EQ(Cmds_cat[cat].proc, cmd_refuse_unbuilt);
  EXPECT_EQ(Cmds_cat[cat].special_rec, saved.special_rec);
  EXPECT_EQ(Cmds_cat[cat].refresh, saved.refresh);
  // A slot-1 row reaches the installed processor; any other keyword still
  // gets the shared refusal.
  EXPECT_EQ(cmd_process("savegeom: alt"), cat);
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_TRUE(Calls[0].alternate);
  Command_proc_err = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(cmd_process("savegeom: visible ON"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: savegeom: visible - Bad parameter\n");
  EXPECT_EQ(Command_proc_err, 1);
  Cmds_cat[cat] = saved;
}

TEST(CmdInstallDeathTest, UnknownCategoryStopsTheProgram) {
  EXPECT_DEATH(cmd_category_install("nosuch:", test_proc, nullptr, nullptr, nullptr, nullptr),
               "cmd_category_install: no category nosuch:");
}

int Editor_refreshes = 0;
void count_editor_refresh() { Editor_refreshes++; }

// A line of a part-making category brings the part interface up to date;
// other categories leave it alone. Either way the mark is cleared.
TEST(CmdInstall, PartMakingCategoriesRefreshThePartInterface) {
  struct Case {
    const char *category;
    int editor_refreshes;
  };
  static const Case cases[] = {
      {"clip:", 1},     {"contour:", 1},     {"dpart:", 1},    {"isos:", 1},
      {"profile:", 1},  {"ptrace:", 1},      {"part:", 1},     {"vctarrow:", 1},
      {"elevsurf:", 1}, {"model:", 1},       {"devsrf:", 1},   {"subset:", 1},
      {"tensor:", 1},   {"anim_traces:", 0}, {"tools:", 0},    {"savegeom:", 0},
      {"data:", 0},     {"variables:", 0},
  };
  auto keep = Part_apply_windep.editor_refresh;
  cmd_refresh();  // what earlier tests left marked
  Part_apply_windep.editor_refresh = count_editor_refresh;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.category);
    int cat = cmd_find_category(c.category);
    ASSERT_GE(cat, 0);
    Editor_refreshes = 0;
    Cmds_cat[cat].refresh_needed = 1;
    cmd_refresh();
    EXPECT_EQ(Editor_refreshes, c.editor_refreshes);
    EXPECT_EQ(Cmds_cat[cat].refresh_needed, 0);
  }
  Part_apply_windep.editor_refresh = keep;
}

}  // namespace
