// The palette section of the variables detail editor as real widgets in the
// in-process main window, with the mixed model's temperature activated on
// the real stand-in server: the simple face's Max edit redraws the legend
// window with the new levels and records its lines; the faces switch; the
// level fields, the colour, the component toggles of a vector; refusals,
// and the marks of deferred mode.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

#include "pointer_acts.h"
#include "app/ui/detail_editor.h"
#include "client/command_dlog.h"
#include "ui/menus.h"
#include "editor_marks.h"
#include "fresh_variables.h"
#include "gl_window.h"
#include "inproc_main_window.h"
#include "model/palette.h"
#include "model/variables.h"
#include "model_window_test.h"
#include "palette/fncedt_dlog.h"
#include "palette/function.h"
#include "palette/ui/fncedt_section.h"
#include "record_capture.h"
#include "ui/color_chooser.h"
#include "ui/window_codes.h"
#include "variables/ui/variables_windep.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"
#include "xt_shell.h"

namespace {

class PaletteSection : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
    Recrdr = 0;
    ASSERT_GE(cmd_process("variables: activate temperature"), 0);
    row_ = varindx_by_name("temperature");
    ASSERT_GE(row_, 0);
    key_ = Variables[row_].palette_id;
    ASSERT_EQ(detedit_manage(2, 0), 1);
    ASSERT_NE(Fncedt_simplelev_maxvalue, nullptr) << "the section is built into the editor";
    var_avlvlist_updt();
    var_select_in_list(0, row_, 5, Var_listbycase, 1);
    ASSERT_EQ(Fncedt_cur_palcnt, 1);
    ASSERT_EQ(Fncedt_wrking_pal.key, key_);
    ASSERT_TRUE(qtest::inproc_wait_for([] {
      XWindowAttributes wa;
      return Funxwin && XGetWindowAttributes(XtDisplay(Funxwidget), Funxwin, &wa) &&
             wa.map_state == IsViewable;
    }));
  }
  void TearDown() override {
    qtest::xt_take_error();
    qtest::detedit_set_immediate(1);
    Fncedt_immed_mode = 1;
    fncedt_palinterfacetype_chngCB(nullptr, (XtPointer)1L, nullptr);
    if (Detaileditor_dialog) detedit_closeCB(nullptr, nullptr, nullptr);
    fncedt_varpal_reinit(nullptr, 0, 1);
    if (key_ > 0) delete_palette(key_, 0);
    variables_.restore();
    qtest::ModelWindowTest::TearDown();
  }
  static std::vector<unsigned char> legend_pixels() {
    // Scrolled into the editor's view, as a person looks at it there.
    qtest::scroll_into_view(Funxwidget);
    Dimension w = 0, h = 0;
    XtVaGetValues(Funxwidget, XmNwidth, &w, XmNheight, &h, nullptr);
    return qtest::window_rgb(XtDisplay(Funxwidget), Funxwin, w, h);
  }
  static void enter(Widget field, const char *text) {
    qtest::xt_enter_text(field, text);
  }
  static std::string field(Widget w) { return qtest::xt_field_text(w); }
  static Palette_rec *pal(int key) {
    Palette_rec *p = nullptr;
    return find_palette(key, 0, &p) == 1 ? p : nullptr;
  }

  qtest::Variables_kept variables_;
  int row_ = -1, key_ = -1;
};

TEST_F(PaletteSection, SimpleMaxRedrawsTheLegendWindowAndRecordsItsLevels) {
  Palette_rec *p = pal(key_);
  ASSERT_NE(p, nullptr);
  const int n = p->levels;
  char first[32];
  snprintf(first, sizeof first, "%.4e", p->values[0]);
  EXPECT_EQ(field(Fncedt_simplelev_minvalue), first);
  EXPECT_TRUE(XtIsManaged(Fncedt_simplelev_maxvalue));
  EXPECT_FALSE(XtIsManaged(Fncedt_lev_value));
  draw_function_dialog_gl();
  const std::vector<unsigned char> before = legend_pixels();

  const float top = p->values[n - 1] + 100.0f;
  char typed[32];
  snprintf(typed, sizeof typed, "%.4e", top);
  const std::string rec = qtest::recorded_lines([&] { enter(Fncedt_simplelev_maxvalue, typed); });
  EXPECT_FLOAT_EQ(p->values[n - 1], top);
  EXPECT_EQ(field(Fncedt_simplelev_maxvalue), typed);
  // The levels between are spread anew; every changed level is recorded.
  const std::vector<std::string> lines = qtest::split_lines(rec);
  ASSERT_GE(lines.size(), 4u) << rec;
  EXPECT_EQ(lines.front(), "function: modify_begin");
  EXPECT_EQ(lines.back(), "function: modify_end");
  EXPECT_EQ(lines[lines.size() - 2], std::string("function: value ") + typed);
  EXPECT_FALSE(qtest::marked_changed(Fncedt_simplelev_maxvalue)) << "immediate mode marks nothing";

  // The legend window shows the new levels: other pixels than before, and
  // what a fresh draw of the working palette gives.
  const std::vector<unsigned char> after = legend_pixels();
  EXPECT_NE(after, before);
  draw_function_dialog_gl();
  EXPECT_EQ(legend_pixels(), after);
}

TEST_F(PaletteSection, DeferredEditsAreMarkedAndWaitForApply) {
  qtest::detedit_set_immediate(0);
  Fncedt_immed_mode = 0;
  Palette_rec *p = pal(key_);
  ASSERT_NE(p, nullptr);
  const float low = p->values[0] - 10.0f;
  char typed[32];
  snprintf(typed, sizeof typed, "%.4e", low);
  std::string rec = qtest::recorded_lines([&] { enter(Fncedt_simplelev_minvalue, typed); });
  EXPECT_EQ(rec, "");
  EXPECT_NE(p->values[0], low) << "the stored palette waits for apply";
  EXPECT_EQ(Fncedt_wrking_pal.values[0], low);
  EXPECT_TRUE(qtest::marked_changed(Fncedt_simplelev_minvalue));
  EXPECT_TRUE(qtest::marked_changed(Fncedt_simplelev_maxvalue));
  // The scale is chosen in the advanced face; the simple one is shown again after.
  qtest::xt_activate(Fncedt_advanced_but);
  qtest::xt_activate(Fncedt_scale_menu[1].widget);
  EXPECT_TRUE(qtest::frame_marked(Fncedt_scale_frame));
  qtest::xt_activate(Fncedt_simple_but);
  EXPECT_EQ(p->scale, 0);
  rec = qtest::recorded_lines([] { fncedt_apply(0, 0); });
  EXPECT_EQ(p->values[0], low);
  EXPECT_EQ(p->scale, 1);
  EXPECT_NE(rec.find(std::string("function: value ") + typed), std::string::npos) << rec;
  EXPECT_NE(rec.find("function: scale quadratic"), std::string::npos) << rec;
  EXPECT_FALSE(qtest::marked_changed(Fncedt_simplelev_minvalue));
  EXPECT_FALSE(qtest::frame_marked(Fncedt_scale_frame));
}

TEST_F(PaletteSection, AdvancedFaceLevelFieldsAndRefusals) {
  qtest::xt_activate(Fncedt_advanced_but);
  EXPECT_EQ(Fncedt_interface_type, 0);
  EXPECT_TRUE(XtIsManaged(Fncedt_lev_value));
  EXPECT_FALSE(XtIsManaged(Fncedt_simplelev_maxvalue));
  Pixel bg = 0;
  XtVaGetValues(Fncedt_advanced_but, XmNbackground, &bg, nullptr);
  EXPECT_EQ(bg, Green.pixel);
  Palette_rec *p = pal(key_);
  ASSERT_NE(p, nullptr);
  const int n = p->levels;

  // "Edit Level" outside 1..n shows level 1.
  for (const char *level : {"0", "99"}) {
    enter(Fncedt_edlevel, level);
    EXPECT_EQ(field(Fncedt_edlevel), "1") << level;
    char v[32];
    snprintf(v, sizeof v, "%.4e", p->values[0]);
    EXPECT_EQ(field(Fncedt_lev_value), v) << level;
  }
  // A level inside shows its value and colour.
  enter(Fncedt_edlevel, "2");
  char v2[32];
  snprintf(v2, sizeof v2, "%.4e", p->values[1]);
  EXPECT_EQ(field(Fncedt_lev_value), v2);
  char red[16];
  snprintf(red, sizeof red, "%.2f", p->colors[1][0]);
  EXPECT_EQ(field(Fncedt_col_red), red);

  // Levels outside 2..21 are refused and the field shows the palette's count.
  enter(Fncedt_funcs, "30");
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Function Levels Must Be >= 2 and <= 21");
  EXPECT_EQ(p->levels, n);
  EXPECT_EQ(field(Fncedt_funcs), std::to_string(n));

  // A scalar's component toggles are insensitive; with one time step the
  // "Over Time" toggle is too.
  EXPECT_FALSE(XtIsSensitive(Fncedt_xcmp_tggl));
  EXPECT_FALSE(XtIsSensitive(Fncedt_histtime_tggl));
  EXPECT_FALSE(XtIsSensitive(Fncedt_histtime_beg));
  // The Interpolate To Level field follows its toggle.
  EXPECT_FALSE(XtIsSensitive(Fncedt_interpto_txt));
  qtest::xt_toggle(Fncedt_interpto_tggl, True);
  EXPECT_TRUE(XtIsSensitive(Fncedt_interpto_txt));
  qtest::xt_toggle(Fncedt_interpto_tggl, False);

  // A colour typed for the edit level goes to that level.
  enter(Fncedt_col_red, "0.25");
  EXPECT_FLOAT_EQ(p->colors[1][0], 0.25f);
  EXPECT_EQ(field(Fncedt_col_red), "0.25");
  // "Mix..." opens the colour chooser on the level's colour.
  qtest::xt_callbacks(Fncedt_mix_but, XmNarmCallback, nullptr);
  ASSERT_NE(Colorselect_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Colorselect_dialog));
  XtUnmanageChild(Colorselect_dialog);

  // The Type menu applies at once in immediate mode.
  const std::string rec =
      qtest::recorded_lines([] { qtest::xt_activate(Fncedt_type_menu[1].widget); });
  EXPECT_EQ(p->type, 1);
  EXPECT_NE(rec.find("function: type banded"), std::string::npos) << rec;
  EXPECT_FALSE(qtest::frame_marked(Fncedt_type_frame));
}

TEST_F(PaletteSection, VectorComponentsAndNoEligibleVariable) {
  ASSERT_GE(cmd_process("variables: activate velocity"), 0);
  const int vrow = varindx_by_name("velocity");
  ASSERT_GE(vrow, 0);
  var_avlvlist_updt();
  XmListDeselectAllItems(Var_avail_list);
  var_select_in_list(0, vrow, 5, Var_listbycase, 1);
  ASSERT_EQ(Fncedt_cur_palcnt, 1);
  EXPECT_TRUE(XtIsSensitive(Fncedt_xcmp_tggl));
  EXPECT_TRUE(XmToggleButtonGetState(Fncedt_mag_tggl));
  // X, then X pressed again: it stays set and the palettes are selected
  // again at X, recorded by the variable's name and the component.
  for (int press = 0; press < 2; press++) {
    const std::string rec = qtest::recorded_lines(
        [&] { qtest::xt_toggle(Fncedt_xcmp_tggl, press == 0 ? True : False); });
    EXPECT_TRUE(XmToggleButtonGetState(Fncedt_xcmp_tggl)) << press;
    EXPECT_FALSE(XmToggleButtonGetState(Fncedt_mag_tggl)) << press;
    EXPECT_EQ(Fncedt_cur_spal, 1) << press;
    EXPECT_EQ(Fncedt_wrking_pal.component, 1) << press;
    EXPECT_NE(rec.find("function: palette velocity x"), std::string::npos) << rec;
  }
  qtest::xt_toggle(Fncedt_mag_tggl, True);
  EXPECT_EQ(Fncedt_cur_spal, 0);

  // Nothing selected: the section is insensitive and holds no palette.
  XmListDeselectAllItems(Var_avail_list);
  var_avail_select(0);
  EXPECT_EQ(Fncedt_cur_palcnt, 0);
  EXPECT_FALSE(XtIsSensitive(Var_sumpalinfo_form));
  cmd_process("variables: deactivate velocity");
}

}  // namespace
