// Derived-surface panels (see derived_panels.h).
#include "derived/ui/derived_panels.h"

#include "ui/placeholders.h"

FEATURE_UNBUILT_PANEL(intrclip_geninit_sect)
