// The command categories of Saving and restoring state: the keyword tables and the install
// function that puts them into Cmds_cat.  Of "file:" the image settings and "save_image", the
// full backup by name ("save_full_backup" and "restore_full_backup" with the information
// file's name) and the context files ("save_context", "restore_context" with the context
// file's name) and the scenario keywords (a description block collected as text, the
// animation flags and "save_scenario", state/scenario.h) are built.
// The "prefs:" category lives with the preferences (state/prefs.h).
#pragma once

#include "client/cmd_tables.h"

// Command ids of "file:", fixed by the recorded lines.
enum {
  FILE_SAVE_IMAGE = 0,
  FILE_SAVE_GEOMETRIC_ENTITIES = 1,
  FILE_SAVE_FULL_BACKUP = 2,
  FILE_RESTORE_FULL_BACKUP = 3,
  FILE_SELECT_BEGIN = 4,
  FILE_SELECT_END = 5,
  FILE_IMAGE_FORMAT = 6,
  FILE_IMAGE_TO_FILE = 7,
  FILE_IMAGE_TO_PRINTER = 8,
  FILE_IMAGE_FILE = 9,
  FILE_IMAGE_PRINTER_COMMAND = 10,
  FILE_IMAGE_COLOR_TYPE = 11,
  FILE_IMAGE_ORIENTATION = 12,
  FILE_IMAGE_SCALE_FACTOR = 13,
  FILE_IMAGE_ENCAPSULATED = 14,
  FILE_IMAGE_SATURATION = 15,
  FILE_IMAGE_GAMMA = 16,
  FILE_IMAGE_PRINTER_MODEL = 17,
  FILE_IMAGE_CONVERT = 18,
  FILE_IMAGE_POSTSCRIPT_TYPE = 19,
  FILE_IMAGE_POSTSCRIPT_CULL = 20,
  FILE_IMAGE_POSTSCRIPT_SUBD = 21,
  FILE_IMAGE_WINDOW_SIZE = 22,
  FILE_IMAGE_WINDOW_XY = 23,
  FILE_IMAGE_POSTSCRIPT_PREV = 24,
  FILE_IMAGE_QUALITY = 25,
  FILE_IMAGE_PLOT_ONLY = 26,
  FILE_IMAGE_SPROLIX_TYPE = 27,
  FILE_RESTORE_CONTEXT = 28,
  FILE_SAVE_CONTEXT = 29,
  FILE_SAVE_SCENARIO = 30,
  FILE_SCENARIO_DESC_BEGIN = 31,
  FILE_SCENARIO_DESC_END = 32,
  FILE_SCENARIO_KEYFRAME_ANIM = 33,
  FILE_SCENARIO_FLIPBOOK_ANIM = 34,
  FILE_SCENARIO_TRACE_ANIM = 35,
};

extern const Cmd_keyword_rec Cmds_file[];

// Processor of "file:".
int file_cmdproc(CMD_PROC_PARAMS);
// Refresh of "file:": nothing is redrawn, the pending flag is cleared.
void file_ref(int cat_index);

// Installs this folder's rows of Cmds_cat; called once by app_init.
void state_install_commands();
