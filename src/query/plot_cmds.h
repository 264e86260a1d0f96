// The "plot:" and "curve:" command categories and what they share with the
// plot dialogs, plotter mode and the query panel: the working lists of
// plotters and curves that lines and dialogs act on, the selection lines that
// keep a recording in step with them, the range checks of plotter attributes,
// and the plotter creation, deletion, select-all and curve renaming actions.
#pragma once

#include "client/cmd_tables.h"
#include "query/plotter.h"
#include "query/query.h"

#define PLOT_WRKING_MAX_CURVES 1000  // entries of the working curve list

// Working lists: positions in the plotter list and in the query list.  An
// empty list stands for the defaults of new plotters or new curves.  They
// mirror the selected flags (plot_icons_refresh reads them back).
extern int Plot_wrking_plotcnt;                            // entries of Plot_wrking_plotids
extern int Plot_wrking_plotids[PLOTTER_MAX];               // plotter positions, list order
extern int Plot_wrking_curvecnt;                           // entries of Plot_wrking_curveids
extern int Plot_wrking_curveids[PLOT_WRKING_MAX_CURVES];   // query positions, list order

extern const Cmd_keyword_rec Cmds_qryplt[];  // "plot:": 107 rows, row k < 81 is slot k
extern const Cmd_keyword_rec Cmds_qrycrv[];  // "curve:": 21 rows, row k < 12 is display slot k

// Command ids of the "plot:" rows past the 81 attribute slots.
enum Plot_cmd_id {
  PLOT_TITLE = 81,
  PLOT_AXIS_X_TITLE = 82,
  PLOT_AXIS_X_LABELFORMAT = 83,
  PLOT_AXIS_Y_TITLE = 84,
  PLOT_AXIS_Y_LABELFORMAT = 85,
  PLOT_DESC = 86,
  PLOT_SELECT_BEGIN = 87,
  PLOT_SELECT_END = 88,
  PLOT_SELECT_DEFAULT = 89,
  PLOT_DELETE_PLOT = 90,
  PLOT_NEW_PLOT = 91,
  PLOT_SELECT_ALL = 92,
  PLOT_GRAPH_TITLES = 105,
  PLOT_AXIS_TITLES = 106
};
// Command ids of the "curve:" rows past the 12 display slots.
enum Curve_cmd_id {
  CURVE_DESC = 12,
  CURVE_SELECT_BEGIN = 13,
  CURVE_SELECT_END = 14,
  CURVE_SELECT_DEFAULT = 15,
  CURVE_ASSIGN = 16,
  CURVE_DELETE = 17,
  CURVE_SAVE = 18,
  CURVE_LOAD = 19,
  CURVE_SELECT_ALL = 20
};

// What the plot dialogs lend the logic; the Motif layer sets it when it
// builds them.  A null entry: no dialog to refresh.
struct Plot_dialog_calls_rec {
  void (*refresh_all)();  // brings every open plot dialog up to date
  // Refills the plotter dialog (which 1) or the axis dialog (0) when built.
  void (*plotter_refill)(int which);
  void (*curve_refill)();          // refills the curve dialog when built
  void (*defedit_notice)();        // shows the default-edit notice
};
extern Plot_dialog_calls_rec Plot_dialog_calls;

// The category processors (see cmd_tables.h for the call) and refreshes.
int plot_cmdproc(CMD_PROC_PARAMS);
int plotcrv_cmdproc(CMD_PROC_PARAMS);
void plot_ref(int cat_index);
void plotcrv_ref(int cat_index);

// Records a selection of the category: "<cat> select_default" for none,
// else the begin line, the positions ten to a line, the end line.  begin_row
// and end_row name the keyword rows of the begin and end keywords.
void plot_rec_selitems(int cat_index, int begin_row, int end_row, int count, const int *ids);
// Reads the working lists afresh from the selected flags, records each list
// that changed, and refreshes the plot dialogs.
void plot_icons_refresh_lists();
// 1 when every flagged slot of values passes its range check, else 0 after
// the first failure's message.
int plot_checkvalues(const float values[PLOTTER_ATTRIBUTES], const int flags[PLOTTER_ATTRIBUTES]);
// Curve display attributes have no checks: 1.
int plot_curvecheckvalues();
// A new plotter, the only one selected (from_command 0 records "plot:
// new_plot").  1, or -1 when no plotter can be made (message shown).
int plot_new(int from_command);
// The dialogs' deletion of the selected plotters, after the user agreed: 0
// when declined, else 1.
int plot_delete();
// Selects every curve (which 1) or plotter (0) and records it.
void plot_selectall(int which);
// Renames the one working curve (or the default description).
void plot_curvedesc_chng(const char *text, int from_command);
// Empties both working lists (a reset).
void plot_working_lists_clear();

// Install the "plot:" and the "curve:" rows of Cmds_cat.
void plot_install_commands();
void plotcrv_install_commands();
