// Plot panel (see plot_panel.h).  The icons' actions and dialogs are in
// plot_dialogs.cpp.
#include "query/ui/plot_panel.h"

#include "query/plot_cmds.h"

void plot_icons_refresh() { plot_icons_refresh_lists(); }
