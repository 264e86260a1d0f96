// The text annotation dialog as a person opens it, in the real main window
// with the real pointer: annotation mode chosen with its selector, the
// dialog opened with the "New Text..." icon, and each of the eight special
// strings clicked in turn.  Whatever panel a choice shows, no two of the
// dialog's showing controls overlap (with no constant variable loaded, the
// empty "Constant Variables" list once stood narrower than its label, and
// the "Number Format" column beside it covered the label's end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/qedit_icons.h"
#include "harness.h"
#include "journey.h"
#include "palette/ui/annot_text_dialog.h"
#include "window_survey.h"
#include "xm_lists.h"

namespace {

class JourneyAnnotTextPanels : public qtest::JourneyTest {};

TEST_P(JourneyAnnotTextPanels, NoChoiceOfSpecialStringLeavesControlsOverlapping) {
  if (alone()) return;
  click(Qedit_selectbut_tbl[1].button);  // annotation mode
  click(Qedit_annot_tbl[0].button);      // "New Text..."
  ASSERT_TRUE(wait_for([] { return Annottext_dialog && up(Annottext_dialog); }))
      << "the text annotation dialog is not up";
  const std::vector<std::string> choices = qtest::xm_list_items(Annottext_special_list);
  ASSERT_EQ(choices.size(), 8u);
  for (int p = 1; p <= (int)choices.size(); p++) {
    click_row(Annottext_special_list, p);
    ASSERT_FALSE(HasFatalFailure()) << choices[p - 1];
    for (const std::string &fault : qtest::survey_window(Annottext_dialog))
      if (fault.find(" overlaps ") != std::string::npos) ADD_FAILURE() << choices[p - 1] << ": " << fault;
  }
  click(showing(Annottext_dialog, "AnnotTextClosePushBG"));
  EXPECT_TRUE(wait_for([] { return !up(Annottext_dialog); }));
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyAnnotTextPanels,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
