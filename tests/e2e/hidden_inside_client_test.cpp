// A part cut from a block's cells (an isosurface, a clip) lies inside the
// block's closed border; while the border is drawn whole and opaque round
// it, seen from outside, the cut part cannot be seen and is not drawn.  In
// the real client with the real stand-in (vtk/ball_in_block.vtk: a block of
// 8 cells a side, the isosurface r2 = 4 a ball in its middle), each row sets
// the scene its own way and reads the screen with the cut part shown and
// then hidden: where a person could see the cut part the two pictures
// differ, elsewhere they are the same to the pixel.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "model_client.h"
#include "screenshot.h"

namespace {

using Lines = std::vector<std::string>;

struct Row {
  const char *name;
  Lines child;  // lines that make part 2 from part 1 (selected)
  Lines scene;  // then what the row does
  bool seen;    // whether part 2 can be seen
};

const Lines Ball = {"isos: begin", "isos: variable r2", "isos: value 4", "isos: create"};
Lines clip_x(const char *value) {
  return {"clip: begin", "clip: tool xyz", std::string("clip: value ") + value,
          "clip: domain intersect", "clip: create"};
}
Lines part(int number, Lines lines) {
  Lines l = {"part: select_begin", std::to_string(number), "part: select_end",
             "part: modify_begin"};
  l.insert(l.end(), lines.begin(), lines.end());
  l.push_back("part: modify_end");
  return l;
}
Lines joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines &p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const Row Rows[] = {
    {"plain", Ball, {}, false},
    {"a clip plane through the middle", clip_x("4"), {}, false},
    {"a clip in the border", clip_x("0"), {}, true},
    {"border transparent", Ball, part(1, {"part: opaqueness 0.5"}), true},
    {"border hidden", Ball, part(1, {"part: visible OFF"}), true},
    {"border with a fill pattern", Ball, part(1, {"part: fill_pattern 2"}), true},
    // (An isosurface closed round the ball has no border edges to draw.)
    {"drawn as lines", Ball,
     joined({part(2, {"part: elt_representation full"}), {"view: hidden_surface OFF"}}), true},
    {"hidden-line display", Ball, {"view: hidden_line ON"}, false},
    {"border cut by the plane tool", Ball,
     {"tools: plane ON", "view_transf: plane 1 4 -1 -1", "view_transf: plane 2 4 9 -1",
      "view_transf: plane 3 4 9 9", "view: clipping ON"},
     true},
    {"border cut by the front z-clip", Ball,
     {"view_transf: look_at 4 4 4", "view_transf: look_from 4 4 20",
      "view_transf: zclip_float OFF", "view_transf: zclip_front 15",
      "view_transf: zclip_back 100"},
     true},
    {"eye inside the border", Ball,
     {"view_transf: look_at 4 4 4", "view_transf: look_from 4 4 7"}, true},
    {"border displaced", Ball,
     joined({{"variables: activate lift"},
             part(1, {"part: displace_by lift", "part: displace_factor 1"})}),
     true},
    {"ball displaced", Ball,
     joined({{"variables: activate lift"},
             part(2, {"part: displace_by lift", "part: displace_factor 1"})}),
     true},
    {"ball mirrored, border not", Ball, part(2, {"part: mirror_x ON"}), true},
    {"both mirrored", Ball, joined({part(1, {"part: mirror_x ON"}), part(2, {"part: mirror_x ON"})}),
     false},
};

class HiddenInside : public qtest::ModelClientTest, public testing::WithParamInterface<Row> {
 protected:
  std::string model_file() const override { return "/vtk/ball_in_block.vtk"; }
  std::string start_lines() const override {
    std::string s = "view: hidden_surface ON\nvariables: activate r2\n"
                    "part: select_begin\n1\npart: select_end\n";
    for (const std::string &l : GetParam().child) s += l + "\n";
    for (const std::string &l : joined({part(1, {"part: colorby_rgb 1 0 0"}),
                                        part(2, {"part: colorby_rgb 0 1 0"})}))
      s += l + "\n";
    // Turned so that three sides of the block face the eye; the view
    // shows the whole of the mirror copies too.
    return s + "view_transf: rotate 25 35 0\nview_transf: zoom 2\n";
  }
  void run(const Lines &lines) {
    for (const std::string &l : lines) ASSERT_EQ(send(l), "ok") << l << "\n" << c_->client->err();
  }
};

TEST_P(HiddenInside, ThePartInsideShowsWhereverItCanBeSeen) {
  const Row &r = GetParam();
  run(r.scene);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(shot("shown").ok());
  run(part(2, {"part: visible OFF"}));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(shot("hidden").ok());
  const long differ =
      qtest::differing_pixels(files_->file("shown.ppm"), files_->file("hidden.ppm"), 1);
  ASSERT_GE(differ, 0);
  if (r.seen)
    EXPECT_GT(differ, 200) << "the part inside does not show";
  else
    EXPECT_EQ(differ, 0) << "the picture is not the border's alone";
}

INSTANTIATE_TEST_SUITE_P(Rows, HiddenInside, testing::ValuesIn(Rows),
                         [](const testing::TestParamInfo<Row> &info) {
                           std::string n;
                           for (const char *c = info.param.name; *c; c++)
                             n += isalnum((unsigned char)*c) ? *c : '_';
                           return n;
                         });

}  // namespace
