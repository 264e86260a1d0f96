// Activation of variables and the transfer of their values into the
// client's parts, answered from the case model at the current step
// (srv_current_step). Variable ids are the model's (positions in
// Srv_case.vars).
//
//   "add scalar"        <- int id -> int 1 (active), 0 refused (no scalar or
//   "add vector"                     complex scalar, vector or complex vector,
//   "add tensor"                     tensor of that id)
//   "delete scalar"     <- int id; no reply.  The variable is no longer
//   "delete vector"        active; one the calculator made is deleted and
//   "delete tensor"        offered no more (a deactivation deletes the
//   "delete constant"      variables computed from the one deactivated);
//                          an id of another kind or none is only logged
//   "load 1 constant"   <- int id -> int status (0 refused: no constant of
//                          that id); when 1: float its value at the current
//                          step (the undefined value where it has none)
//   "load scalar parts" <- int n, int array of n part numbers, int array of
//   "load vector parts"    n representations, int variable id;
//                       -> int arrays of n: status (0, or -1: no values),
//                          representation (as received), value count,
//                          some values undefined, some values defined; int
//                          0; then for each part whose status is 0 and
//                          count not 0 one value block (a complex variable:
//                          its real block, then its imaginary block)
//   "load results"      <- int part -> int flag (0: the part is not held or
//                          no scalar or vector is active; nothing follows);
//                          <- int representation (4: nothing follows);
//                          -> int number of active scalars with values on the
//                          part, each int id, int count, int 0, its blocks;
//                          the same for the active vectors
//   "update_result_no_recompute"   no reply: the current step is made present
//                          for the values of parts made since
//
// A scalar block is an int count and that many floats, in one write. A
// vector block on a socket is int 3, int count, then all x, all y, all z;
// on named pipes int count and the x y z triples.  Values per node are one
// per node of the part as "loadp_many" sends them (a border's, only the nodes
// its elements hold); values per element one per element of the representation
// served (a border face carries its cell's value, an edge its element's).
// The bounding box has nodes and edges of its own, which no value belongs
// to: they carry the undefined value. NaN and infinite values go as they are.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "compute/compute.h"
#include "compute/values.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const int LIST_LIMIT = 5000;  // parts one request may name
const int NO_VALUES = -1;     // status of a part without values of the variable

// Which variables the client has made active, by id.
std::vector<char> Active;

bool is_active(int id) { return id >= 0 && id < (int)Active.size() && Active[id]; }

void set_active(int id, bool on) {
  if (id < 0) return;
  if ((size_t)id >= Active.size()) Active.resize((size_t)id + 1, 0);
  Active[id] = on ? 1 : 0;
}

const Ds_var_rec *var_of(int id) {
  return id >= 0 && (size_t)id < Srv_case.vars.size() ? &Srv_case.vars[id] : nullptr;
}

bool scalar_kind(Ds_var_kind k) { return k == DS_SCALAR || k == DS_COMPLEX_SCALAR; }
bool vector_kind(Ds_var_kind k) { return k == DS_VECTOR || k == DS_COMPLEX_VECTOR; }
bool tensor_kind(Ds_var_kind k) { return k == DS_TENSOR || k == DS_TENSOR_SYM; }

// The step the values are answered from, made present; -1 when the case has
// none or it could not be read.
int present_step() {
  if (Srv_case.times.empty()) return -1;
  int step = srv_current_step();
  return srv_load_step(step) == 0 ? step : -1;
}

// One part's values of one variable in one representation, as they go out.
struct Served {
  int status = NO_VALUES;
  int count = 0, undefined = 1, defined = 0;
  int comps = 0;               // arrays per value block set: 1 or 3, twice when complex
  const float *comp[6] = {};   // component arrays of count values each
  Ds_floats own;               // values gathered here (elements, the bounding box,
                               // the nodes of a border)
  Ds_field_rec derived;        // values the server derives, computed when asked
};

// Fills s with part number's values of variable id at step in the
// representation kind.
void serve_part(int number, int kind, int id, int step, Served *s) {
  const Ds_var_rec *v = var_of(id);
  Ds_part_rec *p = held_part(number);
  if (!v || !p || step < 0) return;
  srv_made_values(number);
  // The representation as the geometry went: its elements, or those a
  // group's shared faces left.
  const std::vector<int> *kept = nullptr;
  Ds_ints used;
  const Ds_rep_rec *rep = srv_sent_rep(number, kind, &kept, &used);
  // A derived variable's values are computed into the record that is sent.
  const Ds_field_rec *f = ds_values(Srv_case, *p, id, step, &s->derived);
  if (!rep || !f) return;
  const int comps = ds_var_components(v->kind);
  const bool at_nodes = v->where == DS_AT_NODES;
  const int have = at_nodes ? ds_node_count(*p) : ds_elem_count(*p);
  if (v->where == DS_AT_CASE || comps > 6 || (int64_t)f->data.size() < (int64_t)comps * have)
    return;
  const float undef = Srv_undefined;
  s->comps = comps;
  s->status = 0;
  s->undefined = 0;
  if (kind == DS_REP_BOUNDING_BOX) {
    // The box's own nodes and edges belong to no node or element.
    s->count = at_nodes ? (int)rep->x.size() : rep->elements();
    s->own.assign((size_t)s->count * comps, undef);
    s->undefined = s->count > 0;
  } else if (at_nodes && !used.empty()) {
    // The nodes the geometry went with, in its order.
    s->count = (int)used.size();
    ds_grow_unfilled(&s->own, (size_t)s->count * comps);
    // Values not made yet are made for these nodes alone where they can be.
    if (!f->data.values_at(used.data(), used.size(), s->own.data())) {
      for (int c = 0; c < comps; c++) {
        const float *from = f->data.data() + (size_t)c * have;
        float *to = s->own.data() + (size_t)c * s->count;
        for (int k = 0; k < s->count; k++) to[k] = from[used[k]];
      }
    }
  } else if (at_nodes) {
    s->count = have;
    for (int c = 0; c < comps; c++) s->comp[c] = f->data.data() + (size_t)c * have;
  } else {
    Ds_ints from;
    if (!ds_rep_origins(*p, *rep, &from)) {
      s->status = NO_VALUES;
      s->undefined = 1;
      return;
    }
    if (kept) {
      Ds_ints sent(kept->size());
      for (size_t k = 0; k < kept->size(); k++) sent[k] = from[(*kept)[k]];
      from.swap(sent);
    }
    s->count = (int)from.size();
    s->own.resize((size_t)s->count * comps);
    int missing = 0;
    for (int c = 0; c < comps; c++)
      missing += ds_rep_element_values(f->data.data() + (size_t)c * have, have, from.data(),
                                       s->count, undef, Srv_thread_count,
                                       s->own.data() + (size_t)c * s->count);
    s->undefined = missing > 0;
    s->defined = missing < s->count * comps;
  }
  if (!s->own.empty())
    for (int c = 0; c < comps; c++) s->comp[c] = s->own.data() + (size_t)c * s->count;
  if (at_nodes || kind == DS_REP_BOUNDING_BOX) s->defined = s->count > 0 && !s->undefined;
}

// One vector block of n values from three component arrays. On a socket
// the block is a float array of 3 rows of n (int 3, int n, all x, all y,
// all z), sent from the component arrays as they are held, one write per
// component; named pipes carry the count and the x y z triples.
int send_vectors(int ch, const float *const xyz[3], int n) {
  if (Sockt_tbl[ch].kind == 1) {
    std::vector<float> triples(3 * (size_t)n);
#pragma omp parallel for num_threads(Srv_thread_count > 0 ? Srv_thread_count : 1) \
    schedule(static) if (n > 65536)
    for (int k = 0; k < n; k++)
      for (int c = 0; c < 3; c++) triples[3 * (size_t)k + c] = xyz[c][k];
    return ccsnvec(ch, triples.data(), n);
  }
  float *const rows[3] = {const_cast<float *>(xyz[0]), const_cast<float *>(xyz[1]),
                          const_cast<float *>(xyz[2])};
  return ccsfl2(ch, rows, 3, n);
}

// The value blocks of one part: real, then for a complex variable imaginary.
int send_blocks(int ch, const Served &s, bool vectors) {
  const int width = vectors ? 3 : 1;
  for (int half = 0; half * width < s.comps; half++) {
    const float *const *at = s.comp + half * width;
    int r = vectors ? send_vectors(ch, at, s.count) : ccsfln(ch, at[0], s.count);
    if (r != 0) return -1;
  }
  return 0;
}

// The whole-variable transfer of "load scalar parts" and "load vector parts".
int load_parts(int ch, bool vectors) {
  const char *what = vectors ? "load vector parts" : "load scalar parts";
  int n = 0, id = -1, got_parts = 0, got_reps = 0;
  if (ccrint(ch, 1, &n) != 0) return -1;
  if (n < 0 || n > LIST_LIMIT) {
    srv_log("%s: refused count %d", what, n);
    return -1;
  }
  std::vector<int> numbers(LIST_LIMIT), reps(LIST_LIMIT);
  if (ccrinn_keep(ch, 1, numbers.data(), LIST_LIMIT, &got_parts) != 0 ||
      ccrinn_keep(ch, 1, reps.data(), LIST_LIMIT, &got_reps) != 0 || ccrint(ch, 1, &id) != 0)
    return -1;
  // Entries the arrays did not give are refused; the reply has n of each.
  const int listed = std::min({n, got_parts, got_reps});
  numbers.resize(n, 0);
  reps.resize(n, DS_REP_NOT_LOADED);
  const Ds_var_rec *v = var_of(id);
  const bool kind_ok = v && (vectors ? vector_kind(v->kind) : scalar_kind(v->kind));
  const int step = kind_ok ? present_step() : -1;
  std::vector<Served> served(n);
  std::vector<int> status(n), count(n), undefined(n), defined(n);
  long long values = 0;
  for (int k = 0; k < n; k++) {
    if (kind_ok && k < listed) serve_part(numbers[k], reps[k], id, step, &served[k]);
    status[k] = served[k].status;
    count[k] = served[k].count;
    undefined[k] = served[k].undefined;
    defined[k] = served[k].defined;
    if (status[k] == 0) values += count[k];
  }
  srv_log("%s %d: var %d%s parts %d reps %d step %d -> %lld values", what, n, id,
          kind_ok ? "" : " (refused)", got_parts, got_reps, step, values);
  if (ccsinn(ch, status.data(), n) != 0 || ccsinn(ch, reps.data(), n) != 0 ||
      ccsinn(ch, count.data(), n) != 0 || ccsinn(ch, undefined.data(), n) != 0 ||
      ccsinn(ch, defined.data(), n) != 0 || ccsint(ch, 0) != 0)
    return -1;
  for (const Served &s : served)
    if (s.status == 0 && s.count > 0 && send_blocks(ch, s, vectors) != 0) return -1;
  return 0;
}

int add_var(int ch, const char *what, bool (*kind_of)(Ds_var_kind)) {
  int id = -1;
  if (ccrint(ch, 1, &id) != 0) return -1;
  const Ds_var_rec *v = var_of(id);
  bool ok = v && kind_of(v->kind);
  if (ok) set_active(id, true);
  srv_log("%s %d -> %s", what, id, ok ? "active" : "refused");
  return ccsint(ch, ok ? 1 : 0) == 0 ? 0 : -1;
}

int delete_var(int ch, const char *what, bool (*kind_of)(Ds_var_kind)) {
  int id = -1;
  if (ccrint(ch, 1, &id) != 0) return -1;
  const Ds_var_rec *v = var_of(id);
  bool ok = v && kind_of(v->kind);
  if (ok) set_active(id, false);
  const bool computed = ok && srv_calc_delete(id);
  srv_log("%s %d%s", what, id, !ok ? " (no such variable)" : computed ? " (computed: deleted)" : "");
  return 0;
}

bool constant_kind(Ds_var_kind k) { return k == DS_CONSTANT; }

}  // namespace

int srv_add_scalar(int ch) { return add_var(ch, "add scalar", scalar_kind); }
int srv_add_vector(int ch) { return add_var(ch, "add vector", vector_kind); }
int srv_add_tensor(int ch) { return add_var(ch, "add tensor", tensor_kind); }
int srv_delete_scalar(int ch) { return delete_var(ch, "delete scalar", scalar_kind); }
int srv_delete_vector(int ch) { return delete_var(ch, "delete vector", vector_kind); }
int srv_delete_tensor(int ch) { return delete_var(ch, "delete tensor", tensor_kind); }
int srv_delete_constant(int ch) { return delete_var(ch, "delete constant", constant_kind); }

int srv_load_1_constant(int ch) {
  int id = -1;
  if (ccrint(ch, 1, &id) != 0) return -1;
  const Ds_var_rec *v = var_of(id);
  if (!v || v->kind != DS_CONSTANT) {
    srv_log("load 1 constant %d -> refused", id);
    return ccsint(ch, 0) == 0 ? 0 : -1;
  }
  const int step = present_step();
  float value = Srv_undefined;
  if (step >= 0 && std::binary_search(v->steps.begin(), v->steps.end(), step) &&
      (size_t)step < v->constants.size())
    value = v->constants[step];
  srv_log("load 1 constant %d step %d -> %g", id, step, value);
  return ccsint(ch, 1) == 0 && ccsflt(ch, value) == 0 ? 0 : -1;
}

int srv_load_scalar_parts(int ch) { return load_parts(ch, false); }
int srv_load_vector_parts(int ch) { return load_parts(ch, true); }

int srv_load_results(int ch) {
  int number = 0;
  if (ccrint(ch, 1, &number) != 0) return -1;
  std::vector<int> scalars, vectors;
  for (size_t id = 0; id < Srv_case.vars.size(); id++) {
    if (!is_active((int)id)) continue;
    if (scalar_kind(Srv_case.vars[id].kind)) scalars.push_back((int)id);
    if (vector_kind(Srv_case.vars[id].kind)) vectors.push_back((int)id);
  }
  const bool flag = held_part(number) && (!scalars.empty() || !vectors.empty());
  if (ccsint(ch, flag ? 1 : 0) != 0) return -1;
  if (!flag) {
    srv_log("load results %d -> nothing", number);
    return 0;
  }
  int kind = DS_REP_NOT_LOADED;
  if (ccrint(ch, 1, &kind) != 0) return -1;
  if (kind == DS_REP_NOT_LOADED) {
    srv_log("load results %d rep %d -> not loaded", number, kind);
    return 0;
  }
  const int step = present_step();
  int counts[2] = {0, 0};
  for (int vec = 0; vec < 2; vec++) {
    const std::vector<int> &ids = vec ? vectors : scalars;
    std::vector<Served> served(ids.size());
    int with_values = 0;
    for (size_t k = 0; k < ids.size(); k++) {
      serve_part(number, kind, ids[k], step, &served[k]);
      if (served[k].status == 0) with_values++;
    }
    counts[vec] = with_values;
    if (ccsint(ch, with_values) != 0) return -1;
    for (size_t k = 0; k < ids.size(); k++) {
      const Served &s = served[k];
      if (s.status != 0) continue;
      if (ccsint(ch, ids[k]) != 0 || ccsint(ch, s.count) != 0 || ccsint(ch, 0) != 0) return -1;
      if (s.count > 0 && send_blocks(ch, s, vec == 1) != 0) return -1;
    }
  }
  srv_log("load results %d rep %d step %d -> %d scalars %d vectors", number, kind, step,
          counts[0], counts[1]);
  return 0;
}

int srv_update_result_no_recompute(int ch) {
  (void)ch;
  int step = present_step();
  srv_log("update_result_no_recompute step %d", step);
  return 0;
}

void srv_active_archive(Srv_archive *a) {
  for (size_t id = 0; id < Active.size(); id++)
    if (Active[id]) a->push_back({"active", std::to_string(id)});
}

bool srv_active_unarchive(const Srv_archive &a, std::string *err) {
  Active.clear();
  for (const auto &line : a) {
    if (line.first != "active") continue;
    char *end = nullptr;
    long id = strtol(line.second.c_str(), &end, 10);
    if (end == line.second.c_str() || *end || id < 0 || (size_t)id >= Srv_case.vars.size()) {
      *err = "an active variable the case does not have: " + line.second;
      Active.clear();
      return false;
    }
    set_active((int)id, true);
  }
  return true;
}
