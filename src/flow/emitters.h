// Emitter groups of particle traces: the groups in creation order, each
// with its chain of entities (points, rakes, nets, part and surface
// emitters) from which the trace parts take their seeds.  This module owns
// the list and the entity counters; trace parts keep group ids, never
// pointers.  The group display objects, the surface picking and the
// emitter file arrive later; until then groups are never drawn and no
// surface entity is picked.
#pragma once

#define EMITTER_NAME_LEN 20   // bytes of a group name with its NUL
#define EMITTER_MAX_ID 99     // group ids run 1..99

// Emitter_kind_code of an entity.
enum {
  EMIT_POINT = 3,
  EMIT_RAKE = 4,
  EMIT_NET = 5,
  EMIT_PART = 7,
  EMIT_SURF_POINT = 100,
  EMIT_SURF_RAKE = 101,
  EMIT_SURF_NET = 102
};

// The model points picked for a surface entity.
struct Emitter_element_list_rec {
  int count;        // picked points
  float (*points)[3];  // count rows of x, y, z, owned
};

struct Emitter_entity_rec {
  Emitter_entity_rec *next;  // next entity of the group, null at the end
  int kind;                  // Emitter_kind_code
  int serial;                // entity id from an entity counter
  float p[4][3];             // A, B, C, D: point/rake/net corners (A, B screen fractions on surfaces)
  int count1;                // N: points along A-B; a part emitter's part number
  int count2;                // M: points along A-D; 1 for points and rakes
  Emitter_element_list_rec *elements;  // surface kinds: picked points; null otherwise
};

struct Emitter_group_rec {
  Emitter_group_rec *next;   // next group, null at the end
  Emitter_group_rec *prev;   // previous group
  char name[EMITTER_NAME_LEN];  // "Emitter group %d" by default
  int id;                    // 1..99, unique among the groups
  int spare[2];              // always 0
  float colour[3];           // marker colour, 1 1 1 at creation
  int display_list;          // marker object, 0 none
  int visible;               // 1 markers shown
  Emitter_entity_rec *entities;  // first entity, in insertion order
};

extern Emitter_group_rec *First_emitter_group;  // null when there is none
extern Emitter_group_rec *Last_emitter_group;
extern int Emitter_entity_counter;         // next id of an entity added at a tool, from 1
extern int Emitter_detail_entity_counter;  // next id of an entity added by coordinates, from 1

// Creates a group with the smallest free id of 1..99 at the end of the list;
// *position gets its list position; an empty name becomes "Emitter group
// %d" and is written back (name holds EMITTER_NAME_LEN bytes).  1, or -1
// when no id is free or memory is short.
int new_emitter(int *position, char *name);
// 1 with the group of that id and its 0-based position, -1 when none.
int find_emitter(int id, Emitter_group_rec **group, int *position);
// A valid list position becomes that group's id; anything else stays.
void list_to_unique_emitter(int *position);
// Adds to the group at list position pos an entity at the current tool
// (3 cursor point, 4 line rake of n points, 5 plane net of n x m points) or
// emitting from part number n (7), then has the first trace part whose
// first group it is compute the entity's traces.  Surface kinds wait for
// the surface picking, which is not built: -1.  1, or -1 for an unknown
// group or kind.
int add_to_emitter(int pos, int kind, int n, int m);
// As add_to_emitter from explicit coordinates: 3 point v[0..2], 4 rake
// v[0..5], 5 net corners v[0..8] (the fourth corner A + C - B).  1 or -1.
int add_bydetailto_emitter(int pos, int kind, int n, int m, const float *values);
// Unlinks and frees the group of that id.  1, or -1 when none.
int delete_emitter(int id);

// After the part at table index i changed: recomputes the traces of the
// emitter groups that use it.  Placeholder: nothing.
void emitter_change_part(int i);

// Hand a surface emitter over to the interactive surface pick: group list
// position, then the trace part (when add is 1), parents, settings, counts
// and surface kind (100..102).  The pick is not built yet: nothing is armed.
void set_surf_emitter_num(int pos);
void set_surf_quick_info(int add, const int *trace_part, int m, const int *parents,
                         const float *settings, int n, int n2, int kind);
