// What a person types into File > Command... and what the panels change
// stay apart, in the real main window on the real stand-in, driven by the
// real pointer and keys:
// - an attribute line typed outside a modify block waits for its
//   modify_end; a Line Width chosen from the quick-edit panel meanwhile
//   changes the line width alone (it used to hide the part as well, the
//   typed "visible OFF" riding along with the panel's change).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/part_list.h"
#include "app/ui/qedit_icons.h"
#include "journey_geom.h"
#include "parts/ui/qedit_part.h"
#include "ui/command_dialog.h"

namespace {

// Two blocks: "Left" drawn red, "Right" green (the first default colours).
const char *const Model = "two_blocks.vtk";

bool reddish(const unsigned char *c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; }

class JourneyPendingChange : public qtest::JourneyModelRoad {
 protected:
  void open_command_dialog() {
    menu("File", {"Command..."});
    ASSERT_TRUE(wait_for([] { return Cmd_entry_text && up(Cmd_entry_text); }));
  }
  void type_lines(const std::vector<std::string> &lines) {
    for (const std::string &line : lines) type_into(Cmd_entry_text, line, true);
    settle();
  }
  // The lines recorded after the last "part: modify_begin", up to its end.
  static std::string last_modify_block() {
    const std::string r = record();
    const size_t at = r.rfind("part: modify_begin");
    return at == std::string::npos ? "" : r.substr(at);
  }
};

TEST_P(JourneyPendingChange, APanelChangeAppliesItselfAloneAndATypedLineWaitsForItsEnd) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", Model);
  ASSERT_FALSE(HasFatalFailure());
  const long red_before = count_pixels(graphics("before"), 0, 0, 1, 1, reddish);
  ASSERT_GT(red_before, 200) << "the red block does not show";

  open_command_dialog();
  ASSERT_FALSE(HasFatalFailure());
  type_lines({"part: visible OFF"});  // outside a modify block: it waits

  click_row(Main_part_list, 1);
  click(Qedit_part_tbl[3].button);  // Line Width
  ASSERT_TRUE(wait_for([] { return Qedit_partlinew_menu[2].widget && up(Qedit_partlinew_menu[2].widget); }));
  click(Qedit_partlinew_menu[2].widget);  // "3 Pixels"
  ASSERT_TRUE(wait_for([] { return last_modify_block().find("line_width 3") != std::string::npos; }))
      << record();

  const std::string block = last_modify_block();
  EXPECT_EQ(block.find("visible"), std::string::npos) << "the panel's change took the typed line:\n"
                                                      << block;
  EXPECT_GT(count_pixels(graphics("panel"), 0, 0, 1, 1, reddish), red_before)
      << "the red block no longer shows, or its lines did not widen";

  // The typed line still waits for its modify_end, and then hides the block.
  type_lines({"part: select_begin", " 1", "part: select_end", "part: modify_end"});
  EXPECT_LT(count_pixels(graphics("typed_end"), 0, 0, 1, 1, reddish), 20)
      << "the typed visible OFF was lost";
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyPendingChange, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

}  // namespace
