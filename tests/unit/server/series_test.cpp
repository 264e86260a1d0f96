// Numbered series read step by step: the step list and times at load, each
// step's values read when first asked for and at most step_cache steps
// held, geometry that changes between steps, PLOT3D solution series beside
// one grid, and the faults of a series' files (at load and when a step is
// asked for). Every value is compared with the same file read on its own
// under a name that is no series.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "compute/compute.h"
#include "harness.h"
#include "model_fixtures.h"
#include "readers/readers.h"

namespace {

using qtest::data;
using qtest::load;

// A file of a series read on its own: copied under a name with no step
// number, so that the reader takes it as a one-step case.
Ds_case_rec alone(const qtest::TempDir &dir, const std::string &file, const std::string &grid = "") {
  std::string ext = file.substr(file.rfind('.'));
  std::string copy = dir.file("alone" + ext);
  qtest::write_file(copy, qtest::read_file(file));
  return load(grid.empty() ? copy : grid, grid.empty() ? "" : copy);
}

std::string step_file(const char *pattern, int s) {
  char name[256];
  snprintf(name, sizeof name, pattern, s);
  return data(name);
}

// The number after a line starting with head in a legacy VTK text.
float number_after(const std::string &file, const std::string &head) {
  std::string text = qtest::read_file(file);
  size_t at = text.find("\n" + head);
  EXPECT_NE(at, std::string::npos) << head;
  std::istringstream in(text.substr(text.find('\n', at + 1) + 1));
  double v = 0;
  in >> v;
  return (float)v;
}

void expect_same_values(const Ds_case_rec &k, int step, const Ds_case_rec &ref) {
  ASSERT_EQ(k.parts.size(), ref.parts.size());
  for (const Ds_var_rec &rv : ref.vars) {
    int id = ds_find_var(k, rv.name);
    ASSERT_GE(id, 0) << rv.name;
    if (rv.kind == DS_CONSTANT) {
      EXPECT_EQ(k.vars[id].constants[step], rv.constants[0]) << rv.name;
      continue;
    }
    int rid = ds_find_var(ref, rv.name);
    for (size_t i = 0; i < ref.parts.size(); i++) {
      const Ds_field_rec *f = ds_field_if(k.parts[i], id, step), *g = ds_field_if(ref.parts[i], rid, 0);
      ASSERT_TRUE(f && g) << rv.name << " part " << i + 1;
      EXPECT_TRUE(f->data == g->data) << rv.name << " part " << i + 1 << " step " << step;
    }
  }
}

bool holds_values(const Ds_case_rec &k, int step) {
  for (const Ds_part_rec &p : k.parts)
    for (size_t v = 0; v < k.vars.size(); v++)
      if (ds_field_if(p, (int)v, step)) return true;
  return false;
}

TEST(ServerSeries, TimesAndConstantsComeAtLoadValuesWhenAskedAtMostThreeHeld) {
  const char *pattern = "vtk/series/mixed_%04d.vtk";
  Ds_case_rec k = load(data("vtk/series/mixed_*.vtk"));
  qtest::TempDir dir("series");
  ASSERT_EQ(k.times.size(), 5u);
  EXPECT_EQ(k.geometry_changes, 0);
  EXPECT_TRUE(bool(k.read_step));
  EXPECT_EQ(k.held_steps, std::vector<int>{0});
  int load_factor = ds_find_var(k, "load_factor");
  for (int s = 0; s < 5; s++) {
    EXPECT_EQ(k.times[s], number_after(step_file(pattern, s), "TIME")) << s;
    EXPECT_EQ(k.vars[load_factor].constants[s], number_after(step_file(pattern, s), "load_factor")) << s;
    EXPECT_EQ(holds_values(k, s), s == 0) << "step " << s << " before any is asked for";
  }
  // Forward, back, and again: the least recently used step goes first.
  struct Ask {
    int step;
    std::vector<int> held;
  } walk[] = {{1, {0, 1}},    {2, {0, 1, 2}}, {3, {1, 2, 3}}, {4, {2, 3, 4}}, {3, {2, 4, 3}},
              {2, {4, 3, 2}}, {1, {3, 2, 1}}, {0, {2, 1, 0}}, {4, {1, 0, 4}}, {1, {0, 4, 1}}};
  for (const Ask &a : walk) {
    SCOPED_TRACE(a.step);
    std::string err;
    ASSERT_EQ(ds_step_load(&k, a.step, &err), 0) << err;
    EXPECT_EQ(k.held_steps, a.held);
    for (int s = 0; s < 5; s++)
      EXPECT_EQ(holds_values(k, s), std::count(a.held.begin(), a.held.end(), s) == 1) << "step " << s;
    expect_same_values(k, a.step, alone(dir, step_file(pattern, a.step)));
  }
  // A case of one file holds everything from the start.
  Ds_case_rec single = load(data("vtk/mixed.vtk"));
  EXPECT_FALSE(bool(single.read_step));
  std::string err;
  EXPECT_EQ(ds_step_load(&single, 0, &err), 0);
  EXPECT_EQ(ds_step_load(&single, 1, &err), -1);
  EXPECT_EQ(err, "step 1 is no step of the case");
}

// Values a request made at a step (a variable the files do not give)
// cannot be read again: dropping the step keeps them.
TEST(ServerSeries, DroppingAStepKeepsValuesMadeAtItByOthers) {
  Ds_case_rec k = load(data("vtk/series/mixed_*.vtk"));
  std::string err;
  ASSERT_EQ(ds_step_load(&k, 1, &err), 0) << err;
  int made = ds_add_var(&k, "made", DS_SCALAR, DS_AT_NODES);
  ds_field(&k.parts[0], made, 1)->data.assign(ds_node_count(k.parts[0]), 7.0f);
  for (int s : {2, 3, 4}) ASSERT_EQ(ds_step_load(&k, s, &err), 0) << err;
  EXPECT_EQ(k.held_steps, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(ds_field_if(k.parts[0], ds_find_var(k, "temperature"), 1), nullptr);
  ASSERT_NE(ds_field_if(k.parts[0], made, 1), nullptr);
  EXPECT_EQ(ds_field_if(k.parts[0], made, 1)->data[0], 7.0f);
}

void expect_same_geometry(const Ds_case_rec &k, const Ds_case_rec &ref) {
  ASSERT_EQ(k.parts.size(), ref.parts.size());
  for (size_t i = 0; i < ref.parts.size(); i++) {
    const Ds_part_rec &p = k.parts[i], &q = ref.parts[i];
    SCOPED_TRACE(q.name);
    EXPECT_EQ(p.number, q.number);
    EXPECT_EQ(p.name, q.name);
    EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << "coordinates differ";
    EXPECT_EQ(p.elem_type, q.elem_type);
    EXPECT_TRUE(p.elem_off == q.elem_off && p.elem_conn == q.elem_conn) << "elements differ";
  }
}

TEST(ServerSeries, ChangingGeometryFollowsTheStepPartsComeAndGo) {
  const char *pattern = "vtk/moving/moving_%04d.vtk";
  Ds_case_rec k = load(data("vtk/moving/moving_*.vtk"));
  qtest::TempDir dir("moving");
  EXPECT_EQ(k.geometry_changes, 1);
  ASSERT_EQ(k.times.size(), 4u);
  for (int s = 0; s < 4; s++) EXPECT_EQ(k.times[s], number_after(step_file(pattern, s), "TIME")) << s;
  expect_same_geometry(k, alone(dir, step_file(pattern, 0)));
  unsigned generation = k.parts[0].generation;
  for (int s : {1, 2, 3, 0, 2, 1, 3, 0}) {
    SCOPED_TRACE(s);
    Ds_case_rec ref = alone(dir, step_file(pattern, s));
    std::string err;
    ASSERT_EQ(ds_step_geometry(&k, s, &err), 0) << err;
    EXPECT_LE(k.held_steps.size(), 3u);
    EXPECT_EQ(k.geometry_step, s);
    expect_same_geometry(k, ref);
    expect_same_values(k, s, ref);
    // Every step moves the plate: it is a changed part, its border that of
    // the step's own plate.
    EXPECT_NE(k.parts[0].generation, generation);
    generation = k.parts[0].generation;
    EXPECT_TRUE(ds_rep(&k.parts[0], DS_REP_BORDER, 0)->conn == ds_rep(&ref.parts[0], DS_REP_BORDER, 0)->conn);
  }
}

// A part whose geometry is the same at the next step keeps its
// representations; one that moved has them made again.
TEST(ServerSeries, OnlyChangedPartsAreChanged) {
  qtest::TempDir dir("twoparts");
  for (int s = 0; s < 2; s++)
    qtest::write_file(dir.file("two_" + std::to_string(s) + ".vtk"),
                      "# vtk DataFile Version 3.0\ntwo\nASCII\nDATASET UNSTRUCTURED_GRID\n"
                      "POINTS 6 float\n0 0 0 1 0 0 0 1 0 5 0 " + std::to_string(s) + " 6 0 0 5 1 0\n"
                      "CELLS 2 8\n3 0 1 2\n3 3 4 5\nCELL_TYPES 2\n5 5\n"
                      "CELL_DATA 2\nSCALARS part int\nLOOKUP_TABLE default\n1 2\n");
  Ds_case_rec k = load(dir.file("two_0.vtk"));
  ASSERT_EQ(k.geometry_changes, 1);
  const Ds_rep_rec *still = ds_rep(&k.parts[0], DS_REP_BORDER, 0);
  unsigned still_generation = k.parts[0].generation, moved_generation = k.parts[1].generation;
  std::string err;
  ASSERT_EQ(ds_step_geometry(&k, 1, &err), 0) << err;
  EXPECT_EQ(k.parts[0].generation, still_generation);
  EXPECT_EQ(ds_rep(&k.parts[0], DS_REP_BORDER, 0), still) << "the unmoved part's border was made again";
  EXPECT_NE(k.parts[1].generation, moved_generation);
  EXPECT_EQ(k.parts[1].z[0], 1);
}

TEST(ServerSeries, Plot3dSolutionSeriesBesideOneGrid) {
  const std::string grid = data("plot3d/series/flow.xyz");
  const char *pattern = "plot3d/series/flow_%04d.q";
  // Any file of the series names it, as does a pattern.
  for (const std::string &q : {step_file(pattern, 1), data("plot3d/series/flow_*.q")}) {
    SCOPED_TRACE(q);
    Ds_case_rec k = load(grid, q);
    qtest::TempDir dir("qseries");
    ASSERT_EQ(k.times.size(), 3u);
    EXPECT_EQ(k.geometry_changes, 0);
    EXPECT_EQ(k.held_steps, std::vector<int>{0});
    for (int s = 0; s < 3; s++) {
      Ds_case_rec ref = alone(dir, step_file(pattern, s), grid);
      EXPECT_EQ(k.times[s], ref.times[0]) << s;
      for (const char *c : {"FreeMach", "Alpha", "Reynolds", "Time"})
        EXPECT_EQ(k.vars[ds_find_var(k, c)].constants[s], ref.vars[ds_find_var(ref, c)].constants[0]) << c;
    }
    for (int s : {2, 1, 0, 2}) {
      std::string err;
      ASSERT_EQ(ds_step_load(&k, s, &err), 0) << err;
      expect_same_values(k, s, alone(dir, step_file(pattern, s), grid));
    }
    EXPECT_EQ(k.vars[ds_find_var(k, "Density")].description, "Q file density");
  }
}

// Fortran records, big-endian, of 4-byte words.
void fortran_record(std::string *out, const std::vector<uint32_t> &words) {
  auto word = [out](uint32_t w) {
    for (int b = 3; b >= 0; b--) out->push_back((char)(w >> (8 * b) & 0xff));
  };
  word((uint32_t)(4 * words.size()));
  for (uint32_t w : words) word(w);
  word((uint32_t)(4 * words.size()));
}

uint32_t bits(float f) {
  uint32_t w;
  memcpy(&w, &f, 4);
  return w;
}

// Value c (0 density, 1..3 momentum, 4 energy) of node i at step s.
float step_value(int s, int c, size_t i) { return (float)(100 * s + 10 * c + (int)(i % 7)); }

// Steps whose arrays take huge pages (several megabytes each) read with
// room for one step only: each read takes over the arrays of the step it
// dropped, and every step holds its own file's values, the last one read
// as much as the first.
TEST(ServerSeries, StepsReadIntoTheArraysOfDroppedStepsHoldTheirFilesValues) {
  qtest::TempDir dir("bigseries");
  const int n = 82;  // 551,368 nodes: 2.2 MB a scalar
  const size_t nodes = (size_t)n * n * n;
  std::string grid;
  fortran_record(&grid, {1});
  fortran_record(&grid, {(uint32_t)n, (uint32_t)n, (uint32_t)n});
  std::vector<uint32_t> xyz(3 * nodes);
  for (size_t i = 0; i < nodes; i++)
    for (int a = 0; a < 3; a++) xyz[a * nodes + i] = bits((float)(i / (a == 0 ? 1 : a == 1 ? n : n * n) % n));
  fortran_record(&grid, xyz);
  qtest::write_file(dir.file("flow.xyz"), grid);
  const int STEPS = 4;
  for (int s = 0; s < STEPS; s++) {
    std::string q;
    fortran_record(&q, {1});
    fortran_record(&q, {(uint32_t)n, (uint32_t)n, (uint32_t)n});
    fortran_record(&q, {bits(0.5f), bits(0), bits(1e6f), bits((float)s)});
    std::vector<uint32_t> values(5 * nodes);
    for (int c = 0; c < 5; c++)
      for (size_t i = 0; i < nodes; i++) values[c * nodes + i] = bits(step_value(s, c, i));
    fortran_record(&q, values);
    char name[32];
    snprintf(name, sizeof name, "flow_%04d.q", s);
    qtest::write_file(dir.file(name), q);
  }
  Ds_case_rec k = load(dir.file("flow.xyz"), dir.file("flow_0000.q"));
  ASSERT_EQ(k.times.size(), (size_t)STEPS);
  k.step_cache = 1;
  const int density = ds_find_var(k, "Density"), momentum = ds_find_var(k, "Momentum"),
            energy = ds_find_var(k, "Energy");
  ASSERT_GE(std::min({density, momentum, energy}), 0);
  for (int s : {1, 2, 3, 0, 2, 3}) {
    std::string err;
    ASSERT_EQ(ds_step_load(&k, s, &err), 0) << err;
    EXPECT_EQ(k.held_steps, std::vector<int>{s});
    const Ds_field_rec *f[3] = {ds_field_if(k.parts[0], density, s), ds_field_if(k.parts[0], momentum, s),
                                ds_field_if(k.parts[0], energy, s)};
    ASSERT_TRUE(f[0] && f[1] && f[2]) << s;
    ASSERT_EQ(f[1]->data.size(), 3 * nodes);
    long wrong = 0;
    for (size_t i = 0; i < nodes; i++) {
      wrong += f[0]->data[i] != step_value(s, 0, i) || f[2]->data[i] != step_value(s, 4, i);
      for (int c = 0; c < 3; c++) wrong += f[1]->data[c * nodes + i] != step_value(s, 1 + c, i);
    }
    EXPECT_EQ(wrong, 0) << "step " << s;
  }
}

// An ASCII grid and solutions numbered 1, 2 and 5: the headers' times, and
// each step's values as its file gives them.
TEST(ServerSeries, AsciiSolutionSeries) {
  qtest::TempDir dir("qascii");
  qtest::write_file(dir.file("g.xyz"), "2 2 1\n0 1 0 1\n0 0 1 1\n0 0 0 0\n");
  const int numbers[] = {1, 2, 5};
  for (int n : numbers) {
    std::ostringstream q;
    q << "2 2 1\n0.5 0 100 " << 0.25 * n << "\n";
    for (int v = 0; v < 20; v++) q << 10 * n + v << (v % 4 == 3 ? "\n" : " ");
    qtest::write_file(dir.file("s_" + std::to_string(n) + ".q"), q.str());
  }
  Ds_case_rec k = load(dir.file("g.xyz"), dir.file("s_2.q"));
  EXPECT_EQ(k.times, (std::vector<float>{0.25f, 0.5f, 1.25f}));
  std::string err;
  ASSERT_EQ(ds_step_load(&k, 2, &err), 0) << err;
  const Ds_values &energy = ds_field_if(k.parts[0], ds_find_var(k, "Energy"), 2)->data;
  EXPECT_TRUE(energy == (Ds_floats{66, 67, 68, 69}));  // the last four values of s_5.q
}

// Copies the mixed series into dir: mixed_0000.vtk ... mixed_0004.vtk.
void copy_mixed(const qtest::TempDir &dir) {
  for (int s = 0; s < 5; s++) {
    std::string name = "mixed_000" + std::to_string(s) + ".vtk";
    qtest::write_file(dir.file(name), qtest::read_file(data("vtk/series/" + name)));
  }
}

// A step whose file has gone, is broken or no longer fits when the step is
// asked for: refused with the file and what is wrong, the case as it was
// and still serving the steps it holds and the others.
TEST(ServerSeries, AStepFileSpoiledAfterLoadIsRefusedWhenAsked) {
  struct Case {
    const char *what;
    std::function<void(const std::string &path)> spoil;
    const char *says;
  } cases[] = {
      {"gone", [](const std::string &p) { unlink(p.c_str()); }, "cannot open"},
      {"broken", [](const std::string &p) { qtest::write_file(p, "# vtk DataFile Version 3.0\nx\nASCII\nDATASET"); },
       "the file ends where a dataset type was expected"},
      {"another geometry",
       [](const std::string &p) { qtest::write_file(p, qtest::read_file(data("vtk/moving/moving_0001.vtk"))); },
       "it has 1 parts; the first step has 3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    qtest::TempDir dir("spoiled");
    copy_mixed(dir);
    Ds_case_rec k = load(dir.file("mixed_0000.vtk"));
    std::string err;
    ASSERT_EQ(ds_step_load(&k, 1, &err), 0) << err;
    std::string spoiled = dir.file("mixed_0003.vtk");
    c.spoil(spoiled);
    EXPECT_EQ(ds_step_load(&k, 3, &err), -1);
    EXPECT_EQ(err.find(spoiled + ": "), 0u) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(k.held_steps, (std::vector<int>{0, 1}));
    EXPECT_FALSE(holds_values(k, 3));
    ASSERT_EQ(ds_step_load(&k, 0, &err), 0) << err;
    ASSERT_EQ(ds_step_load(&k, 4, &err), 0) << err;
    EXPECT_EQ(k.held_steps, (std::vector<int>{1, 0, 4}));
  }
}

// Faults of a series found at load: the case is refused naming the file.
TEST(ServerSeries, FaultsOfASeriesAtLoad) {
  struct Case {
    const char *what;
    std::function<void(const qtest::TempDir &)> make;
    const char *name, *result, *blamed, *says;
  } cases[] = {
      {"a later file that is no VTK file",
       [](const qtest::TempDir &d) { copy_mixed(d), qtest::write_file(d.file("mixed_0002.vtk"), "nothing\n"); },
       "mixed_0000.vtk", "", "mixed_0002.vtk", "not a legacy VTK file"},
      {"two files of one step",
       [](const qtest::TempDir &d) {
         copy_mixed(d), qtest::write_file(d.file("mixed_02.vtk"), qtest::read_file(d.file("mixed_0002.vtk")));
       },
       "mixed_0000.vtk", "", "mixed_0000.vtk", "both hold step 2"},
      {"a solution of another grid",
       [](const qtest::TempDir &d) {
         qtest::write_file(d.file("flow.xyz"), qtest::read_file(data("plot3d/series/flow.xyz")));
         qtest::write_file(d.file("flow_0000.q"), qtest::read_file(data("plot3d/series/flow_0000.q")));
         qtest::write_file(d.file("flow_0001.q"), qtest::read_file(data("plot3d/zones3_fle.q")));
       },
       "flow.xyz", "flow_0000.q", "flow_0001.q", "the record of the zone dimensions"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    qtest::TempDir dir("seriesfaults");
    c.make(dir);
    Ds_case_rec k;
    k.source = "before";
    std::string err;
    EXPECT_EQ(read_dataset(&k, dir.file(c.name), *c.result ? dir.file(c.result) : "", &err), -1);
    EXPECT_EQ(err.find(dir.file(c.blamed) + ": "), 0u) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(k.source, "before");
  }
}

// Times that do not rise give way to the steps' numbers, said on stderr.
TEST(ServerSeries, TimesThatDoNotRiseGiveWayToStepNumbers) {
  qtest::TempDir dir("falling");
  for (int n : {3, 7, 8}) {
    std::string text = qtest::read_file(data("vtk/moving/moving_0000.vtk"));
    size_t at = text.find("TIME 1 1 float\n") + 15;
    text.replace(at, text.find('\n', at) - at, n == 8 ? "0.5" : "1");
    qtest::write_file(dir.file("f_" + std::to_string(n) + ".vtk"), text);
  }
  testing::internal::CaptureStderr();
  Ds_case_rec k = load(dir.file("f_*.vtk"));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(k.times, (std::vector<float>{3, 7, 8}));
  EXPECT_NE(said.find(dir.file("f_*.vtk") + ": the time of step 1 (1) does not follow that of step 0 (1)"),
            std::string::npos)
      << said;
}

}  // namespace
