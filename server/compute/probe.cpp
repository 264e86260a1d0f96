// Point values, nodes and elements of the parts for the query requests.
// Owns nothing: the locators are the kept ones of compute/locate_cells.
#include "compute/probe.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

// Parts are asked in list order and the first one with a cell holding x wins, so where parts
// overlap the order of the list decides. The hint is -1 because nothing is known of where x lies.
// where->hit is only meaningful when true is returned; where->part is then an index into parts,
// counting the skipped ones.
bool probe_locate(const std::vector<Probe_part_rec> &parts, const double x[3],
                  Probe_where_rec *where) {
  where->part = -1;
  // A NaN or infinite coordinate lies in no cell, so it is turned away before a locator is asked.
  if (!std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[2])) return false;
  for (size_t k = 0; k < parts.size(); k++) {
    const Loc_locator *loc = parts[k].loc;
    if (!loc || loc->dim() == 0) continue;
    if (loc->find(x, -1, &where->hit)) {
      where->part = (int)k;
      return true;
    }
  }
  return false;
}

// Values are stored component after component: with count 100, component 1 of node 7 is data[107].
// Element values are taken as they are, node values are blended with the hit's corner weights. On
// false, out may already hold some components, so callers must not use it.
bool probe_value(const Probe_field_rec &f, const Loc_hit_rec &hit, float undefined,
                 float out[PROBE_MAX_COMPS]) {
  if (!f.data || f.comps <= 0 || f.comps > PROBE_MAX_COMPS) return false;
  if (!f.at_nodes) {
    if (hit.value_index < 0 || (size_t)hit.value_index >= f.count) return false;
    for (int c = 0; c < f.comps; c++) {
      out[c] = f.data[c * f.count + hit.value_index];
      if (out[c] == undefined) return false;
    }
    return true;
  }
  for (int c = 0; c < f.comps; c++) {
    double sum = 0;
    for (int i = 0; i < hit.n; i++) {
      if (hit.nodes[i] < 0 || (size_t)hit.nodes[i] >= f.count) return false;
      const float v = f.data[c * f.count + hit.nodes[i]];
      // One undefined corner makes the whole value undefined, even where its weight is 0, since
      // the marker would otherwise be summed as a number.
      if (v == undefined) return false;
      sum += hit.w[i] * v;
    }
    out[c] = (float)sum;
  }
  return true;
}

// Only the corners of the hit cell are compared, by squared distance, which gives the same order
// without a root. On a tie the earlier corner stays; a hit without corners gives -1.
int probe_closest_node(const Ds_part_rec &p, const Loc_hit_rec &hit, const double x[3]) {
  int best = hit.n > 0 ? hit.nodes[0] : -1;
  double best_d = -1;
  for (int i = 0; i < hit.n; i++) {
    const int n = hit.nodes[i];
    const double d = (p.x[n] - x[0]) * (p.x[n] - x[0]) + (p.y[n] - x[1]) * (p.y[n] - x[1]) +
                     (p.z[n] - x[2]) * (p.z[n] - x[2]);
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = n;
    }
  }
  return best;
}

void probe_points(const std::vector<Probe_part_rec> &parts, const double *xyz, int n,
                  float undefined, int threads, std::vector<Probe_sample_rec> *out) {
  out->assign(std::max(n, 0), Probe_sample_rec());
  if (n <= 0) return;
  const int nt = threads > 0 ? threads : omp_get_max_threads();
  // The records are allocated before the loop and iteration i writes res[i] alone, so the threads
  // need no lock. Points are handed out 16 at a time as their cost differs; 64 points or fewer run
  // on one thread.
  Probe_sample_rec *res = out->data();
#pragma omp parallel for schedule(dynamic, 16) num_threads(nt) if (n > 64)
  for (int i = 0; i < n; i++) {
    Probe_sample_rec &s = res[i];
    if (!probe_locate(parts, xyz + 3 * (size_t)i, &s.where)) continue;
    s.defined = probe_value(parts[s.where.part].field, s.where.hit, undefined, s.value);
  }
}

// Vector kinds read three floats and give their length, so (3, 4, 0) gives 5; a complex scalar
// reads two. Squaring in double keeps large floats from overflowing.
float probe_curve_value(Ds_var_kind kind, const float *v) {
  switch (kind) {
    case DS_VECTOR:
    case DS_COMPLEX_VECTOR:
      return (float)std::sqrt((double)v[0] * v[0] + (double)v[1] * v[1] + (double)v[2] * v[2]);
    case DS_COMPLEX_SCALAR: return (float)std::hypot((double)v[0], (double)v[1]);
    default: return v[0];
  }
}

namespace {

// The element type of a block's cells.
int block_cell_type(const Ds_part_rec &p) {
  switch (ds_block_dims(p)) {
    case 3: return DS_HEXA8;
    case 2: return DS_QUAD4;
    case 1: return DS_BAR2;
    default: return DS_POINT;
  }
}

// The element of block cell bc: its index among the kept cells, or bc;
// -1 when the block's domain drops it.
int element_of_cell(const std::vector<int> &cells, int bc) {
  // An empty list means every cell is kept. Otherwise cells must be in rising order for the binary
  // search: with {0, 2, 5}, block cell 2 is element 1 and block cell 3 gives -1.
  if (cells.empty()) return bc;
  auto it = std::lower_bound(cells.begin(), cells.end(), bc);
  return it != cells.end() && *it == bc ? (int)(it - cells.begin()) : -1;
}

// Cells along I, J, K of a block (1 for an unused direction).
void cell_dims(const Ds_part_rec &p, int nc[3]) {
  for (int a = 0; a < 3; a++) nc[a] = p.ijk[a] > 1 ? p.ijk[a] - 1 : 1;
}

}  // namespace

int probe_element_nodes(const Ds_part_rec &p, int e, const std::vector<int> &cells,
                        std::vector<int> *nodes) {
  nodes->clear();
  if (!p.structured) {
    for (int k = p.elem_off[e]; k < p.elem_off[e + 1]; k++) nodes->push_back(p.elem_conn[k]);
    return p.elem_type[e];
  }
  int v[8];
  const int n = ds_cell_corners(p, cells.empty() ? e : cells[e], v);
  nodes->assign(v, v + n);
  return block_cell_type(p);
}

// In a block, neighbours are the kept cells one step away along a used direction. Elsewhere they
// are the elements sharing enough nodes with e, found by scanning the whole part. Either way the
// result is in rising order without e.
void probe_neighbours(const Ds_part_rec &p, int e, const std::vector<int> &cells,
                      std::vector<int> *out) {
  out->clear();
  if (p.structured) {
    int nc[3];
    cell_dims(p, nc);
    const int bc = cells.empty() ? e : cells[e];
    // Undoes bc = i + nc[0] * (j + nc[1] * k). With 4 x 3 x 2 cells, bc 17 gives i = 1, j = 1, k =
    // 1.
    const int at[3] = {bc % nc[0], bc / nc[0] % nc[1], bc / (nc[0] * nc[1])};
    for (int a = 0; a < 3; a++) {
      if (p.ijk[a] <= 1) continue;
      for (int d : {-1, 1}) {
        int to[3] = {at[0], at[1], at[2]};
        to[a] += d;
        if (to[a] < 0 || to[a] >= nc[a]) continue;
        const int other = element_of_cell(cells, to[0] + nc[0] * (to[1] + nc[1] * to[2]));
        if (other >= 0) out->push_back(other);
      }
    }
    std::sort(out->begin(), out->end());
    return;
  }
  const int dim = Ds_elem_types[p.elem_type[e]].dim;
  // Nodes needed in common: 3 for a volume element, 2 for a surface element, 1 for a bar or point.
  // The dimension of e alone sets this, whatever o is.
  const int shared = std::max(1, dim);
  std::vector<int> mine(p.elem_conn.begin() + p.elem_off[e], p.elem_conn.begin() + p.elem_off[e + 1]);
  std::sort(mine.begin(), mine.end());
  mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
  const int elems = (int)p.elem_type.size();
  for (int o = 0; o < elems; o++) {
    if (o == e) continue;
    int common = 0;
    for (int k = p.elem_off[o]; k < p.elem_off[o + 1] && common < shared; k++)
      common += std::binary_search(mine.begin(), mine.end(), p.elem_conn[k]);
    if (common >= shared) out->push_back(o);
  }
}

void probe_node_elements(const Ds_part_rec &p, int n, const std::vector<int> &cells,
                         std::vector<int> *out) {
  out->clear();
  if (p.structured) {
    int nc[3];
    cell_dims(p, nc);
    const int ni = p.ijk[0], nj = p.ijk[1];
    const int at[3] = {n % ni, n / ni % nj, n / (ni * nj)};
    for (int dk = -1; dk <= 0; dk++)
      for (int dj = -1; dj <= 0; dj++)
        for (int di = -1; di <= 0; di++) {
          // Node i along a direction touches cells i - 1 and i, hence the offsets -1 and 0. At
          // either end one of the two falls outside the block and is dropped, so an inner node of
          // a 3D block has up to 8 cells and a corner node at most 1.
          const int c[3] = {at[0] + di, at[1] + dj, at[2] + dk};
          bool ok = true;
          const int d[3] = {di, dj, dk};
          for (int a = 0; a < 3; a++) {
            // An unused direction has one cell, reached by offset 0 only.
            if (p.ijk[a] <= 1) ok = ok && d[a] == 0;
            else ok = ok && c[a] >= 0 && c[a] < nc[a];
          }
          if (!ok) continue;
          const int cc[3] = {p.ijk[0] <= 1 ? 0 : c[0], p.ijk[1] <= 1 ? 0 : c[1],
                             p.ijk[2] <= 1 ? 0 : c[2]};
          const int e = element_of_cell(cells, cc[0] + nc[0] * (cc[1] + nc[1] * cc[2]));
          if (e >= 0) out->push_back(e);
        }
    std::sort(out->begin(), out->end());
    return;
  }
  const int elems = (int)p.elem_type.size();
  for (int e = 0; e < elems; e++)
    for (int k = p.elem_off[e]; k < p.elem_off[e + 1]; k++)
      if (p.elem_conn[k] == n) {
        // Stopping at the first match lists an element once even if it repeats the node.
        out->push_back(e);
        break;
      }
}
