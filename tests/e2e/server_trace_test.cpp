// The stand-in server's traces, arrows, element centres and tensor glyphs,
// asked over a real socket as the client asks them, on small datasets
// written here whose answers are known: a rigid rotation on an IJK block
// and on tetrahedra (circles), a uniform field (straight traces ending at
// the border), a forward and backward trace merged as the client merges
// it, arrows in chunks, centres by part, principal axes of turned tensors,
// the interactive traces, and requests with bad values answered in step.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/ccp.h"
#include "compute/compute.h"
#include "data_server.h"
#include "harness.h"
#include "server_calc_support.h"
#include "trace_reply.h"

namespace {

using qtest::DataServer;
using qtest::recv_floats;
using qtest::recv_ints;
using Vec = std::array<double, 3>;
using Field = std::function<Vec(double, double, double)>;

// A legacy VTK file of a block of ni x nj x nk nodes at origin + (i, j, k)
// * h (k scaled by hz), as a structured grid or cut into tetrahedra, with
// the vector V and the scalar S (= x) at the nodes, and the tensor T when
// given.
std::string write_vtk(const std::string &path, int ni, int nj, int nk, Vec origin, double h,
                      double hz, bool tets, const Field &v,
                      const std::function<std::vector<double>(int)> &tensor = nullptr) {
  FILE *f = fopen(path.c_str(), "w");
  EXPECT_NE(f, nullptr);
  const int n = ni * nj * nk;
  fprintf(f, "# vtk DataFile Version 3.0\ntraces\nASCII\n");
  if (tets)
    fprintf(f, "DATASET UNSTRUCTURED_GRID\n");
  else
    fprintf(f, "DATASET STRUCTURED_GRID\nDIMENSIONS %d %d %d\n", ni, nj, nk);
  fprintf(f, "POINTS %d float\n", n);
  std::vector<Vec> xyz;
  for (int k = 0; k < nk; k++)
    for (int j = 0; j < nj; j++)
      for (int i = 0; i < ni; i++) {
        xyz.push_back({origin[0] + i * h, origin[1] + j * h, origin[2] + k * hz});
        fprintf(f, "%.9g %.9g %.9g\n", xyz.back()[0], xyz.back()[1], xyz.back()[2]);
      }
  if (tets) {
    // Each cell in six tetrahedra about its diagonal from corner 0 to 6.
    static const int Split[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                    {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
    const int cells = (ni - 1) * (nj - 1) * (nk - 1);
    fprintf(f, "CELLS %d %d\n", 6 * cells, 30 * cells);
    for (int k = 0; k + 1 < nk; k++)
      for (int j = 0; j + 1 < nj; j++)
        for (int i = 0; i + 1 < ni; i++) {
          auto at = [&](int a, int b, int c) { return (i + a) + ni * ((j + b) + nj * (k + c)); };
          const int corner[8] = {at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0),
                                 at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1)};
          for (const auto &t : Split)
            fprintf(f, "4 %d %d %d %d\n", corner[t[0]], corner[t[1]], corner[t[2]], corner[t[3]]);
        }
    fprintf(f, "CELL_TYPES %d\n", 6 * cells);
    for (int c = 0; c < 6 * cells; c++) fprintf(f, "10\n");
  }
  fprintf(f, "POINT_DATA %d\nVECTORS V float\n", n);
  for (const Vec &p : xyz) {
    Vec w = v(p[0], p[1], p[2]);
    fprintf(f, "%.9g %.9g %.9g\n", w[0], w[1], w[2]);
  }
  fprintf(f, "SCALARS S float 1\nLOOKUP_TABLE default\n");
  for (const Vec &p : xyz) fprintf(f, "%.9g\n", p[0]);
  if (tensor) {
    fprintf(f, "TENSORS T float\n");
    for (int i = 0; i < n; i++) {
      std::vector<double> t = tensor(i);
      for (int r = 0; r < 3; r++) fprintf(f, "%.12g %.12g %.12g\n", t[3 * r], t[3 * r + 1], t[3 * r + 2]);
    }
  }
  fclose(f);
  return path;
}

int var_id(const Ds_case_rec &c, const char *name) { return ds_find_var(c, name); }

struct Trace_ask {
  std::vector<float> seeds;
  int var;
  float total;
  int direction;              // 0 forward, 1 backward, 2 both
  std::vector<int> parents;
  int surface;
  int type = 0;               // 0 streamline, 1 pathline
  std::vector<float> starts;  // empty: all 0
  Trace_ask(std::vector<float> seeds_, int var_, float total_ = 1, int direction_ = 0,
            std::vector<int> parents_ = {1}, int surface_ = 0)
      : seeds(std::move(seeds_)), var(var_), total(total_), direction(direction_),
        parents(std::move(parents_)), surface(surface_) {}
};

void send_traces(int ch, const Trace_ask &a) {
  const int n = (int)a.seeds.size() / 3;
  std::vector<float> starts = a.starts;
  starts.resize(n, 0.0f);
  const float weights[3] = {1, 1, 1}, limits[3] = {2, 15, 30};
  ASSERT_EQ(ccsstr(ch, "traces", 6), 0);
  ASSERT_EQ(ccsint(ch, n), 0);
  ASSERT_EQ(ccsfl2_s3(ch, a.seeds.data(), n, 3), 0);
  ASSERT_EQ(ccsfln(ch, starts.data(), n), 0);
  ASSERT_EQ(ccsint(ch, a.type), 0);
  ASSERT_EQ(ccsint(ch, a.var), 0);
  for (float w : weights) ASSERT_EQ(ccsflt(ch, w), 0);
  ASSERT_EQ(ccsint(ch, 2), 0);
  for (float l : limits) ASSERT_EQ(ccsflt(ch, l), 0);
  ASSERT_EQ(ccsflt(ch, a.total), 0);
  ASSERT_EQ(ccsint(ch, a.direction), 0);
  ASSERT_EQ(ccsint(ch, a.surface), 0);
  ASSERT_EQ(ccsflt(ch, 0.0f), 0);
  ASSERT_EQ(ccsint(ch, (int)a.parents.size()), 0);
  ASSERT_EQ(ccsinn(ch, a.parents.data(), (int)a.parents.size()), 0);
}

using Record = qtest::Trace_record;
using qtest::Trace_reply;

// Asks for the traces of a and reads the reply.
Trace_reply traces_of(int ch, const Trace_ask &a) {
  send_traces(ch, a);
  return qtest::recv_trace_reply(ch);
}

const Field Rotation = [](double x, double y, double) { return Vec{-y, x, 0}; };
const Field Uniform = [](double, double, double) { return Vec{1, 0.5, 0.25}; };

// The rotation and uniform datasets: [-1, 1]^2 x [0, 0.2], and [0, 1]^3.
std::string rotation_data(qtest::TempDir &dir, bool tets) {
  return write_vtk(dir.file(tets ? "rot_tets.vtk" : "rot_block.vtk"), tets ? 11 : 21,
                   tets ? 11 : 21, tets ? 2 : 3, {-1, -1, 0}, tets ? 0.2 : 0.1, tets ? 0.2 : 0.1,
                   tets, Rotation);
}
std::string uniform_data(qtest::TempDir &dir, bool tets) {
  return write_vtk(dir.file(tets ? "uni_tets.vtk" : "uni_block.vtk"), 11, 11, 11, {0, 0, 0}, 0.1,
                   0.1, tets, Uniform);
}

// A server holding the rotation dataset, with its part as read here and
// that part's elements in a representation.
struct Shown {
  qtest::TempDir dir{"srvtrace"};
  DataServer s;
  Ds_part_rec &part;
  const Ds_rep_rec *rep;
  Shown(bool tets, int kind)
      : s(rotation_data(dir, tets)), part(s.model.parts[0]), rep(ds_rep(&part, kind, 0.0f)) {}
};

}  // namespace

TEST(ServerTrace, RigidRotationTraceClosesOnItsCircle) {
  for (bool tets : {false, true}) {
    SCOPED_TRACE(tets ? "tetrahedra" : "IJK block");
    qtest::TempDir dir("srvtrace");
    DataServer s(rotation_data(dir, tets));
    const Trace_ask a({0.5f, 0.0f, 0.1f}, var_id(s.model, "V"), (float)(2 * M_PI));
    Trace_reply r = traces_of(s.ch, a);
    // Carried: the scalar S and the vector V, by the server's ids.
    EXPECT_EQ(r.scalars, std::vector<int>{var_id(s.model, "S")});
    EXPECT_EQ(r.vectors, std::vector<int>{a.var});
    ASSERT_EQ(r.records.size(), 1u) << "one piece, no status: the time was used up";
    const Record &p = r.records[0];
    EXPECT_EQ(p.id, 0);
    ASSERT_GT(p.n, 20);
    EXPECT_NEAR(p.times.back(), 2 * M_PI, 1e-4);
    EXPECT_NEAR(p.xyz[3 * (p.n - 1)], 0.5, 1e-3);
    EXPECT_NEAR(p.xyz[3 * (p.n - 1) + 1], 0.0, 1e-3);
    for (int i = 0; i < p.n; i++) {
      const double x = p.xyz[3 * i], y = p.xyz[3 * i + 1];
      EXPECT_NEAR(std::hypot(x, y), 0.5, 1e-3) << i;
      EXPECT_NEAR(p.scalars[0][i], x, 1e-5) << i;
      EXPECT_NEAR(p.vectors[0][3 * i], -y, 1e-5) << i;
      EXPECT_NEAR(p.vectors[0][3 * i + 1], x, 1e-5) << i;
    }
    EXPECT_NE(s.log().find("traces 1 seeds"), std::string::npos);
  }
}

// Leaving the model is a normal end: the piece ends at the exit point and
// no status follows it. Only a seed that lies outside is answered with the
// status for an unknown location (-2), which the client prints.
TEST(ServerTrace, UniformFieldTracesEndAtTheExitPointAndOnlyASeedOutsideIsUnknown) {
  for (bool tets : {false, true}) {
    SCOPED_TRACE(tets ? "tetrahedra" : "IJK block");
    qtest::TempDir dir("srvtrace");
    DataServer s(uniform_data(dir, tets));
    // The second seed lies outside: status -2 at once, no piece.
    const Trace_ask a({0.1f, 0.2f, 0.3f, 1.5f, 0.5f, 0.5f, 0.6f, 0.9f, 0.05f},
                      var_id(s.model, "V"), 50);
    Trace_reply r = traces_of(s.ch, a);
    ASSERT_EQ(r.records.size(), 3u);
    const int ids[3] = {0, 1, 2}, statuses[3] = {1, -2, 1};
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(r.records[k].id, ids[k]) << k;
      EXPECT_EQ(r.records[k].status, statuses[k]) << k;
    }
    const double v[3] = {1, 0.5, 0.25};
    for (int k : {0, 2}) {
      const Record &p = r.records[k];
      const float *seed = &a.seeds[3 * p.id];
      double exit = 1e30;
      for (int c = 0; c < 3; c++) exit = std::min(exit, (1 - seed[c]) / v[c]);
      ASSERT_GE(p.n, 2);
      for (int c = 0; c < 3; c++)
        EXPECT_NEAR(p.xyz[3 * (p.n - 1) + c], seed[c] + v[c] * exit, 1e-5) << k << " " << c;
      EXPECT_NEAR(p.times.back(), exit, 1e-5);
    }
  }
}

TEST(ServerTrace, ForwardAndBackwardPiecesMergeIntoOneTraceRunningForward) {
  qtest::TempDir dir("srvtrace");
  DataServer s(uniform_data(dir, false));
  Trace_reply r = traces_of(s.ch, {{0.4f, 0.4f, 0.4f}, var_id(s.model, "V"), 50, 2});
  // The forward piece, then the backward one: both leave the model, no status.
  ASSERT_EQ(r.records.size(), 2u);
  const Record &fwd = r.records[0], &back = r.records[1];
  ASSERT_GE(fwd.n, 2);
  ASSERT_GE(back.n, 2);
  EXPECT_GT(fwd.times.back(), fwd.times.front());
  EXPECT_LT(back.times.back(), back.times.front());
  // The client's merge: the backward piece reversed, then the forward one
  // without its time-0 point, times shifted by the backward piece's end.
  std::vector<float> times, xs;
  const float shift = std::fabs(back.times.back());
  for (int i = back.n - 1; i >= 0; i--) {
    times.push_back(back.times[i] + shift);
    xs.push_back(back.xyz[3 * i]);
  }
  for (int i = 0; i < fwd.n; i++)
    if (fwd.times[i] != 0.0f) {
      times.push_back(fwd.times[i] + shift);
      xs.push_back(fwd.xyz[3 * i]);
    }
  ASSERT_EQ((int)times.size(), fwd.n + back.n - 1);
  EXPECT_EQ(times.front(), 0.0f);
  for (size_t i = 1; i < times.size(); i++) {
    EXPECT_GT(times[i], times[i - 1]) << i;
    EXPECT_NEAR(xs[i], xs[0] + times[i], 1e-5) << i;  // x runs at speed 1 from the entry
  }
  EXPECT_NEAR(xs.front(), 0.0, 1e-5);  // entered through x = 0
  EXPECT_NEAR(shift, 0.4, 1e-5);
}

TEST(ServerTrace, InteractiveTracesFromTheStartedRun) {
  qtest::TempDir dir("srvtrace");
  DataServer s(uniform_data(dir, false));
  // No run: the seeds are read and the reply is -1 alone.
  const float seeds[6] = {0.2f, 0.2f, 0.2f, 0.5f, 0.1f, 0.6f};
  int id = 0;
  ASSERT_EQ(ccsstr(s.ch, "ftrace", 6), 0);
  ASSERT_EQ(ccsfl2_s3(s.ch, seeds, 2, 3), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &id), 0);
  EXPECT_EQ(id, -1);

  int parent = 1;
  ASSERT_EQ(ccsstr(s.ch, "fast_trace_start", 16), 0);
  ASSERT_EQ(ccsint(s.ch, 2), 0);
  ASSERT_EQ(ccsflt(s.ch, 0.0f), 0);
  ASSERT_EQ(ccsint(s.ch, var_id(s.model, "V")), 0);
  for (float v : {1.0f, 1.0f, 1.0f}) ASSERT_EQ(ccsflt(s.ch, v), 0);
  ASSERT_EQ(ccsint(s.ch, 2), 0);
  for (float v : {2.0f, 15.0f, 30.0f, 50.0f}) ASSERT_EQ(ccsflt(s.ch, v), 0);
  ASSERT_EQ(ccsint(s.ch, 2), 0);  // both ways
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(ccsinn(s.ch, &parent, 1), 0);
  ASSERT_EQ(ccsint(s.ch, var_id(s.model, "S")), 0);
  ASSERT_EQ(ccsint(s.ch, -1), 0);
  for (int drag = 0; drag < 2; drag++) {
    ASSERT_EQ(ccsstr(s.ch, "ftrace", 6), 0);
    ASSERT_EQ(ccsfl2_s3(s.ch, seeds, 2, 3), 0);
    for (int k = 0; k < 2; k++) {
      int n = 0;
      ASSERT_EQ(ccrint(s.ch, 1, &id), 0);
      EXPECT_EQ(id, k);
      ASSERT_EQ(ccrint(s.ch, 1, &n), 0);
      ASSERT_GE(n, 3);
      std::vector<float> xyz(3 * (size_t)n), colour(n);
      ASSERT_EQ(ccrfl2_s3(s.ch, 1, xyz.data(), n, 3), 0);
      int got = 0;
      ASSERT_EQ(ccrnscl(s.ch, 1, colour.data(), n, &got), 0);
      ASSERT_EQ(got, n);
      // One line from the entry (a face at 0) to the exit (a face at 1), through the seed.
      const float *seed = &seeds[3 * k];
      const double t0 = std::min({seed[0] / 1.0, seed[1] / 0.5, seed[2] / 0.25});
      EXPECT_NEAR(xyz[0], seed[0] - t0, 1e-5);
      for (int i = 1; i < n; i++) EXPECT_GT(xyz[3 * i], xyz[3 * (i - 1)]) << i;
      for (int i = 0; i < n; i++) EXPECT_NEAR(colour[i], xyz[3 * i], 1e-5) << i;
    }
    ASSERT_EQ(ccrint(s.ch, 1, &id), 0);
    EXPECT_EQ(id, -1);
  }
  ASSERT_EQ(ccsstr(s.ch, "fast_trace_end", 14), 0);
  ASSERT_EQ(ccsstr(s.ch, "ftrace", 6), 0);
  ASSERT_EQ(ccsfl2_s3(s.ch, seeds, 2, 3), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &id), 0);
  EXPECT_EQ(id, -1);
}

TEST(ServerTrace, ArrowsComeInChunksOfAHundredAtTheShownNodes) {
  Shown sh(false, DS_REP_3D_BORDER_2D_FULL);
  ASSERT_NE(sh.rep, nullptr);
  DataServer &s = sh.s;
  Ds_part_rec &part = sh.part;
  std::set<int> shown(sh.rep->conn.begin(), sh.rep->conn.end());
  const Ds_field_rec *v = ds_field_if(part, var_id(s.model, "V"), 0);
  ASSERT_NE(v, nullptr);
  const size_t nodes = part.x.size();
  for (int colouring : {0, 1}) {
    SCOPED_TRACE(colouring);
    ASSERT_EQ(ccsstr(s.ch, "arrows", 6), 0);
    for (int i : {0, part.number, var_id(s.model, "V"), -1}) ASSERT_EQ(ccsint(s.ch, i), 0);
    ASSERT_EQ(ccsflt(s.ch, 0.0f), 0);
    ASSERT_EQ(ccsint(s.ch, colouring), 0);
    ASSERT_EQ(ccsint(s.ch, 0), 0);  // weighted, not the magnitude
    for (float w : {1.0f, 1.0f, 1.0f}) ASSERT_EQ(ccsflt(s.ch, w), 0);
    for (int i : {0, var_id(s.model, "S"), (int)DS_REP_3D_BORDER_2D_FULL, 0}) ASSERT_EQ(ccsint(s.ch, i), 0);
    ASSERT_EQ(ccsflt(s.ch, 0.0f), 0);
    ASSERT_EQ(ccsflt(s.ch, 1.0f), 0);
    std::set<int> seen;
    int n = 0, chunks = 0;
    while (ccrint(s.ch, 1, &n) == 0 && n != 0) {
      chunks++;
      ASSERT_GT(n, 0);
      ASSERT_LE(n, 100);
      std::vector<float> base(3 * (size_t)n), vec(3 * (size_t)n);
      ASSERT_EQ(ccrfl2_s3(s.ch, 1, base.data(), n, 3), 0);
      ASSERT_EQ(ccrfl2_s3(s.ch, 1, vec.data(), n, 3), 0);
      std::vector<float> colour = recv_floats(s.ch, n);
      for (int k = 0; k < n; k++) {
        // The node at the base, once, with its vector and (colouring) its S.
        int node = -1;
        for (int m : shown)
          if (part.x[m] == base[3 * k] && part.y[m] == base[3 * k + 1] && part.z[m] == base[3 * k + 2])
            node = m;
        ASSERT_GE(node, 0) << "an arrow off the shown nodes";
        EXPECT_TRUE(seen.insert(node).second);
        for (int c = 0; c < 3; c++) EXPECT_EQ(vec[3 * k + c], v->data[c * nodes + node]);
        EXPECT_EQ(colour[k], colouring ? part.x[node] : 0.0f);
      }
    }
    EXPECT_EQ(seen.size(), shown.size());
    EXPECT_EQ(chunks, (int)(shown.size() + 99) / 100);
  }
}

TEST(ServerTrace, ElementCentresComePartByPart) {
  Shown sh(true, DS_REP_BORDER);
  ASSERT_NE(sh.rep, nullptr);
  const Ds_rep_rec *border = sh.rep;
  const Ds_part_rec &part = sh.part;
  int parts[3] = {part.number, 77, part.number}, reps[3] = {DS_REP_BORDER, 0, DS_REP_BORDER};
  ASSERT_EQ(ccsstr(sh.s.ch, "cntloc", 6), 0);
  ASSERT_EQ(ccsint(sh.s.ch, 3), 0);
  ASSERT_EQ(ccsinn(sh.s.ch, parts, 3), 0);
  ASSERT_EQ(ccsinn(sh.s.ch, reps, 3), 0);
  ASSERT_EQ(ccsflt(sh.s.ch, 1.0f), 0);
  int m = 0;
  ASSERT_EQ(ccrint(sh.s.ch, 1, &m), 0);
  const int faces = border->elements();
  ASSERT_EQ(m, 2 * faces);
  std::vector<float> xyz(3 * (size_t)m);
  ASSERT_EQ(ccrfl2_s3(sh.s.ch, 1, xyz.data(), m, 3), 0);
  EXPECT_EQ(recv_ints(sh.s.ch, 3), (std::vector<int>{faces, 0, faces}));
  for (int e = 0; e < faces; e++) {
    double c[3] = {0, 0, 0};
    const int from = border->offsets[e], to = border->offsets[e + 1];
    for (int k = from; k < to; k++) {
      c[0] += part.x[border->conn[k]] / (to - from);
      c[1] += part.y[border->conn[k]] / (to - from);
      c[2] += part.z[border->conn[k]] / (to - from);
    }
    for (int d = 0; d < 3; d++) EXPECT_NEAR(xyz[3 * e + d], c[d], 1e-6) << e;
  }
}

TEST(ServerTrace, TensorGlyphAxesFollowTheTurnedTensors) {
  qtest::TempDir dir("srvtrace");
  // Node i holds R(a_i) diag(3, -1, 2) R(a_i)^T, R turning by a_i = 0.25 i
  // about z; node 5's tensor has a component that is no number: no glyph.
  auto tensor = [](int i) {
    const double a = 0.25 * i, c = std::cos(a), s = std::sin(a);
    const double r[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}}, d[3] = {3, -1, 2};
    std::vector<double> t(9, 0.0);
    for (int p = 0; p < 3; p++)
      for (int q = 0; q < 3; q++)
        for (int k = 0; k < 3; k++) t[3 * p + q] += r[p][k] * d[k] * r[q][k];
    if (i == 5) t[4] = NAN;
    return t;
  };
  DataServer s(write_vtk(dir.file("tensor.vtk"), 3, 2, 2, {0, 0, 0}, 1, 1, false, Uniform, tensor));
  const int var = var_id(s.model, "T");
  ASSERT_GE(var, 0);
  int parts[1] = {1}, reps[1] = {DS_REP_FULL};
  ASSERT_EQ(ccsstr(s.ch, "tensor glyph", 12), 0);
  ASSERT_EQ(ccsint(s.ch, var), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(ccsinn(s.ch, parts, 1), 0);
  ASSERT_EQ(ccsinn(s.ch, reps, 1), 0);
  int status = -1, n = 0;
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  EXPECT_NE(status, -1);
  ASSERT_EQ(ccrint(s.ch, 1, &n), 0);
  ASSERT_EQ(n, 11);
  std::vector<std::vector<float>> arrays;
  for (int k = 0; k < 12; k++) arrays.push_back(recv_floats(s.ch, n));
  for (int g = 0; g < n; g++) {
    const int i = g < 5 ? g : g + 1;
    EXPECT_EQ(arrays[0][g], s.model.parts[0].x[i]);
    EXPECT_EQ(arrays[1][g], s.model.parts[0].y[i]);
    const double a = 0.25 * i, c = std::cos(a), sn = std::sin(a);
    // Major 3 along (c, s, 0); middle 2 along z; minor -1 along (-s, c, 0);
    // each unit vector turned to a positive first non-zero component.
    auto axis = [](double value, double x, double y, double z, double out[3]) {
      const double first = x != 0 ? x : y != 0 ? y : z;
      const double sign = first < 0 ? -1 : 1;
      out[0] = value * sign * x;
      out[1] = value * sign * y;
      out[2] = value * sign * z;
    };
    double major[3], middle[3], minor[3];
    axis(3, c, sn, 0, major);
    axis(2, 0, 0, 1, middle);
    axis(-1, -sn, c, 0, minor);
    const double *want[3] = {major, middle, minor};
    for (int d = 0; d < 3; d++)
      for (int comp = 0; comp < 3; comp++)
        EXPECT_NEAR(arrays[3 + 3 * d + comp][g], want[d][comp], 1e-5) << i << " " << d << comp;
  }
}

TEST(ServerTrace, BadValuesAreAnsweredAndTheLinkStaysInStep) {
  qtest::TempDir dir("srvtrace");
  DataServer s(uniform_data(dir, false));
  struct Case {
    const char *name;
    int var;
    std::vector<int> parents;
    int status;
  } cases[] = {
      {"no such variable", 999, {1}, 0},
      {"a scalar for the velocity", -2, {1}, 0},
      {"no such part", -3, {42}, -2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const int var = c.var == -2 ? var_id(s.model, "S") : c.var == -3 ? var_id(s.model, "V") : c.var;
    Trace_reply r = traces_of(s.ch, {{0.5f, 0.5f, 0.5f, 0.2f, 0.2f, 0.2f}, var, 1, 0, c.parents});
    ASSERT_EQ(r.records.size(), 2u);
    for (int k = 0; k < 2; k++) {
      EXPECT_EQ(r.records[k].id, k);
      EXPECT_EQ(r.records[k].n, 0);
      EXPECT_EQ(r.records[k].status, c.status);
    }
  }
  // A tensor glyph of a vector is refused with -1 alone.
  int parts[1] = {1}, reps[1] = {0}, status = 0;
  ASSERT_EQ(ccsstr(s.ch, "tensor glyph", 12), 0);
  ASSERT_EQ(ccsint(s.ch, var_id(s.model, "V")), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(ccsinn(s.ch, parts, 1), 0);
  ASSERT_EQ(ccsinn(s.ch, reps, 1), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  EXPECT_EQ(status, -1);
  // Zero seeds: the announced variables and the end, nothing else.
  EXPECT_TRUE(traces_of(s.ch, Trace_ask({}, var_id(s.model, "V"))).records.empty());
  // The link is in step: the next request is answered.
  ASSERT_EQ(ccsstr(s.ch, "part info", 9), 0);
  int n = 0;
  ASSERT_EQ(ccrint(s.ch, 1, &n), 0);
  EXPECT_EQ(n, 1);
}

TEST(ServerTrace, SurfaceRestrictedTraceRunsOnTheBorderWithTheFlowInItsPlane) {
  qtest::TempDir dir("srvtrace");
  DataServer s(uniform_data(dir, false));
  Trace_reply r = traces_of(s.ch, {{0.2f, 0.3f, 1.0f}, var_id(s.model, "V"), 0.5f, 0, {1}, 1});
  ASSERT_EQ(r.records.size(), 1u);
  const Record &p = r.records[0];
  ASSERT_GE(p.n, 2);
  EXPECT_NEAR(p.times.back(), 0.5, 1e-5);
  // On the face z = 1 the flow (1, 0.5, 0.25) runs as (1, 0.5, 0).
  for (int i = 0; i < p.n; i++) {
    EXPECT_NEAR(p.xyz[3 * i], 0.2 + p.times[i], 1e-5) << i;
    EXPECT_NEAR(p.xyz[3 * i + 1], 0.3 + 0.5 * p.times[i], 1e-5) << i;
    EXPECT_NEAR(p.xyz[3 * i + 2], 1.0, 1e-6) << i;
  }
  EXPECT_NE(s.log().find("surface 1"), std::string::npos);
}

// The developer limits of surface restricted traces, sent as the client
// sends them, on the face z = 1 of the uniform block (faces 0.1 wide, the
// flow (1, 0.5) in the face's plane, speed 1.118): an element limit, a
// minimum speed and a segment limit each end the trace early; switched off
// again, it runs its whole time.
TEST(ServerTrace, DeveloperLimitsEndSurfaceRestrictedTraces) {
  qtest::TempDir dir("srvtrace");
  DataServer s(uniform_data(dir, false));
  auto request = [&](const char *keyword, std::function<void()> values) {
    ASSERT_EQ(ccsstr(s.ch, keyword, 0), 0);
    values();
  };
  auto int_value = [&](int v) { return [&s, v] { ASSERT_EQ(ccsint(s.ch, v), 0); }; };
  // The longest piece of the trace (a trace that ends at its seed may come
  // as no piece at all).
  auto trace = [&]() {
    Trace_reply r = traces_of(s.ch, {{0.2f, 0.3f, 1.0f}, var_id(s.model, "V"), 0.5f, 0, {1}, 1});
    Record best;
    best.n = 0;
    for (const Record &p : r.records)
      if (p.n > best.n) best = p;
    return best;
  };
  // The faces the trace's segments run on, by their midpoints.
  auto faces = [](const Record &p) {
    std::set<std::pair<int, int>> out;
    for (int i = 0; i + 1 < p.n; i++)
      out.insert({(int)std::floor(5 * (p.xyz[3 * i] + p.xyz[3 * i + 3])),
                  (int)std::floor(5 * (p.xyz[3 * i + 1] + p.xyz[3 * i + 4]))});
    return out;
  };
  Record whole = trace();
  ASSERT_GE(whole.n, 2);
  EXPECT_NEAR(whole.times.back(), 0.5, 1e-5);
  EXPECT_GT(faces(whole).size(), 4u);

  request("trace_stop_numele", int_value(3));
  request("trace_stop_element", int_value(1));
  Record limited = trace();
  EXPECT_LE(faces(limited).size(), 3u);
  EXPECT_LT(limited.times.back(), 0.45f);
  request("trace_stop_element", int_value(0));

  request("velocity min", [&] { ASSERT_EQ(ccsflt(s.ch, 1.2f), 0); });
  EXPECT_LE(trace().n, 1);  // slower than the limit from the seed on
  request("velocity min", [&] { ASSERT_EQ(ccsflt(s.ch, 1.0f), 0); });
  EXPECT_NEAR(trace().times.back(), 0.5, 1e-5);
  request("velocity min", [&] { ASSERT_EQ(ccsflt(s.ch, 0.0f), 0); });

  request("max_skin_segs", int_value(4));
  EXPECT_EQ(trace().n, 5);
  request("max_skin_segs", int_value(0));
  Record again = trace();
  EXPECT_EQ(again.n, whole.n);

  const std::string log = s.log();
  EXPECT_TRUE(qtest::in_order(log, {"trace_stop_numele 3", "trace_stop_element 1", "velocity min 1.2",
                                    "max_skin_segs 4", "max_skin_segs 0"}))
      << log;
}

TEST(ServerTrace, PathlineTakesTheFieldBetweenTheStepsAroundEachMoment) {
  // Steps 0 and 1 (by their files' numbers): the flow turns from east to
  // north, so at time u it is (1 - u, u, 0).
  qtest::TempDir dir("srvtrace");
  const Field east = [](double, double, double) { return Vec{1, 0, 0}; };
  const Field north = [](double, double, double) { return Vec{0, 1, 0}; };
  write_vtk(dir.file("flow_0001.vtk"), 11, 11, 11, {0, 0, 0}, 0.1, 0.1, false, north);
  DataServer s(write_vtk(dir.file("flow_0000.vtk"), 11, 11, 11, {0, 0, 0}, 0.1, 0.1, false, east));
  ASSERT_EQ(s.model.times.size(), 2u);
  Trace_ask a({0.2f, 0.2f, 0.5f}, var_id(s.model, "V"), 0.5f);
  a.type = 1;
  a.starts = {0.5f};
  Trace_reply r = traces_of(s.ch, a);
  ASSERT_EQ(r.records.size(), 1u);
  const Record &p = r.records[0];
  ASSERT_GE(p.n, 2);
  for (int i = 0; i < p.n; i++) {
    const double u = 0.5 + p.times[i];
    EXPECT_NEAR(p.xyz[3 * i], 0.2 + (u - u * u / 2) - 0.375, 1e-5) << i;
    EXPECT_NEAR(p.xyz[3 * i + 1], 0.2 + u * u / 2 - 0.125, 1e-5) << i;
    EXPECT_NEAR(p.scalars[0][i], p.xyz[3 * i], 1e-5) << "S is x at both steps";
    EXPECT_NEAR(p.vectors[0][3 * i], 1 - u, 1e-5) << "V between the steps";
  }
  EXPECT_NE(s.log().find("steps 2"), std::string::npos);
  // A streamline takes the current step's field alone: due east.
  a.type = 0;
  r = traces_of(s.ch, a);
  ASSERT_EQ(r.records.size(), 1u);
  EXPECT_NEAR(r.records[0].xyz[3 * (r.records[0].n - 1)], 0.7, 1e-5);
  EXPECT_NEAR(r.records[0].xyz[3 * (r.records[0].n - 1) + 1], 0.2, 1e-5);
}

// Over a block that rises between its steps no particle can be carried
// from one step's cells into the next step's: pathlines are refused, each
// seed stopped with no piece and the reason logged; streamlines are traced.
TEST(ServerTrace, PathlinesOverAGeometryThatMovesAreRefused) {
  qtest::TempDir dir("srvtrace");
  write_vtk(dir.file("rise_0001.vtk"), 6, 6, 6, {0, 0, 0.25}, 0.2, 0.2, false, Uniform);
  DataServer s(write_vtk(dir.file("rise_0000.vtk"), 6, 6, 6, {0, 0, 0}, 0.2, 0.2, false, Uniform));
  ASSERT_TRUE(s.model.geometry_changes);
  Trace_ask a({0.2f, 0.2f, 0.5f, 0.4f, 0.4f, 0.6f}, var_id(s.model, "V"), 0.5f);
  a.type = 1;
  a.starts = {0.25f, 0.5f};
  Trace_reply r = traces_of(s.ch, a);
  EXPECT_TRUE(r.scalars.empty() && r.vectors.empty());
  ASSERT_EQ(r.records.size(), 2u);
  for (int id = 0; id < 2; id++) {
    EXPECT_EQ(r.records[id].id, id);
    EXPECT_EQ(r.records[id].n, 0) << "a piece was traced for seed " << id;
    EXPECT_EQ(r.records[id].status, 0) << id;
  }
  EXPECT_NE(s.synced_log().find("traces 2 seeds: type 1 -> refused: pathlines need a geometry that "
                                "stays the same over time"),
            std::string::npos)
      << s.log();
  a.type = 0;
  r = traces_of(s.ch, a);
  ASSERT_EQ(r.records.size(), 2u);
  for (const Record &p : r.records) EXPECT_GE(p.n, 2);
}

TEST(ServerTrace, ATraceThatNeverLeavesStopsAtItsPointLimit) {
  qtest::TempDir dir("srvtrace");
  DataServer s(rotation_data(dir, false));
  // Round and round for a million time units: stopped at 100000 points.
  Trace_reply r = traces_of(s.ch, Trace_ask({0.5f, 0.0f, 0.1f}, var_id(s.model, "V"), 1e6f));
  ASSERT_EQ(r.records.size(), 2u);
  EXPECT_EQ(r.records[0].n, 100000);
  EXPECT_EQ(r.records[1].status, 0);
  EXPECT_NEAR(std::hypot(r.records[0].xyz[3 * 99999], r.records[0].xyz[3 * 99999 + 1]), 0.5, 1e-2);
}

namespace {

// The bytes of two trace replies are the same.
void expect_same_reply(const Trace_reply &a, const Trace_reply &b, const std::string &what) {
  auto same = [](const std::vector<float> &x, const std::vector<float> &y) {
    return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) == 0);
  };
  EXPECT_EQ(a.scalars, b.scalars) << what;
  EXPECT_EQ(a.vectors, b.vectors) << what;
  ASSERT_EQ(a.records.size(), b.records.size()) << what;
  for (size_t k = 0; k < a.records.size(); k++) {
    const Record &p = a.records[k], &q = b.records[k];
    EXPECT_EQ(p.id, q.id) << what << " " << k;
    EXPECT_EQ(p.status, q.status) << what << " " << k;
    ASSERT_EQ(p.n, q.n) << what << " " << k;
    EXPECT_TRUE(same(p.xyz, q.xyz) && same(p.times, q.times) && same(p.orient, q.orient)) << what << " " << k;
    ASSERT_EQ(p.scalars.size(), q.scalars.size());
    ASSERT_EQ(p.vectors.size(), q.vectors.size());
    for (size_t v = 0; v < p.scalars.size(); v++) EXPECT_TRUE(same(p.scalars[v], q.scalars[v])) << what << " " << k;
    for (size_t v = 0; v < p.vectors.size(); v++) EXPECT_TRUE(same(p.vectors[v], q.vectors[v])) << what << " " << k;
  }
}

// The log's last "traces" line.
std::string last_traces_line(DataServer &s) {
  const std::string log = s.log();
  const size_t at = log.rfind("traces ");
  return at == std::string::npos ? "" : log.substr(at, log.find('\n', at) - at);
}

// Arrows of a vector at the nodes of part 1's border, the reply read and dropped.
void ask_arrows(int ch, int var) {
  ASSERT_EQ(ccsstr(ch, "arrows", 6), 0);
  for (int i : {0, 1, var, -1}) ASSERT_EQ(ccsint(ch, i), 0);
  ASSERT_EQ(ccsflt(ch, 0.0f), 0);
  ASSERT_EQ(ccsint(ch, 0), 0);
  ASSERT_EQ(ccsint(ch, 0), 0);
  for (float w : {1.0f, 1.0f, 1.0f}) ASSERT_EQ(ccsflt(ch, w), 0);
  for (int i : {0, -1, (int)DS_REP_3D_BORDER_2D_FULL, 0}) ASSERT_EQ(ccsint(ch, i), 0);
  ASSERT_EQ(ccsflt(ch, 0.0f), 0);
  ASSERT_EQ(ccsflt(ch, 1.0f), 0);
  int n = 0;
  while (ccrint(ch, 1, &n) == 0 && n > 0) {
    std::vector<float> xyz(3 * (size_t)n);
    ASSERT_EQ(ccrfl2_s3(ch, 1, xyz.data(), n, 3), 0);
    ASSERT_EQ(ccrfl2_s3(ch, 1, xyz.data(), n, 3), 0);
    recv_floats(ch, n);
  }
  EXPECT_EQ(n, 0);
}

}  // namespace

// A gradient the calculator defined is made when first read, and a few
// nodes' values can be made alone: traces that follow it read the blocks
// of nodes they pass through and leave it to be made. So do the values
// they carry of point-wise functions made from it: a velocity (the
// gradient over a density) and its speed, each block of the speed made
// from the velocity's values there, made in turn from the gradient's. Their
// reply is that of the same traces once all three are made whole, byte for
// byte, on one thread and on four, through the volume as on its border.
TEST(ServerTrace, TracesThroughAGradientNotMadeYetAreThoseThroughTheGradientMade) {
  qtest::TempDir dir("srvtrace");
  // 24 x 24 x 80 nodes 0.1 apart (three blocks of 16384 nodes); f rises
  // along z with a wave across it, so its gradient rises while it bends.
  std::vector<std::array<double, 3>> pts;
  for (int k = 0; k < 80; k++)
    for (int j = 0; j < 24; j++)
      for (int i = 0; i < 24; i++) pts.push_back({0.1 * i, 0.1 * j, 0.1 * k});
  const std::vector<qcalc::Field> fields = {
      {"f", {[](double x, double y, double z) { return z + 0.3 * std::sin(3 * x) * std::cos(2 * y); }}},
      {"g", {[](double x, double y, double z) { return x * y - z; }}},
      {"rho", {[](double x, double y, double z) { return 1 + x + 0.5 * y + 0.1 * z; }}},
  };
  qcalc::write_file(dir.file("wave.vtk"),
                    qcalc::vtk_text("STRUCTURED_GRID", "DIMENSIONS 24 24 80\n", pts, "", fields, -1));
  // The gradient, the velocity and its speed, defined alike on two servers:
  // the second makes its pages on four threads (pages a request reads are
  // kept for the next one, so the first server's would serve it).
  struct Defined {
    qcalc::Made grad, vel, spd;
  };
  auto define = [&](DataServer &on) {
    Defined d;
    d.grad = qcalc::frame(on.ch, "compute gradient", {1}, qcalc::ints(on.ch, {var_id(on.model, "f"), -1, 0}),
                          "gradf");
    EXPECT_GE(d.grad.id, 0);
    d.vel = qcalc::frame(
        on.ch, "compute velocity", {1},
        [&] { ccsint(on.ch, d.grad.id), ccsint(on.ch, var_id(on.model, "rho")), ccsflt(on.ch, 1.0f); }, "velf");
    EXPECT_GE(d.vel.id, 0) << on.log();
    d.spd = qcalc::frame(on.ch, "compute speed", {1}, qcalc::ints(on.ch, {d.vel.id}), "spdf");
    EXPECT_GE(d.spd.id, 0) << on.log();
    return d;
  };
  DataServer s(dir.file("wave.vtk")), fresh(dir.file("wave.vtk"));
  const Defined d = define(s);
  ASSERT_EQ(define(fresh).grad.id, d.grad.id);
  const qcalc::Made &grad = d.grad, &vel = d.vel, &spd = d.spd;
  ASSERT_GE(spd.id, 0);
  // Seeds low in the block: forward they rise through the first block of
  // nodes into the second before their time is up; backward they leave by
  // the bottom. Through the volume, and on its face y = 0.
  Trace_ask volume({}, grad.id, 3.5f, 2), face({}, grad.id, 3.5f, 2, {1}, 1);
  for (int k = 0; k < 8; k++) {
    for (float v : {0.3f + 0.2f * k, 1.9f - 0.15f * k, 1.0f + 0.05f * k}) volume.seeds.push_back(v);
    for (float v : {0.3f + 0.2f * k, 0.0f, 1.0f + 0.05f * k}) face.seeds.push_back(v);
  }
  auto traces_on = [&](const Trace_ask &a, int threads, DataServer &on) {
    EXPECT_EQ(ccsstr(on.ch, "set_threads", 11), 0);
    EXPECT_EQ(ccsint(on.ch, threads), 0);
    return traces_of(on.ch, a);
  };
  std::vector<Trace_reply> paged;
  for (const Trace_ask *a : {&volume, &face}) {
    SCOPED_TRACE(a->surface ? "on the face" : "through the volume");
    paged.push_back(traces_on(*a, 1, s));
    ASSERT_EQ(paged.back().vectors, (std::vector<int>{grad.id, vel.id})) << "the gradient and velocity carried";
    ASSERT_EQ(paged.back().scalars.back(), spd.id) << "the speed carried";
    ASSERT_EQ(paged.back().records.size(), 16u) << "two pieces a seed, no status";
    for (const Record &p : paged.back().records) EXPECT_GT(p.n, 10);
    // Pages of the three pending arrays, not all of them, and again for the
    // next request: the first left them to be made.
    unsigned made = 0, count = 0;
    const std::string line = last_traces_line(s);
    ASSERT_EQ(sscanf(line.c_str(), "%*[^;]; %u of %u pages of 3 pending arrays read", &made, &count), 2) << line;
    EXPECT_GE(made, 6u);
    EXPECT_LT(made, count);
    expect_same_reply(paged.back(), traces_on(*a, 4, fresh), "pages on four threads");
    EXPECT_NE(last_traces_line(fresh).find("pending arrays read"), std::string::npos) << last_traces_line(fresh);
  }
  // The arrows read the gradient and the velocity whole; the speed's
  // values at every node are made whole.
  ask_arrows(s.ch, grad.id);
  ask_arrows(s.ch, vel.id);
  ASSERT_EQ(qcalc::values(s.ch, false, 1, spd.id).size(), 1u);
  for (int threads : {1, 4})
    for (int k = 0; k < 2; k++) {
      const Trace_ask &a = k ? face : volume;
      expect_same_reply(paged[k], traces_on(a, threads, s),
                        std::string(k ? "face" : "volume") + ", made whole, threads " + std::to_string(threads));
      EXPECT_EQ(last_traces_line(s).find("pending"), std::string::npos) << last_traces_line(s);
    }
}

namespace {

// What the log's last traces (or interactive traces) line says of the pages
// read: pages read, pending arrays, and pages of them kept from the last
// request.
struct Pages_read {
  unsigned read = 0, arrays = 0, kept = 0;
};
Pages_read pages_read_of(const std::string &line) {
  Pages_read r;
  EXPECT_EQ(sscanf(line.c_str(), "%*[^;]; %u of %*u pages of %u pending arrays read, %u kept from the last request",
                   &r.read, &r.arrays, &r.kept),
            3)
      << line;
  return r;
}

// The case file name read again, as the client has it read ("read geom" of
// the Case format), its reply read whole.
void read_case_again(DataServer &s, const std::string &folder, const std::string &name) {
  const int ch = s.ch;
  ASSERT_EQ(ccsstr(ch, "set file path", 13), 0);
  ASSERT_EQ(ccsstr(ch, folder.c_str(), (int)folder.size()), 0);
  ASSERT_EQ(ccsstr(ch, "set data type", 13), 0);
  ASSERT_EQ(ccsint(ch, 10), 0);
  ASSERT_EQ(ccsstr(ch, "read geom", 9), 0);
  ASSERT_EQ(ccsstr(ch, name.c_str(), (int)name.size()), 0);
  ASSERT_EQ(ccsint(ch, 0), 0);
  for (int expected : {0, 0, 0}) ASSERT_EQ(qcalc::recv_int(ch), expected) << "read, no part limit";
  const int unstructured = qcalc::recv_int(ch), structured = qcalc::recv_int(ch);
  ASSERT_EQ(unstructured + structured, 1);
  ASSERT_EQ(qcalc::recv_int(ch), 2);
  recv_ints(ch, 2);
  ASSERT_EQ(qcalc::recv_int(ch), 1);  // the part's id, description, kind, dimensions, blanking
  qcalc::recv_str(ch);
  qcalc::recv_int(ch);
  recv_ints(ch, 3);
  qcalc::recv_int(ch);
  ASSERT_EQ(qcalc::recv_int(ch), 0);
  for (int k = 0; k < 4; k++) qcalc::recv_int(ch);
}

// The interactive traces of a vector with no colour: the seeds' lines, as
// many points as they have, read and dropped.
void interactive_traces(int ch, int var, const std::vector<float> &seeds) {
  const int n = (int)seeds.size() / 3, parent = 1;
  ASSERT_EQ(ccsstr(ch, "fast_trace_start", 16), 0);
  ASSERT_EQ(ccsint(ch, n), 0);
  ASSERT_EQ(ccsflt(ch, 0.0f), 0);
  ASSERT_EQ(ccsint(ch, var), 0);
  for (float v : {1.0f, 1.0f, 1.0f}) ASSERT_EQ(ccsflt(ch, v), 0);
  ASSERT_EQ(ccsint(ch, 2), 0);
  for (float v : {2.0f, 15.0f, 30.0f, 2.0f}) ASSERT_EQ(ccsflt(ch, v), 0);
  ASSERT_EQ(ccsint(ch, 2), 0);
  ASSERT_EQ(ccsint(ch, 1), 0);
  ASSERT_EQ(ccsinn(ch, &parent, 1), 0);
  for (int colour : {-1, -1}) ASSERT_EQ(ccsint(ch, colour), 0);
  ASSERT_EQ(ccsstr(ch, "ftrace", 6), 0);
  ASSERT_EQ(ccsfl2_s3(ch, seeds.data(), n, 3), 0);
  int lines = 0;
  for (int id = qcalc::recv_int(ch); id >= 0; id = qcalc::recv_int(ch), lines++) {
    const int points = qcalc::recv_int(ch);
    std::vector<float> xyz(3 * (size_t)std::max(points, 1));
    ASSERT_EQ(ccrfl2_s3(ch, 1, xyz.data(), points, 3), 0);
  }
  EXPECT_EQ(lines, n);
  ASSERT_EQ(ccsstr(ch, "fast_trace_end", 14), 0);
}

}  // namespace

// The pages the traces read of values still to be made (here gradients the
// calculator defined) are kept for the next traces at the same step, which
// read none of them again and give the same reply, byte for byte. They go
// when they can no longer serve: at another step, for the arrays the next
// request does not read (traces of another variable), with the case read
// again.
TEST(ServerTrace, PagesKeptForTheNextTracesGoWithTheirStepVariableAndCase) {
  qtest::TempDir dir("srvtrace");
  // Two steps of 12 x 12 x 40 nodes 0.1 apart (three pages of nodes): f
  // rises along z with a wave across it that grows from the first step to
  // the second; g falls along z.
  std::vector<std::array<double, 3>> pts;
  for (int k = 0; k < 40; k++)
    for (int j = 0; j < 12; j++)
      for (int i = 0; i < 12; i++) pts.push_back({0.1 * i, 0.1 * j, 0.1 * k});
  for (int step = 0; step < 2; step++) {
    const double wave = 0.2 + 0.3 * step;
    const std::vector<qcalc::Field> fields = {
        {"f", {[wave](double x, double y, double z) { return z + wave * std::sin(3 * x) * std::cos(2 * y); }}},
        {"g", {[](double x, double y, double z) { return x * y - z; }}},
    };
    qcalc::write_file(dir.file("wave_000" + std::to_string(step) + ".vtk"),
                      qcalc::vtk_text("STRUCTURED_GRID", "DIMENSIONS 12 12 40\n", pts, "", fields, -1));
  }
  DataServer s(dir.file("wave_0000.vtk"));
  ASSERT_EQ(s.model.times.size(), 2u);
  const qcalc::Made gradf = qcalc::frame(s.ch, "compute gradient", {1},
                                         qcalc::ints(s.ch, {var_id(s.model, "f"), -1, 0}), "gradf");
  const qcalc::Made gradg = qcalc::frame(s.ch, "compute gradient", {1},
                                         qcalc::ints(s.ch, {var_id(s.model, "g"), -1, 0}), "gradg");
  ASSERT_GE(gradf.id, 0) << s.log();
  ASSERT_GE(gradg.id, 0) << s.log();
  // Seeds low in the block, traced both ways up and down through it.
  Trace_ask a({}, gradf.id, 3.0f, 2);
  for (int k = 0; k < 6; k++)
    for (float v : {0.2f + 0.15f * k, 0.9f - 0.1f * k, 1.0f + 0.1f * k}) a.seeds.push_back(v);
  const Trace_reply first = traces_of(s.ch, a);
  const Pages_read fresh = pages_read_of(last_traces_line(s));
  EXPECT_EQ(fresh.arrays, 2u) << "both gradients read in pages";
  EXPECT_GE(fresh.read, 4u);
  EXPECT_EQ(fresh.kept, 0u);
  // The same traces again: every page kept, the same reply.
  expect_same_reply(first, traces_of(s.ch, a), "the same traces again");
  const Pages_read again = pages_read_of(last_traces_line(s));
  EXPECT_EQ(again.read, fresh.read);
  EXPECT_EQ(again.kept, fresh.read);

  // Another step: the pages go as it is made current; its traces read their
  // own, and the first step's were not kept meanwhile.
  auto make_current = [&](float t) {
    float time = 0;
    ASSERT_EQ(ccsstr(s.ch, "active time", 11), 0);
    ASSERT_EQ(ccsflt(s.ch, t), 0);
    ASSERT_EQ(qcalc::recv_int(s.ch), 1);
    qcalc::recv_int(s.ch);
    ASSERT_EQ(ccrflt(s.ch, 1, &time), 0);
    qcalc::recv_int(s.ch);
    qcalc::recv_int(s.ch);
    qcalc::recv_int(s.ch);
    ASSERT_EQ(ccrflt(s.ch, 1, &time), 0);
    EXPECT_EQ(time, t);
    qcalc::recv_int(s.ch);
  };
  // (The step is read as it is first made current, and is another then.)
  const std::string dropped_step = "trace pages dropped (";
  make_current(s.model.times[1]);
  EXPECT_EQ(qtest::count_of(s.synced_log(), dropped_step), 1) << s.log();
  const Trace_reply later = traces_of(s.ch, a);
  EXPECT_EQ(pages_read_of(last_traces_line(s)).kept, 0u);
  make_current(s.model.times[0]);
  expect_same_reply(first, traces_of(s.ch, a), "the first step's traces again");
  EXPECT_EQ(pages_read_of(last_traces_line(s)).kept, 0u) << "the first step's pages kept over the second's traces";
  EXPECT_EQ(qtest::count_of(s.synced_log(), dropped_step), 2) << s.log();
  ASSERT_FALSE(later.records.empty());
  EXPECT_NE(later.records[0].n, first.records[0].n) << "the wave grew: another field";

  // Traces of the other gradient alone: the pages of the first go; the
  // next traces read them anew and take the second's.
  interactive_traces(s.ch, gradg.id, a.seeds);
  const std::string ftrace_line = s.log().substr(s.log().rfind("ftrace "));
  const Pages_read other = pages_read_of(ftrace_line);
  EXPECT_EQ(other.arrays, 1u) << ftrace_line;
  EXPECT_NE(s.log().find("trace pages dropped (arrays this request does not read)"), std::string::npos) << s.log();
  traces_of(s.ch, a);
  const Pages_read after = pages_read_of(last_traces_line(s));
  EXPECT_EQ(after.kept, other.read) << "only the other gradient's pages kept";
  EXPECT_LT(after.kept, after.read);

  // The case read again: its arrays are new; the pages of the old ones go
  // at once, not at the next traces.
  read_case_again(s, dir.path() + "/", "wave_0000.vtk");
  const std::string log = s.synced_log();
  const size_t read_at = log.rfind("read geom ");
  ASSERT_NE(read_at, std::string::npos) << log;
  EXPECT_NE(log.find("trace pages dropped (values made whole or no longer held)", read_at), std::string::npos)
      << log.substr(read_at);
}
