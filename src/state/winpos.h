// Window positions, the display-free part: the geometry of the registered
// windows as plain rows, fitted into a small screen (-smallscreen), scaled
// to the screen size, read from and written to the window-positions file
// "quivane7.winpos.default" with the running window manager's offsets, and
// the sections of the registered dialogs that the file opens or closes.
// src/state/ui/winpos.cpp moves these rows to and from the dialog registry
// Widgen_tbl and the section table Sectinfo_tbl and reads the widgets.
#pragma once

#include <cstdio>

#define WINPOS_SMALL_WIDTH 1024   // the screen -smallscreen lays the windows out for
#define WINPOS_SMALL_HEIGHT 768
#define WINPOS_SMALL_FONT "6x10"  // the font -smallscreen chooses when -fn gave none
#define WINPOS_BASE_WIDTH 1280    // the screen the built-in geometries are made for
#define WINPOS_BASE_HEIGHT 1024

// One registry row's geometry, with the registry's conventions: width -1 =
// the toolkit's size (height then unused), x -1 = the toolkit's place (y
// then unused); a height of -1 is unknown.
struct Winpos_geometry {
  int width, height, x, y;
};

// Fits one row into a screen of sw x sh pixels: a size larger than the
// screen becomes the screen's; a placed row moves up or left just enough
// for its known size to fit (a row of unknown size keeps its place when
// that place is on the screen, else moves to its last pixel).
void winpos_fit_row(Winpos_geometry *row, int sw, int sh);

// The -smallscreen part of reading the window positions: every row fitted
// into 1024 x 768 and, when font (capacity font_size) is empty, the font
// "6x10" put in it.
void winpos_small_screen(Winpos_geometry *rows, int count, char *font, int font_size);

// A placed row of known size that overlaps keep (the detached graphics
// display on the same screen, which it must not lie under) moves, keeping
// its size, to the nearest place beside keep (left, right, above or below)
// that lies on the sw x sh screen; where the screen has no such place, to
// the one that covers the least of keep (keep_box_clear).  Rows of the
// toolkit's size or place, and keep itself, are left alone.
void winpos_keep_clear(Winpos_geometry *row, int sw, int sh, const Winpos_geometry &keep);

// Scales the x and y (not the sizes) of every placed row from a 1280 x
// 1024 screen to width x height; unplaced rows stay -1.
void winpos_scale_positions(Winpos_geometry *rows, int count, int width, int height);

// ---- the window-positions file ----------------------------------------------------------

#define WINPOS_ROWS 17               // rows of the dialog registry
#define WINPOS_DETACHED_ROW 14       // the detached graphics display's window
#define WINPOS_SECTIONS 9            // rows of the section table
#define WINPOS_FILE "quivane7.winpos.default"
#define WINPOS_LINE_MAX 99           // characters of a line of the file
#define WINPOS_MARKER "---Section Expansion Information---"

// The window managers whose placement offsets are known; an end row with an
// empty name.
struct Wmanager_rec {
  const char *name;  // process name, compared as a prefix of the command name
  int xoffset, yoffset;
};
#define WINPOS_WMANAGERS 8
extern const Wmanager_rec Wmanagers[WINPOS_WMANAGERS + 1];
// WM_NONE, the end row, stands for no window manager or one not known:
// nothing moves the windows from the places they are given, so no offset is
// applied when the file is read and none when it is written.
enum { WM_4DWM = 0, WM_MWM, WM_OLVWM, WM_OLWM, WM_VUEWM, WM_TWM, WM_DTWM, WM_FVWM, WM_NONE };

extern int Win_mgr;           // index of the running window manager in Wmanagers (WM_NONE when unknown)
extern int Win_mgr_xoffset;   // offsets measured before a save
extern int Win_mgr_yoffset;

// The registry and section rows as the file sees them.
struct Winpos_row {
  const char *title;          // the name the file uses
  int width, height, x, y;    // -1 = default (see Winpos_geometry)
};
struct Winpos_section {
  const char *title;
  int open;                   // 1 open, 0 closed
  int depth;                  // inside the nearest preceding row of depth - 1 of its dialog
  int dialog;                 // row of the hosting dialog
};
struct Winpos_table {
  Winpos_row rows[WINPOS_ROWS];
  Winpos_section sections[WINPOS_SECTIONS];
};

// What the screen reports of a row's window when the file is written.
struct Winpos_shown {
  int exists;                 // the window was built
  int shown;                  // it is on the screen
  int x, y, width, height;    // its shell's place and size
  int was_shown;              // it has been on the screen: its place and size are its own
};

// Pattern matching of names in the file: without "*" the pattern must equal
// the text; each "*" stands for any run of characters.  match_win takes the
// pattern from its first "*": 1 match, 2 no literal left, 0 no match.
int match_win(const char *pattern, const char *text);
int winpos_matches(const char *pattern, const char *title);

// set 1: applies the geometry to every row whose title matches (width -1
// leaves width and height alone), the first such row or -1.  set 0: the first
// matching row or -1.
int win_pos_indx(Winpos_table *t, const char *pattern, int width, int height, int x, int y,
                 int set);
// The first section row from start_row on whose title matches and whose
// dialog is dialog; -1 when none.
int process_sect_patrn(const Winpos_table *t, const char *pattern, int dialog, int start_row);
// Applies one section line "DIALOG->SECTION[->SECTION...]: open|closed"; 1, or
// -1 after its message on standard error.
int set_sectexp(Winpos_table *t, const char *line);

// The window manager named by one line of "ps -e | grep wm": its Wmanagers
// index, -1 when the line ends the search (no ":"), -2 when it names none.
int winpos_wm_of_ps_line(const char *line);
// Runs "ps -e | grep wm"; the index of the first manager found or -1.
int query_win_manager_windep();

// The start of reading: every row's y moved by the manager's y offset where
// the sum is not negative.
void winpos_start_offsets(Winpos_table *t, int wm);
// The file to read: "./quivane7.winpos.default", else the one in the
// per-user directory; 0 when neither exists, else 1 with path filled.
int winpos_find_file(char *path, int size);
// Reads an open file into t (manager wm); 1 when read wholly or in part, 0
// when it could not be used.  Messages name path.
int winpos_read_file(Winpos_table *t, FILE *fp, const char *path, int wm);

// Measures Win_mgr_xoffset and Win_mgr_yoffset from the shown windows.
void set_winmgr_offsets(const Winpos_table *t, const Winpos_shown shown[WINPOS_ROWS]);
// Writes the file's lines: font size, one geometry line per row with the
// manager's corrections, the marker, one line per section.  sect_state per
// section: 1 its expander is open, 0 closed, -1 no expander (the table
// decides).  0, or -1 when a write failed.
int winpos_write(FILE *fp, const Winpos_table *t, const Winpos_shown shown[WINPOS_ROWS],
                 const int sect_state[WINPOS_SECTIONS], int fontsize, int wm);
// The whole save: chooses the file (asking before overwriting), measures
// the offsets, writes, reports in the message window.  1, or -1.
int winpos_save(const Winpos_table *t, const Winpos_shown shown[WINPOS_ROWS],
                const int sect_state[WINPOS_SECTIONS], int fontsize);

// The check before a backup: a shown dialog among rows 1-16 (not the Command
// dialog nor the File Selection, and not the detached graphics display,
// which is no dialog) is named in an error box; 1, or -1.
int winpos_check_dialogs(const Winpos_table *t, const Winpos_shown shown[WINPOS_ROWS]);
