// The trace integrator on parts built in code, against fields whose traces
// are known: a rigid rotation (circles), a uniform field (straight lines
// ending where they leave the box), both directions from one seed, the
// ways a trace ends, carried values, and the same results on any number
// of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "compute/trace_integrate.h"
#include "model_fixtures.h"
#include "trace_fixtures.h"

namespace {

using Formula = std::function<std::array<double, 3>(double, double, double)>;

// A part with a nodal vector field and a nodal scalar (x), ready to trace.
struct Traced {
  Ds_part_rec p;
  std::vector<float> v, s;
  std::unique_ptr<Loc_locator> loc;
  std::vector<Trace_part_rec> parts;

  // The trace part keeps pointers into this object's own p, v and s, so a Traced has to stay where
  // it was built and its arrays must not be resized while it is in use.
  Traced(Ds_part_rec part, const Formula &f) : p(std::move(part)) {
    v = qtest::node_field(p, f);
    s.assign(p.x.begin(), p.x.end());
    loc.reset(new Loc_locator(p));
    Trace_part_rec tp;
    tp.part = &p;
    tp.loc = loc.get();
    const size_t n = p.x.size();
    tp.velocity.comps = 3;
    // node_field stores one component after another, so component c starts c * n floats in.
    for (int c = 0; c < 3; c++) tp.velocity.c[c] = v.data() + c * n;
    Trace_field_rec x;
    x.comps = 1;
    x.c[0] = s.data();
    // The carried scalar is the node's x coordinate, so a value carried along a trace can be
    // checked against the trace's own position.
    tp.carried.push_back(x);
    parts.push_back(tp);
  }
};

// A box [0, 1] x [0, 1] x [0, 1] as a block of 11 nodes a side, or its tetrahedra.
Ds_part_rec unit_box(bool tets) {
  Ds_part_rec b = qtest::block_part(11, 11, 11, 0.1f);
  if (tets) return qtest::tet_mesh(b);
  return b;
}

// [-1, 1] x [-1, 1] x [0, 0.2].
Ds_part_rec square_slab(bool tets) {
  // Both meshes span 2 in x and y: 10 cells of 0.2 or 20 cells of 0.1. The three z layers of the
  // coarser one reach 0.4, which the next line halves to 0.2.
  Ds_part_rec b = qtest::block_part(tets ? 11 : 21, tets ? 11 : 21, 3, tets ? 0.2f : 0.1f);
  for (float &z : b.z.edit()) z *= tets ? 0.5f : 1.0f;
  qtest::shift(&b, -1, -1, 0);
  if (tets) return qtest::tet_mesh(b);
  return b;
}

// Seeds are packed as x, y, z, so six floats make two seeds. No start times are passed; the
// pathline test needs them and calls trace_seeds itself.
std::vector<Trace_result_rec> run(const Traced &t, const Trace_settings_rec &s,
                                  std::vector<float> seeds, int threads = 0) {
  std::vector<Trace_result_rec> out;
  trace_seeds(t.parts, s, seeds.data(), nullptr, (int)seeds.size() / 3, threads, &out);
  return out;
}

// The angular speed is 1 at every radius, so a full turn takes a time of 2 pi and a trace keeps
// the radius and z of its seed.
const Formula Rotation = [](double x, double y, double) { return std::array<double, 3>{-y, x, 0}; };
const Formula Uniform = [](double, double, double) { return std::array<double, 3>{1, 0.5, 0.25}; };

}  // namespace

TEST(TraceIntegrate, RigidRotationComesBackToItsStartOnItsRadius) {
  for (bool tets : {false, true}) {
    SCOPED_TRACE(tets ? "tetrahedra" : "block");
    Traced t(square_slab(tets), Rotation);
    Trace_settings_rec s;
    // One full turn, so the last point should fall on the seed again, at radius 0.5 and well
    // inside the slab.
    s.total_time = (float)(2 * M_PI);
    s.carried_width = {1};
    auto r = run(t, s, {0.5f, 0.0f, 0.1f});
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].halves.size(), 1u);
    const Trace_half_rec &h = r[0].halves[0];
    EXPECT_EQ(h.end, TRACE_END_TIME);
    const Trace_piece_rec &p = h.piece;
    ASSERT_GT(p.points(), 20);
    const int last = p.points() - 1;
    EXPECT_NEAR(p.times[last], 2 * M_PI, 1e-5);
    EXPECT_NEAR(p.xyz[3 * last], 0.5, 1e-3);
    EXPECT_NEAR(p.xyz[3 * last + 1], 0.0, 1e-3);
    for (int i = 0; i < p.points(); i++) {
      const double x = p.xyz[3 * i], y = p.xyz[3 * i + 1];
      EXPECT_NEAR(std::hypot(x, y), 0.5, 1e-3) << i;
      EXPECT_NEAR(p.xyz[3 * i + 2], 0.1, 1e-6) << i;
      if (i > 0) {
        EXPECT_GT(p.times[i], p.times[i - 1]);
      }
      // The ribbon's orientation: a unit vector across the flow.
      const double o[3] = {p.orient[3 * i], p.orient[3 * i + 1], p.orient[3 * i + 2]};
      EXPECT_NEAR(std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]), 1, 1e-5);
      // The flow at (x, y) is (-y, x, 0), so this dot product is zero when the orientation stands
      // at right angles to it.
      EXPECT_NEAR(-y * o[0] + x * o[1], 0, 1e-4) << i;
      EXPECT_NEAR(p.values[i], x, 1e-5) << "carried x at " << i;
    }
  }
}

// Each seed leaves differently. The first reaches x = 1 at time 0.9, the second z = 1 at 0.1 /
// 0.25 = 0.4, and the third reaches x = 1 and y = 1 together at 0.1, on an edge of the box.
TEST(TraceIntegrate, UniformFieldLeavesThePartsAtTheExactExitPoint) {
  const float seeds[][3] = {{0.1f, 0.1f, 0.1f}, {0.55f, 0.2f, 0.9f}, {0.9f, 0.95f, 0.3f}};
  for (bool tets : {false, true}) {
    SCOPED_TRACE(tets ? "tetrahedra" : "block");
    Traced t(unit_box(tets), Uniform);
    Trace_settings_rec s;
    // Far longer than any crossing of the box, so the border ends the trace and not the time.
    s.total_time = 100;
    std::vector<float> all;
    for (const auto &sd : seeds) all.insert(all.end(), sd, sd + 3);
    auto r = run(t, s, all);
    for (size_t k = 0; k < 3; k++) {
      const double v[3] = {1, 0.5, 0.25};
      double exit = 1e30;
      // The earliest crossing of the three upper faces is the exit; the lower faces don't matter
      // because all components of the velocity are positive.
      for (int c = 0; c < 3; c++) exit = std::min(exit, (1 - seeds[k][c]) / v[c]);
      const Trace_half_rec &h = r[k].halves[0];
      EXPECT_EQ(h.end, TRACE_END_LEFT) << k;
      const Trace_piece_rec &p = h.piece;
      ASSERT_GE(p.points(), 2) << k;
      const int last = p.points() - 1;
      EXPECT_NEAR(p.times[last], exit, 1e-5) << k;
      for (int i = 0; i < p.points(); i++)
        for (int c = 0; c < 3; c++)
          EXPECT_NEAR(p.xyz[3 * i + c], seeds[k][c] + v[c] * p.times[i], 1e-5) << k << " " << i;
    }
  }
}

TEST(TraceIntegrate, BothDirectionsGiveAForwardThenABackwardPieceFromTheSeed) {
  Traced t(unit_box(false), Uniform);
  Trace_settings_rec s;
  s.total_time = 100;
  s.direction = 2;
  auto r = run(t, s, {0.5f, 0.5f, 0.5f});
  ASSERT_EQ(r[0].halves.size(), 2u);
  const Trace_piece_rec &fwd = r[0].halves[0].piece, &back = r[0].halves[1].piece;
  ASSERT_GE(fwd.points(), 2);
  ASSERT_GE(back.points(), 2);
  EXPECT_EQ(fwd.times[0], 0.0f);
  EXPECT_EQ(back.times[0], 0.0f);
  for (int i = 1; i < fwd.points(); i++) EXPECT_GT(fwd.times[i], fwd.times[i - 1]);
  // Times count from the seed and run negative on the backward piece, so they fall from point to
  // point.
  for (int i = 1; i < back.points(); i++) EXPECT_LT(back.times[i], back.times[i - 1]);
  // Backward, the trace meets the border where it entered: x = 0 at t = -0.5.
  const int last = back.points() - 1;
  EXPECT_NEAR(back.times[last], -0.5, 1e-5);
  EXPECT_NEAR(back.xyz[3 * last], 0.0, 1e-5);
  EXPECT_NEAR(back.xyz[3 * last + 1], 0.25, 1e-5);
  EXPECT_EQ(r[0].halves[0].end, TRACE_END_LEFT);
  EXPECT_EQ(r[0].halves[1].end, TRACE_END_LEFT);

  // Direction 1 gives the backward piece alone, which then stands first in halves.
  s.direction = 1;
  r = run(t, s, {0.5f, 0.5f, 0.5f});
  ASSERT_EQ(r[0].halves.size(), 1u);
  EXPECT_LT(r[0].halves[0].piece.times.back(), 0.0f);
}

// Each case sets off one way of ending. The seed and the total time are chosen so that no other
// limit is met first: from x = 0.9 the border is 0.1 away in time, well before 10, while a total
// of 0.3 from x = 0.1 stops at x = 0.4, still inside.
TEST(TraceIntegrate, WaysATraceEnds) {
  struct Case {
    const char *name;
    Formula field;
    std::vector<float> seed;
    float total;
    int max_points;
    int end;
    // Whether a drawable line of at least two points is expected; a trace that ends at its seed
    // gives none.
    bool piece;
  } cases[] = {
      {"zero velocity", [](double, double, double) { return std::array<double, 3>{0, 0, 0}; },
       {0.5f, 0.5f, 0.5f}, 10, 100000, TRACE_END_ZERO, false},
      {"velocity not a number",
       [](double, double, double) { return std::array<double, 3>{NAN, 1, 0}; },
       {0.5f, 0.5f, 0.5f}, 10, 100000, TRACE_END_STOPPED, false},
      {"seed outside", Uniform, {1.5f, 0.5f, 0.5f}, 10, 100000, TRACE_END_OUTSIDE, false},
      {"left the parts", Uniform, {0.9f, 0.5f, 0.5f}, 10, 100000, TRACE_END_LEFT, true},
      {"no time", Uniform, {0.5f, 0.5f, 0.5f}, 0, 100000, TRACE_END_TIME, false},
      {"time used up inside", Uniform, {0.1f, 0.1f, 0.1f}, 0.3f, 100000, TRACE_END_TIME, true},
      {"too many points", Uniform, {0.1f, 0.1f, 0.1f}, 1000, 10, TRACE_END_STOPPED, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Traced t(unit_box(false), c.field);
    Trace_settings_rec s;
    s.total_time = c.total;
    s.max_points = c.max_points;
    auto r = run(t, s, c.seed);
    EXPECT_EQ(r[0].halves[0].end, c.end);
    EXPECT_EQ(r[0].halves[0].piece.points() >= 2, c.piece);
    // Only the case with a limit of 10 gets here: its trace must fill the limit exactly, and its
    // points are kept although it was stopped.
    if (c.max_points < 100) {
      EXPECT_EQ(r[0].halves[0].piece.points(), c.max_points);
    }
    if (c.end == TRACE_END_TIME && c.piece) {
      EXPECT_NEAR(r[0].halves[0].piece.times.back(), c.total, 1e-6);
    }
  }
}

// Compares for equality, with no tolerance, because the work done for one seed must not depend on
// which thread does it or on the seeds traced before it.
TEST(TraceIntegrate, ResultsDoNotDependOnTheThreadCount) {
  Traced t(square_slab(true), Rotation);
  Trace_settings_rec s;
  s.total_time = 3;
  s.direction = 2;
  s.carried_width = {1};
  std::vector<float> seeds;
  for (int k = 0; k < 24; k++) {
    // x runs from -0.9 to 0.825 and y from 0 to 0.2, so no seed lies further than 0.9 from the
    // axis and every circle stays inside the slab.
    seeds.push_back(-0.9f + 0.075f * k);
    seeds.push_back(0.05f * (k % 5));
    seeds.push_back(0.07f);
  }
  auto one = run(t, s, seeds, 1), many = run(t, s, seeds, 4);
  ASSERT_EQ(one.size(), many.size());
  for (size_t k = 0; k < one.size(); k++)
    for (size_t h = 0; h < 2; h++) {
      EXPECT_EQ(one[k].halves[h].end, many[k].halves[h].end);
      EXPECT_EQ(one[k].halves[h].piece.xyz, many[k].halves[h].piece.xyz) << k;
      EXPECT_EQ(one[k].halves[h].piece.values, many[k].halves[h].piece.values) << k;
    }
}

TEST(TraceIntegrate, PathlineFollowsTheFieldBetweenItsSteps) {
  // Step times 0 and 1: the flow turns from (1, 0, 0) to (0, 1, 0), so at
  // time u it is (1 - u, u, 0), and before 0 and after 1 it stays.
  Traced t(unit_box(false), Uniform);
  // The Uniform velocity given here must not show in the results: it would take the second trace
  // to x = 0.7 and y = 0.45, not straight north.
  const size_t n = t.p.x.size();
  std::vector<float> east = qtest::node_field(t.p, [](double, double, double) { return std::array<double, 3>{1, 0, 0}; });
  std::vector<float> north = qtest::node_field(t.p, [](double, double, double) { return std::array<double, 3>{0, 1, 0}; });
  // The order has to match step_times below: east belongs to time 0 and north to time 1. Only
  // pointers to the two arrays are stored, so both must outlive the trace.
  for (const std::vector<float> *f : {&east, &north}) {
    Trace_step_fields_rec sf;
    sf.velocity.comps = 3;
    for (int c = 0; c < 3; c++) sf.velocity.c[c] = f->data() + c * n;
    sf.carried = t.parts[0].carried;
    t.parts[0].unsteady.push_back(sf);
  }
  Trace_settings_rec s;
  s.step_times = {0, 1};
  s.total_time = 0.5f;
  s.carried_width = {1};
  // Both traces start at the same point, so their paths differ only through the start times, 0.5
  // between the steps and 2 after the last one.
  const float seeds[6] = {0.2f, 0.2f, 0.5f, 0.2f, 0.2f, 0.5f}, starts[2] = {0.5f, 2.0f};
  std::vector<Trace_result_rec> r;
  trace_seeds(t.parts, s, seeds, starts, 2, 0, &r);
  // From time 0.5: x = 0.2 + (u - u^2 / 2) and y = 0.2 + u^2 / 2 between 0.5 and 1.
  const Trace_piece_rec &p = r[0].halves[0].piece;
  ASSERT_GE(p.points(), 2);
  for (int i = 0; i < p.points(); i++) {
    // Piece times count from the start of the trace, so the start time is added to get the field's
    // time. At the end u = 1, which puts x at 0.2 + 0.5 - 0.375 = 0.325 and y at 0.2 + 0.5 - 0.125
    // = 0.575.
    const double u = 0.5 + p.times[i];
    EXPECT_NEAR(p.xyz[3 * i], 0.2 + (u - u * u / 2) - (0.5 - 0.125), 1e-6) << i;
    EXPECT_NEAR(p.xyz[3 * i + 1], 0.2 + u * u / 2 - 0.125, 1e-6) << i;
  }
  EXPECT_NEAR(p.times.back(), 0.5, 1e-6);
  // From time 2, after the last step: straight north.
  const Trace_piece_rec &q = r[1].halves[0].piece;
  EXPECT_NEAR(q.xyz[3 * (q.points() - 1)], 0.2, 1e-6);
  // The flow stays (0, 1, 0) after time 1, so 0.5 of time adds 0.5 to y and nothing to x.
  EXPECT_NEAR(q.xyz[3 * (q.points() - 1) + 1], 0.7, 1e-6);
}
