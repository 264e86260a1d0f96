// Helpers of the calculator's requests (see calc_wire.h).
#include "requests/calc_wire.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ccp.h"
#include "compute/trace_pages.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const int NAME_MAX_LEN = 256;  // longest variable name read; longer ones are drained and refused
const size_t NAME_KEPT = 19;   // longest name of a variable the client's table holds

}  // namespace

int calc_recv_part_array(int ch, std::vector<int> *parts, bool *ok) {
  // Sized to the limit so that ccrinn can write straight into it; cut down to the n values
  // received further down.
  parts->assign(CALC_LIST_LIMIT, 0);
  int n = 0;
  int r = ccrinn(ch, 1, parts->data(), CALC_LIST_LIMIT, &n);
  if (r != 0) {
    parts->clear();
    *ok = false;
    // Only a broken link is an error to the caller. A refused list returns 0 with *ok false and
    // the list empty, so the link stays in use.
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
  // The client waits for this answer before it sends the array, so after a refusal nothing is left
  // to read: 5000 is accepted, 5001 answered with -1.
  if (n < 0 || n > CALC_LIST_LIMIT) return ccsint(ch, -1) == 0 ? 0 : -1;
  if (ccsint(ch, 0) != 0) return -1;
  return calc_recv_part_array(ch, parts, ok);
}

int calc_recv_name(int ch, std::string *name, bool *given) {
  int flag = 0;
  name->clear();
  if (given) *given = false;
  if (ccrint(ch, 1, &flag) != 0) return -1;
  if (flag != 1) return 0;
  if (given) *given = true;
  char buf[NAME_MAX_LEN];
  int len = 0;
  // The one-character name set below for a drained string is not empty, so it differs from no name
  // given, and calc_name_ok refuses it because 0 is below a blank.
  if (ccrstr(ch, 1, buf, sizeof buf, &len) != 0) {
    if (ccbroken(ch)) return -1;
    *name = std::string(1, '\0');  // drained: a name no variable can have
    return 0;
  }
  name->assign(buf, len);
  return 0;
}

bool calc_name_ok(const std::string &name) {
  if (name.empty() || name.size() > NAME_KEPT) return false;
  // Unsigned, so that bytes above 127 (UTF-8 letters) do not turn negative and fail the test
  // against the blank.
  for (unsigned char c : name)
    if (c <= ' ' || c == 127 || strchr("!#$()*+-/@[]^", c)) return false;
  return true;
}

int calc_step() {
  if (Srv_case.times.empty()) return -1;
  int step = srv_current_step();
  // A step that cannot be loaded gives -1 as well, so callers have one value to test.
  return srv_load_step(step) == 0 ? step : -1;
}

const Ds_var_rec *calc_var(int id, unsigned kinds) {
  if (id < 0 || (size_t)id >= Srv_case.vars.size() || !srv_var_offered(id)) return nullptr;
  const Ds_var_rec &v = Srv_case.vars[id];
  // A variable whose kind is 2 passes only when kinds has bit 4 set.
  return kinds & (1u << v.kind) ? &v : nullptr;
}

const Ds_values *calc_values(int part, int id, int step, Ds_field_rec *scratch, int *count) {
  Ds_part_rec *p = held_part(part);
  if (!p) return nullptr;
  // Lets a made part take its values from its source before they are looked up; calc_part_values
  // leaves this step out.
  srv_made_values(part);
  return calc_part_values(*p, id, step, scratch, count);
}

const Ds_values *calc_part_values(const Ds_part_rec &p, int id, int step, Ds_field_rec *scratch, int *count) {
  if (step < 0 || id < 0 || (size_t)id >= Srv_case.vars.size()) return nullptr;
  const Ds_var_rec &v = Srv_case.vars[id];
  const Ds_field_rec *f = ds_values(Srv_case, p, id, step, scratch);
  if (!f || v.where == DS_AT_CASE) return nullptr;
  *count = v.where == DS_AT_NODES ? ds_node_count(p) : ds_elem_count(p);
  // Multiplied in 64 bits: 3 components of 800 million items would overflow an int.
  if ((int64_t)f->data.size() < (int64_t)ds_var_components(v.kind) * *count) return nullptr;
  // May point into scratch, so scratch must outlive the use of the result.
  return &f->data;
}

bool calc_field(int part, int id, int step, int comp, Ds_field_rec *scratch, Calc_field_rec *out) {
  int count = 0;
  const Ds_values *values = calc_values(part, id, step, scratch, &count);
  if (!values) return false;
  const Ds_var_rec &v = Srv_case.vars[id];
  // Borrowed, not copied: out is good only while the part's values and scratch are.
  out->data = values->data();
  out->count = count;
  out->comps = ds_var_components(v.kind);
  out->at_elements = v.where == DS_AT_ELEMENTS;
  out->comp = comp;
  out->undefined = Srv_undefined;
  return true;
}

void calc_gather(const Ds_values &d, size_t n, int comps, const int *items, size_t lo, size_t k, float *out) {
  if (d.pending()) {
    // Inputs of a computed variable traces read in pages: from the pages.
    if (Trace_pages::gather(d, comps, items, lo, k, out)) return;
    // values_at takes a list of items, so a run is written out as one: lo 10 and k 3 give 10, 11,
    // 12.
    std::vector<int> run;
    if (!items) {
      run.resize(k);
      for (size_t j = 0; j < k; j++) run[j] = (int)(lo + j);
    }
    if (d.values_at(items ? items : run.data(), k, out)) return;
  }
  // Reached by values already held, and by pending ones that neither way above could gather.
  const float *v = d.data();
  for (int c = 0; c < comps; c++) {
    // Components lie n apart in the source but k apart in out: with n 100 and k 2, component 1 of
    // items[1] = 7 goes from v[107] to out[3].
    const float *from = v + (size_t)c * n;
    float *to = out + (size_t)c * k;
    if (items)
      for (size_t j = 0; j < k; j++) to[j] = from[items[j]];
    else
      std::copy(from + lo, from + lo + k, to);
  }
}

Ds_values calc_later_values(const Ds_case_rec *c, const std::string &what, const Ds_part_rec &made_on, int step,
                            size_t n, size_t comps, const Calc_part_fn &fn, const Calc_part_at_fn &at) {
  // The part of the number when values are made: the one of the step
  // asked for (made present first, its geometry too), of the same form.
  const int number = made_on.number, nodes = ds_node_count(made_on), structured = made_on.structured;
  // Captures plain numbers, not made_on, since the reference may be gone when the values are first
  // read.
  auto part = [number, nodes, structured](std::string *why) -> const Ds_part_rec * {
    const Ds_part_rec *p = held_part(number);
    if (p && p->structured == structured && ds_node_count(*p) == nodes) return p;
    *why = "the part is no longer held as it was";
    return nullptr;
  };
  auto undefined = [what, number, step](const std::string &why) {
    fprintf(stderr, "quivane7.server: %s on part %d at step %d: %s; its values are undefined\n", what.c_str(),
            number, step, why.c_str());
  };
  auto fill = [c, step, n, fn, part, undefined](Ds_floats *out) {
    std::string why;
    const Ds_part_rec *p = part(&why);
    // A result of the wrong length counts as a failure too: readers index by n, and a fill has no
    // way to return an error.
    if (p && fn(*c, *p, step, out, &why) == 0 && out->size() == n) return;
    undefined(why);
    out->assign(n, Srv_undefined);
  };
  if (!at) return Ds_values::later(n, fill);
  // Fills the k items asked for only, so a failure marks comps * k floats undefined, 12 for 3
  // components at 4 items.
  auto some = [c, step, comps, at, part, undefined](const int *list, size_t k, float *out) {
    std::string why;
    const Ds_part_rec *p = part(&why);
    if (p && at(*c, *p, step, list, k, out, &why) == 0) return;
    undefined(why);
    std::fill(out, out + comps * k, Srv_undefined);
  };
  return Ds_values::later(n, fill, some);
}

int calc_keep(const std::string &name, int repl, Ds_var_kind kind, Ds_var_where where, Ds_calc_rec def,
              Calc_fill_fn fill) {
  // Set before def is moved into the registry, which runs it for each step it needs.
  def.compute = [fill, kind](Ds_case_rec *c, int var, int step, std::string *err) {
    Calc_values_rec v;
    if (!fill(step, &v, err)) return -1;
    Ds_var_rec &row = c->vars[var];
    if (kind == DS_CONSTANT) {
      // Constants are indexed by step: keeping step 4 in an empty row makes five entries, the
      // first four 0 until their own steps are computed.
      if (row.constants.size() <= (size_t)step) row.constants.resize((size_t)step + 1, 0.0f);
      row.constants[step] = (float)v.constant;
      return 0;
    }
    for (size_t k = 0; k < v.numbers.size(); k++) {
      // A part no longer held is passed over, and the others still get their values.
      Ds_part_rec *p = held_part(v.numbers[k]);
      if (p) ds_field(p, var, step)->data = std::move(v.values[k]);
    }
    return 0;
  };
  std::string err;
  // Copied now, because def is moved away before the last log line needs its function name.
  const std::string what = def.function;
  // Only a new row has its name checked; taking over a computed row skips this.
  if (repl < 0 && !calc_name_ok(name)) {
    srv_log("%s: the name %s is refused", what.c_str(), name.c_str());
    return -1;
  }
  int id = srv_calc_define(name, kind, where, repl, std::move(def), &err);
  if (id < 0) srv_log("%s: %s cannot be kept: %s", what.c_str(), name.c_str(), err.c_str());
  return id;
}
