// Vector arrow parts: per case one part of type PART_ARROW made from the
// selected parts of that case, its arrows (straight ones placed on each
// parent, or curved ones traced from the parents) held in its line object
// only; rebuilt in place when its settings, the time, a palette or a
// parent change.  Also the parents of created parts as the lists show
// them, the arrows that follow an interactive clip, and the arrows handed
// to the VRML writer.
#pragma once

// Makes the vector arrow parts of the given parts (groups expanded): one
// per case that has a parent (a part that is no arrow part and not shown as
// a bounding box) of which one is usable (holds the arrow variable's
// vectors, or is not loaded on the client).  settings: the 108 creation
// attributes; description: the names, null for "Vector Arrow part".  The
// new numbers become the newest created parts; the scene is redrawn.
void vector_arrow(int count, const int *numbers, const float *settings, const char *description);

// The part numbers a created (non-group) part was made from, in a new heap
// list (caller frees), a parent inside a group given as its group (each
// group once), numbers that no longer exist left out.  Count 0 and no list
// for a part without parents, a group or an unused number.  1, or -1 when
// the list cannot be allocated.
int get_created_part_list(int number, int *count, int **list);

// Rebuilds the vector-arrow part at table index i, changing its arrow type
// from old_type to new_type (slot 82 before and after); curved arrows are
// traced again when recompute is 1, else only redrawn from the curves held.
// An inactive part is left alone and counts no vertex.
void modify_vector_arrow(int i, int old_type, int new_type, int recompute);

// ---- arrows that follow a realtime clip ------------------------------------------------
// The number of the first visible arrow part whose one parent is the clip
// part `clip`, or -1 (also for a group, whose outputs stay untouched).
// *arrow_var receives its arrow variable and *colour_var the variable of
// its palette when fringe colouring applies (-1 otherwise).
int check_realtime_clip_arrow(int clip, int *arrow_var, int *colour_var);
// Draws the arrows of arrow part index `arrow` on the realtime surface of
// node entries a (nodes 1..a-1), b elements of n nodes (coordinates x, y,
// z, connectivity of node numbers, scalars and vectors with the number of
// entries each array holds) at once with the current GL state: no
// thinning, projection, offset or displacement.
void build_arrows_fast(int arrow, int a, int b, float *const coord[3], const int *connectivity,
                       int n, const float *scalars, const float (*vectors)[3], int scalar_count,
                       int vector_count);

// ---- VRML ------------------------------------------------------------------------------
// Puts the vertices and colours of arrow part index `part` into the VRML
// buffer from its first row (Vrml_vector_arrow_num_vertex says how many).
void vrml_vector_arrow(int part);
