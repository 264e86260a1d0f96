// The detail editor's elevated-surface, contour and profile sections as
// real widgets in the real main window with the mixed-element model on the
// real stand-in server: Get Default and an elevated surface created from
// it, the contour label colour fields and chooser with their marks and
// refusals, and the profile plane fields with Get and Set Tool Coords and
// their recorded lines.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/ui/detail_editor.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "derived/contour.h"
#include "derived/elevsurf.h"
#include "derived/profile.h"
#include "derived/ui/contour_section.h"
#include "derived/ui/elevsrf_section.h"
#include "derived/ui/profile_section.h"
#include "editor_marks.h"
#include "fresh_variables.h"
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "model_window_test.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"
#include "parts/ui/part_detedit_windep.h"
#include "pointer_acts.h"
#include "record_capture.h"
#include "test_frame.h"
#include "ui/color_chooser.h"
#include "variables/variables.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

// XmTextFieldGetString hands back an allocated copy that the caller owns, so the text is moved
// into a std::string before XtFree releases it. A null result reads as an empty string.
std::string text_of(Widget w) {
  char *t = XmTextFieldGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

void enter(Widget w, const std::string &text) {
  qtest::xt_enter_text(w, text.c_str());
}

// Formats a value with four decimals and an exponent, the form these tests expect in the section's
// number fields: 0.625 becomes "6.2500e-01". Comparing texts this way checks the field's format as
// well as its value.
std::string f4(float v) {
  char b[32];
  snprintf(b, sizeof b, "%.4e", v);
  return b;
}

// Fixture for one section of the detail editor at a time. A test calls open() with the section's
// feature number, then works on the section's widgets and on the working settings in
// Part_wrking_attr. The editor, the part selection and the variables are shared by the whole
// process, so TearDown puts them back for the next test.
class SectionModel : public qtest::ModelWindowTest {
 protected:
  // Opens the editor with nothing selected in the part list and with changes not applied at once,
  // so an edit stays in the working settings. The ASSERT leaves only this function, not the
  // calling test, which is why several tests check their section's form right afterwards.
  void open(int feature) {
    Recrdr = 0;
    mainprt_list_refresh();
    XmListDeselectAllItems(Main_part_list);
    ASSERT_EQ(detedit_manage(2, feature), 1);
    qtest::detedit_set_immediate(0);
  }
  void SetUp() override {
    ModelWindowTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be looked
    // for here before the variables are kept.
    if (HasFatalFailure()) return;
    variables_.keep();
  }
  // Also runs after a SetUp that failed, when the list or the dialog may not exist, hence the two
  // null checks. The base class is torn down last because the steps before it still use its
  // window.
  void TearDown() override {
    variables_.restore();
    qtest::detedit_set_immediate(1);
    if (Main_part_list) XmListDeselectAllItems(Main_part_list);
    if (Detaileditor_dialog) detedit_closeCB(nullptr, nullptr, nullptr);
    ModelWindowTest::TearDown();
  }
  // Selects the model part named name in the main list; its number.
  int select_part(const char *name) {
    const std::vector<std::string> rows = qtest::xm_list_items(Main_part_list);
    for (size_t r = 0; r < rows.size(); r++)
      if (rows[r].size() >= strlen(name) &&
          rows[r].compare(rows[r].size() - strlen(name), std::string::npos, name) == 0) {
        // Rows are matched by their ending, so whatever a row shows before the name does not
        // matter. Motif counts list positions from 1, hence r + 1, and False selects the row
        // without calling the list's selection callback.
        XmListSelectPos(Main_part_list, (int)r + 1, False);
        for (int i = 0; i < Num_p_loaded; i++)
          if (strcmp(parts[i]->name, name) == 0) return parts[i]->number;
      }
    // Reached when no row ends in the name, or when no loaded part has exactly that name.
    return -1;
  }
  qtest::Variables_kept variables_;
  std::string log() const {
    const qtest::CaseServers &s = model_->servers();
    return s.log_of(s.started()[0]);
  }
};

TEST_F(SectionModel, ElevatedGetDefaultWithoutVariableFlagsOffsetAndRefusesNothingDrawn) {
  open(8);
  ASSERT_NE(Elev_create_mainform, nullptr);
  EXPECT_TRUE(XtIsManaged(Elev_create_mainform));
  Part_wrking_attr[ELEV_SLOT_VARIABLE] = -1;
  Part_wrkingchng_flags[ELEV_SLOT_OFFSET] = 0;
  enter(Elev_offset_text, "7");
  // Typing may itself have set the flag, so flag and mark are both cleared after the 7 is in
  // place. The flag, mark and zero found later can then only come from Get Default.
  Part_wrkingchng_flags[ELEV_SLOT_OFFSET] = 0;
  XtarvIndicateChange(Elev_offset_text, 0, 1);
  Widget get = XtNameToWidget(Elev_create_mainform, "*ElevDetEdCrGetDefPushBG");
  ASSERT_NE(get, nullptr);
  qtest::xt_activate(get);
  EXPECT_EQ(text_of(Elev_scalefct_text), "1.0000e+00");
  EXPECT_EQ(text_of(Elev_offset_text), "0.0000e+00");
  EXPECT_EQ(Part_wrking_attr[ELEV_SLOT_OFFSET], 0.0f);
  EXPECT_EQ(Part_wrkingchng_flags[ELEV_SLOT_OFFSET], 1);
  EXPECT_EQ(Part_wrking_attr[ELEV_SLOT_SCALE], 1.0f);
  EXPECT_EQ(Part_wrkingchng_flags[ELEV_SLOT_SCALE], 1);
  EXPECT_TRUE(qtest::marked_changed(Elev_scalefct_text));
  EXPECT_TRUE(qtest::marked_changed(Elev_offset_text));

  // Both toggles off is refused and the second stays on in the settings.
  XmToggleButtonSetState(Elev_surf_tggl, True, False);
  // The toggles are set without notifying their callbacks, so the two working settings are written
  // by hand on the next line to agree with them.
  XmToggleButtonSetState(Elev_sidew_tggl, True, False);
  Part_wrking_attr[ELEV_SLOT_SURFACE] = Part_wrking_attr[ELEV_SLOT_SIDEWALL] = 1;
  // The first toggle may go off because the sidewalls are still on; only the second would leave
  // nothing to draw.
  qtest::xt_toggle(Elev_surf_tggl, False);
  EXPECT_EQ(Part_wrking_attr[ELEV_SLOT_SURFACE], 0.0f);
  EXPECT_TRUE(qtest::marked_changed(Elev_surf_tggl));
  EXPECT_EQ(qtest::error_box_text(), "");
  qtest::xt_toggle(Elev_sidew_tggl, False);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Must have either Surface or Sidewalls ON.");
  EXPECT_EQ(Part_wrking_attr[ELEV_SLOT_SIDEWALL], 1.0f);
}

TEST_F(SectionModel, ElevatedGetDefaultOfAVariableIsWhatTheCreatedSurfaceGets) {
  ASSERT_EQ(get_the_results(), 1);
  Command_proc_err = 0;
  ASSERT_GE(cmd_process("variables: activate temperature"), 0);
  const int r = varindx_by_name("temperature");
  ASSERT_GE(r, 0);
  // varindx_by_name gives an index into Variables, while the working setting and
  // default_elev_surf_size take the variable's id.
  const int id = Variables[r].id;
  open(8);
  ASSERT_NE(Elev_create_mainform, nullptr);
  Part_wrking_attr[ELEV_SLOT_VARIABLE] = (float)id;
  Part_wrkingchng_flags[ELEV_SLOT_VARIABLE] = 1;
  for (int c = 47; c <= 49; c++) Part_wrking_attr[c] = 0;
  float scale = 0, offset = 0;
  default_elev_surf_size(id, 0, 0, 0, &scale, &offset);
  // The previous test shows that Get Default gives a scale of 1 when no variable is set. A default
  // of 1 here could not tell the two cases apart.
  ASSERT_NE(scale, 1.0f) << "a default of the variable, not the one without";
  qtest::xt_activate(XtNameToWidget(Elev_create_mainform, "*ElevDetEdCrGetDefPushBG"));
  EXPECT_EQ(text_of(Elev_scalefct_text), f4(scale));
  EXPECT_EQ(text_of(Elev_offset_text), f4(offset));
  EXPECT_FLOAT_EQ(Part_wrking_attr[ELEV_SLOT_OFFSET], offset);
  // The scale went through its field's text.
  EXPECT_FLOAT_EQ(Part_wrking_attr[ELEV_SLOT_SCALE], std::stof(f4(scale)));

  const int parent = select_part("Shell");
  ASSERT_GT(parent, 0);
  const int before = Num_p_loaded;
  const std::string rec = qtest::recorded_lines(
      [] { qtest::xt_activate(Parts_create_button); });
  EXPECT_EQ(qtest::error_box_text(), "");
  ASSERT_EQ(Num_p_loaded, before + 1) << rec << log();
  // The new part is expected at the end of the table, so the count taken before the create is its
  // index.
  const Part_rec *made = parts[before];
  EXPECT_EQ(made->type, PART_ELEVATED);
  EXPECT_FLOAT_EQ(made->attributes[ELEV_SLOT_SCALE], std::stof(f4(scale)));
  EXPECT_FLOAT_EQ(made->attributes[ELEV_SLOT_OFFSET], offset);
  EXPECT_GT(made->element_count, 0) << log();
  EXPECT_NE(rec.find("elevsurf: scale_factor"), std::string::npos) << rec;
  EXPECT_NE(rec.find("elevsurf: create"), std::string::npos) << rec;
  // Created: the marks are gone.
  EXPECT_FALSE(qtest::marked_changed(Elev_scalefct_text));
  EXPECT_FALSE(qtest::marked_changed(Elev_offset_text));
}

TEST_F(SectionModel, ContourLabelColourFieldsPassAllThreeAndMarkThem) {
  open(3);
  ASSERT_NE(Contour_create_mainform, nullptr);
  EXPECT_TRUE(XtIsManaged(Contour_create_mainform));
  Part_wrking_attr[93] = 0.25f, Part_wrking_attr[94] = 0.75f, Part_wrking_attr[95] = 1.0f;
  XmTextFieldSetString(Contour_labelred_text, const_cast<char *>("0.25"));
  XmTextFieldSetString(Contour_labelblu_text, const_cast<char *>("1.00"));
  // Only green is entered through the helper; red and blue merely have their text set. That all
  // three end up marked shows that one entry handles the whole colour. The values 0.25, 0.5 and
  // 1.0 are exact in binary, so they can be compared with EXPECT_EQ.
  enter(Contour_labelgrn_text, "0.5");
  EXPECT_EQ(Part_wrking_attr[93], 0.25f);
  EXPECT_EQ(Part_wrking_attr[94], 0.5f);
  EXPECT_EQ(Part_wrking_attr[95], 1.0f);
  for (Widget w : {Contour_labelred_text, Contour_labelgrn_text, Contour_labelblu_text})
    EXPECT_TRUE(qtest::marked_changed(w));
  // Out of range: refused, the settings as they were.
  enter(Contour_labelblu_text, "1.5");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Label RGB value must be in range: [0.0, 1.0].");
  EXPECT_EQ(Part_wrking_attr[95], 1.0f);
  enter(Contour_subcntr_text, "25");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Subcontour number must be in range: [0, 20].");

  // The chooser writes the three fields and the section passes them.
  qtest::xt_activate(XtNameToWidget(Contour_create_mainform, "*CntrDetEdCrCntrMixButtonPushBG"));
  ASSERT_NE(Colorselect_dialog, nullptr);
  // The chooser must hold this section's own field, or applying a colour would write somewhere
  // else.
  EXPECT_EQ(Colorselect_grn_exttext, Contour_labelgrn_text);
  float r = 0.2f, g = 0.4f, b = 0.6f;
  rgb_popup_color_values(&r, &g, &b, 1);
  colorsel_applyCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(text_of(Contour_labelred_text), "0.20");
  EXPECT_NEAR(Part_wrking_attr[93], 0.2f, 1e-6f);
  EXPECT_NEAR(Part_wrking_attr[94], 0.4f, 1e-6f);
  EXPECT_NEAR(Part_wrking_attr[95], 0.6f, 1e-6f);
  colorsel_cancelCB(nullptr, nullptr, nullptr);

  // A scalar's contour has no component to choose: the menu is not offered.
  EXPECT_NE(qtest::why_not_pressable(Contour_vctcmp_menu[2].widget), "");
  // Clearing the marks of the flagged slots.
  int flags[PART_ATTR_SLOTS] = {};
  // Only the component and slot 93 are flagged, yet the green field, whose value is in slot 94,
  // must lose its mark too: the flag on slot 93 is enough to clear it.
  flags[CONTOUR_SLOT_COMPONENT] = flags[93] = 1;
  Part_rout[PART_CONTOUR].clear_changes(Part_wrking_attr, flags);
  EXPECT_FALSE(qtest::frame_marked(Contour_vctcmp_frame));
  EXPECT_FALSE(qtest::marked_changed(Contour_labelgrn_text));
}

// With no part selected and changes applied at once, the editor edits the
// profile defaults, whose corners are read where the plane tool stands: a
// corner typed with the keys and Return stays, "Set Tool Coords" moves the
// tool there and "Get Tool Coords" reads it back.
TEST_F(SectionModel, AProfileCornerTypedIntoTheDefaultsStaysAndMovesTheTool) {
  qtest::ensure_frame_zero();
  open(10);
  qtest::detedit_set_immediate(1);
  for (Widget w : {Prof_planecrn1x_text, Prof_planecrn3y_text}) {
    SCOPED_TRACE(XtName(w));
    qtest::scroll_into_view(w);
    // Picks a value the field does not already show, so that the typing is a real change. Both
    // candidates are exact in binary.
    const std::string typed = qtest::field_text(w) == f4(0.625f) ? "0.875" : "0.625";
    ASSERT_TRUE(qtest::type_into(w, typed, true));
    EXPECT_EQ(qtest::field_text(w), f4(std::stof(typed)));
    Widget set = XtNameToWidget(Prof_create_mainform, "*ProfDetEdPlaneSetCoordButtonPushBG");
    Widget get = XtNameToWidget(Prof_create_mainform, "*ProfDetEdPlaneGetCoordButtonPushBG");
    ASSERT_NE(set, nullptr);
    ASSERT_NE(get, nullptr);
    qtest::scroll_into_view(set);
    ASSERT_TRUE(qtest::click_widget(set));
    // Get overwrites the field with the tool's position, so the typed value survives only if Set
    // really moved the tool there.
    ASSERT_TRUE(qtest::click_widget(get));
    EXPECT_EQ(qtest::field_text(w), f4(std::stof(typed))) << "the tool was not moved there";
  }
}

TEST_F(SectionModel, ProfilePlaneFieldsAndToolCoordsWithRecordedLines) {
  qtest::ensure_frame_zero();
  open(10);
  ASSERT_NE(Prof_create_mainform, nullptr);
  EXPECT_TRUE(XtIsManaged(Prof_create_mainform));
  Part_wrking_attr[SLOT_FRAME] = 0;
  Widget corner[9] = {Prof_planecrn1x_text, Prof_planecrn1y_text, Prof_planecrn1z_text,
                      Prof_planecrn2x_text, Prof_planecrn2y_text, Prof_planecrn2z_text,
                      Prof_planecrn3x_text, Prof_planecrn3y_text, Prof_planecrn3z_text};
  for (Widget w : corner) XtarvIndicateChange(w, 0, 1);
  const float typed[9] = {0, 0, 0.5f, 1, 0, 0.5f, 1, 1, 0.5f};
  for (int k = 0; k < 9; k++) XmTextFieldSetString(corner[k], const_cast<char *>(f4(typed[k]).c_str()));
  // Return in one field, the second corner's y, must pass all nine texts to the working corners
  // but mark only that field, index 4.
  qtest::xt_activate(corner[4]);
  for (int k = 0; k < 9; k++) EXPECT_EQ(Part_wrking_attr[PROFILE_SLOT_CORNER1 + k], typed[k]) << k;
  for (int k = 0; k < 9; k++) EXPECT_EQ(qtest::marked_changed(corner[k]), k == 4) << k;

  Widget set = XtNameToWidget(Prof_create_mainform, "*ProfDetEdPlaneSetCoordButtonPushBG");
  ASSERT_NE(set, nullptr);
  const std::string rec =
      qtest::recorded_lines([set] { qtest::xt_activate(set); });
  EXPECT_EQ(rec,
            "view_transf: plane 1 0.000000 0.000000 0.500000\n"
            "view_transf: plane 2 1.000000 0.000000 0.500000\n"
            "view_transf: plane 3 1.000000 1.000000 0.500000\n");
  float cursor[3], line[6], plane[9], coef[4];
  // Reads the plane tool itself, three corners of x, y and z in a row, so the move is checked
  // apart from the recorded lines.
  getfdbk(0, cursor, line, plane, coef);
  for (int k = 0; k < 9; k++) EXPECT_NEAR(plane[k], typed[k], 1e-5f) << k;

  // Get Tool Coords brings the tool's corners back into all nine fields,
  // marked, and into the working corners.
  for (Widget w : corner) enter(w, "9");
  // With every field at 9 and unmarked, the tool's values and all nine marks can only come from
  // the button. Unlike a typed entry, Get marks every corner field.
  for (Widget w : corner) XtarvIndicateChange(w, 0, 1);
  qtest::xt_activate(XtNameToWidget(Prof_create_mainform, "*ProfDetEdPlaneGetCoordButtonPushBG"));
  for (int k = 0; k < 9; k++) {
    EXPECT_EQ(text_of(corner[k]), f4(plane[k])) << k;
    EXPECT_TRUE(qtest::marked_changed(corner[k])) << k;
    EXPECT_EQ(Part_wrking_attr[PROFILE_SLOT_CORNER1 + k], plane[k]) << k;
  }
}

}  // namespace
