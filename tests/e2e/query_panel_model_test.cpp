// The Query quick panel as real widgets in the real main window, over the
// two-block model read by the real stand-in server: "Create" with a part
// and a variable selected records the lines that repeat it and makes the
// new query the only selected one, whose curve then shows on a plotter
// drawn in the graphics window, the same that a fresh client playing the
// recorded lines shows; "Delete..." takes the selected queries
// from the last to the first; a distance query of one sample is refused; in
// plotter mode a query picked in the list shows selected on the plotter
// screen at once.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "pointer_acts.h"
#include "query/plot_cmds.h"
#include "query/plotter.h"
#include "query/query.h"
#include "query/ui/qintr_query_intf.h"
#include "record_capture.h"
#include "render/display.h"
#include "ui/command_dialog.h"
#include "ui/general_windep.h"
#include "ui/prompt.h"
#include "user_client.h"
#include "window_survey.h"
#include "xm_lists.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

// Whether the plain prompt (a plotter's name) is shown.
bool prompt_up() { return Main_prompt_dialog && XtIsManaged(Main_prompt_dialog); }

class QueryPanelModel : public qtest::ModelResultsTest {
 protected:
  QueryPanelModel() { data_file_ = "/vtk/two_blocks.vtk"; }
  void SetUp() override {
    qtest::ModelResultsTest::SetUp();
    if (HasFatalFailure()) return;
    query_list_reset();
    plotter_list_reset();
    query_defaults_init();
    plot_working_lists_clear();
    // f active, as a person has it before querying it.
    ASSERT_GE(cmd_process("variables: activate f"), 0);
    mainprt_list_refresh();
    ASSERT_EQ(main_feature_manage(QUERY_PANEL_FEATURE, 1), 1);
    panel_ = Feature_tbl[QUERY_PANEL_FEATURE].panel;
    ASSERT_NE(panel_, nullptr);
  }
  void TearDown() override {
    query_list_reset();
    plotter_list_reset();
    query_defaults_init();
    if (Main_part_list) XmListDeselectAllItems(Main_part_list);
    qtest::ModelResultsTest::TearDown();
  }
  Widget child(const char *name) const {
    Widget w = XtNameToWidget(panel_, name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void press(const char *name) const {
    if (Widget w = child(name)) qtest::xt_activate(w);
  }
  // The variable alone selected in the panel's list.
  void pick_variable(const char *name) const {
    Widget list = child("*QIntrQueryVarList");
    ASSERT_NE(list, nullptr);
    XmListDeselectAllItems(list);
    const std::vector<std::string> rows = qtest::xm_list_items(list);
    for (size_t r = 0; r < rows.size(); r++)
      if (rows[r].size() >= strlen(name) &&
          rows[r].compare(rows[r].size() - strlen(name), std::string::npos, name) == 0) {
        XmListSelectPos(list, (int)r + 1, False);
        return;
      }
    FAIL() << name << " is not in the panel's variable list";
  }
  // The line tool from a to b, both parts selected, f picked, the samples
  // and description typed: then "   Create   ".  The lines recorded.
  std::string create_along(float y, int samples, const char *desc) {
    float a[3] = {0, y, 0.5f}, b[3] = {5, y, 0.5f}, len = 5;
    line_position(a, b, &len, 1);
    std::vector<int> numbers;
    for (int i = 0; i < Num_p_loaded; i++) numbers.push_back(parts[i]->number);
    qtest::main_list_select_numbers(numbers);
    pick_variable("f");
    XmTextFieldSetString(child("*QuerySamples0"), const_cast<char *>(std::to_string(samples).c_str()));
    XmTextFieldSetString(child("*QueryDescription"), const_cast<char *>(desc));
    return qtest::recorded_lines([this] { press("*QueryCreate"); });
  }
  static std::vector<int> selected() {
    std::vector<int> list((size_t)how_many_query_entities() + 1);
    int n = 0;
    current_selected_queries(&n, list.data(), 0);
    list.resize((size_t)n);
    return list;
  }
  // A query along the line tool with its marker shown, made by lines (one
  // more line, when given, in its block), listed in the panel with nothing
  // selected.
  void make_marked_line_query(const char *extra = nullptr) {
    std::vector<const char *> lines = {
        "part: select_all", "query_ent_var: begin", "query_ent_var: description Along",
        "query_ent_var: type distance", "query_ent_var: #_of_sample_pts 6",
        "query_ent_var: constrain line_tool",
        "query_ent_var: line_loc 1 0.0000e+00 5.0000e-01 5.0000e-01",
        "query_ent_var: line_loc 2 5.0000e+00 5.0000e-01 5.0000e-01", "query_ent_var: variable f",
        "query_ent_var: marker_visible ON"};
    if (extra) lines.push_back(extra);
    for (const char *line : {"query_ent_var: end", "query_ent_var: query"}) lines.push_back(line);
    for (const char *line : lines) ASSERT_GE(cmd_process(line), 0) << line;
    intrquery_entitylist_refresh();
    int none = 0;
    current_selected_queries(&none, nullptr, 1);
    intrquery_init_sect();
  }
  Widget panel_ = nullptr;
};

TEST_F(QueryPanelModel, CreateRecordsTheSequenceAndSelectsTheNewQueryAlone) {
  const std::string rec = create_along(1.0f, 11, "Along y one");
  ASSERT_EQ(how_many_query_entities(), 1) << qtest::xt_take_error();
  EXPECT_EQ(selected(), std::vector<int>{0});
  const Query_rec *q = query_at(0);
  EXPECT_STREQ(q->description, "Along y one");
  EXPECT_EQ(q->num_points, 11);

  const std::vector<std::string> lines = qtest::split_lines(rec);
  ASSERT_GE(lines.size(), 8u) << rec;
  // The part selection first, then the block, the query, the new selection.
  EXPECT_EQ(lines[0].compare(0, 6, "part: "), 0) << rec;
  size_t k = 0;
  while (k < lines.size() && lines[k].compare(0, 6, "part: ") == 0) k++;
  ASSERT_LT(k + 1, lines.size()) << rec;
  EXPECT_EQ(lines[k], "query_ent_var: begin");
  EXPECT_EQ(lines[k + 1], "query_ent_var: description Along y one");
  const std::vector<std::string> tail = {"query_ent_var: end", "query_ent_var: query",
                                         "curve: select_begin", " 0", "curve: select_end"};
  ASSERT_GE(lines.size(), k + 2 + tail.size()) << rec;
  EXPECT_EQ(std::vector<std::string>(lines.end() - (long)tail.size(), lines.end()), tail) << rec;
  // Between them, one line per slot the create set, in slot order.
  std::vector<std::string> slots(lines.begin() + (long)k + 2, lines.end() - (long)tail.size());
  ASSERT_FALSE(slots.empty()) << rec;
  EXPECT_NE(std::find(slots.begin(), slots.end(), "query_ent_var: #_of_sample_pts 11"),
            slots.end())
      << rec;
  // The values used became the defaults.
  EXPECT_EQ(Query_create_defaults[QC_SAMPLES], 11.0f);

  // A second create leaves the second query alone selected.
  create_along(2.0f, 11, "Along y two");
  ASSERT_EQ(how_many_query_entities(), 2) << qtest::xt_take_error();
  EXPECT_EQ(selected(), std::vector<int>{1});
}

TEST_F(QueryPanelModel, OneSampleAlongADistanceIsRefused) {
  // The defaults keep the line tool's count as -20: the panel shows 20.
  EXPECT_EQ(Query_create_defaults[QC_SAMPLES], -20.0f);
  EXPECT_EQ(qtest::xt_field_text(child("*QuerySamples0")), "20");
  const std::string rec = create_along(1.0f, 1, "One");
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Number of Sample Points must be > 1.");
  EXPECT_EQ(how_many_query_entities(), 0);
  EXPECT_EQ(rec.find("query_ent_var: begin"), std::string::npos) << rec;
}

TEST_F(QueryPanelModel, DeleteTakesTheLastSelectedFirst) {
  const float attr[QUERY_CREATE_ATTRIBUTES] = {};
  for (int k = 0; k < 6; k++) {
    char desc[QUERY_TEXT];
    snprintf(desc, sizeof desc, "Curve %d", k);
    ASSERT_EQ(new_query(create_new_query_id(), attr, 0, nullptr, desc, "x", "y", 0), 1);
  }
  // Positions 2 and 5 selected, the working curves with them.
  int n = 2, sel[2] = {2, 5};
  current_selected_queries(&n, sel, 1);
  plot_icons_refresh_lists();
  intrquery_init_sect();
  qtest::answer_warning_when_up(XmDIALOG_OK_BUTTON);
  const std::string rec = qtest::recorded_lines([this] { press("*QueryDelete"); });
  std::vector<std::string> left;
  for (const Query_rec *q = First_query; q; q = q->next) left.push_back(q->description);
  EXPECT_EQ(left, (std::vector<std::string>{"Curve 0", "Curve 1", "Curve 3", "Curve 4"}));
  // The deletion, then the emptied working curves.
  EXPECT_EQ(rec, "curve: delete\ncurve: select_default\n");
  EXPECT_EQ(qtest::xm_list_items(Featintr_queryent_list), left);
}

// Red pixels (the first query's colour) inside plotter 0 of a redrawn
// window, and the window's pixels.
long curve_pixels(std::vector<unsigned char> *px) {
  display_all();
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, 0, 0);
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  *px = qtest::graphics_window_pixels(w, h);
  const float *a = plotter_at(0)->attributes;
  long red = 0;
  for (int y = (int)(a[PLT_ORIGIN_Y] * h); y < (int)((a[PLT_ORIGIN_Y] + a[PLT_HEIGHT]) * h); y++)
    for (int x = (int)(a[PLT_ORIGIN_X] * w); x < (int)((a[PLT_ORIGIN_X] + a[PLT_WIDTH]) * w); x++) {
      const unsigned char *c = &(*px)[3 * ((size_t)y * w + x)];
      red += c[0] > 200 && c[1] < 60 && c[2] < 60;
    }
  return red;
}

// The graphics window's width in pixels.
int graphics_width() {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, 0, 0);
  return x1 - x0 + 1;
}

// Pixels of width w read bottom row first, as a picture top row first.
qtest::Pixels top_row_first(const std::vector<unsigned char> &rgb, int w) {
  qtest::Pixels p;
  p.w = w;
  p.h = w > 0 ? (int)(rgb.size() / 3 / (size_t)w) : 0;
  p.rgb.resize(rgb.size());
  const size_t row = 3 * (size_t)w;
  for (int y = 0; y < p.h; y++)
    std::copy_n(&rgb[row * (size_t)y], row, &p.rgb[row * (size_t)(p.h - 1 - y)]);
  return p;
}

// The part of a picture (top row first) that plotter 0 covers.
qtest::Pixels plotter_box(const qtest::Pixels &p) {
  const float *a = plotter_at(0)->attributes;
  const int x0 = (int)(a[PLT_ORIGIN_X] * p.w), x1 = (int)((a[PLT_ORIGIN_X] + a[PLT_WIDTH]) * p.w);
  const int top = p.h - (int)((a[PLT_ORIGIN_Y] + a[PLT_HEIGHT]) * p.h);
  const int bottom = p.h - (int)(a[PLT_ORIGIN_Y] * p.h);
  qtest::Pixels box;
  if (!p.ok() || x0 < 0 || x1 > p.w || top < 0 || bottom > p.h || x0 >= x1 || top >= bottom)
    return box;
  box.w = x1 - x0;
  box.h = bottom - top;
  for (int y = top; y < bottom; y++)
    box.rgb.insert(box.rgb.end(), p.at(x0, y), p.at(x0, y) + 3 * (size_t)box.w);
  return box;
}

TEST_F(QueryPanelModel, CurveMadeThroughThePanelIsTheOneItsLinesMake) {
  std::string rec = create_along(1.0f, 11, "Shown");
  ASSERT_EQ(how_many_query_entities(), 1) << qtest::xt_take_error();
  rec += qtest::recorded_lines([] { ASSERT_EQ(plot_new(0), 1); });
  press("*QueryPlot");
  ASSERT_NE(Featintr_plot_dialog, nullptr);
  // The new plotter is the one selected in the dialog's list.
  EXPECT_EQ(qtest::xm_list_items(Featintr_plot_list), std::vector<std::string>{"Plotter 1"});
  XmListSelectPos(Featintr_plot_list, 1, True);
  const std::string assign = qtest::recorded_lines([] {
    qtest::xt_activate(XtNameToWidget(Featintr_plot_dialog, "*QueryAssignSelected"));
  });
  const std::string last = "curve: assign rescale\n";
  EXPECT_TRUE(assign.size() >= last.size() &&
              assign.compare(assign.size() - last.size(), last.size(), last) == 0)
      << assign;
  rec += assign;
  EXPECT_EQ(query_at(0)->on_plotter[0], 1);
  std::vector<unsigned char> made;
  EXPECT_GT(curve_pixels(&made), 40) << "no curve on the plotter";

  // A fresh client reading the same model, with f active as here, plays the
  // recorded lines: its plotter shows the same curve, pixel for pixel.  (The
  // scene behind differs: this process's model is not drawn as a read
  // through the part build draws it.)
  qtest::UserClient fresh(std::string(qtest::Build_all_parts) + "variables: activate f\n" + rec,
                          data_file_);
  ASSERT_TRUE(fresh.client && fresh.client->started());
  ASSERT_TRUE(fresh.played()) << fresh.record() << fresh.client->err();
  const qtest::Pixels want = plotter_box(top_row_first(made, graphics_width()));
  int most = 256;
  for (int tries = 0; tries < 60; tries++) {
    most = qtest::largest_difference(want, plotter_box(fresh.settled("replayed")));
    if (most <= 1 || !fresh.next_frame(15000)) break;
  }
  EXPECT_LE(most, 1) << "within one colour level\n" << rec;
}

// The first plot a person makes: a query, "Plot...", "Assign Query To New..."
// with the dialog as it comes.  The new plotter takes its ranges from the
// curve instead of keeping the default axes 0..1, away from the values.
TEST_F(QueryPanelModel, FirstCurveAssignedToANewPlotterFillsIt) {
  create_along(1.0f, 11, "First");
  ASSERT_EQ(how_many_query_entities(), 1) << qtest::xt_take_error();
  press("*QueryPlot");
  ASSERT_NE(Featintr_plot_dialog, nullptr);
  qtest::xt_app_when(App_con, prompt_up, [] {
    XmTextSetString(Text_entry_widget, const_cast<char *>("First plot"));
    qtest::xt_activate(XtNameToWidget(XtNameToWidget(Main_prompt_dialog, "olpf.olpfo"), "Okay"));
  });
  const std::string rec = qtest::recorded_lines([] {
    qtest::xt_activate(XtNameToWidget(Featintr_plot_dialog, "*QueryAssignNew"));
  });
  EXPECT_NE(rec.find("curve: assign rescale First plot\n"), std::string::npos) << rec;
  ASSERT_EQ(how_many_plotters(), 1) << qtest::xt_take_error();
  const Query_rec *q = query_at(0);
  ASSERT_GT(q->num_points, 1);
  float lo = 1e30f, hi = -1e30f;  // over the samples that found the model
  for (int i = 0; i < q->num_points; i++)
    if (q->y_res[i] != Undefined) lo = std::min(lo, q->y_res[i]), hi = std::max(hi, q->y_res[i]);
  ASSERT_LT(lo, hi);
  const float *a = plotter_at(0)->attributes;
  EXPECT_LE(a[PLT_AXIS_Y_MIN], lo);
  EXPECT_GE(a[PLT_AXIS_Y_MAX], hi);
  EXPECT_LT(a[PLT_AXIS_Y_MAX] - a[PLT_AXIS_Y_MIN], 4 * (hi - lo) + 2) << "ranges fitted to the curve";
  EXPECT_NE(std::make_pair(a[PLT_AXIS_Y_MIN], a[PLT_AXIS_Y_MAX]), std::make_pair(0.0f, 1.0f));
}

// Lines driven (or typed) while the Command dialog exists enter its history
// and the session record before they run.  A selection block driven after a
// query is made must reach the record as it was driven, not with the
// refresh's own selection lines inside it, and the record must play back.
TEST_F(QueryPanelModel, DrivenCurveSelectionBlockIsRecordedAsDriven) {
  cmd_gen_interf();
  std::string ids;
  for (int i = 0; i < Num_p_loaded; i++) ids += " " + std::to_string(parts[i]->number);
  std::vector<std::string> driven = {"part: select_begin", ids, "part: select_end"};
  for (const char *y : {"1", "2"})
    for (const std::string &l :
         {std::string("query_ent_var: begin"), "query_ent_var: description Along y " + std::string(y),
          std::string("query_ent_var: type distance"), std::string("query_ent_var: constrain line_tool"),
          "query_ent_var: line_loc 1 0 " + std::string(y) + " 0.5",
          "query_ent_var: line_loc 2 5 " + std::string(y) + " 0.5",
          std::string("query_ent_var: #_of_sample_pts 11"), std::string("query_ent_var: variable f"),
          std::string("query_ent_var: end"), std::string("query_ent_var: query")})
      driven.push_back(l);
  const std::vector<std::string> block = {"curve: select_begin", " 0", "curve: select_end"};
  driven.insert(driven.end(), block.begin(), block.end());
  const std::string rec = qtest::recorded_lines([&driven] {
    for (const std::string &l : driven) ASSERT_NE(cmd_process_basedonmode(l.c_str()), -1) << l;
  });
  ASSERT_EQ(how_many_query_entities(), 2) << qtest::xt_take_error();
  EXPECT_EQ(selected(), std::vector<int>{0});
  // The block stands in the record as driven, and nothing opens inside it.
  const std::vector<std::string> lines = qtest::split_lines(rec);
  const auto at = std::search(lines.begin(), lines.end(), block.begin(), block.end());
  EXPECT_NE(at, lines.end()) << rec;
  int open = 0;
  for (const std::string &l : lines) {
    if (l.find("select_begin") != std::string::npos) {
      EXPECT_EQ(open, 0) << "a block opened inside another\n" << rec;
      open = 1;
    }
    if (l.find("select_end") != std::string::npos) open = 0;
  }
  // Played back from scratch, every line is answered and the same curve is selected.
  query_list_reset();
  plotter_list_reset();
  query_defaults_init();
  plot_working_lists_clear();
  for (const std::string &l : lines) EXPECT_NE(cmd_process_and_refresh(l.c_str()), -1) << l << "\n" << rec;
  EXPECT_EQ(how_many_query_entities(), 2);
  EXPECT_EQ(selected(), std::vector<int>{0});
}

TEST_F(QueryPanelModel, PickingAQueryInPlotterModeRedrawsThePlotterScreen) {
  create_along(1.0f, 11, "Picked");
  ASSERT_EQ(how_many_query_entities(), 1) << qtest::xt_take_error();
  const int first = 0;
  ASSERT_EQ(assign_curve_to_plotter(1, &first, 1, 0, nullptr, 1, ""), 1);
  int none = 0;
  current_selected_queries(&none, nullptr, 1);
  intrquery_entitylist_refresh();
  // The plotter screen, the curve not selected.
  struct Mode_kept {
    ~Mode_kept() {
      Current_mode = 1;
      Last_current_mode = -1;
    }
  } mode_kept;
  Current_mode = 4;
  Last_current_mode = 1;
  display_plotter_mode();
  auto plotter_shown = [] {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    grasal(&x0, &x1, &y0, &y1, 0, 0);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    return plotter_box(top_row_first(qtest::graphics_window_pixels(w, h), w));
  };
  const qtest::Pixels before = plotter_shown();
  ASSERT_TRUE(before.ok());
  // Picked in the panel's list: the screen shows it selected, as the
  // plotter screen drawn again shows it.
  XmListSelectPos(Featintr_queryent_list, 1, True);
  EXPECT_EQ(selected(), std::vector<int>{0});
  const qtest::Pixels picked = plotter_shown();
  display_plotter_mode();
  const qtest::Pixels again = plotter_shown();
  EXPECT_NE(picked.rgb, before.rgb) << "the screen still shows the curve unselected";
  EXPECT_EQ(picked.rgb, again.rgb);
}

TEST_F(QueryPanelModel, SamplesEnteredChangeTheDefaultsOrTheOneSelectedQuery) {
  // None selected: the defaults change, as a recorded modify block.
  std::string rec = qtest::recorded_lines(
      [this] { qtest::xt_enter_text(child("*QuerySamples0"), "15"); });
  EXPECT_EQ(Query_create_defaults[QC_SAMPLES], 15.0f);
  std::vector<std::string> lines = qtest::split_lines(rec);
  ASSERT_GE(lines.size(), 3u) << rec;
  EXPECT_EQ(lines.front(), "query_ent_var: modify_begin");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "query_ent_var: #_of_sample_pts 15"), lines.end())
      << rec;
  EXPECT_EQ(lines.back(), "query_ent_var: modify_end");
  // Two selected: refused, nothing recorded or changed.
  const float attr[QUERY_CREATE_ATTRIBUTES] = {};
  for (const char *name : {"One", "Two"}) {
    char desc[QUERY_TEXT];
    snprintf(desc, sizeof desc, "%s", name);
    ASSERT_EQ(new_query(create_new_query_id(), attr, 0, nullptr, desc, "x", "y", 0), 1);
  }
  int n = 2, sel[2] = {0, 1};
  current_selected_queries(&n, sel, 1);
  rec = qtest::recorded_lines([this] { qtest::xt_enter_text(child("*QuerySamples0"), "9"); });
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Attributes can only be changed for 1 query at a time.");
  EXPECT_EQ(rec, "");
  EXPECT_EQ(Query_create_defaults[QC_SAMPLES], 15.0f);
}

// Runs the text field's own action as the key bound to it does; keysym
// names the key pressed (for self-insert).
void key_action(Widget field, const char *action, const char *keysym = nullptr) {
  XEvent e{};
  e.xkey.type = KeyPress;
  e.xkey.display = XtDisplay(field);
  e.xkey.window = XtWindow(field);
  if (keysym) e.xkey.keycode = XKeysymToKeycode(XtDisplay(field), XStringToKeysym(keysym));
  XtCallActionProc(field, action, &e, nullptr, 0);
}

// Types text into field key by key.
void type_keys(Widget field, const std::string &text) {
  for (char ch : text) {
    const std::string name = ch == '.' ? "period" : std::string(1, ch);
    key_action(field, "self-insert", name.c_str());
  }
}

// Samples typed into the field (key by key through its own actions: the
// panel's lower part lies under the graphics area here) that are not a whole
// number are refused with a message naming the field; the field shows its
// count again and nothing changes or is recorded.
TEST_F(QueryPanelModel, SamplesThatAreNoWholeNumberAreRefusedAndTheFieldKeepsItsCount) {
  Widget field = child("*QuerySamples0");
  ASSERT_NE(field, nullptr);
  qtest::xt_enter_text(field, "15");
  ASSERT_EQ(Query_create_defaults[QC_SAMPLES], 15.0f);
  const std::string kept = qtest::xt_field_text(field);
  struct Case {
    const char *typed, *message;
  } cases[] = {
      {"abc", "ERROR: Samples: \"abc\" is not a number."},
      {"2.5", "ERROR: Samples: \"2.5\" is not a whole number."},
      {"4e600", "ERROR: Samples: \"4e600\" is too large a number."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string rec = qtest::recorded_lines([&] {
      key_action(field, "beginning-of-line");
      key_action(field, "delete-to-end-of-line");
      type_keys(field, c.typed);
      EXPECT_EQ(qtest::xt_field_text(field), c.typed);
      key_action(field, "activate");
    });
    EXPECT_EQ(qtest::xt_take_error(), c.message);
    EXPECT_EQ(rec, "");
    EXPECT_EQ(qtest::xt_field_text(field), kept);
    EXPECT_EQ(Query_create_defaults[QC_SAMPLES], 15.0f);
  }
}

TEST_F(QueryPanelModel, NoNewPlotterPastTheLastIsRecorded) {
  const float attr[QUERY_CREATE_ATTRIBUTES] = {};
  char desc[QUERY_TEXT] = "Lone curve";
  ASSERT_EQ(new_query(create_new_query_id(), attr, 0, nullptr, desc, "x", "y", 0), 1);
  for (int k = 0; k < PLOTTER_MAX; k++) ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  press("*QueryPlot");
  plot_icons_refresh_lists();
  // The name prompt offers the curve's description; a new name is typed.
  std::string offered;
  qtest::xt_app_when(App_con, prompt_up, [&offered] {
    char *t = XmTextGetString(Text_entry_widget);
    offered = t ? t : "";
    XtFree(t);
    XmTextSetString(Text_entry_widget, const_cast<char *>("Extra"));
    Widget form = XtNameToWidget(Main_prompt_dialog, "olpf.olpfo");
    qtest::xt_activate(XtNameToWidget(form, "Okay"));
  });
  const std::string rec = qtest::recorded_lines([] {
    qtest::xt_activate(XtNameToWidget(Featintr_plot_dialog, "*QueryAssignNew"));
  });
  EXPECT_EQ(offered, "Lone curve");
  EXPECT_EQ(qtest::xt_take_error(),
            "ERROR: Can't create new plotter.  Maximum number of plotters has been reached.");
  EXPECT_EQ(how_many_plotters(), PLOTTER_MAX);
  // A line that fails on replay is not recorded.
  EXPECT_EQ(rec.find("curve: assign"), std::string::npos) << rec;
}

// A curve saved with "Save..." over a file that is there asks first; a
// person who declines is told that nothing was saved, and the file keeps
// what it held.  Everything with the real pointer and keys: the curve read
// from a file is picked in the query list, the name typed into the save
// dialog, its Okay pressed and the question's Cancel pressed.
TEST_F(QueryPanelModel, DecliningToReplaceACurveFileSaysNothingWasSaved) {
  qtest::TempDir dir("qcurvesave");
  const std::string curve = dir.file("curve.xy"), kept = dir.file("kept.txt");
  {
    FILE *f = fopen(curve.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("1\nRamp\nDistance\nf\n1\n3\n0 4\n1 5\n2 6\n", f);
    fclose(f);
    f = fopen(kept.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("keep me\n", f);
    fclose(f);
  }
  ASSERT_GE(cmd_process(("curve: load " + curve).c_str()), 0);
  intrquery_entitylist_refresh();
  ASSERT_TRUE(qtest::click_list_row(Featintr_queryent_list, 1));
  ASSERT_TRUE(qtest::click_widget(child("*QuerySave")));
  ASSERT_NE(Featintr_querysave_dialog, nullptr);
  Widget name = XtNameToWidget(Featintr_querysave_dialog, "*QuerySaveName");
  ASSERT_TRUE(qtest::type_into(name, kept, false));
  std::string asked;
  qtest::answer_warning_when_up(XmDIALOG_CANCEL_BUTTON, [&asked] {
    asked = qtest::xt_label_text(XmMessageBoxGetChild(Warn_dialog, XmDIALOG_MESSAGE_LABEL));
  });
  ASSERT_TRUE(qtest::click_widget(XtNameToWidget(Featintr_querysave_dialog, "*QuerySaveOkay")));
  EXPECT_EQ(asked.rfind("File '" + kept + "' already exists.", 0), 0u) << asked;
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: No file specified for saving/loading curve information.");
  EXPECT_EQ(qtest::read_file(kept), "keep me\n");
}

// The row an option menu of the panel shows.
std::string shown_row(Widget option_menu) {
  return option_menu ? qtest::xt_label_text(XmOptionButtonGadget(option_menu)) : "";
}

// The marker of a query along the line tool switched off and on again with
// the real pointer while the defaults are over time at a node: the panel
// keeps showing the query's own constraint, and each change is recorded and
// made with it, so the query stays along the line tool (a second toggle
// once turned it into a distance query "at a node" whose marker never
// showed again).  The same holds for the marker colour typed into "R".
TEST_F(QueryPanelModel, MarkerChangesKeepTheQueryItsOwnConstraint) {
  ASSERT_NO_FATAL_FAILURE(make_marked_line_query());
  Widget type = child("*QueryTypeOptionMenu"), constraint = child("*QueryConstraintOptionMenu");
  // The defaults over time at a node, chosen with nothing selected.
  ASSERT_TRUE(qtest::choose_option(type, "Over Time"));
  ASSERT_EQ(shown_row(constraint), "Node");
  // The query picked: its own type and constraint show.
  ASSERT_TRUE(qtest::click_list_row(Featintr_queryent_list, 1));
  ASSERT_EQ(shown_row(type), "Distance");
  ASSERT_EQ(shown_row(constraint), "Line Tool");
  Widget visible = child("*QueryVisible");
  const std::string rec = qtest::recorded_lines([&] {
    ASSERT_TRUE(qtest::click_widget(visible));
    EXPECT_EQ(shown_row(constraint), "Line Tool") << "after the marker went off";
    ASSERT_TRUE(qtest::click_widget(visible));
    EXPECT_EQ(shown_row(constraint), "Line Tool") << "after the marker came back";
    ASSERT_TRUE(qtest::click_widget(child("*QueryDisplayAttrsButton")));
    ASSERT_TRUE(qtest::type_into(XtNameToWidget(Featintr_displayattrs_dialog, "*QueryR"), "0"));
    ASSERT_TRUE(qtest::click_widget(XtNameToWidget(Featintr_displayattrs_dialog, "*QueryDisplayClose")));
  });
  EXPECT_EQ(qtest::xt_take_error(), "");
  const std::vector<std::string> lines = qtest::split_lines(rec);
  ASSERT_EQ(std::count(lines.begin(), lines.end(), "query_ent_var: modify_begin"), 3) << rec;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "query_ent_var: constrain line_tool"), 3) << rec;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "query_ent_var: type distance"), 3) << rec;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "query_ent_var: marker_visible ON"), lines.end())
      << rec;
  // Picked again from the list, the query is still along the line tool.
  ASSERT_TRUE(qtest::click_list_row(Featintr_queryent_list, 1));
  ASSERT_TRUE(qtest::click_list_row(Featintr_queryent_list, 1));
  EXPECT_EQ(shown_row(type), "Distance");
  EXPECT_EQ(shown_row(constraint), "Line Tool");
}

// A marker size of no size or below it, typed into the marker "Size" of the
// query picked in the list or given by a line, is refused as the probe
// refuses it: the marker keeps the size it has (0 once hid it while shown,
// -5 drew a ball of radius 5 over the model), the query picked again shows
// that size and nothing is recorded.  -99, the size the view gives, is
// still taken.
TEST_F(QueryPanelModel, AMarkerSizeOfNoSizeOrBelowIsRefused) {
  ASSERT_NO_FATAL_FAILURE(make_marked_line_query("query_ent_var: marker_size 0.25"));
  ASSERT_TRUE(qtest::click_list_row(Featintr_queryent_list, 1));
  ASSERT_TRUE(qtest::click_widget(child("*QueryDisplayAttrsButton")));
  Widget size = XtNameToWidget(Featintr_displayattrs_dialog, "*QuerySize");
  ASSERT_NE(size, nullptr);
  const std::string kept = qtest::xt_field_text(size);
  ASSERT_EQ(std::stof(kept), 0.25f) << kept;
  const float stored = query_at(0)->create_attr[QC_MARKER_SIZE];
  for (const char *typed : {"0", "-5", "-0.001"}) {
    SCOPED_TRACE(typed);
    const std::string rec = qtest::recorded_lines([&] { ASSERT_TRUE(qtest::type_into(size, typed)); });
    EXPECT_EQ(qtest::xt_take_error(), "ERROR: Marker size should be > 0.");
    EXPECT_EQ(rec, "");
    EXPECT_EQ(query_at(0)->create_attr[QC_MARKER_SIZE], stored);
  }
  // Picked again from the list, the query shows the size it kept.
  ASSERT_TRUE(qtest::click_list_row(Featintr_queryent_list, 1));
  if (selected().empty()) {
    ASSERT_TRUE(qtest::click_list_row(Featintr_queryent_list, 1));
  }
  ASSERT_EQ(selected(), std::vector<int>{0});
  EXPECT_EQ(qtest::xt_field_text(size), kept);
  // The same values by line, to the picked query and to the defaults.
  const float defaults = Query_create_defaults[QC_MARKER_SIZE];
  for (const char *target : {"0", ""})
    for (const char *value : {"0", "-5"}) {
      SCOPED_TRACE(std::string("curve ") + target + " size " + value);
      std::vector<std::string> lines = {"curve: select_default"};
      if (target[0]) lines = {"curve: select_begin", target, "curve: select_end"};
      for (const std::string &line : {std::string("query_ent_var: modify_begin"),
                                      "query_ent_var: marker_size " + std::string(value),
                                      std::string("query_ent_var: modify_end")})
        lines.push_back(line);
      for (const std::string &line : lines) cmd_process(line.c_str());
      EXPECT_EQ(qtest::xt_take_error(), "ERROR: Marker size should be > 0.");
      EXPECT_EQ(query_at(0)->create_attr[QC_MARKER_SIZE], stored);
      EXPECT_EQ(Query_create_defaults[QC_MARKER_SIZE], defaults);
    }
  // -99, the size the view gives, is still taken.
  ASSERT_TRUE(qtest::type_into(size, "-99"));
  EXPECT_EQ(qtest::xt_take_error(), "");
  ASSERT_TRUE(qtest::click_widget(XtNameToWidget(Featintr_displayattrs_dialog, "*QueryDisplayClose")));
}

}  // namespace
