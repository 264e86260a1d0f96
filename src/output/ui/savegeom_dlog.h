// The Save Geometric Entities dialog, opened from File > Save: the format
// option menu, the prefix, the binary toggle and the time form (begin, end,
// step, single file and its maximum size).  Built on first use and only
// hidden afterwards; its Okay is save_geometric (output/savegeom.h).
#pragma once

#include <Xm/Xm.h>

#include "ui/menus.h"

extern Widget Save_geom_dialog, Save_geomformat_optmen, Save_geomdirect_label, Save_geomprefix_text,
    Save_geombin_tggl, Save_geomtime_form, Save_geombtime_text, Save_geometime_text,
    Save_geomstepby_text, Save_geomsingle_tggl, Save_geomfilesize_lbl, Save_geomfilesize_text;
extern Menu_item_rec Save_geomformat_menu[2];

// Builds the dialog under parent once.
void savegeom_gen_dialog(Widget parent);
// Fills the dialog for an opening (the steps, the limit, first-open values).
void savegeom_init_dialog();
// The maximum size label and field are sensitive exactly when state is set.
void savegeom_singlefile_chng(int state);

void savegeom_format_sensCB(Widget, XtPointer value, XtPointer);
void savegeom_singlefile_chngCB(Widget, XtPointer, XtPointer);
void savegeom_okayCB(Widget, XtPointer, XtPointer);
void savegeom_cancelCB(Widget, XtPointer, XtPointer);
