// The calculator's constants of a set of parts asked of the stand-in as the
// client asks them, on a dataset the test writes: a 2x3x4 box of hexahedra
// and the same box as tetrahedra, a unit square of two triangles in the
// plane x = 0 and a polyline, carrying the linear field f = x + 2y + 3z + 1,
// a uniform velocity (1, 0, 0) and a vector w that varies over the box.
// Expected values are worked out here from the geometry and the formulas
// (or read from the model the server's readers give), never taken from the
// server.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "data_server.h"
#include "harness.h"
#include "model/model.h"
#include "server_calcmath_fixtures.h"

namespace {

using calctest::Grid;
using calctest::part_of;
using calctest::recv_float;
using calctest::recv_int;
using calctest::send_name;
using qtest::DataServer;

const int HEXES = 1, TETS = 2, SQUARE = 3, LINE = 4;
const int NX = 2, NY = 3, NZ = 4;

double f_of(const std::array<double, 3> &p) { return p[0] + 2 * p[1] + 3 * p[2] + 1; }

std::string write_dataset(const qtest::TempDir &dir) {
  Grid g;
  calctest::add_box(&g, NX, NY, NZ, false, HEXES);
  calctest::add_box(&g, NX, NY, NZ, true, TETS);
  calctest::add_unit_square_x0(&g, SQUARE);
  calctest::add_polyline(&g, {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}, LINE);
  g.scalars.push_back({"f", f_of});
  g.vectors.push_back({"velocity", [](const std::array<double, 3> &) { return std::array<double, 3>{1, 0, 0}; }});
  g.vectors.push_back({"w", [](const std::array<double, 3> &p) {
                         return std::array<double, 3>{p[0] * p[1] - 2, 3 - p[2] * p[2], p[0] - p[1] + p[2]};
                       }});
  const std::string path = dir.file("calc.vtk");
  qtest::write_file(path, g.text());
  return path;
}




// keyword, part count, accepted, parts: the common opening.
void open_request(int ch, const char *kw, const std::vector<int> &parts) {
  ASSERT_EQ(ccsstr(ch, kw, (int)strlen(kw)), 0);
  ASSERT_EQ(ccsint(ch, (int)parts.size()), 0);
  ASSERT_EQ(recv_int(ch), 0) << kw;
  ASSERT_EQ(ccsinn(ch, parts.data(), (int)parts.size()), 0);
}

// Area, length, volume: the constant and its status.
std::pair<float, int> measure(int ch, const char *kw, const std::vector<int> &parts,
                              const std::string &name = "") {
  open_request(ch, kw, parts);
  EXPECT_EQ(ccsint(ch, -1), 0);
  send_name(ch, name);
  float v = recv_float(ch);
  return {v, recv_int(ch)};
}

// Spatial mean and the integrals: the reply after the parts, then the
// constant and its status.
struct Integral {
  int go = -1;
  float value = 0;
  int status = -99;
};
Integral integral(int ch, const char *kw, const std::vector<int> &parts, int kind, int id, int comp) {
  Integral r;
  EXPECT_EQ(ccsstr(ch, kw, (int)strlen(kw)), 0);
  EXPECT_EQ(ccsint(ch, (int)parts.size()), 0);
  EXPECT_EQ(ccsinn(ch, parts.data(), (int)parts.size()), 0);
  if ((r.go = recv_int(ch)) == 0) return r;
  EXPECT_EQ(ccsint(ch, kind), 0);
  EXPECT_EQ(ccsint(ch, id), 0);
  if (kind == 1) {
    EXPECT_EQ(ccsint(ch, comp), 0);
  }
  EXPECT_EQ(ccsint(ch, -1), 0);
  send_name(ch, "");
  r.value = recv_float(ch);
  r.status = recv_int(ch);
  return r;
}

float flow(int ch, int part, const float normal[3], int vel) {
  open_request(ch, "compute flow", {part});
  EXPECT_EQ(ccsint(ch, -1), 0);
  EXPECT_EQ(ccsfln(ch, normal, 3), 0);
  EXPECT_EQ(ccsint(ch, vel), 0);
  EXPECT_EQ(recv_int(ch), 0);
  send_name(ch, "");
  float v = recv_float(ch);
  EXPECT_EQ(recv_int(ch), 0);
  return v;
}


}  // namespace

TEST(ServerCalcIntegrals, MeasuresOfBoxesSquareAndLine) {
  qtest::TempDir dir("calcint");
  DataServer s(write_dataset(dir));
  const double box = NX * NY * NZ, border = 2.0 * (NX * NY + NY * NZ + NX * NZ);
  struct Case {
    const char *kw;
    std::vector<int> parts;
    double want;
  } cases[] = {
      {"compute area", {SQUARE}, 1.0},                  // two triangles
      {"compute area", {HEXES}, border},                // the border faces of the hexahedra
      {"compute area", {TETS}, border},                 // and of the tetrahedra
      {"compute volume", {HEXES}, box},
      {"compute volume", {TETS}, box},
      {"compute volume", {HEXES, 77, TETS}, 2 * box},   // a part not held is passed over
      {"compute length", {LINE}, 5.0 + 12.0},
  };
  for (const Case &c : cases) {
    auto r = measure(s.ch, c.kw, c.parts);
    EXPECT_EQ(r.second, 0) << c.kw;
    EXPECT_NEAR(r.first, c.want, 1e-4 * c.want) << c.kw << " of " << c.parts[0];
  }
  // Nothing held: the undefined value and a failure; the link goes on.
  float undef = 0;
  ASSERT_EQ(ccsstr(s.ch, "send undef value", 16), 0);
  undef = recv_float(s.ch);
  auto none = measure(s.ch, "compute area", {77});
  EXPECT_EQ(none.first, undef);
  EXPECT_EQ(none.second, -1);
  // A count no list can have is refused before anything else.
  ASSERT_EQ(ccsstr(s.ch, "compute volume", 14), 0);
  ASSERT_EQ(ccsint(s.ch, -3), 0);
  EXPECT_EQ(recv_int(s.ch), -1);
  EXPECT_NEAR(measure(s.ch, "compute volume", {TETS}).first, box, 1e-4 * box);
}

TEST(ServerCalcIntegrals, IntegralsAndMeansOfALinearField) {
  qtest::TempDir dir("calcint");
  DataServer s(write_dataset(dir));
  const int f = ds_find_var(s.model, "f");
  const int w = ds_find_var(s.model, "w");
  ASSERT_GE(f, 0);
  const std::array<double, 3> centre = {NX / 2.0, NY / 2.0, NZ / 2.0};
  const double box = NX * NY * NZ;
  // The line: the integral of a linear field over a segment is its length
  // times the mean of its ends.
  const std::vector<std::array<double, 3>> line = {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}};
  double along = 0;
  for (int k = 0; k + 1 < 3; k++) {
    double d = std::sqrt(std::pow(line[k + 1][0] - line[k][0], 2) + std::pow(line[k + 1][1] - line[k][1], 2) +
                         std::pow(line[k + 1][2] - line[k][2], 2));
    along += d * (f_of(line[k]) + f_of(line[k + 1])) / 2;
  }
  const double square_mean = f_of({0, 0.5, 0.5});  // f is linear: its mean is its value at the centroid
  struct Case {
    const char *kw;
    int part, kind, id, comp;
    double want;
  } cases[] = {
      {"volume integral", HEXES, 0, f, 3, box * f_of(centre)},
      {"volume integral", TETS, 0, f, 3, box * f_of(centre)},
      {"spatial mean", TETS, 0, f, 3, f_of(centre)},
      {"spatial mean", SQUARE, 0, f, 3, square_mean},
      {"surface integral", SQUARE, 0, f, 3, square_mean},
      {"line integral", LINE, 0, f, 3, along},
      // The z component of w is x - y + z: linear too.
      {"volume integral", HEXES, 1, w, 2, box * (centre[0] - centre[1] + centre[2])},
  };
  for (const Case &c : cases) {
    Integral r = integral(s.ch, c.kw, {c.part}, c.kind, c.id, c.comp);
    EXPECT_EQ(r.go, 1) << c.kw;
    EXPECT_EQ(r.status, 0) << c.kw;
    EXPECT_NEAR(r.value, c.want, 1e-5 * std::fabs(c.want)) << c.kw << " on part " << c.part;
  }
  // A volume integral over a surface: refused after the parts, and the next
  // request is answered.
  EXPECT_EQ(integral(s.ch, "volume integral", {SQUARE}, 0, f, 3).go, 0);
  // A scalar asked as a vector fails with the undefined value.
  Integral wrong = integral(s.ch, "spatial mean", {TETS}, 1, f, 0);
  EXPECT_EQ(wrong.status, -1);
  EXPECT_NEAR(integral(s.ch, "spatial mean", {HEXES}, 0, f, 3).value, f_of(centre), 1e-4);
}

TEST(ServerCalcIntegrals, FlowThroughAUnitPlaneFollowsTheNormal) {
  qtest::TempDir dir("calcint");
  DataServer s(write_dataset(dir));
  const int vel = ds_find_var(s.model, "velocity");
  const int f = ds_find_var(s.model, "f");
  struct Case {
    float normal[3];
    double want;
  } cases[] = {
      {{1, 0, 0}, 1.0},   // the plane's normal along the velocity
      {{-1, 0, 0}, -1.0}, // turned round
      {{5, 0, 0}, 1.0},   // the normal's length does not count
  };
  for (const Case &c : cases) EXPECT_NEAR(flow(s.ch, SQUARE, c.normal, vel), c.want, 1e-6) << c.normal[0];

  // Mass flux average of f through the square with a density of 2: with a
  // uniform flow, the mean of f there.
  const float normal[3] = {1, 0, 0};
  open_request(s.ch, "compute mass flux avg", {SQUARE});
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccsfln(s.ch, normal, 3), 0);
  ASSERT_EQ(ccsint(s.ch, vel), 0);
  ASSERT_EQ(ccsint(s.ch, f), 0);
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccsflt(s.ch, 2.0f), 0);
  ASSERT_EQ(recv_int(s.ch), 0);
  send_name(s.ch, "");
  EXPECT_NEAR(recv_float(s.ch), f_of({0, 0.5, 0.5}), 1e-5);
  EXPECT_EQ(recv_int(s.ch), 0);

  // Coefficient: f times the x part of the oriented normal.
  open_request(s.ch, "compute coef", {SQUARE});
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccsfln(s.ch, normal, 3), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  ASSERT_EQ(ccsint(s.ch, f), 0);
  send_name(s.ch, "");
  EXPECT_EQ(recv_int(s.ch), 0);
  EXPECT_NEAR(recv_float(s.ch), f_of({0, 0.5, 0.5}), 1e-5);
  EXPECT_EQ(recv_int(s.ch), 0);

  // Normal constraint with a pressure of 2 and a uniform velocity: -2 per
  // unit area.
  ASSERT_EQ(ccsstr(s.ch, "compute norm_const", 18), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  send_name(s.ch, "");
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(recv_int(s.ch), 0);
  const int sq[1] = {SQUARE};
  ASSERT_EQ(ccsinn(s.ch, sq, 1), 0);
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccsflt(s.ch, 2.0f), 0);
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccsflt(s.ch, 0.001f), 0);
  ASSERT_EQ(ccsint(s.ch, vel), 0);
  EXPECT_EQ(recv_int(s.ch), 0);
  EXPECT_NEAR(recv_float(s.ch), -2.0, 1e-5);
  EXPECT_EQ(recv_int(s.ch), 0);

  // Flow with a scalar for the velocity: refused at its reply, then the
  // link still answers.
  open_request(s.ch, "compute flow", {SQUARE});
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccsfln(s.ch, normal, 3), 0);
  ASSERT_EQ(ccsint(s.ch, f), 0);
  EXPECT_EQ(recv_int(s.ch), -1);
  EXPECT_NEAR(flow(s.ch, SQUARE, normal, vel), 1.0, 1e-6);
}

TEST(ServerCalcIntegrals, FlowRateAndMomentOnTheSquare) {
  qtest::TempDir dir("calcint");
  DataServer s(write_dataset(dir));
  const int vel = ds_find_var(s.model, "velocity");
  const float normal[3] = {-1, 0, 0};
  open_request(s.ch, "compute flow rate", {SQUARE});
  ASSERT_EQ(ccsint(s.ch, vel), 0);
  send_name(s.ch, "rate");
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  ASSERT_EQ(ccsfln(s.ch, normal, 3), 0);
  EXPECT_EQ(recv_int(s.ch), 0);
  EXPECT_GE(recv_int(s.ch), 0);
  calctest::Listed rate = calctest::find_variable(s.ch, "rate");
  EXPECT_GE(rate.id, 0);
  EXPECT_EQ(rate.computed, 1);
  // At every node of the square the velocity against the normal given.
  const Ds_part_rec &sq = part_of(s.model, SQUARE);
  for (int k = 1; k <= ds_node_count(sq); k++) {
    calctest::Math_reply r = calctest::compute_math(s.ch, {SQUARE}, "rate[" + std::to_string(k) + "]", "");
    EXPECT_EQ(r.type, -1);
    EXPECT_NEAR(r.constant, -1.0, 1e-6) << k;
  }

  // The moment about (0, 0.5, 0) of the velocity taken as forces at the
  // square's nodes: the sum of (x - c) x F, worked out from its nodes.
  const float c[3] = {0, 0.5f, 0};
  double want[3] = {0, 0, 0};
  for (int i = 0; i < ds_node_count(sq); i++) {
    const double r[3] = {sq.x[i] - c[0], sq.y[i] - c[1], sq.z[i] - c[2]}, F[3] = {1, 0, 0};
    want[0] += r[1] * F[2] - r[2] * F[1];
    want[1] += r[2] * F[0] - r[0] * F[2];
    want[2] += r[0] * F[1] - r[1] * F[0];
  }
  for (int comp = 0; comp < 3; comp++) {
    open_request(s.ch, "compute moment", {SQUARE});
    ASSERT_EQ(ccsint(s.ch, -1), 0);
    for (float x : c) ASSERT_EQ(ccsflt(s.ch, x), 0);
    ASSERT_EQ(ccsint(s.ch, comp), 0);
    ASSERT_EQ(ccsint(s.ch, vel), 0);
    send_name(s.ch, "");
    EXPECT_EQ(recv_int(s.ch), 0);
    EXPECT_NEAR(recv_float(s.ch), want[comp], 1e-6) << comp;
    EXPECT_EQ(recv_int(s.ch), 0);
  }
}

TEST(ServerCalcIntegrals, MaxAndMinPickTheNodeOfTheComponent) {
  qtest::TempDir dir("calcint");
  DataServer s(write_dataset(dir));
  const int w = ds_find_var(s.model, "w");
  const Ds_part_rec &hex = part_of(s.model, HEXES);
  const int n = ds_node_count(hex);
  const std::vector<float> vals(hex.values[w][0].data.begin(), hex.values[w][0].data.end());
  for (bool want_max : {true, false}) {
    for (int comp = 0; comp <= 3; comp++) {
      // The node holding the extreme, first in node order, found here.
      int best = -1;
      double bv = 0;
      for (int i = 0; i < n; i++) {
        double v = comp < 3 ? vals[comp * n + i]
                            : std::sqrt(std::pow(vals[i], 2) + std::pow(vals[n + i], 2) + std::pow(vals[2 * n + i], 2));
        if (best < 0 || (want_max ? v > bv : v < bv)) best = i, bv = v;
      }
      const char *kw = want_max ? "compute max variable" : "compute min variable";
      open_request(s.ch, kw, {HEXES});
      ASSERT_EQ(ccsint(s.ch, w), 0);
      ASSERT_EQ(ccsint(s.ch, 1), 0);
      ASSERT_EQ(ccsint(s.ch, comp), 0);
      ASSERT_EQ(ccsint(s.ch, -1), 0);
      send_name(s.ch, "");
      EXPECT_NEAR(recv_float(s.ch), bv, 1e-5 * (1 + std::fabs(bv))) << kw << " " << comp;
      EXPECT_EQ(recv_int(s.ch), 0);
      const std::string line = std::string(kw) + " " + std::to_string(w) + ": part " +
                               std::to_string(HEXES) + " item " + std::to_string(best) + "\n";
      EXPECT_NE(s.log().find(line), std::string::npos) << line;
    }
  }
}

TEST(ServerCalcIntegrals, NamedConstantIsListedAsComputed) {
  qtest::TempDir dir("calcint");
  DataServer s(write_dataset(dir));
  auto r = measure(s.ch, "compute volume", {HEXES}, "box_vol");
  EXPECT_EQ(r.second, 0);
  calctest::Listed c = calctest::find_variable(s.ch, "box_vol");
  ASSERT_GE(c.id, 0);
  EXPECT_EQ(c.computed, 1);
  ASSERT_EQ(ccsstr(s.ch, "load 1 constant", 15), 0);
  ASSERT_EQ(ccsint(s.ch, c.id), 0);
  EXPECT_EQ(recv_int(s.ch), 1);
  EXPECT_NEAR(recv_float(s.ch), NX * NY * NZ, 1e-4);
  // Replaced by the volume of both boxes under its id.
  open_request(s.ch, "compute volume", {HEXES, TETS});
  ASSERT_EQ(ccsint(s.ch, c.id), 0);
  send_name(s.ch, "");
  EXPECT_NEAR(recv_float(s.ch), 2 * NX * NY * NZ, 1e-3);
  EXPECT_EQ(recv_int(s.ch), 0);
  ASSERT_EQ(ccsstr(s.ch, "load 1 constant", 15), 0);
  ASSERT_EQ(ccsint(s.ch, c.id), 0);
  EXPECT_EQ(recv_int(s.ch), 1);
  EXPECT_NEAR(recv_float(s.ch), 2 * NX * NY * NZ, 1e-3);
}

TEST(ServerCalcIntegrals, PartChecksFlagWhatTheServerHolds) {
  qtest::TempDir dir("calcint");
  DataServer s(write_dataset(dir));
  const int f = ds_find_var(s.model, "f");
  const std::vector<int> asked = {SQUARE, 99, HEXES, -4};
  ASSERT_EQ(ccsstr(s.ch, "check back parts", 16), 0);
  ASSERT_EQ(ccsint(s.ch, (int)asked.size()), 0);
  ASSERT_EQ(recv_int(s.ch), 0);
  ASSERT_EQ(ccsinn(s.ch, asked.data(), (int)asked.size()), 0);
  EXPECT_EQ(qtest::recv_ints(s.ch, 4), (std::vector<int>{1, 0, 1, 0}));
  // A count beyond any list: refused, nothing more read.
  ASSERT_EQ(ccsstr(s.ch, "check back parts", 16), 0);
  ASSERT_EQ(ccsint(s.ch, 1 << 20), 0);
  EXPECT_EQ(recv_int(s.ch), -1);

  struct Case {
    int id;
    std::vector<int> want;
  } cases[] = {
      {f, {1, 0, 1, 0}},     // defined on every part held
      {9999, {0, 0, 0, 0}},  // no such variable
      {-1, {0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(ccsstr(s.ch, "check back part vars", 20), 0);
    ASSERT_EQ(ccsinn(s.ch, asked.data(), (int)asked.size()), 0);
    ASSERT_EQ(ccsint(s.ch, c.id), 0);
    EXPECT_EQ(qtest::recv_ints(s.ch, 4), c.want) << c.id;
  }
}
