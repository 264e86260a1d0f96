// The plot attribute dialogs (see plot_dialogs.h).  Fields are read as
// numbers (text that is no number reads as 0) and handed to the changes of
// plot_attr.h, which check, record, apply and then refill the dialog, so a
// refused field shows the stored value again.
#include "query/ui/plot_dialogs.h"

#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "model/tools.h"
#include "palette/numformat.h"
#include "palette/ui/annot_dialogs.h"
#include "query/plot_attr.h"
#include "query/query_access.h"
#include "query/query_time.h"
#include "query/ui/plot_panel.h"
#include "ui/color_chooser.h"
#include "ui/dialog_frame.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/number_field.h"
#include "ui/general_windep.h"
#include "ui/textc_windep.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"

// Builds the Motif dialogs that edit plotter, curve and axis attributes, and carries values both
// ways between their widgets and the stored attributes. The three attribute dialogs are built
// while their pointer here is null, shown, and then filled from the first working plotter or
// curve, or from the defaults when there is none. An edit runs a callback that turns its client
// data into an attribute slot and passes the new values to plot_attr_updt or plot_curveattr_updt.
// One set of widgets serves both the X and the Y axis, and Plot_axisyattr_formshown tells which
// axis they stand for.
Widget Plotattr_dialog = nullptr, Plotcrvattr_dialog = nullptr, Plotaxisattr_dialog = nullptr,
       Plotaxisformat_dialog = nullptr;
Widget Plot_selectall_dialog = nullptr, Plot_defeditnotify_dialog = nullptr;
// Page of the plotter dialog, 0 to 4 in the order of Plot_pages. It indexes Plotattr_forms, and
// plot_manage_attrform checks the range before storing a new page here.
int Plot_plotattr_formshown = 0;
// 0 for the General page, 1 for the page shared by the X and Y axes; it indexes
// Plotaxisattr_forms.
int Plot_axisattr_formshown = 0;
// 1 while the shared axis page stands for Y, 0 for X. Turning to the General page leaves it alone,
// so it keeps the axis chosen last. It drives shift() and is also passed as the axis number for
// titles and formats.
int Plot_axisyattr_formshown = 0;
// Entries 0 to 4 are the pages. Entry 5 is the colour row, a single form that pages 0 to 3 share.
Widget Plotattr_forms[6] = {};
Widget Plotaxisattr_forms[2] = {};
Widget Plotaxisformat_list = nullptr, Plotaxisformat_text = nullptr;
// The state the visibility icon shows, always 0 or 1 here. plot_vis_chngCB flips it, and
// plot_genericattr_init sets it again from the plotters.
int Plot_vis_icon_state = 1;

// A menu row whose value travels as the callback's client data, cast through long to the width of
// a pointer. The menu callbacks cast it back the same way, and show_menu finds the row to display
// by this value.
#define ROW(label, cb, value) \
  {label, ' ', cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
#define WIDTHS(cb) {ROW("1 Pixel ", cb, 1), ROW("2 Pixels", cb, 2), ROW("3 Pixels", cb, 3), ROW("4 Pixels", cb, 4)}
#define STYLES(cb) {ROW("Solid", cb, 0), ROW("Dotted", cb, 1), ROW("Dash", cb, 2)}
#define GRADS(cb) {ROW("None", cb, 0), ROW("Grid", cb, 1), ROW("Tick", cb, 2)}
// Rows are matched by value and not by position: "Solid" is the first row but stands for 1, "None"
// the second but stands for 0.
Menu_item_rec Plotattr_backtype_menu[2] = {ROW("Solid", plot_backgtype_chngCB, 1),
                                           ROW("None", plot_backgtype_chngCB, 0)};
Menu_item_rec Plotcrvattr_linew_menu[4] = WIDTHS(plot_curvelinew_chngCB);
Menu_item_rec Plotcrvattr_linestyle_menu[3] = STYLES(plot_curvelinestyle_chngCB);
Menu_item_rec Plotcrvattr_linetype_menu[3] = {ROW("None", plot_curvelinetype_chngCB, 0),
                                              ROW("Connect Dots", plot_curvelinetype_chngCB, 1),
                                              ROW("Smooth", plot_curvelinetype_chngCB, 2)};
Menu_item_rec Plotcrvattr_marker_menu[5] = {
    ROW("None", plot_curvemarktype_chngCB, 0), ROW("Dot", plot_curvemarktype_chngCB, 1),
    ROW("Circle", plot_curvemarktype_chngCB, 2), ROW("Triangle", plot_curvemarktype_chngCB, 3),
    ROW("Square", plot_curvemarktype_chngCB, 4)};
Menu_item_rec Plotaxisattr_linew_menu[4] = WIDTHS(plot_axislinew_chngCB);
Menu_item_rec Plotaxisattr_gradlinew_menu[4] = WIDTHS(plot_axisgridlinew_chngCB);
Menu_item_rec Plotaxisattr_gradlinestyle_menu[3] = STYLES(plot_gridlinestyle_chngCB);
Menu_item_rec Plotaxisattr_sgradlinew_menu[4] = WIDTHS(plot_sgridlinew_chngCB);
Menu_item_rec Plotaxisattr_sgradlinestyle_menu[3] = STYLES(plot_sgridlinestyle_chngCB);
Menu_item_rec Plotaxisattr_lloc_menu[3] = {ROW("None", plot_axislabelt_chngCB, 0),
                                           ROW("All", plot_axislabelt_chngCB, 1),
                                           ROW("Beg/End", plot_axislabelt_chngCB, 2)};
Menu_item_rec Plotaxisattr_gradtype_menu[3] = GRADS(plot_axisgridt_chngCB);
Menu_item_rec Plotaxisattr_sgradtype_menu[3] = GRADS(plot_axissgridt_chngCB);
#undef GRADS
#undef STYLES
#undef WIDTHS
#undef ROW

namespace {

const char Help_topic[] = "HT-QPP-PlotAttr";
// Indexed by page number. The names also become part of the widget names, so "Title" gives the
// button PlotPageTitle and the form PlotPageTitleForm; a changed label changes those too.
const char *const Plot_pages[5] = {"Title", "Background", "Border", "Legend", "Position"};
// First of the three colour slots of pages 0 to 3. Position, page 4, has no colour, so users of
// this table must first check that the page is below 4.
const int Page_colour[4] = {PLT_TITLE_RGB, PLT_BACKGROUND_RGB, PLT_BORDER_RGB, PLT_LEGEND_RGB};
// It cannot name a slot itself, because the row is shared: the slot depends on the page shown when
// the callback runs, and plot_textattr_chngCB looks it up in Page_colour.
const int Colour_row_marker = -1;  // client data of a plotter dialog colour field

// Null until plot_dialogs_install sets it, so callers test it first.
void (*Show_visibility)(int state) = nullptr;

// The widgets the fills and callbacks reach, by their X-axis slot (or
// display index for the curve dialog).
std::map<int, Widget> Plot_fields, Axis_fields, Curve_fields;
Widget Plot_rgb[3], Plot_backtype_opt, Plot_border_tggl, Plot_legend_tggl, Plot_title_text;
// Indexed by page number, which differs from the order in which the buttons stand in the row.
Widget Plot_page_buttons[5];
// Background of a page button that is not highlighted; 0 means not read yet. It has to be read
// before the first highlight(), or the green of the current page would be taken for the normal
// colour.
Pixel Plot_button_normal = 0;
Widget Axis_rgb[3][3];  // axis, grid, sub-grid rows
Widget Axis_title_rgb[3], Axis_label_rgb[3];
Widget Axis_linew_opt, Axis_gridw_opt, Axis_gridstyle_opt, Axis_sgridw_opt, Axis_sgridstyle_opt;
Widget Axis_lloc_opt, Axis_gradtype_opt, Axis_sgradtype_opt, Axis_auto_tggl, Axis_visible_tggl;
Widget Axis_title_text, Axis_format_text, Axis_page_buttons[3];
Widget Curve_desc_text, Curve_rgb[3], Curve_linew_opt, Curve_linestyle_opt, Curve_linetype_opt,
    Curve_marker_opt, Curve_normx_tggl, Curve_normy_tggl;

// Accepts a dialog that was never built, so the fills can be called at any time.
bool shown(Widget w) { return w && XtIsManaged(w); }
// Distance from an X-axis slot to the matching Y-axis slot. Widgets and client data of the shared
// page use X slots throughout, and this is added where an attribute is read or written: with Y
// shown, the origin field reads slot PLT_AXIS_X_ORIGIN + PLT_Y_SHIFT.
int shift() { return Plot_axisyattr_formshown ? PLT_Y_SHIFT : 0; }

// A null widget is skipped, which lets a fill name fields whose dialog has not been built.
void show_number(Widget w, const char *format, double value) {
  if (!w) return;
  char text[64];
  snprintf(text, sizeof text, format, value);
  XmTextFieldSetString(w, text);
}
// A null text clears the field. The cast serves Motif's char * parameter.
void show_text(Widget w, const char *text) {
  if (w) XmTextFieldSetString(w, const_cast<char *>(text ? text : ""));
}
void show_rgb(Widget *w, const float *rgb) {
  for (int i = 0; i < 3; i++) show_number(w[i], "%.2f", rgb[i]);
}
// The value is cut to an integer first, so 0.5 shows as off. The last False tells Motif not to
// notify, which keeps a fill from running the toggle's callback and recording the value as a new
// edit.
void show_toggle(Widget w, float value) {
  if (w) XmToggleButtonGadgetSetState(w, (int)value ? True : False, False);
}
// Selects by the value stored in the rows, cut to an integer: a line width of 2.0 picks the row
// made with value 2, "2 Pixels".
void show_menu(Widget optmenu, Menu_item_rec *rows, float value) {
  if (optmenu) XtarvOptionMenuSetByValue(optmenu, rows, (XtPointer)(long)(int)value, 0);
}

// The attributes and texts of the first working plotter, or the defaults.
struct Shown_plotter {
  float a[PLOTTER_ATTRIBUTES];
  // The fills use entry 1 as the plotter title, 2 and 3 as the X and Y axis titles, and 4 and 5 as
  // the X and Y label formats.
  char t[6][PLOTTER_TEXT];
  Shown_plotter() {
    // Id -1 asks for the defaults, so a dialog opened with no plotter selected shows and edits
    // those.
    const int n = Plot_wrking_plotcnt > 0 ? Plot_wrking_plotids[0] : -1;
    // A working id that can no longer be read also falls back to the defaults, so the fills still
    // have values to show.
    if (plot_attributes(n, a, t[0], t[1], t[2], t[3], t[4], t[5], 0) != 1)
      plot_attributes(-1, a, t[0], t[1], t[2], t[3], t[4], t[5], 0);
  }
};

// Puts the page name in brackets behind the base, as in "Axis Specific Attributes(Y-Axis)". The
// widget keeps its own copy of the string, so this one is freed here.
void set_title(Widget dialog, const char *base, const char *page) {
  std::string title = std::string(base) + "(" + page + ")";
  XmString s = qvn_xmstring(title.c_str());
  XtVaSetValues(dialog, XmNdialogTitle, s, nullptr);
  XmStringFree(s);
}

// Repaints the whole row of buttons, which clears the earlier highlight without having to remember
// it. Plot_button_normal must be set by then.
void highlight(Widget *buttons, int n, Widget on) {
  for (int i = 0; i < n; i++)
    if (buttons[i])
      XtVaSetValues(buttons[i], XmNbackground, buttons[i] == on ? Green.pixel : Plot_button_normal,
                    nullptr);
}

// Also passes holder on with unmanage_rout as its callback data. The address must therefore
// outlive the dialog, which is why callers hand in the file's global pointers and not locals.
Widget dialog(Widget *holder, const char *name, const char *title, int left, int up) {
  *holder = near_pointer_form_dialog(name, title, left, up, unmanage_rout, holder);
  keep_on_screen(*holder);
  return *holder;
}

Widget labelled_field(Widget parent, const char *name, const char *label, int columns,
                      int maxlen, XtCallbackProc cb, long client) {
  // The label's widget name is the field's name with "Label" added. The client value comes back to
  // cb, usually as the slot that the field edits.
  annot_label(parent, (std::string(name) + "Label").c_str(), label);
  return annot_field(parent, name, columns, maxlen, cb, client);
}

Widget option(Widget parent, const char *name, const char *label, Menu_item_rec *rows, int n) {
  // The rows are the global menu arrays, which show_menu is later given again to find the row for
  // a stored value.
  Widget m = XtarvCreateOptionMenu(parent, name, label, nullptr, 0, rows, n, 0);
  XtManageChild(m);
  return m;
}

// "R", "G", "B" fields calling cb with client, then "Mix..." for colour row mix.
void rgb_row(Widget parent, const char *base, Widget *out, XtCallbackProc cb, long client,
             long mix) {
  // The three fields share one callback and one client value, so editing any of them makes the
  // callback read and send the whole colour. The client value says which colour it is.
  Widget r = dialog_row(parent, (std::string(base) + "RgbRow").c_str());
  const char *names[3] = {"R", "G", "B"};
  for (int i = 0; i < 3; i++)
    out[i] = labelled_field(r, (std::string(base) + names[i] + "Text").c_str(), names[i], 5, 11,
                            cb, client);
  // The mix number is a case of the switch in plot_colorrgb_selectCB, which finds the fields and
  // the apply function from it. A new colour row needs a number there too, or it ends up in the
  // default case, the plotter colours.
  XtarvCreateButton(r, (std::string(base) + "Mix").c_str(), "Mix...", XtarvPUSHBUTTON, ' ',
                    plot_colorrgb_selectCB, (XtPointer)mix, nullptr, 0);
}

// The Close button gets holder as callback data under the same rule as in dialog(): it must be a
// pointer variable that stays in place.
void close_help(Widget parent, Widget *holder, const char *base) {
  Widget r = dialog_row(parent, (std::string(base) + "Buttons").c_str());
  Widget_args a;
  a.font();
  Widget close = add_button(r, "Close", unmanage_rout, holder, a.list(), a.count());
  add_button(r, "Help...", info_manCB, (XtPointer)Help_topic, a.list(), a.count());
  dialog_keys(*holder, nullptr, close);
}

// Created without being managed, so a page stays hidden until the page switch manages it.
Widget page_form(Widget parent, const char *name) {
  return XtVaCreateWidget(name, xmRowColumnWidgetClass, parent, XmNorientation, XmVERTICAL,
                          nullptr);
}

// The caller's reader is used for all three fields, so a single f.ok() after the last read covers
// the whole colour.
void read_rgb(Field_reader &f, Widget *w, float *out) {
  for (int i = 0; i < 3; i++) out[i] = f.read(w[i]);
}

// Managing comes first because a dialog never shown may have no window to raise yet. The raise is
// for a dialog that is already up but covered by others. The window raised is that of the parent,
// the shell around the form.
void show_dialog(Widget d) {
  if (!XtIsManaged(d)) XtManageChild(d);
  XRaiseWindow(XtDisplay(d), XtWindow(XtParent(d)));
}

// Called after a change through Plot_dialog_calls, with the constant the callback gave to
// plot_attr_updt. Anything other than PLOT_REFILL_PLOTTER refills the axis dialog.
void refill(int which) {
  if (which == PLOT_REFILL_PLOTTER) plot_plotattr_init();
  else plot_axisattr_init();
}

void show_notice() {
  plot_gendefeditnotify_dialog();
  XtManageChild(Plot_defeditnotify_dialog);
}

// The apply function takes no colour: those passed here read the fields again, so a mixed colour
// follows the same path as a typed one and must stand in the fields when apply runs.
void open_colour(Widget *fields, void (*apply)()) {
  // Placed 45 character widths left of and 20 lines above the pointer.
  colorselect_from_fields(Main_win[0], fields, apply, 2, 2);
}

}  // namespace

// ---- installation, refresh ----------------------------------------------------------------

void plot_dialogs_install(void (*show_visibility)(int state)) {
  // Connects the attribute changes to these dialogs. The change code reaches them through the
  // pointers in Plot_dialog_calls and needs no Motif itself. Until this has run, the visibility
  // icon is not updated either.
  Show_visibility = show_visibility;
  Plot_dialog_calls.refresh_all = plot_refresh_all;
  Plot_dialog_calls.plotter_refill = refill;
  Plot_dialog_calls.curve_refill = plot_curveattr_init;
  Plot_dialog_calls.defedit_notice = show_notice;
}

// The plotter and curve fills return at once when their dialog is not shown, so calling all of
// them is cheap. The visibility icon is brought up to date in mode 4 alone.
void plot_refresh_all() {
  plot_plotattr_init();
  plot_curveattr_init();
  plot_axisattr_init();
  if (Current_mode == 4) plot_genericattr_init();
}

void plot_genericattr_init() {
  Plot_vis_icon_state = plot_generic_visible() ? 1 : 0;
  if (Show_visibility) Show_visibility(Plot_vis_icon_state);
}

// ---- quick-edit icons ------------------------------------------------------------------------

void plot_vis_chngCB(Widget, XtPointer, XtPointer) {
  // The new state is worked out from the icon and not from the plotters, so the icon has to be
  // current; plot_genericattr_init is what brings it in line. The value then goes out as a float,
  // as attribute values do.
  Plot_vis_icon_state = Plot_vis_icon_state ? 0 : 1;
  const float v = (float)Plot_vis_icon_state;
  plot_attr_updt(PLT_VISIBLE, &v, PLOT_REFILL_PLOTTER);
  if (Show_visibility) Show_visibility(Plot_vis_icon_state);
}

void plot_plotattr_manageCB(Widget, XtPointer, XtPointer) {
  // The order matters: the fill does nothing unless the dialog is managed, so filling before
  // showing would leave the fields of a new dialog empty.
  plot_genplotattr_dialog();
  show_dialog(Plotattr_dialog);
  plot_plotattr_init();
}

void plot_axisattr_manageCB(Widget, XtPointer, XtPointer) {
  // Shown before it is filled, since plot_axisattr_init skips the General page while the dialog is
  // not managed.
  plot_genaxisattr_dialog();
  show_dialog(Plotaxisattr_dialog);
  plot_axisattr_init();
}

void plot_curveattr_manageCB(Widget, XtPointer, XtPointer) {
  // Built, shown, then filled, for the same reason as the plotter dialog: plot_curveattr_init
  // returns early on a hidden one.
  plot_gencurveattr_dialog();
  show_dialog(Plotcrvattr_dialog);
  plot_curveattr_init();
}

void plot_selectall_manageCB(Widget, XtPointer, XtPointer) {
  plot_genselectall_dialog();
  show_dialog(Plot_selectall_dialog);
}

void plot_deleteCB(Widget, XtPointer, XtPointer) { plot_delete(); }
void plot_newCB(Widget, XtPointer, XtPointer) { plot_new(0); }

// The client data is used as a flag: non-null selects curves, null selects plotters.
// plot_genselectall_dialog passes 1 and 0 to match.
void plot_selectallCB(Widget, XtPointer curves, XtPointer) { plot_selectall(curves ? 1 : 0); }

void plot_defedit_mesgokCB(Widget, XtPointer never_again, XtPointer) {
  // Non-null client data is passed on as 1, null as 0.
  plot_defedit_mesgok(never_again ? 1 : 0);
}

void plot_genselectall_dialog() {
  if (Plot_selectall_dialog) return;
  dialog(&Plot_selectall_dialog, "PlotSelectAllDialog", "Plot Selection Options", 20, 3);
  Widget col = dialog_column(Plot_selectall_dialog, "PlotSelectAllRowCol");
  XtarvCreateButton(col, "PlotSelectAllCurves", "  Select All Curves  ", XtarvPUSHBUTTON, ' ',
                    plot_selectallCB, (XtPointer)1, nullptr, 0);
  XtarvCreateButton(col, "PlotSelectAllPlotters", "  Select All Plotters  ", XtarvPUSHBUTTON,
                    ' ', plot_selectallCB, (XtPointer)0, nullptr, 0);
  Widget_args a;
  a.font();
  Widget close = add_button(col, "Close", unmanage_rout, &Plot_selectall_dialog, a.list(),
                            a.count());
  dialog_keys(Plot_selectall_dialog, nullptr, close);
}

static const char Defedit_text[] =
    "****  You have just edited a plotter default attribute. ****\n"
    "If you change an attribute with no plots selected you are    \n"
    "changing the default for plots.  This allows you to change   \n"
    "an attribute that every new plot will use from this point on \n"
    "For example, if you want all new plots to have axis grid     \n"
    "lines then turn on grid lines for X/Y with no plots selected.";

void plot_gendefeditnotify_dialog() {
  if (Plot_defeditnotify_dialog) return;
  gen_notice_dialog(&Plot_defeditnotify_dialog, "PlotDefEdNotifyDialog",
                    "Information - Editing Plot Defaults", 50, 4, "PlotDefEdNotify",
                    Defedit_text, plot_defedit_mesgokCB, true);
}

// ---- "Plotter Specific Attributes" ------------------------------------------------------------

void plot_genplotattr_dialog() {
  if (Plotattr_dialog) return;
  dialog(&Plotattr_dialog, "PlotAttrDialog", "Plotter Specific Attributes(Title)", 58, 3);
  Widget col = dialog_column(Plotattr_dialog, "PlotAttrRowCol");
  Widget buttons = dialog_row(col, "PlotAttrPageRow");
  // Places Legend before Border on screen while their page numbers stay 3 and 2. The loop stores
  // each button under its page number, so highlighting and page switching do not depend on the
  // screen order.
  const int order[5] = {0, 1, 3, 2, 4};
  for (int page : order)
    Plot_page_buttons[page] =
        XtarvCreateButton(buttons, (std::string("PlotPage") + Plot_pages[page]).c_str(),
                          Plot_pages[page], XtarvPUSHBUTTON, ' ', plot_manage_attrformCB,
                          (XtPointer)(long)page, nullptr, 0);
  // Read from a button just created, before plot_manage_attrform at the end of this function turns
  // one green.
  XtVaGetValues(Plot_page_buttons[0], XmNbackground, &Plot_button_normal, nullptr);

  // Made unmanaged and in page order; plot_manage_attrform later manages the one to show.
  for (int p = 0; p < 5; p++)
    Plotattr_forms[p] = page_form(col, (std::string("PlotPage") + Plot_pages[p] + "Form").c_str());
  // Title
  Widget r = dialog_row(Plotattr_forms[0], "PlotTitleRow");
  Plot_title_text = labelled_field(r, "PlotTitleText", "Title", 25, 79, plot_title_chngCB, 0);
  r = dialog_row(Plotattr_forms[0], "PlotTitleSizeRow");
  // The slot is both the key in Plot_fields and the client data. The fill finds the value by the
  // key and the callback finds the field by the client data, so the two must be the same slot.
  Plot_fields[PLT_TITLE_TEXTSIZE] = labelled_field(r, "PlotTitleSizeText", "Size", 8, 11,
                                                   plot_textattr_chngCB, PLT_TITLE_TEXTSIZE);
  // Background
  Plot_backtype_opt = option(Plotattr_forms[1], "PlotBackType", "Type", Plotattr_backtype_menu, 2);
  // Border
  Plot_border_tggl = dialog_toggle(Plotattr_forms[2], "PlotBorderVisible", "Visible",
                                   plot_toggle_chngCB, PLT_BORDER_VISIBLE);
  // Legend
  Plot_legend_tggl = dialog_toggle(Plotattr_forms[3], "PlotLegendVisible", "Visible",
                                   plot_toggle_chngCB, PLT_LEGEND_VISIBLE);
  r = dialog_row(Plotattr_forms[3], "PlotLegendSizeRow");
  Plot_fields[PLT_LEGEND_TEXTSIZE] = labelled_field(r, "PlotLegendSizeText", "Text Size", 8, 11,
                                                    plot_textattr_chngCB, PLT_LEGEND_TEXTSIZE);
  r = dialog_row(Plotattr_forms[3], "PlotLegendOriginRow");
  Plot_fields[PLT_LEGEND_ORIGIN_X] = labelled_field(r, "PlotLegendXText", "Origin X", 8, 11,
                                                    plot_textattr_chngCB, PLT_LEGEND_ORIGIN_X);
  Plot_fields[PLT_LEGEND_ORIGIN_Y] = labelled_field(r, "PlotLegendYText", "Y", 8, 11,
                                                    plot_textattr_chngCB, PLT_LEGEND_ORIGIN_Y);
  // Position
  r = dialog_row(Plotattr_forms[4], "PlotOriginRow");
  // Origin and size are edited as pairs. plot_textattr_chngCB reads the partner of an edited field
  // from Plot_fields, so both members of a pair have to be registered here.
  Plot_fields[PLT_ORIGIN_X] =
      labelled_field(r, "PlotOriginXText", "Origin X", 8, 11, plot_textattr_chngCB, PLT_ORIGIN_X);
  Plot_fields[PLT_ORIGIN_Y] =
      labelled_field(r, "PlotOriginYText", "Y", 8, 11, plot_textattr_chngCB, PLT_ORIGIN_Y);
  r = dialog_row(Plotattr_forms[4], "PlotSizeRow");
  Plot_fields[PLT_WIDTH] =
      labelled_field(r, "PlotWidthText", "Width", 8, 11, plot_textattr_chngCB, PLT_WIDTH);
  Plot_fields[PLT_HEIGHT] =
      labelled_field(r, "PlotHeightText", "Height", 8, 11, plot_textattr_chngCB, PLT_HEIGHT);

  // Created after the pages, which puts it below them in the column.
  Plotattr_forms[5] = page_form(col, "PlotColourForm");
  // The client data is the marker and not a slot, as the colour edited changes with the page. Mix
  // number 2 has no case of its own in plot_colorrgb_selectCB and is served by its default.
  rgb_row(Plotattr_forms[5], "Plot", Plot_rgb, plot_textattr_chngCB, Colour_row_marker, 2);
  close_help(col, &Plotattr_dialog, "PlotAttr");
  // Shows the page kept in Plot_plotattr_formshown with its colours, title and highlight. The
  // other fields are filled by plot_plotattr_init once the dialog is up.
  plot_manage_attrform(Plot_plotattr_formshown);
}

void plot_manage_attrform(int page) {
  // A page outside 0 to 4 or a dialog not yet built changes nothing, not even the stored page.
  if (page < 0 || page > 4 || !Plotattr_dialog) return;
  Plot_plotattr_formshown = page;
  const Shown_plotter s;
  // The shared colour row still holds the previous page's colour, so it is loaded again here.
  // Going from Title to Border, for example, replaces the PLT_TITLE_RGB values with those at
  // PLT_BORDER_RGB.
  if (page < 4) show_rgb(Plot_rgb, &s.a[Page_colour[page]]);
  for (int p = 0; p < 5; p++)
    if (p != page && XtIsManaged(Plotattr_forms[p])) XtUnmanageChild(Plotattr_forms[p]);
  // The colour row stays under the page: take it out while the page changes.
  if (XtIsManaged(Plotattr_forms[5])) XtUnmanageChild(Plotattr_forms[5]);
  XtManageChild(Plotattr_forms[page]);
  // Position is the one page without a colour, so the row stays out there.
  if (page != 4) XtManageChild(Plotattr_forms[5]);
  highlight(Plot_page_buttons, 5, Plot_page_buttons[page]);
  set_title(Plotattr_dialog, "Plotter Specific Attributes", Plot_pages[page]);
  // Pages differ in size, so the dialog may have grown past the edge of the screen.
  fit_on_screen(Plotattr_dialog);
}

void plot_manage_attrformCB(Widget, XtPointer page, XtPointer) {
  plot_manage_attrform((int)(long)page);
}

void plot_plotattr_init() {
  if (!shown(Plotattr_dialog)) return;
  const Shown_plotter s;
  show_text(Plot_title_text, s.t[1]);
  // The keys of this map are the real slots, so they index the attributes directly. Axis_fields is
  // different: its keys are X slots and need shift().
  for (auto &[slot, w] : Plot_fields) show_number(w, "%.3f", s.a[slot]);
  // Page 4 would read past the end of Page_colour.
  if (Plot_plotattr_formshown < 4) show_rgb(Plot_rgb, &s.a[Page_colour[Plot_plotattr_formshown]]);
  show_menu(Plot_backtype_opt, Plotattr_backtype_menu, s.a[PLT_BACKGROUND_TYPE]);
  show_toggle(Plot_border_tggl, s.a[PLT_BORDER_VISIBLE]);
  show_toggle(Plot_legend_tggl, s.a[PLT_LEGEND_VISIBLE]);
}

// Loads only the colour row, from attributes the caller already holds, where the other fills fetch
// their own. Page 4 and numbers out of range are ignored.
void plot_plotcolorattr_init(const float *attributes, int page) {
  if (page >= 0 && page < 4) show_rgb(Plot_rgb, &attributes[Page_colour[page]]);
}

// Collects the values that belong to the edited field and the slot where they start, then sends
// them as one change. A colour sends three values, an origin or size pair two, and any other field
// one.
void plot_textattr_chngCB(Widget, XtPointer client, XtPointer) {
  const int slot = (int)(long)client;
  float v[3] = {0, 0, 0};
  Field_reader f;
  int first = slot;
  if (slot == Colour_row_marker) {
    // Without a colour page there is no slot to write to.
    if (Plot_plotattr_formshown >= 4) return;
    first = Page_colour[Plot_plotattr_formshown];
    read_rgb(f, Plot_rgb, v);
  } else if (slot >= PLT_ORIGIN_X && slot <= PLT_HEIGHT && Plot_wrking_plotcnt < 2) {
    // With fewer than two working plotters the whole pair is sent: an edit of the Y origin starts
    // at PLT_ORIGIN_X with v = {x, y}, and an edit of the height starts at PLT_WIDTH. This relies
    // on Y directly following X and height directly following width in the slots. With two or more
    // plotters the last branch sends just the edited value, so the other half of the pair is left
    // out of the change.
    first = slot <= PLT_ORIGIN_Y ? PLT_ORIGIN_X : PLT_WIDTH;
    v[0] = f.read(Plot_fields[first]);
    v[1] = f.read(Plot_fields[first + 1]);
  } else if (slot == PLT_LEGEND_ORIGIN_X || slot == PLT_LEGEND_ORIGIN_Y) {
    // The legend origin goes out as a pair however many plotters are being worked on.
    first = PLT_LEGEND_ORIGIN_X;
    v[0] = f.read(Plot_fields[PLT_LEGEND_ORIGIN_X]);
    v[1] = f.read(Plot_fields[PLT_LEGEND_ORIGIN_Y]);
  } else {
    v[0] = f.read(Plot_fields[slot]);
  }
  // Nothing is sent unless the reader is content with the fields it read.
  if (f.ok()) plot_attr_updt(first, v, PLOT_REFILL_PLOTTER);
}

void plot_title_chngCB(Widget, XtPointer, XtPointer) {
  plot_titleattr_updt(annot_field_text(Plot_title_text));
}

void plot_toggle_chngCB(Widget w, XtPointer slot, XtPointer) {
  // Reads the state after the click, which Motif has already switched when the callback runs.
  const float v = XmToggleButtonGadgetGetState(w) ? 1.0f : 0.0f;
  plot_attr_updt((int)(long)slot, &v, PLOT_REFILL_PLOTTER);
}

void plot_backgtype_chngCB(Widget, XtPointer value, XtPointer) {
  const float v = (float)(long)value;
  plot_attr_updt(PLT_BACKGROUND_TYPE, &v, PLOT_REFILL_PLOTTER);
}

// ---- "Curve Specific Attributes" ----------------------------------------------------------------

void plot_gencurveattr_dialog() {
  if (Plotcrvattr_dialog) return;
  dialog(&Plotcrvattr_dialog, "PlotCurveAttrDialog", "Curve Specific Attributes", 58, 3);
  Widget col = dialog_column(Plotcrvattr_dialog, "PlotCurveAttrRowCol");
  Widget r = dialog_row(col, "PlotCurveDescRow");
  Curve_desc_text = labelled_field(r, "PlotCurveDescText", "Desc", 25, 79, plot_curvedesc_chngCB, 0);
  Curve_linew_opt = option(col, "PlotCurveLineWidth", "Line Width", Plotcrvattr_linew_menu, 4);
  Curve_linestyle_opt =
      option(col, "PlotCurveLineStyle", "Line Style", Plotcrvattr_linestyle_menu, 3);
  Curve_linetype_opt = option(col, "PlotCurveLineType", "Line Type", Plotcrvattr_linetype_menu, 3);
  r = dialog_row(col, "PlotCurveSmoothRow");
  // Keyed by display index, the same number the callback receives, just as Plot_fields is keyed by
  // slot.
  Curve_fields[QD_SMOOTH_SUBPOINTS] =
      labelled_field(r, "PlotCurveSmoothText", "Smooth Sub-points", 6, 11,
                     plot_curvetextattr_chngCB, QD_SMOOTH_SUBPOINTS);
  Curve_marker_opt = option(col, "PlotCurveMarker", "Marker Type", Plotcrvattr_marker_menu, 5);
  r = dialog_row(col, "PlotCurveScaleRow");
  Curve_fields[QD_MARKER_SCALE] = labelled_field(r, "PlotCurveScaleText", "Scale", 10, 11,
                                                 plot_curvetextattr_chngCB, QD_MARKER_SCALE);
  r = dialog_row(col, "PlotCurveNormRow");
  annot_label(r, "PlotCurveNormLabel", "Normalize Values");
  Curve_normx_tggl = dialog_toggle(r, "PlotCurveNormX", "X", plot_curvetoggle_chngCB, QD_NORMALIZE_X);
  Curve_normy_tggl = dialog_toggle(r, "PlotCurveNormY", "Y", plot_curvetoggle_chngCB, QD_NORMALIZE_Y);
  // The curve dialog has a single colour, so its row can carry the real index QD_RGB and needs no
  // marker.
  rgb_row(col, "PlotCurve", Curve_rgb, plot_curvetextattr_chngCB, QD_RGB, 9);
  close_help(col, &Plotcrvattr_dialog, "PlotCurveAttr");
}

void plot_curveattr_init() {
  if (!shown(Plotcrvattr_dialog)) return;
  // The first working curve stands for all of them; -1 asks for the defaults.
  const int q = Plot_wrking_curvecnt > 0 ? Plot_wrking_curveids[0] : -1;
  float a[QUERY_DISPLAY_ATTRIBUTES];
  float c[QUERY_CREATE_ATTRIBUTES];
  char desc[QUERY_TEXT] = "";
  // If the curve cannot be read, its display values come from the defaults.
  if (query_display_attribute(q, a, 0) != 1) query_display_attribute(-1, a, 0);
  // Called for the description alone; the creation attributes in c go unused. The last argument is
  // 0 for a working curve and 2 for the defaults.
  query_create_attribute(q, c, desc, 2 * (q < 0));
  show_text(Curve_desc_text, desc);
  show_menu(Curve_linew_opt, Plotcrvattr_linew_menu, a[QD_LINE_WIDTH]);
  show_menu(Curve_linestyle_opt, Plotcrvattr_linestyle_menu, a[QD_LINE_STYLE]);
  show_menu(Curve_linetype_opt, Plotcrvattr_linetype_menu, a[QD_LINE_TYPE]);
  show_menu(Curve_marker_opt, Plotcrvattr_marker_menu, a[QD_MARKER]);
  char text[32];
  // A count, so it is shown without decimals, unlike the marker scale below.
  snprintf(text, sizeof text, "%d", (int)a[QD_SMOOTH_SUBPOINTS]);
  show_text(Curve_fields[QD_SMOOTH_SUBPOINTS], text);
  show_number(Curve_fields[QD_MARKER_SCALE], "%f", a[QD_MARKER_SCALE]);
  show_toggle(Curve_normx_tggl, a[QD_NORMALIZE_X]);
  show_toggle(Curve_normy_tggl, a[QD_NORMALIZE_Y]);
  show_rgb(Curve_rgb, &a[QD_RGB]);
}

void plot_curvetextattr_chngCB(Widget, XtPointer client, XtPointer) {
  const int index = (int)(long)client;
  float v[3] = {0, 0, 0};
  Field_reader f;
  // Three values for the colour, one for any other field; the entries of v that are not read stay
  // 0.
  if (index == QD_RGB) read_rgb(f, Curve_rgb, v);
  else v[0] = f.read(Curve_fields[index]);
  if (f.ok()) plot_curveattr_updt(index, v);
}

void plot_curvedesc_chngCB(Widget, XtPointer, XtPointer) {
  plot_curvedesc_chng(annot_field_text(Curve_desc_text), 0);
}

void plot_curvetoggle_chngCB(Widget w, XtPointer index, XtPointer) {
  const float v = XmToggleButtonGadgetGetState(w) ? 1.0f : 0.0f;
  plot_curveattr_updt((int)(long)index, &v);
}

// Shared by the four curve menus. The client data is the value of the chosen row, so the index has
// to come from the callback, which is why each menu has its own.
static void curve_menu(int index, XtPointer value) {
  const float v = (float)(long)value;
  plot_curveattr_updt(index, &v);
}
void plot_curvelinew_chngCB(Widget, XtPointer v, XtPointer) { curve_menu(QD_LINE_WIDTH, v); }
void plot_curvelinestyle_chngCB(Widget, XtPointer v, XtPointer) { curve_menu(QD_LINE_STYLE, v); }
void plot_curvelinetype_chngCB(Widget, XtPointer v, XtPointer) { curve_menu(QD_LINE_TYPE, v); }
void plot_curvemarktype_chngCB(Widget, XtPointer v, XtPointer) { curve_menu(QD_MARKER, v); }

// ---- "Axis Specific Attributes" --------------------------------------------------------------

static Widget section(Widget parent, const char *name, const char *title) {
  // gen_holdform hands back the inner widget through this pointer; the fields go in a column
  // inside it, which is what the caller gets.
  Widget inner = nullptr;
  gen_holdform(parent, name, title, 10, &inner, nullptr, 0);
  return dialog_column(inner, (std::string(name) + "Col").c_str());
}

void plot_genaxisattr_dialog() {
  if (Plotaxisattr_dialog) return;
  dialog(&Plotaxisattr_dialog, "PlotAxisAttrDialog", "Axis Specific Attributes(General)", 58, 3);
  Widget col = dialog_column(Plotaxisattr_dialog, "PlotAxisAttrRowCol");
  Widget buttons = dialog_row(col, "PlotAxisPageRow");
  // The two axis buttons open the same form. 101 is page 1 with 100 added to mark the Y axis, and
  // plot_manage_axisattrformCB takes it apart again.
  const struct {
    const char *name, *label;
    long page;
  } pages[3] = {{"PlotAxisGeneral", "General", 0},
                {"PlotAxisX", "X-Axis", 1},
                {"PlotAxisY", "Y-Axis", 101}};
  for (int i = 0; i < 3; i++)
    Axis_page_buttons[i] =
        XtarvCreateButton(buttons, pages[i].name, pages[i].label, XtarvPUSHBUTTON, ' ',
                          plot_manage_axisattrformCB, (XtPointer)pages[i].page, nullptr, 0);
  // The plotter dialog may have read the colour already. If not, these buttons are new and none is
  // highlighted yet, so the first one gives the normal colour.
  if (!Plot_button_normal)
    XtVaGetValues(Axis_page_buttons[0], XmNbackground, &Plot_button_normal, nullptr);

  // General page
  Plotaxisattr_forms[0] = page_form(col, "PlotAxisGeneralForm");
  Widget s = section(Plotaxisattr_forms[0], "PlotAxisBoth", "Both Axes");
  Axis_linew_opt = option(s, "PlotAxisLineWidth", "Line Width", Plotaxisattr_linew_menu, 4);
  // Slots on the General page belong to both axes and are used as they stand, without shift().
  rgb_row(s, "PlotAxisLine", Axis_rgb[0], plot_axistextattr_chngCB, PLT_AXIS_RGB, 0);
  Axis_auto_tggl =
      dialog_toggle(s, "PlotAxisAutoScale", "Auto Axis Scaling", plot_axistoggle_chngCB, PLT_AUTO_SCALE);
  s = section(Plotaxisattr_forms[0], "PlotAxisGrid", "Gradation/Grid");
  Axis_gridw_opt = option(s, "PlotAxisGridWidth", "Line Width", Plotaxisattr_gradlinew_menu, 4);
  Axis_gridstyle_opt =
      option(s, "PlotAxisGridStyle", "Line Style", Plotaxisattr_gradlinestyle_menu, 3);
  rgb_row(s, "PlotAxisGrid", Axis_rgb[1], plot_axistextattr_chngCB, PLT_GRID_RGB, 5);
  s = section(Plotaxisattr_forms[0], "PlotAxisSGrid", "Sub-Gradation/Sub-Grid");
  Axis_sgridw_opt = option(s, "PlotAxisSGridWidth", "Line Width", Plotaxisattr_sgradlinew_menu, 4);
  Axis_sgridstyle_opt =
      option(s, "PlotAxisSGridStyle", "Line Style", Plotaxisattr_sgradlinestyle_menu, 3);
  rgb_row(s, "PlotAxisSGrid", Axis_rgb[2], plot_axistextattr_chngCB, PLT_SUBGRID_RGB, 6);

  // X/Y page
  Plotaxisattr_forms[1] = page_form(col, "PlotAxisXYForm");
  // These widgets are built once and serve X and Y in turn. They are registered and given client
  // data under the X slots whichever axis is shown; the callbacks and plot_axisswitchxyattr_init
  // add shift().
  Widget f = Plotaxisattr_forms[1];
  Axis_visible_tggl =
      dialog_toggle(f, "PlotAxisVisible", "Visible", plot_axistoggle_chngCB, PLT_AXIS_X_VISIBLE);
  Widget r = dialog_row(f, "PlotAxisPlaceRow");
  Axis_fields[PLT_AXIS_X_ORIGIN] = labelled_field(r, "PlotAxisOriginText", "Origin", 8, 11,
                                                  plot_axistextattr_chngCB, PLT_AXIS_X_ORIGIN);
  Axis_fields[PLT_AXIS_X_SIZE] = labelled_field(r, "PlotAxisSizeText", "Size", 8, 11,
                                                plot_axistextattr_chngCB, PLT_AXIS_X_SIZE);
  s = section(f, "PlotAxisTitle", "Title");
  r = dialog_row(s, "PlotAxisTitleRow");
  Axis_title_text = labelled_field(r, "PlotAxisTitleText", "Title", 25, 79, plot_axistitle_chngCB, 0);
  r = dialog_row(s, "PlotAxisTitleSizeRow");
  Axis_fields[PLT_AXIS_X_TITLESIZE] = labelled_field(
      r, "PlotAxisTitleSizeText", "Size", 8, 11, plot_axistextattr_chngCB, PLT_AXIS_X_TITLESIZE);
  rgb_row(s, "PlotAxisTitle", Axis_title_rgb, plot_axistextattr_chngCB, PLT_AXIS_X_TITLERGB, 7);
  s = section(f, "PlotAxisLabels", "Value Labels");
  Axis_lloc_opt = option(s, "PlotAxisLabelType", "Type", Plotaxisattr_lloc_menu, 3);
  r = dialog_row(s, "PlotAxisLabelSizeRow");
  Axis_fields[PLT_AXIS_X_LABELSIZE] = labelled_field(
      r, "PlotAxisLabelSizeText", "Size", 8, 11, plot_axistextattr_chngCB, PLT_AXIS_X_LABELSIZE);
  r = dialog_row(s, "PlotAxisRangeRow");
  // The two fields are read together on an edit of either one, and the swap button exchanges their
  // texts.
  Axis_fields[PLT_AXIS_X_MIN] = labelled_field(r, "PlotAxisMinText", "Min", 11, 20,
                                               plot_axistextattr_chngCB, PLT_AXIS_X_MIN);
  Axis_fields[PLT_AXIS_X_MAX] = labelled_field(r, "PlotAxisMaxText", "Max", 11, 20,
                                               plot_axistextattr_chngCB, PLT_AXIS_X_MAX);
  XtarvCreateButton(s, "PlotAxisSwap", "   Swap Min/Max   ", XtarvPUSHBUTTON, ' ',
                    plotaxis_swapminmaxCB, nullptr, nullptr, 0);
  r = dialog_row(s, "PlotAxisFormatRow");
  Axis_format_text =
      labelled_field(r, "PlotAxisFormatText", "Format", 11, 11, plot_axislblformat_chngCB, 0);
  XtarvCreateButton(r, "PlotAxisFormatChoose", "Format...", XtarvPUSHBUTTON, ' ',
                    plotaxis_format_manageCB, nullptr, nullptr, 0);
  rgb_row(s, "PlotAxisLabel", Axis_label_rgb, plot_axistextattr_chngCB, PLT_AXIS_X_LABELRGB, 8);
  s = section(f, "PlotAxisGrads", "Gradation/Sub-Grad");
  r = dialog_row(s, "PlotAxisGradRow");
  Axis_gradtype_opt = option(r, "PlotAxisGradType", "Grad Type", Plotaxisattr_gradtype_menu, 3);
  Axis_fields[PLT_AXIS_X_NUMGRID] = labelled_field(r, "PlotAxisNumGradText", "# of", 5, 11,
                                                   plot_axistextattr_chngCB, PLT_AXIS_X_NUMGRID);
  r = dialog_row(s, "PlotAxisSGradRow");
  Axis_sgradtype_opt = option(r, "PlotAxisSGradType", "SubG Type", Plotaxisattr_sgradtype_menu, 3);
  Axis_fields[PLT_AXIS_X_NUMSUBGRID] =
      labelled_field(r, "PlotAxisNumSGradText", "# of", 5, 11, plot_axistextattr_chngCB,
                     PLT_AXIS_X_NUMSUBGRID);
  close_help(col, &Plotaxisattr_dialog, "PlotAxisAttr");

  // Opens on the page held in Plot_axisattr_formshown. The values follow from plot_axisattr_init
  // after the dialog is shown.
  XtManageChild(Plotaxisattr_forms[Plot_axisattr_formshown]);
  // Button 0 is General, 1 is X and 2 is Y: with the shared page shown for Y the index is 1 + 1 =
  // 2.
  highlight(Axis_page_buttons, 3,
            Axis_page_buttons[Plot_axisattr_formshown == 0 ? 0 : 1 + Plot_axisyattr_formshown]);
}

void plot_manage_axisattrformCB(Widget, XtPointer client, XtPointer) {
  if (!Plotaxisattr_dialog) return;
  int page = (int)(long)client;
  // Client 101 gives y true and page 1, client 1 gives y false and page 1, and client 0 is
  // General.
  const bool y = page >= 100;
  if (y) page -= 100;
  Plot_axisattr_formshown = page == 1 ? 1 : 0;
  Widget on = Plotaxisattr_forms[Plot_axisattr_formshown];
  // There are two forms, so the one to hide is 1 minus the one to show.
  Widget off = Plotaxisattr_forms[1 - Plot_axisattr_formshown];
  if (XtIsManaged(off)) XtUnmanageChild(off);
  const char *title = "General";
  if (page == 1) {
    // Has to be set before the fill on the next line, which reads it through shift(). For General
    // it is not touched, so the last axis is kept.
    Plot_axisyattr_formshown = y ? 1 : 0;
    plot_axisswitchxyattr_init();
    title = y ? "Y-Axis" : "X-Axis";
  }
  XtManageChild(on);
  highlight(Axis_page_buttons, 3, Axis_page_buttons[page == 0 ? 0 : (y ? 2 : 1)]);
  set_title(Plotaxisattr_dialog, "Axis Specific Attributes", title);
  fit_on_screen(Plotaxisattr_dialog);
}

// Loads the shared page for the axis now chosen. Widgets are looked up by X slot and values by the
// same slot plus d, which is 0 for X and PLT_Y_SHIFT for Y.
void plot_axisswitchxyattr_init() {
  if (!Plotaxisattr_dialog) return;
  const Shown_plotter s;
  const int d = shift();
  const float *a = s.a;
  show_toggle(Axis_visible_tggl, a[PLT_AXIS_X_VISIBLE + d]);
  for (int slot : {PLT_AXIS_X_ORIGIN, PLT_AXIS_X_SIZE, PLT_AXIS_X_TITLESIZE, PLT_AXIS_X_LABELSIZE})
    show_number(Axis_fields[slot], "%.3f", a[slot + d]);
  // Any non-zero shift means Y, so this picks text 3 for Y and 2 for X; the format below picks 5
  // or 4 in the same way.
  show_text(Axis_title_text, s.t[d ? 3 : 2]);
  show_rgb(Axis_title_rgb, &a[PLT_AXIS_X_TITLERGB + d]);
  show_menu(Axis_lloc_opt, Plotaxisattr_lloc_menu, a[PLT_AXIS_X_LABELTYPE + d]);
  // The limits can be of any size, so they are shown with an exponent: 1234.5678 appears as
  // 1.2346e+03.
  show_number(Axis_fields[PLT_AXIS_X_MIN], "%.4e", a[PLT_AXIS_X_MIN + d]);
  show_number(Axis_fields[PLT_AXIS_X_MAX], "%.4e", a[PLT_AXIS_X_MAX + d]);
  show_text(Axis_format_text, s.t[d ? 5 : 4]);
  show_rgb(Axis_label_rgb, &a[PLT_AXIS_X_LABELRGB + d]);
  show_menu(Axis_gradtype_opt, Plotaxisattr_gradtype_menu, a[PLT_AXIS_X_GRIDTYPE + d]);
  show_menu(Axis_sgradtype_opt, Plotaxisattr_sgradtype_menu, a[PLT_AXIS_X_SGRIDTYPE + d]);
  // Counts, shown as whole numbers.
  for (int slot : {PLT_AXIS_X_NUMGRID, PLT_AXIS_X_NUMSUBGRID}) {
    char text[32];
    snprintf(text, sizeof text, "%d", (int)a[slot + d]);
    show_text(Axis_fields[slot], text);
  }
}

void plot_axisattr_init() {
  if (!Plotaxisattr_dialog) return;
  // The General page is filled only while the dialog is shown. The shared page below is filled
  // whenever the dialog exists, even if it is hidden or General is on top.
  if (shown(Plotaxisattr_dialog)) {
    const Shown_plotter s;
    show_menu(Axis_linew_opt, Plotaxisattr_linew_menu, s.a[PLT_AXIS_LINEWIDTH]);
    show_menu(Axis_gridw_opt, Plotaxisattr_gradlinew_menu, s.a[PLT_GRID_LINEWIDTH]);
    show_menu(Axis_gridstyle_opt, Plotaxisattr_gradlinestyle_menu, s.a[PLT_GRID_LINETYPE]);
    show_menu(Axis_sgridw_opt, Plotaxisattr_sgradlinew_menu, s.a[PLT_SUBGRID_LINEWIDTH]);
    show_menu(Axis_sgridstyle_opt, Plotaxisattr_sgradlinestyle_menu, s.a[PLT_SUBGRID_LINETYPE]);
    show_rgb(Axis_rgb[0], &s.a[PLT_AXIS_RGB]);
    show_rgb(Axis_rgb[1], &s.a[PLT_GRID_RGB]);
    show_rgb(Axis_rgb[2], &s.a[PLT_SUBGRID_RGB]);
    show_toggle(Axis_auto_tggl, s.a[PLT_AUTO_SCALE]);
  }
  plot_axisswitchxyattr_init();
}

// Sorts the edited field into one of four cases. Slots common to both axes are sent unchanged;
// those of the shared page get shift() added, so that an edit made with Y shown goes to the Y
// axis. Fields are still looked up by their X slot.
void plot_axistextattr_chngCB(Widget, XtPointer client, XtPointer) {
  const int slot = (int)(long)client;
  float v[3] = {0, 0, 0};
  Field_reader f;
  int first = slot;
  if (slot == PLT_AXIS_RGB || slot == PLT_GRID_RGB || slot == PLT_SUBGRID_RGB) {
    // The row order is that of Axis_rgb: axis 0, grid 1, sub-grid 2.
    read_rgb(f, Axis_rgb[slot == PLT_AXIS_RGB ? 0 : slot == PLT_GRID_RGB ? 1 : 2], v);
  } else if (slot == PLT_AXIS_X_TITLERGB || slot == PLT_AXIS_X_LABELRGB) {
    read_rgb(f, slot == PLT_AXIS_X_TITLERGB ? Axis_title_rgb : Axis_label_rgb, v);
    first = slot + shift();
  } else if (slot == PLT_AXIS_X_MIN || slot == PLT_AXIS_X_MAX) {
    // Both limits go out in one change, starting at the minimum, whichever field was edited. This
    // needs the maximum's slot to follow the minimum's directly.
    v[0] = f.read(Axis_fields[PLT_AXIS_X_MIN]);
    v[1] = f.read(Axis_fields[PLT_AXIS_X_MAX]);
    first = PLT_AXIS_X_MIN + shift();
  } else {
    v[0] = f.read(Axis_fields[slot]);
    first = slot + shift();
  }
  if (f.ok()) plot_attr_updt(first, v, PLOT_REFILL_AXIS);
}

void plot_axistoggle_chngCB(Widget w, XtPointer client, XtPointer) {
  const int slot = (int)(long)client;
  const float v = XmToggleButtonGadgetGetState(w) ? 1.0f : 0.0f;
  // Visibility is the one toggle here that belongs to a single axis. Auto scaling applies to both
  // and must not be shifted.
  plot_attr_updt(slot == PLT_AXIS_X_VISIBLE ? slot + shift() : slot, &v, PLOT_REFILL_AXIS);
}

void plot_axistitle_chngCB(Widget, XtPointer, XtPointer) {
  // The flag serves as the axis number, 0 for X and 1 for Y.
  plot_axistitleattr_updt(annot_field_text(Axis_title_text), Plot_axisyattr_formshown);
}

void plot_axislblformat_chngCB(Widget, XtPointer, XtPointer) {
  plot_axislblformatattr_updt(annot_field_text(Axis_format_text), Plot_axisyattr_formshown);
}

void plotaxis_swapminmaxCB(Widget, XtPointer, XtPointer) {
  Widget lo = Axis_fields[PLT_AXIS_X_MIN], hi = Axis_fields[PLT_AXIS_X_MAX];
  // Both texts are copied before either field is written, since the first write overwrites one of
  // them.
  const std::string a = annot_field_text(lo), b = annot_field_text(hi);
  show_text(lo, b.c_str());
  show_text(hi, a.c_str());
  // Acts as if the maximum had been edited. That callback reads both fields, so the swap is sent
  // as one change and not as two with a half-swapped range in between. It does not look at the
  // widget it is given.
  plot_axistextattr_chngCB(hi, (XtPointer)(long)PLT_AXIS_X_MAX, nullptr);
}

// Shared by the axis menus. It takes the final slot, so callbacks for menus on the X/Y page add
// shift() themselves, while those of the General page pass theirs as it is.
static void axis_menu(int slot, XtPointer value) {
  const float v = (float)(long)value;
  plot_attr_updt(slot, &v, PLOT_REFILL_AXIS);
}
void plot_axislinew_chngCB(Widget, XtPointer v, XtPointer) { axis_menu(PLT_AXIS_LINEWIDTH, v); }
void plot_axisgridlinew_chngCB(Widget, XtPointer v, XtPointer) { axis_menu(PLT_GRID_LINEWIDTH, v); }
void plot_gridlinestyle_chngCB(Widget, XtPointer v, XtPointer) { axis_menu(PLT_GRID_LINETYPE, v); }
void plot_sgridlinew_chngCB(Widget, XtPointer v, XtPointer) { axis_menu(PLT_SUBGRID_LINEWIDTH, v); }
void plot_sgridlinestyle_chngCB(Widget, XtPointer v, XtPointer) {
  axis_menu(PLT_SUBGRID_LINETYPE, v);
}
// This menu and the two below sit on the shared page, so the slot depends on the axis shown at the
// moment of the choice.
void plot_axislabelt_chngCB(Widget, XtPointer v, XtPointer) {
  axis_menu(PLT_AXIS_X_LABELTYPE + shift(), v);
}
void plot_axisgridt_chngCB(Widget, XtPointer v, XtPointer) {
  axis_menu(PLT_AXIS_X_GRIDTYPE + shift(), v);
}
void plot_axissgridt_chngCB(Widget, XtPointer v, XtPointer) {
  axis_menu(PLT_AXIS_X_SGRIDTYPE + shift(), v);
}

// ---- "Axis Text Format" ------------------------------------------------------------------------

void plot_genaxisformat_dialog() {
  if (Plotaxisformat_dialog) return;
  dialog(&Plotaxisformat_dialog, "PlotAxisFormatDialog", "Axis Text Format", 50, 8);
  Widget col = dialog_column(Plotaxisformat_dialog, "PlotAxisFormatRowCol");
  annot_label(col, "PlotAxisFormatListLabel", "Format Selection List");
  // Falls back to 8 pixels when no font width is known, which makes the list 15 * 8 = 120 pixels
  // wide and not 0.
  const int cw = Menu_font_width > 0 ? Menu_font_width : 8;
  Widget_args la;
  // The constant policy keeps that width even if an item is longer. The single-select policy
  // decides which callback Motif runs, so it has to go with the XmNsingleSelectionCallback added
  // below.
  la.set(XmNwidth, 15 * cw).set(XmNlistSizePolicy, XmCONSTANT);
  la.set(XmNvisibleItemCount, 5).set(XmNselectionPolicy, XmSINGLE_SELECT).font();
  Plotaxisformat_list =
      XmCreateScrolledList(col, const_cast<char *>("PlotAxisFormatList"), la.list(), la.count());
  XtAddCallback(Plotaxisformat_list, XmNsingleSelectionCallback, plotaxis_chooseformatCB, nullptr);
  XtManageChild(Plotaxisformat_list);
  Plotaxisformat_text =
      annot_field(col, "PlotAxisFormatEditText", 11, 11, plotaxis_listformat_chngCB, 0);
  Widget_args a;
  a.font();
  Widget close = add_button(col, "Close", unmanage_rout, &Plotaxisformat_dialog, a.list(),
                            a.count());
  dialog_keys(Plotaxisformat_dialog, nullptr, close);
}

void plotaxis_format_manageCB(Widget, XtPointer, XtPointer) {
  plot_genaxisformat_dialog();
  // Loaded again at each opening, as the rows can be changed by plotaxis_listformat_chngCB.
  numformat_refresh_list_windep(Plotaxisformat_list);
  show_dialog(Plotaxisformat_dialog);
}

void plotaxis_chooseformatCB(Widget, XtPointer, XtPointer) {
  // List positions count from 1 and the table from 0: position 3 is Number_formats[2]. A position
  // below 1 means that no row is selected, and then nothing is changed.
  const int p = list_selected_position(Plotaxisformat_list);
  if (p < 1 || p > NUMBER_FORMAT_ROWS) return;
  show_text(Plotaxisformat_text, Number_formats[p - 1].format);
  show_text(Axis_format_text, Number_formats[p - 1].format);
  // The format goes to the axis that the shared page stands for, so the format dialog follows a
  // switch between X and Y while it is open.
  plot_axisformat_choose(p - 1, Plot_axisyattr_formshown);
}

void plotaxis_listformat_chngCB(Widget, XtPointer, XtPointer) {
  const int p = list_selected_position(Plotaxisformat_list);
  // Edits the selected row of the table and gives the result to the current axis; row -1 says that
  // none is selected. The lines after the return need p to be at least 1, since they index the
  // table with p - 1.
  if (plot_axisformat_modify(p > 0 ? p - 1 : -1, annot_field_text(Plotaxisformat_text),
                             Plot_axisyattr_formshown) == -1)
    return;
  // The list shows the row as now stored, selected again; the fields show
  // the format that went to the axis.
  numformat_refresh_list_windep(Plotaxisformat_list);
  // Refreshing the list loses the selection, so it is set again. False keeps Motif from running
  // plotaxis_chooseformatCB, which would apply the format a second time.
  XmListSelectPos(Plotaxisformat_list, p, False);
  XmListSetKbdItemPos(Plotaxisformat_list, p);
  // Taken from the table and not from the typed text, so both fields show what was stored.
  show_text(Plotaxisformat_text, Number_formats[p - 1].format);
  show_text(Axis_format_text, Number_formats[p - 1].format);
}

// ---- colour mixing -------------------------------------------------------------------------------

void plot_colorrgb_selectCB(Widget, XtPointer row, XtPointer) {
  // The numbers are those given to rgb_row when the rows were built. Each one pairs the fields the
  // chooser works on with the function that sends them.
  switch ((int)(long)row) {
    case 0: open_colour(Axis_rgb[0], plot_axisrgbselect_apply); break;
    case 5: open_colour(Axis_rgb[1], plot_axisgridrgbselect_apply); break;
    case 6: open_colour(Axis_rgb[2], plot_axissgridrgbselect_apply); break;
    case 7: open_colour(Axis_title_rgb, plot_axistitlergbselect_apply); break;
    case 8: open_colour(Axis_label_rgb, plot_axislabelrgbselect_apply); break;
    case 9: open_colour(Curve_rgb, plot_curvergbselect_apply); break;
    default: open_colour(Plot_rgb, plot_plotrgbselect_apply); break;
  }
}

// Runs the field callback with the marker, as if a colour field had been edited. The colour thus
// goes to the page shown when this runs. The null widget does no harm because the callback ignores
// it.
void plot_plotrgbselect_apply() {
  plot_textattr_chngCB(nullptr, (XtPointer)(long)Colour_row_marker, nullptr);
}
// Reuses the axis field callback, which picks the colour row from the slot and adds shift() for
// title and label colours. Callers therefore pass the X slot even while Y is shown.
static void axis_rgb_apply(int slot) { plot_axistextattr_chngCB(nullptr, (XtPointer)(long)slot, nullptr); }
void plot_axisrgbselect_apply() { axis_rgb_apply(PLT_AXIS_RGB); }
void plot_axisgridrgbselect_apply() { axis_rgb_apply(PLT_GRID_RGB); }
void plot_axissgridrgbselect_apply() { axis_rgb_apply(PLT_SUBGRID_RGB); }
void plot_axistitlergbselect_apply() { axis_rgb_apply(PLT_AXIS_X_TITLERGB); }
void plot_axislabelrgbselect_apply() { axis_rgb_apply(PLT_AXIS_X_LABELRGB); }
void plot_curvergbselect_apply() {
  plot_curvetextattr_chngCB(nullptr, (XtPointer)(long)QD_RGB, nullptr);
}
