// Values of variables into part records (see var_transfer.h).  Every value
// block is read with the room left for the announced count as its limit, so
// a server that sends more than it announced cannot write past an array: the
// block is drained by the channel layer and the transfer stops.
#include "variables/var_transfer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "client/conect.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/part_rebuild.h"
#include "variables/var_bkup.h"
#include "variables/variables.h"

int Newparts_first_index = 0;

namespace {

int slot(const Part_rec *p, int s) { return p->attributes ? our_rint(p->attributes[s]) : 0; }

bool eligible(const Part_rec *p) {
  return p && !p->group && p->copy_of == 0 && slot(p, SLOT_ELT_REP) != 4 &&
         slot(p, SLOT_ACTIVE) != 0;
}

bool has_tables(const Part_rec *p, int id) {
  return id >= 0 && id < Var_array_size && p->scalars && p->scalars_imag && p->vectors &&
         p->vectors_imag && p->scalar_caps && p->vector_caps && p->var_defined &&
         p->var_undefined && p->sclmin && p->sclmax && p->vecxmax && p->vecxmin && p->vecymin &&
         p->vecymax && p->veczmin && p->veczmax && p->vecmag1 && p->vecmag2;
}

void zero_ranges(Part_rec *p, int id, bool vectors) {
  if (!vectors) {
    p->sclmin[id] = p->sclmax[id] = 0.0f;
    return;
  }
  for (float *r : {p->vecxmax, p->vecxmin, p->vecymin, p->vecymax, p->veczmin, p->veczmax,
                   p->vecmag1, p->vecmag2})
    r[id] = 0.0f;
}

// Reads count values of variable id into part i from its entry first:
// blocks of scalars or of vectors, a complex variable's imaginary block
// after each real one.  A null part reads into a scratch array, so that the
// channel stays in step.  False when the channel failed or a block did not
// fit the count announced.
bool read_values(int ch, int i, int id, int first, int count, bool vectors, bool cplx) {
  Var_values_changes++;
  std::vector<float> scratch;
  float *re = nullptr, *im = nullptr;
  Part_rec *p = i >= 0 ? parts[i] : nullptr;
  const int width = vectors ? 3 : 1;
  if (p) {
    re = vectors ? (float *)p->vectors[id] : p->scalars[id];
    im = vectors ? (float *)p->vectors_imag[id] : p->scalars_imag[id];
    if (re) re += (size_t)first * width;
    if (im) im += (size_t)first * width;
  }
  if (!re || (cplx && !im)) {
    scratch.resize((size_t)count * width * 2 + 3);
    re = scratch.data();
    im = scratch.data() + (size_t)count * width;
  }
  int got = 0;
  while (got < count) {
    int n = 0;
    float *at = re + (size_t)got * width;
    int r = vectors ? ccrnvec(ch, 1, at, count - got, &n) : ccrnscl(ch, 1, at, count - got, &n);
    if (r != 0 || n <= 0 || n > count - got) return false;
    if (cplx) {
      int m = 0;
      float *iat = im + (size_t)got * width;
      r = vectors ? ccrnvec(ch, 1, iat, n, &m) : ccrnscl(ch, 1, iat, n, &m);
      if (r != 0 || m != n) return false;
    }
    got += n;
  }
  return true;
}

// The length of a part's array of a variable with that order flag.
int array_length(const Part_rec *p, int order) {
  if (order == 1) return p->element_count > 0 ? p->element_count : p->node_count;
  return p->node_count + 1;
}

// The entry the first received value goes to.  Values per node are indexed
// by node number, as the coordinates are (entry 0 unused): a server sends
// one value per node, node 1 first, so they start at entry 1; a reply that
// holds the unused entry too (node count + 1 values) starts at entry 0.
// Values per element are indexed from 0.
int first_entry(const Part_rec *p, int order, int count) {
  return order != 1 && count <= p->node_count ? 1 : 0;
}

void share_with_copies(int id, bool vectors) {
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    if (!p || p->copy_of == 0 || p->group || p->copy_of < 0 || p->copy_of >= MAX_PART_NUMBER)
      continue;
    const int s = Part_cross[p->copy_of];
    if (s < 0 || !parts[s] || !has_tables(p, id) || !has_tables(parts[s], id)) continue;
    const Part_rec *src = parts[s];
    if (!vectors) {
      p->scalars[id] = src->scalars[id];
      p->sclmin[id] = src->sclmin[id];
      p->sclmax[id] = src->sclmax[id];
      continue;
    }
    p->vectors[id] = src->vectors[id];
    float *const mine[8] = {p->vecxmax, p->vecxmin, p->vecymin, p->vecymax,
                            p->veczmin, p->veczmax, p->vecmag1, p->vecmag2};
    const float *const theirs[8] = {src->vecxmax, src->vecxmin, src->vecymin, src->vecymax,
                                    src->veczmin, src->veczmax, src->vecmag1, src->vecmag2};
    for (int k = 0; k < 8; k++) mine[k][id] = theirs[k][id];
  }
}

void load_parts(int id, int case_index, bool vectors) {
  Newparts_first_index = Num_p_loaded;
  if (Num_p_loaded <= 0) return;
  std::vector<int> numbers, reps;
  for (int i = 0; i < Num_p_loaded; i++)
    if (eligible(parts[i])) {
      numbers.push_back(parts[i]->number);
      reps.push_back(slot(parts[i], SLOT_ELT_REP));
    }
  if (numbers.empty()) return;
  const int row = variable_id_to_list(id);
  if (row < 0) return;
  const bool cplx = Variables[row].type == 5 || Variables[row].type == 6;
  const int order = Variables[row].order;
  const int n = (int)numbers.size();
  const char *keyword = vectors ? "load vector parts" : "load scalar parts";
  for (int c = case_index < 0 ? 0 : case_index; c < (case_index < 0 ? MAX_CASES : case_index + 1);
       c++) {
    if (c >= MAX_CASES || !Case_info[c].active || Variables[row].server_id[c] == -1) continue;
    const int ch = Isockt[c];
    if (ccsstr(ch, keyword, 17) != 0 || ccsint(ch, n) != 0 || ccsinn(ch, numbers.data(), n) != 0 ||
        ccsinn(ch, reps.data(), n) != 0 || ccsint(ch, Variables[row].server_id[c]) != 0)
      return;
    std::vector<int> status(n), count(n), undefined(n), defined(n);
    int got = 0, unused = 0;
    std::vector<int> *arrays[5] = {&status, &reps, &count, &undefined, &defined};
    for (auto *a : arrays)
      if (ccrinn(ch, 1, a->data(), n, &got) != 0 || got != n) return;
    if (ccrint(ch, 1, &unused) != 0) return;
    int k = 0;
    for (int i = 0; i < Num_p_loaded && k < n; i++) {
      Part_rec *p = parts[i];
      if (!eligible(p)) continue;
      const int at = k++;
      const bool tables = has_tables(p, id);
      if (tables) {
        p->var_defined[id] = defined[at];
        p->var_undefined[id] = undefined[at];
      }
      if (status[at] == -1 || count[at] <= 0) {
        if (tables) zero_ranges(p, id, vectors);
        continue;
      }
      int target = -1;
      const int first = first_entry(p, order, count[at]);
      if (tables) {
        const int length = array_length(p, order);
        const int want = count[at] + first > length ? count[at] + first : length;
        resize_part_array(i, vectors ? (cplx ? PA_VECTORS_CPLX : PA_VECTORS)
                                     : (cplx ? PA_SCALARS_CPLX : PA_SCALARS),
                          want, id);
        if (part_array_capacity(i, vectors ? PA_VECTORS : PA_SCALARS, id) >= count[at] + first)
          target = i;
      }
      if (!read_values(ch, target, id, first, count[at], vectors, cplx)) return;
    }
  }
  share_with_copies(id, vectors);
}

// Reads the variables of one kind of a "load results" reply into part i.
bool load_results_block(int ch, int i, int c, bool vectors) {
  int count_vars = 0;
  if (ccrint(ch, 1, &count_vars) != 0 || count_vars < 0) return false;
  for (int v = 0; v < count_vars; v++) {
    int sid = 0, count = 0, unused = 0;
    if (ccrint(ch, 1, &sid) != 0 || ccrint(ch, 1, &count) != 0 || ccrint(ch, 1, &unused) != 0 ||
        count < 0)
      return false;
    int row = -1;
    for (int r = 0; Variables && r < Var_avail_cnt && row < 0; r++) {
      const int t = Variables[r].type;
      const bool kind = vectors ? (t == 1 || t == 6) : (t == 0 || t == 5);
      if (kind && Variables[r].server_id[c] == sid) row = r;
    }
    const bool cplx = row >= 0 && (Variables[row].type == 5 || Variables[row].type == 6);
    const int id = row >= 0 ? Variables[row].id : -1;
    int target = -1;
    const int first = row >= 0 ? first_entry(parts[i], Variables[row].order, count) : 0;
    if (row >= 0 && has_tables(parts[i], id)) {
      resize_part_array(i, vectors ? (cplx ? PA_VECTORS_CPLX : PA_VECTORS)
                                   : (cplx ? PA_SCALARS_CPLX : PA_SCALARS),
                        count + first, id);
      if (part_array_capacity(i, vectors ? PA_VECTORS : PA_SCALARS, id) >= count + first)
        target = i;
    }
    if (count > 0 && !read_values(ch, target, id, first, count, vectors, cplx)) return false;
  }
  return true;
}

}  // namespace

void load_scalar_parts(int id, int case_index) { load_parts(id, case_index, false); }
void load_vector_parts(int id, int case_index) { load_parts(id, case_index, true); }

void get_results(int n) {
  Newparts_first_index = Num_p_loaded;
  const int i = n >= 0 && n < MAX_PART_NUMBER ? Part_cross[n] : -1;
  if (i < 0 || !parts[i]) {
    fprintf(stderr, "part does not exist on local process... aborting result load\n");
    return;
  }
  Part_rec *p = parts[i];
  const int c = p->case_index;
  if (c < 0 || c >= MAX_CASES) return;
  const int ch = Isockt[c];
  int flag = 0;
  if (ccsstr(ch, "load results", 12) != 0 || ccsint(ch, n) != 0 || ccrint(ch, 1, &flag) != 0)
    return;
  if (flag == 0) {
    for (int r = 0; Variables && r < Var_avail_cnt; r++) {
      const Variable_rec &v = Variables[r];
      if (!v.active || !has_tables(p, v.id)) continue;
      if (v.type == 0 && !p->scalars[v.id]) zero_ranges(p, v.id, false);
      if (v.type == 1 && !p->vectors[v.id]) zero_ranges(p, v.id, true);
    }
    return;
  }
  const int rep = slot(p, SLOT_ELT_REP);
  if (ccsint(ch, rep) != 0 || rep == 4) return;
  if (load_results_block(ch, i, c, false)) load_results_block(ch, i, c, true);
}

void newpart_results() {
  if (Case_num >= 0 && Case_num < MAX_CASES) ccsstr(Isockt[Case_num], "update_result_no_recompute", 26);
  // Computed variables defined on all parts are recomputed by the
  // calculator, which offers nothing to compute yet.
  for (int i = Newparts_first_index; i < Num_p_loaded; i++) {
    if (!parts[i]) continue;
    const int number = parts[i]->number;
    get_results(number);
    make_part(number);
    make_solid_part_if_needed(number);
  }
}

void reload_active_variables() {
  for (int r = 0; Variables && r < Var_avail_cnt; r++) {
    const Variable_rec &v = Variables[r];
    if (!v.active) continue;
    if (v.type == 0 || v.type == 5)
      load_scalar_parts(v.id, -1);
    else if (v.type == 1 || v.type == 6)
      load_vector_parts(v.id, -1);
    else if (v.type == -1)
      get_1_constant(v.id);
  }
}
