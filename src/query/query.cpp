// The query list (see query.h).  Owns First_query/Query_last and every
// record's arrays; the records are changed only here, by create_a_query
// (query_create.cpp) through the growth helpers, and by the plotters'
// on_plotter bookkeeping (plotter.cpp).  The automatic updates walk the
// list with a running position, so that every computation names the
// query's current position even after a deletion in the same walk.
#include "query/query.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/screen.h"
#include "derived/clip_realtime.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "query/plotter.h"
#include "query/query_create.h"
#include "render/redraw.h"
#include "view/viewports.h"

// Keeps a doubly linked list of curves in which callers name a query by its 0-based position,
// while its id stays fixed. new_query appends a record without results; the grow functions then
// enlarge its arrays, and compute_query_ranges and query_split_segments derive extremes and run
// lengths from the filled values. When a part, a variable or the time changes, the update
// functions walk the list, pick the queries that depend on it, and delete them or have them
// computed again in place. A deletion moves later queries down by one, so a position held across
// it names a different query.
static const char Source[] = "query.cpp";

Query_rec *First_query = nullptr;
Query_rec *Query_last = nullptr;

float Query_create_defaults[QUERY_CREATE_ATTRIBUTES];
float Query_display_defaults[QUERY_DISPLAY_ATTRIBUTES];
char Query_default_description[QUERY_TEXT] = "";

const float Query_colour_cycle[QUERY_COLOURS][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                                    {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};

// The start-up values, slot by slot.
static const float Create_startup[QUERY_CREATE_ATTRIBUTES] = {
    0,   1,    -20,  0, 1,  // type, part_id, samples, begin and end time
    1,   3,    0,    1,     // distance and time constraints, sample_by, node_id
    0,   0,    0,           // first point
    0,   0,    0,           // second point
    3,   0,    0,           // distance_in, frame, variable
    1,   1,    1,           // I, J, K
    1,   1,    1,           // elem_id, part_idbyname, marker_visible
    1,   1,    1,    -99};  // marker colour, marker size
static const float Display_startup[QUERY_DISPLAY_ATTRIBUTES] = {1, 1, 1, 1, 2, 0,
                                                                4, 1, 1, 3, 0, 0};

void query_defaults_init() {
  memcpy(Query_create_defaults, Create_startup, sizeof Create_startup);
  Query_default_description[0] = '\0';
  memcpy(Query_display_defaults, Display_startup, sizeof Display_startup);
}

namespace {

// The constructor of this object fills the defaults before main starts. Static constructors in
// other files may run earlier and would still see zeros.
struct Startup {
  Startup() { query_defaults_init(); }
} Startup_defaults;

// Arrays that were not allocated are null, which free accepts. The pointers are not cleared, so
// the record itself must be freed straight afterwards.
void free_arrays(Query_rec *q) {
  free(q->part_list);
  free(q->num_per_segment);
  free(q->x_res);
  free(q->y_res);
  free(q->deriv);
  free(q->x_res_log);
  free(q->y_res_log);
  free(q->x_pick);
  free(q->y_pick);
  free(q->z_pick);
  free(q->found);
  free(q->pick_part);
  free(q->num_per_log_segment);
}

bool description_used(const char *desc) {
  for (const Query_rec *q = First_query; q; q = q->next)
    if (strcmp(q->description, desc) == 0) return true;
  return false;
}

// Grows one array of n elements of size bytes; false (the array kept) on failure.
template <class T>
bool grow(T **array, int n, const char *name) {
  // The result goes to p first, because on failure the old block is still valid and *array must
  // keep pointing to it. Callers ask for more than the present capacity, so n is at least 1.
  void *p = realloc(*array, sizeof(T) * (size_t)n);
  if (!p) {
    report_alloc_failure(__LINE__, Source, name);
    return false;
  }
  *array = static_cast<T *>(p);
  return true;
}

bool lists_part(const Query_rec *q, int part) {
  for (int k = 0; k < q->num_parts; k++)
    if (q->part_list[k] == part) return true;
  return false;
}

int type_of(const Query_rec *q) { return our_rint(q->create_attr[QC_TYPE]); }

// True for a distance query that runs along the given 1D part. Such a query names the part in its
// QC_PART_ID attribute, not necessarily in part_list, so lists_part alone would miss it.
bool follows_1d_part(const Query_rec *q, int part) {
  return type_of(q) == QUERY_DISTANCE &&
         our_rint(q->create_attr[QC_DIST_CONSTRAIN]) == QUERY_1D_PART &&
         q->create_attr[QC_PART_ID] == (float)part;
}

// Computes the query at position pos again from its own parts, attributes
// and description; the status is not used by the automatic updates.
void recompute(Query_rec *q, int pos) {
  // The description goes in as a local copy, so the call does not work on the record's own buffer.
  char desc[QUERY_TEXT];
  snprintf(desc, sizeof desc, "%s", q->description);
  create_query(q->num_parts, q->part_list, q->create_attr, pos, desc);
}

}  // namespace

// ---- records and the list ---------------------------------------------------------------

int create_new_query_id() {
  int id = 1;
  // The list is not ordered by id, so each clash restarts the scan from the head. With ids 2, 1 in
  // the list, 1 clashes, then 2 clashes, and 3 is returned.
  for (bool again = true; again;) {
    again = false;
    for (const Query_rec *q = First_query; q; q = q->next)
      if (q->id == id) {
        id++;
        again = true;
        break;
      }
  }
  return id;
}

// Returns -1 when a query other than the one at position n has this description, else 1. A
// negative n excludes no query, and a null desc counts as free.
int query_name_in_use(int n, const char *desc) {
  int pos = 0;
  for (const Query_rec *q = First_query; q; q = q->next, pos++)
    if (pos != n && desc && strcmp(q->description, desc) == 0) return -1;
  return 1;
}

int how_many_query_entities() {
  int n = 0;
  for (const Query_rec *q = First_query; q; q = q->next) n++;
  return n;
}

// Returns null for a negative position or one past the end; callers here rely on that to ignore
// stale positions.
Query_rec *query_at(int n) {
  if (n < 0) return nullptr;
  Query_rec *q = First_query;
  while (q && n-- > 0) q = q->next;
  return q;
}

// Replaces each group by its children, one level deep, and drops unknown numbers. Duplicates stay:
// if group 5 holds 2 and 3, the list 5, 3 becomes 2, 3, 3. The result stops at QUERY_MAX_PARTS.
std::vector<int> query_expand_parts(int count, const int *list) {
  std::vector<int> out;
  for (int j = 0; j < count && list && (int)out.size() < QUERY_MAX_PARTS; j++) {
    const Part_rec *p = part_by_number(list[j]);
    if (!p) continue;
    if (!p->group) {
      out.push_back(p->number);
      continue;
    }
    for (int m = 0; m < p->children_count && p->children && (int)out.size() < QUERY_MAX_PARTS; m++)
      if (part_by_number(p->children[m])) out.push_back(p->children[m]);
  }
  return out;
}

// Returns 1, or -1 if the record cannot be allocated. desc is also an output: unless null, it must
// have room for QUERY_TEXT characters, because the final text is written back to it.
int new_query(int id, const float attributes[QUERY_CREATE_ATTRIBUTES], int count,
              const int *part_list, char *desc, const char *x_label, const char *y_label,
              int frame) {
  const std::vector<int> expanded = query_expand_parts(count, part_list);
  const int n = (int)expanded.size();
  const bool in_use = desc && desc[0] && description_used(desc);

  // The zero fill matters: the result arrays start null with capacity 0, which the grow functions
  // and free_arrays depend on.
  Query_rec *q = static_cast<Query_rec *>(calloc(1, sizeof(Query_rec)));
  if (!q) {
    report_alloc_failure(__LINE__, Source, "new_query");
    return -1;
  }
  q->location_part = -1;
  q->id = id;
  if (n > 0) {
    q->part_list = static_cast<int *>(malloc(sizeof(int) * (size_t)n));
    if (q->part_list) {
      memcpy(q->part_list, expanded.data(), sizeof(int) * (size_t)n);
      q->num_parts = n;
    } else {
      report_alloc_failure(__LINE__, Source, "part_list");
    }
  }
  memcpy(q->create_attr, attributes, sizeof q->create_attr);
  q->display_attr[QD_VISIBLE] = 1;
  // The second addition of QUERY_COLOURS keeps the index from going negative for ids below 1. With
  // six colours, id 8 gives index 1, green, and id 0 gives index 5.
  const float *rgb = Query_colour_cycle[((id - 1) % QUERY_COLOURS + QUERY_COLOURS) % QUERY_COLOURS];
  for (int c = 0; c < 3; c++) q->display_attr[QD_RGB + c] = rgb[c];
  for (int s = QD_LINE_WIDTH; s <= QD_SMOOTH_SUBPOINTS; s++)
    q->display_attr[s] = Query_display_defaults[s];
  q->log_x_state = q->log_y_state = -1;

  // The description: the default, or made unique with the id as suffix
  // (an earlier suffix cut first, the text cut to 70 characters).
  char text[QUERY_TEXT];
  if (!desc || !desc[0]) {
    snprintf(text, sizeof text, "Query %d", id);
  } else {
    snprintf(text, sizeof text, "%s", desc);
    if (in_use) {
      size_t len = strlen(text);
      // The suffix is nine characters with a four-digit id. With id 7, a used name "Pressure ->>
      // 0003" is cut to "Pressure" and becomes "Pressure ->> 0007", so suffixes do not pile up.
      // This must precede the cut to 70, which could sever the old suffix and hide it.
      if (len > 9 && strncmp(text + len - 9, " ->>", 4) == 0) text[len - 9] = '\0';
      text[70] = '\0';
      size_t cut = strlen(text);
      snprintf(text + cut, sizeof text - cut, " ->> %.4d", id);
    }
  }
  snprintf(q->description, sizeof q->description, "%s", text);
  if (desc) snprintf(desc, QUERY_TEXT, "%s", text);
  snprintf(q->x_label, sizeof q->x_label, "%s", x_label ? x_label : "");
  snprintf(q->y_label, sizeof q->y_label, "%s", y_label ? y_label : "");
  // Overrides whatever frame came in with the copied attributes.
  q->create_attr[QC_FRAME] = (float)frame;

  q->prev = Query_last;
  if (Query_last) Query_last->next = q;
  else First_query = q;
  Query_last = q;
  // The new query becomes the only selected one.
  for (Query_rec *r = First_query; r; r = r->next) r->selected = r->id == id ? 1 : 0;
  return 1;
}

// Mode 0 reads the selection into list, which needs room for every query; mode 1 replaces the
// selection with the given positions and ignores those not in the list.
void current_selected_queries(int *count, int *list, int mode) {
  if (mode == 0) {
    int pos = 0, n = 0;
    for (const Query_rec *q = First_query; q; q = q->next, pos++)
      if (q->selected) list[n++] = pos;
    *count = n;
  } else if (mode == 1) {
    for (Query_rec *q = First_query; q; q = q->next) q->selected = 0;
    for (int k = 0; k < *count; k++) {
      Query_rec *q = query_at(list[k]);
      if (q) q->selected = 1;
    }
    // Plotter mode shows the selected curves thicker: its screen again.
    if (Current_mode == 4) display_plotter_mode();
  }
}

// Reports a part's parent group in place of the part, and each group once. With 2 and 3 in group
// 5, the parts 2, 3, 7 come back as 5, 7. The list needs room for num_parts entries.
void return_parts_for_query(int n, int *count, int *list) {
  *count = 0;
  const Query_rec *q = query_at(n);
  if (!q) return;
  for (int k = 0; k < q->num_parts; k++) {
    const Part_rec *p = part_by_number(q->part_list[k]);
    if (!p) continue;
    int number = p->number;
    if (p->parent_group != -1) {
      number = p->parent_group;
      bool listed = false;
      for (int j = 0; j < *count && !listed; j++) listed = list[j] == number;
      if (listed) continue;
    }
    list[(*count)++] = number;
  }
}

// The return value is the number of plotter slots, not a status; list may need that many entries.
// An unknown query gives a count of 0.
int return_plotters_assigned_to_query(int n, int *count, int *list) {
  *count = 0;
  const Query_rec *q = query_at(n);
  if (q)
    for (int k = 0; k < QUERY_MAX_PLOTTERS; k++)
      if (q->on_plotter[k] == 1) list[(*count)++] = k;
  return QUERY_MAX_PLOTTERS;
}

void query_redraw() {
  if (Num_active_viewports == 1) display_all();
  else viewports_display_all();
}

// With new_plotter set, each curve gets a plotter of its own and keeps its earlier assignments.
// Otherwise the given plotters replace the earlier ones, so nplot 0 takes the curve off all
// plotters. Returns -1 as soon as a plotter cannot be made.
int assign_curve_to_plotter(int count, const int *positions, int new_plotter, int nplot,
                            const int *plotters, int rescale, const char *name) {
  for (int k = 0; k < count; k++) {
    Query_rec *q = query_at(positions[k]);
    if (!q) continue;
    if (new_plotter) {
      // The count before creation serves as the new plotter's index, so it must be read before
      // make_new_plotter.
      const int index = how_many_plotters();
      const char *title = name && name[0] ? name : q->description;
      if (make_new_plotter(title, title, q->x_label, q->y_label) != 1) return -1;
      q->on_plotter[index] = 1;
    } else {
      for (int &flag : q->on_plotter) flag = 0;
      for (int j = 0; j < nplot; j++)
        if (plotters[j] >= 0 && plotters[j] < QUERY_MAX_PLOTTERS) q->on_plotter[plotters[j]] = 1;
    }
    if (rescale) rescale_plotters(positions[k]);
  }
  query_redraw();
  return 1;
}

// A missing neighbour means the record is the head or the tail, so First_query or Query_last moves
// instead.
static void unlink_and_free(Query_rec *q) {
  if (q->prev) q->prev->next = q->next;
  else First_query = q->next;
  if (q->next) q->next->prev = q->prev;
  else Query_last = q->prev;
  free_arrays(q);
  free(q);
}

void delete_query(int n) {
  Query_rec *q = query_at(n);
  if (!q) return;
  unlink_and_free(q);
  // The query is already out of the list here; n is the position it had, which its successor now
  // holds.
  update_realtime_clip_query_delete(n);
  query_redraw();
}

// For a record that is not in the list: it does not unlink, so a listed record would leave its
// neighbours pointing at freed memory.
void query_rec_free(Query_rec *q) {
  if (!q) return;
  free_arrays(q);
  free(q);
}

// Unlike delete_query, this neither updates the realtime clip nor redraws.
void query_list_reset() {
  while (First_query) unlink_and_free(First_query);
}

int query_value_counts(float v) { return v != Undefined && std::isfinite(v) ? 1 : 0; }

// The x and y ranges are independent: a point with undefined y still widens the x range. For x 1,
// 2, 3 and y 5, Undefined, 4, the ranges are 1 to 3 and 4 to 5. A range without a usable value
// stays Undefined.
void compute_query_ranges(Query_rec *q) {
  const float U = Undefined;
  q->curve_min_x = q->curve_max_x = q->curve_min_y = q->curve_max_y = U;
  for (int i = 0; i < q->num_points && q->x_res && q->y_res; i++) {
    const float x = q->x_res[i], y = q->y_res[i];
    if (query_value_counts(x)) {
      if (q->curve_min_x == U || x < q->curve_min_x) q->curve_min_x = x;
      if (q->curve_max_x == U || x > q->curve_max_x) q->curve_max_x = x;
    }
    if (query_value_counts(y)) {
      if (q->curve_min_y == U || y < q->curve_min_y) q->curve_min_y = y;
      if (q->curve_max_y == U || y > q->curve_max_y) q->curve_max_y = y;
    }
  }
}

// Counts runs of defined and undefined values alike. The values 1, 2, Undefined, Undefined, 3 make
// three segments, and n of 0 makes none.
int query_count_segments(const float *y, int n) {
  int count = n > 0 ? 1 : 0;
  for (int i = 1; i < n; i++)
    if ((y[i] == Undefined) != (y[i - 1] == Undefined)) count++;
  return count;
}

int query_grow_segments(Query_rec *q, int count) {
  if (q->max_segments >= count) return 1;
  if (!grow(&q->num_per_segment, count, "num_per_segment")) return -1;
  q->max_segments = count;
  return 1;
}

// Stores the run lengths, so 1, 2, Undefined, Undefined, 3 gives 2, 2, 1, and the lengths add up
// to num_points. Returns -1, with num_segments unchanged, if the array cannot grow.
int query_split_segments(Query_rec *q) {
  const int n = q->y_res ? q->num_points : 0;
  const int count = query_count_segments(q->y_res, n);
  if (query_grow_segments(q, count) != 1) return -1;
  q->num_segments = count;
  int seg = -1;
  for (int i = 0; i < n; i++) {
    // This test must match the one in query_count_segments, since that count sized the array. seg
    // starts at -1, so the first point opens segment 0.
    if (i == 0 || (q->y_res[i] == Undefined) != (q->y_res[i - 1] == Undefined))
      q->num_per_segment[++seg] = 0;
    q->num_per_segment[seg]++;
  }
  return 1;
}

int query_grow_points(Query_rec *q, int n) {
  if (q->max_points >= n) return 1;
  if (!grow(&q->x_res, n, "x_res") || !grow(&q->y_res, n, "y_res") ||
      !grow(&q->deriv, n, "deriv") || !grow(&q->x_res_log, n, "x_res_log") ||
      !grow(&q->y_res_log, n, "y_res_log"))
    return -1;
  // max_points is the capacity all five arrays share, so it rises only after each has grown. After
  // a failure the old value still holds for them all.
  q->max_points = n;
  return 1;
}

// ---- following the model --------------------------------------------------------------

void update_query_after_part_change(int part, int deleted) {
  int pos = 0;
  for (Query_rec *q = First_query; q;) {
    // Taken first, because delete_query frees q.
    Query_rec *next = q->next;
    const bool oned = follows_1d_part(q, part), listed = lists_part(q, part);
    if (deleted && oned) {
      // pos is not advanced after a deletion: when the query at 1 goes, the one that was at 2 is
      // now at 1.
      delete_query(pos);
      q = next;
      continue;
    }
    if (deleted && listed) {
      // Compacts the list in place: removing 7 from 4, 7, 9 leaves 4, 9. kept cannot pass k, so no
      // unread entry is overwritten.
      int kept = 0;
      for (int k = 0; k < q->num_parts; k++)
        if (q->part_list[k] != part) q->part_list[kept++] = q->part_list[k];
      q->num_parts = kept;
      if (kept == 0) {
        delete_query(pos);
        q = next;
        continue;
      }
    }
    if (oned || listed) recompute(q, pos);
    pos++;
    q = next;
  }
}

void update_query_after_time_change() {
  int pos = 0;
  for (Query_rec *q = First_query; q; q = q->next, pos++)
    if (type_of(q) == QUERY_DISTANCE) recompute(q, pos);
}

// Deleting a variable removes queries of any type that use it, except those from a file; a mere
// change recomputes only distance queries.
void update_query_after_vari_change(int id, int deleted) {
  int pos = 0;
  for (Query_rec *q = First_query; q;) {
    Query_rec *next = q->next;
    const bool uses = q->create_attr[QC_VARIABLE] == (float)id && type_of(q) != QUERY_FROM_FILE;
    if (uses && deleted) {
      delete_query(pos);
      q = next;
      continue;
    }
    if (uses && type_of(q) == QUERY_DISTANCE) recompute(q, pos);
    pos++;
    q = next;
  }
}

// A kind of -3 marks the id as a part, any other kind as a variable. The search stops at the first
// match, so a query is computed once however many entries concern it.
void update_query_by_dependency_list(int count, const int *ids, const int *kinds) {
  int pos = 0;
  for (Query_rec *q = First_query; q; q = q->next, pos++) {
    bool match = false;
    for (int k = 0; k < count && !match; k++) {
      if (kinds[k] == -3)
        match = follows_1d_part(q, ids[k]) || lists_part(q, ids[k]);
      else
        match = q->create_attr[QC_VARIABLE] == (float)ids[k] && type_of(q) != QUERY_FROM_FILE;
    }
    if (match) recompute(q, pos);
  }
}

// Finds the first distance query along the 1D part numbered clip and returns its position. Without
// one, both the result and *var_id are -1; var_id may be null.
int check_realtime_clip_query(int clip, int *var_id) {
  int pos = 0;
  for (const Query_rec *q = First_query; q; q = q->next, pos++)
    if (type_of(q) == QUERY_DISTANCE &&
        our_rint(q->create_attr[QC_DIST_CONSTRAIN]) == QUERY_1D_PART &&
        our_rint(q->create_attr[QC_PART_ID]) == clip) {
      if (var_id) *var_id = our_rint(q->create_attr[QC_VARIABLE]);
      return pos;
    }
  if (var_id) *var_id = -1;
  return -1;
}

// Computes query n again, whatever its type, and then each later distance query along the same 1D
// part with the same variable. Queries before n are not visited, so n should be the first match,
// as check_realtime_clip_query returns it.
void update_realtime_query(int n, int nodes_per_element) {
  Query_rec *first = query_at(n);
  if (!first) return;
  const int part = our_rint(first->create_attr[QC_PART_ID]);
  const int var = our_rint(first->create_attr[QC_VARIABLE]);
  int pos = n;
  for (Query_rec *q = first; q; q = q->next, pos++) {
    const bool same = q == first ||
                      (type_of(q) == QUERY_DISTANCE &&
                       our_rint(q->create_attr[QC_DIST_CONSTRAIN]) == QUERY_1D_PART &&
                       our_rint(q->create_attr[QC_PART_ID]) == part &&
                       our_rint(q->create_attr[QC_VARIABLE]) == var);
    if (!same) continue;
    char desc[QUERY_TEXT];
    snprintf(desc, sizeof desc, "%s", q->description);
    create_a_query(q->num_parts, q->part_list, q->create_attr, pos, desc, nodes_per_element);
  }
}
