// Settings of the interactive probe.  The query list's realtime clip calls
// (check_realtime_clip_query, update_realtime_query) come with query.h.
#pragma once

#include <string>
#include <vector>

#include "query/query.h"

#define IQ_ATTRIBUTES 32  // slots of the probe's attribute vector; 19 is "marker_size"

#define IQ_ACTION 4   // slot: 0 off, 1 surface, 2 cursor or point
#define IQ_METHOD 5   // slot: 0 continuous, 1 pick

// Mode 0 reads, 1 stores the probe's attribute vector.  No probe exists
// yet: neither mode changes anything.
void iq_attributes(float (&attributes)[IQ_ATTRIBUTES], int mode);
// One probe query at the current probe location (the pointer, or the cursor
// point for the cursor action).  No probe exists yet: nothing is queried.
// A pick that made an entry is recorded as a "query_interact: pick" line
// (a surface pick with the pointer's place in the graphics window; a cursor
// pick of the pick method without values: the cursor's own lines move it),
// so that a played record makes the same entry.  1 when an entry was made.
int iq_get_values();
// The pick of a played "query_interact: pick" line: a surface pick at the
// fractions (fx, fy) of display 0's graphics window from its lower left
// corner, or a cursor pick at the cursor tool.  1 when an entry was made.
int iq_pick_at(float fx, float fy);

// The probe's markers and labels in the current viewport (probe_labels.cpp):
// a ball at each entry and its id and values beside it, where its part is
// shown.
void display_iq_values();
struct Iq_entry_rec;
// The label of one entry under the settings a: the id field (node, with its
// I, J, K when known, or element) and the value fields the settings ask
// for, each non-empty one preceded by three blanks; "" when none.
std::string iq_label_text(const Iq_entry_rec &e, const float *a);
// The query markers in the current viewport (query_markers.cpp): a ball
// where each query with a visible marker is taken, the line tool's line,
// the surface line's path.  May ask a server where a marker over time lies.
void display_query_locations();

// ---- the settings block ------------------------------------------------------------------
// Iq_attr holds IQ_WORDS floats; word k is the value of keyword row k of
// "query_interact:".  iq_attributes copies exactly these words (the rest of
// an IQ_ATTRIBUTES buffer is left alone).
#define IQ_WORDS 24
enum {
  IQ_TYPE = 0,             // probe variable's type: 0 scalar, 1 vector, 2 coordinates
  IQ_VARIABLE = 1,         // probe variable's id, -1 none
  IQ_SEARCH = 2,           // 1 exact, 0 closest node
  IQ_DISPLAY_ID = 3,       // node or element id shown
  IQ_LABEL_VISIBLE = 6,    // labels drawn
  IQ_LABEL_RGB = 7,        // 7..9 label colour
  IQ_LABEL_ON_TOP = 10,    // labels without depth test
  IQ_VECTOR_BY = 11,       // 11..14 vector x, y, z, magnitude shown
  IQ_COORD_BY = 15,        // 15..17 coordinate x, y, z shown
  IQ_MARKER_VISIBLE = 18,  // a ball at each entry
  IQ_MARKER_SIZE = 19,     // ball radius; IQ_AUTO_SIZE = from the view
  IQ_MARKER_RGB = 20,      // 20..22 marker colour
  IQ_DISPLAYED = 23,       // entries kept
};
#define IQ_AUTO_SIZE (-99.0f)
// Action codes (word IQ_ACTION and an entry's action).
enum {
  IQ_NONE = 0,
  IQ_SURFACE = 1,
  IQ_CURSOR = 2,
  IQ_ELEMENT = 3,
  IQ_IJK = 4,
  IQ_NODE = 5,
  IQ_XYZ = 6,
};
// What a given-entity probe returns when the action does not match the
// entity or no part has the number.
#define IQ_NO_MATCH (-3)

// ---- the probe stack -----------------------------------------------------------------------
// One probed location, oldest first in the stack.  Parts are addressed by
// their index in the part table.
struct Iq_entry_rec {
  int action;            // action code 1..6 that made it; negative while not found now
  int node;              // node number, -1 none
  int elem;              // element index of a surface pick within its part
  int elem_id;           // element id, -1 none
  int part;              // index in parts
  float xyz[3];          // model position
  int ijk[3];            // I, J, K; -1 each when absent
  float output[4];       // scalar in [0]; vector x, y, z, magnitude; coordinates x, y, z
  int node_for_elem[3];  // nodes of the picked face triangle (surface picks)
  float node_weights[3]; // their interpolation weights
};

extern int Iq_count;          // valid entries
extern int Iq_capacity;       // entries kept (word IQ_DISPLAYED rounded)
extern int Iq_active;         // 1 while probe values exist
extern float Iq_last_time;    // current time of the last computation, -1 none yet
// Entry e (0 the oldest) while e < Iq_count, else null.
const Iq_entry_rec *iq_entry(int e);

// Drops the oldest entry (the later ones move up); the count falls by one.
void push_iq_stack();
// Fills the output values of entry e from the part arrays or the coordinates.
void iq_calc_output(int entry);
// The entries of a restored archive in place of the stack, oldest first,
// with their values as they were saved and last_time the current time they
// were computed at; an entry whose part is not loaded is left out, and the
// newest are kept where the settings keep fewer.  The settings block must
// be restored first.
void iq_restore_entries(const std::vector<Iq_entry_rec> &entries, float last_time);
// Variable id -1: the probe off and emptied (a case went); else the type
// and id become the probe variable and existing entries are computed again.
void set_working_iq_variable(int type, int var_id);
// Copies the oldest min(max, Iq_count) entries; *count gets how many; the
// distance between the first two positions, 0 for fewer than two.
void get_iq_stack_values(int max, int *count, int *action, int *node, int *elem_id,
                         float (*xyz)[3], int (*ijk)[3], float (*output)[4], float *distance);

// "point get query" on the current case's server: 1 found, -1 not (node
// and IJK always start at -1).  With no_node_info 0 the nearest node's
// position replaces *position and its number and IJK come back.
int query_interactive_point_in_space(int *node, int ijk[3], int *element, int *part_number,
                                     float position[3], int var_id, float values[3],
                                     int no_node_info);
// "point get node" on the part's own server (when its case has the ids
// asked for): the node (and IJK) or the element id at position.
int given_xyz_get_node_and_elem_num(int *node, int *elem_id, const float position[3], int ijk[3],
                                    int part_index, int want_node, int want_elem);

// Given-entity probes for part number part: the server's status (1 found),
// or IQ_NO_MATCH.  kind 4 IJK (values rounded), 6 XYZ.
int query_interactive_node(int node, int part);
int query_interactive_element(int elem_id, int part);
int query_interactive_xyzijk(const float values[3], int part, int kind);
// Their shared end: "point get query" at position, then a new entry.
int query_interactive_push(const float position[3], int part_index, int value, int j, int k);

// ---- the value listing ---------------------------------------------------------------------
// The listing of the entries: the heading line and the lines, one per entry
// with the distance line for exactly two (both empty with no entries).
void intrprobeq_listing(std::string *heading, std::string *text);
// Rebuilds the panel's listing (nothing until the panel exists).
void intrprobeq_valueinfo_initref();
// Writes the heading, a line of '-' as long, the listing and a newline to
// file (a leading '~' expanded), whole or not at all.  1, or -1 after the
// error box.
int intrprobeq_text_save(const char *file);

// What the panel does for the probe; it sets the entries when built.
struct Probe_windep_rec {
  void (*listing)();    // shows the listing again
  void (*refresh)();    // refreshes the whole panel
};
extern Probe_windep_rec Probe_windep;

// The probe as at start: default settings, no entries.
void iq_probe_reset();
// Adds the probe's hooks (part deletion, case removal, reset); app start-up.
void probe_install_hooks();
