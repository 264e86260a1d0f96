// The part-build table (see pbuild_table.h).
#include "model/pbuild_table.h"

#include <cstdlib>

Pbuild_rec *Pbuild[MAX_CASES];
int *Extpn_to_filepn[MAX_CASES];
int Num_extpn_to_filepn[MAX_CASES];
int Num_unstruct[MAX_CASES];
int Num_struct[MAX_CASES];
int Tot_num_quivane_parts[MAX_CASES];
char (*Userdef_readers[MAX_CASES])[USERD_NAME_LEN];
int *Userdef_readertwofields[MAX_CASES];
int Userdef_readercnt[MAX_CASES];
int Data_udformat[MAX_CASES];

// Nulling both pointers and zeroing the map count makes a second call harmless and
// pbuild_record_of answer -1 for the case, while the part counts keep their values.
void pbuild_release(int c) {
  free(Pbuild[c]);
  Pbuild[c] = nullptr;
  free(Extpn_to_filepn[c]);
  Extpn_to_filepn[c] = nullptr;
  Num_extpn_to_filepn[c] = 0;
}

int pbuild_record_of(int c, int id) {
  // Ids start at 1, so a map of 5 entries serves ids 1 to 4.
  if (c < 0 || c >= 16 || !Extpn_to_filepn[c] || id < 1 || id >= Num_extpn_to_filepn[c]) return -1;
  int pos = Extpn_to_filepn[c][id];
  return pos >= 0 && pos < Tot_num_quivane_parts[c] && Pbuild[c] ? pos : -1;
}
