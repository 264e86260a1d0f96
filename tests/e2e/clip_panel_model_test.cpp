// The clip quick panel as real widgets in the real main window, with the
// three-zone PLOT3D grid held by the real stand-in server: an IJK clip of
// a zone made from the panel, its "Value" typed (applied to the clip part
// and recorded), the interactive slider dragged to its top and released
// (the zone's top index shown, then held by the part with recorded lines);
// the interactive toggle refused with nothing selected; "XYZ Box"
// chosen with a clip part selected switching the domain to "Inside"; and
// an XYZ clip made interactive and its slider dragged with the real
// pointer, the moving clip shown in the graphics window while the button
// is held.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "data/part_create.h"
#include "derived/clip.h"
#include "derived/clip_panel.h"
#include "derived/ui/clip_panel.h"
#include "editor_marks.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/realtime.h"
#include "model_view.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "pointer_acts.h"
#include "render/display.h"
#include "render/redraw.h"
#include "record_capture.h"
#include "test_part_list.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

std::string text_of(Widget w) {
  char *t = XmTextFieldGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

class ClipPanelModel : public qtest::ModelWindowTest {
 protected:
  ClipPanelModel() {
    data_file_ = "/plot3d/zones3_c.xyz";
    result_file_ = "/plot3d/zones3_c.q";
  }
  void SetUp() override {
    ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Recrdr = 0;
    mainprt_list_refresh();
    memcpy(defaults_, part_type_defaults(PART_CLIP), sizeof defaults_);
    ASSERT_EQ(main_feature_manage(4, 1), 1);
    ASSERT_NE(Feature_tbl[4].panel, nullptr);
    EXPECT_TRUE(XtIsManaged(Feature_tbl[4].panel));
  }
  void TearDown() override {
    end_realtime_clips();
    if (Main_part_list) XmListDeselectAllItems(Main_part_list);
    memcpy(part_type_defaults(PART_CLIP), defaults_, sizeof defaults_);
    ModelWindowTest::TearDown();
  }
  // Selects the main list's rows of the given parts only and shows the panel for them.
  static void select_parts(const std::vector<int> &numbers) {
    qtest::main_list_select_numbers(numbers);
    main_feature_manage(4, 1);
  }
  static void choose(Menu_item_rec *rows, int n, const char *label) {
    for (int r = 0; r < n; r++)
      if (std::string(rows[r].label) == label) {
        qtest::xt_activate(rows[r].widget);
        return;
      }
    ADD_FAILURE() << "no row " << label;
  }
  static void enter(Widget field, const char *text) {
    qtest::xt_enter_text(field, text);
  }
  static void press_create() {
    qtest::xt_activate(XtNameToWidget(Feature_tbl[4].panel, "*PartIntrClipCreat"));
  }
  static void interactive(bool on) {
    qtest::xt_toggle(Featintr_clip_intracttggl, on ? True : False);
  }
  // Creates a clip of parent from the panel with the kind chosen first
  // (and an IJK layer typed).
  int create_clip(int parent, const char *kind, const char *layer = nullptr) {
    select_parts({parent});
    choose(Featintr_cliptype_menu, 10, kind);
    if (layer) XmTextFieldSetString(Featintr_clipijkdim1_value, const_cast<char *>(layer));
    const int before = Num_p_loaded;
    press_create();
    EXPECT_EQ(qtest::error_box_text(), "") << log();
    if (Num_p_loaded != before + 1) return -1;
    return parts[before]->number;
  }
  std::string log() const {
    const qtest::CaseServers &s = model_->servers();
    return s.log_of(s.started()[0]);
  }
  float defaults_[PART_ATTR_SLOTS];
};

TEST_F(ClipPanelModel, AnIjkClipTakesATypedValueAndTheSlidersTopIndex) {
  const Part_rec *zone = parts[0];
  ASSERT_EQ(zone->structured, 1);
  const int parent = zone->number;
  // Its whole range (5 x 4 x 3 nodes), as the part builder stores it:
  // I, J, K minimum and maximum, the steps, the node counts.
  int r[12] = {1, 5, 1, 4, 1, 3, 1, 1, 1, 5, 4, 3};
  ASSERT_GE(ijk_range_part(parent, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &r[8],
                           &r[9], &r[10], &r[11], 1), 0);
  // IJK chosen with the zone selected: the defaults take it, its form shows.
  select_parts({parent});
  choose(Featintr_cliptype_menu, 10, "IJK");
  EXPECT_EQ(part_type_defaults(PART_CLIP)[CLIP_SLOT_KIND], (float)CLIP_TOOL_IJK);
  EXPECT_TRUE(XtIsManaged(Featintr_clip_attrform[CLIP_TOOL_IJK]));
  EXPECT_FALSE(XtIsManaged(Featintr_clip_attrform[CLIP_TOOL_PLANE]));
  EXPECT_FALSE(XtIsSensitive(Featintr_cliptoolloc_but));
  // Slices across K, layer 1.
  choose(Featintr_clipijkslice_menu, 3, "K");
  const int clip = create_clip(parent, "IJK", std::to_string(r[4]).c_str());
  ASSERT_GT(clip, 0) << log();
  EXPECT_EQ(part_by_number(clip)->attributes[CLIP_SLOT_AXIS], 2.0f);
  EXPECT_EQ(part_by_number(clip)->attributes[CLIP_SLOT_VALUE], (float)r[4]);

  // The clip selected: a typed layer is applied to it and recorded.
  select_parts({clip});
  EXPECT_EQ(text_of(Featintr_clipijkdim1_value), "       " + std::to_string(r[4]));
  const std::string typed =
      qtest::recorded_lines([] { enter(Featintr_clipijkdim1_value, "2"); });
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(part_by_number(clip)->attributes[CLIP_SLOT_VALUE], 2.0f);
  EXPECT_GT(part_by_number(clip)->element_count, 0) << log();
  EXPECT_NE(typed.find("clip: value 2\n"), std::string::npos) << typed;
  // The server made the layer again, at K = 2 (0-based 1).
  EXPECT_NE(log().find("ijk_sweep_make " + std::to_string(clip) + " again"), std::string::npos) << log();

  // Interactive: the slider at +100 shows the zone's top K index.
  EXPECT_FALSE(XtIsSensitive(Featintr_clipijk_intrscale));
  interactive(true);
  EXPECT_EQ(qtest::error_box_text(), "");
  ASSERT_EQ(Do_realtime_clips, CLIP_TOOL_IJK);
  EXPECT_TRUE(XtIsSensitive(Featintr_clipijk_intrscale));
  EXPECT_TRUE(XtIsSensitive(Featintr_clipijk_intrplusaro));
  XmScaleCallbackStruct cbs{};
  cbs.reason = XmCR_DRAG;
  cbs.value = 100;
  qtest::xt_callbacks(Featintr_clipijk_intrscale, XmNdragCallback, &cbs);
  char top[16];
  snprintf(top, sizeof top, "%8d", r[5]);
  EXPECT_EQ(text_of(Featintr_clipijkdim1_value), top);
  // Released there: the part holds it, with its selection and value recorded.
  cbs.reason = XmCR_VALUE_CHANGED;
  const std::string released = qtest::recorded_lines(
      [&] { qtest::xt_callbacks(Featintr_clipijk_intrscale, XmNvalueChangedCallback, &cbs); });
  EXPECT_EQ(part_by_number(clip)->attributes[CLIP_SLOT_VALUE], (float)r[5]);
  EXPECT_NE(released.find("part: select_begin\n " + std::to_string(clip) + "\npart: select_end\n"),
            std::string::npos)
      << released;
  EXPECT_NE(released.find("clip: value"), std::string::npos) << released;
  EXPECT_EQ(Do_realtime_clips, CLIP_TOOL_IJK) << "still interactive";
  EXPECT_TRUE(XmToggleButtonGetState(Featintr_clip_intracttggl));
  interactive(false);
  EXPECT_EQ(Do_realtime_clips, -1);
  EXPECT_FALSE(XtIsSensitive(Featintr_clipijk_intrscale));
}

// The graphics window's lit pixels as the X server shows them.
int lit_on_screen() {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, 0, 0);
  const std::vector<unsigned char> rgb = qtest::graphics_window_pixels(x1 - x0 + 1, y1 - y0 + 1);
  int n = 0;
  for (size_t k = 0; k + 2 < rgb.size(); k += 3) n += rgb[k] + rgb[k + 1] + rgb[k + 2] > 30;
  return n;
}

// A person drags the slider of an interactive XYZ clip in the only
// viewport (sliced across Z, so that the view from +Z shows it face on):
// the clip is drawn where the slider puts it while the button is held (the
// stored part is hidden meanwhile), each step asked of the server; let go,
// the part holds the place the field shows.  (The IJK slider takes the
// same redraw; the wire test of the interactive clips has its moves asked.)
TEST_F(ClipPanelModel, AnXyzClipDraggedByItsSliderShowsWhileTheButtonIsHeld) {
  const Part_rec *zone = parts[0];
  const int parent = zone->number;
  const float lo = zone->zmin, hi = zone->zmax;
  ASSERT_LT(lo, hi);
  char range[96], value[64];
  snprintf(range, sizeof range, "clip: slider_z %g %g", lo, hi);
  snprintf(value, sizeof value, "clip: value %g", (lo + hi) / 2);
  const int before = Num_p_loaded;
  std::vector<std::string> made = {"part: select_begin", " " + std::to_string(parent),
                                   "part: select_end",  "clip: begin",
                                   "clip: tool xyz",    "clip: domain intersect",
                                   "clip: mesh_plane Z", value,
                                   range,               "clip: end",
                                   "clip: create",      "part: select_begin"};
  for (int i = 0; i < before; i++) made.push_back(" " + std::to_string(parts[i]->number));
  made.insert(made.end(),
              {"part: select_end", "part: modify_begin", "part: visible OFF", "part: modify_end"});
  for (const std::string &l : made) {
    Command_proc_err = 0;
    ASSERT_GE(cmd_process(l.c_str()), 0) << l << "\n" << qtest::error_box_text() << "\n" << log();
  }
  ASSERT_EQ(Num_p_loaded, before + 1) << log();
  const int clip = parts[before]->number;
  ASSERT_EQ(qtest::error_box_text(), "");

  // The clip chosen in the part list, the panel's toggle clicked on.
  select_parts({clip});
  ASSERT_TRUE(qtest::click_widget(Featintr_clip_intracttggl));
  EXPECT_EQ(qtest::error_box_text(), "");
  ASSERT_TRUE(XmToggleButtonGetState(Featintr_clip_intracttggl));
  ASSERT_TRUE(XtIsSensitive(Featintr_clipxyz_intrscale));
  display_all();
  const int still = lit_on_screen();
  ASSERT_GT(still, 100) << "the clip seen face on before the drag";

  // Dragged towards the top of the range: at every step while the button
  // is held the clip shows, asked of the server at its new place.
  const std::string asked = "clipfast " + std::to_string(clip) + " -> ";
  const int asked_before = qtest::count_of(log(), asked);
  std::vector<int> shown;
  ASSERT_TRUE(qtest::slider_drag(Featintr_clipxyz_intrscale, 0.9,
                                 [&] { shown.push_back(lit_on_screen()); }));
  ASSERT_FALSE(shown.empty());
  for (size_t k = 0; k < shown.size(); k++)
    EXPECT_GT(shown[k], still / 3) << "step " << k + 1 << " of the drag shows no clip";
  EXPECT_GT(qtest::count_of(log(), asked), asked_before) << log();
  // Let go: the part holds the place the field shows, and shows again.
  const float at = part_by_number(clip)->attributes[CLIP_SLOT_VALUE];
  EXPECT_GT(at, (lo + hi) / 2);
  EXPECT_NEAR(at, strtof(text_of(Featintr_clipxyz_value).c_str(), nullptr), 1e-3f * (hi - lo));
  display_all();
  EXPECT_GT(lit_on_screen(), still / 3);
  ASSERT_TRUE(qtest::click_widget(Featintr_clip_intracttggl));
  EXPECT_FALSE(XmToggleButtonGetState(Featintr_clip_intracttggl));
}

TEST_F(ClipPanelModel, TheToggleNeedsASelectionAndABoxIsNeverAnIntersection) {
  XmListDeselectAllItems(Main_part_list);
  interactive(true);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Must have a Clip part selected.");
  EXPECT_FALSE(XmToggleButtonGetState(Featintr_clip_intracttggl));
  EXPECT_EQ(Do_realtime_clips, -1);

  // An intersecting plane clip of a zone, selected: "XYZ Box" shows Inside
  // and leaves the part as it is until "Apply Tool Change".
  const int clip = create_clip(parts[0]->number, "Plane");
  ASSERT_GT(clip, 0);
  select_parts({clip});
  EXPECT_EQ(XtarvOptionMenuCurrentState(Featintr_clipdomain_optmen, Featintr_clipdomain_menu), 0);
  choose(Featintr_cliptype_menu, 10, "XYZ Box");
  EXPECT_EQ(XtarvOptionMenuCurrentState(Featintr_clipdomain_optmen, Featintr_clipdomain_menu), 1);
  EXPECT_FALSE(XtIsSensitive(Featintr_clipdomain_menu[0].widget));
  EXPECT_FALSE(XtIsSensitive(Featintr_clipdomain_menu[3].widget));
  EXPECT_TRUE(XtIsManaged(Featintr_clip_attrform[CLIP_TOOL_XYZ_BOX]));
  EXPECT_EQ(part_by_number(clip)->attributes[CLIP_SLOT_KIND], (float)CLIP_TOOL_PLANE);
  EXPECT_EQ(qtest::error_box_text(), "");
}

// A clip made from the panel with two zones selected: the main list then
// shows the new clip alone, the selection the record names, so that a
// panel's next change reaches, live and on replay, the part the list shows.
TEST_F(ClipPanelModel, TheNewPartIsWhatTheListShowsAndTheRecordSelects) {
  select_parts({parts[0]->number, parts[1]->number});
  choose(Featintr_cliptype_menu, 10, "Plane");
  const int before = Num_p_loaded;
  const std::string made = qtest::recorded_lines([] { press_create(); });
  ASSERT_EQ(Num_p_loaded, before + 1) << qtest::error_box_text() << log();
  const int clip = parts[before]->number;
  EXPECT_EQ(qtest::main_list_selected_numbers(), std::vector<int>{clip});
  const std::string selects = "part: select_begin\n " + std::to_string(clip) + "\npart: select_end\n";
  ASSERT_GE(made.size(), selects.size());
  EXPECT_EQ(made.substr(made.size() - selects.size()), selects) << made;
}

}  // namespace
