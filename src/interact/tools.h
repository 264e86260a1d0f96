// The Tools menu's logic and the "tools:" command lines.  The mouse-button
// roles and the tool switches are in model/tools.h.
#pragma once

#include "client/cmd_tables.h"
#include "interact/revolution_tool.h"  // draw_revtool_area_gl
#include "model/tools.h"

// The Tools menu's rows: 0 cursor, 1 line, 2 plane, 3 the quadric cascade,
// 4..7 the cylinder, sphere, cone and revolution radio toggles, 8 "Tool
// Positions...".
#define TOOLS_MENU_ROWS 9
// The menu's toggles as the Motif layer shows them: set changes one row's
// state without running its callback; null while there is no menu.
struct Tools_menu_windep_rec {
  void (*set)(int row, int on);
};
extern Tools_menu_windep_rec Tools_menu_windep;

// The menu's toggles from Curson, Lineon, Planon and Curve_clip_tool,
// without running their callbacks.
void tools_menu_init();
// tools_manage_oneatatime as the Tools menu does it: the tool asked for
// switched on and the others off through the toggles' own logic, so each
// change is recorded as a "tools:" line as if the user had clicked.
void tools_one_at_a_time(int which);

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
// Sets off, without running their callbacks, the quadric radio toggles
// other than kind's (kind 0: all four; a kind outside 0..4: none).
void tools_adjust_dep_srftggls(int kind);

// What follows a set of the cursor, line or plane (tool TOOL_CURSOR,
// TOOL_LINE or TOOL_PLANE): an interactive trace seeded from that tool
// moves with it, and a continuous probe at the cursor queries again.
// Installed as Tool_set_followups.
void tool_followups(int tool);
