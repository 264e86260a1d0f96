// The interactive clip, dialog side: the refusals, an XYZ clip dragged to
// the top of its slider range and released (the part holds the new value,
// the change is recorded with its selection, the clip stays interactive),
// and the two toggles kept consistent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmd_lines.h"
#include "derived/clip.h"
#include "derived/clip_interactive.h"
#include "derived/clip_realtime.h"
#include "model/part_attr.h"
#include "parts/modatr.h"
#include "record_capture.h"
#include "render/active.h"
#include "road_fixture.h"

namespace {

using namespace qtest;

// The hook installed in SetUp captures nothing, so it writes the numbers of the rebuilt parts
// here. SetUp empties the list, which lets a test compare it whole.
std::vector<int> Rebuilt;

class ClipInteractive : public DerivedRoadTest {
 protected:
  void SetUp() override {
    DerivedRoadTest::SetUp();
    // The whole hook record is saved before one member is replaced, so TearDown can put everything
    // back with a single assignment.
    keep_ = Modatr_calls;
    Modatr_calls.modify_clip_part = [](int n) { Rebuilt.push_back(n); };
    Rebuilt.clear();
    // A clip still interactive is ended before the control records are reset below. Whatever
    // ending it writes to the toggles is then wiped too.
    end_realtime_clips();
    Do_realtime_iso = 0;
    for (auto &c : Clip_interactive_controls) c = Clip_interactive_controls_rec{};
    // Index 0 is the quick panel and index 1 the detail editor. Both count as built, but only the
    // panel's toggle starts out sensitive.
    Clip_interactive_controls[0].built = Clip_interactive_controls[1].built = 1;
    Clip_interactive_controls[0].toggle_sensitive = 1;
  }
  void TearDown() override {
    // The clip is ended while the recording hook is still in place; the saved hooks come back only
    // afterwards.
    end_realtime_clips();
    Do_realtime_iso = 0;
    Modatr_calls = keep_;
    DerivedRoadTest::TearDown();
  }
  // An XYZ clip on X with the slider range -2..8, at 0.
  Part_rec *xyz_clip(int n) {
    Part_rec *c = part(n, 0, "xyz clip", 0, PART_CLIP);
    c->attributes[CLIP_SLOT_KIND] = CLIP_TOOL_XYZ;
    c->attributes[CLIP_SLOT_DOMAIN] = 0;
    c->attributes[CLIP_SLOT_AXIS] = 0;
    c->attributes[CLIP_SLOT_VALUE] = 0;
    // Slots 72 and 73 are the low and high end for axis 0. With a span of 10, the step of 0.5 is a
    // twentieth of the range.
    c->attributes[72] = -2;
    c->attributes[73] = 8;
    c->attributes[SLOT_CLIP_XYZ_STEP] = 0.5f;
    return c;
  }
  Modatr_hooks keep_;
};

TEST_F(ClipInteractive, RefusalsTurnTheToggleOffWithTheirMessage) {
  xyz_clip(21);
  Part_rec *inside = xyz_clip(22);
  inside->attributes[CLIP_SLOT_DOMAIN] = 1;
  Part_rec *box = xyz_clip(23);
  box->attributes[CLIP_SLOT_KIND] = CLIP_TOOL_XYZ_BOX;
  // A list holding only -1 counts as no selection, just like a count of 0. Part 22 fails by its
  // domain and part 23 by its kind, and both get the same message. Part 21 is acceptable, so in
  // the last row only the iso flag can cause the refusal.
  const int none[] = {-1}, two[] = {21, 22}, one[] = {21}, in[] = {22}, bx[] = {23};
  const struct {
    const int *parts;
    int count, iso;
    const char *message;
  } rows[] = {
      {none, 1, 0, "A part must be selected for interactive clipping."},
      {none, 0, 0, "A part must be selected for interactive clipping."},
      {two, 2, 0, "Only one clip part can be interactive at a time."},
      {in, 1, 0, "Interactive clip part must be a plane, cone, cylinder or sphere."},
      {bx, 1, 0, "Interactive clip part must be a plane, cone, cylinder or sphere."},
      {one, 1, 1, "Must turn off interactive iso surfaces before doing interactive clips."},
  };
  for (const auto &row : rows) {
    Do_realtime_iso = row.iso;
    // The toggle is set on first, as a click would leave it. Reading 0 afterwards then shows that
    // the refusal turned it off.
    Clip_interactive_controls[1].toggle = 1;
    testing::internal::CaptureStderr();
    clip_interactive_chng(1, 1, row.parts, row.count);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(row.message), std::string::npos) << row.message << ": " << err;
    EXPECT_EQ(Clip_interactive_controls[1].toggle, 0) << row.message;
    EXPECT_EQ(Do_realtime_clips, -1) << row.message;
  }
  // Off with nothing interactive only greys the sliders.
  Clip_interactive_controls[1].sliders_sensitive = 1;
  // Turning off needs no part list, so a null pointer with a count of 0 is valid here.
  clip_interactive_chng(1, 0, nullptr, 0);
  EXPECT_EQ(Clip_interactive_controls[1].sliders_sensitive, 0);
}

TEST_F(ClipInteractive, AReleasedDragLeavesThePartAtTheNewValueAndTheClipOn) {
  part(1, 0, "block");
  xyz_clip(21);
  const int one[] = {21};
  clip_interactive_chng(1, 1, one, 1);
  ASSERT_EQ(Do_realtime_clips, CLIP_TOOL_XYZ);
  EXPECT_EQ(Clip_interactive_controls[1].toggle, 1);
  EXPECT_EQ(Clip_interactive_controls[1].sliders_sensitive, 1);
  // The slider runs from -100 to 100. The value 0 lies 2/10 of the way from -2 to 8, so the
  // position is -100 + 0.2 * 200 = -60.
  EXPECT_EQ(Clip_interactive_controls[1].xyz_slider, -60) << "0 in -2..8";
  EXPECT_EQ(Clip_interactive_controls[0].toggle_sensitive, 0);

  // The part has to be in the active list before the drag starts, or the -1 expected during the
  // drag would prove nothing.
  part_by_number(21)->attributes[SLOT_VISIBLE] = 1;
  actobj(21);
  ASSERT_GE(active_object_position(Part_cross[21]), 0);
  // Position 40 stands for -2 + 140/200 * 10 = 5.
  clip_xyzinterslider_movmnt(1, 40);
  EXPECT_EQ(active_object_position(Part_cross[21]), -1) << "hidden while dragged";
  clip_xyzinterslider_movmnt(1, 100);
  EXPECT_EQ(Clip_interactive_controls[1].xyz_value, "8.0000e+00");
  const std::string lines = recorded_lines([] { clip_xyzinterslider_changed(); });
  EXPECT_EQ(part_by_number(21)->attributes[CLIP_SLOT_VALUE], 8.0f);
  // Two movements and one release give a single rebuild, so the movements themselves did not
  // rebuild the part.
  EXPECT_EQ(Rebuilt, (std::vector<int>{21}));
  EXPECT_GE(active_object_position(Part_cross[21]), 0) << "shown again";
  EXPECT_EQ(Do_realtime_clips, CLIP_TOOL_XYZ) << "still interactive";
  EXPECT_NE(lines.find("part: select_begin\n 21\npart: select_end\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("clip: value 8.000000"), std::string::npos) << lines;

  // The left arrow moves one slider step down and writes it at once.
  clip_xyzinterslider_arrow(-1);
  EXPECT_EQ(part_by_number(21)->attributes[CLIP_SLOT_VALUE], 7.5f);
  // -100 puts it at the bottom of the range.
  clip_xyzinterslider_movmnt(1, -100);
  // No release follows this movement, so the value is read from the interactive state and not from
  // the part.
  EXPECT_EQ(get_xyz_realtime_value(), -2.0f);
  // The command line ends it, and the toggle shows it.
  std::string err;
  EXPECT_GE(run_lines({"clip: select_default", "clip: interactive OFF"}, &err), 0) << err;
  EXPECT_EQ(Do_realtime_clips, -1);
  EXPECT_EQ(Clip_interactive_controls[1].toggle, 0);
  EXPECT_EQ(Clip_interactive_controls[1].sliders_sensitive, 0);
}

TEST_F(ClipInteractive, ThePanelTakesOverFromTheEditor) {
  xyz_clip(21);
  xyz_clip(22);
  const int first[] = {21}, second[] = {22};
  clip_interactive_chng(1, 1, first, 1);
  ASSERT_EQ(Realtime_clip_ext_part, 21);
  // The editor's clip has greyed the panel's toggle. It is made sensitive by hand so that the
  // panel can be used while part 21 is still interactive.
  Clip_interactive_controls[0].toggle_sensitive = 1;
  clip_interactive_chng(0, 1, second, 1);
  EXPECT_EQ(Clip_interactive_controls[1].toggle, 0);
  EXPECT_EQ(Clip_interactive_controls[1].sliders_sensitive, 0);
  EXPECT_EQ(Clip_interactive_controls[0].toggle, 1);
  // Only one clip is interactive at a time, so part 22 replaces part 21 and the editor's toggle
  // goes off with it.
  EXPECT_EQ(Realtime_clip_ext_part, 22);
  clip_interactive_chng(0, 0, nullptr, 0);
  EXPECT_EQ(Do_realtime_clips, -1);
  EXPECT_EQ(Clip_interactive_controls[0].sliders_sensitive, 0);
  // The editor's clip greys the panel's toggle until the editor lets it go.
  clip_interactive_chng(1, 1, first, 1);
  EXPECT_EQ(Clip_interactive_controls[0].toggle_sensitive, 0);
  clip_interactive_chng(1, 0, nullptr, 0);
  EXPECT_EQ(Clip_interactive_controls[0].toggle_sensitive, 1);
}

}  // namespace
