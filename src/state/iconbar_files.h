// The icon-bar preference files: for each of the seven icon bars of the main
// window (Icon_bar_code 0 feature bar, 1 view, 2 part, 3 annotation, 4 plot,
// 5 viewport, 6 frame) one text file of item lines that say, per icon, its
// button label, whether it is shown, its place on the bar and its
// description (its balloon help).  The bars' rows live in the interface's
// tables; the interface registers them here (Iconbar_tbl) before the files
// are read, and this module parses, applies, orders and writes them.
#pragma once

#include <string>

#define ICONBAR_COUNT 7
#define ICONBAR_MAX_ROWS 24   // rows of the largest bar (21) with room
#define ICONBAR_ID_MAX 11     // characters of a Menu ID
#define ICONBAR_LABEL_TEXT 28  // bytes of a row's button label, NUL included
#define ICONBAR_LABEL_MAX 24  // characters of a label in an item line
#define ICONBAR_DESC_TEXT 120  // bytes of a row's description, NUL included
#define ICONBAR_LINE_MAX 202  // characters of a line of a file or of the dialog text

// One icon of a bar as the files see it: pointers into the interface's row.
struct Iconbar_row {
  const char *id;     // Menu ID, at most 11 characters, unique in its bar
  char *label;        // ICONBAR_LABEL_TEXT bytes; newlines break the button's text
  int *order;         // 1-based place on the bar; 0 only while a file is applied
  int *visible;       // 1 shown, 0 hidden
  char *description;  // ICONBAR_DESC_TEXT bytes: the balloon help
};

// One bar: its file name and rows in table order.
struct Iconbar_rec {
  const char *file;                    // "quivane_feat_panel.def" ...
  Iconbar_row rows[ICONBAR_MAX_ROWS];  // rows 0..count-1
  int count;                           // 0 until the interface registers the bar
};
extern Iconbar_rec Iconbar_tbl[ICONBAR_COUNT];
// The interface shows the visible icons of a bar and hides the others (and
// puts changed labels on); null: nothing to show.
extern void (*Iconbar_reconfig_windep)(int code);

// One item line taken apart.
struct Iconbar_item {
  char id[ICONBAR_ID_MAX + 1];
  char label[ICONBAR_LABEL_MAX + 1];      // as written: a line break is backslash n
  int visible;                            // 1 or 0
  int order;                              // 1..99
  char description[ICONBAR_DESC_TEXT];    // as written
};

// Parses an item line: 1, or -1 malformed Menu ID, -2 label, -3 visibility,
// -4 order, -5 description.
int iconpanel_parse_pref(const char *line, Iconbar_item *item);
// Parses a line and applies it to bar code: 1; -1..-5 as the parser; -6 for
// a Menu ID that names no row.  Codes outside 0..6 parse and give 1.
int iconpanel_parseapply_pref(int code, const char *line);
// Applies an item to the bar: 1, or -1 (reported) when no row has its ID.
int iconpanel_apply_pref(int code, const Iconbar_item *item);
// Sets every order of the bar to 0.
void iconpanel_mark_tblentries(int code);
// Fills the gaps in the bar's orders: 1, or -1 when they were renumbered
// in table order.
int iconpanel_reorder_items(int code);
// 1 when the orders 1..N are all present, else -1 after renumbering.
int iconpanel_check_order(int code);
// The item lines of the bar in table order, as the file holds them.
std::string iconpanel_item_lines(int code);
// Reads the seven files from the site location, then the user's.
void iconpanel_get_startup_prefs();
// Writes the message-window lines of the start-up reading, kept until the
// main window is up, into the message window.
void iconpanel_show_startup_messages();
// Writes the bar's file into the user's directory whole: 0, or -1 after an
// error box; nothing for codes outside 0..6.
int iconpanel_save_preferences(int code);
// Applies the icon-bar dialog's text to the bar (lines ended by newlines):
// 1, or -1 (malformed Menu ID, orders incomplete, over-long line).
int iconpanel_apply_text(int code, const char *text);
