// The quick-edit part panel and the Displace panel in the real main window:
// changes of the defaults with their note and recorded block, the feature
// angle prompt, the global-versus-part note, the transparency slider, the
// refusals, the icons following the first selected part, and the Displace
// panel's variable checks and filling.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/ui/edit_menu.h"
#include "app/ui/feature_icons.h"
#include "app/ui/main_window.h"
#include "app/ui/part_list.h"
#include "app/ui/qedit_icons.h"
#include "client/cases.h"
#include "data/data_dlog.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "interact/movmnt.h"
#include "kept_value.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "parts/qedit_part.h"
#include "parts/read.h"
#include "parts/ui/displace.h"
#include "parts/ui/qedit_part.h"
#include "pointer_acts.h"
#include "record_capture.h"
#include "render/disobj.h"
#include "screenshot.h"
#include "test_part_list.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "ui/widget_helpers.h"
#include "variables/variables.h"
#include "xm_lists.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

// Rows of Qedit_part_tbl.
enum { VISIBLE = 1, OPACITY = 4, HLINE = 8, NODLBL = 11, NODREP = 13 };

// The ten default records that a change of all defaults reaches.
const int Ten_types[10] = {PART_MODEL,   PART_CLIP,  PART_CONTOUR, PART_DISCRETE,
                           PART_ISOSURFACE, PART_TRACE, PART_PROFILE, PART_ARROW,
                           PART_ELEVATED, PART_DEVELOPED};

float default_slot(int type, int slot) {
  float a[PART_ATTR_SLOTS];
  part_attributes(-1, type, a, nullptr, nullptr, nullptr, 0);
  return a[slot];
}

float *attrs(int number) { return part_by_number(number)->attributes; }

void select_rows(const std::vector<int> &positions) {
  XmListDeselectAllItems(Main_part_list);
  if (!positions.empty())
    XtarvListSelectMultPos(Main_part_list, (int)positions.size(), positions.data());
  mainprt_list_select(1);
}

// Chooses a menu entry as a click does.
void choose(Menu_item_rec &row) { qtest::xt_toggle(row.widget, True); }

void press_icon(int row) { qtest::xt_activate(Qedit_part_tbl[row].button); }

bool shown(Widget w) { return w && XtIsManaged(w); }

// Whether every push-button icon of the part column shows its picture: a
// button still waiting to be drawn again shows its background alone.
bool every_button_drawn(Widget except = nullptr) {
  for (const Qedit_icon_rec &r : Qedit_part_tbl) {
    if (r.kind != 1 || r.button == except || !shown(r.button) || !XtIsRealized(r.button))
      continue;
    Display *dpy = XtDisplay(r.button);
    XSync(dpy, False);
    Dimension w = 0, h = 0;
    XtVaGetValues(r.button, XmNwidth, &w, XmNheight, &h, nullptr);
    XImage *img = XGetImage(dpy, XtWindow(r.button), 0, 0, w, h, AllPlanes, ZPixmap);
    if (!img) return false;
    std::set<unsigned long> colours;
    for (int y = 0; y < (int)h; y++)
      for (int x = 0; x < (int)w; x++) colours.insert(XGetPixel(img, x, y));
    XDestroyImage(img);
    if (colours.size() < 4) return false;  // background and shadows only
  }
  return true;
}

void press_in(Widget dialog, const char *name) {
  qtest::xt_activate(XtNameToWidget(dialog, name));
}

// The button of the plain prompt named name.
Widget prompt_button(const char *name) {
  Widget form = XtNameToWidget(Main_prompt_dialog, "olpf.olpfo");
  WidgetList kids = nullptr;
  Cardinal n = 0;
  if (form) XtVaGetValues(form, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++)
    if (strcmp(XtName(kids[i]), name) == 0) return kids[i];
  return nullptr;
}

// Answers the feature angle prompt once it is up: typed text, then name.
void answer_prompt(const char *typed, const char *name) {
  qtest::inproc_when([] { return shown(Main_prompt_dialog); }, [=] {
    if (typed) XmTextSetString(Text_entry_widget, const_cast<char *>(typed));
    qtest::xt_activate(prompt_button(name));
  });
}

Variable_rec Test_vars[2];

// A scalar (id 1) and a node vector (id 2), both active.
void two_variables() {
  memset(Test_vars, 0, sizeof Test_vars);
  snprintf(Test_vars[0].name, VAR_NAME_LEN, "pressure");
  Test_vars[0].type = 0;
  Test_vars[0].id = 1;
  Test_vars[0].uniq_id = 11;
  snprintf(Test_vars[1].name, VAR_NAME_LEN, "displacement");
  Test_vars[1].type = 1;
  Test_vars[1].id = 2;
  Test_vars[1].uniq_id = 12;
  for (Variable_rec &v : Test_vars) {
    v.active = 1;
    for (int &s : v.server_id) s = v.id;
  }
  Variables = Test_vars;
  Var_avail_cnt = 2;
}

class QeditPart : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    // The note on editing defaults and the defaults themselves as a new run
    // has them, whatever an earlier test of the process did.
    Default_partedit_notify = 1;
    reset_part_attribute_state();
    qtest::fill_parts_and_list({{1, 0, 0, "left", -1, {}, false}, {2, 0, 0, "right", -1, {}, false}});
    mainprt_list_refresh();
    select_rows({});
    Case_num = 0;
    qedit_switch_iconpanel_windep(1, 0);
  }
  void TearDown() override {
    qtest::xt_take_error();
    for (Widget d : {Qedit_partdefnote_dialog, Qedit_partgvsp_dialog, Qedit_parttransp_dialog,
                     Qedit_partnoderep_dialog})
      if (shown(d)) XtUnmanageChild(d);
    Variables = nullptr;
    Var_avail_cnt = 0;
    select_rows({});
    qtest::clear_parts_and_list();
    mainprt_list_refresh();
    reset_part_attribute_state();  // the defaults a test changed are not left to later tests
  }
  qtest::Kept<int> notify_{Default_partedit_notify};
};

TEST_F(QeditPart, LineWidthWithNothingSelectedChangesEveryDefaultAndNotesItOnce) {
  const float tensor = default_slot(PART_TENSOR, SLOT_LINE_WIDTH);
  std::string lines = qtest::recorded_lines([] { choose(Qedit_partlinew_menu[1]); });
  EXPECT_EQ(lines,
            "part: select_all_default\npart: modify_begin\npart: line_width 2\npart: modify_end\n");
  for (int t : Ten_types) EXPECT_EQ(default_slot(t, SLOT_LINE_WIDTH), 2.0f) << "type " << t;
  EXPECT_EQ(default_slot(PART_TENSOR, SLOT_LINE_WIDTH), tensor);
  EXPECT_EQ(attrs(1)[SLOT_LINE_WIDTH], 1.0f) << "parts keep theirs";

  ASSERT_TRUE(shown(Qedit_partdefnote_dialog));
  press_in(Qedit_partdefnote_dialog, "PartDefEdNotifyOkayAnd");
  EXPECT_FALSE(shown(Qedit_partdefnote_dialog));
  choose(Qedit_partlinew_menu[2]);
  EXPECT_EQ(default_slot(PART_MODEL, SLOT_LINE_WIDTH), 3.0f);
  EXPECT_FALSE(shown(Qedit_partdefnote_dialog)) << "switched off until the program ends";
}

TEST_F(QeditPart, CancelledFeatureAngleLeavesRepresentationAndMenu) {
  attrs(1)[SLOT_ELT_REP] = ELT_REP_BORDER;
  select_rows({1});
  ASSERT_TRUE(XmToggleButtonGetState(Qedit_partrep_menu[1].widget));  // "Border"
  answer_prompt(nullptr, "Cancel");
  choose(Qedit_partrep_menu[2]);
  EXPECT_EQ(attrs(1)[SLOT_ELT_REP], (float)ELT_REP_BORDER);
  EXPECT_TRUE(XmToggleButtonGetState(Qedit_partrep_menu[1].widget));
  EXPECT_FALSE(XmToggleButtonGetState(Qedit_partrep_menu[2].widget));
}

TEST_F(QeditPart, HiddenLineNoteEachTimeUntilSwitchedOff) {
  Hlinet = 0;
  attrs(1)[SLOT_HIDDEN_LINE] = 0;
  select_rows({1});
  for (int round = 0; round < 2; round++) {
    press_icon(HLINE);  // on: the note
    EXPECT_EQ(attrs(1)[SLOT_HIDDEN_LINE], 1.0f);
    ASSERT_TRUE(shown(Qedit_partgvsp_dialog)) << "round " << round;
    press_in(Qedit_partgvsp_dialog, round ? "PartQeditGvsPOkayAnd" : "PartQeditGvsPOkay");
    EXPECT_FALSE(shown(Qedit_partgvsp_dialog));
    press_icon(HLINE);  // off: no note
    EXPECT_EQ(attrs(1)[SLOT_HIDDEN_LINE], 0.0f);
    EXPECT_FALSE(shown(Qedit_partgvsp_dialog));
  }
  press_icon(HLINE);
  EXPECT_FALSE(shown(Qedit_partgvsp_dialog)) << "not again after Okay and Do Not Notify Again.";
}

// The transparency slider with the real pointer.  With a part selected a
// press held in its trough moves the thumb and the part once, recorded
// once, and the field shows what the part holds; so does a drag of the
// thumb.  With nothing selected a press in the trough and a drag are
// refused with their message and the thumb shows the field's value again,
// nothing changed or recorded; the slider then moves the next part selected.
TEST_F(QeditPart, TransparencySliderMovesTheSelectedPartOrSaysWhyNot) {
  ASSERT_TRUE(qtest::click_widget(Qedit_part_tbl[OPACITY].button));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Qedit_parttransp_dialog); }));
  ASSERT_TRUE(qtest::events_and_timers_handled());
  Widget scale = XtNameToWidget(Qedit_parttransp_dialog, "*PartQeditTranspScale");
  Widget text = XtNameToWidget(Qedit_parttransp_dialog, "*PartQeditTranspText");
  auto thumb_matches_field = [&] {
    return qtest::slider_value(scale) == (int)(atof(qtest::field_text(text).c_str()) * 100 + 0.5);
  };
  int end = 0;
  select_rows({2});
  qedit_parttransp_init(-1, 0);
  ASSERT_EQ(qtest::field_text(text), "1.00");
  ASSERT_EQ(qtest::slider_value(scale), 100);
  auto field_shows_part = [&] {
    char b[16];
    snprintf(b, sizeof b, "%4.2f", attrs(2)[SLOT_OPAQUENESS]);
    return qtest::field_text(text) == b;
  };
  const std::string held =
      qtest::recorded_lines([&] { EXPECT_TRUE(qtest::slider_trough_hold(scale, &end)); });
  EXPECT_NE(end, 100);
  EXPECT_FLOAT_EQ(attrs(2)[SLOT_OPAQUENESS], end / 100.0f);
  EXPECT_TRUE(field_shows_part()) << qtest::field_text(text);
  EXPECT_TRUE(thumb_matches_field());
  EXPECT_NE(held.find("part: modify_begin\npart: opaqueness "), std::string::npos) << held;
  EXPECT_EQ(held.find("modify_begin"), held.rfind("modify_begin")) << held;
  EXPECT_EQ(attrs(1)[SLOT_OPAQUENESS], 1.0f);

  const std::string dragged =
      qtest::recorded_lines([&] { EXPECT_TRUE(qtest::slider_drag(scale, 0.5)); });
  EXPECT_NEAR(attrs(2)[SLOT_OPAQUENESS], 0.5f, 0.06f);
  EXPECT_TRUE(field_shows_part()) << qtest::field_text(text);
  EXPECT_TRUE(thumb_matches_field());
  EXPECT_EQ(dragged.find("modify_begin"), dragged.rfind("modify_begin")) << dragged;
  EXPECT_NE(dragged.find("part: opaqueness "), std::string::npos) << dragged;

  // Nothing selected.
  select_rows({});
  const float moved = attrs(2)[SLOT_OPAQUENESS];
  const float before = default_slot(PART_MODEL, SLOT_OPAQUENESS);
  // Refused, the thumb never gets to the pointer: held for a while only.
  std::string refused = qtest::recorded_lines([&] { qtest::slider_trough_hold(scale, &end, 1000); });
  EXPECT_NE(qtest::xt_take_error().find(
                "Must have a part selected. Can't change part defaults with the slider."),
            std::string::npos);
  EXPECT_EQ(refused, "");
  EXPECT_TRUE(qtest::inproc_wait_for(thumb_matches_field))
      << qtest::slider_value(scale) << " " << qtest::field_text(text);
  // The message box took the release: the thumb still stays, through many
  // turns of the trough's repeat.
  int repeat = 0;
  XtVaGetValues(scale, XmNrepeatDelay, &repeat, nullptr);
  EXPECT_FALSE(qtest::inproc_wait_for([&] { return !thumb_matches_field(); },
                                      20 * (repeat > 0 ? repeat : 50)))
      << "the thumb steps on: " << qtest::slider_value(scale);
  // A drag of the thumb is refused alike; the box takes the rest of the
  // drag and its release, and the thumb goes back to the field.
  refused = qtest::recorded_lines([&] { qtest::slider_drag(scale, 0.2); });
  EXPECT_NE(qtest::xt_take_error().find("Must have a part selected."), std::string::npos);
  EXPECT_EQ(refused, "");
  EXPECT_TRUE(qtest::inproc_wait_for(thumb_matches_field))
      << qtest::slider_value(scale) << " " << qtest::field_text(text);
  EXPECT_EQ(default_slot(PART_MODEL, SLOT_OPAQUENESS), before);
  EXPECT_EQ(attrs(1)[SLOT_OPAQUENESS], 1.0f);
  EXPECT_FLOAT_EQ(attrs(2)[SLOT_OPAQUENESS], moved);

  // Each refused press ended with its release, though the box took it: the
  // next drag, with a part selected, moves that part.
  select_rows({1});
  qedit_parttransp_init(-1, 0);
  const std::string again =
      qtest::recorded_lines([&] { EXPECT_TRUE(qtest::slider_drag(scale, 0.3)); });
  EXPECT_NEAR(attrs(1)[SLOT_OPAQUENESS], 0.3f, 0.06f) << again;
  EXPECT_TRUE(thumb_matches_field());
  EXPECT_NE(again.find("part: opaqueness "), std::string::npos) << again;
}

TEST_F(QeditPart, RefusalsChangeNothing) {
  struct Case {
    const char *name;
    std::function<void()> setup, act;
    const char *message;
  } cases[] = {
      {"node variable, mixed size-by",
       [] {
         attrs(1)[SLOT_NODE_SIZE_BY] = 1;
         attrs(2)[SLOT_NODE_SIZE_BY] = 2;
         select_rows({1, 2});
       },
       [] { qeditgenpart_attr_apply(SLOT_NODE_VARIABLE, 1.0f, 0.0f, 0); },
       "Can't change variable for parts with different node Size By types."},
      {"node labels missing",
       [] {
         Node_labels[0] = 0;
         select_rows({1});
       },
       [] { press_icon(NODLBL); }, "Node labels not available for parts in this case."},
      {"size by scalar, none active",
       [] {
         Test_vars[0].active = 0;
         select_rows({1});
       },
       [] { qeditgenpart_attr_apply(SLOT_NODE_SIZE_BY, 1.0f, 0.0f, 0); },
       "No scalar variables currently activated."},
      {"node variable from the popup, mixed size-by",
       [] {
         attrs(1)[SLOT_NODE_SIZE_BY] = 1;
         attrs(2)[SLOT_NODE_SIZE_BY] = 2;
         select_rows({1, 2});
         press_icon(NODREP);
       },
       [] {
         const Dyn_option_menu_rec &m = Qedit_partnoderep_var_dynoption;
         ASSERT_GE(m.count, 1);
         qtest::xt_activate(m.rows[0].widget);
       },
       "Can't change variable for parts with different node Size By types."},
      {"size by Scalar from the popup, none active",
       [] {
         Test_vars[0].active = 0;
         select_rows({1});
         press_icon(NODREP);
       },
       [] { qtest::xt_activate(Qedit_partnoderep_sizeby_menu[1].widget); },
       "No scalar variables currently activated."},
  };
  for (const Case &c : cases) {
    two_variables();
    for (int n : {1, 2}) {
      // Nodes drawn as crosses: a dot has no size nor variable to choose.
      attrs(n)[SLOT_NODE_TYPE] = 1;
      attrs(n)[SLOT_NODE_SIZE_BY] = 0;
      attrs(n)[SLOT_NODE_VARIABLE] = -1;
      attrs(n)[SLOT_LABEL_NODE] = 0;
    }
    c.setup();
    float before[2][PART_ATTR_SLOTS];
    for (int n : {1, 2}) memcpy(before[n - 1], attrs(n), sizeof before[0]);
    c.act();
    const std::string error = qtest::xt_take_error();
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    for (int n : {1, 2})
      EXPECT_EQ(memcmp(before[n - 1], attrs(n), sizeof before[0]), 0) << c.name << ", part " << n;
    if (shown(Qedit_partnoderep_dialog)) XtUnmanageChild(Qedit_partnoderep_dialog);
  }
}

TEST_F(QeditPart, IconsFollowTheFirstSelectedPart) {
  // The pointer off the window: an icon under it would show highlighted.
  ASSERT_TRUE(qtest::xdotool({"mousemove", "--sync", "0", "0"}));
  ASSERT_TRUE(qtest::inproc_events_handled());
  float *a = attrs(1);
  a[SLOT_ELT_REP] = ELT_REP_BOUNDING_BOX;
  a[SLOT_LINE_WIDTH] = 7;
  a[SLOT_VISIBLE] = 0;
  const int mirrors[8] = {17, 16, 15, 18, 20, 19, 21, 3};  // menu order
  for (int k = 0; k < 8; k++) a[mirrors[k]] = (float)(k % 2);
  select_rows({1, 2});
  EXPECT_TRUE(XmToggleButtonGetState(Qedit_partrep_menu[3].widget));  // "Bounding Box"
  for (int k = 0; k < 6; k++)
    EXPECT_EQ(XmToggleButtonGetState(Qedit_partrep_menu[k].widget), k == 3)
        << Qedit_partrep_menu[k].label;
  for (Menu_item_rec &r : Qedit_partlinew_menu)
    EXPECT_FALSE(XmToggleButtonGetState(r.widget)) << r.label;
  for (int k = 0; k < 8; k++)
    EXPECT_EQ(XmToggleButtonGetState(Qedit_partsymm_menu[k].widget), k % 2 == 1)
        << Qedit_partsymm_menu[k].label;
  EXPECT_EQ(Qedit_part_tbl[VISIBLE].state, 0);

  // The part column as shown once every icon has drawn its picture.  A box
  // an earlier test showed near the pointer may have covered part of the
  // column: its exposures are handled first, so that the icons it covered
  // are drawn whole again.
  Widget column = Qedit_icon_rowcol[0];
  ASSERT_TRUE(qtest::inproc_events_handled());
  ASSERT_TRUE(qtest::inproc_wait_for([] { return every_button_drawn(); })) << "blank icons";
  XWindowAttributes attr;
  ASSERT_TRUE(XGetWindowAttributes(XtDisplay(column), XtWindow(column), &attr));
  XImage *img = XGetImage(XtDisplay(column), XtWindow(column), 0, 0, attr.width, attr.height,
                          AllPlanes, ZPixmap);
  ASSERT_NE(img, nullptr);
  // Flipping an icon redraws that icon alone: the others stay drawn
  // without waiting for the column to be exposed again.
  press_icon(VISIBLE);
  EXPECT_TRUE(every_button_drawn(Qedit_part_tbl[VISIBLE].button));
  press_icon(VISIBLE);
  ASSERT_TRUE(qtest::inproc_wait_for([] { return every_button_drawn(); })) << "blank icons";
  qtest::TempDir dir("qpartcol");
  const std::string ppm = dir.file("column.ppm");
  ASSERT_TRUE(qtest::write_ppm(img, ppm));
  XDestroyImage(img);
  const long diff = qtest::compare_with_baseline(ppm, "qedit_part_column.png", 5);
  EXPECT_GE(diff, 0) << "compare " << ppm << " with " << qtest::baseline_path("qedit_part_column.png");
  EXPECT_LT(diff, attr.width * attr.height / 200)
      << "compare " << ppm << " with " << qtest::baseline_path("qedit_part_column.png");
}

// The node representation popup: filled from the first selected part, each
// field applying its own slot, Size By taking the first variable of its kind.
namespace node_popup {

Widget part(const char *name) { return XtNameToWidget(Qedit_partnoderep_dialog, name); }
// The text field named name (inside its labelled row of the same name).
Widget field(const char *name) {
  Widget w = part(("*" + std::string(name)).c_str());
  if (w && !XmIsTextField(w)) w = XtNameToWidget(w, name);
  return w;
}
// The entry an option menu shows.
Widget shown_entry(Widget optmenu) {
  Widget w = nullptr;
  XtVaGetValues(optmenu, XmNmenuHistory, &w, nullptr);
  return w;
}
// Picks an option menu entry as a click does.
void pick(Widget optmenu, Widget entry) {
  XtVaSetValues(optmenu, XmNmenuHistory, entry, nullptr);
  qtest::xt_activate(entry);
}
void type_in(Widget w, const char *text) {
  qtest::xt_enter_text(w, text);
}
Widget type_menu() { return part("PartQeditNodeRepTypOptionMenu"); }
Widget sizeby_menu() { return part("PartQeditNodeRepSizByOptionMenu"); }
Dyn_option_menu_rec &variable_menu() { return Qedit_partnoderep_var_dynoption; }
std::string variable_shown() {
  Widget w = shown_entry(variable_menu().optmenu);
  for (int k = 0; k < variable_menu().count; k++)
    if (variable_menu().rows[k].widget == w) return variable_menu().rows[k].label;
  return "?";
}

}  // namespace node_popup

TEST_F(QeditPart, NodePopupShowsAndAppliesTheFirstSelectedPart) {
  using namespace node_popup;
  two_variables();
  float *a = attrs(2);
  a[SLOT_VIS_NODE] = 1;
  a[SLOT_NODE_TYPE] = 2;  // "Sphere"
  a[SLOT_NODE_SCALE] = 0.5f;
  a[SLOT_NODE_DETAIL] = 3;
  a[SLOT_NODE_SIZE_BY] = 2;  // "Vector Mag"
  a[SLOT_NODE_VARIABLE] = 2;  // the vector
  select_rows({2});
  press_icon(NODREP);
  ASSERT_TRUE(shown(Qedit_partnoderep_dialog));
  ASSERT_NE(type_menu(), nullptr);
  ASSERT_NE(sizeby_menu(), nullptr);
  ASSERT_NE(field("PartQeditNodeRepScaleText"), nullptr);
  ASSERT_NE(field("PartQeditNodeRepDetLvlLabel"), nullptr);
  EXPECT_TRUE(XmToggleButtonGetState(part("*PartQeditNodeVis")));
  EXPECT_EQ(shown_entry(type_menu()), Qedit_partnodereptype_menu[2].widget);
  EXPECT_EQ(qtest::xt_field_text(field("PartQeditNodeRepScaleText")), "5.0000e-01");
  EXPECT_EQ(qtest::xt_field_text(field("PartQeditNodeRepDetLvlLabel")), "3");
  EXPECT_EQ(shown_entry(sizeby_menu()), Qedit_partnoderep_sizeby_menu[2].widget);
  EXPECT_EQ(variable_shown(), "displacement");

  // Each control applies its slot to the selected part only, recorded.
  std::string lines = qtest::recorded_lines([] {
    type_in(field("PartQeditNodeRepScaleText"), "2.5");
  });
  EXPECT_NE(lines.find("part: modify_begin\n"), std::string::npos) << lines;
  EXPECT_EQ(a[SLOT_NODE_SCALE], 2.5f);
  type_in(field("PartQeditNodeRepDetLvlLabel"), "7");
  EXPECT_EQ(a[SLOT_NODE_DETAIL], 7.0f);
  qtest::xt_toggle(part("*PartQeditNodeVis"), False);
  EXPECT_EQ(a[SLOT_VIS_NODE], 0.0f);
  pick(type_menu(), Qedit_partnodereptype_menu[1].widget);  // "Cross"
  EXPECT_EQ(a[SLOT_NODE_TYPE], 1.0f);
  EXPECT_EQ(attrs(1)[SLOT_NODE_TYPE], default_slot(PART_MODEL, SLOT_NODE_TYPE));

  // "Scalar" takes the first active scalar and the Variable menu lists scalars.
  pick(sizeby_menu(), Qedit_partnoderep_sizeby_menu[1].widget);
  EXPECT_EQ(a[SLOT_NODE_SIZE_BY], 1.0f);
  EXPECT_EQ(a[SLOT_NODE_VARIABLE], 1.0f);
  EXPECT_EQ(variable_shown(), "pressure");
  // The Variable menu's last entry, "None", sets no variable.
  ASSERT_EQ(variable_menu().count >= 2, true);
  pick(variable_menu().optmenu, variable_menu().rows[1].widget);
  EXPECT_EQ(std::string(variable_menu().rows[1].label), "None");
  EXPECT_EQ(a[SLOT_NODE_VARIABLE], -1.0f);
  pick(variable_menu().optmenu, variable_menu().rows[0].widget);
  EXPECT_EQ(a[SLOT_NODE_VARIABLE], 1.0f);
  EXPECT_EQ(qtest::xt_take_error(), "");
}

// Every text field of every popup, typed into with the keyboard and ended
// with Return: the part takes the value and the popup stays up for the next
// one (Return is no press of its Close).  A field added to a popup without a
// row here fails the walk.
TEST_F(QeditPart, ReturnInAPopupFieldAppliesAndKeepsThePopupUp) {
  struct Field {
    const char *name;
    int slot;
    const char *typed;
    float expected;
  };
  const struct Popup {
    int icon;
    Widget *dialog;
    std::vector<Field> fields;
  } popups[] = {
      {OPACITY, &Qedit_parttransp_dialog, {{"PartQeditTranspText", SLOT_OPAQUENESS, "0.45", 0.45f}}},
      {NODREP,
       &Qedit_partnoderep_dialog,
       {{"PartQeditNodeRepScaleText", SLOT_NODE_SCALE, "2.5", 2.5f},
        {"PartQeditNodeRepDetLvlLabel", SLOT_NODE_DETAIL, "7", 7.0f}}},
  };
  ASSERT_TRUE(qtest::click_list_row(Main_part_list, 2));
  ASSERT_TRUE(qtest::events_and_timers_handled());
  for (const Popup &p : popups) {
    ASSERT_TRUE(qtest::click_widget(Qedit_part_tbl[p.icon].button));
    ASSERT_TRUE(qtest::inproc_wait_for([&] { return qtest::shell_viewable(*p.dialog); }));
    ASSERT_TRUE(qtest::events_and_timers_handled());
    if (p.icon == NODREP) {  // every node field is open to a sphere
      ASSERT_TRUE(qtest::choose_option(node_popup::type_menu(), "Sphere"));
      ASSERT_TRUE(qtest::events_and_timers_handled());
    }
    std::vector<Widget> fields;
    std::function<void(Widget)> walk = [&](Widget w) {
      if (XmIsTextField(w)) fields.push_back(w);
      if (!XtIsComposite(w)) return;
      WidgetList kids = nullptr;
      Cardinal n = 0;
      XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
      for (Cardinal i = 0; i < n; i++) walk(kids[i]);
    };
    walk(*p.dialog);
    EXPECT_EQ(fields.size(), p.fields.size()) << XtName(*p.dialog) << ": a field without a row";
    for (Widget w : fields) {
      const Field *row = nullptr;
      for (const Field &f : p.fields)
        if (strcmp(XtName(w), f.name) == 0) row = &f;
      if (!row) {
        ADD_FAILURE() << XtName(*p.dialog) << ": field " << XtName(w) << " has no row";
        continue;
      }
      ASSERT_TRUE(XtIsSensitive(w)) << row->name;
      const float other = attrs(1)[row->slot];
      ASSERT_TRUE(qtest::type_into(w, row->typed, true)) << row->name;
      ASSERT_TRUE(qtest::events_and_timers_handled());
      EXPECT_FLOAT_EQ(attrs(2)[row->slot], row->expected) << row->name;
      EXPECT_EQ(attrs(1)[row->slot], other) << row->name << ": the part not selected";
      EXPECT_TRUE(qtest::shell_viewable(*p.dialog))
          << XtName(*p.dialog) << " went away on Return in " << row->name;
      if (!qtest::shell_viewable(*p.dialog)) break;
    }
    EXPECT_EQ(qtest::xt_take_error(), "");
  }
}

// The node popup greys what the chosen type has not: a dot has no scale, no
// detail, no size and no size variable; a cross no detail.  Each label goes
// grey with its control, as the detail editor's node group does.
TEST_F(QeditPart, NodePopupGreysWhatTheTypeHasNot) {
  ASSERT_TRUE(qtest::click_list_row(Main_part_list, 2));
  ASSERT_TRUE(qtest::click_widget(Qedit_part_tbl[NODREP].button));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Qedit_partnoderep_dialog); }));
  ASSERT_TRUE(qtest::events_and_timers_handled());
  using node_popup::part;
  // The label beside a control: a sibling label before it in its row.
  auto label_of = [](Widget control) { return XtNameToWidget(XtParent(control), "Label"); };
  // An option menu takes the pointer when it and its button do.
  auto menu_open = [](Widget m) {
    return XtIsSensitive(m) && XtIsSensitive(XmOptionButtonGadget(m));
  };
  const struct {
    const char *type;
    bool scale, detail, size_by;
  } rows[] = {{"Dot", false, false, false}, {"Cross", true, false, true}, {"Sphere", true, true, true}};
  for (const auto &r : rows) {
    ASSERT_TRUE(qtest::choose_option(node_popup::type_menu(), r.type));
    ASSERT_TRUE(qtest::events_and_timers_handled());
    Widget scale = node_popup::field("PartQeditNodeRepScaleText");
    Widget detail = node_popup::field("PartQeditNodeRepDetLvlLabel");
    ASSERT_NE(label_of(scale), nullptr);
    EXPECT_EQ((bool)XtIsSensitive(scale), r.scale) << r.type;
    EXPECT_EQ((bool)XtIsSensitive(label_of(scale)), r.scale) << r.type << ": the Scale label";
    EXPECT_EQ((bool)XtIsSensitive(detail), r.detail) << r.type;
    EXPECT_EQ((bool)XtIsSensitive(label_of(detail)), r.detail) << r.type << ": the Detail label";
    EXPECT_EQ(menu_open(node_popup::sizeby_menu()), r.size_by) << r.type << ": Size By";
    if (!r.size_by) {
      EXPECT_FALSE(menu_open(Qedit_partnoderep_var_dynoption.optmenu)) << r.type << ": Variable";
    }
  }
  EXPECT_EQ(qtest::xt_take_error(), "");
}

// Edit > Part > Group... with the pointer, the name typed into its prompt:
// the new group is the selected row of the main list, so the next change
// acts on it (and the record selects it as the screen shows); Ungroup then
// leaves its members selected.
std::vector<int> main_rows_selected() {
  int *positions = nullptr, n = 0;
  std::vector<int> rows;
  if (XmListGetSelectedPos(Main_part_list, &positions, &n)) rows.assign(positions, positions + n);
  XtFree(reinterpret_cast<char *>(positions));
  return rows;
}

TEST_F(QeditPart, AGroupMadeOrUndoneFromTheEditMenuLeavesItsPartsSelected) {
  Default_partedit_notify = 0;
  ASSERT_TRUE(qtest::click_widget(Qedit_part_tbl[15].button));  // "Select All..."
  ASSERT_TRUE(qtest::events_and_timers_handled());
  ASSERT_EQ(main_rows_selected(), (std::vector<int>{1, 2}));
  // The Edit cascade of the menu bar: the one that posts the Edit pane.
  Widget pane = XtParent(Edit_menu[0].widget);
  WidgetList from = nullptr;
  int n = 0;
  XtVaGetValues(pane, XmNpostFromList, &from, XmNpostFromCount, &n, nullptr);
  ASSERT_GE(n, 1);
  ASSERT_TRUE(qtest::click_widget(from[0]));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Edit_menu[0].widget); }));
  ASSERT_TRUE(qtest::click_widget(Edit_menu[0].widget));  // "Part"
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Edit_menu[9].widget); }));
  qtest::inproc_when([] { return Main_prompt_dialog && qtest::shell_viewable(Main_prompt_dialog); },
                     [] {
                       qtest::click_widget(Text_entry_widget);
                       qtest::xdotool({"type", "both"});
                       qtest::xdotool({"key", "Return"});
                     });
  const std::string lines = qtest::recorded_lines([] { qtest::click_widget(Edit_menu[9].widget); });
  ASSERT_TRUE(qtest::events_and_timers_handled());
  EXPECT_EQ(qtest::xt_take_error(), "");
  ASSERT_TRUE(part_by_number(3) && is_part_a_group(3) == 1) << lines;
  const std::vector<int> rows = main_rows_selected();
  ASSERT_EQ(rows.size(), 1u) << "the main list shows no part selected after the group";
  EXPECT_EQ(std::string(part_by_number(3)->name).find("both") != std::string::npos, true);
  // The group is the only row: its selection is recorded as every part.
  EXPECT_NE(lines.find("part: group both\npart: select_all\n"), std::string::npos) << lines;

  // Ungroup: the members, not what now stands in the group's row, are selected.
  ASSERT_TRUE(qtest::click_widget(from[0]));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Edit_menu[0].widget); }));
  ASSERT_TRUE(qtest::click_widget(Edit_menu[0].widget));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Edit_menu[10].widget); }));
  ASSERT_TRUE(qtest::click_widget(Edit_menu[10].widget));  // "Ungroup"
  ASSERT_TRUE(qtest::events_and_timers_handled());
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_NE(is_part_a_group(3), 1) << "still a group";
  EXPECT_EQ(main_rows_selected(), (std::vector<int>{1, 2})) << "the members are not the selection";
}

// ---- Displace panel ----------------------------------------------------------------

class DisplacePanel : public QeditPart {
 protected:
  void SetUp() override {
    QeditPart::SetUp();
    two_variables();
    int minus = -1;
    main_interact_managethis(11, 1, &minus, &minus);
    ASSERT_NE(Featintr_dispvar_list, nullptr);
  }
  void pick_variable(int position) {
    XmListDeselectAllItems(Featintr_dispvar_list);
    XmListSelectPos(Featintr_dispvar_list, position, False);
  }
  void apply() { qtest::xt_activate(XtNameToWidget(Feature_tbl[11].panel, "PartIntrDispUpdtButton")); }
  int shown_entry() { return XtarvOptionMenuCurrentState(Featintr_dispby_optmen, Featintr_dispby_menu); }
};

TEST_F(DisplacePanel, OnlyANodeVectorDisplaces) {
  select_rows({1});
  pick_variable(1);  // the scalar
  apply();
  EXPECT_NE(qtest::xt_take_error().find(
                "Displacement can only be done with a node-based VECTOR variable."),
            std::string::npos);
  EXPECT_EQ(attrs(1)[SLOT_DISPLACE_BY], -1.0f);

  pick_variable(2);
  std::string lines = qtest::recorded_lines([this] { apply(); });
  EXPECT_EQ(attrs(1)[SLOT_DISPLACE_BY], 2.0f);
  EXPECT_EQ(attrs(2)[SLOT_DISPLACE_BY], -1.0f);
  EXPECT_NE(lines.find("part: modify_begin\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("part: modify_end\n"), std::string::npos) << lines;
}

// A person picks the vector first, then the part, then "Variable": the panel
// filled for the part (which names no displacement) keeps the pick, and the
// part is displaced by it.
TEST_F(DisplacePanel, AVariablePickedBeforeThePartStaysPicked) {
  Default_partedit_notify = 0;
  ASSERT_TRUE(qtest::click_list_row(Featintr_dispvar_list, 2));  // the vector
  ASSERT_TRUE(qtest::click_list_row(Main_part_list, 1));
  ASSERT_TRUE(qtest::events_and_timers_handled());
  int *positions = nullptr, count = 0;
  XmListGetSelectedPos(Featintr_dispvar_list, &positions, &count);
  EXPECT_EQ(count, 1) << "the pick was dropped when the panel took the part";
  if (count == 1) {
    EXPECT_EQ(positions[0], 2);
  }
  XtFree(reinterpret_cast<char *>(positions));
  ASSERT_TRUE(qtest::click_widget(XtNameToWidget(Feature_tbl[11].panel, "PartIntrDispUpdtButton")));
  ASSERT_TRUE(qtest::events_and_timers_handled());
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_EQ(attrs(1)[SLOT_DISPLACE_BY], 2.0f);
  EXPECT_EQ(attrs(2)[SLOT_DISPLACE_BY], -1.0f);
}

TEST_F(DisplacePanel, NoneWithNothingSelectedReachesTheTenDefaults) {
  Default_partedit_notify = 0;
  const float tensor = default_slot(PART_TENSOR, SLOT_DISPLACE_BY);
  pick_variable(2);
  apply();
  for (int t : Ten_types) ASSERT_EQ(default_slot(t, SLOT_DISPLACE_BY), 2.0f) << "type " << t;
  EXPECT_EQ(default_slot(PART_TENSOR, SLOT_DISPLACE_BY), tensor) << "tensor glyphs keep theirs";
  XtarvOptionMenuSetState(Featintr_dispby_optmen, Featintr_dispby_menu, 1, 1);  // "None"
  for (int t : Ten_types) EXPECT_EQ(default_slot(t, SLOT_DISPLACE_BY), -1.0f) << "type " << t;
  EXPECT_EQ(default_slot(PART_TENSOR, SLOT_DISPLACE_BY), tensor) << "tensor glyphs keep theirs";
}

TEST_F(DisplacePanel, FillingFollowsThePartOrTheDefaults) {
  attrs(1)[SLOT_DISPLACE_BY] = 2;
  Test_vars[1].active = 0;  // deactivated since
  intrdisplace_init_sect(1);
  int *positions = nullptr, count = 0;
  ASSERT_TRUE(XmListGetSelectedPos(Featintr_dispvar_list, &positions, &count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(positions[0], 1);
  XtFree(reinterpret_cast<char *>(positions));
  EXPECT_EQ(shown_entry(), 0);  // "Variable"

  intrdisplace_init_sect(-1);
  EXPECT_EQ(qtest::xt_field_text(Featintr_dispfactor_text), "1.0000e+00");
  EXPECT_EQ(shown_entry(), 1);  // "None"
}

}  // namespace

namespace {

// The largest part of the mixed model read by the real stand-in server.
class QeditPartModel : public qtest::ModelWindowTest {};

TEST_F(QeditPartModel, FeatureAngleRebuildsThePartOnTheServer) {
  const int index = model_->largest_part();
  ASSERT_GE(index, 0);
  const int number = parts[index]->number;
  mainprt_list_refresh();
  int row = 0;
  for (int i = 0; i <= index; i++) row += parts[i]->parent_group == -1;
  select_rows({row});
  Default_partedit_notify = 0;
  answer_prompt("30", "Okay");
  choose(Qedit_partrep_menu[2]);  // "Feature Angle"
  EXPECT_EQ(attrs(number)[SLOT_ELT_REP], (float)ELT_REP_FEATURE_ANGLE);
  EXPECT_EQ(attrs(number)[SLOT_FEATURE_ANGLE], 30.0f);
  const std::string log = model_->servers().log_of(model_->servers().started().at(0));
  const size_t deleted = log.find("delete feature " + std::to_string(number));
  ASSERT_NE(deleted, std::string::npos) << log;
  const size_t load = log.find("loadp_many", deleted);
  ASSERT_NE(load, std::string::npos) << log;
  const std::string line = log.substr(load, log.find('\n', load) - load);
  EXPECT_NE(line.find("reps 2"), std::string::npos) << line;
  EXPECT_NE(line.find("angles 30"), std::string::npos) << line;
}

// The Displace panel on the model read by the real stand-in server: its
// largest part displaced by its node vector through the panel, the factor
// typed into the panel: at factor 0 it is drawn where it was, at 0.5 what
// the graphics window shows moves.
class DisplacePanelModel : public qtest::ModelResultsTest {
 protected:
  void TearDown() override {
    if (Feature_tbl[11].panel) XtUnmanageChild(Feature_tbl[11].panel);
    qtest::xt_take_error();
    qtest::ModelResultsTest::TearDown();
  }
  // The factor typed into the panel's field and entered.
  static void factor(const char *text) {
    qtest::xt_enter_text(Featintr_dispfactor_text, text);
  }
};

TEST_F(DisplacePanelModel, AVectorMovesTheDrawnGeometryByTheFactor) {
  const int index = model_->largest_part();
  ASSERT_GE(index, 0);
  const int number = parts[index]->number;
  int velocity = -1;
  for (int r = 0; r < Var_avail_cnt; r++)
    if (!strcmp(Variables[r].name, "velocity")) velocity = r;
  ASSERT_GE(velocity, 0);
  ASSERT_EQ(Variables[velocity].type, 1) << "a vector";
  mainprt_list_refresh();
  int row = 0;
  for (int i = 0; i <= index; i++) row += parts[i]->parent_group == -1;
  select_rows({row});
  Default_partedit_notify = 0;
  int minus = -1;
  main_interact_managethis(11, 1, &minus, &minus);
  ASSERT_NE(Featintr_dispvar_list, nullptr);
  // The parts drawn as a part build leaves them (the fixture reads them
  // without their display objects), the panel's layout handled.
  build_part_objects();
  ASSERT_TRUE(qtest::inproc_events_handled());
  int w = 0, h = 0;
  const std::vector<unsigned char> plain = qtest::model_window_redrawn(&w, &h);
  ASSERT_FALSE(plain.empty());
  std::set<long> colours;
  for (size_t k = 0; k + 2 < plain.size(); k += 3)
    colours.insert(plain[k] << 16 | plain[k + 1] << 8 | plain[k + 2]);
  ASSERT_GT(colours.size(), 2u) << "the part is drawn before it is displaced";
  // The vector picked in the panel's list, Apply, then the factors.
  const std::vector<std::string> listed = qtest::xm_list_items(Featintr_dispvar_list);
  int position = 0;
  for (size_t k = 0; k < listed.size(); k++)
    if (listed[k].find("velocity") != std::string::npos) position = (int)k + 1;
  ASSERT_GT(position, 0) << testing::PrintToString(listed);
  factor("0");
  XmListDeselectAllItems(Featintr_dispvar_list);
  XmListSelectPos(Featintr_dispvar_list, position, True);
  qtest::xt_activate(XtNameToWidget(Feature_tbl[11].panel, "PartIntrDispUpdtButton"));
  EXPECT_EQ(qtest::xt_take_error(), "");
  ASSERT_EQ(attrs(number)[SLOT_DISPLACE_BY], (float)Variables[velocity].id);
  ASSERT_EQ(attrs(number)[SLOT_DISPLACE_FACTOR], 0.0f);
  const std::vector<unsigned char> at_zero = qtest::model_window_redrawn(&w, &h);
  factor("1");
  ASSERT_EQ(attrs(number)[SLOT_DISPLACE_FACTOR], 1.0f);
  const std::vector<unsigned char> at_one = qtest::model_window_redrawn(&w, &h);
  factor("0.5");
  ASSERT_EQ(attrs(number)[SLOT_DISPLACE_FACTOR], 0.5f);
  const std::vector<unsigned char> at_half = qtest::model_window_redrawn(&w, &h);
  const auto differing = [](const std::vector<unsigned char> &a, const std::vector<unsigned char> &b) {
    long n = 0;
    for (size_t k = 0; k + 2 < a.size() && k + 2 < b.size(); k += 3)
      n += a[k] != b[k] || a[k + 1] != b[k + 1] || a[k + 2] != b[k + 2];
    return n;
  };
  ASSERT_EQ(at_half.size(), at_zero.size());
  ASSERT_EQ(plain.size(), at_zero.size());
  ASSERT_EQ(at_one.size(), at_zero.size());
  // Each factor draws the part at a place of its own: a factor taken as
  // another (0 as 1, 0.5 as 0) draws two of them alike.
  EXPECT_GT(differing(at_zero, at_one), 200) << "the factors 0 and 1 draw the part alike";
  EXPECT_GT(differing(at_zero, at_half), 200) << "the part displaced by half its vector is drawn where it was";
  EXPECT_GT(differing(at_half, at_one), 200) << "the factors 0.5 and 1 draw the part alike";
  EXPECT_EQ(differing(plain, at_zero), 0) << "the factor 0 does not draw the part where it was";
}

}  // namespace
