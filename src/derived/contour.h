// Contour-line parts, computed on the client from the geometry and values
// its parents already hold: the lines on which one variable equals the
// level values of its palette (and evenly spaced sub-levels between them),
// the rebuild that follows a change of parents, settings or palette, and
// the level-number labels recorded with the lines.
//
// A contour part is a part record of type 2 whose elements are two-node
// bars.  Besides the common fields it uses: children (the parents, in
// selection order), trace_c and trace_d (per parent the nodes and the bars
// it contributed), contour_seg_flags (per bar the palette level index the
// bar lies on, -1 for a sub-level bar) and contour_labels_placed (1 once
// the label pass chained the bars of the current build).
#pragma once

// Contour slots of the attribute array (besides 0 frame, 6 active, 33
// element representation and 50 variable id).
enum {
  CONTOUR_SLOT_OFFSET = 65,       // lift off the parent surfaces along the node normals
  CONTOUR_SLOT_COMPONENT = 89,    // palette component: 0 magnitude, 1..3 X, Y, Z
  CONTOUR_SLOT_SUBLEVELS = 90,    // lines between two levels, 0..20
  CONTOUR_SLOT_LABELS = 91,       // labels shown when exactly 1.0
  CONTOUR_SLOT_SPACING = 92,      // arc length between labels, > 0
  CONTOUR_SLOT_LABEL_RGB = 93     // 93..95 label colour, 0..1
};
#define CONTOUR_MAX_SUBLEVELS 20   // sub-level lines between two levels, at most
#define CONTOUR_FACE_NODES 20      // nodes of a face the builder takes, at most

// With index 0 creates one contour part per active case from the selected
// parts of that case (groups expanded; contours, discrete particles,
// traces, profiles, arrows and tensor glyphs left out), with the 108
// creation slots attr and the name desc (null: "Contour part").  With the
// table index of an existing contour part rebuilds it in place from its own
// parents and attributes (attr is then its own array).  Redraws and reports
// the parts made as the newest.  1.
int contour(int count, const int *numbers, const float *attr, int index, const char *desc);
// Rebuilds the contour part at table index i when it is active, then
// brings its copies up to date and rebuilds the vector-arrow and profile
// parts made from it.  A copy is brought up to date from its source.
void modify_contour(int i);
// 1 when the variable can be contoured, 0 when its values are per element
// (or the id is not in the variable table).
int check_variable_for_contour_generation(int var_id);

// Records the labels of the contour part at table index i into the line
// object being recorded, when its labels are shown: the level number at
// the start of every line and then every label spacing along it.
void contour_label(int i);
// Reorders bar_count bars (pairs of node numbers below node_rows) into
// chains, head to tail; with tag_flag set the tags follow their bars.  A
// run that cannot be chained whole prints "reordering failed!" and is left
// as it was.
void order_contour_bars(int *pairs, short *tags, int bar_count, int node_rows, int tag_flag);

// Points copy at the geometry and values of its source (shared, never
// freed through the copy) and takes its ranges and extents: how a copy of a
// contour or profile follows its source's rebuild.
struct Part_rec;
void derived_copy_take_over(Part_rec *copy, const Part_rec *source);

// The rebuild of a client-built part (contour or profile, as type) at
// table index i: nothing for an inactive part; a copy is brought up to date
// from its source.  Otherwise rebuild(i) builds it in place from its
// parents; then its copies take over its arrays, and the vector arrows (and,
// for a contour, the profiles) made from it are rebuilt.  objects(number)
// rebuilds a part's display objects.
void derived_client_rebuild(int i, int type, void (*rebuild)(int i),
                            void (*objects)(int number));

// The arrow rebuild the contour and profile rebuilds call for the arrows
// made from them; a test installs its own to watch the calls.
extern void (*Derived_arrow_rebuild)(int i, int old_type, int new_type, int recompute);
