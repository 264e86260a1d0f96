// The main graphics window of every display (one, or two with -mgd) and its
// GL contexts.  A display's window exists in up to four forms, each a GL
// drawing area with its own widget, X window and context: the normal form,
// the stereo form, and two variable-size forms (normal and stereo visual) in
// a pop-up dialog used while an animation is recorded; a pixel buffer may
// take the variable-size normal form's place for off-screen rendering.  One
// form is a display's current form; window code 0 draws into it.  The forms'
// records are those of ui/window_codes.h; this module makes, initialises,
// draws and switches them.
#pragma once

#include <X11/Intrinsic.h>

#include "ui/window_codes.h"

// Drawing areas of the forms.  The argument list is applied after the
// visual; for display 0 the input callback and the enter handler are added.
Widget gwin_create(Widget parent, ArgList args, Cardinal nargs, int dpy);
Widget gwin_stereo_create(Widget parent, ArgList args, Cardinal nargs, int dpy);
Widget gwin_vargwinnorm_create(Widget parent, ArgList args, Cardinal nargs, int dpy);
Widget gwin_vargwinstereo_create(Widget parent, ArgList args, Cardinal nargs, int dpy);
// Display 0's graphics area of the main window: form "MainViewDialog".
Widget gen_graphics_win(Widget parent, ArgList args, Cardinal nargs);
// The display's stereo area beside its normal one; null without a stereo visual.
Widget gen_stereographics_win(int dpy, int unused1, int unused2);
void genmanage_vargwin_windep(int normal, short x, short y, unsigned short width,
                              unsigned short height, int dpy);
// Exchanges the display's main window between its normal and stereo forms.
// -1 when the stereo form is asked for and the display has no stereo visual.
int swap_norm_stereo(int to_normal, int dpy);
void swapvar_norm_stereo(int normal, short x, short y, unsigned short width,
                         unsigned short height, int show, int dpy);
// Selects the left or right stereo buffer of every display's current window.
void toggle_stereo_buffer(int buffer);

// GL drawing-area callbacks of the main forms; a widget that is no main
// form goes to the small-area callbacks of ui/window_codes.h.
void gwin_initCB(Widget w, XtPointer client, XtPointer call);
void gwin_exposeCB(Widget w, XtPointer client, XtPointer call);
void gwin_resizeCB(Widget w, XtPointer client, XtPointer call);
// Structure-notify handler of the top-level shells.
void gwin_reconfigureECB(Widget w, XtPointer client, XEvent *ev, Boolean *go_on);
void gwin_iconificationECB(Widget w, XtPointer client, XEvent *ev, Boolean *go_on);
// Gives the separate window of image saving and recording its windows.
void anim_window_windep_install();
// X error handler while a pixel buffer is made: "Error code %s\n"; 0.
int gwin_catchpbuf_error(Display *dpy, XErrorEvent *ev);

