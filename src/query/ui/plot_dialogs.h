// The plot attribute dialogs of plotter mode: "Plotter Specific Attributes"
// (five pages: title, background, border, legend, position), "Curve
// Specific Attributes", "Axis Specific Attributes" (a General page and one
// X/Y page that serves either axis) with its "Axis Text Format" chooser, the
// "Plot Selection Options" dialog and the default-edit notice.  Every control
// acts when used through the changes of query/plot_attr.h; the dialogs only
// read fields and show what is stored.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/menus.h"

extern Widget Plotattr_dialog, Plotcrvattr_dialog, Plotaxisattr_dialog, Plotaxisformat_dialog;
extern Widget Plot_selectall_dialog, Plot_defeditnotify_dialog;
extern int Plot_plotattr_formshown;   // 0 Title, 1 Background, 2 Border, 3 Legend, 4 Position
extern int Plot_axisattr_formshown;   // 0 General, 1 X/Y
extern int Plot_axisyattr_formshown;  // axis of the X/Y page: 0 X, 1 Y
extern Widget Plotattr_forms[6];      // the five pages and the colour row
extern Widget Plotaxisattr_forms[2];  // General and X/Y
extern Widget Plotaxisformat_list, Plotaxisformat_text;

extern Menu_item_rec Plotattr_backtype_menu[2];
extern Menu_item_rec Plotcrvattr_linew_menu[4];
extern Menu_item_rec Plotcrvattr_linestyle_menu[3];
extern Menu_item_rec Plotcrvattr_linetype_menu[3];
extern Menu_item_rec Plotcrvattr_marker_menu[5];
extern Menu_item_rec Plotaxisattr_linew_menu[4];
extern Menu_item_rec Plotaxisattr_gradlinew_menu[4];
extern Menu_item_rec Plotaxisattr_gradlinestyle_menu[3];
extern Menu_item_rec Plotaxisattr_sgradlinew_menu[4];
extern Menu_item_rec Plotaxisattr_sgradlinestyle_menu[3];
extern Menu_item_rec Plotaxisattr_lloc_menu[3];
extern Menu_item_rec Plotaxisattr_gradtype_menu[3];
extern Menu_item_rec Plotaxisattr_sgradtype_menu[3];

// Installs the dialogs' refills and the notice into the plot logic; show
// sets the Visibility icon's look (null: none).
void plot_dialogs_install(void (*show_visibility)(int state));
// The Visibility icon's state (initially on).
extern int Plot_vis_icon_state;

void plot_genplotattr_dialog();
void plot_gencurveattr_dialog();
void plot_genaxisattr_dialog();
void plot_genaxisformat_dialog();
void plot_genselectall_dialog();
void plot_gendefeditnotify_dialog();
void plot_plotattr_init();
// The plotter dialog's colour row for page from the attributes.
void plot_plotcolorattr_init(const float *attributes, int page);
void plot_curveattr_init();
void plot_axisattr_init();
void plot_axisswitchxyattr_init();
void plot_refresh_all();
void plot_genericattr_init();
void plot_manage_attrform(int page);

void plot_manage_attrformCB(Widget w, XtPointer page, XtPointer call);
void plot_manage_axisattrformCB(Widget w, XtPointer page, XtPointer call);
void plot_textattr_chngCB(Widget w, XtPointer slot, XtPointer call);
void plot_title_chngCB(Widget w, XtPointer client, XtPointer call);
void plot_toggle_chngCB(Widget w, XtPointer slot, XtPointer call);
void plot_backgtype_chngCB(Widget w, XtPointer value, XtPointer call);
void plot_curvetextattr_chngCB(Widget w, XtPointer index, XtPointer call);
void plot_curvedesc_chngCB(Widget w, XtPointer client, XtPointer call);
void plot_curvetoggle_chngCB(Widget w, XtPointer index, XtPointer call);
void plot_curvelinew_chngCB(Widget w, XtPointer value, XtPointer call);
void plot_curvelinestyle_chngCB(Widget w, XtPointer value, XtPointer call);
void plot_curvelinetype_chngCB(Widget w, XtPointer value, XtPointer call);
void plot_curvemarktype_chngCB(Widget w, XtPointer value, XtPointer call);
void plot_axistextattr_chngCB(Widget w, XtPointer slot, XtPointer call);
void plot_axistoggle_chngCB(Widget w, XtPointer slot, XtPointer call);
void plot_axistitle_chngCB(Widget w, XtPointer client, XtPointer call);
void plot_axislblformat_chngCB(Widget w, XtPointer client, XtPointer call);
void plotaxis_swapminmaxCB(Widget w, XtPointer client, XtPointer call);
void plot_axislinew_chngCB(Widget w, XtPointer value, XtPointer call);
void plot_axisgridlinew_chngCB(Widget w, XtPointer value, XtPointer call);
void plot_gridlinestyle_chngCB(Widget w, XtPointer value, XtPointer call);
void plot_sgridlinew_chngCB(Widget w, XtPointer value, XtPointer call);
void plot_sgridlinestyle_chngCB(Widget w, XtPointer value, XtPointer call);
void plot_axislabelt_chngCB(Widget w, XtPointer value, XtPointer call);
void plot_axisgridt_chngCB(Widget w, XtPointer value, XtPointer call);
void plot_axissgridt_chngCB(Widget w, XtPointer value, XtPointer call);
void plotaxis_format_manageCB(Widget w, XtPointer client, XtPointer call);
void plotaxis_chooseformatCB(Widget w, XtPointer client, XtPointer call);
void plotaxis_listformat_chngCB(Widget w, XtPointer client, XtPointer call);
void plot_colorrgb_selectCB(Widget w, XtPointer row, XtPointer call);
void plot_selectallCB(Widget w, XtPointer curves, XtPointer call);
void plot_defedit_mesgokCB(Widget w, XtPointer never_again, XtPointer call);
void plot_newCB(Widget w, XtPointer client, XtPointer call);

void plot_plotrgbselect_apply();
void plot_axisrgbselect_apply();
void plot_axisgridrgbselect_apply();
void plot_axissgridrgbselect_apply();
void plot_axistitlergbselect_apply();
void plot_axislabelrgbselect_apply();
void plot_curvergbselect_apply();
