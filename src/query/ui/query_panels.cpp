// Query panels (see query_panels.h).
#include "query/ui/query_panels.h"

#include "ui/placeholders.h"

FEATURE_UNBUILT_PANEL(intrquery_geninit_sect)
