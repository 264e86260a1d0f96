// CaseMap between two real stand-in servers: the source holds a coarse box
// of hexahedra with a linear field f = x + 2y + 3z and a vector, the target
// a finer box of tetrahedra over the same space and a square beyond it.
// The client's brokering (host name, listen, connect) is run as the client
// runs it, then "compute comp query" on the target; the mapped values are
// read back node by node and compared with the field worked out here (a
// linear field is interpolated exactly).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "data_server.h"
#include "harness.h"
#include "model/model.h"
#include "server_calcmath_fixtures.h"

namespace {

using calctest::compute_math;
using calctest::part_of;
using calctest::recv_int;
using qtest::DataServer;

double f_of(double x, double y, double z) { return x + 2 * y + 3 * z; }

std::string write_source(const qtest::TempDir &dir) {
  calctest::Grid g;
  calctest::add_box(&g, 2, 2, 2, false, 1);
  g.scalars.push_back({"f", [](const std::array<double, 3> &p) { return f_of(p[0], p[1], p[2]); }});
  g.vectors.push_back({"v", [](const std::array<double, 3> &p) {
                         return std::array<double, 3>{p[2], 1.0, p[0] - p[1]};
                       }});
  const std::string path = dir.file("source.vtk");
  qtest::write_file(path, g.text());
  return path;
}

std::string write_target(const qtest::TempDir &dir) {
  calctest::Grid g;
  calctest::add_box(&g, 4, 4, 4, true, 1, 0.5);
  g.points.push_back({10, 10, 10});  // a triangle far from the source
  g.points.push_back({11, 10, 10});
  g.points.push_back({10, 11, 10});
  const int b = (int)g.points.size() - 3;
  g.cells.push_back({calctest::VTK_TRIANGLE, {b, b + 1, b + 2}});
  g.part.push_back(2);
  g.scalars.push_back({"g", [](const std::array<double, 3> &) { return 0.0; }});
  const std::string path = dir.file("target.vtk");
  qtest::write_file(path, g.text());
  return path;
}


// The link from the target to the source, brokered as the client does it.
int make_link(DataServer &src, DataServer &tgt, int port) {
  EXPECT_EQ(ccsstr(src.ch, "return hostname", 15), 0);
  char host[256];
  int len = 0;
  EXPECT_EQ(ccrstr(src.ch, 1, host, sizeof host, &len), 0);
  EXPECT_EQ(ccsstr(src.ch, "compq server listen", 19), 0);
  EXPECT_EQ(ccsint(src.ch, port), 0);
  EXPECT_EQ(recv_int(src.ch), 0);
  EXPECT_EQ(ccsstr(tgt.ch, "compq server connect", 20), 0);
  EXPECT_EQ(ccsint(tgt.ch, port), 0);
  EXPECT_EQ(ccsstr(tgt.ch, host, len), 0);
  EXPECT_EQ(recv_int(tgt.ch), 0);
  return recv_int(tgt.ch);
}

// "compute comp query" on ch: the variable id of the source with its times,
// mapped over link onto parts as name; the final status.
int comp_query(int ch, const std::vector<int> &parts, int id, int type, const std::vector<float> &times,
               int link, const std::string &name) {
  EXPECT_EQ(ccsstr(ch, "compute comp query", 18), 0);
  EXPECT_EQ(ccsint(ch, (int)parts.size()), 0);
  EXPECT_EQ(recv_int(ch), 0);
  EXPECT_EQ(ccsinn(ch, parts.data(), (int)parts.size()), 0);
  EXPECT_EQ(ccsint(ch, id), 0);
  EXPECT_EQ(ccsint(ch, type), 0);
  EXPECT_EQ(ccsint(ch, (int)times.size()), 0);
  if (times.empty()) return 0;
  EXPECT_EQ(recv_int(ch), 0);
  EXPECT_EQ(ccsfln(ch, times.data(), (int)times.size()), 0);
  EXPECT_EQ(ccsint(ch, link), 0);
  calctest::send_name(ch, name);
  EXPECT_EQ(ccsint(ch, -1), 0);
  return recv_int(ch);
}


}  // namespace

TEST(ServerCalcCaseMap, ValuesMappedBetweenTwoServers) {
  qtest::TempDir dir("casemap");
  DataServer src(write_source(dir), {"-host", "127.0.0.1"});
  DataServer tgt(write_target(dir));
  const int port = qtest::free_tcp_port();
  const int link = make_link(src, tgt, port);
  ASSERT_GE(link, 0);
  // Listening again on the same port is no fault.
  ASSERT_EQ(ccsstr(src.ch, "compq server listen", 19), 0);
  ASSERT_EQ(ccsint(src.ch, port), 0);
  EXPECT_EQ(recv_int(src.ch), 0);

  const std::vector<float> times(src.model.times.begin(), src.model.times.end());
  const int f = ds_find_var(src.model, "f"), v = ds_find_var(src.model, "v");
  EXPECT_EQ(comp_query(tgt.ch, {1, 2}, f, 0, times, link, "fm"), 0);
  EXPECT_EQ(comp_query(tgt.ch, {1}, v, 1, times, link, "vm"), 0);
  calctest::Listed fm = calctest::find_variable(tgt.ch, "fm");
  EXPECT_GE(fm.id, 0);
  EXPECT_EQ(fm.computed, 1);

  // Inside the source: the field itself at every node of the target's box.
  const Ds_part_rec &box = part_of(tgt.model, 1);
  for (int i = 0; i < ds_node_count(box); i++) {
    const std::string k = std::to_string(i + 1);
    const double x = box.x[i], y = box.y[i], z = box.z[i];
    EXPECT_NEAR(compute_math(tgt.ch, {1}, "fm[" + k + "]", "").constant, f_of(x, y, z), 1e-4) << i;
    EXPECT_NEAR(compute_math(tgt.ch, {1}, "vm[Z][" + k + "]", "").constant, x - y, 1e-4) << i;
  }
  // Beyond it: no value.
  ASSERT_EQ(ccsstr(tgt.ch, "send undef value", 16), 0);
  float undef = 0;
  ASSERT_EQ(ccrflt(tgt.ch, 1, &undef), 0);
  EXPECT_EQ(compute_math(tgt.ch, {2}, "fm[1]", "").constant, undef);
  EXPECT_NE(src.log().find("link accepted"), std::string::npos);
}

TEST(ServerCalcCaseMap, SameCaseNoTimesAndFailedLinks) {
  qtest::TempDir dir("casemap");
  DataServer src(write_source(dir), {"-host", "127.0.0.1"});
  const std::vector<float> times(src.model.times.begin(), src.model.times.end());
  const int f = ds_find_var(src.model, "f");
  // The source mapped onto itself (link -1): its own values.
  EXPECT_EQ(comp_query(src.ch, {1}, f, 0, times, -1, "self"), 0);
  const Ds_part_rec &box = part_of(src.model, 1);
  for (int i = 0; i < ds_node_count(box); i++)
    EXPECT_NEAR(compute_math(src.ch, {1}, "self[" + std::to_string(i + 1) + "]", "").constant,
                f_of(box.x[i], box.y[i], box.z[i]), 1e-5);
  // No times: the request ends there; the link answers the next one.
  EXPECT_EQ(comp_query(src.ch, {1}, f, 0, {}, -1, "none"), 0);
  EXPECT_EQ(calctest::find_variable(src.ch, "none").id, -1);
  // A link that was never made, and a variable the source lacks.
  EXPECT_EQ(comp_query(src.ch, {1}, f, 0, times, 7, "lost"), -1);
  EXPECT_EQ(comp_query(src.ch, {1}, 999, 0, times, -1, "lost"), -1);
  EXPECT_EQ(calctest::find_variable(src.ch, "lost").id, -1);
  // Nobody listens on this port: the connection fails with both ints.
  ASSERT_EQ(ccsstr(src.ch, "compq server connect", 20), 0);
  ASSERT_EQ(ccsint(src.ch, qtest::free_tcp_port()), 0);
  ASSERT_EQ(ccsstr(src.ch, "127.0.0.1", 9), 0);
  EXPECT_EQ(recv_int(src.ch), -1);
  EXPECT_EQ(recv_int(src.ch), -1);
  EXPECT_NEAR(compute_math(src.ch, {}, "1+2", "").constant, 3, 0);
}

// Both servers hold the same series: a variable mapped at the first step is
// fetched again over the link when the target is moved to another step,
// from the source's step of the same time.
TEST(ServerCalcCaseMap, MappedValuesFollowTheTargetsTime) {
  DataServer src("vtk/series/mixed_0000.vtk", {"-host", "127.0.0.1"});
  DataServer tgt("vtk/series/mixed_0000.vtk");
  const int link = make_link(src, tgt, qtest::free_tcp_port());
  ASSERT_GE(link, 0);
  const int temp = ds_find_var(src.model, "temperature");
  ASSERT_GE(temp, 0);
  const std::vector<float> times(src.model.times.begin(), src.model.times.end());
  ASSERT_GE(times.size(), 3u);
  const int part = tgt.model.parts[0].number;
  ASSERT_EQ(comp_query(tgt.ch, {part}, temp, 0, times, link, "tm"), 0);
  for (int step : {2, 0}) {
    ASSERT_EQ(ccsstr(tgt.ch, "active time", 11), 0);
    ASSERT_EQ(ccsflt(tgt.ch, times[step]), 0);
    for (int k = 0; k < 8; k++) recv_int(tgt.ch);  // the sets at that time
    std::string err;
    ASSERT_EQ(ds_step_load(&tgt.model, step, &err), 0) << err;
    const Ds_part_rec &p = tgt.model.parts[0];
    const Ds_field_rec *f = ds_field_if(p, temp, step);
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < ds_node_count(p); i++)
      EXPECT_NEAR(compute_math(tgt.ch, {part}, "tm[" + std::to_string(i + 1) + "]", "").constant, f->data[i], 1e-4)
          << "step " << step << " node " << i + 1;
  }
  EXPECT_NE(src.log().find("mapped variable " + std::to_string(temp) + " at step 2"), std::string::npos);
}
