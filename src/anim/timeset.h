// Time sets of the loaded cases and the overall time line built from them
// (the tables live in model/time_steps.h), the rules each set follows
// between and beyond its times, and the time-set scales.
#pragma once

#include <cstdio>

#include "client/cases.h"
#include "model/time_steps.h"

#define TIMESET_NAME_LEN 80  // bytes of a name, NUL included (78 characters kept)
#define TIMESET_RULES 5      // rule codes 0 undefined, 1 interpolate, 2 nearest, 3 left, 4 right
#define TIMESET_SPAN_INFO 13 // ints of the rules a server reports for a set
#define TIMESET_RECORD_BYTES 176  // bytes of a record image in the "timesets" section

enum Timeset_kind {
  TIMESET_UNASSIGNED = -1,
  TIMESET_GEOMETRY = 5,           // model geometry
  TIMESET_MEASURED_GEOMETRY = 6,  // measured geometry
  TIMESET_MODEL_VARIABLES = 9,    // variables on model parts
  TIMESET_MEASURED_VARIABLES = 10 // variables on measured parts
};

struct Timeset_rec {
  char name[TIMESET_NAME_LEN];           // as the server sent it, NUL-terminated
  int step_defn[3];                      // rule before the first time, between times, after the
                                         // last; [0] -1 = not received yet
  int leftof_allowed[TIMESET_RULES];     // 1 = that rule may be chosen for step_defn[0]
  int between_allowed[TIMESET_RULES];    // ... for step_defn[1]
  int rightof_allowed[TIMESET_RULES];    // ... for step_defn[2]
  int time_count;                        // entries of times
  float *times;                          // ascending; owned by the record; null when count 0
  float time_at_current;                 // the set's time now, or Undefined
  int case_index;                        // 0..15
  int server_id;                         // the server's id of the set
  int kind;                              // Timeset_kind
};

// ---- table maintenance (the time-step reader) ----------------------------------
// Appends a zero-filled record for the case and the server id passed in
// *id; *id becomes its client index, or -1 when the table is full or no
// memory (nothing added; the full table is reported).
void create_new_timeset(int *id, int case_index);
// A copy, of kind new_kind, of the first of the four indices that is not
// -1; its client index, or -1.
int duplicate_timeset(int geometry, int measured_geometry, int model_variables,
                      int measured_variables, int new_kind);
// Frees record index and closes the gap.
void delete_a_timeset(int index);
// Frees every record; Timeset_cnt 0.
void free_the_timesets();
// The client index of each kind held for (server id, case), else -1.
void time_set_exists(int server_id, int case_index, int *geometry, int *measured_geometry,
                     int *model_variables, int *measured_variables, int *unassigned);
// *id (a server id, or -1) becomes the client index of the set of that
// kind, or -1.
void given_server_timeset_return_client(int *id, int case_index, int kind);
// Widens the overall time range with the set's first and last time.
void setup_overall_time_values(int index);
// The merged time line: its number of steps; with store 1 also the entries
// of Time_steps (sized by the caller) and Time_tot_steps.
int build_total_timeline(int store);
// Reads a set's rules and its time now from the case's server. 0, or -1
// when the channel failed; a count other than 13 is drained and reported,
// and the set keeps its rules.
int receive_time_span_info(int index, int case_index);
// "set timespan info": all 0 the one set to its case, else every set to
// every connected case that has one. 0, or -1 when a send failed.
int send_time_span_info(int index, int all);
// Drops the records' times in step_defn[0] so the next span info is taken.
void timeset_mark_span_undefined(int index);

// ---- rule changes ----------------------------------------------------------------
// Mode 0 copies the rules, name, allowed flags and case out; mode 1 stores
// the rules and flags and marks the set changed. -1 for a bad index, else 1.
int timeset_partialattributes(int index, float step_defn[3], char *name, int leftof_allowed[5],
                              int between_allowed[5], int rightof_allowed[5], int *case_index,
                              int mode);
// Sends the changed sets and makes the current time active again.
void update_timeset_boundaries();

// ---- queries ------------------------------------------------------------------------
// 1 when the variable has no value now on the part at table index part.
int check_variable_exists_at_current_time(int var_id, int part);
int timeset_getcnt();
int num_times_in_timeset(int index);
// Everything about one set; times must hold time_count floats and
// variable_ids Var_avail_cnt ints (either may be null). -1 for a bad index.
int timeset_attributes(int index, float step_defn[3], char *name, int leftof_allowed[5],
                       int between_allowed[5], int rightof_allowed[5], int *time_count,
                       float *times, float *time_at_current, int *variable_count,
                       int *variable_ids, int *kind, int *case_index);
// The sets the details graphs draw: mode 0 out, mode 1 in (and redraw).
void timesets_selected(int *count, int *indices, int *fullrange, int mode);

extern float Timeset_range_min;  // smallest first time since the last reset
extern float Timeset_range_max;  // largest last time since the last reset
extern int Timeset_range_set;    // 1 once the range holds a set
extern int Timeset_span_pending; // -1 never used, 1 changes to send, 0 none

// The archive section "timesets": modes 0 save, 2 restore, 4 reset. 1 or -1.
int timeset_bkup(FILE *fp, int mode);
#define TIMESET_BKUP_EMPTY_BYTES 38552

// Time-set scales of the solution-time dialog: drawn by the drawer the
// dialog installs when it is built (nothing to draw before); a press in a
// scale has no effect.
extern void (*Timeset_graph_drawer)();
void draw_timeset_area_gl();
void manage_timeset_gl(int scale);
