// The buffers of the surface an interactive clip or isosurface receives
// from its server after every move, drawn at once by
// display_phase_realtime.  Coordinates and per-node values are indexed by
// node number (entry 0 unused), per-element values by element from 0; the
// connectivity holds n node numbers per element.  The buffers only grow:
// each keeps the entries it holds in its Realtime_big_temp_* count, so the
// redraws of a drag do not allocate.  Both engines read their replies
// through realtime_read_surface, which keeps the channel in step whatever
// fails.
#pragma once

extern float *Realtime_temp_coord[3];       // x, y, z
extern int *Realtime_temp_con;              // connectivity
extern float *Realtime_temp_scalar;         // a scalar per node (or element)
extern float (*Realtime_temp_vector)[3];    // a vector per node (or element)
extern int Realtime_big_temp_coord;         // entries the coordinate arrays hold
extern int Realtime_big_temp_con;
extern int Realtime_big_temp_scalar;
extern int Realtime_big_temp_vector;
// Nodes and elements of the surface last read; both 0 when its coordinates
// and connectivity could not be stored.
extern int Realtime_clip_many_array[2];

// What a fast-surface reply asks to be read after its counts (node count,
// element count, connectivity length): whether a scalar and a vector were
// asked for, and whether each comes per element (else per node).
struct Realtime_surface_want {
  int scalar, scalar_per_element;
  int vector, vector_per_element;
};
// What was read: values usable for colouring (their count matched), and
// whether the coordinates and connectivity are in the buffers.
struct Realtime_surface_got {
  int geometry;  // 1 when coordinates and connectivity were stored
  int scalars;   // 1 when the scalars expected were stored
  int vectors;   // 1 when the vectors expected were stored
};

// Reads, on channel ch, the rest of a fast-surface reply whose counts are
// given: when elements != 0 the 3 x nodes coordinates, the connectivity,
// an int status and, on status 0, the values asked for.  A buffer that
// cannot grow is reported and its value drained, so the next request
// starts in step; a connectivity entry outside 1..nodes counts as a
// failure (nothing drawn).  The line mismatch goes to standard error when
// the vector count differs from the one expected.  0 when the
// channel is still in step, -1 when it broke.
int realtime_read_surface(int ch, const int counts[3], const Realtime_surface_want &want,
                          const char *mismatch, Realtime_surface_got *got);
// The server id in case c of variable id, -1 when it has none there.
int realtime_server_id(int id, int c);
// The variable colouring the part at attribute array a of case c, when
// fringe colouring is on and it has a colouring palette: *type 0 scalar, 1
// vector (-1 none, and then nothing else is set), its server id in case c
// and its order flag (1 per element, 4 per node).
void realtime_colouring(const float *a, int c, int *type, int *server_id, int *order);
// Draws the surface in the buffers for part number n (nodes, elements of
// m nodes each) with display_phase_realtime: no displacement applies, and
// without values to colour it (values false) the part's colouring palette
// is set aside unless it colours by coordinates; slots 22 and 39 are put
// back afterwards.
void realtime_draw(int n, int nodes, int elements, int m, int query, int arrows, bool values);
// Frees every buffer (tests, shutdown).
void realtime_buffers_free();
