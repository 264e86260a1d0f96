// The interactive clip, isosurface and traces on a PLOT3D grid read by the
// real stand-in server, in the client's main graphics window: a plane clip
// dragged to a new place is asked of the server once per viewport drawn,
// comes back at the dragged place and is drawn, and the release re-creates
// the part there; an automatic isosurface steps, is computed and fetched
// once for two viewports and drawn; a rake of 10 tied to the line tool is
// traced from the dragged line in each viewport drawn, and the release
// records the move and traces the rake again.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "anim/flipbook.h"
#include "base/screen.h"
#include "anim/flipbook_dynamic.h"
#include "anim/flipbook_load.h"
#include "client/command_dlog.h"
#include "derived/clip.h"
#include "derived/clip_realtime.h"
#include "derived/iso.h"
#include "derived/iso_realtime.h"
#include "derived/realtime_buffers.h"
#include "flow/anim_trace.h"
#include "flow/emitters.h"
#include "flow/trace.h"
#include "flow/trace_realtime.h"
#include "fresh_variables.h"
#include "model/part_attr.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "model_view.h"
#include "harness.h"
#include "model_window_test.h"
#include "inproc_main_window.h"
#include "parts/attribute.h"
#include "parts/part_list_ops.h"
#include "plot3d_grid.h"
#include "record_capture.h"
#include "render/active.h"
#include "test_parts.h"
#include "variables/var_table.h"
#include "variables/variables.h"
#include "view/viewports.h"
// (the X headers under it last: their macros clash with names above)
#include "journey.h"
#include "ui/mainwin_state.h"

#include <Xm/List.h>

namespace {

using qtest::count_of;

int lit(const std::vector<unsigned char> &rgb) {
  int n = 0;
  for (size_t k = 0; k + 2 < rgb.size(); k += 3) n += rgb[k] + rgb[k + 1] + rgb[k + 2] > 30;
  return n;
}

class InteractiveGrid : public qtest::ModelWindowTest {
 protected:
  InteractiveGrid() {
    data_file_ = "/plot3d/zones3_c.xyz";
    result_file_ = "/plot3d/zones3_c.q";
  }
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
    for (int i = 0; i < Num_p_loaded; i++) models_.push_back(parts[i]->number);
    qtest::view_around_model(lo_, hi_);
  }
  void TearDown() override {
    end_realtime_clips();
    end_all_iso_realtime();
    end_realtime_traces();
    iso_realtime_reset();
    while (First_emitter_group) delete_emitter(First_emitter_group->id);
    reset_active_objects();
    Viewport_current = 0;
    // The views of a new run again (a test turned and zoomed its view).
    global_init_viewports();
    viewport_all_resize();
    variables_.restore();
    qtest::ModelWindowTest::TearDown();
  }
  std::string log() const {
    const qtest::CaseServers &s = model_->servers();
    return s.log_of(s.started()[0]);
  }
  // A plane clip of every zone at height z, made by the server: its part
  // number, or -1 (with the failure reported).
  int plane_clip_at(float z) {
    float s[PART_ATTR_SLOTS];
    const float corners[9] = {lo_[0], lo_[1], z, hi_[0], lo_[1], z, hi_[0], hi_[1], z};
    qtest::plane_clip_settings(s, corners, 0);
    const int before = Num_p_loaded;
    EXPECT_EQ(clip((int)models_.size(), models_.data(), s, nullptr), 1) << log();
    EXPECT_EQ(Num_p_loaded, before + 1);
    return Num_p_loaded == before + 1 ? parts[before]->number : -1;
  }
  // Clears the window to black under a view of the grid.
  qtest::ModelView view() { return qtest::set_model_view(lo_, hi_); }
  // Streamlines of Momentum from a rake of 10 seeds joining two inner nodes
  // of the first zone (5 x 4 x 3 nodes, coordinates xyz), made by the
  // server and run interactively on the line tool: the trace part's number,
  // or -1 (with the failure reported).
  int interactive_rake(const std::vector<float> &xyz) {
    Command_proc_err = 0;
    EXPECT_GE(cmd_process("variables: activate Momentum"), 0);
    const int r = varindx_by_name("Momentum");
    const int ia = 1 + 5 * (1 + 4 * 1), ib = 3 + 5 * (2 + 4 * 1);
    float rake[6];
    for (int c = 0; c < 3; c++) rake[c] = xyz[3 * ia + c], rake[3 + c] = xyz[3 * ib + c];
    int pos = -1;
    char name[EMITTER_NAME_LEN] = "";
    if (r < 0 || new_emitter(&pos, name) != 1 ||
        add_bydetailto_emitter(pos, EMIT_RAKE, 10, 1, rake) != 1) {
      ADD_FAILURE() << "no rake of Momentum";
      return -1;
    }
    float s[PART_ATTR_SLOTS];
    memcpy(s, part_type_defaults(PART_TRACE), sizeof s);
    s[SLOT_ACTIVE] = 1;
    s[SLOT_VISIBLE] = 1;
    s[SLOT_VIEWPORT_VIS] = 3;
    s[SLOT_RGB_R] = s[SLOT_RGB_G] = 1;
    s[50] = (float)Variables[r].id;
    s[64] = 0;
    s[95] = 1000;
    s[96] = 2;
    s[99] = 0;
    const int before = Num_p_loaded;
    if (particle_traces((int)models_.size(), models_.data(), 1, &pos, s, 0, "rake") != 1) {
      ADD_FAILURE() << log();
      return -1;
    }
    const int n = parts[before]->number;
    qtest::plain_draw_attributes(parts[before]->attributes);
    parts[before]->attributes[SLOT_VIEWPORT_VIS] = 3;
    if (start_realtime_traces(n, 0) != 1) {
      ADD_FAILURE() << log();
      return -1;
    }
    return n;
  }
  // An isosurface of Density at 60% of its range, made by the server and
  // switched to the automatic interactive mode stepping a tenth of the
  // range: its part number, or -1 (with the failure reported).  a receives
  // the attributes it was made with, lo..hi the range and delta the step.
  int automatic_isosurface(float a[PART_ATTR_SLOTS], float *lo, float *hi, float *delta) {
    Command_proc_err = 0;
    EXPECT_GE(cmd_process("variables: activate Density"), 0);
    const int r = varindx_by_name("Density");
    float mn[4] = {0, 0, 0, 0}, mx[4] = {0, 0, 0, 0};
    if (r < 0 || variable_minmax(r, mn, mx) != 1 || !(mn[0] < mx[0])) {
      ADD_FAILURE() << "Density has no range";
      return -1;
    }
    memcpy(a, part_type_defaults(PART_ISOSURFACE), PART_ATTR_SLOTS * sizeof(float));
    a[SLOT_ACTIVE] = 1;
    a[SLOT_VISIBLE] = 1;
    a[ISO_SLOT_VARIABLE] = (float)Variables[r].id;
    a[ISO_SLOT_VALUE] = 0.4f * mn[0] + 0.6f * mx[0];
    a[ISO_SLOT_TYPE] = 0;
    const int before = Num_p_loaded;
    iso_surf((int)models_.size(), models_.data(), a, nullptr);
    if (Num_p_loaded != before + 1) {
      ADD_FAILURE() << log();
      return -1;
    }
    Part_rec *iso = parts[before];
    const int n = iso->number;
    qtest::plain_draw_attributes(iso->attributes);
    iso->attributes[SLOT_VISIBLE] = 1;
    iso->attributes[SLOT_VIEWPORT_VIS] = 3;
    iso->attributes[SLOT_RGB_R] = iso->attributes[SLOT_RGB_G] = 1;
    int mode = 2;
    *lo = mn[0], *hi = mx[0], *delta = (mx[0] - mn[0]) / 10;
    if (iso_realtime_attributes(&n, 1, &mode, lo, hi, delta, 0, 1) != 1) {
      ADD_FAILURE() << "the isosurface did not become interactive";
      return -1;
    }
    return n;
  }
  std::vector<int> models_;
  float lo_[3], hi_[3];
  qtest::Variables_kept variables_;
};

TEST_F(InteractiveGrid, ADraggedPlaneClipIsAskedPerViewportDrawnAndReCreatedOnRelease) {
  // The plane z = middle of the grid, through every zone.
  const float zm = (lo_[2] + hi_[2]) / 2, zq = lo_[2] + 0.3f * (hi_[2] - lo_[2]);
  const int n = plane_clip_at(zm);
  ASSERT_NE(n, -1);
  Part_rec *c = part_by_number(n);
  qtest::plain_draw_attributes(c->attributes);
  c->attributes[SLOT_VISIBLE] = 1;
  c->attributes[SLOT_VIEWPORT_VIS] = 3;
  c->attributes[SLOT_RGB_R] = c->attributes[SLOT_RGB_G] = c->attributes[SLOT_RGB_B] = 1;
  actobj(n);

  ASSERT_EQ(start_realtime_clip(n, 0), 1);
  EXPECT_NE(log().find("sort iso list " + std::to_string(n) + " -> 0"), std::string::npos) << log();
  EXPECT_EQ(Planon, 1) << "the plane tool shows on the clip";
  // A drag step: the tool moves down to zq and the clip follows it.
  const float moved[3][3] = {{lo_[0], lo_[1], zq}, {hi_[0], lo_[1], zq}, {hi_[0], hi_[1], zq}};
  setpln(moved[0], moved[1], moved[2]);
  ASSERT_NE(Realtime_follow.clip_follow, nullptr);
  Realtime_follow.clip_follow();
  EXPECT_EQ(active_object_position(Part_cross[n]), -1) << "the stored part hidden";
  const qtest::ModelView v = view();
  for (int vp : {0, 1}) {
    Viewport_current = vp;
    clip_realtime_update_part();
  }
  Viewport_current = 0;
  EXPECT_EQ(count_of(log(), "clipfast " + std::to_string(n) + " -> "), 2) << log();
  EXPECT_EQ(count_of(log(), "clipfast " + std::to_string(n) + " -> no"), 0) << log();
  EXPECT_GT(lit(qtest::model_view_pixels(v)), 100) << "the transient surface is drawn";
  // The surface received lies in the dragged plane.
  ASSERT_GT(Realtime_big_temp_coord, 3);
  const float tol = 1e-4f * (hi_[2] - lo_[2]);
  EXPECT_NEAR(Realtime_temp_coord[2][1], zq, tol);
  EXPECT_NEAR(Realtime_temp_coord[2][3], zq, tol);

  // The release writes the position into the part and has it made again.
  const int clips = count_of(log(), "clip code");
  const std::string lines = qtest::recorded_lines([] { update_after_realtime_clips(); });
  EXPECT_EQ(count_of(log(), "clip code"), clips + 1) << log();
  c = part_by_number(n);
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->attributes[SLOT_TOOL_P1 + 2], zq, tol);
  ASSERT_GT(c->node_count, 0);
  for (int k = 1; k <= c->node_count; k++) EXPECT_NEAR(c->coords[k][2], zq, tol) << k;
  EXPECT_GE(active_object_position(Part_cross[n]), 0) << "shown again";
  EXPECT_EQ(Do_realtime_clips, CLIP_TOOL_PLANE);
  EXPECT_NE(lines.find("part: modify_begin"), std::string::npos) << lines;
}

// The interactive plane clip dragged with capture on is swept by a Create
// Data load: the real pointer presses on the plane tool's centre handle in
// the graphics area and drags it down the screen, through the client's
// interaction loop; page i of 3 then shows the clip i/2 of the way from
// where the drag began to where it ended (read from the nodes the server
// sent for each page); after the load it stands where it was dragged to.
std::vector<float> Page_heights;  // per page drawn: the clip's node height
int Page_clip = 0;                // the clip's part number
void note_page_height(int) {
  const Part_rec *c = part_by_number(Page_clip);
  Page_heights.push_back(c && c->node_count > 0 ? c->coords[1][2] : -1e30f);
}

TEST_F(InteractiveGrid, APointerDragOfThePlaneClipWithCaptureOnIsSweptOverCreateDataPages) {
  const float zm = (lo_[2] + hi_[2]) / 2, zq = lo_[2] + 0.2f * (hi_[2] - lo_[2]);
  const int n = plane_clip_at(zm);
  ASSERT_NE(n, -1);
  ASSERT_EQ(start_realtime_clip(n, 0), 1);
  ASSERT_EQ(Planon, 1) << "the plane tool shows on the clip";
  // The grid, long and flat, seen from above and in front and zoomed in on
  // its middle, so that a drag down the screen lowers the plane.
  ASSERT_GE(cmd_process("view_transf: rotate -60 0 0"), 0);
  ASSERT_GE(cmd_process("view_transf: zoom 0.1"), 0);
  viewports_display_all();
  float c[4][3], centre[3];
  plane_position(c[0], c[1], c[2], c[3], 0);
  for (int k = 0; k < 3; k++) centre[k] = (c[0][k] + c[1][k] + c[2][k] + c[3][k]) / 4;
  ASSERT_NEAR(centre[2], zm, 1e-4f * (hi_[2] - lo_[2]));
  int hx = 0, hy = 0, tx = 0, ty = 0;
  ASSERT_TRUE(qtest::graphics_pixel_of(centre[0], centre[1], centre[2], &hx, &hy));
  ASSERT_TRUE(qtest::graphics_pixel_of(centre[0], centre[1], zq, &tx, &ty));
  ASSERT_GT(hy - ty, 30) << "the lower plane shows lower on the screen";

  int on = 1;
  flipbook_dynamic_surfaces(&on, 1);
  // Pressed on the handle and held there until the loop has read the press
  // twice (it may take the press up on a second cycle), then drawn down.
  ASSERT_TRUE(qtest::JourneyTest::drag_in_graphics(
      {{hx, hy}, {hx, hy}, {hx, hy}, {hx, (hy + ty) / 2}, {hx, ty}}))
      << "the drag did not reach the client";
  on = 0;
  flipbook_dynamic_surfaces(&on, 1);
  // The drag moved the plane's centre, every corner alike, and lowered it.
  float moved[4][3];
  plane_position(moved[0], moved[1], moved[2], moved[3], 0);
  const float tol = 1e-4f * (hi_[2] - lo_[2]);
  for (int k = 1; k < 4; k++)
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(moved[k][i] - c[k][i], moved[0][i] - c[0][i], tol) << "corner " << k + 1;
  const float ze = moved[0][2];
  ASSERT_LT(ze, zm - 0.1f * (hi_[2] - lo_[2])) << "the plane was not dragged down";

  Flipbook_attr.create[FLB_LOAD_TYPE] = FLB_CREATE_DATA;
  Flipbook_attr.create[FLB_NUMBER_TO_CREATE] = 3;
  Flipbook_attr.create[FLB_REGEN_ALL] = 1;
  Flipbook_attr.create[FLB_LOAD_AS] = 0;
  Page_heights.clear();
  Page_clip = n;
  Flipbook_neighbours.redraw = note_page_height;
  flipbook_load();
  Flipbook_neighbours.redraw = nullptr;
  EXPECT_EQ(Flipbook_state.page_count, 3);
  ASSERT_GE(Page_heights.size(), 3u);
  EXPECT_NEAR(Page_heights[0], zm, tol);
  EXPECT_NEAR(Page_heights[1], (zm + ze) / 2, tol);
  EXPECT_NEAR(Page_heights[2], ze, tol);
  const Part_rec *p = part_by_number(n);
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->attributes[SLOT_TOOL_P1 + 2], ze, tol) << "left where it was dragged to";
  flipbook_reset();
  flipbook_dynamic_clear();
  flipbook_attr_defaults(0);
}

TEST_F(InteractiveGrid, AnAutomaticIsosurfaceIsComputedOnceAndDrawnInTwoViewports) {
  float a[PART_ATTR_SLOTS], lo = 0, hi = 0, delta = 0;
  const int n = automatic_isosurface(a, &lo, &hi, &delta);
  ASSERT_NE(n, -1);
  EXPECT_EQ(Do_realtime_iso, 1);
  increment_realtime_isos();
  EXPECT_NEAR(get_iso_realtime_value(n), a[ISO_SLOT_VALUE] + delta, 1e-4f * (hi - lo));
  const qtest::ModelView v = view();
  for (int vp : {0, 1}) {
    Viewport_current = vp;
    iso_realtime_redo_all();
  }
  Viewport_current = 0;
  EXPECT_EQ(count_of(log(), "isofast_c " + std::to_string(n)), 1) << log();
  EXPECT_EQ(count_of(log(), "isofast_l " + std::to_string(n)), 1) << log();
  EXPECT_GT(lit(qtest::model_view_pixels(v)), 50) << "the fast surface is drawn";
  // Off: the part is shown again and the value stays.
  end_all_iso_realtime();
  EXPECT_EQ(Do_realtime_iso, 0);
  EXPECT_GE(active_object_position(Part_cross[n]), 0);
}

TEST_F(InteractiveGrid, ARakeTiedToTheLineIsTracedFromTheDraggedLine) {
  // The rake joins two inner nodes of the first zone (5 x 4 x 3 nodes).
  const std::vector<qtest::P3d_zone> zones = qtest::p3d_read_cbin(qtest::test_data() + data_file_);
  ASSERT_FALSE(zones.empty());
  const std::vector<float> &xyz = zones[0].xyz;
  const int ia = 1 + 5 * (1 + 4 * 1);
  const int n = interactive_rake(xyz);
  ASSERT_NE(n, -1);
  EXPECT_NE(log().find("fast_trace_start 10 seeds"), std::string::npos) << log();
  EXPECT_EQ(Lineon, 1);
  // A drag step of the line: the part hidden, traces drawn per viewport.
  float e1[3], e2[3], length = 0;
  line_position(e1, e2, &length, 0);
  // Half-way towards the next inner node along I.
  for (float *e : {e1, e2})
    for (int c = 0; c < 3; c++) e[c] += 0.5f * (xyz[3 * (ia + 1) + c] - xyz[3 * ia + c]);
  line_position(e1, e2, &length, 1);
  ASSERT_NE(Realtime_follow.traces_hide, nullptr);
  Realtime_follow.traces_hide();
  EXPECT_EQ(active_object_position(Part_cross[n]), -1);
  const qtest::ModelView v = view();
  const int asked = count_of(log(), "ftrace 10 seeds -> ");
  Move_realtime_traces = 1;
  for (int vp : {0, 1}) {
    Viewport_current = vp;
    realtime_particle_traces();
  }
  Move_realtime_traces = 0;
  Viewport_current = 0;
  EXPECT_EQ(count_of(log(), "ftrace 10 seeds -> "), asked + 2) << log();
  EXPECT_EQ(count_of(log(), "ftrace 10 seeds -> 0 traces"), 0) << log();
  EXPECT_GT(lit(qtest::model_view_pixels(v)), 20) << "the interactive traces are drawn";

  const int traced = count_of(log(), "traces 10 seeds");
  const std::string lines = qtest::recorded_lines([] { update_after_realtime_traces(); });
  EXPECT_NE(lines.find("ptrace: modify_emit_totoolloc " + std::to_string(n) + " 0"),
            std::string::npos)
      << lines;
  EXPECT_EQ(count_of(log(), "traces 10 seeds"), traced + 1) << log();
  const Emitter_entity_rec *e = First_emitter_group->entities;
  EXPECT_EQ(e->p[0][0], e1[0]) << "the rake moved to the line";
  EXPECT_GE(active_object_position(Part_cross[n]), 0);
  end_realtime_traces();

  // The recorded line played back moves the rake to the line again (moved
  // on once more here) and re-traces it.
  for (float *e : {e1, e2})
    for (int c = 0; c < 3; c++) e[c] += 0.25f * (xyz[3 * (ia + 1) + c] - xyz[3 * ia + c]);
  line_position(e1, e2, &length, 1);
  EXPECT_GE(cmd_process(("ptrace: modify_emit_totoolloc " + std::to_string(n) + " 0").c_str()), 0);
  EXPECT_EQ(First_emitter_group->entities->p[0][0], e1[0]) << "the rake moved to the line";
  EXPECT_EQ(count_of(log(), "traces 10 seeds"), traced + 2) << log();
  // No reply: the server's log shows it once it was read.
  EXPECT_TRUE(qtest::inproc_wait_for([&] { return log().find("fast_trace_end") != std::string::npos; },
                                     5000))
      << log();
}

// Deleting parts first switches off every interactive creation that runs,
// with a warning in the message window, whichever road deletes them: the
// typed "part: delete" of the interactive clip's own part, and Delete of the
// part list, which does so before it looks at the selection.  None is left
// running on a part that is gone (where it would refuse a new case, a full
// backup and deactivating variables until the session ended).
std::vector<std::string> Delete_road_lines;
int delete_road_line(const char *text, int) {
  Delete_road_lines.push_back(text);
  return 1;
}
std::vector<std::string> Delete_road_errors;
int delete_road_error(const char *text, int) {
  Delete_road_errors.push_back(text);
  return 1;
}

TEST_F(InteractiveGrid, DeletingPartsSwitchesOffEveryInteractiveCreationFirst) {
  // An interactive clip and interactive isosurfaces exclude each other, so
  // each road runs once with each, and with the interactive traces.
  struct Road {
    bool typed;  // the typed lines deleting that part, else the list's Delete with nothing selected
    bool clip;   // the interactive clip, else an automatic isosurface
  };
  const std::vector<qtest::P3d_zone> zones = qtest::p3d_read_cbin(qtest::test_data() + data_file_);
  ASSERT_FALSE(zones.empty());
  for (const Road road : {Road{true, true}, Road{true, false}, Road{false, true}, Road{false, false}}) {
    SCOPED_TRACE(std::string(road.typed ? "part: delete" : "Delete of the part list") + " with " +
                 (road.clip ? "the clip" : "the isosurface"));
    int made = -1;
    if (road.clip) {
      made = plane_clip_at((lo_[2] + hi_[2]) / 2);
      ASSERT_NE(made, -1);
      ASSERT_EQ(start_realtime_clip(made, 0), 1) << log();
      ASSERT_EQ(Do_realtime_clips, CLIP_TOOL_PLANE);
    } else {
      float a[PART_ATTR_SLOTS], lo = 0, hi = 0, delta = 0;
      made = automatic_isosurface(a, &lo, &hi, &delta);
      ASSERT_NE(made, -1);
      increment_realtime_isos();
      ASSERT_EQ(Do_realtime_iso, 1);
      EXPECT_EQ(active_object_position(Part_cross[made]), -1) << "the fast surface stands in";
    }
    const int trace_n = interactive_rake(zones[0].xyz);
    ASSERT_NE(trace_n, -1);
    ASSERT_NE(Realtime_traces, 0);
    const int ended = count_of(log(), "fast_trace_end");

    const Screen_ops *kept = screen_installed();
    ASSERT_NE(kept, nullptr);
    Screen_ops watched = *kept;
    watched.message = delete_road_line;
    watched.error = delete_road_error;
    screen_install(&watched);
    Delete_road_lines.clear();
    Delete_road_errors.clear();
    Command_proc_err = 0;
    if (road.typed) {
      for (const std::string &line : {std::string("part: select_begin"), std::to_string(made),
                                     std::string("part: select_end"), std::string("part: delete")})
        EXPECT_GE(cmd_process(line.c_str()), 0) << line;
    } else {
      if (Main_part_list) XmListDeselectAllItems(Main_part_list);
      part_delete_from_list(1);
    }
    screen_install(kept);

    EXPECT_EQ(Do_realtime_clips, -1);
    EXPECT_EQ(Do_realtime_iso, 0);
    EXPECT_EQ(Realtime_traces, 0);
    EXPECT_EQ(interactive_creation_running(), 0);
    const std::string warning =
        "WARNING:  In order to delete the indicated parts, the   \nclip, iso, and/or particle "
        "trace interactive attributes have been turned off.";
    ASSERT_EQ(std::count(Delete_road_lines.begin(), Delete_road_lines.end(), warning), 1)
        << "the warning once";
    const auto at = std::find(Delete_road_lines.begin(), Delete_road_lines.end(), warning);
    EXPECT_TRUE(at != Delete_road_lines.begin() && (at - 1)->empty()) << "after an empty line";
    if (road.typed) {
      EXPECT_EQ(part_by_number(made), nullptr) << "the part is deleted";
    } else {
      ASSERT_EQ(Delete_road_errors.size(), 1u);
      EXPECT_NE(Delete_road_errors[0].find("No part(s) selected to be deleted"), std::string::npos);
      ASSERT_NE(part_by_number(made), nullptr) << "nothing selected, nothing deleted";
      EXPECT_GE(active_object_position(Part_cross[made]), 0) << "the stored part shown again";
    }
    // No reply: the server's log shows the run's end once it was read.
    EXPECT_TRUE(qtest::inproc_wait_for(
        [&] { return count_of(log(), "fast_trace_end") == ended + 1; }, 5000))
        << log();
    // Nothing runs now, so deleting says nothing of it.
    Delete_road_lines.clear();
    screen_install(&watched);
    part_delete_ends_interactive();
    screen_install(kept);
    EXPECT_TRUE(Delete_road_lines.empty());
    for (int n : {trace_n, made}) {
      if (!part_by_number(n)) continue;
      for (const std::string &line : {std::string("part: select_begin"), std::to_string(n),
                                      std::string("part: select_end"), std::string("part: delete")})
        ASSERT_GE(cmd_process(line.c_str()), 0) << line;
    }
    while (First_emitter_group) delete_emitter(First_emitter_group->id);
  }
}

// A variable loaded while an interactive clip or isosurface runs is loaded
// for what it shows: the server's part is first put where the tool stands
// (the clip dragged but not released) or at the value reached (the
// isosurface stepped), so the part's geometry loaded again with the
// variable's values is the one on screen, while its stored attributes stay.
TEST_F(InteractiveGrid, AVariableLoadedDuringAnInteractiveRunComesForWhatItShows) {
  struct Row {
    bool clip;             // the clip dragged, else the isosurface stepped
    const char *variable;  // a variable read from the file, not active yet
  };
  for (const Row row : {Row{true, "Energy"}, Row{false, "Momentum"}}) {
    SCOPED_TRACE(row.variable);
    const int r = varindx_by_name(row.variable);
    ASSERT_GE(r, 0);
    ASSERT_EQ(Variables[r].active, 0);
    ASSERT_EQ(Variables[r].computed, 0);
    const float tol = 1e-4f * (hi_[2] - lo_[2]);
    int n = -1;
    float stored = 0, shown = 0;
    if (row.clip) {
      const float zm = (lo_[2] + hi_[2]) / 2, zq = lo_[2] + 0.3f * (hi_[2] - lo_[2]);
      n = plane_clip_at(zm);
      ASSERT_NE(n, -1);
      ASSERT_EQ(start_realtime_clip(n, 0), 1) << log();
      // A drag step down to zq, not released.
      const float moved[3][3] = {{lo_[0], lo_[1], zq}, {hi_[0], lo_[1], zq}, {hi_[0], hi_[1], zq}};
      setpln(moved[0], moved[1], moved[2]);
      ASSERT_NE(Realtime_follow.clip_follow, nullptr);
      Realtime_follow.clip_follow();
      stored = zm, shown = zq;
    } else {
      float a[PART_ATTR_SLOTS], lo = 0, hi = 0, delta = 0;
      n = automatic_isosurface(a, &lo, &hi, &delta);
      ASSERT_NE(n, -1);
      increment_realtime_isos();
      increment_realtime_isos();
      stored = a[ISO_SLOT_VALUE];
      shown = get_iso_realtime_value(n);
      ASSERT_GT(std::fabs(shown - stored), 1.5f * delta) << "two steps on";
    }
    const int moves = count_of(log(), row.clip ? "change clip coords " + std::to_string(n) + " flag 1"
                                               : "change iso value " + std::to_string(n) + " ");
    Command_proc_err = 0;
    ASSERT_GE(cmd_process((std::string("variables: activate ") + row.variable).c_str()), 0);
    EXPECT_EQ(count_of(log(), row.clip ? "change clip coords " + std::to_string(n) + " flag 1"
                                       : "change iso value " + std::to_string(n) + " "),
              moves + 1)
        << log();
    const Part_rec *p = part_by_number(n);
    ASSERT_NE(p, nullptr);
    ASSERT_GT(p->node_count, 0);
    if (row.clip) {
      EXPECT_NEAR(p->attributes[SLOT_TOOL_P1 + 2], stored, tol) << "the stored tool stays";
      for (int k = 1; k <= p->node_count; k++) EXPECT_NEAR(p->coords[k][2], shown, tol) << k;
      end_realtime_clips();
    } else {
      EXPECT_EQ(p->attributes[ISO_SLOT_VALUE], stored) << "the stored value stays";
      const int density = Variables[varindx_by_name("Density")].id;
      ASSERT_NE(p->scalars[density], nullptr);
      const float range = std::fabs(shown - stored) * 10;
      for (int k = 1; k <= p->node_count; k++)
        EXPECT_NEAR(p->scalars[density][k], shown, 1e-3f * range) << k;
      end_all_iso_realtime();
    }
    ASSERT_GE(cmd_process("part: select_begin"), 0);
    ASSERT_GE(cmd_process(std::to_string(n).c_str()), 0);
    ASSERT_GE(cmd_process("part: select_end"), 0);
    ASSERT_GE(cmd_process("part: delete"), 0);
  }
}

}  // namespace
