// Preferences: the general preferences file, the "prefs:" command category,
// the performance settings the Prefs pulldown sets (line culling,
// transparency re-sort, server CPUs, detail-representation point
// resolution) and the release notes shown once per version at start-up.
// The interface flags these reach (Show_icon_labels, Balloon_help,
// Frame_ and View_mode_allowed in client/interf_settings.h,
// Auto_legend_replace, Plane_solid, Cmd_record_parts_by_number) belong to
// their modules; this module reads and writes them as a whole file.  The
// pulldown and the mode buttons are reached through Prefs_windep.
#pragma once

#include <string>

#include "client/cmd_tables.h"

#define GENERAL_PREFS_FILE "quivane_general_prefs.def"
#define GENERAL_PREFS_LINE 80  // characters of a line, its newline not counted
#define RELEASENOTES_MARKER ".quivane_releasenotes_read"
#define PREFS_VERSION 7.1f     // written "%.2f": "7.10"

// Command ids of Cmds_prefs (the keyword table of "prefs:", 14 rows).
enum Prefs_cmd_id {
  PREFS_MACRO_PANEL = 0,
  PREFS_CULL_LINES = 1,
  PREFS_SERVER_CPUS = 2,
  PREFS_TRANSPARENCY_RESORT = 3,
  PREFS_POINT_RES = 4,
  PREFS_STATIC_FAST_DISPLAY = 5,
  PREFS_AUTO_LEGEND_REPLACE = 6,
  PREFS_TOOL_TIPS = 7,
  PREFS_ICON_HELP_LABELS = 8,
  PREFS_PLANE_TOOL_TYPE = 9,
  PREFS_FRAME_MODE_ALLOWED = 10,
  PREFS_VIEW_MODE_ALLOWED = 11,
};
extern const Cmd_keyword_rec Cmds_prefs[];

// What the interface does for this module; null entries do nothing (no
// window yet, or none at all).
struct Prefs_windep_rec {
  void (*init)();                         // the pulldown's toggles from the settings
  int (*tooltip_init)();                  // the main window's Tool Tips toggle from Balloon_help
  void (*mode_button)(int view, int show);  // shows/hides the Frame (0) or View (1) mode button
  void (*help_topic)(const char *topic);  // opens a help topic in the viewer
};
extern Prefs_windep_rec Prefs_windep;

// Processor and refresh function of "prefs:".
int prefs_cmdproc(CMD_PROC_PARAMS);
void prefs_ref(int cat_index);

// Reads the site copy, then the user's copy of the general preferences;
// messages go to standard error (no window exists yet).
void iconpanel_get_general_prefs();
// Writes the user's copy from the seven settings, whole or not at all.  0,
// or -1 after the error box.
int iconpanel_save_generalpref();
// The file's text as the writer makes it.
std::string general_prefs_text();
// The user's and the site's path of a preference file name.
std::string prefs_user_path(const char *name);
std::string prefs_site_path(const char *name);

// Line culling and transparency re-sort from the pulldown: set, then
// recorded while recording.
void pref_culllines_chng(int state);
void pref_transparencyresort_chng(int state);
// The prompts of the pulldown's "Number Of CPUs(Server)..." (enabled 1) and
// "Detail Rep. Point Resolution...": 1, or -1 after an error.
int pref_numberofcpus_prompt(int enabled);
int pref_detailreppointres_prompt();

// The mouse/key preferences: a choice of an option menu, coded button
// (left 0, middle 1, right 2) times 100 plus the role.  The roles in force
// change at once; a setting without any Transf. Action button is refused
// with an error box (-1, nothing changed).  1 otherwise.
int gwinpref_mouseaction_chng(int code);
// Which button or key picks, as the dialog says it.
const char *gwinpref_picking_text();

// Shows the release notes when the marker in the per-user directory names
// an older version than this one, then marks them read.
void gen_releasenote_doc();
// Whether the marker text (its first line, null when the file holds none)
// calls for the release notes.
bool releasenote_due(const char *first_line);
