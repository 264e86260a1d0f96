// The keyframe animation on disk: the keyframe file and the "animate_view"
// archive section, their byte sizes for the worked example, what each
// carries (the section's isosurface arrays and loose values), restores in a
// fresh process, older file versions, and truncated or damaged bodies that
// fail with their reason and change nothing.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "anim/anim_window.h"
#include "anim/keyframe_file.h"
#include "forked.h"
#include "harness.h"
#include "model/anim_state.h"
#include "model/viewports.h"
#include "section_file.h"
#include "seeded_rng.h"

using namespace qtest;

namespace {

typedef std::vector<unsigned char> Bytes;

class KeyframeFile : public ::testing::Test {
 protected:
  TempDir dir{"qkeyf"};

  void SetUp() override { fresh(); }
  void TearDown() override { fresh(); }
  static void fresh() {
    animation_extra_init();
    Animon = 0;
    Keyf_use_interactive_parts = Keyf_render_offscreen = Keyf_reserved_word = 0;
    float one = 1.0f;
    de_saturate_factor(&one, 1);
  }

  // The worked example: keyframing on, one keyframe, no surface parts, no
  // recorded change, one local frame captured into every view of keyframe 1.
  static void example() {
    set_single_global_animation_attribute(1.0f, ANIM_KEYFRAMING);
    ASSERT_EQ(set_keyframe_number(1), 1);
    for (int v = 0; v < KEYF_VIEWPORTS; v++) {
      Keyframe_view_rec &r = Keyframes[1].key.Vkey[v];
      r.look_at[2] = (float)v;
      r.look_from[2] = 10.0f + (float)v;
      r.view_matrix[0] = r.rotation[5] = r.translation[10] = r.scale[15] = 1.0f;
      r.frame_count = 1;
      r.frame_numbers = {7};
      Keyf_matrix m{};
      for (int i = 0; i < 16; i++) m[(size_t)i] = (float)(v * 16 + i);
      r.frame_rotation = r.frame_translation = r.frame_scale = r.frame_combined = {m};
    }
    snprintf(Animation_attr.file_prefix, sizeof Animation_attr.file_prefix, "/tmp/k/f");
    char lines[KEYF_COMMANDS][KEYF_COMMAND_BYTES] = {"bright: 2", "", "play: x.cmd"};
    ASSERT_EQ(set_keyframe_commands(lines, 1), 1);
  }
  // A change of frames 3 and 1 recorded in viewport 4 of keyframe 1.
  static void one_change() {
    const int frames[2] = {3, 1};
    const float values[3] = {0, 90, 0};
    Viewport_current = 4;
    animate_record_keystrokes(values, 6, 2, frames);
    Viewport_current = 0;
  }
  // An isosurface list of capacity 3 (two parts) and a clip list of
  // capacity 2 (one part) in keyframe 1.
  static void surfaces() {
    Keyframe_iso_list_rec &i = Keyframes[1].iso;
    i.count = 2;
    i.capacity = 3;
    i.iso_part_num = {11, 12, 0};
    for (std::vector<float> *a : {&i.iso_ref_frame, &i.iso_type, &i.iso_var_num, &i.iso_x_comp,
                                  &i.iso_y_comp, &i.iso_z_comp, &i.iso_value})
      *a = {0.5f, 2.5f, 0};
    Keyframe_clip_list_rec &c = Keyframes[1].clip;
    c.count = 1;
    c.capacity = 2;
    c.clip_part_num = {21, 0};
    for (std::vector<float> *a : {&c.clip_type, &c.clip_grid, &c.clip_ref_frame, &c.clip_rad_angle})
      *a = {1, 0};
    for (std::vector<Keyf_values> *a : {&c.clip_c1, &c.clip_c2, &c.clip_c3, &c.clip_c4})
      *a = {Keyf_values{1, 2, 3}, Keyf_values{}};
  }

  std::string save_file(const std::string &name = "anim.keyf") {
    const std::string path = dir.file(name);
    EXPECT_EQ(animate_save_restore(path.c_str(), 1), 1) << animate_save_restore_error();
    return read_file(path);
  }
  static Bytes save_section(int mode = 0) {
    FILE *fp = tmpfile();
    EXPECT_EQ(animate_bkup(fp, mode), 1);
    Bytes b = bytes_of(fp);
    fclose(fp);
    return b;
  }
  static int restore_section(const Bytes &b) {
    FILE *fp = file_of(b);
    int r = animate_bkup(fp, 2);
    fclose(fp);
    return r;
  }
  int restore_file_bytes(const std::string &bytes) {
    const std::string path = dir.file("in.keyf");
    write_file(path, bytes);
    return animate_save_restore(path.c_str(), 0);
  }
};

int word_at(const std::string &b, size_t at) {
  return (int)((unsigned char)b[at] << 24 | (unsigned char)b[at + 1] << 16 |
               (unsigned char)b[at + 2] << 8 | (unsigned char)b[at + 3]);
}
void put_word(std::string *b, size_t at, int v) {
  for (int k = 0; k < 4; k++) (*b)[at + (size_t)k] = (char)((unsigned)v >> (24 - 8 * k));
}

TEST_F(KeyframeFile, FileSizesFollowTheKeyframes) {
  example();
  const std::string head = save_file();
  ASSERT_EQ(head.size(), 19020u);
  EXPECT_EQ(word_at(head, 0), 8);
  EXPECT_EQ(word_at(head, 12), 11);              // keyframe_slots
  EXPECT_EQ(word_at(head, 16), 1);               // keyframes_defined
  EXPECT_EQ(word_at(head, 304), 0x3f800000);     // keyframing 1.0
  EXPECT_EQ(word_at(head, 400), 1);              // the keyframes flag
  one_change();
  EXPECT_EQ(save_file().size(), 19020u + 56u + 8u);  // and the two frame numbers it moved
  const float values[3] = {1, 0, 0};
  Viewport_current = 9;
  animate_record_keystrokes(values, 2, 0, nullptr);
  Viewport_current = 0;
  EXPECT_EQ(save_file().size(), 19020u + 64u + 56u);
}

TEST_F(KeyframeFile, SectionSizesAndScenarioForm) {
  EXPECT_EQ(save_section().size(), 416u);
  example();
  const Bytes plain = save_section();
  EXPECT_EQ(plain.size(), 18960u);
  EXPECT_EQ(save_section(5), plain);
  // An isosurface list of capacity 3 adds 96 bytes after its head (and the
  // clip list of capacity 2 its 136 bytes of arrays).
  surfaces();
  EXPECT_EQ(save_section().size(), 18960u + 96u + 136u);
}

TEST_F(KeyframeFile, FileDropsIsosurfaceArraysWhichTheSectionKeeps) {
  example();
  surfaces();
  const Bytes section = save_section();
  save_file();
  fresh();
  ASSERT_EQ(restore_section(section), 1);
  EXPECT_EQ(Keyframes[1].iso.count, 2);
  EXPECT_EQ(Keyframes[1].iso.iso_value, (std::vector<float>{0.5f, 2.5f, 0}));
  EXPECT_EQ(Keyframes[1].clip.clip_c1[0], (Keyf_values{1, 2, 3}));
  fresh();
  ASSERT_EQ(animate_save_restore(dir.file("anim.keyf").c_str(), 0), 1);
  EXPECT_EQ(Keyframes[1].iso.count, 0);
  EXPECT_EQ(Keyframes[1].iso.capacity, 0);
  EXPECT_TRUE(Keyframes[1].iso.iso_part_num.empty());
  EXPECT_EQ(Keyframes[1].clip.count, 1);
  EXPECT_EQ(Keyframes[1].clip.clip_part_num, (std::vector<int>{21, 0}));
  EXPECT_EQ(Keyframes[1].clip.clip_c4[0], (Keyf_values{1, 2, 3}));
}

TEST_F(KeyframeFile, RestoredInAFreshProcessTheSame) {
  example();
  one_change();
  surfaces();
  Keyframes[1].iso = Keyframe_iso_list_rec{};  // the file does not carry it
  ASSERT_EQ(set_keyframe_number(2), 1);
  ASSERT_EQ(set_keyframe_number(1), 1);  // current 1 of 2
  Keyf_reserved_word = 77;
  const std::string in = dir.file("anim.keyf"), out = dir.file("again.keyf");
  const std::string first = save_file();
  Keyf_render_offscreen = 1;
  float half = 0.5f;
  de_saturate_factor(&half, 1);
  const Bytes section = save_section();
  fresh();
  ForkedChild child([in, out, section] {
    if (animate_save_restore(in.c_str(), 0) != 1) return 1;
    if (Animon != 1 || Animation_attr.current_keyframe != 1 || Animation_attr.keyframes_defined != 2 ||
        Animation_attr.keyframe_slots != 11 || Keyf_reserved_word != 77)
      return 2;
    const Keyframe_view_rec &v = Keyframes[1].key.Vkey[4];
    if (v.change_count != 1 || v.change_capacity != 10 || v.change_kind[1] != 6 ||
        v.change_frames[1] != std::vector<int>{3, 1} || v.frame_combined[0][3] != 67.0f)
      return 3;
    if (strcmp(Keyframes[1].key.commands[2], "play: x.cmd") != 0) return 4;
    if (animate_save_restore(out.c_str(), 1) != 1) return 5;
    // The section in the same fresh state, written back byte for byte.
    animation_extra_init();
    FILE *fp = file_of(section);
    if (animate_bkup(fp, 2) != 1) return 6;
    fclose(fp);
    float factor = 0;
    de_saturate_factor(&factor, 0);
    if (factor != 0.5f || Keyf_render_offscreen != 1) return 7;
    fp = tmpfile();
    if (animate_bkup(fp, 0) != 1 || bytes_of(fp) != section) return 8;
    fclose(fp);
    return 0;
  });
  ASSERT_EQ(child.wait(), 0) << child.err();
  EXPECT_EQ(read_file(out), first);
}

// A keyframe file holds keyframes: with keyframing off, or on before the
// first keyframe, the save writes nothing, and a file that holds none (a
// head whose keyframes flag is 0, or zeros) is refused by the restore.  The
// archive section carries the settings without keyframes all the same.
TEST_F(KeyframeFile, WithoutKeyframesThereIsNoFile) {
  example();
  const std::string good = save_file();
  const std::string path = dir.file("none.keyf");
  for (float keyframing : {0.0f, 1.0f}) {
    fresh();
    set_single_global_animation_attribute(keyframing, ANIM_KEYFRAMING);
    testing::internal::CaptureStderr();
    EXPECT_EQ(animate_save_restore(path.c_str(), 1), -1) << keyframing;
    testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string(animate_save_restore_error()).find(Keyf_none_to_save), std::string::npos);
    EXPECT_NE(access(path.c_str(), F_OK), 0) << keyframing;
  }
  std::string head = good.substr(0, 404);
  put_word(&head, 400, 0);  // the flag says no keyframe
  put_word(&head, 16, 0);
  put_word(&head, 8, 0);
  fresh();
  ASSERT_EQ(restore_file_bytes(good), 1);
  const struct {
    const char *what;
    std::string bytes;
    const char *reason;
  } cases[] = {
      {"a head without keyframes", head, "holds no keyframe"},
      {"1 KiB of zeros", std::string(1024, '\0'), "holds no keyframe"},
      {"404 zeros", std::string(404, '\0'), "holds no keyframe"},
      {"a byte past the last keyframe", good + std::string(1, '\0'), "goes on past"},
  };
  for (const auto &c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(restore_file_bytes(c.bytes), -1) << c.what;
    testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string(animate_save_restore_error()).find(c.reason), std::string::npos)
        << c.what << ": " << animate_save_restore_error();
    EXPECT_TRUE(save_file("after.keyf") == good) << c.what << ": the keyframes changed";
    EXPECT_EQ(Animon, 1) << c.what;
  }

  // The section leaves Animon to the archive's general section.
  fresh();
  set_single_global_animation_attribute(1.0f, ANIM_KEYFRAMING);
  const Bytes section = save_section();
  fresh();
  ASSERT_EQ(restore_section(section), 1);
  EXPECT_EQ(Animon, 0);
  EXPECT_EQ(Animation_attr.global[ANIM_KEYFRAMING], 1.0f);
  EXPECT_TRUE(Keyframes.empty());
}

TEST_F(KeyframeFile, OlderVersionsRestoreWithEmptyLists) {
  example();
  const std::string v8 = save_file();
  // Version 7 has the same layout while the clip lists are empty.
  std::string v7 = v8;
  put_word(&v7, 0, 7);
  ASSERT_EQ(restore_file_bytes(v7), 1) << animate_save_restore_error();
  EXPECT_EQ(Animation_attr.keyframes_defined, 1);
  // Version 6 has no list heads: 84 bytes less after each plane record.
  std::string v6 = v8;
  put_word(&v6, 0, 6);
  const size_t slot1 = 404 + 1852 + 16 * 336;
  v6.erase(slot1 + 1768, 84);
  v6.erase(404 + 1768, 84);
  fresh();
  ASSERT_EQ(restore_file_bytes(v6), 1) << animate_save_restore_error();
  EXPECT_EQ(Keyframes[1].key.Vkey[15].frame_combined[0][15], 255.0f);
  EXPECT_EQ(Keyframes[1].clip.capacity, 0);
}

TEST_F(KeyframeFile, DamagedBodiesFailAndChangeNothing) {
  example();
  one_change();
  surfaces();
  const std::string good = save_file();
  const Bytes section = save_section();
  const size_t slot1 = 404 + 1852 + 16 * 336;            // keyframe 1's slot section
  const size_t clip1 = slot1 + 1704 + 64 + 40;           // its clip head
  const size_t view4 = clip1 + 44 + 136 + 4 * 596;       // its view of viewport 4
  struct Case {
    const char *what;
    size_t at;  // a word to change, or the length to cut the file to
    int value;  // the word's new value; -99 cuts the file at `at`
    const char *reason;
  } cases[] = {
      {"cut in the head", 200, -99, "ends before"},
      {"cut in a view", view4 + 100, -99, "ends before"},
      {"cut before the end", good.size() - 1, -99, "ends before"},
      {"defined not below the slots", 12, 1, "slots cannot hold"},
      {"too many slots", 12, 1 << 30, "slots cannot hold"},
      {"negative keyframes", 16, -3, "keyframes do not go"},
      {"current past the keyframes", 8, 5, "current keyframe"},
      {"keyframes flag 2", 400, 2, "keyframes flag"},
      {"clip count over capacity", clip1, 3, "clip list"},
      {"change count at capacity", view4 + 280, 10, "changes"},
      {"changes flag without changes", view4 + 280, 0, "changes"},
      {"frames of a change", view4 + 336 + 8 + 24, 1 << 28, "frames"},
      {"local frames without data", view4 + 304, 100000, "frames"},
  };
  for (const Case &c : cases) {
    std::string bad = good;
    if (c.value == -99)
      bad.resize(c.at);
    else
      put_word(&bad, c.at, c.value);
    testing::internal::CaptureStderr();
    EXPECT_EQ(restore_file_bytes(bad), -1) << c.what;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("animate_save_restore:"), std::string::npos) << c.what;
    EXPECT_NE(std::string(animate_save_restore_error()).find(c.reason), std::string::npos)
        << c.what << ": " << animate_save_restore_error();
    EXPECT_EQ(save_file("after.keyf"), good) << c.what;
  }
  // A section cut short fails alike and keeps what there was.
  testing::internal::CaptureStderr();
  EXPECT_EQ(restore_section(Bytes(section.begin(), section.begin() + 5000)), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("animate_bkup:"), std::string::npos);
  EXPECT_EQ(save_section(), section);
  // A missing file: -1, nothing changed.
  EXPECT_EQ(animate_save_restore(dir.file("none").c_str(), 0), -1);
  EXPECT_EQ(save_file("after.keyf"), good);
}

// Every slot that exists has arrays as long as its counts say.
void expect_consistent(const char *what) {
  ASSERT_EQ(Keyframes.size(), (size_t)Animation_attr.keyframe_slots) << what;
  for (const Keyframe_slot_rec &s : Keyframes) {
    EXPECT_EQ(s.clip.clip_c4.size(), (size_t)s.clip.capacity) << what;
    EXPECT_EQ(s.iso.iso_value.size(), (size_t)s.iso.capacity) << what;
    for (const Keyframe_view_rec &v : s.key.Vkey) {
      if (v.change_count > 0) {
        EXPECT_GT(v.change_frames.size(), (size_t)v.change_count) << what;
      }
      EXPECT_EQ(v.frame_combined.size(), (size_t)v.frame_count) << what;
    }
  }
}

TEST_F(KeyframeFile, SeededDamageEitherRestoresWholeOrChangesNothing) {
  example();
  one_change();
  surfaces();
  const std::string good = save_file();
  const Bytes section = save_section();
  const int extremes[] = {0, 1, -1, 2, 11, 1 << 30, -(1 << 30), 0x7fffffff};
  Rng rng(122);
  for (int run = 0; run < 200; run++) {
    std::string bad = good;
    Bytes bad_section = section;
    const int how = rng.pick(3);
    const size_t at = (size_t)rng.pick((int)good.size() / 4) * 4;
    if (how == 0) {
      bad.resize(at);
      bad_section.resize(at < section.size() ? at : section.size() - 1);
    } else {
      const int v = how == 1 ? extremes[rng.pick(8)] : (int)rng.next();
      put_word(&bad, at, v);
      if (at + 4 <= bad_section.size())
        for (int k = 0; k < 4; k++) bad_section[at + (size_t)k] = (unsigned char)((unsigned)v >> (24 - 8 * k));
    }
    const std::string what = "run " + std::to_string(run);
    testing::internal::CaptureStderr();
    const int file_result = restore_file_bytes(bad);
    if (file_result == 1)
      expect_consistent(what.c_str());
    else
      EXPECT_EQ(save_file("after.keyf"), good) << what;
    ASSERT_EQ(animate_save_restore(dir.file("anim.keyf").c_str(), 0), 1);
    if (restore_section(bad_section) == 1) expect_consistent(what.c_str());
    testing::internal::GetCapturedStderr();
    FILE *fp = file_of(section);
    ASSERT_EQ(animate_bkup(fp, 2), 1);
    fclose(fp);
  }
}

TEST_F(KeyframeFile, SaveReplacesTheFileWholeOrNotAtAll) {
  example();
  const std::string path = dir.file("anim.keyf");
  write_file(path, "older contents");
  save_file();
  EXPECT_EQ(read_file(path).size(), 19020u);
  // A directory that does not exist: -1, and no file appears anywhere.
  EXPECT_EQ(animate_save_restore(dir.file("no/such/anim.keyf").c_str(), 1), -1);
  EXPECT_NE(std::string(animate_save_restore_error()).find("no/such"), std::string::npos);
  int entries = 0;
  DIR *d = opendir(dir.path().c_str());
  while (dirent *e = readdir(d)) entries += e->d_name[0] != '.';
  closedir(d);
  EXPECT_EQ(entries, 1);  // anim.keyf alone: no temporary left behind
  EXPECT_EQ(animate_save_restore(path.c_str(), 3), 1);  // another mode does nothing

  // A list whose arrays fall short of its counts is not written at all.
  Keyframes[1].key.Vkey[3].change_count = 4;
  testing::internal::CaptureStderr();
  EXPECT_EQ(animate_save_restore(path.c_str(), 1), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("does not match its counts"),
            std::string::npos);
  EXPECT_EQ(read_file(path).size(), 19020u);
  // Nor can the keyframe count be set past the slots.
  EXPECT_EQ(set_number_of_keyframes_defined(Animation_attr.keyframe_slots), -1);
  EXPECT_EQ(Animation_attr.keyframes_defined, 1);
}

TEST_F(KeyframeFile, ResetDiscardsKeyframesAndKeepsTheOtherSettings) {
  example();
  float screen[KEYF_SCREEN_WORDS] = {4, 10, 300, 20, 200};
  set_screen_attributes(screen);
  const float rec[2] = {1, 0};
  ASSERT_EQ(set_recorder_attributes(rec, "/tmp/k/g"), 1);
  ASSERT_EQ(animate_bkup(nullptr, 4), 1);
  EXPECT_EQ(Animon, 0);
  EXPECT_TRUE(Keyframes.empty());
  EXPECT_EQ(Animation_attr.keyframes_defined, 0);
  EXPECT_EQ(Animation_attr.global[ANIM_KEYFRAMING], 0.0f);
  float now[KEYF_SCREEN_WORDS];
  get_screen_attributes(now);
  EXPECT_EQ(memcmp(now, screen, sizeof now), 0);
  EXPECT_STREQ(Animation_attr.file_prefix, "/tmp/k/g");
  EXPECT_EQ(Animation_attr.recorder[KEYF_FILE_NUMBER], 0.0f);
}

}  // namespace
