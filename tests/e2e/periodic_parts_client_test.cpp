// Symmetry instances as a user makes them in the real client with the real
// stand-in: the left block of the two-block model (x and y from -0.25 to
// 2.25, z from 0 to 1) put in a new frame at its corner (-0.25, -0.25, 0),
// whose symmetry is then set by "frame:" lines, rotational, translational,
// mirror and none in turn.  Each time the parts a Wavefront export holds are
// the block and the copies the symmetry asks for, where it puts them and
// named after the block; the graphics area draws the copies, and with the
// symmetry gone draws what it drew before.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "model_client.h"
#include "screenshot.h"
#include "wavefront_parts.h"

namespace {

struct Box {
  float x0, x1, y0, y1;
};

Box box_of(const std::vector<std::vector<float>> &nodes) {
  Box b{1e30f, -1e30f, 1e30f, -1e30f};
  for (const auto &v : nodes) {
    b.x0 = std::min(b.x0, v[0]), b.x1 = std::max(b.x1, v[0]);
    b.y0 = std::min(b.y0, v[1]), b.y1 = std::max(b.y1, v[1]);
  }
  return b;
}

std::string text_of(const Box &b) {
  return "x " + std::to_string(b.x0) + ".." + std::to_string(b.x1) + " y " +
         std::to_string(b.y0) + ".." + std::to_string(b.y1);
}

// The leftmost column of the graphics area holding the block's red (its
// colour as the first part), -1 when none does.
int leftmost_red(const qtest::Pixels &p) {
  for (int x = 0; x < p.w; x++)
    for (int y = 0; y < p.h; y++) {
      const unsigned char *q = p.at(x, y);
      if (q[0] > 100 && q[1] < 60 && q[2] < 60) return x;
    }
  return -1;
}

// The pixels holding the block's red in columns x0 to x1 - 1.
int red_pixels(const qtest::Pixels &p, int x0, int x1) {
  int n = 0;
  for (int x = x0; x < x1; x++)
    for (int y = 0; y < p.h; y++) {
      const unsigned char *q = p.at(x, y);
      n += q[0] > 100 && q[1] < 60 && q[2] < 60;
    }
  return n;
}

class PeriodicPartsClient : public qtest::ModelClientTest {
 protected:
  std::string model_file() const override { return "/vtk/two_blocks.vtk"; }
  // The export made now: every part's box, and the names.
  std::map<int, Box> exported(std::map<int, std::string> *names) {
    const std::string w = files_->file("parts");
    EXPECT_EQ(send("test: wave " + w), "ok");
    const std::string obj = qtest::read_file(w + ".obj");
    std::map<int, Box> boxes;
    for (const auto &p : qtest::wavefront_nodes_by_part(obj)) boxes[p.first] = box_of(p.second);
    *names = qtest::wavefront_part_names(obj);
    return boxes;
  }
};

TEST_F(PeriodicPartsClient, EachSymmetryMakesItsCopiesOfTheBlockAndNoneTakesThemAway) {
  std::map<int, std::string> names;
  const std::map<int, Box> before = exported(&names);
  ASSERT_EQ(before.size(), 2u) << c_->client->err();
  ASSERT_EQ(names[1], "Left");
  const qtest::Pixels first = shot("before");
  ASSERT_TRUE(first.ok());
  const int left_before = leftmost_red(first);
  ASSERT_GT(left_before, 0) << "the block shows in red with room on its left";

  for (const char *line : {"part: select_begin", " 1", "part: select_end", "frame: create",
                           "frame: assign 1", "frame: select_begin", " 1", "frame: select_end",
                           "frame: origin -0.25 -0.25 0"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();

  struct Symmetry {
    std::vector<std::string> lines;
    std::vector<Box> copies;  // where the block's copies lie, in their order
  };
  const Symmetry symmetries[] = {
      // Quarter turns about the frame's z axis through the block's corner.
      {{"frame: symmetry_type rotational", "frame: symmetry_angle 90",
        "frame: symmetry_rinstances 4"},
       {{-2.75f, -0.25f, -0.25f, 2.25f}, {-2.75f, -0.25f, -2.75f, -0.25f},
        {-0.25f, 2.25f, -2.75f, -0.25f}}},
      // Steps of 3 along y.
      {{"frame: symmetry_type translational", "frame: symmetry_delta 0 3 0",
        "frame: symmetry_tinstances 3"},
       {{-0.25f, 2.25f, 2.75f, 5.25f}, {-0.25f, 2.25f, 5.75f, 8.25f}}},
      // The mirror image across the frame's x z plane.
      {{"frame: symmetry_type mirror", "frame: symmetry_1_-1_1 ON"},
       {{-0.25f, 2.25f, -2.75f, -0.25f}}},
      {{"frame: symmetry_type none"}, {}},
  };
  for (const Symmetry &s : symmetries) {
    SCOPED_TRACE(s.lines.front());
    for (const std::string &line : s.lines)
      ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
    const std::map<int, Box> now = exported(&names);
    ASSERT_EQ(now.size(), 2 + s.copies.size());
    // The block and the right one stay where they were.
    for (int part : {1, 2}) {
      EXPECT_EQ(text_of(now.at(part)), text_of(before.at(part))) << part;
    }
    std::vector<std::string> got, want;
    int rank = 2;
    for (const auto &p : now) {
      if (p.first <= 2) continue;
      got.push_back(text_of(p.second));
      EXPECT_EQ(names[p.first], "Left_ins" + std::to_string(rank++)) << p.first;
    }
    for (const Box &b : s.copies) want.push_back(text_of(b));
    EXPECT_EQ(got, want);
    if (s.lines.front() == "frame: symmetry_type rotational") {
      // The copies turned to the block's left are drawn there.
      const int left = leftmost_red(shot("rotational"));
      EXPECT_GE(left, 0);
      EXPECT_LT(left, left_before - 20);
    }
  }
  // Without copies the picture is the one before.
  shot("after");
  EXPECT_EQ(qtest::differing_pixels(files_->file("before.ppm"), files_->file("after.ppm"), 5), 0);
}

// The block's symmetry group hidden in the second of two viewports: the
// copies a larger count makes afterwards join the group there too, hidden
// in the second viewport and drawn in the first.
TEST_F(PeriodicPartsClient, CopiesMadeLaterStayHiddenWhereTheirBlockIsHidden) {
  for (const char *line :
       {"part: select_begin", " 1", "part: select_end", "frame: create", "frame: assign 1",
        "frame: select_begin", " 1", "frame: select_end", "frame: origin -0.25 -0.25 0",
        "frame: symmetry_type rotational", "frame: symmetry_angle 90",
        "frame: symmetry_rinstances 2", "view_transf: scale 0.4 0.4 0.4",
        "viewport: viewport_layout two_vertical"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const qtest::Pixels both = shot("both");
  ASSERT_TRUE(both.ok());
  const int half = both.w / 2;
  ASSERT_GT(red_pixels(both, half + 2, both.w), 0) << "the block shows in the second viewport";
  // The group of the block and its copy (part 4, after the copy 3)
  // hidden in viewport 2.
  for (const char *line : {"part: select_begin", " 4", "part: select_end", "part: modify_begin",
                           "part: viewport_vis off 2", "part: modify_end"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const qtest::Pixels hidden = shot("hidden");
  ASSERT_EQ(red_pixels(hidden, half + 2, hidden.w), 0) << "the group hides in viewport 2";
  const int first = red_pixels(hidden, 0, half - 2);
  ASSERT_GT(first, 0);
  for (const char *line : {"frame: select_begin", " 1", "frame: select_end",
                           "frame: symmetry_rinstances 4"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const qtest::Pixels more = shot("more");
  EXPECT_GT(red_pixels(more, 0, half - 2), first) << "the new copies show in viewport 1";
  EXPECT_EQ(red_pixels(more, half + 2, more.w), 0) << "a new copy shows in viewport 2";
}

}  // namespace
