// The quadric tools' sections in the real Transformation Editor on the
// in-process main window: their named widgets, the revolution section's
// linked lists, shared scroll bar, Add Point, Redraw and Delete Point, a
// click of the real pointer (XTest) adding a point in the editing area,
// and the clip detail editor's set of the cylinder/cone/sphere section
// handing its fields' slots to the clip editor's handlers.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/ScrollBar.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/real_text.h"
#include "inproc_main_window.h"
#include "interact/revolution_tool.h"
#include "interact/ui/quad_sections.h"
#include "model/tools.h"
#include "record_capture.h"
#include "transf_editor_open.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/screen_query.h"
#include "ui/window_codes.h"
#include "view/transf_editor.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/transf_feedback_windep.h"
#include "view/ui/transf_tool_sections.h"
#include "view/viewports.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

using qtest::recorded_lines;
using qtest::xt_field_text;

// The revolution tool along global x about the origin with n points.
void set_profile(int n, const float distances[], const float radii[]) {
  float origin[3] = {0, 0, 0}, axis[3] = {1, 0, 0};
  float d[REVTOOL_POINTS] = {0}, r[REVTOOL_POINTS] = {0};
  for (int k = 0; k < n; k++) d[k] = distances[k], r[k] = radii[k];
  revtool_position(nullptr, nullptr, origin, axis, &n, r, d, nullptr, 0, 1, 1);
}

int point_count() {
  int n = 0;
  revtool_position(nullptr, nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr, 0, 0, 0);
  return n;
}

int selected_point() {
  int s = -2;
  revtool_selected_point(&s, 0);
  return s;
}

std::vector<int> selected_positions(Widget list) {
  int *pos = nullptr, n = 0;
  std::vector<int> out;
  if (XmListGetSelectedPos(list, &pos, &n)) out.assign(pos, pos + n);
  XtFree((char *)pos);
  return out;
}

int top_item(Widget list) {
  int top = 0;
  XtVaGetValues(list, XmNtopItemPosition, &top, nullptr);
  return top;
}

Widget named(Widget parent, const char *name) {
  return XtNameToWidget(parent, (std::string("*") + name).c_str());
}

// The child of form whose label reads text (the "Redraw" button has no name).
Widget labelled(Widget form, const char *text) {
  WidgetList children = nullptr;
  Cardinal n = 0;
  XtVaGetValues(form, XmNchildren, &children, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++)
    if (XmIsLabel(children[k]) && qtest::xt_label_text(children[k]) == text) return children[k];
  return nullptr;
}

bool viewable(Window win) {
  XWindowAttributes wa;
  return win && XGetWindowAttributes(Dpys[0], win, &wa) && wa.map_state == IsViewable;
}

class QuadSections : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::open_transformation_editor());
    const float d[4] = {-1, 0, 1, 2}, r[4] = {0.5f, 1, 1.5f, 0.25f};
    set_profile(4, d, r);
    int none = -1, off = 0;
    revtool_selected_point(&none, 1);
    toggle_revtool_add_point(&off, 1);
    Curve_clip_tool = 4;
    transf_dialog_managesetmodeinit(5);  // the quadric mode: the revolution tool's
    ASSERT_EQ(What_trans, 9);
    ASSERT_TRUE(Feedback_revsect_info && XtIsManaged(Feedback_revsect_info));
  }
  void TearDown() override {
    // The editor back in the global mode as its toggle puts it: the quadric
    // mode greys the action icons it does not allow (the rubber band zoom),
    // and a later test of the process would find them greyed.
    qtest::choose_transformation_mode("Global Transform");
    int off = 0;
    toggle_revtool_add_point(&off, 1);
    if (Feedback_rev_addpttggl) XmToggleButtonSetState(Feedback_rev_addpttggl, False, False);
    Curve_clip_tool = 0;
    What_trans = 0;
    qtest::xt_take_error();
  }
};

TEST_F(QuadSections, BothSectionsHaveTheirNamedWidgets) {
  for (const char *name :
       {"FdbkRevodareaFrame", "FdbkRevoDistLabelG", "FdbkRevoDistList", "FdbkRevoListSBar",
        "FdbkRevoradLabelG", "FdbkRevoRadList", "FdbkRevDistText", "FdbkRevRadText",
        "FdbkRevoAddptTggl", "FdbkRevoDelPntButton", "FdbkRevOrigLabelG", "FdbkRevoDvectLabelG",
        "FdbkRevoCoordsRowCol", "FdbkRevoxLabelG", "FdbkRevyLabelG", "FdbkRevzLabelG",
        "FdbkRevorgxText", "FdbkRevorgyText", "FdbkRevorgzText", "FdbkRevAxsxText",
        "FdbkRevAxsyText", "FdbkRevAxszText"})
    EXPECT_NE(named(Feedback_revsect_info, name), nullptr) << name;
  EXPECT_EQ(named(Feedback_revsect_info, "FdbkRevoDistList"), Feedback_rev_distlist);
  EXPECT_EQ(named(Feedback_revsect_info, "FdbkRevoAddptTggl"), Feedback_rev_addpttggl);
  EXPECT_EQ(named(Feedback_revsect_info, "FdbkRevorgyText"), Feedback_rev_origtxtf[1]);
  EXPECT_EQ(named(Feedback_revsect_info, "FdbkRevAxszText"), Feedback_rev_axisvtxtf[2]);
  EXPECT_EQ(XtParent(Feedback_rev_widget), named(Feedback_revsect_info, "FdbkRevodareaFrame"));
  EXPECT_EQ(qtest::xt_label_text(Feedback_rev_lbl[0]), "   X");
  EXPECT_EQ(qtest::xt_label_text(Feedback_rev_addpttggl), "Add Point");
  EXPECT_EQ(qtest::xt_label_text(named(Feedback_revsect_info, "FdbkRevoDelPntButton")),
            "Delete Point");
  // The refresh filled the lists and the origin in "%.4e".
  EXPECT_EQ(xt_field_text(Feedback_rev_origtxtf[0]), "0.0000e+00");
  int items = 0;
  XtVaGetValues(Feedback_rev_radlist, XmNitemCount, &items, nullptr);
  EXPECT_EQ(items, 4);

  ASSERT_NE(Feedback_cylsect_info, nullptr);
  EXPECT_STREQ(XtName(Feedback_cylsect_info), "QuadMultForm");
  for (const char *name : {"QuadMultOrigLabel", "QuadMultDvectLabel", "QuadMultCoordsRowColumn",
                           "QuadMultFdbkxLabel", "QuadMultFdbkOrgxTextF", "QuadMultFdbkAxszTextF",
                           "QuadMultFdbkRadAngLabelG", "QuadMultFdbkRadAngTextF"})
    EXPECT_NE(named(Feedback_cylsect_info, name), nullptr) << name;
  EXPECT_EQ(named(Feedback_cylsect_info, "QuadMultFdbkRadAngTextF"), Feedback_cylcon_radangtxtf);
  EXPECT_EQ(named(Feedback_cylsect_info, "QuadMultFdbkOrgzTextF"), Feedback_cylcon_origtxtf[2]);
  EXPECT_EQ(named(Feedback_cylsect_info, "QuadMultFdbkAxsxTextF"), Feedback_cylcon_axisvtxtf[0]);
  short columns = 0;
  int most = 0;
  XtVaGetValues(Feedback_cylcon_axisvtxtf[0], XmNcolumns, &columns, XmNmaxLength, &most, nullptr);
  EXPECT_EQ(columns, 11);
  EXPECT_EQ(most, 11);
  // The cylinder's section shows "Radius" where it started as "Angle".
  Curve_clip_tool = 1;
  transf_dialog_managesetmodeinit(5);
  EXPECT_TRUE(XtIsManaged(Feedback_cylsect_info));
  EXPECT_FALSE(XtIsManaged(Feedback_revsect_info));
  EXPECT_EQ(qtest::xt_label_text(Feedback_cylcon_radanglbl), "Radius");
}

TEST_F(QuadSections, ARadiusRowSelectsTheSamePointInBothLists) {
  XmListSelectPos(Feedback_rev_radlist, 3, True);
  EXPECT_EQ(selected_positions(Feedback_rev_distlist), std::vector<int>{3});
  EXPECT_EQ(selected_positions(Feedback_rev_radlist), std::vector<int>{3});
  EXPECT_EQ(selected_point(), 2);
  EXPECT_EQ(xt_field_text(Feedback_rev_disttxtf), "1.0000e+00");
  EXPECT_EQ(xt_field_text(Feedback_rev_radtxtf), "1.5000e+00");
  // The distance list does the same the other way.
  XmListSelectPos(Feedback_rev_distlist, 1, True);
  EXPECT_EQ(selected_positions(Feedback_rev_radlist), std::vector<int>{1});
  EXPECT_EQ(selected_point(), 0);
  EXPECT_EQ(xt_field_text(Feedback_rev_radtxtf), "5.0000e-01");
}

TEST_F(QuadSections, TheSharedScrollBarKeepsBothListsOnOneTopRow) {
  int minimum = 0, maximum = 0, slider = 0;
  XtVaGetValues(Feedback_rev_listscrlbar, XmNminimum, &minimum, XmNmaximum, &maximum,
                XmNsliderSize, &slider, nullptr);
  XmScrollBarSetValues(Feedback_rev_listscrlbar, 3 < maximum - slider ? 3 : maximum - slider,
                       slider, 1, slider, True);
  int value = 0;
  XtVaGetValues(Feedback_rev_listscrlbar, XmNvalue, &value, nullptr);
  EXPECT_EQ(top_item(Feedback_rev_distlist), value);
  EXPECT_EQ(top_item(Feedback_rev_radlist), value);
  XmScrollBarSetValues(Feedback_rev_listscrlbar, minimum, slider, 1, slider, True);
  EXPECT_EQ(top_item(Feedback_rev_distlist), minimum);
  EXPECT_EQ(top_item(Feedback_rev_radlist), minimum);
}

TEST_F(QuadSections, AddPointToggleSetsOnlyTheMode) {
  int mode = -1;
  std::string rec = recorded_lines([] { qtest::xt_toggle(Feedback_rev_addpttggl, True); });
  toggle_revtool_add_point(&mode, 0);
  EXPECT_EQ(mode, 1);
  qtest::xt_toggle(Feedback_rev_addpttggl, False);
  toggle_revtool_add_point(&mode, 0);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(rec, "");
  EXPECT_EQ(point_count(), 4);
}

TEST_F(QuadSections, DeletePointIsRefusedWithoutSelectionOrWithTwoPoints) {
  // (the error box shows the message's first line)
  const std::string refusal = "ERROR: Please make sure you select a point to delete.";
  Widget del = named(Feedback_revsect_info, "FdbkRevoDelPntButton");
  int none = -1;
  revtool_selected_point(&none, 1);
  qtest::xt_activate(del);
  EXPECT_EQ(qtest::xt_take_error(), refusal);
  EXPECT_EQ(point_count(), 4);

  const float d[2] = {0, 1}, r[2] = {1, 1};
  set_profile(2, d, r);
  transf_dialog_managesetmodeinit(5);
  XmListSelectPos(Feedback_rev_radlist, 1, True);
  qtest::xt_activate(del);
  EXPECT_EQ(qtest::xt_take_error(), refusal);
  EXPECT_EQ(point_count(), 2);

  // With a point chosen of three, it goes and the lists follow.
  const float d3[3] = {0, 1, 2}, r3[3] = {1, 2, 3};
  set_profile(3, d3, r3);
  transf_dialog_managesetmodeinit(5);
  XmListSelectPos(Feedback_rev_radlist, 2, True);
  qtest::xt_activate(del);
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_EQ(point_count(), 2);
  int items = 0;
  XtVaGetValues(Feedback_rev_distlist, XmNitemCount, &items, nullptr);
  EXPECT_EQ(items, 2);
}

TEST_F(QuadSections, RedrawBringsPointsTypedFarOutBackIntoTheArea) {
  revtool_manage_init();
  XmListSelectPos(Feedback_rev_radlist, 4, True);
  qtest::xt_enter_text(Feedback_rev_disttxtf, "40");
  qtest::xt_enter_text(Feedback_rev_radtxtf, "25");
  float dmin, dmax, rmin, rmax;
  revtool_area_ranges(&dmin, &dmax, &rmin, &rmax);
  ASSERT_LT(dmax, 40.0f);  // typed values leave the ranges as they were
  qtest::xt_activate(labelled(Feedback_revsect_info, "Redraw"));
  revtool_area_ranges(&dmin, &dmax, &rmin, &rmax);
  EXPECT_LE(dmin, -1.0f);
  EXPECT_GE(dmax, 40.0f);
  EXPECT_LE(rmin, 0.25f);
  EXPECT_GE(rmax, 25.0f);
}

// Add Point on, a click of the real pointer in the editing area: the point
// goes into the profile where the click was, the lists show it and the
// whole point list is recorded, then the new point's line.
TEST_F(QuadSections, ClickInTheEditingAreaAddsThePointAndRecordsTheList) {
  ASSERT_TRUE(qtest::inproc_wait_for([] { return viewable(Feedback_rev_win); }));
  qtest::xt_toggle(Feedback_rev_addpttggl, True);
  revtool_manage_init();
  int w = 0, h = 0;
  ASSERT_EQ(get_win_size(Feedback_rev_win, &w, &h, 0), 1);
  float dmin, dmax, rmin, rmax;
  revtool_area_ranges(&dmin, &dmax, &rmin, &rmax);
  // Half-way between the second and third points' distances.
  const float want_d = 0.5f, want_r = 0.75f;
  const int column = (int)((want_d - dmin) / (dmax - dmin) * w + 0.5f);
  const int row = (int)((want_r - rmin) / (rmax - rmin) * h + 0.5f);
  ASSERT_TRUE(qtest::xdotool(qtest::pointer_to(Dpys[0], Feedback_rev_win, column, row)));
  qtest::inproc_events_handled();
  std::atomic<bool> done{false};
  std::thread driver([&done] {
    qtest::xdotool({"click", "1"});
    done = true;
  });
  const std::string rec = recorded_lines([&done] {
    qtest::inproc_wait_for([&done] { return done.load() && point_count() == 5; }, 20000);
    qtest::inproc_events_handled();
  });
  driver.join();
  qtest::xdotool({"mousemove", "0", "0"});

  ASSERT_EQ(point_count(), 5);
  float radii[REVTOOL_POINTS], dists[REVTOOL_POINTS];
  int n = 0;
  revtool_position(nullptr, nullptr, nullptr, nullptr, &n, radii, dists, nullptr, 0, 0, 0);
  const float step_d = (dmax - dmin) / w, step_r = (rmax - rmin) / h;
  EXPECT_NEAR(dists[2], want_d, 1.5f * step_d);
  EXPECT_NEAR(radii[2], want_r, 1.5f * step_r);
  EXPECT_EQ(dists[1], 0.0f);
  EXPECT_EQ(dists[3], 1.0f);
  EXPECT_EQ(selected_point(), 2);
  EXPECT_EQ(selected_positions(Feedback_rev_radlist), std::vector<int>{3});

  const std::vector<std::string> lines = qtest::split_lines(rec);
  ASSERT_GE(lines.size(), 7u) << rec;
  EXPECT_EQ(lines[0], "view_transf: revolution_#_of_points 5");
  // Each value as it reads back: the exact point.
  auto point = [](int k, float d, float r) {
    return "view_transf: revolution_point " + std::to_string(k) + " " + real_text(d, "%f").c +
           " " + real_text(r, "%f").c;
  };
  const float want_dist[5] = {-1, 0, dists[2], 1, 2}, want_rad[5] = {0.5f, 1, radii[2], 1.5f, 0.25f};
  for (int k = 0; k < 5; k++) EXPECT_EQ(lines[1 + k], point(k + 1, want_dist[k], want_rad[k]));
  EXPECT_EQ(lines.back(), point(3, dists[2], radii[2]));
}

// The clip detail editor's set: every field's Return and both buttons run
// the clip editor's handlers with their slots.
std::vector<long> Clip_calls;
void clip_text(Widget, XtPointer client, XtPointer) { Clip_calls.push_back((long)client); }
void clip_get(Widget, XtPointer client, XtPointer) { Clip_calls.push_back(1000 + (long)client); }
void clip_set(Widget, XtPointer client, XtPointer) { Clip_calls.push_back(2000 + (long)client); }

TEST_F(QuadSections, ClipEditorSetSendsItsSlots) {
  Quad_clip_handlers = {clip_text, clip_get, clip_set};
  Widget host = XmCreateFormDialog(Main_win[0], const_cast<char *>("ClipSectHost"), nullptr, 0);
  Widget form = quad_gen_cylconsph_sect(host, 0);
  Quad_clip_handlers = {nullptr, nullptr, nullptr};
  XtManageChild(host);
  EXPECT_STREQ(XtName(form), "ClpDetEdForm");
  EXPECT_TRUE(XtIsManaged(form));
  EXPECT_EQ(named(form, "ClpDetEdxLabel"), Clip_cylconsphx_lbl);
  EXPECT_EQ(named(form, "ClpDetEdRadAngLabelG"), Clip_cylconsphradang_lbl);
  EXPECT_EQ(qtest::xt_label_text(Clip_cylconsphradang_lbl), "Angle");
  Clip_calls.clear();
  for (Widget f : {Clip_cylconsphorgx_text, Clip_cylconsphorgy_text, Clip_cylconsphorgz_text,
                   Clip_cylconsphaxsx_text, Clip_cylconsphaxsy_text, Clip_cylconsphaxsz_text,
                   Clip_cylconsphradang_text})
    qtest::xt_enter_text(f, "1");
  qtest::xt_activate(named(form, "ClpDetEdCylConGetPushBG"));
  qtest::xt_activate(named(form, "ClpDetEdCylConSetPushBG"));
  EXPECT_EQ(Clip_calls, (std::vector<long>{63, 64, 65, 66, 67, 68, 72, 1004, 2004}));
  XtDestroyWidget(XtParent(host));
}

}  // namespace
