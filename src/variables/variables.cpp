// The variables subsystem as the rest of the client sees it (see variables.h).
#include "variables/variables.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/start_screen.h"
#include "variables/variables_dlog.h"

void var_dialog_refresh() { var_dialog_init(); }

// ---- time steps and results after a read ------------------------------------------


static int P3d_ref_ids[5] = {-1, -1, -1, -1, -1};  // density, energy, third, momentum, velocity
static float P3d_ref_consts[6] = {0, 0, 0, 0, 0, 0};  // Mach number, then five more constants
static int P3d_extended_on = 0;

void plot3d_extended_variables(int *density, int *energy, int *third, int *momentum, int *velocity,
                               float *mach, float *c1, float *c2, float *c3, float *c4, float *c5,
                               int mode) {
  int *ids[5] = {density, energy, third, momentum, velocity};
  float *consts[6] = {mach, c1, c2, c3, c4, c5};
  for (int k = 0; k < 5; k++) {
    if (!ids[k]) continue;
    if (mode == 0) *ids[k] = P3d_ref_ids[k];
    else P3d_ref_ids[k] = *ids[k];
  }
  for (int k = 0; k < 6; k++) {
    if (!consts[k]) continue;
    if (mode == 0) *consts[k] = P3d_ref_consts[k];
    else P3d_ref_consts[k] = *consts[k];
  }
}

void extended_plot3d_functions_state(int *on, int mode) {
  if (!on) return;
  if (mode == 0)
    *on = P3d_extended_on;
  else
    P3d_extended_on = *on;
}

