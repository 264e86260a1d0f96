// The dataset model's tables and the small queries over a part and a case.
// It owns the element-type table; the case records themselves belong to
// whoever made them (the server's loaded case, a test's fixture).
#include "model/model.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

const Ds_elem_type_rec Ds_elem_types[DS_ELEM_TYPES] = {
    {"1 Noded Point element", 1, 1, 0},
    {"2 Noded Bar", 2, 2, 1},
    {"3 Noded Bar", 3, 2, 1},
    {"3 Noded Triangle", 3, 3, 2},
    {"6 Noded Triangle", 6, 3, 2},
    {"4 Noded Quadrilateral", 4, 4, 2},
    {"8 Noded Quadrilateral", 8, 4, 2},
    {"4 Noded Tetrahedron", 4, 4, 3},
    {"10 Noded Tetrahedron", 10, 4, 3},
    {"5 Noded Pyramid", 5, 5, 3},
    {"13 Noded Pyramid", 13, 5, 3},
    {"6 Noded Pentahedron", 6, 6, 3},
    {"15 Noded Pentahedron", 15, 6, 3},
    {"8 Noded Hexahedron", 8, 8, 3},
    {"20 Noded Hexahedron", 20, 8, 3},
    {"N-Sided Polygon", 0, 0, 2},
};

static const size_t HUGE_PAGE = 2 << 20;

// A whole number of huge pages.
static size_t whole_huge_pages(size_t bytes) { return (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE; }

// The part of a block of `bytes` to mark for huge pages: its whole huge
// pages, and the last, partly used one when at least half of it is used,
// as one fault instead of hundreds of small ones. A last page used less is
// left to small pages, of which only those written become resident: a
// huge page there held up to 2 MB more than the array (11 MB over the
// arrays of a 4M-node session) to save a few milliseconds of faults.
static size_t huge_part(size_t bytes) {
  const size_t whole = bytes / HUGE_PAGE * HUGE_PAGE, tail = bytes - whole;
  return tail >= HUGE_PAGE / 2 ? whole + HUGE_PAGE : whole;
}

// Blocks of huge pages that a step dropped from the step cache gave up,
// kept for the next step read: a series read step by step (a query over
// time) otherwise has the kernel map and zero every array of every step
// afresh, most of the time of a step's read. Only blocks freed while
// keep_freed() is set on this thread are kept, and only until the next
// drop or the end of the request (ds_free_spares): at most one step's
// arrays, which the read that follows takes back.
namespace {
std::mutex Spare_lock;
std::vector<std::pair<size_t, void *>> Spare_blocks;  // whole size, block
bool &keep_freed() {
  static thread_local bool flag = false;
  return flag;
}
void *take_spare(size_t whole) {
  std::lock_guard<std::mutex> hold(Spare_lock);
  for (size_t i = 0; i < Spare_blocks.size(); i++)
    if (Spare_blocks[i].first == whole) {
      void *p = Spare_blocks[i].second;
      Spare_blocks.erase(Spare_blocks.begin() + (long)i);
      return p;
    }
  return nullptr;
}
}  // namespace

void ds_free_spares() {
  std::lock_guard<std::mutex> hold(Spare_lock);
  for (const auto &b : Spare_blocks) free(b.second);
  Spare_blocks.clear();
}

void *ds_big_alloc(size_t bytes) {
  void *p = nullptr;
  if (bytes >= HUGE_PAGE) {
    // A spare block of the same size was marked for huge pages as this one
    // would be.
    if ((p = take_spare(whole_huge_pages(bytes)))) return p;
    // A whole number of huge pages on a huge-page boundary, from the heap:
    // a block freed there serves the next request of its size without
    // faulting fresh pages in (mapping each block on its own and unmapping
    // it when freed lowered no peak and made the part transfer of the 4M
    // grid a fifth slower).
    const size_t whole = whole_huge_pages(bytes);
    if (posix_memalign(&p, HUGE_PAGE, whole) != 0) throw std::bad_alloc();
    // A hint: without it the pages are only smaller.
    const size_t huge = huge_part(bytes);
    madvise(p, huge, MADV_HUGEPAGE);
    if (huge < whole) madvise(static_cast<char *>(p) + huge, whole - huge, MADV_NOHUGEPAGE);
    return p;
  }
  p = malloc(bytes ? bytes : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void ds_big_small_pages(void *p, size_t bytes) {
  // Smaller blocks come from malloc, which marks nothing.
  if (p && bytes >= HUGE_PAGE) madvise(p, whole_huge_pages(bytes), MADV_NOHUGEPAGE);
}

void ds_big_free(void *p, size_t bytes) {
  if (p && bytes >= HUGE_PAGE && keep_freed()) {
    std::lock_guard<std::mutex> hold(Spare_lock);
    Spare_blocks.emplace_back(whole_huge_pages(bytes), p);
    return;
  }
  free(p);
}


int ds_var_components(Ds_var_kind kind) {
  switch (kind) {
    case DS_SCALAR: return 1;
    case DS_VECTOR: return 3;
    case DS_TENSOR_SYM: return 6;
    case DS_TENSOR: return 9;
    case DS_COMPLEX_SCALAR: return 2;
    case DS_COMPLEX_VECTOR: return 6;
    case DS_CONSTANT: return 1;
  }
  return 1;
}

const char *ds_var_kind_name(Ds_var_kind kind) {
  switch (kind) {
    case DS_SCALAR: return "scalar";
    case DS_VECTOR: return "vector";
    case DS_TENSOR_SYM: return "symmetric tensor";
    case DS_TENSOR: return "tensor";
    case DS_COMPLEX_SCALAR: return "complex scalar";
    case DS_COMPLEX_VECTOR: return "complex vector";
    case DS_CONSTANT: return "constant";
  }
  return "?";
}

int ds_node_count(const Ds_part_rec &p) { return (int)p.x.size(); }

int ds_block_dims(const Ds_part_rec &p) {
  int d = 0;
  for (int a = 0; a < 3; a++) d += p.ijk[a] > 1;
  return d;
}

// Cells of a block, one count per direction (1 where it has one node).
static int64_t block_cells_along(const Ds_part_rec &p, int n[3]) {
  for (int a = 0; a < 3; a++) n[a] = p.ijk[a] > 1 ? p.ijk[a] - 1 : 1;
  if (p.ijk[0] * (int64_t)p.ijk[1] * p.ijk[2] == 0) return 0;
  return (int64_t)n[0] * n[1] * n[2];
}

// Visits each cell of a cut block that its domain keeps.
template <class Visit>
static void each_kept_cell(const Ds_part_rec &p, int64_t cells, Visit visit) {
  int v[8];
  for (int64_t c = 0; c < cells; c++)
    if (ds_cell_kept(p, v, ds_cell_corners(p, (int)c, v))) visit((int)c);
}

int ds_elem_count(const Ds_part_rec &p) {
  if (!p.structured) return (int)p.elem_type.size();
  int n[3];
  int64_t cells = block_cells_along(p, n);
  if (!p.cut || !ds_domain_drops(p)) return (int)cells;
  int kept = 0;
  each_kept_cell(p, cells, [&kept](int) { kept++; });
  return kept;
}

void ds_kept_cells(const Ds_part_rec &p, std::vector<int> *cells) {
  cells->clear();
  int n[3];
  int64_t all = block_cells_along(p, n);
  if (p.structured && p.cut && ds_domain_drops(p))
    each_kept_cell(p, all, [cells](int c) { cells->push_back(c); });
}

int ds_cell_corners(const Ds_part_rec &p, int c, int out[8]) {
  int n[3];
  block_cells_along(p, n);
  const int at[3] = {c % n[0], c / n[0] % n[1], c / (n[0] * n[1])};
  const int step[3] = {1, p.ijk[0], p.ijk[0] * p.ijk[1]};
  int base = at[0] * step[0] + at[1] * step[1] + at[2] * step[2];
  int used[3], d = 0;
  for (int a = 0; a < 3; a++)
    if (p.ijk[a] > 1) used[d++] = step[a];
  // Corner q of the element lies at these steps along the used directions.
  static const unsigned char Bits[8] = {0, 1, 3, 2, 4, 5, 7, 6};
  int corners = 1 << d;
  for (int q = 0; q < corners; q++) {
    int bits = d >= 2 ? Bits[q] : q, node = base;
    for (int u = 0; u < d; u++)
      if (bits & (1 << u)) node += used[u];
    out[q] = node;
  }
  return corners;
}

bool ds_domain_drops(const Ds_part_rec &p) {
  return !p.iblank.empty() && (p.domain == DS_DOMAIN_INSIDE || p.domain == DS_DOMAIN_OUTSIDE);
}

bool ds_cell_kept(const Ds_part_rec &p, const int *corners, int n) {
  if (!ds_domain_drops(p)) return true;
  bool blanked = false;
  for (int c = 0; c < n && !blanked; c++) blanked = p.iblank[corners[c]] == 0;
  return blanked == (p.domain == DS_DOMAIN_OUTSIDE);
}

void ds_elem_counts(const Ds_part_rec &p, int64_t counts[DS_ELEM_TYPES]) {
  std::fill(counts, counts + DS_ELEM_TYPES, 0);
  if (p.structured) {
    static const Ds_elem_type by_dims[4] = {DS_POINT, DS_BAR2, DS_QUAD4, DS_HEXA8};
    counts[by_dims[ds_block_dims(p)]] = ds_elem_count(p);
    return;
  }
  for (unsigned char t : p.elem_type) counts[t]++;
}

void ds_scan_floats(const float *v, size_t n, Ds_float_scan *s) {
  // Four-value vectors (any target has them, SSE2 on x86-64), two at a time:
  // least, greatest and a count of values out of bounds per lane, over
  // blocks whose count fits the lanes' ints.
  typedef float Vf __attribute__((vector_size(16)));
  typedef int32_t Vi __attribute__((vector_size(16)));
  const Vi magnitude = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
  const Vf limit = {DS_COORD_LIMIT, DS_COORD_LIMIT, DS_COORD_LIMIT, DS_COORD_LIMIT};
  const size_t block = 1 << 20;
  for (size_t start = 0; start < n; start += block) {
    const size_t m = std::min(block, n - start);
    const float *b = v + start;
    Vf lo[2], hi[2];
    Vi out[2] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int h = 0; h < 2; h++) lo[h] = (Vf){s->lo, s->lo, s->lo, s->lo}, hi[h] = (Vf){s->hi, s->hi, s->hi, s->hi};
    size_t i = 0;
    for (; i + 8 <= m; i += 8)
      for (int h = 0; h < 2; h++) {
        Vf x;
        memcpy(&x, b + i + 4 * h, sizeof x);
        lo[h] = x < lo[h] ? x : lo[h];
        hi[h] = x > hi[h] ? x : hi[h];
        // A comparison gives -1 in a lane where it holds, 0 where not;
        // |x| <= limit does not hold for a NaN either.
        out[h] -= ~((Vf)((Vi)x & magnitude) <= limit);
      }
    float least = s->lo, greatest = s->hi;
    int64_t block_bad = 0;
    for (int h = 0; h < 2; h++)
      for (int k = 0; k < 4; k++) {
        least = lo[h][k] < least ? lo[h][k] : least;
        greatest = hi[h][k] > greatest ? hi[h][k] : greatest;
        block_bad += out[h][k];
      }
    for (; i < m; i++) {
      const float x = b[i];
      least = x < least ? x : least;
      greatest = x > greatest ? x : greatest;
      block_bad += !(std::fabs(x) <= DS_COORD_LIMIT);
    }
    s->lo = least;
    s->hi = greatest;
    if (block_bad > 0 && s->first_non_finite < 0)
      for (size_t j = 0; j < m; j++)
        if (!std::isfinite(b[j])) {
          s->first_non_finite = (int64_t)(s->n + start + j);
          break;
        }
    s->beyond += block_bad;
  }
  s->n += n;
}

// An array kept with its scan: held through a pointer to the array that
// shares the ownership of the whole (an aliasing shared_ptr), whose deleter's
// type marks it as one and leads to it. Other arrays are held as made, with
// nothing added to them or to their holders.
namespace {
struct Scanned_floats {
  Ds_floats v;
  Ds_float_scan scan;
  bool valid = true;
};
struct Scanned_delete {
  Scanned_floats *whole;
  void operator()(Scanned_floats *p) const { delete p; }
};
Scanned_floats *scanned(const std::shared_ptr<Ds_floats> &v) {
  Scanned_delete *d = v ? std::get_deleter<Scanned_delete>(v) : nullptr;
  return d ? d->whole : nullptr;
}
}  // namespace

Ds_shared_floats Ds_shared_floats::later(size_t n, std::function<void(Ds_floats *out)> fill,
                                         std::function<void(const int *items, size_t k, float *out)> some) {
  Ds_shared_floats f;
  f.v_ = std::make_shared<Ds_floats>();
  f.later_ = std::make_shared<Ds_later_floats>();
  f.later_->n = n;
  f.later_->fill = std::move(fill);
  f.later_->some = std::move(some);
  return f;
}

bool Ds_shared_floats::pending() const { return later_ && !later_->made.load(std::memory_order_acquire); }

bool Ds_shared_floats::offers_values_at() const { return pending() && later_->some; }

bool Ds_shared_floats::values_at(const int *items, size_t k, float *out) const {
  if (!offers_values_at()) return false;
  later_->some(items, k, out);
  return true;
}

bool Ds_shared_floats::made_into(Ds_floats *out) const {
  if (!pending() || !later_->fill) return false;
  later_->fill(out);
  if (out->size() != later_->n) out->resize(later_->n, NAN);
  return true;
}

void Ds_shared_floats::make_now() const {
  Ds_later_floats &l = *later_;
  Ds_floats &out = *v_;
  std::call_once(l.once, [&] {
    if (l.fill) l.fill(&out);
    l.fill = nullptr;  // what it held (a file, the inputs' recipe) goes
    if (out.size() != l.n) out.resize(l.n, NAN);
    l.made.store(true, std::memory_order_release);
  });
}

void Ds_shared_floats::keep_scan(const Ds_float_scan &s) {
  if (!v_ || v_.use_count() > 1 || v_->size() < Scan_kept_from || s.n != v_->size()) return;
  if (Scanned_floats *whole = scanned(v_)) {
    whole->scan = s;
    whole->valid = true;
    return;
  }
  auto *whole = new Scanned_floats();
  std::shared_ptr<Scanned_floats> owner(whole, Scanned_delete{whole});
  // The values move over once nothing is left to fail (their block stays
  // where it is).
  whole->v = std::move(*v_);
  whole->scan = s;
  v_ = std::shared_ptr<Ds_floats>(owner, &whole->v);
}

const Ds_float_scan *Ds_shared_floats::scan() const {
  const Scanned_floats *whole = scanned(v_);
  return whole && whole->valid && whole->scan.n == v_->size() ? &whole->scan : nullptr;
}

void Ds_shared_floats::forget_scan() {
  if (Scanned_floats *whole = scanned(v_)) whole->valid = false;
}

void ds_extents(const Ds_part_rec &p, float ext[6]) {
  const Ds_coords *comp[3] = {&p.x, &p.y, &p.z};
  for (int c = 0; c < 3; c++) {
    const Ds_coords &v = *comp[c];
    if (v.empty()) {
      ext[2 * c] = ext[2 * c + 1] = 0;
      continue;
    }
    // The reader's scan gives them when all values are finite. Of a least
    // or greatest of zero the sign is that of the first zero and the last
    // one, as the first least and the last greatest are taken below.
    const Ds_float_scan *s = v.scan();
    if (s && s->beyond == 0) {
      const float *first = v.begin(), *last = v.end() - 1;
      if (s->lo == 0)
        while (*first != 0) first++;
      if (s->hi == 0)
        while (*last != 0) last--;
      ext[2 * c] = s->lo == 0 ? *first : s->lo;
      ext[2 * c + 1] = s->hi == 0 ? *last : s->hi;
      continue;
    }
    auto mm = std::minmax_element(v.begin(), v.end());
    ext[2 * c] = *mm.first;
    ext[2 * c + 1] = *mm.second;
  }
}

// Brings the case's name index up to its parts (see Ds_case_rec::Name_index).
static Ds_case_rec::Name_index &name_index(const Ds_case_rec &c) {
  Ds_case_rec::Name_index &x = c.name_index;
  if (x.upto > c.parts.size()) x = Ds_case_rec::Name_index();
  for (; x.upto < c.parts.size(); x.upto++) x.names.insert(c.parts[x.upto].name);
  return x;
}

// The suffix search starts where the last one for the same base stopped:
// names are never taken back, so every smaller suffix is still in use and
// the result is the smallest free one, as a search from 2 would find.
std::string ds_unique_part_name(const Ds_case_rec &c, const std::string &wanted) {
  Ds_case_rec::Name_index &x = name_index(c);
  std::string base = wanted.substr(0, DS_PART_NAME_MAX);
  if (!x.names.count(base)) return base;
  int &last = x.suffix[base];
  for (int n = last > 2 ? last : 2;; n++) {
    std::string suffix = " (" + std::to_string(n) + ")";
    std::string name = base.substr(0, DS_PART_NAME_MAX - suffix.size()) + suffix;
    if (!x.names.count(name)) {
      last = n;
      return name;
    }
  }
}

int ds_find_var(const Ds_case_rec &c, const std::string &name) {
  for (size_t i = 0; i < c.vars.size(); i++)
    if (c.vars[i].name == name) return (int)i;
  return -1;
}

int ds_add_var(Ds_case_rec *c, const std::string &name, Ds_var_kind kind, Ds_var_where where) {
  int id = ds_find_var(*c, name);
  if (id >= 0) return c->vars[id].kind == kind && c->vars[id].where == where ? id : -1;
  Ds_var_rec v;
  v.name = name;
  v.kind = kind;
  v.where = where;
  c->vars.push_back(std::move(v));
  return (int)c->vars.size() - 1;
}

Ds_field_rec *ds_field(Ds_part_rec *p, int var, int step) {
  if ((int)p->values.size() <= var) p->values.resize(var + 1);
  std::vector<Ds_field_rec> &steps = p->values[var];
  if ((int)steps.size() <= step) steps.resize(step + 1);
  return &steps[step];
}

const Ds_field_rec *ds_field_if(const Ds_part_rec &p, int var, int step) {
  if (var < 0 || step < 0 || var >= (int)p.values.size()) return nullptr;
  const std::vector<Ds_field_rec> &steps = p.values[var];
  if (step >= (int)steps.size() || steps[step].data.empty()) return nullptr;
  return &steps[step];
}

void ds_var_defined_at(Ds_var_rec *v, int step) {
  auto at = std::lower_bound(v->steps.begin(), v->steps.end(), step);
  if (at == v->steps.end() || *at != step) v->steps.insert(at, step);
}

// ---- steps read one at a time ---------------------------------------------
//
// A case with read_step holds the values of at most step_cache steps. In a
// case of fixed geometry they sit in the parts at their own step index; in
// a case whose geometry changes, each held step has its own parts (see
// Ds_case_rec::step_parts) and only the current one's are in parts.

static bool same_geometry(const Ds_part_rec &a, const Ds_part_rec &b) {
  return a.name == b.name && a.structured == b.structured && a.cut == b.cut && a.domain == b.domain &&
         std::equal(a.ijk, a.ijk + 3, b.ijk) && a.iblank == b.iblank && a.x == b.x && a.y == b.y &&
         a.z == b.z && a.elem_type == b.elem_type && a.elem_off == b.elem_off && a.elem_conn == b.elem_conn;
}

// Puts step s's parts (held in step_parts) in place of the current ones. A
// part equal in geometry to the one of its number before keeps that one's
// representations; any other part is new to the requests.
static void swap_geometry(Ds_case_rec *c, int s) {
  if (c->geometry_step == s) return;
  auto at = c->step_parts.find(s);
  std::vector<Ds_part_rec> incoming = std::move(at->second);
  c->step_parts.erase(at);
  for (size_t i = 0; i < incoming.size(); i++) {
    Ds_part_rec &p = incoming[i];
    Ds_part_rec *was = i < c->parts.size() ? &c->parts[i] : nullptr;
    p.generation = was ? was->generation : 0;
    if (was && same_geometry(*was, p)) {
      p.reps = std::move(was->reps);
      p.reps_generation = was->reps_generation;
    } else {
      ds_part_changed(&p);
    }
  }
  c->step_parts[c->geometry_step] = std::move(c->parts);
  c->parts = std::move(incoming);
  c->geometry_step = s;
  c->name_index = Ds_case_rec::Name_index();  // the names may differ
}

// Frees what step s holds of the files: its parts when the geometry
// changes, else the values of the variables read from the files (the
// values others made at the step cannot be read again and stay).
static void drop_step(Ds_case_rec *c, int s) {
  if (c->geometry_changes) {
    c->step_parts.erase(s);
    return;
  }
  for (Ds_part_rec &p : c->parts)
    for (size_t v = 0; v < p.values.size() && v < c->vars.size(); v++)
      if (c->vars[v].from_files && (int)p.values[v].size() > s) p.values[v][s] = Ds_field_rec();
}

// Values of one variable on a part at a step: per node or element times
// the kind's components.
static size_t values_wanted(const Ds_part_rec &p, const Ds_var_rec &v) {
  size_t items = v.where == DS_AT_NODES ? ds_node_count(p) : ds_elem_count(p);
  return items * ds_var_components(v.kind);
}

// Moves the one-step case read for step s into the case. Nothing changes
// when it does not fit (a variable of another kind, a part whose arrays
// are not the size of the first step's parts).
static int take_step(Ds_case_rec *c, Ds_case_rec &one, int s, std::string *err) {
  const std::string &file = one.files.empty() ? one.source : one.files[0];
  std::vector<int> ids(one.vars.size());
  for (size_t v = 0; v < one.vars.size(); v++) {
    int id = ds_find_var(*c, one.vars[v].name);
    if (id >= 0 && (c->vars[id].kind != one.vars[v].kind || c->vars[id].where != one.vars[v].where)) {
      *err = file + ": variable " + one.vars[v].name + " is a " + ds_var_kind_name(one.vars[v].kind) +
             " here, a " + ds_var_kind_name(c->vars[id].kind) + " in the first step";
      return -1;
    }
    ids[v] = id;  // -1: new in this step, added below
  }
  if (!c->geometry_changes) {
    if (one.parts.size() != c->parts.size()) {
      *err = file + ": it has " + std::to_string(one.parts.size()) + " parts; the first step has " +
             std::to_string(c->parts.size());
      return -1;
    }
    for (size_t i = 0; i < one.parts.size(); i++)
      for (size_t v = 0; v < one.vars.size() && v < one.parts[i].values.size(); v++) {
        if (one.parts[i].values[v].empty() || one.parts[i].values[v][0].data.empty()) continue;
        size_t have = one.parts[i].values[v][0].data.size(), want = values_wanted(c->parts[i], one.vars[v]);
        if (have != want) {
          *err = file + ": part " + std::to_string(i + 1) + " has " + std::to_string(have) + " values of " +
                 one.vars[v].name + "; its nodes or elements in the first step call for " +
                 std::to_string(want);
          return -1;
        }
      }
  }
  for (size_t v = 0; v < one.vars.size(); v++) {
    if (ids[v] < 0) {
      ids[v] = ds_add_var(c, one.vars[v].name, one.vars[v].kind, one.vars[v].where);
      c->vars[ids[v]].description = one.vars[v].description;
      c->vars[ids[v]].from_files = true;
    }
    Ds_var_rec &cv = c->vars[ids[v]];
    ds_var_defined_at(&cv, s);
    if (cv.kind == DS_CONSTANT) {
      if ((int)cv.constants.size() <= s) cv.constants.resize(c->times.size());
      cv.constants[s] = one.vars[v].constants.empty() ? 0 : one.vars[v].constants[0];
    }
  }
  // Variables read from the files that this step lacks are not defined at it.
  std::vector<bool> in_step(c->vars.size(), false);
  for (int id : ids) in_step[id] = true;
  for (size_t id = 0; id < c->vars.size(); id++) {
    Ds_var_rec &cv = c->vars[id];
    if (!in_step[id] && cv.from_files && cv.kind != DS_CONSTANT) {
      auto at = std::lower_bound(cv.steps.begin(), cv.steps.end(), s);
      if (at != cv.steps.end() && *at == s) cv.steps.erase(at);
    }
  }
  for (size_t i = 0; i < one.parts.size(); i++) {
    Ds_part_rec &from = one.parts[i];
    Ds_part_rec *to = c->geometry_changes ? &from : &c->parts[i];
    std::vector<std::vector<Ds_field_rec>> values = std::move(from.values);
    from.values.clear();
    for (size_t v = 0; v < values.size() && v < ids.size(); v++)
      if (!values[v].empty() && !values[v][0].data.empty())
        ds_field(to, ids[v], s)->data = std::move(values[v][0].data);
  }
  if (c->geometry_changes) {
    c->step_parts[s] = std::move(one.parts);
    swap_geometry(c, s);
  }
  return 0;
}

int ds_step_load(Ds_case_rec *c, int step, std::string *err) {
  if (step < 0 || (size_t)step >= c->times.size()) {
    *err = "step " + std::to_string(step) + " is no step of the case";
    return -1;
  }
  if (!c->read_step) return 0;
  auto held = std::find(c->held_steps.begin(), c->held_steps.end(), step);
  if (held != c->held_steps.end()) {
    c->held_steps.erase(held);
    c->held_steps.push_back(step);
    if (c->geometry_changes) swap_geometry(c, step);
    return 0;
  }
  Ds_case_rec one;
  try {
    if (c->read_step(step, &one, err) < 0) return -1;
    if (ds_check_coordinates(one, err) < 0) {
      if ((size_t)step < c->files.size()) *err = c->files[step] + ": " + *err;
      return -1;
    }
    if (take_step(c, one, step, err) < 0) return -1;
  } catch (const std::bad_alloc &) {
    *err = "step " + std::to_string(step) + ": not enough memory to hold its values";
    return -1;
  }
  c->held_steps.push_back(step);
  // The arrays of the steps dropped are kept for the next step read (they
  // are of its sizes when the steps are alike); what the last drop left
  // unused is freed first.
  ds_free_spares();
  struct Keep {
    Keep() { keep_freed() = true; }
    ~Keep() { keep_freed() = false; }
  } keep;
  while ((int)c->held_steps.size() > std::max(c->step_cache, 1)) {
    int oldest = c->held_steps.front();
    c->held_steps.erase(c->held_steps.begin());
    drop_step(c, oldest);
  }
  return 0;
}

int ds_step_geometry(Ds_case_rec *c, int step, std::string *err) {
  if (!c->geometry_changes) {
    if (step >= 0 && (size_t)step < c->times.size()) return 0;
    *err = "step " + std::to_string(step) + " is no step of the case";
    return -1;
  }
  return ds_step_load(c, step, err);
}

int ds_check_coordinates(const Ds_case_rec &c, std::string *err) {
  for (const Ds_part_rec &p : c.parts) {
    long long bad = 0;
    for (const Ds_coords *axis : {&p.x, &p.y, &p.z}) {
      if (const Ds_float_scan *s = axis->scan()) {
        bad += s->beyond;
        continue;
      }
      const float *v = axis->data();
      const size_t n = axis->size();
      for (size_t i = 0; i < n; i++) bad += !(std::fabs(v[i]) <= DS_COORD_LIMIT);
    }
    if (bad == 0) continue;
    char text[160];
    snprintf(text, sizeof text,
             " has %lld coordinates that are not finite or beyond +-%g, more than the views "
             "can scale: the case is refused",
             bad, (double)DS_COORD_LIMIT);
    *err = "part \"" + p.name + "\"" + text;
    return -1;
  }
  return 0;
}

void ds_part_changed(Ds_part_rec *p) {
  p->generation++;
  p->reps.clear();
  p->locator.reset();
}

static void appendf(std::string *out, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
static void appendf(std::string *out, const char *fmt, ...) {
  char line[512];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  *out += line;
}

// "0-4" style list of steps: runs of consecutive steps joined.
static std::string step_list(const std::vector<int> &steps) {
  std::string s;
  for (size_t i = 0; i < steps.size();) {
    size_t j = i;
    while (j + 1 < steps.size() && steps[j + 1] == steps[j] + 1) j++;
    if (!s.empty()) s += ",";
    s += std::to_string(steps[i]);
    if (j > i) s += "-" + std::to_string(steps[j]);
    i = j + 1;
  }
  return s.empty() ? "none" : s;
}

std::string ds_summary(const Ds_case_rec &c) {
  std::string out;
  appendf(&out, "case %s (%s): %zu parts, %zu variables, %zu steps\n", c.source.c_str(),
          c.format.c_str(), c.parts.size(), c.vars.size(), c.times.size());
  for (size_t s = 0; s < c.times.size(); s++) appendf(&out, "step %zu time %g\n", s, c.times[s]);
  for (const Ds_part_rec &p : c.parts) {
    if (p.structured) {
      int64_t blanked = std::count(p.iblank.begin(), p.iblank.end(), 0);
      appendf(&out, "part %d \"%s\": structured %dx%dx%d, %d nodes, %d cells", p.number,
              p.name.c_str(), p.ijk[0], p.ijk[1], p.ijk[2], ds_node_count(p), ds_elem_count(p));
      if (!p.iblank.empty()) appendf(&out, ", iblanked (%lld nodes blanked)", (long long)blanked);
      out += "\n";
    } else {
      appendf(&out, "part %d \"%s\": unstructured, %d nodes, %d elements\n", p.number,
              p.name.c_str(), ds_node_count(p), ds_elem_count(p));
    }
    int64_t counts[DS_ELEM_TYPES];
    ds_elem_counts(p, counts);
    for (int t = 0; t < DS_ELEM_TYPES; t++)
      if (counts[t]) appendf(&out, "  %-24s %lld\n", Ds_elem_types[t].name, (long long)counts[t]);
    float e[6];
    ds_extents(p, e);
    appendf(&out, "  extents x %g %g y %g %g z %g %g\n", e[0], e[1], e[2], e[3], e[4], e[5]);
  }
  static const char *where_names[] = {"per node", "per element", "per case"};
  for (size_t i = 0; i < c.vars.size(); i++) {
    const Ds_var_rec &v = c.vars[i];
    appendf(&out, "variable %zu \"%s\": %s %s, steps %s", i, v.name.c_str(),
            ds_var_kind_name(v.kind), where_names[v.where], step_list(v.steps).c_str());
    if (v.kind == DS_CONSTANT) {
      out += ", values";
      for (int s : v.steps) appendf(&out, " %g", v.constants[s]);
    }
    out += "\n";
  }
  return out;
}
