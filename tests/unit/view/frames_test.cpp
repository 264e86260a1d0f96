// The frame table without a display: creation, lookup, deletion, the
// definition of a frame from its attributes, assignment of parts, the
// selection and the drag conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/matrix.h"
#include "base/screen.h"
#include "data/data_dlog.h"
#include "data/data_read.h"
#include "parts/attribute.h"
#include "test_parts.h"
#include "view/frames.h"
#include "viewport_test_screen.h"

namespace {

// The messages that reached the screen's error callback, in order. SetUp empties it, so a test can
// count its own.
std::vector<std::string> Errors;

// Installed as the error callback, so that a refusal can be read by the test instead of being
// shown.
int keep_error(const char *shown, int) {
  Errors.push_back(shown);
  return 1;
}

// A fresh copy of the default attributes for a test to change. The name is not wanted, so a null
// pointer is passed for it.
std::vector<float> defaults() {
  std::vector<float> a(FRAME_ATTR_WORDS);
  frame_attributes(-1, a.data(), nullptr, 0);
  return a;
}

// Only the first Num_frames entries of the list are in use, so the copy stops there.
std::vector<int> order() { return std::vector<int>(Frame_order_list, Frame_order_list + Num_frames); }

// The call also gives the number of a single selected frame, which is dropped here.
int selected_count() {
  int single = 0;
  return get_current_frame_selected(&single);
}

// The length of want decides how many values are compared, so got must hold at least that many.
// This lets one helper check points, axes and whole matrices.
void expect_vec(const float *got, std::vector<float> want, const std::string &what) {
  for (size_t c = 0; c < want.size(); c++) EXPECT_NEAR(got[c], want[c], 1e-5f) << what << " [" << c << "]";
}

class Frames : public testing::Test {
 protected:
  void SetUp() override {
    vptest::fresh_viewports();
    // Installed by address, so it has to outlive this function. TearDown installs a null pointer
    // in its place.
    static Screen_ops ops;
    // A static keeps its contents between tests, so it is emptied before the callbacks are set.
    ops = Screen_ops{};
    ops.gl_window = vptest::count_window_reads;
    ops.error = keep_error;
    screen_install(&ops);
    Errors.clear();
    qtest::clear_parts();
    frames_table_reset();
    // Every test starts with frame 0 in place, which is why the first frame a test makes is number
    // 1.
    ASSERT_EQ(new_frame(defaults().data(), ""), 0);
  }
  void TearDown() override {
    frames_table_reset();
    qtest::clear_parts();
    screen_install(nullptr);
    // One test swaps the allocator for one that fails. It is put back here so that later tests can
    // make frames again.
    Frame_calloc = calloc;
  }
  // A new frame with the default attributes changed by the (slot, value) pairs.
  int make(std::vector<std::pair<int, float>> changes = {}) {
    // Starts from the defaults, so a test names just the slots it cares about. The result is the
    // new frame's number, or -1 when none could be made.
    std::vector<float> a = defaults();
    for (auto &c : changes) a[(size_t)c.first] = c.second;
    return new_frame(a.data(), "");
  }
};

TEST_F(Frames, NumbersAreReusedAndListedInCreationOrder) {
  for (int n = 1; n <= 5; n++) ASSERT_EQ(make(), n);
  // The answer for a successful deletion is -1. Values from 0 up mean something else, see the test
  // of the refusals.
  EXPECT_EQ(delete_local_ctm(3), -1);
  EXPECT_FALSE(does_frame_exist(3));
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 4, 5}));
  // The freed number 3 is given out again, but the frame goes to the end of the list. Number and
  // list position differ from here on: frame 3 is at position 5.
  EXPECT_EQ(make(), 3);
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 4, 5, 3}));
  EXPECT_EQ(given_frame_number_return_list_position(3), 5);
  EXPECT_EQ(given_list_position_return_frame_number(5), 3);
  // Six frames occupy positions 0 to 5, so 6 is the first position past the end.
  EXPECT_EQ(given_list_position_return_frame_number(6), -1);
  EXPECT_EQ(given_list_position_return_frame_number(-1), -1);
  int pos[3];
  const int nums[3] = {4, 9, 0};
  // Frame 4 moved up to position 3 when 3 was deleted. The unknown number 9 gives -1 without
  // disturbing its neighbours.
  external_to_internal_frame(nums, 3, pos);
  EXPECT_EQ(std::vector<int>(pos, pos + 3), (std::vector<int>{3, -1, 0}));
  int number = -1;
  char name[FRAME_NAME_LEN];
  // The first argument is a list position, not a frame number. The frame was made with an empty
  // name, and the name that comes back is built from its number.
  getframe(5, &number, name);
  EXPECT_EQ(number, 3);
  EXPECT_STREQ(name, "Coord. frame 3");
  // The newest frame is selected alone.
  int single = -1;
  EXPECT_EQ(get_current_frame_selected(&single), 1);
  EXPECT_EQ(single, 3);
}

TEST_F(Frames, FullTableRefusesAndLeavesNoneSelected) {
  // Together with frame 0 this fills the table to the last entry.
  for (int n = 1; n < MAX_FRAMES; n++) ASSERT_EQ(make(), n);
  EXPECT_EQ(Num_frames, MAX_FRAMES);
  EXPECT_EQ(make(), -1);
  EXPECT_EQ(Num_frames, MAX_FRAMES);
  // The refused attempt still clears the selection, so the frame made just before is no longer
  // selected.
  EXPECT_EQ(selected_count(), 0);
}

// The allocator always fails here, so creation has to give up before it touches the count, the
// order list or the table entry.
TEST_F(Frames, FailedAllocationAddsNothing) {
  Frame_calloc = [](size_t, size_t) -> void * { return nullptr; };
  testing::internal::CaptureStderr();
  EXPECT_EQ(make(), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("new_frame"), std::string::npos);
  EXPECT_EQ(Num_frames, 1);
  EXPECT_EQ(order(), (std::vector<int>{0}));
  EXPECT_EQ(Ctm_part[1], nullptr);
}

TEST_F(Frames, NamesAreBounded) {
  // Longer than a frame name can be, so the stored name must be cut to leave room for the
  // terminator.
  std::string longname(120, 'n');
  ASSERT_EQ(new_frame(defaults().data(), longname.c_str()), 1);
  EXPECT_EQ(std::string(Ctm_part[1]->name), longname.substr(0, FRAME_NAME_LEN - 1));
  char small[50];
  int number = 0;
  // The size of the buffer is not passed. The name is cut to 49 characters and a terminator, so
  // the caller must provide 50 bytes.
  ASSERT_EQ(frame_get(1, &number, small), 1);
  EXPECT_EQ(std::string(small), longname.substr(0, 49));
  EXPECT_EQ(frame_get(2, &number, small), -1);
  // Defining the frame stores a bounded name as well.
  std::vector<float> a = defaults();
  std::string other(200, 'o');
  // With 1 as the second argument the frame is defined from the name and attributes, with 0 they
  // are read back, as the later call does.
  EXPECT_EQ(frames(1, 1, &other[0], a.data()), 1);
  EXPECT_EQ(std::string(Ctm_part[1]->name), other.substr(0, FRAME_NAME_LEN - 1));
  char out[FRAME_NAME_LEN];
  EXPECT_EQ(frames(1, 0, out, a.data()), 1);
  EXPECT_EQ(std::string(out), other.substr(0, FRAME_NAME_LEN - 1));
  EXPECT_EQ(frames(7, 0, out, a.data()), -1);
}

// The return value tells four outcomes apart: a refusal for frame 0, the index of a part that uses
// the frame, -1 for deleted, and -2 for no such frame.
TEST_F(Frames, DeletionRefusalsAndAnswers) {
  qtest::fill_parts({{7, 0, 0, "engine", -1, {}, false}});
  ASSERT_EQ(make(), 1);
  // Frame 0 is refused even when no part refers to it.
  parts[0]->attributes[SLOT_FRAME] = 1;
  // The refusal concerns frame 0 itself and comes with exactly one message.
  EXPECT_EQ(delete_local_ctm(0), FRAME_DELETE_REFUSED);
  EXPECT_TRUE(does_frame_exist(0));
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("Frame 0 cannot be deleted."), std::string::npos);
  // A frame in use answers the part's index and stays.
  EXPECT_EQ(delete_local_ctm(1), 0);
  EXPECT_TRUE(does_frame_exist(1));
  // No such frame.
  EXPECT_EQ(delete_local_ctm(2), -2);
  EXPECT_EQ(delete_local_ctm(-4), -2);
  // Valid numbers end at MAX_FRAMES - 1, so this is the first one outside the table.
  EXPECT_EQ(delete_local_ctm(MAX_FRAMES), -2);
  // Freed, it is deleted once; a second call finds nothing.
  parts[0]->attributes[SLOT_FRAME] = 0;
  // Nothing refers to the frame any more, so the same call that answered a part index before now
  // deletes it.
  EXPECT_EQ(delete_local_ctm(1), -1);
  EXPECT_EQ(delete_local_ctm(1), -2);
  EXPECT_EQ(Num_frames, 1);
}

// In these cases z leads and keeps its length. The result for x is a unit vector square to z, and
// y is z cross x, again of unit length. For x = {1, 0, 1} and z = {0, 0, 1}, taking away the part
// along z leaves {1, 0, 0}, and y becomes {0, 1, 0}.
TEST_F(Frames, OrientationRepair) {
  struct Case {
    const char *what;
    std::vector<float> x, y, z, want_x, want_y, want_z;
  } cases[] = {
      {"lengths dropped from x and y, z kept", {2, 0, 0}, {0, 5, 0}, {0, 0, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 3}},
      {"zero z", {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"zero x", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"zero x with z along x", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {"zero x with z along -x", {0, 0, 0}, {0, 0, 0}, {-2, 0, 0}, {0, 1, 0}, {0, 0, -1}, {-2, 0, 0}},
      {"x parallel to z", {0, 0, 4}, {0, 1, 0}, {0, 0, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}},
      {"y is ignored, x made square to z", {1, 0, 1}, {5, 5, 5}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Case &c : cases) {
    std::vector<float> a = defaults();
    // The axes lie one after another in the attributes: x in slots 5 to 7, y in 8 to 10, z in 11
    // to 13.
    for (int k = 0; k < 3; k++) {
      a[(size_t)(5 + k)] = c.x[(size_t)k];
      a[(size_t)(8 + k)] = c.y[(size_t)k];
      a[(size_t)(11 + k)] = c.z[(size_t)k];
    }
    // Works in place on the copied attributes, without any frame in the table being involved.
    modify_frame_orientation(a.data());
    expect_vec(a.data() + 5, c.want_x, std::string(c.what) + " x");
    expect_vec(a.data() + 8, c.want_y, std::string(c.what) + " y");
    expect_vec(a.data() + 11, c.want_z, std::string(c.what) + " z");
  }
}

TEST_F(Frames, DefinitionBuildsPointsAndRigidMatrices) {
  ASSERT_EQ(make(), 1);
  std::vector<float> a = defaults();
  const float o[3] = {1, 2, 3};
  for (int c = 0; c < 3; c++) a[(size_t)(2 + c)] = o[c];
  // Axes turned: x along global y, z given with length 3.
  const float x[3] = {0, 2, 0}, z[3] = {0, 0, 3};
  for (int c = 0; c < 3; c++) {
    a[(size_t)(5 + c)] = x[c];
    a[(size_t)(11 + c)] = z[c];
    a[(size_t)(FRAME_LEN_X + c)] = 1.0f;
  }
  a[0] = 1.0f;
  // Cleared first, so that the 1 seen afterwards must come from defining the frame.
  Rebuild_part_list = 0;
  ASSERT_EQ(frames(1, 1, nullptr, a.data()), 1);
  EXPECT_EQ(Rebuild_part_list, 1);
  const Frame_rec *f = Ctm_part[1];
  // Five points of three values each. Points 0 and 2 are both the origin; 1, 3 and 4 are the axis
  // ends at 1.2 times the length. The x end is at 2 + 1.2 = 3.2 along global y, the y end at 1 -
  // 1.2 = -0.2 along global x.
  const float *p = f->attributes + FRAME_POINTS;
  expect_vec(p, {1, 2, 3}, "point 0");
  expect_vec(p + 3, {1, 3.2f, 3}, "point 1");
  expect_vec(p + 9, {-0.2f, 2, 3}, "point 3");
  expect_vec(p + 6, {1, 2, 3}, "point 2");
  expect_vec(p + 12, {1, 2, 3 + 1.2f * 3}, "point 4 along the stored z");
  // Frame x = global y, frame y = global -x: rows of the frame-to-global.
  expect_vec(f->to_global, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}, "to_global");
  float id[16];
  mul4x4(f->to_global, f->to_frame, id);
  // The two matrices must undo each other, whatever the lengths of the given axes were.
  expect_vec(id, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "to_global x to_frame");
  // Visible: drawn once, however often defined.
  ASSERT_EQ(frames(1, 1, nullptr, a.data()), 1);
  EXPECT_EQ(std::vector<int>(Frame_drawn_list, Frame_drawn_list + Frame_drawn_count), (std::vector<int>{1}));
  a[0] = 0.0f;
  ASSERT_EQ(frames(1, 1, nullptr, a.data()), 1);
  EXPECT_EQ(Frame_drawn_count, 0);
}

TEST_F(Frames, PlacementAtThePartsCentre) {
  qtest::fill_parts({{7, 0, 0, "a", -1, {}, false},
                     {20, 0, 0, "g", -1, {21}, true},
                     {21, 0, 0, "b", 20, {}, false}});
  // Together the boxes span 0 to 6 in x, -2 to 2 in y and 0 to 9 in z, so the centre is {3, 0,
  // 4.5}.
  const float boxes[2][6] = {{0, 2, 0, 2, 0, 2}, {4, 6, -2, 0, 1, 9}};
  // The parts array goes by index, not by part number, so the numbers are translated through
  // Part_cross first.
  const int idx[2] = {Part_cross[7], Part_cross[21]};
  for (int k = 0; k < 2; k++) {
    Part_rec *p = parts[idx[k]];
    p->xmin = boxes[k][0], p->xmax = boxes[k][1], p->ymin = boxes[k][2];
    p->ymax = boxes[k][3], p->zmin = boxes[k][4], p->zmax = boxes[k][5];
  }
  // A turned frame: the placement ignores its orientation.
  ASSERT_EQ(make({{5, 0}, {6, 1}, {8, -1}, {9, 0}, {14, 1}, {15, 1}, {16, 1}}), 1);
  const int frame1 = 1;
  // Gives the frame a local move, so that the check for an identity translation further down can
  // fail.
  local_trnvew(1, &frame1, 1, 0, 0);
  // Entry 20 is a group and is given no box here, so the centre has to come from its member 21.
  const int list[2] = {7, 20};
  local_ctm_init(2, list, 1);
  const Frame_rec *f = Ctm_part[1];
  expect_vec(f->attributes + 2, {3, 0, 4.5f}, "origin");
  // The x end is 3 + 1.2 = 4.2 along the global axis, even though the frame was made with its x
  // along global y.
  expect_vec(f->attributes + FRAME_POINTS + 3, {4.2f, 0, 4.5f}, "point 1 along global x");
  expect_vec(f->to_global + 12, {3, 0, 4.5f}, "translation");
  expect_vec(f->translation[0], {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "local reset");
  // No parts: the global origin.
  local_ctm_init(0, nullptr, 1);
  expect_vec(f->attributes + 2, {0, 0, 0}, "empty origin");
  expect_vec(f->attributes + FRAME_POINTS + 9, {0, 1.2f, 0}, "empty point 3");
}

TEST_F(Frames, PartsOfFrames) {
  qtest::fill_parts({{7, 0, 0, "a", -1, {}, false},
                     {8, 0, 0, "b", -1, {}, false},
                     {20, 0, 0, "g", -1, {}, true},
                     {9, 0, 0, "c", -1, {}, false}});
  ASSERT_EQ(make(), 1);
  for (int n : {7, 9, 20}) part_by_number(n)->attributes[SLOT_FRAME] = 1;
  // A frame listed twice yields its parts twice. With two frames the parts come in table order,
  // not grouped by frame, and entry 20 is left out although its slot names frame 1.
  struct Case {
    std::vector<int> frames, want;
  } cases[] = {{{1}, {7, 9}}, {{1, 1}, {7, 7, 9, 9}}, {{0, 1}, {7, 8, 9}}, {{5}, {}}};
  for (const Case &c : cases) {
    int count = -1, *list = nullptr;
    EXPECT_EQ(given_frames_return_parts((int)c.frames.size(), c.frames.data(), &count, &list), 1);
    EXPECT_EQ(std::vector<int>(list, list + count), c.want);
    if (c.want.empty()) {
      // With no matching part the list pointer is null, not an empty allocation.
      EXPECT_EQ(list, nullptr);
    }
    // The list belongs to the caller. Freeing it is also right for the null pointer of the empty
    // case.
    free(list);
  }
}

TEST_F(Frames, AssignmentRefusesMovingAPeriodicInstance) {
  // 8 is a periodic instance of 7.
  qtest::fill_parts({{7, 0, 0, "base", -1, {}, false}, {8, 0, 0, "inst", -1, {7}, false},
                     {9, 0, 0, "other", -1, {}, false}});
  ASSERT_EQ(make(), 1);
  ASSERT_EQ(make(), 2);
  part_by_number(8)->attributes[SLOT_FRAME] = 1;
  const int both[2] = {9, 8};
  // Part 9 could be moved and comes first in the list, yet it must keep frame 0: the refusal of
  // part 8 has to come before anything is stored.
  EXPECT_EQ(assign_frame(2, both, 2), -1);
  EXPECT_EQ(part_by_number(9)->attributes[SLOT_FRAME], 0.0f);
  EXPECT_EQ(part_by_number(8)->attributes[SLOT_FRAME], 1.0f);
  // To the frame it has already: accepted, with the others.
  EXPECT_EQ(assign_frame(2, both, 1), 1);
  EXPECT_EQ(part_by_number(9)->attributes[SLOT_FRAME], 1.0f);
  // A missing frame is refused.
  const int one = 7;
  // Frames 0 to 2 exist, so number 3 is missing and the part keeps its frame.
  EXPECT_EQ(assign_frame(1, &one, 3), -1);
  EXPECT_EQ(part_by_number(7)->attributes[SLOT_FRAME], 0.0f);
}

TEST_F(Frames, AssignmentCopiesTheCasePeriodicity) {
  qtest::fill_parts({{7, 0, 0, "a", -1, {}, false}});
  ASSERT_EQ(make(), 1);
  // For Kperio 1 the three Pasper values go to slots 40 to 42 and the angle stays at its default
  // of 30. For 2 the first value becomes the angle in slot 28. For 0 they are ignored, even when
  // they are not zero.
  struct Case {
    int kperio;
    float pasper[3];
    std::vector<float> want28_40_41_42;
  } cases[] = {{1, {1, 2, 3}, {30, 1, 2, 3}}, {2, {45, 0, 0}, {45, 0, 0, 0}}, {0, {9, 9, 9}, {30, 0, 0, 0}}};
  // These globals are not covered by the fixture, so the test puts them back itself.
  const int keep_format = Data_format[0], keep_k = Kperio[0];
  Data_format[0] = 3;
  for (const Case &c : cases) {
    std::vector<float> a = defaults();
    // Writes the defaults into the frame again, so that the 45 degrees of the second row cannot be
    // taken for a result of the third.
    ASSERT_EQ(frames(1, 1, nullptr, a.data()), 1);
    Kperio[0] = c.kperio;
    for (int k = 0; k < 3; k++) Pasper[k][0] = c.pasper[k];
    const int one = 7;
    EXPECT_EQ(assign_frame(1, &one, 1), 1);
    const float *s = Ctm_part[1]->attributes;
    // The four slots do not lie together, so they are gathered for a single comparison.
    const float got[4] = {s[28], s[40], s[41], s[42]};
    expect_vec(got, c.want28_40_41_42, "Kperio " + std::to_string(c.kperio));
  }
  Data_format[0] = keep_format;
  Kperio[0] = keep_k;
}

TEST_F(Frames, Selection) {
  for (int n = 1; n <= 3; n++) ASSERT_EQ(make(), n);
  int list[MAX_FRAMES], count = 3;
  // Frame 9 does not exist and is skipped without an error. The selection then reads back in list
  // order, not in the order given.
  int want[3] = {3, 9, 1};
  // The last argument gives the direction: 1 sets the selection from the array, 0 reads it out and
  // stores the number of entries in count.
  current_selected_frames(&count, want, 1);
  current_selected_frames(&count, list, 0);
  EXPECT_EQ(std::vector<int>(list, list + count), (std::vector<int>{1, 3}));
  int single = -1;
  EXPECT_EQ(get_current_frame_selected(&single), 2);
  // A single frame number is given only when one frame is selected. With two it is 0, so the count
  // has to be looked at first.
  EXPECT_EQ(single, 0);
  select_all_frames();
  current_selected_frames(&count, list, 0);
  EXPECT_EQ(std::vector<int>(list, list + count), (std::vector<int>{0, 1, 2, 3}));
}

// The extents are 1, and a drag over one whole extent turns by 90 degrees, so the drag of 2 in the
// first row gives 180.
TEST_F(Frames, DragConversions) {
  struct Case {
    const char *what;
    int action, kind, to_z, planar;
    float drag[3];
    std::vector<float> angles, x_axis, y_axis;
  } cases[] = {
      {"drag twice the x extent along x turns 180 about y", 0, 1, 0, 0, {2, 0, 0}, {0, 180, 0}, {-1, 0, 0}, {0, 1, 0}},
      {"kind 2 along y turns about x", 0, 2, 0, 0, {0, 1, 0}, {-90, 0, 0}, {1, 0, 0}, {0, 0, -1}},
      {"to_z folds into z", 0, 1, 1, 0, {1, 0, 0}, {0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},
      {"planar keeps x and y angles at 0", 0, 0, 0, 1, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case &c : cases) {
    // The angles start at 7, which no row expects, so a 0 in the result must have been written by
    // the call. A turn must leave the origin at {5, 5, 5}.
    float o[3] = {5, 5, 5}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3], ang[3] = {7, 7, 7};
    modify_frame_coordinates(c.action, c.kind, c.to_z, c.drag[0], c.drag[1], c.drag[2], o, x, y, z, 1, 1, 0,
                             &ang[0], &ang[1], &ang[2], 0, c.planar);
    expect_vec(ang, c.angles, std::string(c.what) + " angles");
    expect_vec(x, c.x_axis, std::string(c.what) + " x");
    expect_vec(y, c.y_axis, std::string(c.what) + " y");
    expect_vec(o, {5, 5, 5}, std::string(c.what) + " origin");
  }
  // A planar move drops z; a replay takes the stored deltas.
  float o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3], ang[3];
  // Action 1 moves instead of turning: the drag {1, 2, 3} is added to the origin, with the 3 left
  // out because of the planar flag.
  modify_frame_coordinates(1, 0, 0, 1, 2, 3, o, x, y, z, 1, 1, 0, &ang[0], &ang[1], &ang[2], 0, 1);
  expect_vec(o, {1, 2, 0}, "planar move");
  ang[0] = 10, ang[1] = 0, ang[2] = 0;
  // The second last argument asks for a replay: the move is now read from the three angle
  // variables and the drag is ignored. The origin goes from {1, 2, 0} to {11, 2, 0}.
  modify_frame_coordinates(1, 0, 0, 1, 2, 3, o, x, y, z, 1, 1, 0, &ang[0], &ang[1], &ang[2], 1, 0);
  expect_vec(o, {11, 2, 0}, "replayed move");
  // The local form gives angles and leaves the axes alone.
  modify_local_transform(3, 1, 0, 0, o, x, y, 0, 1, 1, 0, &ang[0], &ang[1], &ang[2], 0);
  expect_vec(ang, {0, 0, 90}, "local kind 3");
  expect_vec(x, {1, 0, 0}, "local axes kept");
}

}  // namespace
