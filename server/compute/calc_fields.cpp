// Field operators of the calculator on one part (see calc_fields.h).
//
// Gradients, IJK blocks: at each node the derivative along each grid line
// the block spans is a central difference of the two neighbours on the
// line (one-sided where the node is at the border or a neighbour is
// blanked by iblank 0; when both are, the next node on the line that is
// not blanked, and the line is dropped when there is none). The
// same differences of x, y, z give the line directions D (m x 3, m the
// lines kept), and the gradient is the least-norm g with D g = df, that is
// g = D^T (D D^T)^-1 df: exact for a linear field on any curvilinear grid,
// and in-plane on a surface or line block.
//
// Gradients, unstructured parts: least squares per node over the nodes
// that share an element with it (the model keeps only the corners of
// quadratic elements, so their mid-side nodes take no part), weighted by
// the inverse square distance: A = sum w d d^T, b = sum w d df, g = A+ b
// with A+ the pseudo-inverse from A's eigen-decomposition, which drops the
// directions the neighbours do not span (a surface's normal). Exact for a
// linear field.
#include "compute/calc_fields.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <queue>

namespace {

int threads_of(int threads) { return threads > 0 ? threads : omp_get_max_threads(); }

// Solves the m x m symmetric system M y = r (m <= 3) for cols right-hand
// sides by Gaussian elimination with pivoting; false when singular.
bool solve_small(int m, double M[3][3], double r[3][3], int cols) {
  double scale = 0;
  for (int i = 0; i < m; i++) scale = std::max(scale, std::fabs(M[i][i]));
  if (scale <= 0) return false;
  for (int k = 0; k < m; k++) {
    int piv = k;
    for (int i = k + 1; i < m; i++)
      if (std::fabs(M[i][k]) > std::fabs(M[piv][k])) piv = i;
    if (std::fabs(M[piv][k]) <= 1e-12 * scale) return false;
    if (piv != k) {
      for (int j = 0; j < m; j++) std::swap(M[k][j], M[piv][j]);
      for (int c = 0; c < cols; c++) std::swap(r[k][c], r[piv][c]);
    }
    for (int i = k + 1; i < m; i++) {
      double f = M[i][k] / M[k][k];
      for (int j = k; j < m; j++) M[i][j] -= f * M[k][j];
      for (int c = 0; c < cols; c++) r[i][c] -= f * r[k][c];
    }
  }
  for (int k = m - 1; k >= 0; k--)
    for (int c = 0; c < cols; c++) {
      double s = r[k][c];
      for (int j = k + 1; j < m; j++) s -= M[k][j] * r[j][c];
      r[k][c] = s / M[k][k];
    }
  return true;
}

// Where the gradients of a node go: sink(node, g), g[component][direction].
// Writing them all (Grad_sink) or only what is made of them (the
// divergence, the curl) saves the memory traffic of nine arrays.
struct Grad_sink {
  float *out;
  int comps;
  long n;
  void operator()(long node, const double g[3][3]) const {
    for (int c = 0; c < comps; c++)
      for (int d = 0; d < 3; d++) out[(c * 3 + d) * n + node] = (float)g[c][d];
  }
};
struct Div_sink {
  float *out;
  void operator()(long node, const double g[3][3]) const { out[node] = (float)(g[0][0] + g[1][1] + g[2][2]); }
};
struct Curl_sink {
  float *out;
  long n;
  void operator()(long node, const double g[3][3]) const {
    out[node] = (float)(g[2][1] - g[1][2]);
    out[n + node] = (float)(g[0][2] - g[2][0]);
    out[2 * n + node] = (float)(g[1][0] - g[0][1]);
  }
};

// The gradients at one node of a block (at: its i, j, k).
template <class Sink>
inline void block_node(const Ds_part_rec &p, int comps, const float *in, const Sink &sink, long n,
                       long node, const int at[3], const int size[3], const long stride[3]) {
  const bool mask = !p.iblank.empty();
  const bool self_blanked = mask && p.iblank[node] == 0;
  const float *X[3] = {p.x.data(), p.y.data(), p.z.data()};
  double D[3][3], df[3][3];
  int m = 0;
  for (int a = 0; a < 3; a++) {
    if (size[a] < 2) continue;
    long lo = at[a] > 0 ? node - stride[a] : -1, hi = at[a] < size[a] - 1 ? node + stride[a] : -1;
    // A blanked neighbour is not used, unless the node itself is blanked.
    if (mask && !self_blanked) {
      if (lo >= 0 && p.iblank[lo] == 0) lo = -1;
      if (hi >= 0 && p.iblank[hi] == 0) hi = -1;
      // Both neighbours blanked or missing: the next node on the line.
      if (lo < 0 && hi < 0) {
        if (at[a] > 1 && p.iblank[node - 2 * stride[a]] != 0) lo = node - 2 * stride[a];
        if (at[a] < size[a] - 2 && p.iblank[node + 2 * stride[a]] != 0) hi = node + 2 * stride[a];
      }
    }
    if (lo < 0 && hi < 0) continue;
    const long a0 = lo >= 0 ? lo : node, a1 = hi >= 0 ? hi : node;
    for (int d = 0; d < 3; d++) D[m][d] = (double)X[d][a1] - X[d][a0];
    for (int c = 0; c < comps; c++) df[m][c] = (double)in[c * n + a1] - in[c * n + a0];
    m++;
  }
  double g[3][3] = {{0}};  // [component][direction]
  bool done = false;
  if (m == 3) {
    // D's inverse from the cross products of its rows: g = sum df_k (d_k+1 x d_k+2) / det.
    double cr[3][3];
    for (int k = 0; k < 3; k++) {
      const double *u = D[(k + 1) % 3], *v = D[(k + 2) % 3];
      cr[k][0] = u[1] * v[2] - u[2] * v[1];
      cr[k][1] = u[2] * v[0] - u[0] * v[2];
      cr[k][2] = u[0] * v[1] - u[1] * v[0];
    }
    const double det = D[0][0] * cr[0][0] + D[0][1] * cr[0][1] + D[0][2] * cr[0][2];
    const double size3 = std::sqrt((D[0][0] * D[0][0] + D[0][1] * D[0][1] + D[0][2] * D[0][2]) *
                                   (D[1][0] * D[1][0] + D[1][1] * D[1][1] + D[1][2] * D[1][2]) *
                                   (D[2][0] * D[2][0] + D[2][1] * D[2][1] + D[2][2] * D[2][2]));
    if (std::fabs(det) > 1e-9 * size3) {
      for (int c = 0; c < comps; c++)
        for (int d = 0; d < 3; d++) g[c][d] = (df[0][c] * cr[0][d] + df[1][c] * cr[1][d] + df[2][c] * cr[2][d]) / det;
      done = true;
    }
  }
  if (!done && m > 0) {
    double M[3][3];
    for (int i = 0; i < m; i++)
      for (int j = 0; j < m; j++) M[i][j] = D[i][0] * D[j][0] + D[i][1] * D[j][1] + D[i][2] * D[j][2];
    if (solve_small(m, M, df, comps))
      for (int c = 0; c < comps; c++)
        for (int d = 0; d < 3; d++) {
          double s = 0;
          for (int i = 0; i < m; i++) s += D[i][d] * df[i][c];
          g[c][d] = s;
        }
  }
  sink(node, g);
}

template <class Sink>
void gradient_block(const Ds_part_rec &p, int comps, const float *in, const Sink &sink, int threads) {
  const long n = ds_node_count(p);
  const int ni = p.ijk[0], nj = p.ijk[1], nk = p.ijk[2];
  const long stride[3] = {1, ni, (long)ni * nj};
  const int size[3] = {ni, nj, nk};
  const long lines = (long)nj * nk;
  // One grid line along I per iteration: no division per node. Lines are
  // handed out in small chunks, so a thread the system holds back does not
  // hold up the others; each node is computed alone, whichever thread.
#pragma omp parallel for schedule(dynamic, 32) num_threads(threads_of(threads))
  for (long line = 0; line < lines; line++) {
    int at[3] = {0, (int)(line % nj), (int)(line / nj)};
    const long first = line * ni;
    for (int i = 0; i < ni; i++) {
      at[0] = i;
      block_node(p, comps, in, sink, n, first + i, at, size, stride);
    }
  }
}

// Node -> elements it is a corner of, as offsets and a list.
struct Node_elems {
  std::vector<int> off, list;
};

Node_elems node_elems(const Ds_part_rec &p) {
  Node_elems ne;
  const int n = ds_node_count(p), e = ds_elem_count(p);
  std::vector<int> cells;
  ds_kept_cells(p, &cells);
  ne.off.assign(n + 1, 0);
  int c[8];
  for (int k = 0; k < e; k++) {
    int m = calc_elem_corners(p, cells, k, c);
    for (int q = 0; q < m; q++) ne.off[c[q] + 1]++;
  }
  for (int i = 0; i < n; i++) ne.off[i + 1] += ne.off[i];
  ne.list.resize(ne.off[n]);
  std::vector<int> fill(ne.off.begin(), ne.off.end() - 1);
  for (int k = 0; k < e; k++) {
    int m = calc_elem_corners(p, cells, k, c);
    for (int q = 0; q < m; q++) ne.list[fill[c[q]]++] = k;
  }
  return ne;
}

// Node i's neighbours: the other corners of its elements, once each, rising.
void neighbours_of(const Ds_part_rec &p, const std::vector<int> &cells, const Node_elems &ne,
                   int i, std::vector<int> *out) {
  out->clear();
  int c[8];
  for (int k = ne.off[i]; k < ne.off[i + 1]; k++) {
    int m = calc_elem_corners(p, cells, ne.list[k], c);
    for (int q = 0; q < m; q++)
      if (c[q] != i) out->push_back(c[q]);
  }
  std::sort(out->begin(), out->end());
  out->erase(std::unique(out->begin(), out->end()), out->end());
}

// Each node's neighbours, all held at once.
std::vector<std::vector<int>> node_neighbours(const Ds_part_rec &p, const Node_elems &ne) {
  const int n = ds_node_count(p);
  std::vector<int> cells;
  ds_kept_cells(p, &cells);
  std::vector<std::vector<int>> nb(n);
#pragma omp parallel for schedule(static)
  for (int i = 0; i < n; i++) neighbours_of(p, cells, ne, i, &nb[i]);
  return nb;
}

template <class Sink>
void gradient_unstructured(const Ds_part_rec &p, int comps, const float *in, const Sink &sink,
                           int threads) {
  const int n = ds_node_count(p);
  const Node_elems ne = node_elems(p);
  std::vector<int> cells;
  ds_kept_cells(p, &cells);
  // Each node's neighbours are gathered as it is reached, into its
  // thread's list: the lists of all nodes are never held at once.
#pragma omp parallel num_threads(threads_of(threads))
  {
    std::vector<int> nb;
#pragma omp for schedule(static)
    for (int i = 0; i < n; i++) {
      double A[6] = {0}, b[3][3] = {{0}};  // A: xx yy zz xy yz xz; b[component][direction]
      neighbours_of(p, cells, ne, i, &nb);
      for (int j : nb) {
        const double d[3] = {(double)p.x[j] - p.x[i], (double)p.y[j] - p.y[i], (double)p.z[j] - p.z[i]};
        const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (len2 <= 0) continue;
        const double w = 1.0 / len2;
        A[0] += w * d[0] * d[0];
        A[1] += w * d[1] * d[1];
        A[2] += w * d[2] * d[2];
        A[3] += w * d[0] * d[1];
        A[4] += w * d[1] * d[2];
        A[5] += w * d[0] * d[2];
        for (int c = 0; c < comps; c++) {
          const double df = (double)in[c * n + j] - in[c * n + i];
          for (int a = 0; a < 3; a++) b[c][a] += w * d[a] * df;
        }
      }
      double val[3], vec[3][3];
      calc_sym_eigen(A, val, vec);
      double g[3][3] = {{0}};
      const double tol = 1e-9 * std::max(val[0], 0.0);
      for (int k = 0; k < 3; k++) {
        if (val[k] <= tol || val[k] <= 0) continue;
        for (int c = 0; c < comps; c++) {
          double s = (vec[k][0] * b[c][0] + vec[k][1] * b[c][1] + vec[k][2] * b[c][2]) / val[k];
          for (int a = 0; a < 3; a++) g[c][a] += s * vec[k][a];
        }
      }
      sink(i, g);
    }
  }
}

}  // namespace

int calc_elem_corners(const Ds_part_rec &p, const std::vector<int> &cells, int e, int out[8]) {
  if (p.structured) return ds_cell_corners(p, cells.empty() ? e : cells[e], out);
  const int from = p.elem_off[e], to = std::min(p.elem_off[e + 1], from + 8);
  for (int k = from; k < to; k++) out[k - from] = p.elem_conn[k];
  return to - from;
}

template <class Sink>
void gradients_to(const Ds_part_rec &p, int comps, const float *in, const Sink &sink, int threads) {
  if (p.structured)
    gradient_block(p, comps, in, sink, threads);
  else
    gradient_unstructured(p, comps, in, sink, threads);
}

void calc_gradient(const Ds_part_rec &p, int comps, const float *in, float *out, int threads) {
  gradients_to(p, comps, in, Grad_sink{out, comps, ds_node_count(p)}, threads);
}

void calc_gradient_at(const Ds_part_rec &p, int comps, const float *in, const int *nodes, long k,
                      float *out, int threads) {
  const Grad_sink listed{out, comps, k};
  if (!p.structured) {
    // Least squares over each node's neighbours: the whole part's, gathered.
    const long n = ds_node_count(p);
    Ds_floats all;
    ds_grow_unfilled(&all, (size_t)comps * 3 * n);
    calc_gradient(p, comps, in, all.data(), threads);
    for (int c = 0; c < comps * 3; c++)
      for (long j = 0; j < k; j++) out[c * k + j] = all[c * n + nodes[j]];
    return;
  }
  const long n = ds_node_count(p);
  const int ni = p.ijk[0], nj = p.ijk[1], nk = p.ijk[2];
  const long stride[3] = {1, ni, (long)ni * nj};
  const int size[3] = {ni, nj, nk};
  // Node j of the list goes to place j, whichever thread computes it.
  struct Placed {
    const Grad_sink &to;
    long j;
    void operator()(long, const double g[3][3]) const { to(j, g); }
  };
#pragma omp parallel for schedule(static) num_threads(threads_of(threads)) if (k > 4096)
  for (long j = 0; j < k; j++) {
    const long node = nodes[j];
    const int at[3] = {(int)(node % ni), (int)(node / ni % nj), (int)(node / stride[2])};
    block_node(p, comps, in, Placed{listed, j}, n, node, at, size, stride);
  }
}

void calc_divergence(const Ds_part_rec &p, const float *v, float *out, int threads) {
  gradients_to(p, 3, v, Div_sink{out}, threads);
}

void calc_curl(const Ds_part_rec &p, const float *v, float *out, int threads) {
  gradients_to(p, 3, v, Curl_sink{out, ds_node_count(p)}, threads);
}

void calc_node_to_elem(const Ds_part_rec &p, int comps, const float *in, float *out) {
  const int n = ds_node_count(p), e = ds_elem_count(p);
  std::vector<int> cells;
  ds_kept_cells(p, &cells);
#pragma omp parallel for schedule(static)
  for (int k = 0; k < e; k++) {
    int c[8];
    const int m = calc_elem_corners(p, cells, k, c);
    for (int comp = 0; comp < comps; comp++) {
      double s = 0;
      for (int q = 0; q < m; q++) s += in[(long)comp * n + c[q]];
      out[(long)comp * e + k] = m ? (float)(s / m) : 0.0f;
    }
  }
}

void calc_elem_to_node(const Ds_part_rec &p, int comps, const float *in, float *out) {
  const int n = ds_node_count(p), e = ds_elem_count(p);
  const Node_elems ne = node_elems(p);
#pragma omp parallel for schedule(static)
  for (int i = 0; i < n; i++) {
    const int m = ne.off[i + 1] - ne.off[i];
    for (int comp = 0; comp < comps; comp++) {
      double s = 0;
      for (int k = ne.off[i]; k < ne.off[i + 1]; k++) s += in[(long)comp * e + ne.list[k]];
      out[(long)comp * n + i] = m ? (float)(s / m) : 0.0f;
    }
  }
}

void calc_area_vectors(const Ds_part_rec &p, float *out) {
  const int e = ds_elem_count(p);
  std::vector<int> cells;
  ds_kept_cells(p, &cells);
  const bool surfaces = p.structured ? ds_block_dims(p) == 2 : true;
#pragma omp parallel for schedule(static)
  for (int k = 0; k < e; k++) {
    int c[8];
    const int m = calc_elem_corners(p, cells, k, c);
    double a[3] = {0, 0, 0};
    const bool surface = p.structured ? surfaces : Ds_elem_types[p.elem_type[k]].dim == 2;
    if (surface) {
      // Newell's formula: half the sum of the edges' cross products.
      for (int q = 0; q < m; q++) {
        const int i = c[q], j = c[(q + 1) % m];
        a[0] += ((double)p.y[i] - p.y[j]) * ((double)p.z[i] + p.z[j]);
        a[1] += ((double)p.z[i] - p.z[j]) * ((double)p.x[i] + p.x[j]);
        a[2] += ((double)p.x[i] - p.x[j]) * ((double)p.y[i] + p.y[j]);
      }
    }
    for (int d = 0; d < 3; d++) out[(long)d * e + k] = (float)(a[d] / 2);
  }
}

void calc_stream(const Ds_part_rec &p, const float *vel, const float *rho, float rho_number,
                 float *out) {
  const int n = ds_node_count(p);
  const Node_elems ne = node_elems(p);
  const std::vector<std::vector<int>> nb = node_neighbours(p, ne);
  std::vector<char> seen(n, 0);
  auto flux = [&](int i, int axis) {  // rho u (axis 0) or rho v (axis 1) at node i
    return (double)vel[(long)axis * n + i] * (rho ? rho[i] : rho_number);
  };
  // Breadth first over the edges: psi_j = psi_i + the trapezoid of
  // rho u dy - rho v dx along the edge.
  for (int start = 0; start < n; start++) {
    if (seen[start]) continue;
    seen[start] = 1;
    out[start] = 0.0f;
    std::queue<int> todo;
    todo.push(start);
    while (!todo.empty()) {
      int i = todo.front();
      todo.pop();
      for (int j : nb[i]) {
        if (seen[j]) continue;
        seen[j] = 1;
        const double dx = (double)p.x[j] - p.x[i], dy = (double)p.y[j] - p.y[i];
        out[j] = (float)(out[i] + 0.5 * (flux(i, 0) + flux(j, 0)) * dy -
                         0.5 * (flux(i, 1) + flux(j, 1)) * dx);
        todo.push(j);
      }
    }
  }
}
