// Vector pages without a display: hand-made feedback values (the stand-in
// GL) through the depth sort with its splitting, the z-cull, the
// partition, the colour subdivision and the PostScript/EPS back end.  The
// depth order is judged against a z-buffer of the same polygons: painting
// the polygons in the order the page draws them must show, away from
// edges, the polygon nearest to the viewer at every point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/alloc_gate.h"
#include "harness.h"
#include "ppm.h"
#include "seeded_rng.h"
#include "output/vek_internal.h"
#include "vek_fake_gl.h"
#include "vek_recorder.h"

namespace {

using qtest::fb_polygon;
using qtest::fb_vertex;
using qtest::Tok_line;
using qtest::Tok_pass;
using qtest::Vek_fake;
using qtest::Vek_recorder;

class VekPage : public testing::Test {
 protected:
  void SetUp() override {
    Vek_fake = qtest::Vek_fake_rec();
    Vek_gl = qtest::vek_fake_gl();
    vekInit();
    dir_ = std::make_unique<qtest::TempDir>("qvekpage");
  }
  void TearDown() override {
    alloc_gate_fail_after(-1);
    if (vekrContext()->state & 2) vekEnd();
    vekGetError();
    if (vekrContext()->state) vekEndPage();
    vekGetError();
    qtest::vek_recorder_remove();
    Vek_gl = vekrRealGl();
  }
  // A page on the recording back end (recorded) or the PostScript one.
  void begin(bool recorded, int device = VEK_PS) {
    if (recorded)
      qtest::vek_recorder_install(device);
    else
      qtest::vek_recorder_remove();
    file_ = dir_->file("page" + std::to_string(pages_++));
    FILE *fp = fopen(file_.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    vekBeginPage(device, "creator", "title", "for", fp);
    ASSERT_EQ(vekGetError(), 0);
  }
  static void capture(int kind, const std::vector<float> &values) {
    Vek_fake.feedback = values;
    vekBegin(kind, 10);
    vekEnd();
  }
  std::string end_page() {
    vekEndPage();
    EXPECT_EQ(vekGetError(), 0);
    return qtest::read_file(file_);
  }
  std::unique_ptr<qtest::TempDir> dir_;
  std::string file_;
  int pages_ = 0;
};

// regex_match has to cover the whole line, so a pattern of four numbers and L does not count a
// line that merely contains them. The result is a number of lines, not of matches.
long count_matching(const std::string &text, const std::string &pattern) {
  const std::regex re(pattern);
  long n = 0;
  for (const std::string &l : qtest::text_lines(text)) n += std::regex_match(l, re);
  return n;
}

// ---- the painter's judge ----------------------------------------------------------

struct Flat_polygon {
  std::vector<float> xyz;  // window x, y, z per corner
  float rgb[3];
};

// Even-odd rule: each edge crossed by the ray to the right of (x, y) turns the answer over. For a
// square from 0 to 10 and the point (3, 5) only the right side is crossed, so the point is inside.
// Comparing yi > y with yj > y counts a shared corner once and skips level edges, which also keeps
// yj - yi from being zero in the division.
bool inside(const std::vector<float> &xyz, double x, double y) {
  const size_t n = xyz.size() / 3;
  bool in = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = xyz[3 * i], yi = xyz[3 * i + 1], xj = xyz[3 * j], yj = xyz[3 * j + 1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// The point is projected on each edge and t is held between 0 and 1, so beyond an end the distance
// is that to the corner. For the edge (0, 0) to (10, 0) and the point (13, 4), t = 1.3 becomes 1
// and the distance is 5. An edge of no length counts as its corner.
double edge_distance(const std::vector<float> &xyz, double x, double y) {
  const size_t n = xyz.size() / 3;
  double best = 1e30;
  for (size_t i = 0; i < n; i++) {
    const size_t j = (i + 1) % n;
    const double ax = xyz[3 * i], ay = xyz[3 * i + 1], bx = xyz[3 * j], by = xyz[3 * j + 1];
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
  }
  return best;
}

// The depth of the polygon's plane at (x, y).
double plane_z(const std::vector<float> &v, double x, double y) {
  // Two edges from the first corner span the plane, and their cross product is its normal. Corners
  // (0, 0, 0), (10, 0, 1) and (0, 10, 0) give the normal (-10, 0, 100) and so depth 0.5 at (5, 0).
  // The first three corners must not lie on one line on the screen, or nz is 0.
  const double ux = v[3] - v[0], uy = v[4] - v[1], uz = v[5] - v[2];
  const double wx = v[6] - v[0], wy = v[7] - v[1], wz = v[8] - v[2];
  const double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
  return v[2] - (nx * (x - v[0]) + ny * (y - v[1])) / nz;
}

bool same_colour(const float *a, const float *b) {
  return std::fabs(a[0] - b[0]) < 1e-3 && std::fabs(a[1] - b[1]) < 1e-3 &&
         std::fabs(a[2] - b[2]) < 1e-3;
}

// Points of a grid where the drawn order shows another polygon than the
// nearest one (points near an edge or where two polygons meet in depth
// are left out).
int painter_faults(const std::vector<Flat_polygon> &scene) {
  int faults = 0;
  for (double y = 2.5; y < 480; y += 7)
    for (double x = 2.5; x < 640; x += 7) {
      const Flat_polygon *nearest = nullptr;
      // Depths end at 1, so a start at 2 means no polygon yet. Where only one covers the point, z1
      // stays 2 and the closeness test below cannot leave the point out.
      double z0 = 2, z1 = 2;
      bool near_edge = false;
      for (const auto &p : scene) {
        near_edge = near_edge || edge_distance(p.xyz, x, y) < 3;
        if (!inside(p.xyz, x, y)) continue;
        const double z = plane_z(p.xyz, x, y);
        if (z < z0) {
          z1 = z0;
          z0 = z;
          nearest = &p;
        } else {
          z1 = std::min(z1, z);
        }
      }
      if (near_edge || !nearest || z1 - z0 < 0.02) continue;
      // The last polygon in the drawn order that covers the point wins, as paint does. Pieces of a
      // split polygon keep its colour, so colour and not identity tells whether the right one
      // shows; polygons that overlap in a scene need different colours.
      const float *shown = nullptr;
      for (const auto &d : Vek_recorder.prims)
        if (d.kind == VEK_PRIM_POLYGON && inside(d.xyz, x, y)) shown = d.rgb;
      if (!shown || !same_colour(shown, nearest->rgb)) faults++;
    }
  return faults;
}

// A quad whose depth runs linearly: z0 at (x0, y0), changing by dzdx and dzdy.
Flat_polygon quad(float x0, float y0, float x1, float y1, float z0, float dzdx, float dzdy,
                  float r, float g, float b) {
  auto z = [&](float x, float y) { return z0 + dzdx * (x - x0) + dzdy * (y - y0); };
  return Flat_polygon{{x0, y0, z(x0, y0), x1, y0, z(x1, y0), x1, y1, z(x1, y1), x0, y1, z(x0, y1)},
                      {r, g, b}};
}

// A bar of width w from a to b whose depth runs from za to zb.
Flat_polygon bar(float ax, float ay, float bx, float by, float za, float zb, float r, float g,
                 float b) {
  // Half the width goes to each side along the normal: from (70, 110) to (560, 110) the offset is
  // (0, 15), and the corners lie at y 95 and 125.
  const float len = std::hypot(bx - ax, by - ay), w = 30;
  const float nx = -(by - ay) / len * w / 2, ny = (bx - ax) / len * w / 2;
  return Flat_polygon{
      {ax - nx, ay - ny, za, bx - nx, by - ny, zb, bx + nx, by + ny, zb, ax + nx, ay + ny, za},
      {r, g, b}};
}

// The steep quad has far depth 0.95 against 0.9, so far-depth order would draw it first, yet where
// the two overlap, from x = 50, it lies at 0.5 or nearer and must come last. The piercing quads
// cross in depth, one rising from 0.2 to 0.8 along x, the other falling from 0.8 to 0.2 along y.
// In the cycle the near end of each bar lies over the far end of another, so no order of whole
// bars is right.
TEST_F(VekPage, DepthOrderShowsTheNearestPolygonEverywhere) {
  const struct {
    const char *name;
    std::vector<Flat_polygon> scene;
    int least_drawn;  // polygons drawn at least (more when split)
    bool split;       // must be split to be shown right
  } cases[] = {
      {"side by side", {quad(50, 100, 250, 300, 0.5f, 0, 0, 1, 0, 0),
                        quad(350, 100, 550, 300, 0.3f, 0.001f, 0, 0, 0, 1)}, 2, false},
      {"one behind the other", {quad(100, 100, 400, 300, 0.8f, 0, 0, 1, 0, 0),
                                quad(200, 150, 500, 350, 0.2f, 0, 0, 0, 0, 1)}, 2, false},
      {"steep one reaching behind the other's depth",
       {quad(0, 100, 100, 300, 0.95f, -0.009f, 0, 1, 0, 0),
        quad(50, 0, 600, 400, 0.9f, 0, 0, 0, 0, 1)}, 2, false},
      {"piercing each other", {quad(100, 100, 500, 300, 0.2f, 0.0015f, 0, 1, 0, 0),
                               quad(150, 50, 450, 350, 0.8f, 0, -0.002f, 0, 0, 1)}, 3, true},
      {"three overlapping in a cycle",
       {bar(320, 440, 100, 60, 0.3f, 0.7f, 1, 0, 0), bar(70, 110, 560, 110, 0.3f, 0.7f, 0, 1, 0),
        bar(530, 60, 300, 440, 0.3f, 0.7f, 0, 0, 1)}, 4, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    begin(true);
    std::vector<float> values;
    for (const auto &p : c.scene) fb_polygon(values, p.xyz, p.rgb);
    capture(VEK_3D_COLOR, values);
    end_page();
    int drawn = 0;
    for (const auto &d : Vek_recorder.prims) drawn += d.kind == VEK_PRIM_POLYGON;
    EXPECT_GE(drawn, c.least_drawn);
    if (!c.split) {
      EXPECT_EQ(drawn, (int)c.scene.size()) << "nothing to split";
    }
    EXPECT_EQ(painter_faults(c.scene), 0);
    // Far-depth order alone shows the wrong polygon somewhere in these.
    if (c.split) {
      Vek_recorder.prims.clear();
      begin(true);
      vekEnable(VEK_BUFFER_ORDER);
      capture(VEK_3D_COLOR, values);
      end_page();
      // This also tries the judge: a painter_faults that missed wrong points would return 0 and
      // fail here.
      EXPECT_GT(painter_faults(c.scene), 0) << "the scene needs the sort";
    }
  }
}

TEST_F(VekPage, LineInFrontOfAPolygonIsDrawnAfterIt) {
  begin(true);
  std::vector<float> v;
  const float grey[3] = {0.5f, 0.5f, 0.5f};
  // At x = 500 the polygon lies at 0.2 + 0.4 = 0.6 and the line at 0.05 + 450 * 0.0012 = 0.59,
  // still in front. The line's far depth of 0.65 would put it before the polygon, so only a
  // comparison of the two where they overlap gives the expected order.
  const Flat_polygon p = quad(100, 100, 500, 300, 0.2f, 0.001f, 0, 1, 0, 0);
  fb_polygon(v, p.xyz, grey);
  v.push_back(Tok_line);
  fb_vertex(v, 50, 200, 0.05f);
  fb_vertex(v, 550, 200, 0.65f);  // farther than the polygon's far corner, yet in front of it
  capture(VEK_3D_COLOR, v);
  end_page();
  ASSERT_EQ(Vek_recorder.prims.size(), 2u);
  EXPECT_EQ(Vek_recorder.prims[0].kind, VEK_PRIM_POLYGON);
  EXPECT_EQ(Vek_recorder.prims[1].kind, VEK_PRIM_LINE);
  // The coordinates come back from the sort's unit square unchanged.
  EXPECT_FLOAT_EQ(Vek_recorder.prims[1].xyz[3], 550);
  EXPECT_FLOAT_EQ(Vek_recorder.prims[1].xyz[4], 200);
}

// A polygon without a plane (its first corners coincide) is never reordered.
TEST_F(VekPage, PolygonWithoutAPlaneKeepsItsFarDepthPlace) {
  begin(true);
  std::vector<float> v;
  const float red[3] = {1, 0, 0}, blue[3] = {0, 0, 1};
  // The far depths are 0.9 and 0.5, so red goes first. Its first two corners are the same point,
  // which leaves no normal to compute from the first three, although the polygon has an area
  // through its other corners.
  fb_polygon(v, {100, 100, 0.9f, 100, 100, 0.9f, 400, 100, 0.1f, 100, 300, 0.9f}, red);
  fb_polygon(v, {50, 50, 0.5f, 600, 50, 0.5f, 600, 400, 0.5f}, blue);
  capture(VEK_3D_COLOR, v);
  end_page();
  ASSERT_EQ(Vek_recorder.prims.size(), 2u);
  EXPECT_EQ(Vek_recorder.prims[0].rgb[0], 1.0f);
  EXPECT_EQ(Vek_recorder.prims[1].rgb[2], 1.0f);
}

// Primitives of several buffers come out by far depth, equal depths in the
// order the buffers were begun: in the depth sort (each buffer sorted
// first) and in the buffers' own order (each in its capture order).
TEST_F(VekPage, BuffersMergeByDepthEqualDepthsInTheOrderBegun) {
  // Squares apart on the screen, flat at these depths; buffer 1 not
  // captured in depth order.
  const float depth[3][3] = {{0.8f, 0.5f, 0.2f}, {0.6f, 0.8f, 0.5f}, {0.9f, 0.5f, 0.2f}};
  // The depth sort takes 0.9, then 0.8 twice with buffer 0 first, and so on. In buffer order only
  // the next undrawn polygon of each buffer competes: after 20 and 00 the candidates are 0.5, 0.6
  // and 0.5, so 10 is drawn, and only then can 11 follow, although it is farther.
  const struct {
    bool buffer_order;
    const char *want;  // buffer and index of each polygon drawn
  } cases[] = {{false, "20 00 11 10 01 12 21 02 22"}, {true, "20 00 10 11 01 12 21 02 22"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.buffer_order ? "buffer order" : "depth sort");
    begin(true);
    if (c.buffer_order) vekEnable(VEK_BUFFER_ORDER);
    for (int b = 0; b < 3; b++) {
      std::vector<float> values;
      for (int k = 0; k < 3; k++) {
        const float x = 30 + 200 * b + 60 * k, y = 200, z = depth[b][k];
        // Red and green carry buffer and index as quarters, which a float holds exactly; the names
        // in want are read back by multiplying by 4.
        const float rgb[3] = {b / 4.0f, k / 4.0f, 0.5f};
        fb_polygon(values, {x, y, z, x + 40, y, z, x + 40, y + 40, z}, rgb);
      }
      capture(VEK_3D_COLOR, values);
    }
    end_page();
    if (c.buffer_order) vekDisable(VEK_BUFFER_ORDER);
    std::string got;
    for (const auto &d : Vek_recorder.prims) {
      if (d.kind != VEK_PRIM_POLYGON) continue;
      if (!got.empty()) got += ' ';
      got += std::to_string((int)std::lround(d.rgb[0] * 4));
      got += std::to_string((int)std::lround(d.rgb[1] * 4));
    }
    EXPECT_EQ(got, c.want);
  }
}

// A crowded scene for the sort: a wavy tilted surface of triangles (its
// neighbours share edges and lie in one another's depth range), pierced by
// steep quads that must be split and lying over flat quads that must be
// moved ahead of it, plus three bars overlapping in a cycle.  The same seed
// always gives the same polygons.
std::vector<Flat_polygon> crowded_scene(int columns, int rows, int quads) {
  std::vector<Flat_polygon> scene;
  const float w = 600.0f / columns, h = 440.0f / rows;
  auto surface_z = [](float x, float y) {
    return 0.45f + 0.08f * std::sin(x / 70.0f) * std::cos(y / 55.0f) + 0.3f * y / 480.0f;
  };
  for (int j = 0; j < rows; j++)
    for (int i = 0; i < columns; i++) {
      const float x0 = 20 + i * w, y0 = 20 + j * h, x1 = x0 + w, y1 = y0 + h;
      const float shade = (float)((i * 7 + j * 13) % 50) / 100.0f;
      scene.push_back({{x0, y0, surface_z(x0, y0), x1, y0, surface_z(x1, y0), x1, y1,
                        surface_z(x1, y1)},
                       {0.2f + shade, 0.6f, 0.3f}});
      scene.push_back({{x0, y0, surface_z(x0, y0), x1, y1, surface_z(x1, y1), x0, y1,
                        surface_z(x0, y1)},
                       {0.6f, 0.2f + shade, 0.3f}});
    }
  // The stored page depends on this seed and on the order of the pick calls: x0, y0, x1, y1,
  // depth, slope. A call added or moved changes the quads after it, and with them the stored
  // order.
  qtest::Rng rng(161);
  for (int k = 0; k < quads; k++) {
    const float x0 = 20 + rng.pick(560), y0 = 20 + rng.pick(400);
    const float x1 = x0 + 10 + rng.pick(60), y1 = y0 + 10 + rng.pick(60);
    const float z0 = surface_z(x0, y0) + (float)(rng.pick(200) - 100) / 1000.0f;
    const float steep = (float)(rng.pick(41) - 20) / 10000.0f;
    scene.push_back(quad(x0, y0, x1, y1, z0, k % 2 ? steep : 0, k % 2 ? 0 : steep, 0.1f,
                         0.1f + (float)(k % 9) / 10.0f, 0.9f));
  }
  scene.push_back(bar(320, 440, 100, 60, 0.3f, 0.7f, 1, 0, 0));
  scene.push_back(bar(70, 110, 560, 110, 0.3f, 0.7f, 0, 1, 0));
  scene.push_back(bar(530, 60, 300, 440, 0.3f, 0.7f, 0, 0, 1));
  return scene;
}

// The page of a crowded scene is the one stored, byte for byte: splits,
// moves and the order of every primitive are those of the sort that tests
// each candidate against the whole of its depth range.
TEST_F(VekPage, CrowdedSceneDrawsInItsStoredOrder) {
  // 24 by 18 cells give 864 triangles; with 60 quads and 3 bars the scene has 927 polygons, so a
  // greater count below proves splitting.
  const std::vector<Flat_polygon> scene = crowded_scene(24, 18, 60);
  std::vector<float> values;
  for (const auto &p : scene) fb_polygon(values, p.xyz, p.rgb);
  // A line through the scene in front of part of it.
  values.push_back(Tok_line);
  fb_vertex(values, 30, 240, 0.2f);
  fb_vertex(values, 610, 250, 0.9f);

  begin(true);
  // capture is not used because its request for 10 vertices yields too small a buffer: the
  // triangles alone take 864 * 23 = 19872 values. Asking for as many vertices as there are values
  // leaves ample room.
  Vek_fake.feedback = values;
  vekBegin(VEK_3D_COLOR, (int)values.size());
  vekEnd();
  end_page();
  int polygons = 0;
  bool moved = false;
  const std::vector<qtest::Vek_drawn_prim> &drawn = Vek_recorder.prims;
  for (size_t k = 0; k < drawn.size(); k++) {
    polygons += drawn[k].kind == VEK_PRIM_POLYGON;
    // In plain far-depth order max_depth could not rise from one primitive to the next; one rise
    // is enough to show a move.
    moved = moved || (k > 0 && drawn[k].max_depth > drawn[k - 1].max_depth);
  }
  EXPECT_GT(polygons, (int)scene.size()) << "some polygons are split";
  EXPECT_TRUE(moved) << "some polygons are drawn ahead of farther ones";

  begin(false, VEK_EPS);
  Vek_fake.feedback = values;
  vekBegin(VEK_3D_COLOR, (int)values.size());
  vekEnd();
  std::vector<std::string> page = qtest::text_lines(end_page());
  for (std::string &l : page)
    if (l.rfind("%%CreationDate: ", 0) == 0) l = "%%CreationDate: DATE";
  const std::vector<std::string> want =
      qtest::file_lines(qtest::test_data() + "/vek/crowded_scene.eps");
  ASSERT_FALSE(want.empty());
  ASSERT_EQ(page.size(), want.size());
  for (size_t i = 0; i < page.size(); i++) ASSERT_EQ(page[i], want[i]) << "line " << i + 1;
}

// ---- z-cull -----------------------------------------------------------------------

TEST_F(VekPage, ZcullLeavesOutWhatNoCellShows) {
  const float red[3] = {1, 0, 0}, blue[3] = {0, 0, 1};
  std::vector<float> hidden_quad, twins, tiny, line_behind, one_cell_line, hexagon, hexagon_hidden;
  // In hidden_quad 0.2 lies over 0.8, and in line_behind the line at 0.7 to 0.9 lies behind 0.2,
  // so one of the two is dropped. The twins have equal depth, where the later one loses. tiny is a
  // tenth of a unit across; it is still drawn, but the page status becomes 8 instead of 0.
  fb_polygon(hidden_quad, {100, 100, 0.2f, 500, 100, 0.2f, 500, 400, 0.2f, 100, 400, 0.2f}, red);
  fb_polygon(hidden_quad, {200, 200, 0.8f, 400, 200, 0.8f, 400, 300, 0.8f, 200, 300, 0.8f}, blue);
  for (const float *c : {red, blue})
    fb_polygon(twins, {100, 100, 0.5f, 300, 100, 0.5f, 200, 300, 0.5f}, c);
  fb_polygon(tiny, {10.1f, 10.1f, 0.5f, 10.2f, 10.1f, 0.5f, 10.1f, 10.2f, 0.5f}, red);
  fb_polygon(line_behind, {100, 100, 0.2f, 500, 100, 0.2f, 500, 400, 0.2f, 100, 400, 0.2f}, red);
  line_behind.push_back(Tok_line);
  fb_vertex(line_behind, 150, 150, 0.7f);
  fb_vertex(line_behind, 450, 350, 0.9f);
  one_cell_line.push_back(Tok_line);
  fb_vertex(one_cell_line, 20.1f, 20.1f, 0.5f);
  fb_vertex(one_cell_line, 20.2f, 20.2f, 0.5f);
  // Six corners, as GL gives a quad clipped at two window edges.
  const std::vector<float> six = {0, 50, 0.6f, 200, 0, 0.6f, 400, 0, 0.6f,
                                  640, 100, 0.6f, 640, 300, 0.6f, 0, 300, 0.6f};
  fb_polygon(hexagon, six, blue);
  fb_polygon(hexagon_hidden, {0, 0, 0.1f, 640, 0, 0.1f, 640, 480, 0.1f, 0, 480, 0.1f}, red);
  fb_polygon(hexagon_hidden, six, blue);
  std::vector<float> far_line = {Tok_line};  // no raster walk of a billion cells
  fb_vertex(far_line, -3e9f, 10, 0.5f);
  fb_vertex(far_line, 3e9f, 20, 0.5f);
  const struct {
    const char *name;
    std::vector<float> values;
    int drawn;
    int status;
  } cases[] = {
      {"quad behind another", hidden_quad, 1, 0},
      {"the second of two equal triangles", twins, 1, 0},
      {"polygon smaller than a cell centre", tiny, 1, 8},
      {"line behind a polygon", line_behind, 1, 0},
      {"line of one cell", one_cell_line, 1, 0},
      {"six-corner polygon in view", hexagon, 1, 0},
      {"six-corner polygon hidden", hexagon_hidden, 1, 0},
      {"line far outside the window", far_line, 1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    begin(true);
    vekEnable(VEK_ZCULL);
    capture(VEK_3D_COLOR, c.values);
    vekSetViewport(VEK_VIEWPORT, nullptr, nullptr);  // a flush, so the status is known
    EXPECT_EQ(vekGetPageStatus(), c.status);
    end_page();
    ASSERT_EQ((int)Vek_recorder.prims.size(), c.drawn);
    EXPECT_EQ(Vek_recorder.prims[0].culled, 0);
    // Index 5 is the red value of the first corner, after the token, the count and x, y, z. Red at
    // 1 or 0 tells the first polygon of a list from the second.
    if (c.values[0] == qtest::Tok_polygon) {
      EXPECT_EQ(Vek_recorder.prims[0].rgb[0], c.values[5]) << "the first one captured stays";
    }
  }
  // On the PostScript page the hidden quad is absent; without the z-cull
  // it is there, drawn first.
  for (bool zcull : {true, false}) {
    begin(false);
    if (zcull) vekEnable(VEK_ZCULL);
    capture(VEK_3D_COLOR, hidden_quad);
    const std::string page = end_page();
    EXPECT_EQ(count_matching(page, "(\\d+ \\d+ ){4}Q"), zcull ? 1 : 2);
    EXPECT_EQ(page.find("0.000 0.000 1.000 Cr") == std::string::npos, zcull);
  }
}

// ---- partition --------------------------------------------------------------------

struct Prim_values {
  std::vector<float> v;  // count, then x, y, z per corner (or two ends of a line)
  Vek_prim_rec prim;
};
// prim.data is left null because it has to point into v of the object that stays; a copy of the
// struct has its own v at another address. Callers therefore set it once the result is in its
// variable.
Prim_values polygon3(const std::vector<float> &xyz) {
  Prim_values p;
  p.v.push_back((float)(xyz.size() / 3));
  p.v.insert(p.v.end(), xyz.begin(), xyz.end());
  p.prim = Vek_prim_rec{VEK_PRIM_POLYGON, 0, 0, 0, nullptr};
  return p;
}

TEST(VekPartition, CutsAlongPlanesAndKeepsPiecesSmall) {
  // Planes are given as a, b, c, d with a x + b y + c z + d = 0, so this is z - 0.5 = 0. In
  // vekrPartition each primitive is followed by its values per corner and its own plane, and it is
  // the other one's plane that cuts it.
  const double z_plane[4] = {0, 0, 1, -0.5};  // z = 0.5
  Vek_piece_rec *pieces = nullptr;
  // A triangle touched by the plane at one corner only is not cut.
  Prim_values touch = polygon3({0, 0, 0.5f, 10, 0, 0.8f, 0, 10, 0.9f});
  touch.prim.data = touch.v.data();
  Prim_values cutter = polygon3({0, 0, 0.5f, 1, 0, 0.5f, 0, 1, 0.5f});
  cutter.prim.data = cutter.v.data();
  double touch_plane[4] = {1, 0, 0, -100};  // x = 100: clear of the cutter
  EXPECT_EQ(vekrPartition(&touch.prim, 3, touch_plane, &cutter.prim, 3, z_plane, &pieces), -1);
  // Two lines: nothing to cut with.
  float l1[6] = {0, 0, 0, 1, 1, 1}, l2[6] = {1, 0, 0, 0, 1, 1};
  Vek_prim_rec a{VEK_PRIM_LINE, 0, 0, 0, l1}, b{VEK_PRIM_LINE, 0, 0, 0, l2};
  EXPECT_EQ(vekrPartition(&a, 3, z_plane, &b, 3, z_plane, &pieces), -1);
  EXPECT_EQ(l1[3], 1.0f);
  // A hexagon across the plane: every piece of at most five corners, all
  // corners on one side of the plane, none lost.
  Prim_values hex = polygon3({0, 0, 0.1f, 10, 0, 0.2f, 20, 5, 0.6f,
                              20, 15, 0.9f, 10, 20, 0.8f, 0, 20, 0.4f});
  hex.prim.data = hex.v.data();
  const double tilt[4] = {0, 0, 1, -0.5};
  // Corners 1, 2 and 6 lie below 0.5 and the other three above. The two crossing points, the first
  // of them three quarters of the way from 0.2 to 0.6, belong to both halves, so each half has 3 +
  // 2 = 5 corners, just the most a piece may have.
  const int n = vekrPartition(&hex.prim, 3, tilt, &cutter.prim, 3, z_plane, &pieces);
  ASSERT_GE(n, 2);
  for (int k = 0; k < n; k++) {
    SCOPED_TRACE(k);
    EXPECT_LE(pieces[k].count, 5);
    EXPECT_GE(pieces[k].count, 3);
    // Bit 1 stands for a corner above the plane, bit 2 for one below; cut points lie within 1e-6
    // of it and set neither. A value of 3 would mean that a piece still crosses.
    int sides = 0;
    const Vek_part_node_rec *node = pieces[k].chain;
    for (int i = 0; i < pieces[k].count; i++, node = node->next) {
      const double s = node->z - 0.5;
      if (s > 1e-6) sides |= 1;
      if (s < -1e-6) sides |= 2;
    }
    EXPECT_NE(sides, 3) << "a piece on both sides of the plane";
    EXPECT_NE(node, nullptr) << "closing node";
  }
  // An edge of no length splits nothing.
  const Vek_point_rec e{5, 5, 0.5};
  EXPECT_EQ(vekrEdgePartition(&hex.prim, 3, e, e, &pieces), -1);
  // A screen line at x = 5: a quadrilateral, and a six-corner half cut
  // once more into two of four.
  ASSERT_EQ(vekrEdgePartition(&hex.prim, 3, Vek_point_rec{5, -5, 0.5}, Vek_point_rec{5, 30, 0.5},
                              &pieces),
            3);
  for (int k = 0; k < 3; k++) EXPECT_EQ(pieces[k].count, 4) << k;
}

TEST(VekGeometry, SegmentAndPointPredicates) {
  const Vek_point_rec o{0, 0, 0}, x1{1, 0, 0}, y1{0, 1, 0}, d{1, 1, 0}, mid{0.5, 0, 0},
      past{1.5, 0, 0};
  EXPECT_EQ(vekrSegmentsCross(o, d, x1, y1), 1);
  EXPECT_EQ(vekrSegmentsCross(o, x1, x1, d), 0) << "touching at an end";
  EXPECT_EQ(vekrSegmentsCross(o, x1, y1, d), 0) << "parallel";
  EXPECT_EQ(vekrPointOnSegment(mid, o, x1), 1);
  EXPECT_EQ(vekrPointOnSegment(past, o, x1), 0);
  EXPECT_EQ(vekrPointOnSegment(Vek_point_rec{0.5, 0.01, 0}, o, x1), 0);
  // Outlines repeat their first point at the end while the count leaves it out: these five entries
  // count 4, and the two-point probe has three entries. Edge i can so run from entry i to entry i
  // + 1 without wrapping.
  const Vek_point_rec square[5] = {o, x1, d, y1, o};
  const Vek_point_rec probe[3] = {{2, 2, 0}, {0.5, 0.5, 0}, {2, 2, 0}};
  int marks[3];
  EXPECT_EQ(vekrVertexInside(probe, 2, square, 4, marks), 1);
  // Both points lie on sides of the square, so neither decides between inside and outside: the
  // answer is -1, with both marked, and the chord between them has to be examined. It runs from
  // (0.5, 0) to (0.5, 1), and the edge returned is index 0.
  const Vek_point_rec on_edge[3] = {mid, {0.5, 1, 0}, mid};
  EXPECT_EQ(vekrVertexInside(on_edge, 2, square, 4, marks), -1);
  EXPECT_EQ(marks[0], 1);
  EXPECT_EQ(marks[1], 1);
  EXPECT_EQ(vekrFindCrossingEdge(on_edge, 2, square, 4), 0) << "a chord across the square";
  EXPECT_EQ(vekrChordInside(o, x1, square, 4), 0) << "along one side";
}

// ---- colour -----------------------------------------------------------------------

TEST(VekColour, GreyAndCmyk) {
  // Cyan, magenta and yellow are 1 minus red, green and blue, and the smallest of them is moved to
  // black. Red gives 0, 1, 1 with nothing to move; black gives 1, 1, 1, all of it moved. Grey
  // weights red by 0.299.
  const struct {
    float rgb[3];
    float grey;
    float cmyk[4];
  } cases[] = {
      {{1, 0, 0}, 0.299f, {0, 1, 1, 0}},
      {{1, 1, 1}, 1.0f, {0, 0, 0, 0}},
      {{0, 0, 0}, 0.0f, {0, 0, 0, 1}},
  };
  for (const auto &c : cases) {
    float g[3] = {c.rgb[0], c.rgb[1], c.rgb[2]};
    vekrGrayColor(g);
    EXPECT_NEAR(g[0], c.grey, 1e-6);
    float k[4] = {c.rgb[0], c.rgb[1], c.rgb[2], 0};
    vekrCMYKColor(k);
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(k[i], c.cmyk[i]) << i;
  }
}

// Smooth colour through the PostScript back end: the pieces it writes.
TEST_F(VekPage, SmoothColourIsCutIntoPiecesOfOneColour) {
  std::vector<float> black_white, near_grey, edged_quad, edged_five, big_triangle, six;
  // From 0 to 1 the line is halved down to the depth limit: depth 3 gives 2 * 2 * 2 = 8 pieces.
  // near_grey changes by 0.05 to 0.09 per component, too little to be cut at all.
  black_white.push_back(Tok_line);
  fb_vertex(black_white, 0, 10, 0.5f, 0, 0, 0);
  fb_vertex(black_white, 640, 10, 0.5f, 1, 1, 1);
  near_grey.push_back(Tok_line);
  fb_vertex(near_grey, 0, 10, 0.5f, 0.5f, 0.5f, 0.5f);
  fb_vertex(near_grey, 640, 10, 0.5f, 0.55f, 0.59f, 0.41f);
  auto group = [](std::vector<float> &v, const std::vector<float> &xyz) {
    // The first marker, 1, opens an edged group and the 2 at the end closes it. Without them a
    // polygon is filled but not outlined, as with the six-corner one below.
    v.insert(v.end(), {Tok_pass, 1, Tok_pass, 0, Tok_pass, 0, Tok_pass, 1});
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    fb_polygon(v, xyz, grey);
    v.insert(v.end(), {Tok_pass, 2});
  };
  group(edged_quad, {100, 100, 0.5f, 300, 100, 0.5f, 300, 300, 0.5f, 100, 300, 0.5f});
  group(edged_five, {100, 100, 0.5f, 300, 100, 0.5f, 350, 200, 0.5f, 300, 300, 0.5f,
                     100, 300, 0.5f});
  big_triangle.insert(big_triangle.end(), {qtest::Tok_polygon, 3});
  fb_vertex(big_triangle, 0, 0, 0.5f, 0, 0, 0);
  fb_vertex(big_triangle, 640, 0, 0.5f, 1, 1, 1);
  fb_vertex(big_triangle, 0, 480, 0.5f, 1, 1, 1);
  const float grey[3] = {0.5f, 0.5f, 0.5f};
  fb_polygon(six, {0, 50, 0.6f, 200, 0, 0.6f, 400, 0, 0.6f, 640, 100, 0.6f, 640, 300, 0.6f,
                   0, 300, 0.6f}, grey);
  // A polygon of n corners becomes a fan of n - 2 triangles, 2 for the quadrilateral, 3 for the
  // pentagon and 4 for six corners, with n outline lines if edged. A triangle is cut in four at
  // each level: exactly 4 at depth 1 and at most 4 * 4 * 4 = 64 at depth 3, where pieces already
  // uniform enough may stop sooner.
  const struct {
    const char *name;
    std::vector<float> values;
    int depth;
    const char *piece;  // pattern of the pieces' lines
    long pieces, at_most;
    long edges;         // outline lines of an edged polygon
  } cases[] = {
      {"black to white line", black_white, 3, "\\d+ \\d+ \\d+ \\d+ L", 8, 8, 0},
      {"nearly uniform line", near_grey, 3, "\\d+ \\d+ \\d+ \\d+ L", 1, 1, 0},
      {"edged quadrilateral", edged_quad, 3, "(\\d+ \\d+ ){3}T", 2, 2, 4},
      {"edged pentagon", edged_five, 3, "(\\d+ \\d+ ){3}T", 3, 3, 5},
      {"black to white triangle, depth 1", big_triangle, 1, "(\\d+ \\d+ ){3}T", 4, 4, 0},
      {"black to white triangle, depth 3", big_triangle, 3, "(\\d+ \\d+ ){3}T", 5, 64, 0},
      {"six corners", six, 3, "(\\d+ \\d+ ){3}T", 4, 4, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    begin(false);
    vekSetInteger(VEK_SUBDIV_DEPTH, c.depth);
    vekEnable(VEK_SMOOTH);
    capture(VEK_3D_COLOR, c.values);
    const std::string page = end_page();
    const long pieces = count_matching(page, c.piece);
    EXPECT_GE(pieces, c.pieces);
    EXPECT_LE(pieces, c.at_most);
    // The first corner lands at 3600 + 100 * 84.375 = 12037.5, which the page writes cut to 12037.
    // Outlining the pentagon's two fan diagonals would raise the second count from 2 to 4.
    if (c.edges) {
      EXPECT_EQ(count_matching(page, "\\d+ \\d+ \\d+ \\d+ L"), c.edges);
      // The fan's diagonals from the first corner (100, 100 in the window,
      // 12037 12037 on the page) are never outlined.
      EXPECT_EQ(count_matching(page, "(12037 12037 \\d+ \\d+|\\d+ \\d+ 12037 12037) L"), 2)
          << "only the two sides at the first corner";
    }
  }
}

// ---- the PostScript and EPS page --------------------------------------------------

TEST_F(VekPage, EpsHeaderPrologAndTrailer) {
  begin(false, VEK_EPS);
  const std::string page = end_page();
  // Page numbers are hundredths of a point, scaled by vekScale: the box from 3600 to 3600 + 54000
  // and 3600 + 40500 reads 36 36 576 441 in points. Empty entries stand for lines written empty,
  // except the date, which is blanked in got after its prefix was checked.
  const std::vector<std::string> expected = {
      "%!PS-Adobe-3.0 EPSF-3.0",
      "%%Title: title",
      "%%Creator: creator",
      "",  // the creation date
      "%%For: for",
      "%%LanguageLevel: 2",
      "%%Pages: 1",
      "%%DocumentData: Clean7Bit",
      "%%PageOrder: Ascend",
      "%%Orientation: Portrait",
      "%%DocumentMedia: Default 612 792 0 () ()",
      "%%BoundingBox: 36 36 576 441",
      "%%VekLibraryVersion: 1.12",
      "%%EndComments",
      "%%BeginProlog",
      "/vekdict 64 dict def vekdict begin ",
      "/vekPageWidth 612 def",
      "/vekPageHeight 792 def",
      "/vekVPX 3600 def",
      "/vekVPY 3600 def",
      "/vekVPW 54000 def",
      "/vekVPH 40500 def",
      "/vekScale 0.010000 def",
      "1 setlinecap 1 setlinejoin /bd {bind def} bind def /Cg {setgray} bd /Cr ",
      "{setrgbcolor} bd /Ck {setcmykcolor} bd /slw {setlinewidth} bd /sd {.01 ",
      "setdash} bd /sdoff {[] 0 setdash} bd /vekPortrait {} bd /vekLandscape ",
      "{vekPageHeight 0 translate 90 rotate} bd /setcp { newpath vekVPX vekVPY ",
      "moveto vekVPW 0 rlineto 0 vekVPH rlineto 0 vekVPW sub 0 rlineto closepath ",
      "clip } bd /vpborder { newpath vekVPX vekVPY moveto vekVPW 0 rlineto 0 vekVPH ",
      "rlineto 0 vekVPW sub 0 rlineto closepath stroke } bd /vpfill { newpath ",
      "vekVPX vekVPY moveto vekVPW 0 rlineto 0 vekVPH rlineto 0 vekVPW sub 0 ",
      "rlineto closepath fill } bd /D { newpath vekDR 0 360 arc fill } bd /L { ",
      "newpath moveto lineto stroke } bd /PS { newpath moveto lineto } bd /PC { ",
      "lineto } bd /PE { stroke } bd /T { newpath moveto lineto lineto closepath ",
      "fill } bd /Q { newpath moveto lineto lineto lineto closepath fill } bd /P { ",
      "newpath moveto lineto lineto lineto lineto closepath fill } bd /S { moveto ",
      "show } bd /Sr { moveto gsave rotate show grestore } bd /FC { findfont exch ",
      "scalefont setfont } bd end ",
      "%%EndProlog",
      "%%BeginSetup",
      "",  // no copies in EPS
      "/DeviceRGB setcolorspace",
      "vekdict begin",
      "vekPortrait",
      "%%EndSetup",
      "%%Page: 1 1",
      "%%BeginPageSetup",
      "%%EndPageSetup",
      "mark",
      "gsave",
      "vekScale vekScale scale",
      "0.000 0.000 0.000 Cr",  // the page's default style
      "100 slw",
      "/vekDR 100 def",
      "grestore",
      "",  // no showpage in EPS
      "cleartomark",
      "%%PageTrailer",
      "%%Trailer",
      "end",
      "%%EOF",
  };
  std::vector<std::string> got = qtest::text_lines(page);
  ASSERT_EQ(got.size(), expected.size()) << page;
  EXPECT_EQ(got[3].rfind("%%CreationDate: ", 0), 0u);
  got[3] = "";
  for (size_t i = 0; i < got.size(); i++) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
}

TEST_F(VekPage, PostScriptSetupByLevelAndColourModel) {
  // setpagedevice and setcolorspace came with Language Level 2, so level 1 sets the copies through
  // #copies and leaves the colour space line empty. The same grey 0.5 is written in each model; in
  // CMYK the common 0.5 goes wholly to black.
  const struct {
    int level, model;
    const char *copies, *space, *colour;
  } cases[] = {
      {1, VEK_GRAY, "/#copies 1 def", "", "0.500 Cg"},
      {2, VEK_RGB, "<< /NumCopies 1  >> setpagedevice", "/DeviceRGB setcolorspace",
       "0.500 0.500 0.500 Cr"},
      {3, VEK_CMYK, "<< /NumCopies 1  >> setpagedevice", "/DeviceCMYK setcolorspace",
       "0.000 0.000 0.000 0.500 Ck"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.level);
    begin(false);
    vekSetInteger(VEK_PS_LEVEL, c.level);
    vekSetDevice(c.model, 0);
    ASSERT_EQ(vekGetError(), 0);
    std::vector<float> v;
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    fb_polygon(v, {10, 10, 0.5f, 20, 10, 0.5f, 20, 20, 0.5f}, grey);
    fb_polygon(v, {30, 10, 0.5f, 40, 10, 0.5f, 40, 20, 0.5f}, grey);
    capture(VEK_3D_COLOR, v);
    const std::string page = end_page();
    const std::vector<std::string> l = qtest::text_lines(page);
    const long setup = std::find(l.begin(), l.end(), "%%BeginSetup") - l.begin();
    ASSERT_LT(setup + 2, (long)l.size());
    EXPECT_EQ(l[setup + 1], c.copies);
    EXPECT_EQ(l[setup + 2], c.space);
    EXPECT_EQ(qtest::count_of(page, std::string("\n") + c.colour + "\n"), 1) << "one colour, written once";
    EXPECT_EQ(l[l.size() - 6], "showpage");
  }
}

// The back end's members on a memory stream.
class VekPostScript : public testing::Test {
 protected:
  void SetUp() override {
    // The context is filled by hand, without vekBeginPage or GL. Viewport and drawable area are
    // both 100 with the origin at 0, so window and page coordinates are the same numbers and the
    // expected text can be written down directly. vekrPSSetupPage itself writes nothing to the
    // stream.
    page_ = Vek_context_rec{};
    page_.device = VEK_PS;
    page_.color_model = VEK_RGB;
    page_.gl_color_mode = GL_RGBA_MODE;
    page_.inverse_gamma = 1.0;
    page_.ps_level = 2;
    page_.gl_viewport[2] = page_.draw_width = 100;
    page_.gl_viewport[3] = page_.draw_height = 100;
    page_.output = open_memstream(&text_, &size_);
    vekrPSSetupPage(&page_);
  }
  void TearDown() override { free(text_); }
  // The flush brings text_ and size_ up to date, and the copy is made before the stream is closed.
  // Call it once per test, after the last output; the buffer itself is freed in TearDown.
  std::string written() {
    fflush(page_.output);
    std::string s(text_, size_);
    fclose(page_.output);
    page_.output = nullptr;
    return s;
  }
  Vek_context_rec page_;
  char *text_ = nullptr;
  size_t size_ = 0;
};

TEST_F(VekPostScript, DashTextsFontsAndEscapedText) {
  // The pattern is read from its lowest bit, and each run becomes a pair: n 0 for drawn bits, 0 n
  // for a gap, because a PostScript dash array starts with a drawn length. Each bit is 100 units
  // times the repeat. 0xF0F0 with repeat 2 starts with four clear bits, 4 * 200 = 800, hence 0
  // 800, then 800 0, and the same again.
  const struct {
    unsigned short pattern;
    int repeat;
    const char *text;
  } dashes[] = {
      {0xF0F0, 2, "[0 800 800 0 0 800 800 0 ]"},
      {0x00FF, 1, "[800 0 0 800 ]"},
      {0x5555, 1, "[100 0 0 100 100 0 0 100 100 0 ]"},  // cut after 5 runs
  };
  Vek_style_rec s{};
  s.line_width = s.point_size = s.width_scale = 1;
  for (const auto &d : dashes) {
    s.dash = 1;
    s.dash_pattern = d.pattern;
    s.dash_repeat = d.repeat;
    s.dash_text[0] = '\0';
    vekrPSSetStyle(&page_, &s);
    EXPECT_STREQ(s.dash_text, d.text);
  }
  s.dash = 0;
  vekrPSSetStyle(&page_, &s);
  const struct { int family, style; const char *name; } fonts[] = {
      {98, 109, "Times-BoldItalic"}, {97, 108, "Helvetica-Oblique"}, {100, 107, "Symbol"},
      {99, 106, "Courier"}, {98, 106, "Times-Roman"}};
  Vek_text_item_rec t{};
  t.size = 12;
  for (const auto &f : fonts) {
    t.family = f.family;
    t.style = f.style;
    vekrPSSetFont(&page_, &t);
    vekrPSSetFont(&page_, &t);  // the same font again writes nothing
  }
  // Brackets and the backslash would end or change a PostScript string, so they get a backslash
  // before them, and the control byte 1 becomes three octal digits. The angle of 90 selects Sr,
  // which takes the angle ahead of the position.
  char label[] = "a(b)\\c\x01";
  t.text = label;
  t.x = 50;
  t.y = 25;
  t.angle = 90;
  vekrPSDrawText(&page_, &t);
  const std::string out = written();
  EXPECT_EQ(qtest::count_of(out, " sd\n"), 3);
  EXPECT_EQ(qtest::count_of(out, "sdoff\n"), 1);
  for (const auto &f : fonts)
    EXPECT_EQ(qtest::count_of(out, std::string("1200.00 /") + f.name + " FC\n"), 1) << f.name;
  EXPECT_NE(out.find("(a\\(b\\)\\\\c\\001) 90.00 50 25 Sr\n"), std::string::npos) << out;
}

// Polygons of more corners than the prolog's operators take are filled as a path.
TEST_F(VekPostScript, PolygonOfSixCornersIsFilledWhole) {
  // The data starts with the corner count, then x, y, z for each corner. The largest polygon
  // operator of the prolog, P, takes five corners. VEK_3D carries no colour, so no colour line
  // precedes the path.
  std::vector<float> v = {6};
  for (int i = 0; i < 6; i++) v.insert(v.end(), {10.0f * i, (float)(i % 2), 0.5f});
  Vek_fb_buf_rec buf{};
  buf.kind = VEK_3D;
  buf.per_vertex = 3;
  Vek_prim_rec prim{VEK_PRIM_POLYGON, 0, 0.5f, 0.5f, v.data()};
  vekrPSDrawPrim(&page_, &buf, &prim);
  EXPECT_EQ(written(),
            "newpath 0 0 moveto 10 1 lineto 20 0 lineto 30 1 lineto 40 0 lineto 50 1 lineto "
            "closepath fill\n");
}

TEST_F(VekPostScript, ViewportsBordersAndTheirOrder) {
  const int first[4] = {0, 0, 50, 100}, second[4] = {50, 0, 50, 100};
  const float red[3] = {1, 0, 0}, white[3] = {1, 1, 1};
  vekrPSPageHeader(&page_);
  // The fill is drawn at once, before the clip, but the border waits until the viewport ends: the
  // second begin first restores the state, sets the first viewport's numbers again and strokes its
  // border, so the border lies over the contents and is not clipped. The page trailer closes the
  // second viewport and then the page's own gsave.
  vekrPSBeginViewport(&page_, first, red, white, VEK_VIEWPORT_BORDER_FILL);
  vekrPSBeginViewport(&page_, second, red, white, VEK_VIEWPORT);
  vekrPSPageTrailer(&page_);
  const std::string out = written();
  const size_t body = out.find("vekScale vekScale scale\n");
  ASSERT_NE(body, std::string::npos);
  EXPECT_TRUE(qtest::in_order(out.substr(body),
                              {"/vekVPX 0 def\n/vekVPY 0 def\n/vekVPW 50 def\n/vekVPH 100 def\n",
                               "1.000 1.000 1.000 Cr\nvpfill\ngsave setcp\n", "grestore\n",
                               "/vekVPX 0 def\n", "1.000 0.000 0.000 Cr\nvpborder\n",
                               "/vekVPX 50 def\n", "gsave setcp\n", "grestore\ngrestore\n",
                               "showpage\ncleartomark\n"}))
      << out;
}

// Page images in each form the back end writes them, read by Ghostscript:
// every pixel comes back (in grey for the grey page).
TEST_F(VekPage, PageImagesDecodeInAnInterpreter) {
  const int w = 64, h = 48;
  std::vector<unsigned char> pixels(3 * w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      unsigned char *p = &pixels[3 * (y * w + x)];
      const bool flat = x < w / 2;  // runs for the run-length filter
      p[0] = flat ? 200 : (unsigned char)(x * 4);
      p[1] = flat ? 30 : (unsigned char)(y * 5);
      p[2] = flat ? 90 : (unsigned char)((x + y) % 2 * 255);
    }
  const struct {
    int level, model;
    bool rle;
  } cases[] = {{1, VEK_RGB, false}, {2, VEK_RGB, true}, {3, VEK_GRAY, false}, {2, VEK_CMYK, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.level * 100 + c.model);
    begin(false, VEK_EPS);
    vekSetInteger(VEK_PS_LEVEL, c.level);
    vekSetDevice(c.model, 0);
    if (c.rle) vekEnable(VEK_RLE_IMAGES);
    const int i = vekrAddImageItem(&vekrContext()->images, 0, 0, w, h);
    ASSERT_EQ(i, 0);
    Vek_image_item_rec *item = vekrContext()->images.items[i];
    // The item belongs to the page's list from here on, so its pixels come from the library's
    // allocator and the test does not free them.
    item->pixels = (unsigned char *)vekrMalloc(pixels.size());
    memcpy(item->pixels, pixels.data(), pixels.size());
    end_page();
    // 640 window pixels over 7.5 inches: 85.333 dots per inch give one
    // image pixel per dot, the image in the page's lower left corner.  The
    // plain CMYK conversion brings CMYK pixels back as they went in.
    const std::string ppm = file_ + ".ppm";
    const qtest::RunResult gs = qtest::run_program(
        {"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-dUseFastColor", "-dEPSCrop",
         "-r85.3333", "-sOutputFile=" + ppm, file_});
    ASSERT_EQ(gs.status, 0) << gs.err;
    const qtest::Ppm page = qtest::read_ppm(ppm);
    ASSERT_NEAR(page.w, 640, 1);
    ASSERT_GE(page.h, h);
    int wrong = 0;
    for (int y = 1; y < h - 1; y++)
      for (int x = 1; x < w - 1; x++) {
        const unsigned char *want = &pixels[3 * (y * w + x)];
        // Image row 0 is the lowest on the page, while a PPM starts at the top. The outermost
        // pixels are skipped by the loops, because the image's edges need not fall exactly on
        // device pixels.
        const unsigned char *got = page.at(x, page.h - 1 - y);
        for (int k = 0; k < 3; k++) {
          const int v = c.model == VEK_GRAY
                            ? (int)std::floor(0.299 * want[0] + 0.587 * want[1] + 0.114 * want[2])
                            : want[k];
          wrong += std::abs(got[k] - v) > 3;
        }
      }
    EXPECT_EQ(wrong, 0);
  }
}

// ---- images -----------------------------------------------------------------------

// The reference decoders: ASCII85 (lines of at most 78 characters, "~>" at
// the end) and the RunLengthDecode filter.
std::vector<unsigned char> ascii85_decode(const std::string &text, bool *lines_ok) {
  std::vector<unsigned char> out;
  *lines_ok = true;
  size_t end = text.find("~>");
  unsigned long v = 0;
  int n = 0;
  for (const std::string &l : qtest::text_lines(text.substr(0, end + 2)))
    if (l.size() > 78) *lines_ok = false;
  for (size_t i = 0; i < end; i++) {
    const char c = text[i];
    if (c == '\n') continue;
    if (c == 'z') {
      out.insert(out.end(), 4, 0);
      continue;
    }
    // Characters count from '!' (33), five base-85 digits to four bytes, highest first: four '!'
    // and a double quote are the digits 0, 0, 0, 0, 1 and give the bytes 0, 0, 0, 1.
    v = v * 85 + (unsigned long)(c - 33);
    if (++n == 5) {
      for (int k = 3; k >= 0; k--) out.push_back((unsigned char)(v >> (8 * k)));
      v = 0;
      n = 0;
    }
  }
  if (n > 0) {
    const int bytes = n - 1;
    // A last group of n characters holds n - 1 bytes. It is filled up with the highest digit, 84,
    // to make up for the digits the encoder dropped; zeros could leave the last byte one too
    // small. Four '!' become the value 84, whose upper three bytes are 0, 0, 0.
    for (int k = n; k < 5; k++) v = v * 85 + 84;
    for (int k = 0; k < bytes; k++) out.push_back((unsigned char)(v >> (8 * (3 - k))));
  }
  return out;
}

// A length byte up to 127 is followed by that many bytes plus one to copy; from 129 on the next
// byte is repeated 257 - len times, so 129 means 128 copies and 255 means 2. 128 ends the data,
// and ended is true only if nothing follows it.
std::vector<unsigned char> run_length_decode(const std::vector<unsigned char> &in, bool *ended) {
  std::vector<unsigned char> out;
  *ended = false;
  for (size_t i = 0; i < in.size();) {
    const int len = in[i++];
    if (len == 128) {
      *ended = i == in.size();
      break;
    }
    if (len < 128) {
      out.insert(out.end(), in.begin() + (long)i, in.begin() + (long)i + len + 1);
      i += len + 1;
    } else {
      out.insert(out.end(), 257 - len, in[i++]);
    }
  }
  return out;
}

// The letter z stands only for a whole group of four zeros, so three zeros are written as four
// '!'. In the five-byte case the last byte, 5, is a group of its own: 5 * 2^24 divided by 85^4 is
// 1 and the next digit is 51, hence a double quote and T.
TEST_F(VekPostScript, Ascii85AndRunLengthDataDecodeToTheirBytes) {
  const struct {
    std::vector<unsigned char> bytes;
    const char *encoded;
  } cases[] = {
      {{0, 0, 0, 0}, "z~>\n"},
      {{0, 0, 0, 1}, "!!!!\"~>\n"},
      {{0, 0, 0}, "!!!!~>\n"},
      {{1, 2, 3, 4, 5}, "!<N?+\"T~>\n"},
  };
  FILE *page_stream = page_.output;
  for (const auto &c : cases) {
    char *t = nullptr;
    size_t n = 0;
    page_.output = open_memstream(&t, &n);
    vekrPSASCII85(&page_, c.bytes.data(), c.bytes.size());
    fclose(page_.output);
    page_.output = page_stream;
    EXPECT_EQ(std::string(t, n), c.encoded);
    free(t);
  }
  // A long image in lines of 78 characters, through the run-length filter.
  std::vector<unsigned char> pixels(3 * 20 * 10);
  // The 600 bytes begin with 300 equal ones, which need runs of 128, 128 and 44; the rest changes
  // from byte to byte, as i * 31 modulo 256, and has to be copied.
  for (size_t i = 0; i < pixels.size(); i++) pixels[i] = i < 300 ? 7 : (unsigned char)(i * 31);
  std::vector<unsigned char> expected = pixels;
  Vek_image_item_rec item{0, 0, 20, 10, (unsigned char *)malloc(pixels.size())};
  memcpy(item.pixels, pixels.data(), pixels.size());
  page_.rle_images = 1;
  EXPECT_EQ(vekrPSDrawImage(&page_, &item), 1);
  // The draw function does not take over the pixels; the test that allocated them frees them.
  free(item.pixels);
  const std::string out = written();
  EXPECT_NE(out.find("/ASCII85Decode filter /RunLengthDecode filter def\ncurrentdict end\nimage\n"),
            std::string::npos);
  const size_t data = out.find("image\n") + 6;
  bool lines_ok = false, ended = false;
  const std::vector<unsigned char> runs = ascii85_decode(out.substr(data), &lines_ok);
  EXPECT_TRUE(lines_ok);
  EXPECT_EQ(run_length_decode(runs, &ended), expected);
  EXPECT_TRUE(ended) << "the end byte last";
  EXPECT_EQ(runs[0], 257 - 128) << "a run of at most 128";
}

// Level 1 has no decode filters, so the pixels are written as hexadecimal and read with
// readhexstring into a string of one row: 3 bytes for one RGB pixel. colorimage is given false and
// 3, one data source with three components.
TEST_F(VekPostScript, LevelOneImageInHexadecimal) {
  unsigned char rgb[3] = {0x12, 0xab, 0xff};
  Vek_image_item_rec item{0, 0, 1, 1, rgb};
  page_.ps_level = 1;
  EXPECT_EQ(vekrPSDrawImage(&page_, &item), 1);
  EXPECT_EQ(written(),
            "gsave\n/hexstr 3 string def\n0 0 translate\n1 1 scale\n1 1 8\n[1 0 0 1 0 0]\n"
            "{currentfile hexstr readhexstring pop}\nfalse 3\ncolorimage\n12abff\ngrestore\n");
}

}  // namespace
