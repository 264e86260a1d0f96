// The stand-in server's variable requests asked as the client asks them:
// the name lists and the records of the variable table compared with the
// dataset read here, the modulus and argument rows of complex variables
// and their values, the time set of each variable, the standard flow
// functions offered and withdrawn, and bad requests refused with the link
// kept in step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "data_server.h"
#include "harness.h"
#include "readers/readers.h"

namespace {

using qtest::DataServer;

enum Block { SCALARS, VECTORS, CONSTANTS, COMPLEX_SCALARS, COMPLEX_VECTORS, TENSORS, BLOCKS };

// The block a variable of the model belongs to.
Block block_of(Ds_var_kind kind) {
  switch (kind) {
    case DS_SCALAR: return SCALARS;
    case DS_VECTOR: return VECTORS;
    case DS_CONSTANT: return CONSTANTS;
    case DS_COMPLEX_SCALAR: return COMPLEX_SCALARS;
    case DS_COMPLEX_VECTOR: return COMPLEX_VECTORS;
    default: return TENSORS;
  }
}

struct Entry {
  std::string name;
  int order = -1;  // -1: none sent (constants)
  bool operator==(const Entry &o) const { return name == o.name && order == o.order; }
};

std::string recv_string(int ch) {
  char buf[512];
  int len = -1;
  EXPECT_EQ(ccrstr(ch, 1, buf, sizeof buf, &len), 0);
  return len >= 0 ? std::string(buf, len) : std::string();
}

int recv_int(int ch) {
  int v = -99;
  EXPECT_EQ(ccrint(ch, 1, &v), 0);
  return v;
}

std::vector<std::vector<Entry>> get_case_variables(int ch) {
  EXPECT_EQ(ccsstr(ch, "get case variables", 18), 0);
  std::vector<std::vector<Entry>> blocks(BLOCKS);
  for (int b = 0; b < BLOCKS; b++) {
    int n = recv_int(ch);
    EXPECT_GE(n, 0);
    for (int k = 0; k < n; k++) {
      Entry e;
      e.name = recv_string(ch);
      if (b != CONSTANTS) e.order = recv_int(ch);
      blocks[b].push_back(e);
    }
  }
  return blocks;
}

struct Record {
  int number = -1, complex_part = 0, complex_of = -1, computed = -1, word = -1, set = -1;
  float parameter = 0;
  int order = -1;
  std::string name;
};

// The "get results" reply: the six counts, then the records, by block.
std::vector<std::vector<Record>> get_results(int ch) {
  EXPECT_EQ(ccsstr(ch, "get results", 11), 0);
  int count[BLOCKS];
  for (Block b : {SCALARS, VECTORS, TENSORS, CONSTANTS, COMPLEX_SCALARS, COMPLEX_VECTORS})
    count[b] = recv_int(ch);
  std::vector<std::vector<Record>> blocks(BLOCKS);
  for (Block b : {COMPLEX_SCALARS, COMPLEX_VECTORS, SCALARS, VECTORS, TENSORS, CONSTANTS}) {
    for (int k = 0; k < count[b]; k++) {
      Record r;
      r.number = recv_int(ch);
      if (b == SCALARS || b == VECTORS) {
        r.complex_part = recv_int(ch);
        r.complex_of = recv_int(ch);
      }
      r.computed = recv_int(ch);
      r.word = recv_int(ch);
      if (r.word & 2) r.set = recv_int(ch);
      if (r.word & 4) recv_int(ch);
      if (b == COMPLEX_SCALARS || b == COMPLEX_VECTORS) {
        EXPECT_EQ(ccrflt(ch, 1, &r.parameter), 0);
      }
      if (b != CONSTANTS) r.order = recv_int(ch);
      r.name = recv_string(ch);
      blocks[b].push_back(r);
    }
  }
  return blocks;
}

int order_flag(const Ds_var_rec &v) { return v.where == DS_AT_ELEMENTS ? 1 : 4; }

// What the server is to offer for a model: the file's variables in their
// blocks, and for each complex variable a modulus and an argument of the
// matching real kind.
std::vector<std::vector<Entry>> expected_lists(const Ds_case_rec &m) {
  std::vector<std::vector<Entry>> blocks(BLOCKS);
  std::vector<std::vector<Entry>> derived(BLOCKS);
  for (const Ds_var_rec &v : m.vars) {
    Block b = block_of(v.kind);
    blocks[b].push_back({v.name, b == CONSTANTS ? -1 : order_flag(v)});
    if (b == COMPLEX_SCALARS || b == COMPLEX_VECTORS) {
      Block real = b == COMPLEX_SCALARS ? SCALARS : VECTORS;
      derived[real].push_back({v.name + "_mod", order_flag(v)});
      derived[real].push_back({v.name + "_arg", order_flag(v)});
    }
  }
  for (int b = 0; b < BLOCKS; b++)
    blocks[b].insert(blocks[b].end(), derived[b].begin(), derived[b].end());
  return blocks;
}

std::string plot3d(const char *file) { return qtest::test_data() + "/plot3d/" + file; }

struct Dataset {
  const char *label;
  const char *data;    // under the test data folder
  const char *result;  // PLOT3D solution file, or null
};

const Dataset Datasets[] = {
    {"mixed", "vtk/mixed.vtk", nullptr},
    {"series", "vtk/series/mixed_0000.vtk", nullptr},
    {"plot3d with Q", "plot3d/zones3_fbe.xyz", "zones3_fbe.q"},
};

// The dataset as this test reads it, and the server holding it.
struct Held {
  std::unique_ptr<DataServer> s;
  const Ds_case_rec &model;
  explicit Held(const Dataset &d)
      : s(new DataServer(d.data, d.result ? std::vector<std::string>{"-result", plot3d(d.result)}
                                          : std::vector<std::string>{})),
        model(s->model) {}
};

}  // namespace

TEST(ServerVariables, ListsAndRecordsFollowTheDataset) {
  for (const Dataset &d : Datasets) {
    SCOPED_TRACE(d.label);
    Held h(d);
    const Ds_case_rec &m = h.model;
    ASSERT_FALSE(m.vars.empty());
    int ch = h.s->ch;

    std::vector<std::vector<Entry>> want = expected_lists(m);
    std::vector<std::vector<Entry>> lists = get_case_variables(ch);
    for (int b = 0; b < BLOCKS; b++) EXPECT_EQ(lists[b], want[b]) << "block " << b;

    // The same rows again, now with their records; asked twice, nothing changes.
    std::vector<std::vector<Record>> rec = get_results(ch);
    std::map<std::string, int> number_of;  // name -> server number
    for (int b = 0; b < BLOCKS; b++) {
      ASSERT_EQ(rec[b].size(), want[b].size()) << "block " << b;
      for (size_t k = 0; k < rec[b].size(); k++) {
        const Record &r = rec[b][k];
        EXPECT_EQ(r.name, want[b][k].name);
        EXPECT_EQ(r.order, want[b][k].order) << r.name;
        EXPECT_EQ(r.word, 2) << r.name;  // every variable here has steps: the model set follows
        EXPECT_EQ(r.set, 1) << r.name;
        number_of[r.name] = r.number;
      }
    }
    for (size_t id = 0; id < m.vars.size(); id++) {
      const Ds_var_rec &v = m.vars[id];
      ASSERT_TRUE(number_of.count(v.name)) << v.name;
      EXPECT_EQ(number_of[v.name], (int)id) << v.name;
    }
    for (int b : {SCALARS, VECTORS})
      for (const Record &r : rec[b]) {
        int source = r.complex_of;
        if (r.complex_part == 0) {
          EXPECT_EQ(r.computed, 0) << r.name;
          continue;
        }
        // A derived row names its complex variable by that variable's number.
        EXPECT_EQ(r.computed, 2) << r.name;
        ASSERT_GE(source, 0);
        ASSERT_LT(source, (int)m.vars.size());
        const char *tail = r.complex_part == 1 ? "_mod" : "_arg";
        EXPECT_EQ(r.name, m.vars[source].name + tail);
        EXPECT_EQ(block_of(m.vars[source].kind), b == SCALARS ? COMPLEX_SCALARS : COMPLEX_VECTORS);
      }
    std::vector<std::vector<Record>> again = get_results(ch);
    for (int b = 0; b < BLOCKS; b++) {
      ASSERT_EQ(again[b].size(), rec[b].size());
      for (size_t k = 0; k < rec[b].size(); k++) EXPECT_EQ(again[b][k].number, rec[b][k].number);
    }

    // Each variable's time set; a number the server does not hold is refused
    // and the link stays in step.
    for (const auto &named : number_of) {
      ASSERT_EQ(ccsstr(ch, "send nvc timeset id", 19), 0);
      ASSERT_EQ(ccsint(ch, named.second), 0);
      EXPECT_EQ(recv_int(ch), 1) << named.first;
    }
    for (int bad : {-3, (int)number_of.size() + 50}) {
      ASSERT_EQ(ccsstr(ch, "send nvc timeset id", 19), 0);
      ASSERT_EQ(ccsint(ch, bad), 0);
      EXPECT_EQ(recv_int(ch), -1);
    }
    ASSERT_EQ(ccsstr(ch, "send undef value", 16), 0);
    float undef = 0;
    ASSERT_EQ(ccrflt(ch, 1, &undef), 0);
    EXPECT_LT(undef, -1e18f);
    EXPECT_NE(h.s->log().find("send nvc timeset id -3 -> refused"), std::string::npos);
  }
}

TEST(ServerVariables, NoDatasetOffersNothing) {
  DataServer s("");
  std::vector<std::vector<Entry>> lists = get_case_variables(s.ch);
  for (int b = 0; b < BLOCKS; b++) EXPECT_TRUE(lists[b].empty()) << b;
  std::vector<std::vector<Record>> rec = get_results(s.ch);
  for (int b = 0; b < BLOCKS; b++) EXPECT_TRUE(rec[b].empty()) << b;
  ASSERT_EQ(ccsstr(s.ch, "send nvc timeset id", 19), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  EXPECT_EQ(recv_int(s.ch), -1);
}

// The modulus and argument rows computed by the model, against the
// complex field's pairs worked out here in double precision.
TEST(ServerVariables, ModulusAndArgumentOfAComplexField) {
  Ds_case_rec m;
  std::string err;
  ASSERT_EQ(read_dataset(&m, qtest::test_data() + "/vtk/mixed.vtk", "", &err), 0) << err;
  int complex = -1;
  for (size_t id = 0; id < m.vars.size(); id++)
    if (m.vars[id].kind == DS_COMPLEX_SCALAR) complex = (int)id;
  ASSERT_GE(complex, 0);
  for (int part : {1, 2}) {
    Ds_var_rec d;
    d.name = "derived";
    d.kind = DS_SCALAR;
    d.where = m.vars[complex].where;
    d.computed = 2;
    d.complex_of = complex;
    d.complex_part = part;
    m.vars.push_back(d);
    int id = (int)m.vars.size() - 1;
    int checked = 0;
    for (const Ds_part_rec &p : m.parts) {
      const Ds_field_rec *src = ds_field_if(p, complex, 0);
      Ds_field_rec scratch;
      const Ds_field_rec *got = ds_values(m, p, id, 0, &scratch);
      if (!src) {
        EXPECT_EQ(got, nullptr);
        continue;
      }
      ASSERT_NE(got, nullptr);
      size_t n = src->data.size() / 2;
      ASSERT_EQ(got->data.size(), n);
      for (size_t i = 0; i < n; i++) {
        double re = src->data[i], im = src->data[n + i];
        double want = part == 1 ? std::hypot(re, im) : std::atan2(im, re) * 180.0 / M_PI;
        EXPECT_NEAR(got->data[i], want, 1e-4 * (1 + std::fabs(want))) << i;
        checked++;
      }
    }
    EXPECT_GT(checked, 0);
    // At a step the complex variable has no values: not defined.
    Ds_field_rec scratch;
    EXPECT_EQ(ds_values(m, m.parts[0], id, 7, &scratch), nullptr);
  }
}

namespace {

// "check_plot3d_standard_functions" with four names; the reply.
int check_functions(int ch, const char *density, const char *energy, const char *momentum,
                    const char *velocity) {
  EXPECT_EQ(ccsstr(ch, "check_plot3d_standard_functions", 31), 0);
  for (const char *name : {density, energy, momentum, velocity})
    EXPECT_EQ(ccsstr(ch, name, (int)strlen(name)), 0);
  return recv_int(ch);
}

void extend_functions(int ch, int reference, const std::vector<int> &inputs) {
  ASSERT_EQ(ccsstr(ch, "extend_plot3d_standard_functions", 32), 0);
  ASSERT_EQ(ccsint(ch, reference), 0);
  ASSERT_EQ(ccsinn(ch, inputs.data(), (int)inputs.size()), 0);
}

// The records of the rows offered beyond the dataset's own (and their
// complex parts).
std::vector<Record> offered_functions(int ch, const Ds_case_rec &m) {
  std::vector<Record> out;
  std::vector<std::vector<Record>> rec = get_results(ch);
  for (int b = 0; b < BLOCKS; b++)
    for (const Record &r : rec[b])
      if (r.computed == 2 && r.complex_part == 0) {
        EXPECT_GE(r.number, (int)m.vars.size()) << r.name;
        out.push_back(r);
      }
  return out;
}

}  // namespace

TEST(ServerVariables, StandardFlowFunctionsOfAPlot3dSolution) {
  Held h(Datasets[2]);
  const Ds_case_rec &m = h.model;
  int ch = h.s->ch;
  int density = ds_find_var(m, "Density"), energy = ds_find_var(m, "Energy"),
      momentum = ds_find_var(m, "Momentum");
  ASSERT_GE(density, 0);
  ASSERT_GE(energy, 0);
  ASSERT_GE(momentum, 0);

  struct Check {
    const char *density, *energy, *momentum, *velocity;
    int can;
  } checks[] = {
      {"Density", "Energy", "Momentum", "constant_value", 1},
      {"constant_value", "Energy", "Momentum", "constant_value", 1},
      {"constant_value", "Energy", "constant_value", "Momentum", 1},   // momentum as the velocity
      {"Density", "Energy", "constant_value", "constant_value", 0},    // neither vector
      {"Density", "Nothing", "Momentum", "constant_value", 0},         // no energy
      {"Density", "Energy", "Density", "constant_value", 0},           // a scalar as momentum
      {"Momentum", "Energy", "Momentum", "constant_value", 0},         // a vector as density
      {"Density", "Energy", "Momentum", "Nothing", 0},                 // an unknown velocity
  };
  for (const Check &c : checks)
    EXPECT_EQ(check_functions(ch, c.density, c.energy, c.momentum, c.velocity) != 0, c.can != 0)
        << c.density << " " << c.energy << " " << c.momentum << " " << c.velocity;

  EXPECT_TRUE(offered_functions(ch, m).empty());
  extend_functions(ch, energy, {energy, momentum, density});
  std::vector<Record> first = offered_functions(ch, m);
  ASSERT_FALSE(first.empty());
  std::map<std::string, int> kind_of;  // name -> block
  std::vector<std::vector<Record>> all = get_results(ch);
  for (int b = 0; b < BLOCKS; b++)
    for (const Record &r : all[b])
      if (r.computed == 2 && r.complex_part == 0) kind_of[r.name] = b;
  EXPECT_EQ(kind_of["Mach"], SCALARS);
  EXPECT_EQ(kind_of["Pres"], SCALARS);
  EXPECT_EQ(kind_of["Velocity"], VECTORS);
  EXPECT_EQ(kind_of["Vorticity"], VECTORS);
  for (const Record &r : first) {
    EXPECT_EQ(r.order, order_flag(m.vars[energy])) << r.name;
    EXPECT_EQ(r.set, 1) << r.name;
  }
  // The case's own variables keep their numbers and stay listed.
  std::vector<std::vector<Entry>> lists = get_case_variables(ch);
  size_t listed = 0;
  for (auto &b : lists) listed += b.size();
  EXPECT_EQ(listed, m.vars.size() + first.size());

  ASSERT_EQ(ccsstr(ch, "contract_plot3d_standard_functions", 34), 0);
  EXPECT_TRUE(offered_functions(ch, m).empty());
  lists = get_case_variables(ch);
  listed = 0;
  for (auto &b : lists) listed += b.size();
  EXPECT_EQ(listed, m.vars.size());

  // Offered again: the same rows under the same numbers.
  extend_functions(ch, energy, {energy, momentum});
  std::vector<Record> second = offered_functions(ch, m);
  ASSERT_EQ(second.size(), first.size());
  for (size_t k = 0; k < first.size(); k++) {
    EXPECT_EQ(second[k].name, first[k].name);
    EXPECT_EQ(second[k].number, first[k].number);
  }
  std::string log = h.s->log();
  EXPECT_NE(log.find("contract_plot3d_standard_functions -> " + std::to_string(first.size()) +
                     " withdrawn"),
            std::string::npos)
      << log;
}

TEST(ServerVariables, FlowFunctionsFollowAPerElementReference) {
  Held h(Datasets[0]);
  const Ds_case_rec &m = h.model;
  int ch = h.s->ch;
  int element_scalar = -1, node_scalar = -1, node_vector = -1;
  for (size_t id = 0; id < m.vars.size(); id++) {
    const Ds_var_rec &v = m.vars[id];
    if (v.kind == DS_SCALAR && v.where == DS_AT_ELEMENTS) element_scalar = (int)id;
    if (v.kind == DS_SCALAR && v.where == DS_AT_NODES) node_scalar = (int)id;
    if (v.kind == DS_VECTOR && v.where == DS_AT_NODES) node_vector = (int)id;
  }
  ASSERT_GE(element_scalar, 0);
  ASSERT_GE(node_scalar, 0);
  ASSERT_GE(node_vector, 0);

  // Refused: an unknown number, an empty array, a reference not among the
  // inputs, a vector as the energy. Nothing is offered and the next request
  // is answered.
  extend_functions(ch, node_scalar, {node_scalar, 999});
  extend_functions(ch, node_scalar, {});
  extend_functions(ch, element_scalar, {node_scalar, node_vector});
  extend_functions(ch, node_vector, {node_vector, node_scalar});
  EXPECT_TRUE(offered_functions(ch, m).empty());
  std::string log = h.s->log();
  EXPECT_NE(log.find("extend_plot3d_standard_functions " + std::to_string(node_scalar) +
                     ", 2 inputs -> refused"),
            std::string::npos)
      << log;

  extend_functions(ch, node_vector, {node_scalar, node_vector, element_scalar});
  std::vector<Record> nodal = offered_functions(ch, m);
  ASSERT_FALSE(nodal.empty());
  for (const Record &r : nodal) EXPECT_EQ(r.order, 4) << r.name;
  extend_functions(ch, element_scalar, {node_scalar, node_vector, element_scalar});
  std::vector<Record> per_element = offered_functions(ch, m);
  ASSERT_EQ(per_element.size(), nodal.size());
  for (const Record &r : per_element) EXPECT_EQ(r.order, 1) << r.name;
}
