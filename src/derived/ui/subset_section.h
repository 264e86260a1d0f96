// The subset section of the part detail editor ("SubsDetEdMainForm"): the
// From Part list of parents, the Add field, Delete, the Show menu choosing
// node or element ranges, and the range text.  The logic behind it is in
// derived/subset_cmds.h.
#pragma once

#include <X11/Intrinsic.h>

extern Widget Subset_from_list;
extern Widget Subset_which_optmen;
extern Widget Subset_which_text;

// Builds the section into parent (unmanaged).
Widget subset_gen_createsect(Widget parent);
// Puts the derived features' editor sections into the part detail editor;
// called once at start-up.
void derived_ui_install();
