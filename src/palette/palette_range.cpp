// Palette ranges from the servers (see palette_range.h).  Owns nothing; it
// reads the variable table, the part table and the case channels, and
// writes only the level values and the values-initialised flag of the
// palette it spreads.
//
// The requests, sent on the channel of every connected case whose server
// knows the variable (its server id for the case is not -1), each reply
// read before the next case is asked:
//   "sminm"      -> int server id;                    <- float min, float max
//   "srange"     -> int server id, int first, int last; <- float min, float max
//   "vminm"      -> int server id;                    <- 8 floats: X min, X max,
//                   Y min, Y max, Z min, Z max, magnitude min, magnitude max
//   "vrange"     -> int server id, int first, int last; <- the same 8 floats
//   "minm_range" -> int n, int array of n part numbers (count and values),
//                   int first, int last;
//                <- int array status (0: valid), int array (not used), then
//                   float arrays X min, X max, Y min, Y max, Z min, Z max
// The smallest minimum and the largest maximum of all cases are kept, per
// value; the first case answering seeds them.
#include "palette/palette_range.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "client/cases.h"
#include "client/conect.h"
#include "flow/trace.h"
#include "model/case_files.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "query/query_time.h"
#include "render/active.h"

static const float BOX_UNKNOWN = -99.0f;  // xmin and ymin of a box not computed yet

static bool case_in_use(int c) { return Case_info[c].active && Online[c + 1]; }

// Row of variable id in the table, -1 when none.
static int row_of(int var_id) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == var_id) return r;
  return -1;
}

// Widens the pairs (min, max) of out by those of got; the first contribution
// sets them.
static void combine(const float *got, int n, bool *first, float *out) {
  for (int k = 0; k + 1 < n; k += 2) {
    if (*first || got[k] < out[k]) out[k] = got[k];
    if (*first || got[k + 1] > out[k + 1]) out[k + 1] = got[k + 1];
  }
  *first = false;
}

// Asks every case that holds the variable for its n-float range; with steps,
// over first..last.  False when no case answered (out untouched).
static bool ask_cases(int var_id, const char *keyword, bool steps, int first, int last, int n,
                      float *out) {
  const int row = row_of(var_id);
  if (row < 0) return false;
  bool none = true;
  for (int c = 0; c < MAX_CASES; c++) {
    const int id = Variables[row].server_id[c];
    if (!case_in_use(c) || id == -1) continue;
    const int ch = Isockt[c];
    float got[VRANGE_VALUES];
    bool ok = ccsstr(ch, keyword, (int)strlen(keyword)) == 0 && ccsint(ch, id) == 0 &&
              (!steps || (ccsint(ch, first) == 0 && ccsint(ch, last) == 0));
    for (int k = 0; ok && k < n; k++) ok = ccrflt(ch, 1, &got[k]) == 0;
    if (!ok) {
      fprintf(stderr, "E> \"%s\": no answer from the server of case %d; its range is left out.\n",
              keyword, c + 1);
      continue;
    }
    combine(got, n, &none, out);
  }
  return !none;
}

void get_scalar_min_max(int var_id, float *min, float *max) {
  float r[2];
  if (!ask_cases(var_id, "sminm", false, 0, 0, 2, r)) return;
  *min = r[0];
  *max = r[1];
}

void get_scalar_range_min_max(int var_id, int first_step, int last_step, float *min,
                              float *max) {
  float r[2];
  if (!ask_cases(var_id, "srange", true, first_step, last_step, 2, r)) return;
  *min = r[0];
  *max = r[1];
}

static void vector_out(const float *r, float *xmin, float *xmax, float *ymin, float *ymax,
                       float *zmin, float *zmax, float *mag_min, float *mag_max) {
  float *outs[VRANGE_VALUES] = {xmin, xmax, ymin, ymax, zmin, zmax, mag_min, mag_max};
  for (int k = 0; k < VRANGE_VALUES; k++) *outs[k] = r[k];
}

// ---- coordinates -------------------------------------------------------------------

static float length3(const float v[3]) {
  return (float)std::sqrt((double)v[0] * v[0] + (double)v[1] * v[1] + (double)v[2] * v[2]);
}

// The part's box (X min, X max, Y min, Y max, Z min, Z max), computed first
// when it is not yet; false when it stays unknown.
static bool part_box(int i, float box[6]) {
  Part_rec *p = parts[i];
  if (p->xmin == BOX_UNKNOWN && p->ymin == BOX_UNKNOWN) find_bounding_volume(i);
  if (p->xmin == BOX_UNKNOWN && p->ymin == BOX_UNKNOWN) return false;
  const float b[6] = {p->xmin, p->xmax, p->ymin, p->ymax, p->zmin, p->zmax};
  memcpy(box, b, sizeof b);
  return true;
}

// Widens (*min, *max) by one box under the palette's weights (all zero: the
// lengths of the min corner and of the max corner).
static void contribute(const float w[3], const float box[6], bool *first, float *range) {
  const float lo[3] = {box[0], box[2], box[4]}, hi[3] = {box[1], box[3], box[5]};
  float got[2];
  if (w[0] == 0.0f && w[1] == 0.0f && w[2] == 0.0f) {
    got[0] = length3(lo);
    got[1] = length3(hi);
  } else {
    const float a = w[0] * lo[0] + w[1] * lo[1] + w[2] * lo[2];
    const float b = w[0] * hi[0] + w[1] * hi[1] + w[2] * hi[2];
    got[0] = std::fmin(a, b);
    got[1] = std::fmax(a, b);
  }
  combine(got, 2, first, range);
}

static bool geometry_changing(const Part_rec *p, int c) {
  if (p->group || p->copy_of || p->attributes[SLOT_ACTIVE] == 0.0f ||
      (int)p->attributes[SLOT_ELT_REP] == ELT_REP_NOT_LOADED)
    return false;
  return (p->type == PART_MODEL && Geom_change[c] != 0) ||
         (p->type == PART_DISCRETE && Mgeom_change[c] != 0);
}

// The extents over first..last of the parts of case c whose geometry
// changes, through "minm_range".  False when the case has none or did not
// answer.
static bool case_extents_over_steps(int c, const float w[3], int first_step, int last_step,
                                    bool *first, float *range) {
  std::vector<int> numbers;
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i]->case_index == c && geometry_changing(parts[i], c))
      numbers.push_back(parts[i]->number);
  const int n = (int)numbers.size();
  if (n == 0) return false;
  const int ch = Isockt[c];
  std::vector<int> status(n), unused(n);
  std::vector<float> ext[6];
  int got = 0;
  bool ok = ccsstr(ch, "minm_range", 10) == 0 && ccsint(ch, n) == 0 &&
            ccsinn(ch, numbers.data(), n) == 0 && ccsint(ch, first_step) == 0 &&
            ccsint(ch, last_step) == 0 && ccrinn(ch, 1, status.data(), n, &got) == 0 &&
            got == n && ccrinn(ch, 1, unused.data(), n, &got) == 0 && got == n;
  for (auto &e : ext) {
    e.resize(n);
    ok = ok && ccrfln(ch, 1, e.data(), n, &got) == 0 && got == n;
  }
  if (!ok) {
    fprintf(stderr, "E> \"minm_range\": no answer from the server of case %d.\n", c + 1);
    return false;
  }
  for (int k = 0; k < n; k++) {
    if (status[k] != 0) continue;
    const float box[6] = {ext[0][k], ext[1][k], ext[2][k], ext[3][k], ext[4][k], ext[5][k]};
    contribute(w, box, first, range);
  }
  return true;
}

// The coordinate range of a palette with weights w: per case in use from the
// bounding boxes, or over the steps through "minm_range".
static bool coord_range(const float w[3], bool now, int first_step, int last_step,
                        float range[2]) {
  bool first = true;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!case_in_use(c)) continue;
    if (!now && (Geom_change[c] != 0 || Mgeom_change[c] != 0) &&
        case_extents_over_steps(c, w, first_step, last_step, &first, range))
      continue;
    float box[6];
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i]->case_index == c && !parts[i]->group && part_box(i, box))
        contribute(w, box, &first, range);
  }
  return !first;
}

void get_coord_min_max(float *xmin, float *xmax, float *ymin, float *ymax, float *zmin,
                       float *zmax, float *smallest, float *largest) {
  float all[6] = {0, 0, 0, 0, 0, 0}, lo = 0.0f, hi = 0.0f;
  bool first = true;
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    float box[6];
    if (p->group || (p->type != PART_MODEL && p->type != PART_DISCRETE) ||
        (int)p->attributes[SLOT_ELT_REP] == ELT_REP_NOT_LOADED || !part_box(i, box))
      continue;
    const float min_corner[3] = {box[0], box[2], box[4]}, max_corner[3] = {box[1], box[3], box[5]};
    const float near = length3(min_corner), far = length3(max_corner);
    if (first || near < lo) lo = near;
    if (first || far > hi) hi = far;
    combine(box, 6, &first, all);
    float corner[3];
    for (int a = 0; a < 3; a++)
      corner[a] = all[2 * a] < 0.0f && all[2 * a + 1] > 0.0f ? 0.0f : all[2 * a];
    lo = std::fmin(lo, length3(corner));
  }
  float *outs[6] = {xmin, xmax, ymin, ymax, zmin, zmax};
  for (int k = 0; k < 6; k++) *outs[k] = all[k];
  *smallest = lo;
  *largest = hi;
}

// ---- spreading ---------------------------------------------------------------------

// Vector ranges answered, kept until values change (Var_values_changes):
// one per variable and steps, the current time's with that time.  The four
// palettes of a vector, and every later ask alike, share one answer.
struct Kept_vector_range {
  int var_id, first, last;  // what it answers (first -1: the current time)
  float time;               // the current time it answers, for first -1
  int changes;              // Var_values_changes when it was asked
  float r[VRANGE_VALUES];
};
static std::vector<Kept_vector_range> Kept_vector;

void palette_forget_ranges(int) { Kept_vector.clear(); }

// The range of vector var_id over the steps (now: the current time), asked
// of the servers unless the same ask is kept.
static bool vector_range(int var_id, bool now, int first_step, int last_step,
                         float r[VRANGE_VALUES]) {
  if (now) first_step = last_step = -1;
  const float time = now ? Current_time : 0.0f;
  for (const Kept_vector_range &k : Kept_vector)
    if (k.var_id == var_id && k.first == first_step && k.last == last_step && k.time == time &&
        k.changes == Var_values_changes) {
      memcpy(r, k.r, sizeof k.r);
      return true;
    }
  if (!ask_cases(var_id, now ? "vminm" : "vrange", !now, first_step, last_step, VRANGE_VALUES, r))
    return false;
  // Answers from before a change of values are dropped; the rest stay few.
  Kept_vector.erase(std::remove_if(Kept_vector.begin(), Kept_vector.end(),
                                   [](const Kept_vector_range &k) {
                                     return k.changes != Var_values_changes;
                                   }),
                    Kept_vector.end());
  if (Kept_vector.size() >= 64) Kept_vector.erase(Kept_vector.begin());
  Kept_vector_range k = {var_id, first_step, last_step, time, Var_values_changes, {}};
  memcpy(k.r, r, sizeof k.r);
  Kept_vector.push_back(k);
  return true;
}

void get_vector_min_max(int var_id, float *xmin, float *xmax, float *ymin, float *ymax,
                        float *zmin, float *zmax, float *mag_min, float *mag_max) {
  float r[VRANGE_VALUES];
  if (vector_range(var_id, true, 0, 0, r))
    vector_out(r, xmin, xmax, ymin, ymax, zmin, zmax, mag_min, mag_max);
}

void get_vector_range_min_max(int var_id, int first_step, int last_step, float *xmin,
                              float *xmax, float *ymin, float *ymax, float *zmin, float *zmax,
                              float *mag_min, float *mag_max) {
  float r[VRANGE_VALUES];
  if (vector_range(var_id, false, first_step, last_step, r))
    vector_out(r, xmin, xmax, ymin, ymax, zmin, zmax, mag_min, mag_max);
}

void palette_val_update(int key, int component, int first_step, int last_step) {
  Palette_rec *p = nullptr;
  if (find_palette(key, component, &p) < 0) return;
  const int row = row_of(p->var_id);
  const bool now = first_step == -1 ||
                   (first_step == last_step &&
                    first_step == (int)time_to_step(row, Current_time));
  float range[2] = {0.0f, 0.0f};
  const bool weighted = p->weights[0] != 0.0f || p->weights[1] != 0.0f || p->weights[2] != 0.0f;
  switch (p->var_type) {
    case PAL_VAR_SCALAR:
      if (now)
        get_scalar_min_max(p->var_id, &range[0], &range[1]);
      else
        get_scalar_range_min_max(p->var_id, first_step, last_step, &range[0], &range[1]);
      break;
    case PAL_VAR_VECTOR: {
      float r[VRANGE_VALUES] = {0};
      if (!vector_range(p->var_id, now, first_step, last_step, r)) break;
      if (weighted) {
        for (int k = 0; k < 2; k++)
          range[k] = p->weights[0] * r[k] + p->weights[1] * r[2 + k] + p->weights[2] * r[4 + k];
      } else {
        range[0] = r[6];
        range[1] = r[7];
      }
      break;
    }
    case PAL_VAR_TIME:
      get_time_min_max(&range[0], &range[1]);
      break;
    case PAL_VAR_COORDS:
      coord_range(p->weights, now, first_step, last_step, range);
      break;
    default:
      break;
  }
  if (range[1] - range[0] == 0.0f) return;
  p->initialized = 1;
  if (Use_10_range) {
    const float d = 0.1f * (range[1] - range[0]);
    range[0] += d;
    range[1] -= d;
  }
  interpolate(p->scale, 1, range[0], p->levels, range[1], p->values);
}
