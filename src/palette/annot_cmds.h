// The annotation command categories: "annotation:" (the scene-wide axis,
// label, legend and text switches), "text:", "line:" and "logo:" (the items
// of the annotation stores) and "legend:" (the legend settings of the
// palettes).  Every item line acts on the working selection list of its
// kind, or on the kind's defaults (slot -1, legend id -1) while that list
// is empty.  The processors record nothing; the annotation editor
// (annotate.h) records its edits as lines of these categories.
#pragma once

#include "client/cmd_tables.h"
#include "model/annotation.h"
#include "palette/annot_legend.h"  // the working legend list

// Working selection lists of texts, lines and logos: store slots, in slot
// order when refilled from the stores' marks, in the given order when set
// by a selection line.
extern int Annot_wrking_textcnt;               // 0..ANNOT_SLOTS
extern int Annot_wrking_textids[ANNOT_SLOTS];  // text slots
extern int Annot_wrking_linecnt;
extern int Annot_wrking_lineids[ANNOT_SLOTS];
extern int Annot_wrking_logocnt;
extern int Annot_wrking_logoids[ANNOT_SLOTS];

// Command ids of "annotation:".
enum Annot_cmd_id {
  ANNO_AXIS_LOCAL = 0, ANNO_AXIS_GLOBAL = 1, ANNO_AXIS_MODEL = 2, ANNO_ELEMENT_LABELING = 3,
  ANNO_NODE_LABELING = 4, ANNO_LEGEND = 6, ANNO_TEXT_DISPLAY = 7, ANNO_TEXT_DYNAMIC = 8,
  ANNO_DESELECT_ALL = 9,
};
// Command ids of "text:" beyond the attributes (0..9 are TEXT_*).
enum Text_cmd_id {
  TEXT_NEW_TEXT = 10, TEXT_CHANGE_TEXT = 11, TEXT_STRING = 12, TEXT_CODE = 13, TEXT_MIX_RGB = 14,
  TEXT_COLOR = 15, TEXT_SELECT_BEGIN = 16, TEXT_SELECT_END = 17, TEXT_MODIFY_BEGIN = 18,
  TEXT_MODIFY_END = 19, TEXT_SELECT_DEFAULT = 20, TEXT_DELETE = 21, TEXT_NEW_OR_MOD = 22,
  TEXT_SELECT_ALL = 23,
};
// Command ids of "line:" beyond the attributes (0..9 are LINE_*).
enum Line_cmd_id {
  LINE_COLOR = 10, LINE_DESCRIPTION = 13, LINE_MIX_RGB = 14, LINE_SELECT_BEGIN = 15,
  LINE_SELECT_END = 16, LINE_MODIFY_BEGIN = 17, LINE_MODIFY_END = 18, LINE_SELECT_DEFAULT = 19,
  LINE_DELETE = 20, LINE_NEW_LINE = 21, LINE_NEW_OR_MOD = 22, LINE_SELECT_ALL = 23,
};
// Command ids of "logo:" (0..4 are LOGO_*).
enum Logo_cmd_id {
  LOGO_RGB = 5, LOGO_NEW_LOGO = 8, LOGO_READ = 9, LOGO_MODIFY_BEGIN = 10, LOGO_MODIFY_END = 11,
  LOGO_SELECT_BEGIN = 12, LOGO_SELECT_END = 13, LOGO_SELECT_DEFAULT = 14, LOGO_DELETE = 15,
  LOGO_NEW_OR_MOD = 16, LOGO_SELECT_ALL = 17,
};
// Command ids of "legend:" (0..13 are the Legend_setting words).
enum Legend_cmd_id {
  LGND_FORMAT = 14, LGND_SELECT_BEGIN = 15, LGND_SELECT_END = 16, LGND_SELECT_PALETTE_BEGIN = 17,
  LGND_SELECT_PALETTE_END = 18, LGND_MODIFY_BEGIN = 19, LGND_MODIFY_END = 20,
  LGND_GET_MAINVARLIST_SELECT = 21, LGND_SELECT_ALL = 22, LGND_SELECT_DEFAULT = 23,
};

// Processors and refresh functions.
int annot_cmdproc(CMD_PROC_PARAMS);
int annot_text_cmdproc(CMD_PROC_PARAMS);
int annot_line_cmdproc(CMD_PROC_PARAMS);
int annot_logo_cmdproc(CMD_PROC_PARAMS);
int annot_lgnd_cmdproc(CMD_PROC_PARAMS);
void annot_ref(int cat_index);
void annot_text_ref(int cat_index);
void annot_line_ref(int cat_index);
void annot_logo_ref(int cat_index);
void annot_lgnd_ref(int cat_index);

// Value checks of the flagged values: 1 all good, else the message of the
// first bad one is shown and the answer is 0.
int annot_text_checkvalues(const float values[TEXT_ATTRS], const int flags[TEXT_ATTRS]);
int annot_line_checkvalues(const float values[LINE_ATTRS], const int flags[LINE_ATTRS]);
int annot_logo_checkvalues(const float values[LOGO_ATTRS], const int flags[LOGO_ATTRS]);
int annot_lgnd_checkvalues(const float values[LEGEND_SETTINGS], const int flags[LEGEND_SETTINGS]);
// A legend format the labels can be printed with: not empty, at most 79
// characters, one floating conversion (e, f or g) of field at most 13.
// 1, or 0 with the editor's message shown.
int annot_lgnd_format_ok(const char *format);

// Splits a legend id into palette id (id / 1000) and component (the
// remainder); -1 gives palette -1 (the legend defaults) and component 0.
void get_palsubpal_from_id(int id, int *palette, int *component);

// Rows of Cmds_cat, found by name.
int annot_text_category();
int annot_line_category();
int annot_logo_category();
int annot_lgnd_category();

// Reads a logo file into a new logo (from_command 1: name from a line, 0:
// the file selection's field through Annot_windep; then recorded, and the
// editor refreshed).  1, or -1 after the message.
int annot_logofile_read(const char *name, int from_command);

// Installs the five categories into Cmds_cat (from palette_install_commands).
void annot_install_commands();
