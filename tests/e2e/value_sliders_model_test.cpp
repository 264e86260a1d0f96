// Every value slider of the panels and dialogs, each with a model on the
// real stand-in server that gives it a part to move, walked with the real
// pointer: a press held in its trough and let go moves the thumb and the
// part once, the record stops growing once the button is up, and the
// slider's field shows the value the part then holds.  A slider that turns
// from where its part stands (a seam, the view) goes back to 0 once let go.
// The sources are read for every scale a panel or dialog builds, so that a
// slider added later without its row here fails the walk.
#include <gtest/gtest.h>

#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <dirent.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "anim/soltime.h"
#include "anim/timeset.h"
#include "anim/ui/qintr_soltime_intf.h"
#include "app/ui/detail_editor.h"
#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "app/ui/transf_buttons.h"
#include "app/ui/qedit_icons.h"
#include "client/command_dlog.h"
#include "derived/clip.h"
#include "derived/devsurf.h"
#include "derived/iso.h"
#include "derived/iso_interactive.h"
#include "derived/iso_realtime.h"
#include "derived/ui/clip_panel.h"
#include "derived/ui/clip_section.h"
#include "derived/ui/devsrf_panel.h"
#include "derived/ui/devsrf_section.h"
#include "derived/ui/iso_panel.h"
#include "derived/ui/iso_section.h"
#include "editor_marks.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/solution_time.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"
#include "parts/ui/part_detedit_windep.h"
#include "parts/ui/qedit_part.h"
#include "pointer_acts.h"
#include "record_capture.h"
#include "ui/menus.h"
#include "variables/ui/variables_windep.h"
#include "variables/var_table.h"
#include "variables/var_time.h"
#include "view/ui/transf_dialog.h"
#include "view/viewports.h"
#include "render/display.h"
#include "render/redraw.h"
#include "window_survey.h"
#include "xm_lists.h"

namespace {

// The command lines a person would type, each taken without an error.
void lines(const std::vector<std::string> &ls) {
  for (const std::string &l : ls) {
    Command_proc_err = 0;
    ASSERT_GE(cmd_process(l.c_str()), 0) << l;
    ASSERT_EQ(Command_proc_err, 0) << l;
  }
}

size_t count_of(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// The row (from 1) of a part list that shows part number, 0 none.
int row_of(Widget list, int number) {
  const Part_rec *p = part_by_number(number);
  const std::vector<std::string> rows = qtest::xm_list_items(list);
  for (size_t r = 0; p && r < rows.size(); r++)
    if (rows[r].size() >= strlen(p->name) &&
        rows[r].compare(rows[r].size() - strlen(p->name), std::string::npos, p->name) == 0)
      return (int)r + 1;
  return 0;
}

// The sources of the panels and dialogs (src/**/ui/*.cpp): path and text.
std::map<std::string, std::string> ui_sources() {
  std::map<std::string, std::string> out;
  std::function<void(const std::string &)> walk = [&](const std::string &dir) {
    DIR *d = opendir(dir.c_str());
    if (!d) return;
    while (dirent *e = readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      const std::string path = dir + "/" + name;
      if (e->d_type == DT_DIR)
        walk(path);
      else if (path.find("/ui/") != std::string::npos && std::regex_search(name, std::regex(R"(\.cpp$)")))
        out[path] = qtest::read_file(path);
    }
    closedir(d);
  };
  walk(qtest::source_home() + "/../src");
  return out;
}

// The names of the scales the panels and dialogs build.  A name made from a
// prefix ((std::string(prefix) + "IntScale")) is made once for each call of
// the function that makes it, with the prefix that call gives.
std::set<std::string> scales_in_sources() {
  const std::map<std::string, std::string> sources = ui_sources();
  std::set<std::string> names;
  const std::regex literal(R"re("([A-Za-z]+)",\s*xmScaleWidgetClass)re");
  const std::regex made(R"re(\+\s*"([A-Za-z]+)"\)\.c_str\(\),\s*xmScaleWidgetClass)re");
  const std::regex function_start(R"re(\n[A-Za-z][^\n;]*?\b(\w+)\()re");
  for (const auto &[path, text] : sources) {
    for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
      names.insert((*m)[1]);
    for (std::sregex_iterator m(text.begin(), text.end(), made), end; m != end; ++m) {
      // The function the name is made in: the last definition that starts
      // a line before it.
      std::string maker;
      const std::string before = text.substr(0, (size_t)m->position());
      for (std::sregex_iterator f(before.begin(), before.end(), function_start), fend; f != fend; ++f)
        maker = (*f)[1];
      const std::regex call("\\b" + maker + R"re(\([^,;]+,\s*"([A-Za-z]+)")re");
      bool called = false;
      for (const auto &[other, source] : sources)
        for (std::sregex_iterator c(source.begin(), source.end(), call), cend; c != cend; ++c) {
          names.insert((*c)[1].str() + (*m)[1].str());
          called = true;
        }
      if (!called) names.insert(path + ": a scale named by " + maker + " that nothing calls");
    }
    if (text.find("XmCreateScale") != std::string::npos) names.insert(path + ": XmCreateScale");
  }
  return names;
}

// What a row opens for the walk: the slider, the field that shows the
// value, the value the part holds, and the record line a gesture ends with.
struct Opened {
  Widget slider = nullptr, field = nullptr;  // field null: no field shows the value
  std::function<float()> held;
  std::string line;
  // The thumb goes back to 0 once let go: the slider turns from where the
  // part stands, by its thumb's offset.
  bool springs = false;
};

class ValueSliders;

struct Slider_row {
  const char *name;         // the slider's widget name, as the sources give it
  const char *data_file;    // the model, under the test data folder
  const char *result_file;  // read with it, "" none
  void (*open)(ValueSliders &t, Opened *o);  // makes the part and shows the slider for it
  const char *not_walked;   // why the walk leaves it out, with no open
};

extern const Slider_row Slider_rows[];
extern const size_t Slider_row_count;

class ValueSliders : public qtest::ModelResultsTest, public testing::WithParamInterface<size_t> {
 public:
  ValueSliders() {
    data_file_ = row().data_file;
    result_file_ = row().result_file;
  }
  const Slider_row &row() const { return Slider_rows[GetParam()]; }

  void SetUp() override {
    ModelResultsTest::SetUp();
    if (HasFatalFailure()) return;
    Recrdr = 0;
    mainprt_list_refresh();
  }
  void TearDown() override {
    Iso_interactive_initflg = 0;
    end_all_manual_iso_realtime();
    iso_realtime_reset();
    end_realtime_clips();
    if (Detaileditor_dialog) detedit_closeCB(nullptr, nullptr, nullptr);
    if (Qedit_parttransp_dialog && XtIsManaged(Qedit_parttransp_dialog))
      XtUnmanageChild(Qedit_parttransp_dialog);
    if (Main_part_list) qtest::main_list_select_numbers({});
    if (Time_steps) {  // the series' times, taken by the solution time row
      timeset_bkup(nullptr, 4);
      soltime_bkup(nullptr, 4);
      free(Time_steps);
      Time_steps = nullptr;
      Time_tot_steps = 0;
    }
    ModelResultsTest::TearDown();
  }

  // The number of the part named name, -1 none.
  static int part_named(const char *name) {
    for (int i = 0; i < Num_p_loaded; i++)
      if (strcmp(parts[i]->name, name) == 0) return parts[i]->number;
    return -1;
  }
  // The part made last.
  static int newest() { return Num_p_loaded > 0 ? parts[Num_p_loaded - 1]->number : -1; }

  // An isosurface of the hex block's temperature at 3, in Manual mode.
  static int manual_isosurface() {
    const int block = part_named("Hex block");
    const int before = Num_p_loaded;
    lines({"part: select_begin", " " + std::to_string(block), "part: select_end", "isos: begin",
           "isos: variable temperature", "isos: value 3", "isos: create"});
    if (Num_p_loaded != before + 1) return -1;
    const int iso = newest();
    mainprt_list_refresh();
    lines({"part: select_begin", " " + std::to_string(iso), "part: select_end",
           "isos: interactive_type manual"});
    return iso;
  }

  // The detail editor open at section with part picked in its list.
  static bool editor_for(int section, int part) {
    return detedit_manage(2, section) == 1 && qtest::events_and_timers_handled() &&
           qtest::click_list_row(Parts_listw, row_of(Parts_listw, part)) &&
           qtest::events_and_timers_handled() && Part_wrking_cnt == 1 &&
           Part_wrking_extnumber[0] == part;
  }
};

// Whether text is a number within a relative 1e-4 of v.
::testing::AssertionResult shows(const std::string &text, float v) {
  char *end = nullptr;
  const double got = strtod(text.c_str(), &end);
  if (text.empty() || end == text.c_str() || *end != '\0')
    return ::testing::AssertionFailure() << "\"" << text << "\" is no number; the part holds " << v;
  if (std::fabs(got - v) > 1e-4 * std::max(1.0, std::fabs((double)v)))
    return ::testing::AssertionFailure() << "\"" << text << "\" while the part holds " << v;
  return ::testing::AssertionSuccess();
}

TEST_P(ValueSliders, ATroughClickStopsAndTheFieldShowsThePartsValue) {
  if (!row().open) GTEST_SKIP() << row().not_walked;
  Opened o;
  ASSERT_NO_FATAL_FAILURE(row().open(*this, &o));
  ASSERT_NE(o.slider, nullptr);
  ASSERT_TRUE(qtest::events_and_timers_handled());
  ASSERT_TRUE(XtIsSensitive(o.slider));
  if (o.field) {
    EXPECT_TRUE(shows(qtest::field_text(o.field), o.held())) << "before the click";
  }
  const float before = o.held();
  qtest::UserRecord rec;
  ASSERT_TRUE(rec.opened());
  const int thumb = qtest::slider_value(o.slider);
  int end = 0;
  EXPECT_TRUE(qtest::slider_trough_hold(o.slider, &end)) << "the thumb never reached the pointer";
  if (o.springs) {
    EXPECT_EQ(end, 0) << "the thumb did not go back to 0";
  } else {
    EXPECT_NE(end, thumb) << "the thumb did not move";
  }
  const std::string at_release = rec.lines();
  const float moved_to = o.held();
  // Many turns of the trough's own repeat: a thumb still stepping shows
  // in them.
  int repeat = 0;
  XtVaGetValues(o.slider, XmNrepeatDelay, &repeat, nullptr);
  qtest::inproc_wait_for([] { return false; }, 20 * (repeat > 0 ? repeat : 50));
  const std::string after = rec.lines();
  EXPECT_EQ(after, at_release) << "the record grew after the release";
  EXPECT_EQ(qtest::slider_value(o.slider), end) << "the thumb moved on after the release";
  EXPECT_NE(moved_to, before) << "the part did not move\n" << after;
  EXPECT_EQ(o.held(), moved_to) << "the part moved on after the release";
  EXPECT_EQ(count_of(after, o.line), 1u) << after;
  if (!o.field) return;
  EXPECT_TRUE(shows(qtest::field_text(o.field), o.held())) << "after the release";
  // Return in the field keeps what the part holds (to the digits shown).
  ASSERT_TRUE(qtest::type_into(o.field, qtest::field_text(o.field)));
  EXPECT_TRUE(shows(qtest::field_text(o.field), moved_to));
  EXPECT_NEAR(o.held(), moved_to, 1e-4 * std::max(1.0, std::fabs((double)moved_to)));
}

// Every scale the sources build is a row of the walk.
TEST(ValueSliderRows, EveryScaleOfThePanelsIsWalked) {
  std::set<std::string> rows;
  for (size_t r = 0; r < Slider_row_count; r++) rows.insert(Slider_rows[r].name);
  const std::set<std::string> built = scales_in_sources();
  EXPECT_GE(built.size(), 5u) << "the sources were not found";
  for (const std::string &name : built) EXPECT_EQ(rows.count(name), 1u) << name << " is not walked";
  for (const std::string &name : rows) EXPECT_EQ(built.count(name), 1u) << name << " is built nowhere";
}

// ---- the rows ----

void open_iso_panel(ValueSliders &, Opened *o) {
  const int iso = ValueSliders::manual_isosurface();
  ASSERT_GT(iso, 0);
  qtest::main_list_select_numbers({iso});
  ASSERT_EQ(main_feature_manage(2, 1), 1);
  *o = {Featintr_isoslider, Featintr_isoval_text,
        [iso] { return part_by_number(iso)->attributes[ISO_SLOT_VALUE]; }, "isos: value"};
}

void open_iso_section(ValueSliders &, Opened *o) {
  const int iso = ValueSliders::manual_isosurface();
  ASSERT_GT(iso, 0);
  ASSERT_TRUE(ValueSliders::editor_for(4, iso));
  *o = {Iso_interact_scale, Iso_value_text,
        [iso] { return part_by_number(iso)->attributes[ISO_SLOT_VALUE]; }, "isos: value"};
}

void open_transparency(ValueSliders &, Opened *o) {
  const int block = ValueSliders::part_named("Hex block");
  lines({"part: select_begin", " " + std::to_string(block), "part: select_end",
         "part: modify_begin", "part: opaqueness 0.51", "part: modify_end"});
  qtest::main_list_select_numbers({block});
  qedit_switch_iconpanel_windep(1, 0);
  ASSERT_TRUE(qtest::click_widget(Qedit_part_tbl[4].button));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Qedit_parttransp_dialog); }));
  *o = {XtNameToWidget(Qedit_parttransp_dialog, "*PartQeditTranspScale"),
        XtNameToWidget(Qedit_parttransp_dialog, "*PartQeditTranspText"),
        [block] { return part_by_number(block)->attributes[SLOT_OPAQUENESS]; }, "part: opaqueness"};
}


// A clip of the first part made by lines: an XYZ slice across Z at the
// middle of its range, or an IJK layer across K at index 2.  The clip's
// number, -1 when it was not made.
int clip_by_lines(bool ijk) {
  const Part_rec *parent = parts[0];
  const int before = Num_p_loaded;
  std::vector<std::string> made = {"part: select_begin", " " + std::to_string(parent->number),
                                   "part: select_end", "clip: begin"};
  if (ijk) {
    made.insert(made.end(), {"clip: tool ijk", "clip: mesh_plane K", "clip: value 2"});
  } else {
    char value[64], range[96];
    snprintf(value, sizeof value, "clip: value %g", (parent->zmin + parent->zmax) / 2);
    snprintf(range, sizeof range, "clip: slider_z %g %g", parent->zmin, parent->zmax);
    made.insert(made.end(), {"clip: tool xyz", "clip: domain intersect", "clip: mesh_plane Z",
                             value, range});
  }
  made.insert(made.end(), {"clip: end", "clip: create"});
  lines(made);
  if (Num_p_loaded != before + 1) return -1;
  mainprt_list_refresh();
  return parts[before]->number;
}

// The clip's interactive toggle clicked on with the pointer.
void interactive_on(Widget toggle) {
  ASSERT_TRUE(qtest::click_widget(toggle));
  ASSERT_TRUE(qtest::events_and_timers_handled());
  ASSERT_TRUE(XmToggleButtonGetState(toggle)) << "the click on the toggle was not taken";
  ASSERT_EQ(qtest::error_box_text(), "");
}

void open_clip_panel(bool ijk, Opened *o) {
  const int clip = clip_by_lines(ijk);
  ASSERT_GT(clip, 0) << qtest::error_box_text();
  qtest::main_list_select_numbers({clip});
  ASSERT_EQ(main_feature_manage(4, 1), 1);
  ASSERT_TRUE(qtest::events_and_timers_handled());
  ASSERT_NO_FATAL_FAILURE(interactive_on(Featintr_clip_intracttggl));
  *o = {ijk ? Featintr_clipijk_intrscale : Featintr_clipxyz_intrscale,
        ijk ? Featintr_clipijkdim1_value : Featintr_clipxyz_value,
        [clip] { return part_by_number(clip)->attributes[CLIP_SLOT_VALUE]; }, "clip: value"};
}
void open_clip_xyz_panel(ValueSliders &, Opened *o) { open_clip_panel(false, o); }

void open_clip_section(bool ijk, Opened *o) {
  const int clip = clip_by_lines(ijk);
  ASSERT_GT(clip, 0) << qtest::error_box_text();
  ASSERT_TRUE(ValueSliders::editor_for(6, clip));
  ASSERT_NO_FATAL_FAILURE(interactive_on(Clip_tool_intracttggl));
  *o = {ijk ? Clip_ijk_intrscale : Clip_xyz_intrscale, ijk ? Clip_ijkdim1_value : Clip_xyz_value,
        [clip] { return part_by_number(clip)->attributes[CLIP_SLOT_VALUE]; }, "clip: value"};
}
void open_clip_xyz_section(ValueSliders &, Opened *o) { open_clip_section(false, o); }

// A developed surface of the hex block unrolled about the z axis; its seam
// turns by the slider's angle about that axis.
int developed_by_lines() {
  const int block = ValueSliders::part_named("Hex block");
  const int before = Num_p_loaded;
  lines({"part: select_begin", " " + std::to_string(block), "part: select_end", "devsrf: begin",
         "devsrf: origin 1 1 0", "devsrf: axis 0 0 1", "devsrf: projection theta,z",
         "devsrf: create"});
  if (Num_p_loaded != before + 1) return -1;
  mainprt_list_refresh();
  return parts[before]->number;
}
// The seam's x component, which a turn about z changes.
std::function<float()> seam_x(int dev) {
  return [dev] { return part_by_number(dev)->attributes[DEV_SLOT_SEAM]; };
}

// The quick panel shows no field for the seam: the part's seam is read.
void open_devsrf_panel(ValueSliders &, Opened *o) {
  const int dev = developed_by_lines();
  ASSERT_GT(dev, 0) << qtest::error_box_text();
  qtest::main_list_select_numbers({dev});
  ASSERT_EQ(main_feature_manage(9, 1), 1);
  *o = {Featintr_devsrfseam_scale, nullptr, seam_x(dev), "devsrf: seam"};
  o->springs = true;
}

void open_devsrf_section(ValueSliders &, Opened *o) {
  const int dev = developed_by_lines();
  ASSERT_GT(dev, 0) << qtest::error_box_text();
  ASSERT_TRUE(ValueSliders::editor_for(11, dev));
  *o = {XtNameToWidget(Detaileditor_dialog, "*DevsDetEdseamscl"), Devsrf_seamvct_text[0],
        seam_x(dev), "devsrf: seam"};
  o->springs = true;
}

// The angle the transient response tr holds: the last number of its
// expression.
float response_angle() {
  for (int r = 0; Variables && r < Var_avail_cnt; r++) {
    if (strcmp(Variables[r].name, "tr") != 0) continue;
    int count = 0, *on = nullptr;
    char *expr = nullptr;
    if (varinfo_computed(r, &count, &on, &expr, 0) < 0) return NAN;
    free(on);
    const std::string e = expr ? expr : "";
    free(expr);
    const size_t comma = e.rfind(',');
    return comma == std::string::npos ? NAN : strtof(e.c_str() + comma + 1, nullptr);
  }
  return NAN;
}

// The response of the plate's complex scalar at 30 degrees, picked with
// the pointer in the Variables Editor's list.
void open_phase(ValueSliders &, Opened *o) {
  lines({"part: select_all", "variables: evaluate tr = CmplxTransResp(plist, cs, 30)"});
  ASSERT_EQ(detedit_manage(2, 0), 1);
  ASSERT_TRUE(qtest::events_and_timers_handled());
  const std::vector<std::string> rows = qtest::xm_list_items(Var_avail_list);
  int row = 0;
  for (size_t k = 0; k < rows.size(); k++)
    if (rows[k].compare(0, 3, "tr ") == 0) row = (int)k + 1;
  ASSERT_GT(row, 0) << testing::PrintToString(rows);
  ASSERT_TRUE(qtest::click_list_row(Var_avail_list, row));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return XtIsManaged(Var_transrespinfo_form) == True; }));
  *o = {Var_transrespphase_scale, Var_transresp_phase, response_angle,
        "variables: modify_parameter tr"};
}

// The series of four steps, shown as steps from its first: the slider
// picks the current step, the field "Cur" shows it.
void open_soltime(ValueSliders &, Opened *o) {
  ASSERT_EQ(get_time_steps(0), 1);
  ASSERT_EQ(Time_tot_steps, 4);
  lines({"solution_time: show_as step", "solution_time: current_step 0",
         "solution_time: update_to_current"});
  ASSERT_EQ(main_feature_manage(14, 1), 1);
  ASSERT_TRUE(qtest::events_and_timers_handled());
  // The range the series' steps span, "Reset Time Range" clicked.
  Widget panel = Featintr_soltim_scale;
  while (panel && strcmp(XtName(panel), "QIntrSolTimForm") != 0) panel = XtParent(panel);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(qtest::click_widget(XtNameToWidget(panel, "*QIntrSolTimResetButton")));
  ASSERT_TRUE(qtest::events_and_timers_handled());
  *o = {Featintr_soltim_scale, Featintr_soltimcur_text, [] { return Soltime_curstep; },
        "solution_time: current_step"};
}

// The picture the graphics window shows once drawn whole, summed with
// weights by place, so that a turn of the view changes it.
float view_turn() {
  display_all();
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, 0, 0);
  const std::vector<unsigned char> rgb = qtest::graphics_window_pixels(x1 - x0 + 1, y1 - y0 + 1);
  double sum = 0;
  for (size_t k = 0; k < rgb.size(); k++) sum += (double)(k % 997 + 1) * rgb[k];
  return (float)sum;
}

// The Transformation Editor opened by the rotate icon's action: its slider
// turns the view by the thumb's offset from the middle, with no field.
void open_transf(ValueSliders &, Opened *o) {
  // The model drawn in the graphics window, its one viewport selected as
  // in a new run.
  int count = 1, selected[MAX_VIEWPORTS] = {0};
  current_selected_viewports(&count, selected, 1);
  Viewport_current = 0;
  ValueSliders::build_part_objects();
  display_all();
  ASSERT_TRUE(qtest::click_widget(Qedit_transfbut_tbl[0].button));
  ASSERT_TRUE(qtest::click_widget(Qedit_transfbut_tbl[6].button));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Transformation_dialog); }));
  ASSERT_EQ(Vewglb, 0);
  *o = {Transf_scale, nullptr, view_turn, "view_transf: rotate"};
  o->springs = true;
}

// The model this walk reads in process makes its zones without the part
// builder, which gives a zone its I, J, K ranges: an IJK clip of such a zone
// is refused ("Specified IJK range not within parent part's range").  A
// client that reads and builds the zones makes the same clip from the same
// lines.
const char *const No_ranges =
    "not walked yet: the zones of the model read in process hold no I, J, K ranges";
const Slider_row Slider_rows[] = {
    {"PartsIntrIsoScale", "/vtk/mixed.vtk", "", open_iso_panel, nullptr},
    {"IsoDetEdCrIntScale", "/vtk/mixed.vtk", "", open_iso_section, nullptr},
    {"PartQeditTranspScale", "/vtk/mixed.vtk", "", open_transparency, nullptr},
    {"PartIntrClipXYZIntScale", "/vtk/mixed.vtk", "", open_clip_xyz_panel, nullptr},
    {"PartIntrClipIJKIntScale", "/plot3d/zones3_c.xyz", "/plot3d/zones3_c.q", nullptr, No_ranges},
    {"ClpDetEdXYZIntScale", "/vtk/mixed.vtk", "", open_clip_xyz_section, nullptr},
    {"ClpDetEdIJKIntScale", "/plot3d/zones3_c.xyz", "/plot3d/zones3_c.q", nullptr, No_ranges},
    {"PartIntrDevsseamscl", "/vtk/mixed.vtk", "", open_devsrf_panel, nullptr},
    {"DevsDetEdseamscl", "/vtk/mixed.vtk", "", open_devsrf_section, nullptr},
    {"QIntrSolTimScale", "/vtk/moving/moving_0000.vtk", "", open_soltime, nullptr},
    {"VarTransRespPhaseScale", "/vtk/complex_plate.vtk", "", open_phase, nullptr},
    {"TransfScale", "/vtk/mixed.vtk", "", open_transf, nullptr},
};
const size_t Slider_row_count = sizeof Slider_rows / sizeof Slider_rows[0];

INSTANTIATE_TEST_SUITE_P(, ValueSliders, testing::Range<size_t>(0, Slider_row_count),
                         [](const testing::TestParamInfo<size_t> &info) {
                           return std::string(Slider_rows[info.param].name);
                         });

}  // namespace
