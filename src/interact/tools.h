// The Tools menu and the revolution tool's feedback area.  The mouse-button
// roles and the tool switches are in model/tools.h.  The tools arrive with
// the interaction subsystem; until then the menu has no entries.
#pragma once

#include "client/cmd_tables.h"
#include "interact/revolution_tool.h"  // draw_revtool_area_gl
#include "model/tools.h"

void tools_menu_init();

// The "tools:" lines: "cursor" and "line" ON or OFF (any word but ON is
// off), "plane" line, filled, on or off (line and filled also choose the
// drawing), "quadric" cylinder, sphere, cone, revolution or none.  Each
// goes through widget_toggle; nothing is recorded.  -1 with "tools_cmdproc:
// Incorrect parameter." after the parser's own message for a missing or
// unknown value, and "The command does not exist." for an unknown keyword.
int tools_cmdproc(CMD_PROC_PARAMS);
// The refresh after "tools:" lines: the Tools menu and the main window's
// tool toggles, then the category's refresh flag is cleared.
void tools_ref(int cat_index);
// Sets the Tools menu's quadric radio toggles so that only kind is on (no
// menu entries yet: nothing).
void tools_adjust_dep_srftggls(int kind);

// What follows a set of the cursor, line or plane (tool TOOL_CURSOR,
// TOOL_LINE or TOOL_PLANE): an interactive trace seeded from that tool
// moves with it, and a continuous probe at the cursor queries again.
// Installed as Tool_set_followups.
void tool_followups(int tool);
