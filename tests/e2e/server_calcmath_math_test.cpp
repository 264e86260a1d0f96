// "compute_math" asked of the stand-in as the client asks it, on a dataset
// the test writes (a block of hexahedra with a scalar temp = x + 2y - z, a
// vector vel = (y, -x, 2z) and a constant K): constants of precedence,
// unary minus and functions worked out here, faults answered with their
// codes and the link still answering after them, and variables made over
// the parts whose values are read back node by node.
#include <gtest/gtest.h>

#include <algorithm>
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

using calctest::compute_math;
using calctest::Math_reply;
using qtest::DataServer;

const double K = 2.5;
const double BIG = 1e30;  // a constant whose square is beyond a float
const int BLOCK = 1;

std::string write_dataset(const qtest::TempDir &dir) {
  calctest::Grid g;
  calctest::add_box(&g, 2, 2, 1, false, BLOCK, 0.5);
  g.scalars.push_back({"temp", [](const std::array<double, 3> &p) { return p[0] + 2 * p[1] - p[2]; }});
  g.vectors.push_back({"vel", [](const std::array<double, 3> &p) {
                         return std::array<double, 3>{p[1], -p[0], 2 * p[2]};
                       }});
  g.constants.push_back({"K", K});
  g.constants.push_back({"big", BIG});
  const std::string path = dir.file("math.vtk");
  qtest::write_file(path, g.text());
  return path;
}

// The value of a constant expression, failing the test when it is none.
double constant_of(int ch, const std::vector<int> &parts, const std::string &expr) {
  Math_reply r = compute_math(ch, parts, expr, "");
  EXPECT_EQ(r.code, 1) << expr;
  EXPECT_EQ(r.type, -1) << expr;
  return r.constant;
}

// The node values of the part's fields, as read here.
struct Fields {
  int n = 0;
  std::vector<double> temp, vel[3], xyz[3];
};
Fields fields_of(const Ds_case_rec &c) {
  Fields f;
  const Ds_part_rec &p = c.parts[0];
  f.n = ds_node_count(p);
  const Ds_values &t = p.values[ds_find_var(c, "temp")][0].data, &v = p.values[ds_find_var(c, "vel")][0].data;
  for (int i = 0; i < f.n; i++) {
    f.temp.push_back(t[i]);
    for (int a = 0; a < 3; a++) f.vel[a].push_back(v[a * f.n + i]);
    f.xyz[0].push_back(p.x[i]);
    f.xyz[1].push_back(p.y[i]);
    f.xyz[2].push_back(p.z[i]);
  }
  return f;
}

}  // namespace

TEST(ServerCalcMath, ConstantsFollowPrecedenceUnaryMinusAndFunctions) {
  qtest::TempDir dir("calcmath");
  DataServer s(write_dataset(dir));
  struct Case {
    const char *expr;
    double want;
  } cases[] = {
      {"2+3*4", 14},
      {"(2+3)*4", 20},
      {"10/4-1", 1.5},
      {"8/2/2", 2},            // left to right
      {"2-3-4", -5},
      {"-2^2", -4},            // the power binds tighter than the minus
      {"2^3^2", 512},          // and to the right
      {"2^-1", 0.5},
      {"-(1-3)*-2", -4},
      {"2*-3", -6},
      {"--3", 3},
      {"1.5e1+.5", 15.5},
      {"SQRT(16)+abs(-3)", 7}, // function names in any case
      {"COS(0)*EXP(0)", 1},
      {"LOG10(1000)+LOG(1)", 3},
      {"ATAN(1)*4", M_PI},
      {"PI/2", M_PI / 2},
      {"K*2", 2 * K},          // a constant of the case
      {"SIN(PI/6)*2", 1},
      {" ( 1 + 2 ) * 3 ", 9},
  };
  for (const Case &c : cases) EXPECT_NEAR(constant_of(s.ch, {}, c.expr), c.want, 1e-5) << c.expr;
}

TEST(ServerCalcMath, FaultsAnswerTheirCodesAndTheLinkGoesOn) {
  qtest::TempDir dir("calcmath");
  DataServer s(write_dataset(dir));
  struct Case {
    const char *expr;
    std::vector<int> parts;
    int code;
  } cases[] = {
      {"1/0", {}, 19},                // division by zero
      {"temp/0", {BLOCK}, 19},
      {"vel/(temp-temp)", {BLOCK}, 19},
      {"SQRT(-1)", {}, 19},
      {"LOG(0)", {}, 19},
      {"EXP(1000)", {}, 19},          // beyond a double
      {"1e400", {}, 19},
      {"1e38*1e38", {}, 19},          // beyond a float
      {"big*big", {}, 19},
      {"temp*1e38*1e38", {BLOCK}, 19},
      {"ABS(vel*1e200)", {BLOCK}, 19},
      {"CROSS(vel*1e200,Coordinates*1e200)", {BLOCK}, 19},
      {"(1+2", {}, 9},
      {"1+2)", {}, 9},
      {"1+", {}, 14},
      {"", {}, 14},
      {"1 $ 2", {}, 13},
      {"1 2", {}, 13},
      {"vel*vel", {BLOCK}, 13},
      {"SIN(vel)", {BLOCK}, 13},
      {"*2", {}, 18},
      {"SQRT(1,2)", {}, 18},
      {"vel[W]", {BLOCK}, 15},
      {"temp[X]", {BLOCK}, 15},
      {"CROSS(vel,temp)", {BLOCK}, 21},
      {"DOT(temp,vel)", {BLOCK}, 22},
      {"RMS(temp)", {BLOCK}, 23},
      {"temp[999]", {BLOCK}, 10},     // a node the part does not have
      {"vel[X][999]", {BLOCK}, 11},
      {"Coordinates[Z][999]", {BLOCK}, 12},
      {"temp[T1]", {BLOCK}, 24},      // one file: no step but the current one
      {"temp[T1]+K[T1]", {BLOCK}, 24},
  };
  for (const Case &c : cases) {
    Math_reply r = compute_math(s.ch, c.parts, c.expr, "bad");
    EXPECT_EQ(r.refused, 0) << c.expr;
    EXPECT_EQ(r.unknown, 0) << c.expr;
    EXPECT_EQ(r.code, c.code) << c.expr;
    // The link answers the next request.
    EXPECT_NEAR(constant_of(s.ch, {}, "1+1"), 2, 0) << "after " << c.expr;
  }
  // Unknown names are answered at their own reply.
  for (const char *expr : {"foo+1", "NOSUCH(2)", "temp*nothing"}) {
    Math_reply r = compute_math(s.ch, {BLOCK}, expr, "bad");
    EXPECT_EQ(r.unknown, 1) << expr;
    EXPECT_EQ(r.code, -1) << expr;  // not read
  }
  // A name that is in its own expression.
  EXPECT_EQ(compute_math(s.ch, {BLOCK}, "temp*2", "temp").named, 1);
  EXPECT_NEAR(constant_of(s.ch, {}, "K"), K, 1e-6);
  // Nothing was made by any of them.
  EXPECT_EQ(calctest::find_variable(s.ch, "bad").id, -1);
}

// The calculator holds a bounded number of operations and levels of
// nesting: at the bound an expression computes, past it (up to the length
// of an expression the server takes) it is refused, and the link goes on.
TEST(ServerCalcMath, DeepOrLongExpressionsAreRefusedPastTheCalculatorsBounds) {
  qtest::TempDir dir("calcmath");
  DataServer s(write_dataset(dir));
  auto nested = [](int levels) { return std::string(levels, '(') + "1" + std::string(levels, ')'); };
  auto calls = [](int levels) {
    std::string e;
    for (int k = 0; k < levels; k++) e += "SQRT(";
    return e + "1" + std::string(levels, ')');
  };
  auto sum = [](int terms, const char *term) {
    std::string e = term;
    for (int k = 1; k < terms; k++) e += std::string("+") + term;
    return e;
  };
  struct Case {
    std::string expr;
    std::vector<int> parts;
    double want;  // the constant, or -17 for the refusal
  } cases[] = {
      {nested(255), {}, 1},                 // 256 levels with the outermost
      {nested(256), {}, -17},
      {nested(32000), {}, -17},
      {std::string(300, '-') + "1", {}, -17},
      {calls(255), {}, 1},
      {calls(300), {}, -17},
      {sum(2048, "1"), {}, 2048},           // 4095 operations
      {sum(2049, "1"), {}, -17},
      {sum(13000, "1"), {}, -17},
      {sum(13000, "temp"), {BLOCK}, -17},
      {sum(2049, "nosuch"), {}, -17},       // unknown names count too
  };
  for (const Case &c : cases) {
    const std::string shown = c.expr.substr(0, 40) + "... (" + std::to_string(c.expr.size()) + ")";
    Math_reply r = compute_math(s.ch, c.parts, c.expr, "");
    if (c.want == -17) {
      EXPECT_EQ(r.unknown, 0) << shown;
      EXPECT_EQ(r.code, 17) << shown;
    } else {
      ASSERT_EQ(r.code, 1) << shown;
      EXPECT_NEAR(r.constant, c.want, 1e-3) << shown;
    }
    EXPECT_NEAR(constant_of(s.ch, {}, "1+1"), 2, 0) << "after " << shown;
  }
  // Values within a float's range are kept, whatever the steps between.
  EXPECT_FLOAT_EQ(constant_of(s.ch, {}, "1e38*1e38/1e38"), 1e38f);
  EXPECT_FLOAT_EQ(constant_of(s.ch, {}, "big*3"), 3e30f);
}

TEST(ServerCalcMath, VariablesMadeOverThePartsHoldTheValues) {
  qtest::TempDir dir("calcmath");
  DataServer s(write_dataset(dir));
  const Fields f = fields_of(s.model);
  ASSERT_GT(f.n, 0);
  struct Case {
    const char *name, *expr, *read;  // read: the value of node %d
    int type;
    std::function<double(const Fields &, int)> want;
  } cases[] = {
      {"t2", "temp*2+1", "t2[%d]", 0, [](const Fields &f, int i) { return f.temp[i] * 2 + 1; }},
      {"vx", "-vel[X]*2", "vx[%d]", 0, [](const Fields &f, int i) { return -f.vel[0][i] * 2; }},
      {"dv", "DOT(vel,vel)", "dv[%d]", 0,
       [](const Fields &f, int i) { return f.vel[0][i] * f.vel[0][i] + f.vel[1][i] * f.vel[1][i] + f.vel[2][i] * f.vel[2][i]; }},
      {"len", "ABS(vel)", "len[%d]", 0,
       [](const Fields &f, int i) { return std::sqrt(f.vel[0][i] * f.vel[0][i] + f.vel[1][i] * f.vel[1][i] + f.vel[2][i] * f.vel[2][i]); }},
      {"rms", "RMS(vel)", "rms[%d]", 0,
       [](const Fields &f, int i) { return std::sqrt((f.vel[0][i] * f.vel[0][i] + f.vel[1][i] * f.vel[1][i] + f.vel[2][i] * f.vel[2][i]) / 3); }},
      {"cv", "CROSS(vel,Coordinates)", "cv[Y][%d]", 1,
       [](const Fields &f, int i) { return f.vel[2][i] * f.xyz[0][i] - f.vel[0][i] * f.xyz[2][i]; }},
      {"neg", "-vel+Coordinates*K", "neg[z][%d]", 1, [](const Fields &f, int i) { return -f.vel[2][i] + f.xyz[2][i] * K; }},
      {"sc", "vel/2*temp", "sc[X][%d]", 1, [](const Fields &f, int i) { return f.vel[0][i] / 2 * f.temp[i]; }},
      {"t0", "temp[T0]*K[t0]", "t0[%d]", 0, [](const Fields &f, int i) { return f.temp[i] * K; }},  // the current step
  };
  for (const Case &c : cases) {
    Math_reply r = compute_math(s.ch, {BLOCK}, c.expr, c.name);
    ASSERT_EQ(r.code, 1) << c.expr;
    EXPECT_EQ(r.type, c.type) << c.expr;
    EXPECT_EQ(r.valid, 1) << c.expr;
    EXPECT_EQ(r.last, (std::vector<int>{0, 0, 0})) << c.expr;
    calctest::Listed made = calctest::find_variable(s.ch, c.name);
    EXPECT_GE(made.id, 0) << c.name;
    EXPECT_EQ(made.computed, 1) << c.name;
    for (int i = 0; i < f.n; i++) {
      char read[64];
      snprintf(read, sizeof read, c.read, i + 1);
      Math_reply v = compute_math(s.ch, {BLOCK}, read, "");
      EXPECT_EQ(v.node, 1) << read;
      EXPECT_NEAR(v.constant, c.want(f, i), 1e-5) << c.expr << " at node " << i + 1;
    }
  }
}

TEST(ServerCalcMath, ResultsWithoutNameOrPartsMakeNothing) {
  qtest::TempDir dir("calcmath");
  DataServer s(write_dataset(dir));
  // A scalar without a name: the type and the parts, and the request ends.
  Math_reply unnamed = compute_math(s.ch, {BLOCK}, "temp*2", "");
  EXPECT_EQ(unnamed.type, 0);
  EXPECT_EQ(unnamed.valid, 1);
  EXPECT_TRUE(unnamed.last.empty());
  // A named scalar without parts: no valid parts, nothing made.
  Math_reply noparts = compute_math(s.ch, {}, "temp*2", "nop");
  EXPECT_EQ(noparts.type, 0);
  EXPECT_EQ(noparts.valid, 0);
  EXPECT_EQ(calctest::find_variable(s.ch, "nop").id, -1);
  // Parts the server does not hold are no valid parts either.
  EXPECT_EQ(compute_math(s.ch, {42}, "temp*2", "nop").valid, 0);
  // A named constant is kept and listed as computed.
  Math_reply kk = compute_math(s.ch, {}, "K*2", "kk");
  EXPECT_EQ(kk.last, (std::vector<int>{0, 0, 0}));
  EXPECT_NEAR(kk.constant, 2 * K, 1e-6);
  EXPECT_EQ(calctest::find_variable(s.ch, "kk").computed, 1);
  EXPECT_NEAR(constant_of(s.ch, {}, "kk+1"), 2 * K + 1, 1e-6);
  // Names the client's table cannot hold, or taken: refused at the final
  // status, nothing made.
  for (const char *bad : {"a_name_of_twenty_ch", "a_name_of_twenty_chr", "two words", "kk"}) {
    const bool fits = strlen(bad) <= 19 && !strchr(bad, ' ') && strcmp(bad, "kk") != 0;
    Math_reply r = compute_math(s.ch, {BLOCK}, "temp+1", bad);
    EXPECT_EQ(r.last, fits ? (std::vector<int>{0, 0, 0}) : (std::vector<int>{6})) << bad;
  }
  EXPECT_EQ(calctest::find_variable(s.ch, "two words").id, -1);
  EXPECT_EQ(calctest::find_variable(s.ch, "kk").computed, 1);
}

TEST(ServerCalcMath, ReplacingKeepsTheTypeOrChangesNothing) {
  qtest::TempDir dir("calcmath");
  DataServer s(write_dataset(dir));
  const Fields f = fields_of(s.model);
  ASSERT_EQ(compute_math(s.ch, {BLOCK}, "temp*2", "t").code, 1);
  const int id = calctest::find_variable(s.ch, "t").id;
  ASSERT_GE(id, 0);
  // Same type: the values are replaced (one final int less than a new variable).
  Math_reply same = compute_math(s.ch, {BLOCK}, "temp*3", "t", id, 0);
  EXPECT_EQ(same.last, (std::vector<int>{0, 0}));
  // Another type: the request ends after the type, the values stay.
  Math_reply other = compute_math(s.ch, {BLOCK}, "vel*2", "t", id, 0);
  EXPECT_EQ(other.type, 1);
  EXPECT_TRUE(other.last.empty());
  for (int i = 0; i < f.n; i++)
    EXPECT_NEAR(constant_of(s.ch, {BLOCK}, "t[" + std::to_string(i + 1) + "]"), 3 * f.temp[i], 1e-5) << i;
  // A given variable cannot be replaced.
  const int temp = ds_find_var(s.model, "temp");
  EXPECT_EQ(compute_math(s.ch, {BLOCK}, "temp*4", "u", temp, 0).code, 6);
  EXPECT_EQ(calctest::find_variable(s.ch, "t").id, id);
}

// A variable and a constant of the calculator made at the first step of a
// series give the values of another step once that step is made current.
TEST(ServerCalcMath, ResultsFollowTheTimeStep) {
  DataServer s("vtk/series/mixed_0000.vtk");
  const int temp = ds_find_var(s.model, "temperature");
  ASSERT_GE(temp, 0);
  ASSERT_GE(s.model.times.size(), 4u);
  const int part = s.model.parts[0].number;
  ASSERT_EQ(compute_math(s.ch, {part}, "temperature*2-1", "t2").code, 1);
  // The largest temperature on the part, kept as a constant.
  ASSERT_EQ(ccsstr(s.ch, "compute max variable", 20), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  int status = -9;
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(ccsinn(s.ch, &part, 1), 0);
  for (int v : {temp, 0, 3, -1, 1}) ASSERT_EQ(ccsint(s.ch, v), 0);  // id, scalar, magnitude, repl, name follows
  ASSERT_EQ(ccsstr(s.ch, "tmax", 4), 0);
  float first_max = 0;
  ASSERT_EQ(ccrflt(s.ch, 1, &first_max), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  ASSERT_EQ(status, 0);
  const int tmax = calctest::find_variable(s.ch, "tmax").id;
  ASSERT_GE(tmax, 0);

  for (int step : {3, 1}) {
    ASSERT_EQ(ccsstr(s.ch, "active time", 11), 0);
    ASSERT_EQ(ccsflt(s.ch, s.model.times[step]), 0);
    ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
    ASSERT_EQ(status, 1);
    for (int k = 0; k < 7; k++) {
      int ignored;
      ASSERT_EQ(ccrint(s.ch, 1, &ignored), 0);  // the sets' ids, flags and times as ints' bits
    }
    std::string err;
    ASSERT_EQ(ds_step_load(&s.model, step, &err), 0) << err;
    const Ds_field_rec *f = ds_field_if(s.model.parts[0], temp, step);
    ASSERT_NE(f, nullptr);
    const int n = ds_node_count(s.model.parts[0]);
    double most = f->data[0];
    for (int i = 0; i < n; i++) {
      most = std::max(most, (double)f->data[i]);
      EXPECT_NEAR(constant_of(s.ch, {part}, "t2[" + std::to_string(i + 1) + "]"), 2 * f->data[i] - 1, 1e-4)
          << "step " << step << " node " << i + 1;
    }
    ASSERT_EQ(ccsstr(s.ch, "load 1 constant", 15), 0);
    ASSERT_EQ(ccsint(s.ch, tmax), 0);
    ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
    float value = 0;
    ASSERT_EQ(ccrflt(s.ch, 1, &value), 0);
    EXPECT_NEAR(value, most, 1e-5) << "step " << step;
    EXPECT_NE(value, first_max) << "the series' values do not change at step " << step;
  }
}

namespace {

const int SERIES_STEPS = 5;  // more steps than the server holds at once

// A series of five steps over one block: temp = x + 2y - z + 10 s, vel =
// (y, -x, s z), the constant K = 1 + s and the time 0.5 s at step s, and a
// complex scalar c. Returns the first file's path.
std::string write_series(const qtest::TempDir &dir) {
  std::string first;
  for (int step = 0; step < SERIES_STEPS; step++) {
    calctest::Grid g;
    calctest::add_box(&g, 2, 2, 1, false, BLOCK, 0.5);
    g.scalars.push_back({"temp", [step](const std::array<double, 3> &p) { return p[0] + 2 * p[1] - p[2] + 10 * step; }});
    g.vectors.push_back({"vel", [step](const std::array<double, 3> &p) {
                           return std::array<double, 3>{p[1], -p[0], step * p[2]};
                         }});
    g.scalars.push_back({"c_re", [](const std::array<double, 3> &p) { return p[0]; }});
    g.scalars.push_back({"c_im", [](const std::array<double, 3> &p) { return p[1]; }});
    g.constants.push_back({"K", 1.0 + step});
    g.constants.push_back({"TIME", 0.5 * step});
    char name[32];
    snprintf(name, sizeof name, "ser_%04d.vtk", step);
    const std::string path = dir.file(name);
    qtest::write_file(path, g.text());
    if (step == 0) first = path;
  }
  return first;
}

// The node values of temp and vel at each step of the series, read here.
std::vector<Fields> series_fields(Ds_case_rec *c) {
  std::vector<Fields> out;
  for (int step = 0; step < SERIES_STEPS; step++) {
    std::string err;
    EXPECT_EQ(ds_step_load(c, step, &err), 0) << err;
    const Ds_part_rec &p = c->parts[0];
    Fields f;
    f.n = ds_node_count(p);
    const Ds_field_rec *t = ds_field_if(p, ds_find_var(*c, "temp"), step);
    const Ds_field_rec *v = ds_field_if(p, ds_find_var(*c, "vel"), step);
    EXPECT_TRUE(t && v) << "step " << step;
    if (!t || !v) return out;
    for (int i = 0; i < f.n; i++) {
      f.temp.push_back(t->data[i]);
      for (int a = 0; a < 3; a++) f.vel[a].push_back(v->data[a * f.n + i]);
    }
    out.push_back(f);
  }
  return out;
}

}  // namespace

// A variable read at a given step of a series combines with the current
// step's values; the step's value is the one read here from that step.
TEST(ServerCalcMath, VariablesAtAGivenStepTakeThatStepsValues) {
  qtest::TempDir dir("calcmath");
  DataServer s(write_series(dir));
  ASSERT_EQ((int)s.model.times.size(), SERIES_STEPS);
  const std::vector<Fields> at = series_fields(&s.model);
  ASSERT_EQ((int)at.size(), SERIES_STEPS);
  const int n = at[0].n;
  ASSERT_GT(n, 0);
  struct Case {
    const char *name, *expr, *read;
    int type;
    std::function<double(int)> want;  // at node i, the current step being 0
  } cases[] = {
      {"dt", "temp[T2] - temp", "dt[%d]", 0, [&](int i) { return at[2].temp[i] - at[0].temp[i]; }},
      {"mix", "temp[t1]*2 + temp[T2]", "mix[%d]", 0, [&](int i) { return at[1].temp[i] * 2 + at[2].temp[i]; }},
      {"vz", "vel[T2][Z] - vel[T1][Z]", "vz[%d]", 0, [&](int i) { return at[2].vel[2][i] - at[1].vel[2][i]; }},
      {"dv", "vel[T2] - vel", "dv[Z][%d]", 1, [&](int i) { return at[2].vel[2][i] - at[0].vel[2][i]; }},
      {"four", "temp[T4] + temp[T3] - temp[T1] + temp", "four[%d]", 0,
       [&](int i) { return at[4].temp[i] + at[3].temp[i] - at[1].temp[i] + at[0].temp[i]; }},
      {"kt", "temp*K[T2]", "kt[%d]", 0,
       [&](int i) { return at[0].temp[i] * s.model.vars[ds_find_var(s.model, "K")].constants[2]; }},
  };
  for (const Case &c : cases) {
    Math_reply r = compute_math(s.ch, {BLOCK}, c.expr, c.name);
    ASSERT_EQ(r.code, 1) << c.expr;
    EXPECT_EQ(r.type, c.type) << c.expr;
    EXPECT_EQ(r.last, (std::vector<int>{0, 0, 0})) << c.expr;
    for (int i = 0; i < n; i++) {
      char read[64];
      snprintf(read, sizeof read, c.read, i + 1);
      EXPECT_NEAR(constant_of(s.ch, {BLOCK}, read), c.want(i), 1e-4) << c.expr << " at node " << i + 1;
    }
  }
  // A value at a node of a given step, and the time of a step.
  EXPECT_NEAR(constant_of(s.ch, {BLOCK}, "temp[T2][3]"), at[2].temp[2], 1e-4);
  EXPECT_NEAR(constant_of(s.ch, {}, "Time[T2]-Time"), s.model.times[2] - s.model.times[0], 1e-6);
}

TEST(ServerCalcMath, StepsThatCannotBeTakenAreRefusedAndNothingIsMade) {
  qtest::TempDir dir("calcmath");
  DataServer s(write_series(dir));
  ASSERT_EQ(compute_math(s.ch, {BLOCK}, "temp*2", "made").code, 1);
  // Particles measured elsewhere, held as a part of their own.
  const std::string particles = qtest::test_data() + "/vtk/particles.vtk";
  ASSERT_EQ(ccsstr(s.ch, "read meas", 9), 0);
  ASSERT_EQ(ccsstr(s.ch, particles.data(), (int)particles.size()), 0);
  EXPECT_EQ(calctest::recv_int(s.ch), 0);
  ASSERT_EQ(calctest::recv_int(s.ch), 0);
  ASSERT_EQ(ccsstr(s.ch, "build measured part", 19), 0);
  ASSERT_EQ(ccsint(s.ch, 100), 0);
  ASSERT_EQ(calctest::recv_int(s.ch), 0);
  struct Case {
    const char *expr;
    int refused, code;  // code -1: not reached
  } cases[] = {
      {"temp[T5]", 0, 26},             // the series has steps 0 to 4
      {"temp[T]", 0, 26},
      {"temp[T1.5]", 0, 26},
      {"temp[T-1]", 0, 26},
      {"temp[Tx]", 0, 26},
      {"temp[T1", 0, 26},
      {"K[T7]", 0, 26},
      {"Coordinates[T1]", 0, 25},
      {"Coordinates[X][T1]", 0, 15},   // a step on a component is no step
      {"made[T1]", 0, 27},
      {"made[T0]+temp", 0, 27},
      {"c*2", 1, -1},                  // complex
      {"temp+c[T1]", 1, -1},
      {"diameter*2", 2, -1},           // measured
  };
  for (const Case &c : cases) {
    Math_reply r = compute_math(s.ch, {BLOCK}, c.expr, "bad");
    EXPECT_EQ(r.refused, c.refused) << c.expr;
    EXPECT_EQ(r.code, c.code) << c.expr;
    EXPECT_NEAR(constant_of(s.ch, {}, "1+1"), 2, 0) << "after " << c.expr;
  }
  EXPECT_EQ(calctest::find_variable(s.ch, "bad").id, -1);
}
