// A part loader whose "Iblanked Part Creation" section a person opens keeps
// every control within reach at each screen size: its column scrolls once it
// is taller than the screen allows, and the loader's Close, at the column's
// end, is scrolled to and clicked with the real pointer (JourneyTest::click
// refuses a control off the screen or hidden outside the scrolled area),
// which closes the loader.  Both loaders with that section that the stand-in
// can feed: the PLOT3D loader on a three-zone grid, the generic loader on a
// structured Case file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/ui/data_windep.h"
#include "data/ui/plot3d_dialog.h"
#include "model/case_files.h"
#include "ui/command_dialog.h"
#include "xm_lists.h"
#include <Xm/ToggleB.h>
#include "harness.h"
#include "data/generic_loader.h"
#include "journey_geom.h"

namespace {

class JourneyLoaderColumns : public qtest::JourneyModelRoad {
 protected:
  // One structured block of 4 x 3 x 2 nodes read: the generic loader opens
  // on its structured section, which holds the iblank section.
  void read_block() {
    {
      std::ofstream f(work("block.vtk"));
      f << "# vtk DataFile Version 2.0\nblock\nASCII\nDATASET STRUCTURED_GRID\nDIMENSIONS 4 3 2\n"
        << "POINTS 24 float\n";
      for (int k = 0; k < 2; k++)
        for (int j = 0; j < 3; j++)
          for (int i = 0; i < 4; i++) f << i << " " << j << " " << k << "\n";
    }
    const std::string file = work("block.vtk");
    read_case(file.substr(0, file.rfind('/')), "block.vtk");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(wait_for([] { return File_genericdata_dialog && up(File_genericdata_dialog); }));
  }
  // The section opened with its arrow; the loader then closed with Close.
  void close_with_the_iblank_section_open(Widget dialog, Widget arrow, const char *close) {
    ASSERT_TRUE(dialog && up(dialog));
    click(arrow);
    ASSERT_FALSE(HasFatalFailure());
    click(showing(dialog, close));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(wait_for([dialog] { return !up(dialog); })) << "the loader did not close";
  }
};

TEST_P(JourneyLoaderColumns, ThePlot3dLoaderClosesWithItsIblankSectionOpen) {
  if (alone()) return;
  read_plot3d(qtest::test_data() + "/plot3d", "zones3_ascii.xyz", "zones3_ascii.q");
  ASSERT_FALSE(HasFatalFailure());
  close_with_the_iblank_section_open(File_plot3ddata_dialog, File_plot3diblank_arobut, "Plot3dClose");
}

TEST_P(JourneyLoaderColumns, TheGenericLoaderClosesWithItsIblankSectionOpen) {
  if (alone()) return;
  read_block();
  ASSERT_FALSE(HasFatalFailure());
  close_with_the_iblank_section_open(File_genericdata_dialog, Data_generic_iblank_arrow,
                                     "DataGenericStClose");
}

// The structured section shows a node range only for a part chosen in its
// list: before the block is clicked From and To are greyed and Min and Max
// empty (they showed 1 to 1 on every axis, a range of no part); clicked,
// the block's 4 x 3 x 2 nodes show.
TEST_P(JourneyLoaderColumns, TheGenericLoaderShowsARangeOnlyForTheChosenPart) {
  if (alone()) return;
  read_block();
  ASSERT_FALSE(HasFatalFailure());
  settle();
  const int dims[3] = {4, 3, 2};
  for (int a = 0; a < 3; a++) {
    SCOPED_TRACE("axis " + std::to_string(a));
    EXPECT_FALSE(XtIsSensitive(Data_generic_fields[GEN_RANGE + a * 3]));
    EXPECT_FALSE(XtIsSensitive(Data_generic_fields[GEN_RANGE + a * 3 + 1]));
    EXPECT_EQ(text_of(Data_generic_fields[GEN_MINMAX + a * 2]), "");
    EXPECT_EQ(text_of(Data_generic_fields[GEN_MINMAX + a * 2 + 1]), "");
  }
  ASSERT_TRUE(click_row_ending(Data_generic_part_list, "block"));
  for (int a = 0; a < 3; a++) {
    SCOPED_TRACE("axis " + std::to_string(a));
    const std::string dim = std::to_string(dims[a]);
    EXPECT_TRUE(XtIsSensitive(Data_generic_fields[GEN_RANGE + a * 3]));
    EXPECT_EQ(text_of(Data_generic_fields[GEN_RANGE + a * 3]), "     1");
    EXPECT_EQ(text_of(Data_generic_fields[GEN_RANGE + a * 3 + 1]), "     " + dim);
    EXPECT_EQ(text_of(Data_generic_fields[GEN_MINMAX + a * 2]), "     1");
    EXPECT_EQ(text_of(Data_generic_fields[GEN_MINMAX + a * 2 + 1]), "     " + dim);
  }
  click(showing(File_genericdata_dialog, "DataGenericStClose"));
}

// The PLOT3D loader's Multi-Zone toggle shows how the file was read, on
// each road that reads a grid of three zones: lines typed into File >
// Command... that give no PLOT3D settings (the stand-in works the file
// out), and the loader's own read with the toggle turned off by the person
// (the stand-in reads the zones all the same). The loader opened from the
// File menu afterwards must show the toggle set.
class JourneyMultiZone : public qtest::JourneyModelRoad {
 protected:
  const std::string dir = qtest::test_data() + "/plot3d";
  void expect_multi_zone_shown() {
    ASSERT_TRUE(wait_for([] { return Gexist[Case_num] != 0; })) << "nothing read";
    ASSERT_EQ(Plot3d_max_zones[Case_num], 3);
    if (File_plot3ddata_dialog && up(File_plot3ddata_dialog)) {
      settle();
      EXPECT_TRUE(XmToggleButtonGetState(File_plot3dmzone_tggl))
          << "Multi-Zone File shows unset in the loader that read three zones";
      click(showing(File_plot3ddata_dialog, "Plot3dClose"));
    }
    ASSERT_TRUE(wait_for([] { return !File_plot3ddata_dialog || !up(File_plot3ddata_dialog); }));
    menu("File", {"Data (Part Loader)..."});
    ASSERT_TRUE(wait_for([] { return File_plot3ddata_dialog && up(File_plot3ddata_dialog); }));
    settle();
    EXPECT_EQ(qtest::xm_list_items(File_plot3dzones_list).size(), 3u);
    EXPECT_TRUE(XmToggleButtonGetState(File_plot3dmzone_tggl))
        << "Multi-Zone File shows unset for a grid read as three zones";
    click(showing(File_plot3ddata_dialog, "Plot3dClose"));
  }
};

TEST_P(JourneyMultiZone, ReadByTypedLinesWithoutSettings) {
  if (alone()) return;
  menu("File", {"Command..."});
  ASSERT_TRUE(wait_for([] { return Cmd_entry_text && up(Cmd_entry_text); }));
  for (const std::string &line : {std::string("data: format plot3d"), "data: path " + dir,
                                  std::string("data: geometry zones3_ascii.xyz"),
                                  std::string("data: read")})
    type_into(Cmd_entry_text, line, true);
  expect_multi_zone_shown();
}

TEST_P(JourneyMultiZone, ReadByTheLoaderWithTheToggleTurnedOff) {
  if (alone()) return;
  menu("File", {"Data (Reader)..."});
  ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); }));
  choose(Fileselect_format_optmen, "PLOT3D");
  type_into(Fileselect_path_text, dir, false);
  type_into(Fileselect_geom_text, "zones3_ascii.xyz", false);
  click(Fileselect_okay_but);
  ASSERT_TRUE(wait_for([] { return File_plot3ddata_dialog && up(File_plot3ddata_dialog); }));
  if (XmToggleButtonGetState(File_plot3dmzone_tggl)) click(File_plot3dmzone_tggl);
  ASSERT_FALSE(XmToggleButtonGetState(File_plot3dmzone_tggl));
  click(File_plot3dread_but);
  expect_multi_zone_shown();
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyMultiZone, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

INSTANTIATE_TEST_SUITE_P(Screens, JourneyLoaderColumns,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
