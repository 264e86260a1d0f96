// The user-defined input preferences dialog (see inputpref_dialog.h).  Owns
// the dialog's widget holders and the rows of its two mode menus.
#include "state/ui/inputpref_dialog.h"

#include <Xm/Form.h>
#include <Xm/Protocols.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <cstdio>
#include <cstdlib>

#include "client/command_dlog.h"
#include "interact/stereo.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/mainwin_state.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"

// Lets the user edit the settings of a user-defined input device: two toggles, a zoom and a
// rotation mode, and a sensitivity for each mode. The dialog is built on first use and kept, its
// widgets held in the globals below. Each opening loads the current values through
// gwinpref_userdinput_init, and nothing is applied while the user edits. Okay runs
// gwinpref_userdinput_apply, which reads the widgets and passes the values on together; Cancel
// just hides the dialog. user_defined_input_device_params serves both directions, with its last
// argument choosing between reading and setting.
Widget Gwin_usrdinpref_dialog = nullptr;
Widget Gwin_usrdinmacropref_tggl = nullptr, Gwin_usrdindevicepref_tggl = nullptr;
Widget Gwin_usrdinzoompref_optmen = nullptr, Gwin_usrdinzoom_text = nullptr,
       Gwin_usrdinzoom_lbl = nullptr;
Widget Gwin_usrdinrotapref_optmen = nullptr, Gwin_usrdinrota_text = nullptr,
       Gwin_usrdinrota_lbl = nullptr;

#define ROW(label, mnemonic, value) \
  {label, mnemonic, nullptr, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
// The rows have no callback, because a choice is only read at Okay. Each row's client data is the
// mode value itself, and show_mode relies on value 1 standing in row 1.
Menu_item_rec Gwin_usrdinzoompref_menu[2] = {ROW("Valuator", 'V', 0), ROW("Position", 'P', 1)};
Menu_item_rec Gwin_usrdinrotapref_menu[2] = {ROW("Mixed Mode", 'M', 0),
                                             ROW("Direct Mode", 'D', 1)};
#undef ROW

namespace {

// A toggle without an action of its own: it is read at Okay.
Widget toggle(Widget parent, const char *label) {
  // The string is freed after creation, since the gadget keeps its own copy. Both toggles share
  // one widget name, so a resource set for that name applies to both.
  XmString s = qvn_xmstring(label);
  Widget_args a;
  a.set(XmNlabelString, s).font();
  Widget w = XtCreateManagedWidget("GwinUserIn", xmToggleButtonGadgetClass, parent, a.list(),
                                   a.count());
  XmStringFree(s);
  return w;
}

// A mode menu and its "Sensitivity" field on one row.
Widget mode_row(Widget column, const char *name, const char *label, Menu_item_rec *rows,
                Widget *optmen, Widget *text_label) {
  // The menu is created with exactly 2 rows, so the rows array must have at least that many. The
  // menu and the label go back through the pointers, and the text field is the return value.
  Widget row = dialog_row(column, name);
  *optmen = XtarvCreateOptionMenu(row, name, label, nullptr, 0, rows, 2, 0);
  XtManageChild(*optmen);
  Widget field = nullptr;
  XtarvCreateInputForm(row, "GwinUserInZoomText", "Sensitivity", 10, 32, 0, 5, text_label, &field,
                       1, 0, nullptr, 0);
  return field;
}

// A mode other than 1 is shown as row 0, so an unexpected value still gives a valid choice.
void show_mode(Widget optmen, Menu_item_rec *rows, int mode) {
  XtarvOptionMenuSetState(optmen, rows, mode == 1 ? 1 : 0, 0);
}

int shown_mode(Widget optmen, Menu_item_rec *rows) {
  // The row number is checked before it is used as an index, because there may be no current row;
  // mode 0 is the answer then.
  const int row = XtarvOptionMenuCurrentState(optmen, rows);
  return row >= 0 && row < 2 ? (int)(long)rows[row].client_data : 0;
}

void show_float(Widget field, float value) {
  // The largest float printed with %f has 39 digits before the point and 6 after it. With a sign,
  // the point and the terminating null that makes 48 bytes, exactly the buffer's size. A value of
  // 1.0 is shown as 1.000000.
  char text[48];
  snprintf(text, sizeof text, "%f", value);
  XmTextFieldSetString(field, text);
}

}  // namespace

Widget gen_gwinuserdinputpref_dialog() {
  // Null is returned both when the dialog already exists and when there is no parent to build it
  // on, so callers should test Gwin_usrdinpref_dialog and not the result. A successful build
  // returns the Help button.
  if (Gwin_usrdinpref_dialog) return nullptr;
  Widget parent = Main_control_form ? Main_control_form : Main_menubar;
  if (!parent) return nullptr;
  XmString title = qvn_xmstring("Graphics Window User Defined Input Preferences");
  Widget_args da;
  // Auto-unmanage is off so that Okay can leave the dialog open after a refused field. The window
  // manager's close does nothing by itself and is routed to the Cancel callback below.
  da.set(XmNdialogTitle, title).set(XmNautoUnmanage, False).set(XmNdeleteResponse, XmDO_NOTHING);
  Gwin_usrdinpref_dialog =
      XmCreateFormDialog(parent, const_cast<char *>("GwinUserInDialog"), da.list(), da.count());
  XmStringFree(title);
  Widget shell = XtParent(Gwin_usrdinpref_dialog);
  Atom del = XmInternAtom(XtDisplay(shell), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(shell, del, gwinpref_userdinput_cancelCB, nullptr);

  Widget col = dialog_column(Gwin_usrdinpref_dialog, "GwinUserInColumn");
  Gwin_usrdinmacropref_tggl = toggle(col, "Macro Panel Interface");
  Gwin_usrdindevicepref_tggl = toggle(col, "User Defined Input Device");
  Gwin_usrdinzoom_text = mode_row(col, "GwinUserInZoom", "Zoom Using", Gwin_usrdinzoompref_menu,
                                  &Gwin_usrdinzoompref_optmen, &Gwin_usrdinzoom_lbl);
  Gwin_usrdinrota_text = mode_row(col, "GwinUserInRota", "Rotate Using", Gwin_usrdinrotapref_menu,
                                  &Gwin_usrdinrotapref_optmen, &Gwin_usrdinrota_lbl);
  Widget row = dialog_row(col, "GwinUserInButtons");
  Widget okay = XtarvCreateButton(row, "GwinUserInClose", "Okay", XtarvPUSHBUTTON, ' ',
                                  gwinpref_userdinput_okayCB, nullptr, nullptr, 0);
  Widget cancel = XtarvCreateButton(row, "GwinUserInClose", "Cancel", XtarvPUSHBUTTON, ' ',
                                    gwinpref_userdinput_cancelCB, nullptr, nullptr, 0);
  Widget help = XtarvCreateButton(row, "GwinUserInHelp", "Help", XtarvPUSHBUTTON, ' ', info_manCB,
                                  nullptr, nullptr, 0);
  dialog_keys(Gwin_usrdinpref_dialog, okay, cancel);
  keep_on_screen(Gwin_usrdinpref_dialog);
  return help;
}

void gwinpref_userdinput_init() {
  if (!Gwin_usrdinpref_dialog) return;
  // These starting values are what the dialog shows for any setting the call below leaves
  // untouched.
  int on = 0, panel = 0, zoom_mode = 0, rotation_mode = 0;
  float zoom = 1.0f, rotation = 1.0f;
  user_defined_input_device_params(&on, &panel, &zoom_mode, &rotation_mode, &zoom, &rotation, 0);
  // False suppresses the toggles' callbacks, so loading the dialog does not count as a user's
  // change.
  XmToggleButtonGadgetSetState(Gwin_usrdindevicepref_tggl, on == 1, False);
  XmToggleButtonGadgetSetState(Gwin_usrdinmacropref_tggl, panel == 1, False);
  show_mode(Gwin_usrdinzoompref_optmen, Gwin_usrdinzoompref_menu, zoom_mode);
  show_mode(Gwin_usrdinrotapref_optmen, Gwin_usrdinrotapref_menu, rotation_mode);
  show_float(Gwin_usrdinzoom_text, zoom);
  show_float(Gwin_usrdinrota_text, rotation);
}

// Returns -1 without a dialog and -2 when a sensitivity is refused; otherwise it returns the
// result of the setter. The Okay callback depends on -2 being kept for the refused case.
int gwinpref_userdinput_apply() {
  if (!Gwin_usrdinpref_dialog) return -1;
  int on = XmToggleButtonGadgetGetState(Gwin_usrdindevicepref_tggl) ? 1 : 0;
  int panel = XmToggleButtonGadgetGetState(Gwin_usrdinmacropref_tggl) ? 1 : 0;
  int zoom_mode = shown_mode(Gwin_usrdinzoompref_optmen, Gwin_usrdinzoompref_menu);
  int rotation_mode = shown_mode(Gwin_usrdinrotapref_optmen, Gwin_usrdinrotapref_menu);
  // The sensitivities are read before anything is recorded: a refused one
  // leaves the session's record as it was.
  Field_reader f;
  // Both fields go through the same reader and ok() is asked once afterwards, so a problem in
  // either one stops the whole update.
  float zoom = f.read(Gwin_usrdinzoom_text);
  float rotation = f.read(Gwin_usrdinrota_text);
  if (!f.ok()) return -2;
  // Only the macro panel toggle is written to the session record here, as a line such as "prefs:
  // macro_panel ON", and only while Recrdr is 1. The longest form has 22 characters, well within
  // the buffer.
  if (Recrdr == 1) {
    char line[64];
    snprintf(line, sizeof line, "%s %s %s", "prefs:", "macro_panel", panel ? "ON" : "OFF");
    cmdrec(line);
  }
  // The final 1 makes this the setting call; the same function with 0 loads the dialog.
  return user_defined_input_device_params(&on, &panel, &zoom_mode, &rotation_mode, &zoom,
                                          &rotation, 1);
}

void gwinpref_userdinput_okayCB(Widget, XtPointer, XtPointer) {
  // A refused field keeps the dialog open on its last good value.
  if (gwinpref_userdinput_apply() == -2) return;
  if (Gwin_usrdinpref_dialog) XtUnmanageChild(Gwin_usrdinpref_dialog);
}

// Edits stay in the hidden widgets but are never applied, because gwinpref_userdinput_manageCB
// loads the settings again at the next opening.
void gwinpref_userdinput_cancelCB(Widget, XtPointer, XtPointer) {
  if (Gwin_usrdinpref_dialog) XtUnmanageChild(Gwin_usrdinpref_dialog);
}

void gwinpref_userdinput_manageCB(Widget, XtPointer, XtPointer) {
  if (!Gwin_usrdinpref_dialog) gen_gwinuserdinputpref_dialog();
  // The build fails when there is neither a control form nor a menu bar, so the pointer is tested
  // again before use.
  if (!Gwin_usrdinpref_dialog) return;
  // Filling comes before managing, so the dialog appears with current values already in place.
  gwinpref_userdinput_init();
  XtManageChild(Gwin_usrdinpref_dialog);
}
