// The part table's records as the part subsystem makes and frees them:
// creation with unique names (the table itself, its arrays and queries are
// in model/part_table.h, the per-case data directories in
// model/case_paths.h).  Part discovery, extents and geometry transfer are
// declared at the end and live in read_geom.cpp.
#pragma once

#include <vector>

#include "client/cases.h"
#include "model/case_paths.h"
#include "model/part_table.h"

// ---- records ---------------------------------------------------------------------
// Makes the record of new part number n of the current case at the end of
// the table.  desc (at least 50 bytes) is made unique in place.  extents
// non-zero asks the case's server ("minm") for node count and extents.  The
// table's counts and Part_cross advance only once the record exists; a
// number outside 1..4999, a number that has a record or a full table is
// refused with a message and makes nothing.  0, or -1 when nothing was made.
int create_one_part(int n, char *desc, int type, int extents);
// Frees a record and every array it points to (arrays, attributes, tables).
void part_rec_free(Part_rec *p);
// Everything else of the record (attributes, children, display objects,
// per-variable tables and ranges, shrink points, texts) and the record.
void part_rec_free_own(Part_rec *p);
// Sets slot 2 of the part to the current case's viewport mask.
void fix_up_case_vis_part(int n);
// The n-th top-level part (kind other than 4) in table order: number, type,
// name (first 49 characters and a NUL; room for 50), case, structured flag.
// Kind 4 asks for the n-th frame.  1, or -1.
int ui_part_get(int kind, int n, int *number, int *type, char *name, int *case_index,
                int *structured);
// The top-level parts in table order, found in one pass: a loop over the
// rows of the part lists asks this instead of ui_part_get, which walks the
// table from its start for each row.  Valid while the table is unchanged.
class Top_parts {
 public:
  Top_parts();
  int count() const { return static_cast<int>(index_.size()); }
  // As ui_part_get(0, n, ...).
  int get(int n, int *number, int *type, char *name, int *case_index, int *structured) const;

 private:
  std::vector<int> index_;  // parts[] index of each row
};

// ---- discovery, extents and geometry transfer (read_geom.cpp) -------------------
// Part discovery on the current case: "part info", one model record per entry.
void create_all_parts();
// One entry of the "part info" reply: an int part number and a name of which
// 49 characters are kept (a longer one is drained). 0, or -1 when the
// channel fails.
int part_info_entry(int ch, int *number, char name[PART_NAME_USED]);
// After the caller sent "minm": the part number goes out on its case's
// channel and the node count and extents come back into the places given.
void part_minmax(int n, int *nodes, float *xmin, float *xmax, float *ymin, float *ymax,
                 float *zmin, float *zmax);
// "minm_many" to every connected case server, all sent before any reply is
// read; node counts and extents stored in the records.
void many_parts_minmax(int n, const int *numbers);
// "loadp_many" to every connected case server, one after the other.
int load_many_parts(const int *numbers, int n);
int load_part(int n);
// Slot 33 of the part set to 4 ("not_loaded").
void fix_not_loaded(int n);
// The current case's largest output file in MB ("max_file_size" while 0).
float get_server_maxfilesize();
// Forgets the kept file sizes (a test starts from scratch).
void reset_server_maxfilesize();
