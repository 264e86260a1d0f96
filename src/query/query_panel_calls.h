// What the query panel lends the query logic: the commands and the shared
// actions bring the panel up to date through these entries, which the
// Motif layer sets when it builds the panel.  A null entry: no panel.
#pragma once

struct Query_panel_calls_rec {
  void (*entitylist_refresh)();  // rebuilds the panel's list of queries
  void (*init_sect)();           // refills the panel's fields from the selection
};
extern Query_panel_calls_rec Query_panel_calls;

// Rebuilds the panel's query list and refills the panel (nothing while the
// panel has not been built).
void query_panel_refresh();
