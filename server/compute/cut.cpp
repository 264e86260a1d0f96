// Parts cut from a structured block over an IJK range: the sampled nodes,
// their iblank and values copied a row at a time, and the cells the domain
// keeps left implicit in the block (no element lists), so that the part's
// representations come from the linear block walks.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "compute/compute.h"

namespace {

// Appends the values of a block's array (I fastest over ijk) at the sampled
// nodes, a row at a time: whole rows go in one copy when I is not stepped.
template <class T, class Vec>
void sample_block(const T *src, const int ijk[3], const std::vector<int> ax[3], Vec *out) {
  const size_t ni = ax[0].size();
  const bool run = ax[0].back() - ax[0].front() + 1 == (int)ni;
  out->reserve(out->size() + ni * ax[1].size() * ax[2].size());
  for (int k : ax[2])
    for (int j : ax[1]) {
      const T *row = src + (size_t)ijk[0] * ((size_t)j + (size_t)ijk[1] * k);
      if (run) {
        out->insert(out->end(), row + ax[0][0], row + ax[0][0] + ni);
      } else {
        for (int i : ax[0]) out->push_back(row[i]);
      }
    }
}

// The 0-based source nodes sampled along each direction.
void sampled(const int r[9], std::vector<int> ax[3]) {
  for (int a = 0; a < 3; a++) {
    ax[a].clear();
    const int lo = r[a * 3], hi = r[a * 3 + 1], step = r[a * 3 + 2];
    const int n = ds_range_count(lo, hi, step);
    for (int l = 0; l < n; l++) ax[a].push_back(ds_range_index(lo, hi, step, l) - 1);
  }
}

}  // namespace

int ds_range_count(int lo, int hi, int step) {
  if (hi < lo) return 0;
  step = std::max(step, 1);
  const int64_t span = (int64_t)hi - lo;
  return (int)(span / step + 1 + (span % step != 0));
}

int ds_range_index(int lo, int hi, int step, int l) {
  step = std::max(step, 1);
  return (int)std::min<int64_t>((int64_t)lo + (int64_t)l * step, hi);
}

int ds_range_sample(int lo, int hi, int step, int g) {
  if (g < lo || g > hi) return -1;
  step = std::max(step, 1);
  if (g == hi) return ds_range_count(lo, hi, step) - 1;
  const int64_t from = (int64_t)g - lo;
  return from % step == 0 ? (int)(from / step) : -1;
}

void ds_cut_block(const Ds_part_rec &p, const int r[9], int domain, Ds_part_rec *part) {
  std::vector<int> ax[3];
  sampled(r, ax);
  ds_cut_block_nodes(p, ax, domain, part);
}

void ds_cut_block_nodes(const Ds_part_rec &p, const std::vector<int> ax[3], int domain,
                        Ds_part_rec *part) {
  Ds_part_rec &out = *part;
  out = Ds_part_rec();
  out.structured = 1;
  out.cut = 1;
  out.domain = domain;
  for (int a = 0; a < 3; a++) out.ijk[a] = (int)ax[a].size();
  bool whole = true;
  for (int a = 0; a < 3; a++) whole = whole && (int)ax[a].size() == p.ijk[a];
  if (whole) {
    // Every node of the block, in its order: the block's arrays are shared.
    out.x = p.x;
    out.y = p.y;
    out.z = p.z;
  } else {
    const Ds_coords *from[3] = {&p.x, &p.y, &p.z};
    Ds_coords *to[3] = {&out.x, &out.y, &out.z};
    for (int a = 0; a < 3; a++) {
      Ds_floats v;
      sample_block(from[a]->data(), p.ijk, ax, &v);
      *to[a] = std::move(v);
    }
  }
  if (!p.iblank.empty()) sample_block(p.iblank.data(), p.ijk, ax, &out.iblank);
}

// Values per element are those of the source cell at each kept cell's low
// corner (the last cell along a direction where the corner is the block's
// last node).
void ds_cut_values(const Ds_case_rec &c, const Ds_part_rec &p, const int r[9], Ds_part_rec *part) {
  std::vector<int> ax[3];
  sampled(r, ax);
  ds_cut_values_nodes(c, p, ax, part);
}

void ds_cut_values_nodes(const Ds_case_rec &c, const Ds_part_rec &p, const std::vector<int> ax[3],
                         Ds_part_rec *part) {
  Ds_part_rec &out = *part;
  out.values.clear();
  // The source cell of each kept cell, made only when a variable needs it.
  std::vector<int> cell_src;
  auto source_cells = [&]() {
    if (!cell_src.empty()) return;
    int lim[3];
    for (int a = 0; a < 3; a++) lim[a] = out.ijk[a] > 1 ? out.ijk[a] - 1 : 1;
    std::vector<int> kept;
    ds_kept_cells(out, &kept);
    if (kept.empty() && !ds_domain_drops(out))
      for (int cell = 0; cell < lim[0] * lim[1] * lim[2]; cell++) kept.push_back(cell);
    auto clamp = [&](int a, int n) { return std::min(n, p.ijk[a] > 1 ? p.ijk[a] - 2 : 0); };
    for (int cell : kept) {
      int i = cell % lim[0], j = cell / lim[0] % lim[1], k = cell / (lim[0] * lim[1]);
      cell_src.push_back(clamp(0, ax[0][i]) +
                         std::max(p.ijk[0] - 1, 1) *
                             (clamp(1, ax[1][j]) + std::max(p.ijk[1] - 1, 1) * clamp(2, ax[2][k])));
    }
  };
  out.values.resize(p.values.size());
  const int src_nodes = ds_node_count(p), src_cells = ds_elem_count(p);
  // Every node of the block: its values per node are shared, as are those
  // per element when the domain keeps every cell.
  bool whole = true;
  for (int a = 0; a < 3; a++) whole = whole && (int)ax[a].size() == p.ijk[a];
  const bool all_cells = whole && !ds_domain_drops(out);
  for (size_t v = 0; v < p.values.size(); v++) {
    out.values[v].resize(p.values[v].size());
    bool at_nodes = v < c.vars.size() && c.vars[v].where == DS_AT_NODES;
    int comps = v < c.vars.size() ? ds_var_components(c.vars[v].kind) : 1;
    int src_n = at_nodes ? src_nodes : src_cells;
    for (size_t s = 0; s < p.values[v].size(); s++) {
      const Ds_values &d = p.values[v][s].data;
      if (d.empty() || src_n <= 0 || (int)d.size() < comps * src_n) continue;
      if ((at_nodes ? whole : all_cells) && d.size() == (size_t)comps * src_n) {
        out.values[v][s].data = d;
        continue;
      }
      Ds_floats &o = out.values[v][s].data.rewrite();
      o.clear();
      if (!at_nodes) source_cells();
      for (int cpt = 0; cpt < comps; cpt++) {
        const float *from = d.data() + (size_t)cpt * src_n;
        if (at_nodes) {
          sample_block(from, p.ijk, ax, &o);
        } else {
          for (int idx : cell_src) o.push_back(from[idx]);
        }
      }
    }
  }
}

