// The "anim_keyframe:", "anim_recorders:" and "anim_screens:" command
// categories and the keyframe operations their lines and the keyframe panel
// share.  An operation takes a from-command flag: for a command line (1) it
// asks nothing and records nothing; for the panel (0) it asks its questions
// and records the equivalent lines while recording is on.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_option_rec Rec_typ_params[];      // "minivas" 2 .. "user_defined2" 7
extern const Cmd_option_rec keyf_trantimeas[];     // "simulation" 0, "step" 1
extern const Cmd_option_rec sctyp_params[];        // "normal" 0 .. "user_defined" 4
extern const Cmd_option_rec Rec_fnumtyp_params[];  // "frame_code" 0, "sequential" 1

// Command ids of Cmds_keyf beyond the global values 0..13.
enum Keyf_cmd_id {
  KEYF_CMD_DELETE_BACK_TO = 14,
  KEYF_CMD_SUB_FRAMES = 15,
  KEYF_CMD_COMMAND = 16,
  KEYF_CMD_SAVE = 17,
  KEYF_CMD_RESTORE = 18,
  KEYF_CMD_CREATE = 19,
  KEYF_CMD_RUN = 20,
  KEYF_CMD_INTERACTIVE_PARTS = 21,
};
// Command ids of Cmds_record.
enum Keyfrec_cmd_id { KEYFREC_RECORD = 0, KEYFREC_FILE_NUMBER = 1, KEYFREC_OFFSCREEN = 3, KEYFREC_TYPE = 4 };

int keyf_cmdproc(CMD_PROC_PARAMS);
int keyfrec_cmdproc(CMD_PROC_PARAMS);
int keyfvwin_cmdproc(CMD_PROC_PARAMS);
// Refreshers of the panel's sections; they clear the category's pending
// refresh.  The panel installs the section refreshers they call.
void keyf_ref(int cat_index);
void keyfrec_ref(int cat_index);
void keyfvwin_ref(int cat_index);
struct Keyf_panel_calls_rec {
  void (*main_sections)();  // main section, speed/actions and transient dialogs
  void (*recorder)();       // recorder dialog
  void (*window)();         // viewing-window dialog
  void (*hold)(int frames); // the Hold field
};
extern Keyf_panel_calls_rec Keyf_panel_calls;

// The shared operations.  keyf_saverestore answers 1 (done or nothing to
// do) or -1 after its message.
void keyf_run(int from_command);
int keyf_saverestore(int save, const char *name, int from_command);
// 1, or -1 after its message when keyframe is not one of the list.
int keyf_holdvalue_chng(int frames, int keyframe, int from_command);
void keyf_renderto_chng(int on, int from_command);

// The companion keyframe file of a context file: 1 while keyframes exist;
// writes them (1, or -1).
int keyf_context_defined();
int keyf_context_write(const char *path);
// Reads and checks the keyframe file at path, installing nothing: 1, or -1
// with its reason on standard error (a context's check of its companion).
int keyf_context_check(const char *path);
