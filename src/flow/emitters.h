// Emitter groups of particle traces: the groups in creation order, each
// with its chain of entities (points, rakes, nets, part and surface
// emitters) from which the trace parts take their seeds.  This module owns
// the list and the entity counters; trace parts keep group ids, never
// pointers.  Each group has a GL list of markers where its seeds lie.
// Entity ids are unique within a group: an id a counter offers that the
// group already uses is passed over, so traces (keyed by group and entity
// id) always name one entity.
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
  int display;               // surface kinds: the graphics display picked in (0 main, 1 detached)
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
// 1 with the group of that id and its 0-based position, -1 when none (the
// position then counts all groups).
int find_emitter(int id, Emitter_group_rec **group, int *position);
// A valid list position becomes that group's id; any other value becomes
// -1, which names no group (so it is never taken as an id).
void list_to_unique_emitter(int *position);
// 1 when a group has exactly this name, else 0.
int check_emitter_name(const char *name);
// The number of groups and a new array of new EMITTER_NAME_LEN-byte copies
// of their names (caller frees each and the array); nothing is allocated
// when there is none.
void get_emitter_groups(int *count, char ***names);
// Adds to the group at list position pos an entity at the current tool
// (3 cursor point, 4 line rake of n points, 5 plane net of n x m points) or
// emitting from part number n (7), or registers the group's newest surface
// entity (100..102, appended by the surface pick); then the first trace
// part whose first group it is computes the entity's traces.  1, or -1 for
// an unknown group or kind.
int add_to_emitter(int pos, int kind, int n, int m);
// As add_to_emitter from explicit coordinates: 3 point v[0..2], 4 rake
// v[0..5], 5 net corners v[0..8] (the fourth corner A + C - B); surface
// kinds from fractions of the graphics display picked on the shown parts:
// 100 the pixel at (v[0], v[1]), 101 n pixels from (v[0], v[1]) to (v[2],
// v[3]), 102 m rows of n such pixels (one column or row at the start when
// n or m is 1).  Hits only are kept; no hit adds nothing.  1 or -1.
int add_bydetailto_emitter(int pos, int kind, int n, int m, const float *values);
// Deletes the entities at the ascending positions of the first group of
// trace part number part and the traces they made.  1, or -1 for a count
// of 0, no such trace part or group, or a position past the end (the
// deletion stops there).
int delete_emitters_from_part(int part, int count, const int *positions);
// Entity `position` of trace part number part's first group: mode 0 reads
// kind, N and M; mode 1 sets N (and M of a net) when *kind is its kind and
// it is not a surface entity, and recomputes its traces.  1 or -1.
int emitter_entity_detail(int part, int position, int *kind, int *n, int *m, int mode);
// The first group of trace part number part: mode 0 reads visibility, name
// (EMITTER_NAME_LEN bytes) and colour, mode 1 sets them and redraws; both
// rebuild its markers and show or withdraw them.  1 or -1.
int emitter_attribute(int part, int *visible, char *name, float *red, float *green,
                      float *blue, int mode);
// The number of entities of trace part number part's first group, 0 none.
int get_number_emitters_in_part(int part);
// One text per entity of trace part number part's first group, in a new
// block (one free of *texts releases it); 1, or -1 without a group.
int get_emitter_entity_list(int part, int *count, char ***texts);
// The distinct list positions of the groups of the count trace parts, in
// order of first use; 1.
int emitter_list_part(int count, const int *numbers, int *out_count, int *positions);
// Changes nothing; redraws.
void emitter_visible_part(int count, const int *numbers);
// Unlinks and frees the group of that id and withdraws its markers.  1, or
// -1 when none.
int delete_emitter(int id);
// (Re)builds the group's marker display list.
void build_emitter_object(Emitter_group_rec *g);
// Rebuilds every group's markers after the GL lists were lost.
void recreate_all_emitters();

// The smallest group id of 1..99 no group uses, -1 when none is free.
int free_emitter_id();
// Appends g (a complete group) at the end of the list; its position.
int link_emitter_group(Emitter_group_rec *g);
// Frees the chain of entities from e with their element lists.
void free_emitter_entities(Emitter_entity_rec *e);

// After the part at table index i changed: the streamline trace parts
// recompute the traces of every part entity emitting from it.
void emitter_change_part(int i);
// Before the part at table index i goes: every part entity emitting from
// it is deleted with its traces.
void emitter_delete_part(int i);

// The text of entity e as the emitter lists show it (at most 160 chars).
void emitter_entity_text(const Emitter_entity_rec *e, char *text, int size);

// Picks the count pixels (sx, sy: display 0's graphics window from its
// lower left corner) in the current viewport's view and, when any lies on a
// surface, appends to group g a surface entity of kind (100..102) whose
// element list holds the hits in pixel order, with its id from
// Emitter_entity_counter, N = n, M = m, A = pixel a and B = pixel b.  1
// added, 0 nothing hit (nothing added), -1 memory short.
int add_picked_surface_entity(Emitter_group_rec *g, int kind, int count, const int *sx,
                              const int *sy, int n, int m, const int a[2], const int b[2]);
