// The Tools menu of the main menu bar (cursor, line and plane toggles, the
// quadric tool's radio toggles under "Quadric", "Tool Positions...") and
// the mouse of the revolution tool's 2-D editing area.  The logic is in
// interact/tools.h and interact/revolution_tool.h.
#pragma once

#include <X11/Intrinsic.h>

#include "interact/tools.h"
#include "ui/menus.h"

extern Menu_item_rec Tools_menu[TOOLS_MENU_ROWS];

// Builds the pulldown "Tools" and gives the four quadric radio toggles
// their 32 x 32 pictures in the menu's colours; fills Tools_menu_windep
// and Revtool_area_windep.
void create_tools_interf(Widget menubar);
void tggl_cursCB(Widget w, XtPointer client, XtPointer call);
void tggl_lineCB(Widget w, XtPointer client, XtPointer call);
void tggl_planeCB(Widget w, XtPointer client, XtPointer call);
// client: the quadric kind 1..4 of the toggle.
void tggl_surfaceCB(Widget w, XtPointer client, XtPointer call);
// A button press in the revolution tool's editing area: adds, selects and
// drags its points while the button (or one acting as the left) is held.
void manage_revtool_gl(Widget w, XtPointer client, XtPointer call);
