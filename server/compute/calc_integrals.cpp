// Integrals, measures and extrema for the calculator (see calc_integrals.h).
//
// Methods, by element family (a quadratic element is taken by its corner
// nodes, the only ones the model keeps, as its linear counterpart):
//   - bars, triangles, tetrahedra: exact for a field linear over the
//     element: the measure times the mean of the corner values;
//   - quadrilaterals and polygons: split into triangles from their first
//     corner (a quadrilateral always along its 0-2 diagonal), each exact;
//   - pyramids and wedges: split into two and three tetrahedra by fixed
//     corner tables, each exact;
//   - hexahedra: the trilinear element integrated by 2x2x2 Gauss points,
//     which is exact for its volume and for a trilinear field over it
//     (the integrand is at most cubic along each reference direction);
//   - element values: constant over their element, times its measure.
// Sums are in double over fixed chunks of elements (see chunk_sums), so a
// result is the same on any number of threads.
#include "compute/calc_integrals.h"

#include <omp.h>

#include <array>
#include <cmath>
#include <vector>

#include "compute/compute.h"

namespace {

const int CHUNK = 8192;  // elements or items per partial sum

// Calls body(begin, end, acc) over [0, n) in chunks of CHUNK on threads
// threads, each chunk summing into its own N doubles, and adds the chunks'
// sums in chunk order into out.
template <int N, class F>
void chunk_sums(long n, int threads, F body, double out[N]) {
  const long chunks = (n + CHUNK - 1) / CHUNK;
  std::vector<std::array<double, N>> part((size_t)chunks);
  const int t = threads > 0 ? threads : omp_get_max_threads();
#pragma omp parallel for schedule(dynamic, 1) num_threads(t) if (chunks > 1)
  for (long c = 0; c < chunks; c++) {
    part[c].fill(0.0);
    body(c * CHUNK, std::min(n, (c + 1) * CHUNK), part[c].data());
  }
  for (int k = 0; k < N; k++) out[k] = 0;
  for (const auto &s : part)
    for (int k = 0; k < N; k++) out[k] += s[k];
}

// The elements of a part as flat arrays: element k has the value index
// index[k] (k itself when index is empty), the type type[k] and the
// corners conn[off[k]] .. conn[off[k+1]-1].
struct Elems {
  const int *index = nullptr;
  const unsigned char *type = nullptr;
  const int *off = nullptr;
  const int *conn = nullptr;
  long n = 0;
  // Held here for a structured part; an unstructured one's are its own.
  std::vector<int> own_index, own_off, own_conn;
  std::vector<unsigned char> own_type;
  int value_index(long k) const { return index ? index[k] : (int)k; }
};

void elements_of(const Ds_part_rec &p, Elems *out) {
  if (!p.structured) {
    out->type = p.elem_type.data();
    out->off = p.elem_off.data();
    out->conn = p.elem_conn.data();
    out->n = (long)p.elem_type.size();
    return;
  }
  out->own_off.push_back(0);
  calc_each_element(p, [out](int e, int type, const int *nodes, int n) {
    out->own_index.push_back(e);
    out->own_type.push_back((unsigned char)type);
    out->own_conn.insert(out->own_conn.end(), nodes, nodes + n);
    out->own_off.push_back((int)out->own_conn.size());
  });
  out->index = out->own_index.data();
  out->type = out->own_type.data();
  out->off = out->own_off.data();
  out->conn = out->own_conn.data();
  out->n = (long)out->own_type.size();
}

struct P3 {
  double x, y, z;
};
P3 node(const Ds_part_rec &p, int i) { return {p.x[i], p.y[i], p.z[i]}; }
P3 sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(P3 a) { return std::sqrt(dot(a, a)); }
P3 scale(P3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }

// The measure of a simplex of size corners.
double simplex_measure(const Ds_part_rec &p, const int *c, int size) {
  P3 a = node(p, c[0]);
  if (size == 2) return norm(sub(node(p, c[1]), a));
  P3 u = sub(node(p, c[1]), a), v = sub(node(p, c[2]), a);
  if (size == 3) return 0.5 * norm(cross(u, v));
  return std::fabs(dot(cross(u, v), sub(node(p, c[3]), a))) / 6.0;
}

// Calls tri(c0, c1, c2) for the triangles of a surface element of n
// corners (quadrilaterals along 0-2, polygons fanned from corner 0) and
// bar(c0, c1) for a line element.
template <class T, class B>
void each_simplex_2d(int type, const int *nd, int n, T tri, B bar) {
  int dim = Ds_elem_types[type].dim;
  if (dim == 1) {
    bar(nd[0], nd[1]);
  } else if (dim == 2) {
    for (int k = 1; k + 1 < n; k++) tri(nd[0], nd[k], nd[k + 1]);
  }
}

// The corner sums of one element into measure[dim] and integral[dim].
void element_sums(const Ds_part_rec &p, int type, const int *nd, int n, const Calc_field_rec *f,
                  int value_index, double *acc) {
  const int dim = Ds_elem_types[type].dim;
  if (dim < 1) return;
  const bool per_elem = f && f->at_elements;
  if (f) {
    if (per_elem) {
      if (!f->defined(value_index)) return;
    } else {
      for (int k = 0; k < n; k++)
        if (!f->defined(nd[k])) return;
    }
  }
  auto g = [&](int corner) { return !f ? 1.0 : per_elem ? f->at(value_index) : f->at(corner); };
  double *measure = acc, *integral = acc + 4;
  if (n == 8 && (type == DS_HEXA8 || type == DS_HEXA20)) {
    // Trilinear hexahedron, 2x2x2 Gauss points of weight 1 on [-1, 1]^3.
    static const signed char S[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                        {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const double a = 1.0 / std::sqrt(3.0);
    double m = 0, in = 0;
    for (int gp = 0; gp < 8; gp++) {
      const double q[3] = {S[gp][0] * a, S[gp][1] * a, S[gp][2] * a};
      double J[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, val = 0;
      for (int i = 0; i < 8; i++) {
        const double l[3] = {1 + S[i][0] * q[0], 1 + S[i][1] * q[1], 1 + S[i][2] * q[2]};
        const double dN[3] = {S[i][0] * l[1] * l[2] / 8, S[i][1] * l[0] * l[2] / 8,
                              S[i][2] * l[0] * l[1] / 8};
        const double x[3] = {p.x[nd[i]], p.y[nd[i]], p.z[nd[i]]};
        for (int r = 0; r < 3; r++)
          for (int c = 0; c < 3; c++) J[r][c] += x[r] * dN[c];
        val += l[0] * l[1] * l[2] / 8 * g(nd[i]);
      }
      const double det = J[0][0] * (J[1][1] * J[2][2] - J[1][2] * J[2][1]) -
                         J[0][1] * (J[1][0] * J[2][2] - J[1][2] * J[2][0]) +
                         J[0][2] * (J[1][0] * J[2][1] - J[1][1] * J[2][0]);
      m += det;
      in += det * val;
    }
    if (m < 0) m = -m, in = -in;  // corners numbered the other way round
    measure[3] += m;
    integral[3] += in;
    return;
  }
  int c[CALC_MAX_SIMPLICES][4];
  const int size = calc_simplices(type, nd, n, c);
  for (int k = 0; k < calc_simplex_count(type, n); k++) {
    double mean = 0;
    for (int j = 0; j < size; j++) mean += g(c[k][j]);
    double m = simplex_measure(p, c[k], size);
    measure[dim] += m;
    integral[dim] += m * mean / size;
  }
}

// The direction across a line element: the part of dir across it, else
// (dir zero or along the line) the line turned a right angle in the XY
// plane; scaled to the element's length.
P3 line_normal(P3 t, P3 dir) {
  double len = norm(t);
  if (len == 0) return {0, 0, 0};
  P3 u = scale(t, 1 / len);
  P3 n = sub(dir, scale(u, dot(dir, u)));
  double nn = norm(n);
  if (nn < 1e-12 * (norm(dir) + 1)) {
    n = {u.y, -u.x, 0};
    nn = norm(n);
    if (nn == 0) return {0, 0, 0};
  }
  return scale(n, len / nn);
}

// Whether the part has elements of dimension dim.
bool has_dim(const Elems &el, int dim) {
  for (long k = 0; k < el.n; k++)
    if (Ds_elem_types[el.type[k]].dim == dim) return true;
  return false;
}

// Calls area(a, corners, count, value index) for every oriented surface
// piece of the part: triangles of its 2D elements with their area vectors,
// or, when it has none, its line elements with their length times the
// direction across them. Pieces whose normal points against dir are
// turned round.
template <class A>
void each_oriented_piece(const Ds_part_rec &p, const Elems &el, long k, P3 dir, bool lines, A area) {
  const int type = el.type[k];
  const int *nd = el.conn + el.off[k];
  const int n = el.off[k + 1] - el.off[k];
  const int dim = Ds_elem_types[type].dim;
  if (dim != (lines ? 1 : 2)) return;
  const int vi = el.value_index(k);
  each_simplex_2d(
      type, nd, n,
      [&](int a, int b, int c) {
        P3 o = node(p, a);
        P3 v = scale(cross(sub(node(p, b), o), sub(node(p, c), o)), 0.5);
        if (dot(v, dir) < 0) v = scale(v, -1);
        const int corners[3] = {a, b, c};
        area(v, corners, 3, vi);
      },
      [&](int a, int b) {
        P3 v = line_normal(sub(node(p, b), node(p, a)), dir);
        const int corners[2] = {a, b};
        area(v, corners, 2, vi);
      });
}

P3 field_vec(const Calc_field_rec &f, int item) {
  double v[3];
  f.vec(item, v);
  return {v[0], v[1], v[2]};
}

}  // namespace

int calc_simplex_count(int type, int n) {
  switch (type) {
    case DS_QUAD4: case DS_QUAD8: case DS_PYRAMID5: case DS_PYRAMID13: return 2;
    case DS_PENTA6: case DS_PENTA15: return 3;
    case DS_HEXA8: case DS_HEXA20: return 6;
    case DS_NSIDED: return std::max(0, std::min(n, CALC_MAX_SIMPLICES + 2) - 2);
    case DS_POINT: return 0;
    default: return 1;
  }
}

int calc_simplices(int type, const int *nd, int n, int out[][4]) {
  static const signed char bar[1][4] = {{0, 1}}, tria[1][4] = {{0, 1, 2}},
                           quad[2][4] = {{0, 1, 2}, {0, 2, 3}}, tet[1][4] = {{0, 1, 2, 3}},
                           pyramid[2][4] = {{0, 1, 2, 4}, {0, 2, 3, 4}},
                           wedge[3][4] = {{0, 1, 2, 5}, {0, 1, 5, 4}, {0, 4, 5, 3}},
                           hexa[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                         {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
  const signed char(*t)[4] = nullptr;
  int size = Ds_elem_types[type].dim + 1;
  switch (type) {
    case DS_BAR2: case DS_BAR3: t = bar; break;
    case DS_TRIA3: case DS_TRIA6: t = tria; break;
    case DS_QUAD4: case DS_QUAD8: t = quad; break;
    case DS_TETRA4: case DS_TETRA10: t = tet; break;
    case DS_PYRAMID5: case DS_PYRAMID13: t = pyramid; break;
    case DS_PENTA6: case DS_PENTA15: t = wedge; break;
    case DS_HEXA8: case DS_HEXA20: t = hexa; break;
    case DS_NSIDED:
      for (int k = 0; k < calc_simplex_count(type, n); k++) {
        out[k][0] = nd[0];
        out[k][1] = nd[k + 1];
        out[k][2] = nd[k + 2];
      }
      return 3;
    default: return 0;
  }
  for (int k = 0; k < calc_simplex_count(type, n); k++)
    for (int j = 0; j < size; j++) out[k][j] = nd[t[k][j]];
  return size;
}

bool Calc_field_rec::defined(int item) const {
  if (!data) return true;
  if (item < 0 || item >= count) return false;
  for (int c = 0; c < comps; c++) {
    float v = data[(size_t)c * count + item];
    if (v == undefined || !std::isfinite(v)) return false;
  }
  return true;
}

double Calc_field_rec::at(int item) const {
  if (!data) return 1.0;
  if (comps == 1) return data[item];
  if (comp >= 0 && comp < comps) return data[(size_t)comp * count + item];
  double s = 0;
  for (int c = 0; c < comps && c < 3; c++) {
    double v = data[(size_t)c * count + item];
    s += v * v;
  }
  return std::sqrt(s);
}

void Calc_field_rec::vec(int item, double out[3]) const {
  for (int c = 0; c < 3; c++) out[c] = data && c < comps ? data[(size_t)c * count + item] : 0.0;
}

void calc_integrate(const Ds_part_rec &p, const Calc_field_rec *f, int threads, Calc_sums_rec *out) {
  Elems el;
  elements_of(p, &el);
  double acc[8];
  chunk_sums<8>(el.n, threads,
                [&](long b, long e, double *a) {
                  for (long k = b; k < e; k++)
                    element_sums(p, el.type[k], el.conn + el.off[k], el.off[k + 1] - el.off[k], f,
                                 el.value_index(k), a);
                },
                acc);
  for (int d = 0; d < 4; d++) {
    out->measure[d] = acc[d];
    out->integral[d] = acc[4 + d];
  }
}

double calc_surface_area(Ds_part_rec *p, int threads) {
  const Ds_rep_rec *rep = ds_rep(p, DS_REP_3D_BORDER_2D_FULL, 0);
  if (!rep) return 0;
  const bool own = !rep->x.empty();
  double sum[1];
  chunk_sums<1>(rep->elements(), threads,
                [&](long b, long e, double *a) {
                  for (long k = b; k < e; k++) {
                    const int *nd = rep->conn.data() + rep->offsets[k];
                    const int n = rep->offsets[k + 1] - rep->offsets[k];
                    auto at = [&](int i) -> P3 {
                      return own ? P3{rep->x[i], rep->y[i], rep->z[i]} : node(*p, i);
                    };
                    for (int j = 1; j + 1 < n; j++)
                      a[0] += 0.5 * norm(cross(sub(at(nd[j]), at(nd[0])), sub(at(nd[j + 1]), at(nd[0]))));
                  }
                },
                sum);
  return sum[0];
}

void calc_surface_flux(const Ds_part_rec &p, const double dir_in[3], const Calc_field_rec *v,
                       const Calc_field_rec *s, int coef_comp, const Calc_field_rec *rho,
                       double rho_value, int threads, Calc_flux_rec *out) {
  Elems el;
  elements_of(p, &el);
  const P3 dir = {dir_in[0], dir_in[1], dir_in[2]};
  const bool lines = !has_dim(el, 2);
  // The value of field f at corner c of an element of value index vi.
  auto item = [](const Calc_field_rec *f, int c, int vi) { return f->at_elements ? vi : c; };
  double acc[4];
  chunk_sums<4>(el.n, threads,
                [&](long b, long e, double *a) {
                  for (long k = b; k < e; k++)
                    each_oriented_piece(p, el, k, dir, lines, [&](P3 area, const int *c, int n, int vi) {
                      for (const Calc_field_rec *f : {v, s, rho})
                        if (f)
                          for (int j = 0; j < n; j++)
                            if (!f->defined(item(f, c[j], vi))) return;
                      const double comp[3] = {area.x, area.y, area.z};
                      for (int j = 0; j < n; j++) {
                        double flux = v ? dot(field_vec(*v, item(v, c[j], vi)), area) : 0;
                        double sv = s ? s->at(item(s, c[j], vi)) : 0;
                        double r = rho ? rho->at(item(rho, c[j], vi)) : rho_value;
                        a[0] += flux / n;
                        if (s && coef_comp >= 0 && coef_comp < 3) a[1] += sv * comp[coef_comp] / n;
                        a[2] += r * sv * flux / n;
                        a[3] += r * flux / n;
                      }
                    });
                },
                acc);
  out->flux = acc[0];
  out->coef = acc[1];
  out->mass_flux = acc[2];
  out->mass = acc[3];
}

double calc_normal_constraint(const Ds_part_rec &p, const Calc_field_rec *pres, double pres_value,
                              const Calc_field_rec *vel, const Calc_field_rec *visc,
                              double visc_value, int threads) {
  Elems el;
  elements_of(p, &el);
  const P3 none = {0, 0, 0};
  auto item = [](const Calc_field_rec *f, int c, int vi) { return f->at_elements ? vi : c; };
  double acc[1];
  chunk_sums<1>(el.n, threads,
                [&](long b, long e, double *a) {
                  for (long k = b; k < e; k++)
                    each_oriented_piece(p, el, k, none, false, [&](P3 area, const int *c, int, int vi) {
                      for (const Calc_field_rec *f : {pres, vel, visc})
                        if (f)
                          for (int j = 0; j < 3; j++)
                            if (!f->defined(item(f, c[j], vi))) return;
                      const double A = norm(area);
                      if (A == 0) return;
                      const P3 n = scale(area, 1 / A);
                      // Gradients of the corner shape functions in the triangle's plane.
                      const P3 x[3] = {node(p, c[0]), node(p, c[1]), node(p, c[2])};
                      P3 grad[3];
                      for (int j = 0; j < 3; j++)
                        grad[j] = scale(cross(n, sub(x[(j + 2) % 3], x[(j + 1) % 3])), 1 / (2 * A));
                      double div = 0;
                      if (!vel->at_elements)
                        for (int j = 0; j < 3; j++) {
                          P3 u = field_vec(*vel, c[j]);
                          div += u.x * grad[j].x + u.y * grad[j].y + u.z * grad[j].z;
                        }
                      double pm = 0, mu = 0;
                      for (int j = 0; j < 3; j++) {
                        pm += (pres ? pres->at(item(pres, c[j], vi)) : pres_value) / 3;
                        mu += (visc ? visc->at(item(visc, c[j], vi)) : visc_value) / 3;
                      }
                      a[0] += (-pm - 2 * mu * div) * A;
                    });
                },
                acc);
  return acc[0];
}

void calc_normals(const Ds_part_rec &p, const double dir_in[3], bool at_elements, Ds_floats *normals) {
  Elems el;
  elements_of(p, &el);
  const int items = at_elements ? ds_elem_count(p) : ds_node_count(p);
  std::vector<double> sum((size_t)items * 3, 0.0);
  const P3 dir = {dir_in[0], dir_in[1], dir_in[2]};
  const bool lines = !has_dim(el, 2);
  auto add = [&](int i, P3 a) {
    if (i < 0 || i >= items) return;
    sum[3 * (size_t)i] += a.x;
    sum[3 * (size_t)i + 1] += a.y;
    sum[3 * (size_t)i + 2] += a.z;
  };
  for (long k = 0; k < el.n; k++)
    each_oriented_piece(p, el, k, dir, lines, [&](P3 a, const int *c, int n, int vi) {
      if (at_elements) {
        add(vi, a);
      } else {
        for (int j = 0; j < n; j++) add(c[j], a);
      }
    });
  normals->assign((size_t)items * 3, 0.0f);
  for (int i = 0; i < items; i++) {
    P3 v = {sum[3 * (size_t)i], sum[3 * (size_t)i + 1], sum[3 * (size_t)i + 2]};
    double l = norm(v);
    if (l == 0) continue;
    (*normals)[i] = (float)(v.x / l);
    (*normals)[(size_t)items + i] = (float)(v.y / l);
    (*normals)[2 * (size_t)items + i] = (float)(v.z / l);
  }
}

void calc_moment(const Ds_part_rec &p, const Calc_field_rec &f, const double c_in[3], int threads,
                 double out[3]) {
  const P3 c = {c_in[0], c_in[1], c_in[2]};
  if (!f.at_elements) {
    chunk_sums<3>(f.count, threads,
                  [&](long b, long e, double *a) {
                    for (long i = b; i < e && i < (long)p.x.size(); i++) {
                      if (!f.defined((int)i)) continue;
                      P3 m = cross(sub(node(p, (int)i), c), field_vec(f, (int)i));
                      a[0] += m.x, a[1] += m.y, a[2] += m.z;
                    }
                  },
                  out);
    return;
  }
  Elems el;
  elements_of(p, &el);
  chunk_sums<3>(el.n, threads,
                [&](long b, long e, double *a) {
                  for (long k = b; k < e; k++) {
                    const int vi = el.value_index(k);
                    const int n = el.off[k + 1] - el.off[k];
                    if (n <= 0 || !f.defined(vi)) continue;
                    P3 x = {0, 0, 0};
                    for (int j = 0; j < n; j++) {
                      P3 q = node(p, el.conn[el.off[k] + j]);
                      x = {x.x + q.x / n, x.y + q.y / n, x.z + q.z / n};
                    }
                    P3 m = cross(sub(x, c), field_vec(f, vi));
                    a[0] += m.x, a[1] += m.y, a[2] += m.z;
                  }
                },
                out);
}

bool calc_extreme(const Calc_field_rec &f, bool want_max, int threads, double *value, int *item) {
  const long chunks = ((long)f.count + CHUNK - 1) / CHUNK;
  std::vector<double> best((size_t)chunks);
  std::vector<int> where((size_t)chunks, -1);
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads > 0 ? threads : omp_get_max_threads()) \
    if (chunks > 1)
  for (long c = 0; c < chunks; c++) {
    const long end = std::min((long)f.count, (c + 1) * CHUNK);
    for (long i = c * CHUNK; i < end; i++) {
      if (!f.defined((int)i)) continue;
      double v = f.at((int)i);
      if (where[c] < 0 || (want_max ? v > best[c] : v < best[c])) best[c] = v, where[c] = (int)i;
    }
  }
  *item = -1;
  for (long c = 0; c < chunks; c++) {
    if (where[c] < 0) continue;
    if (*item < 0 || (want_max ? best[c] > *value : best[c] < *value)) *value = best[c], *item = where[c];
  }
  return *item >= 0;
}
