// The "anim_flipbook:" command category and the flipbook actions that its
// lines and the flipbook panel share.  An action takes a from-command flag:
// for a command line (1) it asks nothing and records nothing; for the panel
// (0) it asks its questions and records the equivalent lines.
#pragma once

#include "client/cmd_tables.h"

// Command ids of Cmds_flip; ids 0..10 are the create slots, 11..14 the run
// slots plus 11.
enum Flipbook_cmd_id {
  FLIPB_SAVE_IMAGES = 15,
  FLIPB_RESTORE_IMAGES = 16,
  FLIPB_RUN_TYPE = 17,
  FLIPB_TIME = 18,
  FLIPB_PAGE = 19,
  FLIPB_RUN = 20,
  FLIPB_LOAD = 21,
  FLIPB_DELETE_ALL = 22,
  FLIPB_INTERACTIVE_PART = 23,
  FLIPB_DYNAMIC_PLANE = 24,
  FLIPB_DYNAMIC_LINE = 25,
  FLIPB_DYNAMIC_VALUE = 26,
  FLIPB_MOVE_DYNAMIC_PLANE = 27,
  FLIPB_SAVE_WIN_TYPE = 28,
  FLIPB_SAVE_WIN_SIZE = 29
};

extern const Cmd_option_rec ldf_type[];        // "transient_data" 0 .. "linear_load" 3
extern const Cmd_option_rec ldf_as[];          // "graphic_objects" 0, "graphic_images" 1
extern const Cmd_option_rec ldf_timeas[];      // "simulation" 0, "step" 1
extern const Cmd_option_rec flprun_typ[];      // "auto" 1, "step" 0, "off" 99
extern const Cmd_option_rec ldf_intpart[];     // "start" 1, "stop" 0
extern const Cmd_option_rec ldf_savwintype[];  // "normal" 0, "user_defined" 1

extern int Flipbook_save_wintype;  // window of "save_images": 0 normal, 1 user-defined
extern int Flipbook_save_xsize;    // its width in pixels
extern int Flipbook_save_ysize;    // its height in pixels

// Loading state shared with the status dialog.
extern float Flipbook_load_begframe;  // value of the first page
extern float Flipbook_load_endframe;  // value of the last page
extern float Flipbook_load_stepby;    // page increment
extern float Flipbook_load_showt;     // value of the page being generated
extern int Flipbook_load_term;        // 1 once the user cancelled a load or a save

int intrflipb_cmdproc(CMD_PROC_PARAMS);
// Refills the panel after a line of the category; the panel installs the
// refill it runs (null: no panel).
void intrflipb_ref(int cat_index);
extern void (*Flipbook_panel_refresh)();
// Takes down the status of a load or save once it ended (null: none shown).
extern void (*Flipbook_status_close)();

// The shared actions.
void intrflipb_load(int from_command);
void intrflipb_delete_pages(int from_command);
// Saves the pages in the current image format: 1, or -1 after its message.
// An empty prefix saves nothing (1 for a command, -1 for the panel).
int intrflipb_save_pages(int from_command, const char *prefix, int window_type, int xsize,
                         int ysize);
// Replaces the pages by those of a pages file: 1, or -1 after its message.
int intrflipb_restore_pages(int from_command, const char *name);
void intrflipb_runtype_chng(int run_type, int from_command);
// 1, or -1 after its message when no page has the value.
int intrflipb_frame_chng(int by_page, float value, int from_command);

// The messages the actions and the processor show.
extern const char *const Flipbook_one_step_message;
