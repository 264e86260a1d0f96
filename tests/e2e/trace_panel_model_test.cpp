// The particle-trace quick panel and the detail editor's trace section as
// real widgets in the real main window, with the mixed-element model on
// the real stand-in server: Create from a model part, the velocity and a
// line of 6 points records the lines that, played back, build the same
// trace part; a scalar variable is refused; the panel's "# Points" changes
// the last entity of the selected trace part; and the editor's section
// lists the entities, adds one with "Add Emit" and deletes it again.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui/detail_editor.h"
#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "editor_marks.h"
#include "base/run_ending.h"
#include "flow/emitters.h"
#include "flow/surf_emitter.h"
#include "flow/trace_dlog.h"
#include "flow/trace_panel.h"
#include "flow/ui/trace_panel.h"
#include "flow/ui/trace_section.h"
#include "fresh_variables.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/tools.h"
#include "model/variables.h"
#include "inproc_main_window.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "parts/part_copy.h"
#include "parts/part_deteditor.h"
#include "pointer_acts.h"
#include "window_survey.h"
#include "record_capture.h"
#include "variables/ui/variables_windep.h"
#include "ui/mainwin_state.h"
#include "ui/screen_query.h"
#include "variables/variables.h"
#include "xtest_pointer.h"
#include "xm_lists.h"
#include "cmd_lines.h"
#include "kept_value.h"
#include "xt_shell.h"

namespace {

class TracePanelModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
    Recrdr = 0;
    mainprt_list_refresh();
    memcpy(defaults_, part_type_defaults(PART_TRACE), sizeof defaults_);
    for (int i = 0; i < Num_p_loaded; i++)
      if (strcmp(parts[i]->name, "Hex block") == 0) block_ = parts[i]->number;
    ASSERT_GT(block_, 0);
    // The line tool across the block's node box, inside it.
    const Part_rec *b = part_by_number(block_);
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (int k = 1; k <= b->node_count; k++)
      for (int c = 0; c < 3; c++)
        lo[c] = std::min(lo[c], b->coords[k][c]), hi[c] = std::max(hi[c], b->coords[k][c]);
    float e1[3], e2[3], length = 0;
    for (int c = 0; c < 3; c++) {
      e1[c] = lo[c] + 0.25f * (hi[c] - lo[c]);
      e2[c] = lo[c] + 0.75f * (hi[c] - lo[c]);
    }
    e2[0] = e1[0];  // across y and z, at one x
    line_position(e1, e2, &length, 1);
    cursor_position(&e1[0], &e1[1], &e1[2], nullptr, nullptr, 1);
    select_main({block_});
    ASSERT_EQ(main_feature_manage(3, 1), 1);
    ASSERT_NE(Feature_tbl[3].panel, nullptr);
    // Pick Surface off, as a new run has it: the panel turns it on for a
    // surface-restricted trace part an earlier test selected, and leaves it
    // on, so that Create would arm a surface pick instead of making a part.
    Widget pick_toggle = XtNameToWidget(Feature_tbl[3].panel, "*PartIntrTrcPickToggle");
    ASSERT_NE(pick_toggle, nullptr);
    qtest::xt_toggle(pick_toggle, False);
  }
  void TearDown() override {
    if (Detaileditor_dialog) detedit_closeCB(nullptr, nullptr, nullptr);
    while (First_emitter_group) delete_emitter(First_emitter_group->id);
    memcpy(part_type_defaults(PART_TRACE), defaults_, sizeof defaults_);
    variables_.restore();
    ModelWindowTest::TearDown();
  }
  static void select_main(const std::vector<int> &numbers) {
    mainprt_select_partseid(0, 0, nullptr, 0);
    mainprt_select_partseid(0, (int)numbers.size(), numbers.data(), 0);
  }
  static void press(const char *name) {
    Widget w = XtNameToWidget(Feature_tbl[3].panel, name);
    ASSERT_NE(w, nullptr) << name;
    qtest::xt_activate(w);
  }
  static void type(Widget field, const char *text) {
    qtest::xt_enter_text(field, text);
  }
  // The panel's "Emit From" set as a click does it.
  static void emit_from(int row) {
    XtarvOptionMenuSetState(Featintr_traceemitfrom_optmen, Featintr_traceemitfrom_menu, row, 1);
  }
  // The panel list's entry of a variable selected, as a click leaves it.
  static void pick(const char *name) {
    XmListDeselectAllItems(Featintr_tracevar_list);
    const int r = varindx_by_name(name);
    ASSERT_GE(r, 0) << name;
    var_panel_list_show_row(Featintr_tracevar_list, TRACE_PANEL_LIST_KIND, r);
  }
  // Creates a trace part as the panel does, the lines recorded meanwhile.
  std::vector<std::string> create_recorded() {
    return qtest::split_lines(qtest::recorded_lines([] { press("*PartIntrTrcCreatButton"); }));
  }
  // A trace part made by the panel from the block with the velocity and a
  // line of 6 points: its number, -1 when none was made.
  int rake_of_six() {
    emit_from(1);
    XmTextFieldSetString(Featintr_tracelinept_text, const_cast<char *>("6"));
    pick("velocity");
    const int before = Num_p_loaded;
    press("*PartIntrTrcCreatButton");
    return Num_p_loaded == before + 1 ? parts[before]->number : -1;
  }
  static std::vector<std::vector<float>> nodes_of(const Part_rec *p) {
    std::vector<std::vector<float>> out;
    for (int k = 1; k <= p->node_count; k++)
      out.push_back({p->coords[k][0], p->coords[k][1], p->coords[k][2]});
    return out;
  }

  int block_ = -1;
  float defaults_[PART_ATTR_SLOTS];
  qtest::Variables_kept variables_;
};

TEST_F(TracePanelModel, CreateRecordsLinesThatReplayTheSameTracePart) {
  // "Line" shows the line tool alone and the "# Points" form.
  emit_from(1);
  EXPECT_EQ(Lineon, 1);
  EXPECT_EQ(Curson, 0);
  EXPECT_TRUE(XtIsManaged(Featintr_traceemit_attrform[1]));
  EXPECT_FALSE(XtIsManaged(Featintr_traceemit_attrform[0]));
  XmTextFieldSetString(Featintr_tracelinept_text, const_cast<char *>("6"));

  // Refusals: no variable; a scalar (the list offers vectors only, so the
  // logic is asked with the scalar's row as a pick of it would give).
  XmListDeselectAllItems(Featintr_tracevar_list);
  press("*PartIntrTrcCreatButton");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select 1 variable to create with.");
  const int before = Num_p_loaded;
  EXPECT_EQ(intrtrace_create(1, 1, varindx_by_name("temperature")), -1);
  EXPECT_EQ(qtest::error_box_text(),
            "ERROR: Only VECTOR variables can be used to create particle traces.");
  EXPECT_EQ(Num_p_loaded, before);

  pick("velocity");
  const std::vector<std::string> lines = create_recorded();
  EXPECT_EQ(qtest::error_box_text(), "");
  ASSERT_EQ(Num_p_loaded, before + 1);
  const Part_rec *made = parts[before];
  EXPECT_EQ(made->type, PART_TRACE);
  EXPECT_EQ(made->attributes[50], (float)Variables[varindx_by_name("velocity")].id);
  EXPECT_EQ(get_number_emitters_in_part(made->number), 1);
  ASSERT_EQ(made->trace_count, 6);
  ASSERT_GT(made->node_count, 6) << "traces of more than their seed point";
  const std::vector<std::vector<float>> first = nodes_of(made);

  // The lines: the variable as the trace default, the parent, the rake.
  const std::vector<std::string> head = {"ptrace: select_default", "part: modify_begin",
                                         "ptrace: variable velocity", "part: modify_end"};
  auto at = std::search(lines.begin(), lines.end(), head.begin(), head.end());
  ASSERT_NE(at, lines.end()) << testing::PrintToString(lines);
  const auto create = std::find(at, lines.end(), "ptrace: create_rake 6");
  ASSERT_NE(create, lines.end()) << testing::PrintToString(lines);
  const std::vector<std::string> selection(at + 4, create);
  const std::vector<std::string> parent = {"part: select_begin", " " + std::to_string(block_),
                                           "part: select_end"};
  EXPECT_EQ(selection, parent);

  // Played back (trace defaults as before), the lines build the same part.
  memcpy(part_type_defaults(PART_TRACE), defaults_, sizeof defaults_);
  for (const std::string &l : lines) {
    Command_proc_err = 0;
    ASSERT_GE(cmd_process(l.c_str()), 0) << l;
    ASSERT_EQ(Command_proc_err, 0) << l;
  }
  ASSERT_EQ(Num_p_loaded, before + 2);
  const Part_rec *again = parts[before + 1];
  EXPECT_EQ(again->type, PART_TRACE);
  EXPECT_EQ(again->attributes[50], made->attributes[50]);
  EXPECT_EQ(again->trace_count, made->trace_count);
  EXPECT_EQ(nodes_of(again), first);
}

TEST_F(TracePanelModel, PanelPointsChangeTheLastEntityOfTheSelectedTracePart) {
  const int trace = rake_of_six();
  ASSERT_GT(trace, 0);
  const int traces = part_by_number(trace)->trace_count;

  // The trace part selected: the panel shows its rake.
  select_main({trace});
  main_feature_manage(3, 1);
  XmTextFieldSetString(Featintr_tracelinept_text, const_cast<char *>(""));
  intrtrace_emitterlist_refresh(1, &trace);
  char *shown = XmTextFieldGetString(Featintr_tracelinept_text);
  EXPECT_STREQ(shown, "  6");
  XtFree(shown);

  // Eight points: the entity and its traces change, and the line is recorded.
  const std::vector<std::string> lines = qtest::split_lines(
      qtest::recorded_lines([] { type(Featintr_tracelinept_text, "8"); }));
  EXPECT_EQ(qtest::error_box_text(), "");
  int kind = 0, n = 0, m = 0;
  ASSERT_EQ(emitter_entity_detail(trace, 0, &kind, &n, &m, 0), 1);
  EXPECT_EQ(kind, EMIT_RAKE);
  EXPECT_EQ(n, 8);
  EXPECT_GT(part_by_number(trace)->trace_count, traces);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ptrace: modify_rakeemit_points 0 8");

  // One point is refused; with the model part selected too nothing happens.
  type(Featintr_tracelinept_text, "1");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Must specify 2 or more points to emit from a line.");
  select_main({trace, block_});
  type(Featintr_tracelinept_text, "5");
  ASSERT_EQ(emitter_entity_detail(trace, 0, &kind, &n, &m, 0), 1);
  EXPECT_EQ(n, 8);

  // A refused setting (pathlines need time steps) does not stay pending:
  // the next setting applies.
  select_main({trace});
  XtarvOptionMenuSetState(Featintr_tracetype_optmen, Featintr_tracetype_menu, 1, 1);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Pathlines are used for transient simulations");
  EXPECT_EQ(part_by_number(trace)->attributes[45], 0.0f);
  qtest::xt_toggle(Featintr_traceanimate_tggl, True);
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(part_by_number(trace)->attributes[90], 1.0f);

  // A pathline trace part cannot be made interactive: the toggle goes off.
  part_by_number(trace)->attributes[45] = 1;
  qtest::xt_toggle(Featintr_traceinteract_tggl, True);
  EXPECT_EQ(qtest::error_box_text(),
            "ERROR: Interactive emitter can only be for a streamline particle trace, not a "
            "pathline.");
  EXPECT_FALSE(XmToggleButtonGetState(Featintr_traceinteract_tggl));
}

// The panel of a trace part that is no copy can be used with the pointer
// and the keys: its "# Points" changes the part; a copy of it greys it.
TEST_F(TracePanelModel, ATracePartsPanelTakesThePointerAndItsCopyGreysIt) {
  // The trace made as its recorded lines make it.
  const int before = Num_p_loaded;
  const std::vector<std::string> make = {
      "ptrace: select_default", "part: modify_begin", "ptrace: variable velocity",
      "part: modify_end",       "part: select_begin", " " + std::to_string(block_),
      "part: select_end",       "ptrace: create_rake 6"};
  for (const std::string &l : make) {
    Command_proc_err = 0;
    ASSERT_GE(cmd_process(l.c_str()), 0) << l;
    ASSERT_EQ(Command_proc_err, 0) << l;
  }
  ASSERT_EQ(Num_p_loaded, before + 1);
  const int trace = parts[before]->number;
  mainprt_list_refresh();
  select_main({trace});
  main_feature_manage(3, 1);
  ASSERT_TRUE(qtest::inproc_events_handled());
  EXPECT_TRUE(XtIsSensitive(Feature_tbl[3].panel));
  EXPECT_TRUE(XtIsSensitive(Featintr_traceinteract_tggl));
  EXPECT_EQ(qtest::field_text(Featintr_tracelinept_text), "  6");

  const std::vector<std::string> lines = qtest::split_lines(qtest::recorded_lines(
      [] { ASSERT_TRUE(qtest::type_into(Featintr_tracelinept_text, "8")); }));
  EXPECT_EQ(qtest::error_box_text(), "");
  int kind = 0, n = 0, m = 0;
  ASSERT_EQ(emitter_entity_detail(trace, 0, &kind, &n, &m, 0), 1);
  EXPECT_EQ(n, 8);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ptrace: modify_rakeemit_points 0 8");

  ASSERT_EQ(copy_part(1, &trace), 1);
  const int copy = parts[Num_p_loaded - 1]->number;
  mainprt_list_refresh();
  select_main({copy});
  main_feature_manage(3, 1);
  EXPECT_FALSE(XtIsSensitive(Feature_tbl[3].panel));
  select_main({trace});
  main_feature_manage(3, 1);
  EXPECT_TRUE(XtIsSensitive(Feature_tbl[3].panel));
}

// The row (from 1) of list whose text ends in tail; 0 when none does.
int row_ending_in(Widget list, const std::string &tail) {
  const std::vector<std::string> rows = qtest::xm_list_items(list);
  for (size_t k = 0; k < rows.size(); k++)
    if (rows[k].size() >= tail.size() &&
        rows[k].compare(rows[k].size() - tail.size(), std::string::npos, tail) == 0)
      return (int)k + 1;
  return 0;
}

// A Create refused for its emitter ("# Points" 1) leaves the panel as it
// was, as a person meets it: the variable chosen in the list stays chosen
// and inactive, nothing is recorded for it, and Create with a good count
// makes the part without choosing the variable again.
TEST_F(TracePanelModel, ARefusedCreateLeavesTheChosenVariableForTheNext) {
  if (Variables[varindx_by_name("velocity")].active) {
    ASSERT_EQ(qtest::run_lines({"variables: deactivate velocity"}), 1);
  }
  ASSERT_EQ(Variables[varindx_by_name("velocity")].active, 0);
  Widget panel = Feature_tbl[3].panel;
  ASSERT_TRUE(qtest::click_list_row(Main_part_list, row_ending_in(Main_part_list, "Hex block")));
  ASSERT_TRUE(qtest::events_and_timers_handled());
  EXPECT_EQ(qtest::main_list_selected_numbers(), std::vector<int>{block_});
  ASSERT_TRUE(qtest::choose_option(Featintr_traceemitfrom_optmen, "Line"));
  const int velocity = row_ending_in(Featintr_tracevar_list, "velocity");
  ASSERT_GT(velocity, 0);
  auto chosen = [] {
    int *pos = nullptr, n = 0;
    std::vector<int> out;
    if (XmListGetSelectedPos(Featintr_tracevar_list, &pos, &n))
      out.assign(pos, pos + n);
    XtFree(reinterpret_cast<char *>(pos));
    return out;
  };
  // The list keeps the variable chosen earlier in the run; a click on a
  // chosen row of a single-selection list takes the choice away, so the
  // row is clicked only when it is not shown chosen, as a person does.
  if (chosen() != std::vector<int>{velocity}) {
    ASSERT_TRUE(qtest::click_list_row(Featintr_tracevar_list, velocity));
    ASSERT_TRUE(qtest::events_and_timers_handled());
  }
  ASSERT_EQ(chosen(), std::vector<int>{velocity});
  ASSERT_TRUE(qtest::type_into(Featintr_tracelinept_text, "1"));

  Widget create = XtNameToWidget(panel, "*PartIntrTrcCreatButton");
  const int before = Num_p_loaded;
  std::string refusal;
  const std::vector<std::string> refused = qtest::split_lines(qtest::recorded_lines([&] {
    ASSERT_TRUE(qtest::click_widget(create));
    refusal = qtest::error_box_text();
  }));
  EXPECT_EQ(refusal, "ERROR: Must specify 2 or more points to emit from a line.");
  EXPECT_EQ(Num_p_loaded, before);
  EXPECT_EQ(Variables[varindx_by_name("velocity")].active, 0) << "activated for no part";
  for (const std::string &l : refused)
    EXPECT_EQ(l.find("variables:"), std::string::npos) << l;
  EXPECT_EQ(chosen(), std::vector<int>{row_ending_in(Featintr_tracevar_list, "velocity")});
  EXPECT_EQ(qtest::main_list_selected_numbers(), std::vector<int>{block_});

  ASSERT_TRUE(qtest::type_into(Featintr_tracelinept_text, "6"));
  const std::vector<std::string> made = qtest::split_lines(qtest::recorded_lines([&] {
    ASSERT_TRUE(qtest::click_widget(create));
    refusal = qtest::error_box_text();
  }));
  EXPECT_EQ(refusal, "");
  ASSERT_EQ(Num_p_loaded, before + 1);
  EXPECT_EQ(parts[before]->type, PART_TRACE);
  EXPECT_EQ(parts[before]->attributes[50], (float)Variables[varindx_by_name("velocity")].id);
  EXPECT_EQ(Variables[varindx_by_name("velocity")].active, 1);
  EXPECT_NE(std::find(made.begin(), made.end(), "ptrace: create_rake 6"), made.end())
      << testing::PrintToString(made);
}

TEST_F(TracePanelModel, EditorSectionListsAddsAndDeletesEntities) {
  const int trace = rake_of_six();
  ASSERT_GT(trace, 0);
  const int traces = part_by_number(trace)->trace_count;

  // The editor on the trace part: one "Line at" entry, selected, and the
  // "Line" form with its count.
  ASSERT_EQ(detedit_manage(2, 5), 1);
  ASSERT_NE(Trace_create_mainform, nullptr);
  EXPECT_TRUE(XtIsManaged(Trace_create_mainform));
  const int internal = Part_cross[trace];
  select_parts_by_internal_num(2, 1, &internal, 1);
  std::vector<std::string> rows = qtest::xm_list_items(Trace_emit_list);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].compare(0, 8, "Line at "), 0) << rows[0];
  EXPECT_NE(rows[0].find("6 emitters"), std::string::npos) << rows[0];
  EXPECT_TRUE(XtIsManaged(Trace_emit_attrform[1]));
  char *shown = XmTextFieldGetString(Trace_linept_text);
  EXPECT_STREQ(shown, "  6");
  XtFree(shown);

  // "Add Emit" with "Cursor": a point joins the part, its trace appended.
  XtarvOptionMenuSetState(Trace_emitfrom_optmen, Trace_emitfrom_menu, 0, 1);
  const std::vector<std::string> added = qtest::split_lines(qtest::recorded_lines([] {
    qtest::xt_activate(XtNameToWidget(Trace_create_mainform, "*TrcDetEdCrAddEmitButton"));
  }));
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(get_number_emitters_in_part(trace), 2);
  EXPECT_EQ(part_by_number(trace)->trace_count, traces + 1);
  ASSERT_FALSE(added.empty());
  EXPECT_EQ(added.back(), "ptrace: add_pt");
  rows = qtest::xm_list_items(Trace_emit_list);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].compare(0, 10, "Cursor at "), 0) << rows[1];

  // "Delete Emit" of the rake: the point stays with its one trace.
  XmListDeselectAllItems(Trace_emit_list);
  XmListSelectPos(Trace_emit_list, 1, False);
  const std::vector<std::string> deleted = qtest::split_lines(qtest::recorded_lines([] {
    qtest::xt_activate(XtNameToWidget(Trace_create_mainform, "*TrcDetEdCrDeleteButton"));
  }));
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(get_number_emitters_in_part(trace), 1);
  EXPECT_EQ(part_by_number(trace)->trace_count, 1);
  rows = qtest::xm_list_items(Trace_emit_list);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].compare(0, 10, "Cursor at "), 0) << rows[0];
  const std::vector<std::string> tail = {"ptrace: select_emitter_begin", " 0",
                                         "ptrace: select_emitter_end", "ptrace: delete_emitter"};
  ASSERT_GE(deleted.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), deleted.end() - tail.size()))
      << testing::PrintToString(deleted);

  // Interactive without a selected entry is refused and the toggle goes off.
  XmListDeselectAllItems(Trace_emit_list);
  qtest::xt_toggle(Trace_interact_tggl, True);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select an emitter to make interactive.");
  EXPECT_FALSE(XmToggleButtonGetState(Trace_interact_tggl));
}

TEST_F(TracePanelModel, CreateLikeASelectedTracePartRecordsThatPart) {
  // A model part selected: the panel shows the trace defaults.
  char want[32];
  snprintf(want, sizeof want, "%f", part_type_defaults(PART_TRACE)[103]);
  XmTextFieldSetString(Featintr_tracepartdensity_text, const_cast<char *>(""));
  main_feature_manage(3, 1);
  char *density = XmTextFieldGetString(Featintr_tracepartdensity_text);
  EXPECT_STREQ(density, want);
  XtFree(density);

  const int first = rake_of_six();
  ASSERT_GT(first, 0);
  select_main({first});
  main_feature_manage(3, 1);
  XmListDeselectAllItems(Featintr_tracevar_list);  // no variable is needed
  const int before = Num_p_loaded;
  const std::vector<std::string> lines = create_recorded();
  EXPECT_EQ(qtest::error_box_text(), "");
  ASSERT_EQ(Num_p_loaded, before + 1);
  const Part_rec *like = parts[before], *source = part_by_number(first);
  EXPECT_EQ(like->type, PART_TRACE);
  ASSERT_EQ(like->children_count, source->children_count);
  EXPECT_EQ(like->children[0], block_);
  EXPECT_EQ(like->attributes[50], source->attributes[50]);
  EXPECT_EQ(like->trace_count, source->trace_count);
  const std::vector<std::string> want_lines = {"part: select_begin", " " + std::to_string(first),
                                               "part: select_end", "ptrace: create_rake 6"};
  ASSERT_GE(lines.size(), want_lines.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), want_lines)
      << testing::PrintToString(lines);

  // A trace part with the model part: refused, nothing made.
  select_main({first, block_});
  press("*PartIntrTrcCreatButton");
  // (the box's text up to its first line break)
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Parent part must not be more than one particle trace,");
  EXPECT_EQ(Num_p_loaded, before + 1);
  // "Part" leaves the tools as they are.
  const int line_on = Lineon, cursor_on = Curson;
  emit_from(3);
  EXPECT_TRUE(XtIsManaged(Featintr_traceemit_attrform[4]));
  EXPECT_EQ(Lineon, line_on);
  EXPECT_EQ(Curson, cursor_on);
}

TEST_F(TracePanelModel, EditorSectionFollowsItsSettings) {
  const int a = rake_of_six();
  select_main({block_});
  const int b = rake_of_six();
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  ASSERT_EQ(detedit_manage(2, 5), 1);
  qtest::open_sections();
  qtest::detedit_set_immediate(0);
  const qtest::Kept<int> steps(Time_tot_steps);
  Time_tot_steps = 1;
  const int one = Part_cross[a];
  select_parts_by_internal_num(2, 1, &one, 1);
  EXPECT_FALSE(XtIsSensitive(Trace_type_menu[1].widget)) << "one time step: no pathlines";
  EXPECT_TRUE(XtIsSensitive(Trace_emitattr_form));

  // Pathline chosen (with time steps): "-" and "+/-" go; Streamline brings them back.
  // The editor offers it once the part is shown again with the steps.
  Time_tot_steps = 2;
  select_parts_by_internal_num(2, 1, &one, 1);
  qtest::xt_activate(Trace_type_menu[1].widget);
  EXPECT_EQ(Part_wrking_attr[45], 1.0f);
  EXPECT_TRUE(qtest::frame_marked(Trace_type_frame));
  EXPECT_FALSE(XtIsSensitive(Trace_dir_menu[1].widget));
  EXPECT_FALSE(XtIsSensitive(Trace_dir_menu[2].widget));
  qtest::xt_activate(Trace_type_menu[0].widget);
  EXPECT_TRUE(XtIsSensitive(Trace_dir_menu[2].widget));

  // Surface Restrict switches Pick Surface on and greys it out.
  const int picking = Traceintr_pick_surface;
  qtest::xt_toggle(Trace_srfrest_tggl, True);
  EXPECT_TRUE(XmToggleButtonGetState(Trace_picksrf_tggl));
  EXPECT_FALSE(XtIsSensitive(Trace_picksrf_tggl));
  EXPECT_EQ(Traceintr_pick_surface, 1);
  qtest::xt_toggle(Trace_srfrest_tggl, False);
  EXPECT_TRUE(XtIsSensitive(Trace_picksrf_tggl));
  qtest::xt_toggle(Trace_picksrf_tggl, picking ? True : False);
  // Emit At Current Time greys out the start time.
  qtest::xt_toggle(Trace_emitcurtime_tggl, True);
  EXPECT_FALSE(XtIsSensitive(Trace_starttime_text));

  // A refused minimum step count keeps the pending value; an accepted one
  // is marked until the marks are cleared.
  qtest::open_sections();
  type(Trace_minsteps_text, "1");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Minimum steps must be in range: [2, 20].");
  type(Trace_minsteps_text, "20");
  EXPECT_EQ(Part_wrking_attr[91], 20.0f);
  EXPECT_TRUE(qtest::marked_changed(Trace_minsteps_text));
  trace_clear_changeindicators(Part_wrking_attr, Part_wrkingchng_flags);
  EXPECT_FALSE(qtest::marked_changed(Trace_minsteps_text));
  EXPECT_FALSE(qtest::frame_marked(Trace_type_frame));

  // "# Points" with no entry selected changes nothing.
  XmListDeselectAllItems(Trace_emit_list);
  type(Trace_linept_text, "9");
  EXPECT_EQ(qtest::error_box_text(), "");
  int kind = 0, n = 0, m = 0;
  ASSERT_EQ(emitter_entity_detail(a, 0, &kind, &n, &m, 0), 1);
  EXPECT_EQ(n, 6);

  // Two parts in the editor: the emitter section is insensitive.
  const int both[2] = {Part_cross[a], Part_cross[b]};
  select_parts_by_internal_num(2, 2, both, 1);
  EXPECT_FALSE(XtIsSensitive(Trace_emitattr_form));
  qtest::detedit_set_immediate(1);
}

// Pick Surface armed from the panel: Create with the velocity and a point
// arms the surface pick that the pointer entering the graphics area runs.
class TracePanelSurfacePick : public TracePanelModel {
 protected:
  void arm() {
    Widget pick_toggle = XtNameToWidget(Feature_tbl[3].panel, "*PartIntrTrcPickToggle");
    ASSERT_NE(pick_toggle, nullptr);
    qtest::xt_toggle(pick_toggle, True);
    emit_from(0);
    pick("velocity");
    press("*PartIntrTrcCreatButton");
    qtest::xt_toggle(pick_toggle, False);
    ASSERT_EQ(Surf_restricted_emitter, EMIT_SURF_POINT);
    ASSERT_EQ(Surf_pick_request.armed, 1);
  }
  void TearDown() override {
    Surf_restricted_emitter = 0;
    Surf_pick_request.armed = 0;
    screen_set_run_ending(false);
    qtest::xdotool({"mousemove", "0", "0"});
    TracePanelModel::TearDown();
  }
  static void graphics_size(int *w, int *h) {
    *w = *h = 0;
    get_win_size(Gwxmain[0], w, h, 0);
  }
};

// Quit lets pending events run before the program ends; the pointer
// entering the graphics area among them starts no surface pick, which
// would hold the quit until the pointer leaves.
TEST_F(TracePanelSurfacePick, AnArmedPickDoesNotRunOnceQuitIsUnderWay) {
  arm();
  ASSERT_FALSE(HasFatalFailure());
  int w = 0, h = 0;
  graphics_size(&w, &h);
  ASSERT_GT(w, 10);
  // A pick loop reading the pointer takes it away, so that the loop ends
  // (in place of hanging the test) and the read counts against the quit.
  static int reads;
  static int (*real)(int *, int *, int *, int *, int *);
  reads = 0;
  real = Surf_emitter_windep.pointer;
  Surf_emitter_windep.pointer = [](int *b1, int *b2, int *b3, int *x, int *y) {
    if (reads++ == 0) qtest::xdotool({"mousemove", "--sync", "0", "0"});
    return real(b1, b2, b3, x, y);
  };
  ASSERT_TRUE(qtest::xdotool({"mousemove", "--sync", "0", "0"}));
  screen_set_run_ending();
  std::vector<std::string> in = qtest::pointer_to(Dpys[0], Gwxmain[0], w / 2, h / 2);
  in.insert(in.begin() + 1, "--sync");
  ASSERT_TRUE(qtest::xdotool(in));
  const int before = Num_p_loaded;
  // The enter dispatched: the request is taken (and left unserved).
  const bool entered = qtest::inproc_wait_for([] { return Surf_pick_request.armed == 0; }, 60000);
  Surf_emitter_windep.pointer = real;
  ASSERT_TRUE(entered) << "the enter was not dispatched";
  EXPECT_EQ(reads, 0) << "the pick loop ran while the program was quitting";
  EXPECT_EQ(Num_p_loaded, before);
}

}  // namespace
