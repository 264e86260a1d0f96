// The keyframe animation's settings record and keyframe list: switching
// keyframing on and off, the changing-geometry rule of the global values,
// growing the list, recording interactive view changes into the current
// keyframe, removing deleted surfaces from the keyframes' lists and the
// one-shot warning about non-interactive surface changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/cases.h"
#include "model/anim_state.h"
#include "model/case_files.h"
#include "model/viewports.h"

namespace {

class KeyframeList : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  void TearDown() override {
    fresh();
    Keyf_clip_part_num = nullptr;
  }
  static void fresh() {
    animation_extra_init();
    Animon = 0;
    check_interactive_surface_keyframe_ani(1);
    Viewport_current = 0;
  }
  static void keyframing(float value) { set_single_global_animation_attribute(value, ANIM_KEYFRAMING); }
  static float global(int index) {
    float v = 0;
    get_single_global_animation_attribute(&v, index);
    return v;
  }
  static const Keyframe_view_rec &view(int keyframe, int viewport) {
    return Keyframes[(size_t)keyframe].key.Vkey[viewport];
  }
};

TEST_F(KeyframeList, SwitchingKeyframingStartsKeepsAndDiscardsTheList) {
  keyframing(1.0f);
  EXPECT_EQ(Animon, 1);
  EXPECT_EQ(Animation_attr.keyframe_slots, 1);
  EXPECT_EQ(Animation_attr.keyframes_defined, 0);
  ASSERT_EQ(Keyframes.size(), 1u);

  // Keyframe 1 grows the list to 11 slots, 2..10 need no growth, 11 to 21.
  struct {
    int number, slots;
  } growth[] = {{1, 11}, {2, 11}, {10, 11}, {11, 21}};
  for (const auto &g : growth) {
    ASSERT_EQ(set_keyframe_number(g.number), 1) << g.number;
    EXPECT_EQ(Animation_attr.keyframe_slots, g.slots) << g.number;
    EXPECT_EQ(Keyframes.size(), (size_t)g.slots) << g.number;
    EXPECT_EQ(Animation_attr.current_keyframe, g.number);
  }
  // A new keyframe has its defaults; an existing one only becomes current.
  const Keyframe_rec &k = Keyframes[11].key;
  EXPECT_EQ(k.hold, 1);
  EXPECT_EQ(k.between_frames, 20);
  for (const auto &line : k.commands) EXPECT_EQ(line[0], 0);
  for (const Keyframe_view_rec &v : k.Vkey) EXPECT_EQ(v.change_count + v.frame_count, 0);
  ASSERT_EQ(set_hold_single(3, 2), 1);
  ASSERT_EQ(set_keyframe_number(2), 1);
  EXPECT_EQ(Animation_attr.keyframes_defined, 11);
  int hold = 0;
  EXPECT_EQ(get_hold_single(&hold, 2), 1);
  EXPECT_EQ(hold, 3);
  // 0 means the one after the current keyframe; a number more than 9 past
  // the slots, or below 1, is refused and changes nothing.
  ASSERT_EQ(set_keyframe_number(0), 1);
  EXPECT_EQ(Animation_attr.current_keyframe, 3);
  EXPECT_EQ(set_keyframe_number(31), -1);
  EXPECT_EQ(set_keyframe_number(-1), -1);
  EXPECT_EQ(Animation_attr.current_keyframe, 3);
  EXPECT_EQ(get_hold_single(&hold, 12), -1);

  // Keyframing 1.0 again keeps every keyframe.
  float values[ANIM_GLOBAL_WORDS];
  get_global_animation_attributes(values);
  values[ANIM_RUN_FROM] = 2;
  values[ANIM_RUN_TO] = 5;
  set_global_animation_attributes(values);
  EXPECT_EQ(Animation_attr.keyframes_defined, 11);
  EXPECT_EQ(global(ANIM_RUN_TO), 5.0f);

  // Off: the list goes with the counters, run_from and run_to, whatever
  // the caller passed; and again on a second call with keyframing off.
  for (int call = 0; call < 2; call++) {
    values[ANIM_KEYFRAMING] = 0;
    values[ANIM_RUN_FROM] = 2;
    values[ANIM_RUN_TO] = 5;
    Animation_attr.current_keyframe = 4;  // as a stale counter would be
    set_global_animation_attributes(values);
    EXPECT_EQ(Animon, 0);
    EXPECT_TRUE(Keyframes.empty());
    EXPECT_EQ(Animation_attr.current_keyframe + Animation_attr.keyframe_slots +
                  Animation_attr.keyframes_defined, 0);
    EXPECT_EQ(global(ANIM_RUN_FROM) + global(ANIM_RUN_TO), 0.0f);
  }
}

TEST_F(KeyframeList, ChangingGeometryAllowsWholeTimeStepsOnly) {
  const int saved_active = Case_info[3].active, saved_change = Geom_change[3];
  Case_info[3].active = 1;
  Geom_change[3] = 2;
  struct {
    float step_by, stored;
  } cases[] = {{2.4f, 2.0f}, {2.5f, 3.0f}, {-2.5f, -2.0f}};
  for (const auto &c : cases) {
    float values[ANIM_GLOBAL_WORDS] = {};
    values[ANIM_STEP_BY] = c.step_by;
    values[ANIM_SPECIFY_TIME_AS] = 0;
    set_global_animation_attributes(values);
    EXPECT_EQ(values[ANIM_STEP_BY], c.stored) << c.step_by;
    EXPECT_EQ(values[ANIM_SPECIFY_STEP_BY], 1.0f);
    EXPECT_EQ(values[ANIM_SPECIFY_TIME_AS], 1.0f);
    EXPECT_EQ(global(ANIM_STEP_BY), c.stored);
  }
  // The array read says 1 while the stored value stays as it is.
  set_single_global_animation_attribute(0.0f, ANIM_SPECIFY_STEP_BY);
  float read[ANIM_GLOBAL_WORDS];
  get_global_animation_attributes(read);
  EXPECT_EQ(read[ANIM_SPECIFY_STEP_BY], 1.0f);
  EXPECT_EQ(global(ANIM_SPECIFY_STEP_BY), 0.0f);
  // An inactive case decides nothing.
  Case_info[3].active = 0;
  get_global_animation_attributes(read);
  EXPECT_EQ(read[ANIM_SPECIFY_STEP_BY], 0.0f);
  Case_info[3].active = saved_active;
  Geom_change[3] = saved_change;
}

TEST_F(KeyframeList, InteractiveChangesGoToTheCurrentKeyframe) {
  const float turn[3] = {0, 15, 0}, none[3] = {0, 0, 0};
  keyframing(1.0f);
  animate_record_keystrokes(turn, 1, 0, nullptr);  // no keyframe is current
  ASSERT_EQ(set_keyframe_number(1), 1);
  animate_record_keystrokes(none, 1, 0, nullptr);  // a step of nothing
  animate_record_keystrokes(turn, 0, 0, nullptr);  // no kind
  EXPECT_EQ(view(1, 0).change_count, 0);
  EXPECT_EQ(view(1, 0).change_capacity, 0);

  // The first change makes room for 10, the tenth for 20.
  Viewport_current = 2;
  for (int n = 1; n <= 10; n++) {
    const float step[3] = {0, (float)n, 0};
    animate_record_keystrokes(step, 1, 0, nullptr);
    EXPECT_EQ(view(1, 2).change_count, n);
    EXPECT_EQ(view(1, 2).change_capacity, n < 10 ? 10 : 20) << n;
  }
  EXPECT_EQ(view(1, 2).change_kind[7], 1);
  EXPECT_EQ(view(1, 2).Valsav[7][1], 7.0f);
  // A frame change keeps a copy of the frames moved, in their order.
  const int frames[2] = {4, 2};
  const float shift[3] = {1, 0, 0};
  animate_record_keystrokes(shift, 7, 2, frames);
  const Keyframe_view_rec &v = view(1, 2);
  ASSERT_EQ(v.change_frame_count[11], 2);
  EXPECT_EQ(v.change_frames[11], (std::vector<int>{4, 2}));
  EXPECT_EQ(v.change_frame_count[10], 0);
  EXPECT_EQ(Viewport_current, 2);

  // A clip motion goes to viewport 0 as part + kind << 20, only while an
  // interactive clip of its tool runs.
  static int clip_part = -1;
  Keyf_clip_part_num = [](int) { return clip_part; };
  animate_record_keystrokes(shift, 10, 0, nullptr);
  EXPECT_EQ(view(1, 0).change_count, 0);
  clip_part = 37;
  animate_record_keystrokes(shift, 10, 0, nullptr);
  ASSERT_EQ(view(1, 0).change_count, 1);
  EXPECT_EQ(view(1, 0).change_kind[1], 37 + 10 * (1 << 20));
  EXPECT_EQ(view(1, 2).change_count, 11);
  EXPECT_EQ(Viewport_current, 2);

  // Keyframing off: nothing is kept.
  keyframing(0.0f);
  animate_record_keystrokes(turn, 1, 0, nullptr);
  EXPECT_TRUE(Keyframes.empty());
}

// Puts isosurface and clip lists of the given parts into keyframe k.
static void list_parts(int k, const std::vector<int> &parts) {
  Keyframe_slot_rec &s = Keyframes[(size_t)k];
  const int n = (int)parts.size();
  s.iso.count = s.iso.capacity = s.clip.count = s.clip.capacity = n;
  s.iso.iso_part_num = s.clip.clip_part_num = parts;
  for (std::vector<float> *a : {&s.iso.iso_ref_frame, &s.iso.iso_type, &s.iso.iso_var_num,
                                &s.iso.iso_x_comp, &s.iso.iso_y_comp, &s.iso.iso_z_comp,
                                &s.iso.iso_value, &s.clip.clip_type, &s.clip.clip_grid,
                                &s.clip.clip_ref_frame, &s.clip.clip_rad_angle}) {
    a->clear();
    for (int p : parts) a->push_back((float)p * 10);
  }
  for (std::vector<Keyf_values> *a : {&s.clip.clip_c1, &s.clip.clip_c2, &s.clip.clip_c3, &s.clip.clip_c4}) {
    a->clear();
    for (int p : parts) a->push_back({(float)p, 0, 1});
  }
}

TEST_F(KeyframeList, DeletedSurfacesLeaveTheListsOfTheirKeyframes) {
  keyframing(1.0f);
  for (int k = 1; k <= 3; k++) ASSERT_EQ(set_keyframe_number(k), 1);
  list_parts(1, {5, 8, 9});
  list_parts(2, {9});
  list_parts(3, {8, 5, 7});
  EXPECT_EQ(iso_key_frame_delete_surface(6, -1), 0);  // in no list: nothing changes
  EXPECT_EQ(Keyframes[1].iso.count, 3);

  EXPECT_EQ(iso_key_frame_delete_surface(8, -1), 1);
  EXPECT_EQ(clip_key_frame_delete_surface(8, -1), 1);
  const Keyframe_slot_rec &one = Keyframes[1], &three = Keyframes[3];
  EXPECT_EQ(one.iso.count, 2);
  EXPECT_EQ(one.iso.capacity, 3);
  EXPECT_EQ(one.iso.iso_part_num[1], 9);
  EXPECT_EQ(one.iso.iso_value[1], 90.0f);
  EXPECT_EQ(one.iso.iso_z_comp[1], 90.0f);
  EXPECT_EQ(three.iso.iso_part_num[0], 5);
  EXPECT_EQ(three.iso.iso_part_num[1], 7);
  EXPECT_EQ(three.clip.count, 2);
  EXPECT_EQ(three.clip.clip_part_num[1], 7);
  EXPECT_EQ(three.clip.clip_c1[1][0], 7.0f);
  EXPECT_EQ(three.clip.clip_rad_angle[0], 50.0f);
  EXPECT_EQ(Keyframes[2].iso.count, 1);

  // One keyframe only; a keyframe past the defined ones does nothing.
  EXPECT_EQ(clip_key_frame_delete_surface(9, 2), 1);
  EXPECT_EQ(Keyframes[2].clip.count, 0);
  EXPECT_EQ(Keyframes[1].clip.count, 2);
  EXPECT_EQ(clip_key_frame_delete_surface(9, 4), 0);
}

TEST_F(KeyframeList, NonInteractiveSurfaceChangeIsToldOnce) {
  keyframing(1.0f);
  testing::internal::CaptureStdout();
  check_interactive_surface_keyframe_ani(0);  // no keyframe yet: silent
  ASSERT_EQ(set_keyframe_number(1), 1);
  check_interactive_surface_keyframe_ani(0);
  check_interactive_surface_keyframe_ani(0);
  std::string out = testing::internal::GetCapturedStdout();
  const std::string text = "WARNING: A clip plane or iso surface change can not be part of the \n"
                           "keyframe animation unless it is modified in interactive mode.\n";
  ASSERT_NE(out.find(text), std::string::npos) << out;
  EXPECT_EQ(out.find(text), out.rfind(text));
  // Re-armed, it is told again.
  check_interactive_surface_keyframe_ani(1);
  testing::internal::CaptureStdout();
  check_interactive_surface_keyframe_ani(0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(text), std::string::npos);
}

TEST_F(KeyframeList, RecorderPrefixTravelsWithRecordingOnly) {
  char prefix[KEYF_PREFIX_BYTES] = "untouched";
  float value = -1;
  ASSERT_EQ(set_single_recorder_attribute(1.0f, KEYF_RECORD, "/tmp/k/f"), 1);
  set_single_recorder_attribute(0.0f, KEYF_RECORD, "/elsewhere");
  get_single_recorder_attribute(&value, KEYF_RECORD, prefix);
  EXPECT_EQ(value, 0.0f);
  EXPECT_STREQ(prefix, "untouched");
  set_single_recorder_attribute(1.0f, KEYF_RECORD, "/tmp/k/g");
  get_single_recorder_attribute(&value, KEYF_RECORD, prefix);
  EXPECT_STREQ(prefix, "/tmp/k/g");
  // A prefix that does not fit is refused whole.
  const std::string longer(KEYF_PREFIX_BYTES, 'x');
  const float rec[2] = {1, 0};
  testing::internal::CaptureStderr();
  EXPECT_EQ(set_recorder_attributes(rec, longer.c_str()), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
  EXPECT_STREQ(Animation_attr.file_prefix, "/tmp/k/g");
  EXPECT_EQ(Animation_attr.recorder[KEYF_FILE_NUMBER], 1.0f);

  animation_extra_init();
  float screen[KEYF_SCREEN_WORDS];
  get_screen_attributes(screen);
  const float window[KEYF_SCREEN_WORDS] = {0, 0, 639, 0, 479};
  EXPECT_EQ(memcmp(screen, window, sizeof screen), 0);
  EXPECT_EQ(Animation_attr.file_prefix[0], 0);
  EXPECT_EQ(global(ANIM_STEP_BY) + global(ANIM_SPECIFY_TIME_AS) + global(ANIM_STEP_SIMTIME), 3.0f);
}

}  // namespace
