// The "Save Scenario" dialog (see scenario_dialog.h).  Owns the dialog and
// its fields; it is built once and keeps its contents between uses.
#include "state/ui/scenario_dialog.h"

#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/SeparatoG.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <string>

#include "state/scenario.h"
#include "state/ui/file_menu.h"
#include "ui/dialog_frame.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/widget_helpers.h"

// Builds the Save Scenario dialog and turns its buttons into calls on the scenario operations.
// Opening goes through file_gensavescenario_dialogCB, which builds the widgets if needed, manages
// the dialog and then matches the animation toggles to the animations that exist. Building also
// installs read_dialog as Scenario_dialog_read, the hook that hands over directory, description
// and toggles; the view and note buttons read their own fields and pass them as arguments. Closing
// merely unmanages the dialog, so the holders below stay valid afterwards.
Widget File_savescenario_dialog = nullptr;
Widget File_savescenariodir_text = nullptr;
Widget File_savescenariodesc_text = nullptr;
Widget File_savescenarionotesubj_text = nullptr;
Widget File_savescenarionote_text = nullptr;
// The three animation toggles: keyframe, flipbook, particle trace.
static Widget Feature_toggles[3] = {nullptr, nullptr, nullptr};
static Widget Feature_column = nullptr;  // their column, shown while one of them is

#define FSEL_LOCAL 9           // File Selection purpose: a local file
#define SCENARIO_DIR_FIELD 235 // characters of the directory field

// Serves both kinds of text widget used here. Motif returns an allocated copy, which is freed once
// the string has taken its contents. A null widget or a null value gives an empty string, so a
// caller may ask before the dialog is built.
static std::string text_of(Widget w) {
  if (!w) return "";
  char *v = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  std::string s = v ? v : "";
  XtFree(v);
  return s;
}

// Returns 0 and leaves *in untouched until the dialog exists. The flags follow the order of
// Feature_toggles: keyframe, flipbook, particle trace. A toggle that file_scenariosave_init has
// hidden still reports its state, so a 1 means ticked and not that the animation exists.
static int read_dialog(Scenario_inputs *in) {
  if (!File_savescenario_dialog) return 0;
  in->dir = text_of(File_savescenariodir_text);
  in->desc = text_of(File_savescenariodesc_text);
  for (int k = 0; k < 3; k++)
    in->flags[k] = XmToggleButtonGadgetGetState(Feature_toggles[k]) ? 1 : 0;
  return 1;
}

void file_scenario_closeCB(Widget, XtPointer, XtPointer) {
  // Unmanaging destroys nothing, so the texts and toggles are as they were at the next opening.
  if (File_savescenario_dialog && XtIsManaged(File_savescenario_dialog))
    XtUnmanageChild(File_savescenario_dialog);
}

void file_scenariodir_selectCB(Widget, XtPointer, XtPointer) {
  fsel_select(FSEL_LOCAL, &File_savescenariodir_text, nullptr, nullptr, 0, nullptr, nullptr);
}

void file_scenario_saveCB(Widget, XtPointer, XtPointer) { file_scenario_save(0); }

int file_scenario_saveview(int) {
  // The temporary string lives until the call returns, so the pointer passed stays valid for that
  // long and no longer.
  return scenario_save_view(text_of(File_savescenariodir_text).c_str());
}

int file_scenario_savenote(int) {
  return scenario_save_note(text_of(File_savescenariodir_text).c_str(),
                            text_of(File_savescenarionotesubj_text).c_str(),
                            text_of(File_savescenarionote_text).c_str());
}

void file_scenario_saveviewCB(Widget, XtPointer, XtPointer) { file_scenario_saveview(0); }
void file_scenario_savenoteCB(Widget, XtPointer, XtPointer) { file_scenario_savenote(0); }

void file_scenario_clearnoteCB(Widget, XtPointer, XtPointer) {
  // The subject is a TextField and the note a Text widget, hence the two setters. Directory and
  // description are left alone, since they belong to the scenario and not to one note.
  XmTextFieldSetString(File_savescenarionotesubj_text, const_cast<char *>(""));
  XmTextSetString(File_savescenarionote_text, const_cast<char *>(""));
}

// A push button named name showing label (a name is its label unless a
// dot in it would stop resource files and XtNameToWidget from reaching it).
static Widget button(Widget parent, const char *name, XtCallbackProc cb, XtPointer data,
                     const char *label = nullptr) {
  Widget_args a;
  // Without a label Motif shows the widget's name, which is why names such as " Save Note " carry
  // their padding.
  XmString s = label ? qvn_xmstring(label) : nullptr;
  if (s) a.set(XmNlabelString, s);
  a.font();
  Widget b = XmCreatePushButton(parent, const_cast<char *>(name), a.list(), a.count());
  if (s) XmStringFree(s);
  XtAddCallback(b, XmNactivateCallback, cb, data);
  XtManageChild(b);
  return b;
}

static Widget separator(Widget parent, const char *name) {
  return XtCreateManagedWidget(name, xmSeparatorGadgetClass, parent, nullptr, 0);
}

static Widget text_field(Widget parent, const char *name, int columns, int max_length) {
  Widget_args a;
  // The columns set the visible width and the maximum length bounds what can be typed: the
  // directory field shows about 32 characters but takes 235. Motif does not apply the maximum to
  // text set by the program.
  a.set(XmNcolumns, columns).set(XmNmaxLength, max_length).font();
  Widget t = XmCreateTextField(parent, const_cast<char *>(name), a.list(), a.count());
  XtAddCallback(t, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(t, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  XtManageChild(t);
  return t;
}

static Widget text_area(Widget parent, const char *name, int rows) {
  Widget_args a;
  a.set(XmNeditMode, XmMULTI_LINE_EDIT).set(XmNcolumns, 40).set(XmNrows, rows);
  // Wrapping affects the display alone; no line breaks are added to the text that text_of returns.
  a.set(XmNwordWrap, True).font();
  Widget t = XmCreateText(parent, const_cast<char *>(name), a.list(), a.count());
  XtAddCallback(t, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(t, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  XtManageChild(t);
  return t;
}

// Nothing has to happen at a click, because read_dialog asks the toggles for their state when it
// is needed.
static void toggle_noopCB(Widget, XtPointer, XtPointer) {}

void file_genscenariosave_dialog() {
  if (File_savescenario_dialog) return;
  File_savescenario_dialog =
      file_form_dialog("ScenarioSaveDialog", "Save Scenario", file_scenario_closeCB);
  Widget col = dialog_column(File_savescenario_dialog, "ScenarioColumn");
  dialog_label_gadget(col, "ScenarioInstructLabel",
                      "Please specify a 'directory' to save the scenario to.\nThe directory "
                      "will be created and a set of scenario \nfiles(.gls, .jpg, .glv, etc) "
                      "will be saved to it.\n");
  Widget dir_row = dialog_row(col, "ScenarioDirectoryRow");
  button(dir_row, "ScenarioSelectButton", file_scenariodir_selectCB, nullptr, "Select...");
  File_savescenariodir_text =
      text_field(dir_row, "ScenarioDirectoryText", 32, SCENARIO_DIR_FIELD);
  dialog_label_gadget(col, "ScenarioDescriptLabel",
                      "Please enter a general description to\ndocument the contents of this "
                      "scenario.");
  File_savescenariodesc_text = text_area(col, "ScenarioDescriptText", 4);
  Widget feat = Feature_column = XtVaCreateManagedWidget("ScenarioFeatRowColumn", xmRowColumnWidgetClass, col,
                                        XmNorientation, XmVERTICAL, nullptr);
  // This order fixes the meaning of the indexes in Feature_toggles, in the flags of read_dialog
  // and in the offers of scenario_animations, so the three must stay in step.
  static const char *const names[3] = {"ScenarioFeatKeyfToggle", "ScenarioFeatFlipToggle",
                                       "ScenarioFeatPTrcToggle"};
  static const char *const labels[3] = {"Save Keyframe Animation", "Save Flipbook Animation",
                                        "Save Particle Trace Animation"};
  for (int k = 0; k < 3; k++) {
    Feature_toggles[k] = dialog_toggle(feat, names[k], labels[k], toggle_noopCB, 0);
    // Starts ticked; the final False keeps the callback from being called. As the dialog is built
    // once, later choices of the user are not reset here.
    XmToggleButtonGadgetSetState(Feature_toggles[k], True, False);
  }
  Widget save = button(col, "Save Scenario", file_scenario_saveCB, nullptr);
  separator(col, "ScenarioViewSeparator");
  dialog_label_gadget(col, "ScenarioViewInstructLabel",
                      "A starting view point was saved with the scenario file.\nYou can add "
                      "additional views with the button below.");
  button(col, "ScenarioAddViewButton", file_scenario_saveviewCB, nullptr,
         " Add Current View... ");
  separator(col, "ScenarioNotesSeparator");
  dialog_label_gadget(col, "ScenarioNotesLabel",
                      "You can save notes for the scenario by entering\nthe information below "
                      "and then selecting the \nSave Note button.");
  Widget subj_row = dialog_row(col, "ScenarioNotesSubjectRow");
  dialog_label_gadget(subj_row, "ScenarioNotesSubjectLabel", "Subject");
  File_savescenarionotesubj_text =
      text_field(subj_row, "ScenarioNoteSubjectText", 30, SCENARIO_NOTE_SUBJECT);
  File_savescenarionote_text = text_area(col, "ScenarioNoteText", 5);
  Widget note_row = dialog_row(col, "ScenarioNoteButtonRow");
  button(note_row, " Save Note ", file_scenario_savenoteCB, nullptr);
  button(note_row, " Clear ", file_scenario_clearnoteCB, nullptr);
  separator(col, "ScenarioCloseSeparator");
  Widget end_row = dialog_row(col, "ScenarioCloseRow");
  Widget close = button(end_row, " Close ", file_scenario_closeCB, nullptr);
  button(end_row, "Help", info_manCB, (XtPointer) "HT-Save-Scenario");
  dialog_keys(File_savescenario_dialog, save, close);
  keep_on_screen(File_savescenario_dialog);
  // Installed last, when the fields and toggles that read_dialog uses exist.
  Scenario_dialog_read = read_dialog;
}

void file_scenariosave_init() {
  if (!File_savescenario_dialog || !XtIsManaged(File_savescenario_dialog)) return;
  int offered[3];
  scenario_animations(offered);
  for (int k = 0; k < 3; k++) {
    // With offers 0, 1, 0 just the flipbook toggle stays and the column with it; with 0, 0, 0 the
    // column goes too, so it leaves no gap.
    if (offered[k]) XtManageChild(Feature_toggles[k]);
    else XtUnmanageChild(Feature_toggles[k]);
  }
  if (offered[0] || offered[1] || offered[2]) XtManageChild(Feature_column);
  else XtUnmanageChild(Feature_column);
}

void file_gensavescenario_dialogCB(Widget, XtPointer, XtPointer) {
  file_genscenariosave_dialog();
  XtManageChild(File_savescenario_dialog);
  // Has to follow the managing, because file_scenariosave_init returns at once for a dialog that
  // is not managed.
  file_scenariosave_init();
}
