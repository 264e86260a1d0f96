// Helpers of the calculator's requests (see calc_wire.h).
#include "requests/calc_wire.h"

#include "base/ccp.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const int NAME_MAX_LEN = 256;  // longest variable name read; longer ones are drained and refused

}  // namespace

int calc_recv_part_array(int ch, std::vector<int> *parts, bool *ok) {
  parts->assign(CALC_LIST_LIMIT, 0);
  int n = 0;
  int r = ccrinn(ch, 1, parts->data(), CALC_LIST_LIMIT, &n);
  if (r != 0) {
    parts->clear();
    *ok = false;
    return ccbroken(ch) ? -1 : 0;
  }
  parts->resize(n);
  *ok = true;
  return 0;
}

int calc_recv_parts(int ch, bool reply, std::vector<int> *parts, bool *ok) {
  int n = 0;
  *ok = false;
  parts->clear();
  if (ccrint(ch, 1, &n) != 0) return -1;
  if (!reply) return calc_recv_part_array(ch, parts, ok);
  if (n < 0 || n > CALC_LIST_LIMIT) return ccsint(ch, -1) == 0 ? 0 : -1;
  if (ccsint(ch, 0) != 0) return -1;
  return calc_recv_part_array(ch, parts, ok);
}

int calc_recv_name(int ch, std::string *name) {
  int flag = 0;
  name->clear();
  if (ccrint(ch, 1, &flag) != 0) return -1;
  if (flag != 1) return 0;
  char buf[NAME_MAX_LEN];
  int len = 0;
  if (ccrstr(ch, 1, buf, sizeof buf, &len) != 0) {
    if (ccbroken(ch)) return -1;
    *name = std::string(1, '\0');  // drained: a name no variable can have
    return 0;
  }
  name->assign(buf, len);
  return 0;
}

int calc_step() {
  if (Srv_case.times.empty()) return -1;
  int step = srv_current_step();
  return srv_load_step(step) == 0 ? step : -1;
}

const Ds_var_rec *calc_var(int id, unsigned kinds) {
  if (id < 0 || (size_t)id >= Srv_case.vars.size() || !srv_var_offered(id)) return nullptr;
  const Ds_var_rec &v = Srv_case.vars[id];
  return kinds & (1u << v.kind) ? &v : nullptr;
}

bool calc_field(int part, int id, int step, int comp, Ds_field_rec *scratch, Calc_field_rec *out) {
  Ds_part_rec *p = held_part(part);
  if (!p || step < 0 || id < 0 || (size_t)id >= Srv_case.vars.size()) return false;
  srv_made_values(part);
  const Ds_var_rec &v = Srv_case.vars[id];
  const Ds_field_rec *f = ds_values(Srv_case, *p, id, step, scratch);
  if (!f || v.where == DS_AT_CASE) return false;
  const int comps = ds_var_components(v.kind);
  const int count = v.where == DS_AT_NODES ? ds_node_count(*p) : ds_elem_count(*p);
  if ((int64_t)f->data.size() < (int64_t)comps * count) return false;
  out->data = f->data.data();
  out->count = count;
  out->comps = comps;
  out->at_elements = v.where == DS_AT_ELEMENTS;
  out->comp = comp;
  out->undefined = Srv_undefined;
  return true;
}

int calc_keep_constant(const std::string &name, int repl, float value) {
  int id = repl;
  if (repl >= 0) {
    if (!calc_var(repl, 1u << DS_CONSTANT) || Srv_case.vars[repl].computed != 1) return -1;
  } else {
    if (name.empty() || ds_find_var(Srv_case, name) >= 0) return -1;
    id = ds_add_var(&Srv_case, name, DS_CONSTANT, DS_AT_CASE);
    if (id < 0) return -1;
    Srv_case.vars[id].computed = 1;
    Srv_case.vars[id].description = "made by the calculator";
  }
  Ds_var_rec &v = Srv_case.vars[id];
  const int step = srv_current_step();
  v.constants.resize(std::max<size_t>(Srv_case.times.size(), 1), 0.0f);
  if (step >= 0 && (size_t)step < v.constants.size()) {
    v.constants[step] = value;
    ds_var_defined_at(&v, step);
  }
  return id;
}

int calc_keep_variable(const std::string &name, int repl, Ds_var_kind kind, Ds_var_where where,
                       const std::vector<int> &numbers, std::vector<std::vector<float>> *values) {
  int id = repl;
  const int step = srv_current_step();
  if (step < 0) return -1;
  if (repl >= 0) {
    if (!calc_var(repl, 1u << kind) || Srv_case.vars[repl].computed != 1) return -1;
    Srv_case.vars[repl].where = where;
    Srv_case.vars[repl].steps.clear();
    auto drop = [repl](Ds_part_rec &p) {
      if ((int)p.values.size() > repl) p.values[repl].clear();
    };
    for (Ds_part_rec &p : Srv_case.parts) drop(p);
    for (Ds_part_rec &p : Srv_made_parts) drop(p);
  } else {
    if (name.empty() || ds_find_var(Srv_case, name) >= 0) return -1;
    id = ds_add_var(&Srv_case, name, kind, where);
    if (id < 0) return -1;
    Srv_case.vars[id].computed = 1;
    Srv_case.vars[id].description = "made by the calculator";
  }
  for (size_t k = 0; k < numbers.size(); k++) {
    Ds_part_rec *p = held_part(numbers[k]);
    if (!p) continue;
    ds_field(p, id, step)->data.assign((*values)[k].begin(), (*values)[k].end());
  }
  ds_var_defined_at(&Srv_case.vars[id], step);
  return id;
}
