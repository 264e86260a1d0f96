// The trace integrator. Each seed's halves are traced by a Tracer of their
// own (its place: the part and cell of the last point), so seeds share
// nothing but the read-only parts and locators, and the pages of values
// still to be made (made once, then only read).
#include "compute/trace_integrate.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

#include "compute/trace_pages.h"

namespace {

const double DEG = M_PI / 180.0;

// Dormand-Prince 5(4): stage coefficients, the fifth-order weights (the
// last stage is the velocity at the new point) and the error weights
// (fifth minus fourth order).
const double A[7][6] = {{0, 0, 0, 0, 0, 0},
                        {1.0 / 5, 0, 0, 0, 0, 0},
                        {3.0 / 40, 9.0 / 40, 0, 0, 0, 0},
                        {44.0 / 45, -56.0 / 15, 32.0 / 9, 0, 0, 0},
                        {19372.0 / 6561, -25360.0 / 2187, 64448.0 / 6561, -212.0 / 729, 0, 0},
                        {9017.0 / 3168, -355.0 / 33, 46732.0 / 5247, 49.0 / 176, -5103.0 / 18656, 0},
                        {35.0 / 384, 0, 500.0 / 1113, 125.0 / 192, -2187.0 / 6784, 11.0 / 84}};
const double E[7] = {71.0 / 57600, 0, -71.0 / 16695, 71.0 / 1920, -17253.0 / 339200, 22.0 / 525,
                     -1.0 / 40};

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const double a[3]) { return std::sqrt(dot(a, a)); }
void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
bool finite3(const double v[3]) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The sums of paged_field_at at nodes for Comps components, the gradient
// too with Grad, in locals (the same terms in the same order), written once.
template <int Comps, bool Grad>
void paged_nodal_at(const Trace_pages &pages, const Loc_hit_rec &h, double *out, double g[3][3]) {
  double sum[Comps] = {}, grad[Comps][3] = {};
  for (int i = 0; i < h.n; i++) {
    const float *p = pages.page(h.nodes[i]) + Trace_pages::slot(h.nodes[i]);
    const double w = h.w[i];
    for (int c = 0; c < Comps; c++) {
      const double v = p[c * Trace_pages::Items];
      sum[c] += w * v;
      if (Grad)
        for (int d = 0; d < 3; d++) grad[c][d] += h.dw[i][d] * v;
    }
  }
  for (int c = 0; c < Comps; c++) {
    out[c] = sum[c];
    if (Grad)
      for (int d = 0; d < 3; d++) g[c][d] = grad[c][d];
  }
}

// field_at of a field read through pages: the same sums in the same order.
void paged_field_at(const Trace_field_rec &f, const Loc_hit_rec &h, double *out, double g[3][3]) {
  const Trace_pages &pages = *f.pages;
  if (f.at_nodes && (f.comps == 1 || f.comps == 3)) {
    if (f.comps == 3)
      g ? paged_nodal_at<3, true>(pages, h, out, g) : paged_nodal_at<3, false>(pages, h, out, g);
    else
      g ? paged_nodal_at<1, true>(pages, h, out, g) : paged_nodal_at<1, false>(pages, h, out, g);
    return;
  }
  for (int c = 0; c < f.comps; c++) {
    out[c] = 0;
    if (g)
      for (int d = 0; d < 3; d++) g[c][d] = 0;
  }
  if (!f.at_nodes) {
    const float *p = h.value_index >= 0 ? pages.page(h.value_index) : nullptr;
    for (int c = 0; c < f.comps; c++)
      out[c] = p ? p[c * Trace_pages::Items + Trace_pages::slot(h.value_index)] : NAN;
  }
}

// The value of a field at a located point (comps values), and for a nodal
// vector the gradient g[c][d] = d v_c / d x_d when asked.
void field_at(const Trace_field_rec &f, const Loc_hit_rec &h, double *out, double g[3][3]) {
  if (f.pages) {
    paged_field_at(f, h, out, g);
    return;
  }
  for (int c = 0; c < f.comps; c++) {
    out[c] = 0;
    if (g)
      for (int d = 0; d < 3; d++) g[c][d] = 0;
    if (!f.at_nodes) {
      out[c] = h.value_index >= 0 ? f.c[c][h.value_index] : NAN;
      continue;
    }
    for (int i = 0; i < h.n; i++) {
      const double v = f.c[c][h.nodes[i]];
      out[c] += h.w[i] * v;
      if (g)
        for (int d = 0; d < 3; d++) g[c][d] += h.dw[i][d] * v;
    }
  }
}

class Tracer {
 public:
  Tracer(const std::vector<Trace_part_rec> &parts, const Trace_settings_rec &s, double start)
      : parts_(parts), s_(s), start_(start) {}

  Trace_half_rec half(const double seed[3], double sign);

 private:
  bool locate(const double x[3], Loc_hit_rec *hit, int *k) const;
  void bracket(double t, int *s0, int *s1, double *w1) const;
  void sample(const Trace_part_rec &tp, int which, const Loc_hit_rec &h, double t, double *out,
              double g[3][3]) const;
  bool velocity(int k, const Loc_hit_rec &h, const double x[3], double t, double v[3],
                double g[3][3]) const;
  bool stage_velocity(const double x[3], double t, double v[3], Loc_hit_rec *h, int *k,
                      bool *found) const;
  bool step(const double x[3], const double k1[3], double t, double dt, double x5[3],
            double *err, Loc_hit_rec *h5, int *k5, bool *found) const;
  void first_orientation(const double v[3], const Loc_hit_rec &h, double o[3]) const;
  void push(Trace_piece_rec *piece, const double x[3], double t, const double o[3], int k,
            const Loc_hit_rec &h) const;

  const std::vector<Trace_part_rec> &parts_;
  const Trace_settings_rec &s_;
  const double start_;          // the seed's start time: elapsed time 0
  int part_ = -1, cell_ = -1;  // where the last accepted point lies
};

// The steps of an unsteady field around elapsed time t (the seed's start
// time plus t), and the weight of the later one; before the first step and
// after the last the field stays as it is there.
void Tracer::bracket(double t, int *s0, int *s1, double *w1) const {
  const std::vector<double> &times = s_.step_times;
  const double at = start_ + t;
  const int n = (int)times.size();
  int hi = (int)(std::upper_bound(times.begin(), times.end(), at) - times.begin());
  if (hi <= 0 || hi >= n) {
    *s0 = *s1 = hi <= 0 ? 0 : n - 1;
    *w1 = 0;
    return;
  }
  *s0 = hi - 1;
  *s1 = hi;
  const double span = times[hi] - times[hi - 1];
  *w1 = span > 0 ? (at - times[hi - 1]) / span : 0;
}

// Field which (-1 the velocity, else carried variable which) of part tp at
// a located point and elapsed time t: as given for a steady field, else
// blended between the steps around t.
void Tracer::sample(const Trace_part_rec &tp, int which, const Loc_hit_rec &h, double t,
                    double *out, double g[3][3]) const {
  auto field = [which](const Trace_field_rec &v, const std::vector<Trace_field_rec> &c) {
    return which < 0 ? v : c[which];
  };
  if (tp.unsteady.empty()) {
    field_at(field(tp.velocity, tp.carried), h, out, g);
    return;
  }
  int s0, s1;
  double w1;
  bracket(t, &s0, &s1, &w1);
  const Trace_field_rec &a = field(tp.unsteady[s0].velocity, tp.unsteady[s0].carried);
  field_at(a, h, out, g);
  if (w1 == 0) return;
  const Trace_field_rec &b = field(tp.unsteady[s1].velocity, tp.unsteady[s1].carried);
  double later[3], gl[3][3];
  field_at(b, h, later, g ? gl : nullptr);
  for (int c = 0; c < a.comps; c++) {
    out[c] += w1 * (later[c] - out[c]);
    if (g)
      for (int d = 0; d < 3; d++) g[c][d] += w1 * (gl[c][d] - g[c][d]);
  }
}

bool Tracer::locate(const double x[3], Loc_hit_rec *hit, int *k) const {
  if (part_ >= 0 && parts_[part_].loc->find(x, cell_, hit)) {
    *k = part_;
    return true;
  }
  for (size_t j = 0; j < parts_.size(); j++)
    if ((int)j != part_ && parts_[j].loc->find(x, -1, hit)) {
      *k = (int)j;
      return true;
    }
  return false;
}

// The weighted velocity of part k at a located point; on a surface, taken
// at the offset inside when asked and turned into the surface's plane.
bool Tracer::velocity(int k, const Loc_hit_rec &h, const double x[3], double t, double v[3],
                      double g[3][3]) const {
  const Trace_part_rec &tp = parts_[k];
  if (tp.unsteady.empty() && tp.velocity.comps != 3) return false;
  for (const Trace_step_fields_rec &f : tp.unsteady)
    if (f.velocity.comps != 3) return false;
  sample(tp, -1, h, t, v, g);
  if (tp.loc->dim() == 2) {
    Loc_hit_rec in;
    double p[3];
    for (int c = 0; c < 3; c++) p[c] = x[c] - s_.offset * h.normal[c];
    if (tp.volume && s_.offset > 0 && tp.volume->find(p, -1, &in)) sample(tp, -1, in, t, v, g);
    const double vn = dot(v, h.normal);
    for (int c = 0; c < 3; c++) v[c] -= vn * h.normal[c];
  }
  for (int c = 0; c < 3; c++) {
    v[c] *= s_.weights[c];
    if (g)
      for (int d = 0; d < 3; d++) g[c][d] *= s_.weights[c];
  }
  return finite3(v);
}

// The velocity at a stage point: where it lies (*found: in part *k at *h),
// or extrapolated from the last point's cell when it lies outside every part.
bool Tracer::stage_velocity(const double x[3], double t, double v[3], Loc_hit_rec *h, int *k,
                            bool *found) const {
  *found = locate(x, h, k);
  if (*found) return velocity(*k, *h, x, t, v, nullptr);
  bool inside = false;
  if (part_ < 0 || !parts_[part_].loc->eval(cell_, x, h, &inside)) return false;
  return velocity(part_, *h, x, t, v, nullptr);
}

// One Dormand-Prince step of dt from x at elapsed time t with k1 the
// velocity there: the new point and the length of the error estimate, and
// where the new point lies (*found: in part *k5 at *h5), located once for
// its stage. false when a stage velocity is not a number.
bool Tracer::step(const double x[3], const double k1[3], double t, double dt, double x5[3],
                  double *err, Loc_hit_rec *h5, int *k5, bool *found) const {
  static const double C[7] = {0, 1.0 / 5, 3.0 / 10, 4.0 / 5, 8.0 / 9, 1, 1};
  double k[7][3];
  for (int c = 0; c < 3; c++) k[0][c] = k1[c];
  for (int st = 1; st < 7; st++) {
    double p[3];
    for (int c = 0; c < 3; c++) {
      p[c] = x[c];
      for (int j = 0; j < st; j++) p[c] += dt * A[st][j] * k[j][c];
    }
    if (st == 6)
      for (int c = 0; c < 3; c++) x5[c] = p[c];
    Loc_hit_rec hs;
    int ks = -1;
    const bool last = st == 6;
    if (!stage_velocity(p, t + C[st] * dt, k[st], last ? h5 : &hs, last ? k5 : &ks, found))
      return false;
  }
  double e[3] = {0, 0, 0};
  for (int j = 0; j < 7; j++)
    for (int c = 0; c < 3; c++) e[c] += dt * E[j] * k[j][c];
  *err = norm(e);
  return true;
}

void Tracer::first_orientation(const double v[3], const Loc_hit_rec &h, double o[3]) const {
  const double len = norm(v);
  double u[3] = {v[0] / len, v[1] / len, v[2] / len};
  if (norm(h.normal) > 0) {
    cross(h.normal, u, o);
  } else {
    int a = 0;
    for (int c = 1; c < 3; c++)
      if (std::fabs(u[c]) < std::fabs(u[a])) a = c;
    for (int c = 0; c < 3; c++) o[c] = (c == a) - u[a] * u[c];
  }
  const double l = norm(o);
  for (int c = 0; c < 3; c++) o[c] = l > 0 ? o[c] / l : (c == 0);
}

// Appends a point at elapsed time t.
void Tracer::push(Trace_piece_rec *piece, const double x[3], double t, const double o[3], int k,
                  const Loc_hit_rec &h) const {
  for (int c = 0; c < 3; c++) {
    piece->xyz.push_back((float)x[c]);
    piece->orient.push_back((float)o[c]);
  }
  piece->times.push_back((float)t);
  const Trace_part_rec &tp = parts_[k];
  for (size_t i = 0; i < s_.carried_width.size(); i++) {
    const int w = s_.carried_width[i];
    double v[3] = {s_.undefined, s_.undefined, s_.undefined};
    // A steady field's values, or those of every step of an unsteady one.
    bool have = tp.unsteady.empty() ? i < tp.carried.size() && tp.carried[i].comps == w : true;
    for (const Trace_step_fields_rec &f : tp.unsteady)
      have = have && i < f.carried.size() && f.carried[i].comps == w;
    if (have) sample(tp, (int)i, h, t, v, nullptr);
    for (int c = 0; c < w; c++) piece->values.push_back((float)v[c]);
  }
}

Trace_half_rec Tracer::half(const double seed[3], double sign) {
  Trace_half_rec out;
  Trace_piece_rec &piece = out.piece;
  Loc_hit_rec hit;
  int k = -1;
  part_ = cell_ = -1;
  double x[3] = {seed[0], seed[1], seed[2]};
  if (!locate(x, &hit, &k)) {
    out.end = TRACE_END_OUTSIDE;
    return out;
  }
  double v[3], g[3][3];
  if (!velocity(k, hit, x, 0, v, g)) {
    out.end = TRACE_END_STOPPED;
    return out;
  }
  const double total = std::fabs((double)s_.total_time);
  double speed = norm(v), size = hit.size;
  if (speed == 0 || speed * total < 1e-9 * size) {
    out.end = total > 0 ? TRACE_END_ZERO : TRACE_END_TIME;
    return out;
  }
  part_ = k;
  cell_ = hit.cell;
  const bool surface = parts_[k].loc->dim() == 2;
  int elements = 1;  // elements the half has entered (surface halves)
  if (surface)
    for (int c = 0; c < 3; c++) {
      x[c] = 0;
      for (int i = 0; i < hit.n; i++)
        x[c] += hit.w[i] * (c == 0 ? parts_[k].part->x : c == 1 ? parts_[k].part->y : parts_[k].part->z)[hit.nodes[i]];
    }
  double o[3];
  first_orientation(v, hit, o);
  push(&piece, x, 0, o, k, hit);
  if (surface && speed < s_.min_speed) {
    out.end = TRACE_END_ZERO;
    return out;
  }
  const double per_cell = std::max(1, s_.min_steps);
  double t = 0, h = size / (speed * per_cell);
  int attempts = 0;
  while (true) {
    if (piece.points() >= s_.max_points || ++attempts > 50 * s_.max_points ||
        (surface && s_.max_segments > 0 && piece.points() - 1 >= s_.max_segments)) {
      out.end = TRACE_END_STOPPED;
      return out;
    }
    const double rest = total - t;
    if (rest <= 1e-12 * std::max(total, 1e-30)) return out;
    const double hmin = 1e-9 * size / speed;
    h = std::min({h, size / (speed * per_cell), rest});
    double x5[3], err = 0;
    Loc_hit_rec h5;
    int k5 = -1;
    bool in5 = false;
    if (!step(x, v, sign * t, sign * h, x5, &err, &h5, &k5, &in5)) {
      out.end = TRACE_END_STOPPED;
      return out;
    }
    if (!in5) {
      // The step leaves the parts: the exit point by bisecting the step.
      double lo = 0, hi = h, xl[3] = {x[0], x[1], x[2]};
      Loc_hit_rec hl = hit;
      int kl = k;
      for (int it = 0; it < 80 && (hi - lo) * speed > 1e-8 * size; it++) {
        const double mid = 0.5 * (lo + hi);
        double xm[3], e2;
        Loc_hit_rec hm;
        int km = -1;
        bool inm = false;
        if (step(x, v, sign * t, sign * mid, xm, &e2, &hm, &km, &inm) && inm) {
          lo = mid;
          for (int c = 0; c < 3; c++) xl[c] = xm[c];
          hl = hm;
          kl = km;
        } else {
          hi = mid;
        }
      }
      if (lo > 0) push(&piece, xl, sign * (t + lo), o, kl, hl);
      out.end = TRACE_END_LEFT;
      return out;
    }
    const double tol = 1e-6 * size;
    if (err > tol && h > hmin) {
      h *= std::min(0.9, std::max(0.1, 0.9 * std::pow(tol / err, 0.2)));
      continue;
    }
    if (parts_[k5].loc->dim() == 2)
      for (int c = 0; c < 3; c++) {
        const Ds_coords &xs = c == 0 ? parts_[k5].part->x : c == 1 ? parts_[k5].part->y : parts_[k5].part->z;
        x5[c] = 0;
        for (int i = 0; i < h5.n; i++) x5[c] += h5.w[i] * xs[h5.nodes[i]];
      }
    double v5[3], g5[3][3];
    if (!velocity(k5, h5, x5, sign * (t + h), v5, g5)) {
      out.end = TRACE_END_STOPPED;
      return out;
    }
    const double s5 = norm(v5);
    double turn = 0;
    if (s5 > 0) turn = std::acos(std::max(-1.0, std::min(1.0, dot(v, v5) / (speed * s5)))) / DEG;
    if (turn > s_.max_angle && h > hmin) {
      h *= 0.5;
      continue;
    }
    // The ribbon turns about the flow at half the streamwise vorticity.
    double o5[3];
    if (parts_[k5].loc->dim() == 2 || s5 == 0) {
      if (s5 > 0) first_orientation(v5, h5, o5);
      else for (int c = 0; c < 3; c++) o5[c] = o[c];
    } else {
      double w0[3] = {g[2][1] - g[1][2], g[0][2] - g[2][0], g[1][0] - g[0][1]};
      double w1[3] = {g5[2][1] - g5[1][2], g5[0][2] - g5[2][0], g5[1][0] - g5[0][1]};
      double u[3] = {v[0] / speed, v[1] / speed, v[2] / speed};
      double u5[3] = {v5[0] / s5, v5[1] / s5, v5[2] / s5};
      const double rate = 0.25 * (dot(w0, u) + dot(w1, u5));
      const double theta = rate * sign * h;
      if (std::fabs(theta) / DEG > s_.rot_angle && h > hmin) {
        h *= 0.5;
        continue;
      }
      // Rodrigues' rotation of o about u, then kept across the new flow.
      double uxo[3];
      cross(u, o, uxo);
      const double ct = std::cos(theta), st = std::sin(theta), uo = dot(u, o);
      for (int c = 0; c < 3; c++) o5[c] = o[c] * ct + uxo[c] * st + u[c] * uo * (1 - ct);
      const double along = dot(o5, u5);
      for (int c = 0; c < 3; c++) o5[c] -= along * u5[c];
      const double l = norm(o5);
      if (l > 1e-9) {
        for (int c = 0; c < 3; c++) o5[c] /= l;
      } else {
        first_orientation(v5, h5, o5);
      }
    }
    const bool on_surface = parts_[k5].loc->dim() == 2;
    if (on_surface && (k5 != k || h5.cell != hit.cell) && s_.max_elements > 0 &&
        ++elements > s_.max_elements) {
      out.end = TRACE_END_STOPPED;
      return out;
    }
    // Accepted.
    t += h;
    for (int c = 0; c < 3; c++) {
      x[c] = x5[c];
      v[c] = v5[c];
      o[c] = o5[c];
      for (int d = 0; d < 3; d++) g[c][d] = g5[c][d];
    }
    hit = h5;
    k = k5;
    part_ = k5;
    cell_ = h5.cell;
    push(&piece, x, sign * t, o, k, hit);
    speed = s5;
    size = h5.size;
    if (speed == 0 || speed * total < 1e-9 * size || (on_surface && speed < s_.min_speed)) {
      out.end = TRACE_END_ZERO;
      return out;
    }
    double grow = err > 0 ? 0.9 * std::pow(tol / err, 0.2) : 5.0;
    grow = std::min(5.0, std::max(0.2, grow));
    if (turn > s_.min_angle) grow = std::min(grow, 1.0);
    h *= grow;
  }
}

}  // namespace

void trace_seeds(const std::vector<Trace_part_rec> &parts, const Trace_settings_rec &s,
                 const float *seeds, const float *starts, int n, int threads,
                 std::vector<Trace_result_rec> *out) {
  out->assign(std::max(0, n), Trace_result_rec());
  std::vector<double> signs;
  if (s.direction != 1) signs.push_back(1.0);
  if (s.direction == 1 || s.direction == 2) signs.push_back(-1.0);
  const int halves = (int)signs.size();
  for (Trace_result_rec &r : *out) r.halves.resize(halves);
  const int tasks = std::max(0, n) * halves;
  const int nt = threads > 0 ? threads : omp_get_max_threads();
#pragma omp parallel for schedule(dynamic, 1) num_threads(nt) if (tasks > 1)
  for (int task = 0; task < tasks; task++) {
    const int seed = task / halves, half = task % halves;
    const double x[3] = {seeds[3 * (size_t)seed], seeds[3 * (size_t)seed + 1],
                         seeds[3 * (size_t)seed + 2]};
    Tracer tracer(parts, s, starts ? starts[seed] : 0.0);
    (*out)[seed].halves[half] = tracer.half(x, signs[half]);
  }
}
