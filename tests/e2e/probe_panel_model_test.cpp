// The Interactive Probe Query panel in the real main window over the
// two-block legacy-VTK model whose node scalar is f = x + 2y, read by the
// real stand-in server: choosing "Node" with no variable selected is
// refused and the menu shows the action it had; with f taken from the
// panel's list and "Surface Pick" chosen, a probe at the real pointer
// (placed through XTest) over the shaded left block lists f at the picked
// point, and the listing's file reads back the same lines; the pick is
// recorded as a line that, played, makes the same entry; a
// "query_interact:" line that hides the marker or the label shows at once.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ui/menus.h"

#include "app/ui/feature_icons.h"
#include "base/hooks.h"
#include "client/command_dlog.h"
#include "editor_marks.h"
#include "inproc_main_window.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "query/probe.h"
#include "query/probe_cmds.h"
#include "query/ui/qintr_probequery_intf.h"
#include "record_capture.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display.h"
#include "ui/mainwin_state.h"
#include "variables/variables.h"
#include "view/viewports.h"
#include "screenshot.h"
#include "ui/window_codes.h"
#include "window_survey.h"
#include "xm_lists.h"
#include "xtest_pointer.h"
#include "xt_shell.h"

namespace {

class ProbePanelModel : public qtest::ModelResultsTest {
 protected:
  ProbePanelModel() { data_file_ = "/vtk/two_blocks.vtk"; }
  void SetUp() override {
    ModelResultsTest::SetUp();
    if (HasFatalFailure()) return;
    Recrdr = 0;
    iq_probe_reset();
    ASSERT_GE(cmd_process("variables: activate f"), 0);
    ASSERT_EQ(main_feature_manage(PROBE_PANEL_FEATURE, 1), 1);
    ASSERT_NE(Featintr_probeq_form, nullptr);
    settle();
  }
  void TearDown() override {
    qtest::xdotool({"mousemove", "0", "0"});
    iq_probe_reset();
    reset_active_objects();
    ModelResultsTest::TearDown();
  }
  static void settle() {
    for (;;) {
      XSync(XtDisplay(Main_menubar), False);
      if (!XtAppPending(App_con)) return;
      XtAppProcessEvent(App_con, XtIMAll);
    }
  }
  static int action_shown() {
    return XtarvOptionMenuCurrentState(Featintr_probeqaction_optmen, Featintr_probeqaction_menu);
  }
  static std::string field(Widget w) {
    char *t = XmTextFieldGetString(w);
    std::string s = t;
    XtFree(t);
    return s;
  }
  // The model shaded with room around it, and the real pointer on the
  // pixel where model point (x, y, z) shows.
  static void shaded_pointer_on(double x, double y, double z) {
    Solidt = 1;
    reset_active_objects();
    for (int i = 0; i < Num_p_loaded; i++) actobj(parts[i]->number);
    float lo[3], hi[3];
    qtest::view_around_model(lo, hi);
    redraw_all();
    int wx = 0, wy = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(x, y, z, &wx, &wy));
    qtest::pointer_on_graphics(wx, wy);
  }
  // The number of the right block, -1 when it is not loaded.
  static int right_block() {
    for (int i = 0; i < Num_p_loaded; i++)
      if (std::string(parts[i]->name) == "Right") return parts[i]->number;
    return -1;
  }
  static float word(int k) {
    float a[IQ_ATTRIBUTES];
    iq_attributes(a, 0);
    return a[k];
  }
};

TEST_F(ProbePanelModel, NodeWithoutAVariableIsRefusedAndTheMenuComesBack) {
  XmListDeselectAllItems(Featintr_probeqvar_list);
  const int none = action_shown();
  EXPECT_EQ(none, 6);
  XtarvOptionMenuSetState(Featintr_probeqaction_optmen, Featintr_probeqaction_menu, 2, 1);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select 1 variable to display values for.");
  EXPECT_EQ(action_shown(), none);
  EXPECT_EQ(word(IQ_ACTION), (float)IQ_NONE);
  settle();
  std::string faults;
  for (const std::string &f : qtest::survey_window(Featintr_probeq_form)) faults += f + "\n";
  EXPECT_EQ(faults, "");
  EXPECT_GT(qtest::screen_colours(Featintr_probeq_form).size(), 3u);

  // "# Items  \nDisplayed" refuses 0 and shows the number kept again.
  qtest::xt_enter_text(Featintr_probeqitems_text, "0");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Number of items displayed must be > 0.");
  EXPECT_EQ(field(Featintr_probeqitems_text), "   1");

  // The display attributes: a colour component beyond 1 is refused and the
  // field shows the stored one; 0.5 is taken and recorded.
  intrprobeq_display_settingsCB(nullptr, nullptr, nullptr);
  Widget d = Featintr_probeqdispattr_dialog;
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(qtest::inproc_wait_for([d] { return qtest::shell_viewable(d); }));
  settle();
  faults.clear();
  for (const std::string &f : qtest::survey_window(XtParent(d))) faults += f + "\n";
  EXPECT_EQ(faults, "");
  Widget red = XtNameToWidget(d, "*QIntrProbeQLabelRedTextF");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(field(red), "1.00");
  qtest::xt_enter_text(red, "1.5");
  EXPECT_EQ(qtest::error_box_text(),
            "ERROR: Illegal label color component, RGB should be in range: [0, 1].");
  EXPECT_EQ(field(red), "1.00");
  XmTextFieldSetString(red, const_cast<char *>("0.5"));
  const std::string lines = qtest::recorded_lines([red] {
    qtest::xt_activate(red);
  });
  EXPECT_EQ(lines, "query_interact: label_rgb 5.0000e-01 1.0000e+00 1.0000e+00\n");
  EXPECT_EQ(word(IQ_LABEL_RGB), 0.5f);
  intrprobeq_display_closeCB(nullptr, nullptr, nullptr);
}

TEST_F(ProbePanelModel, SurfacePickListsTheFieldAtThePickedPoint) {
  const std::vector<std::string> rows = qtest::xm_list_items(Featintr_probeqvar_list);
  int row = 0;
  for (size_t r = 0; r < rows.size() && !row; r++)
    if (rows[r] == "f") row = (int)r + 1;
  ASSERT_GT(row, 0) << "f is not listed";
  XmListSelectPos(Featintr_probeqvar_list, row, False);
  const std::string lines = qtest::recorded_lines([] {
    XtarvOptionMenuSetState(Featintr_probeqaction_optmen, Featintr_probeqaction_menu, 0, 1);
  });
  EXPECT_EQ(lines, "query_interact: variable f\nquery_interact: query surface\n");
  EXPECT_EQ(word(IQ_ACTION), (float)IQ_SURFACE);
  EXPECT_EQ(word(IQ_VARIABLE), (float)Variables[varindx_by_name("f")].id);
  EXPECT_TRUE(XtIsManaged(Featintr_probeqsearch_form));

  // The pointer where the left block's middle shows.
  ASSERT_NO_FATAL_FAILURE(shaded_pointer_on(1.0, 1.0, 0.5));
  iq_get_values();
  ASSERT_EQ(Iq_count, 1);
  const Iq_entry_rec *e = iq_entry(0);
  EXPECT_EQ(e->action, IQ_SURFACE);
  EXPECT_STREQ(parts[e->part]->name, "Left");
  const double f = (double)e->xyz[0] + 2.0 * e->xyz[1];
  EXPECT_NEAR(e->output[0], f, 1e-4);

  // The white ball at the entry and its white label with the value beside
  // it in the graphics window; neither with both hidden.
  auto white_pixels = [&](const char *name) {
    redraw_all();
    settle();
    const char *keep = getenv("QUIVANE_PROBE_SHOT");  // kept for a person to see
    const std::string ppm =
        keep ? std::string(keep) + "." + name + ".ppm"
             : std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/probe_graphics.ppm";
    qtest::screen_colours(Gwxwidget[0], ppm);
    const qtest::Pixels px = qtest::read_pixels(ppm);
    long n = 0;
    for (int y = 0; y < px.h; y++)
      for (int x = 0; x < px.w; x++) {
        const unsigned char *c = px.at(x, y);
        if (c[0] > 240 && c[1] > 240 && c[2] > 240) n++;
      }
    return n;
  };
  const long shown_white = white_pixels("marked");
  float a[IQ_ATTRIBUTES];
  iq_attributes(a, 0);
  a[IQ_MARKER_VISIBLE] = a[IQ_LABEL_VISIBLE] = 0.0f;
  iq_attributes(a, 1);
  const long hidden_white = white_pixels("unmarked");
  a[IQ_MARKER_VISIBLE] = a[IQ_LABEL_VISIBLE] = 1.0f;
  iq_attributes(a, 1);
  EXPECT_GT(shown_white, hidden_white + 50) << "no marker or label drawn at the probe";

  // The listing shows that value, and its file reads back the same.
  char *shown = XmTextGetString(Featintr_probeqvalue_text);
  const std::string text = shown;
  XtFree(shown);
  char value[40];
  snprintf(value, sizeof value, "SRF %12.4e ", e->output[0]);
  EXPECT_EQ(text.rfind(value, 0), 0u) << text;
  settle();
  const char *shot = getenv("QUIVANE_PROBE_SHOT");  // a capture of the panel for a person to see
  EXPECT_GT(qtest::screen_colours(Featintr_probeqvalue_text, shot ? shot : "").size(), 1u)
      << "the listing shows nothing";
  if (shot) qtest::screen_colours(Featintr_probeq_form, std::string(shot) + ".panel.ppm");
  char dir[] = "/tmp/probe_panelXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/probe.txt";
  ASSERT_EQ(intrprobeq_text_save(file.c_str()), 1);
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  const std::string heading = qtest::xt_label_text(Featintr_probeqvalue_lbl);
  EXPECT_EQ(heading.rfind("Type   Value", 0), 0u) << heading;
  EXPECT_EQ(all.str(), heading + "\n" + std::string(heading.size(), '-') + "\n" + text + "\n");
  unlink(file.c_str());
  rmdir(dir);

  // A pixel of background adds nothing.
  qtest::pointer_on_graphics(1, 1);
  iq_get_values();
  EXPECT_EQ(Iq_count, 1);

  // A given node of the right block, located and valued by the server.
  ASSERT_GE(cmd_process("query_interact: query node"), 0);
  ASSERT_GE(cmd_process("query_interact: #_displayed 2"), 0);
  const int right = right_block();
  ASSERT_GT(right, 0);
  const float node[3] = {5, 0, 0};
  EXPECT_EQ(intrprobeq_getvals_probe(IQ_NODE, {right}, node), 1);
  ASSERT_EQ(Iq_count, 2);  // after the surface pick
  const Iq_entry_rec *n = iq_entry(1);
  EXPECT_EQ(n->node, 5);
  EXPECT_STREQ(parts[n->part]->name, "Right");
  EXPECT_GE(n->xyz[0], 2.75f);
  EXPECT_NEAR(n->output[0], (double)n->xyz[0] + 2.0 * n->xyz[1], 1e-4);
  const float missing[3] = {999, 0, 0};
  EXPECT_EQ(intrprobeq_getvals_probe(IQ_NODE, {right}, missing), -1);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Node does not exist in the selected part.");
}

// The pick at the real pointer is recorded; its line, played once the probe
// is gone, makes the same entry (part, face, weights, place and value).
TEST_F(ProbePanelModel, RecordedSurfacePickPlaysBackToTheSameEntry) {
  const std::vector<std::string> settings = {"query_interact: variable f",
                                             "query_interact: query surface"};
  for (const std::string &l : settings) ASSERT_GE(cmd_process(l.c_str()), 0) << l;
  ASSERT_NO_FATAL_FAILURE(shaded_pointer_on(1.2, 0.7, 0.5));
  const std::string rec = qtest::recorded_lines([] { iq_get_values(); });
  ASSERT_EQ(Iq_count, 1);
  const Iq_entry_rec picked = *iq_entry(0);
  const std::vector<std::string> lines = qtest::split_lines(rec);
  ASSERT_EQ(lines.size(), 1u) << rec;
  EXPECT_EQ(lines[0].rfind("query_interact: pick ", 0), 0u) << rec;

  // The probe gone and the pointer elsewhere: the settings and the line
  // played bring the same entry back.
  iq_probe_reset();
  qtest::pointer_on_graphics(1, 1);
  for (const std::string &l : settings) ASSERT_GE(cmd_process_and_refresh(l.c_str()), 0) << l;
  ASSERT_GE(cmd_process_and_refresh(lines[0].c_str()), 0) << qtest::error_box_text();
  ASSERT_EQ(Iq_count, 1);
  const Iq_entry_rec *e = iq_entry(0);
  EXPECT_EQ(e->action, picked.action);
  EXPECT_EQ(e->part, picked.part);
  EXPECT_EQ(e->elem, picked.elem);
  for (int c = 0; c < 3; c++) {
    EXPECT_EQ(e->node_for_elem[c], picked.node_for_elem[c]) << c;
    EXPECT_FLOAT_EQ(e->node_weights[c], picked.node_weights[c]) << c;
    EXPECT_FLOAT_EQ(e->xyz[c], picked.xyz[c]) << c;
  }
  EXPECT_FLOAT_EQ(e->output[0], picked.output[0]);

  // Without a pick action the line is refused and adds nothing.
  ASSERT_GE(cmd_process("query_interact: query none"), 0);
  EXPECT_EQ(cmd_process(lines[0].c_str()), -1);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: query_interact: A pick needs the query surface or cursor.");
  ASSERT_GE(cmd_process("query_interact: query surface"), 0);
  EXPECT_EQ(cmd_process("query_interact: pick 0.5"), -1);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: query_interact: pick - Bad parameter: a number is needed.");
  EXPECT_EQ(Iq_count, 0);
}

// A node probe of the right block shown; each line that hides a part of it
// changes the graphics window by itself, to what a redraw shows.
TEST_F(ProbePanelModel, ProbeLinesShowInTheWindowAtOnce) {
  ASSERT_GE(cmd_process("query_interact: variable f"), 0);
  ASSERT_GE(cmd_process("query_interact: query node"), 0);
  const int right = right_block();
  ASSERT_GT(right, 0);
  float lo[3], hi[3];
  qtest::view_around_model(lo, hi);
  const float node[3] = {5, 0, 0};
  ASSERT_EQ(intrprobeq_getvals_probe(IQ_NODE, {right}, node), 1);
  ASSERT_EQ(Iq_count, 1);
  auto shown = [] {
    settle();
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    grasal(&x0, &x1, &y0, &y1, 0, 0);
    return qtest::graphics_window_pixels(x1 - x0 + 1, y1 - y0 + 1);
  };
  redraw_all();
  std::vector<unsigned char> before = shown();
  for (const char *line : {"query_interact: marker_visible OFF", "query_interact: label_visible OFF"}) {
    ASSERT_GE(cmd_process(line), 0) << line;
    const std::vector<unsigned char> after = shown();
    EXPECT_NE(after, before) << line << ": the window still shows what it did";
    before = after;
  }
  redraw_all();
  EXPECT_EQ(shown(), before) << "a redraw shows more than the lines did";
}

}  // namespace
