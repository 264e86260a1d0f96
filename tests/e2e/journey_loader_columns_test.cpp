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

INSTANTIATE_TEST_SUITE_P(Screens, JourneyLoaderColumns,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
