// The stand-in server's traces of measured particles, asked over a real
// socket as the client asks them: a measured series written here (with
// an "id" array naming the particles, or without one, the particles then
// being their index) gives each particle its path over the steps, with the
// steps' times and its values, and status -2 when it is gone before the
// last step; a single measured file gives one-point traces; the trace ids
// run over every measured part held, in part number order; parent lists
// with nothing measured in them, and reads that are no particle data, are
// answered in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "data_server.h"
#include "harness.h"
#include "trace_reply.h"
#include "readers/readers.h"

namespace {

using qtest::DataServer;

// One particle in one step of a fixture.
struct Grain {
  long id;
  float x, y, z;
  float t;       // scalar T
  float u[3];    // vector U
};

// A polygonal-data file of the grains as vertices at the time given, with
// the scalar "id" (when with_ids), the scalar T and the vector U.
void write_step(const std::string &path, float time, const std::vector<Grain> &g, bool with_ids) {
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fprintf(f, "# vtk DataFile Version 3.0\nsand\nASCII\nDATASET POLYDATA\n");
  fprintf(f, "FIELD FieldData 1\nTIME 1 1 float\n%.9g\n", time);
  fprintf(f, "POINTS %zu float\n", g.size());
  for (const Grain &p : g) fprintf(f, "%.9g %.9g %.9g\n", p.x, p.y, p.z);
  fprintf(f, "VERTICES %zu %zu\n", g.size(), 2 * g.size());
  for (size_t i = 0; i < g.size(); i++) fprintf(f, "1 %zu\n", i);
  fprintf(f, "POINT_DATA %zu\n", g.size());
  if (with_ids) {
    fprintf(f, "SCALARS id float 1\nLOOKUP_TABLE default\n");
    for (const Grain &p : g) fprintf(f, "%ld\n", p.id);
  }
  fprintf(f, "SCALARS T float 1\nLOOKUP_TABLE default\n");
  for (const Grain &p : g) fprintf(f, "%.9g\n", p.t);
  fprintf(f, "VECTORS U float\n");
  for (const Grain &p : g) fprintf(f, "%.9g %.9g %.9g\n", p.u[0], p.u[1], p.u[2]);
  fclose(f);
}

// Grain id at step k: where it is and what it carries, all distinct.
Grain grain(long id, int k) {
  const float a = 0.7f * (float)id + 0.4f * (float)k;
  return {id, std::cos(a) * (1 + 0.1f * k), std::sin(a), 0.25f * (float)k - 0.5f * (float)id,
          10.0f * (float)id + (float)k, {(float)id, (float)k, (float)(id * k)}};
}

// The measured series of the tests: three steps at these times, the
// particles of each in this order (4 and 9 are gone at the last step, 5
// comes at the second).
const float Times[3] = {0.5f, 1.25f, 3.0f};
const std::vector<long> Ids[3] = {{3, 1, 4, 9}, {9, 4, 1, 3, 5}, {1, 5, 3}};

std::vector<Grain> step_grains(int k) {
  std::vector<Grain> g;
  for (long id : Ids[k]) g.push_back(grain(id, k));
  return g;
}

// Writes the series as sand_0000.vtk .. sand_0002.vtk; the name to read it by.
std::string write_series(const qtest::TempDir &dir, bool with_ids) {
  for (int k = 0; k < 3; k++) {
    char name[32];
    snprintf(name, sizeof name, "sand_%04d.vtk", k);
    write_step(dir.file(name), Times[k], step_grains(k), with_ids);
  }
  return dir.file("sand_0001.vtk");
}

// The status of a measured read; the particles move between the steps of
// a series that was read, and not in a single file or in nothing read.
int read_meas(int ch, const std::string &path, int moves = 0) {
  int change = -1, status = -1;
  EXPECT_EQ(ccsstr(ch, "read meas", 9), 0);
  EXPECT_EQ(ccsstr(ch, path.c_str(), (int)path.size()), 0);
  EXPECT_EQ(ccrint(ch, 1, &change), 0);
  EXPECT_EQ(ccrint(ch, 1, &status), 0);
  EXPECT_EQ(change, status == 0 ? moves : 0) << path;
  return status;
}

int build_measured(int ch, int number) {
  int status = -1;
  EXPECT_EQ(ccsstr(ch, "build measured part", 19), 0);
  EXPECT_EQ(ccsint(ch, number), 0);
  EXPECT_EQ(ccrint(ch, 1, &status), 0);
  return status;
}

using Sand_record = qtest::Trace_record;
// The reply of "create_sand_traces": the last trace id k, then the trace reply.
struct Sand_reply : qtest::Trace_reply {
  int k = -2;
};

// Asks for the traces of the measured parents and reads the whole reply.
Sand_reply sand_traces(int ch, const std::vector<int> &parents) {
  Sand_reply r;
  EXPECT_EQ(ccsstr(ch, "create_sand_traces", 18), 0);
  EXPECT_EQ(ccrint(ch, 1, &r.k), 0);
  EXPECT_EQ(ccsint(ch, (int)parents.size()), 0);
  EXPECT_EQ(ccsinn(ch, parents.data(), (int)parents.size()), 0);
  static_cast<qtest::Trace_reply &>(r) = qtest::recv_trace_reply(ch);
  return r;
}

// The server's id of a measured variable: the model's variables with those
// of the measured file added, as building the measured part adds them.
int server_var(const Ds_case_rec &model, const std::vector<std::pair<std::string, Ds_var_kind>> &added,
               const std::string &name) {
  Ds_case_rec c;
  c.vars = model.vars;
  for (const auto &a : added) ds_add_var(&c, a.first, a.second, DS_AT_NODES);
  return ds_find_var(c, name);
}

// The reply answers the next request of the link: the velocity offset.
void next_request_answered(int ch) {
  float offset = -1;
  ASSERT_EQ(ccsstr(ch, "velocity offset", 15), 0);
  ASSERT_EQ(ccrflt(ch, 1, &offset), 0);
  EXPECT_GT(offset, 0.0f);
}

}  // namespace

TEST(ServerTraceSand, ParticlesAreFollowedOverTheSeriesByIdOrByIndex) {
  for (bool with_ids : {true, false}) {
    SCOPED_TRACE(with_ids ? "named by id" : "named by index");
    qtest::TempDir dir("srvsand");
    DataServer s("vtk/mixed.vtk");
    ASSERT_EQ(read_meas(s.ch, write_series(dir, with_ids), 1), 0);
    ASSERT_EQ(build_measured(s.ch, 5), 0);
    Sand_reply r = sand_traces(s.ch, {5});

    // The paths as this test follows them: each particle in the order
    // first seen, its sightings by step.
    std::vector<long> order;
    std::map<long, std::vector<std::pair<int, Grain>>> seen;
    for (int k = 0; k < 3; k++)
      for (size_t i = 0; i < Ids[k].size(); i++) {
        const long who = with_ids ? Ids[k][i] : (long)i;
        if (!seen.count(who)) order.push_back(who);
        seen[who].push_back({k, grain(Ids[k][i], k)});
      }
    EXPECT_EQ(r.k, (int)order.size() - 1);

    std::vector<std::pair<std::string, Ds_var_kind>> added;
    if (with_ids) added.push_back({"id", DS_SCALAR});
    added.push_back({"T", DS_SCALAR});
    added.push_back({"U", DS_VECTOR});
    std::vector<int> scalars = {server_var(s.model, added, "T")};
    if (with_ids) scalars.insert(scalars.begin(), server_var(s.model, added, "id"));
    std::sort(scalars.begin(), scalars.end());
    EXPECT_EQ(r.scalars, scalars);
    EXPECT_EQ(r.vectors, std::vector<int>{server_var(s.model, added, "U")});
    const size_t t_at = std::find(r.scalars.begin(), r.scalars.end(), server_var(s.model, added, "T")) -
                        r.scalars.begin();

    size_t at = 0;
    for (size_t t = 0; t < order.size(); t++) {
      SCOPED_TRACE("particle " + std::to_string(order[t]));
      const auto &path = seen[order[t]];
      ASSERT_LT(at, r.records.size());
      const Sand_record &p = r.records[at++];
      EXPECT_EQ(p.id, (int)t);
      ASSERT_EQ(p.n, (int)path.size());
      for (int i = 0; i < p.n; i++) {
        const Grain &g = path[i].second;
        EXPECT_EQ(p.xyz[3 * i], g.x);
        EXPECT_EQ(p.xyz[3 * i + 1], g.y);
        EXPECT_EQ(p.xyz[3 * i + 2], g.z);
        EXPECT_EQ(p.times[i], Times[path[i].first]);
        ASSERT_LT(t_at, p.scalars.size());
        EXPECT_EQ(p.scalars[t_at][i], g.t);
        ASSERT_EQ(p.vectors.size(), 1u);
        for (int c = 0; c < 3; c++) EXPECT_EQ(p.vectors[0][3 * i + c], g.u[c]);
        // The orientation is a unit vector across the path.
        const int a = std::max(0, i - 1), b = std::min(p.n - 1, i + 1);
        double len = 0, along = 0;
        for (int c = 0; c < 3; c++) {
          len += (double)p.orient[3 * i + c] * p.orient[3 * i + c];
          along += (double)p.orient[3 * i + c] * (p.xyz[3 * b + c] - p.xyz[3 * a + c]);
        }
        EXPECT_NEAR(len, 1.0, 1e-5);
        EXPECT_NEAR(along, 0.0, 1e-5);
      }
      if (path.back().first != 2) {
        ASSERT_LT(at, r.records.size());
        const Sand_record &gone = r.records[at++];
        EXPECT_EQ(gone.id, (int)t);
        EXPECT_EQ(gone.n, 0);
        EXPECT_EQ(gone.status, -2) << "not seen at the last step";
      }
    }
    EXPECT_EQ(at, r.records.size());
    next_request_answered(s.ch);
  }
}

TEST(ServerTraceSand, SingleMeasuredFileGivesOnePointTraces) {
  DataServer s("vtk/mixed.vtk");
  const std::string file = qtest::test_data() + "/vtk/particles.vtk";
  Ds_case_rec m;
  std::string err;
  ASSERT_EQ(vtk_read_case(&m, file, &err), 0) << err;
  ASSERT_EQ(read_meas(s.ch, file), 0);
  ASSERT_EQ(build_measured(s.ch, 5), 0);
  Sand_reply r = sand_traces(s.ch, {5});
  const Ds_part_rec &p = m.parts[0];
  const int n = ds_node_count(p);
  EXPECT_EQ(r.k, n - 1);
  ASSERT_EQ(r.scalars.size(), 1u);
  ASSERT_EQ(r.vectors.size(), 1u);
  const int diameter = ds_find_var(m, "diameter"), velocity = ds_find_var(m, "velocity");
  ASSERT_EQ((int)r.records.size(), n) << "one piece each, no status";
  for (int i = 0; i < n; i++) {
    const Sand_record &t = r.records[i];
    EXPECT_EQ(t.id, i);
    ASSERT_EQ(t.n, 1);
    EXPECT_EQ(t.xyz, (std::vector<float>{p.x[i], p.y[i], p.z[i]}));
    EXPECT_EQ(t.times[0], m.times[0]);
    EXPECT_EQ(t.scalars[0][0], p.values[diameter][0].data[i]);
    for (int c = 0; c < 3; c++) EXPECT_EQ(t.vectors[0][c], p.values[velocity][0].data[c * n + i]);
  }
  next_request_answered(s.ch);
}

TEST(ServerTraceSand, TraceIdsRunOverEveryMeasuredPartAndBadParentsAddNothing) {
  qtest::TempDir dir("srvsand");
  DataServer s("vtk/mixed.vtk");
  // Nothing measured held: no trace id at all.
  Sand_reply none = sand_traces(s.ch, {1});
  EXPECT_EQ(none.k, -1);
  EXPECT_TRUE(none.scalars.empty() && none.vectors.empty() && none.records.empty());

  // Part 7 the single file (5 particles), part 6 the series (5 particles).
  ASSERT_EQ(read_meas(s.ch, qtest::test_data() + "/vtk/particles.vtk"), 0);
  ASSERT_EQ(build_measured(s.ch, 7), 0);
  ASSERT_EQ(read_meas(s.ch, write_series(dir, true), 1), 0);
  ASSERT_EQ(build_measured(s.ch, 6), 0);
  const Sand_reply series = sand_traces(s.ch, {6});
  const Sand_reply single = sand_traces(s.ch, {7});
  ASSERT_FALSE(series.records.empty());
  ASSERT_FALSE(single.records.empty());
  const int in_series = series.records.back().id + 1;
  const int in_single = (int)single.records.size();
  EXPECT_EQ(series.k, in_series + in_single - 1);
  EXPECT_EQ(single.records.front().id, in_series) << "the higher part number's ids come after";

  struct Case {
    const char *what;
    std::vector<int> parents;
    int traces;  // distinct trace ids in the reply
  };
  const Case cases[] = {
      {"no parent", {}, 0},
      {"an unknown part", {999}, 0},
      {"a model part, no measured one", {1, 2}, 0},
      {"a measured part named twice", {7, 999, 7}, in_single},
      {"both measured parts", {7, 6}, in_series + in_single},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const Sand_reply r = sand_traces(s.ch, c.parents);
    EXPECT_EQ(r.k, in_series + in_single - 1);
    std::map<int, int> pieces;
    for (const Sand_record &rec : r.records) {
      EXPECT_GE(rec.id, 0);
      EXPECT_LE(rec.id, r.k);
      if (rec.n > 0) pieces[rec.id]++;
    }
    EXPECT_EQ((int)pieces.size(), c.traces);
    for (const auto &p : pieces) EXPECT_EQ(p.second, 1) << "trace " << p.first << " sent once";
    next_request_answered(s.ch);
  }
}

TEST(ServerTraceSand, SeriesWithAStepOfNoParticlesIsRefused) {
  qtest::TempDir dir("srvsand");
  DataServer s("vtk/mixed.vtk");
  const std::string name = write_series(dir, true);
  // The last step holds a triangle: no particle data.
  FILE *f = fopen(dir.file("sand_0002.vtk").c_str(), "w");
  ASSERT_NE(f, nullptr);
  fprintf(f, "# vtk DataFile Version 3.0\nsand\nASCII\nDATASET POLYDATA\nPOINTS 3 float\n"
             "0 0 0\n1 0 0\n0 1 0\nPOLYGONS 1 4\n3 0 1 2\n");
  fclose(f);
  EXPECT_EQ(read_meas(s.ch, name), 3);
  EXPECT_EQ(build_measured(s.ch, 5), 5) << "nothing was read to build";
  const Sand_reply r = sand_traces(s.ch, {5});
  EXPECT_EQ(r.k, -1);
  EXPECT_TRUE(r.records.empty());
  EXPECT_NE(s.log().find("sand_0002.vtk: it holds 3 Noded Triangle elements"), std::string::npos) << s.log();
  next_request_answered(s.ch);
}
