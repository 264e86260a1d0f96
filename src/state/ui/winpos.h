// Window positions of the registered dialogs (Widgen_tbl) and the sections
// of those dialogs (Sectinfo_tbl): the window-positions file is read once
// before the first window exists and written on request.  The logic is
// display-free in state/winpos.h; here the registry rows and the widgets
// are handed to it.
#pragma once

#include <X11/Intrinsic.h>

// Reads the window positions before the first window exists: the window
// manager's offsets, -smallscreen (every row fitted into 1024 x 768 and,
// when -fn gave no font, the font "6x10"), then the file.  1 when a file was
// read (wholly or in part), 0 when none was found or it could not be used.
int get_winpos();
// Scales the x and y (not the sizes) of every Widgen_tbl row from a 1280 x
// 1024 screen to width x height; -1 positions stay -1.
void adjust_winpos_byscreensize(int width, int height);
// Keeps, from now on, which shells of display dpy have been on the screen:
// only a window that has been shown is written with its own place and size.
// Called for each display before its first window is realized.
void winpos_watch_shown(Display *dpy);
// Every row of Widgen_tbl placed on a sw x sh screen: a saved place (read
// from a file: saved 1) that leaves the screen is moved onto it, and with
// keep_clear every row of known size moves off the detached display
// (row 14) it would lie under, keeping its size.
void winpos_place_on_screen(int sw, int sh, int saved, int keep_clear);
// Writes the window-positions file from the windows as they are now.
void save_win_positions();
// Prefs > General User Interface > "Save Window Positions".
void file_save_winpositionsCB(Widget w, XtPointer client, XtPointer call);
// 1 when no registered dialog but the Command dialog and the File Selection
// is shown; else -1 after the error box that names one.
int check_dialog_state();
