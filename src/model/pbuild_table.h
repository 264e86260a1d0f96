// The part-build table: per case the parts its files offer (one Pbuild_rec
// each, in the server's order), the map from a part's id in the files to its
// record, the part counts and the case's user-defined readers.
#pragma once

#include "client/cases.h"

#define PBUILD_DESC_LEN 80  // description bytes, NUL included
#define PBUILD_DIMS 15      // dims kept per record
#define USERD_NAME_LEN 20   // reader name bytes, NUL included

struct Pbuild_rec {
  int id;                             // the part's id in the case's files, from 1
  char description[PBUILD_DESC_LEN];  // NUL-terminated, at most 79 characters
  int kind;                           // 0 unstructured, 1 structured, 2 structured with iblanking
  int dims[PBUILD_DIMS];              // structured: max I, J, K in 0..2; the rest as received, else 0
  int iblank_option;                  // 1 or 2 admit Inside, 0 or 2 admit Outside
};

extern Pbuild_rec *Pbuild[MAX_CASES];             // per case Tot_num_quivane_parts records; null none
extern int *Extpn_to_filepn[MAX_CASES];           // per case: record position by part id; -1 none
extern int Num_extpn_to_filepn[MAX_CASES];        // entries of each case's map
extern int Num_unstruct[MAX_CASES];               // unstructured parts the case's files offer
extern int Num_struct[MAX_CASES];                 // structured parts the case's files offer
extern int Tot_num_quivane_parts[MAX_CASES];      // their sum
extern char (*Userdef_readers[MAX_CASES])[USERD_NAME_LEN];  // per case reader names; null none
extern int *Userdef_readertwofields[MAX_CASES];   // per case per reader: 1 takes a second file
extern int Userdef_readercnt[MAX_CASES];          // readers held per case, 0..DATA_USERDEF_MAX
extern int Data_udformat[MAX_CASES];              // per case the user-defined reader chosen, 0..19

// Frees case c's map and records.
void pbuild_release(int c);
// The record position of part id in case c, or -1 when the id or its map
// entry lies outside the table.
int pbuild_record_of(int c, int id);
