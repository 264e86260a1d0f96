// The part table (see part_table.h): the records' globals, their arrays,
// unique names and the queries.  Where the plain rule would fail, this
// module does the sound thing:
// - a failed growth of an array keeps the old array and its capacity (a
//   failed first allocation leaves it absent with capacity 0);
// - a unique-name suffix longer than four digits shortens the cut so that
//   the name still fits in 49 characters.
#include "model/part_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/defaults.h"
#include "base/huge_pages.h"
#include "base/screen.h"
#include "model/part_attr.h"
#include "model/variables.h"

// Keeps the part records, the cross table from part number to record index, and the state that
// must stay in step with them. Arrays of a part grow through one switch that pairs each pointer
// with its capacity, and both change only once the new memory is there. A number leads through
// Part_cross to a record, and the queries build on that step. Names have to be written through
// part_name_store, because the uniqueness check looks only in the index it fills. The part lists
// show top-level records alone, so members of a group are reached through their group.
Part_rec *parts[MAX_PARTS + 1];
int Part_cross[MAX_PART_NUMBER];
int Num_p_loaded = 0;
int Num_p_partlist = 0;
int Num_parts_cases[MAX_CASES];
int Part_max_ijk[3][MAX_CASES];
static const Global_defaults Start_values(DEFAULTS_AT_START, Num_parts_cases);
static const Global_defaults Reset_values(DEFAULTS_AT_RESET, Num_p_loaded, Num_p_partlist);

const Part_dialog_rec Part_dialogs[PART_TYPES] = {
    {"Model Parts", 'M'},      {"Clips", '2'},           {"Contours", 'C'},
    {"Discrete Particles", 'X'}, {"Frames", 'F'},        {"Isosurfaces", 'I'},
    {"Particle Traces", 'T'},  {"Profiles", 'P'},        {"Vector Arrows", 'V'},
    {"Elevated Surfaces", 'E'}, {"Developed Surfaces", 'D'}, {"Model Extract", 'M'},
    {"Model Cut", 'M'},        {"Model Boundary", 'M'},  {"Isovolume", 'I'},
    {"Subset Parts", 'S'},     {"Tensor Glyphs", 'G'},   {"Multiple Parts", ' '},
};

static int Unique_counter = 1;         // next suffix of a unique name; never reset
// Part numbers by the name part_name_store gave them, across cases.  An
// entry may be stale (the part renamed, deleted or its number reused): a
// lookup checks each against the table and drops those that no longer hold.
static std::unordered_map<std::string, std::vector<int>> Names_in_use;
static int *Newest = nullptr;          // part numbers made by the last creation
static int Newest_cnt = 0;
static int *Temp_ints = nullptr;       // the shared scratch array
static int Temp_cap = 0;

// No part number is in use before the first part is made.
static int cross_reset() {
  for (int &i : Part_cross) i = -1;
  return 1;
}
// Running the reset as an initialiser fills the table before main starts. Left at zero, every
// number would look taken by the record at index 0 and make_part_number would find none free.
static int Cross_ready = cross_reset();

// ---- allocation reports -------------------------------------------------------------

static void report_realloc_failure(int line, const char *label) {
  perror("D1REALLOC:  Memory reallocation failed.");
  fprintf(stderr, "E> At Line %d in File %s\n", line, "read");
  fprintf(stderr, "%s: Memory(d1realloc) allocation failed.\n", label);
}

static void report_rows_failure(int line, const char *label, bool growth, int rows) {
  perror(growth ? "D2FASTREALLOC:  Allocation error:" : "D2FASTCALLOC:  Allocation error:");
  fprintf(stderr, "E> At Line %d in File %s\n", line, "read");
  fprintf(stderr, "%s:  Memory(%s) allocation failed.\n", label,
          growth ? "d2fastrealloc" : "d2fastcalloc");
  if (growth) fprintf(stderr, "row = %d col = %d\n", rows, 3);
}

// ---- growing arrays -----------------------------------------------------------------

// Grows one block of elsize-byte elements from *cap to n elements; the added
// elements are zeroed.  A failure keeps the old block and capacity.
static void grow_block(void **ptr, int *cap, int n, size_t elsize, const char *label) {
  // Arrays never shrink: with a capacity of 100, a request for 40 returns at once and leaves
  // contents and capacity alone.
  if (n <= *cap || n <= 0) return;
  if (*cap <= 0 || !*ptr) {
    // The block is later handed to realloc and free, so huge_page_block has to return memory those
    // two accept.
    void *mem = huge_page_block((size_t)n * elsize, true);
    if (!mem) {
      report_alloc_failure(__LINE__, "read", label);
      *ptr = nullptr;
      *cap = 0;
      return;
    }
    free(*ptr);
    *ptr = mem;
    *cap = n;
    return;
  }
  // The result goes to a local first, because realloc returns null on failure while the old block
  // stays valid and must not be lost.
  void *mem = realloc(*ptr, (size_t)n * elsize);
  if (!mem) {
    report_realloc_failure(__LINE__, label);
    return;
  }
  // Only the added tail is cleared. Growing 4-byte elements from 100 to 150 zeroes bytes 400 to
  // 599.
  memset(static_cast<char *>(mem) + (size_t)*cap * elsize, 0, (size_t)(n - *cap) * elsize);
  *ptr = mem;
  *cap = n;
}

// The real and imaginary arrays of one variable under one capacity: both
// grow or neither does.
static void grow_pair(void **re, void **im, int *cap, int n, size_t elsize, const char *label) {
  if (n <= *cap || n <= 0) return;
  // Each array grows against its own copy of the capacity, so a half-finished growth never shows
  // in *cap. If only the real array grew, its block is longer than *cap says and the next call
  // starts from *cap again.
  int c_re = *cap, c_im = *cap;
  grow_block(re, &c_re, n, elsize, label);
  if (c_re < n) return;
  grow_block(im, &c_im, n, elsize, label);
  if (c_im < n) {
    // The imaginary array could not follow: the capacity stays what both
    // hold (a first real array made alone is dropped again).
    if (*cap == 0) {
      free(*re);
      *re = nullptr;
    }
    return;
  }
  *cap = n;
}

// The first row pointer must still be the start of the data block, since freeing it releases the
// values of all rows at once. Reordering the row pointers would break this.
void part_rows_free(float **rows) {
  if (!rows) return;
  free(rows[0]);
  free(rows);
}

// Rows of 3 floats: one zeroed block and an array of row pointers into it.
static void grow_rows(float ***rows, int *cap, int n, const char *label) {
  if (n <= *cap || n <= 0) return;
  bool growth = *cap > 0 && *rows;
  // Both the data block and the pointer array are obtained before the old rows are touched, so
  // either failure leaves the old rows usable. After a success the old row pointers are dead and
  // have to be fetched again.
  float *block = static_cast<float *>(huge_page_block((size_t)n * 3 * sizeof(float), true));
  if (!block) {
    report_rows_failure(__LINE__, label, growth, n);
    if (!growth) *cap = 0;
    return;
  }
  // Every row pointer is set below: no zeroing.
  float **ptrs = static_cast<float **>(huge_page_block((size_t)n * sizeof(float *), false));
  if (!ptrs) {
    if (growth) {
      perror("D2FASTREALLOC(ptemp):  Allocation error:");
      fprintf(stderr, "E> At Line %d in File %s\n", __LINE__, "read");
      fprintf(stderr, "%s:  Memory(d2fastrealloc) allocation failed.\n", label);
    } else {
      perror("D2FASTCALLOC:  Allocation error:");
      fprintf(stderr, "E> At Line %d in File %s\n", __LINE__, "read");
      fprintf(stderr, "%s: Memory(d2fastcalloc) allocation failed.\n", label);
      *cap = 0;
    }
    free(block);
    return;
  }
  // Row r starts 3r floats into the block, so row 2 begins at float 6.
  for (int r = 0; r < n; r++) ptrs[r] = block + 3 * (size_t)r;
  // The copy has to come before the old rows are freed. A capacity of 10 copies 30 floats, and the
  // rows after them are already zero from the allocation.
  if (growth) memcpy(block, (*rows)[0], (size_t)*cap * 3 * sizeof(float));
  part_rows_free(*rows);
  *rows = ptrs;
  *cap = n;
}

// The limit is the table size, not Num_p_loaded, so a record already placed beyond the loaded
// count can be given arrays while part_by_number still refuses it.
static bool valid_index(int i) { return i >= 0 && i < MAX_PARTS && parts[i]; }

// Tables are checked together, so when part_alloc_variable_tables failed on one of these, requests
// for values are ignored instead of writing through a null table.
static bool valid_variable(const Part_rec *p, int v) {
  return v >= 0 && v < Var_array_size && p->scalar_caps && p->vector_caps && p->scalars &&
         p->scalars_imag && p->vectors && p->vectors_imag;
}

// The variable v matters only for the scalar and vector kinds. Nothing is returned, so a caller
// learns that a growth failed by comparing part_array_capacity with the n it asked for.
void resize_part_array(int i, int k, int n, int v) {
  if (!valid_index(i)) return;
  Part_rec *p = parts[i];
  const char *label = "resize_part_array";
  switch (k) {
    case PA_OFFSETS:
      grow_block((void **)&p->elem_offsets, &p->cap[k], n, sizeof(int), label);
      break;
    case PA_CONNECT:
      grow_block((void **)&p->connectivity, &p->cap[k], n, sizeof(int), label);
      break;
    case PA_CHILDREN:
      grow_block((void **)&p->children, &p->cap[k], n, sizeof(int), label);
      break;
    case PA_EMITTERS:
      grow_block((void **)&p->emitter_group_ids, &p->cap[k], n, sizeof(int), label);
      break;
    case PA_POINT_TIMES:
      grow_block((void **)&p->point_times, &p->cap[k], n, sizeof(float), label);
      break;
    case PA_POINT_VECTORS:
      grow_rows(&p->point_vectors, &p->cap[k], n, label);
      break;
    case PA_TRACE_A:
      grow_block((void **)&p->trace_a, &p->cap[k], n, sizeof(short), label);
      break;
    case PA_TRACE_B:
      grow_block((void **)&p->trace_b, &p->cap[k], n, sizeof(short), label);
      break;
    case PA_TRACE_C:
      grow_block((void **)&p->trace_c, &p->cap[k], n, sizeof(int), label);
      break;
    case PA_TRACE_D:
      grow_block((void **)&p->trace_d, &p->cap[k], n, sizeof(int), label);
      break;
    case PA_CONTOUR_FLAGS:
      grow_block((void **)&p->contour_seg_flags, &p->cap[k], n, sizeof(short), label);
      break;
    case PA_COORDS:
      grow_rows(&p->coords, &p->cap[k], n, label);
      break;
    case PA_SCALARS:
      if (valid_variable(p, v))
        grow_block((void **)&p->scalars[v], &p->scalar_caps[v], n, sizeof(float), label);
      break;
    case PA_VECTORS:
      // Here n counts whole vectors, not floats.
      if (valid_variable(p, v))
        grow_block((void **)&p->vectors[v], &p->vector_caps[v], n, sizeof(Vec3f), label);
      break;
    case PA_SHRINK:
      grow_rows(&p->shrink_points, &p->cap14, n, label);
      break;
    case PA_CREATION:
      grow_block((void **)&p->creation_desc, &p->cap15, n, 1, "built_up_desc");
      break;
    case PA_ELEM_COLORS:
      grow_block((void **)&p->elem_colors, &p->cap16, n, 1, "element_color_fast");
      break;
    case PA_ELEM_NORMALS:
      grow_block((void **)&p->elem_normals, &p->cap17, n, 1, "element_normal_fast");
      break;
    case PA_SCALARS_CPLX:
      if (valid_variable(p, v))
        grow_pair((void **)&p->scalars[v], (void **)&p->scalars_imag[v], &p->scalar_caps[v], n,
                  sizeof(float), label);
      break;
    case PA_VECTORS_CPLX:
      if (valid_variable(p, v))
        grow_pair((void **)&p->vectors[v], (void **)&p->vectors_imag[v], &p->vector_caps[v], n,
                  sizeof(Vec3f), label);
      break;
    case PA_TENSORS:
      // One element is a full tensor of nine floats, so n is the number of tensors.
      grow_block((void **)&p->tensors, &p->cap20, n, 9 * sizeof(float), label);
      break;
    case PA_BUILD_TEXT:
      grow_block((void **)&p->build_text, &p->build_text_cap, n, 1, "part_build_line");
      break;
    default:
      break;
  }
}

int part_array_capacity(int i, int k, int v) {
  if (!valid_index(i)) return 0;
  const Part_rec *p = parts[i];
  // Kinds 0 to 11 index cap directly; the remaining kinds keep their capacity in fields of their
  // own or, for values, in a table per variable.
  if (k >= 0 && k <= 11) return p->cap[k];
  switch (k) {
    case PA_SCALARS:
    case PA_SCALARS_CPLX:
      return valid_variable(p, v) ? p->scalar_caps[v] : 0;
    case PA_VECTORS:
    case PA_VECTORS_CPLX:
      return valid_variable(p, v) ? p->vector_caps[v] : 0;
    case PA_SHRINK:
      return p->cap14;
    case PA_CREATION:
      return p->cap15;
    case PA_ELEM_COLORS:
      return p->cap16;
    case PA_ELEM_NORMALS:
      return p->cap17;
    case PA_TENSORS:
      return p->cap20;
    case PA_BUILD_TEXT:
      return p->build_text_cap;
    default:
      return 0;
  }
}

// ---- records --------------------------------------------------------------------------

template <typename T>
static int alloc_table(T **table, const char *label) {
  *table = static_cast<T *>(calloc((size_t)(Var_array_size > 0 ? Var_array_size : 1), sizeof(T)));
  // The count above is raised to 1 when there are no variables, because calloc of zero elements
  // may return null and would be taken for a failure here.
  if (!*table) {
    report_alloc_failure(__LINE__, "read", label);
    return -1;
  }
  return 0;
}

// Allocation goes on after a failure, so one -1 can stand for several null tables. The old
// pointers are overwritten without being freed, so p must not own tables yet. Their length is
// Var_array_size at this moment, while later checks use its current value; the two must agree.
int part_alloc_variable_tables(Part_rec *p, int defined) {
  int bad = 0;
  bad |= alloc_table(&p->vectors, "parts_vectors");
  bad |= alloc_table(&p->scalars, "parts_scalars");
  bad |= alloc_table(&p->vectors_imag, "parts_vectors");
  bad |= alloc_table(&p->scalars_imag, "parts_scalars");
  bad |= alloc_table(&p->sclmin, "parts_sclmin");
  bad |= alloc_table(&p->sclmax, "parts_sclmax");
  bad |= alloc_table(&p->vecxmax, "parts_vecxmax");
  bad |= alloc_table(&p->vecxmin, "parts_vecxmin");
  bad |= alloc_table(&p->vecymax, "parts_vecymax");
  bad |= alloc_table(&p->vecymin, "parts_vecymin");
  bad |= alloc_table(&p->veczmin, "parts_veczmin");
  bad |= alloc_table(&p->veczmax, "parts_veczmax");
  bad |= alloc_table(&p->vecmag1, "parts_vecmag1");
  bad |= alloc_table(&p->vecmag2, "parts_vecmag2");
  bad |= alloc_table(&p->scalar_caps, "parts_vectors");
  bad |= alloc_table(&p->vector_caps, "parts_vectors");
  bad |= alloc_table(&p->var_undefined, "parts_var_undefined");
  bad |= alloc_table(&p->var_defined, "parts_var_defined");
  if (p->var_defined)
    for (int v = 0; v < Var_array_size; v++) p->var_defined[v] = defined;
  p->cap20 = 0;
  return bad ? -1 : 0;
}

// Only the ids are dropped and no GL call is made, so lists still alive in a context have to be
// deleted beforehand.
void part_forget_gl_lists(Part_rec *p) {
  if (!p) return;
  p->line_list = p->solid_list = 0;
  p->bbox_list = 0;
  p->sphere_line_list = p->sphere_solid_list = 0;
  p->node_label_list = p->elem_label_list = p->part_label_list = 0;
}

void part_free_shared_arrays(Part_rec *p) {
  if (!p) return;
  // Copies: the geometry and values belong to the source part.
  if (p->copy_of > 0) {
    // Clearing the borrowed pointers turns the frees below into no-ops, so one sequence serves
    // owners and copies. The emitter ids, element colours and element normals are not cleared,
    // because a copy has its own and they must be released.
    p->elem_offsets = p->connectivity = nullptr;
    p->coords = nullptr;
    p->point_times = nullptr;
    p->point_vectors = nullptr;
    p->trace_a = p->trace_b = nullptr;
    p->trace_c = p->trace_d = nullptr;
    p->contour_seg_flags = nullptr;
    p->tensors = nullptr;
    for (int v = 0; v < Var_array_size; v++) {
      if (p->scalars) p->scalars[v] = nullptr;
      if (p->scalars_imag) p->scalars_imag[v] = nullptr;
      if (p->vectors) p->vectors[v] = nullptr;
      if (p->vectors_imag) p->vectors_imag[v] = nullptr;
    }
  }
  // The pointers of an owning part are not reset after being freed, so the record has to be
  // discarded or refilled; a second call would free the same blocks again.
  free(p->elem_offsets);
  free(p->connectivity);
  free(p->emitter_group_ids);
  free(p->point_times);
  part_rows_free(p->point_vectors);
  free(p->trace_a);
  free(p->trace_b);
  free(p->trace_c);
  free(p->trace_d);
  free(p->contour_seg_flags);
  part_rows_free(p->coords);
  // Only the value arrays go here. The per-variable tables that hold their pointers stay
  // allocated.
  for (int v = 0; v < Var_array_size; v++) {
    if (p->scalars) free(p->scalars[v]);
    if (p->scalars_imag) free(p->scalars_imag[v]);
    if (p->vectors) free(p->vectors[v]);
    if (p->vectors_imag) free(p->vectors_imag[v]);
  }
  free(p->tensors);
  free(p->elem_colors);
  free(p->elem_normals);
}

// Hands out the lowest free numbers, starting at 1: with 1, 2 and 4 in use, a request for two
// gives 3 and 5. Nothing is reserved, so a second call returns the same numbers until Part_cross
// is filled. When numbers run out, *found is less than wanted.
void make_part_number(int wanted, int *out, int *found) {
  int k = 0;
  for (int c = 1; c < MAX_PART_NUMBER && k < wanted; c++)
    if (Part_cross[c] == -1) out[k++] = c;
  if (found) *found = k;
}

// Whether a record of case c other than the one at index i is named d.
static bool name_taken(const char *d, int c, int i) {
  // The match is exact, so names that differ only in case count as different here, unlike in the
  // lookups by description.
  auto at = Names_in_use.find(d);
  if (at == Names_in_use.end()) return false;
  std::vector<int> &numbers = at->second;
  bool taken = false;
  for (size_t k = 0; k < numbers.size();) {
    const Part_rec *p = part_by_number(numbers[k]);
    if (!p || strcmp(p->name, d) != 0) {  // stale
      // The last entry takes the place of the stale one, so k stays put to examine it next. The
      // order of the numbers carries no meaning.
      numbers[k] = numbers.back();
      numbers.pop_back();
      continue;
    }
    // The scan goes on after a hit so that the stale entries behind it are dropped too. Leaving
    // out index i lets a part keep the name it already has.
    taken = taken || (Part_cross[numbers[k]] != i && p->case_index == c);
    k++;
  }
  if (numbers.empty()) Names_in_use.erase(at);
  return taken;
}

void modify_partname_to_be_unique(char *d, int i) {
  if (!d || !valid_index(i)) return;
  int c = parts[i]->case_index;
  // A generated name may itself be taken, so it is checked again; the counter moves on each time,
  // which gives a new suffix every round.
  while (name_taken(d, c, i)) {
    size_t len = strlen(d);
    // An earlier suffix is removed first so that suffixes do not pile up: "Wing ->> 0007" turns
    // into "Wing ->> 0012", not into a name with two marks. The length test keeps at least one
    // character.
    if (len > 9 && strncmp(d + len - 9, " ->>", 4) == 0) d[len - 9] = '\0';
    char suffix[24];
    snprintf(suffix, sizeof suffix, " ->> %.4d", Unique_counter++);
    size_t cut = PART_UNIQUE_CUT;
    // From 10000 on the suffix takes 10 characters, which leaves at most 39 of the 49 for the
    // name.
    if (cut + strlen(suffix) > PART_NAME_USED - 1) cut = PART_NAME_USED - 1 - strlen(suffix);
    if (strlen(d) > cut) d[cut] = '\0';
    strcat(d, suffix);
  }
}

void part_name_store(Part_rec *p, const char *desc) {
  // desc must not point into p->name, since snprintf may not read and write overlapping memory.
  if (!p || !desc) return;
  snprintf(p->name, PART_NAME_USED, "%s", desc);
  // The key is the name after cutting, the form name_taken compares with. The entry under the
  // previous name is left behind and is dropped when that name is next looked up.
  std::vector<int> &numbers = Names_in_use[p->name];
  for (int n : numbers)
    if (n == p->number) return;
  numbers.push_back(p->number);
}

// Compares whether the name carries the mark with whether the part has neither nodes nor elements,
// and acts only when they differ, so repeated calls neither stack marks nor use up suffixes. "Clip
// 1" becomes "Clip 1 - empty" when its geometry vanishes and "Clip 1" again when it returns.
void part_name_follow_geometry(int number) {
  if (number <= 0 || number >= MAX_PART_NUMBER || !valid_index(Part_cross[number])) return;
  const int i = Part_cross[number];
  Part_rec *p = parts[i];
  switch (p->type) {
    case PART_CLIP: case PART_CONTOUR: case PART_ISOSURFACE: case PART_ISOVOLUME:
    case PART_ELEVATED: case PART_DEVELOPED: case PART_SUBSET: case PART_TENSOR:
      break;
    default:
      return;
  }
  static const char mark[] = " - empty";
  // The mark is 8 characters long, so an empty part keeps at most 41 characters of its own name.
  const size_t mark_len = sizeof mark - 1;
  std::string name = p->name;
  // A suffix that made the name unique (" ->> 0007") stands after the mark.
  if (name.size() > 9 && name.compare(name.size() - 9, 4, " ->>") == 0) name.resize(name.size() - 9);
  const bool marked = name.size() > mark_len &&
                      name.compare(name.size() - mark_len, mark_len, mark) == 0;
  const bool empty = p->node_count == 0 && p->element_count == 0;
  if (marked == empty) return;
  if (marked)
    name.resize(name.size() - mark_len);
  else
    name.resize(std::min(name.size(), (size_t)PART_NAME_USED - 1 - mark_len)), name += mark;
  char desc[PART_NAME_TEXT];
  snprintf(desc, sizeof desc, "%s", name.c_str());
  // Needed in both directions: the old unique suffix was removed above, and adding or dropping the
  // mark can produce a name another part of the case already has.
  modify_partname_to_be_unique(desc, i);
  part_name_store(p, desc);
  Rebuild_part_list = 1;  // the part lists show the new name
}

int part_unique_suffix_counter() { return Unique_counter; }

bool part_coord_drawable(float v) { return std::fabs(v) <= PART_COORD_LIMIT; }  // false for NaN

bool part_box_drawable(const Part_rec *p) {
  // A box with -99 in both xmin and ymin is taken as not set, whatever its other sides hold.
  if (!p || (p->xmin == -99.0f && p->ymin == -99.0f)) return false;
  const float b[6] = {p->xmin, p->xmax, p->ymin, p->ymax, p->zmin, p->zmax};
  for (float v : b)
    if (!part_coord_drawable(v)) return false;
  return true;
}

// ---- queries by number ------------------------------------------------------------------

Part_rec *part_by_number(int number) {
  if (number < 1 || number >= MAX_PART_NUMBER) return nullptr;
  int i = Part_cross[number];
  // Rejects numbers not in use as well as indices past the loaded count. The record itself may
  // still be null, so callers test the result.
  if (i < 0 || i >= Num_p_loaded) return nullptr;
  return parts[i];
}

int get_part_type(int number) {
  const Part_rec *p = part_by_number(number);
  return p ? p->type : -1;
}

int partxid_check(int number) {
  // The value -1 passes with 1 and no lookup. For other numbers the result is a table index, so 0
  // is a valid hit and only a negative result means unknown.
  if (number == -1) return 1;
  if (number < 0 || number >= MAX_PART_NUMBER) return -1;
  return Part_cross[number];
}

int is_part_a_copy(int number) {
  const Part_rec *p = part_by_number(number);
  return p ? p->copy_of : -1;
}

bool part_is_a_copy(int number) { return is_part_a_copy(number) > 0; }

// The answer is 1 or -1, never 0, so it has to be compared with 1; used as a plain condition it
// would always hold.
int is_part_a_group(int number) {
  const Part_rec *p = part_by_number(number);
  return p && p->group ? 1 : -1;
}

void part_list_in_a_group(int number, int *count, int *out) {
  const Part_rec *p = part_by_number(number);
  *count = 0;
  if (!p || !p->group) return;
  // out needs room for children_count numbers, as no limit is passed.
  for (int k = 0; k < p->children_count && p->children; k++) out[(*count)++] = p->children[k];
}

int are_parts_same_case(int n, const int *numbers) {
  int c = -1;
  // The first number with a record sets the case and the others are compared with it. Numbers
  // without a record are skipped, so an empty list or one of unknown numbers gives 1.
  for (int k = 0; k < n; k++) {
    const Part_rec *p = part_by_number(numbers[k]);
    if (!p) continue;
    if (c == -1) c = p->case_index;
    if (p->case_index != c) return 0;
  }
  return 1;
}

// ---- queries over the table ---------------------------------------------------------------

static bool top_level(const Part_rec *p) { return p && p->parent_group == -1; }

// Replaces each group by its members, passes -1 and -2 through and drops unknown numbers. With 7 a
// group of 10 and 11, the list 5, 7 becomes 5, 10, 11. Since out can grow longer than in, it needs
// its own, larger array. Members are not expanded further.
void uncompress_part_list(int n, int *count, const int *in, int *out) {
  int k = 0;
  for (int j = 0; j < n; j++) {
    int num = in[j];
    if (num == -1 || num == -2) {
      out[k++] = num;
      continue;
    }
    const Part_rec *p = part_by_number(num);
    if (!p) continue;
    if (p->group) {
      for (int m = 0; m < p->children_count && p->children; m++) out[k++] = p->children[m];
    } else {
      out[k++] = num;
    }
  }
  *count = k;
}

int parts_in_list_for_current_case() {
  int n = 0;
  for (int i = 0; i < Num_p_loaded; i++)
    if (top_level(parts[i]) && parts[i]->case_index == Case_num) n++;
  return n;
}

int part_can_have_zero_order(int index) {
  // Takes an index, not a part number; an invalid index gives 1, like the parts that are not
  // traces.
  return valid_index(index) && parts[index]->type == PART_TRACE ? 0 : 1;
}

int how_many_model_parts(int case_index, int *discrete) {
  int n = 0, d = 0;
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (!p || (case_index != -1 && p->case_index != case_index)) continue;
    // Discrete parts are counted in both totals: three model parts and two discrete ones give 5,
    // with 2 in *discrete.
    if (p->type == PART_MODEL || p->type == PART_DISCRETE) n++;
    if (p->type == PART_DISCRETE) d++;
  }
  if (discrete) *discrete = d;
  return n;
}

// Row of the part lists showing part number (its group's row for a member), or -1.
static int internal_of(int number) {
  const Part_rec *p = part_by_number(number);
  // A member is replaced by its group, one level up only.
  if (p && !top_level(p)) p = part_by_number(p->parent_group);
  if (!p) return -1;
  // Starting at -1 makes the first top-level record row 0. With a member at index 1 between
  // top-level records at 0 and 2, the record at index 2 is row 1.
  int seen = -1;
  for (int i = 0; i < Num_p_loaded; i++) {
    if (!top_level(parts[i])) continue;
    seen++;
    if (parts[i] == p) return seen;
  }
  return -1;
}

void external_to_internal_part(const int *numbers, int count, int *out) {
  for (int i = 0; i < count; i++) {
    int internal = internal_of(numbers[i]);
    // A part without a row leaves out[i] as it was, so the caller should preset out to recognise
    // it; entries stay aligned with numbers.
    if (internal >= 0) out[i] = internal;
  }
}

void newest_created_parts(int *count, int *numbers, int *positions, int mode) {
  if (mode == 1) {
    // An empty list is ignored, so the previous creation stays remembered.
    if (!count || *count <= 0) return;
    int *copy = static_cast<int *>(malloc(sizeof(int) * (size_t)*count));
    if (!copy) {
      report_alloc_failure(__LINE__, "read", "newest_created_parts");
      return;
    }
    memcpy(copy, numbers, sizeof(int) * (size_t)*count);
    // The old list is released only after the new copy exists, so a failed allocation keeps it.
    free(Newest);
    Newest = copy;
    Newest_cnt = *count;
  } else if (mode == 0) {
    *count = Newest_cnt;
    // Both arrays may be null, which lets a caller ask for the count first and then size them.
    for (int k = 0; k < Newest_cnt; k++) {
      if (numbers) numbers[k] = Newest[k];
      if (!positions) continue;
      // The row is the number of top-level records before the part. A number no longer in the
      // table runs to the end and gets the count of all rows, one past the last.
      int row = 0;
      for (int i = 0; i < Num_p_loaded && parts[i]->number != Newest[k]; i++)
        if (top_level(parts[i])) row++;
      positions[k] = row;
    }
  }
}

// ---- small utilities -----------------------------------------------------------------------

int our_rint(float x) {
  // The cast drops the fraction: 2.5 gives 2 with 0.5 left and so 3, while 2.4 stays 2. Whole
  // codes such as -1 come back unchanged. x has to fit in an int.
  int k = (int)x;
  float frac = x - (float)k;
  return frac >= 0.5f ? k + 1 : k;
}

float our_fabsf(float x) { return x < 0 ? -x : x; }

// One buffer serves all callers, so a later call clears or moves what an earlier one returned, and
// the caller must not free it. A failed growth hands out null but keeps the old buffer for smaller
// requests.
void get_temp_integer_memory(int **out, int n) {
  if (n > Temp_cap) {
    int *mem = static_cast<int *>(Temp_cap == 0 ? malloc(sizeof(int) * (size_t)n)
                                                : realloc(Temp_ints, sizeof(int) * (size_t)n));
    if (!mem) {
      report_alloc_failure(__LINE__, "read", "get_temp_memory");
      *out = nullptr;
      return;
    }
    Temp_ints = mem;
    Temp_cap = n;
  }
  // The whole capacity is cleared, not just n entries, so a small request after a large one still
  // pays for the large size.
  if (Temp_ints) memset(Temp_ints, 0, sizeof(int) * (size_t)Temp_cap);
  *out = Temp_ints;
}

