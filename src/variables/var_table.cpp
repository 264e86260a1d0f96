// The variables subsystem's side of the variable table (see var_table.h).
#include "variables/var_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/command_dlog.h"
#include "model/part_table.h"
#include "parts/read_bkup.h"

// Both calls are null until set from elsewhere. variable_minmax tests each one before use and
// leaves the caller's ranges alone while it is null.
Var_palette_calls_rec Var_palette_calls = {nullptr, nullptr};

// Stops the build when the two headers disagree on the size of the constants store, which
// what_are_constants uses as its bound.
static_assert(VAR_CONSTANTS == READ_BKUP_CONSTANTS, "one constants store");

// perror comes first because the later prints could change errno. The line number is the caller's,
// passed in as __LINE__.
static void report_alloc(int line, const char *routine, bool growth) {
  perror(growth ? "D1REALLOC:  Memory reallocation failed." : "D1CALLOC:  Memory allocation failed.");
  fprintf(stderr, "E> At Line %d in File %s\n", line, __FILE__);
  fprintf(stderr, "%s:  Memory(%s) allocation failed.\n", routine,
          growth ? "d1realloc" : "d1calloc");
}

// Returns the first row with that palette, or -1 with the outputs untouched. Either output may be
// null. Rows stripped by var_remove_palette hold 0, so a search for 0 finds such a row.
int var_eid_type_from_palette(int pal, int *id, int *type) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].palette_id == pal) {
      if (id) *id = Variables[r].id;
      if (type) *type = Variables[r].type;
      return r;
    }
  return -1;
}

// The name buffer needs 20 bytes; longer names are cut to 19 characters.
int var_name_from_palette(int pal, char *name) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].palette_id == pal) {
      if (name) snprintf(name, 20, "%.19s", Variables[r].name);
      return r;
    }
  return -1;
}

// Goes through the whole table without stopping, since several rows may share one palette.
void var_remove_palette(int pal) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].palette_id == pal) Variables[r].palette_id = 0;
}

// Returns 1 only when the id given already fits the type. Otherwise the result is 0 even if *id
// was replaced by the first variable of that type, and *id stays as it was when there is none.
int check_variable_exists_modify(int type, float *id) {
  if (!id) return 0;
  if (variable_exists(type, our_rint(*id))) return 1;
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].type == type) {
      *id = (float)Variables[r].id;
      break;
    }
  return 0;
}

// Read mode: the stored parts as they stand now.
static int computed_read(const Variable_rec &v, int *count, int **parts, char **expression) {
  if (parts) *parts = nullptr;
  if (expression) *expression = nullptr;
  // The raw stored count, which is all a caller without parts gets. With parts it is replaced
  // below by the length of the cleaned list.
  if (count) *count = v.computed_part_cnt;
  if (v.computed_part_cnt >= 1 && parts) {
    std::vector<int> out;
    for (int k = 0; k < v.computed_part_cnt && v.computed_parts; k++) {
      const int n = v.computed_parts[k];
      if (n == -1) {
        // The entry -1 stands for all parts, so it displaces whatever was gathered before it.
        out.assign(1, -1);
        continue;
      }
      // Numbers without a current part are dropped; the range test must come before Part_cross is
      // indexed.
      if (n < 0 || n >= MAX_PART_NUMBER || Part_cross[n] == -1) continue;
      const Part_rec *p = ::parts[Part_cross[n]];
      int keep = n;
      if (p && p->parent_group != -1) {
        // A group member is reported as its group, and only once: with 3 and 4 in group 7, the
        // stored list 3, 4, 9 reads as 7, 9.
        keep = p->parent_group;
        bool seen = false;
        for (int x : out) seen = seen || x == keep;
        if (seen) continue;
      }
      if ((int)out.size() < MAX_PARTS) out.push_back(keep);
    }
    // At least one entry is allocated, so null means failure and not an empty list. The caller has
    // to free the list.
    int *list = static_cast<int *>(malloc(sizeof(int) * (out.empty() ? 1 : out.size())));
    if (!list) {
      report_alloc(__LINE__, "varinfo_computed", false);
      if (count) *count = 0;
      return -1;
    }
    if (!out.empty()) memcpy(list, out.data(), sizeof(int) * out.size());
    *parts = list;
    if (count) *count = (int)out.size();
  }
  if (v.expression && expression) {
    *expression = strdup(v.expression);
    if (!*expression) {
      report_alloc(__LINE__, "varinfo_computed", false);
      // The list is released too, so a failed read hands the caller nothing to free.
      if (parts) {
        free(*parts);
        *parts = nullptr;
      }
      return -1;
    }
  }
  return 1;
}

// Set mode: the compressed part list expanded, and the expression copied.
static int computed_set(Variable_rec &v, int count, const int *parts, const char *expression) {
  // The old values are freed before the new ones are copied, so the arguments must not point into
  // this record.
  free(v.computed_parts);
  v.computed_parts = nullptr;
  v.computed_part_cnt = 0;
  free(v.expression);
  v.expression = nullptr;
  // The parts and the expression are stored independently: if one allocation fails the other is
  // still tried, and the result is -1.
  int ok = 1;
  if (count > 0 && parts) {
    std::vector<int> out(MAX_PARTS);
    int n = 0;
    uncompress_part_list(count, &n, parts, out.data());
    if (n > 0) {
      v.computed_parts = static_cast<int *>(malloc(sizeof(int) * (size_t)n));
      if (!v.computed_parts) {
        report_alloc(__LINE__, "varinfo_computed", false);
        ok = -1;
      } else {
        memcpy(v.computed_parts, out.data(), sizeof(int) * (size_t)n);
        // Set only once the array is in place, so a positive count implies a list.
        v.computed_part_cnt = n;
      }
    }
  }
  if (expression) {
    v.expression = strdup(expression);
    if (!v.expression) {
      report_alloc(__LINE__, "varinfo_computed", false);
      ok = -1;
    }
  }
  return ok;
}

// Mode 0 hands out fresh copies; any other mode overwrites the record. In that case null arguments
// count as empty, so passing nulls clears the stored parts and expression.
int varinfo_computed(int r, int *count, int **parts, char **expression, int mode) {
  if (!Variables || r < 0 || r >= Var_avail_cnt) return -1;
  if (mode == 0) return computed_read(Variables[r], count, parts, expression);
  return computed_set(Variables[r], count ? *count : 0, parts ? *parts : nullptr,
                      expression ? *expression : nullptr);
}

// A result of 1 does not prove that a range was filled: a bad row or an unset call also gives 1. A
// scalar fills only element 0.
int variable_minmax(int r, float min[4], float max[4]) {
  if (Num_p_loaded <= 0) return -1;
  if (!Variables || r < 0 || r >= Var_avail_cnt) return 1;
  const Variable_rec &v = Variables[r];
  if (v.type == 0 && Var_palette_calls.scalar_min_max)
    Var_palette_calls.scalar_min_max(v.id, &min[0], &max[0]);
  else if (v.type == 1 && Var_palette_calls.vector_min_max)
    Var_palette_calls.vector_min_max(v.id, min, max);
  return 1;
}

// name must hold 20 bytes. Mode 1 alters a clashing name until it is unique; other modes report
// the clash with -1 and leave the name as it is.
int check_gen_uniq_varname(char *name, const char *suggest, int mode) {
  if (!name) return -1;
  if (name[0] == '\0')
    snprintf(name, 20, "%.19s", suggest && suggest[0] ? suggest : "newvar");
  char base[20];
  // Each new try starts from this fixed base, so suffixes replace one another and do not pile up.
  snprintf(base, sizeof base, "%s", name);
  for (bool again = true; again;) {
    again = false;
    for (int r = 0; Variables && r < Var_avail_cnt; r++) {
      if (strcmp(Variables[r].name, name) != 0) continue;
      if (mode != 1) return -1;
      // The clashing row's position from 1, two wide; a longer position
      // shortens the base so that the name keeps to 19 characters.
      char pos[12];
      snprintf(pos, sizeof pos, "%2d", r + 1);
      const int room = 19 - (int)strlen(pos);
      // "Pressure" clashing with row 4 becomes "Pressure 5". A clash with row 120 gives "121" and
      // leaves the base 16 characters.
      snprintf(name, 20, "%.*s%s", room < 17 ? room : 17, base, pos);
      // The new name may match a row already passed, so the search restarts from the top.
      again = true;
      break;
    }
  }
  return 1;
}

int what_are_constants(int id, float *value, int mode) {
  if (mode != 0 && mode != 1) return 1;
  if (id < 0 || id >= VAR_CONSTANTS || !value) {
    fprintf(stderr, "E> Constant id %d outside the store of %d values.\n", id, VAR_CONSTANTS);
    return -1;
  }
  if (mode == 0)
    *value = Constant_values[id];
  else
    Constant_values[id] = *value;
  return 1;
}

// Finds the smallest id not in use, so gaps are filled again: ids 0, 1 and 3 give 2.
int var_free_id() {
  for (int id = 0;; id++) {
    bool held = false;
    for (int r = 0; Variables && r < Var_avail_cnt && !held; r++) held = Variables[r].id == id;
    if (!held) return id;
  }
}

// Grows one per-variable array of a part from old to size entries, the new
// ones set to fill; on failure the report names routine and the array is
// left null.
template <typename T>
static void grow(T *&array, int old, int size, T fill, const char *routine) {
  T *grown = static_cast<T *>(realloc(array, sizeof(T) * (size_t)size));
  if (!grown) {
    report_alloc(__LINE__, routine, true);
    // A failed realloc leaves the old block allocated, so it is freed here before the pointer is
    // cleared.
    free(array);
    array = nullptr;
    return;
  }
  for (int k = old; k < size; k++) grown[k] = fill;
  array = grown;
}

void realloc_part_variable_stuff() {
  // Read before Var_array_size changes, because it marks where the new entries start.
  const int old = Var_array_size;
  // Never smaller than before: ids, not rows, index the arrays.
  int ids = Var_avail_cnt;
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id >= ids) ids = Variables[r].id + 1;
  // With ids 0, 1 and 7 and a step of 10, three rows still need 8 entries, so 18 are wanted.
  const int wanted = ids + Var_array_step_size;
  const int size = wanted > old ? wanted : old;
  Var_array_size = size;
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    if (!p) continue;
    const int from = old;
    grow<Vec3f *>(p->vectors, from, size, nullptr, "realloc_parts_vector");
    grow<float *>(p->scalars, from, size, nullptr, "realloc_parts_scalar");
    grow<Vec3f *>(p->vectors_imag, from, size, nullptr, "realloc_parts_vector_imag");
    grow<float *>(p->scalars_imag, from, size, nullptr, "realloc_parts_scalar_imag");
    grow<int>(p->scalar_caps, from, size, 0, "realloc_parts_size_scalar");
    grow<int>(p->vector_caps, from, size, 0, "realloc_parts_size_vectors");
    // A new variable starts out as defined on the part, with the undefined flag at 0.
    grow<int>(p->var_defined, from, size, 1, "realloc_parts_var_some_defined");
    grow<int>(p->var_undefined, from, size, 0, "realloc_parts_var_some_undefined");
    for (float **range : {&p->sclmin, &p->sclmax, &p->vecxmax, &p->vecxmin, &p->vecymin,
                          &p->vecymax, &p->veczmin, &p->veczmax, &p->vecmag1, &p->vecmag2})
      grow<float>(*range, from, size, 0.0f, "realloc_parts_minmax");
  }
}

static int Var_selrec_last_key = -1;  // key of the last recorded selection

void var_rec_selvarnames(int count, const int *rows, int key) {
  // Key -1 records nothing and forgets the last key, so the next selection is recorded even if its
  // key is the same as before.
  if (key == -1) {
    Var_selrec_last_key = -1;
    return;
  }
  if (key == Var_selrec_last_key) return;
  Var_selrec_last_key = key;
  cmdrec("variables: select_varname_begin");
  // Rows outside the table are skipped, while the begin and end lines are still written as a pair.
  for (int k = 0; k < count && rows; k++)
    if (Variables && rows[k] >= 0 && rows[k] < Var_avail_cnt) cmdrec(Variables[rows[k]].name);
  cmdrec("variables: select_varname_end");
}
