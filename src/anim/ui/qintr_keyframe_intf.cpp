// The keyframe animation panel and its dialogs (see qintr_keyframe_intf.h).
//
// The main section is built once into the interaction area; each dialog is
// built at its first opening and then only managed and unmanaged.  Every
// refresher reads the settings afresh, so a refused value's field shows the
// stored value again.
#include "anim/ui/qintr_keyframe_intf.h"

#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "anim/keyframe_cmds.h"
#include "anim/keyframe_run.h"
#include "anim/ui/anim_panel_widgets.h"
#include "anim/ui/anim_panels.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "client/command_dlog.h"
#include "client/file_select_comm.h"
#include "model/keyframes.h"
#include "model/solution_time.h"
#include "model/time_steps.h"
#include "output/image_settings.h"
#include "output/ui/image_dialogs.h"
#include "ui/dialog_frame.h"
#include "ui/feature_calls.h"
#include "ui/feature_panels.h"
#include "ui/file_select.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/number_field.h"
#include "ui/prompt.h"
#include "ui/widget_helpers.h"

using namespace animui;

// Connects the keyframe settings of the model to Motif widgets. A widget callback reads its field
// or toggle and passes the value to a keyf_ operation, which checks it, stores it and writes a
// command line through record. A refresher then copies the stored settings back into the widgets.
// The dialog refreshers do nothing while their dialog is closed, so they may be called at any
// time, and opening a dialog must manage it before refreshing it. The widgets are file-wide and
// hold only typed text and the keyframe number being looked at.
#define KEYFRAME_FEATURE 16
#define SOLTIME_FEATURE 14
// The topic string travels as a long because button takes its client data as a long; info_manCB
// then receives it as the callback's client pointer.
#define HELP_TOPIC ((long)"HT-Anim-Keyframe")

Widget Featintr_keyfon_tggl = nullptr, Featintr_keyfinteract_tggl = nullptr,
       Featintr_keyfspdact_but = nullptr;
Widget Featintr_keyftrans_but = nullptr, Featintr_keyfrunfrom_text = nullptr,
       Featintr_keyfrunto_text = nullptr;
Widget Featintr_keyfspdact_dialog = nullptr, Featintr_keyfspdactkey_text = nullptr,
       Featintr_keyfspdactbetw_text = nullptr;
Widget Featintr_keyfspdactfrom_text = nullptr, Featintr_keyfspdactto_text = nullptr,
       Featintr_keyfspdactcmd_text = nullptr;
Widget Featintr_keyfrec_dialog = nullptr, Featintr_keyfrectype_tggl = nullptr,
       Featintr_keyfrecfile_text = nullptr;
Widget Featintr_keyfrecfile_lbl = nullptr, Featintr_keyfrecformat_but = nullptr,
       Featintr_keyfcurformat_lbl = nullptr;
Widget Featintr_keyfholdkey_text = nullptr, Featintr_keyfhold_text = nullptr,
       Featintr_keyfrenderto_tggl = nullptr;
Widget Featintr_keyfvwin_dialog = nullptr, Featintr_keyfvwintype_optmen = nullptr,
       Featintr_keyfvwin_grid = nullptr;
Widget Featintr_keyfvwin_text[4] = {};
Widget Featintr_keyftrans_dialog = nullptr, Featintr_keyfusetrans_tggl = nullptr,
       Featintr_keyfspecinc_tggl = nullptr;
Widget Featintr_keyfincr_text = nullptr, Featintr_keyfcycle_tggl = nullptr;

// Only the first entry carries the chosen type and the other three are zero, which is enough
// because keyf_attrvwin_updt reads just values[0] when its first argument is 0.
static void intrkeyf_vwintype_chngCB(Widget, XtPointer client, XtPointer) {
  float v[4] = {(float)(long)client};
  keyf_attrvwin_updt(0, v);
}

// The value stored with a row has two uses: it is the type handed to the callback, and it is what
// keyf_initvwin_sect looks up to show the stored type in the menu.
#define VROW(label, mnemonic, value) \
  {label, mnemonic, intrkeyf_vwintype_chngCB, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
Menu_item_rec Featintr_keyfvwintype_menu[5] = {VROW("Normal", 'N', 0), VROW("Full", 'F', 1),
                                               VROW("NTSC", 'T', 2), VROW("PAL", 'P', 3),
                                               VROW("User Defined", 'U', 4)};

namespace {

Widget Form = nullptr;
Widget Hold_widgets[5] = {};  // the hold arrows, label and fields

const char *const Keyf_cat = "anim_keyframe:";

// The count starts at 0, so a call that leaves it untouched reads as no keyframes.
int keyframe_count() {
  int n = 0;
  get_number_of_keyframes_defined(&n);
  return n;
}

// The null test comes first because a dialog's widget does not exist until its first opening, and
// XtIsManaged needs a real widget.
bool shown(Widget dialog) { return dialog && XtIsManaged(dialog); }

// Pads to four places, so 7 becomes three blanks and a 7. Fields filled this way are later read
// back as numbers through number_field_read.
std::string fmt4d(int v) {
  char b[24];
  snprintf(b, sizeof b, "%4d", v);
  return b;
}

// The field's whole number, or dflt when it is empty or refused
// (number_field.h).
int int_of(Widget w, int dflt) {
  double v = 0.0;
  return number_field_read(w, nullptr, whole_range(), &v, true) == 1 ? (int)v : dflt;
}

// Every command line of this panel passes the same test of Recrdr, either here or, for keyframe
// commands, in keyf_spdactcmd_chng.
void record(const char *line) {
  if (Recrdr == 1) cmdrec(line);
}

Widget dialog(const char *name, const char *title, XtCallbackProc close) {
  Widget d = near_pointer_form_dialog(name, title, 0, 0, close, nullptr);
  keep_on_screen(d);
  return d;
}

// A dialog's Close and Help row.
void close_help_row(Widget col, const char *prefix, XtCallbackProc close) {
  // The prefix keeps widget names distinct between dialogs: "IntrKeyfRec" gives
  // "IntrKeyfRecCloseRow", "IntrKeyfRecClose" and "IntrKeyfRecHelp".
  Widget r = row(col, (std::string(prefix) + "CloseRow").c_str());
  button(r, (std::string(prefix) + "Close").c_str(), "Close", close, 0);
  button(r, (std::string(prefix) + "Help").c_str(), "Help...", info_manCB, HELP_TOPIC);
}

// The client value tells the shared callback the direction. The callers pass 0 for the up arrow
// and 1 for the down arrow, and it arrives as the "down" argument of the two arrow operations.
Widget arrow(Widget parent, const char *name, unsigned char direction, XtCallbackProc cb,
             long client) {
  Widget a = XtVaCreateManagedWidget(name, xmArrowButtonWidgetClass, parent, XmNarrowDirection,
                                     direction, XmNwidth, 25, XmNheight, 25, nullptr);
  XtAddCallback(a, XmNactivateCallback, cb, (XtPointer)client);
  return a;
}

// Covers the parts that depend on the global settings or the number of keyframes. The second and
// third calls return at once when their dialogs are closed.
void refresh_main_sections() {
  keyf_init_sect();
  keyf_initspdact_sect();
  keyf_inittrans_sect();
}

// While the recorder dialog is open, the second call reads the stored hold of the keyframe named
// in the key field and writes that over the number just set.
void hold_from_panel(int frames) {
  set_text(Featintr_keyfhold_text, fmt4d(frames));
  keyf_inithold_sect();
}

// Fills the table of function pointers through which the panel's refreshers can be called without
// naming them. It runs at the end of the build, when the main widgets exist.
void install_calls() {
  Keyf_panel_calls.main_sections = refresh_main_sections;
  Keyf_panel_calls.recorder = keyf_initrec_sect;
  Keyf_panel_calls.window = keyf_initvwin_sect;
  Keyf_panel_calls.hold = hold_from_panel;
}

void intrkeyf_toggle_interactpartsCB(Widget w, XtPointer, XtPointer) {
  keyf_toggle_interactparts(toggle_on(w) ? 1 : 0);
}
// Declared ahead because the main section's buttons need it, while its body needs the save and
// restore functions defined further down.
void intrkeyf_saverestoreCB(Widget, XtPointer client, XtPointer);
// Closing only unmanages a dialog. The widgets and the text in them survive, so the next opening
// finds the same keyframe number in the key field.
void intrkeyf_spdact_closeCB(Widget, XtPointer, XtPointer) { XtUnmanageChild(Featintr_keyfspdact_dialog); }
void intrkeyf_rec_closeCB(Widget, XtPointer, XtPointer) { XtUnmanageChild(Featintr_keyfrec_dialog); }
void intrkeyf_vwin_closeCB(Widget, XtPointer, XtPointer) { XtUnmanageChild(Featintr_keyfvwin_dialog); }
void intrkeyf_trans_closeCB(Widget, XtPointer, XtPointer) { XtUnmanageChild(Featintr_keyftrans_dialog); }
void intrkeyf_spdactarrow_chngCB(Widget, XtPointer client, XtPointer) {
  keyf_spdactarrow_chng((int)(long)client);
}
// Typing a keyframe number stores nothing; it only selects which keyframe the section shows. A
// number outside the valid range is turned into 1 by the refresher.
void intrkeyf_spdacteditkey_chngCB(Widget w, XtPointer, XtPointer) {
  if (number_field_check(w, whole_range())) keyf_initspdact_sect();
}
void intrkeyf_holdarrow_chngCB(Widget, XtPointer client, XtPointer) {
  keyf_holdarrow_chng((int)(long)client);
}
void intrkeyf_holdeditkey_chngCB(Widget w, XtPointer, XtPointer) {
  if (number_field_check(w, whole_range())) keyf_inithold_sect();
}
// Runs when either number is needed to store a hold, so both fields must be readable. If one is
// refused, nothing is changed.
void intrkeyf_holdvalue_chngCB(Widget, XtPointer, XtPointer) {
  int k = 0, hold = 0;
  if (!number_field_int(Featintr_keyfholdkey_text, nullptr, &k, whole_range()) ||
      !number_field_int(Featintr_keyfhold_text, nullptr, &hold, whole_range()))
    return;
  keyf_holdvalue_chng(hold, k, 0);
}
// The refresh reads the offscreen state again, so the toggle ends up showing what was really
// stored and not merely what was clicked.
void intrkeyf_renderto_chngCB(Widget w, XtPointer, XtPointer) {
  keyf_renderto_chng(toggle_on(w) ? 1 : 0, 0);
  keyf_initrec_sect();
}
// Feature_manage is a function pointer that may be null, in which case the button does nothing.
void intrkeyf_adjust_timeCB(Widget, XtPointer, XtPointer) {
  if (Feature_manage) Feature_manage(SOLTIME_FEATURE, 1);
}

// Builds the main section once. XmCreateForm leaves the form unmanaged, and nothing here manages
// it; it is handed to feature_panel_register at the end. Form also serves as the mark that the
// section has been built.
void intrkeyf_gen_sect(Widget parent) {
  Form = XmCreateForm(parent, const_cast<char *>("IntrKeyfForm"), nullptr, 0);
  Widget col = XtVaCreateManagedWidget("IntrKeyfColumn", xmRowColumnWidgetClass, Form,
                                       XmNorientation, XmVERTICAL, nullptr);
  label(col, "IntrKeyfTitle", "Keyframe Animation");
  Widget r = row(col, "IntrKeyfRow1");
  // The client value is the index of the setting in the global attribute array. That lets one
  // toggle callback and one text callback serve many widgets, as long as each passes its own slot.
  Featintr_keyfon_tggl = toggle(r, "IntrKeyfOn", "Keyframing", intrkeyf_tggl_chngCB, ANIM_KEYFRAMING);
  Featintr_keyfinteract_tggl = toggle(r, "IntrKeyfInteract", "Use Interactive Iso/Clip",
                                      intrkeyf_toggle_interactpartsCB, 0);
  r = row(col, "IntrKeyfRow2");
  button(r, "IntrKeyfCreate", "Create Keyframe", intrkeyf_createCB, 0);
  button(r, "IntrKeyfDelete", "  Delete Keyframe...  ", intrkeyf_deleteCB, 0);
  Widget c3 = XtVaCreateManagedWidget("IntrKeyfRow3", xmRowColumnWidgetClass, col, XmNorientation,
                                      XmVERTICAL, XmNmarginWidth, 0, nullptr);
  r = row(c3, "IntrKeyfRow3a");
  Featintr_keyfspdact_but = button(r, "IntrKeyfSpdAct", "  Set Speed/Actions...  ",
                                   intrkeyf_spdact_manageinitCB, 0);
  button(r, "IntrKeyfVwin", " Viewing Window... ", intrkeyf_vwin_manageinitCB, 0);
  r = row(c3, "IntrKeyfRow3b");
  button(r, "IntrKeyfRec", " Record... ", intrkeyf_rec_manageinitCB, 0);
  Featintr_keyftrans_but = button(r, "IntrKeyfTrans", " Transient Data Sync... ",
                                  intrkeyf_trans_manageinitCB, 0);
  r = row(col, "IntrKeyfRow4");
  button(r, "IntrKeyfRun", "Run Animation", intrkeyf_runCB, 0);
  r = row(col, "IntrKeyfRow4b");
  label(r, "IntrKeyfRunFromLabel", "Run From");
  Featintr_keyfrunfrom_text = text(r, "IntrKeyfRunFrom", 5, intrkeyf_text_chngCB, ANIM_RUN_FROM);
  label(r, "IntrKeyfRunToLabel", "To");
  Featintr_keyfrunto_text = text(r, "IntrKeyfRunTo", 5, intrkeyf_text_chngCB, ANIM_RUN_TO);
  r = row(col, "IntrKeyfRow5");
  // The client value selects the action: nonzero saves, zero restores.
  button(r, "IntrKeyfSave", "  Save...  ", intrkeyf_saverestoreCB, 1);
  button(r, "IntrKeyfRestore", "  Restore...  ", intrkeyf_saverestoreCB, 0);
  button(r, "IntrKeyfHelp", "  Help...  ", info_manCB, HELP_TOPIC);
  install_calls();
  feature_panel_register(KEYFRAME_FEATURE, Form);
}

void gen_speedactsect() {
  Widget d = Featintr_keyfspdact_dialog =
      dialog("IntrKeyfSpdActDialog", "Keyframe Speed(Subframes)/Actions(Commands)",
             intrkeyf_spdact_closeCB);
  Widget col = dialog_column(d, "IntrKeyfSpdActColumn");
  Widget r = row(col, "IntrKeyfSpdActKeyRow");
  arrow(r, "IntrKeyfSpdActUp", XmARROW_UP, intrkeyf_spdactarrow_chngCB, 0);
  arrow(r, "IntrKeyfSpdActDown", XmARROW_DOWN, intrkeyf_spdactarrow_chngCB, 1);
  label(r, "IntrKeyfSpdActKeyLabel", "For Keyframe");
  Featintr_keyfspdactkey_text = text(r, "IntrKeyfSpdActKey", 5, intrkeyf_spdacteditkey_chngCB, 0);
  label(r, "IntrKeyfSpdActBetwLabel", "Sub-Frames");
  Featintr_keyfspdactbetw_text = text(r, "IntrKeyfSpdActBetw", 5, intrkeyf_spdactbetw_chngCB, 0);
  r = row(col, "IntrKeyfSpdActPairRow");
  label(r, "IntrKeyfSpdActFromLabel", "From");
  Featintr_keyfspdactfrom_text = text(r, "IntrKeyfSpdActFrom", 5, nullptr, 0);
  label(r, "IntrKeyfSpdActToLabel", "To");
  Featintr_keyfspdactto_text = text(r, "IntrKeyfSpdActTo", 5, nullptr, 0);
  // These two fields are worked out from the key field as k and k + 1, so they are made read-only
  // and have no callback.
  XtVaSetValues(Featintr_keyfspdactfrom_text, XmNeditable, False, nullptr);
  XtVaSetValues(Featintr_keyfspdactto_text, XmNeditable, False, nullptr);
  label(col, "IntrKeyfSpdActCmdLabel", "Commands To Execute At Keyframe");
  Arg a[4];
  int n = 0;
  // The index is advanced in a separate statement because XtSetArg is a macro that may evaluate
  // its first argument twice. The array has room for four entries.
  XtSetArg(a[n], XmNeditMode, XmMULTI_LINE_EDIT); n++;
  XtSetArg(a[n], XmNrows, 5); n++;
  XtSetArg(a[n], XmNcolumns, 40); n++;
  Featintr_keyfspdactcmd_text = XmCreateScrolledText(col, const_cast<char *>("IntrKeyfSpdActCmd"), a, n);
  // XmCreateScrolledText returns the text widget unmanaged, so it has to be managed here before it
  // can appear.
  XtManageChild(Featintr_keyfspdactcmd_text);
  // In a multi-line field Enter adds a line, so the commands need a button of their own to be
  // stored.
  button(col, "IntrKeyfSpdActUpdate", "Update Commands", intrkeyf_spdactcmd_chngCB, 0);
  close_help_row(col, "IntrKeyfSpdAct", intrkeyf_spdact_closeCB);
}

void gen_recordersect() {
  Widget d = Featintr_keyfrec_dialog =
      dialog("IntrKeyfRecDialog", "Keyframe Animation Recorder", intrkeyf_rec_closeCB);
  Widget col = dialog_column(d, "IntrKeyfRecColumn");
  Widget r = row(col, "IntrKeyfRecTypeRow");
  Featintr_keyfrectype_tggl = toggle(r, "IntrKeyfRecType", "Record To File", intrkeyf_rectype_chngCB, 0);
  Featintr_keyfrecformat_but = button(r, "IntrKeyfRecFormat", "Set Format...", image_formatCB, 0);
  // A starting text only; keyf_refresh_curformatlbl replaces it when the dialog is filled,
  // provided the image type has a row in the table.
  Featintr_keyfcurformat_lbl = label(col, "IntrKeyfRecCurFormat", "Current Format: Silicon Graphics RGB");
  r = row(col, "IntrKeyfRecFileRow");
  Featintr_keyfrecfile_lbl = label(r, "IntrKeyfRecFileLabel", "File Prefix");
  Featintr_keyfrecfile_text = text(r, "IntrKeyfRecFile", 24, intrkeyf_recfile_chngCB, 0);
  // Leaves one byte for the terminating null. This limits what is typed, but expanding '~' can
  // lengthen the name, so keyf_attrrecfile_updt checks the length again.
  XtVaSetValues(Featintr_keyfrecfile_text, XmNmaxLength, KEYF_PREFIX_BYTES - 1, nullptr);
  r = row(col, "IntrKeyfRecHoldRow");
  Hold_widgets[0] = arrow(r, "IntrKeyfRecHoldUp", XmARROW_UP, intrkeyf_holdarrow_chngCB, 0);
  Hold_widgets[1] = arrow(r, "IntrKeyfRecHoldDown", XmARROW_DOWN, intrkeyf_holdarrow_chngCB, 1);
  Hold_widgets[2] = label(r, "IntrKeyfRecHoldKeyLabel", "For Keyframe");
  Featintr_keyfholdkey_text = text(r, "IntrKeyfRecHoldKey", 5, intrkeyf_holdeditkey_chngCB, 0);
  Hold_widgets[3] = label(r, "IntrKeyfRecHoldLabel", "Hold");
  Featintr_keyfhold_text = text(r, "IntrKeyfRecHold", 5, intrkeyf_holdvalue_chngCB, 0);
  // The key field is listed here so that it is greyed with the arrows and labels. The hold field
  // is not in the array, and keyf_rectype_sens sets it separately.
  Hold_widgets[4] = Featintr_keyfholdkey_text;
  Featintr_keyfrenderto_tggl = toggle(col, "IntrKeyfRecRenderTo", "Render To Offscreen Buffer",
                                      intrkeyf_renderto_chngCB, 0);
  close_help_row(col, "IntrKeyfRec", intrkeyf_rec_closeCB);
}

void gen_viewwinsect() {
  Widget d = Featintr_keyfvwin_dialog =
      dialog("IntrKeyfVwinDialog", "Keyframe Viewing Window", intrkeyf_vwin_closeCB);
  Widget col = dialog_column(d, "IntrKeyfVwinColumn");
  Featintr_keyfvwintype_optmen =
      option_menu(col, "IntrKeyfVwinType", "Type", Featintr_keyfvwintype_menu, 5);
  // With horizontal orientation and XmPACK_COLUMN, XmNnumColumns counts rows. The nine children
  // therefore fill three rows of three in the order they are created: heads, minimum, maximum.
  // Adding or reordering a child shifts the cells after it.
  Featintr_keyfvwin_grid = XtVaCreateManagedWidget(
      "IntrKeyfVwinGrid", xmRowColumnWidgetClass, col, XmNorientation, XmHORIZONTAL, XmNpacking,
      XmPACK_COLUMN, XmNnumColumns, 3, nullptr);
  label(Featintr_keyfvwin_grid, "IntrKeyfVwinCorner", "");
  label(Featintr_keyfvwin_grid, "IntrKeyfVwinX", "   X");
  label(Featintr_keyfvwin_grid, "IntrKeyfVwinY", "   Y");
  label(Featintr_keyfvwin_grid, "IntrKeyfVwinMin", "Min");
  // The fields are indexed as min x, min y, max x, max y, following the grid. The region handed to
  // keyf_attrvwin_updt has a different order, so intrkeyf_textvwin_chngCB must reorder them.
  Featintr_keyfvwin_text[0] = text(Featintr_keyfvwin_grid, "IntrKeyfVwinMinX", 6, intrkeyf_textvwin_chngCB, 0);
  Featintr_keyfvwin_text[1] = text(Featintr_keyfvwin_grid, "IntrKeyfVwinMinY", 6, intrkeyf_textvwin_chngCB, 0);
  label(Featintr_keyfvwin_grid, "IntrKeyfVwinMax", "Max");
  Featintr_keyfvwin_text[2] = text(Featintr_keyfvwin_grid, "IntrKeyfVwinMaxX", 6, intrkeyf_textvwin_chngCB, 0);
  Featintr_keyfvwin_text[3] = text(Featintr_keyfvwin_grid, "IntrKeyfVwinMaxY", 6, intrkeyf_textvwin_chngCB, 0);
  close_help_row(col, "IntrKeyfVwin", intrkeyf_vwin_closeCB);
}

void gen_transdatasect() {
  Widget d = Featintr_keyftrans_dialog = dialog(
      "IntrKeyfTransDialog", "Keyframe Transient Data Synchronization", intrkeyf_trans_closeCB);
  Widget col = dialog_column(d, "IntrKeyfTransColumn");
  Featintr_keyfusetrans_tggl = toggle(col, "IntrKeyfTransUse", "Use Transient Data",
                                      intrkeyf_tggl_chngCB, ANIM_USE_TRANSIENT_DATA);
  button(col, "IntrKeyfTransAdjust", "Adjust Beg/End Time...", intrkeyf_adjust_timeCB, 0);
  Widget r = row(col, "IntrKeyfTransIncrRow");
  Featintr_keyfspecinc_tggl = toggle(r, "IntrKeyfTransSpecInc", "Specify Time Increment",
                                     intrkeyf_tggl_chngCB, ANIM_SPECIFY_STEP_BY);
  // One field serves two settings. It always sends ANIM_STEP_BY, and keyf_attr_updt switches to
  // ANIM_STEP_SIMTIME when Soltime_showtype is nonzero.
  Featintr_keyfincr_text = text(r, "IntrKeyfTransIncr", 11, intrkeyf_text_chngCB, ANIM_STEP_BY);
  Featintr_keyfcycle_tggl = toggle(col, "IntrKeyfTransCycle", "Cycle", intrkeyf_tggl_chngCB, ANIM_CYCLE);
  close_help_row(col, "IntrKeyfTrans", intrkeyf_trans_closeCB);
}

// The keyword of a global slot and how its line is written.
struct Global_row {
  int slot;
  const char *keyword;
  char kind;  // 'o' ON/OFF, 'd' integer, 'f' float
};
// A slot needs a row here to be recorded; record_global writes nothing for a slot it does not
// find. No widget sends ANIM_STEP_SIMTIME directly, but keyf_attr_updt can turn a step-by change
// into it.
const Global_row Global_rows[] = {
    {ANIM_KEYFRAMING, "keyframing", 'o'},        {ANIM_RUN_FROM, "run_from", 'd'},
    {ANIM_RUN_TO, "run_to", 'd'},                {ANIM_USE_TRANSIENT_DATA, "use_transient_data", 'o'},
    {ANIM_SPECIFY_STEP_BY, "specify_step_by", 'o'}, {ANIM_STEP_BY, "step_by", 'f'},
    {ANIM_CYCLE, "cycle", 'o'},                  {ANIM_STEP_SIMTIME, "step_simtime", 'f'}};

// Settings are kept as floats, so the row's kind decides the written form. Run from with 3.0 gives
// "anim_keyframe: run_from 3", and cycle with 1.0 gives "anim_keyframe: cycle ON". For an ON/OFF
// row, any value other than exactly 1.0 is written as OFF.
void record_global(int slot, float value) {
  for (const Global_row &g : Global_rows) {
    if (g.slot != slot) continue;
    char line[200];
    if (g.kind == 'o')
      snprintf(line, sizeof line, "%s %s %s", Keyf_cat, g.keyword, value == 1.0f ? "ON" : "OFF");
    else if (g.kind == 'd')
      snprintf(line, sizeof line, "%s %s %d", Keyf_cat, g.keyword, (int)value);
    else
      snprintf(line, sizeof line, "%s %s %s", Keyf_cat, g.keyword, real_text(value, "%.4e").c);
    record(line);
  }
}

// Reads the name from the file selector's field at the moment it is called. An empty name leaves
// everything as it is.
void save_selected() {
  const std::string name = text_of(Fileselect_file_text);
  if (!name.empty()) keyf_saverestore(1, name.c_str(), 0);
}
void restore_selected() {
  const std::string name = text_of(Fileselect_file_text);
  if (!name.empty()) keyf_saverestore(0, name.c_str(), 0);
}
void intrkeyf_saverestoreCB(Widget, XtPointer client, XtPointer) {
  // The selector calls back a function without arguments, so the save or restore choice is made
  // here by picking one of two functions.
  fsel_select(9, nullptr, nullptr, nullptr, 0, client ? save_selected : restore_selected, nullptr);
}

// A dialog opened: built at first, managed, refreshed.
void open_dialog(Widget *d, void (*build)(), void (*refresh)()) {
  // The pointer to the widget variable is passed because build assigns it. Managing must come
  // before the refresh, since the refreshers return early for a closed dialog. A refresh may also
  // close the dialog again, as keyf_initspdact_sect does with fewer than two keyframes.
  if (!*d) build();
  XtManageChild(*d);
  refresh();
}

}  // namespace

// Builds the section at the first call with a parent and only refreshes it afterwards. A null
// parent is accepted once the form exists; before that the result is 0 and nothing is built.
int intrkeyf_geninit_sect(Widget parent, int, int *, int *) {
  if (!parent && !Form) return 0;
  if (!Form) intrkeyf_gen_sect(parent);
  keyf_init_sect();
  return 1;
}

// ---- refreshers ------------------------------------------------------------------------

void keyf_init_sect() {
  // Operations may run before the panel has been built, and then there are no widgets to fill.
  if (!Form) return;
  float g[ANIM_GLOBAL_WORDS];
  get_global_animation_attributes(g);
  set_toggle(Featintr_keyfon_tggl, g[ANIM_KEYFRAMING] == 1.0f);
  char b[24];
  snprintf(b, sizeof b, "%d", (int)g[ANIM_RUN_FROM]);
  set_text(Featintr_keyfrunfrom_text, b);
  snprintf(b, sizeof b, "%d", (int)g[ANIM_RUN_TO]);
  set_text(Featintr_keyfrunto_text, b);
  // Speed and actions are set for a keyframe that has a following one, so at least two must exist.
  sensitive(Featintr_keyfspdact_but, keyframe_count() >= 2);
  int interact = 0;
  // With a second argument of 0 the state is fetched into the variable; keyf_toggle_interactparts
  // passes 1 to store it.
  toggle_keyframe_interactive_surface(&interact, 0);
  set_toggle(Featintr_keyfinteract_tggl, interact == 1);
  sensitive(Featintr_keyftrans_but, Time_tot_steps >= 2);
}

// Shows the pair that starts at keyframe k. The last keyframe starts no pair, so k runs from 1 to
// n - 1: with five keyframes 4 is valid, while 5 or an empty field falls back to 1. The stored
// commands replace whatever stands in the command field, including text typed there but not yet
// updated.
void keyf_initspdact_sect() {
  if (!shown(Featintr_keyfspdact_dialog)) return;
  const int n = keyframe_count();
  // Keyframes can be deleted while the dialog is open, so the count is tested at each refresh and
  // the dialog closes itself when no pair is left.
  if (n < 2) {
    disperr("Please create 2 keyframes before trying to set speed/actions.");
    XtUnmanageChild(Featintr_keyfspdact_dialog);
    return;
  }
  int k = int_of(Featintr_keyfspdactkey_text, 1);
  if (k < 1 || k > n - 1) k = 1;
  int between = 0;
  get_between_frames_single(&between, k);
  set_text(Featintr_keyfspdactkey_text, fmt4d(k));
  set_text(Featintr_keyfspdactfrom_text, fmt4d(k));
  set_text(Featintr_keyfspdactto_text, fmt4d(k + 1));
  set_text(Featintr_keyfspdactbetw_text, fmt4d(between));
  char cmds[KEYF_COMMANDS][KEYF_COMMAND_BYTES] = {};
  get_keyframe_commands(cmds, k);
  std::string all;
  // A newline goes between commands but not after the last, and empty commands keep their line.
  // Line i + 1 of the field is therefore command i + 1, which is how keyf_spdactcmd_chng splits it
  // again.
  for (int i = 0; i < KEYF_COMMANDS; i++) {
    all += cmds[i];
    if (i < KEYF_COMMANDS - 1) all += "\n";
  }
  XmTextSetString(Featintr_keyfspdactcmd_text, const_cast<char *>(all.c_str()));
  XmTextSetInsertionPosition(Featintr_keyfspdactcmd_text, (XmTextPosition)all.size());
}

// Type 1 records to image files, and 8, 9 and 10 take a single file name. For type 9 the label
// reads "File Name", the name field is active, the format button is greyed and the hold controls
// are active. For other types the name label keeps its last text but is greyed. Holds apply to
// every type except 0 and 1.
void keyf_rectype_sens(int type) {
  const bool file = type == 1, movie = type == 8 || type == 9 || type == 10;
  if (file) set_label(Featintr_keyfrecfile_lbl, "File Prefix");
  if (movie) set_label(Featintr_keyfrecfile_lbl, "File Name");
  sensitive(Featintr_keyfrecfile_lbl, file || movie);
  sensitive(Featintr_keyfrecfile_text, file || movie);
  sensitive(Featintr_keyfrecformat_but, file);
  const bool hold = type != 0 && type != 1;
  for (Widget w : Hold_widgets) sensitive(w, hold);
  sensitive(Featintr_keyfhold_text, hold);
}

void keyf_initrec_sect() {
  if (!shown(Featintr_keyfrec_dialog)) return;
  float rec[KEYF_RECORDER_WORDS];
  char prefix[KEYF_PREFIX_BYTES] = "";
  get_recorder_attributes(rec, prefix);
  const int type = (int)rec[KEYF_RECORD];
  // The toggle stands for type 1 alone, so it shows off for the movie types even though the name
  // field stays active for them.
  set_toggle(Featintr_keyfrectype_tggl, type == 1);
  keyf_rectype_sens(type);
  set_text(Featintr_keyfrecfile_text, prefix);
  int off = 0;
  anim_render_offscreen(&off, 0);
  set_toggle(Featintr_keyfrenderto_tggl, off == 1);
  keyf_refresh_curformatlbl();
  keyf_inithold_sect();
}

void keyf_refresh_curformatlbl() {
  // Tests only that the label exists, not that the dialog is open, so a format change also reaches
  // the label of a closed dialog.
  if (!Featintr_keyfcurformat_lbl) return;
  const int row = index_of_setimagetype();
  // An image type without a table row gives a negative index, which must not be used on
  // Bkupimg_tbl; the label then keeps its text.
  if (row < 0) return;
  set_label(Featintr_keyfcurformat_lbl, std::string("Current Format: ") + Bkupimg_tbl[row].name);
}

// A hold belongs to a single keyframe, so k may be any of 1 to n, one more than in the speed
// section. With no keyframes both fields are blanked and the dialog stays open.
void keyf_inithold_sect() {
  if (!shown(Featintr_keyfrec_dialog)) return;
  const int n = keyframe_count();
  if (n < 1) {
    set_text(Featintr_keyfholdkey_text, "");
    set_text(Featintr_keyfhold_text, "");
    return;
  }
  int k = int_of(Featintr_keyfholdkey_text, 1);
  if (k < 1 || k > n) k = 1;
  int hold = 0;
  get_hold_single(&hold, k);
  set_text(Featintr_keyfholdkey_text, fmt4d(k));
  set_text(Featintr_keyfhold_text, fmt4d(hold));
}

void keyf_initvwin_sect() {
  if (!shown(Featintr_keyfvwin_dialog)) return;
  float s[KEYF_SCREEN_WORDS];
  get_screen_attributes(s);
  XtarvOptionMenuSetByValue(Featintr_keyfvwintype_optmen, Featintr_keyfvwintype_menu,
                            (XtPointer)(long)(int)s[KEYF_SCREEN_TYPE], 0);
  // The limits can be edited only for type 4, User Defined.
  sensitive(Featintr_keyfvwin_grid, (int)s[KEYF_SCREEN_TYPE] == 4);
  // Maps each grid field to its word in the screen settings, since the fields go min x, min y, max
  // x, max y.
  const int order[4] = {KEYF_SCREEN_XMIN, KEYF_SCREEN_YMIN, KEYF_SCREEN_XMAX, KEYF_SCREEN_YMAX};
  char b[24];
  for (int i = 0; i < 4; i++) {
    snprintf(b, sizeof b, "%5d", (int)s[order[i]]);
    set_text(Featintr_keyfvwin_text[i], b);
  }
}

void keyf_inittrans_sect() {
  if (!shown(Featintr_keyftrans_dialog)) return;
  float g[ANIM_GLOBAL_WORDS];
  get_global_animation_attributes(g);
  set_toggle(Featintr_keyfusetrans_tggl, g[ANIM_USE_TRANSIENT_DATA] == 1.0f);
  set_toggle(Featintr_keyfspecinc_tggl, g[ANIM_SPECIFY_STEP_BY] == 1.0f);
  // The size just fits the longest finite float in %f form: a sign, 39 digits, the point, 6
  // decimals and the null make 48 bytes.
  char b[48];
  // Shows the same one of the two increments that keyf_attr_updt would store.
  snprintf(b, sizeof b, "%f", Soltime_showtype ? g[ANIM_STEP_SIMTIME] : g[ANIM_STEP_BY]);
  set_text(Featintr_keyfincr_text, b);
  set_toggle(Featintr_keyfcycle_tggl, g[ANIM_CYCLE] == 1.0f);
}

// ---- operations ------------------------------------------------------------------------

void keyf_attr_updt(int slot, float value) {
  // The settings are read and written as a whole array, so the current values must be fetched
  // first or the other slots would be lost.
  float g[ANIM_GLOBAL_WORDS];
  get_global_animation_attributes(g);
  // The switch comes before the value is stored and recorded, so both the array and the written
  // keyword, step_simtime, follow the slot really used.
  if (slot == ANIM_STEP_BY && Soltime_showtype) slot = ANIM_STEP_SIMTIME;
  const int n = keyframe_count();
  bool ok = true;
  // Both ends are inclusive. With Run To at 5, a Run From of 1 to 5 is accepted, and Run To may
  // equal Run From or the number of keyframes. To move the range upwards past the old end, Run To
  // has to be raised first.
  if (slot == ANIM_RUN_FROM && (value < 1 || value > g[ANIM_RUN_TO])) {
    disperr("Run From must be < total number of keyframes and < Run To.");
    ok = false;
  } else if (slot == ANIM_RUN_TO && (value < g[ANIM_RUN_FROM] || value > n)) {
    disperr("Run To must be < total number of keyframes and > Run From.");
    ok = false;
  }
  if (ok) {
    g[slot] = value;
    record_global(slot, value);
  }
  // After a refusal the array goes back unchanged, and the refreshers below put the stored number
  // back in the field.
  set_global_animation_attributes(g);
  keyf_init_sect();
  keyf_inittrans_sect();
}

// Creating a keyframe also turns keyframing on when it is off. That change is recorded first, so
// the command lines stand in the order of the actions. If set_keyframe then fails, keyframing
// remains on and no create line is written.
void keyf_create() {
  float on = 0;
  get_single_global_animation_attribute(&on, ANIM_KEYFRAMING);
  if (on == 0.0f) {
    set_single_global_animation_attribute(1.0f, ANIM_KEYFRAMING);
    record("anim_keyframe: keyframing ON");
    caddtxt("Keyframe animation turned ON.");
  }
  const int k = set_keyframe();
  if (k == -1) {
    disperr("Could not create new keyframe.");
  } else {
    char m[80];
    snprintf(m, sizeof m, "Animation keyframe %d created.", k);
    caddtxt(m);
    record("anim_keyframe: create_keyframe");
  }
  // The new count may reach two, which is what makes the speed button active.
  keyf_init_sect();
}

void keyf_delete() {
  char answer[12] = "";
  one_line_prompt_dialog(Form, "Delete Back To (Not Including) Keyframe:", "Delete Keyframes",
                         answer, sizeof answer, 0, 0, 0);
  // An empty answer ends the operation with nothing deleted.
  if (!answer[0]) return;
  double typed = 0.0;
  if (!read_number_answer("Delete Back To", answer, whole_range(), &typed)) return;
  const int k = (int)typed;
  const int n = keyframe_count();
  // The number given is the last keyframe kept. With six keyframes, 4 removes 5 and 6, and 0
  // removes them all; 6 is refused because nothing would follow it.
  if (k < 0 || k >= n) {
    char m[160];
    snprintf(m, sizeof m,
             "The Delete Back To value must be >= 0 and < the # of Anim Keyframes(%d).", n);
    disperr(m);
    return;
  }
  char line[80];
  snprintf(line, sizeof line, "anim_keyframe: delete_back_to %d", k);
  record(line);
  clear_back_to_keyframe(k);
  // The run range and the speed dialog depend on the count, so all main sections are refreshed,
  // and the speed dialog closes if fewer than two keyframes remain.
  refresh_main_sections();
}

// The state is passed by address, and the line is recorded afterwards from the variable as the
// call left it.
void keyf_toggle_interactparts(int state) {
  toggle_keyframe_interactive_surface(&state, 1);
  record(state ? "anim_keyframe: use_interactive_parts ON"
               : "anim_keyframe: use_interactive_parts OFF");
}

// Steps within 1 to n - 1 and stops at the ends. An empty or out-of-range field does not step but
// goes to 1. With five keyframes, up from 3 gives 4, and up from 4 stays at 4.
void keyf_spdactarrow_chng(int down) {
  const int n = keyframe_count();
  int k = int_of(Featintr_keyfspdactkey_text, 0);
  if (k < 1 || k > n - 1) k = 1;
  else if (!down && k < n - 1) k++;
  else if (down && k > 1) k--;
  set_text(Featintr_keyfspdactkey_text, fmt4d(k));
  keyf_initspdact_sect();
}

// Stores the sub-frames between keyframes k and k + 1; zero is accepted. A nonzero from_command
// stores the value without recording a line. For k = 3 and s = 10 the panel records
// "anim_keyframe: sub_frames 3 4 10".
void keyf_spdactbetw_chng(int s, int k, int from_command) {
  if (k < 1 || k >= keyframe_count()) return disperr("Incorrect Keyframe.");
  if (s < 0) return disperr("Sub-frames must be > 0.");
  set_between_frames_single(s, k);
  if (!from_command) {
    char line[120];
    snprintf(line, sizeof line, "anim_keyframe: sub_frames %d %d %d", k, k + 1, s);
    record(line);
  }
  // Only this field is rewritten. A full keyf_initspdact_sect would also reload the command field
  // and lose commands typed there but not yet stored, which matters when intrkeyf_spdactcmd_chngCB
  // enters the sub-frames first.
  set_text(Featintr_keyfspdactbetw_text, fmt4d(s));
}

void keyf_spdactcmd_chng(const char *text, int k) {
  if (k < 1 || k >= keyframe_count()) return disperr("Incorrect Keyframe.");
  char cmds[KEYF_COMMANDS][KEYF_COMMAND_BYTES] = {};
  // The stored commands are fetched so that the new lines can be compared with them and only the
  // differing ones recorded.
  get_keyframe_commands(cmds, k);
  // Every line is taken and checked before anything is stored or recorded,
  // so that a line too long leaves neither the keyframe nor the record
  // half-changed.
  std::string lines[KEYF_COMMANDS];
  // Takes one line per command. Once the text runs out, p stays on the terminating null and the
  // remaining lines come out empty, so commands missing from the text are cleared. After the loop
  // p points at whatever follows the last line taken.
  const char *p = text;
  for (int i = 0; i < KEYF_COMMANDS; i++) {
    const char *end = strchr(p, '\n');
    const size_t len = end ? (size_t)(end - p) : strlen(p);
    // A command may use all but one byte of its slot, the last being for the null.
    if (len > KEYF_COMMAND_BYTES - 1) {
      char m[48];
      snprintf(m, sizeof m, "Command %d too long.", i + 1);
      return disperr(m);
    }
    lines[i].assign(p, len);
    p += len;
    if (*p == '\n') p++;
  }
  bool changed = false;
  for (int i = 0; i < KEYF_COMMANDS; i++) {
    // An unchanged command gets no line. A cleared one does differ, and is recorded with nothing
    // after its number.
    if (lines[i] == cmds[i]) continue;
    snprintf(cmds[i], KEYF_COMMAND_BYTES, "%s", lines[i].c_str());
    changed = true;
    if (Recrdr == 1) {
      std::string line = "anim_keyframe: command " + std::to_string(k) + " " +
                         std::to_string(i + 1) + " " + lines[i];
      cmdrec(line.c_str());
    }
  }
  if (changed) set_keyframe_commands(cmds, k);
  // Trailing newlines are skipped, so blank lines at the end cause no message. Any other text left
  // over does, but by then the commands before it have been stored.
  if (p[strspn(p, "\n")])
    disperr("The maximum number of commands is currently 5.  Any commands\nafter this have been "
            "ignored.");
}

// The recorder settings and the prefix are stored by one call, so both are fetched and the prefix
// is passed back unchanged. Only a change of the KEYF_RECORD slot writes a line.
void keyf_attrrec_updt(int slot, float value) {
  float rec[KEYF_RECORDER_WORDS];
  char prefix[KEYF_PREFIX_BYTES] = "";
  get_recorder_attributes(rec, prefix);
  rec[slot] = value;
  if (slot == KEYF_RECORD) record(value == 1.0f ? "anim_recorders: record ON" : "anim_recorders: record OFF");
  set_recorder_attributes(rec, prefix);
  keyf_initrec_sect();
}

void keyf_attrrecfile_updt(const char *text) {
  float rec[KEYF_RECORDER_WORDS];
  char prefix[KEYF_PREFIX_BYTES] = "";
  get_recorder_attributes(rec, prefix);
  char expanded[KEYF_PREFIX_BYTES + 1] = "";
  // Both lengths are passed by address, so they need variables of their own.
  int nchars = (int)strlen(text), capacity = KEYF_PREFIX_BYTES - 1;
  const int len = expfnam(text, &nchars, expanded, &capacity);
  if (len == -1) return disperr("Could not expand '~', try full name.");
  // The longest expanded prefix accepted is KEYF_PREFIX_BYTES - 2 characters. Each refusal returns
  // before anything is recorded or stored.
  if (len < 0 || len >= KEYF_PREFIX_BYTES - 1)
    return disperr("File prefix too long in conversion of '~'.");
  int mode = 1, report = 0;
  if (!chkfil(expanded, &mode, &report))
    return disperr("Prefix can not be used.  Please check it for an incorrect path\n"
                   "specification, unwritable location, or missing file name prefix.");
  // The expanded name is what gets recorded and stored, not the text as typed.
  std::string line = std::string("anim_recorders: file_prefix ") + expanded;
  record(line.c_str());
  set_recorder_attributes(rec, expanded);
  keyf_initrec_sect();
}

// Like the speed arrows, but the last keyframe is included, so k goes up to n. With no keyframes
// it writes 1, and the refresher then blanks the field if the dialog is open.
void keyf_holdarrow_chng(int down) {
  const int n = keyframe_count();
  int k = int_of(Featintr_keyfholdkey_text, 0);
  if (k < 1 || k > n) k = 1;
  else if (!down && k < n) k++;
  else if (down && k > 1) k--;
  set_text(Featintr_keyfholdkey_text, fmt4d(k));
  keyf_inithold_sect();
}

// With what equal to 0 only values[0], the type, is read. Otherwise values must hold four numbers
// in the order x min, x max, y min, y max.
void keyf_attrvwin_updt(int what, const float *values) {
  float s[KEYF_SCREEN_WORDS];
  get_screen_attributes(s);
  if (what == 0) {
    s[KEYF_SCREEN_TYPE] = values[0];
    // The table ends at a row with an empty keyword. A type that has no row is still stored below
    // but gets no command line.
    for (int i = 0; sctyp_params[i].keyword[0]; i++)
      if (sctyp_params[i].value == (int)values[0]) {
        std::string line = std::string("anim_screens: type ") + sctyp_params[i].keyword;
        record(line.c_str());
        break;
      }
  } else {
    int w = 0, h = 0;
    displaysize(&w, &h);
    const float x0 = values[0], x1 = values[1], y0 = values[2], y1 = values[3];
    // Limits are inclusive pixel positions, so a difference of 9 means ten pixels: 0 to 9 is the
    // narrowest region accepted. On a display 1280 wide x may be 0 to 1279. The whole region is
    // checked before the first value is recorded, so a refusal leaves no partial change.
    if (x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0 || x0 > w - 1 || x1 > w - 1 || y0 > h - 1 ||
        y1 > h - 1 || x1 - x0 < 9 || y1 - y0 < 9) {
      char m[240];
      snprintf(m, sizeof m,
               "User defined region must have a location that fits on the\nscreen and is at "
               "least 10 pixels in width and height.\n0 <= X <= %d and 0 <= Y <= %d",
               w - 1, h - 1);
      return disperr(m);
    }
    const char *names[4] = {"x_min", "x_max", "y_min", "y_max"};
    for (int i = 0; i < 4; i++) {
      // Relies on the four limit words lying one after another from KEYF_SCREEN_XMIN in the same
      // order as names and values.
      s[KEYF_SCREEN_XMIN + i] = values[i];
      char line[80];
      snprintf(line, sizeof line, "anim_screens: %s %d", names[i], (int)values[i]);
      record(line);
    }
  }
  set_screen_attributes(s);
  keyf_initvwin_sect();
}

// ---- callbacks -------------------------------------------------------------------------

void intrkeyf_spdact_manageinitCB(Widget, XtPointer, XtPointer) {
  open_dialog(&Featintr_keyfspdact_dialog, gen_speedactsect, keyf_initspdact_sect);
}
void intrkeyf_vwin_manageinitCB(Widget, XtPointer, XtPointer) {
  open_dialog(&Featintr_keyfvwin_dialog, gen_viewwinsect, keyf_initvwin_sect);
}
void intrkeyf_rec_manageinitCB(Widget, XtPointer, XtPointer) {
  open_dialog(&Featintr_keyfrec_dialog, gen_recordersect, keyf_initrec_sect);
}
void intrkeyf_trans_manageinitCB(Widget, XtPointer, XtPointer) {
  open_dialog(&Featintr_keyftrans_dialog, gen_transdatasect, keyf_inittrans_sect);
}
void intrkeyf_runCB(Widget, XtPointer, XtPointer) {
  // A run takes the range typed without Enter.
  if (number_fields_enter_edited({Featintr_keyfrunfrom_text, Featintr_keyfrunto_text})) keyf_run(0);
}
void intrkeyf_createCB(Widget, XtPointer, XtPointer) { keyf_create(); }
void intrkeyf_deleteCB(Widget, XtPointer, XtPointer) { keyf_delete(); }
// The toggle is stored as exactly 1.0 or 0.0, which the refreshers and record_global compare with
// 1.0.
void intrkeyf_tggl_chngCB(Widget w, XtPointer client, XtPointer) {
  keyf_attr_updt((int)(long)client, toggle_on(w) ? 1.0f : 0.0f);
}
void intrkeyf_text_chngCB(Widget w, XtPointer client, XtPointer) {
  const int slot = (int)(long)client;
  // The run range counts keyframes; the increment is a time.
  const bool whole = slot == ANIM_RUN_FROM || slot == ANIM_RUN_TO;
  // Only a result of 1 leads to a change; for an empty or refused field the setting is left alone.
  double v = 0.0;
  // (the increment stands after its toggle, with no label of its own)
  if (number_field_read(w, slot == ANIM_STEP_BY ? "Specify Time Increment" : nullptr,
                        whole ? whole_range() : float_range(), &v) == 1)
    keyf_attr_updt(slot, (float)v);
}
// Both numbers are read before anything is stored, because the sub-frames mean nothing without the
// keyframe that starts the pair.
void intrkeyf_spdactbetw_chngCB(Widget, XtPointer, XtPointer) {
  int between = 0, k = 0;
  if (!number_field_int(Featintr_keyfspdactbetw_text, nullptr, &between, whole_range()) ||
      !number_field_int(Featintr_keyfspdactkey_text, nullptr, &k, whole_range()))
    return;
  keyf_spdactbetw_chng(between, k, 0);
}
void intrkeyf_spdactcmd_chngCB(Widget, XtPointer, XtPointer) {
  // The update takes the sub-frames typed without Enter.
  if (!number_fields_enter_edited({Featintr_keyfspdactbetw_text})) return;
  int k = 0;
  if (!number_field_int(Featintr_keyfspdactkey_text, nullptr, &k, whole_range())) return;
  // XmTextGetString returns an allocated copy that the caller must release with XtFree, which
  // accepts a null pointer. The copy is freed only after keyf_spdactcmd_chng has finished reading
  // it.
  char *t = XmTextGetString(Featintr_keyfspdactcmd_text);
  keyf_spdactcmd_chng(t ? t : "", k);
  XtFree(t);
}
void intrkeyf_rectype_chngCB(Widget w, XtPointer, XtPointer) {
  keyf_attrrec_updt(KEYF_RECORD, toggle_on(w) ? 1.0f : 0.0f);
}
void intrkeyf_recfile_chngCB(Widget w, XtPointer, XtPointer) {
  keyf_attrrecfile_updt(text_of(w).c_str());
}
// Enter in any of the four fields sends the whole region, since the limits can only be checked
// together. Fields holding 0, 10, 639 and 489 are passed on as 0, 639, 10, 489. One unreadable
// field stops the update before anything is stored.
void intrkeyf_textvwin_chngCB(Widget, XtPointer, XtPointer) {
  // fields: min x, min y, max x, max y; the region: x min, x max, y min, y max
  const int order[4] = {0, 2, 1, 3};
  // (a grid under column heads: the fields have no label of their own)
  static const char *const Names[4] = {"Min X", "Min Y", "Max X", "Max Y"};
  float v[4];
  for (int i = 0; i < 4; i++) {
    double d = 0.0;
    if (number_field_read(Featintr_keyfvwin_text[order[i]], Names[order[i]], whole_range(), &d) != 1)
      return;
    v[i] = (float)d;
  }
  keyf_attrvwin_updt(1, v);
}
