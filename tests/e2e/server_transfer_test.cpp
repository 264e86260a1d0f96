// The stand-in server's activation and value transfer requests, asked as
// the client asks them. Values are compared with the dataset read here by
// the server's own readers; element values are checked against the element
// whose nodes the served geometry ("loadp_many" asked in the same
// representation) names, so that values and geometry agree in count and
// in order.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "base/npipe.h"
#include "compute/calc_math.h"
#include "data_server.h"
#include "harness.h"
#include "plot3d_grid.h"
#include "readers/readers.h"
#include "requests/calc_wire.h"
#include "server_calc_support.h"
#include "server_calcmath_fixtures.h"
#include "server_run.h"

namespace {

using qtest::DataServer;
using qtest::recv_floats;
using qtest::recv_ints;

// The geometry of one part as "loadp_many" serves it.
struct Geometry {
  int status = -1, nodes = 0, elems = 0;
  std::vector<float> xyz[3];               // the nodes' coordinates
  std::vector<std::vector<int>> elements;  // 0-based node numbers of each element
};

std::vector<Geometry> load_geometry(int ch, const std::vector<int> &parts, int rep, float angle) {
  const int m = (int)parts.size();
  std::vector<int> reps(m, rep), disps(m, -1);
  std::vector<float> factors(m, 1.0f), angles(m, angle);
  EXPECT_EQ(ccsstr(ch, "loadp_many", 10), 0);
  EXPECT_EQ(ccsint(ch, m), 0);
  EXPECT_EQ(ccsinn(ch, parts.data(), m), 0);
  EXPECT_EQ(ccsinn(ch, reps.data(), m), 0);
  EXPECT_EQ(ccsinn(ch, disps.data(), m), 0);
  EXPECT_EQ(ccsfln(ch, factors.data(), m), 0);
  EXPECT_EQ(ccsfln(ch, angles.data(), m), 0);
  std::vector<int> st = recv_ints(ch, m), rp = recv_ints(ch, m), n = recv_ints(ch, m),
                   e = recv_ints(ch, m), l = recv_ints(ch, m), structured = recv_ints(ch, m);
  std::vector<Geometry> g(m);
  for (int k = 0; k < m; k++) {
    g[k].status = st[k];
    g[k].nodes = n[k];
    g[k].elems = e[k];
  }
  for (int k = 0; k < m; k++)
    if (st[k] == 0 && n[k] > 0)
      for (int c = 0; c < 3; c++) g[k].xyz[c] = recv_floats(ch, n[k]);
  for (int k = 0; k < m; k++) {
    if (st[k] != 0 || n[k] <= 0) continue;
    int marker = 0;
    EXPECT_EQ(ccrint(ch, 1, &marker), 0);
    if (marker == 1) {
      std::vector<int> starts = recv_ints(ch, e[k]), conn = recv_ints(ch, l[k]);
      for (int el = 0; el < e[k]; el++) {
        int to = el + 1 < e[k] ? starts[el + 1] : l[k];
        std::vector<int> nodes;
        for (int q = starts[el]; q < to; q++) nodes.push_back(conn[q] - 1);
        g[k].elements.push_back(nodes);
      }
      EXPECT_EQ(ccrint(ch, 1, &marker), 0);
    }
    EXPECT_EQ(marker, 0);
  }
  return g;
}

// One part's reply to "load scalar parts" / "load vector parts": the five
// flags and its values, component by component (real ones, then imaginary).
struct Values {
  int status = 0, rep = 0, count = 0, undefined = 0, defined = 0;
  std::vector<std::vector<float>> comps;
};

// Reads one value block of n values (scalars or vectors) into comps.
void recv_block(int ch, bool vectors, int n, std::vector<std::vector<float>> *comps) {
  std::vector<float> buf(3 * (size_t)std::max(n, 1));
  int got = -1;
  if (!vectors) {
    ASSERT_EQ(ccrnscl(ch, 1, buf.data(), n, &got), 0);
    ASSERT_EQ(got, n);
    comps->emplace_back(buf.begin(), buf.begin() + n);
    return;
  }
  ASSERT_EQ(ccrnvec(ch, 1, buf.data(), n, &got), 0);
  ASSERT_EQ(got, n);
  for (int c = 0; c < 3; c++) {
    std::vector<float> one(n);
    for (int k = 0; k < n; k++) one[k] = buf[3 * (size_t)k + c];
    comps->push_back(one);
  }
}

std::vector<Values> load_values(int ch, bool vectors, const std::vector<int> &parts, int rep,
                                int id, bool complex) {
  const int n = (int)parts.size();
  std::vector<int> reps(n, rep);
  EXPECT_EQ(ccsstr(ch, vectors ? "load vector parts" : "load scalar parts", 17), 0);
  EXPECT_EQ(ccsint(ch, n), 0);
  EXPECT_EQ(ccsinn(ch, parts.data(), n), 0);
  EXPECT_EQ(ccsinn(ch, reps.data(), n), 0);
  EXPECT_EQ(ccsint(ch, id), 0);
  std::vector<int> a[5];
  for (auto &v : a) v = recv_ints(ch, n);
  int unused = -1;
  EXPECT_EQ(ccrint(ch, 1, &unused), 0);
  std::vector<Values> out(n);
  for (int k = 0; k < n; k++) {
    out[k] = {a[0][k], a[1][k], a[2][k], a[3][k], a[4][k], {}};
    if (out[k].status == -1 || out[k].count == 0) continue;
    recv_block(ch, vectors, out[k].count, &out[k].comps);
    if (complex) recv_block(ch, vectors, out[k].count, &out[k].comps);
  }
  return out;
}

// The lowest-numbered element of p whose nodes include all of nodes; -1 none.
int element_holding(const Ds_part_rec &p, const std::vector<int> &nodes) {
  for (int e = 0; e < ds_elem_count(p); e++) {
    std::set<int> own(p.elem_conn.begin() + p.elem_off[e], p.elem_conn.begin() + p.elem_off[e + 1]);
    bool all = true;
    for (int v : nodes) all = all && own.count(v);
    if (all) return e;
  }
  return -1;
}

// The node of p at the position of each node the geometry served (the
// lowest-numbered of equal ones); -1 for a position p has no node at.
std::vector<int> model_nodes(const Ds_part_rec &p, const Geometry &g) {
  std::map<std::array<float, 3>, int> node_at;
  for (int n = ds_node_count(p) - 1; n >= 0; n--) node_at[{p.x[n], p.y[n], p.z[n]}] = n;
  std::vector<int> out;
  for (int k = 0; k < g.nodes; k++) {
    auto found = node_at.find({g.xyz[0][k], g.xyz[1][k], g.xyz[2][k]});
    out.push_back(found == node_at.end() ? -1 : found->second);
  }
  return out;
}

int var_id(const Ds_case_rec &c, const char *name) {
  int id = ds_find_var(c, name);
  EXPECT_GE(id, 0) << name;
  return id;
}

// Has the server make part number from an I, J, K range (start, end, step
// each) of zone, keeping all its cells.
void create_range_part(int ch, int number, int zone, const std::vector<int> &range) {
  const int all_cells = 2;
  int status = -1;
  ASSERT_EQ(ccsstr(ch, "create plot3d part", 18), 0);
  ASSERT_EQ(ccsint(ch, number), 0);
  ASSERT_EQ(ccsinn(ch, range.data(), 9), 0);
  ASSERT_EQ(ccsint(ch, 1), 0);
  ASSERT_EQ(ccrint(ch, 1, &status), 0);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(ccsinn(ch, &zone, 1), 0);
  ASSERT_EQ(ccsint(ch, all_cells), 0);
  ASSERT_EQ(ccrint(ch, 1, &status), 0);
  ASSERT_EQ(status, 0);
}

// Pings the server with a request of known answer: the link is in step.
void expect_in_step(int ch, const Ds_case_rec &model) {
  int n = -1;
  ASSERT_EQ(ccsstr(ch, "part info", 9), 0);
  ASSERT_EQ(ccrint(ch, 1, &n), 0);
  ASSERT_EQ(n, (int)model.parts.size());
  for (int k = 0; k < n; k++) {
    int number = 0, len = 0;
    char name[64];
    ASSERT_EQ(ccrint(ch, 1, &number), 0);
    ASSERT_EQ(ccrstr(ch, 1, name, 49, &len), 0);
  }
}

}  // namespace

// A table of exchanges: node and element variables, scalar, vector and
// complex, in the full, border, feature-angle and bounding-box
// representations, with a part the server does not hold in every list.
TEST(ServerTransfer, ValuesAgreeWithGeometryAndModel) {
  DataServer s("vtk/mixed.vtk");
  const Ds_case_rec &m = s.model;
  struct {
    const char *var;
    bool vectors;
    int rep;
  } cases[] = {
      {"temperature", false, 3}, {"temperature", false, 1}, {"pressure", false, 1},
      {"pressure", false, 3},    {"pressure", false, 2},    {"velocity", true, 1},
      {"harmonic", false, 3},    {"temperature", false, 5}, {"pressure", false, 5},
  };
  const std::vector<int> parts = {1, 99, 2, 3};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.var) + " rep " + std::to_string(c.rep));
    const int id = var_id(m, c.var);
    const Ds_var_rec &v = m.vars[id];
    const bool complex = v.kind == DS_COMPLEX_SCALAR || v.kind == DS_COMPLEX_VECTOR;
    const bool at_nodes = v.where == DS_AT_NODES;
    std::vector<Geometry> geo = load_geometry(s.ch, parts, c.rep, 30.0f);
    std::vector<Values> got = load_values(s.ch, c.vectors, parts, c.rep, id, complex);
    ASSERT_EQ(got.size(), parts.size());
    for (size_t k = 0; k < parts.size(); k++) {
      SCOPED_TRACE("part " + std::to_string(parts[k]));
      const Values &g = got[k];
      EXPECT_EQ(g.rep, c.rep);
      if (parts[k] == 99) {
        EXPECT_EQ(g.status, -1);
        EXPECT_EQ(g.count, 0);
        continue;
      }
      ASSERT_EQ(g.status, 0);
      // As many values as the geometry has nodes, or elements.
      ASSERT_EQ(g.count, at_nodes ? geo[k].nodes : geo[k].elems);
      ASSERT_GT(g.count, 0);
      const size_t comps = (size_t)ds_var_components(v.kind);
      ASSERT_EQ(g.comps.size(), comps);
      if (c.rep == 5) {
        // The box's own corners and edges carry no value of the part.
        for (const auto &comp : g.comps)
          for (float x : comp) EXPECT_EQ(x, g.comps[0][0]);
        EXPECT_EQ(g.undefined, 1);
        EXPECT_EQ(g.defined, 0);
        continue;
      }
      EXPECT_EQ(g.undefined, 0);
      EXPECT_EQ(g.defined, 1);
      const Ds_part_rec &p = m.parts[parts[k] - 1];
      const Ds_field_rec *f = ds_field_if(p, id, 0);
      ASSERT_NE(f, nullptr);
      const int have = at_nodes ? ds_node_count(p) : ds_elem_count(p);
      const std::vector<int> at = model_nodes(p, geo[k]);
      for (size_t cpt = 0; cpt < comps; cpt++) {
        const float *want = f->data.data() + cpt * have;
        if (at_nodes) {
          // Each served node carries the value of the model's node there.
          for (int n = 0; n < g.count; n++) {
            ASSERT_GE(at[n], 0) << "node " << n;
            EXPECT_EQ(g.comps[cpt][n], want[at[n]]) << "node " << n << " component " << cpt;
          }
          continue;
        }
        for (int e = 0; e < g.count; e++) {
          std::vector<int> nodes;
          for (int v : geo[k].elements[e]) nodes.push_back(at[v]);
          if (c.rep == 2) {
            // An edge carries the value of one of the elements that hold it.
            bool found = false;
            for (int el = 0; el < ds_elem_count(p) && !found; el++) {
              std::set<int> own(p.elem_conn.begin() + p.elem_off[el],
                                p.elem_conn.begin() + p.elem_off[el + 1]);
              found = own.count(nodes[0]) && own.count(nodes[1]) && want[el] == g.comps[cpt][e];
            }
            EXPECT_TRUE(found) << "edge " << e;
          } else {
            int el = element_holding(p, nodes);
            ASSERT_GE(el, 0) << e;
            EXPECT_EQ(g.comps[cpt][e], want[el]) << "element " << e;
          }
        }
      }
    }
  }
  EXPECT_NE(s.log().find("load vector parts 4: var " + std::to_string(var_id(m, "velocity"))),
            std::string::npos)
      << s.log();
}

// A tensor, an unknown id and a variable of the other kind are refused part
// by part (status -1, nothing follows), and the link goes on; "add" answers
// 1 for a variable of its kind and 0 otherwise.
TEST(ServerTransfer, RefusedVariablesKeepTheLinkInStep) {
  DataServer s("vtk/mixed.vtk");
  const Ds_case_rec &m = s.model;
  const int stress = var_id(m, "stress"), temperature = var_id(m, "temperature"),
            velocity = var_id(m, "velocity");
  struct {
    bool vectors;
    int id;
  } refused[] = {{false, stress}, {true, stress}, {false, 999}, {true, -5},
                 {true, temperature}, {false, velocity}};
  for (const auto &r : refused) {
    SCOPED_TRACE(std::to_string(r.id));
    std::vector<Values> got = load_values(s.ch, r.vectors, {1, 2}, 1, r.id, false);
    for (const Values &g : got) {
      EXPECT_EQ(g.status, -1);
      EXPECT_EQ(g.count, 0);
    }
    expect_in_step(s.ch, m);
  }
  struct {
    const char *request;
    int id, reply;
  } adds[] = {{"add tensor", stress, 1},      {"add scalar", stress, 0},
              {"add scalar", temperature, 1}, {"add vector", temperature, 0},
              {"add vector", velocity, 1},    {"add scalar", 999, 0},
              {"add tensor", -1, 0}};
  for (const auto &a : adds) {
    SCOPED_TRACE(std::string(a.request) + " " + std::to_string(a.id));
    int reply = -1;
    ASSERT_EQ(ccsstr(s.ch, a.request, 10), 0);
    ASSERT_EQ(ccsint(s.ch, a.id), 0);
    ASSERT_EQ(ccrint(s.ch, 1, &reply), 0);
    EXPECT_EQ(reply, a.reply);
  }
  for (const char *del : {"delete scalar", "delete vector", "delete tensor", "delete constant"}) {
    ASSERT_EQ(ccsstr(s.ch, del, 0), 0);
    ASSERT_EQ(ccsint(s.ch, 12345), 0);
  }
  expect_in_step(s.ch, m);
}

// "load results" serves the active scalars and vectors of one part in the
// representation the client names; deleting a variable takes it out.
TEST(ServerTransfer, LoadResultsServesTheActiveVariables) {
  DataServer s("vtk/mixed.vtk");
  const Ds_case_rec &m = s.model;
  const int temperature = var_id(m, "temperature"), pressure = var_id(m, "pressure"),
            velocity = var_id(m, "velocity"), harmonic = var_id(m, "harmonic");
  int flag = -1;
  // Nothing active yet: the flag is 0 and nothing follows.
  ASSERT_EQ(ccsstr(s.ch, "load results", 12), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &flag), 0);
  EXPECT_EQ(flag, 0);
  for (int id : {temperature, pressure, harmonic}) {
    int reply = -1;
    ASSERT_EQ(ccsstr(s.ch, "add scalar", 10), 0);
    ASSERT_EQ(ccsint(s.ch, id), 0);
    ASSERT_EQ(ccrint(s.ch, 1, &reply), 0);
  }
  int reply = -1;
  ASSERT_EQ(ccsstr(s.ch, "add vector", 10), 0);
  ASSERT_EQ(ccsint(s.ch, velocity), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &reply), 0);

  std::vector<Geometry> geo = load_geometry(s.ch, {2}, 1, 30.0f);
  const Ds_part_rec &p = m.parts[1];
  const std::vector<int> at = model_nodes(p, geo[0]);
  auto load_results = [&](std::vector<int> *scalar_ids) {
    ASSERT_EQ(ccsstr(s.ch, "load results", 12), 0);
    ASSERT_EQ(ccsint(s.ch, 2), 0);
    ASSERT_EQ(ccrint(s.ch, 1, &flag), 0);
    ASSERT_EQ(flag, 1);
    ASSERT_EQ(ccsint(s.ch, 1), 0);
    for (bool vectors : {false, true}) {
      int n = -1;
      ASSERT_EQ(ccrint(s.ch, 1, &n), 0);
      for (int k = 0; k < n; k++) {
        int id = -1, count = -1, unused = -1;
        ASSERT_EQ(ccrint(s.ch, 1, &id), 0);
        ASSERT_EQ(ccrint(s.ch, 1, &count), 0);
        ASSERT_EQ(ccrint(s.ch, 1, &unused), 0);
        ASSERT_TRUE(id >= 0 && id < (int)m.vars.size()) << id;
        const Ds_var_rec &v = m.vars[id];
        const bool at_nodes = v.where == DS_AT_NODES;
        EXPECT_EQ(count, at_nodes ? geo[0].nodes : geo[0].elems) << v.name;
        std::vector<std::vector<float>> comps;
        recv_block(s.ch, vectors, count, &comps);
        if (v.kind == DS_COMPLEX_SCALAR) recv_block(s.ch, vectors, count, &comps);
        ASSERT_EQ((int)comps.size(), ds_var_components(v.kind)) << v.name;
        const Ds_field_rec *f = ds_field_if(p, id, 0);
        ASSERT_NE(f, nullptr);
        const int have = at_nodes ? ds_node_count(p) : ds_elem_count(p);
        for (size_t c = 0; c < comps.size(); c++)
          for (int e = 0; e < count; e++) {
            std::vector<int> corners;
            if (!at_nodes)
              for (int v : geo[0].elements[e]) corners.push_back(at[v]);
            int from = at_nodes ? at[e] : element_holding(p, corners);
            EXPECT_EQ(comps[c][e], f->data[c * have + from]) << v.name << " " << e;
          }
        if (vectors) {
          EXPECT_EQ(id, velocity);
        } else {
          scalar_ids->push_back(id);
        }
      }
      if (vectors) {
        EXPECT_EQ(n, 1);
      }
    }
  };
  std::vector<int> ids;
  load_results(&ids);
  std::sort(ids.begin(), ids.end());
  std::vector<int> want = {temperature, pressure, harmonic};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(ids, want);

  ASSERT_EQ(ccsstr(s.ch, "delete scalar", 13), 0);
  ASSERT_EQ(ccsint(s.ch, pressure), 0);
  ids.clear();
  load_results(&ids);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), pressure), 0);
  EXPECT_EQ(ids.size(), 2u);

  // A part not held: flag 0. Representation 4 (not loaded): nothing follows.
  ASSERT_EQ(ccsstr(s.ch, "load results", 12), 0);
  ASSERT_EQ(ccsint(s.ch, 99), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &flag), 0);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(ccsstr(s.ch, "load results", 12), 0);
  ASSERT_EQ(ccsint(s.ch, 2), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &flag), 0);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(ccsint(s.ch, 4), 0);
  ASSERT_EQ(ccsstr(s.ch, "update_result_no_recompute", 26), 0);
  expect_in_step(s.ch, m);
}

// "load 1 constant" answers a constant's value at the current step and
// refuses an id that is not a constant; "orig avail scalars" names the
// scalars of the files.
TEST(ServerTransfer, ConstantAndOriginalScalars) {
  DataServer s("vtk/mixed.vtk");
  const Ds_case_rec &m = s.model;
  int constant = -1;
  for (size_t id = 0; id < m.vars.size(); id++)
    if (m.vars[id].kind == DS_CONSTANT) constant = (int)id;
  ASSERT_GE(constant, 0);
  struct {
    int id, status;
  } asked[] = {{constant, 1}, {var_id(m, "temperature"), 0}, {-1, 0}, {100000, 0}};
  for (const auto &a : asked) {
    int status = -1;
    ASSERT_EQ(ccsstr(s.ch, "load 1 constant", 15), 0);
    ASSERT_EQ(ccsint(s.ch, a.id), 0);
    ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
    EXPECT_EQ(status, a.status) << a.id;
    if (status) {
      float value = 0;
      ASSERT_EQ(ccrflt(s.ch, 1, &value), 0);
      EXPECT_EQ(value, m.vars[a.id].constants[0]);
    }
  }
  ASSERT_EQ(ccsstr(s.ch, "orig avail scalars", 18), 0);
  int n = -1, status = -1;
  ASSERT_EQ(ccrint(s.ch, 1, &n), 0);
  std::vector<std::string> names;
  for (int k = 0; k < n; k++) {
    char name[80];
    int len = 0;
    ASSERT_EQ(ccrstr(s.ch, 1, name, 79, &len), 0);
    names.emplace_back(name, len);
  }
  ASSERT_EQ(ccrint(s.ch, 1, &status), 0);
  EXPECT_EQ(status, 0);
  std::vector<std::string> want;
  for (const Ds_var_rec &v : m.vars)
    if (v.kind == DS_SCALAR && v.computed == 0) want.push_back(v.name);
  EXPECT_EQ(names, want);
  EXPECT_NE(std::find(names.begin(), names.end(), "pressure"), names.end());
}

// Over named pipes a vector block is the count and raw x y z triples.
TEST(ServerTransfer, VectorsOverPipesGoAsTriples) {
  qtest::TempDir work("srvxferpipe");
  char p1[1024], p2[1024];
  ASSERT_EQ(npmknames(p1, p2, sizeof p1), 0);
  std::string data = qtest::test_data() + "/vtk/mixed.vtk";
  Ds_case_rec model;
  std::string err;
  ASSERT_EQ(read_dataset(&model, data, "", &err), 0) << err;
  std::string line = qtest::server_bin() + " -pipe " + p1 + " " + p2 + " -data " + data;
  int pid = npfork(line.c_str(), 0, 0, 0);
  ASSERT_GT(pid, 0);
  int ch = -1, out = -1;
  ASSERT_EQ(ccstrt(0, nullptr, pid, &ch, 1, p1, p2), 0);
  ASSERT_EQ(ccacpt(ch, 1, &out), 0);
  ASSERT_EQ(qtest::client_handshake(ch, -1), 1);
  const int velocity = var_id(model, "velocity");
  std::vector<Values> got = load_values(ch, true, {1}, 3, velocity, false);
  ASSERT_EQ(got.size(), 1u);
  const Ds_part_rec &p = model.parts[0];
  const Ds_field_rec *f = ds_field_if(p, velocity, 0);
  ASSERT_NE(f, nullptr);
  const int n = ds_node_count(p);
  ASSERT_EQ(got[0].count, n);
  for (int c = 0; c < 3; c++)
    EXPECT_EQ(got[0].comps[c], std::vector<float>(f->data.begin() + c * n,
                                                  f->data.begin() + (c + 1) * n));
  ASSERT_EQ(ccp_send_exit_sigsafe(ch), 0);
  int status = -1;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ccend(ch);
}

// A part the part builder made from a range of a structured zone is served
// too: its values are those of the zone at the nodes the range samples.
TEST(ServerTransfer, PartsMadeFromARangeAreServed) {
  const std::string grid = qtest::test_data() + "/plot3d/zones3_fbe.xyz",
                    q = qtest::test_data() + "/plot3d/zones3_fbe.q";
  DataServer s(grid, {"-result", q});
  const Ds_case_rec &m = s.model;
  const Ds_part_rec &zone = m.parts[1];
  const std::vector<int> range = {1, zone.ijk[0], 2, 1, zone.ijk[1], 1, 2, zone.ijk[2], 1};
  const int number = 50;
  create_range_part(s.ch, number, 2, range);

  // The sampled nodes, I fastest, as the range names them: every step from
  // its start, and its end where the step passes over it.
  const auto layers = [&range](int at) {
    std::vector<int> v;
    for (int x = range[at]; x <= range[at + 1]; x += range[at + 2]) v.push_back(x);
    if (v.empty() || v.back() != range[at + 1]) v.push_back(range[at + 1]);
    return v;
  };
  std::vector<int> sampled;
  for (int k : layers(6))
    for (int j : layers(3))
      for (int i : layers(0))
        sampled.push_back(i - 1 + zone.ijk[0] * (j - 1 + zone.ijk[1] * (k - 1)));
  // In full the part goes with every sampled node, in order; its border
  // with those of its faces.
  for (int rep : {3, 1}) {
    SCOPED_TRACE("rep " + std::to_string(rep));
    std::vector<Geometry> geo = load_geometry(s.ch, {number}, rep, 30.0f);
    const std::vector<int> at = model_nodes(zone, geo[0]);
    std::vector<int> served;
    for (int n : at) {
      ASSERT_NE(std::find(sampled.begin(), sampled.end(), n), sampled.end()) << n;
      served.push_back(n);
    }
    if (rep == 3) {
      EXPECT_EQ(served, sampled);
    }
    for (const char *name : {"Density", "Momentum"}) {
      SCOPED_TRACE(name);
      const int id = var_id(m, name);
      const bool vectors = m.vars[id].kind == DS_VECTOR;
      std::vector<Values> got = load_values(s.ch, vectors, {number}, rep, id, false);
      ASSERT_EQ(got[0].status, 0);
      ASSERT_EQ(got[0].count, (int)served.size());
      const Ds_field_rec *f = ds_field_if(zone, id, 0);
      ASSERT_NE(f, nullptr);
      const int have = ds_node_count(zone);
      ASSERT_EQ(got[0].comps.size(), vectors ? 3u : 1u);
      for (size_t c = 0; c < got[0].comps.size(); c++)
        for (size_t k = 0; k < served.size(); k++)
          EXPECT_EQ(got[0].comps[c][k], f->data[c * have + served[k]]) << c << " " << k;
    }
  }
}

// A border or feature-angle representation goes with the nodes its elements
// hold and no other, in the part's order, each at its own position; the full
// one with all of them. A block's border leaves out its inner nodes; its
// feature edges the middles of its sides too. Each border face's corners are
// nodes of one side of the block next to each other: on the 16^3 block the
// border's nodes run over many words of the stand-in's table of the nodes
// sent.
TEST(ServerTransfer, ARepresentationGoesWithTheNodesItsElementsHold) {
  for (const char *base : {"zones3_fbe", "block16"}) {
    SCOPED_TRACE(base);
    const std::string grid = qtest::test_data() + "/plot3d/" + base + ".xyz",
                      q = qtest::test_data() + "/plot3d/" + base + ".q";
    DataServer s(grid, {"-result", q});
    int number = 0;
    for (const Ds_part_rec &p : s.model.parts)
      if (!number && p.ijk[0] >= 3 && p.ijk[1] >= 3 && p.ijk[2] >= 3) number = p.number;
    ASSERT_GT(number, 0) << "no zone with inner nodes";
    const Ds_part_rec &block = s.model.parts[number - 1];
    const int all = ds_node_count(block),
              border = all - (block.ijk[0] - 2) * (block.ijk[1] - 2) * (block.ijk[2] - 2);
    const struct {
      int rep, nodes;  // -1: fewer than the border's
    } cases[] = {{3, all}, {0, border}, {1, border}, {2, -1}};
    for (const auto &c : cases) {
      SCOPED_TRACE("rep " + std::to_string(c.rep));
      std::vector<Geometry> geo = load_geometry(s.ch, {number}, c.rep, 30.0f);
      ASSERT_EQ(geo[0].status, 0);
      if (c.nodes < 0) {
        EXPECT_LT(geo[0].nodes, border);
      } else {
        EXPECT_EQ(geo[0].nodes, c.nodes);
      }
      const std::vector<int> at = model_nodes(block, geo[0]);
      std::vector<int> held(geo[0].nodes, 0);
      for (const auto &e : geo[0].elements)
        for (int v : e) {
          ASSERT_TRUE(v >= 0 && v < geo[0].nodes) << v;
          held[v] = 1;
        }
      for (int n = 0; n < geo[0].nodes; n++) {
        EXPECT_EQ(held[n], 1) << "node " << n << " is on no element";
        ASSERT_GE(at[n], 0) << "node " << n << " is at no node of the block";
        if (n > 0) {
          EXPECT_GT(at[n], at[n - 1]) << "node " << n << " out of the block's order";
        }
      }
      if (c.rep != 0 && c.rep != 1) continue;
      const int I = block.ijk[0], J = block.ijk[1], K = block.ijk[2];
      for (size_t e = 0; e < geo[0].elements.size(); e++) {
        int lo[3] = {I, J, K}, hi[3] = {-1, -1, -1};
        for (int v : geo[0].elements[e]) {
          const int ijk[3] = {at[v] % I, at[v] / I % J, at[v] / (I * J)};
          for (int d = 0; d < 3; d++) lo[d] = std::min(lo[d], ijk[d]), hi[d] = std::max(hi[d], ijk[d]);
        }
        bool on_a_side = false, next_to_each_other = true;
        for (int d = 0; d < 3; d++) {
          on_a_side = on_a_side || (lo[d] == hi[d] && (lo[d] == 0 || lo[d] == block.ijk[d] - 1));
          next_to_each_other = next_to_each_other && hi[d] - lo[d] <= 1;
        }
        ASSERT_TRUE(on_a_side && next_to_each_other)
            << "face " << e << " spans I " << lo[0] << "-" << hi[0] << " J " << lo[1] << "-" << hi[1]
            << " K " << lo[2] << "-" << hi[2];
      }
    }
    expect_in_step(s.ch, s.model);
  }
}

// Parts of a group whose shared faces were taken out of their borders: an
// element variable's values follow the trimmed border that went, face for
// face, not the whole one.
TEST(ServerTransfer, ElementValuesFollowABorderTrimmedForAGroup) {
  // Two parts of two hexahedra each in a row along x: parts 1 and 2 share
  // the face at x = 2.
  qtest::TempDir dir("srvgroup");
  std::string text = "# vtk DataFile Version 3.0\nrow\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 20 float\n";
  for (int i = 0; i <= 4; i++)
    for (int k = 0; k < 2; k++)
      for (int j = 0; j < 2; j++) text += std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(k) + "\n";
  text += "CELLS 4 36\n";
  for (int i = 0; i < 4; i++) {
    int a = 4 * i, b = 4 * (i + 1);
    text += "8 " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(b + 1) + " " +
            std::to_string(a + 1) + " " + std::to_string(a + 2) + " " + std::to_string(b + 2) + " " +
            std::to_string(b + 3) + " " + std::to_string(a + 3) + "\n";
  }
  text += "CELL_TYPES 4\n12\n12\n12\n12\nCELL_DATA 4\nSCALARS pressure float 1\n"
          "LOOKUP_TABLE default\n10\n20\n30\n40\nFIELD FieldData 1\npart 1 4 int\n1\n1\n2\n2\n";
  qtest::write_file(dir.file("row.vtk"), text);
  DataServer s(dir.file("row.vtk"));
  const Ds_case_rec &m = s.model;
  ASSERT_EQ(m.parts.size(), 2u);
  const std::vector<int> parts = {1, 2};
  const int pressure = var_id(m, "pressure");
  std::vector<Geometry> whole = load_geometry(s.ch, parts, 1, 0.0f);
  ASSERT_EQ(ccsstr(s.ch, "remove_boundary_for_group", 25), 0);
  ASSERT_EQ(ccsinn(s.ch, parts.data(), (int)parts.size()), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(ccsflt(s.ch, 0.0f), 0);
  std::vector<Geometry> trimmed = load_geometry(s.ch, parts, 1, 0.0f);
  std::vector<Values> got = load_values(s.ch, false, parts, 1, pressure, false);
  int shared = 0;
  for (size_t k = 0; k < parts.size(); k++) {
    SCOPED_TRACE("part " + std::to_string(parts[k]));
    shared += whole[k].elems - trimmed[k].elems;
    ASSERT_EQ(got[k].status, 0);
    ASSERT_EQ(got[k].count, trimmed[k].elems);
    const Ds_part_rec &p = m.parts[parts[k] - 1];
    const float *want = ds_field_if(p, pressure, 0)->data.data();
    for (int e = 0; e < got[k].count; e++) {
      int el = element_holding(p, trimmed[k].elements[e]);
      ASSERT_GE(el, 0) << e;
      EXPECT_EQ(got[k].comps[0][e], want[el]) << "face " << e;
    }
  }
  EXPECT_GT(shared, 0) << "the parts share no face: the case shows nothing";
  expect_in_step(s.ch, m);
}

// Deleting a part made from a range forgets how it was made too: a later
// update of another range part changes that part, and its values follow.
TEST(ServerTransfer, DeletingARangePartKeepsTheOthersUpdatable) {
  const std::string grid = qtest::test_data() + "/plot3d/zones3_fbe.xyz",
                    q = qtest::test_data() + "/plot3d/zones3_fbe.q";
  DataServer s(grid, {"-result", q});
  const Ds_case_rec &m = s.model;
  const Ds_part_rec &zone = m.parts[1];
  const int ni = zone.ijk[0], nj = zone.ijk[1], nk = zone.ijk[2];
  create_range_part(s.ch, 50, 2, {1, ni, 1, 1, nj, 1, 1, nk, 1});
  create_range_part(s.ch, 51, 2, {1, ni, 1, 1, nj, 1, 1, 1, 1});
  ASSERT_EQ(ccsstr(s.ch, "delete", 6), 0);
  ASSERT_EQ(ccsint(s.ch, 50), 0);
  // Part 51 becomes the plane k = nk.
  const std::vector<int> plane = {1, ni, 1, 1, nj, 1, nk, nk, 1};
  int reply = -1;
  const int one = 51;
  ASSERT_EQ(ccsstr(s.ch, "update struct parts", 19), 0);
  ASSERT_EQ(ccsint(s.ch, 1), 0);
  ASSERT_EQ(ccsinn(s.ch, &one, 1), 0);
  ASSERT_EQ(ccsinn(s.ch, plane.data(), 9), 0);
  ASSERT_EQ(ccrint(s.ch, 1, &reply), 0);
  EXPECT_EQ(reply, 1);
  std::vector<Geometry> geo = load_geometry(s.ch, {50, 51}, 3, 30.0f);
  EXPECT_NE(geo[0].status, 0);  // deleted
  ASSERT_EQ(geo[1].status, 0);
  ASSERT_EQ(geo[1].nodes, ni * nj);
  const int density = var_id(m, "Density");
  std::vector<Values> got = load_values(s.ch, false, {51}, 3, density, false);
  ASSERT_EQ(got[0].status, 0);
  ASSERT_EQ(got[0].count, ni * nj);
  const Ds_field_rec *f = ds_field_if(zone, density, 0);
  ASSERT_NE(f, nullptr);
  for (int k = 0; k < ni * nj; k++)
    EXPECT_EQ(got[0].comps[0][k], f->data[(size_t)ni * nj * (nk - 1) + k]) << k;
}

namespace {

// A variable the calculator computes on a part made from a range (not on
// the files' own zones) has its range served from that part's values.
TEST(ServerTransfer, TheRangeOfAVariableComputedOnARangePartIsItsValues) {
  const std::string grid = qtest::test_data() + "/plot3d/zones3_fbe.xyz",
                    q = qtest::test_data() + "/plot3d/zones3_fbe.q";
  DataServer s(grid, {"-result", q});
  const Ds_part_rec &zone = s.model.parts[1];
  create_range_part(s.ch, 50, 2, {1, zone.ijk[0], 1, 1, zone.ijk[1], 1, 1, zone.ijk[2], 1});
  const int momentum = ds_find_var(s.model, "Momentum");
  ASSERT_GE(momentum, 0);
  // The part's values are made when the client first loads them.
  ASSERT_EQ(qcalc::values(s.ch, true, 50, momentum).size(), 3u);
  qcalc::Made made = qcalc::frame(s.ch, "compute speed", {50}, qcalc::ints(s.ch, {momentum}), "spd");
  ASSERT_GE(made.id, 0) << s.log();
  const std::vector<std::vector<float>> got = qcalc::values(s.ch, false, 50, made.id);
  ASSERT_EQ(got.size(), 1u);
  ASSERT_FALSE(got[0].empty());
  const float lo = *std::min_element(got[0].begin(), got[0].end()),
              hi = *std::max_element(got[0].begin(), got[0].end());
  ASSERT_LT(lo, hi);
  ASSERT_EQ(ccsstr(s.ch, "sminm", 5), 0);
  ASSERT_EQ(ccsint(s.ch, made.id), 0);
  float range[2] = {0, 0};
  ASSERT_EQ(ccrflt(s.ch, 1, &range[0]), 0);
  ASSERT_EQ(ccrflt(s.ch, 1, &range[1]), 0);
  EXPECT_FLOAT_EQ(range[0], lo);
  EXPECT_FLOAT_EQ(range[1], hi);
  expect_in_step(s.ch, s.model);
}

}  // namespace

// Has the server copy case part id whole for the client ("create quivane
// parts", no ranges); the number it gave.
int create_whole_copy(int ch, int id) {
  int m = -1, status = -1;
  EXPECT_EQ(ccsstr(ch, "create quivane parts", 20), 0);
  EXPECT_EQ(ccsint(ch, 1), 0);
  EXPECT_EQ(ccsint(ch, 0), 0);
  EXPECT_EQ(ccsinn(ch, &id, 1), 0);
  EXPECT_EQ(ccrint(ch, 1, &m), 0);
  EXPECT_EQ(m, 1);
  if (m != 1) return -1;
  const int number = recv_ints(ch, 1)[0];
  EXPECT_EQ(recv_ints(ch, 1)[0], id);
  EXPECT_EQ(ccrint(ch, 1, &status), 0);
  EXPECT_EQ(status, 0);
  return number;
}

// A series whose geometry stays: parts made from the case's first part
// before any later step was read take each step's values once that step is
// read, a whole copy and an IJK range alike; none answers without values or
// with the values of the step before.
TEST(ServerTransfer, MadePartsTakeTheValuesOfEveryStep) {
  const std::string data = qtest::test_data();
  struct Case {
    const char *name;
    std::string dataset;
    std::vector<std::string> extra;
    const char *variable;
    bool range;
  } cases[] = {
      {"VTK series, a whole copy", "vtk/series/mixed_0000.vtk", {}, "temperature", false},
      {"PLOT3D series, an IJK range", "plot3d/series/flow.xyz",
       {"-result", data + "/plot3d/series/flow_0000.q"}, "Density", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DataServer s(c.dataset, c.extra);
    Ds_case_rec &m = s.model;
    ASSERT_GE(m.times.size(), 3u);
    const Ds_part_rec &src = m.parts[0];
    int number = 50;
    if (c.range)
      create_range_part(s.ch, number, 1, {1, src.ijk[0], 1, 1, src.ijk[1], 1, 1, src.ijk[2], 1});
    else
      number = create_whole_copy(s.ch, 1);
    ASSERT_GT(number, 0);
    const int id = var_id(m, c.variable);
    std::vector<float> before;
    for (int k = 0; k < (int)m.times.size(); k++) {
      SCOPED_TRACE("step " + std::to_string(k));
      qcalc::active_time(s.ch, m.times[k]);
      std::vector<Values> got = load_values(s.ch, false, {number}, DS_REP_FULL, id, false);
      ASSERT_EQ(got[0].status, 0);
      ASSERT_EQ(got[0].count, ds_node_count(src));
      std::string err;
      ASSERT_EQ(ds_step_load(&m, k, &err), 0) << err;
      const Ds_field_rec *f = ds_field_if(m.parts[0], id, k);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(got[0].comps[0], std::vector<float>(f->data.begin(), f->data.begin() + got[0].count));
      EXPECT_NE(got[0].comps[0], before) << "the series' values change from step to step";
      before = got[0].comps[0];
    }
    EXPECT_EQ(s.log().find("-> 0 values"), std::string::npos) << s.log();
  }
}

// An expression of a solution's variables made on a copy of its block, as
// the client asks it, over more nodes than the calculator evaluates at once:
// its values at the border's nodes and its range, asked before any of its
// values were made whole, and its values at every node asked after, are
// bit for bit those of its whole evaluation, on one thread or four, and a
// vector's ranges too; a fault at one node, the last, fails its definition
// as the whole evaluation does.
TEST(ServerTransfer, AnExpressionsBorderValuesAndRangeAreThoseOfItsWholeEvaluation) {
  qtest::TempDir dir("itemwise");
  const int dims[3] = {70, 64, 60};
  const std::string base = dir.file("block");
  ASSERT_TRUE(qtest::p3d_write_block(base, dims, false, [&](int i, int j, int k) {
    const float at = (float)(i + dims[0] * (j + dims[1] * k));
    const bool last = i == dims[0] - 1 && j == dims[1] - 1 && k == dims[2] - 1;
    return qtest::P3d_node{{0.1f * i, 0.1f * j, 0.1f * k},
                           {last ? 0.0f : 1 + at * 1e-6f, 3 * std::sin(at), std::cos(0.7f * at), at * 1e-4f - 5, 2.5f}};
  }));
  DataServer s(base + ".xyz", {"-result", base + ".q"});
  const Ds_part_rec &zone = s.model.parts[0];
  const int nodes = ds_node_count(zone);
  ASSERT_GT(nodes, 1 << 18);
  // The whole evaluation, here, of the values read here.
  std::vector<Calc_sym_rec> syms(1);
  syms[0].name = "Momentum";
  syms[0].kind = CALC_VECTOR;
  Calc_math_rec expr;
  calc_math_parse("ABS(Momentum)", syms, &expr);
  const float *momentum = ds_field_if(zone, var_id(s.model, "Momentum"), 0)->data.data();
  Calc_bind_rec bind;
  bind.items = nodes;
  bind.field = [momentum](int) { return momentum; };
  bind.undefined = -0x1p63f;  // the stand-in's undefined value
  Ds_floats whole;
  ASSERT_EQ(calc_math_eval(expr, syms, bind, &whole), CALC_OK);
  const auto least_most = std::minmax_element(whole.begin(), whole.end());
  const int number = create_whole_copy(s.ch, 1);
  for (int threads : {1, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    ASSERT_EQ(ccsstr(s.ch, "set_threads", 11), 0);
    ASSERT_EQ(ccsint(s.ch, threads), 0);
    const std::string name = "mag" + std::to_string(threads);
    ASSERT_EQ(calctest::compute_math(s.ch, {number}, "ABS(Momentum)", name).code, 1);
    const int id = calctest::find_variable(s.ch, name).id;
    ASSERT_GE(id, 0);
    std::vector<Geometry> geo = load_geometry(s.ch, {number}, 1, 30.0f);
    std::vector<Values> border = load_values(s.ch, false, {number}, 1, id, false);
    ASSERT_EQ(border[0].status, 0);
    ASSERT_EQ(border[0].count, geo[0].nodes);
    const std::vector<int> at = model_nodes(zone, geo[0]);
    for (int j = 0; j < border[0].count; j++)
      ASSERT_EQ(memcmp(&border[0].comps[0][j], &whole[at[j]], sizeof(float)), 0)
          << "border node " << at[j] << ": " << border[0].comps[0][j] << " against " << whole[at[j]];
    ASSERT_EQ(ccsstr(s.ch, "sminm", 5), 0);
    ASSERT_EQ(ccsint(s.ch, id), 0);
    float range[2] = {0, 0};
    ASSERT_EQ(ccrflt(s.ch, 1, &range[0]), 0);
    ASSERT_EQ(ccrflt(s.ch, 1, &range[1]), 0);
    EXPECT_EQ(range[0], *least_most.first);
    EXPECT_EQ(range[1], *least_most.second);
    const std::vector<std::vector<float>> every = qcalc::values(s.ch, false, number, id);
    ASSERT_EQ(every.size(), 1u);
    ASSERT_EQ((int)every[0].size(), nodes);
    EXPECT_EQ(memcmp(every[0].data(), whole.data(), whole.size() * sizeof(float)), 0);
  }
  // A vector's range, of each component and of the length, asked before
  // its values were made.
  Calc_math_rec twice;
  calc_math_parse("Momentum*2", syms, &twice);
  Ds_floats doubled;
  ASSERT_EQ(calc_math_eval(twice, syms, bind, &doubled), CALC_OK);
  std::vector<float> want;
  for (int c = 0; c < 3; c++) {
    const auto mm = std::minmax_element(doubled.begin() + (long)c * nodes, doubled.begin() + (long)(c + 1) * nodes);
    want.push_back(*mm.first);
    want.push_back(*mm.second);
  }
  std::vector<float> lengths(nodes);
  for (int i = 0; i < nodes; i++) {
    const double x = doubled[i], y = doubled[nodes + i], z = doubled[2 * nodes + i];
    lengths[i] = (float)std::sqrt(x * x + y * y + z * z);
  }
  const auto mm = std::minmax_element(lengths.begin(), lengths.end());
  want.push_back(*mm.first);
  want.push_back(*mm.second);
  ASSERT_EQ(calctest::compute_math(s.ch, {number}, "Momentum*2", "twice").code, 1);
  const int twice_id = calctest::find_variable(s.ch, "twice").id;
  ASSERT_EQ(ccsstr(s.ch, "vminm", 5), 0);
  ASSERT_EQ(ccsint(s.ch, twice_id), 0);
  std::vector<float> got(8);
  for (float &f : got) ASSERT_EQ(ccrflt(s.ch, 1, &f), 0);
  EXPECT_EQ(got, want);
  for (const char *faulty : {"Energy/Density", "LOG(Density)+ABS(Momentum)"}) {
    EXPECT_EQ(calctest::compute_math(s.ch, {number}, faulty, "bad").code, CALC_FLOATING_POINT) << faulty;
    EXPECT_EQ(calctest::find_variable(s.ch, "bad").id, -1) << faulty;
  }
  expect_in_step(s.ch, s.model);
}

namespace {

// The stand-in this test process started (the one server it runs): its
// process id, or -1 when none is found.
long server_pid() {
  DIR *proc = opendir("/proc");
  if (!proc) return -1;
  long pid = -1;
  while (dirent *e = readdir(proc)) {
    if (!isdigit((unsigned char)e->d_name[0])) continue;
    FILE *f = fopen(("/proc/" + std::string(e->d_name) + "/status").c_str(), "r");
    if (!f) continue;
    char line[256];
    bool server = false, mine = false;
    while (fgets(line, sizeof line, f)) {
      if (!strncmp(line, "Name:", 5)) server = strstr(line, "quivane7.serv") != nullptr;
      if (!strncmp(line, "PPid:", 5)) mine = atol(line + 5) == (long)getpid();
    }
    fclose(f);
    if (server && mine) pid = atol(e->d_name);
  }
  closedir(proc);
  return pid;
}

// The first number of the line of /proc/PID/FILE that starts with key;
// -1 when there is none.
long proc_number(long pid, const char *file, const char *key) {
  FILE *f = fopen(("/proc/" + std::to_string(pid) + "/" + file).c_str(), "r");
  if (!f) return -1;
  char line[512];
  long n = -1;
  while (n < 0 && fgets(line, sizeof line, f))
    if (!strncmp(line, key, strlen(key))) n = atol(line + strlen(key));
  fclose(f);
  return n;
}

// Whether process pid runs under AddressSanitizer: memory it frees stays
// resident a while (the sanitizer's quarantine).
bool sanitized(long pid) {
  FILE *f = fopen(("/proc/" + std::to_string(pid) + "/maps").c_str(), "r");
  if (!f) return false;
  char line[1024];
  bool found = false;
  while (!found && fgets(line, sizeof line, f)) found = strstr(line, "libasan") != nullptr;
  fclose(f);
  return found;
}

}  // namespace

// A flow function of a solution (its velocity from Momentum and Density,
// and the speed of that) on a copy of its block, as the client asks them:
// made when first read, so that serving the border's values reads neither
// the inputs nor the results whole (the stand-in grows by less than half
// their size; a range goes over blocks of items, each held while it is
// looked over); the border's values, the range and the values at
// every node asked after are bit for bit those of the functions made here
// at every node, on one thread or four.
TEST(ServerTransfer, AFlowFunctionIsMadeWhenFirstReadBitForBitOnAnyThreadCount) {
  qtest::TempDir dir("pointwise");
  const int dims[3] = {70, 64, 60};
  const std::string base = dir.file("block");
  ASSERT_TRUE(qtest::p3d_write_block(base, dims, false, [&](int i, int j, int k) {
    const float at = (float)(i + dims[0] * (j + dims[1] * k));
    return qtest::P3d_node{{0.1f * i, 0.1f * j, 0.1f * k},
                           {1 + at * 1e-6f, 3 * std::sin(at), std::cos(0.7f * at), at * 1e-4f - 5, 2.5f}};
  }));
  DataServer s(base + ".xyz", {"-result", base + ".q"});
  const Ds_part_rec &zone = s.model.parts[0];
  const int nodes = ds_node_count(zone);
  ASSERT_GT(nodes, (int)CALC_PIECE);
  const int rho_id = var_id(s.model, "Density"), mom_id = var_id(s.model, "Momentum");
  const float *rho = ds_field_if(zone, rho_id, 0)->data.data();
  const float *mom = ds_field_if(zone, mom_id, 0)->data.data();
  // The speed as the two functions make it, item by item.
  std::vector<float> speed(nodes);
  for (int i = 0; i < nodes; i++) {
    double v[3];
    for (int d = 0; d < 3; d++) v[d] = (float)((double)mom[d * nodes + i] / (double)rho[i]);
    speed[i] = (float)std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  }
  const auto least_most = std::minmax_element(speed.begin(), speed.end());
  const int number = create_whole_copy(s.ch, 1);
  std::vector<Geometry> geo = load_geometry(s.ch, {number}, 1, 30.0f);
  const std::vector<int> at = model_nodes(zone, geo[0]);
  // What the inputs and the results would take, made whole: 8 floats a node.
  const long whole_kb = 8L * nodes * (long)sizeof(float) / 1024;
  const long pid = server_pid();
  ASSERT_GT(pid, 0) << "no stand-in found below the test";
  // Under the sanitizer what the border's reads free stays resident: the
  // values alone are compared there.
  const bool quarantine = sanitized(pid);
  for (int threads : {1, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    ASSERT_EQ(ccsstr(s.ch, "set_threads", 11), 0);
    ASSERT_EQ(ccsint(s.ch, threads), 0);
    const long before = proc_number(pid, "status", "VmRSS:");
    ASSERT_GT(before, 0) << "the stand-in's memory is not to be read";
    const std::string t = std::to_string(threads);
    qcalc::Made vel = qcalc::frame(
        s.ch, "compute velocity", {number},
        [&] { ccsint(s.ch, mom_id), ccsint(s.ch, rho_id), ccsflt(s.ch, 1.0f); }, "vel" + t);
    ASSERT_GE(vel.id, 0) << s.log();
    qcalc::Made spd = qcalc::frame(s.ch, "compute speed", {number}, [&] { ccsint(s.ch, vel.id); }, "spd" + t);
    ASSERT_GE(spd.id, 0);
    std::vector<Values> border = load_values(s.ch, false, {number}, 1, spd.id, false);
    ASSERT_EQ(border[0].status, 0);
    ASSERT_EQ(border[0].count, geo[0].nodes);
    for (int j = 0; j < border[0].count; j++)
      ASSERT_EQ(memcmp(&border[0].comps[0][j], &speed[at[j]], sizeof(float)), 0)
          << "border node " << at[j] << ": " << border[0].comps[0][j] << " against " << speed[at[j]];
    const long grown = proc_number(pid, "status", "VmRSS:") - before;
    if (!quarantine)
      EXPECT_LT(grown, whole_kb / 2) << "the stand-in grew by " << grown << " kB for the border";
    ASSERT_EQ(ccsstr(s.ch, "sminm", 5), 0);
    ASSERT_EQ(ccsint(s.ch, spd.id), 0);
    float range[2] = {0, 0};
    ASSERT_EQ(ccrflt(s.ch, 1, &range[0]), 0);
    ASSERT_EQ(ccrflt(s.ch, 1, &range[1]), 0);
    EXPECT_EQ(range[0], *least_most.first);
    EXPECT_EQ(range[1], *least_most.second);
    const std::vector<std::vector<float>> every = qcalc::values(s.ch, false, number, spd.id);
    ASSERT_EQ(every.size(), 1u);
    ASSERT_EQ((int)every[0].size(), nodes);
    EXPECT_EQ(memcmp(every[0].data(), speed.data(), speed.size() * sizeof(float)), 0);
  }
  expect_in_step(s.ch, s.model);
}
