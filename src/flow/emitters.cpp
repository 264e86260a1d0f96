// Emitter groups (see emitters.h).  This module owns the group list and
// the two entity counters; entities are changed in place by the trace
// maintenance (emitter_entity_change) and nowhere else.
#include "flow/emitters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "derived/derived_road.h"
#include "flow/trace.h"
#include "model/part_table.h"
#include "model/tools.h"

Emitter_group_rec *First_emitter_group = nullptr;
Emitter_group_rec *Last_emitter_group = nullptr;
int Emitter_entity_counter = 1;
int Emitter_detail_entity_counter = 1;

int new_emitter(int *position, char *name) {
  bool used[EMITTER_MAX_ID + 1] = {false};
  int count = 0;
  for (Emitter_group_rec *g = First_emitter_group; g; g = g->next, count++)
    if (g->id >= 1 && g->id <= EMITTER_MAX_ID) used[g->id] = true;
  int id = 1;
  while (id <= EMITTER_MAX_ID && used[id]) id++;
  if (id > EMITTER_MAX_ID) return -1;
  auto *g = static_cast<Emitter_group_rec *>(calloc(1, sizeof(Emitter_group_rec)));
  if (!g) return -1;
  g->id = id;
  g->colour[0] = g->colour[1] = g->colour[2] = 1.0f;
  if (name && name[0])
    snprintf(g->name, sizeof g->name, "%s", name);
  else
    snprintf(g->name, sizeof g->name, "Emitter group %d", id);
  if (name && !name[0]) snprintf(name, EMITTER_NAME_LEN, "%s", g->name);
  g->prev = Last_emitter_group;
  if (Last_emitter_group)
    Last_emitter_group->next = g;
  else
    First_emitter_group = g;
  Last_emitter_group = g;
  if (position) *position = count;
  return 1;
}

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

void list_to_unique_emitter(int *position) {
  if (!position || *position < 0) return;
  int k = 0;
  for (Emitter_group_rec *g = First_emitter_group; g; g = g->next, k++)
    if (k == *position) {
      *position = g->id;
      return;
    }
}

namespace {

Emitter_group_rec *group_at(int pos) {
  int id = pos;
  list_to_unique_emitter(&id);
  Emitter_group_rec *g = nullptr;
  return find_emitter(id, &g, nullptr) == 1 ? g : nullptr;
}

Emitter_entity_rec *append_entity(Emitter_group_rec *g, int kind, int *counter) {
  auto *e = static_cast<Emitter_entity_rec *>(calloc(1, sizeof(Emitter_entity_rec)));
  if (!e) return nullptr;
  e->kind = kind;
  e->serial = (*counter)++;
  Emitter_entity_rec **at = &g->entities;
  while (*at) at = &(*at)->next;
  *at = e;
  return e;
}

void free_entity(Emitter_entity_rec *e) {
  if (e->elements) {
    free(e->elements->points);
    free(e->elements);
  }
  free(e);
}

// The first trace part whose first group is g gets the new entity's traces.
void trace_new_entity(const Emitter_group_rec *g, const Emitter_entity_rec *e) {
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    if (!p || p->group || p->type != PART_TRACE || p->emitter_group_count < 1 ||
        !p->emitter_group_ids || p->emitter_group_ids[0] != g->id)
      continue;
    add_to_trace_part(i, g->id, e->serial);
    const Derived_road_hooks &h = Derived_road_calls;
    if (h.make_part) h.make_part(p->number);
    if (p->solid_built && h.make_part_solid) h.make_part_solid(p->number);
    break;
  }
  derived_redraw();
}

}  // namespace

int add_to_emitter(int pos, int kind, int n, int m) {
  Emitter_group_rec *g = group_at(pos);
  if (!g || (kind != EMIT_POINT && kind != EMIT_RAKE && kind != EMIT_NET && kind != EMIT_PART))
    return -1;
  Emitter_entity_rec *e = append_entity(g, kind, &Emitter_entity_counter);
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
  trace_new_entity(g, e);
  return 1;
}

int add_bydetailto_emitter(int pos, int kind, int n, int m, const float *v) {
  Emitter_group_rec *g = group_at(pos);
  if (!g || !v || (kind != EMIT_POINT && kind != EMIT_RAKE && kind != EMIT_NET)) return -1;
  Emitter_entity_rec *e = append_entity(g, kind, &Emitter_detail_entity_counter);
  if (!e) return -1;
  const int corners = kind == EMIT_POINT ? 1 : kind == EMIT_RAKE ? 2 : 3;
  for (int k = 0; k < corners; k++) memcpy(e->p[k], v + 3 * k, sizeof e->p[k]);
  if (kind == EMIT_NET)
    for (int c = 0; c < 3; c++) e->p[3][c] = e->p[0][c] + e->p[2][c] - e->p[1][c];
  e->count1 = kind == EMIT_POINT ? 1 : n;
  e->count2 = kind == EMIT_NET ? m : 1;
  trace_new_entity(g, e);
  return 1;
}

int delete_emitter(int id) {
  Emitter_group_rec *g = nullptr;
  if (find_emitter(id, &g, nullptr) != 1) return -1;
  (g->prev ? g->prev->next : First_emitter_group) = g->next;
  (g->next ? g->next->prev : Last_emitter_group) = g->prev;
  for (Emitter_entity_rec *e = g->entities; e;) {
    Emitter_entity_rec *next = e->next;
    free_entity(e);
    e = next;
  }
  free(g);
  return 1;
}

void emitter_change_part(int) {}

void set_surf_emitter_num(int) {}
void set_surf_quick_info(int, const int *, int, const int *, const float *, int, int, int) {}
