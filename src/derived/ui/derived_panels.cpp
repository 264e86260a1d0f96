// Derived-surface panels (see derived_panels.h).
#include "derived/ui/derived_panels.h"

#include "ui/placeholders.h"

FEATURE_UNBUILT_PANEL(intrcntr_geninit_sect)
FEATURE_UNBUILT_PANEL(intrelevsrf_geninit_sect)
FEATURE_UNBUILT_PANEL(intrprofile_geninit_sect)
FEATURE_UNBUILT_PANEL(intrdevsrf_geninit_sect)
