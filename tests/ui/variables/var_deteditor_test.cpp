// The variables panel of the Feature Detail Editor as real Motif widgets:
// the calculator's function lists and keypad, and the guided entry of a
// general function's arguments through the Okay button and the active
// variables list.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui/detail_editor.h"
#include "inproc_main_window.h"
#include "kept_value.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "variables/ui/variables_windep.h"
#include "variables/var_calc_guide.h"
#include "variables/var_calc_lib.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

std::string text_of(Widget w) {
  char *t = XmTextGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

int one_selected(int, int *count, int **internal, int **numbers) {
  *count = 1;
  *internal = (int *)calloc(1, sizeof(int));
  *numbers = (int *)malloc(sizeof(int));
  (*numbers)[0] = 1;
  return 1;
}

class VarDetEditor : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    keep_rows_ = Variables;
    keep_cnt_ = Var_avail_cnt;
    keep_parts_ = part_selected_parts_windep;
    const struct {
      const char *name;
      int type;
    } rows[] = {{"temp", 0}, {"velocity", 1}, {"stress", 4}, {"Coordinates", 2}, {"Time", 3}};
    for (const auto &r : rows) {
      Variable_rec v{};
      snprintf(v.name, sizeof v.name, "%s", r.name);
      v.type = r.type;
      v.id = v.uniq_id = (int)rows_.size();
      v.active = 1;
      v.order = 4;
      v.real_valued = 1;
      for (int &s : v.server_id) s = -1;
      v.server_id[0] = v.id;
      rows_.push_back(v);
    }
    Variables = rows_.data();
    Var_avail_cnt = (int)rows_.size();
    part_selected_parts_windep = one_selected;
    ASSERT_EQ(detedit_manage(2, 1), 1);
    ASSERT_NE(Var_create_genfnclist, nullptr);
    var_dialog_init();
    var_exp_clear();
  }
  void TearDown() override {
    var_exp_clear();
    part_selected_parts_windep = keep_parts_;
    Variables = keep_rows_;
    Var_avail_cnt = keep_cnt_;
    if (Detaileditor_dialog) XtUnmanageChild(Detaileditor_dialog);
  }
  static void okay() { qtest::xt_activate(Var_fdbkokay_but); }
  // Picks row r of the table in the active variables list, as a click does.
  static void pick(int r) {
    const std::vector<std::string> items = qtest::xm_list_items(Var_create_actvvarlist);
    for (size_t k = 0; k < items.size(); k++)
      if (items[k] == Variables[r].name) {
        XmListDeselectAllItems(Var_create_actvvarlist);
        XmListSelectPos(Var_create_actvvarlist, (int)k + 1, True);
        return;
      }
    ADD_FAILURE() << Variables[r].name << " is not in the active list";
  }
  static void choose_function(const char *syntax) {
    int row = var_checkfor_genfunc(syntax);
    ASSERT_GE(row, 0);
    XmListSelectPos(Var_create_genfnclist, row + 1, True);
  }

  std::vector<Variable_rec> rows_;
  Variable_rec *keep_rows_ = nullptr;
  // The per-case counts go with the table the test puts in place.
  qtest::Kept<int[MAX_CASES]> keep_case_counts_{Var_caseavail_cnt};
  int keep_cnt_ = 0;
  int (*keep_parts_)(int, int *, int **, int **) = nullptr;
};

TEST_F(VarDetEditor, ListsAndKeypadOfferTheLibrary) {
  const std::vector<std::string> gen = qtest::xm_list_items(Var_create_genfnclist);
  ASSERT_EQ(gen.size(), (size_t)NVC_FUNCTIONS);
  EXPECT_EQ(gen[0], "Area(part)");
  EXPECT_EQ(qtest::xm_list_items(Var_create_mthfnclist).front(), "ABS");
  EXPECT_EQ(qtest::xm_list_items(Var_create_mthfnclist).back(), "TAN");
  // Keys insert their symbols; a math function inserts its name and "(".
  qtest::xt_activate(Var_calc_btns[24]);  // PI
  qtest::xt_activate(Var_calc_btns[18]);  // -
  XmListSelectPos(Var_create_mthfnclist, 13, True);                  // SQRT
  qtest::xt_activate(Var_calc_btns[0]);   // [X]
  EXPECT_EQ(text_of(Var_create_wrkexp), "PI-SQRT([X]");
}

TEST_F(VarDetEditor, GuidedEntryClosesAScalarCallAtOnce) {
  choose_function("Max(part,variable,component)");
  EXPECT_EQ(text_of(Var_create_newvname), "Max");
  EXPECT_EQ(text_of(Var_create_wrkexp), "Max(");
  okay();  // the selected parts
  EXPECT_EQ(text_of(Var_create_wrkexp), "Max(plist,");
  pick(0);  // temp, a scalar: the component is skipped
  EXPECT_EQ(text_of(Var_create_wrkexp), "Max(plist,temp)");
  EXPECT_EQ(Calc_guide_waiting, 0);
  EXPECT_EQ(text_of(Var_create_fdbk), "");

  // A vector goes on to its component, with the component's prompt.
  choose_function("Max(part,variable,component)");
  okay();
  pick(1);
  EXPECT_EQ(text_of(Var_create_wrkexp), "Max(plist,velocity,");
  EXPECT_EQ(text_of(Var_create_fdbk),
            std::string(Nvc_defs[36].description) + "\n\n" +
                "Enter a vector component [X], [Y],\n[Z] or [] for magnitude and select Okay.");
  qtest::xt_activate(Var_calc_btns[1]);  // [Y]
  okay();
  EXPECT_EQ(text_of(Var_create_wrkexp), "Max(plist,velocity,[Y])");
}

TEST_F(VarDetEditor, GuidedEntryOfTensorsAndRefusedArguments) {
  choose_function("TensorVonMises(part, 1 Tensor(or 3 Principals or 6 Tensor Components))");
  okay();
  pick(2);  // a tensor closes the call after it
  EXPECT_EQ(text_of(Var_create_wrkexp), "TensorVonMises(plist,stress)");
  // A vector where a scalar is asked for is refused: nothing inserted, the
  // guide still waits for it.
  choose_function("Speed(part, velocity)");
  okay();
  pick(0);
  EXPECT_EQ(text_of(Var_create_wrkexp), "Speed(plist,");
  EXPECT_EQ(Calc_guide_waiting, 1);
  pick(1);
  EXPECT_EQ(text_of(Var_create_wrkexp), "Speed(plist,velocity)");
  // A typed name survives while the expression is empty.
  var_exp_clear();
  XmTextSetString(Var_create_newvname, const_cast<char *>("mine"));
  choose_function("Speed(part, velocity)");
  EXPECT_EQ(text_of(Var_create_newvname), "mine");
  // With no function in progress, a variable goes in as an operand.
  var_exp_clear();
  pick(0);
  EXPECT_EQ(text_of(Var_create_wrkexp), "temp");
}

}  // namespace

namespace {

// The extended CFD dialog opened from the panel's button: its start values,
// a SET button, an Okay that stays up on a refusal, and Cancel.
TEST_F(VarDetEditor, ExtendedCfdDialogShowsTheSettingsAndKeepsUpOnARefusal) {
  int none = -1;
  float one = 1.0f, ratio = 1.4f;
  plot3d_extended_variables(&none, &none, &none, &none, &none, &one, &one, &one, &one, &one,
                            &ratio, 1);
  Widget open = XtNameToWidget(Var_avail_form, "VarExtCFDPushBG");
  ASSERT_NE(open, nullptr);
  qtest::xt_activate(open);
  ASSERT_NE(Varcfd_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Varcfd_dialog));
  EXPECT_EQ(text_of(Varcfd_dens_text), "1.0000e+00");
  EXPECT_EQ(text_of(Varcfd_ratiospec_text), "1.4000e+00");
  EXPECT_EQ(text_of(Varcfd_freespdsnd_text), "1.0000e+00");
  EXPECT_EQ(text_of(Varcfd_totlener_text), "");
  EXPECT_FALSE(XmToggleButtonGetState(Varcfd_showextvars_tggl));
  const std::vector<std::string> names = qtest::xm_list_items(Varcfd_avail_list);
  ASSERT_EQ(names.size(), rows_.size());
  // SET puts the one selected variable into its row's field.
  XmListSelectPos(Varcfd_avail_list, 1, False);
  qtest::xt_activate(XtNameToWidget(Varcfd_dialog, "*VarCFDSetPushBG"));
  EXPECT_EQ(text_of(Varcfd_dens_text), "temp");
  XmTextSetString(Varcfd_totlener_text, const_cast<char *>("temp"));
  XmTextSetString(Varcfd_momn_text, const_cast<char *>("velocity"));
  XmTextSetString(Varcfd_velo_text, const_cast<char *>("velocity"));
  Widget okay = XtNameToWidget(Varcfd_dialog, "VarCFDClosePushBG");
  ASSERT_NE(okay, nullptr);
  qtest::xt_activate(okay);
  EXPECT_TRUE(XtIsManaged(Varcfd_dialog));  // refused: both vectors named
  int energy = 0;
  plot3d_extended_variables(nullptr, &energy, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(energy, -1);  // nothing stored
  XtUnmanageChild(Varcfd_dialog);
}

// Selecting a variable computed with "CmplxTransResp" shows the phase
// section at its angle; selecting another hides it.
TEST_F(VarDetEditor, TransientResponseSectionFollowsTheSelection) {
  Variable_rec cs = rows_[0], tr = rows_[0];
  snprintf(cs.name, sizeof cs.name, "cs");
  cs.type = 5;
  cs.id = cs.uniq_id = cs.server_id[0] = (int)rows_.size();
  snprintf(tr.name, sizeof tr.name, "tr");
  tr.id = tr.uniq_id = tr.server_id[0] = (int)rows_.size() + 1;
  tr.computed = 1;
  tr.expression = strdup("CmplxTransResp(plist,cs,30.000000)");
  rows_.push_back(cs);
  rows_.push_back(tr);
  Variables = rows_.data();
  Var_avail_cnt = (int)rows_.size();
  var_dialog_init();
  auto select = [](const char *name) {
    const std::vector<std::string> items = qtest::xm_list_items(Var_avail_list);
    for (size_t k = 0; k < items.size(); k++)
      if (items[k].compare(0, strlen(name) + 1, std::string(name) + " ") == 0) {
        XmListDeselectAllItems(Var_avail_list);
        XmListSelectPos(Var_avail_list, (int)k + 1, True);
        return;
      }
    ADD_FAILURE() << name << " is not listed";
  };
  select("tr");
  EXPECT_TRUE(XtIsManaged(Var_transresp_frame));
  EXPECT_EQ(text_of(Var_transresp_phase), "3.0000e+01");
  int value = 0;
  XmScaleGetValue(Var_transrespphase_scale, &value);
  EXPECT_EQ(value, 30);
  select("temp");
  EXPECT_FALSE(XtIsManaged(Var_transresp_frame));
  free(rows_.back().expression);
  rows_.back().expression = nullptr;
}

}  // namespace
