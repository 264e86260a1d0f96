// A person's roads to files and back, each in the real main window on the
// real stand-in server, driven by the real pointer and keys.
//
// Geometry: a numbered series read and loaded, coloured by a variable, then
// File > Save > Geometric Entities... with the dialog's defaults: first the
// selected parts in the case format (one file per step, written by the
// stand-in), then the visible parts as a VRML scene over the steps; a
// Wavefront scene from the Command dialog's developer line; the VRML and
// Wavefront files parsed and their point and element counts compared with
// the parts', and the case files read back by a fresh client, which draws
// the same parts as the model was drawn.
//
// Context: a model coloured by a variable with an isosurface, saved from
// File > Save > Context..., every part deleted from Edit > Part > Delete...,
// and the context restored from File > Restore > Context...: the same parts
// in the same colours, the same picture; the same file restored in a fresh
// client gives the same picture too.  The same road on PLOT3D cases (one
// zone, three zones, a series of solutions beside one grid at its last
// step), coloured by a variable of the solution, followed by a full backup
// from File > Save >
// Full Backup... restored in a fresh client.  The replay of a context road
// saves the context again: the same file and companions come out.
//
// After each step the screen and the widgets are looked at; at the end the
// session record is played in a fresh client, which must answer every line
// and show the same picture and write the same files.  Each road runs at
// 1280 x 1024 and at 1024 x 768 with -smallscreen.
#include <gtest/gtest.h>

#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "anim/soltime.h"
#include "anim/ui/qintr_soltime_intf.h"
#include "app/ui/part_list.h"
#include "derived/ui/iso_panel.h"
#include "harness.h"
#include "journey_geom.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/solution_time.h"
#include "output/ui/savegeom_dlog.h"
#include "client_proc.h"
#include "model_client.h"
#include "state/ui/backup_dialog.h"
#include "state/ui/context_dialog.h"
#include "ui/command_dialog.h"
#include "ui/file_select.h"
#include "variables/var_time.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

using qtest::JourneyTest;
using qtest::Part_counts;
using qtest::Pixels;

// A line of a written file that holds the time it was written.
bool written_stamp(const std::string &line) { return line.find("Written ") != std::string::npos; }

class JourneySaveGeomRoad : public qtest::JourneyModelRoad {
 protected:
  // The stand-ins (this road's and its replay's) on a disk whose free space,
  // shown with two decimals, rounds up past it.
  void SetUp() override {
    setenv("QUIVANE7_SERVER_FREE_MB", "76449.359375", 1);
    JourneyModelRoad::SetUp();
  }
  void TearDown() override {
    JourneyModelRoad::TearDown();
    unsetenv("QUIVANE7_SERVER_FREE_MB");
  }
  // File > Save > Geometric Entities...: the dialog up.
  void open_savegeom() {
    menu("File", {"Save", "Geometric Entities..."});
    ASSERT_TRUE(wait_for([] { return up(Save_geom_dialog); })) << "the dialog is not up";
  }
  // The prefix typed and OK: the dialog goes and the message window reports
  // the save done.
  void save_as(const std::string &prefix) {
    const int done = qtest::count_of(messages(), Saved);
    type_into(Save_geomprefix_text, prefix, false);
    click(showing(Save_geom_dialog, "SaveGeomOkay"));
    ASSERT_EQ(qtest::xt_take_error(), "") << prefix;
    ASSERT_TRUE(wait_for([] { return !up(Save_geom_dialog); })) << "the dialog stays up";
    EXPECT_EQ(qtest::count_of(messages(), Saved), done + 1) << messages();
  }
  static constexpr const char *Saved = "The save of geometric entities has been completed.";
};

TEST_P(JourneySaveGeomRoad, CaseVrmlAndWavefrontWrittenWithTheDefaultsAndReadBack) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk/series", "mixed_0000.vtk");
  int first = 0, last = 0, steps = 0;
  float first_time = 0, last_time = 0;
  get_time_info(&first, &last, &first_time, &last_time, &steps);
  ASSERT_GE(steps, 2) << "the series has one step";
  const std::vector<Part_counts> held = qtest::shown_part_counts();
  ASSERT_FALSE(held.empty());
  const Pixels loaded = graphics("loaded");
  select_all_parts();
  colour_by("temperature");
  const Pixels coloured = graphics("coloured");
  ASSERT_GT(shown_pixels(coloured), 500) << "the model does not show";

  // The dialog's first opening: the case format, its directions, binary on,
  // the whole time line one step at a time.
  open_savegeom();
  EXPECT_EQ(qtest::xm_label_text(XmOptionButtonGadget(Save_geomformat_optmen)), "Case (Lumo)");
  EXPECT_EQ(text_of(Save_geomdirect_label).rfind("Please select the parts you wish to save", 0), 0u)
      << text_of(Save_geomdirect_label);
  EXPECT_TRUE(XmToggleButtonGetState(Save_geombin_tggl));
  EXPECT_TRUE(XtIsSensitive(Save_geombin_tggl));
  EXPECT_TRUE(XtIsSensitive(Save_geomtime_form)) << "the time steps cannot be chosen";
  EXPECT_EQ(atoi(text_of(Save_geombtime_text).c_str()), first);
  EXPECT_EQ(atoi(text_of(Save_geometime_text).c_str()), last);
  EXPECT_EQ(atoi(text_of(Save_geomstepby_text).c_str()), 1);
  EXPECT_GE(strtod(text_of(Save_geomfilesize_text).c_str(), nullptr), 0.1)
      << text_of(Save_geomfilesize_text);
  // The selected parts saved: one file a step, and the scene as it was.
  save_as(work("case"));
  if (HasFatalFailure()) return;
  std::vector<std::string> case_files;
  for (int k = 0; k < steps; k++) {
    char name[32];
    snprintf(name, sizeof name, "case_%04d.vtk", k);
    case_files.push_back(work(name));
    EXPECT_NE(qtest::read_file(case_files.back()), "") << name << " is not written";
  }
  expect_same_scene(coloured, graphics("case saved"), "after the case save");

  // Again, as VRML: the directions follow the format, binary is greyed.
  open_savegeom();
  choose(Save_geomformat_optmen, "VRML");
  EXPECT_EQ(text_of(Save_geomdirect_label).rfind("The visible parts will be saved as displayed.", 0), 0u)
      << text_of(Save_geomdirect_label);
  EXPECT_FALSE(XtIsSensitive(Save_geombin_tggl));
  EXPECT_TRUE(XtIsSensitive(Save_geomtime_form));
  save_as(work("scene"));
  if (HasFatalFailure()) return;
  // One scene a step, each with every part's nodes and elements.
  const std::string wrl = qtest::read_file(work("scene.wrl"));
  const std::vector<std::string> groups = qtest::vrml_groups(wrl);
  EXPECT_EQ((int)groups.size(), last - first + 1) << wrl.substr(0, 2000);
  for (size_t g = 0; g < groups.size(); g++) {
    const std::vector<qtest::Vrml_shape> shapes = qtest::vrml_shapes(groups[g]);
    for (const Part_counts &p : held) {
      SCOPED_TRACE(p.name + " in scene " + std::to_string(g));
      int shapes_of_part = 0, entries = 0;
      for (const qtest::Vrml_shape &s : shapes) {
        if (s.part != p.number) continue;
        shapes_of_part++;
        EXPECT_EQ((int)s.points.size(), 3 * p.nodes);
        entries += (int)s.entries.size();
        EXPECT_EQ(s.colours.size(), s.points.size()) << "not coloured by its nodes' values";
      }
      EXPECT_GE(shapes_of_part, 1);
      EXPECT_EQ(entries, p.elements);
    }
  }
  // The time of the scene on the screen is back.
  expect_same_scene(coloured, graphics("vrml saved"), "after the VRML save");

  // The Wavefront scene from the Command dialog's developer line.
  menu("File", {"Command..."});
  ASSERT_TRUE(wait_for([] { return up(Command_dialog); })) << "the Command dialog is not up";
  type_into(Cmd_entry_text, "test: wave " + work("wave"));
  ASSERT_EQ(qtest::xt_take_error(), "");
  const qtest::Obj_counts obj = qtest::obj_counts(qtest::read_file(work("wave.obj")));
  int nodes = 0;
  for (const Part_counts &p : held) {
    nodes += p.nodes;
    EXPECT_EQ(obj.elements.count(p.number) ? obj.elements.at(p.number) : 0, p.elements) << p.name;
  }
  EXPECT_EQ(obj.vertices, nodes);
  EXPECT_NE(qtest::read_file(work("wave.mtl")).find("newmtl quivane_mat_part_"), std::string::npos);
  click(Cmd_dismiss_but);
  ASSERT_TRUE(wait_for([] { return !up(Command_dialog); }));

  // The case files read back by a fresh client on a fresh stand-in, its
  // parts all built: the same parts, drawn as the model was before it was
  // coloured.
  expect_played("VERSION 7.1\ndata: format case\ndata: path " + work("") +
                    "\ndata: geometry case_0000.vtk\ndata: read\ndata_partbuild: begin\n"
                    "data_partbuild: select_all\ndata_partbuild: create\ndata_partbuild: end\n",
                loaded);
  if (HasFatalFailure()) return;
  const Pixels last_scene = graphics("last");
  expect_same_scene(coloured, last_scene, "after the Wavefront save");

  std::vector<std::string> files = case_files;
  files.insert(files.end(), {work("scene.wrl"), work("wave.obj"), work("wave.mtl")});
  for (const std::string &f : files) keep_file(f);
  expect_replay(last_scene, files, written_stamp);
}

class JourneyContextRoad : public qtest::JourneyModelRoad {
 protected:
  // Each part's colouring: its palette key and its own colour, by name.
  static std::map<std::string, std::vector<float>> colouring() {
    std::map<std::string, std::vector<float>> out;
    for (int i = 0; i < Num_p_loaded; i++) {
      const float *a = parts[i]->attributes;
      out[parts[i]->name] = {a[SLOT_COLORBY_PALETTE] > 0 ? 1.0f : 0.0f, a[SLOT_RGB_R], a[SLOT_RGB_G],
                             a[SLOT_RGB_B]};
    }
    return out;
  }
  // File > Save > Context...: the file named, Okay; the file and its
  // companions are written and the scene stays as it was.
  void save_context(const std::string &context, const Pixels &before) {
    save_context_from_menu(context);
    if (HasFatalFailure()) return;
    EXPECT_EQ(qtest::read_file(context).rfind("VERSION 7.100000\n", 0), 0u) << "no context written";
    EXPECT_NE(qtest::read_file(context + "_view"), "");
    EXPECT_NE(qtest::read_file(context + "_palettes"), "");
    expect_same_scene(before, graphics("saved"), "after the save");
  }
  // Every part deleted from Edit > Part > Delete..., its question answered
  // Okay: the list is empty and no part shows.
  void delete_every_part(const Pixels &before) {
    select_all_parts();
    okay_warning_when_up();
    menu("Edit", {"Part", "Delete..."});
    ASSERT_EQ(qtest::xt_take_error(), "");
    ASSERT_TRUE(wait_for([] { return Num_p_loaded == 0; })) << Num_p_loaded << " parts left";
    EXPECT_TRUE(qtest::xm_list_items(Main_part_list).empty());
    EXPECT_GT(JourneyTest::pixels_off(before, graphics("deleted"), 16), 500) << "the parts still show";
  }
  // File > Restore > Context...: the file chosen in the File Selection, its
  // every line played without an error box or a message of a stop.
  void restore_context(const std::string &context) {
    const int stops = qtest::count_of(messages(), "stopped at its line");
    menu("File", {"Restore", "Context..."});
    ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); })) << "no file selection";
    type_into(Fileselect_file_text, context, false);
    click(Fileselect_okay_but);
    ASSERT_EQ(qtest::xt_take_error(), "") << messages();
    ASSERT_TRUE(wait_for([] { return !up(Fileselect_dialog); }));
    ASSERT_EQ(qtest::count_of(messages(), "stopped at its line"), stops) << messages();
  }
  // The scene (before, as shown) saved as context, every part deleted and
  // the context restored: the same parts in the same colours, the same
  // picture; restored in a fresh client, the same picture too.  The
  // restored picture.
  // between runs after the delete, before the restore.
  Pixels context_round_trip(const std::string &context, const Pixels &before,
                            const std::function<void()> &between = {}) {
    const std::vector<std::string> listed = qtest::xm_list_items(Main_part_list);
    const auto coloured = colouring();
    save_context(context, before);
    if (HasFatalFailure()) return Pixels();
    delete_every_part(before);
    if (HasFatalFailure()) return Pixels();
    if (between) between();
    restore_context(context);
    if (HasFatalFailure()) return Pixels();
    EXPECT_EQ(qtest::xm_list_items(Main_part_list), listed);
    EXPECT_EQ(colouring(), coloured);
    const Pixels restored = graphics("restored");
    expect_same_scene(before, restored, "the restored scene");
    expect_played("VERSION 7.1\nfile: restore_context " + context + "\n", before);
    return restored;
  }
  // What a context file sets: its command lines and the names of the parts
  // and variables of its head (the head's read and build lines are the
  // client's own record of how the data came, which a replay reads from the
  // context, not from the dialogs).
  static std::string context_settings(const std::string &text) {
    return qtest::lines_where(text, [](const std::string &line) {
      return line[0] != '#' || line.rfind("# Part Name", 0) == 0 ||
             line.rfind("# Variable Name", 0) == 0 || line.rfind("# Number ", 0) == 0;
    });
  }
  // The session record played in a fresh client, which then saves its
  // context too: it must give the picture want and the same context and
  // companions as the road saved in context (each naming its own files).
  void expect_replay_with_context(const Pixels &want, const std::string &context) {
    const std::string again = work("replayed.ctx");
    expect_played(record() + "file: save_context " + again + "\n", want);
    for (const char *companion : {"", "_view", "_palettes"}) {
      std::string got = qtest::read_file(again + companion);
      EXPECT_NE(got, "") << "the replay wrote no " << again << companion;
      for (size_t at = got.find(again); at != std::string::npos; at = got.find(again, at))
        got.replace(at, again.size(), context), at += context.size();
      std::string walked = qtest::read_file(context + companion);
      if (!companion[0]) got = context_settings(got), walked = context_settings(walked);
      EXPECT_EQ(got, walked) << "the replay's context" << companion << " differs";
    }
  }
};

TEST_P(JourneyContextRoad, SavedContextRestoredAfterTheDeleteAndInAFreshClient) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  select_all_parts();
  colour_by("temperature");
  // An isosurface of temperature from its quick panel.
  const int model_parts = Num_p_loaded;
  feature(2);
  ASSERT_TRUE(wait_for([] { return Feature_tbl[2].panel && up(Feature_tbl[2].panel); }));
  ASSERT_TRUE(click_row_ending(Featintr_isovar_list, "temperature"));
  type_into(Featintr_isoval_text, "6.5", false);
  click(button_labelled(Feature_tbl[2].panel, "      Create      "));
  ASSERT_EQ(qtest::xt_take_error(), "");
  ASSERT_EQ(Num_p_loaded, model_parts + 1);
  const Pixels before = graphics("before");
  ASSERT_GT(shown_pixels(before), 500) << "the model does not show";

  const std::string context = work("scene.ctx");
  const Pixels restored = context_round_trip(context, before);
  if (HasFatalFailure()) return;
  expect_replay_with_context(restored, context);
}

// Parts cut by the plane tool and by the sphere (the lines typed into the
// Command dialog: no menu row cuts): the hex block split in two, what of the
// pyramids and tets lies inside the sphere kept alone, and the tools then
// moved elsewhere. Saved as a context, every part deleted and the context
// restored, the pieces come back where they were cut and the tools where
// they stand, the same picture, the restore stopped by no line (each piece
// was written as "part: create", no keyword, and every later line naming a
// piece stopped the restore too); in a fresh client the same.
TEST_P(JourneyContextRoad, CutPiecesComeBackAfterTheDeleteAndInAFreshClient) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  select_all_parts();
  colour_by("temperature");
  const int model_parts = Num_p_loaded;
  for (const char *line :
       {"view_transf: plane 1 0.9 -1 -1", "view_transf: plane 2 0.9 3 -1",
        "view_transf: plane 3 0.9 3 3", "tools: plane line", "part: select_begin", " 1",
        "part: select_end", "part: cut_split", "view_transf: sphere_origin 3.5 0.5 0.5",
        "view_transf: sphere_radius 0.6", "tools: quadric sphere", "part: select_begin", " 2",
        "part: select_end", "part: cut_remove", "view_transf: plane 1 0.3 -1 -1",
        "view_transf: plane 2 0.3 3 -1", "view_transf: plane 3 0.3 3 3",
        "view_transf: sphere_origin 1 1 0.5", "part: select_begin", " 1", "part: select_end",
        "part: modify_begin", "part: visible OFF", "part: modify_end"})
    command_line(line);
  ASSERT_EQ(Num_p_loaded, model_parts + 3) << messages();
  const std::vector<std::string> listed = qtest::xm_list_items(Main_part_list);
  for (const char *piece : {"Hex block -", "Hex block +", "Pyramids and tets +"})
    EXPECT_NE(std::find_if(listed.begin(), listed.end(),
                           [&](const std::string &row) {
                             return row.find(piece) != std::string::npos;
                           }),
              listed.end())
        << piece;
  const Pixels before = graphics("before");
  ASSERT_GT(shown_pixels(before), 500) << "the pieces do not show";

  const std::string context = work("cut.ctx");
  const Pixels restored = context_round_trip(context, before);
  if (HasFatalFailure()) return;
  expect_replay_with_context(restored, context);
}

// The context road on PLOT3D cases, whose solutions hold a constant named
// Time beside the pseudo-variable Time, and the full backup of the same
// scene: one zone, three zones, and a series of solutions beside one grid
// at its last step.
class JourneyPlot3dRoad : public JourneyContextRoad {
 protected:
  // last_step: the series' last step, made current from the Solution Time
  // panel before the scene is saved; 0 leaves the first step current.
  void road(const std::string &dir, const std::string &grid, const std::string &solution,
            int last_step = 0) {
    if (alone()) return;
    load_plot3d(qtest::test_data() + "/plot3d" + dir, grid, solution);
    if (HasFatalFailure()) return;
    select_all_parts();
    colour_by("Density");
    if (HasFatalFailure()) return;
    if (last_step > 0) {
      feature(14);  // Solution Time
      ASSERT_TRUE(wait_for([] { return Feature_tbl[14].panel && up(Feature_tbl[14].panel); }));
      type_into(Featintr_soltimcur_text, std::to_string(last_step));
      ASSERT_TRUE(wait_for([&] { return Soltime_curstep == float(last_step); }))
          << "the series is not at step " << last_step;
    }
    const Pixels before = graphics("before");
    ASSERT_GT(shown_pixels(before), 500) << "the model does not show";

    const std::string context = work("flow.ctx");
    // The context is restored over a case put back to its first step.
    const Pixels restored = context_round_trip(context, before, [&] {
      if (last_step > 0) soltime_update_time(0.0f, 1);
    });
    if (HasFatalFailure()) return;
    if (last_step > 0) {
      // The context holds the step and brings it back; the replay's own
      // context (compared below) shows that a fresh client came back to it.
      EXPECT_NE(qtest::read_file(context).find("solution_time: current_step " +
                                               std::to_string(last_step) + ".000000\n"),
                std::string::npos);
      EXPECT_EQ(Soltime_curstep, float(last_step)) << "the context's step";
    }
    // The palettes of the pseudo-variables were saved with the rest.
    EXPECT_NE(qtest::read_file(context + "_palettes").find("variable_type time\n"), std::string::npos);

    // The full backup of the same scene, from its dialog, restored in a
    // fresh client: the same picture.
    const std::string info = work("flow.archive");
    save_full_backup_from_menu(info, work(""));
    if (HasFatalFailure()) return;
    const std::unique_ptr<qtest::DrivenClient> started = fresh_driven_client();
    ASSERT_TRUE(started);
    qtest::DrivenClient &fresh = *started;
    EXPECT_EQ(fresh.driver.send("file: restore_full_backup " + info, 60000), "ok")
        << fresh.client->err();
    expect_same_scene(restored, qtest::settled_graphics(fresh, work("backup.ppm")),
                      "the restored backup");
    EXPECT_TRUE(fresh.driver.send_only("quit"));
    fresh.client->wait_exit(std::chrono::seconds(30));

    expect_replay_with_context(restored, context);
  }
};

class JourneyContextPlot3dOneZone : public JourneyPlot3dRoad {};
TEST_P(JourneyContextPlot3dOneZone, ContextAndBackupRestored) { road("", "demo16.xyz", "demo16.q"); }
class JourneyContextPlot3dZones : public JourneyPlot3dRoad {};
TEST_P(JourneyContextPlot3dZones, ContextAndBackupRestored) {
  road("", "zones3_fbe.xyz", "zones3_fbe.q");
}
class JourneyContextPlot3dSeries : public JourneyPlot3dRoad {};
TEST_P(JourneyContextPlot3dSeries, ContextAndBackupRestored) {
  road("/series", "flow.xyz", "flow_0000.q", 2);
}

// Where a window stands on the screen and how large it is, as the X server
// has it.
struct Placed {
  int x = 0, y = 0;
  unsigned w = 0, h = 0;
  bool operator==(const Placed &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
std::ostream &operator<<(std::ostream &os, const Placed &p) {
  return os << p.w << "x" << p.h << "+" << p.x << "+" << p.y;
}
Placed placed(Widget w) {
  Placed p;
  Display *d = XtDisplay(w);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, XtWindow(w), &a)) return p;
  Window child;
  XTranslateCoordinates(d, XtWindow(w), DefaultRootWindow(d), 0, 0, &p.x, &p.y, &child);
  p.w = (unsigned)a.width;
  p.h = (unsigned)a.height;
  return p;
}

// The Save Geometric Entities dialog keeps its size, and its buttons their
// places, as each format is picked from its option menu with the pointer.
TEST_P(JourneySaveGeomRoad, TheDialogKeepsItsSizeAsEachFormatIsPicked) {
  if (alone()) return;
  menu("File", {"Save", "Geometric Entities..."});
  ASSERT_TRUE(wait_for([] { return up(Save_geom_dialog); })) << "the dialog is not up";
  Widget shell = XtParent(Save_geom_dialog);
  const std::vector<Widget> buttons = {showing(Save_geom_dialog, "SaveGeomOkay"),
                                       showing(Save_geom_dialog, "SaveGeomCancel"),
                                       showing(Save_geom_dialog, "SaveGeomHelp")};
  for (Widget b : buttons) ASSERT_NE(b, nullptr);
  const Placed opened = placed(shell);
  std::vector<Placed> at;
  for (Widget b : buttons) at.push_back(placed(b));
  for (const Menu_item_rec &row : Save_geomformat_menu) {
    SCOPED_TRACE(row.label);
    choose(Save_geomformat_optmen, row.label);
    settle();
    EXPECT_EQ(placed(shell), opened);
    for (size_t k = 0; k < buttons.size(); k++) EXPECT_EQ(placed(buttons[k]), at[k]) << XtName(buttons[k]);
  }
  click(showing(Save_geom_dialog, "SaveGeomCancel"));
  ASSERT_TRUE(wait_for([] { return !up(Save_geom_dialog); }));
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneySaveGeomRoad,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyContextRoad,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);
// Each case its own suite (and so its own test run), at the large screen.
INSTANTIATE_TEST_SUITE_P(Screens, JourneyContextPlot3dOneZone, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyContextPlot3dZones, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyContextPlot3dSeries, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

}  // namespace
