// Vector arrows of the mixed model's velocity on its shell, with the model
// read by the real stand-in server into the client's main graphics window:
// the arrows placed on the client from the loaded values stand one per
// node, each from its node along the file's velocity times the scale, are
// recorded in the arrow part's line object and drawn; the same shell shown
// as not loaded has the real server place them ("arrows"), at the same
// points with the same vectors; and curved arrows at element centres are
// seeded at the server's "cntloc" centres, traced by its "traces" and drawn.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "client/command_dlog.h"
#include "flow/arrows.h"
#include "flow/vctarrow.h"
#include "fresh_variables.h"
#include "harness.h"
#include "journey_geom.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "render/active.h"
#include "recorded_stream.h"
#include "render/disobj.h"
#include "render/display_list.h"
#include "variables/variables.h"

namespace {

const float Scale = 0.25f;

using Arrow = std::tuple<float, float, float, float, float, float>;  // base, end

// The point and velocity rows of the ASCII file.
struct File_vectors {
  std::vector<float> xyz, velocity;
};
File_vectors read_velocity(const std::string &path) {
  File_vectors f;
  std::ifstream in(path);
  std::string word;
  while (in >> word) {
    int n = 0;
    std::string type;
    if (word == "POINTS") {
      in >> n >> type;
      f.xyz.resize(3 * (size_t)n);
      for (float &x : f.xyz) in >> x;
    } else if (word == "VECTORS") {
      std::string name;
      in >> name >> type;
      if (name != "velocity") continue;
      f.velocity.resize(f.xyz.size());
      for (float &x : f.velocity) in >> x;
    }
  }
  return f;
}

// The arrows recorded in part number n's line object: shafts of a normal
// head's six vertices.
std::vector<Arrow> recorded_arrows(int n, int *vertices) {
  std::vector<float> v;
  for (const qtest::Record &r : qtest::decode(part_by_number(n)->line_object))
    if (r.op == DL_VERTEX)
      for (int c = 0; c < 3; c++) v.push_back(qtest::as_float(r.words[c]));
  *vertices = (int)v.size() / 3;
  std::vector<Arrow> out;
  for (size_t k = 0; k + 18 <= v.size(); k += 18)
    out.emplace_back(v[k], v[k + 1], v[k + 2], v[k + 3], v[k + 4], v[k + 5]);
  std::sort(out.begin(), out.end());
  return out;
}

// Draws the line object of part number n alone in yellow, in a view of
// the box lo..hi, and counts the points of which a pixel within one shows
// yellow.
int shown_in_yellow(int n, const float lo[3], const float hi[3],
                    const std::vector<std::array<float, 3>> &points) {
  qtest::ModelView v = qtest::set_model_view(lo, hi, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glLineWidth(3);
  glColor3f(1, 1, 0);
  draw_internal_display_list_object(Part_cross[n], 0);
  glLineWidth(1);
  glEnable(GL_DEPTH_TEST);
  const std::vector<unsigned char> rgb = qtest::model_view_pixels(v);
  int shown = 0;
  for (const auto &p : points) {
    double wx, wy, wz;
    gluProject(p[0], p[1], p[2], v.model, v.proj, v.vp, &wx, &wy, &wz);
    bool lit = false;
    for (int dy = -1; dy <= 1 && !lit; dy++)
      for (int dx = -1; dx <= 1 && !lit; dx++) {
        const int x = (int)std::lround(wx) + dx, y = (int)std::lround(wy) + dy;
        if (x < 0 || y < 0 || x >= v.w || y >= v.h) continue;
        const unsigned char *px = &rgb[3 * (y * v.w + x)];
        lit = px[0] > 200 && px[1] > 200 && px[2] < 60;
      }
    shown += lit;
  }
  return shown;
}

class VectorArrowsModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    saved_list_ = Quivane_display_list;
    Quivane_display_list = 1;
    kept_.keep();
    ASSERT_EQ(get_the_results(), 1);
    Command_proc_err = 0;
    ASSERT_GE(cmd_process("variables: activate velocity"), 0);
    ASSERT_EQ(Command_proc_err, 0);
    const int r = varindx_by_name("velocity");
    ASSERT_GE(r, 0);
    var_ = Variables[r].id;
    for (int i = 0; i < Num_p_loaded; i++)
      if (std::string(parts[i]->name) == "Shell") shell_ = parts[i]->number;
    ASSERT_GT(shell_, 0);
    memcpy(settings_, part_type_defaults(PART_ARROW), sizeof settings_);
    settings_[SLOT_VISIBLE] = 1;
    settings_[SLOT_ACTIVE] = 1;
    settings_[SLOT_DISPLACE_BY] = -1;
    settings_[ARROW_SLOT_VARIABLE] = (float)var_;
    settings_[ARROW_SLOT_LOCATION] = 0;
    settings_[ARROW_SLOT_SCALE] = Scale;
    settings_[ARROW_SLOT_TIP_SHAPE] = ARROW_TIP_NORMAL;
    settings_[ARROW_SLOT_TIP_REP] = 1;
    settings_[SLOT_RGB_R] = 1;
    settings_[SLOT_RGB_G] = 1;
    settings_[SLOT_RGB_B] = 0;
  }
  void TearDown() override {
    kept_.restore();
    Quivane_display_list = saved_list_;
    qtest::ModelWindowTest::TearDown();
  }
  std::string log() const {
    const qtest::CaseServers &s = model_->servers();
    return s.log_of(s.started()[0]);
  }
  // Makes the arrow part of the shell; its number.
  int arrows_on_shell() {
    const int before = Num_p_loaded;
    vector_arrow(1, &shell_, settings_, nullptr);
    EXPECT_EQ(Num_p_loaded, before + 1) << log();
    return Num_p_loaded > before ? parts[before]->number : -1;
  }
  // What the file says: from each shell node along its velocity.
  std::vector<Arrow> expected_arrows() const {
    const File_vectors f = read_velocity(qtest::test_data() + data_file_);
    const Part_rec *shell = part_by_number(shell_);
    std::vector<Arrow> out;
    for (int n = 1; n <= shell->node_count; n++) {
      const float *p = shell->coords[n];
      for (size_t k = 0; k < f.xyz.size() / 3; k++) {
        if (f.xyz[3 * k] != p[0] || f.xyz[3 * k + 1] != p[1] || f.xyz[3 * k + 2] != p[2]) continue;
        const float *v = &f.velocity[3 * k];
        out.emplace_back(p[0], p[1], p[2], p[0] + Scale * v[0], p[1] + Scale * v[1],
                         p[2] + Scale * v[2]);
        break;
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static void expect_same(const std::vector<Arrow> &got, const std::vector<Arrow> &want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); k++) {
      EXPECT_NEAR(std::get<0>(got[k]), std::get<0>(want[k]), 1e-5) << k;
      EXPECT_NEAR(std::get<1>(got[k]), std::get<1>(want[k]), 1e-5) << k;
      EXPECT_NEAR(std::get<2>(got[k]), std::get<2>(want[k]), 1e-5) << k;
      EXPECT_NEAR(std::get<3>(got[k]), std::get<3>(want[k]), 1e-5) << k;
      EXPECT_NEAR(std::get<4>(got[k]), std::get<4>(want[k]), 1e-5) << k;
      EXPECT_NEAR(std::get<5>(got[k]), std::get<5>(want[k]), 1e-5) << k;
    }
  }
  float settings_[PART_ATTR_SLOTS];
  int var_ = -1, shell_ = -1;
  qtest::Variables_kept kept_;
  int saved_list_ = 0;
};

TEST_F(VectorArrowsModel, VelocityArrowsStandOnEveryShellNodeAndAreDrawn) {
  const int arrows = arrows_on_shell();
  ASSERT_GT(arrows, 0);
  int vertices = 0;
  const std::vector<Arrow> got = recorded_arrows(arrows, &vertices);
  const Part_rec *shell = part_by_number(shell_);
  ASSERT_EQ(shell->node_count, 12);
  EXPECT_EQ(vertices, 6 * shell->node_count);
  EXPECT_EQ(part_by_number(arrows)->line_object_size, vertices);
  expect_same(got, expected_arrows());

  // Drawn alone in yellow, every shaft shows at its middle.
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  std::vector<std::array<float, 3>> middles;
  for (const Arrow &a : got) {
    const float e[6] = {std::get<0>(a), std::get<1>(a), std::get<2>(a),
                        std::get<3>(a), std::get<4>(a), std::get<5>(a)};
    for (int c = 0; c < 3; c++) {
      lo[c] = std::min({lo[c], e[c], e[3 + c]});
      hi[c] = std::max({hi[c], e[c], e[3 + c]});
    }
    middles.push_back({(e[0] + e[3]) / 2, (e[1] + e[4]) / 2, (e[2] + e[5]) / 2});
  }
  EXPECT_EQ(shown_in_yellow(arrows, lo, hi, middles), (int)got.size());
}

// The arrows exported as VRML by "savegeom:" are the file's arrows: one line
// shape of the arrow part whose points, six to an arrow, start each shaft
// at a shell node and end it along the node's velocity times the scale,
// and whose index list pairs the points in order.
TEST_F(VectorArrowsModel, ExportedArrowsAreTheFilesArrows) {
  const int arrows = arrows_on_shell();
  ASSERT_GT(arrows, 0);
  reset_active_objects();
  actobj(arrows);
  qtest::TempDir dir("qarrowvrml");
  Command_proc_err = 0;
  ASSERT_GE(cmd_process("savegeom: format vrml"), 0);
  ASSERT_GE(cmd_process(("savegeom: save_geometric_entities " + dir.file("a")).c_str()), 0);
  ASSERT_EQ(Command_proc_err, 0);
  const std::string text = qtest::read_file(dir.file("a") + ".wrl");
  const std::vector<qtest::Vrml_shape> shapes = qtest::vrml_shapes(text);
  ASSERT_EQ(shapes.size(), 1u) << text;
  const qtest::Vrml_shape &s = shapes[0];
  EXPECT_EQ(s.part, arrows);
  EXPECT_FALSE(s.faces);
  const size_t points = s.points.size() / 3;
  EXPECT_EQ(points, 6u * part_by_number(shell_)->node_count);
  ASSERT_EQ(s.entries.size(), points / 2);
  for (size_t k = 0; k < s.entries.size(); k++)
    EXPECT_EQ(s.entries[k], (std::vector<int>{2 * (int)k, 2 * (int)k + 1})) << k;
  std::vector<Arrow> got;
  for (size_t k = 0; k + 18 <= s.points.size(); k += 18) {
    const float *v = &s.points[k];
    got.emplace_back(v[0], v[1], v[2], v[3], v[4], v[5]);
  }
  std::sort(got.begin(), got.end());
  expect_same(got, expected_arrows());
}

TEST_F(VectorArrowsModel, NotLoadedShellHasTheServerPlaceTheSameArrows) {
  const int local = arrows_on_shell();
  ASSERT_GT(local, 0);
  int vertices = 0;
  const std::vector<Arrow> mine = recorded_arrows(local, &vertices);
  part_by_number(shell_)->attributes[SLOT_ELT_REP] = ELT_REP_NOT_LOADED;
  const int remote = arrows_on_shell();
  ASSERT_GT(remote, 0);
  EXPECT_NE(log().find("arrows part " + std::to_string(shell_) + " location 0"),
            std::string::npos)
      << log();
  const std::vector<Arrow> theirs = recorded_arrows(remote, &vertices);
  EXPECT_EQ(vertices, 6 * 12);
  expect_same(theirs, mine);
}

// Curved arrows at element centres: the server's centres, one per shell
// element at its centroid, are traced by the server into curves that start
// there and are drawn.
TEST_F(VectorArrowsModel, CurvedArrowsAtElementCentresSeedAtTheServersCentres) {
  settings_[ARROW_SLOT_TYPE] = ARROW_CURVED;
  settings_[ARROW_SLOT_LOCATION] = 2;
  const int arrows = arrows_on_shell();
  ASSERT_GT(arrows, 0);
  const Part_rec *shell = part_by_number(shell_);
  const std::string elements = std::to_string(shell->element_count);
  EXPECT_NE(log().find("cntloc 1 parts density 1 -> " + elements + " centres"), std::string::npos)
      << log();
  EXPECT_NE(log().find("traces " + elements + " seeds: type 0 variable"), std::string::npos)
      << log();
  const Part_rec *a = part_by_number(arrows);
  ASSERT_GT(a->trace_count, 0) << log();
  std::vector<bool> seen(shell->element_count, false);
  std::vector<int> starts;  // the first node of each curve
  int first = 1;
  for (int t = 0; t < a->trace_count; first += a->trace_c[t], t++) {
    const int e = a->trace_b[t];
    EXPECT_EQ(a->trace_a[t], shell_) << t;
    ASSERT_TRUE(e >= 0 && e < shell->element_count && !seen[e]) << t;
    seen[e] = true;
    float centre[3] = {0, 0, 0};
    const int at = shell->elem_offsets[e], n = shell->elem_offsets[e + 1] - at;
    for (int k = 0; k < n; k++)
      for (int c = 0; c < 3; c++)
        centre[c] += shell->coords[abs(shell->connectivity[at + k])][c] / n;
    for (int c = 0; c < 3; c++) EXPECT_NEAR(a->coords[first][c], centre[c], 1e-5) << t;
    ASSERT_GE(a->trace_c[t], 2) << t;
    starts.push_back(first);
  }
  EXPECT_EQ(first - 1, a->node_count);

  // Drawn alone in yellow, every curve shows along its first segment.
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (int k = 1; k <= a->node_count; k++)
    for (int c = 0; c < 3; c++) {
      lo[c] = std::min(lo[c], a->coords[k][c]);
      hi[c] = std::max(hi[c], a->coords[k][c]);
    }
  std::vector<std::array<float, 3>> middles;
  for (int f : starts) {
    const float *p = a->coords[f], *q = a->coords[f + 1];
    middles.push_back({(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2});
  }
  EXPECT_EQ(shown_in_yellow(arrows, lo, hi, middles), (int)starts.size());
}

}  // namespace
