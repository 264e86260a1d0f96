// Display switches owned by the engine (see display_toggles.h).  The engine
// (render/display_toggles.cpp) changes them; the Motif layer sets the
// refreshers.
#include "model/display_toggles.h"

#include "base/defaults.h"
#include "model/viewports.h"

int Lighting_two_lights = 1;
int Hidden_line_rebuild_mark = 0;
static const Global_defaults Reset_values(DEFAULTS_AT_RESET, Lighting_two_lights,
                                          Hidden_line_rebuild_mark);

void (*View_menu_windep)() = nullptr;
int (*Main_viewtggls_windep)() = nullptr;
int (*Main_tooltggls_windep)() = nullptr;
void (*View_hline_prompt_windep)() = nullptr;

int floating_z_toggle(int *value, int mode) {
  if (mode == 0) *value = Floating_z_planes;
  else if (mode == 1) Floating_z_planes = *value;
  return 0;
}
