// The File Selection dialog keeps one filter for the client's own files and
// one for the files of a server on another host: a person who moved the
// filter for a command file, then browsed the server's folders for data,
// finds the command file's folder again at the next command file.
#include <gtest/gtest.h>

#include <Xm/FileSB.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "client/conect.h"
#include "journey_geom.h"
#include "ui/command_dialog.h"
#include "ui/file_select.h"
#include "xm_lists.h"

namespace {

class JourneyFileSelectSides : public qtest::JourneyModelRoad {
 protected:
  // The stand-in of the road reports a host name of its own: the server's
  // files are listed through it.
  void SetUp() override {
    setenv("QUIVANE7_SERVER_HOST", "far-away-host", 1);
    JourneyModelRoad::SetUp();
    unsetenv("QUIVANE7_SERVER_HOST");
  }
  static Widget cancel() { return XmFileSelectionBoxGetChild(Fileselect_dialog, XmDIALOG_CANCEL_BUTTON); }
  // The filter typed and applied with Return; the directory list then
  // lists dir.
  static void filter_to(const std::string &dir) {
    type_into(Fileselect_filter_text, dir + "/*");
    ASSERT_TRUE(wait_for([&] {
      const auto items = qtest::xm_list_items(Fileselect_dir_list);
      return !items.empty() && items[0].compare(0, dir.size() + 1, dir + "/") == 0;
    })) << "the directory list does not list " << dir;
  }
  static void closed() {
    click(cancel());
    ASSERT_TRUE(wait_for([] { return !up(Fileselect_dialog); }));
  }
};

TEST_P(JourneyFileSelectSides, EachSideReturnsWithTheFilterTheUserLeft) {
  if (alone()) return;
  const std::string mine = work("commands");
  ASSERT_EQ(mkdir(mine.c_str(), 0755), 0);
  const std::string theirs = qtest::test_data() + "/vtk";

  // A command file to play: the client's own files.
  menu("File", {"Command..."});
  ASSERT_TRUE(wait_for([] { return Command_dialog && up(Command_dialog); }));
  click(Cmd_play_tggl);
  ASSERT_TRUE(wait_for([] { return Fileselect_dialog && up(Fileselect_dialog); }));
  filter_to(mine);
  ASSERT_FALSE(HasFatalFailure());
  closed();

  // Data files: the server's, listed through it.
  menu("File", {"Data (Reader)..."});
  ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); }));
  ASSERT_STREQ(Con_mach[1], "far-away-host") << "the server's files are not the ones listed";
  filter_to(theirs);
  ASSERT_FALSE(HasFatalFailure());
  closed();

  // The next command file starts where the last one was looked for.
  click(Cmd_play_tggl);
  ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); }));
  EXPECT_EQ(text_of(Fileselect_filter_text), mine + "/*");
  const auto dirs = qtest::xm_list_items(Fileselect_dir_list);
  ASSERT_FALSE(dirs.empty());
  EXPECT_EQ(dirs[0].compare(0, mine.size() + 1, mine + "/"), 0) << dirs[0];
  closed();
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyFileSelectSides, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

}  // namespace
