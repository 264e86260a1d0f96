// The View menu in the real main window: its rows, the toggles set from the
// switches without running callbacks, the label rows' sensitivity, and the
// "Hidden Line Overlay" prompt that a Hidden Line click opens while shaded
// display is on (Okay, a refused colour, Cancel, the window manager's close).
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <list>
#include <string>

#include "app/ui/main_window.h"
#include "client/cases.h"
#include "client/command_dlog.h"
#include "data/data_dlog.h"
#include "inproc_main_window.h"
#include "interact/support.h"
#include "kept_value.h"
#include "palette/annotate.h"
#include "palette/function.h"
#include "record_capture.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/glyphs.h"
#include "render/ui/view_menu.h"
#include "render/view_toggles.h"
#include "view/frames.h"
#include "view/viewports.h"
#include "xt_shell.h"

namespace {

// Reads the widget's own state, not the global behind it, so a test can tell when the two
// disagree.
bool toggle_on(int row) { return XmToggleButtonGetState(View_menu[row].widget); }

// The cast only suits Motif's non-const parameter; the text field keeps its own copy of the
// string.
void set_field(Widget w, const char *text) { XmTextFieldSetString(w, const_cast<char *>(text)); }

// The switches, the menu widgets and the prompt outlive a single test, so both SetUp and TearDown
// bring them back to a known state.
class ViewMenu : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    Solidt = Hlinet = 0;
    float white[3] = {1, 1, 1};
    int store = 1, off = 0;
    // A last argument of 1 stores and 0 reads back. White is passed first with the specify flag on
    // and then with it off, so each test begins with no colour specified.
    hidden_line_colors(&white[0], &white[1], &white[2], &store, 1);
    hidden_line_colors(&white[0], &white[1], &white[2], &off, 1);
  }
  void TearDown() override {
    // Takes any error message still pending, so that the next test does not pick it up.
    qtest::xt_take_error();
    if (View_hlineover_dialog) XtUnmanageChild(View_hlineover_dialog);
    Solidt = Hlinet = 0;
    // Runs after the globals are zeroed, because it copies them into the toggles.
    view_menu_init();
  }
  // With shaded display on, a click on "Hidden Line" opens the prompt.
  void open_prompt() {
    // The globals are set directly, without the Shaded row's callback; the click on row 2 is then
    // the only user action.
    Solidt = 1;
    Hlinet = 0;
    qtest::xt_toggle(View_menu[2].widget, True);
    ASSERT_NE(View_hlineover_dialog, nullptr);
    ASSERT_TRUE(XtIsManaged(View_hlineover_dialog));
  }
};

TEST_F(ViewMenu, RowsWithLabelsAndMnemonics) {
  struct Row {
    const char *label;
    char mnemonic;
  };
  // Listed in row order, as the index i serves both tables. 'L' occurs twice, for rows 2 and 12,
  // and row 12 is checked below to be at level 1.
  const Row rows[VIEW_MENU_ROWS] = {
      {"Fast Display", 'D'},   {"Shaded", 'S'},          {"Hidden Line", 'L'},
      {"Perspective", 'P'},    {"Auxiliary Clipping", 'u'}, {"Show Selected Part(s)...", 'h'},
      {"Axis Triad Visibility", 'A'}, {"Frame", 'F'},    {"Global", 'G'},
      {"Label Visibility", 'b'}, {"Element Labeling", 'E'}, {"Node Labeling", 'N'},
      {"Labeling Attributes...", 'L'}, {"Legend", 'e'},  {"Text/Line/Logo", 'T'},
      {"Static Lighting", 'i'},
  };
  for (int i = 0; i < VIEW_MENU_ROWS; i++) {
    ASSERT_NE(View_menu[i].widget, nullptr) << i;
    EXPECT_EQ(qtest::xt_label_text(View_menu[i].widget), rows[i].label) << i;
    KeySym mn = 0;
    XtVaGetValues(View_menu[i].widget, XmNmnemonic, &mn, nullptr);
    // The keysym of a Latin-1 character equals its character code, so the char can be compared
    // after a cast.
    EXPECT_EQ(mn, (KeySym)rows[i].mnemonic) << rows[i].label;
  }
  EXPECT_EQ(View_menu[7].level, 1);
  EXPECT_EQ(View_menu[12].level, 1);
}

TEST_F(ViewMenu, InitSetsTheTogglesWithoutCallbacksAndTheLabelRowsSensitivity) {
  // Pairs each switch with the row that shows it. Row 0 is checked separately through
  // Box_mode_toggle; rows 5, 6, 9 and 12 are not checked as toggles here.
  struct Setting {
    int *global;
    int row;
  };
  const Setting settings[] = {{&Solidt, 1},  {&Hlinet, 2},  {&Person, 3},
                              {&Plane_clipp_toggle, 4}, {&Axiso1, 7}, {&Axiso2, 8},
                              {&Labele, 10}, {&Labnod, 11}, {&Legenf, 13},
                              {&Txttog, 14}, {&Software_light, 15}};
  // The switches are the drawing's own: each is put back for the next test.
  std::list<qtest::Kept<int>> kept;
  // A list never relocates its elements as it grows, so each Kept stays where it was built until
  // the test ends.
  for (const Setting &s : settings) kept.emplace_back(*s.global);
  qtest::Kept<int> kept_box(Box_mode_toggle);
  qtest::Kept<decltype(Element_labels)> kept_elements(Element_labels);
  qtest::Kept<decltype(Node_labels)> kept_nodes(Node_labels);
  // On first, then off: the second round would fail if view_menu_init could only turn toggles on.
  for (int value : {1, 0}) {
    for (const Setting &s : settings) *s.global = value;
    Box_mode_toggle = value;
    view_menu_init();
    for (const Setting &s : settings) {
      EXPECT_EQ(toggle_on(s.row), value == 1) << View_menu[s.row].label;
      // The global must still hold the value assigned above; a changed value is the sign that
      // setting the toggle ran its callback.
      EXPECT_EQ(*s.global, value) << View_menu[s.row].label << ": a callback ran";
    }
    EXPECT_EQ(toggle_on(0), value == 1);
  }
  Person = Labele = Labnod = Legenf = Txttog = 1;
  // Labele and Labnod are both on, so the difference between rows 10 and 11 comes from these
  // settings of the current case.
  Element_labels[Case_num] = 0;
  Node_labels[Case_num] = 1;
  view_menu_init();
  EXPECT_FALSE(XtIsSensitive(View_menu[10].widget));
  EXPECT_TRUE(XtIsSensitive(View_menu[11].widget));
  Element_labels[Case_num] = 1;
  view_menu_init();
  EXPECT_TRUE(XtIsSensitive(View_menu[10].widget));
}

TEST_F(ViewMenu, HiddenLineWhileShadedOpensThePromptAndOkayWithRedRecordsIt) {
  open_prompt();
  // The click only opens the prompt. Hidden line display stays off until Okay, and the toggle is
  // set back to match.
  EXPECT_EQ(Hlinet, 0);
  EXPECT_FALSE(toggle_on(2)) << "the menu shows the switch, still off";
  char *title = nullptr;
  // The title is a resource of the dialog's shell, which is the parent of View_hlineover_dialog.
  XtVaGetValues(XtParent(View_hlineover_dialog), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Hidden Line Overlay");

  qtest::xt_toggle(View_hlinespecover_tggl, True);
  set_field(View_hlineored_text, "1");
  set_field(View_hlineogrn_text, "0");
  set_field(View_hlineoblu_text, "");  // empty reads as 0
  // The click runs inside the capture, so rec holds just the command lines that Okay records.
  std::string rec = qtest::recorded_lines([] { qtest::xt_activate(XtNameToWidget(View_hlineover_dialog, "Okay")); });
  EXPECT_EQ(rec, "view: hidden_line ON 1.0000e+00 0.0000e+00 0.0000e+00\n");
  EXPECT_EQ(Hlinet, 1);
  EXPECT_FALSE(XtIsManaged(View_hlineover_dialog));
  EXPECT_TRUE(toggle_on(2));
  float r, g, b;
  int specified = 0;
  // The final 0 asks for the stored values, which shows that Okay kept the colour as well as
  // recording it.
  hidden_line_colors(&r, &g, &b, &specified, 0);
  EXPECT_EQ(specified, 1);
  EXPECT_EQ(r, 1.0f);
  // Components below 0 are refused, so a sum of 0 means that both are 0.
  EXPECT_EQ(g + b, 0.0f);
}

TEST_F(ViewMenu, AComponentOutOfRangeIsRefusedAndThePromptStays) {
  open_prompt();
  // One value above the range and one below it. The second round reuses the prompt, which the
  // first refusal left open.
  for (const char *bad : {"1.5", "-0.1"}) {
    set_field(View_hlineored_text, bad);
    set_field(View_hlineogrn_text, "0");
    set_field(View_hlineoblu_text, "0");
    qtest::xt_activate(XtNameToWidget(View_hlineover_dialog, "Okay"));
    // The message is taken in each round, so the second value has to raise its own.
    EXPECT_EQ(qtest::xt_take_error(), "ERROR: R,G,B values must be >= 0.0 and <= 1.0") << bad;
    EXPECT_TRUE(XtIsManaged(View_hlineover_dialog)) << bad;
    EXPECT_EQ(Hlinet, 0) << bad;
    // The refused text stays in the field for the user to correct.
    EXPECT_EQ(qtest::xt_field_text(View_hlineored_text), bad);
  }
}

TEST_F(ViewMenu, CancelLeavesBothHiddenLineTogglesOff) {
  open_prompt();
  // Turned on with notify False, so no callback runs and Hlinet stays 0. Cancel then has a toggle
  // to switch off in the main window as well as in the menu.
  XmToggleButtonSetState(Main_hline_tggl, True, False);
  qtest::xt_activate(XtNameToWidget(View_hlineover_dialog, "Cancel"));
  EXPECT_FALSE(XtIsManaged(View_hlineover_dialog));
  EXPECT_EQ(Hlinet, 0);
  EXPECT_FALSE(toggle_on(2));
  EXPECT_FALSE(XmToggleButtonGetState(Main_hline_tggl));
  EXPECT_FALSE(XmToggleButtonGetState(View_hlinespecover_tggl));
}

TEST_F(ViewMenu, TheWindowManagersCloseActsAsOkay) {
  open_prompt();
  // With no colour specified and valid zeros in the fields, nothing gives Okay a reason to refuse.
  qtest::xt_toggle(View_hlinespecover_tggl, False);
  set_field(View_hlineored_text, "0");
  set_field(View_hlineogrn_text, "0");
  set_field(View_hlineoblu_text, "0");
  // The window manager's close is addressed to the shell's window, which exists only once the
  // shell is realized.
  ASSERT_TRUE(qtest::inproc_wait_for([] { return XtIsRealized(XtParent(View_hlineover_dialog)) != 0; }));
  qtest::xt_wm_close(View_hlineover_dialog);
  // The effect is waited for rather than read at once. Hlinet becoming 1 is what tells Okay from
  // Cancel, since both take the prompt down.
  EXPECT_TRUE(qtest::inproc_wait_for([] { return Hlinet == 1; }));
  EXPECT_FALSE(XtIsManaged(View_hlineover_dialog));
}

}  // namespace
