// Attribute changes made from the plot dialogs and the plot quick-edit
// icons.  Each applies one edited control to every plotter (or curve) of the
// working lists, or to the defaults when a list is empty: it checks the
// values, records the equivalent "plot:" or "curve:" lines, refills the
// dialog that made the change and redraws.  The dialogs themselves live in
// the Motif layer and plug in through Plot_dialog_calls (plot_cmds.h).
#pragma once

#include "query/plot_cmds.h"

// 1 at start: a change of the plotter defaults shows the default-edit
// notice; 0 for the rest of the run once the user asked not to be told again.
extern int Default_plotedit_notify;

// Which dialog a plotter change refills.
enum { PLOT_REFILL_AXIS = 0, PLOT_REFILL_PLOTTER = 1 };

// Applies one plotter attribute change: first names the slot of the edited
// control, values holds what the control gives (two values for a pair of
// fields, three for a colour).  Slots 32/33 and 41/62 set a pair; 1-4 set a
// pair with fewer than two working plotters (origin from 1, size from 3),
// else the slot alone; the first slot of a colour sets three.  1 applied,
// 0 refused with its message (nothing changed).  The named dialog is
// refilled either way, so a refused field shows the stored value again.
int plot_attr_updt(int first, const float *values, int refill);
// Title, axis title (axis 0 X, 1 Y) and axis label format of the working
// plotters or the defaults.  Titles are not checked; a label format must be
// one floating conversion that fits its field, else "plot: Bad format." and
// 0 (the axis dialog is refilled with the stored format).  1 applied.
int plot_titleattr_updt(const char *text);
int plot_axistitleattr_updt(const char *text, int axis);
int plot_axislblformatattr_updt(const char *format, int axis);
// Applies one curve display change (first 1 sets the three colour values
// from values[0..2]) to the working curves or the curve defaults.
int plot_curveattr_updt(int first, const float *values);
// The two buttons of the default-edit notice: dont_notify 1 stops the notice
// for the rest of the run.
void plot_defedit_mesgok(int dont_notify);
// The visible state the Visibility icon shows: slot 0 of the first working
// plotter or of the defaults, truncated.
int plot_generic_visible();
// The axis format chooser: replaces number-format row entry (from 0) with
// format through the shared table, then applies the row's format, new or
// kept after a refusal, to the axis (0 X, 1 Y) of the working plotters.
// -1 when the table refused the row index (nothing applied), else the
// result of the label format change.
int plot_axisformat_modify(int entry, const char *format, int axis);
// Applies number-format row entry (from 0) as the axis label format.
int plot_axisformat_choose(int entry, int axis);
