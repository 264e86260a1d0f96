// "compute_math": a math expression of the calculator evaluated over the
// parts given, at the current step, making a constant, a scalar or a vector
// (see compute/calc_math.h for the grammar). The names are those of the
// variables the server offers, plus "Coordinates" (the node coordinates, a
// vector) and "Time" (the current time, a constant) unless variables of
// those names exist. A variable read at a given step (pressure[T2]) takes
// that step's values, read from its file when the step is not held; a part
// whose node or element count at that step differs from now's is no valid
// part.
//
//   <- int n                -> int 0, or -1 (n negative or beyond 5000:
//                              nothing more)
//   <- [int array of n parts when n is not 0], string expression
//   <- name (int 1 and a string, or int 0); with a name -> int 1 when the
//      expression uses it (nothing more), else 0
//   <- int repl (server id of the computed variable replaced, or -1),
//      int its type (0 scalar, 1 vector, -1 constant, or -1)
//   -> int 1 when the expression uses a complex or tensor variable, 2 when
//      it uses the values of measured particles (nothing more), else 0
//   -> int 1 when it uses a name that is neither a variable nor a function
//      (nothing more), else 0
//   -> int 1, or the result code of a fault (nothing more): 9 mismatched
//      parentheses, 10/11/12 no such node for a scalar, vector or
//      coordinate, 13 unknown operator, 14 the text ends early, 15 unknown
//      component, 17 more operations or deeper nesting than the
//      calculator holds, 18 operands missing, 19 floating point fault (a
//      division by zero, a value out of a function's domain, a value beyond
//      a float), 21/22/23 cross, dot or
//      RMS of what is not a vector, 24 a step other than the current one
//      on a case of one step, 25 a step on Coordinates, 26 a step that is
//      no whole number or no step of the case, 27 a step on a variable the
//      calculator made, 6 any other fault (an expression
//      longer than 64 KiB, node and element values mixed, a repl that is
//      no computed variable)
//   -> int 0 (unused)
//   -> int result type (-1 constant, 0 scalar, 1 vector), int valid-parts
//      flag (1 when some part given holds every variable read), int
//      explicit-node flag (1 when a value at a node is read), int 0
//   The request ends here (nothing is made) when repl is not -1 and the
//   type differs from its type, when a scalar or vector (or a value at a
//   node) has no valid parts, or when a scalar or vector has no name.
//   -> int 0 (or 6 when the result could not be kept, a name refused: a
//      name longer than 19 characters or holding a blank or a reserved
//      character, or taken: nothing more),
//      int 0, and, when repl is -1, one more int 0
//   -> when the type is -1: float the constant
//
// A named result becomes a variable of the calculator (computed 1) with
// values on the valid parts, or the constant; it replaces repl when given.
// Nothing is made before every check passed.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "compute/calc_math.h"
#include "compute/stats.h"
#include "requests/calc_wire.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const int EXPR_MAX = 64 << 10;  // longest expression taken
const int KEEP_FAILED = CALC_ERROR;  // the result code when the result cannot be kept

// A given variable whose values came with measured particles: held on a
// part the server made and on no part of the case itself.
bool measured(int id) {
  if (Srv_case.vars[id].computed != 0) return false;
  auto holds = [id](const Ds_part_rec &p) {
    if ((size_t)id >= p.values.size()) return false;
    for (const Ds_field_rec &f : p.values[id])
      if (!f.data.empty()) return true;
    return false;
  };
  for (const Ds_part_rec &p : Srv_case.parts)
    if (holds(p)) return false;
  for (const Ds_part_rec &p : Srv_made_parts)
    if (holds(p)) return true;
  return false;
}

// The names an expression may use: every variable offered (complex and
// tensor ones refused, measured ones marked), then Coordinates and Time.
// ids gets each symbol's variable id (-1 for Coordinates and Time).
std::vector<Calc_sym_rec> symbols(int step, std::vector<int> *ids) {
  srv_offer_complex_parts();
  std::vector<Calc_sym_rec> syms;
  ids->clear();
  for (int id = 0; id < (int)Srv_case.vars.size(); id++) {
    if (!srv_var_offered(id)) continue;
    const Ds_var_rec &v = Srv_case.vars[id];
    Calc_sym_rec s;
    s.name = v.name;
    s.at_elements = v.where == DS_AT_ELEMENTS;
    s.computed = v.computed == 1;
    s.measured = measured(id);
    switch (v.kind) {
      case DS_SCALAR: s.kind = CALC_SCALAR; break;
      case DS_VECTOR: s.kind = CALC_VECTOR; break;
      case DS_CONSTANT:
        s.kind = CALC_CONSTANT;
        s.value = step >= 0 && (size_t)step < v.constants.size() ? v.constants[step] : Srv_undefined;
        for (size_t t = 0; t < Srv_case.times.size(); t++)
          s.at_steps.push_back(t < v.constants.size() ? v.constants[t] : Srv_undefined);
        break;
      default: s.refused = true;
    }
    syms.push_back(s);
    ids->push_back(id);
  }
  if (ds_find_var(Srv_case, "Coordinates") < 0) {
    Calc_sym_rec s;
    s.name = "Coordinates";
    s.kind = CALC_VECTOR;
    s.coords = true;
    syms.push_back(s);
    ids->push_back(-1);
  }
  if (ds_find_var(Srv_case, "Time") < 0) {
    Calc_sym_rec s;
    s.name = "Time";
    s.kind = CALC_CONSTANT;
    s.value = step >= 0 && (size_t)step < Srv_case.times.size() ? Srv_case.times[step] : 0.0;
    s.at_steps.assign(Srv_case.times.begin(), Srv_case.times.end());
    syms.push_back(s);
    ids->push_back(-1);
  }
  return syms;
}

// The values of an expression's timed reads, copied out of their steps
// (a step read later may drop them): by part of the list, then by timed
// read; empty where the part has none.
using Timed_values = std::vector<std::vector<std::vector<float>>>;

// One part's fields of the symbols an expression uses, the timed reads
// after the symbols.
struct Part_fields {
  int number = 0;
  int items = 0;
  std::vector<const float *> field;   // by symbol, then by timed read
  std::vector<Ds_field_rec> scratch;  // derived values, by symbol
  std::vector<float> coords;          // x, then y, then z
};

// Checks the steps of the timed reads against the case: CALC_OK, or
// CALC_STEP_NOT_HELD for a step other than now on a case of one step,
// CALC_BAD_STEP for a step the case does not have.
int check_steps(const Calc_math_rec &m, int now) {
  const size_t steps = Srv_case.times.size();
  for (const Calc_timed_rec &t : m.timed) {
    if (t.step == now) continue;
    if (steps < 2) return CALC_STEP_NOT_HELD;
    if ((size_t)t.step >= steps) return CALC_BAD_STEP;
  }
  return CALC_OK;
}

// Copies the timed reads' field values on each part, step by step, then
// makes step now present again. CALC_OK, or CALC_ERROR when a step cannot
// be read.
int read_timed(const Calc_math_rec &m, const std::vector<Calc_sym_rec> &syms, const std::vector<int> &ids,
               const std::vector<int> &parts, int now, Timed_values *out) {
  out->assign(parts.size(), std::vector<std::vector<float>>(m.timed.size()));
  int code = CALC_OK;
  std::string err;
  for (size_t k = 0; k < m.timed.size() && code == CALC_OK; k++) {
    const Calc_timed_rec &t = m.timed[k];
    if (syms[t.sym].kind == CALC_CONSTANT) continue;
    if (ds_step_load(&Srv_case, t.step, &err) != 0) {
      srv_log("compute_math: step %d: %s", t.step, err.c_str());
      code = CALC_ERROR;
      break;
    }
    for (size_t j = 0; j < parts.size(); j++) {
      Ds_field_rec scratch;
      Calc_field_rec f;
      if (calc_field(parts[j], ids[t.sym], t.step, 3, &scratch, &f))
        (*out)[j][k].assign(f.data, f.data + (size_t)f.comps * f.count);
    }
  }
  if (!m.timed.empty() && ds_step_load(&Srv_case, now, &err) != 0) {
    srv_log("compute_math: step %d: %s", now, err.c_str());
    code = CALC_ERROR;
  }
  return code;
}

// Reads the fields of the used field symbols on a part; false when one is
// missing there. *elements tells where the values lie (set by the first
// field; a field elsewhere sets *mixed). Without make, the fields are only
// found (pf->field stays null): values still to be made are not made.
bool read_fields(const Calc_math_rec &m, const std::vector<Calc_sym_rec> &syms,
                 const std::vector<int> &ids, int step, const std::vector<std::vector<float>> &timed,
                 Part_fields *pf, int *elements, bool *mixed, bool make = true) {
  Ds_part_rec *p = held_part(pf->number);
  if (!p) return false;
  srv_made_values(pf->number);
  pf->field.assign(syms.size() + m.timed.size(), nullptr);
  pf->scratch.resize(syms.size());
  for (int s : m.used) {
    const Calc_sym_rec &sym = syms[s];
    if (sym.kind == CALC_CONSTANT || sym.refused) continue;
    const int at = sym.at_elements ? 1 : 0;
    if (*elements < 0) *elements = at;
    if (*elements != at) *mixed = true;
    if (sym.coords) {
      if (!make) continue;
      const size_t n = p->x.size();
      pf->coords.resize(3 * n);
      std::copy(p->x.begin(), p->x.end(), pf->coords.begin());
      std::copy(p->y.begin(), p->y.end(), pf->coords.begin() + n);
      std::copy(p->z.begin(), p->z.end(), pf->coords.begin() + 2 * n);
      pf->field[s] = pf->coords.data();
      continue;
    }
    int count = 0;
    const Ds_values *values = calc_values(pf->number, ids[s], step, &pf->scratch[s], &count);
    if (!values) return false;
    if (make) pf->field[s] = values->data();
  }
  // A timed read serves the part when it has one value per item there now
  // (the geometry may differ between steps).
  for (size_t k = 0; k < m.timed.size(); k++) {
    const Calc_sym_rec &sym = syms[m.timed[k].sym];
    if (sym.kind == CALC_CONSTANT) continue;
    const int at = sym.at_elements ? 1 : 0;
    if (*elements < 0) *elements = at;
    if (*elements != at) *mixed = true;
    const size_t items = at ? ds_elem_count(*p) : ds_node_count(*p);
    if (timed[k].empty() || timed[k].size() != (sym.kind == CALC_VECTOR ? 3 : 1) * items) return false;
    pf->field[syms.size() + k] = timed[k].data();
  }
  pf->items = *elements == 1 ? ds_elem_count(*p) : ds_node_count(*p);
  return true;
}

// ---- an expression made item by item -------------------------------------

// An expression whose value at an item is made from its fields' values at
// that item alone (calc_math_itemwise), parsed at a step: its values on a
// part are made when first read, and at listed items alone (the border's
// nodes, a range's blocks) without making them all, nor the values of its
// inputs that are still to be made.
struct Itemwise {
  Calc_math_rec m;
  std::vector<Calc_sym_rec> syms;
  std::vector<int> ids;
  int step = 0;
};


// Whether the expression is made item by item from fields held as they are
// (coordinates, or variables not derived when asked for).
bool is_itemwise(const Calc_math_rec &m, const std::vector<Calc_sym_rec> &syms, const std::vector<int> &ids) {
  if (!calc_math_itemwise(m)) return false;
  for (int s : m.used) {
    const Calc_sym_rec &sym = syms[s];
    if (sym.kind == CALC_CONSTANT || sym.coords) continue;
    if (sym.refused || sym.measured || ids[s] < 0 || Srv_case.vars[ids[s]].computed == 2) return false;
  }
  return true;
}

// Evaluates w on part p (n items) at the k items listed, or, items null, at
// its items 0 .. k - 1, piece by piece, into out (component c of item j at
// out[c * k + j]); out null: only what the evaluation meets goes to fault,
// and, when given, the ranges of the values' quantities (each component,
// then for a vector its length, as a range request finds them) to ranges.
// CALC_OK, or the code the evaluation over the whole part gives, with why.
int eval_pieces(const Itemwise &w, const Ds_part_rec &p, size_t n, const int *items, size_t k, float *out,
                Calc_fault_rec *fault, std::string *why, std::vector<Ds_finite_range> *ranges = nullptr) {
  const int comps = w.m.kind == CALC_VECTOR ? 3 : 1;
  // The fields the expression reads: each symbol's values on the part.
  struct Input {
    int sym;
    int comps;
    const Ds_values *axes[3] = {};  // the coordinates: one array an axis
    const Ds_values *values = nullptr;
    Ds_field_rec scratch;
    std::vector<float> piece;
  };
  std::vector<Input> inputs;
  inputs.reserve(w.m.used.size());
  for (int s : w.m.used) {
    const Calc_sym_rec &sym = w.syms[s];
    if (sym.kind == CALC_CONSTANT) continue;
    inputs.emplace_back();
    Input &in = inputs.back();
    in.sym = s;
    in.comps = sym.kind == CALC_VECTOR ? 3 : 1;
    if (sym.coords) {
      in.axes[0] = &p.x, in.axes[1] = &p.y, in.axes[2] = &p.z;
      for (const Ds_values *a : in.axes)
        if (a->size() != n) {
          *why = "its coordinates are not one an item";
          return CALC_ERROR;
        }
      continue;
    }
    int count = 0;
    in.values = calc_part_values(p, w.ids[s], w.step, &in.scratch, &count);
    if (!in.values || (size_t)count != n) {
      *why = Srv_case.vars[w.ids[s]].name + " has no values there";
      return CALC_ERROR;
    }
  }
  std::vector<const float *> field(w.syms.size(), nullptr);
  Calc_bind_rec b;
  b.field = [&field](int s) { return s >= 0 && (size_t)s < field.size() ? field[s] : nullptr; };
  b.undefined = Srv_undefined;
  b.threads = Srv_thread_count;
  Calc_fault_rec total;
  Ds_floats piece;
  std::vector<Stats_range_rec> quantity(comps == 3 ? 4 : 1);
  // An empty part is one empty piece: the faults that do not depend on the
  // items still show.
  for (size_t off = 0; off < k || (k == 0 && off == 0); off += CALC_PIECE) {
    const size_t len = std::min(CALC_PIECE, k - off);
    const int *listed = items ? items + off : nullptr;
    for (Input &in : inputs) {
      in.piece.resize((size_t)in.comps * len);
      if (in.values) {
        calc_gather(*in.values, n, in.comps, listed, off, len, in.piece.data());
      } else {
        for (int a = 0; a < 3; a++) calc_gather(*in.axes[a], n, 1, listed, off, len, in.piece.data() + (size_t)a * len);
      }
      field[in.sym] = in.piece.data();
    }
    b.items = (int)len;
    Calc_fault_rec met;
    calc_math_eval(w.m, w.syms, b, &piece, &met);
    calc_fault_add(&total, met);
    if (met.failed_at >= 0 && out) break;
    if (out && calc_fault_code(met) == CALC_OK)
      for (int c = 0; c < comps; c++)
        std::copy(piece.begin() + (size_t)c * len, piece.begin() + (size_t)(c + 1) * len, out + (size_t)c * k + off);
    if (ranges && calc_fault_code(met) == CALC_OK && len > 0) {
      Stats_input_rec in;
      in.n = len;
      for (int c = 0; c < comps; c++) {
        in.v[0] = piece.data() + (size_t)c * len;
        stats_range(in, &quantity[c]);
      }
      if (comps == 3) {
        for (int c = 0; c < 3; c++) in.v[c] = piece.data() + (size_t)c * len;
        in.length = true;
        stats_range(in, &quantity[3]);
      }
    }
    if (k == 0) break;
  }
  if (fault) *fault = total;
  const int code = calc_fault_code(total);
  if (ranges && code == CALC_OK)
    for (const Stats_range_rec &q : quantity) ranges->push_back({q.min, q.max, q.finite});
  if (code != CALC_OK) *why = "the expression gives code " + std::to_string(code);
  return code;
}

// The values of w on part p, made when first read (at listed items alone
// when asked for), labelled what in a failure's message; the ranges of
// their quantities, when known, go with them.
Ds_values itemwise_values(const std::shared_ptr<const Itemwise> &w, const Ds_part_rec &p, size_t n,
                          const std::string &what, std::vector<Ds_finite_range> ranges) {
  const size_t comps = w->m.kind == CALC_VECTOR ? 3 : 1;
  Calc_part_fn whole = [w, n, comps](const Ds_case_rec &, const Ds_part_rec &q, int, Ds_floats *out,
                                      std::string *why) {
    ds_grow_unfilled(out, comps * n);  // every value is written, or the values are undefined
    return eval_pieces(*w, q, n, nullptr, n, out->data(), nullptr, why) == CALC_OK ? 0 : -1;
  };
  Calc_part_at_fn at = [w, n](const Ds_case_rec &, const Ds_part_rec &q, int, const int *items, size_t k,
                               float *out, std::string *why) {
    return eval_pieces(*w, q, n, items, k, out, nullptr, why) == CALC_OK ? 0 : -1;
  };
  Ds_values values = calc_later_values(&Srv_case, what, p, w->step, comps * n, comps, whole, at);
  values.know_ranges(std::move(ranges));
  return values;
}

// An expression parsed and evaluated over the parts at a step.
struct Evaluated {
  Calc_math_rec m;
  int code = CALC_OK;
  int elements = -1;  // 1: the values lie at elements, 0 at nodes, -1 none read
  Calc_values_rec out;  // per valid part, or the constant
  std::vector<int> inputs;  // variable ids read
};

// A scalar or vector made item by item from fields held as they are is
// checked over every item at once (its faults are those of the whole), but
// its values are made when first read: label names it in the message of a
// failure then.
void evaluate(const std::string &expr, const std::vector<int> &parts, int step, const std::string &label,
              Evaluated *e) {
  std::vector<int> ids;
  std::vector<Calc_sym_rec> syms = symbols(step, &ids);
  Calc_math_rec &m = e->m;
  calc_math_parse(expr, syms, &m);
  for (int s : m.used)
    if (ids[s] >= 0) e->inputs.push_back(ids[s]);
  for (const Calc_timed_rec &t : m.timed)
    if (ids[t.sym] >= 0 && std::find(e->inputs.begin(), e->inputs.end(), ids[t.sym]) == e->inputs.end())
      e->inputs.push_back(ids[t.sym]);
  e->code = step < 0 ? CALC_ERROR : m.code;
  if (e->code != CALC_OK || m.refused || m.measured) return;
  e->code = check_steps(m, step);
  Timed_values timed;
  if (e->code == CALC_OK) e->code = read_timed(m, syms, ids, parts, step, &timed);
  if (e->code != CALC_OK) return;
  bool mixed = false;
  std::shared_ptr<Itemwise> itemwise;
  if (is_itemwise(m, syms, ids)) itemwise = std::make_shared<Itemwise>(Itemwise{m, syms, ids, step});
  const bool make = !itemwise;
  // The first part's fields are read once: values at a node are read there.
  Part_fields first;
  first.number = parts.empty() ? 0 : parts[0];
  const bool first_ok =
      !parts.empty() && read_fields(m, syms, ids, step, timed[0], &first, &e->elements, &mixed, make);
  auto node_value = [&](int s, int comp, int node, double *v) {
    if (!first_ok || node < 1 || node > first.items || !first.field[s]) return false;
    *v = first.field[s][(size_t)(comp < 0 ? 0 : comp) * first.items + node - 1];
    return true;
  };
  for (size_t k = 0; k < parts.size() && e->code == CALC_OK && m.kind != CALC_CONSTANT; k++) {
    Part_fields other;
    Part_fields &pf = k == 0 ? first : other;
    pf.number = parts[k];
    bool has = k == 0 ? first_ok : read_fields(m, syms, ids, step, timed[k], &pf, &e->elements, &mixed, make);
    if (mixed) e->code = CALC_ERROR;
    if (!has || e->code != CALC_OK) continue;
    if (itemwise) {
      const Ds_part_rec &p = *held_part(pf.number);
      std::string why;
      // Gone over whole to find its faults: the ranges a request asks
      // next are taken on the way.
      std::vector<Ds_finite_range> ranges;
      e->code = eval_pieces(*itemwise, p, pf.items, nullptr, pf.items, nullptr, nullptr, &why, &ranges);
      e->out.numbers.push_back(pf.number);
      e->out.values.push_back(e->code == CALC_OK ? itemwise_values(itemwise, p, pf.items, label, std::move(ranges))
                                                 : Ds_values());
      continue;
    }
    Calc_bind_rec b;
    b.items = pf.items;
    b.field = [&pf](int s) { return pf.field[s]; };
    b.node_value = node_value;
    b.undefined = Srv_undefined;
    b.threads = Srv_thread_count;
    Ds_floats values;
    e->code = calc_math_eval(m, syms, b, &values);
    e->out.numbers.push_back(pf.number);
    e->out.values.push_back(std::move(values));
  }
  if (e->code == CALC_OK && m.kind == CALC_CONSTANT) {
    Calc_bind_rec b;
    b.node_value = node_value;
    Ds_floats value;
    e->code = calc_math_eval(m, syms, b, &value);
    if (e->code == CALC_OK) e->out.constant = value[0];
    if (m.explicit_node && first_ok) e->out.numbers.push_back(parts[0]);
    if (!m.explicit_node) e->out.numbers = parts;
  }
}

}  // namespace

int srv_compute_math(int ch) {
  std::vector<int> parts;
  bool ok = false;
  int n = 0;
  if (ccrint(ch, 1, &n) != 0) return -1;
  if (n < 0 || n > CALC_LIST_LIMIT) {
    srv_log("compute_math %d parts -> refused", n);
    return ccsint(ch, -1) == 0 ? 0 : -1;
  }
  if (ccsint(ch, 0) != 0) return -1;
  if (n != 0 && calc_recv_part_array(ch, &parts, &ok) != 0) return -1;
  std::vector<char> buf(EXPR_MAX);
  int len = 0;
  bool too_long = false;
  if (ccrstr(ch, 1, buf.data(), EXPR_MAX, &len) != 0) {
    if (ccbroken(ch)) return -1;
    too_long = true;
    len = 0;
  }
  const std::string expr(buf.data(), len);
  std::string name;
  bool named = false;
  if (calc_recv_name(ch, &name, &named) != 0) return -1;
  if (named) {
    bool used = false;
    for (const std::string &w : calc_math_names(expr)) used |= w == name;
    if (ccsint(ch, used ? 1 : 0) != 0) return -1;
    if (used) {
      srv_log("compute_math %s = %s -> refused, the name is in the expression", name.c_str(), expr.c_str());
      return 0;
    }
  }
  int repl = -1, repl_type = -1;
  if (ccrint(ch, 1, &repl) != 0 || ccrint(ch, 1, &repl_type) != 0) return -1;

  Evaluated e;
  const std::string label = !name.empty() || repl < 0 || !ds_calc_find(*srv_calc(), repl) ? name : Srv_case.vars[repl].name;
  evaluate(expr, parts, calc_step(), label, &e);
  const Calc_math_rec &m = e.m;
  if (ccsint(ch, m.refused ? 1 : m.measured ? 2 : 0) != 0) return -1;
  if (m.refused || m.measured) {
    srv_log("compute_math %s -> refused, %s variable", expr.c_str(), m.refused ? "complex or tensor" : "measured");
    return 0;
  }
  const bool unknown = m.code == CALC_UNKNOWN_NAME;
  if (ccsint(ch, unknown ? 1 : 0) != 0) return -1;
  if (unknown) {
    srv_log("compute_math %s -> unknown name %s", expr.c_str(), m.unknown[0].c_str());
    return 0;
  }
  int code = too_long ? CALC_ERROR : e.code;
  if (code == CALC_OK && repl != -1 && !ds_calc_find(*srv_calc(), repl)) code = CALC_ERROR;
  if (ccsint(ch, code == CALC_OK ? 1 : code) != 0) return -1;
  if (code != CALC_OK) {
    srv_log("compute_math %s -> code %d", expr.c_str(), code);
    return 0;
  }
  const int valid_flag = e.out.numbers.empty() ? 0 : 1;
  const int replies[5] = {0, m.kind, valid_flag, m.explicit_node ? 1 : 0, 0};
  for (int r : replies)
    if (ccsint(ch, r) != 0) return -1;
  // The ends the client takes from these values: nothing is made.
  const bool field = m.kind != CALC_CONSTANT;
  if ((repl != -1 && m.kind != repl_type) || ((field || m.explicit_node) && !valid_flag) ||
      (field && name.empty())) {
    srv_log("compute_math %s -> type %d, valid parts %d, nothing made", expr.c_str(), m.kind, valid_flag);
    return 0;
  }
  // What the answer says of the values, taken before the values may go to
  // the kept definition.
  const size_t made_parts = e.out.numbers.size();
  const double constant = e.out.constant;
  if (!name.empty() || repl != -1) {
    Ds_calc_rec def;
    def.function = "compute_math";
    def.expression = expr;
    def.inputs = e.inputs;
    def.parts = parts;
    // Made again at a step by evaluating the expression there; its kind and
    // place must stay what they were made with.
    const int kind = m.kind, elements = e.elements;
    // The values just evaluated serve the definition's first making at this
    // step: the expression is not evaluated a second time for it.
    auto made_now = std::make_shared<std::unique_ptr<Calc_values_rec>>(
        std::make_unique<Calc_values_rec>(std::move(e.out)));
    const int made_step = calc_step();
    Calc_fill_fn fill = [expr, parts, kind, elements, made_now, made_step, label](
                            int step, Calc_values_rec *out, std::string *err) {
      if (*made_now && step == made_step) {
        *out = std::move(**made_now);
        made_now->reset();
        return true;
      }
      made_now->reset();
      Evaluated again;
      evaluate(expr, parts, step, label, &again);
      if (again.code != CALC_OK || again.m.kind != kind || (kind != CALC_CONSTANT && again.elements != elements)) {
        *err = expr + ": code " + std::to_string(again.code) + " at step " + std::to_string(step);
        return false;
      }
      *out = std::move(again.out);
      return true;
    };
    const Ds_var_kind dkind = !field ? DS_CONSTANT : m.kind == CALC_VECTOR ? DS_VECTOR : DS_SCALAR;
    if (calc_keep(name, repl, dkind, e.elements == 1 ? DS_AT_ELEMENTS : DS_AT_NODES, def, fill) < 0)
      return ccsint(ch, KEEP_FAILED) == 0 ? 0 : -1;
  }
  if (ccsint(ch, 0) != 0 || ccsint(ch, 0) != 0) return -1;
  if (repl == -1 && ccsint(ch, 0) != 0) return -1;
  if (field) {
    srv_log("compute_math %s = %s -> %s on %zu parts", name.c_str(), expr.c_str(),
            m.kind == CALC_VECTOR ? "vector" : "scalar", made_parts);
    return 0;
  }
  srv_log("compute_math %s -> constant %g", expr.c_str(), constant);
  return ccsflt(ch, (float)constant) == 0 ? 0 : -1;
}

// ---- the computed variables of an archive --------------------------------------

// One line per computed variable, by id: "id nparts part... namelength
// name expression" for a variable of an expression; "id -2 namelength name
// values" for one of a function whose request's values make it again;
// "id -1 namelength name function" for one the archive cannot make again.
void srv_computed_archive(Srv_archive *a) {
  for (const auto &d : srv_calc()->vars) {
    const int id = d.first;
    if (id < 0 || (size_t)id >= Srv_case.vars.size() || srv_calc_deleted(id)) continue;
    const std::string &name = Srv_case.vars[id].name;
    std::string v = std::to_string(id);
    if (d.second.function == "compute_math") {
      v += " " + std::to_string(d.second.parts.size());
      for (int n : d.second.parts) v += " " + std::to_string(n);
      v += " " + std::to_string(name.size()) + " " + name + d.second.expression;
    } else if (!d.second.recipe.empty()) {
      v += " -2 " + std::to_string(name.size()) + " " + name + d.second.recipe;
    } else if (const std::string r = srv_constant_recipe(d.second); !r.empty()) {
      v += " -3 " + std::to_string(name.size()) + " " + name + r;
    } else {
      v += " -1 " + std::to_string(name.size()) + " " + name + d.second.function;
    }
    a->push_back({"computed", v});
  }
}

namespace {

const int ROW_LIMIT = 1 << 16;  // a row id of an archive's computed variable

// Makes computed variable name = expr over parts again, at row id.
bool remake(int id, const std::string &name, const std::vector<int> &parts, const std::string &expr,
            std::string *err) {
  Evaluated e;
  evaluate(expr, parts, calc_step(), name, &e);
  if (e.code != CALC_OK || e.m.refused || e.m.measured || e.m.code == CALC_UNKNOWN_NAME) {
    *err = "computed variable " + name + " = " + expr + " cannot be made again (code " +
           std::to_string(e.code) + ")";
    return false;
  }
  if (!srv_calc_free_row(id, err)) return false;
  Ds_calc_rec def;
  def.function = "compute_math";
  def.expression = expr;
  def.inputs = e.inputs;
  def.parts = parts;
  const int kind = e.m.kind, elements = e.elements;
  Calc_fill_fn fill = [expr, parts, kind, elements, name](int step, Calc_values_rec *out, std::string *why) {
    Evaluated again;
    evaluate(expr, parts, step, name, &again);
    if (again.code != CALC_OK || again.m.kind != kind || (kind != CALC_CONSTANT && again.elements != elements)) {
      *why = expr + ": code " + std::to_string(again.code) + " at step " + std::to_string(step);
      return false;
    }
    *out = std::move(again.out);
    return true;
  };
  const Ds_var_kind dkind = kind == CALC_CONSTANT ? DS_CONSTANT : kind == CALC_VECTOR ? DS_VECTOR : DS_SCALAR;
  const int made = calc_keep(name, -1, dkind, elements == 1 ? DS_AT_ELEMENTS : DS_AT_NODES, def, fill);
  if (made != id) {
    *err = "computed variable " + name + " = " + expr + " could not be made again";
    return false;
  }
  srv_log("computed %s = %s made again at row %d", name.c_str(), expr.c_str(), id);
  return true;
}

struct Computed_line {
  int id = -1, np = -2;
  std::vector<int> parts;
  std::string name, what;
};

bool parse_computed(const std::string &value, Computed_line *c, std::string *err) {
  std::istringstream in(value);
  in >> c->id >> c->np;
  for (int k = 0; in && k < c->np && k <= CALC_LIST_LIMIT; k++) {
    int n = 0;
    in >> n;
    c->parts.push_back(n);
  }
  size_t len = 0;
  in >> len;
  std::string rest;
  if (in && in.get() == ' ') std::getline(in, rest);
  if (!in || c->id < 0 || c->id > ROW_LIMIT || c->np < -3 || c->np > CALC_LIST_LIMIT || len == 0 ||
      len >= rest.size()) {
    *err = "a computed variable line that does not fit: " + value;
    return false;
  }
  c->name = rest.substr(0, len);
  c->what = rest.substr(len);
  return true;
}

bool remake_line(const Computed_line &c, std::string *err) {
  if (c.np == -2) return srv_functions_remake(c.id, c.name, c.what, err);
  if (c.np == -3) return srv_constant_remake(c.id, c.name, c.what, err);
  if (c.np == -1) {
    *err = "computed variable " + c.name + " (" + c.what + ") cannot be made again from an archive";
    return false;
  }
  return remake(c.id, c.name, c.parts, c.what, err);
}

int line_id(const std::string &value) { return atoi(value.c_str()); }

}  // namespace

bool srv_computed_unarchive(const Srv_archive &a, std::string *err) {
  // Rows come back by id, lowest first. A computed variable that defined an
  // offered flow function row may be made from rows above its own (Pres
  // from Velocity): such ones wait, and are made, as many as can be and
  // again until no more can, before each later variable and at the end.
  std::vector<const std::pair<std::string, std::string> *> lines;
  for (const auto &line : a)
    if (line.first == "computed" || line.first == "flow_function") lines.push_back(&line);
  std::stable_sort(lines.begin(), lines.end(), [](const auto *x, const auto *y) {
    const int ix = line_id(x->second), iy = line_id(y->second);
    return ix != iy ? ix < iy : x->first == "flow_function" && y->first != "flow_function";
  });
  std::vector<Computed_line> waiting;
  auto make_waiting = [&waiting](std::string *why) {
    for (bool more = true; more && !waiting.empty();) {
      more = false;
      for (size_t k = 0; k < waiting.size();) {
        if (remake_line(waiting[k], why)) {
          waiting.erase(waiting.begin() + (long)k);
          more = true;
        } else {
          k++;
        }
      }
    }
    return waiting.empty();
  };
  for (const auto *line : lines) {
    if (line->first == "flow_function") {
      if (!srv_flow_function_unarchive(line->second, err)) return false;
      continue;
    }
    Computed_line c;
    if (!parse_computed(line->second, &c, err)) return false;
    if (srv_flow_function_row(c.id)) {
      waiting.push_back(c);
      continue;
    }
    std::string why;
    make_waiting(&why);
    if (!remake_line(c, err)) return false;
  }
  return make_waiting(err);
}
