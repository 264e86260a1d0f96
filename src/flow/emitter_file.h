// Emitter groups kept on disk: the archive section "emitters_view" (every
// group with the entity counters and the pending surface pick request), the
// emitter file (chosen groups, appended to the list when read back) and
// group copies.  Both layouts hold the group, entity and element list
// records field by field in big-endian 32-bit words (pointer fields as a
// word that is 0 when there is no such item, 1 otherwise); the picked points
// of a surface entity follow their list record in chunks of at most 999
// words, each an int word count and the words, ended by a count of 0.
// Everything read is checked before it is linked: a short or damaged file
// gives -1 and links no half-read group.
#pragma once

#include <cstdio>

#include "flow/emitters.h"

#define EMITTER_FILE_VERSION 100     // first word of an emitter file
#define EMITTER_CHUNK_WORDS 999      // at most this many words in one chunk
#define EMITTER_MAX_LIST_POINTS 4000000  // points an element list read may hold

// The archive section: mode 0 save, 2 restore, 4 reset (every group goes,
// both counters back to 1); other modes do nothing.  1, or -1 after a
// failed read, write or allocation or a record that does not hold.
int emitters_bkup(FILE *fp, int mode);

// Writes the emitter file path: every group (count < 0) or those at the
// count ascending list positions.  1 or -1.
int save_emitters(const char *path, int count, const int *positions);
// Appends the groups of the emitter file path to the list, each with the
// smallest free id and fresh entity ids.  1 or -1 (groups read whole before
// the failure stay).
int restore_emitters(const char *path);
// Appends one new group named name (its first 19 characters) holding copies
// of the entities of the groups at the count list positions.  1 or -1.
int copy_emitters(const char *name, int count, const int *positions);

// The element data of n points (x, y, z each) in chunks, ended by a 0
// count; false when a write failed.
bool emitter_put_points(FILE *fp, const float (*points)[3], int n);
// Reads element data into the n points of points: false when a read fell
// short, a chunk is not whole points, or the data hold more or fewer than
// n points.
bool emitter_get_points(FILE *fp, float (*points)[3], int n);
