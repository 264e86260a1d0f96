// The isosurface quick panel as real widgets in the real main window with
// the mixed-element model on the real stand-in server: Create makes an
// isosurface of the selected part with the panel's variable and value, the
// refusals of the variable list, a value typed for the selected isosurface
// rebuilds it, and the same value with a model part selected too changes
// the isosurface defaults instead.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/TextF.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "derived/iso.h"
#include "derived/ui/iso_panel.h"
#include "editor_marks.h"
#include "fresh_variables.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "inproc_main_window.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "variables/variables.h"
#include "test_part_list.h"
#include "window_survey.h"
#include "xm_lists.h"
#include "xtest_pointer.h"
#include "xt_shell.h"

namespace {

class IsoPanelModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
    Recrdr = 0;
    mainprt_list_refresh();
    memcpy(defaults_, part_type_defaults(PART_ISOSURFACE), sizeof defaults_);
    ASSERT_EQ(main_feature_manage(2, 1), 1);
    ASSERT_NE(Feature_tbl[2].panel, nullptr);
  }
  void TearDown() override {
    memcpy(part_type_defaults(PART_ISOSURFACE), defaults_, sizeof defaults_);
    variables_.restore();
    ModelWindowTest::TearDown();
  }
  static void select_parts(const std::vector<int> &numbers) {
    qtest::main_list_select_numbers(numbers);
  }
  // Selects the panel list's row of a variable (none for null).
  static void pick(const char *variable) {
    qtest::xm_list_select_tails(Featintr_isovar_list,
                                variable ? std::vector<std::string>{variable} : std::vector<std::string>{});
  }
  static void press(const char *name) {
    qtest::xt_activate(XtNameToWidget(Feature_tbl[2].panel, name));
  }
  static void value(const char *text) {
    qtest::xt_enter_text(Featintr_isoval_text, text);
  }
  float defaults_[PART_ATTR_SLOTS];
  qtest::Variables_kept variables_;
};

TEST_F(IsoPanelModel, CreateRefusalsAndValueChanges) {
  const Part_rec *block = nullptr;
  for (int i = 0; i < Num_p_loaded; i++)
    if (strcmp(parts[i]->name, "Hex block") == 0) block = parts[i];
  ASSERT_NE(block, nullptr);
  const int parent = block->number;
  select_parts({parent});
  main_feature_manage(2, 1);
  ASSERT_GT(qtest::xm_list_items(Featintr_isovar_list).size(), 1u);

  // No variable picked, then two.
  pick(nullptr);
  press("*PartIntrIsoCreat");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select 1 variable to create with.");
  // Two rows, as a shift-click picks them.
  XtVaSetValues(Featintr_isovar_list, XmNselectionPolicy, XmMULTIPLE_SELECT, nullptr);
  XmListSelectPos(Featintr_isovar_list, 1, False);
  XmListSelectPos(Featintr_isovar_list, 2, False);
  XtVaSetValues(Featintr_isovar_list, XmNselectionPolicy, XmEXTENDED_SELECT, nullptr);
  int *positions = nullptr, selected = 0;
  XmListGetSelectedPos(Featintr_isovar_list, &positions, &selected);
  XtFree(reinterpret_cast<char *>(positions));
  ASSERT_EQ(selected, 2);
  press("*PartIntrIsoCreat");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select 1 variable to create with.");

  // The temperature at a value inside its range.
  pick("temperature");
  XmTextFieldSetString(Featintr_isoval_text, const_cast<char *>("5"));
  int before = Num_p_loaded;
  press("*PartIntrIsoCreat");
  EXPECT_EQ(qtest::error_box_text(), "");
  ASSERT_EQ(Num_p_loaded, before + 1);
  const int iso = parts[before]->number;
  EXPECT_EQ(parts[before]->type, PART_ISOSURFACE);
  EXPECT_EQ(parts[before]->attributes[ISO_SLOT_VALUE], 5.0f);
  EXPECT_EQ(parts[before]->attributes[ISO_SLOT_VARIABLE],
            (float)Variables[varindx_by_name("temperature")].id);

  // The isosurface selected: the panel shows it, a typed value changes it.
  select_parts({iso});
  main_feature_manage(2, 1);
  EXPECT_TRUE(XtIsSensitive(Feature_tbl[2].panel)) << "an isosurface that is no copy";
  EXPECT_EQ(qtest::xm_list_items(Featintr_isovar_list).size() > 0, true);
  value("6");
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(part_by_number(iso)->attributes[ISO_SLOT_VALUE], 6.0f);
  // An empty value does nothing.
  value("");
  EXPECT_EQ(part_by_number(iso)->attributes[ISO_SLOT_VALUE], 6.0f);

  // With the model part selected too, the defaults take the value.
  select_parts({iso, parent});
  value("7");
  EXPECT_EQ(part_by_number(iso)->attributes[ISO_SLOT_VALUE], 6.0f);
  EXPECT_EQ(part_type_defaults(PART_ISOSURFACE)[ISO_SLOT_VALUE], 7.0f);

  // Interactive settings need a selection: with none, the delta is not offered.
  XmListDeselectAllItems(Main_part_list);
  EXPECT_NE(qtest::why_not_pressable(Featintr_isodelta_text), "");
}

// Text typed into the Value field that is not a finite number is refused
// with a message naming the field; the field shows its value again and the
// isosurface keeps it.
TEST_F(IsoPanelModel, ValueThatIsNoFiniteNumberIsRefusedAndTheFieldKeepsItsValue) {
  const Part_rec *block = nullptr;
  for (int i = 0; i < Num_p_loaded; i++)
    if (strcmp(parts[i]->name, "Hex block") == 0) block = parts[i];
  ASSERT_NE(block, nullptr);
  select_parts({block->number});
  main_feature_manage(2, 1);
  pick("temperature");
  XmTextFieldSetString(Featintr_isoval_text, const_cast<char *>("5"));
  const int before = Num_p_loaded;
  press("*PartIntrIsoCreat");
  ASSERT_EQ(Num_p_loaded, before + 1);
  const int iso = parts[before]->number;
  select_parts({iso});
  main_feature_manage(2, 1);
  char *shown = XmTextFieldGetString(Featintr_isoval_text);
  const std::string kept = shown;
  XtFree(shown);
  ASSERT_FALSE(kept.empty());

  struct Case {
    const char *typed, *message;
  } cases[] = {
      {"abc", "ERROR: Value: \"abc\" is not a number."},
      {"4e600", "ERROR: Value: \"4e600\" is too large a number."},
      {"12x", "ERROR: Value: \"12x\" is not a number."},
  };
  // Typed with the real keyboard into the field shown on the screen.
  const qtest::WidgetBox b = qtest::widget_box(Featintr_isoval_text);
  ASSERT_TRUE(qtest::xdotool(
      {"mousemove", "--sync", std::to_string(b.x + b.w / 2), std::to_string(b.y + b.h / 2)}));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    // A click puts the cursor in the field, Home and Shift+End select its
    // whole text, which the typing replaces (a triple click is three
    // single clicks when a loaded machine delivers them slowly).
    ASSERT_TRUE(qtest::xdotool({"click", "1"}));
    ASSERT_TRUE(qtest::keys_to_widget(Featintr_isoval_text, {"key", "Home", "shift+End"}));
    ASSERT_TRUE(qtest::keys_to_widget(Featintr_isoval_text, {"type", c.typed}));
    ASSERT_TRUE(qtest::keys_to_widget(Featintr_isoval_text, {"key", "Return"}));
    ASSERT_TRUE(qtest::inproc_events_handled());
    EXPECT_EQ(qtest::error_box_text(), c.message);
    shown = XmTextFieldGetString(Featintr_isoval_text);
    EXPECT_EQ(std::string(shown), kept);
    XtFree(shown);
    EXPECT_EQ(part_by_number(iso)->attributes[ISO_SLOT_VALUE], 5.0f);
  }
}

}  // namespace
