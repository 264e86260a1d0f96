// The context dialog and menu entries (see context_dialog.h).  Owns
// Context_save_dialog and its field; the callbacks only read the field and
// call the operations of state/context.h.
#include "state/ui/context_dialog.h"

#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <string>

#include "state/context.h"
#include "state/ui/file_menu.h"
#include "ui/dialog_frame.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/widget_helpers.h"

// Asks for a context file name and hands it to context_save_named or context_restore_named. For
// saving, a dialog is built once and then hidden and shown again, and its text field holds the
// name, typed or filled in by the File Selection. For restoring, no dialog is built here: the name
// is read from the File Selection's own text field.
Widget Context_save_dialog = nullptr;
Widget Context_filename_text = nullptr;

#define FSEL_LOCAL 9  // File Selection purpose: a local file

// Besides serving Cancel, this is the first step of context_save, which passes null arguments.
static void context_cancelCB(Widget, XtPointer, XtPointer) {
  if (Context_save_dialog && XtIsManaged(Context_save_dialog)) XtUnmanageChild(Context_save_dialog);
}

// Never builds anything, so a call before the dialog exists does nothing.
static void show_dialog() {
  if (Context_save_dialog) XtManageChild(Context_save_dialog);
}

void context_file_selectCB(Widget, XtPointer, XtPointer) {
  if (fsel_select(FSEL_LOCAL, &Context_filename_text, nullptr, nullptr, 0, nullptr, nullptr) < 0)
    fprintf(stderr, "Couldn't select chosen context file.\n");
}

// Hiding the dialog first does not lose the name, because unmanaging leaves the field and its text
// in place. An empty name is not filtered here but passed on to context_save_named.
void context_save() {
  context_cancelCB(nullptr, nullptr, nullptr);
  std::string name = Context_filename_text ? fsel_get_text(Context_filename_text) : "";
  context_save_named(name.c_str());
}

void context_saveCB(Widget, XtPointer, XtPointer) { context_save(); }

// The early return keeps a second call from creating duplicate widgets and losing the typed name.
void context_gen_savedialog() {
  if (Context_save_dialog) return;
  Context_save_dialog =
      file_form_dialog("ContextSavedialog", "Save Current Context", context_cancelCB);
  Widget f = Context_save_dialog;

  Widget_args ba;
  ba.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 10);
  ba.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 10);
  XmString s = qvn_xmstring("Select File...");
  ba.set(XmNlabelString, s).font();
  Widget select =
      XmCreatePushButton(f, const_cast<char *>("ContextSelectFile"), ba.list(), ba.count());
  // Freed only after creation, since the argument list refers to the string until the button has
  // copied it.
  XmStringFree(s);
  XtAddCallback(select, XmNactivateCallback, context_file_selectCB, nullptr);
  XtManageChild(select);

  // Label, field and button row each hang below the widget created before them, so the order of
  // creation matters.
  Widget label = dialog_label_gadget(f, "ContextFileLabel", "Context File");
  XtVaSetValues(label, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, select, XmNtopOffset, 10,
                XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, nullptr);
  Widget_args ta;
  ta.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, label, XmNtopOffset, 2);
  ta.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 10);
  ta.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 10);
  ta.set(XmNcolumns, 40)
      .set(XmNmaxLength, CONTEXT_NAME_MAX)
      .set(XmNcursorPositionVisible, False)
      .font();
  Context_filename_text =
      XmCreateTextField(f, const_cast<char *>("ContextFileText"), ta.list(), ta.count());
  XmTextFieldSetString(Context_filename_text, const_cast<char *>(""));
  XtAddCallback(Context_filename_text, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(Context_filename_text, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  XtManageChild(Context_filename_text);

  Widget okay = XtarvCreateOkCancelHelpButtons(f, Context_filename_text, "ContextSave",
                                               context_saveCB, context_cancelCB, info_manCB,
                                               nullptr, nullptr, (XtPointer) "HT-Save-Context");
  // Cancel is found by name, "ContextSave" plus "Cancel", as the helper returns only Okay.
  dialog_keys(f, okay, XtNameToWidget(f, "ContextSaveCancel"));
  keep_on_screen(f);
  // Set last, when the dialog is complete, so a call through this pointer finds something to show.
  Context_save_dialog_show = show_dialog;
}

// Building is a no-op after the first time, so later requests just show the existing dialog.
void context_gensave_dialogCB(Widget, XtPointer, XtPointer) {
  context_gen_savedialog();
  show_dialog();
}

// Passed as a function to context_restore_named, which decides when to call it; it tolerates a
// selection that is missing or already hidden.
static void hide_file_selection() {
  if (Fileselect_dialog && XtIsManaged(Fileselect_dialog)) XtUnmanageChild(Fileselect_dialog);
}

// The File Selection is hidden once the chosen name passed its checks.
void context_getfile_and_restore() {
  // An empty choice ends here with the File Selection left as it is. The string is local, so the
  // pointer handed on is valid only until this function returns.
  std::string name = Fileselect_file_text ? fsel_get_text(Fileselect_file_text) : "";
  if (name.empty()) return;
  context_restore_named(name.c_str(), hide_file_selection);
}

void context_genrestore_dialogCB(Widget, XtPointer, XtPointer) {
  fsel_select(FSEL_LOCAL, nullptr, nullptr, nullptr, 0, context_getfile_and_restore, nullptr);
}
