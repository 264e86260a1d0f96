// The "Save Scenario" dialog (File > Save > Scenario...): a directory, a
// description and the animations to include, then views and notes added to
// the saved scenario.  The operations are those of state/scenario.h; the
// callbacks read the fields and call them.
#pragma once

#include <X11/Intrinsic.h>

extern Widget File_savescenario_dialog;          // "ScenarioSaveDialog", null until built
extern Widget File_savescenariodir_text;         // directory, at most 235 characters
extern Widget File_savescenariodesc_text;        // description, multi-line
extern Widget File_savescenarionotesubj_text;    // note subject, at most 30 characters
extern Widget File_savescenarionote_text;        // note text, multi-line

// Builds the dialog at the first call; later calls do nothing.
void file_genscenariosave_dialog();
// Shows each animation toggle only while its animation exists.
void file_scenariosave_init();
void file_gensavescenario_dialogCB(Widget w, XtPointer client, XtPointer call);
void file_scenariodir_selectCB(Widget w, XtPointer client, XtPointer call);
void file_scenario_saveCB(Widget w, XtPointer client, XtPointer call);
void file_scenario_closeCB(Widget w, XtPointer client, XtPointer call);
void file_scenario_saveviewCB(Widget w, XtPointer client, XtPointer call);
void file_scenario_savenoteCB(Widget w, XtPointer client, XtPointer call);
void file_scenario_clearnoteCB(Widget w, XtPointer client, XtPointer call);
// The additions read the directory field; 1 or -1.
int file_scenario_saveview(int unused);
int file_scenario_savenote(int unused);
