// Input of the graphics windows: the pointer entering display 0's main
// graphics window starts the interaction manager of the current edit mode;
// the main window's input callback keeps the space, Control and Alt key
// states; each small GL area of a dialog hands one kind of button event to
// the picking routine of the feature that owns it.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/event_loop.h"

void gwin_enterECB(Widget w, XtPointer client, XEvent *ev, Boolean *go_on);
// Leaving the main graphics window drops a request for the interaction loop
// that has not started yet.
void gwin_leaveECB(Widget w, XtPointer client, XEvent *ev, Boolean *go_on);
// Runs the interaction loop an enter event asked for while the pointer is
// still in the main graphics window; the main loop calls it after each event.
void gwin_start_interaction();
// An expose of the main graphics window ends a running interaction loop so
// that the event loop redraws the window.  With the pointer still resting in
// the window no enter event comes to start the loop again (and a 6-D device,
// which sends no X events, would stay unread): the loop is asked for again,
// as an enter asks for it.
void gwin_resume_interaction();
void gwin_inputCB(Widget w, XtPointer client, XtPointer call);

// Small areas (window codes in brackets).
void gwinvarlgnd_inputCB(Widget w, XtPointer client, XtPointer call);             // 3
void gwinvarhist_inputCB(Widget w, XtPointer client, XtPointer call);             // 2
void gwincolselpatch_inputCB(Widget w, XtPointer client, XtPointer call);         // 6
void gwincolselmix_inputCB(Widget w, XtPointer client, XtPointer call);           // 7
void gwin_partviewportvis_inputCB(Widget w, XtPointer client, XtPointer call);    // 4
void gwin_caseviewportvis_inputCB(Widget w, XtPointer client, XtPointer call);    // 14
void gwin_qedpartviewportvis_inputCB(Widget w, XtPointer client, XtPointer call); // 10
void gwin_transfwhichredo_inputCB(Widget w, XtPointer client, XtPointer call);    // 18
void gwin_transfviewportsel_inputCB(Widget w, XtPointer client, XtPointer call);  // 5
void gwin_viewpcolor_inputCB(Widget w, XtPointer client, XtPointer call);         // 9
void gwin_zclip_inputCB(Widget w, XtPointer client, XtPointer call);              // 11
void gwin_viewer_inputCB(Widget w, XtPointer client, XtPointer call);             // 12
void gwin_transfrevtool_inputCB(Widget w, XtPointer client, XtPointer call);      // 15
void gwin_timeset_inputCB(Widget w, XtPointer client, XtPointer call);            // 20..24

// Key-state bookkeeping of gwin_inputCB for one key event type (2 press,
// 3 release) and keysym.
void gwin_track_key_state(int type, unsigned long keysym);
