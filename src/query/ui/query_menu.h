// The "Query" pulldown of the main menu bar (Show Information, the query
// and probe panels, the dataset report) and the prompts in which a node id,
// an element id or an I, J, K position is typed before a show-information
// query runs.  Owns Query_menu and the prompts' widgets; the queries
// themselves are query/show_info.h's.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

#define QUERY_MENU_ROWS 9
extern Menu_item_rec Query_menu[QUERY_MENU_ROWS];  // the pulldown's rows; widgets set when built

extern Widget Query_shownode_dialog;   // node prompt, null until first used
extern Widget Query_shownode_text;     // its Node ID field
extern Widget Query_showelem_dialog;   // element prompt
extern Widget Query_showelem_text;     // its Element ID field
extern Widget Query_showijk_dialog;    // I, J, K prompt
extern Widget Query_showijk_text[3];   // its I, J and K fields

void create_query_interf(Widget menubar);
// Node... sensitive exactly when the current case has node ids, Element...
// exactly when it has element ids.
void query_showinfo_init();

// Rows 1-5 (client data: the query id 0 point, 1 node, 4 IJK, 2 element, 3 part).
void query_manageshowinfo_queryCB(Widget w, XtPointer client, XtPointer call);
void gen_prompt_show_node();
void gen_prompt_show_element();
void gen_prompt_show_ijk();
// The prompts' buttons: client data 1 Okay, 0 Cancel (and the window's close).
void query_shownodeCB(Widget w, XtPointer client, XtPointer call);
void query_showelemCB(Widget w, XtPointer client, XtPointer call);
void query_showijkCB(Widget w, XtPointer client, XtPointer call);
