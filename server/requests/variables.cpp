// The variables of the case the server holds, as the client gathers them
// into its variable table. A variable's server number is its id in
// Srv_case.vars: rows are only ever appended, so a number stays valid.
// Besides the variables of the files, the server offers for each complex
// variable its modulus ("<name>_mod") and argument in degrees
// ("<name>_arg") as rows it derives when asked (computed 2, see
// model/values.cpp), and the standard flow functions while they are
// extended (flow_functions.cpp).
//
// Blocks: scalars, vectors, constants, complex scalars, complex vectors,
// tensors (symmetric or not). Order flag: 1 per element, 4 per node (and
// for constants, which have none).
//
//   "send undef value"    -> float Srv_undefined
//   "get case variables"  -> for each block in the order scalars, vectors,
//                            constants, complex scalars, complex vectors,
//                            tensors: int n, then n times string name and
//                            (not for constants) int order flag
//   "get results"         -> int counts of scalars, vectors, tensors,
//                            constants, complex scalars, complex vectors;
//                            then the records of the blocks complex
//                            scalars, complex vectors, scalars, vectors,
//                            tensors, constants, each rising by number:
//                            complex: int number, int computed, int time-set
//                              word, [int set id], float complex parameter
//                              (0), int order flag, string name
//                            scalar, vector: int number, int complex part
//                              (0 none, 1 modulus, 2 argument), int number
//                              of that complex variable (-1 none), int
//                              computed, int word, [int set id], int order
//                              flag, string name
//                            tensor: int number, int computed, int word,
//                              [int set id], int order flag, string name
//                            constant: int number, int computed, int word,
//                              [int set id], string name
//                            The time-set word is 2 with the model set's id
//                            following for a variable with steps, else 0
//                            (nothing follows); never measured (4).
//   "send nvc timeset id" <- int number; -> int the id of the variable's
//                            time set, -1 for a variable without steps or a
//                            number the server does not hold
#include <string>
#include <vector>

#include "base/ccp.h"
#include "requests/requests.h"
#include "server.h"

const float Srv_undefined = -0x1p63f;

namespace {

enum Block { SCALARS, VECTORS, CONSTANTS, COMPLEX_SCALARS, COMPLEX_VECTORS, TENSORS, BLOCKS, NONE = -1 };

Block block_of(int id) {
  if (!srv_var_offered(id)) return NONE;
  switch (Srv_case.vars[id].kind) {
    case DS_SCALAR: return SCALARS;
    case DS_VECTOR: return VECTORS;
    case DS_CONSTANT: return CONSTANTS;
    case DS_COMPLEX_SCALAR: return COMPLEX_SCALARS;
    case DS_COMPLEX_VECTOR: return COMPLEX_VECTORS;
    case DS_TENSOR_SYM:
    case DS_TENSOR: return TENSORS;
  }
  return NONE;
}

// The ids of each block, rising.
std::vector<std::vector<int>> blocks() {
  srv_offer_complex_parts();
  std::vector<std::vector<int>> b(BLOCKS);
  for (int id = 0; id < (int)Srv_case.vars.size(); id++) {
    Block k = block_of(id);
    if (k != NONE) b[k].push_back(id);
  }
  return b;
}

int order_flag(const Ds_var_rec &v) { return v.where == DS_AT_ELEMENTS ? 1 : 4; }

int send_name(int ch, const std::string &name) {
  return ccsstr(ch, name.data(), (int)name.size());
}

// The time-set word and the model set's id when there is one.
int send_timeset(int ch, int id) {
  int set = srv_var_timeset(id);
  if (set < 0) return ccsint(ch, 0);
  return ccsint(ch, 2) == 0 && ccsint(ch, set) == 0 ? 0 : -1;
}

int send_record(int ch, Block block, int id) {
  const Ds_var_rec &v = Srv_case.vars[id];
  if (ccsint(ch, id) != 0) return -1;
  if (block == SCALARS || block == VECTORS) {
    bool derived = v.complex_part != 0;
    if (ccsint(ch, derived ? v.complex_part : 0) != 0 ||
        ccsint(ch, derived ? v.complex_of : -1) != 0)
      return -1;
  }
  if (ccsint(ch, v.computed) != 0 || send_timeset(ch, id) != 0) return -1;
  if ((block == COMPLEX_SCALARS || block == COMPLEX_VECTORS) && ccsflt(ch, 0.0f) != 0) return -1;
  if (block != CONSTANTS && ccsint(ch, order_flag(v)) != 0) return -1;
  return send_name(ch, v.name);
}

// A name not yet taken by a variable of the case.
std::string free_name(const std::string &wanted) {
  std::string name = wanted;
  for (int k = 2; ds_find_var(Srv_case, name) >= 0; k++) name = wanted + "_" + std::to_string(k);
  return name;
}

}  // namespace

void srv_offer_complex_parts() {
  std::vector<Ds_var_rec> &vars = Srv_case.vars;
  const size_t given = vars.size();
  for (size_t id = 0; id < given; id++) {
    if (vars[id].kind != DS_COMPLEX_SCALAR && vars[id].kind != DS_COMPLEX_VECTOR) continue;
    for (int part = 1; part <= 2; part++) {
      Ds_var_rec *have = nullptr;
      for (Ds_var_rec &w : vars)
        if (w.complex_of == (int)id && w.complex_part == part) have = &w;
      if (have) {
        // Steps read since are offered too; once the calculator computed
        // the row (computed 1) it has every step.
        if (have->computed == 2) have->steps = vars[id].steps;
        continue;
      }
      Ds_var_rec d;
      d.kind = vars[id].kind == DS_COMPLEX_SCALAR ? DS_SCALAR : DS_VECTOR;
      d.where = vars[id].where;
      d.computed = 2;
      d.complex_of = (int)id;
      d.complex_part = part;
      d.steps = vars[id].steps;
      d.description = (part == 1 ? "modulus of " : "argument in degrees of ") + vars[id].name;
      d.name = free_name(vars[id].name + (part == 1 ? "_mod" : "_arg"));
      vars.push_back(std::move(d));
    }
  }
}

int srv_send_undef_value(int ch) {
  srv_log("send undef value -> %g", Srv_undefined);
  return ccsflt(ch, Srv_undefined) == 0 ? 0 : -1;
}

int srv_get_case_variables(int ch) {
  std::vector<std::vector<int>> b = blocks();
  for (Block k : {SCALARS, VECTORS, CONSTANTS, COMPLEX_SCALARS, COMPLEX_VECTORS, TENSORS}) {
    if (ccsint(ch, (int)b[k].size()) != 0) return -1;
    for (int id : b[k]) {
      const Ds_var_rec &v = Srv_case.vars[id];
      if (send_name(ch, v.name) != 0) return -1;
      if (k != CONSTANTS && ccsint(ch, order_flag(v)) != 0) return -1;
    }
  }
  srv_log("get case variables -> %zu scalars %zu vectors %zu constants %zu complex scalars "
          "%zu complex vectors %zu tensors",
          b[SCALARS].size(), b[VECTORS].size(), b[CONSTANTS].size(), b[COMPLEX_SCALARS].size(),
          b[COMPLEX_VECTORS].size(), b[TENSORS].size());
  return 0;
}

int srv_get_results(int ch) {
  std::vector<std::vector<int>> b = blocks();
  for (Block k : {SCALARS, VECTORS, TENSORS, CONSTANTS, COMPLEX_SCALARS, COMPLEX_VECTORS})
    if (ccsint(ch, (int)b[k].size()) != 0) return -1;
  int records = 0;
  for (Block k : {COMPLEX_SCALARS, COMPLEX_VECTORS, SCALARS, VECTORS, TENSORS, CONSTANTS})
    for (int id : b[k]) {
      if (send_record(ch, k, id) != 0) return -1;
      records++;
    }
  srv_log("get results -> %d records", records);
  return 0;
}

int srv_send_nvc_timeset_id(int ch) {
  int id = -1;
  if (ccrint(ch, 1, &id) != 0) return -1;
  srv_offer_complex_parts();
  bool held = id >= 0 && (size_t)id < Srv_case.vars.size() && srv_var_offered(id);
  int set = held ? srv_var_timeset(id) : -1;
  if (held)
    srv_log("send nvc timeset id %d -> %d", id, set);
  else
    srv_log("send nvc timeset id %d -> refused, not held", id);
  return ccsint(ch, set) == 0 ? 0 : -1;
}
