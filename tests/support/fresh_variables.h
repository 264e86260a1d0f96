// The variable table as at start-up, for tests that have the variables
// code gather it: no rows and no counts, so that the next rebuild makes
// Coordinates and Time first and asks the servers for their undefined value;
// no PLOT3D reference variable named among its rows.
#pragma once

#include <cstdlib>
#include <cstring>

#include "model/palette.h"
#include "model/variables.h"
#include "variables/var_extcfd.h"
#include "variables/variables.h"

namespace qtest {

// Frees a table the variables code made (its rows' definitions too) and
// empties the table; `keep` is a table the test does not own, left alone.
inline void variables_as_started(Variable_rec *keep) {
  if (Variables != keep) {
    for (int r = 0; Variables && r < Var_avail_cnt; r++) {
      free(Variables[r].expression);
      free(Variables[r].computed_parts);
    }
    free(Variables);
  }
  Variables = nullptr;
  Var_values_changes++;  // another table: the ranges kept for this one are stale
  Var_avail_cnt = Var_avail_scl = Var_avail_vct = Var_avail_cons = 0;
  Var_avail_scl_complex = Var_avail_vct_complex = Var_avail_tensor = 0;
  Var_avail_time = Var_avail_coord = 0;
  for (int &n : Var_caseavail_cnt) n = 0;
  Undefined = 0.0f;
  Element_variables_exist = 0;
  // The extended CFD settings name rows of the table emptied: back to
  // their start values, the servers' list taken as off.
  int none = -1;
  float one = 1.0f, ratio = 1.4f;
  plot3d_extended_variables(&none, &none, &none, &none, &none, &one, &one, &one, &one, &one,
                            &ratio, 1);
  Extcfd_functions_on = 0;
}

// Keeps the table and its counts of the moment and empties it for a test
// that reads data through scripted servers; restore() frees whatever the
// test's reads built and puts the kept table back.  The palettes go with
// the table: the test starts without any and its palettes are taken away
// at the end.  The keys of a new table start again from the first (the
// Coordinates and Time palettes, then one per activated variable), so a
// palette an earlier test left under a key would be found in place of the
// one this test makes under it, with that test's variable name and range.
class Variables_kept {
 public:
  void keep() {
    kept_ = true;
    palettes_ = Colorpal;
    palettes_last_ = Colorpal_last;
    palette_keys_ = Fncedt_tot_pals;
    Colorpal = Colorpal_last = nullptr;
    remove_all_palettes();  // none left: only the fringe colours' cache is dropped
    rows_ = Variables;
    const int now[] = {Var_avail_cnt,         Var_avail_scl,    Var_avail_vct,  Var_avail_cons,
                       Var_avail_scl_complex, Var_avail_vct_complex, Var_avail_tensor,
                       Var_avail_time,        Var_avail_coord,  Element_variables_exist};
    for (int k = 0; k < 10; k++) counts_[k] = now[k];
    memcpy(case_counts_, Var_caseavail_cnt, sizeof case_counts_);
    undefined_ = Undefined;
    Variables = nullptr;
    variables_as_started(nullptr);
  }
  void restore() {
    if (!kept_) return;  // the test ended before it took the table
    kept_ = false;
    variables_as_started(rows_);
    Variables = rows_;
    int *now[] = {&Var_avail_cnt,         &Var_avail_scl,         &Var_avail_vct,    &Var_avail_cons,
                  &Var_avail_scl_complex, &Var_avail_vct_complex, &Var_avail_tensor, &Var_avail_time,
                  &Var_avail_coord,       &Element_variables_exist};
    for (int k = 0; k < 10; k++) *now[k] = counts_[k];
    memcpy(Var_caseavail_cnt, case_counts_, sizeof case_counts_);
    Undefined = undefined_;
    remove_all_palettes();
    Colorpal = palettes_;
    Colorpal_last = palettes_last_;
    Fncedt_tot_pals = palette_keys_;
  }

 private:
  bool kept_ = false;
  Palette_rec *palettes_ = nullptr, *palettes_last_ = nullptr;
  int palette_keys_ = 0;
  Variable_rec *rows_ = nullptr;
  int counts_[10] = {};
  int case_counts_[MAX_CASES] = {};
  float undefined_ = 0;
};

}  // namespace qtest
