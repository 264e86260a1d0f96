// The Tools menu and the revolution tool's feedback area.  The mouse-button
// roles and the tool switches are in model/tools.h.  The tools arrive with
// the interaction subsystem; until then the menu has no entries.
#pragma once

#include "model/tools.h"

void tools_menu_init();
// Sets the Tools menu's quadric radio toggles so that only kind is on (no
// menu entries yet: nothing).
void tools_adjust_dep_srftggls(int kind);
void draw_revtool_area_gl();
