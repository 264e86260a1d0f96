// A part loader used as a person uses it, with the real pointer and keys in
// the real main window on the real stand-in, for each loader the stand-in
// can feed (the generic loader on a Case file, the PLOT3D loader on a
// three-zone grid): a variable activated by a line typed into File >
// Command..., a first part made with the loader, a "data_partbuild:" line
// typed meanwhile, a second part made, the loader closed and every part
// coloured by the variable.  The loader's build period is one: the record
// holds one "data_partbuild: begin", and played in a fresh client it gives
// the same picture (a second "begin" there would start the build again
// after the first part, which would then never receive the variable).
#include <gtest/gtest.h>

#include <Xm/List.h>

#include <string>
#include <vector>

#include "data/ui/data_windep.h"
#include "data/ui/plot3d_dialog.h"
#include "harness.h"
#include "journey_geom.h"
#include "journey_session.h"
#include "model/part_table.h"
#include "ui/command_dialog.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

// One loader's road: its dialog, the list whose rows make parts, the button
// that makes them, the one that closes it; the variable the parts show.
struct Loader_road {
  const char *name;
  const char *variable;
  Widget (*dialog)();
  Widget (*rows)();
  const char *create, *close;
};

// The rows the list shows selected (from 1).
std::vector<int> selected_rows(Widget list) {
  int *pos = nullptr, n = 0;
  std::vector<int> rows;
  if (XmListGetSelectedPos(list, &pos, &n)) rows.assign(pos, pos + n);
  XtFree(reinterpret_cast<char *>(pos));
  return rows;
}

int count_lines(const std::string &text, const std::string &line) {
  int n = 0;
  for (size_t at = 0; (at = text.find("\n" + line + "\n", at)) != std::string::npos; at++) n++;
  return n;
}

class JourneyLoaderLines : public qtest::JourneyModelRoad {
 protected:
  // A line typed into File > Command...'s entry field and entered; the
  // dialog closed again, as it stands over the loader's lower buttons.
  void typed_line(const std::string &line) {
    menu("File", {"Command..."});
    ASSERT_TRUE(wait_for([] { return Command_dialog && up(Command_dialog); })) << "no Command dialog";
    type_into(Cmd_entry_text, line);
    ASSERT_EQ(qtest::xt_take_error(), "") << line;
    click(Cmd_dismiss_but);
    ASSERT_TRUE(wait_for([] { return !up(Command_dialog); }));
  }

  // The road on a loader that is up: a part from row 1, a typed line of the
  // loader's category, a part from row 2, Close; then every part coloured.
  void two_parts_around_a_typed_line(const Loader_road &road) {
    Widget dialog = road.dialog();
    ASSERT_TRUE(dialog && up(dialog));
    typed_line("variables: activate " + std::string(road.variable));
    const int had = Num_p_loaded;
    click_row(road.rows(), 1);
    click(showing(dialog, road.create));
    ASSERT_EQ(qtest::xt_take_error(), "");
    ASSERT_EQ(Num_p_loaded, had + 1);
    typed_line("data_partbuild: description typed meanwhile");
    // The same list, row 1 off and row 2 on, in whichever selection mode.
    click_row(road.rows(), 2);
    if (selected_rows(road.rows()).size() != 1) click_row(road.rows(), 1);
    ASSERT_EQ(selected_rows(road.rows()), std::vector<int>{2});
    click(showing(dialog, road.create));
    ASSERT_EQ(qtest::xt_take_error(), "");
    ASSERT_EQ(Num_p_loaded, had + 2);
    click(showing(dialog, road.close));
    ASSERT_TRUE(wait_for([dialog] { return !up(dialog); }));
    qtest::journey_colour_all_by(road.variable);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(count_lines(record(), "data_partbuild: begin"), 1) << record();
    expect_replay(graphics(std::string("coloured_") + road.name));
  }
};

const Loader_road Case_road = {"Case", "temperature", [] { return File_genericdata_dialog; },
                               [] { return Data_generic_part_list; }, "DataGenericLoadSelected",
                               "DataGenericUnstClose"};
const Loader_road Plot3d_road = {"PLOT3D", "Density", [] { return File_plot3ddata_dialog; },
                                 [] { return File_plot3dzones_list; }, "Plot3dCreate", "Plot3dClose"};

TEST_P(JourneyLoaderLines, ALineTypedWhileTheGenericLoaderIsUpKeepsItsBuildOne) {
  if (alone()) return;
  read_case(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  two_parts_around_a_typed_line(Case_road);
}

TEST_P(JourneyLoaderLines, ALineTypedWhileThePlot3dLoaderIsUpKeepsItsBuildOne) {
  if (alone()) return;
  read_plot3d(qtest::test_data() + "/plot3d", "zones3_ascii.xyz", "zones3_ascii.q");
  ASSERT_FALSE(HasFatalFailure());
  two_parts_around_a_typed_line(Plot3d_road);
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyLoaderLines, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

}  // namespace
