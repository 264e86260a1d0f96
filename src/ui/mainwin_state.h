// Windows and dialog holders that the message boxes, prompts, the dialog
// registry and the widget helpers read but the main window and other modules
// build.  The main window's widgets and the main part list's rows are
// declared and defined here (the main window in app/ui fills them; each
// widget is null until then); the start-up, graphics-window, message-window
// and registered-dialog globals are declared by their owning modules, whose
// headers this one gathers for these readers.
#pragma once

#include <X11/Intrinsic.h>

// ---- interface start-up, graphics windows -------------------------------------
#include "ui/interf_init.h"
#include "ui/window_codes.h"

// ---- message window ----------------------------------------------------------
#include "ui/message_window.h"

// ---- registered dialogs ------------------------------------------------------
#include "ui/command_dialog.h"
#include "ui/connect_dialog.h"
#include "ui/file_select.h"

// ---- the main window's widgets -----------------------------------------------
extern Widget Main_control_form;          // the main form "mainForm" (= Main_intf[0])
extern Widget Main_menubar;               // menu bar "mainMenuBar"
extern Widget Main_status;                // status drawing area "mainStatDrawingArea"
extern Widget Main_featureicon_scrollwin; // feature icon strip "mainfeatScrollWin"
extern Widget Main_featureicon_rowcol;    // its work area "mainfeatRowColumn"
extern Widget Main_featscroll_up;         // arrow "mainfeatScrollUpButton" (strip scrolling)
extern Widget Main_featscroll_down;       // arrow "mainfeatScrollDnButton"
extern Widget Main_part_list;             // scrolled list "mainpartList"
extern Widget Main_partindic_list;        // indicator column "mainpartindicList"
extern Widget Main_part_vertscrollbar;    // the part list's vertical scroll bar
extern Widget Main_interact_win;          // scrolled window "maininteractScrollWin"
extern Widget Main_interact_rowcol;       // its work area "maininteractRowCol"
extern Widget Main_hsurf_tggl;            // "Shaded"
extern Widget Main_hline_tggl;            // "Hidden Line"
extern Widget Main_cursor_tggl;           // "Cursor"
extern Widget Main_line_tggl;             // "Line"
extern Widget Main_plane_tggl;            // "Plane"
extern Widget Main_axis_tggl;             // "Axis"
extern Widget Main_fastdisplay_tggl;      // "Fast Display"
extern Widget Main_info_button;           // " Info... "
extern Pixel Main_originfo_pixel;         // the Info button's initial background
extern Widget Main_showlegend_but;        // "Legend..."
#define MAIN_VIEWPOS_BUTTONS 10
extern Widget Main_viewpos_buttons[MAIN_VIEWPOS_BUTTONS];  // 0..6: +X +Y +Z -X -Y -Z Last; rest null
extern Widget Main_tooltips_tggl;         // "Tool Tips"

// ---- the main part list's rows (kept by the main part list) ------------------
extern int Prtfrm_listbytype;    // listing mode: 0 all parts, 1 current case, 2 selected frames
extern int *Listbytype_to_main;  // modes 1, 2: row k (1..Num_p_inlist) -> internal number;
                                 // heap, Num_p_partlist + 1 entries; null when not built
extern int Num_p_inlist;         // rows the main list holds
