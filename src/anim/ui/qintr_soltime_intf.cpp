// The solution time panel and the Timeset Details dialog (see
// qintr_soltime_intf.h).
//
// The panel's widgets are built once into the interaction area and filled
// from model/solution_time.h after every change.  The dialog is built once
// and shown again at each press of its button (its option menus back at
// their first rows); its five graph areas are window codes 20..24.
#include "anim/ui/qintr_soltime_intf.h"

#include <GL/gl.h>
#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anim/soltime.h"
#include "anim/soltime_panel_text.h"
#include "anim/timeset.h"
#include "anim/ui/anim_panel_widgets.h"
#include "anim/ui/anim_panels.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "client/interf_settings.h"
#include "derived/ui/section_widgets.h"
#include "model/solution_time.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "ui/dialog_frame.h"
#include "ui/feature_calls.h"
#include "ui/feature_panels.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/number_field.h"
#include "ui/textc_windep.h"
#include "ui/value_slider.h"
#include "ui/widget_helpers.h"
#include "ui/window_codes.h"
#include "variables/var_time.h"

// The number this panel registers under in intrsoltim_gen_sect. FLIPBOOK_FEATURE is the panel that
// the "Animate..." button opens.
#define SOLTIME_FEATURE 14
#define FLIPBOOK_FEATURE 15
// The per-graph menu tables below spell out five initialisers each. If TIMESET_SCALES grows, they
// must grow with it, or the added graphs would get zeroed menu rows.
#define GRAPHS TIMESET_SCALES

Widget Featintr_soltimrestime_lbl = nullptr, Featintr_soltimminus_aro = nullptr,
       Featintr_soltimplus_aro = nullptr, Featintr_soltim_scale = nullptr;
Widget Featintr_soltimbeg_text = nullptr, Featintr_soltimcur_text = nullptr,
       Featintr_soltimend_text = nullptr;
Widget Featintr_soltimstype_optmen = nullptr, Featintr_soltimas_optmen = nullptr;
Widget Featintr_soltimincr_text = nullptr, Featintr_soltimcycle_text = nullptr;
Widget Featintr_timesetdetail_dialog = nullptr, Featintr_timesetsoltime_lbl = nullptr;
Widget Featintr_timesetwhich_list = nullptr, Featintr_timesetrange_optmen = nullptr;
Widget Featintr_timesetglobaldefn_optmen = nullptr, Featintr_timesetshowscales_optmen = nullptr;
Widget Featintr_timesetclose_but = nullptr;
// These arrays are indexed by graph position, not by time set number: entry i belongs to the i-th
// selected time set.
Widget Featintr_timesetscale_forms[GRAPHS], Featintr_timesetdesc_lbl[GRAPHS];
Widget Featintr_timesetscale_deflbl[GRAPHS], Featintr_timesetscale_deflist[GRAPHS];
Widget Featintr_timesetleftdefn_optmen[GRAPHS], Featintr_timesetbetwdefn_optmen[GRAPHS];
Widget Featintr_timesetrightdefn_optmen[GRAPHS];

// The value is stored in the row's client_data. It reaches the callback as its client argument,
// and shown_value reads it back from the row on display.
#define ROW(label, mnemonic, cb, value) \
  {label, mnemonic, cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
// The values here and in BETW_ROWS are the rule codes kept in a time set's defn array: 0
// undefined, 1 interpolate, 2 nearest, 3 left, 4 right. The row order differs from the code order,
// so a row index must not be used as a rule.
#define SIDE_ROWS(cb) {ROW("Nearest", 'N', cb, 2), ROW("Undefined", 'U', cb, 0)}
#define BETW_ROWS                                                                         \
  {ROW("Right", 'R', intrsoltim_timesetbetwdefn_chngCB, 4),                               \
   ROW("Left", 'L', intrsoltim_timesetbetwdefn_chngCB, 3),                                \
   ROW("Interpolate", 'I', intrsoltim_timesetbetwdefn_chngCB, 1),                         \
   ROW("Nearest", 'N', intrsoltim_timesetbetwdefn_chngCB, 2),                             \
   ROW("Undefined", 'U', intrsoltim_timesetbetwdefn_chngCB, 0)}

// The graphs' own menus only show a choice; it is read at "Update".
static void intrsoltim_timesetshowscale_chngCB(Widget, XtPointer, XtPointer) {}
static void intrsoltim_timesetleftdefn_chngCB(Widget, XtPointer, XtPointer) {}
static void intrsoltim_timesetrightdefn_chngCB(Widget, XtPointer, XtPointer) {}
static void intrsoltim_timesetbetwdefn_chngCB(Widget, XtPointer, XtPointer) {}

// In this menu and the next the row index equals the value, which lets soltime_init_sect select a
// row directly from the model's 0 or 1.
Menu_item_rec Featintr_soltimstype_menu[2] = {ROW("Discrete", 'D', intrsoltim_type_modCB, 0),
                                              ROW("Continuous", 'C', intrsoltim_type_modCB, 1)};
Menu_item_rec Featintr_soltimshowas_menu[2] = {ROW("Step", 'S', intrsoltim_timeas_modCB, 0),
                                               ROW("Sim. Time", 'T', intrsoltim_timeas_modCB, 1)};
Menu_item_rec Featintr_timesetrange_menu[3] = {
    ROW("Between Steps", 'B', intrsoltim_timesetrange_chngCB, 0),
    ROW("Left Of", 'L', intrsoltim_timesetrange_chngCB, 1),
    ROW("Right Of", 'R', intrsoltim_timesetrange_chngCB, 2)};
// Row 0 is a resting position whose value 1000 is ignored by intrsoltim_timesetdefn_chngCB. Rows 1
// to 3 are the ones intrsoltim_timesetrange_chng greys by index, so moving rows here means
// changing that loop too.
Menu_item_rec Featintr_timesetglobaldefn_menu[6] = {
    ROW("**Pick One**", 'P', intrsoltim_timesetdefn_chngCB, 1000),
    ROW("Right", 'R', intrsoltim_timesetdefn_chngCB, 4),
    ROW("Left", 'L', intrsoltim_timesetdefn_chngCB, 3),
    ROW("Interpolate", 'I', intrsoltim_timesetdefn_chngCB, 1),
    ROW("Nearest", 'N', intrsoltim_timesetdefn_chngCB, 2),
    ROW("Undefined", 'U', intrsoltim_timesetdefn_chngCB, 0)};
// Value and row index are opposite here: row 0 has value 1. Read the choice with shown_value, not
// by its index.
Menu_item_rec Featintr_timesetshowscales_menu[2] = {
    ROW("Full Time Range", 'F', intrsoltim_timesetshowscale_chngCB, 1),
    ROW("Timeset's Range", 'T', intrsoltim_timesetshowscale_chngCB, 0)};
// Each graph needs its own table, because a row holds its own widget and the rows are greyed
// separately for each graph's time set.
Menu_item_rec Featintr_timesetleftdefn_menu[GRAPHS][2] = {
    SIDE_ROWS(intrsoltim_timesetleftdefn_chngCB), SIDE_ROWS(intrsoltim_timesetleftdefn_chngCB),
    SIDE_ROWS(intrsoltim_timesetleftdefn_chngCB), SIDE_ROWS(intrsoltim_timesetleftdefn_chngCB),
    SIDE_ROWS(intrsoltim_timesetleftdefn_chngCB)};
Menu_item_rec Featintr_timesetrightdefn_menu[GRAPHS][2] = {
    SIDE_ROWS(intrsoltim_timesetrightdefn_chngCB), SIDE_ROWS(intrsoltim_timesetrightdefn_chngCB),
    SIDE_ROWS(intrsoltim_timesetrightdefn_chngCB), SIDE_ROWS(intrsoltim_timesetrightdefn_chngCB),
    SIDE_ROWS(intrsoltim_timesetrightdefn_chngCB)};
Menu_item_rec Featintr_timesetbetwdefn_menu[GRAPHS][5] = {BETW_ROWS, BETW_ROWS, BETW_ROWS,
                                                          BETW_ROWS, BETW_ROWS};

int Soltime_detailscale_height = 55;
// Set once the notice about too many selected time sets has been shown. Nothing in this file
// clears it, so the notice is not repeated at later selections.
int Soltime_detail_warned = 0;
// This buffer is shared by the graph filling, the drawing and the "Set Solution Time" button, and
// each use overwrites it. Its size says nothing about how many entries are valid; use the count
// returned by timeset_attributes for that.
static std::vector<float> Soltime_detail_times;  // grown to the largest time count met

namespace {

// Null until the panel is built; soltime_init_sect and intrsoltim_geninit_sect test it to know
// whether the widgets exist.
Widget Form = nullptr;
Widget Show_scale_lbl = nullptr;  // what "Close" attaches below when no graph shows

using animui::label;
using animui::option_menu;
using animui::row;
using animui::set_label;
using animui::set_text;
using animui::text;
using animui::text_of;

// The step, -1 or 1, travels as client data to intrsoltim_stepCB, which hands it to soltime_step
// as the direction.
Widget arrow(Widget parent, const char *name, unsigned char direction, long step) {
  Widget a = XtVaCreateManagedWidget(name, xmArrowButtonWidgetClass, parent, XmNarrowDirection,
                                     direction, XmNwidth, 25, XmNheight, 25, nullptr);
  XtAddCallback(a, XmNactivateCallback, intrsoltim_stepCB, (XtPointer)step);
  return a;
}

void show_fields(const Soltime_field_texts &t) {
  set_text(Featintr_soltimbeg_text, t.beg);
  set_text(Featintr_soltimcur_text, t.cur);
  set_text(Featintr_soltimend_text, t.end);
}

// The panel follows every change of the solution time, and the dialog's
// current-time label and graphs follow every time change.
void refresh_all() {
  // Both calls return at once when their widgets are missing or, for the dialog, not shown, so
  // this can be run after a change without checking first.
  soltime_init_sect();
  soltime_timesetdetail_quickinit();
}

void intrsoltim_gen_sect(Widget parent) {
  // XmCreateForm returns an unmanaged widget, and nothing here manages it. The form is handed to
  // feature_panel_register at the end instead.
  Form = XmCreateForm(parent, const_cast<char *>("QIntrSolTimForm"), nullptr, 0);
  Widget col = XtVaCreateManagedWidget("QIntrSolTimColumn", xmRowColumnWidgetClass, Form,
                                       XmNorientation, XmVERTICAL, nullptr);
  label(col, "QIntrSolTimTitle", "Solution Time");
  Featintr_soltimrestime_lbl = label(col, "QIntrSolTimResTLabel", "Steps(0-0) Simulation(0.0-0.0)");
  Widget r = row(col, "QIntrSolTimScaleRow");
  Featintr_soltimminus_aro = arrow(r, "QIntrSolTimMinusArrow", XmARROW_LEFT, -1);
  // The slider runs over a fixed 0 to 100 whatever the time range. soltime_slider_value turns the
  // current time into a position and soltime_slider_pick turns a position back into a step and
  // time.
  Featintr_soltim_scale = XtVaCreateManagedWidget(
      "QIntrSolTimScale", xmScaleWidgetClass, r, XmNorientation, XmHORIZONTAL, XmNminimum, 0,
      XmNmaximum, 100, XmNvalue, 0, XmNshowValue, False, XmNscaleWidth, 150, nullptr);
  // The first callback only previews the picked time in the text fields; the second commits it.
  value_slider_callbacks(Featintr_soltim_scale, intrsoltim_interslider_movmntCB,
                         intrsoltim_interslider_chngCB);
  Featintr_soltimplus_aro = arrow(r, "QIntrSolTimPlusArrow", XmARROW_RIGHT, 1);
  r = row(col, "QIntrSolTimValueRow");
  label(r, "QIntrSolTimBegLabel", "Beg");
  // Beg and End share one callback; the client value, 0 for Beg and 1 for End, tells
  // soltime_update_begendtime which end to change.
  Featintr_soltimbeg_text = text(r, "QIntrSolTimBeg", 10, intrsoltim_begendvalue_chngCB, 0);
  label(r, "QIntrSolTimCurLabel", "Cur");
  Featintr_soltimcur_text = text(r, "QIntrSolTimCur", 10, intrsoltim_curvalue_chngCB, 0);
  label(r, "QIntrSolTimEndLabel", "End");
  Featintr_soltimend_text = text(r, "QIntrSolTimEnd", 10, intrsoltim_begendvalue_chngCB, 1);
  Featintr_soltimstype_optmen =
      option_menu(col, "QIntrSolTimType", "Scale Type", Featintr_soltimstype_menu, 2);
  Featintr_soltimas_optmen =
      option_menu(col, "QIntrSolTimAs", "Time As", Featintr_soltimshowas_menu, 2);
  r = row(col, "QIntrSolTimIncrRow");
  label(r, "QIntrSolTimIncrLabel", "Step Arrow\nIncrement");
  Featintr_soltimincr_text = text(r, "QIntrSolTimIncr", 11, intrsoltim_update_incrementCB, 0);
  r = row(col, "QIntrSolTimResetRow");
  section_button(r, "QIntrSolTimResetButton", " Reset Time Range ", intrsoltim_resetCB, 0);
  label(r, "QIntrSolTimCyclLabel", "# Of Cycles");
  Featintr_soltimcycle_text = text(r, "QIntrSolTimCycl", 4, intrsoltim_update_cycleCB, 0);
  section_button(col, "QIntrSolTimShowAniButton", "    Animate...    ",
                 intrsoltim_animate_overtimeCB, 0);
  section_button(col, "QIntrSolTimDetailsButton", "    Timeset Details...    ",
                 intrsoltim_timeset_detailsCB, 0);
  section_button(col, "QIntrSolTimHelpButton", "  Help...  ", info_manCB,
                 (long)"HT-Viz-TimeSteps");
  soltime_resettime_label();
  // Hooked up only after the widgets above exist, since a refresh writes to them. The next line
  // gives the graph drawer its function in the same way.
  Soltime_calls.refresh = refresh_all;
  Timeset_graph_drawer = draw_timeset_area_gl_windep;
  feature_panel_register(SOLTIME_FEATURE, Form);
}

// The number typed in field w; false after its refusal (number_field.h).
bool typed_value(Widget w, float *v) { return number_field_float(w, nullptr, v); }

}  // namespace

int intrsoltim_geninit_sect(Widget parent, int, int *, int *) {
  // A null parent is accepted once the panel exists, when the call merely refills it. Only a first
  // call without a parent fails, with 0.
  if (!parent && !Form) return 0;
  if (!Form) intrsoltim_gen_sect(parent);
  soltime_init_sect();
  return 1;
}

void soltime_resettime_label() { set_label(Featintr_soltimrestime_lbl, soltime_range_label_text()); }

void soltime_init_sect() {
  if (!Form) return;
  // The range label follows the time line at every fill: a case read, a
  // change of the number of cycles, a restore or a deleted case each
  // rebuild the time line after the panel was first built.
  soltime_resettime_label();
  // Steps and simulation times are both passed for beginning, current and end, and
  // soltime_field_texts returns the three strings to show.
  show_fields(soltime_field_texts(Soltime_begstep, Soltime_begsimt, Soltime_curstep,
                                  Soltime_cursimt, Soltime_endstep, Soltime_endsimt));
  set_text(Featintr_soltimincr_text, soltime_increment_text());
  // Any value other than 1 selects row 0, so an unexpected setting cannot index past the two rows.
  // The "Time As" menu below is treated alike.
  XtarvOptionMenuSetState(Featintr_soltimstype_optmen, Featintr_soltimstype_menu,
                          Soltime_timtype == 1 ? 1 : 0, 0);
  XtarvOptionMenuSetState(Featintr_soltimas_optmen, Featintr_soltimshowas_menu,
                          Soltime_showtype == 1 ? 1 : 0, 0);
  // The count is read back from the model, so after a typed change the field shows the number in
  // force, not the text entered.
  int cycles = 1;
  number_time_cycles(&cycles, 0);
  char c[24];
  snprintf(c, sizeof c, "%d", cycles);
  set_text(Featintr_soltimcycle_text, c);
  XmScaleSetValue(Featintr_soltim_scale, soltime_slider_value());
}

// ---- panel callbacks ----------------------------------------------------------------

void intrsoltim_stepCB(Widget, XtPointer client, XtPointer) {
  // A step takes the increment typed without Enter.
  if (!number_fields_enter_edited({Featintr_soltimincr_text})) return;
  // The early return above leaves the solution time alone when the typed increment is refused.
  // Refilling afterwards brings the fields and slider to the new time.
  soltime_step((int)(long)client);
  soltime_init_sect();
}

// Changes the text fields only, leaving the model's solution time alone. Beginning and end are
// written back unchanged while the Cur field shows the step or time under the slider.
void intrsoltim_interslider_movmntCB(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmScaleCallbackStruct *>(call);
  float step = 0, time = 0;
  // A missing callback structure counts as position 0, the left end of the slider.
  soltime_slider_pick(cbs ? cbs->value : 0, &step, &time);
  show_fields(soltime_field_texts(Soltime_begstep, Soltime_begsimt, step, time, Soltime_endstep,
                                  Soltime_endsimt));
}

void intrsoltim_interslider_chngCB(Widget w, XtPointer client, XtPointer call) {
  // Without a time line there is no step or time to pick, so the release is ignored.
  if (Time_tot_steps < 1 || !Time_steps) return;
  // The order matters: the preview puts the picked value in the Cur field, and the next call reads
  // that field as if it had been typed. A slider release therefore passes the same checks as a
  // typed time, and what is committed is the text as formatted, not the raw slider position.
  intrsoltim_interslider_movmntCB(w, client, call);
  intrsoltim_curvalue_chngCB(Featintr_soltimcur_text, nullptr, nullptr);
}

void intrsoltim_begendvalue_chngCB(Widget w, XtPointer client, XtPointer) {
  const std::string t = text_of(w);
  // The placeholder text is caught before number parsing, so the user gets this message instead of
  // a complaint about a malformed number.
  if (t.compare(0, 6, "NOSTEP") == 0) return disperr("You must have valid beginning and ending times.");
  float v = 0.0f;
  if (!typed_value(w, &v)) return;
  // The sign is checked only while the fields hold step numbers. Simulation times may be negative
  // and pass through.
  if (Soltime_showtype == 0 && v < 0.0f) return disperr("Value must be greater than 0.");
  soltime_update_begendtime((int)(long)client, v, 0);
  soltime_init_sect();
}

// Also called directly by intrsoltim_interslider_chngCB with null client and call data, so only
// the widget argument may be used here.
void intrsoltim_curvalue_chngCB(Widget w, XtPointer, XtPointer) {
  const std::string t = text_of(w);
  if (t.compare(0, 6, "NOSTEP") == 0) return disperr("You must have a valid current time.");
  float v = 0.0f;
  if (!typed_value(w, &v)) return;
  if (Soltime_showtype == 0 && v < 0.0f) return disperr("Value must be greater than 0.");
  soltime_update_time(v, 0);
  soltime_init_sect();
}

void intrsoltim_type_modCB(Widget, XtPointer client, XtPointer) {
  soltime_type_mod((int)(long)client);
}

void intrsoltim_timeas_modCB(Widget, XtPointer client, XtPointer) {
  soltime_timeas_mod((int)(long)client);
  // Soltime_showtype decides whether the numbers in the fields are steps or simulation times, so
  // they are refilled as soon as it changes.
  soltime_init_sect();
}

void intrsoltim_update_incrementCB(Widget w, XtPointer, XtPointer) {
  float v = 0.0f;
  if (!typed_value(w, &v)) return;
  soltime_update_increment(v, 0);
  // The refill rewrites the field from the model through soltime_increment_text, so it shows the
  // increment in force.
  soltime_init_sect();
}

void intrsoltim_resetCB(Widget, XtPointer, XtPointer) { soltime_zoomout(); }

void intrsoltim_update_cycleCB(Widget w, XtPointer, XtPointer) {
  int cycle = 0;
  if (!number_field_int(w, nullptr, &cycle, whole_range())) return;
  soltime_update_cycle(cycle, 0);
  soltime_init_sect();
}

void intrsoltim_animate_overtimeCB(Widget, XtPointer, XtPointer) {
  // Feature_manage is a pointer that may be unset; the button then does nothing.
  if (Feature_manage) Feature_manage(FLIPBOOK_FEATURE, 1);
}

// Filled just before it is shown, so that it is placed on the screen at the
// size its graphs give it.
static bool Filling_before_show = false;

void intrsoltim_timeset_detailsCB(Widget, XtPointer, XtPointer) {
  intrsoltim_gen_timedetaildialog(nullptr);
  // The flag makes dialog_shown report true although the dialog is not managed yet. Without it,
  // soltime_timesetdetail_init and the functions it calls would return at once and the dialog
  // would appear unfilled on its first showing.
  Filling_before_show = true;
  soltime_timesetdetail_init();
  Filling_before_show = false;
  XtManageChild(Featintr_timesetdetail_dialog);
  // Drawing comes last because the filling step only stores the selection and sets up the widgets;
  // it paints nothing itself.
  draw_timeset_area_gl();
}

// ---- Timeset Details ---------------------------------------------------------------

namespace {

// The scrolled area of the graphs and the column in it.
Widget Graph_scroll = nullptr, Graph_column = nullptr;

// Asks the widget for the size it would like, not the size it has, so the answer is useful before
// the dialog has been laid out. The border counts on both sides.
int preferred_height(Widget w) {
  XtWidgetGeometry g{};
  XtQueryGeometry(w, nullptr, &g);
  return g.height + 2 * g.border_width;
}

// Sizes the graphs' scrolled area for up to n graphs (as many as the list
// has time sets, at most five): tall enough to show them all when the
// screen has room for them beside the rest of the dialog and a window
// manager's title, else as tall as it has room for.  The size stays while
// the selection changes, so the buttons below keep their place.
void fit_graph_area(int n) {
  if (!Graph_scroll) return;
  // The count is clamped to 1..5, so an empty list still gets room for one graph and the loop
  // below stays within the form array.
  if (n > GRAPHS) n = GRAPHS;
  if (n < 1) n = 1;
  Widget col = XtParent(Graph_scroll);
  Dimension spacing = 0, margin = 0, inner_spacing = 0, inner_margin = 0;
  XtVaGetValues(col, XmNspacing, &spacing, XmNmarginHeight, &margin, nullptr);
  XtVaGetValues(Graph_column, XmNspacing, &inner_spacing, XmNmarginHeight, &inner_margin, nullptr);
  // The rest of the dialog: every other row of its column, the spacing
  // between the rows, the column's margins and its offsets in the form.
  WidgetList kids = nullptr;
  Cardinal count = 0;
  XtVaGetValues(col, XmNchildren, &kids, XmNnumChildren, &count, nullptr);
  // The scrolled area counts as a row but adds no height to rest. It has to be counted, because
  // the spacing on both sides of it takes room too: with 9 managed rows there are 8 gaps.
  int rest = 2 * margin + 10, rows = 0;
  for (Cardinal k = 0; k < count; k++)
    if (XtIsManaged(kids[k])) {
      rows++;
      if (kids[k] != Graph_scroll) rest += preferred_height(kids[k]);
    }
  rest += (rows - 1) * spacing;
  // Margins and gaps first, then the height of each form is added. With an inner margin and
  // spacing of 3 and n = 3, this starts at 6 + 6 = 12.
  int graphs = 2 * inner_margin + (n - 1) * inner_spacing;
  int width = 0;
  for (int i = 0; i < n; i++) {
    XtWidgetGeometry g{};
    // The forms are queried whether or not they are managed, so the size depends on the number of
    // time sets and not on the current selection. The widest form sets the width.
    XtQueryGeometry(Featintr_timesetscale_forms[i], nullptr, &g);
    graphs += g.height + 2 * g.border_width;
    if (g.width + 2 * g.border_width > width) width = g.width + 2 * g.border_width;
  }
  // Room for the clip window's and the scrolled window's own edges.
  Dimension shadow = 0, sw_margin = 0, sw_spacing = 0;
  XtVaGetValues(Graph_scroll, XmNshadowThickness, &shadow, XmNscrolledWindowMarginHeight,
                &sw_margin, XmNspacing, &sw_spacing, nullptr);
  const int edges = 2 * (shadow + sw_margin) + 4;
  Widget bar = nullptr;
  XtVaGetValues(Graph_scroll, XmNverticalScrollBar, &bar, nullptr);
  Dimension bar_w = 0;
  if (bar) XtVaGetValues(bar, XmNwidth, &bar_w, nullptr);
  const int screen_h = HeightOfScreen(XtScreen(Graph_scroll));
  // The 40 pixels are left for the window manager's title. On a screen 1024 high with rest = 500,
  // room is 484, so graphs needing 700 get 484 and scroll.
  const int room = screen_h - rest - 40;
  int height = graphs + edges;
  if (height > room) height = room;
  // On a very small screen room can be negative, and a widget height must be positive, so the area
  // keeps at least 40 pixels.
  if (height < 40) height = 40;
  // The bar's width and its spacing are added so that a vertical scroll bar does not take space
  // from the graphs and cause a horizontal one as well.
  XtVaSetValues(Graph_scroll, XmNwidth, width + edges + bar_w + sw_spacing, XmNheight, height,
                nullptr);
}

// The guard for the dialog's refreshers: true while it is managed, and also while it is being
// filled just before it is managed.
bool dialog_shown() {
  return Featintr_timesetdetail_dialog &&
         (Filling_before_show || XtIsManaged(Featintr_timesetdetail_dialog));
}

// The list's selected rows (1-based).
std::vector<int> selected_rows() {
  int *pos = nullptr, n = 0;
  std::vector<int> rows;
  // On success Motif allocates the position array and the caller must free it. With nothing
  // selected the call returns False, there is nothing to free, and the result is an empty vector.
  if (Featintr_timesetwhich_list && XmListGetSelectedPos(Featintr_timesetwhich_list, &pos, &n)) {
    rows.assign(pos, pos + n);
    XtFree(reinterpret_cast<char *>(pos));
  }
  return rows;
}

int shown_value(Widget optmenu, Menu_item_rec *rows) {
  // Translates the displayed row into its stored value, for example row 1 of a between-steps menu
  // ("Left") into 3. With no current row the result is 0, which for the rule menus means
  // undefined.
  int i = XtarvOptionMenuCurrentState(optmenu, rows);
  return i < 0 ? 0 : (int)(long)rows[i].client_data;
}

// The allowed array is indexed by rule code, not by row: the first side row, "Nearest", looks up
// allowed[2]. It needs five entries, and menus holding other values, such as the 1000 of "**Pick
// One**", must not be passed.
void set_rows_sensitive(Menu_item_rec *rows, int n, const int *allowed) {
  for (int i = 0; i < n; i++)
    if (rows[i].widget) XtSetSensitive(rows[i].widget, allowed[(long)rows[i].client_data] ? True : False);
}

void set_list_rows(Widget list, const std::vector<std::string> &items) {
  // Deleting the items also drops the selection, so a caller that needs one must select again
  // after this.
  XmListDeleteAllItems(list);
  for (const std::string &s : items) {
    XmString x = qvn_xmstring(s.c_str());
    // Position 0 appends at the end, which keeps the rows in the order of items. The list keeps
    // its own copy of the string, so it can be freed right away.
    XmListAddItemUnselected(list, x, 0);
    XmStringFree(x);
  }
}

bool grow_times(int count) {
  try {
    // The buffer only grows, so switching between time sets does not reallocate each time. If
    // memory runs out the vector keeps its old size and contents, and the caller must not go on to
    // fill it for this count.
    if ((int)Soltime_detail_times.size() < count) Soltime_detail_times.resize((size_t)count);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

void record_line(const char *keyword, const char *value) {
  // Nothing is written unless recording is on. A null value gives a line with the keyword alone,
  // such as "solution_time: timeset_update"; with a value it reads like "solution_time:
  // timeset_select 3".
  if (Recrdr != 1) return;
  char line[400];
  if (value) snprintf(line, sizeof line, "solution_time: %s %s", keyword, value);
  else snprintf(line, sizeof line, "solution_time: %s", keyword);
  cmdrec(line);
}

const char *rule_word(int rule) {
  // The table ends at an entry with an empty keyword. A rule that is not in it yields an empty
  // string, never null, so the result can go straight to record_line.
  for (int i = 0; Cmd_tsdefn[i].keyword[0]; i++)
    if (Cmd_tsdefn[i].value == rule) return Cmd_tsdefn[i].keyword;
  return "";
}

Widget graph_form(Widget parent, int i) {
  char name[48];
  // Created unmanaged: soltime_timesetdetail_scaleinit manages as many of these forms as there are
  // time sets to graph.
  Widget f = XtVaCreateWidget("QIntrTimesetScaleForm", xmRowColumnWidgetClass, parent,
                              XmNorientation, XmVERTICAL, nullptr);
  Featintr_timesetdesc_lbl[i] = label(f, "QIntrTimesetDescLabel", "Timeset");
  Widget r = row(f, "QIntrTimesetGraphRow");
  Widget spacer = label(r, "QIntrTimesetSimLabel", " ");
  // The blank label gets the same height as the drawing area beside it. Turning off recomputeSize
  // keeps it there, since the label would otherwise shrink to fit its one space.
  XtVaSetValues(spacer, XmNheight, Soltime_detailscale_height + Menu_font_size, XmNrecomputeSize,
                False, nullptr);
  Widget_args a;
  a.set(XmNwidth, 360).set(XmNheight, Soltime_detailscale_height + Menu_font_size);
  gwin_timesetscale_create(r, a.list(), a.count());
  Widget d = XtVaCreateManagedWidget("QIntrTimesetDefinedColumn", xmRowColumnWidgetClass, r,
                                     XmNorientation, XmVERTICAL, nullptr);
  Featintr_timesetscale_deflbl[i] = label(d, "QIntrTimesetDefinedLabel", "Defined For");
  // The function returns the list itself, not the scrolled window around it, so later calls can
  // use the stored widget directly as a list.
  Featintr_timesetscale_deflist[i] = XmCreateScrolledList(
      d, const_cast<char *>("QIntrTimesetDefinedList"), nullptr, 0);
  XtVaSetValues(Featintr_timesetscale_deflist[i], XmNvisibleItemCount, 3, XmNwidth, 160, nullptr);
  XtManageChild(Featintr_timesetscale_deflist[i]);
  Widget m = row(f, "QIntrTimesetDefnRow");
  snprintf(name, sizeof name, "QIntrTimesetLeftDefn");
  Featintr_timesetleftdefn_optmen[i] =
      option_menu(m, name, "Left Of\nStep Defn.", Featintr_timesetleftdefn_menu[i], 2);
  Featintr_timesetbetwdefn_optmen[i] = option_menu(m, "QIntrTimesetBetweenDefn",
                                                   "Between Steps\nStep Defn.",
                                                   Featintr_timesetbetwdefn_menu[i], 5);
  Featintr_timesetrightdefn_optmen[i] = option_menu(m, "QIntrTimesetRightDefn",
                                                    "Right Of\nStep Defn.",
                                                    Featintr_timesetrightdefn_menu[i], 2);
  return f;
}

}  // namespace

Widget intrsoltim_gen_timedetaildialog(Widget) {
  if (Featintr_timesetdetail_dialog) {
    // Built once; a new press starts its option menus at their first rows.
    XtarvOptionMenuSetState(Featintr_timesetrange_optmen, Featintr_timesetrange_menu, 0, 0);
    XtarvOptionMenuSetState(Featintr_timesetglobaldefn_optmen, Featintr_timesetglobaldefn_menu, 0, 0);
    XtarvOptionMenuSetState(Featintr_timesetshowscales_optmen, Featintr_timesetshowscales_menu, 0, 0);
    // An earlier visit may have left the range at one of the sides with three rule rows greyed.
    // The range is back at "Between Steps", so those rows are made selectable again.
    intrsoltim_timesetrange_chng(0);
    return Featintr_timesetdetail_dialog;
  }
  Widget d = near_pointer_form_dialog("QIntrTimesetDetForm", "Timeset Details", 25, 10,
                                      intrsoltim_timesetdetails_closeCB, nullptr);
  Featintr_timesetdetail_dialog = d;
  Widget col = dialog_column(d, "QIntrTimesetColumn");
  Featintr_timesetsoltime_lbl = label(col, "QIntrTimesetCurTimeLabel",
                                      "**** Current Simulation Time = 0.0000e+00 ****");
  label(col, "QIntrTimesetWhichLabel", "Which Timeset(s)");
  Featintr_timesetwhich_list = XmCreateScrolledList(col, const_cast<char *>("QIntrTimesetWhichList"),
                                                    nullptr, 0);
  // Several time sets can be selected at once. The menus below act on the whole selection, while
  // the graphs show at most the first five.
  XtVaSetValues(Featintr_timesetwhich_list, XmNselectionPolicy, XmEXTENDED_SELECT,
                XmNvisibleItemCount, 4, nullptr);
  XtAddCallback(Featintr_timesetwhich_list, XmNextendedSelectionCallback,
                intrsoltim_timeset_selectCB, nullptr);
  XtManageChild(Featintr_timesetwhich_list);
  label(col, "QIntrTimesetModifyLabel", "Modify All Selected Timeset(s)");
  Widget frame = XtVaCreateManagedWidget("QIntrTimesetModifyFrame", xmFrameWidgetClass, col, nullptr);
  Widget fr = row(frame, "QIntrTimesetModifyRow");
  Featintr_timesetrange_optmen =
      option_menu(fr, "QIntrTimesetRange", "Range        ", Featintr_timesetrange_menu, 3);
  Featintr_timesetglobaldefn_optmen = option_menu(fr, "QIntrTimesetGStepDefn",
                                                  "Update Step\nDefn. To",
                                                  Featintr_timesetglobaldefn_menu, 6);
  Featintr_timesetshowscales_optmen = option_menu(col, "QIntrTimesetShowScale", "Show Scale As",
                                                  Featintr_timesetshowscales_menu, 2);
  Show_scale_lbl = Featintr_timesetshowscales_optmen;
  section_button(col, "QIntrTimesetSetSolTime", "  Set Solution Time  \n  To Timeset Range  ",
                 intrsoltim_timesetsoltime_chngCB, 0);
  // The graphs scroll in an area no taller than the screen leaves beside
  // the rest of the dialog (fit_graph_area), so that the buttons below
  // stay on the screen whatever the number of graphs shown.
  Graph_scroll = XtVaCreateManagedWidget("QIntrTimesetGraphScroll", xmScrolledWindowWidgetClass, col,
                                         XmNscrollingPolicy, XmAUTOMATIC, XmNscrollBarDisplayPolicy,
                                         XmAS_NEEDED, nullptr);
  Graph_column = XtVaCreateManagedWidget("QIntrTimesetGraphColumn", xmRowColumnWidgetClass,
                                         Graph_scroll, XmNorientation, XmVERTICAL, nullptr);
  for (int i = 0; i < GRAPHS; i++) Featintr_timesetscale_forms[i] = graph_form(Graph_column, i);
  Widget b = row(col, "QIntrTimesetButtonRow");
  Featintr_timesetclose_but = section_button(b, "QIntrTimesetClose", "Close",
                                             intrsoltim_timesetdetails_closeCB, 0);
  section_button(b, "QIntrTimesetApply", "    Update Selected Timeset(s)    ",
                 soltime_timesetdetail_applyCB, 0);
  keep_on_screen(d);
  return d;
}

void soltime_timesetdetail_init() {
  // Refills the whole dialog: current time, list, selection and graphs. Use
  // soltime_timesetdetail_quickinit when the list of time sets has not changed.
  if (!dialog_shown()) return;
  char text[120];
  snprintf(text, sizeof text, "**** Current Simulation Time = %.4e ****", Soltime_cursimt);
  set_label(Featintr_timesetsoltime_lbl, text);
  std::vector<std::string> rows;
  const int n = timeset_getcnt();
  for (int t = 0; t < n; t++) {
    char name[TIMESET_NAME_LEN];
    float defn[3];
    int l[5], b[5], r[5], c = 0;
    // A last argument of 0 reads the attributes and 1 writes them. If a read fails, the list keeps
    // the rows gathered so far and the graphs are left untouched.
    if (timeset_partialattributes(t, defn, name, l, b, r, &c, 0) < 0) {
      set_list_rows(Featintr_timesetwhich_list, rows);
      return disperr("Error getting timeset descriptions.");
    }
    char row_text[160];
    // Row t + 1 must stand for time set t, since every user of the selection subtracts 1 to get
    // back to it. Both numbers are shown from 1: t = 0 and c = 0 with the name "flow" give "(
    // 1/C1)-flow".
    snprintf(row_text, sizeof row_text, "(%2d/C%d)-%s", t + 1, c + 1, name);
    rows.push_back(row_text);
  }
  set_list_rows(Featintr_timesetwhich_list, rows);
  fit_graph_area(n);
  // Only a dialog already on the screen is refitted here. One that is still being filled is placed
  // when it is managed, at its final size.
  if (XtIsManaged(Featintr_timesetdetail_dialog)) fit_on_screen(Featintr_timesetdetail_dialog);
  if (n > 0) {
    std::vector<int> chosen(MAX_TIMESETS);
    int count = 0, full = 1;
    timesets_selected(&count, chosen.data(), &full, 0);
    // The stored selection may date from a different set of time sets, so the count and each index
    // are checked against the present n. If anything is out of range, the selection falls back to
    // the first time set and is stored again.
    bool bad = count < 1 || count > n;
    for (int k = 0; k < count && !bad; k++) bad = chosen[k] < 0 || chosen[k] >= n;
    if (bad) {
      count = 1;
      chosen[0] = 0;
      timesets_selected(&count, chosen.data(), &full, 1);
    }
    // False suppresses the selection callback, so the graphs are not rebuilt for each row; the
    // call at the end fills them once.
    for (int k = 0; k < count; k++) XmListSelectPos(Featintr_timesetwhich_list, chosen[k] + 1, False);
  }
  soltime_timesetdetail_scaleinit();
}

void soltime_timesetdetail_quickinit() {
  // Updates the time label and the graphs but leaves the list alone, so the user's selection
  // survives a change of the solution time.
  if (!dialog_shown()) return;
  char text[120];
  snprintf(text, sizeof text, "**** Current Simulation Time = %.4e ****", Soltime_cursimt);
  set_label(Featintr_timesetsoltime_lbl, text);
  soltime_timesetdetail_scaleinit();
}

void soltime_timesetdetail_scaleinit() {
  if (!dialog_shown()) return;
  std::vector<int> rows = selected_rows();
  if ((int)rows.size() > GRAPHS && !Soltime_detail_warned) {
    Soltime_detail_warned = 1;
    char text[300];
    snprintf(text, sizeof text,
             "Only %d timesets can be shown in graph form at one time.\nAll selections you have "
             "made are editable\nfrom the 'Modify All Selected Timeset(s)' menus.",
             GRAPHS);
    screen_usermesg(text, 0, 0);
  }
  // List rows count from 1 and time sets from 0, hence the subtraction.
  std::vector<int> sets;
  for (int r : rows) sets.push_back(r - 1);
  int count = (int)sets.size();
  int full = shown_value(Featintr_timesetshowscales_optmen, Featintr_timesetshowscales_menu);
  // Stores the selection and the scale choice. draw_timeset_area_gl_windep reads them from there,
  // not from the widgets, so this must happen whenever either changes. The full selection is
  // stored, even beyond the five that are graphed.
  timesets_selected(&count, sets.data(), &full, 1);
  const int shown = count < GRAPHS ? count : GRAPHS;
  // Forms past the selection are hidden, so with two time sets chosen only the first two remain.
  // With an empty selection all of them go.
  for (int i = 0; i < GRAPHS; i++) {
    if (i < shown) XtManageChild(Featintr_timesetscale_forms[i]);
    else XtUnmanageChild(Featintr_timesetscale_forms[i]);
  }
  for (int i = 0; i < shown; i++) {
    const int t = sets[(size_t)i];
    if (!grow_times(num_times_in_timeset(t))) {
      report_alloc_failure(__LINE__, __FILE__, "soltime_timesetdetail_scaleinit");
      return disperr("Error allocating memory for timeset time information. Initialization failed.");
    }
    float defn[3], now = 0;
    char name[TIMESET_NAME_LEN];
    int l[5], b[5], r[5], tc = 0, vc = 0, kind = 0, c = 0;
    // Sized for every available variable, with at least one element so that data() has real
    // storage behind it.
    std::vector<int> vars((size_t)(Var_avail_cnt > 0 ? Var_avail_cnt : 1));
    if (timeset_attributes(t, defn, name, l, b, r, &tc, Soltime_detail_times.data(), &now, &vc,
                           vars.data(), &kind, &c) < 0)
      continue;
    char text[160];
    snprintf(text, sizeof text, "Timeset (C%d)%s", c + 1, name);
    set_label(Featintr_timesetdesc_lbl[i], text);
    // The rules are stored as floats and cast back to codes here. A side rule other than 2 is
    // shown as "Undefined", because the side menus have only those two rows; the between menu
    // accepts 0 to 4.
    XtarvOptionMenuSetByValue(Featintr_timesetleftdefn_optmen[i], Featintr_timesetleftdefn_menu[i],
                              (XtPointer)(long)((int)defn[0] == 2 ? 2 : 0), 0);
    XtarvOptionMenuSetByValue(Featintr_timesetbetwdefn_optmen[i], Featintr_timesetbetwdefn_menu[i],
                              (XtPointer)(long)((int)defn[1] >= 0 && (int)defn[1] <= 4 ? (int)defn[1] : 0), 0);
    XtarvOptionMenuSetByValue(Featintr_timesetrightdefn_optmen[i],
                              Featintr_timesetrightdefn_menu[i],
                              (XtPointer)(long)((int)defn[2] == 2 ? 2 : 0), 0);
    // Greys the rules this time set does not allow; l, b and r hold one flag for each rule code,
    // for left, between and right.
    set_rows_sensitive(Featintr_timesetleftdefn_menu[i], 2, l);
    set_rows_sensitive(Featintr_timesetbetwdefn_menu[i], 5, b);
    set_rows_sensitive(Featintr_timesetrightdefn_menu[i], 2, r);
    std::vector<std::string> items;
    const char *head = "Defined For";
    if (kind == TIMESET_GEOMETRY) items.push_back("All Model Geometry");
    else if (kind == TIMESET_MEASURED_GEOMETRY) items.push_back("All Measured Geometry");
    else if (kind == TIMESET_MODEL_VARIABLES || kind == TIMESET_MEASURED_VARIABLES) {
      head = kind == TIMESET_MODEL_VARIABLES ? "Defined For\nModel Variables"
                                             : "Defined For\nMeasured Variables";
      // The time set names its variables by their ids in the table (not
      // by the server's numbers, which varinfo gives).
      for (int k = 0; k < vc; k++)
        for (int v = 0; Variables && v < Var_avail_cnt; v++) {
          char vname[256] = "";
          if (Variables[v].id == vars[(size_t)k] &&
              varinfo(v, vname, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr) == 1) {
            items.push_back(vname);
            break;
          }
        }
    }
    set_label(Featintr_timesetscale_deflbl[i], head);
    set_list_rows(Featintr_timesetscale_deflist[i], items);
  }
}

void soltime_timesetdetail_apply() {
  std::vector<int> rows = selected_rows();
  if (rows.empty()) return;
  // The graph menus cover only the first five selected rows, so with a larger selection they are
  // not applied at all. Such selections are edited through the "Modify All Selected Timeset(s)"
  // menus.
  if ((int)rows.size() <= GRAPHS) {
    for (size_t i = 0; i < rows.size(); i++) {
      // Graph i belongs to rows[i], the same pairing that soltime_timesetdetail_scaleinit used to
      // fill the menus.
      const int t = rows[i] - 1;
      float defn[3];
      char name[TIMESET_NAME_LEN];
      int l[5], b[5], r[5], c = 0;
      if (timeset_partialattributes(t, defn, name, l, b, r, &c, 0) < 0)
        return disperr("Failed to set timeset attributes.");
      const int want[3] = {
          shown_value(Featintr_timesetleftdefn_optmen[i], Featintr_timesetleftdefn_menu[i]),
          shown_value(Featintr_timesetbetwdefn_optmen[i], Featintr_timesetbetwdefn_menu[i]),
          shown_value(Featintr_timesetrightdefn_optmen[i], Featintr_timesetrightdefn_menu[i])};
      bool changed[3];
      for (int k = 0; k < 3; k++) {
        // Each rule is compared with the stored one so that only real changes are recorded, while
        // the array written back still carries all three.
        changed[k] = (int)defn[k] != want[k];
        defn[k] = (float)want[k];
      }
      // A time set left as it was is neither written nor recorded.
      if (!changed[0] && !changed[1] && !changed[2]) continue;
      if (timeset_partialattributes(t, defn, name, l, b, r, &c, 1) < 0)
        return disperr("Failed to set timeset attributes.");
      // The recorded order is select, changed rules, update. For row 2 with only the between rule
      // changed that makes three lines: timeset_select 2, timeset_between with its word, and
      // timeset_update.
      record_line("timeset_select", std::to_string(rows[i]).c_str());
      static const char *const Keys[3] = {"timeset_leftof", "timeset_between", "timeset_rightof"};
      for (int k = 0; k < 3; k++)
        if (changed[k]) record_line(Keys[k], rule_word(want[k]));
      record_line("timeset_update", nullptr);
    }
  }
  // The boundaries depend on the rules just written, so they are brought up to date before the
  // dialog is refreshed from the model.
  update_timeset_boundaries();
  soltime_timesetdetail_quickinit();
}

void intrsoltim_timesetrange_chng(int range) {
  // Right, Left and Interpolate, rows 1 to 3, are offered only between steps; the side menus do
  // not have them either. Nearest and Undefined stay selectable for each range.
  const Boolean between = range == 0 ? True : False;
  for (int i = 1; i <= 3; i++)
    if (Featintr_timesetglobaldefn_menu[i].widget)
      XtSetSensitive(Featintr_timesetglobaldefn_menu[i].widget, between);
}

void intrsoltim_timesetdefn_chng(int rule) {
  std::vector<int> rows = selected_rows();
  if (rows.empty()) return disperr("No timesets selected to modify.");
  const int range = shown_value(Featintr_timesetrange_optmen, Featintr_timesetrange_menu);
  // The range menu's codes differ from the order of defn, which is left, between, right. So range
  // 0 becomes slot 1, range 1 slot 0, and range 2 slot 2.
  const int slot = range == 1 ? 0 : range == 2 ? 2 : 1;
  std::string numbers;
  int took = 0;
  for (int row_number : rows) {
    const int t = row_number - 1;
    float defn[3];
    char name[TIMESET_NAME_LEN];
    int allowed[3][5], c = 0;
    if (timeset_partialattributes(t, defn, name, allowed[0], allowed[1], allowed[2], &c, 0) < 0)
      return disperr("Failed to get timeset attributes.");
    char text[200];
    // The bounds on rule are tested first because it indexes the allowed table. A time set that
    // refuses the rule gets a message and the loop goes on to the next.
    if (rule < 0 || rule > 4 || !allowed[slot][rule]) {
      snprintf(text, sizeof text,
               "WARNING: timeset %d does not allow the specified Defn. - Ignored.", row_number);
      caddtxt(text);
      continue;
    }
    // Only the chosen slot changes; the other two rules go back as they were read.
    defn[slot] = (float)rule;
    if (timeset_partialattributes(t, defn, name, allowed[0], allowed[1], allowed[2], &c, 1) < 0) {
      snprintf(text, sizeof text,
               "Failed to set timeset attributes for timeset %d. Will try to apply modication "
               "to other selected timesets.",
               row_number);
      caddtxt(text);
      continue;
    }
    took++;
    if (numbers.size() < 296) numbers += std::to_string(row_number) + " ";
  }
  // Back to "**Pick One**", even when no time set took the rule, because the menu is a command and
  // not a display of any one set's rule.
  XtarvOptionMenuSetState(Featintr_timesetglobaldefn_optmen, Featintr_timesetglobaldefn_menu, 0, 0);
  if (!took) return;
  // One select line names the time sets that took the rule, followed by a single rule line and one
  // update, unlike soltime_timesetdetail_apply, which records each set separately.
  record_line("timeset_select", numbers.c_str());
  static const char *const Keys[3] = {"timeset_leftof", "timeset_between", "timeset_rightof"};
  record_line(Keys[slot], rule_word(rule));
  record_line("timeset_update", nullptr);
  update_timeset_boundaries();
  soltime_timesetdetail_quickinit();
}

void intrsoltim_timesetsoltime_chng() {
  std::vector<int> rows = selected_rows();
  if (rows.empty())
    return disperr("Please select the timeset you wish to  \nuse to set the Solution Time Beg/End to.");
  if (rows.size() > 1)
    return disperr("Please select only one timeset that you wish\nto use to set the Solution Time "
                   "Beg/End to.  ");
  const int t = rows[0] - 1;
  const int n = num_times_in_timeset(t);
  if (n < 1 || !grow_times(n)) {
    report_alloc_failure(__LINE__, __FILE__, "intrsoltim_timesetsoltime_chng");
    return disperr("Error allocating memory for timeset time information. \nSolution time "
                   "modification failed.");
  }
  int count = 0;
  if (timeset_attributes(t, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                         Soltime_detail_times.data(), nullptr, nullptr, nullptr, nullptr,
                         nullptr) < 0 || count < 1)
    return;
  // The first and last entries serve as the range, which relies on the time set listing its times
  // in ascending order.
  const float first = Soltime_detail_times[0], last = Soltime_detail_times[(size_t)count - 1];
  const int beg = soltime_match_simt_to_step(first), end = soltime_match_simt_to_step(last);
  // Both ends must match a step on the time line. The test comes before any change, so a failed
  // match leaves the solution time as it was.
  if (beg == -1 || end == -1) return disperr("Couldn't match given simulation time to a time step.");
  // Saved before the update below replaces it, since the order of the recorded lines depends on
  // the old end.
  const float old_end = Soltime_endsimt;
  // The current time is first moved inside the new range, in whichever unit the panel is using.
  // With a range of 2.0 to 5.0 and a current time of 7.0, it becomes the last time or its step; a
  // time already inside stays.
  if (Soltime_cursimt < first)
    soltime_update_time(Soltime_showtype == 0 ? (float)beg : first, 0);
  else if (Soltime_cursimt > last)
    soltime_update_time(Soltime_showtype == 0 ? (float)end : last, 0);
  int bs = beg, es = end;
  // The current step and time are read only now, after the possible move above, so the call below
  // passes values that lie in the new range.
  float bt = first, et = last, cs = Soltime_curstep, ct = Soltime_cursimt;
  soltime_timevals(1, 0, &bs, &bt, &cs, &ct, &es, &et);
  char b[40], e[40];
  const bool steps = Soltime_showtype == 0;
  if (steps) snprintf(b, sizeof b, "%d", beg), snprintf(e, sizeof e, "%d", end);
  else snprintf(b, sizeof b, "%f", first), snprintf(e, sizeof e, "%f", last);
  const char *bk = steps ? "begin_step" : "begin_simtime";
  const char *ek = steps ? "end_step" : "end_simtime";
  // On replay the lines take effect one at a time, and this order keeps the beginning from passing
  // the end in between. Going from 0..1 to 3..5, the end is recorded first; going from 6..9 to
  // 2..4, the beginning goes first and gives 2..9 on the way.
  if (old_end < first) {
    record_line(ek, e);
    record_line(bk, b);
  } else {
    record_line(bk, b);
    record_line(ek, e);
  }
}

// ---- dialog callbacks -----------------------------------------------------------------

void intrsoltim_timeset_selectCB(Widget, XtPointer, XtPointer) { soltime_timesetdetail_scaleinit(); }
void intrsoltim_timesetrange_chngCB(Widget, XtPointer client, XtPointer) {
  intrsoltim_timesetrange_chng((int)(long)client);
}
void intrsoltim_timesetdefn_chngCB(Widget, XtPointer client, XtPointer) {
  // 1000 is the value of "**Pick One**", which is not a rule and must not reach the change
  // function.
  if ((long)client != 1000) intrsoltim_timesetdefn_chng((int)(long)client);
}
void intrsoltim_timesetsoltime_chngCB(Widget, XtPointer, XtPointer) {
  intrsoltim_timesetsoltime_chng();
}
void intrsoltim_timesetdetails_closeCB(Widget, XtPointer, XtPointer) {
  // The dialog is hidden, not destroyed, so its widgets stay valid for the next press of the
  // button.
  if (Featintr_timesetdetail_dialog) XtUnmanageChild(Featintr_timesetdetail_dialog);
}
void soltime_timesetdetail_applyCB(Widget, XtPointer, XtPointer) { soltime_timesetdetail_apply(); }

// ---- the graphs -------------------------------------------------------------------------

namespace {

void text_at(float x, float y, const char *s) {
  // The current colour is taken over at the moment the raster position is set, so callers must
  // choose the text colour before this call.
  glRasterPos2f(x, y);
  printString(s);
}

// Width in pixels of s in the area's font: the text is drawn with colour
// writes off from x (a point inside the area) and the raster position's
// advance is read back.
float text_width(const char *s, float x) {
  GLfloat from[4] = {0, 0, 0, 0}, to[4] = {0, 0, 0, 0};
  GLint ok = 0;
  // Saves the colour mask so that glPopAttrib restores it. The raster position is not part of this
  // group and stays moved, so each caller sets its own before drawing.
  glPushAttrib(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glRasterPos2f(x, 0.5f);
  glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &ok);
  glGetFloatv(GL_CURRENT_RASTER_POSITION, from);
  printString(s);
  glGetFloatv(GL_CURRENT_RASTER_POSITION, to);
  glPopAttrib();
  // An invalid raster position does not advance, so the width is then estimated at 7 pixels a
  // character: "UNDEFINED" counts as 63.
  return ok ? to[0] - from[0] : 7.0f * (float)strlen(s);
}

// The text s placed with its left end at x (in the graph's units), moved
// inside the area when it would run over either edge: a raster position
// outside the area would drop the whole text.
void text_inside(float x, float y, const char *s, float left, float right, float p) {
  // Here p is graph units per pixel, so 2 * p is a margin of two pixels. With left = 0, right = 10
  // and 500 pixels, p is 0.02; a text 60 pixels wide takes 1.2 units, and x = 9.5 is pulled back
  // to 8.76.
  const float width = text_width(s, left + 2 * p) * p;
  if (x + width > right - 2 * p) x = right - 2 * p - width;
  // The left edge is checked last and so wins: a text wider than the area keeps its beginning
  // visible.
  if (x < left + 2 * p) x = left + 2 * p;
  text_at(x, y, s);
}

void draw_graph(int i, int t, int fullrange) {
  // Makes the i-th graph area current for the GL calls below. It stays current on return;
  // draw_timeset_area_gl_windep switches back after the last graph.
  int code = 20 + i, dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
  int x0, y0, w, h;
  get_win_current_location(&x0, &y0, &w, &h);
  if (w < 1 || h < 1) return;
  const int n = num_times_in_timeset(t);
  if (!grow_times(n)) return;
  int count = 0;
  float now = 0;
  if (timeset_attributes(t, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                         Soltime_detail_times.data(), &now, nullptr, nullptr, nullptr,
                         nullptr) < 0)
    return;
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_DITHER);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glLineWidth(1);
  float lo = 0, hi = 0;
  // Entry [1] of a time step is its simulation time. The full range spans the whole time line;
  // otherwise, or without a time line, the time set's own first and last times are used.
  if (fullrange && Time_tot_steps > 0 && Time_steps) {
    lo = Time_steps[0][1];
    hi = Time_steps[Time_tot_steps - 1][1];
  } else if (count > 0) {
    lo = Soltime_detail_times[0];
    hi = Soltime_detail_times[(size_t)count - 1];
  }
  float span = hi - lo;
  // Equal ends would give glOrtho a zero width and make the division by span further down fail.
  if (span == 0.0f) span = 2, lo = -1, hi = 1;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A margin of 5% on each side keeps the end ticks off the border: a range of 0 to 10 is drawn
  // from -0.5 to 10.5. Vertically the graph always runs from 0 to 1.
  const float left = lo - 0.05f * span, right = hi + 0.05f * span;
  glOrtho(left, right, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1, 1, 1);
  glBegin(GL_LINES);
  glVertex2f(lo, 0.33f), glVertex2f(hi, 0.33f);
  // Every step of the time line gets a white tick; when the graph shows only the time set's range,
  // steps outside it are clipped.
  for (int k = 0; k < Time_tot_steps && Time_steps; k++)
    glVertex2f(Time_steps[k][1], 0.23f), glVertex2f(Time_steps[k][1], 0.33f);
  glEnd();
  glColor3f(0, 1, 0);
  glLineWidth(2);
  glBegin(GL_LINES);
  // The time set's own times are drawn afterwards, so their taller, thicker green ticks cover the
  // white ones at the same place.
  for (int k = 0; k < count; k++)
    glVertex2f(Soltime_detail_times[(size_t)k], 0.23f), glVertex2f(Soltime_detail_times[(size_t)k], 0.43f);
  glEnd();
  // Graph units per pixel; the range's ends are labelled under their ticks,
  // the upper label ending at its tick and both kept inside the area.
  const float p = (right - left) / (float)w;
  char s[40];
  glColor3f(1, 1, 1);
  snprintf(s, sizeof s, "%.4e", lo);
  text_inside(lo, 0.02f, s, left, right, p);
  snprintf(s, sizeof s, "%.4e", hi);
  // The upper label starts one text width before hi so that it ends at the tick; its pixel width
  // is turned into graph units by p.
  text_inside(hi - text_width(s, left + 2 * p) * p, 0.02f, s, left, right, p);
  // When the time set has no value at the current solution time, now equals Undefined. The marker
  // then goes at Current_time, in red with the word "UNDEFINED", instead of at the time actually
  // used.
  const bool defined = now != Undefined;
  const float v = defined ? now : Current_time;
  if (defined) glColor3f(0, 1, 0), snprintf(s, sizeof s, "%.4e", v);
  else glColor3f(1, 0, 0), snprintf(s, sizeof s, "UNDEFINED");
  glBegin(GL_LINES);
  glVertex2f(v, 0.4f), glVertex2f(v, 0.75f);
  glEnd();
  // With a defined time the marker is green and its label white; an undefined one keeps red for
  // both.
  if (defined) glColor3f(1, 1, 1);
  // In the left half the label starts at the marker, in the right half it ends there, so it
  // extends towards the middle. For a range of 0 to 10, v = 3 starts the text at 3 and v = 8 ends
  // it at 8.
  text_inside((v - lo) / span < 0.5f ? v : v - text_width(s, left + 2 * p) * p, 0.8f, s, left, right, p);
  glLineWidth(1);
  swapbuffers();
}

}  // namespace

void draw_timeset_area_gl_windep() {
  // Until the dialog has created its drawing areas there is nothing to draw on.
  if (!Featintr_timesetscale_gwin[0]) return;
  std::vector<int> chosen(MAX_TIMESETS);
  int count = 0, full = 1;
  // Takes the selection and scale choice stored by soltime_timesetdetail_scaleinit, so the graphs
  // can be redrawn without consulting the list widget.
  timesets_selected(&count, chosen.data(), &full, 0);
  const int n = count < GRAPHS ? count : GRAPHS;
  // The stored indexes are checked against the present number of time sets, as the selection can
  // be older than the current data.
  for (int i = 0; i < n; i++)
    if (Featintr_timesetscale_gwin[i] && chosen[(size_t)i] >= 0 &&
        chosen[(size_t)i] < timeset_getcnt())
      draw_graph(i, chosen[(size_t)i], full);
  // Makes window code 0 current again, so that later GL calls do not land in the last graph's
  // area.
  int code = 0, dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
}
