// The graphics window's mouse/key preferences: the dialog that gives each
// mouse button a role (Transf. Action, Rotate, Translate, Zoom, Pick,
// Nothing), applies every choice at once, refuses a setting without any
// Transf. Action button, tells which button or key picks, and saves the
// roles as the user's default mouse map.  The roles belong to
// interact/mouse_roles.h; the choice logic to state/prefs.h.
#pragma once

#include <X11/Intrinsic.h>

struct Menu_item_rec;

#define MOUSEKEY_ROLES 6
// The option menus' rows; a row's client data is button x 100 + role.
extern Menu_item_rec Gwin_mskeyprefleft_menu[MOUSEKEY_ROLES];
extern Menu_item_rec Gwin_mskeyprefmiddle_menu[MOUSEKEY_ROLES];
extern Menu_item_rec Gwin_mskeyprefright_menu[MOUSEKEY_ROLES];

extern Widget Gwin_mskeypref_dialog;  // "GwinMsKeyDialog", null until first opened
extern Widget Gwin_mskeyprefleft_optmen, Gwin_mskeyprefmiddle_optmen, Gwin_mskeyprefright_optmen;
extern Widget Gwin_mskeyprefpick_lbl;  // the picking text

// "Mouse/Keys..." of the Prefs pulldown: builds on first use, fills, shows.
void gwinpref_mousekey_manageCB(Widget w, XtPointer client, XtPointer call);
// Builds the dialog; its last button.
Widget gen_gwinmousekeypref_dialog();
// The option menus and the picking text from the roles in force.
void gwinpref_mousekey_init();
// An option-menu row chosen: client data is its code.
void gwinpref_mouseaction_chngCB(Widget w, XtPointer code, XtPointer call);
// "Save As Default": writes the user's mouse map, then closes the dialog.
void gwinpref_mouse_saveCB(Widget w, XtPointer client, XtPointer call);
