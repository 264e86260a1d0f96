// The settings a query is made with, as the Query panel's Create gives them.
#pragma once

#include <cstring>

#include "query/query_create.h"

namespace qtest {

// A distance query along a line dragged on the surfaces: the defaults with
// the distance type, the surface-line constraint, the variable of id var_id
// and samples points, as attr.
inline void surface_line_query_settings(int var_id, int samples,
                                        float attr[QUERY_CREATE_ATTRIBUTES]) {
  memcpy(attr, Query_create_defaults, sizeof(float) * QUERY_CREATE_ATTRIBUTES);
  attr[QC_TYPE] = QUERY_DISTANCE;
  attr[QC_DIST_CONSTRAIN] = QUERY_SURFACE_LINE;
  attr[QC_VARIABLE] = (float)var_id;
  attr[QC_SAMPLES] = (float)samples;
}

}  // namespace qtest
