// Query panels (see query_panels.h).
#include "query/ui/query_panels.h"

#include "ui/placeholders.h"

