// The stand-in server's calculator functions asked as the client asks them,
// on datasets the tests write with fields known in closed form (linear
// fields, (x, y, z), (-y, x, 0)) and on a PLOT3D solution, whose flow
// quantities the test computes itself from the values the server's own
// reader gives. The results are read back as the client reads any variable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "server_calc_support.h"

namespace {

using qcalc::Field;
using qcalc::frame;
using qcalc::ints;
using qcalc::Made;
using qcalc::values;
using qtest::DataServer;

// All four values are exact in binary. The gradient of f is (A, B, C) everywhere, so a test can
// compare every node with one constant vector; D shifts f without showing in the gradient.
const double A = 1.5, B = -2.0, C = 0.75, D = 3.0;  // f = A x + B y + C z + D

// A field with one function is a scalar and one with three is a vector, a function per component.
// g and h also serve as divisors in the expected formulas below (density, epsilon), so changing
// their constants must not bring them to zero on a mesh. v has divergence 3 and no curl; w has the
// constant curl (0, 0, 2).
std::vector<Field> fixture_fields() {
  return {
      {"f", {[](double x, double y, double z) { return A * x + B * y + C * z + D; }}},
      {"g", {[](double x, double, double) { return 2 + x; }}},
      {"h", {[](double, double, double z) { return 3 + 4 * z; }}},
      {"v", {[](double x, double, double) { return x; }, [](double, double y, double) { return y; },
             [](double, double, double z) { return z; }}},
      {"w", {[](double, double y, double) { return -y; }, [](double x, double, double) { return x; },
             [](double, double, double) { return 0.0; }}},
  };
}

// A server holding a fixture written here; ids of its variables by name.
struct Fixture {
  // Declared before the server: members are destroyed in reverse order, so the server goes first
  // and the directory it reads from afterwards.
  qtest::TempDir dir{"calcfx"};
  // Held by pointer because the server can be started only after the constructor body has written
  // the dataset.
  std::unique_ptr<DataServer> s;
  explicit Fixture(const std::string &text) {
    qcalc::write_file(dir.file("fx.vtk"), text);
    s = std::make_unique<DataServer>(dir.file("fx.vtk"));
  }
  // The index found in the model is the same number the requests send as the variable's id.
  int id(const std::string &name) const { return ds_find_var(s->model, name); }
  // The first part of the model is the one the requests call part 1; expected values are computed
  // from its coordinates.
  const Ds_part_rec &part() const { return s->model.parts[0]; }
  int ch() const { return s->ch; }
};

// The third count is above 1, which makes this a volume. The surface tests call block_vtk
// themselves with 1 there.
std::string block() { return qcalc::block_vtk(5, 4, 4, fixture_fields()); }
std::string tets() { return qcalc::tets_vtk(4, 3, 3, fixture_fields()); }

// The result's values at every node against want(node): comps values each.
void expect_nodes(const std::vector<std::vector<float>> &got, const Ds_part_rec &p,
                  const std::function<std::vector<double>(int)> &want, double tol, const std::string &what) {
  const int n = ds_node_count(p);
  // A failed ASSERT in this helper returns from the helper alone; the calling test is marked
  // failed but runs on with its next statement.
  ASSERT_FALSE(got.empty()) << what << ": no values";
  // The count has to match before the loop below indexes the values by node.
  ASSERT_EQ((int)got[0].size(), n) << what;
  for (int i = 0; i < n; i++) {
    std::vector<double> w = want(i);
    // One list per component: a scalar has one, a vector three, and a complex scalar two (real,
    // imaginary).
    ASSERT_EQ(w.size(), got.size()) << what;
    // The tolerance is absolute for small values and relative for large ones. With tol 1e-5 an
    // expected 0.01 may be off by 1e-5, an expected 200 by 2e-3.
    for (size_t c = 0; c < w.size(); c++)
      EXPECT_NEAR(got[c][i], w[c], tol * std::max(1.0, std::fabs(w[c]))) << what << " node " << i << " comp " << c;
  }
}

TEST(ServerCalcFields, GradientOfALinearFieldOnABlockAndOnTets) {
  for (const std::string &text : {block(), tets()}) {
    Fixture fx(text);
    // The three ints are a scalar's id, a vector's id and a flag. The id not used is -1 and the
    // flag tells which one counts: {f, -1, 0} here, {-1, v, 1} for the vector below.
    Made m = frame(fx.ch(), "compute gradient", {1}, ints(fx.ch(), {fx.id("f"), -1, 0}), "gradf");
    ASSERT_GE(m.id, 0);
    EXPECT_EQ(m.status, 0);
    // The node number is ignored, since a linear field has the gradient (1.5, -2, 0.75) at every
    // node, on the boundary as well as inside.
    expect_nodes(values(fx.ch(), true, 1, m.id), fx.part(), [](int) { return std::vector<double>{A, B, C}; },
                 1e-5, fx.part().structured ? "block" : "tets");
    // Of a vector, its magnitude: |v| = r, whose gradient is the unit radius.
    m = frame(fx.ch(), "compute gradient", {1}, ints(fx.ch(), {-1, fx.id("v"), 1}), "gradv");
    ASSERT_GE(m.id, 0);
    std::vector<std::vector<float>> g = values(fx.ch(), true, 1, m.id);
    const Ds_part_rec &p = fx.part();
    ASSERT_EQ(g.size(), 3u);
    const int far = ds_node_count(p) - 1;  // a corner far from the origin: r is smooth there
    // The length of v at the far corner; the exact gradient there is (x, y, z) / r.
    const double r = std::sqrt(p.x[far] * p.x[far] + p.y[far] * p.y[far] + p.z[far] * p.z[far]);
    // The tolerance is wide because r is not linear in the coordinates, so a gradient taken over
    // cells of finite size comes near the unit radius without matching it.
    EXPECT_NEAR(g[0][far], p.x[far] / r, 0.1);
  }
}

// The 8 floats of "vminm" of a vector: x, y, z and length, least and greatest.
std::vector<float> vector_range(int ch, int id) {
  EXPECT_EQ(ccsstr(ch, "vminm", 5), 0);
  EXPECT_EQ(ccsint(ch, id), 0);
  std::vector<float> r(8);
  // All eight floats are read, also where a caller looks at the first six: one left on the link
  // would be taken for the start of the next answer. Component c has its least value at 2c and its
  // greatest at 2c + 1.
  for (float &f : r) EXPECT_EQ(ccrflt(ch, 1, &f), 0);
  return r;
}

// A gradient's range asked before any of its values were sent is the range
// of the values sent after it; the values of a block and of tets are those
// of a gradient made the other way round (values first), bit for bit.
TEST(ServerCalcFields, GradientRangeAskedBeforeItsValuesIsThatOfTheValues) {
  for (const std::string &text : {block(), tets()}) {
    SCOPED_TRACE(text == block() ? "block" : "tets");
    Fixture fx(text);
    // The same arguments are sent for both gradients below, so that the two differ in nothing but
    // their names and the order of the questions asked about them.
    const auto of_v = ints(fx.ch(), {-1, fx.id("v"), 1});
    Made first = frame(fx.ch(), "compute gradient", {1}, of_v, "range_first");
    ASSERT_GE(first.id, 0);
    // This must come before the values are fetched; the order is what the test is about.
    const std::vector<float> before = vector_range(fx.ch(), first.id);
    const std::vector<std::vector<float>> sent = values(fx.ch(), true, 1, first.id);
    ASSERT_EQ(sent.size(), 3u);
    // Asked again once the values were sent, the range must be the same eight floats, the pair for
    // the length included.
    EXPECT_EQ(vector_range(fx.ch(), first.id), before);
    for (int c = 0; c < 3; c++) {
      // The least and greatest are taken from the floats as received and compared exactly, so a
      // range computed in another precision or over other nodes would show.
      auto mm = std::minmax_element(sent[c].begin(), sent[c].end());
      EXPECT_EQ(before[2 * c], *mm.first) << "component " << c;
      EXPECT_EQ(before[2 * c + 1], *mm.second) << "component " << c;
      // Guards the two checks above: a component that is the same everywhere, say all zero, would
      // let a wrong range pass unnoticed.
      EXPECT_LT(*mm.first, *mm.second) << "a gradient that varies, component " << c;
    }
    // A new variable with the same inputs, whose values are asked for first and whose range comes
    // second.
    Made second = frame(fx.ch(), "compute gradient", {1}, of_v, "values_first");
    ASSERT_GE(second.id, 0);
    EXPECT_EQ(values(fx.ch(), true, 1, second.id), sent);
    EXPECT_EQ(vector_range(fx.ch(), second.id), before);
  }
}

TEST(ServerCalcFields, DivergenceCurlAndVorticityOfKnownFields) {
  Fixture fx(block());
  // The length of want also says how the result is read: three numbers mean a vector, one a
  // scalar. For w = (-y, x, 0) the z component of the curl is dx/dx - d(-y)/dy = 1 + 1 = 2.
  struct Case {
    const char *keyword, *input;
    std::vector<double> want;
  } cases[] = {
      {"compute divergence", "v", {3.0}},
      {"compute curl", "w", {0.0, 0.0, 2.0}},
      {"compute vorticity", "w", {0.0, 0.0, 2.0}},
      {"compute curl", "v", {0.0, 0.0, 0.0}},
  };
  // Numbers the results r0, r1 and so on, because a name already in use is refused.
  int k = 0;
  for (const Case &c : cases) {
    Made m = frame(fx.ch(), c.keyword, {1}, ints(fx.ch(), {fx.id(c.input)}), "r" + std::to_string(k++));
    ASSERT_GE(m.id, 0) << c.keyword;
    expect_nodes(values(fx.ch(), c.want.size() == 3, 1, m.id), fx.part(),
                 [&](int) { return c.want; }, 1e-5, c.keyword);
  }
}

TEST(ServerCalcFields, PointwiseFunctionsAgainstTheirFormulas) {
  Fixture fx(block());
  const int ch = fx.ch();
  const Ds_part_rec &p = fx.part();
  const int f = fx.id("f"), g = fx.id("g"), v = fx.id("v"), w = fx.id("w");
  auto X = [&](int i) { return std::vector<double>{p.x[i], p.y[i], p.z[i]}; };
  auto fv = [&](int i) { return A * p.x[i] + B * p.y[i] + C * p.z[i] + D; };
  auto gv = [&](int i) { return 2 + p.x[i]; };
  auto len = [](std::vector<double> a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); };
  auto W = [&](int i) { return std::vector<double>{-p.y[i], p.x[i], 0.0}; };
  auto hv = [&](int i) { return 3 + 4 * p.z[i]; };
  // Pressure from total energy: (1.4 - 1) times what is left of h after the kinetic energy. At x =
  // 1, y = z = 0 that is 0.4 * (3 - 0.5 * 3 * 1) = 0.6.
  auto pres = [&](int i) { return 0.4 * (hv(i) - 0.5 * gv(i) * len(X(i)) * len(X(i))); };
  const int h = fx.id("h");
  // Where an input may be a variable or a constant, an id is sent with a float after it, and the
  // float counts when the id is -1. So "compute kinenergy" with -1 and 2.0 expects 0.5 * 2 * |v|^2
  // = |v|^2, and "compute tpressure" with density 1.2 adds 0.6 |v|^2. In "compute merge" the -1 in
  // third place makes the last component the constant 2.0.
  struct Case {
    const char *keyword;
    // Sends the function's own arguments on the link when frame calls it; it returns nothing and
    // has to send them in exactly the order the request expects.
    std::function<void()> values;
    bool vector;
    std::function<std::vector<double>(int)> want;
  } cases[] = {
      {"compute speed", ints(ch, {v}), false, [&](int i) { return std::vector<double>{len(X(i))}; }},
      {"compute norm vector", ints(ch, {w}), true,
       [&](int i) {
         // w is zero wherever x = y = 0. The expected result there is the zero vector, not a
         // division by zero.
         double m = len(W(i));
         std::vector<double> u = W(i);
         for (double &x : u) x = m > 0 ? x / m : 0;
         return u;
       }},
      {"compute rcyl", ints(ch, {v}), true,
       [&](int i) { return std::vector<double>{std::hypot(p.x[i], p.y[i]), 0.0, p.z[i]}; }},
      {"compute merge", [&] { ints(ch, {f, g, -1})(), ccsflt(ch, 2.0f); }, true,
       [&](int i) { return std::vector<double>{fv(i), gv(i), 2.0}; }},
      {"compute offset var", [&] { ccsint(ch, v), ccsflt(ch, 1.5f); }, true,
       [&](int i) { return std::vector<double>{p.x[i] + 1.5, p.y[i] + 1.5, p.z[i] + 1.5}; }},
      {"compute offset var", [&] { ccsint(ch, f), ccsflt(ch, -1.0f); }, false,
       [&](int i) { return std::vector<double>{fv(i) - 1}; }},
      {"compute kinenergy", [&] { ccsint(ch, -1), ccsflt(ch, 2.0f), ccsint(ch, v); }, false,
       [&](int i) { return std::vector<double>{len(X(i)) * len(X(i))}; }},
      {"compute velocity", [&] { ccsint(ch, v), ccsint(ch, g), ccsflt(ch, 0.0f); }, true,
       [&](int i) { return std::vector<double>{p.x[i] / gv(i), p.y[i] / gv(i), p.z[i] / gv(i)}; }},
      {"compute tpressure", [&] { ccsint(ch, f), ccsflt(ch, 0), ccsint(ch, -1), ccsflt(ch, 1.2f), ccsint(ch, v); },
       false, [&](int i) { return std::vector<double>{fv(i) + 0.6 * len(X(i)) * len(X(i))}; }},
      {"compute fluidshear", [&] { ccsint(ch, -1), ccsflt(ch, 0.5f), ccsint(ch, w); }, false,
       [&](int i) { return std::vector<double>{0.5 * len(W(i))}; }},
      // Density g, total energy h, velocity v, ratio 1.4 (gas constant 2).
      {"compute pressure", [&] { ints(ch, {g, h, -1, v})(), ccsflt(ch, 1.4f), ccsflt(ch, 0); }, false,
       [&](int i) { return std::vector<double>{pres(i)}; }},
      {"compute temp", [&] { ints(ch, {g, h, -1, v})(), ccsflt(ch, 1.4f), ccsflt(ch, 2.0f), ccsflt(ch, 0); },
       false, [&](int i) { return std::vector<double>{pres(i) / (gv(i) * 2)}; }},
      // v = (x, y, z) has the unit strain rate: |S| = sqrt(2 S:S) = sqrt(6);
      // k g, epsilon h, density 1, laminar viscosity 0.1.
      {"compute max_fluid_shear", [&] { ints(ch, {v, -1, g, h})(), ccsflt(ch, 0.1f), ccsflt(ch, 1.0f); }, false,
       [&](int i) { return std::vector<double>{(0.1 + 0.09 * gv(i) * gv(i) / hv(i)) * std::sqrt(6.0)}; }},
  };
  int k = 0;
  for (const Case &c : cases) {
    Made m = frame(ch, c.keyword, {1}, c.values, "p" + std::to_string(k++));
    ASSERT_GE(m.id, 0) << c.keyword;
    expect_nodes(values(ch, c.vector, 1, m.id), p, c.want, 1e-5, c.keyword);
  }
}

TEST(ServerCalcFields, ComplexFunctions) {
  Fixture fx(block());
  const int ch = fx.ch();
  const Ds_part_rec &p = fx.part();
  auto re = [&](int i) { return A * p.x[i] + B * p.y[i] + C * p.z[i] + D; };
  auto im = [&](int i) { return 2 + p.x[i]; };
  // f becomes the real part and g the imaginary part, as the values read back below confirm.
  Made z = frame(ch, "compute complex", {1}, [&] { ccsint(ch, fx.id("f")), ccsint(ch, fx.id("g")), ccsflt(ch, 0x1p-126f); },
                 "z");
  ASSERT_GE(z.id, 0);
  // Kept in a variable of its own because row points into it.
  std::vector<qcalc::Row> rows = qcalc::get_results(ch);
  const qcalc::Row *row = qcalc::row_named(rows, "z");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->block, 4) << "a complex scalar";
  EXPECT_EQ(row->computed, 1);
  // The last argument asks for complex values, which arrive as two lists, the real parts and then
  // the imaginary parts.
  expect_nodes(values(ch, false, 1, z.id, true), p, [&](int i) { return std::vector<double>{re(i), im(i)}; },
               1e-5, "complex");
  // more is empty for functions that take nothing beyond the complex variable's id. The argument
  // is expected in degrees. The transient response at angle a is re cos a - im sin a, so 90
  // degrees leaves -im and 60 degrees gives 0.5 re - 0.866 im.
  struct Case {
    const char *keyword;
    bool complex;
    std::function<void()> more;
    std::function<std::vector<double>(int)> want;
  } cases[] = {
      {"compute modulus", false, nullptr, [&](int i) { return std::vector<double>{std::hypot(re(i), im(i))}; }},
      {"compute argument", false, nullptr,
       [&](int i) { return std::vector<double>{std::atan2(im(i), re(i)) * 180 / M_PI}; }},
      {"compute real", false, nullptr, [&](int i) { return std::vector<double>{re(i)}; }},
      {"compute imag", false, nullptr, [&](int i) { return std::vector<double>{im(i)}; }},
      {"compute conjugate", true, nullptr, [&](int i) { return std::vector<double>{re(i), -im(i)}; }},
      {"compute transient_response", false, [&] { ccsflt(ch, 90.0f); },
       [&](int i) { return std::vector<double>{-im(i)}; }},
      {"compute transient_response", false, [&] { ccsflt(ch, 60.0f); },
       [&](int i) { return std::vector<double>{re(i) * 0.5 - im(i) * std::sqrt(0.75)}; }},
  };
  int k = 0;
  for (const Case &c : cases) {
    // more is tested first, since calling an empty std::function throws.
    Made m = frame(ch, c.keyword, {1}, [&] { ccsint(ch, z.id); if (c.more) c.more(); }, "c" + std::to_string(k++));
    ASSERT_GE(m.id, 0) << c.keyword;
    expect_nodes(values(ch, false, 1, m.id, c.complex), p, c.want, 1e-5, c.keyword);
  }
  // An angle outside 0 to 360 makes nothing.
  Made bad = frame(ch, "compute transient_response", {1}, [&] { ccsint(ch, z.id), ccsflt(ch, 400.0f); }, "bad");
  // A refusal still sends both replies, each -1, and the name must not turn up among the results.
  EXPECT_EQ(bad.id, -1);
  EXPECT_EQ(bad.status, -1);
  EXPECT_FALSE(qcalc::row_named(qcalc::get_results(ch), "bad"));
}

TEST(ServerCalcFields, TensorFunctionsOfADiagonalTensor) {
  Fixture fx(block());
  const int ch = fx.ch();
  const Ds_part_rec &p = fx.part();
  // T = diag(f, g, h): its principal values are f, g, h sorted.
  auto diag = [&](int i) {
    return std::vector<double>{A * p.x[i] + B * p.y[i] + C * p.z[i] + D, 2 + p.x[i], 3 + 4 * p.z[i]};
  };
  // Sorting through reverse iterators puts the largest value first, the order in which the
  // eigenvalues are numbered.
  auto sorted = [&](int i) {
    std::vector<double> s = diag(i);
    std::sort(s.rbegin(), s.rend());
    return s;
  };
  // These requests take their ints as one array in a single send. The array is captured by value,
  // so the returned function can be called after the argument is gone.
  auto send_array = [ch](std::vector<int> a) {
    return [ch, a] { EXPECT_EQ(ccsinn(ch, a.data(), (int)a.size()), 0); };
  };
  // The three diagonal entries come first, then the off-diagonal ones; -1 leaves an entry zero,
  // which the component (1, 3) below confirms.
  Made t = frame(ch, "compute tensor", {1}, send_array({fx.id("f"), fx.id("g"), fx.id("h"), -1, -1, -1}), "t");
  ASSERT_GE(t.id, 0);
  const auto rows = qcalc::get_results(ch);  // the row below points into it
  const qcalc::Row *row = qcalc::row_named(rows, "t");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->block, 2);
  // At the origin f, g, h are 3, 2, 3: von Mises gives sqrt(0.5 * (1 + 1 + 0)) = 1, Tresca the
  // largest less the smallest, 3 - 2 = 1, and the determinant 18. Eigenvalue 1 is the largest and
  // 3 the smallest. Tensor components are named by row and column counted from 1, so {2, 2} is g.
  struct Case {
    const char *keyword;
    std::vector<int> array;  // after the tensor's id
    std::function<std::vector<double>(int)> want;
  } cases[] = {
      {"compute von mises", {}, [&](int i) {
         auto s = diag(i);
         return std::vector<double>{std::sqrt(0.5 * ((s[0] - s[1]) * (s[0] - s[1]) + (s[1] - s[2]) * (s[1] - s[2]) +
                                                    (s[2] - s[0]) * (s[2] - s[0])))};
       }},
      {"compute tresca", {}, [&](int i) { return std::vector<double>{sorted(i)[0] - sorted(i)[2]}; }},
      {"compute determinant", {}, [&](int i) { auto s = diag(i); return std::vector<double>{s[0] * s[1] * s[2]}; }},
      {"compute eigenvalue", {1}, [&](int i) { return std::vector<double>{sorted(i)[0]}; }},
      {"compute eigenvalue", {3}, [&](int i) { return std::vector<double>{sorted(i)[2]}; }},
      {"compute tensor component", {2, 2}, [&](int i) { return std::vector<double>{diag(i)[1]}; }},
      {"compute tensor component", {1, 3}, [&](int) { return std::vector<double>{0.0}; }},
  };
  int k = 0;
  for (const Case &c : cases) {
    // The tensor's id and the extra ints have to go out as one array, so they are joined here.
    std::vector<int> a = {t.id};
    a.insert(a.end(), c.array.begin(), c.array.end());
    Made m = frame(ch, c.keyword, {1}, send_array(a), "e" + std::to_string(k++));
    ASSERT_GE(m.id, 0) << c.keyword;
    expect_nodes(values(ch, false, 1, m.id), p, c.want, 1e-5, c.keyword);
  }
  // The first eigenvector is the axis of the largest diagonal entry, where
  // it stands clear of the others.
  Made ev = frame(ch, "compute eigenvector", {1}, send_array({t.id, 1}), "ev");
  ASSERT_GE(ev.id, 0);
  std::vector<std::vector<float>> got = values(ch, true, 1, ev.id);
  ASSERT_EQ(got.size(), 3u);
  for (int i = 0; i < ds_node_count(p); i++) {
    std::vector<double> s = diag(i), o = sorted(i);
    // Where the two largest entries come close, the first eigenvector is ill-defined: at the
    // origin f and h are both 3 and any direction between their axes would do. Such nodes are
    // skipped.
    if (o[0] - o[1] < 0.1) continue;
    int axis = (int)(std::max_element(s.begin(), s.end()) - s.begin());
    // Expects +1 on the axis, so the eigenvector's sign is checked along with its direction.
    for (int d = 0; d < 3; d++) EXPECT_NEAR(got[d][i], d == axis ? 1.0 : 0.0, 1e-5) << "node " << i;
  }
  // A row out of 1..3 makes nothing.
  Made bad = frame(ch, "compute tensor component", {1}, send_array({t.id, 0, 1}), "bad");
  EXPECT_EQ(bad.id, -1);
}

// "compute elem from node" / "compute node from elem": the id, the
// replaced id, then the name.
Made node_elem(int ch, const char *keyword, int id, const std::string &name) {
  Made m;
  // If the request cannot be opened, nothing more is sent or read and the caller's check of the id
  // has to catch it.
  if (!qcalc::open(ch, keyword, {1})) return m;
  EXPECT_EQ(ccsint(ch, id), 0);
  // -1 means that no existing variable is replaced.
  EXPECT_EQ(ccsint(ch, -1), 0);
  qcalc::send_name(ch, name);
  // Both replies are read on refusal too; a status left unread would be taken for the answer to
  // the next request.
  m.id = qcalc::recv_int(ch);
  m.status = qcalc::recv_int(ch);
  return m;
}

// On a surface, whose elements are served as they are, one value each.
TEST(ServerCalcFields, NodeAndElementConversions) {
  Fixture fx(qcalc::block_vtk(5, 4, 1, fixture_fields()));
  const int ch = fx.ch();
  const Ds_part_rec &p = fx.part();
  const int e = ds_elem_count(p), n = ds_node_count(p);
  auto f = [&](int i) { return A * p.x[i] + B * p.y[i] + C * p.z[i] + D; };
  Made fe = node_elem(ch, "compute elem from node", fx.id("f"), "fe");
  ASSERT_GE(fe.id, 0);
  std::vector<std::vector<float>> got = values(ch, false, 1, fe.id);
  ASSERT_EQ(got.size(), 1u);
  ASSERT_EQ((int)got[0].size(), e) << "one value per element";
  // mean is per element; sum and count are per node and gather the means of the elements around it
  // for the way back.
  std::vector<double> mean(e), count(n, 0), sum(n, 0);
  for (int k = 0; k < e; k++) {
    // Room for the eight corners of a hexahedron, though a cell of this surface fills four.
    int c[8];
    ASSERT_EQ(ds_cell_corners(p, k, c), 4);
    for (int q = 0; q < 4; q++) mean[k] += f(c[q]) / 4;
    EXPECT_NEAR(got[0][k], mean[k], 1e-5 * std::fabs(mean[k]) + 1e-5) << "element " << k;
    // Each element adds its mean to its four corners. A node shared by four elements with means 1,
    // 2, 3 and 6 then expects 12 / 4 = 3, unweighted by element size. The means are the ones
    // computed here, not the floats received.
    for (int q = 0; q < 4; q++) sum[c[q]] += mean[k], count[c[q]]++;
  }
  Made back = node_elem(ch, "compute node from elem", fe.id, "fn");
  ASSERT_GE(back.id, 0);
  expect_nodes(values(ch, false, 1, back.id), p, [&](int i) { return std::vector<double>{sum[i] / count[i]}; },
               1e-5, "node from elem");
  // A function of the position takes an element's at its centroid: v =
  // (x, y, z) carried to the elements is the centroid, whose cylindrical
  // components are its radius, 0 and its height.
  Made ve = node_elem(ch, "compute elem from node", fx.id("v"), "ve");
  ASSERT_GE(ve.id, 0);
  // The input is an element variable, so the result has one value per element and is compared at
  // centroids instead of nodes.
  Made rc = frame(ch, "compute rcyl", {1}, qcalc::ints(ch, {ve.id}), "rc");
  ASSERT_GE(rc.id, 0);
  std::vector<std::vector<float>> cyl = values(ch, true, 1, rc.id);
  ASSERT_EQ(cyl.size(), 3u);
  ASSERT_EQ((int)cyl[0].size(), e);
  for (int k = 0; k < e; k++) {
    int c[8];
    ds_cell_corners(p, k, c);
    // The centroid is the plain mean of the four corners, the same averaging that carried v to the
    // elements.
    double m[3] = {0, 0, 0};
    for (int q = 0; q < 4; q++) m[0] += p.x[c[q]] / 4, m[1] += p.y[c[q]] / 4, m[2] += p.z[c[q]] / 4;
    EXPECT_NEAR(cyl[0][k], std::hypot(m[0], m[1]), 1e-5) << "element " << k;
    EXPECT_NEAR(cyl[1][k], 0.0, 1e-5) << "element " << k;
    EXPECT_NEAR(cyl[2][k], m[2], 1e-5) << "element " << k;
  }
  // The wrong way round is refused: a node variable is not per element.
  Made bad = node_elem(ch, "compute node from elem", fx.id("f"), "bad");
  EXPECT_EQ(bad.id, -1);
  EXPECT_EQ(bad.status, -1);
}

TEST(ServerCalcFields, NormalsAndForcesOfASurface) {
  // One layer of bent nodes: a curved surface of quadrilateral cells.
  Fixture fx(qcalc::block_vtk(4, 3, 1, fixture_fields()));
  const int ch = fx.ch();
  const Ds_part_rec &p = fx.part();
  // This request takes the name before the replaced id, the reverse of the conversions above, and
  // answers with the id alone; waiting for a status would block.
  ASSERT_TRUE(qcalc::open(ch, "compute normal", {1}));
  qcalc::send_name(ch, "nrm");
  EXPECT_EQ(ccsint(ch, -1), 0);
  const int normal = qcalc::recv_int(ch);
  ASSERT_GE(normal, 0);
  ASSERT_TRUE(qcalc::open(ch, "compute force", {1}));
  // Here a first reply comes right after the parts and must be read before the variable is sent.
  // The id and a status follow at the end.
  ASSERT_EQ(qcalc::recv_int(ch), 0);
  EXPECT_EQ(ccsint(ch, fx.id("f")), 0);
  qcalc::send_name(ch, "frc");
  EXPECT_EQ(ccsint(ch, -1), 0);
  const int force = qcalc::recv_int(ch);
  EXPECT_EQ(qcalc::recv_int(ch), 0);
  ASSERT_GE(force, 0);
  std::vector<std::vector<float>> nv = values(ch, true, 1, normal), fv = values(ch, true, 1, force);
  const int e = ds_elem_count(p);
  ASSERT_EQ(nv.size(), 3u);
  // Both results are per element, even though the pressure given is a node variable.
  ASSERT_EQ((int)nv[0].size(), e);
  ASSERT_EQ((int)fv[0].size(), e);
  for (int k = 0; k < e; k++) {
    int c[8];
    ASSERT_EQ(ds_cell_corners(p, k, c), 4);
    // A quadrilateral's area vector is half the cross product of its diagonals.
    double d1[3] = {p.x[c[2]] - p.x[c[0]], p.y[c[2]] - p.y[c[0]], p.z[c[2]] - p.z[c[0]]};
    double d2[3] = {p.x[c[3]] - p.x[c[1]], p.y[c[3]] - p.y[c[1]], p.z[c[3]] - p.z[c[1]]};
    // For a unit square in the xy plane with corners taken counterclockwise, d1 = (1, 1, 0) and d2
    // = (-1, 1, 0); half their cross product is (0, 0, 1), the area along the normal. Reversing
    // the corner order would flip the sign of both the normal and the force.
    double a[3] = {(d1[1] * d2[2] - d1[2] * d2[1]) / 2, (d1[2] * d2[0] - d1[0] * d2[2]) / 2,
                   (d1[0] * d2[1] - d1[1] * d2[0]) / 2};
    double area = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]), pres = 0;
    // The pressure on an element is the mean of f over its four corners.
    for (int q = 0; q < 4; q++) pres += (A * p.x[c[q]] + B * p.y[c[q]] + C * p.z[c[q]] + D) / 4;
    for (int d = 0; d < 3; d++) {
      EXPECT_NEAR(nv[d][k], a[d] / area, 1e-5) << "element " << k;
      // The force is pressure times area vector, along the normal where the pressure is positive.
      // The tolerance grows with the size of the force, as for other values.
      EXPECT_NEAR(fv[d][k], pres * a[d], 1e-4 * std::max(1.0, std::fabs(pres * area))) << "element " << k;
    }
  }
}

// The flow quantities of the PLOT3D solution against the formulas applied
// here to the values of its file. The velocity is the momentum over a
// density number of 10, so that the flow is subsonic with a positive
// pressure everywhere; it is made first, as the client would, and fed to
// the functions.
TEST(ServerCalcFields, ThermodynamicFunctionsOfAQFile) {
  DataServer s("plot3d/plane2d.xyz", {"-result", qtest::test_data() + "/plot3d/plane2d.q"});
  const int ch = s.ch;
  const Ds_case_rec &m = s.model;
  const int rho_id = ds_find_var(m, "Density"), mom_id = ds_find_var(m, "Momentum"),
            energy_id = ds_find_var(m, "Energy");
  ASSERT_GE(rho_id, 0);
  // The density is sent as -1 with the constant 10, so the file's own density takes no part in the
  // velocity.
  Made vel = frame(ch, "compute velocity", {1}, [&] { ccsint(ch, mom_id), ccsint(ch, -1), ccsflt(ch, 10.0f); }, "vel");
  ASSERT_GE(vel.id, 0);
  const Ds_part_rec &p = m.parts[0];
  const int n = ds_node_count(p);
  // Node values lie component after component: the x momentum of all n nodes, then y, then z. That
  // is why y of node i is read at n + i below.
  const float *rho = m.parts[0].values[rho_id][0].data.data();
  const float *mom = m.parts[0].values[mom_id][0].data.data();
  const float *en = m.parts[0].values[energy_id][0].data.data();
  // These must agree with the floats sent in the requests: 1.4f in the loop, and 1.2, 3, 0.8 and
  // 287 in the cases. A change on one side alone makes the expected values wrong.
  const double g = 1.4, R = 287.0, rinf = 1.2, cinf = 3.0, vinf = 0.8;
  struct Q {
    double rho, e, v2, p, c, m2, h, t;
  };
  // The order of the steps matters: the pressure needs the speed, the sound speed needs the
  // pressure, and the squared Mach number m2 needs the sound speed. A negative pressure would make
  // c not a number, which the check in the loop below reports.
  auto q = [&](int i) {
    Q r;
    r.rho = rho[i];
    r.e = en[i];
    double u[3] = {mom[i] / 10.0, mom[n + i] / 10.0, mom[2 * n + i] / 10.0};
    r.v2 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
    r.p = (g - 1) * (r.e - 0.5 * r.rho * r.v2);
    r.c = std::sqrt(g * r.p / r.rho);
    r.m2 = r.v2 / (r.c * r.c);
    r.h = g / (g - 1) * r.p / r.rho;
    r.t = r.p / (r.rho * R);
    return r;
  };
  // The reference state follows from density, sound speed and velocity: pinf = 1.2 * 9 / 1.4 =
  // 7.714, m2inf = 0.64 / 9 = 0.071 and qinf = 0.5 * 1.2 * 0.64 = 0.384.
  const double pinf = rinf * cinf * cinf / g, tinf = cinf * cinf / (g * R), m2inf = vinf * vinf / (cinf * cinf),
               qinf = 0.5 * rinf * vinf * vinf;
  // The ratio of stagnation to static temperature, 1 + 0.2 M^2. Its power g / (g - 1) = 3.5 gives
  // the pressure ratio and 1 / (g - 1) = 2.5 the density ratio.
  auto st = [&](double m2) { return 1 + (g - 1) / 2 * m2; };
  auto p0 = [&](const Q &r) { return r.p * std::pow(st(r.m2), g / (g - 1)); };
  // f holds the reference density, sound speed and velocity and then the gas constant. A zero
  // stands where the expected formula does not use that value.
  struct Case {
    int code;
    float f[4];
    std::function<double(const Q &)> want;
  } cases[] = {
      {31, {0, 0, 0, 0}, [&](const Q &r) { return std::sqrt(r.m2); }},
      {32, {0, 0, 0, 0}, [&](const Q &r) { return r.h; }},
      {33, {0, 0, 0, 0}, [&](const Q &r) { return r.h + r.v2 / 2; }},
      {34, {1.2f, 3, 0.8f, 0}, [&](const Q &r) { return (r.h + r.v2 / 2) / (cinf * cinf / (g - 1) + vinf * vinf / 2); }},
      {35, {1.2f, 3, 0, 0}, [&](const Q &r) { return r.h / (cinf * cinf / (g - 1)); }},
      {36, {1.2f, 3, 0, 287}, [&](const Q &r) { return R / (g - 1) * std::log(r.p / pinf / std::pow(r.rho / rinf, g)); }},
      {37, {1.2f, 0, 0, 0}, [&](const Q &r) { return r.rho / rinf; }},
      {38, {1.2f, 0, 0, 0}, [&](const Q &r) { return std::log(r.rho / rinf); }},
      {39, {0, 0, 0, 0}, [&](const Q &r) { return r.rho * std::pow(st(r.m2), 1 / (g - 1)); }},
      {40, {1.2f, 3, 0.8f, 0},
       [&](const Q &r) { return r.rho * std::pow(st(r.m2), 1 / (g - 1)) / (rinf * std::pow(st(m2inf), 1 / (g - 1))); }},
      {41, {1.2f, 3, 0, 0}, [&](const Q &r) { return r.p / pinf; }},
      {42, {1.2f, 3, 0, 287}, [&](const Q &r) { return r.t / tinf; }},
      {43, {1.2f, 3, 0, 287}, [&](const Q &r) { return std::log(r.t / tinf); }},
      {44, {0, 0, 0, 287}, [&](const Q &r) { return r.t * st(r.m2); }},
      {45, {1.2f, 3, 0.8f, 287}, [&](const Q &r) { return r.t * st(r.m2) / (tinf * st(m2inf)); }},
      {46, {1.2f, 3, 0, 0}, [&](const Q &r) { return std::log(r.p / pinf); }},
      {47, {0, 0, 0, 0}, [&](const Q &r) { return p0(r); }},
      {48, {1.2f, 3, 0.8f, 0}, [&](const Q &r) { return p0(r) / (pinf * std::pow(st(m2inf), g / (g - 1))); }},
      {49, {0, 0, 0, 0}, [&](const Q &r) { return p0(r); }},  // subsonic: the stagnation pressure
      {50, {0, 0, 0, 0}, [&](const Q &r) { return r.rho * r.v2 / 2; }},
      {51, {1.2f, 3, 0, 0}, [&](const Q &r) { return p0(r) / pinf; }},
      {52, {1.2f, 3, 0.8f, 0}, [&](const Q &r) { return (r.p - pinf) / qinf; }},
      {53, {1.2f, 3, 0.8f, 0}, [&](const Q &r) { return (p0(r) - pinf) / qinf; }},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ccsstr(ch, "compute plot3d scalar", 21), 0);
    EXPECT_EQ(ccsint(ch, c.code), 0);
    EXPECT_EQ(ccsint(ch, 1), 0);
    // The server answers the code and part count before it takes the part list; the list is sent
    // only after this 0.
    ASSERT_EQ(qcalc::recv_int(ch), 0);
    int part = 1;
    EXPECT_EQ(ccsinn(ch, &part, 1), 0);
    // The order is fixed: velocity, energy, density, then an id left at -1. The ratio of specific
    // heats leads the floats that follow.
    for (int id : {vel.id, energy_id, rho_id, -1}) EXPECT_EQ(ccsint(ch, id), 0);
    for (float f : {1.4f, 0.0f, c.f[0], c.f[1], c.f[2], c.f[3]}) EXPECT_EQ(ccsflt(ch, f), 0);
    qcalc::send_name(ch, "q" + std::to_string(c.code));
    EXPECT_EQ(ccsint(ch, -1), 0);
    const int id = qcalc::recv_int(ch);
    EXPECT_EQ(qcalc::recv_int(ch), 0);
    ASSERT_GE(id, 0) << c.code;
    std::vector<std::vector<float>> got = values(ch, false, 1, id);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ((int)got[0].size(), n);
    for (int i = 0; i < n; i++) {
      const double w = c.want(q(i));
      // Tells an unusable expected value, such as the logarithm or root of a negative number,
      // apart from a wrong answer by the server.
      ASSERT_TRUE(std::isfinite(w)) << "the fixture's flow is sound";
      EXPECT_NEAR(got[0][i], w, 1e-5 * std::max(1.0, std::fabs(w))) << "code " << c.code << " node " << i;
    }
  }
  // A code outside 31..53 is refused at once, and the link goes on.
  EXPECT_EQ(ccsstr(ch, "compute plot3d scalar", 21), 0);
  EXPECT_EQ(ccsint(ch, 99), 0);
  EXPECT_EQ(ccsint(ch, 1), 0);
  // The refusal takes the place of the first 0, so no parts, ids or name may be sent after it; the
  // server would read them as a new request.
  EXPECT_EQ(qcalc::recv_int(ch), -1);
  // Shows both that the next request is answered and that a result made earlier is still listed.
  EXPECT_TRUE(qcalc::row_named(qcalc::get_results(ch), "q31"));
}

// Refused calls: answered in step, nothing made, the next request answered.
TEST(ServerCalcFields, BadCallsMakeNothingAndKeepTheLinkInStep) {
  Fixture fx(block());
  const int ch = fx.ch();
  const int f = fx.id("f"), v = fx.id("v");
  // Has to exist before the cases: the last one tries to replace this scalar with a curl, which is
  // a vector.
  Made first = frame(ch, "compute speed", {1}, ints(ch, {v}), "speed");
  ASSERT_GE(first.id, 0);
  // Each case breaks one rule and sends otherwise usable arguments. A repl of -1 replaces nothing,
  // so an empty name then leaves the result without any name.
  struct Case {
    const char *what, *keyword;
    std::vector<int> parts;
    std::vector<int> values;
    const char *name;
    int repl;
  } cases[] = {
      {"a scalar where a vector goes", "compute divergence", {1}, {f}, "b1", -1},
      {"no such variable", "compute curl", {1}, {999}, "b2", -1},
      {"no part held", "compute speed", {77}, {v}, "b3", -1},
      {"a name in use", "compute speed", {1}, {v}, "f", -1},
      {"no name and nothing replaced", "compute speed", {1}, {v}, "", -1},
      {"replacing a file variable", "compute speed", {1}, {v}, "", f},
      {"replacing by another kind", "compute curl", {1}, {v}, "", first.id},
  };
  for (const Case &c : cases) {
    Made m = frame(ch, c.keyword, c.parts, ints(ch, c.values), c.name, c.repl);
    EXPECT_EQ(m.id, -1) << c.what;
    EXPECT_EQ(m.status, -1) << c.what;
  }
  // A part count no list can have is refused before anything else is read.
  EXPECT_EQ(ccsstr(ch, "compute speed", 13), 0);
  // Nothing follows the bad count, and the single -1 is the whole answer, unlike the id and status
  // the cases above receive.
  EXPECT_EQ(ccsint(ch, -4), 0);
  EXPECT_EQ(qcalc::recv_int(ch), -1);
  std::vector<qcalc::Row> rows = qcalc::get_results(ch);
  // Only these names would be new; the other cases use a name that exists or none.
  for (const char *name : {"b1", "b2", "b3"}) EXPECT_FALSE(qcalc::row_named(rows, name)) << name;
  const qcalc::Row *speed = qcalc::row_named(rows, "speed");
  ASSERT_TRUE(speed);
  // Still a computed variable of the scalar kind, so the refused curl did not overwrite it.
  EXPECT_EQ(speed->computed, 1);
  EXPECT_EQ(speed->block, 0);
  // Its range is served as a file variable's is.
  EXPECT_EQ(ccsstr(ch, "sminm", 5), 0);
  EXPECT_EQ(ccsint(ch, first.id), 0);
  // The least value arrives first and the greatest second; both have to match the values fetched
  // afterwards.
  float range[2];
  EXPECT_EQ(ccrflt(ch, 1, &range[0]), 0);
  EXPECT_EQ(ccrflt(ch, 1, &range[1]), 0);
  std::vector<std::vector<float>> got = values(ch, false, 1, first.id);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FLOAT_EQ(range[0], *std::min_element(got[0].begin(), got[0].end()));
  EXPECT_FLOAT_EQ(range[1], *std::max_element(got[0].begin(), got[0].end()));
}

}  // namespace
