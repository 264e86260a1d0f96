// A person's first roads through the client, each in the real main window
// on the real stand-in server, driven by the real pointer and keys: a model
// read through File > Data (Reader) and the part loader's Load All, coloured
// by a variable from the Colour panel and its legend shown from Legend...;
// an isosurface, a clip, contours, vector arrows and particle traces each
// made from its quick panel, and the clip's plane turned by a drag of the
// plane tool with the clip interactive, and the clip panel's "Tool
// Location..." opening the Transformation Editor on the plane tool, whose
// point typed there moves it; a distance query along the line
// tool made in the Query panel, plotted on a new plotter, shown as text and
// saved as XY data and formatted; a numbered series' structured block read
// with its I, J and K ranges shown, and queries over time at a node and at
// a point plotted; the probe on a block at the pointer with the p key, its
// listing saved.  After each step the screen and the widgets are looked
// at; at the end the session record is played in a fresh client, which
// must answer every line and show the same picture and write the same
// files.  Each road runs at 1280 x 1024 and at 1024 x 768 with -smallscreen.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/detail_editor.h"
#include "app/ui/feature_icons.h"
#include "app/ui/legend_visibility.h"
#include "app/ui/main_toggles.h"
#include "app/ui/part_list.h"
#include "data/generic_loader.h"
#include "data/ui/data_windep.h"
#include "derived/ui/clip_panel.h"
#include "derived/ui/contour_panel.h"
#include "derived/ui/iso_panel.h"
#include "flow/emitters.h"
#include "flow/surf_emitter.h"
#include "flow/ui/trace_panel.h"
#include "flow/ui/vctarrow_panel.h"
#include "harness.h"
#include "journey_geom.h"
#include "model_window_test.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/realtime.h"
#include "parts/ui/part_detedit_windep.h"
#include "model/tools.h"
#include "model/variables.h"
#include "palette/ui/color_panel.h"
#include "query/plotter.h"
#include "query/probe.h"
#include "query/query.h"
#include "query/ui/qintr_probequery_intf.h"
#include "query/ui/qintr_query_intf.h"
#include "render/display.h"
#include "state/ui/mousekey_dialog.h"
#include "ui/message_window.h"
#include "ui/prompt.h"
#include "ui/window_codes.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/transf_feedback_windep.h"
#include "view/ui/transf_tool_sections.h"
#include "variables/ui/variables_windep.h"
#include "view/viewports.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"
#include "ui/mainwin_state.h"
#include "window_survey.h"
#include "xm_lists.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

using qtest::JourneyTest;

class JourneyFirstRoads : public qtest::JourneyModelRoad {
 protected:
  // A model of the test data's vtk folder read and loaded (Load All).
  using JourneyModelRoad::load_model;
  void load_model(const std::string &file) { load_model(qtest::test_data() + "/vtk", file); }
};

TEST_P(JourneyFirstRoads, ReadLoadAllColourByAVariableAndShowItsLegend) {
  if (alone()) return;
  read_case(qtest::test_data() + "/vtk", "mixed.vtk");
  // The loader lists the model's three parts; Load All builds them.
  const std::vector<std::string> offered = qtest::xm_list_items(Data_generic_part_list);
  ASSERT_EQ(offered.size(), 3u);
  click(showing(File_genericdata_dialog, "DataGenericLoadAll"));
  ASSERT_EQ(qtest::xt_take_error(), "");
  ASSERT_EQ(Num_p_loaded, 3);
  click(showing(File_genericdata_dialog, "DataGenericUnstClose"));
  ASSERT_TRUE(wait_for([] { return !up(File_genericdata_dialog); }));
  // The main part list names them; the graphics area shows them.
  const std::vector<std::string> listed = qtest::xm_list_items(Main_part_list);
  ASSERT_EQ(listed.size(), 3u);
  for (size_t k = 0; k < 3; k++)
    EXPECT_NE(listed[k].find(parts[k]->name), std::string::npos) << listed[k];
  const qtest::Pixels loaded = graphics("loaded");
  ASSERT_TRUE(loaded.ok());
  const auto not_background = [&loaded](const unsigned char *c) {
    const unsigned char *bg = loaded.at(0, 0);
    return c[0] != bg[0] || c[1] != bg[1] || c[2] != bg[2];
  };
  EXPECT_GT(count_pixels(loaded, 0, 0, 1, 1, not_background), 500) << "the model does not show";

  // Every part selected in the main list, the Colour panel, temperature.
  select_all_parts();
  colour_by("temperature");
  for (int i = 0; i < Num_p_loaded; i++)
    EXPECT_GT(parts[i]->attributes[39], 0.0f) << parts[i]->name << " is not coloured";
  const qtest::Pixels coloured = graphics("coloured");
  // A colour ramp shows: many colours, blue and red among them.
  EXPECT_GT(count_pixels(coloured, 0, 0, 1, 1,
                         [](const unsigned char *c) { return c[2] > 150 && c[0] < 100; }),
            20)
      << "no low (blue) values show";
  EXPECT_GT(count_pixels(coloured, 0, 0, 1, 1,
                         [](const unsigned char *c) { return c[0] > 150 && c[2] < 100; }),
            20)
      << "no high (red) values show";

  // Legend...: the list names temperature; a click on it shows its legend.
  click(Main_showlegend_but);
  ASSERT_TRUE(wait_for([] { return up(Main_showlgndcmpnts_dialog); }));
  ASSERT_TRUE(click_row_ending(Main_showlgndvar_list, " temperature"))
      << testing::PrintToString(qtest::xm_list_items(Main_showlgndvar_list));
  const auto rows = [] { return qtest::xm_list_items(Main_showlgndvar_list); };
  EXPECT_TRUE(wait_for([&rows] {
    for (const std::string &r : rows())
      if (r == "(*) temperature") return true;
    return false;
  })) << testing::PrintToString(rows());
  const qtest::Pixels legend = graphics("legend");
  EXPECT_GT(JourneyTest::pixels_off(coloured, legend, 16), 200) << "no legend came";
  click(showing(Main_showlgndcmpnts_dialog, "Close"));

  expect_replay(legend);
}

// The derived parts' road, a suite of its own so that each suite's runs
// stay well inside its time limit.
class JourneyDerivedRoad : public JourneyFirstRoads {};

TEST_P(JourneyDerivedRoad, DerivedPartsFromTheirQuickPanels) {
  if (alone()) return;
  load_model("mixed.vtk");
  const int model_parts = Num_p_loaded;
  // Each made from its quick panel with the model's parts selected: one
  // new part each, with geometry of its own as the stand-in sent it (the
  // tool drawn for a clip changes the picture even when the clip is
  // empty), and the picture changes.
  qtest::Pixels last = graphics("model");
  const auto made = [&](const char *what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(qtest::xt_take_error(), "");
    const Part_rec *p = parts[Num_p_loaded - 1];
    if (p->type == PART_TRACE) {
      EXPECT_GT(p->trace_count, 0) << what << " holds no trace";
    } else if (p->type == PART_ARROW) {
      EXPECT_GT(p->line_object_size, 0) << what << " draws no arrow";
    } else {
      EXPECT_GT(p->element_count, 0) << what << " holds no element";
      EXPECT_GT(p->node_count, 0) << what << " holds no node";
    }
    const qtest::Pixels now = graphics(what);
    EXPECT_GT(JourneyTest::pixels_off(last, now, 16), 30) << what << " does not show";
    last = now;
  };
  const auto model_selected = [&] {
    click_rows(Main_part_list, 1, model_parts);
    ASSERT_EQ((int)qtest::main_list_selected_numbers().size(), model_parts);
  };

  // From feature id's panel: its variable (when a list is given) clicked,
  // the settings made, Create: one new part.
  const auto create_from = [&](int id, Widget *list, const char *variable,
                               const std::function<void()> &settings, const char *what) {
    SCOPED_TRACE(what);
    const int had = Num_p_loaded;
    model_selected();
    feature(id);
    ASSERT_TRUE(wait_for([id] { return Feature_tbl[id].panel && up(Feature_tbl[id].panel); }));
    if (list) {
      ASSERT_TRUE(click_row_ending(*list, variable));
    }
    settings();
    click(button_labelled(Feature_tbl[id].panel, "      Create      "));
    ASSERT_EQ(Num_p_loaded, had + 1) << qtest::xt_take_error();
    made(what);
  };
  create_from(2, &Featintr_isovar_list, "temperature",
              [] { type_into(Featintr_isoval_text, "6.5", false); }, "isosurface");
  create_from(4, nullptr, "", [] { choose(Featintr_cliptype_optmen, "Plane"); }, "clip");

  // The clip made interactive from its panel, and the plane tool turned by
  // a drag of its handle on the edge c2-c3 towards the plane's middle: the
  // clip follows the plane, and the drag and the clip's new place are
  // recorded.
  {
    SCOPED_TRACE("the clip's plane dragged");
    const int clip = parts[Num_p_loaded - 1]->number;
    ASSERT_EQ(parts[Num_p_loaded - 1]->type, PART_CLIP);
    click_row(Main_part_list, Num_p_loaded);
    ASSERT_EQ(qtest::main_list_selected_numbers(), std::vector<int>{clip});
    click(Featintr_clip_intracttggl);
    ASSERT_EQ(qtest::xt_take_error(), "");
    ASSERT_EQ(Do_realtime_clips, CLIP_TOOL_PLANE) << "the clip is not interactive";
    float c[4][3];
    plane_position(c[0], c[1], c[2], c[3], 0);
    float edge[3], towards[3];
    for (int k = 0; k < 3; k++) {
      edge[k] = (c[1][k] + c[2][k]) / 2;
      towards[k] = edge[k] - 0.2f * (c[1][k] - c[0][k]);
    }
    int hx = 0, hy = 0, tx = 0, ty = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(edge[0], edge[1], edge[2], &hx, &hy));
    ASSERT_TRUE(qtest::graphics_pixel_of(towards[0], towards[1], towards[2], &tx, &ty));
    std::vector<float> placed(&part_by_number(clip)->attributes[SLOT_TOOL_P1],
                              &part_by_number(clip)->attributes[SLOT_TOOL_P1 + 9]);
    const size_t had = record().size();
    ASSERT_TRUE(drag_in_graphics({{hx, hy}, {(hx + tx) / 2, (hy + ty) / 2}, {tx, ty}}))
        << "the drag did not reach the client";
    EXPECT_EQ(qtest::xt_take_error(), "");
    const std::string lines = record().substr(had);
    EXPECT_NE(lines.find("view_transf: function plane\nview_transf: rotate "), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("clip: "), std::string::npos) << "the clip's new place: " << lines;
    const Part_rec *moved = part_by_number(clip);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(std::vector<float>(&moved->attributes[SLOT_TOOL_P1],
                                 &moved->attributes[SLOT_TOOL_P1 + 9]),
              placed)
        << "the clip part did not take the plane's new place";
    // The clip is made again on the plane's new place: every node of it
    // lies on the plane through the tool's three corners.
    const auto off_plane = [clip]() {
      const Part_rec *p = part_by_number(clip);
      if (!p || p->node_count <= 0 || !p->coords) return -1.0;
      const float *a = &p->attributes[SLOT_TOOL_P1];
      double u[3], v[3], n[3];
      for (int k = 0; k < 3; k++) u[k] = a[3 + k] - a[k], v[k] = a[6 + k] - a[k];
      n[0] = u[1] * v[2] - u[2] * v[1];
      n[1] = u[2] * v[0] - u[0] * v[2];
      n[2] = u[0] * v[1] - u[1] * v[0];
      const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (len == 0) return -1.0;
      // Measured against the plane's size, so the model's scale does not matter.
      const double size = std::max(std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]),
                                   std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
      double worst = 0;
      for (int i = 1; i <= p->node_count; i++) {
        double d = 0;
        for (int k = 0; k < 3; k++) d += (p->coords[i][k] - a[k]) * n[k] / len;
        worst = std::max(worst, std::fabs(d));
      }
      return worst / size;
    };
    EXPECT_TRUE(wait_for([&] {
      const double d = off_plane();
      return d >= 0 && d < 1e-3;
    })) << "the clip's nodes lie up to " << off_plane() << " of the plane's size off it";
    made("the clip's plane dragged");
    click(Featintr_clip_intracttggl);
    EXPECT_EQ(Do_realtime_clips, -1);
  }

  // "Tool Location..." of the clip's panel opens the Transformation Editor
  // with its Plane function on and the plane section showing the tool's
  // points; a point's x typed there moves the tool (the picture changes)
  // and the field keeps the value.
  {
    SCOPED_TRACE("the clip's Tool Location...");
    ASSERT_TRUE(XtIsSensitive(Featintr_cliptoolloc_but));
    click(Featintr_cliptoolloc_but);
    ASSERT_EQ(qtest::xt_take_error(), "");
    ASSERT_TRUE(wait_for([] { return Transformation_dialog && up(Transformation_dialog); }))
        << "no Transformation Editor";
    EXPECT_TRUE(XmToggleButtonGetState(Transf_mode_menu[7].widget)) << "not in the Plane function";
    ASSERT_TRUE(Feedback_plane_form && up(Feedback_plane_form)) << "no plane section";
    // The fields hold the tool's first three corners.
    float c[4][3];
    plane_position(c[0], c[1], c[2], c[3], 0);
    std::vector<float> shown;
    for (Widget f : Feedback_pln_text) shown.push_back(std::strtof(text_of(f).c_str(), nullptr));
    for (int k = 0; k < 9; k++) EXPECT_NEAR(shown[k], c[k / 3][k % 3], 1e-3) << "field " << k;
    const qtest::Pixels before = graphics("tool located");
    char typed[32];
    snprintf(typed, sizeof typed, "%g", shown[0] + 0.5f);
    type_into(Feedback_pln_text[0], typed);
    ASSERT_EQ(qtest::xt_take_error(), "");
    float moved[4][3];
    plane_position(moved[0], moved[1], moved[2], moved[3], 0);
    EXPECT_NEAR(moved[0][0], shown[0] + 0.5f, 1e-3) << "the tool's first point did not move";
    for (int k = 1; k < 9; k++) EXPECT_NEAR(moved[k / 3][k % 3], c[k / 3][k % 3], 1e-3) << k;
    EXPECT_NEAR(std::strtof(text_of(Feedback_pln_text[0]).c_str(), nullptr), shown[0] + 0.5f, 1e-3)
        << "the field did not keep the value";
    const qtest::Pixels after = graphics("tool moved");
    EXPECT_GT(JourneyTest::pixels_off(before, after, 16), 30) << "the tool did not move on the screen";
    click(showing(Transformation_dialog, "TransfClose"));
    ASSERT_TRUE(wait_for([] { return !up(Transformation_dialog); })) << "the editor stays";
    last = graphics("editor closed");
  }

  create_from(1, &Featintr_cntrvar_list, "temperature", [] {}, "contours");
  create_from(5, &Featintr_varovar_list, "velocity", [] {}, "vector arrows");
  // Traces through velocity seeded at the nodes of the model's first part.
  create_from(3, &Featintr_tracevar_list, "velocity", [] {
    choose(Featintr_traceemitfrom_optmen, "Part");
    type_into(Featintr_tracepartid_text, "1");
  }, "traces");
  ASSERT_EQ(Num_p_loaded, model_parts + 5);
  EXPECT_GT(parts[Num_p_loaded - 1]->trace_count, 0) << "no trace runs";

  expect_replay(last);
}

// Traces seeded on points picked on the model's surface, armed from the
// trace panel (the velocity clicked in its list, Pick Surface, Create) and
// picked by two clicks in the graphics area: the session record, played
// in a fresh client, makes the same traces (the variable of the panel's
// list goes into the record with the picks).
class JourneyTraceSurfacePick : public JourneyFirstRoads {};

TEST_P(JourneyTraceSurfacePick, PointsPickedFromThePanelReplayTheSameTraces) {
  if (alone()) return;
  load_model("mixed.vtk");
  const int model_parts = Num_p_loaded;
  const Part_rec *m = parts[0];
  int wx[2] = {0, 0}, wy[2] = {0, 0};
  for (int k = 0; k < 2; k++)
    ASSERT_TRUE(qtest::graphics_pixel_of(m->xmin + (0.3f + 0.3f * k) * (m->xmax - m->xmin),
                                         m->ymin + 0.35f * (m->ymax - m->ymin), m->zmax, &wx[k],
                                         &wy[k]));
  const qtest::Pixels model = graphics("model");
  click_rows(Main_part_list, 1, model_parts);
  feature(3);
  ASSERT_TRUE(wait_for([] { return Feature_tbl[3].panel && up(Feature_tbl[3].panel); }));
  ASSERT_TRUE(click_row_ending(Featintr_tracevar_list, "velocity"));
  choose(Featintr_traceemitfrom_optmen, "Cursor");
  if (!XmToggleButtonGetState(Featintr_tracepicksrf_tggl)) click(Featintr_tracepicksrf_tggl);
  ASSERT_TRUE(XmToggleButtonGetState(Featintr_tracepicksrf_tggl));
  click(button_labelled(Feature_tbl[3].panel, "      Create      "));
  ASSERT_EQ(qtest::xt_take_error(), "");
  ASSERT_EQ(Surf_restricted_emitter, EMIT_SURF_POINT) << "Create armed no surface pick";

  // Into the graphics area, a click on each point, then out: the pick run
  // reads the pointer through its hook, each step once it has seen the last.
  const auto to = [](int c, int r) { return qtest::pointer_to(Dpys[0], Gwxmain[0], c, r); };
  std::vector<qtest::Pointer_step> &steps = qtest::Scripted.steps;
  steps = {{to(wx[0], wy[0]), 0, -1, 0},     {{"mousedown", "1"}, 1, -1, 0},
           {{"mouseup", "1"}, 0, -1, 0},     {to(wx[1], wy[1]), 0, -1, 0},
           {{"mousedown", "1"}, 1, -1, 0},   {{"mouseup", "1"}, 0, -1, 0},
           {{"mousemove", "0", "0"}, 0, -1, 0}};
  qtest::Scripted.done = 1;
  qtest::Scripted.real = Surf_emitter_windep.pointer;
  Surf_emitter_windep.pointer = qtest::scripted_pointer;
  ASSERT_TRUE(qtest::xdotool(steps[0].words));
  const bool ran = wait_for(
      [&] { return qtest::Scripted.done == steps.size() && Surf_pick_request.armed == 0; }, 30000);
  Surf_emitter_windep.pointer = qtest::Scripted.real;
  ASSERT_TRUE(ran) << "the surface pick did not run";
  settle();
  ASSERT_EQ(Num_p_loaded, model_parts + 1) << record();
  const Part_rec *t = parts[model_parts];
  ASSERT_EQ(t->type, PART_TRACE);
  EXPECT_EQ(get_number_emitters_in_part(t->number), 2);
  EXPECT_GT(t->trace_count, 0);
  const qtest::Pixels picked = graphics("picked");
  EXPECT_GT(JourneyTest::pixels_off(model, picked, 16), 30) << "the traces do not show";
  expect_replay(picked);
}

class JourneyProbeRoad : public JourneyFirstRoads {
 protected:
  // The two blocks read, every part coloured by f, the Probe panel picking
  // on f; the pixel of the left block's middle into *wx, *wy.
  void probing_f(int *wx, int *wy) {
    load_model("two_blocks.vtk");
    select_all_parts();
    colour_by("f");
    probe_with_the_p_key("f");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(qtest::graphics_pixel_of(1.0, 1.0, 1.0, wx, wy));
  }
  // The first probe entry is on the left block, with f = x + 2y there.
  static void expect_left_block_probed() {
    const Iq_entry_rec *e = iq_entry(0);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(parts[e->part]->name, "Left");
    EXPECT_NEAR(e->output[0], (double)e->xyz[0] + 2.0 * e->xyz[1], 1e-4);
  }
};

TEST_P(JourneyProbeRoad, ProbePickedWithThePKeyMarkedListedAndSaved) {
  if (alone()) return;
  int wx = 0, wy = 0;
  probing_f(&wx, &wy);
  ASSERT_FALSE(HasFatalFailure());
  const qtest::Pixels before = graphics("before");

  // The pointer on the left block's middle, the p key.
  bool typed = false;
  ASSERT_TRUE(in_graphics_loop(wx, wy, [&typed](int, int, int) {
    if (!typed) typed = qtest::xdotool({"key", "p"});
    return Iq_count == 1;
  })) << "the p key picked nothing";
  expect_left_block_probed();
  // The listing shows the value; the marker and label show at the pick.
  const std::string listing = text_of(Featintr_probeqvalue_text);
  EXPECT_NE(listing, "");
  const qtest::Pixels picked = graphics("picked");
  EXPECT_GT(JourneyTest::pixels_off(before, picked, 16), 20) << "no marker or label shows";

  // Save...: the listing written to the file named.
  click(showing(Featintr_probeq_form, "QIntrProbeQSaveButton"));
  ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); })) << "no file selection";
  type_into(Fileselect_file_text, work("probe.txt"), false);
  click(Fileselect_okay_but);
  ASSERT_EQ(qtest::xt_take_error(), "");
  ASSERT_TRUE(wait_for([] { return !up(Fileselect_dialog); })) << "the file selection stays up";
  const std::string saved = qtest::read_file(work("probe.txt"));
  EXPECT_NE(saved.find(listing.substr(0, listing.find('\n'))), std::string::npos)
      << saved << "\n--- listing:\n" << listing;
  keep_file(work("probe.txt"));

  // Played in a fresh client, the record picks at the same place: the same
  // marker and label, and the same listing saved.
  expect_replay(graphics("saved"), {work("probe.txt")});
}

// The Mouse/Keys dialog gives the middle button the transformation action
// and the left button picking: a press of the left button on the model then
// picks there as the p key does.
TEST_P(JourneyProbeRoad, ProbePickedWithTheLeftButtonTheMouseKeysDialogMadeThePicker) {
  if (alone()) return;
  int wx = 0, wy = 0;
  probing_f(&wx, &wy);
  ASSERT_FALSE(HasFatalFailure());
  const int left = Left_Mouse_Setting, middle = Middle_Mouse_Setting;
  menu("Prefs", {"Graphics Window", "Mouse/Keys..."});
  ASSERT_TRUE(wait_for([] { return Gwin_mskeypref_dialog && up(Gwin_mskeypref_dialog); }))
      << "no Mouse/Keys dialog";
  choose(Gwin_mskeyprefmiddle_optmen, "Transf. Action");
  choose(Gwin_mskeyprefleft_optmen, "Pick");
  ASSERT_EQ(qtest::xt_take_error(), "");
  EXPECT_EQ(text_of(Gwin_mskeyprefpick_lbl), "Picking is accomplished using the left mouse button.");
  click(showing(Gwin_mskeypref_dialog, "GwinMsKeyClosePushBG"));
  ASSERT_TRUE(wait_for([] { return !up(Gwin_mskeypref_dialog); })) << "the dialog stays up";

  // The pointer on the left block's middle, the left button pressed and let go.
  bool pressed = false, released = false;
  const bool picked = in_graphics_loop(wx, wy, [&](int b1, int, int) {
    if (!pressed) return !(pressed = qtest::xdotool({"mousedown", "1"}));
    if (b1 && !released) released = qtest::xdotool({"mouseup", "1"});
    return released && !b1 && Iq_count == 1;
  });
  Left_Mouse_Setting = left, Middle_Mouse_Setting = middle;
  ASSERT_TRUE(picked) << "the left button picked nothing";
  expect_left_block_probed();
  EXPECT_NE(text_of(Featintr_probeqvalue_text), "");
}

// A probe of f once f is no longer active shows "Undef." and the message
// window says why: the probe variable is not active.
TEST_P(JourneyProbeRoad, ProbeOfAVariableNoLongerActiveSaysWhyItIsUndefined) {
  if (alone()) return;
  int wx = 0, wy = 0;
  probing_f(&wx, &wy);
  ASSERT_FALSE(HasFatalFailure());
  command_line("variables: deactivate f");
  ASSERT_FALSE(HasFatalFailure());
  const std::string why = "Probe variable f is not active: its values show Undef. until it is activated.";
  EXPECT_EQ(messages().find(why), std::string::npos) << "told before any pick";
  bool typed = false;
  ASSERT_TRUE(in_graphics_loop(wx, wy, [&typed](int, int, int) {
    if (!typed) typed = qtest::xdotool({"key", "p"});
    return Iq_count == 1;
  })) << "the p key picked nothing";
  EXPECT_NE(text_of(Featintr_probeqvalue_text).find("Undefined"), std::string::npos)
      << text_of(Featintr_probeqvalue_text);
  EXPECT_NE(messages().find(why), std::string::npos) << messages();
}

// The query roads, a suite of their own so that the two suites run side by
// side.
class JourneyQueryRoads : public JourneyFirstRoads {
 protected:
  // Every part selected and coloured by f (activating it), the Query panel
  // up with f picked in its list; the panel (null on a failure).
  Widget query_panel_on_f() {
    select_all_parts();
    colour_by("f");
    feature(QUERY_PANEL_FEATURE);
    Widget panel = Feature_tbl[QUERY_PANEL_FEATURE].panel;
    EXPECT_TRUE(wait_for([panel] { return panel && up(panel); })) << "no Query panel";
    if (HasFailure() || !click_row_ending(showing(panel, "QIntrQueryVarList"), "f")) return nullptr;
    return panel;
  }
};

TEST_P(JourneyQueryRoads, LineToolQueryPlottedShownAsTextAndSaved) {
  if (alone()) return;
  load_model("two_blocks.vtk");
  // The line tool shown; the Query panel on both blocks.
  click(Main_line_tggl);
  Widget panel = query_panel_on_f();
  ASSERT_NE(panel, nullptr);
  choose(showing(panel, "QueryTypeOptionMenu"), "Distance");
  choose(showing(panel, "QueryConstraintOptionMenu"), "Line Tool");
  type_into(showing(panel, "QuerySamples0"), "21", false);
  click(showing(panel, "QueryCreate"));
  ASSERT_EQ(qtest::xt_take_error(), "");
  ASSERT_EQ(how_many_query_entities(), 1);
  EXPECT_EQ(qtest::xm_list_items(Featintr_queryent_list).size(), 1u);

  // Plot... > Assign Query To New...: the curve shows inside the plot area
  // at once (the new plotter takes its ranges from it).
  click(showing(panel, "QueryPlot"));
  ASSERT_TRUE(wait_for([] { return up(Featintr_plot_dialog); }));
  okay_prompt_when_up();
  click(showing(Featintr_plot_dialog, "QueryAssignNew"));
  ASSERT_EQ(qtest::xt_take_error(), "");
  ASSERT_EQ(how_many_plotters(), 1);
  EXPECT_EQ(query_at(0)->on_plotter[0], 1);
  const qtest::Pixels plotted = graphics("plotted");
  const float *a = plotter_at(0)->attributes;
  // Inside the axes (a margin kept off the frame and its labels).
  const float x0 = a[PLT_ORIGIN_X] + 0.15f * a[PLT_WIDTH], x1 = a[PLT_ORIGIN_X] + a[PLT_WIDTH];
  const float y0 = a[PLT_ORIGIN_Y] + 0.15f * a[PLT_HEIGHT], y1 = a[PLT_ORIGIN_Y] + a[PLT_HEIGHT];
  const auto reddish = [](const unsigned char *c) { return c[0] > 200 && c[1] < 80 && c[2] < 80; };
  EXPECT_GT(count_pixels(plotted, x0, y0, x1, y1, reddish), 40) << "no curve in the plot area";

  // Show Text: the message window lists the curve's values.
  click(showing(panel, "QueryShowText"));
  ASSERT_TRUE(wait_for([] { return up(Main_message_dialog); }));
  const std::string text = text_of(Main_textport);
  EXPECT_NE(text.find(query_at(0)->description), std::string::npos) << text;

  // Save... as XY data, then formatted.
  const std::vector<std::pair<std::string, std::string>> saves = {{"XY Data", "curve.xy"},
                                                                  {"Formatted", "curve.txt"}};
  for (const auto &[format, name] : saves) {
    click(showing(panel, "QuerySave"));
    ASSERT_TRUE(wait_for([] { return up(Featintr_querysave_dialog); }));
    choose(showing(Featintr_querysave_dialog, "QuerySaveFormatOptionMenu"), format);
    type_into(showing(Featintr_querysave_dialog, "QuerySaveName"), work(name), false);
    click(showing(Featintr_querysave_dialog, "QuerySaveOkay"));
    ASSERT_EQ(qtest::xt_take_error(), "");
    const std::string saved = qtest::read_file(work(name));
    EXPECT_NE(saved, "") << name;
    keep_file(work(name));
  }
  expect_replay(plotted, {work("curve.xy"), work("curve.txt")});
}

TEST_P(JourneyQueryRoads, QueriesOverTimeOnANumberedSeriesPlotted) {
  if (alone()) return;
  // The series' one structured block: the loader opens on the structured
  // section; the block picked shows its I, J and K ranges (3, 2, 2 nodes)
  // in the From/To and Min/Max fields before it is created.
  read_case(qtest::test_data() + "/vtk/grow", "grow_0000.vtk");
  ASSERT_TRUE(XmToggleButtonGetState(Data_generic_struct_tggl));
  ASSERT_EQ(qtest::xm_list_items(Data_generic_part_list).size(), 1u);
  click_row(Data_generic_part_list, 1);
  const int dims[3] = {3, 2, 2};
  for (int a = 0; a < 3; a++) {
    SCOPED_TRACE(a);
    const auto number = [](Widget w) { return atoi(text_of(w).c_str()); };
    EXPECT_EQ(number(Data_generic_fields[GEN_RANGE + 3 * a]), 1);
    EXPECT_EQ(number(Data_generic_fields[GEN_RANGE + 3 * a + 1]), dims[a]);
    EXPECT_EQ(number(Data_generic_fields[GEN_MINMAX + 2 * a]), 1);
    EXPECT_EQ(number(Data_generic_fields[GEN_MINMAX + 2 * a + 1]), dims[a]);
  }
  click(showing(File_genericdata_dialog, "DataGenericStCreate"));
  ASSERT_EQ(qtest::xt_take_error(), "");
  click(showing(File_genericdata_dialog, "DataGenericStClose"));
  ASSERT_EQ(Num_p_loaded, 1);
  Widget panel = query_panel_on_f();
  ASSERT_NE(panel, nullptr);
  choose(showing(panel, "QueryTypeOptionMenu"), "Over Time");
  // A node, then a point (at the cursor tool), each over the series' times.
  choose(showing(panel, "QueryConstraintOptionMenu"), "Node");
  type_into(showing(panel, "QueryNodeId"), "2");
  ASSERT_EQ(qtest::xt_take_error(), "");
  click(showing(panel, "QueryCreate"));
  ASSERT_EQ(qtest::xt_take_error(), "") << "node";
  choose(showing(panel, "QueryConstraintOptionMenu"), "Cursor");
  click(showing(panel, "QueryCreate"));
  ASSERT_EQ(qtest::xt_take_error(), "") << "cursor";
  ASSERT_EQ(how_many_query_entities(), 2);
  // Each curve has a point per step at least.
  for (int k = 0; k < 2; k++) EXPECT_GE(query_at(k)->num_points, 3) << k;

  // Both selected, each plotted on a new plotter of its own.
  click_rows(Featintr_queryent_list, 1, 2);
  click(showing(panel, "QueryPlot"));
  ASSERT_TRUE(wait_for([] { return up(Featintr_plot_dialog); }));
  okay_prompt_when_up();
  click(showing(Featintr_plot_dialog, "QueryAssignNew"));
  ASSERT_EQ(qtest::xt_take_error(), "");
  ASSERT_EQ(how_many_plotters(), 2);
  for (int k = 0; k < 2; k++) EXPECT_EQ(query_at(k)->on_plotter[k], 1) << k;
  const qtest::Pixels plotted = graphics("plotted");
  expect_replay(plotted);
}

// The selection goes with the part list in use: a part picked in the main
// window's list shows selected in the large "Main Parts List" window opened
// from the Prefs menu, and a part picked there shows selected in the main
// window's list once the window is closed, where the features act on it.
class JourneyLargePartList : public qtest::JourneyModelRoad {};

TEST_P(JourneyLargePartList, TheSelectionIsKeptBetweenTheTwoLists) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "two_blocks.vtk");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Num_p_loaded, 2);
  Widget small_list = Main_part_list;
  click_row(Main_part_list, 1);
  const std::vector<int> first = qtest::main_list_selected_numbers();
  ASSERT_EQ(first, std::vector<int>{parts[0]->number});

  menu("Prefs", {"General User Interface", "Large Parts List"});
  ASSERT_TRUE(wait_for([] { return Main_large_partlist_dialog && up(Main_large_partlist_dialog); }))
      << "the large part list is not up";
  ASSERT_EQ(Main_part_list, Main_large_partlist);
  EXPECT_EQ(qtest::main_list_selected_numbers(), first) << "the large list lost the selection";

  click_row(Main_large_partlist, 2);
  const std::vector<int> second = qtest::main_list_selected_numbers();
  ASSERT_EQ(second, std::vector<int>{parts[1]->number});
  click(showing(Main_large_partlist_dialog, "mainlargepartClose"));
  ASSERT_TRUE(wait_for([] { return !up(Main_large_partlist_dialog); }));
  ASSERT_EQ(Main_part_list, small_list);
  EXPECT_EQ(qtest::main_list_selected_numbers(), second) << "the main list lost the selection";
}


// The indicator column beside the part list marks the parent of the
// selected part on the parent's row, however the list is scrolled: with the
// mouse wheel over the list as with its scroll bar.  A model of twelve
// parts (a cell array "part" over a 4 x 4 x 2 block) and a clip of the
// twelfth; the clip selected; the list scrolled each way in turn.
class JourneyPartListScroll : public qtest::JourneyModelRoad {};

TEST_P(JourneyPartListScroll, TheParentMarkStaysBesideItsPartWhateverScrollsTheList) {
  if (alone()) return;
  {
    std::FILE *f = std::fopen(work("twelve.vtk").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "# vtk DataFile Version 3.0\ntwelve\nASCII\nDATASET UNSTRUCTURED_GRID\n");
    std::fprintf(f, "POINTS 75 float\n");
    for (int k = 0; k < 3; k++)
      for (int j = 0; j < 5; j++)
        for (int i = 0; i < 5; i++) std::fprintf(f, "%d %d %d\n", i, j, k);
    std::fprintf(f, "CELLS 32 288\n");
    const auto at = [](int i, int j, int k) { return i + 5 * (j + 5 * k); };
    for (int k = 0; k < 2; k++)
      for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++)
          std::fprintf(f, "8 %d %d %d %d %d %d %d %d\n", at(i, j, k), at(i + 1, j, k),
                       at(i + 1, j + 1, k), at(i, j + 1, k), at(i, j, k + 1), at(i + 1, j, k + 1),
                       at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1));
    std::fprintf(f, "CELL_TYPES 32\n");
    for (int c = 0; c < 32; c++) std::fprintf(f, "12\n");
    std::fprintf(f, "CELL_DATA 32\nSCALARS part int 1\nLOOKUP_TABLE default\n");
    for (int c = 0; c < 32; c++) std::fprintf(f, "%d\n", 1 + c % 12);
    std::fclose(f);
  }
  load_model(work(""), "twelve.vtk");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Num_p_loaded, 12);
  click_row(Main_part_list, 12);
  feature(4);
  ASSERT_TRUE(wait_for([] { return Feature_tbl[4].panel && up(Feature_tbl[4].panel); }));
  click(button_labelled(Feature_tbl[4].panel, "      Create      "));
  ASSERT_EQ(Num_p_loaded, 13) << qtest::xt_take_error();
  ASSERT_TRUE(click_row_ending(Main_part_list, "Part 12"));  // brings its row into view
  ASSERT_TRUE(wait_for([] {
    int n = 0;
    XtVaGetValues(Main_part_list, XmNitemCount, &n, nullptr);
    return n == 13;
  }));
  click_row(Main_part_list, 13);
  ASSERT_EQ(qtest::main_list_selected_numbers().size(), 1u);

  // Where the mark shows: the indicator's row of the parent's row, as the
  // two lists show their rows.
  const auto aligned = [] {
    int top = 0, indic_top = 0;
    XtVaGetValues(Main_part_list, XmNtopItemPosition, &top, nullptr);
    XtVaGetValues(Main_partindic_list, XmNtopItemPosition, &indic_top, nullptr);
    return top == indic_top;
  };
  const auto pointer_on_list = [] {
    Position x = 0, y = 0;
    XtTranslateCoords(Main_part_list, 20, 20, &x, &y);
    return qtest::xdotool({"mousemove", std::to_string(x), std::to_string(y)});
  };
  struct Scroll {
    const char *what;
    std::vector<std::string> words;
  };
  const Scroll scrolls[] = {{"the arrow up, eight times", {}},
                            {"the wheel down", {"click", "5"}},
                            {"the wheel up", {"click", "4"}},
                            {"the wheel up again", {"click", "4"}}};
  for (const Scroll &s : scrolls) {
    SCOPED_TRACE(s.what);
    int before = 0;
    XtVaGetValues(Main_part_list, XmNtopItemPosition, &before, nullptr);
    if (s.words.empty()) {
      for (int k = 0; k < 8; k++) {
        Position x = 0, y = 0;
        XtTranslateCoords(Main_part_vertscrollbar, 7, 7, &x, &y);
        ASSERT_TRUE(qtest::xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
        settle();
      }
    } else {
      ASSERT_TRUE(pointer_on_list());
      ASSERT_TRUE(qtest::xdotool(s.words));
      settle();
    }
    int after = 0;
    XtVaGetValues(Main_part_list, XmNtopItemPosition, &after, nullptr);
    EXPECT_NE(after, before) << "the list did not scroll";
    EXPECT_TRUE(aligned()) << "the indicator column stays where it was";
  }
}


// The quick panels' text fields take Home and End (and Control+A and
// Control+E) as a person expects: the caret goes to the start or the end
// of the field and the panel stays where it is (at 1024 x 768 the panels
// scroll); other Control letters type nothing.  Walks every text field
// that shows in every feature's panel, with the model's parts selected:
// End, a digit (it must end the text), BackSpace, Home, a digit (it must
// begin the text), BackSpace; the field keeps its place on the
// screen throughout and holds its text again at the end; the same with
// Control+E and Control+A, then Control+B and Control+K.
class JourneyPanelKeys : public qtest::JourneyModelRoad {};

namespace {
void text_fields_under(Widget w, std::vector<Widget> *out) {
  if (XmIsTextField(w)) {
    if (XtIsManaged(w) && XtIsSensitive(w) && XtIsRealized(w)) out->push_back(w);
    return;
  }
  if (!XtIsComposite(w)) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++)
    if (XtIsManaged(kids[k])) text_fields_under(kids[k], out);
}
std::pair<int, int> on_screen(Widget w) {
  Position x = 0, y = 0;
  XtTranslateCoords(w, 0, 0, &x, &y);
  return {x, y};
}
}  // namespace

TEST_P(JourneyPanelKeys, HomeAndEndMoveTheCaretAndTheQuickPanelStaysInPlace) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  int walked = 0;
  for (int id = 0; id < FEATURE_CALCULATOR; id++) {
    if (!Feature_tbl[id].builder) continue;
    SCOPED_TRACE(Feature_tbl[id].tag);
    select_all_parts();
    feature(id);
    ASSERT_TRUE(wait_for([id] { return Feature_tbl[id].panel && up(Feature_tbl[id].panel); }));
    std::vector<Widget> fields;
    text_fields_under(Feature_tbl[id].panel, &fields);
    for (Widget f : fields) {
      SCOPED_TRACE(XtName(f));
      const std::string was = text_of(f);
      click(f);
      const auto place = on_screen(f);
      keys({"End", "7"});
      EXPECT_EQ(text_of(f), was + "7") << "End did not take the caret to the end";
      EXPECT_EQ(on_screen(f), place) << "End moved the panel";
      keys({"BackSpace", "Home", "8"});
      EXPECT_EQ(text_of(f), "8" + was) << "Home did not take the caret to the start";
      EXPECT_EQ(on_screen(f), place) << "Home moved the panel";
      keys({"BackSpace"});
      EXPECT_EQ(text_of(f), was);
      // Control+E and Control+A do what End and Home do; another Control
      // letter types nothing into the field.
      keys({"ctrl+e", "7"});
      EXPECT_EQ(text_of(f), was + "7") << "Control+E did not take the caret to the end";
      keys({"BackSpace", "ctrl+a", "8"});
      EXPECT_EQ(text_of(f), "8" + was) << "Control+A did not take the caret to the start";
      keys({"BackSpace", "ctrl+b", "ctrl+k"});
      EXPECT_EQ(text_of(f), was) << "a Control letter typed a character";
      EXPECT_EQ(on_screen(f), place) << "a Control key moved the panel";
      walked++;
    }
  }
  EXPECT_GT(walked, 10) << "the panels showed too few text fields";
}

// Every quick panel's variable list, each panel opened from its icon on a
// model with an element-based variable: each row names a variable of the
// table marked "(E) " when its values are per element and "(N) " when per
// node, as the Variables Editor and the other panels show it.
class JourneyPanelVariableLists : public JourneyFirstRoads {};

TEST_P(JourneyPanelVariableLists, EveryListMarksElementAndNodeVariables) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  select_all_parts();
  int lists = 0;
  for (int id = 0; id < FEATURE_CALCULATOR && id < VAR_PANEL_LISTS; id++) {
    if (!Feature_tbl[id].builder) continue;
    SCOPED_TRACE(Feature_tbl[id].tag);
    feature(id);
    ASSERT_TRUE(wait_for([id] { return Feature_tbl[id].panel && up(Feature_tbl[id].panel); }));
    if (!Main_var_lists[id]) continue;
    const std::vector<std::string> rows = qtest::xm_list_items(Main_var_lists[id]);
    const int kind = Main_var_liststype[id];
    if (kind != 8 && kind != 9) {  // no tensor here
      EXPECT_FALSE(rows.empty()) << "no variable listed";
    }
    for (const std::string &row : rows) {
      ASSERT_GT(row.size(), 4u) << row;
      int order = -1;
      for (int r = 0; r < Var_avail_cnt; r++)
        if (row.compare(4, std::string::npos, Variables[r].name) == 0) order = Variables[r].order;
      if (order == -1)
        ADD_FAILURE() << "\"" << row << "\" is not a marked variable name";
      else
        EXPECT_EQ(row.substr(0, 4), order == 1 ? "(E) " : "(N) ") << row;
    }
    lists++;
  }
  EXPECT_GE(lists, 8) << "too few panels showed a variable list";
}

// Each quick panel opens at its top, whichever panel the area showed before
// and however far that one was scrolled (at 1024 x 768 the panels are
// taller than the area); paged down with the pointer (clicks in the scroll
// bar's trough below its thumb) its last control shows.  Walks every
// feature's panel, then the first again once the last was left scrolled.
class JourneyPanelScroll : public qtest::JourneyModelRoad {};

namespace {
// Whether feature id's quick panel is the one the interaction area shows.
bool panel_shown(int id) {
  Widget panel = Feature_tbl[id].panel;
  return panel && XtIsManaged(panel) && qtest::JourneyTest::up(panel);
}

// The lowest managed widget under w (its bottom edge on the screen).
void lowest_under(Widget w, Widget *low, int *bottom) {
  if (!XtIsManaged(w)) return;
  Dimension h = 0;
  XtVaGetValues(w, XmNheight, &h, nullptr);
  const int b = on_screen(w).second + h;
  if (!XtIsComposite(w) && b > *bottom) *low = w, *bottom = b;
  if (!XtIsComposite(w)) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++) lowest_under(kids[k], low, bottom);
}
}  // namespace

TEST_P(JourneyPanelScroll, EachPanelOpensAtItsTopAndPagesDownToItsLastControl) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  select_all_parts();
  Widget clip = nullptr, bar = nullptr;
  XtVaGetValues(Main_interact_win, XmNclipWindow, &clip, XmNverticalScrollBar, &bar, nullptr);
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(bar, nullptr);
  std::vector<int> ids;
  for (int id = 0; id < FEATURE_CALCULATOR; id++)
    if (Feature_tbl[id].builder) ids.push_back(id);
  ASSERT_FALSE(ids.empty());
  ids.push_back(ids.front());
  int paged = 0;
  for (int id : ids) {
    SCOPED_TRACE(Feature_tbl[id].tag);
    feature(id);
    ASSERT_TRUE(wait_for([id] { return panel_shown(id); }));
    settle();
    Widget panel = Feature_tbl[id].panel;
    EXPECT_EQ(on_screen(panel).second, on_screen(clip).second) << "the panel opened scrolled";
    // Paged down as a person does, until the thumb stops.
    Dimension bw = 0, bh = 0;
    XtVaGetValues(bar, XmNwidth, &bw, XmNheight, &bh, nullptr);
    int clicks = 0;
    for (int k = 0; k < 200 && XtIsManaged(bar); k++) {
      int value = 0, max = 0, size = 0;
      XtVaGetValues(bar, XmNvalue, &value, XmNmaximum, &max, XmNsliderSize, &size, nullptr);
      if (value + size >= max) break;
      const auto at = on_screen(bar);
      // In the trough just above the down arrow (as wide as the bar is, and
      // square) while the thumb is not there, then on the arrow.
      const int trough = bh - bw - 3;
      Position thumb_bottom = (Position)(bw + (long)(bh - 2 * bw) * (value + size) / max);
      const int y = thumb_bottom < trough - 2 ? trough : bh - bw / 2;
      ASSERT_TRUE(qtest::xdotool({"mousemove", "--sync", std::to_string(at.first + bw / 2),
                                  std::to_string(at.second + y), "click", "1"}));
      settle();
      clicks++;
    }
    paged += clicks > 0;
    Widget low = nullptr;
    int bottom = -1;
    lowest_under(panel, &low, &bottom);
    ASSERT_NE(low, nullptr);
    Dimension ch = 0;
    XtVaGetValues(clip, XmNheight, &ch, nullptr);
    EXPECT_LE(bottom, on_screen(clip).second + ch) << XtName(low) << " stays out of sight";
  }
  if (GetParam().height < 1024) {
    EXPECT_GT(paged, 0) << "no panel was taller than the area";
  }
}

// The mouse wheel over the contents of a scrolled area scrolls it, as the
// scroll bar does: each quick panel's area (at 1024 x 768 the panels are
// taller than it) and the part detail editor's attribute area, with every
// section opened.  The pointer rests on a control of the area (not on a
// list or a text, which scroll themselves), the wheel turns down until the
// thumb stops at the bottom (each turn moves it) and up again to the top.
class JourneyWheelScroll : public qtest::JourneyModelRoad {
 protected:
  // A point of the area, as near its middle as may be, on a control (its
  // part in sight) that takes no wheel of its own; false when none shows.
  struct Spot {
    int x = 0, y = 0;
    long d = 1L << 60;
    Widget on = nullptr;
  };
  static void plain_under(Widget w, int cx, int cy, int top, int bottom, Spot *best) {
    if (!XtIsManaged(w) || !XtIsRealized(w)) return;
    if (XtIsComposite(w)) {
      WidgetList kids = nullptr;
      Cardinal n = 0;
      XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
      for (Cardinal k = 0; k < n; k++) plain_under(kids[k], cx, cy, top, bottom, best);
      return;
    }
    if (XmIsList(w) || XmIsText(w) || XmIsScrollBar(w)) return;
    Dimension ww = 0, hh = 0;
    XtVaGetValues(w, XmNwidth, &ww, XmNheight, &hh, nullptr);
    const auto at = on_screen(w);
    const int y0 = std::max(at.second, top + 1), y1 = std::min(at.second + (int)hh, bottom - 1);
    if (y1 - y0 < 3 || ww < 3) return;
    const int mx = at.first + ww / 2, my = (y0 + y1) / 2;
    const long dist = (long)(mx - cx) * (mx - cx) + (long)(my - cy) * (my - cy);
    if (dist < best->d) *best = Spot{mx, my, dist, w};
  }
  static int bar_value(Widget bar) {
    int value = 0;
    XtVaGetValues(bar, XmNvalue, &value, nullptr);
    return value;
  }
  // Turns the wheel over area's contents down to the end and back up;
  // false when the area shows all it holds (nothing to scroll).
  static bool wheel_through(Widget area) {
    Widget clip = nullptr, bar = nullptr, work = nullptr;
    XtVaGetValues(area, XmNclipWindow, &clip, XmNverticalScrollBar, &bar, XmNworkWindow, &work,
                  nullptr);
    if (!clip || !bar || !work || !XtIsManaged(bar)) return false;
    int min = 0, max = 0, size = 0;
    XtVaGetValues(bar, XmNminimum, &min, XmNmaximum, &max, XmNsliderSize, &size, nullptr);
    if (max - min <= size) return false;
    Dimension cw = 0, ch = 0;
    XtVaGetValues(clip, XmNwidth, &cw, XmNheight, &ch, nullptr);
    const auto c = on_screen(clip);
    for (int button : {5, 4}) {
      SCOPED_TRACE(button == 5 ? "wheel down" : "wheel up");
      const int end = button == 5 ? max - size : min;
      for (int k = 0; k < 400 && bar_value(bar) != end; k++) {
        Spot spot;
        plain_under(work, c.first + cw / 2, c.second + ch / 2, c.second, c.second + ch, &spot);
        Widget on = spot.on;
        if (!on) {
          ADD_FAILURE() << "no control of " << XtName(area) << " shows in it";
          return true;
        }
        const int was = bar_value(bar);
        EXPECT_TRUE(qtest::xdotool({"mousemove", "--sync", std::to_string(spot.x),
                                    std::to_string(spot.y), "click", std::to_string(button)}));
        if (!wait_for([bar, was] { return bar_value(bar) != was; }, 3000)) {
          ADD_FAILURE() << "the wheel over " << XtName(on) << " did not scroll " << XtName(area)
                        << " (thumb at " << was << ", range " << min << ".." << max << ")";
          return true;
        }
        settle();  // the area drawn where it now stands before the next turn
      }
      EXPECT_EQ(bar_value(bar), end) << "the wheel did not take " << XtName(area) << " to its end";
    }
    return true;
  }
};

TEST_P(JourneyWheelScroll, TheWheelScrollsEachPanelAndTheEditorSections) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  select_all_parts();
  int scrolled = 0;
  for (int id = 0; id < FEATURE_CALCULATOR; id++) {
    if (!Feature_tbl[id].builder) continue;
    SCOPED_TRACE(Feature_tbl[id].tag);
    feature(id);
    ASSERT_TRUE(wait_for([id] { return panel_shown(id); }));
    settle();
    if (wheel_through(Main_interact_win)) scrolled++;
    ASSERT_FALSE(HasFatalFailure());
  }
  if (GetParam().height < 1024) {
    EXPECT_GT(scrolled, 0) << "no panel was taller than the area";
  }
  menu("Edit", {"Part Feature Detail Editors", "Model Parts..."});
  ASSERT_TRUE(wait_for([] { return up(Detaileditor_dialog); })) << "the editor is not up";
  click(Parts_general_arobut);
  ASSERT_TRUE(wait_for([] { return Parts_gen_form && XtIsManaged(Parts_gen_form); }));
  settle();
  Widget area = XtNameToWidget(Detaileditor_dialog, "*PartDetEdAttrScrolledWin");
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(wheel_through(area)) << "the editor's sections fit: nothing was scrolled";
  click(showing(Detaileditor_dialog, "PartClose"));
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyPanelVariableLists, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyPanelScroll,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyWheelScroll,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyPanelKeys,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyPartListScroll, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyLargePartList, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyFirstRoads,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyDerivedRoad,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyTraceSurfacePick,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyProbeRoad,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyQueryRoads,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
