// The detail editor's clip section as real widgets in the real main window,
// with the mixed-element model held by the real stand-in server: a plane
// clip set up with nothing selected, typed in deferred mode and created
// (marks, the recorded block, the part the server made), the cylinder tool
// moved by "Set Tool Coords" with its recorded lines, and the plane columns
// renamed in a cylindrical frame.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui/detail_editor.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "derived/clip.h"
#include "derived/clip_section.h"
#include "derived/ui/clip_section.h"
#include "interact/ui/quad_sections.h"
#include "editor_marks.h"
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"
#include "parts/ui/part_detedit_windep.h"
#include "pointer_acts.h"
#include "record_capture.h"
#include "test_frame.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"
#include "window_survey.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

std::string field_text(Widget w) {
  char *t = XmTextFieldGetString(w);
  std::string r = t ? t : "";
  XtFree(t);
  return r;
}

Widget field(int group, int index) { return clip_section_widget(group, index); }

void type(int group, int index, const std::string &text, bool enter) {
  Widget w = field(group, index);
  ASSERT_NE(w, nullptr) << group << " " << index;
  XmTextFieldSetString(w, const_cast<char *>(text.c_str()));
  if (enter) qtest::xt_activate(w);
}

void choose_tool(const char *label) {
  for (Menu_item_rec &r : Clip_type_menu)
    if (std::string(r.label) == label) {
      qtest::xt_activate(r.widget);
      return;
    }
  ADD_FAILURE() << "no tool " << label;
}

std::string f4(float v) {
  char b[32];
  snprintf(b, sizeof b, "%.4e", v);
  return b;
}

class ClipSectionModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Recrdr = 0;
    mainprt_list_refresh();
    XmListDeselectAllItems(Main_part_list);
    ASSERT_EQ(detedit_manage(2, 6), 1);
    ASSERT_NE(Clip_create_mainform, nullptr);
    qtest::detedit_set_immediate(1);
  }
  void TearDown() override {
    qtest::detedit_set_immediate(1);
    if (Main_part_list) XmListDeselectAllItems(Main_part_list);
    if (Detaileditor_dialog) detedit_closeCB(nullptr, nullptr, nullptr);
    ModelWindowTest::TearDown();
  }
  std::string log() const {
    const qtest::CaseServers &s = model_->servers();
    return s.log_of(s.started()[0]);
  }
};

TEST_F(ClipSectionModel, APlaneTypedInDeferredModeIsMarkedThenCreatedAndRecorded) {
  EXPECT_TRUE(XtIsManaged(Clip_create_mainform));
  qtest::detedit_set_immediate(0);
  choose_tool("Plane");
  ASSERT_TRUE(XtIsManaged(Clip_planesect_info));
  EXPECT_FALSE(XtIsManaged(Clip_linesect_info));
  EXPECT_TRUE(qtest::frame_marked(Clip_type_frame)) << "the Tool menu marked changed";
  // The nine corner fields show the plane tool's corners.
  float cursor[3], line[6], plane[9], coef[4];
  getfdbk(0, cursor, line, plane, coef);
  for (int k = 0; k < 9; k++) EXPECT_EQ(field_text(field(CLIPF_PLANE, k)), f4(plane[k])) << k;

  // A plane across the middle of the largest part, typed; Return in one
  // corner field takes all nine and marks them.
  const int i = model_->largest_part();
  ASSERT_GE(i, 0);
  const Part_rec *block = parts[i];
  const float zm = (block->zmin + block->zmax) / 2;
  const float corners[9] = {block->xmin, block->ymin, zm, block->xmax, block->ymin, zm,
                            block->xmax, block->ymax, zm};
  for (int k = 0; k < 9; k++) type(CLIPF_PLANE, k, f4(corners[k]), false);
  qtest::xt_activate(field(CLIPF_PLANE, 5));
  for (int k = 0; k < 9; k++) EXPECT_TRUE(qtest::marked_changed(field(CLIPF_PLANE, k))) << k;
  EXPECT_FLOAT_EQ(Part_wrking_attr[65], zm);

  // Create with the block selected in the main list.
  const std::vector<std::string> rows = qtest::xm_list_items(Main_part_list);
  int row = 0;
  for (size_t r = 0; r < rows.size(); r++)
    if (rows[r].size() >= strlen(block->name) &&
        rows[r].compare(rows[r].size() - strlen(block->name), std::string::npos, block->name) == 0)
      row = (int)r + 1;
  ASSERT_GT(row, 0);
  XmListSelectPos(Main_part_list, row, False);
  const int parent = block->number, before = Num_p_loaded;
  const std::string rec = qtest::recorded_lines(
      [] { qtest::xt_activate(Parts_create_button); });
  EXPECT_EQ(qtest::error_box_text(), "");
  ASSERT_EQ(Num_p_loaded, before + 1) << rec << log();
  const Part_rec *made = parts[before];
  EXPECT_EQ(made->type, PART_CLIP);
  EXPECT_EQ(made->attributes[CLIP_SLOT_KIND], (float)CLIP_TOOL_PLANE);
  EXPECT_FLOAT_EQ(made->attributes[71], zm);
  EXPECT_GT(made->element_count, 0) << log();
  for (int n = 1; n <= made->node_count; n++) EXPECT_NEAR(made->coords[n][2], zm, 1e-4f) << n;
  // The block: the parent's selection, the clip lines, the create.
  EXPECT_NE(rec.find(" " + std::to_string(parent) + "\n"), std::string::npos) << rec;
  EXPECT_NE(rec.find("clip: begin\n"), std::string::npos) << rec;
  EXPECT_NE(rec.find("clip: tool plane\n"), std::string::npos) << rec;
  EXPECT_NE(rec.find("clip: plane 3 "), std::string::npos) << rec;
  EXPECT_NE(rec.find("clip: create\n"), std::string::npos) << rec;
  EXPECT_LT(rec.find("clip: begin\n"), rec.find("clip: create\n")) << rec;
  // The marks are gone.
  for (int k = 0; k < 9; k++) EXPECT_FALSE(qtest::marked_changed(field(CLIPF_PLANE, k))) << k;
  EXPECT_FALSE(qtest::frame_marked(Clip_type_frame));
}

TEST_F(ClipSectionModel, SetToolCoordsMovesTheCylinderAndRecordsItsLines) {
  choose_tool("Cylinder");
  ASSERT_TRUE(XtIsManaged(Clip_cylsect_info));
  EXPECT_EQ(qtest::xt_label_text(Clip_cylconsphradang_lbl), "Radius");
  const char *typed[7] = {"0.5", "0.25", "-1", "0", "1", "0", "0.75"};
  for (int k = 0; k < 7; k++) type(CLIPF_CYLCONSPH, k, typed[k], false);
  Widget set = XtNameToWidget(Clip_cylsect_info, "*ClpDetEdCylConSetPushBG");
  ASSERT_NE(set, nullptr);
  const std::string rec =
      qtest::recorded_lines([set] { qtest::xt_activate(set); });
  EXPECT_EQ(rec,
            "view_transf: cylinder_origin 0.500000 0.250000 -1.000000\n"
            "view_transf: cylinder_axis 0.000000 1.000000 0.000000\n"
            "view_transf: cylinder_radius 0.750000\n");
  float o[3], a[3], r = 0, radii[10], dist[10];
  int n = 0;
  getfdbk_curve_tool(0, o, a, &r, radii, dist, &n, CLIP_TOOL_CYLINDER);
  EXPECT_NEAR(o[0], 0.5f, 1e-5f);
  EXPECT_NEAR(o[1], 0.25f, 1e-5f);
  EXPECT_NEAR(o[2], -1.0f, 1e-5f);
  EXPECT_NEAR(a[1], 1.0f, 1e-5f);
  EXPECT_NEAR(r, 0.75f, 1e-5f);
  // The cone shares the subsection under its own label.
  choose_tool("Cone");
  EXPECT_TRUE(XtIsManaged(Clip_cylsect_info));
  EXPECT_EQ(qtest::xt_label_text(Clip_cylconsphradang_lbl), "Angle");
}

// With no part selected the editor edits the clip defaults, whose tool
// data are where the tool stands.  For each tool, a coordinate typed with
// the keys and Return stays in its field; "Set Tool Coords" then moves the
// tool there, and "Get Tool Coords" reads it back into the same field.
TEST_F(ClipSectionModel, ATypedToolCoordinateStaysAndSetToolCoordsMovesTheToolThere) {
  struct Case {
    const char *tool;
    int group;
    int index;
  };
  const Case cases[] = {{"Line", CLIPF_LINE, 0},          {"Plane", CLIPF_PLANE, 0},
                        {"Plane", CLIPF_PLANE, 7},        {"Cylinder", CLIPF_CYLCONSPH, 1},
                        {"Sphere", CLIPF_CYLCONSPH, 6},   {"Cone", CLIPF_CYLCONSPH, 2},
                        {"Revolution Tool", CLIPF_REVO, 0}};
  auto showing_button = [](const char *label) {
    const std::vector<Widget> found = qtest::showing_widgets(
        Clip_create_mainform, [label](Widget w) { return qtest::xm_label_text(w) == label; });
    return found.empty() ? nullptr : found.front();
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " field " + std::to_string(c.index));
    ASSERT_TRUE(qtest::choose_option(Clip_type_optmen, c.tool));
    Widget w = field(c.group, c.index);
    ASSERT_NE(w, nullptr);
    qtest::scroll_into_view(w);
    const std::string was = qtest::field_text(w);
    const std::string typed = was == f4(0.625f) ? "0.875" : "0.625";
    const std::string shown = f4(std::stof(typed));
    ASSERT_TRUE(qtest::type_into(w, typed, true));
    EXPECT_EQ(qtest::field_text(w), shown) << "was " << was;
    Widget set = showing_button("Set Tool Coords"), get = showing_button("Get Tool Coords");
    ASSERT_NE(set, nullptr);
    ASSERT_NE(get, nullptr);
    qtest::scroll_into_view(set);
    ASSERT_TRUE(qtest::click_widget(set));
    EXPECT_EQ(qtest::field_text(w), shown);
    ASSERT_TRUE(qtest::click_widget(get));
    EXPECT_EQ(qtest::field_text(w), shown) << "the tool was not moved there";
  }
}

TEST_F(ClipSectionModel, ACylindricalFrameRenamesThePlaneColumns) {
  qtest::ensure_frame_zero();
  const float o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  qtest::Test_frame cylindrical(5, o, x, y, 1);
  float d[PART_ATTR_SLOTS];
  part_attributes(-1, PART_CLIP, d, nullptr, nullptr, nullptr, 0);
  const float kept_frame = d[SLOT_FRAME];
  d[SLOT_FRAME] = 5;
  d[CLIP_SLOT_KIND] = CLIP_TOOL_PLANE;
  part_attributes(-1, PART_CLIP, d, nullptr, nullptr, nullptr, 1);
  part_detedit_refresh(0, 0, nullptr, 0);
  EXPECT_TRUE(XtIsManaged(Clip_planesect_info));
  const char *names[3] = {"   R", "   T", "   Z"};
  for (int k = 0; k < 3; k++) EXPECT_EQ(qtest::xt_label_text(field(CLIPF_PLANE_LBL, k)), names[k]);
  d[SLOT_FRAME] = kept_frame;
  part_attributes(-1, PART_CLIP, d, nullptr, nullptr, nullptr, 1);
  part_detedit_refresh(0, 0, nullptr, 0);
  for (int k = 0; k < 3; k++) EXPECT_EQ(qtest::xt_label_text(field(CLIPF_PLANE_LBL, k)), std::string("   ") + "XYZ"[k]);
}

TEST_F(ClipSectionModel, IjkSliceRowsSlidersAndTheParentExtentsDialog) {
  qtest::detedit_set_immediate(0);
  choose_tool("IJK");
  ASSERT_TRUE(XtIsManaged(Clip_ijksect_info));
  EXPECT_FALSE(XtIsManaged(Clip_planesect_info));
  // Not interactive: the sliders and arrows of both slices are grey.
  for (Widget w : {Clip_ijk_intrminaro, Clip_ijk_intrscale, Clip_ijk_intrplusaro, Clip_xyz_intrscale,
                   Clip_xyzscl_minval, Clip_xyzscl_maxval, Clip_xyzscl_stepval})
    EXPECT_FALSE(XtIsSensitive(w)) << XtName(w);
  qtest::xt_activate(Clip_ijkslice_menu[1].widget);
  EXPECT_EQ(qtest::xt_label_text(Clip_ijkdim2minmax_label), "I");
  EXPECT_EQ(qtest::xt_label_text(Clip_ijkdim3minmax_label), "K");
  EXPECT_TRUE(qtest::frame_marked(Clip_ijkslice_frame));
  // With nothing selected in the editor the dialog comes up with the error;
  // Close hides it and the button shows it again.
  Widget show = XtNameToWidget(Clip_ijksect_info, "*ClpDetEdIJKMinMaxPushBG");
  ASSERT_NE(show, nullptr);
  qtest::xt_activate(show);
  ASSERT_NE(Clip_ijkextents_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Clip_ijkextents_dialog));
  EXPECT_NE(qtest::error_box_text().find("No parts selected."), std::string::npos);
  Widget close = XtNameToWidget(Clip_ijkextents_dialog, "*Close");
  ASSERT_NE(close, nullptr);
  qtest::xt_activate(close);
  EXPECT_FALSE(XtIsManaged(Clip_ijkextents_dialog));
  qtest::xt_activate(show);
  EXPECT_TRUE(XtIsManaged(Clip_ijkextents_dialog));
  qtest::error_box_text();
  XtUnmanageChild(Clip_ijkextents_dialog);
  // XYZ: the slice row shows Y; its range waits for an interactive clip.
  choose_tool("XYZ");
  ASSERT_TRUE(XtIsManaged(Clip_xyzsect_info));
  qtest::xt_activate(Clip_xyzslice_menu[1].widget);
  // The range acts only while the clip is interactive: it is not offered here.
  for (Widget w : {Clip_xyzscl_minval, Clip_xyzscl_maxval, Clip_xyzscl_stepval})
    EXPECT_NE(qtest::why_not_pressable(w), "");
}

}  // namespace
