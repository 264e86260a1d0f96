// The phase angle of a complex transient response turned as a person turns
// it, in the real main window on the real stand-in server, driven by the
// real pointer and keys: a plate of four quads whose complex node scalar cs
// is x + i y (vtk/complex_plate.vtk), its response tr made at 30 degrees in
// the Variables Editor's calculator and the plate coloured by it; tr picked
// in the editor's list shows its angle; the phase scale's slider pressed and
// dragged.  While the button is held the plate is coloured by the response
// at the angle under the slider (x cos a - y sin a at each node) and the
// angle field follows, without a word to the server; let go, the server
// recomputes tr at that angle, the message window says so, the session
// record gets a "variables: modify_parameter" line with it, and the record
// plays in a fresh client to the same picture.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/Scale.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ui/detail_editor.h"
#include "harness.h"
#include "journey_geom.h"
#include "journey_session.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "ui/mainwin_state.h"
#include "variables/ui/variables_windep.h"
#include "window_survey.h"
#include "xm_lists.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

class JourneyPhaseScale : public qtest::JourneyModelRoad {
 protected:
  // The row of the variable list whose name is name (1 = first; 0: none).
  static int row_named(Widget list, const std::string &name) {
    const std::vector<std::string> rows = qtest::xm_list_items(list);
    for (size_t k = 0; k < rows.size(); k++)
      if (rows[k].compare(0, name.size() + 1, name + " ") == 0) return (int)k + 1;
    return 0;
  }
  // The variable id of name (-1: none).
  static int id_of(const std::string &name) {
    for (int r = 0; Variables && r < Var_avail_cnt; r++)
      if (name == Variables[r].name) return Variables[r].id;
    return -1;
  }
  // Nodes of the loaded parts whose value of tr is not x cos a - y sin a.
  static int nodes_off(int tr, double degrees) {
    const double a = degrees * M_PI / 180;
    int off = 0, seen = 0;
    for (int i = 0; i < Num_p_loaded; i++) {
      const Part_rec *p = parts[i];
      if (p->group || !p->scalars || !p->scalars[tr]) continue;
      for (int n = 1; n <= p->node_count; n++, seen++) {
        const double x = p->coords[n][0], y = p->coords[n][1];
        off += std::fabs(p->scalars[tr][n] - (x * cos(a) - y * sin(a))) > 1e-4;
      }
    }
    return seen ? off : -1;
  }
  std::string log() const { return servers_->log_of(servers_->started()[0]); }
  // The angle the scale shows.
  static int scale_value() {
    int v = -1;
    XmScaleGetValue(Var_transrespphase_scale, &v);
    return v;
  }
  // Every part selected (Edit > Part > Select All) and the calculator of
  // the Variables Editor opened.
  static void open_calculator_on_every_part() {
    menu("Edit", {"Part", "Select All"});
    menu("Edit", {"Variables Editor..."});
    ASSERT_TRUE(wait_for([] { return up(Detaileditor_dialog); })) << "no Variables Editor";
    click(Feature_edtbl[1].button);
    ASSERT_TRUE(wait_for([] { return up(Var_create_wrkexp); })) << "no calculator";
  }
  // The field's text for an angle.
  static std::string shown(int degrees) {
    char t[32];
    snprintf(t, sizeof t, "%.4e", (double)degrees);
    return t;
  }
};

TEST_P(JourneyPhaseScale, DraggedTheAngleShowsAtOnceAndTheReleaseRecomputesAndRecords) {
  if (alone()) return;
  qtest::journey_load_model(qtest::test_data() + "/vtk", "complex_plate.vtk");
  ASSERT_FALSE(HasFatalFailure());

  // The response made in the calculator over the selected parts.
  open_calculator_on_every_part();
  ASSERT_FALSE(HasFatalFailure());
  type_into(Var_create_newvname, "tr", false);
  type_into(Var_create_wrkexp, "CmplxTransResp(plist, cs, 30)", false);
  click(Var_eval_btn);
  ASSERT_EQ(qtest::xt_take_error(), "");
  const int tr = id_of("tr");
  ASSERT_GE(tr, 0) << "no variable tr";
  click(button_labelled(Detaileditor_dialog, "Close"));
  qtest::journey_colour_all_by("tr");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(nodes_off(tr, 30), 0);

  // tr picked in the editor's list: its angle in the section.
  menu("Edit", {"Variables Editor..."});
  ASSERT_TRUE(wait_for([] { return up(Var_avail_list); }));
  const int row = row_named(Var_avail_list, "tr");
  ASSERT_GT(row, 0) << testing::PrintToString(qtest::xm_list_items(Var_avail_list));
  click_row(Var_avail_list, row);
  ASSERT_TRUE(wait_for([] { return up(Var_transrespphase_scale); })) << "no phase section";
  EXPECT_EQ(text_of(Var_transresp_phase), "3.0000e+01");
  EXPECT_EQ(scale_value(), 30);
  const qtest::Pixels at30 = graphics("at30");
  ASSERT_GT(shown_pixels(at30), 500) << "the plate does not show";

  // The slider: where the scale's scroll bar draws it for the angle.
  Widget bar = XtNameToWidget(Var_transrespphase_scale, "Scrollbar");
  ASSERT_NE(bar, nullptr);
  const qtest::WidgetBox b = qtest::widget_box(bar);
  int lo = 0, hi = 0, size = 0, value = 0;
  Dimension highlight = 0, shadow = 0;
  XtVaGetValues(bar, XmNminimum, &lo, XmNmaximum, &hi, XmNsliderSize, &size, XmNvalue, &value,
                XmNhighlightThickness, &highlight, XmNshadowThickness, &shadow, nullptr);
  const double trough = b.w - 2.0 * (highlight + shadow);
  const double per_degree = trough * (1.0 - (double)size / (hi - lo)) / 360.0;
  const int x0 = (int)(b.x + highlight + shadow + trough * (value - lo + size / 2.0) / (hi - lo));
  const int y = b.y + b.h / 2;
  const auto move_to = [y](int x) {
    ASSERT_TRUE(qtest::xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)}));
    settle();
  };
  move_to(x0);
  const std::string before = log();
  ASSERT_TRUE(qtest::xdotool({"mousedown", "1"}));
  settle();
  // Held: each angle moved to shows at once, from the client's own values.
  std::vector<qtest::Pixels> held;
  std::vector<int> angles;
  for (int to : {60, 90}) {
    move_to(x0 + (int)std::lround((to - 30) * per_degree));
    angles.push_back(scale_value());
    SCOPED_TRACE("held at " + std::to_string(angles.back()));
    EXPECT_NEAR(angles.back(), to, 3) << "the slider is not under the pointer";
    EXPECT_EQ(text_of(Var_transresp_phase), shown(angles.back()));
    EXPECT_EQ(nodes_off(tr, angles.back()), 0);
    held.push_back(graphics("held" + std::to_string(to)));
  }
  EXPECT_EQ(log(), before) << "the drag asked the server";
  EXPECT_GT(pixels_off(at30, held[0], 16), 200) << "the plate shows no change while dragged";
  EXPECT_GT(pixels_off(held[0], held[1], 16), 200) << "the plate shows no change while dragged";
  EXPECT_EQ(record().find("modify_parameter"), std::string::npos) << "recorded before the release";

  // Let go: the server recomputes at that angle, and it is recorded.
  ASSERT_TRUE(qtest::xdotool({"mouseup", "1"}));
  settle();
  const int applied = angles.back();
  EXPECT_EQ(scale_value(), applied);
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_NE(log().substr(before.size()).find("compute transient_response 1 parts -> tr"),
            std::string::npos)
      << "the release did not recompute on the server:\n" << log().substr(before.size());
  EXPECT_NE(messages().find("Transient Response variable 'tr' recomputed."), std::string::npos)
      << messages();
  const std::string rec = record();
  const std::string line =
      "\nvariables: modify_parameter tr param 3=" + std::to_string(applied) + ".000000\n";
  EXPECT_NE(rec.find(line), std::string::npos) << rec;
  EXPECT_EQ(rec.find("modify_parameter"), rec.rfind("modify_parameter")) << "recorded more than once:\n" << rec;
  EXPECT_EQ(nodes_off(tr, applied), 0);
  EXPECT_EQ(text_of(Var_transresp_phase), shown(applied));
  click(button_labelled(Detaileditor_dialog, "Close"));
  const qtest::Pixels released = graphics("released");
  expect_same_scene(held[1], released, "the picture held and let go");
  expect_replay(released);
}

// (At 1024 x 768 the editor stands over the graphics area.)
INSTANTIATE_TEST_SUITE_P(Screens, JourneyPhaseScale, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

// A variable made in the calculator as a person makes it (a name and a
// math expression typed, Evaluate pressed) is then the row chosen in the
// editor's list of available variables, so that what the person does next
// to the chosen row (Deactivate, the palette section) acts on it and not
// on another variable: the list holds every variable, active or not.
class JourneyCalculator : public JourneyPhaseScale {
 protected:
  // The rows (1 = first) selected in a list.
  static std::vector<int> selected_rows(Widget list) {
    int *pos = nullptr, count = 0;
    std::vector<int> rows;
    if (XmListGetSelectedPos(list, &pos, &count)) {
      rows.assign(pos, pos + count);
      XtFree(reinterpret_cast<char *>(pos));
    }
    return rows;
  }
  // The row of the list whose variable is name, its "(N) " or "(E) " mark
  // of where the values sit passed over (0: none).
  static int variable_row(Widget list, const std::string &name) {
    const std::vector<std::string> rows = qtest::xm_list_items(list);
    for (size_t k = 0; k < rows.size(); k++) {
      const size_t at = rows[k].compare(0, 1, "(") == 0 ? rows[k].find(") ") + 2 : 0;
      if (rows[k].compare(at, name.size() + 1, name + " ") == 0) return (int)k + 1;
    }
    return 0;
  }
};

TEST_P(JourneyCalculator, ANewVariableIsTheRowChosenInTheAvailableList) {
  if (alone()) return;
  qtest::journey_load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  open_calculator_on_every_part();
  ASSERT_FALSE(HasFatalFailure());
  for (const char *name : {"t2", "t3"}) {
    SCOPED_TRACE(name);
    type_into(Var_create_newvname, name, false);
    type_into(Var_create_wrkexp, "temperature*2 + 1", false);
    click(Var_eval_btn);
    ASSERT_EQ(qtest::xt_take_error(), "");
    const int row = variable_row(Var_avail_list, name);
    ASSERT_GT(row, 0) << testing::PrintToString(qtest::xm_list_items(Var_avail_list));
    EXPECT_EQ(selected_rows(Var_avail_list), std::vector<int>{row})
        << testing::PrintToString(qtest::xm_list_items(Var_avail_list));
  }
  click(button_labelled(Detaileditor_dialog, "Close"));
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyCalculator,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
