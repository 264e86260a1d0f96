// Keyframe runs without a server or a window, looked at between sub-frames
// through the graphics window's key queue (which a run polls before each
// sub-frame): isosurface values, IJK planes rounded to whole planes, XYZ
// positions and the plane tool move from one keyframe to the next; a
// "mode:" keyframe line swings the displacement factors; the key 'a' stops
// the run, fails its line and puts the time back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "anim/keyframe_cmds.h"
#include "anim/keyframe_run.h"
#include "client/command_dlog.h"
#include "client/interf_settings.h"
#include "interact/movmnt.h"
#include "kept_value.h"
#include "model/anim_state.h"
#include "model/keyframes.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/tools.h"
#include "output/image_settings.h"
#include "render/disobj.h"
#include "time_line.h"
#include "variables/var_time.h"

namespace {

// What the run's poll of the key queue does before each sub-frame: look,
// and answer a key (code, 0 for none).
std::function<int()> Before_sub_frame;

int next_key_seen(int *code, int *kind) {
  const int key = Before_sub_frame ? Before_sub_frame() : 0;
  if (!key) return 0;
  *code = key, *kind = 2;
  return 1;
}

class KeyframeRun : public qtest::PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    animation_extra_init();
    Animon = 0;
    image_settings_defaults();
    Command_proc_err = 0;
    Keyf_use_interactive_parts = 1;
    Batch_mode = 0;
    Movmnt_windep.next_key = next_key_seen;
  }
  void TearDown() override {
    Before_sub_frame = nullptr;
    cmd_process("anim_keyframe: keyframing OFF");
    animation_extra_init();
    image_settings_defaults();
    PartsTest::TearDown();
  }
  static void ok(const std::string &line) { ASSERT_NE(cmd_process(line.c_str()), -1) << line; }
  // A derived part of type made the way its feature makes it, left
  // inactive so that nothing is asked of a server.
  static float *derived(int number, int type) {
    Part_rec *p = qtest::add_part({number, 0, type, "derived", -1, {}, false});
    EXPECT_NE(p, nullptr);
    p->attributes[SLOT_ACTIVE] = 0;
    return p->attributes;
  }
  static void plane_at_z(float z) {
    float a[3] = {0, 0, z}, b[3] = {1, 0, z}, c[3] = {1, 1, z}, d[3] = {0, 1, z};
    plane_position(a, b, c, d, 1);
  }
  static float plane_z() {
    float a[3], b[3], c[3], d[3];
    plane_position(a, b, c, d, 0);
    return a[2];
  }
  qtest::Kept<Movmnt_windep_rec> windep_{Movmnt_windep};
  qtest::Kept<int> batch_{Batch_mode}, interactive_{Keyf_use_interactive_parts};
  qtest::Kept<int> plane_toggle_{Plane_clipp_toggle};
};

TEST_F(KeyframeRun, SurfacesPlaneAndModesMoveFromKeyframeToKeyframe) {
  Part_rec *model = model_part(1, "model");
  model->attributes[SLOT_DISPLACE_BY] = 3;  // displaced by a vector
  model->attributes[SLOT_DISPLACE_FACTOR] = 2;
  model->attributes[SLOT_ELT_REP] = ELT_REP_BORDER;
  float *iso = derived(10, PART_ISOSURFACE), *ijk = derived(11, PART_CLIP),
        *xyz = derived(12, PART_CLIP);
  ijk[SLOT_CLIP_TOOL] = CLIP_TOOL_IJK, xyz[SLOT_CLIP_TOOL] = CLIP_TOOL_XYZ;
  Plane_clipp_toggle = 1;
  // Keyframe 1, then keyframe 2 with every value moved; three sub-frames
  // between them, and keyframe 1 sets up mode shapes of 9 steps.
  iso[52] = 1, ijk[SLOT_CLIP_PLANE_VALUE] = 2, xyz[SLOT_CLIP_PLANE_VALUE] = 1;
  plane_at_z(0);
  ok("anim_keyframe: keyframing ON");
  ok("anim_keyframe: create_keyframe");
  iso[52] = 5, ijk[SLOT_CLIP_PLANE_VALUE] = 5, xyz[SLOT_CLIP_PLANE_VALUE] = 2;
  plane_at_z(4);
  ok("anim_keyframe: create_keyframe");
  ok("anim_keyframe: sub_frames 1 2 3");
  ok("anim_keyframe: command 1 1 mode: 9");

  // Before each sub-frame s the poll sees frame s-1 drawn, except the
  // displacement factors, which the sub-frame has swung already.
  struct Seen {
    float iso, ijk, xyz, plane, factor;
  };
  std::vector<Seen> seen;
  Before_sub_frame = [&] {
    seen.push_back({iso[52], ijk[SLOT_CLIP_PLANE_VALUE], xyz[SLOT_CLIP_PLANE_VALUE], plane_z(),
                    model->attributes[SLOT_DISPLACE_FACTOR]});
    return 0;
  };
  ok("anim_keyframe: run");
  const double step = 3.141592654 / 8;  // pi over (9 - 1) steps
  const Seen want[] = {
      // keyframe 1 itself; the IJK step of 3 * 1/4 = 0.75 rounds to 1 plane;
      // 3 * 2/4 = 1.5 to 2 planes.
      {1, 2, 1, 0, (float)(2 * std::cos(3 * step))},
      {2, 3, 1.25f, 1, (float)(2 * std::cos(2 * step))},
      {3, 4, 1.5f, 2, (float)(2 * std::cos(1 * step))},
  };
  ASSERT_EQ(seen.size(), 3u);
  for (size_t s = 0; s < seen.size(); s++) {
    SCOPED_TRACE("sub-frame " + std::to_string(s + 1));
    EXPECT_FLOAT_EQ(seen[s].iso, want[s].iso);
    EXPECT_FLOAT_EQ(seen[s].ijk, want[s].ijk);
    EXPECT_FLOAT_EQ(seen[s].xyz, want[s].xyz);
    EXPECT_NEAR(seen[s].plane, want[s].plane, 1e-5);
    EXPECT_NEAR(seen[s].factor, want[s].factor, 1e-5);
  }
  // Keyframe 2 drawn last: its surfaces; the plane tool as the last
  // sub-frame left it; the factors as they were before the run.
  EXPECT_FLOAT_EQ(iso[52], 5);
  EXPECT_FLOAT_EQ(ijk[SLOT_CLIP_PLANE_VALUE], 5);
  EXPECT_FLOAT_EQ(xyz[SLOT_CLIP_PLANE_VALUE], 2);
  EXPECT_NEAR(plane_z(), 3, 1e-5);
  EXPECT_FLOAT_EQ(model->attributes[SLOT_DISPLACE_FACTOR], 2);
}

TEST_F(KeyframeRun, KeyAStopsTheRunFailsItsLineAndPutsTheTimeBack) {
  // The time line 0, 1, 4, 9; the run steps over it from step 0 to 3.
  qtest::TimeLine time_line;
  time_line.set({0, 1, 4, 9});
  change_timesteps(4, 0);
  ASSERT_EQ(Current_time, 4);
  for (const char *l : {"anim_keyframe: keyframing ON", "anim_keyframe: create_keyframe",
                        "anim_keyframe: create_keyframe", "anim_keyframe: sub_frames 1 2 5",
                        "anim_keyframe: use_transient_data ON",
                        "anim_keyframe: specify_time_as step", "anim_keyframe: begin_time_step 0",
                        "anim_keyframe: end_time_step 3"})
    ok(l);
  std::vector<float> seen;
  Before_sub_frame = [&] {
    seen.push_back(Current_time);
    // Before sub-frame 1: an 'x', then nothing; before sub-frame 2: 'a'.
    return seen.size() == 1 ? 'x' : seen.size() == 3 ? 'a' : 0;
  };
  Command_proc_err = 0;
  EXPECT_EQ(cmd_process("anim_keyframe: run"), -1);
  EXPECT_EQ(Command_proc_err, 1);
  // Another key is dropped and the run goes on; 'a' stops it before the
  // second sub-frame, which it does not draw.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NE(seen[0], 4) << "the run stepped the time";
  EXPECT_EQ(Current_time, 4) << "the time before the run is current again";
  EXPECT_EQ(Ani_is_running, 0);
}

}  // namespace
