// Frames chosen in the Transformation Editor's frame list with the real
// pointer, in every tool mode of the editor (its own mode table) and in
// rectangular, cylindrical and spherical frames: the fields show the tool
// where it stands, in the chosen frame's coordinates, and the tool does not
// move; the lines recorded meanwhile, played again from where the choices
// began, leave every tool where the person left it.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <Xm/List.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cmd_lines.h"
#include "inproc_main_window.h"
#include "interact/tool_feedback.h"
#include "model/tools.h"
#include "pointer_acts.h"
#include "record_capture.h"
#include "transf_editor_open.h"
#include "xm_lists.h"
#include "ui/menus.h"
#include "view/frames.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/transf_feedback_windep.h"
#include "xt_shell.h"

namespace {

const int Frames = 4;         // frame 0 and the three made here
const int Quadric_kinds = 4;  // the accessors' kind codes 2 to 5

// Every tool in one frame's coordinates, as the accessors read them.
struct Tools {
  float cursor[3], line[6], plane[9], coefficients[4];
  struct Quadric {
    float origin[3], axis[3], value = 0, radii[10], distances[10];
    int points = 0;
  } quadric[Quadric_kinds];
};

Tools read_tools(int frame) {
  Tools t;
  getfdbk(frame, t.cursor, t.line, t.plane, t.coefficients);
  for (int k = 0; k < Quadric_kinds; k++) {
    Tools::Quadric &q = t.quadric[k];
    getfdbk_curve_tool(frame, q.origin, q.axis, &q.value, q.radii, q.distances, &q.points, k + 2);
  }
  return t;
}

void write_tools(const Tools &t) {
  setfdbk(0, t.cursor, t.line, t.plane, t.coefficients, 0);
  for (int k = 0; k < Quadric_kinds; k++) {
    const Tools::Quadric &q = t.quadric[k];
    setfdbk_curve_tool(0, q.origin, q.axis, q.value, q.radii, q.distances, q.points, nullptr, 0,
                       k + 2);
  }
}

std::string shown(float v, const char *format = "%.4e") {
  char text[48];
  snprintf(text, sizeof text, format, (double)v);
  return text;
}

// What the fields of the tool mode (its What_trans code) must show for
// the tools t: each field with its text.
std::vector<std::pair<Widget, std::string>> expected_fields(int mode, const Tools &t) {
  std::vector<std::pair<Widget, std::string>> f;
  auto add = [&](Widget *w, const float *v, int n) {
    for (int i = 0; i < n; i++) f.push_back({w[i], shown(v[i])});
  };
  switch (mode) {
    case 2: add(Feedback_cur_text, t.cursor, 3); break;
    case 3: add(Feedback_lin_text, t.line, 6); break;
    case 4:
      add(Feedback_pln_text, t.plane, 9);
      for (int i = 0; i < 3; i++) f.push_back({Feedback_plneq_text[i], shown(t.coefficients[i], "%f")});
      f.push_back({Feedback_plneq_text[3], shown(-t.coefficients[3], "%f")});
      break;
    case 6: case 7: case 8: {
      const Tools::Quadric &q = t.quadric[mode - 6];
      add(Feedback_cylcon_origtxtf, q.origin, 3);
      add(Feedback_cylcon_axisvtxtf, q.axis, 3);
      f.push_back({Feedback_cylcon_radangtxtf, shown(q.value)});
      break;
    }
    case 9:
      add(Feedback_rev_origtxtf, t.quadric[3].origin, 3);
      add(Feedback_rev_axisvtxtf, t.quadric[3].axis, 3);
      break;
    default: break;
  }
  return f;
}

class TransfFrameChoice : public testing::Test {
 protected:
  void SetUp() override {
    kept_ = read_tools(0);
    shown_[0] = Curson, shown_[1] = Lineon, shown_[2] = Planon, shown_[3] = Curve_clip_tool;
  }
  void TearDown() override {
    if (Transformation_dialog) qtest::choose_transformation_mode("Global Transform");
    std::string made;
    for (int f : made_) made += " " + std::to_string(f);
    if (!made.empty())
      qtest::run_lines({"frame: select_begin", made, "frame: select_end", "frame: delete"});
    qtest::run_lines({"frame: select_begin", " 0", "frame: select_end"});
    write_tools(kept_);
    Curson = shown_[0], Lineon = shown_[1], Planon = shown_[2], Curve_clip_tool = shown_[3];
    qtest::xt_take_error();
  }
  // The row of frame f in the editor's list, clicked.  A press within the
  // list's double-click interval of the one before is a double click, which
  // a person's separate choices are not: the click waits that time out.
  bool choose_frame(int f) {
    int interval = 0;
    XtVaGetValues(Transf_whichframe_list, XmNdoubleClickInterval, &interval, nullptr);
    const auto apart = std::chrono::milliseconds(
        std::max(interval, XtGetMultiClickTime(XtDisplay(Transf_whichframe_list))) + 50);
    qtest::inproc_wait_for([&] { return std::chrono::steady_clock::now() - last_click_ > apart; },
                           (int)apart.count() + 1000);
    const bool clicked = qtest::click_list_row(Transf_whichframe_list,
                                               given_frame_number_return_list_position(f) + 1);
    last_click_ = std::chrono::steady_clock::now();
    return clicked && qtest::inproc_events_handled();
  }
  std::chrono::steady_clock::time_point last_click_;
  Tools kept_;
  int shown_[4] = {0, 0, 0, 0};
  std::vector<int> made_;
};

// In each tool mode, frames chosen one after another: the heading names
// the frame and its coordinates, every field shows the tool in that frame,
// and the tool stays where it stood.  The case is among them: the
// cursor at the centre of a cylindrical frame reads 0 0 0 there and its
// global place in frame 0.
TEST_F(TransfFrameChoice, AChosenFrameShowsTheToolsWhereTheyStand) {
  ASSERT_TRUE(qtest::inproc_main_window());
  // Frames 1 to 3 about (2, 2, 1): rectangular, cylindrical, spherical.
  const char *types[] = {"rectangular", "cylindrical", "spherical"};
  for (int k = 0; k < 3; k++) {
    ASSERT_GE(qtest::run_lines({"frame: create"}), 0);
    int f = 0;
    get_current_frame_selected(&f);
    ASSERT_GT(f, 0);
    made_.push_back(f);
    ASSERT_GE(qtest::run_lines({"frame: select_begin", " " + std::to_string(f), "frame: select_end",
                                std::string("frame: type ") + types[k], "frame: origin 2 2 1"}),
              0);
  }
  // The tools placed in frame 0, points of them at negative coordinates
  // (which no cylindrical or spherical frame holds as they are).
  ASSERT_GE(qtest::run_lines(
                {"frame: select_begin", " 0", "frame: select_end", "view_transf: cursor 2 2 1",
                 "view_transf: line 1 -0.5 3.2 0.4", "view_transf: line 2 3.7 -0.3 1.6",
                 "view_transf: plane 1 -0.5 -0.5 0.8", "view_transf: plane 2 4.5 -0.5 1.2",
                 "view_transf: plane 3 4.5 4.5 1.4", "view_transf: cylinder_origin 2 1.5 -0.5",
                 "view_transf: cylinder_axis 0.2 0 1", "view_transf: sphere_origin -1.5 2 1",
                 "view_transf: cone_origin 2 -2 -0.5", "view_transf: cone_axis 0 0.1 1",
                 "view_transf: revolution_origin -2 2 -0.5", "view_transf: revolution_axis 0 1 1"}),
            0);
  ASSERT_TRUE(qtest::open_transformation_editor());  // its frame list holds the frames made
  ASSERT_TRUE(qtest::inproc_events_handled());
  const std::vector<int> frames = {0, made_[0], made_[1], made_[2]};
  Tools in[Frames];
  for (int k = 0; k < Frames; k++) in[k] = read_tools(frames[k]);
  for (int f = 1; f < Frames; f++)
    for (float c : in[f].cursor) EXPECT_EQ(c, 0.0f) << "the cursor stands at every frame's centre";
  const Tools start = in[0];
  const std::vector<int> order = {2, 0, 3, 1, 0};  // indices into frames

  std::string walked;
  const std::string rec = qtest::recorded_lines([&] {
    for (const Menu_item_rec &r : Transf_mode_menu) {
      const int mode = (int)(long)r.client_data;
      if (r.kind != XtarvTOGGLEBUTTON || r.level != 1 || mode < 2 || mode > 9) continue;
      SCOPED_TRACE(r.label);
      walked += std::string(" ") + r.label;
      ASSERT_TRUE(qtest::choose_transformation_mode(r.label));
      ASSERT_TRUE(qtest::inproc_events_handled());
      for (int k : order) {
        SCOPED_TRACE("frame " + std::to_string(frames[k]));
        ASSERT_TRUE(choose_frame(frames[k]));
        const std::string heading = qtest::xm_label_text(Feedback_label);
        EXPECT_NE(heading.find("of " + std::string(r.label) + " Tool in Frame " +
                               std::to_string(frames[k])),
                  std::string::npos)
            << heading;
        EXPECT_NE(heading.find(k == 0 || k == 1 ? "Cartesian" : k == 2 ? "Cylindrical" : "Spherical"),
                  std::string::npos)
            << heading;
        for (const auto &field : expected_fields(mode, in[k]))
          EXPECT_EQ(qtest::field_text(field.first), field.second);
      }
    }
  });
  printf("tool modes walked:%s\n", walked.c_str());
  EXPECT_EQ(walked, " Cursor Line Plane Cylinder Sphere Cone Revolution");

  // The record played from where the choices began: frame 0 chosen and the
  // tools where they stood then.
  const Tools live = read_tools(0);
  ASSERT_GE(qtest::run_lines({"frame: select_begin", " 0", "frame: select_end"}), 0);
  write_tools(start);
  qtest::run_lines(qtest::split_lines(rec));
  const Tools replayed = read_tools(0);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(replayed.cursor[i], live.cursor[i]) << "cursor " << i;
    EXPECT_EQ(live.cursor[i], start.cursor[i]) << "cursor " << i;
  }
  for (int i = 0; i < 6; i++) EXPECT_EQ(replayed.line[i], live.line[i]) << "line " << i;
  for (int i = 0; i < 9; i++) EXPECT_EQ(replayed.plane[i], live.plane[i]) << "plane " << i;
  for (int k = 0; k < Quadric_kinds; k++)
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(replayed.quadric[k].origin[i], live.quadric[k].origin[i]) << "kind " << k + 2;
      EXPECT_EQ(replayed.quadric[k].axis[i], live.quadric[k].axis[i]) << "kind " << k + 2;
    }
}

}  // namespace
