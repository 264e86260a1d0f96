// The Color panel in the real main window: its refusals, colouring by a
// vector component or by the constant colour, the colour fields, filling
// from a part; and, with the mixed model read by the real stand-in server,
// an inactive temperature chosen in the panel is activated and colours the
// selected part, which redraws in the palette's tones.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/TextF.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "client/cases.h"
#include "fresh_variables.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "palette/color_quick.h"
#include "palette/ui/color_panel.h"
#include "parts/attribute.h"
#include "parts/part_rebuild.h"
#include "parts/qedit_part.h"
#include "record_capture.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display.h"
#include "test_part_list.h"
#include "test_parts.h"
#include "ui/color_chooser.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"
#include "variables/variables.h"
#include "xt_shell.h"

namespace {

// The fixture makes two parts: model part 1 in row 1 of the part list and this particle trace in
// row 2, so here a part's number and its list row happen to agree.
const int Trace_part = 2;

// Points into the live part, so the tests both read results and plant values through it. The
// number must belong to a loaded part, since the lookup's result is used unchecked.
float *attrs(int number) { return part_by_number(number)->attributes; }

// Makes the list's selection exactly the given rows, which count from 1; an empty vector leaves
// nothing selected. The handler is then called by hand, because Motif's deselect function runs no
// callbacks and the program would otherwise keep the old selection.
void select_rows(const std::vector<int> &positions) {
  XmListDeselectAllItems(Main_part_list);
  if (!positions.empty())
    XtarvListSelectMultPos(Main_part_list, (int)positions.size(), positions.data());
  mainprt_list_select(1);
}

void open_panel() {
  int minus = -1;
  main_interact_managethis(0, 1, &minus, &minus);
}

// Selects the variable of table row r in the panel's list alone.
void pick_row(int r) {
  // The old choice is cleared first, so the panel ends with one variable chosen. The position is
  // looked up by unique id because table rows and list positions need not agree: a constant has a
  // row but is not listed.
  XmListDeselectAllItems(Featintr_colvar_list);
  const int pos = var_pos_from_uniqid(Variables[r].uniq_id, 11, 0);
  // A negative position means the variable is not in the list. The assertion leaves only this
  // helper, so the calling test runs on with nothing picked.
  ASSERT_GE(pos, 0);
  // The lookup counts from 0 and Motif from 1: velocity, found at 1, is selected at 2. False keeps
  // the list's selection callback from running.
  XmListSelectPos(Featintr_colvar_list, pos + 1, False);
}

// Looks the button up by name below the panel, so the panel must have been opened before.
void press_apply() {
  qtest::xt_activate(XtNameToWidget(Feature_tbl[0].panel, "PartIntrClrUpdtButton"));
}

// Gives 0 while "Variable" is shown and 1 for "Constant Color".
int shown_by() { return XtarvOptionMenuCurrentState(Featintr_colby_optmen, Featintr_colby_menu); }
// Gives the vector component shown, 1 for "X" and 2 for "Y", the same numbers as the subpalette
// slot holds.
int shown_component() {
  return XtarvOptionMenuCurrentState(Featintr_colbyvctcmp_optmen, Featintr_colbyvctcmp_menu);
}

// Has static storage because Variables points at it for the whole of a test, until TearDown clears
// that pointer.
Variable_rec Test_vars[4];

// An active scalar (palette 5), vector (6), time (7) and a constant.
void test_variables() {
  // Wipes what the previous test's panel actions may have written into the records.
  memset(Test_vars, 0, sizeof Test_vars);
  const char *names[4] = {"pressure", "velocity", "time", "gravity"};
  const int types[4] = {0, 1, 3, -1};
  for (int i = 0; i < 4; i++) {
    Variable_rec &v = Test_vars[i];
    snprintf(v.name, VAR_NAME_LEN, "%s", names[i]);
    v.type = types[i];
    v.id = i + 1;
    // Ids run from 1, unique ids from 20 and palettes from 5, so a mix-up of row, id and palette
    // shows in the results. Row 1, velocity, has id 2, unique id 21 and palette 6.
    v.uniq_id = 20 + i;
    v.palette_id = 5 + i;
    v.active = 1;
    v.real_valued = 1;
    for (int &s : v.server_id) s = v.id;
  }
  Variables = Test_vars;
  Var_avail_cnt = 4;
}

// Gives each test two fresh parts, four known variables, an empty selection and an open panel. All
// of these are globals of the running program, so TearDown has to put them back for the next test.
class ColorPanel : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    reset_part_attribute_state();  // parts made from a new run's defaults
    qtest::fill_parts_and_list({{1, 0, PART_MODEL, "block", -1, {}, false},
                                {Trace_part, 0, PART_TRACE, "trace", -1, {}, false}});
    mainprt_list_refresh();
    select_rows({});
    Case_num = 0;
    // Kept so that TearDown can restore it; the tests run with the value 0.
    saved_notify_ = Default_partedit_notify;
    Default_partedit_notify = 0;
    // The table has to be in place before the panel opens, as pick_row expects to find its
    // variables in the panel's list.
    test_variables();
    open_panel();
    ASSERT_NE(Featintr_colvar_list, nullptr);
  }
  void TearDown() override {
    // Collects an error a failed test left behind, so that the next test does not read it as its
    // own.
    qtest::xt_take_error();
    Default_partedit_notify = saved_notify_;
    // The pointer and the count are reset together; a count of 4 with no table would send a reader
    // through a null pointer.
    Variables = nullptr;
    Var_avail_cnt = 0;
    select_rows({});
    qtest::clear_parts_and_list();
    mainprt_list_refresh();
  }
  // Starts at 1 because TearDown also runs when SetUp stops at an early assertion, before the real
  // value was saved.
  int saved_notify_ = 1;
};

// Each case sets both selections, presses Apply and checks three things: the message, that no
// command line was recorded and that part 1 keeps its palette. The cases cover no variable, time
// with no part selected, and time with a model part among the selected ones.
TEST_F(ColorPanel, RefusalsApplyNothing) {
  struct Case {
    std::vector<int> rows;  // main part list selection
    int var;                // table row picked in the panel, -1 none
    const char *message;
  } cases[] = {
      {{1}, -1, "Please select 1 variable to color by."},
      {{}, 2, "All part defaults can not be set to color by Time\n"
              "since this variable can only be used for Particle Traces."},
      {{1, 2}, 2, "Only particle trace parts can be colored by a Time variable."},
  };
  for (const Case &c : cases) {
    select_rows(c.rows);
    // Without this the variable picked by an earlier case would stay chosen, and a var of -1 would
    // not mean none.
    XmListDeselectAllItems(Featintr_colvar_list);
    if (c.var >= 0) pick_row(c.var);
    const float before = attrs(1)[SLOT_COLORBY_PALETTE];
    std::string lines = qtest::recorded_lines([] { press_apply(); });
    const std::string err = qtest::xt_take_error();
    // The error text's first line.
    const std::string first = std::string(c.message).substr(0, std::string(c.message).find('\n'));
    EXPECT_NE(err.find(first), std::string::npos) << c.message << " got: " << err;
    EXPECT_EQ(lines, "") << c.message;
    EXPECT_EQ(attrs(1)[SLOT_COLORBY_PALETTE], before) << c.message;
  }
  // A constant is never listed; the logic refuses it all the same.
  select_rows({1});
  // Row 3 is gravity, of type -1. The function is called directly because pick_row could not find
  // this variable in the list; -1 is its refusal.
  EXPECT_EQ(intrclr_type_chng(1, 1, 3, 0), -1);
  EXPECT_NE(qtest::xt_take_error().find("Constant variables can't be used to color."),
            std::string::npos);
}

// The counterpart of the mixed selection refused above: with the trace alone the same variable is
// accepted. Time is row 2, so its palette is 5 + 2 = 7, and part 1 stays at 0.
TEST_F(ColorPanel, TimeColoursParticleTracesOnly) {
  select_rows({2});  // the trace alone
  pick_row(2);
  press_apply();
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_EQ(attrs(Trace_part)[SLOT_COLORBY_PALETTE], 7.0f);
  EXPECT_EQ(attrs(1)[SLOT_COLORBY_PALETTE], 0.0f);
}

TEST_F(ColorPanel, VectorComponentThenConstantColour) {
  select_rows({1});
  // With 0 as the last argument the menu is only set and the component waits for Apply. The calls
  // below that pass 1 also run the menu's action.
  XtarvOptionMenuSetState(Featintr_colbyvctcmp_optmen, Featintr_colbyvctcmp_menu, 2, 0);  // "Y"
  pick_row(1);
  std::string lines = qtest::recorded_lines([] { press_apply(); });
  // Velocity is row 1, hence palette 5 + 1 = 6, and "Y" is component 2.
  EXPECT_EQ(attrs(1)[SLOT_COLORBY_PALETTE], 6.0f);
  EXPECT_EQ(attrs(1)[SLOT_COLORBY_SUBPALETTE], 2.0f);
  EXPECT_NE(lines.find("part: modify_begin\n"), std::string::npos) << lines;
  EXPECT_EQ(attrs(Trace_part)[SLOT_COLORBY_PALETTE], 0.0f) << "not selected";

  // A scalar takes component 0 whatever the menu shows.
  pick_row(0);
  press_apply();
  EXPECT_EQ(attrs(1)[SLOT_COLORBY_PALETTE], 5.0f);
  EXPECT_EQ(attrs(1)[SLOT_COLORBY_SUBPALETTE], 0.0f);

  // Takes effect at once, without Apply: the palette slot falls from 5 to 0, which stands for the
  // constant colour.
  XtarvOptionMenuSetState(Featintr_colby_optmen, Featintr_colby_menu, 1, 1);  // "Constant Color"
  EXPECT_EQ(attrs(1)[SLOT_COLORBY_PALETTE], 0.0f);
  // A component chosen while the constant colour is shown changes nothing.
  lines = qtest::recorded_lines([] {
    XtarvOptionMenuSetState(Featintr_colbyvctcmp_optmen, Featintr_colbyvctcmp_menu, 3, 1);
  });
  EXPECT_EQ(lines, "");
  EXPECT_EQ(attrs(1)[SLOT_COLORBY_PALETTE], 0.0f);
  EXPECT_EQ(qtest::xt_take_error(), "");
}

// SetUp leaves no part selected, so Apply and the menu both act on the defaults for new parts.
// Asking part_attributes for part -1 reads those defaults: 5 after Apply, 0 after the constant
// colour. Part 1 already exists and is not touched.
TEST_F(ColorPanel, ConstantColourWithNothingSelectedReachesTheDefaults) {
  float a[PART_ATTR_SLOTS];
  pick_row(0);
  press_apply();
  part_attributes(-1, PART_MODEL, a, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(a[SLOT_COLORBY_PALETTE], 5.0f);
  XtarvOptionMenuSetState(Featintr_colby_optmen, Featintr_colby_menu, 1, 1);
  part_attributes(-1, PART_MODEL, a, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(a[SLOT_COLORBY_PALETTE], 0.0f);
  EXPECT_EQ(attrs(1)[SLOT_COLORBY_PALETTE], 0.0f) << "parts keep theirs";
}

TEST_F(ColorPanel, ColourFieldsSetTheSelectedPart) {
  select_rows({1});
  // Remembered to show later that the unselected trace keeps its colour.
  const float other = attrs(Trace_part)[SLOT_RGB_R];
  XmTextFieldSetString(Featintr_colred_text, const_cast<char *>("0.25"));
  XmTextFieldSetString(Featintr_colgrn_text, const_cast<char *>("0.5"));
  // A field that holds no number is refused and nothing changes.
  const float red = attrs(1)[SLOT_RGB_R];
  XmTextFieldSetString(Featintr_colblu_text, const_cast<char *>("oops"));
  // Activating any one field submits all three, so the bad blue value is met although green is the
  // field activated.
  qtest::xt_activate(Featintr_colgrn_text);
  EXPECT_NE(qtest::xt_take_error().find("\"oops\" is not a number."), std::string::npos);
  // Red already reads 0.25 in its field, yet the part keeps the old value: one bad field holds
  // back the good ones too.
  EXPECT_EQ(attrs(1)[SLOT_RGB_R], red);
  XmTextFieldSetString(Featintr_colblu_text, const_cast<char *>("0"));
  qtest::xt_activate(Featintr_colgrn_text);
  EXPECT_FLOAT_EQ(attrs(1)[SLOT_RGB_R], 0.25f);
  EXPECT_FLOAT_EQ(attrs(1)[SLOT_RGB_G], 0.5f);
  EXPECT_FLOAT_EQ(attrs(1)[SLOT_RGB_B], 0.0f);
  EXPECT_EQ(attrs(Trace_part)[SLOT_RGB_R], other) << "not selected";
}

TEST_F(ColorPanel, MixAppliesTheChosenColourThroughTheFields) {
  select_rows({1});
  XmTextFieldSetString(Featintr_colred_text, const_cast<char *>("0.10"));
  XmTextFieldSetString(Featintr_colgrn_text, const_cast<char *>("0.20"));
  XmTextFieldSetString(Featintr_colblu_text, const_cast<char *>("0.30"));
  qtest::xt_activate(Featintr_colmix_button);
  ASSERT_NE(Colorselect_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Colorselect_dialog));
  // Called in place of the user's dragging; the apply callback then takes this colour from the
  // chooser.
  colorsel_color_init(1.0f, 0.5f, 0.0f);  // the colour the user mixes
  colorsel_applyCB(nullptr, nullptr, nullptr);
  // The chosen colour passes through the text fields on its way to the part, and they show two
  // decimals: 0.5 becomes "0.50".
  EXPECT_EQ(qtest::xt_field_text(Featintr_colgrn_text), "0.50");
  EXPECT_FLOAT_EQ(attrs(1)[SLOT_RGB_R], 1.0f);
  EXPECT_FLOAT_EQ(attrs(1)[SLOT_RGB_G], 0.5f);
  EXPECT_FLOAT_EQ(attrs(1)[SLOT_RGB_B], 0.0f);
  colorsel_cancelCB(nullptr, nullptr, nullptr);
}

// Goes the other way from the tests above: values are planted in the part's slots and
// intrclr_init_sect must show them in the menus, list and fields.
TEST_F(ColorPanel, FillingShowsTheVectorAndItsComponent) {
  attrs(1)[SLOT_COLORBY_PALETTE] = 6;
  attrs(1)[SLOT_COLORBY_SUBPALETTE] = 1;
  attrs(1)[SLOT_RGB_R] = 0.5f;
  intrclr_init_sect(1);
  EXPECT_EQ(shown_by(), 0);         // "Variable"
  EXPECT_EQ(shown_component(), 1);  // "X"
  int *positions = nullptr, count = 0;
  ASSERT_TRUE(XmListGetSelectedPos(Featintr_colvar_list, &positions, &count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(positions[0], 2);  // velocity
  // Motif allocates the array of positions and leaves it to the caller to free.
  XtFree(reinterpret_cast<char *>(positions));
  EXPECT_EQ(qtest::xt_field_text(Featintr_colred_text), "0.50");

  attrs(1)[SLOT_COLORBY_PALETTE] = 0;
  intrclr_init_sect(1);
  EXPECT_EQ(shown_by(), 1);  // "Constant Color"
  // False means that no row is selected; Motif then allocates nothing, so there is nothing to free
  // here.
  EXPECT_FALSE(XmListGetSelectedPos(Featintr_colvar_list, &positions, &count));
}

}  // namespace

namespace {

// The mixed model read by the real stand-in server, its variables gathered
// and none active.
class ColorPanelModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // before going on without a model.
    if (HasFatalFailure()) return;
    saved_fringt_ = Fringt;
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
    saved_notify_ = Default_partedit_notify;
    Default_partedit_notify = 0;
  }
  void TearDown() override {
    qtest::xt_take_error();
    Default_partedit_notify = saved_notify_;
    reset_active_objects();
    // Only a test that activated a variable has set key_. The palette is deleted before the
    // variable table is put back.
    if (key_ > 0) delete_palette(key_, 0);
    variables_.restore();
    Fringt = saved_fringt_;
    qtest::ModelWindowTest::TearDown();
  }
  // The main graphics window redrawn: how many distinct colours far from
  // grey it shows (a grey part under the lights shows none).
  static size_t saturated_tones() {
    display_all();
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // The bounds are inclusive, hence the + 1 below: 0 to 399 is 400 pixels.
    grasal(&x0, &x1, &y0, &y1, 0, 0);
    const std::vector<unsigned char> px = qtest::graphics_window_pixels(x1 - x0 + 1, y1 - y0 + 1);
    std::set<unsigned long> tones;
    for (size_t k = 0; k + 2 < px.size(); k += 3) {
      const unsigned char *p = &px[k];
      // Compares the strongest and weakest channel. Grey has equal channels and a spread of 0 at
      // any brightness, so lighting alone adds no tone; a pixel of 200, 120, 40 has a spread of
      // 160 and counts.
      if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60)
        tones.insert((unsigned long)p[0] << 16 | p[1] << 8 | p[2]);
    }
    return tones.size();
  }
  qtest::Variables_kept variables_;
  int saved_fringt_ = 0, key_ = -1, saved_notify_ = 1;
};

TEST_F(ColorPanelModel, ApplyNewVariableColoursTheSelectedPartByTemperature) {
  const int index = model_->largest_part();
  ASSERT_GE(index, 0);
  const int number = parts[index]->number;
  mainprt_list_refresh();
  int row = 0;
  // The list shows only parts outside a group, so the row is the count of those up to and
  // including this one. If the second of four parts lies in a group, the fourth is in row 3.
  for (int i = 0; i <= index; i++) row += parts[i]->parent_group == -1;
  select_rows({row});
  open_panel();
  ASSERT_NE(Featintr_colvar_list, nullptr);
  // The part alone on the screen in a grey constant colour.
  for (int i = 0; i < Num_p_loaded; i++) {
    if (i != index) parts[i]->attributes[SLOT_VISIBLE] = 0;
    for (int c = 0; c < 3; c++) parts[i]->attributes[SLOT_RGB_R + c] = 0.8f;
  }
  make_part(number);
  float lo[3], hi[3];
  qtest::view_around_model(lo, hi);
  // The baseline: any strong colour found at the end must then come from the variable.
  EXPECT_EQ(saturated_tones(), 0u) << "grey before";

  const int r = varindx_by_name("temperature");
  ASSERT_GE(r, 0);
  // Needed for the test to mean anything, since the panel itself has to activate the variable.
  ASSERT_EQ(Variables[r].active, 0);
  pick_row(r);
  Fringt = 1;
  const std::string lines = qtest::recorded_lines([] { press_apply(); });
  EXPECT_EQ(qtest::xt_take_error(), "");
  ASSERT_EQ(Variables[r].active, 1) << "activated by the panel";
  // Stored as soon as it is known, so that TearDown deletes the palette even when a later check
  // fails.
  key_ = Variables[r].palette_id;
  ASSERT_GT(key_, 0);
  EXPECT_EQ(attrs(number)[SLOT_COLORBY_PALETTE], (float)key_) << lines;
  EXPECT_EQ(attrs(number)[SLOT_COLORBY_SUBPALETTE], 0.0f);
  EXPECT_NE(lines.find("part: modify_begin\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("part: modify_end\n"), std::string::npos) << lines;
  for (int i = 0; i < Num_p_loaded; i++) {
    // Group entries are passed over; every other part must still have its constant colour.
    if (i == index || parts[i]->group) continue;
    EXPECT_EQ(parts[i]->attributes[SLOT_COLORBY_PALETTE], 0.0f) << parts[i]->name;
  }
  // Redrawn, the part shows many of the palette's tones.
  EXPECT_GT(saturated_tones(), 5u);
}

}  // namespace
