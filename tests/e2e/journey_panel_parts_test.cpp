// Parts made by their quick panels as a person makes them, brought back each
// way a scene is kept: the mixed model read through File > Data (Reader)
// and loaded whole; the parent clicked in the main part list, the feature's
// icon clicked, its variable clicked in the panel's list and its fields
// typed, then Create (scrolled into sight with the pointer where the quick
// area scrolls).  The scene is saved from File > Save > Context... and
// File > Save > Full Backup..., and each is restored in a fresh client (its
// own display, home and stand-in) that read nothing: every part must come
// back with the nodes and elements it had (the client's Wavefront export,
// typed into File > Command...), nothing more, and the same picture.  Then
// the session record is played in a fresh client and compared the same
// way.  Every feature whose quick panel has a Create that makes parts has a
// row, so that a panel added later without one fails the walk; each row is
// a suite of its own (a test run of its own, within its time-out), at
// 1280 x 1024 and in the README's set-up of a small screen with a detached
// display.
#include <gtest/gtest.h>

#include <Xm/RowColumn.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "client_proc.h"
#include "derived/ui/clip_panel.h"
#include "derived/ui/contour_panel.h"
#include "derived/ui/iso_panel.h"
#include "derived/ui/scale_panels.h"
#include "derived/ui/subset_panel.h"
#include "flow/ui/tensor_panel.h"
#include "flow/ui/trace_panel.h"
#include "flow/ui/vctarrow_panel.h"
#include "harness.h"
#include "journey_geom.h"
#include "model/part_table.h"
#include "model_client.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/transf_feedback_windep.h"
#include "window_survey.h"
#include "wavefront_parts.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

using Counts = std::map<std::string, std::pair<int, int>>;

// One part made from a quick panel: on the parent (a row of the main part
// list; 0: the part the step before made), its variable clicked in the
// panel's list (none when list is null), then settings, then Create; then
// what a person does next (none when null), such as moving the tool away
// from the clip just made.
struct Panel_step {
  int feature;
  int parent;
  Widget *list;
  const char *variable;
  std::function<void()> settings;
  std::function<void()> after = nullptr;
};

struct Panel_row {
  const char *name;
  std::vector<Panel_step> steps;  // the last makes the row's part
};

// The first showing option menu under root whose name ends in tail.
Widget option_menu(Widget root, const std::string &tail) {
  const std::vector<Widget> found = qtest::showing_widgets(root, [&](Widget w) {
    const std::string n = XtName(w);
    unsigned char type = 0;
    if (!XmIsRowColumn(w)) return false;
    XtVaGetValues(w, XmNrowColumnType, &type, nullptr);
    return type == XmMENU_OPTION && n.size() >= tail.size() &&
           n.compare(n.size() - tail.size(), tail.size(), tail) == 0;
  });
  return found.empty() ? nullptr : found[0];
}

using J = qtest::JourneyModelRoad;

// The Transformation Editor opened from the clip panel's Tool Location...,
// the fields of the tool's place typed by moved, the editor closed.
void tool_located(const std::function<void()> &moved) {
  J::click(Featintr_cliptoolloc_but);
  ASSERT_TRUE(J::wait_for([] { return Transformation_dialog && J::up(Transformation_dialog); }))
      << "no Transformation Editor";
  moved();
  ASSERT_EQ(qtest::xt_take_error(), "");
  J::click(J::showing(Transformation_dialog, "TransfClose"));
  ASSERT_TRUE(J::wait_for([] { return !J::up(Transformation_dialog); })) << "the editor stays";
}

// The clip panel's tool set to the cylinder and placed through the
// hexahedra, its origin and radius typed in the editor.
void cylinder_through_the_block() {
  J::choose(Featintr_cliptype_optmen, "Cylinder");
  tool_located([] {
    const char *origin[3] = {"1", "1", "0"};
    for (int k = 0; k < 3; k++) J::type_into(Feedback_cylcon_origtxtf[k], origin[k]);
    J::type_into(Feedback_cylcon_radangtxtf, "0.6");
  });
}

// After Create the tool is moved away from the clip it made, so that the
// tool kept with the scene and the clip differ: a clip brought back at the
// tool's place, or a tool brought back at the clip's, shows.
void cylinder_moved_off() {
  tool_located([] {
    const char *origin[3] = {"0.4", "0.5", "0"};
    for (int k = 0; k < 3; k++) J::type_into(Feedback_cylcon_origtxtf[k], origin[k]);
  });
}

// The plane's three points typed half a unit along its normal.
void plane_moved_off() {
  tool_located([] {
    float p[9];
    for (int k = 0; k < 9; k++) p[k] = std::strtof(J::text_of(Feedback_pln_text[k]).c_str(), nullptr);
    const float a[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    const float b[3] = {p[6] - p[0], p[7] - p[1], p[8] - p[2]};
    float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    ASSERT_GT(len, 0) << "the plane's points lie on a line";
    for (int k = 0; k < 9; k++) {
      char typed[32];
      snprintf(typed, sizeof typed, "%g", p[k] + 0.5f * n[k % 3] / len);
      J::type_into(Feedback_pln_text[k], typed);
    }
  });
}

// The mixed model's parts: 1 hexahedra, 2 pyramids and tets, 3 a surface.
const std::vector<Panel_row> &panel_rows() {
  static const std::vector<Panel_row> rows = {
      {"Contours", {{1, 3, &Featintr_cntrvar_list, "temperature", [] {}}}},
      {"Isosurface",
       {{2, 1, &Featintr_isovar_list, "temperature",
         [] { J::type_into(Featintr_isoval_text, "3.5", false); }}}},
      {"Traces",
       {{3, 1, &Featintr_tracevar_list, "velocity",
         [] {
           J::choose(Featintr_traceemitfrom_optmen, "Part");
           J::type_into(Featintr_tracepartid_text, "1");
         }}}},
      {"ClipPlane",
       {{4, 1, nullptr, nullptr, [] { J::choose(Featintr_cliptype_optmen, "Plane"); },
         plane_moved_off}}},
      {"ClipCylinder", {{4, 1, nullptr, nullptr, cylinder_through_the_block, cylinder_moved_off}}},
      {"Arrows", {{5, 3, &Featintr_varovar_list, "velocity", [] {}}}},
      {"Tensors", {{6, 1, &Featintr_tengvar_list, "stress", [] {}}}},
      {"Elevated",
       {{7, 3, &Featintr_esrfvar_list, "temperature",
         [] { J::type_into(Featintr_esrfscalefct_text, "0.3", false); }}}},
      // A profile along contour lines made first from their own panel.
      {"Profile",
       {{1, 3, &Featintr_cntrvar_list, "temperature", [] {}},
        {8, 0, &Featintr_profvar_list, "temperature",
         [] { J::type_into(Featintr_profscalefct_text, "0.01", false); }}}},
      // A developed surface of a cylinder clip made first from its panel.
      {"Developed",
       {{4, 1, nullptr, nullptr, cylinder_through_the_block, cylinder_moved_off},
        {9, 0, nullptr, nullptr, [] {}}}},
      {"Subset",
       {{10, 1, nullptr, nullptr,
         [] {
           J::type_into(Featintr_subsetadd_text, "1");
           J::click_row(Featintr_subsetfrom_list, 1);
           J::choose(option_menu(Feature_tbl[10].panel, "PartIntrSubsWhichOptionMenu"), "Elements");
           J::type_into(Featintr_subsetwhich_text, "1-2", false);
         }}}},
  };
  return rows;
}

class JourneyPanelParts : public qtest::JourneyModelRoad {
 protected:
  // The scene of row's parts made by their panels, saved and brought back
  // each way.
  void round_trip(const char *row);
  // One step: the parent clicked, the panel opened, its settings, Create;
  // one part more.
  void make(const Panel_step &step);
  // The parts' nodes and elements as the client exports them.
  Counts exported(const std::string &name) {
    command_line("test: wave " + work(name));
    return qtest::wavefront_counts_by_name(qtest::read_file(work(name + ".obj")));
  }
};

void JourneyPanelParts::make(const Panel_step &s) {
  const int had = (int)qtest::xm_list_items(Main_part_list).size();
  click_row(Main_part_list, s.parent > 0 ? s.parent : had);
  ASSERT_EQ(qtest::main_list_selected_numbers().size(), 1u);
  feature(s.feature);
  ASSERT_TRUE(wait_for([&s] { return Feature_tbl[s.feature].panel && up(Feature_tbl[s.feature].panel); }))
      << "the panel of feature " << s.feature << " is not up";
  if (s.list) {
    ASSERT_TRUE(click_row_ending(*s.list, s.variable)) << s.variable << " is not in the panel's list";
  }
  s.settings();
  if (HasFatalFailure()) return;
  ASSERT_EQ(qtest::xt_take_error(), "") << messages();
  Widget create = button_labelled(Feature_tbl[s.feature].panel, "      Create      ");
  ASSERT_NE(create, nullptr) << "no Create in the panel of feature " << s.feature;
  click(create);
  ASSERT_EQ(qtest::xt_take_error(), "") << messages();
  ASSERT_TRUE(wait_for([had] { return (int)qtest::xm_list_items(Main_part_list).size() == had + 1; }))
      << "Create made no part: " << messages();
  if (!s.after) return;
  // The tool's new place shows, so the pictures compared after each
  // restore see where it was left.
  const qtest::Pixels made = graphics("made");
  s.after();
  if (HasFatalFailure()) return;
  EXPECT_GT(pixels_off(made, graphics("moved on"), 16), 30) << "the tool did not move on the screen";
}

void JourneyPanelParts::round_trip(const char *name) {
  if (alone()) return;
  const Panel_row *row = nullptr;
  for (const Panel_row &r : panel_rows())
    if (std::string(r.name) == name) row = &r;
  ASSERT_NE(row, nullptr) << name << " has no row";
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  if (HasFatalFailure()) return;
  for (const Panel_step &s : row->steps) {
    make(s);
    if (HasFatalFailure()) return;
  }
  const std::vector<std::string> listed = qtest::xm_list_items(Main_part_list);
  const Counts before = exported("before");
  if (HasFatalFailure()) return;
  // The part the panel made is exported under the name the list shows.
  const std::string made = listed.back().substr(listed.back().find(')') + 2);
  ASSERT_TRUE(before.count(made)) << made << " is not in the export";
  const qtest::Pixels shown = graphics("before");
  ASSERT_GT(shown_pixels(shown), 500) << "the model does not show";

  const std::string context = work("parts.ctx"), info = work("parts.archive");
  save_context_from_menu(context);
  if (HasFatalFailure()) return;
  save_full_backup_from_menu(info, work(""));
  if (HasFatalFailure()) return;

  // Each kept scene restored in a fresh client that read nothing.
  for (const std::string &back :
       {"file: restore_context " + context, "file: restore_full_backup " + info}) {
    SCOPED_TRACE(back);
    const std::unique_ptr<qtest::DrivenClient> started = fresh_driven_client();
    ASSERT_TRUE(started);
    qtest::DrivenClient &fresh = *started;
    ASSERT_EQ(fresh.driver.send(back, 180000), "ok") << fresh.client->err();
    const std::string obj = work("restored");
    ASSERT_EQ(fresh.driver.send("test: wave " + obj, 30000), "ok") << fresh.client->err();
    EXPECT_EQ(qtest::wavefront_counts_by_name(qtest::read_file(obj + ".obj")), before)
        << "the parts' nodes and elements saved and restored";
    expect_same_scene(shown, qtest::settled_graphics(fresh, work("restored.ppm")), "the restored scene");
    EXPECT_TRUE(fresh.driver.send_only("quit"));
    fresh.client->wait_exit(std::chrono::seconds(30));
  }

  // The session record played in a fresh client, which then exports its
  // parts.
  const std::string replayed = work("replayed");
  expect_played(record() + "test: wave " + replayed + "\n", shown);
  EXPECT_EQ(qtest::wavefront_counts_by_name(qtest::read_file(replayed + ".obj")), before)
      << "the parts' nodes and elements saved and replayed";
}

// Every feature whose quick panel has a Create, other than the query's
// (which makes queries), has a row whose last step is made from it.
class JourneyPanelPartsRows : public JourneyPanelParts {};
TEST_P(JourneyPanelPartsRows, EveryPanelThatMakesPartsHasARow) {
  if (alone()) return;
  std::map<int, int> rows_of;
  for (const Panel_row &r : panel_rows()) rows_of[r.steps.back().feature]++;
  for (int id = 0; id < FEATURE_CALCULATOR; id++) {
    feature(id);
    ASSERT_TRUE(wait_for([id] { return Feature_tbl[id].panel && up(Feature_tbl[id].panel); }))
        << "the panel of feature " << id << " is not up";
    const bool creates = button_labelled(Feature_tbl[id].panel, "      Create      ") != nullptr;
    if (id == 12) continue;  // the query panel makes queries
    EXPECT_EQ(creates, rows_of.count(id) > 0)
        << "feature " << id << (creates ? " makes parts and has no row" : " has a row and no Create");
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyPanelPartsRows, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

// A suite a row, each at both set-ups.
#define PANEL_ROW(Row)                                                                      \
  class JourneyPanelParts##Row : public JourneyPanelParts {};                               \
  TEST_P(JourneyPanelParts##Row, MadeByItsPanelComesBackEachWay) { round_trip(#Row); }      \
  INSTANTIATE_TEST_SUITE_P(Screens, JourneyPanelParts##Row,                                 \
                           testing::Values(qtest::Journey_large, qtest::Journey_detached), \
                           qtest::journey_screen_name);
PANEL_ROW(Contours)
PANEL_ROW(Isosurface)
PANEL_ROW(Traces)
PANEL_ROW(ClipPlane)
PANEL_ROW(ClipCylinder)
PANEL_ROW(Arrows)
PANEL_ROW(Tensors)
PANEL_ROW(Elevated)
PANEL_ROW(Profile)
PANEL_ROW(Developed)
PANEL_ROW(Subset)
#undef PANEL_ROW

}  // namespace
