// The query list: one Query_rec per query (a variable along a distance, over
// time, or a curve read back from a file), each holding its XY curve, in one
// doubly linked list from First_query to Query_last in creation order.
// Queries are addressed by their position in the list (0 = head); positions
// shift down when an earlier query is deleted.  The id is a separate number
// used for naming and colouring.
//
// This module owns the records and the list, the creation and display
// defaults, and the rules by which queries follow part, time and variable
// changes.  The curve itself is computed by create_a_query (query_create.h);
// plotters show a curve through the on_plotter flags kept here (plotter.h).
#pragma once

#include <vector>

#define QUERY_CREATE_ATTRIBUTES 28   // creation attributes ("query_ent_var:" keyword ids)
#define QUERY_DISPLAY_ATTRIBUTES 12  // display attributes ("curve:" keyword ids)
#define QUERY_TEXT 80                // bytes of a description or a label, NUL included
#define QUERY_MAX_PLOTTERS 25        // plotters a curve can be shown on
#define QUERY_COLOURS 6              // colours new curves cycle through
#define QUERY_MAX_PARTS 5000         // part numbers of one expanded part list

// Creation attribute slots (create_attr); integer meanings are read through
// our_rint.
enum Query_create_slot {
  QC_TYPE = 0,             // Query_type_code
  QC_PART_ID = 1,          // 1-D part of a 1-D part distance query
  QC_SAMPLES = 2,          // samples (a default of -20 means 20)
  QC_BEGIN_SIMTIME = 3,    // first time of an over-time query
  QC_END_SIMTIME = 4,      // last time of an over-time query
  QC_DIST_CONSTRAIN = 5,   // distance queries: 0 1-D part, 1 line tool, 2 surface line
  QC_TIME_CONSTRAIN = 6,   // over time: 3 node, 4 ijk, 5 point, 6 element, 7 min, 8 max
  QC_SAMPLE_BY = 7,        // 0 value, 1 fft
  QC_NODE_ID = 8,          // node of a node query
  QC_POINT1 = 9,           // 9..11: first line point; the point of a point query
  QC_POINT2 = 12,          // 12..14: second line point
  QC_DISTANCE_IN = 15,     // 1-D part distance measure: 0 x, 1 y, 2 z, 3 length
  QC_FRAME = 16,           // coordinate frame
  QC_VARIABLE = 17,        // variable id
  QC_IJK = 18,             // 18..20: I, J, K
  QC_ELEM_ID = 21,         // element of an element query
  QC_PART_BYNAME = 22,     // not read by the computations
  QC_MARKER_VISIBLE = 23,  // query marker shown
  QC_MARKER_RGB = 24,      // 24..26: marker colour
  QC_MARKER_SIZE = 27      // marker size; -99 from the view
};

// Display attribute slots (display_attr).
enum Query_display_slot {
  QD_VISIBLE = 0,           // curve shown
  QD_RGB = 1,               // 1..3: curve colour
  QD_LINE_WIDTH = 4,        // pixels
  QD_LINE_STYLE = 5,        // 0 solid, 1 dotted, 2 dash
  QD_MARKER = 6,            // 0 none, 1 dot, 2 circle, 3 triangle, 4 square
  QD_MARKER_SCALE = 7,      // marker size factor
  QD_LINE_TYPE = 8,         // 0 none, 1 connect dots, 2 smooth
  QD_SMOOTH_SUBPOINTS = 9,  // points per interval of a smooth curve
  QD_NORMALIZE_X = 10,      // x drawn normalised to 0..1
  QD_NORMALIZE_Y = 11       // y drawn normalised to 0..1
};

enum Query_type_code { QUERY_DISTANCE = 0, QUERY_OVER_TIME = 1, QUERY_FROM_FILE = 2 };

enum Query_constraint_code {
  QUERY_1D_PART = 0,
  QUERY_LINE_TOOL = 1,
  QUERY_SURFACE_LINE = 2,
  QUERY_AT_NODE = 3,
  QUERY_AT_IJK = 4,
  QUERY_AT_POINT = 5,
  QUERY_AT_ELEMENT = 6,
  QUERY_MINIMUM = 7,
  QUERY_MAXIMUM = 8
};

struct Query_rec {
  Query_rec *next, *prev;            // list links, null at the ends
  int id;                            // lowest free positive number at creation
  char description[QUERY_TEXT];      // curve title, unique among queries
  char x_label[QUERY_TEXT];          // x axis label
  char y_label[QUERY_TEXT];          // y axis label (the variable's name)
  int num_parts;                     // entries of part_list
  int *part_list;                    // part numbers, groups expanded; null when none
  float create_attr[QUERY_CREATE_ATTRIBUTES];    // Query_create_slot
  float display_attr[QUERY_DISPLAY_ATTRIBUTES];  // Query_display_slot
  int selected;                      // 1 when the curve is selected
  int on_plotter[QUERY_MAX_PLOTTERS];  // element k 1: shown on plotter k
  int num_segments;                  // curve segments
  int max_segments;                  // allocated length of num_per_segment
  int *num_per_segment;              // points of each segment, in curve order
  int num_points;                    // curve points, the sum of num_per_segment
  int max_points;                    // allocated length of the five point arrays
  float *x_res, *y_res;              // x and y of each point
  float *deriv;                      // spline second derivatives
  float min_value, max_value;        // lowest and highest value of the curve
  float x_at_min, x_at_max;          // time or frequency of the extremes (over time)
  int extreme_entity;                // node or element of a min/max-over-time curve
  int reserved;                      // 0; kept by the archive
  float min_location[3];             // where the lowest value lies (1-D part: [0] = x)
  float max_location[3];             // where the highest value lies
  int location_part;                 // part of an over-time query's location; -1 at creation
  int location_state;                // 0 marker position unknown, 1 known, -1 none given
  float location_xyz[3];             // model position of the query marker
  float *x_pick, *y_pick, *z_pick;   // picked points of a surface-line query, one per sample
  int *found;                        // per surface-line sample: 1 hit, -1 miss
  float curve_min_x, curve_max_x;    // ranges of the defined points; Undefined when none
  float curve_min_y, curve_max_y;
  int log_x_state, log_y_state;      // axis scale of the drawn arrays; -1 refill
  int num_log_segments;              // drawn runs
  int max_log_segments;              // allocated length of num_per_log_segment
  int *num_per_log_segment;          // points per drawn run
  float *x_res_log, *y_res_log;      // drawn x and y (log10 on a logarithmic axis)
  int *pick_part;                    // per surface-line sample: the part number hit, 0 a miss
  int num_picks;                     // surface-line samples picked (entries of the pick arrays)
};

extern Query_rec *First_query;  // head of the list, null when empty
extern Query_rec *Query_last;   // tail of the list, null when empty

// Defaults of new queries, read and written as query -1 (query_create_attribute).
extern float Query_create_defaults[QUERY_CREATE_ATTRIBUTES];
// Display defaults of new curves.
extern float Query_display_defaults[QUERY_DISPLAY_ATTRIBUTES];
// The description given to new queries, "" for the computed one.
extern char Query_default_description[QUERY_TEXT];
// Colours of new curves by (id - 1) mod 6: red, green, blue, yellow, magenta, cyan.
extern const float Query_colour_cycle[QUERY_COLOURS][3];

// The start-up creation and display defaults.
void query_defaults_init();

// ---- records and the list ---------------------------------------------------------------
// The part numbers of a list with each group replaced by its members and
// numbers without a record dropped, at most QUERY_MAX_PARTS of them.
std::vector<int> query_expand_parts(int count, const int *list);
// Appends a query: the parts (groups expanded), the attributes copied, the
// display defaults with the id's colour, the description made unique (desc
// is rewritten in place when a suffix is added; room for QUERY_TEXT bytes),
// the labels and the frame into creation slot 16.  The new query is the only
// selected one.  1, or -1 when no record can be allocated (nothing appended).
int new_query(int id, const float attributes[QUERY_CREATE_ATTRIBUTES], int count,
              const int *part_list, char *desc, const char *x_label, const char *y_label,
              int frame);
// The lowest positive integer no query has as its id.
int create_new_query_id();
// -1 when a query at another position than n has exactly this description, else 1.
int query_name_in_use(int n, const char *desc);
int how_many_query_entities();
// The query at position n, null past the end (or for n < 0).
Query_rec *query_at(int n);
// Mode 0: *count and list (room for every query) receive the positions of
// the selected queries in list order.  Mode 1: only the listed positions
// are selected (positions past the end are ignored).
void current_selected_queries(int *count, int *list, int mode);
// The loaded parts of query n for display or recording: a group member as
// its group, each group once; unloaded parts skipped.  list has room for
// the query's num_parts entries.
void return_parts_for_query(int n, int *count, int *list);
// The plotter indices (ascending) that show query n; returns 25.
int return_plotters_assigned_to_query(int n, int *count, int *list);
// Puts the count queries at positions on plotters: with new_plotter each on
// a plotter of its own, named name (or its description), else on the
// nplot listed plotters alone; rescale fits the plotters' ranges.  Then a
// redraw.  -1 when a plotter cannot be made (the queries before keep
// theirs; no redraw), else 1.
int assign_curve_to_plotter(int count, const int *positions, int new_plotter, int nplot,
                            const int *plotters, int rescale, const char *name);
// Removes the query at position n (nothing when there is none), tells the
// interactive clip and redraws.
void delete_query(int n);
// Frees every query and empties the list (no redraw).
void query_list_reset();
// Frees a record that is in no list, with its arrays.
void query_rec_free(Query_rec *q);
// 1 when a curve value counts in ranges and extremes: neither the servers'
// Undefined nor a value that is no number (NaN or infinite, as a curve
// file or a server may hold).  Ranges made of such values would become
// plotter attributes that no command line can set again.
int query_value_counts(float v);
// The ranges of the defined points of q (Undefined when none).
void compute_query_ranges(Query_rec *q);
// The segments of n points with values y: maximal runs whose values are
// all defined or all Undefined (0 for no point).
int query_count_segments(const float *y, int n);
// Makes num_per_segment hold at least count entries (never shrinking).
// -1 when it cannot grow (kept as it was), else 1.
int query_grow_segments(Query_rec *q, int count);
// Splits the points of q into its segments.  -1 when num_per_segment cannot
// grow (the old segments are kept), else 1.
int query_split_segments(Query_rec *q);
// Makes q's five point arrays hold at least n points (never shrinking).
// -1 when an array cannot grow (every array kept as it was), else 1.
int query_grow_points(Query_rec *q, int n);
// Redraws the scene: the one viewport, or every viewport.
void query_redraw();

// ---- following the model --------------------------------------------------------------
// A part was deleted (deleted 1) or changed (0).
void update_query_after_part_change(int part, int deleted);
// The current time changed: every distance query is computed again.
void update_query_after_time_change();
// A variable was deleted (deleted 1: its queries go, curves from files
// kept) or changed (0: its distance queries are computed again).
void update_query_after_vari_change(int id, int deleted);
// The dependency list was executed: every query that uses a listed part
// (kind -3) or variable (any other kind) is computed again once.
void update_query_by_dependency_list(int count, const int *ids, const int *kinds);
// The query that follows clip part number clip, with its variable id in
// *var_id; -1 when none does.
int check_realtime_clip_query(int clip, int *var_id);
// Computes the query at position n again from the realtime clip surface of
// nodes_per_element nodes per element, and every later query that follows
// the same part with the same variable.  No redraw (called while drawing).
void update_realtime_query(int n, int nodes_per_element);
