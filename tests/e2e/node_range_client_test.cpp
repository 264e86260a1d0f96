// A structured part's node ranges changed in the real client, with the real
// stand-in: zone 1 of the three-zone grid (5 x 4 x 3 nodes, x = (I - 1) / 2)
// made a part, a plane clip cut from it, then "model: noderangestep_*" lines
// narrow the part. The part's new geometry is what the graphics area draws,
// also after a rotation, and what a Wavefront export holds; the clip made
// from the part follows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"
#include "model_client.h"
#include "screenshot.h"
#include "wavefront_parts.h"

namespace {

float largest_x(const std::vector<std::vector<float>> &nodes) {
  float x = -1e30f;
  for (const auto &v : nodes) x = std::max(x, v[0]);
  return x;
}

// Columns of the graphics area that hold a drawn pixel (any channel over
// 32 on the black ground): from the first to the last, 0 when none.
int drawn_width(const qtest::Pixels &p) {
  int lo = p.w, hi = -1;
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const unsigned char *q = p.at(x, y);
      if (std::max({q[0], q[1], q[2]}) > 32) lo = std::min(lo, x), hi = std::max(hi, x);
    }
  return hi < lo ? 0 : hi - lo + 1;
}

class NodeRangeClient : public testing::Test {
 protected:
  void SetUp() override {
    const std::string D = qtest::test_data();
    files_ = std::make_unique<qtest::TempDir>("qnoderange");
    // Zone 1 made a part (1), then a plane clip at z = 1.2 across it (2).
    qtest::write_file(files_->file("build.cmd"),
                      "VERSION 7.1\ndata: format plot3d\ndata: path " + D +
                          "\ndata: geometry plot3d/zones3_c.xyz\ndata: result plot3d/zones3_c.q\n"
                          "data: plot3diblank ON\ndata: plot3dmulti_zone ON\n"
                          "data: plot3dread_as c_binary\ndata: plot3ddimension 3d\ndata: read\n"
                          "data_partbuild: plot3ddomain inside\n"
                          "data_partbuild: plot3dselect_zone_begin\n1\n"
                          "data_partbuild: plot3dselect_zone_end\n"
                          "data_partbuild: plot3dnoderange_i 1 5\n"
                          "data_partbuild: plot3dnoderange_j 1 4\n"
                          "data_partbuild: plot3dnoderange_k 1 3\n"
                          "data_partbuild: plot3dstep 1 1 1\ndata_partbuild: create\n"
                          "data_partbuild: end\n"
                          "part: select_begin\n 1\npart: select_end\n"
                          "clip: begin\nclip: tool plane\nclip: plane 1 0 0 1.2\n"
                          "clip: plane 2 2 0 1.2\nclip: plane 3 2 2 1.2\n"
                          "clip: plane_extents infinite\nclip: domain intersect\nclip: create\n");
    c_ = std::make_unique<qtest::DrivenClient>(
        std::vector<std::string>{"-c", "-p", files_->file("build.cmd")});
    ASSERT_TRUE(c_->xvfb.ok());
    ASSERT_EQ(c_->connect_driver(), "Hello Command Driver") << c_->client->err();
    ASSERT_EQ(send("command: delay 0"), "ok") << c_->client->err();
  }
  void TearDown() override {
    if (!c_ || !c_->driver.connected()) return;
    EXPECT_TRUE(c_->driver.send_only("quit"));
    EXPECT_EQ(c_->client->wait_exit(std::chrono::seconds(30)), 0) << c_->client->err();
  }
  std::string send(const std::string &line) { return c_->driver.send(line, 60000); }
  qtest::Pixels shot(const std::string &name) {
    return qtest::settled_graphics(*c_, files_->file(name + ".ppm"));
  }
  // The nodes of each part in a Wavefront export made now.
  std::map<int, std::vector<std::vector<float>>> exported(const std::string &name) {
    const std::string w = files_->file(name);
    EXPECT_EQ(send("test: wave " + w), "ok");
    return qtest::wavefront_nodes_by_part(qtest::read_file(w + ".obj"));
  }

  std::unique_ptr<qtest::TempDir> files_;
  std::unique_ptr<qtest::DrivenClient> c_;
};

TEST_F(NodeRangeClient, ANarrowedIRangeIsDrawnExportedAndFollowedByTheClipMadeFromThePart) {
  // The whole block: its 54 border nodes reach x = 2, and so does the clip.
  auto whole = exported("whole");
  ASSERT_EQ(whole[1].size(), 54u) << c_->client->err();
  EXPECT_FLOAT_EQ(largest_x(whole[1]), 2.0f);
  ASSERT_FALSE(whole[2].empty()) << "the clip of the block has geometry";
  EXPECT_FLOAT_EQ(largest_x(whole[2]), 2.0f);
  const int full = drawn_width(shot("whole"));
  ASSERT_GT(full, 50);
  ASSERT_EQ(send("view_transf: rotate 30 0 0"), "ok");
  const int full_turned = drawn_width(shot("whole_turned"));
  ASSERT_GT(full_turned, 50);
  ASSERT_EQ(send("view_transf: rotate -30 0 0"), "ok");

  for (const char *line : {"part: select_begin", " 1", "part: select_end",
                           "model: noderangestep_i 1 3 1"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();

  // I 1..3 of 5: x up to 1, 34 border nodes of the 3 x 4 x 3 block; the
  // clip was made again from them.
  auto narrow = exported("narrow");
  EXPECT_EQ(narrow[1].size(), 34u);
  EXPECT_FLOAT_EQ(largest_x(narrow[1]), 1.0f);
  ASSERT_FALSE(narrow[2].empty()) << "the clip keeps geometry";
  EXPECT_NEAR(largest_x(narrow[2]), 1.0f, 1e-5);
  // The graphics area draws the narrowed part: about half as wide, in the
  // same view and after the same rotation.
  const int drawn = drawn_width(shot("narrow"));
  EXPECT_GT(drawn, full / 4);
  EXPECT_LT(drawn, full * 7 / 10) << "whole " << full << ", narrowed " << drawn;
  ASSERT_EQ(send("view_transf: rotate 30 0 0"), "ok");
  const int turned = drawn_width(shot("narrow_turned"));
  EXPECT_GT(turned, full_turned / 4);
  EXPECT_LT(turned, full_turned * 7 / 10) << "whole " << full_turned << ", narrowed " << turned;

  // Every range and step goes the same road, each change on top of the
  // ones before: the part's nodes, how far they reach, the clip with them.
  struct Change {
    const char *line;
    size_t nodes;
    float x, z;  // largest x, smallest z of the part's nodes
  };
  const Change changes[] = {
      {"model: noderangestep_j 1 2 1", 18, 1.0f, 0.0f},   // 3 x 2 x 3
      {"model: noderangestep_k 2 3 1", 12, 1.0f, 0.75f},  // 3 x 2 x 2
      {"model: noderangestep_i 1 5 2", 12, 2.0f, 0.75f},  // I 1, 3, 5
  };
  for (const Change &ch : changes) {
    SCOPED_TRACE(ch.line);
    ASSERT_EQ(send(ch.line), "ok") << c_->client->err();
    auto now = exported("now");
    EXPECT_EQ(now[1].size(), ch.nodes);
    EXPECT_FLOAT_EQ(largest_x(now[1]), ch.x);
    float z = 1e30f;
    for (const auto &v : now[1]) z = std::min(z, v[2]);
    EXPECT_FLOAT_EQ(z, ch.z);
    ASSERT_FALSE(now[2].empty());
    EXPECT_NEAR(largest_x(now[2]), ch.x, 1e-5);
  }
  // The step over the whole I range reaches x = 2 again: as wide as the
  // whole block.
  const int wide = drawn_width(shot("stepped_turned"));
  EXPECT_GT(wide, full_turned * 9 / 10) << "whole " << full_turned << ", stepped " << wide;
}

// The x of a part's nodes, each once (rounded to a hundredth).
std::set<float> xs_of(const std::vector<std::vector<float>> &nodes) {
  std::set<float> xs;
  for (const auto &v : nodes) xs.insert(std::round(v[0] * 100) / 100);
  return xs;
}

// A block of 9 x 3 x 3 nodes at x = I - 1, y = J - 1, z = K - 1, built over
// I 1..9 by 3: the part holds the block's I layers 1, 4, 7 and 9, so it
// reaches x = 8 (the range's end was left out: it stopped at x = 6). An IJK
// clip of it is made at each layer a person gives, counted in the block's
// indexes as its ranges are: K 2 across the whole part, K 3 over I 4..9,
// I 1, 4, 5 (the part's nearest layer, 4), 8 (as near 7 as 9: 9) and 9
// (every one but I 1 was refused, "Error encountered while creating
// clip").
TEST(SteppedStructuredPart, KeepsItsRangesEndAndIsClippedAtEachLayer) {
  qtest::TempDir files("qstepped");
  std::string text =
      "# vtk DataFile Version 3.0\nblock\nASCII\nDATASET STRUCTURED_GRID\n"
      "DIMENSIONS 9 3 3\nPOINTS 81 float\n";
  std::string f = "POINT_DATA 81\nSCALARS f float 1\nLOOKUP_TABLE default\n";
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 9; i++) {
        text += std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(k) + "\n";
        f += std::to_string(i + 2 * j) + "\n";
      }
  qtest::write_file(files.file("block.vtk"), text + f);
  qtest::DrivenClient c({"-c"});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  auto send = [&](const std::string &line) { return c.driver.send(line, 60000); };
  for (const std::string &line :
       {std::string("command: delay 0"), std::string("data: format case"),
        "data: path " + files.path(), std::string("data: geometry block.vtk"),
        std::string("data: read"), std::string("data_partbuild: begin"),
        std::string("data_partbuild: data_type structured"),
        std::string("data_partbuild: select_all"), std::string("data_partbuild: domain all"),
        std::string("data_partbuild: noderange_i 1 9"),
        std::string("data_partbuild: noderange_j 1 3"),
        std::string("data_partbuild: noderange_k 1 3"),
        std::string("data_partbuild: nodestep 3 1 1"), std::string("data_partbuild: create"),
        std::string("data_partbuild: end")})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c.client->err();

  struct Layer {
    const char *plane;
    int value;
    const char *i_from_to;  // the I range of a K layer ("" for an I layer)
    std::set<float> xs;     // the x of the clip's nodes
    size_t nodes;
  } const layers[] = {
      {"K", 2, "1 9", {0, 3, 6, 8}, 12}, {"K", 3, "4 9", {3, 6, 8}, 9},
      {"I", 1, "", {0}, 9},              {"I", 4, "", {3}, 9},
      {"I", 5, "", {3}, 9},              {"I", 8, "", {8}, 9},
      {"I", 9, "", {8}, 9},
  };
  for (const Layer &l : layers) {
    SCOPED_TRACE(std::string(l.plane) + " " + std::to_string(l.value));
    for (const std::string &line :
         {std::string("part: select_begin"), std::string(" 1"), std::string("part: select_end"),
          std::string("clip: begin"), std::string("clip: tool ijk"),
          std::string("clip: mesh_plane ") + l.plane,
          std::string("clip: value ") + std::to_string(l.value),
          std::string("clip: dimension2 ") + (l.i_from_to[0] ? l.i_from_to : "1 3"),
          std::string("clip: dimension3 1 3"), std::string("clip: create")})
      EXPECT_EQ(send(line), "ok") << line << "\n" << c.client->err();
  }
  const std::string w = files.file("parts");
  ASSERT_EQ(send("test: wave " + w), "ok") << c.client->err();
  auto nodes = qtest::wavefront_nodes_by_part(qtest::read_file(w + ".obj"));
  EXPECT_EQ(xs_of(nodes[1]), (std::set<float>{0, 3, 6, 8})) << "the stepped part";
  for (size_t k = 0; k < sizeof layers / sizeof *layers; k++) {
    const Layer &l = layers[k];
    SCOPED_TRACE(std::string(l.plane) + " " + std::to_string(l.value));
    const int number = 2 + (int)k;
    EXPECT_EQ(xs_of(nodes[number]), l.xs);
    EXPECT_EQ(nodes[number].size(), l.nodes);
  }
  EXPECT_EQ(c.client->err().find("Error encountered while creating clip"), std::string::npos)
      << c.client->err();
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(30)), 0) << c.client->err();
}

}  // namespace
