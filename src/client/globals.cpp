// Global defaults (see globals.h). The globals and their start values belong
// to their modules, which register them with the start-value registry
// (defaults.h); this function only has the registry put them back, in both
// modes or in full mode only, and then runs the folders' own resets
// (Hooks.reset) in their start-up order.
#include "client/globals.h"

#include "base/defaults.h"
#include "base/hooks.h"
#include "client/version.h"

float Tarv_version = QUIVANE_VERSION_FLOAT;
static const Global_defaults Defaults(DEFAULTS_AT_RESET, Tarv_version);

int globals_init(int mode) {
  global_defaults_restore(mode);
  hook_run(&Hooks.reset, mode);
  return 1;
}
