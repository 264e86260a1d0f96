// The query panel's entries (see query_panel_calls.h).
#include "query/query_panel_calls.h"

Query_panel_calls_rec Query_panel_calls = {};

void query_panel_refresh() {
  if (Query_panel_calls.entitylist_refresh) Query_panel_calls.entitylist_refresh();
  if (Query_panel_calls.init_sect) Query_panel_calls.init_sect();
}
