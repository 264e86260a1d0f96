// The full backup's dialog and menu entries (see backup_dialog.h).  Owns
// Bkup_save_dialog and its fields.
#include "state/ui/backup_dialog.h"

#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <string>

#include "client/command_dlog.h"
#include "model/backup.h"
#include "state/full_backup.h"
#include "state/ui/file_menu.h"
#include "state/ui/winpos.h"
#include "ui/dialog_frame.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/widget_helpers.h"
#include "variables/var_casemap.h"
#include "variables/variables.h"

// Shows a save dialog and a restore file selection, and turns the user's choices into calls of
// bkup_saverestore_doit with an operation kind. The save dialog is built on the first request and
// afterwards only hidden and shown again, so its three text fields keep their contents between
// uses. Okay passes no names along; the fields are read through save_dialog_fields, which
// bkup_windep_install puts into Bkup_windep. A restore skips the dialog: the chosen name is copied
// into Bkup_autorestore_name before the operation starts.
Widget Bkup_save_dialog = nullptr;
Widget Bkup_saveinfofile_text = nullptr;
Widget Bkup_savefendfile_text = nullptr;
Widget Bkup_savebendfile_text = nullptr;

// One less than the buffer size leaves room for the terminating null when copy_field writes a full
// field into BKUP_INFO_NAME bytes.
#define FIELD_CHARS (BKUP_INFO_NAME - 1)
#define FSEL_LOCAL 9   // File Selection purposes: a local file,
#define FSEL_SERVER 2  // a file of the current case's server

// Also called directly by hide_save_dialog with null arguments, so it uses none of its parameters
// and accepts a dialog that was never built or is already hidden.
void bkup_cancelCB(Widget, XtPointer, XtPointer) {
  if (Bkup_save_dialog && XtIsManaged(Bkup_save_dialog)) XtUnmanageChild(Bkup_save_dialog);
}

// The kind travels as an integer inside the client data pointer; the dialog's Okay registers 0.
// The error flag is cleared first so that it starts clean for this operation.
void bkup_saverestore_doitCB(Widget, XtPointer kind, XtPointer) {
  Command_proc_err = 0;
  bkup_saverestore_doit((int)(long)kind, 0);
}

// Passes the address of the field variable, not the widget itself. An unknown number returns
// before the File Selection opens, so field is never null at the call.
void bkup_file_selectCB(Widget, XtPointer which, XtPointer) {
  Widget *field = nullptr;
  int purpose = FSEL_LOCAL;
  switch ((int)(long)which) {
    case 3: field = &Bkup_saveinfofile_text; break;
    case 0: field = &Bkup_savefendfile_text; break;
    case 1:
      field = &Bkup_savebendfile_text;
      purpose = FSEL_SERVER;
      break;
    default: return;
  }
  if (fsel_select(purpose, field, nullptr, nullptr, 0, nullptr, nullptr) < 0)
    fprintf(stderr, "Couldn't select chosen backup file.\n");
}

// A label above its field, both under above (the form's top when null).
static Widget labelled_field(Widget form, Widget above, const char *label_name, const char *label,
                             const char *field_name, const char *value, Widget *field) {
  Widget l = dialog_label_gadget(form, label_name, label);
  if (above)
    XtVaSetValues(l, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, 8,
                  XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, nullptr);
  else
    XtVaSetValues(l, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 10, XmNleftAttachment,
                  XmATTACH_FORM, XmNleftOffset, 10, nullptr);
  // Attached on both sides, the field stretches with the form; the 40 columns only ask for an
  // initial width.
  Widget_args a;
  a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, l, XmNtopOffset, 2);
  a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 10);
  a.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 10);
  a.set(XmNcolumns, 40).set(XmNmaxLength, FIELD_CHARS).set(XmNcursorPositionVisible, False).font();
  *field = XmCreateTextField(form, const_cast<char *>(field_name), a.list(), a.count());
  XmTextFieldSetString(*field, const_cast<char *>(value));
  XtAddCallback(*field, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(*field, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  XtManageChild(*field);
  // The caller passes this field as above for the next pair, which stacks the pairs downwards.
  return *field;
}

// Lays the buttons out in a row: a null left_of starts at the form's left edge, otherwise the
// button goes 5 to the right of that sibling. The top offset of 25 leaves space for the label at
// the top of the same form. The number which comes back to bkup_file_selectCB as client data.
static Widget select_button(Widget parent, const char *name, const char *label, long which,
                            Widget left_of) {
  Widget_args a;
  a.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 25);
  if (left_of)
    a.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, left_of, XmNleftOffset, 5);
  else
    a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  XmString s = qvn_xmstring(label);
  a.set(XmNlabelString, s).font();
  Widget b = XmCreatePushButton(parent, const_cast<char *>(name), a.list(), a.count());
  // The argument list holds only the pointer to this string, so it may be freed only after the
  // button was created and has taken its own copy.
  XmStringFree(s);
  XtAddCallback(b, XmNactivateCallback, bkup_file_selectCB, (XtPointer)which);
  XtManageChild(b);
  return b;
}

// Works from top to bottom because an attachment can name only a sibling that already exists. Must
// run once: a second run would overwrite the global widgets, which is why the caller tests
// Bkup_save_dialog.
static void gen_bkupsave_dialog() {
  Bkup_save_dialog = file_form_dialog("BkupSaveDialog", "Save Full Backup Archive", bkup_cancelCB);
  Widget f = Bkup_save_dialog;

  // The defaults are fetched only while building, so showing the dialog again presents the last
  // text and not fresh defaults.
  char info[BKUP_INFO_NAME], server_dir[BKUP_INFO_NAME];
  bkup_default_info_name(info, sizeof info);
  bkup_default_server_dir(server_dir, sizeof server_dir);
  Widget w = labelled_field(f, nullptr, "BkupSaveInfolabel", "Archive Information File",
                            "BkupSaveInfoText", info, &Bkup_saveinfofile_text);
  w = labelled_field(f, w, "BkupSaveClientDirLabel", "Client Directory", "BkupSaveClientDirText",
                     ".", &Bkup_savefendfile_text);
  w = labelled_field(f, w, "BkupSaveServerDirLabel", "Server Directory", "BkupSaveServerDirText",
                     server_dir, &Bkup_savebendfile_text);

  Widget_args sa;
  sa.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, w, XmNtopOffset, 10);
  sa.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  sa.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  Widget sel = XmCreateForm(f, const_cast<char *>("BkupSaveSelectButForm"), sa.list(), sa.count());
  XtManageChild(sel);
  Widget sl = dialog_label_gadget(sel, "BkupSaveSelectLabel", "Select File Name or Directory Names:");
  XtVaSetValues(sl, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
  // The numbers 3, 0 and 1 must match the cases of bkup_file_selectCB.
  Widget b = select_button(sel, "BkupSaveInfoFileButton", "Archive Information File...", 3, nullptr);
  b = select_button(sel, "BkupSaveClientDirButton", "Client Directory...", 0, b);
  select_button(sel, "BkupSaveServerDirButton", "Server Directory...", 1, b);

  Widget okay = XtarvCreateOkCancelHelpButtons(f, sel, "BkupSave", bkup_saverestore_doitCB,
                                               bkup_cancelCB, info_manCB, (XtPointer)0L, nullptr,
                                               (XtPointer) "HT-Save-Archive");
  // The helper returns just the Okay button, so Cancel is looked up by its widget name, the prefix
  // "BkupSave" plus "Cancel".
  Widget cancel = XtNameToWidget(f, "BkupSaveCancel");
  dialog_keys(f, okay, cancel);
  keep_on_screen(f);
}

// The check runs on every request, not just the first; a negative answer leaves the dialog unbuilt
// or as it was.
void bkup_genmanagebkupsave_dialog() {
  if (bkup_save_dialog_allowed() < 0) return;
  if (!Bkup_save_dialog) gen_bkupsave_dialog();
  if (Bkup_save_dialog) XtManageChild(Bkup_save_dialog);
}

void file_save_bkupCB(Widget, XtPointer, XtPointer) { bkup_genmanagebkupsave_dialog(); }

// An empty choice returns early and leaves Bkup_autorestore_name untouched. The name must be
// stored before the call, since kind 2 is started without a name argument.
void bkup_getfile_and_restore() {
  std::string name = Fileselect_file_text ? fsel_get_text(Fileselect_file_text) : "";
  if (name.empty()) return;
  snprintf(Bkup_autorestore_name, sizeof Bkup_autorestore_name, "%s", name.c_str());
  Command_proc_err = 0;
  bkup_saverestore_doit(2, 0);
}

// No target field is given; the choice is picked up by bkup_getfile_and_restore instead.
void file_restore_bkupCB(Widget, XtPointer, XtPointer) {
  fsel_select(FSEL_LOCAL, nullptr, nullptr, nullptr, 0, bkup_getfile_and_restore, nullptr);
}

// ---- the full backup's screen calls ---------------------------------------------------

static void copy_field(Widget field, char *out) {
  // A null out means that the caller does not want this value. Any other buffer must hold at least
  // BKUP_INFO_NAME bytes, because its size is not passed.
  if (!out) return;
  std::string v = fsel_get_text(field);
  snprintf(out, BKUP_INFO_NAME, "%s", v.c_str());
}

// Returns 0 with the outputs untouched when the dialog was never built, otherwise 1. A hidden
// dialog still counts, as its widgets keep their text.
static int save_dialog_fields(char *info, char *client_dir, char *server_dir) {
  if (!Bkup_save_dialog) return 0;
  copy_field(Bkup_saveinfofile_text, info);
  copy_field(Bkup_savefendfile_text, client_dir);
  copy_field(Bkup_savebendfile_text, server_dir);
  return 1;
}

static void hide_save_dialog() { bkup_cancelCB(nullptr, nullptr, nullptr); }

static void reestablish() { reestablish_servertoserver_connect(); }

// Must run before the full backup uses these four entries.
void bkup_windep_install() {
  Bkup_windep.check_dialog_state = check_dialog_state;
  Bkup_windep.save_dialog_fields = save_dialog_fields;
  Bkup_windep.hide_save_dialog = hide_save_dialog;
  Bkup_windep.reestablish_servertoserver = reestablish;
}
