// Plot panel (see plot_panel.h).
#include "query/ui/plot_panel.h"

#include "query/plot_cmds.h"
#include "ui/placeholders.h"

void plot_icons_refresh() { plot_icons_refresh_lists(); }

QEDIT_UNBUILT_CB(plot_vis_chngCB)
QEDIT_UNBUILT_CB(plot_plotattr_manageCB)
QEDIT_UNBUILT_CB(plot_axisattr_manageCB)
QEDIT_UNBUILT_CB(plot_curveattr_manageCB)
QEDIT_UNBUILT_CB(plot_selectall_manageCB)
QEDIT_UNBUILT_CB(plot_deleteCB)
