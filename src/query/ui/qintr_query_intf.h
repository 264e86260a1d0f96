// The Query quick-interaction panel (feature row 12, "FEAT_QUERY"): the list
// of queries, the creation attributes of the current query or of the query
// defaults, and its actions (create, change, new variable, description,
// delete) with the dialogs they open (plot assignment, marker display
// attributes, save).  Every action records the command lines that repeat it
// and refills the panel.  The panel builder intrquery_geninit_sect is
// declared with the other feature builders in query_panels.h.
#pragma once

#include <X11/Intrinsic.h>

struct Menu_item_rec;

#define QUERY_PANEL_FEATURE 12    // the panel's row of the feature table and of Main_var_lists
#define QUERY_PANEL_LIST_KIND 14  // kind of variables the panel's list shows
#define QUERY_FORMS 7             // constraint forms

extern Widget Featintr_queryent_list;                 // "Query Items", several selectable
extern Widget Featintr_query_attrform[QUERY_FORMS];   // the constraint forms, one managed
extern Widget Featintr_plot_list;                     // "Available Plotters" of the plot dialog
extern Menu_item_rec Featintr_querytype_menu[3];      // Distance 0, Over Time 1, External 2
extern Menu_item_rec Featintr_queryconstrain_menu[8];  // Node 3 ... 1D Part 0
extern Menu_item_rec Featintr_querysaveformat_menu[2];  // Formatted 1, XY Data 0

// Rebuilds the query list (nothing before the panel is built).
void intrquery_entitylist_refresh();
// Fills the whole panel from the current query or the defaults.
void intrquery_init_sect();
// The form index of a constraint code.
int qintrquery_constformindex_fromtype(int code);
// Shows form index (or, for -1, the form of the Constraint menu's row).
void intrquery_manage_queryform(int index);

// The actions of the panel's buttons (also reached from tests).
void intrquery_create();
void intrquery_delete();
void intrquery_var_chng();
void intrquery_desc_chng(const char *text);
void intrquery_type_chng(int type);
void intrquery_constrain_chng(int code);
void intrquery_plot_init();
void intrquery_plot_select();
void intrquery_plot_assign(int new_plotter);
int qintrquery_getplotindexbyname(const char *name);
void intrquery_showtext();
void intrquery_savetext();
void intrquery_restore(const char *file);

// The Query menu's "Over Time/Distance...": shows the panel in the
// interaction area, as its feature icon does.
void intrquery_dialog_manageinitCB(Widget w, XtPointer client, XtPointer call);

// The dialogs of the panel (null until built).
extern Widget Featintr_plot_dialog;         // "Plot Query Entity To"
extern Widget Featintr_displayattrs_dialog;  // "Query Display Attributes"
extern Widget Featintr_querysave_dialog;    // "Save Query Entity To"

// Connects the panel to plotter mode and the main window (called once by
// the Motif layer at start-up).
void query_panel_windep_install(void (*select_parts)(int count, const int *numbers));
