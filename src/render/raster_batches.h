// Bounding what a software rasteriser holds while a frame is drawn.  A
// binning rasteriser keeps every triangle sent since its last flush in
// memory (some 200 bytes each) until it has rasterised them: the frame of a
// 4M-node grid with an isosurface and a clip took some 50 MB that way.
// Where the GL is such a rasteriser, the part pass hands it what was sent
// whenever more would pass a budget of vertices, and first waits for the
// batch handed before that one, so that it rasterises one batch while the
// next is sorted into bins (waiting for each in turn made turning a large
// model a third slower).  A large part's solid GL list is compiled as
// consecutive sub-lists, called in turn by the part's own list so that any
// caller of it draws the same, which the part pass calls one by one.  The
// picture is the same; only when the rasteriser works changes.  Elsewhere
// (a GL on a graphics processor, recorded objects) nothing of this is done.
#pragma once

#include <vector>

// Vertices in a batch; also the size of a sub-list. 0 turns the batches off
// (as for any renderer but a software one); -1 until the renderer is seen.
extern long Raster_batch_vertices;

// Before drawing `vertices` more: when they would take the batch past the
// budget, hands the batch to the rasteriser and waits for the one before.
void raster_batch_take(long vertices);

// Compiling a part's solid GL list `list` (a GL list must not be open): the
// list's content goes into sub-lists from here on.  False (nothing done)
// when batches are off or the part is too small to need them; the caller
// then compiles into the list itself.
bool list_chunks_begin(unsigned int list, long expected_vertices);
// True when the builder, at a point outside any begin/end block with
// `vertices` sent so far, should end the current sub-list and start another
// (list_chunks_next).
bool list_chunks_due(long vertices);
void list_chunks_next(long vertices);
// Ends the sub-list being compiled and compiles the part's list as the calls
// of its sub-lists.
void list_chunks_end(long vertices);
// Whether a sub-list is being compiled now.
bool list_chunks_compiling();
// The sub-lists of `list` and their vertex counts; null when it has none.
struct List_chunk {
  unsigned int list;
  long vertices;
};
const std::vector<List_chunk> *list_chunks_of(unsigned int list);
// Deletes the sub-lists of `list` (when its content is replaced or the list
// deleted).
void list_chunks_forget(unsigned int list);
