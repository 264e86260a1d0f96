// The flipbook panel and its dialogs (see qintr_flipbook_intf.h).
//
// The panel and "Auto Run Settings" are built together at the first call
// with a parent; the status and save dialogs at their first use.  While a
// load or a save runs, its progress calls let every event through (so that
// Cancel works): the controls that change or free pages are then refused,
// as the "anim_flipbook:" lines are.
#include "anim/ui/qintr_flipbook_intf.h"

#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/RowColumn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "anim/flipbook.h"
#include "anim/flipbook_cmds.h"
#include "anim/flipbook_dynamic.h"
#include "anim/flipbook_files.h"
#include "anim/ui/anim_panel_widgets.h"
#include "anim/ui/anim_panels.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "client/cases.h"
#include "client/command_dlog.h"
#include "model/anim_state.h"
#include "model/case_files.h"
#include "model/solution_time.h"
#include "output/image_settings.h"
#include "output/ui/image_dialogs.h"
#include "ui/dialog_frame.h"
#include "ui/feature_calls.h"
#include "ui/feature_panels.h"
#include "ui/file_select.h"
#include "ui/help_menu.h"
#include "ui/message_window.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"
#include "ui/window_codes.h"

using namespace animui;

// Drives the flipbook panel as a view of settings kept elsewhere: load settings live in the create
// block and run settings in the run block, both read and written whole. A field callback reads its
// number and passes it to a _chng function, which checks it, records a command and stores the
// block; intrflipb_init_sect then refills the widgets from what is stored. Building the panel also
// installs the hooks through which a load or save reports progress and its end. The progress calls
// return Flipbook_load_term, which is how Cancel gets back to the work in progress.
#define FLIPBOOK_FEATURE 15
#define SOLTIME_FEATURE 14

Widget Featintr_fliploadtype_optmen = nullptr, Featintr_fliploadas_optmen = nullptr,
       Featintr_flipruntype_optmen = nullptr;
// One form per load type, indexed by the value the Load Type menu passes. Only the form of the
// current type is managed.
Widget Featintr_flipattr_forms[4] = {};
// The count fields belong to load types 1 to 3, so type t uses element t - 1; the transient form
// has the increment field instead.
Widget Featintr_flipincr_text = nullptr, Featintr_flipcount_text[3] = {};
// Element 0 is the pair on the transient form and element 1 the pair on the Create Data form. Both
// show the same capture state and are set together.
Widget Featintr_flipstart_tggl[2] = {}, Featintr_flipstop_tggl[2] = {};
Widget Featintr_flipup_aro = nullptr, Featintr_flipdown_aro = nullptr,
       Featintr_flippagetime_lbl = nullptr;
Widget Featintr_flipframe_text = nullptr, Featintr_fliptime_text = nullptr,
       Featintr_flipmodrun_but = nullptr;
Widget Featintr_flipregen_tggl = nullptr, Featintr_flipload_but = nullptr,
       Featintr_fliprecord_but = nullptr;
Widget Featintr_flipdelete_but = nullptr;
Widget Featintr_fliprun_dialog = nullptr, Featintr_flipmin_text = nullptr,
       Featintr_flipmax_text = nullptr;
Widget Featintr_flipshowfrom_text = nullptr, Featintr_flipshowto_text = nullptr,
       Featintr_flipspeed_text = nullptr;
Widget Featintr_flipcycle_tggl = nullptr;
Widget Featintr_flipstatus_lbl = nullptr,
       Featintr_flipstatus_cancel_but = nullptr;
Widget Featintr_flipstatus_text[3] = {};
Widget Featintr_flipsave_dialog = nullptr, Featintr_flipcurformat_lbl = nullptr,
       Featintr_flipsavevwintype_optmen = nullptr;
Widget Featintr_flipsavex_text = nullptr, Featintr_flipsavey_text = nullptr,
       Featintr_flipsavefile_text = nullptr;
Widget Featintr_flipsaveokay_but = nullptr;

static void intrflipb_loadtype_chngCB(Widget, XtPointer c, XtPointer) {
  intrflipb_loadtype_chng((int)(long)c);
}
static void intrflipb_loadas_chngCB(Widget, XtPointer c, XtPointer) {
  intrflipb_loadattr_chng(FLB_LOAD_AS, (float)(long)c);
}
static void intrflipb_runtype_chngCB(Widget, XtPointer c, XtPointer);
static void intrflipb_vwintype_chngCB(Widget, XtPointer, XtPointer);
static void action_ended();

// The value is carried as pointer-sized client data. The callback casts it back to an integer, and
// the refreshers select a row by the same value, so it need not match the row's position.
#define FROW(label, mnemonic, cb, value) \
  {label, mnemonic, cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
Menu_item_rec Featintr_fliploadtype_menu[4] = {
    FROW("Transient", 'T', intrflipb_loadtype_chngCB, 0),
    FROW("Mode Shapes", 'M', intrflipb_loadtype_chngCB, 1),
    FROW("Create Data", 'C', intrflipb_loadtype_chngCB, 2),
    FROW("Linear Load", 'L', intrflipb_loadtype_chngCB, 3)};
Menu_item_rec Featintr_fliploadas_menu[2] = {FROW("Objects", 'O', intrflipb_loadas_chngCB, 0),
                                             FROW("Images", 'I', intrflipb_loadas_chngCB, 1)};
// Off has the value 99 rather than a row number; intrflipb_init_sect selects it by that value when
// Flprun is not 1.
Menu_item_rec Featintr_flipruntype_menu[3] = {FROW("Auto", 'A', intrflipb_runtype_chngCB, 1),
                                              FROW("Step", 'S', intrflipb_runtype_chngCB, 0),
                                              FROW("Off", 'O', intrflipb_runtype_chngCB, 99)};
Menu_item_rec Featintr_flipsavevwintype_menu[2] = {
    FROW("Normal", 'N', intrflipb_vwintype_chngCB, 0),
    FROW("User Defined", 'U', intrflipb_vwintype_chngCB, 1)};

namespace {

// Null until the panel is built, and so the test for whether there is a panel to refresh.
Widget Form = nullptr;
Widget Save_size_lbl[2] = {};

// A load or a save is working on the pages.
bool busy() { return Loading_flipbook || Loading_flippix || flipbook_saving(); }
// Tells the user why and returns true when pages are being worked on; the caller must then return
// without touching them. Saving is tested again to choose the message, since both loading flags
// share the other one.
bool refused_while_busy() {
  if (!busy()) return false;
  disperr(flipbook_saving() ? "The flipbook is saving its pages." : "The flipbook is loading pages.");
  return true;
}

void record(const std::string &line) {
  if (Recrdr == 1) cmdrec(line.c_str());
}
// The buffer has room for any finite float in "%f" form: the longest takes 47 characters, made of
// a sign, 39 digits, the point and six decimals.
std::string fmt(const char *f, double v) {
  char b[64];
  snprintf(b, sizeof b, f, v);
  return b;
}
// Case_num is tested first because it indexes Geom_change, and it is negative when there is no
// case.
bool transient_connectivity() { return Case_num >= 0 && Geom_change[Case_num] == 2; }
// One increment field serves two slots: simulation time when Soltime_showtype is set, time steps
// otherwise. The slot is picked at the moment of entry, so a change of display type redirects the
// next value typed.
int increment_slot() { return Soltime_showtype ? FLB_STEP_SIMTIME : FLB_STEP_BY; }
bool shown(Widget d) { return d && XtIsManaged(d); }

Widget arrow(Widget parent, const char *name, unsigned char direction, XtCallbackProc cb, long c) {
  Widget a = XtVaCreateManagedWidget(name, xmArrowButtonWidgetClass, parent, XmNarrowDirection,
                                     direction, XmNwidth, 25, XmNheight, 25, nullptr);
  XtAddCallback(a, XmNactivateCallback, cb, (XtPointer)c);
  return a;
}
// Returns the widget so that it can wrap a creation call. The limit holds for typing only:
// set_text can still put "1234567.500000", 14 characters, into a field limited to 11.
Widget limited(Widget w, int max) {
  XtVaSetValues(w, XmNmaxLength, max, nullptr);
  return w;
}

void interactrecCB(Widget w, XtPointer c, XtPointer) {
  set_toggle(w, true);  // the pair: the toggle pressed stays set
  intrflipb_interactrec_chng((int)(long)c);
}
void regenCB(Widget w, XtPointer, XtPointer) {
  intrflipb_loadattr_chng(FLB_REGEN_ALL, toggle_on(w) ? 1.0f : 0.0f);
}
void arrowCB(Widget, XtPointer c, XtPointer) {
  if (refused_while_busy()) return;
  // The page is stepped first and the page number that comes back is recorded, so the command line
  // names an absolute page and not a relative step.
  const float v = up_down_one_frame_flipbook((int)(long)c);
  record(std::string("anim_flipbook: page ") + real_text(v, "%f").c);
}
// c is 1 for the page field and 0 for the time field. It picks the name given to the number reader
// and is passed on to intrflipb_frame_chng to say which of the two was entered.
void frameCB(Widget w, XtPointer c, XtPointer) {
  double v = 0.0;
  // The two fields stand under one label: " Page  Time".
  if (number_field_read(w, c ? "Page" : "Time", float_range(), &v) != 1 || refused_while_busy())
    return;
  intrflipb_frame_chng((int)(long)c, (float)v, 0);
}
void runattrCB(Widget w, XtPointer c, XtPointer) {
  double v = 0.0;
  if (number_field_read(w, nullptr, float_range(), &v) == 1)
    intrflipb_runattr_chng((int)(long)c, (float)v);
}
void cycleCB(Widget w, XtPointer, XtPointer) {
  intrflipb_runattr_chng(FLB_CYCLE, toggle_on(w) ? 1.0f : 0.0f);
}
void speedarrowCB(Widget, XtPointer c, XtPointer) { intrflipb_runspeedarrow_chng((int)(long)c); }
void statuscancelCB(Widget, XtPointer, XtPointer) { intrflipb_load_cancel(); }
void savecancelCB(Widget, XtPointer, XtPointer) { XtUnmanageChild(Featintr_flipsave_dialog); }
// The begin and end times are not edited here; the button brings up the Solution Time panel
// instead.
void adjust_timeCB(Widget, XtPointer, XtPointer) {
  if (Feature_manage) Feature_manage(SOLTIME_FEATURE, 1);
}
void prefix_selected() {}
void prefix_selectCB(Widget, XtPointer, XtPointer) {
  if (fsel_select(9, &Featintr_flipsavefile_text, nullptr, nullptr, 0, prefix_selected, nullptr) != 1)
    fprintf(stderr, "Couldn't set up for chosen file.\n");
}

// All four forms are created unmanaged. None shows until intrflipb_init_sect or
// intrflipb_loadtype_chng manages the one for the current load type.
void gen_attr_forms(Widget area) {
  for (int t = 0; t < 4; t++) {
    const std::string n = "IntrFlipBkAttrForm" + std::to_string(t);
    Featintr_flipattr_forms[t] = XtVaCreateWidget(n.c_str(), xmRowColumnWidgetClass, area,
                                                  XmNorientation, XmVERTICAL, nullptr);
  }
  Widget f = Featintr_flipattr_forms[FLB_TRANSIENT];
  button(f, "IntrFlipBkAdjustTime", "Adjust Beg/End Time...", adjust_timeCB, 0);
  Widget r = row(f, "IntrFlipBkIncrRow");
  label(r, "IntrFlipBkIncrLabel", "Increment Time By");
  Featintr_flipincr_text = limited(text(r, "IntrFlipBkIncrText", 11, intrflipb_incrementCB, 0), 11);
  // Counts the forms that get a Start/Stop pair, because the load type cannot index the
  // two-element toggle arrays directly.
  int capture = 0;
  for (int t : {FLB_MODE_SHAPES, FLB_CREATE_DATA, FLB_LINEAR_LOAD}) {
    r = row(Featintr_flipattr_forms[t], "IntrFlipBkCountRow");
    label(r, "IntrFlipBkCountLabel", "Number of Flipbook Pages to Create");
    Featintr_flipcount_text[t - 1] = limited(text(r, "IntrFlipBkCountText", 3, intrflipb_countCB, 0), 3);
  }
  for (int t : {FLB_TRANSIENT, FLB_CREATE_DATA}) {
    r = row(Featintr_flipattr_forms[t], "IntrFlipBkInteractRow");
    label(r, "IntrFlipBkInteractLabel", "Record Interactive Iso/Clip");
    Featintr_flipstart_tggl[capture] = toggle(r, "IntrFlipBkInteractStart", "Start", interactrecCB, 1);
    Featintr_flipstop_tggl[capture] = toggle(r, "IntrFlipBkInteractStop", "Stop", interactrecCB, 0);
    capture++;
  }
}

// Built along with the panel because intrflipb_init_sect fills its fields. Min and Max have no
// callback, as they only display the loaded range. The null client data given to the dialog frame
// and the 0 on Close both tell intrflipb_manage_runsettingCB to hide the dialog.
void gen_run_dialog() {
  Widget d = Featintr_fliprun_dialog = near_pointer_form_dialog(
      "IntrFlipBkRunDialog", "Auto Run Settings", 0, 0, intrflipb_manage_runsettingCB, nullptr);
  keep_on_screen(d);
  Widget col = dialog_column(d, "IntrFlipBkRunColumn");
  Widget r = row(col, "IntrFlipBkRunCurRow");
  label(r, "IntrFlipBkRunCurLabel", "Current Page:");
  label(r, "IntrFlipBkRunMinLabel", "Min");
  Featintr_flipmin_text = limited(text(r, "IntrFlipBkRunMinText", 11, nullptr, 0), 11);
  label(r, "IntrFlipBkRunMaxLabel", "Max");
  Featintr_flipmax_text = limited(text(r, "IntrFlipBkRunMaxText", 11, nullptr, 0), 11);
  r = row(col, "IntrFlipBkRunShowRow");
  label(r, "IntrFlipBkRunFromLabel", "Show From Page");
  Featintr_flipshowfrom_text = limited(text(r, "IntrFlipBkRunFromText", 11, runattrCB, FLB_SHOW_FROM), 11);
  label(r, "IntrFlipBkRunToLabel", "Show To Page");
  Featintr_flipshowto_text = limited(text(r, "IntrFlipBkRunToText", 11, runattrCB, FLB_SHOW_TO), 11);
  r = row(col, "IntrFlipBkRunSpeedRow");
  arrow(r, "IntrFlipBkRunSpeedUp", XmARROW_UP, speedarrowCB, 1);
  arrow(r, "IntrFlipBkRunSpeedDown", XmARROW_DOWN, speedarrowCB, -1);
  label(r, "IntrFlipBkRunSpeedLabel", "Display Speed");
  Featintr_flipspeed_text = limited(text(r, "IntrFlipBkRunSpeedText", 5, runattrCB, FLB_SPEED), 5);
  Featintr_flipcycle_tggl = toggle(col, "IntrFlipBkRunCycle", "Cycle", cycleCB, 0);
  button(col, "IntrFlipBkRunClose", "Close", intrflipb_manage_runsettingCB, 0);
}

// Serves loads and saves alike; status_show sets the heading each time the dialog comes up. The
// frame and the Cancel button share statuscancelCB, so either way out asks the work to stop
// instead of merely hiding the dialog.
void gen_status_dialog() {
  Widget d = Featintr_flipstatus_dialog = near_pointer_form_dialog(
      "IntrFlipBkStatusDialog", "Flipbook Status", 0, 0, statuscancelCB, nullptr);
  keep_on_screen(d);
  Widget col = dialog_column(d, "IntrFlipBkStatusColumn");
  Featintr_flipstatus_lbl = label(col, "IntrFlipBkStatusLabel", "Loading Flipbook Pages");
  label(col, "IntrFlipBkStatusPctLabel", "Percent Complete");
  Widget_args a;
  a.set(XmNwidth, 300).set(XmNheight, 30);
  gwin_flipstatus_create(col, a.list(), a.count());
  Widget r = row(col, "IntrFlipBkStatusPageRow");
  const char *labels[3] = {"Beg.\nPage", "End.\nPage", "Current\nPage"};
  const char *names[3] = {"IntrFlipBkStatusBegPgText", "IntrFlipBkStatusEndPgText",
                          "IntrFlipBkStatusCurPgText"};
  for (int i = 0; i < 3; i++) {
    label(r, (std::string(names[i]) + "Label").c_str(), labels[i]);
    Featintr_flipstatus_text[i] = text(r, names[i], 10, nullptr, 0);
  }
  Featintr_flipstatus_cancel_but = button(col, "IntrFlipBkStatusCancel", "Cancel", statuscancelCB, 0);
}

void gen_save_dialog() {
  Widget d = Featintr_flipsave_dialog = near_pointer_form_dialog(
      "IntrFlipBkSaveForm", "Save Flipbook Pages To", 0, 0, savecancelCB, nullptr);
  keep_on_screen(d);
  Widget col = dialog_column(d, "IntrFlipBkSaveColumn");
  Widget r = row(col, "IntrFlipBkSaveFormatRow");
  button(r, "IntrFlipBkSaveFormat", "Set Format...", image_formatCB, 0);
  Featintr_flipcurformat_lbl = label(r, "IntrFlipBkSaveCurFormat", "Current Format: Silicon Graphics RGB");
  Featintr_flipsavevwintype_optmen = option_menu(col, "IntrFlipBkSaveWinType", "Save Window Type",
                                                 Featintr_flipsavevwintype_menu, 2);
  r = row(col, "IntrFlipBkSaveSizeRow");
  // The two size labels are kept so that they can be greyed together with their fields.
  Save_size_lbl[0] = label(r, "IntrFlipBkSaveXLabel", "Window Size X");
  Featintr_flipsavex_text = limited(text(r, "IntrFlipBkSaveX", 4, nullptr, 0), 10);
  Save_size_lbl[1] = label(r, "IntrFlipBkSaveYLabel", "Y");
  Featintr_flipsavey_text = limited(text(r, "IntrFlipBkSaveY", 4, nullptr, 0), 10);
  r = row(col, "IntrFlipBkSaveFileRow");
  label(r, "IntrFlipBkSaveFileLabel", "File Prefix");
  Featintr_flipsavefile_text = limited(text(r, "IntrFlipBkSaveFile", 20, nullptr, 0), 254);
  button(col, "IntrFlipBkSaveFileSelect", "File Prefix Select...", prefix_selectCB, 0);
  r = row(col, "IntrFlipBkSaveButtons");
  Featintr_flipsaveokay_but = button(r, "IntrFlipBkSaveOkay", "   Okay   ",
                                     intrflipb_getfile_and_savepagesCB, 0);
  button(r, "IntrFlipBkSaveCancel", "   Cancel   ", savecancelCB, 0);
}

int save_progress(int frame, int last);

// Builds the panel once. The hooks are installed after all the widgets exist, because a refresh
// that comes through them uses the option menus without testing them for null.
void intrflipb_gen_sect(Widget parent) {
  // XmCreateForm leaves the form unmanaged. Nothing here shows it; it is handed to
  // feature_panel_register as the panel of this feature.
  Form = XmCreateForm(parent, const_cast<char *>("IntrFlipBkForm"), nullptr, 0);
  Widget col = XtVaCreateManagedWidget("IntrFlipBkColumn", xmRowColumnWidgetClass, Form,
                                       XmNorientation, XmVERTICAL, nullptr);
  label(col, "IntrFlipBkTitle", "Flipbook Animation");
  Widget r = row(col, "IntrFlipBkLoadRow");
  Featintr_fliploadtype_optmen =
      option_menu(r, "IntrFlipBkLoadType", "Load Type", Featintr_fliploadtype_menu, 4);
  Featintr_fliploadas_optmen =
      option_menu(r, "IntrFlipBkLoadAs", "Load As", Featintr_fliploadas_menu, 2);
  Widget area = XtVaCreateManagedWidget("IntrFlipBkAttrArea", xmRowColumnWidgetClass, col,
                                        XmNorientation, XmVERTICAL, nullptr);
  gen_attr_forms(area);
  r = row(col, "IntrFlipBkRunRow");
  Featintr_flipruntype_optmen =
      option_menu(r, "IntrFlipBkRunType", "Run Type", Featintr_flipruntype_menu, 3);
  Featintr_flipup_aro = arrow(r, "IntrFlipBkUp", XmARROW_UP, arrowCB, 1);
  Featintr_flipdown_aro = arrow(r, "IntrFlipBkDown", XmARROW_DOWN, arrowCB, -1);
  Featintr_flippagetime_lbl = label(col, "IntrFlipBkPageTimeLabel", " Page             Time");
  r = row(col, "IntrFlipBkFrameRow");
  Featintr_flipframe_text = limited(text(r, "IntrFlipBkFrameText", 6, frameCB, 1), 11);
  Featintr_fliptime_text = limited(text(r, "IntrFlipBkTimeText", 11, frameCB, 0), 11);
  Featintr_flipmodrun_but = button(r, "IntrFlipBkModRun", "  Modify Run...  ",
                                   intrflipb_manage_runsettingCB, 1);
  Featintr_flipregen_tggl = toggle(col, "IntrFlipBkRegen", "Regen.\nAll Pages", regenCB, 0);
  r = row(col, "IntrFlipBkButtons");
  Featintr_flipload_but = button(r, "IntrFlipBkLoad", "      Load      ", intrflipb_loadCB, 0);
  Featintr_fliprecord_but = button(r, "IntrFlipBkRecord", "  Record...  ", intrflipb_recordCB, 0);
  r = row(col, "IntrFlipBkButtons2");
  Featintr_flipdelete_but = button(r, "IntrFlipBkDelete", "  Delete...  ", intrflipb_deleteCB, 0);
  // The topic is passed as the address of a string literal, which stays valid for the life of the
  // program.
  button(r, "IntrFlipBkHelp", "  Help...  ", info_manCB, (long)"HT-Anim-Flipbook");
  gen_run_dialog();
  // From here on the flipbook code reaches the panel through these pointers: progress of a load,
  // the current page and time, a full refresh, progress of a save, and the end of either action.
  Flipbook_neighbours.progress = intrflipb_updt;
  Flipbook_neighbours.refresh_frame = intrflipb_refresh_frame;
  Flipbook_panel_refresh = intrflipb_init_sect;
  Flipbook_save_status = save_progress;
  Flipbook_status_close = action_ended;
  feature_panel_register(FLIPBOOK_FEATURE, Form);
}

// The progress of a movie save: frame of 0..last.
int save_progress(int frame, int last) {
  // Frames count from 0 in steps of 1, so a save of 20 pages reports 0 to 19 against a last of 19.
  return intrflipb_updt_savestatus(0.0f, (float)frame, (float)last, 1.0f);
}

// A first argument of 0 reads the whole block and 1 stores it; flipbook_run_attribute follows the
// same convention. Taking the array by reference makes the compiler check its length.
void read_create(float (&c)[FLIPBOOK_CREATE_VALUES]) { flipbook_create_attribute(0, c); }

// The changed slots of the working copy recorded and the block stored.
void store_create(float (&before)[FLIPBOOK_CREATE_VALUES], float (&c)[FLIPBOOK_CREATE_VALUES]) {
  // The comparison needs the block as it was before the change, so callers read it twice and edit
  // only c. With no slot changed there is no difference to record.
  cmd_setrec_at(before, c, FLIPBOOK_CREATE_VALUES, cmd_find_category("anim_flipbook:"), nullptr, 0);
  flipbook_create_attribute(1, c);
}

// With time steps and transient connectivity the increment is a whole number and is shown as one:
// 2 appears as "2", and in the other cases as "2.000000".
void show_increment(float v) {
  if (!Soltime_showtype && transient_connectivity())
    set_text(Featintr_flipincr_text, std::to_string((int)v));
  else
    set_text(Featintr_flipincr_text, fmt("%f", v));
}

}  // namespace

int intrflipb_geninit_sect(Widget parent, int, int *, int *) {
  // A null parent is accepted once the panel exists, and then the call is a plain refresh. Before
  // that there is nothing to build on, and 0 is returned.
  if (!parent && !Form) return 0;
  if (!Form) intrflipb_gen_sect(parent);
  intrflipb_init_sect();
  return 1;
}

// Refills every part of the panel and the run dialog from the stored state, discarding text typed
// but not entered. It is safe to call before the panel is built, when it does nothing. The toggles
// are set without firing their callbacks, so a refresh records no commands through them.
void intrflipb_init_sect() {
  if (!Form) return;
  float c[FLIPBOOK_CREATE_VALUES];
  read_create(c);
  const int type = (int)c[FLB_LOAD_TYPE];
  XtarvOptionMenuSetByValue(Featintr_fliploadtype_optmen, Featintr_fliploadtype_menu,
                            (XtPointer)(long)type, 0);
  for (int t = 0; t < 4; t++)
    if (t == type) XtManageChild(Featintr_flipattr_forms[t]);
    else XtUnmanageChild(Featintr_flipattr_forms[t]);
  XtarvOptionMenuSetByValue(Featintr_fliploadas_optmen, Featintr_fliploadas_menu,
                            (XtPointer)(long)(int)c[FLB_LOAD_AS], 0);
  sensitive(Featintr_fliprecord_but, flipbook_is_loaded() != 0);
  if (Soltime_showtype) set_text(Featintr_flipincr_text, fmt("%f", c[FLB_STEP_SIMTIME]));
  else show_increment(c[FLB_STEP_BY]);
  for (Widget w : Featintr_flipcount_text) set_text(w, fmt("%3d", (int)c[FLB_NUMBER_TO_CREATE]) );
  int capture = 0;
  // The 0 asks for the capture state; intrflipb_interactrec_chng passes 1 to set it.
  flipbook_dynamic_surfaces(&capture, 0);
  for (int i = 0; i < 2; i++) {
    set_toggle(Featintr_flipstart_tggl[i], capture != 0);
    set_toggle(Featintr_flipstop_tggl[i], capture == 0);
  }
  float step = 0, time = 0;
  // The page and time fields keep their old text when no current frame can be had.
  if (get_flipbook_time(&step, &time) == 1) intrflipb_refresh_frame(step, time);
  set_toggle(Featintr_flipregen_tggl, (int)c[FLB_REGEN_ALL] != 0);
  float run[FLIPBOOK_RUN_VALUES];
  flipbook_run_attribute(0, run);
  // Two flags give three states: Flprun 1 with Flpaut set is Auto (mode 0), Flprun 1 without it is
  // Step (mode 1), and any other Flprun is Off (mode 2).
  if (Flprun == 1) {
    XtarvOptionMenuSetByValue(Featintr_flipruntype_optmen, Featintr_flipruntype_menu,
                              (XtPointer)(long)(Flpaut ? 1 : 0), 0);
    intrflipb_runtype_sens(Flpaut ? 0 : 1);
  } else {
    XtarvOptionMenuSetByValue(Featintr_flipruntype_optmen, Featintr_flipruntype_menu,
                              (XtPointer)99L, 0);
    intrflipb_runtype_sens(2);
  }
  set_text(Featintr_flipshowfrom_text, fmt("%f", run[FLB_SHOW_FROM]));
  set_text(Featintr_flipshowto_text, fmt("%f", run[FLB_SHOW_TO]));
  set_text(Featintr_flipspeed_text, fmt("%4.2f", run[FLB_SPEED]));
  set_toggle(Featintr_flipcycle_tggl, (int)run[FLB_CYCLE] == 1);
  float mn = 0, mx = 0;
  if (get_minmax_flipbook_time(&mn, &mx) == -1) mn = mx = 0;
  set_text(Featintr_flipmin_text, fmt("%f", mn));
  set_text(Featintr_flipmax_text, fmt("%f", mx));
  // Must stay last: with no pages loaded it overrides the run type and the sensitivities set
  // above.
  intrflipb_loadedstatus_sens();
}

void intrflipb_refresh_frame(float step, float time) {
  if (!Form) return;
  // The page gets four decimals and the time an exponent, so page 3 at time 0.0125 reads "3.0000"
  // and "1.2500e-02".
  set_text(Featintr_flipframe_text, fmt("%.4f", step));
  set_text(Featintr_fliptime_text, fmt("%.4e", time));
}

// Enables the controls that need pages. With none loaded it also clears Flpaut, selects the menu
// row of value 0 and applies mode 2, which greys the page controls and leaves the capture toggles
// usable.
void intrflipb_loadedstatus_sens() {
  const int n = flipbook_is_loaded();
  for (Widget w : {Featintr_flipmodrun_but, Featintr_flipdelete_but, Featintr_fliprecord_but})
    sensitive(w, n != 0);
  XtarvOptionMenuSetSensitive(Featintr_flipruntype_optmen, n != 0);
  if (!n) {
    Flpaut = 0;
    XtarvOptionMenuSetByValue(Featintr_flipruntype_optmen, Featintr_flipruntype_menu, (XtPointer)0L, 0);
    intrflipb_runtype_sens(2);
  }
}

// mode is 0 for Auto, 1 for Step and 2 for Off. The arrows and the page and time fields work only
// when stepping, and Flprun must agree with the mode. The capture toggles work only when the run
// is off.
void intrflipb_runtype_sens(int mode) {
  const bool stepping = Flprun == 1 && mode == 1;
  for (Widget w : {Featintr_flipup_aro, Featintr_flipdown_aro, Featintr_flippagetime_lbl,
                   Featintr_flipframe_text, Featintr_fliptime_text})
    sensitive(w, stepping);
  for (int i = 0; i < 2; i++) {
    sensitive(Featintr_flipstart_tggl[i], mode == 2);
    sensitive(Featintr_flipstop_tggl[i], mode == 2);
  }
}

void intrflipb_refresh_curformatlbl() {
  // The label is updated only while the save dialog is up; intrflipb_recordCB brings it up to date
  // each time the dialog opens. An unknown image type leaves the old text.
  if (!shown(Featintr_flipsave_dialog)) return;
  const int row = index_of_setimagetype();
  if (row < 0) return;
  set_label(Featintr_flipcurformat_lbl, std::string("Current Format: ") + Bkupimg_tbl[row].name);
}

static void vwintype_sens() {
  const int i = XtarvOptionMenuCurrentState(Featintr_flipsavevwintype_optmen,
                                            Featintr_flipsavevwintype_menu);
  // The row is judged by its client data, where 1 is User Defined. A menu state that cannot be
  // found counts as not user defined and greys the size fields.
  const bool user = i >= 0 && (long)Featintr_flipsavevwintype_menu[i].client_data == 1;
  for (Widget w : {Featintr_flipsavex_text, Featintr_flipsavey_text, Save_size_lbl[0], Save_size_lbl[1]})
    sensitive(w, user);
}
static void intrflipb_vwintype_chngCB(Widget, XtPointer, XtPointer) { vwintype_sens(); }

static void saveformat_sens() {
  float c[FLIPBOOK_CREATE_VALUES];
  read_create(c);
  // Pages loaded as images take no user-defined size: the window type is put back to its first
  // row, Normal, and the size fields are greyed. For objects the menu's current choice decides.
  if (c[FLB_LOAD_AS] != 0.0f) {
    XtarvOptionMenuSetState(Featintr_flipsavevwintype_optmen, Featintr_flipsavevwintype_menu, 0, 0);
    for (Widget w : {Featintr_flipsavex_text, Featintr_flipsavey_text, Save_size_lbl[0], Save_size_lbl[1]})
      sensitive(w, false);
  } else {
    vwintype_sens();
  }
  intrflipb_refresh_curformatlbl();
}

// ---- changes -------------------------------------------------------------------------

void intrflipb_loadtype_chng(int type) {
  float before[FLIPBOOK_CREATE_VALUES], c[FLIPBOOK_CREATE_VALUES];
  read_create(before);
  read_create(c);
  for (int t = 0; t < 4; t++)
    if (t == type) XtManageChild(Featintr_flipattr_forms[t]);
    else XtUnmanageChild(Featintr_flipattr_forms[t]);
  c[FLB_LOAD_TYPE] = (float)type;
  store_create(before, c);
}

void intrflipb_loadattr_chng(int slot, float value) {
  float before[FLIPBOOK_CREATE_VALUES], c[FLIPBOOK_CREATE_VALUES];
  read_create(before);
  read_create(c);
  if (slot == FLB_STEP_BY || slot == FLB_STEP_SIMTIME) {
    // A negative increment is refused before anything is recorded or stored, so the block keeps
    // its old value.
    if (value < 0) return disperr("Flipbook increment value must be >= 0");
    if (Soltime_showtype) {
      set_text(Featintr_flipincr_text, fmt("%f", value));
    } else if (transient_connectivity()) {
      caddtxt("Flipbook 'Increment Time By' was truncated");
      caddtxt("because data with transient connectivity can");
      caddtxt("only use integer values for the increment.");
      // The cast drops the fraction: 2.7 is stored as 2 and shown as "2". Negative values have
      // already been refused, so this always rounds down.
      value = (float)(int)value;
      set_text(Featintr_flipincr_text, std::to_string((int)value));
    } else {
      set_text(Featintr_flipincr_text, fmt("%f", value));
    }
  }
  c[slot] = value;
  store_create(before, c);
}

void intrflipb_interactrec_chng(int on) {
  // Both pairs are set, although at most one is on view, so that the other is right when the load
  // type changes.
  for (int i = 0; i < 2; i++) {
    set_toggle(Featintr_flipstart_tggl[i], on != 0);
    set_toggle(Featintr_flipstop_tggl[i], on == 0);
  }
  flipbook_dynamic_surfaces(&on, 1);
  record(on ? "anim_flipbook: interactive_part start" : "anim_flipbook: interactive_part stop");
}

// The value goes into a local copy first, so the range test sees the new pair. With 2 to 8 stored,
// a new Show To of 1 fails because 1 < 2. A refused value returns before the recording and the
// store, and the stored block stays as it was.
void intrflipb_runattr_chng(int slot, float value) {
  float run[FLIPBOOK_RUN_VALUES];
  flipbook_run_attribute(0, run);
  run[slot] = value;
  if (slot == FLB_SHOW_FROM || slot == FLB_SHOW_TO) {
    if (run[FLB_SHOW_TO] < run[FLB_SHOW_FROM]) return disperr("Show To must be >= Show From.");
    if (run[FLB_SHOW_FROM] < 0) return disperr("Show From must be >= 0.");
  } else if (slot == FLB_SPEED && (value < 0 || value > 1)) {
    return disperr("Speed must be between 0.0 and 1.0 inclusive.");
  }
  // Indexed by slot, so the order must follow FLB_SHOW_FROM, FLB_SHOW_TO and FLB_SPEED. FLB_CYCLE
  // has no word here and is handled apart; a new run slot needs its own entry or branch.
  const char *words[3] = {"show_from_page", "show_to_page", "display_speed"};
  if (slot == FLB_CYCLE)
    record(value == 1.0f ? "anim_flipbook: cycle ON" : "anim_flipbook: cycle OFF");
  else
    record(std::string("anim_flipbook: ") + words[slot] + " " + real_text(value, "%f").c);
  flipbook_run_attribute(1, run);
  intrflipb_init_sect();
}

// Steps from the number in the field, entered or not, by 0.01: 0.50 goes to 0.51 or 0.49. Up from
// 1.00 gives 1.01, which is not written to the field but is still passed on, so that
// intrflipb_runattr_chng refuses it with its message.
void intrflipb_runspeedarrow_chng(int direction) {
  float shown = 0.0f;
  if (!number_field_float(Featintr_flipspeed_text, nullptr, &shown)) return;
  const float speed = shown + 0.01f * (float)direction;
  if ((direction > 0 && speed <= 1.0f) || (direction < 0 && speed >= 0.0f))
    set_text(Featintr_flipspeed_text, fmt("%4.2f", speed));
  intrflipb_runattr_chng(FLB_SPEED, speed);
}

// ---- status ----------------------------------------------------------------------------

// While a load or save works on the pages, the controls that would change
// or free them are insensitive (and refused, should one be reached anyway).
static void busy_sens(bool busy_now) {
  for (Widget w : {Featintr_flipload_but, Featintr_flipdelete_but, Featintr_fliprecord_but,
                   Featintr_flipup_aro, Featintr_flipdown_aro, Featintr_flipframe_text,
                   Featintr_fliptime_text})
    sensitive(w, !busy_now);
  // The status can be shown without the panel having been built. The sensitive helper skips null
  // widgets, while the option menu needs its own test.
  if (Featintr_flipruntype_optmen) XtarvOptionMenuSetSensitive(Featintr_flipruntype_optmen, !busy_now);
}

static void status_show(const char *title, float first, float last, float current, float step) {
  if (!Featintr_flipstatus_dialog) gen_status_dialog();
  // The controls are greyed only while work is really going on, because it is action_ended that
  // frees them again. A status shown at another time must not leave them greyed.
  if (busy()) busy_sens(true);
  if (!XtIsManaged(Featintr_flipstatus_dialog)) {
    set_label(Featintr_flipstatus_lbl, title);
    XtManageChild(Featintr_flipstatus_dialog);
    // Lets the newly managed dialog appear before the progress bar is drawn into its GL window.
    // The heading is set only when the dialog comes up, not on each progress call.
    check_for_events();
  }
  set_text(Featintr_flipstatus_text[0], fmt("%f", first));
  set_text(Featintr_flipstatus_text[1], fmt("%f", last));
  set_text(Featintr_flipstatus_text[2], fmt("%f", current));
  // The step goes before the current value here, the reverse of this function's own parameter
  // order.
  draw_flipbook_status_gl(first, last, step, current);
}

void intrflipb_status_init() {
  status_show("Loading Flipbook Pages", Flipbook_load_begframe, Flipbook_load_endframe,
              Flipbook_load_showt, Flipbook_load_stepby);
}

int intrflipb_updt(float value) {
  // Stored first because intrflipb_status_init takes the current value from this global.
  Flipbook_load_showt = value;
  intrflipb_status_init();
  check_for_events();
  // Read after the events are handled, so a Cancel pressed during this call is reported by this
  // same call.
  return Flipbook_load_term;
}

// Takes its range as arguments and leaves the Flipbook_load_ values of a load untouched, but
// shares the load's dialog and its cancel flag.
int intrflipb_updt_savestatus(float first, float current, float last, float increment) {
  status_show("Saving Flipbook Pages", first, last, current, increment);
  check_for_events();
  return Flipbook_load_term;
}

void intrflipb_close_status() {
  // The dialog is only hidden, and the next status_show brings the same one back.
  if (Featintr_flipstatus_dialog) XtUnmanageChild(Featintr_flipstatus_dialog);
}

// A load or save ended: its status goes and the panel is filled again.
static void action_ended() {
  intrflipb_close_status();
  if (!Form) return;
  // Load has to be enabled here, since busy_sens greys it and the refresh does not touch it. The
  // other greyed controls get their state from intrflipb_init_sect, according to whether pages are
  // loaded.
  sensitive(Featintr_flipload_but, true);
  intrflipb_init_sect();
}

void intrflipb_load_cancel() {
  // Only raises the flag. The load or save learns of it from the return value of its next progress
  // call, so pages may still be in work when this returns.
  Flipbook_load_term = 1;
  intrflipb_close_status();
}

// ---- callbacks -------------------------------------------------------------------------

static void intrflipb_runtype_chngCB(Widget, XtPointer c, XtPointer) {
  if (refused_while_busy()) return;
  // A run takes the show range and speed typed without Enter.
  if (!number_fields_enter_edited(
          {Featintr_flipshowfrom_text, Featintr_flipshowto_text, Featintr_flipspeed_text})) {
    // The menu already shows the row just picked; the refresh puts back the run type still in
    // force when a typed value is refused.
    intrflipb_init_sect();
    return;
  }
  intrflipb_runtype_chng((int)(long)c, 0);
  intrflipb_init_sect();
}

void intrflipb_loadCB(Widget, XtPointer, XtPointer) {
  if (refused_while_busy()) return;
  // A load takes the increment and page counts typed without Enter.
  if (!number_fields_enter_edited({Featintr_flipincr_text, Featintr_flipcount_text[0],
                                   Featintr_flipcount_text[1], Featintr_flipcount_text[2]}))
    return;
  intrflipb_load(0);
  intrflipb_close_status();
  intrflipb_init_sect();
}

void intrflipb_deleteCB(Widget, XtPointer, XtPointer) {
  if (refused_while_busy()) return;
  intrflipb_delete_pages(0);
  // With the pages gone, the refresh greys Delete, Record and the run controls.
  intrflipb_init_sect();
}

void intrflipb_recordCB(Widget, XtPointer, XtPointer) {
  if (refused_while_busy()) return;
  if (!Featintr_flipsave_dialog) gen_save_dialog();
  // Shown before saveformat_sens, whose format label is updated only while the dialog is managed.
  XtManageChild(Featintr_flipsave_dialog);
  saveformat_sens();
}

void intrflipb_getfile_and_savepagesCB(Widget, XtPointer, XtPointer) {
  if (refused_while_busy()) return;
  const std::string prefix = text_of(Featintr_flipsavefile_text);
  const int i = XtarvOptionMenuCurrentState(Featintr_flipsavevwintype_optmen,
                                            Featintr_flipsavevwintype_menu);
  // Without a known menu row the save falls back to type 0, Normal.
  const int type = i < 0 ? 0 : (int)(long)Featintr_flipsavevwintype_menu[i].client_data;
  Field_reader f;
  // An empty size reads as 0.
  const int x = (int)f.read(Featintr_flipsavex_text, whole_range(), true);
  const int y = (int)f.read(Featintr_flipsavey_text, whole_range(), true);
  // Both sizes are read before this one test. A bad size leaves the dialog up with its text, ready
  // to be corrected.
  if (!f.ok()) return;
  // An empty prefix, or one of blanks only, saves nothing, and the dialog closes just the same.
  if (!prefix.empty()) intrflipb_save_pages(0, prefix.c_str(), type, x, y);
  intrflipb_close_status();
  XtUnmanageChild(Featintr_flipsave_dialog);
}

void intrflipb_manage_runsettingCB(Widget, XtPointer c, XtPointer) {
  if (!Featintr_fliprun_dialog) return;
  // c is 1 from Modify Run and null or 0 from the dialog itself, so one callback both shows and
  // hides it.
  if (c) XtManageChild(Featintr_fliprun_dialog);
  else XtUnmanageChild(Featintr_fliprun_dialog);
}

// Shared by the count fields of the three load types that have one. They write the same slot, so a
// count entered for Mode Shapes also holds for Create Data and Linear Load.
void intrflipb_countCB(Widget w, XtPointer, XtPointer) {
  double v = 0.0;
  // The field holds three characters: "1e9" is no page count.
  if (number_field_read(w, nullptr, whole_range(0, 999), &v) == 1)
    intrflipb_loadattr_chng(FLB_NUMBER_TO_CREATE, (float)v);
}

// Accepts any float here; the refusal of negative values and the cut to a whole number are left to
// intrflipb_loadattr_chng, so other callers of it get the same checks.
void intrflipb_incrementCB(Widget w, XtPointer, XtPointer) {
  double v = 0.0;
  if (number_field_read(w, nullptr, float_range(), &v) == 1)
    intrflipb_loadattr_chng(increment_slot(), (float)v);
}
