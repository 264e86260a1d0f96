// Variables whose names hold a blank ("Nodal Stress-normed", the vector
// "Nodal Position"), read by the real stand-in server: what the Color panel
// and the legend visibility dialog of the main window record names them as
// they are, and the record played in a fresh client (its own X server,
// servers and driver) answers "ok" to every line and leaves the part
// coloured by the variable with the legends shown.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/ToggleBG.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "app/ui/legend_visibility.h"
#include "app/ui/part_list.h"
#include "case_servers.h"
#include "client_proc.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "model_client.h"
#include "model_window_test.h"
#include "palette/palette_attr.h"
#include "palette/ui/color_panel.h"
#include "parts/qedit_part.h"
#include "record_capture.h"
#include "ui/menus.h"
#include "variables/ui/variables_windep.h"
#include "variables/variables.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

const char Stress_name[] = "Nodal Stress-normed";
const char Position_name[] = "Nodal Position";

class SpacedNamesReplay : public qtest::ModelWindowTest {
 protected:
  SpacedNamesReplay() { data_file_ = "/vtk/ball_spaced.vtk"; }
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
    saved_notify_ = Default_partedit_notify;
    Default_partedit_notify = 0;
    mainprt_list_refresh();
  }
  void TearDown() override {
    qtest::xt_take_error();
    Default_partedit_notify = saved_notify_;
    if (Main_showlgndcmpnts_dialog) XtUnmanageChild(Main_showlgndcmpnts_dialog);
    if (Main_part_list) XmListDeselectAllItems(Main_part_list);
    mainprt_list_select(0);
    for (int r = 0; Variables && r < Var_avail_cnt; r++)
      if (Variables[r].palette_id > 0) delete_palette(Variables[r].palette_id, 0);
    variables_.restore();
    qtest::ModelWindowTest::TearDown();
  }
  // The Color panel, with the one part selected in the main part list,
  // applies the variable of row r (of component 1..3 for a vector).
  static void colour_by(int r, int component) {
    XmListDeselectAllItems(Main_part_list);
    XmListSelectPos(Main_part_list, 1, False);
    mainprt_list_select(1);
    int minus = -1;
    main_interact_managethis(0, 1, &minus, &minus);
    ASSERT_NE(Featintr_colvar_list, nullptr);
    if (component > 0)
      XtarvOptionMenuSetState(Featintr_colbyvctcmp_optmen, Featintr_colbyvctcmp_menu, component, 0);
    XmListDeselectAllItems(Featintr_colvar_list);
    const int pos = var_pos_from_uniqid(Variables[r].uniq_id, 11, 0);
    ASSERT_GE(pos, 0);
    XmListSelectPos(Featintr_colvar_list, pos + 1, False);
    qtest::xt_activate(XtNameToWidget(Feature_tbl[0].panel, "PartIntrClrUpdtButton"));
  }
  // The legend visibility dialog, components shown, flips the legend of
  // the row whose text ends in entry, selected as a click selects it.
  static void flip_legend(const std::string &entry) {
    main_showlegendCB(nullptr, nullptr, nullptr);
    ASSERT_NE(Main_showlgndvar_list, nullptr);
    qtest::xt_toggle(Main_legendcomp_tggl, True);
    const std::vector<std::string> rows = qtest::xm_list_items(Main_showlgndvar_list);
    int pos = 0;
    for (size_t k = 0; k < rows.size() && !pos; k++)
      if (rows[k].size() >= entry.size() &&
          rows[k].compare(rows[k].size() - entry.size(), entry.size(), entry) == 0)
        pos = (int)k + 1;
    ASSERT_GT(pos, 0) << entry << " is not listed";
    XmListDeselectAllItems(Main_showlgndvar_list);
    XmListSelectPos(Main_showlgndvar_list, pos, True);
  }
  static bool legend_shown(int palette, int component) {
    float settings[LGND_SETTINGS] = {0};
    return palette_attributes(palette, component, settings, nullptr, nullptr, 0) >= 0 &&
           settings[0] != 0.0f;
  }
  qtest::Variables_kept variables_;
  int saved_notify_ = 1;
};

// Distinct strongly coloured tones of a picture (a black background and
// grey give none, a part in one constant colour a few).
size_t strong_tones(const qtest::Pixels &px) {
  std::set<unsigned long> tones;
  for (size_t k = 0; k + 2 < px.rgb.size(); k += 3) {
    const unsigned char *p = &px.rgb[k];
    if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60)
      tones.insert((unsigned long)p[0] << 16 | p[1] << 8 | p[2]);
  }
  return tones.size();
}

TEST_F(SpacedNamesReplay, ColourPanelAndLegendRecordsReplayInAFreshClient) {
  const int stress = varindx_by_name(Stress_name), position = varindx_by_name(Position_name);
  ASSERT_GE(stress, 0);
  ASSERT_GE(position, 0);
  const int part = parts[0]->number;
  const std::string lines = qtest::recorded_lines([&] {
    colour_by(position, 2);  // "Y"
    colour_by(stress, 0);
    flip_legend(Stress_name);
    flip_legend(std::string(Position_name) + "[Y]");
  });
  EXPECT_EQ(qtest::xt_take_error(), "");
  // The state made here: the part coloured by the scalar, both legends on.
  const int key = Variables[stress].palette_id, vector_key = Variables[position].palette_id;
  ASSERT_GT(key, 0) << lines;
  ASSERT_GT(vector_key, 0) << lines;
  EXPECT_EQ(part_by_number(part)->attributes[SLOT_COLORBY_PALETTE], (float)key) << lines;
  EXPECT_TRUE(legend_shown(key, 0));
  EXPECT_TRUE(legend_shown(vector_key, 2));
  for (const char *named : {"part: colorby_palette Nodal Position y\n",
                            "part: colorby_palette Nodal Stress-normed\n",
                            "legend: select_palette_begin\nNodal Stress-normed\n",
                            "legend: select_palette_begin\nNodal Position y\n"})
    EXPECT_NE(lines.find(named), std::string::npos) << named << "in\n" << lines;

  // The record played line by line in a fresh client of the same model.
  qtest::TempDir files("qspaced");
  qtest::write_file(files.file("build.cmd"),
                    "VERSION 7.1\ndata_partbuild: begin\ndata_partbuild: select_all\n"
                    "data_partbuild: create\ndata_partbuild: end\n");
  qtest::DrivenClient fresh(std::vector<std::string>{
      "-c", "-case", qtest::test_data() + data_file_, "-p", files.file("build.cmd")});
  ASSERT_TRUE(fresh.xvfb.ok());
  ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
  ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
  const qtest::Pixels before = qtest::settled_graphics(fresh, files.file("before.ppm"));
  ASSERT_TRUE(before.ok());
  EXPECT_LT(strong_tones(before), 10u) << "the part in its one constant colour before";
  for (const std::string &line : qtest::split_lines(lines))
    EXPECT_EQ(fresh.driver.send(line, 30000), "ok") << line << "\n" << fresh.client->err();
  const qtest::Pixels after = qtest::settled_graphics(fresh, files.file("after.ppm"));
  ASSERT_TRUE(after.ok());
  EXPECT_GT(strong_tones(after), 20u) << "the part and the legends in the palette's tones";

  // The part coloured by the scalar: taking its colouring away leaves the
  // legends' tones alone, far fewer.
  EXPECT_EQ(fresh.driver.send("part: modify_begin", 30000), "ok");
  EXPECT_EQ(fresh.driver.send("part: colorby_palette none", 30000), "ok");
  EXPECT_EQ(fresh.driver.send("part: modify_end", 30000), "ok");
  const qtest::Pixels legends = qtest::settled_graphics(fresh, files.file("legends.ppm"));
  ASSERT_TRUE(legends.ok());
  EXPECT_GT(strong_tones(legends), 0u) << "the legends stay";
  EXPECT_LT(strong_tones(legends) * 2, strong_tones(after));
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  EXPECT_EQ(fresh.client->wait_exit(std::chrono::seconds(30)), 0) << fresh.client->err();
}

}  // namespace
