// Emitter groups (see emitters.h).  This module owns the group list and
// the two entity counters; entities are changed in place by the trace
// maintenance (emitter_entity_change) and nowhere else.
#include "flow/emitters.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/screen.h"
#include "derived/derived_road.h"
#include "flow/trace.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "render/active.h"
#include "render/display.h"
#include "render/picking.h"
#include "view/viewports.h"

// Keeps the emitter groups in a doubly linked list and each group's entities in a singly linked
// chain, and holds traces and markers in step with both. An edit usually resolves a list position
// or trace part number to a group, changes its chain, compiles the marker list again, lets trace
// parts add or drop the traces keyed by group id and entity serial, and then redraws. Tools and
// callers name groups by position or part, while trace parts store ids, so lookups go through
// find_emitter. Surface entities must have their pixels picked before they can stay in a chain.
Emitter_group_rec *First_emitter_group = nullptr;
Emitter_group_rec *Last_emitter_group = nullptr;
int Emitter_entity_counter = 1;
int Emitter_detail_entity_counter = 1;

// Marks the ids in use in a table and takes the first gap, so a deleted group's id is handed out
// again: with groups 1, 2 and 4 the result is 3. The table has one slot more than the highest id
// because slot 0 is never used.
int free_emitter_id() {
  bool used[EMITTER_MAX_ID + 1] = {false};
  for (Emitter_group_rec *g = First_emitter_group; g; g = g->next)
    if (g->id >= 1 && g->id <= EMITTER_MAX_ID) used[g->id] = true;
  for (int id = 1; id <= EMITTER_MAX_ID; id++)
    if (!used[id]) return id;
  return -1;
}

// Counts before linking, so the result is the 0-based position the new group takes: 0 for an empty
// list, 3 after three groups. The list then refers to g itself, which has to be heap memory
// because delete_emitter frees it.
int link_emitter_group(Emitter_group_rec *g) {
  int count = 0;
  for (Emitter_group_rec *h = First_emitter_group; h; h = h->next) count++;
  g->next = nullptr;
  g->prev = Last_emitter_group;
  if (Last_emitter_group)
    Last_emitter_group->next = g;
  else
    First_emitter_group = g;
  Last_emitter_group = g;
  return count;
}

// Takes a null chain as nothing to do. The successor is read before the record is freed, and the
// point array goes before the list record that holds its address.
void free_emitter_entities(Emitter_entity_rec *e) {
  while (e) {
    Emitter_entity_rec *next = e->next;
    if (e->elements) {
      free(e->elements->points);
      free(e->elements);
    }
    free(e);
    e = next;
  }
}

// A null name and an empty one both give the default name, but only the empty one is written back.
// A longer name is cut to 19 characters by the size limit. Every check that can fail comes before
// the linking, so a failure leaves the list as it was.
int new_emitter(int *position, char *name) {
  const int id = free_emitter_id();
  if (id < 0) return -1;
  // Zeroed memory makes the group start hidden, without a display list and with an empty chain;
  // the fields set below are the ones that need another value.
  auto *g = static_cast<Emitter_group_rec *>(calloc(1, sizeof(Emitter_group_rec)));
  if (!g) return -1;
  g->id = id;
  g->colour[0] = g->colour[1] = g->colour[2] = 1.0f;
  if (name && name[0])
    snprintf(g->name, sizeof g->name, "%s", name);
  else
    snprintf(g->name, sizeof g->name, "Emitter group %d", id);
  if (name && !name[0]) snprintf(name, EMITTER_NAME_LEN, "%s", g->name);
  const int count = link_emitter_group(g);
  if (position) *position = count;
  return 1;
}

// Both outputs are optional. On a miss the group becomes null and the position equals the length
// of the list, so the position alone does not tell a hit from a miss; the return value does.
int find_emitter(int id, Emitter_group_rec **group, int *position) {
  int k = 0;
  for (Emitter_group_rec *g = First_emitter_group; g; g = g->next, k++)
    if (g->id == id) {
      if (group) *group = g;
      if (position) *position = k;
      return 1;
    }
  if (group) *group = nullptr;
  if (position) *position = k;
  return -1;
}

// The argument is overwritten in place: with groups of ids 1 and 3, position 1 becomes 3 and
// position 2 becomes -1. Calling it twice on the same variable would read an id as a position.
void list_to_unique_emitter(int *position) {
  if (!position) return;
  int k = 0;
  for (Emitter_group_rec *g = First_emitter_group; g; g = g->next, k++)
    if (k == *position) {
      *position = g->id;
      return;
    }
  *position = -1;
}

int check_emitter_name(const char *name) {
  if (!name) return 0;
  for (Emitter_group_rec *g = First_emitter_group; g; g = g->next)
    if (strcmp(g->name, name) == 0) return 1;
  return 0;
}

// The outputs are filled only once all the copies exist, so a caller sees either the full array or
// a count of 0 with a null pointer.
void get_emitter_groups(int *count, char ***names) {
  int n = 0;
  for (Emitter_group_rec *g = First_emitter_group; g; g = g->next) n++;
  *count = 0;
  *names = nullptr;
  if (n == 0) return;
  auto **out = static_cast<char **>(calloc((size_t)n, sizeof(char *)));
  if (!out) {
    report_alloc_failure(__LINE__, "emitters", "get_emitter_groups");
    return;
  }
  int k = 0;
  for (Emitter_group_rec *g = First_emitter_group; g; g = g->next, k++) {
    out[k] = static_cast<char *>(malloc(EMITTER_NAME_LEN));
    if (!out[k]) {
      // Entry k has no memory yet, so the clean-up counts down from k - 1: a failure at k = 2
      // frees entries 1 and 0 and then the array.
      report_alloc_failure(__LINE__, "emitters", "get_emitter_groups");
      while (k-- > 0) free(out[k]);
      free(out);
      return;
    }
    memcpy(out[k], g->name, EMITTER_NAME_LEN);
  }
  *count = n;
  *names = out;
}

namespace {

// Goes from position to id and then from id to group. A position outside the list turns into -1,
// which no group of ids 1..99 matches, so the result is null.
Emitter_group_rec *group_at(int pos) {
  int id = pos;
  list_to_unique_emitter(&id);
  Emitter_group_rec *g = nullptr;
  return find_emitter(id, &g, nullptr) == 1 ? g : nullptr;
}

bool id_used(const Emitter_group_rec *g, int id) {
  for (const Emitter_entity_rec *e = g->entities; e; e = e->next)
    if (e->serial == id) return true;
  return false;
}

// The counter's next id that the group does not use yet.
int take_entity_id(const Emitter_group_rec *g, int *counter) {
  while (id_used(g, *counter)) (*counter)++;
  // Returns the free id and moves the counter past it. If the counter stands at 3 and the group
  // already uses 3 and 4, the entity gets 5 and the counter goes on at 6.
  return (*counter)++;
}

// The id is chosen while the new record is still outside the chain. It comes from either of the
// two counters, which can offer the same number; the check against the group keeps the ids apart.
// The caller fills in the geometry and counts, and undoes the append with drop_last_entity if that
// fails.
Emitter_entity_rec *append_entity(Emitter_group_rec *g, int kind, int *counter) {
  auto *e = static_cast<Emitter_entity_rec *>(calloc(1, sizeof(Emitter_entity_rec)));
  if (!e) return nullptr;
  e->kind = kind;
  e->serial = take_entity_id(g, counter);
  // A surface entity's pixels are of the window it is picked in.
  e->display = Dpy_input == 1 && Dpy_cnt == 2 ? 1 : 0;
  // Walking the address of the link instead of the record lets an empty chain and a filled one
  // take the same path.
  Emitter_entity_rec **at = &g->entities;
  while (*at) at = &(*at)->next;
  *at = e;
  return e;
}

// The link is cleared first because free_emitter_entities follows the chain and would free the
// rest of the group's entities too. The caller must already have saved the successor or unlinked
// the record.
void free_entity(Emitter_entity_rec *e) {
  e->next = nullptr;
  free_emitter_entities(e);
}

// The part number is kept aside and the table slot read again after the first hook, because that
// hook may change what the slot holds. The solid form is made anew only for a part that has one,
// and hooks that are not set are skipped.
void rebuild_trace_part(int i) {
  const Derived_road_hooks &h = Derived_road_calls;
  const int number = parts[i]->number;
  if (h.make_part) h.make_part(number);
  if (parts[i] && parts[i]->solid_built && h.make_part_solid) h.make_part_solid(number);
}

// Shows the group's markers when it is visible.
void announce(const Emitter_group_rec *g) {
  if (g->visible == 1) active_emitter(g->id, g->display_list);
}

// The first trace part whose first group is g gets the new entity's
// traces; then the markers are shown and the scene redrawn.
void trace_new_entity(Emitter_group_rec *g, const Emitter_entity_rec *e) {
  // Only the first matching part in table order gets the traces, hence the break. Parts that list
  // the group in a later slot do not count here, and without a match the entity simply stays in
  // the group untraced.
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    if (!p || p->group || p->type != PART_TRACE || p->emitter_group_count < 1 ||
        !p->emitter_group_ids || p->emitter_group_ids[0] != g->id)
      continue;
    add_to_trace_part(i, g->id, e->serial);
    rebuild_trace_part(i);
    break;
  }
  announce(g);
  derived_redraw();
}

// The first group of trace part number part, or null.
Emitter_group_rec *group_of_part(int part) {
  const Part_rec *p = part_by_number(part);
  if (!p || p->type != PART_TRACE || p->emitter_group_count < 1 || !p->emitter_group_ids)
    return nullptr;
  Emitter_group_rec *g = nullptr;
  return find_emitter(p->emitter_group_ids[0], &g, nullptr) == 1 ? g : nullptr;
}

// Gives null for a negative position or one past the end, which callers take as no such entity.
Emitter_entity_rec *entity_at(Emitter_group_rec *g, int position) {
  if (position < 0) return nullptr;
  Emitter_entity_rec *e = g->entities;
  for (int k = 0; e && k < position; k++) e = e->next;
  return e;
}

// Relies on the three surface kinds being consecutive codes, 100 to 102.
bool is_surface(int kind) { return kind >= EMIT_SURF_POINT && kind <= EMIT_SURF_NET; }

// Removes the entities at the ascending positions (of the chain as it was)
// and their traces from every trace part; every changed part is rebuilt.
int delete_emitter_entities(Emitter_group_rec *g, int count, const int *positions) {
  std::vector<int> removed;
  int result = 1;
  for (int k = 0; k < count; k++) {
    // Each removal shifts the later entities down by one, so the number already removed is
    // subtracted. For positions 1 and 3 of a, b, c, d, the first pass removes b and the second
    // looks at 3 - 1 = 2 in a, c, d and removes d. Positions out of ascending order would hit
    // other entities.
    const int at = positions[k] - (int)removed.size();
    Emitter_entity_rec **link = &g->entities;
    for (int j = 0; *link && j < at; j++) link = &(*link)->next;
    if (at < 0 || !*link) {
      // A bad position ends the removal but does not undo it: entities already taken out stay
      // deleted, and their markers and traces are still brought up to date below before -1 is
      // returned.
      result = -1;
      break;
    }
    Emitter_entity_rec *e = *link;
    *link = e->next;
    // The serial outlives the record, which is freed next, because the trace parts are searched by
    // it afterwards.
    removed.push_back(e->serial);
    free_entity(e);
  }
  build_emitter_object(g);
  bool changed = false;
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    if (!p || p->type != PART_TRACE) continue;
    bool here = false;
    for (int id : removed)
      for (int t = 0; t < p->trace_count && p->trace_a && p->trace_b; t++)
        if (p->trace_a[t] == g->id && p->trace_b[t] == id) {
          // The search leaves the trace arrays right after this call, since the call changes the
          // part being scanned; the next id starts again from trace 0.
          delete_from_trace_part(i, g->id, id, t, 1);
          here = true;
          break;
        }
    if (here) {
      rebuild_trace_part(i);
      changed = true;
    }
  }
  announce(g);
  // A hidden group whose entities had no traces changes nothing on the screen, so the redraw is
  // saved.
  if (g->visible == 1 || changed) derived_redraw();
  return result;
}

// The pixel size of the graphics window picks act in: width and height.
void display_size(int *w, int *h) {
  // The start values describe an empty window: if they are left as they are, -1 - 0 + 1 gives a
  // width and height of 0, which surface_from_fractions refuses.
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  grasal(&x0, &x1, &y0, &y1, Dpy_input, 0);
  *w = x1 - x0 + 1;
  *h = y1 - y0 + 1;
}

// Picks the n pixels; the hits in order go to the entity's element list.
// The number of hits, or -1 when memory is short.
int pick_surface(Emitter_entity_rec *e, int n, const int *sx, const int *sy) {
  // One result slot per pixel, whether it hits or not. The found flags say which coordinates mean
  // anything, so they are read before any of the others.
  std::vector<float> x((size_t)n), y((size_t)n), z((size_t)n);
  std::vector<int> found((size_t)n, 0);
  int node = 0, element = 0, part = 0, triple[3];
  float weights[3];
  // The graphics window the pointer is in with the current viewport's
  // matrices, as the picture under the pixels was drawn.
  const int drawn = input_display_enter();
  return_pick_point(n, x.data(), y.data(), z.data(), sx, sy, found.data(), 0, 1,
                    &node, &element, &part, triple, weights);
  input_display_leave(drawn);
  int hits = 0;
  for (int k = 0; k < n; k++) hits += found[(size_t)k] != 0;
  // Leaves before anything is allocated, so an entity without hits keeps a null element list and
  // can be dropped by the caller.
  if (hits == 0) return 0;
  auto *list = static_cast<Emitter_element_list_rec *>(calloc(1, sizeof(Emitter_element_list_rec)));
  if (!list) return -1;
  list->points = static_cast<float(*)[3]>(malloc(sizeof(float[3]) * (size_t)hits));
  if (!list->points) {
    report_alloc_failure(__LINE__, "emitters", "add_bydetailto_emitter");
  } else {
    // Copies only the hits and closes the gaps: if pixels 0 and 2 of three hit, they become points
    // 0 and 1. The count grows with each copy, and the entity owns the list from here on.
    for (int k = 0; k < n; k++)
      if (found[(size_t)k]) {
        float *q = list->points[list->count++];
        q[0] = x[(size_t)k];
        q[1] = y[(size_t)k];
        q[2] = z[(size_t)k];
      }
  }
  e->elements = list;
  return hits;
}

// The pixel i of n from a to b (fractions of size), in whole pixels; a
// single pixel lies at the start.  Recorded picks write pixel / size with
// six decimals, which can fall a hair short of the pixel: a hundredth of a
// pixel is added before the truncation so that they come back on it.
int step_pixel(float a, float b, int i, int n, int size) {
  const float snap = 0.01f;
  // Example of the snap: pixel 100 of 300 is recorded as 0.333333, which gives 99.9999 and would
  // truncate to 99; with the hundredth added it comes back as 100.
  if (n <= 1) return (int)(a * size + snap);
  // Spreads n pixels evenly with both ends included: from 0 to 0.5 of 800 pixels with n = 5 the
  // results are 0, 100, 200, 300 and 400. The early return for n of 1 keeps the divisor from being
  // 0.
  return (int)(a * size + i * (b - a) * size / (n - 1) + snap);
}

// Fills a surface entity from fractions v of the display: false when
// nothing was hit.
bool surface_from_fractions(Emitter_entity_rec *e, int n, int m, const float *v) {
  int w, h;
  display_size(&w, &h);
  if (w <= 0 || h <= 0) return false;
  std::vector<int> sx, sy;
  // A surface point always uses one pixel whatever n says, and only a net has more than one row. A
  // count below 1 for a rake or net is turned down before any picking.
  const int columns = e->kind == EMIT_SURF_POINT ? 1 : n;
  const int rows = e->kind == EMIT_SURF_NET ? m : 1;
  if (columns < 1 || rows < 1) return false;
  for (int j = 0; j < rows; j++)
    for (int i = 0; i < columns; i++) {
      // The columns of a net run from v[0] to v[2] and its rows from v[1] to v[3], whereas a rake
      // moves in x and y together with the same index. A point repeats its own coordinate as the
      // end and so reads only v[0] and v[1].
      sx.push_back(step_pixel(v[0], e->kind == EMIT_SURF_POINT ? v[0] : v[2], i, columns, w));
      sy.push_back(e->kind == EMIT_SURF_NET ? step_pixel(v[1], v[3], j, rows, h)
                                            : step_pixel(v[1], e->kind == EMIT_SURF_RAKE ? v[3] : v[1], i, columns, h));
    }
  const int hits = pick_surface(e, (int)sx.size(), sx.data(), sy.data());
  if (hits <= 0) return false;
  // The kinds store different things: a point keeps its pixel as a fraction of the window and the
  // n it was given, while a rake or net keeps its first and last pixel as whole pixel values and
  // the number of hits as N. Code that reads p or count1 has to look at the kind first.
  if (e->kind == EMIT_SURF_POINT) {
    e->p[0][0] = (float)sx[0] / w;
    e->p[0][1] = (float)sy[0] / h;
    e->count1 = n;
  } else {
    e->p[0][0] = (float)sx.front();
    e->p[0][1] = (float)sy.front();
    e->p[1][0] = (float)sx.back();
    e->p[1][1] = (float)sy.back();
    e->count1 = hits;
  }
  e->count2 = m;
  return true;
}

// Unlinks the group's last entity and frees it.
void drop_last_entity(Emitter_group_rec *g) {
  // Undoes append_entity, which always adds at the tail. The id the entity took is not given back,
  // so the counter keeps a gap.
  Emitter_entity_rec **link = &g->entities;
  while (*link && (*link)->next) link = &(*link)->next;
  if (*link) {
    free_entity(*link);
    *link = nullptr;
  }
}

// The streamline trace parts holding group g recompute the traces of the
// entities es, once per occurrence of the group; each changed part is
// rebuilt once.  Whether any part changed.
bool retrace_entities(Emitter_group_rec *g, const std::vector<const Emitter_entity_rec *> &es) {
  bool changed = false;
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    // Attribute 45, rounded to a whole number, must be 0 for a part to be recomputed here; parts
    // with another value keep their traces.
    if (!p || p->type != PART_TRACE || !p->attributes || our_rint(p->attributes[45]) != 0 ||
        !p->emitter_group_ids)
      continue;
    bool here = false;
    for (int k = 0; k < p->emitter_group_count; k++)
      if (p->emitter_group_ids[k] == g->id)
        for (const Emitter_entity_rec *e : es) {
          // The old traces go before the new ones are computed under the same group and entity
          // ids, so the two sets are never mixed.
          delete_from_trace_part(i, g->id, e->serial, 0, 1);
          add_to_trace_part(i, g->id, e->serial);
          here = true;
        }
    if (here) {
      rebuild_trace_part(i);
      changed = true;
    }
  }
  return changed;
}

// ---- markers ----------------------------------------------------------------

void segment(const float a[3], const float b[3]) {
  glVertex3fv(a);
  glVertex3fv(b);
}

// Draws three segments of length 2s through c, one along each axis. Like the other drawing helpers
// it only emits vertices, so it must run between glBegin and glEnd.
void cross_at(const float c[3], float s) {
  for (int axis = 0; axis < 3; axis++) {
    float a[3] = {c[0], c[1], c[2]}, b[3] = {c[0], c[1], c[2]};
    a[axis] -= s;
    b[axis] += s;
    segment(a, b);
  }
}

// The point i of n from a by step d.
void along_step(const float a[3], const float d[3], int i, float out[3]) {
  for (int q = 0; q < 3; q++) out[q] = a[q] + i * d[q];
}

// Emits line vertices for one entity. A part entity matches no case and has no element list, so it
// draws nothing here; build_emitter_object shows its nodes in a separate pass of points.
void draw_entity_markers(const Emitter_entity_rec *e, float s) {
  const float *A = e->p[0], *B = e->p[1], *D = e->p[3];
  switch (e->kind) {
    case EMIT_POINT:
      cross_at(A, s);
      break;
    case EMIT_RAKE: {
      segment(A, B);
      const int n = e->count1 > 1 ? e->count1 : 1;
      float d[3], len = 0;
      for (int q = 0; q < 3; q++) {
        // N counts points, not gaps, so the step divides by N - 1: from 0 to 10 with N = 5 it is
        // 2.5. A count of 1 or less draws a single cross at A.
        d[q] = n > 1 ? (B[q] - A[q]) / (n - 1) : 0.0f;
        len += (B[q] - A[q]) * (B[q] - A[q]);
      }
      for (int i = 0; i < n; i++) {
        float c[3];
        along_step(A, d, i, c);
        // Crosses on a rake scale with its length instead of the cursor size: a rake 10 long gets
        // arms of 0.4.
        cross_at(c, std::sqrt(len) / 25.0f);
      }
      break;
    }
    case EMIT_NET: {
      // The net is a lattice of N lines parallel to A-D and M lines parallel to A-B, with the
      // seeds at the crossings; 3 x 2 gives five segments. C is not needed, as stepping B along
      // A-D reaches the side opposite A-D.
      const int n = e->count1 > 1 ? e->count1 : 1, m = e->count2 > 1 ? e->count2 : 1;
      float dn[3], dm[3];
      for (int q = 0; q < 3; q++) {
        dn[q] = n > 1 ? (B[q] - A[q]) / (n - 1) : 0.0f;
        dm[q] = m > 1 ? (D[q] - A[q]) / (m - 1) : 0.0f;
      }
      for (int i = 0; i < n; i++) {
        float a[3], b[3];
        along_step(A, dn, i, a);
        along_step(D, dn, i, b);
        segment(a, b);
      }
      for (int j = 0; j < m; j++) {
        float a[3], b[3];
        along_step(A, dm, j, a);
        along_step(B, dm, j, b);
        segment(a, b);
      }
      break;
    }
    default:
      if (is_surface(e->kind) && e->elements && e->elements->points)
        for (int k = 0; k < e->elements->count; k++) cross_at(e->elements->points[k], s);
      break;
  }
}

void draw_part_points(const Emitter_entity_rec *e) {
  const Part_rec *p = part_by_number(e->count1);
  if (!p || !p->coords) return;
  // Node coordinates are read from index 1 up to and including node_count.
  for (int n = 1; n <= p->node_count; n++) glVertex3fv(p->coords[n]);
}

}  // namespace

// Compiles the whole chain again on each call, so it has to follow any change of entities or
// colour. It does not show the group; that is left to announce.
void build_emitter_object(Emitter_group_rec *g) {
  if (!g) return;
  const int switched = display_lists_context_enter();
  float x, y, z, s = 0;
  cursor_position(&x, &y, &z, nullptr, &s, 0);
  // Deleting a live list keeps its number in display_list, and glNewList below fills the same
  // number again. A number that no longer names a list is replaced by a fresh one.
  if (g->display_list > 0 && glIsList((GLuint)g->display_list))
    glDeleteLists((GLuint)g->display_list, 1);
  else
    g->display_list = (int)glGenLists(1);
  // glGenLists returns 0 when it fails; the group then stays without markers.
  if (g->display_list > 0) {
    glNewList((GLuint)g->display_list, GL_COMPILE);
    glColor3fv(g->colour);
    // Width and colour are set ahead of glBegin because OpenGL does not accept glLineWidth between
    // glBegin and glEnd.
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    for (const Emitter_entity_rec *e = g->entities; e; e = e->next) draw_entity_markers(e, s);
    glEnd();
    glBegin(GL_POINTS);
    for (const Emitter_entity_rec *e = g->entities; e; e = e->next)
      if (e->kind == EMIT_PART) draw_part_points(e);
    glEnd();
    glEndList();
  }
  display_lists_context_leave(switched);
}

void recreate_all_emitters() {
  for (Emitter_group_rec *g = First_emitter_group; g; g = g->next) {
    // The old number is forgotten without deleting it: the lists are gone, and in the new context
    // the same number could already name something else.
    g->display_list = 0;
    build_emitter_object(g);
    announce(g);
  }
}

// Surface kinds add no entity here. Their entity was appended by add_picked_surface_entity, and
// this call only has it traced, so the two must follow each other with no other addition to the
// group between them.
int add_to_emitter(int pos, int kind, int n, int m) {
  Rebuild_part_list = 0;
  Emitter_group_rec *g = group_at(pos);
  if (!g) return -1;
  Emitter_entity_rec *e = nullptr;
  if (is_surface(kind)) {
    for (e = g->entities; e && e->next; e = e->next) {
    }
    // The newest entity must be of the announced kind; an empty group or another kind gives -1 and
    // changes nothing.
    if (!e || e->kind != kind) return -1;
    trace_new_entity(g, e);
    return 1;
  }
  if (kind != EMIT_POINT && kind != EMIT_RAKE && kind != EMIT_NET && kind != EMIT_PART)
    return -1;
  // From here on the kind is known to be valid, so the entity is never left in the chain without
  // its geometry. For a part entity n is the part number and no corners are set.
  e = append_entity(g, kind, &Emitter_entity_counter);
  if (!e) return -1;
  float size = 0, length = 0;
  switch (kind) {
    case EMIT_POINT:
      cursor_position(&e->p[0][0], &e->p[0][1], &e->p[0][2], nullptr, &size, 0);
      e->count1 = e->count2 = 1;
      break;
    case EMIT_RAKE:
      line_position(e->p[0], e->p[1], &length, 0);
      e->count1 = n;
      e->count2 = 1;
      break;
    case EMIT_NET:
      plane_position(e->p[0], e->p[1], e->p[2], e->p[3], 0);
      e->count1 = n;
      e->count2 = m;
      break;
    default:
      e->count1 = n;
      e->count2 = m;
      break;
  }
  // Markers come before the traces because trace_new_entity announces the display list, which has
  // to hold the new entity by then.
  build_emitter_object(g);
  trace_new_entity(g, e);
  return 1;
}

// Part entities are not accepted, as they have no coordinates. The caller must supply as many
// values as the kind reads: 3 for a point, 6 for a rake, 9 for a net, 2 for a surface point and 4
// for the other surface kinds.
int add_bydetailto_emitter(int pos, int kind, int n, int m, const float *v) {
  Emitter_group_rec *g = group_at(pos);
  if (!g || !v || (kind != EMIT_POINT && kind != EMIT_RAKE && kind != EMIT_NET && !is_surface(kind)))
    return -1;
  Emitter_entity_rec *e = append_entity(g, kind, &Emitter_detail_entity_counter);
  if (!e) return -1;
  if (is_surface(kind)) {
    if (!surface_from_fractions(e, n, m, v)) {
      // A pick without hits or without memory must not leave an empty entity in the group, so the
      // append is taken back.
      drop_last_entity(g);
      return -1;
    }
  } else {
    const int corners = kind == EMIT_POINT ? 1 : kind == EMIT_RAKE ? 2 : 3;
    // Corners lie one after another in v, three floats each. The fourth corner of a net then
    // follows from the parallelogram: A (0,0,0), B (2,0,0) and C (2,1,0) give D (0,1,0).
    for (int k = 0; k < corners; k++) memcpy(e->p[k], v + 3 * k, sizeof e->p[k]);
    if (kind == EMIT_NET)
      for (int c = 0; c < 3; c++) e->p[3][c] = e->p[0][c] + e->p[2][c] - e->p[1][c];
    e->count1 = kind == EMIT_POINT ? 1 : n;
    e->count2 = kind == EMIT_NET ? m : 1;
  }
  build_emitter_object(g);
  trace_new_entity(g, e);
  return 1;
}

int delete_emitters_from_part(int part, int count, const int *positions) {
  Emitter_group_rec *g = group_of_part(part);
  if (!g || count <= 0 || !positions) return -1;
  return delete_emitter_entities(g, count, positions);
}

// Any mode other than 0 writes. The kind passed in has to match the stored one, which guards
// against a position that has come to mean another entity since it was read.
int emitter_entity_detail(int part, int position, int *kind, int *n, int *m, int mode) {
  Emitter_group_rec *g = group_of_part(part);
  Emitter_entity_rec *e = g ? entity_at(g, position) : nullptr;
  if (!e || !kind || !n || !m) return -1;
  if (mode == 0) {
    *kind = e->kind;
    *n = e->count1;
    *m = e->count2;
    return 1;
  }
  if (is_surface(e->kind) || *kind != e->kind) return -1;
  e->count1 = *n;
  if (e->kind == EMIT_NET) e->count2 = *m;
  // The trace calls take a table index, not a part number, so the number is translated first. Only
  // this part is recomputed; the old traces are deleted before the new count is traced.
  const int i = Part_cross[part];
  delete_from_trace_part(i, g->id, e->serial, 0, 1);
  add_to_trace_part(i, g->id, e->serial);
  rebuild_trace_part(i);
  build_emitter_object(g);
  derived_redraw();
  return 1;
}

int emitter_attribute(int part, int *visible, char *name, float *red, float *green, float *blue,
                      int mode) {
  Emitter_group_rec *g = group_of_part(part);
  if (!g || !visible || !name || !red || !green || !blue) return -1;
  if (mode == 0) {
    *visible = g->visible;
    memcpy(name, g->name, EMITTER_NAME_LEN);
    *red = g->colour[0];
    *green = g->colour[1];
    *blue = g->colour[2];
  } else {
    // A new name is cut to 19 characters and is not compared with the names of other groups.
    // Colour and visibility take effect through the marker rebuild and the show or withdraw step
    // below.
    g->visible = *visible;
    snprintf(g->name, sizeof g->name, "%s", name);
    g->colour[0] = *red;
    g->colour[1] = *green;
    g->colour[2] = *blue;
  }
  build_emitter_object(g);
  if (g->visible == 1)
    announce(g);
  else
    dea_emitter(g->id);
  if (mode == 1) derived_redraw();
  return 1;
}

int get_number_emitters_in_part(int part) {
  const Emitter_group_rec *g = group_of_part(part);
  int n = 0;
  for (const Emitter_entity_rec *e = g ? g->entities : nullptr; e; e = e->next) n++;
  return n;
}

// Formats by kind and cuts the text to size, the NUL included. A part entity shows the name of the
// part whose number is in count1, or an empty text when no such part exists.
void emitter_entity_text(const Emitter_entity_rec *e, char *text, int size) {
  const float(*p)[3] = e->p;
  switch (e->kind) {
    case EMIT_POINT:
      snprintf(text, (size_t)size, "Cursor at %f %f %f", p[0][0], p[0][1], p[0][2]);
      break;
    case EMIT_RAKE:
      snprintf(text, (size_t)size, "Line at %f %f %f    %f %f %f  %d emitters", p[0][0], p[0][1],
               p[0][2], p[1][0], p[1][1], p[1][2], e->count1);
      break;
    case EMIT_NET:
      snprintf(text, (size_t)size, "Plane at %f %f %f    %f %f %f    %f %f %f, %d x %d emitters",
               p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0], p[2][1], p[2][2],
               e->count1, e->count2);
      break;
    case EMIT_PART: {
      const Part_rec *q = part_by_number(e->count1);
      snprintf(text, (size_t)size, "%s", q ? q->name : "");
      break;
    }
    case EMIT_SURF_POINT:
      snprintf(text, (size_t)size, "Surface Point at %f %f", p[0][0], p[0][1]);
      break;
    case EMIT_SURF_RAKE:
      snprintf(text, (size_t)size, "Surface Line at %f %f    %f %f  %d emitters", p[0][0],
               p[0][1], p[1][0], p[1][1], e->count1);
      break;
    case EMIT_SURF_NET:
      snprintf(text, (size_t)size, "Surface Plane at %f %f    %f %f    %f %f, %d x %d emitters",
               p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], e->count1, e->count2);
      break;
    default:
      snprintf(text, (size_t)size, "%s", "");
      break;
  }
}

int get_emitter_entity_list(int part, int *count, char ***texts) {
  *count = 0;
  *texts = nullptr;
  const Emitter_group_rec *g = group_of_part(part);
  if (!g) return -1;
  int n = 0;
  for (const Emitter_entity_rec *e = g->entities; e; e = e->next) n++;
  if (n == 0) return 1;
  // One block: the pointer array, then the texts.
  const size_t text = 161;
  // The block holds n pointers and n texts of 161 bytes, 160 characters and the NUL. Pointers come
  // first because they need alignment and characters do not; with three entities the texts start
  // after the third pointer.
  auto **out = static_cast<char **>(malloc((sizeof(char *) + text) * (size_t)n));
  if (!out) {
    report_alloc_failure(__LINE__, "emitters", "get_emitter_entity_list");
    return -1;
  }
  char *area = reinterpret_cast<char *>(out + n);
  int k = 0;
  for (const Emitter_entity_rec *e = g->entities; e; e = e->next, k++) {
    out[k] = area + text * (size_t)k;
    emitter_entity_text(e, out[k], (int)text);
  }
  *count = n;
  *texts = out;
  return 1;
}

// Collects positions, not ids, so the result holds only until the list changes. The caller
// provides room for each distinct group; unknown parts and ids without a group are passed over,
// and a null numbers array gives a count of 0.
int emitter_list_part(int count, const int *numbers, int *out_count, int *positions) {
  *out_count = 0;
  for (int k = 0; k < count && numbers; k++) {
    const Part_rec *p = part_by_number(numbers[k]);
    if (!p || !p->emitter_group_ids) continue;
    for (int j = 0; j < p->emitter_group_count; j++) {
      int pos = -1;
      if (find_emitter(p->emitter_group_ids[j], nullptr, &pos) != 1) continue;
      bool seen = false;
      for (int q = 0; q < *out_count; q++) seen = seen || positions[q] == pos;
      if (!seen) positions[(*out_count)++] = pos;
    }
  }
  return 1;
}

void emitter_visible_part(int, const int *) { derived_redraw(); }

int delete_emitter(int id) {
  Emitter_group_rec *g = nullptr;
  if (find_emitter(id, &g, nullptr) != 1) return -1;
  (g->prev ? g->prev->next : First_emitter_group) = g->next;
  (g->next ? g->next->prev : Last_emitter_group) = g->prev;
  // The group is already out of the list here, so no walk can reach it while its memory goes. Its
  // id and display list are still read below, which is why the record itself is freed last.
  free_emitter_entities(g->entities);
  dea_emitter(g->id);
  if (g->display_list > 0) {
    // Display list numbers belong to a GL context, so the one holding the marker lists is entered
    // around the delete and left again afterwards.
    const int switched = display_lists_context_enter();
    if (glIsList((GLuint)g->display_list)) glDeleteLists((GLuint)g->display_list, 1);
    display_lists_context_leave(switched);
  }
  free(g);
  return 1;
}

// Takes a table index but matches entities by part number, since that is what count1 holds. Groups
// without an entity on this part are skipped, so their markers are not rebuilt.
void emitter_change_part(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return;
  const int number = parts[i]->number;
  bool changed = false;
  for (Emitter_group_rec *g = First_emitter_group; g; g = g->next) {
    std::vector<const Emitter_entity_rec *> using_part;
    for (const Emitter_entity_rec *e = g->entities; e; e = e->next)
      if (e->kind == EMIT_PART && e->count1 == number) using_part.push_back(e);
    if (using_part.empty()) continue;
    // The markers show the part's nodes: they follow its new geometry.
    changed = retrace_entities(g, using_part) || changed;
    build_emitter_object(g);
    changed = changed || g->visible == 1;
  }
  if (changed) derived_redraw();
}

// Has to be called while the table slot is still filled, because the part number is read from it.
void emitter_delete_part(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return;
  const int number = parts[i]->number;
  for (Emitter_group_rec *g = First_emitter_group; g; g = g->next) {
    // Positions are gathered first and deleted in one go, since deleting during the walk would
    // free the record the loop stands on. The walk yields them in ascending order, as
    // delete_emitter_entities requires.
    std::vector<int> positions;
    int k = 0;
    for (const Emitter_entity_rec *e = g->entities; e; e = e->next, k++)
      if (e->kind == EMIT_PART && e->count1 == number) positions.push_back(k);
    if (!positions.empty()) delete_emitter_entities(g, (int)positions.size(), positions.data());
  }
}

// Appends and picks, but builds no markers and computes no traces; calling add_to_emitter with the
// same kind does the tracing. Corners are stored as the pixels a and b, and n and m are kept as
// given, even if some pixels missed.
int add_picked_surface_entity(Emitter_group_rec *g, int kind, int count, const int *sx,
                              const int *sy, int n, int m, const int a[2], const int b[2]) {
  if (!g || !is_surface(kind) || count < 1) return 0;
  Emitter_entity_rec *e = append_entity(g, kind, &Emitter_entity_counter);
  if (!e) return -1;
  const int hits = pick_surface(e, count, sx, sy);
  // Covers both outcomes in one place: the entity is removed again, and 0 for no hit or -1 for
  // short memory is passed on unchanged.
  if (hits <= 0) {
    drop_last_entity(g);
    return hits;
  }
  e->p[0][0] = (float)a[0];
  e->p[0][1] = (float)a[1];
  e->p[1][0] = (float)b[0];
  e->p[1][1] = (float)b[1];
  e->count1 = n;
  e->count2 = m;
  return 1;
}
