// The calculator's variables over time and through the dependency list,
// asked as the client asks: a computed variable gets the new step's values
// after the active time changes, a mean over steps is the same at every
// step, and the dependency requests name what was made from a part or a
// variable and make it again after its source was replaced.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "server_calc_support.h"

namespace {

using qcalc::Field;
using qcalc::frame;
using qcalc::ints;
using qcalc::Made;
using qcalc::recv_int;
using qcalc::values;
using qtest::DataServer;

// A series of three steps at times 0, 0.5, 2: f = (s + 1) x + 10 s and
// v = (x, y, (s + 1) z) at step s.
struct Series {
  qtest::TempDir dir{"calcseries"};
  std::unique_ptr<DataServer> s;
  const std::vector<double> times = {0.0, 0.5, 2.0};
  Series() {
    for (int k = 0; k < 3; k++) {
      const double a = k + 1, off = 10.0 * k;
      std::vector<Field> fields = {
          {"f", {[a, off](double x, double, double) { return a * x + off; }}},
          {"v", {[](double x, double, double) { return x; }, [](double, double y, double) { return y; },
                 [a](double, double, double z) { return a * z; }}},
      };
      char name[32];
      snprintf(name, sizeof name, "st_%04d.vtk", k);
      qcalc::write_file(dir.file(name), qcalc::block_vtk(4, 3, 3, fields, times[k]));
    }
    s = std::make_unique<DataServer>(dir.file("st_0000.vtk"));
  }
  int id(const char *name) const { return ds_find_var(s->model, name); }
  const Ds_part_rec &part() const { return s->model.parts[0]; }
  double f(int step, int i) const { return (step + 1) * part().x[i] + 10.0 * step; }
};

TEST(ServerCalcDepend, ComputedVariablesFollowTheActiveTime) {
  Series sr;
  const int ch = sr.s->ch;
  const Ds_part_rec &p = sr.part();
  const int n = ds_node_count(p);
  Made off = frame(ch, "compute offset var", {1}, [&] { ccsint(ch, sr.id("f")), ccsflt(ch, 1.0f); }, "f1");
  Made grad = frame(ch, "compute gradient", {1}, ints(ch, {sr.id("f"), -1, 0}), "gf");
  Made div = frame(ch, "compute divergence", {1}, ints(ch, {sr.id("v")}), "dv");
  ASSERT_GE(off.id, 0);
  ASSERT_GE(grad.id, 0);
  ASSERT_GE(div.id, 0);
  for (int step : {2, 0, 1}) {
    qcalc::active_time(ch, (float)sr.times[step]);
    std::vector<std::vector<float>> o = values(ch, false, 1, off.id), g = values(ch, true, 1, grad.id),
                                    d = values(ch, false, 1, div.id);
    ASSERT_EQ(o.size(), 1u);
    ASSERT_EQ(g.size(), 3u);
    ASSERT_EQ(d.size(), 1u);
    for (int i = 0; i < n; i++) {
      EXPECT_NEAR(o[0][i], sr.f(step, i) + 1, 1e-4) << "step " << step << " node " << i;
      EXPECT_NEAR(g[0][i], step + 1, 1e-5) << "step " << step << " node " << i;
      EXPECT_NEAR(d[0][i], step + 3, 1e-5) << "step " << step << " node " << i;
    }
  }
}

// "compute temporal mean": np, parts, kind, id, a reply, the two steps,
// name, replaced id, one reply.
int temporal_mean(int ch, int var, int first, int last, const std::string &name) {
  if (!qcalc::open(ch, "compute temporal mean", {1})) return -2;
  EXPECT_EQ(ccsint(ch, 0), 0);
  EXPECT_EQ(ccsint(ch, var), 0);
  if (recv_int(ch) == -1) return -3;
  EXPECT_EQ(ccsint(ch, first), 0);
  EXPECT_EQ(ccsint(ch, last), 0);
  qcalc::send_name(ch, name);
  EXPECT_EQ(ccsint(ch, -1), 0);
  return recv_int(ch);
}

TEST(ServerCalcDepend, TemporalMeanIsTheTimeWeightedMeanAtEveryStep) {
  Series sr;
  const int ch = sr.s->ch;
  const Ds_part_rec &p = sr.part();
  struct Case {
    int first, last;
    std::vector<double> weights;  // per step: the time each stands for
  } cases[] = {
      {0, 2, {0.25, 1.0, 0.75}},  // trapezoid over times 0, 0.5, 2
      {1, 2, {0, 0.75, 0.75}},
      {1, 1, {0, 1, 0}},
  };
  int k = 0;
  for (const Case &c : cases) {
    const int id = temporal_mean(ch, sr.id("f"), c.first, c.last, "m" + std::to_string(k++));
    ASSERT_GE(id, 0) << c.first << ".." << c.last;
    double total = 0;
    for (double w : c.weights) total += w;
    for (int step : {0, 2}) {
      qcalc::active_time(ch, (float)sr.times[step]);
      std::vector<std::vector<float>> got = values(ch, false, 1, id);
      ASSERT_EQ(got.size(), 1u);
      for (int i = 0; i < ds_node_count(p); i++) {
        double want = 0;
        for (int s = 0; s < 3; s++) want += c.weights[s] * sr.f(s, i) / total;
        EXPECT_NEAR(got[0][i], want, 1e-4) << c.first << ".." << c.last << " at step " << step;
      }
    }
  }
  EXPECT_EQ(temporal_mean(ch, sr.id("f"), 2, 5, "bad"), -1) << "steps the case does not have";
  EXPECT_EQ(temporal_mean(ch, sr.id("v"), 0, 1, "bad"), -3) << "a vector sent as a scalar";
  EXPECT_FALSE(qcalc::row_named(qcalc::get_results(ch), "bad")) << "the next request is answered";
}

// A dependency list's answer: ids and kinds.
struct Items {
  int mode = -1;
  std::vector<int> ids, kinds;
};

void send_list(int ch, const char *keyword, const std::vector<int> &ids, const std::vector<int> *kinds) {
  EXPECT_EQ(ccsstr(ch, keyword, (int)strlen(keyword)), 0);
  EXPECT_EQ(ccsint(ch, (int)ids.size()), 0);
  EXPECT_EQ(ccsinn(ch, ids.data(), (int)ids.size()), 0);
  if (kinds) {
    EXPECT_EQ(ccsinn(ch, kinds->data(), (int)kinds->size()), 0);
  }
}

Items recv_items(int ch, bool with_mode, bool always_arrays) {
  Items it;
  if (with_mode) it.mode = recv_int(ch);
  const int n = recv_int(ch);
  if (n == 0 && !always_arrays) return it;
  it.ids = qtest::recv_ints(ch, n);
  it.kinds = qtest::recv_ints(ch, n);
  return it;
}

struct Nvc {
  int changed = -1;
  std::vector<int> parts;
};

Nvc check_nvc(int ch, int id, int type) {
  EXPECT_EQ(ccsstr(ch, "check nvc exists", 16), 0);
  EXPECT_EQ(ccsint(ch, id), 0);
  EXPECT_EQ(ccsint(ch, type), 0);
  Nvc r;
  r.changed = recv_int(ch);
  const int n = recv_int(ch);
  if (n) r.parts = qtest::recv_ints(ch, n);
  return r;
}

TEST(ServerCalcDepend, DependencyRequestsFindAndRemakeWhatWasMadeFromAnItem) {
  Series sr;
  const int ch = sr.s->ch;
  const Ds_part_rec &p = sr.part();
  const int v = sr.id("v");
  // u = v + 1 (a vector), speed of u, then the divergence of u.
  Made u = frame(ch, "compute offset var", {1}, [&] { ccsint(ch, v), ccsflt(ch, 1.0f); }, "u");
  Made sp = frame(ch, "compute speed", {1}, ints(ch, {u.id}), "spu");
  ASSERT_GE(u.id, 0);
  ASSERT_GE(sp.id, 0);
  const int PART = -3;

  send_list(ch, "part var depend", {1}, nullptr);
  Items after_part = recv_items(ch, true, false);
  EXPECT_EQ(after_part.mode, 2);
  EXPECT_EQ(after_part.ids, (std::vector<int>{u.id, sp.id}));
  EXPECT_EQ(after_part.kinds, (std::vector<int>{1, 0}));

  std::vector<int> kinds = {1};
  send_list(ch, "var depend info", {u.id}, &kinds);
  Items info = recv_items(ch, false, false);
  EXPECT_EQ(info.ids, (std::vector<int>{u.id, sp.id}));
  EXPECT_EQ(info.kinds, (std::vector<int>{1, 0}));

  std::vector<int> part_kind = {PART};
  send_list(ch, "var depend info", {1}, &part_kind);
  Items of_part = recv_items(ch, false, false);
  EXPECT_EQ(of_part.ids, (std::vector<int>{1, u.id, sp.id}));
  EXPECT_EQ(of_part.kinds, (std::vector<int>{PART, 1, 0}));

  send_list(ch, "var depend list", {v}, &kinds);
  Items going = recv_items(ch, false, true);
  EXPECT_EQ(going.ids, (std::vector<int>{u.id, sp.id})) << "what goes with v when it is deleted";

  std::vector<int> zero = {0};
  send_list(ch, "var depend list", {sp.id}, &zero);
  Items nothing = recv_items(ch, false, true);
  EXPECT_TRUE(nothing.ids.empty());

  // Made, so changed once; the parts it is on.
  Nvc first = check_nvc(ch, sp.id, 0);
  EXPECT_EQ(first.changed, 1);
  EXPECT_EQ(first.parts, std::vector<int>{1});
  EXPECT_EQ(check_nvc(ch, sp.id, 0).changed, 0);
  Nvc file = check_nvc(ch, v, 1);
  EXPECT_EQ(file.changed, 0);
  EXPECT_TRUE(file.parts.empty()) << "a file variable is no computed one";

  // u replaced by v + 5 under its own id; the list, as the client then
  // sends it, makes the speed again from the new u.
  Made u2 = frame(ch, "compute offset var", {1}, [&] { ccsint(ch, v), ccsflt(ch, 5.0f); }, "", u.id);
  EXPECT_EQ(u2.id, u.id);
  std::vector<int> two_kinds = {1, 0};
  send_list(ch, "execute dependency list", {u.id, sp.id}, &two_kinds);
  EXPECT_EQ(check_nvc(ch, sp.id, 0).changed, 1);
  std::vector<std::vector<float>> got = values(ch, false, 1, sp.id);
  ASSERT_EQ(got.size(), 1u);
  for (int i = 0; i < ds_node_count(p); i++) {
    const double a = p.x[i] + 5, b = p.y[i] + 5, c = p.z[i] + 5;
    EXPECT_NEAR(got[0][i], std::sqrt(a * a + b * b + c * c), 1e-4) << "node " << i;
  }
  // Replacing u by something made from what is made from u would loop.
  Made loop = frame(ch, "compute merge", {1}, [&] { ints(ch, {sp.id, sp.id, -1})(), ccsflt(ch, 0.0f); }, "", u.id);
  EXPECT_EQ(loop.id, -1);
  EXPECT_NE(sr.s->log().find("which it would replace"), std::string::npos);
}

TEST(ServerCalcDepend, OverlongListsAreAnsweredEmptyInStep) {
  DataServer s("vtk/mixed.vtk");
  const int ch = s.ch;
  std::vector<int> ids(6000, 1), kinds(6000, -3);
  send_list(ch, "var depend info", ids, &kinds);
  Items info = recv_items(ch, false, false);
  EXPECT_TRUE(info.ids.empty());
  send_list(ch, "part var depend", ids, nullptr);
  Items parts = recv_items(ch, true, false);
  EXPECT_EQ(parts.mode, 0);
  EXPECT_TRUE(parts.ids.empty());
  // Arrays shorter than the count given.
  EXPECT_EQ(ccsstr(ch, "execute dependency list", 23), 0);
  EXPECT_EQ(ccsint(ch, 3), 0);
  EXPECT_EQ(ccsinn(ch, ids.data(), 1), 0);
  EXPECT_EQ(ccsinn(ch, kinds.data(), 1), 0);
  Nvc after = check_nvc(ch, 0, 0);
  EXPECT_EQ(after.changed, 0) << "the link still answers";
  EXPECT_NE(s.log().find("execute dependency list 3 -> refused"), std::string::npos);
}

}  // namespace

// A deactivation deletes the variable and every variable computed from it:
// the server offers the computed ones no more (their names are free again)
// and keeps offering the one read from the files.
TEST(ServerCalcDepend, DeletedComputedVariablesAreOfferedNoMore) {
  Series sr;
  const int ch = sr.s->ch;
  Made f1 = frame(ch, "compute offset var", {1}, [&] { ccsint(ch, sr.id("f")), ccsflt(ch, 1.0f); }, "f1");
  ASSERT_GE(f1.id, 0);
  Made f2 = frame(ch, "compute offset var", {1}, [&] { ccsint(ch, f1.id), ccsflt(ch, 1.0f); }, "f2");
  ASSERT_GE(f2.id, 0);
  ASSERT_NE(qcalc::row_named(qcalc::get_results(ch), "f2"), nullptr);
  for (int id : {sr.id("f"), f1.id, f2.id}) {
    ASSERT_EQ(ccsstr(ch, "delete scalar", 13), 0);
    ASSERT_EQ(ccsint(ch, id), 0);
  }
  std::vector<qcalc::Row> rows = qcalc::get_results(ch);
  EXPECT_NE(qcalc::row_named(rows, "f"), nullptr);
  EXPECT_EQ(qcalc::row_named(rows, "f1"), nullptr);
  EXPECT_EQ(qcalc::row_named(rows, "f2"), nullptr);
  Made again = frame(ch, "compute offset var", {1}, [&] { ccsint(ch, sr.id("f")), ccsflt(ch, 2.0f); }, "f1");
  EXPECT_GE(again.id, 0) << "the name is free again";
  EXPECT_NE(sr.s->log().find("delete scalar " + std::to_string(f2.id) + " (computed: deleted)"),
            std::string::npos)
      << sr.s->log();
}
