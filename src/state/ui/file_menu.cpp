// File menu (see file_menu.h).  Owns File_menu and the quit confirmation
// File_quit_dialog; the operations its rows open belong to their own
// modules (command dialog, server connection, data reading).
#include "state/ui/file_menu.h"

#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>

#include "base/screen.h"
#include "client/startup.h"
#include "data/ui/data_windep.h"
#include "state/globals_bkup.h"
#include "ui/command_dialog.h"
#include "ui/connect_dialog.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/widget_helpers.h"

Widget File_quit_dialog = nullptr;

#define BUTTON(label, mn, cb, data, level) {label, mn, cb, data, XtarvPUSHBUTTON, level, nullptr}
// A row whose operation is not in this build: shown, insensitive.
#define LATER(label, mn, level) BUTTON(label, mn, nullptr, nullptr, level)
Menu_item_rec File_menu[FILE_MENU_ROWS] = {
    BUTTON("Command...", 'C', cmd_play_initCB, nullptr, 0),
    BUTTON("Connect Server...", 'o', connect_remoteCB, (XtPointer)1L, 0),
    BUTTON("Data (Reader)...", 'D', data_select_fileCB, nullptr, 0),
    BUTTON("Data (Part Loader)...", 'a', data_pbuild_manageinitCB, nullptr, 0),
    LATER("Print/Save Image...", 'P', 0),
    {"Save", 'B', nullptr, nullptr, XtarvCASCADE, 0, nullptr},
    LATER("Context...", 'C', 1),
    LATER("Full Backup...", 'F', 1),
    LATER("Geometric Entities...", 'G', 1),
    LATER("Scenario...", 'S', 1),
    {"Restore", 'B', nullptr, nullptr, XtarvCASCADE, 0, nullptr},
    LATER("Context...", 'C', 1),
    LATER("Full Backup...", 'F', 1),
    {"Quit...", 'Q', quit_manageCB, nullptr, XtarvCASCADE, 0, nullptr},
};
#undef BUTTON
#undef LATER

// Rows of File_menu whose operations come with image output and state saving.
static const int Later_rows[] = {4, 6, 7, 8, 9, 11, 12};

static void quit_hideCB(Widget, XtPointer, XtPointer) {
  if (File_quit_dialog && XtIsManaged(File_quit_dialog)) XtUnmanageChild(File_quit_dialog);
}

static void quit_routCB(Widget, XtPointer, XtPointer) { quit_rout(); }

static Widget quit_button(Widget form, const char *name, XtCallbackProc cb, Widget left_of) {
  Widget_args a;
  a.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 5);
  if (left_of)
    a.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, left_of, XmNleftOffset, 10);
  else
    a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 10);
  a.font();
  Widget b = XmCreatePushButton(form, const_cast<char *>(name), a.list(), a.count());
  XtAddCallback(b, XmNactivateCallback, cb, nullptr);
  XtManageChild(b);
  return b;
}

// The confirmation "QuitDialog": the question, Yes and Cancel.  The window
// manager's close hides it.
static void create_quit_dialog() {
  if (File_quit_dialog || !Main_win[0]) return;
  XmString title = qvn_xmstring("Quit Confirmation");
  Widget_args da;
  da.set(XmNdialogTitle, title).set(XmNautoUnmanage, False).set(XmNdeleteResponse, XmDO_NOTHING);
  File_quit_dialog =
      XmCreateFormDialog(Main_win[0], const_cast<char *>("QuitDialog"), da.list(), da.count());
  XmStringFree(title);
  Atom del = XmInternAtom(XtDisplay(Main_win[0]), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(XtParent(File_quit_dialog), del, quit_hideCB, nullptr);

  Widget question =
      dialog_label_gadget(File_quit_dialog, "QuitLabel", "Do you really want to exit?");
  XtVaSetValues(question, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 10, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 10, XmNrightAttachment, XmATTACH_FORM,
                XmNrightOffset, 10, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 45,
                nullptr);
  Widget yes = quit_button(File_quit_dialog, "Yes", quit_routCB, nullptr);
  Widget cancel = quit_button(File_quit_dialog, "Cancel", quit_hideCB, yes);
  dialog_keys(File_quit_dialog, yes, cancel);
  keep_on_screen(File_quit_dialog);
}

void create_file_interf(Widget menubar) {
  Globals_screen_class = &Machinetype;  // the globals archive section keeps the screen class
  create_quit_dialog();
  XtManageChild(XtarvCreatePulldownMenu(menubar, "File", 'F', nullptr, 0, File_menu,
                                        FILE_MENU_ROWS, 0));
  for (int row : Later_rows)
    if (File_menu[row].widget) XtSetSensitive(File_menu[row].widget, False);
}

void quit_manageCB(Widget, XtPointer, XtPointer) {
  // Nobody need be at the screen while command lines run: no question then.
  if (screen_commands_running() || !File_quit_dialog) {
    quit_rout();
    return;
  }
  XtManageChild(File_quit_dialog);
}
