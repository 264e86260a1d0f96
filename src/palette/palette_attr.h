// Legend settings of the palettes: kept with the palettes in
// model/palette.h; here the automatic legend.
#pragma once

#include "model/palette.h"

// Re-evaluates the automatic legend after part attributes changed (no
// legend is automatic until the palettes exist: nothing).
void check_auto_legend_replace();
