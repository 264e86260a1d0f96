// The mouse/key preferences dialog (see mousekey_dialog.h).  Owns the
// dialog's widget holders and its three option-menu tables.
#include "state/ui/mousekey_dialog.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>

#include "interact/mouse_roles.h"
#include "state/prefs.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/mainwin_state.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"

// Builds and runs the dialog in which three option menus give the left, middle and right mouse
// buttons their roles. A chosen row hands its code, button and role packed in one number, to
// gwinpref_mouseaction_chng; the dialog is then refilled from the roles in force, so the menus
// show what holds and not merely what was clicked. Opening goes through the same refill. The
// widgets are built at the first successful opening and kept in the globals below, and closing
// just unmanages them.
#define ROLE_ROWS(button)                                                                 \
  {{"Transf. Action", 'A', gwinpref_mouseaction_chngCB,                                   \
    (XtPointer)(long)(button * 100 + MOUSE_ROLE_ACTION), XtarvPUSHBUTTON, 0, nullptr},    \
   {"Rotate", 'R', gwinpref_mouseaction_chngCB,                                           \
    (XtPointer)(long)(button * 100 + MOUSE_ROLE_ROTATE), XtarvPUSHBUTTON, 0, nullptr},    \
   {"Translate", 'T', gwinpref_mouseaction_chngCB,                                        \
    (XtPointer)(long)(button * 100 + MOUSE_ROLE_TRANSLATE), XtarvPUSHBUTTON, 0, nullptr}, \
   {"Zoom", 'Z', gwinpref_mouseaction_chngCB,                                             \
    (XtPointer)(long)(button * 100 + MOUSE_ROLE_ZOOM), XtarvPUSHBUTTON, 0, nullptr},      \
   {"Pick", 'P', gwinpref_mouseaction_chngCB,                                             \
    (XtPointer)(long)(button * 100 + MOUSE_ROLE_PICK), XtarvPUSHBUTTON, 0, nullptr},      \
   {"Nothing", 'N', gwinpref_mouseaction_chngCB,                                          \
    (XtPointer)(long)(button * 100 + MOUSE_ROLE_NOTHING), XtarvPUSHBUTTON, 0, nullptr}}
// The argument becomes the hundreds of the codes: ROLE_ROWS(1) gives the middle button's Pick row
// 100 + MOUSE_ROLE_PICK. gwinpref_mousekey_init adds the same 0, 100 and 200 when it looks a row
// up, so both places must change together.
Menu_item_rec Gwin_mskeyprefleft_menu[MOUSEKEY_ROLES] = ROLE_ROWS(0);
Menu_item_rec Gwin_mskeyprefmiddle_menu[MOUSEKEY_ROLES] = ROLE_ROWS(1);
Menu_item_rec Gwin_mskeyprefright_menu[MOUSEKEY_ROLES] = ROLE_ROWS(2);
#undef ROLE_ROWS

Widget Gwin_mskeypref_dialog = nullptr;
Widget Gwin_mskeyprefleft_optmen = nullptr, Gwin_mskeyprefmiddle_optmen = nullptr,
       Gwin_mskeyprefright_optmen = nullptr;
Widget Gwin_mskeyprefpick_lbl = nullptr;

static void close_dialog(Widget, XtPointer, XtPointer) {
  if (Gwin_mskeypref_dialog) XtUnmanageChild(Gwin_mskeypref_dialog);
}

Widget gen_gwinmousekeypref_dialog() {
  // Null comes back both when the dialog already exists and when it has no parent to hang on, so
  // gwinpref_mousekey_manageCB tests the global and not this result.
  if (Gwin_mskeypref_dialog) return nullptr;
  Widget parent = Main_menubar ? Main_menubar : Main_control_form;
  if (!parent) return nullptr;
  XmString title = qvn_xmstring("Graphics Window Mouse/Key Preferences");
  Widget_args da;
  // Turns off Motif's own closing of the dialog on a button press; closing is left to
  // close_dialog.
  da.set(XmNdialogTitle, title).set(XmNautoUnmanage, False);
  Gwin_mskeypref_dialog =
      XmCreateFormDialog(parent, const_cast<char *>("GwinMsKeyDialog"), da.list(), da.count());
  XmStringFree(title);

  Widget col = dialog_column(Gwin_mskeypref_dialog, "GwinMsKeyColumn");
  dialog_label_gadget(col, "GwinMsKeyMsSetLabel", "Mouse Settings");
  Widget frame = XtCreateManagedWidget("GwinMsKeyMsSetFrame", xmFrameWidgetClass, col, nullptr, 0);
  Widget form = dialog_row(frame, "GwinMsKeyMsSetForm");
  Gwin_mskeyprefleft_optmen = XtarvCreateOptionMenu(form, "GwinMsKeyLeft", "Left", nullptr, 0,
                                                    Gwin_mskeyprefleft_menu, MOUSEKEY_ROLES, 0);
  Gwin_mskeyprefmiddle_optmen = XtarvCreateOptionMenu(
      form, "GwinMsKeyLeft", "Middle", nullptr, 0, Gwin_mskeyprefmiddle_menu, MOUSEKEY_ROLES, 0);
  Gwin_mskeyprefright_optmen = XtarvCreateOptionMenu(
      form, "GwinMsKeyLeft", "Right", nullptr, 0, Gwin_mskeyprefright_menu, MOUSEKEY_ROLES, 0);
  XtManageChild(Gwin_mskeyprefleft_optmen);
  XtManageChild(Gwin_mskeyprefmiddle_optmen);
  XtManageChild(Gwin_mskeyprefright_optmen);
  dialog_label_gadget(col, "GwinMsKeyMsPickHead", "Mouse Picking");
  Gwin_mskeyprefpick_lbl =
      dialog_label_gadget(col, "GwinMsKeyMsPickLabel", gwinpref_picking_text());

  Widget row = dialog_row(col, "GwinMsKeyButtons");
  Widget close = XtarvCreateButton(row, "GwinMsKeyClose", "Close", XtarvPUSHBUTTON, ' ',
                                   close_dialog, nullptr, nullptr, 0);
  XtarvCreateButton(row, "GwinMsKeySave", "   Save As Default   ", XtarvPUSHBUTTON, ' ',
                    gwinpref_mouse_saveCB, nullptr, nullptr, 0);
  Widget help = XtarvCreateButton(row, "GwinMsKeyHelp", "Help", XtarvPUSHBUTTON, ' ', info_manCB,
                                  const_cast<char *>("HT-Config-Mouse"), nullptr, 0);
  dialog_keys(Gwin_mskeypref_dialog, nullptr, close);
  keep_on_screen(Gwin_mskeypref_dialog);
  return help;
}

// Shows the row whose code is code; a role no row offers (from a hand-made
// mouse map) leaves the menu as it is.
static void show_code(Widget optmen, Menu_item_rec *rows, long code) {
  for (int i = 0; i < MOUSEKEY_ROLES; i++)
    if ((long)rows[i].client_data == code) XtarvOptionMenuSetState(optmen, rows, i, 0);
}

void gwinpref_mousekey_init() {
  if (!Gwin_mskeypref_dialog) return;
  int left = 0, middle = 0, right = 0, pkey = 0;
  graphics_mouse_definition(&left, &middle, &right, &pkey, 0);
  show_code(Gwin_mskeyprefleft_optmen, Gwin_mskeyprefleft_menu, left);
  // A middle button with role r is looked up as r + 100, the code its row was given; without the
  // addition it would be compared with codes that start at 100.
  show_code(Gwin_mskeyprefmiddle_optmen, Gwin_mskeyprefmiddle_menu, middle + 100);
  show_code(Gwin_mskeyprefright_optmen, Gwin_mskeyprefright_menu, right + 200);
  XmString s = qvn_xmstring(gwinpref_picking_text());
  XtVaSetValues(Gwin_mskeyprefpick_lbl, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

void gwinpref_mouseaction_chngCB(Widget, XtPointer code, XtPointer) {
  gwinpref_mouseaction_chng((int)(long)code);
  // Motif already shows the clicked row, so a refused choice has to be set back from the roles in
  // force; an accepted one may change the picking text.
  gwinpref_mousekey_init();
}

void gwinpref_mouse_saveCB(Widget, XtPointer, XtPointer) {
  // The choices are in force already, so what remains is to write them as the default map.
  write_mouse_remapping();
  close_dialog(nullptr, nullptr, nullptr);
}

void gwinpref_mousekey_manageCB(Widget, XtPointer, XtPointer) {
  if (!Gwin_mskeypref_dialog) gen_gwinmousekeypref_dialog();
  // The build gives nothing while neither the menu bar nor the control form exists; a later call
  // tries again.
  if (!Gwin_mskeypref_dialog) return;
  // Filled before it is managed, so the dialog does not come up with old roles.
  gwinpref_mousekey_init();
  XtManageChild(Gwin_mskeypref_dialog);
}
