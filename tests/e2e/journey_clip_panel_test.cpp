// The clip quick panel as a person uses it, with the real pointer and keys
// in the real main window on the real stand-in: an XYZ clip made from a
// model part, then, with the clip selected, "XYZ Box" chosen (the domain
// shown moves to "Inside", as a box is never an intersection) and the box's
// maximum typed: the clip takes the box with the domain the panel shows,
// and the lines recorded say so.  The box's form labels each of its rows:
// "Min" stands on the row of the minimum's toggles, "Max" on the row of the
// maximum's, not beside the minimum corner's fields.
//
// The subset panel's From Part list, given two parts by its Add Part field,
// shows its entries whole: no horizontal scroll bar under it.
//
// Every value field of the derived parts' quick panels, and of the Trace
// Animation Settings dialog, emptied and Return pressed in it: an emptied
// field is no value yet, so nothing is said, applied or recorded.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>

#include <cstdlib>
#include <string>

#include "app/ui/detail_editor.h"
#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "derived/ui/clip_panel.h"
#include "derived/ui/subset_panel.h"
#include "flow/ui/traceanim_dialog.h"
#include "inproc_main_window.h"
#include "journey_geom.h"
#include "model/part_table.h"
#include "parts/ui/part_detedit_windep.h"
#include "ui/mainwin_state.h"
#include "ui/number_field.h"
#include "variables/ui/variables_windep.h"
#include "number_sweep.h"
#include "pointer_acts.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

class JourneyClipPanel : public qtest::JourneyModelRoad {
 protected:
  // The row (top and bottom on the screen) that w stands in.
  static std::pair<int, int> rows_of(Widget w) {
    Position x = 0, y = 0;
    XtTranslateCoords(w, 0, 0, &x, &y);
    Dimension h = 0;
    XtVaGetValues(w, XmNheight, &h, nullptr);
    return {y, y + h};
  }
  // Whether the middle of label a stands within the row of b.
  static bool beside(Widget a, Widget b) {
    const auto la = rows_of(a), rb = rows_of(b);
    const int middle = (la.first + la.second) / 2;
    return middle >= rb.first && middle < rb.second;
  }
  static std::string shown(Widget option_menu) {
    return qtest::xm_label_text(XmOptionButtonGadget(option_menu));
  }
  // The clip panel up, an XYZ clip of the first part made with Create and
  // selected in the part list; its number (0 when it was not made).
  int xyz_clip_of_first_part() {
    click_row(Main_part_list, 1);
    feature(4);
    if (!wait_for([] { return Feature_tbl[4].panel && up(Feature_tbl[4].panel); })) return 0;
    choose(Featintr_cliptype_optmen, "XYZ");
    const int had = Num_p_loaded;
    click(button_labelled(Feature_tbl[4].panel, "      Create      "));
    if (Num_p_loaded != had + 1) return 0;
    const int clip = parts[Num_p_loaded - 1]->number;
    return wait_for([clip] { return qtest::main_list_selected_numbers() == std::vector<int>{clip}; })
               ? clip
               : 0;
  }
};

TEST_P(JourneyClipPanel, ABoxChosenForAClipTakesTheDomainItShows) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  // An XYZ clip of the first part, made with the defaults' domain.
  const int clip = xyz_clip_of_first_part();
  ASSERT_GT(clip, 0) << qtest::xt_take_error();
  EXPECT_EQ(shown(Featintr_clipdomain_optmen), "Intersect");

  // "XYZ Box" with the clip selected: nothing applied yet, "Inside" shown.
  choose(Featintr_cliptype_optmen, "XYZ Box");
  EXPECT_EQ(shown(Featintr_clipdomain_optmen), "Inside");
  // The box form's labels stand on the rows they name.
  Widget min_label = showing(Feature_tbl[4].panel, "PartIntrClipBoxMinLabel");
  Widget max_label = showing(Feature_tbl[4].panel, "PartIntrClipBoxMaxLabel");
  ASSERT_NE(min_label, nullptr);
  ASSERT_NE(max_label, nullptr);
  EXPECT_TRUE(beside(min_label, Featintr_clipboxminx_tggl)) << "\"Min\" is not on the row of the minimum's toggles";
  EXPECT_TRUE(beside(max_label, Featintr_clipboxmaxx_tggl)) << "\"Max\" is not on the row of the maximum's toggles";
  EXPECT_FALSE(beside(max_label, Featintr_clipboxminx_text)) << "\"Max\" stands beside the minimum corner's fields";

  // The box's maximum typed: the clip becomes a box clip inside it.
  const size_t before = record().size();
  type_into(Featintr_clipboxmaxx_text, "1");
  EXPECT_EQ(qtest::xt_take_error(), "");
  const std::string lines = record().substr(before);
  EXPECT_NE(lines.find("clip: tool xyz_box\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("clip: domain inside\n"), std::string::npos)
      << "the clip took the box without the domain the panel shows:\n" << lines;
  // Shown again from the part list: the part holds what the panel showed.
  click_row(Main_part_list, 1);
  click_row(Main_part_list, Num_p_loaded);
  ASSERT_TRUE(wait_for([clip] { return qtest::main_list_selected_numbers() == std::vector<int>{clip}; }));
  EXPECT_EQ(shown(Featintr_cliptype_optmen), "XYZ Box");
  EXPECT_EQ(shown(Featintr_clipdomain_optmen), "Inside");
  EXPECT_EQ(text_of(Featintr_clipboxmaxx_text), "1.0000e+00");
}

// An XYZ clip made interactive with its panel's toggle, its slider's thumb
// dragged with the real pointer: while the button is down the clip's own
// surface is hidden and the surface the server cuts at the slider's value
// is drawn in its place, away from where the clip was; on the release the
// clip lies there.
TEST_P(JourneyClipPanel, AnInteractiveXyzClipFollowsItsSliderWhileDragged) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  const qtest::Pixels model = graphics("model");
  ASSERT_GT(xyz_clip_of_first_part(), 0) << qtest::xt_take_error();
  const qtest::Pixels at_start = graphics("clip");
  ASSERT_GT(pixels_off(model, at_start, 16), 20) << "the clip made shows nothing";

  click(Featintr_clip_intracttggl);
  ASSERT_TRUE(XtIsSensitive(Featintr_clipxyz_intrscale)) << qtest::xt_take_error();
  qtest::Pixels dragged;
  const std::string value = text_of(Featintr_clipxyz_value);
  ASSERT_TRUE(qtest::slider_drag(Featintr_clipxyz_intrscale, 0.8,
                                 [this, &dragged] { dragged = graphics("dragged"); }));
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_NE(text_of(Featintr_clipxyz_value), value) << "the drag left the value where it was";
  EXPECT_GT(pixels_off(model, dragged, 16), 20)
      << "while the slider was dragged the clip vanished: nothing was drawn in its place";
  EXPECT_GT(pixels_off(at_start, dragged, 16), 20)
      << "while the slider was dragged the clip stayed where it was";
  const qtest::Pixels released = graphics("released");
  EXPECT_GT(pixels_off(at_start, released, 16), 20) << "the released clip did not move";
}

class JourneyEmptiedFields : public qtest::JourneyModelRoad {
 protected:
  // Each shown field under root emptied and entered; returns how many.
  int empty_each(Widget root, const std::string &where) {
    const std::vector<Widget> fields = qtest::text_fields_shown(root);
    for (Widget f : fields) {
      SCOPED_TRACE(where + ": " + XtName(f));
      const size_t before = record().size();
      type_into(f, "", true);
      EXPECT_EQ(qtest::xt_take_error(), "") << "an emptied field was refused";
      EXPECT_EQ(record().substr(before), "") << "an emptied field changed something";
    }
    return (int)fields.size();
  }
};

// The panels whose value fields take an emptied field as no value: the
// contour, isosurface, particle-trace, vector arrow, tensor glyph,
// elevated-surface, profile and developed-surface panels (the clip panel's
// IJK and XYZ fields hold a whole range or a place read together, the
// subset panel's a description text).
TEST_P(JourneyEmptiedFields, AnEmptiedValueFieldChangesNothingAndSaysNothing) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  int walked = 0;
  for (int id : {1, 2, 3, 5, 6, 7, 8, 9}) {
    feature(id);
    ASSERT_TRUE(wait_for([id] { return Feature_tbl[id].panel && up(Feature_tbl[id].panel); }));
    walked += empty_each(Feature_tbl[id].panel, Feature_tbl[id].tag);
  }
  // The trace panel's "Animate..." opens the Trace Animation Settings.
  feature(3);
  click(button_labelled(Feature_tbl[3].panel, "Animate..."));
  ASSERT_TRUE(wait_for([] { return Traceanim_dialog && up(Traceanim_dialog); }));
  walked += empty_each(Traceanim_dialog, "Trace Animation Settings");
  EXPECT_GE(walked, 15) << "too few fields showed";
}

TEST_P(JourneyEmptiedFields, TheSubsetPanelShowsItsPartsWhole) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  feature(10);
  ASSERT_TRUE(wait_for([] { return Feature_tbl[10].panel && up(Feature_tbl[10].panel); }));
  for (const char *part : {"2", "1"}) type_into(Featintr_subsetadd_text, part);
  EXPECT_EQ(qtest::xt_take_error(), "");
  int count = 0;
  XtVaGetValues(Featintr_subsetfrom_list, XmNitemCount, &count, nullptr);
  ASSERT_EQ(count, 2);
  Widget across = nullptr;
  XtVaGetValues(XtParent(Featintr_subsetfrom_list), XmNhorizontalScrollBar, &across, nullptr);
  settle();
  EXPECT_FALSE(across && XtIsManaged(across))
      << "the From Part list is too narrow for its entries: they show cut, with a scroll bar";
}

// The part detail editor opens showing its attribute sections whole where
// the screen has room for them (at 1024 x 768 as wide as the screen), also
// once a wider section is opened, and the main window's menus stay in
// reach while it shows.
class JourneyPartEditorWidth : public qtest::JourneyModelRoad {
 protected:
  // How much of the attribute area's rows the area hides sideways (0 or
  // less: none).
  static int hidden_sideways() {
    Widget area = XtNameToWidget(Detaileditor_dialog, "*PartDetEdAttrScrolledWin");
    Widget work = nullptr, clip = nullptr;
    if (area) XtVaGetValues(area, XmNworkWindow, &work, XmNclipWindow, &clip, nullptr);
    if (!work || !clip) return 1 << 20;
    Dimension ww = 0, cw = 0;
    XtVaGetValues(work, XmNwidth, &ww, nullptr);
    XtVaGetValues(clip, XmNwidth, &cw, nullptr);
    return (int)ww - (int)cw;
  }
};

TEST_P(JourneyPartEditorWidth, ItShowsItsSectionsWholeAndLeavesTheMenusInReach) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  menu("Edit", {"Part Feature Detail Editors", "Model Parts..."});
  ASSERT_TRUE(wait_for([] { return up(Detaileditor_dialog); })) << "the editor is not up";
  settle();
  const int screen = GetParam().width;
  for (const char *shown : {"as it opens", "with General Attributes opened"}) {
    SCOPED_TRACE(shown);
    if (std::string(shown) != "as it opens") {
      click(Parts_general_arobut);
      ASSERT_TRUE(wait_for([] { return Parts_gen_form && XtIsManaged(Parts_gen_form); }));
      settle();
    }
    const qtest::ScreenRect at = qtest::shell_on_screen(Detaileditor_dialog);
    EXPECT_LE(at.x + at.w, screen) << "the editor runs off the screen";
    if (screen >= 1280)
      EXPECT_LE(hidden_sideways(), 0) << "the sections show cut, " << at.w << " px wide";
    else
      EXPECT_TRUE(hidden_sideways() <= 0 || (at.x == 0 && at.w == screen))
          << "the sections show cut in an editor " << at.w << " px wide at +" << at.x;
  }
  // The main window's Edit menu comes up under the pointer beside it.
  menu("Edit", {"Part", "Select All"});
  EXPECT_EQ(qtest::main_list_selected_numbers().size(), 3u);
  click(showing(Detaileditor_dialog, "PartClose"));
}

// A value typed into a field of the detail editor without Enter is not
// lost: typing makes Apply Changes pressable (in immediate mode too), and
// pressing it with the pointer does what Enter in the field does: the same
// lines recorded, the same refusal shown.  Walks every field that shows in
// every section of the editor (the variables section and the eleven part
// sections, each opened from its icon, the model part chosen in the parts
// sections): each field is given a new text with Enter (what Enter does),
// its old text with Enter, then the new text again without Enter and
// Apply Changes.
class JourneyEditorTypedFields : public qtest::JourneyModelRoad {
 protected:
  // The recorded lines after the first before chars, without the blocks
  // that say again which parts are selected (written once per selection).
  static std::string changes_since(size_t before) {
    bool in_selection = false;
    return qtest::lines_where(record().substr(before), [&in_selection](const std::string &line) {
      if (line.find("select_begin") != std::string::npos) in_selection = true;
      const bool keep = !in_selection && line.find("select_") == std::string::npos;
      if (line.find("select_end") != std::string::npos) in_selection = false;
      return keep;
    });
  }
  static std::string another_text(const std::string &was) {
    char *end = nullptr;
    const double v = strtod(was.c_str(), &end);
    if (end == was.c_str()) return was + "x";  // a name
    return v == 1.0 ? "2" : "1";
  }
};

TEST_P(JourneyEditorTypedFields, ApplyChangesTakesWhatWasTypedWithoutEnter) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  menu("Edit", {"Part Feature Detail Editors", "Model Parts..."});
  ASSERT_TRUE(wait_for([] { return up(Detaileditor_dialog); })) << "the editor is not up";
  int walked = 0, sections = 0;
  for (int f = 0; f < DETEDIT_FEATURES; f++) {
    const Feature_edit_rec &row = Feature_edtbl[f];
    SCOPED_TRACE(row.label);
    ASSERT_NE(row.button, nullptr);
    click(row.button);
    ASSERT_TRUE(wait_for([f] { return Feature_edit_current == f; })) << "its icon did not open it";
    settle();
    const bool parts = f >= 2;
    int rows = 0;
    if (parts) XtVaGetValues(Parts_listw, XmNitemCount, &rows, nullptr);
    if (rows > 0) click_row(Parts_listw, 1);
    Widget apply = parts ? Parts_apply_button : Var_apply_button;
    ASSERT_NE(apply, nullptr);
    std::vector<Widget> fields = qtest::text_fields_shown(Detaileditor_dialog);
    sections++;
    for (Widget field : fields) {
      if (!XtIsSensitive(field) || !number_field_shows(field)) continue;
      SCOPED_TRACE(XtName(field));
      const std::string was = text_of(field), typed = another_text(was);
      size_t before = record().size();
      type_into(field, typed, true);
      const std::string by_enter = changes_since(before), told_by_enter = qtest::xt_take_error();
      type_into(field, text_of(field) == typed ? was : text_of(field), true);
      qtest::xt_take_error();
      before = record().size();
      // Where the mode gives Apply Changes a use of its own (the subset
      // section's range), it does that too, after what Enter does.
      const bool own_use = XtIsSensitive(apply);
      type_into(field, typed, false);
      ASSERT_TRUE(XtIsSensitive(apply)) << "Apply Changes stays greyed after typing";
      click(apply);
      const std::string by_apply = changes_since(before);
      if (own_use)
        EXPECT_EQ(by_apply.substr(0, by_enter.size()), by_enter)
            << "Apply Changes did not do what Enter does first: " << by_apply;
      else
        EXPECT_EQ(by_apply, by_enter) << "Apply Changes did not do what Enter does";
      EXPECT_EQ(qtest::xt_take_error(), told_by_enter);
      walked++;
    }
  }
  EXPECT_EQ(sections, DETEDIT_FEATURES);
  EXPECT_GE(walked, 40) << "too few fields showed";
  click(showing(Detaileditor_dialog, "PartClose"));
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyEditorTypedFields, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

INSTANTIATE_TEST_SUITE_P(Screens, JourneyPartEditorWidth,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

INSTANTIATE_TEST_SUITE_P(Screens, JourneyEmptiedFields, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

INSTANTIATE_TEST_SUITE_P(Screens, JourneyClipPanel,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
