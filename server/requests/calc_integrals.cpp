// The calculator's part checks and its functions that make one number of a
// set of parts (and the flow rate, a scalar through a surface), answered
// from the case at the current step. Variable ids are the server's; "repl"
// is the server id of a computed variable the result replaces, or -1; a
// name is int 1 and a string, or int 0. A refusal (-1 where the client
// reads a status) ends the request on both sides; a constant's float is
// the undefined value when it could not be made.
//
//   "check back parts"      <- int n -> int 0, or -1 (n negative or beyond
//                              5000: nothing more); <- int array of n parts
//                           -> int array of n flags: 1 held here, else 0
//   "check back part vars"  <- int array of parts, int variable id
//                           -> int array of flags: 1 when the variable has
//                              values on the part at the current step
//   "compute area"          <- int n -> int status; <- int array parts,
//   "compute length"           int repl, name -> float, int status
//   "compute volume"           (area: 2D elements and the border faces of
//                              volumes; length: 1D elements)
//   "compute max variable"  <- int n -> int status; <- int array parts, int
//   "compute min variable"     id, int kind (0 scalar, 1 vector), int
//                              component (0..2, 3 magnitude), int repl,
//                              name -> float, int status
//   "spatial mean"          <- int n, int array parts -> int 1 (0: volume
//   "line integral"            integral of parts without volume elements, or
//   "surface integral"         a list that cannot be read: nothing more)
//   "volume integral"          <- int kind, int id, [int component when the
//                              kind is 1], int repl, name -> float, int status
//                              (the mean over the highest dimension the
//                              parts have; the integrals over their 1D, 2D
//                              or 3D elements)
//   "compute flow"          <- int n -> int status; <- int array parts, int
//                              repl, float array normal (3), int velocity id
//                           -> int status; <- name -> float, int status
//   "compute coef"          <- int n -> int status; <- int array parts, int
//                              repl, normal, int component, int scalar id,
//                              name -> int status, float, int status
//   "compute mass flux avg" <- int n -> int status; <- int array parts, int
//                              repl, normal, int velocity id, int scalar id,
//                              int density id or -1, float density
//                           -> int status; <- name -> float, int status
//   "compute flow rate"     <- int n -> int status; <- int array parts, int
//                              velocity id, name, int repl, normal
//                           -> int status, int status (a scalar v . n at the
//                              velocity's nodes or elements)
//   "compute moment"        <- int n -> int status; <- int array parts, int
//                              repl, float x, y, z (the point), int
//                              component, int vector id, name -> int status,
//                              float, int status
//   "compute norm_const"    <- int n, name, int repl -> int status; <- int
//                              array parts, int pressure id or -1, float
//                              pressure, int viscosity id or -1, float
//                              viscosity, int velocity id -> int status,
//                              float, int status
//
// Flow, coef, mass flux and flow rate orient each surface element (a line
// element in a 2D model) so that its normal does not point against the
// normal sent; a zero normal keeps the elements as they are.
#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "compute/calc_integrals.h"
#include "requests/calc_wire.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const unsigned SCALARS = 1u << DS_SCALAR;
const unsigned VECTORS = 1u << DS_VECTOR;

// The parts of the list the server holds, in order.
std::vector<int> held(const std::vector<int> &parts) {
  std::vector<int> h;
  for (int n : parts)
    if (held_part(n)) h.push_back(n);
  return h;
}

// A constant's value at a step; false when it has none there.
using Value_fn = std::function<bool(int step, double *value)>;

// Computes the constant at the current step, keeps it (through the
// registry, so that it follows the steps) under name or into repl when one
// of them is given, and sends it and the final status.
int send_constant(int ch, const char *what, const std::string &name, int repl, Ds_calc_rec def,
                  Value_fn value_at) {
  double value = 0;
  bool ok = value_at(calc_step(), &value);
  if (ok && (!name.empty() || repl >= 0)) {
    def.function = what;
    Calc_fill_fn fill = [value_at, what](int step, Calc_values_rec *v, std::string *err) {
      if (value_at(step, &v->constant)) return true;
      *err = std::string(what) + ": no value at step " + std::to_string(step);
      return false;
    };
    ok = calc_keep(name, repl, DS_CONSTANT, DS_AT_CASE, std::move(def), fill) >= 0;
  }
  if (ok)
    srv_log("%s -> %g", what, value);
  else
    srv_log("%s -> failed", what);
  if (ccsflt(ch, ok ? (float)value : Srv_undefined) != 0) return -1;
  return ccsint(ch, ok ? 0 : -1) == 0 ? 0 : -1;
}

// What a constant is made from.
Ds_calc_rec made_from(const std::vector<int> &parts, std::vector<int> inputs, std::vector<float> params = {}) {
  Ds_calc_rec def;
  def.parts = parts;
  for (int id : inputs)
    if (id >= 0) def.inputs.push_back(id);
  def.params = std::move(params);
  return def;
}

// The sums of a field (id -1: the constant 1) over the held parts at step.
bool integrate(const std::vector<int> &parts, int id, int comp, int step, Calc_sums_rec *total) {
  bool any = false;
  for (int number : held(parts)) {
    Calc_field_rec f;
    Ds_field_rec scratch;
    if (id >= 0 && !calc_field(number, id, step, comp, &scratch, &f)) continue;
    Calc_sums_rec s;
    calc_integrate(*held_part(number), id >= 0 ? &f : nullptr, Srv_thread_count, &s);
    for (int d = 0; d < 4; d++) {
      total->measure[d] += s.measure[d];
      total->integral[d] += s.integral[d];
    }
    any = true;
  }
  return any;
}

bool has_dim(const std::vector<int> &parts, int dim) {
  for (int number : parts) {
    int64_t counts[DS_ELEM_TYPES];
    ds_elem_counts(*held_part(number), counts);
    for (int t = 0; t < DS_ELEM_TYPES; t++)
      if (counts[t] && Ds_elem_types[t].dim == dim) return true;
  }
  return false;
}

int recv_normal(int ch, double normal[3]) {
  float f[3] = {0, 0, 0};
  int n = 0;
  int r = ccrfln(ch, 1, f, 3, &n);
  if (r != 0 && ccbroken(ch)) return -1;
  for (int k = 0; k < 3; k++) normal[k] = r == 0 && k < n ? f[k] : 0.0;
  return 0;
}

// Flux sums over the held parts at step; false when no part has the values.
struct Flux_args {
  int vel = -1, scalar = -1, comp = -1, dens = -1;
  float dens_value = 0;
  double normal[3] = {0, 0, 0};
};
bool flux(const std::vector<int> &parts, const Flux_args &a, int step, Calc_flux_rec *total) {
  bool any = false;
  for (int number : held(parts)) {
    Calc_field_rec v, s, rho;
    Ds_field_rec sv, ss, sr;
    if (a.vel >= 0 && !calc_field(number, a.vel, step, 3, &sv, &v)) continue;
    if (a.scalar >= 0 && !calc_field(number, a.scalar, step, 3, &ss, &s)) continue;
    if (a.dens >= 0 && !calc_field(number, a.dens, step, 3, &sr, &rho)) continue;
    Calc_flux_rec f;
    calc_surface_flux(*held_part(number), a.normal, a.vel >= 0 ? &v : nullptr,
                      a.scalar >= 0 ? &s : nullptr, a.comp, a.dens >= 0 ? &rho : nullptr,
                      a.dens_value, Srv_thread_count, &f);
    total->flux += f.flux;
    total->coef += f.coef;
    total->mass_flux += f.mass_flux;
    total->mass += f.mass;
    any = true;
  }
  return any;
}

std::vector<float> normal_params(const double n[3]) { return {(float)n[0], (float)n[1], (float)n[2]}; }

// A request through a surface: its parts, repl, the normal (and the
// variables the request reads into a), and its name.
struct Surface_req {
  std::vector<int> parts;
  int repl = -1;
  Flux_args a;
  std::string name;
};

// Reads the opening of such a request: int n, the reply, the parts, int
// repl and the normal. *go false when the count was refused (nothing more
// is read). 0, or -1 when the link failed.
int recv_surface_head(int ch, Surface_req *r, bool *go) {
  if (calc_recv_parts(ch, true, &r->parts, go) != 0) return -1;
  if (!*go) return 0;
  return ccrint(ch, 1, &r->repl) == 0 && recv_normal(ch, r->a.normal) == 0 ? 0 : -1;
}

// Computes, keeps and sends the constant such a request makes: pick takes
// it from the flux sums at a step.
int send_flux(int ch, const char *what, const Surface_req &r, std::vector<int> inputs, std::vector<float> params,
              bool (*pick)(const Calc_flux_rec &f, double *value)) {
  const std::vector<int> parts = r.parts;
  const Flux_args a = r.a;
  Value_fn value_at = [parts, a, pick](int step, double *value) {
    Calc_flux_rec f;
    return flux(parts, a, step, &f) && pick(f, value);
  };
  return send_constant(ch, what, r.name, r.repl, made_from(parts, std::move(inputs), std::move(params)), value_at);
}

// Refuses a request at its status reply: logged, -1 sent.
int refuse(int ch, const char *what) {
  srv_log("%s -> refused", what);
  return ccsint(ch, -1) == 0 ? 0 : -1;
}

}  // namespace

int srv_check_back_parts(int ch) {
  std::vector<int> parts;
  bool ok = false;
  if (calc_recv_parts(ch, true, &parts, &ok) != 0) return -1;
  if (!ok) {
    srv_log("check back parts -> refused");
    return 0;
  }
  std::vector<int> flags(parts.size());
  int known = 0;
  for (size_t k = 0; k < parts.size(); k++) known += flags[k] = held_part(parts[k]) ? 1 : 0;
  srv_log("check back parts %zu -> %d held", parts.size(), known);
  return ccsinn(ch, flags.data(), (int)flags.size()) == 0 ? 0 : -1;
}

int srv_check_back_part_vars(int ch) {
  std::vector<int> parts;
  bool ok = false;
  int id = -1;
  if (calc_recv_part_array(ch, &parts, &ok) != 0 || ccrint(ch, 1, &id) != 0) return -1;
  const int step = calc_step();
  std::vector<int> flags(parts.size(), 0);
  int with = 0;
  const bool offered = calc_var(id, ~0u) != nullptr;
  for (size_t k = 0; k < parts.size(); k++) {
    Ds_part_rec *p = held_part(parts[k]);
    Ds_field_rec scratch;
    if (!p || !offered) continue;
    const Ds_var_rec &v = Srv_case.vars[id];
    if (v.where == DS_AT_CASE) {
      flags[k] = step >= 0 && (size_t)step < v.constants.size();
    } else {
      srv_made_values(parts[k]);
      flags[k] = step >= 0 && ds_values(Srv_case, *p, id, step, &scratch) != nullptr;
    }
    with += flags[k];
  }
  srv_log("check back part vars %d on %zu parts -> %d with values", id, parts.size(), with);
  // A list that could not be read still gets an array, empty, so the link stays in step.
  return ccsinn(ch, flags.data(), (int)flags.size()) == 0 ? 0 : -1;
}

// The size of the held parts of the list: their 1D, 2D or 3D measure.
static Value_fn measure_value(const std::vector<int> &parts, int dim) {
  return [parts, dim](int, double *total) {
    *total = 0;
    const std::vector<int> h = held(parts);
    for (int number : h) {
      if (dim == 2) {
        *total += calc_surface_area(held_part(number), Srv_thread_count);
      } else {
        Calc_sums_rec s;
        calc_integrate(*held_part(number), nullptr, Srv_thread_count, &s);
        *total += s.measure[dim];
      }
    }
    return !h.empty();
  };
}

// "compute area", "compute length", "compute volume".
static int measure_request(int ch, const char *what, int dim) {
  std::vector<int> parts;
  bool ok = false;
  if (calc_recv_parts(ch, true, &parts, &ok) != 0) return -1;
  if (!ok) return 0;
  int repl = -1;
  std::string name;
  if (ccrint(ch, 1, &repl) != 0 || calc_recv_name(ch, &name) != 0) return -1;
  return send_constant(ch, what, name, repl, made_from(parts, {}), measure_value(parts, dim));
}

int srv_compute_area(int ch) { return measure_request(ch, "compute area", 2); }
int srv_compute_length(int ch) { return measure_request(ch, "compute length", 1); }
int srv_compute_volume(int ch) { return measure_request(ch, "compute volume", 3); }

// The highest or lowest value of variable id (component comp) over the
// held parts of the list; fits false gives none.
static Value_fn extreme_value(const std::vector<int> &parts, int id, int comp, bool want_max,
                              bool fits) {
  const char *what = want_max ? "compute max variable" : "compute min variable";
  return [=](int step, double *best) {
    bool found = false;
    int at_part = -1, at_item = -1;
    for (int number : held(parts)) {
      Calc_field_rec f;
      Ds_field_rec scratch;
      if (!fits || !calc_field(number, id, step, comp, &scratch, &f)) continue;
      double v = 0;
      int item = -1;
      if (!calc_extreme(f, want_max, Srv_thread_count, &v, &item)) continue;
      if (!found || (want_max ? v > *best : v < *best)) *best = v, at_part = number, at_item = item;
      found = true;
    }
    if (found) srv_log("%s %d: part %d item %d", what, id, at_part, at_item);
    return found;
  };
}

// "compute max variable", "compute min variable".
static int extreme_request(int ch, bool want_max) {
  const char *what = want_max ? "compute max variable" : "compute min variable";
  std::vector<int> parts;
  bool ok = false;
  if (calc_recv_parts(ch, true, &parts, &ok) != 0) return -1;
  if (!ok) return 0;
  int id = -1, kind = 0, comp = 3, repl = -1;
  std::string name;
  if (ccrint(ch, 1, &id) != 0 || ccrint(ch, 1, &kind) != 0 || ccrint(ch, 1, &comp) != 0 ||
      ccrint(ch, 1, &repl) != 0 || calc_recv_name(ch, &name) != 0)
    return -1;
  const bool fits = calc_var(id, kind == 1 ? VECTORS : SCALARS) && comp >= 0 && comp <= 3;
  return send_constant(ch, what, name, repl, made_from(parts, {id}, {(float)comp}),
                       extreme_value(parts, id, comp, want_max, fits));
}

int srv_compute_max_variable(int ch) { return extreme_request(ch, true); }
int srv_compute_min_variable(int ch) { return extreme_request(ch, false); }

// The integral of variable id (component comp) over the held parts'
// elements of dimension dim, or with dim 0 its mean over the highest
// dimension they have; fits false gives none.
static Value_fn integral_value(const std::vector<int> &parts, int id, int comp, int dim,
                               bool fits) {
  return [=](int step, double *value) {
    Calc_sums_rec s;
    if (!fits || !integrate(parts, id, comp, step, &s)) return false;
    // The mean over the highest dimension the parts have.
    const int d = dim > 0 ? dim : s.measure[3] > 0 ? 3 : s.measure[2] > 0 ? 2 : 1;
    if (s.measure[d] <= 0) return false;
    *value = dim > 0 ? s.integral[d] : s.integral[d] / s.measure[d];
    return true;
  };
}

// "spatial mean" and the three integrals (dim 0 the mean).
static int integral_request(int ch, const char *what, int dim) {
  std::vector<int> parts;
  bool ok = false;
  if (calc_recv_parts(ch, false, &parts, &ok) != 0) return -1;
  const std::vector<int> h = held(parts);
  if (!ok || (dim == 3 && !h.empty() && !has_dim(h, 3))) {
    srv_log("%s -> refused, %s", what, ok ? "no volume elements" : "part list too long");
    return ccsint(ch, 0) == 0 ? 0 : -1;
  }
  if (ccsint(ch, 1) != 0) return -1;
  int kind = 0, id = -1, comp = 3, repl = -1;
  std::string name;
  if (ccrint(ch, 1, &kind) != 0 || ccrint(ch, 1, &id) != 0) return -1;
  if (kind == 1 && ccrint(ch, 1, &comp) != 0) return -1;
  if (ccrint(ch, 1, &repl) != 0 || calc_recv_name(ch, &name) != 0) return -1;
  const bool fits = calc_var(id, kind == 1 ? VECTORS : SCALARS) && comp >= 0 && comp <= 3;
  return send_constant(ch, what, name, repl, made_from(parts, {id}, {(float)comp}),
                       integral_value(parts, id, comp, dim, fits));
}

int srv_spatial_mean(int ch) { return integral_request(ch, "spatial mean", 0); }
int srv_line_integral(int ch) { return integral_request(ch, "line integral", 1); }
int srv_surface_integral(int ch) { return integral_request(ch, "surface integral", 2); }
int srv_volume_integral(int ch) { return integral_request(ch, "volume integral", 3); }

int srv_compute_flow(int ch) {
  Surface_req r;
  bool go = false;
  if (recv_surface_head(ch, &r, &go) != 0 || (go && ccrint(ch, 1, &r.a.vel) != 0)) return -1;
  if (!go) return 0;
  if (!calc_var(r.a.vel, VECTORS)) return refuse(ch, "compute flow");
  if (ccsint(ch, 0) != 0 || calc_recv_name(ch, &r.name) != 0) return -1;
  auto pick = [](const Calc_flux_rec &f, double *v) { return *v = f.flux, true; };
  return send_flux(ch, "compute flow", r, {r.a.vel}, normal_params(r.a.normal), pick);
}

int srv_compute_coef(int ch) {
  Surface_req r;
  bool go = false;
  if (recv_surface_head(ch, &r, &go) != 0) return -1;
  if (!go) return 0;
  if (ccrint(ch, 1, &r.a.comp) != 0 || ccrint(ch, 1, &r.a.scalar) != 0 || calc_recv_name(ch, &r.name) != 0)
    return -1;
  if (!calc_var(r.a.scalar, SCALARS) || r.a.comp < 0 || r.a.comp > 2) return refuse(ch, "compute coef");
  if (ccsint(ch, 0) != 0) return -1;
  auto pick = [](const Calc_flux_rec &f, double *v) { return *v = f.coef, true; };
  return send_flux(ch, "compute coef", r, {r.a.scalar}, normal_params(r.a.normal), pick);
}

int srv_compute_mass_flux_avg(int ch) {
  Surface_req r;
  Flux_args &a = r.a;
  bool go = false;
  if (recv_surface_head(ch, &r, &go) != 0) return -1;
  if (!go) return 0;
  if (ccrint(ch, 1, &a.vel) != 0 || ccrint(ch, 1, &a.scalar) != 0 || ccrint(ch, 1, &a.dens) != 0 ||
      ccrflt(ch, 1, &a.dens_value) != 0)
    return -1;
  if (!calc_var(a.vel, VECTORS) || !calc_var(a.scalar, SCALARS) || (a.dens != -1 && !calc_var(a.dens, SCALARS)))
    return refuse(ch, "compute mass flux avg");
  if (ccsint(ch, 0) != 0 || calc_recv_name(ch, &r.name) != 0) return -1;
  // The mean of the scalar weighted by the mass flux.
  auto pick = [](const Calc_flux_rec &f, double *v) { return f.mass != 0 && (*v = f.mass_flux / f.mass, true); };
  return send_flux(ch, "compute mass flux avg", r, {a.scalar, a.vel, a.dens}, {a.dens_value}, pick);
}

int srv_compute_flow_rate(int ch) {
  std::vector<int> parts;
  bool ok = false;
  if (calc_recv_parts(ch, true, &parts, &ok) != 0) return -1;
  if (!ok) return 0;
  int id = -1, repl = -1;
  std::string name;
  double normal[3];
  if (ccrint(ch, 1, &id) != 0 || calc_recv_name(ch, &name) != 0 || ccrint(ch, 1, &repl) != 0 ||
      recv_normal(ch, normal) != 0)
    return -1;
  const Ds_var_rec *v = calc_var(id, VECTORS);
  const std::array<double, 3> dir = {normal[0], normal[1], normal[2]};
  // v . n at the velocity's nodes or elements of each part.
  Calc_fill_fn fill = [parts, id, dir](int step, Calc_values_rec *out, std::string *err) {
    for (int number : held(parts)) {
      Calc_field_rec f;
      Ds_field_rec scratch;
      if (!calc_field(number, id, step, 3, &scratch, &f)) continue;
      Ds_floats n;
      calc_normals(*held_part(number), dir.data(), f.at_elements, &n);
      Ds_floats rate((size_t)f.count);
      for (int i = 0; i < f.count; i++) {
        double u[3];
        f.vec(i, u);
        rate[i] = f.defined(i) ? (float)(u[0] * n[i] + u[1] * n[(size_t)f.count + i] +
                                         u[2] * n[2 * (size_t)f.count + i])
                               : Srv_undefined;
      }
      out->numbers.push_back(number);
      out->values.push_back(std::move(rate));
    }
    if (out->numbers.empty()) *err = "no part has the velocity";
    return !out->numbers.empty();
  };
  int made = -1;
  if (v) made = calc_keep(name, repl, DS_SCALAR, v->where, made_from(parts, {id}, normal_params(normal)), fill);
  srv_log("compute flow rate %d -> %s", id, made >= 0 ? name.c_str() : "failed");
  if (ccsint(ch, made >= 0 ? 0 : -1) != 0) return -1;
  return made < 0 || ccsint(ch, made) == 0 ? 0 : -1;
}

int srv_compute_moment(int ch) {
  std::vector<int> parts;
  bool ok = false;
  if (calc_recv_parts(ch, true, &parts, &ok) != 0) return -1;
  if (!ok) return 0;
  int repl = -1, comp = 0, id = -1;
  float c[3];
  std::string name;
  if (ccrint(ch, 1, &repl) != 0 || ccrflt(ch, 1, &c[0]) != 0 || ccrflt(ch, 1, &c[1]) != 0 ||
      ccrflt(ch, 1, &c[2]) != 0 || ccrint(ch, 1, &comp) != 0 || ccrint(ch, 1, &id) != 0 ||
      calc_recv_name(ch, &name) != 0)
    return -1;
  if (!calc_var(id, VECTORS) || comp < 0 || comp > 2) return refuse(ch, "compute moment");
  if (ccsint(ch, 0) != 0) return -1;
  const std::array<double, 3> point = {c[0], c[1], c[2]};
  Value_fn value_at = [=](int step, double *value) {
    double total[3] = {0, 0, 0};
    bool any = false;
    for (int number : held(parts)) {
      Calc_field_rec f;
      Ds_field_rec scratch;
      if (!calc_field(number, id, step, 3, &scratch, &f)) continue;
      double m[3];
      calc_moment(*held_part(number), f, point.data(), Srv_thread_count, m);
      for (int k = 0; k < 3; k++) total[k] += m[k];
      any = true;
    }
    *value = total[comp];
    return any;
  };
  return send_constant(ch, "compute moment", name, repl,
                       made_from(parts, {id}, {c[0], c[1], c[2], (float)comp}), value_at);
}

int srv_compute_norm_const(int ch) {
  int n = 0, repl = -1;
  std::string name;
  if (ccrint(ch, 1, &n) != 0 || calc_recv_name(ch, &name) != 0 || ccrint(ch, 1, &repl) != 0) return -1;
  if (n < 0 || n > CALC_LIST_LIMIT) return ccsint(ch, -1) == 0 ? 0 : -1;
  std::vector<int> parts;
  bool ok = false;
  int pres = -1, visc = -1, vel = -1;
  float pres_value = 0, visc_value = 0;
  if (ccsint(ch, 0) != 0 || calc_recv_part_array(ch, &parts, &ok) != 0 || ccrint(ch, 1, &pres) != 0 ||
      ccrflt(ch, 1, &pres_value) != 0 || ccrint(ch, 1, &visc) != 0 || ccrflt(ch, 1, &visc_value) != 0 ||
      ccrint(ch, 1, &vel) != 0)
    return -1;
  if (!calc_var(vel, VECTORS) || (pres != -1 && !calc_var(pres, SCALARS)) || (visc != -1 && !calc_var(visc, SCALARS)))
    return refuse(ch, "compute norm_const");
  if (ccsint(ch, 0) != 0) return -1;
  Value_fn value_at = [=](int step, double *total) {
    *total = 0;
    bool any = false;
    for (int number : held(parts)) {
      Calc_field_rec v, p, mu;
      Ds_field_rec sv, sp, smu;
      if (!calc_field(number, vel, step, 3, &sv, &v)) continue;
      if (pres >= 0 && !calc_field(number, pres, step, 3, &sp, &p)) continue;
      if (visc >= 0 && !calc_field(number, visc, step, 3, &smu, &mu)) continue;
      *total += calc_normal_constraint(*held_part(number), pres >= 0 ? &p : nullptr, pres_value, &v,
                                       visc >= 0 ? &mu : nullptr, visc_value, Srv_thread_count);
      any = true;
    }
    return any;
  };
  return send_constant(ch, "compute norm_const", name, repl,
                       made_from(parts, {pres, visc, vel}, {pres_value, visc_value}), value_at);
}

// ---- constants made again from an archive --------------------------------------------------

namespace {

// The constants an archive makes again: the request that made each and the
// value it takes (0 the parts' size, 1 the highest value, 2 the lowest, 3
// an integral or with dim 0 the mean), over elements of dimension dim.
struct Constant_maker {
  const char *what;
  int take;
  int dim;
};
const Constant_maker Constant_makers[] = {
    {"compute length", 0, 1},       {"compute area", 0, 2},        {"compute volume", 0, 3},
    {"compute max variable", 1, 0}, {"compute min variable", 2, 0}, {"spatial mean", 3, 0},
    {"line integral", 3, 1},        {"surface integral", 3, 2},    {"volume integral", 3, 3},
};

const Constant_maker *constant_maker(const std::string &what) {
  for (const Constant_maker &m : Constant_makers)
    if (what == m.what) return &m;
  return nullptr;
}

template <class T>
void put_list(std::string *out, const std::vector<T> &list) {
  *out += " " + std::to_string(list.size());
  for (const T &x : list) *out += " " + std::to_string(x);
}

template <class T>
bool get_list(std::istringstream &in, std::vector<T> *out) {
  long n = -1;
  in >> n;
  if (!in || n < 0 || n > 100000) return false;
  out->resize((size_t)n);
  for (T &x : *out) in >> x;
  return (bool)in;
}

}  // namespace

std::string srv_constant_recipe(const Ds_calc_rec &def) {
  if (!constant_maker(def.function)) return "";
  std::string r = std::to_string(def.function.size()) + " " + def.function;
  put_list(&r, def.parts);
  put_list(&r, def.inputs);
  put_list(&r, def.params);
  return r;
}

bool srv_constant_remake(int id, const std::string &name, const std::string &recipe,
                         std::string *err) {
  std::istringstream in(recipe);
  size_t len = 0;
  in >> len;
  std::string what;
  if (in && in.get() == ' ' && len > 0 && len < 64) {
    what.resize(len);
    in.read(&what[0], (std::streamsize)len);
  }
  const Constant_maker *m = in ? constant_maker(what) : nullptr;
  Ds_calc_rec def;
  if (!m || !get_list(in, &def.parts) || !get_list(in, &def.inputs) || !get_list(in, &def.params) ||
      (m->take != 0 && (def.inputs.size() != 1 || def.params.size() != 1))) {
    *err = "computed variable " + name + " (" + recipe + ") cannot be made again from an archive";
    return false;
  }
  Value_fn value_at;
  if (m->take == 0) {
    value_at = measure_value(def.parts, m->dim);
  } else {
    const int var = def.inputs[0], comp = (int)def.params[0];
    const bool fits = calc_var(var, SCALARS | VECTORS) && comp >= 0 && comp <= 3;
    value_at = m->take == 3 ? integral_value(def.parts, var, comp, m->dim, fits)
                            : extreme_value(def.parts, var, comp, m->take == 1, fits);
  }
  double value = 0;
  if (!value_at(calc_step(), &value)) {
    *err = "computed variable " + name + " (" + what + ") has no value on the archive's parts";
    return false;
  }
  if (!srv_calc_free_row(id, err)) return false;
  def.function = what;
  Calc_fill_fn fill = [value_at, what](int step, Calc_values_rec *v, std::string *why) {
    if (value_at(step, &v->constant)) return true;
    *why = what + ": no value at step " + std::to_string(step);
    return false;
  };
  const int made = calc_keep(name, -1, DS_CONSTANT, DS_AT_CASE, std::move(def), fill);
  if (made != id) {
    *err = "computed variable " + name + " (" + what + ") could not be made again";
    return false;
  }
  srv_log("computed %s = %s made again at row %d (%g)", name.c_str(), what.c_str(), id, value);
  return true;
}
