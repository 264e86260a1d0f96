// The vector arrow and tensor glyph quick panels and detail-editor
// sections as real widgets in the real main window, with the mixed-element
// model on the real stand-in server: the panels' Create makes real arrow
// and glyph parts from the selected part and the picked variable, refuse
// what they must with their messages, fill themselves from the selected
// parts (a curved arrow part relabels the scale field) or the defaults,
// and apply edits at once; the sections mark edited colour triples whole
// and a creation takes the marks away.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ui/detail_editor.h"
#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "editor_marks.h"
#include "flow/flow_panel.h"
#include "flow/tensor.h"
#include "flow/ui/tensor_panel.h"
#include "flow/ui/tensor_section.h"
#include "flow/ui/vctarrow_panel.h"
#include "flow/ui/vctarrow_section.h"
#include "fresh_variables.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_copy.h"
#include "parts/part_deteditor.h"
#include "parts/ui/part_detedit_windep.h"
#include "render/disobj.h"
#include "ui/color_chooser.h"
#include "variables/variables.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

enum { ARROW_FEATURE = 5, TENSOR_FEATURE = 6, ARROW_SECTION = 7, TENSOR_SECTION = 12 };

std::string text_of(Widget w) { return qtest::xt_field_text(w); }
void enter(Widget w, const char *text) { qtest::xt_enter_text(w, text); }

class GlyphPanels : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    saved_list_ = Quivane_display_list;
    Quivane_display_list = 1;  // the arrows are read back from the recorded line object
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
    Recrdr = 0;
    mainprt_list_refresh();
    for (int type : {PART_ARROW, PART_TENSOR})
      memcpy(defaults_[type == PART_ARROW ? 0 : 1], part_type_defaults(type), sizeof defaults_[0]);
  }
  void TearDown() override {
    memcpy(part_type_defaults(PART_ARROW), defaults_[0], sizeof defaults_[0]);
    memcpy(part_type_defaults(PART_TENSOR), defaults_[1], sizeof defaults_[1]);
    qtest::detedit_set_immediate(1);
    if (Detaileditor_dialog) detedit_closeCB(nullptr, nullptr, nullptr);
    if (Main_part_list) XmListDeselectAllItems(Main_part_list);
    variables_.restore();
    Quivane_display_list = saved_list_;
    ModelWindowTest::TearDown();
  }
  static int model_part(const char *name) {
    for (int i = 0; i < Num_p_loaded; i++)
      if (strcmp(parts[i]->name, name) == 0) return parts[i]->number;
    return -1;
  }
  // The main list's selection becomes numbers, and the feature's panel is
  // shown for it as the icon shows it.
  static void show_panel(int feature, const std::vector<int> &numbers) {
    qtest::main_list_select_numbers(numbers);
    ASSERT_EQ(main_feature_manage(feature, 1), 1);
    ASSERT_NE(Feature_tbl[feature].panel, nullptr);
  }
  static void press(int feature, const char *name) {
    Widget w = XtNameToWidget(Feature_tbl[feature].panel, name);
    ASSERT_NE(w, nullptr) << name;
    qtest::xt_activate(w);
  }
  static void choose(Menu_item_rec *rows, int row) {
    qtest::xt_activate(rows[row].widget);
  }
  // Create in the panel of feature with variable picked in its list; the
  // new part (null when none was made) after the error box is read into *error.
  const Part_rec *create(int feature, Widget list, const char *variable, std::string *error) {
    qtest::xm_list_select_tails(list, {variable});
    const int before = Num_p_loaded;
    press(feature, "*PartIntr" + std::string(feature == ARROW_FEATURE ? "Varo" : "Teng") + "Creat");
    *error = qtest::error_box_text();
    return Num_p_loaded > before ? parts[Num_p_loaded - 1] : nullptr;
  }
  static void press(int feature, const std::string &name) { press(feature, name.c_str()); }
  static int variable_id(const char *name) { return Variables[varindx_by_name(name)].id; }

  float defaults_[2][PART_ATTR_SLOTS];
  qtest::Variables_kept variables_;
  int saved_list_ = 0;
};

TEST_F(GlyphPanels, ArrowPanelCreatesFillsAndRelabelsForCurvedArrows) {
  const int shell = model_part("Shell");
  ASSERT_GT(shell, 0);
  // Nothing selected: the parent is asked for, whatever the list holds.
  show_panel(ARROW_FEATURE, {});
  std::string error;
  EXPECT_EQ(create(ARROW_FEATURE, Featintr_varovar_list, "velocity", &error), nullptr);
  EXPECT_EQ(error, "ERROR: Please select a part to create with.  This part will be the parent part.");

  show_panel(ARROW_FEATURE, {shell});
  ASSERT_EQ(qtest::xm_list_items(Featintr_varovar_list).size(), 1u) << "vectors only";
  XmListDeselectAllItems(Featintr_varovar_list);
  press(ARROW_FEATURE, "*PartIntrVaroCreat");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select 1 variable to create with.");
  // A scalar cannot be picked in the list of vectors; the check behind it
  // refuses one all the same.
  EXPECT_EQ(flow_panel_create(Vctarrow_panel_kind, 1, varindx_by_name("temperature")), -1);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select a VECTOR variable.");

  // Get Default with the model part selected: the arrow defaults take the
  // default scale of the vector picked, as shown in the field.
  press(ARROW_FEATURE, "*PartIntrVaroGetDef");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select one variable first.");
  qtest::xm_list_select_tails(Featintr_varovar_list, {"velocity"});
  part_type_defaults(PART_ARROW)[78] = 123.0f;
  press(ARROW_FEATURE, "*PartIntrVaroGetDef");
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_NE(part_type_defaults(PART_ARROW)[78], 123.0f);
  EXPECT_GT(part_type_defaults(PART_ARROW)[78], 0.0f);
  EXPECT_FLOAT_EQ(part_type_defaults(PART_ARROW)[78], std::stof(text_of(Featintr_varoscalefct_text)));

  // The defaults' scale typed in the panel while the model part is selected.
  enter(Featintr_varoscalefct_text, "0.25");
  EXPECT_EQ(part_type_defaults(PART_ARROW)[78], 0.25f);
  const Part_rec *made = create(ARROW_FEATURE, Featintr_varovar_list, "velocity", &error);
  EXPECT_EQ(error, "");
  ASSERT_NE(made, nullptr);
  const int arrow = made->number;
  EXPECT_EQ(made->type, PART_ARROW);
  EXPECT_EQ(made->attributes[50], (float)variable_id("velocity"));
  EXPECT_EQ(made->attributes[78], 0.25f);
  EXPECT_GT(made->line_object_size, 0) << "arrows recorded";

  // The arrow part selected: a rectilinear one shows "Scale Factor"; the
  // type menu makes it curved at once, and the panel filled again shows
  // "Time        " before the scale field.
  show_panel(ARROW_FEATURE, {arrow});
  EXPECT_EQ(qtest::xm_label_text(Featintr_varosclfct_label), "Scale Factor");
  EXPECT_EQ(text_of(Featintr_varoscalefct_text), "2.5000e-01");
  EXPECT_EQ(qtest::xm_list_items(Featintr_varovar_list).size(), 1u);
  choose(Featintr_varotype_menu, 2);  // "Curved"
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(part_by_number(arrow)->attributes[82], 1.0f);
  show_panel(ARROW_FEATURE, {arrow});
  EXPECT_EQ(qtest::xm_label_text(Featintr_varosclfct_label), "Time        ");
  EXPECT_EQ(XtarvOptionMenuCurrentState(Featintr_varotype_optmen, Featintr_varotype_menu), 2);

  // An emptied field changes nothing; a density out of range is refused.
  const float density = part_by_number(arrow)->attributes[66];
  enter(Featintr_varodensity_text, "");
  EXPECT_EQ(part_by_number(arrow)->attributes[66], density);
  enter(Featintr_varodensity_text, "1.5");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Arrow density must be > 0.0 and <= 1.0");
  EXPECT_EQ(part_by_number(arrow)->attributes[66], density);
  enter(Featintr_varodensity_text, "1");  // put right, as the refused value stays pending
  EXPECT_EQ(qtest::error_box_text(), "");

  // The tip dialog of a part with normal heads: the colour fields are grey
  // until the shape is tipped; its fields pass all three components.
  press(ARROW_FEATURE, "*PartIntrVaroTipSize");
  ASSERT_TRUE(XtIsManaged(Featintr_varotipset_dialog));
  EXPECT_FALSE(XtIsSensitive(Featintr_varotipcolor_form));
  choose(Featintr_varotipshape_menu, 3);
  EXPECT_EQ(part_by_number(arrow)->attributes[83], 3.0f);
  XmTextFieldSetString(Featintr_varotipred_text, const_cast<char *>("0.10"));
  XmTextFieldSetString(Featintr_varotipblu_text, const_cast<char *>("0.30"));
  enter(Featintr_varotipgrn_text, "0.2");
  const float *a = part_by_number(arrow)->attributes;
  EXPECT_FLOAT_EQ(a[88], 0.1f);
  EXPECT_FLOAT_EQ(a[89], 0.2f);
  EXPECT_FLOAT_EQ(a[90], 0.3f);
  qtest::xt_activate(XtNameToWidget(Featintr_varotipset_dialog, "*PartIntrVaroTipClose"));
  EXPECT_FALSE(XtIsManaged(Featintr_varotipset_dialog));
  intrvctarrow_init_tipsect(nullptr);
  EXPECT_TRUE(XtIsSensitive(Featintr_varotipcolor_form));

  // A copy of the arrow part makes the whole panel insensitive.
  ASSERT_EQ(copy_part(1, &arrow), 1);
  const int copy = parts[Num_p_loaded - 1]->number;
  ASSERT_EQ(is_part_a_copy(copy), arrow);
  mainprt_list_refresh();
  show_panel(ARROW_FEATURE, {copy});
  EXPECT_FALSE(XtIsSensitive(Feature_tbl[ARROW_FEATURE].panel));
  show_panel(ARROW_FEATURE, {arrow});
  EXPECT_TRUE(XtIsSensitive(Feature_tbl[ARROW_FEATURE].panel));
}

TEST_F(GlyphPanels, TensorPanelCreatesAGlyphPartAndRefusesWhatTheChecksRefuse) {
  const int block = model_part("Hex block");
  ASSERT_GT(block, 0);
  show_panel(TENSOR_FEATURE, {block});
  ASSERT_EQ(qtest::xm_list_items(Featintr_tengvar_list).size(), 1u) << "tensors only";
  XmListDeselectAllItems(Featintr_tengvar_list);
  press(TENSOR_FEATURE, "*PartIntrTengCreat");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select 1 variable to create with.");
  EXPECT_EQ(flow_panel_create(Tensor_panel_kind, 1, varindx_by_name("temperature")), -1);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select a TENSOR variable.");
  EXPECT_EQ(flow_panel_var_chng(Tensor_panel_kind, 1, varindx_by_name("pressure")), -1);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select a TENSOR variable.");

  // With the model part selected the panel's edits go to the defaults.
  enter(Featintr_tengscalefct_text, "0.05");
  EXPECT_EQ(part_type_defaults(PART_TENSOR)[TG_SCALE], 0.05f);
  std::string error;
  const Part_rec *made = create(TENSOR_FEATURE, Featintr_tengvar_list, "stress", &error);
  EXPECT_EQ(error, "");
  ASSERT_NE(made, nullptr);
  const int glyphs = made->number;
  EXPECT_EQ(made->type, PART_TENSOR);
  EXPECT_EQ(made->attributes[TG_VARIABLE], (float)variable_id("stress"));
  EXPECT_EQ(made->attributes[TG_SCALE], 0.05f);
  EXPECT_GT(made->node_count, 0);

  // The glyph part selected: its edits change it.
  show_panel(TENSOR_FEATURE, {glyphs});
  EXPECT_EQ(text_of(Featintr_tengscalefct_text), "5.0000e-02");
  enter(Featintr_tengscalefct_text, "");
  EXPECT_EQ(part_by_number(glyphs)->attributes[TG_SCALE], 0.05f);
  qtest::xt_toggle(Featintr_tengeigenmidl_tggl, False);
  EXPECT_EQ(part_by_number(glyphs)->attributes[TG_SHOW_MAJOR + 1], 0.0f);
  press(TENSOR_FEATURE, "*PartIntrTengDispSet");
  ASSERT_TRUE(XtIsManaged(Featintr_tengdispattr_dialog));
  enter(Featintr_tengcompgrn_text, "1.5");
  EXPECT_EQ(qtest::error_box_text(),
            "ERROR: Compression color values must be between 0.0 and 1.0 inclusive.");
  EXPECT_EQ(part_by_number(glyphs)->attributes[TG_COMPRESSION_RGB + 1], 0.0f);
  enter(Featintr_tengcompgrn_text, "0");  // put right, as the refused value stays pending
  choose(Featintr_tengtenslinew_menu, 1);  // "2 Pixels"
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(part_by_number(glyphs)->attributes[TG_TENSION_WIDTH], 2.0f);
  intrtensor_dispattr_closeCB(nullptr, nullptr, nullptr);
  EXPECT_FALSE(XtIsManaged(Featintr_tengdispattr_dialog));

  // The tensor icon with an arrow part selected shows the tensor defaults,
  // and the arrow icon with the glyph part selected the arrow defaults.
  part_type_defaults(PART_TENSOR)[TG_SCALE] = 3.0f;
  part_type_defaults(PART_ARROW)[78] = 4.0f;
  show_panel(ARROW_FEATURE, {glyphs});
  EXPECT_EQ(text_of(Featintr_varoscalefct_text), "4.0000e+00");
  show_panel(TENSOR_FEATURE, {glyphs});
  EXPECT_EQ(text_of(Featintr_tengscalefct_text), "5.0000e-02");
  show_panel(TENSOR_FEATURE, {glyphs, block});
  EXPECT_EQ(text_of(Featintr_tengscalefct_text), "3.0000e+00");
}

class GlyphSections : public GlyphPanels {
 protected:
  void open(int section) {
    XmListDeselectAllItems(Main_part_list);
    ASSERT_EQ(detedit_manage(2, section), 1);
    qtest::detedit_set_immediate(0);
  }
};

TEST_F(GlyphSections, TensionColourMarksAllThreeFieldsAndCreateClearsThem) {
  open(TENSOR_SECTION);
  ASSERT_NE(Tensor_create_mainform, nullptr);
  EXPECT_TRUE(XtIsManaged(Tensor_create_mainform));
  XmTextFieldSetString(Tensor_tensred_text, const_cast<char *>("0.25"));
  XmTextFieldSetString(Tensor_tensblu_text, const_cast<char *>("0.75"));
  enter(Tensor_tensgrn_text, "0.5");
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(Part_wrking_attr[TG_TENSION_RGB], 0.25f);
  EXPECT_EQ(Part_wrking_attr[TG_TENSION_RGB + 1], 0.5f);
  EXPECT_EQ(Part_wrking_attr[TG_TENSION_RGB + 2], 0.75f);
  for (Widget w : {Tensor_tensred_text, Tensor_tensgrn_text, Tensor_tensblu_text})
    EXPECT_TRUE(qtest::marked_changed(w));
  for (Widget w : {Tensor_compred_text, Tensor_compgrn_text, Tensor_compblu_text})
    EXPECT_FALSE(qtest::marked_changed(w)) << "the other colour";
  // A line width marks its menu's frame.
  qtest::xt_activate(Tensor_tenslinew_menu[3].widget);
  EXPECT_EQ(Part_wrking_attr[TG_TENSION_WIDTH], 4.0f);
  EXPECT_TRUE(qtest::frame_marked(Tensor_tenslinew_frame));

  // The chooser writes the three compression fields and the section passes them.
  qtest::xt_activate(XtNameToWidget(Tensor_create_mainform, "*TensorDetEdCompMixButtonPushBG"));
  ASSERT_NE(Colorselect_dialog, nullptr);
  EXPECT_EQ(Colorselect_grn_exttext, Tensor_compgrn_text);
  float r = 0.2f, g = 0.4f, b = 0.6f;
  rgb_popup_color_values(&r, &g, &b, 1);
  colorsel_applyCB(nullptr, nullptr, nullptr);
  colorsel_cancelCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(text_of(Tensor_compred_text), "0.20");
  EXPECT_NEAR(Part_wrking_attr[TG_COMPRESSION_RGB], 0.2f, 1e-6f);
  EXPECT_NEAR(Part_wrking_attr[TG_COMPRESSION_RGB + 2], 0.6f, 1e-6f);
  EXPECT_TRUE(qtest::marked_changed(Tensor_compblu_text));

  Command_proc_err = 0;
  ASSERT_GE(cmd_process("variables: activate stress"), 0);
  Part_wrking_attr[TG_VARIABLE] = (float)variable_id("stress");
  Part_wrkingchng_flags[TG_VARIABLE] = 1;
  const int block = model_part("Hex block");
  qtest::main_list_select_numbers({block});
  const int before = Num_p_loaded;
  qtest::xt_activate(Parts_create_button);
  EXPECT_EQ(qtest::error_box_text(), "");
  ASSERT_EQ(Num_p_loaded, before + 1);
  const Part_rec *made = parts[before];
  EXPECT_EQ(made->type, PART_TENSOR);
  EXPECT_EQ(made->attributes[TG_TENSION_RGB + 1], 0.5f);
  EXPECT_EQ(made->attributes[TG_TENSION_WIDTH], 4.0f);
  EXPECT_NEAR(made->attributes[TG_COMPRESSION_RGB + 1], 0.4f, 1e-6f);
  for (Widget w : {Tensor_tensred_text, Tensor_tensgrn_text, Tensor_tensblu_text,
                   Tensor_compred_text, Tensor_compgrn_text, Tensor_compblu_text})
    EXPECT_FALSE(qtest::marked_changed(w));
  EXPECT_FALSE(qtest::frame_marked(Tensor_tenslinew_frame));
}

TEST_F(GlyphSections, ArrowSectionPassesTriplesAndFollowsTypeAndTipShape) {
  open(ARROW_SECTION);
  ASSERT_NE(Varo_create_mainform, nullptr);
  EXPECT_TRUE(XtIsManaged(Varo_create_mainform));
  // A tipped arrow's tip takes a colour of its own.
  qtest::xt_activate(Varo_tipshape_menu[3].widget);  // Tipped
  // The green tip field passes the three colour fields and marks them.
  XmTextFieldSetString(Varo_tipred_text, const_cast<char *>("0.10"));
  XmTextFieldSetString(Varo_tipblu_text, const_cast<char *>("0.30"));
  enter(Varo_tipgrn_text, "0.2");
  EXPECT_FLOAT_EQ(Part_wrking_attr[88], 0.1f);
  EXPECT_FLOAT_EQ(Part_wrking_attr[89], 0.2f);
  EXPECT_FLOAT_EQ(Part_wrking_attr[90], 0.3f);
  for (Widget w : {Varo_tipred_text, Varo_tipgrn_text, Varo_tipblu_text})
    EXPECT_TRUE(qtest::marked_changed(w));
  enter(Varo_tipblu_text, "1.5");
  EXPECT_EQ(qtest::error_box_text(),
            "ERROR: Arrow head color values must be between 0.0 and 1.0 inclusive.");
  EXPECT_FLOAT_EQ(Part_wrking_attr[90], 0.3f);
  // The Y component field stores X, Y and Z in their own slots.
  XmTextFieldSetString(Varo_projcompx_text, const_cast<char *>("0.00"));
  XmTextFieldSetString(Varo_projcompz_text, const_cast<char *>("1.00"));
  enter(Varo_projcompy_text, "0.5");
  EXPECT_EQ(Part_wrking_attr[47], 0.0f);
  EXPECT_EQ(Part_wrking_attr[48], 0.5f);
  EXPECT_EQ(Part_wrking_attr[49], 1.0f);

  // Curved: "Time        " and no projection; tipped: the colour fields.
  qtest::xt_activate(Varo_type_menu[2].widget);
  EXPECT_EQ(Part_wrking_attr[82], 1.0f);
  EXPECT_EQ(qtest::xm_label_text(Varo_sclfactor_label), "Time        ");
  EXPECT_FALSE(XtIsSensitive(Varo_proj_optmen));
  EXPECT_TRUE(qtest::frame_marked(Varo_type_frame));
  qtest::xt_activate(Varo_type_menu[1].widget);
  EXPECT_EQ(Part_wrking_attr[82], 2.0f);
  EXPECT_EQ(qtest::xm_label_text(Varo_sclfactor_label), "Scale Factor");
  EXPECT_TRUE(XtIsSensitive(Varo_proj_optmen));
  qtest::xt_activate(Varo_tipshape_menu[1].widget);
  EXPECT_FALSE(XtIsSensitive(Varo_tipcolor_form));
  qtest::xt_activate(Varo_tipshape_menu[3].widget);
  EXPECT_TRUE(XtIsSensitive(Varo_tipcolor_form));
}

}  // namespace
