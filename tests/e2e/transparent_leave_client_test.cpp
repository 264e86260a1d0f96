// Half-transparent parts drawn shaded, in the real client with the real
// stand-in: two square plates one above the other (vtk/two_planes.vtk, the
// lower one red, the upper one green, both at opaqueness 0.5, seen from
// above).  The transparent elements are drawn in a depth-sorted order kept
// between redraws; a part that leaves the transparent pass (hidden, made
// opaque, deleted) must leave the picture with it, and the other part stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_client.h"
#include "screenshot.h"

namespace {

class TransparentLeaveClient : public qtest::ModelClientTest {
 protected:
  std::string model_file() const override { return "/vtk/two_planes.vtk"; }
  std::string start_lines() const override {
    return "view: hidden_surface ON\n"
           "part: select_begin\n1 2\npart: select_end\n"
           "part: modify_begin\npart: opaqueness 0.5\npart: modify_end\n";
  }
  void modify_part1(const std::string &line) {
    for (const std::string &l : {std::string("part: select_begin"), std::string("1"),
                                 std::string("part: select_end"),
                                 std::string("part: modify_begin"), line,
                                 std::string("part: modify_end")})
      ASSERT_EQ(send(l), "ok") << l << "\n" << c_->client->err();
  }
};

// Pixels of the lower plate seen through nothing (red, half over black)
// and of the upper one (green).
long count(const qtest::Pixels &p, bool red) {
  long n = 0;
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const unsigned char *c = p.at(x, y);
      if (red ? (c[0] > 90 && c[1] < 30) : (c[1] > 90 && c[0] < 30)) n++;
    }
  return n;
}

TEST_F(TransparentLeaveClient, APartThatLeavesThePassLeavesThePicture) {
  const qtest::Pixels both = shot("both");
  ASSERT_TRUE(both.ok());
  const long red = count(both, true), green = count(both, false);
  ASSERT_GT(red, 1000) << "the lower plate does not show";
  ASSERT_GT(green, 1000) << "the upper plate does not show";
  struct Leave {
    const char *name, *line, *back;  // how part 1 leaves the pass, and comes back
    bool drawn;                      // part 1 still drawn (opaque) once it left
  };
  const Leave leaves[] = {
      {"hidden", "part: visible OFF", "part: visible ON", false},
      {"made opaque", "part: opaqueness 1", "part: opaqueness 0.5", true},
  };
  for (const Leave &l : leaves) {
    SCOPED_TRACE(l.name);
    modify_part1(l.line);
    const qtest::Pixels left = shot(std::string("left_") + l.name);
    ASSERT_TRUE(left.ok());
    if (l.drawn) {
      long full = 0;  // the plate in its own red, not blended
      for (int y = 0; y < left.h; y++)
        for (int x = 0; x < left.w; x++)
          if (left.at(x, y)[0] > 240 && left.at(x, y)[1] < 30) full++;
      EXPECT_GT(full, red / 2) << "the opaque plate is not drawn in its own colour";
    } else {
      EXPECT_EQ(count(left, true), 0) << "the hidden plate is still drawn";
    }
    EXPECT_GT(count(left, false), green / 2) << "the upper plate went too";
    modify_part1(l.back);
    ASSERT_TRUE(shot(std::string("back_") + l.name).ok());
    EXPECT_EQ(qtest::differing_pixels(files_->file("both.ppm"),
                                      files_->file(std::string("back_") + l.name + ".ppm"), 1),
              0)
        << "back in the pass, the picture is not the first one";
  }
  // Deleted: the upper plate moves down the part table to the place the
  // lower one had.
  ASSERT_EQ(send("part: select_begin"), "ok");
  ASSERT_EQ(send("1"), "ok");
  ASSERT_EQ(send("part: select_end"), "ok");
  ASSERT_EQ(send("part: delete"), "ok") << c_->client->err();
  const qtest::Pixels deleted = shot("deleted");
  ASSERT_TRUE(deleted.ok());
  EXPECT_EQ(count(deleted, true), 0) << "the deleted plate is still drawn";
  EXPECT_GT(count(deleted, false), green / 2) << "the upper plate went too";
}

}  // namespace
