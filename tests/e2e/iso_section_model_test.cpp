// The detail editor's isosurface section as real widgets in the real main
// window with the mixed-element model on the real stand-in server: the
// layout by type, the bounds by constraint with their marks, and an
// isosurface created from the section's value.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <string>

#include "app/ui/detail_editor.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "derived/iso.h"
#include "derived/ui/iso_section.h"
#include "editor_marks.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model_window_test.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "pointer_acts.h"
#include "window_survey.h"
#include "xt_shell.h"

namespace {

class IsoSectionModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Recrdr = 0;
    mainprt_list_refresh();
    ASSERT_EQ(detedit_manage(2, 4), 1);
    ASSERT_NE(Iso_create_mainform, nullptr);
    qtest::detedit_set_immediate(0);
  }
  void TearDown() override {
    qtest::detedit_set_immediate(1);
    if (Detaileditor_dialog) detedit_closeCB(nullptr, nullptr, nullptr);
    ModelWindowTest::TearDown();
  }
};

TEST_F(IsoSectionModel, IsovolumeShowsItsBoundsAndHighMarksOnlyMax) {
  EXPECT_TRUE(XtIsManaged(Iso_create_mainform));
  EXPECT_TRUE(XtIsManaged(XtParent(Iso_value_text)));
  EXPECT_FALSE(XtIsManaged(Iso_constraint_frame));
  qtest::xt_activate(Iso_type_menu[1].widget);
  EXPECT_EQ(Part_wrking_attr[ISO_SLOT_TYPE], 1.0f);
  EXPECT_FALSE(XtIsManaged(XtParent(Iso_value_text)));
  EXPECT_TRUE(XtIsManaged(Iso_constraint_frame));
  EXPECT_TRUE(XtIsManaged(XtParent(Iso_constraintmin_text)));
  EXPECT_TRUE(qtest::frame_marked(Iso_type_frame));
  // "High": only Max acts and only Max is marked.
  qtest::xt_activate(Iso_constraint_menu[2].widget);
  EXPECT_EQ(Part_wrking_attr[ISO_SLOT_CONSTRAINT], (float)ISO_HIGH);
  EXPECT_FALSE(XtIsSensitive(Iso_constraintmin_text));
  EXPECT_TRUE(XtIsSensitive(Iso_constraintmax_text));
  qtest::xt_enter_text(Iso_constraintmax_text, "3.5");
  EXPECT_EQ(Part_wrking_attr[ISO_SLOT_MAX], 3.5f);
  EXPECT_TRUE(qtest::marked_changed(Iso_constraintmax_text));
  EXPECT_FALSE(qtest::marked_changed(Iso_constraintmin_text));
  // Back to isosurface: the value again.
  qtest::xt_activate(Iso_type_menu[0].widget);
  EXPECT_TRUE(XtIsManaged(XtParent(Iso_value_text)));
  EXPECT_FALSE(XtIsManaged(Iso_constraint_frame));
  // A value typed outside immediate mode is marked, and stays pending.
  qtest::xt_enter_text(Iso_value_text, "2.5");
  EXPECT_EQ(Part_wrking_attr[ISO_SLOT_VALUE], 2.5f);
  EXPECT_TRUE(qtest::marked_changed(Iso_value_text));
  // Text that is no number is refused and leaves the pending value.
  qtest::xt_enter_text(Iso_value_text, "abc");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Value: \"abc\" is not a number.");
  EXPECT_EQ(Part_wrking_attr[ISO_SLOT_VALUE], 2.5f);
}

// The bounds of an isovolume, Min and Max with their labels, are on the
// screen only while the type chosen with the pointer is Isovolume; the
// Value with its label only while it is Isosurface.
TEST_F(IsoSectionModel, EachTypeShowsItsOwnFieldsOnly) {
  const struct {
    const char *type;
    bool volume;
  } steps[] = {{"Isovolume", true}, {"Isosurface", false}};
  ASSERT_TRUE(qtest::events_and_timers_handled());
  for (const auto &step : steps) {
    SCOPED_TRACE(step.type);
    ASSERT_TRUE(qtest::choose_option(Iso_type_optmen, step.type));
    ASSERT_TRUE(qtest::events_and_timers_handled());
    for (Widget w : {Iso_constraintmin_text, Iso_constraintmin_lbl, Iso_constraintmax_text,
                     Iso_constraintmax_lbl, Iso_constraint_frame})
      EXPECT_EQ(qtest::widget_should_show(w), step.volume) << XtName(w);
    for (Widget w : {Iso_value_text, Iso_value_lbl})
      EXPECT_EQ(qtest::widget_should_show(w), !step.volume) << XtName(w);
  }
}

}  // namespace
