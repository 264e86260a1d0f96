// Queries at points, nodes and elements, answered from the parts the server
// holds at the current step (the active time's). Points are located and
// values interpolated in compute/probe. Nodes and elements have ids 1..n
// within their part; I, J, K are 1-based. A float array is an int count
// and the floats, an int array an int count and the ints; a part list is
// int n and, when n > 0, an int array of the n part numbers.
//
//   "query several points"  <- part list; float array of 3, the line's first
//                              point; float array of 3, its second; int
//                              samples; int variable
//                           -> int status: 99 a part is made of lines only
//                              (nothing follows); 0 failed (no part holds
//                              the variable, samples outside 1..1000000,
//                              a point that is no number: nothing follows);
//                              1: float array n distances from the first
//                              point, float array n values (undefined
//                              outside every part), float array of 8: the
//                              lowest value and its x, y, z, the highest
//                              and its x, y, z (undefined values and zero
//                              points when none is defined)
//   "query points line surface" <- int m; float array 3m, x, y, z of each
//                              point; int array m, the part each point was
//                              picked on; int variable
//                           -> float array m values: each point in its
//                              part's cells or on its border, the
//                              undefined value where none (a part number
//                              naming no part: every part searched); a
//                              list that is refused gets an empty array
//   "point info"            <- floats x, y, z; part list; int time flag;
//                              int 1; int nv; int array nv variables when
//                              nv > 0
//                           -> int status: 0 the point lies in no part
//                              (nothing follows), else 1; int part; int
//                              structure (0 unstructured, 1 structured, 2
//                              iblanked); int element; int 0; int the
//                              cell's node nearest the point; when nv > 0:
//                              int array nv value counts, then one float
//                              array per variable (below)
//   "node info"             <- int 1 by node id, 0 by I, J, K; int node id,
//                              or int array of 3 I, J, K; int n; int array
//                              n parts (sent even when empty); int time
//                              flag; int nv; int array nv when nv > 0
//                           -> by I, J, K with an unstructured part listed:
//                              int -999 first (the structured parts are
//                              searched alone); int status (1 found, else
//                              0 and nothing follows); floats x, y, z; int
//                              part; int structure; int IJK flag; when set
//                              an int array: by node id its I, J, K, by
//                              I, J, K the node id; int count and, when
//                              above 0, an int array of the elements using
//                              the node; the values when nv > 0
//   "element info"          <- int element id; part list; int time flag;
//                              int nv; int array nv when nv > 0
//                           -> int status: the element's type code, -1 no
//                              such element (nothing follows); int part;
//                              int structure; int node count and, when
//                              above 0, an int array of its node ids; int
//                              neighbour count and, when above 0, int
//                              arrays of their type codes and ids (across
//                              a face of a volume, an edge of a surface, a
//                              node of a line); int array of the I, J, K
//                              bounds (6 for a structured part, else
//                              none); the values when nv > 0
//   "seekpart info"         <- int part; int time flag
//                           -> int status (0 no such part: nothing
//                              follows); int 0; int structure; int nodes;
//                              int types; when above 0 int arrays of the
//                              type codes and of their counts; float
//                              arrays of 3, the lowest and highest x, y,
//                              z; when structured: int array of 9, I min,
//                              max, step, J ..., K ...; int origin (-n the
//                              file's block n); int domain (1 inside)
//   "dataset info"          -> floats x min, x max, y min, y max, z min, z
//                              max; int 1 (rectangular); int nodes; ints
//                              0, 0, 0; int elements; int t; t times
//                              string type name, int count; int files; per
//                              file: string name, int k, k ints: the size
//                              in 16-bit pieces, most significant first,
//                              string date, int lines, the lines as strings
//   "point get query"       <- float array of 3; int variable; int time
//                              flag; int node information wanted
//                           -> int status (0 in no part: nothing follows);
//                              int part; int element; when wanted: float
//                              array of 3 the nearest node's position, int
//                              its id, int array of 3 its I, J, K (-1 when
//                              not structured); float array of 3 values (a
//                              vector's x, y, z; a scalar and zeros; the
//                              undefined value where none)
//   "point get node"        <- floats x, y, z; int want node; int want
//                              element; int part; int structured
//                           -> int status (0: nothing follows); when want
//                              node: ints node, I, J, K; else when want
//                              element: int element
//   "return xyz given node" <- int node; int part -> int status; when 1:
//   "return xyz given elem" <- int element; int part   float array of 3
//   "return xyz given ijk"  <- int array of 3; int part  (an element's
//                              centre; I, J, K of an unstructured part: 0)
//
// Values of a variable in an information reply: a scalar or constant 1
// (the value); a complex scalar 3 (real, imaginary, modulus); a vector 4
// (x, y, z, magnitude); a complex vector 10 (real x, y, z, imaginary x, y,
// z, modulus x, y, z, the modulus' magnitude); a tensor its 9. A variable
// without a value there: 1, the undefined value. At a node an element
// variable has none; at an element a node variable is its nodes' mean.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <ctime>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "compute/compute.h"
#include "requests/query_fields.h"
#include "requests/requests.h"
#include "requests/trace_fields.h"
#include "server.h"

namespace {

const int MAX_SAMPLES = 1000000;  // samples of one line or point list
const int MAX_VARS = 1000;        // variables of one information request
const int STATUS_LINES = 99;      // a line query on parts made of lines

// A variable list: int nv, then when nv > 0 an int array. -1 link failed.
int recv_vars(int ch, std::vector<int> *vars, bool *ok) {
  int nv = 0;
  if (ccrint(ch, 1, &nv) != 0) return -1;
  vars->clear();
  if (nv <= 0) {
    *ok = nv == 0;
    return 0;
  }
  std::vector<int> v(MAX_VARS);
  int got = 0;
  if (ccrinn_keep(ch, 1, v.data(), MAX_VARS, &got) != 0) return -1;
  *ok = nv <= MAX_VARS && got == nv;
  if (*ok) vars->assign(v.begin(), v.begin() + nv);
  return 0;
}

// Three floats sent as a float array of 3; false (the array read) when the
// count differs or a value is no number.
int recv_point(int ch, double x[3], bool *ok) {
  float f[3] = {0, 0, 0};
  int n = 0;
  if (ccrfln(ch, 1, f, 3, &n) != 0) {
    if (ccbroken(ch)) return -1;
    *ok = false;
    return 0;
  }
  *ok = *ok && n == 3 && std::isfinite(f[0]) && std::isfinite(f[1]) && std::isfinite(f[2]);
  for (int c = 0; c < 3; c++) x[c] = f[c];
  return 0;
}

// The values of variable var at a location of part p (the step present),
// as an information reply lays them out.
std::vector<float> info_values(const Ds_part_rec &p, int var, int step, const Loc_hit_rec &hit,
                               std::deque<Ds_field_rec> *scratch) {
  const float U = Srv_undefined;
  if (!qry_var_ok(var)) return {U};
  const Ds_var_rec &v = Srv_case.vars[var];
  if (v.kind == DS_CONSTANT) {
    const bool has = step >= 0 && (size_t)step < v.constants.size() &&
                     std::find(v.steps.begin(), v.steps.end(), step) != v.steps.end();
    return {has ? v.constants[step] : U};
  }
  const Probe_field_rec f = qry_field(p, var, step, scratch);
  float a[PROBE_MAX_COMPS];
  if (!probe_value(f, hit, U, a)) return {U};
  auto mag = [](const float *x) {
    return (float)std::sqrt((double)x[0] * x[0] + (double)x[1] * x[1] + (double)x[2] * x[2]);
  };
  switch (v.kind) {
    case DS_SCALAR: return {a[0]};
    case DS_VECTOR: return {a[0], a[1], a[2], mag(a)};
    case DS_COMPLEX_SCALAR: return {a[0], a[1], (float)std::hypot((double)a[0], (double)a[1])};
    case DS_COMPLEX_VECTOR: {
      float m[3];
      for (int c = 0; c < 3; c++) m[c] = (float)std::hypot((double)a[c], (double)a[3 + c]);
      return {a[0], a[1], a[2], a[3], a[4], a[5], m[0], m[1], m[2], mag(m)};
    }
    default: return std::vector<float>(a, a + f.comps);
  }
}

// The value counts and arrays of the variables at a location.
int send_values(int ch, const Ds_part_rec &p, const std::vector<int> &vars, int step,
                const Loc_hit_rec &hit) {
  if (vars.empty()) return 0;
  std::deque<Ds_field_rec> scratch;
  std::vector<std::vector<float>> rows;
  std::vector<int> counts;
  for (int var : vars) {
    rows.push_back(info_values(p, var, step, hit, &scratch));
    counts.push_back((int)rows.back().size());
  }
  if (ccsinn(ch, counts.data(), (int)counts.size()) != 0) return -1;
  for (const auto &r : rows)
    if (ccsfln(ch, r.data(), (int)r.size()) != 0) return -1;
  return 0;
}

// The range of the files' block that a block covers (I min, max, step, J
// ..., K ...): a block of the files covers itself; a part made from one
// for the client covers the range it was made over. false for any other
// part (a block an IJK clip cut from a part).
bool block_range(const Ds_part_rec &p, int r[9]) {
  if (!p.structured) return false;
  if (p.cut) {
    bool made = false;
    for (const Ds_part_rec &m : Srv_made_parts) made = made || &m == &p;
    int source = -1;
    return made && srv_made_source(p.number, &source, r);
  }
  for (int a = 0; a < 3; a++) {
    r[3 * a] = 1;
    r[3 * a + 1] = std::max(1, p.ijk[a]);
    r[3 * a + 2] = 1;
  }
  return true;
}

// A part made of lines (or points) only: no cell a point can lie in.
bool lines_only(const Ds_part_rec &p) {
  if (p.structured) return ds_block_dims(p) == 1;
  bool any = false;
  for (unsigned char t : p.elem_type) {
    if (Ds_elem_types[t].dim > 1) return false;
    any = any || Ds_elem_types[t].dim == 1;
  }
  return any;
}

int send_fail(int ch, int status) { return ccsint(ch, status) == 0 ? 0 : -1; }

}  // namespace

// ---- shared with the requests over time ---------------------------------------

int qry_recv_parts(int ch, bool always, std::vector<int> *numbers, bool *ok) {
  int n = 0;
  if (ccrint(ch, 1, &n) != 0) return -1;
  numbers->clear();
  *ok = n >= 0 && n <= QRY_MAX_PARTS;
  if (n <= 0 && !always) return 0;
  std::vector<int> v(QRY_MAX_PARTS);
  int got = 0;
  if (ccrinn_keep(ch, 1, v.data(), QRY_MAX_PARTS, &got) != 0) return -1;
  *ok = *ok && got == n;
  if (*ok) numbers->assign(v.begin(), v.begin() + n);
  return 0;
}

Ds_part_rec *qry_part(int number) {
  srv_made_values(number);
  return held_part(number);
}

bool qry_var_ok(int var) {
  return var >= 0 && (size_t)var < Srv_case.vars.size() && !srv_calc_deleted(var) &&
         srv_var_offered(var);
}

Probe_field_rec qry_field(const Ds_part_rec &p, int var, int step, std::deque<Ds_field_rec> *scratch) {
  Probe_field_rec f;
  if (!qry_var_ok(var) || step < 0) return f;
  const Ds_var_rec &v = Srv_case.vars[var];
  if (v.where == DS_AT_CASE) return f;
  scratch->emplace_back();
  const Ds_field_rec *values = ds_values(Srv_case, p, var, step, &scratch->back());
  const int comps = ds_var_components(v.kind);
  const size_t count = v.where == DS_AT_NODES ? (size_t)ds_node_count(p) : (size_t)ds_elem_count(p);
  if (!values || comps < 1 || comps > PROBE_MAX_COMPS || values->data.size() < comps * count)
    return f;
  f.data = values->data.data();
  f.comps = comps;
  f.count = count;
  f.at_nodes = v.where == DS_AT_NODES;
  return f;
}

void qry_set(const std::vector<int> &numbers, int var, int step, Qry_set_rec *s) {
  s->parts.clear();
  s->numbers.clear();
  s->has_values = false;
  // Locators first, before any thread: they are built on first need.
  for (int number : numbers) {
    Ds_part_rec *p = qry_part(number);
    if (!p || std::find(s->numbers.begin(), s->numbers.end(), number) != s->numbers.end()) continue;
    Probe_part_rec pr;
    pr.part = p;
    pr.loc = &loc_part_locator(*p);
    if (var >= 0) pr.field = qry_field(*p, var, step, &s->scratch);
    s->has_values = s->has_values || pr.field.comps > 0;
    s->parts.push_back(pr);
    s->numbers.push_back(number);
  }
  if (qry_var_ok(var) && Srv_case.vars[var].kind == DS_CONSTANT && !s->parts.empty())
    s->has_values = true;
}

std::vector<int> qry_all_parts() {
  std::vector<int> out;
  for (const Ds_part_rec &p : Srv_made_parts) out.push_back(p.number);
  if (out.empty())
    for (const Ds_part_rec &p : Srv_case.parts) out.push_back(p.number);
  return out;
}

bool qry_is_block(const Ds_part_rec &p) {
  int r[9];
  return block_range(p, r);
}

void qry_node_ijk(const Ds_part_rec &p, int n, int ijk[3]) {
  int r[9];
  if (!block_range(p, r)) r[0] = r[2] = r[3] = r[5] = r[6] = r[8] = 1;
  const int ni = std::max(1, p.ijk[0]), nj = std::max(1, p.ijk[1]);
  const int local[3] = {n % ni, n / ni % nj, n / (ni * nj)};
  for (int a = 0; a < 3; a++) ijk[a] = ds_range_index(r[3 * a], r[3 * a + 1], r[3 * a + 2], local[a]);
}

bool qry_ijk_node(const Ds_part_rec &p, const int ijk[3], int *n) {
  int r[9], local[3];
  if (!block_range(p, r)) return false;
  for (int a = 0; a < 3; a++) {
    local[a] = ds_range_sample(r[3 * a], r[3 * a + 1], r[3 * a + 2], ijk[a]);
    if (local[a] < 0 || local[a] >= std::max(1, p.ijk[a])) return false;
  }
  *n = local[0] + std::max(1, p.ijk[0]) * (local[1] + std::max(1, p.ijk[1]) * local[2]);
  return true;
}

int qry_structure(const Ds_part_rec &p) {
  if (!qry_is_block(p)) return 0;
  return p.iblank.empty() ? 1 : 2;
}

float qry_curve_value(int var, int step, const Probe_field_rec &f, const Loc_hit_rec &hit) {
  if (!qry_var_ok(var)) return Srv_undefined;
  const Ds_var_rec &v = Srv_case.vars[var];
  if (v.kind == DS_CONSTANT) {
    const bool has = step >= 0 && (size_t)step < v.constants.size() &&
                     std::find(v.steps.begin(), v.steps.end(), step) != v.steps.end();
    return has ? v.constants[step] : Srv_undefined;
  }
  float a[PROBE_MAX_COMPS];
  return probe_value(f, hit, Srv_undefined, a) ? probe_curve_value(v.kind, a) : Srv_undefined;
}

Loc_hit_rec qry_node_hit(int n) {
  Loc_hit_rec h;
  h.n = 1;
  h.nodes[0] = n;
  h.w[0] = 1;
  h.value_index = -1;
  return h;
}

Loc_hit_rec qry_element_hit(const Ds_part_rec &p, int e, const std::vector<int> &cells) {
  Loc_hit_rec h;
  std::vector<int> nodes;
  probe_element_nodes(p, e, cells, &nodes);
  h.n = (int)std::min<size_t>(nodes.size(), 8);
  for (int i = 0; i < h.n; i++) {
    h.nodes[i] = nodes[i];
    h.w[i] = 1.0 / h.n;
  }
  h.value_index = e;
  h.cell = e;
  return h;
}

// ---- the requests ----------------------------------------------------------------

int srv_query_several_points(int ch) {
  std::vector<int> numbers;
  bool ok = true;
  double a[3], b[3];
  int samples = 0, var = -1;
  if (qry_recv_parts(ch, false, &numbers, &ok) != 0 || recv_point(ch, a, &ok) != 0 ||
      recv_point(ch, b, &ok) != 0 || ccrint(ch, 1, &samples) != 0 || ccrint(ch, 1, &var) != 0)
    return -1;
  const int step = srv_trace_step();
  Qry_set_rec set;
  if (ok && step >= 0) qry_set(numbers, var, step, &set);
  for (const Probe_part_rec &p : set.parts)
    if (lines_only(*p.part)) {
      srv_log("query several points: part %d is made of lines -> %d", p.part->number, STATUS_LINES);
      return send_fail(ch, STATUS_LINES);
    }
  if (!ok || step < 0 || samples < 1 || samples > MAX_SAMPLES || !set.has_values) {
    srv_log("query several points: %zu parts, %d samples, variable %d -> refused", numbers.size(),
            samples, var);
    return send_fail(ch, 0);
  }
  std::vector<double> xyz(3 * (size_t)samples);
  const double len = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                               (b[2] - a[2]) * (b[2] - a[2]));
  std::vector<float> dist(samples), vals(samples);
  for (int i = 0; i < samples; i++) {
    const double s = samples > 1 ? (double)i / (samples - 1) : 0;
    for (int c = 0; c < 3; c++) xyz[3 * (size_t)i + c] = a[c] + s * (b[c] - a[c]);
    dist[i] = (float)(s * len);
  }
  std::vector<Probe_sample_rec> res;
  probe_points(set.parts, xyz.data(), samples, Srv_undefined, Srv_thread_count, &res);
  float stats[8] = {Srv_undefined, 0, 0, 0, Srv_undefined, 0, 0, 0};
  int defined = 0;
  for (int i = 0; i < samples; i++) {
    const Probe_sample_rec &r = res[i];
    vals[i] = r.where.part < 0 ? Srv_undefined
                               : qry_curve_value(var, step, set.parts[r.where.part].field, r.where.hit);
    if (vals[i] == Srv_undefined) continue;
    defined++;
    for (int k : {0, 4}) {
      const bool better = stats[k] == Srv_undefined || (k == 0 ? vals[i] < stats[k] : vals[i] > stats[k]);
      if (!better) continue;
      stats[k] = vals[i];
      for (int c = 0; c < 3; c++) stats[k + 1 + c] = (float)xyz[3 * (size_t)i + c];
    }
  }
  srv_log("query several points: %zu parts, %d samples, variable %d -> %d defined", numbers.size(),
          samples, var, defined);
  return ccsint(ch, 1) == 0 && ccsfln(ch, dist.data(), samples) == 0 &&
                 ccsfln(ch, vals.data(), samples) == 0 && ccsfln(ch, stats, 8) == 0
             ? 0
             : -1;
}

int srv_query_points_line_surface(int ch) {
  int m = 0, var = -1;
  if (ccrint(ch, 1, &m) != 0) return -1;
  const bool count_ok = m >= 1 && m <= MAX_SAMPLES;
  const int cap = count_ok ? m : 1;
  std::vector<float> xyz(3 * (size_t)cap);
  std::vector<int> picked(cap);
  int got_xyz = 0, got_parts = 0;
  bool ok = count_ok;
  if (ccrfln(ch, 1, xyz.data(), count_ok ? 3 * m : 0, &got_xyz) != 0) {
    if (ccbroken(ch)) return -1;
    ok = false;
  }
  if (ccrinn(ch, 1, picked.data(), count_ok ? m : 0, &got_parts) != 0) {
    if (ccbroken(ch)) return -1;
    ok = false;
  }
  if (ccrint(ch, 1, &var) != 0) return -1;
  const int step = srv_trace_step();
  if (!ok || got_xyz != 3 * m || got_parts != m || step < 0) {
    srv_log("query points line surface: %d points -> refused", m);
    return ccsfln(ch, nullptr, 0) == 0 ? 0 : -1;
  }
  // Each point in the part it was picked on: its cells, else its border.
  // The parts' sets and border locators are made once per part named.
  std::vector<float> vals(m, Srv_undefined);
  std::map<int, Qry_set_rec> sets;  // by part number named, -1 every part
  std::map<int, std::unique_ptr<Loc_locator>> borders;  // by part number
  int defined = 0;
  for (int i = 0; i < m; i++) {
    const double x[3] = {xyz[3 * (size_t)i], xyz[3 * (size_t)i + 1], xyz[3 * (size_t)i + 2]};
    if (!std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[2])) continue;
    const int key = qry_part(picked[i]) ? picked[i] : -1;
    auto at = sets.find(key);
    if (at == sets.end()) {
      at = sets.emplace(key, Qry_set_rec()).first;
      qry_set(key >= 0 ? std::vector<int>{key} : qry_all_parts(), var, step, &at->second);
    }
    const Qry_set_rec &set = at->second;
    Probe_where_rec where;
    if (probe_locate(set.parts, x, &where)) {
      vals[i] = qry_curve_value(var, step, set.parts[where.part].field, where.hit);
    } else {
      for (const Probe_part_rec &p : set.parts) {
        if (!p.loc || p.loc->dim() != 3) continue;
        std::unique_ptr<Loc_locator> &border = borders[p.part->number];
        if (!border) {
          Ds_part_rec *pp = held_part(p.part->number);
          const Ds_rep_rec *rep = ds_rep(pp, DS_REP_3D_BORDER_2D_FULL, 0.0f);
          Ds_ints origins;
          if (!rep || !rep->x.empty() || !ds_rep_origins(*pp, *rep, &origins)) continue;
          border.reset(new Loc_locator(*pp, *rep, origins));
        }
        Loc_hit_rec hit;
        if (!border->find(x, -1, &hit)) continue;
        vals[i] = qry_curve_value(var, step, p.field, hit);
        break;
      }
    }
    defined += vals[i] != Srv_undefined;
  }
  srv_log("query points line surface: %d points, variable %d -> %d defined", m, var, defined);
  return ccsfln(ch, vals.data(), m) == 0 ? 0 : -1;
}

int srv_point_info(int ch) {
  float f[3];
  for (float &v : f)
    if (ccrflt(ch, 1, &v) != 0) return -1;
  std::vector<int> numbers, vars;
  bool ok = true, vars_ok = true;
  int time_flag = 0, fixed = 0;
  if (qry_recv_parts(ch, false, &numbers, &ok) != 0 || ccrint(ch, 1, &time_flag) != 0 ||
      ccrint(ch, 1, &fixed) != 0 || recv_vars(ch, &vars, &vars_ok) != 0)
    return -1;
  const double x[3] = {f[0], f[1], f[2]};
  const int step = srv_trace_step();
  Qry_set_rec set;
  if (ok && vars_ok && step >= 0) qry_set(numbers, -1, step, &set);
  Probe_where_rec where;
  if (!ok || !vars_ok || step < 0 || !probe_locate(set.parts, x, &where)) {
    srv_log("point info %g %g %g: %zu parts -> not found", f[0], f[1], f[2], numbers.size());
    return send_fail(ch, 0);
  }
  const Ds_part_rec &p = *set.parts[where.part].part;
  const int element = where.hit.value_index + 1;
  const int node = probe_closest_node(p, where.hit, x) + 1;
  srv_log("point info %g %g %g: %zu parts, %zu variables -> part %d element %d node %d", f[0], f[1],
          f[2], numbers.size(), vars.size(), p.number, element, node);
  if (ccsint(ch, 1) != 0 || ccsint(ch, p.number) != 0 || ccsint(ch, qry_structure(p)) != 0 ||
      ccsint(ch, element) != 0 || ccsint(ch, 0) != 0 || ccsint(ch, node) != 0)
    return -1;
  return send_values(ch, p, vars, step, where.hit);
}

int srv_node_info(int ch) {
  int by_id = 0, id = 0, ijk[3] = {0, 0, 0}, got = 0, time_flag = 0;
  if (ccrint(ch, 1, &by_id) != 0) return -1;
  bool ok = true, vars_ok = true;
  if (by_id) {
    if (ccrint(ch, 1, &id) != 0) return -1;
  } else if (ccrinn(ch, 1, ijk, 3, &got) != 0) {
    if (ccbroken(ch)) return -1;
    ok = false;
  }
  if (!by_id && got != 3) ok = false;
  std::vector<int> numbers, vars;
  if (qry_recv_parts(ch, true, &numbers, &ok) != 0 || ccrint(ch, 1, &time_flag) != 0 ||
      recv_vars(ch, &vars, &vars_ok) != 0)
    return -1;
  const int step = srv_trace_step();
  // By I, J, K an unstructured part cannot answer: said first, then the
  // structured parts are searched.
  bool unstructured = false;
  Ds_part_rec *found = nullptr;
  int node = -1;
  for (int number : numbers) {
    Ds_part_rec *p = ok ? qry_part(number) : nullptr;
    if (!p) continue;
    if (!by_id && !qry_is_block(*p)) {
      unstructured = true;
      continue;
    }
    if (found) continue;
    if (by_id && id >= 1 && id <= ds_node_count(*p)) {
      found = p;
      node = id - 1;
    } else if (!by_id && qry_ijk_node(*p, ijk, &node)) {
      found = p;
    }
  }
  if (unstructured && ccsint(ch, -999) != 0) return -1;
  if (!found || !vars_ok || step < 0) {
    srv_log("node info %s %d %d %d: %zu parts -> not found%s", by_id ? "id" : "ijk",
            by_id ? id : ijk[0], ijk[1], ijk[2], numbers.size(), unstructured ? " (unstructured)" : "");
    return send_fail(ch, 0);
  }
  const Ds_part_rec &p = *found;
  srv_log("node info %s %d %d %d: %zu parts -> part %d node %d", by_id ? "id" : "ijk", by_id ? id : ijk[0],
          ijk[1], ijk[2], numbers.size(), p.number, node + 1);
  if (ccsint(ch, 1) != 0 || ccsflt(ch, p.x[node]) != 0 || ccsflt(ch, p.y[node]) != 0 ||
      ccsflt(ch, p.z[node]) != 0 || ccsint(ch, p.number) != 0 || ccsint(ch, qry_structure(p)) != 0)
    return -1;
  if (by_id && qry_is_block(p)) {
    int at[3];
    qry_node_ijk(p, node, at);
    if (ccsint(ch, 1) != 0 || ccsinn(ch, at, 3) != 0) return -1;
  } else if (!by_id) {
    const int nid = node + 1;
    if (ccsint(ch, 1) != 0 || ccsinn(ch, &nid, 1) != 0) return -1;
  } else if (ccsint(ch, 0) != 0) {
    return -1;
  }
  std::vector<int> cells, elems;
  if (p.cut) ds_kept_cells(p, &cells);
  probe_node_elements(p, node, cells, &elems);
  for (int &e : elems) e++;
  if (ccsint(ch, (int)elems.size()) != 0 || (!elems.empty() && ccsinn(ch, elems.data(), (int)elems.size()) != 0))
    return -1;
  return send_values(ch, p, vars, step, qry_node_hit(node));
}

int srv_element_info(int ch) {
  int id = 0, time_flag = 0;
  if (ccrint(ch, 1, &id) != 0) return -1;
  std::vector<int> numbers, vars;
  bool ok = true, vars_ok = true;
  if (qry_recv_parts(ch, false, &numbers, &ok) != 0 || ccrint(ch, 1, &time_flag) != 0 ||
      recv_vars(ch, &vars, &vars_ok) != 0)
    return -1;
  const int step = srv_trace_step();
  Ds_part_rec *found = nullptr;
  for (int number : numbers) {
    Ds_part_rec *p = ok ? qry_part(number) : nullptr;
    if (p && id >= 1 && id <= ds_elem_count(*p)) {
      found = p;
      break;
    }
  }
  if (!found || !vars_ok || step < 0) {
    srv_log("element info %d: %zu parts -> not found", id, numbers.size());
    return send_fail(ch, -1);
  }
  const Ds_part_rec &p = *found;
  const int e = id - 1;
  std::vector<int> cells, nodes, neighbours;
  if (p.cut) ds_kept_cells(p, &cells);
  const int type = probe_element_nodes(p, e, cells, &nodes);
  probe_neighbours(p, e, cells, &neighbours);
  std::vector<int> types, ids;
  std::vector<int> other;
  for (int o : neighbours) {
    types.push_back(probe_element_nodes(p, o, cells, &other));
    ids.push_back(o + 1);
  }
  for (int &n : nodes) n++;
  srv_log("element info %d: %zu parts -> part %d type %d, %zu nodes, %zu neighbours", id,
          numbers.size(), p.number, type, nodes.size(), ids.size());
  if (ccsint(ch, type) != 0 || ccsint(ch, p.number) != 0 || ccsint(ch, qry_structure(p)) != 0 ||
      ccsint(ch, (int)nodes.size()) != 0 || (!nodes.empty() && ccsinn(ch, nodes.data(), (int)nodes.size()) != 0) ||
      ccsint(ch, (int)ids.size()) != 0 ||
      (!ids.empty() && (ccsinn(ch, types.data(), (int)types.size()) != 0 ||
                        ccsinn(ch, ids.data(), (int)ids.size()) != 0)))
    return -1;
  int bounds[6] = {0, 0, 0, 0, 0, 0}, nb = 0;
  if (qry_is_block(p)) {
    int lo[3], hi[3];
    qry_node_ijk(p, nodes.front() - 1, lo);
    qry_node_ijk(p, nodes.front() - 1, hi);
    for (int n : nodes) {
      int at[3];
      qry_node_ijk(p, n - 1, at);
      for (int a = 0; a < 3; a++) {
        lo[a] = std::min(lo[a], at[a]);
        hi[a] = std::max(hi[a], at[a]);
      }
    }
    for (int a = 0; a < 3; a++) {
      bounds[2 * a] = lo[a];
      bounds[2 * a + 1] = hi[a];
    }
    nb = 6;
  }
  if (ccsinn(ch, bounds, nb) != 0) return -1;
  return send_values(ch, p, vars, step, qry_element_hit(p, e, cells));
}

int srv_seekpart_info(int ch) {
  int number = 0, time_flag = 0;
  if (ccrint(ch, 1, &number) != 0 || ccrint(ch, 1, &time_flag) != 0) return -1;
  Ds_part_rec *p = qry_part(number);
  if (!p) {
    srv_log("seekpart info %d -> no such part", number);
    return send_fail(ch, 0);
  }
  int64_t counts[DS_ELEM_TYPES];
  ds_elem_counts(*p, counts);
  std::vector<int> types, per;
  for (int t = 0; t < DS_ELEM_TYPES; t++)
    if (counts[t] > 0) {
      types.push_back(t);
      per.push_back((int)std::min<int64_t>(counts[t], INT32_MAX));
    }
  float e[6];
  ds_extents(*p, e);
  const float lo[3] = {e[0], e[2], e[4]}, hi[3] = {e[1], e[3], e[5]};
  const int structure = qry_structure(*p);
  srv_log("seekpart info %d -> structure %d, %d nodes, %zu types", number, structure,
          ds_node_count(*p), types.size());
  if (ccsint(ch, 1) != 0 || ccsint(ch, 0) != 0 || ccsint(ch, structure) != 0 ||
      ccsint(ch, ds_node_count(*p)) != 0 || ccsint(ch, (int)types.size()) != 0 ||
      (!types.empty() && (ccsinn(ch, types.data(), (int)types.size()) != 0 ||
                          ccsinn(ch, per.data(), (int)per.size()) != 0)) ||
      ccsfln(ch, lo, 3) != 0 || ccsfln(ch, hi, 3) != 0)
    return -1;
  if (structure == 0) return 0;
  // The range over the block it came from: a part made for the client from
  // a block of the files, or the block itself.
  int source = -1, r[9];
  block_range(*p, r);
  if (p->cut)
    srv_made_source(number, &source, r);
  else
    for (size_t k = 0; k < Srv_case.parts.size(); k++)
      if (&Srv_case.parts[k] == p) source = (int)k;
  const int origin = source >= 0 ? -(source + 1) : 0;
  return ccsinn(ch, r, 9) == 0 && ccsint(ch, origin) == 0 &&
                 ccsint(ch, p->domain == DS_DOMAIN_INSIDE ? 1 : 0) == 0
             ? 0
             : -1;
}

int srv_dataset_info(int ch) {
  float ext[6] = {0, 0, 0, 0, 0, 0};
  bool any = false;
  int64_t nodes = 0, elems = 0, counts[DS_ELEM_TYPES] = {};
  for (const Ds_part_rec &p : Srv_case.parts) {
    nodes += ds_node_count(p);
    elems += ds_elem_count(p);
    int64_t c[DS_ELEM_TYPES];
    ds_elem_counts(p, c);
    for (int t = 0; t < DS_ELEM_TYPES; t++) counts[t] += c[t];
    if (ds_node_count(p) == 0) continue;
    float e[6];
    ds_extents(p, e);
    for (int a = 0; a < 3; a++) {
      ext[2 * a] = any ? std::min(ext[2 * a], e[2 * a]) : e[2 * a];
      ext[2 * a + 1] = any ? std::max(ext[2 * a + 1], e[2 * a + 1]) : e[2 * a + 1];
    }
    any = true;
  }
  for (float v : ext)
    if (ccsflt(ch, v) != 0) return -1;
  auto clip = [](int64_t v) { return (int)std::min<int64_t>(v, INT32_MAX); };
  if (ccsint(ch, 1) != 0 || ccsint(ch, clip(nodes)) != 0 || ccsint(ch, 0) != 0 ||
      ccsint(ch, 0) != 0 || ccsint(ch, 0) != 0 || ccsint(ch, clip(elems)) != 0)
    return -1;
  int types = 0;
  for (int64_t c : counts) types += c > 0;
  if (ccsint(ch, types) != 0) return -1;
  for (int t = 0; t < DS_ELEM_TYPES; t++)
    if (counts[t] > 0 &&
        (ccsstr(ch, Ds_elem_types[t].name, (int)strlen(Ds_elem_types[t].name)) != 0 ||
         ccsint(ch, clip(counts[t])) != 0))
      return -1;
  if (ccsint(ch, (int)Srv_case.files.size()) != 0) return -1;
  for (const std::string &name : Srv_case.files) {
    struct stat st;
    const bool there = stat(name.c_str(), &st) == 0;
    uint64_t size = there ? (uint64_t)st.st_size : 0;
    std::vector<int> pieces;
    do {
      pieces.insert(pieces.begin(), (int)(size & 0xffff));
      size >>= 16;
    } while (size);
    char date[40] = "";
    if (there) {
      struct tm tm;
      localtime_r(&st.st_mtime, &tm);
      strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", &tm);
    }
    const std::string lines[2] = {"Format: " + Srv_case.format, "Case: " + Srv_case.source};
    if (ccsstr(ch, name.c_str(), (int)name.size()) != 0 || ccsint(ch, (int)pieces.size()) != 0)
      return -1;
    for (int piece : pieces)
      if (ccsint(ch, piece) != 0) return -1;
    if (ccsstr(ch, date, (int)strlen(date)) != 0 || ccsint(ch, 2) != 0) return -1;
    for (const std::string &l : lines)
      if (ccsstr(ch, l.c_str(), (int)l.size()) != 0) return -1;
  }
  srv_log("dataset info -> %lld nodes, %lld elements, %d types, %zu files", (long long)nodes,
          (long long)elems, types, Srv_case.files.size());
  return 0;
}

int srv_point_get_query(int ch) {
  double x[3];
  bool ok = true;
  int var = -1, time_flag = 0, want_node = 0;
  if (recv_point(ch, x, &ok) != 0 || ccrint(ch, 1, &var) != 0 || ccrint(ch, 1, &time_flag) != 0 ||
      ccrint(ch, 1, &want_node) != 0)
    return -1;
  const int step = srv_trace_step();
  Qry_set_rec set;
  if (ok && step >= 0) qry_set(qry_all_parts(), var, step, &set);
  Probe_where_rec where;
  if (!ok || step < 0 || !probe_locate(set.parts, x, &where)) {
    srv_log("point get query %g %g %g -> not found", x[0], x[1], x[2]);
    return send_fail(ch, 0);
  }
  const Probe_part_rec &pr = set.parts[where.part];
  const Ds_part_rec &p = *pr.part;
  float values[3] = {Srv_undefined, Srv_undefined, Srv_undefined};
  if (qry_var_ok(var)) {
    const Ds_var_kind kind = Srv_case.vars[var].kind;
    float a[PROBE_MAX_COMPS];
    if (kind == DS_CONSTANT) {
      values[0] = qry_curve_value(var, step, pr.field, where.hit);
      if (values[0] != Srv_undefined) values[1] = values[2] = 0;
    } else if (probe_value(pr.field, where.hit, Srv_undefined, a)) {
      const bool vector = kind == DS_VECTOR || kind == DS_COMPLEX_VECTOR;
      values[0] = vector ? a[0] : probe_curve_value(kind, a);
      values[1] = vector ? a[1] : 0;
      values[2] = vector ? a[2] : 0;
    }
  }
  srv_log("point get query %g %g %g variable %d -> part %d element %d", x[0], x[1], x[2], var,
          p.number, where.hit.value_index + 1);
  if (ccsint(ch, 1) != 0 || ccsint(ch, p.number) != 0 || ccsint(ch, where.hit.value_index + 1) != 0)
    return -1;
  if (want_node) {
    const int n = probe_closest_node(p, where.hit, x);
    const float at[3] = {p.x[n], p.y[n], p.z[n]};
    int ijk[3] = {-1, -1, -1};
    if (qry_is_block(p)) qry_node_ijk(p, n, ijk);
    if (ccsfln(ch, at, 3) != 0 || ccsint(ch, n + 1) != 0 || ccsinn(ch, ijk, 3) != 0) return -1;
  }
  return ccsfln(ch, values, 3) == 0 ? 0 : -1;
}

int srv_point_get_node(int ch) {
  float f[3];
  for (float &v : f)
    if (ccrflt(ch, 1, &v) != 0) return -1;
  int want_node = 0, want_elem = 0, number = 0, structured = 0;
  if (ccrint(ch, 1, &want_node) != 0 || ccrint(ch, 1, &want_elem) != 0 ||
      ccrint(ch, 1, &number) != 0 || ccrint(ch, 1, &structured) != 0)
    return -1;
  const double x[3] = {f[0], f[1], f[2]};
  Qry_set_rec set;
  if (srv_trace_step() >= 0) qry_set({number}, -1, -1, &set);
  const bool finite = std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]);
  if (set.parts.empty() || !finite || ds_node_count(*set.parts[0].part) == 0) {
    srv_log("point get node %g %g %g part %d -> not found", f[0], f[1], f[2], number);
    return send_fail(ch, 0);
  }
  const Ds_part_rec &p = *set.parts[0].part;
  int node = -1, elem = 0;
  Probe_where_rec where;
  if (probe_locate(set.parts, x, &where)) {
    node = probe_closest_node(p, where.hit, x);
    elem = where.hit.value_index + 1;
  } else {
    // Off the part's cells (a point picked on a surface part, or just
    // outside): its nearest node, and the first element using it.
    double best = -1;
    for (int n = 0; n < ds_node_count(p); n++) {
      const double d = (p.x[n] - x[0]) * (p.x[n] - x[0]) + (p.y[n] - x[1]) * (p.y[n] - x[1]) +
                       (p.z[n] - x[2]) * (p.z[n] - x[2]);
      if (best < 0 || d < best) {
        best = d;
        node = n;
      }
    }
    std::vector<int> cells, elems;
    if (p.cut) ds_kept_cells(p, &cells);
    probe_node_elements(p, node, cells, &elems);
    elem = elems.empty() ? -1 : elems.front() + 1;
  }
  srv_log("point get node %g %g %g part %d -> node %d element %d", f[0], f[1], f[2], number,
          node + 1, elem);
  if (ccsint(ch, 1) != 0) return -1;
  if (want_node) {
    int ijk[3] = {-1, -1, -1};
    if (qry_is_block(p)) qry_node_ijk(p, node, ijk);
    return ccsint(ch, node + 1) == 0 && ccsint(ch, ijk[0]) == 0 && ccsint(ch, ijk[1]) == 0 &&
                   ccsint(ch, ijk[2]) == 0
               ? 0
               : -1;
  }
  if (want_elem) return ccsint(ch, elem) == 0 ? 0 : -1;
  return 0;
}

namespace {

// The reply of the "return xyz given" requests.
int send_xyz(int ch, const char *what, int number, bool found, const float at[3]) {
  if (!found) {
    srv_log("return xyz given %s, part %d -> not found", what, number);
    return send_fail(ch, 0);
  }
  srv_log("return xyz given %s, part %d -> %g %g %g", what, number, at[0], at[1], at[2]);
  return ccsint(ch, 1) == 0 && ccsfln(ch, at, 3) == 0 ? 0 : -1;
}

}  // namespace

int srv_return_xyz_given_node(int ch) {
  int node = 0, number = 0;
  if (ccrint(ch, 1, &node) != 0 || ccrint(ch, 1, &number) != 0) return -1;
  const Ds_part_rec *p = srv_trace_step() >= 0 ? qry_part(number) : nullptr;
  const bool found = p && node >= 1 && node <= ds_node_count(*p);
  float at[3] = {0, 0, 0};
  if (found) at[0] = p->x[node - 1], at[1] = p->y[node - 1], at[2] = p->z[node - 1];
  return send_xyz(ch, "node", number, found, at);
}

int srv_return_xyz_given_elem(int ch) {
  int elem = 0, number = 0;
  if (ccrint(ch, 1, &elem) != 0 || ccrint(ch, 1, &number) != 0) return -1;
  const Ds_part_rec *p = srv_trace_step() >= 0 ? qry_part(number) : nullptr;
  const bool found = p && elem >= 1 && elem <= ds_elem_count(*p);
  float at[3] = {0, 0, 0};
  if (found) {
    std::vector<int> cells, nodes;
    if (p->cut) ds_kept_cells(*p, &cells);
    probe_element_nodes(*p, elem - 1, cells, &nodes);
    double sum[3] = {0, 0, 0};
    for (int n : nodes) sum[0] += p->x[n], sum[1] += p->y[n], sum[2] += p->z[n];
    for (int c = 0; c < 3; c++) at[c] = nodes.empty() ? 0.0f : (float)(sum[c] / nodes.size());
  }
  return send_xyz(ch, "elem", number, found, at);
}

int srv_return_xyz_given_ijk(int ch) {
  int ijk[3] = {0, 0, 0}, got = 0, number = 0;
  bool ok = true;
  if (ccrinn(ch, 1, ijk, 3, &got) != 0) {
    if (ccbroken(ch)) return -1;
    ok = false;
  }
  if (ccrint(ch, 1, &number) != 0) return -1;
  const Ds_part_rec *p = ok && got == 3 && srv_trace_step() >= 0 ? qry_part(number) : nullptr;
  int node = -1;
  const bool found = p && qry_is_block(*p) && qry_ijk_node(*p, ijk, &node);
  float at[3] = {0, 0, 0};
  if (found) at[0] = p->x[node], at[1] = p->y[node], at[2] = p->z[node];
  return send_xyz(ch, "ijk", number, found, at);
}
