// What a person types into File > Command... and what the panels change
// stay apart, in the real main window on the real stand-in, driven by the
// real pointer and keys:
// - an attribute line typed outside a modify block waits for its
//   modify_end; a Line Width chosen from the quick-edit panel meanwhile
//   changes the line width alone (it used to hide the part as well, the
//   typed "visible OFF" riding along with the panel's change);
// - a clip given another tool kind by a typed line takes that tool where it
//   stands, as a clip made with it does (a plane clip turned cylinder kept
//   the plane's corners as its axis and came out empty).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/part_list.h"
#include "app/ui/qedit_icons.h"
#include "journey_geom.h"
#include "parts/ui/qedit_part.h"
#include "ui/command_dialog.h"
#include "xm_lists.h"

namespace {

// Two blocks: "Left" drawn red, "Right" green (the first default colours).
const char *const Model = "two_blocks.vtk";

bool reddish(const unsigned char *c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; }

// Pixels drawn (not the background) in one picture and not in the other:
// the same shape drawn in another colour gives none.
long shape_difference(const qtest::Pixels &a, const qtest::Pixels &b) {
  if (!a.ok() || !b.ok() || a.w != b.w || a.h != b.h) return -1;
  auto drawn = [](const qtest::Pixels &p, int x, int y) {
    const unsigned char *c = p.at(x, y), *bg = p.at(0, 0);
    return c[0] != bg[0] || c[1] != bg[1] || c[2] != bg[2];
  };
  long n = 0;
  for (int y = 0; y < a.h; y++)
    for (int x = 0; x < a.w; x++) n += drawn(a, x, y) != drawn(b, x, y);
  return n;
}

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

TEST_P(JourneyPendingChange, AClipGivenAnotherToolByALineTakesThatTool) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", Model);
  ASSERT_FALSE(HasFatalFailure());
  open_command_dialog();
  ASSERT_FALSE(HasFatalFailure());
  type_lines({"part: select_begin", " 1 2", "part: select_end", "clip: begin", "clip: tool plane",
              "clip: create", "clip: end",
              // the blocks hidden: what shows is the clip
              "part: select_begin", " 1 2", "part: select_end", "part: modify_begin",
              "part: visible OFF", "part: modify_end"});
  ASSERT_EQ(qtest::xm_list_items(Main_part_list).size(), 3u);
  ASSERT_GT(shown_pixels(graphics("plane")), 50) << "the plane clip does not show";

  type_lines({"part: select_begin", " 3", "part: select_end", "clip: tool cylinder"});
  const qtest::Pixels turned = graphics("turned");

  // The same clip made with the cylinder from the start, alone on the screen.
  type_lines({"part: select_begin", " 3", "part: select_end", "part: modify_begin",
              "part: visible OFF", "part: modify_end", "part: select_begin", " 1 2",
              "part: select_end", "clip: begin", "clip: tool cylinder", "clip: create", "clip: end",
              "part: select_begin", " 1 2", "part: select_end", "part: modify_begin",
              "part: visible OFF", "part: modify_end"});
  const qtest::Pixels made = graphics("made");
  ASSERT_GT(shown_pixels(made), 50) << "a cylinder clip made from the start does not show";
  EXPECT_GT(shown_pixels(turned), 50) << "the clip turned cylinder came out empty";
  // The same cylinder in both (its colour follows its place in the list).
  const long off = shape_difference(made, turned);
  EXPECT_GE(off, 0);
  EXPECT_LE(off, shown_pixels(made) / 20) << "the clip turned cylinder is not the tool's cylinder";
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyPendingChange, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

}  // namespace
