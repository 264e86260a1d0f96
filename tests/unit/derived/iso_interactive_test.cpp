// Interactive isosurfaces, dialog side: a manual slider drag over three
// parts makes each part's new value permanent and records it per part, and
// the record replays to the same values; the automatic modes refused while
// an interactive clip runs; Off after Auto keeps the last value; the range
// fields and the isovolume case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/real_text.h"
#include "client/command_dlog.h"
#include "cmd_lines.h"
#include "derived/iso.h"
#include "derived/iso_interactive.h"
#include "derived/iso_panel.h"
#include "derived/iso_realtime.h"
#include "model/part_attr.h"
#include "parts/modatr.h"
#include "parts/part_apply.h"
#include "record_capture.h"
#include "road_fixture.h"

namespace {

using namespace qtest;

std::vector<int> Recreated;

class IsoInteractive : public DerivedRoadTest {
 protected:
  void SetUp() override {
    DerivedRoadTest::SetUp();
    iso_realtime_reset();
    keep_ = Modatr_calls;
    Modatr_calls.modify_iso_part = [](int n) { Recreated.push_back(n); };
    Recreated.clear();
    Do_realtime_clips = -1;
    Iso_interactive_initflg = 0;
    for (auto &c : Iso_interactive_controls) c = Iso_interactive_controls_rec{};
    cmd_part_selection_set(0, nullptr);
    part_mod_clear();
    Cmd_partbatchmod_mode = 0;
  }
  void TearDown() override {
    Modatr_calls = keep_;
    Do_realtime_clips = -1;
    iso_realtime_reset();
    Cmd_partbatchmod_mode = 0;
    part_mod_clear();
    DerivedRoadTest::TearDown();
  }
  // Isosurface parts 11, 12, 13 of values 1, 2, 3 over the range 0..10, manual.
  void three_parts(int mode = 1) {
    for (int k = 0; k < 3; k++) {
      Part_rec *p = part(parts_[k], 0, ("iso" + std::to_string(k)).c_str(), 0, PART_ISOSURFACE);
      p->attributes[ISO_SLOT_VARIABLE] = 5;
      p->attributes[ISO_SLOT_VALUE] = (float)(k + 1);
    }
    int m = mode;
    float lo = 0, hi = 10, d = 0;
    ASSERT_EQ(iso_realtime_attributes(parts_, 3, &m, &lo, &hi, &d, 2, 1), 1);
    ASSERT_EQ(iso_realtime_attributes(parts_, 3, &m, &lo, &hi, &d, 1, 1), 1);
  }
  float value(int n) { return part_by_number(n)->attributes[ISO_SLOT_VALUE]; }
  Modatr_hooks keep_;
  int parts_[3] = {11, 12, 13};
};

TEST_F(IsoInteractive, AReleasedDragRecordsEachPartsValueAndReplaysIt) {
  three_parts();
  const std::string lines = recorded_lines([&] {
    iso_interslider_movmnt(1, 50, parts_, 3);
    iso_interslider_movmnt(1, 60, parts_, 3);
    iso_interslider_changed(1, parts_, 3, 2);
  });
  // Several parts move from their own starting values: start + 0.6 (max - start).
  const float want[3] = {1 + 0.6f * 9, 2 + 0.6f * 8, 3 + 0.6f * 7};
  for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(value(parts_[k]), want[k]) << parts_[k];
  EXPECT_EQ(Recreated, (std::vector<int>{11, 12, 13}));
  EXPECT_EQ(Iso_interactive_controls[1].slider, 0) << "back at 0 for several parts";
  EXPECT_EQ(Iso_interactive_initflg, 0);
  std::vector<std::string> expected;
  for (int k = 0; k < 3; k++) {
    // Written as "%f" gives it where that reads back the same, else with
    // every digit it needs.
    const std::string v = std::string("isos: value ") + real_text(want[k], "%f").c;
    expected.insert(expected.end(), {"part: select_begin", " " + std::to_string(parts_[k]),
                                     "part: select_end", "part: modify_begin", v,
                                     "part: modify_end"});
  }
  EXPECT_EQ(split_lines(lines), expected) << lines;

  // Played on the parts at their old values, the lines set each one's value.
  for (int k = 0; k < 3; k++) part_by_number(parts_[k])->attributes[ISO_SLOT_VALUE] = (float)(k + 1);
  Recreated.clear();
  std::string err;
  EXPECT_GE(run_lines(expected, &err), 0) << err;
  for (int k = 0; k < 3; k++) EXPECT_EQ(value(parts_[k]), want[k]) << parts_[k];
  EXPECT_EQ(Recreated, (std::vector<int>{11, 12, 13}));
}

TEST_F(IsoInteractive, OnePartFollowsTheSliderOverItsRange) {
  three_parts();
  iso_interslider_movmnt(1, -50, parts_, 1);
  EXPECT_FLOAT_EQ(get_iso_realtime_value(11), 2.5f);
  EXPECT_EQ(Iso_interactive_controls[1].value, "2.5000e+00");
  iso_interslider_changed(1, parts_, 1, 2);
  EXPECT_FLOAT_EQ(value(11), 2.5f);
  EXPECT_EQ(Iso_interactive_controls[1].slider, -50) << "one part keeps its place";
  // Released without a selection: nothing changes.
  testing::internal::CaptureStderr();
  iso_interslider_changed(1, nullptr, 0, 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "No parts selected anymore. Interactive Iso Parts out of date."),
            std::string::npos);
}

TEST_F(IsoInteractive, AutoIsRefusedWhileAClipIsInteractiveAndOffKeepsTheLastAutoValue) {
  three_parts(0);
  int unused_mode = 0;
  float unused = 0, step = 0.5f;
  iso_realtime_attributes(parts_, 1, &unused_mode, &unused, &unused, &step, 5, 1);
  Do_realtime_clips = 1;
  testing::internal::CaptureStderr();
  const std::string refused = recorded_lines([&] { iso_interactive_chng(1, 2, parts_, 1, 2); });
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Must turn off interactive clips before doing interactive iso surfaces."),
            std::string::npos);
  EXPECT_EQ(Iso_interactive_controls[1].mode, 0) << "the menu shows Off again";
  EXPECT_EQ(iso_realtime_record(11)->mode, 0);
  EXPECT_EQ(refused, "");
  // The same by command.
  std::string err;
  EXPECT_EQ(run_lines({"part: select_begin", " 11", "part: select_end",
                       "isos: interactive_type auto"}, &err), -1);
  EXPECT_NE(err.find("Must turn off interactive clips"), std::string::npos) << err;

  // Without the clip the commands set the interactive settings.
  Do_realtime_clips = -1;
  EXPECT_GE(run_lines({"part: select_begin", " 12", "part: select_end",
                       "isos: interactive_type auto_cycle", "isos: interactive_rangemax 6",
                       "isos: interactive_auto_delta 0.25"}, &err), 0) << err;
  EXPECT_EQ(iso_realtime_record(12)->mode, 3);
  EXPECT_EQ(iso_realtime_record(12)->range_max, 6.0f);
  EXPECT_EQ(iso_realtime_record(12)->delta, 0.25f);
  EXPECT_EQ(iso_realtime_record(11)->mode, 0) << "only the selected part";
  EXPECT_GE(run_lines({"isos: interactive_type off"}, &err), 0) << err;

  // Without the clip: Auto advances by the step on every redraw step; Off
  // records the mode and then the part's last value.
  Do_realtime_clips = -1;
  iso_interactive_chng(1, 2, parts_, 1, 2);
  EXPECT_EQ(Do_realtime_iso_mode, 2);
  EXPECT_EQ(Iso_interactive_controls[1].slider_sensitive, 0);
  increment_realtime_isos();
  increment_realtime_isos();
  const float last = 1 + 2 * step;
  EXPECT_FLOAT_EQ(get_iso_realtime_value(11), last);
  const std::string lines = recorded_lines([&] { iso_interactive_chng(1, 0, parts_, 1, 2); });
  EXPECT_EQ(Iso_interactive_controls[1].value, "2.0000e+00");
  EXPECT_FLOAT_EQ(value(11), last);
  EXPECT_EQ(split_lines(lines),
            (std::vector<std::string>{"part: select_begin", " 11", "part: select_end",
                                      "isos: interactive_type off", "part: select_begin", " 11",
                                      "part: select_end", "part: modify_begin",
                                      "isos: value 2.000000", "part: modify_end"}))
      << lines;
  EXPECT_EQ(Do_realtime_iso, 0);
}

TEST_F(IsoInteractive, ControlsFollowTheSelection) {
  three_parts();
  // Range fields: an empty one leaves its bound; both empty records nothing.
  iso_interactive_init(1, parts_, 1);
  EXPECT_EQ(Iso_interactive_controls[1].min, "0.0000e+00");
  EXPECT_EQ(Iso_interactive_controls[1].mode, 1);
  EXPECT_EQ(Iso_interactive_controls[1].slider_sensitive, 1);
  Iso_interactive_controls[1].min.clear();
  Iso_interactive_controls[1].max = "4";
  std::string lines = recorded_lines([&] { iso_intersliderrange_chng(1, parts_, 1, 2); });
  EXPECT_EQ(iso_realtime_record(11)->range_min, 0.0f);
  EXPECT_EQ(iso_realtime_record(11)->range_max, 4.0f);
  EXPECT_EQ(Iso_interactive_controls[1].max, "4.0000e+00");
  EXPECT_NE(lines.find("isos: interactive_rangemax 4.000000"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("rangemin"), std::string::npos) << lines;
  Iso_interactive_controls[1].max.clear();
  lines = recorded_lines([&] { iso_intersliderrange_chng(1, parts_, 1, 2); });
  EXPECT_EQ(lines, "");
  // Parts of different variables leave the range empty; several parts show Off.
  part_by_number(13)->attributes[ISO_SLOT_VARIABLE] = 6;
  iso_interactive_init(1, parts_, 3);
  EXPECT_EQ(Iso_interactive_controls[1].min, "");
  EXPECT_EQ(Iso_interactive_controls[1].mode, 0);
  EXPECT_EQ(Iso_interactive_controls[1].slider_sensitive, 0);
  EXPECT_EQ(Iso_interactive_controls[1].delta_sensitive, 1);
  // An isovolume makes every control insensitive.
  part_by_number(12)->attributes[ISO_SLOT_TYPE] = 1;
  iso_interactive_init(0, parts_, 3);
  EXPECT_EQ(Iso_interactive_controls[0].menu_sensitive, 0);
  EXPECT_EQ(Iso_interactive_controls[0].range_sensitive, 0);
  EXPECT_EQ(Iso_interactive_controls[0].delta_sensitive, 0);
}

}  // namespace

namespace {

std::vector<int> Main_list;
int main_list(int, int *count, int **internal, int **numbers) {
  *count = (int)Main_list.size();
  *internal = nullptr;
  *numbers = nullptr;
  if (Main_list.empty()) return 0;
  *numbers = (int *)malloc(sizeof(int) * Main_list.size());
  memcpy(*numbers, Main_list.data(), sizeof(int) * Main_list.size());
  return 1;
}

// The quick panel's slider: a click without a drag takes the selection and
// moves the value once; a drag keeps the parts it started with.
TEST_F(IsoInteractive, QuickPanelSliderTakesTheSelectionAtItsFirstMovement) {
  three_parts();
  auto keep = part_selected_parts_windep;
  part_selected_parts_windep = main_list;
  Main_list = {11};
  intriso_interslider_chng(-50);
  EXPECT_FLOAT_EQ(value(11), 2.5f);
  EXPECT_EQ(Isointr_need_partlistreinit, 1);
  EXPECT_EQ(Isointr_part_cnt, 0);
  EXPECT_EQ(Iso_interactive_initflg, 0);
  // A drag started over part 12 stays with it when the selection changes.
  Main_list = {12};
  EXPECT_EQ(intriso_interslider_movmnt(50), 1);
  Main_list = {13};
  intriso_interslider_chng(50);
  EXPECT_FLOAT_EQ(value(12), 7.5f);
  EXPECT_FLOAT_EQ(value(13), 3.0f);
  // Nothing selected: no drag starts.
  Main_list.clear();
  testing::internal::CaptureStderr();
  EXPECT_EQ(intriso_interslider_movmnt(10), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Isointr_need_partlistreinit, 1);
  part_selected_parts_windep = keep;
}

}  // namespace
