// Measured particles over a series' steps: the steps as they are added,
// and each particle's path through them, built in parallel over particles
// from an index made once in step order (so the paths and their order do
// not depend on the thread count).
#include "compute/trace_sand.h"

#include <omp.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

const char *const Sand_id_name = "id";

namespace {

// The id variable of c, when it is a node scalar: -1 when none.
int id_var_of(const Ds_case_rec &c) {
  for (size_t v = 0; v < c.vars.size(); v++)
    if (strcasecmp(c.vars[v].name.c_str(), Sand_id_name) == 0 && c.vars[v].kind == DS_SCALAR &&
        c.vars[v].where == DS_AT_NODES)
      return (int)v;
  return -1;
}

// A unit vector across the direction d: d's normal toward the axis d leans
// on least; the x axis when d is no direction.
void across(const double d[3], float o[3]) {
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(len > 0) || !std::isfinite(len)) {
    o[0] = 1, o[1] = 0, o[2] = 0;
    return;
  }
  const double u[3] = {d[0] / len, d[1] / len, d[2] / len};
  int a = 0;
  for (int c = 1; c < 3; c++)
    if (std::fabs(u[c]) < std::fabs(u[a])) a = c;
  double w[3];
  for (int c = 0; c < 3; c++) w[c] = (c == a) - u[a] * u[c];
  const double l = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  for (int c = 0; c < 3; c++) o[c] = (float)(w[c] / l);
}

}  // namespace

void sand_add_step(Sand_series_rec *s, const Ds_case_rec &c, float time, float undefined) {
  Sand_step_rec st;
  st.time = time;
  const int id_var = id_var_of(c);
  std::vector<int> found(s->names.size(), -1);
  for (size_t k = 0; k < s->names.size(); k++) {
    const int v = ds_find_var(c, s->names[k]);
    if (v >= 0 && c.vars[v].where == DS_AT_NODES && ds_var_components(c.vars[v].kind) == s->widths[k])
      found[k] = v;
  }
  long index = 0;
  for (const Ds_part_rec &p : c.parts) {
    const size_t n = p.x.size();
    const Ds_field_rec *ids = id_var >= 0 ? ds_field_if(p, id_var, 0) : nullptr;
    if (ids && ids->data.size() < n) ids = nullptr;
    std::vector<const Ds_field_rec *> fields(found.size(), nullptr);
    for (size_t k = 0; k < found.size(); k++) {
      const Ds_field_rec *f = found[k] >= 0 ? ds_field_if(p, found[k], 0) : nullptr;
      if (f && f->data.size() >= (size_t)s->widths[k] * n) fields[k] = f;
    }
    for (size_t i = 0; i < n; i++, index++) {
      st.xyz.insert(st.xyz.end(), {p.x[i], p.y[i], p.z[i]});
      const float named = ids ? ids->data[i] : NAN;
      st.ids.push_back(std::isfinite(named) ? std::lround(named) : index);
      for (size_t k = 0; k < fields.size(); k++)
        for (int comp = 0; comp < s->widths[k]; comp++)
          st.values.push_back(fields[k] ? fields[k]->data[comp * n + i] : undefined);
    }
  }
  s->steps.push_back(std::move(st));
}

namespace {

// Where each particle was seen: the particles in the order first seen,
// and for particle t its sightings (step, point) in step order at
// entries[first[t]] .. entries[first[t + 1] - 1].
struct Sightings {
  std::vector<int> first;
  std::vector<std::pair<int, int>> entries;
};

Sightings sightings_of(const Sand_series_rec &s) {
  std::unordered_map<long, int> trace_of;
  std::vector<std::vector<int>> at(s.steps.size());
  std::vector<int> count, last_step;
  for (size_t k = 0; k < s.steps.size(); k++) {
    const std::vector<long> &ids = s.steps[k].ids;
    at[k].assign(ids.size(), -1);
    for (size_t i = 0; i < ids.size(); i++) {
      auto got = trace_of.emplace(ids[i], (int)count.size());
      const int t = got.first->second;
      if (got.second) {
        count.push_back(0);
        last_step.push_back(-1);
      }
      if (last_step[t] == (int)k) continue;  // the identity twice in one step
      last_step[t] = (int)k;
      count[t]++;
      at[k][i] = t;
    }
  }
  Sightings out;
  out.first.assign(count.size() + 1, 0);
  for (size_t t = 0; t < count.size(); t++) out.first[t + 1] = out.first[t] + count[t];
  out.entries.resize(out.first.back());
  std::vector<int> fill(out.first.begin(), out.first.end() - 1);
  for (size_t k = 0; k < at.size(); k++)
    for (size_t i = 0; i < at[k].size(); i++)
      if (at[k][i] >= 0) out.entries[fill[at[k][i]]++] = {(int)k, (int)i};
  return out;
}

}  // namespace

int sand_particle_count(const Sand_series_rec &s) { return (int)sightings_of(s).first.size() - 1; }

void sand_traces(const Sand_series_rec &s, const std::vector<int> &slots,
                 const std::vector<int> &widths, float undefined, int threads,
                 std::vector<Trace_half_rec> *out) {
  const Sightings seen = sightings_of(s);
  const int n = (int)seen.first.size() - 1;
  std::vector<int> offset(s.widths.size() + 1, 0);
  for (size_t k = 0; k < s.widths.size(); k++) offset[k + 1] = offset[k] + s.widths[k];
  const int stride = offset.back();
  out->assign(n, Trace_half_rec());
  const int last = (int)s.steps.size() - 1;
#pragma omp parallel for schedule(dynamic, 64) num_threads(threads > 0 ? threads : omp_get_max_threads())
  for (int t = 0; t < n; t++) {
    Trace_half_rec &h = (*out)[t];
    Trace_piece_rec &p = h.piece;
    int seen_last = -1;
    for (int e = seen.first[t]; e < seen.first[t + 1]; e++) {
      const Sand_step_rec &st = s.steps[seen.entries[e].first];
      const float *x = &st.xyz[3 * (size_t)seen.entries[e].second];
      if (!std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[2])) {
        h.end = TRACE_END_STOPPED;
        break;
      }
      p.xyz.insert(p.xyz.end(), x, x + 3);
      p.times.push_back(st.time);
      const float *v = st.values.data() + (size_t)seen.entries[e].second * stride;
      for (size_t k = 0; k < slots.size(); k++) {
        const int from = slots[k];
        const bool have = from >= 0 && from < (int)s.widths.size() && s.widths[from] == widths[k];
        for (int comp = 0; comp < widths[k]; comp++)
          p.values.push_back(have ? v[offset[from] + comp] : undefined);
      }
      seen_last = seen.entries[e].first;
    }
    if (h.end != TRACE_END_STOPPED && seen_last != last) h.end = TRACE_END_OUTSIDE;
    // Orientations across the path: central differences inside, one-sided
    // at its ends.
    const int np = p.points();
    p.orient.resize(3 * (size_t)np);
    for (int i = 0; i < np; i++) {
      const int a = std::max(0, i - 1), b = std::min(np - 1, i + 1);
      const double d[3] = {(double)p.xyz[3 * b] - p.xyz[3 * a], (double)p.xyz[3 * b + 1] - p.xyz[3 * a + 1],
                           (double)p.xyz[3 * b + 2] - p.xyz[3 * a + 2]};
      across(d, &p.orient[3 * (size_t)i]);
    }
  }
}
