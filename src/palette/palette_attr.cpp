// The automatic legend (see palette_attr.h).
#include "palette/palette_attr.h"

void check_auto_legend_replace() {}
