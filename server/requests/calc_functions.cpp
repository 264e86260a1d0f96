// The calculator's field, complex, tensor and flow functions: each request
// names the parts and the input variables (by id) and makes one computed
// variable on those parts (model/computed.h), kept up to date through the
// dependency requests (calc_depend.cpp). The numerics are in
// compute/calc_fields.h.
//
// The common frame of a request:
//   keyword, <- int np -> int 0 (-1: refused, np not 0..5000; nothing more
//   comes), <- int array of np part numbers, <- the values (below),
//   <- name: int 1 and string, or int 0 (then repl must be given),
//   <- int repl: the id of the computed variable the result replaces, or -1,
//   -> int the variable's id, -> int 0; on failure -1, -1.
// Values in the frame (id: variable id, -1 for none; f: float):
//   "compute divergence"  "compute speed"  "compute vorticity"  "compute rcyl"
//   "compute curl"  "compute norm vector"  "compute modulus"
//   "compute argument"  "compute real"  "compute imag"  "compute conjugate"
//                              int id
//   "compute gradient"         int scalar id, int vector id, int 0 scalar / 1 vector
//                              (a vector's magnitude is differentiated)
//   "compute kinenergy"        int density id, f density, int velocity id
//   "compute merge"            int id x, int id y, int id z, f z number
//   "compute stream"           int velocity id, int density id, f density
//   "compute temp"             int density id, int energy id, int ratio id,
//                              int velocity id, f ratio, f gas constant, f density
//   "compute tpressure"        int pressure id, f pressure, int density id,
//                              f density, int velocity id
//   "compute velocity"         int momentum id, int density id, f density
//   "compute pressure"         int density id, int energy id, int ratio id,
//                              int velocity id, f ratio, f density
//   "compute fluidshear"       int viscosity id, f viscosity, int gradient id
//   "compute max_fluid_shear"  int velocity id, int density id, int k id,
//                              int epsilon id, f laminar viscosity, f density
//   "compute offset var"       int id, f offset
//   "compute complex"          int real id, int imaginary id, f frequency
//   "compute transient_response"  int id, f angle in degrees (0 to 360)
//   "compute von mises"  "compute tresca"  "compute determinant"
//                              int array: [tensor id], 3 principal value ids,
//                              or 6 component ids (xx yy zz xy xz yz; -1: 0)
//   "compute tensor"           int array of 6 component ids
//   "compute tensor component" int array [tensor id, row 1-3, column 1-3]
//   "compute eigenvalue"  "compute eigenvector"
//                              int array [tensor id, number 1-3, largest first]
// Other orders:
//   "compute elem from node", "compute node from elem": np, <- reply, parts,
//       int id, int repl, name, -> int, int
//   "compute normal": np, reply, parts, name, int repl, -> int id (-1 failure)
//   "compute force": np, reply, parts, -> int 0 (-1: no part held), int
//       pressure id, name, int repl, -> int, int
//   "compute temporal mean": np, reply, parts, int 0 scalar / 1 vector, int
//       id, -> int 0 (-1: no such variable; nothing more comes), int first
//       step, int last step, name, int repl, -> int id (-1 failure)
//   "compute plot3d scalar": int code 31-53, int np, -> int 0 (-1: refused,
//       a code or np out of range), parts, int velocity id, int energy id,
//       int density id, int ratio id, f ratio, f density, f F1..F4, name,
//       int repl, -> int, int
//
// A "scalar or number" value is an id and a float: the number is used when
// the id is -1. Inputs must be of the kind the function reads and, all of
// them, per node or all per element; the result is where they are. A part
// that is not held, or lacks an input's values at a step, gets no values
// there; a call that gives no part values fails and makes nothing.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "compute/calc_fields.h"
#include "model/computed.h"
#include "requests/calc_wire.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const int LIST_LIMIT = 5000;   // parts one request may name
const int NAME_READ = 1024;    // longest name kept from a request
const int ARRAY_LIMIT = 16;    // entries of a tensor function's array
const int REFUSED = -1;

// ---- the request as read ----------------------------------------------------

struct Call {
  std::string keyword;
  std::vector<int> parts;
  std::vector<int> ids;      // the int values, in request order
  std::vector<float> nums;   // the float values, in request order
  std::vector<int> array;    // a tensor function's int array
  std::string name;
  int repl = -1;
  int code = 0;              // thermodynamic function code
};

int recv_parts(int ch, int np, std::vector<int> *parts) {
  std::vector<int> buf(LIST_LIMIT);
  int got = 0;
  if (ccrinn_keep(ch, 1, buf.data(), LIST_LIMIT, &got) != 0) return -1;
  parts->assign(buf.begin(), buf.begin() + std::max(0, std::min({got, np, LIST_LIMIT})));
  return 0;
}

int recv_name(int ch, std::string *name) {
  int flag = 0;
  if (ccrint(ch, 1, &flag) != 0) return -1;
  name->clear();
  if (flag == 0) return 0;
  std::vector<char> buf(NAME_READ);
  int len = 0;
  if (ccrstr_keep(ch, 1, buf.data(), NAME_READ, &len) != 0) return -1;
  name->assign(buf.data(), std::max(0, std::min(len, NAME_READ)));
  return 0;
}

// Values as a pattern: 'i' int, 'f' float, 'a' int array.
int recv_values(int ch, const char *pattern, Call *call) {
  for (const char *p = pattern; *p; p++) {
    if (*p == 'i') {
      int v = 0;
      if (ccrint(ch, 1, &v) != 0) return -1;
      call->ids.push_back(v);
    } else if (*p == 'f') {
      float v = 0;
      if (ccrflt(ch, 1, &v) != 0) return -1;
      call->nums.push_back(v);
    } else {
      std::vector<int> buf(ARRAY_LIMIT);
      int got = 0;
      if (ccrinn_keep(ch, 1, buf.data(), ARRAY_LIMIT, &got) != 0) return -1;
      call->array.assign(buf.begin(), buf.begin() + std::max(0, std::min(got, ARRAY_LIMIT)));
      if (got > ARRAY_LIMIT) call->array.push_back(-2);  // too long: refused by the check
    }
  }
  return 0;
}

// ---- inputs -------------------------------------------------------------------

const Ds_var_rec *var_of(int id) {
  if (id < 0 || (size_t)id >= Srv_case.vars.size() || srv_calc_deleted(id)) return nullptr;
  return &Srv_case.vars[id];
}

bool is_kind(int id, std::initializer_list<Ds_var_kind> kinds) {
  const Ds_var_rec *v = var_of(id);
  if (!v) return false;
  for (Ds_var_kind k : kinds)
    if (v->kind == k) return true;
  return false;
}
bool is_scalar(int id) { return is_kind(id, {DS_SCALAR}); }
bool is_vector(int id) { return is_kind(id, {DS_VECTOR}); }
bool is_tensor(int id) { return is_kind(id, {DS_TENSOR_SYM, DS_TENSOR}); }

// A value that is a variable or, with id -1, a number.
struct Arg {
  int id;
  double number;
};

// One argument's values on a part at a step.
struct Values {
  const float *v = nullptr;  // component c of item i at v[c * n + i]; null: the number
  int comps = 1;
  double number = 0;
  Ds_field_rec scratch;
};

int items_of(const Ds_part_rec &p, Ds_var_where where) {
  return where == DS_AT_ELEMENTS ? ds_elem_count(p) : ds_node_count(p);
}

// The field of a variable argument when it holds the part's values at the
// step (not read yet: a file variable's values are read when first used);
// null with err when not.
const Ds_field_rec *find_values(const Ds_case_rec &c, const Ds_part_rec &p, const Arg &a, int step,
                                Values *out, std::string *err) {
  const Ds_var_rec &v = c.vars[a.id];
  const Ds_field_rec *f = ds_values(c, p, a.id, step, &out->scratch);
  out->comps = ds_var_components(v.kind);
  const size_t want = (size_t)out->comps * items_of(p, v.where);
  if (!f || f->data.size() != want || want == 0) {
    *err = v.name + " has no values on part " + std::to_string(p.number) + " at step " +
           std::to_string(step);
    return nullptr;
  }
  return f;
}

int fetch(const Ds_case_rec &c, const Ds_part_rec &p, const Arg &a, int step, Values *out,
          std::string *err) {
  if (a.id < 0) {
    out->v = nullptr;
    out->number = a.number;
    out->comps = 1;
    return 0;
  }
  const Ds_field_rec *f = find_values(c, p, a, step, out, err);
  if (!f) return -1;
  out->v = f->data.data();
  return 0;
}

int threads() { return Srv_thread_count > 0 ? Srv_thread_count : 0; }

// ---- what a call makes ------------------------------------------------------

// A result's values on a part, and at listed items alone (calc_wire.h).
using Part_fn = Calc_part_fn;
using Part_at_fn = Calc_part_at_fn;
// Whether fn can make the result on a part at a step: what it would fail
// on, found without making the values. 0, or -1 with err.
using Part_check = std::function<int(const Ds_case_rec &c, const Ds_part_rec &p, int step, std::string *err)>;

struct Plan {
  Ds_var_kind kind = DS_SCALAR;
  Ds_var_where where = DS_AT_NODES;
  std::vector<int> inputs;
  std::vector<float> params;
  bool steady = false;
  Part_fn fn;
  int comps = 1;  // the result's components an item
  // A result made when a request first needs its values on a part (a
  // gradient holds three values a node, more than any input): check says
  // whether fn will make them. Unset: made at once.
  Part_check check;
  // With check: the values at k listed items alone, as fn makes them
  // (component c of item j at out[c * k + j]), from the items' neighbours
  // on a structured part, or with at_any_part from the items alone on any
  // part: set only where that costs in proportion to the items (ranges ask
  // block after block). 0, or -1 with err.
  Part_at_fn at;
  bool at_any_part = false;
};

// The place of the variable inputs: all the same, else refused.
bool common_where(const std::vector<Arg> &args, Ds_var_where *where, std::string *err) {
  bool any = false;
  for (const Arg &a : args) {
    if (a.id < 0) continue;
    Ds_var_where w = Srv_case.vars[a.id].where;
    if (any && w != *where) {
      *err = "the inputs are not all per node or all per element";
      return false;
    }
    *where = w;
    any = true;
  }
  if (!any) *err = "no input variable";
  return any;
}

void inputs_of(const std::vector<Arg> &args, Plan *plan) {
  for (const Arg &a : args)
    if (a.id >= 0) plan->inputs.push_back(a.id);
}

// Per item: in holds each argument's components (a number as one value),
// then, with_xyz, the item's position (node, or element centroid); the
// kernel writes out_comps values.
using Kernel = std::function<void(const double *in, double *out)>;

// A result whose values at an item are made from its arguments' values at
// that item alone.
struct Pointwise {
  std::vector<Arg> args;
  Ds_var_where where = DS_AT_NODES;
  int out_comps = 1;
  bool with_xyz = false;
  Kernel kernel;
};

// The values of pw on part p at the k items listed, or, items null, at its
// items 0 .. k - 1, into out (component c of item j at out[c * k + j]),
// piece by piece from the arguments' values at those items alone (values
// still to be made are made for them alone where they can be). Each item's
// values come from the kernel alone: the same whatever the pieces and the
// threads. 0, or -1 with err.
// The inputs' pieces of pointwise_at, kept by each thread from one call to
// the next: the pages a trace reads are made one after another on the same
// threads, each in the room the one before left, and the room is never
// zeroed (every value of a piece is gathered before it is read). An input
// still to be made may be made through pointwise_at itself, on the same
// thread: each depth of such calls has room of its own. Room beyond what
// pages take goes back when the call ends.
class Piece_room {
 public:
  Piece_room() {
    if (Depth >= Rooms.size()) Rooms.resize(Depth + 1);
    at_ = Depth++;
  }
  ~Piece_room() {
    Depth--;
    if (Rooms[at_].size > Kept) Rooms[at_] = Room();
  }
  Piece_room(const Piece_room &) = delete;
  Piece_room &operator=(const Piece_room &) = delete;
  // Room for n values, its contents left as they were.
  float *take(size_t n) {
    Room &room = Rooms[at_];
    if (room.size < n) {
      room.v.reset(new float[n]);
      room.size = n;
    }
    return room.v.get();
  }

 private:
  struct Room {
    std::unique_ptr<float[]> v;
    size_t size = 0;
  };
  static constexpr size_t Kept = 1 << 18;  // floats a depth keeps between calls (16 components of 16384 items)
  static thread_local std::vector<Room> Rooms;
  static thread_local size_t Depth;
  size_t at_;
};
thread_local std::vector<Piece_room::Room> Piece_room::Rooms;
thread_local size_t Piece_room::Depth = 0;

int pointwise_at(const Pointwise &pw, const Ds_case_rec &c, const Ds_part_rec &p, int step, const int *items,
                 size_t k, float *out, std::string *err) {
  const size_t n = items_of(p, pw.where);
  struct Input {
    const Ds_values *values = nullptr;  // null: the number
    int comps = 1;
    double number = 0;
    const float *piece = nullptr;
  };
  std::vector<Values> held(pw.args.size());
  std::vector<Input> inputs(pw.args.size());
  for (size_t a = 0; a < pw.args.size(); a++) {
    inputs[a].number = pw.args[a].number;
    if (pw.args[a].id < 0) continue;
    const Ds_field_rec *f = find_values(c, p, pw.args[a], step, &held[a], err);
    if (!f) return -1;
    inputs[a].values = &f->data;
    inputs[a].comps = held[a].comps;
  }
  // Positions: the part's own coordinates at nodes; at elements, their
  // centroids, made one coordinate at a time over the whole part.
  Ds_values centroids[3];
  if (pw.with_xyz) {
    const Ds_values *xyz[3] = {&p.x, &p.y, &p.z};
    for (int d = 0; d < 3; d++) {
      if (pw.where != DS_AT_NODES) {
        Ds_floats made;
        ds_grow_unfilled(&made, n);
        calc_node_to_elem(p, 1, xyz[d]->data(), made.data());
        centroids[d] = std::move(made);
        xyz[d] = &centroids[d];
      }
      inputs.emplace_back();
      inputs.back().values = xyz[d];
    }
  }
  const int out_comps = pw.out_comps;
  size_t width = 0;  // the inputs' components an item
  for (const Input &in : inputs)
    if (in.values) width += (size_t)in.comps;
  Piece_room room;
  float *pieces = room.take(width * std::min(CALC_PIECE, k));
  for (size_t off = 0; off < k; off += CALC_PIECE) {
    const long len = (long)std::min(CALC_PIECE, k - off);
    const int *listed = items ? items + off : nullptr;
    float *next = pieces;
    for (Input &in : inputs) {
      if (!in.values) continue;
      calc_gather(*in.values, n, in.comps, listed, off, len, next);
      in.piece = next;
      next += (size_t)in.comps * len;
    }
    float *o = out + off;
#pragma omp parallel for schedule(static) num_threads(threads() > 0 ? threads() : omp_get_max_threads())
    for (long i = 0; i < len; i++) {
      double in[32], res[16];
      int m = 0;
      for (const Input &v : inputs)
        for (int cc = 0; cc < v.comps; cc++) in[m++] = v.values ? v.piece[cc * len + i] : v.number;
      pw.kernel(in, res);
      for (int cc = 0; cc < out_comps; cc++) o[cc * k + i] = (float)res[cc];
    }
  }
  return 0;
}

double norm3(const double *v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A variable's node values on a part: as held, or its element values
// carried to the nodes.
int node_values(const Ds_case_rec &c, const Ds_part_rec &p, int id, int step, Values *v,
                Ds_floats *conv, std::string *err) {
  if (fetch(c, p, {id, 0}, step, v, err) < 0) return -1;
  if (c.vars[id].where == DS_AT_NODES) return 0;
  conv->resize((size_t)v->comps * ds_node_count(p));
  calc_elem_to_node(p, v->comps, v->v, conv->data());
  v->v = conv->data();
  return 0;
}

// What a gradient is taken of: a variable's node values, or with
// magnitude a vector's lengths.
struct Gradient_input {
  Values v;
  Ds_floats conv, mag;
  const float *in = nullptr;
  int comps = 0;
};

int gradient_input(const Ds_case_rec &c, const Ds_part_rec &p, int id, int step, bool magnitude,
                   Gradient_input *g, std::string *err) {
  if (node_values(c, p, id, step, &g->v, &g->conv, err) < 0) return -1;
  const long n = ds_node_count(p);
  g->in = g->v.v;
  g->comps = g->v.comps;
  if (magnitude && g->comps == 3) {
    const float *in = g->in;
    ds_grow_unfilled(&g->mag, (size_t)n);
    for (long i = 0; i < n; i++) {
      const double w[3] = {in[i], in[n + i], in[2 * n + i]};
      g->mag[i] = (float)norm3(w);
    }
    g->in = g->mag.data();
    g->comps = 1;
  }
  return 0;
}

// The gradients of a variable's node values: 3 per component.
int gradients(const Ds_case_rec &c, const Ds_part_rec &p, int id, int step, bool magnitude,
              Ds_floats *grad, std::string *err) {
  Gradient_input g;
  if (gradient_input(c, p, id, step, magnitude, &g, err) < 0) return -1;
  // The gradient writes every value: the result grows without being zeroed.
  ds_grow_unfilled(grad, (size_t)g.comps * 3 * ds_node_count(p));
  calc_gradient(p, g.comps, g.in, grad->data(), threads());
  return 0;
}

// ---- the functions --------------------------------------------------------

using Planner = std::function<int(const Call &call, Plan *plan, std::string *err)>;

int fail(std::string *err, const std::string &why) {
  *err = why;
  return -1;
}

// A point-wise result is made when a request first needs its values on a
// part, and at listed items alone from its inputs' values there: neither
// it nor a file variable it reads is made whole for a part's border or a
// range. An input the server derives when asked is made whole at each
// read: such a result is made at once.
int plan_pointwise(Plan *plan, std::vector<Arg> args, Ds_var_kind kind, int comps, bool xyz,
                   Kernel k, std::string *err) {
  if (!common_where(args, &plan->where, err)) return -1;
  plan->kind = kind;
  plan->comps = comps;
  inputs_of(args, plan);
  auto pw = std::make_shared<Pointwise>();
  pw->args = std::move(args);
  pw->where = plan->where;
  pw->out_comps = comps;
  pw->with_xyz = xyz;
  pw->kernel = std::move(k);
  plan->fn = [pw](const Ds_case_rec &c, const Ds_part_rec &p, int step, Ds_floats *out, std::string *e) {
    const size_t n = items_of(p, pw->where);
    ds_grow_unfilled(out, (size_t)pw->out_comps * n);  // every value is written
    return pointwise_at(*pw, c, p, step, nullptr, n, out->data(), e);
  };
  for (int id : plan->inputs)
    if (Srv_case.vars[id].computed == 2) return 0;
  plan->check = [pw](const Ds_case_rec &c, const Ds_part_rec &p, int step, std::string *e) {
    for (const Arg &a : pw->args) {
      Values v;
      if (a.id >= 0 && !find_values(c, p, a, step, &v, e)) return -1;
    }
    return 0;
  };
  // Element centroids are made over the whole part: such a result is made
  // whole when first read.
  if (xyz && plan->where != DS_AT_NODES) return 0;
  plan->at_any_part = true;
  plan->at = [pw](const Ds_case_rec &c, const Ds_part_rec &p, int step, const int *items, size_t n, float *out,
                  std::string *e) { return pointwise_at(*pw, c, p, step, items, n, out, e); };
  return 0;
}

// A scalar id or -1 with its number: the pair as an Arg, refused when the
// id names no scalar.
bool scalar_or_number(int id, float number, Arg *a, std::string *err, const char *what) {
  if (id >= 0 && !is_scalar(id)) {
    *err = std::string(what) + " is no scalar";
    return false;
  }
  *a = {id, number};
  return true;
}

int need(bool ok, std::string *err, const char *why) { return ok ? 0 : fail(err, why); }

int plan_speed(const Call &c, Plan *plan, std::string *err) {
  if (need(is_vector(c.ids[0]), err, "the input is no vector")) return -1;
  return plan_pointwise(plan, {{c.ids[0], 0}}, DS_SCALAR, 1, false,
                        [](const double *in, double *out) { out[0] = norm3(in); }, err);
}

int plan_norm_vector(const Call &c, Plan *plan, std::string *err) {
  if (need(is_vector(c.ids[0]), err, "the input is no vector")) return -1;
  return plan_pointwise(plan, {{c.ids[0], 0}}, DS_VECTOR, 3, false,
                        [](const double *in, double *out) {
                          double m = norm3(in);
                          for (int d = 0; d < 3; d++) out[d] = m > 0 ? in[d] / m : 0.0;
                        },
                        err);
}

// Radial, tangential and axial components about the z axis.
int plan_rect_to_cyl(const Call &c, Plan *plan, std::string *err) {
  if (need(is_vector(c.ids[0]), err, "the input is no vector")) return -1;
  return plan_pointwise(plan, {{c.ids[0], 0}}, DS_VECTOR, 3, true,
                        [](const double *in, double *out) {
                          const double x = in[3], y = in[4], r = std::hypot(x, y);
                          const double cs = r > 0 ? x / r : 1.0, sn = r > 0 ? y / r : 0.0;
                          out[0] = cs * in[0] + sn * in[1];
                          out[1] = -sn * in[0] + cs * in[1];
                          out[2] = in[2];
                        },
                        err);
}

int plan_merge(const Call &c, Plan *plan, std::string *err) {
  Arg z;
  if (need(is_scalar(c.ids[0]) && is_scalar(c.ids[1]), err, "x and y must be scalars") ||
      !scalar_or_number(c.ids[2], c.nums[0], &z, err, "z"))
    return -1;
  plan->params = {c.nums[0]};
  return plan_pointwise(plan, {{c.ids[0], 0}, {c.ids[1], 0}, z}, DS_VECTOR, 3, false,
                        [](const double *in, double *out) {
                          for (int d = 0; d < 3; d++) out[d] = in[d];
                        },
                        err);
}

int plan_offset(const Call &c, Plan *plan, std::string *err) {
  const int id = c.ids[0];
  if (need(is_scalar(id) || is_vector(id), err, "the input is no scalar or vector")) return -1;
  const bool vec = is_vector(id);
  const double off = c.nums[0];
  plan->params = {c.nums[0]};
  return plan_pointwise(plan, {{id, 0}}, vec ? DS_VECTOR : DS_SCALAR, vec ? 3 : 1, false,
                        [vec, off](const double *in, double *out) {
                          for (int d = 0; d < (vec ? 3 : 1); d++) out[d] = in[d] + off;
                        },
                        err);
}

// p + rho |V|^2 / 2: the total pressure of an incompressible flow, and
// with p 0 the kinetic energy per unit volume.
int plus_dynamic_pressure(Plan *plan, Arg p, Arg rho, int vel, std::string *err) {
  return plan_pointwise(plan, {p, rho, {vel, 0}}, DS_SCALAR, 1, false,
                        [](const double *in, double *out) {
                          out[0] = in[0] + 0.5 * in[1] * (in[2] * in[2] + in[3] * in[3] + in[4] * in[4]);
                        },
                        err);
}

int plan_kinetic(const Call &c, Plan *plan, std::string *err) {
  Arg rho;
  if (!scalar_or_number(c.ids[0], c.nums[0], &rho, err, "the density") ||
      need(is_vector(c.ids[1]), err, "the velocity is no vector"))
    return -1;
  plan->params = {c.nums[0]};
  return plus_dynamic_pressure(plan, {-1, 0.0}, rho, c.ids[1], err);
}

int plan_velocity(const Call &c, Plan *plan, std::string *err) {
  Arg rho;
  if (need(is_vector(c.ids[0]), err, "the momentum is no vector") ||
      !scalar_or_number(c.ids[1], c.nums[0], &rho, err, "the density"))
    return -1;
  plan->params = {c.nums[0]};
  return plan_pointwise(plan, {{c.ids[0], 0}, rho}, DS_VECTOR, 3, false,
                        [](const double *in, double *out) {
                          for (int d = 0; d < 3; d++) out[d] = in[3] != 0 ? in[d] / in[3] : 0.0;
                        },
                        err);
}

// Density (scalar or number), total energy, velocity, ratio (scalar or
// number) as the four leading arguments of a flow kernel.
bool flow_args(int rho_id, float rho, int energy, int gamma_id, float gamma, int vel,
               std::vector<Arg> *args, std::string *err) {
  Arg r, g;
  if (!scalar_or_number(rho_id, rho, &r, err, "the density") ||
      !scalar_or_number(gamma_id, gamma, &g, err, "the ratio of specific heats"))
    return false;
  if (!is_scalar(energy)) return fail(err, "the total energy is no scalar") == 0;
  if (!is_vector(vel)) return fail(err, "the velocity is no vector") == 0;
  *args = {r, {energy, 0}, {vel, 0}, g};
  return true;
}

Calc_flow_in flow_in(const double *in, double f1, double f2, double f3, double f4) {
  return {in[0], in[1], in[2], in[3], in[4], in[5], f1, f2, f3, f4};
}

int plan_pressure(const Call &c, Plan *plan, std::string *err) {
  std::vector<Arg> args;
  if (!flow_args(c.ids[0], c.nums[1], c.ids[1], c.ids[2], c.nums[0], c.ids[3], &args, err)) return -1;
  plan->params = {c.nums[0], c.nums[1]};
  return plan_pointwise(plan, args, DS_SCALAR, 1, false,
                        [](const double *in, double *out) {
                          out[0] = calc_pressure(flow_in(in, 0, 0, 0, 0));
                        },
                        err);
}

int plan_temperature(const Call &c, Plan *plan, std::string *err) {
  std::vector<Arg> args;
  if (!flow_args(c.ids[0], c.nums[2], c.ids[1], c.ids[2], c.nums[0], c.ids[3], &args, err)) return -1;
  const double gas = c.nums[1];
  if (need(gas > 0, err, "the gas constant must be above 0")) return -1;
  plan->params = {c.nums[0], c.nums[1], c.nums[2]};
  return plan_pointwise(plan, args, DS_SCALAR, 1, false,
                        [gas](const double *in, double *out) {
                          out[0] = calc_pressure(flow_in(in, 0, 0, 0, 0)) / (in[0] * gas);
                        },
                        err);
}

int plan_total_pressure(const Call &c, Plan *plan, std::string *err) {
  Arg p, rho;
  if (!scalar_or_number(c.ids[0], c.nums[0], &p, err, "the pressure") ||
      !scalar_or_number(c.ids[1], c.nums[1], &rho, err, "the density") ||
      need(is_vector(c.ids[2]), err, "the velocity is no vector"))
    return -1;
  plan->params = {c.nums[0], c.nums[1]};
  return plus_dynamic_pressure(plan, p, rho, c.ids[2], err);
}

int plan_fluid_shear(const Call &c, Plan *plan, std::string *err) {
  Arg mu;
  if (!scalar_or_number(c.ids[0], c.nums[0], &mu, err, "the viscosity") ||
      need(is_vector(c.ids[1]), err, "the velocity gradient is no vector"))
    return -1;
  plan->params = {c.nums[0]};
  return plan_pointwise(plan, {mu, {c.ids[1], 0}}, DS_SCALAR, 1, false,
                        [](const double *in, double *out) { out[0] = in[0] * norm3(in + 1); },
                        err);
}

// Complex values: a complex scalar is (re, im), a complex vector (re x y z,
// im x y z); a real input counts as a complex one of imaginary part 0.
struct Complex_in {
  int comps;     // real components: 1 or 3
  bool complex;  // the input is complex
};

bool complex_input(int id, Complex_in *ci, std::string *err) {
  const Ds_var_rec *v = var_of(id);
  if (!v) return fail(err, "no such variable") == 0;
  switch (v->kind) {
    case DS_SCALAR: *ci = {1, false}; return true;
    case DS_VECTOR: *ci = {3, false}; return true;
    case DS_COMPLEX_SCALAR: *ci = {1, true}; return true;
    case DS_COMPLEX_VECTOR: *ci = {3, true}; return true;
    default: return fail(err, "the input is no scalar or vector, complex or not") == 0;
  }
}

int plan_complex_part(const Call &c, Plan *plan, std::string *err) {
  Complex_in ci;
  if (!complex_input(c.ids[0], &ci, err)) return -1;
  const std::string &k = c.keyword;
  const int n = ci.comps;
  const bool cx = ci.complex;
  const bool conj = k == "compute conjugate";
  Ds_var_kind real_kind = n == 1 ? DS_SCALAR : DS_VECTOR;
  Ds_var_kind kind = conj ? Srv_case.vars[c.ids[0]].kind : real_kind;
  const int what = k == "compute modulus" ? 0 : k == "compute argument" ? 1 : k == "compute real" ? 2
                   : k == "compute imag" ? 3 : 4;
  const int out_comps = conj && cx ? 2 * n : n;
  return plan_pointwise(plan, {{c.ids[0], 0}}, kind, out_comps, false,
                        [n, cx, what](const double *in, double *out) {
                          for (int d = 0; d < n; d++) {
                            const double re = in[d], im = cx ? in[n + d] : 0.0;
                            switch (what) {
                              case 0: out[d] = std::hypot(re, im); break;
                              case 1: out[d] = std::atan2(im, re) * (180.0 / M_PI); break;
                              case 2: out[d] = re; break;
                              case 3: out[d] = im; break;
                              default:
                                out[d] = re;
                                if (cx) out[n + d] = -im;
                            }
                          }
                        },
                        err);
}

int plan_make_complex(const Call &c, Plan *plan, std::string *err) {
  const int re = c.ids[0], im = c.ids[1];
  const bool scalars = is_scalar(re) && is_scalar(im), vectors = is_vector(re) && is_vector(im);
  if (need(scalars || vectors, err, "the real and imaginary parts must be both scalars or both vectors"))
    return -1;
  const int n = scalars ? 1 : 3;
  plan->params = {c.nums[0]};
  return plan_pointwise(plan, {{re, 0}, {im, 0}}, scalars ? DS_COMPLEX_SCALAR : DS_COMPLEX_VECTOR,
                        2 * n, false,
                        [n](const double *in, double *out) {
                          for (int d = 0; d < 2 * n; d++) out[d] = in[d];
                        },
                        err);
}

// The real response at phase angle phi: Re(z e^(i phi)).
int plan_transient(const Call &c, Plan *plan, std::string *err) {
  Complex_in ci;
  if (!complex_input(c.ids[0], &ci, err)) return -1;
  const double phi = c.nums[0];
  if (need(phi >= 0 && phi <= 360, err, "the angle must be within 0 to 360 degrees")) return -1;
  const int n = ci.comps;
  const bool cx = ci.complex;
  const double cs = std::cos(phi * M_PI / 180), sn = std::sin(phi * M_PI / 180);
  plan->params = {c.nums[0]};
  return plan_pointwise(plan, {{c.ids[0], 0}}, n == 1 ? DS_SCALAR : DS_VECTOR, n, false,
                        [n, cx, cs, sn](const double *in, double *out) {
                          for (int d = 0; d < n; d++) out[d] = in[d] * cs - (cx ? in[n + d] * sn : 0.0);
                        },
                        err);
}

// A tensor argument as six symmetric components xx yy zz xy yz xz (a full
// tensor's off-diagonal pairs averaged), at in.
void sym_of(const double *in, bool full, double t[6]) {
  if (!full) {
    for (int k = 0; k < 6; k++) t[k] = in[k];
    return;
  }
  t[0] = in[0];
  t[1] = in[4];
  t[2] = in[8];
  t[3] = 0.5 * (in[1] + in[3]);
  t[4] = 0.5 * (in[5] + in[7]);
  t[5] = 0.5 * (in[2] + in[6]);
}

// The tensor of a function's array: one tensor id, three principal value
// ids (a diagonal tensor), or six component ids in the order xx yy zz xy
// xz yz (-1: 0). The arguments and a kernel's way to rebuild the tensor.
bool tensor_args(const std::vector<int> &a, std::vector<Arg> *args,
                 std::function<void(const double *, double *)> *tensor, std::string *err) {
  if (a.size() == 1) {
    if (!is_tensor(a[0])) return fail(err, "the input is no tensor") == 0;
    const bool full = Srv_case.vars[a[0]].kind == DS_TENSOR;
    *args = {{a[0], 0}};
    *tensor = [full](const double *in, double *t) { sym_of(in, full, t); };
    return true;
  }
  if (a.size() != 3 && a.size() != 6) return fail(err, "the array must hold 1, 3 or 6 entries") == 0;
  args->clear();
  for (int id : a) {
    if (id >= 0 && !is_scalar(id)) return fail(err, "a tensor component is no scalar") == 0;
    args->push_back({id, 0.0});
  }
  if (a.size() == 3) {
    *tensor = [](const double *in, double *t) {
      t[0] = in[0], t[1] = in[1], t[2] = in[2], t[3] = t[4] = t[5] = 0;
    };
  } else {
    *tensor = [](const double *in, double *t) {  // xx yy zz xy xz yz -> xx yy zz xy yz xz
      t[0] = in[0], t[1] = in[1], t[2] = in[2], t[3] = in[3], t[4] = in[5], t[5] = in[4];
    };
  }
  return true;
}

int plan_tensor_scalar(const Call &c, Plan *plan, std::string *err) {
  std::vector<Arg> args;
  std::function<void(const double *, double *)> tensor;
  if (!tensor_args(c.array, &args, &tensor, err)) return -1;
  double (*f)(const double *) = c.keyword == "compute von mises" ? calc_von_mises
                                : c.keyword == "compute tresca"  ? calc_tresca
                                                                 : calc_determinant;
  return plan_pointwise(plan, args, DS_SCALAR, 1, false,
                        [tensor, f](const double *in, double *out) {
                          double t[6];
                          tensor(in, t);
                          out[0] = f(t);
                        },
                        err);
}

int plan_tensor_make(const Call &c, Plan *plan, std::string *err) {
  if (need(c.array.size() == 6, err, "the array must hold 6 entries")) return -1;
  std::vector<Arg> args;
  std::function<void(const double *, double *)> tensor;
  if (!tensor_args(c.array, &args, &tensor, err)) return -1;
  return plan_pointwise(plan, args, DS_TENSOR_SYM, 6, false,
                        [tensor](const double *in, double *out) { tensor(in, out); }, err);
}

int plan_tensor_pick(const Call &c, Plan *plan, std::string *err) {
  const std::vector<int> &a = c.array;
  const bool component = c.keyword == "compute tensor component";
  if (need(a.size() == (component ? 3u : 2u) && is_tensor(a[0]), err,
           "the array must hold a tensor and its numbers"))
    return -1;
  for (size_t k = 1; k < a.size(); k++)
    if (need(a[k] >= 1 && a[k] <= 3, err, "a row, column or number must be 1 to 3")) return -1;
  const bool full = Srv_case.vars[a[0]].kind == DS_TENSOR;
  const int r = a[1] - 1, col = component ? a[2] - 1 : 0;
  const bool vectors = c.keyword == "compute eigenvector";
  for (size_t k = 1; k < a.size(); k++) plan->params.push_back((float)a[k]);
  return plan_pointwise(plan, {{a[0], 0}}, vectors ? DS_VECTOR : DS_SCALAR, vectors ? 3 : 1, false,
                        [full, r, col, component, vectors](const double *in, double *out) {
                          double t[6];
                          sym_of(in, full, t);
                          if (component) {
                            static const int At[3][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}};
                            out[0] = full ? in[r * 3 + col] : t[At[r][col]];
                            return;
                          }
                          double val[3], vec[3][3];
                          calc_sym_eigen(t, val, vec);
                          if (!vectors) {
                            out[0] = val[r];
                            return;
                          }
                          // The sign that makes the largest component positive.
                          int big = 0;
                          for (int d = 1; d < 3; d++)
                            if (std::fabs(vec[r][d]) > std::fabs(vec[r][big])) big = d;
                          const double s = vec[r][big] < 0 ? -1 : 1;
                          for (int d = 0; d < 3; d++) out[d] = s * vec[r][d];
                        },
                        err);
}

int plan_thermo(const Call &c, Plan *plan, std::string *err) {
  // ids: velocity, energy, density, ratio; nums: ratio, density, F1..F4.
  const int code = c.code;
  const bool only_density = code == 37 || code == 38, dynamic = code == 50;
  Arg rho;
  if (!scalar_or_number(c.ids[2], c.nums[1], &rho, err, "the density")) return -1;
  std::vector<Arg> args;
  if (only_density) {
    args = {rho, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 1.4}};
  } else if (dynamic) {
    if (need(is_vector(c.ids[0]), err, "the velocity is no vector")) return -1;
    args = {rho, {-1, 0}, {c.ids[0], 0}, {-1, 1.4}};
  } else if (!flow_args(c.ids[2], c.nums[1], c.ids[1], c.ids[3], c.nums[0], c.ids[0], &args, err)) {
    return -1;
  }
  const double f1 = c.nums[2], f2 = c.nums[3], f3 = c.nums[4], f4 = c.nums[5];
  plan->params.assign(c.nums.begin(), c.nums.end());
  return plan_pointwise(plan, args, DS_SCALAR, 1, false,
                        [code, f1, f2, f3, f4](const double *in, double *out) {
                          out[0] = calc_thermo(code, flow_in(in, f1, f2, f3, f4));
                        },
                        err);
}

// ---- functions of the geometry --------------------------------------------

// Needs one vector (or, for the gradient, a scalar) variable; the result
// is per node.
int plan_gradient(const Call &c, Plan *plan, std::string *err) {
  const bool vec = c.ids[2] == 1;
  const int id = vec ? c.ids[1] : c.ids[0];
  if (need(vec ? is_vector(id) : is_scalar(id), err, "the input is not of the kind given")) return -1;
  plan->kind = DS_VECTOR;
  plan->inputs = {id};
  plan->fn = [id, vec](const Ds_case_rec &cs, const Ds_part_rec &p, int step, Ds_floats *out,
                       std::string *e) { return gradients(cs, p, id, step, vec, out, e); };
  // gradients() fails only where the input has no values.
  plan->check = [id](const Ds_case_rec &cs, const Ds_part_rec &p, int step, std::string *e) {
    Values v;
    return find_values(cs, p, {id, 0}, step, &v, e) ? 0 : -1;
  };
  plan->comps = 3;
  // A length or element values carried to the nodes are made over the whole
  // part first: such a gradient is made whole when first read.
  if (vec || Srv_case.vars[id].where != DS_AT_NODES) return 0;
  plan->at = [id](const Ds_case_rec &cs, const Ds_part_rec &p, int step, const int *items, size_t k,
                  float *out, std::string *e) {
    Gradient_input g;
    if (gradient_input(cs, p, id, step, false, &g, e) < 0) return -1;
    calc_gradient_at(p, g.comps, g.in, items, (long)k, out, threads());
    return 0;
  };
  return 0;
}

int plan_vector_derivative(const Call &c, Plan *plan, std::string *err) {
  const int id = c.ids[0];
  if (need(is_vector(id), err, "the input is no vector")) return -1;
  const bool div = c.keyword == "compute divergence";
  plan->kind = div ? DS_SCALAR : DS_VECTOR;
  plan->inputs = {id};
  plan->fn = [id, div](const Ds_case_rec &cs, const Ds_part_rec &p, int step, Ds_floats *out,
                       std::string *e) {
    Values v;
    Ds_floats conv;
    if (node_values(cs, p, id, step, &v, &conv, e) < 0) return -1;
    ds_grow_unfilled(out, (size_t)(div ? 1 : 3) * ds_node_count(p));  // written whole
    if (div)
      calc_divergence(p, v.v, out->data(), threads());
    else
      calc_curl(p, v.v, out->data(), threads());
    return 0;
  };
  return 0;
}

// Maximum shear stress of a turbulent flow: (mu + mu_t) |S|, with the eddy
// viscosity mu_t = rho 0.09 k^2 / epsilon and |S| = sqrt(2 S:S) from the
// velocity's node gradients.
int plan_max_shear(const Call &c, Plan *plan, std::string *err) {
  const int vel = c.ids[0], k = c.ids[2], eps = c.ids[3];
  Arg rho;
  if (need(is_vector(vel), err, "the velocity is no vector") ||
      !scalar_or_number(c.ids[1], c.nums[1], &rho, err, "the density") ||
      need(is_scalar(k) && is_scalar(eps), err, "k and epsilon must be scalars"))
    return -1;
  const double mu = c.nums[0];
  plan->kind = DS_SCALAR;
  plan->inputs = {vel, k, eps};
  if (rho.id >= 0) plan->inputs.push_back(rho.id);
  plan->params = {c.nums[0], c.nums[1]};
  plan->fn = [=](const Ds_case_rec &cs, const Ds_part_rec &p, int step, Ds_floats *out,
                 std::string *e) {
    Ds_floats g, ck, ce, cr;
    Values vk, ve, vr;
    if (gradients(cs, p, vel, step, false, &g, e) < 0 || node_values(cs, p, k, step, &vk, &ck, e) < 0 ||
        node_values(cs, p, eps, step, &ve, &ce, e) < 0)
      return -1;
    if (rho.id >= 0 ? node_values(cs, p, rho.id, step, &vr, &cr, e) < 0 : false) return -1;
    const long n = ds_node_count(p);
    out->resize(n);
    for (long i = 0; i < n; i++) {
      double s2 = 0;
      for (int a = 0; a < 3; a++)
        for (int b = 0; b < 3; b++) {
          const double sab = 0.5 * (g[(a * 3 + b) * n + i] + g[(b * 3 + a) * n + i]);
          s2 += sab * sab;
        }
      const double r = rho.id >= 0 ? vr.v[i] : rho.number;
      const double mut = ve.v[i] != 0 ? r * 0.09 * vk.v[i] * vk.v[i] / ve.v[i] : 0.0;
      (*out)[i] = (float)((mu + mut) * std::sqrt(2 * s2));
    }
    return 0;
  };
  return 0;
}

int plan_stream(const Call &c, Plan *plan, std::string *err) {
  Arg rho;
  if (need(is_vector(c.ids[0]), err, "the velocity is no vector") ||
      !scalar_or_number(c.ids[1], c.nums[0], &rho, err, "the density"))
    return -1;
  const int vel = c.ids[0];
  plan->kind = DS_SCALAR;
  plan->inputs = {vel};
  if (rho.id >= 0) plan->inputs.push_back(rho.id);
  plan->params = {c.nums[0]};
  plan->fn = [=](const Ds_case_rec &cs, const Ds_part_rec &p, int step, Ds_floats *out,
                 std::string *e) {
    Values v, r;
    Ds_floats cv, cr;
    if (node_values(cs, p, vel, step, &v, &cv, e) < 0) return -1;
    if (rho.id >= 0 && node_values(cs, p, rho.id, step, &r, &cr, e) < 0) return -1;
    out->resize(ds_node_count(p));
    calc_stream(p, v.v, rho.id >= 0 ? r.v : nullptr, (float)rho.number, out->data());
    return 0;
  };
  return 0;
}

int plan_node_elem(const Call &c, Plan *plan, std::string *err) {
  const int id = c.ids[0];
  if (need(is_scalar(id) || is_vector(id), err, "the input is no scalar or vector")) return -1;
  const bool to_elem = c.keyword == "compute elem from node";
  const Ds_var_where from = to_elem ? DS_AT_NODES : DS_AT_ELEMENTS;
  if (need(Srv_case.vars[id].where == from, err,
           to_elem ? "the input is not per node" : "the input is not per element"))
    return -1;
  plan->kind = Srv_case.vars[id].kind;
  plan->where = to_elem ? DS_AT_ELEMENTS : DS_AT_NODES;
  plan->inputs = {id};
  plan->fn = [id, to_elem](const Ds_case_rec &cs, const Ds_part_rec &p, int step, Ds_floats *out,
                           std::string *e) {
    Values v;
    if (fetch(cs, p, {id, 0}, step, &v, e) < 0) return -1;
    out->resize((size_t)v.comps * (to_elem ? ds_elem_count(p) : ds_node_count(p)));
    if (to_elem)
      calc_node_to_elem(p, v.comps, v.v, out->data());
    else
      calc_elem_to_node(p, v.comps, v.v, out->data());
    return 0;
  };
  return 0;
}

// Unit normal of each surface element (0 for others), per element.
int plan_normal(const Call &, Plan *plan, std::string *) {
  plan->kind = DS_VECTOR;
  plan->where = DS_AT_ELEMENTS;
  plan->fn = [](const Ds_case_rec &, const Ds_part_rec &p, int, Ds_floats *out, std::string *e) {
    const long n = ds_elem_count(p);
    if (n == 0) return fail(e, "part " + std::to_string(p.number) + " has no elements");
    out->resize(3 * n);
    calc_area_vectors(p, out->data());
    for (long k = 0; k < n; k++) {
      const double a[3] = {(*out)[k], (*out)[n + k], (*out)[2 * n + k]};
      const double m = norm3(a);
      for (int d = 0; d < 3; d++) (*out)[d * n + k] = m > 0 ? (float)(a[d] / m) : 0.0f;
    }
    return 0;
  };
  return 0;
}

// Pressure force on each surface element: its pressure (the mean of its
// corners' for node values) times its area vector, per element.
int plan_force(const Call &c, Plan *plan, std::string *err) {
  const int id = c.ids[0];
  if (need(is_scalar(id), err, "the pressure is no scalar")) return -1;
  plan->kind = DS_VECTOR;
  plan->where = DS_AT_ELEMENTS;
  plan->inputs = {id};
  plan->fn = [id](const Ds_case_rec &cs, const Ds_part_rec &p, int step, Ds_floats *out,
                  std::string *e) {
    Values v;
    if (fetch(cs, p, {id, 0}, step, &v, e) < 0) return -1;
    const long n = ds_elem_count(p);
    Ds_floats pe;
    const float *pres = v.v;
    if (cs.vars[id].where == DS_AT_NODES) {
      pe.resize(n);
      calc_node_to_elem(p, 1, v.v, pe.data());
      pres = pe.data();
    }
    out->resize(3 * n);
    calc_area_vectors(p, out->data());
    for (int d = 0; d < 3; d++)
      for (long k = 0; k < n; k++) (*out)[d * n + k] *= pres[k];
    return 0;
  };
  return 0;
}

// ---- the call -----------------------------------------------------------------

struct Function_rec {
  const char *keyword;
  const char *values;  // as recv_values reads them (frame order only)
  int (*plan)(const Call &call, Plan *plan, std::string *err);
};

const Function_rec Frame_functions[] = {
    {"compute divergence", "i", plan_vector_derivative},
    {"compute speed", "i", plan_speed},
    {"compute vorticity", "i", plan_vector_derivative},
    {"compute rcyl", "i", plan_rect_to_cyl},
    {"compute curl", "i", plan_vector_derivative},
    {"compute norm vector", "i", plan_norm_vector},
    {"compute modulus", "i", plan_complex_part},
    {"compute argument", "i", plan_complex_part},
    {"compute real", "i", plan_complex_part},
    {"compute imag", "i", plan_complex_part},
    {"compute conjugate", "i", plan_complex_part},
    {"compute gradient", "iii", plan_gradient},
    {"compute kinenergy", "ifi", plan_kinetic},
    {"compute merge", "iiif", plan_merge},
    {"compute stream", "iif", plan_stream},
    {"compute temp", "iiiifff", plan_temperature},
    {"compute tpressure", "ififi", plan_total_pressure},
    {"compute velocity", "iif", plan_velocity},
    {"compute pressure", "iiiiff", plan_pressure},
    {"compute fluidshear", "ifi", plan_fluid_shear},
    {"compute max_fluid_shear", "iiiiff", plan_max_shear},
    {"compute offset var", "if", plan_offset},
    {"compute complex", "iif", plan_make_complex},
    {"compute transient_response", "if", plan_transient},
    {"compute von mises", "a", plan_tensor_scalar},
    {"compute tresca", "a", plan_tensor_scalar},
    {"compute determinant", "a", plan_tensor_scalar},
    {"compute tensor", "a", plan_tensor_make},
    {"compute tensor component", "a", plan_tensor_pick},
    {"compute eigenvalue", "a", plan_tensor_pick},
    {"compute eigenvector", "a", plan_tensor_pick},
};

// The values of a call as text: "keyword-length keyword nids ids...
// nnums nums... narray array... nparts parts...".
std::string recipe_of(const Call &call) {
  std::string r = std::to_string(call.keyword.size()) + " " + call.keyword;
  auto ints = [&r](const std::vector<int> &v) {
    r += " " + std::to_string(v.size());
    for (int x : v) r += " " + std::to_string(x);
  };
  ints(call.ids);
  r += " " + std::to_string(call.nums.size());
  for (float x : call.nums) {
    char text[32];
    snprintf(text, sizeof text, " %.9g", x);
    r += text;
  }
  ints(call.array);
  ints(call.parts);
  return r;
}

// Plans the call and makes the variable. Its id, or -1 with err.
int make(const Call &call, const Planner &planner, std::string *err) {
  if (Srv_case.times.empty()) return fail(err, "no dataset is loaded");
  Plan plan;
  if (planner(call, &plan, err) < 0) return -1;
  std::vector<int> parts;
  for (int n : call.parts)
    if (held_part(n) && std::find(parts.begin(), parts.end(), n) == parts.end()) parts.push_back(n);
  if (parts.empty()) return fail(err, "none of the parts is held");
  Ds_calc_rec def;
  def.function = call.keyword;
  def.inputs = plan.inputs;
  def.parts = parts;
  def.params = plan.params;
  def.steady = plan.steady;
  def.recipe = recipe_of(call);
  Part_fn fn = plan.fn;
  Part_check check = plan.check;
  Part_at_fn at = plan.at;
  const bool at_any_part = plan.at_any_part;
  const size_t comps = plan.comps;
  const Ds_var_where where = plan.where;
  def.compute = [parts, fn, check, at, at_any_part, comps, where](Ds_case_rec *c, int var, int step,
                                                                   std::string *e) {
    int made = 0;
    std::string why;
    for (int number : parts) {
      Ds_part_rec *p = held_part(number);
      if (!p) continue;
      // A part made from another takes its source's values first.
      srv_made_values(number);
      if (check) {
        if (check(*c, *p, step, &why) < 0) continue;
        // An unstructured part's neighbours are the whole part's: made whole.
        const size_t n = comps * items_of(*p, where);
        ds_field(p, var, step)->data = calc_later_values(c, c->vars[var].name, *p, step, n, comps, fn,
                                                         p->structured || at_any_part ? at : nullptr);
        made++;
        continue;
      }
      Ds_floats out;
      if (fn(*c, *p, step, &out, &why) < 0) continue;
      ds_field(p, var, step)->data = std::move(out);
      made++;
    }
    if (made == 0) return fail(e, why.empty() ? "no part is held" : why);
    return 0;
  };
  return srv_calc_define(call.name, plan.kind, plan.where, call.repl, std::move(def), err);
}

int reply_made(int ch, const Call &call, int id, const std::string &err, bool two) {
  if (id >= 0)
    srv_log("%s %zu parts -> %s (%d)", call.keyword.c_str(), call.parts.size(),
            Srv_case.vars[id].name.c_str(), id);
  else
    srv_log("%s %zu parts -> failed: %s", call.keyword.c_str(), call.parts.size(), err.c_str());
  if (ccsint(ch, id >= 0 ? id : -1) != 0) return -1;
  return two && ccsint(ch, id >= 0 ? 0 : -1) != 0 ? -1 : 0;
}

// Makes what the call asks for and answers: the id (-1 failure), and with
// two a second int (0, or -1).
int finish(int ch, const Call &call, const Planner &plan, bool two) {
  std::string err;
  int id = make(call, plan, &err);
  return reply_made(ch, call, id, err, two);
}

// The opening of every request: np, the reply, the parts. 1 when the
// request goes on, 0 when it was refused (answered), -1 on a link failure.
int open_request(int ch, const std::string &keyword, Call *call, bool refuse = false) {
  call->keyword = keyword;
  int np = 0;
  if (ccrint(ch, 1, &np) != 0) return -1;
  if (refuse || np < 0 || np > LIST_LIMIT) {
    srv_log("%s %d parts -> refused", call->keyword.c_str(), np);
    return ccsint(ch, REFUSED) == 0 ? 0 : -1;
  }
  if (ccsint(ch, 0) != 0 || recv_parts(ch, np, &call->parts) != 0) return -1;
  return 1;
}

// A reply within a request: 0 when it goes on, -1 (and the request ends)
// when not ok. 1 to go on, 0 when refused, -1 on a link failure.
int check_reply(int ch, const Call &call, bool ok, const char *why) {
  if (ccsint(ch, ok ? 0 : REFUSED) != 0) return -1;
  if (ok) return 1;
  srv_log("%s -> refused, %s", call.keyword.c_str(), why);
  return 0;
}

int frame_request(int ch, const char *keyword) {
  const Function_rec *f = nullptr;
  for (const Function_rec &r : Frame_functions)
    if (!strcmp(r.keyword, keyword)) f = &r;
  Call call;
  int go = open_request(ch, keyword, &call);
  if (go <= 0) return go;
  if (recv_values(ch, f->values, &call) != 0 || recv_name(ch, &call.name) != 0 ||
      ccrint(ch, 1, &call.repl) != 0)
    return -1;
  return finish(ch, call, f->plan, true);
}

}  // namespace

#define FRAME_HANDLER(fn, kw) \
  int fn(int ch) { return frame_request(ch, kw); }
FRAME_HANDLER(srv_compute_divergence, "compute divergence")
FRAME_HANDLER(srv_compute_speed, "compute speed")
FRAME_HANDLER(srv_compute_vorticity, "compute vorticity")
FRAME_HANDLER(srv_compute_rcyl, "compute rcyl")
FRAME_HANDLER(srv_compute_curl, "compute curl")
FRAME_HANDLER(srv_compute_norm_vector, "compute norm vector")
FRAME_HANDLER(srv_compute_modulus, "compute modulus")
FRAME_HANDLER(srv_compute_argument, "compute argument")
FRAME_HANDLER(srv_compute_real, "compute real")
FRAME_HANDLER(srv_compute_imag, "compute imag")
FRAME_HANDLER(srv_compute_conjugate, "compute conjugate")
FRAME_HANDLER(srv_compute_gradient, "compute gradient")
FRAME_HANDLER(srv_compute_kinenergy, "compute kinenergy")
FRAME_HANDLER(srv_compute_merge, "compute merge")
FRAME_HANDLER(srv_compute_stream, "compute stream")
FRAME_HANDLER(srv_compute_temp, "compute temp")
FRAME_HANDLER(srv_compute_tpressure, "compute tpressure")
FRAME_HANDLER(srv_compute_velocity, "compute velocity")
FRAME_HANDLER(srv_compute_pressure, "compute pressure")
FRAME_HANDLER(srv_compute_fluidshear, "compute fluidshear")
FRAME_HANDLER(srv_compute_max_fluid_shear, "compute max_fluid_shear")
FRAME_HANDLER(srv_compute_offset_var, "compute offset var")
FRAME_HANDLER(srv_compute_complex, "compute complex")
FRAME_HANDLER(srv_compute_transient_response, "compute transient_response")
FRAME_HANDLER(srv_compute_von_mises, "compute von mises")
FRAME_HANDLER(srv_compute_tresca, "compute tresca")
FRAME_HANDLER(srv_compute_determinant, "compute determinant")
FRAME_HANDLER(srv_compute_tensor, "compute tensor")
FRAME_HANDLER(srv_compute_tensor_component, "compute tensor component")
FRAME_HANDLER(srv_compute_eigenvalue, "compute eigenvalue")
FRAME_HANDLER(srv_compute_eigenvector, "compute eigenvector")
#undef FRAME_HANDLER

static int node_elem_request(int ch, const char *keyword) {
  Call call;
  int go = open_request(ch, keyword, &call);
  if (go <= 0) return go;
  call.ids.resize(1);
  if (ccrint(ch, 1, &call.ids[0]) != 0 || ccrint(ch, 1, &call.repl) != 0 ||
      recv_name(ch, &call.name) != 0)
    return -1;
  return finish(ch, call, plan_node_elem, true);
}

int srv_compute_elem_from_node(int ch) { return node_elem_request(ch, "compute elem from node"); }
int srv_compute_node_from_elem(int ch) { return node_elem_request(ch, "compute node from elem"); }

int srv_compute_normal(int ch) {
  Call call;
  int go = open_request(ch, "compute normal", &call);
  if (go <= 0) return go;
  if (recv_name(ch, &call.name) != 0 || ccrint(ch, 1, &call.repl) != 0) return -1;
  return finish(ch, call, plan_normal, false);
}

int srv_compute_force(int ch) {
  Call call;
  int go = open_request(ch, "compute force", &call);
  if (go <= 0) return go;
  bool held = false;
  for (int n : call.parts) held = held || held_part(n);
  if ((go = check_reply(ch, call, held, "none of the parts is held")) <= 0) return go;
  call.ids.resize(1);
  if (ccrint(ch, 1, &call.ids[0]) != 0 || recv_name(ch, &call.name) != 0 ||
      ccrint(ch, 1, &call.repl) != 0)
    return -1;
  return finish(ch, call, plan_force, true);
}

// The mean over steps first to last of a variable, weighted by the time
// each step stands for (the trapezoid rule over the steps' times; one step:
// its values). The same at every step.
int srv_compute_temporal_mean(int ch) {
  Call call;
  int go = open_request(ch, "compute temporal mean", &call);
  if (go <= 0) return go;
  int vec = 0, var = -1;
  if (ccrint(ch, 1, &vec) != 0 || ccrint(ch, 1, &var) != 0) return -1;
  const bool ok = vec == 1 ? is_vector(var) : is_scalar(var);
  if ((go = check_reply(ch, call, ok, vec == 1 ? "no such vector" : "no such scalar")) <= 0) return go;
  int first = 0, last = 0;
  if (ccrint(ch, 1, &first) != 0 || ccrint(ch, 1, &last) != 0 || recv_name(ch, &call.name) != 0 ||
      ccrint(ch, 1, &call.repl) != 0)
    return -1;
  const int steps = (int)Srv_case.times.size();
  auto plan = [var, first, last, steps](const Call &, Plan *p, std::string *err) {
    if (first < 0 || last >= steps || first > last)
      return fail(err, "steps " + std::to_string(first) + " to " + std::to_string(last) +
                           " are not steps of the case");
    p->kind = Srv_case.vars[var].kind;
    p->where = Srv_case.vars[var].where;
    p->inputs = {var};
    p->params = {(float)first, (float)last};
    p->steady = true;
    p->fn = [var, first, last](const Ds_case_rec &c, const Ds_part_rec &part, int now,
                               Ds_floats *out, std::string *e) {
      const std::vector<float> &t = c.times;
      std::vector<double> sum;
      double weights = 0;
      for (int s = first; s <= last; s++) {
        const double w = first == last ? 1.0
                                       : 0.5 * ((s < last ? t[s + 1] - t[s] : 0.0) +
                                                (s > first ? t[s] - t[s - 1] : 0.0));
        if (srv_load_step(s) != 0) return fail(e, "step " + std::to_string(s) + " cannot be read");
        Values v;
        if (fetch(c, part, {var, 0}, s, &v, e) < 0) return -1;
        const size_t n = (size_t)v.comps * items_of(part, c.vars[var].where);
        if (sum.empty()) sum.assign(n, 0.0);
        for (size_t i = 0; i < n; i++) sum[i] += w * v.v[i];
        weights += w;
      }
      srv_load_step(now);
      out->resize(sum.size());
      for (size_t i = 0; i < sum.size(); i++) (*out)[i] = (float)(weights > 0 ? sum[i] / weights : 0.0);
      return 0;
    };
    return 0;
  };
  return finish(ch, call, plan, false);
}

int srv_compute_plot3d_scalar(int ch) {
  Call call;
  if (ccrint(ch, 1, &call.code) != 0) return -1;
  int go = open_request(ch, "compute plot3d scalar", &call, !calc_thermo_known(call.code));
  if (go <= 0) return go;
  if (recv_values(ch, "iiiiffffff", &call) != 0 || recv_name(ch, &call.name) != 0 ||
      ccrint(ch, 1, &call.repl) != 0)
    return -1;
  call.keyword += " " + std::to_string(call.code);
  return finish(ch, call, plan_thermo, true);
}

// ---- made again from an archive ---------------------------------------------

namespace {

// The planner of a keyword that a call's values alone plan; null for others.
Planner planner_of(const std::string &keyword, Call *call) {
  for (const Function_rec &r : Frame_functions)
    if (keyword == r.keyword) return r.plan;
  if (keyword == "compute elem from node" || keyword == "compute node from elem") return plan_node_elem;
  if (keyword == "compute normal") return plan_normal;
  if (keyword == "compute force") return plan_force;
  const std::string thermo = "compute plot3d scalar ";
  if (keyword.compare(0, thermo.size(), thermo) == 0) {
    call->code = atoi(keyword.c_str() + thermo.size());
    if (calc_thermo_known(call->code)) return plan_thermo;
  }
  return nullptr;
}

template <class T>
bool read_list(std::istringstream &in, std::vector<T> *out) {
  long n = -1;
  in >> n;
  if (!in || n < 0 || n > LIST_LIMIT) return false;
  out->resize((size_t)n);
  for (T &x : *out) in >> x;
  return (bool)in;
}

}  // namespace

bool srv_functions_remake(int id, const std::string &name, const std::string &recipe, std::string *err) {
  std::istringstream in(recipe);
  size_t len = 0;
  in >> len;
  Call call;
  if (in && in.get() == ' ' && len > 0 && len < 256) {
    call.keyword.resize(len);
    in.read(&call.keyword[0], (std::streamsize)len);
  }
  Planner plan = in ? planner_of(call.keyword, &call) : nullptr;
  if (!plan || !read_list(in, &call.ids) || !read_list(in, &call.nums) || !read_list(in, &call.array) ||
      !read_list(in, &call.parts)) {
    *err = "computed variable " + name + " (" + recipe + ") cannot be made again from an archive";
    return false;
  }
  call.name = name;
  // A flow function row offered again is defined in place, as when it was
  // first activated.
  if (srv_flow_function_row(id))
    call.repl = id;
  else if (!srv_calc_free_row(id, err))
    return false;
  const int made = make(call, plan, err);
  if (made != id) {
    if (made >= 0) *err = "computed variable " + name + " came back at another row";
    return false;
  }
  srv_log("computed %s = %s made again at row %d", name.c_str(), call.keyword.c_str(), id);
  return true;
}
