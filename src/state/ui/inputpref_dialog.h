// The graphics window's user-defined input preferences: the dialog that
// switches the 6-D input device and the heads-up macro panel on or off and
// sets how the device zooms and rotates and how sensitive it is.  The
// settings themselves belong to interact/stereo.h
// (user_defined_input_device_params); nothing changes before Okay.
#pragma once

#include <X11/Intrinsic.h>

struct Menu_item_rec;

extern Widget Gwin_usrdinpref_dialog;  // "GwinUserInDialog", built on first use
extern Widget Gwin_usrdinmacropref_tggl, Gwin_usrdindevicepref_tggl;
extern Widget Gwin_usrdinzoompref_optmen, Gwin_usrdinzoom_text, Gwin_usrdinzoom_lbl;
extern Widget Gwin_usrdinrotapref_optmen, Gwin_usrdinrota_text, Gwin_usrdinrota_lbl;
// Rows of the two mode menus; a row's client data is the mode.
extern Menu_item_rec Gwin_usrdinzoompref_menu[2];  // "Valuator" 0, "Position" 1
extern Menu_item_rec Gwin_usrdinrotapref_menu[2];  // "Mixed Mode" 0, "Direct Mode" 1

// "User Defined Input Device..." of the Prefs pulldown: builds the dialog
// on first use, fills it from the settings in force and shows it.
void gwinpref_userdinput_manageCB(Widget w, XtPointer client, XtPointer call);
// Builds the dialog; its last button.
Widget gen_gwinuserdinputpref_dialog();
// Fills the dialog from the settings in force.
void gwinpref_userdinput_init();
// Takes the dialog's values: records "prefs: macro_panel ON/OFF" while
// recording, then sets the six settings; the setter's result.
int gwinpref_userdinput_apply();
// Okay applies and closes; Cancel (and the window manager's close) closes.
void gwinpref_userdinput_okayCB(Widget w, XtPointer client, XtPointer call);
void gwinpref_userdinput_cancelCB(Widget w, XtPointer client, XtPointer call);
