// The Interactive Probe Query panel (quick-interaction panel 13) and its
// "Interactive Probe Query Display Attributes" dialog: the probe variable,
// action, search and request method, the given-entity fields, the value
// listing with its file, the report-by components and the number of
// entries kept.  Everything shown is read back from the probe's settings
// (query/probe.h); every change goes through intrprobeq_attr_updt.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

#define PROBE_PANEL_FEATURE 13  // the panel's row of the feature table and of the variable lists
#define PROBE_LIST_KIND 13      // the variables the panel's list shows

extern Menu_item_rec Featintr_probeqaction_menu[7];
extern Menu_item_rec Featintr_probeqsearch_menu[2];
extern Menu_item_rec Featintr_probemethod_menu[2];
extern Menu_item_rec Featintr_probeqreportby_menu[4];

extern Widget Featintr_probeq_form;          // "QIntrProbeQForm", null until built
extern Widget Featintr_probeqvar_list;       // the variable list (row 13 of Main_var_lists)
extern Widget Featintr_probeqaction_optmen;  // "Query"
extern Widget Featintr_probeqsearch_form;    // the "Search" menu's form
extern Widget Featintr_probeqsearch_optmen;  // "Search"
extern Widget Featintr_probemethod_optmen;   // request method
extern Widget Featintr_probeqvalue_lbl;      // the listing's heading
extern Widget Featintr_probeqvalue_text;     // the listing
extern Widget Featintr_probeqitems_text;     // "# Items  \nDisplayed"
// The given-entity fields: node, element, I, J, K, X, Y, Z.
extern Widget Featintr_probeqentity_text[8];
extern Widget Featintr_probeqdispattr_dialog;  // the display-attributes dialog, null until built

// Builds the panel into parent on first use, then refreshes it.
int intrprobeq_geninit_sect(Widget parent, int count, int *internal, int *numbers);
// Refreshes the whole panel from the settings; 0 when it is not built.
int intrprobeq_init_sect();
// The Query menu's "Interactive Probe..." entry: shows panel 13.
void intrprobeq_dialog_manageinitCB(Widget w, XtPointer client, XtPointer call);

void intrprobeq_action_chngCB(Widget w, XtPointer client, XtPointer call);
void intrprobeq_search_chngCB(Widget w, XtPointer client, XtPointer call);
void intrprobeq_method_chngCB(Widget w, XtPointer client, XtPointer call);
void intrprobeq_toggle_chngCB(Widget w, XtPointer client, XtPointer call);
void intrprobeq_textattr_chngCB(Widget w, XtPointer client, XtPointer call);
void intrprobeq_createCB(Widget w, XtPointer client, XtPointer call);
void intrprobeq_var_chngCB(Widget w, XtPointer client, XtPointer call);
void intrprobeq_display_settingsCB(Widget w, XtPointer client, XtPointer call);
void intrprobeq_display_closeCB(Widget w, XtPointer client, XtPointer call);
void intrprobeq_text_saveCB(Widget w, XtPointer client, XtPointer call);
// The File Selection dialog's OK: saves the listing to the name typed.
void intrprobeq_text_getandsave();
// Takes the list's one selected variable as the probe variable; 1, or -1.
int intrprobeq_var_chng();
// Given-entity probe of kind 3, 4, 5 or 6 with the fields' values; 1, or -1.
int intrprobeq_getvals_create(int kind);
